#pragma once

// COM's IConnectionPointContainer and IConnectionPoint: how an event sink is connected to a source.

#include <cstdint>

#include "host/iid.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

// One source's connection to sinks of one event interface.
class IConnectionPoint : public IObject {
 public:
  // Connects the sink, which must answer the point's event interface (else status::CannotConnect);
  // the cookie names the connection for Unadvise.
  virtual Status Advise(IObject* sink, std::uint32_t& cookie) = 0;
  // Ends the connection with that cookie; an unknown cookie gives status::NoConnection.
  virtual Status Unadvise(std::uint32_t cookie) = 0;
};

// Answered by every object that raises events.
class IConnectionPointContainer : public IObject {
 public:
  static constexpr Iid kIid = kIID_IConnectionPointContainer;

  // The point for that event interface; one the object does not raise gives status::NoConnection.
  virtual Status FindConnectionPoint(const Iid& events, Ref<IConnectionPoint>& out) = 0;
};

}  // namespace solvane::host
