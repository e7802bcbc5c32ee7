# FiscalVE32.dll of one width, as a Windows program finds it: a PE32 i386 DLL
# on 32 bits, PE32+ x86-64 on 64; the 83 functions exported by their plain
# names and nothing else; imports from system DLLs only, no runtime DLL of
# MinGW (libgcc, libstdc++, winpthread) nor zlib1.dll.
# Usage: cmake -DDLL=<dll> -DOBJDUMP=<triple-objdump> -DANCHO=32|64 -DNOMBRES=<preprocessed export_names.in>
#              -P pe_check.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE encabezados RESULT_VARIABLE r)
execute_process(COMMAND ${OBJDUMP} -f ${DLL} OUTPUT_VARIABLE archivo)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} falló")
endif()
if(ANCHO EQUAL 32)
  set(formato "file format pei-i386")
  set(magia "Magic[ \t]+010b[ \t]+\\(PE32\\)")
else()
  set(formato "file format pei-x86-64")
  set(magia "Magic[ \t]+020b[ \t]+\\(PE32\\+\\)")
endif()
if(NOT archivo MATCHES "${formato}")
  message(FATAL_ERROR "${DLL} no es ${formato}:\n${archivo}")
endif()
if(NOT encabezados MATCHES "${magia}")
  message(FATAL_ERROR "${DLL}: la cabecera no dice ${magia}")
endif()

# The exports: the names of the function list, exactly.
file(READ ${NOMBRES} esperados)
string(REGEX MATCHALL "FiscalVE_[A-Za-z0-9_]+" esperados "${esperados}")
list(SORT esperados)
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[[ 0-9]+\\][^\n]*\n)*)" tabla "${encabezados}")
# (Square brackets would confuse CMake's lists: the ordinals go first.)
string(REGEX REPLACE "[ \t]*\\[[ 0-9]+\\] " "" nombres "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "[^\n]+" exportados "${nombres}")
list(SORT exportados)
list(LENGTH esperados n)
if(NOT n EQUAL 83 OR NOT exportados STREQUAL esperados)
  message(FATAL_ERROR "${DLL} exporta:\n${exportados}\nen lugar de las 83 funciones:\n${esperados}")
endif()

# The imports: system DLLs only.
string(REGEX MATCHALL "DLL Name: [^\n]+" importados "${encabezados}")
list(TRANSFORM importados REPLACE "DLL Name: " "")
foreach(dll IN LISTS importados)
  string(TOLOWER "${dll}" dll)
  if(NOT dll MATCHES "^(kernel32|msvcrt|advapi32|user32|ntdll|ws2_32|shell32|ole32)\\.dll$")
    message(FATAL_ERROR "${DLL} importa ${dll}, que no es una DLL del sistema")
  endif()
endforeach()
message(STATUS "${DLL}: ${formato}, 83 funciones, importa ${importados}")
