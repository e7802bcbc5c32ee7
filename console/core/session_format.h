// Sessions on disk: JSON Lines, one call record a line, every line carrying
// "v": 1. Texts stay byte-exact: a text is null or {"texto": its UTF-8
// reading, "hex": its raw Windows-1252 bytes}, and an answer keeps its whole
// buffer in hex. The format is written down in docs/sesiones.md; the console's
// history, fiscalve and the emulated printer's own recording all write it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "console/core/call_record.h"

inline constexpr int kVersionSesion = 1;

// One line of a session, without its line feed.
QByteArray lineaDeSesion(const RegistroLlamada& r);

// Reads one line back. On failure answers nothing and says why in Spanish in
// `error` (a line that is not JSON, a newer version, a field of the wrong kind,
// hex that does not decode).
std::optional<RegistroLlamada> registroDeLinea(const QByteArray& linea, QString* error);
