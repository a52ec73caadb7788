#include <gmime/gmime.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "cli/store/eml_message.h"
#include "cli/store/gobject_ref.h"
#include "cli/store/html_text.h"
#include "cli/store/q_encoding.h"
#include "host/mail_item.h"
#include "sim/outlook_values.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

GMimeAddressType AddressType(std::int32_t nType) {
  switch (nType) {
    case sim::olCC:
      return GMIME_ADDRESS_TYPE_CC;
    case sim::olBCC:
      return GMIME_ADDRESS_TYPE_BCC;
    default:
      return GMIME_ADDRESS_TYPE_TO;
  }
}

// The text as Q-encoded words of UTF-8, each at most 75 characters long and holding whole characters
// only. Q rather than base64: GMime joins neighbouring base64 words before decoding them, and a padded
// one ends the text.
std::string EncodedWords(std::string_view text) {
  constexpr std::string_view kStart = "=?utf-8?q?";
  constexpr std::size_t kMaxWord = 75;
  std::string strWords;
  std::string strWord;
  const auto endWord = [&] {
    strWords += (strWords.empty() ? "" : " ") + std::string(kStart) + strWord + "?=";
    strWord.clear();
  };
  std::string strChar;
  for (std::size_t n = 0; n < text.size();) {
    std::size_t nEnd = n + 1;
    while (nEnd < text.size() && (static_cast<unsigned char>(text[nEnd]) & 0xC0) == 0x80) ++nEnd;  // its tail
    strChar.clear();
    AppendQEncoded(strChar, text.substr(n, nEnd - n));
    n = nEnd;
    if (!strWord.empty() && kStart.size() + strWord.size() + strChar.size() + 2 > kMaxWord) endWord();
    strWord += strChar;
  }
  if (!strWord.empty()) endWord();
  return strWords;
}

// A header's text as GMime should be given it: as it is, or as encoded words made here when it holds
// `unsafe`. GMime writes text that looks like an encoded word as it is, to be decoded when read again;
// and in the Q-encoded words it makes of a long or non-ASCII display name it leaves '=' bare, so that
// "=Ba" in an accented "Cafe=Bar" reads back as one Latin-1 character.
std::string HeaderText(const std::u16string& strText, std::string_view unsafe) {
  const std::string strUtf8 = text::ToUtf8(strText);
  return strUtf8.find(unsafe) == std::string::npos ? strUtf8 : EncodedWords(strUtf8);
}
constexpr std::string_view kUnsafeInName = "=";
constexpr std::string_view kUnsafeInSubject = "=?";

// A person's mailbox; a name that only repeats the address is left out, as the reader adds it back.
InternetAddress* NewMailbox(const sim::SRecipientInfo& recipient) {
  const std::string strAddress = text::ToUtf8(recipient.Address);
  const std::string strName =
      recipient.Name == recipient.Address ? std::string() : HeaderText(recipient.Name, kUnsafeInName);
  return internet_address_mailbox_new(strName.empty() ? nullptr : strName.c_str(), strAddress.c_str());
}

void AddRecipients(GMimeMessage* pMessage, const sim::SMailInfo& mail, EBccHeader bcc) {
  for (const sim::SRecipientInfo& recipient : mail.Recipients) {
    if (recipient.Type == sim::olBCC && bcc == EBccHeader::kDrop) continue;
    // A distribution list is a group; the members it held are not part of the item's recipients.
    InternetAddress* pAddress = recipient.IsList
                                    ? internet_address_group_new(HeaderText(recipient.Name, kUnsafeInName).c_str())
                                    : NewMailbox(recipient);
    internet_address_list_add(g_mime_message_get_addresses(pMessage, AddressType(recipient.Type)), pAddress);
    g_object_unref(pAddress);
  }
}

GRef<InternetAddressList> ParseAddresses(const std::string& strValue) {
  return GRef<InternetAddressList>(strValue.empty() ? nullptr : internet_address_list_parse(nullptr, strValue.c_str()));
}

GMimeObject* NewTextPart(const char* pszSubtype, const std::u16string& strText) {
  GMimeTextPart* pPart = g_mime_text_part_new_with_subtype(pszSubtype);
  g_mime_text_part_set_text(pPart, text::ToUtf8(strText).c_str());
  g_mime_part_set_content_encoding(GMIME_PART(pPart),
                                   g_mime_part_get_best_content_encoding(GMIME_PART(pPart), GMIME_ENCODING_CONSTRAINT_7BIT));
  return GMIME_OBJECT(pPart);
}

