/*
 * Decides whether an inspector window shows a mail message, and an unsent one, by asking its
 * current item for the mail interface.
 */
#include "inspector/compose_window.h"

namespace solvane {

namespace {

host::Status QueryCurrentMailItem(host::IInspector& window, host::Ref<host::IMailItem>& out) {
  out.Reset();
  host::Ref<host::IObject> spItem;
  // An unreadable or absent item yields Ok with `out` empty, so a caller must test the reference
  // and not the status alone.
  if (host::Failed(window.get_CurrentItem(spItem)) || !spItem) return host::status::Ok;
  return spItem.QueryTo(out);
}

}  // namespace

host::Ref<host::IMailItem> CurrentMailItem(host::IInspector& window) {
  host::Ref<host::IMailItem> spMail;
  QueryCurrentMailItem(window, spMail);
  return spMail;
}

bool IsComposeWindow(host::IInspector& window, host::Status& mailQuery) {
  host::Ref<host::IMailItem> spMail;
  mailQuery = QueryCurrentMailItem(window, spMail);
  bool bSent = false;
  return spMail && host::Succeeded(spMail->get_Sent(bSent)) && !bSent;
}

}  // namespace solvane
