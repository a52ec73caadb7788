// The gathering window on the headless UI: its template, its timer, the closing pause, the start error
// and Cancel. The headless UI lets a worker run to its end (or to a message box) before the window acts.

#include "sending/get_email_addresses_dlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "address_file_bytes.h"
#include "gathering_fixture.h"
#include "sending/get_email_addresses_template.h"

namespace solvane {
namespace {

using std::chrono::milliseconds;
using Addresses = std::vector<std::u16string>;

class GetEmailAddressesDlgTest : public GatheringTest {
 protected:
  const sim::SWindowRecord& Window() const { return m_ui.LastWindow(kIdGetEmailAddressesDlg); }
  sim::CWindowScript& Script() { return m_ui.User().OnWindow(kIdGetEmailAddressesDlg); }
};

TEST_F(GetEmailAddressesDlgTest, TheWindowIsALineOfTextABarAndCancel) {
  const ui::SDialogTemplate& dialogTemplate = GetEmailAddressesTemplate();
  EXPECT_EQ(dialogTemplate.id, 276);
  EXPECT_EQ(dialogTemplate.width, 360);
  EXPECT_EQ(dialogTemplate.height, 73);
  EXPECT_EQ(dialogTemplate.style, ui::WindowStyle::kModalFrame);  // no caption, no system menu
  ASSERT_EQ(dialogTemplate.controls.size(), 3u);
  EXPECT_EQ(dialogTemplate.controls[0].text, u"Removing duplicate email addresses from the recipients of the email...");
  EXPECT_EQ(dialogTemplate.controls[1].id, 235);
  EXPECT_EQ(dialogTemplate.controls[1].kind, ui::ControlKind::kProgressBar);
  EXPECT_EQ(dialogTemplate.controls[1].style & ui::ControlStyle::kBorder, ui::ControlStyle::kBorder);
  EXPECT_EQ(dialogTemplate.controls[2].id, 1063);
  EXPECT_EQ(dialogTemplate.controls[2].text, u"&Cancel");
}

// The first tick after completion disables Cancel, pauses 2000 ms under the wait cursor and ends with OK.
TEST_F(GetEmailAddressesDlgTest, ACompletedGatheringEndsWithOkAfterThePause) {
  ASSERT_EQ(GatherFromMessage(u"Alice Archer; Team; Carol"), ui::kIdOk);
  EXPECT_EQ(m_nCount, 3);
  EXPECT_EQ(TakeAddresses(m_state.RecipientList), (Addresses{u"bob@x.org", u"alice@x.org", u"carol@x.org"}));

  const sim::SWindowRecord& window = Window();
  EXPECT_EQ(window.ownerTemplateId, sim::kNoOwnerTemplate);
  EXPECT_EQ(window.closed - window.opened, milliseconds(500 + 2000));
  EXPECT_FALSE(window.Control(kIdGatherCancel).enabled);
  EXPECT_EQ(window.Control(kIdGatherProgress).position, 100);
  const auto kinds = [](const std::vector<sim::SCursorRecord>& events) {
    std::vector<sim::CursorEvent> arrKinds;
    for (const auto& event : events) arrKinds.push_back(event.event);
    return arrKinds;
  };
  EXPECT_EQ(kinds(m_ui.CursorEvents()),
            (std::vector<sim::CursorEvent>{sim::CursorEvent::kCapture, sim::CursorEvent::kWaitBegin,
                                           sim::CursorEvent::kPause, sim::CursorEvent::kRelease,
                                           sim::CursorEvent::kWaitEnd}));
  EXPECT_EQ(m_ui.CursorEvents()[2].value, 2000);
}

TEST_F(GetEmailAddressesDlgTest, FindingNothingStillEndsWithOk) {
  m_outlook.AddPerson(u"Eve", u"/o=Org/cn=eve");
  ASSERT_EQ(GatherFromMessage(u"Eve"), ui::kIdOk);
  EXPECT_EQ(m_nCount, 0);
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());
}

TEST_F(GetEmailAddressesDlgTest, AFailedWorkerEndsWithCancelAfterItsMessageAndThePause) {
  m_outlook.Faults().Add({.Member = "MailItem.get_Recipients"});
  ASSERT_EQ(GatherFromMessage(u"Carol"), ui::kIdCancel);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Failed to get the recipients!"}));
  EXPECT_EQ(Window().closed - Window().opened, milliseconds(500 + 2000));
  EXPECT_EQ(m_nCount, 0);
}

// Enter and Escape are ignored: only the timer or Cancel end the window.
TEST_F(GetEmailAddressesDlgTest, EnterAndEscapeDoNothing) {
  Script().PressEnter().PressEscape();
  ASSERT_EQ(GatherFromMessage(u"Carol"), ui::kIdOk);
  EXPECT_EQ(TakeAddresses(m_state.RecipientList), (Addresses{u"carol@x.org"}));
}

TEST_F(GetEmailAddressesDlgTest, AFileIsGatheredInReverseLineOrder) {
  m_os.Files().PutFile(u"/data/Friends.txt", Single("Carol@x.org\r\n\r\nbob@x.org\r\ncarol@X.org\r\n"));
  ASSERT_EQ(GatherFromFile(u"/data/Friends.txt"), ui::kIdOk);
  EXPECT_EQ(m_nCount, 2);
  EXPECT_EQ(TakeRecords(m_state.RecipientList),
            (std::vector<SRecord>{{u"bob@x.org", u"bob", u"bob", u"bob", u"Friends"},
                                  {u"carol@x.org", u"carol", u"carol", u"carol", u"Friends"}}));
}

struct SStartCase {
  const char* szName;
  ETestSource source;
  std::u16string strMessage;
};

class GetEmailAddressesDlgStart : public GetEmailAddressesDlgTest,
                                  public ::testing::WithParamInterface<SStartCase> {};

// A worker that cannot start is reported by the window, which then waits for Cancel.
TEST_P(GetEmailAddressesDlgStart, FailureIsShownAndTheWindowWaitsForCancel) {
  m_state.SourceItem = m_outlook.NewMail({.To = u"Carol"});
  m_ui.FailNextWorkerStart();
  Script().Wait(milliseconds(10000)).Click(kIdGatherCancel);
  ASSERT_EQ(Gather(GetParam().source, u"/data/none.txt"), ui::kIdCancel);
  ASSERT_EQ(m_ui.Boxes().size(), 1u);
  const sim::SBoxRecord& box = m_ui.Boxes()[0];
  EXPECT_EQ(box.text, GetParam().strMessage);
  EXPECT_EQ(box.caption, u"Solvane");
  EXPECT_EQ(box.icon, ui::MessageIcon::kError);
  EXPECT_EQ(box.ownerTemplateId, kIdGetEmailAddressesDlg);
  EXPECT_FALSE(box.fromWorker);
  EXPECT_EQ(Window().closed - Window().opened, milliseconds(10000));
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GetEmailAddressesDlgStart,
                         ::testing::Values(SStartCase{"Message", ETestSource::kRecipients, u"Error NO. 1001\n\nFailed to start work!"},
                                           SStartCase{"File", ETestSource::kTextFile, u"Error NO. 1003\n\nFailed to start work!"}),
                         [](const auto& info) { return std::string(info.param.szName); });

// A worker that has already finished when Cancel comes still leaves nothing on the list.
TEST_F(GetEmailAddressesDlgTest, CancelBeforeTheTickDropsTheFinishedWork) {
  auto pLeftOver = std::make_unique<SRecipientItem>();
  pLeftOver->EmailAddress = u"old@x.org";
  m_state.RecipientList.AddFront(std::move(pLeftOver));
  Script().Click(kIdGatherCancel);
  ASSERT_EQ(GatherFromMessage(u"Alice Archer; Team; Carol"), ui::kIdCancel);
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());
  EXPECT_EQ(m_nCount, 0);
  EXPECT_EQ(Window().closed, Window().opened);
}

