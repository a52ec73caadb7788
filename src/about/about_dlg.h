#pragma once

#include <array>
#include <optional>
#include <string>

#include "ui/dialog.h"

namespace solvane {

namespace os {
class Os;
}

// The About box. Its three links show the hand cursor while the pointer is over them, and a release
// of the left button over one opens the maker's web site, a message to its support address, or the
// licence agreement from the module folder in WordPad. OK, Enter and the close box end it.
class CAboutDlg : public ui::Dialog {
 public:
  CAboutDlg(std::u16string moduleFolder, os::Os& os);

  const ui::SDialogTemplate& Template() const override;
  void OnInitDialog(ui::DialogView& view) override;
  void OnCommand(int id, ui::DialogView& view) override;
  void OnMouseMove(ui::SPoint point, ui::DialogView& view) override;
  void OnLeftButtonUp(ui::SPoint point, ui::DialogView& view) override;

 private:
  enum Link { kWebLink, kEmailLink, kLicenseLink };

  // The first link whose rectangle holds the point strictly inside its borders.
  std::optional<Link> LinkAt(ui::SPoint point) const;
  void OpenLicense();

  std::u16string m_strModuleFolder;
  os::Os& m_os;
  std::array<ui::SPixelRect, 3> m_arrLinkRects{};  // in client pixels, in Link order
};

}  // namespace solvane
