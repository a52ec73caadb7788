/*
 * Mirrors a simulated Outlook's items into folders of .eml files and loads them back. The
 * constructor prepares the directories, and Open reads existing files into the simulation before
 * it registers the observer. From then on Note collects the latest state of each changed item
 * under a mutex, and Flush takes the whole batch and lets Write create, replace, move or delete
 * the file. The map from item key to path links the two halves: Open fills it, and Write consults
 * it to tell a new item from a known one.
 */
#include "cli/store/folder_store.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "cli/files/atomic_file.h"
#include "host/namespace.h"
#include "sim/outlook/object_base.h"
#include "sim/outlook/values.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

struct SStoredFolder {
  std::int32_t nNumber;
  std::string_view name;
};

// The simulation's folders that the store keeps; the Outbox is the transport's, not an item folder.
constexpr SStoredFolder kStoredFolders[] = {
    {sim::olFolderDrafts, kDraftsFolderName},
    {sim::olFolderSentMail, kSentItemsFolderName},
    {host::olFolderDeletedItems, kDeletedItemsFolderName},
};

// create_directories reports no error for a folder that already exists, so opening an old store
// passes.
void CreateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw CStoreError(SystemErrorText("cannot create the folder", folder, error.value()));
}

// A folder that cannot take a new file would fail in the middle of a run: find out before it starts.
void ProbeWritable(const fs::path& folder) {
  const fs::path probe = folder / ".solvane-probe.tmp";
  WriteFileAtomically(probe, "", EDurability::kRename);
  RemoveStoreFile(probe);
}

// Temporary files left by a run that was killed are never the only copy of anything.
void RemoveTemporaryFiles(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (IsTemporaryName(entry.path().filename().string())) RemoveStoreFile(entry.path());
  }
}

std::vector<fs::path> MessageFiles(const fs::path& folder) {
  std::vector<fs::path> arrFiles;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The extension is compared case-sensitively, so a file ending in ".EML" is passed over, as
    // are dot files and directories.
    if (entry.is_regular_file() && entry.path().extension() == ".eml" && name.front() != '.') {
      arrFiles.push_back(entry.path());
    }
  }
  if (error) throw CStoreError(SystemErrorText("cannot list", folder, error.value()));
  // Directory order is unspecified; sorting by path makes the loading order repeatable.
  std::sort(arrFiles.begin(), arrFiles.end());
  return arrFiles;
}

}  // namespace

CFolderStore::CFolderStore(fs::path root) : m_root(std::move(root)) {
  // The Outbox is prepared here too, although kStoredFolders leaves it out and Open therefore does
  // not load it.
  for (std::string_view name : {kDraftsFolderName, kSentItemsFolderName, kDeletedItemsFolderName, kOutboxFolderName}) {
    const fs::path folder = m_root / name;
    CreateFolder(folder);
    ProbeWritable(folder);
    RemoveTemporaryFiles(folder);
  }
}

CFolderStore::~CFolderStore() {
  // The observer captures this, so it must be cleared before the members go; the COutlook must
  // still be alive here. Pending changes are not written, so call Flush first.
  if (m_pOutlook) m_pOutlook->SetItemObserver(nullptr);
}

void CFolderStore::Open(sim::COutlook& outlook, SSenderHeaders sender,
                        const std::function<void(const std::string&)>& warn, std::span<const std::int32_t> arrFolders) {
  m_pWriter = std::make_unique<CEmlWriter>(std::move(sender));
  for (const SStoredFolder& folder : kStoredFolders) {
    if (std::find(arrFolders.begin(), arrFolders.end(), folder.nNumber) == arrFolders.end()) continue;
    for (const fs::path& file : MessageFiles(m_root / folder.name)) {
      try {
        SEmlMessage message = ReadEml(ReadWholeFile(file));
        message.Mail.Folder = folder.nNumber;
        const host::Ref<host::IMailItem> spItem = outlook.NewMail(message.Mail);
        // Remembering the path makes a later change rewrite this file instead of creating a second
        // one.
        m_mapFiles[sim::EntityKey(spItem.Get())] = file;
      } catch (const CBadInput& error) {
        warn(file.string() + ": left out of the store: " + error.what());
      }
    }
  }
  // Observing starts after loading, so the items filed above are not noted as changes and written
  // straight back.
  m_pOutlook = &outlook;
  outlook.SetItemObserver([this](const void* pKey, const sim::SMailState& state) { Note(pKey, state); });
}

