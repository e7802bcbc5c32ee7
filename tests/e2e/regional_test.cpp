// The date and time defaults as the operator's system writes them reach the
// emulated printer and are read: run under a real locale and under the C
// locale of many Linux installs, which has no regional settings of its own.
#include <QLocale>

#include "tests/e2e/e2e_fixture.h"

TEST_F(ConsolaEmulador, ZReportAndDateReadingTakeTheSystemsDefaults) {
    // An afternoon, so that a 12-hour clock writes its PM marker.
    w->reloj.ahora = [] { return QDateTime(QDate::currentDate(), QTime(15, 4, 5)); };
    clic("FiscalVE_ReduccionZ(+)");
    if (QLocale::system().language() == QLocale::C) {
        // Venezuelan Spanish, the printer's market: day first, and the
        // marker with its no-break space.
        const QDate hoy = QDate::currentDate();
        EXPECT_EQ(
            txt(1)->text(),
            QStringLiteral("%1/%2/%3").arg(hoy.day()).arg(hoy.month()).arg(hoy.year() % 100, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(txt(2)->text(), QStringLiteral("3:04:05 P.\u00a0M."));
    }
    aceptado("FiscalVE_ReduccionZ(+)");
    aceptado("FiscalVE_LecturaMemoriaFiscalFecha(+)");
}
