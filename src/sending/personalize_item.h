#pragma once

#include <optional>
#include <span>

#include "host/mail_item.h"
#include "macros/macro_table.h"
#include "sending/macro_template.h"
#include "state/recipient_list.h"

namespace solvane {

// The forms a run's copies are personalised with: the five macros' unless a front end gives more.
struct SMacroFormSet {
  std::span<const SMacroForm> Subject = kPlainForms;
  std::span<const SMacroForm> PlainBody = kPlainForms;
  std::span<const SMacroForm> HtmlBody = kHtmlForms;
};

// A run's template texts, compiled for personalisation: each is compiled from the first copy whose text
// is read and serves every later copy whose text is the same. A copy whose text differs is personalised
// by ReplaceMacros itself, so what is kept here never changes a result, only its cost.
struct SCompiledTexts {
  SMacroFormSet Forms;
  std::optional<CMacroTemplate> Subject;
  std::optional<CMacroTemplate> PlainBody;
  std::optional<CMacroTemplate> HtmlBody;
};

// Replaces the macros in a per-recipient copy, with the forms of `compiled`: the subject's in its
// subject, and, by its body format, the plain forms in a plain-text body or the escaped and split forms
// in the HTML body of an HTML or rich-text message. A text is written back only when something in it was
// replaced. The copies of one run share `compiled`.
// False when a text could not be personalised: a read of the subject, the body format or the body failed
// with an error status, or a write back failed. The send loop then does not send the copy, so no
// recipient receives the bare macros.
bool PersonalizeItem(host::IMailItem& copy, const SRecipientItem& record, SCompiledTexts& compiled);

}  // namespace solvane
