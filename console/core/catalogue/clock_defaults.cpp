#include "console/core/catalogue/clock_defaults.h"

#include <QRegularExpression>

#include "console/core/catalogue/command_table.h"

namespace {

QString dosDigitos(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The regional long time as the operator's settings write a time of day:
// Qt's long format adds the time zone ("09:05:07 UTC"), which no regional
// time setting of the operator's system shows and no printer reads.
QString formatoHoraLarga(const QLocale& regional) {
    QString formato = regional.timeFormat(QLocale::LongFormat);
    formato.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
    return formato.trimmed();
}

}  // namespace

QLocale regionalDelSistema() {
    const QLocale sistema = QLocale::system();
    if (sistema.language() == QLocale::C) return QLocale(QLocale::Spanish, QLocale::Venezuela);
    return sistema;
}

QString textoPorDefecto(const Ranura& r, const RelojConsola& reloj) {
    // Each clock default takes its own reading, as each was read on its own.
    switch (r.reloj) {
        case Reloj::Ninguno:
            return QString::fromUtf8(r.texto);
        case Reloj::Dia:
            return dosDigitos(reloj.ahora().date().day());
        case Reloj::Mes:
            return dosDigitos(reloj.ahora().date().month());
        case Reloj::Anio:
            return dosDigitos(reloj.ahora().date().year() % 100);
        case Reloj::Hora:
            return dosDigitos(reloj.ahora().time().hour());
        case Reloj::Minuto:
            return dosDigitos(reloj.ahora().time().minute());
        case Reloj::Segundo:
            return dosDigitos(reloj.ahora().time().second());
        case Reloj::FechaCorta:
            return reloj.regional().toString(reloj.ahora().date(), QLocale::ShortFormat);
        case Reloj::HoraLarga:
            return reloj.regional().toString(reloj.ahora().time(), formatoHoraLarga(reloj.regional()));
        case Reloj::DDMMAA:
            return reloj.ahora().date().toString(QStringLiteral("ddMMyy"));
    }
    return {};
}
