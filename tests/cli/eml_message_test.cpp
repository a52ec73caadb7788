#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <string>

#include "cli/mime/eml_message.h"
#include "cli/mime/gobject_ref.h"
#include "host/mail_item.h"
#include "sim/outlook/values.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

// StartGMime runs again for each test, so it has to bear repeated calls in one process.
class EmlTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGMime(); }
};

// The headers must end with their own line break; the one added here then forms the blank line
// that ends them. With empty headers the message starts with that blank line.
std::string Eml(std::string_view headers, std::string_view body) {
  return std::string(headers) + "\r\n" + std::string(body);
}

TEST_F(EmlTest, APlainMessageGivesItsSubjectBodyAndRecipientsWithGroupsAsLists) {
  const SEmlMessage message = ReadEml(Eml(
      "From: Sam Sender <sam@example.org>\r\n"
      "Reply-To: replies@example.org\r\n"
      "To: \"Smith, John\" <John.Smith@Example.com>, Team: ann@x.org, Bo <bo@y.org>;\r\n"
      "Cc: =?UTF-8?Q?Zo=C3=AB?= <zoe@x.org>\r\n"
      "Bcc: hidden@x.org\r\n"
      "Subject: =?UTF-8?B?SGVsbG8gPCVSRUNJUElFTlRfRklSU1RfTkFNRSU+IOKYlQ==?=\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n",
      "Dear <%RECIPIENT_FIRST_NAME%>,=0D=0Acaf=C3=A9\r\n"));
  const sim::SNewMail& mail = message.Mail;
  EXPECT_EQ(mail.Subject, u"Hello <%RECIPIENT_FIRST_NAME%> \u2615");
  EXPECT_EQ(mail.BodyFormat, host::olFormatPlain);
  EXPECT_EQ(mail.Body.Text().substr(0, 36), u"Dear <%RECIPIENT_FIRST_NAME%>,\r\ncaf\u00E9");
  EXPECT_TRUE(mail.HTMLBody.empty());

  ASSERT_EQ(mail.Recipients.size(), 4u);
  EXPECT_EQ(mail.Recipients[0].Name, u"Smith, John");
  EXPECT_EQ(mail.Recipients[0].Address, u"John.Smith@Example.com");
  EXPECT_FALSE(mail.Recipients[0].Members.has_value());
  const sim::SNewRecipient& team = mail.Recipients[1];
  EXPECT_EQ(team.Name, u"Team");
  ASSERT_TRUE(team.Members.has_value());
  ASSERT_EQ(team.Members->size(), 2u);
  EXPECT_EQ((*team.Members)[0].Name, u"ann@x.org");  // no display name: the address stands for it
  EXPECT_EQ((*team.Members)[1].Name, u"Bo");
  EXPECT_EQ(mail.Recipients[2].Name, u"Zo\u00EB");
  EXPECT_EQ(mail.Recipients[2].Type, sim::olCC);
  EXPECT_EQ(mail.Recipients[3].Address, u"hidden@x.org");
  EXPECT_EQ(mail.Recipients[3].Type, sim::olBCC);

  EXPECT_EQ(message.Sender.EnvelopeFrom, "sam@example.org");
  EXPECT_NE(message.Sender.From.find("sam@example.org"), std::string::npos);
  EXPECT_EQ(message.Sender.ReplyTo, "replies@example.org");
}

TEST_F(EmlTest, AGroupThatNamesNobodyIsNoRecipient) {
  EXPECT_TRUE(ReadEml(Eml("To: undisclosed-recipients:;\r\n", "x")).Mail.Recipients.empty());
  const SEmlMessage message = ReadEml(Eml("To: undisclosed-recipients: ;\r\nCc: Team: ann@x.org;, Nobody:;\r\n", "x"));
  ASSERT_EQ(message.Mail.Recipients.size(), 1u);
  EXPECT_EQ(message.Mail.Recipients[0].Name, u"Team");
}

