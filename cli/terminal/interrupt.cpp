/*
 * Holds Ctrl-C as one process-wide flag, set in the signal handler and cleared by TakePress.
 */
#include "cli/terminal/interrupt.h"

#include <signal.h>

#include <atomic>

namespace solvane::cli {
namespace {

std::atomic<bool> g_bPressed{false};
struct sigaction g_previous {};

extern "C" void OnInterrupt(int) {
  g_bPressed.store(true);
  // The next press is the system's own.
  signal(SIGINT, SIG_DFL);
}

}  // namespace

CInterruptScope::CInterruptScope() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &g_previous);
}

CInterruptScope::~CInterruptScope() { sigaction(SIGINT, &g_previous, nullptr); }

// Reading and clearing are one atomic step, so a press arriving between them cannot be lost.
bool CInterruptScope::TakePress() { return g_bPressed.exchange(false); }
bool CInterruptScope::Pressed() { return g_bPressed.load(); }

}  // namespace solvane::cli
