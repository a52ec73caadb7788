#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sending/report_item.h"

namespace solvane::cli {

// Writes a send run's journal (journal_format.h) as the run goes: each line goes to the file with one
// write before the call returns, so a process that is killed loses none of them, and a thread of its own
// flushes the file to disk at most a second after a line was written, and once more at the end, so a
// machine that loses power loses about a second at most. The file is made (or opened to append to, for
// a run that resumes it) with the first line; a run that never sends leaves no journal.
class CRunJournal {
 public:
  // `opening` is the first line this run writes: the JOURNAL line of a new journal, the RESUMED line of
  // one taken up again. Errors are reported once, through `reportError`.
  CRunJournal(std::filesystem::path path, std::string opening, std::function<void(const std::string&)> reportError);
  ~CRunJournal();
  CRunJournal(const CRunJournal&) = delete;
  CRunJournal& operator=(const CRunJournal&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

  // Before the copy to `address` is submitted; false when the line could not be written, and the copy
  // must then not go out.
  bool InFlight(std::u16string_view address);
  // The outcome of the copy to `address`, with the text of its report row.
  void OnOutcome(std::u16string_view address, const SReportItem& row);
  // The run has ended; the journal says so, with the run's summary.
  void Finish(std::u16string_view summary);
  // A line could not be written: no later copy may go out.
  bool Failed() const { return m_bFailed; }

 private:
  bool Write(const std::string& line);
  bool Open();
  void SyncLoop(std::stop_token stop);

  std::filesystem::path m_path;
  std::string m_strOpening;
  std::function<void(const std::string&)> m_fnReportError;
  int m_fd = -1;
  bool m_bFailed = false;  // a write failed and was reported
  std::mutex m_mutex;
  std::condition_variable_any m_wake;
  bool m_bDirty = false;  // written since the last flush
  std::jthread m_syncer;  // last, so it stops before the members it uses go
};

}  // namespace solvane::cli
