// ReplaceMacros over any text and any recipient, with the plain forms and the HTML forms. A text that
// holds no token is never changed; otherwise the result is that of replacing each token in turn, left
// to right, resuming behind each inserted value. Values inserted into HTML never add markup.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "macro_pieces.h"
#include "macros/macro_table.h"
#include "sending/replace_macros.h"
#include "state/recipient_list.h"

namespace solvane::fuzz {
namespace {

// The obvious in-place replacement, one form after the other.
std::size_t ReplaceInPlace(std::u16string& text, const SRecipientItem& record, std::span<const SMacroForm> forms) {
  std::size_t nCount = 0;
  for (const SMacroForm& form : forms) {
    const std::u16string& value = record.*form.Value;
    for (std::size_t nPos = text.find(form.Token); nPos != std::u16string::npos;
         nPos = text.find(form.Token, nPos + value.size())) {
      text.replace(nPos, form.Token.size(), value);
      ++nCount;
    }
  }
  return nCount;
}

bool HoldsAnyToken(std::u16string_view text, std::span<const SMacroForm> forms) {
  return std::any_of(forms.begin(), forms.end(),
                     [text](const SMacroForm& form) { return text.find(form.Token) != std::u16string_view::npos; });
}

std::size_t Markup(std::u16string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char16_t unit) {
    return unit == u'<' || unit == u'>' || unit == u'"';
  }));
}

SRecipientItem WithoutMarkup(const SRecipientItem& record) {
  SRecipientItem plain;
  for (const SMacro& macro : kMacros) {
    plain.*macro.Value = record.*macro.Value;
    std::erase_if(plain.*macro.Value,
                  [](char16_t unit) { return unit == u'&' || unit == u'<' || unit == u'>' || unit == u'"'; });
  }
  return plain;
}

void Check(const std::u16string& original, const SRecipientItem& record, std::span<const SMacroForm> forms,
           bool bHtml) {
  std::u16string text = original;
  const std::size_t nCount = ReplaceMacros(text, record, forms);
  if (!HoldsAnyToken(original, forms)) {
    Require(nCount == 0 && text == original, "a text without a token is left as it is", original);
  }
  if (bHtml) {
    Require(Markup(text) <= Markup(original), "values go into HTML as text", original);
    // Values with nothing to escape go in as they are.
    const SRecipientItem plain = WithoutMarkup(record);
    text = original;
    std::u16string expected = original;
    Require(ReplaceMacros(text, plain, forms) == ReplaceInPlace(expected, plain, forms) && text == expected,
            "HTML replacement is one token after the other", original);
  } else {
    std::u16string expected = original;
    Require(nCount == ReplaceInPlace(expected, record, forms) && text == expected,
            "replacement is one token after the other", original);
  }
}

}  // namespace
}  // namespace solvane::fuzz

// Five values, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace solvane;
  using namespace solvane::fuzz;
  CInput input({data, size});
  SRecipientItem record;
  for (const SMacro& macro : kMacros) record.*macro.Value = TextOfMacroPieces(input, 16);
  const std::u16string text = TextOfMacroPieces(input, 4096);
  Check(text, record, kPlainForms, false);
  Check(text, record, kHtmlForms, true);
  return 0;
}
