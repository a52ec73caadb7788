/*
 * Sets up, drives and reads back one simulated Outlook by working directly on the records of a
 * shared SStore. Host objects passed in are turned back into their records by Require or DataOf,
 * and those records are then read or changed under the store's Mutex. That mutex is not recursive
 * and event handlers may call back, so views are made, and windows and clicks handed on, with the
 * lock released. Reads return copies that stay valid afterwards. Views share ownership of the
 * store, so it can outlive COutlook, and the destructor therefore has to cut the event connections
 * itself.
 */
#include "sim/outlook/outlook.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "sim/outlook/address_book.h"
#include "sim/outlook/application.h"
#include "sim/outlook/command_bars.h"
#include "sim/outlook/contact_item.h"
#include "sim/outlook/inspectors.h"
#include "sim/outlook/mail_item.h"
#include "sim/outlook/mailbox.h"
#include "sim/outlook/object_base.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

namespace {

template <class TData>
std::shared_ptr<TData> Require(const host::IObject* object, std::string_view kind) {
  // DataOf gives nullptr for a null object, for one of another record type and for one of another
  // kind, so all three end in the exception.
  auto spData = DataOf<TData>(object, kind);
  if (!spData) throw std::invalid_argument("not a " + std::string(kind) + " of the simulated Outlook");
  return spData;
}

// Lets go of the sinks outside the lock: they are the product's objects.
template <class TEvents>
void Disconnect(SConnectionList<TEvents>& list, std::vector<host::Ref<host::IObject>>& arrReleased) {
  // The references move to the caller's vector, so clearing the list does not run a sink's final
  // release while the caller holds Mutex.
  for (auto& connection : list.Connections) arrReleased.emplace_back(std::move(connection.Sink));
  list.Connections.clear();
}

// Builds a private entry tree that is not added to the address book, calling itself for each
// nested list.
std::shared_ptr<SAddressEntry> EntryOf(const SNewRecipient& recipient) {
  auto spEntry = std::make_shared<SAddressEntry>(SAddressEntry{recipient.Name, recipient.Address, {}});
  if (recipient.Members) {
    // Members is set before the loop, so a list with no members still counts as a list and not as
    // a person.
    spEntry->Members.emplace();
    for (const SNewRecipient& member : *recipient.Members) spEntry->Members->push_back(EntryOf(member));
  }
  return spEntry;
}

}  // namespace

COutlook::COutlook() : m_spStore(std::make_shared<SStore>()), m_threading(m_spStore) {}

COutlook::~COutlook() {
  // Declared before the lock, so it is destroyed after it: the sinks are released once Mutex is
  // free and may then call back into the simulation.
  std::vector<host::Ref<host::IObject>> arrReleased;
  std::lock_guard lock(m_spStore->Mutex);
  Disconnect(m_spStore->ApplicationEvents, arrReleased);
  Disconnect(m_spStore->InspectorsEvents, arrReleased);
  // The store keeps closed windows too, so their connections end here as well.
  for (const auto& spInspector : m_spStore->Inspectors) Disconnect(spInspector->Events, arrReleased);
  for (const auto& spButton : m_spStore->Buttons) Disconnect(spButton->Events, arrReleased);
}

host::Ref<host::IApplication> COutlook::Application() { return MakeApplication(m_spStore); }

void COutlook::SetVersion(std::u16string version) {
  std::lock_guard lock(m_spStore->Mutex);
  m_spStore->Version = std::move(version);
}

void COutlook::AddPerson(std::u16string name, std::u16string address) {
  std::lock_guard lock(m_spStore->Mutex);
  m_spStore->AddressBook.push_back(
      std::make_shared<SAddressEntry>(SAddressEntry{std::move(name), std::move(address), {}}));
}