TEST_F(EmlTest, RawHeaderBytesThatAreNotUtf8AreReadInTheBodysCharsetElseAsWindows1252) {
  // Raw bytes carry no charset of their own, so the one of the body is borrowed: read as KOI8-R,
  // F0 D2 C9 D7 C5 D4 is a Russian word.
  const SEmlMessage koi8 = ReadEml(Eml("Subject: \xF0\xD2\xC9\xD7\xC5\xD4\r\nContent-Type: text/plain; charset=koi8-r\r\n", "x"));
  EXPECT_EQ(koi8.Mail.Subject, u"\u041F\u0440\u0438\u0432\u0435\u0442");
  // Without a charset the fallback is Windows-1252 and not Latin-1. Byte 80 shows the difference:
  // it is the euro sign in the first and a control character in the second.
  const SEmlMessage latin = ReadEml(Eml("Subject: caf\xE9 \x80\r\nTo: Ren\xE9 <rene@x.org>\r\n", "caf\xE9"));
  EXPECT_EQ(latin.Mail.Subject, u"caf\u00E9 \u20AC");
  EXPECT_EQ(latin.Mail.Recipients.at(0).Name, u"Ren\u00E9");
  EXPECT_EQ(latin.Mail.Body, u"caf\u00E9") << "a body without a charset and not UTF-8 is Windows-1252 too";
}

TEST_F(EmlTest, AnMboxLineABareTextTypeAndAMessageOfAttachmentsOnlyAreRead) {
  // The first line is an mbox separator and not a header, the lines end with a bare LF, and the
  // type lacks its subtype. The message is still read as plain text, with its line end turned into
  // CR LF.
  const SEmlMessage mbox = ReadEml("From sam@x.org Thu Dec 24 10:00:00 2026\nSubject: s\nContent-Type: text\n\nhello\n");
  EXPECT_EQ(mbox.Mail.Subject, u"s");
  EXPECT_EQ(mbox.Mail.BodyFormat, host::olFormatPlain);
  EXPECT_EQ(mbox.Mail.Body, u"hello\r\n");
  // A message without a text part gives an empty body and no error.
  const SEmlMessage image = ReadEml(Eml("Subject: s\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n", "iVBO\r\n"));
  EXPECT_EQ(image.Mail.Body, u"");
}

TEST_F(EmlTest, RawUtf8HeadersAndALatin1BodyAreRead) {
  const SEmlMessage message = ReadEml(Eml(
      "From: sam@example.org\r\nTo: J\xC3\xBCrgen <j@x.de>\r\nSubject: Gr\xC3\xBC\xC3\x9F" "e\r\n"
      "Content-Type: text/plain; charset=iso-8859-1\r\n",
      "Gr\xFC\xDF" "e\r\n"));
  EXPECT_EQ(message.Mail.Subject, u"Gr\u00FC\u00DFe");
  EXPECT_EQ(message.Mail.Recipients.at(0).Name, u"J\u00FCrgen");
  EXPECT_EQ(message.Mail.Body.Text().substr(0, 5), u"Gr\u00FC\u00DFe");
}

TEST_F(EmlTest, NeighbouringBase64WordsInHeadersAreReadWholeAndTheBodyIsLeftAsItIs) {
  // Blanks between neighbouring encoded words are not part of the text, so the blank in "Hello
  // world" has to come from inside the second word. In the To header the two words stand on
  // separate lines and must still join into one name.
  const std::string strWords = "=?UTF-8?B?SGVsbG8=?= =?UTF-8?B?IHdvcmxk?=";  // "Hello" " world"
  const SEmlMessage message = ReadEml(Eml("Subject: " + strWords + "\r\nTo: =?utf-8?b?0JDQvdC90LA=?=\r\n"
                                          " =?utf-8?b?0JrQsA==?= <ann@x.org>\r\n",
                                          strWords + "\r\n"));
  EXPECT_EQ(message.Mail.Subject, u"Hello world");
  EXPECT_EQ(message.Mail.Recipients.at(0).Name, u"\u0410\u043D\u043D\u0430\u041A\u0430");
  // Encoded words have a meaning in headers alone; in a body they are plain characters.
  EXPECT_EQ(message.Mail.Body, text::FromUtf8(strWords + "\r\n"));
}

TEST_F(EmlTest, HeaderTextsLoseTheBlanksAroundThemAndNamesKeepOneBetweenWords) {
  // The encoded subject starts with a line feed and a blank once decoded, so trimming has to
  // happen after decoding. In the second address the blank between the two pieces and the one
  // written as "_" must end up as one.
  const SEmlMessage message = ReadEml(Eml("Subject: =?utf-8?q?=0A_Hi_there_?=\r\n"
                                          "To: \"  Smith,  John \" <john@x.org>, \"Ann\" =?utf-8?q?_Bo?= <ann@x.org>\r\n",
                                          "b"));
  EXPECT_EQ(message.Mail.Subject, u"Hi there");
  ASSERT_EQ(message.Mail.Recipients.size(), 2u);
  EXPECT_EQ(message.Mail.Recipients[0].Name, u"Smith, John");
  EXPECT_EQ(message.Mail.Recipients[1].Name, u"Ann Bo");
}

