/*
 * Feeds the same bytes to the buffered line reader and to a slower reference reader and demands
 * the same lines from both. A table of hand-made files pins the expected lines as literals, so
 * there the reference is itself checked as well. A random test then covers mixtures the table does
 * not list, where the two readers only have to agree with each other. Each comparison builds fresh
 * readers, since the reference keeps its encoding and position as state.
 */
#include "sending/address_line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "address_file_bytes.h"
#include "text/whitespace.h"

namespace solvane {
namespace {

using Lines = std::vector<std::u16string>;

// The reference: the file read in blocks of 30 units (60 bytes in UTF-16, 30 in single bytes), moving
// the position back to each terminator so the next call reads it again, as a file handle would.
class CBlockReader {
 public:
  explicit CBlockReader(const Bytes& bytes) : m_bytes(bytes) {}

  // DetectEncoding has to come first: it sets the unit size and leaves the position on the first
  // byte of text. An empty line can come back only from the end of the file, and it is dropped
  // here.
  Lines ReadAll() {
    Lines lines;
    DetectEncoding();
    while (m_nPos < m_bytes.size()) {
      std::u16string line = ReadLine();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

 private:
  std::size_t Read(std::uint8_t* out, std::size_t count) {
    const std::size_t n = std::min(count, m_bytes.size() - std::min(m_nPos, m_bytes.size()));
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_nPos), n, out);
    m_nPos += n;
    return n;
  }

  // Tries the first two bytes as a mark. When they are none, or the file is shorter than that, the
  // position goes back to 0, so those bytes are read as text.
  void DetectEncoding() {
    std::uint8_t head[2] = {};
    if (Read(head, 2) < 2) {
      m_nPos = 0;
    } else if (head[0] == 0xFF && head[1] == 0xFE) {
      m_nUnitSize = 2;
    } else if (head[0] == 0xFE && head[1] == 0xFF) {
      m_nUnitSize = 2;
      m_bBigEndian = true;
    } else if (head[0] == 0xEF && head[1] == 0xBB) {
      std::uint8_t skipped = 0;
      Read(&skipped, 1);
    } else {
      m_nPos = 0;
    }
  }

