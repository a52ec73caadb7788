#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/files/atomic_file.h"
#include "cli/store/folder_store.h"
#include "cli/mime/gobject_ref.h"
#include "cli/store/outbox_transport.h"
#include "host/mapi_folder.h"
#include "host/namespace.h"
#include "sim/outlook/values.h"
#include "temp_folder.h"

namespace solvane::cli {
namespace {

using host::Ref;
using testing::CTempFolder;
using testing::FileNames;
using testing::ReadFile;
using testing::WriteFile;
namespace status = host::status;

// Compared byte for byte after a flush, so a rewrite would show even if it kept the same fields.
constexpr std::string_view kStoredDraft =
    "From: sam@example.org\r\nTo: Ann <ann@x.org>\r\nSubject: kept draft\r\n\r\nbody\r\n";

class FolderStoreTest : public ::testing::Test {
 protected:
  void Open(std::span<const std::int32_t> arrFolders = kAllFolders) {
    m_spStore = std::make_unique<CFolderStore>(m_root / "store");
    m_spStore->Open(m_outlook, {"Sam <sam@example.org>", "", "sam@example.org"},
                    [this](const std::string& warning) { m_arrWarnings.push_back(warning); }, arrFolders);
  }
  static constexpr std::int32_t kAllFolders[] = {sim::olFolderDrafts, sim::olFolderSentMail, host::olFolderDeletedItems};

  std::vector<std::string> Files(std::string_view folder) const { return FileNames(m_root / "store" / folder); }

  // With n or fewer files in the folder, at() throws and the test fails there instead of reading
  // past the end.
  SEmlMessage ReadStored(std::string_view folder, std::size_t n = 0) const {
    return ReadEml(ReadFile(m_root / "store" / folder / Files(folder).at(n)));
  }

  Ref<host::IMAPIFolder> Folder(std::int32_t number) {
    Ref<host::INameSpace> spNameSpace;
    EXPECT_EQ(m_outlook.Application()->GetNamespace(u"MAPI", spNameSpace), status::Ok);
    Ref<host::IMAPIFolder> spFolder;
    EXPECT_EQ(spNameSpace->GetDefaultFolder(number, spFolder), status::Ok);
    return spFolder;
  }

  // GMime has to be initialised before its other calls, and SetUp runs ahead of the test body, so
  // ahead of Open and ReadStored.
  void SetUp() override { StartGMime(); }
  // Members are destroyed in reverse order: the store goes before the Outlook it was opened on,
  // and the folder with the files goes last.
  CTempFolder m_root;
  sim::COutlook m_outlook;
  std::unique_ptr<CFolderStore> m_spStore;
  std::vector<std::string> m_arrWarnings;
};

TEST_F(FolderStoreTest, OpeningMakesTheFoldersAndFilesStoredMessagesWhileLeavingOthersAlone) {
  // One file of each kind: a good draft, one that cannot be parsed, a leftover temporary file and
  // a sent message.
  WriteFile(m_root / "store/Drafts/a.eml", kStoredDraft);
  WriteFile(m_root / "store/Drafts/broken.eml", "not a message");
  WriteFile(m_root / "store/Drafts/.b.eml.tmp", "left by a killed run");
  WriteFile(m_root / "store/Sent Items/s.eml", "Subject: sent one\r\n\r\nx\r\n");
  Open();

  EXPECT_EQ(Files("Drafts"), (std::vector<std::string>{"a.eml", "broken.eml"}));  // the temporary file is gone
  EXPECT_TRUE(Files("Outbox").empty());
  EXPECT_TRUE(Files("Deleted Items").empty());
  const auto arrDrafts = m_outlook.FolderContents(sim::olFolderDrafts);
  ASSERT_EQ(arrDrafts.size(), 1u);
  EXPECT_EQ(arrDrafts[0].Current.Subject, u"kept draft");
  EXPECT_EQ(arrDrafts[0].Current.Recipients.at(0).Address, u"ann@x.org");
  const auto arrSent = m_outlook.FolderContents(sim::olFolderSentMail);
  ASSERT_EQ(arrSent.size(), 1u);
  // s.eml says nothing about having been sent, so the flag has to come from the folder it lies in.
  EXPECT_TRUE(arrSent[0].Current.Sent);
  // Only broken.eml is worth a warning; the temporary file is removed without one.
  ASSERT_EQ(m_arrWarnings.size(), 1u);
  EXPECT_NE(m_arrWarnings[0].find("broken.eml: left out of the store: not a mail message"), std::string::npos);

  m_spStore->Flush();  // loading is not a change
  EXPECT_EQ(ReadFile(m_root / "store/Drafts/a.eml"), kStoredDraft);
}

// A folder not asked for is not read: its files stay as they are, and new items still get files there.
TEST_F(FolderStoreTest, OpeningReadsOnlyTheFoldersAskedFor) {
  WriteFile(m_root / "store/Drafts/a.eml", kStoredDraft);
  WriteFile(m_root / "store/Drafts/broken.eml", "not a message");
  WriteFile(m_root / "store/Deleted Items/d.eml", "Subject: deleted one\r\n\r\nx\r\n");
  constexpr std::int32_t kDeletedItems[] = {host::olFolderDeletedItems};
  Open(kDeletedItems);

  EXPECT_TRUE(m_outlook.FolderContents(sim::olFolderDrafts).empty());
  EXPECT_EQ(m_outlook.FolderContents(host::olFolderDeletedItems).size(), 1u);
  EXPECT_TRUE(m_arrWarnings.empty());
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"new"});
  ASSERT_EQ(spMail->Save(), status::Ok);
  m_spStore->Flush();
  EXPECT_EQ(Files("Drafts").size(), 3u);
  EXPECT_EQ(ReadFile(m_root / "store/Drafts/a.eml"), kStoredDraft);
}

