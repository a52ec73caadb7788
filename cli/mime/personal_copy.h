#pragma once

#include <memory>

#include "cli/mime/mime_message.h"
#include "sending/personalize_item.h"
#include "state/recipient_list.h"

namespace solvane::cli {

// The rest of a copy made for one person: the message it was made from, the person's record itself and
// the forms of the run. The writer personalises the message's text parts beyond the body for that
// person with those forms and adds the person's own files, so the person is never looked up again by
// address. Made once per copy, never changed.
class CPersonalCopy final : public sim::IMessageRest {
 public:
  CPersonalCopy(std::shared_ptr<const CMimeMessage> spMessage, std::shared_ptr<const SRecipientItem> spRecord,
                std::shared_ptr<const SMacroFormSet> spForms)
      : m_spMessage(std::move(spMessage)), m_spRecord(std::move(spRecord)), m_spForms(std::move(spForms)) {}

  const std::shared_ptr<const CMimeMessage>& Message() const { return m_spMessage; }
  const SRecipientItem& Record() const { return *m_spRecord; }
  const std::shared_ptr<const SMacroFormSet>& Forms() const { return m_spForms; }

 private:
  std::shared_ptr<const CMimeMessage> m_spMessage;
  std::shared_ptr<const SRecipientItem> m_spRecord;
  std::shared_ptr<const SMacroFormSet> m_spForms;
};

}  // namespace solvane::cli
