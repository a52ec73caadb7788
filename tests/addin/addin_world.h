#pragma once

// A world for the whole add-in: a simulated Outlook, the headless UI and the in-memory OS with the
// installation in place, the options and the add-in state, and one CAddin to connect. At the end the
// add-in is disconnected and destroyed, and the simulation must hold neither a subscription nor a
// counted reference of the product's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/addin.h"
#include "host/inspector.h"
#include "host/mail_item.h"
#include "host/ref.h"
#include "inspector/toolbar_buttons.h"
#include "settings/data_files.h"
#include "settings/options.h"
#include "settings/options_format.h"
#include "settings/options_template.h"
#include "sim/os/os.h"
#include "sim/outlook/outlook.h"
#include "sim/ui/ui.h"
#include "state/addin_state.h"

namespace solvane::testing {

using Bytes = std::vector<std::uint8_t>;

inline const std::u16string kModuleFolder = u"/Program Files/Tessaly Software/";
inline const std::u16string kDataFolder = u"/Users/user/AppData/Roaming/Tessaly Software/Office Outlook/Solvane/";

// A notice state file that says the user declined the notice.
inline Bytes SuppressedNoticeState() {
  Bytes bytes(kNoticeStateFileSize, 0);
  const Bytes marker{0xC0, 0xC8, 0xFB, 0xCE};
  std::copy(marker.begin(), marker.end(), bytes.begin() + kNoticeMarkerOffset);
  return bytes;
}

inline Bytes OptionsFile(const SOptions& options) {
  const OptionsBytes bytes = EncodeOptions(options);
  return Bytes(bytes.begin(), bytes.end());
}

class AddinWorld : public ::testing::Test {
 protected:
  // The installation as shipped, and a user who has declined the notice already.
  AddinWorld() {
    m_os.Files().PutFile(kModuleFolder + u"appdata.ini", {});
    m_os.Files().PutFile(kModuleFolder + std::u16string(kOptionsFileName), OptionsFile(SOptions{}));
    m_os.Files().PutFile(kModuleFolder + std::u16string(kNoticeStateFileName), Bytes(kNoticeStateFileSize, 0));
    m_os.Files().PutFile(kDataFolder + std::u16string(kNoticeStateFileName), SuppressedNoticeState());
    m_outlook.AddPerson(u"Ann Lee", u"ann@example.com");
    m_outlook.AddPerson(u"Bob Roe", u"bob@example.com");
  }

  void TearDown() override {
    m_outlook.Faults().Clear();
    EXPECT_EQ(m_pAddin->OnDisconnection(), host::status::Ok);
    EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u) << "subscriptions left after disconnection";
    m_pAddin.reset();
    EXPECT_EQ(m_outlook.References(), 0) << "references left on the simulation's objects";
    for (const std::string& error : m_ui.Errors()) ADD_FAILURE() << error;
    for (const std::string& leftover : m_ui.User().Leftovers()) ADD_FAILURE() << "unused: " << leftover;
  }

  host::Status Connect() { return m_pAddin->OnConnection(m_outlook.Application().Get()); }

  // A window with a new message, as the user opens it.
  host::Ref<host::IInspector> OpenCompose(std::u16string subject = u"Hello", std::u16string to = u"") {
    const auto spMail = m_outlook.NewMail({.Subject = std::move(subject), .Body = u"Body", .To = std::move(to)});
    return m_outlook.NewInspector(spMail.Get());
  }

  host::Ref<host::IInspector> OpenReceived() {
    const auto spMail = m_outlook.NewMail({.Subject = u"Received", .To = u"Ann Lee", .Received = true});
    return m_outlook.NewInspector(spMail.Get());
  }

  // The subject of the message in the window the add-in takes as the active one; empty when none is.
  std::u16string ActiveSubject() const {
    host::Ref<host::IObject> spItem;
    if (!m_state.ActiveInspector || host::Failed(m_state.ActiveInspector->get_CurrentItem(spItem))) return u"";
    const auto mail = m_outlook.InspectMail(spItem.Get());
    return mail ? mail->Current.Subject : u"";
  }

  bool HasToolbar(const host::Ref<host::IInspector>& spWindow) const {
    for (const auto& bar : m_outlook.Toolbars(spWindow.Get())) {
      if (bar.Name == kToolbarName) return true;
    }
    return false;
  }

  // Clicks the window's button, as the user does; false when the window has no such button to click.
  bool Click(const host::Ref<host::IInspector>& spWindow, EToolbarButton button) {
    const auto spButton = m_outlook.FindButton(spWindow.Get(), kToolbarButtons[button].Caption);
    return spButton && m_outlook.ClickButton(spButton.Get());
  }

  std::size_t Showings(int templateId) const {
    std::size_t n = 0;
    for (const sim::SWindowRecord& window : m_ui.Windows()) n += window.templateId == templateId ? 1 : 0;
    return n;
  }

  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> texts;
    for (const sim::SBoxRecord& box : m_ui.Boxes()) texts.push_back(box.text);
    return texts;
  }

  sim::COutlook m_outlook;
  sim::CHeadlessUi m_ui;
  sim::CMemoryOs m_os;
  SOptions m_options;
  SAddinState m_state;
  std::unique_ptr<CAddin> m_pAddin = std::make_unique<CAddin>(m_state, m_options, m_ui, m_os, m_outlook.Threading());
};

inline const std::u16string kGuardQuestion =
    u"There are multiple recipients in the email.\n\nIf you would like to send the email to each person one to one, "
    u"\nplease click button Send Email to Each Person.\n\nDo you want to still send this email?";

}  // namespace solvane::testing
