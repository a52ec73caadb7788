#include <gmime/gmime.h>

#include <string>

#include "cli/store/eml_message.h"
#include "cli/store/gobject_ref.h"
#include "cli/store/html_text.h"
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

// A person's mailbox; a name that only repeats the address is left out, as the reader adds it back.
InternetAddress* NewMailbox(const sim::SRecipientInfo& recipient) {
  const std::string strAddress = text::ToUtf8(recipient.Address);
  const std::string strName = recipient.Name == recipient.Address ? std::string() : text::ToUtf8(recipient.Name);
  return internet_address_mailbox_new(strName.empty() ? nullptr : strName.c_str(), strAddress.c_str());
}

void AddRecipients(GMimeMessage* pMessage, const sim::SMailInfo& mail, EBccHeader bcc) {
  for (const sim::SRecipientInfo& recipient : mail.Recipients) {
    if (recipient.Type == sim::olBCC && bcc == EBccHeader::kDrop) continue;
    // A distribution list is a group; the members it held are not part of the item's recipients.
    InternetAddress* pAddress = recipient.IsList ? internet_address_group_new(text::ToUtf8(recipient.Name).c_str())
                                                 : NewMailbox(recipient);
    internet_address_list_add(g_mime_message_get_addresses(pMessage, AddressType(recipient.Type)), pAddress);
    g_object_unref(pAddress);
  }
}

void AddSenderList(GMimeMessage* pMessage, GMimeAddressType type, const std::string& strValue) {
  if (strValue.empty()) return;
  const GRef<InternetAddressList> spList = Adopt(internet_address_list_parse(nullptr, strValue.c_str()));
  if (spList) internet_address_list_append(g_mime_message_get_addresses(pMessage, type), spList.get());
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

}  // namespace

std::string WriteEml(const sim::SMailInfo& mail, const SSenderHeaders& sender, EBccHeader bcc) {
  const GRef<GMimeMessage> spMessage = Adopt(g_mime_message_new(TRUE));
  GMimeMessage* pMessage = spMessage.get();
  AddSenderList(pMessage, GMIME_ADDRESS_TYPE_FROM, sender.From);
  AddSenderList(pMessage, GMIME_ADDRESS_TYPE_REPLY_TO, sender.ReplyTo);
  AddRecipients(pMessage, mail, bcc);
  g_mime_message_set_subject(pMessage, text::ToUtf8(mail.Subject).c_str(), "utf-8");
  GDateTime* pNow = g_date_time_new_now_local();
  g_mime_message_set_date(pMessage, pNow);
  g_date_time_unref(pNow);
  const std::string strId = TakeGString(g_mime_utils_generate_message_id(MessageIdDomain(sender.EnvelopeFrom).c_str()));
  g_mime_message_set_message_id(pMessage, strId.c_str());
  const GRef<GMimeObject> spBody = Adopt(NewBody(mail));
  g_mime_message_set_mime_part(pMessage, spBody.get());

  GMimeFormatOptions* pOptions = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(pOptions, GMIME_NEWLINE_FORMAT_DOS);
  const GRef<GMimeStream> spStream = Adopt(g_mime_stream_mem_new());
  g_mime_object_write_to_stream(GMIME_OBJECT(pMessage), pOptions, spStream.get());
  g_mime_format_options_free(pOptions);
  GByteArray* pBytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(spStream.get()));
  return std::string(reinterpret_cast<const char*>(pBytes->data), pBytes->len);
}

}  // namespace solvane::cli
