/*
 * Runs the item windows: listing, opening, activating and closing them, and telling the connected
 * sinks. Window state lives in the store and is read or changed under its lock. Events follow one
 * pattern: the sinks are copied under the lock and called after it is released, so a handler can
 * call back into these objects. A sink disconnected meanwhile may therefore still get the event,
 * and the copied reference keeps it alive until then.
 */
#include "sim/outlook/inspectors.h"

#include <mutex>
#include <vector>

#include "host/object_base.h"
#include "sim/outlook/arguments.h"
#include "sim/outlook/command_bars.h"
#include "sim/outlook/connection_point.h"
#include "sim/outlook/contact_item.h"
#include "sim/outlook/mail_item.h"
#include "sim/outlook/mailbox.h"
#include "sim/outlook/object_base.h"

namespace solvane::sim {

namespace {

using host::Ref;
using host::Status;

class CSimInspector : public CSimObject<SInspector, host::IInspector, host::IConnectionPointContainer> {
 public:
  CSimInspector(std::shared_ptr<SStore> spStore, std::shared_ptr<SInspector> spInspector)
      : CSimObject(std::move(spStore), kInspectorKind, std::move(spInspector)) {}

  Status get_CommandBars(Ref<host::ICommandBars>& out) override {
    return Run(
        "get_CommandBars",
        [&] {
          const Status st = CheckOpen();
          if (host::Succeeded(st)) out = MakeCommandBars(StorePtr(), Data());
          return st;
        },
        out);
  }

  Status get_CurrentItem(Ref<host::IObject>& out) override {
    return Run(
        "get_CurrentItem",
        [&] {
          const Status st = CheckOpen();
          if (host::Failed(st)) return st;
          // A window shows either a mail item or a contact, and the mail record decides which; the
          // contact is used only when there is none.
          if (Record().Mail) {
            out = MakeMailItem(StorePtr(), Record().Mail);
          } else {
            out = MakeContactItem(StorePtr(), Record().Contact);
          }
          return host::status::Ok;
        },
        out);
  }

  // Closing takes the lock twice, with the Close handlers running in between. Changes a handler
  // makes to the mail item are thus part of what is saved or discarded. The window still counts as
  // open while the handlers run, so they can use its members.
  Status Close(std::int32_t saveMode) override {
    return Run("Close", [&] {
      if (saveMode != olSave && saveMode != host::olDiscard) return host::status::InvalidArg;
      std::vector<Ref<host::IInspectorEvents>> arrSinks;
      {
        std::lock_guard lock(Store().Mutex);
        // A window closed before this call is an error, whereas one closed during the handlers
        // below counts as success.
        if (!Record().Open) return host::status::Exception;
        arrSinks = SinksOf(Record().Events);
      }
      for (const auto& spSink : arrSinks) spSink->Close();

      std::lock_guard lock(Store().Mutex);
      SInspector& inspector = Record();
      if (!inspector.Open) return host::status::Ok;  // a Close handler closed it already
      // If the mail item is no longer writable, it is left as it is and the window closes all the
      // same. A contact window has nothing to save or discard here.
      if (inspector.Mail && host::Succeeded(CheckWritable(*inspector.Mail))) {
        if (saveMode == olSave) {
          Save(Store(), inspector.Mail);
        } else {
          DiscardChanges(*inspector.Mail);
        }
      }
      inspector.Open = false;
      // ActiveInspector is a plain pointer, so it is cleared here to keep it from naming a closed
      // window.
      if (Store().ActiveInspector == &inspector) Store().ActiveInspector = nullptr;
      return host::status::Ok;
    });
  }

  // The sim:: prefix is needed because this member hides the free function of the same name.
  Status FindConnectionPoint(const host::Iid& events, Ref<host::IConnectionPoint>& out) override {
    return Run(
        "FindConnectionPoint",
        [&] { return sim::FindConnectionPoint(StorePtr(), Data(), &SInspector::Events, Key(), events, out); }, out);
  }

 private:
  // Takes the lock itself, so it is called with the lock not held.
  Status CheckOpen() {
    std::lock_guard lock(Store().Mutex);
    return Record().Open ? host::status::Ok : host::status::Exception;
  }
};

class CSimInspectors : public CSimObject<SStore, host::IInspectors, host::IConnectionPointContainer> {
 public:
  // The store is both the context and the record of this object, so the pointer is copied for both
  // arguments; moving it into one could leave the other empty.
  explicit CSimInspectors(std::shared_ptr<SStore> spStore) : CSimObject(spStore, "Inspectors", spStore) {}

