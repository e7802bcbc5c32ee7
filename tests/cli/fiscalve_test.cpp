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
#include <cstdio>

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

    // `locale` sets LC_ALL when not empty.
    Resultado correr(const QStringList& argumentos, const QString& locale = {}) const {
        QProcess p;
        preparar(p, locale);
        p.start(programa(), argumentos);
        EXPECT_TRUE(p.waitForFinished(120000)) << argumentos.join(u' ').toStdString();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    void preparar(QProcess& p, const QString& locale = {}) const {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"CONSOLA_FISCAL_LIBRERIA", "FISCALVE32_INI", "WINDIR"}) entorno.remove(QLatin1String(v));
        if (!locale.isEmpty()) entorno.insert(QStringLiteral("LC_ALL"), locale);
        p.setProcessEnvironment(entorno);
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
    // Each run's two start-up calls, then its entry.
    ASSERT_EQ(lineas(sesion).size(), static_cast<qsizetype>(3 * std::size(kDia)));

    const Impresora hoy;
    Resultado r = hoy.correr({"reproducir", sesion, "--comparar", "--junit", hoy.archivo("igual.xml")});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString() << r.errores.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("78 llamadas: 78 iguales, 0 distintas.\n"))) << r.salida.toStdString();

    // The subtotal's answer altered in the saved session (the fifth run's entry).
    const QString alterada = conRespuestaAlterada(sesion, 14, "FiscalVE_SubTotal", "000000000999",
                                                  hoy.archivo(QStringLiteral("alterada.jsonl")));

    const Impresora otroDia;
    r = otroDia.correr({"reproducir", alterada, "--comparar", "--junit", otroDia.archivo("distinta.xml")});
    EXPECT_EQ(r.estado, 1) << r.salida.toStdString();
    EXPECT_TRUE(
        r.salida.contains(QStringLiteral("0015 FiscalVE_SubTotal(-) (línea 15 de la sesión)\n  respuestas.1\n")))
        << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("- guardado: \"000000000999\""))) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("78 llamadas: 77 iguales, 1 distinta.\n"))) << r.salida.toStdString();

    // The JUnit report is well-formed XML and names the differing call.
    int casos = 0;
    EXPECT_EQ(fallidosEnJUnit(otroDia.archivo("distinta.xml"), casos), QStringList{"0015 FiscalVE_SubTotal(-)"});
    EXPECT_EQ(casos, 78);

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
        // The console's own text, the slot and its parameter named.
        {{"ejecutar", "VendeArticulo", "casasDecimales=dos"},
         2,
         "fiscalve: FiscalVE_VendeArticulo(+), parámetro 6 «Casas Decimales» (casasDecimales): 'dos' is not a valid "
         "integer value.\n"},
        {{"ejecutar", "FinalizaCierreCuponCodigoBarrasMFD", "5=", "9=x"},
         2,
         // The highest slot that does not convert, as the console names it.
         "FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(+), parámetro 9 «Correción de errores» (correccionErrores): "
         "'x' is not a valid integer value."},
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
    const QByteArray configuracion =
        R"j({"v":1,"origen":"configuracion","cambio":{"seccion":"Emulador","clave":"CLAVE","valor":{"texto":"0","hex":"30"}}})j";
    const struct {
        QByteArray contenido;
        const char* dice;
    } casos[] = {
        // A line cut short in the middle of the file, not glued to a record:
        // no writer's death leaves that.
        {buena.left(40) + "\n" + buena + "\n", "línea 1"},
        {buena + "\nesto no es JSON\n", "no es un objeto JSON"},
        {"[1,2]\n", "no es un objeto JSON, sino una lista"},
        {R"j({"v":1.5,"origen":"ejecutar","nodo":"FiscalVE_LecturaX(-)"})j"
         "\n",
         "versión 1.5 "},
        {"", "no tiene ninguna llamada"},
        {"\n  \r\n\t\n", "no tiene ninguna llamada"},
        // A buffer narrower than the function's answer would be written past its end.
        {R"j({"v":1,"origen":"biblioteca","funcion":"FiscalVE_DatosUltimaReduccionMFD","argumentos":[{"clase":"buffer","ancho":0}],"retorno":1})j"
         "\n",
         "tiene un ancho de 0; su respuesta necesita 1278"},
        {R"j({"v":1,"origen":"biblioteca","funcion":"FiscalVE_DatosUltimaReduccionMFD","argumentos":[{"clase":"buffer","ancho":1277}],"retorno":1})j"
         "\n",
         "tiene un ancho de 1277"},
        {R"j({"v":1,"origen":"biblioteca","funcion":"FiscalVE_NumeroCaja","argumentos":[{"clase":"buffer","ancho":1048576}],"retorno":1})j"
         "\n",
         "y no más de"},
        // The slots of an entry are all there, or all taken from the arguments.
        {R"j({"v":1,"origen":"ejecutar","nodo":"FiscalVE_VendeArticulo(+)","ranuras":[],"argumentos":[],"retorno":1})j"
         "\n",
         "lleva 9 ranuras y el registro no trae ninguna"},
        {R"j({"v":1,"origen":"ejecutar","nodo":"FiscalVE_LecturaX(-)","ranuras":[)j" +
             QByteArray(R"j({"texto":{"texto":"1","hex":"31"},"reloj":false},)j").repeated(29) +
             R"j({"texto":{"texto":"1","hex":"31"},"reloj":false}],"argumentos":[],"retorno":1})j"
             "\n",
         "lleva 0 ranuras, no 30"},
        {R"j({"v":1,"origen":"ejecutar","nodo":"FiscalVE_ModificaDescripcion(+)","ranuras":[{"texto":{"texto":"Pan","hex":"51756573"},"reloj":false}]})j"
         "\n",
         "la ranura 1 dice en \"texto\" otros bytes que en \"hex\""},
        // Keys of FISCALVE32.ini: only those the console writes, never a name that makes lines.
        {QByteArray(configuracion).replace("CLAVE", "Sesion") + "\n",
         "la consola no escribe la clave «[Emulador] Sesion»"},
        {QByteArray(configuracion).replace("CLAVE", R"(Tapa=0\n[Sistema]\nEmulMFD)") + "\n",
         "lleva en su nombre saltos de línea"},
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
        // Values of the wrong kind, and keys written twice, named with their line.
        {buena + "\n" + QByteArray(buena).replace(R"("funcion":"FiscalVE_LecturaX")", R"("funcion":7)") + "\n",
         "línea 2: se esperaba un texto en \"funcion\""},
        {buena + "\n" + QByteArray(buena).replace(R"j("nodo":"FiscalVE_LecturaX(-)")j", R"("nodo":5)") + "\n",
         "línea 2: se esperaba un texto en \"nodo\""},
        {buena + "\n" + QByteArray(buena).replace(R"("ranuras":[])", R"("ranuras":{})") + "\n",
         "línea 2: se esperaba una lista en \"ranuras\""},
        {QByteArray(buena).replace(R"("retorno":1)", R"("retorno":1.5)") + "\n",
         "línea 1: se esperaba un número entero en \"retorno\""},
        {QByteArray(buena).replace(R"("retorno":1)", R"("retorno":1,"mensaje":[])") + "\n",
         "línea 1: se esperaba un texto en \"mensaje\""},
        {QByteArray(buena).replace(R"("retorno":1)", R"("retorno":1,"cuando":5)") + "\n",
         "línea 1: se esperaba un texto en \"cuando\""},
        {QByteArray(buena).replace(R"("retorno":1)", R"("retorno":1,"estado":"bien")") + "\n",
         "línea 1: se esperaba un objeto en \"estado\""},
        {QByteArray(buena).replace(R"("retorno":1)", R"("retorno":1,"duracionUs":-5)") + "\n",
         "línea 1: número negativo en \"duracionUs\""},
        {QByteArray(buena).replace(R"("retorno":1)", R"("retorno":1,"duracionUs":1e300)") + "\n",
         "línea 1: número fuera de rango en \"duracionUs\""},
        {buena + "\n" + QByteArray(buena).replace(R"("retorno":1)", R"("retorno":1,"retorno":-4)") + "\n",
         "línea 2: la clave \"retorno\" aparece dos veces"},
        {QByteArray(buena).replace(R"("retorno":1)",
                                   R"("retorno":1,"estado":{"ack":6,"st1":0,"st2":0,"st3":0,"ack":21})") +
             "\n",
         "línea 1: la clave \"ack\" aparece dos veces"},
        {QByteArray(buena).replace(R"("retorno":1)", R"("retorno":1,"func\u0069on":"FiscalVE_LecturaX")") + "\n",
         "línea 1: la clave \"funcion\" aparece dos veces"},
        // Named by its node, a record's function is its entry's.
        {QByteArray(buena).replace(R"("funcion":"FiscalVE_LecturaX")", R"("funcion":"FiscalVE_Lectura\u001bZ")") + "\n",
         "línea 1: FiscalVE_LecturaX(-) llama a FiscalVE_LecturaX, no a «FiscalVE_Lectura\\x1bZ»"},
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

namespace {

// One call made by `fiscalve ejecutar --json` on a printer of its own, as a
// session line: the last one, after the start-up calls' lines.
QByteArray lineaDe(const QStringList& orden) {
    const Impresora otra;
    const Resultado r = otra.correr(QStringList{QStringLiteral("ejecutar")} + orden + QStringList{"--json"});
    EXPECT_EQ(r.estado, 0) << orden.join(u' ').toStdString() << r.errores.toStdString();
    const QStringList lineas = r.salida.split(u'\n', Qt::SkipEmptyParts);
    return lineas.isEmpty() ? QByteArray() : lineas.last().toUtf8() + '\n';
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Every run is a process of its own, which the library meets for the first
// time: it makes the console's start-up calls first, so that a refusal comes
// with its reason in ST3; with --json they are lines of the session too, and
// such a session replays equal on a fresh printer.
TEST(Fiscalve, EachRunMakesTheConsolesStartUpCallsFirst) {
    const Impresora impresora;
    const Resultado texto = impresora.correr({"ejecutar", "EfectuaFormaPago"});
    EXPECT_EQ(texto.estado, 1) << texto.errores.toStdString();
    EXPECT_TRUE(texto.salida.contains("ACK: 21")) << texto.salida.toStdString();
    EXPECT_FALSE(texto.salida.contains("ST3: 0")) << texto.salida.toStdString();

    const Resultado json = impresora.correr({"ejecutar", "EfectuaFormaPago", "--json"});
    const QStringList registros = json.salida.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(registros.size(), 3) << json.salida.toStdString();
    const auto campo = [&](int i, const char* nombre) {
        return QJsonDocument::fromJson(registros[i].toUtf8()).object().value(QLatin1String(nombre));
    };
    EXPECT_EQ(campo(0, "origen").toString(), "inicio");
    EXPECT_EQ(campo(0, "funcion").toString(), "FiscalVE_VersionDll");
    EXPECT_EQ(campo(1, "origen").toString(), "inicio");
    EXPECT_EQ(campo(1, "funcion").toString(), "FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD");
    EXPECT_EQ(campo(1, "argumentos").toArray().first().toObject().value("valor").toObject().value("texto"), "1");
    EXPECT_EQ(campo(2, "funcion").toString(), "FiscalVE_EfectuaFormaPago");
    EXPECT_NE(campo(2, "estado").toObject().value("st3").toInt(), 0);

    const QString sesion = impresora.archivo(QStringLiteral("rechazo.jsonl"));
    escribir(sesion, json.salida.toUtf8());
    const Impresora nueva;
    const Resultado r = nueva.correr({"reproducir", sesion, "--comparar"});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("3 llamadas: 3 iguales, 0 distintas.\n"))) << r.salida.toStdString();
}

namespace {

// A paper as the emulated printer writes it, in Windows-1252, with a stray
// escape sequence that must not reach the terminal.
const QByteArray kPapel =
    "NOTA DE CR\xC9"
    "DITO\n\x1B[31mROJO\nSUSTITUCI\xD3"
    "N\n";

void escribirPapel(const Impresora& impresora, const QByteArray& bytes) {
    escribir(impresora.archivo(QStringLiteral("impresora/Papel.txt")), bytes);
}

}  // namespace

// A saved sale whose slots were left out is replayed with the arguments it
// kept, never with the entry's sample item in their place.
TEST(Fiscalve, ARecordWithoutSlotsIsReplayedWithItsArgumentsNotTheDefaults) {
    const QByteArray abre = lineaDe({"AbreComprobanteDeVentaEx"});
    QJsonObject venta = QJsonDocument::fromJson(lineaDe({"VendeArticulo", "descripcion=Queso blanco"})).object();
    venta["ranuras"] = QJsonArray();
    const Impresora impresora;
    const QString sesion = impresora.archivo(QStringLiteral("venta.jsonl"));
    escribir(sesion, abre + QJsonDocument(venta).toJson(QJsonDocument::Compact) + "\n");

    const Resultado r = impresora.correr({"reproducir", sesion, "--comparar"});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString() << r.errores.toStdString();
    const QByteArray log = leer(impresora.archivo(QStringLiteral("impresora/FISCALVE32.log")));
    EXPECT_TRUE(log.contains("Queso blanco")) << log.toStdString();
    EXPECT_FALSE(log.contains("Producto de Prueba")) << log.toStdString();
}

// Without --comparar a replay whose calls all fail (a printer that is off)
// is no success; a --ini that does not exist is said before any call.
TEST(Fiscalve, FailingCallsFailTheReplayAndAMissingIniIsRefusedFirst) {
    const Impresora apagada;
    apagada.emulador(QStringLiteral("Apagada=1\r\n"));
    const QString sesion = apagada.archivo(QStringLiteral("dia.jsonl"));
    escribir(sesion, lineaDe({"LecturaX"}) + lineaDe({"NumeroCaja"}));
    Resultado r = apagada.correr({"reproducir", sesion});
    EXPECT_EQ(r.estado, 1) << r.salida.toStdString() << r.errores.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("2 llamadas hechas, 2 fallidas.\n"))) << r.salida.toStdString();

    const Impresora impresora;
    for (const QStringList& orden : {QStringList{"reproducir", sesion}, QStringList{"ejecutar", "LecturaX"}}) {
        r = impresora.correr(QStringList{"--ini", impresora.archivo(QStringLiteral("no-existe.ini"))} + orden);
        EXPECT_EQ(r.estado, 2) << r.errores.toStdString();
        EXPECT_TRUE(r.errores.contains(QStringLiteral("no existe ese archivo de configuración")))
            << r.errores.toStdString();
    }
    EXPECT_FALSE(QFile::exists(impresora.archivo("impresora/FISCALVE32.log")));
}

// A call that the slot conversion refuses is never made: without --comparar
// it fails the replay as any call that could not be made does, and the
// JUnit report names it. So too a call that answered an error code the
// session did not save.
TEST(Fiscalve, ACallTheSlotConversionRefusesFailsAReplayWithoutComparing) {
    const QJsonObject venta = QJsonDocument::fromJson(lineaDe({"VendeArticulo"})).object();
    // The sale saved as made, its slot then edited; and as the console saves a refused conversion.
    QJsonObject editada = venta;
    QJsonArray ranuras = editada["ranuras"].toArray();
    ranuras[5] = QJsonObject{{"texto", QJsonObject{{"texto", "dos"}, {"hex", "646f73"}}}, {"reloj", false}};
    editada["ranuras"] = ranuras;
    QJsonObject rechazada = editada;
    for (const char* campo : {"retorno", "estado", "retornoEstado"}) rechazada[QLatin1String(campo)] = QJsonValue();
    rechazada["argumentos"] = QJsonArray();
    rechazada["fallo"] = "conversion";
    rechazada["error"] = "'dos' is not a valid integer value";
    for (const QJsonObject& registro : {editada, rechazada}) {
        const Impresora impresora;
        const QString sesion = impresora.archivo(QStringLiteral("dia.jsonl"));
        escribir(sesion, QJsonDocument(registro).toJson(QJsonDocument::Compact) + "\n");
        const Resultado r = impresora.correr({"reproducir", sesion, "--junit", impresora.archivo("r.xml")});
        EXPECT_EQ(r.estado, 1) << r.salida.toStdString() << r.errores.toStdString();
        EXPECT_TRUE(r.salida.endsWith(QStringLiteral("1 llamada hecha, 1 fallida.\n"))) << r.salida.toStdString();
        int casos = 0;
        EXPECT_EQ(fallidosEnJUnit(impresora.archivo("r.xml"), casos), QStringList{"0001 FiscalVE_VendeArticulo(+)"});
        EXPECT_EQ(casos, 1);
        EXPECT_TRUE(leer(impresora.archivo("r.xml")).contains("is not a valid integer value"));
    }

    const Impresora apagada;
    apagada.emulador(QStringLiteral("Apagada=1\r\n"));
    const QString sesion = apagada.archivo(QStringLiteral("dia.jsonl"));
    escribir(sesion, lineaDe({"LecturaX"}));
    const Resultado r = apagada.correr({"reproducir", sesion, "--junit", apagada.archivo("r.xml")});
    EXPECT_EQ(r.estado, 1) << r.salida.toStdString();
    int casos = 0;
    EXPECT_EQ(fallidosEnJUnit(apagada.archivo("r.xml"), casos), QStringList{"0001 FiscalVE_LecturaX(-)"});
}

