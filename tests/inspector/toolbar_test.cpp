// Tracking one compose window: activation, the toolbar and its failures, the click subscriptions,
// closing and detaching.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspector/toolbar_buttons.h"
#include "inspector_world.h"
#include "sim/outlook/snapshots.h"

namespace solvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::u16string_view kSend = u"Send Email to Each Person";
constexpr std::u16string_view kMacro = u"Insert Macro Variables...";
constexpr std::u16string_view kOptions = u"Options...";

// Builds the expected state of one toolbar button. The caption serves as the tag too, and Enabled
// and Visible keep the defaults of SButtonInfo, which ExpectButtons compares as well.
sim::SButtonInfo Button(std::u16string_view caption, std::u16string_view tooltip, bool bBeginGroup) {
  sim::SButtonInfo info;
  info.Type = 1;
  info.Caption = caption;
  info.TooltipText = tooltip;
  info.Tag = caption;
  info.Style = 2;
  info.BeginGroup = bBeginGroup;
  info.Temporary = true;
  return info;
}

void ExpectButtons(const std::vector<sim::SButtonInfo>& actual, const std::vector<sim::SButtonInfo>& expected) {
  // The size check comes first and leaves the helper on a mismatch, because the loop indexes both
  // vectors by the expected size.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Adds the button's index to each failure message, since the comparisons below look the same
    // for every button.
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].Type, expected[i].Type);
    EXPECT_EQ(actual[i].Caption, expected[i].Caption);
    EXPECT_EQ(actual[i].TooltipText, expected[i].TooltipText);
    EXPECT_EQ(actual[i].Tag, expected[i].Tag);
    EXPECT_EQ(actual[i].Style, expected[i].Style);
    EXPECT_EQ(actual[i].BeginGroup, expected[i].BeginGroup);
    EXPECT_EQ(actual[i].Enabled, expected[i].Enabled);
    EXPECT_EQ(actual[i].Visible, expected[i].Visible);
    EXPECT_EQ(actual[i].Temporary, expected[i].Temporary);
  }
}

class ToolbarTest : public InspectorWorld {};

TEST_F(ToolbarTest, FirstActivationGivesTheWindowTheToolbarWithItsThreeCaptionButtons) {
  // Opening only starts tracking the window. The toolbar is built by the first activation, so the
  // test looks both before and after it.
  const auto spWindow = OpenTracked();
  EXPECT_THAT(m_outlook.Toolbars(spWindow.Get()), IsEmpty()) << "no toolbar before the first activation";

  m_outlook.Activate(spWindow.Get());

  const auto bars = m_outlook.Toolbars(spWindow.Get());
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].Name, u"Solvane");
  EXPECT_EQ(bars[0].Position, 1);
  EXPECT_FALSE(bars[0].MenuBar);
  EXPECT_TRUE(bars[0].Temporary);
  EXPECT_TRUE(bars[0].Visible);
  // The first button begins no group; the other two each do. Macro and Options repeat their
  // caption as tooltip, while Send has a text of its own.
  ExpectButtons(bars[0].Buttons, {Button(kSend, u"Solvane One to One using Outlook", false),
                                  Button(kMacro, kMacro, true), Button(kOptions, kOptions, true)});
  EXPECT_EQ(m_state.ActiveInspector.Get(), spWindow.Get());
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(ToolbarTest, SwitchingBetweenWindowsMovesTheActiveWindowAndBuildsNoSecondToolbar) {
  const auto spFirst = OpenTracked(u"first");
  const auto spSecond = OpenTracked(u"second");
  // The first round builds a toolbar in each window. The second activates windows that already
  // have one, which is where a duplicate would appear.
  for (int nRound = 0; nRound < 2; ++nRound) {
    m_outlook.Activate(spFirst.Get());
    EXPECT_EQ(m_state.ActiveInspector.Get(), spFirst.Get());
    m_outlook.Activate(spSecond.Get());
    EXPECT_EQ(m_state.ActiveInspector.Get(), spSecond.Get());
  }
  EXPECT_EQ(m_outlook.Toolbars(spFirst.Get()).size(), 1u);
  EXPECT_EQ(m_outlook.Toolbars(spSecond.Get()).size(), 1u);
}