void COutlook::AddDistributionList(std::u16string name, const std::vector<std::u16string>& members,
                                   std::u16string address) {
  std::lock_guard lock(m_spStore->Mutex);
  std::vector<std::shared_ptr<SAddressEntry>> arrMembers;
  for (const auto& member : members) {
    // Members share the book's own entry records. All are looked up before the new list is added,
    // so a missing one leaves the book unchanged, and a list can only contain entries older than
    // itself.
    auto spMember = FindEntry(*m_spStore, member);
    if (!spMember) throw std::invalid_argument("distribution list member not in the address book");
    arrMembers.push_back(std::move(spMember));
  }
  m_spStore->AddressBook.push_back(
      std::make_shared<SAddressEntry>(SAddressEntry{std::move(name), std::move(address), std::move(arrMembers)}));
}

void COutlook::SetClipboard(std::function<std::optional<std::u16string>()> clipboard) {
  std::lock_guard lock(m_spStore->Mutex);
  m_spStore->Clipboard = std::move(clipboard);
}

host::Ref<host::IMailItem> COutlook::NewMail(const SNewMail& mail) {
  auto spMail = std::make_shared<SMail>();
  {
    // The new record is still unknown to others; the lock protects the address book and the
    // folders used below.
    std::lock_guard lock(m_spStore->Mutex);
    SMailContent& content = spMail->Current;
    content.Subject = mail.Subject;
    content.Body = mail.Body;
    content.HTMLBody = mail.HTMLBody;
    content.BodyFormat = mail.BodyFormat;
    content.Rest = mail.Rest;
    // This order fixes the order of the item's recipients: To, Cc, Bcc, then those with entries of
    // their own.
    const std::pair<const std::u16string*, std::int32_t> kLines[] = {
        {&mail.To, olTo}, {&mail.Cc, olCC}, {&mail.Bcc, olBCC}};
    for (const auto& [pLine, nType] : kLines) {
      for (auto& spRecipient : ResolveRecipients(*m_spStore, *pLine, nType)) {
        content.Recipients.push_back(std::move(spRecipient));
      }
    }
    for (const SNewRecipient& recipient : mail.Recipients) {
      content.Recipients.push_back(std::make_shared<const SRecipient>(SRecipient{EntryOf(recipient), recipient.Type}));
    }
    // Received wins over Folder: with both set, the mail goes to the Inbox as sent. Otherwise
    // folder 5 (Sent Items) gives Sent = true and folder 16 (Drafts) gives false. With neither,
    // the mail stays New and unfiled.
    if (mail.Received) {
      content.Sent = true;
      File(spMail, m_spStore->Folder(olFolderInbox));
    } else if (mail.Folder) {
      content.Sent = *mail.Folder == olFolderSentMail;
      File(spMail, m_spStore->Folder(*mail.Folder));
    }
  }
  return MakeMailItem(m_spStore, std::move(spMail));
}

// Handed out without locking because Mutex does not guard the fault plan.
CFaultPlan& COutlook::Faults() { return m_spStore->Faults; }

void COutlook::SetTransport(Transport transport) {
  std::lock_guard lock(m_spStore->Mutex);
  m_spStore->Transport = std::move(transport);
}

void COutlook::SetItemObserver(ItemObserver observer) {
  std::lock_guard lock(m_spStore->Mutex);
  m_spStore->ItemObserver = std::move(observer);
}

host::Ref<host::IInspector> COutlook::NewInspector(host::IObject* item) {
  auto spWindow = std::make_shared<SInspector>();
  // A mail item is tried first without throwing, then a contact with Require, so the window shows
  // exactly one of the two and anything else is refused.
  spWindow->Mail = DataOf<SMail>(item, kMailItemKind);
  if (!spWindow->Mail) spWindow->Contact = Require<SContact>(item, kContactItemKind);
  return OpenInspector(m_spStore, std::move(spWindow));
}

bool COutlook::Activate(host::IInspector* window) {
  const auto spWindow = Require<SInspector>(window, kInspectorKind);
  // IsOpen takes Mutex itself, so it must not be held here.
  if (!IsOpen(window)) throw std::logic_error("a closed window cannot be activated");
  return ActivateInspector(*m_spStore, *spWindow);
}

bool COutlook::Deactivate(host::IInspector* window) {
  return DeactivateInspector(*m_spStore, *Require<SInspector>(window, kInspectorKind));
}

