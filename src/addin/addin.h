#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "addin/addin_commands.h"
#include "host/application.h"
#include "host/events.h"
#include "host/handover.h"
#include "host/inspector.h"
#include "host/inspectors.h"
#include "host/object_base.h"
#include "host/ref.h"
#include "host/status.h"
#include "host/subscription.h"
#include "inspector/inspector_owner.h"
#include "inspector/my_inspector_event.h"

namespace solvane {

struct SAddinState;
struct SOptions;

namespace os {
class Os;
}
namespace ui {
class Ui;
}

// The add-in as Outlook connects it: at connection it prepares the data folder, takes the application,
// listens to Outlook's sends (the Send-button guard) and new windows, tracks every compose window,
// seeds the data folder, loads the options and shows the where-is-the-software notice when it is due.
// Disconnection ends every subscription and lets go of the host objects the add-in state holds, while
// the host can still take the releases. Nothing raised inside leaves a member: connection turns it into
// a failure result, an event drops it.
class CAddin final : private IInspectorOwner {
 public:
  // What connection returns when it is given no application object, or one that is not Outlook's.
  static constexpr host::Status kNotAnApplication = static_cast<host::Status>(0xFFFFFFFFu);

  CAddin(SAddinState& state, SOptions& options, ui::Ui& ui, os::Os& os, host::IThreading& threading);
  // Ends whatever subscription still holds a cookie, so no host keeps a sink of a destroyed object.
  ~CAddin();
  CAddin(const CAddin&) = delete;
  CAddin& operator=(const CAddin&) = delete;

  // The connection interface's members; the arguments Outlook passes besides the application are not
  // used.
  host::Status OnConnection(host::IObject* application);
  host::Status OnDisconnection();
  host::Status OnAddInsUpdate() { return host::status::NotImpl; }
  host::Status OnStartupComplete() { return host::status::NotImpl; }
  host::Status OnBeginShutdown() { return host::status::NotImpl; }

  // A connection ran to its end and no disconnection followed.
  bool IsConnected() const { return m_bConnected != 0; }
  std::size_t TrackedWindows() const { return m_arrInspectorEvents.size(); }

  void OnItemSend(host::IObject* item, bool& cancel);
  void OnNewInspector(host::IInspector* inspector);

 private:
  class CApplicationSink final : public host::UncountedObject<host::IApplicationEvents> {
   public:
    explicit CApplicationSink(CAddin& addin) : m_addin(addin) {}
    void ItemSend(host::IObject* item, bool& cancel) override;

   private:
    CAddin& m_addin;
  };

  class CInspectorsSink final : public host::UncountedObject<host::IInspectorsEvents> {
   public:
    explicit CInspectorsSink(CAddin& addin) : m_addin(addin) {}
    void NewInspector(host::IInspector* inspector) override;

   private:
    CAddin& m_addin;
  };

  host::Status Connect(host::IObject* application);
  void AttachOpenWindows();
  void Track(host::Ref<host::IInspector> spInspector);
  // Detaches and destroys every tracked window's object.
  void DestroyInspectorEvents() noexcept;
  // Those objects and the add-in's own subscriptions.
  void EndSubscriptions() noexcept;
  bool HoldsClickSubscription(EToolbarButton button) const override;

  SAddinState& m_state;
  SOptions& m_options;
  ui::Ui& m_ui;
  os::Os& m_os;
  host::IThreading& m_threading;
  CAddinCommands m_commands;

  host::Ref<host::IApplication> m_spApplication;
  host::Ref<host::IInspectors> m_spInspectors;
  std::int32_t m_bConnected = 0;
  std::vector<std::unique_ptr<CMyInspectorEvent>> m_arrInspectorEvents;  // in creation order
  std::unique_ptr<host::IThreadScope> m_pComThread;  // set only when connection prepared the thread itself

  CApplicationSink m_applicationSink{*this};
  CInspectorsSink m_inspectorsSink{*this};
  host::Subscription m_applicationEvents{host::kIID_ApplicationEvents};
  host::Subscription m_inspectorsEvents{host::kIID_InspectorsEvents};
};

}  // namespace solvane
