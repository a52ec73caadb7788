// The test program that plays Outlook: it installs a copy of the add-in module's distribution folder,
// given as its one argument (a Unix path, as the build knows it), and runs the tests on it.
// With "--installed VERSION" it checks the copy that the package of that version installed instead, in
// the Program Files folder of the program's bitness; with "--removed", that the package left nothing;
// with "--pages PACKAGE", the package's pages on the way through an installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "addin_client.h"

#include <shlobj.h>

namespace solvane::wine {

namespace {

SInstallation g_installation;

// "/a/b" as Wine's programs see it, through the drive of the Unix root.
std::wstring WindowsPath(std::string path) {
  for (char& ch : path) {
    if (ch == '/') ch = '\\';
  }
  return L"Z:" + std::filesystem::path(path).wstring();
}

}  // namespace

const IID IID_IExtensibility = {0xB65AD801, 0xABAF, 0x11D0, {0xBB, 0x8B, 0x00, 0xA0, 0xC9, 0x0F, 0x27, 0x44}};

const SInstallation& Installation() { return g_installation; }

DWORD RunRegsvr32(bool unregister) {
  std::wstring strCommand = L"regsvr32.exe /s ";
  if (unregister) strCommand += L"/u ";
  strCommand += L"\"" + g_installation.strModule + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return static_cast<DWORD>(-1);
  }
  ::WaitForSingleObject(process.hProcess, 60000);
  DWORD dwExit = static_cast<DWORD>(-1);
  ::GetExitCodeProcess(process.hProcess, &dwExit);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return dwExit;
}

std::wstring DataFolder() {
  wchar_t szAppData[MAX_PATH] = {};
  ::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szAppData);
  return std::wstring(szAppData) + L"\\Tessaly Software\\Office Outlook\\Solvane\\";
}

}  // namespace solvane::wine

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  namespace fs = std::filesystem;
  using solvane::wine::g_installation;
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--pages" && argc == 3) {
    g_installation.strPackage = fs::path(argv[2]).wstring();
    ::testing::GTEST_FLAG(filter) = "PackagePagesTest.*";
    return RUN_ALL_TESTS();
  }
  if ((mode == "--installed" && argc == 3) || (mode == "--removed" && argc == 2)) {
    wchar_t szProgramFiles[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, szProgramFiles);
    g_installation.strFolder = std::wstring(szProgramFiles) + L"\\Tessaly Software\\Solvane\\";
    g_installation.strModule = g_installation.strFolder + L"velcor.dll";
    g_installation.bByPackage = true;
    if (argc == 3) g_installation.strVersion = fs::path(argv[2]).wstring();
    ::testing::GTEST_FLAG(filter) = mode == "--installed" ? "InstalledPackageTest.*" : "RemovedPackageTest.*";
    return RUN_ALL_TESTS();
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIST_FOLDER | --installed VERSION | --removed | --pages PACKAGE\n", argv[0]);
    return 2;
  }
  // A copy, so that the connection's rewrite of appdata.ini leaves the build's folder as it was.
  wchar_t szTemp[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH + 1, szTemp);
  const fs::path install = fs::path(szTemp) / (L"Solvane Install " + std::to_wstring(::GetCurrentProcessId()));
  fs::remove_all(install);
  fs::create_directories(install);
  fs::copy(solvane::wine::WindowsPath(argv[1]), install, fs::copy_options::recursive);
  g_installation.strFolder = install.wstring() + L"\\";
  g_installation.strModule = g_installation.strFolder + L"velcor.dll";
  // Each run starts as a user's first: no data folder yet.
  fs::remove_all(fs::path(solvane::wine::DataFolder()).parent_path().parent_path().parent_path());

  const int nResult = RUN_ALL_TESTS();
  std::error_code error;
  fs::remove_all(install, error);
  return nResult;
}
