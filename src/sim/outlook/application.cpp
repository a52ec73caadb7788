/*
 * Provides the root of the object model, from which items, folders, inspectors and application
 * events are reached. Both classes here use the store itself as their record, so whatever they
 * hand out works on the same shared state. Store fields are read under its lock, while the objects
 * built from them are made after that lock is released.
 */
#include "sim/outlook/application.h"

#include <mutex>

#include "host/namespace.h"
#include "host/object_base.h"
#include "sim/outlook/connection_point.h"
#include "sim/outlook/contact_item.h"
#include "sim/outlook/folders.h"
#include "sim/outlook/inspectors.h"
#include "sim/outlook/mail_item.h"
#include "sim/outlook/object_base.h"

namespace solvane::sim {

namespace {

using host::Ref;
using host::Status;

class CSimNameSpace : public CSimObject<SStore, host::INameSpace> {
 public:
  // The pointer is passed twice, as store and as record, so it is copied and not moved.
  explicit CSimNameSpace(std::shared_ptr<SStore> spStore) : CSimObject(spStore, "NameSpace", spStore) {}

  Status GetDefaultFolder(std::int32_t folderType, Ref<host::IMAPIFolder>& out) override {
    return Run(
        "GetDefaultFolder",
        [&] {
          std::shared_ptr<SFolder> spFolder;
          {
            std::lock_guard lock(Store().Mutex);
            // The loop has no early exit: if two folders had the same number, the later one would
            // be given.
            for (const auto& sp : Store().Folders) {
              if (sp->Number == folderType) spFolder = sp;
            }
          }
          if (!spFolder) return host::status::InvalidArg;
          out = MakeFolder(StorePtr(), std::move(spFolder));
          return host::status::Ok;
        },
        out);
  }
};

class CSimApplication : public CSimObject<SStore, host::IApplication, host::IConnectionPointContainer> {
 public:
  explicit CSimApplication(std::shared_ptr<SStore> spStore) : CSimObject(spStore, "Application", spStore) {}

  Status get_Version(std::u16string& out) override {
    return Run(
        "get_Version",
        [&] {
          std::lock_guard lock(Store().Mutex);
          out = Store().Version;
          return host::status::Ok;
        },
        out);
  }

  Status CreateItem(std::int32_t itemType, Ref<host::IObject>& out) override {
    return Run(
        "CreateItem",
        [&] {
          // Each call starts a fresh record, which is not entered in any of the store's lists
          // here; a caller that drops the object unsaved leaves nothing behind in them.
          if (itemType == olMailItem) {
            out = MakeMailItem(StorePtr(), std::make_shared<SMail>());
          } else if (itemType == host::olContactItem) {
            out = MakeContactItem(StorePtr(), std::make_shared<SContact>());
          } else {
            return host::status::InvalidArg;
          }
          return host::status::Ok;
        },
        out);
  }

  Status GetNamespace(const std::u16string& type, Ref<host::INameSpace>& out) override {
    return Run(
        "GetNamespace",
        [&] {
          // The comparison is exact, so "mapi" in lower case is refused.
          if (type != host::kNamespaceMapi) return host::status::InvalidArg;
          out = host::Make<CSimNameSpace>(StorePtr());
          return host::status::Ok;
        },
        out);
  }

  Status get_Inspectors(Ref<host::IInspectors>& out) override {
    return Run(
        "get_Inspectors",
        [&] {
          out = MakeInspectors(StorePtr());
          return host::status::Ok;
        },
        out);
  }

  Status FindConnectionPoint(const host::Iid& events, Ref<host::IConnectionPoint>& out) override {
    // The `sim::` is needed because this method hides the free function of the same name. The
    // member pointer selects which of the store's event lists the connection point serves.
    return Run(
        "FindConnectionPoint",
        [&] { return sim::FindConnectionPoint(StorePtr(), Data(), &SStore::ApplicationEvents, Key(), events, out); },
        out);
  }
};

}  // namespace

Ref<host::IApplication> MakeApplication(const std::shared_ptr<SStore>& spStore) {
  return host::Make<CSimApplication>(spStore);
}

}  // namespace solvane::sim
