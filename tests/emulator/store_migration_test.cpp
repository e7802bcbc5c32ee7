// A printer's memory made by the last library of store version 4, with a
// full business day, its Z report and the next day's receipt left open
// (tests/emulator/data/, made by genera_memoria_v4.cpp), opens under this
// library: brought up to date at its first opening, in one transaction that
// a kill leaves undone, with every fiscal record kept and every answer as
// that library gave it, byte for byte.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

std::string dato(const char* nombre) {
    return leeArchivo(std::string(EMULADOR_DATOS) + nombre);
}

// "\xHH" back to its byte.
std::string sinEscapes(const std::string& texto) {
    std::string r;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\\' && i + 3 < texto.size() && texto[i + 1] == 'x') {
            r += static_cast<char>(std::stoi(texto.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            r += texto[i];
        }
    }
    return r;
}

std::vector<std::string> campos(const std::string& linea) {
    std::vector<std::string> c;
    std::size_t inicio = 0;
    for (std::size_t tab; (tab = linea.find('\t', inicio)) != std::string::npos; inicio = tab + 1)
        c.push_back(linea.substr(inicio, tab - inicio));
    c.push_back(linea.substr(inicio));
    return c;
}

// The lines of a download that do not depend on when it was made: all but
// the moment of the download and the closing line whose checksum covers it.
std::vector<std::string> sinMomento(const std::string& descarga) {
    std::vector<std::string> lineas;
    for (const std::string& l : lineasDe(descarga))
        if (!l.starts_with("GENERADO ") && !l.starts_with("FIN ")) lineas.push_back(l);
    return lineas;
}

