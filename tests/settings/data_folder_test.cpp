/*
 * Runs PrepareDataFolder and CopyDefaultFiles against an in-memory file system and checks the
 * folders they put into SAddinState, the default files they copy and the text they leave in the
 * ini file. The fixture's constructor lays out a shipped installation, a test then spoils or
 * changes part of it, and Connect makes the two calls in order. When the user's own folder cannot
 * be built or entered, the module's folder is expected in its place. The table of module paths at
 * the end calls PrepareDataFolder alone, since only ModuleFolder matters there.
 */
#include "settings/data_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/os/os.h"

namespace solvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The folder names end in a separator because file names are appended to them directly. The later
// constants are built from the earlier ones, so their order here must stay.
const std::u16string kModuleFolder = u"/Program Files/Tessaly Software/";
const std::u16string kIniPath = kModuleFolder + u"appdata.ini";
const std::u16string kAppData = u"/Users/user/AppData/Roaming/";
const std::u16string kChain = kAppData + u"Tessaly Software/Office Outlook/Solvane/";

// A four-byte signature, then five little-endian 32-bit fields holding 1, 1, 0, 1, 1.
const Bytes kDefaultOptions = {0x67, 0x04, 0xFC, 0xCE, 1, 0, 0, 0, 1, 0, 0, 0,
                               0,    0,    0,    0,    1, 0, 0, 0, 1, 0, 0, 0};
// Parentheses give 92 zero bytes; braces would give a vector of the two values 92 and 0.
const Bytes kDefaultNotice(92, 0);

