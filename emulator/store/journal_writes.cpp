#include "emulator/store/journal_writes.h"

#include <sqlite3.h>

#include <cstddef>
#include <new>
#include <string>

namespace emulador {
namespace {

constexpr const char* kVfsDiario = "fiscalve32-diario";
// What is kept in memory before it goes on anyway: a large transaction (a
// migration, a seeded history, a print of the roll) writes its frames in
// pieces of this size. SQLite's own VFS on Linux takes no write of 128 KiB
// or more in one piece (it keeps the size's low 17 bits).
constexpr std::size_t kDiarioMaximo = 64 * 1024;

sqlite3_vfs* vfsSistema = nullptr;  // the VFS this one stands on

// The journal as this VFS opens it: its own methods first, as SQLite
// expects of any file, then the system VFS's file, aligned after them.
struct Diario {
    sqlite3_file base;
    sqlite3_file* real;
    std::string pendiente;  // consecutive bytes not yet written, from `desde`
    sqlite3_int64 desde;
};

constexpr std::size_t kCabeceraDiario = (sizeof(Diario) + 15) / 16 * 16;

Diario* diarioDe(sqlite3_file* f) {
    return reinterpret_cast<Diario*>(f);
}

int diarioVacia(Diario* d) {
    if (d->pendiente.empty()) return SQLITE_OK;
    const int rc =
        d->real->pMethods->xWrite(d->real, d->pendiente.data(), static_cast<int>(d->pendiente.size()), d->desde);
    d->pendiente.clear();
    return rc;
}

int diarioCierra(sqlite3_file* f) {
    Diario* d = diarioDe(f);
    const int escrito = diarioVacia(d);
    const int rc = d->real->pMethods->xClose(d->real);
    d->~Diario();
    return escrito != SQLITE_OK ? escrito : rc;
}

int diarioLee(sqlite3_file* f, void* destino, int n, sqlite3_int64 desde) {
    Diario* d = diarioDe(f);
    if (const int rc = diarioVacia(d); rc != SQLITE_OK) return rc;
    return d->real->pMethods->xRead(d->real, destino, n, desde);
}

// Kept when it follows what is kept; otherwise what is kept goes first. A
// write that memory cannot take goes on at once.
int diarioEscribe(sqlite3_file* f, const void* datos, int n, sqlite3_int64 en) {
    Diario* d = diarioDe(f);
    const auto largo = static_cast<std::size_t>(n);
    const auto* bytes = static_cast<const char*>(datos);
    try {
        if (!d->pendiente.empty() && en == d->desde + static_cast<sqlite3_int64>(d->pendiente.size()) &&
            d->pendiente.size() + largo <= kDiarioMaximo) {
            d->pendiente.append(bytes, largo);
            return SQLITE_OK;
        }
        if (const int rc = diarioVacia(d); rc != SQLITE_OK) return rc;
        if (largo <= kDiarioMaximo) {
            d->pendiente.assign(bytes, largo);
            d->desde = en;
            return SQLITE_OK;
        }
    } catch (const std::bad_alloc&) {
        if (const int rc = diarioVacia(d); rc != SQLITE_OK) return rc;
    }
    return d->real->pMethods->xWrite(d->real, datos, n, en);
}

int diarioCorta(sqlite3_file* f, sqlite3_int64 tamano) {
    Diario* d = diarioDe(f);
    if (const int rc = diarioVacia(d); rc != SQLITE_OK) return rc;
    return d->real->pMethods->xTruncate(d->real, tamano);
}

int diarioSincroniza(sqlite3_file* f, int flags) {
    Diario* d = diarioDe(f);
    if (const int rc = diarioVacia(d); rc != SQLITE_OK) return rc;
    return d->real->pMethods->xSync(d->real, flags);
}

int diarioTamano(sqlite3_file* f, sqlite3_int64* n) {
    Diario* d = diarioDe(f);
    if (const int rc = diarioVacia(d); rc != SQLITE_OK) return rc;
    return d->real->pMethods->xFileSize(d->real, n);
}

int diarioBloquea(sqlite3_file* f, int nivel) {
    sqlite3_file* r = diarioDe(f)->real;
    return r->pMethods->xLock(r, nivel);
}

int diarioDesbloquea(sqlite3_file* f, int nivel) {
    sqlite3_file* r = diarioDe(f)->real;
    return r->pMethods->xUnlock(r, nivel);
}

int diarioReservado(sqlite3_file* f, int* resultado) {
    sqlite3_file* r = diarioDe(f)->real;
    return r->pMethods->xCheckReservedLock(r, resultado);
}

int diarioControla(sqlite3_file* f, int orden, void* argumento) {
    Diario* d = diarioDe(f);
    if (const int rc = diarioVacia(d); rc != SQLITE_OK) return rc;
    return d->real->pMethods->xFileControl(d->real, orden, argumento);
}

int diarioSector(sqlite3_file* f) {
    sqlite3_file* r = diarioDe(f)->real;
    return r->pMethods->xSectorSize(r);
}

int diarioCaracteristicas(sqlite3_file* f) {
    sqlite3_file* r = diarioDe(f)->real;
    return r->pMethods->xDeviceCharacteristics(r);
}

int diarioMemoriaCompartida(sqlite3_file* f, int region, int tamanoRegion, int extiende, void volatile** p) {
    sqlite3_file* r = diarioDe(f)->real;
    return r->pMethods->xShmMap(r, region, tamanoRegion, extiende, p);
}

int diarioCerrojoCompartido(sqlite3_file* f, int desde, int n, int flags) {
    sqlite3_file* r = diarioDe(f)->real;
    return r->pMethods->xShmLock(r, desde, n, flags);
}

void diarioBarrera(sqlite3_file* f) {
    sqlite3_file* r = diarioDe(f)->real;
    r->pMethods->xShmBarrier(r);
}

int diarioSueltaCompartida(sqlite3_file* f, int borra) {
    sqlite3_file* r = diarioDe(f)->real;
    return r->pMethods->xShmUnmap(r, borra);
}

int diarioTrae(sqlite3_file* f, sqlite3_int64 desde, int n, void** p) {
    Diario* d = diarioDe(f);
    if (const int rc = diarioVacia(d); rc != SQLITE_OK) return rc;
    return d->real->pMethods->xFetch(d->real, desde, n, p);
}

int diarioDevuelve(sqlite3_file* f, sqlite3_int64 desde, void* p) {
    sqlite3_file* r = diarioDe(f)->real;
    return r->pMethods->xUnfetch(r, desde, p);
}

const sqlite3_io_methods kMetodosDiario = {
    .iVersion = 3,
    .xClose = diarioCierra,
    .xRead = diarioLee,
    .xWrite = diarioEscribe,
    .xTruncate = diarioCorta,
    .xSync = diarioSincroniza,
    .xFileSize = diarioTamano,
    .xLock = diarioBloquea,
    .xUnlock = diarioDesbloquea,
    .xCheckReservedLock = diarioReservado,
    .xFileControl = diarioControla,
    .xSectorSize = diarioSector,
    .xDeviceCharacteristics = diarioCaracteristicas,
    .xShmMap = diarioMemoriaCompartida,
    .xShmLock = diarioCerrojoCompartido,
    .xShmBarrier = diarioBarrera,
    .xShmUnmap = diarioSueltaCompartida,
    .xFetch = diarioTrae,
    .xUnfetch = diarioDevuelve,
};

// The journal wrapped; every other file is the system VFS's own, opened in
// place, since this VFS's files have room for the system's.
int diarioAbre(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida) {
    if (!(flags & SQLITE_OPEN_WAL)) return vfsSistema->xOpen(vfsSistema, nombre, f, flags, salida);
    auto* d = new (f) Diario{};
    d->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kCabeceraDiario);
    const int rc = vfsSistema->xOpen(vfsSistema, nombre, d->real, flags, salida);
    // A file the system VFS could not open has no methods of its own to
    // close it with, nor does this one.
    if (rc != SQLITE_OK || !d->real->pMethods || d->real->pMethods->iVersion < 3) {
        if (rc == SQLITE_OK && d->real->pMethods) d->real->pMethods->xClose(d->real);
        d->~Diario();
        f->pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    d->base.pMethods = &kMetodosDiario;
    return SQLITE_OK;
}

sqlite3_vfs* diarioRegistra() {
    vfsSistema = sqlite3_vfs_find(nullptr);
    if (!vfsSistema) return nullptr;
    static sqlite3_vfs vfs;
    vfs = *vfsSistema;
    vfs.pNext = nullptr;
    vfs.zName = kVfsDiario;
    vfs.szOsFile = static_cast<int>(kCabeceraDiario) + vfsSistema->szOsFile;
    vfs.xOpen = diarioAbre;
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) return nullptr;
    return &vfs;
}

}  // namespace

const char* vfsDelAlmacen() {
    // A static's initialisation runs once, whatever the threads.
    static const sqlite3_vfs* vfs = diarioRegistra();
    return vfs ? kVfsDiario : nullptr;
}

}  // namespace emulador