namespace {

// Whether a text holds a control character other than the line feed: a
// byte of C0 or C1, or DEL.
bool tieneControl(const QString& t) {
    for (const QChar c : t)
        if ((c.unicode() < 0x20 && c != u'\n') || (c.unicode() >= 0x7f && c.unicode() < 0xa0)) return true;
    return false;
}

}  // namespace

// Names, messages and keys of a session shared from elsewhere reach the
// terminal with every control character written as \xHH: no escape
// sequence of the file retitles the window, clears the screen or moves the
// cursor.
TEST(Fiscalve, ControlCharactersOfASessionReachTheTerminalEscaped) {
    const Impresora impresora;
    const QByteArray lectura =
        R"j({"v":1,"origen":"ejecutar","nodo":"FiscalVE_LecturaX(-)","funcion":"FiscalVE_LecturaX","ranuras":[],"argumentos":[],"retorno":-4,"mensaje":"apagada\u001b]0;titulo\u0007\u001b[2J\r\u009b31m","duracionUs":7})j";
    const QByteArray clave =
        R"j({"v":1,"origen":"configuracion","cambio":{"seccion":"Emulador","clave":"Clave\u001bc\u0007","valor":{"texto":"1\u001b[A","hex":"311b5b41"}}})j";
    const QString a = impresora.archivo(QStringLiteral("a.jsonl")), b = impresora.archivo(QStringLiteral("b.jsonl"));
    escribir(a, lectura + "\n" + clave + "\n");
    escribir(b, QByteArray(lectura).replace("apagada", "encendida") + "\n");

    Resultado r = impresora.correr({"resumen", a});
    EXPECT_EQ(r.estado, 0) << r.errores.toStdString();
    EXPECT_FALSE(tieneControl(r.salida)) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral(R"(apagada\x1b]0;titulo\x07\x1b[2J\x0d\x9b31m)")))
        << r.salida.toStdString();

    r = impresora.correr({"resumen", a, "--json"});
    EXPECT_EQ(r.estado, 0) << r.errores.toStdString();
    EXPECT_FALSE(tieneControl(r.salida)) << r.salida.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.salida.toUtf8()).object();
    EXPECT_EQ(o["rechazos"][0]["mensaje"].toString(), QStringLiteral("apagada\x1b]0;titulo\x07\x1b[2J\r\u009b31m"));

    r = impresora.correr({"comparar", a, b});
    EXPECT_EQ(r.estado, 1) << r.errores.toStdString();
    EXPECT_FALSE(tieneControl(r.salida)) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral(R"(FISCALVE32.ini [Emulador] Clave\x1bc\x07: falta en b.jsonl)")))
        << r.salida.toStdString();

    // What the reader refuses is said with the same escapes.
    escribir(b, R"j({"v":1,"origen":"ejecutar","nodo":"FiscalVE_\u001b[2JVolar(-)"})j"
                "\n");
    r = impresora.correr({"resumen", b});
    EXPECT_EQ(r.estado, 2);
    EXPECT_FALSE(tieneControl(r.errores)) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains(QStringLiteral(R"(entrada desconocida «FiscalVE_\x1b[2JVolar(-)»)")))
        << r.errores.toStdString();
}

// The place of the JUnit report is checked before the first call: a directory,
// a place that cannot be made, or the session itself (by any name) stop the
// replay before it begins, and the session is left as it was.
TEST(Fiscalve, TheJUnitReportIsCheckedFirstAndNeverWrittenOverTheSession) {
    const Impresora impresora;
    const QString sesion = impresora.archivo(QStringLiteral("dia.jsonl"));
    const QByteArray contenido = lineaDe({"NumeroCaja"});
    escribir(sesion, contenido);
    QDir(impresora.archivo({})).mkdir(QStringLiteral("informes"));
    QFile::link(sesion, impresora.archivo(QStringLiteral("enlace.xml")));
    const struct {
        QString junit;
        const char* dice;
    } casos[] = {
        {impresora.archivo(QStringLiteral("informes")), "es un directorio"},
        {impresora.archivo(QStringLiteral("no/hay/tal/r.xml")), "No se puede escribir"},
        {sesion, "es la sesión misma"},
        {impresora.archivo(QStringLiteral("enlace.xml")), "es la sesión misma"},
        {impresora.archivo(QStringLiteral("./dia.jsonl")), "es la sesión misma"},
    };
    for (const auto& c : casos) {
        const Resultado r = impresora.correr({"reproducir", sesion, "--comparar", "--junit", c.junit});
        EXPECT_EQ(r.estado, 2) << c.junit.toStdString() << "\n" << r.salida.toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.dice))) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.isEmpty()) << r.salida.toStdString();
        EXPECT_FALSE(QFile::exists(impresora.archivo("impresora/FISCALVE32.log"))) << c.junit.toStdString();
        EXPECT_EQ(leer(sesion), contenido);
    }
}

// A difference holding bytes that XML cannot carry as they are (a control
// byte in a saved answer) still makes a well-formed report naming the call.
TEST(Fiscalve, AnyByteOfADifferenceIsWrittenSafelyIntoTheJUnitReport) {
    const Impresora impresora;
    const QString sesion = impresora.archivo(QStringLiteral("dia.jsonl"));
    escribir(sesion, lineaDe({"NumeroCaja"}));
    const QString alterada = conRespuestaAlterada(sesion, 0, "FiscalVE_NumeroCaja",
                                                  QByteArray("A\x01"
                                                             "B\x1b\x7f",
                                                             5),
                                                  impresora.archivo(QStringLiteral("alterada.jsonl")));
    const Resultado r = impresora.correr({"reproducir", alterada, "--comparar", "--junit", impresora.archivo("r.xml")});
    EXPECT_EQ(r.estado, 1) << r.salida.toStdString() << r.errores.toStdString();
    int casos = 0;
    EXPECT_EQ(fallidosEnJUnit(impresora.archivo("r.xml"), casos), QStringList{"0001 FiscalVE_NumeroCaja(-)"});
    EXPECT_EQ(casos, 1);
    EXPECT_TRUE(leer(impresora.archivo("r.xml")).contains(R"(A\x01B\x1b)"))
        << leer(impresora.archivo("r.xml")).toStdString();
}

// A line has a bound: one far longer is refused at once by its number, its
// end never read (the file is mostly a hole on the disk).
TEST(Fiscalve, ALineLongerThanTheBoundIsRefusedByItsNumber) {
    const Impresora impresora;
    const QString sesion = impresora.archivo(QStringLiteral("larga.jsonl"));
    const QByteArray primera = lineaDe({"NumeroCaja"});
    escribir(sesion, primera + "{\"v\":1,\"origen\":\"");
    {
        QFile f(sesion);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(primera.size() + (qint64{128} << 20)));
    }
    const Resultado r = impresora.correr({"reproducir", sesion});
    EXPECT_EQ(r.estado, 2) << r.salida.toStdString() << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains(QStringLiteral("línea 2: la línea pasa de 64 MiB"))) << r.errores.toStdString();
    EXPECT_FALSE(QFile::exists(impresora.archivo("impresora/FISCALVE32.log")));
}

// A writer killed mid-line leaves a cut record: at the end of the file, or
// glued to the whole record the next writer appended. The replay skips the
// cut one with a warning naming its line and replays the rest of the day.
TEST(Fiscalve, ACutRecordIsSkippedWithAWarningAndTheDayReplays) {
    const Impresora impresora;
    const QByteArray caja = lineaDe({"NumeroCaja"}), cupon = lineaDe({"NumeroCupon"});
    const QString sesion = impresora.archivo(QStringLiteral("dia.jsonl"));
    escribir(sesion, caja + caja.left(caja.size() / 2) + cupon + caja + cupon.left(70));
    const Resultado r = impresora.correr({"reproducir", sesion, "--comparar"});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString() << r.errores.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("3 llamadas: 3 iguales, 0 distintas.\n"))) << r.salida.toStdString();
    EXPECT_TRUE(r.errores.contains(QStringLiteral("dia.jsonl, línea 2: un registro cortado")))
        << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains(QStringLiteral("dia.jsonl, línea 4: un registro cortado")))
        << r.errores.toStdString();
}

// A replay writes again the keys of FISCALVE32.ini that the console writes;
// another key only with --cualquier-clave; a name that would make lines of
// its own never.
TEST(Fiscalve, AReplayWritesOnlyTheConsolesKeysUnlessAskedForAny) {
    const Impresora impresora;
    const QString ini = impresora.archivo(QStringLiteral("FISCALVE32.ini"));
    const QByteArray cambio =
        R"j({"v":1,"origen":"configuracion","cambio":{"seccion":"Emulador","clave":"CLAVE","valor":{"texto":"1","hex":"31"}}})j";
    const QString sesion = impresora.archivo(QStringLiteral("cambios.jsonl"));

    escribir(sesion, QByteArray(cambio).replace("CLAVE", "tapa") + "\n");
    Resultado r = impresora.correr({"reproducir", sesion});
    EXPECT_EQ(r.estado, 0) << r.errores.toStdString();
    EXPECT_TRUE(leer(ini).contains("tapa=1")) << leer(ini).toStdString();

    escribir(sesion, QByteArray(cambio).replace("CLAVE", "Propia") + "\n");
    r = impresora.correr({"reproducir", sesion});
    EXPECT_EQ(r.estado, 2);
    EXPECT_TRUE(r.errores.contains(QStringLiteral("--cualquier-clave"))) << r.errores.toStdString();
    EXPECT_FALSE(leer(ini).contains("Propia"));
    r = impresora.correr({"reproducir", sesion, "--cualquier-clave"});
    EXPECT_EQ(r.estado, 0) << r.errores.toStdString();
    EXPECT_TRUE(leer(ini).contains("Propia=1")) << leer(ini).toStdString();

    const QByteArray antes = leer(ini);
    escribir(sesion, QByteArray(cambio).replace("CLAVE", R"(Tapa=0\n[Sistema]\nEmulMFD)") + "\n");
    r = impresora.correr({"reproducir", sesion, "--cualquier-clave"});
    EXPECT_EQ(r.estado, 2);
    EXPECT_EQ(leer(ini), antes);
}

namespace {

// A receipt of two items, one with a description beyond ASCII, with the
// subtotal and the receipt's number asked on the way.
const QStringList kRecibo[] = {
    {"AbreComprobanteDeVentaEx"},
    {"VendeArticulo", "descripcion=Café con leche"},
    {"VendeArticulo"},
    {"SubTotal"},
    {"IniciaCierreCupon"},
    {"EfectuaFormaPago"},
    {"FinalizarCierreCupon"},
    {"NumeroCupon"},
};

QString grabarRecibo(const Impresora& impresora, const QString& nombre = QStringLiteral("recibo.jsonl")) {
    const QString sesion = impresora.archivo(nombre);
    QFile f(sesion);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QStringList& paso : kRecibo) {
        const Resultado r = impresora.correr(QStringList{QStringLiteral("ejecutar")} + paso + QStringList{"--json"});
        EXPECT_EQ(r.estado, 0) << paso.join(u' ').toStdString() << r.errores.toStdString();
        // The entry's own record, its line numbers those of the receipt: the
        // start-up calls each run makes before it are the business day's.
        const QStringList registros = r.salida.split(u'\n', Qt::SkipEmptyParts);
        if (!registros.isEmpty()) f.write((registros.last() + u'\n').toUtf8());
    }
    return sesion;
}

// The session with its line `indice` (0-based) changed by `cambiar`, written to `destino`.
template <typename Cambiar>
QString conLinea(const QString& sesion, int indice, Cambiar cambiar, const QString& destino) {
    QStringList l = lineas(sesion);
    if (indice < l.size()) {
        QJsonObject registro = QJsonDocument::fromJson(l[indice].toUtf8()).object();
        cambiar(registro);
        l[indice] = QString::fromUtf8(QJsonDocument(registro).toJson(QJsonDocument::Compact));
    } else {
        ADD_FAILURE() << "the session has " << l.size() << " lines";
    }
    escribir(destino, (l.join(u'\n') + u'\n').toUtf8());
    return destino;
}

}  // namespace

// Two recordings of a day compared without a library: a call left out of the
// second is one missing call and nothing else, an added one one extra call,
// and a changed status is named with its words.
TEST(Fiscalve, ComparingTwoSessionsPairsTheirCallsAndNamesTheMissingOne) {
    const Impresora impresora;
    const QString dia = grabarRecibo(impresora);
    Resultado r = impresora.correr({"comparar", dia, dia, "--junit", impresora.archivo("igual.xml")});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString() << r.errores.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral(
        "8 llamadas en recibo.jsonl y 8 en recibo.jsonl: 8 iguales, 0 distintas, 0 faltan en recibo.jsonl, 0 sobran "
        "en recibo.jsonl.\n")))
        << r.salida.toStdString();

    // The subtotal left out.
    QStringList sinSubtotal = lineas(dia);
    sinSubtotal.removeAt(3);
    const QString menos = impresora.archivo(QStringLiteral("menos.jsonl"));
    escribir(menos, (sinSubtotal.join(u'\n') + u'\n').toUtf8());
    r = impresora.correr({"comparar", dia, menos, "--junit", impresora.archivo("menos.xml")});
    EXPECT_EQ(r.estado, 1) << r.salida.toStdString() << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("0004 FiscalVE_SubTotal(-): falta en menos.jsonl (línea 4 de recibo.jsonl)\n"
                                       "8 llamadas en recibo.jsonl y 7 en menos.jsonl: 7 iguales, 0 distintas, 1 falta "
                                       "en menos.jsonl, 0 sobran en menos.jsonl.\n"));
    int casos = 0;
    EXPECT_EQ(fallidosEnJUnit(impresora.archivo("menos.xml"), casos), QStringList{"0004 FiscalVE_SubTotal(-)"});
    EXPECT_EQ(casos, 8);

    // Held the other way round, the same call is one too many.
    r = impresora.correr({"comparar", menos, dia});
    EXPECT_EQ(r.estado, 1);
    EXPECT_TRUE(r.salida.startsWith(
        QStringLiteral("0004 FiscalVE_SubTotal(-): sobra en recibo.jsonl (línea 4), no está en menos.jsonl\n")))
        << r.salida.toStdString();

    // A refusal in place of an acceptance, in the printer's words.
    const QString rechazada = conLinea(
        dia, 4,
        [](QJsonObject& o) {
            o["estado"] = QJsonObject{{"ack", 21}, {"st1", 64}, {"st2", 1}, {"st3", 63}};
            o["retornoEstado"] = -6;
        },
        impresora.archivo(QStringLiteral("rechazada.jsonl")));
    r = impresora.correr({"comparar", dia, rechazada});
    EXPECT_EQ(r.estado, 1);
    for (const char* dice : {
             "0005 FiscalVE_IniciaCierreCupon(+) (línea 5 de recibo.jsonl, línea 5 de rechazada.jsonl)\n",
             "  st3\n    - recibo.jsonl: 0\n    + rechazada.jsonl: 63 (BLOQUEO POR RZ)\n",
             "+ rechazada.jsonl: 64 (bit 6: La impresora fiscal tiene poco papel en el rollo.)\n",
             "+ rechazada.jsonl: 1 (bit 0: El comando de envío no se ejecutó.)\n",
             "- recibo.jsonl: 1 (Función ejecutada con éxito.)\n",
             "+ rechazada.jsonl: -6 (La impresora fiscal está colgada o desconectada.  Verifícalo por favor.)\n",
             "7 iguales, 1 distinta, 0 faltan",
         })
        EXPECT_TRUE(r.salida.contains(QString::fromUtf8(dice))) << dice << "\n" << r.salida.toStdString();

    // A session that does not read is said before anything is compared.
    r = impresora.correr({"comparar", dia, impresora.archivo("no-existe.jsonl")});
    EXPECT_EQ(r.estado, 2);
    EXPECT_TRUE(r.errores.contains("No se puede leer la sesión")) << r.errores.toStdString();
    EXPECT_TRUE(r.salida.isEmpty());
}

// A replay on the printer that recorded the day: its counters start
// elsewhere, which is said; --impresora-nueva replays on a new one in a
// temporary directory, leaves the used printer alone and nothing behind.
TEST(Fiscalve, AReplayOnANewEmulatedPrinterLeavesTheUsedOneAndNothingBehind) {
    const Impresora usada;
    const QString dia = grabarRecibo(usada);
    const QByteArray log = leer(usada.archivo(QStringLiteral("impresora/FISCALVE32.log")));
    ASSERT_FALSE(log.isEmpty());

    QTemporaryDir temporal;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    const QByteArray tmpdirAntes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporal.path()));
    Resultado r = usada.correr({"reproducir", dia, "--comparar", "--impresora-nueva"});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString() << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("8 llamadas: 8 iguales, 0 distintas.\n"));
    EXPECT_EQ(leer(usada.archivo(QStringLiteral("impresora/FISCALVE32.log"))), log);
    EXPECT_TRUE(QDir(temporal.path()).isEmpty()) << QDir(temporal.path()).entryList().join(u' ').toStdString();

    r = usada.correr({"reproducir", dia, "--comparar"});
    qputenv("TMPDIR", tmpdirAntes);
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral(
        "Los primeros contadores no coinciden con los de la sesión (NumeroCupon.respuestas.1 empieza en 2, en la "
        "sesión en 1): puede que la impresora no sea nueva. --impresora-nueva reproduce en una impresora emulada "
        "nueva.\n")))
        << r.salida.toStdString();

    r = usada.correr({"reproducir", dia, "--impresora-nueva", "--ini", usada.archivo("FISCALVE32.ini")});
    EXPECT_EQ(r.estado, 2);
    EXPECT_TRUE(r.errores.contains("no va con --ini")) << r.errores.toStdString();
}

// A day recorded by the emulated printer with the extended status on: the
// summary counts its calls, names each refusal with its ST3 text, and says
// the documents opened and closed; --json says the same as one object.
TEST(Fiscalve, TheSummaryNamesEachRefusalWithItsSt3Text) {
    const Impresora tienda;
    const QString dia = grabarRecibo(tienda, QStringLiteral("entrada.jsonl"));
    // The day replayed with the extended status on, its receipt closed twice.
    const QStringList l = lineas(dia);
    const QByteArray extendido =
        R"j({"v":1,"origen":"inicio","funcion":"FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD","argumentos":[{"clase":"texto","valor":{"texto":"1","hex":"31"}}],"retorno":1})j";
    escribir(dia, extendido + "\n" + (l.join(u'\n') + u'\n' + l[6] + u'\n').toUtf8());
    tienda.emulador(QStringLiteral("Sesion=grabada.jsonl\r\n"));
    // A refusal answers 1 all the same: without --comparar it fails nothing.
    Resultado r = tienda.correr({"reproducir", dia});
    EXPECT_EQ(r.estado, 0) << r.salida.toStdString() << r.errores.toStdString();

    const QString grabada = tienda.archivo(QStringLiteral("grabada.jsonl"));
    r = tienda.correr({"resumen", grabada});
    EXPECT_EQ(r.estado, 0) << r.errores.toStdString();
    for (const char* dice : {
             "Sesión grabada.jsonl: 10 llamadas.\n",
             "       2  FiscalVE_FinalizarCierreCupon\n",
             "Rechazos: 1\n  línea 10  FiscalVE_FinalizarCierreCupon: ACK 21, ST1 0, ST2 1, ST3 8 — CUPÓN FISCAL "
             "CERRADO\n",
             "Comprobante fiscal: 1 abierto, 1 cerrado\n",
             "Llamadas más lentas:\n  línea ",
         })
        EXPECT_TRUE(r.salida.contains(QString::fromUtf8(dice))) << dice << "\n" << r.salida.toStdString();

    r = tienda.correr({"resumen", grabada, "--json"});
    EXPECT_EQ(r.estado, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.salida.toUtf8()).object();
    EXPECT_EQ(o["llamadas"].toInt(), 10);
    ASSERT_EQ(o["rechazos"].toArray().size(), 1);
    EXPECT_EQ(o["rechazos"][0]["textoSt3"].toString(), QStringLiteral("CUPÓN FISCAL CERRADO"));
    EXPECT_EQ(o["rechazos"][0]["estado"]["st3"].toInt(), 8);
    EXPECT_EQ(o["documentos"][0]["tipo"].toString(), QStringLiteral("Comprobante fiscal"));
    EXPECT_EQ(o["masLentas"].toArray().size(), 5);
}

