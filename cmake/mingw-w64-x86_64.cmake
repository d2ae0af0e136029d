# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers (the POSIX-threads
# flavour, packages g++-mingw-w64-x86-64-posix and libz-mingw-w64-dev):
#   cmake -S . -B build-mingw -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
# Every library is linked statically (the compiler's own and zlib too), so a program is one
# .exe that needs nothing beside it but the system's DLLs. QUARVEL_WINDOWS_LIBRARIES names
# the folder where tools/windows-libraries.sh installed the libraries that Debian has for
# Linux only (minizip, pugixml, zstd, libpng), built from Debian's sources.
# Where Wine is installed, tests run under it (CMAKE_CROSSCOMPILING_EMULATOR), and the
# build machine's folders are reached through Wine's drive Z:.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUARVEL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUARVEL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUARVEL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUARVEL_MINGW_PREFIX}-windres)

# Headers and libraries for the target only from the MinGW-w64 tree and that folder;
# programs (the code generators of the build) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUARVEL_MINGW_PREFIX} ${QUARVEL_WINDOWS_LIBRARIES})
if(QUARVEL_WINDOWS_LIBRARIES)
  list(APPEND CMAKE_PREFIX_PATH ${QUARVEL_WINDOWS_LIBRARIES})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUARVEL_WINDOWS_LIBRARIES)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# zlib's archive, not its import library (libz.dll.a, which FindZLIB would take first and
# which makes a program need zlib1.dll).
set(ZLIB_USE_STATIC_LIBS ON)

# Running the target's programs on the build machine.
find_program(QUARVEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QUARVEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARVEL_WINE})
endif()
# How the target sees a path of the build machine: Wine shows its root folder as Z:.
set(QUARVEL_TARGET_PATH_PREFIX "Z:" CACHE STRING "What a build-machine path needs in front to be a path on the target")
