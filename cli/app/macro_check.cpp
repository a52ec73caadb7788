/*
 * Joins macro tokens that markup has split, and checks the tokens a message holds against those
 * the run knows. Joining rewrites the HTML texts in place; checking only reads, and either throws
 * one error holding every problem found or returns the known tokens in use. The texts checked are
 * the subject and the parts of a MIME message, or the subject and the one body that the format
 * selects.
 */
#include "cli/app/macro_check.h"

#include <algorithm>

#include "cli/macros/join_tokens.h"
#include "cli/macros/macro_problems.h"
#include "cli/macros/macro_scan.h"
#include "cli/mime/mime_message.h"
#include "host/mail_item.h"

namespace solvane::cli {
namespace {

// The subject and every text part a person reads, with where each stands.
std::vector<SMacroText> TextsOf(const SEmlMessage& message) {
  std::vector<SMacroText> arrTexts{{message.Mail.Subject, false, false, "the Subject"}};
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

void JoinSplitMacros(SEmlMessage& message) {
  if (message.Mail.BodyFormat != host::olFormatPlain) message.Mail.HTMLBody = JoinSplitTokens(message.Mail.HTMLBody);
  const auto* pMime = dynamic_cast<const CMimeMessage*>(message.Mail.Rest.get());
  if (!pMime) return;
  std::shared_ptr<CMimeMessage> spJoined;
  for (std::size_t n = 0; n < pMime->arrParts.size(); ++n) {
    const SBodyPart& part = pMime->arrParts[n];
    // A changed byte would break the signature over a signed part, and plain text has no markup
    // that could split a token.
    if (!part.bHtml || part.bSigned) continue;
    std::u16string strJoined = JoinSplitTokens(part.strText);
    if (strJoined == part.strText) continue;
    // The parsed message is shared and const, so the first changed part makes one copy and later
    // parts reuse it. Index n fits both, as the copy holds the same parts.
    if (!spJoined) spJoined = std::make_shared<CMimeMessage>(*pMime);
    spJoined->arrParts[n].strText = std::move(strJoined);
  }
  // Rest is replaced only after the loop, because pMime and part point into the object that Rest
  // keeps alive.
  if (spJoined) message.Mail.Rest = std::move(spJoined);
}

std::vector<std::u16string> CheckMessageMacros(const SEmlMessage& message, const CRunForms& forms, bool bAllowUnknown,
                                               const std::string& strNoMacro) {
  const std::vector<std::u16string>& known = forms.Known();
  const std::vector<SMacroText> arrTexts = TextsOf(message);
  const std::vector<SMacroProblem> arrProblems = FindMacroProblems(arrTexts, known, bAllowUnknown);
  if (!arrProblems.empty()) {
    // Every problem on a line of its own, so one run shows all there is to mend.
    std::string strLines;
    for (const SMacroProblem& problem : arrProblems) {
      strLines += (strLines.empty() ? "" : "\n  ") + MacroProblemLine(problem, strNoMacro);
    }
    throw CBadInput(strLines);
  }
  std::vector<std::u16string> arrUsed;
  for (const SMacroText& text : arrTexts) {
    for (SMacroToken& scanned : ScanMacroTokens(text.text, text.bHtml)) {
      std::u16string& token = scanned.strToken;
      const bool bKnown = std::find(known.begin(), known.end(), token) != known.end();
      // With bAllowUnknown, unknown tokens get this far and are passed over. Tokens A, B, A give
      // A, B.
      if (bKnown && std::find(arrUsed.begin(), arrUsed.end(), token) == arrUsed.end()) arrUsed.push_back(std::move(token));
    }
  }
  return arrUsed;
}

}  // namespace solvane::cli
