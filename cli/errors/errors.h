#pragma once

// The errors every part of the front end raises and its commands turn into an exit status.

#include <stdexcept>

namespace solvane::cli {

// Input that cannot be used, with one line saying what is wrong (the caller says where).
class CBadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file operation of the store that failed, with the path and the system's reason.
class CStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace solvane::cli
