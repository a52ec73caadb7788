#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "sending/report_item.h"

namespace solvane::cli {

// A send run's journal: UTF-8 lines, each a word and its fields separated by tabs, appended as the run
// goes, so that a run that dies can be resumed without sending anyone a second copy:
//   JOURNAL    <tab> the message's absolute path, as its bytes <tab> the start time (UTC, 20261224T223000Z)
//              <tab> the digest of the message's and its people's files <tab> "escaped" (journals of older
//              runs have no digest, and are not escaped)
//   RESUMED    <tab> the time a later run took it up
//   IN FLIGHT  <tab> the address whose copy is about to be submitted
//   SUCCEEDED  <tab> the address <tab> the report row's text   (also FAILED)
//   FINISHED   <tab> the run's summary, or why it was set aside
// Fields are escaped: tab, line break, carriage return and backslash are written \t \n \r \\, so a
// file name of any bytes is kept exactly. In a journal without "escaped" (an older one) they stand as they
// are, with no tab or line break in them.
namespace journal_word {
inline constexpr std::string_view kHead = "JOURNAL";
inline constexpr std::string_view kResumed = "RESUMED";
inline constexpr std::string_view kInFlight = "IN FLIGHT";
inline constexpr std::string_view kFinished = "FINISHED";
}  // namespace journal_word

// "<word>\t<field>\t...\n".
std::string JournalLine(std::string_view word, std::initializer_list<std::u16string_view> fields);
// The JOURNAL line of a new journal.
std::string JournalHeadLine(const std::filesystem::path& message, std::string_view started, std::string_view digest);
// The outcome line of a copy's report row.
std::string JournalOutcomeLine(const SReportItem& row, std::u16string_view address);

// 20261224T223000Z.
std::string JournalTime(std::chrono::system_clock::time_point time);
// "offer.eml.20261224T223000Z.journal": the message's file name and the start time.
std::string JournalFileName(const std::filesystem::path& message, std::chrono::system_clock::time_point started);

// What a journal says about its run's people. Addresses come A-Z folded, as the recipient list keeps them.
struct SJournal {
  std::filesystem::path message;  // as its JOURNAL line names it
  std::string strStarted;         // the start time its JOURNAL line names
  std::string strDigest;          // of the run's message and people; empty in an older journal
  bool bFinished = false;         // its last line is FINISHED: no run is under way or died in it
  std::unordered_set<std::u16string> setSucceeded;  // a SUCCEEDED line
  // No SUCCEEDED line, and the last line is IN FLIGHT (the run died while the copy was being submitted)
  // or a FAILED row saying no reply came after the message was sent: the copy may have been delivered.
  std::unordered_set<std::u16string> setUncertain;
};

// Reads a journal. A last line cut short (the machine lost power while it was written) is left out.
// Throws CBadInput for bytes that are not a journal.
SJournal ParseJournal(std::string_view bytes);

// A journal of an earlier run, as found in the data folder.
struct SEarlierJournal {
  std::filesystem::path path;
  SJournal journal;
};

// The journals in the data folder of earlier runs of the same message to the same people, newest first:
// those with this digest, whether their run finished, stopped or died, that reached someone or may
// have; and an older journal without a digest, of an unfinished run of this message (the same absolute
// path).
std::vector<SEarlierJournal> FindEarlierJournals(const std::filesystem::path& dataFolder,
                                                 const std::filesystem::path& message, std::string_view digest);

}  // namespace solvane::cli
