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

// The head's last field in a journal whose fields are escaped; older journals have none, and their
// fields are taken as they stand.
constexpr std::string_view kEscaped = "escaped";

// A field as its bytes, with tab, line break, carriage return and backslash escaped, so that any name is
// kept exactly and no field ends its line.
void AppendField(std::string& strLine, std::string_view field) {
  strLine += '\t';
  for (const char c : field) {
    switch (c) {
      case '\t': strLine += "\\t"; break;
      case '\n': strLine += "\\n"; break;
      case '\r': strLine += "\\r"; break;
      case '\\': strLine += "\\\\"; break;
      default: strLine += c;
    }
  }
}

std::string Unescaped(std::string_view field) {
  std::string strField;
  for (std::size_t n = 0; n < field.size(); ++n) {
    if (field[n] != '\\' || n + 1 == field.size()) {
      strField += field[n];
      continue;
    }
    switch (field[++n]) {
      case 't': strField += '\t'; break;
      case 'n': strField += '\n'; break;
      case 'r': strField += '\r'; break;
      case '\\': strField += '\\'; break;
      default: strField += '\\', strField += field[n];
    }
  }
  return strField;
}

// The word and fields of one line, as they were written when `bEscaped`.
std::vector<std::string> Split(std::string_view line, bool bEscaped) {
  std::vector<std::string> arrParts;
  for (std::size_t nStart = 0;;) {
    const std::size_t nTab = line.find('\t', nStart);
    const std::string_view part =
        line.substr(nStart, nTab == std::string_view::npos ? std::string_view::npos : nTab - nStart);
    arrParts.push_back(bEscaped ? Unescaped(part) : std::string(part));
    if (nTab == std::string_view::npos) return arrParts;
    nStart = nTab + 1;
  }
}

// The JOURNAL line's word and fields, and whether the journal's fields are escaped.
std::vector<std::string> SplitHead(std::string_view line, bool& bEscaped) {
  bEscaped = line.ends_with(std::string("\t") + std::string(kEscaped));
  std::vector<std::string> arrParts = Split(line, bEscaped);
  if (bEscaped) arrParts.pop_back();
  return arrParts;
}

// What the last line about a person says, and whether any said SUCCEEDED.
struct SPersonState {
  bool bSucceeded = false;
  bool bUncertain = false;
};

}  // namespace

std::string JournalLine(std::string_view word, std::initializer_list<std::u16string_view> fields) {
  std::string strLine(word);
  for (std::u16string_view field : fields) AppendField(strLine, text::ToUtf8(field));
  strLine += '\n';
  return strLine;
}

std::string JournalHeadLine(const fs::path& message, std::string_view started, std::string_view digest) {
  std::string strLine(journal_word::kHead);
  for (const std::string_view field : {std::string_view(message.native()), started, digest, kEscaped}) {
    AppendField(strLine, field);
  }
  strLine += '\n';
  return strLine;
}

// The address comes before the row text, the order in which ParseJournal reads fields 1 and 2.
std::string JournalOutcomeLine(const SReportItem& row, std::u16string_view address) {
  return JournalLine(text::ToUtf8(ReportStatusText(row.status)), {address, row.text});
}

std::string JournalTime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  // gmtime_r fills this function's own struct, with no shared buffer between threads, and gives
  // UTC, so names do not shift with the time zone. The text has 16 characters and fits easily.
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
  bool bEscaped = false;
  // Only whole lines count: one cut short by a power loss is no line at all.
  for (std::size_t nStart = 0, nEnd; (nEnd = bytes.find('\n', nStart)) != std::string_view::npos; nStart = nEnd + 1) {
    const std::string_view line = bytes.substr(nStart, nEnd - nStart);
    const std::vector<std::string> arrParts = bHead ? Split(line, bEscaped) : SplitHead(line, bEscaped);
    const std::string_view word = arrParts[0];
    if (!bHead) {
      if (word != journal_word::kHead || arrParts.size() < 3) throw CBadInput("not a journal of a send run");
      journal.message = fs::path(arrParts[1]);
      journal.strStarted = arrParts[2];
      if (arrParts.size() > 3) journal.strDigest = arrParts[3];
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
    bool bEscaped = false;
    const std::vector<std::string> arrHead = SplitHead(strHead, bEscaped);
    const bool bOlder = arrHead.size() < 4;
    if (arrHead[0] != journal_word::kHead || (bOlder ? arrHead.size() < 2 || fs::path(arrHead[1]) != message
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
