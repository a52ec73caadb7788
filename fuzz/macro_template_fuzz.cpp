// A text compiled once into a CMacroTemplate personalises every record it serves exactly as ReplaceMacros
// personalises the text itself: the same text and the same count, with the plain forms and with the
// HTML forms, whatever the values hold, and with a column's form added as a front end adds them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include <array>

#include "fuzz_input.h"
#include "macro_pieces.h"
#include "macros/macro_table.h"
#include "sending/macro_template.h"
#include "sending/replace_macros.h"
#include "state/recipient_list.h"

namespace solvane::fuzz {
namespace {

SRecipientItem RecordOfPieces(CInput& input) {
  SRecipientItem record;
  for (const SMacro& macro : kMacros) record.*macro.Value = TextOfMacroPieces(input, 16);
  record.Columns = {record.FullName + u"\r\n" + record.LastName};  // a column value with a line break
  return record;
}

// The five macros' forms and a column's <%NAME%>: one-line in plain text, escaped in HTML.
template <std::size_t N>
std::vector<SMacroForm> WithColumnForm(const std::array<SMacroForm, N>& forms, SMacroForm column) {
  std::vector<SMacroForm> arrForms(forms.begin(), forms.end());
  arrForms.push_back(column);
  return arrForms;
}

void Check(const CMacroTemplate& compiled, const SRecipientItem& record, std::span<const SMacroForm> forms) {
  std::u16string expected = compiled.Text();
  const std::size_t nExpected = ReplaceMacros(expected, record, forms);
  std::u16string actual;
  Require(compiled.Replace(record, actual) == nExpected, "the compiled template counts as ReplaceMacros does",
          compiled.Text());
  Require(actual == expected, "the compiled template gives the text ReplaceMacros gives", compiled.Text());
}

}  // namespace
}  // namespace solvane::fuzz

// Five values, the text, then up to three more records of five values, all served by one template.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace solvane;
  using namespace solvane::fuzz;
  CInput input({data, size});
  SRecipientItem records[4];
  records[0] = RecordOfPieces(input);
  const std::u16string text = TextOfMacroPieces(input, 4096);
  std::size_t nRecords = 1;
  while (nRecords < std::size(records) && !input.Empty()) records[nRecords++] = RecordOfPieces(input);
  const CMacroTemplate plain(text, kPlainForms);
  const CMacroTemplate html(text, kHtmlForms);
  static const std::vector<SMacroForm> arrPlainColumn = WithColumnForm(kPlainForms, {u"<%NAME%>", nullptr, false, 0, true});
  static const std::vector<SMacroForm> arrHtmlColumn = WithColumnForm(kHtmlForms, {u"&lt;%NAME%&gt;", nullptr, true, 0});
  const CMacroTemplate plainColumn(text, arrPlainColumn);
  const CMacroTemplate htmlColumn(text, arrHtmlColumn);
  for (std::size_t n = 0; n < nRecords; ++n) {
    Check(plain, records[n], kPlainForms);
    Check(html, records[n], kHtmlForms);
    Check(plainColumn, records[n], arrPlainColumn);
    Check(htmlColumn, records[n], arrHtmlColumn);
  }
  return 0;
}
