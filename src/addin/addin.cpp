#include "addin/addin.h"

#include <new>
#include <utility>

#include "about/where_notice.h"
#include "host/event_guard.h"
#include "host/host_error.h"
#include "inspector/compose_window.h"
#include "inspector/send_guard.h"
#include "inspector/subscribe_once.h"
#include "settings/data_folder.h"
#include "settings/options_store.h"
#include "state/addin_state.h"

namespace solvane {

CAddin::CAddin(SAddinState& state, SOptions& options, ui::Ui& ui, os::Os& os, host::IThreading& threading)
    : m_state(state),
      m_options(options),
      m_ui(ui),
      m_os(os),
      m_threading(threading),
      m_commands(state, options, ui, threading, os) {}

CAddin::~CAddin() { EndSubscriptions(); }

host::Status CAddin::OnConnection(host::IObject* application) {
  host::Status stRaised = host::status::Fail;
  try {
    return Connect(application);
  } catch (const CHostError& error) {
    stRaised = error.Result();
  } catch (const std::bad_alloc&) {
    stRaised = host::status::OutOfMemory;
  } catch (...) {
  }
  // A connection that ends early must not leave the host holding sinks of objects it may outlive, nor
  // the state holding references that would be released only once the host has shut down.
  OnDisconnection();
  return stRaised;
}

host::Status CAddin::Connect(host::IObject* application) {
  // The host's thread may already use another model, so preparing it may fail; connection goes on.
  m_threading.EnterThread(m_pComThread);
  PrepareDataFolder(m_state, m_os);

  host::Ref<host::IApplication> spApplication;
  const host::Status st = host::Ref<host::IObject>(application).QueryTo(spApplication);
  if (!application || st == host::status::NoInterface || (host::Succeeded(st) && !spApplication)) {
    return kNotAnApplication;
  }
  if (host::Failed(st)) throw CHostError("the application object failed the request for _Application", st);
  m_spApplication = spApplication;
  m_state.Application = std::move(spApplication);

  SubscribeOnce(m_applicationEvents, m_spApplication.Get(), &m_applicationSink);
  m_spInspectors.Reset();
  m_spApplication->get_Inspectors(m_spInspectors);
  SubscribeOnce(m_inspectorsEvents, m_spInspectors.Get(), &m_inspectorsSink);

  AttachOpenWindows();
  CopyDefaultFiles(m_state, m_os);
  // On any failure the options keep the values they have, the defaults at start-up.
  LoadOptions(m_options, m_state.DataFolder, m_os);
  ShowWhereNoticeIfDue(m_state, m_ui, m_os);
  m_bConnected = 1;
  return host::status::Ok;
}

void CAddin::AttachOpenWindows() {
  // Objects of an earlier connection that was never ended go first, their subscriptions with them.
  DestroyInspectorEvents();
  if (!m_spInspectors) throw CHostError("Outlook gave no Inspectors collection", host::status::Pointer);

  std::int32_t nWindows = 0;
  if (host::Failed(m_spInspectors->get_Count(nWindows))) nWindows = 0;
  for (std::int32_t i = 1; i <= nWindows; ++i) {
    host::Ref<host::IInspector> spInspector;
    if (host::Failed(m_spInspectors->Item(host::Variant::I4(i), spInspector)) || !spInspector) continue;
    host::Status stMailQuery = host::status::Ok;
    const bool bCompose = IsComposeWindow(*spInspector.Get(), stMailQuery);
    if (host::Failed(stMailQuery) && stMailQuery != host::status::NoInterface) {
      throw CHostError("an open window's item failed the request for its mail interface", stMailQuery);
    }
    if (bCompose) Track(std::move(spInspector));
  }
}

host::Status CAddin::OnDisconnection() {
  EndSubscriptions();
  m_state.ActiveInspector.Reset();
  m_bConnected = 0;
  // Released now, while the host is still there to take the releases; at module unload it is gone.
  m_state.Application.Reset();
  m_state.SourceItem.Reset();
  m_state.TemplateItem.Reset();
  m_pComThread.reset();
  return host::status::Ok;
}

void CAddin::DestroyInspectorEvents() noexcept {
  for (const auto& pTracked : m_arrInspectorEvents) pTracked->Detach();
  m_arrInspectorEvents.clear();
  m_arrInspectorEvents.shrink_to_fit();
}

void CAddin::EndSubscriptions() noexcept {
  DestroyInspectorEvents();
  // Whatever holds a cookie is ended, whether or not the connection ran to its end.
  m_applicationEvents.Unsubscribe(m_spApplication.Get());
  m_inspectorsEvents.Unsubscribe(m_spInspectors.Get());
}

void CAddin::OnItemSend(host::IObject* item, bool& cancel) { solvane::OnItemSend(m_options, m_ui, item, cancel); }

void CAddin::OnNewInspector(host::IInspector* inspector) {
  host::Ref<host::IInspector> spInspector;
  if (host::Failed(host::Ref<host::IObject>(inspector).QueryTo(spInspector)) || !spInspector) return;
  host::Status stMailQuery = host::status::Ok;
  if (IsComposeWindow(*spInspector.Get(), stMailQuery)) Track(std::move(spInspector));
}

void CAddin::Track(host::Ref<host::IInspector> spInspector) {
  // In the array before it subscribes, so that whatever happens next, the subscription is ended.
  m_arrInspectorEvents.push_back(std::make_unique<CMyInspectorEvent>(
      m_state, m_commands, m_ui, m_threading, std::move(spInspector), static_cast<const IInspectorOwner&>(*this)));
  m_arrInspectorEvents.back()->Attach();
}

bool CAddin::HoldsClickSubscription(EToolbarButton button) const {
  for (const auto& pTracked : m_arrInspectorEvents) {
    if (pTracked->HoldsClickSubscription(button)) return true;
  }
  return false;
}

void CAddin::CApplicationSink::ItemSend(host::IObject* item, bool& cancel) {
  RunEventHandler([&] { m_addin.OnItemSend(item, cancel); });
}

void CAddin::CInspectorsSink::NewInspector(host::IInspector* inspector) {
  RunEventHandler([&] { m_addin.OnNewInspector(inspector); });
}

}  // namespace solvane
