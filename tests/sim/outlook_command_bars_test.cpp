/*
 * Drives toolbars and buttons in simulated mail windows, both as a program does through the host
 * interfaces and as a user does through ClickButton. Toolbars belong to one window, but clicks are
 * matched by tag across windows, so several tests open two or three windows and compare the order
 * of journal entries. BuildToolbar and SubscribeClick do the setup. A subscription must be in
 * place before the click it is meant to record.
 */
#include <gtest/gtest.h>

#include "host/command_bar.h"
#include "host/command_bar_button.h"
#include "host/command_bar_controls.h"
#include "host/command_bars.h"
#include "host/inspector.h"
#include "outlook_fixture.h"

namespace solvane::sim::testing {
namespace {

class CommandBarsTest : public OutlookTest {
 protected:
  Ref<host::ICommandBars> BarsOf(host::IInspector* window) {
    Ref<host::ICommandBars> spBars;
    EXPECT_EQ(window->get_CommandBars(spBars), status::Ok);
    return spBars;
  }

  // A visible toolbar "Tools" with one button per tag, as the product builds it.
  std::vector<Ref<host::ICommandBarButton>> BuildToolbar(host::IInspector* window,
                                                         const std::vector<std::u16string>& arrTags) {
    Ref<host::ICommandBar> spBar;
    // The position and the last argument are read back by the first test as Position and
    // Temporary; a 16-bit -1 counts as true there.
    EXPECT_EQ(BarsOf(window)->Add(Variant::String(u"Tools"), Variant::I4(host::msoBarTop), Variant::Missing(),
                                  Variant::I2(-1), spBar),
              status::Ok);
    Ref<host::ICommandBarControls> spControls;
    EXPECT_EQ(spBar->get_Controls(spControls), status::Ok);
    std::vector<Ref<host::ICommandBarButton>> arrButtons;
    for (const auto& strTag : arrTags) {
      Ref<host::ICommandBarControl> spControl;
      EXPECT_EQ(spControls->Add(Variant::I4(host::msoControlButton), Variant::Missing(), Variant::Missing(),
                                Variant::Missing(), Variant::Bool(true), spControl),
                status::Ok);
      Ref<host::ICommandBarButton> spButton;
      // Add hands back the general control interface, so the same object is asked for its button
      // interface.
      EXPECT_EQ(spControl.QueryTo(spButton), status::Ok);
      // Caption and tag get the same text, so a test can identify a button by either.
      EXPECT_EQ(spButton->put_Caption(strTag), status::Ok);
      EXPECT_EQ(spButton->put_Tag(strTag), status::Ok);
      arrButtons.push_back(spButton);
    }
    // Without this the toolbar would stay hidden, and ClickButton refuses buttons on a hidden
    // toolbar.
    EXPECT_EQ(spBar->put_Visible(true), status::Ok);
    return arrButtons;
  }

  // Connects a new named recorder to one button. The recorder is stored in m_arrRecorders so that
  // the fixture holds a reference to it for the whole test.
  void SubscribeClick(host::ICommandBarButton* button, const std::string& name) {
    m_arrRecorders.push_back(Recorder(name));
    // This reference is good only until the next emplace_back, which may move the vector's
    // elements, so it is used at once.
    auto& subscription = m_arrSubscriptions.emplace_back(host::ICommandBarButtonEvents::kIid);
    // CRecorder implements several event interfaces; the cast picks the one that matches the kIid
    // given to the subscription.
    EXPECT_EQ(subscription.Subscribe(button, static_cast<host::ICommandBarButtonEvents*>(m_arrRecorders.back().Get())),
              status::Ok);
  }

  Ref<host::IInspector> OpenWindow() { return m_outlook.NewInspector(m_outlook.NewMail({.Body = u"Dear ,"}).Get()); }

