#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sending/gather_job.h"
#include "sending/gather_source.h"

namespace solvane {

namespace os {
class Os;
}
namespace ui {
class Ui;
}

// The name that every record from an address file carries as DistListName: the path without its last
// 4 units (the extension, usually ".txt"), then only what follows the last separator. Empty for a path
// under 4 units.
std::u16string AddressFileBaseName(std::u16string_view path, char16_t separator);

// Gathers the addresses of a text file into job.m_records, on the worker thread. Each line is an
// address, taken whole (trimmed, A-Z lowered) when it holds an "@"; a line holding ";" or "," is parted
// there into entries, each handled as a line of its own. The first of equal addresses wins and records
// are added at the front, so the list runs from the last line to the first.
void RunFileWorker(std::u16string_view path, os::Os& os, ui::Ui& ui, SGatherJob& job);

// The addresses of a text file, gathered by the file worker.
class CAddressFileSource final : public IGatherSource {
 public:
  CAddressFileSource(std::u16string strPath, os::Os& os) : m_strPath(std::move(strPath)), m_os(os) {}

  std::function<void()> MakeWork(std::shared_ptr<SGatherJob> spJob, ui::Ui& ui) override;
  int StartErrorNumber() const override { return 1003; }

 private:
  const std::u16string m_strPath;
  os::Os& m_os;
};

}  // namespace solvane
