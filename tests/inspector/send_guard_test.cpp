// Outlook's own Send: the question before a message goes to several people at once.

#include "inspector/send_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/application.h"
#include "host/mail_item.h"
#include "host/ref.h"
#include "settings/options.h"
#include "sim/outlook/outlook.h"
#include "sim/outlook/values.h"
#include "sim/ui/ui.h"
#include "ui/dialog.h"

namespace solvane::testing {
namespace {

// The wording is used twice: AnswerBox plans an answer under this exact text, and Questions
// compares the box shown with it.
const std::u16string kQuestion =
    u"There are multiple recipients in the email.\n\nIf you would like to send the email to each person one to one, "
    u"\nplease click button Send Email to Each Person.\n\nDo you want to still send this email?";

class SendGuardTest : public ::testing::Test {
 protected:
  SendGuardTest() {
    m_outlook.AddPerson(u"Ann Lee", u"ann@example.com");
    m_outlook.AddPerson(u"Bob Roe", u"bob@example.com");
    m_outlook.AddPerson(u"Cy Day", u"cy@example.com");
    // Team reaches three people through one recipient, Solo reaches one. The pair separates
    // counting recipients from counting the members behind them.
    m_outlook.AddDistributionList(u"Team", {u"Ann Lee", u"Bob Roe", u"Cy Day"});
    m_outlook.AddDistributionList(u"Solo", {u"Ann Lee"});
  }

  void TearDown() override {
    for (const std::string& error : m_ui.Errors()) ADD_FAILURE() << error;
    // A planned answer that no box used up fails the test. A test that plans an answer therefore
    // also proves that the question was asked.
    for (const std::string& leftover : m_ui.User().Leftovers()) ADD_FAILURE() << "unused: " << leftover;
  }

  // Runs the guard on the item; the cancel flag starts as `bCancel`.
  bool Guard(host::IObject* item, bool bCancel = false) {
    // The guard writes its decision into this local copy, so the result is the flag the host would
    // see afterwards: true holds the message back.
    OnItemSend(m_options, m_ui, item, bCancel);
    return bCancel;
  }

  // Checks each box while counting it, so a box with another text, icon, button set or owner fails
  // here even when the count is right.
  std::size_t Questions() {
    std::size_t n = 0;
    for (const auto& box : m_ui.Boxes()) {
      EXPECT_EQ(box.text, kQuestion);
      EXPECT_EQ(box.caption, u"Solvane");
      EXPECT_EQ(box.icon, ui::MessageIcon::kQuestion);
      EXPECT_EQ(box.buttons, ui::MessageButtons::kYesNoCancel);
      EXPECT_EQ(box.ownerTemplateId, sim::kNoOwnerTemplate);
      ++n;
    }
    return n;
  }

