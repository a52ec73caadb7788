/*
 * Starts GMime under a process-wide once flag.
 */
#include <gmime/gmime.h>

#include <mutex>

#include "cli/mime/gobject_ref.h"

namespace solvane::cli {

void StartGMime() {
  static std::once_flag started;
  // Concurrent callers wait here until g_mime_init returns.
  std::call_once(started, [] { g_mime_init(); });
}

}  // namespace solvane::cli
