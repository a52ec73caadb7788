#include "cli/app/run_input.h"

#include "cli/app/data_input.h"
#include "cli/app/macro_check.h"
#include "cli/app/message_input.h"
#include "cli/data/person_records.h"
#include "cli/posix/posix_os.h"
#include "cli/terminal/gather_progress.h"
#include "cli/terminal/interrupt.h"
#include "cli/terminal/terminal_ui.h"
#include "sending/blank_content.h"
#include "sending/file_worker.h"
#include "sending/get_email_addresses_dlg.h"
#include "sending/get_email_addresses_template.h"
#include "sending/message_worker.h"
#include "state/addin_state.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

// The send command saves the message before it checks for blank content, so the check is made here
// first, with the same rule and words, to turn such a message away before the store is touched.
void CheckContent(const SEmlMessage& message, const fs::path& where) {
  if (const auto warning = BlankContentWarning(message.Mail.Subject, message.Mail.Body)) {
    throw CBadInput(where.string() + ": " + text::ToUtf8(*warning));
  }
}

// The message's recipients or the address file's entries, gathered by the add-in's own gathering
// window and workers; false when the gathering failed, which it has told on the console.
bool Gather(const SMessageArguments& input, const SEmlMessage& message, CConsole& console,
            std::vector<std::unique_ptr<SRecipientItem>>& arrRecords) {
  sim::COutlook outlook;
  CPosixOs os;
  CTerminalUi ui(console);
  CGatherProgress progress(console);
  ui.SetDriver(kIdGetEmailAddressesDlg, progress);
  ui.SetPausesTakeTime(false);
  SAddinState state;
  state.Application = outlook.Application();
  state.SourceItem = outlook.NewMail(message.Mail);
  CRecipientsSource recipients(state, outlook.Threading());
  CAddressFileSource file(input.toFile ? PathText(fs::absolute(*input.toFile)) : u"", os);
  CGetEmailAddressesDlg gathering(state, ui, input.toFile ? static_cast<IGatherSource&>(file) : recipients);
  int nResult;
  {
    const CInterruptScope interrupt;
    nResult = ui.RunModal(gathering, ui::kNoOwner);
  }
  if (nResult != ui::kIdOk) return false;
  while (auto pRecord = state.RecipientList.TakeFront()) arrRecords.push_back(std::move(pRecord));
  if (arrRecords.empty()) {
    const fs::path& where = input.toFile ? *input.toFile : input.message;
    throw CBadInput(where.string() + ": no e-mail address among the " +
                    (input.toFile ? "lines of the address file" : "recipients"));
  }
  return true;
}

}  // namespace

void SRunInput::MakeRecords(std::size_t nAtMost) {
  if (!spPeople) {
    if (arrRecords.size() > nAtMost) arrRecords.resize(nAtMost);
    return;
  }
  arrRecords = TakePersonRecords(*spPeople, nAtMost);
}

CRecipientList SRunInput::TakeRecords() {
  CRecipientList list;
  for (auto it = arrRecords.rbegin(); it != arrRecords.rend(); ++it) list.AddFront(std::move(*it));
  arrRecords.clear();
  return list;
}

std::unique_ptr<SRunInput> ReadRunInput(const SMessageArguments& input, bool bWarnBlankContent, CConsole& console) {
  auto spRun = std::make_unique<SRunInput>();
  spRun->message = ReadMessageInput(input);
  JoinSplitMacros(spRun->message);
  if (bWarnBlankContent) CheckContent(spRun->message, input.message);
  if (!input.data) {
    spRun->spForms = std::make_shared<CRunForms>();
    CheckMessageMacros(spRun->message, *spRun->spForms, input.bAllowUnknownMacros, "is not a macro");
    if (!Gather(input, spRun->message, console, spRun->arrRecords)) return nullptr;
    return spRun;
  }
  const SDataSource& source = *input.data;
  spRun->spPeople = ReadDataInput(source);
  SDataPeople& people = *spRun->spPeople;
  spRun->spForms = std::make_shared<CRunForms>(people.columns.arrTokens);
  const std::vector<std::u16string> arrUsed =
      CheckMessageMacros(spRun->message, *spRun->spForms, input.bAllowUnknownMacros,
                         source.file.filename().string() + " has no column for");
  CheckDataInput(people, source, arrUsed);
  for (const std::string& strNote : DataNotes(people, source)) console.Line("solvane: " + strNote);
  return spRun;
}

}  // namespace solvane::cli
