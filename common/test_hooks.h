// Seams for the tests of the configuration layer only; the program and the
// printer library never set them. A test cannot place a file beside its own
// binary safely, nor crash a process at the one instant between writing the
// temporary file and renaming it, without them.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ini::pruebas {

// Called after the temporary file is complete and flushed, just before it
// replaces the real file; receives the temporary file's path.
void fijarAntesDeRenombrar(std::function<void(const std::string&)> gancho);

// Stands in for the executable's directory (give it with a trailing '/');
// std::nullopt restores the real one.
void fijarDirectorioEjecutable(std::optional<std::string> directorio);

}  // namespace ini::pruebas
