#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/data/data_people.h"
#include "cli/data/data_source.h"
#include "cli/mime/eml_message.h"

namespace solvane::cli {

// The people of a data file for the message, ready to send to: every macro the message's subject and
// text parts use is given by a column or is built in, every person's files can be read, and with
// bRequireValues no person leaves a macro in use empty. Throws CBadInput saying what and where;
// nothing has been touched then.
std::unique_ptr<SDataPeople> ReadDataInput(const SDataSource& source, const SEmlMessage& message);

// What reading the file left out or guessed, one line each: the encoding guessed, the rows without an
// address, the repeated addresses, the people excluded.
std::vector<std::string> DataNotes(const SDataPeople& people, const SDataSource& source);

// The end of a run's summary for a data file: how many were repeats and how many excluded; empty when
// none were.
std::string DataSummary(const SDataPeople& people);

}  // namespace solvane::cli
