#include <gmime/gmime.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/store/eml_message.h"
#include "cli/store/gobject_ref.h"
#include "cli/store/html_text.h"
#include "cli/store/q_encoding.h"
#include "host/mail_item.h"
#include "sim/outlook_values.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

std::u16string Utf16(const char* psz) { return psz ? text::FromUtf8(psz) : std::u16string(); }

// Every header's raw bytes must be UTF-8 (plain ASCII, RFC 2047 words, or RFC 6532 UTF-8).
void CheckHeaderBytes(GMimeObject* pObject) {
  GMimeHeaderList* pHeaders = g_mime_object_get_header_list(pObject);
  const int nCount = g_mime_header_list_get_count(pHeaders);
  for (int n = 0; n < nCount; ++n) {
    GMimeHeader* pHeader = g_mime_header_list_get_header_at(pHeaders, n);
    const char* pszRaw = g_mime_header_get_raw_value(pHeader);
    if (pszRaw && !g_utf8_validate(pszRaw, -1, nullptr)) {
      throw CBadInput(std::string("the ") + g_mime_header_get_name(pHeader) + " header holds bytes that are not UTF-8");
    }
  }
}

// The blanks a header value is folded at and unfolded from.
bool IsHeaderBlank(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n'; }

// The subject without blanks at either end, which GMime drops when it writes a header (a line break
// decoded from an encoded word as well).
std::u16string Subject(GMimeMessage* pMessage) {
  const std::u16string strRaw = Utf16(g_mime_message_get_subject(pMessage));
  const auto itStart = std::find_if_not(strRaw.begin(), strRaw.end(), IsHeaderBlank);
  const auto itEnd = std::find_if_not(strRaw.rbegin(), std::make_reverse_iterator(itStart), IsHeaderBlank).base();
  return std::u16string(itStart, itEnd);
}

// A display name as its words with one space between them. The blanks of a header name are not kept
// as they were: GMime folds a long quoted name inside its quotes and keeps the fold when reading it back,
// drops blanks at either end, and joins a quoted word and an encoded one with a single space.
std::u16string DisplayName(InternetAddress* pAddress) {
  const std::u16string strRaw = Utf16(internet_address_get_name(pAddress));
  std::u16string strName;
  strName.reserve(strRaw.size());
  for (std::size_t n = 0; n < strRaw.size();) {
    if (!IsHeaderBlank(strRaw[n])) {
      strName += strRaw[n++];
      continue;
    }
    while (n < strRaw.size() && IsHeaderBlank(strRaw[n])) ++n;
    if (!strName.empty() && n < strRaw.size()) strName += u' ';
  }
  return strName;
}

// A mailbox's address must be a single RFC 5322 address: text on both sides of an "@", and none of the
// blanks, controls or separators that a header uses between addresses. GMime keeps whatever it could not
// split, and such a text, written back into a header, would change who the message goes to.
void CheckMailboxAddress(const char* pszAddress, const char* pszHeader) {
  const std::string_view address = pszAddress ? pszAddress : "";
  const std::size_t nAt = address.rfind('@');
  const bool bSeparator = address.find_first_of(" \t\r\n,;:<>()[]\\") != std::string_view::npos;
  const bool bControl = std::any_of(address.begin(), address.end(), [](char ch) {
    return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
  });
  if (nAt == std::string_view::npos || nAt == 0 || nAt + 1 == address.size() || bSeparator || bControl) {
    throw CBadInput(std::string("the ") + pszHeader + " header names \"" + std::string(address) +
                    "\", which is not an e-mail address");
  }
}

sim::SNewRecipient MailboxRecipient(InternetAddress* pAddress, std::int32_t nType, const char* pszHeader) {
  const char* pszAddress = internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(pAddress));
  CheckMailboxAddress(pszAddress, pszHeader);
  std::u16string strAddress = Utf16(pszAddress);
  std::u16string strName = DisplayName(pAddress);
  // A mailbox without a display name shows its address, as a mail client does.
  if (strName.empty()) strName = strAddress;
  return {std::move(strName), std::move(strAddress), nType, std::nullopt};
}

