/*
 * Reaches one folder's items; IMailItem::Move also takes such a folder as its destination.
 */
#pragma once

// Outlook's MAPIFolder.

#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

class IItems;

class IMAPIFolder : public IObject {
 public:
  virtual Status get_Items(Ref<IItems>& out) = 0;
};

}  // namespace solvane::host
