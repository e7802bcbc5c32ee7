#include "cli/junit_report.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

bool escribirJUnit(const QString& ruta, const QString& suite, const std::vector<CasoJUnit>& casos, QString* error) {
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta, archivo.errorString());
        return false;
    }
    int fallidos = 0;
    double total = 0;
    for (const auto& c : casos) {
        fallidos += !c.diferencias.empty() || !c.error.isEmpty();
        total += c.segundos;
    }
    QXmlStreamWriter xml(&archivo);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("tests"), QString::number(casos.size()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(fallidos));
    xml.writeStartElement(QStringLiteral("testsuite"));
    xml.writeAttribute(QStringLiteral("name"), suite);
    xml.writeAttribute(QStringLiteral("tests"), QString::number(casos.size()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(fallidos));
    xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("time"), QString::number(total, 'f', 6));
    for (const auto& c : casos) {
        xml.writeStartElement(QStringLiteral("testcase"));
        xml.writeAttribute(QStringLiteral("classname"), suite);
        xml.writeAttribute(QStringLiteral("name"), c.nombre);
        xml.writeAttribute(QStringLiteral("time"), QString::number(c.segundos, 'f', 6));
        if (!c.diferencias.empty() || !c.error.isEmpty()) {
            QStringList lineas;
            if (!c.error.isEmpty()) lineas << c.error;
            for (const auto& d : c.diferencias)
                lineas << QStringLiteral("%1: guardado %2, obtenido %3").arg(d.campo, d.guardado, d.obtenido);
            xml.writeStartElement(QStringLiteral("failure"));
            xml.writeAttribute(QStringLiteral("message"), lineas.first());
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("diferencia"));
            xml.writeCharacters(lineas.join(u'\n'));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !archivo.commit()) {
        if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta, archivo.errorString());
        return false;
    }
    return true;
}
