#pragma once

// A world for tracking compose windows: a simulated Outlook, the headless UI, the add-in state, the
// tracked windows' objects with the owner they ask about click subscriptions, and toolbar commands
// that only note which command ran and on which window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/inspector.h"
#include "host/mail_item.h"
#include "host/ref.h"
#include "inspector/inspector_owner.h"
#include "inspector/my_inspector_event.h"
#include "inspector/toolbar_commands.h"
#include "sim/outlook/outlook.h"
#include "sim/ui/ui.h"
#include "state/addin_state.h"

namespace solvane::testing {

struct SCommandRun {
  std::string Command;
  host::IInspector* ActiveInspector;  // what the command would act on

  friend bool operator==(const SCommandRun&, const SCommandRun&) = default;
};

class CRecordingCommands final : public IToolbarCommands {
 public:
  explicit CRecordingCommands(const SAddinState& state) : m_state(state) {}

  void OnSendClick() override { Note("send"); }
  void OnMacroClick() override { Note("macro"); }
  void OnOptionsClick() override { Note("options"); }

  std::vector<SCommandRun> Runs;

 private:
  void Note(const char* pszCommand) { Runs.push_back({pszCommand, m_state.ActiveInspector.Get()}); }

  const SAddinState& m_state;
};

class InspectorWorld : public ::testing::Test, public IInspectorOwner {
 protected:
  // The tracked objects go first and let go of the simulation's sinks and objects before it ends.
  void TearDown() override {
    for (auto& pTracked : m_arrTracked) pTracked->Detach();
    EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u) << "subscriptions left after every object was detached";
    m_arrTracked.clear();
    m_state = SAddinState{};
    for (const std::string& error : m_ui.Errors()) ADD_FAILURE() << error;
    EXPECT_EQ(m_outlook.References(), 0) << "references left on the simulation's objects";
  }

  bool HoldsClickSubscription(EToolbarButton button) const override {
    for (const auto& pTracked : m_arrTracked) {
      if (pTracked->HoldsClickSubscription(button)) return true;
    }
    return false;
  }

  // Opens a compose window for a new message and tracks it, as the add-in does for a new window.
  host::Ref<host::IInspector> OpenTracked(std::u16string subject = u"Hello") {
    const host::Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = std::move(subject)});
    host::Ref<host::IInspector> spWindow = m_outlook.NewInspector(spMail.Get());
    m_arrTracked.push_back(
        std::make_unique<CMyInspectorEvent>(m_state, m_commands, m_ui, m_outlook.Threading(), spWindow, *this));
    m_arrTracked.back()->Attach();
    return spWindow;
  }

  // Clicks the window's button with that caption, as the user does.
  void Click(const host::Ref<host::IInspector>& spWindow, std::u16string_view caption) {
    const auto spButton = m_outlook.FindButton(spWindow.Get(), caption);
    ASSERT_TRUE(spButton) << "no button in the window";
    ASSERT_TRUE(m_outlook.ClickButton(spButton.Get())) << "the button cannot be clicked";
  }

  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> texts;
    for (const sim::SBoxRecord& box : m_ui.Boxes()) texts.push_back(box.text);
    return texts;
  }

  sim::COutlook m_outlook;
  sim::CHeadlessUi m_ui;
  SAddinState m_state;
  CRecordingCommands m_commands{m_state};
  std::vector<std::unique_ptr<CMyInspectorEvent>> m_arrTracked;
};

}  // namespace solvane::testing