// Both windows have their own toolbar here, so a subscription made once per toolbar would run a
// command twice for one click. The exact list of four runs for four clicks rules that out.
TEST_F(ToolbarTest, EachButtonRunsItsCommandOnceOnTheActiveWindowWhicheverToolbarWasClicked) {
  const auto spFirst = OpenTracked(u"first");
  const auto spSecond = OpenTracked(u"second");
  m_outlook.Activate(spFirst.Get());
  m_outlook.Activate(spSecond.Get());

  Click(spSecond, kSend);
  Click(spSecond, kMacro);
  Click(spSecond, kOptions);
  // The command acts on the active window, so the first window must be activated again before its
  // Send can be recorded against it.
  m_outlook.Activate(spFirst.Get());
  Click(spFirst, kSend);

  EXPECT_THAT(m_commands.Runs, ElementsAre(SCommandRun{"send", spSecond.Get()}, SCommandRun{"macro", spSecond.Get()},
                                           SCommandRun{"options", spSecond.Get()}, SCommandRun{"send", spFirst.Get()}));
}

TEST_F(ToolbarTest, ClosingAnyTrackedWindowEmptiesTheActiveWindowAndTheSourceItem) {
  const auto spFirst = OpenTracked(u"first");
  const auto spSecond = OpenTracked(u"second");
  m_outlook.Activate(spFirst.Get());
  m_outlook.Activate(spSecond.Get());
  // Gives the source item a value first, so that finding it empty after the close means something.
  m_state.SourceItem = m_outlook.NewMail({});

  // The window closed here is not the active one; the second is. The active window is emptied all
  // the same, so a command cannot count on one being set while windows remain open.
  ASSERT_TRUE(host::Succeeded(spFirst->Close(host::olDiscard)));

  EXPECT_FALSE(m_state.ActiveInspector);
  EXPECT_FALSE(m_state.SourceItem);
  // The other window's button still reaches the command, which finds no active window.
  Click(spSecond, kOptions);
  EXPECT_THAT(m_commands.Runs, ElementsAre(SCommandRun{"options", nullptr}));
}

TEST_F(ToolbarTest, DetachEndsEveryClickAndWindowSubscription) {
  const auto spWindow = OpenTracked();
  m_outlook.Activate(spWindow.Get());
  // One subscription for the window's own events and one for each of the three buttons.
  ASSERT_EQ(m_outlook.LiveSubscriptions(), 4u);

  m_arrTracked[0]->Detach();

  EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u);
  // The cast relies on the button values running from zero without gaps up to kToolbarButtonCount.
  for (std::size_t i = 0; i < kToolbarButtonCount; ++i) {
    EXPECT_FALSE(m_arrTracked[0]->HoldsClickSubscription(static_cast<EToolbarButton>(i)));
  }
  // Detaching does not remove the toolbar, so its button can still be clicked; the click just has
  // nobody listening.
  Click(spWindow, kSend);
  EXPECT_THAT(m_commands.Runs, IsEmpty());
}

TEST_F(ToolbarTest, AWindowWhoseItemCannotBeReadBecomesActiveButGetsNoToolbar) {
  const auto spWindow = OpenTracked();
  // Planned after the window was opened, so only the activation meets the fault.
  m_outlook.Faults().Add({.Member = "Inspector.get_CurrentItem"});

  m_outlook.Activate(spWindow.Get());

  // The active window is set even though the item cannot be read, so commands started from
  // elsewhere still see the right window.
  EXPECT_EQ(m_state.ActiveInspector.Get(), spWindow.Get());
  EXPECT_THAT(m_outlook.Toolbars(spWindow.Get()), IsEmpty());
}

