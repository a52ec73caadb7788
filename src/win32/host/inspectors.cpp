// Outlook's windows of items: the Inspectors collection and one inspector.
#include "win32/host/object_base.h"

namespace solvane::win32 {

namespace {

class CInspectors final : public CHostObject<host::IInspectors> {
 public:
  explicit CInspectors(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Count(std::int32_t& out) override { return m_call.GetInt32(L"Count", out); }
  host::Status Item(const host::Variant& index, host::Ref<host::IInspector>& out) override {
    // The index goes through ToVariant, so a number or a text reaches the host in its own type. If
    // the host refuses it, its failure is returned and out stays empty.
    return ReadObject(L"Item", LateBound::kGet, {index}, out, MakeInspector);
  }
};

class CInspector final : public CHostObject<host::IInspector> {
 public:
  explicit CInspector(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_CommandBars(host::Ref<host::ICommandBars>& out) override {
    return ReadObject(L"CommandBars", out, MakeCommandBars);
  }
  host::Status get_CurrentItem(host::Ref<host::IObject>& out) override {
    // The item may be a mail message, a contact or something else, so it is wrapped without a
    // kind; querying the wrapper for kIID_MailItem asks the host and gives a CMailItem if it
    // agrees.
    return ReadObject(L"CurrentItem", out, MakeItem);
  }
  // The mode is passed on unchecked as VT_I4, so judging its value is left to the host.
  host::Status Close(std::int32_t saveMode) override { return m_call.Call(L"Close", {host::Variant::I4(saveMode)}); }
};

}  // namespace

host::Ref<host::IInspectors> MakeInspectors(ComPtr<IDispatch> sp) { return host::Make<CInspectors>(std::move(sp)); }
host::Ref<host::IInspector> MakeInspector(ComPtr<IDispatch> sp) { return host::Make<CInspector>(std::move(sp)); }

}  // namespace solvane::win32
