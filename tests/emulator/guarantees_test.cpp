// What the printer guarantees around its memory: the paper stays the audit
// roll's printed lines whatever happens to its file (a directory in its
// place, a full disk, lost, cut, someone else's), the memory survives the
// loss of its journal once the processes are done with it, a new printer is
// never made over what is left of one, and the files that killed processes
// left half-written are removed.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

class EmuladorGarantias : public ImpresoraDePrueba {
  protected:
    int64_t granTotal() { return std::stoll(consulta(FiscalVE_GranTotal, 18)); }

    // A helper killed while it sells: its last commands are in the journal
    // (-wal) only, since nobody copied them into the database.
    void ventasEnElDiario() {
        ASSERT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000000");
        ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
        const pid_t hijo = lanza("0");
        ASSERT_GT(hijo, 0);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (valorSql("SELECT count(*) FROM documento WHERE cerrado != ''") == "0" &&
               std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(hijo, SIGKILL);
        espera(hijo);
        ASSERT_GT(std::filesystem::file_size(archivo("FISCALVE32.db-wal")), 0u);
    }

    bool enElLog(const std::string& texto) {
        return leeArchivo(archivo("FISCALVE32.log")).find(texto) != std::string::npos;
    }
};

TEST_F(EmuladorGarantias, SinPapelDondeEscribirNadaSeImprimeNiSeGraba) {
    ASSERT_TRUE(recibo());
    std::filesystem::remove(archivo("Papel.txt"));
    std::filesystem::create_directory(archivo("Papel.txt"));
    const std::string lineas = valorSql("SELECT count(*) FROM cinta");
    EXPECT_EQ(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), 1);
    const Estado e = ultimoEstado();
    EXPECT_EQ(e.ack, 21);
    EXPECT_EQ(e.st3, 10);
    EXPECT_TRUE(e.st1 & 0x10);
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000001");
    EXPECT_EQ(valorSql("SELECT count(*) FROM cinta"), lineas);
    EXPECT_TRUE(enElLog("FiscalVE_AbreComprobanteDeVentaEx ERROR: "));
    // What prints nothing goes on.
    EXPECT_TRUE(acepta(FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "0")));
    // Paper again: the roll is printed on it from the start.
    std::filesystem::remove(archivo("Papel.txt"));
    EXPECT_TRUE(recibo());
    EXPECT_TRUE(papelIgualALaCinta());
}

// A size limit on the files of the process stands for a full disk: the
// paper is far longer than what one command adds to the emptied journal, so
// the limit stops the paper and nothing else.
TEST_F(EmuladorGarantias, ConElDiscoLlenoNadaSeImprimeNiSeGraba) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(recibo());
    // Each print of the whole roll doubles the paper.
    for (int i = 0; i < 8 && std::filesystem::file_size(archivo("Papel.txt")) < 100000; ++i)
        ASSERT_TRUE(acepta(FiscalVE_ImpresionCintaDetalle("0", nullptr, nullptr, "1")));
    ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
    const std::string papel = leeArchivo(archivo("Papel.txt"));
    ASSERT_GE(papel.size(), 100000u);
    const std::string coo = valorSql("SELECT coo FROM contadores");
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{papel.size() + 100, papel.size() + 100};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        const int32_t r = FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr);
        const Estado e = ultimoEstado();
        std::string cupon(7, ' ');
        const int32_t q = FiscalVE_NumeroCupon(cupon.data());
        std::fprintf(stderr, "hijo: %d ACK %d ST3 %d; consulta %d\n", r, e.ack, e.st3, q);
        ::_exit(r == 1 && e.ack == 21 && e.st3 == 10 && q == 1 ? 0 : 1);
    }
    const int estado = espera(hijo);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    EXPECT_EQ(leeArchivo(archivo("Papel.txt")), papel);
    EXPECT_EQ(valorSql("SELECT coo FROM contadores"), coo);
    // With room again, the next document starts on a line of its own.
    EXPECT_TRUE(recibo());
    EXPECT_TRUE(papelIgualALaCinta());
}

