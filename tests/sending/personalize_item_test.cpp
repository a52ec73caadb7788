/*
 * Runs PersonalizeItem on simulated mail items and checks the subject, body and HTML body that the
 * simulator holds afterwards. The parameterised cases put a logging wrapper between the function
 * and the item, so the exact order of reads and writes is checked along with the resulting texts.
 * Faults registered with the simulator make chosen members fail, which shows that trouble with one
 * text does not stop work on the next. Two further tests call the function on the item directly,
 * one for HTML escaping and one for the compiled texts that several copies share through a single
 * SCompiledTexts object.
 */
#include "sending/personalize_item.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/mapi_folder.h"
#include "host/object_base.h"
#include "host/recipients.h"
#include "sim/outlook/outlook.h"

namespace solvane {
namespace {

using ::testing::ElementsAreArray;

// Passes every call on to a simulated mail item and logs the name of each, so a test sees which texts
// were read and which were written back.
class CLoggingMailItem final : public host::Implements<host::IMailItem> {
 public:
  // Shares the item that the test inspects afterwards, so writes made through the wrapper show up
  // in the simulator's state.
  explicit CLoggingMailItem(host::Ref<host::IMailItem> spInner) : m_spInner(std::move(spInner)) {}

  // The wrapper lives on the test's stack, so reference counting is switched off: both methods
  // return a constant and neither destroys the object.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }

  // The inner call is an argument of Log, so it has finished before its name is recorded. A member
  // that fails is therefore logged just like one that succeeds.
  host::Status get_Body(std::u16string& out) override { return Log("get_Body", m_spInner->get_Body(out)); }
  host::Status put_Body(const std::u16string& value) override { return Log("put_Body", m_spInner->put_Body(value)); }
  host::Status get_HTMLBody(std::u16string& out) override {
    return Log("get_HTMLBody", m_spInner->get_HTMLBody(out));
  }
  host::Status put_HTMLBody(const std::u16string& value) override {
    return Log("put_HTMLBody", m_spInner->put_HTMLBody(value));
  }
  host::Status get_Subject(std::u16string& out) override { return Log("get_Subject", m_spInner->get_Subject(out)); }
  host::Status put_Subject(const std::u16string& value) override {
    return Log("put_Subject", m_spInner->put_Subject(value));
  }
  host::Status get_BodyFormat(std::int32_t& out) override {
    return Log("get_BodyFormat", m_spInner->get_BodyFormat(out));
  }
  host::Status get_Sent(bool& out) override { return Log("get_Sent", m_spInner->get_Sent(out)); }
  host::Status get_Recipients(host::Ref<host::IRecipients>& out) override {
    return Log("get_Recipients", m_spInner->get_Recipients(out));
  }
  host::Status put_To(const std::u16string& value) override { return Log("put_To", m_spInner->put_To(value)); }
  host::Status put_DeleteAfterSubmit(bool value) override {
    return Log("put_DeleteAfterSubmit", m_spInner->put_DeleteAfterSubmit(value));
  }
  host::Status Copy(host::Ref<host::IObject>& out) override { return Log("Copy", m_spInner->Copy(out)); }
  host::Status Delete() override { return Log("Delete", m_spInner->Delete()); }
  host::Status Move(host::IMAPIFolder* destination, host::Ref<host::IObject>& moved) override {
    return Log("Move", m_spInner->Move(destination, moved));
  }
  host::Status Save() override { return Log("Save", m_spInner->Save()); }
  host::Status Send() override { return Log("Send", m_spInner->Send()); }

  // Names appear in call order and without the "MailItem." prefix that the fault list uses.
  const std::vector<std::string>& Calls() const { return m_arrCalls; }

 private:
  // Hands the inner status back unchanged. Swallowing it here would hide the injected faults from
  // PersonalizeItem and make the failure cases pass through the success path.
  host::Status Log(const char* member, host::Status st) {
    m_arrCalls.emplace_back(member);
    return st;
  }

