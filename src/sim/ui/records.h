#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/ui.h"

namespace solvane::sim {

// Stands for "no owner" where records name the owning window by its template id.
inline constexpr int kNoOwnerTemplate = 0;

struct SListColumn {
  std::u16string heading;
  int width;
};

struct SListRow {
  int image;
  std::u16string text;
};

// The state of one control of a headless window.
struct SControlState {
  int id;
  ui::ControlKind kind;
  std::uint32_t style;
  ui::SDialogRect rect;
  std::u16string text;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  int low = 0;  // range and position of a progress bar or spin control
  int high = 100;
  int position = 0;
  std::vector<int> positions{};  // every position a progress bar was given, in order
  std::optional<ui::SImageStrip> images{};
  std::vector<SListColumn> columns{};
  std::vector<SListRow> rows{};
  int visibleRow = -1;  // the row last scrolled into view
  int editLimit = 0;    // 0: none set
};

struct SWindowRecord {
  int templateId;
  int ownerTemplateId;
  int result = ui::kRunFailed;
  std::chrono::milliseconds opened{0};
  std::chrono::milliseconds closed{0};
  std::vector<SControlState> controls{};  // as they were when the window ended
  int focusId = ui::kNoControlId;

  // Throws std::out_of_range when the window has no control with that id.
  const SControlState& Control(int id) const;
};

struct SBoxRecord {
  std::u16string text;
  std::u16string caption;
  ui::MessageIcon icon;
  ui::MessageButtons buttons;
  int ownerTemplateId;
  bool fromWorker;
  int answer;
  std::chrono::milliseconds shown;
};

struct SFileDialogRecord {
  bool save;
  std::u16string filter;
  std::u16string defaultExtension;
  std::u16string initialName;
  std::u16string title;
  std::uint32_t options;
  std::size_t maxPathUnits;
  int ownerTemplateId;
  std::optional<std::u16string> result;
};

enum class CursorEvent { kSetCursor, kCapture, kRelease, kWaitBegin, kWaitEnd, kPause };

struct SCursorRecord {
  CursorEvent event;
  int value;       // the cursor id of kSetCursor, the milliseconds of kPause
  int templateId;  // the window, or kNoOwnerTemplate for the UI's own wait cursor and pauses
  std::chrono::milliseconds time;

  bool operator==(const SCursorRecord&) const = default;
};

}  // namespace solvane::sim
