/*
 * Describes the add-in's whole COM and Outlook registration as one ordered list of registry keys,
 * and writes or removes it from that list. RegistrationKeys fills in the identifiers and module
 * path; WriteRegistration and RemoveRegistration walk the result for one group at a time. Since
 * both use the same list, a key added there is written without further code, and is removed if it
 * is marked for removal or lies under a key that is. Both stop at the first real failure and undo
 * nothing done before it.
 */
#include "addin/registration_records.h"

#include <memory>

namespace solvane {

namespace {

using os::RegistryRoot;
using enum ERegistrationGroup;

constexpr std::u16string_view kProgId = u"TessalyVantrel.Addin.1";
// Also names the add-in's key under Outlook's Addins, so the two places have to agree.
constexpr std::u16string_view kVersionIndependentProgId = u"TessalyVantrel.Addin";
constexpr std::u16string_view kClassName = u"Addin Class";
constexpr std::u16string_view kLibraryName = u"Vantrel 1.0 Type Library";
// Serves both as the subkey under the library's identifier and as the Version value of the
// interface's TypeLib key, which must match for the library to be found.
constexpr std::u16string_view kLibraryVersion = u"1.0";
constexpr std::u16string_view kInterfaceName = u"IAddin";
// The type library's own marshaller, which serves every automation-compatible interface.
constexpr host::Iid kCLSID_AutomationMarshaller = host::ParseIid("00020424-0000-0000-C000-000000000046");
// The library's file for this module's bitness, under its locale "0".
constexpr std::u16string_view kLibraryPlatform = sizeof(void*) == 8 ? u"0\\win64" : u"0\\win32";

// The registry's form of an identifier: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", upper case.
std::u16string Braced(const host::Iid& iid) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  std::u16string text = u"{";
  // Appends exactly nDigits hex digits, highest first, so leading zeros are kept: put(0x46, 2)
  // shifts by 4 for "4", then by 0 for "6", and put(0, 4) gives "0000".
  const auto put = [&](std::uint32_t nValue, int nDigits) {
    for (int i = nDigits - 1; i >= 0; --i) text += kDigits[(nValue >> (4 * i)) & 0xF];
  };
  put(iid.Data1, 8);
  text += u'-';
  put(iid.Data2, 4);
  text += u'-';
  put(iid.Data3, 4);
  text += u'-';
  // The last eight bytes make two groups, the dash falling before the third byte. For the
  // marshaller's identifier that gives "C000-000000000046".
  for (std::size_t i = 0; i < iid.Data4.size(); ++i) {
    if (i == 2) text += u'-';
    put(iid.Data4[i], 2);
  }
  return text + u'}';
}

// Copies a view into a string, so that it can be joined with + and stored in a record.
std::u16string Text(std::u16string_view text) { return std::u16string(text); }

// Writes one key and its values, stopping at the first value that fails; the values set before it
// stay.
os::Status WriteKey(os::Os& os, const SRegistrationKey& key) {
  // Deleting the tree first keeps old values and subkeys from surviving a new registration. On a
  // first registration there is nothing to delete, so kNotFound is no failure.
  if (key.bReplaceWhole) {
    const os::Status st = os.DeleteRegistryTree(key.Root, key.Path);
    if (!os::IsOk(st) && st != os::Status::kNotFound) return st;
  }
  os::Status st = os::Status::kOk;
  const std::unique_ptr<os::RegistryKey> pKey = os.CreateRegistryKey(key.Root, key.Path, &st);
  // No key together with a good status is still reported as an error; otherwise the caller would
  // count the key as written.
  if (!pKey) return os::IsOk(st) ? os::Status::kAccessDenied : st;
  for (const SRegistryValue& value : key.Values) {
    if (const auto* pText = std::get_if<std::u16string>(&value.Data)) {
      st = pKey->SetString(value.Name, *pText);
    } else {
      st = pKey->SetNumber(value.Name, std::get<std::uint32_t>(value.Data));
    }
    if (!os::IsOk(st)) return st;
  }
  return os::Status::kOk;
}

}  // namespace

