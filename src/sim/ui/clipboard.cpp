/*
 * Stands in for the system clipboard with an optional string. The caller allocates a block, opens
 * the clipboard, empties it, hands the block over and closes it; each of these steps can be made
 * to fail. Only one open handle exists at a time, and it must not outlive the clipboard it points
 * to.
 */
#include "sim/ui/clipboard.h"

#include <algorithm>
#include <vector>

namespace solvane::sim {

namespace {

// Gives each step its own bit, so several can fail at once: kSetText is 3, which gives 1u << 3 =
// 8.
unsigned Bit(CHeadlessClipboard::Step step) { return 1u << static_cast<unsigned>(step); }

class CHeadlessClipboardMemory final : public ui::ClipboardMemory {
 public:
  // The units start as zeros, so text shorter than the block is already terminated.
  explicit CHeadlessClipboardMemory(std::size_t units) : m_arrUnits(units) {}
  std::span<char16_t> Units() override { return m_arrUnits; }

 private:
  std::vector<char16_t> m_arrUnits;
};

}  // namespace

// The clipboard while the product holds it open.
class CHeadlessOpenClipboard final : public ui::Clipboard {
 public:
  explicit CHeadlessOpenClipboard(CHeadlessClipboard& clipboard) : m_pClipboard(&clipboard) {}
  ~CHeadlessOpenClipboard() override { Close(); }

  bool Empty() override {
    if (m_bClosed || m_pClipboard->Fails(CHeadlessClipboard::Step::kEmpty)) {
      return false;
    }
    m_pClipboard->m_strText.reset();
    return true;
  }

  bool SetUnicodeText(std::unique_ptr<ui::ClipboardMemory>& memory) override {
    // On failure the caller keeps the block, as memory is reset only after the text has been
    // copied.
    if (m_bClosed || !memory || m_pClipboard->Fails(CHeadlessClipboard::Step::kSetText)) {
      return false;
    }
    const std::span<char16_t> units = memory->Units();
    // Stops at the first null unit, or takes the whole block if there is none.
    m_pClipboard->m_strText.emplace(units.begin(), std::find(units.begin(), units.end(), u'\0'));
    memory.reset();  // the clipboard owns the block now
    return true;
  }

  bool Close() override {
    // Without this check, the destructor of a handle closed earlier would mark the clipboard free
    // while a newer handle has it open.
    if (m_bClosed) {
      return false;
    }
    m_bClosed = true;
    m_pClipboard->m_bOpen = false;
    // A failing close is only reported: the clipboard has already been released and can be opened
    // again.
    return !m_pClipboard->Fails(CHeadlessClipboard::Step::kClose);
  }

 private:
  CHeadlessClipboard* m_pClipboard;
  bool m_bClosed = false;
};

bool CHeadlessClipboard::Fails(Step step) const { return (m_dwFailingSteps & Bit(step)) != 0; }

void CHeadlessClipboard::Fail(Step step, bool fail) {
  m_dwFailingSteps = fail ? m_dwFailingSteps | Bit(step) : m_dwFailingSteps & ~Bit(step);
}

std::unique_ptr<ui::ClipboardMemory> CHeadlessClipboard::Allocate(std::size_t units) {
  if (Fails(Step::kAllocate)) {
    return nullptr;
  }
  return std::make_unique<CHeadlessClipboardMemory>(units);
}

std::unique_ptr<ui::Clipboard> CHeadlessClipboard::Open() {
  if (m_bOpen || Fails(Step::kOpen)) {
    return nullptr;
  }
  m_bOpen = true;
  return std::make_unique<CHeadlessOpenClipboard>(*this);
}

}  // namespace solvane::sim
