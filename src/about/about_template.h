#pragma once

#include "ui/dialog_template.h"

namespace solvane {

// The About box: the product's name and three links, to the maker's web site, its support address and
// the licence agreement.
inline constexpr int kIdAboutDlg = 100;
inline constexpr int kIdWebLink = 1120;
inline constexpr int kIdEmailLink = 1305;
inline constexpr int kIdLicenseLink = 1344;

inline constexpr int kIdAddinIcon = 128;
// The hand shown while the pointer is over a link.
inline constexpr int kIdHandCursor = 144;

const ui::SDialogTemplate& AboutTemplate();

}  // namespace solvane
