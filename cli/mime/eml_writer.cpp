#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "cli/files/atomic_file.h"
#include "cli/mime/attachment_parts.h"
#include "cli/mime/body_text.h"
#include "cli/mime/eml_message.h"
#include "cli/mime/header_text.h"
#include "cli/mime/html_text.h"
#include "cli/mime/mime_message.h"
#include "cli/mime/personal_copy.h"
#include "host/mail_item.h"
#include "macros/macro_table.h"
#include "sim/outlook/values.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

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
  char sz[64];
  std::snprintf(sz, sizeof sz, "%llx.%x.%08x", static_cast<unsigned long long>(nMicros), static_cast<unsigned>(::getpid()),
                static_cast<unsigned>(std::random_device{}()));
  return sz;
}

bool IsHtmlFormat(std::int32_t nFormat) { return nFormat == host::olFormatHTML || nFormat == host::olFormatRichText; }

// The message a new item stands for: its texts as UTF-8 parts, an HTML item's with a plain alternative
// made from its HTML, from the given sender.
std::shared_ptr<const CMimeMessage> MessageOfNewItem(const sim::SMailInfo& mail, const SSenderHeaders& sender) {
  SBodyPart qp;
  qp.strCharset = "utf-8";
  qp.eEncoding = ETransferEncoding::kQuotedPrintable;
  const auto part = [&](std::string_view subtype, std::u16string_view text) {
    return "Content-Type: text/" + std::string(subtype) +
           "; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" + EncodeBodyText(text, qp).strContent;
  };
  std::string strBytes = "MIME-Version: 1.0\r\n";
  if (!sender.From.empty()) strBytes += "From: " + sender.From + "\r\n";
  if (!sender.ReplyTo.empty()) strBytes += "Reply-To: " + sender.ReplyTo + "\r\n";
  if (IsHtmlFormat(mail.BodyFormat)) {
    constexpr std::string_view kBoundary = "=_solvane_alternative";
    strBytes += "Content-Type: multipart/alternative; boundary=\"" + std::string(kBoundary) + "\"\r\n\r\n--" +
                std::string(kBoundary) + "\r\n" + part("plain", HtmlToText(mail.HTMLBody)) + "\r\n--" +
                std::string(kBoundary) + "\r\n" + part("html", mail.HTMLBody) + "\r\n--" + std::string(kBoundary) +
                "--\r\n";
  } else {
    strBytes += part("plain", mail.Body);
  }
  return ParseMimeMessage(strBytes);
}

// Which part holds the item's body text: the first HTML part of an HTML item, the first plain one of a
// plain item; -1 when the message has none.
std::ptrdiff_t BodyPartIndex(const CMimeMessage& message, std::int32_t nFormat) {
  const bool bHtml = IsHtmlFormat(nFormat);
  const auto it = std::find_if(message.arrParts.begin(), message.arrParts.end(),
                               [&](const SBodyPart& part) { return part.bHtml == bHtml; });
  return it == message.arrParts.end() ? -1 : it - message.arrParts.begin();
}

// A field as it was, ended with a line break (a part whose header runs into its end has none).
void AppendField(std::string& strOut, std::string_view field) {
  strOut += field;
  if (!field.ends_with("\r\n")) strOut += "\r\n";
}

void AppendTransferField(std::string& strOut, ETransferEncoding encoding) {
  strOut += "Content-Transfer-Encoding: ";
  strOut += TransferEncodingName(encoding);
  strOut += "\r\n";
}

void AppendBodyPart(std::string& strOut, const CMimeMessage& message, const SBodyPart& part, std::u16string_view text) {
  if (text == part.strText) {
    if (part.whole.nEnd > part.whole.nBegin) {
      strOut += message.Bytes(part.whole);
      return;
    }
    for (const SByteRange& field : part.arrFields) AppendField(strOut, message.Bytes(field));
    strOut += "\r\n";
    strOut += message.Bytes(part.content);
    return;
  }
  if (part.bSigned) throw CStoreError("a signed part of the message was changed: personalising would break its signature");
  const SEncodedText encoded = EncodeBodyText(text, part);
  for (std::size_t n = 0; n < part.arrFields.size(); ++n) {
    const auto nField = static_cast<std::ptrdiff_t>(n);
    if (nField == part.nContentTypeField && encoded.bUtf8) {
      strOut += part.strUtf8ContentType;
    } else if (nField == part.nTransferField && encoded.bNewEncoding) {
      AppendTransferField(strOut, encoded.eEncoding);
    } else {
      AppendField(strOut, message.Bytes(part.arrFields[n]));
    }
  }
  if (part.nContentTypeField < 0 && encoded.bUtf8) strOut += part.strUtf8ContentType;
  if (part.nTransferField < 0 && encoded.bNewEncoding) AppendTransferField(strOut, encoded.eEncoding);
  strOut += "\r\n";
  strOut += encoded.strContent;
}

// The message's bytes [nFrom, nTo) as they are, and the closing delimiter lines it lacks that belong
// there; `nClosing` is the first closing not yet written.
void AppendCarried(std::string& strOut, const CMimeMessage& message, std::size_t nFrom, std::size_t nTo,
                   std::size_t& nClosing) {
  for (; nClosing < message.arrClosings.size() && message.arrClosings[nClosing].nAt <= nTo; ++nClosing) {
    const SClosing& closing = message.arrClosings[nClosing];
    strOut += std::string_view(message.strBytes).substr(nFrom, closing.nAt - nFrom);
    strOut += closing.strText;
    nFrom = closing.nAt;
  }
  strOut += std::string_view(message.strBytes).substr(nFrom, nTo - nFrom);
}

