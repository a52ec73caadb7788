#include <gmime/gmime.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/macros/macro_scan.h"
#include "cli/mime/body_text.h"
#include "cli/errors/errors.h"
#include "cli/mime/gobject_ref.h"
#include "cli/mime/mime_message.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

constexpr std::string_view kCrLf = "\r\n";

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string Lower(std::string_view text) {
  std::string strOut(text);
  for (char& ch : strOut) ch = g_ascii_tolower(ch);
  return strOut;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t nBegin = text.find_first_not_of(" \t\r\n");
  if (nBegin == std::string_view::npos) return {};
  return text.substr(nBegin, text.find_last_not_of(" \t\r\n") - nBegin + 1);
}

// One part while it is read: its header fields and where its body starts.
struct SEntity {
  SByteRange whole;
  std::vector<SHeaderField> arrFields;
  std::size_t nBodyBegin = 0;

  const SHeaderField* Field(std::string_view name) const {
    const auto it = std::find_if(arrFields.begin(), arrFields.end(), [&](const SHeaderField& f) { return f.strName == name; });
    return it == arrFields.end() ? nullptr : &*it;
  }
};

// Reads the header fields of [nBegin, nEnd) up to the blank line that ends them, and returns where the
// body starts: after that blank line, or at the first line that is not a field (a header without one).
std::size_t ReadFields(std::string_view bytes, std::size_t nBegin, std::size_t nEnd, std::vector<SHeaderField>& arrOut) {
  std::size_t n = nBegin;
  const auto lineEnd = [&](std::size_t nAt) {
    const std::size_t nCrLf = bytes.substr(0, nEnd).find(kCrLf, nAt);
    return nCrLf == std::string_view::npos ? nEnd : nCrLf + 2;
  };
  while (n < nEnd) {
    if (bytes.substr(n, 2) == kCrLf) return n + 2;
    const std::size_t nLineEnd = lineEnd(n);
    const std::string_view line = bytes.substr(n, nLineEnd - n);
    if (IsBlank(line.front())) {
      // A folded line with no field before it: part of nothing, kept with the field list's last field.
      if (!arrOut.empty() && arrOut.back().bytes.nEnd == n) arrOut.back().bytes.nEnd = nLineEnd;
      n = nLineEnd;
      continue;
    }
    const std::size_t nColon = line.find(':');
    const std::string_view name = nColon == std::string_view::npos ? std::string_view() : line.substr(0, nColon);
    const std::string_view bareName = name.substr(0, name.find_last_not_of(" \t") + 1);
    const bool bName = !bareName.empty() && std::all_of(bareName.begin(), bareName.end(), [](char ch) {
      return ch > ' ' && ch <= '~';
    });
    if (!bName) return n;
    std::size_t nFieldEnd = nLineEnd;
    while (nFieldEnd < nEnd && IsBlank(bytes[nFieldEnd])) nFieldEnd = lineEnd(nFieldEnd);
    arrOut.push_back({Lower(bareName), {n, nFieldEnd}});
    n = nFieldEnd;
  }
  return nEnd;
}

struct SContentType {
  std::string strType = "text";
  std::string strSubtype = "plain";
  GRef<GMimeContentType> spParsed;

  std::string Name() const { return strType + "/" + strSubtype; }
  std::string Parameter(const char* pszName) const {
    const char* psz = spParsed ? g_mime_content_type_get_parameter(spParsed.get(), pszName) : nullptr;
    return psz ? std::string(psz) : std::string();
  }
};

// GMime writes a long or non-ASCII value in pieces of the line's length less the name's, so a name near
// the line's length leaves no room for a piece and its encoder grows without end. Real names are short.
constexpr std::size_t kMaxParameterName = 60;

bool IsToken(std::string_view name) {
  constexpr std::string_view kSpecials = "()<>@,;:\\\"/[]?=";
  return !name.empty() && std::all_of(name.begin(), name.end(), [&](char ch) {
    return ch > ' ' && ch <= '~' && kSpecials.find(ch) == std::string_view::npos;
  });
}

