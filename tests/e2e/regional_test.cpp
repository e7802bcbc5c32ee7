// The date and time defaults as the operator's system writes them reach the
// emulated printer and are read: run under a real locale and under the C
// locale of many Linux installs, which has no regional settings of its own.
#include <QLocale>
#include <QRegularExpression>

#include "tests/e2e/e2e_fixture.h"

TEST_F(ConsolaEmulador, ZReportAndDateReadingTakeTheSystemsDefaults) {
    // The printer takes a Z report's time only close to its own clock: the
    // defaults are made now, on a 12-hour clock with its marker where the
    // regional settings have one.
    clic("FiscalVE_ReduccionZ(+)");
    if (QLocale::system().language() == QLocale::C) {
        // Venezuelan Spanish, the printer's market: day first, and the
        // marker with its no-break space.
        const QDate hoy = QDate::currentDate();
        EXPECT_EQ(
            txt(1)->text(),
            QStringLiteral("%1/%2/%3").arg(hoy.day()).arg(hoy.month()).arg(hoy.year() % 100, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d [AP]\\.\u00a0M\\.$"))
                        .match(txt(2)->text())
                        .hasMatch())
            << txt(2)->text().toStdString();
    }
    aceptado("FiscalVE_ReduccionZ(+)");
    aceptado("FiscalVE_LecturaMemoriaFiscalFecha(+)");
}
