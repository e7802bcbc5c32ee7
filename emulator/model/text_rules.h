// What the library accepts in a text argument before it reaches the printer:
// any text may arrive (null, empty, over-long, control bytes, bytes that
// Windows-1252 leaves undefined), and every one that the printer could not
// print is turned away with -2 here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace emulador {

// A null pointer is the empty text. Reads at most a little past any limit the
// library has, so a huge text costs no more than a long one.
std::string_view textoDe(const char* texto);

// A printable Windows-1252 byte: no control byte, none of the five undefined ones.
bool esImprimible(unsigned char c);
bool esLetra(unsigned char c);
bool tieneLetra(std::string_view texto);

// Windows-1252 case folding, for names compared without regard to case.
std::string minusculas(std::string_view texto);

std::string_view sinBlancos(std::string_view texto);
// An ASCII digit: std::isdigit would ask the locale, and is undefined for the
// bytes past 0x7F that a plain char holds as negative.
inline bool esDigito(char c) {
    return c >= '0' && c <= '9';
}

// The one character of a one-character flag ("a", " D "), upper-cased;
// '\0' for anything else.
char mayuscula(std::string_view texto);

// A text of 1..maximo printable bytes, not all blanks; -2 otherwise (ST3 97 for a byte that
// cannot be printed, 4 for an empty or over-long text).
std::string textoRequerido(std::string_view texto, std::size_t maximo);
// The same, but the empty text is allowed.
std::string textoOpcional(std::string_view texto, std::size_t maximo);
// A message over several lines: line feeds and carriage returns allowed.
std::string mensaje(std::string_view texto, std::size_t maximo);

}  // namespace emulador