void CFolderStore::Note(const void* pKey, const sim::SMailState& state) {
  std::lock_guard lock(m_mutex);
  // try_emplace leaves an existing entry alone, so a repeated change replaces the state but keeps
  // its place: A, B, A gives A order 0 and B order 1, and A is written first with its newest
  // state.
  const auto [it, bNew] = m_mapPending.try_emplace(pKey, SPending{state, m_nNoted});
  if (bNew) {
    ++m_nNoted;
  } else {
    it->second.State = state;
  }
}

void CFolderStore::Flush() noexcept {
  std::vector<std::pair<const void*, SPending>> arrPending;
  {
    // The lock covers only taking the batch, so threads that note changes do not wait for the
    // disk; what they note meanwhile goes to the next flush.
    std::lock_guard lock(m_mutex);
    arrPending.assign(std::make_move_iterator(m_mapPending.begin()), std::make_move_iterator(m_mapPending.end()));
    m_mapPending.clear();
  }
  std::sort(arrPending.begin(), arrPending.end(),
            [](const auto& a, const auto& b) { return a.second.nOrder < b.second.nOrder; });
  for (const auto& [pKey, pending] : arrPending) {
    try {
      Write(pKey, pending.State);
    } catch (const std::exception& error) {
      // The first message is kept, while the sink hears each failure. A failed change is not
      // queued again: the item is retried when it is next noted.
      if (!m_strError) m_strError = error.what();
      if (const auto* pStoreError = dynamic_cast<const CStoreError*>(&error)) m_bRefuses = m_bRefuses || pStoreError->Lasts();
      if (m_fnErrorSink) m_fnErrorSink(error.what());
    }
  }
}

std::optional<fs::path> CFolderStore::FolderOf(std::int32_t nFolder) const {
  for (const SStoredFolder& folder : kStoredFolders) {
    if (folder.nNumber == nFolder) return m_root / folder.name;
  }
  return std::nullopt;
}

void CFolderStore::Write(const void* pKey, const sim::SMailState& state) {
  const auto itFile = m_mapFiles.find(pKey);
  const std::optional<fs::path> folder =
      state.Place == sim::EPlace::Filed && state.Stored ? FolderOf(state.Folder) : std::nullopt;
  if (!folder) {
    // Submitted, removed, never saved, or in a folder the store does not keep: no file.
    if (itFile != m_mapFiles.end()) {
      RemoveStoreFile(itFile->second);
      m_mapFiles.erase(itFile);
    }
    return;
  }
  const std::string strBytes = m_pWriter->Write(*state.Stored, EBccHeader::kKeep);
  if (itFile == m_mapFiles.end()) {
    // The path is recorded only after the write succeeds, so after a failure the item still counts
    // as new and its next attempt takes another name.
    const fs::path path = *folder / m_names.Next();
    WriteNewFileAtomically(path, strBytes);
    m_mapFiles.emplace(pKey, path);
    return;
  }
  // A file keeps its name when it changes folder, so equal paths mean the item stayed where it
  // was.
  const fs::path path = *folder / itFile->second.filename();
  if (path == itFile->second) {
    WriteFileAtomically(path, strBytes, EDurability::kRename);
    return;
  }
  // A move: the message must be safe in its new folder before it leaves the old one.
  WriteFileAtomically(path, strBytes, EDurability::kSync);
  // If the write above throws, the old file and its map entry are still in place.
  RemoveStoreFile(itFile->second);
  itFile->second = path;
}

}  // namespace solvane::cli
