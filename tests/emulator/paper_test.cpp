// The paper is 48 columns wide, whatever is printed on it.
#include "emulator/output/paper.h"

#include <gtest/gtest.h>

namespace emulador {
namespace {

// Each way of putting text on paper is fed more than 48 characters, and every line that comes out
// must still fit within kColumnas.
TEST(EmuladorPapel, NingunaLineaPasaDeCuarentaYOchoColumnas) {
    Papel papel;
    papel.texto(std::string(200, 'x'));
    papel.texto("una frase larga que no cabe en una sola línea de papel y se parte en los blancos");
    papel.centrado(std::string(60, 'c'));
    papel.columnas(std::string(45, 'i'), "12,00");
    papel.columnas("TOTAL", std::string(70, '9'));
    papel.linea(std::string(49, 'l'));
    for (const LineaImpresa& l : papel.lineas()) EXPECT_LE(l.texto.size(), kColumnas) << l.texto;
}

TEST(EmuladorPapel, ParteEnLosBlancosYRespetaLosSaltos) {
    // A trailing newline adds no empty last piece, while two newlines in a row keep a blank line
    // between.
    EXPECT_EQ(Papel::parte("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Papel::parte("a\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Papel::parte("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    // 40 a's, a blank and 20 b's make 61 characters, over 48, so the text splits at the blank and
    // the blank is dropped.
    const std::vector<std::string> partes = Papel::parte(std::string(40, 'a') + " " + std::string(20, 'b'));
    EXPECT_EQ(partes, (std::vector<std::string>{std::string(40, 'a'), std::string(20, 'b')}));
}

TEST(EmuladorPapel, ColumnasJustificaALosDosLados) {
    Papel papel;
    papel.documento(7);
    papel.columnas("TOTAL", "1,00");
    ASSERT_EQ(papel.lineas().size(), 1u);
    // "TOTAL" and "1,00" take 9 characters, so 39 spaces fill the line out to 48.
    EXPECT_EQ(papel.lineas()[0].texto, "TOTAL" + std::string(48 - 9, ' ') + "1,00");
    // The line carries the number set by the documento call made before it.
    EXPECT_EQ(papel.lineas()[0].coo, 7);
}

}  // namespace
}  // namespace emulador
