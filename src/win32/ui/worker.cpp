#include "win32/ui/worker.h"

#include <algorithm>

#include "win32/structured_guard.h"

namespace solvane::win32 {

namespace {

// What the new thread is given: its body, and the event it sets once its message queue exists.
struct SStart {
  std::function<void()> body;
  HANDLE hQueueReady;
};

DWORD WINAPI ThreadProc(LPVOID pParameter) {
  std::unique_ptr<SStart> start(static_cast<SStart*>(pParameter));
  MSG msg;
  ::PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes the queue
  ::SetEvent(start->hQueueReady);
  // An exception, C++ or structured, would end the host's process here, in the system's frames; the
  // body reports its own outcome.
  DWORD dwResult = 0;
  auto run = [&]() noexcept {
    try {
      start->body();
    } catch (...) {
      dwResult = 1;
    }
  };
  DWORD dwCode = 0;
  if (!RunGuarded(run, dwCode)) dwResult = dwCode;
  return dwResult;
}

DWORD Milliseconds(std::chrono::milliseconds duration) {
  return static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0, INFINITE - 1));
}

}  // namespace

std::unique_ptr<CWindowsWorker> CWindowsWorker::Start(std::function<void()> body) {
  UniqueHandle hReady(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!hReady) return nullptr;
  auto start = std::make_unique<SStart>(SStart{std::move(body), hReady.Get()});
  DWORD dwThreadId = 0;
  UniqueHandle hThread(::CreateThread(nullptr, 0, ThreadProc, start.get(), 0, &dwThreadId));
  if (!hThread) return nullptr;
  start.release();  // the thread owns it now
  const HANDLE handles[] = {hReady.Get(), hThread.Get()};
  ::WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  return std::unique_ptr<CWindowsWorker>(new CWindowsWorker(std::move(hThread), dwThreadId));
}

CWindowsWorker::CWindowsWorker(UniqueHandle thread, DWORD threadId) : m_hThread(std::move(thread)), m_dwThreadId(threadId) {}

CWindowsWorker::~CWindowsWorker() { ::WaitForSingleObject(m_hThread.Get(), INFINITE); }

void CWindowsWorker::PostQuit() { ::PostThreadMessageW(m_dwThreadId, WM_QUIT, 0, 0); }

bool CWindowsWorker::WaitFor(std::chrono::milliseconds timeout) {
  return ::WaitForSingleObject(m_hThread.Get(), Milliseconds(timeout)) == WAIT_OBJECT_0;
}

bool CWindowsWorker::WaitDispatching(std::chrono::milliseconds timeout) {
  const ULONGLONG nDeadline = ::GetTickCount64() + Milliseconds(timeout);
  const HANDLE hThread = m_hThread.Get();
  for (;;) {
    const ULONGLONG nNow = ::GetTickCount64();
    const DWORD dwLeft = nNow >= nDeadline ? 0 : static_cast<DWORD>(nDeadline - nNow);
    const DWORD dwWait = ::MsgWaitForMultipleObjectsEx(1, &hThread, dwLeft, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (dwWait == WAIT_OBJECT_0) return true;
    if (dwWait != WAIT_OBJECT_0 + 1) return WaitFor(std::chrono::milliseconds(0));
    // Calls the worker makes into this thread's objects arrive as messages.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The quit belongs to the loop that this wait runs inside; hand it back for that loop.
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return WaitFor(std::chrono::milliseconds(0));
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

}  // namespace solvane::win32
