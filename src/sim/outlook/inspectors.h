#pragma once

// Item windows: the Inspectors collection, each Inspector, and what a user does with them. A window
// raises Activate when it becomes the active one (after Deactivate on the window that was), Deactivate
// when it stops being it, and Close before it closes; Close(olSave) saves its mail item first,
// Close(olDiscard) returns it to its stored state (see sim/outlook/mailbox.h). A closed window keeps its
// toolbars and connections but fails its members with status::Exception.

#include <memory>
#include <string_view>

#include "host/inspector.h"
#include "host/inspectors.h"
#include "host/ref.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

inline constexpr std::string_view kInspectorKind = "Inspector";

host::Ref<host::IInspector> MakeInspector(const std::shared_ptr<SStore>& spStore,
                                          std::shared_ptr<SInspector> spInspector);
// The open windows, in opening order.
host::Ref<host::IInspectors> MakeInspectors(const std::shared_ptr<SStore>& spStore);

// Opens the window: NewInspector goes to every connection of the Inspectors, in connection order.
host::Ref<host::IInspector> OpenInspector(const std::shared_ptr<SStore>& spStore,
                                          std::shared_ptr<SInspector> spInspector);
// False, and nothing happens, when the window is closed or (for Activate) already the active one, or
// (for Deactivate) not the active one.
bool ActivateInspector(SStore& store, SInspector& inspector);
bool DeactivateInspector(SStore& store, SInspector& inspector);

}  // namespace solvane::sim
