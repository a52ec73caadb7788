/*
 * Serves an item's recipient list, and each single recipient, as host objects over records in the
 * store. The list works on the item's current content, so a removal shows in the next count or
 * lookup. Item hands out an object that shares one unchanging recipient record, and that object
 * then answers for name, address and entry without going back to the list. Data that can change is
 * read and written under the store's Mutex.
 */
#include "sim/outlook/recipients.h"

#include <mutex>

#include "host/object_base.h"
#include "host/recipient.h"
#include "sim/outlook/address_book.h"
#include "sim/outlook/arguments.h"
#include "sim/outlook/mailbox.h"
#include "sim/outlook/object_base.h"

namespace solvane::sim {

namespace {

using host::Ref;
using host::Status;

class CSimRecipient : public CSimObject<const SRecipient, host::IRecipient> {
 public:
  CSimRecipient(std::shared_ptr<SStore> spStore, std::shared_ptr<const SRecipient> spRecipient)
      : CSimObject(std::move(spStore), "Recipient", std::move(spRecipient)) {}

  Status get_Address(std::u16string& out) override { return Read("get_Address", &SAddressEntry::Address, out); }
  Status get_Name(std::u16string& out) override { return Read("get_Name", &SAddressEntry::Name, out); }

  Status get_AddressEntry(Ref<host::IAddressEntry>& out) override {
    return Run(
        "get_AddressEntry",
        [&] {
          // Needs no lock here, because a recipient's Entry pointer never changes once the
          // recipient is made.
          out = MakeAddressEntry(StorePtr(), Record().Entry);
          return host::status::Ok;
        },
        out);
  }

 private:
  // A recipient shows its entry's name and address.
  Status Read(std::string_view member, std::u16string SAddressEntry::*pText, std::u16string& out) {
    return Run(
        member,
        [&] {
          // The entry is shared with other holders and its texts are not const, so the copy is
          // made under Mutex.
          std::lock_guard lock(Store().Mutex);
          out = (*Record().Entry).*pText;
          return host::status::Ok;
        },
        out);
  }
};

class CSimRecipients : public CSimObject<SMail, host::IRecipients> {
 public:
  CSimRecipients(std::shared_ptr<SStore> spStore, std::shared_ptr<SMail> spMail)
      : CSimObject(std::move(spStore), "Recipients", std::move(spMail)) {}

  Status get_Count(std::int32_t& out) override {
    return Run(
        "get_Count",
        [&] {
          std::lock_guard lock(Store().Mutex);
          const Status st = CheckReadable(Record());
          // The count is written only when the item is readable; otherwise the failed status is
          // returned instead.
          if (host::Succeeded(st)) out = static_cast<std::int32_t>(Record().Current.Recipients.size());
          return st;
        },
        out);
  }

  Status Item(const host::Variant& index, Ref<host::IRecipient>& out) override {
    return Run(
        "Item",
        [&] {
          // Holds its own reference, so the recipient stays alive even if Remove erases it from
          // the list once the lock is released.
          std::shared_ptr<const SRecipient> spRecipient;
          {
            std::lock_guard lock(Store().Mutex);
            Status st = CheckReadable(Record());
            std::size_t nPosition = 0;
            if (host::Succeeded(st)) st = ToPosition(index, Record().Current.Recipients.size(), nPosition);
            if (host::Failed(st)) return st;
            spRecipient = Record().Current.Recipients[nPosition];
          }
          // Runs after the inner block has ended, so the new object is built without Mutex held.
          out = host::Make<CSimRecipient>(StorePtr(), std::move(spRecipient));
          return host::status::Ok;
        },
        out);
  }

  Status Remove(std::int32_t index) override {
    return Run("Remove", [&] {
      std::lock_guard lock(Store().Mutex);
      Status st = CheckWritable(Record());
      auto& arrRecipients = Record().Current.Recipients;
      std::size_t nPosition = 0;
      if (host::Succeeded(st)) st = ToPosition(host::Variant::I4(index), arrRecipients.size(), nPosition);
      // Reached only if the item is writable and the index converts to a valid position. It
      // changes Current alone; the Stored content keeps the recipient.
      if (host::Succeeded(st)) arrRecipients.erase(arrRecipients.begin() + static_cast<std::ptrdiff_t>(nPosition));
      return st;
    });
  }
};

}  // namespace

Ref<host::IRecipients> MakeRecipients(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SMail> spMail) {
  return host::Make<CSimRecipients>(spStore, std::move(spMail));
}

}  // namespace solvane::sim
