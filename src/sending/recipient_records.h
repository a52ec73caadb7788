#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "state/recipient_list.h"

namespace solvane {

// Where new records come from: an empty record, or null when memory is short. The product uses
// NewRecipientItem; tests pass one that fails on demand to drive the out-of-memory path.
using RecipientAllocator = std::function<std::unique_ptr<SRecipientItem>()>;

std::unique_ptr<SRecipientItem> NewRecipientItem() noexcept;

// The builders return null when the record or one of its texts cannot be allocated; the caller then
// adds nothing and goes on with the next address (which stays in the seen-address set).

// A record for a recipient of a message: the normalised address, FullName by the display-name rule, and
// the list it came from (empty when addressed directly). FirstName and LastName are left empty for the
// host's name split to fill.
std::unique_ptr<SRecipientItem> MakeMessageRecord(std::u16string_view emailAddress,
                                                  std::u16string_view rawDisplayName,
                                                  std::u16string_view distListName,
                                                  const RecipientAllocator& allocate = NewRecipientItem);

// A record for a line of an address file: the normalised address, the names by the text-entry rule, and
// the file's base name.
std::unique_ptr<SRecipientItem> MakeTextEntryRecord(std::u16string_view emailAddress,
                                                    std::u16string_view distListName,
                                                    const RecipientAllocator& allocate = NewRecipientItem);

}  // namespace solvane
