# The Windows parts, built from this same tree by a MinGW-w64 cross build per
# width (32 and 64 bits) beside the Linux build: a plain configure builds them
# when the cross compilers and the source of Debian's sqlite3 are installed,
# and says that it skips them when they are not. Each width is a build tree
# of its own under ${CMAKE_BINARY_DIR}/windows32 and windows64 (the root
# CMakeLists.txt takes its Windows branch there); both compile the one
# sqlite3.c made here.
option(CONSOLA_WINDOWS "Build the Windows parts with MinGW-w64 when it is installed" ON)
include(${CMAKE_CURRENT_LIST_DIR}/sqlite_amalgamation.cmake)

set(CONSOLA_WINDOWS_ANCHOS "")
if(CONSOLA_WINDOWS)
  consola_sqlite_fuente(CONSOLA_SQLITE_FUENTE_HALLADA)
  if(NOT CONSOLA_SQLITE_FUENTE_HALLADA)
    message(STATUS "Windows: skipped, no source of Debian's sqlite3 or no tclsh "
                   "(scripts/dependencias.sh fetches it into ~/.cache/consola-fiscal)")
    set(CONSOLA_WINDOWS OFF)
  else()
    set(CONSOLA_SQLITE_AMALGAMA ${CMAKE_BINARY_DIR}/sqlite-amalgama)
    consola_sqlite_amalgama(sqlite_amalgama ${CONSOLA_SQLITE_AMALGAMA} ${CONSOLA_SQLITE_FUENTE_HALLADA})
  endif()
endif()
if(CONSOLA_WINDOWS)
  foreach(ancho 32 64)
    if(ancho EQUAL 32)
      set(triple i686-w64-mingw32)
      set(toolchain ${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake)
    else()
      set(triple x86_64-w64-mingw32)
      set(toolchain ${CMAKE_SOURCE_DIR}/cmake/mingw-x86_64.cmake)
    endif()
    find_program(CONSOLA_MINGW${ancho}_CXX ${triple}-g++-posix)
    find_program(CONSOLA_MINGW${ancho}_CC ${triple}-gcc-posix)
    if(NOT CONSOLA_MINGW${ancho}_CXX OR NOT CONSOLA_MINGW${ancho}_CC)
      message(STATUS "Windows ${ancho} bits: skipped, no ${triple}-gcc-posix/g++-posix "
                     "(scripts/dependencias.sh installs MinGW-w64)")
      continue()
    endif()
    list(APPEND CONSOLA_WINDOWS_ANCHOS ${ancho})
    set(CONSOLA_WINDOWS${ancho}_DIR ${CMAKE_BINARY_DIR}/windows${ancho})
    include(ExternalProject)
    # The sub-build's make joins this build's jobs: `cmake --build`, the
    # default once CMAKE_COMMAND is set, would run it alone, one job at a time.
    if(CMAKE_GENERATOR MATCHES "Makefiles")
      set(construir BUILD_COMMAND "$(MAKE)")
    else()
      set(construir)
    endif()
    # BUILD_ALWAYS: the sub-build's own make decides what changed in the
    # shared sources, which ExternalProject cannot see.
    # The hardening flags that a package build exports (CFLAGS, LDFLAGS...)
    # are Linux's: MinGW has no -z relro, and its _FORTIFY_SOURCE and stack
    # protector would need a runtime DLL. The cross build starts without them.
    ExternalProject_Add(windows${ancho}
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${CONSOLA_WINDOWS${ancho}_DIR}
      CMAKE_COMMAND ${CMAKE_COMMAND} -E env --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS
                    ${CMAKE_COMMAND}
      CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${toolchain}
        -DCMAKE_BUILD_TYPE=Release
        -DCONSOLA_WERROR=${CONSOLA_WERROR}
        -DCMAKE_UNITY_BUILD=${CMAKE_UNITY_BUILD}
        -DCONSOLA_LINUX_BIN_DIR=${CONSOLA_BIN_DIR}
        -DCONSOLA_SQLITE_AMALGAMA=${CONSOLA_SQLITE_AMALGAMA}
      DEPENDS sqlite_amalgama
      ${construir}
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      USES_TERMINAL_BUILD ON)
  endforeach()
endif()

# Both widths gathered into the Windows zip (target paquete_windows).
if(CONSOLA_WINDOWS_ANCHOS)
  include(${CMAKE_SOURCE_DIR}/packaging/windows/windows_zip.cmake)
endif()
