#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace solvane {

// The add-in's own module; its folder holds the installation's default files and "appdata.ini".
inline constexpr std::u16string_view kModuleFileName = u"velcor.dll";

// Beside the module: records where the data folder is. Rewritten at every connection, never created.
inline constexpr std::u16string_view kAppDataIniFileName = u"appdata.ini";

// In the data folder, with default copies beside the module.
inline constexpr std::u16string_view kOptionsFileName = u"options.dat";
inline constexpr std::u16string_view kNoticeStateFileName = u"where.dat";

// A save writes here first and then replaces the options file, so a failed write never leaves a
// half-written options file behind.
inline constexpr std::u16string_view kOptionsTempFileName = u"options.dat.tmp";

// The notice state file's suppression marker: four bytes at this offset. The installed default is
// just long enough to hold them, with no marker, so the notice is due.
inline constexpr std::size_t kNoticeMarkerOffset = 88;
inline constexpr std::size_t kNoticeStateFileSize = kNoticeMarkerOffset + 4;

// The per-user data folder below the application-data folder, outermost first.
inline constexpr std::array<std::u16string_view, 3> kDataFolderChain = {
    u"Tessaly Software", u"Office Outlook", u"Solvane"};

}  // namespace solvane
