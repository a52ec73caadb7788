/*
 * Hands UTF-16 text to the Windows clipboard. A movable block is allocated and filled while
 * locked; SetUnicodeText then unlocks it and offers it to the open clipboard. Ownership passes to
 * the system only when the clipboard accepts the block.
 */
#include "win32/ui/clipboard.h"

namespace solvane::win32 {

std::unique_ptr<CWindowsClipboardMemory> CWindowsClipboardMemory::Allocate(std::size_t units) {
  const HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, units * sizeof(char16_t));
  if (!hMemory) return nullptr;
  std::unique_ptr<CWindowsClipboardMemory> memory(new CWindowsClipboardMemory(hMemory, units));
  memory->Relock();
  // When the lock fails, the holder's destructor frees the block on this return.
  if (!memory->m_pUnits) return nullptr;
  return memory;
}

CWindowsClipboardMemory::CWindowsClipboardMemory(HGLOBAL hMemory, std::size_t units) : m_hMemory(hMemory), m_nUnits(units) {}

CWindowsClipboardMemory::~CWindowsClipboardMemory() {
  if (!m_hMemory) return;
  Unlock();
  ::GlobalFree(m_hMemory);
}

std::span<char16_t> CWindowsClipboardMemory::Units() {
  return m_pUnits ? std::span<char16_t>(m_pUnits, m_nUnits) : std::span<char16_t>();
}

HGLOBAL CWindowsClipboardMemory::Unlock() {
  // Only a lock that is held is released, so a second call leaves the lock count alone.
  if (m_pUnits) ::GlobalUnlock(m_hMemory);
  m_pUnits = nullptr;
  return m_hMemory;
}

void CWindowsClipboardMemory::Relock() { m_pUnits = static_cast<char16_t*>(::GlobalLock(m_hMemory)); }

std::unique_ptr<CWindowsClipboard> CWindowsClipboard::Open() {
  if (!::OpenClipboard(nullptr)) return nullptr;
  return std::unique_ptr<CWindowsClipboard>(new CWindowsClipboard());
}

CWindowsClipboard::~CWindowsClipboard() { Close(); }

bool CWindowsClipboard::Empty() { return ::EmptyClipboard() != FALSE; }

bool CWindowsClipboard::SetUnicodeText(std::unique_ptr<ui::ClipboardMemory>& memory) {
  // Blocks come only from this adapter's AllocateClipboardText.
  auto* pMemory = dynamic_cast<CWindowsClipboardMemory*>(memory.get());
  if (!pMemory) return false;
  if (!::SetClipboardData(CF_UNICODETEXT, pMemory->Unlock())) {
    // A refused block still belongs to the caller, so it is locked again for further use.
    pMemory->Relock();
    return false;
  }
  pMemory->Forget();  // the clipboard owns the block now
  memory.reset();
  return true;
}

bool CWindowsClipboard::Close() {
  if (!m_bOpen) return true;
  // Cleared first, so the destructor does not close the clipboard again after an explicit Close.
  m_bOpen = false;
  return ::CloseClipboard() != FALSE;
}

}  // namespace solvane::win32
