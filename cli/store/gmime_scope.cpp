#include <gmime/gmime.h>

#include "cli/store/gobject_ref.h"

namespace solvane::cli {

// GMime counts its initialisations, so scopes may nest.
CGMimeScope::CGMimeScope() { g_mime_init(); }
CGMimeScope::~CGMimeScope() { g_mime_shutdown(); }

}  // namespace solvane::cli