// Writes the original fields of that name as they were.
void AppendOriginalFields(std::string& strOut, const CMimeMessage& message, std::string_view name) {
  for (const SHeaderField& field : message.arrFields) {
    if (field.strName == name) AppendField(strOut, message.Bytes(field.bytes));
  }
}

}  // namespace

CEmlWriter::CEmlWriter(SSenderHeaders sender)
    : m_sender(std::move(sender)),
      m_strIdPrefix("<solvane." + UniquePart() + "."),
      m_strIdDomain("@" + MessageIdDomain(m_sender.EnvelopeFrom) + ">") {}

CEmlWriter::~CEmlWriter() = default;

std::string CEmlWriter::Write(const sim::SMailInfo& mail, EBccHeader bcc) {
  std::string strOut;
  WriteInto(strOut, mail, bcc);
  return strOut;
}

void CEmlWriter::WriteInto(std::string& strOut, const sim::SMailInfo& mail, EBccHeader bcc) {
  const auto* pPersonal = dynamic_cast<const CPersonalCopy*>(mail.Rest.get());
  std::shared_ptr<const CMimeMessage> spMessage =
      pPersonal ? pPersonal->Message() : std::dynamic_pointer_cast<const CMimeMessage>(mail.Rest);
  if (!spMessage) spMessage = MessageOfNewItem(mail, m_sender);
  const CMimeMessage& message = *spMessage;

  strOut.clear();
  strOut.reserve(message.strBytes.size() + 512);
  AppendDateField(strOut, std::chrono::system_clock::now());
  strOut += "Message-ID: " + m_strIdPrefix + std::to_string(m_nNextId++) + m_strIdDomain + "\r\n";
  const SRecipientItem* pRecord = pPersonal ? &pPersonal->Record() : nullptr;
  if (mail.Recipients == message.arrRecipients) {
    AppendOriginalFields(strOut, message, "to");
    AppendOriginalFields(strOut, message, "cc");
    if (bcc == EBccHeader::kKeep) AppendOriginalFields(strOut, message, "bcc");
  } else if (pRecord && mail.Recipients.size() == 1) {
    // The copy's one person, by the name their record gives them.
    // A name an address file's entry derives from the address itself says nothing the address does not.
    const std::u16string_view address = mail.Recipients.front().Address;
    const bool bDerived = pRecord->FullName == address.substr(0, address.find(u'@'));
    AppendToField(strOut, bDerived ? std::u16string_view() : std::u16string_view(pRecord->FullName), address);
  } else {
    AppendAddressField(strOut, "To", sim::olTo, mail.Recipients);
    AppendAddressField(strOut, "Cc", sim::olCC, mail.Recipients);
    if (bcc == EBccHeader::kKeep) AppendAddressField(strOut, "Bcc", sim::olBCC, mail.Recipients);
  }
  if (mail.Subject == message.strSubject) {
    AppendOriginalFields(strOut, message, "subject");
  } else {
    AppendSubjectField(strOut, mail.Subject);
  }
  strOut += message.strKeptFields;
  if (!message.bTopIsBodyPart) strOut += "\r\n";

  // The body text goes into its part; the other text parts are personalised for the copy's one person.
  const std::ptrdiff_t nBodyPart = BodyPartIndex(message, mail.BodyFormat);
  const std::u16string& strBody = IsHtmlFormat(mail.BodyFormat) ? mail.HTMLBody : mail.Body;
  if (nBodyPart < 0 && !strBody.empty()) throw CStoreError("the message has no text part to hold the text of its body");
  std::size_t nAt = message.nBodyBegin;
  std::size_t nClosing = 0;
  std::u16string strText;
  for (std::size_t n = 0; n < message.arrParts.size(); ++n) {
    const SBodyPart& part = message.arrParts[n];
    if (!message.bTopIsBodyPart) AppendCarried(strOut, message, nAt, part.whole.nBegin, nClosing);
    if (static_cast<std::ptrdiff_t>(n) == nBodyPart) {
      AppendBodyPart(strOut, message, part, strBody);
    } else if (pRecord && !part.bSigned) {
      if (m_spCompiledFor != spMessage || m_spCompiledForms != pPersonal->Forms()) {
        m_spCompiledFor = spMessage;
        m_spCompiledForms = pPersonal->Forms();
        m_arrCompiled.assign(message.arrParts.size(), std::nullopt);
      }
      std::optional<CMacroTemplate>& compiled = m_arrCompiled[n];
      if (!compiled) {
        const SMacroFormSet& forms = *m_spCompiledForms;
        compiled.emplace(part.strText, part.bHtml ? forms.HtmlBody : forms.PlainBody);
      }
      compiled->Replace(*pRecord, strText);
      AppendBodyPart(strOut, message, part, strText);
    } else {
      AppendBodyPart(strOut, message, part, part.strText);
    }
    nAt = message.bTopIsBodyPart ? message.strBytes.size() : part.whole.nEnd;
  }
  AppendCarried(strOut, message, nAt, message.strBytes.size(), nClosing);
  if (pRecord && !pRecord->Attachments.empty()) {
    const std::vector<std::filesystem::path> arrFiles(pRecord->Attachments.begin(), pRecord->Attachments.end());
    AddAttachmentParts(strOut, arrFiles);
  }
}

}  // namespace solvane::cli