TEST(Fiscalve, PapelPrintsThePaperInTheTerminalsEncoding) {
    const Impresora impresora;
    const Resultado sinPapel = impresora.correr({"papel"});
    EXPECT_EQ(sinPapel.estado, 1);
    EXPECT_TRUE(sinPapel.errores.contains("no hay Papel.txt en")) << sinPapel.errores.toStdString();

    escribirPapel(impresora, kPapel);
    const struct {
        QStringList argumentos;
        const char* locale;
        const char* salida;  // UTF-8
    } casos[] = {
        {{"papel"}, "C.UTF-8", "NOTA DE CRÉDITO\n?[31mROJO\nSUSTITUCIÓN\n"},
        {{"papel"}, "C", "NOTA DE CR?DITO\n?[31mROJO\nSUSTITUCI?N\n"},
        {{"papel", "-n", "1"}, "C.UTF-8", "SUSTITUCIÓN\n"},
        {{"papel", "-n", "0"}, "C.UTF-8", ""},
    };
    for (const auto& c : casos) {
        const Resultado r = impresora.correr(c.argumentos, QString::fromLatin1(c.locale));
        EXPECT_EQ(r.estado, 0) << c.argumentos.join(u' ').toStdString() << " " << c.locale;
        EXPECT_EQ(r.salida.toStdString(), c.salida) << c.argumentos.join(u' ').toStdString() << " " << c.locale;
    }
    for (const QStringList& mal : {QStringList{"papel", "-n", "x"}, QStringList{"ejecutar", "LecturaX", "-f"}})
        EXPECT_EQ(impresora.correr(mal).estado, 2) << mal.join(u' ').toStdString();
}

// `papel -f` as `tail -f`: the last lines, then what the printer prints, a
// replaced paper from its start, a paper gone said; every wait bounded.
TEST(Fiscalve, PapelFollowsThePaperAsItPrints) {
    const Impresora impresora;
    escribirPapel(impresora, kPapel);
    QProcess papel;
    impresora.preparar(papel, QStringLiteral("C.UTF-8"));
    papel.start(impresora.programa(), {"papel", "-f", "-n", "1"});
    ASSERT_TRUE(papel.waitForStarted(30000));
    QByteArray salida, errores;
    // Reads what it printed until `en` holds `buscado`: thirty seconds at most.
    const auto espera = [&](const QByteArray& buscado, const QByteArray& en) {
        for (int i = 0; i < 300 && !en.contains(buscado); ++i) {
            papel.waitForReadyRead(100);
            salida += papel.readAllStandardOutput();
            errores += papel.readAllStandardError();
        }
        return en.contains(buscado);
    };
    EXPECT_TRUE(espera("SUSTITUCIÓN\n", salida)) << salida.toStdString();
    EXPECT_FALSE(salida.contains("ROJO"));

    {
        QFile f(impresora.archivo(QStringLiteral("impresora/Papel.txt")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("L\xCDNEA NUEVA\n");
    }
    EXPECT_TRUE(espera("LÍNEA NUEVA\n", salida)) << salida.toStdString();

    const QString nuevo = impresora.archivo(QStringLiteral("impresora/Papel.nuevo"));
    escribir(nuevo, "OTRO PAPEL\n");
    ASSERT_EQ(std::rename(QFile::encodeName(nuevo).constData(),
                          QFile::encodeName(impresora.archivo(QStringLiteral("impresora/Papel.txt"))).constData()),
              0);
    EXPECT_TRUE(espera("OTRO PAPEL\n", salida)) << salida.toStdString() << errores.toStdString();
    EXPECT_TRUE(espera("fue reemplazado", errores)) << errores.toStdString();

    ASSERT_TRUE(QFile::remove(impresora.archivo(QStringLiteral("impresora/Papel.txt"))));
    EXPECT_TRUE(espera("Papel.txt ya no está", errores)) << errores.toStdString();

    papel.kill();
    EXPECT_TRUE(papel.waitForFinished(30000));
}
