#include "win32/ui/clipboard.h"

namespace solvane::win32 {

std::unique_ptr<ClipboardMemory> ClipboardMemory::Allocate(std::size_t units) {
  const HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, units * sizeof(char16_t));
  if (!hMemory) return nullptr;
  std::unique_ptr<ClipboardMemory> memory(new ClipboardMemory(hMemory, units));
  memory->Relock();
  if (!memory->m_pUnits) return nullptr;
  return memory;
}

ClipboardMemory::ClipboardMemory(HGLOBAL hMemory, std::size_t units) : m_hMemory(hMemory), m_nUnits(units) {}

ClipboardMemory::~ClipboardMemory() {
  if (!m_hMemory) return;
  Unlock();
  ::GlobalFree(m_hMemory);
}

std::span<char16_t> ClipboardMemory::Units() {
  return m_pUnits ? std::span<char16_t>(m_pUnits, m_nUnits) : std::span<char16_t>();
}

HGLOBAL ClipboardMemory::Unlock() {
  if (m_pUnits) ::GlobalUnlock(m_hMemory);
  m_pUnits = nullptr;
  return m_hMemory;
}

void ClipboardMemory::Relock() { m_pUnits = static_cast<char16_t*>(::GlobalLock(m_hMemory)); }

std::unique_ptr<Clipboard> Clipboard::Open() {
  if (!::OpenClipboard(nullptr)) return nullptr;
  return std::unique_ptr<Clipboard>(new Clipboard());
}

Clipboard::~Clipboard() { Close(); }

bool Clipboard::Empty() { return ::EmptyClipboard() != FALSE; }

bool Clipboard::SetUnicodeText(std::unique_ptr<ui::ClipboardMemory>& memory) {
  // Blocks come only from this adapter's AllocateClipboardText.
  auto* pMemory = dynamic_cast<ClipboardMemory*>(memory.get());
  if (!pMemory) return false;
  if (!::SetClipboardData(CF_UNICODETEXT, pMemory->Unlock())) {
    pMemory->Relock();
    return false;
  }
  pMemory->Forget();  // the clipboard owns the block now
  memory.reset();
  return true;
}

bool Clipboard::Close() {
  if (!m_bOpen) return true;
  m_bOpen = false;
  return ::CloseClipboard() != FALSE;
}

}  // namespace solvane::win32
