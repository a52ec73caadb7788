#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace solvane {

// The toolbar every tracked compose window gets, and its buttons in the order they are added. Every
// toolbar carries the same tags, so the host delivers a click on any window's button to the
// subscriptions made on the buttons of one toolbar.
inline constexpr std::u16string_view kToolbarName = u"Solvane";

enum EToolbarButton : std::size_t { kSendButton, kMacroButton, kOptionsButton, kToolbarButtonCount };

struct SToolbarButton {
  std::u16string_view Caption;
  std::u16string_view TooltipText;
  std::u16string_view Tag;
  bool BeginGroup;                 // set only when true: the first button leaves it as the host made it
  std::u16string_view AddFailure;  // shown when the host does not add the button
};

inline constexpr std::array<SToolbarButton, kToolbarButtonCount> kToolbarButtons{{
    {u"Send Email to Each Person", u"Solvane One to One using Outlook", u"Send Email to Each Person", false,
     u"Failed to create a button Send on the new toolbar!"},
    {u"Insert Macro Variables...", u"Insert Macro Variables...", u"Insert Macro Variables...", true,
     u"Failed to create a button Macro on the new toolbar!"},
    {u"Options...", u"Options...", u"Options...", true, u"Failed to create a button Options on the new toolbar!"},
}};

}  // namespace solvane
