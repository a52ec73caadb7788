/*
 * Plays scripted user actions into COptionsDlg on a simulated UI and checks what the dialog shows,
 * stores and saves. A test queues its steps with Script, then Show builds the dialog over the
 * fixture's record and runs it until it closes. The checks then look at the result code, the
 * record, the file, the message boxes and the final state of the controls. The script must be
 * complete before Show is called, because the steps run inside that call. TearDown also fails a
 * test that leaves UI errors or unplayed steps.
 */
#include "settings/options_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/options_format.h"
#include "settings/options_template.h"
#include "sim/os/os.h"
#include "sim/ui/ui.h"

namespace solvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::u16string kDataFolder = u"/Users/user/Data/";
const std::u16string kOptionsPath = kDataFolder + u"options.dat";

// Uses the same encoder as the program, so these tests compare records and do not pin the byte
// layout.
std::vector<std::uint8_t> FileOf(const SOptions& options) {
  const OptionsBytes bytes = EncodeOptions(options);
  return {bytes.begin(), bytes.end()};
}

class OptionsDlgTest : public testing::Test {
 protected:
  // Only the folder is created, so File() stays empty until a save succeeds or a test puts a file
  // there.
  OptionsDlgTest() { m_os.Files().PutFolder(kDataFolder); }

  sim::CWindowScript& Script() { return m_ui.User().OnWindow(kIdOptionsDlg); }

  // The dialog lives only for this call but works on m_options itself, so edits are visible to the
  // test afterwards and carry over to a second Show. A null pMenuCommands is a supported case.
  int Show(IOptionsMenuCommands* pMenuCommands = nullptr) {
    COptionsDlg dialog(m_options, kDataFolder, m_ui, m_os, pMenuCommands);
    return m_ui.RunModal(dialog, ui::kNoOwner);
  }

