#pragma once

#include <memory>

#include "host/mail_item.h"
#include "host/ref.h"
#include "sending/gather_source.h"

namespace solvane {

struct SAddinState;
struct SOptions;
class IOptionsMenuCommands;

namespace host {
class IThreading;
}
namespace os {
class Os;
}
namespace ui {
class Ui;
}

// "Send Email to Each Person": takes the active compose window's message through the Options window,
// saving and the blank-content check, the choice of source (its recipients, or a text file when it has
// none), the recipient-free template copy, gathering and sending, then closes the window without saving
// again. Every stage that fails ends the command, as a rule with a message box; nothing earlier is undone.
class CSendCommand {
 public:
  CSendCommand(SAddinState& state, SOptions& options, ui::Ui& ui, host::IThreading& threading, os::Os& os,
               IOptionsMenuCommands* pOptionsMenu = nullptr);

  // The button's click. A click that arrives while a run is under way (from one of its nested message
  // loops) does nothing. An item that answers the request for its mail interface with an error other
  // than "not supported" is raised as an exception, for the caller to absorb.
  // With a source given (a front end's), the people come from it and nothing is asked about where they
  // come from: no question, no file dialog. It must outlive the call.
  void OnSendClick(IGatherSource* pSource = nullptr);

 private:
  void Run(IGatherSource* pSource);
  bool ConfirmOptions();
  bool CheckContent(host::IMailItem& message);
  std::unique_ptr<IGatherSource> ChooseSource(host::IMailItem& message);
  bool MakeTemplate(const host::Ref<host::IMailItem>& spMessage);
  bool Gather(IGatherSource& source);
  void Send(const IGatherSource& source);

  SAddinState& m_state;
  SOptions& m_options;
  ui::Ui& m_ui;
  host::IThreading& m_threading;
  os::Os& m_os;
  IOptionsMenuCommands* m_pOptionsMenu;
};

}  // namespace solvane
