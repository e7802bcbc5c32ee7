// Amounts as typed become exact integers, and come back as the paper shows them.
#include "emulator/model/amounts.h"

#include <gtest/gtest.h>

#include "emulator/model/receipt_math.h"

namespace emulador {
namespace {

// One row: the text as typed, the most integer and decimal digits it may carry, the scale of the
// result, and the expected error or the value in units of ten to the minus escala. For example,
// "12" at scale 2 is 1200 and "9999,999" at scale 3 is 9999999.
struct CasoDecimal {
    const char* texto;
    int enteros, decimales, escala;
    ErrorNumero error;
    int64_t valor;
};

// clang-format off
const CasoDecimal kCasosDecimal[] = {
    {"1,00",       6, 2, 2, ErrorNumero::Ninguno,   100},
    {"00,00",      2, 2, 2, ErrorNumero::Ninguno,   0},
    {" 05,00 ",    2, 2, 2, ErrorNumero::Ninguno,   500},
    {"12",         2, 2, 2, ErrorNumero::Ninguno,   1200},
    {",5",         2, 2, 2, ErrorNumero::Ninguno,   50},
    {"9999,999",   4, 3, 3, ErrorNumero::Ninguno,   9999999},
    {"0001,000",   1, 3, 3, ErrorNumero::Ninguno,   1000},   // leading zeros and trailing zeros do not count
    {"1,005",      6, 2, 2, ErrorNumero::Decimales, 0},
    {"10000,0",    4, 3, 3, ErrorNumero::Desborde,  0},
    {"",           6, 2, 2, ErrorNumero::Vacio,     0},
    {"   ",        6, 2, 2, ErrorNumero::Vacio,     0},
    {",",          6, 2, 2, ErrorNumero::Sintaxis,  0},
    {"1.00",       6, 2, 2, ErrorNumero::Sintaxis,  0},
    {"1,0,0",      6, 2, 2, ErrorNumero::Sintaxis,  0},
    {"-1",         6, 2, 2, ErrorNumero::Sintaxis,  0},
    {"1 0",        6, 2, 2, ErrorNumero::Sintaxis,  0},
    {"abc",        6, 2, 2, ErrorNumero::Sintaxis,  0},
    {"999999999999,99", 12, 2, 2, ErrorNumero::Ninguno, 99999999999999},
};
// clang-format on

TEST(EmuladorMontos, LeeDecimalesComoLosEscribeElPuntoDeVenta) {
    for (const CasoDecimal& c : kCasosDecimal) {
        const Numero n = leeDecimal(c.texto, c.enteros, c.decimales, c.escala);
        EXPECT_EQ(n.error, c.error) << '"' << c.texto << '"';
        // The value is compared only when no error is expected; on failure the row's 0 is never
        // checked.
        if (c.error == ErrorNumero::Ninguno) {
            EXPECT_EQ(n.valor, c.valor) << '"' << c.texto << '"';
        }
    }
}

TEST(EmuladorMontos, LeeEnterosConCerosALaIzquierda) {
    EXPECT_EQ(leeEntero("001", 3).valor, 1);
    EXPECT_EQ(leeEntero("000001", 6).valor, 1);
    // Width 3 holds at most three digits, so "1000" overflows while "001" fits and reads as 1.
    EXPECT_EQ(leeEntero("1000", 3).error, ErrorNumero::Desborde);
    EXPECT_EQ(leeEntero("1,0", 3).error, ErrorNumero::Sintaxis);
    EXPECT_EQ(leeEntero("", 3).error, ErrorNumero::Vacio);
}

TEST(EmuladorMontos, FormateaComoElPapel) {
    EXPECT_EQ(formateaMonto(0), "0,00");
    EXPECT_EQ(formateaMonto(5), "0,05");
    EXPECT_EQ(formateaMonto(-17), "-0,17");
    EXPECT_EQ(formateaMonto(123456789), "1.234.567,89");
    EXPECT_EQ(formateaMonto(INT64_MIN), "-92.233.720.368.547.758,08");
    EXPECT_EQ(formateaDecimal(1200, 2), "12,00");
    EXPECT_EQ(formateaDecimal(1500, 3), "1,500");
    EXPECT_EQ(formateaDecimal(7, 0), "7");
    EXPECT_EQ(ceros(42, 6), "000042");
    // A number wider than the width keeps only its low digits: 1234567 in six digits becomes
    // "234567".
    EXPECT_EQ(ceros(1234567, 6), "234567");
}

TEST(EmuladorMontos, RedondeaLaMitadLejosDelCero) {
    EXPECT_EQ(divideRedondeando(5, 10), 1);
    EXPECT_EQ(divideRedondeando(4, 10), 0);
    EXPECT_EQ(divideRedondeando(-5, 10), -1);
    // 15 / -10 is -1.5, which rounds away from zero to -2, the same rule that makes -5 / 10 come
    // out as -1.
    EXPECT_EQ(divideRedondeando(15, -10), -2);
}

TEST(EmuladorMontos, ElValorDelArticuloEsCantidadPorPrecioAlCentimo) {
    EXPECT_EQ(valorArticulo(1000, 1000), 100);                   // 1 x 1,00
    // Both arguments are at scale 3, so the product is at scale 6 and cents need a division by
    // 10^4: 1500 x 2345 = 3517500, divided by 10^4 is 351.75, which rounds to 352.
    EXPECT_EQ(valorArticulo(1500, 2345), 352);                   // 1,500 x 2,345 = 3,5175
    EXPECT_EQ(valorArticulo(1, 5), 0);                           // 0,001 x 0,005
    EXPECT_EQ(valorArticulo(9999999, 999999990), 999999890000);  // the largest item: 12 digits
}

}  // namespace
}  // namespace emulador
