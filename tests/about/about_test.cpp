/*
 * Tests the About box, its links and the options menu commands against an in-memory OS and a
 * headless UI. A test first queues the user's steps, because RunModal returns only when the window
 * has ended, and then compares what the simulations recorded: shell calls, cursor events, message
 * boxes. The address fallback and the link clicks are driven by tables, whose rows set shell
 * results and list the calls expected in order.
 */
#include "about/about_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "about/about_template.h"
#include "about/open_address.h"
#include "about/options_menu_commands.h"
#include "settings/options.h"
#include "settings/options_dlg.h"
#include "settings/options_template.h"
#include "sim/os/os.h"
#include "sim/ui/ui.h"
#include "state/addin_state.h"

namespace solvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Call = std::pair<std::u16string, std::u16string>;  // the file opened and its parameters

// The trailing slash matters: the expected license path is this text followed directly by the file
// name.
constexpr std::u16string_view kModuleFolder = u"/Program Files/Tessaly Software/";
// Results up to 32 mean failure, as with ShellExecute, so 2 makes an attempt fail; the table's 32
// and 33 test the border itself.
constexpr int kShellFailure = 2;  // "file not found"

class AboutTest : public ::testing::Test {
 protected:
  // Runs after the tests of the derived fixtures too, so a scripted step that was left over fails
  // the test even when its own expectations hold.
  void TearDown() override {
    EXPECT_THAT(m_ui.Errors(), IsEmpty());
    EXPECT_THAT(m_ui.User().Leftovers(), IsEmpty());
  }

  // Keeps the order of the calls, so one comparison checks which attempts were made, in what
  // sequence, and that there were no extra ones.
  std::vector<Call> ShellCalls() const {
    std::vector<Call> arrCalls;
    for (const sim::SShellCall& call : m_os.ShellCalls()) arrCalls.emplace_back(call.file, call.parameters);
    return arrCalls;
  }

  // Where a link is in the headless window, in client pixels.
  ui::SPixelRect LinkRect(int id) { return sim::CHeadlessDialogView(m_ui, AboutTemplate(), 0).ControlRect(id); }

  // Returns only after the box has ended, so the script must already contain a step that ends it,
  // such as Enter or the close box.
  int ShowAbout() {
    CAboutDlg dialog(std::u16string(kModuleFolder), m_os);
    return m_ui.RunModal(dialog, ui::kNoOwner);
  }

  sim::CMemoryOs m_os;
  sim::CHeadlessUi m_ui;
};

// A file without an entry in results opens successfully, which is why the first row can leave the
// list empty and still expect true.
struct SOpenCase {
  const char* name;
  std::vector<std::pair<std::u16string, int>> results;  // what opening each file gives
  bool opened;
  std::vector<Call> calls;
};

constexpr std::u16string_view kAddress = u"https://www.tessaly.example/";
// The three attempts in the order they are made. Only the rundll32 one carries the address behind
// a handler name within its parameters.
const Call kDirect{std::u16string(kAddress), u""};
const Call kRundll{u"rundll32.exe", u"url.dll,FileProtocolHandler https://www.tessaly.example/"};
const Call kExplorer{u"IEXPLORE.EXE", std::u16string(kAddress)};

class OpenAddressTest : public AboutTest, public ::testing::WithParamInterface<SOpenCase> {};

TEST_P(OpenAddressTest, EachAttemptIsMadeOnlyWhenTheOneBeforeFailed) {
  const SOpenCase& c = GetParam();
  for (const auto& [file, result] : c.results) m_os.SetShellResult(file, result);
  EXPECT_EQ(OpenAddress(m_os, kAddress), c.opened);
  EXPECT_EQ(ShellCalls(), c.calls);
}

