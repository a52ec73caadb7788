/*
 * Plays Outlook's object model with scripted dispatch objects, joined to real compose windows. The
 * constructor builds the application, its inspector collection and its folders; OpenCompose adds a
 * mail, its inspector, command bars and window, and can announce them through an event. Puts on
 * bars and buttons redraw the window, and presses in the window come back through Click as button
 * events. NewObject keeps each object in m_arrObjects, so the plain pointers held elsewhere stay
 * valid for the fake's lifetime, and the counting methods at the end go through that same list to
 * show what is still connected or held.
 */
#include "fake_outlook.h"

#include <memory>

#include "host/iid.h"
#include "win32/host/guid.h"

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

// OpenCompose fires the same number on the inspector collection; the two do not clash because they
// belong to different event interfaces.
constexpr DISPID kActivate = 0xF001;
constexpr DISPID kClose = 0xF008;
constexpr LONG kPasteId = 22;  // the built-in Paste command's control id

// The 1-based index argument of a collection's Item.
int IndexArgument(const SFakeInvocation& call) {
  // A missing or unconvertible argument becomes 0, which no 1-based collection contains, so the
  // range check in the callers turns it into DISP_E_BADINDEX.
  if (call.arrArgs.empty()) return 0;
  UniqueVariant number;
  if (FAILED(::VariantChangeType(number.Put(), call.arrArgs[0], 0, VT_I4))) return 0;
  return number.Get().lVal;
}

// Numbers come back as their text; a null string, or a value that does not convert, comes back
// empty. The const_cast is for the parameter type: the conversion writes to another variant and
// leaves the source as it is.
std::wstring TextOf(const VARIANT& value) {
  UniqueVariant text;
  if (FAILED(::VariantChangeType(text.Put(), const_cast<VARIANT*>(&value), 0, VT_BSTR))) return {};
  return text.Get().bstrVal ? text.Get().bstrVal : L"";
}

LONG NumberOf(const VARIANT& value) {
  UniqueVariant number;
  if (FAILED(::VariantChangeType(number.Put(), const_cast<VARIANT*>(&value), 0, VT_I4))) return 0;
  return number.Get().lVal;
}

// VARIANT_TRUE converts to -1, not 1, hence the comparison with zero. An empty or unconvertible
// value counts as false.
bool FlagOf(const VARIANT& value) { return NumberOf(value) != 0; }

}  // namespace

