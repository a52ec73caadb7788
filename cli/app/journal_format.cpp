#include "cli/app/journal_format.h"

#include <time.h>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "cli/app/failed_rows.h"
#include "cli/files/atomic_file.h"
#include "cli/errors/errors.h"
#include "sending/recipient_names.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

void AppendField(std::string& strLine, std::u16string_view field) {
  std::string strField = text::ToUtf8(field);
  for (char& c : strField) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  strLine += '\t';
  strLine += strField;
}

// The word and fields of one line.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> arrParts;
  for (std::size_t nStart = 0;;) {
    const std::size_t nTab = line.find('\t', nStart);
    arrParts.push_back(line.substr(nStart, nTab == std::string_view::npos ? std::string_view::npos : nTab - nStart));
    if (nTab == std::string_view::npos) return arrParts;
    nStart = nTab + 1;
  }
}

// What the last line about a person says, and whether any said SUCCEEDED.
struct SPersonState {
  bool bSucceeded = false;
  bool bUncertain = false;
};

}  // namespace

std::string JournalLine(std::string_view word, std::initializer_list<std::u16string_view> fields) {
  std::string strLine(word);
  for (std::u16string_view field : fields) AppendField(strLine, field);
  strLine += '\n';
  return strLine;
}

std::string JournalOutcomeLine(const SReportItem& row, std::u16string_view address) {
  return JournalLine(text::ToUtf8(ReportStatusText(row.status)), {address, row.text});
}

std::string JournalTime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  char sz[32];
  std::strftime(sz, sizeof sz, "%Y%m%dT%H%M%SZ", &parts);
  return sz;
}

std::string JournalFileName(const fs::path& message, std::chrono::system_clock::time_point started) {
  return message.filename().string() + "." + JournalTime(started) + ".journal";
}

SJournal ParseJournal(std::string_view bytes) {
  const std::u16string strSucceeded(ReportStatusText(ReportStatus::Succeeded));
  const std::u16string strFailed(ReportStatusText(ReportStatus::Failed));
  SJournal journal;
  std::unordered_map<std::u16string, SPersonState> mapPeople;
  bool bHead = false;
  // Only whole lines count: one cut short by a power loss is no line at all.
  for (std::size_t nStart = 0, nEnd; (nEnd = bytes.find('\n', nStart)) != std::string_view::npos; nStart = nEnd + 1) {
    const std::vector<std::string_view> arrParts = Split(bytes.substr(nStart, nEnd - nStart));
    const std::string_view word = arrParts[0];
    if (!bHead) {
      if (word != journal_word::kHead || arrParts.size() < 3) throw CBadInput("not a journal of a send run");
      journal.message = fs::path(std::string(arrParts[1]));
      journal.strStarted = std::string(arrParts[2]);
      if (arrParts.size() > 3) journal.strDigest = std::string(arrParts[3]);
      bHead = true;
      continue;
    }
    journal.bFinished = word == journal_word::kFinished;
    if (arrParts.size() < 2) continue;
    const std::u16string strWord = text::FromUtf8(word);
    const bool bInFlight = word == journal_word::kInFlight;
    if (!bInFlight && strWord != strSucceeded && strWord != strFailed) continue;
    SPersonState& person = mapPeople[NormaliseAddress(text::FromUtf8(arrParts[1]))];
    person.bSucceeded = person.bSucceeded || strWord == strSucceeded;
    person.bUncertain = bInFlight || (strWord == strFailed && arrParts.size() > 2 &&
                                      IsNoReplyRow(text::FromUtf8(arrParts[2])));
  }
  if (!bHead) throw CBadInput("not a journal of a send run");
  for (auto& [address, person] : mapPeople) {
    if (person.bSucceeded) {
      journal.setSucceeded.insert(address);
    } else if (person.bUncertain) {
      journal.setUncertain.insert(address);
    }
  }
  return journal;
}

std::vector<SEarlierJournal> FindEarlierJournals(const fs::path& dataFolder, const fs::path& message,
                                                 std::string_view digest) {
  struct SFound {
    SEarlierJournal earlier;
    fs::file_time_type time;
  };
  std::vector<SFound> arrFound;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, error)) {
    if (!entry.path().filename().string().ends_with(".journal")) continue;
    // The data folder keeps the journal of every run, some long: only those whose first line names this
    // run are read whole.
    std::ifstream in(entry.path(), std::ios::binary);
    std::string strHead;
    if (!std::getline(in, strHead)) continue;
    const std::vector<std::string_view> arrHead = Split(strHead);
    const bool bOlder = arrHead.size() < 4;
    if (arrHead[0] != journal_word::kHead || (bOlder ? arrHead.size() < 2 || fs::path(std::string(arrHead[1])) != message
                                                     : arrHead[3] != digest)) {
      continue;
    }
    SJournal journal;
    try {
      journal = ParseJournal(ReadWholeFile(entry.path()));
    } catch (const std::exception&) {
      continue;  // not a journal, or not readable
    }
    const bool bSameRun = journal.strDigest.empty()
                              ? !journal.bFinished && journal.message == message
                              : journal.strDigest == digest &&
                                    (!journal.setSucceeded.empty() || !journal.setUncertain.empty() || !journal.bFinished);
    if (!bSameRun) continue;
    arrFound.push_back({{entry.path(), std::move(journal)}, entry.last_write_time(error)});
  }
  std::sort(arrFound.begin(), arrFound.end(), [](const SFound& a, const SFound& b) { return a.time > b.time; });
  std::vector<SEarlierJournal> arrJournals;
  for (SFound& found : arrFound) arrJournals.push_back(std::move(found.earlier));
  return arrJournals;
}

}  // namespace solvane::cli
