#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "ui/clipboard.h"

namespace solvane::sim {

// The clipboard of the headless UI: Unicode text or nothing, with each step able to fail on demand.
class CHeadlessClipboard {
 public:
  enum class Step { kAllocate, kOpen, kEmpty, kSetText, kClose };

  std::unique_ptr<ui::ClipboardMemory> Allocate(std::size_t units);
  std::unique_ptr<ui::Clipboard> Open();

  // Nothing when the clipboard is empty.
  const std::optional<std::u16string>& Text() const { return m_strText; }
  // What the clipboard holds before the product touches it.
  void SetText(std::optional<std::u16string> text) { m_strText = std::move(text); }
  bool IsOpen() const { return m_bOpen; }
  void Fail(Step step, bool fail = true);

 private:
  friend class CHeadlessOpenClipboard;

  bool Fails(Step step) const;

  std::optional<std::u16string> m_strText;
  bool m_bOpen = false;
  unsigned m_dwFailingSteps = 0;
};

}  // namespace solvane::sim
