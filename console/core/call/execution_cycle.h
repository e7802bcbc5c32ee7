// The Ejecutar cycle without a window: one command row, the slot texts the
// caller read, and the console-wide values in; one call record out. The main
// window and fiscalve both run entries through it, so that they make the same
// calls with the same bytes and keep the same record.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/call/call_record.h"
#include "console/core/catalogue/clock_defaults.h"

struct Entrada;
struct FiscalVE32;
struct ValoresConsola;

// What the cycle asks of whoever drives it.
class Interlocutor {
  public:
    virtual ~Interlocutor() = default;
    // The Z report's question; false ends the click with no call.
    virtual bool confirmarReduccionZ() = 0;
    // Around every library call: a window shows it is busy.
    virtual void antesDeLlamar() {}
    virtual void despuesDeLlamar() {}
};

// n+1 blanks: the output buffer for an answer of width n. Its c_str() adds the
// zero byte the library expects after them.
std::string Espacios(int32_t n);

// Where the serial readings find the return file: the directory the library
// writes it to, not a fixed drive path.
QString rutaRetorno();

// The slots of an entry as its set-up fills them: the defaults, the clock's
// made now, each marked as an untouched clock default where it is one.
std::vector<RanuraUsada> ranurasPorDefecto(const Entrada& e, const RelojConsola& reloj);

// Runs the row's command as the cycle does: converts the integer slots
// (highest first), makes the buffers, calls, and on 1 takes the status path
// and the row's own step (the capture of the return file). The values of
// `v` are written as the console-wide values are. `ranuras` holds slots 1..m.
// A declined Z report answers nothing: nothing was called.
std::optional<RegistroLlamada> ejecutarEntrada(const FiscalVE32& api, const Entrada& e,
                                               const std::vector<RanuraUsada>& ranuras, ValoresConsola& v,
                                               Interlocutor& interlocutor);

// Any of the 83 functions called with the arguments a record kept, outside
// the tree: the buffers made anew at their widths, the status addresses
// pointing into the record. With `leerEstado`, a function that does not
// answer the status itself is followed by the status call, as a program that
// checks every command does. Arguments that do not fit the function's
// signature answer nothing and say why in `error`.
std::optional<RegistroLlamada> llamarFuncion(const FiscalVE32& api, std::string_view funcion,
                                             const std::vector<ArgumentoPasado>& argumentos, OrigenLlamada origen,
                                             bool leerEstado, Interlocutor& interlocutor, QString* error);

// Whether the arguments fit the function's signature, each buffer at least as
// wide as the answer the list gives it, and if not why.
bool argumentosEncajan(std::string_view funcion, const std::vector<ArgumentoPasado>& argumentos, QString* error);

// A call of the library outside the tree (start-up, reload): timed, its
// code worded, kept. `llamar` makes the call and may fill the record's answers.
RegistroLlamada llamadaSuelta(OrigenLlamada origen, const char* funcion, std::vector<ArgumentoPasado> argumentos,
                              Interlocutor& interlocutor, const std::function<int32_t(RegistroLlamada&)>& llamar);

// Milliseconds since the epoch, for records.
int64_t ahoraMs();
