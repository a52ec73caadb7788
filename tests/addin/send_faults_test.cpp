// Every host operation of a whole one-to-one send, clicked on the toolbar of a connected add-in, failing
// once (its first call) and, separately, on every call. Whatever fails: nothing crashes, no address gets
// two messages, each report row says what happened to its recipient, the template ends up where the
// failure rules put it, and at disconnection no reference or subscription of the add-in is left (checked
// by the world's tear-down).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "addin_world.h"
#include "host/namespace.h"
#include "sending/report.h"
#include "sending/send_email_template.h"
#include "sending/template_marker.h"
#include "settings/options_template.h"
#include "sim/outlook/values.h"
#include "text/utf8.h"

namespace solvane::testing {
namespace {

using namespace std::chrono_literals;

const std::u16string kAskForFile =
    u"There is not any email addresses in the To field.\n\nDo you want to get the email addresses from a TXT file "
    u"(one email address per line)?";

// Where the template copy is once the command has ended.
enum class ETemplate {
  kNone,            // never made: the command ended before the copy, or the copy failed
  kKept,            // made and left in Drafts as it was: the command ended before sending
  kPurged,          // a completed run moved it to Deleted Items and deleted it from there
  kMarkedInDrafts,  // marked, but the move to Deleted Items failed
  kMarkedInDeleted  // marked and moved, but not found or not deleted there
};

// How far the command gets, and so which windows the user meets.
enum class EStage {
  kNoOptions,    // the command ends before the Options window
  kOptions,      // it ends after OK in Options
  kAsksForFile,  // it takes the message for one without recipients and asks for an address file: No
  kSending       // it reaches the send window, which the user closes once the run has ended
};

// What one fault leads to.
struct SOutcome {
  EStage nStage;
  ETemplate nTemplate;
};

struct SSendFault {
  const char* Name;
  const char* Member;
  SOutcome Once;    // the member fails on its first call only
  SOutcome Always;  // the member fails on every call
};

struct SSendFaultCase {
  SSendFault Fault;
  bool bAlways;
};

void PrintTo(const SSendFaultCase& c, std::ostream* os) { *os << c.Fault.Member << (c.bAlways ? " always" : " once"); }

class SendFaultTest : public AddinWorld, public ::testing::WithParamInterface<SSendFaultCase> {
 protected:
  SendFaultTest() {
    m_outlook.AddPerson(u"Carl Moe", u"carl@example.com");
    m_outlook.AddDistributionList(u"Team", {u"Bob Roe", u"Ann Lee"});
  }

  const SOutcome& Expected() const { return GetParam().bAlways ? GetParam().Fault.Always : GetParam().Fault.Once; }

  std::vector<std::u16string> SubjectsIn(std::int32_t folder) const {
    std::vector<std::u16string> subjects;
    for (const sim::SMailState& mail : m_outlook.FolderContents(folder)) subjects.push_back(mail.Current.Subject);
    return subjects;
  }

  std::size_t MarkedIn(std::int32_t folder) const {
    const auto subjects = SubjectsIn(folder);
    return static_cast<std::size_t>(std::count(subjects.begin(), subjects.end(), kTemplateMarker));
  }

  void ExpectTemplate(ETemplate expected) {
    const std::size_t nDrafts = MarkedIn(sim::olFolderDrafts);
    const std::size_t nDeleted = MarkedIn(host::olFolderDeletedItems);
    switch (expected) {
      case ETemplate::kNone:
      case ETemplate::kPurged:
        EXPECT_FALSE(m_state.TemplateItem);
        EXPECT_EQ(nDrafts + nDeleted, 0u);
        break;
      case ETemplate::kKept:
        ASSERT_TRUE(m_state.TemplateItem);
        EXPECT_EQ(m_outlook.InspectMail(m_state.TemplateItem.Get())->Folder, sim::olFolderDrafts);
        EXPECT_EQ(nDrafts + nDeleted, 0u);
        break;
      case ETemplate::kMarkedInDrafts:
        EXPECT_FALSE(m_state.TemplateItem);
        EXPECT_EQ(nDrafts, 1u);
        EXPECT_EQ(nDeleted, 0u);
        break;
      case ETemplate::kMarkedInDeleted:
        EXPECT_FALSE(m_state.TemplateItem);
        EXPECT_EQ(nDrafts, 0u);
        EXPECT_EQ(nDeleted, 1u);
        break;
    }
  }

