#pragma once

// A world for the gathering window: a simulated Outlook with a small address book, the headless UI,
// the in-memory OS and the add-in state.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gather_support.h"
#include "sending/file_worker.h"
#include "sending/get_email_addresses_dlg.h"
#include "sending/message_worker.h"
#include "sim/os/os.h"
#include "sim/outlook/outlook.h"
#include "sim/ui/ui.h"
#include "state/addin_state.h"
#include "text/utf8.h"

namespace solvane {

// The add-in's two sources of addresses.
enum class ETestSource { kRecipients, kTextFile };

class GatheringTest : public ::testing::Test {
 protected:
  GatheringTest() {
    m_outlook.AddPerson(u"Alice Archer", u"alice@x.org");
    m_outlook.AddPerson(u"Bob Baker", u"Bob@X.org");
    m_outlook.AddPerson(u"Carol", u"carol@x.org");
    m_outlook.AddDistributionList(u"Team", {u"Bob Baker", u"Alice Archer"});
    m_state.Application = m_outlook.Application();
  }

  void TearDown() override {
    for (const std::string& error : m_ui.Errors()) ADD_FAILURE() << error;
    for (const std::string& leftover : m_ui.User().Leftovers()) ADD_FAILURE() << "unused: " << leftover;
  }

  // Gathers from a new message to `to` (names or addresses separated by ';').
  int GatherFromMessage(std::u16string to) {
    m_state.SourceItem = m_outlook.NewMail({.To = std::move(to)});
    return Gather(ETestSource::kRecipients, u"");
  }

  int GatherFromFile(std::u16string path) { return Gather(ETestSource::kTextFile, std::move(path)); }

  // The window's result; m_nCount is then the size of the recipient list.
  int Gather(ETestSource source, std::u16string path) {
    CRecipientsSource recipients(m_state, m_outlook.Threading());
    CAddressFileSource file(std::move(path), m_os);
    CGetEmailAddressesDlg dialog(m_state, m_ui,
                                 source == ETestSource::kRecipients ? static_cast<IGatherSource&>(recipients) : file);
    const int result = m_ui.RunModal(dialog, ui::kNoOwner);
    m_nCount = static_cast<std::int32_t>(m_state.RecipientList.Size());
    return result;
  }

  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> texts;
    for (const auto& box : m_ui.Boxes()) texts.push_back(box.text);
    return texts;
  }

  sim::COutlook m_outlook;
  sim::CHeadlessUi m_ui;
  sim::CMemoryOs m_os;
  SAddinState m_state;  // after the Outlook whose objects it holds, so it lets them go first
  std::int32_t m_nCount = -1;
};

}  // namespace solvane
