/*
 * Keeps an item's place, its folder's list and its two contents, Current and Stored, in step as it
 * is saved, filed, copied, sent or removed. File and Unfile are the steps the others build on:
 * they change the folder's list and the item's Folder pointer together, so that an item is in one
 * folder at most. Changes reach the observer through NoteChange, which Save and Deliver call
 * themselves and callers of the other functions must call where needed.
 */
#include "sim/outlook/mailbox.h"

#include <algorithm>
#include <set>

namespace solvane::sim {

namespace {

// Adds every person reached through the entry; a list is expanded, each list once.
void Expand(const std::shared_ptr<SAddressEntry>& spEntry, std::int32_t nType,
            std::set<const SAddressEntry*>& setVisited, std::vector<SRecipientInfo>& arrOut) {
  // Members being set, even if empty, makes the entry a list, so an empty list adds nobody. People
  // aren't compared: one named directly and also in a list comes out twice.
  if (!spEntry->Members) {
    arrOut.push_back({spEntry->Name, spEntry->Address, nType, false});
    return;
  }
  // Marked before its members are visited, which ends the recursion when lists contain each other:
  // A with Ann and B, B with Bob and A, gives Ann, Bob.
  if (!setVisited.insert(spEntry.get()).second) return;
  for (const auto& spMember : *spEntry->Members) Expand(spMember, nType, setVisited, arrOut);
}

}  // namespace

host::Status CheckReadable(const SMail& mail) {
  return mail.Place == EPlace::Removed ? host::status::Exception : host::status::Ok;
}

host::Status CheckWritable(const SMail& mail) {
  return mail.Place == EPlace::Removed || mail.Current.Sent ? host::status::Exception : host::status::Ok;
}

host::Status CheckInStore(const SMail& mail) {
  return mail.Place == EPlace::Removed || mail.Place == EPlace::Submitted ? host::status::Exception : host::status::Ok;
}

// Leaves Place as it is; the caller has to set the new one.
void Unfile(SMail& mail) {
  if (!mail.Folder) return;
  auto& arrItems = mail.Folder->Items;
  // Drops the folder's shared pointer, so the caller must hold another: the item is still written
  // to below.
  arrItems.erase(std::remove_if(arrItems.begin(), arrItems.end(), [&](const auto& sp) { return sp.get() == &mail; }),
                 arrItems.end());
  mail.Folder = nullptr;
}

void File(const std::shared_ptr<SMail>& spMail, SFolder& folder) {
  Unfile(*spMail);
  folder.Items.push_back(spMail);
  spMail->Folder = &folder;
  spMail->Place = EPlace::Filed;
  // Fills Stored only when there is none. Moving a saved item with unsaved edits therefore keeps
  // its older stored state.
  if (!spMail->Stored) spMail->Stored = spMail->Current;
}

void Save(SStore& store, const std::shared_ptr<SMail>& spMail) {
  spMail->Stored = spMail->Current;
  // An item that already has a folder stays there; only a new one goes to Drafts.
  if (spMail->Place == EPlace::New) File(spMail, store.Folder(olFolderDrafts));
  NoteChange(store, spMail);
}

void DiscardChanges(SMail& mail) {
  if (mail.Stored) {
    mail.Current = *mail.Stored;
  } else if (mail.Place == EPlace::New) {
    mail.Place = EPlace::Removed;
  }
}

void Remove(SMail& mail) {
  Unfile(mail);
  mail.Place = EPlace::Removed;
}

std::shared_ptr<SMail> CopyOf(const SMail& mail) {
  auto spCopy = std::make_shared<SMail>();
  // Takes unsaved edits along: with Stored "A" and Current "B", the copy of a filed item has "B"
  // in both, as File fills its empty Stored.
  spCopy->Current = mail.Current;
  if (mail.Place == EPlace::Filed) File(spCopy, *mail.Folder);
  return spCopy;
}

std::vector<SRecipientInfo> PeopleOf(const SMailContent& content) {
  std::vector<SRecipientInfo> arrPeople;
  // One set for all recipients, so a list in both To and Cc is expanded once, with the type of
  // whichever comes first.
  std::set<const SAddressEntry*> setVisited;
  for (const auto& spRecipient : content.Recipients) Expand(spRecipient->Entry, spRecipient->Type, setVisited, arrPeople);
  return arrPeople;
}

void Deliver(SStore& store, const std::shared_ptr<SMail>& spMail) {
  SMailContent& content = spMail->Current;
  // Set first, so that the recorded deliveries, Stored and the sent copy all carry it.
  content.Sent = true;
  // With a transport, Send has already handed the message over, and nothing is recorded here.
  if (!store.Transport) {
    const SMailInfo sent = Describe(content);
    for (const SRecipientInfo& person : PeopleOf(content)) store.Deliveries.push_back({person.Name, person.Address, sent});
  }

  Unfile(*spMail);
  spMail->Place = EPlace::Submitted;
  spMail->Stored = content;
  if (!content.DeleteAfterSubmit) {
    auto spSentCopy = std::make_shared<SMail>();
    spSentCopy->Current = content;
    File(spSentCopy, store.Folder(olFolderSentMail));
    NoteChange(store, spSentCopy);
  }
  NoteChange(store, spMail);
}

void NoteChange(SStore& store, const std::shared_ptr<SMail>& spMail) {
  if (store.ItemObserver) store.ItemObserver(spMail.get(), Describe(*spMail));
}

void InsertAtCursor(SMail& mail, std::u16string_view text) {
  CSharedText& field = mail.Cursor.Field == SCursor::EField::Subject ? mail.Current.Subject
                      : mail.Cursor.Field == SCursor::EField::Body  ? mail.Current.Body
                                                                    : mail.Current.HTMLBody;
  std::u16string strField = field;
  // Keeps the position inside the text, as insert throws beyond the end: position 10 in a text of
  // 4 becomes 4, and pasting 2 characters leaves the cursor at 6.
  const std::size_t nAt = std::min(mail.Cursor.Position, strField.size());
  strField.insert(nAt, text);
  field = std::move(strField);
  mail.Cursor.Position = nAt + text.size();
}

SMailInfo Describe(const SMailContent& content) {
  SMailInfo info{
      content.Subject, content.Body, content.HTMLBody, content.BodyFormat, content.Sent, content.DeleteAfterSubmit, {}, content.Rest};
  for (const auto& spRecipient : content.Recipients) {
    const SAddressEntry& entry = *spRecipient->Entry;
    // Lists stay single entries here, flagged as lists, unlike in PeopleOf.
    info.Recipients.push_back({entry.Name, entry.Address, spRecipient->Type, entry.Members.has_value()});
  }
  return info;
}

SMailState Describe(const SMail& mail) {
  // The folder number is -1 for an item in no folder: new, submitted or removed.
  SMailState state{Describe(mail.Current), std::nullopt, mail.Place, mail.Folder ? mail.Folder->Number : -1};
  if (mail.Stored) state.Stored = Describe(*mail.Stored);
  return state;
}

}  // namespace solvane::sim
