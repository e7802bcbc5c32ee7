// A library call blocks the window until the printer answers, which on a slow
// line takes seconds. Meanwhile the window shows the wait cursor, and input
// the operator gave before the call returned (a second press of Ejecutar, an
// Enter, a click in the tree) is dropped, so that it never becomes a further
// fiscal operation. The call itself stays on the window's thread.
#pragma once

class LlamadaEnCurso {
  public:
    LlamadaEnCurso();
    ~LlamadaEnCurso();
    LlamadaEnCurso(const LlamadaEnCurso&) = delete;
    LlamadaEnCurso& operator=(const LlamadaEnCurso&) = delete;
};

// Delivers what is pending but the operator's input, which goes unread.
void descartarEntradaPendiente();