FakeOutlook::FakeOutlook(const wchar_t* version) {
  m_pApplication = NewObject();
  m_pApplication->Answer(ToGuid(host::kIID_Application));
  m_pApplication->AddConnectionPoint(kApplicationEvents);
  m_pApplication->Property(L"Version", win32::testing::TextVariant(version).Get());

  m_pInspectors = NewObject();
  m_pInspectors->AddConnectionPoint(kInspectorsEvents);
  // A closed compose keeps its entry in m_arrComposes and is still counted, so the indexes of
  // later ones do not shift.
  m_pInspectors->Member(L"Count", [this](SFakeInvocation& call) {
    call.pResult->vt = VT_I4;
    call.pResult->lVal = static_cast<LONG>(m_arrComposes.size());
    return S_OK;
  });
  m_pInspectors->Member(L"Item", [this](SFakeInvocation& call) {
    const int nIndex = IndexArgument(call);
    // With two composes, 1 and 2 are accepted, and 0 and 3 fail.
    if (nIndex < 1 || static_cast<std::size_t>(nIndex) > m_arrComposes.size()) return DISP_E_BADINDEX;
    return ReturnObject(call, m_arrComposes[static_cast<std::size_t>(nIndex - 1)]->pInspector);
  });
  m_pApplication->Member(L"Inspectors",
                          [this](SFakeInvocation& call) { return ReturnObject(call, m_pInspectors); });

  // The namespace and its default folders; only Deleted Items (3) is ever asked for.
  FakeDispatch* pNamespace = NewObject();
  pNamespace->Member(L"GetDefaultFolder", [this](SFakeInvocation& call) {
    const int nFolder = IndexArgument(call);
    FakeDispatch* pFolder = NewObject();
    FakeDispatch* pItems = NewObject();
    // Called for its side effect: it creates the list on first use, so that the collection below
    // does not get a null pointer. The folder and items objects are new at each call, but they all
    // work on the one list of that folder number.
    Folder(nFolder);
    AddCollection(*pItems, m_mapFolders[nFolder]);
    pFolder->Member(L"Items", [pItems](SFakeInvocation& items) { return ReturnObject(items, pItems); });
    return ReturnObject(call, pFolder);
  });
  m_pApplication->Member(L"GetNamespace",
                         [pNamespace](SFakeInvocation& call) { return ReturnObject(call, pNamespace); });
  // Contacts split a full name into its first and last words.
  m_pApplication->Member(L"CreateItem", [this](SFakeInvocation& call) {
    FakeDispatch* pContact = NewObject();
    pContact->Answer(ToGuid(host::kIID_ContactItem));
    pContact->Property(L"FirstName", UniqueVariant().Get());
    pContact->Property(L"LastName", UniqueVariant().Get());
    // Putting the full name overwrites both parts; without an argument both become empty.
    pContact->Member(L"FullName", [pContact](SFakeInvocation& put) {
      const std::wstring strName = put.arrArgs.empty() ? L"" : TextOf(*put.arrArgs[0]);
      // "Ann Mary Lee" gives "Ann" and "Lee". For "Ann" alone the search finds no space, so the
      // substring from 0 is the whole name and the last name is empty.
      const std::size_t nSpace = strName.find(L' ');
      pContact->Property(L"FirstName", win32::testing::TextVariant(strName.substr(0, nSpace).c_str()).Get());
      pContact->Property(L"LastName",
                         win32::testing::TextVariant(
                             nSpace == std::wstring::npos ? L"" : strName.substr(strName.rfind(L' ') + 1).c_str())
                             .Get());
      return S_OK;
    });
    return ReturnObject(call, pContact);
  });
}

FakeOutlook::~FakeOutlook() = default;

// The list holds the owning reference, and callers get a plain pointer. Growing the list moves the
// references, not the objects, so pointers handed out earlier stay good.
FakeDispatch* FakeOutlook::NewObject() {
  m_arrObjects.push_back(win32::testing::MakeFake());
  return m_arrObjects.back().Get();
}

// A distribution list is told from a person by two things: its Address is empty, and its Members
// returns a collection, where a person's succeeds without setting a result. The members are made
// with no members of their own, so the recursion ends after one level and lists do not nest.
FakeDispatch* FakeOutlook::MakeEntry(const std::wstring& address, const std::vector<std::wstring>& members) {
  FakeDispatch* pEntry = NewObject();
  pEntry->Property(L"Address", win32::testing::TextVariant(members.empty() ? address.c_str() : L"").Get());
  pEntry->Property(L"Name", win32::testing::TextVariant(address.c_str()).Get());
  if (members.empty()) {
    pEntry->Member(L"Members", [](SFakeInvocation&) { return S_OK; });  // not a list
    return pEntry;
  }
  auto arrMembers = std::make_shared<std::vector<FakeDispatch*>>();
  for (const std::wstring& strMember : members) arrMembers->push_back(MakeEntry(strMember, {}));
  FakeDispatch* pMembers = NewObject();
  AddCollection(*pMembers, arrMembers);
  pEntry->Member(L"Members", [pMembers](SFakeInvocation& call) { return ReturnObject(call, pMembers); });
  return pEntry;
}

