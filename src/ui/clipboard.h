#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace solvane::ui {

// A movable memory block for clipboard text, owned by its holder until the clipboard takes it; a block
// the clipboard did not take is freed with its holder.
class ClipboardMemory {
 public:
  virtual ~ClipboardMemory();
  // The block's code units, writable while the holder owns it.
  virtual std::span<char16_t> Units() = 0;
};

// The open clipboard; it is closed when this object goes, if Close was not called.
class Clipboard {
 public:
  virtual ~Clipboard();
  virtual bool Empty() = 0;
  // Hands the block over as Unicode text (its units up to the first 0 unit). On success the clipboard
  // owns the block and `memory` is left empty; on failure the caller still holds it.
  virtual bool SetUnicodeText(std::unique_ptr<ClipboardMemory>& memory) = 0;
  virtual bool Close() = 0;
};

}  // namespace solvane::ui
