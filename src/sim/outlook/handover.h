#pragma once

// The simulation's thread hand-over: every thread may use its objects (the store is locked), so entering
// a thread prepares nothing and a hand-over gives the same object on the other side. HandOver still
// asks the object for the interface at once, as marshalling does, and Receive works once.

#include <memory>

#include "host/handover.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

class CSimThreading : public host::IThreading {
 public:
  explicit CSimThreading(std::shared_ptr<SStore> spStore) : m_spStore(std::move(spStore)) {}

  host::Status EnterThread(std::unique_ptr<host::IThreadScope>& scope) override;
  host::Status HandOver(host::IObject* object, const host::Iid& iid, std::unique_ptr<host::IHandOver>& out) override;

 private:
  std::shared_ptr<SStore> m_spStore;
};

}  // namespace solvane::sim
