#include "sending/send_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "address_file_bytes.h"
#include "host/application.h"
#include "host/inspector.h"
#include "host/namespace.h"
#include "sending/get_email_addresses_template.h"
#include "sending/report.h"
#include "sending/send_email_template.h"
#include "sending/template_marker.h"
#include "send_world.h"
#include "settings/options_template.h"

namespace solvane {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The placeholder is filled in on the copies only, so finding this raw text in a folder identifies
// the composed message or a template still carrying its subject.
constexpr std::u16string_view kSubject = u"Hello <%RECIPIENT_FIRST_NAME%>";
// The scripted answers are looked up by the full text of the box, so this must match the command's
// wording exactly, line breaks included.
constexpr std::u16string_view kQuestion =
    u"There is not any email addresses in the To field.\n\nDo you want to get the email addresses from a TXT "
    u"file (one email address per line)?";
constexpr std::u16string_view kChooseRecipients = u"Please select or enter the recipients into the To field.";

// How far a command gets, and so which windows the user meets.
enum class EStage { kNone, kOptions, kGathering, kSending };

class SendCommandTest : public SendWorld {
 protected:
  // Bob stands before Ann in the list on purpose: expanding Team then yields Ann's address after
  // Bob's, which the tests of order and duplicates rely on.
  SendCommandTest() {
    m_outlook.AddPerson(u"Ann Lee", u"ann@x.org");
    m_outlook.AddPerson(u"Bob Ray", u"bob@x.org");
    m_outlook.AddDistributionList(u"Team", {u"Bob Ray", u"Ann Lee"});
  }

  // These references would otherwise live until the fixture's destructor, after the base class has
  // already torn down its world.
  void TearDown() override {
    m_spMessage.Reset();
    m_spWindow.Reset();
    SendWorld::TearDown();
  }

  // Opens a compose window on a new message and makes it the active one. The default message reaches
  // Ann directly, Bob and Ann again through Team, Carl and Ann once more by address.
  void Compose(sim::SNewMail mail = {}) {
    if (mail.Subject.empty() && mail.Body.empty()) {
      mail.Subject = std::u16string(kSubject);
      mail.Body = u"Dear <%RECIPIENT_FULL_NAME%> of <%DISTRIBUTION_LIST_NAME%>";
    }
    m_spMessage = m_outlook.NewMail(mail);
    m_spWindow = m_outlook.NewInspector(m_spMessage.Get());
    m_outlook.Activate(m_spWindow.Get());
    m_state.ActiveInspector = m_spWindow;
  }
  static sim::SNewMail ToEveryone(sim::SNewMail mail = {}) {
    mail.To = u"Ann Lee; Team; Carl@X.org; ann@x.org";
    return mail;
  }

  // Each click uses a new command object, so whatever carries over from one click to the next,
  // such as the running mark, lives in m_state or m_options.
  void Click() {
    CSendCommand command(m_state, m_options, m_ui, m_outlook.Threading(), m_os);
    command.OnSendClick();
  }

  sim::CWindowScript& OptionsScript() { return m_ui.User().OnWindow(kIdOptionsDlg); }
  sim::CWindowScript& SendScript() { return m_ui.User().OnWindow(kIdSendEmailDlg); }

  // The user presses OK in Options and, once the run has ended, Close in the send window.
  void ScriptUpTo(EStage stage) {
    // The stages are compared by order, so a later stage includes the input of the earlier ones.
    // kGathering queues the same as kOptions, because the gathering window closes without any
    // input unless a test cancels it. The one-second wait passes on the virtual clock and outlasts
    // a run without a delay.
    if (stage >= EStage::kOptions) OptionsScript().Click(kIdOptionsOk);
    if (stage >= EStage::kSending) SendScript().Wait(1s).Click(kIdSendClose);
  }

  // Message boxes and file dialogs are recorded separately, so they do not appear in this list.
  std::vector<int> WindowsShown() const {
    std::vector<int> ids;
    for (const sim::SWindowRecord& window : m_ui.Windows()) ids.push_back(window.templateId);
    return ids;
  }

  std::vector<std::u16string> DeliveredAddresses() const {
    std::vector<std::u16string> addresses;
    for (const sim::SDelivery& delivery : m_outlook.Deliveries()) addresses.push_back(delivery.Address);
    return addresses;
  }

  bool WindowOpen() const { return m_outlook.IsOpen(m_spWindow.Get()); }

