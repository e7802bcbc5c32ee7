# Writes FiscalVE32.def from the preprocessed emulator/api/exports.def.in
# ("FiscalVE_X : 4, 4 |" per function): on 32 bits each name with the bytes
# of its parameters, as stdcall decorates it; on 64 bits the plain name.
# Usage: cmake -DENTRADA=<preprocessed> -DSALIDA=<.def> -DANCHO=32|64 -P fiscalve32_def.cmake
file(READ ${ENTRADA} texto)
string(REGEX MATCHALL "FiscalVE_[A-Za-z0-9_]+ *:[ 4,]*\\|" entradas "${texto}")
set(def "LIBRARY FiscalVE32.dll\nEXPORTS\n")
set(cuantas 0)
foreach(entrada IN LISTS entradas)
  string(REGEX MATCH "^FiscalVE_[A-Za-z0-9_]+" nombre "${entrada}")
  string(REGEX MATCHALL "4" palabras "${entrada}")
  list(LENGTH palabras parametros)
  math(EXPR bytes "4 * ${parametros}")
  if(ANCHO EQUAL 32)
    string(APPEND def "  ${nombre}@${bytes}\n")
  else()
    string(APPEND def "  ${nombre}\n")
  endif()
  math(EXPR cuantas "${cuantas} + 1")
endforeach()
if(NOT cuantas EQUAL 83)
  message(FATAL_ERROR "${ENTRADA}: ${cuantas} funciones, no 83")
endif()
file(WRITE ${SALIDA} "${def}")
