// One whole session of the add-in in the simulated Outlook, from connection to disconnection, as a
// user lives it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "about/notice_marker.h"
#include "about/where_template.h"
#include "addin_world.h"
#include "macros/insert_macro_template.h"
#include "sending/send_email_template.h"
#include "sim/outlook/values.h"

namespace solvane::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class AddinScenarioTest : public AddinWorld {
 protected:
  AddinScenarioTest() {
    // A first start: the data folder gets the installation's notice state, so the notice is due.
    m_os.RemoveFile(kDataFolder + std::u16string(kNoticeStateFileName));
    m_outlook.SetVersion(u"11.0.8206");
    m_outlook.SetClipboard([this]() -> std::optional<std::u16string> { return m_ui.Clipboard().Text(); });
  }

  sim::SMailInfo Mail(const host::Ref<host::IMailItem>& spMail) const {
    return m_outlook.InspectMail(spMail.Get()).value().Current;
  }
};

TEST_F(AddinScenarioTest, ConnectWorkSendOneToOneAndDisconnect) {
  // Outlook starts with a draft open; the user declines the notice for good.
  const auto spDraft = m_outlook.NewMail({.Subject = u"Newsletter", .Body = u"Dear ,", .To = u"Ann Lee; Bob Roe"});
  const auto spDraftWindow = m_outlook.NewInspector(spDraft.Get());
  m_ui.User().OnWindow(kIdWhereDlg).SetCheck(kIdWhereDontShowAgain, true).Click(kIdWhereOk);
  ASSERT_EQ(Connect(), host::status::Ok);
  EXPECT_EQ(Showings(kIdWhereDlg), 1u);
  EXPECT_FALSE(IsNoticeDue(m_os, kDataFolder));

  // A second message, and both windows get their toolbar.
  const auto spNote = m_outlook.NewMail({.Subject = u"Quick note", .Body = u"See you", .To = u"Ann Lee; Bob Roe"});
  const auto spNoteWindow = m_outlook.NewInspector(spNote.Get());
  m_outlook.Activate(spDraftWindow.Get());
  m_outlook.Activate(spNoteWindow.Get());
  ASSERT_TRUE(HasToolbar(spDraftWindow));
  ASSERT_TRUE(HasToolbar(spNoteWindow));

  // Options: sent copies are kept from now on.
  m_ui.User().OnWindow(kIdOptionsDlg).SetCheck(kIdDeleteSentCopies, false).Click(kIdOptionsOk);
  ASSERT_TRUE(Click(spNoteWindow, kOptionsButton));
  EXPECT_EQ(m_options.deleteSentCopies, 0);
  EXPECT_EQ(m_os.Files().FileBytes(kDataFolder + std::u16string(kOptionsFileName)), OptionsFile(m_options));

  // Outlook's own Send of the note to two people asks first; No keeps it in its window.
  m_ui.User().AnswerBox(kGuardQuestion, ui::kIdNo);
  EXPECT_EQ(spNote->Send(), host::status::Abort);
  EXPECT_TRUE(m_outlook.IsOpen(spNoteWindow.Get()));

  // A macro goes into the draft at its cursor, clicked on the note's toolbar once the draft is active.
  m_outlook.Activate(spDraftWindow.Get());
  m_outlook.SetCursor(spDraft.Get(), {sim::SCursor::EField::Body, 5});
  m_ui.User().OnWindow(kIdInsertMacroDlg).Click(kMacroChoices[1].id).Click(kIdInsertMacroInsert);
  ASSERT_TRUE(Click(spNoteWindow, kMacroButton));
  EXPECT_EQ(Mail(spDraft).Body, u"Dear <%RECIPIENT_FIRST_NAME%>,");

  // The draft goes to each person one to one; its copies pass the guard without a question.
  m_ui.User().OnWindow(kIdOptionsDlg).Click(kIdOptionsOk);
  m_ui.User().OnWindow(kIdSendEmailDlg).Wait(1s).Click(kIdSendClose);
  ASSERT_TRUE(Click(spDraftWindow, kSendButton));
  std::vector<std::pair<std::u16string, std::u16string>> delivered;
  for (const sim::SDelivery& delivery : m_outlook.Deliveries())
    delivered.emplace_back(delivery.Address, delivery.Mail.Body);
  EXPECT_THAT(delivered,
              UnorderedElementsAre(std::pair<std::u16string, std::u16string>{u"ann@example.com", u"Dear Ann,"},
                                   std::pair<std::u16string, std::u16string>{u"bob@example.com", u"Dear Bob,"}));
  EXPECT_FALSE(m_outlook.IsOpen(spDraftWindow.Get()));
  EXPECT_FALSE(m_state.ActiveInspector) << "the draft's window closed";
  EXPECT_FALSE(m_state.TemplateItem) << "a completed run disposes of its template";
  EXPECT_EQ(m_outlook.FolderContents(sim::olFolderSentMail).size(), 2u);
  EXPECT_THAT(BoxTexts(), ElementsAre(kGuardQuestion));

  // The next start: the options as saved, and no notice.
  ASSERT_EQ(m_pAddin->OnDisconnection(), host::status::Ok);
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u);
  m_options = SOptions{};
  ASSERT_EQ(Connect(), host::status::Ok);
  EXPECT_EQ(m_options.deleteSentCopies, 0);
  EXPECT_EQ(Showings(kIdWhereDlg), 1u);
  EXPECT_EQ(m_pAddin->TrackedWindows(), 1u) << "the note's window is still open";
}

}  // namespace
}  // namespace solvane::testing
