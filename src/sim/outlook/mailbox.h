#pragma once

// What happens to mail items in the store: saving, filing, discarding, copying and delivering. Every
// function expects the caller to hold the store's lock.
//
// The model, as Outlook behaves for the product:
// - A new item (CreateItem, or a compose window the test opens) belongs to no folder until it is saved;
//   Save files it in Drafts. Saving keeps the content as the item's stored state, which closing its
//   window without saving returns to; a new item that was never saved is then discarded.
// - Copy files the copy in the source's folder at once, as Outlook does, with the source's current
//   content and recipients as its stored state; a copy of a new item is new as well. The two items are
//   independent from then on.
// - Move files the item in the destination (a new item is saved there) and gives the same item back.
// - Delete moves an item to Deleted Items; deleting an item that is there, or a new one, removes it for
//   good.
// - Send delivers the item to every recipient (distribution lists expanded), takes it out of its folder
//   and marks it sent; unless DeleteAfterSubmit is set, a sent copy is filed in Sent Items.
// - A sent item (one sent by Send, or a received message) refuses every change: the puts, Recipients.Remove,
//   Save and Send fail with status::Exception. It can still be read, copied, moved and deleted, except
//   one that Send has submitted: that one has left the store, so Move, Delete and Copy fail as well.
// - An item removed for good fails every member with status::Exception.

#include <memory>
#include <string_view>
#include <vector>

#include "host/status.h"
#include "sim/outlook/snapshots.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

host::Status CheckReadable(const SMail& mail);
host::Status CheckWritable(const SMail& mail);
host::Status CheckInStore(const SMail& mail);  // neither submitted nor removed

// Takes the item out of its folder, if it is in one.
void Unfile(SMail& mail);
void File(const std::shared_ptr<SMail>& spMail, SFolder& folder);
void Save(SStore& store, const std::shared_ptr<SMail>& spMail);
void DiscardChanges(SMail& mail);
void Remove(SMail& mail);
std::shared_ptr<SMail> CopyOf(const SMail& mail);
// Every person the content reaches: each recipient, distribution lists expanded (each list once).
std::vector<SRecipientInfo> PeopleOf(const SMailContent& content);
// The transport's part of Send, once the send event has let it go (and the store's transport, if it
// has one, has taken the message).
void Deliver(SStore& store, const std::shared_ptr<SMail>& spMail);
// Tells the store's item observer, if it has one, where the item is now and what it holds.
void NoteChange(SStore& store, const std::shared_ptr<SMail>& spMail);
// What a paste does: the text goes in at the item's cursor, which then stands after it.
void InsertAtCursor(SMail& mail, std::u16string_view text);

SMailInfo Describe(const SMailContent& content);
SMailState Describe(const SMail& mail);

}  // namespace solvane::sim
