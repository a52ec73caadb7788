/*
 * Decodes a byte stream, piece by piece, into trimmed lines for a sink. Feed holds back the first
 * two bytes until they settle the encoding, then sends the rest to the byte or the UTF-16 decoder,
 * and both pass their units to Unit. Unfinished state is kept between calls, so a piece may end
 * inside a mark, a unit or a line; Finish must come last to flush it.
 */
#include "sending/address_line_reader.h"

#include <utility>

#include "text/whitespace.h"

namespace solvane {

namespace {

bool IsTerminator(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

CAddressLineReader::CAddressLineReader(LineSink sink) : m_fnSink(std::move(sink)) {}

void CAddressLineReader::Feed(std::span<const std::byte> bytes) {
  // Detect advances `bytes` past what it took, so the decoder below sees only the rest.
  if (m_encoding == EEncoding::Unknown) Detect(bytes);
  if (m_encoding == EEncoding::Bytes) {
    FeedBytes(bytes);
  } else if (m_encoding != EEncoding::Unknown) {
    FeedUtf16(bytes);
  }
}

void CAddressLineReader::Finish() {
  if (m_encoding == EEncoding::Unknown) {
    // Under two bytes: the byte encoding from the start.
    m_encoding = EEncoding::Bytes;
    FeedBytes(std::span<const std::byte>(m_arrHead, m_nHead));
  }
  EndLine();
}

// Gathers the first two bytes, then settles the encoding and leaves in `bytes` what follows the mark.
void CAddressLineReader::Detect(std::span<const std::byte>& bytes) {
  while (m_nHead < 2 && !bytes.empty()) {
    m_arrHead[m_nHead++] = bytes.front();
    bytes = bytes.subspan(1);
  }
  if (m_nHead < 2) return;
  const auto first = std::to_integer<unsigned>(m_arrHead[0]);
  const auto second = std::to_integer<unsigned>(m_arrHead[1]);
  if (first == 0xFF && second == 0xFE) {
    m_encoding = EEncoding::Utf16Le;
  } else if (first == 0xFE && second == 0xFF) {
    m_encoding = EEncoding::Utf16Be;
  } else if (first == 0xEF && second == 0xBB) {
    m_encoding = EEncoding::Bytes;
    // The third byte may arrive in a later piece, so it is counted here and dropped by FeedBytes.
    m_nSkip = 1;
  } else {
    m_encoding = EEncoding::Bytes;
    // No mark: these two bytes are text and must go in ahead of the rest of the piece.
    FeedBytes(std::span<const std::byte>(m_arrHead, 2));
  }
}

void CAddressLineReader::FeedBytes(std::span<const std::byte> bytes) {
  const std::size_t skip = m_nSkip < bytes.size() ? m_nSkip : bytes.size();
  m_nSkip -= skip;
  for (std::size_t i = skip; i < bytes.size(); ++i) Unit(static_cast<char16_t>(std::to_integer<unsigned>(bytes[i])));
}

void CAddressLineReader::FeedUtf16(std::span<const std::byte> bytes) {
  std::size_t i = 0;
  // Example: a little-endian piece ending in 41 and a next one starting with 00 are joined here
  // into U+0041. The held byte is cleared before the nested call, which therefore goes one level
  // deep at most.
  if (m_nOddByte >= 0 && !bytes.empty()) {
    const std::byte pair[2] = {static_cast<std::byte>(m_nOddByte), bytes[0]};
    m_nOddByte = -1;
    i = 1;
    FeedUtf16(std::span<const std::byte>(pair, 2));
  }
  const bool bigEndian = m_encoding == EEncoding::Utf16Be;
  for (; i + 1 < bytes.size(); i += 2) {
    const auto low = std::to_integer<unsigned>(bigEndian ? bytes[i + 1] : bytes[i]);
    const auto high = std::to_integer<unsigned>(bigEndian ? bytes[i] : bytes[i + 1]);
    Unit(static_cast<char16_t>(low | (high << 8)));
  }
  if (i < bytes.size()) m_nOddByte = std::to_integer<int>(bytes[i]);
}

void CAddressLineReader::Unit(char16_t unit) {
  if (IsTerminator(unit)) {
    EndLine();
  } else {
    m_strLine.push_back(unit);
  }
}

void CAddressLineReader::EndLine() {
  const std::u16string_view line = text::TrimWhiteSpace(m_strLine);
  // The empty line between CR and LF is dropped here. The sink's view is good only during the
  // call, as the buffer is cleared next.
  if (!line.empty()) m_fnSink(line);
  m_strLine.clear();
}

}  // namespace solvane