// The three members share ownership of the list with whoever passed it, so it outlives the
// caller's scope, and a change made on either side shows at the next Count or Item.
void FakeOutlook::AddCollection(FakeDispatch& collection, std::shared_ptr<std::vector<FakeDispatch*>> items) {
  collection.Member(L"Count", [items](SFakeInvocation& call) {
    call.pResult->vt = VT_I4;
    call.pResult->lVal = static_cast<LONG>(items->size());
    return S_OK;
  });
  collection.Member(L"Item", [items](SFakeInvocation& call) {
    const int nIndex = IndexArgument(call);
    if (nIndex < 1 || static_cast<std::size_t>(nIndex) > items->size()) return DISP_E_BADINDEX;
    return ReturnObject(call, (*items)[static_cast<std::size_t>(nIndex - 1)]);
  });
  collection.Member(L"Remove", [items](SFakeInvocation& call) {
    const int nIndex = IndexArgument(call);
    if (nIndex < 1 || static_cast<std::size_t>(nIndex) > items->size()) return DISP_E_BADINDEX;
    // Later items move down by one: after removing 1 of 3, the old second item is number 1. A
    // caller that removes while counting upwards would skip items. The object itself stays alive
    // in m_arrObjects.
    items->erase(items->begin() + (nIndex - 1));
    return S_OK;
  });
}

FakeDispatch* FakeOutlook::MakeMail(const std::vector<FakeDispatch*>& recipients, const std::wstring& subject,
                                    const std::wstring& body) {
  FakeDispatch* spMail = NewObject();
  spMail->Answer(ToGuid(host::kIID_MailItem));
  spMail->Property(L"Subject", win32::testing::TextVariant(subject.c_str()).Get());
  spMail->Property(L"Body", win32::testing::TextVariant(body.c_str()).Get());
  spMail->Property(L"HTMLBody", win32::testing::TextVariant(L"").Get());
  spMail->Property(L"BodyFormat", win32::testing::NumberVariant(1).Get());
  spMail->Property(L"Sent", win32::testing::FlagVariant(false).Get());
  spMail->Property(L"To", win32::testing::TextVariant(L"").Get());
  spMail->Property(L"DeleteAfterSubmit", win32::testing::FlagVariant(false).Get());
  spMail->Member(L"Save", [](SFakeInvocation&) { return S_OK; });
  // Takes the mail out of whichever folder lists contain it and succeeds even when none does. The
  // object and its properties remain usable.
  spMail->Member(L"Delete", [this, spMail](SFakeInvocation&) {
    for (auto& [nFolder, spItems] : m_mapFolders) std::erase(*spItems, spMail);
    return S_OK;
  });
  spMail->Member(L"Send", [this, spMail](SFakeInvocation&) { return Send(*spMail) ? S_OK : E_ABORT; });
  spMail->Member(L"Copy", [this, spMail](SFakeInvocation& call) {
    // The copy starts from the subject, body and recipient list as they are at the time of the
    // call, with the other properties back at their starting values. MakeMail copies the list, so
    // removing a recipient from one mail leaves the other's list alone, though both refer to the
    // same recipient objects.
    FakeDispatch* pCopy = MakeMail(*m_mapRecipients.at(spMail), TextOf(spMail->Value(L"Subject").Get()),
                                   TextOf(spMail->Value(L"Body").Get()));
    return ReturnObject(call, pCopy);
  });
  spMail->Member(L"Move", [this, spMail](SFakeInvocation& call) {
    // Every folder is Deleted Items here: the only one the add-in moves into.
    Folder(3).push_back(spMail);
    return ReturnObject(call, spMail);
  });

  auto arrRecipients = std::make_shared<std::vector<FakeDispatch*>>(recipients);
  // The same list that the Recipients collection below works on, so Copy sees the recipients
  // removed through it.
  m_mapRecipients[spMail] = arrRecipients;
  FakeDispatch* pRecipients = NewObject();
  AddCollection(*pRecipients, arrRecipients);
  spMail->Member(L"Recipients", [pRecipients](SFakeInvocation& call) { return ReturnObject(call, pRecipients); });
  m_arrMails.push_back(spMail);
  return spMail;
}

// The reference stays valid while other folders are added, since the list is allocated apart from
// the map's entry. Holding it by shared pointer lets collections handed out earlier follow later
// changes.
std::vector<FakeDispatch*>& FakeOutlook::Folder(int folder) {
  auto& spItems = m_mapFolders[folder];
  if (!spItems) spItems = std::make_shared<std::vector<FakeDispatch*>>();
  return *spItems;
}

