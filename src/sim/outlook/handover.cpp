/*
 * Passes an object from one thread to another without marshalling: HandOver checks that the object
 * answers to the interface and stores a reference, and Receive asks for the interface again and
 * gives it out. Both ask the fault plan before they touch the object.
 */
#include "sim/outlook/handover.h"

#include <utility>

#include "host/ref.h"
#include "sim/outlook/object_base.h"

namespace solvane::sim {

namespace {

using host::Ref;
using host::Status;

class CSimThreadScope : public host::IThreadScope {};

class CSimHandOver : public host::IHandOver {
 public:
  CSimHandOver(std::shared_ptr<SStore> spStore, Ref<host::IObject> spObject, const host::Iid& iid)
      : m_spStore(std::move(spStore)), m_spObject(std::move(spObject)), m_iid(iid) {}

  Status Receive(void** ppv) override {
    if (!ppv) return host::status::Pointer;
    *ppv = nullptr;
    // A planned fault returns before the object is taken, so a later Receive can still succeed.
    if (auto st = m_spStore->Faults.Check("HandOver", "Receive", EntityKey(m_spObject.Get()))) return *st;
    if (!m_spObject) return host::status::Unexpected;  // received already
    // Moving the reference out first uses up the hand-over even if QueryInterface then fails. The
    // local reference is dropped on return, leaving the receiver with the count from its own
    // query.
    const Ref<host::IObject> spObject = std::move(m_spObject);
    return spObject->QueryInterface(m_iid, ppv);
  }

 private:
  std::shared_ptr<SStore> m_spStore;
  Ref<host::IObject> m_spObject;
  host::Iid m_iid;
};

}  // namespace

Status CSimThreading::EnterThread(std::unique_ptr<host::IThreadScope>& scope) {
  scope.reset();
  // There is no object here, so the key is null and a fault planned for a particular instance
  // never matches.
  if (auto st = m_spStore->Faults.Check("Threading", "EnterThread", nullptr)) return *st;
  scope = std::make_unique<CSimThreadScope>();
  return host::status::Ok;
}

Status CSimThreading::HandOver(host::IObject* object, const host::Iid& iid, std::unique_ptr<host::IHandOver>& out) {
  out.reset();
  if (!object) return host::status::Pointer;
  if (auto st = m_spStore->Faults.Check("Threading", "HandOver", EntityKey(object))) return *st;
  void* pv = nullptr;
  // This query is only a probe: an unsupported interface fails here, on the giving side, rather
  // than in Receive.
  const Status st = object->QueryInterface(iid, &pv);
  if (host::Failed(st)) return st;
  if (!pv) return host::status::NoInterface;
  object->Release();  // the count the answer took belongs to the object
  out = std::make_unique<CSimHandOver>(m_spStore, Ref<host::IObject>(object), iid);
  return host::status::Ok;
}

}  // namespace solvane::sim
