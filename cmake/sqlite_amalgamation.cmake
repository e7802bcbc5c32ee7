# SQLite for the Windows parts. Debian packages no SQLite for MinGW, so the
# build makes the single-file sqlite3.c from the source of Debian's sqlite3
# package, which scripts/dependencias.sh fetches once into a cache outside the
# repository; nothing of SQLite is committed. Making it takes tclsh and the
# machine's own C compiler (SQLite's generators run here), a few seconds.

set(CONSOLA_SQLITE_FUENTE "" CACHE PATH
    "The unpacked source of Debian's sqlite3 package (default: the newest in ~/.cache/consola-fiscal)")

# <variable>: the source tree to make sqlite3.c from, or empty when there is none.
function(consola_sqlite_fuente variable)
  set(fuente "${CONSOLA_SQLITE_FUENTE}")
  if(NOT fuente)
    if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
      set(cache "$ENV{XDG_CACHE_HOME}/consola-fiscal")
    else()
      set(cache "$ENV{HOME}/.cache/consola-fiscal")
    endif()
    file(GLOB candidatas LIST_DIRECTORIES true "${cache}/sqlite3-*")
    list(SORT candidatas COMPARE NATURAL ORDER DESCENDING)
    foreach(candidata IN LISTS candidatas)
      if(IS_DIRECTORY "${candidata}")
        set(fuente "${candidata}")
        break()
      endif()
    endforeach()
  endif()
  find_program(CONSOLA_TCLSH tclsh)
  if(NOT fuente OR NOT EXISTS "${fuente}/main.mk" OR NOT EXISTS "${fuente}/tool/mksqlite3c.tcl" OR NOT CONSOLA_TCLSH)
    set(fuente "")
  endif()
  set(${variable} "${fuente}" PARENT_SCOPE)
endfunction()

# <objetivo>: a target that makes <directorio>/sqlite3.c and sqlite3.h from <fuente>.
function(consola_sqlite_amalgama objetivo directorio fuente)
  find_program(CONSOLA_MAKE NAMES gmake make REQUIRED)
  find_program(CONSOLA_CC_NATIVO NAMES cc gcc REQUIRED)
  file(MAKE_DIRECTORY ${directorio})
  # A make of its own, one job: the outer make's jobserver is not passed
  # down to a custom command, and its flags would only draw a warning.
  add_custom_command(OUTPUT ${directorio}/sqlite3.c ${directorio}/sqlite3.h
    COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
            ${CONSOLA_MAKE} -s -f ${fuente}/main.mk TOP=${fuente} BCC=${CONSOLA_CC_NATIVO} TCC=${CONSOLA_CC_NATIVO}
            sqlite3.c
    WORKING_DIRECTORY ${directorio}
    DEPENDS ${fuente}/VERSION ${fuente}/main.mk
    COMMENT "sqlite3.c from ${fuente}"
    VERBATIM)
  add_custom_target(${objetivo} DEPENDS ${directorio}/sqlite3.c ${directorio}/sqlite3.h)
endfunction()
