/*
 * Runs the one-to-one send window from opening to closing against a simulated Outlook, a scripted
 * user and a virtual clock. A test saves a template into the shared add-in state, queues the
 * user's steps, arms faults or an event sink where it needs them, and then blocks in the modal run
 * while timer ticks send one copy at a time. Afterwards it compares the recorded window, the
 * deliveries, the folders and the remaining recipient list with what the run should have left.
 * Script and faults have to be in place before the run starts, because control returns to the test
 * only once the window has closed. Two small suites at the end check the timer period and the
 * template marker without opening a window.
 */
#include "sending/send_email_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/events.h"
#include "host/namespace.h"
#include "host/object_base.h"
#include "host/subscription.h"
#include "sending/report.h"
#include "sending/send_email_template.h"
#include "sending/send_pace.h"
#include "sending/template_marker.h"
#include "send_world.h"
#include "conformance/test_dialog.h"

namespace solvane {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Delivery = std::pair<std::u16string, std::u16string>;

const SPerson kAnn{u"Ann Lee", u"Ann", u"Lee", u"ann@x.org"};
const SPerson kBob{u"Bob Ray", u"Bob", u"Ray", u"bob@x.org"};
const SPerson kCarl{u"Carl Dunn", u"Carl", u"Dunn", u"carl@x.org"};
const SPerson kDora{u"Dora Fay", u"Dora", u"Fay", u"dora@x.org"};
const SPerson kEve{u"Eve Gill", u"Eve", u"Gill", u"eve@x.org"};

// The report list records a row's image as a plain int, so these tests rely on the image index
// being the numeric value of the row's ReportStatus. Reordering either one breaks the match.
constexpr int kSucceeded = static_cast<int>(ReportStatus::Succeeded);
constexpr int kFailed = static_cast<int>(ReportStatus::Failed);
constexpr int kUserCancel = static_cast<int>(ReportStatus::UserCancel);

// An application event sink that runs a test's code whenever an item is about to be sent, as the
// Send-button guard does.
class CItemSendHook final : public host::Object<host::IApplicationEvents> {
 public:
  explicit CItemSendHook(std::function<void(bool&)> onSend) : m_onSend(std::move(onSend)) {}
  // The cancel flag arrives by reference, so the test's function can veto the send by setting it
  // to true; left untouched, the send goes ahead.
  void ItemSend(host::IObject*, bool& cancel) override { m_onSend(cancel); }

 private:
  std::function<void(bool&)> m_onSend;
};

// Adds the template, the script and readers for the closed window to the simulated world. The
// readers work on the UI's record of the window, not on the dialog object, which is already
// destroyed when the checks run.
class SendEmailDlgTest : public SendWorld {
 protected:
  // The saved, recipient-free template the send command would have made.
  host::Ref<host::IMailItem> MakeTemplate(sim::SNewMail mail = {.Subject = u"Hello <%RECIPIENT_FIRST_NAME%>",
                                                                .Body = u"Dear <%RECIPIENT_FULL_NAME%>"}) {
    host::Ref<host::IMailItem> spTemplate = m_outlook.NewMail(mail);
    // EXPECT is used because GoogleTest's ASSERT macros return without a value and so cannot stand
    // in a function that returns one.
    EXPECT_EQ(spTemplate->Save(), host::status::Ok);
    // State and caller hold the same item. A run that ends by itself clears the state's reference,
    // so a test that wants to know where the template went has to keep the returned one.
    m_state.TemplateItem = spTemplate;
    return spTemplate;
  }

  // Steps queued here are played during Run(). A step that is never reached counts as a leftover,
  // and TearDown reports it as a failure.
  sim::CWindowScript& Script() { return m_ui.User().OnWindow(kIdSendEmailDlg); }

  // The recipients go on the list and the window runs over them.
  int Run(const std::vector<SPerson>& people) {
    PutOnList(people);
    // The total is handed over as a number of its own, taken before any recipient leaves the list,
    // so "Total" and the percentage stay fixed while the list shrinks.
    CSendEmailDlg dialog(m_state, m_options, m_ui, m_os, static_cast<std::uint32_t>(people.size()));
    return m_ui.RunModal(dialog, ui::kNoOwner);
  }