// The members capture the compose by reference. That holds because OpenCompose allocates each one
// separately, so its address does not change when m_arrComposes grows.
FakeDispatch* FakeOutlook::MakeCommandBars(SCompose& compose) {
  FakeDispatch* spBars = NewObject();
  spBars->Answer(ToGuid(host::kIID_CommandBars));
  // A bar by its name (Office compares names without regard to case), failing as Office does for none.
  spBars->Member(L"Item", [&compose](SFakeInvocation& call) {
    const std::wstring strName = call.arrArgs.empty() ? L"" : TextOf(*call.arrArgs[0]);
    for (const auto& [spBar, arrButtons] : compose.arrBars) {
      if (_wcsicmp(TextOf(spBar->Value(L"Name").Get()).c_str(), strName.c_str()) == 0) return ReturnObject(call, spBar);
    }
    return DISP_E_EXCEPTION;
  });
  // Only the built-in Paste is looked for by id; nothing else is found.
  spBars->Member(L"FindControl", [&compose](SFakeInvocation& call) {
    // An optional argument that the caller left out arrives as VT_ERROR, so the second argument is
    // tested for that before it is read as the control's id.
    const bool bPaste =
        call.arrArgs.size() >= 2 && call.arrArgs[1]->vt != VT_ERROR && NumberOf(*call.arrArgs[1]) == kPasteId;
    return ReturnObject(call, bPaste ? compose.pPaste : nullptr);
  });
  spBars->Member(L"Add", [this, &compose](SFakeInvocation& call) {
    FakeDispatch* spBar = NewObject();
    spBar->Answer(ToGuid(host::kIID_CommandBar));
    spBar->Property(L"Name", call.arrArgs.empty() ? UniqueVariant().Get() : *call.arrArgs[0]);
    spBar->Property(L"Visible", win32::testing::FlagVariant(false).Get(), [this, &compose] { ShowBars(compose); });
    // The index is captured instead of a reference to the bar's button list, because adding
    // another bar can move the entries of arrBars. The list is looked up anew each time a button
    // is added.
    const std::size_t nBar = compose.arrBars.size();
    compose.arrBars.emplace_back(spBar, std::vector<FakeDispatch*>{});
    FakeDispatch* spControls = NewObject();
    spControls->Answer(ToGuid(host::kIID_CommandBarControls));
    spControls->Member(L"Add", [this, &compose, nBar](SFakeInvocation& add) {
      return ReturnObject(add, MakeButton(compose, compose.arrBars[nBar].second));
    });
    spBar->Member(L"Controls", [spControls](SFakeInvocation& controls) {
      return ReturnObject(controls, spControls);
    });
    return ReturnObject(call, spBar);
  });
  return spBars;
}

FakeDispatch* FakeOutlook::MakeButton(SCompose& compose, std::vector<FakeDispatch*>& buttons) {
  FakeDispatch* spButton = NewObject();
  for (const host::Iid* pIid : {&host::kIID_CommandBarButton, &host::kIID_CommandBarControl}) {
    spButton->Answer(ToGuid(*pIid));
  }
  spButton->AddConnectionPoint(kButtonEvents);
  // What the window draws follows every put, as an Office toolbar does.
  const auto redraw = [this, &compose] { ShowBars(compose); };
  spButton->Property(L"Caption", win32::testing::TextVariant(L"").Get(), redraw);
  for (const wchar_t* pszName : {L"TooltipText", L"Tag"}) {
    spButton->Property(pszName, win32::testing::TextVariant(L"").Get());
  }
  for (const wchar_t* pszName : {L"BeginGroup", L"Enabled", L"Visible"}) {
    spButton->Property(pszName, win32::testing::FlagVariant(false).Get(), redraw);
  }
  spButton->Property(L"Style", win32::testing::NumberVariant(0).Get(), redraw);
  spButton->Member(L"Execute", [](SFakeInvocation&) { return S_OK; });
  // Two lists with different uses: m_arrButtons spans all windows, for Click to search by tag,
  // while the bar's own list gives ShowBars the drawing order.
  m_arrButtons.push_back(spButton);
  buttons.push_back(spButton);
  return spButton;
}

