#include "sending/personalize_item.h"

#include <cstdint>
#include <span>
#include <string>

#include "sending/macros.h"
#include "sending/replace_macros.h"

namespace solvane {
namespace {

using Getter = host::Status (host::IMailItem::*)(std::u16string&);
using Putter = host::Status (host::IMailItem::*)(const std::u16string&);

// Reads one text of the item, replaces the forms in it and writes it back only when at least one
// occurrence was replaced, so a text without macros keeps its exact form. False when the read or the
// write failed.
bool PersonalizeText(host::IMailItem& item, Getter get, Putter put, const SRecipientItem& record,
                     std::span<const SMacroForm> forms) {
  std::u16string strText;
  if (host::Failed((item.*get)(strText))) return false;
  return ReplaceMacros(strText, record, forms) == 0 || host::Succeeded((item.*put)(strText));
}

}  // namespace

bool PersonalizeItem(host::IMailItem& copy, const SRecipientItem& record) {
  const bool bSubject =
      PersonalizeText(copy, &host::IMailItem::get_Subject, &host::IMailItem::put_Subject, record, kPlainForms);

  std::int32_t nFormat = 0;
  if (host::Failed(copy.get_BodyFormat(nFormat))) return false;
  bool bBody = true;
  switch (nFormat) {
    case host::olFormatHTML:
    case host::olFormatRichText:
      // A rich-text message is personalised through its HTML body too.
      bBody = PersonalizeText(copy, &host::IMailItem::get_HTMLBody, &host::IMailItem::put_HTMLBody, record,
                              kHtmlForms);
      break;
    case host::olFormatPlain:
      bBody = PersonalizeText(copy, &host::IMailItem::get_Body, &host::IMailItem::put_Body, record, kPlainForms);
      break;
    default:
      break;  // an unspecified format leaves the body untouched
  }
  return bSubject && bBody;
}

}  // namespace solvane
