#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"
#include "text/wide.h"
#include "win32/os/os.h"

namespace solvane::win32 {
namespace {

using os::Status;

bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A-Z folded, since Windows keeps a file name's case as it was written but compares without it.
std::u16string Lower(std::u16string text) {
  for (char16_t& ch : text) {
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
  }
  return text;
}

// Making, removing and entering folders is the conformance suite's (os_conformance_test.cpp); these are
// the places only Windows reports.
class Win32FoldersTest : public ::testing::Test {
 protected:
  testing::TempFolder m_temp;
  CWindowsOs m_os;
};

TEST_F(Win32FoldersTest, ModulePathIsTheProgramWithoutTheAddinModule) {
  EXPECT_TRUE(EndsWith(Lower(m_os.ModuleFilePath()), u"\\solvane_win32_tests.exe")) << "got "
      << std::string(m_os.ModuleFilePath().begin(), m_os.ModuleFilePath().end());
}

TEST_F(Win32FoldersTest, ModulePathIsTheAddinModuleOnceLoaded) {
  // A module of the add-in's name, built beside the tests in a folder of its own.
  const std::u16string strProgram = m_os.ModuleFilePath();
  const std::u16string strProbe =
      strProgram.substr(0, strProgram.find_last_of(u'\\') + 1) + u"velcor_probe\\velcor.dll";
  const HMODULE hModule = ::LoadLibraryW(text::WidenUnits(strProbe).c_str());
  ASSERT_NE(hModule, nullptr);
  const std::u16string strPath = m_os.ModuleFilePath();
  ::FreeLibrary(hModule);
  EXPECT_TRUE(EndsWith(Lower(strPath), u"\\velcor_probe\\velcor.dll"))
      << std::string(strPath.begin(), strPath.end());
  EXPECT_TRUE(EndsWith(Lower(m_os.ModuleFilePath()), u".exe")) << "the program again once it is unloaded";
}

TEST_F(Win32FoldersTest, RoamingFolderIsAnExistingFolder) {
  const std::u16string strFolder = m_os.RoamingAppDataFolder();
  ASSERT_FALSE(strFolder.empty());
  EXPECT_TRUE(m_os.FolderExists(strFolder));
}

TEST_F(Win32FoldersTest, ShellOpenOfAMissingDocumentGivesItsErrorCode) {
  const int nResult = m_os.ShellOpen(m_temp.Path(u"missing.rtf"), u"");
  EXPECT_LE(nResult, 32);
  EXPECT_GT(nResult, 0) << "an error code, not a handle";
}

}  // namespace
}  // namespace solvane::win32
