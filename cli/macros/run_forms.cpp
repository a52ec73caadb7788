#include "cli/macros/run_forms.h"

#include "macros/macro_table.h"

namespace solvane::cli {

CRunForms::CRunForms(std::span<const std::u16string> columnTokens) {
  m_arrSubject.assign(kPlainForms.begin(), kPlainForms.end());
  m_arrPlain.assign(kPlainForms.begin(), kPlainForms.end());
  m_arrHtml.assign(kHtmlForms.begin(), kHtmlForms.end());
  for (const SMacro& macro : kMacros) {
    m_arrHtml.push_back({macro.Plain, macro.Value, true});
    m_arrKnown.emplace_back(macro.Plain);
  }
  for (std::size_t nColumn = 0; nColumn < columnTokens.size(); ++nColumn) {
    const std::u16string& strToken = columnTokens[nColumn];
    if (strToken.empty()) continue;
    const std::u16string_view plain = m_arrTexts.emplace_back(strToken);
    const std::u16string_view escaped =
        m_arrTexts.emplace_back(u"&lt;" + strToken.substr(1, strToken.size() - 2) + u"&gt;");
    m_arrSubject.push_back({plain, nullptr, false, nColumn, true});
    m_arrPlain.push_back({plain, nullptr, false, nColumn});
    m_arrHtml.push_back({escaped, nullptr, true, nColumn});
    m_arrHtml.push_back({plain, nullptr, true, nColumn});
    m_arrKnown.push_back(strToken);
  }
  m_set = {m_arrSubject, m_arrPlain, m_arrHtml};
}

}  // namespace solvane::cli
