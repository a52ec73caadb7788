/*
 * Gives each test a fresh simulated Outlook, its application object and an empty journal. The
 * helpers walk the host interfaces as a program would and check each status with EXPECT, so a
 * failed step is reported but the test runs on, possibly with an empty reference. CountIn and
 * Current look into the simulation directly instead. A recorder hears nothing until a test
 * subscribes it.
 */
#pragma once

// Shared pieces of the simulated Outlook's tests: the world, short ways to reach its objects, and a
// sink that writes every event it receives into a journal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/address_entries.h"
#include "host/address_entry.h"
#include "host/application.h"
#include "host/events.h"
#include "host/items.h"
#include "host/mail_item.h"
#include "host/mapi_folder.h"
#include "host/namespace.h"
#include "host/object_base.h"
#include "host/recipient.h"
#include "host/recipients.h"
#include "host/ref.h"
#include "host/subscription.h"
#include "sim/outlook/outlook.h"
#include "sim/outlook/values.h"

namespace solvane::sim::testing {

using host::Ref;
using host::Status;
using host::Variant;
namespace status = host::status;

// Writes "<name> <event>" for each event; ItemSend can cancel.
class CRecorder : public host::Object<host::IApplicationEvents, host::IInspectorsEvents, host::IInspectorEvents,
                                      host::ICommandBarButtonEvents> {
 public:
  // The journal is kept by reference and shared between recorders, which is how tests compare the
  // order of events across sinks; it must outlive them.
  CRecorder(std::vector<std::string>& journal, std::string name, bool bCancelSend = false)
      : m_journal(journal), m_strName(std::move(name)), m_bCancelSend(bCancelSend) {}

  void ItemSend(host::IObject*, bool& cancel) override {
    Note("ItemSend");
    // Only ever sets the flag to true, so a cancellation already made by another sink is not
    // undone.
    if (m_bCancelSend) cancel = true;
  }
  void NewInspector(host::IInspector*) override { Note("NewInspector"); }
  void Activate() override { Note("Activate"); }
  void Deactivate() override { Note("Deactivate"); }
  void Close() override { Note("Close"); }
  void Click(host::ICommandBarButton*, bool&) override { Note("Click"); }

 private:
  // A recorder named "addin" that hears NewInspector writes "addin NewInspector"; tests compare
  // these strings exactly.
  void Note(const char* pszEvent) { m_journal.push_back(m_strName + " " + pszEvent); }

  std::vector<std::string>& m_journal;
  std::string m_strName;
  bool m_bCancelSend;
};

class OutlookTest : public ::testing::Test {
 protected:
  Ref<host::IMAPIFolder> Folder(std::int32_t number) {
    Ref<host::INameSpace> spNameSpace;
    EXPECT_EQ(m_spApplication->GetNamespace(u"MAPI", spNameSpace), status::Ok);
    Ref<host::IMAPIFolder> spFolder;
    EXPECT_EQ(spNameSpace->GetDefaultFolder(number, spFolder), status::Ok);
    return spFolder;
  }

  std::size_t CountIn(std::int32_t folder) const { return m_outlook.FolderContents(folder).size(); }

  // Gives the content as edited, saved or not. If the simulation has no mail state for the item,
  // value() throws.
  SMailInfo Current(const host::IObject* item) const { return m_outlook.InspectMail(item).value().Current; }

  static Ref<host::IMailItem> AsMail(const Ref<host::IObject>& sp) {
    Ref<host::IMailItem> spMail;
    EXPECT_EQ(sp.QueryTo(spMail), status::Ok);
    return spMail;
  }

  static Ref<host::IRecipients> RecipientsOf(host::IMailItem* item) {
    Ref<host::IRecipients> spRecipients;
    EXPECT_EQ(item->get_Recipients(spRecipients), status::Ok);
    return spRecipients;
  }

  // The caller must hold the returned reference and subscribe it, with a cast to the event
  // interface it wants.
  Ref<CRecorder> Recorder(std::string name, bool bCancelSend = false) {
    return host::Make<CRecorder>(m_arrJournal, std::move(name), bCancelSend);
  }

  // Must stay declared before m_spApplication, whose initialiser calls it; members are built in
  // order of declaration.
  COutlook m_outlook;
  Ref<host::IApplication> m_spApplication = m_outlook.Application();
  std::vector<std::string> m_arrJournal;
};

}  // namespace solvane::sim::testing
