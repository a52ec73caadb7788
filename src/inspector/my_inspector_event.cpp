/*
 * Carries the host's events for one compose window into the add-in, each sink passing its call on
 * inside RunEventHandler. Attach comes first, since it connects the window's sink. An activation
 * then stores the window in the shared state and, when its item is a mail message, builds the
 * toolbar and subscribes the clicks. Clicks go from their sinks straight to the commands, without
 * passing through this object's handlers.
 */
#include "inspector/my_inspector_event.h"

#include <utility>

#include "host/event_guard.h"
#include "inspector/compose_window.h"
#include "inspector/subscribe_once.h"
#include "inspector/toolbar.h"
#include "state/addin_state.h"

namespace solvane {

// The click sinks stand in the order of EToolbarButton, because SubscribeClicks pairs sink, button
// and subscription by index: index 1 is the macro button with OnMacroClick.
CMyInspectorEvent::CMyInspectorEvent(SAddinState& state, IToolbarCommands& commands, ui::Ui& ui,
                                     host::IThreading& threading, host::Ref<host::IInspector> spInspector,
                                     const IInspectorOwner& owner)
    : m_state(state),
      m_ui(ui),
      m_threading(threading),
      m_spInspector(std::move(spInspector)),
      m_pAddin(&owner),
      m_arrClickSinks{CClickSink(commands, &IToolbarCommands::OnSendClick),
                      CClickSink(commands, &IToolbarCommands::OnMacroClick),
                      CClickSink(commands, &IToolbarCommands::OnOptionsClick)} {}

void CMyInspectorEvent::Attach() {
  // The thread may already use another model, so preparing it may fail; the events come all the same.
  m_threading.EnterThread(m_pComThread);
  SubscribeOnce(m_inspectorEvents, m_spInspector.Get(), &m_inspectorSink);
}

void CMyInspectorEvent::Detach() {
  const ToolbarButtonSlots buttons = Buttons();
  // Covers buttons this window never got or never subscribed: their subscriptions hold no cookie,
  // so Unsubscribe returns before it uses the empty reference.
  for (std::size_t i = 0; i < kToolbarButtonCount; ++i) m_arrClickEvents[i].Unsubscribe(buttons[i]->Get());
  m_inspectorEvents.Unsubscribe(m_spInspector.Get());
  m_pComThread.reset();
}

void CMyInspectorEvent::OnActivate() {
  if (!m_spInspector) return;
  // Stored before the mail check, so a window whose item is no longer a mail message still becomes
  // the active one.
  m_state.ActiveInspector = m_spInspector;
  if (!CurrentMailItem(*m_spInspector.Get())) return;
  BuildToolbar();
}

void CMyInspectorEvent::OnClose() {
  m_state.ActiveInspector.Reset();
  m_state.SourceItem.Reset();
}

void CMyInspectorEvent::BuildToolbar() {
  // Once the window has the toolbar, the free BuildToolbar returns false, so later activations
  // leave the click subscriptions alone.
  if (solvane::BuildToolbar(*m_spInspector.Get(), m_ui, Buttons())) SubscribeClicks();
}

void CMyInspectorEvent::SubscribeClicks() {
  // Checked button by button, so a button whose subscription the host refused gets one with the next
  // toolbar, while the others keep their single subscription.
  const ToolbarButtonSlots buttons = Buttons();
  for (std::size_t i = 0; i < kToolbarButtonCount; ++i) {
    if (!m_pAddin->HoldsClickSubscription(static_cast<EToolbarButton>(i))) {
      m_arrClickEvents[i].Subscribe(buttons[i]->Get(), &m_arrClickSinks[i]);
    }
  }
}

ToolbarButtonSlots CMyInspectorEvent::Buttons() { return {&m_spSendButton, &m_spMacroButton, &m_spOptionsButton}; }

void CMyInspectorEvent::CInspectorSink::Activate() {
  RunEventHandler([this] { m_owner.OnActivate(); });
}

void CMyInspectorEvent::CInspectorSink::Deactivate() {
  RunEventHandler([this] { m_owner.OnDeactivate(); });
}

void CMyInspectorEvent::CInspectorSink::Close() {
  RunEventHandler([this] { m_owner.OnClose(); });
}

void CMyInspectorEvent::CClickSink::Click(host::ICommandBarButton*, bool&) {
  RunEventHandler([this] { (m_commands.*m_pCommand)(); });
}

}  // namespace solvane
