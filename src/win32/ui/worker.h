#pragma once

#include <functional>
#include <memory>

#include "ui/worker.h"
#include "win32/unique.h"

namespace solvane::win32 {

// A thread from CreateThread. It has its message queue before Start returns, so a quit posted at once
// is never lost and closes any message box the thread shows.
class CWindowsWorker final : public ui::Worker {
 public:
  // Nothing when the thread cannot be created.
  static std::unique_ptr<CWindowsWorker> Start(std::function<void()> body);
  ~CWindowsWorker() override;

  unsigned Id() const override { return m_dwThreadId; }
  void PostQuit() override;
  bool WaitFor(std::chrono::milliseconds timeout) override;
  bool WaitDispatching(std::chrono::milliseconds timeout) override;

 private:
  CWindowsWorker(UniqueHandle thread, DWORD threadId);

  UniqueHandle m_hThread;
  DWORD m_dwThreadId;
};

}  // namespace solvane::win32
