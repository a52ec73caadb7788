/*
 * Runs solvane against the scripted loopback server, or with settings it turns down, and checks
 * the exit status together with the words the user reads. Two tests use a live CFaultServer to
 * tell whether anything arrived, one goes through option sets that end with status 2, and one
 * reads the help text. Status 3 here means that no session could be set up, status 2 that the
 * settings themselves were turned down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "smtp_fault_server.h"
#include "solvane_run.h"

namespace solvane::cli::testing {
namespace {

constexpr std::string_view kNote =
    "From: Tessa Marsh <tessa@example.org>\r\nTo: ann@example.com\r\nSubject: News\r\n\r\nNews.\r\n";

// smtps:// to a port that speaks plain SMTP fails its TLS handshake; the line says which URL works.
TEST_F(SolvaneRunTest, TlsFromTheStartOnAPlainPortSuggestsStartTls) {
  CFaultServer server({});
  const std::string strPlain = server.Url();  // smtp://127.0.0.1:port
  const std::string strTls = "smtps://" + strPlain.substr(7);
  const SRunResult result = Send({Write("note.eml", kNote).string(), "--yes", "--smtp", strTls});
  EXPECT_EQ(result.nStatus, 3) << result.strErr;
  ASSERT_EQ(Lines(result.strErr).size(), 1u) << result.strErr;
  EXPECT_TRUE(Contains(result.strErr, "the server speaks plain SMTP on this port: use " + strPlain + " (STARTTLS)"))
      << result.strErr;
  EXPECT_TRUE(server.Received().empty());
}

// What cannot be right is said before any connection is made, with what to give instead.
TEST_F(SolvaneRunTest, SmtpSettingsThatCannotBeRightAreBadInput) {
  const auto note = Write("note.eml", kNote);
  const struct {
    std::vector<std::string> arrArguments;
    std::string strError;
  } kCases[] = {
      {{"--smtp", "mail.example.org:587"}, "mail.example.org:587: not a URL; give smtp://mail.example.org:587 (STARTTLS)"},
      {{"--smtp", "mail.example.org:465"}, "give smtps://mail.example.org:465 (TLS from the start)"},
      {{"--smtp", "smtp://mail.example.org", "--smtp-tls", "off"}, "--smtp-tls off is only for a server on loopback"},
      {{"--smtp", "smtps://127.0.0.1:1", "--smtp-tls", "off"}, "--smtp-tls off goes with smtp://"},
      {{"--smtp", "smtp://mail.example.org", "--smtp-tls", "try", "--smtp-user", "tessa"},
       "--smtp-tls try would let the login go in clear"},
      {{"--smtp", "smtp://127.0.0.1:1", "--smtp-tls", "sometimes"}, "--smtp-tls"},
      {{"--smtp", "smtp://127.0.0.1:1", "--smtp-tls", "off", "--smtp-insecure"}, "excludes"},
      {{"--smtp-tls", "off"}, "go with --smtp"},
  };
  for (const auto& testCase : kCases) {
    std::vector<std::string> arrArguments{note.string(), "--yes"};
    arrArguments.insert(arrArguments.end(), testCase.arrArguments.begin(), testCase.arrArguments.end());
    // The password is set for each case, so the one with --smtp-user cannot end with status 2
    // merely for lack of a password.
    const SRunResult result = Send(arrArguments, {"SOLVANE_SMTP_PASSWORD=pw"});
    EXPECT_EQ(result.nStatus, 2) << testCase.strError << "\n" << result.strErr;
    EXPECT_TRUE(Contains(result.strErr, testCase.strError)) << result.strErr;
  }
}

// With TLS off on loopback the run goes in clear, as with --smtp-insecure.
TEST_F(SolvaneRunTest, TlsOffOnLoopbackSendsInClear) {
  CFaultServer server({"STARTTLS=garbage"});  // a STARTTLS that would fail if it were asked for
  const SRunResult result =
      Send({Write("note.eml", kNote).string(), "--yes", "--smtp", server.Url(), "--smtp-tls", "off"});
  EXPECT_EQ(result.nStatus, 0) << result.strErr;
  // Received() has one entry per address, so 1 means one recipient was named, however many
  // messages came for it.
  EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(SolvaneRunTest, TheHelpNamesThePortsAndTheTlsChoices) {
  const SRunResult result = Run({SOLVANE_EXE, "send", "--help"});
  EXPECT_EQ(result.nStatus, 0);
  for (const char* said : {"port 25 unless given", "587 is the usual port for submission", "port 465 unless given",
                           "--smtp-tls", "required", "try", "off (loopback only)"}) {
    EXPECT_TRUE(Contains(result.strOut, said)) << said << "\n" << result.strOut;
  }
}

}  // namespace
}  // namespace solvane::cli::testing
