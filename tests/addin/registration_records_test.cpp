// The registration records written into and removed from a registry, as the module's registration
// and unregistration do it.

#include "addin/registration_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "sim/os/os.h"

namespace solvane::testing {
namespace {

using os::RegistryRoot;
using os::Status;
using ::testing::IsEmpty;

// Registers a module in a simulated registry, group by group, and reads the keys and values back.
// Register and Unregister drive WriteRegistration and RemoveRegistration through two fixed group
// orders and stop at the first status that is not OK, so a test can see how far a denied step got.
// One table of expected records serves both directions: its values must be there after registering
// and its keys gone after unregistering. The key list is also checked by itself, without a
// registry.
constexpr std::u16string_view kFolder = u"C:\\Program Files\\Tessaly Software\\";
// This has to stay kFolder plus the file name: HELPDIR is expected to equal kFolder, trailing
// backslash included, when only this path is given.
constexpr std::u16string_view kModule = u"C:\\Program Files\\Tessaly Software\\velcor.dll";
const std::u16string kClassKey = u"CLSID\\{4B5C7BF6-4FEA-4530-B203-AA7BB2EDEE52}";
const std::u16string kAppId = u"{EA248C1E-B21E-4D3D-AB9A-5E6C6889EB91}";
const std::u16string kOutlookAddins = u"Software\\Microsoft\\Office\\Outlook\\Addins";
const std::u16string kLibraryKey = u"TypeLib\\{01349693-D91C-402B-8E5F-78DDD3FCA10F}\\1.0";
const std::u16string kInterfaceKey = u"Interface\\{BCFDB1C7-7329-4172-8A41-D5FEA3244856}";
const std::u16string kMarshaller = u"{00020424-0000-0000-C000-000000000046}";
// The expected key follows the pointer size of the build: 8 bytes gives 1.0\0\win64, anything else
// 1.0\0\win32.
const std::u16string kPlatform = sizeof(void*) == 8 ? u"win64" : u"win32";

struct SRecord {
  RegistryRoot Root;
  std::u16string Key;
  std::u16string Name;
  // The alternative held here chooses the read in WritesEveryRecord: text goes through ReadString,
  // a number such as the 3 of LoadBehavior through ReadNumber.
  std::variant<std::u16string, std::uint32_t> Data;
};

// The records as Outlook and COM read them.
const std::vector<SRecord> kRecords = {
    {RegistryRoot::kClassesRoot, u"AppID\\" + kAppId, u"", u"Vantrel"},
    {RegistryRoot::kClassesRoot, u"AppID\\Vantrel.DLL", u"AppID", kAppId},
    {RegistryRoot::kClassesRoot, u"TessalyVantrel.Addin.1", u"", u"Addin Class"},
    {RegistryRoot::kClassesRoot, u"TessalyVantrel.Addin.1\\CLSID", u"", u"{4B5C7BF6-4FEA-4530-B203-AA7BB2EDEE52}"},
    {RegistryRoot::kClassesRoot, u"TessalyVantrel.Addin", u"", u"Addin Class"},
    {RegistryRoot::kClassesRoot, u"TessalyVantrel.Addin\\CLSID", u"", u"{4B5C7BF6-4FEA-4530-B203-AA7BB2EDEE52}"},
    {RegistryRoot::kClassesRoot, u"TessalyVantrel.Addin\\CurVer", u"", u"TessalyVantrel.Addin.1"},
    {RegistryRoot::kClassesRoot, kClassKey, u"", u"Addin Class"},
    {RegistryRoot::kClassesRoot, kClassKey + u"\\ProgID", u"", u"TessalyVantrel.Addin.1"},
    {RegistryRoot::kClassesRoot, kClassKey + u"\\VersionIndependentProgID", u"", u"TessalyVantrel.Addin"},
    {RegistryRoot::kClassesRoot, kClassKey + u"\\InprocServer32", u"", std::u16string(kModule)},
    {RegistryRoot::kClassesRoot, kClassKey + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
    {RegistryRoot::kClassesRoot, kClassKey, u"AppID", kAppId},
    {RegistryRoot::kClassesRoot, kClassKey + u"\\TypeLib", u"", u"{01349693-D91C-402B-8E5F-78DDD3FCA10F}"},
    {RegistryRoot::kLocalMachine, kOutlookAddins + u"\\TessalyVantrel.Addin", u"FriendlyName", u"Solvane"},
    {RegistryRoot::kLocalMachine, kOutlookAddins + u"\\TessalyVantrel.Addin", u"Description", u"Solvane using Outlook"},
    {RegistryRoot::kLocalMachine, kOutlookAddins + u"\\TessalyVantrel.Addin", u"LoadBehavior", std::uint32_t{3}},
    {RegistryRoot::kLocalMachine, kOutlookAddins + u"\\TessalyVantrel.Addin", u"CommandLineSafe", std::uint32_t{0}},
    {RegistryRoot::kClassesRoot, kLibraryKey, u"", u"Vantrel 1.0 Type Library"},
    {RegistryRoot::kClassesRoot, kLibraryKey + u"\\FLAGS", u"", u"0"},
    {RegistryRoot::kClassesRoot, kLibraryKey + u"\\0\\" + kPlatform, u"", std::u16string(kModule)},
    {RegistryRoot::kClassesRoot, kLibraryKey + u"\\HELPDIR", u"", std::u16string(kFolder)},
    {RegistryRoot::kClassesRoot, kInterfaceKey, u"", u"IAddin"},
    {RegistryRoot::kClassesRoot, kInterfaceKey + u"\\ProxyStubClsid", u"", kMarshaller},
    {RegistryRoot::kClassesRoot, kInterfaceKey + u"\\ProxyStubClsid32", u"", kMarshaller},
    {RegistryRoot::kClassesRoot, kInterfaceKey + u"\\TypeLib", u"", u"{01349693-D91C-402B-8E5F-78DDD3FCA10F}"},
    {RegistryRoot::kClassesRoot, kInterfaceKey + u"\\TypeLib", u"Version", u"1.0"},
};

// When a group fails, the groups before it stay written and those after it are not attempted.
constexpr ERegistrationGroup kWriteOrder[] = {ERegistrationGroup::kApplicationId, ERegistrationGroup::kClass,
                                              ERegistrationGroup::kTypeLibrary};
// This is not the mirror of kWriteOrder: the class goes first although the type library was
// written last. A refused class removal therefore ends Unregister before the other two groups are
// tried.
constexpr ERegistrationGroup kRemoveOrder[] = {ERegistrationGroup::kClass, ERegistrationGroup::kTypeLibrary,
                                               ERegistrationGroup::kApplicationId};

class RegistrationTest : public ::testing::Test {
 protected:
  Status Register() {
    for (ERegistrationGroup group : kWriteOrder) {
      // The failing group's own status reaches the test, and nothing is rolled back.
      if (const Status st = WriteRegistration(m_os, group, kModule); !os::IsOk(st)) return st;
    }
    return Status::kOk;
  }
  // Needs no earlier complete Register: the tests also run it after a partial registration and a
  // second time in a row, and expect kOk.
  Status Unregister() {
    for (ERegistrationGroup group : kRemoveOrder) {
      if (const Status st = RemoveRegistration(m_os, group); !os::IsOk(st)) return st;
    }
    return Status::kOk;
  }

  bool KeyExists(RegistryRoot root, std::u16string_view path) { return m_os.OpenRegistryKey(root, path) != nullptr; }

  // A key that cannot be opened gives an empty list, just like a key without subkeys. A caller
  // that expects one name therefore also proves that the parent key survived.
  std::vector<std::u16string> Subkeys(RegistryRoot root, std::u16string_view path) {
    std::vector<std::u16string> names;
    if (const auto pKey = m_os.OpenRegistryKey(root, path)) pKey->SubkeyNames(names);
    return names;
  }

  // GoogleTest builds a new fixture for each test, so foreign keys and denials exist only where a
  // test sets them up itself.
  sim::CMemoryOs m_os;
};

TEST_F(RegistrationTest, WritesEveryRecord) {
  ASSERT_EQ(Register(), Status::kOk);

  for (const SRecord& record : kRecords) {
    // The keys are plain ASCII, so narrowing each UTF-16 unit to a char keeps them readable in a
    // failure message.
    SCOPED_TRACE(std::string(record.Key.begin(), record.Key.end()));
    const auto pKey = m_os.OpenRegistryKey(record.Root, record.Key);
    ASSERT_TRUE(pKey);
    if (const auto* pText = std::get_if<std::u16string>(&record.Data)) {
      std::u16string text;
      EXPECT_EQ(pKey->ReadString(record.Name, text), Status::kOk);
      EXPECT_EQ(text, *pText);
    } else {
      // Starts at a value no record expects (they hold 3 and 0), so a read that reports kOk
      // without storing anything still fails the comparison.
      std::uint32_t number = 99;
      EXPECT_EQ(pKey->ReadNumber(record.Name, number), Status::kOk);
      EXPECT_EQ(number, std::get<std::uint32_t>(record.Data));
    }
  }
  // This key carries no values, so it cannot have a row in kRecords and is checked separately.
  const auto pProgrammable = m_os.OpenRegistryKey(RegistryRoot::kClassesRoot, kClassKey + u"\\Programmable");
  ASSERT_TRUE(pProgrammable);
  std::vector<std::u16string> values;
  EXPECT_EQ(pProgrammable->ValueNames(values), Status::kOk);
  EXPECT_THAT(values, IsEmpty());
}

// An installer names the module by its folder property; the full path is split the same way.
TEST(RegistrationKeysTest, TheModuleIsItsFolderAndNameWhereverTheFolderComesFrom) {
  const auto valuesOf = [](const std::vector<SRegistrationKey>& keys, std::u16string_view path) {
    for (const SRegistrationKey& key : keys) {
      // Only the first value is looked at, and it must be text: std::get throws on a number.
      // InprocServer32 also has ThreadingModel, so its path has to come first in the list.
      if (key.Path == path) return std::get<std::u16string>(key.Values.front().Data);
    }
    return std::u16string(u"<missing>");
  };
  // Folder and name are joined without a separator, so a folder has to bring its own trailing
  // backslash, as kFolder does; the property here stands for one that does.
  const std::vector<SRegistrationKey> installer = RegistrationKeys(u"[INSTALLFOLDER]", u"velcor.dll");
  EXPECT_EQ(valuesOf(installer, kClassKey + u"\\InprocServer32"), u"[INSTALLFOLDER]velcor.dll");
  EXPECT_EQ(valuesOf(installer, kLibraryKey + u"\\0\\" + kPlatform), u"[INSTALLFOLDER]velcor.dll");
  EXPECT_EQ(valuesOf(installer, kLibraryKey + u"\\HELPDIR"), u"[INSTALLFOLDER]");

  const std::vector<SRegistrationKey> installed = RegistrationKeys(kModule);
  EXPECT_EQ(valuesOf(installed, kClassKey + u"\\InprocServer32"), kModule);
  EXPECT_EQ(valuesOf(installed, kLibraryKey + u"\\HELPDIR"), kFolder);
}

TEST_F(RegistrationTest, TheClassKeyIsReplacedWholeSoNothingOfAnEarlierRegistrationStays) {
  m_os.CreateRegistryKey(RegistryRoot::kClassesRoot, kClassKey + u"\\LocalServer32")->SetString(u"", u"old.exe");
  // Programmable is a key that registration writes again, so this stale subkey disappears only if
  // the whole tree is deleted first; overwriting the values would leave it.
  m_os.CreateRegistryKey(RegistryRoot::kClassesRoot, kClassKey + u"\\Programmable\\Stale");

  ASSERT_EQ(Register(), Status::kOk);

  EXPECT_FALSE(KeyExists(RegistryRoot::kClassesRoot, kClassKey + u"\\LocalServer32"));
  EXPECT_FALSE(KeyExists(RegistryRoot::kClassesRoot, kClassKey + u"\\Programmable\\Stale"));
}

TEST_F(RegistrationTest, UnregisteringRemovesTheRecordsAndKeepsTheSharedKeys) {
  // Neighbours under both shared parents, which the removal must leave alone.
  m_os.CreateRegistryKey(RegistryRoot::kClassesRoot, u"CLSID\\{00000000-0000-0000-0000-000000000001}");
  m_os.CreateRegistryKey(RegistryRoot::kLocalMachine, kOutlookAddins + u"\\Other.Addin");
  ASSERT_EQ(Register(), Status::kOk);

  EXPECT_EQ(Unregister(), Status::kOk);

  for (const SRecord& record : kRecords) EXPECT_FALSE(KeyExists(record.Root, record.Key));
  EXPECT_THAT(Subkeys(RegistryRoot::kClassesRoot, u"CLSID"),
              ::testing::ElementsAre(u"{00000000-0000-0000-0000-000000000001}"));
  // Both entries under AppID were the registration's own, so the key is empty by now and must
  // still stay.
  EXPECT_TRUE(KeyExists(RegistryRoot::kClassesRoot, u"AppID"));
  EXPECT_THAT(Subkeys(RegistryRoot::kLocalMachine, kOutlookAddins), ::testing::ElementsAre(u"Other.Addin"));
  EXPECT_EQ(Unregister(), Status::kOk) << "records that are gone already are no failure";
}

TEST_F(RegistrationTest, AWriteThatIsDeniedStopsTheRegistrationAndKeepsWhatWasWritten) {
  // Only this path under the local machine root is denied, so the writes under the classes root
  // succeed until the add-in's key is reached.
  m_os.Registry().DenyWrites(RegistryRoot::kLocalMachine, kOutlookAddins);

  EXPECT_EQ(Register(), Status::kAccessDenied);

  EXPECT_TRUE(KeyExists(RegistryRoot::kClassesRoot, kClassKey + u"\\TypeLib"));
  EXPECT_FALSE(KeyExists(RegistryRoot::kLocalMachine, kOutlookAddins + u"\\TessalyVantrel.Addin"));
  // The denial is still in force here, so removing an absent key below a denied parent must also
  // count as success.
  EXPECT_EQ(Unregister(), Status::kOk) << "the add-in key that was never written is no failure";
  EXPECT_FALSE(KeyExists(RegistryRoot::kClassesRoot, kClassKey));
}

TEST_F(RegistrationTest, ARemovalThatIsDeniedStopsTheUnregistration) {
  ASSERT_EQ(Register(), Status::kOk);
  // Set after registering, because the same denial earlier would have made Register fail.
  m_os.Registry().DenyWrites(RegistryRoot::kClassesRoot, kClassKey);

  EXPECT_EQ(RemoveRegistration(m_os, ERegistrationGroup::kClass), Status::kAccessDenied);

  // The refusal at the class key comes before the add-in's key is touched, so that key is still
  // there.
  EXPECT_TRUE(KeyExists(RegistryRoot::kLocalMachine, kOutlookAddins + u"\\TessalyVantrel.Addin"));
}

}  // namespace
}  // namespace solvane::testing
