/*
 * Checks text arguments byte by byte as Windows-1252, and folds or trims them for comparison.
 * Every refusal goes through parametroInvalido, so it leaves as a thrown -2 Rechazo.
 */
#include "emulator/model/text_rules.h"

#include <cstring>

#include "emulator/model/status.h"

namespace emulador {
namespace {

// Longer than any text the printer takes, so an over-long text is still seen
// as such without reading it to its end.
constexpr std::size_t kLecturaMaxima = 64 * 1024;

// Stops at the first byte that cannot be printed, with ST3 97. Line feed and carriage return pass
// only when saltosDeLinea is set.
void validaBytes(std::string_view texto, bool saltosDeLinea) {
    for (const char ch : texto) {
        const auto c = static_cast<unsigned char>(ch);
        if (esImprimible(c)) continue;
        if (saltosDeLinea && (c == '\n' || c == '\r')) continue;
        parametroInvalido(Motivo::ParametroNoAscii);
    }
}

}  // namespace

std::string_view textoDe(const char* texto) {
    if (!texto) return {};
    // strnlen stops at 64 KiB, so a longer text is cut there; it is still over every limit, so it
    // is still refused.
    return {texto, ::strnlen(texto, kLecturaMaxima)};
}

// Space (0x20) passes. Tab and every other byte below it, DEL, and the five undefined bytes do
// not.
bool esImprimible(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return false;
    return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

bool esLetra(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F) return true;
    // Above 0xBF every byte is a letter except 0xD7 and 0xF7, the multiplication and division
    // signs.
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

bool tieneLetra(std::string_view texto) {
    for (const char c : texto)
        if (esLetra(static_cast<unsigned char>(c))) return true;
    return false;
}

std::string minusculas(std::string_view texto) {
    std::string resultado(texto);
    for (char& ch : resultado) {
        const auto c = static_cast<unsigned char>(ch);
        // Each upper-case byte maps to its lower-case partner: add 0x20 in ASCII and in 0xC0 to
        // 0xDE (0xC9 becomes 0xE9), add 0x10 for 0x8A, 0x8C and 0x8E, and map 0x9F to 0xFF.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = static_cast<char>(c + 0x20);
        else if (c == 0x8A || c == 0x8C || c == 0x8E)
            ch = static_cast<char>(c + 0x10);
        else if (c == 0x9F)
            ch = static_cast<char>(0xFF);
    }
    return resultado;
}

std::string_view sinBlancos(std::string_view texto) {
    while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
    while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
    return texto;
}

char mayuscula(std::string_view texto) {
    texto = sinBlancos(texto);
    // Example: " d " trims to "d" and gives 'D', while "" and "ab" give '\0'. Only ASCII letters
    // are raised.
    if (texto.size() != 1) return '\0';
    const char c = texto.front();
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string textoRequerido(std::string_view texto, std::size_t maximo) {
    // The blank test looks at the trimmed text, but the text that is kept, and the length that is
    // checked, are untrimmed.
    if (sinBlancos(texto).empty()) parametroInvalido();
    return textoOpcional(texto, maximo);
}

std::string textoOpcional(std::string_view texto, std::size_t maximo) {
    // Bytes are checked before length, so an over-long text that holds a control byte is refused
    // with 97, not 4.
    validaBytes(texto, false);
    if (texto.size() > maximo) parametroInvalido();
    return std::string(texto);
}

std::string mensaje(std::string_view texto, std::size_t maximo) {
    validaBytes(texto, true);
    if (texto.size() > maximo) parametroInvalido();
    return std::string(texto);
}

}  // namespace emulador