// Whatever became of the paper while the printer was closed, it is the roll
// again once the printer opens: what is missing is printed again from the
// roll, what was never committed is cut off, and a paper that is not this
// roll's is kept aside.
TEST_F(EmuladorGarantias, ElPapelVuelveASerLaCintaAlAbrir) {
    struct Caso {
        const char* nombre;
        std::function<void(const std::string& papel)> estropea;
        bool apartado;  // the old paper is kept under another name
    };
    const Caso casos[] = {
        {"borrado", [](const std::string& p) { std::filesystem::remove(p); }, false},
        {"cortado en una línea", [](const std::string& p) { std::filesystem::resize_file(p, 700); }, false},
        {"con una línea a medias", [](const std::string& p) { std::ofstream(p, std::ios::app) << "COO: 0000"; }, false},
        {"con líneas que nadie grabó",
         [](const std::string& p) { std::ofstream(p, std::ios::app) << "TOTAL 1,00\nGracias\n"; }, false},
        {"de otra impresora", [](const std::string& p) { escribirArchivo(p, "OTRA IMPRESORA\nOTRA FACTURA\n"); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaImpresora();
        ASSERT_TRUE(recibo());
        ASSERT_TRUE(recibo());
        ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
        c.estropea(archivo("Papel.txt"));
        const std::string antes = leeArchivo(archivo("Papel.txt"));
        EXPECT_TRUE(papelIgualALaCinta());
        int apartados = 0;
        for (const auto& e : std::filesystem::directory_iterator(directorio()))
            if (e.path().filename().string().starts_with("Papel-")) {
                ++apartados;
                EXPECT_EQ(leeArchivo(e.path().string()), antes);
            }
        EXPECT_EQ(apartados, c.apartado ? 1 : 0);
        EXPECT_TRUE(recibo());
        EXPECT_TRUE(papelIgualALaCinta());
    }
}

// After a power cut the disk may hold a file's new size without its data:
// zeros in place of the paper's newest text, the same size as the store
// says. The printer that opens again writes those lines again from the roll,
// in place, as for a cut paper: they are the roll's, lost by the disk, not
// another paper to keep aside. What the Z report synced is vouched for and
// not read again.
TEST_F(EmuladorGarantias, LoQueElDiscoPerdioDelPapelSeEscribeDeNuevo) {
    const auto ceros = [](const std::string& ruta, std::size_t desde, std::size_t hasta) {
        std::string texto = leeArchivo(ruta);
        texto.resize(std::max(texto.size(), hasta));
        std::fill(texto.begin() + static_cast<std::ptrdiff_t>(desde),
                  texto.begin() + static_cast<std::ptrdiff_t>(hasta), '\0');
        escribirArchivo(ruta, texto);
    };
    const auto tamano = [this] { return static_cast<std::size_t>(std::filesystem::file_size(archivo("Papel.txt"))); };
    const auto terminaElAbierto = [] {
        return acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0")) &&
               acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")) &&
               acepta(FiscalVE_EfectuaFormaPago("Efectivo", "1,00")) && acepta(FiscalVE_FinalizarCierreCupon(""));
    };
    std::size_t marca = 0;  // the paper's size at a moment of the case
    struct Caso {
        const char* nombre;
        std::function<bool()> imprime;           // up to the cut
        std::function<void(std::size_t)> corta;  // the disk after it, given the paper's size
        std::function<bool()> despues;           // what the printer still accepts
    };
    const Caso casos[] = {
        // A receipt opened on a new printer, its 447 bytes all zeros.
        {"todo en ceros", abierto, [&](std::size_t n) { ceros(archivo("Papel.txt"), 0, n); }, terminaElAbierto},
        {"el último comando en ceros",
         [&] {
             const bool ok = recibo();
             marca = tamano();
             return ok && abierto();
         },
         [&](std::size_t n) { ceros(archivo("Papel.txt"), marca, n); }, terminaElAbierto},
        {"ceros desde media línea", recibo, [&](std::size_t n) { ceros(archivo("Papel.txt"), n / 2 + 3, n); }, recibo},
        {"ceros más allá del final", recibo, [&](std::size_t n) { ceros(archivo("Papel.txt"), n - 100, n + 300); },
         recibo},
        {"tras el reporte Z",
         [&] {
             const bool ok = recibo() && acepta(FiscalVE_ReduccionZ("", ""));
             marca = tamano();
             return ok && acepta(FiscalVE_LecturaX());
         },
         [&](std::size_t n) { ceros(archivo("Papel.txt"), marca, n); }, [] { return acepta(FiscalVE_LecturaX()); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaImpresora();
        ASSERT_TRUE(c.imprime());
        const std::string cinta = leeArchivo(archivo("Papel.txt"));
        // The printer opens again after the cut.
        ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
        c.corta(cinta.size());
        ASSERT_EQ(consulta(FiscalVE_NumeroCupon, 6).size(), 6u);
        EXPECT_EQ(leeArchivo(archivo("Papel.txt")), cinta);
        EXPECT_TRUE(c.despues());
        EXPECT_TRUE(papelIgualALaCinta());
        for (const auto& e : std::filesystem::directory_iterator(directorio()))
            EXPECT_FALSE(e.path().filename().string().starts_with("Papel-")) << e.path();
    }
    // The Z report vouched for the paper up to its own lines.
    EXPECT_EQ(valorSql("SELECT bytes FROM papel"), std::to_string(marca));
}

// Once the processes are done with the printer, its memory is whole in
// FISCALVE32.db: losing or damaging the journal beside it loses nothing.
TEST_F(EmuladorGarantias, SinElDiarioNoSePierdeNada) {
    const std::function<void(const std::string&)> danos[] = {
        [](const std::string& wal) { std::filesystem::remove(wal); },
        [](const std::string& wal) { escribirArchivo(wal, std::string(40000, 'x')); },
    };
    for (const auto& dana : danos) {
        nuevaImpresora();
        ASSERT_TRUE(recibo());
        ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
        // Another process sells and ends, as any program does.
        ASSERT_EQ(espera(lanza("3")), 0);
        dana(archivo("FISCALVE32.db-wal"));
        std::filesystem::remove(archivo("FISCALVE32.db-shm"));
        EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000004");
        EXPECT_EQ(granTotal(), 4 * kTotalRecibo);
        EXPECT_EQ(valorSql("PRAGMA integrity_check"), "ok");
    }
}

// A new printer is made only where nothing of one is left: where the
// journal or the shared memory of one remain without its database, or the
// database is a link to nowhere, the printer answers -1 and the log names
// the files; nothing there is changed. A paper alone does not stop it.
TEST_F(EmuladorGarantias, NoSeCreaUnaImpresoraSobreLosRestosDeOtra) {
    struct Caso {
        const char* nombre;
        std::function<void()> estropea;
        const char* enElLog;
    };
    const std::string db = archivo("FISCALVE32.db");
    const std::string otra = temporal_.ruta() + "otra/FISCALVE32.db";
    const Caso casos[] = {
        {"la base vaciada, su diario intacto", [&] { std::filesystem::resize_file(db, 0); }, "FISCALVE32.db-wal"},
        {"la base borrada, su diario intacto", [&] { std::filesystem::remove(db); }, "FISCALVE32.db-wal"},
        {"la base y el diario borrados",
         [&] {
             std::filesystem::remove(db);
             std::filesystem::remove(db + "-wal");
         },
         "FISCALVE32.db-shm"},
        {"un enlace a ninguna parte",
         [&] {
             for (const char* f : {"", "-wal", "-shm"}) std::filesystem::remove(db + f);
             std::filesystem::create_directories(temporal_.ruta() + "otra");
             std::filesystem::create_symlink(otra, db);
         },
         "enlace"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaImpresora();
        ventasEnElDiario();
        c.estropea();
        std::vector<std::pair<std::string, std::string>> antes;
        for (const auto& e : std::filesystem::directory_iterator(directorio()))
            if (e.path().filename().string().starts_with("FISCALVE32.db"))
                antes.emplace_back(e.path().string(), leeArchivo(e.path().string()));
        Buffer b(6);
        EXPECT_EQ(FiscalVE_NumeroCupon(b.data()), -1);
        EXPECT_EQ(ultimoEstado().st3, 61);
        EXPECT_TRUE(enElLog(c.enElLog));
        for (const auto& [ruta, contenido] : antes) EXPECT_EQ(leeArchivo(ruta), contenido) << ruta;
        EXPECT_FALSE(std::filesystem::exists(otra));
    }
    // Only the paper of a printer that is gone: a new one starts, on a paper
    // of its own, and the old paper is kept.
    nuevaImpresora();
    ASSERT_TRUE(recibo());
    ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
    const std::string papel = leeArchivo(archivo("Papel.txt"));
    for (const char* f : {"", "-wal", "-shm"}) std::filesystem::remove(db + f);
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000000");
    EXPECT_TRUE(papelIgualALaCinta());
    bool guardado = false;
    for (const auto& e : std::filesystem::directory_iterator(directorio()))
        guardado |= e.path().filename().string().starts_with("Papel-") && leeArchivo(e.path().string()) == papel;
    EXPECT_TRUE(guardado);
}

// What processes killed while writing left under a temporary name is removed
// when the printer opens; what a running process is writing is not.
TEST_F(EmuladorGarantias, LosTemporalesDeProcesosTerminadosSeBorran) {
    const pid_t terminado = lanza("0", "consultas");
    ASSERT_GT(terminado, 0);
    espera(terminado);
    const char* argv[] = {"sleep", "30", nullptr};
    pid_t vivo = 0;
    ASSERT_EQ(::posix_spawnp(&vivo, "sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    const std::string muerto = std::to_string(terminado);
    const std::vector<std::string> restos = {"rollo.mfd.tmp." + muerto + ".0", "Status.txt.tmp." + muerto + ".7",
                                             "FISCALVE32.db.tmp." + muerto + ".1-wal"};
    const std::vector<std::string> ajenos = {"rollo.mfd.tmp." + std::to_string(vivo) + ".0", "notas.tmp.txt",
                                             "copia.tmp.12ab.3"};
    for (const std::string& f : restos) escribirArchivo(archivo(f.c_str()), std::string(100000, 'x'));
    for (const std::string& f : ajenos) escribirArchivo(archivo(f.c_str()), "y");
    ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000000");
    ::kill(vivo, SIGKILL);
    espera(vivo);
    for (const std::string& f : restos) EXPECT_FALSE(std::filesystem::exists(archivo(f.c_str()))) << f;
    for (const std::string& f : ajenos) EXPECT_TRUE(std::filesystem::exists(archivo(f.c_str()))) << f;
}

}  // namespace
}  // namespace prueba
