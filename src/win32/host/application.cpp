// Outlook's application, its namespace, folders and their items.
#include "win32/host/object_base.h"

namespace solvane::win32 {

namespace {

// Wraps the application's IDispatch. Members are reached late bound, by name, and an object that
// comes back is wrapped by the Make function handed to ReadObject.
class CApplication final : public CHostObject<host::IApplication> {
 public:
  explicit CApplication(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Version(std::u16string& out) override { return m_call.GetString(L"Version", out); }
  host::Status CreateItem(std::int32_t itemType, host::Ref<host::IObject>& out) override {
    // The item type decides at run time what kind of item is created, so the result is a plain
    // IObject that the caller queries for the interface it needs.
    return ReadObject(L"CreateItem", LateBound::kMethod, {host::Variant::I4(itemType)}, out, MakeItem);
  }
  host::Status GetNamespace(const std::u16string& type, host::Ref<host::INameSpace>& out) override {
    return ReadObject(L"GetNamespace", LateBound::kMethod, {host::Variant::String(type)}, out, MakeNameSpace);
  }
  host::Status get_Inspectors(host::Ref<host::IInspectors>& out) override {
    // A property without arguments needs neither a call kind nor an argument list here.
    return ReadObject(L"Inspectors", out, MakeInspectors);
  }
};

class CNameSpace final : public CHostObject<host::INameSpace> {
 public:
  explicit CNameSpace(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status GetDefaultFolder(std::int32_t folderType, host::Ref<host::IMAPIFolder>& out) override {
    // The folder type goes to Outlook unchecked, so it has to be one of Outlook's own folder
    // constants.
    return ReadObject(L"GetDefaultFolder", LateBound::kMethod, {host::Variant::I4(folderType)}, out, MakeMAPIFolder);
  }
};

class CMAPIFolder final : public CHostObject<host::IMAPIFolder> {
 public:
  explicit CMAPIFolder(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Items(host::Ref<host::IItems>& out) override { return ReadObject(L"Items", out, MakeItems); }
};

class CItems final : public CHostObject<host::IItems> {
 public:
  explicit CItems(ComPtr<IDispatch> sp) : CHostObject(std::move(sp)) {}

  host::Status get_Count(std::int32_t& out) override { return m_call.GetInt32(L"Count", out); }
  host::Status Item(const host::Variant& index, host::Ref<host::IObject>& out) override {
    // The index stays a Variant, so it can carry a position or a name. Outlook's collections count
    // from 1: with a Count of 3 the positions are 1, 2 and 3.
    return ReadObject(L"Item", LateBound::kGet, {index}, out, MakeItem);
  }
};

}  // namespace

// The makers stand outside the unnamed namespace so that other sources can wrap a dispatch pointer
// without seeing the classes. The pointer is moved on, so the caller's reference passes to the
// wrapper.
host::Ref<host::IApplication> MakeApplication(ComPtr<IDispatch> sp) { return host::Make<CApplication>(std::move(sp)); }
host::Ref<host::INameSpace> MakeNameSpace(ComPtr<IDispatch> sp) { return host::Make<CNameSpace>(std::move(sp)); }
host::Ref<host::IMAPIFolder> MakeMAPIFolder(ComPtr<IDispatch> sp) { return host::Make<CMAPIFolder>(std::move(sp)); }
host::Ref<host::IItems> MakeItems(ComPtr<IDispatch> sp) { return host::Make<CItems>(std::move(sp)); }

}  // namespace solvane::win32
