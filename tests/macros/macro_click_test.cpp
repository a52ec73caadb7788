/*
 * Runs the macro command from the dialog through the clipboard to the host's Paste, against a
 * simulated Outlook and a headless UI. The tests script the user's steps before the dialog opens,
 * because it runs to its end inside the call, and then read the message, clipboard, boxes and
 * paste counter. The product reaches the headless clipboard through the counting wrapper, while
 * the simulated host reads it directly, so both sides share one content. Fault tables break one
 * clipboard or host step at a time. TearDown looks for unused steps, unfreed blocks and host
 * references still held.
 */
#include "macros/macro_click.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "counting_ui.h"
#include "host/command_bars.h"
#include "host/inspector.h"
#include "host/mail_item.h"
#include "host/ref.h"
#include "macros/insert_macro_dlg.h"
#include "macros/insert_macro_template.h"
#include "macros/paste_into_inspector.h"
#include "sim/outlook/outlook.h"
#include "sim/ui/ui.h"
#include "state/addin_state.h"

namespace solvane::testing {
namespace {

using ::testing::IsEmpty;
using Field = sim::SCursor::EField;
using Step = sim::CHeadlessClipboard::Step;
namespace status = host::status;

constexpr std::u16string_view kSubject = u"Hello ";
constexpr std::u16string_view kBody = u"Dear ,";
constexpr std::u16string_view kFailedClipboard = u"Failed to put the macro variable on the clipboard!";
constexpr std::u16string_view kActivateFirst = u"Please activate the inspector window before inserting a macro variable.";

// One compose window, active, with its cursor in the body behind "Dear "; the clipboard holds "old".
class MacroClickTest : public ::testing::Test {
 protected:
  MacroClickTest() {
    // The host's Paste fetches its text through this callback. The counter lets a test tell a
    // Paste that never read the clipboard from one that changed nothing.
    m_outlook.SetClipboard([this] {
      ++m_nPasteReads;
      return m_headless.Clipboard().Text();
    });
    // A known earlier content lets the tests distinguish an untouched clipboard from an emptied or
    // overwritten one.
    m_headless.Clipboard().SetText(u"old");
    m_spMail = m_outlook.NewMail({.Subject = std::u16string(kSubject), .Body = std::u16string(kBody)});
    m_spWindow = m_outlook.NewInspector(m_spMail.Get());
    // Offset 5 lies between the space and the comma of "Dear ,", so a paste here must land inside
    // the text and not at its end.
    m_outlook.SetCursor(m_spMail.Get(), {Field::Body, 5});
    // Set directly, with no window tracking behind it, so a test that closes the window has to
    // empty this itself.
    m_state.ActiveInspector = m_spWindow;
  }

  void TearDown() override {
    EXPECT_THAT(m_headless.Errors(), IsEmpty());
    EXPECT_THAT(m_headless.User().Leftovers(), IsEmpty());
    EXPECT_EQ(m_ui.Live(), 0) << "a clipboard block was not freed";
    // The state, the window and the mail each hold host references, so all three are released
    // before the count is taken.
    m_state.ActiveInspector.Reset();
    m_spWindow.Reset();
    m_spMail.Reset();
    EXPECT_EQ(m_outlook.References(), 0);
  }

  sim::CWindowScript& InsertMacroWindow() { return m_headless.User().OnWindow(kIdInsertMacroDlg); }
  sim::SMailInfo Mail(const host::IObject* item) const { return m_outlook.InspectMail(item).value().Current; }
  void ExpectMailUnchanged() const {
    EXPECT_EQ(Mail(m_spMail.Get()).Subject, kSubject);
    EXPECT_EQ(Mail(m_spMail.Get()).Body, kBody);
  }
  void ExpectOneBox(std::u16string_view text, ui::MessageIcon icon, int ownerTemplateId) {
    const auto& boxes = m_headless.Boxes();
    // Stops before the first element is read if there was no box, and also rejects a second one.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, u"Solvane");
    EXPECT_EQ(boxes[0].icon, icon);
    EXPECT_EQ(boxes[0].buttons, ui::MessageButtons::kOk);
    EXPECT_EQ(boxes[0].ownerTemplateId, ownerTemplateId);
  }

