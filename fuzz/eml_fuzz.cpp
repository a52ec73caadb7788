// Any bytes as an .eml file: reading either refuses them with CBadInput or gives a message whose body
// format is the one its text parts call for, whose texts are well-formed UTF-16 without NUL, whose
// recipients are well-formed people and lists within the per-header limit, and which, written back by the
// store's writer and read again, as it was and as a personalised copy, keeps its subject, recipients, the
// lines of its bodies and its other text parts.

#include <gmime/gmime.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/mime/eml_message.h"
#include "cli/mime/gobject_ref.h"
#include "cli/mime/html_text.h"
#include "cli/mime/mime_message.h"
#include "fuzz_input.h"
#include "host/mail_item.h"
#include "sim/outlook/values.h"

namespace solvane::fuzz {
namespace {

using cli::GRef;

bool IsWellFormed(std::u16string_view text) {
  for (std::size_t n = 0; n < text.size(); ++n) {
    const char16_t unit = text[n];
    if (unit == 0) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (n + 1 == text.size() || text[n + 1] < 0xDC00 || text[n + 1] > 0xDFFF) return false;
      ++n;
    }
  }
  return true;
}

void RequireText(std::u16string_view text, const char* property) { Require(IsWellFormed(text), property, text); }

// Whether GMime's own parse of the same bytes finds a text/html part that is the sender's text: not an
// attachment (so disposed, or given a file name), and not inside a forwarded message, a digest or a
// report, which are carried whole.
bool HasHtmlText(GMimeObject* pObject) {
  GMimeContentType* pType = g_mime_object_get_content_type(pObject);
  if (GMIME_IS_MULTIPART(pObject)) {
    if (g_mime_content_type_is_type(pType, "multipart", "digest") || g_mime_content_type_is_type(pType, "multipart", "report")) {
      return false;
    }
    GMimeMultipart* pMultipart = GMIME_MULTIPART(pObject);
    for (int n = 0; n < g_mime_multipart_get_count(pMultipart); ++n) {
      if (HasHtmlText(g_mime_multipart_get_part(pMultipart, n))) return true;
    }
    return false;
  }
  if (!GMIME_IS_PART(pObject) || !g_mime_content_type_is_type(pType, "text", "html")) return false;
  GMimePart* pPart = GMIME_PART(pObject);
  return !g_mime_part_is_attachment(pPart) && !g_mime_part_get_filename(pPart);
}

// Whether every line of a header block is a header field or a field's folded line, and no block has two
// Content-Type fields: the message's own block (after an mbox "From " line) and the block after each line
// that may be a delimiter ("--..."). GMime reads past a line that is neither and takes the last
// Content-Type, where the reader, as other mail readers do, takes such a line as the start of the body
// and the first Content-Type; only messages without either are compared with GMime's reading.
bool HeaderLinesAreFields(std::string_view bytes) {
  if (bytes.starts_with("From ")) bytes.remove_prefix(std::min(bytes.size(), bytes.find('\n') + 1));
  bool bInHeader = true;
  int nContentTypes = 0;
  while (!bytes.empty()) {
    const std::size_t nEnd = std::min(bytes.size(), bytes.find('\n'));
    std::string_view line = bytes.substr(0, nEnd);
    if (line.ends_with('\r')) line.remove_suffix(1);
    bytes.remove_prefix(std::min(bytes.size(), nEnd + 1));
    if (!bInHeader) {
      bInHeader = line.starts_with("--");
      nContentTypes = 0;
      continue;
    }
    if (line.empty()) {
      bInHeader = false;
      continue;
    }
    const std::size_t nColon = line.find(':');
    const bool bFolded = line.front() == ' ' || line.front() == '\t';
    const std::string_view name = line.substr(0, nColon == std::string_view::npos ? 0 : nColon);
    const bool bField = !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) { return ch > ' ' && ch <= '~'; });
    if (!bFolded && !bField) return false;
    if (bField && name.size() == 12 && g_ascii_strncasecmp(name.data(), "content-type", 12) == 0 && ++nContentTypes > 1) {
      return false;
    }
  }
  return true;
}

