#include "sending/replace_macros.h"

#include <string_view>

#include "text/search.h"

namespace solvane {
namespace {

std::u16string EscapeHtml(std::u16string_view value) {
  std::u16string strEscaped;
  strEscaped.reserve(value.size());
  for (char16_t ch : value) {
    switch (ch) {
      case u'&': strEscaped += u"&amp;"; break;
      case u'<': strEscaped += u"&lt;"; break;
      case u'>': strEscaped += u"&gt;"; break;
      case u'"': strEscaped += u"&quot;"; break;
      default: strEscaped += ch; break;
    }
  }
  return strEscaped;
}

// One token over the whole text. The result is built in one pass into a new string, so a large body with
// many occurrences costs time linear in its length, not one shift of the tail per occurrence. The scan
// resumes behind each occurrence in the source, so an inserted value is never searched for this token.
std::size_t ReplaceToken(std::u16string& text, std::u16string_view token, std::u16string_view value) {
  if (token.empty()) return 0;
  const std::u16string_view source = text;
  std::size_t nPos = text::FindFirst(source, token);
  if (nPos == text::kNotFound) return 0;

  std::u16string strResult;
  strResult.reserve(source.size() + (value.size() > token.size() ? value.size() - token.size() : 0));
  std::size_t nCopied = 0;
  std::size_t nCount = 0;
  do {
    strResult.append(source.substr(nCopied, nPos - nCopied));
    strResult.append(value);
    nCopied = nPos + token.size();
    ++nCount;
    nPos = text::FindFirst(source, token, nCopied);
  } while (nPos != text::kNotFound);
  strResult.append(source.substr(nCopied));
  text = std::move(strResult);
  return nCount;
}

}  // namespace

std::size_t ReplaceMacros(std::u16string& text, const SRecipientItem& record, std::span<const SMacroForm> forms) {
  std::size_t nCount = 0;
  for (const SMacroForm& form : forms) {
    const std::u16string& strValue = record.*form.Value;
    nCount += form.Html ? ReplaceToken(text, form.Token, EscapeHtml(strValue))
                        : ReplaceToken(text, form.Token, strValue);
  }
  return nCount;
}

}  // namespace solvane
