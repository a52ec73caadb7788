#pragma once

// The Application object and its MAPI namespace. CreateItem makes a new mail item (olMailItem, plain
// text) or contact (olContactItem); other kinds are status::InvalidArg. GetNamespace knows only "MAPI",
// whose GetDefaultFolder gives Deleted Items (3), Outbox (4), Sent Items (5), Inbox (6) and Drafts (16);
// any other name or number is status::InvalidArg.

#include <memory>

#include "host/application.h"
#include "host/ref.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

host::Ref<host::IApplication> MakeApplication(const std::shared_ptr<SStore>& spStore);

}  // namespace solvane::sim
