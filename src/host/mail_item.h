#pragma once

// Outlook's _MailItem.

#include <cstdint>
#include <string>

#include "host/iid.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

class IRecipients;
class IMAPIFolder;

// BodyFormat values (0 is the unspecified format).
inline constexpr std::int32_t olFormatPlain = 1;
inline constexpr std::int32_t olFormatHTML = 2;
inline constexpr std::int32_t olFormatRichText = 3;

class IMailItem : public IObject {
 public:
  static constexpr Iid kIid = kIID_MailItem;

  virtual Status get_Body(std::u16string& out) = 0;
  virtual Status put_Body(const std::u16string& value) = 0;
  virtual Status get_HTMLBody(std::u16string& out) = 0;
  virtual Status put_HTMLBody(const std::u16string& value) = 0;
  virtual Status get_Subject(std::u16string& out) = 0;
  virtual Status put_Subject(const std::u16string& value) = 0;
  virtual Status get_BodyFormat(std::int32_t& out) = 0;
  virtual Status get_Sent(bool& out) = 0;
  virtual Status get_Recipients(Ref<IRecipients>& out) = 0;
  // Replaces the To recipients with the ';'-separated names or addresses of the text.
  virtual Status put_To(const std::u16string& value) = 0;
  virtual Status put_DeleteAfterSubmit(bool value) = 0;
  // A new item with the same content and recipients; the caller asks it for IMailItem.
  virtual Status Copy(Ref<IObject>& out) = 0;
  virtual Status Delete() = 0;
  virtual Status Move(IMAPIFolder* destination, Ref<IObject>& moved) = 0;
  virtual Status Save() = 0;
  virtual Status Send() = 0;
};

}  // namespace solvane::host
