// The files the library writes beside its database: "Status.txt" replaced
// whole at every answer, "Papel.txt" and "FISCALVE32.log" appended to by
// every process that drives the printer.
#pragma once

#include <string>
#include <string_view>

namespace emulador {

inline constexpr const char* kArchivoEstado = "Status.txt";
inline constexpr const char* kArchivoRetorno = "Retorno.txt";
inline constexpr const char* kArchivoPapel = "Papel.txt";
inline constexpr const char* kArchivoLog = "FISCALVE32.log";

bool esDirectorio(const std::string& ruta);

// Through a temporary file and a rename, so a reader never sees half a file.
bool reemplazaArchivo(const std::string& ruta, std::string_view contenido);

// One write on a file opened for appending, so the lines of two processes
// never interleave within a line.
bool agregaAArchivo(const std::string& ruta, std::string_view contenido);

}  // namespace emulador