TEST_F(ToolbarTest, AClickSubscriptionTheHostRefusedIsMadeByTheNextToolbar) {
  const auto spFirst = OpenTracked(u"first");
  const auto spSecond = OpenTracked(u"second");
  // Calls are counted from here, after both windows made their own subscriptions, so the first
  // Advise belongs to a button click.
  m_outlook.Faults().Add({.Member = "ConnectionPoint.Advise", .NthCall = 1});  // the first window's Send
  m_outlook.Activate(spFirst.Get());
  m_outlook.Activate(spSecond.Get());

  // Two windows and the Macro and Options clicks give four after the first activation. The second
  // toolbar adds the missing Send click, which makes five, and repeats none of the others.
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 5u) << "two windows and one subscription per button";
  // The Send subscription came from the second window's toolbar but also answers the first
  // window's button. Both commands run on the second window, the one activated last.
  Click(spFirst, kSend);
  Click(spFirst, kMacro);
  EXPECT_THAT(m_commands.Runs, ElementsAre(SCommandRun{"send", spSecond.Get()}, SCommandRun{"macro", spSecond.Get()}));
}

// A host step of the toolbar that fails at the window's first activation, and perhaps at its second.
struct SToolbarFault {
  const char* Name;
  sim::SFault Fault;
  bool bOnWindow;  // planned for the window's own objects only
  bool bLasting;   // still planned at the second activation
  // Whether the first activation got as far as subscribing to the clicks.
  bool bBuiltAtFirst;
  std::vector<std::u16string> Boxes;     // after both activations
  bool bToolbar;                         // the window has the toolbar at the end
  std::vector<std::u16string> Captions;  // its buttons
  // Compared only when bToolbar is true. A toolbar whose building stopped partway exists but stays
  // hidden.
  bool bVisible;
};

void PrintTo(const SToolbarFault& fault, std::ostream* os) { *os << fault.Name; }

class ToolbarFaultTest : public InspectorWorld, public ::testing::WithParamInterface<SToolbarFault> {};

TEST_P(ToolbarFaultTest, EndsWithItsMessageAndLeavesWhatWasMadeWithoutClickSubscriptions) {
  const SToolbarFault& param = GetParam();
  const auto spWindow = OpenTracked();
  const auto spOther = OpenTracked(u"other");
  // The parameter is const and its table was written before any window existed, so the window's
  // identity is put into a copy.
  sim::SFault fault = param.Fault;
  if (param.bOnWindow) fault.Instance = spWindow.Get();
  m_outlook.Faults().Add(fault);

  m_outlook.Activate(spWindow.Get());
  // Both windows are subscribed from opening, which gives two; a finished toolbar adds three
  // clicks and gives five. Clicks are subscribed only after all buttons exist: a refused Macro
  // button leaves the count at two, although Send was made.
  EXPECT_EQ(m_outlook.LiveSubscriptions(), param.bBuiltAtFirst ? 5u : 2u);
  // A passing fault has to be gone before the other window is activated, or that window's toolbar
  // would meet it too. A lasting one is tied to the first window, so the other is unaffected.
  if (!param.bLasting) m_outlook.Faults().Clear();
  // Builds the other window's toolbar, which also makes the click subscriptions if the first
  // attempt ended without them.
  m_outlook.Activate(spOther.Get());
  // A second look at the faulted window. If a toolbar was left there, it is found and kept as it
  // is, so missing buttons are not added later; if none was left, building starts again.
  m_outlook.Activate(spWindow.Get());

  // The boxes of both activations add up, so a lasting refusal shows its message twice and a
  // passing one shows it once.
  EXPECT_EQ(BoxTexts(), param.Boxes);
  const auto bars = m_outlook.Toolbars(spWindow.Get());
  ASSERT_EQ(bars.size(), param.bToolbar ? 1u : 0u);
  if (param.bToolbar) {
    std::vector<std::u16string> captions;
    for (const auto& button : bars[0].Buttons) captions.push_back(button.Caption);
    EXPECT_EQ(captions, param.Captions);
    EXPECT_EQ(bars[0].Visible, param.bVisible);
  }
  // Whichever toolbar took them, one set of click subscriptions serves both windows.
  m_outlook.Faults().Clear();
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 5u);
  // Clicked on the other window's toolbar, yet run on the faulted window, because that one was
  // activated last.
  Click(spOther, kSend);
  EXPECT_THAT(m_commands.Runs, ElementsAre(SCommandRun{"send", spWindow.Get()}));
}

