/*
 * Checks the report list of a send run, from its display in a window to its saved file. A headless
 * user interface plays scripted clicks and file choices, and an in-memory system holds the files,
 * so the tests can read back list rows, message boxes, dialogs and bytes. The script and any file
 * faults must be set up before the window is run, because the run is modal and plays them to the
 * end. Failure cases share the same window fixture, and the last tests call WriteReport without a
 * window.
 */
#include "sending/report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "address_file_bytes.h"
#include "conformance/test_dialog.h"
#include "sending/report_file.h"
#include "sim/os/os.h"
#include "sim/ui/ui.h"

namespace solvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kSaveReportId = 229;
constexpr int kCloseId = 230;

// A window with the report list and the two buttons of the send window that the report serves.
constexpr ui::SControlTemplate kControls[] = {
    kReportListControl,
    {kSaveReportId, ui::ControlKind::kPushButton, u"&Save Report...", {210, 213, 78, 14}},
    {kCloseId, ui::ControlKind::kPushButton, u"&Close", {300, 213, 78, 14}},
};
// The id links the window to its script, and is compared with the owner of message boxes and file
// dialogs.
constexpr ui::SDialogTemplate kTemplate{204, u"Report", 390, 239, ui::WindowStyle::kCaption, kControls};

constexpr std::u16string_view kReportPath = u"/Users/user/Report.txt";
constexpr std::u16string_view kNoRows = u"There are not any report items in the list.";
constexpr std::u16string_view kSaved = u"Successfully saved the report list to the file.";
constexpr std::u16string_view kNotSaved = u"Failed to save the report list to the file!";

const std::vector<SReportItem> kTwoRows = {
    {ReportStatus::Succeeded, u"Mary Lee (mary@example.com) - OK"},
    {ReportStatus::UserCancel, u"User cancel"},
};
// Each row is the status word, a tab, the text, another tab and a CR LF pair, the last row
// included.
constexpr std::u16string_view kTwoRowsText =
    u"SUCCEEDED\tMary Lee (mary@example.com) - OK\t\r\nUSER CANCEL\tUser cancel\t\r\n";

// Shows the report window: the report is prepared, given `rows` and saved once per Save click scripted.
class ReportWindowTest : public ::testing::Test {
 protected:
  // The folder has to exist before a save; the MissingFolder case shows that a report is not
  // written into one that does not.
  ReportWindowTest() { m_os.Files().PutFolder(u"/Users/user"); }

  // Queues all clicks first, then runs the window until the Close click ends it. Tests that expect
  // a file dialog must queue its answer before calling this.
  void Run(const std::vector<SReportItem>& rows, int nSaves) {
    conformance::TestDialog dialog(kTemplate);
    dialog.m_onInit = [&](ui::DialogView& view) {
      // Sets up the list before the first row is added.
      m_report.Prepare(view);
      for (const SReportItem& row : rows) m_report.AddReportItem(view, row.status, row.text);
    };
    dialog.m_onCommand = [&](int id, ui::DialogView& view) {
      if (id == kSaveReportId) m_report.OnSaveReport(view);
      if (id == kCloseId) view.EndDialog(ui::kIdCancel);
    };
    sim::CWindowScript& script = m_ui.User().OnWindow(kTemplate.id);
    for (int n = 0; n < nSaves; ++n) script.Click(kSaveReportId);
    // Without a last click on Close nothing would end the modal window.
    script.Click(kCloseId);
    m_ui.RunModal(dialog, ui::kNoOwner);
    EXPECT_THAT(m_ui.Errors(), IsEmpty());
    // Scripted input that was not used fails the test, so an expected file dialog that does not
    // open is noticed.
    EXPECT_THAT(m_ui.User().Leftovers(), IsEmpty());
  }

  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> arrTexts;
    for (const sim::SBoxRecord& box : m_ui.Boxes()) arrTexts.push_back(box.text);
    return arrTexts;
  }

  // Reads the list as the window last had it, which works after the window has closed.
  const sim::SControlState& List() const { return m_ui.LastWindow(kTemplate.id).Control(kReportListId); }

  sim::CHeadlessUi m_ui;
  sim::CMemoryOs m_os;
  // Must stay below m_ui and m_os: members are constructed in order of declaration, and the report
  // is given both.
  CSendReport m_report{m_ui, m_os};
};

