# The Windows programs that test and time FiscalVE32.dll, built by the MinGW
# build of each width beside the DLL (bin/), linked through its import library
# as an integrator's program is: on 32 bits that link is itself the check that
# the import library's stdcall names are the ones the header makes. The Linux
# build runs the 64-bit ones under Wine (tests/windows/CMakeLists.txt).

# The business day, from the same C source as the Linux build's.
add_executable(dia_comercial ${CMAKE_SOURCE_DIR}/tests/windows/business_day.c)
target_link_libraries(dia_comercial PRIVATE fiscalve32_importada)
consola_warnings(dia_comercial)

# The point of sale that the kill test kills.
add_executable(punto_de_venta ${CMAKE_SOURCE_DIR}/tests/windows/point_of_sale.c)
target_link_libraries(punto_de_venta PRIVATE fiscalve32_importada)
consola_warnings(punto_de_venta)

# Item and receipt timings (docs/benchmarks.md).
add_executable(dll_timing ${CMAKE_SOURCE_DIR}/bench/dll_timing.cpp)
target_link_libraries(dll_timing PRIVATE fiscalve32_importada sqlite3_windows)
consola_warnings(dll_timing)

# The Windows half of the system layer, on its own.
add_executable(prueba_sistema ${CMAKE_SOURCE_DIR}/tests/windows/system_layer_test.cpp $<TARGET_OBJECTS:fiscal_common>)
target_include_directories(prueba_sistema PRIVATE ${CMAKE_SOURCE_DIR})
consola_warnings(prueba_sistema)
