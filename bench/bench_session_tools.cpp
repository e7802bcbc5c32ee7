// The session tools on a day of a million lines: the peak resident memory
// of `fiscalve resumen` and of `fiscalve comparar` (the file against
// itself), each the real program run as a child, its peak read from the
// kernel (ru_maxrss of wait4). The day repeats the lines of a day that
// `fiscalve ejecutar --json` wrote (tests/core/data/sesiones/fiscalve.jsonl:
// receipts, a refusal, an X reading with its return file, a Z report), about
// 640 bytes a line; it is written once per run in a directory of its own in
// the temporary directory and removed at the end. Memory must not grow with
// the file: the aim is under 64 MB for the summary.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr long kLineas = 1'000'000;

// The day, written at the first use and removed when the run ends.
class Dia {
  public:
    Dia() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "bench-sesion-XXXXXX").string();
        if (::mkdtemp(plantilla.data()) == nullptr) throw std::runtime_error("mkdtemp");
        dir_ = plantilla;
        std::ifstream modelo(SESIONES_DIR "/fiscalve.jsonl", std::ios::binary);
        std::vector<std::string> lineas;
        for (std::string l; std::getline(modelo, l);) lineas.push_back(l + '\n');
        if (lineas.empty()) throw std::runtime_error("no model day");
        std::ofstream f(ruta(), std::ios::binary);
        std::string bloque;
        for (long i = 0; i < kLineas; ++i) {
            bloque += lineas[static_cast<std::size_t>(i) % lineas.size()];
            if (bloque.size() > (std::size_t{1} << 20)) {
                f << bloque;
                bloque.clear();
            }
        }
        f << bloque;
        if (!f) throw std::runtime_error("could not write the day");
    }
    ~Dia() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string ruta() const { return (dir_ / "dia.jsonl").string(); }
    long long bytes() const { return static_cast<long long>(std::filesystem::file_size(ruta())); }

  private:
    std::filesystem::path dir_;
};

const Dia& dia() {
    static const Dia d;
    return d;
}

// Runs fiscalve with these arguments, its output thrown away; answers its
// peak resident memory in KiB.
long picoDe(const std::vector<std::string>& argumentos) {
    std::vector<char*> argv;
    std::string programa = FISCALVE;
    argv.push_back(programa.data());
    std::vector<std::string> copia = argumentos;
    for (auto& a : copia) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int e = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    if (e != 0) throw std::runtime_error("posix_spawn");
    int estado = 0;
    struct rusage uso {};
    if (::wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) > 1)
        throw std::runtime_error("fiscalve failed");
    return uso.ru_maxrss;
}

void medir(benchmark::State& state, const std::vector<std::string>& argumentos) {
    const Dia& d = dia();
    long kib = 0;
    for (auto _ : state) kib = picoDe(argumentos);
    state.counters["pico_MiB"] = static_cast<double>(kib) / 1024.0;
    state.counters["archivo_MiB"] = static_cast<double>(d.bytes()) / (1024.0 * 1024.0);
}

void BM_ResumenDeUnMillonDeLineas(benchmark::State& state) {
    medir(state, {"resumen", dia().ruta()});
}
BENCHMARK(BM_ResumenDeUnMillonDeLineas)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_CompararUnMillonDeLineasConsigoMismas(benchmark::State& state) {
    medir(state, {"comparar", dia().ruta(), dia().ruta()});
}
BENCHMARK(BM_CompararUnMillonDeLineasConsigoMismas)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
