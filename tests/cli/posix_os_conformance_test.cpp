#include "cli/posix/posix_os.h"
#include "conformance/os_files_suite.h"
#include "temp_folder.h"

namespace solvane::cli {
namespace {

using conformance::OsFilesConformanceTest;

// The terminal front end's OS on a fresh folder below the system's temporary folder.
class CPosixOsWorld final : public conformance::IOsWorld {
 public:
  os::Os& Os() override { return m_os; }
  std::u16string Folder() const override { return m_temp.Path().u16string() + u'/'; }

 private:
  testing::CTempFolder m_temp;
  CPosixOs m_os;
};

std::unique_ptr<conformance::IOsWorld> MakeOsWorld() { return std::make_unique<CPosixOsWorld>(); }

// POSIX has no share modes, names differ by case, open(2) and mkdir(2) say ENOENT for a missing folder
// on the way as for a missing file, and a folder opens read-only like a file.
constexpr conformance::SOsDivergences kPosix{
    .bNoShareModes = true,
    .bCaseSensitiveNames = true,
    .bMissingFolderIsNotFound = true,
    .bFoldersOpenForReading = true,
};

INSTANTIATE_TEST_SUITE_P(CPosixOs, OsFilesConformanceTest,
                         ::testing::Values(conformance::SOsAdapter{"CPosixOs", &MakeOsWorld, kPosix}),
                         conformance::AdapterName);

}  // namespace
}  // namespace solvane::cli
