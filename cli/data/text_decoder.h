#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace solvane::cli {

// The encodings a data file is read in. kAuto takes a byte-order mark's word, else UTF-8.
enum class EDataEncoding { kAuto, kUtf8, kUtf16Le, kUtf16Be, kWindows1252, kLatin1 };

// The encoding of a --data-encoding name (case ignored): utf-8, utf-16le, utf-16be, windows-1252 (or
// cp1252), iso-8859-1 (or latin1).
std::optional<EDataEncoding> DataEncodingNamed(std::string_view name);
std::string_view DataEncodingName(EDataEncoding encoding);

// Turns the bytes of a text file, fed in pieces of any size, into UTF-8. With kAuto the first bytes
// choose: a UTF-8 or UTF-16 byte-order mark (dropped), else UTF-8; a given encoding drops its own mark.
// Decoding stops at the first code point that is NUL or not valid in the encoding: the text before it
// has been appended, and Stop() says why.
class CTextDecoder {
 public:
  enum class EStop { kNone, kInvalid, kNul };

  explicit CTextDecoder(EDataEncoding encoding) : m_encoding(encoding) {}

  // Appends the text of the bytes to `out`; false when decoding stopped.
  bool Feed(std::span<const std::byte> bytes, std::string& out);
  // The end of the file: a sequence left incomplete is invalid.
  bool Finish(std::string& out);

  EStop Stop() const { return m_stop; }
  // The encoding in use once the first bytes have chosen it.
  EDataEncoding Encoding() const { return m_encoding; }
  // Whether the text began with the mark of its encoding.
  bool HadMark() const { return m_bMark; }

 private:
  bool Detect(std::span<const std::byte>& bytes, bool bEnd);
  bool FeedUtf8(std::span<const std::byte> bytes, std::string& out);
  bool FeedUtf16(std::span<const std::byte> bytes, std::string& out);
  bool FeedSingleBytes(std::span<const std::byte> bytes, std::string& out);
  bool Fail(EStop stop) {
    m_stop = stop;
    return false;
  }

  EDataEncoding m_encoding;
  bool m_bDetected = false;
  bool m_bMark = false;
  std::string m_strHead;     // the first bytes, until they show whether there is a mark
  std::string m_strPending;  // the start of a sequence split between two pieces
  char32_t m_nHighSurrogate = 0;
  EStop m_stop = EStop::kNone;
};

}  // namespace solvane::cli
