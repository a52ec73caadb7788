/*
 * Builds the sentence from left to right, each optional part bringing its own leading space or
 * comma, so an absent one leaves no gap.
 */
#include "cli/terminal/run_plan.h"

#include "text/utf8.h"

namespace solvane::cli {
namespace {

// 2000 as "2,000".
std::string Grouped(std::size_t n) {
  std::string strDigits = std::to_string(n);
  // Works from the right, so the positions still to come do not shift: 1234567 becomes 1234,567
  // and then 1,234,567.
  for (std::size_t nAt = strDigits.size(); nAt > 3; nAt -= 3) strDigits.insert(nAt - 3, ",");
  return strDigits;
}

// A folder of the store as a shell would take it: a relative one from "./".
std::string StoreFolder(const std::filesystem::path& store, std::string_view folder) {
  const std::filesystem::path path = store / folder;
  const std::string strPath = path.string();
  // "store" gives "./store/Outbox", while "../store" and absolute paths stay as they are.
  return path.is_relative() && !strPath.starts_with(".") ? "./" + strPath : strPath;
}

}  // namespace

std::string RunPlanText(const SRunPlan& plan, const SRunPace& pace) {
  std::string strText = Grouped(plan.nCopies) + (plan.nCopies == 1 ? " copy" : " copies") + " of \"" + text::ToUtf8(plan.strSubject) + "\"";
  if (!plan.strSender.empty()) strText += " from " + plan.strSender;
  if (plan.peopleFile) {
    strText += " to the people of " + plan.peopleFile->string();
  } else {
    strText += plan.nRecipients == 1 ? " to the message's recipient"
                                     : " to the message's " + Grouped(plan.nRecipients) + " recipients";
  }
  strText += plan.smtpUrl ? " via " + *plan.smtpUrl : " into " + StoreFolder(plan.store, "Outbox");
  // The test also keeps a negative delay from turning into a huge number in the cast.
  if (pace.delaySeconds > 0) strText += ", one every " + Grouped(static_cast<std::size_t>(pace.delaySeconds)) + " s";
  if (pace.bKeepsSentCopies) strText += ", keeping each sent copy in " + StoreFolder(plan.store, "Sent Items");
  return strText;
}

}  // namespace solvane::cli
