#include "cli/app/send_plan.h"

namespace solvane::cli {

SRunPlan SendPlan(const SSendArguments& args, const SRunInput& run, std::size_t nPeople) {
  SRunPlan plan{.nCopies = run.arrRecords.size(),
                .strSubject = run.message.Mail.Subject,
                .strSender = run.message.Sender.EnvelopeFrom,
                .nRecipients = nPeople,
                .store = args.store};
  if (args.input.data) plan.peopleFile = args.input.data->file;
  else if (args.input.toFile) plan.peopleFile = *args.input.toFile;
  if (args.smtp) plan.smtpUrl = args.smtp->Url;
  return plan;
}

}  // namespace solvane::cli
