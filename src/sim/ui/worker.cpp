/*
 * Runs each worker body on a real thread and parks it in ShowBox until the UI thread answers its
 * box or tells it to quit. One mutex guards the worker states and boxes, and one condition
 * variable signals their changes in both directions. Settle waits on these until no worker can go
 * on by itself, after which VisitBoxes can inspect and answer the boxes. Destroying a worker joins
 * its thread and takes its state off the pool's list.
 */
#include "sim/ui/worker.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include "sim/ui/virtual_clock.h"

namespace solvane::sim {

namespace {

// The worker whose thread this is, if the pool started it.
thread_local SWorkerState* t_pWorker = nullptr;

}  // namespace

class CHeadlessWorker final : public ui::Worker {
 public:
  CHeadlessWorker(CWorkerPool& pool, std::shared_ptr<SWorkerState> state)
      : m_pPool(&pool), m_spState(std::move(state)) {}

  ~CHeadlessWorker() override {
    {
      std::lock_guard lock(m_pPool->m_mutex);
      // Just a worker waiting in an unanswered or not yet released box is told to quit; one that
      // is still computing is left to finish and joined below.
      if (!m_spState->bEnded && m_spState->spBox && !m_spState->bQuit) {
        m_pPool->m_reportError("worker " + std::to_string(m_spState->dwId) +
                               " was let go while its message box was open");
        m_spState->bQuit = true;
      }
    }
    m_pPool->m_changed.notify_all();
    // The join happens without the mutex, because the thread needs it to leave ShowBox and to set
    // bEnded.
    if (m_thread.joinable()) {
      m_thread.join();
    }
    std::lock_guard lock(m_pPool->m_mutex);
    std::erase(m_pPool->m_arrWorkers, m_spState);
  }

  void Run(std::function<void()> body) {
    m_thread = std::thread([pool = m_pPool, state = m_spState, body = std::move(body)] {
      t_pWorker = state.get();
      // An exception that left the thread function would end the whole process through
      // std::terminate.
      try {
        body();
      } catch (...) {
        pool->m_reportError("worker " + std::to_string(state->dwId) + " ended by an exception");
      }
      t_pWorker = nullptr;
      {
        std::lock_guard lock(pool->m_mutex);
        state->bEnded = true;
      }
      pool->m_changed.notify_all();
    });
  }

  unsigned Id() const override { return m_spState->dwId; }

  void PostQuit() override {
    {
      std::lock_guard lock(m_pPool->m_mutex);
      m_spState->bQuit = true;
    }
    m_pPool->m_changed.notify_all();
  }

  bool WaitFor(std::chrono::milliseconds timeout) override {
    m_pPool->Settle();
    {
      std::lock_guard lock(m_pPool->m_mutex);
      if (m_spState->bEnded) {
        return true;
      }
    }
    m_pPool->m_pClock->AdvanceBy(timeout);  // it waits in a message box and will not end by itself
    return false;
  }

 private:
  CWorkerPool* m_pPool;
  std::shared_ptr<SWorkerState> m_spState;
  std::thread m_thread;
};

CWorkerPool::CWorkerPool(CVirtualClock& clock, std::function<void(std::string)> reportError)
    : m_pClock(&clock), m_reportError(std::move(reportError)) {}

CWorkerPool::~CWorkerPool() = default;

std::unique_ptr<ui::Worker> CWorkerPool::Start(std::function<void()> body) {
  // Reading the flag also clears it, so one request fails one start.
  if (std::exchange(m_bFailNextStart, false)) {
    return nullptr;
  }
  std::shared_ptr<SWorkerState> spState;
  {
    std::lock_guard lock(m_mutex);
    spState = m_arrWorkers.emplace_back(std::make_shared<SWorkerState>(SWorkerState{m_dwNextId++}));
  }
  auto worker = std::make_unique<CHeadlessWorker>(*this, spState);
  try {
    worker->Run(std::move(body));
  } catch (const std::system_error&) {
    // The state is already on the pool's list, so it is marked ended to keep Settle from waiting
    // for a thread that never began. The worker's destructor then removes it, once this lock has
    // been released.
    std::lock_guard lock(m_mutex);
    spState->bEnded = true;
    return nullptr;
  }
  return worker;
}

int CWorkerPool::ShowBox(const ui::SMessageBox& box) {
  std::unique_lock lock(m_mutex);
  SWorkerState* pWorker = t_pWorker;
  auto spBox = std::make_shared<SWorkerBox>(
      SWorkerBox{std::u16string(box.text), std::u16string(box.caption), box.icon, box.buttons});
  m_arrBoxes.push_back(spBox);
  if (pWorker != nullptr) {
    pWorker->spBox = spBox;
  }
  m_changed.notify_all();
  // The wait gives up the mutex, which lets the UI thread visit the box. A thread the pool did not
  // start has no quit flag, so an answer is its sole way out.
  m_changed.wait(lock, [&] { return spBox->answer || (pWorker != nullptr && pWorker->bQuit); });
  // An answer that arrived together with a quit is kept.
  if (!spBox->answer) {
    spBox->answer = ui::kNoButton;
  }
  spBox->bReturned = true;
  if (pWorker != nullptr) {
    pWorker->spBox.reset();
  }
  m_changed.notify_all();
  return *spBox->answer;
}

bool CWorkerPool::Settled() const {
  return std::all_of(m_arrWorkers.begin(), m_arrWorkers.end(), [](const auto& spWorker) {
    // An answered box or a pending quit means the thread is about to run on, so it does not count
    // as settled even while its box is still attached.
    return spWorker->bEnded || (spWorker->spBox && !spWorker->spBox->answer && !spWorker->bQuit);
  });
}

void CWorkerPool::Settle() {
  std::unique_lock lock(m_mutex);
  if (!m_changed.wait_for(lock, kSettleLimit, [this] { return Settled(); })) {
    m_reportError("a worker neither ended nor showed a message box within " +
                  std::to_string(kSettleLimit.count()) + " s");
  }
}

void CWorkerPool::VisitBoxes(const std::function<void(SWorkerBox&)>& visit) {
  {
    std::lock_guard lock(m_mutex);
    for (const auto& spBox : m_arrBoxes) {
      visit(*spBox);
    }
    // A box that has returned but is not yet recorded stays for a later visit, so it cannot vanish
    // unseen.
    std::erase_if(m_arrBoxes, [](const auto& spBox) { return spBox->bReturned && spBox->nRecord >= 0; });
  }
  m_changed.notify_all();
}

}  // namespace solvane::sim
