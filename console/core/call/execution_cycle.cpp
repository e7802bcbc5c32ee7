/*
 * Turns either a tree entry and its slots, or a saved list of arguments, into one library call
 * recorded as a RegistroLlamada. ejecutarEntrada converts the slots (highest slot first), builds
 * the argument values and output buffers, and makes the call. After a return of 1, it reads the
 * status and, for serial readings, the return file. llamarFuncion first checks a saved argument
 * list against the function's signature with argumentosEncajan, then rebuilds fresh buffers.
 * llamadaSuelta wraps any callable. All three time their calls through llamar. An exception
 * becomes a record with Fallo::Excepcion, and any return other than 1 gets its message.
 */
#include "console/core/call/execution_cycle.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <exception>

#include "common/console_error.h"
#include "common/cp1252.h"
#include "common/ruta_archivo_ini.h"
#include "common/system/system.h"
#include "common/unique_fd.h"
#include "console/core/call/console_values.h"
#include "console/core/call/record_text.h"
#include "console/core/call/return_messages.h"
#include "console/core/catalogue/command_table.h"
#include "console/core/catalogue/integer_conversion.h"
#include "library/binding.h"
#include "library/signatures.h"

namespace {

// Durations use the steady clock, so a change of the wall clock cannot make them negative. The
// call's start time comes from ahoraMs instead.
int64_t relojUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A slot counts as an integer slot when any integer argument of the entry refers to it.
bool tomaEntero(const Entrada& e, int slot) {
    for (const auto& a : e.argumentos)
        if (a.tipo == Tipo::Entero && a.valor == slot) return true;
    return false;
}

// The return file as the serial readings read it: only a file (not a
// directory) that exists; opened without blocking, so a pipe or a device in
// its place cannot hang the console.
void leerArchivoRetorno(const QString& ruta, RegistroLlamada& r) {
    using L = RegistroLlamada::Lectura;
    const QFileInfo info(ruta);
    // A missing file or a directory counts as no file, and nothing is opened.
    if (!info.exists() || info.isDir()) {
        r.lectura = L::SinArchivo;
        return;
    }
    // UniqueFd closes the descriptor on every return path below.
    const UniqueFd fd(sys::open(ruta.toStdString(), sys::kRead | sys::kNoBlock));
    if (fd.get() < 0) {
        r.lectura = L::NoSeAbre;
        return;
    }
    std::string leido;
    char bloque[8192];
    for (;;) {
        const int64_t n = sys::readAll(fd.get(), bloque, sizeof bloque);
        // A read error keeps whatever bytes were read before it, together with errno.
        if (n < 0) {
            r.lectura = L::ErrorLectura;
            r.errorLectura = errno;
            r.archivoRetorno = std::move(leido);
            return;
        }
        if (n == 0) break;
        leido.append(bloque, static_cast<std::size_t>(n));
    }
    r.lectura = L::Leido;
    r.archivoRetorno = std::move(leido);
}

// Times one library call and tells the interlocutor around it.
template <typename Llamar>
int32_t llamar(Interlocutor& interlocutor, RegistroLlamada& r, Llamar&& f) {
    // The interlocutor is told before the timer starts. Despues's destructor runs even when f
    // throws, so despuesDeLlamar always follows antesDeLlamar and the time is still added. The
    // time is added to duracionUs rather than stored, so a 3 ms call followed by a 1 ms status
    // read records 4000.
    interlocutor.antesDeLlamar();
    struct Despues {
        Interlocutor& i;
        RegistroLlamada& r;
        int64_t inicio = relojUs();
        ~Despues() {
            r.duracionUs += relojUs() - inicio;
            i.despuesDeLlamar();
        }
    } despues{interlocutor, r};
    return f();
}

// A saved buffer may be wider than its answer, as a program's own may be, but
// not so wide that a replay would take memory for nothing.
constexpr int32_t kAnchoBufferMaximo = (1 << 20) - 1;

// The exception text is decoded with the local 8-bit encoding.
QString errorInterno(const char* que) {
    return QStringLiteral("Error interno de la consola: ") + QString::fromLocal8Bit(que);
}

}  // namespace

int64_t ahoraMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Makes n+1 blanks, with a negative n counted as 0. For example, Espacios(3) is four blanks and
// Espacios(-2) is one.
std::string Espacios(int32_t n) {
    return std::string(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, ' ');
}

