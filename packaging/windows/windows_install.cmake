# What the Windows zip takes from one MinGW build (component "windows"):
# this width's DLL, import library and .def in x86\ or x64\, and, from
# either width alike, the header, a FISCALVE32.ini with the emulator switched
# on, the Spanish page on dropping the DLL beside a program, and the docs.
# The Linux build gathers both widths into one zip (windows_zip.cmake).
if(CONSOLA_WINDOWS_ANCHO EQUAL 32)
  set(carpeta x86)
else()
  set(carpeta x64)
endif()
install(FILES $<TARGET_FILE:FiscalVE32> ${CONSOLA_IMPORTACION} ${CONSOLA_DEF} DESTINATION ${carpeta}
        COMPONENT windows)

# Windows' own line ends, for Notepad and the profile functions alike.
foreach(texto LEEME.txt FISCALVE32.ini)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${texto} ${CMAKE_BINARY_DIR}/paquete/${texto} COPYONLY)
  file(READ ${CMAKE_BINARY_DIR}/paquete/${texto} contenido)
  string(REPLACE "\n" "\r\n" contenido "${contenido}")
  file(WRITE ${CMAKE_BINARY_DIR}/paquete/${texto} "${contenido}")
  install(FILES ${CMAKE_BINARY_DIR}/paquete/${texto} DESTINATION . COMPONENT windows)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/library/FiscalVE32.h DESTINATION include COMPONENT windows)
install(FILES ${CMAKE_SOURCE_DIR}/docs/emulador.md ${CMAKE_SOURCE_DIR}/docs/sesiones.md
              ${CMAKE_SOURCE_DIR}/docs/benchmarks.md
        DESTINATION docs COMPONENT windows)
