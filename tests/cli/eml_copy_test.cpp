/*
 * Reads messages from literal bytes, writes one person's copy of each, and checks the result both
 * as bytes and by reading it again. The tests go through the fixture's Copy, which parses the
 * message, fills a mail with its texts and a single recipient, and hands that to a CEmlWriter. The
 * parsed message travels along in the mail's Rest, from which the headers and parts without a
 * field of their own are carried over. Calling MadeFor before Copy sets a record, and Rest is then
 * wrapped so that the remaining text parts are personalised too. Without a record those parts keep
 * their macros.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/mime/eml_message.h"
#include "cli/mime/personal_copy.h"
#include "cli/mime/gobject_ref.h"
#include "host/mail_item.h"
#include "sim/outlook/values.h"
#include "text/utf8.h"

// A copy written from a message read: what changes is the subject, the recipient, Date, Message-ID and
// the text parts; every other byte is the original's. These tests look at the written bytes themselves.

namespace solvane::cli {
namespace {

// GoogleTest makes a new fixture for each test, so the record and the name set by one test never
// reach the next. Within a test they stay until they are changed.
class EmlCopyTest : public ::testing::Test {
 protected:
  // GMime has to be started before it parses anything. This runs ahead of every test, so
  // StartGMime is called many times in one process.
  void SetUp() override { StartGMime(); }

  // The message read, as the send loop leaves a copy of it: addressed to one person, with its subject
  // and body text as given (unchanged when not given), and written for the transport.
  std::string Copy(std::string_view eml, const std::u16string* pSubject = nullptr, const std::u16string* pBody = nullptr) {
    SEmlMessage message = ReadEml(std::string(eml));
    sim::SMailInfo mail;
    mail.Subject = pSubject ? *pSubject : message.Mail.Subject.Text();
    mail.Body = message.Mail.Body;
    mail.HTMLBody = message.Mail.HTMLBody;
    mail.BodyFormat = message.Mail.BodyFormat;
    // The given text replaces the body that matches the message's format: the plain one for a
    // plain message, otherwise the HTML one. The other keeps the text that was read.
    if (pBody) (mail.BodyFormat == host::olFormatPlain ? mail.Body : mail.HTMLBody) = *pBody;
    // The list is replaced, not added to, which is why the original's To and Cc people must be
    // gone from the copy.
    mail.Recipients = {{m_strName, u"ann@x.org", sim::olTo, false}};
    mail.Rest = message.Mail.Rest;
    // The main text arrives already personalised in the mail; this wrapper is what lets the writer
    // fill in the other text parts from the record. The set of macro forms starts empty for each
    // copy.
    if (m_spRecord) {
      mail.Rest = std::make_shared<CPersonalCopy>(std::dynamic_pointer_cast<const CMimeMessage>(message.Mail.Rest),
                                                  m_spRecord, std::make_shared<SMacroFormSet>());
    }
    CEmlWriter writer(message.Sender);
    return writer.Write(mail, EBccHeader::kDrop);
  }

  // The copy is made for this person.
  void MadeFor(std::u16string fullName, std::u16string firstName, std::u16string lastName) {
    auto spRecord = std::make_shared<SRecipientItem>();
    spRecord->FullName = std::move(fullName);
    spRecord->FirstName = std::move(firstName);
    spRecord->LastName = std::move(lastName);
    spRecord->EmailAddress = u"ann@x.org";
    m_spRecord = std::move(spRecord);
  }

  static bool Has(const std::string& strText, std::string_view part) { return strText.find(part) != std::string::npos; }

  // Null means that no person's record is used: the other text parts are left alone and the To
  // name comes from m_strName.
  std::shared_ptr<const SRecipientItem> m_spRecord;
  std::u16string m_strName = u"ann@x.org";  // the copy's recipient's own name
};

// Between the first blank line and the end: the body as written.
std::string BodyOf(const std::string& strEml) { return strEml.substr(strEml.find("\r\n\r\n") + 4); }

// Two text parts stand around an image. The first is the message's body, which Copy can replace;
// the last is reached only through a record. The first part's line ends in a blank, which
// format=flowed gives a meaning, and the preamble and epilogue are there to show that text outside
// the parts survives.
constexpr std::string_view kMixed =
    "From: Sam <sam@x.org>\r\n"
    "To: Ann <ann@x.org>, bob@x.org\r\n"
    "Cc: carl@x.org\r\n"
    "Subject: =?ISO-2022-JP?B?GyRCJEgkJCQmGyhC?= <%RECIPIENT_FIRST_NAME%>\r\n"
    "Date: Mon, 21 Dec 2026 10:00:00 +0100\r\n"
    "Message-ID: <original@x.org>\r\n"
    "Received: from relay by mx; Mon, 21 Dec 2026 10:00:01 +0100\r\n"
    "Return-Path: <sam@x.org>\r\n"
    "DKIM-Signature: v=1; a=rsa-sha256; d=x.org;\r\n b=abc\r\n"
    "ARC-Seal: i=1; cv=none\r\n"
    "Authentication-Results: mx; dkim=pass\r\n"
    "Importance: high\r\n"
    "X-Priority: 1\r\n"
    "References: <a@x.org>\r\n <b@x.org>\r\n"
    "X-Mailer: Some Mailer 1.0\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"outer\"\r\n"
    "\r\n"
    "preamble\r\n"
    "--outer\r\n"
    "Content-Type: text/plain; charset=iso-8859-1; format=flowed; delsp=yes\r\n"
    "Content-Transfer-Encoding: 7bit\r\n"
    "\r\n"
    "Dear <%RECIPIENT_FULL_NAME%>, \r\n"
    "see attached.\r\n"
    "--outer\r\n"
    "Content-Type: image/png\r\n"
    "Content-Disposition: inline; filename=\"dot.png\"\r\n"
    "Content-ID: <dot@x.org>\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "iVBORw0KGgo=\r\n"
    "--outer\r\n"
    "Content-Type: text/plain; charset=iso-8859-1\r\n"
    "\r\n"
    "Bye <%RECIPIENT_FIRST_NAME%>\r\n"
    "--outer--\r\n"
    "epilogue\r\n";

TEST_F(EmlCopyTest, KeepsEveryHeaderButThoseOfOneTransmissionAndEveryUnchangedByte) {
  const std::string strCopy = Copy(kMixed);
  // The subject goes through the mail as decoded text, yet must come out in its original
  // ISO-2022-JP form: an unchanged subject is not encoded anew. The References header must keep
  // its fold as well.
  for (std::string_view kept : {"From: Sam <sam@x.org>\r\n", "Importance: high\r\n", "X-Priority: 1\r\n",
                                "References: <a@x.org>\r\n <b@x.org>\r\n", "X-Mailer: Some Mailer 1.0\r\n",
                                "Subject: =?ISO-2022-JP?B?GyRCJEgkJCQmGyhC?= <%RECIPIENT_FIRST_NAME%>\r\n"}) {
    EXPECT_TRUE(Has(strCopy, kept)) << kept;
  }
  // These tell of the original's own journey or signing, or name its other recipients. The date
  // stands in both Date and Received, so its absence covers the two.
  for (std::string_view dropped : {"Received:", "Return-Path:", "DKIM-Signature:", "ARC-Seal:", "Authentication-Results:",
                                   "<original@x.org>", "Mon, 21 Dec 2026", "Cc:", "bob@x.org"}) {
    EXPECT_FALSE(Has(strCopy, dropped)) << dropped;
  }
  EXPECT_TRUE(Has(strCopy, "\r\nTo: ann@x.org\r\n"));
  // The comparison starts after the header's blank line and so takes in the preamble, the
  // boundaries and the epilogue.
  EXPECT_EQ(BodyOf(strCopy), BodyOf(std::string(kMixed))) << "nothing personalised, nothing changed";
}

TEST_F(EmlCopyTest, APartKeepsItsCharsetWhenTheValuesFitAndBecomesUtf8WhenTheyDoNot) {
  // The accented letter exists in ISO-8859-1 as E9, so the charset stays, but 7bit cannot carry
  // that byte and the part turns to quoted-printable. The blank at the line's end becomes =20,
  // since quoted-printable does not allow a bare one there.
  const std::u16string strLatin = u"Dear Ren\u00E9, \r\nsee attached.\r\n";
  const std::string strLatinCopy = Copy(kMixed, nullptr, &strLatin);
  EXPECT_TRUE(Has(strLatinCopy, "Content-Type: text/plain; charset=iso-8859-1; format=flowed; delsp=yes\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n\r\nDear Ren=E9,=20\r\n"))
      << strLatinCopy;

  // ISO-8859-1 has no Cyrillic, so this part alone moves to UTF-8: U+0410 is written D0 90. The
  // format and delsp parameters must survive the change of charset, or the flowed lines would be
  // read differently.
  const std::u16string strCyrillic = u"Dear \u0410\u043D\u043D\u0430, \r\nsee attached.\r\n";
  const std::string strCopy = Copy(kMixed, nullptr, &strCyrillic);
  EXPECT_TRUE(Has(strCopy, "Content-Type: text/plain; charset=utf-8; format=flowed; delsp=yes\r\n"
                           "Content-Transfer-Encoding: quoted-printable\r\n\r\nDear =D0=90=D0=BD=D0=BD=D0=B0,=20\r\n"))
      << strCopy;
  EXPECT_TRUE(Has(strCopy, "\r\npreamble\r\n--outer\r\n"));
  EXPECT_TRUE(Has(strCopy, "Content-ID: <dot@x.org>\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n--outer"));
  EXPECT_TRUE(strCopy.ends_with("\r\n--outer--\r\nepilogue\r\n"));
}

TEST_F(EmlCopyTest, TheOtherTextPartsArePersonalisedForTheCopysPersonByTheirOwnRule) {
  MadeFor(u"Ann Lee", u"Ann", u"Lee");
  // This text is given ready-made and replaces the first part. The "Bye" part is not in it, so
  // "Bye Ann" can come only from the record.
  const std::u16string strBody = u"Dear Ann Lee, \r\nsee attached.\r\n";
  const std::string strCopy = Copy(kMixed, nullptr, &strBody);
  EXPECT_TRUE(Has(strCopy, "Content-Type: text/plain; charset=iso-8859-1\r\n\r\nBye Ann\r\n--outer--")) << strCopy;

  const std::string strHtml =
      "Subject: s\r\nContent-Type: multipart/alternative; boundary=a\r\n\r\n"
      "--a\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHi <%RECIPIENT_FULL_NAME%> & co\r\n"
      "--a\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>Hi &lt;%RECIPIENT_FULL_NAME%&gt;</p>\r\n"
      "--a\r\nContent-Type: text/calendar; charset=utf-8\r\n\r\nSUMMARY:<%RECIPIENT_FULL_NAME%>\r\n--a--\r\n";
  // The angle brackets in the name tell the two rules apart: the plain part takes them as they
  // are, while HTML needs them as entities.
  MadeFor(u"Ann <Lee>", u"Ann", u"Lee");
  // This message's format is HTML, so the text replaces the HTML part and the plain alternative is
  // left for the record to fill.
  const std::u16string strPersonalHtml = u"<p>Hi Ann &lt;Lee&gt;</p>";
  const std::string strHtmlCopy = Copy(strHtml, nullptr, &strPersonalHtml);
  EXPECT_TRUE(Has(strHtmlCopy, "\r\n\r\nHi Ann <Lee> & co\r\n--a")) << "the plain alternative by the plain rule";
  EXPECT_TRUE(Has(strHtmlCopy, "\r\n\r\n<p>Hi Ann &lt;Lee&gt;</p>\r\n--a"));
  EXPECT_TRUE(Has(strHtmlCopy, "SUMMARY:<%RECIPIENT_FULL_NAME%>")) << "other alternatives stay as they are";
}

TEST_F(EmlCopyTest, ASignedMessageWithoutMacrosIsCarriedWhole) {
  const std::string strSigned =
      "From: sam@x.org\r\nTo: bob@x.org\r\nSubject: Hello <%RECIPIENT_FIRST_NAME%>\r\n"
      "Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; micalg=sha-256; boundary=s\r\n\r\n"
      "--s\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nSigned text.\r\n"
      "--s\r\nContent-Type: application/pkcs7-signature; name=smime.p7s\r\nContent-Transfer-Encoding: base64\r\n\r\n"
      "MIAGCSqGSIb3DQEHAqCAMIACAQEx\r\n--s--\r\n";
  // The subject lies outside the signed part, so it can be personalised while the body stays
  // identical to the last byte, as the signature requires.
  const std::u16string strSubject = u"Hello Ann";
  const std::string strCopy = Copy(strSigned, &strSubject);
  EXPECT_TRUE(Has(strCopy, "\r\nSubject: Hello Ann\r\n"));
  EXPECT_EQ(BodyOf(strCopy), BodyOf(strSigned));
}

// The copy's To names its person by their record's full name, else by the recipient's own name: as a
// phrase, quoted or as encoded words as the name needs, and reading back as it was.
TEST_F(EmlCopyTest, TheCopysToNamesItsPerson) {
  // Long enough to need several encoded words. Where they are split is not pinned, so this case
  // checks only that the name reads back whole.
  const std::u16string strJapanese =
      u"\u5C71\u7530 \u592A\u90CE \u304A\u3088\u3073 \u30C1\u30FC\u30E0\u306E\u7686\u3055\u307E\u3001"
      u"\u6771\u4EAC\u672C\u793E\u55B6\u696D\u90E8";
  // A comma would split the name into two addresses, so it is quoted, and quotes inside it get a
  // backslash. Letters beyond ASCII need an encoded word. A name equal to the address is left out,
  // and a reader then finds the address as the name. That holds for a record's name too, which is
  // preferred even when the recipient's own name says more.
  const struct {
    std::u16string strRecordName;  // empty: no record
    std::u16string strOwnName;
    std::string_view field;        // empty: only that it reads back
    std::u16string strReadBack;    // the name a reader finds
  } kCases[] = {
      {u"Ann Lee", u"ann@x.org", "To: Ann Lee <ann@x.org>\r\n", u"Ann Lee"},
      {u"", u"Ann Lee", "To: Ann Lee <ann@x.org>\r\n", u"Ann Lee"},
      {u"Lee, Ann", u"ann@x.org", "To: \"Lee, Ann\" <ann@x.org>\r\n", u"Lee, Ann"},
      {u"Ann \"the Rose\" Lee", u"ann@x.org", "To: \"Ann \\\"the Rose\\\" Lee\" <ann@x.org>\r\n", u"Ann \"the Rose\" Lee"},
      {u"Zo\u00EB M\u00FCller", u"ann@x.org", "To: =?UTF-8?b?Wm/DqyBNw7xsbGVy?= <ann@x.org>\r\n", u"Zo\u00EB M\u00FCller"},
      {u"", u"ann@x.org", "To: ann@x.org\r\n", u"ann@x.org"},
      {u"ann@x.org", u"Ann Lee", "To: ann@x.org\r\n", u"ann@x.org"},
      {strJapanese, u"ann@x.org", "", strJapanese},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(text::ToUtf8(test.strRecordName + u" / " + test.strOwnName));
    // Drops the record of the case before, which would otherwise go on supplying the name in the
    // cases that have none.
    m_spRecord.reset();
    if (!test.strRecordName.empty()) MadeFor(test.strRecordName, u"", u"");
    m_strName = test.strOwnName;
    const std::string strCopy = Copy(kMixed);
    if (!test.field.empty()) {
      // The line break in front makes sure that the field starts a line and is not found inside
      // another header.
      EXPECT_TRUE(Has(strCopy, "\r\n" + std::string(test.field))) << strCopy;
    }
    const SEmlMessage copy = ReadEml(strCopy);
    ASSERT_EQ(copy.Mail.Recipients.size(), 1u);
    EXPECT_EQ(copy.Mail.Recipients[0].Address, u"ann@x.org");
    EXPECT_EQ(copy.Mail.Recipients[0].Name, test.strReadBack);
  }
}

// A multipart whose closing delimiter line is missing, as a message cut at its last line or an old mail
// program leaves it, ends its last part where the body (or the enclosing part) ends; every copy is
// written closed and reads back with the same texts.
TEST_F(EmlCopyTest, AMultipartWithoutItsClosingLineIsReadAsClosedAndEveryCopyIsWrittenClosed) {
  const std::string strHead = "Subject: s\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
  const std::string strPlain = "--b\r\nContent-Type: text/plain\r\n\r\nDear you\r\n";
  const std::string strInner =
      "--b\r\nContent-Type: multipart/alternative; boundary=i\r\n\r\n--i\r\nContent-Type: text/plain\r\n\r\n"
      "plain\r\n--i\r\nContent-Type: text/html\r\n\r\n<b>rich</b>\r\n";
  const std::string strFile = "--b\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=";
  const struct {
    const char* name;
    std::string strBody;
    std::string strCopyBody;
  } kCases[] = {
      {"cut after its last line break", strPlain + strFile + "\r\n", strPlain + strFile + "\r\n--b--\r\n"},
      {"cut inside its last line", strPlain + strFile, strPlain + strFile + "\r\n--b--\r\n"},
      {"an inner part left open", strInner + strFile + "\r\n--b--\r\n",
       strInner + "--i--\r\n" + strFile + "\r\n--b--\r\n"},
      {"both left open at the end", strPlain + strInner, strPlain + strInner + "--i--\r\n--b--\r\n"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const SEmlMessage original = ReadEml(strHead + test.strBody);
    const std::string strCopy = Copy(strHead + test.strBody);
    EXPECT_EQ(BodyOf(strCopy), test.strCopyBody);
    const SEmlMessage copy = ReadEml(strCopy);
    // Both texts are compared, because the cases with an inner alternative have an HTML body as
    // well as a plain one.
    EXPECT_EQ(copy.Mail.Body, original.Mail.Body);
    EXPECT_EQ(copy.Mail.HTMLBody, original.Mail.HTMLBody);
  }
  const std::u16string strBody = u"Dear Ann";
  EXPECT_TRUE(BodyOf(Copy(strHead + strPlain + strFile, nullptr, &strBody)).ends_with(strFile + "\r\n--b--\r\n"))
      << "a personalised copy is closed too";
}

// Without a boundary its parts cannot be found: the multipart is one opaque body, carried as it is.
TEST_F(EmlCopyTest, AMultipartWithoutABoundaryIsCarriedWholeAsItsBytesStand) {
  // The lone E9 byte and the text in macro brackets are traps: decoding this part as text, or
  // looking for macros in it, would alter or refuse bytes that must pass through. The "--x" lines
  // delimit nothing, as no boundary is declared.
  const std::string strInner = "Content-Type: multipart/alternative\r\n\r\n--x\r\n\r\ncaf\xE9 <% not a macro %>\r\n--x--";
  const std::string strMixed = "Subject: s\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                               "--b\r\nContent-Type: text/plain\r\n\r\nDear <%RECIPIENT_FIRST_NAME%>\r\n"
                               "--b\r\n" + strInner + "\r\n--b--\r\n";
  // With a record set, the text parts are personalised, so the inner multipart is seen to stay
  // whole even then.
  MadeFor(u"Ann Lee", u"Ann", u"Lee");
  const std::u16string strBody = u"Dear Ann";
  EXPECT_TRUE(Has(Copy(strMixed, nullptr, &strBody), "\r\n\r\nDear Ann\r\n--b\r\n" + strInner + "\r\n--b--\r\n"));

  const std::string strTop = "Subject: s\r\nContent-Type: multipart/mixed\r\n\r\n--y\r\n\r\nhello\r\n";
  const SEmlMessage top = ReadEml(strTop);
  // An opaque body offers no text, so the mail's body is empty, although the bytes contain
  // "hello".
  EXPECT_EQ(top.Mail.Body, u"");
  const std::string strCopy = Copy(strTop);
  EXPECT_TRUE(Has(strCopy, "\r\nContent-Type: multipart/mixed\r\n\r\n--y\r\n\r\nhello\r\n")) << strCopy;
  // No closing line may be added here, unlike for a multipart that has a boundary.
  EXPECT_TRUE(strCopy.ends_with("\r\n\r\n--y\r\n\r\nhello\r\n"));
}

TEST_F(EmlCopyTest, ALongPersonalisedSubjectIsWrittenInWordsOfAtMost75CharactersOnLinesOfAtMost78) {
  std::u16string strSubject;
  for (int n = 0; n < 30; ++n) strSubject += u"\u65E5\u672C\u8A9E ";
  // Plain letters at the end give the test something to find, to tell where the subject stops.
  strSubject += u"for Ann";
  const std::string strCopy = Copy(kMixed, &strSubject);
  const std::size_t nStart = strCopy.find("Subject: ");
  // The Q form of an encoded word writes a blank as an underscore, hence "for_Ann". If it is not
  // found, the outer search starts past the end and fails too, which the assertion below catches.
  const std::size_t nEnd = strCopy.find("\r\n", strCopy.find("for_Ann", nStart));
  ASSERT_NE(nEnd, std::string::npos) << strCopy;
  std::size_t nLine = nStart;
  // Measures each line of the folded subject without its line break, stepping over the two
  // characters of the break, and stops at the subject's last line.
  for (std::size_t nBreak; (nBreak = strCopy.find("\r\n", nLine)) <= nEnd; nLine = nBreak + 2) {
    EXPECT_LE(nBreak - nLine, 78u) << strCopy.substr(nLine, nBreak - nLine);
    if (nBreak == nEnd) break;
  }
  for (std::size_t nWord = strCopy.find("=?", nStart); nWord < nEnd; nWord = strCopy.find("=?", nWord + 2)) {
    // The ten characters skipped are the length of "=?UTF-8?q?". Without the skip, text starting
    // with an escape, as in "?q?=E6", would be mistaken for the closing "?=". The 2 adds that
    // closing mark to the word's length.
    EXPECT_LE(strCopy.find("?=", nWord + 10) + 2 - nWord, 75u);
  }
  EXPECT_EQ(ReadEml(strCopy).Mail.Subject, strSubject);
}

// A folded Subject's first line holds the name and at least one word of the value, however the value
// is written, and no line is longer than 78.
TEST_F(EmlCopyTest, AFoldedSubjectStartsItsValueOnTheFirstLine) {
  std::u16string strCyrillic;
  for (int n = 0; n < 12; ++n) strCyrillic += u"\u041F\u0440\u0438\u0433\u043B\u0430\u0448\u0435\u043D\u0438\u0435 ";
  strCyrillic.pop_back();  // a subject keeps no blank at its end
  // "Subject: " takes 9 characters, so a first word of 69 fills the line to exactly 78 and one of
  // 70 is one too long. The 77 letters in the last case just fit a continuation line after its
  // leading blank, while the 80 in the first fit no line at all.
  const std::u16string kSubjects[] = {
      u"Spring offer " + std::u16string(80, u'x'),  // a word too long for a line
      std::u16string(69, u'a') + u" fits after the name",
      std::u16string(70, u'a') + u" does not fit after the name",
      u"\u65E5" + std::u16string(68, u'b') + u" then more words",
      strCyrillic,
      u"Offer: " + std::u16string(72, u'c') + u" and " + std::u16string(77, u'd'),
  };
  for (const std::u16string& strSubject : kSubjects) {
    SCOPED_TRACE(text::ToUtf8(strSubject));
    const std::string strCopy = Copy(kMixed, &strSubject);
    // Searching with the line break finds the header itself; the 2 then steps over that break.
    const std::size_t nStart = strCopy.find("\r\nSubject:") + 2;
    const std::size_t nEnd = strCopy.find("\r\n", nStart);
    const std::string strFirst = strCopy.substr(nStart, nEnd - nStart);
    // More than 9 characters means that something of the value follows the name. A first line
    // holding the bare name is what this test rules out.
    EXPECT_TRUE(strFirst.starts_with("Subject: ") && strFirst.size() > 9) << strCopy;
    EXPECT_LE(strFirst.size(), 78u) << strFirst;
    // A line starting with a blank continues the header, so the loop ends at the first letter of
    // the next one.
    for (std::size_t nLine = nEnd + 2; strCopy[nLine] == ' '; nLine = strCopy.find("\r\n", nLine) + 2) {
      EXPECT_LE(strCopy.find("\r\n", nLine) - nLine, 78u) << strCopy.substr(nLine, strCopy.find("\r\n", nLine) - nLine);
    }
    EXPECT_EQ(ReadEml(strCopy).Mail.Subject, strSubject);
  }
}

TEST_F(EmlCopyTest, ASubjectWordLongerThanALineIsWrittenAsWords) {
  // There is no blank to fold at within the 1200 letters, so although they are plain ASCII they
  // must be cut into encoded words. A reader joins such words without the blanks between them,
  // which is why the subject reads back unbroken.
  const std::u16string strSubject = u"Hi " + std::u16string(1200, u'x');
  const std::string strCopy = Copy(kMixed, &strSubject);
  const std::string strHeader = strCopy.substr(0, strCopy.find("\r\n\r\n"));
  for (std::size_t nLine = 0, nBreak; (nBreak = strHeader.find("\r\n", nLine)) != std::string::npos; nLine = nBreak + 2) {
    EXPECT_LE(nBreak - nLine, 78u);
  }
  EXPECT_EQ(ReadEml(strCopy).Mail.Subject, strSubject);
}

}  // namespace
}  // namespace solvane::cli
