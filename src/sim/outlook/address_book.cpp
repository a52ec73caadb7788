/*
 * Presents the store's address entries as objects and resolves typed text to those entries. An
 * object shares its SAddressEntry record with the store, so it copies nothing and sees later
 * changes. The object methods take the store's lock themselves, whereas FindEntry and
 * ResolveRecipients rely on the caller's lock and so can run inside a larger locked step.
 */
#include "sim/outlook/address_book.h"

#include <mutex>

#include "host/address_entries.h"
#include "host/object_base.h"
#include "sim/outlook/arguments.h"
#include "sim/outlook/object_base.h"
#include "text/fold.h"
#include "text/whitespace.h"

namespace solvane::sim {

namespace {

using host::Ref;
using host::Status;

// The record is the list's own entry, not a separate collection. Its Members must be set, as they
// are used here unchecked; get_Members makes this object only after testing that.
class CSimAddressEntries : public CSimObject<SAddressEntry, host::IAddressEntries> {
 public:
  CSimAddressEntries(std::shared_ptr<SStore> spStore, std::shared_ptr<SAddressEntry> spList)
      : CSimObject(std::move(spStore), "AddressEntries", std::move(spList)) {}

  Status get_Count(std::int32_t& out) override {
    return Run(
        "get_Count",
        [&] {
          std::lock_guard lock(Store().Mutex);
          out = static_cast<std::int32_t>(Record().Members->size());
          return host::status::Ok;
        },
        out);
  }

  Status Item(const host::Variant& index, Ref<host::IAddressEntry>& out) override {
    return Run(
        "Item",
        [&] {
          // Copying the pointer under the lock keeps the member alive after the lock is released,
          // when its object is made.
          std::shared_ptr<SAddressEntry> spMember;
          {
            std::lock_guard lock(Store().Mutex);
            std::size_t nPosition = 0;
            // With three members, index 1 gives position 0 and index 4 fails with BadIndex.
            const Status st = ToPosition(index, Record().Members->size(), nPosition);
            if (host::Failed(st)) return st;
            spMember = (*Record().Members)[nPosition];
          }
          out = MakeAddressEntry(StorePtr(), std::move(spMember));
          return host::status::Ok;
        },
        out);
  }
};

class CSimAddressEntry : public CSimObject<SAddressEntry, host::IAddressEntry> {
 public:
  CSimAddressEntry(std::shared_ptr<SStore> spStore, std::shared_ptr<SAddressEntry> spEntry)
      : CSimObject(std::move(spStore), "AddressEntry", std::move(spEntry)) {}

  Status get_Address(std::u16string& out) override { return ReadField("get_Address", &SAddressEntry::Address, out); }
  Status get_Name(std::u16string& out) override { return ReadField("get_Name", &SAddressEntry::Name, out); }

  // A person has no members: the call succeeds and gives no object, as Outlook's does.
  Status get_Members(Ref<host::IAddressEntries>& out) override {
    return Run(
        "get_Members",
        [&] {
          {
            std::lock_guard lock(Store().Mutex);
            // This tests whether there is a member list at all, so a distribution list with nobody
            // in it still gets a collection, with a count of 0.
            if (!Record().Members) return host::status::Ok;
          }
          out = host::Make<CSimAddressEntries>(StorePtr(), Data());
          return host::status::Ok;
        },
        out);
  }
};

// Folding A-Z never changes the length, so texts of different length are settled without building
// folded copies.
bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && text::FoldLowerAZ(a) == text::FoldLowerAZ(b);
}

}  // namespace

Ref<host::IAddressEntry> MakeAddressEntry(const std::shared_ptr<SStore>& spStore,
                                          std::shared_ptr<SAddressEntry> spEntry) {
  return host::Make<CSimAddressEntry>(spStore, std::move(spEntry));
}

std::shared_ptr<SAddressEntry> FindEntry(const SStore& store, std::u16string_view text) {
  // The first match in book order wins, even if it matches by address and a later entry matches by
  // name.
  for (const auto& spEntry : store.AddressBook) {
    // Entries without an address must not match an empty text through that field.
    if (SameText(spEntry->Name, text) || (!spEntry->Address.empty() && SameText(spEntry->Address, text))) {
      return spEntry;
    }
  }
  return nullptr;
}

std::vector<std::shared_ptr<const SRecipient>> ResolveRecipients(const SStore& store, std::u16string_view list,
                                                                 std::int32_t type) {
  std::vector<std::shared_ptr<const SRecipient>> arrRecipients;
  while (!list.empty()) {
    const std::size_t nEnd = std::min(list.find(u';'), list.size());
    const std::u16string_view part = text::TrimWhiteSpace(list.substr(0, nEnd));
    // Drops the part and its ';'. The last part has no ';', and the clamp keeps the removal within
    // the view. `part` stays valid because it points into the caller's text, not into `list`.
    list.remove_prefix(std::min(nEnd + 1, list.size()));
    if (part.empty()) continue;
    auto spEntry = FindEntry(store, part);
    // The one-off entry is not added to the book, so an unknown name typed twice gives two
    // separate entries.
    if (!spEntry)
      spEntry = std::make_shared<SAddressEntry>(SAddressEntry{std::u16string(part), std::u16string(part), {}});
    arrRecipients.push_back(std::make_shared<const SRecipient>(SRecipient{std::move(spEntry), type}));
  }
  return arrRecipients;
}

}  // namespace solvane::sim