class EmuladorMigracion : public ImpresoraDePrueba {
  protected:
    // The memory of version 4 and its paper, in place of the test's printer.
    void memoriaV4(const std::string& directorio) {
        std::filesystem::remove_all(directorio);
        std::filesystem::create_directories(directorio);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((directorio + "FISCALVE32.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, dato("memoria_v4.sql").c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
        escribirArchivo(directorio + "Papel.txt", dato("papel_v4.txt"));
    }

    // Every query of the memory answers what the library of version 4 did.
    void respondeComoAntes() {
        for (const std::string& linea : lineasDe(dato("respuestas_v4.txt"))) {
            const std::vector<std::string> c = campos(linea);
            SCOPED_TRACE(c[0]);
            std::vector<std::size_t> anchos;
            std::stringstream lista(c[1]);
            for (std::string n; std::getline(lista, n, ',');) anchos.push_back(std::stoul(n));
            ASSERT_EQ(c.size(), anchos.size() + 2);
            std::vector<Buffer> buffers;
            for (const std::size_t n : anchos) buffers.emplace_back(n);
            void* f = ::dlsym(RTLD_DEFAULT, ("FiscalVE_" + c[0]).c_str());
            ASSERT_NE(f, nullptr);
            int32_t r = 0;
            if (anchos.size() == 1) r = reinterpret_cast<int32_t (*)(char*)>(f)(buffers[0].data());
            if (anchos.size() == 2)
                r = reinterpret_cast<int32_t (*)(char*, char*)>(f)(buffers[0].data(), buffers[1].data());
            if (anchos.size() == 3)
                r = reinterpret_cast<int32_t (*)(char*, char*, char*)>(f)(buffers[0].data(), buffers[1].data(),
                                                                          buffers[2].data());
            EXPECT_EQ(r, 1);
            for (std::size_t i = 0; i < anchos.size(); ++i) EXPECT_EQ(buffers[i].texto(), sinEscapes(c[i + 2]));
        }
    }

    std::vector<std::string> descarga(const char* tipo, const char* inicial, const char* final) {
        const std::string ruta = archivo("rollo.mfd");
        EXPECT_EQ(FiscalVE_DownloadMFD(ruta.c_str(), tipo, inicial, final, "1"), 1) << tipo << inicial << final;
        return sinMomento(leeArchivo(ruta));
    }
};

TEST_F(EmuladorMigracion, UnaMemoriaDeLaVersion4SeActualizaSinPerderNada) {
    memoriaV4(directorio());
    ASSERT_EQ(configura(), 1);
    respondeComoAntes();
    EXPECT_EQ(valorSql("PRAGMA user_version"), "6");
    EXPECT_EQ(valorSql("PRAGMA integrity_check"), "ok");
    // The roll has no index by line: none is written at every line printed.
    EXPECT_EQ(valorSql("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'cinta'"), "0");
    EXPECT_NE(sql("UPDATE cinta SET texto = 'otro' WHERE linea = 1"), SQLITE_OK);
    EXPECT_NE(sql("DELETE FROM cinta"), SQLITE_OK);

    // The whole roll, and its selections, as that library wrote them.
    const std::vector<std::string> antes = sinMomento(dato("rollo_v4.mfd"));
    EXPECT_EQ(descarga("0", nullptr, nullptr), antes);
    const auto seleccion = [&](const std::string& cabecera,
                               const std::function<bool(const std::vector<std::string>&)>& elegida) {
        std::vector<std::string> r;
        for (const std::string& l : antes) {
            if (l.starts_with("SELECCION "))
                r.push_back(cabecera);
            else if (!l.starts_with("L\t") || elegida(campos(l)))
                r.push_back(l);
        }
        return r;
    };
    EXPECT_EQ(descarga("2", "3", "000007"), seleccion("SELECCION COO 000003 000007", [](const auto& c) {
                  return c[2] >= "000003" && c[2] <= "000007";
              }));
    // The first day's Z report set the clock to the next morning: the lines
    // of each day.
    std::set<std::string> dias;
    for (const std::string& l : antes)
        if (l.starts_with("L\t")) dias.insert(campos(l)[3].substr(0, 10));
    ASSERT_EQ(dias.size(), 2u);
    for (const std::string& dia : dias) {
        const std::string fecha = dia.substr(8, 2) + "/" + dia.substr(5, 2) + "/" + dia.substr(0, 4);
        EXPECT_EQ(
            descarga("1", fecha.c_str(), fecha.c_str()),
            seleccion("SELECCION FECHAS " + dia + " " + dia, [&](const auto& c) { return c[3].starts_with(dia); }));
    }

    // The fiscal memory as it printed it, but for the reading's own moment.
    ASSERT_TRUE(acepta(FiscalVE_LecturaMemoriaFiscalSerialReduccion("1", "1")));
    std::vector<std::string> retorno = lineasDe(leeArchivo(archivo("Retorno.txt")));
    std::vector<std::string> esperado = lineasDe(dato("retorno_v4.txt"));
    for (auto* lineas : {&retorno, &esperado})
        std::erase_if(*lineas, [](const std::string& l) { return l.starts_with("SERIAL: "); });
    EXPECT_EQ(retorno, esperado);

    // Its paper is its roll's, vouched for once it was compared whole.
    EXPECT_EQ(leeArchivo(archivo("Papel.txt")), dato("papel_v4.txt"));
    EXPECT_EQ(valorSql("SELECT bytes FROM papel"), std::to_string(dato("papel_v4.txt").size()));

    // The receipt left open goes on and closes, and the day closes.
    EXPECT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")));
    EXPECT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "20,00")));
    EXPECT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("")));
    EXPECT_TRUE(acepta(FiscalVE_ReduccionZ("", "")));
    EXPECT_EQ(consulta(FiscalVE_NumeroReducciones, 4), "0002");
    EXPECT_TRUE(papelIgualALaCinta());
    EXPECT_EQ(valorSql("PRAGMA integrity_check"), "ok");
}

// Whether a process holds the write lock of the store whose shared memory
// (-shm) is open as `fd`: SQLite takes it, a lock on byte 120 of that file,
// for every write transaction. A process's first one, on a memory of an
// earlier version, is the migration.
bool escribiendo(int fd) {
    struct flock cerrojo {};
    cerrojo.l_type = F_WRLCK;
    cerrojo.l_whence = SEEK_SET;
    cerrojo.l_start = 120;
    cerrojo.l_len = 1;
    return ::fcntl(fd, F_GETLK, &cerrojo) == 0 && cerrojo.l_type != F_UNLCK;
}

