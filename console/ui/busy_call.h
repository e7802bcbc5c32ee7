// A library call blocks the window until the printer answers, which on a slow
// line takes seconds. Meanwhile the window shows the wait cursor, and input
// the operator gave before the call returned (a second press of Ejecutar, an
// Enter, a click in the tree) is dropped, so that it never becomes a further
// fiscal operation. The call itself stays on the window's thread.
//
// The input is dropped by its time stamp, not by running the event loop:
// running it in the middle of a click handler (or of the main window's
// constructor) would also run every timer and posted event that waits, and
// any of them could enter the console again mid-call. An application event
// filter drops, after a call, the input events that the window system stamped
// before the call ended; everything else waits for the event loop as usual.
#pragma once

class LlamadaEnCurso {
  public:
    LlamadaEnCurso();
    ~LlamadaEnCurso();
    LlamadaEnCurso(const LlamadaEnCurso&) = delete;
    LlamadaEnCurso& operator=(const LlamadaEnCurso&) = delete;
};
