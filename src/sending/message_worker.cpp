#include "sending/message_worker.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "host/address_entries.h"
#include "host/address_entry.h"
#include "host/application.h"
#include "host/contact_item.h"
#include "host/mail_item.h"
#include "host/recipient.h"
#include "host/recipients.h"
#include "host/variant.h"
#include "sending/entry_address.h"
#include "sending/recipient_records.h"
#include "sending/seen_address_set.h"
#include "state/addin_state.h"

namespace solvane {

namespace {

// Packs the source message and the application for the message worker's thread; what cannot be
// packed stays out, and the worker reports the missing source message itself.
SMessageHandOver HandOverMessageObjects(host::IThreading& threading, const SAddinState& state) {
  SMessageHandOver handOver;
  if (state.SourceItem &&
      host::Failed(threading.HandOver(state.SourceItem.Get(), host::IMailItem::kIid, handOver.m_pSourceItem))) {
    handOver.m_pSourceItem.reset();
  }
  if (state.Application && host::Failed(threading.HandOver(state.Application.Get(), host::IApplication::kIid,
                                                           handOver.m_pApplication))) {
    handOver.m_pApplication.reset();
  }
  return handOver;
}

using host::Ref;

// A text property; one that fails counts as empty.
template <class T>
std::u16string ReadText(T& object, host::Status (T::*get)(std::u16string&)) {
  std::u16string text;
  if (host::Failed((object.*get)(text))) text.clear();
  return text;
}

// The members of a recipient's entry when the recipient is a distribution list; none otherwise.
Ref<host::IAddressEntries> ListMembers(host::IRecipient& recipient) {
  Ref<host::IAddressEntry> entry;
  Ref<host::IAddressEntries> members;
  if (host::Succeeded(recipient.get_AddressEntry(entry)) && entry &&
      host::Failed(entry->get_Members(members))) {
    members.Reset();
  }
  return members;
}

// The number of members; a count that cannot be read counts as 0.
std::int32_t MemberCount(host::IAddressEntries& members) {
  std::int32_t count = 0;
  if (host::Failed(members.get_Count(count))) count = 0;
  return std::max(count, 0);
}

template <class TCollection, class TItem>
Ref<TItem> ItemAt(TCollection& collection, std::int32_t index) {
  Ref<TItem> item;
  if (host::Failed(collection.Item(host::Variant::I4(index), item))) item.Reset();
  return item;
}

class CMessageWorker {
 public:
  CMessageWorker(SGatherJob& job, Ref<host::IApplication> application)
      : m_job(job), m_spApplication(std::move(application)) {}

  // Empty when the work completed or was stopped; otherwise the message of the failure.
  std::u16string_view Gather(host::IMailItem& source) {
    m_job.PostRange(0, 100);
    m_job.PostPosition(0);
    Ref<host::IRecipients> recipients;
    if (host::Failed(source.get_Recipients(recipients)) || !recipients) return u"Failed to get the recipients!";
    std::int32_t count = 0;
    if (host::Failed(recipients->get_Count(count))) count = 0;
    if (count < 1) return u"There is not any recipients in the source message!";

    for (std::int32_t index = 1; index <= count; ++index) {
      if (m_job.Stopped()) return {};
      const auto recipient = ItemAt<host::IRecipients, host::IRecipient>(*recipients.Get(), index);
      if (!recipient) continue;
      const auto members = ListMembers(*recipient.Get());
      m_nTotal += members ? MemberCount(*members.Get()) : 1;
    }
    const auto buckets = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(m_nTotal, 1, std::numeric_limits<std::uint32_t>::max()));
    m_pSeen = CSeenAddressSet::Create(buckets);
    if (!m_pSeen) return kNoMemoryMessage;

    for (std::int32_t index = count; index >= 1; --index) {
      if (m_job.Stopped()) return {};
      PostVisited();
      const auto recipient = ItemAt<host::IRecipients, host::IRecipient>(*recipients.Get(), index);
      if (!recipient) continue;
      if (const auto members = ListMembers(*recipient.Get())) {
        GatherList(*recipient.Get(), *members.Get());
      } else {
        ++m_nVisited;
        OfferEntry(ReadText(*recipient.Get(), &host::IRecipient::get_Address),
                   ReadText(*recipient.Get(), &host::IRecipient::get_Name), u"");
      }
    }
    m_job.PostPosition(100);
    m_pSeen.reset();
    return {};
  }

