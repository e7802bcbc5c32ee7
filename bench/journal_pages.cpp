/*
 * Lists the page numbers that SQLite's write-ahead log holds frame by frame, and names the table
 * or index that owns each page through dbstat. Diario::antes records the log's salt and its count
 * of committed frames. Diario::despues reads again: with the same salt it returns only the pages
 * of frames past that count, with a new salt it returns all of them, and then it makes the new
 * position the next baseline.
 */
#include "bench/journal_pages.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace bench {
namespace {

// Big-endian, as the log stores its header fields: bytes 00 00 10 00 give 4096.
uint32_t grande(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

constexpr std::size_t kCabecera = 32;
constexpr std::size_t kCabeceraMarco = 24;

}  // namespace

Diario::Diario(const std::filesystem::path& directorio) : ruta_(directorio / "FISCALVE32.db-wal") {}

Diario::Posicion Diario::lee(std::vector<uint32_t>* paginas, uint64_t desde) const {
    Posicion p;
    std::ifstream f(ruta_, std::ios::binary);
    std::array<unsigned char, kCabecera> cabecera{};
    if (!f.read(reinterpret_cast<char*>(cabecera.data()), kCabecera)) return p;
    const uint32_t pagina = grande(&cabecera[8]);
    p.sal1 = grande(&cabecera[16]);
    p.sal2 = grande(&cabecera[20]);
    std::vector<uint32_t> leidas;
    uint64_t confirmados = 0;
    std::array<unsigned char, kCabeceraMarco> marco{};
    // Bounded by the file: each frame read moves past one page.
    for (uint64_t n = 0;; ++n) {
        // Frame n begins after the header and n earlier frames: with 4096-byte pages, frame 2 is
        // at 32 + 2 × 4120 = 8272.
        f.seekg(static_cast<std::streamoff>(kCabecera + n * (kCabeceraMarco + pagina)));
        if (!f.read(reinterpret_cast<char*>(marco.data()), kCabeceraMarco)) break;
        // A frame whose salt differs is left from before the log restarted, so it ends the valid
        // frames.
        if (grande(&marco[8]) != p.sal1 || grande(&marco[12]) != p.sal2) break;
        if (n >= desde) leidas.push_back(grande(&marco[0]));
        if (grande(&marco[4]) != 0) {  // the frame that ends a commit
            confirmados = n + 1;
            // Copied only at a commit's last frame, so frames of an unfinished commit are never
            // returned.
            if (paginas) paginas->assign(leidas.begin(), leidas.end());
        }
    }
    p.marcos = confirmados;
    return p;
}

void Diario::antes() {
    antes_ = lee(nullptr, 0);
}

std::vector<uint32_t> Diario::despues() {
    std::vector<uint32_t> paginas;
    const Posicion ahora = lee(nullptr, 0);
    const bool mismo = ahora.sal1 == antes_.sal1 && ahora.sal2 == antes_.sal2;
    lee(&paginas, mismo ? antes_.marcos : 0);
    antes_ = ahora;
    return paginas;
}

std::map<uint32_t, std::string> duenosDePaginas(const std::filesystem::path& db) {
    std::map<uint32_t, std::string> duenos;
    sqlite3* c = nullptr;
    if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // If the statement cannot be prepared, the map stays empty and callers count every page as
        // "libre".
        if (sqlite3_prepare_v2(c, "SELECT pageno, name FROM dbstat", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                duenos[static_cast<uint32_t>(sqlite3_column_int64(s, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        sqlite3_finalize(s);
    }
    sqlite3_close(c);
    return duenos;
}

}  // namespace bench
