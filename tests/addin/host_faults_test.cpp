// Every host operation of connection and tracking failing for a whole session: the add-in takes the
// described path, never crashes, and leaves no subscription or reference behind (checked at the end).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin_world.h"

namespace solvane::testing {
namespace {

struct SSessionFault {
  const char* Name;
  sim::SFault Fault;
  host::Status Connection;
  std::size_t nTrackedAtConnection;  // of one compose and one received window open then
  std::size_t nTracked;              // once a second compose window has opened
  std::size_t nToolbars;             // on the two compose windows, each activated once
  std::size_t nOptionsShowings;      // for one click on Options in a window with the toolbar
  bool bQuestion;                    // Outlook's own Send of a message to two people asks first
  std::vector<std::u16string> OtherBoxes{};
};

void PrintTo(const SSessionFault& fault, std::ostream* os) { *os << fault.Name; }

class HostFaultTest : public AddinWorld, public ::testing::WithParamInterface<SSessionFault> {};

TEST_P(HostFaultTest, TheSessionTakesTheDescribedPath) {
  const SSessionFault& param = GetParam();
  const auto spFirst = OpenCompose(u"first");
  const auto spReceived = OpenReceived();
  const auto spToTwo = m_outlook.NewMail({.Subject = u"To two", .To = u"Ann Lee; Bob Roe"});
  m_outlook.Faults().Add(param.Fault);
  for (std::size_t i = 0; i < param.nOptionsShowings; ++i) m_ui.User().OnWindow(kIdOptionsDlg).PressEscape();
  if (param.bQuestion) m_ui.User().AnswerBox(kGuardQuestion, ui::kIdNo);

  EXPECT_EQ(Connect(), param.Connection);
  EXPECT_EQ(m_pAddin->TrackedWindows(), param.nTrackedAtConnection);

  const auto spSecond = OpenCompose(u"second");
  EXPECT_EQ(m_pAddin->TrackedWindows(), param.nTracked);
  m_outlook.Activate(spFirst.Get());
  m_outlook.Activate(spSecond.Get());
  EXPECT_EQ((HasToolbar(spFirst) ? 1u : 0u) + (HasToolbar(spSecond) ? 1u : 0u), param.nToolbars);

  if (HasToolbar(spSecond) || HasToolbar(spFirst)) Click(HasToolbar(spSecond) ? spSecond : spFirst, kOptionsButton);
  EXPECT_EQ(Showings(kIdOptionsDlg), param.nOptionsShowings);

  EXPECT_EQ(spToTwo->Send(), param.bQuestion ? host::status::Abort : host::status::Ok);
  std::vector<std::u16string> boxes = param.OtherBoxes;
  if (param.bQuestion) boxes.push_back(kGuardQuestion);
  EXPECT_EQ(BoxTexts(), boxes);
}

const std::u16string kNoToolbar = u"Failed to create a new toolbar!";

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, HostFaultTest,
    ::testing::Values(
        // Preparing the thread may fail on a thread that uses another model; nothing depends on it.
        SSessionFault{"ThreadNotPrepared", {.Member = "Threading.EnterThread"}, host::status::Ok, 1, 2, 2, 1, true},
        SSessionFault{
            "ApplicationRequestFails", {.Member = "Application.QueryInterface"}, host::status::Fail, 0, 0, 0, 0, false},
        SSessionFault{
            "NoInspectors", {.Member = "Application.get_Inspectors"}, host::status::Pointer, 0, 0, 0, 0, false},
        // Subscriptions that are not made are not examined: their events never come.
        SSessionFault{
            "NoSendEvents", {.Member = "Application.FindConnectionPoint"}, host::status::Ok, 1, 2, 2, 1, false},
        SSessionFault{
            "NoNewWindowEvents", {.Member = "Inspectors.FindConnectionPoint"}, host::status::Ok, 1, 1, 1, 1, true},
        SSessionFault{
            "NoWindowEvents", {.Member = "Inspector.FindConnectionPoint"}, host::status::Ok, 1, 2, 0, 0, true},
        SSessionFault{
            "NoClickEvents", {.Member = "CommandBarButton.FindConnectionPoint"}, host::status::Ok, 1, 2, 2, 0, true},
        SSessionFault{"NoSubscriptionAtAll", {.Member = "ConnectionPoint.Advise"}, host::status::Ok, 1, 1, 0, 0, false},
        // Windows that cannot be read are not tracked; the connection goes on.
        SSessionFault{"WindowCountUnreadable", {.Member = "Inspectors.get_Count"}, host::status::Ok, 0, 1, 1, 1, true},
        SSessionFault{"WindowsUnreadable", {.Member = "Inspectors.Item"}, host::status::Ok, 0, 1, 1, 1, true},
        SSessionFault{"NewWindowNotAnInspector",
                      {.Member = "Inspector.QueryInterface", .Result = host::status::NoInterface},
                      host::status::Ok,
                      1,
                      1,
                      0,
                      0,
                      true},
        SSessionFault{"ItemsUnreadable", {.Member = "Inspector.get_CurrentItem"}, host::status::Ok, 0, 0, 0, 0, true},
        SSessionFault{"ItemsNotMail",
                      {.Member = "MailItem.QueryInterface", .Result = host::status::NoInterface},
                      host::status::Ok,
                      0,
                      0,
                      0,
                      0,
                      false},
        SSessionFault{"SentStateUnreadable", {.Member = "MailItem.get_Sent"}, host::status::Ok, 0, 0, 0, 0, true},
        // Any other failure of that request ends the connection, and the session goes on without the add-in.
        SSessionFault{"ItemRequestFails",
                      {.Member = "MailItem.QueryInterface", .Result = host::status::Exception},
                      host::status::Exception,
                      0,
                      0,
                      0,
                      0,
                      false},
        SSessionFault{"ToolbarRefused",
                      {.Member = "CommandBars.Add"},
                      host::status::Ok,
                      1,
                      2,
                      0,
                      0,
                      true,
                      {kNoToolbar, kNoToolbar}},
        SSessionFault{"RecipientsUncounted", {.Member = "Recipients.get_Count"}, host::status::Ok, 1, 2, 2, 1, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace solvane::testing
