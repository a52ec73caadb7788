#pragma once

#include <stdexcept>

#include "host/status.h"

namespace solvane {

// A host failure the product does not handle where it happens: it ends the operation under way and is
// turned into a failure result at the boundary with the host (connection), or dropped there (events).
class CHostError : public std::runtime_error {
 public:
  CHostError(const char* what, host::Status result) : std::runtime_error(what), m_nResult(result) {}

  host::Status Result() const noexcept { return m_nResult; }

 private:
  host::Status m_nResult;
};

}  // namespace solvane
