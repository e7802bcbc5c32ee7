/*
 * Writes a replay's JUnit XML in two steps that must come in order. abrir checks early that the
 * report path is writable and is not the session itself, and remembers it in ruta_. escribir later
 * writes the whole document through a QSaveFile, so the file appears only once it is complete.
 * Every text that goes into an attribute or body first passes through textoParaXml, which rewrites
 * characters XML cannot hold as visible escapes.
 */
#include "cli/junit_report.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

InformeJUnit::InformeJUnit() = default;
InformeJUnit::~InformeJUnit() = default;

QString textoParaXml(const QString& texto) {
    QString limpio;
    limpio.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        const bool par = QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
        if (par) {
            limpio += texto[i];
            limpio += texto[++i];
        } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            limpio += QStringLiteral("\\u%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0'));
        } else if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
            limpio += QStringLiteral("\\x%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0'));
        } else {
            limpio += texto[i];
        }
    }
    return limpio;
}

bool InformeJUnit::abrir(const QString& ruta, const QString& sesion, QString* error) {
    // The same file under another name too: a link, a path through one.
    const QString destino = QFileInfo(ruta).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist yet, so a new report path never
    // matches the session.
    if (!destino.isEmpty() && destino == QFileInfo(sesion).canonicalFilePath()) {
        if (error)
            *error = QStringLiteral("--junit %1 es la sesión misma: no se escribe el informe sobre ella.").arg(ruta);
        return false;
    }
    ruta_ = ruta;
    // Tried now and let go: a replay killed midway leaves no file behind.
    QSaveFile prueba(ruta);
    if (QFileInfo(ruta).isDir() || !prueba.open(QIODevice::WriteOnly)) {
        if (error)
            *error =
                QStringLiteral("No se puede escribir %1: %2")
                    .arg(ruta, QFileInfo(ruta).isDir() ? QStringLiteral("es un directorio") : prueba.errorString());
        return false;
    }
    // Cancelling before commit makes commit discard the temporary and leave any existing report
    // untouched.
    prueba.cancelWriting();
    prueba.commit();
    return true;
}

bool InformeJUnit::escribir(const QString& suite, const std::vector<CasoJUnit>& casos, QString* error) {
    archivo_ = std::make_unique<QSaveFile>(ruta_);
    if (!archivo_->open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta_, archivo_->errorString());
        archivo_.reset();
        return false;
    }
    int fallidos = 0;
    double total = 0;
    for (const auto& c : casos) {
        // A case fails on any difference or on a call that could not be made. The "errors"
        // attribute is therefore always 0.
        fallidos += !c.diferencias.empty() || !c.error.isEmpty();
        total += c.segundos;
    }
    QXmlStreamWriter xml(archivo_.get());
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("tests"), QString::number(casos.size()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(fallidos));
    xml.writeStartElement(QStringLiteral("testsuite"));
    xml.writeAttribute(QStringLiteral("name"), textoParaXml(suite));
    xml.writeAttribute(QStringLiteral("tests"), QString::number(casos.size()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(fallidos));
    xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    // The suite's time is the sum of the case times, to six decimals.
    xml.writeAttribute(QStringLiteral("time"), QString::number(total, 'f', 6));
    for (const auto& c : casos) {
        xml.writeStartElement(QStringLiteral("testcase"));
        xml.writeAttribute(QStringLiteral("classname"), textoParaXml(suite));
        xml.writeAttribute(QStringLiteral("name"), textoParaXml(c.nombre));
        xml.writeAttribute(QStringLiteral("time"), QString::number(c.segundos, 'f', 6));
        if (!c.diferencias.empty() || !c.error.isEmpty()) {
            QStringList lineas;
            if (!c.error.isEmpty()) lineas << c.error;
            for (const auto& d : c.diferencias)
                lineas << QStringLiteral("%1: guardado %2, obtenido %3").arg(d.campo, d.guardado, d.obtenido);
            xml.writeStartElement(QStringLiteral("failure"));
            // The message is the first line: the error if there is one, otherwise the first
            // difference.
            xml.writeAttribute(QStringLiteral("message"), textoParaXml(lineas.first()));
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("diferencia"));
            xml.writeCharacters(textoParaXml(lineas.join(u'\n')));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // Commits only if the XML writer had no error. Otherwise the reset below drops the uncommitted
    // QSaveFile without replacing the target.
    const bool bien = !xml.hasError() && archivo_->commit();
    if (!bien && error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta_, archivo_->errorString());
    archivo_.reset();
    return bien;
}