// Cancel tells the worker to quit, which closes the message box it is showing.
TEST_F(GetEmailAddressesDlgTest, CancelClosesTheWorkersOpenMessageBox) {
  m_outlook.Faults().Add({.Member = "MailItem.get_Recipients"});
  m_ui.User().LeaveBoxOpen(u"Failed to get the recipients!");
  Script().Wait(milliseconds(3000)).Click(kIdGatherCancel);
  ASSERT_EQ(GatherFromMessage(u"Carol"), ui::kIdCancel);
  ASSERT_EQ(m_ui.Boxes().size(), 1u);
  EXPECT_EQ(m_ui.Boxes()[0].answer, ui::kNoButton);
  EXPECT_EQ(Window().closed - Window().opened, milliseconds(3000));
}

// A window that goes without having ended (its modal run broken off) stops its worker, closing the box
// the worker waits in, rather than wait for it forever.
TEST_F(GetEmailAddressesDlgTest, AWindowThatGoesStopsItsWorker) {
  m_outlook.Faults().Add({.Member = "MailItem.get_Recipients"});
  m_state.SourceItem = m_outlook.NewMail({.To = u"Carol"});
  sim::CHeadlessDialogView view(m_ui, GetEmailAddressesTemplate(), 1);
  {
    CRecipientsSource source(m_state, m_outlook.Threading());
    CGetEmailAddressesDlg dialog(m_state, m_ui, source);
    dialog.OnInitDialog(view);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_ui.Boxes().empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(1));
    }
  }
  ASSERT_EQ(m_ui.Boxes().size(), 1u);
  EXPECT_EQ(m_ui.Boxes()[0].answer, ui::kNoButton);
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());
}

}  // namespace
}  // namespace solvane
