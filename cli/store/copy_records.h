#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "state/recipient_list.h"

namespace solvane::cli {

// The people of a run by address. The send loop personalises the text of a copy that the object model
// shows (its subject and its body); a message can hold more text parts than that (the plain alternative
// of an HTML message, the further text parts a mail program writes around inline images), and the
// writer personalises those for the same person, found here by the copy's one recipient.
class CCopyRecords {
 public:
  void Add(const SRecipientItem& record);
  // The person of that address (A-Z folded, as the gathering folds it); null when there is none.
  const SRecipientItem* Find(std::u16string_view address) const;

 private:
  std::unordered_map<std::u16string, SRecipientItem> m_mapRecords;
};

}  // namespace solvane::cli
