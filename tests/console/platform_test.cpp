// The small layers under the console: integer conversion, Windows-1252, the
// output buffers and the worded codes.
#include <gtest/gtest.h>

#include <QString>

#include "common/console_error.h"
#include "common/cp1252.h"
#include "console/core/call/return_messages.h"
#include "console/core/call/status_texts.h"
#include "console/core/catalogue/integer_conversion.h"
#include "console/ui/execution.h"

// Accepted forms include leading spaces, a sign, leading zeros and the "$", "x" and "0x" hex
// prefixes, up to both ends of the int32 range.
TEST(StrToInt, AcceptsWhatTheToolkitAccepts) {
    const struct {
        const char* texto;
        int32_t valor;
    } casos[] = {
        {"12", 12},
        {" 12", 12},
        {"   -7", -7},
        {"+5", 5},
        {"05", 5},
        {"$1F", 31},
        {"x10", 16},
        {"0x10", 16},
        {"-$10", -16},
        {"0X7fffffff", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(StrToInt(QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

TEST(StrToInt, RefusesWithTheToolkitsText) {
    // Refused forms include a trailing or embedded space, a leading tab, decimals, values outside
    // int32 in decimal or hex, and a prefix or sign with no digits.
    for (const char* texto : {"", "12 ", "abc", "2,5", "1.0", "2147483648", "-2147483649", "$", "0x", "+", " ", "1 2",
                              "\t12", "$80000000", "12a"}) {
        try {
            StrToInt(QString::fromUtf8(texto));
            ADD_FAILURE() << "accepted '" << texto << "'";
        } catch (const ConsoleError& e) {
            // The message quotes the input as given, even when that input is empty.
            EXPECT_EQ(std::string(e.what()), "'" + std::string(texto) + "' is not a valid integer value");
        }
    }
}

TEST(Cp1252, EncodesAndDecodesTheConsolesTexts) {
    EXPECT_EQ(cp1252::fromUtf8("Teléfono €"),
              "Tel\xE9"
              "fono \x80");
    EXPECT_EQ(cp1252::fromUtf8("日本"), "??");
    EXPECT_EQ(cp1252::toUtf8("Dir\xE9"
                             "cci\xF3n \x80\x81"),
              "Dirécción €\xC2\x81");
    // Every one of the 256 bytes survives toUtf8 followed by fromUtf8, including a byte passed
    // through as in the "\x81" case above.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(byte)), byte) << b;
    }
}

TEST(Espacios, MakesNPlusOneBlanksAndShowsUpToTheZero) {
    // Espacios(n) makes n+1 blanks followed by a zero, so Espacios(6) has seven blanks and '\0' at
    // index 7.
    EXPECT_EQ(Espacios(0), " ");
    EXPECT_EQ(Espacios(6), "       ");
    EXPECT_EQ(Espacios(6).c_str()[7], '\0');
    std::string b = Espacios(6);
    EXPECT_EQ(textoMostrado(b), "       ");  // nothing written: all seven blanks
    b.replace(0, 4, std::string("12\0x", 4));
    // textoMostrado stops at the first zero: after "12\0x" is written over the start, only "12"
    // shows.
    EXPECT_EQ(textoMostrado(b), "12");
}

TEST(MensajeRetorno, WordsTheListedCodesOnly) {
    EXPECT_EQ(MensajeRetorno(1), "Función ejecutada con éxito.");
    EXPECT_EQ(MensajeRetorno(-6), "La impresora fiscal está colgada o desconectada.  Verifícalo por favor.");
    EXPECT_EQ(MensajeRetorno(-26), "La transación ya fue efectuada!.  Verifícalo por favor.");
    EXPECT_EQ(MensajeRetorno(-28), "No hay informaciones para serem impresas. Verifícalo por favor.");
    int conTexto = 0;
    for (int codigo = -40; codigo <= 40; ++codigo) conTexto += MensajeRetorno(codigo).isEmpty() ? 0 : 1;
    // Exactly 20 codes from -40 to 40 have a text. Unlisted codes, including the int32 extremes,
    // give an empty string.
    EXPECT_EQ(conTexto, 20);
    for (int codigo : {-27, -9, -17, 2, -29, INT32_MIN, INT32_MAX}) EXPECT_TRUE(MensajeRetorno(codigo).isEmpty());
}

TEST(TextosSt3, CoverOneTo218But216) {
    EXPECT_EQ(textosSt3().size(), 217u);
    for (int codigo = -1; codigo <= 220; ++codigo)
        EXPECT_EQ(textoSt3(codigo).has_value(), codigo >= 1 && codigo <= 218 && codigo != 216) << codigo;
    // Codes 103 and 113 share the same text.
    EXPECT_EQ(textoSt3(103), textoSt3(113));
    EXPECT_EQ(*textoSt3(165), "DESCRIPCIÓN DEL PRIMER ARTÍCULO DEL BILLETE DE PASAJE DIFERENTE DE \"TARIFA\"");
}
