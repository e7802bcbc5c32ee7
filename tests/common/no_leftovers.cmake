# A test program leaves nothing behind in the temporary directory.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/tmp ${DIR}/runtime)
file(CHMOD ${DIR}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# Qt's own runtime directory is kept apart: it is shared by every run, not a leftover.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${DIR}/tmp XDG_RUNTIME_DIR=${DIR}/runtime
                        QT_QPA_PLATFORM=offscreen ${PROGRAM} ${ARGS}
                RESULT_VARIABLE resultado)
file(GLOB restos ${DIR}/tmp/*)
file(REMOVE_RECURSE ${DIR})
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} falló: ${resultado}")
endif()
if(restos)
  message(FATAL_ERROR "Quedaron en el directorio temporal: ${restos}")
endif()
