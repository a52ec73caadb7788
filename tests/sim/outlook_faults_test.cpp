/*
 * Checks the fault plan, which makes chosen host calls return a chosen status in place of doing
 * their work. A fault names a member and can be narrowed to the nth call or to one object, and it
 * can run a hook. The two mails of the fixture show whether a fault is counted or applied across
 * objects or to one alone.
 */
#include <gtest/gtest.h>

#include "outlook_fixture.h"

namespace solvane::sim::testing {
namespace {

class FaultsTest : public OutlookTest {
 protected:
  // These initialisers may use m_outlook because the base fixture is fully built before the
  // members here.
  Ref<host::IMailItem> m_spFirst = m_outlook.NewMail({.Subject = u"First", .To = u"a@x.org"});
  Ref<host::IMailItem> m_spSecond = m_outlook.NewMail({.Subject = u"Second", .To = u"b@x.org"});
};

TEST_F(FaultsTest, AnEveryCallFaultFailsEachCallWithItsStatusAndDoesNothing) {
  m_outlook.Faults().Add({.Member = "MailItem.Save", .Result = status::OutOfMemory});
  EXPECT_EQ(m_spFirst->Save(), status::OutOfMemory);
  EXPECT_EQ(m_spSecond->Save(), status::OutOfMemory);
  // Two failed saves filed nothing, so a fault replaces the call and does not merely change its
  // result.
  EXPECT_EQ(CountIn(olFolderDrafts), 0u);
  EXPECT_EQ(m_spFirst->put_Subject(u"other members still work"), status::Ok);

  m_outlook.Faults().Clear();
  EXPECT_EQ(m_spFirst->Save(), status::Ok);
}

TEST_F(FaultsTest, AnNthCallFaultFailsThatCallOnly) {
  // Calls are counted per member and not per object: the first is made on m_spFirst, the second on
  // m_spSecond, and that one fails. With no Result given the status is Fail.
  m_outlook.Faults().Add({.Member = "MailItem.get_Subject", .NthCall = 2});
  std::u16string strSubject;
  EXPECT_EQ(m_spFirst->get_Subject(strSubject), status::Ok);
  EXPECT_EQ(strSubject, u"First");
  EXPECT_EQ(m_spSecond->get_Subject(strSubject), status::Fail);
  EXPECT_EQ(strSubject, u"");  // outputs are emptied
  EXPECT_EQ(m_spSecond->get_Subject(strSubject), status::Ok);
  EXPECT_EQ(strSubject, u"Second");
}

TEST_F(FaultsTest, AHookRunsWhenItsFaultAppliesAndMayUseThePlan) {
  int nRuns = 0;
  // The hook runs on the second read and adds a fault for Save, which the last line of the test
  // then meets.
  m_outlook.Faults().Add({.Member = "MailItem.get_Subject", .NthCall = 2, .Hook = [&] {
    ++nRuns;
    m_outlook.Faults().Add({.Member = "MailItem.Save"});  // the plan is not locked while it runs
  }});
  std::u16string strSubject;
  EXPECT_EQ(m_spFirst->get_Subject(strSubject), status::Ok);
  EXPECT_EQ(nRuns, 0);
  EXPECT_EQ(m_spFirst->get_Subject(strSubject), status::Fail);
  EXPECT_EQ(nRuns, 1);
  EXPECT_EQ(m_spFirst->Save(), status::Fail);
}

TEST_F(FaultsTest, ASuccessResultGivesNoObject) {
  // Even with Ok as its result the fault stands in for the call: no copy is made and the caller
  // gets success with an empty reference.
  m_outlook.Faults().Add({.Member = "MailItem.Copy", .Result = status::Ok});
  Ref<host::IObject> spCopy;
  EXPECT_EQ(m_spFirst->Copy(spCopy), status::Ok);
  EXPECT_FALSE(spCopy);
  EXPECT_EQ(CountIn(olFolderDrafts), 0u);
}

TEST_F(FaultsTest, AnInstanceFaultAppliesToThatObjectAndTheObjectsStandingForIt) {
  // The fault names the mail, yet the call is made on its recipients collection; the collection
  // counts as standing for the mail.
  m_outlook.Faults().Add({.Member = "Recipients.get_Count", .Result = status::Exception, .Instance = m_spSecond.Get()});
  std::int32_t nCount = 0;
  EXPECT_EQ(RecipientsOf(m_spFirst.Get())->get_Count(nCount), status::Ok);
  EXPECT_EQ(nCount, 1);
  EXPECT_EQ(RecipientsOf(m_spSecond.Get())->get_Count(nCount), status::Exception);
  // The count was 1 from the first mail, so the 0 shows that the failing call reset its output.
  EXPECT_EQ(nCount, 0);
  // A recorder is made by the test and is no object of the simulation, so the plan refuses it at
  // once with an exception.
  const auto spForeign = Recorder("not the simulation's");
  EXPECT_THROW(m_outlook.Faults().Add(
                   {.Member = "MailItem.Save", .Instance = static_cast<host::IApplicationEvents*>(spForeign.Get())}),
               std::invalid_argument);
}

TEST_F(FaultsTest, QueryInterfaceCanFailInAnotherWayThanNoInterface) {
  m_outlook.Faults().Add({.Member = "MailItem.QueryInterface", .Result = status::Unexpected});
  Ref<host::IMailItem> spMail;
  // The query starts from a plain IObject reference, and the fault's status reaches the caller
  // unchanged.
  EXPECT_EQ(Ref<host::IObject>(m_spFirst).QueryTo(spMail), status::Unexpected);
  EXPECT_FALSE(spMail);
}

}  // namespace
}  // namespace solvane::sim::testing
