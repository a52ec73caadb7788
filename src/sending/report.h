#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "os/os.h"
#include "sending/report_item.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"
#include "ui/ui.h"

namespace solvane {

// The bitmap resource holding the status pictures: one 16 by 16 cell per ReportStatus, in value order.
inline constexpr int kStatusStripBitmapId = 232;

// The send window's report list: a bordered report view whose clicks select whole rows.
inline constexpr int kReportListId = 231;
inline constexpr ui::SControlTemplate kReportListControl{
    kReportListId, ui::ControlKind::kListView, u"", {12, 42, 366, 162},
    ui::ControlStyle::kBorder | ui::ControlStyle::kFullRowSelect | ui::ControlStyle::kTabStop};

// What the report list shows of a row's text: its first 1023 units at most; the report keeps it whole.
inline std::u16string_view ListedText(std::u16string_view text) { return text.substr(0, 1023); }

// The send report of one showing of the send window: the rows in the order they were added, shown in the
// window's report list, and saved to a text file on request. Rows are only ever appended.
class CSendReport {
 public:
  CSendReport(ui::Ui& ui, os::Os& os) : m_ui(ui), m_os(os) {}

  // Once when the window opens: gives the list its status images and its one column, and empties the report.
  void Prepare(ui::DialogView& view);

  // Appends a row and shows its ListedText as the list's last line, scrolled into view.
  void AddReportItem(ui::DialogView& view, ReportStatus status, std::u16string text);

  // The Save Report command: asks for a file and writes the report into it, telling the user the outcome.
  void OnSaveReport(ui::DialogView& view);

  std::span<const SReportItem> Items() const { return m_arrItems; }

 private:
  void Tell(ui::DialogView& view, std::u16string_view text, ui::MessageIcon icon);

  ui::Ui& m_ui;
  os::Os& m_os;
  std::vector<SReportItem> m_arrItems;
};

}  // namespace solvane
