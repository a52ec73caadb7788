#pragma once

#include <string>
#include <string_view>

#include "win32/unique.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

struct SBstrTraits {
  using Type = BSTR;
  static Type Empty() { return nullptr; }
  static void Free(Type value) { ::SysFreeString(value); }
};

struct SSafeArrayTraits {
  using Type = SAFEARRAY*;
  static Type Empty() { return nullptr; }
  static void Free(Type value) { ::SafeArrayDestroy(value); }
};

using UniqueBstr = Unique<SBstrTraits>;
using UniqueSafeArray = Unique<SSafeArrayTraits>;

// A BSTR with the text's code units; an empty text is an empty string, not a null one.
UniqueBstr MakeBstr(std::u16string_view text);
// The units of a BSTR, which may hold zeros; a null BSTR is the empty text.
std::u16string BstrText(BSTR bstr);

// A VARIANT that is cleared (its string freed, its object released) when this object goes.
class UniqueVariant {
 public:
  UniqueVariant() noexcept { ::VariantInit(&m_value); }
  UniqueVariant(UniqueVariant&& other) noexcept : m_value(other.m_value) { ::VariantInit(&other.m_value); }
  UniqueVariant& operator=(UniqueVariant&& other) noexcept {
    if (this != &other) {
      ::VariantClear(&m_value);
      m_value = other.m_value;
      ::VariantInit(&other.m_value);
    }
    return *this;
  }
  UniqueVariant(const UniqueVariant&) = delete;
  UniqueVariant& operator=(const UniqueVariant&) = delete;
  ~UniqueVariant() { ::VariantClear(&m_value); }

  VARIANT& Get() noexcept { return m_value; }
  const VARIANT& Get() const noexcept { return m_value; }
  // Cleared first, for a callee that writes a new value.
  VARIANT* Put() noexcept {
    ::VariantClear(&m_value);
    return &m_value;
  }

 private:
  VARIANT m_value;
};

// Frees the strings an IDispatch::Invoke may have put into its exception information.
class UniqueExcepInfo {
 public:
  UniqueExcepInfo() noexcept = default;
  UniqueExcepInfo(const UniqueExcepInfo&) = delete;
  UniqueExcepInfo& operator=(const UniqueExcepInfo&) = delete;
  ~UniqueExcepInfo() {
    ::SysFreeString(m_info.bstrSource);
    ::SysFreeString(m_info.bstrDescription);
    ::SysFreeString(m_info.bstrHelpFile);
  }
  EXCEPINFO* Put() noexcept { return &m_info; }

 private:
  EXCEPINFO m_info{};
};

}  // namespace solvane::win32