void FakeOutlook::ShowBars(SCompose& compose) {
  // The bars can change while there is no window, before OpenCompose has made it or after Close.
  // The values stay in the objects, and there is just nothing to draw.
  if (!compose.upWindow) return;
  std::vector<SFakeBar> arrBars;
  for (const auto& [spBar, arrButtons] : compose.arrBars) {
    SFakeBar& bar = arrBars.emplace_back();
    bar.bVisible = FlagOf(spBar->Value(L"Visible").Get());
    for (FakeDispatch* spButton : arrButtons) {
      // The order must match the fields of SFakeBarButton. The last one leads a press in the
      // window to Click, with a button pointer that m_arrObjects keeps valid.
      bar.arrButtons.push_back({TextOf(spButton->Value(L"Caption").Get()),
                                static_cast<int>(NumberOf(spButton->Value(L"Style").Get())),
                                FlagOf(spButton->Value(L"BeginGroup").Get()), FlagOf(spButton->Value(L"Enabled").Get()),
                                FlagOf(spButton->Value(L"Visible").Get()), [this, spButton] { Click(*spButton); }});
    }
  }
  compose.upWindow->ShowBars(arrBars);
}

FakeDispatch& FakeOutlook::OpenCompose(const std::vector<SFakeRecipient>& recipients, bool announce) {
  std::vector<FakeDispatch*> arrRecipients;
  for (const SFakeRecipient& recipient : recipients) {
    FakeDispatch* pRecipient = NewObject();
    // A list's address is left empty here as in MakeEntry; its members are reached through
    // AddressEntry.
    pRecipient->Property(L"Address", win32::testing::TextVariant(recipient.arrMembers.empty()
                                                                      ? recipient.strName.c_str()
                                                                      : L"")
                                         .Get());
    pRecipient->Property(L"Name", win32::testing::TextVariant(recipient.strName.c_str()).Get());
    FakeDispatch* pEntry = MakeEntry(recipient.strName, recipient.arrMembers);
    pRecipient->Member(L"AddressEntry", [pEntry](SFakeInvocation& call) { return ReturnObject(call, pEntry); });
    arrRecipients.push_back(pRecipient);
  }
  const std::wstring strSubject = L"Hello <%RECIPIENT_FIRST_NAME%>";
  const std::wstring strBody = L"Dear <%RECIPIENT_FULL_NAME%>, from <%DISTRIBUTION_LIST_NAME%>.";
  // Allocated and listed first, because the members made below capture its address. The window
  // comes last, once everything it shows and calls exists.
  SCompose& compose = *m_arrComposes.emplace_back(std::make_unique<SCompose>());
  FakeDispatch* spMail = MakeMail(arrRecipients, strSubject, strBody);
  FakeDispatch* spInspector = NewObject();
  compose.pInspector = spInspector;
  compose.pMail = spMail;
  spInspector->Answer(ToGuid(host::kIID_Inspector));
  spInspector->AddConnectionPoint(kInspectorEvents);
  spInspector->Member(L"CurrentItem", [spMail](SFakeInvocation& call) { return ReturnObject(call, spMail); });
  FakeDispatch* spBars = MakeCommandBars(compose);
  spInspector->Member(L"CommandBars", [spBars](SFakeInvocation& call) { return ReturnObject(call, spBars); });
  // Outlook raises Close on the window's events, then the window goes.
  spInspector->Member(L"Close", [this, &compose](SFakeInvocation&) {
    ++m_nClosed;
    // Fired while the window still exists, so a handler can still work with it. If a toolbar press
    // led here, the reset destroys the window object whose message handler is still running.
    compose.pInspector->Point(kInspectorEvents).Fire(kClose, {});
    compose.upWindow.reset();
    return S_OK;
  });
  compose.pPaste = NewObject();
  compose.pPaste->Answer(ToGuid(host::kIID_CommandBarControl));
  compose.pPaste->Member(L"Execute", [&compose](SFakeInvocation&) {
    if (compose.upWindow) compose.upWindow->Paste();
    return S_OK;
  });
  // The first window gets cascade 0, the second 1. Each edit is written to the mail's Body, so
  // Copy and Send see what was typed or pasted; a put of Body on the mail does not change the edit
  // control.
  compose.upWindow = std::make_unique<FakeComposeWindow>(
      strSubject, strBody, static_cast<int>(m_arrComposes.size() - 1), [spMail](const std::wstring& body) {
        spMail->Property(L"Body", win32::testing::TextVariant(body.c_str()).Get());
      });
  // Comes last so that a handler can at once ask the inspector for its item and command bars.
  // Without the event the compose can still be found through Inspectors.
  if (announce) {
    UniqueVariant window = win32::testing::ObjectVariant(spInspector);
    m_pInspectors->Point(kInspectorsEvents).Fire(0xF001, {window.Get()});
  }
  return *spInspector;
}

