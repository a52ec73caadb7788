/*
 * Checks what a Variant reports about its kind, how it converts to a number and a flag, what its
 * string and object accessors return, and when two are equal. Conversions are table-driven, one
 * SCoercion row per case; the rest are single tests.
 */
#include "host/variant.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/object_base.h"
#include "probe.h"

namespace solvane::host {
namespace {

struct SCoercion {
  const char* pszName;
  Variant value;
  Variant::Kind kind;
  // nullopt means that no conversion exists, which is different from converting to 0 or false.
  std::optional<std::int32_t> nInt;
  std::optional<bool> bBool;
};

class VariantCoercion : public ::testing::TestWithParam<SCoercion> {};

TEST_P(VariantCoercion, KindAndNumberAndFlag) {
  const SCoercion& c = GetParam();
  EXPECT_EQ(c.value.GetKind(), c.kind);
  EXPECT_EQ(c.value.ToInt(), c.nInt);
  EXPECT_EQ(c.value.ToBool(), c.bBool);
}

// A true Bool reads as the number -1, all bits set, as in COM automation, and not as 1. The row
// names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VariantCoercion,
    ::testing::Values(SCoercion{"Missing", Variant::Missing(), Variant::Kind::Missing, std::nullopt, std::nullopt},
                      SCoercion{"Empty", Variant(), Variant::Kind::Empty, std::nullopt, std::nullopt},
                      SCoercion{"I2MinusOne", Variant::I2(-1), Variant::Kind::I2, -1, true},
                      SCoercion{"I4One", Variant::I4(1), Variant::Kind::I4, 1, true},
                      SCoercion{"I4Zero", Variant::I4(0), Variant::Kind::I4, 0, false},
                      SCoercion{"BoolTrueIsAllBits", Variant::Bool(true), Variant::Kind::Bool, -1, true},
                      SCoercion{"BoolFalse", Variant::Bool(false), Variant::Kind::Bool, 0, false},
                      SCoercion{"StringIsNoNumber", Variant::String(u"1"), Variant::Kind::String, std::nullopt,
                                std::nullopt}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(Variant, StringAndObjectGiveTheirValueAndOnlyThat) {
  const Variant name = Variant::String(u"Solvane");
  ASSERT_NE(name.AsString(), nullptr);
  EXPECT_EQ(*name.AsString(), u"Solvane");
  EXPECT_EQ(name.AsObject(), nullptr);

  Ref<testing::CProbe> sp = Make<testing::CProbe>();
  // CProbe reaches IObject by two paths, so the cast through IProbe is needed to choose one; a
  // direct conversion would be ambiguous.
  const Variant object = Variant::Object(Ref<IObject>(static_cast<testing::IProbe*>(sp.Get())));
  EXPECT_EQ(object.AsObject(), static_cast<testing::IProbe*>(sp.Get()));
  EXPECT_EQ(object.AsString(), nullptr);
  EXPECT_EQ(sp->Count(), 2u);  // the variant holds a counted reference
}

TEST(Variant, EqualityComparesKindAndValue) {
  EXPECT_EQ(Variant::I4(22), Variant::I4(22));
  // The same number in different kinds is unequal, and so are Missing and Empty, though neither
  // converts to anything.
  EXPECT_NE(Variant::I4(1), Variant::I2(1));
  EXPECT_NE(Variant::Missing(), Variant());
  EXPECT_EQ(Variant::String(u"a"), Variant::String(u"a"));
}

}  // namespace
}  // namespace solvane::host
