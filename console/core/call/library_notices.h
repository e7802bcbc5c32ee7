// The emulated printer says a failure of its recording (Sesion=) once per
// process on the standard error, which nobody reads behind a window. So that
// the console's history shows it, the console gives the library a pipe of its
// own, named in the environment variable FISCALVE32_AVISOS as
// "<process>:<descriptor>" before the library's first call; the history reads
// what came in after every call it keeps. Another process that inherits the
// variable (a program the console starts) is not this process, and the
// library there ignores it.
#pragma once

#include <QStringList>

// Opens the pipe and names it, once per process; later calls do nothing.
void abrirCanalAvisos();

// The notices that came in since the last time, one line each; none without
// a channel.
QStringList avisosLlegados();