// The Content-Type's parameters are written again for a copy, so each name must be one that can be
// written: a MIME token of ASCII characters, and not longer than kMaxParameterName.
void CheckParameterNames(GMimeContentType* pType, const std::string& strWhere) {
  GMimeParamList* pList = g_mime_content_type_get_parameters(pType);
  for (int n = 0; n < g_mime_param_list_length(pList); ++n) {
    const std::string_view name = g_mime_param_get_name(g_mime_param_list_get_parameter_at(pList, n));
    if (!IsToken(name)) {
      throw CBadInput(strWhere + ": its Content-Type has a parameter whose name is not a MIME token of ASCII "
                                 "characters, so its copies cannot carry it");
    }
    if (name.size() > kMaxParameterName) {
      throw CBadInput(strWhere + ": its Content-Type has a parameter whose name is longer than " +
                      std::to_string(kMaxParameterName) + " characters, so its copies cannot carry it");
    }
  }
}

// A part's content type; text/plain without a Content-Type field, and for one whose type is not
// "type/subtype" (such as a bare "text"), as the MIME rules read an invalid type.
SContentType ContentTypeOf(const CMimeMessage& message, const SEntity& entity) {
  SContentType type;
  const SHeaderField* pField = entity.Field("content-type");
  if (!pField) return type;
  std::string strValue = UnfoldedValue(message.Bytes(pField->bytes));
  const std::size_t nSemicolon = strValue.find(';');
  const std::string strMedia = Lower(Trimmed(std::string_view(strValue).substr(0, nSemicolon)));
  const bool bSubtype = strMedia.find('/') != std::string::npos;
  if (!bSubtype) strValue = "text/plain" + (nSemicolon == std::string::npos ? std::string() : strValue.substr(nSemicolon));
  type.spParsed = Adopt(g_mime_content_type_parse(nullptr, strValue.c_str()));
  type.strType = Lower(g_mime_content_type_get_media_type(type.spParsed.get()));
  type.strSubtype = Lower(g_mime_content_type_get_media_subtype(type.spParsed.get()));
  if (bSubtype && type.Name() == "application/octet-stream" && strMedia != "application/octet-stream") {
    // GMime gives octet-stream for a type it could not parse.
    type.strType = "text";
    type.strSubtype = "plain";
  }
  return type;
}

// Whether the part is an attachment rather than part of the text: so disposed, or given a file name.
bool IsAttachment(const CMimeMessage& message, const SEntity& entity, const SContentType& type) {
  if (!type.Parameter("name").empty()) return true;
  const SHeaderField* pField = entity.Field("content-disposition");
  if (!pField) return false;
  const std::string strValue = UnfoldedValue(message.Bytes(pField->bytes));
  const GRef<GMimeContentDisposition> spDisposition = Adopt(g_mime_content_disposition_parse(nullptr, strValue.c_str()));
  const char* pszDisposition = g_mime_content_disposition_get_disposition(spDisposition.get());
  return (pszDisposition && g_ascii_strcasecmp(pszDisposition, "attachment") == 0) ||
         g_mime_content_disposition_get_parameter(spDisposition.get(), "filename") != nullptr;
}

// Whether raw bytes hold a macro token in its plain or its HTML form. Read as UTF-8, a name beyond ASCII
// is found as a data file's column names it, and bytes of another encoding still leave an ASCII token whole.
bool HoldsMacroToken(std::string_view bytes) {
  const std::u16string strText = text::FromUtf8(bytes);
  return !ScanMacroTokens(strText, true).empty();
}

// Base64 content holds the alphabet, padding only at its end, and line breaks or blanks.
bool IsBase64(std::string_view content) {
  bool bPadding = false;
  for (const char ch : content) {
    if (ch == '\r' || ch == '\n' || IsBlank(ch)) continue;
    if (ch == '=') {
      bPadding = true;
    } else if (bPadding || !(g_ascii_isalnum(ch) || ch == '+' || ch == '/')) {
      return false;
    }
  }
  return true;
}

class CStructureReader {
 public:
  explicit CStructureReader(CMimeMessage& message) : m_message(message) {}

  // `arrDelimiters` holds the delimiters of the multiparts around the entity.
  void Walk(const SEntity& entity, std::size_t nDepth, bool bSigned, const std::string& strPath,
            std::vector<std::string>& arrDelimiters) {
    if (++m_nParts > kMaxParts) {
      throw CBadInput("the message has more than " + std::to_string(kMaxParts) + " parts");
    }
    if (nDepth > kMaxPartDepth) {
      throw CBadInput("the message nests its parts more than " + std::to_string(kMaxPartDepth) + " deep");
    }
    const SContentType type = ContentTypeOf(m_message, entity);
    const std::string strWhere = strPath + " (" + type.Name() + ")";
    CheckContentId(entity, strWhere);

    if (type.strType == "multipart") {
      if (type.strSubtype == "encrypted") throw Encrypted();
      // A digest or a report is carried whole, as a forwarded message is: its text is not the sender's.
      if (type.strSubtype == "digest" || type.strSubtype == "report") return;
      const std::string strBoundary = type.Parameter("boundary");
      if (strBoundary.empty()) {
        // Its parts cannot be told apart, so it is carried whole, its bytes as they stand: nothing in it
        // can be personalised.
        if (HoldsMacroToken(m_message.Bytes({entity.nBodyBegin, entity.whole.nEnd}))) {
          throw CBadInput(strWhere + " has no boundary, so its parts cannot be told apart, and it holds a macro "
                          "that could not be filled in");
        }
        return;
      }
      const SChildren children = Children(entity, strBoundary, strWhere);
      const bool bSignedHere = bSigned || type.strSubtype == "signed";
      arrDelimiters.push_back("--" + strBoundary);
      for (std::size_t n = 0; n < children.arrParts.size(); ++n) {
        Walk(children.arrParts[n], nDepth + 1, bSignedHere, ChildPath(strPath, n), arrDelimiters);
      }
      arrDelimiters.pop_back();
      // After the parts' own: the closings stay in byte order, an inner one before an outer at one place.
      if (!children.bClosed) m_message.arrClosings.push_back({children.arrParts.back().whole.nEnd, "\r\n--" + strBoundary + "--"});
      return;
    }
    if (type.strType == "message") return;
    if (type.strType == "application" && (type.strSubtype == "pkcs7-mime" || type.strSubtype == "x-pkcs7-mime")) {
      const std::string strKind = Lower(type.Parameter("smime-type"));
      if (strKind != "signed-data" && strKind != "certs-only" && strKind != "compressed-data") throw Encrypted();
      return;
    }

    const ETransferEncoding encoding = TransferEncodingOf(entity, strWhere);
    const SByteRange content{entity.nBodyBegin, entity.whole.nEnd};
    if (encoding == ETransferEncoding::kBase64 && !IsBase64(m_message.Bytes(content))) {
      throw CBadInput(strWhere + ": its base64 content holds characters that are not base64, so it cannot be decoded");
    }
    const bool bText = type.strType == "text" && (type.strSubtype == "plain" || type.strSubtype == "html");
    if (!bText || IsAttachment(m_message, entity, type)) return;
    AddBodyPart(entity, type, encoding, bSigned, strWhere, arrDelimiters);
  }

 private:
  static CBadInput Encrypted() {
    return CBadInput("the message is encrypted: its copies cannot be personalised, and each would have to be "
                     "encrypted for its own recipient");
  }

  static std::string ChildPath(const std::string& strPath, std::size_t n) {
    const std::string strNumber = std::to_string(n + 1);
    return strPath.starts_with("part ") ? strPath + "." + strNumber : "part " + strNumber;
  }

  void CheckContentId(const SEntity& entity, const std::string& strWhere) {
    const SHeaderField* pField = entity.Field("content-id");
    if (!pField) return;
    const std::string strId(Trimmed(UnfoldedValue(m_message.Bytes(pField->bytes))));
    if (!strId.empty() && !m_setContentIds.insert(strId).second) {
      throw CBadInput(strWhere + " has the Content-ID " + strId + ", which an earlier part has too");
    }
  }

  ETransferEncoding TransferEncodingOf(const SEntity& entity, const std::string& strWhere) const {
    const SHeaderField* pField = entity.Field("content-transfer-encoding");
    if (!pField) return ETransferEncoding::k7Bit;
    const std::string strValue = Lower(Trimmed(UnfoldedValue(m_message.Bytes(pField->bytes))));
    static constexpr std::pair<std::string_view, ETransferEncoding> kNames[] = {
        {"7bit", ETransferEncoding::k7Bit},
        {"8bit", ETransferEncoding::k8Bit},
        {"binary", ETransferEncoding::kBinary},
        {"quoted-printable", ETransferEncoding::kQuotedPrintable},
        {"base64", ETransferEncoding::kBase64},
        {"x-uuencode", ETransferEncoding::kUuencode},
        {"uuencode", ETransferEncoding::kUuencode},
    };
    for (const auto& [name, encoding] : kNames) {
      if (strValue == name) return encoding;
    }
    throw CBadInput(strWhere + ": the transfer encoding \"" + strValue + "\" is not known, so it cannot be decoded");
  }

  struct SChildren {
    std::vector<SEntity> arrParts;
    bool bClosed = true;  // false: the body ends without a closing delimiter line
  };

  // The parts of a multipart body, each from behind its delimiter line up to the line break before the
  // next one. A body that ends without its closing delimiter line ends its last part, as mail programs
  // read it: at the end of the file that part loses its last line break, which the missing line would
  // have taken.
  SChildren Children(const SEntity& entity, const std::string& strBoundary, const std::string& strWhere) const {
    const std::string_view bytes = m_message.strBytes;
    const std::string strDelimiter = "--" + strBoundary;
    SChildren children;
    std::size_t nPartBegin = std::string_view::npos;
    const auto addPart = [&](std::size_t nPartEnd) {
      SEntity child;
      child.whole = {nPartBegin, std::max(nPartBegin, nPartEnd)};
      child.nBodyBegin = ReadFields(bytes, child.whole.nBegin, child.whole.nEnd, child.arrFields);
      children.arrParts.push_back(std::move(child));
    };
    for (std::size_t nAt = bytes.find(strDelimiter, entity.nBodyBegin);
         nAt != std::string_view::npos && nAt < entity.whole.nEnd; nAt = bytes.find(strDelimiter, nAt + 1)) {
      if (nAt != entity.nBodyBegin && bytes.substr(nAt - 2, 2) != kCrLf) continue;
      std::size_t nAfter = nAt + strDelimiter.size();
      const bool bClose = bytes.substr(nAfter, 2) == "--";
      if (bClose) nAfter += 2;
      while (nAfter < entity.whole.nEnd && IsBlank(bytes[nAfter])) ++nAfter;
      const bool bLineEnds = nAfter >= entity.whole.nEnd || bytes.substr(nAfter, 2) == kCrLf;
      if (!bLineEnds) continue;  // a longer boundary that starts with this one
      if (nPartBegin != std::string_view::npos) addPart(nAt == entity.nBodyBegin ? nAt : nAt - 2);
      if (bClose) return children;
      nPartBegin = std::min(nAfter + 2, entity.whole.nEnd);
    }
    if (nPartBegin == std::string_view::npos) {
      throw CBadInput(strWhere + ": its boundary \"" + strBoundary + "\" never starts a part");
    }
    const bool bFileEnd = entity.whole.nEnd == bytes.size() && bytes.ends_with(kCrLf);
    addPart(bFileEnd ? entity.whole.nEnd - 2 : entity.whole.nEnd);
    children.bClosed = false;
    return children;
  }

  void AddBodyPart(const SEntity& entity, const SContentType& type, ETransferEncoding encoding, bool bSigned,
                   const std::string& strWhere, const std::vector<std::string>& arrDelimiters) {
    SBodyPart part;
    part.bHtml = type.strSubtype == "html";
    part.bSigned = bSigned;
    const bool bTop = entity.whole.nBegin == 0;
    for (const SHeaderField& field : entity.arrFields) {
      const bool bContentType = field.strName == "content-type";
      const bool bTransfer = field.strName == "content-transfer-encoding";
      if (bTop && !bContentType && !bTransfer) continue;  // the message's own fields
      if (bContentType && part.nContentTypeField < 0) part.nContentTypeField = static_cast<std::ptrdiff_t>(part.arrFields.size());
      if (bTransfer && part.nTransferField < 0) part.nTransferField = static_cast<std::ptrdiff_t>(part.arrFields.size());
      part.arrFields.push_back(field.bytes);
    }
    part.content = {entity.nBodyBegin, entity.whole.nEnd};
    if (!bTop) part.whole = entity.whole;
    part.strCharset = Lower(Trimmed(type.Parameter("charset")));
    part.eEncoding = encoding;
    part.strText = DecodeBodyText(m_message.Bytes(part.content), encoding, part.strCharset, strWhere);
    part.strWhere = strWhere;
    part.strUtf8ContentType = Utf8ContentType(type, strWhere);
    part.arrDelimiters = arrDelimiters;
    if (m_message.arrParts.empty()) m_message.strBodyCharset = part.strCharset;
    m_message.bTopIsBodyPart = bTop;
    m_message.arrParts.push_back(std::move(part));
  }

  static std::string Utf8ContentType(const SContentType& type, const std::string& strWhere) {
    if (!type.spParsed || g_ascii_strcasecmp(g_mime_content_type_get_media_type(type.spParsed.get()), "text") != 0) {
      return "Content-Type: " + type.Name() + "; charset=utf-8\r\n";
    }
    CheckParameterNames(type.spParsed.get(), strWhere);
    g_mime_content_type_set_parameter(type.spParsed.get(), "charset", "utf-8");
    return WithCrLf("Content-Type:" + TakeGString(g_mime_content_type_encode(type.spParsed.get(), nullptr)));
  }

  CMimeMessage& m_message;
  std::size_t m_nParts = 0;
  std::set<std::string> m_setContentIds;
};

}  // namespace

std::string UnfoldedValue(std::string_view field) {
  std::string_view value = field.substr(std::min(field.find(':') + 1, field.size()));
  if (value.ends_with(kCrLf)) value.remove_suffix(2);
  std::string strOut;
  strOut.reserve(value.size());
  for (std::size_t n = 0; n < value.size(); ++n) {
    if (value.substr(n, 2) == kCrLf && n + 2 < value.size() && IsBlank(value[n + 2])) {
      ++n;
      continue;
    }
    strOut += value[n];
  }
  return strOut;
}

bool IsFieldOfOneCopy(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "to", "cc", "bcc", "subject", "date", "message-id",
      "received", "return-path", "delivered-to", "x-original-to", "envelope-to", "dkim-signature",
      "authentication-results", "newsgroups", "path",
      // what a mailbox file adds to a stored message, which no longer holds once the body changes
      "content-length"};
  return name.starts_with("arc-") || std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

std::shared_ptr<CMimeMessage> ParseMimeMessage(std::string bytes) {
  if (bytes.empty()) throw CBadInput("the file is empty");
  // A message saved from an mbox file starts with its "From " separator line.
  if (bytes.starts_with("From ")) bytes.erase(0, std::min(bytes.size(), bytes.find('\n') + 1));
  auto spMessage = std::make_shared<CMimeMessage>();
  spMessage->strBytes = HasLoneLf(bytes) ? WithCrLf(bytes) : std::move(bytes);
  SEntity top;
  top.whole = {0, spMessage->strBytes.size()};
  top.nBodyBegin = ReadFields(spMessage->strBytes, 0, top.whole.nEnd, top.arrFields);
  if (top.arrFields.empty()) throw CBadInput("not a mail message: it does not start with header lines");
  spMessage->arrFields = top.arrFields;
  spMessage->nBodyBegin = top.nBodyBegin;
  std::vector<std::string> arrDelimiters;
  CStructureReader(*spMessage).Walk(top, 0, false, "the message body", arrDelimiters);
  std::vector<SClosing>& arrClosings = spMessage->arrClosings;
  if (!arrClosings.empty() && arrClosings.back().nAt == spMessage->strBytes.size()) arrClosings.back().strText += kCrLf;
  for (const SHeaderField& field : spMessage->arrFields) {
    const bool bPartField = field.strName == "content-type" || field.strName == "content-transfer-encoding";
    if (IsFieldOfOneCopy(field.strName) || (spMessage->bTopIsBodyPart && bPartField)) continue;
    // A field that ends the file without a line break gets one, so what a copy writes after it stays apart.
    spMessage->strKeptFields += spMessage->Bytes(field.bytes);
    if (!spMessage->strKeptFields.ends_with("\r\n")) spMessage->strKeptFields += "\r\n";
  }
  return spMessage;
}

}  // namespace solvane::cli
