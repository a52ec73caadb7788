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

class Win32FoldersTest : public ::testing::Test {
 protected:
  testing::TempFolder m_temp;
  CWindowsOs m_os;
};

TEST_F(Win32FoldersTest, CreatesOneLevelAndRemovesOnlyWhenEmpty) {
  const std::u16string strFolder = m_temp.Path(u"Tessaly Software");
  EXPECT_FALSE(m_os.FolderExists(strFolder));
  EXPECT_EQ(m_os.CreateFolder(strFolder), Status::kOk);
  EXPECT_TRUE(m_os.FolderExists(strFolder));
  EXPECT_TRUE(m_os.FolderExists(strFolder + u"\\")) << "with its final separator";
  EXPECT_EQ(m_os.CreateFolder(strFolder), Status::kAlreadyExists);
  EXPECT_EQ(m_os.CreateFolder(m_temp.Path(u"missing\\child")), Status::kPathNotFound);

  ASSERT_TRUE(m_os.OpenFile(strFolder + u"\\file.txt", os::FileAccess::kWrite, os::FileShare::kNone,
                            os::FileDisposition::kCreateNew));
  EXPECT_FALSE(m_os.FolderExists(strFolder + u"\\file.txt")) << "a file is not a folder";
  EXPECT_EQ(m_os.RemoveFolder(strFolder), Status::kNotEmpty);
  ASSERT_EQ(m_os.RemoveFile(strFolder + u"\\file.txt"), Status::kOk);
  EXPECT_EQ(m_os.RemoveFolder(strFolder), Status::kOk);
  EXPECT_FALSE(m_os.FolderExists(strFolder));
}

TEST_F(Win32FoldersTest, CurrentFolderIsSetAndReadBack) {
  const std::u16string strBefore = m_os.CurrentFolder();
  ASSERT_FALSE(strBefore.empty());
  ASSERT_EQ(m_os.SetCurrentFolder(m_temp.Folder()), Status::kOk);
  const std::u16string strNow = m_os.CurrentFolder();
  EXPECT_EQ(Lower(strNow), Lower(m_temp.Folder().substr(0, m_temp.Folder().size() - 1)))
      << "reported without its final separator";
  EXPECT_NE(m_os.SetCurrentFolder(m_temp.Path(u"missing")), Status::kOk);
  EXPECT_EQ(m_os.CurrentFolder(), strNow) << "a failed change keeps the folder";
  EXPECT_EQ(m_os.SetCurrentFolder(strBefore), Status::kOk);
}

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
