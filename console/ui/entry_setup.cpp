/*
 * Sets up the parameter panel for one catalogue entry. configurarEntrada first clears every slot
 * to its numbered caption, empty text, no clock property and plain background. It then captions,
 * pre-fills, colours and hints the entry's first slots and leaves the remaining slots disabled.
 * The enable helpers count slots from the end of the panel, so a count of n acts on the last n
 * slots.
 */
#include "console/ui/entry_setup.h"

#include <QLabel>
#include <QLineEdit>

#include "console/core/catalogue/command_table.h"
#include "console/ui/colores.h"

namespace {

void fijarHabilitadas(const Parametros& p, int32_t n, bool habilitar) {
    if (n < 1 || n > kRanuras) return;
    // Example: n = 3 with 11 slots gives primera = 8, so indices 8 to 10 (slots 9 to 11) change;
    // any n outside 1..11 changes nothing, so zero is a no-op.
    const int primera = kRanuras - n;  // zero-based: 12 - n in slot numbers
    for (int k = primera; k < kRanuras; ++k) p.lbl[k]->setEnabled(habilitar);
    for (int k = primera; k < kRanuras; ++k) p.txt[k]->setEnabled(habilitar);
}

}  // namespace

void LimpiaParametros(const Parametros& p) {
    for (int k = 0; k < kRanuras; ++k)
        p.lbl[k]->setText(QStringLiteral("Parámetro %1").arg(k + 1, 2, 10, QLatin1Char('0')));
    for (int k = 0; k < kRanuras; ++k) p.txt[k]->setText(QString());
    // Dropping the property keeps a slot reused by the next entry from being read as an untouched
    // clock default.
    for (int k = 0; k < kRanuras; ++k) p.txt[k]->setProperty(kPropiedadReloj, QVariant());
    for (int k = 0; k < kRanuras; ++k) fijarColorFondo(p.txt[k], clWindow());
}

void HabilitaParametros(const Parametros& p, int32_t n) {
    fijarHabilitadas(p, n, true);
}
void DeshabilitaParametros(const Parametros& p, int32_t n) {
    fijarHabilitadas(p, n, false);
}

void configurarEntrada(const Parametros& p, const QString& nodo, const RelojConsola& reloj) {
    const Entrada* e = buscarEntrada(nodo);
    if (e == nullptr) return;
    LimpiaParametros(p);
    // A node ending in "(-)" keeps its cleared captions and has every slot disabled.
    if (nodo.endsWith(QStringLiteral("(-)"))) {
        DeshabilitaParametros(p, kRanuras);
        return;
    }
    const int m = static_cast<int>(e->ranuras.size());
    for (int k = 0; k < m; ++k) fijarColorFondo(p.txt[k], clSkyBlue);
    for (int k = 0; k < m; ++k) p.lbl[k]->setText(QString::fromUtf8(e->ranuras[k].titulo));
    for (int k = 0; k < m; ++k) p.txt[k]->setText(textoPorDefecto(e->ranuras[k], reloj));
    for (int k = 0; k < m; ++k)
        if (e->ranuras[k].reloj != Reloj::Ninguno) p.txt[k]->setProperty(kPropiedadReloj, p.txt[k]->text());
    for (int k = 0; k < m; ++k) p.txt[k]->setToolTip(QString::fromUtf8(e->ranuras[k].ayuda));
    HabilitaParametros(p, kRanuras);
    // All slots are enabled, then the last 11 - m are disabled; with m = 4, slots 5 to 11 end
    // disabled, and with m = 11 the count is zero and nothing is disabled.
    DeshabilitaParametros(p, kRanuras - m);
}
