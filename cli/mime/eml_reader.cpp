#include <gmime/gmime.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/mime/eml_message.h"
#include "cli/mime/gobject_ref.h"
#include "cli/mime/header_text.h"
#include "cli/mime/html_text.h"
#include "cli/mime/mime_message.h"
#include "cli/mime/q_encoding.h"
#include "host/mail_item.h"
#include "sim/outlook/values.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

std::u16string Utf16(const char* psz) { return psz ? text::FromUtf8(psz) : std::u16string(); }

// The blanks a header value is folded at and unfolded from.
bool IsHeaderBlank(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n'; }

// The subject without blanks at either end, which a header does not keep (a line break decoded from an
// encoded word as well).
std::u16string Subject(GMimeParserOptions* pOptions, const std::string& strValue) {
  // A UTF-8 value without encoded words is its own text. GMime's decoder would first make a record of
  // each of its words, which for a long subject costs many times its size.
  const bool bPlain = strValue.find("=?") == std::string::npos &&
                      g_utf8_validate(strValue.data(), static_cast<gssize>(strValue.size()), nullptr);
  const std::u16string strRaw =
      bPlain ? text::FromUtf8(strValue)
             : Utf16(TakeGString(g_mime_utils_header_decode_text(pOptions, strValue.c_str())).c_str());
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

// A mailbox's address must be one plain address: GMime keeps whatever it could not split, and such a
// text, written back into a header, would change who the message goes to.
void CheckMailboxAddress(const char* pszAddress, const char* pszHeader) {
  const std::string_view address = pszAddress ? pszAddress : "";
  if (!IsPlainAddress(address)) {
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
void AddRecipients(InternetAddressList* pList, const char* pszHeader, std::int32_t nType,
                   std::vector<sim::SNewRecipient>& arrOut) {
  if (!pList) return;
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
      // A group that names nobody ("undisclosed-recipients:;") stands for no recipient.
      if (group.Members->empty()) continue;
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

std::string AddressListText(InternetAddressList* pList) {
  return pList && internet_address_list_length(pList) > 0 ? TakeGString(internet_address_list_to_string(pList, nullptr, FALSE))
                                                 : std::string();
}

SSenderHeaders ReadSender(InternetAddressList* pFrom, InternetAddressList* pReplyTo) {
  SSenderHeaders sender;
  sender.From = AddressListText(pFrom);
  sender.ReplyTo = AddressListText(pReplyTo);
  const int nCount = pFrom ? internet_address_list_length(pFrom) : 0;
  for (int n = 0; n < nCount && sender.EnvelopeFrom.empty(); ++n) {
    InternetAddress* pAddress = internet_address_list_get_address(pFrom, n);
    if (INTERNET_ADDRESS_IS_MAILBOX(pAddress)) {
      const char* pszAddress = internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(pAddress));
      if (pszAddress) sender.EnvelopeFrom = pszAddress;
    }
  }
  return sender;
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

// The decoded value of every top-level field of that name, joined as one list, its padded base64
// words mended first: GMime joins neighbouring base64 words and decodes them as one text that ends at
// the first padding, so "=?utf-8?b?SGVsbG8=?= =?utf-8?b?IHdvcmxk?=" would read as "Hello". Mail
// clients write such words for every long non-ASCII subject or name; GMime joins Q words without that
// fault.
std::string FieldValue(const CMimeMessage& message, std::string_view name) {
  std::string strValue;
  for (const SHeaderField& field : message.arrFields) {
    if (field.strName != name) continue;
    if (!strValue.empty()) strValue += ", ";
    strValue += WithPaddedBase64WordsAsQ(UnfoldedValue(message.Bytes(field.bytes)));
  }
  return strValue;
}

// The first entry of an address list that names no address: the list split at its commas (and a
// group's name from its members) outside quoted strings, angle brackets and comments, where a
// non-empty entry holds no "@". GMime joins such an entry to the next one's name ("Sales, Ann
// <ann@x.org>" read as one person named "Sales, Ann"), where other mail programs read a broken address.
std::optional<std::string> EntryWithoutAddress(std::string_view value) {
  std::size_t nStart = 0;
  int nAngle = 0;
  int nComment = 0;
  bool bQuoted = false;
  for (std::size_t n = 0; n <= value.size(); ++n) {
    const char ch = n < value.size() ? value[n] : ',';
    if (bQuoted) {
      if (ch == '\\') ++n;
      else if (ch == '"') bQuoted = false;
    } else if (ch == '\\') {
      ++n;
    } else if (ch == '"') {
      bQuoted = true;
    } else if (ch == '(') {
      ++nComment;
    } else if (nComment > 0) {
      if (ch == ')') --nComment;
    } else if (ch == '<') {
      ++nAngle;
    } else if (ch == '>' && nAngle > 0) {
      --nAngle;
    } else if (nAngle == 0 && ch == ':') {
      nStart = n + 1;  // what stands before is a group's name
    } else if (nAngle == 0 && (ch == ',' || ch == ';')) {
      const std::string_view entry = value.substr(nStart, std::min(n, value.size()) - nStart);
      const std::size_t nBegin = entry.find_first_not_of(" \t");
      if (nBegin != std::string_view::npos && entry.find('@') == std::string_view::npos) {
        return std::string(entry.substr(nBegin, entry.find_last_not_of(" \t") - nBegin + 1));
      }
      nStart = n + 1;
    }
  }
  return std::nullopt;
}

GRef<InternetAddressList> Addresses(GMimeParserOptions* pOptions, const CMimeMessage& message, std::string_view name,
                                    const char* pszHeader = nullptr) {
  const std::string strValue = FieldValue(message, name);
  if (pszHeader) {
    if (const std::optional<std::string> entry = EntryWithoutAddress(strValue)) {
      throw CBadInput(std::string("the ") + pszHeader + " header names \"" + *entry + "\", which is not an e-mail address");
    }
  }
  return GRef<InternetAddressList>(strValue.empty() ? nullptr : internet_address_list_parse(pOptions, strValue.c_str()));
}

// Header bytes that are not UTF-8 are read as mail programs read them: in the character set of the
// message's text, else as Windows-1252.
struct SHeaderOptions {
  GMimeParserOptions* pOptions = g_mime_parser_options_new();
  explicit SHeaderOptions(const std::string& strBodyCharset) {
    const bool bOwnSet = !strBodyCharset.empty() && strBodyCharset != "us-ascii" && strBodyCharset != "utf-8";
    const char* arrCharsets[] = {"UTF-8", bOwnSet ? strBodyCharset.c_str() : "WINDOWS-1252", "WINDOWS-1252", nullptr};
    g_mime_parser_options_set_fallback_charsets(pOptions, arrCharsets);
  }
  ~SHeaderOptions() { g_mime_parser_options_free(pOptions); }
  SHeaderOptions(const SHeaderOptions&) = delete;
  SHeaderOptions& operator=(const SHeaderOptions&) = delete;
};

// What the object model shows of the body: an HTML body when there is one, else a plain one; the
// first part of that kind is the body the item's text stands for. The plain text of an HTML message is
// its plain alternative, or the readable text of its HTML.
void ReadBodyView(const CMimeMessage& message, sim::SNewMail& mail) {
  const auto itHtml = std::find_if(message.arrParts.begin(), message.arrParts.end(), [](const SBodyPart& part) { return part.bHtml; });
  const auto itPlain = std::find_if(message.arrParts.begin(), message.arrParts.end(), [](const SBodyPart& part) { return !part.bHtml; });
  if (itHtml != message.arrParts.end()) {
    mail.BodyFormat = host::olFormatHTML;
    mail.HTMLBody = itHtml->strText;
    if (itPlain != message.arrParts.end()) {
      mail.Body = itPlain->strText;
    } else {
      mail.Body = HtmlToText(mail.HTMLBody);
    }
    return;
  }
  mail.BodyFormat = host::olFormatPlain;
  if (itPlain != message.arrParts.end()) mail.Body = itPlain->strText;
}

}  // namespace

SEmlMessage ReadEml(std::string bytes) {
  const std::shared_ptr<CMimeMessage> spMime = ParseMimeMessage(std::move(bytes));
  CMimeMessage& mime = *spMime;
  const SHeaderOptions options(mime.strBodyCharset);

  SEmlMessage message;
  sim::SNewMail& mail = message.Mail;
  mail.Subject = Subject(options.pOptions, FieldValue(mime, "subject"));
  AddRecipients(Addresses(options.pOptions, mime, "to", "To").get(), "To", sim::olTo, mail.Recipients);
  AddRecipients(Addresses(options.pOptions, mime, "cc", "Cc").get(), "Cc", sim::olCC, mail.Recipients);
  AddRecipients(Addresses(options.pOptions, mime, "bcc", "Bcc").get(), "Bcc", sim::olBCC, mail.Recipients);
  ReadBodyView(mime, mail);
  message.Sender = ReadSender(Addresses(options.pOptions, mime, "from").get(), Addresses(options.pOptions, mime, "reply-to").get());
  mime.strSubject = mail.Subject;
  for (const sim::SNewRecipient& recipient : mail.Recipients) {
    mime.arrRecipients.push_back({recipient.Name, recipient.Address, recipient.Type, recipient.Members.has_value()});
  }
  mail.Rest = spMime;
  return message;
}

}  // namespace solvane::cli
