#pragma once

// The state of one simulated Outlook: its folders and items, address book, windows with their toolbars,
// event connections and delivery log. Everything but the counters and the fault plan is guarded by
// Mutex. The simulation never calls out (an event sink, the clipboard hook, the transport) while it
// holds Mutex, so a handler may call back into it and another thread may use it meanwhile. The one
// exception is the item observer, which only takes note of a change and must not call back.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/events.h"
#include "host/mail_item.h"
#include "sim/outlook/connection_list.h"
#include "sim/outlook/faults.h"
#include "sim/outlook/snapshots.h"
#include "sim/outlook/values.h"

namespace solvane::sim {

struct SAddressEntry {
  std::u16string Name;
  std::u16string Address;
  // Set for a distribution list, even one without members; empty for a person.
  std::optional<std::vector<std::shared_ptr<SAddressEntry>>> Members;
};

// One recipient of an item; never changed once made, so item contents can share it.
struct SRecipient {
  std::shared_ptr<SAddressEntry> Entry;
  std::int32_t Type = olTo;
};

struct SMailContent {
  CSharedText Subject;
  CSharedText Body;
  CSharedText HTMLBody;
  std::int32_t BodyFormat = host::olFormatPlain;
  std::vector<std::shared_ptr<const SRecipient>> Recipients;
  bool DeleteAfterSubmit = false;
  bool Sent = false;
  MessageRest Rest;
};

struct SFolder;

struct SMail {
  SMailContent Current;
  std::optional<SMailContent> Stored;  // as last saved: what closing a window without saving returns to
  EPlace Place = EPlace::New;
  SFolder* Folder = nullptr;  // set while Filed
  SCursor Cursor;
};

struct SFolder {
  std::int32_t Number = 0;
  std::u16string Name;
  std::vector<std::shared_ptr<SMail>> Items;
};

struct SContact {
  std::u16string FullName;
  std::u16string FirstName;
  std::u16string LastName;
};

struct SCommandBar;
struct SInspector;

struct SButton {
  SButtonInfo Info;
  SCommandBar* Bar = nullptr;
  SConnectionList<host::ICommandBarButtonEvents> Events;
};

struct SCommandBar {
  std::u16string Name;
  std::int32_t Position = msoBarFloating;
  bool MenuBar = false;
  bool Temporary = false;
  bool Visible = false;  // a new toolbar is hidden until it is made visible
  std::vector<std::shared_ptr<SButton>> Controls;
  SInspector* Window = nullptr;
};

struct SInspector {
  // The item shown: a mail item or a contact.
  std::shared_ptr<SMail> Mail;
  std::shared_ptr<SContact> Contact;
  bool Open = true;
  std::vector<std::shared_ptr<SCommandBar>> Bars;
  SConnectionList<host::IInspectorEvents> Events;
};

struct SStore {
  std::mutex Mutex;
  CFaultPlan Faults;
  std::atomic<std::int64_t> References{0};  // counts held on the simulation's objects

  std::uint32_t LastCookie = 0;
  std::u16string Version = u"12.0.6211.1000";
  std::vector<std::shared_ptr<SFolder>> Folders;
  std::vector<std::shared_ptr<SAddressEntry>> AddressBook;
  // Every window ever opened, in opening order; closed ones stay, with their toolbars and connections.
  std::vector<std::shared_ptr<SInspector>> Inspectors;
  SInspector* ActiveInspector = nullptr;
  // Every button ever made: a click reaches the connections of every button with the clicked one's tag.
  std::vector<std::shared_ptr<SButton>> Buttons;
  SConnectionList<host::IApplicationEvents> ApplicationEvents;
  SConnectionList<host::IInspectorsEvents> InspectorsEvents;
  std::vector<SDelivery> Deliveries;
  std::function<std::optional<std::u16string>()> Clipboard;
  // Where Send hands sent items when set (the deliveries are then not logged); see COutlook::SetTransport.
  std::function<host::Status(const SMailInfo&, const std::vector<SRecipientInfo>&)> Transport;
  // Told of every change of an item's place or stored content, under Mutex; see COutlook::SetItemObserver.
  std::function<void(const void*, const SMailState&)> ItemObserver;

  // Drafts, Deleted Items, Outbox, Sent Items and Inbox.
  SStore();

  SFolder* FindFolder(std::int32_t number) const;
  SFolder& Folder(std::int32_t number) const;  // one of the folders above
  std::size_t LiveConnections() const;
};

}  // namespace solvane::sim
