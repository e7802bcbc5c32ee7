/*
 * Turns typed decimal and whole numbers into exact scaled integers, writes integers back as
 * comma-decimal text, and divides 128-bit products with rounding. Both readers report a rejected
 * text through the error field of Numero, whose valor then stays 0. The formatters and
 * divideRedondeando keep no state.
 */
#include "emulator/model/amounts.h"

#include <algorithm>

#include "emulator/model/text_rules.h"

namespace emulador {

// Splits at the first comma, so a second comma lands in the decimal part and fails the digit
// check, and "," alone is a syntax error. Leading zeros of the integer part and trailing zeros of
// the decimals are dropped before the limits are checked, so "05,00" has one integer digit and no
// decimals.
Numero leeDecimal(std::string_view texto, int enteros, int maxDecimales, int escala) {
    Numero numero;
    texto = sinBlancos(texto);
    if (texto.empty()) return {ErrorNumero::Vacio};
    const std::size_t coma = texto.find(',');
    std::string_view parteEntera = texto.substr(0, coma);
    std::string_view parteDecimal = coma == std::string_view::npos ? std::string_view{} : texto.substr(coma + 1);
    if (parteEntera.empty() && parteDecimal.empty()) return {ErrorNumero::Sintaxis};
    if (!std::all_of(parteEntera.begin(), parteEntera.end(), esDigito) ||
        !std::all_of(parteDecimal.begin(), parteDecimal.end(), esDigito))
        return {ErrorNumero::Sintaxis};
    while (!parteEntera.empty() && parteEntera.front() == '0') parteEntera.remove_prefix(1);
    while (!parteDecimal.empty() && parteDecimal.back() == '0') parteDecimal.remove_suffix(1);
    if (static_cast<int>(parteEntera.size()) > enteros) return {ErrorNumero::Desborde};
    numero.decimales = static_cast<int>(parteDecimal.size());
    if (numero.decimales > maxDecimales || numero.decimales > escala) return {ErrorNumero::Decimales};
    for (const char c : parteEntera) numero.valor = numero.valor * 10 + (c - '0');
    // Appends exactly escala decimal digits, padding with zeros: "12,5" at escala 3 goes 12, 125,
    // 1250, 12500 thousandths.
    for (int i = 0; i < escala; ++i) {
        numero.valor *= 10;
        if (i < numero.decimales) numero.valor += parteDecimal[static_cast<std::size_t>(i)] - '0';
    }
    return numero;
}

Numero leeEntero(std::string_view texto, int digitos) {
    texto = sinBlancos(texto);
    if (texto.empty()) return {ErrorNumero::Vacio};
    if (!std::all_of(texto.begin(), texto.end(), esDigito)) return {ErrorNumero::Sintaxis};
    while (texto.size() > 1 && texto.front() == '0') texto.remove_prefix(1);
    if (static_cast<int>(texto.size()) > digitos) return {ErrorNumero::Desborde};
    Numero numero;
    for (const char c : texto) numero.valor = numero.valor * 10 + (c - '0');
    return numero;
}

std::string formateaMonto(int64_t centimos) {
    const bool negativo = centimos < 0;
    // Negating in unsigned arithmetic keeps the most negative int64_t from overflowing.
    const uint64_t absoluto = negativo ? 0 - static_cast<uint64_t>(centimos) : static_cast<uint64_t>(centimos);
    const std::string enteros = std::to_string(absoluto / 100);
    const uint64_t resto = absoluto % 100;
    std::string monto;
    monto.reserve(enteros.size() + enteros.size() / 3 + 5);
    if (negativo) monto += '-';
    for (std::size_t i = 0; i < enteros.size(); ++i) {
        // A dot goes before each digit that starts a group of three counted from the right:
        // 1234567 cents has integer part "12345" and gives "12.345,67".
        if (i > 0 && (enteros.size() - i) % 3 == 0) monto += '.';
        monto += enteros[i];
    }
    monto += ',';
    if (resto < 10) monto += '0';
    monto += std::to_string(resto);
    return monto;
}

std::string formateaDecimal(int64_t valor, int decimales) {
    if (decimales <= 0) return std::to_string(valor);
    int64_t divisor = 1;
    for (int i = 0; i < decimales; ++i) divisor *= 10;
    std::string fraccion = std::to_string(valor % divisor);
    // Left-pads the fraction to the full width: 1205 with two decimals gives "12,05".
    fraccion.insert(0, static_cast<std::size_t>(decimales) - fraccion.size(), '0');
    return std::to_string(valor / divisor) + "," + fraccion;
}

std::string ceros(int64_t valor, int ancho) {
    // Negative values print as zero; a wider value keeps its lowest digits, so 12345 at width 3 is
    // "345" and 7 is "007".
    std::string texto = std::to_string(valor < 0 ? 0 : valor);
    if (static_cast<int>(texto.size()) > ancho) return texto.substr(texto.size() - static_cast<std::size_t>(ancho));
    return std::string(static_cast<std::size_t>(ancho) - texto.size(), '0') + texto;
}

int64_t divideRedondeando(Entero128 numerador, Entero128 denominador) {
    if (denominador < 0) numerador = -numerador, denominador = -denominador;
    // With the denominator made positive, adding half of it to the magnitude before truncating
    // rounds halves away from zero: 15/10 gives 2 and -15/10 gives -2.
    const Entero128 mitad = denominador / 2;
    const Entero128 cociente =
        numerador >= 0 ? (numerador + mitad) / denominador : -((-numerador + mitad) / denominador);
    return static_cast<int64_t>(cociente);
}

}  // namespace emulador
