/*
 * Shows real message boxes and file dialogs through CWindowsUi and answers them from a second
 * thread. The call that shows a box blocks the test thread until the box closes, so each test
 * first makes a WindowDriver, which waits for a window with the given caption and runs the script
 * on it. The scripts look at owner, text and buttons and then press one; the test thread checks
 * the returned id or path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "conformance/test_dialog.h"
#include "temp_folder.h"
#include "win32/ui/ui.h"
#include "window_driver.h"

namespace solvane::win32 {
namespace {

using conformance::TestDialog;
using testing::WindowDriver;
namespace form = conformance::form;
using namespace std::chrono_literals;

// The id of a message box's text.
constexpr int kMessageBoxText = 0xFFFF;

class Win32BoxesTest : public ::testing::Test {
 protected:
  CWindowsUi m_ui{::GetModuleHandleW(nullptr)};
  TestDialog m_dialog{form::kTemplate};
};

TEST_F(Win32BoxesTest, OwnerlessQuestionAnswersWithThePressedButton) {
  WindowDriver driver(L"Solvane", [](HWND hBox) {
    testing::Screenshot("win32-question-box");
    EXPECT_EQ(testing::ItemText(hBox, kMessageBoxText), L"Send to each person?");
    EXPECT_EQ(::GetWindow(hBox, GW_OWNER), nullptr);
    // A box with Yes and No alone has no control with this id, so finding one shows that the third
    // button was asked for.
    EXPECT_NE(::GetDlgItem(hBox, IDCANCEL), nullptr) << "Yes, No and Cancel";
    testing::Click(hBox, IDNO);
  });
  EXPECT_EQ(m_ui.ShowMessageBox({u"Send to each person?", u"Solvane", ui::MessageIcon::kQuestion,
                                 ui::MessageButtons::kYesNoCancel},
                                ui::kNoOwner),
            ui::kIdNo);
}

TEST_F(Win32BoxesTest, BoxInsideAWindowIsOwnedByIt) {
  m_dialog.m_onCommand = [&](int id, ui::DialogView& view) {
    // Only the push button opens the box. Any other command, such as the cancel at the end of the
    // script, ends the dialog with its own id.
    if (id != form::kPush) return view.EndDialog(id);
    EXPECT_EQ(m_ui.ShowMessageBox({u"Saved.", u"Solvane", ui::MessageIcon::kInformation, ui::MessageButtons::kOk},
                                  ui::Owner(view)),
              ui::kIdOk);
  };
  WindowDriver driver(L"Every Control", [](HWND hDialog) {
    ::PostMessageW(::GetDlgItem(hDialog, form::kPush), BM_CLICK, 0, 0);
    // The click above is posted because a sent one would return only after the box had closed, and
    // this script is what closes it.
    const HWND hBox = testing::WaitForDialog(L"Solvane");
    ASSERT_NE(hBox, nullptr);
    EXPECT_EQ(::GetWindow(hBox, GW_OWNER), hDialog);
    EXPECT_EQ(::GetDlgItem(hBox, IDCANCEL), nullptr) << "OK alone";
    testing::Click(hBox, IDOK);
    // The owner is disabled while its modal box is up, so the dialog's cancel has to wait until
    // the box is gone.
    ASSERT_TRUE(testing::WaitUntilGone(hBox));
    testing::Click(hDialog, ui::kIdCancel);
  });
  EXPECT_EQ(m_ui.RunModal(m_dialog, ui::kNoOwner), ui::kIdCancel);
}

// The common dialogs' file name box.
constexpr int kFileNameCombo = 0x047C;
constexpr int kFileNameEdit = 0x0480;

void ChooseName(HWND hDialog, const std::u16string& name) {
  // wchar_t is 16 bits wide on Windows, so copying unit by unit keeps surrogate pairs whole.
  const std::wstring strName(name.begin(), name.end());
  HWND hName = ::GetDlgItem(hDialog, kFileNameCombo);
  // Tried when the dialog has no control with the combo's id.
  if (!hName) hName = ::GetDlgItem(hDialog, kFileNameEdit);
  // A failed assertion leaves only this function; the script that called it runs on.
  ASSERT_NE(hName, nullptr);
  ::SendMessageW(hName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strName.c_str()));
  testing::Click(hDialog, IDOK);
}

TEST_F(Win32BoxesTest, SaveDialogAddsTheDefaultExtension) {
  // Declared before the driver: locals go in reverse order, so the driver's thread has ended
  // before the folder is removed.
  testing::TempFolder temp;
  WindowDriver driver(L"Save Report", [&](HWND hDialog) {
    testing::Screenshot("win32-save-dialog");
    // Typed without an extension, so the ".txt" expected below comes from the default extension,
    // and the folder shows that the suggested Report.txt was replaced.
    ChooseName(hDialog, temp.Path(u"Report"));
  });
  const std::optional<std::u16string> chosen = m_ui.ChooseSaveFile(
      {u"Text Files(*.txt)|*.txt|", u"txt", u"Report.txt", u"Save Report", ui::FileDialogOption::kHideReadOnly},
      ui::kNoOwner);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, temp.Path(u"Report.txt"));
}

TEST_F(Win32BoxesTest, OpenDialogCancelledGivesNothing) {
  WindowDriver driver(L"Open", [](HWND hDialog) { testing::Click(hDialog, IDCANCEL); });
  EXPECT_FALSE(m_ui.ChooseOpenFile({u"Text Files(*.txt)|*.txt|", u"", u"", u"",
                                    ui::FileDialogOption::kFileMustExist | ui::FileDialogOption::kPathMustExist},
                                   ui::kNoOwner));
}

TEST_F(Win32BoxesTest, ChoiceLongerThanTheLimitIsRefused) {
  testing::TempFolder temp;
  WindowDriver driver(L"Open", [&](HWND hDialog) {
    // The file name alone has 52 units, over the limit of 16 whatever the temporary folder's path
    // is.
    ChooseName(hDialog, temp.Path(u"a name far longer than the sixteen units allowed.txt"));
    // The dialog may tell the user before it gives up; close what it shows.
    if (const HWND hBox = testing::WaitForDialog(L"Open", std::chrono::seconds(1)); hBox && hBox != hDialog) testing::Click(hBox, IDOK);
    // The dialog may have closed by itself after the refusal, so it is cancelled only if it still
    // exists.
    if (::IsWindow(hDialog)) testing::Click(hDialog, IDCANCEL);
  });
  EXPECT_FALSE(m_ui.ChooseOpenFile({u"", u"", u"", u"", ui::FileDialogOption::kNone, 16}, ui::kNoOwner));
}

}  // namespace
}  // namespace solvane::win32
