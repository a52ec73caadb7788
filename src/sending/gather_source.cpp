#include "sending/gather_source.h"

namespace solvane {

const SMacroFormSet& IGatherSource::Forms() const {
  static const SMacroFormSet kFiveMacros;
  return kFiveMacros;
}

}  // namespace solvane
