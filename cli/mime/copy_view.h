#pragma once

// What a person sees of one written copy (RFC 5322 and MIME, CR LF): read back from its bytes, so a
// preview shows exactly what a send delivers.
//
// The text is the first text/plain part that is not an attachment, wherever it sits among mixed,
// related and alternative parts; without one, the first such text/html part as readable text. Its lines
// end with LF. A forwarded message's own text is not looked into.
//
// An attachment is a part, or a forwarded message/rfc822, that is disposed as an attachment or carries
// a file name (a Content-Disposition filename or a Content-Type name): the message's own files and each
// person's alike, and an inline image with a Content-ID when it is named. An unnamed inline part (an
// image that only the HTML shows) is part of the text, not an attachment, and neither is the signature
// of a signed message.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace solvane::cli {

struct SCopyAttachment {
  std::u16string strName;  // decoded; "(no name, <content type>)" for an unnamed one
  std::uint64_t nSize = 0;  // bytes once its transfer encoding is undone

  bool operator==(const SCopyAttachment&) const = default;
};

struct SCopyView {
  std::u16string strTo;       // the To field decoded, as "Name <address>, ..."
  std::u16string strSubject;  // decoded, on one line
  std::u16string strText;
  std::vector<SCopyAttachment> arrAttachments;  // in the order the copy holds them
};

// Reads a copy as written. StartGMime must have been called. Throws CBadInput when the bytes are not a
// mail message, or when its text cannot be decoded.
SCopyView ReadCopyView(std::string_view bytes);

}  // namespace solvane::cli
