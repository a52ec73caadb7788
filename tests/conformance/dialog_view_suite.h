#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace solvane::conformance {

// One thing a person does to a showing window.
struct SUserStep {
  enum class Kind { kClick, kType, kEnter, kEscape, kCloseBox, kMenu };
  Kind kind;
  int id = 0;             // the control clicked or typed into, or the menu command
  std::u16string text{};  // what is typed
};

// What an adapter of the ui port is known to do otherwise than Windows; the suite expects each of these
// by name from the adapters that declare it, and Windows' behaviour from every other.
struct SUiDivergences {
  // The window has no keyboard, close box or menu for a person to use: only clicks and typing reach it.
  bool bClicksAndTypingOnly = false;
  // A spin control's position is what was set last, not the number its buddy holds.
  bool bSpinIgnoresItsBuddysText = false;
};

// One test's ui adapter, and the person at its screen.
class IUiWorld {
 public:
  virtual ~IUiWorld() = default;
  virtual ui::Ui& Ui() = 0;
  // The person takes these steps, in order, on the next window made from the template once it shows.
  virtual void Act(const ui::SDialogTemplate& dialogTemplate, std::vector<SUserStep> steps) = 0;
};

// An adapter under test: its name (the instantiation's), a factory of fresh worlds, and its divergences.
struct SUiAdapter {
  const char* name;
  std::unique_ptr<IUiWorld> (*make)();
  SUiDivergences divergences;
};

// The ui port's dialog views, as every adapter must provide them. Instantiate it once per adapter:
//   INSTANTIATE_TEST_SUITE_P(Name, DialogViewConformanceTest, ::testing::Values(SUiAdapter{...}), UiAdapterName);
class DialogViewConformanceTest : public ::testing::TestWithParam<SUiAdapter> {
 protected:
  DialogViewConformanceTest() : m_spWorld(GetParam().make()) {}

  const SUiDivergences& Divergences() const { return GetParam().divergences; }
  ui::Ui& Ui() { return m_spWorld->Ui(); }
  void Act(const ui::SDialogTemplate& dialogTemplate, std::vector<SUserStep> steps) {
    m_spWorld->Act(dialogTemplate, std::move(steps));
  }

 private:
  std::unique_ptr<IUiWorld> m_spWorld;
};

std::string UiAdapterName(const ::testing::TestParamInfo<SUiAdapter>& info);
// Names the adapter in a failure's message.
void PrintTo(const SUiAdapter& adapter, std::ostream* out);

}  // namespace solvane::conformance