  std::u16string ReadLine() {
    std::u16string text;
    std::uint8_t block[60];
    for (;;) {
      const std::size_t blockStart = m_nPos;
      const std::size_t n = Read(block, 30 * m_nUnitSize);
      if (n == 0) break;
      // Rounds down, so an odd last byte of a UTF-16 file is left out: 5 bytes give 2 units. The
      // position has passed it already, so the loop still ends.
      const std::size_t units = n / m_nUnitSize;
      for (std::size_t i = 0; i < units; ++i) {
        char16_t c = block[i * m_nUnitSize];
        if (m_nUnitSize == 2) {
          const std::uint8_t b0 = block[2 * i];
          const std::uint8_t b1 = block[2 * i + 1];
          c = static_cast<char16_t>(m_bBigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
        }
        if (c == u'\r' || c == u'\n') {
          const std::u16string trimmed(text::TrimWhiteSpace(text));
          if (!trimmed.empty()) {
            // Stops on the terminator, not after it. With 29 letters and a CR LF the position
            // becomes 29; the next call starts at the CR, finds no text before either terminator
            // and goes on to the next line.
            m_nPos = blockStart + i * m_nUnitSize;
            return trimmed;
          }
          text.clear();
        } else {
          text.push_back(c);
        }
      }
      if (m_nPos >= m_bytes.size()) break;
    }
    return std::u16string(text::TrimWhiteSpace(text));
  }

  // Refers to the caller's bytes, which must outlive the reader.
  const Bytes& m_bytes;
  std::size_t m_nPos = 0;
  std::size_t m_nUnitSize = 1;
  bool m_bBigEndian = false;
};

Lines ReadBuffered(const Bytes& bytes, std::size_t pieceSize) {
  Lines lines;
  CAddressLineReader reader([&](std::u16string_view line) { lines.emplace_back(line); });
  for (std::size_t i = 0; i < bytes.size(); i += pieceSize) {
    // The last piece is cut to what remains: 7 bytes in pieces of 3 go in as 3, 3 and 1. An empty
    // file is never fed, only finished.
    reader.Feed(std::as_bytes(std::span(bytes)).subspan(i, std::min(pieceSize, bytes.size() - i)));
  }
  reader.Finish();
  return lines;
}

struct SReaderCase {
  const char* szName;
  Bytes arrBytes;
  Lines arrLines;
};

class LineReaderTable : public ::testing::TestWithParam<SReaderCase> {};

// The buffered reader gives exactly the block reader's lines, whatever the size of the pieces it is fed.
TEST_P(LineReaderTable, BufferedReaderMatchesBlockReader) {
  const SReaderCase& c = GetParam();
  const Lines reference = CBlockReader(c.arrBytes).ReadAll();
  EXPECT_EQ(reference, c.arrLines);
  // Between them, pieces of 1 to 3 bytes split marks, UTF-16 units and CR LF pairs; 65536 takes
  // each file of the table whole.
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{61}, std::size_t{65536}}) {
    EXPECT_EQ(ReadBuffered(c.arrBytes, piece), reference) << "pieces of " << piece;
  }
}

// 87 characters, so the reference needs three blocks of 30 to get through it.
const std::string kLong = std::string(75, 'x') + "@example.com";

// Strings holding a NUL are given their length, since a plain literal would end at the first one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderTable,
    ::testing::Values(
        SReaderCase{"Empty", {}, {}},
        SReaderCase{"OneByte", Single("a"), {u"a"}},
        SReaderCase{"LittleEndianMarkAlone", {0xFF, 0xFE}, {}},
        SReaderCase{"BigEndianMarkAlone", {0xFE, 0xFF}, {}},
        SReaderCase{"Utf8MarkAlone", {0xEF, 0xBB, 0xBF}, {}},
        SReaderCase{"Utf8MarkCut", {0xEF, 0xBB}, {}},
        SReaderCase{"Cr", Single("a\rb\rc"), {u"a", u"b", u"c"}},
        SReaderCase{"Lf", Single("a\nb\n"), {u"a", u"b"}},
        SReaderCase{"CrLf", Single("a\r\nb\r\n"), {u"a", u"b"}},
        SReaderCase{"LfCr", Single("a\n\rb\n\r"), {u"a", u"b"}},
        SReaderCase{"MixedEnds", Single("a\r\nb\nc\rd\n\re"), {u"a", u"b", u"c", u"d", u"e"}},
        SReaderCase{"BlankAndWhiteLines", Single("\r\n \t \r\n\n x \r\n\v\f\r\n"), {u"x"}},
        SReaderCase{"LastLineWithoutTerminator", Single("a\r\n  b  "), {u"a", u"b"}},
        SReaderCase{"LineLongerThanBlock", Single(kLong + "\r\n" + kLong), {Lines::value_type(kLong.begin(), kLong.end()), Lines::value_type(kLong.begin(), kLong.end())}},
        SReaderCase{"TerminatorOnBlockEdge", Single(std::string(29, 'a') + "\r\n" + std::string(30, 'b') + "\n"), {std::u16string(29, u'a'), std::u16string(30, u'b')}},
        SReaderCase{"HighBytesAreLatin1", Single("\xC4\xE9@x.org"), {u"\u00C4\u00E9@x.org"}},
        SReaderCase{"Utf8MarkThenBytes", Single("a@x.org\r\n\xC3\xA4", {0xEF, 0xBB, 0xBF}), {u"a@x.org", u"\u00C3\u00A4"}},
        SReaderCase{"Utf8MarkWithOddThirdByte", Single("ba@x.org", {0xEF, 0xBB}), {u"a@x.org"}},
        SReaderCase{"NulBytesKept", Single(std::string("a\0b@x.org\n", 10)), {std::u16string(u"a\0b@x.org", 9)}},
        SReaderCase{"Utf16Le", Utf16(u"a@x.org\r\n\r\n  b@y.org\n\u4E2D@z.cn", false), {u"a@x.org", u"b@y.org", u"\u4E2D@z.cn"}},
        SReaderCase{"Utf16Be", Utf16(u"a@x.org\r\n\r\n  b@y.org\n\u4E2D@z.cn", true), {u"a@x.org", u"b@y.org", u"\u4E2D@z.cn"}},
        SReaderCase{"Utf16OddTrailingByte", Concat(Utf16(u"a@x.org\r\nb@y.org", false), {0x41}), {u"a@x.org", u"b@y.org"}},
        SReaderCase{"Utf16OddByteAfterTerminator", Concat(Utf16(u"a@x.org\r\n", true), {0x41}), {u"a@x.org"}},
        SReaderCase{"Utf16MarkAndOddByte", {0xFF, 0xFE, 0x41}, {}},
        SReaderCase{"Utf16LongLine", Utf16(std::u16string(100, u'q') + u"\n", false), {std::u16string(100, u'q')}},
        SReaderCase{"Utf16UnpairedSurrogateKept", Utf16(std::u16string(u"a") + char16_t(0xD800) + u"@x.org", false), {std::u16string(u"a") + char16_t(0xD800) + u"@x.org"}},
        SReaderCase{"Utf16WithoutMarkIsBytes", Utf16(u"ab", false, false), {std::u16string(u"a\0b\0", 4)}},
        SReaderCase{"Utf16UnicodeSpacesTrimmed", Utf16(u"\u3000a@x.org\u00A0\u2028\n", false), {u"a@x.org"}}),
    [](const auto& info) { return std::string(info.param.szName); });

// Random files over a small alphabet of terminators, white space and marks agree with the reference.
TEST(LineReader, BufferedReaderMatchesBlockReaderOnRandomFiles) {
  const Bytes alphabet = {'a', '@', ' ', '\t', '\r', '\n', 0x00, 0xFF, 0xFE, 0xEF, 0xBB};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> length(0, 200);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> piece(1, 70);
  for (int i = 0; i < 3000; ++i) {
    Bytes bytes(length(random));
    for (auto& b : bytes) b = alphabet[pick(random)];
    // Half the files get a UTF-16 mark, little-endian for i = 1, 5, 9 and big-endian for i = 2, 6,
    // 10, because two drawn bytes rarely form one: each mark has a chance of about 1 in 121.
    if (i % 4 == 1) bytes.insert(bytes.begin(), {0xFF, 0xFE});
    if (i % 4 == 2) bytes.insert(bytes.begin(), {0xFE, 0xFF});
    ASSERT_EQ(ReadBuffered(bytes, piece(random)), CBlockReader(bytes).ReadAll()) << "file " << i;
  }
}

}  // namespace
}  // namespace solvane
