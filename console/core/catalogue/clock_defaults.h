// The defaults of the slots that follow the clock: the date and time parts,
// the regional short date and long time, made at the moment they are asked for.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

struct Ranura;

// The system's regional settings; where it has none (the C or POSIX locale of
// many Linux installs and containers), those of Venezuelan Spanish, the
// printer's market, whose dates and times the printer reads.
QLocale regionalDelSistema();

// Where date and time defaults come from; tests fix both.
struct RelojConsola {
    std::function<QDateTime()> ahora = [] { return QDateTime::currentDateTime(); };
    std::function<QLocale()> regional = [] { return regionalDelSistema(); };
};

// The default text of a slot, made now when it follows the clock.
QString textoPorDefecto(const Ranura& r, const RelojConsola& reloj);
