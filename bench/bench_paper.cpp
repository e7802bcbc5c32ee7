// The "Papel" window on a long paper: opening it at the end of a paper of a
// thousand and of a million lines (time to the first drawing, and how far the
// process's peak memory rose above what was resident before), a page up in
// the million-line paper, and one printed line followed at its end. The view
// reads only what is in sight, so neither time nor memory should grow with
// the paper.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/peak_memory.h"
#include "console/core/printer/emulator_settings.h"
#include "console/ui/fonts.h"
#include "console/ui/paper_window.h"

namespace {

// A receipt of 24 lines as the emulator prints it; the paper repeats it.
const char* const kRecibo[] = {
    "          EMULADOR DE IMPRESORA FISCAL",
    "                RIF J-00000000-0",
    "              CARACAS - VENEZUELA",
    "------------------------------------------------",
    "                    FACTURA",
    "FACTURA: 00000001              FECHA: 05-03-2024",
    "COO: 000001                       HORA: 09:05:07",
    "------------------------------------------------",
    "001 123 Producto de Prueba",
    "    1 x 1,00 (F)                            1,00",
    "002 124 Otro",
    "    1,500 x 2,345 (T01)                     3,52",
    "------------------------------------------------",
    "SUBTOTAL                                    4,52",
    "BI T01 (12,00%)                             3,14",
    "IVA T01 (12,00%)                            0,38",
    "TOTAL                                    Bs 4,90",
    "------------------------------------------------",
    "Efectivo                                   10,00",
    "CAMBIO                                      5,10",
    "------------------------------------------------",
    "Gracias, vuelve siempre!",
    "------------------------------------------------",
    "MH                                    1FC1300001",
};

// A printer directory with a paper of that many lines, named in a
// FISCALVE32.ini of the run's own configuration directory.
void prepararPapel(int64_t lineas) {
    const std::filesystem::path raiz = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path impresora = raiz / ("impresora-" + std::to_string(lineas));
    std::filesystem::create_directories(impresora);
    std::filesystem::create_directories(raiz / "fiscalve32");
    std::ofstream(raiz / "fiscalve32" / "FISCALVE32.ini")
        << "[Sistema]\nPath=" << impresora.string() << "\nEmulMFD=1\n";
    const auto papel = impresora / "Papel.txt";
    if (std::filesystem::exists(papel)) return;
    std::string bloque;
    for (const char* l : kRecibo) bloque += std::string(l) + "\n";
    std::ofstream f(papel, std::ios::binary);
    const int64_t recibo = static_cast<int64_t>(std::size(kRecibo));
    for (int64_t i = 0; i + recibo <= lineas; i += recibo) f << bloque;
    for (int64_t i = lineas / recibo * recibo; i < lineas; ++i) f << kRecibo[i % recibo] << "\n";
}

std::string rutaPapelDe(int64_t lineas) {
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/impresora-" + std::to_string(lineas) + "/Papel.txt";
}

void BM_AbrirPapel(benchmark::State& state) {
    const int64_t lineas = state.range(0);
    prepararPapel(lineas);
    {
        // The first window of the process loads fonts and the platform's
        // caches once; they are not the paper's.
        VentanaPapel calentar(QString::fromLatin1(kVersionEmulador), nullptr);
        calentar.show();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    long pico = 0, picoProceso = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long antes = bench::reiniciaPico();
        state.ResumeTiming();
        auto v = std::make_unique<VentanaPapel>(QString::fromLatin1(kVersionEmulador), nullptr);
        v->show();
        QCoreApplication::processEvents();  // laid out and drawn
        state.PauseTiming();
        if (v->vista->lineasVisibles().isEmpty()) state.SkipWithError("no se dibujó el papel");
        pico = std::max(pico, bench::kibEstado("VmHWM:") - antes);
        picoProceso = std::max(picoProceso, bench::kibEstado("VmHWM:"));
        v.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lineas"] = static_cast<double>(lineas);
    state.counters["MiB_archivo"] =
        static_cast<double>(std::filesystem::file_size(rutaPapelDe(lineas))) / (1024.0 * 1024.0);
    state.counters["memoria_extra_MiB"] = static_cast<double>(pico) / 1024.0;
    state.counters["pico_proceso_MiB"] = static_cast<double>(picoProceso) / 1024.0;
}
BENCHMARK(BM_AbrirPapel)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A page up, and back to the end, in the million-line paper.
void BM_PaginaArriba(benchmark::State& state) {
    prepararPapel(1000000);
    VentanaPapel v(QString::fromLatin1(kVersionEmulador), nullptr);
    v.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent arriba(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QCoreApplication::sendEvent(v.vista, &arriba);
        QCoreApplication::processEvents();
        state.PauseTiming();
        v.vista->irAlFinal();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaginaArriba)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One line printed at the end of the million-line paper while the window
// follows it: the look at the file and the drawing.
void BM_LineaNueva(benchmark::State& state) {
    prepararPapel(1000000);
    const std::string ruta = rutaPapelDe(1000000);
    const auto tamano = std::filesystem::file_size(ruta);
    VentanaPapel v(QString::fromLatin1(kVersionEmulador), nullptr);
    v.show();
    QCoreApplication::processEvents();
    std::ofstream papel(ruta, std::ios::binary | std::ios::app);
    for (auto _ : state) {
        papel << "003 125 Una linea mas\n" << std::flush;
        v.seguidor->revisar();
        QCoreApplication::processEvents();
    }
    papel.close();
    std::filesystem::resize_file(ruta, tamano);
}
BENCHMARK(BM_LineaNueva)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The papers and their configuration in a directory of this run.
    std::string plantilla = (std::filesystem::temp_directory_path() / "bench-papel-XXXXXX").string();
    if (!::mkdtemp(plantilla.data())) return 1;
    qputenv("XDG_CONFIG_HOME", plantilla.c_str());
    {
        QApplication app(argc, argv);
        instalarFuentes();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::filesystem::remove_all(plantilla);
    return 0;
}
