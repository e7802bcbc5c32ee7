# The Windows zip, FiscalVE32-<version>-windows.zip, made by CPack from the
# install rules of the two MinGW builds (windows_install.cmake):
#   cmake --build build/ci --target paquete_windows
set(proyectos "")
foreach(ancho IN LISTS CONSOLA_WINDOWS_ANCHOS)
  list(APPEND proyectos ${CONSOLA_WINDOWS${ancho}_DIR} ${PROJECT_NAME} windows /)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackConfigWindows.cmake.in ${CMAKE_BINARY_DIR}/CPackConfigWindows.cmake @ONLY)
set(anchos ${CONSOLA_WINDOWS_ANCHOS})
list(TRANSFORM anchos PREPEND windows)
add_custom_target(paquete_windows
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfigWindows.cmake -B ${CMAKE_BINARY_DIR}
  DEPENDS ${anchos}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "FiscalVE32-${PROJECT_VERSION}-windows.zip"
  VERBATIM)
