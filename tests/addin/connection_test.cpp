// Connecting the add-in to Outlook and disconnecting it: the order of the work, the windows already
// open, the failure results, and what a connection that ends early or a disconnection leaves behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "about/where_template.h"
#include "addin_world.h"
#include "host/application.h"
#include "host/object.h"

namespace solvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds nothing to the base, but gives these tests their suite name. The inherited TearDown
// disconnects once more after each test and expects Ok, so disconnecting must also succeed on an
// add-in that never connected or has already disconnected.
class ConnectionTest : public AddinWorld {};

TEST_F(ConnectionTest, ConnectionPreparesTheFoldersTakesTheApplicationListensAndLoadsTheOptions) {
  SOptions stored;
  stored.delaySeconds = 7;
  stored.promptOnSendButton = 0;
  // The installation's copy in the module folder holds the defaults. The values expected below can
  // only be told from those if the data folder's file is the one that is loaded.
  m_os.Files().PutFile(kDataFolder + std::u16string(kOptionsFileName), OptionsFile(stored));

  EXPECT_EQ(Connect(), host::status::Ok);

  EXPECT_TRUE(m_pAddin->IsConnected());
  EXPECT_EQ(m_state.DataFolder, kDataFolder);
  EXPECT_EQ(m_state.ModuleFolder, kModuleFolder);
  EXPECT_TRUE(m_state.Application);
  EXPECT_EQ(m_options.delaySeconds, 7);
  EXPECT_EQ(m_options.promptOnSendButton, 0);
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 2u) << "Outlook's sends and its new windows";
  EXPECT_THAT(m_ui.Windows(), IsEmpty()) << "the user declined the notice";
}

TEST_F(ConnectionTest, TheNoticeDueRunsModallyInsideTheConnection) {
  // Replaces the declined state from the base with zeros, which makes the notice due again.
  m_os.Files().PutFile(kDataFolder + std::u16string(kNoticeStateFileName), Bytes(kNoticeStateFileSize, 0));
  m_outlook.SetVersion(u"12.0.6423");
  // Starts as true so that the check below also fails if the callback never runs.
  bool bConnectedDuringNotice = true;
  m_ui.User()
      .OnWindow(kIdWhere2007Dlg)
      .Do([&](const auto&) { bConnectedDuringNotice = m_pAddin->IsConnected(); })
      .Click(kIdWhereOk);

  EXPECT_EQ(Connect(), host::status::Ok);

  // The add-in counts as connected only once the notice has been closed, so code that runs during
  // the notice must not rely on IsConnected.
  EXPECT_FALSE(bConnectedDuringNotice);
  EXPECT_EQ(m_ui.LastWindow(kIdWhere2007Dlg).result, ui::kIdOk);
}

TEST_F(ConnectionTest, OnlyTheComposeWindowsOpenAtConnectionAreTrackedAndGetTheirToolbarWhenActivated) {
  const auto spFirst = OpenCompose(u"first");
  const auto spReceived = OpenReceived();
  const auto spSecond = OpenCompose(u"second");
  host::Ref<host::IObject> spContact;
  // A contact's window has an item that is not a mail message, unlike the received message, which
  // is mail but not being composed.
  ASSERT_TRUE(host::Succeeded(m_outlook.Application()->CreateItem(host::olContactItem, spContact)));
  const auto spContactWindow = m_outlook.NewInspector(spContact.Get());

  EXPECT_EQ(Connect(), host::status::Ok);

  EXPECT_EQ(m_pAddin->TrackedWindows(), 2u);
  // Being tracked is not enough for a toolbar; it is created when the window is activated.
  EXPECT_FALSE(HasToolbar(spFirst));
  // The contact window comes last and the received one between the two compose windows, so the
  // active subject checked below would differ if either had been taken as active.
  for (const auto& spWindow : {spFirst, spReceived, spSecond, spContactWindow}) m_outlook.Activate(spWindow.Get());
  EXPECT_TRUE(HasToolbar(spFirst));
  EXPECT_TRUE(HasToolbar(spSecond));
  EXPECT_FALSE(HasToolbar(spReceived));
  EXPECT_FALSE(HasToolbar(spContactWindow));
  EXPECT_EQ(ActiveSubject(), u"second") << "untracked windows never become the active one";
}

