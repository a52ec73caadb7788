// Any bytes as an .eml file: reading either refuses them with CBadInput or gives a message whose body
// format is the one its top-level content type calls for, whose texts are well-formed UTF-16 without NUL,
// whose recipients are well-formed people and lists within the per-header limit, and which, written back
// by the store's writer and read again, keeps its subject, recipients and the lines of its bodies.

#include <gmime/gmime.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/store/eml_message.h"
#include "cli/store/gobject_ref.h"
#include "cli/store/html_text.h"
#include "fuzz_input.h"
#include "host/mail_item.h"
#include "sim/outlook_values.h"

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

// The format the message's top-level part calls for, found by GMime's own parse of the same bytes:
// plain text gives 1, HTML gives 2, alternatives give 2 when one of them is HTML.
std::int32_t ExpectedFormat(std::string_view bytes) {
  const GRef<GMimeStream> spStream = cli::Adopt(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  const GRef<GMimeParser> spParser = cli::Adopt(g_mime_parser_new_with_stream(spStream.get()));
  const GRef<GMimeMessage> spMessage = cli::Adopt(g_mime_parser_construct_message(spParser.get(), nullptr));
  GMimeObject* pBody = spMessage ? g_mime_message_get_mime_part(spMessage.get()) : nullptr;
  if (!pBody) return host::olFormatPlain;
  GMimeContentType* pType = g_mime_object_get_content_type(pBody);
  if (g_mime_content_type_is_type(pType, "text", "html")) return host::olFormatHTML;
  if (!GMIME_IS_MULTIPART(pBody)) return host::olFormatPlain;
  GMimeMultipart* pMultipart = GMIME_MULTIPART(pBody);
  for (int n = 0; n < g_mime_multipart_get_count(pMultipart); ++n) {
    if (g_mime_content_type_is_type(g_mime_object_get_content_type(g_mime_multipart_get_part(pMultipart, n)), "text",
                                    "html")) {
      return host::olFormatHTML;
    }
  }
  return host::olFormatPlain;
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

// The message as the simulated Outlook would hold it once created: lists are entries of their own, their
// members are not the item's recipients.
sim::SMailInfo AsItem(const sim::SNewMail& mail) {
  sim::SMailInfo item{mail.Subject, mail.Body, mail.HTMLBody, mail.BodyFormat, false, false, {}};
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

void CheckRoundTrip(const cli::SEmlMessage& message) {
  const sim::SMailInfo item = AsItem(message.Mail);
  cli::CEmlWriter writer(message.Sender);
  const sim::SMailInfo again = AsItem(cli::ReadEml(writer.Write(item, cli::EBccHeader::kKeep)).Mail);
  Require(again.Subject == item.Subject, "the subject survives writing and reading", again.Subject);
  Require(again.BodyFormat == item.BodyFormat, "the body format survives writing and reading");
  if (item.BodyFormat == host::olFormatPlain) {
    Require(SameLines(again.Body, item.Body), "a plain body survives writing and reading", again.Body);
  } else {
    Require(SameLines(again.HTMLBody, item.HTMLBody), "an HTML body survives writing and reading", again.HTMLBody);
    Require(SameLines(again.Body, cli::HtmlToText(item.HTMLBody)), "the plain alternative written is the HTML body's text",
            again.Body);
  }
  Require(again.Recipients == item.Recipients, "the recipients survive writing and reading",
          Listing(item.Recipients) + u"| " + Listing(again.Recipients));
}

void Check(std::string_view bytes) {
  cli::SEmlMessage message;
  try {
    message = cli::ReadEml(bytes);
  } catch (const cli::CBadInput&) {
    return;
  }
  const sim::SNewMail& mail = message.Mail;
  Require(mail.BodyFormat == ExpectedFormat(bytes), "the body format is the one the content type calls for");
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
