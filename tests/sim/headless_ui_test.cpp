/*
 * Drives the headless UI with a scripted user and checks what it recorded: windows and their
 * controls, cursor events, message boxes, file dialogs and errors. A test first queues steps or
 * answers on User(), then calls RunModal or shows a box or file dialog, and reads the records
 * afterwards. Dialog handlers run inside RunModal while a virtual clock moves from one timer or
 * scripted wait to the next, so times can be compared exactly. Mistakes in a script are collected
 * in Errors(), and scripts for things that never appeared are listed by Leftovers().
 */
#include "sim/ui/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conformance/test_dialog.h"

namespace solvane::sim {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using conformance::TestDialog;
namespace form = conformance::form;

class HeadlessUiTest : public ::testing::Test {
 protected:
  // The framework builds a new fixture object for each test, so the clock, scripts and records
  // start afresh every time.
  CHeadlessUi m_ui;
};

TEST_F(HeadlessUiTest, ScriptedStepsReachTheWindowAsClicks) {
  TestDialog dialog(form::kTemplate);
  dialog.m_onInit = [](ui::DialogView& view) {
    // One radio button is checked in each of two groups, so that the later click on kRadioTwo can
    // be seen to clear kRadioOne and leave the other group alone.
    view.SetChecked(form::kRadioOne, true);
    view.SetChecked(form::kRadioOtherGroup, true);
    // Typing respects this limit: of the scripted "12345" only "123" arrives in the edit.
    view.SetEditLimit(form::kEdit, 3);
  };
  dialog.m_onCommand = [](int id, ui::DialogView& view) {
    // Other commands leave the dialog open, so the script can go on to its next step.
    if (id == form::kDefault) {
      view.EndDialog(id);
    }
  };
  m_ui.User()
      .OnWindow(form::kTemplate.id)
      .SetCheck(form::kCheck, true)
      .SetCheck(form::kCheck, true)  // already checked: no click
      .Click(form::kRadioTwo)
      .Type(form::kEdit, u"12345")
      .Click(form::kDefault);

  EXPECT_EQ(m_ui.RunModal(dialog, ui::kNoOwner), form::kDefault);
  // Five scripted steps give three commands: the repeated SetCheck finds the box already checked,
  // and typing into the edit reports none.
  EXPECT_THAT(dialog.m_arrCommands, ElementsAre(form::kCheck, form::kRadioTwo, form::kDefault));
  const SWindowRecord& window = m_ui.LastWindow(form::kTemplate.id);
  EXPECT_TRUE(window.Control(form::kCheck).checked);
  EXPECT_FALSE(window.Control(form::kRadioOne).checked);
  EXPECT_TRUE(window.Control(form::kRadioTwo).checked);
  EXPECT_TRUE(window.Control(form::kRadioOtherGroup).checked);  // another group
  EXPECT_EQ(window.Control(form::kEdit).text, u"123");
  EXPECT_THAT(m_ui.Errors(), IsEmpty());
  EXPECT_THAT(m_ui.User().Leftovers(), IsEmpty());
}

struct SMistakeCase {
  const char* name;
  const ui::SDialogTemplate* dialogTemplate;
  // Adds the steps that contain the mistake; the test itself appends the Escape that closes the
  // window.
  std::function<void(CWindowScript&)> script;
  // Part of the expected message, matched as a substring.
  const char* error;
};

class HeadlessUiMistakeTest : public HeadlessUiTest, public ::testing::WithParamInterface<SMistakeCase> {};

TEST_P(HeadlessUiMistakeTest, ScriptMistakesAreReportedAndTheRunGoesOn) {
  const SMistakeCase& c = GetParam();
  TestDialog dialog(*c.dialogTemplate);
  // Only cancel ends the dialog, so the run can finish properly only if the Escape after the
  // mistaken step is still carried out.
  dialog.m_onCommand = [](int id, ui::DialogView& view) {
    if (id == ui::kIdCancel) view.EndDialog(id);
  };
  CWindowScript& script = m_ui.User().OnWindow(c.dialogTemplate->id);
  c.script(script);
  script.PressEscape();
  EXPECT_EQ(m_ui.RunModal(dialog, ui::kNoOwner), ui::kIdCancel);
  // Exactly one error is allowed, so neither the closing Escape nor a valid step may add another.
  // In the radio button case the leading Click is valid and checks the button; only the attempt to
  // clear it is reported.
  EXPECT_THAT(m_ui.Errors(), ElementsAre(HasSubstr(c.error)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessUiMistakeTest,
    ::testing::Values(
        SMistakeCase{"ClickOnADisabledButton", &form::kTemplate, [](CWindowScript& s) { s.Click(form::kDisabled); },
                     "disabled or hidden"},
        SMistakeCase{"ClickOnAnUnknownControl", &form::kTemplate, [](CWindowScript& s) { s.Click(999); },
                     "no such control"},
        SMistakeCase{"ClickOnAStatic", &form::kTemplate, [](CWindowScript& s) { s.Click(form::kLink); },
                     "not a button"},
        SMistakeCase{"TypingIntoACheckBox", &form::kTemplate, [](CWindowScript& s) { s.Type(form::kCheck, u"1"); },
                     "not an edit"},
        SMistakeCase{"ClearingARadioButtonByClicking", &form::kTemplate,
                     [](CWindowScript& s) { s.Click(form::kRadioOne).SetCheck(form::kRadioOne, false); },
                     "cannot clear a radio button"},
        SMistakeCase{"UnknownMenuCommand", &form::kTemplate, [](CWindowScript& s) { s.Menu(4242); },
                     "no menu command"},
        SMistakeCase{"CloseBoxOfAWindowWithoutOne", &form::kPlainTemplate, [](CWindowScript& s) { s.PressCloseBox(); },
                     "no close box"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessUiTest, WindowWithNothingToDoEndsWithAnErrorInsteadOfHanging) {
  TestDialog dialog(form::kPlainTemplate);
  // With neither a step nor a timer pending, nothing could ever end the window, so RunModal gives
  // up with kRunFailed and records why.
  EXPECT_EQ(m_ui.RunModal(dialog, ui::kNoOwner), ui::kRunFailed);
  EXPECT_THAT(m_ui.Errors(), ElementsAre(HasSubstr("nothing scripted and no timer")));
}

TEST_F(HeadlessUiTest, UnusedScriptIsReported) {
  TestDialog dialog(form::kPlainTemplate);
  // The first Escape closes the window, which leaves the second as the one step reported as left
  // over.
  m_ui.User().OnWindow(form::kPlainTemplate.id).PressEscape().PressEscape();
  m_ui.User().OnWindow(999);
  m_ui.User().AnswerBox(u"Never shown", ui::kIdYes);
  m_ui.User().CancelFileDialog();
  m_ui.RunModal(dialog, ui::kNoOwner);
  EXPECT_THAT(m_ui.Errors(), ElementsAre(HasSubstr("1 scripted steps left")));
  // A window that did open reports its surplus steps in Errors(). Scripts for a window, box or
  // file dialog that never came up are absent there and are found through Leftovers().
  EXPECT_THAT(m_ui.User().Leftovers(),
              ElementsAre(HasSubstr("window 999"), HasSubstr("Never shown"), HasSubstr("file dialog")));
}

TEST_F(HeadlessUiTest, TimersDriveAWindowAndPausesLetThemFallDue) {
  TestDialog dialog(form::kPlainTemplate);
  std::vector<std::chrono::milliseconds> arrTicks;
  dialog.m_onInit = [&](ui::DialogView& view) {
    // First due at 500 ms, but the pause below has moved the clock to 2000 ms before the window
    // can receive a tick.
    view.SetTimer(1, 500ms);
    m_ui.BeginWaitCursor();
    m_ui.Pause(2000ms);  // no tick while paused; the overdue timer ticks once afterwards
    m_ui.EndWaitCursor();
  };
  dialog.m_onTimer = [&](unsigned, ui::DialogView& view) {
    arrTicks.push_back(m_ui.Clock().Now());
    if (arrTicks.size() == 2) {
      view.EndDialog(ui::kIdOk);
    }
  };
  EXPECT_EQ(m_ui.RunModal(dialog, ui::kNoOwner), ui::kIdOk);
  // The pause spans several periods of 500 ms, yet they collapse into one tick at 2000 ms. The
  // next tick comes a whole period after that, at 2500 ms, and ends the window.
  EXPECT_THAT(arrTicks, ElementsAre(2000ms, 2500ms));
  // A pause is stamped with the time at which it starts, 0 ms, and carries its length as the
  // value. The wait cursor ends at the 2000 ms reached by then. None of the three names a window,
  // although they are made from within m_onInit.
  EXPECT_THAT(m_ui.CursorEvents(),
              ElementsAre(SCursorRecord{CursorEvent::kWaitBegin, 0, kNoOwnerTemplate, 0ms},
                          SCursorRecord{CursorEvent::kPause, 2000, kNoOwnerTemplate, 0ms},
                          SCursorRecord{CursorEvent::kWaitEnd, 0, kNoOwnerTemplate, 2000ms}));
  EXPECT_EQ(m_ui.LastWindow(form::kPlainTemplate.id).closed, 2500ms);
}

TEST_F(HeadlessUiTest, ModalWithinModalKeepsEveryWindowsTimersTicking) {
  std::vector<std::string> arrLog;
  // Joins the label to the current virtual time in milliseconds, so "inner@" logged at 250 ms
  // becomes "inner@250".
  auto log = [&](const char* who) { arrLog.push_back(who + std::to_string(m_ui.Clock().Now().count())); };
  TestDialog outer(form::kTemplate);
  TestDialog inner(form::kPlainTemplate);
  outer.m_onInit = [](ui::DialogView& view) { view.SetTimer(1, 300ms); };
  outer.m_onTimer = [&](unsigned, ui::DialogView&) { log("outer@"); };
  outer.m_onCommand = [&](int id, ui::DialogView& view) {
    if (id == form::kPush) {
      // The inner dialog runs inside the outer one's command handler. This call returns only when
      // the inner dialog has ended, so the outer timer has to be served by the nested run.
      EXPECT_EQ(m_ui.RunModal(inner, ui::Owner(view)), ui::kIdCancel);
      log("inner closed@");
    } else {
      view.EndDialog(id);
    }
  };
  inner.m_onInit = [](ui::DialogView& view) { view.SetTimer(1, 250ms); };
  inner.m_onTimer = [&](unsigned, ui::DialogView&) { log("inner@"); };
  // The outer script's second click has to wait until the handler of the first has returned, that
  // is, until the inner window is closed.
  m_ui.User().OnWindow(form::kTemplate.id).Click(form::kPush).Click(ui::kIdCancel);
  // Keeps the inner window open for 1000 ms, long enough for four of its own ticks and three of
  // the outer window's.
  m_ui.User().OnWindow(form::kPlainTemplate.id).Wait(1000ms).PressEscape();

  EXPECT_EQ(m_ui.RunModal(outer, ui::kNoOwner), ui::kIdCancel);
  // The inner timer ticks at multiples of 250 ms and the outer one at multiples of 300 ms. At 1000
  // ms the inner tick comes before the Escape that falls due at the same time. The outer window is
  // then cancelled before its tick at 1200 ms.
  EXPECT_THAT(arrLog, ElementsAre("inner@250", "outer@300", "inner@500", "outer@600", "inner@750", "outer@900",
                                  "inner@1000", "inner closed@1000"));
  // Windows are recorded in the order they opened, so index 1 is the inner one.
  ASSERT_EQ(m_ui.Windows().size(), 2u);
  EXPECT_EQ(m_ui.Windows()[1].ownerTemplateId, form::kTemplate.id);
  EXPECT_THAT(m_ui.Errors(), IsEmpty());
}

TEST_F(HeadlessUiTest, MessageBoxesAreAnsweredByTextOrInOrder) {
  const auto ask = [](std::u16string_view text) {
    return ui::SMessageBox{text, u"Solvane", ui::MessageIcon::kQuestion, ui::MessageButtons::kYesNoCancel};
  };
  // Tied to a text, so the "First?" box passes over this answer although it was queued first, and
  // takes the untied one below.
  m_ui.User().AnswerBox(u"Second?", ui::kIdNo);
  m_ui.User().AnswerBox(ui::kIdYes);
  EXPECT_EQ(m_ui.ShowMessageBox(ask(u"First?"), ui::kNoOwner), ui::kIdYes);
  EXPECT_EQ(m_ui.ShowMessageBox(ask(u"Second?"), ui::kNoOwner), ui::kIdNo);
  // A box with nothing but an OK button needs no scripted answer and causes no error.
  EXPECT_EQ(m_ui.ShowMessageBox({u"Saved.", u"Solvane", ui::MessageIcon::kInformation, ui::MessageButtons::kOk},
                                ui::kNoOwner),
            ui::kIdOk);
  EXPECT_THAT(m_ui.Errors(), IsEmpty());
  // Both answers are used up by now. The question is still answered, with cancel, so the caller
  // can go on, and the gap shows up as an error.
  EXPECT_EQ(m_ui.ShowMessageBox(ask(u"Unscripted?"), ui::kNoOwner), ui::kIdCancel);
  EXPECT_THAT(m_ui.Errors(), ElementsAre(HasSubstr("no answer scripted")));

  TestDialog dialog(form::kPlainTemplate);
  m_ui.User()
      .OnWindow(form::kPlainTemplate.id)
      .Do([&](const CHeadlessDialogView& view) {
        // Shown from within a scripted step with the window as owner, so that its record carries
        // that window's template id.
        m_ui.ShowMessageBox({u"Owned", u"Solvane", ui::MessageIcon::kWarning, ui::MessageButtons::kOk},
                            ui::Owner(view));
      })
      .PressEscape();
  m_ui.RunModal(dialog, ui::kNoOwner);

  const auto& boxes = m_ui.Boxes();
  // Records follow the order of showing: "First?", "Second?", "Saved.", "Unscripted?" and "Owned".
  // The box without a scripted answer is recorded like the others.
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[2].icon, ui::MessageIcon::kInformation);
  EXPECT_EQ(boxes[3].text, u"Unscripted?");
  EXPECT_EQ(boxes[4].ownerTemplateId, form::kPlainTemplate.id);
  EXPECT_EQ(boxes[0].ownerTemplateId, kNoOwnerTemplate);
  EXPECT_FALSE(boxes[4].fromWorker);
}

struct SFileCase {
  const char* name;
  // Empty when the user cancels instead of choosing a file.
  std::optional<std::u16string> chosen;
  // The limit applies after the extension is added, and a path that reaches it is refused:
  // "/data/Report" has 12 units, but "/data/Report.txt" has 16 and does not pass a limit of 16.
  std::size_t maxPathUnits;
  // Empty both for a cancelled dialog and for a path that is too long, so the result alone does
  // not tell the two apart.
  std::optional<std::u16string> expected;
};

class HeadlessUiFileDialogTest : public HeadlessUiTest, public ::testing::WithParamInterface<SFileCase> {};

TEST_P(HeadlessUiFileDialogTest, ReturnsTheChoiceWithTheDefaultExtension) {
  const SFileCase& c = GetParam();
  if (c.chosen) {
    m_ui.User().ChooseFile(*c.chosen);
  } else {
    m_ui.User().CancelFileDialog();
  }
  const ui::SFileDialog dialog{u"Text Files(*.txt)|*.txt|", u"txt", u"Report.txt", u"",
                               ui::FileDialogOption::kOverwritePrompt, c.maxPathUnits};
  EXPECT_EQ(m_ui.ChooseSaveFile(dialog, ui::kNoOwner), c.expected);
  ASSERT_EQ(m_ui.FileDialogs().size(), 1u);
  const SFileDialogRecord& record = m_ui.FileDialogs()[0];
  EXPECT_TRUE(record.save);
  EXPECT_EQ(record.initialName, u"Report.txt");
  EXPECT_EQ(record.options, ui::FileDialogOption::kOverwritePrompt);
  // The record holds what was returned, with the extension added, rather than the name as the user
  // chose it.
  EXPECT_EQ(record.result, c.expected);
}

// Only the last part of the path decides whether an extension is missing: the dot in "/data.d"
// does not count for "list", which becomes "list.txt". An extension that is present, such as
// ".csv", is kept even though it differs from the default.
INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessUiFileDialogTest,
    ::testing::Values(SFileCase{"NameWithoutExtension", u"/data/Report", 260, u"/data/Report.txt"},
                      SFileCase{"NameWithExtension", u"/data.d/list.csv", 260, u"/data.d/list.csv"},
                      SFileCase{"FolderWithADotButNameWithout", u"/data.d/list", 260, u"/data.d/list.txt"},
                      SFileCase{"Cancelled", std::nullopt, 260, std::nullopt},
                      SFileCase{"TooLongForTheBuffer", u"/data/Report", 16, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessUiTest, ControlsKeepWhatTheWindowSets) {
  TestDialog dialog(form::kTemplate);
  dialog.m_onInit = [](ui::DialogView& view) {
    view.SetUpDownRange(form::kSpin, 0, 999999);
    // Above the range, so the position is clamped to 999999. The clamped number also appears as
    // the text of kEdit.
    view.SetUpDownPosition(form::kSpin, 1200000);
    view.SetProgressRange(form::kProgress, 0, 10);
    view.SetProgressPosition(form::kProgress, 5);
    // Clamped to the upper end, 10. The control keeps a history of positions, so both 5 and 10 can
    // be checked afterwards.
    view.SetProgressPosition(form::kProgress, 20);
    view.SetListImages(form::kList, ui::SImageStrip{300, 16, 16, 0xFFFFFF});
    view.AddListColumn(form::kList, u"Report", 520);
    // The return value is the zero-based index of the new row; the number passed before the text
    // is its image.
    EXPECT_EQ(view.AddListRow(form::kList, 0, u"first"), 0);
    EXPECT_EQ(view.AddListRow(form::kList, 6, u"User cancel"), 1);
    view.EnsureListRowVisible(form::kList, 1);
    view.EnsureListRowVisible(form::kList, 2);  // no such row
    view.SetChecked(form::kProgress, true);     // not a check box
    view.Show(form::kDefault, false);
    view.SetFocus(form::kEdit);
    // Ends the dialog during its initialisation, so RunModal needs no script or timer and adds no
    // error about having nothing to do.
    view.EndDialog(ui::kIdOk);
  };
  EXPECT_EQ(m_ui.RunModal(dialog, ui::kNoOwner), ui::kIdOk);
  const SWindowRecord& window = m_ui.LastWindow(form::kTemplate.id);
  EXPECT_EQ(window.Control(form::kSpin).position, 999999);
  EXPECT_EQ(window.Control(form::kEdit).text, u"999999");
  EXPECT_THAT(window.Control(form::kProgress).positions, ElementsAre(5, 10));
  const SControlState& list = window.Control(form::kList);
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[1].image, 6);
  EXPECT_EQ(list.rows[1].text, u"User cancel");
  EXPECT_EQ(list.visibleRow, 1);
  EXPECT_EQ(list.columns[0].heading, u"Report");
  EXPECT_EQ(list.images->cellWidth, 16);
  EXPECT_FALSE(window.Control(form::kDefault).visible);
  // Nothing in m_onInit touches this control, so its disabled state comes from the template.
  EXPECT_FALSE(window.Control(form::kDisabled).enabled);
  EXPECT_EQ(window.focusId, form::kEdit);
  // The two calls that cannot be carried out leave one error each, in call order. They change
  // nothing else: the visible row is still 1 after the request for row 2.
  EXPECT_THAT(m_ui.Errors(), ElementsAre(HasSubstr("no row 2"), HasSubstr("not a control of that kind")));
}

TEST_F(HeadlessUiTest, PointerMovesInClientPixelsOverControls) {
  TestDialog dialog(form::kTemplate);
  dialog.m_onMouseMove = [](ui::SPoint point, ui::DialogView& view) {
    const ui::SPixelRect rect = view.ControlRect(form::kLink);
    // The comparisons are strict, so a point on the border is outside: x = 9 equals rect.left and
    // fails the first one.
    if (rect.left < point.x && point.x < rect.right && rect.top < point.y && point.y < rect.bottom) {
      view.CaptureMouse();
      view.SetCursor(144);
    } else {
      view.ReleaseMouse();
      view.SetCursor(ui::kArrowCursor);
    }
  };
  // The link's rectangle (6, 156, 200, 8) in dialog units is (9, 254)-(309, 267) in pixels.
  m_ui.User()
      .OnWindow(form::kTemplate.id)
      .Hover(form::kLink)
      .MoveMouse({9, 260})  // on the left border line
      .ClickAt(form::kLink)
      .PressEscape();
  m_ui.RunModal(dialog, ui::kNoOwner);

  // Keeps the event and its value for comparison; the template id is checked in the loop, and the
  // time is left out.
  std::vector<std::pair<CursorEvent, int>> arrEvents;
  for (const SCursorRecord& record : m_ui.CursorEvents()) {
    EXPECT_EQ(record.templateId, form::kTemplate.id);
    arrEvents.emplace_back(record.event, record.value);
  }
  using E = CursorEvent;
  // Three pointer moves give two events each: Hover enters the link, MoveMouse leaves it for the
  // border, and ClickAt moves back onto it before the button goes up.
  EXPECT_THAT(arrEvents, ElementsAre(std::pair(E::kCapture, 0), std::pair(E::kSetCursor, 144),
                                     std::pair(E::kRelease, 0), std::pair(E::kSetCursor, ui::kArrowCursor),
                                     std::pair(E::kCapture, 0), std::pair(E::kSetCursor, 144)));
  ASSERT_EQ(dialog.m_arrButtonUps.size(), 1u);
  // ClickAt aims at the middle of the rectangle: (9 + 309) / 2 = 159, and (254 + 267) / 2 = 260 in
  // whole pixels.
  EXPECT_EQ(dialog.m_arrButtonUps[0].x, 159);
  EXPECT_EQ(dialog.m_arrButtonUps[0].y, 260);
}

}  // namespace
}  // namespace solvane::sim
