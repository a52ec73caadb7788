#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/ui.h"
#include "ui/worker.h"

namespace solvane::sim {

class CVirtualClock;

// A message box shown by a thread other than the UI thread, waiting for the scripted user.
struct SWorkerBox {
  std::u16string strText;
  std::u16string strCaption;
  ui::MessageIcon icon;
  ui::MessageButtons buttons;
  std::optional<int> answer{};
  bool bLeftOpen = false;  // the user leaves it until its worker is told to quit
  bool bReturned = false;  // the showing thread has gone on
  int nRecord = -1;        // where the headless UI recorded it
};

// One worker thread as the pool sees it.
struct SWorkerState {
  unsigned dwId;
  bool bEnded = false;
  bool bQuit = false;
  std::shared_ptr<SWorkerBox> spBox{};  // the box it waits in
};

// The worker threads of the headless UI and the message boxes they show. The UI thread settles the
// workers before it acts: it waits until each has ended or waits in a message box, so that virtual time
// never moves while a worker still has work to do, and every run of a test happens in the same order.
// Workers must be let go before their pool.
class CWorkerPool {
 public:
  // How long, in real time, settling waits before it reports a worker that never settles.
  static constexpr std::chrono::seconds kSettleLimit{30};

  CWorkerPool(CVirtualClock& clock, std::function<void(std::string)> reportError);
  ~CWorkerPool();

  std::unique_ptr<ui::Worker> Start(std::function<void()> body);
  void FailNextStart() { m_bFailNextStart = true; }

  // On the showing thread: blocks until the box is answered, or closed by its worker's quit.
  int ShowBox(const ui::SMessageBox& box);

  // On the UI thread.
  void Settle();
  // Visits every box in the order shown, under the pool's lock (the visitor must not call the pool);
  // boxes that have been recorded and returned are then dropped.
  void VisitBoxes(const std::function<void(SWorkerBox&)>& visit);

 private:
  friend class CHeadlessWorker;

  bool Settled() const;

  CVirtualClock* m_pClock;
  std::function<void(std::string)> m_reportError;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::shared_ptr<SWorkerState>> m_arrWorkers;
  std::vector<std::shared_ptr<SWorkerBox>> m_arrBoxes;
  unsigned m_dwNextId = 1;
  bool m_bFailNextStart = false;
};

}  // namespace solvane::sim