  // Reads the record kept of the last window, so it works after the dialog has closed.
  const sim::SControlState& Control(int id) const { return m_ui.LastWindow(kIdOptionsDlg).Control(id); }
  std::optional<std::vector<std::uint8_t>> File() { return m_os.Files().FileBytes(kOptionsPath); }

  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> texts;
    for (const sim::SBoxRecord& box : m_ui.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // The leftover check catches a dialog that closes too early: the steps queued after that point
  // would never be played.
  void TearDown() override {
    EXPECT_THAT(m_ui.Errors(), IsEmpty());
    EXPECT_THAT(m_ui.User().Leftovers(), IsEmpty());
  }

  sim::CMemoryOs m_os;
  sim::CHeadlessUi m_ui;
  SOptions m_options;
};

// What the controls show for a record.
struct SShown {
  bool deleteSentCopies;
  bool sourceAction;
  // Follows sourceAction: the choice is enabled only while its action is checked.
  bool saveToDraftsEnabled;
  bool saveToDrafts;
  bool delay;
  // Covers both the edit and its spin, which are switched together.
  bool delayEnabled;
  std::u16string delayText;
  // Can differ from delayText, because the spin stops at kDelaySpinMaximum.
  int spin;
  bool warnBlankContent;
  bool promptOnSendButton;
};

struct SOpenCase {
  const char* name;
  SOptions options;
  SShown shown;
};

class OptionsDlgOpenTest : public OptionsDlgTest, public testing::WithParamInterface<SOpenCase> {};

TEST_P(OptionsDlgOpenTest, ShowsTheRecord) {
  m_options = GetParam().options;
  Script().PressEscape();
  EXPECT_EQ(Show(), ui::kIdCancel);

  const SShown& shown = GetParam().shown;
  EXPECT_EQ(Control(kIdDeleteSentCopies).checked, shown.deleteSentCopies);
  EXPECT_EQ(Control(kIdSourceAction).checked, shown.sourceAction);
  EXPECT_EQ(Control(kIdSaveToDrafts).enabled, shown.saveToDraftsEnabled);
  EXPECT_EQ(Control(kIdSaveToDrafts).checked, shown.saveToDrafts);
  EXPECT_EQ(Control(kIdDelaySending).checked, shown.delay);
  EXPECT_EQ(Control(kIdDelaySeconds).enabled, shown.delayEnabled);
  EXPECT_EQ(Control(kIdDelaySpin).enabled, shown.delayEnabled);
  EXPECT_EQ(Control(kIdDelaySeconds).text, shown.delayText);
  EXPECT_EQ(Control(kIdDelaySpin).position, shown.spin);
  EXPECT_EQ(Control(kIdDelaySpin).low, 0);
  EXPECT_EQ(Control(kIdDelaySpin).high, kDelaySpinMaximum);
  EXPECT_EQ(Control(kIdWarnBlankContent).checked, shown.warnBlankContent);
  EXPECT_EQ(Control(kIdPromptOnSendButton).checked, shown.promptOnSendButton);
  EXPECT_FALSE(File()) << "Cancel saves nothing";
}

// The flags are read differently from one another. A negative deleteSentCopies, sourceAction or
// warnBlankContent shows as off, whereas promptOnSendButton is on even at -1. A sourceAction of 2
// checks and enables the action but leaves its radio button unchecked, while 1 checks both.
INSTANTIATE_TEST_SUITE_P(
    Records, OptionsDlgOpenTest,
    testing::Values(
        SOpenCase{"Defaults", SOptions{}, {true, true, true, true, false, false, u"0", 0, true, true}},
        SOpenCase{"AllOff", SOptions{0, 0, 0, 0, 0}, {false, false, false, false, false, false, u"0", 0, false, false}},
        SOpenCase{"Delay120", SOptions{.delaySeconds = 120}, {true, true, true, true, true, true, u"120", 120, true, true}},
        // The spin stops at its maximum; the edit still shows the stored delay, which OK keeps.
        SOpenCase{"DelayBeyondTheSpin", SOptions{.delaySeconds = 5000000},
                  {true, true, true, true, true, true, u"5000000", kDelaySpinMaximum, true, true}},
        // Values from a file show as their readers take them: -1 delay is no delay, 2 is on, -1 prompts.
        SOpenCase{"FileValues", SOptions{2, 2, -1, 2, -1}, {true, true, true, false, false, false, u"0", 0, true, true}},
        SOpenCase{"NegativeFlags", SOptions{-1, -1, 0, -1, 0},
                  {false, false, false, false, false, false, u"0", 0, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SOkCase {
  const char* name;
  std::function<void(sim::CWindowScript&)> press;
};

class OptionsDlgOkTest : public OptionsDlgTest, public testing::WithParamInterface<SOkCase> {};

TEST_P(OptionsDlgOkTest, StoresAndSavesTheEditedOptions) {
  // Old content as long as a record but unlike one, so a save that never happened would show.
  m_os.Files().PutFile(kOptionsPath, std::vector<std::uint8_t>(24, 0xAA));
  // The delay box is checked before typing because the edit starts disabled while the stored delay
  // is 0.
  sim::CWindowScript& script = Script()
                                  .SetCheck(kIdDeleteSentCopies, false)
                                  .SetCheck(kIdSourceAction, false)
                                  .SetCheck(kIdDelaySending, true)
                                  .Type(kIdDelaySeconds, u"30")
                                  .SetCheck(kIdWarnBlankContent, false)
                                  .SetCheck(kIdPromptOnSendButton, false);
  GetParam().press(script);
  EXPECT_EQ(Show(), ui::kIdOk);

  // sourceAction is 0 because its box was cleared, although the radio button below it was left
  // checked.
  const SOptions expected{0, 0, 30, 0, 0};
  // SOptions is compared through its encoded bytes, which cover all five fields.
  EXPECT_EQ(EncodeOptions(m_options), EncodeOptions(expected));
  EXPECT_EQ(File(), FileOf(expected));
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

// Enter must act as a press of the OK button, with the same record and file as a result.
INSTANTIATE_TEST_SUITE_P(
    Keys, OptionsDlgOkTest,
    testing::Values(SOkCase{"OkButton", [](sim::CWindowScript& s) { s.Click(kIdOptionsOk); }},
                    SOkCase{"Enter", [](sim::CWindowScript& s) { s.PressEnter(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct SCancelCase {
  const char* name;
  std::function<void(sim::CWindowScript&)> press;
};

class OptionsDlgCancelTest : public OptionsDlgTest, public testing::WithParamInterface<SCancelCase> {};

// Edits are made first, so that a dialog writing to the record before OK would be caught.
TEST_P(OptionsDlgCancelTest, LeavesTheRecordAndTheFileAlone) {
  GetParam().press(Script().SetCheck(kIdDeleteSentCopies, false).SetCheck(kIdDelaySending, true));
  EXPECT_EQ(Show(), ui::kIdCancel);
  EXPECT_EQ(EncodeOptions(m_options), EncodeOptions(SOptions{}));
  EXPECT_FALSE(File());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OptionsDlgCancelTest,
    testing::Values(SCancelCase{"CancelButton", [](sim::CWindowScript& s) { s.Click(kIdOptionsCancel); }},
                    SCancelCase{"Escape", [](sim::CWindowScript& s) { s.PressEscape(); }},
                    SCancelCase{"CloseBox", [](sim::CWindowScript& s) { s.PressCloseBox(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsDlgTest, CheckBoxesEnableTheirControls) {
  // Starts with the action off, so the first click turns it on and the second turns it off again.
  // The Do steps look at the controls in between, while the window is still open.
  m_options.sourceAction = 0;
  Script()
      .Click(kIdSourceAction)
      .Do([](const sim::CHeadlessDialogView& view) { EXPECT_TRUE(view.Control(kIdSaveToDrafts).enabled); })
      .Click(kIdSourceAction)
      .Click(kIdDelaySending)
      .Do([](const sim::CHeadlessDialogView& view) {
        EXPECT_TRUE(view.Control(kIdDelaySeconds).enabled);
        EXPECT_TRUE(view.Control(kIdDelaySpin).enabled);
      })
      .Click(kIdDelaySending)
      .PressEscape();
  Show();
  EXPECT_FALSE(Control(kIdSaveToDrafts).enabled);
  EXPECT_FALSE(Control(kIdDelaySeconds).enabled);
  EXPECT_FALSE(Control(kIdDelaySpin).enabled);
}

TEST_F(OptionsDlgTest, AnActionWithoutAChoiceIsRefusedAndWhatWasReadStaysInMemoryOnly) {
  m_options.sourceAction = 0;  // 216 starts unchecked
  // OK first reads the cleared box into the record, then finds the action checked with no choice
  // made, warns and keeps the window open. The last step, Cancel, can be played only because of
  // that.
  Script().SetCheck(kIdDeleteSentCopies, false).Click(kIdSourceAction).Click(kIdOptionsOk).Click(kIdOptionsCancel);
  EXPECT_EQ(Show(), ui::kIdCancel);

  EXPECT_THAT(BoxTexts(), ElementsAre(u"Please choose an action."));
  const sim::SBoxRecord& box = m_ui.Boxes().front();
  EXPECT_EQ(box.caption, u"Solvane");
  EXPECT_EQ(box.icon, ui::MessageIcon::kWarning);
  // The box must be owned by the dialog, not by the window behind it.
  EXPECT_EQ(box.ownerTemplateId, kIdOptionsDlg);
  EXPECT_EQ(m_options.deleteSentCopies, 0) << "read before the warning";
  // The refused action is not stored, so the field keeps the 0 it started with.
  EXPECT_EQ(m_options.sourceAction, 0);
  EXPECT_FALSE(File());
}

TEST_F(OptionsDlgTest, WithTheActionOffTheRadioButtonIsIgnored) {
  // The default record starts with the action on, so this one click turns it off.
  Script().Click(kIdSourceAction).Click(kIdOptionsOk);  // 216 stays checked but disabled
  EXPECT_EQ(Show(), ui::kIdOk);
  EXPECT_EQ(m_options.sourceAction, 0);
}

struct SBadDelayCase {
  const char* name;
  std::u16string text;
};

class OptionsDlgBadDelayTest : public OptionsDlgTest, public testing::WithParamInterface<SBadDelayCase> {};

// OK reads the delay before promptOnSendButton and stops at a bad one. The prompt box is cleared
// here so that reading on past the error would change the record.
TEST_P(OptionsDlgBadDelayTest, IsRefusedWithTheFocusOnTheField) {
  Script()
      .SetCheck(kIdDelaySending, true)
      .Type(kIdDelaySeconds, GetParam().text)
      .SetCheck(kIdPromptOnSendButton, false)
      .Click(kIdOptionsOk)
      .Do([](const sim::CHeadlessDialogView& view) { EXPECT_EQ(view.FocusId(), kIdDelaySeconds); })
      .Click(kIdOptionsCancel);
  EXPECT_EQ(Show(), ui::kIdCancel);

  EXPECT_THAT(BoxTexts(), ElementsAre(u"Please enter a number into the field."));
  EXPECT_EQ(m_ui.Boxes().front().ownerTemplateId, kIdOptionsDlg);
  EXPECT_EQ(Control(kIdDelaySeconds).text, GetParam().text) << "the input stays as typed";
  EXPECT_EQ(m_options.delaySeconds, 0);
  EXPECT_EQ(m_options.promptOnSendButton, 1) << "read after the delay, so never reached";
  EXPECT_FALSE(File());
}

// "12a" must not be taken as 12, and 2147483648 is one more than a signed 32-bit field can hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, OptionsDlgBadDelayTest,
    testing::Values(SBadDelayCase{"DigitsThenLetter", u"12a"}, SBadDelayCase{"PastedWords", u"ten"},
                    SBadDelayCase{"BeyondSigned32Bits", u"2147483648"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsDlgTest, AnEmptiedDelayIsNoDelayAtTheNextShowing) {
  // A stored delay makes the edit start enabled, so the script can type without checking the box
  // first.
  m_options.delaySeconds = 15;
  Script().Type(kIdDelaySeconds, u"").Click(kIdOptionsOk);
  EXPECT_EQ(Show(), ui::kIdOk);
  EXPECT_EQ(m_options.delaySeconds, 0);

  // The first script is used up, so the second showing needs its own. Its dialog is new and starts
  // from the record that now holds 0.
  Script().PressEscape();
  Show();
  EXPECT_FALSE(Control(kIdDelaySending).checked);
  EXPECT_FALSE(Control(kIdDelaySeconds).enabled);
}

// The spin can only stand at its maximum here, so OK must take the delay from the edit's text;
// reading the spin would silently shorten it.
TEST_F(OptionsDlgTest, ADelayBeyondTheSpinRangeSurvivesAnOk) {
  m_options.delaySeconds = 5000000;
  Script().Click(kIdOptionsOk);
  EXPECT_EQ(Show(), ui::kIdOk);
  EXPECT_EQ(m_options.delaySeconds, 5000000);
}

TEST_F(OptionsDlgTest, AFailedSaveStillClosesWithTheValuesInForce) {
  // Saving goes through this temporary file, so blocking its creation makes the save fail. The
  // dialog still closes as OK and shows no message, and the new values apply in memory.
  m_os.Files().FailFileCreation(kDataFolder + u"options.dat.tmp");
  Script().SetCheck(kIdWarnBlankContent, false).Click(kIdOptionsOk);
  EXPECT_EQ(Show(), ui::kIdOk);
  EXPECT_EQ(m_options.warnBlankContent, 0);
  EXPECT_FALSE(File());
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

// Notes the order of the calls and leaves the window alone, so closing it is up to the script.
class CMenuRecorder final : public IOptionsMenuCommands {
 public:
  void OnWebSite(ui::DialogView&) override { m_arrCalls.push_back("web site"); }
  void OnSupport(ui::DialogView&) override { m_arrCalls.push_back("support"); }
  void OnAbout(ui::DialogView&) override { m_arrCalls.push_back("about"); }

  std::vector<std::string> m_arrCalls;
};

TEST_F(OptionsDlgTest, MenuCommandsGoToTheirHandlersAndLeaveTheWindowOpen) {
  CMenuRecorder menu;
  // Escape comes last and can be played only if none of the three commands closed the window.
  Script().Menu(kIdMenuWebSite).Menu(kIdMenuSupport).Menu(kIdMenuAbout).PressEscape();
  EXPECT_EQ(Show(&menu), ui::kIdCancel);
  EXPECT_THAT(menu.m_arrCalls, ElementsAre("web site", "support", "about"));

  Script().Menu(kIdMenuAbout).PressEscape();
  EXPECT_EQ(Show(), ui::kIdCancel) << "without handlers the commands do nothing";
}

}  // namespace
}  // namespace solvane