QString textoMostrado(const std::string& buffer) {
    // When there is no zero byte, find gives npos, and substr then keeps the whole buffer.
    const auto cero = buffer.find('\0');
    return QString::fromStdString(cp1252::toUtf8(std::string_view(buffer).substr(0, cero)));
}

QString rutaRetorno() {
    return QString::fromStdString(DirectorioArchivosLibreria() + "Retorno.txt");
}

std::vector<RanuraUsada> ranurasPorDefecto(const Entrada& e, const RelojConsola& reloj) {
    std::vector<RanuraUsada> r;
    // relojIntacto is true for each slot whose default comes from the clock, since these are the
    // entry's untouched defaults.
    for (const auto& ranura : e.ranuras) r.push_back({textoPorDefecto(ranura, reloj), ranura.reloj != Reloj::Ninguno});
    return r;
}

std::optional<RegistroLlamada> ejecutarEntrada(const FiscalVE32& api, const Entrada& e,
                                               const std::vector<RanuraUsada>& ranuras, ValoresConsola& v,
                                               Interlocutor& interlocutor) {
    RegistroLlamada r;
    r.origen = OrigenLlamada::Ejecutar;
    r.nodo = QString::fromUtf8(e.nodo);
    r.funcion = e.funcion;
    r.ranuras = ranuras;
    r.cuando = ahoraMs();
    // When the Reporte Z is declined, there is no record at all, not even a failed one.
    if (e.variante == Variante::ReduccionZ && !interlocutor.confirmarReduccionZ()) return std::nullopt;

    std::vector<std::string> buffers;
    for (const auto& a : e.argumentos)
        if (a.tipo == Tipo::Buffer) buffers.push_back(Espacios(a.valor));

    // Highest slot first, each integer converted as it is read, so that the
    // error names the highest slot that does not convert.
    const int m = static_cast<int>(e.ranuras.size());
    // Both vectors are indexed by slot number 1..m, and index 0 is never used. An empty slot that
    // is not an integer slot keeps an empty optional and is later passed as a null pointer.
    std::vector<std::optional<std::string>> textos(static_cast<std::size_t>(m) + 1);
    std::vector<int32_t> enteros(static_cast<std::size_t>(m) + 1, 0);
    // For example, if slots 2 and 5 both fail to convert, the error names slot 5. The record
    // returned then has no return code and no arguments.
    for (int slot = m; slot >= 1; --slot) {
        const auto k = static_cast<std::size_t>(slot - 1);
        // A slot missing from ranuras is read as empty text.
        const QString texto = k < ranuras.size() ? ranuras[k].texto : QString();
        if (tomaEntero(e, slot)) {
            try {
                enteros[static_cast<std::size_t>(slot)] = StrToInt(texto);
            } catch (const ConsoleError& error) {
                r.fallo = RegistroLlamada::Fallo::Conversion;
                r.error = QString::fromUtf8(error.what());
                return r;
            }
        } else if (!texto.isEmpty()) {
            textos[static_cast<std::size_t>(slot)] = cp1252::fromUtf8(texto.toStdString());
        }
    }

    std::vector<Valor> valores;
    std::size_t siguienteBuffer = 0;
    for (const auto& a : e.argumentos) {
        ArgumentoPasado pasado;
        switch (a.tipo) {
            case Tipo::Texto: {
                // For text and integer arguments, a.valor is a slot number. For a buffer, it is
                // the answer width.
                const auto& t = textos[static_cast<std::size_t>(a.valor)];
                valores.emplace_back(t ? t->c_str() : static_cast<const char*>(nullptr));
                pasado.clase = t ? ArgumentoPasado::Clase::Texto : ArgumentoPasado::Clase::Nulo;
                if (t) pasado.bytes = *t;
                break;
            }
            case Tipo::Entero:
                valores.emplace_back(enteros[static_cast<std::size_t>(a.valor)]);
                pasado.clase = ArgumentoPasado::Clase::Entero;
                pasado.entero = enteros[static_cast<std::size_t>(a.valor)];
                break;
            case Tipo::Buffer:
                // buffers is never resized after this point, so each data() pointer handed to the
                // call stays valid.
                valores.emplace_back(buffers[siguienteBuffer++].data());
                pasado.clase = ArgumentoPasado::Clase::Buffer;
                pasado.ancho = a.valor;
                break;
            case Tipo::Estado:
                // The status is zeroed first, so any value the function does not write reads as 0.
                v.iACK = v.iST1 = v.iST2 = v.iST3 = 0;
                for (int32_t* p : {&v.iACK, &v.iST1, &v.iST2, &v.iST3}) valores.emplace_back(p);
                pasado.clase = ArgumentoPasado::Clase::Estado;
                break;
        }
        // The four status addresses are one argument of the row, four of the call.
        for (int i = 0; i < (a.tipo == Tipo::Estado ? 4 : 1); ++i) r.argumentos.push_back(pasado);
    }

    try {
        // v.iRetorno carries the function's return into the next click. On an exception it keeps
        // its previous value.
        v.iRetorno = llamar(interlocutor, r, [&] { return e.invocar(api, valores); });
    } catch (const std::exception& error) {
        r.fallo = RegistroLlamada::Fallo::Excepcion;
        r.error = errorInterno(error.what());
        return r;
    }
    r.retorno = v.iRetorno;
    // The answers are copied whole, n+1 bytes each, after the library has written them.
    r.respuestas = buffers;
    // On a rejection, no status is read, so estado stays empty.
    if (v.iRetorno != 1) {
        v.sMensaje = MensajeRetorno(v.iRetorno);
        r.mensaje = v.sMensaje;
        return r;
    }
    // The status variant already had ACK and ST1 to ST3 written through its own arguments. Every
    // other variant asks for them now, and this overwrites v.iRetorno with the status call's
    // return.
    if (e.variante != Variante::Estado) {
        v.iRetorno =
            llamar(interlocutor, r, [&] { return api.RetornoImpresoraMFD(&v.iACK, &v.iST1, &v.iST2, &v.iST3); });
        r.retornoEstado = v.iRetorno;
    }
    r.estado = EstadoImpresora{v.iACK, v.iST1, v.iST2, v.iST3};
    // The return file is read only after the function itself returned 1.
    if (e.variante == Variante::Serial) leerArchivoRetorno(rutaRetorno(), r);
    return r;
}

