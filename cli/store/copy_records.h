#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sending/personalize_item.h"
#include "state/recipient_list.h"

namespace solvane::cli {

// The people of a run by address. The send loop personalises the text of a copy that the object model
// shows (its subject and its body); a message can hold more text parts than that (the plain alternative
// of an HTML message, the further text parts a mail program writes around inline images), and the
// writer personalises those for the same person, found here by the copy's one recipient, with the run's
// forms. A person may also have files of their own that their copy carries besides the message's.
class CCopyRecords {
 public:
  void Add(const SRecipientItem& record, std::vector<std::filesystem::path> arrAttachments = {});
  // The person of that address (A-Z folded, as the gathering folds it); null when there is none.
  const SRecipientItem* Find(std::u16string_view address) const;
  // The files of that person's copy; empty when there are none.
  const std::vector<std::filesystem::path>& Attachments(std::u16string_view address) const;

  void SetForms(const SMacroFormSet& forms) { m_forms = forms; }
  const SMacroFormSet& Forms() const { return m_forms; }

 private:
  struct SPerson {
    SRecipientItem record;
    std::vector<std::filesystem::path> arrAttachments;
  };
  const SPerson* FindPerson(std::u16string_view address) const;

  std::unordered_map<std::u16string, SPerson> m_mapPeople;
  SMacroFormSet m_forms;
};

}  // namespace solvane::cli
