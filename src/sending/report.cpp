/*
 * Keeps the rows of the send report in memory beside the list control that shows them, and writes
 * them to a file the user picks. Prepare has to come before the first row, since it sets up the
 * column and clears the stored rows. An added row goes to both places, whole in memory and
 * shortened in the list, and saving reads the memory copy.
 */
#include "sending/report.h"

#include <optional>
#include <utility>

#include "sending/report_file.h"
#include "ui/message_box.h"

namespace solvane {
namespace {

constexpr ui::SImageStrip kStatusImages{kStatusStripBitmapId, 16, 16, 0xFFFFFF};  // white is transparent

constexpr ui::SFileDialog kSaveDialog{
    .filter = u"Text Files(*.txt)|*.txt|",
    .defaultExtension = u"txt",
    .initialName = u"Report.txt",
    .title = u"",
    .options = ui::FileDialogOption::kHideReadOnly | ui::FileDialogOption::kPathMustExist |
               ui::FileDialogOption::kOverwritePrompt | ui::FileDialogOption::kCreatePrompt,
};

}  // namespace

void CSendReport::Prepare(ui::DialogView& view) {
  view.SetListImages(kReportListId, kStatusImages);
  view.AddListColumn(kReportListId, u"Report", 520);
  m_arrItems.clear();
}

void CSendReport::AddReportItem(ui::DialogView& view, ReportStatus status, std::u16string text) {
  m_arrItems.push_back({status, std::move(text)});
  // The text is read back from the stored row because the parameter has been moved from; the
  // status value doubles as the image index.
  const int nRow = view.AddListRow(kReportListId, static_cast<int>(status), ListedText(m_arrItems.back().text));
  view.EnsureListRowVisible(kReportListId, nRow);
}

void CSendReport::OnSaveReport(ui::DialogView& view) {
  if (m_arrItems.empty()) {
    Tell(view, u"There are not any report items in the list.", ui::MessageIcon::kInformation);
    return;
  }
  const std::optional<std::u16string> path = m_ui.ChooseSaveFile(kSaveDialog, ui::Owner(view));
  // No path means no file was chosen, so the command ends without a message.
  if (!path) return;
  if (os::IsOk(WriteReport(m_os, *path, m_arrItems)))
    Tell(view, u"Successfully saved the report list to the file.", ui::MessageIcon::kInformation);
  else
    Tell(view, u"Failed to save the report list to the file!", ui::MessageIcon::kError);
}

void CSendReport::Tell(ui::DialogView& view, std::u16string_view text, ui::MessageIcon icon) {
  ui::Tell(m_ui, ui::Owner(view), text, icon);
}

}  // namespace solvane
