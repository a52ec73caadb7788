#pragma once

// Mail messages as .eml files (RFC 5322 with MIME), read into what the simulated Outlook holds of a
// message and written back from it. Parsing and writing are GMime's; StartGMime must have been called.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sim/outlook.h"
#include "sim/outlook_snapshots.h"

namespace solvane::cli {

// Input that cannot be used, with one line saying what is wrong (the caller says where).
class CBadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A header that names more people than this is refused: longer lists belong in an address file.
inline constexpr std::size_t kMaxAddressesPerHeader = 1000;

// What a message holds that the simulated Outlook does not model and every copy made from it carries:
// the sender and the reply address as header values (UTF-8, as GMime formats them), and the address the
// SMTP envelope names as sender.
struct SSenderHeaders {
  std::string From;
  std::string ReplyTo;
  std::string EnvelopeFrom;  // the first From mailbox's address; empty without one
};

struct SEmlMessage {
  // Subject, bodies, body format and the To, Cc and Bcc recipients, groups as distribution lists.
  sim::SNewMail Mail;
  SSenderHeaders Sender;
};

// Reads one message. A text/plain body gives body format 1; text/html (Body then its readable text) and
// multipart/alternative give format 2. Throws CBadInput for bytes that are not a message, header bytes
// that are not UTF-8, a body that is neither of those (attachments included), body text that is not valid
// in its character set, and a header naming more than kMaxAddressesPerHeader people.
SEmlMessage ReadEml(std::string_view bytes);

// Whether a written message keeps its Bcc header: a stored item does, a message handed to the transport
// does not (the envelope reaches those people; the header would tell the others).
enum class EBccHeader { kKeep, kDrop };

// Writes messages from one sender. Each is written with CR LF line ends: the sender's headers, To, Cc
// (and Bcc) with distribution lists as groups, Subject, a Date of now and a new Message-ID, then the
// body by its format: text/plain for format 1, multipart/alternative of the HTML body's readable text
// and the HTML body otherwise. What every message shares (the parsed sender, the time zone, the
// Message-ID's unique part) is made once.
class CEmlWriter {
 public:
  explicit CEmlWriter(SSenderHeaders sender);
  ~CEmlWriter();
  CEmlWriter(const CEmlWriter&) = delete;
  CEmlWriter& operator=(const CEmlWriter&) = delete;

  std::string Write(const sim::SMailInfo& mail, EBccHeader bcc);
  const SSenderHeaders& Sender() const { return m_sender; }

 private:
  struct SShared;

  SSenderHeaders m_sender;
  std::unique_ptr<SShared> m_spShared;
};

}  // namespace solvane::cli
