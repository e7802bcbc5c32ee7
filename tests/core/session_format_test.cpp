// A session line keeps a record byte for byte: every byte from 0x00 to 0xFF
// (the five the code page leaves undefined among them), empty texts, nulls;
// and a line that cannot be read says why.
#include "console/core/session/session_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/core/core_fixture.h"

namespace {

// Bytes 1 to 255. Byte 0 is covered by the responses and the return file instead.
std::string todosLosBytes() {
    std::string b;
    for (int c = 1; c < 256; ++c) b += static_cast<char>(c);
    return b;
}

// One record with every field set and each argument class once. The first text holds every byte,
// and the second holds the five bytes the header counts as undefined in the code page. It also has
// INT32_MIN, an empty and an all-blank response, and embedded NULs, whose strings take an explicit
// length so the NUL does not end them.
RegistroLlamada registroCompleto() {
    RegistroLlamada r;
    r.cuando = 1765651956123;
    r.origen = OrigenLlamada::Ejecutar;
    r.nodo = QStringLiteral("FiscalVE_VendeArticulo(+)");
    r.funcion = "FiscalVE_VendeArticulo";
    r.ranuras = {{QStringLiteral("Café"), false},
                 {QString(), false},
                 {QStringLiteral("13/12/26"), true},
                 {QStringLiteral("☃ fuera de la página"), false}};
    r.argumentos = {{ArgumentoPasado::Clase::Texto, todosLosBytes(), 0, 0},
                    {ArgumentoPasado::Clase::Texto, "\x81\x8d\x8f\x90\x9d", 0, 0},
                    {ArgumentoPasado::Clase::Nulo, {}, 0, 0},
                    {ArgumentoPasado::Clase::Entero, {}, INT32_MIN, 0},
                    {ArgumentoPasado::Clase::Buffer, {}, 0, 1278},
                    {ArgumentoPasado::Clase::Estado, {}, 0, 0}};
    r.retorno = 1;
    r.retornoEstado = -6;
    r.estado = EstadoImpresora{21, 0x80, 0x41, 112};
    r.respuestas = {std::string("12\0 \xff\x80", 6), std::string(), std::string(15, ' ')};
    r.lectura = RegistroLlamada::Lectura::Leido;
    r.archivoRetorno = std::string("L\xcdNEA\r\n\0fin", 11);
    r.duracionUs = 4242;
    return r;
}

}  // namespace

// Beside the full record come a conversion failure, a configuration change, a refused reload with
// a read error, and texts no code page can hold. A line must hold no newline, since one record is
// one line. It must equal Qt's compact rewrite of itself, read back to an equal record, and write
// again to the same bytes.
TEST(Sesion, ALineGivesBackTheSameRecordByteForByte) {
    std::vector<RegistroLlamada> registros{registroCompleto()};
    RegistroLlamada fallo;
    fallo.nodo = QStringLiteral("FiscalVE_VendeArticulo(+)");
    fallo.funcion = "FiscalVE_VendeArticulo";
    fallo.fallo = RegistroLlamada::Fallo::Conversion;
    fallo.error = QStringLiteral("'x' is not a valid integer value");
    registros.push_back(fallo);
    RegistroLlamada cambio;
    cambio.origen = OrigenLlamada::Configuracion;
    cambio.cambio = CambioConfiguracion{"Emulador", "Papel", "agotado"};
    registros.push_back(cambio);
    RegistroLlamada rechazo;
    rechazo.origen = OrigenLlamada::Recarga;
    rechazo.funcion = "FiscalVE_ReloadINIFile";
    rechazo.retorno = -4;
    rechazo.mensaje = QStringLiteral("Archivo de configuración FiscalVE32.INI no encontrado. Verifícalo por favor.");
    rechazo.lectura = RegistroLlamada::Lectura::ErrorLectura;
    rechazo.errorLectura = 5;
    registros.push_back(rechazo);
    // Texts typed in the window: controls, quotes, a lone surrogate, a
    // character beyond the basic plane; a duration past a double's integers.
    RegistroLlamada raro;
    raro.nodo = QStringLiteral("\x01\"\\\t/\x7f\u2028") + QChar(0xDC00) + QStringLiteral("\U0001F600ñ");
    raro.mensaje = QString(QChar(0xD800)) + QStringLiteral("\b\f\r\x1f");
    raro.duracionUs = (int64_t{1} << 53) + 2;
    registros.push_back(raro);

    for (const auto& r : registros) {
        const QByteArray linea = lineaDeSesion(r);
        EXPECT_FALSE(linea.contains('\n'));
        // Byte for byte what Qt's own JSON writer makes of it, as the lines of
        // sessions saved before were written.
        EXPECT_EQ(QJsonDocument::fromJson(linea).toJson(QJsonDocument::Compact), linea);
        QString error;
        const auto leido = registroDeLinea(linea, &error);
        ASSERT_TRUE(leido) << error.toStdString();
        EXPECT_TRUE(*leido == r) << linea.toStdString();
        EXPECT_EQ(lineaDeSesion(*leido), linea);
    }
}

