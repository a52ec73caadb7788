/*
 * Keeps a tree of folders and files in memory and imitates opening, sharing, copying and replacing
 * them, with failures that can be set per path. A path is first resolved to a folded absolute key,
 * and that key finds the node as well as the failures set for it. Public methods take the file
 * system's mutex and then use private helpers that rely on it being held; the mutex is not
 * recursive, so a public method must not call another one. Open handles share the file's data with
 * its node and point back to the file system, which must therefore outlive them.
 */
#include "sim/os/file.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "text/fold.h"

namespace solvane::sim {

using os::FileAccess;
using os::FileDisposition;
using os::FileShare;
using os::Status;

namespace {

// Reading and writing together give 3, so a bitwise AND with the denied bits tells whether any
// requested access is refused.
unsigned AccessBits(FileAccess access) {
  return (os::Reads(access) ? 1u : 0u) | (os::Writes(access) ? 2u : 0u);
}

// The absolute paths of every folder from the top down to `path` itself ("/a", "/a/b").
std::vector<std::u16string> PathPrefixes(std::u16string_view path) {
  std::vector<std::u16string> prefixes;
  // Starts at 1 to step over the leading separator: "/a/b" is cut at 2 and at its end, 4.
  for (std::size_t end = 1; end <= path.size(); ++end) {
    if (end == path.size() || path[end] == CMemoryFileSystem::kSeparator) {
      prefixes.emplace_back(path.substr(0, end));
    }
  }
  return prefixes;
}

}  // namespace

// The check runs both ways: each open handle must share what the newcomer wants to do, and the
// newcomer must share what each open handle can already do. A reader that shares just reading is
// thus refused while a writer is open, even if that writer shares everything. With no open handles
// the answer is true. Delete sharing plays no part here; see Removable.
bool SharesWith(const std::vector<SOpenHandle>& opens, FileAccess access, os::FileShareMode share) {
  return std::all_of(opens.begin(), opens.end(), [&](const SOpenHandle& open) {
    const bool bTheyAllowUs = (!os::Reads(access) || (open.share & FileShare::kRead)) &&
                              (!os::Writes(access) || (open.share & FileShare::kWrite));
    const bool bWeAllowThem = (!os::Reads(open.access) || (share & FileShare::kRead)) &&
                              (!os::Writes(open.access) || (share & FileShare::kWrite));
    return bTheyAllowUs && bWeAllowThem;
  });
}

// A handle on one file; every operation takes the file system's lock.
class CMemoryFile final : public os::File {
 public:
  // Expects `id` to be registered in the data's open list already; OpenFile does that before it
  // creates the handle.
  CMemoryFile(CMemoryFileSystem& fileSystem, std::shared_ptr<SFileData> data, std::u16string key, FileAccess access,
             unsigned id)
      : m_pFileSystem(&fileSystem), m_spData(std::move(data)), m_strKey(std::move(key)), m_access(access),
        m_dwId(id) {}

  // Closing takes the handle's entry off the list, which lifts its sharing restrictions for later
  // opens, removals and replacements.
  ~CMemoryFile() override {
    std::lock_guard lock(m_pFileSystem->m_mutex);
    m_pFileSystem->CloseHandle(*m_spData, m_dwId);
  }

