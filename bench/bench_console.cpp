// What the console adds to a call: one press of Ejecutar on the recording
// library, whose calls cost next to nothing, with an empty history and with
// 100,000 records in it, with and without the history window open. The
// history should not slow Ejecutar down as it grows, and holds bounded memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTreeWidget>
#include <memory>

#include "console/core/session/call_history.h"
#include "console/ui/main_window.h"
#include "library/binding.h"
#include "tests/recording/recorder.h"

namespace {

const FiscalVE32* api() {
    static CargaLibreria carga = cargarLibreria(RECORDING_LIB);
    if (!carga.api) throw std::runtime_error(carga.error);
    return carga.api.get();
}

RegistroLlamada relleno(int i) {
    RegistroLlamada r;
    r.cuando = 1765651956000 + i;
    r.nodo = QStringLiteral("FiscalVE_VendeArticulo(+)");
    r.funcion = "FiscalVE_VendeArticulo";
    for (const char* t : {"123", "Producto de Prueba", "FF", "I", "1"})
        r.argumentos.push_back({ArgumentoPasado::Clase::Texto, t, 0, 0});
    r.retorno = 1;
    r.retornoEstado = 1;
    r.estado = EstadoImpresora{6, 0, 0, 0};
    return r;
}

void BM_Ejecutar(benchmark::State& state) {
    const auto previos = static_cast<int>(state.range(0));
    const bool conVentana = state.range(1) != 0;
    auto* g = grabadorDe(api()->handle);
    auto w = std::make_unique<TfrmPrincipal>(api());
    for (int i = 0; i < previos; ++i) w->historial.agregar(relleno(i));
    w->show();
    if (conVentana) w->abrirHistorial();
    QCoreApplication::processEvents();
    auto* item =
        w->treeView->findItems(QStringLiteral("FiscalVE_VendeArticulo(+)"), Qt::MatchExactly | Qt::MatchRecursive)
            .value(0);
    w->treeView->setCurrentItem(item);
    w->treeViewClick();
    for (auto _ : state) {
        w->btnExecutarClick();
        QCoreApplication::processEvents();  // the views draw what was added
        state.PauseTiming();
        g->llamadas.clear();
        state.ResumeTiming();
    }
    state.counters["registros_en_memoria"] = static_cast<double>(w->historial.retenidos());
    state.counters["registros"] = static_cast<double>(w->historial.cuantos());
}
BENCHMARK(BM_Ejecutar)
    ->ArgsProduct({{0, 100000}, {0, 1}})
    ->ArgNames({"historial", "ventana"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
