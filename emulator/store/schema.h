// The layout of FISCALVE32.db. The version in PRAGMA user_version says which
// layout a file holds; a file of a later version, or one that is not ours, is
// never opened as a printer, and an earlier one is brought up step by step.
#pragma once

#include <cstdint>
#include <vector>

namespace emulador {

// PRAGMA application_id of every printer database: "FVE1".
inline constexpr int32_t kIdAplicacion = 0x46564531;
inline constexpr int kVersionEsquema = 6;

// The statements that make an empty file into a printer's memory of version
// 1; the migrations then bring it to kVersionEsquema, the same way as a file
// made by an earlier library.
const char* esquemaInicial();

// The statements that bring a file of version `desde` to version desde + 1,
// in order.
struct Migracion {
    int desde;
    const char* sentencias;
};
const std::vector<Migracion>& migraciones();

}  // namespace emulador