  // Copies from the current position and moves it on by the bytes copied. At or past the end this
  // gives kOk with 0 bytes, unless an injected read limit applies.
  Status Read(std::span<std::byte> buffer, std::size_t& bytesRead) override {
    std::lock_guard lock(m_pFileSystem->m_mutex);
    bytesRead = 0;
    if (!os::Reads(m_access)) {
      return Status::kAccessDenied;
    }
    const auto& bytes = m_spData->bytes;
    std::uint64_t nEnd = bytes.size();
    const auto limit = m_pFileSystem->ReadLimit(m_strKey);
    // The read fails only if it would take existing bytes beyond the limit. With 100 bytes, a
    // limit of 40, position 30 and a buffer of 20, the read would reach 50, so it delivers 10
    // bytes and then reports the failure. A limit at or past the end of the file has no effect.
    const bool bFails = limit && *limit < std::min<std::uint64_t>(nEnd, m_nPosition + buffer.size());
    if (bFails) {
      nEnd = *limit;
    }
    if (m_nPosition < nEnd) {
      bytesRead = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), nEnd - m_nPosition));
      std::memcpy(buffer.data(), bytes.data() + m_nPosition, bytesRead);
      m_nPosition += bytesRead;
    }
    return bFails ? Status::kAccessDenied : Status::kOk;
  }

  // Writes at the current position, overwriting or extending the content. On a full disk the part
  // that fits is kept and counted in `bytesWritten`, so callers have to look at the status too.
  Status Write(std::span<const std::byte> data, std::size_t& bytesWritten) override {
    std::lock_guard lock(m_pFileSystem->m_mutex);
    bytesWritten = 0;
    if (!os::Writes(m_access)) {
      return Status::kAccessDenied;
    }
    std::size_t nAllowed = data.size();
    if (const auto limit = m_pFileSystem->DiskLimit(m_strKey)) {
      // With a limit of 10 and position 8, a write of 5 bytes stores 2 and returns kDiskFull. The
      // test for a position at or past the limit keeps the unsigned subtraction from wrapping
      // around.
      nAllowed = m_nPosition >= *limit
                     ? 0
                     : static_cast<std::size_t>(std::min<std::uint64_t>(nAllowed, *limit - m_nPosition));
    }
    // An empty write must not grow the file, even when the position lies past its end.
    if (nAllowed > 0) {
      auto& bytes = m_spData->bytes;
      if (bytes.size() < m_nPosition + nAllowed) {
        // If an earlier Seek went past the end, resize fills the gap with zeros.
        bytes.resize(static_cast<std::size_t>(m_nPosition + nAllowed));
      }
      std::memcpy(bytes.data() + m_nPosition, data.data(), nAllowed);
      m_nPosition += nAllowed;
    }
    bytesWritten = nAllowed;
    return nAllowed < data.size() ? Status::kDiskFull : Status::kOk;
  }

  // Moves the position without touching the content. Going past the end is allowed: a read there
  // finds nothing, and a write fills the gap. A target before the start is refused and leaves the
  // position as it was.
  Status Seek(std::int64_t offset, os::SeekOrigin origin, std::uint64_t* position) override {
    std::lock_guard lock(m_pFileSystem->m_mutex);
    std::int64_t nBase = 0;
    if (origin == os::SeekOrigin::kCurrent) {
      nBase = static_cast<std::int64_t>(m_nPosition);
    } else if (origin == os::SeekOrigin::kEnd) {
      nBase = static_cast<std::int64_t>(m_spData->bytes.size());
    }
    if (nBase + offset < 0) {
      return Status::kInvalidArgument;
    }
    m_nPosition = static_cast<std::uint64_t>(nBase + offset);
    if (position != nullptr) {
      *position = m_nPosition;
    }
    return Status::kOk;
  }

  Status Size(std::uint64_t& size) const override {
    std::lock_guard lock(m_pFileSystem->m_mutex);
    size = m_spData->bytes.size();
    return Status::kOk;
  }

  // Makes the file end at the current position. That cuts off what follows, or adds zeros if the
  // position lies past the end.
  Status Truncate() override {
    std::lock_guard lock(m_pFileSystem->m_mutex);
    if (!os::Writes(m_access)) {
      return Status::kAccessDenied;
    }
    m_spData->bytes.resize(static_cast<std::size_t>(m_nPosition));
    return Status::kOk;
  }

 private:
  // Not owned; the destructor locks this object's mutex, so it must still exist then.
  CMemoryFileSystem* m_pFileSystem;
  // Shared with the node, so the content survives for this handle after the file is removed or
  // replaced.
  std::shared_ptr<SFileData> m_spData;
  // The key the file was opened under, used to look up injected limits. It does not change when
  // ReplaceFile moves the file.
  std::u16string m_strKey;
  FileAccess m_access;
  unsigned m_dwId;
  std::uint64_t m_nPosition = 0;
};

CMemoryFileSystem::CMemoryFileSystem() : m_strCurrentFolder(1, kSeparator) {}

