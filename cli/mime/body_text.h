#pragma once

// The text of a body part and back: transfer encodings (GMime's coders) and character sets (iconv).

#include <string>
#include <string_view>
#include <vector>

#include "cli/mime/mime_message.h"

namespace solvane::cli {

// The bytes with every line break CR LF: a lone LF becomes CR LF.
std::string WithCrLf(std::string_view bytes);
// Whether the bytes hold an LF without a CR before it.
bool HasLoneLf(std::string_view bytes);

// The part's content decoded: its transfer encoding undone, its character set converted. A part that
// declares no character set or US-ASCII and holds bytes that are not UTF-8 is read as Windows-1252, as
// mail programs read it. Throws CBadInput naming `where` for bytes that are not valid in the declared
// character set, a character set that is not known, or NUL characters.
std::u16string DecodeBodyText(std::string_view content, ETransferEncoding encoding, const std::string& strCharset,
                              const std::string& where);

// A part's text encoded for a copy: in the part's character set when every character fits it, otherwise
// in UTF-8; in the part's transfer encoding unless its text no longer fits a 7bit (or 8bit) part, which
// then becomes quoted-printable. Line breaks are CR LF: a lone CR or LF in the text becomes one.
// Text that would hold a line starting with a delimiter of a multipart around the part, which would end
// the part there, is written in base64, whose lines never start so.
struct SEncodedText {
  std::string strContent;
  bool bUtf8 = false;  // the character set had to become UTF-8
  ETransferEncoding eEncoding = ETransferEncoding::k7Bit;
  bool bNewEncoding = false;  // eEncoding is not the part's own: the part needs a new transfer encoding field
};

// The value of a Content-Transfer-Encoding field for the encoding.
std::string_view TransferEncodingName(ETransferEncoding encoding);
SEncodedText EncodeBodyText(std::u16string_view text, const SBodyPart& part);

}  // namespace solvane::cli
