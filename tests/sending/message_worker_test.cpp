// The message worker, run by the gathering window on the simulated Outlook.

#include "sending/message_worker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gathering_fixture.h"
#include "host/status.h"
#include "sending/get_email_addresses_template.h"

namespace solvane {
namespace {

using Addresses = std::vector<std::u16string>;
namespace status = host::status;

// The expected lists follow from how the worker reads: recipients from last to first, a list's
// members likewise, a new record put in front of those already held, and an address already held
// passed over. That keeps the order of the message and lets the last occurrence win.
class MessageWorkerTest : public GatheringTest {
 protected:
  // Uses EXPECT because GoogleTest's ASSERT needs a function that returns void, so the list is
  // still read after a gathering that ended otherwise.
  Addresses GatherAddresses(std::u16string to) {
    EXPECT_EQ(GatherFromMessage(std::move(to)), ui::kIdOk);
    Addresses addresses = TakeAddresses(m_state.RecipientList);
    // The reported count must match the records left once duplicates are dropped, not the entries
    // read.
    EXPECT_EQ(m_nCount, static_cast<std::int32_t>(addresses.size()));
    return addresses;
  }
};

// The list follows the message; an address repeated keeps its last occurrence, here inside the list.
TEST_F(MessageWorkerTest, ListsExpandInPlaceAndTheLastOccurrenceWins) {
  // Carol is read first, then Team's Alice and Bob, which go in front of her. The direct Alice
  // comes last and is passed over, so the record that stays has Team as its list.
  ASSERT_EQ(GatherFromMessage(u"Alice Archer; Team; Carol"), ui::kIdOk);
  EXPECT_EQ(m_nCount, 3);
  EXPECT_EQ(TakeRecords(m_state.RecipientList),
            (std::vector<SRecord>{
                {u"bob@x.org", u"Bob Baker", u"Bob", u"Baker", u"Team"},
                {u"alice@x.org", u"Alice Archer", u"Alice", u"Archer", u"Team"},
                {u"carol@x.org", u"Carol", u"Carol", u"", u""},
            }));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(MessageWorkerTest, CcAndBccCountLikeTo) {
  m_state.SourceItem = m_outlook.NewMail({.Cc = u"Carol", .Bcc = u"Alice Archer"});
  ASSERT_EQ(Gather(ETestSource::kRecipients, u""), ui::kIdOk);
  EXPECT_EQ(TakeAddresses(m_state.RecipientList), (Addresses{u"carol@x.org", u"alice@x.org"}));
}

struct SShapeCase {
  const char* szName;
  std::u16string strTo;
  Addresses arrAddresses;
};

class MessageRecipientShapes : public MessageWorkerTest, public ::testing::WithParamInterface<SShapeCase> {
 protected:
  // GoogleTest builds a new fixture for each case, so these entries do not pile up. Carol and Bob
  // Baker come from the base fixture. The addresses beginning with a slash hold no @, which makes
  // the worker look for an address in the display name.
  MessageRecipientShapes() {
    m_outlook.AddDistributionList(u"Empty", {});
    m_outlook.AddDistributionList(u"Named", {u"Carol"}, u"named@x.org");
    m_outlook.AddDistributionList(u"Unnamed", {u"Carol"}, u"/o=Org/cn=Unnamed");
    m_outlook.AddDistributionList(u"Outer", {u"Bob Baker", u"Named", u"Unnamed"});
    m_outlook.AddPerson(u"Dan (Dan@Corp.org)", u"/o=Org/ou=Site/cn=dan");
    m_outlook.AddPerson(u"Eve", u"/o=Org/cn=eve");
    m_outlook.AddPerson(u"Fay", u"fay@x.org");
    m_outlook.AddDistributionList(u"WithFay", {u"Fay"});
  }
};

TEST_P(MessageRecipientShapes, GiveTheirAddresses) {
  EXPECT_EQ(GatherAddresses(GetParam().strTo), GetParam().arrAddresses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageRecipientShapes,
    ::testing::Values(
        SShapeCase{"EmptyListAddsNothing", u"Empty; Carol", {u"carol@x.org"}},
        SShapeCase{"OnlyAnEmptyList", u"Empty", {}},
        // A list inside a list is a member like any other: its own address text, or its name.
        SShapeCase{"NestedListsAreNotExpanded", u"Outer", {u"bob@x.org", u"named@x.org"}},
        SShapeCase{"InternalAddressFallsBackToTheName", u"Dan (Dan@Corp.org)", {u"dan@corp.org"}},
        SShapeCase{"NoAddressAnywhere", u"Eve", {}},
        SShapeCase{"TwoAddressesGiveTheSecond", u"a@x.org b@y.org", {u"b@y.org"}},
        SShapeCase{"UpperCaseIsLowered", u"BOB@X.ORG", {u"bob@x.org"}},
        SShapeCase{"DirectThenInAList", u"Fay; WithFay", {u"fay@x.org"}},
        SShapeCase{"InAListThenDirect", u"WithFay; Carol; FAY@x.org", {u"carol@x.org", u"fay@x.org"}}),
    [](const auto& info) { return std::string(info.param.szName); });

// An address in brackets is cut from the display name along with outer blanks, but brackets around
// other text stay. A name that is itself an address gives the part before the @. First and last
// name come from a contact item, which reads "Smith, Hal" as last name first.
TEST_F(MessageWorkerTest, TheDisplayNameRuleGivesTheFullName) {
  m_outlook.AddPerson(u"  Gus Grey (gus@x.org) ", u"gus@x.org");
  m_outlook.AddPerson(u"Smith, Hal (Sales)", u"hal@x.org");
  m_outlook.AddPerson(u"ivy@x.org", u"ivy@x.org");
  ASSERT_EQ(GatherFromMessage(u"gus@x.org; hal@x.org; ivy@x.org"), ui::kIdOk);
  EXPECT_EQ(TakeRecords(m_state.RecipientList),
            (std::vector<SRecord>{
                {u"gus@x.org", u"Gus Grey", u"Gus", u"Grey", u""},
                {u"hal@x.org", u"Smith, Hal (Sales)", u"Hal", u"Smith", u""},
                {u"ivy@x.org", u"ivy", u"ivy", u"", u""},
            }));
}

// A host may hand over an address of any length.
TEST_F(MessageWorkerTest, AMegabyteAddressIsGatheredWhole) {
  // 1,048,576 letters, so 1,048,582 units with the domain; a copy cut short at some fixed length
  // would not compare equal.
  const std::u16string local(1 << 20, u'a');
  m_outlook.AddPerson(u"Big", local + u"@X.org");
  EXPECT_EQ(GatherAddresses(u"Big"), (Addresses{local + u"@x.org"}));
}

// The add-in state itself holds the message and the application, so both are let go before
// counting; a reference left after that was kept elsewhere.
TEST_F(MessageWorkerTest, EveryHostReferenceIsLetGo) {
  ASSERT_EQ(GatherFromMessage(u"Alice Archer; Team; Carol"), ui::kIdOk);
  m_state.RecipientList.Empty();
  m_state.SourceItem.Reset();
  m_state.Application.Reset();
  EXPECT_EQ(m_outlook.References(), 0);
}

// The total counts entries, not kept records: the second Alice is one of the 4 although only 3
// records remain, so a finished entry is worth 25. The repeated values belong to the expected
// sequence, so setting a position once more or once less fails as well.
TEST_F(MessageWorkerTest, ProgressRunsOverTheEntriesFound) {
  ASSERT_EQ(GatherFromMessage(u"Alice Archer; Team; Carol"), ui::kIdOk);
  // 4 entries: Carol, then Team's two members, then Alice; each position is set before its entry.
  EXPECT_EQ(m_ui.LastWindow(kIdGetEmailAddressesDlg).Control(kIdGatherProgress).positions,
            (std::vector<int>{0, 0, 0, 25, 25, 50, 75, 100}));
}

struct SFaultCase {
  const char* szName;
  // A fault without NthCall hits every call of its member, one with NthCall just that call. A
  // Result of Ok makes the call report success while it delivers nothing.
  std::vector<sim::SFault> arrFaults;
  int nResult;
  std::u16string strMessage;  // the worker's message, if any
  std::vector<SRecord> arrRecords;
};

class MessageWorkerFaults : public MessageWorkerTest, public ::testing::WithParamInterface<SFaultCase> {};

// Each host step that fails has its outcome; the To line is always "Alice Archer; Team; Carol".
TEST_P(MessageWorkerFaults, HaveTheirOutcome) {
  for (const sim::SFault& fault : GetParam().arrFaults) m_outlook.Faults().Add(fault);
  EXPECT_EQ(GatherFromMessage(u"Alice Archer; Team; Carol"), GetParam().nResult);
  if (GetParam().strMessage.empty()) {
    EXPECT_TRUE(BoxTexts().empty());
  } else {
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    const sim::SBoxRecord& box = m_ui.Boxes()[0];
    EXPECT_EQ(box.text, GetParam().strMessage);
    EXPECT_EQ(box.caption, u"Solvane");
    EXPECT_EQ(box.icon, ui::MessageIcon::kError);
    // The worker shows this box itself and without an owner, unlike the error for a worker that
    // cannot start, which the window shows as its owner.
    EXPECT_TRUE(box.fromWorker);
    EXPECT_EQ(box.ownerTemplateId, sim::kNoOwnerTemplate);
  }
  EXPECT_EQ(TakeRecords(m_state.RecipientList), GetParam().arrRecords);
}

const SRecord kBob{u"bob@x.org", u"Bob Baker", u"Bob", u"Baker", u"Team"};
const SRecord kAlice{u"alice@x.org", u"Alice Archer", u"Alice", u"Archer", u"Team"};
// The same person without a list: where this record is expected, Team's Alice could not be
// gathered and the direct entry took her place.
const SRecord kAliceDirect{u"alice@x.org", u"Alice Archer", u"Alice", u"Archer", u""};
const SRecord kCarol{u"carol@x.org", u"Carol", u"Carol", u"", u""};

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageWorkerFaults,
    ::testing::Values(
        SFaultCase{"NoFault", {}, ui::kIdOk, u"", {kBob, kAlice, kCarol}},
        SFaultCase{"EnterThread", {{.Member = "Threading.EnterThread"}}, ui::kIdCancel,
                   u"Failed to get the source email!", {}},
        SFaultCase{"HandOverOfTheMessage", {{.Member = "Threading.HandOver", .NthCall = 1}}, ui::kIdCancel,
                   u"Failed to get the source email!", {}},
        SFaultCase{"ReceiveOfTheMessage", {{.Member = "HandOver.Receive", .NthCall = 1}}, ui::kIdCancel,
                   u"Failed to get the source email!", {}},
        SFaultCase{"Recipients", {{.Member = "MailItem.get_Recipients"}}, ui::kIdCancel,
                   u"Failed to get the recipients!", {}},
        SFaultCase{"RecipientsGivesNothing", {{.Member = "MailItem.get_Recipients", .Result = status::Ok}},
                   ui::kIdCancel, u"Failed to get the recipients!", {}},
        SFaultCase{"RecipientCount", {{.Member = "Recipients.get_Count"}}, ui::kIdCancel,
                   u"There is not any recipients in the source message!", {}},
        // Calls 1-3 count, 4-6 gather (Carol, Team, Alice).
        SFaultCase{"OneRecipientInTheGathering", {{.Member = "Recipients.Item", .NthCall = 5}}, ui::kIdOk, u"",
                   {kAliceDirect, kCarol}},
        SFaultCase{"EveryRecipient", {{.Member = "Recipients.Item"}}, ui::kIdOk, u"", {}},
        // Without its entry or members, the list is read as a direct recipient with no address.
        SFaultCase{"AddressEntry", {{.Member = "Recipient.get_AddressEntry"}}, ui::kIdOk, u"",
                   {kAliceDirect, kCarol}},
        SFaultCase{"Members", {{.Member = "AddressEntry.get_Members"}}, ui::kIdOk, u"", {kAliceDirect, kCarol}},
        SFaultCase{"MemberCount", {{.Member = "AddressEntries.get_Count"}}, ui::kIdOk, u"", {kAliceDirect, kCarol}},
        // Members are read last to first: the first call is Alice's.
        SFaultCase{"OneMember", {{.Member = "AddressEntries.Item", .NthCall = 1}}, ui::kIdOk, u"",
                   {kAliceDirect, kBob, kCarol}},
        SFaultCase{"MemberAddress", {{.Member = "AddressEntry.get_Address"}}, ui::kIdOk, u"", {kAliceDirect, kCarol}},
        SFaultCase{"MemberName",
                   {{.Member = "AddressEntry.get_Name"}},
                   ui::kIdOk,
                   u"",
                   {{u"bob@x.org", u"bob", u"bob", u"", u"Team"}, {u"alice@x.org", u"alice", u"alice", u"", u"Team"},
                    kCarol}},
        SFaultCase{"RecipientAddress", {{.Member = "Recipient.get_Address"}}, ui::kIdOk, u"", {kBob, kAlice}},
        SFaultCase{"RecipientName",
                   {{.Member = "Recipient.get_Name"}},
                   ui::kIdOk,
                   u"",
                   {{u"bob@x.org", u"Bob Baker", u"Bob", u"Baker", u""},
                    {u"alice@x.org", u"Alice Archer", u"Alice", u"Archer", u""},
                    {u"carol@x.org", u"carol", u"carol", u"", u""}}},
        SFaultCase{"ContactItem",
                   {{.Member = "Application.CreateItem"}},
                   ui::kIdOk,
                   u"",
                   {{u"bob@x.org", u"Bob Baker", u"", u"", u"Team"},
                    {u"alice@x.org", u"Alice Archer", u"", u"", u"Team"},
                    {u"carol@x.org", u"Carol", u"", u"", u""}}},
        SFaultCase{"ContactInterface",
                   {{.Member = "ContactItem.QueryInterface"}},
                   ui::kIdOk,
                   u"",
                   {{u"bob@x.org", u"Bob Baker", u"", u"", u"Team"},
                    {u"alice@x.org", u"Alice Archer", u"", u"", u"Team"},
                    {u"carol@x.org", u"Carol", u"", u"", u""}}},
        SFaultCase{"ContactFirstName",
                   {{.Member = "ContactItem.get_FirstName"}},
                   ui::kIdOk,
                   u"",
                   {{u"bob@x.org", u"Bob Baker", u"", u"Baker", u"Team"},
                    {u"alice@x.org", u"Alice Archer", u"", u"Archer", u"Team"},
                    {u"carol@x.org", u"Carol", u"", u"", u""}}},
        SFaultCase{"HandOverOfTheApplication",
                   {{.Member = "Threading.HandOver", .NthCall = 2}},
                   ui::kIdOk,
                   u"",
                   {{u"bob@x.org", u"Bob Baker", u"", u"", u"Team"},
                    {u"alice@x.org", u"Alice Archer", u"", u"", u"Team"},
                    {u"carol@x.org", u"Carol", u"", u"", u""}}}),
    [](const auto& info) { return std::string(info.param.szName); });

// A count of zero gives the same message as a count that fails. OnlyAnEmptyList differs: there a
// recipient exists but yields no address, and the window ends with OK.
TEST_F(MessageWorkerTest, NoRecipientsIsAFailure) {
  EXPECT_EQ(GatherFromMessage(u""), ui::kIdCancel);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"There is not any recipients in the source message!"}));
}

TEST_F(MessageWorkerTest, NoSourceMessageIsAFailure) {
  EXPECT_EQ(Gather(ETestSource::kRecipients, u""), ui::kIdCancel);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Failed to get the source email!"}));
  EXPECT_EQ(m_nCount, 0);
}

}  // namespace
}  // namespace solvane
