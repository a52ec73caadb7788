#pragma once

#include "host/handover.h"

namespace solvane::win32 {

// Threads on COM: a worker enters the multithreaded apartment, and an object is handed to it as its
// IDispatch marshalled into a stream (CoMarshalInterThreadInterfaceInStream), so the worker's calls are
// carried to the object's own thread.
class CComThreading final : public host::IThreading {
 public:
  host::Status EnterThread(std::unique_ptr<host::IThreadScope>& scope) override;
  // Only this adapter's host objects can be handed over (another gives status::InvalidArg).
  host::Status HandOver(host::IObject* object, const host::Iid& iid, std::unique_ptr<host::IHandOver>& out) override;
};

}  // namespace solvane::win32
