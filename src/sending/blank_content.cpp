/*
 * Tests the subject first, so when both texts are empty only the subject is reported.
 */
#include "sending/blank_content.h"

namespace solvane {

std::optional<std::u16string_view> BlankContentWarning(std::u16string_view subject, std::u16string_view body) {
  if (subject.empty()) return u"Please enter a subject into the email.";
  if (body.empty()) return u"Please enter the content into the email.";
  return std::nullopt;
}

}  // namespace solvane
