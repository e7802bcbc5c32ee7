// A saved session as fiscalve replays it: the whole file read and every
// record checked against the command table, the signature list and the keys
// the console writes, before the first call, so that a file from anywhere
// can stop a replay but never make it call with what the library would not
// take. Lines are bounded, so that one endless line is refused at once.
//
// A record that a killed writer left cut short (the emulated printer's
// recording, or `fiscalve ejecutar --json >> dia.jsonl`, killed mid-line) is
// skipped with a warning rather than losing the day: the last line of the
// file without its line feed, or a cut head glued to a whole record, which
// is kept. Any other line that does not read refuses the file.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "console/core/call_record.h"

struct LineaSesion {
    int numero;  // of the line in the file, from 1
    RegistroLlamada registro;
};

struct SesionLeida {
    std::vector<LineaSesion> lineas;
    QStringList avisos;  // the lines skipped, one sentence each
};

struct OpcionesLectura {
    // A configuration record may write any key of FISCALVE32.ini, not only
    // those the console writes.
    bool cualquierClave = false;
};

struct Entrada;

// The slots of a record that kept only the arguments (a program's own call,
// recorded by the emulated printer): each slot's text is the argument the
// entry's row made from it. Nothing when a slot has no argument or an
// argument is not of its slot's kind.
std::optional<std::vector<RanuraUsada>> ranurasDeArgumentos(const Entrada& e, const RegistroLlamada& r);

// The whole session, or nothing and why in `error` (Spanish, naming the file
// and the line). A session without a single call is refused too.
std::optional<SesionLeida> leerSesion(const QString& ruta, const OpcionesLectura& opciones, QString* error);
