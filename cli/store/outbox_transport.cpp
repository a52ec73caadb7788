/*
 * Turns a mail into one file: the writer fills the buffer, the copy id goes in front, and the file
 * takes the next name. The buffer and the failure are shared by all calls.
 */
#include "cli/store/outbox_transport.h"

#include <utility>

#include "cli/files/atomic_file.h"
#include "cli/store/outbox_copies.h"

namespace solvane::cli {

COutboxTransport::COutboxTransport(std::filesystem::path folder, SSenderHeaders sender, CFileNamer& names)
    : m_folder(std::move(folder)), m_writer(std::move(sender)), m_names(names) {}

host::Status COutboxTransport::Submit(const sim::SMailInfo& mail, const std::vector<sim::SRecipientInfo>& people,
                                      const std::filesystem::path& journal) {
  try {
    m_writer.WriteInto(m_strBuffer, mail, EBccHeader::kDrop);
    if (!people.empty()) {
      // In front, so CopyIdOf meets it before the blank line that ends its search.
      m_strBuffer.insert(0, std::string(kCopyHeader) + ": " + OutboxCopyId(journal, people.front().Address) + "\r\n");
    }
    WriteNewFileAtomically(m_folder / m_names.Next(), m_strBuffer);
    return host::status::Ok;
  } catch (const CStoreError& error) {
    m_failure = {error.what(), error.Lasts()};
    return host::status::Fail;
  }
}

void COutboxTransport::Sync() { SyncFileSystem(m_folder); }

}  // namespace solvane::cli