// The recipients of one header: mailboxes as people, groups as distribution lists of their members.
void AddRecipients(GMimeMessage* pMessage, GMimeAddressType type, const char* pszHeader, std::int32_t nType,
                   std::vector<sim::SNewRecipient>& arrOut) {
  InternetAddressList* pList = g_mime_message_get_addresses(pMessage, type);
  std::size_t nPeople = 0;
  const int nCount = internet_address_list_length(pList);
  for (int n = 0; n < nCount; ++n) {
    InternetAddress* pAddress = internet_address_list_get_address(pList, n);
    if (INTERNET_ADDRESS_IS_GROUP(pAddress)) {
      sim::SNewRecipient group{DisplayName(pAddress), u"", nType, std::vector<sim::SNewRecipient>{}};
      InternetAddressList* pMembers = internet_address_group_get_members(INTERNET_ADDRESS_GROUP(pAddress));
      const int nMembers = internet_address_list_length(pMembers);
      for (int m = 0; m < nMembers; ++m) {
        InternetAddress* pMember = internet_address_list_get_address(pMembers, m);
        if (INTERNET_ADDRESS_IS_MAILBOX(pMember)) group.Members->push_back(MailboxRecipient(pMember, nType, pszHeader));
      }
      nPeople += group.Members->size();
      arrOut.push_back(std::move(group));
    } else {
      arrOut.push_back(MailboxRecipient(pAddress, nType, pszHeader));
      ++nPeople;
    }
    if (nPeople > kMaxAddressesPerHeader) {
      throw CBadInput(std::string("the ") + pszHeader + " header names more than " +
                      std::to_string(kMaxAddressesPerHeader) + " addresses; give long lists in an address file");
    }
  }
}

bool IsUtf8Charset(const char* pszCharset) {
  return !pszCharset || g_ascii_strcasecmp(pszCharset, "utf-8") == 0 || g_ascii_strcasecmp(pszCharset, "utf8") == 0 ||
         g_ascii_strcasecmp(pszCharset, "us-ascii") == 0;
}

// The part's text in UTF-8, its transfer encoding undone and its character set converted.
std::u16string PartText(GMimeTextPart* pPart) {
  const char* pszCharset = g_mime_text_part_get_charset(pPart);
  if (IsUtf8Charset(pszCharset)) {
    // Declared (or assumed) UTF-8: the bytes must be that, not guessed at.
    GMimeDataWrapper* pContent = g_mime_part_get_content(GMIME_PART(pPart));
    if (!pContent) return {};
    const GRef<GMimeStream> spStream = Adopt(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(pContent, spStream.get());
    GByteArray* pBytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(spStream.get()));
    const std::string_view bytes(reinterpret_cast<const char*>(pBytes->data), pBytes->len);
    if (!g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) {
      throw CBadInput("the body holds bytes that are not UTF-8");
    }
    return text::FromUtf8(bytes);
  }
  const std::string strText = TakeGString(g_mime_text_part_get_text(pPart));
  if (!g_utf8_validate(strText.data(), static_cast<gssize>(strText.size()), nullptr)) {
    throw CBadInput(std::string("the body is not valid ") + pszCharset + " text");
  }
  return text::FromUtf8(strText);
}

bool IsType(GMimeObject* pObject, const char* pszType, const char* pszSubtype) {
  return g_mime_content_type_is_type(g_mime_object_get_content_type(pObject), pszType, pszSubtype);
}

bool IsAttachment(GMimeObject* pObject) {
  return GMIME_IS_PART(pObject) && g_mime_part_is_attachment(GMIME_PART(pObject));
}

std::string TypeName(GMimeObject* pObject) {
  return TakeGString(g_mime_content_type_get_mime_type(g_mime_object_get_content_type(pObject)));
}

// A single text part: plain text, or HTML whose readable text stands in as the plain body.
void ReadTextPart(GMimeObject* pPart, sim::SNewMail& mail) {
  if (IsType(pPart, "text", "plain")) {
    mail.Body = PartText(GMIME_TEXT_PART(pPart));
    mail.BodyFormat = host::olFormatPlain;
    return;
  }
  mail.HTMLBody = PartText(GMIME_TEXT_PART(pPart));
  mail.Body = HtmlToText(mail.HTMLBody);
  mail.BodyFormat = host::olFormatHTML;
}

void ReadAlternatives(GMimeMultipart* pMultipart, sim::SNewMail& mail) {
  GMimeObject* pPlain = nullptr;
  GMimeObject* pHtml = nullptr;
  const int nCount = g_mime_multipart_get_count(pMultipart);
  for (int n = 0; n < nCount; ++n) {
    GMimeObject* pPart = g_mime_multipart_get_part(pMultipart, n);
    if (IsAttachment(pPart)) throw CBadInput("attachments are not supported");
    if (!pPlain && IsType(pPart, "text", "plain")) pPlain = pPart;
    if (!pHtml && IsType(pPart, "text", "html")) pHtml = pPart;
  }
  if (!pHtml) {
    if (!pPlain) throw CBadInput("the multipart/alternative body has neither a text/plain nor a text/html part");
    ReadTextPart(pPlain, mail);
    return;
  }
  ReadTextPart(pHtml, mail);
  if (pPlain) mail.Body = PartText(GMIME_TEXT_PART(pPlain));
}