// Checks a saved call against the signature table: the function must exist, the argument count
// must match, each argument's class must match its parameter (a null fits a text parameter), and
// each buffer's width must be bounded. For example, with a parameter width of 20, a saved width of
// 10 is rejected, and so is 2000000, which is above 1048575.
bool argumentosEncajan(std::string_view funcion, const std::vector<ArgumentoPasado>& argumentos, QString* error) {
    const firmas::Firma* firma = firmas::buscar(funcion);
    if (firma == nullptr) {
        if (error)
            *error =
                QStringLiteral("la librería no tiene la función «%1»").arg(textoVisible(QString::fromUtf8(funcion)));
        return false;
    }
    const auto parametros = firma->parametros();
    if (argumentos.size() != parametros.size()) {
        if (error)
            *error = QStringLiteral("%1 recibe %2 argumentos, no %3")
                         .arg(QString::fromUtf8(funcion))
                         .arg(parametros.size())
                         .arg(argumentos.size());
        return false;
    }
    for (std::size_t k = 0; k < argumentos.size(); ++k) {
        const ArgumentoPasado& a = argumentos[k];
        using C = ArgumentoPasado::Clase;
        const firmas::Tipo tipo = parametros[k].tipo;
        const bool encaja = (tipo == firmas::Tipo::Texto && (a.clase == C::Texto || a.clase == C::Nulo)) ||
                            (tipo == firmas::Tipo::Entero && a.clase == C::Entero) ||
                            (tipo == firmas::Tipo::Buffer && a.clase == C::Buffer) ||
                            (tipo == firmas::Tipo::Estado && a.clase == C::Estado);
        if (!encaja) {
            if (error)
                *error = QStringLiteral("el argumento %1 de %2 no es de la clase de su parámetro «%3»")
                             .arg(k + 1)
                             .arg(QString::fromUtf8(funcion), QString::fromUtf8(parametros[k].nombre));
            return false;
        }
        // The library writes up to the list's width into a buffer: a narrower
        // one would be written past its end.
        if (tipo == firmas::Tipo::Buffer && (a.ancho < parametros[k].ancho || a.ancho > kAnchoBufferMaximo)) {
            if (error)
                *error =
                    QStringLiteral("el buffer «%1» de %2 tiene un ancho de %3; su respuesta necesita %4%5")
                        .arg(QString::fromUtf8(parametros[k].nombre), QString::fromUtf8(funcion))
                        .arg(a.ancho)
                        .arg(parametros[k].ancho)
                        .arg(a.ancho > kAnchoBufferMaximo ? QStringLiteral(" y no más de %1").arg(kAnchoBufferMaximo)
                                                          : QString());
            return false;
        }
    }
    return true;
}