// The index counts from 0, unlike the 1-based Item. It gives null once the compose is closed, and
// an index out of range throws.
HWND FakeOutlook::WindowOf(std::size_t index) const {
  const auto& upWindow = m_arrComposes.at(index)->upWindow;
  return upWindow ? upWindow->Handle() : nullptr;
}

HRESULT FakeOutlook::RaiseWindowEvent(std::size_t index, DISPID id) {
  SCompose& compose = *m_arrComposes.at(index);
  // The window comes forward before the event, so a handler finds it already in front.
  if (id == kActivate && compose.upWindow) compose.upWindow->BringToFront();
  return compose.pInspector->Point(kInspectorEvents).Fire(id, {});
}

// The event goes to every button with the pressed one's Tag, in whichever window, as Office does
// for buttons that share a tag. With the same tag in two windows, one press fires twice, each time
// passing the button it is fired on. Buttons with an empty Tag match each other too. The result is
// that of the last one fired.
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

// The handlers get the mail and a flag by reference. If one sets the flag, the mail is neither
// marked nor recorded, and the mail's Send member returns E_ABORT.
bool FakeOutlook::Send(FakeDispatch& mail) {
  VARIANT_BOOL bCancel = VARIANT_FALSE;
  UniqueVariant item = win32::testing::ObjectVariant(&mail);
  VARIANT cancel{};
  cancel.vt = VT_BOOL | VT_BYREF;
  cancel.pboolVal = &bCancel;
  m_pApplication->Point(kApplicationEvents).Fire(0xF002, {item.Get(), cancel});
  if (bCancel != VARIANT_FALSE) return false;
  mail.Property(L"Sent", win32::testing::FlagVariant(true).Get());
  // Read after the handlers have run, so the record holds the text as they left it.
  m_arrSent.push_back({TextOf(mail.Value(L"To").Get()), TextOf(mail.Value(L"Subject").Get()),
                       TextOf(mail.Value(L"Body").Get())});
  return true;
}

// Adds up the four event interfaces over all objects made so far, those of closed windows
// included. Objects without a given connection point are passed over before Point is called.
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

// Counts the sinks connected at this moment, where Advises and Unadvises give running totals.
std::size_t FakeOutlook::ConnectedSinks() const {
  std::size_t n = 0;
  for (const auto& spObject : m_arrObjects) {
    for (const GUID& iid : {kApplicationEvents, kInspectorsEvents, kInspectorEvents, kButtonEvents}) {
      if (spObject->HasConnectionPoint(iid)) n += spObject->Point(iid).SinkCount();
    }
  }
  return n;
}

// Clears the recorded calls of all objects, so a test that wants to examine them must do so before
// asking for this count.
int FakeOutlook::ObjectsStillHeld() const {
  // The calls each object recorded hold counts on the objects passed to it; they go first.
  for (const auto& spObject : m_arrObjects) spObject->TakeCalls();
  // m_arrObjects itself accounts for one reference on each object, so anything above 1 is held
  // elsewhere. Objects are counted, not references: one held three times over still adds 1.
  int n = 0;
  for (const auto& spObject : m_arrObjects) n += spObject->RefCount() > 1 ? 1 : 0;
  return n;
}

}  // namespace solvane::wine
