/*
 * Sets up a printer of the benchmark's own, checks each library call, and supplies the measuring
 * tools that the benchmarks share. nuevaImpresora must come first: it writes the configuration and
 * makes the library reread it, so later calls act on the fresh directory. Piso keeps its database
 * in that same directory, so its commits share the printer's disk. Consumo readings and marca
 * bracket the work being measured.
 */
#include "bench/bench_printer.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace bench {

// The old directory is removed first, so each run starts with no receipts and no paper; the
// library finds FISCALVE32.ini through XDG_CONFIG_HOME and rereads it on FiscalVE_ReloadINIFile.
std::filesystem::path nuevaImpresora(const std::string& nombre) {
    const auto raiz = std::filesystem::temp_directory_path() / ("bench-fiscal-" + nombre);
    std::filesystem::remove_all(raiz);
    std::filesystem::create_directories(raiz / "fiscalve32");
    std::filesystem::create_directories(raiz / "impresora");
    std::ofstream(raiz / "fiscalve32" / "FISCALVE32.ini")
        << "[Sistema]\nPuerta=COM1\nPath=" << (raiz / "impresora").string() << "\nPais=Venezuela\nLog=0\nEmulMFD=1\n";
    setenv("XDG_CONFIG_HOME", raiz.c_str(), 1);
    unsetenv("WINDIR");
    FiscalVE_ReloadINIFile();
    FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1");
    return raiz / "impresora";
}

// The status is read right after the call, so it is that call's ACK; any refusal ends the process,
// so a failed command never produces figures.
void acepta(int32_t retorno, const char* que) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);
    if (retorno != 1 || ack != 6) {
        std::fprintf(stderr, "%s: retorno %d, ACK %d, ST3 %d\n", que, retorno, ack, st3);
        std::exit(1);
    }
}

// Three items make seven commands: open, three sales, subtotal, payment and close.
void comprobante(int items) {
    acepta(FiscalVE_AbreComprobanteDeVentaEx("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"), "abrir");
    for (int i = 0; i < items; ++i)
        acepta(FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"), "vender");
    acepta(FiscalVE_IniciaCierreCupon("D", "%", "00,00"), "subtotal");
    acepta(FiscalVE_EfectuaFormaPago("Efectivo", "999999,00"), "pagar");
    acepta(FiscalVE_FinalizarCierreCupon("Gracias, vuelve siempre!"), "cerrar");
}

namespace {

void exige(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "piso: %s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
}

}  // namespace

// Removing any old file makes the single row (id 1) start again at n = 0.
Piso::Piso(const std::filesystem::path& directorio) {
    const std::string ruta = (directorio / "piso.db").string();
    std::filesystem::remove(ruta);
    if (sqlite3_open(ruta.c_str(), &db_) != SQLITE_OK) {
        std::fprintf(stderr, "piso: no se pudo abrir %s\n", ruta.c_str());
        std::exit(1);
    }
    exige(db_, "PRAGMA journal_mode = WAL");
    exige(db_, "PRAGMA synchronous = FULL");
    exige(db_, "CREATE TABLE piso (id INTEGER PRIMARY KEY, n INTEGER NOT NULL)");
    exige(db_, "INSERT INTO piso VALUES (1, 0)");
}

Piso::~Piso() {
    sqlite3_close(db_);
}

double Piso::commit() {
    const auto inicio = std::chrono::steady_clock::now();
    // BEGIN IMMEDIATE takes the write lock at the start, so each commit is one locked update of
    // the same row.
    exige(db_, "BEGIN IMMEDIATE");
    exige(db_, "UPDATE piso SET n = n + 1 WHERE id = 1");
    exige(db_, "COMMIT");
    return segundosDesde(inicio);
}

std::string fecha(int diasDesdeHoy) {
    // 86400 seconds per day: diasDesdeHoy = 1 gives tomorrow's date; the 16-byte buffer holds the
    // ten characters and the terminator.
    const std::time_t t = std::time(nullptr) + static_cast<std::time_t>(diasDesdeHoy) * 86400;
    std::tm tm{};
    localtime_r(&t, &tm);
    char texto[16];
    std::strftime(texto, sizeof texto, "%d/%m/%Y", &tm);
    return texto;
}

double segundosDesde(std::chrono::steady_clock::time_point inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

Consumo Consumo::ahora() {
    Consumo c;
    // The clock's epoch is arbitrary, so only the difference of two readings means anything.
    c.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    c.cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    std::ifstream io("/proc/self/io");
    std::string clave;
    double valor = 0;
    // Each line is a key and a number; any key that is absent stays 0.
    while (io >> clave >> valor) {
        if (clave == "wchar:") c.bytesEscritos = valor;
        if (clave == "write_bytes:") c.bytesAlDisco = valor;
        if (clave == "syscw:") c.escrituras = valor;
    }
    return c;
}

Consumo Consumo::operator-(const Consumo& antes) const {
    return {segundos - antes.segundos, cpu - antes.cpu, bytesEscritos - antes.bytesEscritos,
            bytesAlDisco - antes.bytesAlDisco, escrituras - antes.escrituras};
}

void marca(const char* nombre) {
    const std::string ruta = std::string("/bench-marca/") + nombre;
    (void)::access(ruta.c_str(), F_OK);
}

// The samples are taken by value because nth_element reorders them. With an even count this
// returns the upper middle value: {1,2,3,4} gives 3.
double mediana(std::vector<double> muestras) {
    if (muestras.empty()) return 0;
    const auto medio = muestras.begin() + static_cast<std::ptrdiff_t>(muestras.size() / 2);
    std::nth_element(muestras.begin(), medio, muestras.end());
    return *medio;
}

}  // namespace bench
