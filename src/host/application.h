#pragma once

// Outlook's _Application.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/iid.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

class INameSpace;
class IInspectors;

inline constexpr std::int32_t olContactItem = 2;                // CreateItem: a contact
inline constexpr std::u16string_view kNamespaceMapi = u"MAPI";  // the only namespace type

class IApplication : public IObject {
 public:
  static constexpr Iid kIid = kIID_Application;

  virtual Status get_Version(std::u16string& out) = 0;
  // A new, unsaved item of that kind (olContactItem: an object answering IContactItem).
  virtual Status CreateItem(std::int32_t itemType, Ref<IObject>& out) = 0;
  virtual Status GetNamespace(const std::u16string& type, Ref<INameSpace>& out) = 0;
  virtual Status get_Inspectors(Ref<IInspectors>& out) = 0;
};

}  // namespace solvane::host
