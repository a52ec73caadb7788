/*
 * Picks a form's value from the record and copies it into the caller's buffer only when it must
 * change, so the view needs both kept alive and unmodified.
 */
#include "sending/macro_value.h"

#include "text/markup.h"

namespace solvane {

namespace {

std::u16string_view OneLineValue(const std::u16string& value, std::u16string& escaped) {
  if (value.find_first_of(u"\r\n") == std::u16string::npos) return value;
  escaped.clear();
  escaped.reserve(value.size());
  for (std::size_t n = 0; n < value.size(); ++n) {
    const char16_t ch = value[n];
    // Dropping the CR leaves its LF to become the space: CR LF gives one space, LF CR two.
    if (ch == u'\r' && n + 1 < value.size() && value[n + 1] == u'\n') continue;  // CR LF is one break
    escaped += ch == u'\r' || ch == u'\n' ? u' ' : ch;
  }
  return escaped;
}

}  // namespace

std::u16string_view MacroValue(const SRecipientItem& record, const SMacroForm& form, std::u16string& escaped) {
  const std::u16string& value = form.Value ? record.*form.Value : record.Columns[form.Column];
  // Tested before Html, so a one-line form's value is never escaped.
  if (form.OneLine) return OneLineValue(value, escaped);
  if (!form.Html || !text::HasMarkupCharacters(value)) return value;
  escaped.clear();
  escaped.reserve(value.size());
  text::AppendMarkupEscaped(escaped, value);
  return escaped;
}

}  // namespace solvane
