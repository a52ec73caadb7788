#pragma once

#include <string_view>

namespace solvane {

// Where the About box and the Options window's menu lead: the maker's pages and support address, and
// the licence agreement installed beside the module.
inline constexpr std::u16string_view kMakerHomePage = u"https://www.tessaly.example/";
inline constexpr std::u16string_view kMakerSupportPage = u"https://www.tessaly.example/support/";
inline constexpr std::u16string_view kMakerWebAddress = u"www.tessaly.example";
inline constexpr std::u16string_view kMakerSupportEmail = u"support@tessaly.example";
inline constexpr std::u16string_view kLicenseFileName = u"license.rtf";

}  // namespace solvane
