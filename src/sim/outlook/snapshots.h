#pragma once

// What a test reads of the simulated Outlook's state: plain copies, taken under the store's lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/outlook/shared_text.h"

namespace solvane::sim {

struct SRecipientInfo {
  std::u16string Name;
  std::u16string Address;
  std::int32_t Type = 0;  // olTo, olCC, olBCC
  bool IsList = false;    // the entry is a distribution list

  friend bool operator==(const SRecipientInfo&, const SRecipientInfo&) = default;
};

// What a message holds beyond the object model's view of it (attachments, inline parts, other
// alternatives, every other header), as the program that stores messages keeps it. The simulation never
// looks inside: the value is never changed once made, travels with the item's content, and a copy of
// the item shares it, so copying a message with a large attachment costs no more than its texts.
class IMessageRest {
 public:
  virtual ~IMessageRest() = default;
};
using MessageRest = std::shared_ptr<const IMessageRest>;

struct SMailInfo {
  CSharedText Subject;
  CSharedText Body;
  CSharedText HTMLBody;
  std::int32_t BodyFormat = 0;
  bool Sent = false;
  bool DeleteAfterSubmit = false;
  std::vector<SRecipientInfo> Recipients;
  MessageRest Rest;  // compared by identity

  friend bool operator==(const SMailInfo&, const SMailInfo&) = default;
};

// Where a mail item is: new (never saved), filed in a folder, submitted by Send (it has left the
// store), or removed for good.
enum class EPlace { New, Filed, Submitted, Removed };

struct SMailState {
  SMailInfo Current;
  std::optional<SMailInfo> Stored;  // the content as last saved; none while never saved
  EPlace Place = EPlace::New;
  std::int32_t Folder = -1;  // the folder number while filed
};

// One message as the transport delivered it to one address (a distribution list is expanded).
struct SDelivery {
  std::u16string Name;
  std::u16string Address;
  SMailInfo Mail;
};

// The insertion point of a mail item, where the built-in Paste puts the clipboard's text.
struct SCursor {
  enum class EField { Subject, Body, HTMLBody };
  EField Field = EField::Body;
  std::size_t Position = 0;  // in code units; a position past the end means the end
};

struct SButtonInfo {
  std::int32_t Type = 0;
  std::u16string Caption;
  std::u16string TooltipText;
  std::u16string Tag;
  std::int32_t Style = 0;
  bool BeginGroup = false;
  bool Enabled = true;
  bool Visible = true;
  bool Temporary = false;
};

struct SToolbarInfo {
  std::u16string Name;
  std::int32_t Position = 0;
  bool MenuBar = false;
  bool Temporary = false;
  bool Visible = false;
  std::vector<SButtonInfo> Buttons;
};

}  // namespace solvane::sim