  Status get_Count(std::int32_t& out) override {
    return Run(
        "get_Count",
        [&] {
          std::lock_guard lock(Store().Mutex);
          out = static_cast<std::int32_t>(OpenWindows().size());
          return host::status::Ok;
        },
        out);
  }

  Status Item(const host::Variant& index, Ref<host::IInspector>& out) override {
    return Run(
        "Item",
        [&] {
          std::shared_ptr<SInspector> spInspector;
          {
            std::lock_guard lock(Store().Mutex);
            // Positions count open windows only. With A, B and C opened and B closed, the size is
            // 2 and C is at zero-based position 1.
            const auto arrOpen = OpenWindows();
            std::size_t nPosition = 0;
            const Status st = ToPosition(index, arrOpen.size(), nPosition);
            if (host::Failed(st)) return st;
            spInspector = arrOpen[nPosition];
          }
          out = MakeInspector(StorePtr(), std::move(spInspector));
          return host::status::Ok;
        },
        out);
  }

  Status FindConnectionPoint(const host::Iid& events, Ref<host::IConnectionPoint>& out) override {
    return Run(
        "FindConnectionPoint",
        [&] { return sim::FindConnectionPoint(StorePtr(), Data(), &SStore::InspectorsEvents, Key(), events, out); },
        out);
  }

 private:
  // The caller must hold the store's lock. Closed windows stay in the store's list, so they are
  // filtered out here, and the order of opening is kept.
  std::vector<std::shared_ptr<SInspector>> OpenWindows() const {
    std::vector<std::shared_ptr<SInspector>> arrOpen;
    for (const auto& spInspector : Store().Inspectors) {
      if (spInspector->Open) arrOpen.push_back(spInspector);
    }
    return arrOpen;
  }
};

}  // namespace

Ref<host::IInspector> MakeInspector(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SInspector> spInspector) {
  return host::Make<CSimInspector>(spStore, std::move(spInspector));
}

Ref<host::IInspectors> MakeInspectors(const std::shared_ptr<SStore>& spStore) {
  return host::Make<CSimInspectors>(spStore);
}

// The window is listed before NewInspector is raised, so a handler that walks the Inspectors
// already meets it. Opening does not make it the active window; that takes ActivateInspector.
Ref<host::IInspector> OpenInspector(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SInspector> spInspector) {
  std::vector<Ref<host::IInspectorsEvents>> arrSinks;
  {
    std::lock_guard lock(spStore->Mutex);
    spStore->Inspectors.push_back(spInspector);
    // Taken under the same lock as the listing, so a sink connected afterwards is not told of this
    // window.
    arrSinks = SinksOf(spStore->InspectorsEvents);
  }
  Ref<host::IInspector> spWindow = MakeInspector(spStore, std::move(spInspector));
  for (const auto& spSink : arrSinks) spSink->NewInspector(spWindow.Get());
  return spWindow;
}

bool ActivateInspector(SStore& store, SInspector& inspector) {
  std::vector<Ref<host::IInspectorEvents>> arrDeactivated;
  std::vector<Ref<host::IInspectorEvents>> arrActivated;
  {
    std::lock_guard lock(store.Mutex);
    if (!inspector.Open || store.ActiveInspector == &inspector) return false;
    // The old window's sinks must be copied before the pointer is overwritten, as nothing else
    // here remembers which window was active.
    if (store.ActiveInspector) arrDeactivated = SinksOf(store.ActiveInspector->Events);
    store.ActiveInspector = &inspector;
    arrActivated = SinksOf(inspector.Events);
  }
  // Both events come after the switch: with A active and B activated, A's Deactivate handlers
  // already find B as the active window.
  for (const auto& spSink : arrDeactivated) spSink->Deactivate();
  for (const auto& spSink : arrActivated) spSink->Activate();
  return true;
}

bool DeactivateInspector(SStore& store, SInspector& inspector) {
  std::vector<Ref<host::IInspectorEvents>> arrSinks;
  {
    std::lock_guard lock(store.Mutex);
    // This also covers a closed window, since Close clears the pointer.
    if (store.ActiveInspector != &inspector) return false;
    store.ActiveInspector = nullptr;
    arrSinks = SinksOf(inspector.Events);
  }
  for (const auto& spSink : arrSinks) spSink->Deactivate();
  return true;
}

}  // namespace solvane::sim
