// The paper read as lines from anywhere in it, the documents told apart by
// the paper's own lines, and the file followed through growth, replacement,
// truncation and absence.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "console/core/printer/paper_file.h"
#include "console/core/printer/paper_follower.h"
#include "tests/common/temp_dir.h"

namespace {

// Decodes each line's bytes through textoLinea, the same conversion the paper view uses.
QStringList textos(const std::vector<LineaPapel>& lineas) {
    QStringList r;
    for (const auto& l : lineas) r << textoLinea(l.bytes);
    return r;
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and closed
// before the follower looks. Append mode also creates the file when it is missing.
void agregar(const std::string& ruta, const std::string& texto) {
    std::ofstream(ruta, std::ios::binary | std::ios::app) << texto;
}

// A sale receipt and an X report as the emulator prints them.
const std::string kFactura =
    "          EMULADOR DE IMPRESORA FISCAL\n"
    "                RIF J-00000000-0\n"
    "------------------------------------------------\n"
    "RIF/C.I.: 10.123.154-98\n"
    "------------------------------------------------\n"
    "                    FACTURA\n"
    "FACTURA: 00000001              FECHA: 05-03-2024\n"
    "COO: 000001                       HORA: 09:05:07\n"
    "------------------------------------------------\n"
    "001 123 Producto de Prueba\n"
    "------------------------------------------------\n"
    "MH                                    1FC1300001\n";
// kFactura has 12 lines, so in kFactura + kLecturaX this document starts at index 12. Both
// documents end in the "MH … serial" line that closes a document.
const std::string kLecturaX =
    "          EMULADOR DE IMPRESORA FISCAL\n"
    "------------------------------------------------\n"
    "                   LECTURA X\n"
    "COO: 000002                 05-03-2024 09:06:00\n"
    "------------------------------------------------\n"
    "VENTA BRUTA                                 1,00\n"
    "------------------------------------------------\n"
    "MH                                    1FC1300001\n";

}  // namespace

// One file content with the lines expected from it; nombre names the test instance and its
// printout.
struct CasoLineas {
    const char* nombre;
    std::string contenido;
    std::vector<QString> lineas;
};
// Makes gtest print only the case name instead of dumping the content's bytes.
void PrintTo(const CasoLineas& c, std::ostream* os) {
    *os << c.nombre;
}

class LineasPapel : public ::testing::TestWithParam<CasoLineas> {};

// Forwards and backwards, from every line, the same lines.
TEST_P(LineasPapel, AdelanteYAtrasLasMismas) {
    const CasoLineas& caso = GetParam();
    DirectorioTemporal dir;
    escribirArchivo(dir.ruta() + "Papel.txt", caso.contenido);
    LectorPapel l;
    ASSERT_TRUE(l.abrir(QString::fromStdString(dir.ruta() + "Papel.txt"), nullptr));
    // Up to 1000 lines from offset 0 is more than any case holds, so this is every line of the
    // file.
    const auto todas = l.lineasDesde(0, 1000);
    ASSERT_EQ(textos(todas), QStringList(caso.lineas.begin(), caso.lineas.end()));
    const int n = static_cast<int>(todas.size());
    // For each line i of n, three ways back must reach the line's start: asking for the last n-i
    // lines, going up n-i lines from the end, and going up one line from the next line's start.
    // Every byte offset inside [inicio, fin) must map back to inicio, and reading one line from
    // inicio must give that line alone.
    for (int i = 0; i < n; ++i) {
        const auto& linea = todas[static_cast<std::size_t>(i)];
        EXPECT_EQ(l.inicioUltimas(n - i), linea.inicio) << i;
        EXPECT_EQ(l.subir(l.tamano(), n - i), linea.inicio) << i;
        if (i > 0) {
            EXPECT_EQ(l.subir(linea.inicio, 1), todas[static_cast<std::size_t>(i - 1)].inicio) << i;
        }
        for (qint64 p = linea.inicio; p < linea.fin; ++p) EXPECT_EQ(l.inicioDeLinea(p), linea.inicio) << p;
        EXPECT_EQ(textos(l.lineasDesde(linea.inicio, 1)), QStringList{textoLinea(linea.bytes)});
    }
    // Going up from offset 0 stays at 0, and asking for more lines than the file has gives 0.
    EXPECT_EQ(l.subir(0, 3), 0);
    EXPECT_EQ(l.inicioUltimas(n + 5), 0);
}

// Skipping empty parts is right only for texts with no blank lines, such as the two documents.
std::vector<QString> lineasDe(const std::string& texto) {
    std::vector<QString> r;
    for (const QString& l : QString::fromStdString(texto).split(u'\n', Qt::SkipEmptyParts)) r.push_back(l);
    return r;
}

// "lineasVacias" shows that a final newline ends a line without opening an empty one, while a
// blank line before it still counts. "sinSaltoFinal" shows that a last line without a newline is
// still read. The Windows-1252 literal is split after \xc9 and \xd1 because a hex escape would
// otherwise swallow the hex digit D that follows.
const CasoLineas kCasosLineas[] = {
    {"vacio", "", {}},
    {"una", "uno\n", {"uno"}},
    {"sinSaltoFinal", "uno\ndos", {"uno", "dos"}},
    {"lineasVacias", "\n\nuno\n\n", {"", "", "uno", ""}},
    {"windows1252",
     "CR\xc9"
     "DITO\n\xd1"
     "\n",
     {"CRÉDITO", "Ñ"}},
    {"documentos", kFactura + kLecturaX, lineasDe(kFactura + kLecturaX)},
};

// The case name becomes the instance's suffix, as in Papel/LineasPapel.vacio.
INSTANTIATE_TEST_SUITE_P(Papel, LineasPapel, ::testing::ValuesIn(kCasosLineas),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// Five lines hold only if 200,000 minus three pieces is more than zero and no more than one piece,
// that is with kMaximoLineaPapel from 50,000 up to 66,666. A change to that constant needs this
// test's numbers changed too. Going up one line from "fin" must land on the start of the last
// piece, not on offset 0.
TEST(LectorPapel, UnaLineaSinFinSeLeeEnPedazos) {
    // Not a paper: one line of 200,000 bytes. It is read in pieces, never
    // whole, and every piece is found again going back.
    DirectorioTemporal dir;
    escribirArchivo(dir.ruta() + "Papel.txt", std::string(200000, 'x') + "\nfin\n");
    LectorPapel l;
    ASSERT_TRUE(l.abrir(QString::fromStdString(dir.ruta() + "Papel.txt"), nullptr));
    const auto lineas = l.lineasDesde(0, 10);
    ASSERT_EQ(lineas.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(lineas[i].bytes.size(), kMaximoLineaPapel);
    EXPECT_EQ(lineas[3].bytes.size(), 200000 - 3 * kMaximoLineaPapel);
    EXPECT_EQ(lineas[4].bytes, "fin");
    EXPECT_EQ(l.inicioUltimas(1), lineas[4].inicio);
    EXPECT_EQ(l.subir(lineas[4].inicio, 1), 3 * kMaximoLineaPapel);
}

// Both a directory at the path and a missing path must fail to open, and the directory case must
// give an error text.
TEST(LectorPapel, NoAbreLoQueNoEsUnArchivo) {
    DirectorioTemporal dir;
    std::filesystem::create_directory(dir.ruta() + "Papel.txt");
    LectorPapel l;
    QString error;
    EXPECT_FALSE(l.abrir(QString::fromStdString(dir.ruta() + "Papel.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(l.abrir(QString::fromStdString(dir.ruta() + "no-hay.txt"), &error));
}

// Per the cases, a closing line starts exactly with "MH" followed by a space and ends in a
// non-space. A trailing or leading space, "MHX", a bare "MH" or a line one column wider are all
// refused.
TEST(DocumentosPapel, ElCierreSeparaYLaCabeceraDiceQueEs) {
    struct Caso {
        const char* linea;
        bool cierre;
    };
    const Caso kCasos[] = {
        {"MH                                    1FC1300001", true},
        {"MH 1", true},
        {"MH                                    1FC1300001 ", false},
        {"MHX                                   1FC1300001", false},
        {"MH", false},
        {" MH                                   1FC1300001", false},
        {"MH                                      1FC13000012", false},  // 49 columns
    };
    for (const Caso& c : kCasos) EXPECT_EQ(esCierreDocumento(c.linea), c.cierre) << c.linea;

    DirectorioTemporal dir;
    escribirArchivo(dir.ruta() + "Papel.txt", kFactura + kLecturaX);
    LectorPapel l;
    ASSERT_TRUE(l.abrir(QString::fromStdString(dir.ruta() + "Papel.txt"), nullptr));
    const auto lineas = l.lineasDesde(0, 100);
    // Index 0 is the sale receipt. Its title is the centred "FACTURA", not the "FACTURA: 00000001"
    // line, and its COO is the digits after "COO:".
    const auto factura = leerCabecera(lineas, 0);
    ASSERT_TRUE(factura);
    EXPECT_EQ(factura->titulo, "FACTURA");
    EXPECT_EQ(factura->coo, "000001");
    const auto lectura = leerCabecera(lineas, 12);
    ASSERT_TRUE(lectura);
    EXPECT_EQ(lectura->titulo, "LECTURA X");
    EXPECT_EQ(lectura->coo, "000002");
    // From inside a document no head is found past its end.
    EXPECT_FALSE(leerCabecera(lineas, 9));
}

namespace {

// Runs the event loop until `hecho` holds or five seconds pass.
template <typename F>
bool esperar(F hecho) {
    // Each pass lets queued events, the file watcher's among them, run for at most 50 ms. The last
    // check is made again after the loop, so a condition met right at the deadline still counts.
    QElapsedTimer reloj;
    reloj.start();
    while (!hecho() && reloj.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return hecho();
}

}  // namespace

// Members are built in declaration order, so dir exists before ruta uses it. The follower's lambda
// returns the current ruta, so a later assignment changes which file is followed. The follower is
// built before the "impresora" directory exists, so it starts with no folder.
class SeguidorPapelTest : public ::testing::Test {
  protected:
    SeguidorPapelTest()
        : ruta(dir.ruta() + "impresora/Papel.txt"), seguidor([this] { return QString::fromStdString(ruta); }) {
        QObject::connect(&seguidor, &SeguidorPapel::cambio, [this](SeguidorPapel::Suceso s) { sucesos.push_back(s); });
    }
    // All lines the follower's own reader sees, for comparing after each step.
    QStringList todas() const { return textos(seguidor.lector().lineasDesde(0, 1000)); }

    DirectorioTemporal dir;
    std::string ruta;
    SeguidorPapel seguidor;
    std::vector<SeguidorPapel::Suceso> sucesos;
};

// The steps share one follower and one file, each step starting where the last left off, with a
// single revisar after each. Truncating to 4 bytes keeps "uno\n". Rewriting at the same or a
// greater length must still be reported as Truncado, so size alone does not decide it. A rename
// over the path is Reemplazado. Removal gives Cerrado with Desaparecio, and a directory in its
// place gives Cerrado with Ilegible and leaves an error text.
TEST_F(SeguidorPapelTest, CadaCambioDelArchivoSeNombra) {
    using E = SeguidorPapel::Estado;
    using S = SeguidorPapel::Suceso;
    // Step by step, what happens to the file and what the follower must say.
    struct Paso {
        const char* que;
        std::function<void()> hacer;
        S suceso;
        E estado;
        QStringList lineas;
    };
    const std::string carpeta = dir.ruta() + "impresora/";
    const std::string otro = dir.ruta() + "otro.txt";
    const Paso kPasos[] = {
        {"sin carpeta", [] {}, S::Ninguno, E::SinCarpeta, {}},
        {"carpeta sin papel", [&] { std::filesystem::create_directory(carpeta); }, S::Ninguno, E::SinPapel, {}},
        {"primer documento", [&] { agregar(ruta, "uno\ndos\n"); }, S::Abierto, E::Siguiendo, {"uno", "dos"}},
        {"nada cambió", [] {}, S::Ninguno, E::Siguiendo, {"uno", "dos"}},
        {"crece", [&] { agregar(ruta, "tres\n"); }, S::Crecio, E::Siguiendo, {"uno", "dos", "tres"}},
        {"truncado", [&] { std::filesystem::resize_file(ruta, 4); }, S::Truncado, E::Siguiendo, {"uno"}},
        {"reescrito y más largo",
         [&] { escribirArchivo(ruta, "UNO\nDOS\nTRES\n"); },
         S::Truncado,
         E::Siguiendo,
         {"UNO", "DOS", "TRES"}},
        {"reescrito del mismo largo",
         [&] { escribirArchivo(ruta, "uno\ndos\ntres\n"); },
         S::Truncado,
         E::Siguiendo,
         {"uno", "dos", "tres"}},
        {"reemplazado",
         [&] {
             escribirArchivo(otro, "nuevo\n");
             std::filesystem::rename(otro, ruta);
         },
         S::Reemplazado,
         E::Siguiendo,
         {"nuevo"}},
        {"se va", [&] { std::filesystem::remove(ruta); }, S::Cerrado, E::Desaparecio, {}},
        {"vuelve", [&] { agregar(ruta, "otra vez\n"); }, S::Abierto, E::Siguiendo, {"otra vez"}},
        {"una carpeta en su lugar",
         [&] {
             std::filesystem::remove(ruta);
             std::filesystem::create_directory(ruta);
         },
         S::Cerrado,
         E::Ilegible,
         {}},
    };
    for (const Paso& p : kPasos) {
        p.hacer();
        EXPECT_EQ(seguidor.revisar(), p.suceso) << p.que;
        EXPECT_EQ(seguidor.estado(), p.estado) << p.que;
        EXPECT_EQ(todas(), p.lineas) << p.que;
    }
    EXPECT_FALSE(seguidor.error().isEmpty());
}

// After one revisar with the directory present, nothing more calls revisar: lines must arrive only
// through the event loop. After the rename, appends to the new file must still be seen, and the
// replacement must be among the recorded events.
TEST_F(SeguidorPapelTest, LasNotificacionesAvisanSinSondear) {
    std::filesystem::create_directory(dir.ruta() + "impresora");
    seguidor.revisar();
    // The directory exists: the system's notifications watch it, nothing polls.
    EXPECT_FALSE(seguidor.sondeando());
    agregar(ruta, "uno\n");
    ASSERT_TRUE(esperar([&] { return todas() == QStringList{"uno"}; })) << todas().join(u'|').toStdString();
    agregar(ruta, "dos\n");
    agregar(ruta, "tres\n");
    ASSERT_TRUE(esperar([&] { return todas() == QStringList({"uno", "dos", "tres"}); }));
    // Replaced the way an editor saves: the new file's appends are seen too.
    escribirArchivo(dir.ruta() + "otro.txt", "nuevo\n");
    std::filesystem::rename(dir.ruta() + "otro.txt", ruta);
    ASSERT_TRUE(esperar([&] { return todas() == QStringList{"nuevo"}; }));
    agregar(ruta, "m\xe1s\n");
    ASSERT_TRUE(esperar([&] { return todas() == QStringList({"nuevo", "más"}); }));
    EXPECT_NE(std::find(sucesos.begin(), sucesos.end(), SeguidorPapel::Suceso::Reemplazado), sucesos.end());
    EXPECT_FALSE(seguidor.sondeando());
}

// The follower is polling from construction because the directory is missing. Once the directory
// and file appear, the line is picked up without any revisar, and the polling stops.
TEST_F(SeguidorPapelTest, SinCarpetaMiraCadaSegundoHastaQueExista) {
    EXPECT_EQ(seguidor.estado(), SeguidorPapel::Estado::SinCarpeta);
    EXPECT_TRUE(seguidor.sondeando());
    std::filesystem::create_directory(dir.ruta() + "impresora");
    agregar(ruta, "uno\n");
    ASSERT_TRUE(esperar([&] { return todas() == QStringList{"uno"}; }));
    EXPECT_FALSE(seguidor.sondeando());
}

// The lambda captures the local ruta by reference. The first file is readable right after
// construction, before any revisar, and after the path changes a single revisar reports Abierto
// with the other file's lines.
TEST(SeguidorPapel, OtraRutaEsOtroPapel) {
    DirectorioTemporal dir;
    escribirArchivo(dir.ruta() + "a/Papel.txt", "de a\n");
    escribirArchivo(dir.ruta() + "b/Papel.txt", "de b\n");
    std::string ruta = dir.ruta() + "a/Papel.txt";
    SeguidorPapel seguidor([&] { return QString::fromStdString(ruta); });
    EXPECT_EQ(textos(seguidor.lector().lineasDesde(0, 10)), QStringList{"de a"});
    ruta = dir.ruta() + "b/Papel.txt";
    EXPECT_EQ(seguidor.revisar(), SeguidorPapel::Suceso::Abierto);
    EXPECT_EQ(textos(seguidor.lector().lineasDesde(0, 10)), QStringList{"de b"});
}
