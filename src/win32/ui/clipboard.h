#pragma once

#include <memory>

#include "ui/clipboard.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// A GMEM_MOVEABLE block, locked while this holder owns it; freed with the holder unless the clipboard
// took it.
class ClipboardMemory final : public ui::ClipboardMemory {
 public:
  // Nothing when the block cannot be had.
  static std::unique_ptr<ClipboardMemory> Allocate(std::size_t units);
  ~ClipboardMemory() override;
  ClipboardMemory(const ClipboardMemory&) = delete;
  ClipboardMemory& operator=(const ClipboardMemory&) = delete;

  std::span<char16_t> Units() override;

  // Unlocks the block for SetClipboardData; Relock takes it back when the clipboard refused it.
  HGLOBAL Unlock();
  void Relock();
  void Forget() { m_hMemory = nullptr; }

 private:
  ClipboardMemory(HGLOBAL hMemory, std::size_t units);

  HGLOBAL m_hMemory;
  std::size_t m_nUnits;
  char16_t* m_pUnits = nullptr;
};

// The clipboard, opened by this thread with no owner window.
class Clipboard final : public ui::Clipboard {
 public:
  // Nothing when another program holds the clipboard open.
  static std::unique_ptr<Clipboard> Open();
  ~Clipboard() override;
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  bool Empty() override;
  bool SetUnicodeText(std::unique_ptr<ui::ClipboardMemory>& memory) override;
  bool Close() override;

 private:
  Clipboard() = default;

  bool m_bOpen = true;
};

}  // namespace solvane::win32
