// A call that worked in the console, as code for the integrator's own
// program: C against library/FiscalVE32.h, or `fiscalve ejecutar` lines for
// a shell script. Both say exactly what the call passed: every byte of every
// text, the integers as converted, the buffers at the widths of the
// signature list, so that the code makes the call the record kept.
#pragma once

#include <QString>
#include <vector>

#include "console/core/call/call_record.h"

// A block of C statements to paste inside a function: each call with its
// arguments (texts as C strings, escaped where not printable ASCII; an empty
// slot as NULL), its buffers sized from the signature list, the status call
// after each command as the console makes it, and a comment with the
// answer the record saved. It needs <stdint.h>, <string.h> and
// "FiscalVE32.h", as its first comment says. Whatever a record holds, every
// comment is one line that neither ends early nor opens another, so that
// the block compiles under -Wall -Werror.
QString comoC(const std::vector<RegistroLlamada>& registros);

// One `fiscalve ejecutar` line per call, each value quoted for a POSIX
// shell; a slot that still held its clock default is left out, so that it
// is taken afresh as a replay takes it. What fiscalve cannot run (a key of
// FISCALVE32.ini, a function that is no entry of the console) and the
// console's start-up calls (which every run makes itself) stay as comments
// that say so. A line end or a control character stands as it is only
// inside a quoted value; a comment shows them escaped (textoVisible), so
// that pasted into a shell it runs nothing of its own. A slot holding a
// zero byte, which no shell word can, passes its text up to it, as the
// console did, and a comment says so.
QString comoFiscalve(const std::vector<RegistroLlamada>& registros);

// A text as a C string literal: printable ASCII as it is, every other byte
// as a three-digit octal escape (which no following digit can extend).
QString literalC(const std::string& bytes);

// A text as one word for a POSIX shell: between single quotes, each single
// quote as '\''.
QString palabraShell(const QString& texto);
