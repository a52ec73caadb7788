#pragma once

#include <cstdint>

#include "host/iid.h"
#include "host/object.h"
#include "host/status.h"

namespace solvane::host {

// The cookie of one sink's connection to one event interface of a source: the sink is connected through
// the source's connection point for that interface.
class Subscription {
 public:
  static constexpr std::uint32_t kNotSubscribed = 0;  // COM never hands out cookie 0

  explicit Subscription(const Iid& events) noexcept : m_iidEvents(events) {}

  // Connects the sink to the source. One that already holds a cookie fails with status::Fail and does
  // not call the host; on any failure the subscription stays not subscribed.
  Status Subscribe(IObject* source, IObject* sink);
  // Ends the connection. The cookie is back to kNotSubscribed whatever the outcome; it fails when there
  // was no connection (status::NoConnection) or when the host fails.
  Status Unsubscribe(IObject* source);

  bool IsSubscribed() const noexcept { return m_dwCookie != kNotSubscribed; }
  std::uint32_t Cookie() const noexcept { return m_dwCookie; }

 private:
  Iid m_iidEvents;
  std::uint32_t m_dwCookie = kNotSubscribed;
};

}  // namespace solvane::host
