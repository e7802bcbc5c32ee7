// Amounts, quantities, percentages and rates as the point-of-sale program
// types them ("1,00", "05,00", "9999,999"): a decimal comma, no thousands
// separator, surrounding blanks ignored. They become exact integers here and
// are written back the same way, so no amount ever goes through a float.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "emulator/model/wide_integer.h"

namespace emulador {

// Products of two amounts need more than 64 bits before they are divided back:
// the compiler's own 128-bit integer where it has one, ours where it has not
// (32-bit targets).
#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Entero128;
#else
using Entero128 = Int128;
#endif

enum class ErrorNumero {
    Ninguno,
    Vacio,      // nothing but blanks
    Sintaxis,   // anything but digits and one comma
    Desborde,   // more integer digits than allowed
    Decimales,  // more decimals than allowed (trailing zeros do not count)
};

struct Numero {
    ErrorNumero error = ErrorNumero::Ninguno;
    int64_t valor = 0;  // in units of 10^-escala
    int decimales = 0;  // significant decimals as typed
};

// Reads a decimal number with at most `enteros` integer digits (leading zeros
// do not count) and `maxDecimales` decimals, scaled to `escala` decimals.
Numero leeDecimal(std::string_view texto, int enteros, int maxDecimales, int escala);

// A whole number of at most `digitos` digits; blanks around it ignored.
Numero leeEntero(std::string_view texto, int digitos);

// "1.234,56" (thousands dots, decimal comma), as the paper shows money.
std::string formateaMonto(int64_t centimos);

// "12,00" from hundredths; "1,500" from thousandths.
std::string formateaDecimal(int64_t valor, int decimales);

// Zero-padded to `ancho` digits, keeping the lowest ones when longer.
std::string ceros(int64_t valor, int ancho);

// Rounds numerador / denominador half away from zero; both may be huge.
int64_t divideRedondeando(Entero128 numerador, Entero128 denominador);

}  // namespace emulador