  // Members of the derived fixture are destroyed before those of OutlookTest, so these references
  // are released while the simulation and the journal still exist.
  std::vector<host::Subscription> m_arrSubscriptions;
  std::vector<Ref<CRecorder>> m_arrRecorders;
};

TEST_F(CommandBarsTest, AToolbarIsFoundByNameOnlyInItsOwnWindow) {
  Ref<host::IInspector> spFirst = OpenWindow();
  Ref<host::IInspector> spSecond = OpenWindow();
  Ref<host::ICommandBar> spBar;
  // A name that is not there is an error for get_Item, unlike FindControl, which succeeds with an
  // empty result.
  EXPECT_EQ(BarsOf(spFirst.Get())->get_Item(Variant::String(u"Tools"), spBar), status::InvalidArg);
  BuildToolbar(spFirst.Get(), {u"A"});
  EXPECT_EQ(BarsOf(spFirst.Get())->get_Item(Variant::String(u"Tools"), spBar), status::Ok);
  EXPECT_TRUE(spBar);
  EXPECT_EQ(BarsOf(spSecond.Get())->get_Item(Variant::String(u"Tools"), spBar), status::InvalidArg);
  // The reference held the first window's toolbar until now; the failed call emptied it.
  EXPECT_FALSE(spBar);
  // A toolbar name can be used once per window, so a second "Tools" in the first window is
  // refused.
  EXPECT_EQ(BarsOf(spFirst.Get())
                ->Add(Variant::String(u"Tools"), Variant::Missing(), Variant::Missing(), Variant::Missing(), spBar),
            status::InvalidArg);

  const auto arrBars = m_outlook.Toolbars(spFirst.Get());
  ASSERT_EQ(arrBars.size(), 1u);
  EXPECT_EQ(arrBars[0].Position, host::msoBarTop);
  EXPECT_TRUE(arrBars[0].Temporary);
  EXPECT_TRUE(arrBars[0].Visible);
  ASSERT_EQ(arrBars[0].Buttons.size(), 1u);
  EXPECT_EQ(arrBars[0].Buttons[0].Caption, u"A");
  EXPECT_TRUE(arrBars[0].Buttons[0].Temporary);
}

TEST_F(CommandBarsTest, AClickReachesEverySubscriptionOfTheSameTagAcrossWindowsInSubscriptionOrder) {
  Ref<host::IInspector> spFirst = OpenWindow();
  Ref<host::IInspector> spSecond = OpenWindow();
  const auto arrFirst = BuildToolbar(spFirst.Get(), {u"Send", u"Options"});
  const auto arrSecond = BuildToolbar(spSecond.Get(), {u"Send", u"Options"});
  // Subscribed in the opposite order to the windows' opening, so the journal can tell subscription
  // order from window order.
  SubscribeClick(arrSecond[0].Get(), "second-send");
  SubscribeClick(arrFirst[0].Get(), "first-send");
  SubscribeClick(arrFirst[1].Get(), "first-options");

  // A click in the window with no subscription of its own still reaches the others.
  Ref<host::IInspector> spThird = OpenWindow();
  const auto arrThird = BuildToolbar(spThird.Get(), {u"Send"});
  // The third window's button shares the tag "Send" with two subscribed buttons, so both recorders
  // hear it. The "Options" recorder has another tag and stays silent.
  EXPECT_TRUE(m_outlook.ClickButton(arrThird[0].Get()));
  EXPECT_EQ(m_arrJournal, (std::vector<std::string>{"second-send Click", "first-send Click"}));

  // Cleared so that the last comparison sees just the clicks made after the window closes.
  m_arrJournal.clear();
  ASSERT_EQ(spFirst->Close(host::olDiscard), status::Ok);
  EXPECT_FALSE(m_outlook.ClickButton(arrFirst[1].Get()));  // its window is closed
  // Nobody subscribed to the second window's "Options" button. The click is delivered to the
  // subscription made on the first window's button, which still works although that window is
  // closed.
  EXPECT_TRUE(m_outlook.ClickButton(m_outlook.FindButton(spSecond.Get(), u"Options").Get()));
  EXPECT_EQ(m_arrJournal, std::vector<std::string>{"first-options Click"});
}

TEST_F(CommandBarsTest, AUserCannotClickADisabledButtonOrOneOnAHiddenToolbar) {
  Ref<host::IInspector> spWindow = OpenWindow();
  Ref<host::ICommandBar> spBar;
  // With every optional argument missing the toolbar is still created, and it starts out hidden.
  ASSERT_EQ(BarsOf(spWindow.Get())
                ->Add(Variant::String(u"Hidden"), Variant::Missing(), Variant::Missing(), Variant::Missing(), spBar),
            status::Ok);
  Ref<host::ICommandBarControls> spControls;
  ASSERT_EQ(spBar->get_Controls(spControls), status::Ok);
  Ref<host::ICommandBarControl> spControl;
  // Leaving out the type gives a button, as the QueryTo below confirms.
  ASSERT_EQ(spControls->Add(Variant::Missing(), Variant::Missing(), Variant::Missing(), Variant::Missing(),
                            Variant::Missing(), spControl),
            status::Ok);
  Ref<host::ICommandBarButton> spHidden;
  ASSERT_EQ(spControl.QueryTo(spHidden), status::Ok);
  // Subscribed although the click should be refused: a click that got through would show up in the
  // journal.
  SubscribeClick(spHidden.Get(), "hidden");
  EXPECT_FALSE(m_outlook.ClickButton(spHidden.Get()));

  const auto arrButtons = BuildToolbar(spWindow.Get(), {u"Off"});
  SubscribeClick(arrButtons[0].Get(), "off");
  ASSERT_EQ(arrButtons[0]->put_Enabled(false), status::Ok);
  EXPECT_FALSE(m_outlook.ClickButton(arrButtons[0].Get()));
  EXPECT_EQ(arrButtons[0]->Execute(), status::Ok);  // the program still can
  // One entry in all: it comes from Execute, and neither refused user click left a trace.
  EXPECT_EQ(m_arrJournal, std::vector<std::string>{"off Click"});
}

TEST_F(CommandBarsTest, ControlsAddPlacesAButtonBeforeAPositionAndRefusesOtherKinds) {
  Ref<host::IInspector> spWindow = OpenWindow();
  BuildToolbar(spWindow.Get(), {u"A", u"B"});
  Ref<host::ICommandBar> spBar;
  ASSERT_EQ(BarsOf(spWindow.Get())->get_Item(Variant::String(u"Tools"), spBar), status::Ok);
  Ref<host::ICommandBarControls> spControls;
  ASSERT_EQ(spBar->get_Controls(spControls), status::Ok);
  Ref<host::ICommandBarControl> spControl;
  // The fourth argument is the position to insert before. With A and B present, 2 gives A,
  // Between, B.
  ASSERT_EQ(spControls->Add(Variant::Missing(), Variant::Missing(), Variant::Missing(), Variant::I4(2),
                            Variant::Missing(), spControl),
            status::Ok);
  Ref<host::ICommandBarButton> spButton;
  ASSERT_EQ(spControl.QueryTo(spButton), status::Ok);
  ASSERT_EQ(spButton->put_Caption(u"Between"), status::Ok);
  // This is a copy of the button list, so it has to be taken after the caption is set.
  const auto arrButtons = m_outlook.Toolbars(spWindow.Get())[0].Buttons;
  ASSERT_EQ(arrButtons.size(), 3u);
  EXPECT_EQ(arrButtons[1].Caption, u"Between");

  // A type other than a button is an invalid argument, whereas a position out of range, tried
  // next, has its own status.
  EXPECT_EQ(spControls->Add(Variant::I4(10), Variant::Missing(), Variant::Missing(), Variant::Missing(),
                            Variant::Missing(), spControl),
            status::InvalidArg);
  // Three buttons exist by now, so there is no position 5 to insert before.
  EXPECT_EQ(spControls->Add(Variant::Missing(), Variant::Missing(), Variant::Missing(), Variant::I4(5),
                            Variant::Missing(), spControl),
            status::BadIndex);
}

TEST_F(CommandBarsTest, PasteFoundById22InsertsTheClipboardAtTheCursor) {
  std::optional<std::u16string> clipboard = u"<%RECIPIENT_FIRST_NAME%>";
  // The simulation gets a function instead of a text. It captures the variable by reference, so
  // each paste sees the value assigned last.
  m_outlook.SetClipboard([&] { return clipboard; });
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Hi ", .Body = u"Dear ,"});
  Ref<host::IInspector> spWindow = m_outlook.NewInspector(spMail.Get());
  // Offset 5 in "Dear ," lies after the space and before the comma, which is where the pasted text
  // must appear.
  m_outlook.SetCursor(spMail.Get(), {SCursor::EField::Body, 5});

  Ref<host::ICommandBarControl> spPaste;
  ASSERT_EQ(BarsOf(spWindow.Get())
                ->FindControl(Variant::Missing(), Variant::I4(host::kPasteControlId), Variant::Missing(),
                              Variant::Missing(), spPaste),
            status::Ok);
  ASSERT_TRUE(spPaste);
  ASSERT_EQ(spPaste->Execute(), status::Ok);
  EXPECT_EQ(Current(spMail.Get()).Body, u"Dear <%RECIPIENT_FIRST_NAME%>,");

  // The subject "Hi " has three characters, so a cursor at 99 is taken as its end and the paste
  // gives "Hi X".
  m_outlook.SetCursor(spMail.Get(), {SCursor::EField::Subject, 99});
  clipboard = u"X";
  ASSERT_EQ(spPaste->Execute(), status::Ok);
  EXPECT_EQ(Current(spMail.Get()).Subject, u"Hi X");
  // With nothing on the clipboard, pasting still succeeds and leaves the text as it was.
  clipboard.reset();
  ASSERT_EQ(spPaste->Execute(), status::Ok);
  EXPECT_EQ(Current(spMail.Get()).Subject, u"Hi X");

  Ref<host::ICommandBarControl> spNone;
  // No control with this id exists: the status is Ok and the reference stays empty, so callers
  // have to check the reference.
  EXPECT_EQ(BarsOf(spWindow.Get())
                ->FindControl(Variant::Missing(), Variant::I4(23), Variant::Missing(), Variant::Missing(), spNone),
            status::Ok);
  EXPECT_FALSE(spNone);
}

TEST_F(CommandBarsTest, FindControlByTagGivesTheWindowsOwnButton) {
  Ref<host::IInspector> spFirst = OpenWindow();
  Ref<host::IInspector> spSecond = OpenWindow();
  BuildToolbar(spFirst.Get(), {u"Send"});
  const auto arrSecond = BuildToolbar(spSecond.Get(), {u"Send"});
  Ref<host::ICommandBarControl> spFound;
  // The third argument is the tag. Both windows have a "Send" button, so the search must stay
  // within the window it was asked of.
  ASSERT_EQ(
      BarsOf(spSecond.Get())
          ->FindControl(Variant::Missing(), Variant::Missing(), Variant::String(u"Send"), Variant::Missing(), spFound),
      status::Ok);
  ASSERT_TRUE(spFound);
  ASSERT_EQ(spFound->Execute(), status::Ok);  // Execute clicks it: no subscription anywhere, so nothing happens
  Ref<host::ICommandBarButton> spButton;
  ASSERT_EQ(spFound.QueryTo(spButton), status::Ok);
  ASSERT_EQ(spButton->put_Caption(u"Renamed"), status::Ok);
  // Renaming the found button shows which one it was: the second window's caption changes and the
  // first window's does not.
  EXPECT_EQ(m_outlook.Toolbars(spSecond.Get())[0].Buttons[0].Caption, u"Renamed");
  EXPECT_EQ(m_outlook.Toolbars(spFirst.Get())[0].Buttons[0].Caption, u"Send");
}

}  // namespace
}  // namespace solvane::sim::testing