TEST_F(ConnectionTest, DisconnectionEndsEverySubscriptionAndLetsGoOfTheHostsObjects) {
  const auto spWindow = OpenCompose();
  ASSERT_EQ(Connect(), host::status::Ok);
  m_outlook.Activate(spWindow.Get());
  // Set by hand, so that the release of both items is tested without running a send. The state
  // belongs to the test and outlives the add-in, so a reference left in it would still be counted
  // in TearDown.
  m_state.SourceItem = m_outlook.NewMail({});
  m_state.TemplateItem = m_outlook.NewMail({});
  // Two are Outlook's sends and its new windows, as after any plain connection here; the other
  // four came with the one compose window and its toolbar.
  ASSERT_EQ(m_outlook.LiveSubscriptions(), 6u);

  EXPECT_EQ(m_pAddin->OnDisconnection(), host::status::Ok);

  EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u);
  EXPECT_EQ(m_pAddin->TrackedWindows(), 0u);
  EXPECT_FALSE(m_pAddin->IsConnected());
  EXPECT_FALSE(m_state.ActiveInspector);
  // Released now: at module unload the host they belong to has gone.
  EXPECT_FALSE(m_state.Application);
  EXPECT_FALSE(m_state.SourceItem);
  EXPECT_FALSE(m_state.TemplateItem);
  EXPECT_EQ(m_pAddin->OnDisconnection(), host::status::Ok) << "a second disconnection finds nothing to do";
}

TEST_F(ConnectionTest, AnAddinConnectedAgainAfterDisconnectionWorksAsTheFirstTime) {
  ASSERT_EQ(Connect(), host::status::Ok);
  ASSERT_EQ(m_pAddin->OnDisconnection(), host::status::Ok);
  ASSERT_EQ(Connect(), host::status::Ok);

  // Opened only after the second connection, so it gets its toolbar only if the new-window
  // subscription was made anew.
  const auto spWindow = OpenCompose();
  m_outlook.Activate(spWindow.Get());
  m_ui.User().OnWindow(kIdOptionsDlg).PressEscape();
  EXPECT_TRUE(Click(spWindow, kOptionsButton));
  EXPECT_EQ(Showings(kIdOptionsDlg), 1u);
}

TEST_F(ConnectionTest, TheOtherConnectionMembersAreNotImplementedAndChangeNothing) {
  ASSERT_EQ(Connect(), host::status::Ok);
  EXPECT_EQ(m_pAddin->OnAddInsUpdate(), host::status::NotImpl);
  EXPECT_EQ(m_pAddin->OnStartupComplete(), host::status::NotImpl);
  EXPECT_EQ(m_pAddin->OnBeginShutdown(), host::status::NotImpl);
  EXPECT_TRUE(m_pAddin->IsConnected());
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 2u);
}

TEST_F(ConnectionTest, DestroyingAConnectedAddinEndsItsSubscriptions) {
  const auto spWindow = OpenCompose();
  ASSERT_EQ(Connect(), host::status::Ok);
  m_outlook.Activate(spWindow.Get());

  // The new object is built before the assignment destroys the old one, so for a moment both share
  // the same state and options. The old one gets no OnDisconnection; its destructor has to end the
  // subscriptions. TearDown then works on the new, unconnected object.
  m_pAddin = std::make_unique<CAddin>(m_state, m_options, m_ui, m_os, m_outlook.Threading());

  EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u);
  // Closing raises the window's events, which would reach a destroyed object if a sink were still
  // subscribed.
  EXPECT_TRUE(host::Succeeded(spWindow->Close(host::olDiscard))) << "no sink of the old object is called";
}

