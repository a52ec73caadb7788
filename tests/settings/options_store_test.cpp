/*
 * Checks LoadOptions and SaveOptions on an in-memory file system, byte by byte and with faults
 * switched on. Loads start from a record already holding odd values, which shows exactly which
 * fields a short or broken file replaces. Saves go through a temporary file beside the real one,
 * so a failed save must leave the old file intact and the temporary one gone.
 */
#include "settings/options_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/os/os.h"

namespace solvane {

// Shown when a record check fails.
void PrintTo(const SOptions& options, std::ostream* out) {
  *out << "{" << options.deleteSentCopies << ", " << options.sourceAction << ", " << options.delaySeconds
       << ", " << options.warnBlankContent << ", " << options.promptOnSendButton << "}";
}

// Lets EXPECT_EQ compare records. It stands in the namespace of SOptions, outside the unnamed one,
// so that the test library finds it by argument-dependent lookup. A field added to SOptions must
// be added here too, or a difference in it goes unnoticed.
bool operator==(const SOptions& a, const SOptions& b) {
  return a.deleteSentCopies == b.deleteSentCopies && a.sourceAction == b.sourceAction &&
         a.delaySeconds == b.delaySeconds && a.warnBlankContent == b.warnBlankContent &&
         a.promptOnSendButton == b.promptOnSendButton;
}

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::u16string kDataFolder = u"/Users/user/Data/";
const std::u16string kOptionsPath = kDataFolder + u"options.dat";
// The save's working file; the tests check that it is gone afterwards, whether the save succeeded
// or failed.
const std::u16string kTempPath = kDataFolder + u"options.dat.tmp";

// A record unlike the defaults, so a load that wrongly resets or keeps a field shows.
constexpr SOptions kHeld{.deleteSentCopies = 5,
                         .sourceAction = 6,
                         .delaySeconds = 7,
                         .warnBlankContent = 8,
                         .promptOnSendButton = 0x12345678};

// Takes head by value, so the shared constants passed in stay unchanged.
Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

const Bytes kSignature = {0x67, 0x04, 0xFC, 0xCE};
// The fields 0, 0, 30, 2 and -1, matching kFieldsRecord below; the two must be changed together.
const Bytes kFields = {0, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr SOptions kFieldsRecord{.deleteSentCopies = 0,
                                 .sourceAction = 0,
                                 .delaySeconds = 30,
                                 .warnBlankContent = 2,
                                 .promptOnSendButton = -1};

class OptionsStoreTest : public testing::Test {
 protected:
  OptionsStoreTest() { m_os.Files().PutFolder(kDataFolder); }

  sim::CMemoryOs m_os;
};

struct SLoadCase {
  const char* name;
  std::optional<Bytes> file;  // nothing: no file
  // 0 when the signature was read and matched, -1 when the file could not be opened or read, and
  // -2 when the signature is short or wrong.
  int nResult;
  SOptions expected;
};

// Makes a failing case print its name instead of its raw bytes.
void PrintTo(const SLoadCase& c, std::ostream* out) { *out << c.name; }

class LoadOptionsTest : public OptionsStoreTest, public testing::WithParamInterface<SLoadCase> {};

TEST_P(LoadOptionsTest, TakesWhatTheFileHolds) {
  const SLoadCase& c = GetParam();
  if (c.file) m_os.Files().PutFile(kOptionsPath, *c.file);
  // Starts from the held record, not the defaults, so untouched fields can be told from reset
  // ones.
  SOptions options = kHeld;
  EXPECT_EQ(LoadOptions(options, kDataFolder, m_os), c.nResult);
  EXPECT_EQ(options, c.expected);
  EXPECT_EQ(m_os.Files().OpenHandleCount(kOptionsPath), 0u);
}

// Once the signature matches, the bytes present are laid over the record in memory and the rest is
// kept. With the last byte missing, three 0xFF bytes replace the low three bytes of 0x12345678,
// giving 0x12FFFFFF. With the first field alone, the other four keep their held values. Bytes
// beyond the 24 of a record are ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadOptionsTest,
    testing::Values(
        SLoadCase{"Missing", std::nullopt, -1, kHeld},
        SLoadCase{"Empty", Bytes{}, -2, kHeld},
        SLoadCase{"SignatureCutShort", Bytes{0x67, 0x04, 0xFC}, -2, kHeld},
        SLoadCase{"ZeroSignature", Concat(Bytes{0, 0, 0, 0}, kFields), -2, kHeld},
        SLoadCase{"AllOnes", Bytes(24, 0xFF), -2, kHeld},
        SLoadCase{"FirstFieldOnly", Concat(kSignature, Bytes{0, 0, 0, 0}), 0,
                  SOptions{.deleteSentCopies = 0,
                           .sourceAction = 6,
                           .delaySeconds = 7,
                           .warnBlankContent = 8,
                           .promptOnSendButton = 0x12345678}},
        SLoadCase{"LastFieldCutShort", Concat(kSignature, Bytes(kFields.begin(), kFields.end() - 1)), 0,
                  SOptions{.deleteSentCopies = 0,
                           .sourceAction = 0,
                           .delaySeconds = 30,
                           .warnBlankContent = 2,
                           .promptOnSendButton = 0x12FFFFFF}},
        SLoadCase{"Whole", Concat(kSignature, kFields), 0, kFieldsRecord},
        SLoadCase{"LongerThanTheRecord", Concat(Concat(kSignature, kFields), Bytes{1, 2, 3, 4, 5}), 0,
                  kFieldsRecord}),
    [](const testing::TestParamInfo<SLoadCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsStoreTest, ReadFailingBeforeTheEndLeavesTheRecordAlone) {
  m_os.Files().PutFile(kOptionsPath, Concat(kSignature, kFields));
  // Byte 10 lies inside the second field, after the signature and the first field. Unlike a file
  // that merely ends early, a read error must discard even what was already read.
  m_os.Files().FailReadAt(kOptionsPath, 10);
  SOptions options = kHeld;
  EXPECT_EQ(LoadOptions(options, kDataFolder, m_os), -1);
  EXPECT_EQ(options, kHeld);
}

TEST_F(OptionsStoreTest, SaveWritesTheRecordInPlaceOfAnyOldFile) {
  // Longer than the 24-byte record, so old bytes left at the end would show.
  m_os.Files().PutFile(kOptionsPath, Bytes(40, 0xAA));
  const SOptions options{.deleteSentCopies = 0,
                         .sourceAction = 0,
                         .delaySeconds = 30,
                         .warnBlankContent = 0,
                         .promptOnSendButton = 0};
  ASSERT_EQ(SaveOptions(options, kDataFolder, m_os), 0);
  const Bytes expected = {0x67, 0x04, 0xFC, 0xCE, 0, 0, 0, 0, 0, 0, 0, 0,
                          0x1E, 0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(m_os.Files().FileBytes(kOptionsPath), expected);
  EXPECT_FALSE(m_os.Files().FileExists(kTempPath));
}

// Each way a save can fail keeps the good file as it was and leaves nothing beside it.
struct SSaveFault {
  const char* name;
  // May hand back a handle that stays open during the save.
  std::unique_ptr<os::File> (*arrange)(sim::CMemoryFileSystem& files);
};

void PrintTo(const SSaveFault& c, std::ostream* out) { *out << c.name; }

class SaveOptionsFaultTest : public OptionsStoreTest, public testing::WithParamInterface<SSaveFault> {};

// The defaults being saved differ from the good file, so even a save that reported failure after
// replacing it would be caught.
TEST_P(SaveOptionsFaultTest, KeepsTheGoodFile) {
  const Bytes good = Concat(kSignature, kFields);
  m_os.Files().PutFile(kOptionsPath, good);
  // Null for the faults that need no handle. Otherwise it must outlive the SaveOptions call, since
  // closing it would lift the fault.
  const std::unique_ptr<os::File> pHeld = GetParam().arrange(m_os.Files());
  EXPECT_EQ(SaveOptions(SOptions{}, kDataFolder, m_os), -1);
  EXPECT_EQ(m_os.Files().FileBytes(kOptionsPath), good);
  EXPECT_FALSE(m_os.Files().FileExists(kTempPath));
}

// The first two faults strike the temporary file and the third strikes the replacement of the real
// one. The first two lambdas name their return type because a bare nullptr would not deduce to the
// pointer type that arrange needs.
INSTANTIATE_TEST_SUITE_P(
    Faults, SaveOptionsFaultTest,
    testing::Values(
        SSaveFault{"CannotCreate",
                   [](sim::CMemoryFileSystem& files) -> std::unique_ptr<os::File> {
                     files.FailFileCreation(kTempPath);
                     return nullptr;
                   }},
        SSaveFault{"DiskFullMidway",
                   [](sim::CMemoryFileSystem& files) -> std::unique_ptr<os::File> {
                     // Lets 10 of the 24 bytes through, so a partly written temporary file exists
                     // that the save has to remove.
                     files.SetDiskFullAt(kTempPath, 10);
                     return nullptr;
                   }},
        SSaveFault{"TargetHeldOpen",
                   [](sim::CMemoryFileSystem& files) {
                     // Sharing only for reading makes the system refuse to replace the file while
                     // this handle is open.
                     return files.OpenFile(kOptionsPath, os::FileAccess::kRead, os::FileShare::kRead,
                                           os::FileDisposition::kOpenExisting, nullptr);
                   }}),
    [](const testing::TestParamInfo<SSaveFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane
