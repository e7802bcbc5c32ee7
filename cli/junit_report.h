// A replay as JUnit XML, the report that CI systems read: one test case a
// call, a failure for each call that differed from its session.
#pragma once

#include <QString>
#include <vector>

#include "cli/session_comparison.h"

struct CasoJUnit {
    QString nombre;  // "0012 FiscalVE_VendeArticulo(+)"
    double segundos = 0;
    std::vector<Diferencia> diferencias;
    QString error;  // a call that could not be made
};

// Writes the report for the session `suite`; false and why on failure.
bool escribirJUnit(const QString& ruta, const QString& suite, const std::vector<CasoJUnit>& casos, QString* error);
