#pragma once

// Owners of GLib and GMime objects, so that no function frees one by hand.

#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <string>

namespace solvane::cli {

struct SGObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};

// One count on a GObject (a GMime message, part, stream, parser, address list).
template <class T>
using GRef = std::unique_ptr<T, SGObjectUnref>;

template <class T>
GRef<T> Adopt(T* p) {
  return GRef<T>(p);
}

struct SGFree {
  void operator()(gpointer p) const { g_free(p); }
};

// A string GLib allocated, as std::string; empty for nullptr.
inline std::string TakeGString(char* psz) {
  const std::unique_ptr<char, SGFree> owner(psz);
  return psz ? std::string(psz) : std::string();
}

// Makes GMime ready for use; later calls do nothing. GMime stays ready for the rest of the process:
// its shutdown does not free what its start registered, so one start per process is all it gets.
void StartGMime();

}  // namespace solvane::cli
