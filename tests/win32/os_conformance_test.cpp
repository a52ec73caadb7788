#include "conformance/os_files_suite.h"
#include "temp_folder.h"
#include "win32/os/os.h"

namespace solvane::win32 {
namespace {

using conformance::OsFilesConformanceTest;

// The Windows OS on a fresh folder below the user's temporary folder.
class COsWorld final : public conformance::IOsWorld {
 public:
  os::Os& Os() override { return m_os; }
  std::u16string Folder() const override { return m_temp.Folder(); }

 private:
  testing::TempFolder m_temp;
  CWindowsOs m_os;
};

std::unique_ptr<conformance::IOsWorld> MakeOsWorld() { return std::make_unique<COsWorld>(); }

// The adapter copies with the system's CopyFileW, whose own share mode for the source decides; Wine's
// shares writing.
constexpr conformance::SOsDivergences kWin32{.bCopyReadsBesideAWriter = true};

INSTANTIATE_TEST_SUITE_P(Win32Os, OsFilesConformanceTest,
                         ::testing::Values(conformance::SOsAdapter{"Win32Os", &MakeOsWorld, kWin32}),
                         conformance::AdapterName);

}  // namespace
}  // namespace solvane::win32
