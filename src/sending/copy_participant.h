#pragma once

#include <string_view>

#include "host/mail_item.h"
#include "sending/report_item.h"
#include "state/recipient_list.h"

namespace solvane {

// What became of one person's copy: the row's status and the words after the person's prefix.
struct SCopyOutcome {
  ReportStatus status;
  std::u16string_view text;
};

// A front end's part in each copy the send window sends. The window calls it with the person's record
// itself, so nothing is looked up again by address, and tells it every outcome as a value, never as
// text to be read back.
class ICopyParticipant {
 public:
  virtual ~ICopyParticipant() = default;

  // The copy, personalised for the record and addressed to its person, before it is saved and sent.
  // False keeps it from going out: it is deleted and its row is a failure to personalise.
  virtual bool OnCopyMade(host::IMailItem& copy, const SRecipientItem& record) = 0;
  // The words for the copy's outcome: the window's own, or the participant's in their place (a
  // transport's own reason for a failure), valid until the next call.
  virtual std::u16string_view OutcomeText(const SRecipientItem& record, const SCopyOutcome& outcome) = 0;
  // The copy's row, as the report now holds it.
  virtual void OnRow(const SRecipientItem& record, ReportStatus status, std::u16string_view row) = 0;
};

}  // namespace solvane
