#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cli/errors/errors.h"

namespace solvane::cli {

// How far a write is made durable before it returns.
enum class EDurability {
  kRename,  // the whole new file or the old one is there after a crash of the process
  kSync,    // the same after a crash of the machine: the data and the folder entry are flushed
};

// Writes the bytes into a hidden temporary file beside `path` and renames it over `path`, so `path`
// always holds either its old content or all of the new. Throws CStoreError; the temporary file is then
// removed.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, EDurability durability);

// Writes a file that does not exist yet so that it appears whole or not at all: the bytes go into an
// unnamed file in the folder, which then gets its name. Costs one folder entry, where WriteFileAtomically
// costs two; where the file system has no unnamed files it is WriteFileAtomically. Throws CStoreError,
// also when `path` exists.
void WriteNewFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Whether a file name is one of the temporary files above: it is never a stored message.
bool IsTemporaryName(const std::string& name);

// Removes the file; a file that is already gone is not a failure. Throws CStoreError.
void RemoveStoreFile(const std::filesystem::path& path);

// Flushes everything written to the file system that holds `folder` (one call at the end of a run
// instead of one per file). Throws CStoreError.
void SyncFileSystem(const std::filesystem::path& folder);

// The file's bytes. Throws CStoreError.
std::string ReadWholeFile(const std::filesystem::path& path);

// "<what>: <path>: <the system's reason for errno>".
std::string SystemErrorText(std::string_view what, const std::filesystem::path& path, int error);

}  // namespace solvane::cli
