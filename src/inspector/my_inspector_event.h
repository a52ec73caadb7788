#pragma once

#include <array>
#include <memory>

#include "host/command_bar_button.h"
#include "host/events.h"
#include "host/handover.h"
#include "host/inspector.h"
#include "host/object_base.h"
#include "host/ref.h"
#include "host/subscription.h"
#include "inspector/inspector_owner.h"
#include "inspector/toolbar.h"
#include "inspector/toolbar_buttons.h"
#include "inspector/toolbar_commands.h"

namespace solvane {

struct SAddinState;

// Tracks one compose window: listens to its events, makes it SAddinState.ActiveInspector at every
// activation, gives it the toolbar at the first one, and empties ActiveInspector and SourceItem when
// it closes. Its buttons get click subscriptions only while no tracked window's object holds them, so
// each click runs its command once. The object is not counted: its owner keeps it from Attach through
// Detach, and the host only ever holds its sinks in between.
class CMyInspectorEvent {
 public:
  CMyInspectorEvent(SAddinState& state, IToolbarCommands& commands, ui::Ui& ui, host::IThreading& threading,
                    host::Ref<host::IInspector> spInspector, const IInspectorOwner& owner);
  CMyInspectorEvent(const CMyInspectorEvent&) = delete;
  CMyInspectorEvent& operator=(const CMyInspectorEvent&) = delete;

  // Subscribes to the window's events. An object attached already raises CHostError.
  void Attach();
  // Ends every subscription that holds a cookie, the buttons' first and the window's last.
  void Detach();

  bool HoldsClickSubscription(EToolbarButton button) const { return m_arrClickEvents[button].IsSubscribed(); }

  void OnActivate();
  void OnDeactivate() {}
  void OnClose();

 private:
  class CInspectorSink final : public host::UncountedObject<host::IInspectorEvents> {
   public:
    explicit CInspectorSink(CMyInspectorEvent& owner) : m_owner(owner) {}
    void Activate() override;
    void Deactivate() override;
    void Close() override;

   private:
    CMyInspectorEvent& m_owner;
  };

  class CClickSink final : public host::UncountedObject<host::ICommandBarButtonEvents> {
   public:
    CClickSink(IToolbarCommands& commands, void (IToolbarCommands::*pCommand)())
        : m_commands(commands), m_pCommand(pCommand) {}
    void Click(host::ICommandBarButton* button, bool& cancelDefault) override;

   private:
    IToolbarCommands& m_commands;
    void (IToolbarCommands::*m_pCommand)();
  };

  void BuildToolbar();
  void SubscribeClicks();
  ToolbarButtonSlots Buttons();

  SAddinState& m_state;
  ui::Ui& m_ui;
  host::IThreading& m_threading;
  // Released in reverse order: the options, macro and send buttons, then the window.
  host::Ref<host::IInspector> m_spInspector;
  host::Ref<host::ICommandBarButton> m_spSendButton;
  host::Ref<host::ICommandBarButton> m_spMacroButton;
  host::Ref<host::ICommandBarButton> m_spOptionsButton;
  const IInspectorOwner* m_pAddin;
  std::unique_ptr<host::IThreadScope> m_pComThread;  // set only when Attach prepared the thread itself

  CInspectorSink m_inspectorSink{*this};
  std::array<CClickSink, kToolbarButtonCount> m_arrClickSinks;
  host::Subscription m_inspectorEvents{host::kIID_InspectorEvents};
  std::array<host::Subscription, kToolbarButtonCount> m_arrClickEvents{
      host::Subscription(host::kIID_CommandBarButtonEvents), host::Subscription(host::kIID_CommandBarButtonEvents),
      host::Subscription(host::kIID_CommandBarButtonEvents)};
};

}  // namespace solvane
