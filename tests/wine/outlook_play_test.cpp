#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "addin_client.h"
#include "fake_outlook.h"
#include "win32/window_driver.h"

namespace solvane::wine {
namespace {

using namespace std::chrono_literals;
using win32::ComPtr;
namespace driver = win32::testing;

constexpr wchar_t kClassId[] = L"{4B5C7BF6-4FEA-4530-B203-AA7BB2EDEE52}";
constexpr wchar_t kAppId[] = L"{EA248C1E-B21E-4D3D-AB9A-5E6C6889EB91}";
constexpr wchar_t kTypeLibId[] = L"{01349693-D91C-402B-8E5F-78DDD3FCA10F}";
constexpr wchar_t kAddinInterfaceId[] = L"{BCFDB1C7-7329-4172-8A41-D5FEA3244856}";
constexpr wchar_t kAddinKey[] = L"Software\\Microsoft\\Office\\Outlook\\Addins\\TessalyVantrel.Addin";

// The send window's.
constexpr int kSendSucceeded = 239;
constexpr int kSendClose = 230;
// The notice's controls.
constexpr int kDontShowAgain = 251;
constexpr int kNoticeOk = 1062;
// The Options window's.
constexpr int kDeleteSentCopies = 214;
constexpr int kOptionsOk = 1062;

std::wstring ReadString(HKEY hRoot, const std::wstring& path, const wchar_t* pszName) {
  wchar_t szValue[512] = {};
  DWORD dwSize = sizeof szValue;
  if (::RegGetValueW(hRoot, path.c_str(), pszName, RRF_RT_REG_SZ, nullptr, szValue, &dwSize) != ERROR_SUCCESS) {
    return L"<missing>";
  }
  return szValue;
}

DWORD ReadNumber(HKEY hRoot, const std::wstring& path, const wchar_t* pszName) {
  DWORD dwValue = 0xDEADBEEF;
  DWORD dwSize = sizeof dwValue;
  ::RegGetValueW(hRoot, path.c_str(), pszName, RRF_RT_REG_DWORD, nullptr, &dwValue, &dwSize);
  return dwValue;
}

bool KeyExists(HKEY hRoot, const std::wstring& path) {
  HKEY hKey = nullptr;
  if (::RegOpenKeyExW(hRoot, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  ::RegCloseKey(hKey);
  return true;
}

// Every key of the add-in's own (not the shared parents).
const std::vector<std::pair<HKEY, std::wstring>>& OwnKeys() {
  static const std::vector<std::pair<HKEY, std::wstring>> s_keys{
      {HKEY_CLASSES_ROOT, std::wstring(L"AppID\\") + kAppId},
      {HKEY_CLASSES_ROOT, L"AppID\\Vantrel.DLL"},
      {HKEY_CLASSES_ROOT, L"TessalyVantrel.Addin"},
      {HKEY_CLASSES_ROOT, L"TessalyVantrel.Addin.1"},
      {HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kClassId},
      {HKEY_CLASSES_ROOT, std::wstring(L"TypeLib\\") + kTypeLibId},
      {HKEY_CLASSES_ROOT, std::wstring(L"Interface\\") + kAddinInterfaceId},
      {HKEY_LOCAL_MACHINE, kAddinKey},
  };
  return s_keys;
}

std::vector<char> FileBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(RegistrationTest, WritesEveryRecordAndUnregisteringLeavesNothing) {
  ASSERT_EQ(RunRegsvr32(false), 0u);
  const std::wstring strClass = std::wstring(L"CLSID\\") + kClassId;
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, std::wstring(L"AppID\\") + kAppId, nullptr), L"Vantrel");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"AppID\\Vantrel.DLL", L"AppID"), kAppId);
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"TessalyVantrel.Addin.1", nullptr), L"Addin Class");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"TessalyVantrel.Addin.1\\CLSID", nullptr), kClassId);
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"TessalyVantrel.Addin", nullptr), L"Addin Class");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"TessalyVantrel.Addin\\CLSID", nullptr), kClassId);
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"TessalyVantrel.Addin\\CurVer", nullptr), L"TessalyVantrel.Addin.1");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strClass, nullptr), L"Addin Class");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strClass, L"AppID"), kAppId);
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strClass + L"\\ProgID", nullptr), L"TessalyVantrel.Addin.1");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strClass + L"\\VersionIndependentProgID", nullptr), L"TessalyVantrel.Addin");
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, strClass + L"\\Programmable"));
  EXPECT_EQ(_wcsicmp(ReadString(HKEY_CLASSES_ROOT, strClass + L"\\InprocServer32", nullptr).c_str(),
                     Installation().strModule.c_str()),
            0);
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strClass + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strClass + L"\\TypeLib", nullptr), kTypeLibId);
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kAddinKey, L"FriendlyName"), L"Solvane");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kAddinKey, L"Description"), L"Solvane using Outlook");
  EXPECT_EQ(ReadNumber(HKEY_LOCAL_MACHINE, kAddinKey, L"LoadBehavior"), 3u);
  EXPECT_EQ(ReadNumber(HKEY_LOCAL_MACHINE, kAddinKey, L"CommandLineSafe"), 0u);
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, std::wstring(L"TypeLib\\") + kTypeLibId + L"\\1.0", nullptr),
            L"Vantrel 1.0 Type Library");

  // The library the module holds describes the identifiers it registered.
  ComPtr<ITypeLib> spLibrary;
  ASSERT_TRUE(SUCCEEDED(::LoadTypeLibEx(Installation().strModule.c_str(), REGKIND_NONE, spLibrary.Put())));
  TLIBATTR* pAttributes = nullptr;
  ASSERT_TRUE(SUCCEEDED(spLibrary->GetLibAttr(&pAttributes)));
  wchar_t szLibrary[64] = {};
  ::StringFromGUID2(pAttributes->guid, szLibrary, 64);
  EXPECT_STREQ(szLibrary, kTypeLibId);
  EXPECT_EQ(pAttributes->wMajorVerNum, 1);
  spLibrary->ReleaseTLibAttr(pAttributes);

  ASSERT_EQ(RunRegsvr32(true), 0u);
  for (const auto& [hRoot, strPath] : OwnKeys()) EXPECT_FALSE(KeyExists(hRoot, strPath)) << "left behind: " << strPath.size();
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID")) << "the shared parents stay";
  EXPECT_EQ(RunRegsvr32(true), 0u) << "unregistering twice succeeds";
}

