// The defaults of the slots that follow the clock: the date and time parts,
// the regional short date and long time, made at the moment they are asked for.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

struct Ranura;

// Where date and time defaults come from; tests fix both.
struct RelojConsola {
    std::function<QDateTime()> ahora = [] { return QDateTime::currentDateTime(); };
    std::function<QLocale()> regional = [] { return QLocale::system(); };
};

// The default text of a slot, made now when it follows the clock.
QString textoPorDefecto(const Ranura& r, const RelojConsola& reloj);
