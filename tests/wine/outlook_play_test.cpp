/*
 * Plays Outlook to the built add-in module and checks what it does from outside: registry records,
 * files, toolbars, dialogs, clipboard and sent messages. The fixture opens a COM apartment and
 * registers the module unless a package did so; a test then makes a FakeOutlook, creates the
 * add-in by its program identifier, connects it, raises events and disconnects. The add-in's modal
 * windows hold the test's own thread, so their answers must be set up before the call that opens
 * them. Options and the declined notice stay in the data folder from one test to the next, so
 * tests read the present state or set what they need.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "addin_client.h"
#include "fake_outlook.h"
#include "host/command_bar_button.h"
#include "host/events.h"
#include "host/iid.h"
#include "win32/faults.h"
#include "win32/host/guid.h"
#include "win32/temp_folder.h"
#include "win32/window_driver.h"

#include <dlgs.h>
#include <msi.h>

namespace solvane::wine {
namespace {

using namespace std::chrono_literals;
using win32::ComPtr;
namespace driver = win32::testing;

// These identifiers are compared with registry text by exact string equality, so the braces and
// the upper-case digits are part of what is checked.
constexpr wchar_t kClassId[] = L"{4B5C7BF6-4FEA-4530-B203-AA7BB2EDEE52}";
constexpr wchar_t kAppId[] = L"{EA248C1E-B21E-4D3D-AB9A-5E6C6889EB91}";
constexpr wchar_t kTypeLibId[] = L"{01349693-D91C-402B-8E5F-78DDD3FCA10F}";
constexpr wchar_t kAddinInterfaceId[] = L"{BCFDB1C7-7329-4172-8A41-D5FEA3244856}";
// Relative to HKEY_LOCAL_MACHINE, both in the program's own view of the registry and in the other
// bitness's view.
constexpr wchar_t kAddinKey[] = L"Software\\Microsoft\\Office\\Outlook\\Addins\\TessalyVantrel.Addin";

// The send window's.
constexpr int kSendTotal = 237;
constexpr int kSendSent = 238;
constexpr int kSendSucceeded = 239;
constexpr int kSendFailed = 240;
constexpr int kSendReport = 231;
constexpr int kSendStop = 233;
constexpr int kSendSaveReport = 229;
constexpr int kSendClose = 230;
// The notice's controls.
constexpr int kDontShowAgain = 251;
constexpr int kNoticeOk = 1062;
// The Options window's.
constexpr int kDeleteSentCopies = 214;
constexpr int kDelay = 221;
constexpr int kDelaySeconds = 222;
// The same number as the notice's OK button. The two are looked up in different windows, so they
// do not clash.
constexpr int kOptionsOk = 1062;
// The Insert Macro Variables window's.
constexpr int kFullNameMacro = 201;
constexpr int kFirstNameMacro = 272;
constexpr int kInsertMacro = 207;

// A message box's text, as Windows numbers it.
constexpr int kMessageBoxText = 0xFFFF;

constexpr wchar_t kComposeTitle[] = L"Hello <%RECIPIENT_FIRST_NAME%> - Message";
constexpr wchar_t kToolbarShown[] = L"[Send Email to Each Person] | [Insert Macro Variables...] | [Options...]";

// A null name reads the key's default value. A value that is absent, or too long for the
// 512-character buffer, gives the marker, so a missing record cannot pass for an empty one.
std::wstring ReadString(HKEY hRoot, const std::wstring& path, const wchar_t* pszName) {
  wchar_t szValue[512] = {};
  DWORD dwSize = sizeof szValue;
  if (::RegGetValueW(hRoot, path.c_str(), pszName, RRF_RT_REG_SZ, nullptr, szValue, &dwSize) != ERROR_SUCCESS) {
    return L"<missing>";
  }
  return szValue;
}

DWORD ReadNumber(HKEY hRoot, const std::wstring& path, const wchar_t* pszName) {
  // The result of the read is not looked at: a missing value leaves this marker, which differs
  // from the numbers the tests expect, 3 and 0.
  DWORD dwValue = 0xDEADBEEF;
  DWORD dwSize = sizeof dwValue;
  ::RegGetValueW(hRoot, path.c_str(), pszName, RRF_RT_REG_DWORD, nullptr, &dwValue, &dwSize);
  return dwValue;
}

bool KeyExists(HKEY hRoot, const std::wstring& path) {
  HKEY hKey = nullptr;
  // A key that cannot be opened for reading counts as absent, whatever the reason.
  if (::RegOpenKeyExW(hRoot, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  ::RegCloseKey(hKey);
  return true;
}

// Every key of the add-in's own (not the shared parents).
const std::vector<std::pair<HKEY, std::wstring>>& OwnKeys() {
  // Used after unregistering and after the package's removal. A key newly written by the
  // registration has to be added here too, or nothing checks that it goes away.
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
  // A file that cannot be opened gives no bytes, so the callers' size checks also tell that the
  // file exists.
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The clipboard's Unicode text, or "<none>".
std::wstring ClipboardText() {
  if (!::OpenClipboard(nullptr)) return L"<not opened>";
  std::wstring strText = L"<none>";
  if (const HANDLE hText = ::GetClipboardData(CF_UNICODETEXT)) {
    // The clipboard owns the memory, so the text is copied while the handle is locked and the
    // clipboard is still open.
    if (const auto* pszText = static_cast<const wchar_t*>(::GlobalLock(hText))) strText = pszText;
    ::GlobalUnlock(hText);
  }
  ::CloseClipboard();
  return strText;
}

// Saves the send window's report as the user does, in the common Save dialog it opens: types the path
// into the file name box, presses Save, answers Yes if asked to replace or create the file, and closes
// the message that tells the outcome. That message's text.
std::wstring SaveReport(HWND hSend, const std::wstring& path) {
  // Pressed without waiting: the button's handler stays inside the modal Save dialog, which is
  // answered from here.
  driver::ClickWithoutWaiting(hSend, kSendSaveReport);
  const HWND hSave = driver::WaitForOwnedDialog(hSend, 30s);
  if (!hSave) {
    ADD_FAILURE() << "no Save dialog showed";
    return {};
  }
  EXPECT_EQ(driver::ItemText(hSave, cmb13), L"Report.txt") << "the file name offered";
  driver::SetItemText(hSave, cmb13, path);
  driver::ClickWithoutWaiting(hSave, IDOK);
  // Up to 300 rounds of 100 ms, about 30 seconds. The question whether to replace or create the
  // file may or may not come, so each round answers one if it shows, and the loop ends as soon as
  // the Save dialog is gone.
  for (int i = 0; i < 300 && ::IsWindow(hSave); ++i) {
    if (const HWND hAsk = driver::WaitForOwnedDialog(hSave, 100ms)) driver::Click(hAsk, IDYES);
  }
  const HWND hOutcome = driver::WaitForDialog(L"Solvane");
  if (!hOutcome) {
    ADD_FAILURE() << "no message told the outcome";
    return {};
  }
  // Read before OK, which closes the box and takes its text with it.
  const std::wstring strText = driver::ItemText(hOutcome, kMessageBoxText);
  driver::Click(hOutcome, IDOK);
  return strText;
}

// The one toolbar a compose window shows.
HWND ToolbarOf(HWND hWindow) {
  const std::vector<HWND> arrToolbars = driver::Toolbars(hWindow);
  // Null stands for no toolbar as well as for more than one, so a toolbar added twice fails the
  // caller's check too.
  return arrToolbars.size() == 1 ? arrToolbars[0] : nullptr;
}

// Every record of the registration in this program's view of the registry, the in-process server and
// the type library naming the installed module.
void ExpectEveryRecord() {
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
  // Windows paths do not depend on case, so the module's path is compared without it; _wcsicmp
  // gives 0 for equal strings.
  EXPECT_EQ(_wcsicmp(ReadString(HKEY_CLASSES_ROOT, strClass + L"\\InprocServer32", nullptr).c_str(),
                     Installation().strModule.c_str()),
            0);
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strClass + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strClass + L"\\TypeLib", nullptr), kTypeLibId);
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kAddinKey, L"FriendlyName"), L"Solvane");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kAddinKey, L"Description"), L"Solvane using Outlook");
  EXPECT_EQ(ReadNumber(HKEY_LOCAL_MACHINE, kAddinKey, L"LoadBehavior"), 3u);
  // An absent value reads as ReadNumber's marker, not as 0, so this passes only if the value was
  // written.
  EXPECT_EQ(ReadNumber(HKEY_LOCAL_MACHINE, kAddinKey, L"CommandLineSafe"), 0u);
  const std::wstring strLibrary = std::wstring(L"TypeLib\\") + kTypeLibId + L"\\1.0";
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strLibrary, nullptr), L"Vantrel 1.0 Type Library");
  // The library's path is recorded under the platform it was registered from. The module is loaded
  // in-process, so this program's pointer size tells which: 8 bytes gives a path ending in
  // 1.0\0\win64, 4 bytes one ending in 1.0\0\win32.
  EXPECT_EQ(_wcsicmp(ReadString(HKEY_CLASSES_ROOT, strLibrary + (sizeof(void*) == 8 ? L"\\0\\win64" : L"\\0\\win32"),
                                nullptr).c_str(),
                     Installation().strModule.c_str()),
            0);
  const std::wstring strInterface = std::wstring(L"Interface\\") + kAddinInterfaceId;
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strInterface, nullptr), L"IAddin");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strInterface + L"\\TypeLib", nullptr), kTypeLibId);
  // This is the system's own type library marshaler. It works from the interface's TypeLib record,
  // so that record and this one have to be there together.
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, strInterface + L"\\ProxyStubClsid32", nullptr),
            L"{00020424-0000-0000-C000-000000000046}");
}

// Registers and unregisters through regsvr32, in a process of its own. The filters that main sets
// for the package modes leave this test out, so it does not take away the records a package wrote.
TEST(RegistrationTest, WritesEveryRecordAndUnregisteringLeavesNothing) {
  ASSERT_EQ(RunRegsvr32(false), 0u);
  ExpectEveryRecord();

  // The library the module holds describes the identifiers it registered.
  ComPtr<ITypeLib> spLibrary;
  // REGKIND_NONE loads the library without registering it; otherwise the test itself could write
  // records it is meant to find, or find gone.
  ASSERT_TRUE(SUCCEEDED(::LoadTypeLibEx(Installation().strModule.c_str(), REGKIND_NONE, spLibrary.Put())));
  TLIBATTR* pAttributes = nullptr;
  ASSERT_TRUE(SUCCEEDED(spLibrary->GetLibAttr(&pAttributes)));
  wchar_t szLibrary[64] = {};
  ::StringFromGUID2(pAttributes->guid, szLibrary, 64);
  EXPECT_STREQ(szLibrary, kTypeLibId);
  EXPECT_EQ(pAttributes->wMajorVerNum, 1);
  // The attributes belong to the library object and have to be given back to it before spLibrary
  // lets go.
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
    // A single-threaded apartment suits the class's "Apartment" model: the add-in lives on this
    // thread and is called directly, with no proxy between it and the fake.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    if (!Installation().bByPackage) {
      // A copy installed by the package must show the package's own records, so it is not
      // registered again here.
      ASSERT_EQ(RunRegsvr32(false), 0u);
    }
  }
  void TearDown() override {
    // The order matters: the add-in is released first, then COM is asked to drop unused libraries
    // with no delay, and only then can the module be expected gone. Unregistering comes last, once
    // nothing runs from the module.
    m_spAddin.Reset();
    ::CoFreeUnusedLibrariesEx(0, 0);
    EXPECT_EQ(::GetModuleHandleW(L"velcor.dll"), nullptr) << "the module unloads once nothing of it is held";
    ::CoUninitialize();
    if (!Installation().bByPackage) {
      EXPECT_EQ(RunRegsvr32(true), 0u);
    }
  }

  // Creates the add-in as Outlook does, by its program identifier.
  void CreateAddin() {
    // The way leads through the registry, from program identifier to class identifier to the
    // module named under InprocServer32, so this also proves that the registration works. The
    // object is asked for IUnknown first and then for the interface Outlook talks to.
    CLSID clsid{};
    ASSERT_TRUE(SUCCEEDED(::CLSIDFromProgID(L"TessalyVantrel.Addin", &clsid)));
    ComPtr<IUnknown> spObject;
    ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                             reinterpret_cast<void**>(spObject.Put()))));
    ASSERT_TRUE(SUCCEEDED(spObject.As(IID_IExtensibility, m_spAddin)));
  }

  HRESULT Connect(FakeOutlook& outlook) {
    // An empty array of VARIANTs stands for the host's custom arguments. It belongs to this method
    // and is destroyed right after the call, so it is valid only during it.
    SAFEARRAY* pCustom = ::SafeArrayCreateVector(VT_VARIANT, 0, 0);
    const HRESULT hr = m_spAddin->OnConnection(outlook.Application(), kConnectStartup, nullptr, &pCustom);
    ::SafeArrayDestroy(pCustom);
    return hr;
  }

  // Connects, answering the notice with OK if it shows (it does until a test declines it).
  HRESULT ConnectPastTheNotice(FakeOutlook& outlook) {
    // Connect stays in the notice's modal loop on the test's thread, so a second thread has to
    // press OK. The flag is atomic because both threads use it; it ends the second thread when no
    // notice comes.
    std::atomic<bool> bConnected{false};
    std::thread notice([&] {
      while (!bConnected) {
        if (const HWND hNotice = driver::WaitForDialog(L"Solvane using Outlook", 100ms)) {
          driver::Click(hNotice, kNoticeOk);
          // Without this wait the next round could find the same window while it is closing and
          // click it again.
          driver::WaitUntilGone(hNotice);
        }
      }
    });
    const HRESULT hr = Connect(outlook);
    // Set after Connect returned, whether it succeeded or failed. The other thread then finishes
    // its current wait of at most 100 ms, or its click, and the join cannot hang on a notice that
    // never shows.
    bConnected = true;
    notice.join();
    return hr;
  }

  // Disconnects and checks that every subscription the add-in made has ended.
  void DisconnectAndEndSubscriptions(FakeOutlook& outlook) {
    // The add-in itself is still held afterwards. Tests in which a fault may have left references
    // behind stop here instead of going on to DisconnectAndRelease.
    EXPECT_EQ(Disconnect(), S_OK);
    EXPECT_EQ(outlook.ConnectedSinks(), 0u);
    EXPECT_EQ(outlook.Advises(), outlook.Unadvises()) << "every Advise met its Unadvise";
  }

  // Disconnects and checks that the add-in let go of the fake entirely.
  void DisconnectAndRelease(FakeOutlook& outlook) {
    DisconnectAndEndSubscriptions(outlook);
    // The add-in goes before the count is taken, since it may keep references until it is
    // destroyed. The count also makes the fake forget its recorded calls, so a test that wants
    // them has to take them earlier.
    m_spAddin.Reset();
    EXPECT_EQ(outlook.ObjectsStillHeld(), 0) << "every reference the add-in took was released";
  }

  HRESULT Disconnect() {
    SAFEARRAY* pCustom = ::SafeArrayCreateVector(VT_VARIANT, 0, 0);
    const HRESULT hr = m_spAddin->OnDisconnection(kDisconnectHostShutdown, &pCustom);
    ::SafeArrayDestroy(pCustom);
    return hr;
  }

  // Released in TearDown at the latest, before COM is closed for the thread.
  ComPtr<IExtensibility> m_spAddin;
};

// Needs a user who has not declined the notice yet: main clears the data folder before the tests,
// and this is the first of them to connect. The second connection below has no driver, so a notice
// there would stay open and hold the test.
TEST_F(OutlookPlayTest, FirstConnectionShowsTheNoticeUntilDeclined) {
  FakeOutlook outlook(L"16.0.0.17928");
  CreateAddin();
  bool bShown = false;
  {
    // The driver has to exist before Connect, which does not return until the notice is answered.
    // The inner block ends it before bShown is read.
    driver::WindowDriver notice(L"Solvane using Outlook", [&](HWND hNotice) {
      bShown = true;
      driver::Screenshot("notice-ribbon");
      EXPECT_EQ(driver::ItemText(hNotice, kDontShowAgain), L"Please do not show me this window again");
      // The box is ticked before OK, because OK closes the window and the choice with it.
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
  // The file is UTF-16 text, two bytes to a character, so the length is half the byte count.
  const std::wstring strAppData(reinterpret_cast<const wchar_t*>(appData.data()), appData.size() / 2);
  EXPECT_NE(strAppData.find(L"\r\n\r\n"), std::wstring::npos);
  // Compares just the end of the text. With 100 characters and a folder path of 60, characters 40
  // to 99 have to be the path, with nothing after it, not even a line break.
  EXPECT_EQ(strAppData.substr(strAppData.size() - DataFolder().size()), DataFolder());

  // Declined: the next connection shows nothing.
  EXPECT_EQ(Connect(outlook), S_OK);
  EXPECT_EQ(Disconnect(), S_OK);
  m_spAddin.Reset();
  EXPECT_EQ(outlook.ObjectsStillHeld(), 0) << "every reference the add-in took was released";
}

// Covers both ways a window becomes known to the add-in: the first is already in the Inspectors
// collection when it connects, the second is announced by NewInspector afterwards. In either case
// the toolbar comes with Activate.
TEST_F(OutlookPlayTest, ComposeWindowsGetTheToolbarAndItsOptionsButtonOpensTheOptions) {
  FakeOutlook outlook(L"11.0.0.8312");
  outlook.OpenCompose({{L"ann@example.com"}, {L"bob@example.com"}}, false);  // open before the connection
  CreateAddin();
  ASSERT_EQ(ConnectPastTheNotice(outlook), S_OK);
  outlook.OpenCompose({{L"carol@example.com"}}, true);
  EXPECT_TRUE(driver::Toolbars(outlook.WindowOf(1)).empty()) << "no toolbar before the first activation";
  for (std::size_t i = 0; i < 2; ++i) outlook.RaiseWindowEvent(i, 0xF001);  // Activate: the toolbar
  ASSERT_EQ(outlook.Buttons().size(), 6u) << "three buttons on each window's toolbar";
  // Each window shows the toolbar as the add-in made it: captions in order, the second and third
  // starting a group.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(driver::WindowText(outlook.WindowOf(i)), kComposeTitle);
    ASSERT_EQ(driver::Toolbars(outlook.WindowOf(i)).size(), 1u);
    EXPECT_EQ(driver::ToolbarLine(ToolbarOf(outlook.WindowOf(i))), kToolbarShown);
  }
  driver::Screenshot("toolbar");

  // The buttons share tags across toolbars; the second window's "Options..." reaches the one
  // subscription, which the first toolbar holds.
  // deleteSentCopies stands after the file's signature.
  const std::vector<char> before = FileBytes(DataFolder() + L"options.dat");
  // Stops here if the file is short, since byte 4 is read below.
  ASSERT_EQ(before.size(), 24u);
  {
    driver::WindowDriver options(L"Options...", [&](HWND hOptions) {
      driver::Screenshot("options");
      // The signature takes bytes 0 to 3, so the option is byte 4. The window has to show what the
      // file holds, whichever state an earlier run of the window left.
      EXPECT_EQ(::IsDlgButtonChecked(hOptions, kDeleteSentCopies), before[4] ? BST_CHECKED : BST_UNCHECKED);
      driver::Click(hOptions, kDeleteSentCopies);
      driver::Click(hOptions, kOptionsOk);
    });
    EXPECT_TRUE(driver::PressToolbarButton(ToolbarOf(outlook.WindowOf(1)), L"Options..."));
  }
  const std::vector<char> after = FileBytes(DataFolder() + L"options.dat");
  ASSERT_EQ(after.size(), 24u);
  // The expected value is the reverse of what was read before: 0 becomes 1, and anything else
  // becomes 0.
  EXPECT_EQ(after[4], before[4] ? 0 : 1) << "OK stored and saved the option the click turned over";

  // Outlook's own Send of a message to two people asks first; No keeps it.
  {
    driver::WindowDriver question(L"Solvane", [&](HWND hBox) {
      driver::Screenshot("send-guard");
      driver::Click(hBox, IDNO);
    });
    // This message is addressed to ann and bob. Send raises ItemSend and gives false when the
    // add-in cancels it, as it must after No.
    EXPECT_FALSE(outlook.Send(outlook.MailOf(0)));
  }
  DisconnectAndRelease(outlook);
}

// Four addresses come in: ann, then carol and bob through the list "Team", then Bob once more in
// other case. Three copies have to go out.
TEST_F(OutlookPlayTest, SendsOneCopyToEachPersonOfTheRecipientsAndTheList) {
  FakeOutlook outlook(L"16.0.0.17928");
  outlook.OpenCompose(
      {{L"ann@example.com"}, {L"Team", {L"carol@example.com", L"bob@example.com"}}, {L"Bob@Example.com"}}, false);
  CreateAddin();
  ASSERT_EQ(ConnectPastTheNotice(outlook), S_OK);
  outlook.RaiseWindowEvent(0, 0xF001);
  ASSERT_EQ(outlook.Buttons().size(), 3u);

  std::wstring strSucceeded;
  {
    driver::WindowDriver options(L"Options...", [](HWND hOptions) {
      // Clicked only when ticked, because the option is saved between tests and a blind click
      // could turn the delay on.
      if (::IsDlgButtonChecked(hOptions, kDelay) == BST_CHECKED) driver::Click(hOptions, kDelay);  // no delay
      driver::Click(hOptions, kOptionsOk);
    });
    // Runs beside the Click below, which stays on the test's thread through both windows, first
    // Options and then the send window.
    std::thread sending([&] {
      // The send window shows only after Options was answered, so its 30 seconds start counting
      // from there.
      options.Join();
      const HWND hSend = driver::WaitForDialog(L"Solvane using Outlook", 30s);
      ASSERT_NE(hSend, nullptr);
      // Looks every 100 ms, up to 300 times, so about 30 seconds. If the count never comes, the
      // loop ends anyway, the window is closed and the comparison below fails with the text that
      // was there.
      for (int i = 0; i < 300 && driver::ItemText(hSend, kSendSucceeded) != L"Succeeded: 3"; ++i) {
        std::this_thread::sleep_for(100ms);
      }
      strSucceeded = driver::ItemText(hSend, kSendSucceeded);
      driver::Screenshot("send-window");
      driver::Click(hSend, kSendClose);
    });
    EXPECT_EQ(outlook.Click(*outlook.Buttons()[0]), S_OK);  // "Send Email to Each Person"
    // The thread writes strSucceeded and uses the options driver, so it has to end before the
    // string is read and the driver goes out of scope.
    sending.join();
  }
  EXPECT_EQ(strSucceeded, L"Succeeded: 3");
  std::vector<std::wstring> arrTo;
  for (const SSentMessage& sent : outlook.Sent()) arrTo.push_back(sent.strTo);
  // The order in which the copies went out is not part of this test, so the addresses are sorted
  // to match the sorted list expected.
  std::sort(arrTo.begin(), arrTo.end());
  EXPECT_EQ(arrTo, (std::vector<std::wstring>{L"ann@example.com", L"bob@example.com", L"carol@example.com"}))
      << "one copy to each address: the list expanded, a second address of other case dropped";
  EXPECT_EQ(outlook.ClosedWindows(), 1) << "the compose window is closed once the run is over";
  EXPECT_EQ(outlook.WindowOf(0), nullptr);
  DisconnectAndRelease(outlook);
}

TEST_F(OutlookPlayTest, InsertMacroPutsTheChosenMacroOnTheClipboardAndPastesItIntoTheWindow) {
  FakeOutlook outlook(L"16.0.0.17928");
  outlook.OpenCompose({{L"ann@example.com"}}, false);
  CreateAddin();
  ASSERT_EQ(ConnectPastTheNotice(outlook), S_OK);
  outlook.RaiseWindowEvent(0, 0xF001);
  const HWND hToolbar = ToolbarOf(outlook.WindowOf(0));
  ASSERT_NE(hToolbar, nullptr);
  {
    driver::WindowDriver macro(L"Insert Macro Variables", [](HWND hMacro) {
      driver::Screenshot("insert-macro");
      EXPECT_EQ(::IsDlgButtonChecked(hMacro, kFullNameMacro), BST_CHECKED) << "the first macro is chosen at first";
      driver::Click(hMacro, kFirstNameMacro);
      driver::Click(hMacro, kInsertMacro);
    });
    EXPECT_TRUE(driver::PressToolbarButton(hToolbar, L"Insert Macro Variables..."));
  }
  EXPECT_EQ(ClipboardText(), L"<%RECIPIENT_FIRST_NAME%>");
  // Taken before the disconnection, whose check of held objects would throw these records away.
  const std::vector<win32::testing::SFakeCall> arrPasteCalls = outlook.PasteOf(0).TakeCalls();
  ASSERT_EQ(arrPasteCalls.size(), 1u) << "FindControl found Paste by its id, and it ran once";
  EXPECT_EQ(arrPasteCalls[0].strMember, L"Execute");
  // Paste took the clipboard's text when it ran: the macro stands at the cursor, the body's start.
  const win32::UniqueVariant body = outlook.MailOf(0).Value(L"Body");
  // The string member may be read only if the variant really holds a string.
  ASSERT_EQ(body.Get().vt, VT_BSTR);
  EXPECT_STREQ(body.Get().bstrVal,
               L"<%RECIPIENT_FIRST_NAME%>Dear <%RECIPIENT_FULL_NAME%>, from <%DISTRIBUTION_LIST_NAME%>.");
  DisconnectAndRelease(outlook);
}

TEST_F(OutlookPlayTest, StopEndsADelayedRunAfterItsFirstCopyAndSaveReportWritesItsRows) {
  FakeOutlook outlook(L"16.0.0.17928");
  outlook.OpenCompose({{L"ann@example.com"}, {L"bob@example.com"}, {L"carol@example.com"}}, false);
  CreateAddin();
  ASSERT_EQ(ConnectPastTheNotice(outlook), S_OK);
  outlook.RaiseWindowEvent(0, 0xF001);
  ASSERT_EQ(outlook.Buttons().size(), 3u);

  const win32::testing::TempFolder folder;
  const std::u16string strPath = folder.Path(u"report.txt");
  // A wchar_t is 16 bits on Windows, so copying unit by unit keeps the path as it is.
  const std::wstring strReport(strPath.begin(), strPath.end());
  std::vector<std::wstring> arrLabels;
  std::vector<std::wstring> arrRows;
  std::wstring strSaved;
  {
    // One message every 2 seconds: time enough to stop after the first.
    driver::WindowDriver options(L"Options...", [](HWND hOptions) {
      // The reverse of the test without delay: clicked only when the box is not ticked yet, so the
      // run is delayed whatever was saved before.
      if (::IsDlgButtonChecked(hOptions, kDelay) != BST_CHECKED) driver::Click(hOptions, kDelay);
      driver::SetItemText(hOptions, kDelaySeconds, L"2");
      driver::Click(hOptions, kOptionsOk);
    });
    // Made before the button is clicked, although its window shows only after Options closes;
    // hence the longer wait given at the end.
    driver::WindowDriver sending(
        L"Solvane using Outlook",
        [&](HWND hSend) {
          // Looks every 10 ms for up to about 10 seconds. That is fine enough to press Stop well
          // within the 2 seconds between the first copy and the second.
          for (int i = 0; i < 1000 && driver::ItemText(hSend, kSendSent) != L"Send: 1"; ++i) {
            std::this_thread::sleep_for(10ms);
          }
          driver::Click(hSend, kSendStop);
          for (const int id : {kSendTotal, kSendSent, kSendSucceeded, kSendFailed}) {
            arrLabels.push_back(driver::ItemText(hSend, id));
          }
          arrRows = driver::ListItemTexts(hSend, kSendReport);
          // Done while the send window is still open, since the Save dialog is found as a dialog
          // owned by it.
          strSaved = SaveReport(hSend, strReport);
          driver::Click(hSend, kSendClose);
        },
        30s);  // after the Options window and the gathering
    EXPECT_EQ(outlook.Click(*outlook.Buttons()[0]), S_OK);
  }
  EXPECT_EQ(arrLabels, (std::vector<std::wstring>{L"Total: 3", L"Send: 1", L"Succeeded: 1", L"Failed: 0"}));
  // The second row records the stop itself. The recipients not reached, bob and carol, get no row
  // of their own.
  EXPECT_EQ(arrRows, (std::vector<std::wstring>{L"ann (ann@example.com) - OK", L"User cancel"}));
  ASSERT_EQ(outlook.Sent().size(), 1u) << "no copy after Stop";
  EXPECT_EQ(outlook.Sent()[0].strTo, L"ann@example.com");
  EXPECT_EQ(outlook.DeletedItems(), 0u) << "a stopped run leaves the template copy where it was saved";

  EXPECT_EQ(strSaved, L"Successfully saved the report list to the file.");
  const std::vector<char> report = FileBytes(strReport);
  // Guards the two single bytes read next.
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report[0], 'S') << "little-endian, no byte-order mark";
  // The zero high byte of the first character "S"; together with the byte before it, this shows
  // the low byte comes first.
  EXPECT_EQ(report[1], 0);
  // Each line is a state, a tab, the row's text, a tab and a line end, so the last column is
  // empty.
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(report.data()), report.size() / 2),
            L"SUCCEEDED\tann (ann@example.com) - OK\t\r\nUSER CANCEL\tUser cancel\t\r\n");
  DisconnectAndRelease(outlook);
}

// An Outlook whose object model misbehaves while the add-in connects: failures, values of the wrong
// type, and a fault in Outlook's own code. The add-in answers with a result, never a crash, and
// disconnection still ends every subscription it made.
struct SBrokenOutlookCase {
  // Becomes part of the test's name, so it has to be unique in the list and made of letters and
  // digits.
  const char* name;
  // Replaces a member of the fake with a misbehaving one. It runs once the compose window is open
  // and before the add-in is created, so a case may change Inspector(0) as well as the
  // application.
  std::function<void(FakeOutlook&)> breakIt;
  bool bFaults;  // the frames a fault skips keep what they held
};

class BrokenOutlookTest : public OutlookPlayTest, public ::testing::WithParamInterface<SBrokenOutlookCase> {};

TEST_P(BrokenOutlookTest, ConnectingGivesAResultAndDisconnectingEndsEverySubscription) {
  FakeOutlook outlook(L"16.0.0.17928");
  outlook.OpenCompose({{L"ann@example.com"}}, false);
  GetParam().breakIt(outlook);
  CreateAddin();
  const HRESULT hr = ConnectPastTheNotice(outlook);
  // The result is fixed only for a fault. In the other cases success and failure are both
  // accepted, since what counts is that the call returns and everything is let go.
  if (GetParam().bFaults) {
    EXPECT_EQ(hr, E_UNEXPECTED);
  }
  // Raised even if the connection failed, and its result is not checked: the add-in has to come
  // through an activation in whatever state it was left.
  outlook.RaiseWindowEvent(0, host::IInspectorEvents::kDispActivate);
  // A fault may skip the destructors of the frames between it and the guard, so what they held stays held.
  if (GetParam().bFaults) {
    DisconnectAndEndSubscriptions(outlook);
  } else {
    DisconnectAndRelease(outlook);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Members, BrokenOutlookTest,
    ::testing::Values(
        SBrokenOutlookCase{"VersionIsEmpty",
                           [](FakeOutlook& outlook) { outlook.Application()->Property(L"Version", VARIANT{}); }, false},
        SBrokenOutlookCase{"InspectorsIsText",
                           [](FakeOutlook& outlook) {
                             outlook.Application()->Member(L"Inspectors", [](win32::testing::SFakeInvocation& call) {
                               // The string passes to the caller with the result, which frees it
                               // when it clears the variant.
                               call.pResult->vt = VT_BSTR;
                               call.pResult->bstrVal = ::SysAllocString(L"Inspectors");
                               return S_OK;
                             });
                           },
                           false},
        SBrokenOutlookCase{"InspectorsRaise",
                           [](FakeOutlook& outlook) {
                             outlook.Application()->Member(
                                 L"Inspectors", [](win32::testing::SFakeInvocation&) { return DISP_E_EXCEPTION; });
                           },
                           false},
        SBrokenOutlookCase{"CommandBarsAreUnknown",
                           [](FakeOutlook& outlook) {
                             outlook.Inspector(0).Member(L"CommandBars", [](win32::testing::SFakeInvocation&) {
                               return DISP_E_MEMBERNOTFOUND;
                             });
                           },
                           false},
        SBrokenOutlookCase{"InspectorsFault",
                           [](FakeOutlook& outlook) {
                             outlook.Application()->Member(L"Inspectors", [](win32::testing::SFakeInvocation&) {
                               // The fault happens here, so the return after it only gives the
                               // lambda its result type.
                               win32::testing::WriteThroughNull();
                               return S_OK;
                             });
                           },
                           true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutlookPlayTest, EventsWithMissingOrWrongArgumentsAndAFaultInOutlookDoNotReachOutlooksFrames) {
  FakeOutlook outlook(L"16.0.0.17928");
  outlook.OpenCompose({{L"ann@example.com"}}, false);
  CreateAddin();
  ASSERT_EQ(ConnectPastTheNotice(outlook), S_OK);
  ASSERT_EQ(outlook.RaiseWindowEvent(0, host::IInspectorEvents::kDispActivate), S_OK);
  ASSERT_EQ(outlook.Buttons().size(), 3u);

  const GUID kApplicationEvents = win32::ToGuid(host::kIID_ApplicationEvents);
  const GUID kInspectorsEvents = win32::ToGuid(host::kIID_InspectorsEvents);
  const GUID kButtonEvents = win32::ToGuid(host::kIID_CommandBarButtonEvents);
  // One string serves all the calls below. Event arguments stay the caller's, so the test frees it
  // once, after the last call that passes it.
  VARIANT text{};
  text.vt = VT_BSTR;
  text.bstrVal = ::SysAllocString(L"not an object");
  // The third button is "Options...", whose Click would open a modal window if it were let
  // through.
  FakeDispatch& button = *outlook.Buttons()[2];
  // Each is refused before it reaches the add-in's handlers; an event the add-in does not know is
  // ignored.
  EXPECT_TRUE(FAILED(outlook.Application()->Point(kApplicationEvents).Fire(host::IApplicationEvents::kDispItemSend, {})));
  // The number of arguments is right this time, but the first is text where the message object
  // belongs.
  EXPECT_TRUE(FAILED(
      outlook.Application()->Point(kApplicationEvents).Fire(host::IApplicationEvents::kDispItemSend, {text, text})));
  EXPECT_EQ(outlook.Application()->Point(kApplicationEvents).Fire(0x7777, {}), S_OK);
  EXPECT_TRUE(FAILED(outlook.Inspectors().Point(kInspectorsEvents).Fire(host::IInspectorsEvents::kDispNewInspector, {})));
  EXPECT_TRUE(
      FAILED(outlook.Inspectors().Point(kInspectorsEvents).Fire(host::IInspectorsEvents::kDispNewInspector, {text})));
  EXPECT_TRUE(FAILED(button.Point(kButtonEvents).Fire(host::ICommandBarButtonEvents::kDispClick, {})));
  ::SysFreeString(text.bstrVal);
  // #32770 is the window class of dialog boxes, so this finds any dialog at the top level,
  // whatever its title.
  EXPECT_EQ(::FindWindowW(L"#32770", nullptr), nullptr) << "no window opened";

  // Outlook's own code faults under a call the add-in makes while it handles an event: the event
  // fails, and Outlook's process goes on.
  outlook.OpenCompose({{L"bob@example.com"}}, true);
  // Broken only after the window was announced, so the fault comes while the add-in handles the
  // activation and not NewInspector.
  outlook.Inspector(1).Member(L"CommandBars", [](win32::testing::SFakeInvocation&) {
    win32::testing::WriteThroughNull();
    return S_OK;
  });
  EXPECT_EQ(outlook.RaiseWindowEvent(1, host::IInspectorEvents::kDispActivate), E_UNEXPECTED);
  // References held by the skipped frames may remain, so only the subscriptions are checked.
  DisconnectAndEndSubscriptions(outlook);
}

TEST_F(OutlookPlayTest, AnApplicationThatIsNotOutlooksIsRefused) {
  FakeOutlook outlook(L"16.0");
  // A bare dispatch object without any of Outlook's members.
  ComPtr<win32::testing::FakeDispatch> spOther = win32::testing::MakeFake();
  CreateAddin();
  SAFEARRAY* pCustom = ::SafeArrayCreateVector(VT_VARIANT, 0, 0);
  // The code is -1 written as hexadecimal; the cast is needed because the literal is unsigned
  // while HRESULT is signed.
  EXPECT_EQ(m_spAddin->OnConnection(spOther.Get(), kConnectStartup, nullptr, &pCustom), static_cast<HRESULT>(0xFFFFFFFF));
  ::SafeArrayDestroy(pCustom);
  EXPECT_EQ(Disconnect(), S_OK);
  EXPECT_EQ(m_spAddin->OnStartupComplete(nullptr), E_NOTIMPL);
  // The one count left is the test's own, although the add-in object is still alive: a refused
  // application is not kept.
  EXPECT_EQ(spOther->RefCount(), 1);
}

// The package's part: these run when the program is told that the package installed the add-in
// ("--installed VERSION") or removed it ("--removed").
constexpr const wchar_t* kPackageFiles[] = {L"velcor.dll", L"options.dat", L"where.dat",
                                            L"appdata.ini", L"license.rtf", L"README.txt"};

// The other bitness's view of the registry, which the package must leave alone.
constexpr REGSAM kOtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;

bool KeyExistsInView(const std::wstring& path, REGSAM view) {
  HKEY hKey = nullptr;
  // The view flag joins the access rights, so a 64-bit program can look where 32-bit programs keep
  // their keys, and the other way round.
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &hKey) != ERROR_SUCCESS) return false;
  ::RegCloseKey(hKey);
  return true;
}

// The "Apps & features" entries named "Solvane" in either view, by product code.
struct SProductEntry {
  // The name of the entry's key under Uninstall. For a package of Windows Installer that is the
  // product code, which is why it can be passed to MsiGetProductInfoW.
  std::wstring strProductCode;
  std::wstring strPublisher;
  std::wstring strVersion;
};
std::vector<SProductEntry> SolvaneEntries() {
  const std::wstring strUninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  std::vector<SProductEntry> arrEntries;
  // Both views are searched, so a copy of the other bitness is found too.
  for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
    HKEY hUninstall = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, strUninstall.c_str(), 0, KEY_READ | view, &hUninstall) != ERROR_SUCCESS) {
      continue;
    }
    wchar_t szName[256];
    // The size is set back to 256 for each key, because the call replaces it with the length of
    // the name it found; a longer name after a short one would otherwise not fit. The loop ends at
    // the first call that does not succeed, normally after the last key.
    for (DWORD i = 0, dwSize = 256; ::RegEnumKeyExW(hUninstall, i, szName, &dwSize, nullptr, nullptr, nullptr, nullptr) ==
                                    ERROR_SUCCESS;
         ++i, dwSize = 256) {
      // A value that is missing leaves the buffer empty, so an entry without a DisplayName is
      // simply not a match. The subkey flag has to name the same view as the key being enumerated.
      const auto read = [&](const wchar_t* pszValue) {
        wchar_t szValue[512] = {};
        DWORD dwBytes = sizeof szValue;
        ::RegGetValueW(hUninstall, szName, pszValue, RRF_RT_REG_SZ | (view == KEY_WOW64_64KEY ? RRF_SUBKEY_WOW6464KEY : RRF_SUBKEY_WOW6432KEY),
                       nullptr, szValue, &dwBytes);
        return std::wstring(szValue);
      };
      // An entry visible in both views would otherwise be counted twice and look like two
      // installed copies.
      const bool bSeen = std::any_of(arrEntries.begin(), arrEntries.end(),
                                     [&](const SProductEntry& entry) { return entry.strProductCode == szName; });
      if (!bSeen && read(L"DisplayName") == L"Solvane") arrEntries.push_back({szName, read(L"Publisher"), read(L"DisplayVersion")});
    }
    ::RegCloseKey(hUninstall);
  }
  return arrEntries;
}

class InstalledPackageTest : public OutlookPlayTest {
 protected:
  void SetUp() override {
    // Returns before the base SetUp, so a skipped test neither opens COM nor registers anything.
    if (!Installation().bByPackage) GTEST_SKIP() << "run with --installed VERSION after installing the package";
    OutlookPlayTest::SetUp();
  }
  void TearDown() override {
    // TearDown runs for a skipped test too. The base version would then close a COM apartment that
    // was never opened and unregister a module the test did not register.
    if (!IsSkipped()) OutlookPlayTest::TearDown();
  }
};

TEST_F(InstalledPackageTest, HoldsEveryFileEveryRecordInItsOwnViewAndOneAppsAndFeaturesEntry) {
  for (const wchar_t* pszFile : kPackageFiles) {
    EXPECT_TRUE(std::filesystem::is_regular_file(Installation().strFolder + pszFile)) << "missing: " << pszFile;
  }
  ExpectEveryRecord();
  // HKEY_CLASSES_ROOT shows classes merged from several places, so the other view is asked for by
  // the machine-wide path below Software\Classes.
  EXPECT_FALSE(KeyExistsInView(std::wstring(L"Software\\Classes\\CLSID\\") + kClassId, kOtherView));
  EXPECT_FALSE(KeyExistsInView(kAddinKey, kOtherView)) << "Outlook of the other bitness reads the other view";

  const std::vector<SProductEntry> arrEntries = SolvaneEntries();
  ASSERT_EQ(arrEntries.size(), 1u) << "one copy, whatever was installed before";
  EXPECT_EQ(arrEntries[0].strPublisher, L"Tessaly Software");
  EXPECT_EQ(arrEntries[0].strVersion, Installation().strVersion);
  wchar_t szIcon[MAX_PATH] = {};
  // The size of the buffer in characters, not bytes; the call replaces it with the length of the
  // path.
  DWORD dwIcon = MAX_PATH;
  ASSERT_EQ(::MsiGetProductInfoW(arrEntries[0].strProductCode.c_str(), INSTALLPROPERTY_PRODUCTICON, szIcon, &dwIcon),
            static_cast<UINT>(ERROR_SUCCESS));
  EXPECT_TRUE(std::filesystem::is_regular_file(szIcon)) << "the entry's icon";
}

TEST_F(InstalledPackageTest, OutlookCreatesTheInstalledAddinByItsProgramIdentifierAndConnectsIt) {
  FakeOutlook outlook(L"16.0.0.17928");
  // Has to come before the module's path is asked for, since creating the object is what loads the
  // module.
  CreateAddin();
  wchar_t szLoaded[MAX_PATH] = {};
  ::GetModuleFileNameW(::GetModuleHandleW(L"velcor.dll"), szLoaded, MAX_PATH);
  EXPECT_EQ(_wcsicmp(szLoaded, Installation().strModule.c_str()), 0) << "the installed copy";
  ASSERT_EQ(ConnectPastTheNotice(outlook), S_OK);
  EXPECT_EQ(outlook.ConnectedSinks(), 2u) << "the application's and the inspectors' events";
  DisconnectAndRelease(outlook);
}

// No fixture here: with the add-in removed there is nothing to create or connect, only keys,
// folders and entries to look for.
TEST(RemovedPackageTest, LeavesNoRecordNoFileAndNoEntry) {
  if (!Installation().bByPackage) GTEST_SKIP() << "run with --removed after removing the package";
  for (const auto& [hRoot, strPath] : OwnKeys()) {
    EXPECT_FALSE(KeyExists(hRoot, strPath)) << "left behind: " << std::filesystem::path(strPath).string();
  }
  const std::filesystem::path folder(Installation().strFolder);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the installation folder";
  // The folder's path ends in a separator, so the first parent_path only drops that: "...\Tessaly
  // Software\Solvane\" gives "...\Tessaly Software\Solvane", and the second gives "...\Tessaly
  // Software".
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path().parent_path())) << "the publisher's folder, empty";
  EXPECT_TRUE(SolvaneEntries().empty());
}

}  // namespace
}  // namespace solvane::wine
