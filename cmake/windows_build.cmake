# The Windows branch of the tree: what a MinGW-w64 cross build of one width
# builds. Windows code takes the same headers (library/, common/) as Linux
# code; what differs between the systems stays behind one interface.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(CONSOLA_WINDOWS_ANCHO 32)
else()
  set(CONSOLA_WINDOWS_ANCHO 64)
endif()

# The emulated printer as FiscalVE32.dll, and the Windows programs that test
# and time it.
include(${CMAKE_SOURCE_DIR}/cmake/fiscalve32_dll.cmake)
include(${CMAKE_SOURCE_DIR}/tests/windows/windows_programs.cmake)

# The bridge's Windows half, and the stand-ins for the printer's Windows
# library that its tests drive.
add_subdirectory(bridge/windows)
add_subdirectory(tests/bridge)
