#pragma once

// Outlook and Office values that only the simulation needs (the product's own are in host/).

#include <cstdint>

namespace solvane::sim {

// CreateItem
inline constexpr std::int32_t olMailItem = 0;

// GetDefaultFolder
inline constexpr std::int32_t olFolderOutbox = 4;
inline constexpr std::int32_t olFolderSentMail = 5;
inline constexpr std::int32_t olFolderInbox = 6;
inline constexpr std::int32_t olFolderDrafts = 16;

// Inspector.Close
inline constexpr std::int32_t olSave = 0;

// Recipient types
inline constexpr std::int32_t olTo = 1;
inline constexpr std::int32_t olCC = 2;
inline constexpr std::int32_t olBCC = 3;

// BodyFormat
inline constexpr std::int32_t olFormatUnspecified = 0;

// CommandBars.Add position when none is given
inline constexpr std::int32_t msoBarFloating = 4;

// CommandBarButton.Style before it is set
inline constexpr std::int32_t msoButtonAutomatic = 0;

}  // namespace solvane::sim
