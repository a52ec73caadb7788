#pragma once

// Connection points of the simulated Outlook: one per event source and interface.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "host/connection_point.h"
#include "host/object_base.h"
#include "host/ref.h"
#include "host/status.h"
#include "sim/outlook/connection_list.h"
#include "sim/outlook/object_base.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

template <class TEvents>
class CSimConnectionPoint : public CSimObject<SConnectionList<TEvents>, host::IConnectionPoint> {
  using Base = CSimObject<SConnectionList<TEvents>, host::IConnectionPoint>;

 public:
  // Faults on the point are addressed by its source's key.
  CSimConnectionPoint(std::shared_ptr<SStore> spStore, std::shared_ptr<SConnectionList<TEvents>> spList,
                      const void* pSourceKey)
      : Base(std::move(spStore), "ConnectionPoint", std::move(spList), pSourceKey) {}

  host::Status Advise(host::IObject* sink, std::uint32_t& cookie) override {
    return this->Run(
        "Advise",
        [&] {
          if (!sink) return host::status::Pointer;
          // As COM does, the point keeps the sink's event interface, asked for before the lock is taken.
          host::Ref<TEvents> spSink;
          if (host::Failed(host::Ref<host::IObject>(sink).QueryTo(spSink)) || !spSink) {
            return host::status::CannotConnect;
          }
          std::lock_guard lock(this->Store().Mutex);
          cookie = ++this->Store().LastCookie;
          this->Record().Connections.push_back({cookie, std::move(spSink)});
          return host::status::Ok;
        },
        cookie);
  }

  host::Status Unadvise(std::uint32_t cookie) override {
    return this->Run("Unadvise", [&] {
      host::Ref<TEvents> spReleased;  // let go of after the lock: it is the product's object
      std::lock_guard lock(this->Store().Mutex);
      auto& arrConnections = this->Record().Connections;
      const auto it = std::find_if(arrConnections.begin(), arrConnections.end(),
                                   [&](const auto& connection) { return connection.Cookie == cookie; });
      if (it == arrConnections.end()) return host::status::NoConnection;
      spReleased = std::move(it->Sink);
      arrConnections.erase(it);
      return host::status::Ok;
    });
  }
};

// FindConnectionPoint of a source whose record holds its TEvents connections in `pList`.
template <class TEvents, class TOwner>
host::Status FindConnectionPoint(const std::shared_ptr<SStore>& spStore, const std::shared_ptr<TOwner>& spOwner,
                                 SConnectionList<TEvents> TOwner::*pList, const void* pSourceKey,
                                 const host::Iid& events, host::Ref<host::IConnectionPoint>& out) {
  if (events != TEvents::kIid) return host::status::NoConnection;
  // The point shares the owner's life, so the list stays valid while the point is held.
  std::shared_ptr<SConnectionList<TEvents>> spList(spOwner, &(*spOwner.*pList));
  out = host::Make<CSimConnectionPoint<TEvents>>(spStore, std::move(spList), pSourceKey);
  return host::status::Ok;
}

// The connected sinks, in connection order, for raising an event once the lock is let go of.
template <class TEvents>
std::vector<host::Ref<TEvents>> SinksOf(const SConnectionList<TEvents>& list) {
  std::vector<host::Ref<TEvents>> arrSinks;
  arrSinks.reserve(list.Connections.size());
  for (const auto& connection : list.Connections) arrSinks.push_back(connection.Sink);
  return arrSinks;
}

}  // namespace solvane::sim
