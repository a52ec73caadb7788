/*
 * Decodes a byte stream to UTF-8 piece by piece, carrying state between calls so that a piece may
 * end anywhere, even inside a character. Feed first holds bytes back until Detect can settle the
 * encoding and drop a mark, then hands them and all later pieces to the decoder for that encoding.
 * A sequence cut short waits in m_strPending, and half a surrogate pair in m_nHighSurrogate.
 * Finish has to be called last, since only it can tell that something left waiting will never be
 * completed. The first failure sticks: every later Feed returns false.
 */
#include "cli/data/text_decoder.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace solvane::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Windows-1252's 0x80-0x9F; its five unassigned bytes stand for the control characters of the same code,
// as Windows reads them.
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Does not check for surrogates or values above U+10FFFF; the callers pass neither.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // U+20AC, for example, gives 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82 AC.
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// The length of the valid UTF-8 sequence at the start of `text`: 0 when it is invalid, or -1 when it is
// a valid start that `text` cuts short.
int SequenceLength(std::string_view text) {
  // The text must hold at least one byte, as the lead is read unchecked.
  const auto b = [&](std::size_t n) { return static_cast<unsigned char>(text[n]); };
  const unsigned char lead = b(0);
  int nLength;
  unsigned char lowest = 0x80, highest = 0xBF;  // the range of the second byte
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    nLength = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    nLength = 3;
    // The narrowed second byte refuses overlong forms: E0 A0 80 is U+0800, the first code point
    // that needs three bytes. In the same way F0 90 starts at U+10000, and F4 8F ends at U+10FFFF.
    if (lead == 0xE0) lowest = 0xA0;
    if (lead == 0xED) highest = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    nLength = 4;
    if (lead == 0xF0) lowest = 0x90;
    if (lead == 0xF4) highest = 0x8F;
  } else {
    return 0;
  }
  for (int n = 1; n < nLength; ++n) {
    // Reached only when the bytes so far are valid, so -1 promises that more bytes can still
    // complete the sequence.
    if (static_cast<std::size_t>(n) >= text.size()) return -1;
    const unsigned char next = b(n);
    if (n == 1 ? (next < lowest || next > highest) : (next < 0x80 || next > 0xBF)) return 0;
  }
  return nLength;
}