void ReadBody(GMimeMessage* pMessage, sim::SNewMail& mail) {
  GMimeObject* pBody = g_mime_message_get_mime_part(pMessage);
  if (!pBody) return;  // a message of headers only has an empty body
  if (IsAttachment(pBody)) throw CBadInput("attachments are not supported");
  if (IsType(pBody, "text", "plain") || IsType(pBody, "text", "html")) {
    ReadTextPart(pBody, mail);
  } else if (GMIME_IS_MULTIPART(pBody) && IsType(pBody, "multipart", "alternative")) {
    ReadAlternatives(GMIME_MULTIPART(pBody), mail);
  } else if (GMIME_IS_MULTIPART(pBody) && IsType(pBody, "multipart", "mixed")) {
    throw CBadInput("attachments are not supported (the body is multipart/mixed)");
  } else {
    throw CBadInput("a " + TypeName(pBody) + " body is not supported; use text/plain, text/html or multipart/alternative");
  }
}

std::string AddressListText(InternetAddressList* pList) {
  return internet_address_list_length(pList) > 0 ? TakeGString(internet_address_list_to_string(pList, nullptr, FALSE))
                                                 : std::string();
}

SSenderHeaders ReadSender(GMimeMessage* pMessage) {
  SSenderHeaders sender;
  InternetAddressList* pFrom = g_mime_message_get_from(pMessage);
  sender.From = AddressListText(pFrom);
  sender.ReplyTo = AddressListText(g_mime_message_get_reply_to(pMessage));
  const int nCount = internet_address_list_length(pFrom);
  for (int n = 0; n < nCount && sender.EnvelopeFrom.empty(); ++n) {
    InternetAddress* pAddress = internet_address_list_get_address(pFrom, n);
    if (INTERNET_ADDRESS_IS_MAILBOX(pAddress)) {
      const char* pszAddress = internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(pAddress));
      if (pszAddress) sender.EnvelopeFrom = pszAddress;
    }
  }
  return sender;
}

// A message starts with a header field: a name of printable ASCII other than ':', then ':'.
bool StartsWithHeaderField(std::string_view bytes) {
  std::size_t n = 0;
  while (n < bytes.size() && bytes[n] > ' ' && bytes[n] <= '~' && bytes[n] != ':') ++n;
  return n > 0 && n < bytes.size() && bytes[n] == ':';
}

// A well-formed base64 word at the start of `text` ("=?charset?b?...?=" in whole groups of four with
// padding only at the end): its length in `text`, its character set, its bytes and whether it is padded.
struct SBase64Word {
  std::size_t nLength = 0;
  std::string_view charset;
  std::string strBytes;
  bool bPadded = false;
};

std::optional<SBase64Word> Base64WordAt(std::string_view text) {
  if (!text.starts_with("=?")) return std::nullopt;
  std::size_t nCharsetEnd = 2;
  while (nCharsetEnd < text.size() && text[nCharsetEnd] > ' ' && text[nCharsetEnd] <= '~' && text[nCharsetEnd] != '?') {
    ++nCharsetEnd;
  }
  const std::string_view marks = text.substr(nCharsetEnd, 3);
  if (nCharsetEnd == 2 || (marks != "?b?" && marks != "?B?")) return std::nullopt;
  const std::size_t nStart = nCharsetEnd + 3;
  const std::size_t nEnd =
      text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=", nStart);
  if (nEnd == std::string_view::npos || !text.substr(nEnd).starts_with("?=")) return std::nullopt;
  const std::string strEncoded(text.substr(nStart, nEnd - nStart));
  const std::size_t nData = strEncoded.find_last_not_of('=') + 1;  // 0 when it is all padding
  if (nData == 0 || strEncoded.size() % 4 != 0 || strEncoded.size() - nData > 2 ||
      strEncoded.find('=') < nData) {
    return std::nullopt;
  }
  gsize nBytes = 0;
  guchar* pBytes = g_base64_decode(strEncoded.c_str(), &nBytes);
  std::string strBytes(reinterpret_cast<const char*>(pBytes), nBytes);
  g_free(pBytes);
  return SBase64Word{nEnd + 2, text.substr(2, nCharsetEnd - 2), std::move(strBytes), nData < strEncoded.size()};
}

