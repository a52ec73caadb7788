#pragma once

#include <cstdint>
#include <vector>

#include "host/ref.h"

namespace solvane::sim {

// The sinks connected to one event interface of one source, in the order they were connected. Cookies
// come from one counter for the whole store, so they also order connections across sources.
template <class TEvents>
struct SConnectionList {
  struct SConnection {
    std::uint32_t Cookie = 0;
    host::Ref<TEvents> Sink;
  };
  std::vector<SConnection> Connections;
};

}  // namespace solvane::sim
