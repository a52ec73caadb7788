#include "sending/macro_value.h"

namespace solvane {

std::u16string_view MacroValue(const SRecipientItem& record, const SMacroForm& form, std::u16string& escaped) {
  const std::u16string& value = record.*form.Value;
  if (!form.Html || value.find_first_of(u"&<>\"") == std::u16string::npos) return value;
  escaped.clear();
  escaped.reserve(value.size());
  for (char16_t ch : value) {
    switch (ch) {
      case u'&': escaped += u"&amp;"; break;
      case u'<': escaped += u"&lt;"; break;
      case u'>': escaped += u"&gt;"; break;
      case u'"': escaped += u"&quot;"; break;
      default: escaped += ch; break;
    }
  }
  return escaped;
}

}  // namespace solvane