// A header field's text with each padded base64 word that blanks and another encoded word follow made
// the Q word of the same bytes. A word right after '@', '.' or '<' is part of an address, which GMime
// does not decode, and is left as it is; so are words run together, which may be an address's too.
std::string WithPaddedBase64WordsAsQ(std::string_view field) {
  std::string strOut;
  strOut.reserve(field.size());
  for (std::size_t n = 0; n < field.size();) {
    const bool bInAddress = n > 0 && std::string_view("@.<").find(field[n - 1]) != std::string_view::npos;
    const std::optional<SBase64Word> word = bInAddress ? std::nullopt : Base64WordAt(field.substr(n));
    const std::size_t nAfter = word ? n + word->nLength : n + 1;
    const std::size_t nNext = field.find_first_not_of(" \t\r\n", nAfter);
    if (!word || !word->bPadded || nNext == nAfter || nNext == std::string_view::npos ||
        !field.substr(nNext).starts_with("=?")) {
      strOut += field.substr(n, nAfter - n);
    } else {
      strOut += "=?";
      strOut += word->charset;
      strOut += "?q?";
      AppendQEncoded(strOut, word->strBytes);
      strOut += "?=";
    }
    n = nAfter;
  }
  return strOut;
}

// The message with the fields this reader takes texts from mended for GMime, which joins neighbouring
// base64 words and decodes them as one text that ends at the first padding: "=?utf-8?b?SGVsbG8=?=
// =?utf-8?b?IHdvcmxk?=" reads as "Hello". Mail clients write such words for every long non-ASCII
// subject or name; GMime joins Q words without that fault.
std::string WithHeaderWordsMended(std::string_view bytes) {
  constexpr std::string_view kTextFields[] = {"subject", "to", "cc", "bcc", "from", "reply-to"};
  std::string strOut;
  strOut.reserve(bytes.size());
  std::size_t n = 0;
  // Field by field, up to the first line that is neither a field nor a field's continuation.
  while (n < bytes.size() && StartsWithHeaderField(bytes.substr(n))) {
    std::size_t nEnd = n;
    do {
      const std::size_t nLineEnd = bytes.find('\n', nEnd);
      nEnd = nLineEnd == std::string_view::npos ? bytes.size() : nLineEnd + 1;
    } while (nEnd < bytes.size() && (bytes[nEnd] == ' ' || bytes[nEnd] == '\t'));
    const std::string_view field = bytes.substr(n, nEnd - n);
    const std::string_view name = field.substr(0, field.find(':'));
    const bool bText = std::any_of(std::begin(kTextFields), std::end(kTextFields), [&](std::string_view known) {
      return name.size() == known.size() && g_ascii_strncasecmp(name.data(), known.data(), known.size()) == 0;
    });
    strOut += bText ? WithPaddedBase64WordsAsQ(field) : std::string(field);
    n = nEnd;
  }
  strOut += bytes.substr(n);
  return strOut;
}

}  // namespace

SEmlMessage ReadEml(std::string_view bytes) {
  if (bytes.empty()) throw CBadInput("the file is empty");
  const std::string strBytes = WithHeaderWordsMended(bytes);
  const GRef<GMimeStream> spStream = Adopt(g_mime_stream_mem_new_with_buffer(strBytes.data(), strBytes.size()));
  const GRef<GMimeParser> spParser = Adopt(g_mime_parser_new_with_stream(spStream.get()));
  g_mime_parser_set_format(spParser.get(), GMIME_FORMAT_MESSAGE);
  const GRef<GMimeMessage> spMessage = Adopt(g_mime_parser_construct_message(spParser.get(), nullptr));
  if (!spMessage || !StartsWithHeaderField(bytes)) {
    throw CBadInput("not a mail message: it does not start with header lines");
  }
  CheckHeaderBytes(GMIME_OBJECT(spMessage.get()));

  SEmlMessage message;
  sim::SNewMail& mail = message.Mail;
  mail.Subject = Subject(spMessage.get());
  AddRecipients(spMessage.get(), GMIME_ADDRESS_TYPE_TO, "To", sim::olTo, mail.Recipients);
  AddRecipients(spMessage.get(), GMIME_ADDRESS_TYPE_CC, "Cc", sim::olCC, mail.Recipients);
  AddRecipients(spMessage.get(), GMIME_ADDRESS_TYPE_BCC, "Bcc", sim::olBCC, mail.Recipients);
  ReadBody(spMessage.get(), mail);
  message.Sender = ReadSender(spMessage.get());
  return message;
}

}  // namespace solvane::cli
