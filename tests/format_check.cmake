# Every C and C++ file of the tree is formatted as .clang-format says.
# Links are not followed and build trees are not walked: a Wine prefix in a
# build tree links its drive Z: to the root of the file system.
cmake_minimum_required(VERSION 3.25)
file(GLOB entradas RELATIVE ${RAIZ} ${RAIZ}/*)
set(fuentes)
foreach(entrada IN LISTS entradas)
  if(entrada MATCHES "^(build|\\.)" OR NOT IS_DIRECTORY ${RAIZ}/${entrada} OR IS_SYMLINK ${RAIZ}/${entrada})
    continue()
  endif()
  file(GLOB_RECURSE encontradas ${RAIZ}/${entrada}/*.cpp ${RAIZ}/${entrada}/*.h ${RAIZ}/${entrada}/*.c)
  list(APPEND fuentes ${encontradas})
endforeach()
file(GLOB sueltas ${RAIZ}/*.cpp ${RAIZ}/*.h ${RAIZ}/*.c)
list(APPEND fuentes ${sueltas})
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${fuentes}
                RESULT_VARIABLE resultado ERROR_VARIABLE salida)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "Sin formato (clang-format -i sobre estos archivos):\n${salida}")
endif()
