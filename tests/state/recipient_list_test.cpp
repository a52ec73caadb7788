/*
 * Checks a list that owns its records and works at the front only: what was added last is taken
 * first. Taking, emptying and moving must each leave the size and the links consistent.
 */
#include "state/recipient_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace solvane {
namespace {

std::unique_ptr<SRecipientItem> Record(std::u16string strAddress) {
  auto pRecord = std::make_unique<SRecipientItem>();
  pRecord->EmailAddress = std::move(strAddress);
  return pRecord;
}

std::vector<std::u16string> TakeAll(CRecipientList& list) {
  std::vector<std::u16string> arrAddresses;
  // A null pointer marks the end of the list and stops the loop.
  while (auto pRecord = list.TakeFront()) {
    // A record must come away detached, without a link to those still in the list.
    EXPECT_EQ(pRecord->Next, nullptr);
    arrAddresses.push_back(pRecord->EmailAddress);
  }
  return arrAddresses;
}

TEST(RecipientList, AnEmptyListGivesNothingAndEmptiesQuietly) {
  CRecipientList list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.TakeFront(), nullptr);
  list.Empty();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Size(), 0u);
}

TEST(RecipientList, TakesRecordsInTheReverseOfTheirAdding) {
  CRecipientList list;
  for (const char16_t* szAddress : {u"a@x", u"b@x", u"c@x"}) {
    list.AddFront(Record(szAddress));
  }
  EXPECT_FALSE(list.IsEmpty());
  EXPECT_EQ(list.Size(), 3u);
  // The record is taken before it is added again, so the size goes 3, 2, 3 and c@x is back in
  // front.
  list.AddFront(list.TakeFront());
  EXPECT_EQ(list.Size(), 3u);
  EXPECT_EQ(TakeAll(list), (std::vector<std::u16string>{u"c@x", u"b@x", u"a@x"}));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Size(), 0u);
}

TEST(RecipientList, EmptyingDropsEveryRecordAndTheListCanBeFilledAgain) {
  CRecipientList list;
  list.AddFront(Record(u"a@x"));
  list.AddFront(Record(u"b@x"));
  list.Empty();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Size(), 0u);
  list.AddFront(Record(u"c@x"));
  EXPECT_EQ(list.Size(), 1u);
  EXPECT_EQ(TakeAll(list), std::vector<std::u16string>{u"c@x"});
}

// If each record destroyed its successor in a nested call, a million of them could exhaust the
// stack. Empty and the destructor are both tried.
TEST(RecipientList, AMillionRecordsAreEmptiedAndDestroyedWithoutRecursion) {
  constexpr int kCount = 1'000'000;
  CRecipientList list;
  for (int n = 0; n < kCount; ++n) {
    list.AddFront(std::make_unique<SRecipientItem>());
  }
  list.Empty();
  EXPECT_TRUE(list.IsEmpty());

  // On the heap, the list is destroyed exactly at the reset below.
  auto pOwner = std::make_unique<CRecipientList>();
  for (int n = 0; n < kCount; ++n) {
    pOwner->AddFront(std::make_unique<SRecipientItem>());
  }
  pOwner.reset();
}

TEST(RecipientList, MovingHandsTheRecordsOver) {
  CRecipientList source;
  source.AddFront(Record(u"a@x"));
  source.AddFront(Record(u"b@x"));

  CRecipientList moved(std::move(source));
  EXPECT_TRUE(source.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
  EXPECT_EQ(source.Size(), 0u);   // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(moved.Size(), 2u);

  CRecipientList target;
  target.AddFront(Record(u"old@x"));
  // Assignment drops the record the target held, so old@x does not appear among those taken.
  target = std::move(moved);
  EXPECT_TRUE(moved.IsEmpty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(target.Size(), 2u);
  EXPECT_EQ(TakeAll(target), (std::vector<std::u16string>{u"b@x", u"a@x"}));
}

}  // namespace
}  // namespace solvane
