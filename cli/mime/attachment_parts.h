#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace solvane::cli {

// The content type a file is sent as, from its extension (case ignored); application/octet-stream
// for any other.
std::string_view ContentTypeOfFile(const std::filesystem::path& path);

// Adds files to a written message (CR LF line ends) as attachments: its body, with the Content-* fields
// that describe it (not Content-Language or Content-Class, which stay with the message), becomes the
// first part of a new multipart/mixed, and each file a base64 part after it with its name and content
// type. The files are read as they are written, one at a time. StartGMime must have been called. Throws
// CStoreError for a file that cannot be read.
void AddAttachmentParts(std::string& strMessage, std::span<const std::filesystem::path> files);

}  // namespace solvane::cli
