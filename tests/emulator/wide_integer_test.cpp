// The 128-bit integer that the 32-bit FiscalVE32.dll computes receipts with
// answers what the compiler's own __int128 answers, operation by operation:
// chosen edge cases, then random operands of every size, with a fixed seed.
#include "emulator/model/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace emulador {
namespace {

__extension__ typedef __int128 Nativo;
__extension__ typedef unsigned __int128 NativoSinSigno;

// From one to the other by the bits alone, so that no operation under test
// takes part in the comparison.
Nativo nativo(Int128 v) {
    return static_cast<Nativo>(static_cast<NativoSinSigno>(v.high()) << 64 | v.low());
}

Int128 nuestro(Nativo v) {
    const auto u = static_cast<NativoSinSigno>(v);
    return Int128::fromHalves(static_cast<uint64_t>(u >> 64), static_cast<uint64_t>(u));
}

std::string texto(Nativo v) {
    if (v == 0) return "0";
    const bool negativo = v < 0;
    auto u = static_cast<NativoSinSigno>(v);
    if (negativo) u = ~u + 1;
    std::string s;
    for (; u > 0; u /= 10) s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
    return negativo ? "-" + s : s;
}

// Every operation the receipt's arithmetic uses, on one pair.
void comparaOperaciones(Nativo a, Nativo b) {
    const Int128 x = nuestro(a), y = nuestro(b);
    SCOPED_TRACE(texto(a) + " y " + texto(b));
    ASSERT_EQ(texto(nativo(x)), texto(a));
    EXPECT_EQ(texto(nativo(x + y)), texto(a + b));
    EXPECT_EQ(texto(nativo(x - y)), texto(a - b));
    EXPECT_EQ(texto(nativo(-x)), texto(-a));
    if (b != 0) {
        EXPECT_EQ(texto(nativo(x / y)), texto(a / b));
        EXPECT_EQ(texto(nativo(x % y)), texto(a % b));
    }
    EXPECT_EQ(x < y, a < b);
    EXPECT_EQ(x > y, a > b);
    EXPECT_EQ(x <= y, a <= b);
    EXPECT_EQ(x >= y, a >= b);
    EXPECT_EQ(x == y, a == b);
    EXPECT_EQ(static_cast<int64_t>(x), static_cast<int64_t>(a));
}

TEST(EmuladorEntero128, ProductosDeDosEnterosDe64BitsComoElNativo) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const int64_t casos[] = {0,
                             1,
                             -1,
                             2,
                             -2,
                             10000,
                             -10000,
                             99999999999999,
                             -99999999999999,
                             kMax,
                             kMin,
                             kMax - 1,
                             kMin + 1,
                             int64_t{1} << 32,
                             -(int64_t{1} << 32),
                             (int64_t{1} << 32) - 1};
    for (const int64_t a : casos)
        for (const int64_t b : casos) {
            const Nativo producto = static_cast<Nativo>(a) * b;
            EXPECT_EQ(texto(nativo(Int128(a) * b)), texto(producto));
            comparaOperaciones(producto, b);
            comparaOperaciones(a, b);
            if (HasFailure()) return;
        }
}

TEST(EmuladorEntero128, OperandosAlAzarComoElNativo) {
    std::mt19937_64 azar(20260214);
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        // Operands of every width, so that both halves and the carries between
        // them are exercised.
        const int bitsA = static_cast<int>(azar() % 127), bitsB = static_cast<int>(azar() % 64);
        auto operando = [&](int bits) {
            const auto valor = (static_cast<NativoSinSigno>(azar()) << 64 | azar()) >> (127 - bits);
            return azar() % 2 ? -static_cast<Nativo>(valor) : static_cast<Nativo>(valor);
        };
        comparaOperaciones(operando(bitsA), operando(bitsB));
    }
}

TEST(EmuladorEntero128, LaDivisionPorCeroDaCero) {
    EXPECT_EQ(Int128(5) / 0, Int128(0));
    EXPECT_EQ(Int128(5) % 0, Int128(0));
}

}  // namespace
}  // namespace emulador
