/*
 * Reads one recipient's address and name, and leads to its address entry, through which a
 * distribution list's members are reached.
 */
#pragma once

// Outlook's Recipient.

#include <string>

#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

class IAddressEntry;

class IRecipient : public IObject {
 public:
  virtual Status get_Address(std::u16string& out) = 0;
  virtual Status get_Name(std::u16string& out) = 0;
  virtual Status get_AddressEntry(Ref<IAddressEntry>& out) = 0;
};

}  // namespace solvane::host
