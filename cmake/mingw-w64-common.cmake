# Cross-build for Windows with MinGW-w64 on Linux; the including toolchain file names the processor
# and SOLVANE_MINGW_TRIPLE.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix variants use winpthreads, which std::thread and std::mutex need.
set(CMAKE_C_COMPILER ${SOLVANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SOLVANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SOLVANE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SOLVANE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link the C++ runtime and winpthreads in, so every .exe and .dll runs under Wine or on a bare
# Windows machine without shipping MinGW's DLLs beside it.
set(SOLVANE_MINGW_STATIC "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${SOLVANE_MINGW_STATIC}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${SOLVANE_MINGW_STATIC}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${SOLVANE_MINGW_STATIC}")

# Wine's debugger reads DWARF 4 but not GCC 12's default DWARF 5: with it a crash under Wine shows
# function names and source lines.
set(CMAKE_C_FLAGS_DEBUG_INIT "-gdwarf-4")
set(CMAKE_CXX_FLAGS_DEBUG_INIT "-gdwarf-4")

# Tests registered with add_test run through Wine: the loader of the given names, first found.
find_program(SOLVANE_WINE NAMES ${SOLVANE_WINE_LOADERS} PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(SOLVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SOLVANE_WINE})
endif()
