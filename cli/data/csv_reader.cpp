#include "cli/data/csv_reader.h"

#include <array>

namespace solvane::cli {
namespace {

// The separator the first row holds most of outside quotes.
char ChooseSeparator(std::string_view firstRow) {
  std::array<std::size_t, 3> arrCounts{};
  constexpr std::array<char, 3> kSeparators{',', ';', '\t'};
  bool bQuoted = false;
  for (const char ch : firstRow) {
    if (ch == '"') bQuoted = !bQuoted;
    if (bQuoted) continue;
    for (std::size_t n = 0; n < kSeparators.size(); ++n) arrCounts[n] += ch == kSeparators[n];
  }
  std::size_t nBest = 0;
  for (std::size_t n = 1; n < kSeparators.size(); ++n) {
    if (arrCounts[n] > arrCounts[nBest]) nBest = n;
  }
  return kSeparators[nBest];
}

// The end of the first row: the first line break outside quotes; npos when the text has none yet.
std::size_t FirstRowEnd(std::string_view text) {
  bool bQuoted = false;
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (text[n] == '"') bQuoted = !bQuoted;
    if (!bQuoted && (text[n] == '\n' || text[n] == '\r')) return n;
  }
  return std::string_view::npos;
}

}  // namespace

CDataError::CDataError(STextPlace place, const std::string& text)
    : std::runtime_error(text),
      m_strWhere("line " + std::to_string(place.nLine) + ", character " + std::to_string(place.nCharacter)) {}

CDataError::CDataError(std::size_t nLine, std::size_t nColumn, std::string_view header, const std::string& text)
    : std::runtime_error(text),
      m_strWhere("line " + std::to_string(nLine) + ", column " + std::to_string(nColumn) +
                 (header.empty() ? "" : " (\"" + std::string(header) + "\")")) {}

CDataError::CDataError(std::size_t nLine, const std::string& text)
    : std::runtime_error(text), m_strWhere("line " + std::to_string(nLine)) {}

void CCsvReader::Feed(std::string_view text) {
  if (m_chSeparator == 0) {
    m_strFirstRow += text;
    const std::size_t nEnd = FirstRowEnd(m_strFirstRow);
    // A first row that never ends is not held whole: what has come of it chooses.
    if (nEnd == std::string_view::npos && m_strFirstRow.size() <= kMaxValueBytes) return;
    m_chSeparator = ChooseSeparator(std::string_view(m_strFirstRow).substr(0, nEnd));
    const std::string strText = std::move(m_strFirstRow);
    Parse(strText);
    return;
  }
  Parse(text);
}

void CCsvReader::Finish() {
  if (m_chSeparator == 0) {
    m_chSeparator = ChooseSeparator(m_strFirstRow);
    const std::string strText = std::move(m_strFirstRow);
    Parse(strText);
  }
  if (m_state == EState::kQuoted) throw CDataError(m_fieldStart, "a quote that never closes");
  if (m_state != EState::kFieldStart || m_nValues > 0) EndRow();
}

std::span<const std::string> CCsvReader::ReadRow(std::string_view text) {
  m_state = EState::kFieldStart;
  m_nValues = 0;
  m_bAfterCr = false;
  m_bOneRow = true;
  m_bRowEnded = false;
  Parse(text);
  if (!m_bRowEnded) EndRow();
  return RowValues();
}

// Moves the place past one byte of text: a line break starts a new line (CR LF counts once), and only
// the first byte of a UTF-8 sequence counts as a character.
void CCsvReader::Advance(char ch) {
  if (ch == '\n' && m_bAfterCr) {
    m_bAfterCr = false;
    return;
  }
  m_bAfterCr = ch == '\r';
  if (ch == '\n' || ch == '\r') {
    ++m_place.nLine;
    m_place.nCharacter = 1;
  } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
    ++m_place.nCharacter;
  }
}

// The value in hand is in column m_nValues + 1 of the line it started on.
void CCsvReader::ThrowInColumn(const std::string& text) const {
  const std::string_view header = m_nValues < m_arrHeader.size() ? std::string_view(m_arrHeader[m_nValues]) : "";
  throw CDataError(m_fieldStart.nLine, m_nValues + 1, header, text);
}

