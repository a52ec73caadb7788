#pragma once

#include <chrono>

namespace solvane::ui {

// A worker thread started through Ui::StartWorker. Its only calls into the UI port are message boxes
// with no owner and progress posters.
class Worker {
 public:
  // Waits for the thread to end: a worker is never abandoned.
  virtual ~Worker();
  // Never 0, so that 0 can stand for "no worker".
  virtual unsigned Id() const = 0;
  // Posts a quit message to the thread: a message box it shows now or later closes at once with kNoButton.
  virtual void PostQuit() = 0;
  // True when the thread has ended, waiting at most `timeout` for it.
  virtual bool WaitFor(std::chrono::milliseconds timeout) = 0;
  // WaitFor for the UI thread that must keep dispatching its messages meanwhile: on Windows the worker's
  // host calls are carried out on that thread, so a wait that does not dispatch would never see the
  // worker finish. Where nothing is dispatched to the waiting thread, it is WaitFor.
  virtual bool WaitDispatching(std::chrono::milliseconds timeout) { return WaitFor(timeout); }
};

}  // namespace solvane::ui
