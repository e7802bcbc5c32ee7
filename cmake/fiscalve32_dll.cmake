# The emulated printer as FiscalVE32.dll, for Windows programs that load the
# printer's library by name: the same sources as libFiscalVE32.so
# (emulator/sources.cmake, common/ with its Windows system layer), SQLite
# compiled from Debian's source, zlib from libz-mingw-w64-dev, all linked in so
# that the DLL imports system DLLs only. It exports the 83 functions by their
# plain names (stdcall on 32 bits), from a .def made from the function list;
# dlltool makes the import library from the same .def.

include(${CMAKE_SOURCE_DIR}/cmake/sqlite_amalgamation.cmake)

# -O2, as the Linux build: at -O3 GCC 12 warns falsely (-Wrestrict) inside
# std::string, and warnings are errors. (The flags hold for the whole
# Windows build tree.)
foreach(lenguaje C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${lenguaje}_FLAGS_RELEASE "${CMAKE_${lenguaje}_FLAGS_RELEASE}")
endforeach()

# SQLite: the sqlite3.c the Linux build made for both widths, or, in a
# windows32/windows64 preset on its own, one made here.
if(NOT CONSOLA_SQLITE_AMALGAMA)
  consola_sqlite_fuente(fuente_sqlite)
  if(NOT fuente_sqlite)
    message(FATAL_ERROR "FiscalVE32.dll needs the source of Debian's sqlite3 and tclsh: run scripts/dependencias.sh "
                        "(or set CONSOLA_SQLITE_FUENTE)")
  endif()
  set(CONSOLA_SQLITE_AMALGAMA ${CMAKE_BINARY_DIR}/sqlite-amalgama)
  consola_sqlite_amalgama(sqlite_amalgama ${CONSOLA_SQLITE_AMALGAMA} ${fuente_sqlite})
endif()
add_library(sqlite3_windows STATIC ${CONSOLA_SQLITE_AMALGAMA}/sqlite3.c)
if(TARGET sqlite_amalgama)
  add_dependencies(sqlite3_windows sqlite_amalgama)
endif()
target_include_directories(sqlite3_windows PUBLIC ${CONSOLA_SQLITE_AMALGAMA})
# The printer serialises its own calls and loads no extension. -O1: SQLite's
# share of a command is small beside its durable commit, and sqlite3.c takes
# twice as long to compile at -O2, once per width.
target_compile_definitions(sqlite3_windows PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(sqlite3_windows PRIVATE -O1 -w)

# zlib by the path of its static archive: the linker would take libz.dll.a,
# and with it zlib1.dll, first.
find_library(CONSOLA_ZLIB_ESTATICA NAMES libz.a REQUIRED)

# No API newer than Windows 7 may creep in: the DLL would not load there.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601)

add_library(fiscal_common OBJECT)
target_include_directories(fiscal_common PUBLIC ${CMAKE_SOURCE_DIR})
consola_warnings(fiscal_common)
add_subdirectory(${CMAKE_SOURCE_DIR}/common ${CMAKE_BINARY_DIR}/common)

include(${CMAKE_SOURCE_DIR}/emulator/sources.cmake)
list(TRANSFORM FISCALVE_FUENTES_MOTOR PREPEND ${CMAKE_SOURCE_DIR}/emulator/)
list(TRANSFORM FISCALVE_FUENTES_EXPORTADAS PREPEND ${CMAKE_SOURCE_DIR}/emulator/)

add_library(fiscalve_emulador STATIC ${FISCALVE_FUENTES_MOTOR} $<TARGET_OBJECTS:fiscal_common>)
target_include_directories(fiscalve_emulador PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(fiscalve_emulador PUBLIC CONSOLA_VERSION="${PROJECT_VERSION}")
target_link_libraries(fiscalve_emulador PUBLIC sqlite3_windows ${CONSOLA_ZLIB_ESTATICA})
consola_warnings(fiscalve_emulador)

# FiscalVE32.def from the one list of the 83 functions: "FiscalVE_X@N" on 32
# bits (N the bytes of its parameters, as stdcall names them), plain names
# on 64 bits.
set(CONSOLA_DEF ${CMAKE_BINARY_DIR}/lib/FiscalVE32.def)
add_custom_command(
  OUTPUT ${CONSOLA_DEF}
  COMMAND ${CMAKE_C_COMPILER} -E -P -x c -I${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/emulator/api/exports.def.in
          -o ${CMAKE_CURRENT_BINARY_DIR}/exports.def.txt
  COMMAND ${CMAKE_COMMAND} -DENTRADA=${CMAKE_CURRENT_BINARY_DIR}/exports.def.txt -DSALIDA=${CONSOLA_DEF}
          -DANCHO=${CONSOLA_WINDOWS_ANCHO} -P ${CMAKE_SOURCE_DIR}/cmake/fiscalve32_def.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/emulator/api/exports.def.in ${CMAKE_SOURCE_DIR}/library/function_list.h
          ${CMAKE_SOURCE_DIR}/cmake/fiscalve32_def.cmake
  COMMENT "FiscalVE32.def from library/function_list.h"
  VERBATIM)
add_custom_target(fiscalve32_def DEPENDS ${CONSOLA_DEF})

add_library(FiscalVE32 SHARED ${FISCALVE_FUENTES_EXPORTADAS})
target_link_libraries(FiscalVE32 PRIVATE fiscalve_emulador)
add_dependencies(FiscalVE32 fiscalve32_def)
# The linker's own import library stays aside: the one shipped is dlltool's.
set_target_properties(FiscalVE32 PROPERTIES
  PREFIX ""
  OUTPUT_NAME FiscalVE32
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/enlazador
  LINK_DEPENDS ${CONSOLA_DEF})
# The static runtime brings its debugging sections along; what ships needs none.
target_link_options(FiscalVE32 PRIVATE ${CONSOLA_DEF} -Wl,--kill-at -s)
consola_warnings(FiscalVE32)

find_program(CONSOLA_DLLTOOL ${CONSOLA_MINGW_TRIPLE}-dlltool REQUIRED)
set(CONSOLA_IMPORTACION ${CMAKE_BINARY_DIR}/lib/libFiscalVE32.dll.a)
if(CONSOLA_WINDOWS_ANCHO EQUAL 32)
  set(sin_arroba -k)  # the DLL's names are plain; the callers' symbols keep their @N
else()
  set(sin_arroba)
endif()
add_custom_command(
  OUTPUT ${CONSOLA_IMPORTACION}
  COMMAND ${CONSOLA_DLLTOOL} ${sin_arroba} -d ${CONSOLA_DEF} -D FiscalVE32.dll -l ${CONSOLA_IMPORTACION}
  DEPENDS ${CONSOLA_DEF}
  COMMENT "libFiscalVE32.dll.a from FiscalVE32.def"
  VERBATIM)
add_custom_target(fiscalve32_importacion ALL DEPENDS ${CONSOLA_IMPORTACION})

# What a Windows program of ours links to use the DLL: the import library,
# as integrators' programs do.
add_library(fiscalve32_importada INTERFACE)
target_include_directories(fiscalve32_importada INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(fiscalve32_importada INTERFACE ${CONSOLA_IMPORTACION})
add_dependencies(fiscalve32_importada fiscalve32_importacion FiscalVE32)

# What the Windows zip takes from this build.
include(${CMAKE_SOURCE_DIR}/packaging/windows/windows_install.cmake)
