// What fiscalve adds to a replay: a session of 10,000 calls (receipts of
// three items, seven commands each) recorded on one emulated printer, then
// replayed and compared on a fresh one. The emulator's own cost per command
// is BM_ComprobanteCompleto's; the runner should add little on top. The same
// session replayed from the history window costs what the window adds: the
// table's rows, the marks, the trips back to the event loop between calls,
// whose longest wait says how responsive the windows stay meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/cli/commands.h"
#include "console/core/call/console_values.h"
#include "console/core/call/execution_cycle.h"
#include "console/core/catalogue/command_table.h"
#include "console/core/session/call_history.h"
#include "console/core/session/session_format.h"
#include "console/ui/history_replay.h"
#include "console/ui/history_window.h"
#include "library/binding.h"

namespace {

constexpr int kLlamadas = 10000;

struct Si : Interlocutor {
    bool confirmarReduccionZ() override { return true; }
};

const FiscalVE32& api() {
    static CargaLibreria carga = cargarLibreria(EMULATOR_LIB);
    if (!carga.api) throw std::runtime_error(carga.error);
    return *carga.api;
}

// A printer of its own, found through XDG_CONFIG_HOME.
std::filesystem::path impresora(const std::string& nombre) {
    const auto raiz = std::filesystem::temp_directory_path() / ("bench-fiscalve-" + nombre);
    std::filesystem::remove_all(raiz);
    std::filesystem::create_directories(raiz / "fiscalve32");
    std::filesystem::create_directories(raiz / "impresora");
    std::ofstream(raiz / "fiscalve32" / "FISCALVE32.ini")
        << "[Sistema]\nPuerta=COM1\nPath=" << (raiz / "impresora").string() << "\nPais=Venezuela\nLog=0\nEmulMFD=1\n";
    ::setenv("XDG_CONFIG_HOME", raiz.c_str(), 1);
    ::unsetenv("WINDIR");
    ::unsetenv("FISCALVE32_INI");
    api().ReloadINIFile();
    api().HabilitaInhabilitaRetornoExtendidoMFD("1");
    return raiz;
}

QString grabar(const std::filesystem::path& raiz) {
    const QString ruta = QString::fromStdString((raiz / "sesion.jsonl").string());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("sesion.jsonl");
    const char* const recibo[] = {
        "AbreComprobanteDeVentaEx", "VendeArticulo",    "VendeArticulo",       "VendeArticulo",
        "IniciaCierreCupon",        "EfectuaFormaPago", "FinalizarCierreCupon"};
    ValoresConsola valores;
    Si si;
    const RelojConsola reloj;
    for (int i = 0; i < kLlamadas; ++i) {
        const Entrada& e = *buscarEntradaPorNombre(QLatin1String(recibo[i % 7]));
        const auto r = ejecutarEntrada(api(), e, ranurasPorDefecto(e, reloj), valores, si);
        f.write(lineaDeSesion(*r) + '\n');
    }
    return ruta;
}

void BM_Reproducir10000(benchmark::State& state) {
    const QString sesion = grabar(impresora("grabada"));
    for (auto _ : state) {
        state.PauseTiming();
        impresora("reproducida");
        state.ResumeTiming();
        QString salida;
        QTextStream out(&salida), err(stderr);
        const int estado = fiscalve::reproducir(&api(), {sesion, true, {}, {}, {}}, RelojConsola{}, out, err);
        if (estado != fiscalve::kAceptada) {
            out.flush();
            state.SkipWithError(salida.right(400).toStdString().c_str());
        }
    }
    state.counters["llamadas_por_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kLlamadas), benchmark::Counter::kIsRate);
    state.counters["us_por_llamada"] = benchmark::Counter(static_cast<double>(state.iterations() * kLlamadas),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Reproducir10000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

// The same replay from "Reproducir sesión…" of a shown history window, its
// table following the new rows; a zero-timer of its own measures the longest
// gap between two turns of the event loop.
void BM_ReproducirEnVentana10000(benchmark::State& state) {
    const QString sesion = grabar(impresora("grabada-ventana"));
    double mayorEspera = 0;
    for (auto _ : state) {
        state.PauseTiming();
        impresora("reproducida-ventana");
        Historial historial;
        const RelojConsola reloj;
        VentanaHistorial ventana(&historial, nullptr, &api(), &reloj, {});
        ventana.pedirSesion = [&sesion](QWidget*) { return sesion; };
        ventana.show();
        QElapsedTimer turno;
        qint64 espera = 0;
        QTimer latido;
        latido.setInterval(0);
        QObject::connect(&latido, &QTimer::timeout, [&] {
            espera = std::max(espera, turno.nsecsElapsed());
            turno.restart();
        });
        // The window's own event loop, as the program runs it: QTest::qWaitFor
        // would sleep 10 ms between two of its passes, a fifth of each step.
        // Bounded: a replay that does not end in ten minutes is an error, not a figure.
        QEventLoop bucle;
        QObject::connect(ventana.reproduccion, &ReproduccionEnVentana::terminada, &bucle, &QEventLoop::quit);
        QTimer::singleShot(600000, &bucle, &QEventLoop::quit);
        state.ResumeTiming();
        ventana.reproducirSesion();
        turno.start();
        latido.start();
        if (ventana.reproduccion->enCurso()) bucle.exec();
        const bool terminada = !ventana.reproduccion->enCurso();
        latido.stop();
        state.PauseTiming();
        mayorEspera = std::max(mayorEspera, static_cast<double>(espera) / 1e6);
        if (!terminada)
            state.SkipWithError("la reproducción no terminó");
        else if (!ventana.lblResumen->text().contains(QStringLiteral("%1 iguales").arg(kLlamadas)))
            state.SkipWithError(ventana.lblResumen->text().toStdString().c_str());
        state.ResumeTiming();
    }
    state.counters["llamadas_por_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kLlamadas), benchmark::Counter::kIsRate);
    state.counters["us_por_llamada"] = benchmark::Counter(static_cast<double>(state.iterations() * kLlamadas),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["mayor_espera_ms"] = mayorEspera;
}
BENCHMARK(BM_ReproducirEnVentana10000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    // The window needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
