#include "cli/mime/body_text.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <memory>

#include "cli/errors/errors.h"
#include "cli/mime/gobject_ref.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

bool IsUtf8Name(const std::string& strCharset) { return strCharset == "utf-8" || strCharset == "utf8"; }
bool IsAsciiName(const std::string& strCharset) {
  return strCharset.empty() || strCharset == "us-ascii" || strCharset == "ascii";
}

bool IsValidUtf8(std::string_view bytes) {
  return g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
}

// The bytes converted between two character sets by iconv; false when a character cannot be converted
// (or the set is not known: `bUnknown`).
bool Convert(std::string_view bytes, const char* pszTo, const char* pszFrom, std::string& strOut, bool& bUnknown) {
  GError* pError = nullptr;
  gsize nWritten = 0;
  char* pszOut = g_convert(bytes.data(), static_cast<gssize>(bytes.size()), pszTo, pszFrom, nullptr, &nWritten, &pError);
  if (!pszOut) {
    // Anything but bytes that do not convert means iconv has no converter for the set.
    bUnknown = pError && pError->domain == G_CONVERT_ERROR && pError->code != G_CONVERT_ERROR_ILLEGAL_SEQUENCE &&
               pError->code != G_CONVERT_ERROR_PARTIAL_INPUT;
    g_clear_error(&pError);
    return false;
  }
  strOut.assign(pszOut, nWritten);
  g_free(pszOut);
  return true;
}

GMimeContentEncoding GMimeEncodingOf(ETransferEncoding encoding) {
  switch (encoding) {
    case ETransferEncoding::kQuotedPrintable:
      return GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE;
    case ETransferEncoding::kBase64:
      return GMIME_CONTENT_ENCODING_BASE64;
    case ETransferEncoding::kUuencode:
      return GMIME_CONTENT_ENCODING_UUENCODE;
    default:
      return GMIME_CONTENT_ENCODING_8BIT;
  }
}

// Runs one of GMime's coders over the whole input.
std::string Code(std::string_view bytes, ETransferEncoding encoding, bool bEncode) {
  GMimeEncoding state;
  if (bEncode) {
    g_mime_encoding_init_encode(&state, GMimeEncodingOf(encoding));
  } else {
    g_mime_encoding_init_decode(&state, GMimeEncodingOf(encoding));
  }
  std::string strOut(g_mime_encoding_outlen(&state, bytes.size()) + 16, '\0');
  const std::size_t nOut = g_mime_encoding_flush(&state, bytes.data(), bytes.size(), strOut.data());
  strOut.resize(nOut);
  return strOut;
}

bool Has8Bit(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
}

// A line longer than the 998 characters a 7bit or 8bit part may have.
bool HasLongLine(std::string_view bytes) {
  std::size_t nLine = 0;
  for (const char ch : bytes) {
    nLine = ch == '\n' ? 0 : nLine + 1;
    if (nLine > 999) return true;  // the CR of a CR LF counts once
  }
  return false;
}

// Text with every line break CR LF: a lone CR or a lone LF is a line break too, as mail readers take it.
std::string CanonicalLines(std::string_view text) {
  std::string strOut;
  strOut.reserve(text.size() + text.size() / 32);
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (text[n] == '\r' || text[n] == '\n') {
      strOut += "\r\n";
      if (text[n] == '\r' && n + 1 < text.size() && text[n + 1] == '\n') ++n;
    } else {
      strOut += text[n];
    }
  }
  return strOut;
}

std::string WithLf(std::string_view bytes) {
  std::string strOut;
  strOut.reserve(bytes.size());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    if (bytes[n] == '\r' && n + 1 < bytes.size() && bytes[n + 1] == '\n') continue;
    strOut += bytes[n];
  }
  return strOut;
}

// The text's bytes in the transfer encoding, with CR LF line breaks.
std::string Encoded(const std::string& strBytes, ETransferEncoding encoding) {
  switch (encoding) {
    case ETransferEncoding::kQuotedPrintable:
      // GMime's coder reads LF as the end of a line and breaks lines with LF.
      return WithCrLf(Code(WithLf(strBytes), encoding, true));
    case ETransferEncoding::kBase64:
      // Text is encoded in its canonical form, with CR LF line breaks.
      return WithCrLf(Code(strBytes, encoding, true));
    default:
      return strBytes;
  }
}

bool HoldsDelimiterLine(std::string_view content, const std::vector<std::string>& arrDelimiters) {
  for (std::size_t n = 0; n < content.size(); n = content.find('\n', n) + 1) {
    if (content.substr(n, 2) == "--") {
      for (const std::string& strDelimiter : arrDelimiters) {
        if (content.substr(n).starts_with(strDelimiter)) return true;
      }
    }
    if (content.find('\n', n) == std::string_view::npos) break;
  }
  return false;
}

}  // namespace

