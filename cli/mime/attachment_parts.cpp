#include "cli/mime/attachment_parts.h"

#include <fcntl.h>
#include <gmime/gmime.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "cli/files/atomic_file.h"
#include "cli/mime/gobject_ref.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::pair<std::string_view, std::string_view>, 30> kTypes{{
    {".7z", "application/x-7z-compressed"},
    {".csv", "text/csv"},
    {".doc", "application/msword"},
    {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {".eml", "message/rfc822"},
    {".gif", "image/gif"},
    {".gz", "application/gzip"},
    {".htm", "text/html"},
    {".html", "text/html"},
    {".ics", "text/calendar"},
    {".jpeg", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".json", "application/json"},
    {".mp3", "audio/mpeg"},
    {".mp4", "video/mp4"},
    {".odp", "application/vnd.oasis.opendocument.presentation"},
    {".ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {".odt", "application/vnd.oasis.opendocument.text"},
    {".pdf", "application/pdf"},
    {".png", "image/png"},
    {".ppt", "application/vnd.ms-powerpoint"},
    {".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {".rtf", "application/rtf"},
    {".svg", "image/svg+xml"},
    {".tif", "image/tiff"},
    {".tiff", "image/tiff"},
    {".txt", "text/plain"},
    {".xls", "application/vnd.ms-excel"},
    {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {".zip", "application/zip"},
}};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return g_ascii_tolower(a) == g_ascii_tolower(b);
         });
}

// Whether a header field goes with the body into the first part: the Content-* fields that describe
// it (its type, transfer encoding, disposition, ID, description), but not those of the whole message,
// its language and Outlook's message class, which stay at its top.
bool IsBodyField(std::string_view field) {
  return StartsWithNoCase(field, "content-") && !StartsWithNoCase(field, "content-language:") &&
         !StartsWithNoCase(field, "content-class:");
}

// One file as a MIME part, written by GMime so that its name is encoded as a mail program reads it.
void AppendFilePart(std::string& strOut, const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw CStoreError(SystemErrorText("cannot read the attachment", file, errno));
  const GRef<GMimeStream> spFile = Adopt(g_mime_stream_fs_new(fd));
  const std::string strType(ContentTypeOfFile(file));
  const std::size_t nSlash = strType.find('/');
  const GRef<GMimePart> spPart =
      Adopt(g_mime_part_new_with_type(strType.substr(0, nSlash).c_str(), strType.substr(nSlash + 1).c_str()));
  g_mime_part_set_filename(spPart.get(), file.filename().c_str());
  g_mime_part_set_content_encoding(spPart.get(), GMIME_CONTENT_ENCODING_BASE64);
  const GRef<GMimeDataWrapper> spContent =
      Adopt(g_mime_data_wrapper_new_with_stream(spFile.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(spPart.get(), spContent.get());

  GMimeFormatOptions* pOptions = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(pOptions, GMIME_NEWLINE_FORMAT_DOS);
  const GRef<GMimeStream> spOut = Adopt(g_mime_stream_mem_new());
  const gssize nWritten = g_mime_object_write_to_stream(GMIME_OBJECT(spPart.get()), pOptions, spOut.get());
  g_mime_format_options_free(pOptions);
  if (nWritten < 0) throw CStoreError(SystemErrorText("cannot read the attachment", file, errno));
  const GByteArray* pBytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(spOut.get()));
  strOut.append(reinterpret_cast<const char*>(pBytes->data), pBytes->len);
}

}  // namespace

std::string_view ContentTypeOfFile(const fs::path& path) {
  std::string strExtension = path.extension().string();
  std::transform(strExtension.begin(), strExtension.end(), strExtension.begin(),
                 [](char ch) { return g_ascii_tolower(ch); });
  const auto it = std::find_if(kTypes.begin(), kTypes.end(), [&](const auto& type) { return type.first == strExtension; });
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

void AddAttachmentParts(std::string& strMessage, std::span<const fs::path> files) {
  if (files.empty()) return;
  std::size_t nHeaderEnd = strMessage.find("\r\n\r\n");
  nHeaderEnd = nHeaderEnd == std::string::npos ? strMessage.size() : nHeaderEnd + 2;
  const std::string_view header = std::string_view(strMessage).substr(0, nHeaderEnd);
  const std::string_view body = std::string_view(strMessage).substr(std::min(nHeaderEnd + 2, strMessage.size()));

  // The message's own fields stay; the fields of its body go with it into the first part.
  std::string strMessageFields;
  std::string strBodyFields;
  bool bMimeVersion = false;
  for (std::size_t nField = 0; nField < header.size();) {
    std::size_t nEnd = nField;
    do {
      nEnd = header.find("\r\n", nEnd);
      nEnd = nEnd == std::string_view::npos ? header.size() : nEnd + 2;
    } while (nEnd < header.size() && (header[nEnd] == ' ' || header[nEnd] == '\t'));
    const std::string_view field = header.substr(nField, nEnd - nField);
    bMimeVersion = bMimeVersion || StartsWithNoCase(field, "mime-version:");
    (IsBodyField(field) ? strBodyFields : strMessageFields) += field;
    nField = nEnd;
  }
  if (!bMimeVersion) strMessageFields += "MIME-Version: 1.0\r\n";

  std::string strBoundary = "=_solvane_mixed";
  for (unsigned n = 1; body.find(strBoundary) != std::string_view::npos; ++n) strBoundary = "=_solvane_mixed_" + std::to_string(n);
  const std::string strDelimiter = "\r\n--" + strBoundary + "\r\n";

  std::string strOut = std::move(strMessageFields);
  strOut += "Content-Type: multipart/mixed; boundary=\"" + strBoundary + "\"\r\n\r\n--" + strBoundary + "\r\n";
  strOut += strBodyFields;
  strOut += "\r\n";
  strOut += body;
  for (const fs::path& file : files) {
    strOut += strDelimiter;
    AppendFilePart(strOut, file);
  }
  strOut += "\r\n--" + strBoundary + "--\r\n";
  strMessage = std::move(strOut);
}

}  // namespace solvane::cli