TEST_F(ReportWindowTest, ListShowsOneReportColumnWithStatusImagesAndEveryRowLast) {
  Run(kTwoRows, 0);
  const sim::SControlState& list = List();
  ASSERT_TRUE(list.images.has_value());
  EXPECT_EQ(list.images->bitmapId, kStatusStripBitmapId);
  EXPECT_EQ(list.images->cellWidth, 16);
  EXPECT_EQ(list.images->cellHeight, 16);
  EXPECT_EQ(list.images->maskColor, 0xFFFFFFu);
  ASSERT_EQ(list.columns.size(), 1u);
  EXPECT_EQ(list.columns[0].heading, u"Report");
  EXPECT_EQ(list.columns[0].width, 520);
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[0].image, 0);
  EXPECT_EQ(list.rows[1].image, 6);
  EXPECT_EQ(list.rows[1].text, u"User cancel");
  // Row indexes start at 0, so 1 is the second of the two rows.
  EXPECT_EQ(list.visibleRow, 1);  // the last row added is scrolled into view
  EXPECT_EQ(m_report.Items().size(), 2u);
}

TEST_F(ReportWindowTest, LongRowIsCutInTheListButKeptAndWrittenWhole) {
  // 1503 units, with "END" well behind the point where the list cuts the text.
  const std::u16string strLong = std::u16string(1500, u'x') + u"END";
  m_ui.User().ChooseFile(std::u16string(kReportPath));
  Run({{ReportStatus::Failed, strLong}}, 1);

  // Only the displayed copy is shortened, to 1023 units. The stored item and the file below keep
  // the full text.
  EXPECT_EQ(List().rows.at(0).text, strLong.substr(0, 1023));
  EXPECT_EQ(m_report.Items()[0].text, strLong);
  EXPECT_EQ(m_os.Files().FileBytes(kReportPath), Utf16Le(u"FAILED\t" + strLong + u"\t\r\n"));
}

TEST_F(ReportWindowTest, SaveWritesUtf16LittleEndianLinesWithoutByteOrderMark) {
  m_ui.User().ChooseFile(std::u16string(kReportPath));
  Run(kTwoRows, 1);

  const auto bytes = m_os.Files().FileBytes(kReportPath);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, Utf16Le(kTwoRowsText));
  // The first character is "S", 0x53, with its low byte first. A byte order mark would put 0xFF
  // and 0xFE here.
  EXPECT_THAT(std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + 2), ElementsAre(0x53, 0x00));
  ASSERT_EQ(m_ui.Boxes().size(), 1u);
  const sim::SBoxRecord& box = m_ui.Boxes()[0];
  EXPECT_EQ(box.text, kSaved);
  EXPECT_EQ(box.caption, u"Solvane");
  EXPECT_EQ(box.icon, ui::MessageIcon::kInformation);
  EXPECT_EQ(box.buttons, ui::MessageButtons::kOk);
  EXPECT_EQ(box.ownerTemplateId, kTemplate.id);
}

TEST_F(ReportWindowTest, SaveDialogOffersTextFilesAndAsksBeforeOverwritingOrCreating) {
  m_ui.User().ChooseFile(u"/Users/user/run");  // no extension typed
  Run(kTwoRows, 1);

  ASSERT_EQ(m_ui.FileDialogs().size(), 1u);
  const sim::SFileDialogRecord& dialog = m_ui.FileDialogs()[0];
  EXPECT_TRUE(dialog.save);
  EXPECT_EQ(dialog.filter, u"Text Files(*.txt)|*.txt|");
  EXPECT_EQ(dialog.defaultExtension, u"txt");
  EXPECT_EQ(dialog.initialName, u"Report.txt");
  EXPECT_EQ(dialog.options, ui::FileDialogOption::kHideReadOnly | ui::FileDialogOption::kPathMustExist |
                                ui::FileDialogOption::kOverwritePrompt | ui::FileDialogOption::kCreatePrompt);
  EXPECT_EQ(dialog.ownerTemplateId, kTemplate.id);
  // The default extension was added to the typed name, so "run" was saved as "run.txt".
  EXPECT_TRUE(m_os.Files().FileExists(u"/Users/user/run.txt"));
}

// The report takes 142 bytes, 71 units of two bytes each. If the old file were not cut to length,
// the rest of its 4000 bytes would remain after the report.
TEST_F(ReportWindowTest, SavingTwiceToTheSamePathReplacesTheFileEntirely) {
  m_os.Files().PutFile(kReportPath, std::vector<std::uint8_t>(4000, 'x'));  // longer than the report
  m_ui.User().ChooseFile(std::u16string(kReportPath));
  m_ui.User().ChooseFile(std::u16string(kReportPath));
  Run(kTwoRows, 2);

  EXPECT_EQ(m_os.Files().FileBytes(kReportPath), Utf16Le(kTwoRowsText));
  EXPECT_THAT(BoxTexts(), ElementsAre(kSaved, kSaved));
  // A handle left open by either save would be counted here.
  EXPECT_EQ(m_os.Files().OpenHandleCount(kReportPath), 0u);
}

