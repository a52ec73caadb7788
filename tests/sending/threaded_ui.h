#pragma once

// A UI port whose workers are plain threads that run at once and are waited for in real time. The
// headless UI lets a worker finish before the window acts; this one lets a window and its worker truly
// overlap, so a test can press Cancel while the worker is inside a host call.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/ui.h"
#include "ui/worker.h"

namespace solvane {

class CThreadWorker final : public ui::Worker {
 public:
  explicit CThreadWorker(std::function<void()> body)
      : m_thread([this, body = std::move(body)] {
          body();
          std::lock_guard lock(m_mutex);
          m_bEnded = true;
          m_ended.notify_all();
        }) {}
  ~CThreadWorker() override { m_thread.join(); }

  unsigned Id() const override { return 1; }
  void PostQuit() override {}
  bool WaitFor(std::chrono::milliseconds timeout) override {
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, timeout, [this] { return m_bEnded; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_ended;
  bool m_bEnded = false;
  std::thread m_thread;  // last: it starts once the members it uses exist
};

class CThreadedUi final : public ui::Ui {
 public:
  int RunModal(ui::Dialog&, const ui::Owner&) override {
    ADD_FAILURE() << "RunModal on the threaded UI";
    return ui::kRunFailed;
  }
  int ShowMessageBox(const ui::SMessageBox& box, const ui::Owner&) override {
    std::lock_guard lock(m_mutex);
    m_arrBoxTexts.emplace_back(box.text);
    return ui::kIdOk;
  }
  std::optional<std::u16string> ChooseOpenFile(const ui::SFileDialog&, const ui::Owner&) override { return {}; }
  std::optional<std::u16string> ChooseSaveFile(const ui::SFileDialog&, const ui::Owner&) override { return {}; }
  std::unique_ptr<ui::ClipboardMemory> AllocateClipboardText(std::size_t) override { return nullptr; }
  std::unique_ptr<ui::Clipboard> OpenClipboard() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  void Pause(std::chrono::milliseconds) override {}
  std::unique_ptr<ui::Worker> StartWorker(std::function<void()> body) override {
    return std::make_unique<CThreadWorker>(std::move(body));
  }

  std::vector<std::u16string> BoxTexts() const {
    std::lock_guard lock(m_mutex);
    return m_arrBoxTexts;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::u16string> m_arrBoxTexts;
};

}  // namespace solvane
