#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace solvane::cli {

// Where in a data file something is: its line and the column (in characters) on it, both from 1.
struct STextPlace {
  std::size_t nLine = 1;
  std::size_t nColumn = 1;
};

// A data file that cannot be read, at a place in it.
class CDataError : public std::runtime_error {
 public:
  CDataError(STextPlace place, const std::string& text) : std::runtime_error(text), m_place(place) {}
  STextPlace Place() const { return m_place; }

 private:
  STextPlace m_place;
};

// Values longer than this (in bytes of UTF-8) are refused: no column of a mail merge holds that much,
// and a quote left open would otherwise swallow the rest of a large file into one value.
inline constexpr std::size_t kMaxValueBytes = 1024 * 1024;

// One row of a data file: its values in UTF-8, and the line it starts on.
struct SCsvRow {
  std::size_t nLine;
  std::span<const std::string> values;
};

// Reads RFC 4180 CSV text (UTF-8), fed in pieces of any size. The separator is the one of ",", ";" and
// tab that the first row holds most of outside quotes ("," when it holds none). A quoted value may hold
// separators, doubled quotes and line breaks; CR LF, LF and CR each end a row, and blank lines are no
// rows. The first row is the header; a later row with fewer values than it has the missing ones empty.
// Throws CDataError for a quote that never closes, a row with more values than the header, and a value
// longer than kMaxValueBytes.
class CCsvReader {
 public:
  using RowSink = std::function<void(const SCsvRow& row)>;

  explicit CCsvReader(RowSink sink) : m_fnSink(std::move(sink)) {}

  void Feed(std::string_view text);
  void Finish();

  // The place the reader has come to: where text fed next would stand.
  STextPlace Place() const { return m_place; }
  char Separator() const { return m_chSeparator; }

 private:
  enum class EState { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };

  void Parse(std::string_view text);
  void EndField();
  void EndRow();
  void Append(std::string_view text);
  void Advance(char ch);

  RowSink m_fnSink;
  char m_chSeparator = 0;      // 0 until the first row has chosen it
  std::string m_strFirstRow;   // the text until then
  EState m_state = EState::kFieldStart;
  bool m_bAfterCr = false;     // the last character was a CR that ended a row or sat in a quoted value
  std::vector<std::string> m_arrValues;
  std::size_t m_nValues = 0;   // values of the row so far; m_arrValues keeps its strings' capacity
  std::size_t m_nHeaderValues = 0;
  bool m_bHeaderRead = false;
  STextPlace m_place;
  STextPlace m_rowStart;
  STextPlace m_fieldStart;
};

}  // namespace solvane::cli
