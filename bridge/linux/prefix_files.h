// The files the bridge keeps in a Wine prefix, made while other programs may
// be making the same ones at that moment: each is made under a name of its
// own and then renamed into place, in one step, so that a peer sees it whole
// or not at all. Every call to the system for them is here.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace puente {

// Makes the directory `ruta` and its parents; one that is already there,
// made just now by a peer or long ago, is fine. 0, else the system's error
// number and in `donde` the directory that could not be made.
int creaCarpetas(const std::string& ruta, std::string& donde);

// Makes `enlace` a symbolic link to `destino`. A link to `destino` already
// there is kept; a link elsewhere is replaced in one step when `reemplaza`,
// else kept and answered EEXIST, as is anything there that is not a link.
// 0, else the system's error number.
int enlaza(const std::string& destino, const std::string& enlace, bool reemplaza);

// The owner of `ruta` when it exists and belongs to another user than this
// process's.
std::optional<uid_t> duenoAjeno(const std::string& ruta);

}  // namespace puente
