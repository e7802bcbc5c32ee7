# Fills, at install time, the templates that name installed paths: only then is
# the prefix known for good (cmake --install --prefix, or CPack's /usr). Man
# pages and the changelog leave gzipped, without a name or a time stamp inside.
#
# In: PLANTILLAS (pairs: template;output), and the install dirs relative to the
# prefix as GNUInstallDirs gives them (LIBDIR, INCLUDEDIR, DOCDIR, DATOS).
foreach(variable LIBDIR INCLUDEDIR DOCDIR DATOS)
  if(IS_ABSOLUTE "${${variable}}")
    set(completo_${variable} "${${variable}}")
  else()
    set(completo_${variable} "${CMAKE_INSTALL_PREFIX}/${${variable}}")
  endif()
endforeach()
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(libdir "${completo_LIBDIR}")
set(includedir "${completo_INCLUDEDIR}")
set(CONSOLA_DOCUMENTOS "${completo_DOCDIR}")
set(CONSOLA_DATOS "${completo_DATOS}")

while(PLANTILLAS)
  list(POP_FRONT PLANTILLAS plantilla salida)
  configure_file("${plantilla}" "${salida}" @ONLY)
  if(salida MATCHES "\\.gz$")
    file(RENAME "${salida}" "${salida}.txt")
    execute_process(COMMAND gzip -9 -n -c "${salida}.txt" OUTPUT_FILE "${salida}" RESULT_VARIABLE estado)
    file(REMOVE "${salida}.txt")
    if(NOT estado EQUAL 0)
      message(FATAL_ERROR "gzip no pudo comprimir ${salida}")
    endif()
  endif()
endwhile()
