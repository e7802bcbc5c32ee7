// How FISCALVE32.ini is spelt on disk. Windows' own profile functions write
// UTF-16 files with a byte-order mark, Linux editors write UTF-8, and the
// printer library's code page is Windows-1252: the INI layer takes all three,
// works on the text as UTF-8, and gives a file back in the encoding it came in,
// so that one file never mixes two encodings. The console and the library
// read through the same layer, so both decide alike.
#pragma once

#include <string>
#include <string_view>

namespace ini {

enum class Codificacion { Windows1252, Utf8, Utf16LE, Utf16BE };

struct Texto {
    Codificacion codificacion = Codificacion::Windows1252;
    bool marca = false;  // the file began with a byte-order mark, kept on write
    // The text as UTF-8. A lone surrogate of a UTF-16 file stays in its
    // three-byte form and a malformed sequence of a UTF-8 file stays as it
    // was, so that every byte the layer does not edit goes back unchanged.
    std::string texto;
    std::string resto;  // the odd last byte of a UTF-16 file
};

// A byte-order mark decides; without one, the file is UTF-8 when it holds at
// least one non-ASCII sequence and every such sequence is well-formed UTF-8,
// and Windows-1252 otherwise (plain ASCII gives no sign, so it stays in the
// code page of the profile functions).
Texto decodificar(std::string_view bytes);

// The exact inverse of decodificar for text it produced.
std::string codificar(const Texto& texto);

}  // namespace ini
