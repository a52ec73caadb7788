// Outlook's recipients of a message and the address book entries behind them.
#include "win32/host/object_base.h"

namespace solvane::win32 {

namespace {

// From here a caller can walk from a message's recipients to one recipient, to its address entry
// and, for a distribution list, to the entries of its members. Every step makes a new wrapper with
// its own reference to the host's object.
class CRecipients final : public CHostObject<host::IRecipients> {
 public:
  explicit CRecipients(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Count(std::int32_t& out) override { return m_call.GetInt32(L"Count", out); }
  host::Status Item(const host::Variant& index, host::Ref<host::IRecipient>& out) override {
    // Outlook counts from 1, so a loop by number runs from 1 to get_Count inclusive.
    return ReadObject(L"Item", LateBound::kGet, {index}, out, MakeRecipient);
  }
  // Later recipients move down by one after a removal, so a loop that removes several should run
  // from the highest index to the lowest: removing 2 of 3 makes the old 3 the new 2.
  host::Status Remove(std::int32_t index) override { return m_call.Call(L"Remove", {host::Variant::I4(index)}); }
};

class CRecipient final : public CHostObject<host::IRecipient> {
 public:
  explicit CRecipient(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Address(std::u16string& out) override { return m_call.GetString(L"Address", out); }
  host::Status get_Name(std::u16string& out) override { return m_call.GetString(L"Name", out); }
  // Success does not promise an object: when the host answers with none, the status is Ok and out
  // is empty, so callers test both.
  host::Status get_AddressEntry(host::Ref<host::IAddressEntry>& out) override {
    return ReadObject(L"AddressEntry", out, MakeAddressEntry);
  }
};

// Address and Name are also members of a recipient, but their DISPIDs are cached separately for
// the two kinds, since the same name can have different ids on different interfaces.
class CAddressEntry final : public CHostObject<host::IAddressEntry> {
 public:
  explicit CAddressEntry(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Address(std::u16string& out) override { return m_call.GetString(L"Address", out); }
  host::Status get_Name(std::u16string& out) override { return m_call.GetString(L"Name", out); }
  host::Status get_Members(host::Ref<host::IAddressEntries>& out) override {
    // Outlook gives no object here for an entry that is not a distribution list, which arrives as
    // success with out empty. Members can be lists themselves, so code that expands them has to
    // expect nesting.
    return ReadObject(L"Members", out, MakeAddressEntries);
  }
};

class CAddressEntries final : public CHostObject<host::IAddressEntries> {
 public:
  explicit CAddressEntries(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Count(std::int32_t& out) override { return m_call.GetInt32(L"Count", out); }
  host::Status Item(const host::Variant& index, host::Ref<host::IAddressEntry>& out) override {
    return ReadObject(L"Item", LateBound::kGet, {index}, out, MakeAddressEntry);
  }
};

}  // namespace

host::Ref<host::IRecipients> MakeRecipients(ComPtr<IDispatch> sp) { return host::Make<CRecipients>(std::move(sp)); }
host::Ref<host::IRecipient> MakeRecipient(ComPtr<IDispatch> sp) { return host::Make<CRecipient>(std::move(sp)); }
host::Ref<host::IAddressEntry> MakeAddressEntry(ComPtr<IDispatch> sp) {
  return host::Make<CAddressEntry>(std::move(sp));
}
host::Ref<host::IAddressEntries> MakeAddressEntries(ComPtr<IDispatch> sp) {
  return host::Make<CAddressEntries>(std::move(sp));
}

}  // namespace solvane::win32
