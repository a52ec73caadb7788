/*
 * Turns the host's late-bound event calls into calls on the product's typed sinks. MakeEventSink
 * picks a sink class by event interface id; the host calls its Invoke, which runs the subclass's
 * Dispatch inside AtComBoundary. Dispatch unpacks the arguments, wraps host objects and calls the
 * product's handler. Event ids that a sink does not handle succeed without effect, while unusable
 * arguments of a handled event give a type mismatch. Each sink holds a counted reference to the
 * product's sink for as long as it lives.
 */
#include "win32/host/events.h"

#include "host/command_bar_button.h"
#include "host/events.h"
#include "host/inspector.h"
#include "host/ref.h"
#include "win32/com_boundary.h"
#include "win32/host/guid.h"
#include "win32/host/objects.h"

namespace solvane::win32 {

namespace {

// The argument at a position in its written order (Invoke holds them last first); none when missing.
const VARIANT* Argument(const DISPPARAMS& params, UINT nPosition) {
  // This check also keeps the unsigned subtraction below from wrapping.
  if (!params.rgvarg || nPosition >= params.cArgs) return nullptr;
  // With two arguments, position 0 reads rgvarg[1] and position 1 reads rgvarg[0].
  return &params.rgvarg[params.cArgs - 1 - nPosition];
}

// An object argument, by value or by reference.
ComPtr<IDispatch> ObjectArgument(const VARIANT* pArg) {
  if (!pArg) return nullptr;
  // Takes a count besides the one the argument holds, so the object stays alive while the handler
  // runs. A null object pointer gives an empty result, which callers treat like a missing
  // argument.
  if (pArg->vt == VT_DISPATCH) return ComPtr<IDispatch>(pArg->pdispVal);
  if (pArg->vt == (VT_DISPATCH | VT_BYREF) && pArg->ppdispVal) return ComPtr<IDispatch>(*pArg->ppdispVal);
  return nullptr;
}

// A flag passed by reference, directly or inside a VARIANT passed by reference.
VARIANT_BOOL* FlagArgument(const VARIANT* pArg) {
  if (!pArg) return nullptr;
  // The pointer inside may itself be null, so callers test the result before using it.
  if (pArg->vt == (VT_BOOL | VT_BYREF)) return pArg->pboolVal;
  // The inner value must already be a flag; nothing is converted, because the handler's answer has
  // to be written back in place.
  if (pArg->vt == (VT_VARIANT | VT_BYREF) && pArg->pvarVal && pArg->pvarVal->vt == VT_BOOL) {
    return &pArg->pvarVal->boolVal;
  }
  return nullptr;
}

// Calls a handler that takes a flag and writes the flag back.
template <class Handler>
HRESULT WithFlag(VARIANT_BOOL* pFlag, Handler handler) {
  // The handler works on a real bool, since VARIANT_TRUE is -1 and fills two bytes. Any nonzero
  // value reads as true and is written back as VARIANT_TRUE.
  bool bFlag = *pFlag != VARIANT_FALSE;
  // If the handler throws, the write below is skipped and the host's flag keeps its value;
  // AtComBoundary turns the exception into a failure result.
  handler(bFlag);
  *pFlag = bFlag ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// IUnknown and IDispatch of a sink; the events themselves are the subclass's.
class CEventSink : public IDispatch {
 public:
  explicit CEventSink(const host::Iid& events) : m_iidEvents(ToGuid(events)) {}
  virtual ~CEventSink() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // A connection point may ask for the event interface itself. Its events arrive through Invoke,
    // so the same IDispatch pointer answers all three ids.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_iidEvents) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The remaining count is kept in a local because the member is gone once the object has
    // deleted itself.
    const LONG nLeft = ::InterlockedDecrement(&m_nRefs);
    if (nLeft == 0) delete this;
    return static_cast<ULONG>(nLeft);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pnCount) override {
    if (!pnCount) return E_POINTER;
    *pnCount = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo) override {
    if (ppInfo) *ppInfo = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    // Events arrive by dispatch id, so there are no names to look up.
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* pParams, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    // Stands in for a null parameter block, so that Argument finds every position missing instead
    // of following a null pointer.
    static const DISPPARAMS kNoArguments{};
    return AtComBoundary([&] { return Dispatch(id, pParams ? *pParams : kNoArguments); });
  }

 protected:
  virtual HRESULT Dispatch(DISPID id, const DISPPARAMS& params) = 0;

 private:
  // Starts at 1 for the creator; MakeSinkFor adopts that count without adding another.
  LONG m_nRefs = 1;
  GUID m_iidEvents;
};

class CApplicationEventSink final : public CEventSink {
 public:
  explicit CApplicationEventSink(host::Ref<host::IApplicationEvents> spSink)
      : CEventSink(host::kIID_ApplicationEvents), m_spSink(std::move(spSink)) {}

