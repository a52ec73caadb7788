#pragma once

#include <memory>

#include "host/handover.h"
#include "sending/gather_job.h"

namespace solvane {

namespace ui {
class Ui;
}

// The host objects the message worker needs, packed on the user-interface thread for the worker's.
struct SMessageHandOver {
  std::unique_ptr<host::IHandOver> m_pSourceItem;   // none when there is no source message
  std::unique_ptr<host::IHandOver> m_pApplication;  // none when there is no application
};

// Gathers the recipients of the source message into job.m_records, on the worker thread: every
// recipient, To, Cc or Bcc; a recipient whose entry has a members collection is a distribution list,
// expanded one level and never taken as an address itself. Recipients and members are visited last to
// first and records added at the front, so the list follows the message's order and an address repeated
// keeps its last occurrence. Each record's first and last name are the host's split of its full name.
void RunMessageWorker(host::IThreading& threading, SMessageHandOver handOver, ui::Ui& ui, SGatherJob& job);

}  // namespace solvane