// What a save ends with when it does not succeed.
struct SSaveFailureCase {
  const char* name;
  std::vector<SReportItem> rows;
  // Prepares the file system so that the save fails; empty when nothing needs preparing.
  std::function<void(sim::CMemoryFileSystem&)> arrange;
  std::optional<std::u16string> chosen;  // nothing: the user cancels the dialog
  // Zero means that the save must end before a file dialog is shown.
  std::size_t fileDialogs;
  std::vector<std::u16string> boxes;
  // Compared once per box shown, so it has no effect in the case that expects none.
  ui::MessageIcon icon;
};

void PrintTo(const SSaveFailureCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter through WithParamInterface, because the base already is a complete fixture
// and TestWithParam would bring in a second ::testing::Test.
class ReportSaveFailureTest : public ReportWindowTest, public ::testing::WithParamInterface<SSaveFailureCase> {};

TEST_P(ReportSaveFailureTest, TellsTheUserAndKeepsTheReport) {
  const SSaveFailureCase& c = GetParam();
  if (c.arrange) c.arrange(m_os.Files());
  // An answer is queued only if a dialog is expected; otherwise it would be left over and fail the
  // check in Run.
  if (c.fileDialogs > 0) {
    if (c.chosen) {
      m_ui.User().ChooseFile(*c.chosen);
    } else {
      m_ui.User().CancelFileDialog();
    }
  }
  Run(c.rows, 1);

  EXPECT_EQ(m_ui.FileDialogs().size(), c.fileDialogs);
  EXPECT_EQ(BoxTexts(), c.boxes);
  for (const sim::SBoxRecord& box : m_ui.Boxes()) {
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.caption, u"Solvane");
    EXPECT_EQ(box.ownerTemplateId, kTemplate.id);
  }
  // A failed or cancelled save must not drop rows, so the user can try again.
  EXPECT_EQ(m_report.Items().size(), c.rows.size());
}

// An empty report ends with a message and no dialog, and a cancelled dialog ends silently. The
// other four choose a path and get the same error box, whether the file cannot be created, cannot
// be written, lies in a missing folder, or opens normally and then runs out of space after 10
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportSaveFailureTest,
    ::testing::Values(
        SSaveFailureCase{"NoRowsShowsNoDialog", {}, nullptr, std::nullopt, 0, {std::u16string(kNoRows)},
                         ui::MessageIcon::kInformation},
        SSaveFailureCase{"CancelledDialogSaysNothing", kTwoRows, nullptr, std::nullopt, 1, {}, ui::MessageIcon::kError},
        SSaveFailureCase{"FileThatCannotBeCreated", kTwoRows,
                         [](sim::CMemoryFileSystem& files) { files.FailFileCreation(kReportPath); },
                         std::u16string(kReportPath), 1, {std::u16string(kNotSaved)}, ui::MessageIcon::kError},
        SSaveFailureCase{"ReadOnlyFile", kTwoRows,
                         [](sim::CMemoryFileSystem& files) {
                           // The file has to exist first, so that what fails is opening it for
                           // writing and not creating it.
                           files.PutFile(kReportPath, {});
                           files.DenyAccess(kReportPath, os::FileAccess::kWrite);
                         },
                         std::u16string(kReportPath), 1, {std::u16string(kNotSaved)}, ui::MessageIcon::kError},
        SSaveFailureCase{"MissingFolder", kTwoRows, nullptr, std::u16string(u"/Nowhere/Report.txt"), 1,
                         {std::u16string(kNotSaved)}, ui::MessageIcon::kError},
        SSaveFailureCase{"DiskFullAfterOpening", kTwoRows,
                         [](sim::CMemoryFileSystem& files) { files.SetDiskFullAt(kReportPath, 10); },
                         std::u16string(kReportPath), 1, {std::u16string(kNotSaved)}, ui::MessageIcon::kError}),
    [](const auto& info) { return std::string(info.param.name); });

// The partial file is not deleted. At two bytes per unit, the limit of 10 bytes leaves "SUCCE",
// the first five letters of "SUCCEEDED".
TEST(WriteReportTest, DiskFullLeavesThePartlyWrittenFile) {
  sim::CMemoryOs os;
  os.Files().PutFolder(u"/out");
  os.Files().SetDiskFullAt(u"/out/r.txt", 10);

  // The status of the failed write is returned as it is, not reduced to a general failure.
  EXPECT_EQ(WriteReport(os, u"/out/r.txt", kTwoRows), os::Status::kDiskFull);
  const std::vector<std::uint8_t> expected = Utf16Le(kTwoRowsText);
  EXPECT_EQ(os.Files().FileBytes(u"/out/r.txt"), std::vector<std::uint8_t>(expected.begin(), expected.begin() + 10));
}

// Only failure is required here, not a particular status.
TEST(WriteReportTest, EmptyPathFails) {
  sim::CMemoryOs os;
  EXPECT_FALSE(os::IsOk(WriteReport(os, u"", kTwoRows)));
}

}  // namespace
}  // namespace solvane