// In the fourth row the address gives 2 and rundll32 gives 0, both failures, so the third call is
// made and succeeds by default. The last row sets 31 for a lowercase iexplore.exe while the call
// uses capitals, so it relies on the simulated shell ignoring case in file names.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenAddressTest,
    ::testing::Values(
        SOpenCase{"TheShellOpensTheAddress", {}, true, {kDirect}},
        SOpenCase{"NoHandlerForWebAddresses", {{std::u16string(kAddress), kShellFailure}}, true,
                  {kDirect, kRundll}},
        SOpenCase{"ResultOf32IsAFailure", {{std::u16string(kAddress), 32}, {u"RUNDLL32.EXE", 33}}, true,
                  {kDirect, kRundll}},
        SOpenCase{"InternetExplorerIsTheLastResort",
                  {{std::u16string(kAddress), kShellFailure}, {u"rundll32.exe", 0}}, true,
                  {kDirect, kRundll, kExplorer}},
        SOpenCase{"AllThreeFail",
                  {{std::u16string(kAddress), kShellFailure}, {u"rundll32.exe", 5}, {u"iexplore.exe", 31}}, false,
                  {kDirect, kRundll, kExplorer}}),
    [](const auto& info) { return std::string(info.param.name); });

// Entering a link captures the mouse and then sets the hand; a move outside releases it and sets
// the arrow. The border line counts as outside, so the third move repeats the release and arrow of
// the second, and one pixel further in brings the capture and hand back. That makes four pairs of
// events, and closing with Enter adds none.
TEST_F(AboutTest, TheHandShowsOnlyStrictlyInsideALink) {
  const ui::SPixelRect rect = LinkRect(kIdEmailLink);
  m_ui.User()
      .OnWindow(kIdAboutDlg)
      .Hover(kIdEmailLink)
      .MoveMouse({rect.left - 5, rect.top - 5})
      .MoveMouse({rect.left, (rect.top + rect.bottom) / 2})  // on its left border line
      .MoveMouse({rect.left + 1, rect.top + 1})
      .PressEnter();

  EXPECT_EQ(ShowAbout(), ui::kIdOk);

  std::vector<std::pair<sim::CursorEvent, int>> arrEvents;
  for (const sim::SCursorRecord& record : m_ui.CursorEvents()) arrEvents.emplace_back(record.event, record.value);
  using E = sim::CursorEvent;
  EXPECT_THAT(arrEvents,
              ElementsAre(std::pair(E::kCapture, 0), std::pair(E::kSetCursor, kIdHandCursor),
                          std::pair(E::kRelease, 0), std::pair(E::kSetCursor, ui::kArrowCursor),
                          std::pair(E::kRelease, 0), std::pair(E::kSetCursor, ui::kArrowCursor),
                          std::pair(E::kCapture, 0), std::pair(E::kSetCursor, kIdHandCursor)));
}

// The release function gets the web link's rectangle so that a row can aim at an exact pixel; rows
// that click a control by its id ignore it.
struct SLinkCase {
  const char* name;
  std::function<void(sim::CWindowScript&, const ui::SPixelRect& webLink)> release;
  std::vector<std::pair<std::u16string, int>> results;
  std::vector<Call> calls;
};

class AboutLinkTest : public AboutTest, public ::testing::WithParamInterface<SLinkCase> {};

TEST_P(AboutLinkTest, ReleasingTheButtonOverALinkOpensItAndTheBoxStaysOpen) {
  const SLinkCase& c = GetParam();
  for (const auto& [file, result] : c.results) m_os.SetShellResult(file, result);
  sim::CWindowScript& window = m_ui.User().OnWindow(kIdAboutDlg);
  c.release(window, LinkRect(kIdWebLink));
  // The check stands between the release and Enter, because afterwards a box closed by the link
  // could not be told from one closed by the key.
  window.Do([&](const sim::CHeadlessDialogView& view) { EXPECT_FALSE(view.Ended()); }).PressEnter();

  EXPECT_EQ(ShowAbout(), ui::kIdOk);

  EXPECT_EQ(ShellCalls(), c.calls);
  EXPECT_THAT(m_ui.Boxes(), IsEmpty());
}

const std::u16string kMailto = u"mailto:support@tessaly.example";

