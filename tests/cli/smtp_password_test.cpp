/*
 * Gives solvane its login password at a terminal, through a command or not at all, and checks both
 * what the server was offered and that the password stays out of what the run writes. Arguments()
 * builds the options the tests share, Send or Run makes the run, and Logins() and Received() then
 * tell the server's side. ExpectNoSecretLeft has to come after the run, since it searches the
 * output and the files that are in the test's folder by then.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "smtp_fault_server.h"
#include "solvane_run.h"

namespace solvane::cli::testing {
namespace {

constexpr std::string_view kLetter =
    "From: Tessa Marsh <tessa@example.org>\r\n"
    "To: Ann Lee <ann@example.com>, Bo Chen <bo@example.com>\r\n"
    "Subject: News\r\n"
    "\r\n"
    "Dear <%RECIPIENT_FIRST_NAME%>, news.\r\n";

constexpr const char* kSecret = "Tr0ub4dor-3";

class SmtpPasswordTest : public SolvaneRunTest {
 protected:
  // Writes the letter into the test's folder at each call. The report goes to r.txt in that
  // folder, which puts it among the files that ExpectNoSecretLeft reads.
  std::vector<std::string> Arguments(const CFaultServer& server, const std::vector<std::string>& extra) const {
    std::vector<std::string> arrArguments{Write("news.eml", kLetter).string(), "--yes", "--smtp", server.Url(),
                                          "--smtp-insecure", "--smtp-user", "tessa", "--report", "r.txt"};
    arrArguments.insert(arrArguments.end(), extra.begin(), extra.end());
    return arrArguments;
  }

  // Nothing the run leaves holds the password: not its output, report, journal or store.
  void ExpectNoSecretLeft(const SRunResult& result) const {
    EXPECT_FALSE(Contains(result.strOut + result.strErr, kSecret)) << result.strOut << result.strErr;
    // The server records the logins it saw, password included, in a temporary folder of its own.
    // This walk covers the test's folder, so that record does not trip the check.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path())) {
      if (!entry.is_regular_file()) continue;
      EXPECT_FALSE(Contains(ReadFile(entry.path()), kSecret)) << entry.path();
    }
  }
};

TEST_F(SmtpPasswordTest, APasswordTypedAtTheTerminalIsNotEchoedAndLogsIn) {
  CFaultServer server({std::string("LOGIN=tessa:") + kSecret});
  std::vector<std::string> arrCommand{"/usr/bin/python3", SOLVANE_SMTP_SINK_DIR "/at_terminal.py", kSecret};
  const std::vector<std::string> arrSend = SendArguments(Arguments(server, {}));
  arrCommand.insert(arrCommand.end(), arrSend.begin(), arrSend.end());
  const SRunResult result = Run(arrCommand, {"SOLVANE_SMTP_PASSWORD="});
  EXPECT_EQ(result.nStatus, 0) << result.strOut;
  EXPECT_TRUE(Contains(result.strOut, "SMTP password for tessa at " + server.Url() + ": ")) << result.strOut;
  // Logins() holds a line for each login tried, so a single line also shows that one login served
  // both copies.
  EXPECT_EQ(server.Logins(), std::string(kSecret) + "\n");
  EXPECT_EQ(server.Received(), (std::map<std::string, int>{{"ann@example.com", 1}, {"bo@example.com", 1}}));
  ExpectNoSecretLeft(result);
}

TEST_F(SmtpPasswordTest, APasswordCommandGivesItsFirstLine) {
  CFaultServer server({std::string("LOGIN=tessa:") + kSecret});
  // The shell that runs the command expands $MY_SECRET, so the password itself is not among
  // solvane's arguments. The command prints two lines and the first alone must log in;
  // SOLVANE_SMTP_PASSWORD holds a wrong password, which shows that the command goes before the
  // variable.
  const SRunResult result =
      Send(Arguments(server, {"--smtp-password-command", "printf '%s\\nsecond line\\n' \"$MY_SECRET\""}),
           {std::string("MY_SECRET=") + kSecret, "SOLVANE_SMTP_PASSWORD=not-this-one"});
  EXPECT_EQ(result.nStatus, 0) << result.strErr;
  EXPECT_EQ(server.Logins(), std::string(kSecret) + "\n");
  EXPECT_EQ(server.Received().size(), 2u);
  ExpectNoSecretLeft(result);
}

// Without a password nothing is sent, nothing is asked of the server, and one line says what to do.
TEST_F(SmtpPasswordTest, NoPasswordIsBadInputInOneLine) {
  CFaultServer server({std::string("LOGIN=tessa:") + kSecret});
  // The last two commands both succeed without giving a password: true prints nothing at all, echo
  // prints one empty line.
  const struct {
    std::vector<std::string> arrExtra;
    std::string strEnvironment;
    const char* error;
  } kCases[] = {
      {{}, "SOLVANE_SMTP_PASSWORD=", "set SOLVANE_SMTP_PASSWORD or --smtp-password-command"},
      {{"--smtp-password-command", "echo oops >&2; exit 4"}, "", "failed (exit status 4)"},
      {{"--smtp-password-command", "true"}, "", "printed no password"},
      {{"--smtp-password-command", "echo"}, "", "printed no password"},
  };
  for (const auto& testCase : kCases) {
    // A session of its own has no terminal to ask at.
    std::vector<std::string> arrCommand{"/usr/bin/setsid", "-w"};
    const std::vector<std::string> arrSend = SendArguments(Arguments(server, testCase.arrExtra));
    arrCommand.insert(arrCommand.end(), arrSend.begin(), arrSend.end());
    std::vector<std::string> arrEnvironment;
    if (!testCase.strEnvironment.empty()) arrEnvironment.push_back(testCase.strEnvironment);
    const SRunResult result = Run(arrCommand, arrEnvironment);
    EXPECT_EQ(result.nStatus, 2) << testCase.error << "\n" << result.strErr;
    // The failing command writes "oops" to its own stderr, and that may end up here too, so only
    // lines with solvane's error prefix are counted.
    std::vector<std::string> arrOurs;
    for (const std::string& line : Lines(result.strErr)) {
      if (line.starts_with("solvane: error: ")) arrOurs.push_back(line);
    }
    ASSERT_EQ(arrOurs.size(), 1u) << result.strErr;
    EXPECT_TRUE(Contains(arrOurs[0], testCase.error)) << arrOurs[0];
  }
  // One server stands through all the cases, so this one check after the loop covers each of them.
  EXPECT_EQ(server.Logins(), "");
  EXPECT_TRUE(server.Received().empty());
}

}  // namespace
}  // namespace solvane::cli::testing
