// Sessions on disk: JSON Lines, one call record a line, every line carrying
// "v": 1. Texts stay byte-exact: a text is null or {"texto": its UTF-8
// reading, "hex": its raw Windows-1252 bytes}, and an answer keeps its whole
// buffer in hex. The format is written down in docs/sesiones.md; the console's
// history, fiscalve and the emulated printer's own recording all write it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "console/core/call/call_record.h"

inline constexpr int kVersionSesion = 1;

// One line of a session, without its line feed.
QByteArray lineaDeSesion(const RegistroLlamada& r);

// The line of a record as a session file may hold it: its own, or, when
// that would pass the longest line a reader takes (common/session_line.h),
// the line of a notice that says the call was not kept, as the emulated
// printer's recording leaves such a call out. So every writer of the
// console writes only what the reader reads. `aviso`, when given, gets that
// notice's words, or is cleared.
QByteArray lineaDeSesionQueCabe(const RegistroLlamada& r, QString* aviso = nullptr);

// Reads one line back. On failure answers nothing and says why in Spanish in
// `error` (a line that is not JSON, a newer version, a field of the wrong kind,
// hex that does not decode).
std::optional<RegistroLlamada> registroDeLinea(const QByteArray& linea, QString* error);
