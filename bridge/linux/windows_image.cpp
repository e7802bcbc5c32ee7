/*
 * Classifies a file from its headers alone: existence and type first, then the "MZ" mark, then the
 * "PE" signature at the offset the DOS header holds, then the DLL flag and the machine field.
 */
#include "bridge/linux/windows_image.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace puente {
namespace {

// Little-endian read of n bytes: {0x34, 0x12} with n = 2 gives 0x1234.
uint32_t le(const unsigned char* b, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

}  // namespace

Imagen imagenDe(const std::string& ruta) {
    std::error_code ec;
    if (!std::filesystem::exists(ruta, ec)) return Imagen::NoExiste;
    if (!std::filesystem::is_regular_file(ruta, ec)) return Imagen::NoEsWindows;
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return Imagen::Ilegible;
    unsigned char dos[64] = {};
    if (!f.read(reinterpret_cast<char*>(dos), sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return Imagen::NoEsWindows;
    const uint32_t pe = le(dos + 0x3C, 4);
    // The file header follows the signature "PE\0\0": machine, then the
    // characteristics 18 bytes in.
    unsigned char cabecera[24] = {};
    // An offset past 1 MiB, a failed seek or a short read all count as not Windows.
    if (pe > (1u << 20) || !f.seekg(pe) || !f.read(reinterpret_cast<char*>(cabecera), sizeof cabecera) ||
        cabecera[0] != 'P' || cabecera[1] != 'E' || cabecera[2] != 0 || cabecera[3] != 0)
        return Imagen::NoEsWindows;
    const uint32_t maquina = le(cabecera + 4, 2);
    const uint32_t caracteristicas = le(cabecera + 22, 2);
    constexpr uint32_t kImageFileDll = 0x2000;
    // The DLL flag is tested before the machine, so an executable of any architecture is
    // NoEsLibreria.
    if ((caracteristicas & kImageFileDll) == 0) return Imagen::NoEsLibreria;
    if (maquina == 0x14C) return Imagen::Bits32;
    if (maquina == 0x8664) return Imagen::Bits64;
    return Imagen::OtraArquitectura;
}

}  // namespace puente
