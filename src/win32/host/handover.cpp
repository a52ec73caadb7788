/*
 * Moves host objects between threads through a COM stream. HandOver runs on the thread that holds
 * the object and marshals its IDispatch; Receive runs on the worker, unmarshals it and wraps the
 * result as the interface named at the start. The worker has to have entered its apartment through
 * EnterThread first and keep that scope while it uses what it received. A hand-over is good for
 * one Receive.
 */
#include "win32/host/handover.h"

#include "win32/com_ptr.h"
#include "win32/host/objects.h"
#include "win32/host/variant.h"

namespace solvane::win32 {

namespace {

class CComScope final : public host::IThreadScope {
 public:
  ~CComScope() override { ::CoUninitialize(); }
};

class CStreamHandOver final : public host::IHandOver {
 public:
  CStreamHandOver(ComPtr<IStream> spStream, const host::Iid& iid) : m_spStream(std::move(spStream)), m_iid(iid) {}
  ~CStreamHandOver() override {
    // Never received: the marshalled reference in the stream is given back.
    if (m_spStream) ::CoReleaseMarshalData(m_spStream.Get());
  }

  host::Status Receive(void** ppv) override {
    if (!ppv) return host::status::Pointer;
    *ppv = nullptr;
    if (!m_spStream) return host::status::Unexpected;  // received already
    ComPtr<IDispatch> spDispatch;
    // Detach comes first because CoGetInterfaceAndReleaseStream releases the stream even when it
    // fails; the emptied member also keeps the destructor from releasing the marshal data a second
    // time.
    const HRESULT hr = ::CoGetInterfaceAndReleaseStream(m_spStream.Detach(), IID_IDispatch,
                                                        reinterpret_cast<void**>(spDispatch.Put()));
    if (FAILED(hr)) return hr;
    return WrapHostInterface(std::move(spDispatch), m_iid, ppv);
  }

 private:
  ComPtr<IStream> m_spStream;
  host::Iid m_iid;
};

}  // namespace

host::Status CComThreading::EnterThread(std::unique_ptr<host::IThreadScope>& scope) {
  scope.reset();
  const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(hr)) return hr;
  // S_FALSE, an apartment already entered on this thread, gets here too and needs its own
  // CoUninitialize, so it also gets a scope.
  scope = std::make_unique<CComScope>();
  return hr;
}

host::Status CComThreading::HandOver(host::IObject* object, const host::Iid& iid, std::unique_ptr<host::IHandOver>& out) {
  out.reset();
  const auto* pHolder = dynamic_cast<const IDispatchHolder*>(object);
  // A null object ends here as well, since dynamic_cast of null gives null.
  if (!pHolder) return host::status::InvalidArg;
  ComPtr<IStream> spStream;
  const HRESULT hr = ::CoMarshalInterThreadInterfaceInStream(IID_IDispatch, pHolder->Dispatch(), spStream.Put());
  if (FAILED(hr)) return hr;
  out = std::make_unique<CStreamHandOver>(std::move(spStream), iid);
  return host::status::Ok;
}

}  // namespace solvane::win32
