#include "macros/clipboard_text.h"

#include <algorithm>
#include <memory>
#include <span>

#include "ui/ui.h"

namespace solvane {

bool PutTextOnClipboard(ui::Ui& ui, std::u16string_view text) {
  std::unique_ptr<ui::ClipboardMemory> memory = ui.AllocateClipboardText(text.size() + 1);
  if (!memory) return false;
  const std::span<char16_t> units = memory->Units();
  if (units.size() <= text.size()) return false;
  std::copy(text.begin(), text.end(), units.begin());
  units[text.size()] = u'\0';

  std::unique_ptr<ui::Clipboard> clipboard = ui.OpenClipboard();
  if (!clipboard) return false;
  clipboard->Empty();
  // When the clipboard refuses the block, `memory` still holds it and frees it on the way out.
  const bool bTaken = clipboard->SetUnicodeText(memory);
  clipboard->Close();
  return bTaken;
}

}  // namespace solvane