TEST_F(FolderStoreTest, ItemOperationsBecomeFileOperationsAtTheNextFlush) {
  Open();
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"one", .To = u"ann@x.org"});
  ASSERT_EQ(spMail->Save(), status::Ok);
  ASSERT_EQ(spMail->put_Subject(u"two"), status::Ok);  // not saved: the file keeps "one"
  EXPECT_TRUE(Files("Drafts").empty());
  m_spStore->Flush();
  ASSERT_EQ(Files("Drafts").size(), 1u);
  // Kept to show that saving again and moving leave the file's name as it is.
  const std::string strName = Files("Drafts")[0];
  // The flush writes the item as it was at its last Save, not the subject set since.
  EXPECT_EQ(ReadStored("Drafts").Mail.Subject, u"one");
  // The mail was given no sender, so this line comes from the identity passed to Open.
  EXPECT_NE(ReadFile(m_root / "store/Drafts" / strName).find("From: Sam <sam@example.org>"), std::string::npos);

  ASSERT_EQ(spMail->Save(), status::Ok);
  m_spStore->Flush();
  EXPECT_EQ(Files("Drafts"), std::vector<std::string>{strName});
  EXPECT_EQ(ReadStored("Drafts").Mail.Subject, u"two");

  Ref<host::IObject> spMoved;
  ASSERT_EQ(spMail->Move(Folder(host::olFolderDeletedItems).Get(), spMoved), status::Ok);
  m_spStore->Flush();
  EXPECT_TRUE(Files("Drafts").empty());
  EXPECT_EQ(Files("Deleted Items"), std::vector<std::string>{strName});

  ASSERT_EQ(spMail->Delete(), status::Ok);  // from Deleted Items: gone for good
  m_spStore->Flush();
  EXPECT_TRUE(Files("Deleted Items").empty());
  EXPECT_FALSE(m_spStore->Error());
}

TEST_F(FolderStoreTest, ACopySavedAndSentBetweenFlushesLeavesOnlyItsDeliveryAndItsSentCopy) {
  Open();
  COutboxTransport outbox(m_spStore->OutboxFolder(), {"sam@example.org", "", "sam@example.org"}, m_spStore->Names());
  m_outlook.SetTransport(
      [&](const sim::SMailInfo& mail, const std::vector<sim::SRecipientInfo>& people) {
    return outbox.Submit(mail, people, "hello.eml.20261230T101500Z.journal");
  });
  Ref<host::IMailItem> spTemplate = m_outlook.NewMail({.Subject = u"template"});
  ASSERT_EQ(spTemplate->Save(), status::Ok);
  m_spStore->Flush();

  Ref<host::IObject> spCopyObject;
  ASSERT_EQ(spTemplate->Copy(spCopyObject), status::Ok);
  Ref<host::IMailItem> spCopy;
  ASSERT_EQ(spCopyObject.QueryTo(spCopy), status::Ok);
  ASSERT_EQ(spCopy->put_Subject(u"for Ann"), status::Ok);
  ASSERT_EQ(spCopy->put_To(u"ann@x.org"), status::Ok);
  ASSERT_EQ(spCopy->Save(), status::Ok);
  ASSERT_EQ(spCopy->Send(), status::Ok);  // DeleteAfterSubmit off: Sent Items keeps a copy
  m_spStore->Flush();

  EXPECT_EQ(Files("Drafts").size(), 1u);  // the template only
  ASSERT_EQ(Files("Outbox").size(), 1u);
  const SEmlMessage delivered = ReadStored("Outbox");
  EXPECT_EQ(delivered.Mail.Subject, u"for Ann");
  EXPECT_EQ(delivered.Mail.Recipients.at(0).Address, u"ann@x.org");
  ASSERT_EQ(Files("Sent Items").size(), 1u);
  EXPECT_EQ(ReadStored("Sent Items").Mail.Subject, u"for Ann");
}

TEST_F(FolderStoreTest, AFailedWriteIsKeptAndReportedWhileTheOtherChangesAreStillWritten) {
  Open();
  std::vector<std::string> arrErrors;
  m_spStore->SetErrorSink([&](const std::string& error) { arrErrors.push_back(error); });
  Ref<host::IMailItem> spDraft = m_outlook.NewMail({.Subject = u"draft"});
  ASSERT_EQ(spDraft->Save(), status::Ok);
  // Deleting from Sent Items moves the item to Deleted Items, which gives the flush a second
  // change that does not touch Drafts.
  Ref<host::IMailItem> spDeleted = m_outlook.NewMail({.Subject = u"deleted", .Folder = sim::olFolderSentMail});
  ASSERT_EQ(spDeleted->Delete(), status::Ok);
  // With its folder gone after Open, the draft's file cannot be written, while the other folders
  // still can.
  std::filesystem::remove_all(m_root / "store/Drafts");
  m_spStore->Flush();

  // ASSERT, as the next line dereferences the error.
  ASSERT_TRUE(m_spStore->Error());
  EXPECT_NE(m_spStore->Error()->find("store/Drafts/"), std::string::npos) << *m_spStore->Error();
  EXPECT_EQ(arrErrors.size(), 1u);
  EXPECT_EQ(Files("Deleted Items").size(), 1u);
}

TEST_F(FolderStoreTest, AStoreThatCannotBeMadeIsRefusedWithItsPath) {
  // A regular file stands where a parent folder is needed, so no folder can be made below it. The
  // constructor alone has to throw; Open is not called.
  WriteFile(m_root / "file", "x");
  try {
    CFolderStore store(m_root / "file/store");
    FAIL() << "opened";
  } catch (const CStoreError& error) {
    EXPECT_NE(std::string(error.what()).find("file/store"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace solvane::cli
