#pragma once

// Office's _CommandBarButton, which extends CommandBarControl as it does in Office.

#include <cstdint>
#include <string>

#include "host/command_bar_control.h"
#include "host/iid.h"
#include "host/status.h"

namespace solvane::host {

inline constexpr std::int32_t msoButtonCaption = 2;  // Style: the caption only, no face

class ICommandBarButton : public ICommandBarControl {
 public:
  static constexpr Iid kIid = kIID_CommandBarButton;
  using Base = ICommandBarControl;

  virtual Status put_BeginGroup(bool value) = 0;
  virtual Status put_Style(std::int32_t value) = 0;
  virtual Status put_Caption(const std::u16string& value) = 0;
  virtual Status put_TooltipText(const std::u16string& value) = 0;
  virtual Status put_Tag(const std::u16string& value) = 0;
  virtual Status put_Enabled(bool value) = 0;
  virtual Status put_Visible(bool value) = 0;
};

}  // namespace solvane::host
