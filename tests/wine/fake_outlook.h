#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fake_compose_window.h"
#include "win32/fake_dispatch.h"

namespace solvane::wine {

using win32::ComPtr;
using win32::testing::FakeDispatch;

// A recipient of a compose window: an address, or a distribution list of that name with its members.
struct SFakeRecipient {
  std::wstring strName;
  std::vector<std::wstring> arrMembers{};
};

// A message the fake sent: its To, subject and body as they were at the send.
struct SSentMessage {
  std::wstring strTo;
  std::wstring strSubject;
  std::wstring strBody;
};

// A small Outlook made of fake IDispatch objects, as far as the add-in reaches it: the application with
// its events, the Inspectors collection with its events, compose windows with their events, shown as
// real windows that draw the command bars added to them, command bars whose buttons raise Click on
// every subscription of a button with the same tag (as Office's shared tags do) whether the button is
// pressed on a window's toolbar or through Click, a built-in Paste control in each window, mail items
// with recipients, and Send raising ItemSend first. Its windows belong to the thread that made the
// fake, which pumps their messages (the add-in's modal windows do while they are open).
class FakeOutlook {
 public:
  explicit FakeOutlook(const wchar_t* version);
  ~FakeOutlook();
  FakeOutlook(const FakeOutlook&) = delete;
  FakeOutlook& operator=(const FakeOutlook&) = delete;

  FakeDispatch* Application() const { return m_pApplication; }
  FakeDispatch& Inspectors() const { return *m_pInspectors; }

  // A compose window showing a new, unsent message addressed to `recipients`. It is in the Inspectors
  // collection from now on; `announce` raises NewInspector for it.
  FakeDispatch& OpenCompose(const std::vector<SFakeRecipient>& recipients, bool announce);
  FakeDispatch& Inspector(std::size_t index) { return *m_arrComposes.at(index)->pInspector; }
  FakeDispatch& MailOf(std::size_t index) { return *m_arrComposes.at(index)->pMail; }
  // The window's built-in Paste control, which FindControl gives for its id.
  FakeDispatch& PasteOf(std::size_t index) { return *m_arrComposes.at(index)->pPaste; }
  // The window on the screen, or none once its inspector was closed.
  HWND WindowOf(std::size_t index) const;
  const std::vector<SSentMessage>& Sent() const { return m_arrSent; }
  int ClosedWindows() const { return m_nClosed; }
  // Items in Deleted Items now.
  std::size_t DeletedItems() { return Folder(3).size(); }

  // Raises an inspector event (Activate, Close...) on the window; Activate brings it to the front first.
  HRESULT RaiseWindowEvent(std::size_t index, DISPID id);
  // The buttons every toolbar made so far, in the order made.
  const std::vector<FakeDispatch*>& Buttons() const { return m_arrButtons; }
  // A click on the button: Click is raised on the subscriptions of every button with its tag.
  HRESULT Click(FakeDispatch& button);
  // Sends the message as Outlook's Send does: ItemSend first, then, unless cancelled, it is sent.
  bool Send(FakeDispatch& mail);

  // Every connection point of every object: each Advise must have met its Unadvise.
  int Advises() const;
  int Unadvises() const;
  std::size_t ConnectedSinks() const;
  // Objects of the fake that someone besides the fake still holds a count on. Forgets the calls the
  // objects recorded.
  int ObjectsStillHeld() const;

 private:
  // A compose window: its inspector, message and Paste control, the command bars added to it with their
  // buttons in order, and the window that shows them while the inspector is open.
  struct SCompose {
    FakeDispatch* pInspector = nullptr;
    FakeDispatch* pMail = nullptr;
    FakeDispatch* pPaste = nullptr;
    std::vector<std::pair<FakeDispatch*, std::vector<FakeDispatch*>>> arrBars;
    std::unique_ptr<FakeComposeWindow> upWindow;
  };

  // A new object, owned by the fake's one list; every other reference inside the fake is a plain
  // pointer, so an object's count above 1 is a count someone else holds.
  FakeDispatch* NewObject();
  FakeDispatch* MakeEntry(const std::wstring& address, const std::vector<std::wstring>& members);
  // Count, Item and Remove over the list.
  static void AddCollection(FakeDispatch& collection, std::shared_ptr<std::vector<FakeDispatch*>> items);
  FakeDispatch* MakeMail(const std::vector<FakeDispatch*>& recipients, const std::wstring& subject,
                         const std::wstring& body);
  FakeDispatch* MakeCommandBars(SCompose& compose);
  FakeDispatch* MakeButton(SCompose& compose, std::vector<FakeDispatch*>& buttons);
  // Redraws the window's bars from what was put into them.
  void ShowBars(SCompose& compose);
  std::vector<FakeDispatch*>& Folder(int folder);

  std::vector<ComPtr<FakeDispatch>> m_arrObjects;
  FakeDispatch* m_pApplication;
  FakeDispatch* m_pInspectors;
  std::vector<std::unique_ptr<SCompose>> m_arrComposes;
  std::vector<FakeDispatch*> m_arrMails;  // every message: the compose windows' and their copies
  std::map<FakeDispatch*, std::shared_ptr<std::vector<FakeDispatch*>>> m_mapRecipients;
  std::map<int, std::shared_ptr<std::vector<FakeDispatch*>>> m_mapFolders;
  std::vector<FakeDispatch*> m_arrButtons;
  std::vector<SSentMessage> m_arrSent;
  int m_nClosed = 0;
};

}  // namespace solvane::wine
