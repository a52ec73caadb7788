#pragma once

// Mail messages as .eml files (RFC 5322 with MIME), read into what the simulated Outlook holds of a
// message and written back from it. StartGMime must have been called.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/errors/errors.h"
#include "sending/macro_template.h"
#include "sending/personalize_item.h"
#include "sim/outlook/outlook.h"
#include "sim/outlook/snapshots.h"

namespace solvane::cli {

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
  // Subject, bodies, body format and the To, Cc and Bcc recipients, groups as distribution lists (a
  // group of nobody, such as "undisclosed-recipients:;", as none); its Rest is the whole message (a
  // CMimeMessage), which every item made from it carries.
  sim::SNewMail Mail;
  SSenderHeaders Sender;
};

// Reads one message: a message of any structure that mail programs write (attachments, inline parts,
// alternatives, forwarded messages, digests, reports, signed parts) in any character set. An HTML body
// gives body format 2 with its plain alternative (or the HTML's readable text) as Body; a plain one
// gives format 1. Throws CBadInput for bytes that are not a message, a structure that cannot be carried
// faithfully (see ParseMimeMessage), a body text that is not valid in its character set, a To, Cc or
// Bcc entry that is not an address, and a header naming more than kMaxAddressesPerHeader people.
SEmlMessage ReadEml(std::string bytes);

// Whether a written message keeps its Bcc header: a stored item does, a message handed to the transport
// does not (the envelope reaches those people; the header would tell the others).
enum class EBccHeader { kKeep, kDrop };

class CMimeMessage;

// Writes items as messages: the item's whole message (its Rest) with a new Date and Message-ID, its
// recipients, its subject and the text of its body put in; every other byte of the original is carried
// as it is. A field the item did not change (the subject, the recipients) is written as it was. The
// item's body text fills the first HTML part of an HTML item or the first plain one of a plain item;
// a copy made for one person (its rest a CPersonalCopy) has its other text parts personalised for that
// person, and the person's own files added as attachments. An
// item without a Rest is written as a new message from the sender given here. Lines end in CR LF.
class CEmlWriter {
 public:
  explicit CEmlWriter(SSenderHeaders sender);
  ~CEmlWriter();
  CEmlWriter(const CEmlWriter&) = delete;
  CEmlWriter& operator=(const CEmlWriter&) = delete;

  // Throws CStoreError for a copy that cannot be written faithfully (an address that is not one).
  std::string Write(const sim::SMailInfo& mail, EBccHeader bcc);
  // The same into `strOut`, replacing what it held: a caller that writes message after message keeps one
  // buffer, so a large message costs no new memory for each copy.
  void WriteInto(std::string& strOut, const sim::SMailInfo& mail, EBccHeader bcc);
  const SSenderHeaders& Sender() const { return m_sender; }

 private:
  SSenderHeaders m_sender;
  std::string m_strIdPrefix;
  std::string m_strIdDomain;
  std::uint64_t m_nNextId = 1;
  // The other text parts of the message last written for a person, each split once into fixed text and
  // macros with the forms of its run; holding both keeps a part from being taken for another's.
  std::shared_ptr<const CMimeMessage> m_spCompiledFor;
  std::shared_ptr<const SMacroFormSet> m_spCompiledForms;
  std::vector<std::optional<CMacroTemplate>> m_arrCompiled;
};

}  // namespace solvane::cli