// Outlook's part: the add-in registered, created by its program identifier, connected and disconnected.
class OutlookPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(RunRegsvr32(false), 0u);
  }
  void TearDown() override {
    m_spAddin.Reset();
    ::CoFreeUnusedLibrariesEx(0, 0);
    EXPECT_EQ(::GetModuleHandleW(L"velcor.dll"), nullptr) << "the module unloads once nothing of it is held";
    ::CoUninitialize();
    EXPECT_EQ(RunRegsvr32(true), 0u);
  }

  // Creates the add-in as Outlook does, by its program identifier.
  void CreateAddin() {
    CLSID clsid{};
    ASSERT_TRUE(SUCCEEDED(::CLSIDFromProgID(L"TessalyVantrel.Addin", &clsid)));
    ComPtr<IUnknown> spObject;
    ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                             reinterpret_cast<void**>(spObject.Put()))));
    ASSERT_TRUE(SUCCEEDED(spObject.As(IID_IExtensibility, m_spAddin)));
  }

  HRESULT Connect(FakeOutlook& outlook) {
    SAFEARRAY* pCustom = ::SafeArrayCreateVector(VT_VARIANT, 0, 0);
    const HRESULT hr = m_spAddin->OnConnection(outlook.Application(), kConnectStartup, nullptr, &pCustom);
    ::SafeArrayDestroy(pCustom);
    return hr;
  }

  HRESULT Disconnect() {
    SAFEARRAY* pCustom = ::SafeArrayCreateVector(VT_VARIANT, 0, 0);
    const HRESULT hr = m_spAddin->OnDisconnection(kDisconnectHostShutdown, &pCustom);
    ::SafeArrayDestroy(pCustom);
    return hr;
  }

  ComPtr<IExtensibility> m_spAddin;
};

