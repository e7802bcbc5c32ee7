# Fills, at install time, the templates that name installed paths: only then is
# the prefix known for good (cmake --install --prefix, or CPack's /usr). Each is
# filled in a directory of this install's own, then installed from there, so
# that the build tree is left as it was. Man pages and the changelog leave
# gzipped, without a name or a time stamp inside.
#
# In: PLANTILLAS (triples: template;destination below the prefix;installed
# name), and the install dirs relative to the prefix as GNUInstallDirs gives
# them (LIBDIR, INCLUDEDIR, DOCDIR, DATOS).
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

string(RANDOM LENGTH 12 azar)
set(trabajo "$ENV{TMPDIR}")
if(NOT trabajo)
  set(trabajo /tmp)
endif()
set(trabajo "${trabajo}/consola-fiscal-instalacion-${azar}")
file(MAKE_DIRECTORY "${trabajo}")
while(PLANTILLAS)
  list(POP_FRONT PLANTILLAS plantilla destino nombre)
  set(salida "${trabajo}/${nombre}")
  if(nombre MATCHES "\\.gz$")
    configure_file("${plantilla}" "${salida}.txt" @ONLY)
    execute_process(COMMAND gzip -9 -n -c "${salida}.txt" OUTPUT_FILE "${salida}" RESULT_VARIABLE estado)
    file(REMOVE "${salida}.txt")
    if(NOT estado EQUAL 0)
      file(REMOVE_RECURSE "${trabajo}")
      message(FATAL_ERROR "gzip no pudo comprimir ${nombre}")
    endif()
  else()
    configure_file("${plantilla}" "${salida}" @ONLY)
  endif()
  if(IS_ABSOLUTE "${destino}")
    set(completo "${destino}")
  else()
    set(completo "${CMAKE_INSTALL_PREFIX}/${destino}")
  endif()
  # file(INSTALL) adds DESTDIR, says what it installs and lists it in the
  # install manifest, as install(FILES) would.
  file(INSTALL DESTINATION "${completo}" TYPE FILE
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES "${salida}")
endwhile()
file(REMOVE_RECURSE "${trabajo}")
