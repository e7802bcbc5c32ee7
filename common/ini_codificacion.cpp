/*
 * Detects how INI bytes are encoded, converts them to UTF-8 for editing, and converts them back to
 * the same encoding. decodificar tries the UTF-16 marks, the UTF-8 mark, a strict UTF-8 check and
 * then Windows-1252, recording the choice, the mark and any odd trailing byte in Texto. codificar
 * rebuilds the bytes from those fields. A lone UTF-16 surrogate keeps its three-byte form on the
 * way in and returns as the same unit on the way out.
 */
#include "common/ini_codificacion.h"

#include <cstdint>

#include "common/cp1252.h"

namespace ini {
namespace {

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kMarcaUtf16LE = "\xFF\xFE";
constexpr std::string_view kMarcaUtf16BE = "\xFE\xFF";

unsigned byte(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

bool esSustituto(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

// Strict: no overlong forms, no surrogates, nothing past U+10FFFF, so that a
// Windows-1252 file is not taken for UTF-8 by chance.
bool esUtf8(std::string_view s) {
    // Stays false for pure ASCII, so such a file falls through to Windows-1252.
    bool noAscii = false;
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned c = byte(s, i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        noAscii = true;
        std::size_t largo = 0;
        char32_t cp = 0;
        char32_t minimo = 0;
        // 0xC0 and 0xC1 are refused as leads, since they could only start overlong forms.
        if (c >= 0xC2 && c <= 0xDF) {
            largo = 2, cp = c & 0x1F, minimo = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            largo = 3, cp = c & 0x0F, minimo = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            largo = 4, cp = c & 0x07, minimo = 0x10000;
        } else {
            return false;
        }
        if (i + largo > s.size()) return false;
        for (std::size_t j = 1; j < largo; ++j) {
            const unsigned cc = byte(s, i + j);
            // Example: a Windows-1252 E9 before a line break, E9 0D, fails here because 0D is no
            // continuation byte.
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // E0 80 80 decodes to 0, below the three-byte minimum 0x800, and is refused as overlong;
        // ED A0 80 decodes to 0xD800 and is refused as a surrogate.
        if (cp < minimo || cp > 0x10FFFF || esSustituto(cp)) return false;
        i += largo;
    }
    return noAscii;
}

// Spells surrogates like any other code point, which is how a lone UTF-16 surrogate keeps its
// three-byte form.
void agregarUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char16_t unidad(std::string_view s, std::size_t i, bool grande) {
    const unsigned a = byte(s, i);
    const unsigned b = byte(s, i + 1);
    // grande means big-endian: bytes 12 34 give 0x1234, and 0x3412 otherwise.
    return static_cast<char16_t>(grande ? (a << 8) | b : (b << 8) | a);
}

std::string desdeUtf16(std::string_view s, bool grande) {
    std::string out;
    out.reserve(s.size());
    // Rounded down to whole units; decodificar keeps the odd last byte in resto.
    const std::size_t n = s.size() / 2 * 2;
    for (std::size_t i = 0; i < n; i += 2) {
        char32_t cp = unidad(s, i, grande);
        // A high surrogate joins the next unit only when that unit is a low one: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Any other surrogate passes on alone.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 2 < n) {
            const char32_t baja = unidad(s, i + 2, grande);
            if (baja >= 0xDC00 && baja <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (baja - 0xDC00);
                i += 2;
            }
        }
        agregarUtf8(out, cp);
    }
    return out;
}

void agregarUnidad(std::string& out, char32_t u, bool grande) {
    const char alta = static_cast<char>((u >> 8) & 0xFF);
    const char baja = static_cast<char>(u & 0xFF);
    out += grande ? alta : baja;
    out += grande ? baja : alta;
}

// Reads back what desdeUtf16 wrote, lone surrogates included.
std::string haciaUtf16(std::string_view s, bool grande) {
    std::string out;
    out.reserve(s.size() * 2);
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned c = byte(s, i);
        std::size_t largo = 1;
        char32_t cp = c;
        if (c >= 0xC0 && c <= 0xDF)
            largo = 2, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            largo = 3, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF7)
            largo = 4, cp = c & 0x07;
        bool bien = c < 0x80 || largo > 1;
        for (std::size_t j = 1; bien && j < largo; ++j) {
            bien = i + j < s.size() && (byte(s, i + j) & 0xC0) == 0x80;
            if (bien) cp = (cp << 6) | (byte(s, i + j) & 0x3F);
        }
        // A malformed byte becomes one U+FFFD, and the next byte is tried afresh.
        if (!bien || cp > 0x10FFFF) {
            cp = 0xFFFD;
            largo = 1;
        }
        // The inverse of desdeUtf16: 0x1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D and 0xDC00 +
        // (0xF600 & 0x3FF) = 0xDE00. A three-byte surrogate form stays below 0x10000 and goes back
        // as the single unit it was.
        if (cp >= 0x10000) {
            agregarUnidad(out, 0xD800 + ((cp - 0x10000) >> 10), grande);
            agregarUnidad(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), grande);
        } else {
            agregarUnidad(out, cp, grande);
        }
        i += largo;
    }
    return out;
}

}  // namespace

Texto decodificar(std::string_view bytes) {
    Texto t;
    // The mark is dropped from the text and restored by codificar from marca.
    if (bytes.starts_with(kMarcaUtf16LE) || bytes.starts_with(kMarcaUtf16BE)) {
        const bool grande = bytes.starts_with(kMarcaUtf16BE);
        t.codificacion = grande ? Codificacion::Utf16BE : Codificacion::Utf16LE;
        t.marca = true;
        bytes.remove_prefix(2);
        t.texto = desdeUtf16(bytes, grande);
        if (bytes.size() % 2) t.resto.assign(1, bytes.back());
    } else if (bytes.starts_with(kMarcaUtf8)) {
        t.codificacion = Codificacion::Utf8;
        t.marca = true;
        // Text after a UTF-8 mark is not checked, so malformed bytes reach codificar unchanged.
        t.texto = bytes.substr(kMarcaUtf8.size());
    } else if (esUtf8(bytes)) {
        t.codificacion = Codificacion::Utf8;
        t.texto = bytes;
    } else {
        t.texto = cp1252::toUtf8(bytes);
    }
    return t;
}

std::string codificar(const Texto& t) {
    switch (t.codificacion) {
        case Codificacion::Utf16LE:
            return std::string(t.marca ? kMarcaUtf16LE : "") + haciaUtf16(t.texto, false) + t.resto;
        case Codificacion::Utf16BE:
            return std::string(t.marca ? kMarcaUtf16BE : "") + haciaUtf16(t.texto, true) + t.resto;
        case Codificacion::Utf8:
            return std::string(t.marca ? kMarcaUtf8 : "") + t.texto;
        case Codificacion::Windows1252:
            break;
    }
    // A character the code page lacks becomes '?' here.
    return cp1252::fromUtf8(t.texto);
}

}  // namespace ini