  host::Ref<host::IMailItem> m_spMessage;
  host::Ref<host::IInspector> m_spWindow;
};

struct SFormatCase {
  const char* name;
  sim::SNewMail mail;
  sim::CSharedText sim::SMailInfo::*body;
  std::u16string bobsBody;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of a dump of the struct's bytes. The other case types below do the same.
void PrintTo(const SFormatCase& c, std::ostream* out) { *out << c.name; }

class SendCommandFormatTest : public SendCommandTest, public testing::WithParamInterface<SFormatCase> {};

// This is the full successful run. Beyond the deliveries it pins down what is left afterwards: the
// saved original, a closed window, an empty recipient list and no template.
TEST_P(SendCommandFormatTest, EveryAddressGetsItsOwnCopyAndTheComposeWindowCloses) {
  Compose(ToEveryone(GetParam().mail));
  ScriptUpTo(EStage::kSending);
  Click();

  EXPECT_THAT(BoxTexts(), IsEmpty());
  EXPECT_THAT(WindowsShown(), ElementsAre(kIdOptionsDlg, kIdGetEmailAddressesDlg, kIdSendEmailDlg));
  // In message order, each address once, from its last occurrence; addressed in lower case.
  EXPECT_THAT(DeliveredAddresses(), ElementsAre(u"bob@x.org", u"carl@x.org", u"ann@x.org"));
  const sim::SDelivery bob = m_outlook.Deliveries().front();
  EXPECT_EQ(bob.Mail.Subject, u"Hello Bob");
  EXPECT_EQ(bob.Mail.*GetParam().body, GetParam().bobsBody);
  // The original has four recipients and the copy one, so each copy is addressed to its own
  // recipient alone.
  EXPECT_EQ(bob.Mail.Recipients.size(), 1u);

  EXPECT_FALSE(WindowOpen());
  EXPECT_THAT(SubjectsIn(sim::olFolderDrafts), ElementsAre(kSubject)) << "only the saved message stays";
  // Sent copies do not stay here because the deleteSentCopies option is on by default; the test
  // that cancels Options shows its value as 1.
  EXPECT_THAT(SubjectsIn(sim::olFolderSentMail), IsEmpty());
  // The template is first moved to this folder and then deleted from it. Finding it neither here
  // nor in Drafts shows that both steps worked; the faults TemplateCannotBeMoved and
  // TemplateCannotBeDeleted show where it stays when one of them fails.
  EXPECT_THAT(SubjectsIn(host::olFolderDeletedItems), IsEmpty());
  // The stored message still has its four To entries, with Team unexpanded: recipients are removed
  // from the copy, not from the original.
  EXPECT_EQ(m_outlook.InspectMail(m_spMessage.Get())->Stored->Recipients.size(), 4u)
      << "the message keeps its recipients";
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());
  EXPECT_FALSE(m_state.TemplateItem);
  ASSERT_TRUE(m_state.SourceItem) << "left for the window's Close event to clear";
  // Both references are compared by the message content behind them, not by pointer value.
  EXPECT_EQ(m_outlook.InspectMail(m_state.SourceItem.Get())->Current, m_outlook.InspectMail(m_spMessage.Get())->Current);
  EXPECT_FALSE(m_state.SendCommandRunning);
  EXPECT_TRUE(m_os.Files().FileExists(std::u16string(kDataFolder) + u"options.dat")) << "OK saved the options";
}

// The angle brackets of the placeholders are written as entities, as in real HTML, and the second
// name is split by a span tag. The expected result is <p>Bob Ray of Team</p>, so the placeholder
// must be recognised across the tag and the tag must vanish along with it.
const std::u16string kHtmlBody =
    u"<p>&lt;%RECIPIENT_FULL_NAME%&gt; of &lt;%DISTRIBUTION_LIST_<span class=GramE>NAME%</span>&gt;</p>";

// The rich text case uses the same HTML as the HTML case and expects the same result, so both
// formats are filled in through HTMLBody. Their plain Body is just "Dear" and holds no
// placeholder.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SendCommandFormatTest,
    testing::Values(
        SFormatCase{"Plain", {}, &sim::SMailInfo::Body, u"Dear Bob Ray of Team"},
        SFormatCase{"Html",
                    {.Subject = std::u16string(kSubject), .Body = u"Dear", .HTMLBody = kHtmlBody,
                     .BodyFormat = host::olFormatHTML},
                    &sim::SMailInfo::HTMLBody, u"<p>Bob Ray of Team</p>"},
        SFormatCase{"RichText",
                    {.Subject = std::u16string(kSubject), .Body = u"Dear", .HTMLBody = kHtmlBody,
                     .BodyFormat = host::olFormatRichText},
                    &sim::SMailInfo::HTMLBody, u"<p>Bob Ray of Team</p>"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the program that stores messages keeps beyond the texts: here a 1 MB attachment's bytes.
struct SAttachment : sim::IMessageRest {
  std::string strBytes;
};

TEST_F(SendCommandTest, EveryCopyCarriesTheRestOfTheMessageByteForByteWithoutDuplicatingIt) {
  auto spAttachment = std::make_shared<SAttachment>();
  for (int n = 0; n < (1 << 20); ++n) spAttachment->strBytes += static_cast<char>(n * 7 % 251);
  const std::string strOriginal = spAttachment->strBytes;
  sim::SNewMail mail = ToEveryone();
  mail.Subject = std::u16string(kSubject);
  mail.Body = u"Dear <%RECIPIENT_FULL_NAME%>";
  mail.Rest = spAttachment;
  Compose(mail);
  ScriptUpTo(EStage::kSending);
  Click();

  ASSERT_EQ(m_outlook.Deliveries().size(), 3u);
  for (const sim::SDelivery& delivery : m_outlook.Deliveries()) {
    EXPECT_EQ(delivery.Mail.Rest.get(), spAttachment.get()) << "shared, not copied";
    EXPECT_EQ(dynamic_cast<const SAttachment&>(*delivery.Mail.Rest).strBytes, strOriginal);
  }
  EXPECT_EQ(m_outlook.Deliveries().front().Mail.Body, u"Dear Bob Ray");
}

TEST_F(SendCommandTest, AMessageWithoutRecipientsCanTakeItsAddressesFromATextFile) {
  const std::u16string strPath = u"/Users/user/list.txt";
  // The lines test three things at once: mixed case, a blank line that must be skipped, and a line
  // break at the end that must not produce another address.
  const std::string strLines = "Zed@X.org\r\n\r\nyan@x.org\r\n";
  m_os.Files().PutFile(strPath, {strLines.begin(), strLines.end()});
  Compose();
  // The question appears because Compose was called without recipients; answering Yes leads to the
  // file dialog, which then receives the path queued next.
  m_ui.User().AnswerBox(std::u16string(kQuestion), ui::kIdYes);
  m_ui.User().ChooseFile(strPath);
  ScriptUpTo(EStage::kSending);
  Click();

  ASSERT_EQ(m_ui.Boxes().size(), 1u);
  const sim::SBoxRecord& question = m_ui.Boxes().front();
  EXPECT_EQ(question.text, kQuestion);
  EXPECT_EQ(question.icon, ui::MessageIcon::kQuestion);
  EXPECT_EQ(question.buttons, ui::MessageButtons::kYesNoCancel);
  EXPECT_EQ(question.ownerTemplateId, sim::kNoOwnerTemplate);
  ASSERT_EQ(m_ui.FileDialogs().size(), 1u);
  const sim::SFileDialogRecord& dialog = m_ui.FileDialogs().front();
  EXPECT_FALSE(dialog.save);
  EXPECT_EQ(dialog.filter, u"Text Files(*.txt)|*.txt|");
  EXPECT_EQ(dialog.defaultExtension, u"txt");
  EXPECT_EQ(dialog.initialName, u"");
  EXPECT_EQ(dialog.options, ui::FileDialogOption::kFileMustExist | ui::FileDialogOption::kPathMustExist |
                                ui::FileDialogOption::kHideReadOnly);
  EXPECT_EQ(dialog.maxPathUnits, 260u);
  EXPECT_EQ(dialog.ownerTemplateId, sim::kNoOwnerTemplate);

  EXPECT_THAT(DeliveredAddresses(), ElementsAre(u"yan@x.org", u"zed@x.org")) << "the last line's address first";
  EXPECT_EQ(m_outlook.Deliveries().front().Mail.Subject, u"Hello yan");
  EXPECT_FALSE(WindowOpen());
  EXPECT_THAT(SubjectsIn(sim::olFolderDrafts), ElementsAre(kSubject));
}

// The function queues the user's refusal on the scripted user, since one of the cases needs two
// steps instead of one answer.
struct SDeclineCase {
  const char* name;
  std::function<void(sim::CScriptedUser&)> answer;
};

void PrintTo(const SDeclineCase& c, std::ostream* out) { *out << c.name; }

class SendCommandDeclineTest : public SendCommandTest, public testing::WithParamInterface<SDeclineCase> {};

// All three ways of declining must end alike: the question, then the advice to choose recipients,
// with no gathering or send window and no template.
TEST_P(SendCommandDeclineTest, NoRecipientsAndNoFileEndsBeforeTheTemplate) {
  Compose();
  GetParam().answer(m_ui.User());
  ScriptUpTo(EStage::kOptions);
  Click();
  EXPECT_THAT(BoxTexts(), ElementsAre(kQuestion, kChooseRecipients));
  EXPECT_EQ(m_ui.Boxes().back().icon, ui::MessageIcon::kWarning);
  EXPECT_THAT(WindowsShown(), ElementsAre(kIdOptionsDlg));
  EXPECT_THAT(SubjectsIn(sim::olFolderDrafts), ElementsAre(kSubject)) << "saved, but no copy made";
  EXPECT_FALSE(m_state.TemplateItem);
  EXPECT_TRUE(WindowOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SendCommandDeclineTest,
    testing::Values(
        SDeclineCase{"No", [](sim::CScriptedUser& user) { user.AnswerBox(std::u16string(kQuestion), ui::kIdNo); }},
        SDeclineCase{"Cancel",
                     [](sim::CScriptedUser& user) { user.AnswerBox(std::u16string(kQuestion), ui::kIdCancel); }},
        SDeclineCase{"FileDialogCancelled",
                     [](sim::CScriptedUser& user) {
                       // Answering Yes is not enough; giving up in the file dialog afterwards
                       // counts as declining too.
                       user.AnswerBox(std::u16string(kQuestion), ui::kIdYes);
                       user.CancelFileDialog();
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// The question speaks of the To field, yet a recipient in any field is enough to skip it.
TEST_F(SendCommandTest, RecipientsInCcOrBccOnlyNeedNoFile) {
  Compose({.Subject = u"Hi", .Body = u"x", .Bcc = u"dora@x.org"});
  ScriptUpTo(EStage::kSending);
  Click();
  EXPECT_THAT(DeliveredAddresses(), ElementsAre(u"dora@x.org"));
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(SendCommandTest, ADelayConfirmedInOptionsPacesTheRunOnTheVirtualClock) {
  Compose({.Subject = u"Hi", .Body = u"x", .To = u"a@x.org; b@x.org; c@x.org; d@x.org"});
  OptionsScript().SetCheck(kIdDelaySending, true).Type(kIdDelaySeconds, u"5").Click(kIdOptionsOk);
  // The window's lifetime of 25 s comes from this wait. What proves the pacing fits into it is the
  // hidden Stop button, which shows that the run was over by then.
  SendScript().Wait(25s).Click(kIdSendClose);
  Click();
  EXPECT_EQ(m_options.delaySeconds, 5);
  EXPECT_EQ(DeliveredAddresses().size(), 4u);
  const sim::SWindowRecord& sending = m_ui.LastWindow(kIdSendEmailDlg);
  EXPECT_EQ(sending.closed - sending.opened, 25s) << "four sends five seconds apart, then the end of the run";
  EXPECT_FALSE(sending.Control(kIdSendStop).visible) << "the run had ended when Close was pressed";
}

TEST_F(SendCommandTest, StopLeavesTheTemplateAndFreesTheRestOfTheList) {
  Compose({.Subject = u"Hi", .Body = u"x", .To = u"a@x.org; b@x.org; c@x.org; d@x.org"});
  // Only the Options input is queued here. With kSending the standard wait and Close would come
  // first in the send window's script, ahead of Stop.
  ScriptUpTo(EStage::kOptions);
  // After 2 ms on the virtual clock two of the four addresses have been served, so the stop falls
  // in the middle of the list.
  SendScript().Wait(2ms).Click(kIdSendStop).Click(kIdSendClose);
  Click();
  EXPECT_THAT(DeliveredAddresses(), ElementsAre(u"a@x.org", u"b@x.org"));
  EXPECT_THAT(m_ui.LastWindow(kIdSendEmailDlg).Control(kReportListId).rows.back().text, u"User cancel");
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());
  EXPECT_FALSE(WindowOpen()) << "the compose window closes all the same";
  ASSERT_TRUE(m_state.TemplateItem);
  EXPECT_EQ(m_outlook.InspectMail(m_state.TemplateItem.Get())->Folder, sim::olFolderDrafts);
  // A stopped run does not clean up its template, which still carries the message's own subject.
  // The marker subject appears only when a template is being disposed of.
  EXPECT_THAT(SubjectsIn(sim::olFolderDrafts), ElementsAre(u"Hi", u"Hi")) << "the message and its template";
}

TEST_F(SendCommandTest, AFailedSendIsReportedAndTheReportCanBeSaved) {
  const std::u16string strReport = u"/Users/user/Report.txt";
  Compose({.Subject = u"Hi", .Body = u"x", .To = u"a@x.org; b@x.org; c@x.org"});
  m_outlook.Faults().Add({.Member = "MailItem.Send", .NthCall = 2});
  ScriptUpTo(EStage::kOptions);
  SendScript().Wait(1s).Click(kIdSendSaveReport).Click(kIdSendClose);
  // This answers the file dialog that the Save Report button opens, so it must be queued before
  // the click although that dialog comes late in the run.
  m_ui.User().ChooseFile(strReport);
  Click();

  EXPECT_THAT(DeliveredAddresses(), ElementsAre(u"a@x.org", u"c@x.org"));
  EXPECT_THAT(BoxTexts(), ElementsAre(u"Successfully saved the report list to the file."));
  // Each row consists of status, tab, text, tab and CRLF; the second tab is there even though
  // nothing follows it.
  const std::u16string expected =
      u"SUCCEEDED\ta (a@x.org) - OK\t\r\n"
      u"FAILED\tb (b@x.org) - Failed to send email to the recipient!\t\r\n"
      u"SUCCEEDED\tc (c@x.org) - OK\t\r\n";
  EXPECT_EQ(m_os.Files().FileBytes(strReport), Utf16Le(expected));
  EXPECT_FALSE(WindowOpen());
  // A failed send does not keep the template from being removed: the second "Hi" is the copy for
  // b, which was never sent.
  EXPECT_THAT(SubjectsIn(sim::olFolderDrafts), ElementsAre(u"Hi", u"Hi")) << "the message and the unsent copy";
}

TEST_F(SendCommandTest, CancelInOptionsSavesNothingAndTouchesNothing) {
  Compose(ToEveryone());
  // An address already on the list shows that the command clears the list only after Options has
  // been confirmed.
  PutOnList({{u"Kept", u"Kept", u"", u"kept@x.org"}});
  // The changed check box has to be dropped on Cancel, so the option is still 1 afterwards.
  OptionsScript().SetCheck(kIdDeleteSentCopies, false).Click(kIdOptionsCancel);
  Click();
  EXPECT_THAT(BoxTexts(),
              ElementsAre(u"If you want to start the sending, please click OK button on the Options window."));
  EXPECT_EQ(m_ui.Boxes().front().icon, ui::MessageIcon::kInformation);
  EXPECT_EQ(PlaceOf(m_spMessage), sim::EPlace::New) << "not saved";
  EXPECT_THAT(ListAddresses(), ElementsAre(u"kept@x.org"));
  EXPECT_EQ(m_options.deleteSentCopies, 1);
  EXPECT_TRUE(WindowOpen());
}

TEST_F(SendCommandTest, CancelInGatheringEndsSilentlyWithTheTemplateLeftInTheStore) {
  Compose(ToEveryone());
  ScriptUpTo(EStage::kOptions);
  // The gathering window opens only after the template has been made, so cancelling here leaves
  // that copy in Drafts, already stripped of its recipients.
  m_ui.User().OnWindow(kIdGetEmailAddressesDlg).Click(kIdGatherCancel);
  Click();
  EXPECT_THAT(BoxTexts(), IsEmpty());
  EXPECT_THAT(WindowsShown(), ElementsAre(kIdOptionsDlg, kIdGetEmailAddressesDlg));
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());
  EXPECT_TRUE(WindowOpen());
  ASSERT_TRUE(m_state.TemplateItem);
  const auto templateState = m_outlook.InspectMail(m_state.TemplateItem.Get());
  EXPECT_EQ(templateState->Folder, sim::olFolderDrafts);
  EXPECT_THAT(templateState->Stored->Recipients, IsEmpty()) << "saved without any recipient";
  EXPECT_THAT(DeliveredAddresses(), IsEmpty());
}

TEST_F(SendCommandTest, NothingGatheredIsReportedAndTheWindowStaysOpen) {
  // The name is neither an address nor an entry in the fixture's address book. It still counts as
  // a recipient, so the text-file question is not asked and gathering runs, but finds nothing.
  Compose({.Subject = u"Hi", .Body = u"x", .To = u"Sales Department"});
  ScriptUpTo(EStage::kGathering);
  Click();
  EXPECT_THAT(BoxTexts(), ElementsAre(u"Can't get any email addresses from the email!"));
  EXPECT_TRUE(WindowOpen());
  EXPECT_THAT(WindowsShown(), ElementsAre(kIdOptionsDlg, kIdGetEmailAddressesDlg));
}

struct SBlankCase {
  const char* name;
  std::int32_t warnBlankContent;
  std::u16string subject;
  std::u16string body;
  std::optional<std::u16string> warning;  // nothing: the run goes ahead
};

void PrintTo(const SBlankCase& c, std::ostream* out) { *out << c.name; }

class SendCommandBlankTest : public SendCommandTest, public testing::WithParamInterface<SBlankCase> {};

TEST_P(SendCommandBlankTest, BlankContentIsRefusedAfterSavingOnlyWhenWarned) {
  const SBlankCase& c = GetParam();
  m_options.warnBlankContent = c.warnBlankContent;
  Compose({.Subject = c.subject, .Body = c.body, .To = u"ann@x.org"});
  // A refused message never reaches the send window, so its Close is queued only for runs expected
  // to go ahead.
  ScriptUpTo(c.warning ? EStage::kOptions : EStage::kSending);
  Click();
  EXPECT_EQ(PlaceOf(m_spMessage), sim::EPlace::Filed) << "saved before the check";
  if (c.warning) {
    EXPECT_THAT(BoxTexts(), ElementsAre(*c.warning));
    EXPECT_EQ(m_ui.Boxes().front().icon, ui::MessageIcon::kWarning);
    // Counting instead of comparing subjects lets the same check serve the case whose subject is
    // empty.
    EXPECT_EQ(SubjectsIn(sim::olFolderDrafts).size(), 1u) << "no copy made";
    EXPECT_TRUE(WindowOpen());
  } else {
    EXPECT_THAT(BoxTexts(), IsEmpty());
    EXPECT_THAT(DeliveredAddresses(), ElementsAre(u"ann@x.org"));
  }
}

// The check is for empty text, not for visible text: a single space and a bare line break both
// pass. The value 7 warns just as 1 does, so the option must not be tested for equality with 1.
INSTANTIATE_TEST_SUITE_P(
    Contents, SendCommandBlankTest,
    testing::Values(SBlankCase{"EmptySubject", 1, u"", u"x", u"Please enter a subject into the email."},
                    SBlankCase{"EmptyBody", 1, u"Hi", u"", u"Please enter the content into the email."},
                    SBlankCase{"SpacesAndLineBreaksPass", 1, u" ", u"\r\n", std::nullopt},
                    SBlankCase{"WarningOff", 0, u"", u"", std::nullopt},
                    SBlankCase{"AnyValueAboveOneWarns", 7, u"", u"x", u"Please enter a subject into the email."}),
    [](const auto& info) { return std::string(info.param.name); });

// Were the running mark left set, the second click would be ignored without a word and only one
// box would be recorded.
TEST_F(SendCommandTest, WithoutAnActiveWindowNothingHappensButTheWarning) {
  Click();
  Click();  // the running mark was cleared on the way out
  EXPECT_THAT(BoxTexts(), ElementsAre(u"Invalid Inspector!", u"Invalid Inspector!"));
  EXPECT_EQ(m_ui.Boxes().front().icon, ui::MessageIcon::kWarning);
  EXPECT_THAT(WindowsShown(), IsEmpty());
}

// The window itself is valid but shows a contact, so the refusal has to come from the type of its
// item and not from a missing window.
TEST_F(SendCommandTest, AWindowThatShowsNoMailMessageIsRefused) {
  host::Ref<host::IObject> spContact;
  ASSERT_EQ(m_state.Application->CreateItem(host::olContactItem, spContact), host::status::Ok);
  m_spWindow = m_outlook.NewInspector(spContact.Get());
  m_state.ActiveInspector = m_spWindow;
  Click();
  EXPECT_THAT(BoxTexts(), ElementsAre(u"This is not an email message."));
  EXPECT_THAT(WindowsShown(), IsEmpty());
}

TEST_F(SendCommandTest, AnItemThatFailsTheMailRequestIsRaisedAndTheNextClickWorks) {
  Compose(ToEveryone());
  // Only NoInterface means that the item is no mail message, which gives a polite warning, as in
  // the NotAMailItem case below. Any other failure of the request is raised as an exception, and
  // the running mark must be cleared on that path as well.
  m_outlook.Faults().Add({.Member = "MailItem.QueryInterface", .Result = host::status::Unexpected});
  EXPECT_THROW(Click(), std::runtime_error);
  EXPECT_FALSE(m_state.SendCommandRunning);
  EXPECT_THAT(WindowsShown(), IsEmpty());

  // The compose window is still open and active, so once the fault is gone the same message can be
  // sent without composing again.
  m_outlook.Faults().Clear();
  ScriptUpTo(EStage::kSending);
  Click();
  EXPECT_EQ(DeliveredAddresses().size(), 3u);
}

TEST_F(SendCommandTest, AClickWhileARunIsUnderWayDoesNothing) {
  Compose(ToEveryone());
  // The second command is a separate object, so what stops it can only be the running mark in the
  // shared state. It is clicked from inside both the Options and the send window, while the first
  // command is still waiting on them.
  CSendCommand second(m_state, m_options, m_ui, m_outlook.Threading(), m_os);
  OptionsScript().Do([&](const sim::CHeadlessDialogView&) { second.OnSendClick(); }).Click(kIdOptionsOk);
  SendScript().Do([&](const sim::CHeadlessDialogView&) { second.OnSendClick(); }).Wait(1s).Click(kIdSendClose);
  Click();
  EXPECT_THAT(WindowsShown(), ElementsAre(kIdOptionsDlg, kIdGetEmailAddressesDlg, kIdSendEmailDlg));
  EXPECT_THAT(BoxTexts(), IsEmpty());
  EXPECT_THAT(DeliveredAddresses(), ElementsAre(u"bob@x.org", u"carl@x.org", u"ann@x.org"));
  EXPECT_FALSE(m_state.SendCommandRunning);
}

TEST_F(SendCommandTest, TheWindowClosedIsTheOneTheCommandStartedWith) {
  Compose(ToEveryone());
  const host::Ref<host::IMailItem> spOther = m_outlook.NewMail({.Subject = u"Other"});
  const host::Ref<host::IInspector> spOtherWindow = m_outlook.NewInspector(spOther.Get());
  // The user switches windows while Options is open. The command must hold on to the window it
  // started with; reading the active one again at the end would close the wrong window.
  OptionsScript()
      .Do([&](const sim::CHeadlessDialogView&) {
        m_outlook.Activate(spOtherWindow.Get());
        m_state.ActiveInspector = spOtherWindow;
      })
      .Click(kIdOptionsOk);
  SendScript().Wait(1s).Click(kIdSendClose);
  Click();
  EXPECT_FALSE(WindowOpen());
  EXPECT_TRUE(m_outlook.IsOpen(spOtherWindow.Get()));
  EXPECT_EQ(DeliveredAddresses().size(), 3u);
}

// The fault is a function because the case table is built before any message exists, while some
// faults must be tied to the composed message. The remaining fields state the expected outcome:
// boxes, deliveries, whether the window closed, and the subjects left in the two folders.
struct SFaultCase {
  const char* name;
  std::function<sim::SFault(const host::Ref<host::IMailItem>& spMessage)> fault;
  EStage stage;
  std::vector<std::u16string> boxes;
  std::size_t nDelivered;
  bool bWindowClosed;
  std::vector<std::u16string> drafts;
  std::vector<std::u16string> deletedItems{};
  int nQuestionAnswer = 0;  // how the user answers the text-file question, when it comes
};

void PrintTo(const SFaultCase& c, std::ostream* out) { *out << c.name; }

class SendCommandFaultTest : public SendCommandTest, public testing::WithParamInterface<SFaultCase> {};

TEST_P(SendCommandFaultTest, EachHostFailureHasItsOutcome) {
  const SFaultCase& c = GetParam();
  Compose(ToEveryone());
  // The fault is added after Compose, so it can name the message and so that calls made while
  // composing neither fail nor count towards NthCall.
  m_outlook.Faults().Add(c.fault(m_spMessage));
  if (c.nQuestionAnswer != 0) m_ui.User().AnswerBox(std::u16string(kQuestion), c.nQuestionAnswer);
  ScriptUpTo(c.stage);
  Click();
  EXPECT_THAT(BoxTexts(), testing::ElementsAreArray(c.boxes));
  EXPECT_EQ(DeliveredAddresses().size(), c.nDelivered);
  EXPECT_EQ(WindowOpen(), !c.bWindowClosed);
  EXPECT_THAT(SubjectsIn(sim::olFolderDrafts), testing::ElementsAreArray(c.drafts));
  EXPECT_THAT(SubjectsIn(host::olFolderDeletedItems), testing::ElementsAreArray(c.deletedItems));
  EXPECT_THAT(SubjectsIn(sim::olFolderSentMail), IsEmpty());
  EXPECT_FALSE(m_state.SendCommandRunning);
}

// The fault applies to the member on whatever object it is called, optionally at a given call.
// With a result of Ok the call reports success but hands back nothing, which the command must
// treat like a failure.
std::function<sim::SFault(const host::Ref<host::IMailItem>&)> On(std::string member,
                                                                 host::Status result = host::status::Fail,
                                                                 std::uint32_t nthCall = 0) {
  return [=](const host::Ref<host::IMailItem>&) { return sim::SFault{.Member = member, .Result = result, .NthCall = nthCall}; };
}

// Tying the fault to the composed message leaves the same member working on its copies.
std::function<sim::SFault(const host::Ref<host::IMailItem>&)> OnMessage(std::string member,
                                                                        host::Status result = host::status::Fail) {
  return [=](const host::Ref<host::IMailItem>& sp) {
    return sim::SFault{.Member = member, .Result = result, .Instance = sp.Get()};
  };
}

// The case lists hold std::u16string, to which a string view does not convert implicitly, hence
// these two named strings.
const std::u16string kSubjectText(kSubject);
const std::u16string kMarkerText(kTemplateMarker);

// The expected Drafts show how far the run got: empty before the message is saved, one subject
// once it is, and two once the template copy exists. Call numbers pick the object, since the
// original comes first: the second get_Recipients, get_Count or Save belongs to the copy. Failures
// up to and including gathering end the run with the window open, whereas failures while emptying,
// saving or discarding the copy do not stop the three deliveries.
INSTANTIATE_TEST_SUITE_P(
    Faults, SendCommandFaultTest,
    testing::Values(
        SFaultCase{"CurrentItemFails", On("Inspector.get_CurrentItem"), EStage::kNone,
                   {u"This is not an email message."}, 0, false, {}},
        SFaultCase{"CurrentItemGivesNothing", On("Inspector.get_CurrentItem", host::status::Ok), EStage::kNone,
                   {u"This is not an email message."}, 0, false, {}},
        SFaultCase{"NotAMailItem", OnMessage("MailItem.QueryInterface", host::status::NoInterface), EStage::kNone,
                   {u"This is not an email message."}, 0, false, {}},
        SFaultCase{"SaveFails", OnMessage("MailItem.Save"), EStage::kOptions, {u"Failed to save the email!"}, 0,
                   false, {}},
        SFaultCase{"SubjectUnreadableCountsAsBlank", OnMessage("MailItem.get_Subject"), EStage::kOptions,
                   {u"Please enter a subject into the email."}, 0, false, {kSubjectText}},
        SFaultCase{"BodyUnreadableCountsAsBlank", OnMessage("MailItem.get_Body"), EStage::kOptions,
                   {u"Please enter the content into the email."}, 0, false, {kSubjectText}},
        SFaultCase{"RecipientsUnreadable", OnMessage("MailItem.get_Recipients"), EStage::kOptions, {}, 0, false,
                   {kSubjectText}},
        SFaultCase{"RecipientCountUnreadableCountsAsNone", On("Recipients.get_Count", host::status::Fail, 1),
                   EStage::kOptions, {std::u16string(kQuestion), std::u16string(kChooseRecipients)}, 0, false,
                   {kSubjectText}, {}, ui::kIdNo},
        SFaultCase{"CopyFails", On("MailItem.Copy"), EStage::kOptions, {u"Can't copy the source email!"}, 0, false,
                   {kSubjectText}},
        SFaultCase{"CopyGivesNothing", On("MailItem.Copy", host::status::Ok), EStage::kOptions,
                   {u"Can't copy the source email!"}, 0, false, {kSubjectText}},
        SFaultCase{"CopysRecipientsUnreadable", On("MailItem.get_Recipients", host::status::Fail, 2), EStage::kOptions,
                   {u"Can't get recipients from the copied email!"}, 0, false, {kSubjectText, kSubjectText}},
        SFaultCase{"RemovalFailsAndIsIgnored", On("Recipients.Remove"), EStage::kSending, {}, 3, true,
                   {kSubjectText}},
        // The template then keeps its recipients, but each copy's To line replaces them all.
        SFaultCase{"CopysRecipientCountUnreadable", On("Recipients.get_Count", host::status::Fail, 2),
                   EStage::kSending, {}, 3, true, {kSubjectText}},
        SFaultCase{"CopysSaveFailsAndIsIgnored", On("MailItem.Save", host::status::Fail, 2), EStage::kSending, {}, 3,
                   true, {kSubjectText}},
        SFaultCase{"GatheringCannotReachTheMessage", On("Threading.HandOver"), EStage::kGathering,
                   {u"Failed to get the source email!"}, 0, false, {kSubjectText, kSubjectText}},
        SFaultCase{"TemplateCannotBeMoved", On("MailItem.Move"), EStage::kSending, {}, 3, true,
                   {kSubjectText, kMarkerText}},
        SFaultCase{"TemplateCannotBeDeleted", On("MailItem.Delete"), EStage::kSending, {}, 3, true, {kSubjectText},
                   {kMarkerText}},
        SFaultCase{"CloseFailsAndIsIgnored", On("Inspector.Close"), EStage::kSending, {}, 3, false, {kSubjectText}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane
