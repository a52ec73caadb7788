#pragma once

// A world for one-to-one sending: a simulated Outlook, the headless UI, the in-memory OS, the options
// and the add-in state, with short ways to read what was delivered and what is left in the folders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/mail_item.h"
#include "host/ref.h"
#include "settings/options.h"
#include "sim/os/os.h"
#include "sim/outlook/outlook.h"
#include "sim/outlook/values.h"
#include "sim/ui/ui.h"
#include "state/addin_state.h"
#include "state/recipient_list.h"

namespace solvane {

struct SPerson {
  std::u16string FullName;
  std::u16string FirstName;
  std::u16string LastName;
  std::u16string EmailAddress;
  std::u16string DistListName{};
};

// The report row every recipient's outcome is shown as.
inline std::u16string RowOf(const SPerson& person, std::u16string_view outcome) {
  return person.FullName + u" (" + person.EmailAddress + u") - " + std::u16string(outcome);
}

class SendWorld : public ::testing::Test {
 protected:
  static constexpr const char16_t* kDataFolder = u"/Users/user/Data/";

  SendWorld() {
    m_state.Application = m_outlook.Application();
    m_state.DataFolder = kDataFolder;
    m_os.Files().PutFolder(kDataFolder);
  }

  // Every reference the product took on the simulation's objects is let go of with the state.
  void TearDown() override {
    for (const std::string& error : m_ui.Errors()) ADD_FAILURE() << error;
    for (const std::string& leftover : m_ui.User().Leftovers()) ADD_FAILURE() << "unused: " << leftover;
    m_state = SAddinState{};
    EXPECT_EQ(m_outlook.References(), 0) << "references left on the simulation's objects";
  }

  // Puts the people on the recipient list in the given order.
  void PutOnList(const std::vector<SPerson>& people) {
    for (auto it = people.rbegin(); it != people.rend(); ++it) {
      m_state.RecipientList.AddFront(std::make_unique<SRecipientItem>(
          SRecipientItem{it->FullName, it->FirstName, it->LastName, it->EmailAddress, it->DistListName, nullptr}));
    }
  }

  std::vector<std::u16string> ListAddresses() {
    std::vector<std::u16string> addresses;
    CRecipientList list = std::move(m_state.RecipientList);
    while (auto pRecord = list.TakeFront()) addresses.push_back(pRecord->EmailAddress);
    return addresses;
  }

  // Address and subject of every delivery, in delivery order.
  std::vector<std::pair<std::u16string, std::u16string>> Delivered() const {
    std::vector<std::pair<std::u16string, std::u16string>> delivered;
    for (const sim::SDelivery& delivery : m_outlook.Deliveries()) delivered.emplace_back(delivery.Address, delivery.Mail.Subject);
    return delivered;
  }

  std::vector<std::u16string> SubjectsIn(std::int32_t folder) const {
    std::vector<std::u16string> subjects;
    for (const sim::SMailState& mail : m_outlook.FolderContents(folder)) subjects.push_back(mail.Current.Subject);
    return subjects;
  }

  sim::EPlace PlaceOf(const host::Ref<host::IMailItem>& item) const { return m_outlook.InspectMail(item.Get())->Place; }

  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> texts;
    for (const sim::SBoxRecord& box : m_ui.Boxes()) texts.push_back(box.text);
    return texts;
  }

  sim::COutlook m_outlook;
  sim::CHeadlessUi m_ui;
  sim::CMemoryOs m_os;
  SOptions m_options;
  SAddinState m_state;  // after the Outlook whose objects it holds, so it lets them go first
};

}  // namespace solvane
