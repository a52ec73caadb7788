#pragma once

// A simulated Outlook: the host objects the product is given, with what a test needs around them —
// setting up the address book and items, doing what a user does (opening, activating and closing
// windows, clicking buttons), planning failures, and reading the state back.
//
// Behaviour of the objects: sim/outlook/mailbox.h (items), sim/outlook/inspectors.h (windows), sim/outlook/command_bars.h
// (toolbars and clicks), sim/outlook/application.h (application, folders), sim/outlook/contact_item.h (name
// split), sim/outlook/address_book.h (resolving names), sim/outlook/handover.h (other threads).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/application.h"
#include "host/command_bar_button.h"
#include "host/handover.h"
#include "host/inspector.h"
#include "host/mail_item.h"
#include "host/ref.h"
#include "sim/outlook/faults.h"
#include "sim/outlook/handover.h"
#include "sim/outlook/snapshots.h"
#include "sim/outlook/values.h"

namespace solvane::sim {

// A recipient given with an entry of its own instead of a name to resolve: a person, or a distribution
// list (Members set, even when empty) whose members may be lists in turn.
struct SNewRecipient {
  std::u16string Name{};
  std::u16string Address{};
  std::int32_t Type = olTo;
  std::optional<std::vector<SNewRecipient>> Members{};
};

struct SNewMail {
  CSharedText Subject{};
  CSharedText Body{};
  CSharedText HTMLBody{};
  std::int32_t BodyFormat = host::olFormatPlain;
  // ';'-separated names or addresses, resolved as MailItem.To resolves them.
  std::u16string To{};
  std::u16string Cc{};
  std::u16string Bcc{};
  // Recipients with entries of their own, behind those of the three lines.
  std::vector<SNewRecipient> Recipients{};
  // A received message: filed in the Inbox and sent. Otherwise a new message that is not yet saved.
  bool Received = false;
  // A message already stored: saved and filed in that folder, as sent when the folder is Sent Items.
  // Filing it is not a change the item observer hears of.
  std::optional<std::int32_t> Folder{};
  // The rest of the message beyond the texts above, carried with the item and shared by its copies.
  MessageRest Rest{};
};

// What Send hands to a transport: the message as sent, and every person it reaches (distribution lists
// expanded, each person with the type of the recipient that reached them).
using Transport = std::function<host::Status(const SMailInfo& mail, const std::vector<SRecipientInfo>& people)>;

// Told of an item whose place or stored content has changed (saved, copied, moved, deleted, sent, or a
// sent copy filed in Sent Items): the item's key, as EntityKey gives it for the item's objects, and its
// state now. A key may stand for a new item once the old one has been removed or submitted.
using ItemObserver = std::function<void(const void* key, const SMailState& state)>;

class COutlook {
 public:
  COutlook();
  // Ends every event connection, so the product's sinks are let go of even while it still holds objects.
  ~COutlook();
  COutlook(const COutlook&) = delete;
  COutlook& operator=(const COutlook&) = delete;

  host::Ref<host::IApplication> Application();
  host::IThreading& Threading() { return m_threading; }

  // Set-up.
  void SetVersion(std::u16string version);
  void AddPerson(std::u16string name, std::u16string address);
  // Members are entries already in the book, named by display name or address (a list may hold a list).
  void AddDistributionList(std::u16string name, const std::vector<std::u16string>& members,
                           std::u16string address = {});
  // Where the built-in Paste takes its text from; nothing pasted while unset or when it gives nothing.
  void SetClipboard(std::function<std::optional<std::u16string>()> clipboard);
  host::Ref<host::IMailItem> NewMail(const SNewMail& mail);
  CFaultPlan& Faults();
  // From now on Send hands every sent item to the transport, called outside the store's lock; a failure
  // status fails the Send and leaves the item unsent. Deliveries are no longer logged.
  void SetTransport(Transport transport);
  // From now on the observer hears of every change of an item's place or stored content, in order. It is
  // called under the store's lock: it must only take note, never call into the simulation.
  void SetItemObserver(ItemObserver observer);

  // What a user does. The windows and buttons must be the simulation's; a closed window cannot be
  // activated (std::logic_error).
  host::Ref<host::IInspector> NewInspector(host::IObject* item);
  // False when the window already was the active one (Activate) or was not (Deactivate).
  bool Activate(host::IInspector* window);
  bool Deactivate(host::IInspector* window);
  // The first button of the window's toolbars with that caption; empty when there is none.
  host::Ref<host::ICommandBarButton> FindButton(host::IInspector* window, std::u16string_view caption);
  // False, with no event, when the user cannot click it (see IsClickable in sim/outlook/command_bars.h).
  bool ClickButton(host::ICommandBarButton* button);
  void SetCursor(host::IObject* item, SCursor cursor);
  // What the program that stores messages does to an item of its own: gives it another rest, such as
  // one that also names the person a copy was made for. The item must be a mail item of the simulation.
  void SetRest(host::IObject* item, MessageRest rest);

  // What a test reads.
  std::optional<SMailState> InspectMail(const host::IObject* item) const;
  std::vector<SMailState> FolderContents(std::int32_t folder) const;
  std::vector<SToolbarInfo> Toolbars(host::IInspector* window) const;
  bool IsOpen(host::IInspector* window) const;
  std::vector<SDelivery> Deliveries() const;
  // Counts held on the simulation's objects, by the product and the test alike: the simulation keeps
  // none of its own, so 0 means every reference has been let go of.
  std::int64_t References() const;
  std::size_t LiveSubscriptions() const;

 private:
  std::shared_ptr<SStore> m_spStore;
  CSimThreading m_threading;
};

}  // namespace solvane::sim
