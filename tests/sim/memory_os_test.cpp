/*
 * Exercises the in-memory operating system through its public calls: folder and file existence,
 * the path separator, and a shell-open log whose results can be preset per file. Each test builds
 * its own CMemoryOs, so no state carries over between them.
 */
#include "sim/os/os.h"

#include <gtest/gtest.h>

namespace solvane::sim {
namespace {

TEST(MemoryOsTest, RoamingFolderIsCreatedWhenAskedFor) {
  CMemoryOs os;
  os.SetRoamingAppDataFolder(u"/Users/ann/AppData/Roaming");
  // Setting the path creates nothing. The read on the next line is what makes the folder exist, so
  // this check has to come before it.
  EXPECT_FALSE(os.FolderExists(u"/Users/ann/AppData/Roaming"));
  EXPECT_EQ(os.RoamingAppDataFolder(), u"/Users/ann/AppData/Roaming");
  EXPECT_TRUE(os.FolderExists(u"/Users/ann/AppData/Roaming"));
  os.SetRoamingAppDataFolder(u"");
  EXPECT_EQ(os.RoamingAppDataFolder(), u"");
}

TEST(MemoryOsTest, ModuleFileIsInPlace) {
  CMemoryOs os;
  EXPECT_TRUE(os.Files().FileExists(os.ModuleFilePath()));
  EXPECT_EQ(os.Separator(), u'/');
}

TEST(MemoryOsTest, ShellOpensAreLoggedAndCanFailPerFile) {
  CMemoryOs os;
  os.SetShellResult(u"https://example.test/", 31);
  // Preset in upper case and opened in lower case below: results are looked up without regard to
  // case, while the log keeps the caller's spelling.
  os.SetShellResult(u"RUNDLL32.EXE", 2);
  EXPECT_EQ(os.ShellOpen(u"https://example.test/", u""), 31);
  EXPECT_EQ(os.ShellOpen(u"rundll32.exe", u"url.dll,FileProtocolHandler https://example.test/"), 2);
  // A file with no preset result gets kShellSuccess.
  EXPECT_EQ(os.ShellOpen(u"IEXPLORE.EXE", u"https://example.test/"), CMemoryOs::kShellSuccess);
  const auto calls = os.ShellCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].file, u"rundll32.exe");
  EXPECT_EQ(calls[1].parameters, u"url.dll,FileProtocolHandler https://example.test/");
}

}  // namespace
}  // namespace solvane::sim
