#pragma once

// The one way into the Windows headers for this folder, included before any other Windows header: wide-character functions by default, no min and
// max macros to collide with the standard library's, and COM's C++ interface declarations.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

// The os port has a member of this name; the macro would rename it in some files and not in others.
#undef ReplaceFile
