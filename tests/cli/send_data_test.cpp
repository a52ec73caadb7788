/*
 * Runs the program as a child process on a message and a data file and reads the copies back with
 * a mail parser in Python, so the checks do not rest on the program's own reader. Each test writes
 * its files into a temporary folder, sends to a store or to an SMTP server, then checks the exit
 * status, what standard error says and the copies. Status 0 goes with a run that reached everyone
 * it was to reach, 1 with one in which a person was refused, and 2 with input refused before the
 * store is made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "smtp_server.h"
#include "solvane_run.h"

namespace solvane::cli::testing {
namespace {

// An HTML message with a plain alternative and a file of its own, using column macros and built-ins.
constexpr std::string_view kOffer =
    "From: Tessa Marsh <tessa@example.org>\r\n"
    "Subject: <%COMPANY%>: an offer for <%RECIPIENT_FIRST_NAME%>\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"outer\"\r\n"
    "\r\n"
    "--outer\r\n"
    "Content-Type: multipart/alternative; boundary=\"inner\"\r\n"
    "\r\n"
    "--inner\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "\r\n"
    "Dear <%RECIPIENT_FULL_NAME%> of <%COMPANY%> (<%PR\xC3\x89NOM%>, <%DISTRIBUTION_LIST_NAME%>)\r\n"
    "--inner\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "\r\n"
    "<p>Dear &lt;%RECIPIENT_FULL_NAME%&gt; of &lt;%COMPANY%&gt;</p>\r\n"
    "--inner--\r\n"
    "--outer\r\n"
    "Content-Type: text/plain; name=terms.txt\r\n"
    "Content-Disposition: attachment; filename=terms.txt\r\n"
    "\r\n"
    "Our terms.\r\n"
    "--outer--\r\n";

// As Excel writes "CSV UTF-8" in a locale with decimal commas: a mark, ";" and CR LF. Ann has two files
// in a folder below, Bo none, Cy one with a name beyond ASCII; Ann's second row and the row without an
// address are left out.
constexpr std::string_view kPeople =
    "\xEF\xBB\xBF" "First name;Last name;E-mail Address;Company;Pr\xC3\xA9nom;Attachments\r\n"
    "Ann;Lee;Ann.Lee@Example.com;\"Smith & <Sons>\r\nLtd\";Annie;\"invoices/ann-1.pdf; invoices/ann-2.txt\"\r\n"
    ";;bo@example.com;Bo's;;\r\n"
    "Again;;ann.lee@example.com;Other;;\r\n"
    "Nobody;;;;;\r\n"
    "Cy;Diaz;cy@example.com;Cyco;;Rechnung f\xC3\xBCr Cy.pdf\r\n";

// Adds to the base fixture the files that the attachment columns name, under the same relative
// paths, and a way to read copies back.
class DataSendTest : public SolvaneRunTest {
 protected:
  void SetUp() override {
    SolvaneRunTest::SetUp();
    std::filesystem::create_directories(m_folder / "invoices");
    // The length is given because the bytes hold a NUL, at which the string would otherwise end: 8
    // + 1 + 1 + 7 = 17, the size the preview must show.
    Write("invoices/ann-1.pdf", std::string("%PDF-1.4\0\xFF binary", 17));
    Write("invoices/ann-2.txt", "second file\n");
    Write("Rechnung f\xC3\xBCr Cy.pdf", "cy's invoice");
  }

  // What a mail program reads in the copies of a folder (read_copies.py), line by line.
  std::vector<std::string> ReadCopies(const std::filesystem::path& folder) const {
    const SRunResult result = Run({"/usr/bin/python3", SOLVANE_SMTP_SINK_DIR "/read_copies.py", folder.string()});
    // EXPECT and not ASSERT: an ASSERT returns without a value, which this function cannot. After
    // a failure the caller still gets whatever lines came.
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    return Lines(result.strOut);
  }
};

TEST_F(DataSendTest, EachCopyIsPersonalisedFromItsRowInFileOrderAndCarriesItsOwnFiles) {
  const auto message = Write("offer.eml", kOffer);
  Write("people.csv", kPeople);
  const SRunResult result = Send({message.string(), "--data", "people.csv", "--yes"});
  ASSERT_EQ(result.nStatus, 0) << result.strErr;
  EXPECT_TRUE(Contains(result.strErr, "1 row of people.csv has no address and is left out: line 6")) << result.strErr;
  EXPECT_TRUE(Contains(result.strErr, "1 repeated address in people.csv is left out (the first row of each is kept): "
                                      "line 5 (ann.lee@example.com, first on line 2)"));
  EXPECT_TRUE(Contains(result.strErr, "3 of 3 sent: 3 succeeded, 0 failed; 1 repeated address left out"));

  const std::string strTerms = "attachment: terms.txt text/plain b'Our terms.'";
  // One value takes three forms: the line break in Ann's company becomes a space in the subject,
  // stays CR LF in the plain text, and in HTML the ampersand and angle brackets are escaped as
  // well. Bo has no name, so the part of the address before the @ stands in, and an empty column
  // leaves an empty place. The list name is the data file's without its extension, and the
  // message's own attachment comes before the row's files.
  EXPECT_EQ(ReadCopies(Store() / "Outbox"),
            (std::vector<std::string>{
                "to: Ann Lee <ann.lee@example.com>",
                "subject: Smith & <Sons> Ltd: an offer for Ann",
                "text/plain: 'Dear Ann Lee of Smith & <Sons>\\r\\nLtd (Annie, people)'",
                "text/html: '<p>Dear Ann Lee of Smith &amp; &lt;Sons&gt;\\r\\nLtd</p>'",
                strTerms,
                "attachment: ann-1.pdf application/pdf b'%PDF-1.4\\x00\\xff binary'",
                "attachment: ann-2.txt text/plain b'second file\\n'",
                "to: bo@example.com",
                "subject: Bo's: an offer for bo",
                "text/plain: \"Dear bo of Bo's (, people)\"",
                "text/html: \"<p>Dear bo of Bo's</p>\"",
                strTerms,
                "to: Cy Diaz <cy@example.com>",
                "subject: Cyco: an offer for Cy",
                "text/plain: 'Dear Cy Diaz of Cyco (, people)'",
                "text/html: '<p>Dear Cy Diaz of Cyco</p>'",
                strTerms,
                "attachment: Rechnung f\xC3\xBCr Cy.pdf application/pdf b\"cy's invoice\"",
            }));
}

TEST_F(DataSendTest, PreviewShowsTheColumnsTheEmptyValuesAndEachCopysFiles) {
  const auto message = Write("offer.eml", kOffer);
  Write("people.csv", kPeople);
  const SRunResult result = Run({SOLVANE_EXE, "preview", message.string(), "--data", "people.csv", "-n", "1"});
  ASSERT_EQ(result.nStatus, 0) << result.strErr;
  // All 5 rows are counted in the first line, but empty values only over the 3 people who get a
  // copy: Bo and Cy have no Prénom, hence 2 of 3. One column can answer to two macros, as the
  // first name does.
  for (const char* line : {"people.csv: UTF-8, \";\"-separated, 5 rows, 3 people to send to",
                           "  \"First name\" <%FIRST_NAME%>, <%RECIPIENT_FIRST_NAME%>",
                           "  \"Pr\xC3\xA9nom\" <%PR\xC3\x89NOM%>",
                           "  \"Attachments\" <%ATTACHMENTS%>; each person's files",
                           "  <%PR\xC3\x89NOM%> 2 of 3 empty",
                           "  <%COMPANY%> 0 of 3 empty",
                           "--- 1 of 3: Ann Lee <ann.lee@example.com> (from people)",
                           "Attachment: ann-1.pdf (17 bytes)"}) {
    EXPECT_TRUE(Contains(result.strOut, line)) << line << "\n" << result.strOut;
  }
  // The colon matters: "2 of 3" alone is also in the line about empty values, while with the colon
  // it is the heading of a second copy.
  EXPECT_FALSE(Contains(result.strOut, "2 of 3:"));
  EXPECT_FALSE(std::filesystem::exists(Store()));
}

// One refused command: the two files to write, what to add to the command line and the text
// expected on standard error.
struct SRefusal {
  const char* name;
  std::string message;
  std::string people;
  std::vector<std::string> extra;
  // A part of standard error is enough, and it may hold line breaks, as the one for missing files
  // does.
  std::string error;
};

// Nothing goes out with a hole in it, nor from input that cannot be used: exit 2, one line saying what
// and where, and the store as it was (not even made).
TEST_F(DataSendTest, RefusesBeforeAnythingIsSent) {
  const std::string strPlain = "From: tessa@example.org\r\nSubject: Hi <%COMPANY%>\r\n\r\nHello <%RECIPIENT_FIRST_NAME%>\r\n";
  const std::string strPeople = "Email,Company\r\na@example.com,Acme\r\nb@example.com,\r\n";
  const std::vector<SRefusal> arrRefusals{
      {"SubjectMacroWithoutColumn", strPlain, "Email,Name\r\na@example.com,Ann\r\n", {},
       "the Subject uses <%COMPANY%>, which people.csv has no column for"},
      {"HtmlMacroWithoutColumn",
       "From: tessa@example.org\r\nSubject: Hi\r\nContent-Type: text/html\r\n\r\n<p>&lt;%REGION%&gt;</p>\r\n", strPeople, {},
       "the message body (text/html) uses <%REGION%>, which people.csv has no column for"},
      {"ColumnMacroInASignedPart",
       "From: tessa@example.org\r\nSubject: Hi\r\n"
       "Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; boundary=b\r\n\r\n"
       "--b\r\nContent-Type: text/plain\r\n\r\nDear <%COMPANY%>\r\n--b\r\n"
       "Content-Type: application/pkcs7-signature\r\n\r\nMIAG\r\n--b--\r\n",
       strPeople, {}, "part 1 (text/plain) is signed and uses <%COMPANY%>: personalising would break its signature"},
      {"RequiredValueEmpty", strPlain, strPeople, {"--require-values"},
       "people.csv: 1 row leaves a macro the message uses empty (--require-values): line 3 (<%COMPANY%>)"},
      {"FilesMissing", strPlain, "Email,Company,attachments\r\na@example.com,A,gone.pdf;also-gone.txt\r\n", {},
       "people.csv: 2 attachments cannot be read:\n  line 2: gone.pdf: No such file or directory\n"
       "  line 2: also-gone.txt: No such file or directory"},
      {"QuoteNeverCloses", strPlain, "Email,Company\r\na@example.com,\"Acme\r\n", {},
       "people.csv, line 2, character 15: a quote that never closes"},
      {"NoAddressColumn", strPlain, "Name,Company\r\nAnn,Acme\r\n", {}, "people.csv, line 1: no address column"},
      {"MessageWithRecipients", "To: a@example.com\r\n" + strPlain, strPeople, {},
       "the message has recipients; --data is for a message without any"},
      {"AddressFileToo", strPlain, strPeople, {"--to-file", "people.csv"}, "--to-file excludes --data"},
  };
  for (const SRefusal& refusal : arrRefusals) {
    SCOPED_TRACE(refusal.name);
    // Each round overwrites the same two files. The store is not removed in between, so once a
    // case makes it, the later ones fail too.
    const auto message = Write("m.eml", refusal.message);
    Write("people.csv", refusal.people);
    std::vector<std::string> arrArguments{message.string(), "--data", "people.csv", "--yes"};
    arrArguments.insert(arrArguments.end(), refusal.extra.begin(), refusal.extra.end());
    const SRunResult result = Send(arrArguments);
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_TRUE(Contains(result.strErr, refusal.error)) << result.strErr;
    EXPECT_FALSE(std::filesystem::exists(Store()));
  }
}

// "undisclosed-recipients:;", as a server writes it for a message without a To, names nobody.
TEST_F(DataSendTest, AMessageToAGroupOfNobodyGoesToThePeopleOfTheDataFile) {
  const auto message = Write("m.eml", "From: tessa@example.org\r\nTo: undisclosed-recipients:;\r\n"
                                      "Subject: For <%COMPANY%>\r\n\r\nHello\r\n");
  Write("people.csv", "Email,Company\r\nann@example.com,A\r\n");
  const SRunResult result = Send({message.string(), "--data", "people.csv", "--yes"});
  ASSERT_EQ(result.nStatus, 0) << result.strErr;
  const std::vector<std::string> arrCopies = ReadCopies(Store() / "Outbox");
  // Three lines are one copy without attachments: to, subject and text.
  ASSERT_EQ(arrCopies.size(), 3u);
  EXPECT_EQ(arrCopies[1], "subject: For A");
  EXPECT_EQ(arrCopies[2], "text/plain: 'Hello\\r\\n'");
}

// A person's own file wraps the body in a new multipart/mixed: the message's fields, Content-Language
// and Content-Class among them, stay at its top, and the body part keeps every field that describes it.
TEST_F(DataSendTest, APersonsFileLeavesTheMessagesFieldsAtTheTopAndTheBodyPartWhole) {
  const auto message = Write("m.eml",
                             "From: Tessa Marsh <tessa@example.org>\r\nSubject: Your invoice\r\n"
                             "Content-Class: urn:content-classes:message\r\nContent-Language: en-GB\r\n"
                             "User-Agent: Mozilla Thunderbird\r\nMIME-Version: 1.0\r\n"
                             "Content-Type: text/plain; charset=UTF-8; format=flowed\r\n"
                             "Content-Transfer-Encoding: 8bit\r\nContent-Description: the letter\r\n\r\n"
                             "Dear <%RECIPIENT_FIRST_NAME%> of <%COMPANY%>, caf\xC3\xA9 ahead.\r\n");
  Write("people.csv", "Email,First name,Company,Attachments\r\nann@example.com,Ann,Acme,invoices/ann-2.txt\r\n");
  const SRunResult result = Send({message.string(), "--data", "people.csv", "--yes"});
  ASSERT_EQ(result.nStatus, 0) << result.strErr;
  // Asks for each field twice, at the top and in the first part, where get_all gives None for one
  // that is missing. Five names make 10 lines, and the body's encoding and text are the eleventh.
  constexpr std::string_view kRead =
      "import sys, pathlib\n"
      "from email import policy, parser\n"
      "for path in sorted(pathlib.Path(sys.argv[1]).glob('*.eml')):\n"
      "    m = parser.BytesParser(policy=policy.default).parsebytes(path.read_bytes())\n"
      "    body = m.get_payload(0)\n"
      "    for name in ('Content-Type', 'Content-Language', 'Content-Class', 'User-Agent', 'Content-Description'):\n"
      "        print('top', name, m.get_all(name))\n"
      "        print('body', name, body.get_all(name))\n"
      "    print('body', body['Content-Transfer-Encoding'], repr(body.get_content()))\n";
  const SRunResult read = Run({"/usr/bin/python3", "-c", std::string(kRead), (Store() / "Outbox").string()});
  ASSERT_EQ(read.nStatus, 0) << read.strErr;
  const std::vector<std::string> arrLines = Lines(read.strOut);
  ASSERT_EQ(arrLines.size(), 11u) << read.strOut;
  // The boundary is made during the run and not known here, so only the beginning is compared.
  EXPECT_TRUE(arrLines[0].starts_with("top Content-Type ['multipart/mixed; boundary=")) << arrLines[0];
  // Each field must turn up in exactly one place, apart from Content-Type, which both levels have.
  EXPECT_EQ(std::vector<std::string>(arrLines.begin() + 1, arrLines.end()),
            (std::vector<std::string>{
                "body Content-Type ['text/plain; charset=\"UTF-8\"; format=\"flowed\"']",
                "top Content-Language ['en-GB']",
                "body Content-Language None",
                "top Content-Class ['urn:content-classes:message']",
                "body Content-Class None",
                "top User-Agent ['Mozilla Thunderbird']",
                "body User-Agent None",
                "top Content-Description None",
                "body Content-Description ['the letter']",
                "body 8bit 'Dear Ann of Acme, caf\xC3\xA9 ahead.\\r\\n'",
            }));
}

// A do-not-send list as an address file or as a data file: those people get nothing and are no FAILED
// rows.
TEST_F(DataSendTest, PeopleOnTheDoNotSendListGetNoCopy) {
  const auto message = Write("m.eml", "From: tessa@example.org\r\nSubject: Hi <%RECIPIENT_FIRST_NAME%>\r\n\r\nHello\r\n");
  Write("people.csv", "Name,Email\r\nAnn,a@example.com\r\nBo,B@Example.com\r\nCy,c@example.com\r\n");
  // Both lists name Bo and Cy in other letter case than the data file. The first has two addresses
  // on one line, split at a semicolon, and one that is not among the people; the second brings its
  // own mark, separator and address column.
  const std::vector<std::pair<const char*, std::string>> arrLists{
      {"addresses.txt", "nobody@example.com\r\nb@example.com; C@example.com\r\n"},
      {"unsubscribed.csv", "\xEF\xBB\xBF" "Date;E-mail\r\n2026-01-02;b@example.com\r\n2026-02-03;c@EXAMPLE.com\r\n"},
  };
  for (const auto& [name, bytes] : arrLists) {
    SCOPED_TRACE(name);
    // Without this the second round would find the first one's copy in the Outbox and count 2.
    std::filesystem::remove_all(Store());
    Write(name, bytes);
    // The second round sends Ann the same message again, which --send-again asks for.
    const SRunResult result =
        Send({message.string(), "--data", "people.csv", "--exclude", name, "--yes", "--print-report", "--send-again"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(Lines(result.strOut), std::vector<std::string>{"SUCCEEDED\tAnn (a@example.com) - OK"});
    // The total is what remains after the exclusion: 3 people less 2.
    EXPECT_TRUE(Contains(result.strErr, "1 of 1 sent: 1 succeeded, 0 failed; 2 excluded")) << result.strErr;
    EXPECT_EQ(StoreFiles("Outbox").size(), 1u);
  }
}

// Over SMTP, a refused person's row is FAILED; --only-failed sends the same data file to them alone,
// with their own file.
TEST_F(DataSendTest, OverSmtpAndWithOnlyFailed) {
  const auto message = Write("m.eml", "From: tessa@example.org\r\nSubject: For <%COMPANY%>\r\n\r\nHello\r\n");
  Write("people.csv", "Email,Company,Attachments\r\nann@example.com,A,invoices/ann-2.txt\r\nbo@example.com,B,"
                      "invoices/ann-1.pdf\r\n");
  {
    // The server that refuses Bo lives only in this block; the report r.txt is what the second run
    // takes over from the first.
    CSmtpServer server({"refuse=bo@example.com"});
    const SRunResult result =
        Send({message.string(), "--data", "people.csv", "--yes", "--smtp", server.Url(), "--report", "r.txt"});
    // A refused person makes the status 1, not 2: the run itself went through.
    EXPECT_EQ(result.nStatus, 1) << result.strErr;
    EXPECT_EQ(ReadCopies(server.Inbox()),
              (std::vector<std::string>{"to: ann@example.com", "subject: For A", "text/plain: 'Hello\\r\\n'",
                                        "attachment: ann-2.txt text/plain b'second file\\n'"}));
  }
  CSmtpServer server;
  // Message and data file are the same as before; r.txt has Bo's row as FAILED and Ann's as
  // SUCCEEDED, so only his copy goes out.
  const SRunResult again =
      Send({message.string(), "--data", "people.csv", "--yes", "--smtp", server.Url(), "--only-failed", "r.txt"});
  EXPECT_EQ(again.nStatus, 0) << again.strErr;
  const std::vector<std::string> arrCopies = ReadCopies(server.Inbox());
  // To, subject, text and one file: four lines are one copy, so Ann got no second one.
  ASSERT_EQ(arrCopies.size(), 4u);
  EXPECT_EQ(arrCopies[0], "to: bo@example.com");
  EXPECT_EQ(arrCopies[3], "attachment: ann-1.pdf application/pdf b'%PDF-1.4\\x00\\xff binary'");
}

}  // namespace
}  // namespace solvane::cli::testing
