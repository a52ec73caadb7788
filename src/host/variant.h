#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "host/object.h"
#include "host/ref.h"

namespace solvane::host {

// The VARIANT arguments the object model takes: collection indexes, names, optional arguments.
// Missing is an omitted argument (on COM: VT_ERROR holding DISP_E_PARAMNOTFOUND). A default-constructed
// Variant is Empty, as a fresh VARIANT is.
class Variant {
 public:
  enum class Kind { Missing, Empty, I2, I4, Bool, String, Object };

  Variant() = default;
  static Variant Missing() { return Variant(SMissing{}); }
  static Variant I2(std::int16_t n) { return Variant(n); }
  static Variant I4(std::int32_t n) { return Variant(n); }
  static Variant Bool(bool b) { return Variant(SBool{b}); }
  static Variant String(std::u16string str) { return Variant(std::move(str)); }
  static Variant Object(Ref<IObject> sp) { return Variant(std::move(sp)); }

  Kind GetKind() const noexcept { return static_cast<Kind>(m_value.index()); }
  bool IsMissing() const noexcept { return GetKind() == Kind::Missing; }

  // The value as a number, coerced as Automation does for the integer kinds and booleans (true is -1).
  std::optional<std::int32_t> ToInt() const noexcept {
    if (const auto* pn = std::get_if<std::int16_t>(&m_value)) return *pn;
    if (const auto* pn = std::get_if<std::int32_t>(&m_value)) return *pn;
    if (const auto* pb = std::get_if<SBool>(&m_value)) return pb->b ? -1 : 0;
    return std::nullopt;
  }
  // The value as a flag: any non-zero number or a true boolean.
  std::optional<bool> ToBool() const noexcept {
    const auto n = ToInt();
    return n ? std::optional<bool>(*n != 0) : std::nullopt;
  }
  // The text of a String; nullptr for every other kind.
  const std::u16string* AsString() const noexcept { return std::get_if<std::u16string>(&m_value); }
  // The object of an Object; nullptr for every other kind.
  IObject* AsObject() const noexcept {
    const auto* psp = std::get_if<Ref<IObject>>(&m_value);
    return psp ? psp->Get() : nullptr;
  }

  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  struct SMissing {
    friend bool operator==(SMissing, SMissing) = default;
  };
  struct SBool {
    bool b;
    friend bool operator==(SBool, SBool) = default;
  };
  // The alternatives are in the order of Kind.
  using Value = std::variant<SMissing, std::monostate, std::int16_t, std::int32_t, SBool, std::u16string, Ref<IObject>>;

  template <class T>
  explicit Variant(T value) : m_value(std::move(value)) {}

  Value m_value{std::monostate{}};
};

}  // namespace solvane::host