bool HasLoneLf(std::string_view bytes) {
  for (std::size_t n = bytes.find('\n'); n != std::string_view::npos; n = bytes.find('\n', n + 1)) {
    if (n == 0 || bytes[n - 1] != '\r') return true;
  }
  return false;
}

std::string WithCrLf(std::string_view bytes) {
  std::string strOut;
  strOut.reserve(bytes.size() + bytes.size() / 32);
  for (std::size_t n = 0; n < bytes.size();) {
    const std::size_t nLf = bytes.find('\n', n);
    if (nLf == std::string_view::npos) {
      strOut.append(bytes.substr(n));
      break;
    }
    strOut.append(bytes.substr(n, nLf - n));
    strOut += (nLf > 0 && bytes[nLf - 1] == '\r') ? "\n" : "\r\n";
    n = nLf + 1;
  }
  return strOut;
}

std::u16string DecodeBodyText(std::string_view content, ETransferEncoding encoding, const std::string& strCharset,
                              const std::string& where) {
  const bool bCoded = encoding == ETransferEncoding::kQuotedPrintable || encoding == ETransferEncoding::kBase64 ||
                      encoding == ETransferEncoding::kUuencode;
  const std::string strDecoded = bCoded ? Code(content, encoding, false) : std::string(content);
  if (strDecoded.find('\0') != std::string::npos) throw CBadInput(where + " holds NUL characters, which a text cannot");
  if (IsUtf8Name(strCharset) || IsAsciiName(strCharset)) {
    if (IsValidUtf8(strDecoded)) return text::FromUtf8(strDecoded);
    if (IsUtf8Name(strCharset)) throw CBadInput(where + " holds bytes that are not UTF-8");
    std::string strUtf8;
    bool bUnknown = false;
    if (Convert(strDecoded, "UTF-8", "WINDOWS-1252", strUtf8, bUnknown)) return text::FromUtf8(strUtf8);
    throw CBadInput(where + " holds bytes that are neither UTF-8 nor Windows-1252 text");
  }
  std::string strUtf8;
  bool bUnknown = false;
  if (!Convert(strDecoded, "UTF-8", g_mime_charset_iconv_name(strCharset.c_str()), strUtf8, bUnknown)) {
    throw CBadInput(bUnknown ? where + " is in the character set \"" + strCharset + "\", which is not known"
                             : where + " is not valid " + strCharset + " text");
  }
  return text::FromUtf8(strUtf8);
}

SEncodedText EncodeBodyText(std::u16string_view text, const SBodyPart& part) {
  SEncodedText encoded;
  const std::string strUtf8 = CanonicalLines(text::ToUtf8(text));
  std::string strBytes;
  bool bUnknown = false;
  if (IsUtf8Name(part.strCharset)) {
    strBytes = strUtf8;
  } else if (IsAsciiName(part.strCharset) ? !Has8Bit(strUtf8)
                                          : Convert(strUtf8, g_mime_charset_iconv_name(part.strCharset.c_str()),
                                                    "UTF-8", strBytes, bUnknown)) {
    if (IsAsciiName(part.strCharset)) strBytes = strUtf8;
  } else {
    strBytes = strUtf8;
    encoded.bUtf8 = true;
  }

  ETransferEncoding encoding = part.eEncoding;
  const bool bLineBound = encoding == ETransferEncoding::k7Bit || encoding == ETransferEncoding::k8Bit;
  if (encoding == ETransferEncoding::kUuencode ||
      (bLineBound && (HasLongLine(strBytes) || (encoding == ETransferEncoding::k7Bit && Has8Bit(strBytes))))) {
    encoding = ETransferEncoding::kQuotedPrintable;
  }
  encoded.strContent = Encoded(strBytes, encoding);
  if (HoldsDelimiterLine(encoded.strContent, part.arrDelimiters)) {
    encoding = ETransferEncoding::kBase64;
    encoded.strContent = Encoded(strBytes, encoding);
  }
  encoded.eEncoding = encoding;
  encoded.bNewEncoding = encoding != part.eEncoding;
  return encoded;
}

std::string_view TransferEncodingName(ETransferEncoding encoding) {
  switch (encoding) {
    case ETransferEncoding::k7Bit:
      return "7bit";
    case ETransferEncoding::k8Bit:
      return "8bit";
    case ETransferEncoding::kBinary:
      return "binary";
    case ETransferEncoding::kQuotedPrintable:
      return "quoted-printable";
    case ETransferEncoding::kBase64:
      return "base64";
    case ETransferEncoding::kUuencode:
      return "x-uuencode";
  }
  return "7bit";
}

}  // namespace solvane::cli
