/*
 * Gives access to a folder's stored mail items by count and by position. The folder object and the
 * Items objects it hands out share one folder record, so nothing is copied and later changes to
 * the folder show through an Items object already held. The list is read only under the store's
 * lock, and the mail object is built after it.
 */
#include "sim/outlook/folders.h"

#include <mutex>

#include "host/items.h"
#include "host/object_base.h"
#include "sim/outlook/arguments.h"
#include "sim/outlook/mail_item.h"
#include "sim/outlook/object_base.h"

namespace solvane::sim {

namespace {

using host::Ref;
using host::Status;

// A live view of the folder's items, in the order they were filed there.
class CSimItems : public CSimObject<SFolder, host::IItems> {
 public:
  CSimItems(std::shared_ptr<SStore> spStore, std::shared_ptr<SFolder> spFolder)
      : CSimObject(std::move(spStore), "Items", std::move(spFolder)) {}

  Status get_Count(std::int32_t& out) override {
    return Run(
        "get_Count",
        [&] {
          std::lock_guard lock(Store().Mutex);
          out = static_cast<std::int32_t>(Record().Items.size());
          return host::status::Ok;
        },
        out);
  }

  Status Item(const host::Variant& index, Ref<host::IObject>& out) override {
    return Run(
        "Item",
        [&] {
          std::shared_ptr<SMail> spMail;
          {
            // The index is checked against the size and used under the same lock, so the list
            // cannot shrink in between. The shared pointer then keeps the mail record alive once
            // the lock is gone.
            std::lock_guard lock(Store().Mutex);
            std::size_t nPosition = 0;
            const Status st = ToPosition(index, Record().Items.size(), nPosition);
            if (host::Failed(st)) return st;
            spMail = Record().Items[nPosition];
          }
          out = MakeMailItem(StorePtr(), std::move(spMail));
          return host::status::Ok;
        },
        out);
  }
};

class CSimFolder : public CSimObject<SFolder, host::IMAPIFolder> {
 public:
  CSimFolder(std::shared_ptr<SStore> spStore, std::shared_ptr<SFolder> spFolder)
      : CSimObject(std::move(spStore), kFolderKind, std::move(spFolder)) {}

  Status get_Items(Ref<host::IItems>& out) override {
    return Run(
        "get_Items",
        [&] {
          // A new Items object is made per call, so two calls give different objects over the same
          // folder.
          out = host::Make<CSimItems>(StorePtr(), Data());
          return host::status::Ok;
        },
        out);
  }
};

}  // namespace

Ref<host::IMAPIFolder> MakeFolder(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SFolder> spFolder) {
  return host::Make<CSimFolder>(spStore, std::move(spFolder));
}

}  // namespace solvane::sim
