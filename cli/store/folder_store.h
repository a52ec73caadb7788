#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/mime/eml_message.h"
#include "cli/store/file_names.h"
#include "sim/outlook/outlook.h"

namespace solvane::cli {

// The folders of a store, each a folder of .eml files below the store's folder.
inline constexpr std::string_view kDraftsFolderName = "Drafts";
inline constexpr std::string_view kSentItemsFolderName = "Sent Items";
inline constexpr std::string_view kDeletedItemsFolderName = "Deleted Items";
inline constexpr std::string_view kOutboxFolderName = "Outbox";

// The simulated Outlook kept in a folder: Drafts, Sent Items and Deleted Items hold one .eml file per
// item, and Outbox the messages delivered into it. Opening files the stored messages of the folders
// asked for in the simulation (the others' files are neither read nor changed); from then on every change of an item (save, copy, move, delete, send) is noted and written by Flush,
// each file replaced in one step (a temporary file renamed over it), and a file moved to another folder
// is durable in its new place before its old one goes, so no crash loses a message. Changes are
// coalesced between flushes: an item that is copied, personalised, saved and sent between two flushes
// never touches the disk.
class CFolderStore {
 public:
  // Creates the store's folders where missing and makes sure each can be written. Throws CStoreError.
  explicit CFolderStore(std::filesystem::path root);
  ~CFolderStore();
  CFolderStore(const CFolderStore&) = delete;
  CFolderStore& operator=(const CFolderStore&) = delete;

  // Files the stored messages of `arrFolders` (folder numbers) in the simulation and starts observing it.
  // A file that is not a message is left alone and reported through `warn`. The sender's headers go
  // into every file written.
  void Open(sim::COutlook& outlook, SSenderHeaders sender, const std::function<void(const std::string&)>& warn,
            std::span<const std::int32_t> arrFolders);

  // Writes the changes noted since the last flush. Never throws: the first failure is kept (Error) and
  // reported through the sink given to SetErrorSink; the other changes are still written.
  void Flush() noexcept;
  const std::optional<std::string>& Error() const { return m_strError; }
  // A write failed for a reason that holds for every later one (CStoreError::Lasts).
  bool Refuses() const { return m_bRefuses; }
  void SetErrorSink(std::function<void(const std::string&)> sink) { m_fnErrorSink = std::move(sink); }

  const std::filesystem::path& Root() const { return m_root; }
  std::filesystem::path OutboxFolder() const { return m_root / kOutboxFolderName; }
  CFileNamer& Names() { return m_names; }
  // The writer of the store's files, from Open on.
  CEmlWriter& Writer() { return *m_pWriter; }

 private:
  struct SPending {
    sim::SMailState State;
    std::uint64_t nOrder;  // when it was first noted since the last flush
  };

  void Note(const void* pKey, const sim::SMailState& state);
  void Write(const void* pKey, const sim::SMailState& state);
  std::optional<std::filesystem::path> FolderOf(std::int32_t nFolder) const;

  std::filesystem::path m_root;
  std::unique_ptr<CEmlWriter> m_pWriter;  // from Open on
  CFileNamer m_names;
  sim::COutlook* m_pOutlook = nullptr;
  std::mutex m_mutex;  // guards m_mapPending: the simulation may note a change on any thread
  std::unordered_map<const void*, SPending> m_mapPending;
  std::uint64_t m_nNoted = 0;
  std::unordered_map<const void*, std::filesystem::path> m_mapFiles;  // where each item's file is now
  std::optional<std::string> m_strError;
  bool m_bRefuses = false;
  std::function<void(const std::string&)> m_fnErrorSink;
};

}  // namespace solvane::cli