  const sim::SWindowRecord& Window() const { return m_ui.LastWindow(kIdSendEmailDlg); }
  std::u16string Label(int id) const { return Window().Control(id).text; }

  std::vector<std::u16string> RowTexts() const {
    std::vector<std::u16string> texts;
    for (const sim::SListRow& row : Window().Control(kReportListId).rows) texts.push_back(row.text);
    return texts;
  }
  std::vector<int> RowImages() const {
    std::vector<int> images;
    for (const sim::SListRow& row : Window().Control(kReportListId).rows) images.push_back(row.image);
    return images;
  }
  std::vector<std::u16string> Labels() const {
    return {Label(kIdSendTotal), Label(kIdSendSent), Label(kIdSendSucceeded), Label(kIdSendFailed)};
  }

  // Stop is the opposite of the other two buttons: it can be seen and pressed during a run, while
  // saving the report and closing have to wait until the run is over. Scripts therefore click
  // Close only after the last tick or after Stop.
  static void ExpectRunning(const sim::CHeadlessDialogView& view, bool running) {
    EXPECT_EQ(view.Control(kIdSendStop).visible, running);
    EXPECT_EQ(view.Control(kIdSendStop).enabled, running);
    EXPECT_EQ(view.Control(kIdSendSaveReport).enabled, !running);
    EXPECT_EQ(view.Control(kIdSendClose).enabled, !running);
  }
};

// Without a delay the timer period is 1 ms, so the three copies go out at 1, 2 and 3 ms and the
// tick at 4 ms finds no recipient and finishes the run. The wait of 10 ms leaves room for all
// four.
TEST_F(SendEmailDlgTest, EveryRecipientGetsOnePersonalisedCopyAndTheTemplateIsGoneForGood) {
  const auto spTemplate = MakeTemplate();
  Script()
      .Do([](const sim::CHeadlessDialogView& view) {
        ExpectRunning(view, true);
        EXPECT_EQ(view.Control(kIdSendTotal).text, u"Total: 3");
        EXPECT_EQ(view.Control(kIdSendSent).text, u"Send: 0");
      })
      .Wait(10ms)
      .Do([](const sim::CHeadlessDialogView& view) { ExpectRunning(view, false); })
      .Click(kIdSendClose);
  EXPECT_EQ(Run({kAnn, kBob, kCarl}), ui::kIdCancel);

  EXPECT_THAT(Delivered(), ElementsAre(Delivery{u"ann@x.org", u"Hello Ann"}, Delivery{u"bob@x.org", u"Hello Bob"},
                                       Delivery{u"carl@x.org", u"Hello Carl"}));
  const auto deliveries = m_outlook.Deliveries();
  EXPECT_EQ(deliveries[1].Mail.Body, u"Dear Bob Ray");
  EXPECT_EQ(deliveries[1].Mail.Recipients.size(), 1u) << "each copy goes to its one recipient";
  EXPECT_TRUE(deliveries[1].Mail.DeleteAfterSubmit);

  EXPECT_THAT(RowTexts(), ElementsAre(RowOf(kAnn, u"OK"), RowOf(kBob, u"OK"), RowOf(kCarl, u"OK")));
  EXPECT_THAT(RowImages(), ElementsAre(kSucceeded, kSucceeded, kSucceeded));
  EXPECT_THAT(Labels(), ElementsAre(u"Total: 3", u"Send: 3", u"Succeeded: 3", u"Failed: 0"));
  // Percentages are cut, not rounded: 1 of 3 gives 33, and 2 of 3 gives 66 although 66.7 would
  // round to 67. The record keeps repeated values, and the second 100 is the bar being set once
  // more after the third copy has already filled it.
  EXPECT_THAT(Window().Control(kIdSendProgress).positions, ElementsAre(0, 33, 66, 100, 100));

  // Removed is stronger than deleted: the template must not merely sit in Deleted Items, it must
  // be gone from there too.
  EXPECT_EQ(PlaceOf(spTemplate), sim::EPlace::Removed);
  EXPECT_FALSE(m_state.TemplateItem);
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());
  EXPECT_THAT(SubjectsIn(sim::olFolderDrafts), IsEmpty());
  EXPECT_THAT(SubjectsIn(sim::olFolderSentMail), IsEmpty());
  EXPECT_THAT(SubjectsIn(host::olFolderDeletedItems), IsEmpty());
  // One tick per recipient, a millisecond apart, and one more that ends the run.
  EXPECT_EQ(Window().closed - Window().opened, 10ms);
}

