/*
 * Sets up the console's parameter label/edit pairs for the selected tree node. Every slot is first
 * reset to a numbered placeholder title, empty text and the window colour. The entry's first m
 * slots then get a title, tooltip, highlight colour and default text, and some defaults read the
 * console clock. Enabling always works on a tail of the slots, so configurarEntrada enables all of
 * them and then disables the ones after the entry's own.
 */
#include "catalogue/entry_setup.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "commands/command_table.h"
#include "platform/colores.h"

namespace {

void fijarHabilitadas(const Parametros& p, int32_t n, bool habilitar) {
    // An n outside 1..kRanuras changes nothing, so disabling zero slots is a no-op.
    if (n < 1 || n > kRanuras) return;
    const int primera = kRanuras - n;  // zero-based: 12 - n in slot numbers
    for (int k = primera; k < kRanuras; ++k) p.lbl[k]->setEnabled(habilitar);
    for (int k = primera; k < kRanuras; ++k) p.txt[k]->setEnabled(habilitar);
}

QString dosDigitos(int v) {
    // Pads with zeros to width 2, so 5 becomes "05"; values with more digits are not cut.
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The regional long time as the operator's settings write a time of day:
// Qt's long format adds the time zone ("09:05:07 UTC"), which no regional
// time setting of the operator's system shows and no printer reads.
QString formatoHoraLarga(const QLocale& regional) {
    QString formato = regional.timeFormat(QLocale::LongFormat);
    // Removes each run of 't' together with any spaces before it and optional parentheses. For
    // example, "HH:mm:ss t" becomes "HH:mm:ss". The trim then drops whitespace left at either end.
    formato.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
    return formato.trimmed();
}

}  // namespace

void LimpiaParametros(const Parametros& p) {
    // Titles are numbered from 1, as "Parámetro 01". Enabled state and tooltips are left as they
    // were.
    for (int k = 0; k < kRanuras; ++k) p.lbl[k]->setText(QStringLiteral("Parámetro %1").arg(dosDigitos(k + 1)));
    for (int k = 0; k < kRanuras; ++k) p.txt[k]->setText(QString());
    // Undoes the highlight that configurarEntrada gives to the slots an entry uses.
    for (int k = 0; k < kRanuras; ++k) fijarColorFondo(p.txt[k], clWindow());
}

void HabilitaParametros(const Parametros& p, int32_t n) {
    fijarHabilitadas(p, n, true);
}
void DeshabilitaParametros(const Parametros& p, int32_t n) {
    fijarHabilitadas(p, n, false);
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
            // Two-digit year: 2024 % 100 gives "24".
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
            // Day, month and two-digit year with no separators: 5 March 2024 gives "050324".
            return reloj.ahora().date().toString(QStringLiteral("ddMMyy"));
    }
    // Reached only for a Reloj value not listed above, and yields empty text.
    return {};
}

void configurarEntrada(const Parametros& p, const QString& nodo, const RelojConsola& reloj) {
    const Entrada* e = buscarEntrada(nodo);
    // A node with no entry, such as a category heading, leaves the slots exactly as they were, not
    // even cleared.
    if (e == nullptr) return;
    LimpiaParametros(p);
    // A node ending in "(-)" shows cleared slots, all disabled, whatever its entry lists.
    if (nodo.endsWith(QStringLiteral("(-)"))) {
        DeshabilitaParametros(p, kRanuras);
        return;
    }
    // The loops below index p.txt and p.lbl up to m, so an entry must have no more than kRanuras
    // slots.
    const int m = static_cast<int>(e->ranuras.size());
    for (int k = 0; k < m; ++k) fijarColorFondo(p.txt[k], clSkyBlue);
    for (int k = 0; k < m; ++k) p.lbl[k]->setText(QString::fromUtf8(e->ranuras[k].titulo));
    for (int k = 0; k < m; ++k) p.txt[k]->setText(textoPorDefecto(e->ranuras[k], reloj));
    for (int k = 0; k < m; ++k) p.txt[k]->setToolTip(QString::fromUtf8(e->ranuras[k].ayuda));
    // Enable all, then disable the tail past m. With m = 3 the last kRanuras - 3 are disabled;
    // with m = kRanuras the second call gets 0 and does nothing.
    HabilitaParametros(p, kRanuras);
    DeshabilitaParametros(p, kRanuras - m);
}
