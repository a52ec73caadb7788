#pragma once

#include <string_view>

namespace solvane {

namespace ui {
class Ui;
}

// Replaces the clipboard's content with `text` as Unicode text; true when the clipboard took it. The
// memory for the text is obtained before the clipboard is opened and emptied, so a failure to obtain it
// leaves the clipboard as it was; a block the clipboard refuses is freed here. The earlier content is
// neither saved nor restored.
bool PutTextOnClipboard(ui::Ui& ui, std::u16string_view text);

}  // namespace solvane
