// fiscalve papel: the emulated printer's paper in a terminal. Papel.txt is
// Windows-1252, as the printer prints it, so `tail -f` in a UTF-8 terminal
// shows "SUSTITUCI?N"; this prints it in the terminal's own encoding and
// follows it as the paper window does: new lines, the file replaced, cut,
// removed or not there yet.
#pragma once

#include <QTextStream>
#include <cstdio>
#include <optional>

namespace fiscalve {

struct PedidoPapel {
    bool seguir = false;        // -f: go on printing what the printer prints
    std::optional<int> lineas;  // -n N: only the last N lines first
};

// Prints the paper on `salida`; with `seguir`, runs the event loop until the
// process is ended. Notes on the file's fate go to `err`, so that they never
// mix with the paper in a pipe.
int papel(const PedidoPapel& pedido, std::FILE* salida, QTextStream& err);

}  // namespace fiscalve
