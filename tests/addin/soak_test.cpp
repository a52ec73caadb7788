// 100,000 recipients from an address file, sent one to one through a connected add-in in the simulation:
// each gets exactly one message, and the memory the whole run needs stays bounded. Run under
// AddressSanitizer with leak checking, the process also ends with nothing leaked.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "addin_world.h"
#include "sending/report.h"
#include "sending/send_email_template.h"
#include "settings/options_template.h"

namespace solvane::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kRecipients = 100'000;
// Every record, report row and delivery of the run fits many times over; a run that kept each sent
// copy, or leaked per recipient, would not.
constexpr long kPeakLimitKiB = 1024 * 1024;

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class SoakTest : public AddinWorld {};

TEST_F(SoakTest, OneHundredThousandRecipientsFromAFile) {
  const std::u16string path = kDataFolder + u"Customers.txt";
  std::vector<std::uint8_t> file;
  for (int i = 0; i < kRecipients; ++i) {
    const std::string line = "Person" + std::to_string(i) + "@Example.com\r\n";
    file.insert(file.end(), line.begin(), line.end());
  }
  m_os.Files().PutFile(path, std::move(file));

  // Sent copies are delivered by a transport that only counts them, so the simulation keeps none.
  std::unordered_set<std::u16string> delivered;
  bool bTwice = false;
  m_outlook.SetTransport([&](const sim::SMailInfo&, const std::vector<sim::SRecipientInfo>& people) {
    for (const auto& person : people) bTwice |= !delivered.insert(person.Address).second;
    return host::status::Ok;
  });

  const auto spMessage = m_outlook.NewMail({.Subject = u"Hello <%RECIPIENT_FIRST_NAME%>", .Body = u"Dear you"});
  const auto spWindow = m_outlook.NewInspector(spMessage.Get());
  ASSERT_EQ(Connect(), host::status::Ok);
  m_outlook.Activate(spWindow.Get());
  m_ui.User().OnWindow(kIdOptionsDlg).Click(kIdOptionsOk);
  m_ui.User().AnswerBox(
      u"There is not any email addresses in the To field.\n\nDo you want to get the email addresses from a TXT file "
      u"(one email address per line)?",
      ui::kIdYes);
  m_ui.User().ChooseFile(path);
  m_ui.User().OnWindow(kIdSendEmailDlg).Wait(std::chrono::milliseconds{2 * kRecipients}).Click(kIdSendClose);
  ASSERT_TRUE(Click(spWindow, kSendButton));

  EXPECT_EQ(delivered.size(), static_cast<std::size_t>(kRecipients));
  EXPECT_FALSE(bTwice);
  EXPECT_EQ(m_ui.LastWindow(kIdSendEmailDlg).Control(kReportListId).rows.size(),
            static_cast<std::size_t>(kRecipients));
  const long nPeak = PeakKiB();
  std::cout << "peak resident memory: " << nPeak / 1024 << " MiB\n";
  RecordProperty("PeakKiB", std::to_string(nPeak));
  EXPECT_LT(nPeak, kPeakLimitKiB);
}

}  // namespace
}  // namespace solvane::testing