 private:
  HRESULT Dispatch(DISPID id, const DISPPARAMS& params) override {
    if (id != host::IApplicationEvents::kDispItemSend) return S_OK;
    ComPtr<IDispatch> spItem = ObjectArgument(Argument(params, 0));
    VARIANT_BOOL* pCancel = FlagArgument(Argument(params, 1));
    // Both are checked before the handler runs, so it is not called when its answer could not be
    // returned.
    if (!spItem || !pCancel) return DISP_E_TYPEMISMATCH;
    // Held in a local so that the wrapper outlives the call, which passes a bare pointer. A
    // handler that wants the item for longer has to take a count of its own.
    const host::Ref<host::IObject> spHostItem = MakeItem(std::move(spItem));
    // A flag left true tells Outlook not to send the item.
    return WithFlag(pCancel, [&](bool& bCancel) { m_spSink->ItemSend(spHostItem.Get(), bCancel); });
  }

  host::Ref<host::IApplicationEvents> m_spSink;
};

class CInspectorsEventSink final : public CEventSink {
 public:
  explicit CInspectorsEventSink(host::Ref<host::IInspectorsEvents> spSink)
      : CEventSink(host::kIID_InspectorsEvents), m_spSink(std::move(spSink)) {}

 private:
  HRESULT Dispatch(DISPID id, const DISPPARAMS& params) override {
    if (id != host::IInspectorsEvents::kDispNewInspector) return S_OK;
    ComPtr<IDispatch> spInspector = ObjectArgument(Argument(params, 0));
    if (!spInspector) return DISP_E_TYPEMISMATCH;
    // The temporary reference lasts until the end of this statement, and so through the handler's
    // call.
    m_spSink->NewInspector(MakeInspector(std::move(spInspector)).Get());
    return S_OK;
  }

  host::Ref<host::IInspectorsEvents> m_spSink;
};

class CInspectorEventSink final : public CEventSink {
 public:
  explicit CInspectorEventSink(host::Ref<host::IInspectorEvents> spSink)
      : CEventSink(host::kIID_InspectorEvents), m_spSink(std::move(spSink)) {}

 private:
  // The three handled events carry no arguments, so the parameter block is ignored and there is no
  // type mismatch to report.
  HRESULT Dispatch(DISPID id, const DISPPARAMS&) override {
    switch (id) {
      case host::IInspectorEvents::kDispActivate:
        m_spSink->Activate();
        break;
      case host::IInspectorEvents::kDispDeactivate:
        m_spSink->Deactivate();
        break;
      case host::IInspectorEvents::kDispClose:
        m_spSink->Close();
        break;
      default:
        break;
    }
    return S_OK;
  }

  host::Ref<host::IInspectorEvents> m_spSink;
};

class CButtonEventSink final : public CEventSink {
 public:
  explicit CButtonEventSink(host::Ref<host::ICommandBarButtonEvents> spSink)
      : CEventSink(host::kIID_CommandBarButtonEvents), m_spSink(std::move(spSink)) {}

 private:
  HRESULT Dispatch(DISPID id, const DISPPARAMS& params) override {
    if (id != host::ICommandBarButtonEvents::kDispClick) return S_OK;
    ComPtr<IDispatch> spButton = ObjectArgument(Argument(params, 0));
    VARIANT_BOOL* pCancelDefault = FlagArgument(Argument(params, 1));
    if (!spButton || !pCancelDefault) return DISP_E_TYPEMISMATCH;
    const host::Ref<host::ICommandBarButton> spHostButton = MakeCommandBarButton(std::move(spButton));
    // A flag left true keeps Office from running the button's built-in action.
    return WithFlag(pCancelDefault, [&](bool& bCancel) { m_spSink->Click(spHostButton.Get(), bCancel); });
  }

  host::Ref<host::ICommandBarButtonEvents> m_spSink;
};

// The sink of type S for the product's sink, when that answers S's event interface I.
template <class S, class I>
ComPtr<IDispatch> MakeSinkFor(host::IObject* sink) {
  host::Ref<I> spSink;
  // Asking now means that a sink of the wrong kind is refused at connection time, not at the first
  // event.
  if (host::Failed(host::Ref<host::IObject>(sink).QueryTo(spSink)) || !spSink) return nullptr;
  ComPtr<IDispatch> spDispatch;
  *spDispatch.Put() = new S(std::move(spSink));
  return spDispatch;
}

}  // namespace

// The id chooses both the sink class and the interface the product's object must answer, and the
// two have to be paired correctly here.
ComPtr<IDispatch> MakeEventSink(const host::Iid& events, host::IObject* sink) {
  if (!sink) return nullptr;
  if (events == host::kIID_ApplicationEvents) return MakeSinkFor<CApplicationEventSink, host::IApplicationEvents>(sink);
  if (events == host::kIID_InspectorsEvents) return MakeSinkFor<CInspectorsEventSink, host::IInspectorsEvents>(sink);
  if (events == host::kIID_InspectorEvents) return MakeSinkFor<CInspectorEventSink, host::IInspectorEvents>(sink);
  if (events == host::kIID_CommandBarButtonEvents) {
    return MakeSinkFor<CButtonEventSink, host::ICommandBarButtonEvents>(sink);
  }
  // An id without a sink class ends like a missing sink, which Advise reports as CannotConnect.
  return nullptr;
}

}  // namespace solvane::win32