// The format the message's parts call for: HTML when one of its text parts is HTML, plain otherwise.
std::int32_t ExpectedFormat(std::string_view bytes) {
  const GRef<GMimeStream> spStream = cli::Adopt(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  const GRef<GMimeParser> spParser = cli::Adopt(g_mime_parser_new_with_stream(spStream.get()));
  const GRef<GMimeMessage> spMessage = cli::Adopt(g_mime_parser_construct_message(spParser.get(), nullptr));
  GMimeObject* pBody = spMessage ? g_mime_message_get_mime_part(spMessage.get()) : nullptr;
  return pBody && HasHtmlText(pBody) ? host::olFormatHTML : host::olFormatPlain;
}

void CheckPerson(const sim::SNewRecipient& person) {
  RequireText(person.Name, "a name is well-formed UTF-16");
  RequireText(person.Address, "an address is well-formed UTF-16");
  Require(!person.Members, "a person is no list", person.Name);
  Require(!person.Name.empty() || person.Address.empty(), "a person without a name shows the address", person.Address);
}

void CheckRecipients(const std::vector<sim::SNewRecipient>& arrRecipients) {
  std::size_t arrPeople[3] = {};
  std::int32_t nLastType = sim::olTo;
  for (const sim::SNewRecipient& recipient : arrRecipients) {
    Require(recipient.Type == sim::olTo || recipient.Type == sim::olCC || recipient.Type == sim::olBCC,
            "a recipient is To, Cc or Bcc");
    Require(recipient.Type >= nLastType, "recipients come in header order: To, then Cc, then Bcc");
    nLastType = recipient.Type;
    std::size_t& nPeople = arrPeople[recipient.Type - sim::olTo];
    if (!recipient.Members) {
      CheckPerson(recipient);
      ++nPeople;
      continue;
    }
    RequireText(recipient.Name, "a list's name is well-formed UTF-16");
    Require(recipient.Address.empty(), "a list has no address of its own", recipient.Address);
    for (const sim::SNewRecipient& member : *recipient.Members) {
      CheckPerson(member);
      Require(member.Type == recipient.Type, "a member has its list's type");
    }
    nPeople += recipient.Members->size();
  }
  for (const std::size_t nPeople : arrPeople) {
    Require(nPeople <= cli::kMaxAddressesPerHeader, "no header names more people than the limit");
  }
}

// A text's lines with LF ends, the last one ended too. Mail lines end with CR LF and a text part ends
// with a line end, so writing turns a bare LF or CR into CR LF and ends an unended last line.
std::u16string Lines(std::u16string_view text) {
  std::u16string result;
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (text[n] != u'\r') {
      result.push_back(text[n]);
    } else if (n + 1 == text.size() || text[n + 1] != u'\n') {
      result.push_back(u'\n');
    }
  }
  if (!result.empty() && result.back() != u'\n') result.push_back(u'\n');
  return result;
}

bool SameLines(std::u16string_view a, std::u16string_view b) { return Lines(a) == Lines(b); }

// The message as the simulated Outlook would hold it once created, with the whole message as its rest:
// lists are entries of their own, their members are not the item's recipients.
sim::SMailInfo AsItem(const sim::SNewMail& mail) {
  sim::SMailInfo item{mail.Subject, mail.Body, mail.HTMLBody, mail.BodyFormat, false, false, {}, mail.Rest};
  for (const sim::SNewRecipient& recipient : mail.Recipients) {
    item.Recipients.push_back({recipient.Name, recipient.Address, recipient.Type, recipient.Members.has_value()});
  }
  return item;
}

// The recipients as one line, to show what was lost.
std::u16string Listing(const std::vector<sim::SRecipientInfo>& arrRecipients) {
  std::u16string listing;
  for (const sim::SRecipientInfo& recipient : arrRecipients) {
    listing += std::u16string(1, u'0' + static_cast<char16_t>(recipient.Type)) + (recipient.IsList ? u" list " : u" ") +
               recipient.Name + u" <" + recipient.Address + u">; ";
  }
  return listing;
}

