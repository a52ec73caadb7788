#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <random>
#include <thread>

#include "cli/app/journal_format.h"
#include "solvane_run.h"
#include "text/utf8.h"

namespace solvane::cli::testing {
namespace {

namespace fs = std::filesystem;

// Long enough that each copy takes a page of its own on a small tmpfs.
const std::string kPaddedMessage = "From: tessa@example.org\r\nSubject: Hello <%RECIPIENT_FULL_NAME%>\r\n\r\nHi <%RECIPIENT_FIRST_NAME%>\r\n" +
                                   std::string(3000, 'x') + "\r\n";

class OutboxFaultTest : public SolvaneRunTest {
 protected:
  void WritePeople(int nPeople) {
    std::string strPeople;
    for (int n = 0; n < nPeople; ++n) strPeople += "p" + std::to_string(n) + "@example.com\n";
    Write("people.txt", strPeople);
    m_nPeople = nPeople;
  }

  std::vector<std::string> Command(std::initializer_list<std::string> extra = {}) const {
    std::vector<std::string> arrCommand{(m_folder / "hello.eml").string(), "--to-file", "people.txt", "--yes",
                                        "--delay", "0"};
    arrCommand.insert(arrCommand.end(), extra);
    return arrCommand;
  }

  // How many copies each person has in the Outbox.
  std::map<std::u16string, int> CopiesPerPerson() const {
    std::map<std::u16string, int> mapCopies;
    for (const std::string& name : StoreFiles("Outbox")) {
      if (name.front() == '.') continue;
      ++mapCopies[ReadEml(ReadFile(Store() / "Outbox" / name)).Mail.Recipients.at(0).Address];
    }
    return mapCopies;
  }

  void ExpectEveryoneOnce(const std::string& strContext) const {
    const std::map<std::u16string, int> mapCopies = CopiesPerPerson();
    EXPECT_EQ(mapCopies.size(), static_cast<std::size_t>(m_nPeople)) << strContext;
    for (const auto& [address, nCopies] : mapCopies) EXPECT_EQ(nCopies, 1) << text::ToUtf8(address) << " " << strContext;
  }

  int m_nPeople = 0;
};

// An Outbox on a tmpfs of its own, mounted for the test; the test is skipped where it cannot be mounted.
class CSmallStore {
 public:
  CSmallStore(const fs::path& folder, const std::string& strSize) : m_folder(folder) {
    fs::create_directories(folder);
    if (::geteuid() != 0) {
      m_strSkip = "mounting a tmpfs needs root";
    } else if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + strSize).c_str()) != 0) {
      m_strSkip = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
  }
  ~CSmallStore() {
    if (m_strSkip.empty()) ::umount2(m_folder.c_str(), MNT_DETACH);
  }
  const std::string& Skip() const { return m_strSkip; }
  bool Grow(const std::string& strSize) const {
    return ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT, ("size=" + strSize).c_str()) == 0;
  }

 private:
  fs::path m_folder;
  std::string m_strSkip;
};

class FullStoreTest : public OutboxFaultTest, public ::testing::WithParamInterface<const char*> {};

// The Outbox fills during the run: the copy that met it fails with the system's reason, nobody after it
// gets a row or a journal line, and once there is room again the run goes on and reaches everyone once.
TEST_P(FullStoreTest, AFullStoreStopsTheRunAndAResumeReachesEveryoneOnce) {
  const CSmallStore store(Store() / "Outbox", GetParam());
  if (!store.Skip().empty()) GTEST_SKIP() << store.Skip();
  Write("hello.eml", kPaddedMessage);
  WritePeople(30);
  const SRunResult full = Send(Command({"--report", "r.txt"}));
  EXPECT_EQ(full.nStatus, 1) << full.strErr;
  EXPECT_TRUE(Contains(full.strErr, "No space left on device; nothing more is sent")) << full.strErr;
  EXPECT_TRUE(Contains(full.strErr, "go on with: ")) << full.strErr;

  const std::vector<std::string> arrRows = Lines(ReadFile(m_folder / "r.txt"));
  const std::size_t nDelivered = CopiesPerPerson().size();
  ASSERT_LT(nDelivered, 30u) << "the store did not fill";
  // Each delivered copy's row, then the one that met the full store, then the stop.
  ASSERT_EQ(arrRows.size(), nDelivered + 2) << ReadFile(m_folder / "r.txt");
  const std::string& strFailed = arrRows[nDelivered];
  EXPECT_TRUE(strFailed.starts_with("FAILED\t") && Contains(strFailed, "No space left on device")) << strFailed;
  EXPECT_EQ(arrRows.back(), "USER CANCEL\tUser cancel");
  ASSERT_EQ(Journals().size(), 1u);
  const std::vector<std::string> arrJournal = Lines(ReadFile(Journals()[0]));
  EXPECT_EQ(std::count_if(arrJournal.begin(), arrJournal.end(),
                          [](const std::string& line) { return line.starts_with("IN FLIGHT\t"); }),
            static_cast<long>(nDelivered + 1));
  EXPECT_EQ(StoreFiles("Drafts").size(), 1u);  // the message itself: the copy that failed is gone

  ASSERT_TRUE(store.Grow("8m"));
  const SRunResult resumed = Send(Command({"--resume", Journals()[0].string()}));
  EXPECT_EQ(resumed.nStatus, 0) << resumed.strErr;
  ExpectEveryoneOnce(resumed.strErr);
}

INSTANTIATE_TEST_SUITE_P(Levels, FullStoreTest, ::testing::Values("40k", "64k", "100k"),
                         [](const auto& info) { return std::string(info.param); });

// A run killed at any moment leaves nobody uncertain into the Outbox: the resume finds each copy that
// was in flight, or sends it, with --resend-uncertain or without.
TEST_F(OutboxFaultTest, ARunKilledAnywhereIsResumedToEveryoneExactlyOnce) {
  Write("hello.eml", kPaddedMessage);
  WritePeople(12);
  std::mt19937 random(20261231);
  for (int nRun = 0; nRun < 20; ++nRun) {
    fs::remove_all(Store());
    fs::remove_all(Data());
    const std::string strContext = "run " + std::to_string(nRun);
    {
      const auto spChild = Start(SendArguments(Command()));
      const std::size_t nAfter = random() % m_nPeople;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (CopiesPerPerson().size() < nAfter && spChild->Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      spChild->Signal(SIGKILL);
      spChild->Wait();
    }
    std::vector<std::string> arrGoOn = Command();
    if (!Journals().empty()) arrGoOn.insert(arrGoOn.end(), {"--resume", Journals()[0].string()});
    if (nRun % 2 == 1) arrGoOn.push_back("--resend-uncertain");
    const SRunResult resumed = Send(arrGoOn);
    EXPECT_EQ(resumed.nStatus, 0) << strContext << ": " << resumed.strErr;
    ExpectEveryoneOnce(strContext);
  }
}

}  // namespace
}  // namespace solvane::cli::testing