host::Ref<host::ICommandBarButton> COutlook::FindButton(host::IInspector* window, std::u16string_view caption) {
  const auto spWindow = Require<SInspector>(window, kInspectorKind);
  std::shared_ptr<SButton> spFound;
  {
    std::lock_guard lock(m_spStore->Mutex);
    for (const auto& spBar : spWindow->Bars) {
      for (const auto& spButton : spBar->Controls) {
        // The first match in bar order, then button order, is kept although the loops run on. The
        // caption must match exactly, including case.
        if (!spFound && spButton->Info.Caption == caption) spFound = spButton;
      }
    }
  }
  return spFound ? MakeButton(m_spStore, std::move(spFound)) : nullptr;
}

bool COutlook::ClickButton(host::ICommandBarButton* button) {
  const auto spButton = Require<SButton>(button, kButtonKind);
  if (!IsClickable(*m_spStore, *spButton)) return false;
  // Called without Mutex, as click handlers may call back. True means the click was raised, not
  // that a handler was connected.
  RaiseClick(m_spStore, *spButton);
  return true;
}

void COutlook::SetCursor(host::IObject* item, SCursor cursor) {
  const auto spMail = Require<SMail>(item, kMailItemKind);
  std::lock_guard lock(m_spStore->Mutex);
  spMail->Cursor = cursor;
}

void COutlook::SetRest(host::IObject* item, MessageRest rest) {
  const auto spMail = Require<SMail>(item, kMailItemKind);
  std::lock_guard lock(m_spStore->Mutex);
  // Only the current content changes; Stored keeps its earlier rest, so the two compare as
  // different until the item is saved.
  spMail->Current.Rest = std::move(rest);
}

std::optional<SMailState> COutlook::InspectMail(const host::IObject* item) const {
  // DataOf rather than Require: asking about something that is not a mail item is answered with
  // nullopt, not an exception.
  const auto spMail = DataOf<SMail>(item, kMailItemKind);
  if (!spMail) return std::nullopt;
  std::lock_guard lock(m_spStore->Mutex);
  return Describe(*spMail);
}

std::vector<SMailState> COutlook::FolderContents(std::int32_t folder) const {
  std::lock_guard lock(m_spStore->Mutex);
  const SFolder* pFolder = m_spStore->FindFolder(folder);
  if (!pFolder) throw std::invalid_argument("no such folder");
  std::vector<SMailState> arrItems;
  for (const auto& spMail : pFolder->Items) arrItems.push_back(Describe(*spMail));
  return arrItems;
}

std::vector<SToolbarInfo> COutlook::Toolbars(host::IInspector* window) const {
  const auto spWindow = Require<SInspector>(window, kInspectorKind);
  std::lock_guard lock(m_spStore->Mutex);
  std::vector<SToolbarInfo> arrBars;
  for (const auto& spBar : spWindow->Bars) {
    // The reference is valid only until the next emplace_back, so this bar's buttons are added
    // within the same pass.
    SToolbarInfo& info = arrBars.emplace_back(
        SToolbarInfo{spBar->Name, spBar->Position, spBar->MenuBar, spBar->Temporary, spBar->Visible, {}});
    for (const auto& spButton : spBar->Controls) info.Buttons.push_back(spButton->Info);
  }
  return arrBars;
}

bool COutlook::IsOpen(host::IInspector* window) const {
  const auto spWindow = Require<SInspector>(window, kInspectorKind);
  std::lock_guard lock(m_spStore->Mutex);
  return spWindow->Open;
}

std::vector<SDelivery> COutlook::Deliveries() const {
  std::lock_guard lock(m_spStore->Mutex);
  // The copy is made before the lock is released.
  return m_spStore->Deliveries;
}

// Atomic, so no lock is needed. A view counts 1 from its construction, so one held reference reads
// as 1 and its release brings the count back to 0.
std::int64_t COutlook::References() const { return m_spStore->References.load(); }

std::size_t COutlook::LiveSubscriptions() const {
  std::lock_guard lock(m_spStore->Mutex);
  return m_spStore->LiveConnections();
}

}  // namespace solvane::sim