// Connections that end before they are done, and what they must leave: the data folder prepared, no
// subscription, no tracked window, and no reference in the state.
struct SEarlyEnd {
  const char* Name;
  // A row that gives no Result relies on the fault's default failure.
  sim::SFault Fault;
  // What OnConnection returns, which need not be the fault's own code: NoInterface becomes
  // kNotAnApplication.
  host::Status Result;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it, a failure would print the parameter as raw bytes.
void PrintTo(const SEarlyEnd& end, std::ostream* os) { *os << end.Name; }

class EarlyEndTest : public AddinWorld, public ::testing::WithParamInterface<SEarlyEnd> {};

TEST_P(EarlyEndTest, LeavesNothingSubscribedAndNothingHeld) {
  const auto spWindow = OpenCompose(u"first");
  // Needed by the row that fails on the second call: the first window is then already attached and
  // has to be let go again.
  const auto spOther = OpenCompose(u"second");
  // Two recipients, so that a send subscription left behind would bring up the guard's question.
  const auto spMail = m_outlook.NewMail({.To = u"Ann Lee; Bob Roe"});
  // Added after the windows and the message exist, so that the set-up does not run into it.
  m_outlook.Faults().Add(GetParam().Fault);

  EXPECT_EQ(Connect(), GetParam().Result);

  // Cleared before the checks, so that a toolbar that stays away is due to the ended connection
  // and not to a fault still in force.
  m_outlook.Faults().Clear();
  EXPECT_FALSE(m_pAddin->IsConnected());
  // The folder work comes before the application is requested, and its result is kept when the
  // rest fails.
  EXPECT_EQ(m_state.DataFolder, kDataFolder);
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u);
  EXPECT_EQ(m_pAddin->TrackedWindows(), 0u);
  EXPECT_FALSE(m_state.Application);
  // Outlook goes on without the add-in: its events reach nothing of it.
  const auto spNew = OpenCompose(u"later");
  m_outlook.Activate(spNew.Get());
  // This window was open during the failed connection, so it may have been attached for a while;
  // spNew tests the new-window event instead.
  m_outlook.Activate(spWindow.Get());
  EXPECT_FALSE(HasToolbar(spNew));
  EXPECT_TRUE(host::Succeeded(spMail->Send()));
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

// A request that is refused with NoInterface and one that succeeds but gives nothing both mean
// that the object is not an application. Other failures of a request are passed on unchanged,
// while a missing Inspectors collection is reported as Pointer.
INSTANTIATE_TEST_SUITE_P(
    Connections, EarlyEndTest,
    ::testing::Values(SEarlyEnd{"NotAnApplication",
                                {.Member = "Application.QueryInterface", .Result = host::status::NoInterface},
                                CAddin::kNotAnApplication},
                      SEarlyEnd{"ApplicationGivesNothing",
                                {.Member = "Application.QueryInterface", .Result = host::status::Ok},
                                CAddin::kNotAnApplication},
                      SEarlyEnd{"ApplicationRequestFails",
                                {.Member = "Application.QueryInterface", .Result = host::status::Exception},
                                host::status::Exception},
                      SEarlyEnd{
                          "NoInspectorsCollection", {.Member = "Application.get_Inspectors"}, host::status::Pointer},
                      // The first window is attached by then; the second one's item fails the request.
                      SEarlyEnd{"WindowItemRequestFails",
                                {.Member = "MailItem.QueryInterface", .Result = host::status::Unexpected, .NthCall = 2},
                                host::status::Unexpected}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConnectionTest, AMissingApplicationObjectEndsTheConnectionAfterTheFolderWork) {
  EXPECT_EQ(m_pAddin->OnConnection(nullptr), CAddin::kNotAnApplication);
  const auto spMail = m_outlook.NewMail({});
  // A real host object that is not an application gets the same answer as null. It is not Fail, so
  // the first failed attempt did not leave the add-in in a state that blocks another one.
  EXPECT_EQ(m_pAddin->OnConnection(spMail.Get()), CAddin::kNotAnApplication);

  EXPECT_EQ(m_state.DataFolder, kDataFolder);
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u);
  EXPECT_EQ(m_pAddin->OnDisconnection(), host::status::Ok);
}

TEST_F(ConnectionTest, ConnectingAgainWithoutDisconnectingFailsAndEndsTheFirstConnection) {
  const auto spWindow = OpenCompose();
  ASSERT_EQ(Connect(), host::status::Ok);

  // The second call does not keep the working connection: it returns Fail and takes down the first
  // one too, so a caller has to connect again from the start.
  EXPECT_EQ(Connect(), host::status::Fail);

  EXPECT_FALSE(m_pAddin->IsConnected());
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u);
}

}  // namespace
}  // namespace solvane::testing