  // Each row names one recipient once, and says OK exactly when that recipient got the one message.
  void ExpectRowsMatchDeliveries() {
    std::map<std::u16string, int> delivered;
    for (const sim::SDelivery& delivery : m_outlook.Deliveries()) ++delivered[delivery.Address];
    for (const auto& [address, nTimes] : delivered) EXPECT_EQ(nTimes, 1) << text::ToUtf8(address);

    if (Expected().nStage != EStage::kSending) {
      EXPECT_TRUE(delivered.empty());
      return;
    }
    std::map<std::u16string, bool> rows;  // address -> OK
    for (const sim::SListRow& row : m_ui.LastWindow(kIdSendEmailDlg).Control(kReportListId).rows) {
      const std::size_t nOpen = row.text.rfind(u" (");
      const std::size_t nClose = row.text.rfind(u") - ");
      ASSERT_TRUE(nOpen != std::u16string::npos && nClose != std::u16string::npos) << text::ToUtf8(row.text);
      const std::u16string address = row.text.substr(nOpen + 2, nClose - nOpen - 2);
      EXPECT_TRUE(rows.emplace(address, row.text.ends_with(u") - OK")).second) << text::ToUtf8(row.text);
    }
    for (const auto& [address, bOk] : rows) EXPECT_EQ(delivered.contains(address), bOk) << text::ToUtf8(address);
    for (const auto& [address, nTimes] : delivered) EXPECT_TRUE(rows.contains(address)) << text::ToUtf8(address);
  }
};

TEST_P(SendFaultTest, TheRunKeepsItsInvariants) {
  const auto spMessage = m_outlook.NewMail({.Subject = u"Hello <%RECIPIENT_FIRST_NAME%>",
                                            .Body = u"Dear <%RECIPIENT_FULL_NAME%>",
                                            .To = u"Ann Lee; Team; carl@example.com"});
  const auto spWindow = m_outlook.NewInspector(spMessage.Get());
  ASSERT_EQ(Connect(), host::status::Ok);
  m_outlook.Activate(spWindow.Get());
  ASSERT_TRUE(HasToolbar(spWindow));

  if (Expected().nStage >= EStage::kOptions) m_ui.User().OnWindow(kIdOptionsDlg).Click(kIdOptionsOk);
  if (Expected().nStage == EStage::kAsksForFile) m_ui.User().AnswerBox(kAskForFile, ui::kIdNo);
  if (Expected().nStage == EStage::kSending) m_ui.User().OnWindow(kIdSendEmailDlg).Wait(1s).Click(kIdSendClose);
  m_outlook.Faults().Add({.Member = GetParam().Fault.Member, .NthCall = GetParam().bAlways ? 0u : 1u});
  Click(spWindow, kSendButton);
  m_outlook.Faults().Clear();

  ExpectRowsMatchDeliveries();
  ExpectTemplate(Expected().nTemplate);
}

// Shorthands for the outcomes.
constexpr SOutcome kSent{EStage::kSending, ETemplate::kPurged};
constexpr SOutcome kNoOptions{EStage::kNoOptions, ETemplate::kNone};
constexpr SOutcome kEndedEarly{EStage::kOptions, ETemplate::kNone};
constexpr SOutcome kEndedAfterCopy{EStage::kOptions, ETemplate::kKept};
constexpr SOutcome kNoRecipients{EStage::kAsksForFile, ETemplate::kNone};
constexpr SOutcome kLeftInDrafts{EStage::kSending, ETemplate::kMarkedInDrafts};
constexpr SOutcome kLeftInDeleted{EStage::kSending, ETemplate::kMarkedInDeleted};

const SSendFault kSendFaults[] = {
    // Finding the message in its window.
    {"CurrentItem", "Inspector.get_CurrentItem", kNoOptions, kNoOptions},
    {"MailItemRequest", "MailItem.QueryInterface", kNoOptions, kNoOptions},
    // Saving and checking the message; making the template.
    {"Save", "MailItem.Save", kEndedEarly, kEndedEarly},
    {"Subject", "MailItem.get_Subject", kEndedEarly, kEndedEarly},
    {"Body", "MailItem.get_Body", kEndedEarly, kEndedEarly},
    {"Recipients", "MailItem.get_Recipients", kEndedEarly, kEndedEarly},
    // An unreadable count counts as none.
    {"RecipientCount", "Recipients.get_Count", kNoRecipients, kNoRecipients},
    {"Copy", "MailItem.Copy", kEndedEarly, kEndedEarly},
    {"RemoveRecipient", "Recipients.Remove", kSent, kSent},
    // Gathering on the worker.
    {"HandOver", "Threading.HandOver", kEndedAfterCopy, kEndedAfterCopy},
    {"Receive", "HandOver.Receive", kEndedAfterCopy, kEndedAfterCopy},
    // A worker that cannot enter the host's threading cannot gather.
    {"EnterThread", "Threading.EnterThread", kEndedAfterCopy, kEndedAfterCopy},
    {"RecipientItem", "Recipients.Item", kSent, kEndedAfterCopy},
    {"AddressEntry", "Recipient.get_AddressEntry", kSent, kSent},
    {"Members", "AddressEntry.get_Members", kSent, kSent},
    {"MemberCount", "AddressEntries.get_Count", kSent, kSent},
    {"Member", "AddressEntries.Item", kSent, kSent},
    {"EntryAddress", "AddressEntry.get_Address", kSent, kSent},
    {"EntryName", "AddressEntry.get_Name", kSent, kSent},
    // The list's members still give their addresses.
    {"RecipientAddress", "Recipient.get_Address", kSent, kSent},
    {"RecipientName", "Recipient.get_Name", kSent, kSent},
    {"CreateContact", "Application.CreateItem", kSent, kSent},
    {"ContactRequest", "ContactItem.QueryInterface", kSent, kSent},
    {"SplitName", "ContactItem.put_FullName", kSent, kSent},
    {"FirstName", "ContactItem.get_FirstName", kSent, kSent},
    {"LastName", "ContactItem.get_LastName", kSent, kSent},
    // Sending each copy.
    {"Namespace", "Application.GetNamespace", kLeftInDrafts, kLeftInDrafts},
    {"DeletedItems", "NameSpace.GetDefaultFolder", kLeftInDrafts, kLeftInDrafts},
    {"PutSubject", "MailItem.put_Subject", kSent, kSent},
    {"BodyFormat", "MailItem.get_BodyFormat", kSent, kSent},
    {"PutBody", "MailItem.put_Body", kSent, kSent},
    {"PutTo", "MailItem.put_To", kSent, kSent},
    {"DeleteAfterSubmit", "MailItem.put_DeleteAfterSubmit", kSent, kSent},
    {"Send", "MailItem.Send", kSent, kSent},
    // Disposing of the template: one call each, but for the items of Deleted Items, where the template,
    // the latest item, is the first one visited.
    {"Move", "MailItem.Move", kLeftInDrafts, kLeftInDrafts},
    {"DeletedItemsList", "MAPIFolder.get_Items", kLeftInDeleted, kLeftInDeleted},
    {"DeletedCount", "Items.get_Count", kLeftInDeleted, kLeftInDeleted},
    {"DeletedItem", "Items.Item", kLeftInDeleted, kLeftInDeleted},
    {"Delete", "MailItem.Delete", kLeftInDeleted, kLeftInDeleted},
    // Closing the window.
    {"CloseWindow", "Inspector.Close", kSent, kSent},
};

std::vector<SSendFaultCase> Cases() {
  std::vector<SSendFaultCase> cases;
  for (const SSendFault& fault : kSendFaults) {
    cases.push_back({fault, false});
    cases.push_back({fault, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SendFaultTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return std::string(info.param.Fault.Name) + (info.param.bAlways ? "Always" : "Once");
});

}  // namespace
}  // namespace solvane::testing
