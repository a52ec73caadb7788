#pragma once

#include "ui/dialog_template.h"

namespace solvane {

// The where-is-the-software notice, in its two variants: for compose windows with classic toolbars, and
// for the ribbon of Outlook 2007 and later. Each shows a picture of a compose window with the toolbar.
inline constexpr int kIdWhereDlg = 264;
inline constexpr int kIdWhere2007Dlg = 265;
inline constexpr int kIdWhereDontShowAgain = 251;
inline constexpr int kIdWhereOk = 1062;

// The pictures: 371 x 224 and 422 x 267 pixels, 24 bits per pixel.
inline constexpr int kIdWhereBitmap = 205;
inline constexpr int kIdWhere2007Bitmap = 206;

const ui::SDialogTemplate& WhereTemplate();
const ui::SDialogTemplate& Where2007Template();

}  // namespace solvane
