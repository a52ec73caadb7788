/*
 * Turns a dialog description into the in-memory extended dialog template that Windows reads.
 * Header fields, caption and font come first, then one record per control in the order given. The
 * format is a packed run of 16-bit words without field names, so the order and width of each write
 * matter: one missing or extra word shifts everything after it.
 */
#include "win32/ui/dialog_template.h"

#include <commctrl.h>

namespace solvane::win32 {

namespace {

// The window class and styles of one kind of control.
struct SControlClass {
  const wchar_t* pszClass;
  DWORD dwStyle;
};

// Maps a control kind to its window class and the styles belonging to that class. The styles
// common to all controls are added by ControlStyleOf.
SControlClass ClassOf(const ui::SControlTemplate& control) {
  using ui::ControlKind;
  using ui::ControlStyle;
  const std::uint32_t style = control.style;
  // Right alignment wins when both right and centered are set.
  const DWORD dwTextAlign = (style & ControlStyle::kRightAligned) ? SS_RIGHT
                            : (style & ControlStyle::kCentered)   ? SS_CENTER
                                                                  : SS_LEFT;
  const DWORD dwMultiLine = (style & ControlStyle::kMultiLine) ? BS_MULTILINE : 0;
  switch (control.kind) {
    case ControlKind::kStaticText:
    case ControlKind::kLink:  // drawn in blue by the window; no SS_NOTIFY, so the window sees the pointer
      return {WC_STATICW, dwTextAlign};
    case ControlKind::kPushButton:
      return {WC_BUTTONW, BS_PUSHBUTTON | dwMultiLine};
    case ControlKind::kDefaultPushButton:
      return {WC_BUTTONW, BS_DEFPUSHBUTTON | dwMultiLine};
    case ControlKind::kCheckBox:
      return {WC_BUTTONW, BS_AUTOCHECKBOX | dwMultiLine};
    case ControlKind::kRadioButton:
      return {WC_BUTTONW, BS_AUTORADIOBUTTON | dwMultiLine};
    case ControlKind::kGroupBox:
      return {WC_BUTTONW, BS_GROUPBOX};
    case ControlKind::kEdit:
      return {WC_EDITW, static_cast<DWORD>(ES_AUTOHSCROLL | ((style & ControlStyle::kRightAligned) ? ES_RIGHT : ES_LEFT) |
                                           ((style & ControlStyle::kNumberOnly) ? ES_NUMBER : 0))};
    case ControlKind::kUpDown:
      // The control just before it is its buddy; without thousands separators the buddy stays a number.
      return {UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS};
    case ControlKind::kProgressBar:
      return {PROGRESS_CLASSW, WS_BORDER};
    case ControlKind::kListView:
      return {WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER};
    case ControlKind::kPicture:
      return {WC_STATICW, SS_BITMAP};
    case ControlKind::kIcon:
      // Icons leave the switch for the return below, which also serves a kind the switch does not
      // list.
      break;
  }
  return {WC_STATICW, SS_ICON};
}

DWORD ControlStyleOf(const ui::SControlTemplate& control) {
  using ui::ControlStyle;
  // Visibility is stored inverted: a control is visible unless it is marked hidden, while the
  // other flags add their style when set.
  DWORD dwStyle = WS_CHILD | ClassOf(control).dwStyle;
  if (!(control.style & ControlStyle::kHidden)) dwStyle |= WS_VISIBLE;
  if (control.style & ControlStyle::kDisabled) dwStyle |= WS_DISABLED;
  if (control.style & ControlStyle::kGroupStart) dwStyle |= WS_GROUP;
  if (control.style & ControlStyle::kTabStop) dwStyle |= WS_TABSTOP;
  if (control.style & ControlStyle::kBorder) dwStyle |= WS_BORDER;
  return dwStyle;
}

// For these kinds the title field carries a resource number in place of text.
bool NamesResource(ui::ControlKind kind) { return kind == ui::ControlKind::kPicture || kind == ui::ControlKind::kIcon; }

// Collects the template as 16-bit words. Alignment is counted from the first word, so one writer
// must build the whole template from its start.
class TemplateWriter {
 public:
  void Word(WORD w) { m_arrWords.push_back(w); }
  void Dword(DWORD dw) {
    // Low word first, the little-endian order in which Windows reads a 32-bit field.
    Word(LOWORD(dw));
    Word(HIWORD(dw));
  }
  // Negative coordinates keep their two's complement bits: -1 is stored as 0xFFFF.
  void Short(int n) { Word(static_cast<WORD>(static_cast<short>(n))); }
  // A zero-terminated text.
  void Text(std::u16string_view text) {
    for (char16_t ch : text) Word(ch);
    Word(0);
  }
  void Text(const wchar_t* psz) {
    while (*psz) Word(static_cast<WORD>(*psz++));
    Word(0);
  }
  // A resource named by number instead of a text.
  void Ordinal(int id) {
    // 0xFFFF in the first word tells Windows that a number follows rather than characters.
    Word(0xFFFF);
    Word(static_cast<WORD>(id));
  }
  void AlignToDword() {
    // Two words make a DWORD, so an odd count needs one word of padding: 5 words become 6, while 6
    // stay as they are.
    if (m_arrWords.size() % 2) Word(0);
  }
  // Moves the words out, so the writer is finished after this call.
  std::vector<WORD> Take() { return std::move(m_arrWords); }