TEST_F(SendEmailDlgTest, WithSentCopiesKeptEachOneLandsInSentItems) {
  m_options.deleteSentCopies = 0;
  MakeTemplate();
  Script().Wait(10ms).Click(kIdSendClose);
  Run({kAnn, kBob});
  EXPECT_THAT(SubjectsIn(sim::olFolderSentMail), ElementsAre(u"Hello Ann", u"Hello Bob"));
  // The flag on the copy is what decides whether the host keeps it after sending, so the option
  // has to reach each copy before it is submitted.
  EXPECT_FALSE(m_outlook.Deliveries()[0].Mail.DeleteAfterSubmit);
}

// The keys are pressed in three phases: before the first tick, at 1 ms with one of three copies
// sent, and after the run is over. Ended() is checked before the Close click because kIdCancel is
// also what Close returns, so the result alone would not prove that the keys were ignored.
TEST_F(SendEmailDlgTest, EnterAndEscapeNeverEndTheWindow) {
  MakeTemplate();
  Script()
      .PressEnter()
      .PressEscape()
      .Wait(1ms)
      .PressEnter()
      .PressEscape()
      .Wait(10ms)
      .PressEnter()
      .PressEscape()
      .Do([](const sim::CHeadlessDialogView& view) { EXPECT_FALSE(view.Ended()); })
      .Click(kIdSendClose);
  EXPECT_EQ(Run({kAnn, kBob, kCarl}), ui::kIdCancel);
  EXPECT_EQ(Delivered().size(), 3u);
}

TEST_F(SendEmailDlgTest, ADelayOfFiveSecondsSendsEveryFiveSecondsOnTheVirtualClock) {
  m_options.delaySeconds = 5;
  MakeTemplate();
  sim::CWindowScript& script = Script();
  // Each pass covers one period of 5 s and checks both sides of its edge: at 4999 ms the count is
  // unchanged, at 5000 ms it is one higher. The first pass also shows that the first copy waits a
  // full period instead of going out when the window opens.
  for (std::size_t nSent = 0; nSent < 4; ++nSent) {
    // The lambdas run later, inside Run(), when this loop is long finished, so they must capture
    // nSent by value.
    script.Wait(4999ms)
        .Do([this, nSent](const sim::CHeadlessDialogView&) { EXPECT_EQ(Delivered().size(), nSent); })
        .Wait(1ms)
        .Do([this, nSent](const sim::CHeadlessDialogView&) { EXPECT_EQ(Delivered().size(), nSent + 1); });
  }
  // The last copy goes out at 20 s, but the run is still on until the next tick finds the list
  // empty. That makes (4 + 1) * 5 s = 25 s in all.
  script.Wait(4999ms)
      .Do([](const sim::CHeadlessDialogView& view) { ExpectRunning(view, true); })
      .Wait(1ms)
      .Do([](const sim::CHeadlessDialogView& view) { ExpectRunning(view, false); })
      .Click(kIdSendClose);
  Run({kAnn, kBob, kCarl, kDora});
  EXPECT_EQ(Window().closed - Window().opened, 25s);
  EXPECT_EQ(Delivered().size(), 4u);
}

// A delay whose milliseconds do not fit 32 bits waits the timer's longest period, never a wrapped one
// (4294968 s is 704 ms once wrapped).
TEST_F(SendEmailDlgTest, AHugeDelayWaitsTheLongestTimerPeriod) {
  m_options.delaySeconds = 4294968;
  MakeTemplate();
  // The second copy would need another whole period, and Close is disabled during a run, so the
  // script presses Stop before it closes the window.
  Script()
      .Wait(ui::kTimerMaximum - 1ms)
      .Do([this](const sim::CHeadlessDialogView&) { EXPECT_THAT(Delivered(), IsEmpty()); })
      .Wait(1ms)
      .Do([this](const sim::CHeadlessDialogView&) { EXPECT_EQ(Delivered().size(), 1u); })
      .Click(kIdSendStop)
      .Click(kIdSendClose);
  Run({kAnn, kBob});
}

