#pragma once

// Outlook's AddressEntry: one entry of an address book, a person or a distribution list.

#include <string>

#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

class IAddressEntries;

class IAddressEntry : public IObject {
 public:
  virtual Status get_Address(std::u16string& out) = 0;
  virtual Status get_Name(std::u16string& out) = 0;
  // The members of a distribution list; no object for an entry that is not a list.
  virtual Status get_Members(Ref<IAddressEntries>& out) = 0;
};

}  // namespace solvane::host
