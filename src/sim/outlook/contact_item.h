#pragma once

// The ContactItem object, used by the product to have Outlook split a full name.
//
// The split, as Outlook's name parsing behaves for ordinary names (white space is the Unicode set):
// - "Last, First Middle": the part before the first comma is the last name and the first word after it
//   the first name.
// - Otherwise the words, less one leading title (Mr, Mrs, Ms, Miss, Dr, Prof, with or without a full
//   stop) and one trailing suffix (Jr, Sr, II, III, IV, with or without a full stop), letters compared
//   without case, as long as a word remains: a single word is the first name alone; with more, the
//   first word is the first name and the last word the last name, whatever lies between.
// - An empty or all-white text leaves both names empty.

#include <memory>
#include <string>
#include <string_view>

#include "host/contact_item.h"
#include "host/ref.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

inline constexpr std::string_view kContactItemKind = "ContactItem";

struct SNameSplit {
  std::u16string FirstName;
  std::u16string LastName;
};

SNameSplit SplitFullName(std::u16string_view fullName);

host::Ref<host::IContactItem> MakeContactItem(const std::shared_ptr<SStore>& spStore,
                                              std::shared_ptr<SContact> spContact);

}  // namespace solvane::sim