// The migration killed at instants spread over the time it holds the
// store's write lock: the memory is either the old one, whole and still
// usable (the next opening brings it up to date), or the new one, never a
// mixture.
TEST_F(EmuladorMigracion, MatarLaMigracionDejaLaMemoriaAnterior) {
    constexpr int kLineasAgregadas = 40000;
    const std::string plantilla = temporal_.ruta() + "plantilla/";
    memoriaV4(plantilla);
    {
        // A longer roll of version 4, its two indexes with it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((plantilla + "FISCALVE32.db").c_str(), &db), SQLITE_OK);
        const std::string sentencia =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kLineasAgregadas) +
            ") INSERT INTO cinta (coo, momento, texto) SELECT 900000 + i / 24, (SELECT max(momento) FROM cinta), "
            "printf('%03d PRODUCTO DE PRUEBA %08d', i % 24, i) FROM n";
        ASSERT_EQ(sqlite3_exec(db, sentencia.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    const std::string lineas = std::to_string(kLineasAgregadas + 344);
    ASSERT_EQ(configura(), 1);

    const auto copia = [&] {
        std::filesystem::remove_all(directorio());
        std::filesystem::copy(plantilla, directorio());
    };
    // Waits, bounded by 10 s, until a process holds the write lock of the
    // test's store, or no longer holds it; false if that never came.
    const auto hastaQue = [&](bool tomado, int& fd) {
        for (int i = 0; i < 200000; ++i) {
            if (fd < 0) fd = ::open(archivo("FISCALVE32.db-shm").c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && escribiendo(fd) == tomado) return true;
            ::usleep(50);
        }
        return false;
    };

    // How long the migration takes, in a process left alone: from when it
    // takes the write lock until the new version is there to read.
    copia();
    pid_t hijo = lanza("1", "consultas");
    ASSERT_GT(hijo, 0);
    int fd = -1;
    ASSERT_TRUE(hastaQue(true, fd));
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < 20000 && valorSql("PRAGMA user_version") != "6"; ++i) ::usleep(100);
    const auto duracion = std::chrono::steady_clock::now() - inicio;
    ::close(fd);
    ASSERT_EQ(espera(hijo), 0);
    ASSERT_EQ(valorSql("PRAGMA user_version"), "6");

    // Killed at instants spread over that time from when it takes the lock.
    std::mt19937 azar(20261214);
    std::uniform_int_distribution<int> instante(0, 90);
    int enLaMigracion = 0;
    for (int intento = 0; intento < 8; ++intento) {
        SCOPED_TRACE(intento);
        copia();
        hijo = lanza("1", "consultas");
        ASSERT_GT(hijo, 0);
        fd = -1;
        const bool tomado = hastaQue(true, fd);
        std::this_thread::sleep_for(duracion * instante(azar) / 100);
        ::kill(hijo, SIGKILL);
        if (fd >= 0) ::close(fd);
        espera(hijo);
        ASSERT_TRUE(tomado);
        const std::string version = valorSql("PRAGMA user_version");
        ASSERT_TRUE(version == "4" || version == "6") << version;
        EXPECT_EQ(valorSql("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(valorSql("SELECT count(*) FROM cinta"), lineas);
        // The old layout whole, or the new one whole.
        EXPECT_EQ(valorSql("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE name IN "
                           "('cinta_coo', 'cinta_momento', 'cinta_tramo', 'suma_dia') ORDER BY name)"),
                  version == "4" ? "cinta_coo,cinta_momento,suma_dia" : "cinta_tramo");
        EXPECT_EQ(valorSql("SELECT count(*) FROM pragma_table_info('cinta') WHERE name = 'fin'"),
                  version == "4" ? "0" : "1");
        if (version == "4") ++enLaMigracion;
    }
    // Kills that fell in the middle of the migration left the old memory.
    EXPECT_GE(enLaMigracion, 1);
    RecordProperty("muertes_en_la_migracion", enLaMigracion);

    // The last memory killed opens here: up to date and answering.
    ASSERT_EQ(configura(), 1);
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000014");
    EXPECT_EQ(valorSql("PRAGMA user_version"), "6");
    EXPECT_EQ(valorSql("SELECT count(*) FROM cinta"), lineas);
    EXPECT_TRUE(papelIgualALaCinta());
}

}  // namespace
}  // namespace prueba