 private:
  std::vector<WORD> m_arrWords;
};

}  // namespace

DWORD DialogStyle(const ui::SDialogTemplate& dialogTemplate) {
  using ui::WindowStyle;
  // DS_SETFONT promises the font fields that BuildDialogTemplate writes after the caption; without
  // it Windows would read them as the first control.
  DWORD dwStyle = WS_POPUP | DS_SETFONT | DS_CENTER | DS_3DLOOK;
  if (dialogTemplate.style & WindowStyle::kCaption) dwStyle |= WS_CAPTION;
  if (dialogTemplate.style & WindowStyle::kSystemMenu) dwStyle |= WS_SYSMENU;
  if (dialogTemplate.style & WindowStyle::kModalFrame) dwStyle |= DS_MODALFRAME;
  if (dialogTemplate.style & WindowStyle::kForeground) dwStyle |= DS_SETFOREGROUND;
  return dwStyle;
}

DWORD DialogExStyle(const ui::SDialogTemplate& dialogTemplate) {
  return (dialogTemplate.style & ui::WindowStyle::kTopmost) ? WS_EX_TOPMOST : 0;
}

std::vector<WORD> BuildDialogTemplate(const ui::SDialogTemplate& dialogTemplate) {
  TemplateWriter writer;
  writer.Word(1);       // dlgVer
  writer.Word(0xFFFF);  // signature of the extended template
  writer.Dword(0);      // helpID
  // In the extended template the extended style comes before the style, the opposite of the plain
  // one.
  writer.Dword(DialogExStyle(dialogTemplate));
  writer.Dword(DialogStyle(dialogTemplate));
  // Must equal the number of records the loop below writes, since Windows reads exactly that many.
  writer.Word(static_cast<WORD>(dialogTemplate.controls.size()));
  // The position is left at 0, 0 because DS_CENTER places the window.
  writer.Short(0);
  writer.Short(0);
  writer.Short(dialogTemplate.width);
  writer.Short(dialogTemplate.height);
  writer.Word(0);  // no menu resource
  writer.Word(0);  // the standard dialog class
  writer.Text(dialogTemplate.caption);
  writer.Word(static_cast<WORD>(dialogTemplate.fontPointSize));
  writer.Word(FW_NORMAL);
  writer.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, then the character set
  writer.Text(dialogTemplate.fontName);

  for (const ui::SControlTemplate& control : dialogTemplate.controls) {
    // Each control record must start on a DWORD boundary, and the texts before it can end at an
    // odd word. The padding goes before a record, so none follows the last one.
    writer.AlignToDword();
    writer.Dword(0);  // helpID
    writer.Dword(0);  // exStyle
    writer.Dword(ControlStyleOf(control));
    writer.Short(control.rect.x);
    writer.Short(control.rect.y);
    writer.Short(control.rect.width);
    writer.Short(control.rect.height);
    // The extended template stores the id in 32 bits, where the plain one has 16.
    writer.Dword(static_cast<DWORD>(control.id));
    // The class is written by name, so the common controls and the standard ones take the same
    // path.
    writer.Text(ClassOf(control).pszClass);
    if (NamesResource(control.kind)) {
      writer.Ordinal(control.resourceId);
    } else {
      writer.Text(control.text);
    }
    writer.Word(0);  // no creation data
  }
  return writer.Take();
}

}  // namespace solvane::win32