TEST_F(EmlTest, HtmlBodiesGiveFormatTwoWithAPlainTextBody) {
  const SEmlMessage html = ReadEml(Eml("Subject: s\r\nContent-Type: text/html; charset=utf-8\r\n",
                                       "<html><body><p>Hi &lt;%RECIPIENT_FULL_NAME%&gt;</p></body></html>"));
  EXPECT_EQ(html.Mail.BodyFormat, host::olFormatHTML);
  EXPECT_EQ(html.Mail.HTMLBody, u"<html><body><p>Hi &lt;%RECIPIENT_FULL_NAME%&gt;</p></body></html>");
  // There is no plain part here, so the text is made from the HTML: tags go and entities are
  // decoded, which turns the escaped macro into its plain form.
  EXPECT_EQ(html.Mail.Body, u"Hi <%RECIPIENT_FULL_NAME%>");

  const SEmlMessage alternative = ReadEml(Eml(
      "Subject: s\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"b\"\r\n",
      "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nplain text\r\n"
      "--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<b>rich</b>\r\n--b--\r\n"));
  EXPECT_EQ(alternative.Mail.BodyFormat, host::olFormatHTML);
  // With both parts there, the plain one is used as written and not made from the HTML. The line
  // break before a boundary belongs to the boundary, so the text ends without one.
  EXPECT_EQ(alternative.Mail.Body, u"plain text");
  EXPECT_EQ(alternative.Mail.HTMLBody, u"<b>rich</b>");
}

struct SBadCase {
  // Also serves as the test's name through the generator at the end of the table, so it must be
  // unique and made of letters and digits.
  const char* name;
  std::string eml;
  std::string_view why;  // a part of the error line
};

// Taking EmlTest as a base starts GMime for the table's cases as well.
class BadEmlTest : public EmlTest, public ::testing::WithParamInterface<SBadCase> {};

TEST_P(BadEmlTest, IsRefusedWithOneLineSayingWhy) {
  try {
    ReadEml(GetParam().eml);
    FAIL() << "accepted";
  } catch (const CBadInput& error) {
    const std::string strWhat = error.what();
    EXPECT_NE(strWhat.find(GetParam().why), std::string::npos) << "what: " << strWhat;
    // The message must stay on one line, even when it quotes pieces of the input.
    EXPECT_EQ(strWhat.find('\n'), std::string::npos);
  }
}

// A multipart/mixed message of a text part and the given parts (each after its own delimiter line).
std::string Mixed(std::string_view parts) {
  // The text part is number 1, so the first given part is number 2 in the errors the table
  // expects. The given text starts with its own part headers and may hold further "--b" lines to
  // add more parts.
  return Eml("Content-Type: multipart/mixed; boundary=b\r\n",
             "--b\r\nContent-Type: text/plain\r\n\r\nhello\r\n--b\r\n" + std::string(parts) + "\r\n--b--\r\n");
}

// Multiparts nested `n` deep around one text part.
std::string Nested(int n) {
  std::string strBody = "Content-Type: text/plain\r\n\r\nx";
  // Works from the inside out: each turn wraps the text so far as the single part of a new
  // multipart. The text begins with its own Content-Type header at each stage, so it can serve as
  // a part and, in the end, as the rest of the message's headers.
  for (int i = 0; i < n; ++i) {
    // Each level needs its own boundary, or the closing line of an inner level would end an outer
    // one.
    const std::string strBoundary = "b" + std::to_string(i);
    strBody = "Content-Type: multipart/mixed; boundary=" + strBoundary + "\r\n\r\n--" + strBoundary + "\r\n" + strBody +
              "\r\n--" + strBoundary + "--";
  }
  return "Subject: s\r\n" + strBody + "\r\n";
}