// Turns a path into its absolute form purely by its text, without checking that the folders exist.
// With "/Data" as the current folder, "../Logs//a.TXT" gives the path "/Logs/a.TXT", the key
// "/logs/a.txt" and the parent key "/logs". An empty path gives nullopt.
std::optional<CMemoryFileSystem::SResolved> CMemoryFileSystem::Resolve(std::u16string_view path) const {
  if (path.empty()) {
    return std::nullopt;
  }
  std::vector<std::u16string_view> parts;
  auto split = [&parts](std::u16string_view text) {
    std::size_t start = 0;
    // Empty parts and "." are dropped, and ".." at the root stays at the root. After the last part
    // `start` becomes size + 1, which ends the loop.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find(kSeparator, start), text.size());
      const std::u16string_view part = text.substr(start, end - start);
      if (part == u"..") {
        if (!parts.empty()) {
          parts.pop_back();
        }
      } else if (!part.empty() && part != u".") {
        parts.push_back(part);
      }
      start = end + 1;
    }
  };
  // A relative path continues from the current folder, whose parts go in first so that ".." can
  // remove them.
  if (path.front() != kSeparator) {
    split(m_strCurrentFolder);
  }
  split(path);

  SResolved resolved;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Taken before the last part is added, so it names the containing folder; for "/a" it is "",
    // the root.
    if (i + 1 == parts.size()) {
      resolved.strParentKey = text::FoldLowerAZ(resolved.strPath);
    }
    resolved.strPath += kSeparator;
    resolved.strPath += parts[i];
  }
  resolved.strKey = text::FoldLowerAZ(resolved.strPath);
  // The root's key has to stay empty, so its path is set to the separator after the key is made.
  if (resolved.strPath.empty()) {
    resolved.strPath.assign(1, kSeparator);
  }
  return resolved;
}

// No node is stored under the root's empty key, so the root is accepted by its key alone.
bool CMemoryFileSystem::IsFolderKey(const std::u16string& key) const {
  const SNode* pNode = Find(key);
  return key.empty() || (pNode != nullptr && pNode->bFolder);
}

const CMemoryFileSystem::SNode* CMemoryFileSystem::Find(const std::u16string& key) const {
  const auto it = m_mapNodes.find(key);
  return it == m_mapNodes.end() ? nullptr : &it->second;
}

