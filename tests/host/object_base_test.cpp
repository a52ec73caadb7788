/*
 * Checks how objects built on Object and UncountedObject answer QueryInterface and count
 * references. Most queries go through the Query helper, which returns the raw answer, so a test
 * that succeeds with it on a counted object owes a Release.
 */
#include "host/object_base.h"

#include <gtest/gtest.h>

#include "host/ref.h"
#include "probe.h"

namespace solvane::host {
namespace {

using testing::CProbe;
using testing::IOther;
using testing::IProbe;

class IBase : public IObject {
 public:
  static constexpr Iid kIid = ParseIid("22222222-0000-0000-0000-000000000001");
};

class IDerived : public IBase {
 public:
  // Names the interface this one extends: CDerived lists IDerived alone, yet must answer
  // IBase::kIid too.
  static constexpr Iid kIid = ParseIid("22222222-0000-0000-0000-000000000002");
  using Base = IBase;
};

class INoIdentifier : public IObject {};

class CDerived : public Object<IDerived> {};
class CNoIdentifier : public Object<INoIdentifier> {};
class CUncounted : public UncountedObject<IProbe> {
 public:
  int Value() override { return 0; }
};

void* Query(IObject* p, const Iid& iid, Status& st) {
  // Starts non-null, so a null answer proves that QueryInterface cleared the result on failure.
  void* pv = reinterpret_cast<void*>(1);
  st = p->QueryInterface(iid, &pv);
  return pv;
}

TEST(Object, UnknownAndDispatchAnswerTheIdentityAndEveryInterfaceAnswersItsOwn) {
  Ref<CProbe> sp = Make<CProbe>();
  // CProbe contains two IObject bases, one through each interface. The identity is the one under
  // IProbe, the first listed, whichever interface is asked.
  IObject* pIdentity = static_cast<IProbe*>(sp.Get());
  Status st = status::Fail;
  EXPECT_EQ(Query(static_cast<IOther*>(sp.Get()), kIID_IUnknown, st), pIdentity);
  EXPECT_EQ(st, status::Ok);
  EXPECT_EQ(Query(static_cast<IOther*>(sp.Get()), kIID_IDispatch, st), pIdentity);
  EXPECT_EQ(Query(pIdentity, IOther::kIid, st), static_cast<IOther*>(sp.Get()));
  EXPECT_EQ(Query(pIdentity, IProbe::kIid, st), static_cast<IProbe*>(sp.Get()));
  EXPECT_EQ(sp->Count(), 5u);  // the creation count and one per answer
  // The four answers came back as raw pointers, so their counts are given back by hand; sp
  // releases the fifth.
  for (int i = 0; i < 4; ++i) sp->Release();
}

TEST(Object, AnInterfaceAlsoAnswersTheIdentifierOfTheInterfaceItExtends) {
  Ref<CDerived> sp = Make<CDerived>();
  Ref<IBase> spBase;
  EXPECT_EQ(sp.QueryTo(spBase), status::Ok);
  EXPECT_EQ(spBase.Get(), static_cast<IBase*>(sp.Get()));
}

TEST(Object, AnythingElseIsNoInterfaceWithANullResult) {
  Ref<CNoIdentifier> sp = Make<CNoIdentifier>();
  Status st = status::Ok;
  EXPECT_EQ(Query(sp.Get(), IProbe::kIid, st), nullptr);
  EXPECT_EQ(st, status::NoInterface);
  EXPECT_EQ(sp->QueryInterface(kIID_IUnknown, nullptr), status::Pointer);
}

TEST(Object, TheLastReleaseDestroysTheObject) {
  bool bDestroyed = false;
  auto* p = new CProbe(&bDestroyed);
  EXPECT_EQ(p->AddRef(), 2u);
  EXPECT_EQ(p->Release(), 1u);
  EXPECT_FALSE(bDestroyed);
  EXPECT_EQ(p->Release(), 0u);
  EXPECT_TRUE(bDestroyed);
}

TEST(UncountedObject, CountingReportsOneAndAnswersLikeAnyObject) {
  // Lives on the stack, so Release must not delete it; the count taken by the query below needs no
  // matching Release.
  CUncounted sink;
  EXPECT_EQ(sink.AddRef(), 1u);
  EXPECT_EQ(sink.Release(), 1u);
  Status st = status::Fail;
  EXPECT_EQ(Query(&sink, IProbe::kIid, st), static_cast<IProbe*>(&sink));
  EXPECT_EQ(st, status::Ok);
}

}  // namespace
}  // namespace solvane::host
