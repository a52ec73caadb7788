/*
 * Runs a ui adapter through real windows and checks what a dialog's view reports and which events
 * reach the window. A test hangs lambdas on a TestDialog's hooks, queues a person's steps with Act
 * where it needs them, and then blocks in RunModal until a hook calls EndDialog. Steps must
 * therefore be queued before the run. Expectations on the view sit inside the hooks, while the
 * window lives; those on recorded ticks and commands follow the run. Where an adapter declares a
 * divergence, the expected value changes or the test is skipped.
 */
#include "conformance/dialog_view_suite.h"

#include <utility>

#include "conformance/test_dialog.h"

namespace solvane::conformance {

using namespace std::chrono_literals;
using Step = SUserStep::Kind;

// GoogleTest builds the test's name from this, so adapter names must be unique within an
// instantiation and hold only letters, digits or underscores.
std::string UiAdapterName(const ::testing::TestParamInfo<SUiAdapter>& info) { return info.param.name; }

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SUiAdapter.
void PrintTo(const SUiAdapter& adapter, std::ostream* out) { *out << adapter.name; }

namespace {

// Runs `check` on the window's first tick, once it shows, and ends the window.
void OnFirstTick(TestDialog& dialog, std::function<void(ui::DialogView&)> check) {
  // The initialising hook runs before the window shows, so the check is put off to a timer tick.
  dialog.m_onInit = [](ui::DialogView& view) { view.SetTimer(1, 10ms); };
  // The check is moved into the hook because this function returns before RunModal starts; a
  // reference to the parameter would dangle by then.
  dialog.m_onTimer = [check = std::move(check)](unsigned, ui::DialogView& view) {
    // Killed first, so the check runs once however long it takes.
    view.KillTimer(1);
    check(view);
    // Reached even when the check fails: a fatal assertion in it returns from the check alone, so
    // the run still ends.
    view.EndDialog(ui::kIdOk);
  };
}

TEST_P(DialogViewConformanceTest, ControlsStartAsTheTemplateSaysAndKeepWhatTheWindowSets) {
  TestDialog dialog(form::kTemplate);
  OnFirstTick(dialog, [](ui::DialogView& view) {
    EXPECT_EQ(view.Text(form::kCheck), u"Check");
    EXPECT_EQ(view.Text(form::kLink), u"www.example.com");
    // The ampersand that marks the access key is part of the text and comes back with it.
    EXPECT_EQ(view.Text(form::kDefault), u"O&K");
    EXPECT_FALSE(view.IsChecked(form::kCheck));
    EXPECT_FALSE(view.IsEnabled(form::kDisabled));
    EXPECT_TRUE(view.IsEnabled(form::kPush));
    EXPECT_FALSE(view.IsVisible(form::kHidden));
    EXPECT_TRUE(view.IsVisible(form::kPush));

    view.SetText(form::kLabel, u"Every second \u00e9");
    EXPECT_EQ(view.Text(form::kLabel), u"Every second \u00e9");
    view.SetChecked(form::kCheck, true);
    // Setting is not clicking: both buttons of one group end up checked here, while a person's
    // click clears the others.
    view.SetChecked(form::kRadioOne, true);
    view.SetChecked(form::kRadioTwo, true);
    EXPECT_TRUE(view.IsChecked(form::kCheck));
    EXPECT_TRUE(view.IsChecked(form::kRadioOne)) << "setting a radio button leaves the others of its group";
    EXPECT_TRUE(view.IsChecked(form::kRadioTwo));
    view.SetChecked(form::kCheck, false);
    EXPECT_FALSE(view.IsChecked(form::kCheck));
    view.Enable(form::kPush, false);
    view.Enable(form::kDisabled, true);
    EXPECT_FALSE(view.IsEnabled(form::kPush));
    EXPECT_TRUE(view.IsEnabled(form::kDisabled));
    view.Show(form::kPush, false);
    view.Show(form::kHidden, true);
    EXPECT_FALSE(view.IsVisible(form::kPush));
    EXPECT_TRUE(view.IsVisible(form::kHidden));
  });
  EXPECT_EQ(Ui().RunModal(dialog, ui::kNoOwner), ui::kIdOk);
}

TEST_P(DialogViewConformanceTest, ASpinKeepsItsPositionInsideItsRangeAndWritesItIntoItsBuddy) {
  TestDialog dialog(form::kTemplate);
  OnFirstTick(dialog, [this](ui::DialogView& view) {
    view.SetUpDownRange(form::kSpin, 0, 500);
    // Out-of-range positions are clamped, not refused: 900 becomes 500 and -3 becomes 0, and the
    // buddy shows the clamped number.
    view.SetUpDownPosition(form::kSpin, 900);
    EXPECT_EQ(view.UpDownPosition(form::kSpin), 500);
    EXPECT_EQ(view.Text(form::kEdit), u"500");
    view.SetUpDownPosition(form::kSpin, -3);
    EXPECT_EQ(view.UpDownPosition(form::kSpin), 0);
    EXPECT_EQ(view.Text(form::kEdit), u"0");
    view.SetUpDownPosition(form::kSpin, 42);
    EXPECT_EQ(view.Text(form::kEdit), u"42");
    // Goes the other way, from buddy to spin: the position follows the new text to 123, or stays
    // at the 42 set last where the adapter declares that divergence.
    view.SetText(form::kEdit, u"123");
    EXPECT_EQ(view.UpDownPosition(form::kSpin), Divergences().bSpinIgnoresItsBuddysText ? 42 : 123);
  });
  EXPECT_EQ(Ui().RunModal(dialog, ui::kNoOwner), ui::kIdOk);
}

TEST_P(DialogViewConformanceTest, AListCountsItsRows) {
  TestDialog dialog(form::kTemplate);
  OnFirstTick(dialog, [](ui::DialogView& view) {
    view.AddListColumn(form::kList, u"Status", 120);
    EXPECT_EQ(view.ListRowCount(form::kList), 0);
    // The answer is the new row's index, which counts from 0 again after ClearList.
    EXPECT_EQ(view.AddListRow(form::kList, 0, u"first"), 0);
    EXPECT_EQ(view.AddListRow(form::kList, 1, u"second \u00e9"), 1);
    view.EnsureListRowVisible(form::kList, 1);
    EXPECT_EQ(view.ListRowCount(form::kList), 2);
    view.ClearList(form::kList);
    EXPECT_EQ(view.ListRowCount(form::kList), 0);
    EXPECT_EQ(view.AddListRow(form::kList, 0, u"again"), 0);
    EXPECT_EQ(view.ListRowCount(form::kList), 1);
  });
  EXPECT_EQ(Ui().RunModal(dialog, ui::kNoOwner), ui::kIdOk);
}

TEST_P(DialogViewConformanceTest, TimersTickUntilKilled) {
  TestDialog dialog(form::kTemplate);
  dialog.m_onInit = [](ui::DialogView& view) {
    view.SetTimer(7, 20ms);
    view.SetTimer(8, 20ms);
    view.KillTimer(8);
  };
  // The tick being handled is already in m_arrTimers, so size 3 means the third tick of timer 7.
  dialog.m_onTimer = [&](unsigned, ui::DialogView& view) {
    if (dialog.m_arrTimers.size() == 3) {
      view.KillTimer(7);
      // At 60 ms against 20 ms, a timer 7 that survived its KillTimer would have time to tick
      // again before 9 and spoil the expected order. Timer 8, killed before its first tick, must
      // not appear at all.
      view.SetTimer(9, 60ms);  // a last, slower one
    }
    if (dialog.m_arrTimers.size() == 4) view.EndDialog(ui::kIdOk);
  };
  EXPECT_EQ(Ui().RunModal(dialog, ui::kNoOwner), ui::kIdOk);
  EXPECT_EQ(dialog.m_arrTimers, (std::vector<unsigned>{7, 7, 7, 9}));
}

TEST_P(DialogViewConformanceTest, TheRunEndsWithTheLastResultOnceTheHandlerReturnsAndTheControlsCanStillBeRead) {
  TestDialog dialog(form::kTemplate);
  std::u16string strAtDestroy;
  dialog.m_onInit = [](ui::DialogView& view) {
    view.SetTimer(1, 1ms);
    // EndDialog only notes a result: the hook runs on, later changes to controls still take
    // effect, and the second call's kIdOk replaces this kIdCancel.
    view.EndDialog(ui::kIdCancel);  // before the window shows
    view.SetText(form::kLabel, u"set after ending");
    view.EndDialog(ui::kIdOk);
  };
  dialog.m_onDestroy = [&](ui::DialogView& view) { strAtDestroy = view.Text(form::kLabel); };
  EXPECT_EQ(Ui().RunModal(dialog, ui::kNoOwner), ui::kIdOk);
  EXPECT_EQ(strAtDestroy, u"set after ending");
  EXPECT_TRUE(dialog.m_arrTimers.empty()) << "no tick reaches a window that has ended";
}

TEST_P(DialogViewConformanceTest, AWindowWithinAWindowKeepsTheOuterWindowsTimersTicking) {
  TestDialog outer(form::kTemplate);
  TestDialog inner(form::kNoCloseBoxTemplate);
  bool bInnerShowing = false;
  int nOuterTicksMeanwhile = 0;
  outer.m_onInit = [](ui::DialogView& view) { view.SetTimer(1, 20ms); };
  outer.m_onTimer = [&](unsigned, ui::DialogView& view) {
    // The outer handler is entered again while its first call is still inside RunModal. Those
    // ticks are only counted; without this branch each would open the inner window once more.
    if (bInnerShowing) {
      ++nOuterTicksMeanwhile;
      return;
    }
    bInnerShowing = true;
    EXPECT_EQ(Ui().RunModal(inner, ui::Owner(view)), ui::kIdOk);
    bInnerShowing = false;
    view.EndDialog(ui::kIdOk);
  };
  inner.m_onInit = [](ui::DialogView& view) { view.SetTimer(2, 30ms); };
  inner.m_onTimer = [&](unsigned, ui::DialogView& view) {
    // The inner window ends only after two outer ticks, so an adapter that stalls the outer timers
    // shows up as a run that never finishes.
    if (nOuterTicksMeanwhile >= 2) view.EndDialog(ui::kIdOk);
  };
  EXPECT_EQ(Ui().RunModal(outer, ui::kNoOwner), ui::kIdOk);
  EXPECT_GE(nOuterTicksMeanwhile, 2);
  EXPECT_GE(inner.m_arrTimers.size(), 1u);
}

TEST_P(DialogViewConformanceTest, AClickChangesACheckBoxOrRadioButtonBeforeTheWindowHearsIt) {
  TestDialog dialog(form::kTemplate);
  std::vector<std::pair<int, bool>> arrClicks;
  bool bOtherGroupKept = false;
  bool bGroupCleared = false;
  dialog.m_onInit = [](ui::DialogView& view) { view.SetChecked(form::kRadioOtherGroup, true); };
  dialog.m_onCommand = [&](int id, ui::DialogView& view) {
    // Records the state as the handler sees it, which proves the control changed before the
    // command was sent. A push button has no check, hence false for kDefault.
    arrClicks.emplace_back(id, view.IsChecked(id));
    if (id != form::kDefault) return;
    bGroupCleared = !view.IsChecked(form::kRadioOne);
    bOtherGroupKept = view.IsChecked(form::kRadioOtherGroup);
    view.EndDialog(id);
  };
  // The order matters: the click on kRadioTwo has to clear kRadioOne before the click on kDefault
  // reads the group and ends the window.
  Act(form::kTemplate, {{Step::kClick, form::kCheck},
                        {Step::kClick, form::kRadioOne},
                        {Step::kClick, form::kRadioTwo},
                        {Step::kClick, form::kDefault}});
  EXPECT_EQ(Ui().RunModal(dialog, ui::kNoOwner), form::kDefault);
  EXPECT_EQ(arrClicks, (std::vector<std::pair<int, bool>>{
                           {form::kCheck, true}, {form::kRadioOne, true}, {form::kRadioTwo, true}, {form::kDefault, false}}));
  EXPECT_TRUE(bGroupCleared) << "a click on a radio button clears the others of its group";
  EXPECT_TRUE(bOtherGroupKept) << "another group keeps its own";
}

TEST_P(DialogViewConformanceTest, TypingStopsAtTheEditsLimit) {
  TestDialog dialog(form::kTemplate);
  std::u16string strTyped;
  // Set before the window shows, and so before the typing: of "12345" only "123" gets in.
  dialog.m_onInit = [](ui::DialogView& view) { view.SetEditLimit(form::kEdit, 3); };
  dialog.m_onCommand = [&](int id, ui::DialogView& view) {
    strTyped = view.Text(form::kEdit);
    view.EndDialog(id);
  };
  Act(form::kTemplate, {{Step::kType, form::kEdit, u"12345"}, {Step::kClick, form::kDefault}});
  EXPECT_EQ(Ui().RunModal(dialog, ui::kNoOwner), form::kDefault);
  EXPECT_EQ(strTyped, u"123");
}

// One step of a person and the commands it must cause. menuId travels as the step's id and is 0
// for steps that are not menu choices.
struct SKeyCase {
  const char* name;
  const ui::SDialogTemplate* pTemplate;
  bool bDisableDefault;
  Step key;
  int menuId;
  std::vector<int> commands;  // what the window hears, before the click that ends it
};

// Enter presses the default button, or sends kIdOk without one; Escape and the close box cancel; a
// window without a system menu has no close box; a menu item sends its command. The window decides
// what ends it: here the click on the button after the key.
const SKeyCase kKeyCases[] = {
    {"EnterPressesTheDefaultButton", &form::kTemplate, false, Step::kEnter, 0, {form::kDefault}},
    {"EnterDoesNothingWhenTheDefaultButtonIsDisabled", &form::kTemplate, true, Step::kEnter, 0, {}},
    {"EnterSendsOkWithoutADefaultButton", &form::kPlainTemplate, false, Step::kEnter, 0, {ui::kIdOk}},
    {"EscapeCancels", &form::kTemplate, false, Step::kEscape, 0, {ui::kIdCancel}},
    {"TheCloseBoxCancels", &form::kTemplate, false, Step::kCloseBox, 0, {ui::kIdCancel}},
    {"NoCloseBoxWithoutASystemMenu", &form::kNoCloseBoxTemplate, false, Step::kCloseBox, 0, {}},
    {"AMenuItemSendsItsCommand", &form::kTemplate, false, Step::kMenu, form::kMenuAbout, {form::kMenuAbout}},
};

TEST_P(DialogViewConformanceTest, KeysTheCloseBoxAndMenusBecomeCommands) {
  if (Divergences().bClicksAndTypingOnly) GTEST_SKIP() << "no keyboard, close box or menu";
  for (const SKeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    // The plain window's only button is Cancel; the others end on Push.
    const int nEndId = c.pTemplate == &form::kPlainTemplate ? ui::kIdCancel : form::kPush;
    TestDialog dialog(*c.pTemplate);
    dialog.m_onInit = [&](ui::DialogView& view) {
      if (c.bDisableDefault) view.Enable(form::kDefault, false);
    };
    dialog.m_onCommand = [&](int id, ui::DialogView& view) {
      // The current command is already recorded, so the closing click counts too: with one
      // expected command it is the second, and 2 > 1 ends the window. With none expected, 1 > 0
      // does.
      if (id == nEndId && dialog.m_arrCommands.size() > c.commands.size()) view.EndDialog(id);
    };
    // The closing click also proves that a step expected to do nothing left the window open and
    // working.
    Act(*c.pTemplate, {{c.key, c.menuId}, {Step::kClick, nEndId}});
    EXPECT_EQ(Ui().RunModal(dialog, ui::kNoOwner), nEndId);
    std::vector<int> expected = c.commands;
    expected.push_back(nEndId);
    EXPECT_EQ(dialog.m_arrCommands, expected);
  }
}

}  // namespace
}  // namespace solvane::conformance