TEST_F(OutlookPlayTest, FirstConnectionShowsTheNoticeUntilDeclined) {
  FakeOutlook outlook(L"16.0.0.17928");
  CreateAddin();
  bool bShown = false;
  {
    driver::WindowDriver notice(L"Solvane using Outlook", [&](HWND hNotice) {
      bShown = true;
      driver::Screenshot("notice-ribbon");
      EXPECT_EQ(driver::ItemText(hNotice, kDontShowAgain), L"Please do not show me this window again");
      driver::Click(hNotice, kDontShowAgain);
      driver::Click(hNotice, kNoticeOk);
    });
    EXPECT_EQ(Connect(outlook), S_OK);
  }
  EXPECT_TRUE(bShown);
  EXPECT_EQ(outlook.ConnectedSinks(), 2u) << "the application's and the inspectors' events";
  EXPECT_EQ(Disconnect(), S_OK);
  EXPECT_EQ(outlook.ConnectedSinks(), 0u);
  EXPECT_EQ(outlook.Advises(), outlook.Unadvises());

  // The data folder was made and seeded; "appdata.ini" beside the module names it.
  EXPECT_EQ(FileBytes(DataFolder() + L"options.dat").size(), 24u);
  EXPECT_EQ(FileBytes(DataFolder() + L"where.dat").size(), FileBytes(Installation().strFolder + L"where.dat").size());
  const std::vector<char> appData = FileBytes(Installation().strFolder + L"appdata.ini");
  const std::wstring strAppData(reinterpret_cast<const wchar_t*>(appData.data()), appData.size() / 2);
  EXPECT_NE(strAppData.find(L"\r\n\r\n"), std::wstring::npos);
  EXPECT_EQ(strAppData.substr(strAppData.size() - DataFolder().size()), DataFolder());

  // Declined: the next connection shows nothing.
  EXPECT_EQ(Connect(outlook), S_OK);
  EXPECT_EQ(Disconnect(), S_OK);
  m_spAddin.Reset();
  EXPECT_EQ(outlook.ObjectsStillHeld(), 0) << "every reference the add-in took was released";
}

TEST_F(OutlookPlayTest, ComposeWindowsGetTheToolbarAndItsOptionsButtonOpensTheOptions) {
  FakeOutlook outlook(L"11.0.0.8312");
  outlook.OpenCompose({{L"ann@example.com"}, {L"bob@example.com"}}, false);  // open before the connection
  CreateAddin();
  ASSERT_EQ(Connect(outlook), S_OK);
  outlook.OpenCompose({{L"carol@example.com"}}, true);
  for (std::size_t i = 0; i < 2; ++i) outlook.RaiseWindowEvent(i, 0xF001);  // Activate: the toolbar
  ASSERT_EQ(outlook.Buttons().size(), 6u) << "three buttons on each window's toolbar";

  // The buttons share tags across toolbars; a click reaches one subscription of the first toolbar.
  const std::vector<char> before = FileBytes(DataFolder() + L"options.dat");
  {
    driver::WindowDriver options(L"Options...", [&](HWND hOptions) {
      driver::Screenshot("options");
      EXPECT_EQ(::IsDlgButtonChecked(hOptions, kDeleteSentCopies), BST_CHECKED);
      driver::Click(hOptions, kDeleteSentCopies);
      driver::Click(hOptions, kOptionsOk);
    });
    EXPECT_EQ(outlook.Click(*outlook.Buttons()[5]), S_OK);
  }
  const std::vector<char> after = FileBytes(DataFolder() + L"options.dat");
  ASSERT_EQ(after.size(), 24u);
  EXPECT_NE(after, before) << "OK stored and saved the options";
  EXPECT_EQ(after[4], 0) << "deleteSentCopies, after the signature, is now 0";

  // Outlook's own Send of a message to two people asks first; No keeps it.
  {
    driver::WindowDriver question(L"Solvane", [&](HWND hBox) {
      driver::Screenshot("send-guard");
      driver::Click(hBox, IDNO);
    });
    EXPECT_FALSE(outlook.Send(outlook.MailOf(0)));
  }

  EXPECT_EQ(Disconnect(), S_OK);
  EXPECT_EQ(outlook.ConnectedSinks(), 0u);
  EXPECT_EQ(outlook.Advises(), outlook.Unadvises()) << "every Advise met its Unadvise";
  m_spAddin.Reset();
  EXPECT_EQ(outlook.ObjectsStillHeld(), 0);
}

