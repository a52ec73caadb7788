#pragma once

// The process-wide state of the add-in: the host application, the compose window the toolbar commands
// act on, the message being sent one to one with its template copy, the recipient list and the folders
// of the installation and of the user's data.
//
// It belongs to no object: the module that hosts the add-in makes one instance when it is loaded and
// destroys it when it is unloaded, so it outlives disconnection. Product classes are handed the instance
// by reference. It is written on the host's user-interface thread only; the gathering worker's records
// reach RecipientList through the gathering window's hand-over, never by a write of the worker's own.

#include <string>

#include "host/application.h"
#include "host/inspector.h"
#include "host/mail_item.h"
#include "host/ref.h"
#include "state/recipient_list.h"

namespace solvane {

struct SAddinState {
  host::Ref<host::IApplication> Application;
  host::Ref<host::IInspector> ActiveInspector;
  host::Ref<host::IMailItem> SourceItem;
  host::Ref<host::IMailItem> TemplateItem;
  CRecipientList RecipientList;
  std::u16string DataFolder;     // ends with the separator
  std::u16string ModuleFolder;   // ends with the separator; empty when it cannot be determined
  std::u16string AppDataFolder;  // ends with the separator
  // Set while a send command runs. Its modal windows run nested message loops in which another click
  // can arrive; that click must not start a second run over the same recipient list and template.
  bool SendCommandRunning = false;
};

}  // namespace solvane
