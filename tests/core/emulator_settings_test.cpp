// The section "Emulador" as the console reads and writes it: one table of
// keys, each value read as the emulator reads it, a write that changes only
// that value, refusals that leave the file alone, the library told apart by
// its version, and the reload kept as a record.
#include "console/core/printer/emulator_settings.h"

#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>
#include <filesystem>
#include <set>

#include "common/ini_file.h"
#include "tests/common/temp_dir.h"
#include "tests/core/core_fixture.h"

namespace {

// Builds the path from XDG_CONFIG_HOME, which the test main sets to a temporary directory for the
// whole run, so each test's ini lands there and never in the user's own configuration.
std::string rutaIni() {
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/fiscalve32/FISCALVE32.ini";
}

// Every switch present, spelt and spaced in ways a hand edit leaves.
const std::string kIni =
    "; configuraci\xf3n de pruebas\r\n"
    "[Sistema]\r\n"
    "Puerta=COM1\r\n"
    "Path=\r\n"
    "EmulMFD=1\r\n"
    "\r\n"
    "[emulador]\r\n"
    "Papel = poco\r\n"
    "TAPA=0\r\n"
    "Apagada=0\r\n"
    "ErrorReloj=0\r\n"
    "Demora=0\r\n"
    "DesfaseReloj=0\r\n"
    "; comentario\r\n"
    "\r\n"
    "[Otra]\r\n"
    "Papel=no se toca\r\n";

// Each test starts from a fresh copy of kIni, with its directory created first, because a write
// refuses to create a missing file. TearDown sets mode 0644 again, which the read-only test takes
// away, and deletes the file so that no test sees another's edits.
class EmuladorTest : public NucleoTest {
  protected:
    void SetUp() override {
        NucleoTest::SetUp();
        std::filesystem::create_directories(std::filesystem::path(rutaIni()).parent_path());
        escribirArchivo(rutaIni(), kIni);
    }
    void TearDown() override {
        ::chmod(rutaIni().c_str(), 0644);
        std::filesystem::remove(rutaIni());
    }
};

}  // namespace

