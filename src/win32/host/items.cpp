// Outlook's items: one of a kind not known yet, a mail message, a contact.
#include "win32/host/object_base.h"

namespace solvane::win32 {

namespace {

// Only asked for the interface of its kind.
class CItem final : public CHostObject<host::IObject> {
 public:
  // Having only IObject of its own, this object passes requests for other interfaces to
  // QueryHostInterface. The answer is a new wrapper, such as a CMailItem, around the pointer the
  // host returned, not this object under another type.
  explicit CItem(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}
};

// Each member is one late-bound call by name, so a wrong name compiles and shows up only as a
// failure from GetIDsOfNames at run time. Nothing read here is kept: each getter asks the host
// again, while the DISPIDs are looked up once and shared by all mail items.
class CMailItem final : public CHostObject<host::IMailItem> {
 public:
  explicit CMailItem(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Body(std::u16string& out) override { return m_call.GetString(L"Body", out); }
  host::Status put_Body(const std::u16string& value) override {
    return m_call.Put(L"Body", host::Variant::String(value));
  }
  host::Status get_HTMLBody(std::u16string& out) override { return m_call.GetString(L"HTMLBody", out); }
  host::Status put_HTMLBody(const std::u16string& value) override {
    return m_call.Put(L"HTMLBody", host::Variant::String(value));
  }
  host::Status get_Subject(std::u16string& out) override { return m_call.GetString(L"Subject", out); }
  host::Status put_Subject(const std::u16string& value) override {
    return m_call.Put(L"Subject", host::Variant::String(value));
  }
  host::Status get_BodyFormat(std::int32_t& out) override { return m_call.GetInt32(L"BodyFormat", out); }
  host::Status get_Sent(bool& out) override { return m_call.GetBool(L"Sent", out); }
  host::Status get_Recipients(host::Ref<host::IRecipients>& out) override {
    return ReadObject(L"Recipients", out, MakeRecipients);
  }
  host::Status put_To(const std::u16string& value) override { return m_call.Put(L"To", host::Variant::String(value)); }
  host::Status put_DeleteAfterSubmit(bool value) override {
    // Passed as VT_BOOL, where true is VARIANT_TRUE (-1) and not 1.
    return m_call.Put(L"DeleteAfterSubmit", host::Variant::Bool(value));
  }
  host::Status Copy(host::Ref<host::IObject>& out) override {
    // Flagged as a method only, unlike the property reads, which go out with kGet. The copy comes
    // back without a kind, so the caller queries it for IMailItem before using it as a message.
    return ReadObject(L"Copy", LateBound::kMethod, {}, out, MakeItem);
  }
  host::Status Delete() override { return m_call.Call(L"Delete"); }
  host::Status Move(host::IMAPIFolder* destination, host::Ref<host::IObject>& moved) override {
    // ToVariant turns the folder back into the host's own IDispatch; a folder that is not one of
    // this adapter's objects gives InvalidArg before the host is called. The item the host returns
    // is put in moved, which is empty if the call fails.
    return ReadObject(L"Move", LateBound::kMethod, {host::Variant::Object(host::Ref<host::IObject>(destination))}, moved,
                     MakeItem);
  }
  host::Status Save() override { return m_call.Call(L"Save"); }
  host::Status Send() override { return m_call.Call(L"Send"); }
};

// Its DISPIDs live in a cache apart from that of the mail items, because the cache is a static of
// the CHostObject instantiation and each interface list makes its own.
class CContactItem final : public CHostObject<host::IContactItem> {
 public:
  explicit CContactItem(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status put_FullName(const std::u16string& value) override {
    return m_call.Put(L"FullName", host::Variant::String(value));
  }
  host::Status get_FirstName(std::u16string& out) override { return m_call.GetString(L"FirstName", out); }
  host::Status get_LastName(std::u16string& out) override { return m_call.GetString(L"LastName", out); }
};

}  // namespace

host::Ref<host::IObject> MakeItem(ComPtr<IDispatch> sp) { return host::Make<CItem>(std::move(sp)); }
host::Ref<host::IMailItem> MakeMailItem(ComPtr<IDispatch> sp) { return host::Make<CMailItem>(std::move(sp)); }
host::Ref<host::IContactItem> MakeContactItem(ComPtr<IDispatch> sp) { return host::Make<CContactItem>(std::move(sp)); }

}  // namespace solvane::win32
