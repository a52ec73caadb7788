/*
 * Connects a sink to a source's event interface and disconnects it again through COM connection
 * points. Each call looks the point up afresh from the source, so only the cookie is kept in
 * between and the caller must pass Unsubscribe the same source as Subscribe.
 */
#include "host/subscription.h"

#include <utility>

#include "host/connection_point.h"
#include "host/ref.h"

namespace solvane::host {

namespace {

Status FindPoint(IObject* source, const Iid& events, Ref<IConnectionPoint>& point) {
  if (!source) return status::Pointer;
  Ref<IConnectionPointContainer> spContainer;
  const Status st = Ref<IObject>(source).QueryTo(spContainer);
  if (Failed(st)) return st;
  if (!spContainer) return status::NoInterface;
  return spContainer->FindConnectionPoint(events, point);
}

}  // namespace

Status Subscription::Subscribe(IObject* source, IObject* sink) {
  if (IsSubscribed()) return status::Fail;
  if (!sink) return status::Pointer;
  Ref<IConnectionPoint> spPoint;
  Status st = FindPoint(source, m_iidEvents, spPoint);
  if (Failed(st)) return st;
  if (!spPoint) return status::NoConnection;
  std::uint32_t dwCookie = kNotSubscribed;
  st = spPoint->Advise(sink, dwCookie);
  // Taken over only on success, so a cookie written by a failing Advise never makes IsSubscribed
  // true.
  if (Succeeded(st)) m_dwCookie = dwCookie;
  return st;
}

Status Subscription::Unsubscribe(IObject* source) {
  // Cleared before any host call, so a repeated Unsubscribe stops at the next check; without a
  // cookie the source is not looked at and may be null.
  const std::uint32_t dwCookie = std::exchange(m_dwCookie, kNotSubscribed);
  if (dwCookie == kNotSubscribed) return status::NoConnection;
  Ref<IConnectionPoint> spPoint;
  const Status st = FindPoint(source, m_iidEvents, spPoint);
  if (Failed(st)) return st;
  if (!spPoint) return status::NoConnection;
  return spPoint->Unadvise(dwCookie);
}

}  // namespace solvane::host