std::string_view AsText(std::span<const std::byte> bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

std::optional<EDataEncoding> DataEncodingNamed(std::string_view name) {
  std::string strName(name);
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 0x7F may have.
  std::transform(strName.begin(), strName.end(), strName.begin(), [](unsigned char ch) { return std::tolower(ch); });
  if (strName == "utf-8" || strName == "utf8") return EDataEncoding::kUtf8;
  if (strName == "utf-16le") return EDataEncoding::kUtf16Le;
  if (strName == "utf-16be") return EDataEncoding::kUtf16Be;
  if (strName == "windows-1252" || strName == "cp1252") return EDataEncoding::kWindows1252;
  if (strName == "iso-8859-1" || strName == "latin1") return EDataEncoding::kLatin1;
  return std::nullopt;
}

std::string_view DataEncodingName(EDataEncoding encoding) {
  switch (encoding) {
    case EDataEncoding::kUtf8: return "UTF-8";
    case EDataEncoding::kUtf16Le: return "UTF-16LE";
    case EDataEncoding::kUtf16Be: return "UTF-16BE";
    case EDataEncoding::kWindows1252: return "Windows-1252";
    case EDataEncoding::kLatin1: return "ISO-8859-1";
    // kAuto shares the UTF-8 name, the encoding it falls back to without a mark.
    case EDataEncoding::kAuto: break;
  }
  return "UTF-8";
}

// Drops the mark the encoding (or, with kAuto, the first bytes) chooses; the bytes wait in m_strHead
// until there are enough of them to tell.
bool CTextDecoder::Detect(std::span<const std::byte>& bytes, bool bEnd) {
  m_strHead += AsText(bytes);
  // Detect takes over all the bytes, so the caller must feed m_strHead afterwards and nothing is
  // decoded twice.
  bytes = {};
  const auto startsWith = [&](std::string_view mark) {
    // A head shorter than the mark counts as a match while it could still grow into it; at the end
    // of the file it no longer does.
    return m_strHead.size() >= mark.size() ? m_strHead.starts_with(mark) : mark.starts_with(m_strHead) && !bEnd;
  };
  const bool bUtf8Mark = startsWith(kUtf8Mark);
  const bool bLeMark = startsWith(kUtf16LeMark);
  const bool bBeMark = startsWith(kUtf16BeMark);
  // A lone EF or FF waits for more, while a first byte such as "a" matches no mark and is settled
  // at once.
  if (!bEnd && ((bUtf8Mark && m_strHead.size() < kUtf8Mark.size()) || ((bLeMark || bBeMark) && m_strHead.size() < 2))) {
    return false;  // not enough bytes yet
  }
  std::size_t nMark = 0;
  if (m_encoding == EDataEncoding::kAuto) {
    // Replaces kAuto for good, so Encoding() reports the choice and the switch in Feed sees a real
    // encoding.
    m_encoding = bLeMark ? EDataEncoding::kUtf16Le : bBeMark ? EDataEncoding::kUtf16Be : EDataEncoding::kUtf8;
    nMark = bLeMark || bBeMark ? 2 : bUtf8Mark ? kUtf8Mark.size() : 0;
  } else if (m_encoding == EDataEncoding::kUtf8 && bUtf8Mark) {
    nMark = kUtf8Mark.size();
  } else if ((m_encoding == EDataEncoding::kUtf16Le && bLeMark) || (m_encoding == EDataEncoding::kUtf16Be && bBeMark)) {
    nMark = 2;
  }
  m_bDetected = true;
  m_bMark = nMark > 0;
  m_strHead.erase(0, std::min(nMark, m_strHead.size()));
  return true;
}

bool CTextDecoder::Feed(std::span<const std::byte> bytes, std::string& out) {
  if (m_stop != EStop::kNone) return false;
  if (!m_bDetected) {
    if (!Detect(bytes, false)) return true;
    // Moved out first because the nested Feed decodes from this copy. It recurses only once, as
    // m_bDetected is now set, and `bytes` is empty by then.
    const std::string strHead = std::move(m_strHead);
    if (!Feed(std::as_bytes(std::span(strHead.data(), strHead.size())), out)) return false;
  }
  switch (m_encoding) {
    case EDataEncoding::kUtf16Le:
    case EDataEncoding::kUtf16Be: return FeedUtf16(bytes, out);
    case EDataEncoding::kWindows1252:
    case EDataEncoding::kLatin1: return FeedSingleBytes(bytes, out);
    default: return FeedUtf8(bytes, out);
  }
}

bool CTextDecoder::Finish(std::string& out) {
  // Still undetected here are only an empty file and one that ends inside a possible mark. The
  // latter is decoded as text: a file of the single byte EF ends up pending and so invalid.
  if (!m_bDetected) {
    std::span<const std::byte> none;
    Detect(none, true);
    const std::string strHead = std::move(m_strHead);
    if (!Feed(std::as_bytes(std::span(strHead.data(), strHead.size())), out)) return false;
  }
  if (m_stop != EStop::kNone) return false;
  return m_strPending.empty() && m_nHighSurrogate == 0 ? true : Fail(EStop::kInvalid);
}

bool CTextDecoder::FeedUtf8(std::span<const std::byte> bytes, std::string& out) {
  std::string_view text = AsText(bytes);
  if (!m_strPending.empty()) {
    // Completes the sequence the last piece cut short.
    while (!text.empty()) {
      // Goes byte by byte so as to take no more than the sequence needs. With E2 waiting and 82 AC
      // fed, E2 82 is still short and E2 82 AC is complete.
      m_strPending += text.front();
      text.remove_prefix(1);
      const int nLength = SequenceLength(m_strPending);
      if (nLength == 0) return Fail(EStop::kInvalid);
      if (nLength > 0) break;
    }
    // The piece ran out before the sequence was complete, so it keeps waiting.
    if (SequenceLength(m_strPending) < 0) return true;
    out += m_strPending;
    m_strPending.clear();
  }
  // Counts the bytes checked so far; they are appended in one go at the end or just before a
  // failure.
  std::size_t nValid = 0;
  while (nValid < text.size()) {
    const unsigned char ch = static_cast<unsigned char>(text[nValid]);
    if (ch >= 0x01 && ch < 0x80) {
      ++nValid;
      continue;
    }
    if (ch == 0) {
      out += text.substr(0, nValid);
      return Fail(EStop::kNul);
    }
    const int nLength = SequenceLength(text.substr(nValid));
    if (nLength == 0) {
      out += text.substr(0, nValid);
      return Fail(EStop::kInvalid);
    }
    if (nLength < 0) {
      m_strPending = text.substr(nValid);
      break;
    }
    nValid += static_cast<std::size_t>(nLength);
  }
  out += text.substr(0, nValid);
  return true;
}

bool CTextDecoder::FeedUtf16(std::span<const std::byte> bytes, std::string& out) {
  std::string_view text = AsText(bytes);
  const bool bLittle = m_encoding == EDataEncoding::kUtf16Le;
  while (!text.empty()) {
    m_strPending += text.front();
    text.remove_prefix(1);
    if (m_strPending.size() < 2) continue;
    const auto first = static_cast<unsigned char>(m_strPending[0]);
    const auto second = static_cast<unsigned char>(m_strPending[1]);
    m_strPending.clear();
    const char32_t unit = bLittle ? (second << 8 | first) : (first << 8 | second);
    // Zero can stand for "none waiting" because a high surrogate is at least 0xD800.
    if (m_nHighSurrogate != 0) {
      if (unit < 0xDC00 || unit > 0xDFFF) return Fail(EStop::kInvalid);
      // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      AppendUtf8(out, 0x10000 + ((m_nHighSurrogate - 0xD800) << 10) + (unit - 0xDC00));
      m_nHighSurrogate = 0;
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      m_nHighSurrogate = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return Fail(EStop::kInvalid);
    } else if (unit == 0) {
      return Fail(EStop::kNul);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return true;
}

bool CTextDecoder::FeedSingleBytes(std::span<const std::byte> bytes, std::string& out) {
  for (const std::byte byte : bytes) {
    const auto ch = static_cast<unsigned char>(byte);
    if (ch == 0) return Fail(EStop::kNul);
    // Other bytes are their own code point in both encodings, so E9 is U+00E9; only Windows-1252
    // looks up 80 to 9F, where 80 gives U+20AC.
    const bool bTable = m_encoding == EDataEncoding::kWindows1252 && ch >= 0x80 && ch < 0xA0;
    AppendUtf8(out, bTable ? kWindows1252High[ch - 0x80] : ch);
  }
  return true;
}

}  // namespace solvane::cli
