/*
 * Runs the shared file conformance suite against the in-memory OS. The adapter hands over a
 * factory rather than an object, so every world it makes owns a separate CMemoryOs.
 */
#include "conformance/os_files_suite.h"
#include "sim/os/os.h"

namespace solvane::sim {
namespace {

using conformance::OsFilesConformanceTest;

// A fresh in-memory OS with one empty folder.
class CMemoryOsWorld final : public conformance::IOsWorld {
 public:
  CMemoryOsWorld() { m_os.Files().PutFolder(u"/data"); }
  os::Os& Os() override { return m_os; }
  // Ends in a slash, so a file name can be appended directly.
  std::u16string Folder() const override { return u"/data/"; }

 private:
  CMemoryOs m_os;
};

std::unique_ptr<conformance::IOsWorld> MakeOsWorld() { return std::make_unique<CMemoryOsWorld>(); }

INSTANTIATE_TEST_SUITE_P(CMemoryOs, OsFilesConformanceTest,
                         ::testing::Values(conformance::SOsAdapter{"CMemoryOs", &MakeOsWorld, {}}),
                         conformance::AdapterName);

}  // namespace
}  // namespace solvane::sim
