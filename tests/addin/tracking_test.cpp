// The add-in at work: new windows, the toolbar clicks reaching their commands exactly once however the
// windows were opened, and Outlook's own Send passing the guard.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "addin_world.h"
#include "macros/insert_macro_template.h"

namespace solvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Connects the add-in to a simulated Outlook, opens, activates and closes windows in different
// orders, and counts the dialogs that the toolbar clicks bring up. Exact counts expose a command
// that is wired twice as well as one that is not wired at all. The last test leaves the toolbar
// aside and sends a message through its own Send, to see the guard's question decide the result.
class TrackingTest : public AddinWorld {
 protected:
  // Clicks every button of the window once; each command's first window is closed at once.
  void ClickEachButton(const host::Ref<host::IInspector>& spWindow) {
    // The user's reactions are queued before the first click, in the order in which the buttons
    // below open their windows.
    m_ui.User().OnWindow(kIdOptionsDlg).PressEscape();  // the send command's confirmation of the options
    m_ui.User().OnWindow(kIdInsertMacroDlg).PressEscape();
    m_ui.User().OnWindow(kIdOptionsDlg).PressEscape();
    for (const EToolbarButton button : {kSendButton, kMacroButton, kOptionsButton}) {
      EXPECT_TRUE(Click(spWindow, button)) << button;
    }
  }

  void ExpectEachCommandRanOnce() {
    // Two commands share this window: a doubled Options handler would give 3 showings, a dead
    // button 1.
    EXPECT_EQ(Showings(kIdOptionsDlg), 2u) << "once for Send, once for Options";
    EXPECT_EQ(Showings(kIdInsertMacroDlg), 1u);
  }
};

TEST_F(TrackingTest, ANewComposeWindowIsTrackedAndOtherWindowsAreNot) {
  ASSERT_EQ(Connect(), host::status::Ok);
  const auto spCompose = OpenCompose(u"mine");
  const auto spReceived = OpenReceived();
  m_outlook.Activate(spCompose.Get());
  m_outlook.Activate(spReceived.Get());

  EXPECT_EQ(m_pAddin->TrackedWindows(), 1u);
  EXPECT_TRUE(HasToolbar(spCompose));
  EXPECT_FALSE(HasToolbar(spReceived));
  // The received window was activated last, so the subject would have changed had it been
  // accepted.
  EXPECT_EQ(ActiveSubject(), u"mine") << "a received message never becomes the active window";
}

TEST_F(TrackingTest, EachClickRunsItsCommandOnceWhenTwoComposeWindowsWereOpenAtConnection) {
  // Both windows exist before Connect, so the add-in has to find them at connection.
  const auto spFirst = OpenCompose(u"first");
  const auto spSecond = OpenCompose(u"second");
  ASSERT_EQ(Connect(), host::status::Ok);
  m_outlook.Activate(spFirst.Get());
  m_outlook.Activate(spSecond.Get());

  ClickEachButton(spSecond);

  ExpectEachCommandRanOnce();
}

TEST_F(TrackingTest, EachClickRunsItsCommandOnceWhenTwoWindowsOpenBeforeTheFirstIsActivated) {
  ASSERT_EQ(Connect(), host::status::Ok);
  const auto spFirst = OpenCompose(u"first");
  const auto spSecond = OpenCompose(u"second");
  // Activation runs against the order of opening, so the window opened last is not the one
  // activated last.
  m_outlook.Activate(spSecond.Get());
  m_outlook.Activate(spFirst.Get());

  ClickEachButton(spFirst);

  ExpectEachCommandRanOnce();
}

TEST_F(TrackingTest, TheButtonsOfEveryLaterWindowStillWorkAfterTheFirstWindowClosed) {
  ASSERT_EQ(Connect(), host::status::Ok);
  const auto spFirst = OpenCompose(u"first");
  m_outlook.Activate(spFirst.Get());
  ASSERT_TRUE(host::Succeeded(spFirst->Close(host::olDiscard)));
  const auto spSecond = OpenCompose(u"second");
  m_outlook.Activate(spSecond.Get());

  ClickEachButton(spSecond);

  ExpectEachCommandRanOnce();
}

TEST_F(TrackingTest, OutlooksOwnSendOfAMessageToSeveralPeopleAsksFirst) {
  ASSERT_EQ(Connect(), host::status::Ok);
  const auto spMail = m_outlook.NewMail({.Subject = u"To all", .To = u"Ann Lee; Bob Roe"});
  // The answers are used in order: No for the first Send, Yes for the second.
  m_ui.User().AnswerBox(kGuardQuestion, ui::kIdNo);
  m_ui.User().AnswerBox(kGuardQuestion, ui::kIdYes);

  EXPECT_EQ(spMail->Send(), host::status::Abort) << "No keeps the message";
  EXPECT_THAT(m_outlook.Deliveries(), IsEmpty());
  // The same item is sent again, so the aborted attempt must have left it sendable; its two
  // recipients make two deliveries.
  EXPECT_EQ(spMail->Send(), host::status::Ok);
  EXPECT_EQ(m_outlook.Deliveries().size(), 2u);
  EXPECT_THAT(BoxTexts(), ElementsAre(kGuardQuestion, kGuardQuestion));
}

}  // namespace
}  // namespace solvane::testing
