#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace solvane {

// Turns the bytes of an address file into its lines, fed in pieces of any size.
//
// The first two bytes choose the encoding: FF FE UTF-16 little-endian and FE FF big-endian (both marks
// dropped); EF BB and the byte after it are dropped and the rest is single bytes; anything else, or a
// file under two bytes, is single bytes from the start, each byte the character of the same code. In
// UTF-16 an odd byte at the end is ignored. A carriage return or line feed ends a line; every line is
// trimmed of white space at both ends, and blank lines are not reported.
class CAddressLineReader {
 public:
  using LineSink = std::function<void(std::u16string_view)>;

  explicit CAddressLineReader(LineSink sink);

  void Feed(std::span<const std::byte> bytes);
  // The end of the file: reports the text after the last terminator, and a short file's first byte.
  void Finish();

 private:
  enum class EEncoding { Unknown, Bytes, Utf16Le, Utf16Be };

  void Detect(std::span<const std::byte>& bytes);
  void FeedBytes(std::span<const std::byte> bytes);
  void FeedUtf16(std::span<const std::byte> bytes);
  void Unit(char16_t unit);
  void EndLine();

  LineSink m_fnSink;
  EEncoding m_encoding = EEncoding::Unknown;
  std::byte m_arrHead[2] = {};
  std::size_t m_nHead = 0;           // bytes of m_arrHead gathered while the encoding is unknown
  std::size_t m_nSkip = 0;           // bytes still to drop after the EF BB mark
  int m_nOddByte = -1;               // first byte of a UTF-16 unit split between two pieces, or -1
  std::u16string m_strLine;          // units since the last terminator
};

}  // namespace solvane
