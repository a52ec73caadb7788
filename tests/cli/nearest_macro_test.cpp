#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/macros/nearest_macro.h"
#include "macros/macro_table.h"

namespace solvane::cli {
namespace {

std::vector<std::u16string> BuiltInTokens() {
  std::vector<std::u16string> arrTokens;
  for (const SMacro& macro : kMacros) arrTokens.emplace_back(macro.Plain);
  return arrTokens;
}

struct SNearestCase {
  const char* name;
  std::u16string_view token;
  std::vector<std::u16string> arrKnown;
  std::optional<std::u16string> nearest;
};

class NearestMacroTest : public ::testing::TestWithParam<SNearestCase> {};

TEST_P(NearestMacroTest, SuggestsOnlyACloseKnownToken) {
  EXPECT_EQ(NearestMacro(GetParam().token, GetParam().arrKnown), GetParam().nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NearestMacroTest,
    ::testing::Values(
        SNearestCase{"AMissingUnderscore", u"<%RECIPIENT_FULLNAME%>", BuiltInTokens(), u"<%RECIPIENT_FULL_NAME%>"},
        SNearestCase{"NothingNearTheBuiltIns", u"<%FOO%>", BuiltInTokens(), std::nullopt},
        SNearestCase{"CaseAside", u"<%Recipient_Email_Address%>", BuiltInTokens(), u"<%RECIPIENT_EMAIL_ADDRESS%>"},
        SNearestCase{"ASwapIsOneEdit", u"<%DI%>", {u"<%ID%>"}, u"<%ID%>"},
        SNearestCase{"AShortNameAllowsOneEdit", u"<%AB%>", {u"<%ID%>"}, std::nullopt},
        SNearestCase{"TwoEditsForAMiddleName", u"<%CMPNY%>", {u"<%COMPANY%>"}, u"<%COMPANY%>"},
        SNearestCase{"NotThree", u"<%CMPN%>", {u"<%COMPANY%>"}, std::nullopt},
        SNearestCase{"AQuarterOfALongName", u"<%DISTRIBUTON_LST_NAM%>", BuiltInTokens(), u"<%DISTRIBUTION_LIST_NAME%>"},
        SNearestCase{"TheNearestWins", u"<%COMPANI%>", {u"<%COMPANIES_HOUSE%>", u"<%CITY%>", u"<%COMPANY%>"}, u"<%COMPANY%>"},
        SNearestCase{"TheFirstOfEquals", u"<%AB3%>", {u"<%AB1%>", u"<%AB2%>"}, u"<%AB1%>"},
        SNearestCase{"NoKnownTokens", u"<%COMPANY%>", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane::cli
