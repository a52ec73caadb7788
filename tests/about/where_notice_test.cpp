/*
 * Runs the notice against a simulated Outlook, an in-memory file system and a headless UI, and
 * checks which variant appears, when it is due and what it leaves in its state file. A test first
 * arranges the version and the file, then queues the user's actions, and only then calls Show,
 * because the window opens and is answered inside that call. The results are read back from the
 * UI's window records and the file's bytes. A queued action that is not used up fails the test in
 * TearDown, so the script is an expectation too.
 */
#include "about/where_notice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about/where_template.h"
#include "sim/os/os.h"
#include "sim/outlook/outlook.h"
#include "sim/ui/ui.h"
#include "state/addin_state.h"

namespace solvane::testing {
namespace {

using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

constexpr std::u16string_view kNoticeState = u"/data/where.dat";
// In file order. The BigEndian case reverses these four bytes, and that must not count as the
// marker.
const Bytes kMarker{0xC0, 0xC8, 0xFB, 0xCE};

// Bytes that differ from one offset to the next, so a write in the wrong place shows.
Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  // The cast keeps the value modulo 256, and as 7 is odd, no value repeats within 256 bytes.
  // Offsets 88 to 91 get 105, 112, 119 and 126, so a plain pattern does not hold the marker by
  // chance.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

Bytes WithMarker(Bytes bytes, const Bytes& marker = kMarker) {
  // 92 is offset 88 plus the four marker bytes. Shorter input is filled with zeros up to there,
  // which keeps the copy in bounds; longer input keeps its tail. A marker of more than four bytes
  // would overrun a 92-byte buffer.
  bytes.resize(std::max<std::size_t>(bytes.size(), 92));
  std::copy(marker.begin(), marker.end(), bytes.begin() + 88);
  return bytes;
}

Bytes Prefix(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// By default there is a data folder without a state file and a version that starts with 11, so the
// classic variant is due unless a test arranges otherwise. m_state is declared last and therefore
// destroyed first, which drops its Application reference while m_outlook still exists.
class WhereNoticeTest : public ::testing::Test {
 protected:
  WhereNoticeTest() {
    m_state.Application = m_outlook.Application();
    m_state.DataFolder = u"/data/";
    m_os.Files().PutFolder(u"/data");
    m_outlook.SetVersion(u"11.0.8206");
  }

  void TearDown() override {
    EXPECT_THAT(m_ui.Errors(), IsEmpty());
    EXPECT_THAT(m_ui.User().Leftovers(), IsEmpty());
  }

  void Show() { ShowWhereNoticeIfDue(m_state, m_ui, m_os); }
  // Nothing when the file does not exist, which the tests keep apart from a file of zero bytes.
  std::optional<Bytes> NoticeState() { return m_os.Files().FileBytes(kNoticeState); }
  std::size_t Showings() const { return m_ui.Windows().size(); }

  sim::COutlook m_outlook;
  sim::CMemoryOs m_os;
  sim::CHeadlessUi m_ui;
  SAddinState m_state;
};

struct SVersionCase {
  const char* name;
  std::u16string version;
  // The version stays set while reading it fails: the 14.0 of the ReadFails row would choose the
  // 2007 variant if it got through, so the classic one proves the fallback.
  bool readFails;
  int templateId;
};

class WhereVersionTest : public WhereNoticeTest, public ::testing::WithParamInterface<SVersionCase> {};

TEST_P(WhereVersionTest, TheTwoLeadingCharactersOfTheTrimmedVersionChooseTheVariant) {
  const SVersionCase& c = GetParam();
  m_outlook.SetVersion(c.version);
  if (c.readFails) m_outlook.Faults().Add({.Member = "Application.get_Version"});
  m_ui.User().OnWindow(c.templateId).PressEnter();

  Show();

  // Fatal, because the lines below index the first record.
  ASSERT_EQ(Showings(), 1u);
  EXPECT_EQ(m_ui.Windows()[0].templateId, c.templateId);
  EXPECT_EQ(m_ui.Windows()[0].ownerTemplateId, sim::kNoOwnerTemplate);
  EXPECT_EQ(m_ui.Windows()[0].result, ui::kIdOk);
}

// The change of variant lies between 11 and 12. "9.0.0.2711" gives the characters "9." and "1x.0"
// gives "1x"; neither is a two-digit number, so both fall back to the classic variant, as do
// versions with fewer than two characters after trimming.
INSTANTIATE_TEST_SUITE_P(
    Table, WhereVersionTest,
    ::testing::Values(SVersionCase{"Empty", u"", false, kIdWhereDlg},
                      SVersionCase{"Blank", u" \t ", false, kIdWhereDlg},
                      SVersionCase{"OneCharacter", u"1", false, kIdWhereDlg},
                      SVersionCase{"OneCharacterAmidBlanks", u"  2  ", false, kIdWhereDlg},
                      SVersionCase{"OneDigitMajorVersion", u"9.0.0.2711", false, kIdWhereDlg},
                      SVersionCase{"Outlook2003", u"11.0", false, kIdWhereDlg},
                      SVersionCase{"SecondCharacterNotADigit", u"1x.0", false, kIdWhereDlg},
                      SVersionCase{"Outlook2007", u"12.0.6211", false, kIdWhere2007Dlg},
                      SVersionCase{"Outlook2007AmidBlanks", u"  12.0.6211.1000 ", false, kIdWhere2007Dlg},
                      SVersionCase{"Outlook2010", u"14.0", false, kIdWhere2007Dlg},
                      SVersionCase{"TwoDigitsAlone", u"16", false, kIdWhere2007Dlg},
                      SVersionCase{"ReadFails", u"14.0", true, kIdWhereDlg}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WhereNoticeTest, WithoutAnApplicationTheClassicVariantIsShown) {
  m_state.Application.Reset();
  m_ui.User().OnWindow(kIdWhereDlg).PressEnter();
  Show();
  EXPECT_EQ(Showings(), 1u);
}

struct SMarkerCase {
  const char* name;
  std::optional<Bytes> noticeState;  // nothing: no file
  bool due;
};

class WhereMarkerTest : public WhereNoticeTest, public ::testing::WithParamInterface<SMarkerCase> {};

TEST_P(WhereMarkerTest, OnlyTheMarkerAtOffset88SuppressesTheNotice) {
  const SMarkerCase& c = GetParam();
  // A missing file and an empty one are separate cases; only the latter is put in place.
  if (c.noticeState) m_os.Files().PutFile(kNoticeState, *c.noticeState);
  if (c.due) m_ui.User().OnWindow(kIdWhereDlg).PressEnter();

  Show();

  EXPECT_EQ(Showings(), c.due ? 1u : 0u);
  // Comparing the optionals also catches a file created where there was none.
  EXPECT_EQ(NoticeState(), c.noticeState) << "the notice changed its state file";
}

// The lengths probe the edges of the marker: 88 bytes end just before it, 90 hold only C0 C8, and
// 92 are the least that can hold it whole. Both suppressing rows have it at offset 88, whatever
// surrounds it.
INSTANTIATE_TEST_SUITE_P(
    Table, WhereMarkerTest,
    ::testing::Values(SMarkerCase{"MissingFile", std::nullopt, true},
                      SMarkerCase{"EmptyFile", Bytes{}, true},
                      SMarkerCase{"EndsBeforeTheMarker", Pattern(88), true},
                      SMarkerCase{"HoldsTwoBytesOfTheMarker", Prefix(WithMarker(Pattern(88)), 90), true},
                      SMarkerCase{"NoMarker", Bytes(92, 0), true},
                      SMarkerCase{"OneByteOff", WithMarker(Pattern(92), {0xC0, 0xC8, 0xFB, 0xCF}), true},
                      SMarkerCase{"BigEndian", WithMarker(Pattern(92), {0xCE, 0xFB, 0xC8, 0xC0}), true},
                      SMarkerCase{"Marker", WithMarker(Bytes(92, 0)), false},
                      SMarkerCase{"MarkerInALongerFile", WithMarker(Pattern(400)), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WhereNoticeTest, AFileThatCannotBeOpenedMeansTheNoticeIsDue) {
  // The marker is there, so the notice would stay away if the file could be read.
  m_os.Files().PutFile(kNoticeState, WithMarker(Bytes(92, 0)));
  m_os.Files().DenyAccess(kNoticeState, os::FileAccess::kRead);
  m_ui.User().OnWindow(kIdWhereDlg).PressEnter();
  Show();
  EXPECT_EQ(Showings(), 1u);
}

struct SVariantCase {
  const char* name;
  std::u16string version;
  int templateId;
};

const auto kVariants = ::testing::Values(SVariantCase{"Classic", u"11.0", kIdWhereDlg},
                                         SVariantCase{"Ribbon", u"12.0.6211", kIdWhere2007Dlg});

class WhereOkTest : public WhereNoticeTest, public ::testing::WithParamInterface<SVariantCase> {};

TEST_P(WhereOkTest, OkWithTheBoxTickedWritesTheMarkerAndTheNextStartShowsNothing) {
  m_outlook.SetVersion(GetParam().version);
  // 90 bytes end inside the marker's place, so the write must replace offsets 88 and 89 and append
  // two more.
  m_os.Files().PutFile(kNoticeState, Pattern(90));
  m_ui.User().OnWindow(GetParam().templateId).SetCheck(kIdWhereDontShowAgain, true).Click(kIdWhereOk);

  Show();
  EXPECT_EQ(NoticeState(), WithMarker(Pattern(88)));  // extended from 90 to 92 bytes, the rest kept
  // No user action is queued for this call; the marker just written has to keep the window from
  // opening.
  Show();

  EXPECT_EQ(Showings(), 1u);
}

TEST_P(WhereOkTest, OkWithTheBoxClearWritesNothingAndTheNoticeComesBack) {
  m_outlook.SetVersion(GetParam().version);
  m_os.Files().PutFile(kNoticeState, Pattern(92));
  // One script for each of the two showings: Enter and a click on OK must both close the window
  // without recording.
  m_ui.User().OnWindow(GetParam().templateId).PressEnter();
  m_ui.User().OnWindow(GetParam().templateId).Click(kIdWhereOk);

  Show();
  Show();

  EXPECT_EQ(Showings(), 2u);
  EXPECT_EQ(NoticeState(), Pattern(92));
}

INSTANTIATE_TEST_SUITE_P(Variants, WhereOkTest, kVariants, [](const auto& info) { return std::string(info.param.name); });

struct SUnrecordedCase {
  const char* name;
  std::function<void(sim::CMemoryOs&)> arrange;
};

class WhereUnrecordedTest : public WhereNoticeTest, public ::testing::WithParamInterface<SUnrecordedCase> {};

TEST_P(WhereUnrecordedTest, ATickedBoxRecordsNothingWhenTheFileCannotBeWritten) {
  GetParam().arrange(m_os);
  // Taken after the arrangement, so it is nothing for the missing file and the 92 pattern bytes
  // for the read-only one.
  const std::optional<Bytes> before = NoticeState();
  m_ui.User().OnWindow(kIdWhereDlg).SetCheck(kIdWhereDontShowAgain, true).Click(kIdWhereOk);
  // The second showing is itself the proof that nothing was recorded; this script would be left
  // over without it.
  m_ui.User().OnWindow(kIdWhereDlg).PressEnter();

  Show();
  Show();

  EXPECT_EQ(Showings(), 2u);
  EXPECT_EQ(NoticeState(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhereUnrecordedTest,
    ::testing::Values(
        SUnrecordedCase{"MissingFileIsNotCreated", [](sim::CMemoryOs&) {}},
        SUnrecordedCase{"ReadOnlyFile",
                        [](sim::CMemoryOs& os) {
                          os.Files().PutFile(kNoticeState, Pattern(92));
                          os.Files().DenyAccess(kNoticeState, os::FileAccess::kWrite);
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WhereNoticeTest, TheFileIsOpenedForWritingWithNoSharing) {
  m_os.Files().PutFile(kNoticeState, Pattern(92));
  // Declared outside the callback so that the file stays open until OK tries to write. As a local
  // of the test, it is closed before m_os is destroyed.
  std::unique_ptr<os::File> reader;
  m_ui.User()
      .OnWindow(kIdWhereDlg)
      .SetCheck(kIdWhereDontShowAgain, true)
      .Do([&](const sim::CHeadlessDialogView&) {
        // A reader that lets others read and write: a writer that shares nothing cannot open beside it.
        reader = m_os.OpenFile(kNoticeState, os::FileAccess::kRead, os::FileShare::kRead | os::FileShare::kWrite,
                               os::FileDisposition::kOpenExisting);
        // Inside the callback, a failed assertion leaves only the lambda; it does not stop the
        // test.
        ASSERT_TRUE(reader);
      })
      .Click(kIdWhereOk);

  Show();

  EXPECT_EQ(NoticeState(), Pattern(92));
}

TEST_F(WhereNoticeTest, EscapeDoesNothingInTheClassicVariant) {
  m_os.Files().PutFile(kNoticeState, Bytes(92, 0));
  // Enter can only be used if Escape left the window open. The marker in the file then shows that
  // the tick survived Escape as well.
  m_ui.User().OnWindow(kIdWhereDlg).SetCheck(kIdWhereDontShowAgain, true).PressEscape().PressEnter();

  Show();

  EXPECT_EQ(m_ui.LastWindow(kIdWhereDlg).result, ui::kIdOk);
  EXPECT_EQ(NoticeState(), WithMarker(Bytes(92, 0)));
}

TEST_F(WhereNoticeTest, EscapeClosesTheRibbonVariantWithoutRecording) {
  m_outlook.SetVersion(u"12.0");
  m_os.Files().PutFile(kNoticeState, Bytes(92, 0));
  m_ui.User().OnWindow(kIdWhere2007Dlg).SetCheck(kIdWhereDontShowAgain, true).PressEscape();

  Show();

  EXPECT_EQ(m_ui.LastWindow(kIdWhere2007Dlg).result, ui::kIdCancel);
  // The box was ticked, so the unchanged zeros show that cancelling discards the tick.
  EXPECT_EQ(NoticeState(), Bytes(92, 0));
}

}  // namespace
}  // namespace solvane::testing
