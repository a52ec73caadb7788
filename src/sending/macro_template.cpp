#include "sending/macro_template.h"

#include <algorithm>
#include <utility>

#include "sending/macro_value.h"
#include "sending/replace_macros.h"
#include "text/search.h"

namespace solvane {

// Each form splits the fixed pieces left by the forms before it, finding its occurrences in each piece
// as ReplaceMacros finds them in the text: leftmost first, resuming behind each one.
CMacroTemplate::CMacroTemplate(std::u16string text, std::span<const SMacroForm> forms)
    : m_strText(std::move(text)), m_forms(forms) {
  m_arrPieces.push_back({0, m_strText.size(), kFixed});
  std::vector<SPiece> arrSplit;
  for (std::size_t nForm = 0; nForm < m_forms.size(); ++nForm) {
    const std::u16string_view token = m_forms[nForm].Token;
    if (token.empty()) continue;
    arrSplit.clear();
    for (const SPiece& piece : m_arrPieces) {
      if (piece.nForm != kFixed) {
        arrSplit.push_back(piece);
        continue;
      }
      const std::u16string_view fixed = TextOf(piece);
      std::size_t nCopied = 0;
      for (std::size_t nPos = text::FindFirst(fixed, token); nPos != text::kNotFound;
           nPos = text::FindFirst(fixed, token, nCopied)) {
        if (nPos > nCopied) arrSplit.push_back({piece.nBegin + nCopied, nPos - nCopied, kFixed});
        arrSplit.push_back({piece.nBegin + nPos, token.size(), nForm});
        nCopied = nPos + token.size();
      }
      if (nCopied < fixed.size()) arrSplit.push_back({piece.nBegin + nCopied, fixed.size() - nCopied, kFixed});
    }
    m_arrPieces.swap(arrSplit);
  }
  for (std::size_t n = 0; n < m_arrPieces.size(); ++n) {
    if (m_arrPieces[n].nForm != kFixed) m_arrSlots.push_back(n);
  }
}

// Whether an occurrence of the token could overlap the value whatever stands around it: one that starts
// inside the value has the rest of the value as its start, one that starts before it has the value's
// start as its tail. Most values are names and addresses that fit no token so, and need no window.
namespace {

bool CanOverlap(std::u16string_view token, std::u16string_view value) {
  for (std::size_t n = 0; n < value.size(); ++n) {
    if (value[n] != token.front()) continue;
    const std::size_t nLength = std::min(value.size() - n, token.size());
    if (value.substr(n, nLength) == token.substr(0, nLength)) return true;
  }
  for (std::size_t n = 1; n < token.size(); ++n) {
    if (token[n] != value.front()) continue;
    const std::size_t nLength = std::min(value.size(), token.size() - n);
    if (token.substr(n, nLength) == value.substr(0, nLength)) return true;
  }
  return false;
}

}  // namespace

// A piece as it reads in the text ReplaceMacros has made when it comes to form nStage: a slot of an
// earlier form holds its value, anything else still its own text.
std::u16string_view CMacroTemplate::AtStage(const SPiece& piece, std::size_t nStage,
                                            std::span<const std::u16string_view> values) const {
  return piece.nForm < nStage ? values[piece.nForm] : TextOf(piece);
}

// Whether form nStage's token occurs, in the text as it reads at that stage, overlapping the value of the
// slot (for an empty value: spanning the place where it was). Any such occurrence lies within the value
// and the token's length less one unit on either side, so only that window is rendered and searched;
// the window may reach over neighbouring pieces, short or empty values included.
bool CMacroTemplate::TokenOverlapsValue(std::size_t nSlot, std::size_t nStage,
                                        std::span<const std::u16string_view> values, std::u16string& window) const {
  const std::u16string_view token = m_forms[nStage].Token;
  const std::u16string_view value = AtStage(m_arrPieces[nSlot], nStage, values);
  if (!value.empty() && !CanOverlap(token, value)) return false;
  const std::size_t nReach = token.size() - 1;
  window.clear();

  std::size_t nFirst = nSlot;
  std::size_t nLeft = 0;
  while (nFirst > 0 && nLeft < nReach) nLeft += AtStage(m_arrPieces[--nFirst], nStage, values).size();
  if (nFirst < nSlot) {
    window.append(AtStage(m_arrPieces[nFirst], nStage, values).substr(nLeft > nReach ? nLeft - nReach : 0));
    for (std::size_t n = nFirst + 1; n < nSlot; ++n) window.append(AtStage(m_arrPieces[n], nStage, values));
  }
  window.append(AtStage(m_arrPieces[nSlot], nStage, values));
  std::size_t nRight = 0;
  for (std::size_t n = nSlot + 1; n < m_arrPieces.size() && nRight < nReach; ++n) {
    const std::u16string_view piece = AtStage(m_arrPieces[n], nStage, values).substr(0, nReach - nRight);
    window.append(piece);
    nRight += piece.size();
  }
  return text::FindFirst(window, token) != text::kNotFound;
}

// Why joining the pieces gives ReplaceMacros' result, form by form: suppose the text ReplaceMacros has
// made before form j is the pieces with the values of the forms before j in their slots. If no occurrence
// of form j's token there overlaps one of those values (or spans an empty one), every occurrence lies
// within the text between two such slots, which is the split's fixed text at that stage; occurrences in
// different stretches cannot overlap, so ReplaceMacros' leftmost-first scan picks in each stretch what
// the split's scan picked in it. Form j then leaves the pieces with its values in its slots too. So when
// the check passes for every slot and every later form, the result is the pieces joined with all values,
// and the count is the number of slots; otherwise ReplaceMacros does the copy.
std::size_t CMacroTemplate::Replace(const SRecipientItem& record, std::u16string& out) const {
  // Each form's value, viewing the record's text or, where the HTML escaping changes it, its escaped copy.
  std::vector<std::u16string> arrEscaped(m_forms.size());
  std::vector<std::u16string_view> arrValues(m_forms.size());
  for (std::size_t nForm = 0; nForm < m_forms.size(); ++nForm) {
    arrValues[nForm] = MacroValue(record, m_forms[nForm], arrEscaped[nForm]);
  }

  std::u16string strWindow;
  for (std::size_t nSlot : m_arrSlots) {
    for (std::size_t nStage = m_arrPieces[nSlot].nForm + 1; nStage < m_forms.size(); ++nStage) {
      if (m_forms[nStage].Token.empty() || !TokenOverlapsValue(nSlot, nStage, arrValues, strWindow)) continue;
      out = m_strText;
      return ReplaceMacros(out, record, m_forms);
    }
  }

  std::size_t nSize = 0;
  for (const SPiece& piece : m_arrPieces) nSize += AtStage(piece, m_forms.size(), arrValues).size();
  out.clear();
  out.reserve(nSize);
  for (const SPiece& piece : m_arrPieces) out.append(AtStage(piece, m_forms.size(), arrValues));
  return m_arrSlots.size();
}

}  // namespace solvane
