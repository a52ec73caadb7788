#include "sending/personalize_item.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "macros/macro_table.h"
#include "sending/replace_macros.h"

namespace solvane {
namespace {

using Getter = host::Status (host::IMailItem::*)(std::u16string&);
using Putter = host::Status (host::IMailItem::*)(const std::u16string&);

// The text personalised in place, through the compiled template when the text is the one compiled.
std::size_t Replace(std::u16string& text, const SRecipientItem& record, std::span<const SMacroForm> forms,
                    std::optional<CMacroTemplate>& compiled) {
  if (!compiled) compiled.emplace(text, forms);
  if (compiled->Text() != text) return ReplaceMacros(text, record, forms);
  return compiled->Replace(record, text);
}

// Reads one text of the item, replaces the forms in it and writes it back only when at least one
// occurrence was replaced, so a text without macros keeps its exact form. False when the read or the
// write failed.
bool PersonalizeText(host::IMailItem& item, Getter get, Putter put, const SRecipientItem& record,
                     std::span<const SMacroForm> forms, std::optional<CMacroTemplate>& compiled) {
  std::u16string strText;
  if (host::Failed((item.*get)(strText))) return false;
  return Replace(strText, record, forms, compiled) == 0 || host::Succeeded((item.*put)(strText));
}

}  // namespace

bool PersonalizeItem(host::IMailItem& copy, const SRecipientItem& record, SCompiledTexts& compiled) {
  const bool bSubject =
      PersonalizeText(copy, &host::IMailItem::get_Subject, &host::IMailItem::put_Subject, record,
                      compiled.Forms.Subject, compiled.Subject);

  std::int32_t nFormat = 0;
  if (host::Failed(copy.get_BodyFormat(nFormat))) return false;
  bool bBody = true;
  switch (nFormat) {
    case host::olFormatHTML:
    case host::olFormatRichText:
      // A rich-text message is personalised through its HTML body too.
      bBody = PersonalizeText(copy, &host::IMailItem::get_HTMLBody, &host::IMailItem::put_HTMLBody, record,
                              compiled.Forms.HtmlBody, compiled.HtmlBody);
      break;
    case host::olFormatPlain:
      bBody = PersonalizeText(copy, &host::IMailItem::get_Body, &host::IMailItem::put_Body, record,
                              compiled.Forms.PlainBody, compiled.PlainBody);
      break;
    default:
      break;  // an unspecified format leaves the body untouched
  }
  return bSubject && bBody;
}

}  // namespace solvane
