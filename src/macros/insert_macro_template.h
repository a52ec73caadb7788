#pragma once

#include <array>

#include "macros/macro_table.h"
#include "ui/dialog_template.h"

namespace solvane {

// The Insert Macro Variables window: one radio button per macro, Insert and Cancel.
inline constexpr int kIdInsertMacroDlg = 271;
inline constexpr int kIdInsertMacroInsert = 207;
inline constexpr int kIdInsertMacroCancel = 1063;

// A radio button and the macro it inserts; the button's text is the macro's plain form.
struct SMacroChoice {
  int id;
  MacroId macro;
};

// In the order Insert looks at them, which is also their order in the window.
inline constexpr std::array<SMacroChoice, 5> kMacroChoices{{
    {201, MacroId::FullName},
    {272, MacroId::FirstName},
    {273, MacroId::LastName},
    {274, MacroId::EmailAddress},
    {275, MacroId::DistListName},
}};

const ui::SDialogTemplate& InsertMacroTemplate();

}  // namespace solvane
