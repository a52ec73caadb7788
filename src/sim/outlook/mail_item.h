#pragma once

// The MailItem object. What its members do to the store is described in sim/outlook/mailbox.h.

#include <memory>
#include <string_view>

#include "host/mail_item.h"
#include "host/ref.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

inline constexpr std::string_view kMailItemKind = "MailItem";

host::Ref<host::IMailItem> MakeMailItem(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SMail> spMail);

}  // namespace solvane::sim