// The two messages mark different ends: after the first no new toolbar was made, after the second
// an empty, hidden one remains.
const std::u16string kNoToolbar = u"Failed to create a new toolbar!";
const std::u16string kNoControls = u"Failed to get the Controls from the new toolbar!";
const std::vector<std::u16string> kAllButtons{std::u16string(kSend), std::u16string(kMacro), std::u16string(kOptions)};

// Unreadable command bars end the first attempt without a message, and the next activation builds
// the full toolbar. Refused button properties are not treated as a failure either: the toolbar is
// shown and subscribed with blank captions. A failure after the toolbar was added leaves the
// buttons made so far, for example only Send when Macro is refused.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, ToolbarFaultTest,
    ::testing::Values(
        SToolbarFault{"AddRefusedAtEveryActivation",
                      {.Member = "CommandBars.Add"},
                      true,
                      true,
                      false,
                      {kNoToolbar, kNoToolbar},
                      false,
                      {},
                      false},
        SToolbarFault{"AddGivesNoToolbarOnce",
                      {.Member = "CommandBars.Add", .Result = host::status::Ok},
                      true,
                      false,
                      false,
                      {kNoToolbar},
                      true,
                      kAllButtons,
                      true},
        SToolbarFault{"CommandBarsUnreadableForTheAdd",
                      {.Member = "Inspector.get_CommandBars", .NthCall = 2},
                      true,
                      false,
                      false,
                      {},
                      true,
                      kAllButtons,
                      true},
        SToolbarFault{
            "NoControls", {.Member = "CommandBar.get_Controls"}, false, false, false, {kNoControls}, true, {}, false},
        SToolbarFault{"SendButtonRefused",
                      {.Member = "CommandBarControls.Add", .NthCall = 1},
                      false,
                      false,
                      false,
                      {u"Failed to create a button Send on the new toolbar!"},
                      true,
                      {},
                      false},
        SToolbarFault{"MacroButtonRefused",
                      {.Member = "CommandBarControls.Add", .NthCall = 2},
                      false,
                      false,
                      false,
                      {u"Failed to create a button Macro on the new toolbar!"},
                      true,
                      {std::u16string(kSend)},
                      false},
        // The control was added but is no button, so it keeps the host's empty caption.
        SToolbarFault{"OptionsControlNotAButton",
                      {.Member = "CommandBarButton.QueryInterface", .NthCall = 3},
                      false,
                      false,
                      false,
                      {u"Failed to create a button Options on the new toolbar!"},
                      true,
                      {std::u16string(kSend), std::u16string(kMacro), u""},
                      false},
        SToolbarFault{"ButtonPropertiesRefused",
                      {.Member = "CommandBarButton.put_Caption"},
                      false,
                      false,
                      true,
                      {},
                      true,
                      {u"", u"", u""},
                      true},
        // An error answer to the lookup counts as a window without the toolbar: the next activation
        // tries again, and the host refuses the name the window already has.
        SToolbarFault{"LookupFails",
                      {.Member = "CommandBars.get_Item", .Result = host::status::Exception},
                      true,
                      true,
                      true,
                      {kNoToolbar},
                      true,
                      kAllButtons,
                      true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace solvane::testing