GMimeObject* NewBody(const sim::SMailInfo& mail) {
  if (mail.BodyFormat != host::olFormatHTML && mail.BodyFormat != host::olFormatRichText) {
    return NewTextPart("plain", mail.Body);
  }
  // The HTML body is what the copy was personalised in, so the plain alternative is made from it.
  GMimeMultipart* pAlternative = g_mime_multipart_new_with_subtype("alternative");
  const GRef<GMimeObject> spPlain = Adopt(NewTextPart("plain", HtmlToText(mail.HTMLBody)));
  const GRef<GMimeObject> spHtml = Adopt(NewTextPart("html", mail.HTMLBody));
  g_mime_multipart_add(pAlternative, spPlain.get());
  g_mime_multipart_add(pAlternative, spHtml.get());
  return GMIME_OBJECT(pAlternative);
}

// The domain of the sender's address names the Message-ID; without one, a name that cannot exist.
std::string MessageIdDomain(const std::string& strEnvelopeFrom) {
  const std::size_t nAt = strEnvelopeFrom.rfind('@');
  return nAt == std::string::npos || nAt + 1 == strEnvelopeFrom.size() ? "solvane.invalid"
                                                                       : strEnvelopeFrom.substr(nAt + 1);
}

// What makes this writer's Message-IDs unlike any other's: when it started, its process, a random word.
std::string UniquePart() {
  const auto nMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // At most 16 + 1 + 8 + 1 + 8 characters and the terminator, 35 in all, so the text is not cut.
  char sz[64];
  std::snprintf(sz, sizeof sz, "%llx.%x.%08x", static_cast<unsigned long long>(nMicros), static_cast<unsigned>(::getpid()),
                static_cast<unsigned>(std::random_device{}()));
  return sz;
}

}  // namespace

struct CEmlWriter::SShared {
  GRef<InternetAddressList> spFrom;
  GRef<InternetAddressList> spReplyTo;
  GTimeZone* pZone = g_time_zone_new_local();
  GMimeFormatOptions* pOptions = g_mime_format_options_new();
  std::string strIdPrefix;
  std::string strIdDomain;
  std::uint64_t nNextId = 1;

  ~SShared() {
    g_time_zone_unref(pZone);
    g_mime_format_options_free(pOptions);
  }
};

CEmlWriter::CEmlWriter(SSenderHeaders sender) : m_sender(std::move(sender)), m_spShared(std::make_unique<SShared>()) {
  m_spShared->spFrom = ParseAddresses(m_sender.From);
  m_spShared->spReplyTo = ParseAddresses(m_sender.ReplyTo);
  g_mime_format_options_set_newline_format(m_spShared->pOptions, GMIME_NEWLINE_FORMAT_DOS);
  m_spShared->strIdPrefix = "solvane." + UniquePart() + ".";
  m_spShared->strIdDomain = "@" + MessageIdDomain(m_sender.EnvelopeFrom);
}

CEmlWriter::~CEmlWriter() = default;

std::string CEmlWriter::Write(const sim::SMailInfo& mail, EBccHeader bcc) {
  SShared& shared = *m_spShared;
  const GRef<GMimeMessage> spMessage = Adopt(g_mime_message_new(TRUE));
  GMimeMessage* pMessage = spMessage.get();
  if (shared.spFrom) internet_address_list_append(g_mime_message_get_from(pMessage), shared.spFrom.get());
  if (shared.spReplyTo) internet_address_list_append(g_mime_message_get_reply_to(pMessage), shared.spReplyTo.get());
  AddRecipients(pMessage, mail, bcc);
  g_mime_message_set_subject(pMessage, HeaderText(mail.Subject, kUnsafeInSubject).c_str(), "utf-8");
  GDateTime* pNow = g_date_time_new_now(shared.pZone);
  g_mime_message_set_date(pMessage, pNow);
  g_date_time_unref(pNow);
  const std::string strId = shared.strIdPrefix + std::to_string(shared.nNextId++) + shared.strIdDomain;
  g_mime_message_set_message_id(pMessage, strId.c_str());
  const GRef<GMimeObject> spBody = Adopt(NewBody(mail));
  g_mime_message_set_mime_part(pMessage, spBody.get());

  const GRef<GMimeStream> spStream = Adopt(g_mime_stream_mem_new());
  g_mime_object_write_to_stream(GMIME_OBJECT(pMessage), shared.pOptions, spStream.get());
  GByteArray* pBytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(spStream.get()));
  return std::string(reinterpret_cast<const char*>(pBytes->data), pBytes->len);
}

}  // namespace solvane::cli
