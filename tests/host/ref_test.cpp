/*
 * Checks that Ref keeps an object's reference count right through copying, moving, overwriting,
 * attaching, detaching and querying. Two signs are read from CProbe: Count gives the current
 * number of references, and a flag set by the destructor shows when the last one went.
 */
#include "host/ref.h"

#include <gtest/gtest.h>

#include <utility>

#include "host/object_base.h"
#include "probe.h"

namespace solvane::host {
namespace {

using testing::CProbe;
using testing::IOther;
using testing::IProbe;

TEST(Ref, CopyTakesACountAndDestructionReleasesIt) {
  bool bDestroyed = false;
  Ref<CProbe> sp = Make<CProbe>(&bDestroyed);
  EXPECT_EQ(sp->Count(), 1u);
  {
    Ref<CProbe> spCopy = sp;
    EXPECT_EQ(sp->Count(), 2u);
    EXPECT_EQ(spCopy, sp);
  }
  EXPECT_EQ(sp->Count(), 1u);
  sp.Reset();
  EXPECT_TRUE(bDestroyed);
  EXPECT_FALSE(sp);
}

TEST(Ref, ConstructingFromARawPointerTakesItsOwnCount) {
  Ref<CProbe> sp = Make<CProbe>();
  Ref<IProbe> spInterface(static_cast<IProbe*>(sp.Get()));
  EXPECT_EQ(sp->Count(), 2u);
}

TEST(Ref, MoveTransfersTheCountAndEmptiesTheSource) {
  Ref<CProbe> sp = Make<CProbe>();
  // Kept because sp is empty after the move, while the count still has to be read from the object.
  CProbe* pRaw = sp.Get();
  Ref<IProbe> spMoved = std::move(sp);
  EXPECT_FALSE(sp);
  EXPECT_EQ(spMoved.Get(), pRaw);
  EXPECT_EQ(pRaw->Count(), 1u);

  Ref<IProbe> spTarget;
  spTarget = std::move(spMoved);
  EXPECT_FALSE(spMoved);
  // Still 1: a move that copied without emptying its source would show 2.
  EXPECT_EQ(pRaw->Count(), 1u);
}

TEST(Ref, OverwritingReleasesTheOldObjectAndTakesTheNew) {
  bool bFirstDestroyed = false;
  bool bSecondDestroyed = false;
  Ref<CProbe> sp = Make<CProbe>(&bFirstDestroyed);
  Ref<CProbe> spSecond = Make<CProbe>(&bSecondDestroyed);
  sp = spSecond;
  EXPECT_TRUE(bFirstDestroyed);
  EXPECT_EQ(spSecond->Count(), 2u);

  const Ref<CProbe>& spSame = sp;
  sp = spSame;  // assigning the held object to itself keeps it and its count
  EXPECT_EQ(spSecond->Count(), 2u);
  // Two references remain, spSecond's and sp's, so the object is destroyed only at the second
  // Reset.
  spSecond.Reset();
  sp.Reset();
  EXPECT_TRUE(bSecondDestroyed);
}

TEST(Ref, AttachAdoptsAndDetachHandsOverWithoutCounting) {
  bool bDestroyed = false;
  auto* pRaw = new CProbe(&bDestroyed);  // holds its creation count
  Ref<CProbe> sp;
  // Adopts the creation count. Had Attach added its own, the count would be 2 and the single
  // Release at the end would not destroy the object.
  sp.Attach(pRaw);
  EXPECT_EQ(pRaw->Count(), 1u);

  CProbe* pDetached = sp.Detach();
  EXPECT_FALSE(sp);
  EXPECT_EQ(pDetached->Count(), 1u);
  EXPECT_FALSE(bDestroyed);
  pDetached->Release();
  EXPECT_TRUE(bDestroyed);
}

TEST(Ref, PutReleasesTheOldValueBeforeTheCallFillsIt) {
  bool bOldDestroyed = false;
  Ref<CProbe> sp = Make<CProbe>(&bOldDestroyed);
  // A callee overwrites the pointer without looking at it, so the old object has to be released
  // first or its count would be lost.
  CProbe** pp = sp.Put();
  EXPECT_TRUE(bOldDestroyed);
  EXPECT_EQ(*pp, nullptr);
  *pp = new CProbe();  // as a callee filling an out-parameter would
  EXPECT_EQ(sp->Count(), 1u);
}

TEST(Ref, QueryToGivesTheInterfaceWithItsOwnCount) {
  Ref<CProbe> sp = Make<CProbe>(nullptr, 7);
  Ref<IProbe> spProbe;
  ASSERT_EQ(sp.QueryTo(spProbe), status::Ok);
  EXPECT_EQ(spProbe->Value(), 7);
  EXPECT_EQ(sp->Count(), 2u);
}

class INotAnswered : public IObject {
 public:
  static constexpr Iid kIid = ParseIid("11111111-0000-0000-0000-0000000000FF");
};

TEST(Ref, QueryToEmptiesTheTargetWhenItFails) {
  Ref<CProbe> sp = Make<CProbe>();
  Ref<INotAnswered> spOut;
  EXPECT_EQ(sp.QueryTo(spOut), status::NoInterface);
  EXPECT_FALSE(spOut);

  // Starts out holding an object, so finding it empty afterwards shows that a query on an empty
  // Ref also clears its target.
  Ref<IOther> spOther = Make<CProbe>();
  Ref<CProbe> spEmpty;
  EXPECT_EQ(spEmpty.QueryTo(spOther), status::Pointer);
  EXPECT_FALSE(spOther);
}

}  // namespace
}  // namespace solvane::host
