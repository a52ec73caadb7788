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
// machine that loses power loses about a second at most. A line is written whole or not at all: a write
// cut short (a full disk) is taken back, and nothing more is written or sent. The run holds an flock on
// the journal from when it opens it until it ends. A new journal is made with the first line, under a name
// no other file has (a suffix is added while one has it), so a run that never sends leaves no journal; a
// journal taken up again is opened and locked at once.
class CRunJournal {
 public:
  // `opening` is the first line this run writes: the JOURNAL line of a new journal, the RESUMED line of
  // one taken up again (`bResumes`). Errors are reported once, through `reportError`. Throws CBadInput
  // when the journal to resume cannot be opened, or another run holds it.
  CRunJournal(std::filesystem::path path, std::string opening, std::function<void(const std::string&)> reportError,
              bool bResumes = false);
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
  // A line could not be written: nothing more may be sent.
  bool Failed() const { return m_bFailed; }
  // Called with the journal's path once it is open (a new journal's name may have got a suffix).
  void OnOpened(std::function<void(const std::filesystem::path&)> opened) { m_fnOpened = std::move(opened); }

 private:
  bool Write(const std::string& line);
  bool Open();
  bool OpenNew();
  void StartSyncing();
  bool Fail(int error);
  void SyncLoop(std::stop_token stop);

  std::filesystem::path m_path;
  std::string m_strOpening;
  std::function<void(const std::string&)> m_fnReportError;
  std::function<void(const std::filesystem::path&)> m_fnOpened;
  int m_fd = -1;
  bool m_bOpeningWritten = false;
  bool m_bFailed = false;  // a write failed and was reported
  std::mutex m_mutex;
  std::condition_variable_any m_wake;
  bool m_bDirty = false;  // written since the last flush
  std::jthread m_syncer;  // last, so it stops before the members it uses go
};

}  // namespace solvane::cli
