// A call record in words, for people: the history's table columns, its
// detail pane and its copied rows, and fiscalve's printed record all read the
// same, because they are made here.
#pragma once

#include <QString>
#include <QStringList>

#include "console/core/call/call_record.h"

// The table's columns, in order: their captions and one record's cells.
QStringList titulosColumnas();
QStringList celdasDeRegistro(const RegistroLlamada& r, std::size_t numero);

// Everything of the record, one item a line: the entry and its slots, every
// argument as passed, both return codes with their words, the status decoded,
// every answer whole (its reading and its bytes), the return file, the error.
QString describirRegistro(const RegistroLlamada& r);

// A count and its noun in Spanish agreement: "1 llamada", "2 llamadas"; the
// nouns are UTF-8.
QString contar(std::size_t n, const char* singular, const char* plural);

// A byte string as hex pairs separated by blanks ("30 31 a0").
QString hexLegible(const std::string& bytes);

// A text from a file as a terminal may show it: every control character
// (C0, DEL, C1; line ends too) as "\xHH", so that no escape sequence of a
// session shared from elsewhere retitles the window, clears the screen or
// makes a line of its own.
QString textoVisible(const QString& texto);
