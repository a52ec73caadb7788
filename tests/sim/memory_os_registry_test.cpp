/*
 * Checks the in-memory registry: creating, opening, listing and deleting keys, typed values, and
 * writes that are refused. Each test builds its own CMemoryRegistry, so nothing carries over. A
 * key is reached by a root and a path with backslashes, and a handle stays tied to the stored key:
 * values set through one handle are read through another, and deleting a tree or denying writes
 * also affects handles obtained earlier.
 */
#include "sim/os/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace solvane::sim {
namespace {

using os::RegistryRoot;
using os::Status;
using ::testing::ElementsAre;

constexpr std::u16string_view kAddinKey = u"Software\\Microsoft\\Office\\Outlook\\Addins\\TessalyVantrel.Addin";

TEST(MemoryRegistryTest, CreatesKeysOnTheWayAndKeepsTypedValues) {
  CMemoryRegistry registry;
  // Starts as a failure, so the check for kOk below proves that CreateKey writes the status on
  // success.
  Status status = Status::kNotFound;
  auto key = registry.CreateKey(RegistryRoot::kLocalMachine, kAddinKey, &status);
  ASSERT_TRUE(key);
  EXPECT_EQ(status, Status::kOk);
  EXPECT_EQ(key->SetString(u"FriendlyName", u"Solvane"), Status::kOk);
  EXPECT_EQ(key->SetNumber(u"LoadBehavior", 3), Status::kOk);
  EXPECT_EQ(key->SetString(u"", u"default"), Status::kOk);

  // The two adjacent literals form one path. It differs from kAddinKey only in case, so opening it
  // shows that key paths are matched without regard to case.
  auto reopened = registry.OpenKey(RegistryRoot::kLocalMachine, u"SOFTWARE\\microsoft\\Office\\Outlook\\Addins\\"
                                                                u"tessalyvantrel.addin", nullptr);
  ASSERT_TRUE(reopened);
  std::u16string text;
  std::uint32_t number = 0;
  // Value names ignore case too: this one was set as "FriendlyName".
  EXPECT_EQ(reopened->ReadString(u"friendlyname", text), Status::kOk);
  EXPECT_EQ(text, u"Solvane");
  EXPECT_EQ(reopened->ReadNumber(u"LoadBehavior", number), Status::kOk);
  EXPECT_EQ(number, 3u);
  // Types are not converted: reading a string as a number is refused with a status of its own,
  // distinct from that of a missing value.
  EXPECT_EQ(reopened->ReadNumber(u"FriendlyName", number), Status::kWrongType);
  EXPECT_EQ(reopened->ReadString(u"Missing", text), Status::kNotFound);
  std::vector<std::u16string> names;
  EXPECT_EQ(reopened->ValueNames(names), Status::kOk);
  EXPECT_THAT(names, ElementsAre(u"", u"FriendlyName", u"LoadBehavior"));

  // The roots are separate trees, so a key made under kLocalMachine does not exist under
  // kCurrentUser.
  EXPECT_FALSE(registry.OpenKey(RegistryRoot::kCurrentUser, kAddinKey, &status));
  EXPECT_EQ(status, Status::kNotFound);
}

TEST(MemoryRegistryTest, DeletingATreeRemovesEverythingBelowIt) {
  CMemoryRegistry registry;
  // This handle is kept across the deletion below, to see what it does once its key is gone.
  auto root = registry.CreateKey(RegistryRoot::kClassesRoot, u"CLSID\\{1}", nullptr);
  registry.CreateKey(RegistryRoot::kClassesRoot, u"CLSID\\{1}\\InprocServer32", nullptr)->SetString(u"", u"x");
  registry.CreateKey(RegistryRoot::kClassesRoot, u"CLSID\\{1}\\Programmable", nullptr);
  std::vector<std::u16string> names;
  EXPECT_EQ(root->SubkeyNames(names), Status::kOk);
  EXPECT_THAT(names, ElementsAre(u"InprocServer32", u"Programmable"));

  EXPECT_EQ(registry.DeleteTree(RegistryRoot::kClassesRoot, u"CLSID\\{1}"), Status::kOk);
  EXPECT_FALSE(registry.OpenKey(RegistryRoot::kClassesRoot, u"CLSID\\{1}\\InprocServer32", nullptr));
  EXPECT_EQ(root->SetString(u"", u"gone"), Status::kNotFound);  // a handle on a deleted key
  // Only the named key and what lies below it are removed. The parent, created on the way to
  // "{1}", is still there.
  EXPECT_TRUE(registry.OpenKey(RegistryRoot::kClassesRoot, u"CLSID", nullptr));
  EXPECT_EQ(registry.DeleteTree(RegistryRoot::kClassesRoot, u"CLSID\\{1}"), Status::kNotFound);
  EXPECT_EQ(registry.DeleteTree(RegistryRoot::kClassesRoot, u""), Status::kAccessDenied);
}

TEST(MemoryRegistryTest, DeniedWritesFailBelowTheKeyOnly) {
  CMemoryRegistry registry;
  // Created before writes are denied, so that the test has an existing key and an open handle to
  // try.
  auto existing = registry.CreateKey(RegistryRoot::kLocalMachine, u"Software\\Old", nullptr);
  // The denial reaches below "Software": it stops new keys, values set through the handle opened
  // earlier, and deletion.
  registry.DenyWrites(RegistryRoot::kLocalMachine, u"Software");
  Status status = Status::kOk;
  EXPECT_FALSE(registry.CreateKey(RegistryRoot::kLocalMachine, kAddinKey, &status));
  EXPECT_EQ(status, Status::kAccessDenied);
  EXPECT_EQ(existing->SetNumber(u"LoadBehavior", 3), Status::kAccessDenied);
  EXPECT_EQ(registry.DeleteTree(RegistryRoot::kLocalMachine, u"Software\\Old"), Status::kAccessDenied);
  EXPECT_TRUE(registry.CreateKey(RegistryRoot::kLocalMachine, u"Software\\Old", &status));  // opening is no write
  // The same first path part under another root is not affected, since a denial belongs to one
  // root.
  EXPECT_TRUE(registry.CreateKey(RegistryRoot::kClassesRoot, u"Software\\New", &status));
}

}  // namespace
}  // namespace solvane::sim
