# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with Debian's mingw-w64 (posix thread model:
# the win32 one has no std::mutex). Everything is linked statically so the
# executables need no DLLs beyond Windows' own.
#
# LUDRIN_MINGW_TRIPLET selects another mingw-w64 target with the same setup:
# the mingw-x64 preset's x86_64-w64-mingw32 is the 64-bit stand-in that
# ./test runs the suites on (scripts/test-wine-suites.sh) where 32-bit Wine is emulated or
# cannot start.
set(LUDRIN_MINGW_TRIPLET "i686-w64-mingw32" CACHE STRING "mingw-w64 target triplet")

set(CMAKE_SYSTEM_NAME Windows)
if(LUDRIN_MINGW_TRIPLET MATCHES "^x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
  set(CMAKE_SYSTEM_PROCESSOR x86)
endif()

set(CMAKE_C_COMPILER ${LUDRIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUDRIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LUDRIN_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${LUDRIN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Lets ctest run the cross-built test programs; the caller chooses the prefix
# with WINEPREFIX. The 64-bit loader is named directly because Debian's `wine`
# script always prefers the 32-bit one.
if(LUDRIN_MINGW_TRIPLET MATCHES "^x86_64")
  find_program(LUDRIN_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
else()
  find_program(LUDRIN_WINE NAMES wine)
endif()
# scripts/run-under-wine.sh says how a failing program ended.
if(LUDRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/run-under-wine.sh ${LUDRIN_WINE})
endif()
