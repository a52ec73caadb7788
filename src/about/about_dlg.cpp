#include "about/about_dlg.h"

#include <utility>

#include "about/about_template.h"
#include "about/maker.h"
#include "about/open_address.h"
#include "os/os.h"

namespace solvane {

namespace {

// In the order of CAboutDlg::Link.
constexpr std::array<int, 3> kLinkIds{kIdWebLink, kIdEmailLink, kIdLicenseLink};

constexpr bool IsStrictlyInside(ui::SPoint point, const ui::SPixelRect& rect) {
  return rect.left < point.x && point.x < rect.right && rect.top < point.y && point.y < rect.bottom;
}

}  // namespace

CAboutDlg::CAboutDlg(std::u16string moduleFolder, os::Os& os) : m_strModuleFolder(std::move(moduleFolder)), m_os(os) {}

const ui::SDialogTemplate& CAboutDlg::Template() const { return AboutTemplate(); }

void CAboutDlg::OnInitDialog(ui::DialogView& view) {
  for (std::size_t i = 0; i < kLinkIds.size(); ++i) m_arrLinkRects[i] = view.ControlRect(kLinkIds[i]);
}

void CAboutDlg::OnCommand(int id, ui::DialogView& view) {
  if (id == ui::kIdOk || id == ui::kIdCancel) view.EndDialog(id);
}

std::optional<CAboutDlg::Link> CAboutDlg::LinkAt(ui::SPoint point) const {
  for (std::size_t i = 0; i < m_arrLinkRects.size(); ++i) {
    if (IsStrictlyInside(point, m_arrLinkRects[i])) return static_cast<Link>(i);
  }
  return std::nullopt;
}

void CAboutDlg::OnMouseMove(ui::SPoint point, ui::DialogView& view) {
  // The capture keeps the movements coming after the pointer leaves the window, so the arrow returns.
  if (LinkAt(point)) {
    view.CaptureMouse();
    view.SetCursor(kIdHandCursor);
  } else {
    view.ReleaseMouse();
    view.SetCursor(ui::kArrowCursor);
  }
}

void CAboutDlg::OnLeftButtonUp(ui::SPoint point, ui::DialogView&) {
  const std::optional<Link> link = LinkAt(point);
  if (!link) return;
  switch (*link) {
    case kWebLink:
      OpenAddress(m_os, kMakerWebAddress);
      break;
    case kEmailLink:
      OpenAddress(m_os, u"mailto:" + std::u16string(kMakerSupportEmail));
      break;
    case kLicenseLink:
      OpenLicense();
      break;
  }
}

// The path is quoted because the module folder usually holds blanks; whether WordPad started is not
// looked at.
void CAboutDlg::OpenLicense() {
  m_os.ShellOpen(u"wordpad.exe", u"\"" + m_strModuleFolder + std::u16string(kLicenseFileName) + u"\"");
}

}  // namespace solvane
