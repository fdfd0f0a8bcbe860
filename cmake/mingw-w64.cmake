# Cross-compiling for 64-bit Windows with Debian's mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(cible_mingw x86_64-w64-mingw32)
# The POSIX thread model, for std::thread.
set(CMAKE_C_COMPILER ${cible_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${cible_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${cible_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${cible_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
