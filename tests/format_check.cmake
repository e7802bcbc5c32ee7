# Every C and C++ file of the tree is formatted as .clang-format says.
file(GLOB_RECURSE fuentes RELATIVE ${RAIZ}
  ${RAIZ}/*.cpp ${RAIZ}/*.h ${RAIZ}/*.c)
list(FILTER fuentes EXCLUDE REGEX "^build/")
list(TRANSFORM fuentes PREPEND ${RAIZ}/)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${fuentes}
                RESULT_VARIABLE resultado ERROR_VARIABLE salida)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "Sin formato (clang-format -i sobre estos archivos):\n${salida}")
endif()
