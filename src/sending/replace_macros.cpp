#include "sending/replace_macros.h"

#include <string_view>
#include <utility>

#include "sending/macro_value.h"
#include "text/search.h"

namespace solvane {
namespace {

// Every occurrence of a token, the first of which is at nPos. The result is built in one pass into
// `scratch`, which then trades buffers with the text, so a large body with many occurrences costs time
// linear in its length, not one shift of the tail per occurrence, and the forms of one text share two
// buffers. The scan resumes behind each occurrence in the source, so an inserted value is never searched
// for this token.
std::size_t ReplaceFrom(std::u16string& text, std::u16string& scratch, std::size_t nPos, std::u16string_view token,
                        std::u16string_view value) {
  const std::u16string_view source = text;
  scratch.clear();
  scratch.reserve(source.size() + (value.size() > token.size() ? value.size() - token.size() : 0));
  std::size_t nCopied = 0;
  std::size_t nCount = 0;
  do {
    scratch.append(source.substr(nCopied, nPos - nCopied));
    scratch.append(value);
    nCopied = nPos + token.size();
    ++nCount;
    nPos = text::FindFirst(source, token, nCopied);
  } while (nPos != text::kNotFound);
  scratch.append(source.substr(nCopied));
  text.swap(scratch);
  return nCount;
}

}  // namespace

std::size_t ReplaceMacros(std::u16string& text, const SRecipientItem& record, std::span<const SMacroForm> forms) {
  std::size_t nCount = 0;
  std::u16string strScratch;
  std::u16string strEscaped;
  for (const SMacroForm& form : forms) {
    if (form.Token.empty()) continue;
    const std::size_t nFirst = text::FindFirst(text, form.Token);
    if (nFirst == text::kNotFound) continue;
    // Escaping waits for a first occurrence: most forms are absent from most texts.
    nCount += ReplaceFrom(text, strScratch, nFirst, form.Token, MacroValue(record, form, strEscaped));
  }
  return nCount;
}

}  // namespace solvane
