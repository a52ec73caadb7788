#pragma once

#include <memory>

#include "host/handover.h"
#include "sending/gather_job.h"
#include "sending/gather_source.h"

namespace solvane {

struct SAddinState;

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

// The source message's recipients (SAddinState.SourceItem, read through the application), gathered by
// the message worker. The objects are packed for the worker when its work is made.
class CRecipientsSource final : public IGatherSource {
 public:
  CRecipientsSource(const SAddinState& state, host::IThreading& threading) : m_state(state), m_threading(threading) {}

  std::function<void()> MakeWork(std::shared_ptr<SGatherJob> spJob, ui::Ui& ui) override;
  int StartErrorNumber() const override { return 1001; }

 private:
  const SAddinState& m_state;
  host::IThreading& m_threading;
};

}  // namespace solvane
