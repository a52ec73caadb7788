#pragma once

// The address book: people and distribution lists, their AddressEntry and AddressEntries objects, and
// how a typed name or address resolves to an entry.

#include <memory>
#include <string_view>
#include <vector>

#include "host/address_entry.h"
#include "host/ref.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

host::Ref<host::IAddressEntry> MakeAddressEntry(const std::shared_ptr<SStore>& spStore,
                                                std::shared_ptr<SAddressEntry> spEntry);

// The entry of the book whose display name or address equals the text, letters A-Z compared without
// case; nullptr when there is none. The caller holds the store's lock.
std::shared_ptr<SAddressEntry> FindEntry(const SStore& store, std::u16string_view text);

// A ';'-separated list of names and addresses as recipients of one type: each part, trimmed of white
// space, resolves to the book's entry (a list's name to the list) or, when the book has none, to a
// one-off entry whose name and address are the part. Empty parts are skipped. The caller holds the lock.
std::vector<std::shared_ptr<const SRecipient>> ResolveRecipients(const SStore& store, std::u16string_view text,
                                                                 std::int32_t type);

}  // namespace solvane::sim
