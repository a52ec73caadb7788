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

// Whether the last whole line is FINISHED, read from the file's end alone: the data folder keeps the
// journal of every run, most of them finished and some long. False when that cannot be told so.
bool EndsFinished(const fs::path& path) {
  constexpr std::streamoff kTail = 4096;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff nSize = in.tellg();
  if (nSize <= 0) return false;
  const std::streamoff nRead = std::min(nSize, kTail);
  std::string strTail(static_cast<std::size_t>(nRead), '\0');
  in.seekg(nSize - nRead);
  in.read(strTail.data(), nRead);
  const std::size_t nEnd = strTail.rfind('\n');
  if (nEnd == std::string::npos || nEnd == 0) return false;
  const std::size_t nStart = strTail.rfind('\n', nEnd - 1);
  if (nStart == std::string::npos) return false;
  const std::string_view line = std::string_view(strTail).substr(nStart + 1, nEnd - nStart - 1);
  return line.substr(0, line.find('\t')) == journal_word::kFinished;
}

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

std::optional<fs::path> FindUnfinishedJournal(const fs::path& dataFolder, const fs::path& message) {
  const std::string strPrefix = message.filename().string() + ".";
  std::optional<fs::path> newest;
  fs::file_time_type newestTime;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, error)) {
    const std::string strName = entry.path().filename().string();
    if (!strName.starts_with(strPrefix) || !strName.ends_with(".journal") || EndsFinished(entry.path())) continue;
    try {
      const SJournal journal = ParseJournal(ReadWholeFile(entry.path()));
      if (journal.bFinished || journal.message != message) continue;
    } catch (const std::exception&) {
      continue;  // not a journal, or not readable: not one to resume
    }
    const fs::file_time_type time = entry.last_write_time(error);
    if (!newest || time > newestTime) {
      newest = entry.path();
      newestTime = time;
    }
  }
  return newest;
}

}  // namespace solvane::cli
