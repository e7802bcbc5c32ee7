// fiscalve on the emulated printer, as a point-of-sale team's CI runs it: the
// program copied beside the library and a FISCALVE32.ini of the test's own,
// so that the library finds that file and no other.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

struct Resultado {
    int estado = -1;
    QString salida, errores;
};

// A fresh printer: fiscalve, the emulator and the configuration in a
// directory of its own, the printer's files below it.
class Impresora {
  public:
    Impresora() {
        QDir(dir_.path()).mkdir(QStringLiteral("impresora"));
        QFile::copy(QStringLiteral(FISCALVE), programa());
        QFile::copy(QStringLiteral(EMULATOR_LIB), dir_.filePath(QStringLiteral("libFiscalVE32.so")));
        QFile ini(dir_.filePath(QStringLiteral("FISCALVE32.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Sistema]\r\nPuerta=COM1\r\nPath=%1\r\nPais=Venezuela\r\nLog=1\r\nEmulMFD=1\r\n")
                      .arg(dir_.filePath(QStringLiteral("impresora")))
                      .toUtf8());
    }
    // Appends section "Emulador" with these lines to its configuration.
    void emulador(const QString& lineas) const {
        QFile ini(dir_.filePath(QStringLiteral("FISCALVE32.ini")));
        EXPECT_TRUE(ini.open(QIODevice::Append));
        ini.write((QStringLiteral("[Emulador]\r\n") + lineas).toUtf8());
    }
    QString programa() const { return dir_.filePath(QStringLiteral("fiscalve")); }
    QString archivo(const QString& nombre) const { return dir_.filePath(nombre); }

    Resultado correr(const QStringList& argumentos) const {
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"CONSOLA_FISCAL_LIBRERIA", "FISCALVE32_INI", "WINDIR"}) entorno.remove(QLatin1String(v));
        p.setProcessEnvironment(entorno);
        p.start(programa(), argumentos);
        EXPECT_TRUE(p.waitForFinished(120000)) << argumentos.join(u' ').toStdString();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

  private:
    QTemporaryDir dir_;
};

// A business day as an integrator makes it entry by entry, each record kept:
// a receipt, a credit note, an X reading, a non-fiscal document and a
// managerial report, a cash provision, the audit roll downloaded and
// converted, the Z report, and queries along the way.
const QStringList kDia[] = {
    {"CrearTotalizadorSinIcms", "1=3"},
    {"AbreComprobanteDeVentaEx"},
    {"VendeArticulo", "descripcion=Café con leche"},
    {"VendeArticulo", "6=3", "valor=2,500"},
    {"SubTotal"},
    {"IniciaCierreCupon"},
    {"EfectuaFormaPago"},
    {"FinalizarCierreCupon"},
    {"NumeroCupon"},
    {"AbreNotaDeCredito"},
    {"VendeArticulo"},
    {"IniciaCierreCupon"},
    {"EfectuaFormaPago"},
    {"FinalizarCierreCupon"},
    {"LecturaX"},
    {"LecturaXSerial"},
    {"RecibimientoNoFiscal"},
    {"InformeGerencial"},
    {"CierraInformeGerencial"},
    {"Provision"},
    {"DownloadMFD"},
    {"FormatoDatosMFD"},
    {"FechaHoraImpresora"},
    {"ReduccionZ", "--si"},
    {"NumeroReducciones"},
    {"NumeroCupon"},
};

QString grabarDia(const Impresora& impresora) {
    const QString sesion = impresora.archivo(QStringLiteral("dia.jsonl"));
    QFile f(sesion);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QStringList& paso : kDia) {
        const Resultado r = impresora.correr(QStringList{QStringLiteral("ejecutar")} + paso + QStringList{"--json"});
        EXPECT_EQ(r.estado, 0) << paso.join(u' ').toStdString() << "\n"
                               << r.salida.toStdString() << r.errores.toStdString();
        f.write(r.salida.toUtf8());
    }
    return sesion;
}

QStringList lineas(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void escribir(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// A JUnit report read as a CI system reads it: how many test cases, and the
// names of those that failed. Malformed XML fails the test.
QStringList fallidosEnJUnit(const QString& ruta, int& casos) {
    QFile xml(ruta);
    EXPECT_TRUE(xml.open(QIODevice::ReadOnly)) << ruta.toStdString();
    QXmlStreamReader lector(&xml);
    QStringList fallidos;
    casos = 0;
    QString caso;
    while (!lector.atEnd()) {
        if (lector.readNext() != QXmlStreamReader::StartElement) continue;
        if (lector.name() == QLatin1String("testcase")) {
            ++casos;
            caso = lector.attributes().value("name").toString();
        }
        if (lector.name() == QLatin1String("failure")) fallidos << caso;
    }
    EXPECT_FALSE(lector.hasError()) << lector.errorString().toStdString();
    return fallidos;
}

// The saved session with the first answer of its line `indice` (0-based)
// replaced by `texto`, written beside it.
QString conRespuestaAlterada(const QString& sesion, int indice, const QString& funcion, const QByteArray& texto,
                             const QString& destino) {
    QStringList lineasSesion = lineas(sesion);
    if (indice >= lineasSesion.size()) {
        ADD_FAILURE() << "the session has " << lineasSesion.size() << " lines";
        return destino;
    }
    QJsonObject registro = QJsonDocument::fromJson(lineasSesion[indice].toUtf8()).object();
    EXPECT_EQ(registro.value("funcion").toString(), funcion);
    registro["respuestas"] = QJsonArray{
        QJsonObject{{"texto", QString::fromLatin1(texto)}, {"hex", QString::fromLatin1(texto.toHex() + "00")}}};
    lineasSesion[indice] = QString::fromUtf8(QJsonDocument(registro).toJson(QJsonDocument::Compact));
    escribir(destino, (lineasSesion.join(u'\n') + u'\n').toUtf8());
    return destino;
}

}  // namespace

TEST(Fiscalve, ABusinessDayReplaysOnAFreshPrinterAndAnAlteredAnswerIsNamed) {
    const Impresora ayer;
    const QString sesion = grabarDia(ayer);
    ASSERT_EQ(lineas(sesion).size(), static_cast<qsizetype>(std::size(kDia)));

    const Impresora hoy;
    Resultado r = hoy.correr({"reproducir", sesion, "--comparar", "--junit", hoy.archivo("igual.xml")});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString() << r.errores.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("26 llamadas: 26 iguales, 0 distintas.\n"))) << r.salida.toStdString();

    // The subtotal's answer altered in the saved session.
    const QString alterada = conRespuestaAlterada(sesion, 4, "FiscalVE_SubTotal", "000000000999",
                                                  hoy.archivo(QStringLiteral("alterada.jsonl")));

    const Impresora otroDia;
    r = otroDia.correr({"reproducir", alterada, "--comparar", "--junit", otroDia.archivo("distinta.xml")});
    EXPECT_EQ(r.estado, 1) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("0005 FiscalVE_SubTotal(-) (línea 5 de la sesión)\n  respuestas.1\n")))
        << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("- guardado: \"000000000999\""))) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("26 llamadas: 25 iguales, 1 distintas.\n"))) << r.salida.toStdString();

    // The JUnit report is well-formed XML and names the differing call.
    int casos = 0;
    EXPECT_EQ(fallidosEnJUnit(otroDia.archivo("distinta.xml"), casos), QStringList{"0005 FiscalVE_SubTotal(-)"});
    EXPECT_EQ(casos, 26);

    // Ignoring the field passes.
    const Impresora tercero;
    r = tercero.correr({"reproducir", alterada, "--comparar", "--ignorar", "SubTotal.respuestas"});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString();
}

// A point-of-sale program in C sells a receipt on the emulator with
// "Sesion" set: the traffic the library recorded replays on a fresh printer
// with every call matching, and with one answer altered the JUnit report
// names that call.
TEST(Fiscalve, AProgramsTrafficRecordedByTheEmulatorReplaysOnAFreshPrinter) {
    const Impresora tienda;
    tienda.emulador(QStringLiteral("Sesion=sesion.jsonl\r\n"));
    QProcess venta;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("FISCALVE32_INI"), tienda.archivo(QStringLiteral("FISCALVE32.ini")));
    venta.setProcessEnvironment(entorno);
    venta.start(QStringLiteral(VENTA_EN_C), {});
    ASSERT_TRUE(venta.waitForFinished(120000));
    ASSERT_EQ(venta.exitCode(), 0) << venta.readAllStandardError().toStdString();
    // Its calls but the version and the status calls, whose answers every record holds.
    const QString sesion = tienda.archivo(QStringLiteral("sesion.jsonl"));
    ASSERT_EQ(lineas(sesion).size(), 10);

    const Impresora hoy;
    Resultado r = hoy.correr({"reproducir", sesion, "--comparar", "--junit", hoy.archivo("igual.xml")});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString() << r.errores.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("10 llamadas: 10 iguales, 0 distintas.\n"))) << r.salida.toStdString();
    int casos = 0;
    EXPECT_EQ(fallidosEnJUnit(hoy.archivo("igual.xml"), casos), QStringList{});
    EXPECT_EQ(casos, 10);

    const QString alterada = conRespuestaAlterada(sesion, 5, "FiscalVE_SubTotal", "00000000000999",
                                                  hoy.archivo(QStringLiteral("alterada.jsonl")));
    const Impresora otroDia;
    r = otroDia.correr({"reproducir", alterada, "--comparar", "--junit", otroDia.archivo("distinta.xml")});
    EXPECT_EQ(r.estado, 1) << r.salida.toStdString();
    EXPECT_EQ(fallidosEnJUnit(otroDia.archivo("distinta.xml"), casos), QStringList{"0006 FiscalVE_SubTotal"});
    EXPECT_EQ(casos, 10);
}