// Writes the item and reads it again: its texts and recipients are what was written, and so is every
// text part the item's texts do not stand for.
void CheckWrittenAs(cli::CEmlWriter& writer, const sim::SMailInfo& item, std::string_view what) {
  const cli::SEmlMessage read = cli::ReadEml(writer.Write(item, cli::EBccHeader::kKeep));
  const sim::SMailInfo again = AsItem(read.Mail);
  const std::u16string strWhat(what.begin(), what.end());
  Require(again.Subject == item.Subject, "the subject survives writing and reading", strWhat + u": " + again.Subject.Text());
  Require(again.BodyFormat == item.BodyFormat, "the body format survives writing and reading", strWhat);
  if (item.BodyFormat == host::olFormatPlain) {
    Require(SameLines(again.Body, item.Body), "a plain body survives writing and reading", strWhat + u": " + again.Body.Text());
  } else {
    Require(SameLines(again.HTMLBody, item.HTMLBody), "an HTML body survives writing and reading",
            strWhat + u": " + again.HTMLBody.Text());
  }
  Require(again.Recipients == item.Recipients, "the recipients survive writing and reading",
          strWhat + u": " + Listing(item.Recipients) + u"| " + Listing(again.Recipients));
  const auto& original = dynamic_cast<const cli::CMimeMessage&>(*item.Rest);
  const auto& written = dynamic_cast<const cli::CMimeMessage&>(*read.Mail.Rest);
  Require(original.arrParts.size() == written.arrParts.size(), "every text part survives writing and reading", strWhat);
  // The part the item's body text stands for: the first of the item's kind.
  const bool bHtml = item.BodyFormat != host::olFormatPlain;
  const auto itBody = std::find_if(original.arrParts.begin(), original.arrParts.end(),
                                   [&](const cli::SBodyPart& part) { return part.bHtml == bHtml; });
  for (std::size_t n = 0; n < original.arrParts.size() && n < written.arrParts.size(); ++n) {
    if (original.arrParts.begin() + static_cast<std::ptrdiff_t>(n) == itBody) continue;
    Require(SameLines(original.arrParts[n].strText, written.arrParts[n].strText),
            "a text part the item's texts do not stand for is written as it was", written.arrParts[n].strText);
  }
}

void CheckRoundTrip(const cli::SEmlMessage& message) {
  const sim::SMailInfo item = AsItem(message.Mail);
  cli::CEmlWriter writer(message.Sender);
  CheckWrittenAs(writer, item, "unchanged");
  // As a personalised copy: one recipient, and texts that need another character set (the body's only
  // where the message has a text part for it).
  const auto& parts = dynamic_cast<const cli::CMimeMessage&>(*item.Rest).arrParts;
  sim::SMailInfo copy = item;
  copy.Subject = copy.Subject.Text() + (copy.Subject.empty() ? u"\u00C5sa \u0416" : u" \u00C5sa \u0416");
  if (!parts.empty()) {
    sim::CSharedText& body = copy.BodyFormat == host::olFormatPlain ? copy.Body : copy.HTMLBody;
    body = body.Text() + u"\r\nfor \u00C5sa \u0416\r\n";
  }
  copy.Recipients = {{u"\u00C5sa", u"asa@example.org", sim::olTo, false}};
  const bool bSigned = std::any_of(parts.begin(), parts.end(), [](const cli::SBodyPart& part) { return part.bSigned; });
  if (!bSigned) CheckWrittenAs(writer, copy, "personalised");
}

void Check(std::string_view bytes) {
  cli::SEmlMessage message;
  try {
    message = cli::ReadEml(std::string(bytes));
  } catch (const cli::CBadInput&) {
    return;
  }
  const sim::SNewMail& mail = message.Mail;
  const bool bPlainAscii = std::all_of(bytes.begin(), bytes.end(), [](char ch) {
    return (ch >= ' ' && ch <= '~') || ch == '\r' || ch == '\n' || ch == '\t';
  });
  // GMime reads some malformed input otherwise than mail readers do (bytes of no character set in a
  // field name, a second Content-Type); it is the oracle only for well-formed text.
  if (bPlainAscii && HeaderLinesAreFields(bytes)) {
    Require(mail.BodyFormat == ExpectedFormat(bytes), "the body format is the one the content type calls for");
  }
  if (mail.BodyFormat == host::olFormatPlain) Require(mail.HTMLBody.empty(), "a plain message has no HTML body");
  RequireText(mail.Subject, "the subject is well-formed UTF-16");
  RequireText(mail.Body, "the body is well-formed UTF-16");
  RequireText(mail.HTMLBody, "the HTML body is well-formed UTF-16");
  CheckRecipients(mail.Recipients);
  CheckRoundTrip(message);
}

}  // namespace
}  // namespace solvane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  solvane::cli::StartGMime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  solvane::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