// nullopt means no limit, whereas a limit of 0 is a real one that stops the very first byte.
std::optional<std::uint64_t> CMemoryFileSystem::DiskLimit(const std::u16string& key) const {
  const auto it = m_mapDiskLimits.find(key);
  return it == m_mapDiskLimits.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::uint64_t> CMemoryFileSystem::ReadLimit(const std::u16string& key) const {
  const auto it = m_mapReadLimits.find(key);
  return it == m_mapReadLimits.end() ? std::nullopt : std::optional(it->second);
}

// For file nodes only: a folder's spData is null, so callers rule out folders first. A file nobody
// has open is removable.
bool CMemoryFileSystem::Removable(const SNode& node) const {
  const auto& opens = node.spData->opens;
  return std::all_of(opens.begin(), opens.end(),
                     [](const SOpenHandle& open) { return (open.share & FileShare::kDelete) != 0; });
}

// Works on the data rather than on a path, because the file may have left the tree or moved since
// it was opened.
void CMemoryFileSystem::CloseHandle(SFileData& data, unsigned id) {
  std::erase_if(data.opens, [id](const SOpenHandle& open) { return open.id == id; });
}

// Makes all its checks before it changes anything, so a refused open neither creates nor empties a
// file. The order decides which status is reported: for a file that is both denied and in use,
// kAccessDenied wins over kSharingViolation.
std::unique_ptr<os::File> CMemoryFileSystem::OpenFile(std::u16string_view path, FileAccess access,
                                                     os::FileShareMode share, FileDisposition disposition,
                                                     Status* status) {
  std::lock_guard lock(m_mutex);
  auto fail = [status](Status failure) -> std::unique_ptr<os::File> {
    if (status != nullptr) {
      *status = failure;
    }
    return nullptr;
  };
  const auto resolved = Resolve(path);
  if (!resolved || !IsFolderKey(resolved->strParentKey)) {
    return fail(Status::kPathNotFound);
  }
  const auto it = m_mapNodes.find(resolved->strKey);
  const bool bExists = it != m_mapNodes.end();
  if (resolved->strKey.empty() || (bExists && it->second.bFolder)) {
    return fail(Status::kAccessDenied);
  }
  if (disposition == FileDisposition::kTruncateExisting && !os::Writes(access)) {
    return fail(Status::kInvalidArgument);
  }
  if (bExists && disposition == FileDisposition::kCreateNew) {
    return fail(Status::kAlreadyExists);
  }
  if (!bExists &&
      (disposition == FileDisposition::kOpenExisting || disposition == FileDisposition::kTruncateExisting)) {
    return fail(Status::kNotFound);
  }
  if (const auto denied = m_mapDeniedAccess.find(resolved->strKey);
      denied != m_mapDeniedAccess.end() && (denied->second & AccessBits(access)) != 0) {
    return fail(Status::kAccessDenied);
  }
  if (bExists && !SharesWith(it->second.spData->opens, access, share)) {
    return fail(Status::kSharingViolation);
  }
  // Applies to new files only; one that already exists at the path can still be opened.
  if (!bExists && m_setUncreatableFiles.contains(resolved->strKey)) {
    return fail(Status::kAccessDenied);
  }

  // `it` may be used only if the file exists; otherwise a node with empty content is added,
  // spelled as the caller wrote it.
  SNode& node = bExists ? it->second
                        : m_mapNodes[resolved->strKey] = SNode{false, resolved->strPath, std::make_shared<SFileData>()};
  if (bExists &&
      (disposition == FileDisposition::kCreateAlways || disposition == FileDisposition::kTruncateExisting)) {
    // Handles already open on the file share these bytes and see them vanish as well.
    node.spData->bytes.clear();
  }
  const unsigned id = m_dwNextHandle++;
  node.spData->opens.push_back(SOpenHandle{id, access, share});
  if (status != nullptr) {
    *status = Status::kOk;
  }
  return std::make_unique<CMemoryFile>(*this, node.spData, resolved->strKey, access, id);
}

// Checks the source completely before the target, so a missing source is reported even if the
// target exists.
Status CMemoryFileSystem::CopyFileNoOverwrite(std::u16string_view from, std::u16string_view to) {
  std::lock_guard lock(m_mutex);
  const auto source = Resolve(from);
  if (!source || !IsFolderKey(source->strParentKey)) {
    return Status::kPathNotFound;
  }
  const SNode* pSource = Find(source->strKey);
  if (pSource == nullptr) {
    return source->strKey.empty() ? Status::kAccessDenied : Status::kNotFound;
  }
  if (pSource->bFolder) {
    return Status::kAccessDenied;
  }
  if (const auto denied = m_mapDeniedAccess.find(source->strKey);
      denied != m_mapDeniedAccess.end() && (denied->second & AccessBits(FileAccess::kRead)) != 0) {
    return Status::kAccessDenied;
  }
  // The copy acts as a reader that does not share writing, so a source with an open writer cannot
  // be copied.
  if (!SharesWith(pSource->spData->opens, FileAccess::kRead, FileShare::kRead | FileShare::kDelete)) {
    return Status::kSharingViolation;
  }
  const auto target = Resolve(to);
  if (!target || !IsFolderKey(target->strParentKey)) {
    return Status::kPathNotFound;
  }
  if (target->strKey.empty() || Find(target->strKey) != nullptr) {
    return Status::kAlreadyExists;
  }
  if (m_setUncreatableFiles.contains(target->strKey)) {
    return Status::kAccessDenied;
  }
  // Checked before the node is added, so a full disk leaves no partial target; a limit equal to
  // the size still fits.
  if (const auto limit = DiskLimit(target->strKey); limit && *limit < pSource->spData->bytes.size()) {
    return Status::kDiskFull;
  }
  // The copy gets its own bytes and an empty handle list, independent of the source from here on.
  auto spData = std::make_shared<SFileData>(SFileData{pSource->spData->bytes, {}});
  m_mapNodes[target->strKey] = SNode{false, target->strPath, std::move(spData)};
  return Status::kOk;
}

// Creates one level only: the parent must exist. A file of the same name also counts as
// kAlreadyExists.
Status CMemoryFileSystem::CreateFolder(std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  const auto resolved = Resolve(path);
  if (!resolved) {
    return Status::kPathNotFound;
  }
  if (resolved->strKey.empty() || Find(resolved->strKey) != nullptr) {
    return Status::kAlreadyExists;
  }
  if (!IsFolderKey(resolved->strParentKey)) {
    return Status::kPathNotFound;
  }
  if (m_setUncreatableFolders.contains(resolved->strKey)) {
    return Status::kAccessDenied;
  }
  m_mapNodes[resolved->strKey] = SNode{true, resolved->strPath, nullptr};
  return Status::kOk;
}

bool CMemoryFileSystem::FolderExists(std::u16string_view path) const {
  std::lock_guard lock(m_mutex);
  const auto resolved = Resolve(path);
  return resolved && IsFolderKey(resolved->strKey);
}

Status CMemoryFileSystem::RemoveFolder(std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  const auto resolved = Resolve(path);
  if (!resolved) {
    return Status::kPathNotFound;
  }
  if (resolved->strKey.empty()) {
    return Status::kAccessDenied;
  }
  if (!IsFolderKey(resolved->strKey)) {
    return Status::kNotFound;
  }
  // The trailing separator limits the search to real children. For "/a" the first key from "/a/"
  // on is examined: "/a/b" blocks the removal, while "/a.txt" sorts earlier and "/ab" lacks the
  // prefix.
  const std::u16string strInside = resolved->strKey + kSeparator;
  if (const auto next = m_mapNodes.lower_bound(strInside);
      next != m_mapNodes.end() && next->first.starts_with(strInside)) {
    return Status::kNotEmpty;
  }
  // The separator is added here too, so that the current folder "/a" matches "/a/" but "/ab" does
  // not.
  const std::u16string strCurrent = text::FoldLowerAZ(m_strCurrentFolder) + kSeparator;
  if (strCurrent.starts_with(strInside)) {
    return Status::kSharingViolation;  // the current folder cannot be removed
  }
  m_mapNodes.erase(resolved->strKey);
  return Status::kOk;
}

std::u16string CMemoryFileSystem::CurrentFolder() const {
  std::lock_guard lock(m_mutex);
  return m_strCurrentFolder;
}

// Stores the folder as spelled in this call, not as it was spelled at creation; relative paths
// resolve against it from then on.
Status CMemoryFileSystem::SetCurrentFolder(std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  const auto resolved = Resolve(path);
  if (!resolved || !IsFolderKey(resolved->strKey)) {
    return Status::kNotFound;
  }
  if (m_setUnenterableFolders.contains(resolved->strKey)) {
    return Status::kAccessDenied;
  }
  m_strCurrentFolder = resolved->strPath;
  return Status::kOk;
}

// The caller holds the lock. Existing folders keep their spelling, and failures set by
// FailFolderCreation are not consulted, so a test can still lay out its tree.
void CMemoryFileSystem::PutFolderLocked(const SResolved& resolved) {
  for (const std::u16string& strPrefix : PathPrefixes(resolved.strPath)) {
    const std::u16string strKey = text::FoldLowerAZ(strPrefix);
    const SNode* pNode = Find(strKey);
    if (pNode == nullptr) {
      m_mapNodes[strKey] = SNode{true, strPrefix, nullptr};
    } else if (!pNode->bFolder) {
      throw std::invalid_argument("a file is in the way of a folder");
    }
  }
}

void CMemoryFileSystem::PutFolder(std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  if (const auto resolved = Resolve(path)) {
    PutFolderLocked(*resolved);
  }
}

void CMemoryFileSystem::PutFile(std::u16string_view path, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  const auto resolved = Resolve(path);
  if (!resolved || resolved->strKey.empty()) {
    throw std::invalid_argument("not a file path");
  }
  const std::size_t nParentEnd = resolved->strPath.rfind(kSeparator);
  // For "/a" the last separator is at 0 and the cut would be an empty path, which Resolve rejects;
  // the root is passed instead.
  if (const auto parent = Resolve(nParentEnd == 0 ? std::u16string(1, kSeparator)
                                                  : resolved->strPath.substr(0, nParentEnd))) {
    PutFolderLocked(*parent);
  }
  const auto it = m_mapNodes.find(resolved->strKey);
  if (it == m_mapNodes.end()) {
    m_mapNodes[resolved->strKey] =
        SNode{false, resolved->strPath, std::make_shared<SFileData>(SFileData{std::move(bytes), {}})};
  } else if (it->second.bFolder) {
    throw std::invalid_argument("a folder is in the way of a file");
  } else {
    // Replaced inside the shared data, so open handles stay attached and read the new content.
    // Their share modes are not checked.
    it->second.spData->bytes = std::move(bytes);
  }
}

bool CMemoryFileSystem::FileExists(std::u16string_view path) const {
  std::lock_guard lock(m_mutex);
  const auto resolved = Resolve(path);
  const SNode* pNode = resolved ? Find(resolved->strKey) : nullptr;
  return pNode != nullptr && !pNode->bFolder;
}

// Returns a copy made under the lock, so later writes do not alter it; nullopt for a folder or a
// missing file.
std::optional<std::vector<std::uint8_t>> CMemoryFileSystem::FileBytes(std::u16string_view path) const {
  std::lock_guard lock(m_mutex);
  const auto resolved = Resolve(path);
  const SNode* pNode = resolved ? Find(resolved->strKey) : nullptr;
  if (pNode == nullptr || pNode->bFolder) {
    return std::nullopt;
  }
  return pNode->spData->bytes;
}

Status CMemoryFileSystem::RemoveFile(std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  const auto resolved = Resolve(path);
  const auto it = resolved ? m_mapNodes.find(resolved->strKey) : m_mapNodes.end();
  if (it == m_mapNodes.end() || it->second.bFolder) {
    return Status::kNotFound;
  }
  if (!Removable(it->second)) {
    return Status::kSharingViolation;
  }
  // Takes the name out of the tree at once. Handles still open keep the data alive, and a new file
  // of this name starts with fresh data.
  m_mapNodes.erase(it);
  return Status::kOk;
}

// Moves the source's data under the target's name within one locked step, so other threads see
// either the old target or the new one.
Status CMemoryFileSystem::ReplaceFile(std::u16string_view from, std::u16string_view to) {
  std::lock_guard lock(m_mutex);
  const auto source = Resolve(from);
  const auto sourceNode = source ? m_mapNodes.find(source->strKey) : m_mapNodes.end();
  if (sourceNode == m_mapNodes.end() || sourceNode->second.bFolder) {
    return Status::kNotFound;
  }
  const auto target = Resolve(to);
  if (!target || !IsFolderKey(target->strParentKey)) {
    return Status::kPathNotFound;
  }
  // Names that differ just in case have the same key, so nothing moves and the old spelling stays.
  if (target->strKey == source->strKey) {
    return Status::kOk;
  }
  const auto targetNode = m_mapNodes.find(target->strKey);
  const bool bTargetExists = targetNode != m_mapNodes.end();
  if (target->strKey.empty() || (bTargetExists && targetNode->second.bFolder)) {
    return Status::kAccessDenied;
  }
  if (const auto denied = m_mapDeniedAccess.find(target->strKey);
      bTargetExists && denied != m_mapDeniedAccess.end() && (denied->second & AccessBits(FileAccess::kWrite)) != 0) {
    return Status::kAccessDenied;
  }
  // A handle on either file that does not share kDelete blocks the move. That is why the temporary
  // file of a save must be closed first, and why a save fails while LoadOptions has the old file
  // open.
  if (!Removable(sourceNode->second) || (bTargetExists && !Removable(targetNode->second))) {
    return Status::kSharingViolation;
  }
  // Built before the erase, which destroys the source node. Handles open on the source follow its
  // data to the new name.
  SNode moved{false, target->strPath, sourceNode->second.spData};
  m_mapNodes.erase(sourceNode);
  m_mapNodes[target->strKey] = std::move(moved);
  return Status::kOk;
}

// Counts by path: handles on a file that has since been removed are no longer included.
std::size_t CMemoryFileSystem::OpenHandleCount(std::u16string_view path) const {
  std::lock_guard lock(m_mutex);
  const auto resolved = Resolve(path);
  const SNode* pNode = resolved ? Find(resolved->strKey) : nullptr;
  return pNode == nullptr || pNode->bFolder ? 0 : pNode->spData->opens.size();
}

// Denials for a path add up over several calls. They are checked when a file is opened, copied
// from or replaced, so handles already open keep working.
void CMemoryFileSystem::DenyAccess(std::u16string_view path, FileAccess access) {
  std::lock_guard lock(m_mutex);
  if (const auto resolved = Resolve(path)) {
    m_mapDeniedAccess[resolved->strKey] |= AccessBits(access);
  }
}

void CMemoryFileSystem::FailFileCreation(std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  if (const auto resolved = Resolve(path)) {
    m_setUncreatableFiles.insert(resolved->strKey);
  }
}

// Writes look the limit up each time, so it also affects handles already open. A later call
// replaces the limit.
void CMemoryFileSystem::SetDiskFullAt(std::u16string_view path, std::uint64_t size) {
  std::lock_guard lock(m_mutex);
  if (const auto resolved = Resolve(path)) {
    m_mapDiskLimits[resolved->strKey] = size;
  }
}

void CMemoryFileSystem::FailReadAt(std::u16string_view path, std::uint64_t offset) {
  std::lock_guard lock(m_mutex);
  if (const auto resolved = Resolve(path)) {
    m_mapReadLimits[resolved->strKey] = offset;
  }
}

void CMemoryFileSystem::FailFolderCreation(std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  if (const auto resolved = Resolve(path)) {
    m_setUncreatableFolders.insert(resolved->strKey);
  }
}

void CMemoryFileSystem::FailEnteringFolder(std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  if (const auto resolved = Resolve(path)) {
    m_setUnenterableFolders.insert(resolved->strKey);
  }
}

}  // namespace solvane::sim