std::string ManyAddresses(std::size_t n) {
  std::string strTo = "To: ";
  for (std::size_t i = 0; i < n; ++i) strTo += (i ? ",\r\n a" : "a") + std::to_string(i) + "@x.org";
  return strTo + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadEmlTest,
    ::testing::Values(
        SBadCase{"Empty", "", "empty"},
        SBadCase{"NoHeaderLines", "just some text\r\nand more\r\n", "not a mail message"},
        SBadCase{"NonUtf8BodyDeclaredUtf8", Eml("Content-Type: text/plain; charset=utf-8\r\n", "caf\xE9"),
                 "not UTF-8"},
        SBadCase{"UnknownCharset", Eml("Content-Type: text/plain; charset=x-klingon\r\n", "x"),
                 "the character set \"x-klingon\", which is not known"},
        SBadCase{"UnknownTransferEncoding", Mixed("Content-Type: image/png\r\nContent-Transfer-Encoding: x-gzip64\r\n\r\nxx"),
                 "part 2 (image/png): the transfer encoding \"x-gzip64\" is not known"},
        SBadCase{"BrokenBase64", Mixed("Content-Type: application/pdf\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBE*Rg==\r\n"),
                 "part 2 (application/pdf): its base64 content holds characters that are not base64"},
        SBadCase{"BoundaryNeverStartsAPart",
                 Eml("Content-Type: multipart/mixed; boundary=b\r\n", "--bb\r\nContent-Type: text/plain\r\n\r\nx\r\n"),
                 "the message body (multipart/mixed): its boundary \"b\" never starts a part"},
        SBadCase{"NoBoundaryAroundAMacro",
                 Mixed("Content-Type: multipart/alternative\r\n\r\n--x\r\nContent-Type: text/plain\r\n\r\nDear <%COMPANY%>"),
                 "part 2 (multipart/alternative) has no boundary, so its parts cannot be told apart, and it holds a macro"},
        SBadCase{"NoBoundaryAroundAnHtmlMacro",
                 Eml("Content-Type: multipart/related\r\n", "<p>Dear &lt;%RECIPIENT_FIRST_NAME%&gt;</p>"),
                 "the message body (multipart/related) has no boundary"},
        SBadCase{"SameContentIdTwice",
                 Mixed("Content-Type: image/png\r\nContent-ID: <a@x>\r\n\r\n\r\n--b\r\n"
                       "Content-Type: image/png\r\nContent-ID: <a@x>\r\n\r\n"),
                 "part 3 (image/png) has the Content-ID <a@x>, which an earlier part has too"},
        SBadCase{"Encrypted",
                 Eml("Content-Type: multipart/encrypted; protocol=\"application/pgp-encrypted\"; boundary=b\r\n",
                     "--b\r\nContent-Type: application/pgp-encrypted\r\n\r\nVersion: 1\r\n--b--\r\n"),
                 "the message is encrypted"},
        SBadCase{"SmimeEncrypted", Eml("Content-Type: application/pkcs7-mime; smime-type=enveloped-data\r\n", "MIAG"),
                 "the message is encrypted"},
        SBadCase{"NestedAHundredDeep", Nested(100), "nests its parts more than 50 deep"},
        SBadCase{"AThousandParts",
                 [] {
                   std::string strParts;
                   for (int n = 0; n < 999; ++n) strParts += "x\r\n--b\r\n\r\n";
                   return Mixed(strParts + "x");
                 }(),
                 "the message has more than 500 parts"},
        SBadCase{"TenThousandAddresses", Eml(ManyAddresses(10000), "x"), "To header names more than 1000"},
        SBadCase{"AddressWithoutAt", Eml("To: sam@x.org, boan\r\n", "x"),
                 "To header names \"boan\", which is not an e-mail address"},
        SBadCase{"UnquotedCommaInAName", Eml("To: Ann <a@x.org>, Sales Team, Bob <b@x.org>\r\n", "x"),
                 "To header names \"Sales Team\", which is not an e-mail address"},
        SBadCase{"GroupMemberWithoutAt", Eml("Cc: Team: ann@x.org, bob;\r\n", "x"),
                 "Cc header names \"bob\", which is not an e-mail address"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmlTest, AWrittenMessageReadsBackAsItWasAndDropsBccWhenTold) {
  sim::SMailInfo mail;
  mail.Subject = u"Hi <%RECIPIENT_FIRST_NAME%> \u2615";
  mail.Body = u"line one\r\nline two caf\u00E9\r\n";
  mail.BodyFormat = host::olFormatPlain;
  mail.Recipients = {{u"Smith, John", u"john@x.org", sim::olTo, false},
                     {u"ann@x.org", u"ann@x.org", sim::olCC, false},
                     {u"Team", u"", sim::olTo, true},
                     {u"Hidden", u"hidden@x.org", sim::olBCC, false}};
  const SSenderHeaders sender{"Sam <sam@example.org>", "", "sam@example.org"};

  CEmlWriter writer(sender);
  const std::string strKept = writer.Write(mail, EBccHeader::kKeep);
  const auto messageId = [](const std::string& strEml) {
    const std::size_t nStart = strEml.find("\r\nMessage-ID: <solvane.");
    return nStart == std::string::npos ? std::string() : strEml.substr(nStart, strEml.find("\r\n", nStart + 2) - nStart);
  };
  ASSERT_FALSE(messageId(strKept).empty()) << strKept;
  EXPECT_TRUE(messageId(strKept).ends_with("@example.org>"));
  EXPECT_NE(messageId(writer.Write(mail, EBccHeader::kKeep)), messageId(strKept));  // every message its own
  EXPECT_NE(strKept.find("Date: "), std::string::npos);
  EXPECT_EQ(strKept.find("\n\n"), std::string::npos);  // every line ends with CR LF
  const SEmlMessage kept = ReadEml(strKept);
  EXPECT_EQ(kept.Mail.Subject, mail.Subject);
  EXPECT_EQ(kept.Mail.Body, mail.Body);
  // The list is written as a group in the To header, without the members it held, so it names nobody.
  EXPECT_NE(strKept.find("\r\nTo: \"Smith, John\" <john@x.org>, Team:;\r\n"), std::string::npos) << strKept;
  ASSERT_EQ(kept.Mail.Recipients.size(), 3u);
  EXPECT_EQ(kept.Mail.Recipients[0].Name, u"Smith, John");
  EXPECT_EQ(kept.Mail.Recipients[1].Name, u"ann@x.org");
  EXPECT_EQ(kept.Mail.Recipients[2].Type, sim::olBCC);
  EXPECT_EQ(kept.Sender.EnvelopeFrom, "sam@example.org");

  const SEmlMessage dropped = ReadEml(writer.Write(mail, EBccHeader::kDrop));
  EXPECT_EQ(dropped.Mail.Recipients.size(), 2u);
}

TEST_F(EmlTest, ALongDisplayNameFoldedInTheHeaderReadsBackOnOneLine) {
  const std::u16string strName = u"S" + std::u16string(80, u']') + u" mith, John";
  // As a mail program folds it, at a blank inside its quotes.
  const SEmlMessage read = ReadEml(Eml("To: \"S" + std::string(80, ']') + "\r\n\t mith, John\" <john@x.org>\r\n", "b"));
  ASSERT_EQ(read.Mail.Recipients.size(), 1u);
  EXPECT_EQ(read.Mail.Recipients[0].Name, strName);

  // Written back, a long list is folded between its addresses, never inside a name.
  sim::SMailInfo mail;
  mail.Subject = u"s";
  mail.Body = u"b";
  mail.BodyFormat = host::olFormatPlain;
  mail.Recipients = {{strName, u"john@x.org", sim::olTo, false}, {u"Ann Lee", u"ann@x.org", sim::olTo, false}};
  const std::string strEml = CEmlWriter({}).Write(mail, EBccHeader::kKeep);
  // The first name alone is longer than 78 characters, so a writer that folds by length would
  // break inside it. The expected break comes after the comma that ends the first address.
  EXPECT_NE(strEml.find(",\r\n Ann Lee <ann@x.org>"), std::string::npos) << strEml;
  const SEmlMessage again = ReadEml(strEml);
  ASSERT_EQ(again.Mail.Recipients.size(), 2u);
  EXPECT_EQ(again.Mail.Recipients[0].Name, strName);
}

struct STrickyText {
  const char* name;
  std::u16string text;
};

// Uses the EmlTest fixture, so GMime is started before each text is written.
class TrickyTextTest : public EmlTest, public ::testing::WithParamInterface<STrickyText> {};

// The name of the Cc header's first group as GMime reads it: a list is written as a group of nobody,
// which a message read does not count as a recipient.
std::u16string CcGroupName(const std::string& strEml) {
  const GRef<GMimeStream> spStream = Adopt(g_mime_stream_mem_new_with_buffer(strEml.data(), strEml.size()));
  const GRef<GMimeParser> spParser = Adopt(g_mime_parser_new_with_stream(spStream.get()));
  const GRef<GMimeMessage> spMessage = Adopt(g_mime_parser_construct_message(spParser.get(), nullptr));
  InternetAddressList* pCc = spMessage ? g_mime_message_get_cc(spMessage.get()) : nullptr;
  if (!pCc || internet_address_list_length(pCc) == 0) return u"(none)";
  const char* pszName = internet_address_get_name(internet_address_list_get_address(pCc, 0));
  return pszName ? text::FromUtf8(pszName) : u"";
}

// Texts that GMime on its own would write so that they read back changed, as a subject, a person's name
// and a list's name.
TEST_P(TrickyTextTest, SurvivesWritingAndReadingAsSubjectAndNames) {
  sim::SMailInfo mail;
  mail.Subject = GetParam().text;
  mail.Body = u"b";
  mail.BodyFormat = host::olFormatPlain;
  mail.Recipients = {{GetParam().text, u"ann@x.org", sim::olTo, false}, {GetParam().text, u"", sim::olCC, true}};
  const std::string strEml = CEmlWriter({}).Write(mail, EBccHeader::kKeep);
  const SEmlMessage read = ReadEml(strEml);
  EXPECT_EQ(read.Mail.Subject, GetParam().text);
  ASSERT_EQ(read.Mail.Recipients.size(), 1u);
  EXPECT_EQ(read.Mail.Recipients[0].Name, GetParam().text);
  EXPECT_EQ(CcGroupName(strEml), GetParam().text);
}

// Each text tries a different trap. An equals sign can be mistaken for the start of an escape.
// Text that looks like an encoded word must be encoded itself, or reading would decode it. The
// long ones need several words, and a split must fall between characters: 40 letters of two bytes
// make 80 bytes, already more than one word of 75 can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, TrickyTextTest,
    ::testing::Values(STrickyText{"EqualsInAnAccentedName", u"Caf\u00E9=Bar"},
                      STrickyText{"EqualsInALongWord", std::u16string(80, u'P') + u"y=bbo@ x"},
                      STrickyText{"ALongCyrillicText",
                                  u"\u041F\u0440\u0438\u0433\u043B\u0430\u0448\u0435\u043D\u0438\u0435 \u043D\u0430 "
                                  u"\u0435\u0436\u0435\u0433\u043E\u0434\u043D\u043E\u0435 \u0441\u043E\u0431\u0440\u0430"
                                  u"\u043D\u0438\u0435 \u0430\u043A\u0446\u0438\u043E\u043D\u0435\u0440\u043E\u0432 "
                                  u"\u043D\u0430\u0448\u0435\u0439 \u043A\u043E\u043C\u043F\u0430\u043D\u0438\u0438"},
                      STrickyText{"AnEncodedWordAsText", u"Re: =?utf-8?q?x?= and =?us-ascii?q?a?= =?us-ascii?q?b?="},
                      STrickyText{"ManyWordsOfTwoAndFourBytes",
                                  u"=" + std::u16string(40, u'\u00E9') + u" " + [] {
                                    std::u16string strFaces;
                                    // Each face is a surrogate pair in UTF-16 and four bytes in
                                    // UTF-8, so a split at an arbitrary unit or byte would ruin
                                    // it.
                                    for (int n = 0; n < 20; ++n) strFaces += u"\U0001F600";
                                    return strFaces;
                                  }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmlTest, AnHtmlMessageIsWrittenAsAlternativesMadeFromTheHtmlBody) {
  sim::SMailInfo mail;
  mail.Subject = u"s";
  // The plain alternative must not come from this field, or an unfilled macro would reach the
  // recipient.
  mail.Body = u"stale <%RECIPIENT_FIRST_NAME%>";  // not personalised in an HTML message
  mail.HTMLBody = u"<p>Dear Ann &amp; Bo</p>";
  mail.BodyFormat = host::olFormatHTML;
  const std::string strEml = CEmlWriter({}).Write(mail, EBccHeader::kDrop);
  EXPECT_NE(strEml.find("multipart/alternative"), std::string::npos);
  const SEmlMessage read = ReadEml(strEml);
  EXPECT_EQ(read.Mail.BodyFormat, host::olFormatHTML);
  EXPECT_EQ(read.Mail.HTMLBody, mail.HTMLBody);
  // The text was made from the HTML body, with &amp; decoded and nothing left of the stale one.
  EXPECT_EQ(read.Mail.Body, u"Dear Ann & Bo");
}

}  // namespace
}  // namespace solvane::cli