// Takes the documentation's text from the heading sentence up to "## Files", then collects the
// first-column backtick key of each table row in it. It also checks that every key except an
// Identidad one offers at least two options to choose from.
TEST(ClavesEmulador, LaTablaEsLaDelDocumento) {
    // Every key the window offers is one docs/emulador.md describes, and
    // every key of its section's tables is offered.
    QFile doc(QStringLiteral(DOCS_DIR "/emulador.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(doc.readAll());
    const qsizetype inicio = texto.indexOf(QStringLiteral("Section `[Emulador]` belongs"));
    const QString seccion = texto.mid(inicio, texto.indexOf(QStringLiteral("## Files")) - inicio);
    std::set<QString> documentadas;
    static const QRegularExpression kFila(QStringLiteral("^\\| `(\\w+)` \\|"), QRegularExpression::MultilineOption);
    for (auto it = kFila.globalMatch(seccion); it.hasNext();) documentadas.insert(it.next().captured(1));
    std::set<QString> enTabla;
    for (const ClaveEmulador& c : clavesEmulador()) {
        enTabla.insert(QString::fromLatin1(c.clave));
        if (c.clase != ClaveEmulador::Clase::Identidad) {
            EXPECT_GE(c.opciones.size(), 2u) << c.clave;
        }
    }
    for (int i = 1; i <= 3; ++i) enTabla.erase(QStringLiteral("Cliche%1").arg(i));
    documentadas.erase(QStringLiteral("Cliche1"));  // "`Cliche1`..`Cliche3`"
    // Recording a program's traffic is no fault to throw: whoever records sets it.
    documentadas.erase(QStringLiteral("Sesion"));
    EXPECT_EQ(enTabla, documentadas);
}

// Each case reads a raw ini value the way the emulator does and expects the index of the option
// with that value; nullptr means the expected index is -1. From the table: "Poco" finds "poco", so
// case is ignored; "mucho" falls to the "" option; "si" and "01" make Tapa "0"; " 2000 " is
// trimmed to 2000; "abc" and "+5" read as 0; "1234" is a number no option offers, so it gets -1.
TEST(ClavesEmulador, CadaValorValeLoQueLeeElEmulador) {
    struct Caso {
        const char* clave;
        const char* valor;
        const char* opcion;  // the option's value; nullptr for none
    };
    const Caso kCasos[] = {
        {"Papel", "", ""},
        {"Papel", "poco", "poco"},
        {"Papel", "AGOTADO", "agotado"},
        {"Papel", "Poco", "poco"},
        {"Papel", "mucho", ""},
        {"Tapa", "1", "1"},
        {"Tapa", "0", "0"},
        {"Tapa", "si", "0"},
        {"Tapa", "01", "0"},
        {"Apagada", "1", "1"},
        {"ErrorReloj", "", "0"},
        {"Demora", "500", "500"},
        {"Demora", " 2000 ", "2000"},
        {"Demora", "abc", "0"},
        {"Demora", "1234", nullptr},
        {"DesfaseReloj", "-86400", "-86400"},
        {"DesfaseReloj", "86400", "86400"},
        {"DesfaseReloj", "+5", "0"},
    };
    for (const Caso& c : kCasos) {
        const ClaveEmulador* clave = buscarClaveEmulador(c.clave);
        ASSERT_NE(clave, nullptr) << c.clave;
        const int i = opcionVigente(*clave, c.valor);
        if (c.opcion == nullptr) {
            EXPECT_EQ(i, -1) << c.clave << "=" << c.valor;
            continue;
        }
        ASSERT_GE(i, 0) << c.clave << "=" << c.valor;
        EXPECT_STREQ(clave->opciones[static_cast<std::size_t>(i)].valor, c.opcion) << c.clave << "=" << c.valor;
    }
}

// The file is read again before each write, so writes pile up. The expected text changes only the
// characters between "=" plus its spaces and the CRLF. It keeps the key's spelling as the file has
// it (TAPA for Tapa), the " = " around Papel, the comment and the other sections. The search
// starts at "[emulador]", so the line found is never the Papel of [Otra].
TEST_F(EmuladorTest, EscribirCambiaSoloEseValor) {
    // Each option of each switch, one at a time, on the same file: only the
    // value of that key changes, in the section "Emulador" alone.
    for (const ClaveEmulador& c : clavesEmulador()) {
        for (const OpcionClave& o : c.opciones) {
            const std::string antes = *leerArchivo(rutaIni());
            QString error;
            ASSERT_TRUE(escribirClaveEmulador(c.clave, o.valor, &error)) << error.toStdString();
            std::string esperado = antes;
            const std::size_t seccion = esperado.find("[emulador]");
            std::size_t linea = esperado.find(std::string(std::string_view(c.clave) == "Tapa" ? "TAPA" : c.clave) +
                                                  (std::string_view(c.clave) == "Papel" ? " = " : "="),
                                              seccion);
            ASSERT_NE(linea, std::string::npos) << c.clave;
            linea = esperado.find('=', linea) + 1;
            while (esperado[linea] == ' ') ++linea;
            esperado.replace(linea, esperado.find("\r\n", linea) - linea, o.valor);
            EXPECT_EQ(*leerArchivo(rutaIni()), esperado) << c.clave << "=" << o.valor;
            EXPECT_EQ(leerClaveEmulador(c.clave).valor, o.valor);
        }
    }
}

// A missing key is expected after the section's last key and before its trailing comment and blank
// line. From then on it reads back as present, while a key never written ("Marca") does not.
TEST_F(EmuladorTest, UnaClaveQueFaltaSeAgregaASuSeccion) {
    QString error;
    ASSERT_TRUE(escribirClaveEmulador("NumeroSerie", "ZZ0000001", &error));
    std::string esperado = kIni;
    esperado.insert(esperado.find("; comentario"), "NumeroSerie=ZZ0000001\r\n");
    EXPECT_EQ(*leerArchivo(rutaIni()), esperado);
    EXPECT_EQ(leerClaveEmulador("NumeroSerie").valor, "ZZ0000001");
    EXPECT_TRUE(leerClaveEmulador("NumeroSerie").presente);
    EXPECT_FALSE(leerClaveEmulador("Marca").presente);
}

// With mode 0444 the write is refused. The error names the cause and the exact assignment that was
// not made, and the file keeps every byte of kIni.
TEST_F(EmuladorTest, ArchivoDeSoloLecturaNoSeToca) {
    ::chmod(rutaIni().c_str(), 0444);
    QString error;
    EXPECT_FALSE(escribirClaveEmulador("Papel", "agotado", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("solo lectura"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("«Papel=agotado»"))) << error.toStdString();
    EXPECT_EQ(*leerArchivo(rutaIni()), kIni);
}

// With no file the write fails and does not create one.
TEST_F(EmuladorTest, SinArchivoNoSeInventaUno) {
    std::filesystem::remove(rutaIni());
    QString error;
    EXPECT_FALSE(escribirClaveEmulador("Tapa", "1", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no existe el archivo de configuración"))) << error.toStdString();
    EXPECT_FALSE(std::filesystem::exists(rutaIni()));
}

// Only version "1.0.0" counts as the emulator. With it, EmulMFD=0 in [Sistema] gives
// EmuladorApagado, and a missing file gives SinConfiguracion. An empty or other version gives
// OtraLibreria while the file is intact. Only the Emulador situation has no text to show.
TEST_F(EmuladorTest, LaLibreriaSeConocePorSuVersion) {
    EXPECT_EQ(situacionEmulador(QStringLiteral("1.0.0")), SituacionEmulador::Emulador);
    EXPECT_EQ(situacionEmulador(QStringLiteral("")), SituacionEmulador::OtraLibreria);
    EXPECT_EQ(situacionEmulador(QStringLiteral("2.5")), SituacionEmulador::OtraLibreria);
    EXPECT_TRUE(textoSituacion(SituacionEmulador::OtraLibreria).contains(QStringLiteral("no es el emulador")));
    ini::writeString(rutaIni(), "Sistema", "EmulMFD", "0");
    EXPECT_EQ(situacionEmulador(QStringLiteral("1.0.0")), SituacionEmulador::EmuladorApagado);
    std::filesystem::remove(rutaIni());
    EXPECT_EQ(situacionEmulador(QStringLiteral("1.0.0")), SituacionEmulador::SinConfiguracion);
    EXPECT_TRUE(textoSituacion(SituacionEmulador::Emulador).isEmpty());
}

// registroCambio only builds a record: origin Configuracion, the section, key and value, no
// function and no return.
TEST_F(EmuladorTest, ElCambioYLaRecargaSonRegistros) {
    const RegistroLlamada cambio = registroCambio("Papel", "agotado");
    EXPECT_EQ(cambio.origen, OrigenLlamada::Configuracion);
    EXPECT_EQ(cambio.cambio, (CambioConfiguracion{"Emulador", "Papel", "agotado"}));
    EXPECT_TRUE(cambio.funcion.empty());
    EXPECT_FALSE(cambio.retorno);

    // With -6 scripted as the return of FiscalVE_ReloadINIFile, the reload must make exactly that
    // one call. Its record carries -6, and textoRecarga joins the number to its message.
    g->guiones["FiscalVE_ReloadINIFile"].retornos = {-6};
    const RegistroLlamada r = recargarConfiguracion(*api, interlocutor);
    ASSERT_EQ(g->llamadas.size(), 1u);
    EXPECT_EQ(g->llamadas[0].funcion, "FiscalVE_ReloadINIFile");
    EXPECT_EQ(r.origen, OrigenLlamada::Recarga);
    EXPECT_EQ(r.funcion, "FiscalVE_ReloadINIFile");
    EXPECT_EQ(r.retorno, -6);
    EXPECT_EQ(interlocutor.antes, 1);
    EXPECT_TRUE(textoRecarga(r).contains(QStringLiteral("respondió -6, La impresora fiscal está colgada")))
        << textoRecarga(r).toStdString();
}