// Low byte first, with no byte order mark and no terminator: u'A' (0x0041) becomes 41 00.
Bytes Utf16Le(std::u16string_view text) {
  Bytes bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

Bytes IniHolding(const std::u16string& appData, const std::u16string& dataFolder) {
  return Utf16Le(appData + u"\r\n\r\n" + dataFolder);
}

// An installation as it is shipped: the module with "appdata.ini" and the two default files beside it.
class DataFolderTest : public testing::Test {
 protected:
  // The ini starts with stale text, so a test can tell a rewritten file from an untouched one.
  DataFolderTest() {
    Files().PutFile(kIniPath, Utf16Le(u"stale text from an earlier connection"));
    Files().PutFile(kModuleFolder + u"options.dat", kDefaultOptions);
    Files().PutFile(kModuleFolder + u"where.dat", kDefaultNotice);
  }

  // The state is reset first, so on a second call anything remembered must come from the simulated
  // disk. CopyDefaultFiles has to follow PrepareDataFolder, because it gets its folders through
  // the state.
  void Connect() {
    m_state = SAddinState{};
    PrepareDataFolder(m_state, m_os);
    CopyDefaultFiles(m_state, m_os);
  }

  sim::CMemoryFileSystem& Files() { return m_os.Files(); }

  sim::CMemoryOs m_os;
  SAddinState m_state;
};

TEST_F(DataFolderTest, FirstRunCreatesAndSeedsTheUsersFolder) {
  Connect();
  EXPECT_EQ(m_state.AppDataFolder, kAppData);
  EXPECT_EQ(m_state.ModuleFolder, kModuleFolder);
  EXPECT_EQ(m_state.DataFolder, kChain);
  EXPECT_TRUE(m_os.FolderExists(kChain));
  EXPECT_EQ(Files().FileBytes(kChain + u"options.dat"), kDefaultOptions);
  EXPECT_EQ(Files().FileBytes(kChain + u"where.dat"), kDefaultNotice);
  EXPECT_EQ(Files().FileBytes(kIniPath), IniHolding(kAppData, kChain));
  // The current folder is reported without its closing separator, hence the literal instead of
  // kModuleFolder.
  EXPECT_EQ(m_os.CurrentFolder(), u"/Program Files/Tessaly Software");
  EXPECT_EQ(Files().OpenHandleCount(kIniPath), 0u);
}

TEST_F(DataFolderTest, SecondRunKeepsTheUsersFilesAndRewritesTheIni) {
  Connect();
  // Differs from the default record in both length and content, so copying the defaults over it
  // would show.
  const Bytes chosen = {0x67, 0x04, 0xFC, 0xCE, 0, 0, 0, 0};
  Files().PutFile(kChain + u"options.dat", chosen);
  Connect();
  EXPECT_EQ(m_state.DataFolder, kChain);
  EXPECT_EQ(Files().FileBytes(kChain + u"options.dat"), chosen);
  EXPECT_EQ(Files().FileBytes(kIniPath), IniHolding(kAppData, kChain));
}

TEST_F(DataFolderTest, FileInTheWayMakesTheModuleFolderTheDataFolder) {
  // An empty file takes the name of the chain's first folder, so the chain cannot be created.
  Files().PutFile(kAppData + u"Tessaly Software", {});
  Connect();
  EXPECT_EQ(m_state.DataFolder, kModuleFolder);
  EXPECT_EQ(Files().FileBytes(kIniPath), IniHolding(kAppData, kModuleFolder));
  // Source and destination are now the same folder, and the shipped file must come through
  // unharmed.
  EXPECT_EQ(Files().FileBytes(kModuleFolder + u"options.dat"), kDefaultOptions);
  EXPECT_EQ(m_os.CurrentFolder(), u"/Program Files/Tessaly Software");
}

TEST_F(DataFolderTest, FolderThatCannotBeEnteredMakesTheModuleFolderTheDataFolder) {
  Files().PutFolder(kChain);
  // The folder exists but cannot be entered, so finding it is not enough to accept it.
  Files().FailEnteringFolder(kChain);
  Connect();
  EXPECT_EQ(m_state.DataFolder, kModuleFolder);
  EXPECT_FALSE(Files().FileExists(kChain + u"options.dat"));
}

TEST_F(DataFolderTest, MissingIniIsNeverCreated) {
  ASSERT_EQ(Files().RemoveFile(kIniPath), os::Status::kOk);
  Connect();
  EXPECT_FALSE(Files().FileExists(kIniPath));
  EXPECT_EQ(m_state.DataFolder, kChain);
}

TEST_F(DataFolderTest, IniHeldOpenByAnotherIsLeftAlone) {
  const Bytes before = *Files().FileBytes(kIniPath);
  // The handle must stay in a named variable: it has to be open while Connect runs.
  const std::unique_ptr<os::File> pHeld = m_os.OpenFile(
      kIniPath, os::FileAccess::kRead, os::FileShare::kRead, os::FileDisposition::kOpenExisting);
  Connect();
  EXPECT_EQ(Files().FileBytes(kIniPath), before);
  EXPECT_EQ(m_state.DataFolder, kChain);
}

TEST_F(DataFolderTest, IniWriteFailureDoesNotStopTheRest) {
  // The ini text is far longer than 7 bytes, so writing it fails partway.
  Files().SetDiskFullAt(kIniPath, 7);
  Connect();
  EXPECT_EQ(m_state.DataFolder, kChain);
  EXPECT_EQ(Files().FileBytes(kChain + u"options.dat"), kDefaultOptions);
  EXPECT_EQ(m_os.CurrentFolder(), u"/Program Files/Tessaly Software");
  EXPECT_EQ(Files().OpenHandleCount(kIniPath), 0u);
}

TEST_F(DataFolderTest, NoApplicationDataFolderFallsBackToTheModuleFolder) {
  m_os.SetRoamingAppDataFolder(u"");
  Connect();
  EXPECT_EQ(m_state.AppDataFolder, u"");
  EXPECT_EQ(m_state.DataFolder, kModuleFolder);
  // An empty folder name must not be turned into "/", which would start the chain at the root.
  EXPECT_FALSE(m_os.FolderExists(u"/Tessaly Software"));
  // The expected text is 36 characters, one fewer than the stale text, so this also shows that no
  // old tail remains.
  EXPECT_EQ(Files().FileBytes(kIniPath), IniHolding(u"", kModuleFolder));
}

TEST_F(DataFolderTest, ApplicationDataFolderWithItsSeparatorKeepsIt) {
  m_os.SetRoamingAppDataFolder(kAppData);
  Connect();
  EXPECT_EQ(m_state.AppDataFolder, kAppData);
  EXPECT_EQ(m_state.DataFolder, kChain);
}

struct SModulePathCase {
  const char* name;
  std::u16string path;
  std::u16string folder;
};

// Takes WithParamInterface, not TestWithParam, because the fixture already derives from
// testing::Test.
class ModuleFolderTest : public DataFolderTest, public testing::WithParamInterface<SModulePathCase> {};

TEST_P(ModuleFolderTest, IsThePathUpToItsLastSeparator) {
  m_os.SetModuleFilePath(GetParam().path);
  PrepareDataFolder(m_state, m_os);
  EXPECT_EQ(m_state.ModuleFolder, GetParam().folder);
}

// White space, U+3000 included, is trimmed before the search: " \t/opt/velcor.dll" with its tail
// becomes "/opt/velcor.dll" and gives "/opt/". A last separator in first place gives an empty
// folder, not "/".
INSTANTIATE_TEST_SUITE_P(
    Paths, ModuleFolderTest,
    testing::Values(SModulePathCase{"Installed", u"/Program Files/Tessaly Software/velcor.dll", kModuleFolder},
                    SModulePathCase{"SurroundedByWhiteSpace", u" \t/opt/velcor.dll\u3000\r\n", u"/opt/"},
                    SModulePathCase{"NoSeparator", u"velcor.dll", u""},
                    SModulePathCase{"OnlySeparatorFirst", u"/velcor.dll", u""},
                    SModulePathCase{"OnlySeparatorFirstAfterWhiteSpace", u"  /velcor.dll", u""},
                    SModulePathCase{"EndsWithSeparator", u"/opt/", u"/opt/"},
                    SModulePathCase{"Empty", u"", u""}),
    [](const testing::TestParamInfo<SModulePathCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane
