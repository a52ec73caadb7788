#include "cli/mime/copy_view.h"

#include <gmime/gmime.h>

#include <algorithm>

#include "cli/errors/errors.h"
#include "cli/mime/body_text.h"
#include "cli/mime/gobject_ref.h"
#include "cli/mime/html_text.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace solvane::cli {
namespace {

std::u16string TextOf(const char* psz) { return psz ? text::FromUtf8(psz) : std::u16string(); }

bool IsControl(char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); }

// A header's text on one line: each control character (a line break an encoded word held, CR LF as one,
// an escape that would steer the terminal) becomes a blank, and blanks at either end go.
std::u16string HeaderLine(std::u16string_view text) {
  std::u16string strLine;
  strLine.reserve(text.size());
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (text[n] == u'\r' && n + 1 < text.size() && text[n + 1] == u'\n') continue;
    strLine += IsControl(text[n]) ? u' ' : text[n];
  }
  return std::u16string(text::TrimWhiteSpace(strLine));
}

// The text with every line break (CR LF, a lone CR or LF) as LF.
std::u16string WithLfLines(std::u16string_view text) {
  std::u16string strOut;
  strOut.reserve(text.size());
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (text[n] != u'\r') {
      strOut += text[n];
      continue;
    }
    strOut += u'\n';
    if (n + 1 < text.size() && text[n + 1] == u'\n') ++n;
  }
  return strOut;
}

std::string AsciiLower(const char* psz) {
  std::string strOut = psz ? psz : "";
  for (char& ch : strOut) ch = g_ascii_tolower(ch);
  return strOut;
}

// The file name of a part or a forwarded message, decoded by GMime (RFC 2231 and encoded words); empty
// when it has none.
std::u16string FileName(GMimeObject* pObject) {
  const char* pszName = g_mime_object_get_content_disposition_parameter(pObject, "filename");
  if (!pszName || !*pszName) pszName = g_mime_object_get_content_type_parameter(pObject, "name");
  return HeaderLine(TextOf(pszName));
}

bool CountsAsAttachment(GMimeObject* pObject) {
  GMimeContentDisposition* pDisposition = g_mime_object_get_content_disposition(pObject);
  return (pDisposition && g_mime_content_disposition_is_attachment(pDisposition)) || !FileName(pObject).empty();
}

// The bytes the content writes to a counting stream: a part's once its transfer encoding is undone.
std::uint64_t CountedSize(GMimeDataWrapper* pContent) {
  if (!pContent) return 0;
  const GRef<GMimeStream> spCount = Adopt(g_mime_stream_null_new());
  g_mime_data_wrapper_write_to_stream(pContent, spCount.get());
  return GMIME_STREAM_NULL(spCount.get())->written;
}

// A forwarded message's size as it would be saved on its own, with CR LF line breaks as mail holds it.
std::uint64_t ForwardedSize(GMimeMessagePart* pPart) {
  GMimeMessage* pMessage = g_mime_message_part_get_message(pPart);
  if (!pMessage) return 0;
  GMimeFormatOptions* pOptions = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(pOptions, GMIME_NEWLINE_FORMAT_DOS);
  const GRef<GMimeStream> spCount = Adopt(g_mime_stream_null_new());
  g_mime_object_write_to_stream(GMIME_OBJECT(pMessage), pOptions, spCount.get());
  g_mime_format_options_free(pOptions);
  return GMIME_STREAM_NULL(spCount.get())->written;
}

// The part's text: its transfer encoding undone by GMime, its character set read as the message's
// own parts are read.
std::u16string PartText(GMimePart* pPart) {
  const GRef<GMimeStream> spBytes = Adopt(g_mime_stream_mem_new());
  if (GMimeDataWrapper* pContent = g_mime_part_get_content(pPart)) {
    g_mime_data_wrapper_write_to_stream(pContent, spBytes.get());
  }
  const GByteArray* pBytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(spBytes.get()));
  const std::string_view bytes(reinterpret_cast<const char*>(pBytes->data), pBytes->len);
  const std::string strCharset = AsciiLower(g_mime_object_get_content_type_parameter(GMIME_OBJECT(pPart), "charset"));
  return DecodeBodyText(bytes, ETransferEncoding::kBinary, strCharset, "the copy's text");
}

// Walks the parts in the order the copy holds them, keeping the first plain and HTML text and every
// attachment.
class CCopyWalker {
 public:
  explicit CCopyWalker(SCopyView& view) : m_view(view) {}

  void Walk(GMimeObject* pObject) {
    if (GMIME_IS_MULTIPART(pObject)) {
      GMimeMultipart* pMultipart = GMIME_MULTIPART(pObject);
      // A signature is shown by a mail program as the message's seal, not as a file it holds.
      const int nCount = GMIME_IS_MULTIPART_SIGNED(pObject) ? std::min(1, g_mime_multipart_get_count(pMultipart))
                                                            : g_mime_multipart_get_count(pMultipart);
      for (int n = 0; n < nCount; ++n) Walk(g_mime_multipart_get_part(pMultipart, n));
      return;
    }
    const bool bAttachment = CountsAsAttachment(pObject);
    if (GMIME_IS_MESSAGE_PART(pObject)) {
      if (bAttachment) Add(pObject, ForwardedSize(GMIME_MESSAGE_PART(pObject)));
      return;
    }
    if (!GMIME_IS_PART(pObject)) return;
    GMimePart* pPart = GMIME_PART(pObject);
    if (bAttachment) {
      Add(pObject, CountedSize(g_mime_part_get_content(pPart)));
      return;
    }
    GMimeContentType* pType = g_mime_object_get_content_type(pObject);
    if (!m_pPlain && g_mime_content_type_is_type(pType, "text", "plain")) m_pPlain = pPart;
    if (!m_pHtml && g_mime_content_type_is_type(pType, "text", "html")) m_pHtml = pPart;
  }

  std::u16string Text() const {
    if (m_pPlain) return WithLfLines(PartText(m_pPlain));
    return m_pHtml ? HtmlToText(PartText(m_pHtml)) : std::u16string();
  }

 private:
  void Add(GMimeObject* pObject, std::uint64_t nSize) {
    std::u16string strName = FileName(pObject);
    if (strName.empty()) {
      const std::string strType = TakeGString(g_mime_content_type_get_mime_type(g_mime_object_get_content_type(pObject)));
      strName = u"(no name, " + HeaderLine(text::FromUtf8(AsciiLower(strType.c_str()))) + u")";
    }
    m_view.arrAttachments.push_back({std::move(strName), nSize});
  }

  SCopyView& m_view;
  GMimePart* m_pPlain = nullptr;
  GMimePart* m_pHtml = nullptr;
};

}  // namespace

SCopyView ReadCopyView(std::string_view bytes) {
  const GRef<GMimeStream> spStream = Adopt(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  const GRef<GMimeParser> spParser = Adopt(g_mime_parser_new_with_stream(spStream.get()));
  const GRef<GMimeMessage> spMessage = Adopt(g_mime_parser_construct_message(spParser.get(), nullptr));
  if (!spMessage) throw CBadInput("the copy is not a mail message");

  SCopyView view;
  InternetAddressList* pTo = g_mime_message_get_to(spMessage.get());
  if (pTo && internet_address_list_length(pTo) > 0) {
    view.strTo = HeaderLine(text::FromUtf8(TakeGString(internet_address_list_to_string(pTo, nullptr, FALSE))));
  }
  view.strSubject = HeaderLine(TextOf(g_mime_message_get_subject(spMessage.get())));
  CCopyWalker walker(view);
  if (GMimeObject* pBody = g_mime_message_get_mime_part(spMessage.get())) walker.Walk(pBody);
  view.strText = walker.Text();
  return view;
}

}  // namespace solvane::cli