  host::Ref<host::IMailItem> m_spInner;
  std::vector<std::string> m_arrCalls;
};

// DistListName is left unset, because no text in these tests uses the list macro.
SRecipientItem Mary() {
  SRecipientItem record;
  record.FullName = u"Mary Ann Lee";
  record.FirstName = u"Mary";
  record.LastName = u"Lee";
  record.EmailAddress = u"mary@example.com";
  return record;
}

// One row of the tables below: the mail before the call, the faults to inject, and the texts and
// calls that must result.
struct SPersonalizeCase {
  const char* name;
  sim::SNewMail mail;
  std::vector<std::string> faults;  // members that fail
  sim::SNewMail expected;           // subject, body and HTML body afterwards
  // Compared as an ordered, complete list, so an extra read or an unneeded write fails the case
  // too.
  std::vector<std::string> calls;
  bool personalised = true;  // every text that had to be read and written back was
};

// Found by GoogleTest through argument-dependent lookup, so a failure message shows the case's
// name and not a dump of the struct's bytes.
void PrintTo(const SPersonalizeCase& c, std::ostream* os) { *os << c.name; }

class PersonalizeItemTest : public ::testing::TestWithParam<SPersonalizeCase> {
 protected:
  // GoogleTest builds a new fixture for each case, so faults added by one case cannot reach the
  // next.
  sim::COutlook m_outlook;
};

TEST_P(PersonalizeItemTest, PersonalisesTheTextsOfTheCopyAndWritesBackOnlyChangedOnes) {
  const SPersonalizeCase& c = GetParam();
  const host::Ref<host::IMailItem> spMail = m_outlook.NewMail(c.mail);
  // Fault names carry the object's type, as in "MailItem.put_Body".
  for (const std::string& member : c.faults) m_outlook.Faults().Add({member});
  CLoggingMailItem logged(spMail);

  // Starts empty for each case, so nothing compiled for another case's texts plays a part here.
  SCompiledTexts compiled;
  EXPECT_EQ(PersonalizeItem(logged, Mary(), compiled), c.personalised);
  EXPECT_THAT(logged.Calls(), ElementsAreArray(c.calls));
  // Asks the simulator and not the wrapper. The check adds nothing to the call log, and it still
  // works in cases where get_Subject or get_HTMLBody is set to fail.
  const auto state = m_outlook.InspectMail(spMail.Get());
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->Current.Subject, c.expected.Subject);
  EXPECT_EQ(state->Current.Body, c.expected.Body);
  EXPECT_EQ(state->Current.HTMLBody, c.expected.HTMLBody);
}

// Fills all three texts whatever the format is. A case can then hold a macro in the body that does
// not belong to its format and prove that this body stays as it was.
sim::SNewMail Mail(std::int32_t nFormat, std::u16string subject, std::u16string body, std::u16string html) {
  sim::SNewMail mail;
  mail.BodyFormat = nFormat;
  mail.Subject = std::move(subject);
  mail.Body = std::move(body);
  mail.HTMLBody = std::move(html);
  return mail;
}

constexpr std::int32_t kPlain = host::olFormatPlain;
constexpr std::int32_t kHtml = host::olFormatHTML;
constexpr std::int32_t kRich = host::olFormatRichText;
// Matches none of the three formats above, so neither body is chosen.
constexpr std::int32_t kUnspecified = 0;

// The plain form of a macro, searched for in subjects and plain text bodies.
const std::u16string kHello = u"Hello <%RECIPIENT_FIRST_NAME%>";
// The form a macro takes in HTML source, where its angle brackets are escaped.
const std::u16string kHtmlHello = u"<p>Dear &lt;%RECIPIENT_FULL_NAME%&gt;,</p>";

// The format decides which body is touched: plain text uses Body, while HTML and rich text use
// HTMLBody. In PlainTextBody the HTML text keeps its macro, and in HtmlBody the plain text does. A
// text without a matching macro is read but not written, so "News" and "See you." have no put
// call. The last case puts the plain form into HTMLBody, where only the escaped form counts, so
// nothing changes there. None of these cases is a failure, so personalised keeps its default of
// true.
INSTANTIATE_TEST_SUITE_P(
    Formats, PersonalizeItemTest,
    ::testing::Values(
        SPersonalizeCase{"PlainTextBody", Mail(kPlain, kHello, u"To <%RECIPIENT_EMAIL_ADDRESS%>.", kHtmlHello), {},
                         Mail(kPlain, u"Hello Mary", u"To mary@example.com.", kHtmlHello),
                         {"get_Subject", "put_Subject", "get_BodyFormat", "get_Body", "put_Body"}},
        SPersonalizeCase{"HtmlBody", Mail(kHtml, kHello, kHello, kHtmlHello), {},
                         Mail(kHtml, u"Hello Mary", kHello, u"<p>Dear Mary Ann Lee,</p>"),
                         {"get_Subject", "put_Subject", "get_BodyFormat", "get_HTMLBody", "put_HTMLBody"}},
        SPersonalizeCase{"RichTextGoesThroughHtmlBody", Mail(kRich, u"News", kHello, kHtmlHello), {},
                         Mail(kRich, u"News", kHello, u"<p>Dear Mary Ann Lee,</p>"),
                         {"get_Subject", "get_BodyFormat", "get_HTMLBody", "put_HTMLBody"}},
        SPersonalizeCase{"UnspecifiedFormatLeavesBodies", Mail(kUnspecified, kHello, kHello, kHtmlHello), {},
                         Mail(kUnspecified, u"Hello Mary", kHello, kHtmlHello),
                         {"get_Subject", "put_Subject", "get_BodyFormat"}},
        SPersonalizeCase{"PlainBodyWithoutMacroIsNotWrittenBack", Mail(kPlain, kHello, u"See you.", u""), {},
                         Mail(kPlain, u"Hello Mary", u"See you.", u""),
                         {"get_Subject", "put_Subject", "get_BodyFormat", "get_Body"}},
        SPersonalizeCase{"HtmlBodyWithOnlyPlainFormIsNotWrittenBack", Mail(kHtml, u"Hi", u"", kHello), {},
                         Mail(kHtml, u"Hi", u"", kHello), {"get_Subject", "get_BodyFormat", "get_HTMLBody"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed read skips the write of that text only. With get_Subject failing, the subject keeps its
// macro while the body still becomes "Hello Mary". When the format cannot be read there is no way
// to pick a body, so neither is opened. A failed put_Subject does not prevent the attempt at
// put_Body, and both names are in the log although neither text changed. Each case expects false,
// which is how the caller learns that some text was not personalised.
INSTANTIATE_TEST_SUITE_P(
    Failures, PersonalizeItemTest,
    ::testing::Values(
        SPersonalizeCase{"FailedSubjectReadStillPersonalisesBody",
                         Mail(kPlain, kHello, kHello, u""), {"MailItem.get_Subject"},
                         Mail(kPlain, kHello, u"Hello Mary", u""),
                         {"get_Subject", "get_BodyFormat", "get_Body", "put_Body"}, false},
        SPersonalizeCase{"FailedFormatReadLeavesBody", Mail(kPlain, kHello, kHello, u""),
                         {"MailItem.get_BodyFormat"}, Mail(kPlain, u"Hello Mary", kHello, u""),
                         {"get_Subject", "put_Subject", "get_BodyFormat"}, false},
        SPersonalizeCase{"FailedHtmlReadWritesNothing", Mail(kHtml, u"Hi", u"", kHtmlHello),
                         {"MailItem.get_HTMLBody"}, Mail(kHtml, u"Hi", u"", kHtmlHello),
                         {"get_Subject", "get_BodyFormat", "get_HTMLBody"}, false},
        SPersonalizeCase{"FailedWritesDoNotStopTheOthers", Mail(kPlain, kHello, kHello, u""),
                         {"MailItem.put_Subject", "MailItem.put_Body"}, Mail(kPlain, kHello, kHello, u""),
                         {"get_Subject", "put_Subject", "get_BodyFormat", "get_Body", "put_Body"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same name goes into a plain subject and into HTML source, and only the second may be
// escaped. Escaping both would show "&lt;b&gt;" to the reader of the subject; escaping neither
// would let the name act as markup in the body.
TEST(PersonalizeItemHtmlTest, NameWithMarkupIsEscapedInHtmlButNotInSubject) {
  sim::COutlook outlook;
  const host::Ref<host::IMailItem> spMail = outlook.NewMail(
      Mail(kHtml, u"For <%RECIPIENT_FULL_NAME%>", u"", u"<p>&lt;%RECIPIENT_FULL_NAME%&gt;</p>"));
  SRecipientItem record = Mary();
  record.FullName = u"<b>A&B</b>";

  SCompiledTexts compiled;
  EXPECT_TRUE(PersonalizeItem(*spMail.Get(), record, compiled));

  const auto state = outlook.InspectMail(spMail.Get());
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->Current.Subject, u"For <b>A&B</b>");
  EXPECT_EQ(state->Current.HTMLBody, u"<p>&lt;b&gt;A&amp;B&lt;/b&gt;</p>");
}

// The first copy compiles the texts; a later copy with the same texts is personalised through them and
// one whose texts differ from its own, as ReplaceMacros would.
TEST(PersonalizeItemCompiledTest, CopiesShareTheCompiledTextsAndADifferentTextIsPersonalisedAsItIs) {
  sim::COutlook outlook;
  const sim::SNewMail first = Mail(kHtml, kHello, u"", kHtmlHello);
  // Uses macros that do not occur in the first mail, so applying the texts compiled for that one
  // would give a visibly wrong result.
  const sim::SNewMail other = Mail(kHtml, u"To <%RECIPIENT_EMAIL_ADDRESS%>", u"", u"<p>&lt;%RECIPIENT_LAST_NAME%&gt;</p>");
  // Declared outside the loop so that what the first copy compiles is still there for the second
  // and third.
  SCompiledTexts compiled;
  struct SCopy {
    // A reference is enough, since both mails outlive the loop.
    const sim::SNewMail& mail;
    std::u16string subject;
    std::u16string html;
  };
  for (const SCopy& copy : {SCopy{first, u"Hello Mary", u"<p>Dear Mary Ann Lee,</p>"},
                            SCopy{first, u"Hello Mary", u"<p>Dear Mary Ann Lee,</p>"},
                            SCopy{other, u"To mary@example.com", u"<p>Lee</p>"}}) {
    // Each pass needs a new item, because personalising replaces the macros in the item itself.
    const host::Ref<host::IMailItem> spMail = outlook.NewMail(copy.mail);
    EXPECT_TRUE(PersonalizeItem(*spMail.Get(), Mary(), compiled));
    const auto state = outlook.InspectMail(spMail.Get());
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->Current.Subject, copy.subject);
    EXPECT_EQ(state->Current.HTMLBody, copy.html);
  }
  // After the third copy the compiled texts are still those of the first mail: a differing text is
  // handled on its own and does not replace them.
  ASSERT_TRUE(compiled.Subject && compiled.HtmlBody);
  EXPECT_EQ(compiled.Subject->Text(), kHello);
  EXPECT_EQ(compiled.HtmlBody->Text(), kHtmlHello);
  // All three mails are HTML, so the plain body was not read and nothing was compiled for it.
  EXPECT_FALSE(compiled.PlainBody);
}

}  // namespace
}  // namespace solvane
