# What both MinGW-w64 toolchain files share. A Windows program or DLL of ours
# must run on a bare Windows: the runtime (libgcc, libstdc++, winpthread) is
# linked in, so that it imports system DLLs only.
set(CMAKE_C_COMPILER ${CONSOLA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CONSOLA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CONSOLA_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${CONSOLA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
