#pragma once

#include "host/host_error.h"
#include "host/object.h"
#include "host/subscription.h"

namespace solvane {

// Connects the sink to the source's events. A subscription that holds a cookie already is a mistake of
// the caller and raises a general failure; the host's own outcome is not examined, since a missing
// subscription only means its events never arrive.
inline void SubscribeOnce(host::Subscription& subscription, host::IObject* source, host::IObject* sink) {
  if (subscription.IsSubscribed()) throw CHostError("subscribed already", host::status::Fail);
  subscription.Subscribe(source, sink);
}

}  // namespace solvane
