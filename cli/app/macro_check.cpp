#include "cli/app/macro_check.h"

#include <algorithm>

#include "cli/macros/macro_scan.h"
#include "cli/mime/mime_message.h"
#include "host/mail_item.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

struct SText {
  std::u16string_view text;
  bool bHtml = false;
  bool bSigned = false;
  std::string strWhere;
};

// The subject and every text part a person reads, with where each stands.
std::vector<SText> TextsOf(const SEmlMessage& message) {
  std::vector<SText> arrTexts{{message.Mail.Subject, false, false, "the Subject"}};
  if (const auto* pMime = dynamic_cast<const CMimeMessage*>(message.Mail.Rest.get())) {
    for (const SBodyPart& part : pMime->arrParts) arrTexts.push_back({part.strText, part.bHtml, part.bSigned, part.strWhere});
  } else if (message.Mail.BodyFormat == host::olFormatPlain) {
    arrTexts.push_back({message.Mail.Body, false, false, "the body"});
  } else {
    arrTexts.push_back({message.Mail.HTMLBody, true, false, "the body"});
  }
  return arrTexts;
}

}  // namespace

std::vector<std::u16string> CheckMessageMacros(const SEmlMessage& message, const CRunForms& forms, bool bAllowUnknown,
                                               const std::string& strNoMacro) {
  const std::vector<std::u16string>& known = forms.Known();
  std::vector<std::u16string> arrUsed;
  for (const SText& text : TextsOf(message)) {
    for (SMacroToken& scanned : ScanMacroTokens(text.text, text.bHtml)) {
      if (scanned.kind == MacroTokenKind::Broken) continue;
      std::u16string& token = scanned.strToken;
      const bool bKnown = std::find(known.begin(), known.end(), token) != known.end();
      if (bKnown && text.bSigned) {
        throw CBadInput(text.strWhere + " is signed and uses " + text::ToUtf8(token) +
                        ": personalising would break its signature");
      }
      if (!bKnown && !bAllowUnknown) {
        throw CBadInput(text.strWhere + " uses " + text::ToUtf8(token) + ", which " + strNoMacro);
      }
      if (bKnown && std::find(arrUsed.begin(), arrUsed.end(), token) == arrUsed.end()) arrUsed.push_back(std::move(token));
    }
  }
  return arrUsed;
}

}  // namespace solvane::cli
