/*
 * Finds a control by id in a window's record; kNoControlId is refused up front, so controls
 * carrying it never match.
 */
#include "sim/ui/records.h"

#include <stdexcept>

namespace solvane::sim {

const SControlState& SWindowRecord::Control(int id) const {
  for (const SControlState& control : controls) {
    if (id != ui::kNoControlId && control.id == id) {
      return control;
    }
  }
  throw std::out_of_range("window " + std::to_string(templateId) + " has no control " + std::to_string(id));
}

}  // namespace solvane::sim
