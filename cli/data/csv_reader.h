#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace solvane::cli {

// Where in a data file the reader is: its line and the character on it, both from 1.
struct STextPlace {
  std::size_t nLine = 1;
  std::size_t nCharacter = 1;
};

// A data file that cannot be read, at a place in it: a character of a line (a quote that never closes,
// bytes that are not text), a column of a line, or a whole line.
class CDataError : public std::runtime_error {
 public:
  CDataError(STextPlace place, const std::string& text);
  // The column by its number from 1 and its header's name, which is left out when empty.
  CDataError(std::size_t nLine, std::size_t nColumn, std::string_view header, const std::string& text);
  CDataError(std::size_t nLine, const std::string& text);

  // "line 3, character 15", "line 3, column 2 ("Vorname")" or "line 1".
  const std::string& Where() const { return m_strWhere; }

 private:
  std::string m_strWhere;
};

// Values longer than this (in bytes of UTF-8) are refused: no column of a mail merge holds that much,
// and a quote left open would otherwise swallow the rest of a large file into one value.
inline constexpr std::size_t kMaxValueBytes = 1024 * 1024;

// One row of a data file: its values in UTF-8, the line it starts on, where its text starts among the
// bytes fed (counted from the first), and the separator that parts its values.
struct SCsvRow {
  std::size_t nLine;
  std::span<const std::string> values;
  std::size_t nOffset = 0;
  char chSeparator = ',';
};

// Reads RFC 4180 CSV text (UTF-8), fed in pieces of any size. The separator is the one of ",", ";" and
// tab that the first row holds most of outside quotes ("," when it holds none). A quoted value may hold
// separators, doubled quotes and line breaks; CR LF, LF and CR each end a row, and blank lines are no
// rows. The first row is the header; a later row with fewer values than it has the missing ones empty.
// Throws CDataError for a quote that never closes (at its character), a row with more values than the
// header and a value longer than kMaxValueBytes (at their column).
class CCsvReader {
 public:
  using RowSink = std::function<void(const SCsvRow& row)>;

  explicit CCsvReader(RowSink sink) : m_fnSink(std::move(sink)) {}
  // A reader of single rows of a file read before, whose separator and header width are known.
  CCsvReader(char chSeparator, std::size_t nColumns)
      : m_chSeparator(chSeparator), m_nHeaderValues(nColumns), m_bHeaderRead(true) {}

  void Feed(std::string_view text);
  void Finish();

  // The values of the row that begins the text, read up to its end and no further; the text is what
  // follows the row's nOffset in the file. The values stay until the next call.
  std::span<const std::string> ReadRow(std::string_view text);

  // The place the reader has come to: where text fed next would stand.
  STextPlace Place() const { return m_place; }
  char Separator() const { return m_chSeparator; }

 private:
  enum class EState { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };

  void Parse(std::string_view text);
  std::span<const std::string> RowValues() const { return {m_arrValues.data(), m_nHeaderValues}; }
  void EndField();
  void EndRow();
  void Append(std::string_view text);
  void Advance(char ch);
  [[noreturn]] void ThrowInColumn(const std::string& text) const;

  RowSink m_fnSink;
  char m_chSeparator = 0;      // 0 until the first row has chosen it
  std::string m_strFirstRow;   // the text until then
  EState m_state = EState::kFieldStart;
  bool m_bAfterCr = false;     // the last character was a CR that ended a row or sat in a quoted value
  std::vector<std::string> m_arrValues;
  std::size_t m_nValues = 0;   // values of the row so far; m_arrValues keeps its strings' capacity
  std::size_t m_nHeaderValues = 0;
  std::vector<std::string> m_arrHeader;  // the header's names, for the column an error is in
  bool m_bHeaderRead = false;
  bool m_bOneRow = false;      // ReadRow: the parse stops where the row ends
  bool m_bRowEnded = false;
  std::size_t m_nParsed = 0;   // bytes parsed before the text in hand
  std::size_t m_nRowOffset = 0;
  STextPlace m_place;
  STextPlace m_rowStart;
  STextPlace m_fieldStart;
};

}  // namespace solvane::cli
