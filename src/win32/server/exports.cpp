// The module's entry points: the standard four of an in-process server, and the loader's notice that
// gives the module its instance.
#include "addin/registration_records.h"
#include "win32/com_boundary.h"
#include "win32/host/guid.h"
#include "win32/server/addin_object.h"
#include "win32/server/module.h"

#include <olectl.h>

namespace solvane::win32 {

namespace {

// The class object of CAddin, one for the module. Its counts are locks on the module, as COM expects of
// a class object that lives as long as the module.
class CClassFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    CVantrelModule::Get().Lock();
    return 2;
  }
  ULONG STDMETHODCALLTYPE Release() override {
    CVantrelModule::Get().Unlock();
    return 1;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override {
    return CAddinObject::Create(pOuter, riid, ppv);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL bLock) override {
    if (bLock) {
      CVantrelModule::Get().Lock();
    } else {
      CVantrelModule::Get().Unlock();
    }
    return S_OK;
  }
};

CClassFactory& ClassFactory() {
  static CClassFactory s_factory;
  return s_factory;
}

HRESULT RegistrationResult(os::Status status) {
  return status == os::Status::kAccessDenied ? E_ACCESSDENIED : SELFREG_E_CLASS;
}

// Removes every record of the module: the class's and the add-in key, the type library's, then the
// application id's. Each group is tried; the first failure is the result.
HRESULT UnregisterAll() {
  os::Os& os = CVantrelModule::Get().OsPort();
  HRESULT hr = S_OK;
  for (ERegistrationGroup group :
       {ERegistrationGroup::kClass, ERegistrationGroup::kTypeLibrary, ERegistrationGroup::kApplicationId}) {
    const os::Status st = RemoveRegistration(os, group);
    if (SUCCEEDED(hr) && !os::IsOk(st)) hr = RegistrationResult(st);
  }
  return hr;
}

// All or nothing: a registration that fails part way removes what it wrote.
HRESULT RegisterAll() {
  CVantrelModule& module = CVantrelModule::Get();
  const std::u16string strPath = module.FilePath();
  if (strPath.empty()) return SELFREG_E_CLASS;
  HRESULT hr = S_OK;
  for (ERegistrationGroup group :
       {ERegistrationGroup::kApplicationId, ERegistrationGroup::kClass, ERegistrationGroup::kTypeLibrary}) {
    const os::Status st = WriteRegistration(module.OsPort(), group, strPath);
    if (!os::IsOk(st)) {
      hr = RegistrationResult(st);
      break;
    }
  }
  if (FAILED(hr)) UnregisterAll();
  return hr;
}

}  // namespace

}  // namespace solvane::win32

using solvane::win32::AtComBoundary;

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    solvane::win32::CVantrelModule::Get().SetInstance(hInstance);
    ::DisableThreadLibraryCalls(hInstance);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != solvane::win32::ToGuid(solvane::kCLSID_Addin)) return CLASS_E_CLASSNOTAVAILABLE;
  return solvane::win32::ClassFactory().QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() { return solvane::win32::CVantrelModule::Get().CanUnload() ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() { return AtComBoundary(solvane::win32::RegisterAll); }

STDAPI DllUnregisterServer() { return AtComBoundary(solvane::win32::UnregisterAll); }
