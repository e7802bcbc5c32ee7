#include "console/cli/junit_report.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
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

bool InformeJUnit::abrir(const QString& ruta, const QString& sesion, const QString& suite, QString* error) {
    // The same file under another name too: a link, a path through one.
    const QString destino = QFileInfo(ruta).canonicalFilePath();
    if (!destino.isEmpty() && destino == QFileInfo(sesion).canonicalFilePath()) {
        if (error)
            *error = QStringLiteral("--junit %1 es la sesión misma: no se escribe el informe sobre ella.").arg(ruta);
        return false;
    }
    ruta_ = ruta;
    suite_ = textoParaXml(suite);
    // Tried now and let go: a replay killed midway leaves no file behind.
    QSaveFile prueba(ruta);
    if (QFileInfo(ruta).isDir() || !prueba.open(QIODevice::WriteOnly)) {
        if (error)
            *error =
                QStringLiteral("No se puede escribir %1: %2")
                    .arg(ruta, QFileInfo(ruta).isDir() ? QStringLiteral("es un directorio") : prueba.errorString());
        return false;
    }
    prueba.cancelWriting();
    prueba.commit();
    // Its name never asked for, the file of the cases has none where the
    // system allows: nothing of it outlives the process.
    casos_ = std::make_unique<QTemporaryFile>();
    if (!casos_->open()) {
        if (error)
            *error = QStringLiteral("No se puede escribir %1: no hay lugar para sus casos en %2 (%3)")
                         .arg(ruta, QDir::tempPath(), casos_->errorString());
        casos_.reset();
        return false;
    }
    xml_ = std::make_unique<QXmlStreamWriter>(casos_.get());
    xml_->setAutoFormatting(true);
    // The cases indented as inside their suite: the two elements around
    // them opened here, and left out when the report is put together. The
    // suite's start tag is left open, as the head leaves its own: the first
    // case closes it.
    xml_->writeStartElement(QStringLiteral("testsuites"));
    xml_->writeStartElement(QStringLiteral("testsuite"));
    casos_->flush();
    inicioCasos_ = casos_->pos();
    return true;
}

void InformeJUnit::agregar(const CasoJUnit& c) {
    if (!xml_) return;
    QXmlStreamWriter& xml = *xml_;
    ++cuantos_;
    segundos_ += c.segundos;
    xml.writeStartElement(QStringLiteral("testcase"));
    xml.writeAttribute(QStringLiteral("classname"), suite_);
    xml.writeAttribute(QStringLiteral("name"), textoParaXml(c.nombre));
    xml.writeAttribute(QStringLiteral("time"), QString::number(c.segundos, 'f', 6));
    if (!c.diferencias.empty() || !c.error.isEmpty()) {
        ++fallidos_;
        QStringList lineas;
        if (!c.error.isEmpty()) lineas << c.error;
        for (const auto& d : c.diferencias)
            lineas << QStringLiteral("%1: guardado %2, obtenido %3").arg(d.campo, d.guardado, d.obtenido);
        xml.writeStartElement(QStringLiteral("failure"));
        xml.writeAttribute(QStringLiteral("message"), textoParaXml(lineas.first()));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("diferencia"));
        xml.writeCharacters(textoParaXml(lineas.join(u'\n')));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

bool InformeJUnit::escribir(QString* error) {
    QSaveFile archivo(ruta_);
    const auto fallo = [&] {
        if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta_, archivo.errorString());
        return false;
    };
    if (!xml_ || xml_->hasError() || !archivo.open(QIODevice::WriteOnly)) return fallo();
    // The head, with the counts known only now, then the cases as written,
    // then the ends, laid out as one writer lays out the whole.
    QByteArray cabeza;
    {
        QXmlStreamWriter xml(&cabeza);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("testsuites"));
        xml.writeAttribute(QStringLiteral("tests"), QString::number(cuantos_));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(fallidos_));
        xml.writeStartElement(QStringLiteral("testsuite"));
        xml.writeAttribute(QStringLiteral("name"), suite_);
        xml.writeAttribute(QStringLiteral("tests"), QString::number(cuantos_));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(fallidos_));
        xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("time"), QString::number(segundos_, 'f', 6));
    }
    bool bien = archivo.write(cabeza) == cabeza.size() && casos_->flush() && casos_->seek(inicioCasos_);
    constexpr qint64 kBloque = qint64{1} << 20;
    while (bien && !casos_->atEnd()) {
        const QByteArray bloque = casos_->read(kBloque);
        bien = !bloque.isEmpty() && archivo.write(bloque) == bloque.size();
    }
    bien = bien && archivo.write(cuantos_ > 0 ? "\n    </testsuite>\n</testsuites>\n" : "/>\n</testsuites>\n") >= 0;
    if (!bien || !archivo.commit()) return fallo();
    return true;
}
