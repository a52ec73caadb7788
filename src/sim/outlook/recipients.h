#pragma once

// The Recipients of a mail item and each Recipient.

#include <memory>

#include "host/recipients.h"
#include "host/ref.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

// A live view of the item's recipients, To, Cc and Bcc in the item's order.
host::Ref<host::IRecipients> MakeRecipients(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SMail> spMail);

}  // namespace solvane::sim