// Web and mail links go through the address fallback, but a failed WordPad start is not followed
// by another attempt. Even with every attempt failing, the test expects no message box.
INSTANTIATE_TEST_SUITE_P(
    Table, AboutLinkTest,
    ::testing::Values(
        SLinkCase{"WebLink", [](sim::CWindowScript& s, const ui::SPixelRect&) { s.ClickAt(kIdWebLink); }, {},
                  {{u"www.tessaly.example", u""}}},
        SLinkCase{"EmailLink", [](sim::CWindowScript& s, const ui::SPixelRect&) { s.ClickAt(kIdEmailLink); }, {},
                  {{kMailto, u""}}},
        SLinkCase{"LicenseInWordPad", [](sim::CWindowScript& s, const ui::SPixelRect&) { s.ClickAt(kIdLicenseLink); },
                  {{u"wordpad.exe", kShellFailure}},
                  {{u"wordpad.exe", u"\"/Program Files/Tessaly Software/license.rtf\""}}},
        SLinkCase{"EmailLinkWithEveryAttemptFailing",
                  [](sim::CWindowScript& s, const ui::SPixelRect&) { s.ClickAt(kIdEmailLink); },
                  {{kMailto, kShellFailure}, {u"rundll32.exe", kShellFailure}, {u"IEXPLORE.EXE", kShellFailure}},
                  {{kMailto, u""},
                   {u"rundll32.exe", u"url.dll,FileProtocolHandler " + kMailto},
                   {u"IEXPLORE.EXE", kMailto}}},
        SLinkCase{"OnTheBottomBorderLine",
                  [](sim::CWindowScript& s, const ui::SPixelRect& webLink) {
                    // The x is the middle of the link, so only the y on the bottom line decides,
                    // and the empty call list shows that this line is outside, as for the hand
                    // cursor.
                    s.ReleaseButton({(webLink.left + webLink.right) / 2, webLink.bottom});
                  },
                  {}, {}},
        SLinkCase{"OutsideEveryLink", [](sim::CWindowScript& s, const ui::SPixelRect&) { s.ReleaseButton({2, 2}); }, {},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The close box answers kIdCancel, where Enter in the other tests answers kIdOk.
TEST_F(AboutTest, TheCloseBoxEndsTheBox) {
  m_ui.User().OnWindow(kIdAboutDlg).PressCloseBox();
  EXPECT_EQ(ShowAbout(), ui::kIdCancel);
}

TEST_F(AboutTest, TheOptionsMenuOpensTheMakersPagesAndTheAboutBox) {
  SAddinState state;
  SOptions options;
  COptionsMenuCommands commands(state, m_ui, m_os);
  // The license path expected at the end contains this folder, so the commands must read it from
  // the state when a link needs it; a copy taken in their constructor would miss it.
  state.ModuleFolder = kModuleFolder;  // decided by connection, after the commands were made
  COptionsDlg optionsDlg(options, u"/data/", m_ui, m_os, &commands);
  m_ui.User()
      .OnWindow(kIdOptionsDlg)
      .Menu(kIdMenuWebSite)
      .Menu(kIdMenuSupport)
      .Menu(kIdMenuAbout)
      .Click(kIdOptionsCancel);
  // This script is queued before the options window runs, because the About box opens in the
  // middle of that window's steps. Its license click makes the third shell call, and Enter lets
  // the options script go on to Cancel.
  m_ui.User().OnWindow(kIdAboutDlg).ClickAt(kIdLicenseLink).PressEnter();

  EXPECT_EQ(m_ui.RunModal(optionsDlg, ui::kNoOwner), ui::kIdCancel);

  EXPECT_EQ(ShellCalls(), (std::vector<Call>{{u"https://www.tessaly.example/", u""},
                                             {u"https://www.tessaly.example/support/", u""},
                                             {u"wordpad.exe", u"\"/Program Files/Tessaly Software/license.rtf\""}}));
  // Although the About box is opened from the options window's menu, it is expected to have no
  // owner.
  EXPECT_EQ(m_ui.LastWindow(kIdAboutDlg).ownerTemplateId, sim::kNoOwnerTemplate);
}

}  // namespace
}  // namespace solvane::testing
