#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/data/data_people.h"
#include "cli/data/data_source.h"

namespace solvane::cli {

// The people of a data file, the do-not-send list's left out. Throws CBadInput saying what and where;
// nothing has been touched then.
std::unique_ptr<SDataPeople> ReadDataInput(const SDataSource& source);

// Makes the people ready to send to, for a message that uses these tokens: counts who leaves each
// empty, checks that every person's files can be read, and with bRequireValues that nobody leaves a
// macro in use empty. Throws CBadInput saying what and where.
void CheckDataInput(SDataPeople& people, const SDataSource& source, std::span<const std::u16string> usedTokens);

// What reading the file left out or guessed, one line each: the encoding guessed, the rows without an
// address, the repeated addresses, the people excluded.
std::vector<std::string> DataNotes(const SDataPeople& people, const SDataSource& source);

// The end of a run's summary for a data file: how many were repeats and how many excluded; empty when
// none were.
std::string DataSummary(const SDataPeople& people);

}  // namespace solvane::cli
