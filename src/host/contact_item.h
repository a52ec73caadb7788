#pragma once

// Outlook's _ContactItem: used only to have Outlook split a full name.

#include <string>

#include "host/iid.h"
#include "host/object.h"
#include "host/status.h"

namespace solvane::host {

class IContactItem : public IObject {
 public:
  static constexpr Iid kIid = kIID_ContactItem;

  virtual Status put_FullName(const std::u16string& value) = 0;
  virtual Status get_FirstName(std::u16string& out) = 0;
  virtual Status get_LastName(std::u16string& out) = 0;
};

}  // namespace solvane::host