std::optional<RegistroLlamada> llamarFuncion(const FiscalVE32& api, std::string_view funcion,
                                             const std::vector<ArgumentoPasado>& argumentos, OrigenLlamada origen,
                                             bool leerEstado, Interlocutor& interlocutor, QString* error) {
    // Once validation has passed, buscar is known to find the signature, so firma is not null
    // below.
    if (!argumentosEncajan(funcion, argumentos, error)) return std::nullopt;
    const firmas::Firma* firma = firmas::buscar(funcion);
    const auto parametros = firma->parametros();
    RegistroLlamada r;
    r.origen = origen;
    // The name is taken from the signature, not from the caller's string.
    r.funcion = firma->nombre;
    r.argumentos = argumentos;
    r.cuando = ahoraMs();
    std::vector<std::string> buffers;
    EstadoImpresora estado{};
    std::size_t estados = 0;
    // At most one buffer is added per argument, so this reserve keeps the vector from
    // reallocating. Without it, a later push_back could move the strings and invalidate pointers
    // already placed in valores.
    buffers.reserve(argumentos.size());
    std::vector<Valor> valores;
    for (std::size_t k = 0; k < argumentos.size(); ++k) {
        const ArgumentoPasado& a = argumentos[k];
        const firmas::Tipo tipo = parametros[k].tipo;
        using C = ArgumentoPasado::Clase;
        switch (tipo) {
            case firmas::Tipo::Texto:
                // A Nulo argument is passed as a null pointer.
                valores.emplace_back(a.clase == C::Texto ? a.bytes.c_str() : static_cast<const char*>(nullptr));
                break;
            case firmas::Tipo::Entero:
                valores.emplace_back(a.entero);
                break;
            case firmas::Tipo::Buffer:
                buffers.push_back(Espacios(a.ancho));
                valores.emplace_back(buffers.back().data());
                break;
            case firmas::Tipo::Estado:
                // Each status parameter is given the next of the four slots in estado.
                valores.emplace_back(&estado[estados++]);
                break;
        }
    }
    try {
        r.retorno = llamar(interlocutor, r, [&] { return invocadorDe(firmas::funcionDe(*firma))(api, valores); });
    } catch (const std::exception& e) {
        r.fallo = RegistroLlamada::Fallo::Excepcion;
        r.error = errorInterno(e.what());
        return r;
    }
    r.respuestas = buffers;
    if (*r.retorno != 1) r.mensaje = MensajeRetorno(*r.retorno);
    // A signature with four status parameters already brought the status back. Otherwise the
    // status is read only when leerEstado asks for it, and without it estado stays empty.
    if (estados == 4) {
        r.estado = estado;
    } else if (leerEstado) {
        EstadoImpresora tras{};
        r.retornoEstado =
            llamar(interlocutor, r, [&] { return api.RetornoImpresoraMFD(&tras[0], &tras[1], &tras[2], &tras[3]); });
        r.estado = tras;
    }
    return r;
}

// Runs a call the caller supplies. f receives the record so it can fill in answers or other fields
// itself. No signature check is made, and no status is read.
RegistroLlamada llamadaSuelta(OrigenLlamada origen, const char* funcion, std::vector<ArgumentoPasado> argumentos,
                              Interlocutor& interlocutor, const std::function<int32_t(RegistroLlamada&)>& f) {
    RegistroLlamada r;
    r.origen = origen;
    r.funcion = funcion;
    r.argumentos = std::move(argumentos);
    r.cuando = ahoraMs();
    try {
        r.retorno = llamar(interlocutor, r, [&] { return f(r); });
    } catch (const std::exception& error) {
        r.fallo = RegistroLlamada::Fallo::Excepcion;
        r.error = errorInterno(error.what());
        return r;
    }
    if (*r.retorno != 1) r.mensaje = MensajeRetorno(*r.retorno);
    return r;
}
