#pragma once

// A mail message as the folder store keeps it: its bytes with CR LF line ends, where its top-level
// header fields are, and its body parts — the text/plain and text/html parts a person reads as the
// message — as places a copy may fill with other text. Every byte outside them (attachments, inline
// images, other alternatives, forwarded messages, signatures, boundaries, every other header) is carried
// as it is. Made once per message and never changed, so every copy of an item shares it.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/outlook/snapshots.h"

namespace solvane::cli {

// Limits on the structure of a message that is read: deeper or larger ones are refused as bad input,
// never read with unbounded recursion.
inline constexpr std::size_t kMaxPartDepth = 50;
inline constexpr std::size_t kMaxParts = 500;

enum class ETransferEncoding { k7Bit, k8Bit, kBinary, kQuotedPrintable, kBase64, kUuencode };

// A range of the message's bytes.
struct SByteRange {
  std::size_t nBegin = 0;
  std::size_t nEnd = 0;
};

struct SHeaderField {
  std::string strName;  // lower case
  SByteRange bytes;     // the whole field, its name, folded lines and final CR LF included
};

struct SBodyPart {
  bool bHtml = false;
  bool bSigned = false;  // inside a signed part: it never changes, so a macro in it is refused by the run
  std::string strWhere;  // where it stands, as a message names it: "part 2 (text/html)"
  // The fields a copy writes for the part, in order (for the top-level part only Content-Type and
  // Content-Transfer-Encoding: its other fields belong to the message), and where the two are among them.
  std::vector<SByteRange> arrFields;
  std::ptrdiff_t nContentTypeField = -1;
  std::ptrdiff_t nTransferField = -1;
  SByteRange content;    // the encoded content after the blank line
  SByteRange whole;      // the part's bytes as they stand in the message (empty for the top-level part)
  std::string strCharset;  // as declared, lower case; empty when none was
  ETransferEncoding eEncoding = ETransferEncoding::k7Bit;
  std::string strUtf8ContentType;  // the Content-Type field with charset=utf-8, for text its charset lacks
  std::vector<std::string> arrDelimiters;  // "--" and the boundary of each multipart around the part
  sim::CSharedText strText;        // the decoded text, shared with the item that shows it
};

// A closing delimiter line a copy writes where the message has none: its text goes before byte nAt.
struct SClosing {
  std::size_t nAt = 0;
  std::string strText;  // CR LF, "--", the boundary and "--" (and CR LF after it at the message's end)
};

class CMimeMessage : public sim::IMessageRest {
 public:
  std::string strBytes;
  std::vector<SHeaderField> arrFields;  // the top-level header fields
  std::size_t nBodyBegin = 0;           // after the top-level blank line
  bool bTopIsBodyPart = false;          // the whole body is one text part: arrParts[0]
  std::vector<SBodyPart> arrParts;      // in the order they stand in the message
  // The closing delimiter lines the message lacks (a multipart cut at its end, as some mail programs
  // write it), in byte order: every copy writes them, so it is closed where the original was read as closed.
  std::vector<SClosing> arrClosings;
  std::string strBodyCharset;           // the first body part's declared charset, for raw header bytes
  // What a copy writes as it is: every top-level field but those a copy writes anew or leaves out.
  std::string strKeptFields;
  // The subject and recipients as read, so a copy that keeps them writes their original fields.
  std::u16string strSubject;
  std::vector<sim::SRecipientInfo> arrRecipients;

  std::string_view Bytes(SByteRange range) const {
    return std::string_view(strBytes).substr(range.nBegin, range.nEnd - range.nBegin);
  }
};

// Reads the structure of a message. Throws CBadInput (cli/mime/eml_message.h) for a message that
// cannot be carried faithfully or cannot be personalised safely, with one line naming the part.
// Fills in everything but strSubject and arrRecipients, which the reader of the header texts sets.
// The bytes are taken, so a large message is not held twice while it is read.
std::shared_ptr<CMimeMessage> ParseMimeMessage(std::string bytes);

// Whether a copy writes the top-level field of that (lower-case) name anew (Subject, the recipients,
// Date, Message-ID) or leaves it out, as it belongs to one transmission or one recipient of the original.
bool IsFieldOfOneCopy(std::string_view name);

// The value of a header field without its name, unfolded: CR LF before a blank removed.
std::string UnfoldedValue(std::string_view field);

}  // namespace solvane::cli