std::vector<SRegistrationKey> RegistrationKeys(std::u16string_view moduleFolder, std::u16string_view moduleName) {
  // Joined as they are, so the folder must end with its backslash, as the one-argument overload
  // passes it.
  const std::u16string strModule = Text(moduleFolder) + Text(moduleName);
  const std::u16string strAppId = Braced(kAPPID_Vantrel);
  const std::u16string strClassId = Braced(kCLSID_Addin);
  const std::u16string strClassKey = u"CLSID\\" + strClassId;
  const std::u16string strLibraryId = Braced(kLIBID_VantrelLib);
  const std::u16string strLibraryKey = u"TypeLib\\" + strLibraryId;
  const std::u16string strVersionKey = strLibraryKey + u"\\" + Text(kLibraryVersion);
  const std::u16string strInterfaceKey = u"Interface\\" + Braced(kIID_IAddin);
  const std::u16string strMarshaller = Braced(kCLSID_AutomationMarshaller);
  const RegistryRoot kClasses = RegistryRoot::kClassesRoot;
  // The two flags are bReplaceWhole, then bRemove. Order matters: the class key is replaced whole,
  // so it has to come before its own subkeys, or its deletion would take them away again. Removal
  // is marked on the top key of each branch only, because deleting a tree takes the subkeys with
  // it; the Addins entry likewise marks the add-in's own key, leaving other add-ins alone.
  return {
      {kApplicationId, kClasses, u"AppID\\" + strAppId, false, true, {{u"", u"Vantrel"}}},
      {kApplicationId, kClasses, u"AppID\\Vantrel.DLL", false, true, {{u"AppID", strAppId}}},
      {kClass, kClasses, Text(kProgId), false, true, {{u"", Text(kClassName)}}},
      {kClass, kClasses, Text(kProgId) + u"\\CLSID", false, false, {{u"", strClassId}}},
      {kClass, kClasses, Text(kVersionIndependentProgId), false, true, {{u"", Text(kClassName)}}},
      {kClass, kClasses, Text(kVersionIndependentProgId) + u"\\CLSID", false, false, {{u"", strClassId}}},
      {kClass, kClasses, Text(kVersionIndependentProgId) + u"\\CurVer", false, false, {{u"", Text(kProgId)}}},
      {kClass, kClasses, strClassKey, true, true, {{u"", Text(kClassName)}, {u"AppID", strAppId}}},
      {kClass, kClasses, strClassKey + u"\\ProgID", false, false, {{u"", Text(kProgId)}}},
      {kClass,
       kClasses,
       strClassKey + u"\\VersionIndependentProgID",
       false,
       false,
       {{u"", Text(kVersionIndependentProgId)}}},
      {kClass, kClasses, strClassKey + u"\\Programmable", true, false, {}},
      {kClass,
       kClasses,
       strClassKey + u"\\InprocServer32",
       false,
       false,
       {{u"", strModule}, {u"ThreadingModel", u"Apartment"}}},
      {kClass, kClasses, strClassKey + u"\\TypeLib", false, false, {{u"", Braced(kLIBID_VantrelLib)}}},
      {kClass,
       RegistryRoot::kLocalMachine,
       u"Software\\Microsoft\\Office\\Outlook\\Addins\\" + Text(kVersionIndependentProgId),
       false,
       true,
       {{u"FriendlyName", u"Solvane"},
        {u"Description", u"Solvane using Outlook"},
        {u"LoadBehavior", std::uint32_t{3}},
        {u"CommandLineSafe", std::uint32_t{0}}}},
      {kTypeLibrary, kClasses, strLibraryKey, false, true, {}},
      {kTypeLibrary, kClasses, strVersionKey, false, false, {{u"", Text(kLibraryName)}}},
      {kTypeLibrary, kClasses, strVersionKey + u"\\FLAGS", false, false, {{u"", u"0"}}},
      {kTypeLibrary, kClasses, strVersionKey + u"\\" + Text(kLibraryPlatform), false, false, {{u"", strModule}}},
      {kTypeLibrary, kClasses, strVersionKey + u"\\HELPDIR", false, false, {{u"", Text(moduleFolder)}}},
      {kTypeLibrary, kClasses, strInterfaceKey, false, true, {{u"", Text(kInterfaceName)}}},
      {kTypeLibrary, kClasses, strInterfaceKey + u"\\ProxyStubClsid", false, false, {{u"", strMarshaller}}},
      {kTypeLibrary, kClasses, strInterfaceKey + u"\\ProxyStubClsid32", false, false, {{u"", strMarshaller}}},
      {kTypeLibrary,
       kClasses,
       strInterfaceKey + u"\\TypeLib",
       false,
       false,
       {{u"", strLibraryId}, {u"Version", Text(kLibraryVersion)}}},
  };
}

std::vector<SRegistrationKey> RegistrationKeys(std::u16string_view modulePath) {
  // For "C:\Apps\a.dll" the last backslash is at 7, so nFolder is 8: the folder is "C:\Apps\" and
  // the name "a.dll".
  const std::size_t nFolder = modulePath.find_last_of(u'\\') + 1;  // 0 when there is no backslash
  return RegistrationKeys(modulePath.substr(0, nFolder), modulePath.substr(nFolder));
}

os::Status WriteRegistration(os::Os& os, ERegistrationGroup group, std::u16string_view modulePath) {
  // List order is kept within the group, so parents are handled before their subkeys.
  for (const SRegistrationKey& key : RegistrationKeys(modulePath)) {
    if (key.Group != group) continue;
    const os::Status st = WriteKey(os, key);
    if (!os::IsOk(st)) return st;
  }
  return os::Status::kOk;
}

os::Status RemoveRegistration(os::Os& os, ERegistrationGroup group) {
  // The module's path appears only in values, never in a key's path, and removal reads no values,
  // so none is needed here.
  for (const SRegistrationKey& key : RegistrationKeys(u"")) {
    if (key.Group != group || !key.bRemove) continue;
    const os::Status st = os.DeleteRegistryTree(key.Root, key.Path);
    // A key that is already gone counts as removed, so removal can be repeated or can finish a
    // partial registration.
    if (!os::IsOk(st) && st != os::Status::kNotFound) return st;
  }
  return os::Status::kOk;
}

}  // namespace solvane
