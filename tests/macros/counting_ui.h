#pragma once

// The headless UI behind a counter of the clipboard memory blocks the product holds, so a test can see
// that a block the clipboard did not take was freed.

#include <memory>

#include "sim/ui/ui.h"

namespace solvane::testing {

class CCountingUi final : public ui::Ui {
 public:
  explicit CCountingUi(sim::CHeadlessUi& ui) : m_ui(ui) {}

  int RunModal(ui::Dialog& dialog, const ui::Owner& owner) override { return m_ui.RunModal(dialog, owner); }
  int ShowMessageBox(const ui::SMessageBox& box, const ui::Owner& owner) override {
    return m_ui.ShowMessageBox(box, owner);
  }
  std::optional<std::u16string> ChooseOpenFile(const ui::SFileDialog& dialog, const ui::Owner& owner) override {
    return m_ui.ChooseOpenFile(dialog, owner);
  }
  std::optional<std::u16string> ChooseSaveFile(const ui::SFileDialog& dialog, const ui::Owner& owner) override {
    return m_ui.ChooseSaveFile(dialog, owner);
  }
  std::unique_ptr<ui::ClipboardMemory> AllocateClipboardText(std::size_t units) override {
    auto memory = m_ui.AllocateClipboardText(units);
    if (!memory) return nullptr;
    ++m_nAllocated;
    return std::make_unique<CCountedMemory>(std::move(memory), m_nLive);
  }
  std::unique_ptr<ui::Clipboard> OpenClipboard() override { return m_ui.OpenClipboard(); }
  void BeginWaitCursor() override { m_ui.BeginWaitCursor(); }
  void EndWaitCursor() override { m_ui.EndWaitCursor(); }
  void Pause(std::chrono::milliseconds duration) override { m_ui.Pause(duration); }
  std::unique_ptr<ui::Worker> StartWorker(std::function<void()> body) override {
    return m_ui.StartWorker(std::move(body));
  }

  int Allocated() const { return m_nAllocated; }
  // Blocks obtained and not yet freed, by the product or by the clipboard that took them.
  int Live() const { return m_nLive; }

 private:
  class CCountedMemory final : public ui::ClipboardMemory {
   public:
    CCountedMemory(std::unique_ptr<ui::ClipboardMemory> memory, int& nLive) : m_memory(std::move(memory)), m_nLive(nLive) {
      ++m_nLive;
    }
    ~CCountedMemory() override { --m_nLive; }
    std::span<char16_t> Units() override { return m_memory->Units(); }

   private:
    std::unique_ptr<ui::ClipboardMemory> m_memory;
    int& m_nLive;
  };

  sim::CHeadlessUi& m_ui;
  int m_nAllocated = 0;
  int m_nLive = 0;
};

}  // namespace solvane::testing