// Two ticks have sent two copies when Stop is pressed at 2 ms. The further 10 ms prove that the
// timer no longer sends anything. Unlike a run that ends by itself, a stopped one keeps the
// template in the state and in Drafts, along with the recipients not yet reached.
TEST_F(SendEmailDlgTest, StopLeavesTheRestOnTheListAndTheTemplateWhereItWas) {
  const auto spTemplate = MakeTemplate();
  Script()
      .Wait(2ms)
      .Click(kIdSendStop)
      .Do([](const sim::CHeadlessDialogView& view) { ExpectRunning(view, false); })
      .Wait(10ms)
      .Click(kIdSendClose);
  Run({kAnn, kBob, kCarl, kDora, kEve});

  EXPECT_THAT(Delivered(), ElementsAre(Delivery{u"ann@x.org", u"Hello Ann"}, Delivery{u"bob@x.org", u"Hello Bob"}));
  // The cancel row names no person, because it stands for the end of the run and not for one
  // recipient's outcome.
  EXPECT_THAT(RowTexts(), ElementsAre(RowOf(kAnn, u"OK"), RowOf(kBob, u"OK"), u"User cancel"));
  EXPECT_THAT(RowImages(), ElementsAre(kSucceeded, kSucceeded, kUserCancel));
  EXPECT_EQ(Window().Control(kReportListId).visibleRow, 2) << "the last row is scrolled into view";
  EXPECT_THAT(Labels(), ElementsAre(u"Total: 5", u"Send: 2", u"Succeeded: 2", u"Failed: 0"));
  // Progress stays where the run stopped: 2 of 5 copies is 40 percent.
  EXPECT_EQ(Window().Control(kIdSendProgress).position, 40);
  // Recipients leave the list as they are handled, so what remains is exactly the unsent part, in
  // its old order. ListAddresses() empties the list while reading it, so it can be asked only
  // once.
  EXPECT_THAT(ListAddresses(), ElementsAre(u"carl@x.org", u"dora@x.org", u"eve@x.org"));
  EXPECT_EQ(m_state.TemplateItem, spTemplate);
  EXPECT_THAT(SubjectsIn(sim::olFolderDrafts), ElementsAre(u"Hello <%RECIPIENT_FIRST_NAME%>"));
  EXPECT_THAT(SubjectsIn(host::olFolderDeletedItems), IsEmpty());
}

struct SFailureCase {
  const char* name;
  sim::SFault fault;  // armed just before the window opens; the second copy meets it
  std::u16string row;
  // Counts the failed copy alone, since the template is purged at the end of the run and the other
  // two copies are sent.
  std::size_t nLeftInDrafts;
  sim::SNewMail mail = {.Subject = u"Hello <%RECIPIENT_FIRST_NAME%>", .Body = u"Dear <%RECIPIENT_FULL_NAME%>"};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const SFailureCase& c, std::ostream* out) { *out << c.name; }

class SendEmailDlgFailureTest : public SendEmailDlgTest, public testing::WithParamInterface<SFailureCase> {};

// The fault hits the second of three recipients, so the first shows that the path works and the
// third that the failure does not spill over into the next copy.
TEST_P(SendEmailDlgFailureTest, TheRecipientFailsAndTheRunGoesOn) {
  const SFailureCase& c = GetParam();
  MakeTemplate(c.mail);
  // Armed after MakeTemplate() because the template's own Save must not count. Otherwise the
  // second Save would be the first recipient's copy, and the wrong row would fail.
  m_outlook.Faults().Add(c.fault);
  Script().Wait(10ms).Click(kIdSendClose);
  Run({kAnn, kBob, kCarl});

  EXPECT_THAT(RowTexts(), ElementsAre(RowOf(kAnn, u"OK"), RowOf(kBob, c.row), RowOf(kCarl, u"OK")));
  EXPECT_THAT(RowImages(), ElementsAre(kSucceeded, kFailed, kSucceeded));
  // "Send" counts attempts, not successes: 2 succeeded + 1 failed = 3.
  EXPECT_THAT(Labels(), ElementsAre(u"Total: 3", u"Send: 3", u"Succeeded: 2", u"Failed: 1"));
  std::vector<std::u16string> addresses;
  for (const auto& [address, subject] : Delivered()) addresses.push_back(address);
  EXPECT_THAT(addresses, ElementsAre(u"ann@x.org", u"carl@x.org"));
  EXPECT_EQ(SubjectsIn(sim::olFolderDrafts).size(), c.nLeftInDrafts);
  EXPECT_THAT(SubjectsIn(sim::olFolderSentMail), IsEmpty());
  EXPECT_FALSE(m_state.TemplateItem) << "the run still ends by itself";
}

