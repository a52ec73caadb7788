#pragma once

#include <functional>
#include <memory>

#include "sending/copy_participant.h"
#include "sending/gather_job.h"
#include "sending/personalize_item.h"

namespace solvane {

namespace ui {
class Ui;
}

// Where a gathering takes its people from: the source message's recipients, an address file, or records
// a front end hands over ready. The gathering window runs the source's work on its worker thread; the
// send window personalises the copies with the source's forms and lets its participant, if any, take
// part in each copy.
class IGatherSource {
 public:
  virtual ~IGatherSource() = default;

  // The worker's body, made on the user-interface thread as the gathering starts. On the worker's thread
  // it fills the job's records and publishes the outcome through SGatherJob::Run. It holds its own share
  // of the job and whatever it reads, so it never touches the window that started it.
  virtual std::function<void()> MakeWork(std::shared_ptr<SGatherJob> spJob, ui::Ui& ui) = 0;
  // The number that the box of a worker that cannot be started names ("Error NO. 1001").
  virtual int StartErrorNumber() const = 0;
  // The forms the copies are personalised with: the five macros' unless the source gives more.
  virtual const SMacroFormSet& Forms() const;
  // The front end's part in each copy; none for the add-in's own sources.
  virtual ICopyParticipant* Participant() const { return nullptr; }
};

}  // namespace solvane
