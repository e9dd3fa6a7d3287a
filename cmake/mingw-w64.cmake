# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads: std::thread and
# std::call_once need them). The libraries come from the prefix scripts/windows/bibliotecas.sh builds:
# ORVENDAL_WINDOWS_PREFIX, else the one it last built in the user's cache.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-ranlib CACHE FILEPATH "")

if(NOT ORVENDAL_WINDOWS_PREFIX)
  if(DEFINED ENV{ORVENDAL_WINDOWS_PREFIX})
    set(ORVENDAL_WINDOWS_PREFIX "$ENV{ORVENDAL_WINDOWS_PREFIX}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(ORVENDAL_WINDOWS_PREFIX "$ENV{XDG_CACHE_HOME}/orvendal-windows/actual")
  else()
    set(ORVENDAL_WINDOWS_PREFIX "$ENV{HOME}/.cache/orvendal-windows/actual")
  endif()
endif()
# try_compile projects get the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVENDAL_WINDOWS_PREFIX)

# Only the prefix and the toolchain's own sysroot: the host's /usr/include must never leak in.
set(CMAKE_FIND_ROOT_PATH ${ORVENDAL_WINDOWS_PREFIX} /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${ORVENDAL_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Qt for Windows runs its code generators (moc, rcc, uic) from the host's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# ctest runs the test programs under wine; the wrapper gives them the prefix's DLLs.
get_filename_component(_aqui "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_aqui}/../scripts/windows/wine.sh;${ORVENDAL_WINDOWS_PREFIX}")
