#pragma once

// Office's _CommandBars: the toolbars of one window.

#include <cstdint>

#include "host/iid.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"
#include "host/variant.h"

namespace solvane::host {

class ICommandBar;
class ICommandBarControl;

inline constexpr std::int32_t msoBarTop = 1;         // Add: docked at the top
inline constexpr std::int32_t kPasteControlId = 22;  // FindControl: the built-in Paste command

class ICommandBars : public IObject {
 public:
  static constexpr Iid kIid = kIID_CommandBars;

  // The toolbar of that name (a String variant).
  virtual Status get_Item(const Variant& index, Ref<ICommandBar>& out) = 0;
  virtual Status Add(const Variant& name, const Variant& position, const Variant& menuBar, const Variant& temporary,
                     Ref<ICommandBar>& out) = 0;
  // The first control matching the given arguments; no object when none matches.
  virtual Status FindControl(const Variant& type, const Variant& id, const Variant& tag, const Variant& visible,
                             Ref<ICommandBarControl>& out) = 0;
};

}  // namespace solvane::host
