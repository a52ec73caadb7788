/*
 * Fills a new store with its five default folders, finds folders by number and counts event
 * connections. Nothing here takes Mutex, so once the store is shared the caller must hold it.
 */
#include "sim/outlook/store.h"

#include <cassert>

#include "host/namespace.h"

namespace solvane::sim {

SStore::SStore() {
  const std::pair<std::int32_t, const char16_t*> kFolders[] = {{olFolderDrafts, u"Drafts"},
                                                               {host::olFolderDeletedItems, u"Deleted Items"},
                                                               {olFolderOutbox, u"Outbox"},
                                                               {olFolderSentMail, u"Sent Items"},
                                                               {olFolderInbox, u"Inbox"}};
  for (const auto& [nNumber, pszName] : kFolders) {
    Folders.push_back(std::make_shared<SFolder>(SFolder{nNumber, pszName, {}}));
  }
}

// Returns null for a number that no folder has; use this one when the number may be unknown.
SFolder* SStore::FindFolder(std::int32_t number) const {
  for (const auto& spFolder : Folders) {
    if (spFolder->Number == number) return spFolder.get();
  }
  return nullptr;
}

SFolder& SStore::Folder(std::int32_t number) const {
  SFolder* pFolder = FindFolder(number);
  // The number must belong to an existing folder, since the result is a reference and cannot
  // express absence.
  assert(pFolder != nullptr);
  return *pFolder;
}

std::size_t SStore::LiveConnections() const {
  std::size_t nCount = ApplicationEvents.Connections.size() + InspectorsEvents.Connections.size();
  // Closed windows stay in Inspectors, so connections left on them are counted too.
  for (const auto& spInspector : Inspectors) nCount += spInspector->Events.Connections.size();
  for (const auto& spButton : Buttons) nCount += spButton->Events.Connections.size();
  return nCount;
}

}  // namespace solvane::sim
