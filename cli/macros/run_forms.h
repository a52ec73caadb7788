#pragma once

#include <deque>
#include <span>
#include <string>
#include <vector>

#include "sending/personalize_item.h"

namespace solvane::cli {

// The forms a run of the terminal front end personalises its copies with, in every mode: the five
// macros and, for a data file, one macro per named column, whose value is the record's Columns[column].
// Plain text takes the plain token; HTML takes the token escaped as mail programs write it, and raw as a
// text editor writes it into the source (the value escaped either way), and the add-in's split forms.
class CRunForms {
 public:
  // `columnTokens` holds "<%NAME%>" for each column of the data file (empty for a column without a name);
  // none outside a data run.
  explicit CRunForms(std::span<const std::u16string> columnTokens = {});
  CRunForms(const CRunForms&) = delete;
  CRunForms& operator=(const CRunForms&) = delete;

  const SMacroFormSet& Set() const { return m_set; }
  // Every token the run knows: the five macros' and the columns'.
  const std::vector<std::u16string>& Known() const { return m_arrKnown; }

 private:
  std::vector<SMacroForm> m_arrSubject, m_arrPlain, m_arrHtml;
  std::deque<std::u16string> m_arrTexts;  // the tokens the forms view; a deque never moves them
  std::vector<std::u16string> m_arrKnown;
  SMacroFormSet m_set;
};

}  // namespace solvane::cli
