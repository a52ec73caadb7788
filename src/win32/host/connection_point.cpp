/*
 * Connects the product's sinks to the host's COM events. A container obtained from a host object
 * finds the connection point for an event interface id, and that point wraps the product's sink in
 * an IDispatch sink before advising the COM point with it. The cookie that Advise hands out must
 * be kept, since Unadvise needs it to end the connection.
 */
#include "win32/host/connection_point.h"

#include <ocidl.h>

#include "host/connection_point.h"
#include "host/object_base.h"
#include "win32/com_ptr.h"
#include "win32/host/events.h"
#include "win32/host/guid.h"

namespace solvane::win32 {

namespace {

class CConnectionPoint final : public host::Object<host::IConnectionPoint> {
 public:
  CConnectionPoint(ComPtr<::IConnectionPoint> spPoint, const host::Iid& events)
      : m_spPoint(std::move(spPoint)), m_iidEvents(events) {}

  host::Status Advise(host::IObject* sink, std::uint32_t& cookie) override {
    const ComPtr<IDispatch> spSink = MakeEventSink(m_iidEvents, sink);
    // Null means that there was no sink, that it does not answer the event interface, or that the
    // id has no sink class; the COM point is then not called.
    if (!spSink) return host::status::CannotConnect;
    DWORD dwCookie = 0;
    const HRESULT hr = m_spPoint->Advise(spSink.Get(), &dwCookie);
    // On failure the caller's cookie keeps its old value. The local reference to the sink goes at
    // return, so from then on the COM point's own count keeps it alive.
    if (SUCCEEDED(hr)) cookie = dwCookie;
    return hr;
  }

  host::Status Unadvise(std::uint32_t cookie) override { return m_spPoint->Unadvise(cookie); }

 private:
  ComPtr<::IConnectionPoint> m_spPoint;
  // Kept from the lookup, because Advise needs it to choose the sink class.
  host::Iid m_iidEvents;
};

class CConnectionPointContainer final : public host::Object<host::IConnectionPointContainer> {
 public:
  explicit CConnectionPointContainer(ComPtr<::IConnectionPointContainer> spContainer)
      : m_spContainer(std::move(spContainer)) {}

  host::Status FindConnectionPoint(const host::Iid& events, host::Ref<host::IConnectionPoint>& out) override {
    out.Reset();
    ComPtr<::IConnectionPoint> spPoint;
    const HRESULT hr = m_spContainer->FindConnectionPoint(ToGuid(events), spPoint.Put());
    // A success without a point leaves the result empty, so callers check the reference as well as
    // the status.
    if (SUCCEEDED(hr) && spPoint) out = host::Make<CConnectionPoint>(std::move(spPoint), events);
    return hr;
  }

 private:
  ComPtr<::IConnectionPointContainer> m_spContainer;
};

}  // namespace

host::Status QueryConnectionPointContainer(IUnknown* pObject, void** ppv) {
  *ppv = nullptr;
  ComPtr<::IConnectionPointContainer> spContainer;
  const HRESULT hr =
      pObject->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(spContainer.Put()));
  if (FAILED(hr)) return hr;
  if (!spContainer) return host::status::NoInterface;
  // Converted to the interface type before it becomes a void pointer, so that the caller's cast
  // back yields the right address. Detach leaves the caller owning the count.
  host::IConnectionPointContainer* pHost = host::Make<CConnectionPointContainer>(std::move(spContainer)).Detach();
  *ppv = pHost;
  return host::status::Ok;
}

}  // namespace solvane::win32
