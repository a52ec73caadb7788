// Office's command bars: the collection of a window, one bar, its controls, a control and a button.
#include "win32/host/object_base.h"

namespace solvane::win32 {

namespace {

// The entry to the bars of one window: a bar is looked up or added here, its controls are read
// from the bar, and new buttons are added to those controls.
class CCommandBars final : public CHostObject<host::ICommandBars> {
 public:
  explicit CCommandBars(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Item(const host::Variant& index, host::Ref<host::ICommandBar>& out) override {
    // Office takes a bar's name or its position, counted from 1, so the index is passed on as the
    // Variant it came in.
    return ReadObject(L"Item", LateBound::kGet, {index}, out, MakeCommandBar);
  }
  host::Status Add(const host::Variant& name, const host::Variant& position, const host::Variant& menuBar,
                   const host::Variant& temporary, host::Ref<host::ICommandBar>& out) override {
    // The arguments stand in the order of Office's own signature. They go by position, so one that
    // is to be left out still needs a Variant to hold its place.
    return ReadObject(L"Add", LateBound::kMethod, {name, position, menuBar, temporary}, out, MakeCommandBar);
  }
  host::Status FindControl(const host::Variant& type, const host::Variant& id, const host::Variant& tag,
                           const host::Variant& visible, host::Ref<host::ICommandBarControl>& out) override {
    // The four values narrow the search together. Office itself answers a search that matches
    // nothing with an empty object, not with an error.
    return ReadObject(L"FindControl", LateBound::kMethod, {type, id, tag, visible}, out, MakeCommandBarControl);
  }
};

class CCommandBar final : public CHostObject<host::ICommandBar> {
 public:
  explicit CCommandBar(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Controls(host::Ref<host::ICommandBarControls>& out) override {
    return ReadObject(L"Controls", out, MakeCommandBarControls);
  }
  // Office can create a bar hidden, so a newly added bar may need this before the user sees it.
  host::Status put_Visible(bool value) override { return m_call.Put(L"Visible", host::Variant::Bool(value)); }
};

class CCommandBarControls final : public CHostObject<host::ICommandBarControls> {
 public:
  explicit CCommandBarControls(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status Add(const host::Variant& type, const host::Variant& id, const host::Variant& parameter,
                   const host::Variant& before, const host::Variant& temporary,
                   host::Ref<host::ICommandBarControl>& out) override {
    // The new control is wrapped as a general control even when the type asks for a button;
    // caption, style and tag are offered by the button wrapper. A true temporary value makes
    // Office drop the control when the application closes.
    return ReadObject(L"Add", LateBound::kMethod, {type, id, parameter, before, temporary}, out, MakeCommandBarControl);
  }
};

class CCommandBarControl final : public CHostObject<host::ICommandBarControl> {
 public:
  explicit CCommandBarControl(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  // Has Office carry out the control's command as if the user had chosen it.
  host::Status Execute() override { return m_call.Call(L"Execute"); }
};

// Implements its own interface rather than extending the control wrapper, which is why Execute is
// forwarded here a second time.
class CCommandBarButton final : public CHostObject<host::ICommandBarButton> {
 public:
  explicit CCommandBarButton(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status Execute() override { return m_call.Call(L"Execute"); }
  // True makes Office draw a separator in front of this button.
  host::Status put_BeginGroup(bool value) override { return m_call.Put(L"BeginGroup", host::Variant::Bool(value)); }
  // The number is passed on unchecked and has to be one of Office's button style constants.
  host::Status put_Style(std::int32_t value) override { return m_call.Put(L"Style", host::Variant::I4(value)); }
  host::Status put_Caption(const std::u16string& value) override {
    return m_call.Put(L"Caption", host::Variant::String(value));
  }
  host::Status put_TooltipText(const std::u16string& value) override {
    return m_call.Put(L"TooltipText", host::Variant::String(value));
  }
  // The tag is the text that FindControl can match through its tag argument.
  host::Status put_Tag(const std::u16string& value) override { return m_call.Put(L"Tag", host::Variant::String(value)); }
  host::Status put_Enabled(bool value) override { return m_call.Put(L"Enabled", host::Variant::Bool(value)); }
  host::Status put_Visible(bool value) override { return m_call.Put(L"Visible", host::Variant::Bool(value)); }
};

}  // namespace

host::Ref<host::ICommandBars> MakeCommandBars(ComPtr<IDispatch> sp) { return host::Make<CCommandBars>(std::move(sp)); }
host::Ref<host::ICommandBar> MakeCommandBar(ComPtr<IDispatch> sp) { return host::Make<CCommandBar>(std::move(sp)); }
host::Ref<host::ICommandBarControls> MakeCommandBarControls(ComPtr<IDispatch> sp) {
  return host::Make<CCommandBarControls>(std::move(sp));
}
host::Ref<host::ICommandBarControl> MakeCommandBarControl(ComPtr<IDispatch> sp) {
  return host::Make<CCommandBarControl>(std::move(sp));
}
// The click sink uses this maker to wrap the button that Office passes along with the event.
host::Ref<host::ICommandBarButton> MakeCommandBarButton(ComPtr<IDispatch> sp) {
  return host::Make<CCommandBarButton>(std::move(sp));
}

}  // namespace solvane::win32