TEST(Fiscalve, ExitStatusSaysAcceptedRefusedUsageOrNoLibrary) {
    const Impresora impresora;
    const struct {
        QStringList argumentos;
        int estado;
        const char* dice;  // in the standard error, when not empty
    } casos[] = {
        {{"ejecutar", "FiscalVE_LecturaX(-)"}, 0, ""},
        {{"ejecutar", "FiscalVE_IniciaCierreCupon"}, 1, ""},  // no receipt open: refused
        {{"ejecutar", "ProgramaAlicuota", "valor=0,00"}, 1, ""},
        {{"ejecutar", "Inexistente"}, 2, "no hay una entrada «Inexistente»"},
        {{"ejecutar", "VendeArticulo", "casasDecimales=dos"}, 2, "'dos' is not a valid integer value."},
        {{"ejecutar", "VendeArticulo", "10=1"}, 2, "no tiene el parámetro «10»"},
        {{"ejecutar", "VendeArticulo", "color=rojo"}, 2, "no tiene el parámetro «color»"},
        {{"ejecutar", "LecturaX", "1=2"}, 2, "no lleva parámetros"},
        {{"ejecutar", "ReduccionZ"}, 2, "Agregue --si"},
        {{"volar"}, 2, "orden no válida «volar»"},
        {{"ejecutar", "LecturaX", "--nada"}, 2, "opción desconocida «nada»"},
        {{"--biblioteca", "/no/existe/libFiscalVE32.so", "ejecutar", "LecturaX"}, 3, "/no/existe/libFiscalVE32.so"},
        {{"--biblioteca", INCOMPLETE_LIB, "ejecutar", "LecturaX"}, 3, "no exporta la función FiscalVE_Sangria"},
        {{"--biblioteca", "/no/existe/libFiscalVE32.so", "ejecutar", "Inexistente"}, 2, "Inexistente"},
    };
    for (const auto& c : casos) {
        const Resultado r = impresora.correr(c.argumentos);
        EXPECT_EQ(r.estado, c.estado) << c.argumentos.join(u' ').toStdString() << "\n" << r.errores.toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.dice))) << r.errores.toStdString();
    }
    const Resultado ayuda = impresora.correr({"--help"});
    EXPECT_EQ(ayuda.estado, 0);
    EXPECT_TRUE(ayuda.salida.startsWith("Uso: fiscalve [opciones] ORDEN")) << ayuda.salida.toStdString();
    const Resultado lista = impresora.correr({"listar"});
    EXPECT_EQ(lista.estado, 0);
    EXPECT_TRUE(lista.salida.contains("FiscalVE_VendeArticulo(+)  → FiscalVE_VendeArticulo\n"))
        << lista.salida.toStdString();
    EXPECT_TRUE(lista.salida.contains("Sin nodo en el árbol\n  FiscalVE_CrearDepartamento(+)"));
}

TEST(Fiscalve, ABadSessionIsRefusedBeforeAnyCallWithItsReason) {
    const Impresora impresora;
    const QByteArray buena =
        R"j({"v":1,"origen":"ejecutar","nodo":"FiscalVE_LecturaX(-)","funcion":"FiscalVE_LecturaX","ranuras":[],"argumentos":[],"retorno":1})j";
    const struct {
        QByteArray contenido;
        const char* dice;
    } casos[] = {
        {buena + "\n" + buena.left(40), "línea 2"},
        {buena + "\nesto no es JSON\n", "no es un objeto JSON"},
        {R"j({"v":2,"origen":"ejecutar","nodo":"FiscalVE_LecturaX(-)"})j"
         "\n",
         "versión 2"},
        {R"j({"v":1,"origen":"ejecutar","nodo":"FiscalVE_Volar(-)"})j"
         "\n",
         "entrada desconocida «FiscalVE_Volar(-)»"},
        {R"j({"v":1,"origen":"ejecutar","nodo":"FiscalVE_ModificaDescripcion(+)","ranuras":[{"texto":{"texto":"a","hex":"6g"},"reloj":false}]})j"
         "\n",
         "hex"},
        {R"j({"v":1,"origen":"biblioteca","funcion":"FiscalVE_LecturaX","argumentos":[{"clase":"entero","valor":1}]})j"
         "\n",
         "recibe 0 argumentos, no 1"},
    };
    for (const auto& c : casos) {
        const QString ruta = impresora.archivo(QStringLiteral("mala.jsonl"));
        escribir(ruta, c.contenido);
        const Resultado r = impresora.correr({"reproducir", ruta, "--comparar"});
        EXPECT_EQ(r.estado, 2) << c.contenido.toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.dice))) << r.errores.toStdString();
        // Nothing was called: the printer has no log yet.
        EXPECT_FALSE(QFile::exists(impresora.archivo("impresora/FISCALVE32.log"))) << c.contenido.toStdString();
    }
    const Resultado r = impresora.correr({"reproducir", impresora.archivo("no-existe.jsonl")});
    EXPECT_EQ(r.estado, 2);
    EXPECT_TRUE(r.errores.contains("No se puede leer la sesión")) << r.errores.toStdString();
}
