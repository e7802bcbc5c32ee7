// The files that a caller names in an argument (the audit-roll download and
// its conversions). Point-of-sale programs written for Windows, and the
// console's own defaults, name them the Windows way ("C:\rolloauditoria.mfd"):
// on Linux such a name keeps only its last component and lands in the
// printer's directory, the one place where this library writes files. A full
// path of the system the library runs on ("/..." on Linux, "C:\..." on
// Windows) is taken as it is; any other name is taken inside the printer's
// directory too, so that nothing depends on the caller's working directory,
// and stays inside it: no "..", no folder that is a link out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emulador {

// The path on this machine (UTF-8) for a name typed in Windows-1252, or
// nothing for a name that cannot name a file: empty, a directory, "." or
// "..", with a control byte, or a name taken inside the printer's directory
// with a ".." on its way.
std::optional<std::string> rutaDeArchivo(std::string_view nombre, const std::string& directorio);

// A name taken as the path it is (a full path of this system).
bool nombreAbsoluto(std::string_view nombre);

// Why `ruta`, named inside `directorio`, is not in it once the links of its
// folders are followed (or its folder does not exist), in Spanish; empty when
// it is.
std::string fueraDelDirectorio(const std::string& ruta, const std::string& directorio);

}  // namespace emulador
