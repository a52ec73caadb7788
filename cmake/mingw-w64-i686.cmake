# Cross-build for 32-bit Windows with MinGW-w64 on Linux, as 32-bit Outlook loads its add-ins.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SOLVANE_MINGW_TRIPLE i686-w64-mingw32)
# The "wine" launcher runs a 32-bit program in a prefix made by the 64-bit Wine.
set(SOLVANE_WINE_LOADERS wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