// The time is written as UTC ISO-8601 with milliseconds. Bytes are given twice: the response's
// "texto" reads "12" while "hex" keeps all six bytes, NUL and 0xFF included. A null argument has
// no "valor" at all.
TEST(Sesion, ALineIsPlainJsonWithItsVersionAndReadableTexts) {
    const QJsonObject o = QJsonDocument::fromJson(lineaDeSesion(registroCompleto())).object();
    EXPECT_EQ(o.value("v").toInt(), 1);
    EXPECT_EQ(o.value("cuando").toString(), "2025-12-13T18:52:36.123Z");
    EXPECT_EQ(o.value("funcion").toString(), "FiscalVE_VendeArticulo");
    const QJsonObject respuesta = o.value("respuestas").toArray().at(0).toObject();
    EXPECT_EQ(respuesta.value("texto").toString(), "12");
    EXPECT_EQ(respuesta.value("hex").toString(), "31320020ff80");
    EXPECT_EQ(o.value("ranuras").toArray().at(0).toObject().value("texto").toObject().value("hex").toString(),
              "436166e9");
    EXPECT_TRUE(o.value("argumentos").toArray().at(2).toObject().value("valor").isUndefined());
    EXPECT_EQ(o.value("estado").toObject().value("st3").toInt(), 112);
}

// Each line must be refused with an error containing the expected words. Versions are named with
// their value, fractions included, and slots are counted from 1, so the second slot, whose "texto"
// "1" disagrees with its "hex" "32", is "ranura 2". An odd-length or non-hex "hex", a text return,
// an unknown origin and an integer past int range are refused too. No message may be Qt's empty
// "no error occurred".
TEST(Sesion, ALineThatCannotBeReadSaysWhy) {
    const struct {
        QByteArray linea;
        const char* dice;
    } casos[] = {
        {"{\"v\":1,\"origen\":\"ejecutar\"", "no es un objeto JSON"},
        {"[1,2]", "no es un objeto JSON, sino una lista"},
        {"{\"origen\":\"ejecutar\"}", "no tiene \"v\""},
        {"{\"v\":2,\"origen\":\"ejecutar\"}", "versión 2 "},
        {"{\"v\":1.5,\"origen\":\"ejecutar\"}", "versión 1.5 "},
        {"{\"v\":0.9999,\"origen\":\"ejecutar\"}", "versión 0.9999 "},
        // A slot replays from its text, which must say the bytes of its hex.
        {"{\"v\":1,\"origen\":\"ejecutar\",\"ranuras\":[{\"texto\":{\"texto\":\"Caf\u00e9\",\"hex\":"
         "\"436166e9\"}},{\"texto\":{\"texto\":\"1\",\"hex\":\"32\"}}]}",
         "la ranura 2 dice en \"texto\" otros bytes que en \"hex\""},
        {"{\"v\":1,\"origen\":\"otro\"}", "origen"},
        {"{\"v\":1,\"origen\":\"ejecutar\",\"argumentos\":[{\"clase\":\"texto\",\"valor\":{\"texto\":\"a\",\"hex\":"
         "\"6\"}}]}",
         "hex"},
        {"{\"v\":1,\"origen\":\"ejecutar\",\"argumentos\":[{\"clase\":\"texto\",\"valor\":{\"texto\":\"a\",\"hex\":"
         "\"zz\"}}]}",
         "hex"},
        {"{\"v\":1,\"origen\":\"ejecutar\",\"retorno\":\"uno\"}", "retorno"},
        {"{\"v\":1,\"origen\":\"ejecutar\",\"argumentos\":[{\"clase\":\"entero\",\"valor\":1e12}]}", "fuera de rango"},
    };
    for (const auto& c : casos) {
        QString error;
        EXPECT_FALSE(registroDeLinea(c.linea, &error)) << c.linea.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.dice)))
            << c.linea.toStdString() << " -> " << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("no error occurred"))) << error.toStdString();
    }
}