 private:
  void GatherList(host::IRecipient& list, host::IAddressEntries& members) {
    const std::u16string listName = ReadText(list, &host::IRecipient::get_Name);
    for (std::int32_t index = MemberCount(members); index >= 1; --index) {
      if (m_job.Stopped()) return;
      PostVisited();
      const auto member = ItemAt<host::IAddressEntries, host::IAddressEntry>(members, index);
      if (!member) continue;
      ++m_nVisited;
      OfferEntry(ReadText(*member.Get(), &host::IAddressEntry::get_Address),
                 ReadText(*member.Get(), &host::IAddressEntry::get_Name), listName);
    }
  }

  void PostVisited() {
    if (m_nTotal > 0) m_job.PostPosition(static_cast<int>(m_nVisited * 100 / m_nTotal));
  }

  void OfferEntry(std::u16string_view addressText, std::u16string_view displayName,
                  std::u16string_view distListName) {
    try {
      const std::u16string address = ExtractEntryAddress(addressText, displayName);
      if (address.empty() || m_pSeen->Offer(address) == SeenResult::Duplicate) return;
      auto pRecord = MakeMessageRecord(address, displayName, distListName);
      if (!pRecord) return;
      SplitName(*pRecord);
      if (m_job.Stopped()) return;
      m_job.m_records.AddFront(std::move(pRecord));
    } catch (const std::bad_alloc&) {
      // Short of memory for this one entry: it is skipped and the gathering goes on.
    }
  }

  // The host splits the full name: a contact item, never saved, is given it and asked for the parts.
  void SplitName(SRecipientItem& record) {
    if (!m_spApplication) return;
    Ref<host::IObject> item;
    Ref<host::IContactItem> contact;
    if (host::Failed(m_spApplication->CreateItem(host::olContactItem, item)) || !item ||
        host::Failed(item.QueryTo(contact))) {
      return;
    }
    contact->put_FullName(record.FullName);
    record.FirstName = ReadText(*contact.Get(), &host::IContactItem::get_FirstName);
    record.LastName = ReadText(*contact.Get(), &host::IContactItem::get_LastName);
  }

  SGatherJob& m_job;
  Ref<host::IApplication> m_spApplication;
  std::unique_ptr<CSeenAddressSet> m_pSeen;
  std::int64_t m_nTotal = 0;    // entries the counting pass found: the set's size and the progress scale
  std::int64_t m_nVisited = 0;
};

// Every host reference the work took is let go before this returns, so nothing of the host is left
// to release once the worker has published its outcome.
std::u16string_view GatherFromSource(SMessageHandOver handOver, SGatherJob& job) {
  Ref<host::IMailItem> source;
  if (!handOver.m_pSourceItem || host::Failed(handOver.m_pSourceItem->ReceiveTo(source)) || !source) {
    return u"Failed to get the source email!";
  }
  Ref<host::IApplication> application;
  if (handOver.m_pApplication && host::Failed(handOver.m_pApplication->ReceiveTo(application))) {
    application.Reset();
  }
  return CMessageWorker(job, std::move(application)).Gather(*source.Get());
}

}  // namespace

void RunMessageWorker(host::IThreading& threading, SMessageHandOver handOver, ui::Ui& ui, SGatherJob& job) {
  std::unique_ptr<host::IThreadScope> scope;  // left after the outcome is published
  job.Run(ui, [&]() -> std::u16string_view {
    // A thread the host cannot be prepared for cannot reach the source message either; like every other
    // host object, the packed ones are let go before the outcome is published.
    if (host::Succeeded(threading.EnterThread(scope))) return GatherFromSource(std::move(handOver), job);
    handOver = {};
    return u"Failed to get the source email!";
  });
}

std::function<void()> CRecipientsSource::MakeWork(std::shared_ptr<SGatherJob> spJob, ui::Ui& ui) {
  auto spHandOver = std::make_shared<SMessageHandOver>(HandOverMessageObjects(m_threading, m_state));
  return [spJob = std::move(spJob), spHandOver, &threading = m_threading, &ui] {
    RunMessageWorker(threading, std::move(*spHandOver), ui, *spJob);
  };
}

}  // namespace solvane
