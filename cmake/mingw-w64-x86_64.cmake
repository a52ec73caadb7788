# Cross-build for 64-bit Windows with MinGW-w64 on Linux.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SOLVANE_MINGW_TRIPLE x86_64-w64-mingw32)
# Debian keeps the 64-bit loader outside PATH.
set(SOLVANE_WINE_LOADERS wine64 wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
