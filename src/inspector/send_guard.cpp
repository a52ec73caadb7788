/*
 * Asks for confirmation before one message goes out to several people. The checks narrow step by
 * step: the option, the item, the recipient count, and the members of an address entry only when
 * there is exactly one recipient. A host call that fails or gives no object counts as not reaching
 * several, so no question is asked and `cancel` keeps its value.
 */
#include "inspector/send_guard.h"

#include <cstdint>

#include "host/address_entries.h"
#include "host/address_entry.h"
#include "host/mail_item.h"
#include "host/recipient.h"
#include "host/recipients.h"
#include "host/ref.h"
#include "host/variant.h"
#include "ui/message_box.h"

namespace solvane {

namespace {

using host::Ref;

// Names the toolbar button by its caption, so this text has to change together with the caption in
// kToolbarButtons.
constexpr std::u16string_view kQuestion =
    u"There are multiple recipients in the email.\n\nIf you would like to send the email to each person one to "
    u"one, \nplease click button Send Email to Each Person.\n\nDo you want to still send this email?";

// A count the host does not give is none.
template <class TCollection>
std::int32_t CountOf(TCollection& collection) {
  std::int32_t n = 0;
  if (host::Failed(collection.get_Count(n))) n = 0;
  return n;
}

// A sole recipient reaches several people only as a distribution list of more than one member.
bool ReachesSeveral(host::IRecipients& recipients) {
  Ref<host::IRecipient> spRecipient;
  // The host's collections count from 1, so this is the first and only recipient.
  if (host::Failed(recipients.Item(host::Variant::I4(1), spRecipient)) || !spRecipient) return false;
  Ref<host::IAddressEntry> spEntry;
  if (host::Failed(spRecipient->get_AddressEntry(spEntry)) || !spEntry) return false;
  Ref<host::IAddressEntries> spMembers;
  if (host::Failed(spEntry->get_Members(spMembers)) || !spMembers) return false;
  return CountOf(*spMembers.Get()) > 1;
}

bool WouldReachSeveral(host::IObject& item) {
  Ref<host::IMailItem> spMail;
  if (host::Failed(Ref<host::IObject>(&item).QueryTo(spMail)) || !spMail) return false;
  Ref<host::IRecipients> spRecipients;
  if (host::Failed(spMail->get_Recipients(spRecipients)) || !spRecipients) return false;
  const std::int32_t nRecipients = CountOf(*spRecipients.Get());
  // Two recipients are enough without a look at members; one recipient that is a list of 5 gives 5
  // > 1, also true; a list of one member, or no recipients, gives false.
  return nRecipients > 1 || (nRecipients == 1 && ReachesSeveral(*spRecipients.Get()));
}

}  // namespace

void OnItemSend(const SOptions& options, ui::Ui& ui, host::IObject* item, bool& cancel) {
  if (!options.PromptsOnSend() || !item || !WouldReachSeveral(*item)) return;
  const int nAnswer =
      ui::Tell(ui, ui::kNoOwner, kQuestion, ui::MessageIcon::kQuestion, ui::MessageButtons::kYesNoCancel);
  cancel = nAnswer != ui::kIdYes;
}

}  // namespace solvane
