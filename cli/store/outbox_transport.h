#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/mime/eml_message.h"
#include "cli/store/file_names.h"
#include "host/status.h"
#include "sim/outlook/snapshots.h"

namespace solvane::cli {

// Delivers each sent message as one .eml file in the Outbox folder, a pickup folder a person can look
// into or another program can submit from. A file is complete once it has its name; Sync makes every
// delivered file durable at once. Each file names its run's journal and its person (outbox_copies.h).
class COutboxTransport {
 public:
  COutboxTransport(std::filesystem::path folder, SSenderHeaders sender, CFileNamer& names);

  // Why the last copy failed, and whether every later copy would fail the same way.
  struct SFailure {
    std::string strReason;
    bool bStopsRun = false;
  };

  // host::status::Ok once the file is in place; host::status::Fail otherwise (TakeFailure says why).
  // `journal` is the journal of the run, as the copy names it.
  host::Status Submit(const sim::SMailInfo& mail, const std::vector<sim::SRecipientInfo>& people,
                      const std::filesystem::path& journal);
  SFailure TakeFailure() { return std::exchange(m_failure, {}); }
  void Sync();
  CEmlWriter& Writer() { return m_writer; }

 private:
  std::filesystem::path m_folder;
  CEmlWriter m_writer;
  std::string m_strBuffer;  // the message being delivered, reused from copy to copy
  CFileNamer& m_names;
  SFailure m_failure;
};

}  // namespace solvane::cli
