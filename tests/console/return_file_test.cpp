// The serial readings: the return file the library wrote, shown line by line.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QScrollBar>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "console/core/call/execution_cycle.h"
#include "tests/console/console_fixture.h"

class RetornoTest : public ConsolaTest {
  protected:
    // Each test starts with the parent folder present and nothing at the return path. remove_all
    // also clears the directory or socket that some tests leave behind.
    void SetUp() override {
        ConsolaTest::SetUp();
        ruta = rutaRetorno().toStdString();
        std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
        std::filesystem::remove_all(ruta);
    }
    void TearDown() override {
        std::filesystem::remove_all(ruta);
        ConsolaTest::TearDown();
    }
    // The file is written in binary, so CRLF endings and high bytes reach the console exactly as
    // given.
    void escribir(const std::string& bytes) { std::ofstream(ruta, std::ios::binary) << bytes; }
    // No cursor attribute on the execute button means the busy cursor set during the click has
    // been restored.
    bool cursorNormal() { return !control<QPushButton>("btnExecutar")->testAttribute(Qt::WA_SetCursor); }
    QPushButton* boton() { return control<QPushButton>("cmdRetorno"); }

    std::string ruta;
};

TEST_F(RetornoTest, SerialReadingShowsTheFileLineByLine) {
    const struct {
        std::string bytes;
        const char* memo;
    } casos[] = {
        {"LECTURA X\r\nVENTAS 12,00\r\nFIN\r\n", "LECTURA X\nVENTAS 12,00\nFIN"},
        {"uno\ndos\ntres", "uno\ndos\ntres"},  // the last line without a break is kept
        {"caf\xE9\n\nfin\n", "café\n\nfin"},   // Windows-1252; an empty line inside stays
    };
    // CRLF and LF both split lines. A final break adds no empty line, a last line without one is
    // kept, and bytes are read as Windows-1252.
    for (const auto& caso : casos) {
        escribir(caso.bytes);
        clicYEjecutar("FiscalVE_LecturaXSerial(-)");
        EXPECT_EQ(memoRetorno(), QString::fromUtf8(caso.memo));
        EXPECT_TRUE(boton()->isEnabled());
        EXPECT_TRUE(cursorNormal());
    }
    EXPECT_TRUE(cajas.empty());
    // The same file after the printed reading is not read.
    clicYEjecutar("FiscalVE_LecturaX(-)");
    EXPECT_TRUE(memoRetorno().isEmpty());
    EXPECT_FALSE(boton()->isEnabled());
}

TEST_F(RetornoTest, EmptyOrMissingFileShowsNothingAndSaysNothing) {
    escribir("");
    clicYEjecutar("FiscalVE_LecturaMemoriaFiscalSerialFecha(+)");
    EXPECT_TRUE(memoRetorno().isEmpty());
    EXPECT_FALSE(boton()->isEnabled());
    std::filesystem::remove(ruta);
    // ejecutar() repeats the selected entry, so the missing-file and directory cases use the same
    // serial entry as the empty-file case.
    ejecutar();
    EXPECT_TRUE(memoRetorno().isEmpty());
    EXPECT_FALSE(boton()->isEnabled());
    std::filesystem::create_directory(ruta);  // a directory of that name is no file
    ejecutar();
    EXPECT_FALSE(boton()->isEnabled());
    EXPECT_TRUE(cajas.empty());
}

TEST_F(RetornoTest, FailingReadingLeavesTheFileUnread) {
    escribir("viejo\n");
    // The library reports -28. The worded message goes to a box, the old file is not shown, and
    // the call was still made with "0001" and "0005".
    guion("FiscalVE_LecturaMemoriaFiscalSerialReduccion").retornos = {-28};
    clicYEjecutar("FiscalVE_LecturaMemoriaFiscalSerialReduccion(+)");
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto, "No hay informaciones para serem impresas. Verifícalo por favor.");
    EXPECT_TRUE(memoRetorno().isEmpty());
    EXPECT_FALSE(boton()->isEnabled());
    EXPECT_TRUE(cursorNormal());
    EXPECT_EQ(g->de("FiscalVE_LecturaMemoriaFiscalSerialReduccion")[0].argumentos,
              (std::vector{texto("0001"), texto("0005")}));
}

TEST_F(RetornoTest, FileThatCannotBeOpenedIsWarned) {
    // A socket exists but no one can open it, whoever runs the test.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    // The size check keeps strcpy inside sun_path.
    ASSERT_LT(ruta.size(), sizeof direccion.sun_path);
    std::strcpy(direccion.sun_path, ruta.c_str());
    // bind leaves a socket node at the return path, which cannot be opened as a file and so
    // triggers the warning box.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion), 0);
    clicYEjecutar("FiscalVE_LecturaXSerial(-)");
    ::close(s);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].titulo, "Atención");
    EXPECT_EQ(cajas[0].icono, Icono::Advertencia);
    EXPECT_EQ(cajas[0].texto, "Hay un error al abrir el archivo Returno.txt. Verificálo, por favor.");
    EXPECT_FALSE(boton()->isEnabled());
    EXPECT_TRUE(cursorNormal());
}

TEST_F(RetornoTest, ReadErrorEndsTheClickInTheErrorBox) {
    // Reading this process's memory from address 0 fails with EIO.
    std::filesystem::create_symlink("/proc/self/mem", ruta);
    w->stsBarPanel[2]->setText("antes");
    clicYEjecutar("FiscalVE_LecturaXSerial(-)");
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].titulo, "consola-fiscal");
    EXPECT_EQ(cajas[0].icono, Icono::Error);
    EXPECT_EQ(cajas[0].texto, "I/O error 5.");
    EXPECT_EQ(lineaEstado(), "antes");
    EXPECT_FALSE(boton()->isEnabled());
    EXPECT_TRUE(cursorNormal());
}

TEST_F(RetornoTest, LongFileEndsOnePageAboveTheEnd) {
    std::string bytes;
    // 200 CRLF lines, far more than one page.
    for (int i = 1; i <= 200; ++i) bytes += "linea " + std::to_string(i) + "\r\n";
    escribir(bytes);
    clicYEjecutar("FiscalVE_LecturaXSerial(-)");
    const QScrollBar* barra = control<QPlainTextEdit>("memoRetorno")->verticalScrollBar();
    EXPECT_EQ(control<QPlainTextEdit>("memoRetorno")->blockCount(), 200);
    // One click above the thumb: a page up from the end, not the top.
    EXPECT_GT(barra->maximum(), 2 * barra->pageStep());
    // After loading, the bar sits between half a page and two pages above its maximum, so the last
    // lines are not at the bottom.
    EXPECT_LT(barra->value(), barra->maximum() - barra->pageStep() / 2);
    EXPECT_GE(barra->value(), barra->maximum() - 2 * barra->pageStep());
}
