/*
 * Carries out the members of a mail item on an SMail record held by shared pointer. The members
 * run through Run under their own names; plain reads and writes then go through Read and Write,
 * which take the store's lock and check the item's state, while Copy, Delete, Move and Send lock
 * and check for themselves. Filing, saving and delivery are left to the mailbox functions, which
 * rely on that lock being held. Send works without the lock while event handlers and the transport
 * run, so it checks the item again after each of them.
 */
#include "sim/outlook/mail_item.h"

#include <functional>
#include <mutex>
#include <vector>

#include "host/mapi_folder.h"
#include "host/namespace.h"
#include "host/object_base.h"
#include "sim/outlook/address_book.h"
#include "sim/outlook/connection_point.h"
#include "sim/outlook/folders.h"
#include "sim/outlook/mailbox.h"
#include "sim/outlook/object_base.h"
#include "sim/outlook/recipients.h"

namespace solvane::sim {

namespace {

using host::Ref;
using host::Status;

// Holds no state of its own: everything is in the SMail record, so several of these objects can
// stand for one item and see the same content.
class CSimMailItem : public CSimObject<SMail, host::IMailItem> {
 public:
  CSimMailItem(std::shared_ptr<SStore> spStore, std::shared_ptr<SMail> spMail)
      : CSimObject(std::move(spStore), kMailItemKind, std::move(spMail)) {}

  // The text members differ only in the pointer to member they pass. A put changes Current alone;
  // Stored keeps the old text until Save, which is what lets a discard bring it back.
  Status get_Body(std::u16string& out) override { return ReadText("get_Body", &SMailContent::Body, out); }
  Status put_Body(const std::u16string& value) override { return WriteText("put_Body", &SMailContent::Body, value); }
  Status get_HTMLBody(std::u16string& out) override { return ReadText("get_HTMLBody", &SMailContent::HTMLBody, out); }
  Status put_HTMLBody(const std::u16string& value) override {
    return WriteText("put_HTMLBody", &SMailContent::HTMLBody, value);
  }
  Status get_Subject(std::u16string& out) override { return ReadText("get_Subject", &SMailContent::Subject, out); }
  Status put_Subject(const std::u16string& value) override {
    return WriteText("put_Subject", &SMailContent::Subject, value);
  }

  Status get_BodyFormat(std::int32_t& out) override {
    return Run(
        "get_BodyFormat", [&] { return Read([&](const SMail& mail) { out = mail.Current.BodyFormat; }); }, out);
  }

  Status get_Sent(bool& out) override {
    return Run(
        "get_Sent", [&] { return Read([&](const SMail& mail) { out = mail.Current.Sent; }); }, out);
  }

  Status get_Recipients(Ref<host::IRecipients>& out) override {
    return Run(
        "get_Recipients",
        [&] {
          // The empty callback makes Read do just its locked check, so a removed item gives no
          // collection while a sent one still does.
          const Status st = Read([](const SMail&) {});
          if (host::Succeeded(st)) out = MakeRecipients(StorePtr(), Data());
          return st;
        },
        out);
  }

  // Replaces the To recipients; Cc and Bcc recipients stay, behind them.
  Status put_To(const std::u16string& value) override {
    return Run("put_To", [&] {
      return Write([&](SMail& mail) {
        // Write already holds the lock ResolveRecipients needs. With To a, Cc b, To c in the item,
        // the value "x;y" gives x, y, b; an empty value leaves just b.
        auto arrRecipients = ResolveRecipients(Store(), value, olTo);
        for (const auto& spRecipient : mail.Current.Recipients) {
          if (spRecipient->Type != olTo) arrRecipients.push_back(spRecipient);
        }
        mail.Current.Recipients = std::move(arrRecipients);
      });
    });
  }

  Status put_DeleteAfterSubmit(bool value) override {
    return Run("put_DeleteAfterSubmit",
               [&] { return Write([&](SMail& mail) { mail.Current.DeleteAfterSubmit = value; }); });
  }

  Status Copy(Ref<host::IObject>& out) override {
    return Run(
        "Copy",
        [&] {
          std::shared_ptr<SMail> spCopy;
          {
            std::lock_guard lock(Store().Mutex);
            // The check looks at the item's place and not at Sent, so a received message can be
            // copied although it can't be changed.
            const Status st = CheckInStore(Record());
            if (host::Failed(st)) return st;
            spCopy = CopyOf(Record());
            NoteChange(Store(), spCopy);
          }
          out = MakeMailItem(StorePtr(), std::move(spCopy));
          return host::status::Ok;
        },
        out);
  }

  Status Delete() override {
    return Run("Delete", [&] {
      std::lock_guard lock(Store().Mutex);
      const Status st = CheckInStore(Record());
      if (host::Failed(st)) return st;
      SMail& mail = Record();
      // The test for New must come first: such an item has no folder, and Folder would be null in
      // the second test. An item that passed the check and isn't new was given its folder by File.
      if (mail.Place == EPlace::New || mail.Folder->Number == host::olFolderDeletedItems) {
        Remove(mail);
      } else {
        File(Data(), Store().Folder(host::olFolderDeletedItems));
      }
      // Comes after the change, so that the observer is told the new place, also when the item has
      // just been removed for good.
      NoteChange(Store(), Data());
      return host::status::Ok;
    });
  }

