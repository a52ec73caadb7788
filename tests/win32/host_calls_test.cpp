/*
 * Drives the typed host adapters, such as the one from MakeMailItem, against FakeDispatch objects.
 * A test wraps a fake, calls the typed interface and checks the status and the values that come
 * back; several then read the fake's log to see which flags and arguments reached Invoke, or its
 * reference count to see that nothing is still held. The fixture keeps a single-threaded COM
 * apartment open around each test, and the pointers local to a test body are gone before it
 * closes.
 */
#include <gtest/gtest.h>

#include "fake_dispatch.h"
#include "host/events.h"
#include "win32/host/guid.h"
#include "win32/host/objects.h"

namespace solvane::win32 {
namespace {

using testing::FakeDispatch;
using testing::MakeFake;

class Win32HostCallsTest : public ::testing::Test {
 protected:
  // S_FALSE, for a thread that already has such an apartment, also passes and also needs its
  // matching CoUninitialize.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { ::CoUninitialize(); }

  // A fake mail item answering _MailItem, with the properties the tests read and write.
  static ComPtr<FakeDispatch> FakeMail() {
    ComPtr<FakeDispatch> spMail = MakeFake();
    // Without this the fake would refuse the mail item identifier in QueryInterface.
    spMail->Answer(ToGuid(host::kIID_MailItem));
    // Property copies the value, so each temporary variant may end with its statement.
    spMail->Property(L"Subject", testing::TextVariant(L"Hello <%RECIPIENT_FIRST_NAME%>").Get());
    spMail->Property(L"Body", testing::TextVariant(L"").Get());
    spMail->Property(L"Sent", testing::FlagVariant(true).Get());
    spMail->Property(L"BodyFormat", testing::NumberVariant(2).Get());
    spMail->Property(L"DeleteAfterSubmit", testing::FlagVariant(false).Get());
    return spMail;
  }
};

TEST_F(Win32HostCallsTest, PropertiesAreReadAndWrittenThroughInvoke) {
  ComPtr<FakeDispatch> spFake = FakeMail();
  host::Ref<host::IMailItem> spMail = MakeMailItem(ComPtr<IDispatch>(spFake.Get()));

  std::u16string strSubject;
  ASSERT_EQ(spMail->get_Subject(strSubject), host::status::Ok);
  EXPECT_EQ(strSubject, u"Hello <%RECIPIENT_FIRST_NAME%>");
  bool bSent = false;
  ASSERT_EQ(spMail->get_Sent(bSent), host::status::Ok);
  EXPECT_TRUE(bSent);
  std::int32_t nFormat = 0;
  ASSERT_EQ(spMail->get_BodyFormat(nFormat), host::status::Ok);
  EXPECT_EQ(nFormat, 2);
  std::u16string strBody = u"Dear \u00e9";
  // The zero is added by itself because a literal passed as a pointer would end there. A BSTR
  // carries its length, so the text after the zero must arrive too.
  strBody.push_back(u'\0');
  strBody += u"x";
  ASSERT_EQ(spMail->put_Body(strBody), host::status::Ok);
  ASSERT_EQ(spMail->put_DeleteAfterSubmit(true), host::status::Ok);

  // The log holds the calls in order: the three reads at 0 to 2, Body at 3 and DeleteAfterSubmit
  // at 4.
  const std::vector<testing::SFakeCall> calls = spFake->TakeCalls();
  ASSERT_EQ(calls.size(), 5u);
  // Automation lets a caller set both flags when a name may be a property or a method without
  // arguments.
  EXPECT_EQ(calls[0].wFlags, DISPATCH_PROPERTYGET | DISPATCH_METHOD);
  EXPECT_TRUE(calls[0].arrArgs.empty());
  EXPECT_EQ(calls[3].strMember, L"Body");
  EXPECT_EQ(calls[3].wFlags, DISPATCH_PROPERTYPUT);
  // Automation expects the new value of a put as an argument named DISPID_PROPERTYPUT.
  EXPECT_TRUE(calls[3].bNamedPut);
  ASSERT_EQ(calls[3].arrArgs.size(), 1u);
  EXPECT_EQ(calls[3].arrArgs[0].Get().vt, VT_BSTR);
  EXPECT_EQ(BstrText(calls[3].arrArgs[0].Get().bstrVal), strBody)
      << "every unit passes, zeros too";
  ASSERT_EQ(calls[4].arrArgs.size(), 1u);
  EXPECT_EQ(calls[4].arrArgs[0].Get().vt, VT_BOOL);
  EXPECT_EQ(calls[4].arrArgs[0].Get().boolVal, VARIANT_TRUE);
}

TEST_F(Win32HostCallsTest, NamesAreLookedUpOncePerKindOfObject) {
  ComPtr<FakeDispatch> spFirst = FakeMail();
  ComPtr<FakeDispatch> spSecond = FakeMail();
  host::Ref<host::IMailItem> spMailOne = MakeMailItem(ComPtr<IDispatch>(spFirst.Get()));
  host::Ref<host::IMailItem> spMailTwo = MakeMailItem(ComPtr<IDispatch>(spSecond.Get()));
  std::u16string strText;
  spMailOne->get_Subject(strText);
  spMailOne->get_Subject(strText);
  spMailTwo->get_Subject(strText);
  // The put needs no lookup either: reading and writing share the DISPID of the name.
  spMailTwo->put_Subject(u"Changed");
  // At most once: an earlier test may have looked the name up for the kind already.
  EXPECT_LE(spFirst->NameLookups(), 1);
  EXPECT_EQ(spSecond->NameLookups(), 0) << "the second mail item uses the names the first looked up";

}

TEST_F(Win32HostCallsTest, ArgumentsGoInTheirOrderWithOmittedOnesAsParamNotFound) {
  ComPtr<FakeDispatch> spBars = MakeFake();
  ComPtr<FakeDispatch> spBar = MakeFake();
  spBars->Member(L"Add", [&](testing::SFakeInvocation& call) { return testing::ReturnObject(call, spBar.Get()); });
  host::Ref<host::ICommandBars> spCommandBars = MakeCommandBars(ComPtr<IDispatch>(spBars.Get()));
  host::Ref<host::ICommandBar> spNew;
  // The omitted third argument must keep its place, or the flag after it would arrive as the
  // third.
  ASSERT_EQ(spCommandBars->Add(host::Variant::String(u"Solvane"), host::Variant::I4(host::msoBarTop),
                               host::Variant::Missing(), host::Variant::Bool(true), spNew),
            host::status::Ok);
  EXPECT_TRUE(spNew);

  const std::vector<testing::SFakeCall> calls = spBars->TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  // Unlike a property read, this call carries the method flag alone.
  EXPECT_EQ(calls[0].wFlags, DISPATCH_METHOD);
  ASSERT_EQ(calls[0].arrArgs.size(), 4u);
  EXPECT_EQ(calls[0].arrArgs[0].Get().vt, VT_BSTR);
  EXPECT_EQ(calls[0].arrArgs[1].Get().vt, VT_I4);
  EXPECT_EQ(calls[0].arrArgs[1].Get().lVal, 1);
  // A VT_ERROR variant holding DISP_E_PARAMNOTFOUND is Automation's mark for an optional argument
  // left out.
  EXPECT_EQ(calls[0].arrArgs[2].Get().vt, VT_ERROR);
  EXPECT_EQ(calls[0].arrArgs[2].Get().scode, DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(calls[0].arrArgs[3].Get().vt, VT_BOOL);
  EXPECT_EQ(calls[0].arrArgs[3].Get().boolVal, VARIANT_TRUE);
}

TEST_F(Win32HostCallsTest, AnObjectArgumentIsTheHostsOwnObject) {
  ComPtr<FakeDispatch> spFolder = MakeFake();
  ComPtr<FakeDispatch> spNamespace = MakeFake();
  spNamespace->Member(L"GetDefaultFolder",
                      [&](testing::SFakeInvocation& call) { return testing::ReturnObject(call, spFolder.Get()); });
  ComPtr<FakeDispatch> spFake = FakeMail();
  // Kept only to compare addresses; it holds no count and is never called through.
  IDispatch* pPassed = nullptr;
  spFake->Member(L"Move", [&](testing::SFakeInvocation& call) {
    if (call.arrArgs.size() == 1 && call.arrArgs[0]->vt == VT_DISPATCH) pPassed = call.arrArgs[0]->pdispVal;
    // Success with an untouched result: Move must report Ok and still leave spMoved empty.
    return S_OK;  // no moved item answered
  });
  host::Ref<host::IMAPIFolder> spDeleted;
  ASSERT_EQ(MakeNameSpace(ComPtr<IDispatch>(spNamespace.Get()))->GetDefaultFolder(host::olFolderDeletedItems, spDeleted),
            host::status::Ok);
  ASSERT_TRUE(spDeleted);
  host::Ref<host::IObject> spMoved;
  EXPECT_EQ(MakeMailItem(ComPtr<IDispatch>(spFake.Get()))->Move(spDeleted.Get(), spMoved), host::status::Ok);
  // FakeDispatch has two COM bases, so the comparison uses the IDispatch one, the pointer that
  // ReturnObject handed out.
  EXPECT_EQ(pPassed, static_cast<IDispatch*>(spFolder.Get()));
  EXPECT_FALSE(spMoved) << "no object answered: no object, and the caller sees the failure";
}

TEST_F(Win32HostCallsTest, ItemsAnswerTheObjectModelsInterfacesByAskingTheHostObject) {
  ComPtr<FakeDispatch> spFake = FakeMail();
  ComPtr<FakeDispatch> spInspectorFake = MakeFake();
  spInspectorFake->Member(L"CurrentItem",
                          [&](testing::SFakeInvocation& call) { return testing::ReturnObject(call, spFake.Get()); });
  {
    // The inner block ends before the counts are read, so the references held by its locals are
    // released by then.
    host::Ref<host::IObject> spItem;
    ASSERT_EQ(MakeInspector(ComPtr<IDispatch>(spInspectorFake.Get()))->get_CurrentItem(spItem), host::status::Ok);
    ASSERT_TRUE(spItem);
    host::Ref<host::IMailItem> spMail;
    EXPECT_EQ(spItem.QueryTo(spMail), host::status::Ok);
    ASSERT_TRUE(spMail);
    std::u16string strSubject;
    EXPECT_EQ(spMail->get_Subject(strSubject), host::status::Ok);
    host::Ref<host::IContactItem> spContact;
    // The fake was told to answer the mail item identifier only, so this request reaches it, is
    // recorded and is refused.
    EXPECT_EQ(spItem.QueryTo(spContact), host::status::NoInterface);
    host::Ref<host::IInspectorEvents> spNotModel;
    EXPECT_EQ(spItem.QueryTo(spNotModel), host::status::NoInterface);
  }
  // The fake does not record requests for IUnknown or IDispatch, so these two entries are the mail
  // and contact queries.
  const std::vector<GUID> queried = spFake->QueriedInterfaces();
  ASSERT_EQ(queried.size(), 2u) << "an identifier outside the object model is never asked";
  EXPECT_EQ(queried[0], ToGuid(host::kIID_MailItem));
  EXPECT_EQ(queried[1], ToGuid(host::kIID_ContactItem));
  // The one count left is the test's own pointer.
  EXPECT_EQ(spFake->RefCount(), 1) << "every reference the adapter took was released";
  EXPECT_EQ(spInspectorFake->RefCount(), 1);
}

// A result of an unexpected type, or a host failure: the call reports it and nothing is made of it.
struct SResultCase {
  const char* name;
  // Acts as the host: it may fill the result variant, and what it returns becomes the HRESULT of
  // Invoke.
  std::function<HRESULT(VARIANT&)> answer;
  host::Status expected;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class Win32HostResultTest : public Win32HostCallsTest, public ::testing::WithParamInterface<SResultCase> {};

TEST_P(Win32HostResultTest, ObjectResultOfTheWrongTypeGivesNoObject) {
  ComPtr<FakeDispatch> spFake = MakeFake();
  // The handler writes through pResult unchecked, so it relies on the adapter passing a place for
  // the result.
  spFake->Member(L"Recipients", [&](testing::SFakeInvocation& call) { return GetParam().answer(*call.pResult); });
  host::Ref<host::IRecipients> spRecipients;
  EXPECT_EQ(MakeMailItem(ComPtr<IDispatch>(spFake.Get()))->get_Recipients(spRecipients), GetParam().expected);
  EXPECT_FALSE(spRecipients);
}

// An empty result and a null object both count as success without an object. A text or a number is
// a type mismatch even though Invoke succeeded, and a failed Invoke passes its own error on.
INSTANTIATE_TEST_SUITE_P(
    Table, Win32HostResultTest,
    ::testing::Values(
        SResultCase{"Empty", [](VARIANT&) { return S_OK; }, host::status::Ok},
        SResultCase{"NullObject",
                    [](VARIANT& v) {
                      v.vt = VT_DISPATCH;
                      v.pdispVal = nullptr;
                      return S_OK;
                    },
                    host::status::Ok},
        SResultCase{"Text",
                    [](VARIANT& v) {
                      v.vt = VT_BSTR;
                      // The result variant owns this string, so its receiver has to clear it even
                      // when the type is refused.
                      v.bstrVal = ::SysAllocString(L"not an object");
                      return S_OK;
                    },
                    host::status::TypeMismatch},
        SResultCase{"Number",
                    [](VARIANT& v) {
                      v.vt = VT_I4;
                      v.lVal = 3;
                      return S_OK;
                    },
                    host::status::TypeMismatch},
        SResultCase{"HostError", [](VARIANT&) { return E_FAIL; }, host::status::Fail},
        SResultCase{"HostException", [](VARIANT&) { return DISP_E_EXCEPTION; }, host::status::Exception}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32HostCallsTest, TextsAndNumbersAreCoercedOrRefused) {
  ComPtr<FakeDispatch> spFake = MakeFake();
  spFake->Property(L"Count", testing::TextVariant(L"12").Get());
  spFake->Property(L"Address", testing::NumberVariant(7).Get());
  spFake->Property(L"Name", UniqueVariant().Get());
  // Both adapters wrap the same fake, which has the members of either kind.
  host::Ref<host::IRecipients> spRecipients = MakeRecipients(ComPtr<IDispatch>(spFake.Get()));
  host::Ref<host::IRecipient> spRecipient = MakeRecipient(ComPtr<IDispatch>(spFake.Get()));
  std::int32_t nCount = 0;
  EXPECT_EQ(spRecipients->get_Count(nCount), host::status::Ok);
  EXPECT_EQ(nCount, 12);
  // Starts non-empty so that the test can tell an empty text written by the call from a value left
  // alone.
  std::u16string strText = u"unchanged";
  EXPECT_EQ(spRecipient->get_Name(strText), host::status::Ok);
  EXPECT_EQ(strText, u"") << "an empty result is an empty text";
  // The number 7 becomes a text here, just as the text 12 became a number above.
  EXPECT_EQ(spRecipient->get_Address(strText), host::status::Ok);
  EXPECT_EQ(strText, u"7");

  // Registering the property again replaces the stored value, and the adapter made earlier sees
  // it. This text has no numeric form, so the conversion fails.
  spFake->Property(L"Count", testing::TextVariant(L"many").Get());
  EXPECT_EQ(spRecipients->get_Count(nCount), host::status::TypeMismatch);
  EXPECT_EQ(nCount, 12) << "a refused result leaves the value";
  host::Ref<host::IAddressEntry> spEntry;
  // The fake has no such member, so the name lookup fails before any Invoke, and its HRESULT comes
  // back unchanged as the status.
  EXPECT_EQ(spRecipient->get_AddressEntry(spEntry), static_cast<host::Status>(DISP_E_UNKNOWNNAME));
}

}  // namespace
}  // namespace solvane::win32