  sim::COutlook m_outlook;
  sim::CHeadlessUi m_headless;
  // Keeps a reference to m_headless and so has to be declared after it.
  CCountingUi m_ui{m_headless};
  SAddinState m_state;
  // Declared after m_outlook, so on destruction these references go before the simulated host they
  // point into.
  host::Ref<host::IMailItem> m_spMail;
  host::Ref<host::IInspector> m_spWindow;
  int m_nPasteReads = 0;  // how often the host's Paste read the clipboard
};

struct SInsertCase {
  const char* name;
  // Scripts the user's clicks, ending with the one that inserts.
  std::function<void(sim::CWindowScript&)> choose;
  Field field;
  std::u16string macro;
};

class MacroInsertTest : public MacroClickTest, public ::testing::WithParamInterface<SInsertCase> {};

TEST_P(MacroInsertTest, TheChosenMacroIsPastedAtTheCursorAndLeftOnTheClipboard) {
  const SInsertCase& c = GetParam();
  // Offset 99 is past the end of both six-character texts, and the expected result is the macro
  // appended to the field.
  m_outlook.SetCursor(m_spMail.Get(), {c.field, 99});
  c.choose(InsertMacroWindow());

  OnMacroClick(m_state, m_ui);

  const sim::SMailInfo mail = Mail(m_spMail.Get());
  if (c.field == Field::Subject) {
    EXPECT_EQ(mail.Subject, std::u16string(kSubject) + c.macro);
    EXPECT_EQ(mail.Body, kBody);
  } else {
    EXPECT_EQ(mail.Subject, kSubject);
    EXPECT_EQ(mail.Body, std::u16string(kBody) + c.macro);
  }
  // The macro replaces the earlier content and stays there after the paste; "old" is not put back.
  EXPECT_EQ(m_headless.Clipboard().Text(), c.macro);
  EXPECT_EQ(m_headless.LastWindow(kIdInsertMacroDlg).result, ui::kIdOk);
  EXPECT_THAT(m_headless.Boxes(), IsEmpty());
  // One insertion obtains one memory block. TearDown then checks that it was freed.
  EXPECT_EQ(m_ui.Allocated(), 1);
}

// The first two rows click no radio button and get the full name, so that choice is preset, and
// Enter acts as Insert. The last row clicks 272 and then 275: the later choice wins, and it goes
// into the subject instead of the body.
INSTANTIATE_TEST_SUITE_P(
    Table, MacroInsertTest,
    ::testing::Values(
        SInsertCase{"InsertStraightAwayGivesTheFullName", [](sim::CWindowScript& s) { s.Click(kIdInsertMacroInsert); },
                    Field::Body, u"<%RECIPIENT_FULL_NAME%>"},
        SInsertCase{"EnterPressesInsert", [](sim::CWindowScript& s) { s.PressEnter(); }, Field::Body,
                    u"<%RECIPIENT_FULL_NAME%>"},
        SInsertCase{"FirstName", [](sim::CWindowScript& s) { s.Click(272).Click(kIdInsertMacroInsert); }, Field::Body,
                    u"<%RECIPIENT_FIRST_NAME%>"},
        SInsertCase{"LastName", [](sim::CWindowScript& s) { s.Click(273).Click(kIdInsertMacroInsert); }, Field::Body,
                    u"<%RECIPIENT_LAST_NAME%>"},
        SInsertCase{"EmailAddress", [](sim::CWindowScript& s) { s.Click(274).Click(kIdInsertMacroInsert); },
                    Field::Body, u"<%RECIPIENT_EMAIL_ADDRESS%>"},
        SInsertCase{"DistributionListIntoTheSubject",
                    [](sim::CWindowScript& s) { s.Click(272).Click(275).Click(kIdInsertMacroInsert); },
                    Field::Subject, u"<%DISTRIBUTION_LIST_NAME%>"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SWayOutCase {
  const char* name;
  std::function<void(sim::CWindowScript&)> leave;
};

class MacroCancelTest : public MacroClickTest, public ::testing::WithParamInterface<SWayOutCase> {};

TEST_P(MacroCancelTest, LeavingWithoutInsertChangesNeitherTheMessageNorTheClipboard) {
  sim::CWindowScript& window = InsertMacroWindow();
  // A macro is chosen before leaving, so a command that ignored the dialog's result would have
  // something to paste and would be noticed.
  window.Click(273);
  GetParam().leave(window);

  OnMacroClick(m_state, m_ui);

  ExpectMailUnchanged();
  EXPECT_EQ(m_headless.Clipboard().Text(), u"old");
  // All three ways out must give the same result, since the command distinguishes only inserting
  // from leaving.
  EXPECT_EQ(m_headless.LastWindow(kIdInsertMacroDlg).result, ui::kIdCancel);
  EXPECT_THAT(m_headless.Boxes(), IsEmpty());
  EXPECT_EQ(m_nPasteReads, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MacroCancelTest,
    ::testing::Values(SWayOutCase{"CancelButton", [](sim::CWindowScript& s) { s.Click(kIdInsertMacroCancel); }},
                      SWayOutCase{"Escape", [](sim::CWindowScript& s) { s.PressEscape(); }},
                      SWayOutCase{"CloseBox", [](sim::CWindowScript& s) { s.PressCloseBox(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The window as it would be if its radio buttons had all been cleared.
class CInsertMacroDlgWithoutChoice final : public CInsertMacroDlg {
 public:
  using CInsertMacroDlg::CInsertMacroDlg;
  void OnInitDialog(ui::DialogView& view) override {
    // The base call has to come first: it sets up the preset choice, which the loop then clears.
    // The other way round a button would stay checked.
    CInsertMacroDlg::OnInitDialog(view);
    for (const SMacroChoice& choice : kMacroChoices) view.SetChecked(choice.id, false);
  }
};

TEST_F(MacroClickTest, InsertWithNothingCheckedWarnsInTheWindowAndKeepsItOpen) {
  // Run directly through RunModal, because OnMacroClick would not open this derived dialog.
  CInsertMacroDlgWithoutChoice dialog(m_ui);
  // Insert must leave the window open, so Escape is still needed to end it. Had Insert closed it,
  // the result would not be Cancel.
  InsertMacroWindow().Click(kIdInsertMacroInsert).PressEscape();

  EXPECT_EQ(m_ui.RunModal(dialog, ui::kNoOwner), ui::kIdCancel);

  // The warning belongs to the dialog, unlike the boxes the command shows after the dialog has
  // closed, which have no owner template.
  ExpectOneBox(u"Please choose a macro variable.", ui::MessageIcon::kWarning, kIdInsertMacroDlg);
  EXPECT_TRUE(dialog.m_strMacro.empty());
}

TEST_F(MacroClickTest, WindowClosedWhileChoosingLeavesTheMacroOnTheClipboardAndAsksForAnActiveWindow) {
  InsertMacroWindow()
      .Click(275)
      .Do([&](const sim::CHeadlessDialogView&) {
        // The window goes away while the dialog is still open, between the choice and Insert.
        ASSERT_EQ(m_spWindow->Close(host::olDiscard), status::Ok);
        m_state.ActiveInspector.Reset();  // what closing a tracked window does
      })
      .Click(kIdInsertMacroInsert);

  OnMacroClick(m_state, m_ui);

  ExpectOneBox(kActivateFirst, ui::MessageIcon::kWarning, sim::kNoOwnerTemplate);
  ExpectMailUnchanged();
  // The clipboard is filled before the active window is looked for, so the macro is there for the
  // user to paste by hand.
  EXPECT_EQ(m_headless.Clipboard().Text(), u"<%DISTRIBUTION_LIST_NAME%>");
  EXPECT_EQ(m_nPasteReads, 0);
}

// The active window is read after the dialog returns, not remembered from the click. The script
// switches it while the dialog is open, and only the second message may change.
TEST_F(MacroClickTest, TheMacroGoesIntoTheWindowActiveWhenTheDialogCloses) {
  host::Ref<host::IMailItem> spOther = m_outlook.NewMail({.Body = u"Hi "});
  host::Ref<host::IInspector> spOtherWindow = m_outlook.NewInspector(spOther.Get());
  // Offset 3 is the end of "Hi ", so the macro is appended.
  m_outlook.SetCursor(spOther.Get(), {Field::Body, 3});
  InsertMacroWindow()
      .Click(272)
      .Do([&](const sim::CHeadlessDialogView&) { m_state.ActiveInspector = spOtherWindow; })
      .Click(kIdInsertMacroInsert);

  OnMacroClick(m_state, m_ui);

  EXPECT_EQ(Mail(spOther.Get()).Body, u"Hi <%RECIPIENT_FIRST_NAME%>");
  ExpectMailUnchanged();
}

struct SClipboardFaultCase {
  const char* name;
  Step failing;
  bool pasted;
  // No value means the clipboard was emptied and took no text, which differs from still holding
  // "old".
  std::optional<std::u16string> clipboard;  // afterwards
  // Zero only when obtaining the memory is itself the failing step.
  int allocated;
};

class MacroClipboardFaultTest : public MacroClickTest, public ::testing::WithParamInterface<SClipboardFaultCase> {};

TEST_P(MacroClipboardFaultTest, NothingIsPastedUnlessTheClipboardTookTheMacro) {
  const SClipboardFaultCase& c = GetParam();
  m_headless.Clipboard().Fail(c.failing);
  InsertMacroWindow().Click(274).Click(kIdInsertMacroInsert);

  OnMacroClick(m_state, m_ui);

  EXPECT_EQ(m_headless.Clipboard().Text(), c.clipboard);
  // Holds in every row, including the one where closing reports a failure.
  EXPECT_FALSE(m_headless.Clipboard().IsOpen());
  EXPECT_EQ(m_ui.Allocated(), c.allocated);
  if (c.pasted) {
    // The cursor is still at the fixture's offset 5, so the macro stands before the comma.
    EXPECT_EQ(Mail(m_spMail.Get()).Body, u"Dear <%RECIPIENT_EMAIL_ADDRESS%>,");
    EXPECT_THAT(m_headless.Boxes(), IsEmpty());
  } else {
    EXPECT_EQ(m_nPasteReads, 0) << "Paste was executed";
    ExpectMailUnchanged();
    ExpectOneBox(kFailedClipboard, ui::MessageIcon::kError, sim::kNoOwnerTemplate);
  }
}

// The rows follow the order of the steps: obtain memory, open, empty, set the text, close. A
// failed open leaves "old" but already has a block to free. A refused block comes after the
// emptying, so "old" is lost. Failures of emptying or closing do not stop the paste, because what
// counts is that the text was taken.
INSTANTIATE_TEST_SUITE_P(
    Table, MacroClipboardFaultTest,
    ::testing::Values(
        // The memory is obtained before the clipboard is emptied, so the earlier content survives.
        SClipboardFaultCase{"MemoryCannotBeObtained", Step::kAllocate, false, u"old", 0},
        SClipboardFaultCase{"ClipboardCannotBeOpened", Step::kOpen, false, u"old", 1},
        SClipboardFaultCase{"ClipboardRefusesTheBlock", Step::kSetText, false, std::nullopt, 1},
        SClipboardFaultCase{"EmptyingFailsButTheTextIsTaken", Step::kEmpty, true, u"<%RECIPIENT_EMAIL_ADDRESS%>", 1},
        SClipboardFaultCase{"ClosingFailsAfterTheTextIsTaken", Step::kClose, true, u"<%RECIPIENT_EMAIL_ADDRESS%>",
                            1}),
    [](const auto& info) { return std::string(info.param.name); });

struct SHostFaultCase {
  const char* name;
  const char* member;
  host::Status result;  // of the failing call; a success gives no object
  host::Status paste;   // what PasteIntoActiveInspector reports
};

class MacroHostFaultTest : public MacroClickTest, public ::testing::WithParamInterface<SHostFaultCase> {};

TEST_P(MacroHostFaultTest, AFailedPasteEndsTheCommandQuietly) {
  const SHostFaultCase& c = GetParam();
  // Stays planned for the whole test, so the direct call at the end meets the same fault as the
  // command.
  m_outlook.Faults().Add({.Member = c.member, .Result = c.result});
  InsertMacroWindow().Click(kIdInsertMacroInsert);

  OnMacroClick(m_state, m_ui);

  ExpectMailUnchanged();
  EXPECT_EQ(m_nPasteReads, 0);
  EXPECT_THAT(m_headless.Boxes(), IsEmpty());
  // The host is reached only after the clipboard took the macro, so the text is there even though
  // the paste failed.
  EXPECT_EQ(m_headless.Clipboard().Text(), u"<%RECIPIENT_FULL_NAME%>");
  // The command shows no box for these failures, so the status is read by calling the paste step
  // again directly.
  EXPECT_EQ(PasteIntoActiveInspector(m_state, m_ui, host::kPasteControlId), c.paste);
}

// Unreadable command bars and a missing control both count as nothing to do and report Ok. A
// failing FindControl or Execute passes its own status on, so Exception comes back as Exception
// and Fail as Fail.
INSTANTIATE_TEST_SUITE_P(
    Table, MacroHostFaultTest,
    ::testing::Values(
        SHostFaultCase{"CommandBarsCannotBeRead", "Inspector.get_CommandBars", status::Fail, status::Ok},
        SHostFaultCase{"CommandBarsGiveNoObject", "Inspector.get_CommandBars", status::Ok, status::Ok},
        SHostFaultCase{"FindControlFails", "CommandBars.FindControl", status::Exception, status::Exception},
        SHostFaultCase{"NoPasteControl", "CommandBars.FindControl", status::Ok, status::Ok},
        SHostFaultCase{"ExecuteFails", "CommandBarControl.Execute", status::Fail, status::Fail}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane::testing
