#include "cli/store/outbox_transport.h"

#include <utility>

#include "cli/files/atomic_file.h"

namespace solvane::cli {

COutboxTransport::COutboxTransport(std::filesystem::path folder, SSenderHeaders sender, CFileNamer& names,
                                   std::function<void(const std::string&)> reportError)
    : m_folder(std::move(folder)), m_writer(std::move(sender)), m_names(names), m_fnReportError(std::move(reportError)) {}

host::Status COutboxTransport::Submit(const sim::SMailInfo& mail, const std::vector<sim::SRecipientInfo>&) {
  try {
    m_writer.WriteInto(m_strBuffer, mail, EBccHeader::kDrop);
    WriteNewFileAtomically(m_folder / m_names.Next(), m_strBuffer);
    return host::status::Ok;
  } catch (const CStoreError& error) {
    m_fnReportError(error.what());
    return host::status::Fail;
  }
}

void COutboxTransport::Sync() { SyncFileSystem(m_folder); }

}  // namespace solvane::cli
