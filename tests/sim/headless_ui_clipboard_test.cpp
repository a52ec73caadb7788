/*
 * Runs a table of cases through the clipboard sequence of allocate, open, empty, set text and
 * close, with at most one step told to fail in a case. The clipboard starts with "old" on it, so
 * the text found at the end shows how far the sequence got. Failures of allocation or opening end
 * the test early, while the later ones let it run on to Close whatever the steps in between
 * returned.
 */
#include "sim/ui/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace solvane::sim {
namespace {

using Step = CHeadlessClipboard::Step;

struct SClipboardCase {
  const char* name;
  // Empty when no step is to fail. An empty optional compares unequal to any Step, so neither
  // early return is taken then.
  std::optional<Step> failing;
  // The flags from here on and the text are not read for kAllocate and kOpen, whose early returns
  // compare with "old" directly.
  bool emptied;
  bool handedOver;
  bool closed;
  std::optional<std::u16string> text;  // on the clipboard afterwards
};

class HeadlessClipboardTest : public ::testing::TestWithParam<SClipboardCase> {};

TEST_P(HeadlessClipboardTest, EachStepCanFailOnItsOwn) {
  const SClipboardCase& c = GetParam();
  CHeadlessUi ui;
  ui.Clipboard().SetText(u"old");
  if (c.failing) {
    ui.Clipboard().Fail(*c.failing);
  }
  const std::u16string_view text = u"<%RECIPIENT_FULL_NAME%>";
  // One unit more than the text, for the terminator that is written through back() below.
  auto memory = ui.AllocateClipboardText(text.size() + 1);  // obtained before the clipboard is emptied
  if (c.failing == Step::kAllocate) {
    EXPECT_FALSE(memory);
    EXPECT_EQ(ui.Clipboard().Text(), u"old");
    return;
  }
  ASSERT_TRUE(memory);
  std::copy(text.begin(), text.end(), memory->Units().begin());
  memory->Units().back() = u'\0';

  auto clipboard = ui.OpenClipboard();
  if (c.failing == Step::kOpen) {
    EXPECT_FALSE(clipboard);
    EXPECT_EQ(ui.Clipboard().Text(), u"old");
    return;
  }
  ASSERT_TRUE(clipboard);
  EXPECT_TRUE(ui.Clipboard().IsOpen());
  EXPECT_FALSE(ui.OpenClipboard());  // it is open already
  EXPECT_EQ(clipboard->Empty(), c.emptied);
  EXPECT_EQ(clipboard->SetUnicodeText(memory), c.handedOver);
  EXPECT_EQ(memory == nullptr, c.handedOver);  // kept by the caller when not taken
  EXPECT_EQ(clipboard->Close(), c.closed);
  // Holds for the CloseFails case too: Close returns false there, yet the clipboard no longer
  // counts as open.
  EXPECT_FALSE(ui.Clipboard().IsOpen());
  // After a failed Empty the new text still replaces "old". After a failed SetUnicodeText there is
  // no text at all, because Empty had already removed the old one.
  EXPECT_EQ(ui.Clipboard().Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessClipboardTest,
    ::testing::Values(
        SClipboardCase{"AllSucceed", std::nullopt, true, true, true, u"<%RECIPIENT_FULL_NAME%>"},
        SClipboardCase{"AllocateFails", Step::kAllocate, false, false, false, u"old"},
        SClipboardCase{"OpenFails", Step::kOpen, false, false, false, u"old"},
        SClipboardCase{"EmptyFails", Step::kEmpty, false, true, true, u"<%RECIPIENT_FULL_NAME%>"},
        SClipboardCase{"SetTextFails", Step::kSetText, true, false, true, std::nullopt},
        SClipboardCase{"CloseFails", Step::kClose, true, true, false, u"<%RECIPIENT_FULL_NAME%>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane::sim
