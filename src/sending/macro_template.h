#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_table.h"
#include "state/recipient_list.h"

namespace solvane {

// A text split once into fixed pieces and macro slots, so that each copy of a run is personalised by
// joining the pieces with the recipient's values instead of searching the whole text once per form.
//
// The split runs the forms in order over the pieces, as ReplaceMacros runs them over the text, except
// that a slot is never searched again. That is the same as ReplaceMacros as long as no later form's token
// overlaps a value inserted before it (a value holding a token, or a token that forms across a value's
// edge or across an empty value). A copy where that could happen is personalised by ReplaceMacros
// itself, so the result is always exactly ReplaceMacros'.
class CMacroTemplate {
 public:
  // The forms must outlive the template; kPlainForms and kHtmlForms are static.
  CMacroTemplate(std::u16string text, std::span<const SMacroForm> forms);

  const std::u16string& Text() const noexcept { return m_strText; }

  // Sets `out` to Text() personalised for the record and returns the number of occurrences replaced:
  // the text and the count ReplaceMacros gives for Text() and the same forms.
  std::size_t Replace(const SRecipientItem& record, std::u16string& out) const;

 private:
  // A range of the text: fixed text, or the occurrence of a token that form nForm replaces.
  struct SPiece {
    std::size_t nBegin;
    std::size_t nLength;
    std::size_t nForm;
  };
  static constexpr std::size_t kFixed = static_cast<std::size_t>(-1);

  std::u16string_view TextOf(const SPiece& piece) const {
    return std::u16string_view(m_strText).substr(piece.nBegin, piece.nLength);
  }
  std::u16string_view AtStage(const SPiece& piece, std::size_t nStage,
                              std::span<const std::u16string_view> values) const;
  bool TokenOverlapsValue(std::size_t nSlot, std::size_t nStage, std::span<const std::u16string_view> values,
                          std::u16string& window) const;

  std::u16string m_strText;
  std::span<const SMacroForm> m_forms;
  std::vector<SPiece> m_arrPieces;     // in text order, covering the whole text
  std::vector<std::size_t> m_arrSlots;  // the indexes of the slots among the pieces
};

}  // namespace solvane