// The HTML format makes personalizing go through HTMLBody instead of Body, without which the two
// HtmlBody faults would never be met. The macro's angle brackets are entities, the form literal
// text takes in HTML.
const sim::SNewMail kHtmlMail{.Subject = u"Hi", .HTMLBody = u"<p>&lt;%RECIPIENT_FIRST_NAME%&gt;</p>",
                          .BodyFormat = host::olFormatHTML};

// Passing Ok as the result makes the call claim success and still hand back nothing, which is how
// CopyGivesNothing differs from CopyFails.
sim::SFault Second(std::string member, host::Status result = host::status::Fail) {
  return {.Member = std::move(member), .Result = result, .NthCall = 2};
}

// The cases follow the steps a copy goes through: copying, personalizing, saving, addressing and
// sending. A failed personalization leaves no copy in Drafts, whereas a copy that fails at saving
// or later stays there. The names become part of the test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, SendEmailDlgFailureTest,
    testing::Values(
        SFailureCase{"CopyFails", Second("MailItem.Copy"), u"Failed to copy email!", 0},
        SFailureCase{"CopyGivesNothing", Second("MailItem.Copy", host::status::Ok), u"Failed to copy email!", 0},
        SFailureCase{"CopyIsNoMailItem", Second("MailItem.QueryInterface", host::status::NoInterface),
                     u"Failed to copy email!", 1},
        SFailureCase{"SubjectUnreadable", Second("MailItem.get_Subject"), u"Failed to personalize email!", 0},
        SFailureCase{"SubjectUnwritable", Second("MailItem.put_Subject"), u"Failed to personalize email!", 0},
        SFailureCase{"BodyFormatUnreadable", Second("MailItem.get_BodyFormat"), u"Failed to personalize email!", 0},
        SFailureCase{"BodyUnreadable", Second("MailItem.get_Body"), u"Failed to personalize email!", 0},
        SFailureCase{"BodyUnwritable", Second("MailItem.put_Body"), u"Failed to personalize email!", 0},
        SFailureCase{"HtmlBodyUnreadable", Second("MailItem.get_HTMLBody"), u"Failed to personalize email!", 0,
                     kHtmlMail},
        SFailureCase{"HtmlBodyUnwritable", Second("MailItem.put_HTMLBody"), u"Failed to personalize email!", 0,
                     kHtmlMail},
        SFailureCase{"SaveFails", Second("MailItem.Save"), u"Failed to save email!", 1},
        // A copy addressed to nobody cannot be sent.
        SFailureCase{"AddressingFails", Second("MailItem.put_To"), u"Failed to send email to the recipient!", 1},
        SFailureCase{"SendFails", Second("MailItem.Send"), u"Failed to send email to the recipient!", 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct SDisposalCase {
  const char* name;
  // A function and not a ready fault, because several faults must name the template instance,
  // which exists only once the test has made it. Tying the fault to that instance keeps the
  // copies' own calls to the same member working.
  std::function<sim::SFault(const host::Ref<host::IMailItem>& spTemplate)> fault;
  sim::EPlace place;
  std::int32_t folder;  // where the template is left, when it is left
  bool bMarked = true;  // whether it is left under the marker subject
};

void PrintTo(const SDisposalCase& c, std::ostream* out) { *out << c.name; }

class SendEmailDlgDisposalTest : public SendEmailDlgTest, public testing::WithParamInterface<SDisposalCase> {};

// The faults reveal the order of disposal: write the marker subject, move the template to Deleted
// Items, then look through that folder and delete what carries the marker. Each failure leaves the
// template at the last step that worked, and none of them changes a recipient's result.
TEST_P(SendEmailDlgDisposalTest, TheTemplateGetsTheMarkerAndGoesAsFarAsTheHostLets) {
  const auto spTemplate = MakeTemplate();
  // The Purged case has no function, so it runs without a fault and shows the full path.
  if (GetParam().fault) m_outlook.Faults().Add(GetParam().fault(spTemplate));
  Script().Wait(10ms).Click(kIdSendClose);
  Run({kAnn, kBob});

  EXPECT_EQ(Delivered().size(), 2u) << "disposal never holds back the sending";
  EXPECT_THAT(RowTexts(), ElementsAre(RowOf(kAnn, u"OK"), RowOf(kBob, u"OK")));
  EXPECT_FALSE(m_state.TemplateItem);
  const auto state = m_outlook.InspectMail(spTemplate.Get());
  EXPECT_EQ(state->Place, GetParam().place);
  // A removed template has no folder or subject worth comparing, so those two fields of the case
  // count only when it is still filed.
  if (state->Place == sim::EPlace::Filed) {
    EXPECT_EQ(state->Folder, GetParam().folder);
    EXPECT_EQ(state->Current.Subject == kTemplateMarker, GetParam().bMarked);
  }
}

// Failing to reach the folder or to move leaves the template marked in Drafts. Failing later
// leaves it marked in Deleted Items. MarkerUnwritable is the odd one: the move still happens, but
// the purge goes by subject and so passes the unmarked template over.
INSTANTIATE_TEST_SUITE_P(
    Faults, SendEmailDlgDisposalTest,
    testing::Values(
        SDisposalCase{"Purged", nullptr, sim::EPlace::Removed, 0},
        SDisposalCase{"MarkerUnwritable",
                      [](const auto& sp) { return sim::SFault{.Member = "MailItem.put_Subject", .Instance = sp.Get()}; },
                      sim::EPlace::Filed, host::olFolderDeletedItems, false},
        SDisposalCase{"NoNamespace", [](const auto&) { return sim::SFault{.Member = "Application.GetNamespace"}; },
                      sim::EPlace::Filed, sim::olFolderDrafts},
        SDisposalCase{"NoDeletedItems", [](const auto&) { return sim::SFault{.Member = "NameSpace.GetDefaultFolder"}; },
                      sim::EPlace::Filed, sim::olFolderDrafts},
        SDisposalCase{"MoveFails",
                      [](const auto& sp) { return sim::SFault{.Member = "MailItem.Move", .Instance = sp.Get()}; },
                      sim::EPlace::Filed, sim::olFolderDrafts},
        SDisposalCase{"DeleteFails",
                      [](const auto& sp) { return sim::SFault{.Member = "MailItem.Delete", .Instance = sp.Get()}; },
                      sim::EPlace::Filed, host::olFolderDeletedItems},
        SDisposalCase{"FolderItemsUnreadable", [](const auto&) { return sim::SFault{.Member = "MAPIFolder.get_Items"}; },
                      sim::EPlace::Filed, host::olFolderDeletedItems},
        SDisposalCase{"CountUnreadable", [](const auto&) { return sim::SFault{.Member = "Items.get_Count"}; },
                      sim::EPlace::Filed, host::olFolderDeletedItems},
        SDisposalCase{"ItemUnreadable", [](const auto&) { return sim::SFault{.Member = "Items.Item"}; },
                      sim::EPlace::Filed, host::olFolderDeletedItems},
        SDisposalCase{"SubjectUnreadable",
                      [](const auto& sp) { return sim::SFault{.Member = "MailItem.get_Subject", .Instance = sp.Get()}; },
                      sim::EPlace::Filed, host::olFolderDeletedItems}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendEmailDlgTest, ADeleteFlagTheHostRefusesLeavesTheSentCopyInSentItems) {
  MakeTemplate();
  // The flag is a courtesy and not a condition of sending: when it cannot be set the copy still
  // goes out and its row says OK, and the price is a copy left in Sent Items.
  m_outlook.Faults().Add({.Member = "MailItem.put_DeleteAfterSubmit"});
  Script().Wait(10ms).Click(kIdSendClose);
  Run({kAnn});
  EXPECT_THAT(RowTexts(), ElementsAre(RowOf(kAnn, u"OK")));
  EXPECT_THAT(SubjectsIn(sim::olFolderSentMail), ElementsAre(u"Hello Ann"));
}

// The purge compares whole subjects and respects case, so it also clears templates left under the
// marker by earlier runs, but spares a subject that differs in a single letter.
TEST_F(SendEmailDlgTest, ThePurgeTakesEveryItemUnderTheMarkerAndNothingElse) {
  const std::u16string strMarker(kTemplateMarker);
  std::u16string strNearMiss = strMarker;
  strNearMiss[1] = u's';  // one letter in another case
  // Several matches matter here: deleting an item shifts the ones after it down, so a purge that
  // counted upwards while deleting would skip whatever slid into the freed place.
  for (const std::u16string& subject : {strMarker, u"Minutes"s, strNearMiss, strMarker}) {
    host::Ref<host::IMailItem> spItem = m_outlook.NewMail({.Subject = subject});
    ASSERT_EQ(spItem->Save(), host::status::Ok);
    ASSERT_EQ(spItem->Delete(), host::status::Ok);  // from Drafts into Deleted Items
  }
  MakeTemplate();
  Script().Wait(10ms).Click(kIdSendClose);
  Run({kAnn});
  EXPECT_THAT(SubjectsIn(host::olFolderDeletedItems), ElementsAre(u"Minutes", strNearMiss));
}

TEST_F(SendEmailDlgTest, TicksDuringANestedLoopOfTheSendAreIgnored) {
  MakeTemplate();
  std::size_t nNested = 0;
  const auto spGuard = host::Make<CItemSendHook>([&](bool&) {
    // What a prompt shown while a copy is being sent does: a modal loop in which the timers keep firing.
    conformance::TestDialog prompt(conformance::form::kPlainTemplate);
    // Queued anew for each prompt, since every prompt uses up its own steps. Its 5 ms span several
    // 1 ms ticks of the send window, and any tick that was not ignored would start the next copy
    // inside the current one.
    m_ui.User().OnWindow(conformance::form::kPlainTemplate.id).Wait(5ms).PressEscape();
    m_ui.RunModal(prompt, ui::kNoOwner);
    ++nNested;
  });
  host::Subscription subscription{host::IApplicationEvents::kIid};
  ASSERT_EQ(subscription.Subscribe(m_state.Application.Get(), static_cast<host::IApplicationEvents*>(spGuard.Get())),
            host::status::Ok);
  // The three prompts alone take 15 ms of virtual time on top of the ticks, so the usual 10 ms
  // would not reach the end of the run.
  Script().Wait(30ms).Click(kIdSendClose);
  Run({kAnn, kBob, kCarl});
  // The hook captures this test's locals by reference, so it must be detached before they go out
  // of scope.
  EXPECT_EQ(subscription.Unsubscribe(m_state.Application.Get()), host::status::Ok);

  // Exactly one prompt per copy shows that no send was started from within another.
  EXPECT_EQ(nNested, 3u);
  EXPECT_THAT(Delivered(), ElementsAre(Delivery{u"ann@x.org", u"Hello Ann"}, Delivery{u"bob@x.org", u"Hello Bob"},
                                       Delivery{u"carl@x.org", u"Hello Carl"}));
  EXPECT_THAT(RowTexts(), ElementsAre(RowOf(kAnn, u"OK"), RowOf(kBob, u"OK"), RowOf(kCarl, u"OK")));
}

TEST_F(SendEmailDlgTest, StopDuringASendStopsAtOnceAndTheSendStillFinishes) {
  MakeTemplate();
  CSendEmailDlg* pDialog = nullptr;
  const sim::CHeadlessDialogView* pView = nullptr;
  const auto spGuard = host::Make<CItemSendHook>([&](bool&) {
    // The user presses Stop while the host is busy with the copy.
    pDialog->OnCommand(kIdSendStop, const_cast<sim::CHeadlessDialogView&>(*pView));
  });
  host::Subscription subscription{host::IApplicationEvents::kIid};
  ASSERT_EQ(subscription.Subscribe(m_state.Application.Get(), static_cast<host::IApplicationEvents*>(spGuard.Get())),
            host::status::Ok);
  // The first step runs before any time passes, so pView is set before the first tick can trigger
  // the hook that uses it.
  Script().Do([&](const sim::CHeadlessDialogView& view) { pView = &view; }).Wait(10ms).Click(kIdSendClose);
  PutOnList({kAnn, kBob});
  // Run() is not used here because the hook needs the dialog's address, which has to be stored
  // before the modal loop starts.
  CSendEmailDlg dialog(m_state, m_options, m_ui, m_os, 2);
  pDialog = &dialog;
  m_ui.RunModal(dialog, ui::kNoOwner);
  EXPECT_EQ(subscription.Unsubscribe(m_state.Application.Get()), host::status::Ok);

  EXPECT_THAT(Delivered(), ElementsAre(Delivery{u"ann@x.org", u"Hello Ann"}));
  // The cancel row comes first: Stop is handled while the first copy's Send is still under way,
  // and that copy's own row is added only when Send returns.
  EXPECT_THAT(RowTexts(), ElementsAre(u"User cancel", RowOf(kAnn, u"OK")));
  EXPECT_THAT(Labels(), ElementsAre(u"Total: 2", u"Send: 1", u"Succeeded: 1", u"Failed: 0"));
  EXPECT_FALSE(Window().Control(kIdSendStop).visible);
  EXPECT_THAT(ListAddresses(), ElementsAre(u"bob@x.org"));
}

TEST_F(SendEmailDlgTest, ACancelledSendIsAFailedRecipient) {
  MakeTemplate();
  // The veto reaches the window as a failed Send, so the recipient gets the same row as in the
  // SendFails case.
  const auto spGuard = host::Make<CItemSendHook>([](bool& cancel) { cancel = true; });
  host::Subscription subscription{host::IApplicationEvents::kIid};
  ASSERT_EQ(subscription.Subscribe(m_state.Application.Get(), static_cast<host::IApplicationEvents*>(spGuard.Get())),
            host::status::Ok);
  Script().Wait(10ms).Click(kIdSendClose);
  Run({kAnn});
  EXPECT_EQ(subscription.Unsubscribe(m_state.Application.Get()), host::status::Ok);
  EXPECT_THAT(RowTexts(), ElementsAre(RowOf(kAnn, u"Failed to send email to the recipient!")));
  EXPECT_THAT(Delivered(), IsEmpty());
}

struct SPeriodCase {
  std::int32_t delaySeconds;
  std::chrono::milliseconds period;
};

void PrintTo(const SPeriodCase& c, std::ostream* out) { *out << c.delaySeconds << " s"; }

class SendTimerPeriodTest : public testing::TestWithParam<SPeriodCase> {};

TEST_P(SendTimerPeriodTest, IsTheDelayInMillisecondsOrOneWithoutADelay) {
  // The function depends on the options alone, so neither a window nor a clock is needed.
  EXPECT_EQ(SendTimerPeriod(SOptions{.delaySeconds = GetParam().delaySeconds}), GetParam().period);
}

// Zero and negative delays all become 1 ms. The long delays come back unshortened, 4294968 s as
// 4294968000 ms, so the limit to the longest timer period is applied elsewhere. The largest delay
// is widened to 64 bits before multiplying, as 2147483647 * 1000 overflows 32.
INSTANTIATE_TEST_SUITE_P(
    Delays, SendTimerPeriodTest,
    testing::Values(SPeriodCase{INT32_MIN, 1ms}, SPeriodCase{-1, 1ms}, SPeriodCase{0, 1ms}, SPeriodCase{1, 1000ms},
                    SPeriodCase{5, 5000ms}, SPeriodCase{4294968, 4294968000ms},
                    SPeriodCase{INT32_MAX, std::chrono::milliseconds{std::int64_t{INT32_MAX} * 1000}}));

// The purge recognises templates by this exact subject, so a changed marker would no longer match
// items left under the old one. The absence of "<%" keeps the marker from being read as the start
// of a macro.
TEST(TemplateMarker, IsFiftySevenUnitsWithNoMacroInIt) {
  EXPECT_EQ(kTemplateMarker.size(), 57u);
  EXPECT_EQ(kTemplateMarker.find(u"<%"), std::u16string_view::npos);
}

}  // namespace
}  // namespace solvane
