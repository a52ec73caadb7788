#include "fake_outlook.h"

#include <memory>

#include "host/iid.h"
#include "win32/guid.h"

namespace solvane::wine {

namespace {

using win32::ToGuid;
using win32::UniqueVariant;
using win32::testing::ReturnObject;
using win32::testing::SFakeInvocation;

const GUID kApplicationEvents = ToGuid(host::kIID_ApplicationEvents);
const GUID kInspectorsEvents = ToGuid(host::kIID_InspectorsEvents);
const GUID kInspectorEvents = ToGuid(host::kIID_InspectorEvents);
const GUID kButtonEvents = ToGuid(host::kIID_CommandBarButtonEvents);

// The 1-based index argument of a collection's Item.
int IndexArgument(const SFakeInvocation& call) {
  if (call.arrArgs.empty()) return 0;
  UniqueVariant number;
  if (FAILED(::VariantChangeType(number.Put(), call.arrArgs[0], 0, VT_I4))) return 0;
  return number.Get().lVal;
}

std::wstring TextOf(const VARIANT& value) {
  UniqueVariant text;
  if (FAILED(::VariantChangeType(text.Put(), const_cast<VARIANT*>(&value), 0, VT_BSTR))) return {};
  return text.Get().bstrVal ? text.Get().bstrVal : L"";
}

}  // namespace

FakeOutlook::FakeOutlook(const wchar_t* version) {
  m_pApplication = NewObject();
  m_pApplication->Answer(ToGuid(host::kIID_Application));
  m_pApplication->AddConnectionPoint(kApplicationEvents);
  m_pApplication->Property(L"Version", win32::testing::TextVariant(version).Get());

  m_pInspectors = NewObject();
  m_pInspectors->AddConnectionPoint(kInspectorsEvents);
  m_pInspectors->Member(L"Count", [this](SFakeInvocation& call) {
    call.pResult->vt = VT_I4;
    call.pResult->lVal = static_cast<LONG>(m_arrInspectors.size());
    return S_OK;
  });
  m_pInspectors->Member(L"Item", [this](SFakeInvocation& call) {
    const int nIndex = IndexArgument(call);
    if (nIndex < 1 || static_cast<std::size_t>(nIndex) > m_arrInspectors.size()) return DISP_E_BADINDEX;
    return ReturnObject(call, m_arrInspectors[static_cast<std::size_t>(nIndex - 1)]);
  });
  m_pApplication->Member(L"Inspectors",
                          [this](SFakeInvocation& call) { return ReturnObject(call, m_pInspectors); });
}

FakeOutlook::~FakeOutlook() = default;

FakeDispatch* FakeOutlook::NewObject() {
  m_arrObjects.push_back(win32::testing::MakeFake());
  return m_arrObjects.back().Get();
}

FakeDispatch* FakeOutlook::MakeMail(const std::vector<std::wstring>& recipients) {
  FakeDispatch* spMail = NewObject();
  spMail->Answer(ToGuid(host::kIID_MailItem));
  spMail->Property(L"Subject", win32::testing::TextVariant(L"Hello").Get());
  spMail->Property(L"Body", win32::testing::TextVariant(L"Dear <%RECIPIENT_FIRST_NAME%>,").Get());
  spMail->Property(L"HTMLBody", win32::testing::TextVariant(L"").Get());
  spMail->Property(L"BodyFormat", win32::testing::NumberVariant(1).Get());
  spMail->Property(L"Sent", win32::testing::FlagVariant(false).Get());
  spMail->Property(L"To", win32::testing::TextVariant(L"").Get());
  spMail->Property(L"DeleteAfterSubmit", win32::testing::FlagVariant(false).Get());
  for (const wchar_t* pszMethod : {L"Save", L"Delete"}) {
    spMail->Member(pszMethod, [](SFakeInvocation&) { return S_OK; });
  }
  spMail->Member(L"Send", [this, spMail](SFakeInvocation&) { return Send(*spMail) ? S_OK : E_ABORT; });

  FakeDispatch* spRecipients = NewObject();
  auto arrRecipients = std::make_shared<std::vector<FakeDispatch*>>();
  for (const std::wstring& strAddress : recipients) {
    FakeDispatch* spRecipient = NewObject();
    spRecipient->Property(L"Address", win32::testing::TextVariant(strAddress.c_str()).Get());
    spRecipient->Property(L"Name", win32::testing::TextVariant(strAddress.c_str()).Get());
    FakeDispatch* spEntry = NewObject();
    spEntry->Property(L"Address", win32::testing::TextVariant(strAddress.c_str()).Get());
    spEntry->Property(L"Name", win32::testing::TextVariant(strAddress.c_str()).Get());
    spEntry->Member(L"Members", [](SFakeInvocation&) { return S_OK; });  // not a list
    spRecipient->Member(L"AddressEntry",
                        [spEntry](SFakeInvocation& call) { return ReturnObject(call, spEntry); });
    arrRecipients->push_back(spRecipient);
  }
  spRecipients->Member(L"Count", [arrRecipients](SFakeInvocation& call) {
    call.pResult->vt = VT_I4;
    call.pResult->lVal = static_cast<LONG>(arrRecipients->size());
    return S_OK;
  });
  spRecipients->Member(L"Item", [arrRecipients](SFakeInvocation& call) {
    const int nIndex = IndexArgument(call);
    if (nIndex < 1 || static_cast<std::size_t>(nIndex) > arrRecipients->size()) return DISP_E_BADINDEX;
    return ReturnObject(call, (*arrRecipients)[static_cast<std::size_t>(nIndex - 1)]);
  });
  spMail->Member(L"Recipients", [spRecipients](SFakeInvocation& call) {
    return ReturnObject(call, spRecipients);
  });
  return spMail;
}

FakeDispatch* FakeOutlook::MakeCommandBars() {
  FakeDispatch* spBars = NewObject();
  spBars->Answer(ToGuid(host::kIID_CommandBars));
  // No toolbar of the add-in's name yet: Item fails, so the add-in adds one.
  spBars->Member(L"Item", [](SFakeInvocation&) { return DISP_E_EXCEPTION; });
  spBars->Member(L"FindControl", [](SFakeInvocation&) { return S_OK; });
  spBars->Member(L"Add", [this](SFakeInvocation& call) {
    FakeDispatch* spBar = NewObject();
    spBar->Answer(ToGuid(host::kIID_CommandBar));
    spBar->Property(L"Name", call.arrArgs.empty() ? UniqueVariant().Get() : *call.arrArgs[0]);
    spBar->Property(L"Visible", win32::testing::FlagVariant(false).Get());
    FakeDispatch* spControls = NewObject();
    spControls->Answer(ToGuid(host::kIID_CommandBarControls));
    spControls->Member(L"Add", [this](SFakeInvocation& add) {
      FakeDispatch* spButton = NewObject();
      for (const host::Iid* pIid : {&host::kIID_CommandBarButton, &host::kIID_CommandBarControl}) {
        spButton->Answer(ToGuid(*pIid));
      }
      spButton->AddConnectionPoint(kButtonEvents);
      for (const wchar_t* pszName : {L"Caption", L"TooltipText", L"Tag"}) {
        spButton->Property(pszName, win32::testing::TextVariant(L"").Get());
      }
      for (const wchar_t* pszName : {L"BeginGroup", L"Enabled", L"Visible"}) {
        spButton->Property(pszName, win32::testing::FlagVariant(false).Get());
      }
      spButton->Property(L"Style", win32::testing::NumberVariant(0).Get());
      spButton->Member(L"Execute", [](SFakeInvocation&) { return S_OK; });
      m_arrButtons.push_back(spButton);
      return ReturnObject(add, spButton);
    });
    spBar->Member(L"Controls", [spControls](SFakeInvocation& controls) {
      return ReturnObject(controls, spControls);
    });
    return ReturnObject(call, spBar);
  });
  return spBars;
}

FakeDispatch& FakeOutlook::OpenCompose(const std::vector<std::wstring>& recipients, bool announce) {
  FakeDispatch* spMail = MakeMail(recipients);
  FakeDispatch* spInspector = NewObject();
  spInspector->Answer(ToGuid(host::kIID_Inspector));
  spInspector->AddConnectionPoint(kInspectorEvents);
  spInspector->Member(L"CurrentItem", [spMail](SFakeInvocation& call) { return ReturnObject(call, spMail); });
  FakeDispatch* spBars = MakeCommandBars();
  spInspector->Member(L"CommandBars", [spBars](SFakeInvocation& call) { return ReturnObject(call, spBars); });
  spInspector->Member(L"Close", [](SFakeInvocation&) { return S_OK; });
  m_arrInspectors.push_back(spInspector);
  m_arrMails.push_back(spMail);
  if (announce) {
    UniqueVariant window = win32::testing::ObjectVariant(spInspector);
    m_pInspectors->Point(kInspectorsEvents).Fire(0xF001, {window.Get()});
  }
  return *spInspector;
}

HRESULT FakeOutlook::RaiseWindowEvent(std::size_t index, DISPID id) {
  return m_arrInspectors.at(index)->Point(kInspectorEvents).Fire(id, {});
}

HRESULT FakeOutlook::Click(FakeDispatch& button) {
  const std::wstring strTag = TextOf(button.Value(L"Tag").Get());
  HRESULT hr = S_OK;
  for (FakeDispatch* spButton : m_arrButtons) {
    if (TextOf(spButton->Value(L"Tag").Get()) != strTag) continue;
    VARIANT_BOOL bCancelDefault = VARIANT_FALSE;
    UniqueVariant control = win32::testing::ObjectVariant(spButton);
    VARIANT cancel{};
    cancel.vt = VT_BOOL | VT_BYREF;
    cancel.pboolVal = &bCancelDefault;
    hr = spButton->Point(kButtonEvents).Fire(1, {control.Get(), cancel});
  }
  return hr;
}

bool FakeOutlook::Send(FakeDispatch& mail) {
  VARIANT_BOOL bCancel = VARIANT_FALSE;
  UniqueVariant item = win32::testing::ObjectVariant(&mail);
  VARIANT cancel{};
  cancel.vt = VT_BOOL | VT_BYREF;
  cancel.pboolVal = &bCancel;
  m_pApplication->Point(kApplicationEvents).Fire(0xF002, {item.Get(), cancel});
  if (bCancel != VARIANT_FALSE) return false;
  mail.Property(L"Sent", win32::testing::FlagVariant(true).Get());
  return true;
}

int FakeOutlook::Advises() const {
  int n = 0;
  for (const auto& spObject : m_arrObjects) {
    for (const GUID& iid : {kApplicationEvents, kInspectorsEvents, kInspectorEvents, kButtonEvents}) {
      if (spObject->HasConnectionPoint(iid)) n += spObject->Point(iid).Advises();
    }
  }
  return n;
}

int FakeOutlook::Unadvises() const {
  int n = 0;
  for (const auto& spObject : m_arrObjects) {
    for (const GUID& iid : {kApplicationEvents, kInspectorsEvents, kInspectorEvents, kButtonEvents}) {
      if (spObject->HasConnectionPoint(iid)) n += spObject->Point(iid).Unadvises();
    }
  }
  return n;
}

std::size_t FakeOutlook::ConnectedSinks() const {
  std::size_t n = 0;
  for (const auto& spObject : m_arrObjects) {
    for (const GUID& iid : {kApplicationEvents, kInspectorsEvents, kInspectorEvents, kButtonEvents}) {
      if (spObject->HasConnectionPoint(iid)) n += spObject->Point(iid).SinkCount();
    }
  }
  return n;
}

int FakeOutlook::ObjectsStillHeld() const {
  int n = 0;
  for (const auto& spObject : m_arrObjects) {
    n += spObject->RefCount() > 1 ? 1 : 0;
  }
  return n;
}

}  // namespace solvane::wine