  sim::COutlook m_outlook;
  sim::CHeadlessUi m_ui;
  SOptions m_options;
};

struct SAddressing {
  const char* Name;
  sim::SNewMail Mail;
  bool bAsks;
};

// GoogleTest finds this by argument type and prints the row's name in failure output instead of
// its raw bytes.
void PrintTo(const SAddressing& addressing, std::ostream* os) { *os << addressing.Name; }

class SendGuardRecipientsTest : public SendGuardTest, public ::testing::WithParamInterface<SAddressing> {};

TEST_P(SendGuardRecipientsTest, AsksOnlyWhenTheMessageWouldReachSeveralPeople) {
  // An answer is planned only where a question is due, since an unused one would fail TearDown. No
  // sets the cancel flag, so the expected flag equals bAsks.
  if (GetParam().bAsks) m_ui.User().AnswerBox(kQuestion, ui::kIdNo);
  const auto spMail = m_outlook.NewMail(GetParam().Mail);

  EXPECT_EQ(Guard(spMail.Get()), GetParam().bAsks);
  EXPECT_EQ(Questions(), GetParam().bAsks ? 1u : 0u);
}

// "Solo; Solo" asks because there are two recipients, although each list has one member. With a
// sole recipient the list's members decide: Team has three and asks, Solo has one and the empty
// list none, so neither of those asks.
INSTANTIATE_TEST_SUITE_P(
    Addressings, SendGuardRecipientsTest,
    ::testing::Values(SAddressing{"TwoInTo", {.To = u"Ann Lee; Bob Roe"}, true},
                      SAddressing{"ToAndCc", {.To = u"Ann Lee", .Cc = u"Bob Roe"}, true},
                      SAddressing{"TwoInBcc", {.Bcc = u"Ann Lee; Bob Roe"}, true},
                      SAddressing{"TwoListsOfOne", {.To = u"Solo; Solo"}, true},
                      SAddressing{"SoleListOfThree", {.To = u"Team"}, true},
                      SAddressing{"SoleListOfOne", {.To = u"Solo"}, false},
                      SAddressing{"SoleOrdinaryAddress", {.To = u"Ann Lee"}, false},
                      SAddressing{"SoleEmptyList",
                                  {.Recipients = {{u"Empty", u"", sim::olTo, std::vector<sim::SNewRecipient>{}}}},
                                  false},
                      SAddressing{"NoRecipients", {}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SendGuardTest, OnlyYesLetsTheMessageGo) {
  const auto spMail = m_outlook.NewMail({.To = u"Ann Lee; Bob Roe"});
  for (const int nAnswer : {ui::kIdYes, ui::kIdNo, ui::kIdCancel}) {
    m_ui.User().AnswerBox(kQuestion, nAnswer);
    // The flag starts as true, so Yes has to clear it; leaving it alone would not pass. No and
    // Cancel must both end with true.
    EXPECT_EQ(Guard(spMail.Get(), true), nAnswer != ui::kIdYes) << nAnswer;
  }
  // The same message is asked about on every send, so an earlier answer is not remembered.
  EXPECT_EQ(Questions(), 3u);
}

TEST_F(SendGuardTest, SwitchedOffItNeverAsks) {
  m_options.promptOnSendButton = 0;
  // Two recipients, one of them a list of three, would raise the question if the option were on.
  const auto spMail = m_outlook.NewMail({.To = u"Team; Ann Lee"});
  EXPECT_FALSE(Guard(spMail.Get()));
  EXPECT_EQ(Questions(), 0u);
}

TEST_F(SendGuardTest, AnyOtherValueSwitchesItOn) {
  // Only zero means off. A negative number shows that the option is tested against zero, not for
  // being positive or equal to one.
  m_options.promptOnSendButton = -7;
  m_ui.User().AnswerBox(kQuestion, ui::kIdCancel);
  const auto spMail = m_outlook.NewMail({.To = u"Ann Lee; Bob Roe"});
  EXPECT_TRUE(Guard(spMail.Get()));
}

TEST_F(SendGuardTest, AnItemThatIsNoMailMessageIsLetThrough) {
  host::Ref<host::IObject> spContact;
  ASSERT_TRUE(host::Succeeded(m_outlook.Application()->CreateItem(host::olContactItem, spContact)));
  // Trying both starting values shows that the flag is not touched; one value alone could match by
  // chance.
  EXPECT_TRUE(Guard(spContact.Get(), true)) << "the flag is left as the host gave it";
  EXPECT_FALSE(Guard(spContact.Get(), false));
  EXPECT_EQ(Questions(), 0u);
}

// A read the guard needs fails: no question, and the host's flag is left alone.
class SendGuardFaultTest : public SendGuardTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SendGuardFaultTest, ANeededReadThatFailsLetsTheMessageGoWithoutAQuestion) {
  // A sole recipient that is a list takes the guard through every read in the table, down to the
  // member count. Unfaulted, this message would raise the question, as the SoleListOfThree row
  // shows.
  const auto spToList = m_outlook.NewMail({.To = u"Team"});
  m_outlook.Faults().Add({.Member = GetParam()});
  EXPECT_FALSE(Guard(spToList.Get(), false));
  EXPECT_TRUE(Guard(spToList.Get(), true));

  // The first fault must go before the second is planned for the same member, so that only the
  // empty success is in force.
  m_outlook.Faults().Clear();
  m_outlook.Faults().Add({.Member = GetParam(), .Result = host::status::Ok});  // success with nothing given
  EXPECT_FALSE(Guard(spToList.Get(), false));
  EXPECT_EQ(Questions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryRead, SendGuardFaultTest,
                         ::testing::Values("MailItem.QueryInterface", "MailItem.get_Recipients", "Recipients.get_Count",
                                           "Recipients.Item", "Recipient.get_AddressEntry", "AddressEntry.get_Members",
                                           "AddressEntries.get_Count"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest allows no dots in test names, so "Recipients.get_Count"
                           // becomes "Recipientsget_Count".
                           std::erase(name, '.');
                           return name;
                         });

}  // namespace
}  // namespace solvane::testing
