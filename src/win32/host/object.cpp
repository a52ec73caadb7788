/*
 * Maps the identifiers of the object model to this adapter's wrapper types. Both entry points look
 * the identifier up in one table and hand the caller a new wrapper with one count; they differ in
 * whether the host is asked for the interface first. CHostObject::QueryInterface comes here for
 * what a wrapper does not implement itself, and the receiving side of a thread hand-over uses the
 * variant that does not ask.
 */
#include <array>

#include "win32/host/connection_point.h"
#include "win32/host/guid.h"
#include "win32/host/objects.h"

namespace solvane::win32 {

namespace {

// The object model's interfaces a product object asks for, and this adapter's object for each. Each
// is a dual interface, so the pointer the host object answers is also its IDispatch for that interface.
struct SHostInterface {
  const host::Iid* pIid;
  // Returns a pointer that carries one count, already of the type pIid names, so it can be stored
  // in a void** unchanged.
  void* (*make)(ComPtr<IDispatch>);
};

// Gives makers with different return types one signature for the table. The conversion to void*
// starts from I*, which matters because a wrapper has several bases and a pointer to another one
// could have a different address.
template <class I, host::Ref<I> (*Make)(ComPtr<IDispatch>)>
void* MakeDetached(ComPtr<IDispatch> spDispatch) {
  return Make(std::move(spDispatch)).Detach();
}

// An interface can be reached by identifier only if it has a row here; the identifier and the type
// in a row must match, as the compiler cannot check that through void*.
constexpr std::array kHostInterfaces{
    SHostInterface{&host::kIID_Application, MakeDetached<host::IApplication, MakeApplication>},
    SHostInterface{&host::kIID_Inspector, MakeDetached<host::IInspector, MakeInspector>},
    SHostInterface{&host::kIID_MailItem, MakeDetached<host::IMailItem, MakeMailItem>},
    SHostInterface{&host::kIID_ContactItem, MakeDetached<host::IContactItem, MakeContactItem>},
    SHostInterface{&host::kIID_CommandBars, MakeDetached<host::ICommandBars, MakeCommandBars>},
    SHostInterface{&host::kIID_CommandBar, MakeDetached<host::ICommandBar, MakeCommandBar>},
    SHostInterface{&host::kIID_CommandBarControls, MakeDetached<host::ICommandBarControls, MakeCommandBarControls>},
    SHostInterface{&host::kIID_CommandBarControl, MakeDetached<host::ICommandBarControl, MakeCommandBarControl>},
    SHostInterface{&host::kIID_CommandBarButton, MakeDetached<host::ICommandBarButton, MakeCommandBarButton>},
};

const SHostInterface* Find(const host::Iid& iid) {
  for (const SHostInterface& entry : kHostInterfaces) {
    if (*entry.pIid == iid) return &entry;
  }
  return nullptr;
}

}  // namespace

host::Status QueryHostInterface(IDispatch* pDispatch, const host::Iid& iid, void** ppv) {
  if (!ppv) return host::status::Pointer;
  *ppv = nullptr;
  if (!pDispatch) return host::status::Pointer;
  // Handled before the table because a connection point container is not an IDispatch interface
  // and has its own wrapper.
  if (iid == host::kIID_IConnectionPointContainer) return QueryConnectionPointContainer(pDispatch, ppv);
  const SHostInterface* pEntry = Find(iid);
  if (!pEntry) return host::status::NoInterface;
  ComPtr<IDispatch> spAnswer;
  // The answer may be stored as IDispatch only because the interfaces in the table are dual,
  // deriving from IDispatch.
  const HRESULT hr = pDispatch->QueryInterface(ToGuid(iid), reinterpret_cast<void**>(spAnswer.Put()));
  if (FAILED(hr)) return hr;
  // A host that reports success but gives no pointer is treated as lacking the interface, so no
  // wrapper is made around null.
  if (!spAnswer) return host::status::NoInterface;
  *ppv = pEntry->make(std::move(spAnswer));
  return host::status::Ok;
}

host::Status WrapHostInterface(ComPtr<IDispatch> spDispatch, const host::Iid& iid, void** ppv) {
  if (!ppv) return host::status::Pointer;
  *ppv = nullptr;
  if (!spDispatch) return host::status::Pointer;
  const SHostInterface* pEntry = Find(iid);
  if (!pEntry) return host::status::NoInterface;
  *ppv = pEntry->make(std::move(spDispatch));
  return host::status::Ok;
}

}  // namespace solvane::win32
