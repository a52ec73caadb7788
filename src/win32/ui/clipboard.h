#pragma once

#include <memory>

#include "ui/clipboard.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// A GMEM_MOVEABLE block, locked while this holder owns it; freed with the holder unless the clipboard
// took it.
class CWindowsClipboardMemory final : public ui::ClipboardMemory {
 public:
  // Nothing when the block cannot be had.
  static std::unique_ptr<CWindowsClipboardMemory> Allocate(std::size_t units);
  ~CWindowsClipboardMemory() override;
  CWindowsClipboardMemory(const CWindowsClipboardMemory&) = delete;
  CWindowsClipboardMemory& operator=(const CWindowsClipboardMemory&) = delete;

  std::span<char16_t> Units() override;

  // Unlocks the block for SetClipboardData; Relock takes it back when the clipboard refused it.
  HGLOBAL Unlock();
  void Relock();
  void Forget() { m_hMemory = nullptr; }

 private:
  CWindowsClipboardMemory(HGLOBAL hMemory, std::size_t units);

  HGLOBAL m_hMemory;
  std::size_t m_nUnits;
  char16_t* m_pUnits = nullptr;
};

// The clipboard, opened by this thread with no owner window.
class CWindowsClipboard final : public ui::Clipboard {
 public:
  // Nothing when another program holds the clipboard open.
  static std::unique_ptr<CWindowsClipboard> Open();
  ~CWindowsClipboard() override;
  CWindowsClipboard(const CWindowsClipboard&) = delete;
  CWindowsClipboard& operator=(const CWindowsClipboard&) = delete;

  bool Empty() override;
  bool SetUnicodeText(std::unique_ptr<ui::ClipboardMemory>& memory) override;
  bool Close() override;

 private:
  CWindowsClipboard() = default;

  bool m_bOpen = true;
};

}  // namespace solvane::win32