void CCsvReader::Append(std::string_view text) {
  std::string& value = m_arrValues[m_nValues];
  if (value.size() + text.size() > kMaxValueBytes) ThrowInColumn("a value longer than 1 MB");
  value += text;
}

void CCsvReader::EndField() {
  ++m_nValues;
  m_state = EState::kFieldStart;
}

void CCsvReader::EndRow() {
  EndField();
  const bool bBlank = m_nValues == 1 && m_arrValues[0].empty();
  if (!bBlank) {
    if (!m_bHeaderRead) {
      m_bHeaderRead = true;
      m_nHeaderValues = m_nValues;
      m_arrHeader.assign(m_arrValues.begin(), m_arrValues.begin() + static_cast<std::ptrdiff_t>(m_nValues));
    }
    for (std::size_t n = m_nValues; n < m_nHeaderValues; ++n) {
      if (m_arrValues.size() <= n) m_arrValues.emplace_back();
      m_arrValues[n].clear();
    }
    if (m_fnSink) m_fnSink(SCsvRow{m_rowStart.nLine, RowValues(), m_nRowOffset, m_chSeparator});
    m_bRowEnded = true;
  }
  m_nValues = 0;
}

void CCsvReader::Parse(std::string_view text) {
  for (std::size_t n = 0; n < text.size() && !(m_bOneRow && m_bRowEnded); ++n) {
    const char ch = text[n];
    const bool bCrlfEnd = ch == '\n' && m_bAfterCr;  // the LF of a CR LF that has ended the row already
    if (m_state == EState::kFieldStart) {
      if (bCrlfEnd && m_nValues == 0) {
        Advance(ch);
        continue;
      }
      if (m_nValues == 0) {
        m_rowStart = m_place;
        m_nRowOffset = m_nParsed + n;
      }
      m_fieldStart = m_place;
      if (m_bHeaderRead && m_nValues == m_nHeaderValues) {
        ThrowInColumn("the row has more values than the header has columns (" + std::to_string(m_nHeaderValues) + ")");
      }
      if (m_arrValues.size() <= m_nValues) m_arrValues.emplace_back();
      m_arrValues[m_nValues].clear();
      m_state = EState::kUnquoted;
      if (ch == '"') {
        m_state = EState::kQuoted;
        Advance(ch);
        continue;
      }
    }
    // A run of characters that mean nothing here goes into the value at once; it holds no line break.
    if (m_state == EState::kUnquoted || m_state == EState::kQuoted) {
      const bool bQuoted = m_state == EState::kQuoted;
      std::size_t nEnd = n;
      while (nEnd < text.size() && text[nEnd] != '"' && text[nEnd] != '\n' && text[nEnd] != '\r' &&
             (bQuoted || text[nEnd] != m_chSeparator)) {
        m_place.nCharacter += (static_cast<unsigned char>(text[nEnd]) & 0xC0) != 0x80;
        ++nEnd;
      }
      if (nEnd > n) {
        Append(text.substr(n, nEnd - n));
        m_bAfterCr = false;
        n = nEnd - 1;
        continue;
      }
    }
    switch (m_state) {
      case EState::kUnquoted:
      case EState::kQuoteInQuoted:
        if (ch == m_chSeparator) {
          EndField();
        } else if (ch == '\n' || ch == '\r') {
          EndRow();
        } else if (ch == '"' && m_state == EState::kQuoteInQuoted) {
          Append("\"");  // a doubled quote
          m_state = EState::kQuoted;
        } else {
          Append(std::string_view(&ch, 1));  // text after a closing quote, or a quote in an unquoted value
        }
        break;
      case EState::kQuoted:
        if (ch == '"') {
          m_state = EState::kQuoteInQuoted;
        } else {
          Append(std::string_view(&ch, 1));  // a line break in a quoted value
        }
        break;
      case EState::kFieldStart:
        break;
    }
    Advance(ch);
  }
  m_nParsed += text.size();
}

}  // namespace solvane::cli
