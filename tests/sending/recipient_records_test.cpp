/*
 * Checks how recipient records are built and how address lines become a list without duplicates.
 * One builder takes an address with a display name, the other takes an address alone and derives
 * the names from it. Both accept an allocator, which lets the tests simulate a lack of memory. The
 * list tests run the steps in their required order: normalise, offer to the seen-address set,
 * build the record, add it to the front.
 */
#include "sending/recipient_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "sending/recipient_names.h"
#include "sending/seen_address_set.h"
#include "state/recipient_list.h"

namespace solvane {
namespace {

// The address in the parenthesis is removed although its case differs from the record's. First and
// last name stay empty, because this builder does not split the full name.
TEST(MakeMessageRecord, FillsAddressFullNameAndList) {
  auto pRecord = MakeMessageRecord(u"john.smith@example.com", u" John Smith (John.Smith@Example.com) ", u"Sales");
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(pRecord->FullName, u"John Smith");
  EXPECT_EQ(pRecord->FirstName, u"");
  EXPECT_EQ(pRecord->LastName, u"");
  EXPECT_EQ(pRecord->EmailAddress, u"john.smith@example.com");
  EXPECT_EQ(pRecord->DistListName, u"Sales");
  // A new record is not linked to anything until a list takes it.
  EXPECT_EQ(pRecord->Next, nullptr);
}

TEST(MakeTextEntryRecord, FillsTheNamesFromTheAddress) {
  auto pRecord = MakeTextEntryRecord(u"mary ann lee@example.com", u"customers");
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(pRecord->FullName, u"mary ann lee");
  EXPECT_EQ(pRecord->FirstName, u"mary");
  EXPECT_EQ(pRecord->LastName, u"lee");
  EXPECT_EQ(pRecord->EmailAddress, u"mary ann lee@example.com");
  EXPECT_EQ(pRecord->DistListName, u"customers");
}

// An allocator may report failure by returning null or by throwing std::bad_alloc. Either way the
// caller gets null and no exception.
TEST(RecipientRecords, NoRecordWhenMemoryIsShort) {
  const RecipientAllocator failing = [] { return std::unique_ptr<SRecipientItem>(); };
  EXPECT_EQ(MakeMessageRecord(u"a@x", u"A", u"", failing), nullptr);
  EXPECT_EQ(MakeTextEntryRecord(u"a@x", u"list", failing), nullptr);
  // The return type must be spelled out: a lambda that only throws would be deduced to return void
  // and would not fit RecipientAllocator.
  const RecipientAllocator throwing = []() -> std::unique_ptr<SRecipientItem> { throw std::bad_alloc(); };
  EXPECT_EQ(MakeTextEntryRecord(u"a@x", u"list", throwing), nullptr);
}

// Lines of an address file offered the way the file worker offers them: normalised, checked against the
// seen-address set, then built and added at the front.
std::vector<std::u16string> GatherLines(const std::vector<std::u16string_view>& arrLines,
                                        const RecipientAllocator& allocate) {
  CRecipientList list;
  auto pSeen = CSeenAddressSet::Create(2000);
  EXPECT_NE(pSeen, nullptr);
  for (std::u16string_view line : arrLines) {
    const std::u16string strAddress = NormaliseAddress(line);
    // The offer itself marks the address as seen, before it is known whether a record can be
    // built.
    if (pSeen->Offer(strAddress) == SeenResult::New) {
      if (auto pRecord = MakeTextEntryRecord(strAddress, u"file", allocate)) {
        list.AddFront(std::move(pRecord));
      }
    }
  }
  std::vector<std::u16string> arrAddresses;
  // Null from TakeFront means the list is empty and ends the loop.
  while (auto pRecord = list.TakeFront()) {
    arrAddresses.push_back(pRecord->EmailAddress);
  }
  return arrAddresses;
}

TEST(RecipientRecords, FirstOfferWinsAndTheListRunsBackwards) {
  EXPECT_EQ(GatherLines({u"X@a.com", u"y@a.com", u"x@A.COM", u"\u00C4b@a.com", u"\u00E4b@a.com"}, NewRecipientItem),
            (std::vector<std::u16string>{u"\u00E4b@a.com", u"\u00C4b@a.com", u"y@a.com", u"x@a.com"}));
}

TEST(RecipientRecords, AnAddressWhoseRecordFailedStaysSeen) {
  int nCalls = 0;
  // Counts by reference so the test can read the total after the lines are gathered.
  const RecipientAllocator failFirst = [&nCalls] {
    return ++nCalls == 1 ? std::unique_ptr<SRecipientItem>() : NewRecipientItem();
  };
  EXPECT_EQ(GatherLines({u"x@a.com", u"y@a.com", u"X@a.com"}, failFirst), std::vector<std::u16string>{u"y@a.com"});
  EXPECT_EQ(nCalls, 2);
}

}  // namespace
}  // namespace solvane
