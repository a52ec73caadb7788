/*
 * Checks the Windows registry calls against the real registry of the current user: creating and
 * opening keys, storing and reading text and numbers, listing names and deleting trees. Paths are
 * built below m_strRoot, which SetUp derives from the process id, and TearDown deletes the tree
 * afterwards. Values are written through one key object and read back through another, so a test
 * sees what the registry holds and not what an object remembers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/os/os.h"
#include "win32/windows_api.h"

namespace solvane::win32 {
namespace {

using os::RegistryRoot;
using os::Status;

// Every test writes below a key of its own under the current user and removes it again.
class Win32RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process 1234, for example, works below Software\Solvane Tests\1234.
    m_strRoot = u"Software\\Solvane Tests\\" + Number(::GetCurrentProcessId());
  }
  void TearDown() override { m_os.DeleteRegistryTree(RegistryRoot::kCurrentUser, u"Software\\Solvane Tests"); }

  // Decimal digits are ASCII, so widening each char by itself gives the right UTF-16 text.
  static std::u16string Number(unsigned long n) {
    const std::string strDigits = std::to_string(n);
    return std::u16string(strDigits.begin(), strDigits.end());
  }
  std::u16string Path(std::u16string_view below) const { return m_strRoot + u"\\" + std::u16string(below); }

  CWindowsOs m_os;
  std::u16string m_strRoot;
};

TEST_F(Win32RegistryTest, CreatesKeysOnTheWayAndReadsValuesBack) {
  // Starts as a failure, so the kOk expected below must have been written by the call.
  Status status = Status::kNotFound;
  auto key = m_os.CreateRegistryKey(RegistryRoot::kCurrentUser, Path(u"Addins\\TessalyVantrel.Addin"), &status);
  ASSERT_TRUE(key);
  EXPECT_EQ(status, Status::kOk);
  EXPECT_EQ(key->SetString(u"", u"Addin Class"), Status::kOk);
  // The two characters beyond ASCII show that the text passes through as UTF-16 and not through a
  // narrow code page.
  EXPECT_EQ(key->SetString(u"FriendlyName", u"Solvane \u00e9\u4e2d"), Status::kOk);
  EXPECT_EQ(key->SetNumber(u"LoadBehavior", 3), Status::kOk);
  // The largest 32-bit value; a signed conversion on the way would not bring it back unchanged.
  EXPECT_EQ(key->SetNumber(u"Big", 0xFFFFFFFFu), Status::kOk);
  EXPECT_EQ(key->SetString(u"Empty", u""), Status::kOk);

  // Opened while the first key is still open, and spelled in another case.
  auto reopened = m_os.OpenRegistryKey(RegistryRoot::kCurrentUser, Path(u"ADDINS\\tessalyvantrel.addin"));
  ASSERT_TRUE(reopened) << "names compare without regard to case";
  std::u16string strValue;
  std::uint32_t nValue = 0;
  EXPECT_EQ(reopened->ReadString(u"", strValue), Status::kOk);
  EXPECT_EQ(strValue, u"Addin Class");
  EXPECT_EQ(reopened->ReadString(u"friendlyname", strValue), Status::kOk);
  EXPECT_EQ(strValue, u"Solvane \u00e9\u4e2d");
  EXPECT_EQ(reopened->ReadString(u"Empty", strValue), Status::kOk);
  EXPECT_EQ(strValue, u"");
  EXPECT_EQ(reopened->ReadNumber(u"LoadBehavior", nValue), Status::kOk);
  EXPECT_EQ(nValue, 3u);
  EXPECT_EQ(reopened->ReadNumber(u"Big", nValue), Status::kOk);
  EXPECT_EQ(nValue, 0xFFFFFFFFu);

  // A value of the other type is refused, not converted: text is not parsed as a number, nor is a
  // number printed as text.
  EXPECT_EQ(reopened->ReadNumber(u"FriendlyName", nValue), Status::kWrongType);
  EXPECT_EQ(reopened->ReadString(u"LoadBehavior", strValue), Status::kWrongType);
  EXPECT_EQ(reopened->ReadString(u"Missing", strValue), Status::kNotFound);

  std::vector<std::u16string> names;
  ASSERT_EQ(reopened->ValueNames(names), Status::kOk);
  // The registry promises no order, so the names are sorted before comparing. They keep the case
  // they were written in, although "friendlyname" was accepted above.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"", u"Big", u"Empty", u"FriendlyName", u"LoadBehavior"}));
}

TEST_F(Win32RegistryTest, ListsSubkeys) {
  // Creating the deeper path also makes Key itself, which no line creates alone.
  ASSERT_TRUE(m_os.CreateRegistryKey(RegistryRoot::kCurrentUser, Path(u"Key\\ProgID")));
  ASSERT_TRUE(m_os.CreateRegistryKey(RegistryRoot::kCurrentUser, Path(u"Key\\InprocServer32")));
  auto key = m_os.OpenRegistryKey(RegistryRoot::kCurrentUser, Path(u"Key"));
  ASSERT_TRUE(key);
  std::vector<std::u16string> names;
  ASSERT_EQ(key->SubkeyNames(names), Status::kOk);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"InprocServer32", u"ProgID"}));
}

TEST_F(Win32RegistryTest, DeletingATreeRemovesTheKeyAndAllBelowIt) {
  auto key = m_os.CreateRegistryKey(RegistryRoot::kCurrentUser, Path(u"Class\\InprocServer32"));
  ASSERT_TRUE(key);
  ASSERT_EQ(key->SetString(u"ThreadingModel", u"Apartment"), Status::kOk);
  // The handle is let go first, so the deletion does not meet an open key inside the tree.
  key.reset();
  ASSERT_TRUE(m_os.CreateRegistryKey(RegistryRoot::kCurrentUser, Path(u"Sibling")));

  EXPECT_EQ(m_os.DeleteRegistryTree(RegistryRoot::kCurrentUser, Path(u"Class")), Status::kOk);
  // Starts as kOk, so the kNotFound below shows that the failed open reported its reason.
  Status status = Status::kOk;
  EXPECT_FALSE(m_os.OpenRegistryKey(RegistryRoot::kCurrentUser, Path(u"Class"), &status));
  EXPECT_EQ(status, Status::kNotFound);
  EXPECT_TRUE(m_os.OpenRegistryKey(RegistryRoot::kCurrentUser, Path(u"Sibling"))) << "siblings stay";
  // Deleting it again is reported as kNotFound, so a caller can tell a removed tree from one that
  // was not there.
  EXPECT_EQ(m_os.DeleteRegistryTree(RegistryRoot::kCurrentUser, Path(u"Class")), Status::kNotFound);
  EXPECT_NE(m_os.DeleteRegistryTree(RegistryRoot::kCurrentUser, u""), Status::kOk) << "a root is never emptied";
}

}  // namespace
}  // namespace solvane::win32