  Status Move(host::IMAPIFolder* destination, Ref<host::IObject>& moved) override {
    return Run(
        "Move",
        [&] {
          if (!destination) return host::status::Pointer;
          // Recovers the folder's record from the interface pointer; an object that yields no
          // folder record is refused before the item is touched.
          const std::shared_ptr<SFolder> spFolder = DataOf<SFolder>(destination, kFolderKind);
          if (!spFolder) return host::status::InvalidArg;
          {
            std::lock_guard lock(Store().Mutex);
            const Status st = CheckInStore(Record());
            if (host::Failed(st)) return st;
            // A move to the folder the item is already in puts it at the end of that folder's
            // items.
            File(Data(), *spFolder);
            NoteChange(Store(), Data());
          }
          // A new object on the same record, unlike Copy, so the object Move was called on stays
          // usable and follows the item.
          moved = MakeMailItem(StorePtr(), Data());
          return host::status::Ok;
        },
        moved);
  }

  Status Save() override {
    // The sim:: is needed because the member Save hides the function of that name.
    return Run("Save", [&] { return Write([&](SMail&) { sim::Save(Store(), Data()); }); });
  }

  // The send event goes to every application connection in connection order; a cancel from any of
  // them stops the send with status::Abort and leaves the item as it was. A transport that refuses the
  // message fails the send the same way, with its own status.
  Status Send() override {
    return Run("Send", [&] {
      std::vector<Ref<host::IApplicationEvents>> arrSinks;
      {
        std::lock_guard lock(Store().Mutex);
        // Recipients aren't asked for yet: an item without any still raises the event, and a
        // handler can set them before Submit checks.
        const Status st = CheckWritable(Record());
        if (host::Failed(st)) return st;
        // Copied under the lock, so handlers that connect or disconnect sinks don't disturb the
        // loop below.
        arrSinks = SinksOf(Store().ApplicationEvents);
      }
      bool bCancel = false;
      // Called without the lock, since a handler may use this item's members, which take it
      // themselves.
      for (const auto& spSink : arrSinks) spSink->ItemSend(static_cast<host::IMailItem*>(this), bCancel);
      if (bCancel) return host::status::Abort;
      if (const Status st = Submit(); host::Failed(st)) return st;

      std::lock_guard lock(Store().Mutex);
      const Status st = CheckSendable();  // a handler or the transport may have sent or removed it meanwhile
      if (host::Failed(st)) return st;
      // Only here does the item become sent; the earlier returns come before any change made by
      // Send itself.
      Deliver(Store(), Data());
      return host::status::Ok;
    });
  }

 private:
  // Under the store's lock: the item can still be sent and has somebody to send to.
  Status CheckSendable() {
    const Status st = CheckWritable(Record());
    if (host::Failed(st)) return st;
    // Counts recipients and not people, so a distribution list without members is enough to pass.
    return Record().Current.Recipients.empty() ? host::status::Exception : host::status::Ok;
  }

  // Hands the message, as it will be once sent, to the store's transport, outside the lock.
  Status Submit() {
    std::function<Status(const SMailInfo&, const std::vector<SRecipientInfo>&)> transport;
    SMailInfo mail;
    std::vector<SRecipientInfo> arrPeople;
    {
      std::lock_guard lock(Store().Mutex);
      const Status st = CheckSendable();
      // One return for two cases: a failed check gives its status, and a store without a transport
      // gives Ok, leaving Deliver to record the deliveries.
      if (host::Failed(st) || !Store().Transport) return st;
      // The function and its arguments are copied, so the call below needs nothing from the store
      // once the lock is released.
      transport = Store().Transport;
      mail = Describe(Record().Current);
      // Set on the snapshot alone; the record must stay unsent in case the transport refuses.
      mail.Sent = true;
      arrPeople = PeopleOf(Record().Current);
    }
    return transport(mail, arrPeople);
  }

  // Runs the callback under the lock and only if the item isn't removed; otherwise the callback is
  // skipped and the failure returned.
  template <class F>
  Status Read(F&& read) {
    std::lock_guard lock(Store().Mutex);
    const Status st = CheckReadable(Record());
    if (host::Succeeded(st)) read(Record());
    return st;
  }

  // Like Read, but refuses sent items too. It doesn't tell the observer, so a put shows up there
  // with the next change that is noted, such as a Save.
  template <class F>
  Status Write(F&& write) {
    std::lock_guard lock(Store().Mutex);
    const Status st = CheckWritable(Record());
    if (host::Succeeded(st)) write(Record());
    return st;
  }

  Status ReadText(std::string_view member, CSharedText SMailContent::*pText, std::u16string& out) {
    return Run(
        member, [&] { return Read([&](const SMail& mail) { out = (mail.Current.*pText).Text(); }); }, out);
  }

  Status WriteText(std::string_view member, CSharedText SMailContent::*pText, const std::u16string& value) {
    return Run(member, [&] { return Write([&](SMail& mail) { mail.Current.*pText = value; }); });
  }
};

}  // namespace

// The record is shared and not copied; for an independent item, pass the result of CopyOf.
Ref<host::IMailItem> MakeMailItem(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SMail> spMail) {
  return host::Make<CSimMailItem>(spStore, std::move(spMail));
}

}  // namespace solvane::sim
