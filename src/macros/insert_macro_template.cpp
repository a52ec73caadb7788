/*
 * Holds the constant layout of the macro picker: five radio buttons, each with a description,
 * inside a group box, and the Insert and Cancel buttons below. The radio buttons take their ids
 * from kMacroChoices, the table the dialog code walks to find the checked one, and their captions
 * from the macro table that also supplies the inserted text.
 */
#include "macros/insert_macro_template.h"

namespace solvane {

namespace {

using ui::ControlKind;
using ui::ControlStyle;

// A macro absent from kMacroChoices gets kNoControlId, and OnInsert, which asks only for the ids
// in that table, would not see its radio button.
constexpr int IdOf(MacroId macro) {
  for (const SMacroChoice& choice : kMacroChoices) {
    if (choice.macro == macro) return choice.id;
  }
  return ui::kNoControlId;
}

constexpr ui::SControlTemplate Choice(MacroId macro, ui::SDialogRect rect, std::uint32_t style = ControlStyle::kNone) {
  return {IdOf(macro), ControlKind::kRadioButton, GetMacro(macro).Plain, rect, style};
}

constexpr ui::SControlTemplate Label(std::u16string_view text, ui::SDialogRect rect) {
  return {ui::kNoControlId, ControlKind::kStaticText, text, rect};
}

// Only the first radio button and Insert carry kGroupStart, so the five choices form one group
// that ends before Insert; a new choice belongs between them. Rectangles are x, y, width and
// height: the group box reaches 12 + 210 = 222 down, above the buttons at 234.
constexpr ui::SControlTemplate kControls[] = {
    {ui::kNoControlId, ControlKind::kGroupBox, u"Macro Variables", {12, 12, 288, 210}},
    Choice(MacroId::FullName, {24, 30, 264, 10}, ControlStyle::kGroupStart | ControlStyle::kTabStop),
    Label(u"The full name (first name, middle name and last name) of the recipient.\n"
          u"If the name is empty, the macro variable will be replaced by the prefix of the email address "
          u"(the text in front of @).",
          {36, 42, 252, 30}),
    Choice(MacroId::FirstName, {24, 78, 264, 10}),
    Label(u"The first name of the recipient.", {36, 90, 252, 10}),
    Choice(MacroId::LastName, {24, 108, 264, 10}),
    Label(u"The last name of the recipient.", {36, 121, 252, 10}),
    Choice(MacroId::EmailAddress, {24, 138, 264, 10}),
    Label(u"The email address of the recipient.", {36, 150, 252, 10}),
    Choice(MacroId::DistListName, {24, 168, 264, 10}),
    Label(u"The name of the distribution list.\n"
          u"If the recipient is not a member of the distribution list, the macro variable will be replaced "
          u"by blank.",
          {36, 180, 252, 24}),
    {kIdInsertMacroInsert, ControlKind::kDefaultPushButton, u"Insert", {57, 234, 72, 14},
     ControlStyle::kGroupStart | ControlStyle::kTabStop},
    {kIdInsertMacroCancel, ControlKind::kPushButton, u"&Cancel", {183, 234, 72, 14}, ControlStyle::kTabStop},
};

constexpr ui::SDialogTemplate kTemplate{
    kIdInsertMacroDlg,
    u"Insert Macro Variables",
    312,
    260,
    ui::WindowStyle::kCaption | ui::WindowStyle::kSystemMenu | ui::WindowStyle::kModalFrame |
        ui::WindowStyle::kTopmost | ui::WindowStyle::kForeground,
    kControls,
};

}  // namespace

const ui::SDialogTemplate& InsertMacroTemplate() { return kTemplate; }

}  // namespace solvane