TEST_F(OutlookPlayTest, SendsOneCopyToEachPersonOfTheRecipientsAndTheList) {
  FakeOutlook outlook(L"16.0.0.17928");
  outlook.OpenCompose(
      {{L"ann@example.com"}, {L"Team", {L"carol@example.com", L"bob@example.com"}}, {L"Bob@Example.com"}}, false);
  CreateAddin();
  // The notice, when an earlier test did not decline it already.
  std::thread notice([] {
    if (const HWND hNotice = driver::WaitForDialog(L"Solvane using Outlook", 3s)) driver::Click(hNotice, kNoticeOk);
  });
  ASSERT_EQ(Connect(outlook), S_OK);
  notice.join();
  outlook.RaiseWindowEvent(0, 0xF001);
  ASSERT_EQ(outlook.Buttons().size(), 3u);

  std::wstring strSucceeded;
  {
    driver::WindowDriver options(L"Options...", [](HWND hOptions) { driver::Click(hOptions, kOptionsOk); });
    std::thread sending([&] {
      options.Join();
      const HWND hSend = driver::WaitForDialog(L"Solvane using Outlook", 30s);
      ASSERT_NE(hSend, nullptr);
      for (int i = 0; i < 300 && driver::ItemText(hSend, kSendSucceeded) != L"Succeeded: 3"; ++i) {
        std::this_thread::sleep_for(100ms);
      }
      strSucceeded = driver::ItemText(hSend, kSendSucceeded);
      driver::Screenshot("send-window");
      driver::Click(hSend, kSendClose);
    });
    EXPECT_EQ(outlook.Click(*outlook.Buttons()[0]), S_OK);  // "Send Email to Each Person"
    sending.join();
  }
  EXPECT_EQ(strSucceeded, L"Succeeded: 3");
  std::vector<std::wstring> arrTo;
  for (const SSentMessage& sent : outlook.Sent()) arrTo.push_back(sent.strTo);
  std::sort(arrTo.begin(), arrTo.end());
  EXPECT_EQ(arrTo, (std::vector<std::wstring>{L"ann@example.com", L"bob@example.com", L"carol@example.com"}))
      << "one copy to each address: the list expanded, a second address of other case dropped";
  EXPECT_EQ(outlook.ClosedWindows(), 1) << "the compose window is closed once the run is over";

  EXPECT_EQ(Disconnect(), S_OK);
  EXPECT_EQ(outlook.Advises(), outlook.Unadvises());
  m_spAddin.Reset();
  EXPECT_EQ(outlook.ObjectsStillHeld(), 0);
}

TEST_F(OutlookPlayTest, AnApplicationThatIsNotOutlooksIsRefused) {
  FakeOutlook outlook(L"16.0");
  ComPtr<win32::testing::FakeDispatch> spOther = win32::testing::MakeFake();
  CreateAddin();
  SAFEARRAY* pCustom = ::SafeArrayCreateVector(VT_VARIANT, 0, 0);
  EXPECT_EQ(m_spAddin->OnConnection(spOther.Get(), kConnectStartup, nullptr, &pCustom), static_cast<HRESULT>(0xFFFFFFFF));
  ::SafeArrayDestroy(pCustom);
  EXPECT_EQ(Disconnect(), S_OK);
  EXPECT_EQ(m_spAddin->OnStartupComplete(nullptr), E_NOTIMPL);
  EXPECT_EQ(spOther->RefCount(), 1);
}

}  // namespace
}  // namespace solvane::wine
