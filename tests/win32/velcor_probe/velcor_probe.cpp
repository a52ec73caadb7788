// An empty module named "velcor.dll", so the tests can load a module of the add-in's name without the
// add-in itself.
#include "win32/windows_api.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
