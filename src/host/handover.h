#pragma once

// Reaching host objects from the gathering worker thread. On Windows an interface pointer belongs to
// the apartment that obtained it: the worker first enters COM (EnterThread), and every object it needs
// is marshalled on the owning thread (HandOver) and unmarshalled on the worker (Receive).

#include <memory>

#include "host/iid.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

// The host's per-thread state of one worker; destroying it leaves the thread's host state.
class IThreadScope {
 public:
  virtual ~IThreadScope() = default;
};

// One object on its way to another thread.
class IHandOver {
 public:
  virtual ~IHandOver() = default;

  // Called once, on the receiving thread: *ppv gets the interface named at hand-over, with one count.
  virtual Status Receive(void** ppv) = 0;

  // Receive into a counted reference of the interface named at hand-over.
  template <class T>
  Status ReceiveTo(Ref<T>& out) {
    out.Reset();
    void* pv = nullptr;
    const Status st = Receive(&pv);
    if (Succeeded(st)) out.Attach(static_cast<T*>(pv));
    return st;
  }
};

class IThreading {
 public:
  virtual ~IThreading() = default;

  // Prepares the calling worker thread for host calls. Only on success is `scope` set; it undoes the
  // preparation when destroyed, so a thread whose preparation failed is never undone.
  virtual Status EnterThread(std::unique_ptr<IThreadScope>& scope) = 0;
  // Called on the thread that owns `object`: packs its `iid` interface for another thread.
  virtual Status HandOver(IObject* object, const Iid& iid, std::unique_ptr<IHandOver>& out) = 0;
};

}  // namespace solvane::host
