#pragma once

#include <memory>
#include <vector>

#include "cli/app/arguments.h"
#include "cli/data/data_people.h"
#include "cli/macros/run_forms.h"
#include "cli/mime/eml_message.h"
#include "cli/terminal/console.h"
#include "state/recipient_list.h"

namespace solvane::cli {

// What `send` and `preview` both make ready before a copy is made, the same way for both: the message,
// the people it may go to in their order, and the forms their copies are personalised with. Every macro
// of the message has been checked against the run's macros, and a data file's people against the
// message's macros and their files.
struct SRunInput {
  SEmlMessage message;
  std::unique_ptr<SDataPeople> spPeople;  // a data run's people: what reading the file found
  std::vector<std::unique_ptr<SRecipientItem>> arrRecords;  // a data run's once MakeRecords has made them
  std::shared_ptr<const CRunForms> spForms;

  // How many people the run may go to, as read (before MakeRecords).
  std::size_t PeopleCount() const { return spPeople ? spPeople->arrRows.size() : arrRecords.size(); }
  // Keeps the records of the first nAtMost people: a data run's are made now from their rows, and the
  // file's text and rows are let go, as nothing reads them again.
  void MakeRecords(std::size_t nAtMost = static_cast<std::size_t>(-1));
  // The records, moved onto a recipient list in their order.
  CRecipientList TakeRecords();
  // The run's forms, as the copies hold them.
  std::shared_ptr<const SMacroFormSet> Forms() const { return {spForms, &spForms->Set()}; }
};

// Reads the message and its people: a data file's rows, or the message's recipients or address file
// gathered as the add-in gathers them. What reading the data file left out is told on the console.
// Throws CBadInput saying what and where; nothing has been touched then. Returns nothing when the
// gathering failed, having said why itself.
std::unique_ptr<SRunInput> ReadRunInput(const SMessageArguments& input, bool bWarnBlankContent, CConsole& console);

}  // namespace solvane::cli
