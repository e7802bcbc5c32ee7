/*
 * Keeps an emulated fiscal printer's memory in one SQLite file and gives the rest of the library
 * typed reads and writes of it. When the file is missing, it is built under a temporary name and
 * renamed into place. On open, its application id and version are checked, and an older file is
 * migrated inside a write transaction. Conexion owns the handle and a cache of prepared
 * statements, and Sentencia wraps one use of a statement. A command brackets its calls in comienza
 * or intentaComenzar and then confirma or deshace. Within a transaction, reads are kept in
 * recuerdo_, and they are dropped when data_version shows another connection's commit or when the
 * transaction rolls back. The day's sums are moved in the counters' row on each write of a
 * document. The audit roll is read by bisection within its ordered stretches.
 */
#include "emulator/store/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

#include "common/cp1252.h"
#include "common/system/system.h"
#include "emulator/output/output_files.h"
#include "emulator/store/journal_writes.h"
#include "emulator/store/schema.h"
#include "emulator/store/store_files.h"

namespace emulador {

// The statement cache is keyed by the address of the SQL text, not by its content. A text built at
// run time is therefore held in a static string, so that every call passes the same address and
// reuses one statement.
struct Almacen::Conexion {
    sqlite3* db = nullptr;
    std::map<const char*, sqlite3_stmt*> sentencias;

    // Every cached statement is finalized before the handle is closed, so sqlite3_close_v2 can
    // release the connection at once instead of leaving it pending on live statements.
    ~Conexion() {
        for (auto& [sql, sentencia] : sentencias) sqlite3_finalize(sentencia);
        sqlite3_close_v2(db);
    }

    // The extended code's low byte is the primary result code. BUSY and LOCKED become
    // AlmacenOcupado, so a caller can tell another process's lock apart from a broken or foreign
    // file.
    [[noreturn]] void falla(const std::string& que) const {
        const int codigo = sqlite3_extended_errcode(db) & 0xFF;
        const std::string mensaje = que + ": " + sqlite3_errmsg(db);
        if (codigo == SQLITE_BUSY || codigo == SQLITE_LOCKED) throw AlmacenOcupado(mensaje);
        throw ErrorAlmacen(mensaje);
    }

    // sqlite3_exec runs every statement in the text, one after another. This is what the schema
    // and migrations need, since each is many statements in one string.
    void ejecuta(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) falla("no se pudo ejecutar la orden");
    }

    // Statements are prepared once per connection and reused by every command.
    sqlite3_stmt* prepara(const char* sql) {
        // The slot is inserted empty before preparing. If preparing fails, it is erased, so the
        // next call tries again instead of returning a null statement.
        auto [it, nueva] = sentencias.try_emplace(sql, nullptr);
        if (nueva && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &it->second, nullptr) != SQLITE_OK) {
            sentencias.erase(it);
            falla("no se pudo preparar una consulta");
        }
        return it->second;
    }
};

namespace {

// One use of a prepared statement: bind in order, step, read, reset at the end.
class Sentencia {
  public:
    // The statement belongs to the connection's cache and is shared by every use of the same SQL.
    // The destructor resets it and clears its bindings even when an exception stops a step
    // half-way, so the next use starts fresh. Two live Sentencia objects on one SQL text would
    // share a single cursor.
    Sentencia(Almacen::Conexion& conexion, const char* sql) : conexion_(conexion), s_(conexion.prepara(sql)) {}
    ~Sentencia() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // enlace_ is the last parameter index bound. Each con binds the next one from 1, so the calls
    // must come in the order of the statement's parameters, including numbered ones such as ?1.
    Sentencia& con(int64_t valor) {
        verifica(sqlite3_bind_int64(s_, ++enlace_, valor));
        return *this;
    }
    // A bool is stored as 0 or 1.
    Sentencia& con(bool valor) { return con(int64_t{valor}); }
    Sentencia& con(const std::string& textoCp1252) {
        // SQLite copies the text: an ASCII one goes as it is, with no copy of its own.
        if (cp1252::isAscii(textoCp1252)) {
            verifica(sqlite3_bind_text(s_, ++enlace_, textoCp1252.data(), static_cast<int>(textoCp1252.size()),
                                       SQLITE_TRANSIENT));
            return *this;
        }
        // The file holds UTF-8 and callers hand Windows-1252. The converted copy dies when this
        // returns, hence SQLITE_TRANSIENT.
        const std::string utf8 = cp1252::toUtf8(textoCp1252);
        verifica(sqlite3_bind_text(s_, ++enlace_, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // An empty optional binds NULL, for example no open document or no annulled document.
    Sentencia& con(const std::optional<int64_t>& valor) {
        if (valor) return con(*valor);
        verifica(sqlite3_bind_null(s_, ++enlace_));
        return *this;
    }

    // Returns true for each row and false at the end. Any other result throws through falla, which
    // never returns, so nothing follows it.
    bool fila() {
        const int r = sqlite3_step(s_);
        if (r == SQLITE_ROW) return true;
        if (r == SQLITE_DONE) return false;
        conexion_.falla("no se pudo leer o escribir la memoria");
    }
    void ejecuta() {
        while (fila()) {
        }
    }
    // Ready for the next row of the same statement.
    void reinicia() {
        // This resets the parameter count too, so the next row's values bind again from index 1.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        enlace_ = 0;
    }

    // A NULL column reads as 0 here. nulo and opcional exist for the columns where NULL means
    // something.
    int64_t entero(int columna) const { return sqlite3_column_int64(s_, columna); }
    bool nulo(int columna) const { return sqlite3_column_type(s_, columna) == SQLITE_NULL; }
    std::optional<int64_t> opcional(int columna) const {
        return nulo(columna) ? std::nullopt : std::optional<int64_t>(entero(columna));
    }
    // Text comes back converted from UTF-8 to Windows-1252. A NULL column gives an empty string.
    std::string texto(int columna) const {
        const auto* datos = reinterpret_cast<const char*>(sqlite3_column_text(s_, columna));
        const int n = sqlite3_column_bytes(s_, columna);
        return datos ? cp1252::fromUtf8(std::string_view(datos, static_cast<std::size_t>(n))) : std::string();
    }

  private:
    void verifica(int r) {
        if (r != SQLITE_OK) conexion_.falla("no se pudo preparar un valor");
    }

    // Borrowed from the caller. The connection must outlive this use.
    Almacen::Conexion& conexion_;
    // Owned by the connection's cache, which finalizes it. This object only resets it.
    sqlite3_stmt* s_;
    int enlace_ = 0;
};

// How each kind of document is named in the store.
// clang-format off
constexpr std::array<std::pair<TipoDocumento, const char*>, 13> kTipos = {{
    {TipoDocumento::Factura,           "factura"},
    {TipoDocumento::NotaCredito,       "nota_credito"},
    {TipoDocumento::Anulacion,         "anulacion"},
    {TipoDocumento::LecturaX,          "lectura_x"},
    {TipoDocumento::ReduccionZ,        "reduccion_z"},
    {TipoDocumento::LecturaMemoria,    "lectura_memoria"},
    {TipoDocumento::CintaDetalle,      "cinta_detalle"},
    {TipoDocumento::ReciboNoFiscal,    "recibo_no_fiscal"},
    {TipoDocumento::AnulacionNoFiscal, "anulacion_no_fiscal"},
    {TipoDocumento::Vinculado,         "vinculado"},
    {TipoDocumento::Gerencial,         "gerencial"},
    {TipoDocumento::FondoCaja,         "fondo_caja"},
    {TipoDocumento::RetiradaCaja,      "retirada_caja"},
}};
// clang-format on

std::string nombreTipo(TipoDocumento tipo) {
    // A kind not in kTipos is stored as "factura".
    for (const auto& [t, nombre] : kTipos)
        if (t == tipo) return nombre;
    return "factura";
}
// An unknown name reads as a sale receipt, the same fallback as nombreTipo.
TipoDocumento tipoDe(const std::string& nombre) {
    for (const auto& [t, n] : kTipos)
        if (nombre == n) return t;
    return TipoDocumento::Factura;
}
const char* nombreEstado(EstadoDocumento estado) {
    switch (estado) {
        case EstadoDocumento::Abierto:
            return "abierto";
        case EstadoDocumento::Cerrado:
            return "cerrado";
        case EstadoDocumento::Anulado:
            return "anulado";
    }
    // Reached only for a value outside the enum's three states.
    return "abierto";
}
// Any text other than "cerrado" or "anulado" reads as open.
EstadoDocumento estadoDe(const std::string& nombre) {
    if (nombre == "cerrado") return EstadoDocumento::Cerrado;
    if (nombre == "anulado") return EstadoDocumento::Anulado;
    return EstadoDocumento::Abierto;
}

// The three label tables share one shape, so one function picks the table, and insercion picks
// between adding a row and listing all rows by index. The literals have fixed addresses, which the
// statement cache needs.
const char* tablaDe(TablaRotulos tabla, bool insercion) {
    switch (tabla) {
        case TablaRotulos::TotalizadoresNoFiscales:
            return insercion ? "INSERT INTO totalizador_no_fiscal (indice, descripcion) VALUES (?, ?)"
                             : "SELECT indice, descripcion FROM totalizador_no_fiscal ORDER BY indice";
        case TablaRotulos::InformesGerenciales:
            return insercion ? "INSERT INTO informe_gerencial (indice, descripcion) VALUES (?, ?)"
                             : "SELECT indice, descripcion FROM informe_gerencial ORDER BY indice";
        case TablaRotulos::Departamentos:
            return insercion ? "INSERT INTO departamento (indice, descripcion) VALUES (?, ?)"
                             : "SELECT indice, descripcion FROM departamento ORDER BY indice";
    }
    return "";
}

// The column order here is the one leeDocumento reads, by position 0 to 26. The trailing space
// lets a WHERE or ORDER clause be appended.
constexpr const char* kColumnasDocumento =
    "SELECT id, coo, tipo, numero, jornada, emitido, cerrado, anulado, estado, subtotalizado, ajuste, cliente_rif, "
    "cliente_nombre, cliente_direccion, ref_serial, ref_momento, ref_coo, documento_anulado, venta_bruta, descuentos, "
    "agregados, cancelados, impuesto, total, cambio, texto, copias FROM documento ";

Documento leeDocumento(const Sentencia& s) {
    Documento d;
    d.id = s.entero(0);
    d.coo = s.entero(1);
    d.tipo = tipoDe(s.texto(2));
    d.numero = s.entero(3);
    d.jornada = s.entero(4);
    d.emitido = s.texto(5);
    d.cerrado = s.texto(6);
    d.anulado = s.texto(7);
    d.estado = estadoDe(s.texto(8));
    d.subtotalizado = s.entero(9) != 0;
    d.ajuste = s.entero(10);
    d.cliente = {s.texto(11), s.texto(12), s.texto(13)};
    d.referencia = {s.texto(14), s.texto(15), s.entero(16)};
    d.documentoAnulado = s.opcional(17);
    // The seven amounts in column order: venta bruta, discounts, additions, cancellations, tax,
    // total and change. The braces fill the struct's members in that same order.
    d.cifras = {s.entero(18), s.entero(19), s.entero(20), s.entero(21), s.entero(22), s.entero(23), s.entero(24)};
    d.texto = s.texto(25);
    d.copias = static_cast<int>(s.entero(26));
    return d;
}

// A rate's index as the two-digit group code that documento_grupo keeps. For example, 3 gives "03"
// and 12 gives "12".
std::string grupoDeIndice(int indice) {
    std::string grupo(indice < 10 ? "0" : "");
    grupo += std::to_string(indice);
    return grupo;
}

// Undoes the '\n' join of the cliché in construyeMemoria. An empty text gives no lines, a trailing
// feed adds no empty last line, and "a\n\nb" gives "a", "" and "b".
std::vector<std::string> lineasDe(const std::string& texto) {
    std::vector<std::string> lineas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos) fin = texto.size();
        lineas.push_back(texto.substr(inicio, fin - inicio));
        inicio = fin + 1;
    }
    return lineas;
}

}  // namespace

namespace {

// Runs, in list order, each migration that starts at the file's version or later, and stamps
// user_version after each step. For example, a file at version 3 skips the steps from 1 and 2 and
// runs those from 3, 4 and 5, ending at 6. Callers run this inside a write transaction, so a
// failing step leaves the file at its old version.
void migraDesde(Almacen::Conexion& db, int64_t version) {
    for (const Migracion& migracion : migraciones()) {
        if (migracion.desde < version) continue;
        db.ejecuta(migracion.sentencias);
        version = migracion.desde + 1;
        db.ejecuta(("PRAGMA user_version = " + std::to_string(version)).c_str());
    }
}

// A new printer's memory, made whole in the file `ruta` that nobody else
// knows of yet: the schema, the identity, the counters, cash, and every
// step up to this version. When it is done the journal has been copied into
// the file and closed: the file alone is the printer.
void construyeMemoria(const std::string& ruta, const IdentidadInicial& inicial) {
    // The local connection's destructor finalizes and closes the file on both return and throw.
    Almacen::Conexion db;
    if (sqlite3_open_v2(ruta.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        vfsDelAlmacen()) != SQLITE_OK)
        db.falla("no se pudo crear " + ruta);
    // Extended codes are turned on so that falla can mask them down to BUSY or LOCKED.
    sqlite3_extended_result_codes(db.db, 1);
    {
        Sentencia s(db, "PRAGMA journal_mode = WAL");
        if (!s.fila() || s.texto(0) != "wal") throw ErrorAlmacen("no se pudo crear " + ruta + " en modo WAL");
    }
    db.ejecuta("PRAGMA synchronous = FULL");
    // The whole memory is built in one transaction, so a failure before COMMIT leaves the file
    // without any printer in it.
    db.ejecuta("BEGIN IMMEDIATE");
    db.ejecuta(esquemaInicial());
    const Identidad& id = inicial.identidad;
    std::string cliche;
    // The cliché's lines are joined with '\n' into one column. identidad splits them again with
    // lineasDe.
    for (const std::string& linea : id.cliche) cliche += (cliche.empty() ? "" : "\n") + linea;
    Sentencia(db,
              "INSERT INTO impresora (id, serial, serial_memoria, marca, modelo, tipo, firmware, tienda, caja, "
              "cliche, instalada) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .con(id.serial)
        .con(id.serialMemoria)
        .con(id.marca)
        .con(id.modelo)
        .con(id.tipo)
        .con(id.firmware)
        .con(int64_t{id.tienda})
        .con(int64_t{id.caja})
        .con(cliche)
        .con(id.instalada)
        .ejecuta();
    // Every counter starts at zero. The nullable columns (open document, last fiscal document)
    // stay NULL, meaning none.
    db.ejecuta(
        "INSERT INTO contadores (id, coo, facturas, notas_credito, anulados, reducciones, gran_total, "
        "gran_total_notas, venta_una_linea, desfase_reloj, ultimo_documento, fecha_movimiento) "
        "VALUES (1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '')");
    // Cash is there from the start: every receipt can be paid.
    db.ejecuta("INSERT INTO forma_pago (indice, descripcion, vinculado) VALUES (1, 'Efectivo', 0)");
    // The application id marks the file as a printer's memory. Version 1 is what esquemaInicial
    // made, and migraDesde takes it from there to kVersionEsquema inside the same transaction.
    db.ejecuta(("PRAGMA application_id = " + std::to_string(kIdAplicacion)).c_str());
    db.ejecuta("PRAGMA user_version = 1");
    migraDesde(db, 1);
    db.ejecuta("COMMIT");
    // The TRUNCATE checkpoint answers with three numbers: whether it was blocked, the journal's
    // frames, and the frames copied. Zero and two equal counts mean every page reached the
    // database file.
    Sentencia s(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (!s.fila() || s.entero(0) != 0 || s.entero(1) != s.entero(2)) throw ErrorAlmacen("no se pudo completar " + ruta);
}

// Puts a new printer in place at `ruta`, unless something stops it; another
// process may have put one there meanwhile, which is then the printer.
void creaImpresora(const std::string& directorio, const std::string& ruta, const IdentidadInicial& inicial,
                   int esperaMs) {
    // The directory lock makes creation one process at a time. A lock that could not be taken
    // within esperaMs is reported as busy, not as a failure.
    const CerrojoDirectorio cerrojo(directorio, esperaMs);
    if (!cerrojo.abierto()) throw ErrorAlmacen("no se pudo abrir el directorio " + directorio);
    if (!cerrojo.tomado()) throw AlmacenOcupado("otro proceso está creando la impresora en " + directorio);
    // Checked again under the lock: another process may have put the memory in place between the
    // caller's check and the lock.
    if (!faltaMemoria(ruta)) return;
    if (const std::string motivo = impideCrear(ruta); !motivo.empty()) throw ErrorAlmacen(motivo);
    if (!inicial.error.empty()) throw ErrorAlmacen(inicial.error);
    // The memory is built under a temporary name and renamed only once it is whole, so the real
    // name never shows a half-made printer. retira removes the temporary file and each companion
    // file SQLite may have made beside it.
    const std::string temporal = nombreTemporal(ruta);
    const auto retira = [&] {
        sys::remove(temporal);
        for (const char* sufijo : kAcompanantesDb) sys::remove(temporal + sufijo);
    };
    try {
        construyeMemoria(temporal, inicial);
        // sincroniza runs on the temporary file before the rename. If either step fails,
        // everything under the temporary name is removed and nothing appears under the real name.
        if (!sincroniza(temporal) || !sys::rename(temporal, ruta))
            throw ErrorAlmacen("no se pudo poner en su lugar " + ruta);
    } catch (...) {
        retira();
        throw;
    }
    retira();  // what SQLite may have left beside the temporary name
    // The directory goes through sincroniza too, after the rename.
    sincroniza(directorio);
}

}  // namespace

// Creates the memory when it is missing, then opens it. When the file is older than this library,
// it is checked again and migrated in a write transaction. The second check reads the version
// under the write lock, so a migration another process finished meanwhile is not run twice.
Almacen::Almacen(const std::string& directorio, const IdentidadInicial& inicial, int busyTimeoutMs)
    : busyTimeoutMs_(busyTimeoutMs) {
    const std::string ruta = directorio + kArchivo;
    if (faltaMemoria(ruta)) creaImpresora(directorio, ruta, inicial, busyTimeoutMs);
    abre(ruta);
    if (verificaArchivo(false)) {
        comienza(true);
        try {
            verificaArchivo(true);
            confirma();
        } catch (...) {
            deshace();
            throw;
        }
    }
}

// A transaction still open when the store goes away is rolled back, so a command that never
// confirmed leaves nothing.
Almacen::~Almacen() {
    deshace();
}

// Replaces any previous connection. Extended codes and the busy timeout are set before the first
// read, so a lock held by another process is waited on for busyTimeoutMs_ and then reported as
// busy.
void Almacen::abre(const std::string& ruta) {
    db_ = std::make_unique<Conexion>();
    // Never SQLITE_OPEN_CREATE: a memory that went missing since it was
    // looked for is an error, not a new printer.
    if (sqlite3_open_v2(ruta.c_str(), &db_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfsDelAlmacen()) !=
        SQLITE_OK)
        db_->falla("no se pudo abrir " + ruta);
    sqlite3_extended_result_codes(db_->db, 1);
    sqlite3_busy_timeout(db_->db, busyTimeoutMs_);
    // Nothing is written to a file that is not this printer's memory, not even
    // the journal mode in its header.
    verificaArchivo(false);
    // WAL lets other processes read while one writes; FULL makes every
    // committed command survive a power cut, not only a killed process.
    {
        Sentencia s(*db_, "PRAGMA journal_mode = WAL");
        if (!s.fila() || s.texto(0) != "wal") throw ErrorAlmacen("no se pudo abrir " + ruta + " en modo WAL");
    }
    db_->ejecuta("PRAGMA synchronous = FULL");
    // Foreign key checks are per connection and off by default in SQLite. Without this, the
    // REFERENCES clauses of the schema would not be enforced.
    db_->ejecuta("PRAGMA foreign_keys = ON");
}

// Returns whether the file is older than this library. Outside a transaction, it only reads. With
// enTransaccion set, it also migrates, inside the caller's write transaction.
bool Almacen::verificaArchivo(bool enTransaccion) {
    int64_t idAplicacion = 0, version = 0;
    // The reads are one snapshot: another process may be bringing the file
    // up to date at this very moment.
    if (!enTransaccion) db_->ejecuta("BEGIN");
    // Ends the read transaction on every way out, throws included, but only when this function
    // began it.
    struct Fin {
        Conexion& db;
        bool activo;
        ~Fin() {
            if (activo) sqlite3_exec(db.db, "COMMIT", nullptr, nullptr, nullptr);
        }
    } fin{*db_, !enTransaccion};
    {
        Sentencia s(*db_, "PRAGMA application_id");
        if (s.fila()) idAplicacion = s.entero(0);
    }
    {
        Sentencia s(*db_, "PRAGMA user_version");
        if (s.fila()) version = s.entero(0);
    }
    // A file that never set its application id reads 0 here and is refused, like any other foreign
    // file.
    if (idAplicacion != kIdAplicacion)
        throw ErrorAlmacen("el archivo no es la memoria de una impresora fiscal emulada");
    // Version 0, which an empty or foreign file shows, is refused, as is any version newer than
    // this library knows.
    if (version > kVersionEsquema || version < 1)
        throw ErrorAlmacen("la memoria de la impresora tiene la versión " + std::to_string(version) +
                           ", desconocida para esta librería (conoce hasta la " + std::to_string(kVersionEsquema) +
                           ")");
    if (enTransaccion && version < kVersionEsquema) migraDesde(*db_, version);
    return version < kVersionEsquema;
}

// A write transaction takes the write lock at BEGIN IMMEDIATE, so a command does not fail on
// another writer half-way through its writes. The data version is read first, which also fixes the
// snapshot.
void Almacen::comienza(bool escritura) {
    // Prepared once, as every statement of a command: every call begins and ends one.
    Sentencia(*db_, escritura ? "BEGIN IMMEDIATE" : "BEGIN").ejecuta();
    enTransaccion_ = true;
    recuerdaSiNadieEscribio();
}

bool Almacen::intentaComenzar() {
    // The timeout is set to zero for this one attempt, so a held lock answers at once. The usual
    // timeout is put back before the result is looked at.
    sqlite3_busy_timeout(db_->db, 0);
    const int r = sqlite3_exec(db_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_->db, busyTimeoutMs_);
    if (r == SQLITE_OK) {
        enTransaccion_ = true;
        recuerdaSiNadieEscribio();
        return true;
    }
    // Only BUSY and LOCKED mean "try later". Any other failure throws, and enTransaccion_ stays
    // false.
    const int codigo = sqlite3_extended_errcode(db_->db) & 0xFF;
    if (codigo == SQLITE_BUSY || codigo == SQLITE_LOCKED) return false;
    db_->falla("no se pudo comenzar una transacción");
}

// What was read is kept after the commit. data_version changes only with other connections'
// commits, so the next comienza can tell whether it is still good.
void Almacen::confirma() {
    Sentencia(*db_, "COMMIT").ejecuta();
    enTransaccion_ = false;
}

// Safe to call with no transaction or no connection, which lets the destructor call it. A rollback
// undoes writes whose values were put into recuerdo_, so those are dropped.
void Almacen::deshace() noexcept {
    if (!enTransaccion_ || !db_) return;
    sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    enTransaccion_ = false;
    olvidaLoLeido();
}

// The version of the data this transaction sees: another connection's
// commit since the last transaction makes what is kept of it stale. Read
// first in the transaction, it also fixes the snapshot every read shares.
void Almacen::recuerdaSiNadieEscribio() {
    Sentencia s(*db_, "PRAGMA data_version");
    const int64_t version = s.fila() ? s.entero(0) : -1;
    if (version != versionDatos_ || version < 0) olvidaLoLeido();
    versionDatos_ = version;
}

void Almacen::olvidaLoLeido() noexcept {
    recuerdo_ = {};
}

// Skipped inside a transaction, so a command's own writes are not checkpointed while it is still
// open.
void Almacen::puntoDeControl() noexcept {
    if (!db_ || enTransaccion_) return;
    // PASSIVE waits for nobody: what a reader of an older snapshot still
    // needs stays in the journal for the next checkpoint. The journal keeps
    // its size, its pages are all in the database: losing it loses nothing.
    sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// The identity is kept for the store's whole life, not only one transaction, and olvidaLoLeido
// leaves it in place.
Identidad Almacen::identidad() {
    // Fixed at the printer's first start (the store refuses to change it).
    if (identidad_) return *identidad_;
    Sentencia s(*db_,
                "SELECT serial, serial_memoria, marca, modelo, tipo, firmware, tienda, caja, cliche, instalada "
                "FROM impresora WHERE id = 1");
    if (!s.fila()) throw ErrorAlmacen("la memoria no tiene la identidad de la impresora");
    Identidad id;
    id.serial = s.texto(0);
    id.serialMemoria = s.texto(1);
    id.marca = s.texto(2);
    id.modelo = s.texto(3);
    id.tipo = s.texto(4);
    id.firmware = s.texto(5);
    id.tienda = static_cast<int>(s.entero(6));
    id.caja = static_cast<int>(s.entero(7));
    id.cliche = lineasDe(s.texto(8));
    id.instalada = s.texto(9);
    identidad_ = id;
    return id;
}

// The counters are kept only within a transaction. Outside one, every call reads the row, since
// another process may commit between two calls.
Contadores Almacen::contadores() {
    if (enTransaccion_ && recuerdo_.contadores) return *recuerdo_.contadores;
    Sentencia s(*db_,
                "SELECT coo, facturas, notas_credito, anulados, reducciones, gran_total, gran_total_notas, "
                "venta_una_linea, desfase_reloj, ultimo_documento, fecha_movimiento, documento_abierto, ultimo_fiscal, "
                "no_fiscal_abierto FROM contadores WHERE id = 1");
    if (!s.fila()) throw ErrorAlmacen("la memoria no tiene los contadores de la impresora");
    Contadores c;
    c.coo = s.entero(0);
    c.facturas = s.entero(1);
    c.notasCredito = s.entero(2);
    c.anulados = s.entero(3);
    c.reducciones = s.entero(4);
    c.granTotal = s.entero(5);
    c.granTotalNotas = s.entero(6);
    c.ventaUnaLinea = s.entero(7) != 0;
    c.desfaseReloj = s.entero(8);
    c.ultimoDocumento = s.texto(9);
    c.fechaMovimiento = s.texto(10);
    c.abierto = s.opcional(11);
    c.ultimoFiscal = s.opcional(12);
    c.noFiscalAbierto = s.opcional(13);
    // Outside a transaction the value is returned but not kept.
    if (enTransaccion_) recuerdo_.contadores = c;
    return c;
}

namespace {

// The counters in the order of their columns below: one list to write them
// and to tell whether they changed.
auto columnas(const Contadores& c) {
    // References to the counters, in the order of guarda's SET clause. std::tie makes a tuple that
    // compares field by field, so one list serves both for writing the counters and for telling
    // whether they changed.
    return std::tie(c.coo, c.facturas, c.notasCredito, c.anulados, c.reducciones, c.granTotal, c.granTotalNotas,
                    c.ventaUnaLinea, c.desfaseReloj, c.ultimoDocumento, c.fechaMovimiento, c.abierto, c.ultimoFiscal,
                    c.noFiscalAbierto);
}

}  // namespace

void Almacen::guarda(const Contadores& c) {
    Sentencia s(*db_,
                "UPDATE contadores SET coo = ?, facturas = ?, notas_credito = ?, anulados = ?, reducciones = ?, "
                "gran_total = ?, gran_total_notas = ?, venta_una_linea = ?, desfase_reloj = ?, ultimo_documento = ?, "
                "fecha_movimiento = ?, documento_abierto = ?, ultimo_fiscal = ?, no_fiscal_abierto = ? WHERE id = 1");
    // The fold calls con once per field, left to right, and overload resolution picks int64_t,
    // bool, text or nullable for each. The tuple's order must therefore follow the SQL's
    // placeholders.
    std::apply([&](const auto&... valor) { (s.con(valor), ...); }, columnas(c));
    s.ejecuta();
    // The written row becomes the kept one, so a later read in the same transaction needs no
    // query.
    recuerdo_.contadores = c;
}

void Almacen::guarda(const Contadores& c, const Contadores& leidos) {
    // A command that read the counters and changed none writes no page of the counters' row.
    if (columnas(c) != columnas(leidos)) guarda(c);
}

// The rates are kept for the transaction, like the counters.
std::vector<Alicuota> Almacen::alicuotas() {
    if (enTransaccion_ && recuerdo_.alicuotas) return *recuerdo_.alicuotas;
    Sentencia s(*db_, "SELECT indice, tasa, incluido FROM alicuota ORDER BY indice");
    std::vector<Alicuota> lista;
    while (s.fila()) lista.push_back({static_cast<int>(s.entero(0)), static_cast<int>(s.entero(1)), s.entero(2) != 0});
    if (enTransaccion_) recuerdo_.alicuotas = lista;
    return lista;
}

void Almacen::agrega(const Alicuota& a) {
    // The kept list is dropped before the insert, so the next read sees the new rate.
    recuerdo_.alicuotas.reset();
    Sentencia(*db_, "INSERT INTO alicuota (indice, tasa, incluido) VALUES (?, ?, ?)")
        .con(int64_t{a.indice})
        .con(int64_t{a.tasa})
        .con(int64_t{a.incluido})
        .ejecuta();
}

std::vector<FormaPago> Almacen::formasPago() {
    if (enTransaccion_ && recuerdo_.formasPago) return *recuerdo_.formasPago;
    Sentencia s(*db_, "SELECT indice, descripcion, vinculado FROM forma_pago ORDER BY indice");
    std::vector<FormaPago> lista;
    while (s.fila()) lista.push_back({static_cast<int>(s.entero(0)), s.texto(1), s.entero(2) != 0});
    if (enTransaccion_) recuerdo_.formasPago = lista;
    return lista;
}

void Almacen::agrega(const FormaPago& f) {
    // The kept payment methods are dropped so the next read sees the added one.
    recuerdo_.formasPago.reset();
    Sentencia(*db_, "INSERT INTO forma_pago (indice, descripcion, vinculado) VALUES (?, ?, ?)")
        .con(int64_t{f.indice})
        .con(f.descripcion)
        .con(int64_t{f.vinculado})
        .ejecuta();
}

// The labels are not kept: each call reads the table in index order.
std::vector<Rotulo> Almacen::rotulos(TablaRotulos tabla) {
    Sentencia s(*db_, tablaDe(tabla, false));
    std::vector<Rotulo> lista;
    while (s.fila()) lista.push_back({static_cast<int>(s.entero(0)), s.texto(1)});
    return lista;
}

void Almacen::agrega(TablaRotulos tabla, const Rotulo& r) {
    Sentencia(*db_, tablaDe(tabla, true)).con(int64_t{r.indice}).con(r.descripcion).ejecuta();
}

namespace {

// What a document adds to the day's sums that the answers give in 14 digits
// (the view aporte_dia: the venta bruta of the sale receipts and their
// voids once ended, the credit notes and the non-fiscal receipts closed).
struct Aporte {
    // The three sums a document adds to its day, compared as a whole so that sumaAlDia can skip a
    // change that moves none of them.
    Centimos ventaBruta = 0, notasCredito = 0, noFiscal = 0;
    bool operator==(const Aporte&) const = default;
};

// Reads one document's contribution through the view aporte_dia. A missing row counts as zero for
// all three sums.
Aporte aporteDe(Almacen::Conexion& db, int64_t documento) {
    Sentencia s(db, "SELECT venta_bruta, notas_credito, no_fiscal FROM aporte_dia WHERE id = ?");
    s.con(documento);
    if (!s.fila()) return {};
    return {s.entero(0), s.entero(1), s.entero(2)};
}

// The day's sums are kept in the counters' row, for the day of the last
// document that moved them: a command that ends a document writes that
// row anyway. A document's change takes away what it added before and adds
// what it adds now; one of a later day starts the sums again from it (a
// document of an earlier day never changes once its Z report is made).
void sumaAlDia(Almacen::Conexion& db, int64_t jornada, const Aporte& ahora, const Aporte& antes) {
    // A change that moves no sum writes nothing. Otherwise the kept sums move by the difference.
    // Say the row holds day 4 with venta bruta 1000: a document of day 4 going from 0 to 250
    // leaves 1250; one of day 5 adding 300 starts day 5 at 300; and one of day 3 matches no row
    // because of suma_jornada <= ?1. The numbered parameters ?1 to ?4 are bound in that order by
    // the four con calls.
    if (ahora == antes) return;
    Sentencia(db,
              "UPDATE contadores SET "
              "suma_venta_bruta = CASE WHEN suma_jornada = ?1 THEN suma_venta_bruta ELSE 0 END + ?2, "
              "suma_notas_credito = CASE WHEN suma_jornada = ?1 THEN suma_notas_credito ELSE 0 END + ?3, "
              "suma_no_fiscal = CASE WHEN suma_jornada = ?1 THEN suma_no_fiscal ELSE 0 END + ?4, "
              "suma_jornada = ?1 WHERE id = 1 AND suma_jornada <= ?1")
        .con(jornada)
        .con(ahora.ventaBruta - antes.ventaBruta)
        .con(ahora.notasCredito - antes.notasCredito)
        .con(ahora.noFiscal - antes.noFiscal)
        .ejecuta();
}

}  // namespace

Documento Almacen::documento(int64_t id) {
    // Only one document is kept per transaction, and it is matched by id.
    if (enTransaccion_ && recuerdo_.documento && recuerdo_.documento->id == id) return *recuerdo_.documento;
    // The query is built once into a static string, so its address, the statement cache key, stays
    // the same across calls.
    static const std::string sql = std::string(kColumnasDocumento) + "WHERE id = ?";
    Sentencia s(*db_, sql.c_str());
    s.con(id);
    if (!s.fila()) throw ErrorAlmacen("falta el documento " + std::to_string(id) + " en la memoria");
    Documento d = leeDocumento(s);
    if (enTransaccion_) recuerdaDocumento(d);
    return d;
}

std::optional<Documento> Almacen::ultimoDocumento() {
    // The newest document is the one with the highest id. It is not kept, since only documento
    // reads through the kept copy.
    static const std::string sql = std::string(kColumnasDocumento) + "ORDER BY id DESC LIMIT 1";
    Sentencia s(*db_, sql.c_str());
    if (!s.fila()) return std::nullopt;
    return leeDocumento(s);
}

int64_t Almacen::agrega(const Documento& d) {
    Sentencia(
        *db_,
        "INSERT INTO documento (coo, tipo, numero, jornada, emitido, cerrado, anulado, estado, subtotalizado, "
        "ajuste, cliente_rif, cliente_nombre, cliente_direccion, ref_serial, ref_momento, ref_coo, "
        "documento_anulado, venta_bruta, descuentos, agregados, cancelados, impuesto, total, cambio, texto, copias) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .con(d.coo)
        .con(nombreTipo(d.tipo))
        .con(d.numero)
        .con(d.jornada)
        .con(d.emitido)
        .con(d.cerrado)
        .con(d.anulado)
        .con(std::string(nombreEstado(d.estado)))
        .con(int64_t{d.subtotalizado})
        .con(d.ajuste)
        .con(d.cliente.rif)
        .con(d.cliente.nombre)
        .con(d.cliente.direccion)
        .con(d.referencia.serial)
        .con(d.referencia.momento)
        .con(d.referencia.coo)
        .con(d.documentoAnulado)
        .con(d.cifras.ventaBruta)
        .con(d.cifras.descuentos)
        .con(d.cifras.agregados)
        .con(d.cifras.cancelados)
        .con(d.cifras.impuesto)
        .con(d.cifras.total)
        .con(d.cifras.cambio)
        .con(d.texto)
        .con(int64_t{d.copias})
        .ejecuta();
    // The id SQLite gave the inserted row, which every later call uses to reach the document.
    const int64_t id = sqlite3_last_insert_rowid(db_->db);
    // A new document added nothing before, so what it adds now goes in whole.
    sumaAlDia(*db_, d.jornada, aporteDe(*db_, id), {});
    Documento nuevo = d;
    nuevo.id = id;
    // recuerdaDocumento drops the kept item totals of any other document. Only then are the new
    // one's totals set: a document just made has no items, so they are zero without a read.
    recuerdaDocumento(nuevo);
    recuerdo_.totales = TotalesArticulos{};
    return id;
}

void Almacen::actualiza(const Documento& d) {
    // The contribution is read before the update, so the change to the day's sums is the new value
    // minus this one.
    const Aporte antes = aporteDe(*db_, d.id);
    Sentencia(*db_,
              "UPDATE documento SET cerrado = ?, anulado = ?, estado = ?, subtotalizado = ?, ajuste = ?, "
              "venta_bruta = ?, descuentos = ?, agregados = ?, cancelados = ?, impuesto = ?, total = ?, cambio = ?, "
              "texto = ?, copias = ? WHERE id = ?")
        .con(d.cerrado)
        .con(d.anulado)
        .con(std::string(nombreEstado(d.estado)))
        .con(int64_t{d.subtotalizado})
        .con(d.ajuste)
        .con(d.cifras.ventaBruta)
        .con(d.cifras.descuentos)
        .con(d.cifras.agregados)
        .con(d.cifras.cancelados)
        .con(d.cifras.impuesto)
        .con(d.cifras.total)
        .con(d.cifras.cambio)
        .con(d.texto)
        .con(int64_t{d.copias})
        .con(d.id)
        .ejecuta();
    sumaAlDia(*db_, d.jornada, aporteDe(*db_, d.id), antes);
    // What the statement wrote; the rest of the row is as it was.
    if (recuerdo_.documento && recuerdo_.documento->id == d.id) {
        // The kept copy is patched with the columns the UPDATE wrote. Its coo, kind, day, client
        // and reference stay as they were, as they do in the row.
        Documento& r = *recuerdo_.documento;
        r.cerrado = d.cerrado;
        r.anulado = d.anulado;
        r.estado = d.estado;
        r.subtotalizado = d.subtotalizado;
        r.ajuste = d.ajuste;
        r.cifras = d.cifras;
        r.texto = d.texto;
        r.copias = d.copias;
    }
}

// Remembering another document drops the item totals, which belonged to the previous one.
void Almacen::recuerdaDocumento(const Documento& d) {
    if (!recuerdo_.documento || recuerdo_.documento->id != d.id) recuerdo_.totales.reset();
    recuerdo_.documento = d;
}

namespace {

// The column order is the one leeArticulo reads by position. The trailing space lets a WHERE
// clause follow.
constexpr const char* kColumnasArticulo =
    "SELECT numero, codigo, descripcion, grupo, tasa, incluido, cantidad, precio, decimales, bruto, descuento, anulado "
    "FROM articulo ";

Articulo leeArticulo(const Sentencia& s) {
    Articulo a;
    a.numero = static_cast<int>(s.entero(0));
    a.codigo = s.texto(1);
    a.descripcion = s.texto(2);
    a.grupo = s.texto(3);
    a.tasa = static_cast<int>(s.entero(4));
    a.incluido = s.entero(5) != 0;
    a.cantidad = s.entero(6);
    a.precio = s.entero(7);
    a.decimales = static_cast<int>(s.entero(8));
    a.bruto = s.entero(9);
    a.descuento = s.entero(10);
    a.anulado = s.entero(11) != 0;
    return a;
}

// The tax groups of TotalesArticulos as the column `grupos` keeps them:
// "code,rate,included,value,count" each, ';' between them.
std::string textoDeGrupos(const std::vector<GrupoAbierto>& grupos) {
    std::string texto;
    for (const GrupoAbierto& g : grupos) {
        if (!texto.empty()) texto += ';';
        texto += g.grupo + ',' + std::to_string(g.tasa) + ',' + (g.incluido ? '1' : '0') + ',' +
                 std::to_string(g.base) + ',' + std::to_string(g.vivos);
    }
    return texto;
}

// Reverses textoDeGrupos, and an empty text gives no groups. Every field must yield all five
// values or the store throws. The code reads into an 8-byte buffer, so at most its first 7
// characters survive.
std::vector<GrupoAbierto> gruposDeTexto(const std::string& texto) {
    std::vector<GrupoAbierto> grupos;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find(';', inicio);
        if (fin == std::string::npos) fin = texto.size();
        const std::string campo = texto.substr(inicio, fin - inicio);
        GrupoAbierto g;
        char codigo[8] = {};
        int incluido = 0;
        long long base = 0;
        if (std::sscanf(campo.c_str(), "%7[^,],%d,%d,%lld,%d", codigo, &g.tasa, &incluido, &base, &g.vivos) != 5)
            throw ErrorAlmacen("los totales del comprobante abierto no se pueden leer: " + campo);
        g.grupo = codigo;
        g.incluido = incluido != 0;
        g.base = base;
        grupos.push_back(std::move(g));
        inicio = fin + 1;
    }
    return grupos;
}

}  // namespace

std::vector<Articulo> Almacen::articulos(int64_t documento) {
    static const std::string sql = std::string(kColumnasArticulo) + "WHERE documento = ? ORDER BY numero";
    Sentencia s(*db_, sql.c_str());
    s.con(documento);
    std::vector<Articulo> lista;
    while (s.fila()) lista.push_back(leeArticulo(s));
    return lista;
}

// A missing item is an error, unlike an empty list from articulos.
Articulo Almacen::articulo(int64_t documento, int numero) {
    static const std::string sql = std::string(kColumnasArticulo) + "WHERE documento = ? AND numero = ?";
    Sentencia s(*db_, sql.c_str());
    s.con(documento).con(int64_t{numero});
    if (!s.fila()) throw ErrorAlmacen("falta el artículo " + std::to_string(numero) + " en la memoria");
    return leeArticulo(s);
}

// The totals kept in the newest item's row describe the whole receipt, so one row is read, not
// every item. A NULL sum marks an item written before version 6, and the caller then adds the
// items up itself. A receipt with no items gives zeros. articulos is set to the newest item's
// number, which guardaTotales later uses to find that row.
std::optional<TotalesArticulos> Almacen::totalesArticulos(int64_t documento) {
    const bool delRecordado = enTransaccion_ && recuerdo_.documento && recuerdo_.documento->id == documento;
    if (delRecordado && recuerdo_.totales) return *recuerdo_.totales;
    Sentencia s(*db_,
                "SELECT numero, suma_bruto, suma_descuento, suma_cancelado, grupos FROM articulo WHERE documento = ? "
                "ORDER BY numero DESC LIMIT 1");
    s.con(documento);
    TotalesArticulos t;
    if (s.fila()) {
        if (s.nulo(1) || s.nulo(4)) return std::nullopt;
        t.articulos = static_cast<int>(s.entero(0));
        t.bruto = s.entero(1);
        t.descuentos = s.entero(2);
        t.cancelados = s.entero(3);
        t.grupos = gruposDeTexto(s.texto(4));
    }
    // Totals are kept only for the remembered document, the one the command is working on.
    if (delRecordado && enTransaccion_) recuerdo_.totales = t;
    return t;
}

// t must already include this item: it is stored in the item's own row, which becomes the newest,
// where totalesArticulos looks.
void Almacen::agrega(int64_t documento, const Articulo& a, const TotalesArticulos& t) {
    Sentencia(*db_,
              "INSERT INTO articulo (documento, numero, codigo, descripcion, grupo, tasa, incluido, cantidad, precio, "
              "decimales, bruto, descuento, anulado, suma_bruto, suma_descuento, suma_cancelado, grupos) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .con(documento)
        .con(int64_t{a.numero})
        .con(a.codigo)
        .con(a.descripcion)
        .con(a.grupo)
        .con(int64_t{a.tasa})
        .con(int64_t{a.incluido})
        .con(a.cantidad)
        .con(a.precio)
        .con(int64_t{a.decimales})
        .con(a.bruto)
        .con(a.descuento)
        .con(int64_t{a.anulado})
        .con(t.bruto)
        .con(t.descuentos)
        .con(t.cancelados)
        .con(textoDeGrupos(t.grupos))
        .ejecuta();
    recuerdaTotales(documento, t);
}

// Writes into the row numbered t.articulos, the newest item's, so that totalesArticulos reads the
// new figures there. A void uses this, since it adds no row of its own.
void Almacen::guardaTotales(int64_t documento, const TotalesArticulos& t) {
    Sentencia(*db_,
              "UPDATE articulo SET suma_bruto = ?, suma_descuento = ?, suma_cancelado = ?, grupos = ? "
              "WHERE documento = ? AND numero = ?")
        .con(t.bruto)
        .con(t.descuentos)
        .con(t.cancelados)
        .con(textoDeGrupos(t.grupos))
        .con(documento)
        .con(int64_t{t.articulos})
        .ejecuta();
    recuerdaTotales(documento, t);
}

// Totals for a document other than the remembered one are not kept, so no later read can mistake
// them for the remembered one's.
void Almacen::recuerdaTotales(int64_t documento, const TotalesArticulos& t) {
    if (recuerdo_.documento && recuerdo_.documento->id == documento)
        recuerdo_.totales = t;
    else
        recuerdo_.totales.reset();
}

// Only the description and the void flag change. The receipt's totals are kept apart, in the
// newest item's row, through guardaTotales.
void Almacen::actualiza(int64_t documento, const Articulo& a) {
    Sentencia(*db_, "UPDATE articulo SET descripcion = ?, anulado = ? WHERE documento = ? AND numero = ?")
        .con(a.descripcion)
        .con(int64_t{a.anulado})
        .con(documento)
        .con(int64_t{a.numero})
        .ejecuta();
}

std::vector<Pago> Almacen::pagos(int64_t documento) {
    Sentencia s(*db_,
                "SELECT orden, forma_pago, descripcion, monto, neto FROM pago WHERE documento = ? ORDER BY orden");
    s.con(documento);
    std::vector<Pago> lista;
    while (s.fila())
        lista.push_back(
            {static_cast<int>(s.entero(0)), static_cast<int>(s.entero(1)), s.texto(2), s.entero(3), s.entero(4)});
    return lista;
}

void Almacen::agrega(int64_t documento, const Pago& p) {
    Sentencia(*db_,
              "INSERT INTO pago (documento, orden, forma_pago, descripcion, monto, neto) VALUES (?, ?, ?, ?, ?, ?)")
        .con(documento)
        .con(int64_t{p.orden})
        .con(int64_t{p.formaPago})
        .con(p.descripcion)
        .con(p.monto)
        .con(p.neto)
        .ejecuta();
}

// Only the net amount of a payment changes after it is added.
void Almacen::actualiza(int64_t documento, const Pago& p) {
    Sentencia(*db_, "UPDATE pago SET neto = ? WHERE documento = ? AND orden = ?")
        .con(p.neto)
        .con(documento)
        .con(int64_t{p.orden})
        .ejecuta();
}

// One row per tax group, all under the same document.
void Almacen::agrega(int64_t documento, const std::vector<TotalGrupo>& grupos) {
    for (const TotalGrupo& g : grupos)
        Sentencia(*db_,
                  "INSERT INTO documento_grupo (documento, grupo, tasa, incluido, base, impuesto) "
                  "VALUES (?, ?, ?, ?, ?, ?)")
            .con(documento)
            .con(g.grupo)
            .con(int64_t{g.tasa})
            .con(int64_t{g.incluido})
            .con(g.base)
            .con(g.impuesto)
            .ejecuta();
}

// Adds up a whole day from its documents, unlike the three sums kept in the counters' row. The
// first query takes every ended sale receipt and void: tax counts only closed receipts, the
// receipt count covers closed and voided receipts alike, and anulados counts the voided ones.
TotalesDia Almacen::totalesDia(int64_t jornada) {
    TotalesDia t;
    {
        // Sale receipts count once they ended, closed or voided; the void of a
        // closed receipt brings its total into the cancellations.
        Sentencia s(*db_,
                    "SELECT COALESCE(SUM(venta_bruta), 0), COALESCE(SUM(descuentos), 0), COALESCE(SUM(agregados), 0), "
                    "COALESCE(SUM(cancelados), 0), "
                    "COALESCE(SUM(CASE WHEN tipo = 'factura' AND estado = 'cerrado' THEN impuesto END), 0), "
                    "COUNT(CASE WHEN tipo = 'factura' THEN 1 END), "
                    "COUNT(CASE WHEN tipo = 'factura' AND estado = 'anulado' THEN 1 END) "
                    "FROM documento WHERE jornada = ? AND tipo IN ('factura', 'anulacion') AND estado != 'abierto'");
        s.con(jornada);
        if (s.fila()) {
            t.ventaBruta = s.entero(0);
            t.descuentos = s.entero(1);
            t.agregados = s.entero(2);
            t.cancelados = s.entero(3);
            t.impuesto = s.entero(4);
            t.facturas = s.entero(5);
            t.anulados = s.entero(6);
        }
    }
    {
        Sentencia s(*db_,
                    "SELECT COALESCE(SUM(total), 0), COUNT(*) FROM documento "
                    "WHERE jornada = ? AND tipo = 'nota_credito' AND estado = 'cerrado'");
        s.con(jornada);
        if (s.fila()) {
            t.notasCredito = s.entero(0);
            t.notas = s.entero(1);
        }
    }
    {
        Sentencia s(*db_,
                    "SELECT r.totalizador, COUNT(*), SUM(r.monto) FROM registro_no_fiscal r "
                    "JOIN documento d ON d.id = r.documento "
                    "WHERE d.jornada = ? AND d.estado = 'cerrado' AND r.anulado = 0 GROUP BY r.totalizador");
        s.con(jornada);
        // Each totalizer's count and amount go to its slot, while noFiscal adds every
        // registration, including those of a totalizer outside 1 to kMaxTotalizadoresNoFiscales,
        // which has no slot.
        while (s.fila()) {
            const int64_t indice = s.entero(0);
            t.noFiscal += s.entero(2);
            if (indice < 1 || indice > kMaxTotalizadoresNoFiscales) continue;
            t.registrosNoFiscales[static_cast<std::size_t>(indice - 1)] = s.entero(1);
            t.noFiscales[static_cast<std::size_t>(indice - 1)] = s.entero(2);
        }
    }
    {
        // MAX picks one rate and one inclusion flag for a group across the day's receipts, while
        // the values and taxes are summed.
        Sentencia s(*db_,
                    "SELECT g.grupo, MAX(g.tasa), MAX(g.incluido), SUM(g.base), SUM(g.impuesto) FROM documento_grupo g "
                    "JOIN documento d ON d.id = g.documento "
                    "WHERE d.jornada = ? AND d.tipo = 'factura' AND d.estado = 'cerrado' GROUP BY g.grupo");
        s.con(jornada);
        while (s.fila()) {
            const std::string grupo = s.texto(0);
            const Centimos base = s.entero(3);
            // The three special groups keep their value alone. Any other code is a rate's
            // two-digit index: "03" goes to slot 3, and a code that reads as no number in range is
            // dropped.
            if (grupo == kGrupoSustitucion) {
                t.sustitucion = base;
            } else if (grupo == kGrupoExento) {
                t.exento = base;
            } else if (grupo == kGrupoNoSujeto) {
                t.noSujeto = base;
            } else {
                const int indice = std::atoi(grupo.c_str());
                if (indice >= 1 && indice <= kMaxAlicuotas)
                    t.tasas[static_cast<std::size_t>(indice - 1)] = {grupo, static_cast<int>(s.entero(1)),
                                                                     s.entero(2) != 0, base, s.entero(4)};
            }
        }
    }
    {
        // Net payments of the day's closed sale receipts, per payment method. A method outside 1
        // to kMaxFormasPago has no slot and is skipped.
        Sentencia s(*db_,
                    "SELECT p.forma_pago, SUM(p.neto) FROM pago p JOIN documento d ON d.id = p.documento "
                    "WHERE d.jornada = ? AND d.tipo = 'factura' AND d.estado = 'cerrado' GROUP BY p.forma_pago");
        s.con(jornada);
        while (s.fila()) {
            const int64_t indice = s.entero(0);
            if (indice >= 1 && indice <= kMaxFormasPago) t.pagos[static_cast<std::size_t>(indice - 1)] = s.entero(1);
        }
    }
    return t;
}

namespace {

// The kept sums answer only for the day they hold. Asking for day 5 while they hold day 4 matches
// no row and gives 0, which is right because no document of day 5 has moved them yet.
Centimos sumaDia(Almacen::Conexion& db, const char* sql, int64_t jornada) {
    Sentencia s(db, sql);
    s.con(jornada);
    return s.fila() ? s.entero(0) : 0;
}

}  // namespace

Centimos Almacen::ventaBrutaDia(int64_t jornada) {
    return sumaDia(*db_, "SELECT suma_venta_bruta FROM contadores WHERE id = 1 AND suma_jornada = ?", jornada);
}

Centimos Almacen::notasCreditoDia(int64_t jornada) {
    return sumaDia(*db_, "SELECT suma_notas_credito FROM contadores WHERE id = 1 AND suma_jornada = ?", jornada);
}

Centimos Almacen::noFiscalDia(int64_t jornada) {
    return sumaDia(*db_, "SELECT suma_no_fiscal FROM contadores WHERE id = 1 AND suma_jornada = ?", jornada);
}

// The newest sale receipt with a closing moment, and its net payments per method. A method outside
// the array's range is skipped.
std::array<Centimos, kMaxFormasPago> Almacen::pagosUltimaFactura() {
    std::array<Centimos, kMaxFormasPago> montos{};
    Sentencia s(*db_,
                "SELECT forma_pago, SUM(neto) FROM pago WHERE documento = (SELECT MAX(id) FROM documento "
                "WHERE tipo = 'factura' AND cerrado != '') GROUP BY forma_pago");
    while (s.fila()) {
        const int64_t indice = s.entero(0);
        if (indice >= 1 && indice <= kMaxFormasPago) montos[static_cast<std::size_t>(indice - 1)] = s.entero(1);
    }
    return montos;
}

namespace {

// The column order is the one leeReduccion reads by position.
constexpr const char* kColumnasReduccion =
    "SELECT z, momento, fecha_movimiento, coo_inicial, coo_final, ultima_factura, ultima_nota, gran_total, "
    "gran_total_notas, venta_bruta, descuentos, agregados, cancelados, impuesto, notas_credito, no_fiscal, facturas, "
    "anulados, notas, sustitucion, exento, no_sujeto FROM memoria_fiscal ";

RegistroZ leeReduccion(const Sentencia& s) {
    RegistroZ r;
    r.z = s.entero(0);
    r.momento = s.texto(1);
    r.fechaMovimiento = s.texto(2);
    r.cooInicial = s.entero(3);
    r.cooFinal = s.entero(4);
    r.ultimaFactura = s.entero(5);
    r.ultimaNota = s.entero(6);
    r.granTotal = s.entero(7);
    r.granTotalNotas = s.entero(8);
    TotalesDia& t = r.totales;
    t.ventaBruta = s.entero(9);
    t.descuentos = s.entero(10);
    t.agregados = s.entero(11);
    t.cancelados = s.entero(12);
    t.impuesto = s.entero(13);
    t.notasCredito = s.entero(14);
    t.noFiscal = s.entero(15);
    t.facturas = s.entero(16);
    t.anulados = s.entero(17);
    t.notas = s.entero(18);
    t.sustitucion = s.entero(19);
    t.exento = s.entero(20);
    t.noSujeto = s.entero(21);
    return r;
}

// The rates and payment methods of a record, from their own tables.
void leeDetalles(Almacen::Conexion& db, RegistroZ& r) {
    {
        Sentencia s(db, "SELECT indice, tasa, incluido, base, impuesto FROM memoria_fiscal_tasa WHERE z = ?");
        s.con(r.z);
        while (s.fila()) {
            const int indice = static_cast<int>(s.entero(0));
            if (indice < 1 || indice > kMaxAlicuotas) continue;
            const auto i = static_cast<std::size_t>(indice - 1);
            r.alicuotas[i] = {indice, static_cast<int>(s.entero(1)), s.entero(2) != 0};
            // The group code is rebuilt from the index, as the day's totals name it: index 7 gives
            // "07".
            r.totales.tasas[i] = {grupoDeIndice(indice), r.alicuotas[i].tasa, r.alicuotas[i].incluido, s.entero(3),
                                  s.entero(4)};
        }
    }
    {
        Sentencia s(db, "SELECT indice, descripcion, monto FROM memoria_fiscal_pago WHERE z = ?");
        s.con(r.z);
        while (s.fila()) {
            const int64_t indice = s.entero(0);
            // A payment index outside 1 to kMaxFormasPago is skipped rather than written past the
            // arrays.
            if (indice < 1 || indice > kMaxFormasPago) continue;
            r.formasPago[static_cast<std::size_t>(indice - 1)] = s.texto(1);
            r.totales.pagos[static_cast<std::size_t>(indice - 1)] = s.entero(2);
        }
    }
}

// The rows of the roll a filter selects lie between two line numbers (see
// tramoDe below).
struct Tramo {
    // The default range is empty (ultima below primera), which is what a filter that selects
    // nothing returns.
    int64_t primera = 0;
    int64_t ultima = -1;
};

}  // namespace

std::optional<RegistroZ> Almacen::ultimaReduccion() {
    static const std::string sql = std::string(kColumnasReduccion) + "ORDER BY z DESC LIMIT 1";
    RegistroZ r;
    {
        // The record's statement is reset at the end of this block, before leeDetalles opens the
        // two detail queries.
        Sentencia s(*db_, sql.c_str());
        if (!s.fila()) return std::nullopt;
        r = leeReduccion(s);
    }
    leeDetalles(*db_, r);
    return r;
}

std::optional<std::string> Almacen::movimientoUltimaReduccion() {
    Sentencia s(*db_, "SELECT fecha_movimiento FROM memoria_fiscal ORDER BY z DESC LIMIT 1");
    if (!s.fila()) return std::nullopt;
    return s.texto(0);
}

void Almacen::agrega(const RegistroZ& r) {
    const TotalesDia& t = r.totales;
    Sentencia(*db_,
              "INSERT INTO memoria_fiscal (z, momento, fecha_movimiento, coo_inicial, coo_final, ultima_factura, "
              "ultima_nota, gran_total, gran_total_notas, venta_bruta, descuentos, agregados, cancelados, impuesto, "
              "notas_credito, no_fiscal, facturas, anulados, notas, sustitucion, exento, no_sujeto) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .con(r.z)
        .con(r.momento)
        .con(r.fechaMovimiento)
        .con(r.cooInicial)
        .con(r.cooFinal)
        .con(r.ultimaFactura)
        .con(r.ultimaNota)
        .con(r.granTotal)
        .con(r.granTotalNotas)
        .con(t.ventaBruta)
        .con(t.descuentos)
        .con(t.agregados)
        .con(t.cancelados)
        .con(t.impuesto)
        .con(t.notasCredito)
        .con(t.noFiscal)
        .con(t.facturas)
        .con(t.anulados)
        .con(t.notas)
        .con(t.sustitucion)
        .con(t.exento)
        .con(t.noSujeto)
        .ejecuta();
    // Slots whose index is 0 hold no rate and write no row.
    for (std::size_t i = 0; i < r.alicuotas.size(); ++i) {
        if (r.alicuotas[i].indice == 0) continue;
        Sentencia(
            *db_,
            "INSERT INTO memoria_fiscal_tasa (z, indice, tasa, incluido, base, impuesto) VALUES (?, ?, ?, ?, ?, ?)")
            .con(r.z)
            .con(int64_t{r.alicuotas[i].indice})
            .con(int64_t{r.alicuotas[i].tasa})
            .con(int64_t{r.alicuotas[i].incluido})
            .con(t.tasas[i].base)
            .con(t.tasas[i].impuesto)
            .ejecuta();
    }
    // A payment method with no description writes no row. Its index is the slot's position plus
    // one.
    for (std::size_t i = 0; i < r.formasPago.size(); ++i) {
        if (r.formasPago[i].empty()) continue;
        Sentencia(*db_, "INSERT INTO memoria_fiscal_pago (z, indice, descripcion, monto) VALUES (?, ?, ?, ?)")
            .con(r.z)
            .con(static_cast<int64_t>(i + 1))
            .con(r.formasPago[i])
            .con(t.pagos[i])
            .ejecuta();
    }
}

void Almacen::recorreReducciones(const RangoReducciones& rango, const std::function<void(const RegistroZ&)>& visita) {
    static const std::string porNumero = std::string(kColumnasReduccion) + "WHERE z BETWEEN ? AND ? ORDER BY z";
    // "~" sorts after every digit and blank: the whole last day is in.
    static const std::string porFecha =
        std::string(kColumnasReduccion) + "WHERE momento >= ? AND momento < ? || '~' ORDER BY z";
    Sentencia s(*db_, rango.porFecha ? porFecha.c_str() : porNumero.c_str());
    if (rango.porFecha)
        s.con(rango.fechaDesde).con(rango.fechaHasta);
    else
        s.con(rango.desde).con(rango.hasta);
    // The details of each record are read while the outer statement still holds its cursor, which
    // works because they are different statements.
    while (s.fila()) {
        RegistroZ r = leeReduccion(s);
        leeDetalles(*db_, r);
        visita(r);
    }
}

std::optional<int64_t> Almacen::primerCoo(int64_t jornada) {
    // The day's first document by id, which is the order of issue.
    Sentencia s(*db_, "SELECT coo FROM documento WHERE jornada = ? ORDER BY id LIMIT 1");
    s.con(jornada);
    if (!s.fila()) return std::nullopt;
    return s.entero(0);
}

// The COO starts again after 999999, so several documents of one day and kind could share it. The
// newest is taken.
std::optional<Documento> Almacen::documentoPorCoo(int64_t jornada, TipoDocumento tipo, int64_t coo) {
    static const std::string sql =
        std::string(kColumnasDocumento) + "WHERE coo = ? AND jornada = ? AND tipo = ? ORDER BY id DESC LIMIT 1";
    Sentencia s(*db_, sql.c_str());
    s.con(coo).con(jornada).con(nombreTipo(tipo));
    if (!s.fila()) return std::nullopt;
    return leeDocumento(s);
}

// Tells whether a linked voucher of the day already refers to that receipt's COO with that payment
// method.
bool Almacen::hayVinculado(int64_t jornada, int64_t cooFactura, int formaPago) {
    Sentencia s(*db_,
                "SELECT 1 FROM documento d JOIN pago p ON p.documento = d.id WHERE d.tipo = 'vinculado' AND "
                "d.jornada = ? AND d.ref_coo = ? AND p.forma_pago = ? LIMIT 1");
    s.con(jornada).con(cooFactura).con(int64_t{formaPago});
    return s.fila();
}

MovimientosCaja Almacen::movimientosCaja(int64_t jornada) {
    MovimientosCaja m;
    Sentencia s(*db_,
                "SELECT d.tipo, p.forma_pago, SUM(p.neto) FROM pago p JOIN documento d ON d.id = p.documento "
                "WHERE d.jornada = ? AND d.estado = 'cerrado' GROUP BY d.tipo, p.forma_pago");
    s.con(jornada);
    // Sums are grouped by kind and method. A method outside the arrays' range is dropped.
    while (s.fila()) {
        const int64_t indice = s.entero(1);
        if (indice < 1 || indice > kMaxFormasPago) continue;
        const auto i = static_cast<std::size_t>(indice - 1);
        switch (tipoDe(s.texto(0))) {
            case TipoDocumento::Factura:
                m.ventas[i] += s.entero(2);
                break;
            case TipoDocumento::NotaCredito:
                m.notasCredito[i] += s.entero(2);
                break;
            case TipoDocumento::ReciboNoFiscal:
                m.noFiscales[i] += s.entero(2);
                break;
            case TipoDocumento::FondoCaja:
                m.fondos[i] += s.entero(2);
                break;
            case TipoDocumento::RetiradaCaja:
                m.retiradas[i] += s.entero(2);
                break;
            default:
                break;  // a linked voucher repeats a payment of its receipt: no money moves
        }
    }
    return m;
}

std::vector<RegistroNoFiscal> Almacen::registrosNoFiscales(int64_t documento) {
    Sentencia s(
        *db_, "SELECT numero, totalizador, monto, anulado FROM registro_no_fiscal WHERE documento = ? ORDER BY numero");
    s.con(documento);
    std::vector<RegistroNoFiscal> lista;
    while (s.fila())
        lista.push_back({static_cast<int>(s.entero(0)), static_cast<int>(s.entero(1)), s.entero(2), s.entero(3) != 0});
    return lista;
}

void Almacen::agrega(int64_t documento, const RegistroNoFiscal& r) {
    Sentencia(*db_,
              "INSERT INTO registro_no_fiscal (documento, numero, totalizador, monto, anulado) VALUES (?, ?, ?, ?, ?)")
        .con(documento)
        .con(int64_t{r.numero})
        .con(int64_t{r.totalizador})
        .con(r.monto)
        .con(int64_t{r.anulado})
        .ejecuta();
}

// A registration keeps its amount. Only its void flag changes.
void Almacen::actualiza(int64_t documento, const RegistroNoFiscal& r) {
    Sentencia(*db_, "UPDATE registro_no_fiscal SET anulado = ? WHERE documento = ? AND numero = ?")
        .con(int64_t{r.anulado})
        .con(documento)
        .con(int64_t{r.numero})
        .ejecuta();
}

namespace {

// A command's lines go into the roll a few rows per statement, all of them
// at the same moment (?1).
constexpr int kFilasPorInsercion = 8;

// Builds, once, eight statements that insert 1 to 8 rows. Row i uses ?(2+4i) to ?(5+4i) for line,
// COO, text and size, and every row shares ?1 for the moment. Row 0 is (?2, ?3, ?1, ?4, ?5) and
// row 1 is (?6, ?7, ?1, ?8, ?9). Binding the moment first and then each row's four values in order
// therefore lands on the right numbers. filas must be from 1 to 8.
const char* insercionEnCinta(int filas) {
    static const std::array<std::string, kFilasPorInsercion> sentencias = [] {
        std::array<std::string, kFilasPorInsercion> s;
        std::string valores;
        for (int i = 0; i < kFilasPorInsercion; ++i) {
            const int p = 2 + 4 * i;
            valores += (i ? ", (?" : "(?") + std::to_string(p) + ", ?" + std::to_string(p + 1) + ", ?1, ?" +
                       std::to_string(p + 2) + ", ?" + std::to_string(p + 3) + ")";
            s[static_cast<std::size_t>(i)] = "INSERT INTO cinta (linea, coo, momento, texto, fin) VALUES " + valores;
        }
        return s;
    }();
    return sentencias[static_cast<std::size_t>(filas - 1)].c_str();
}

}  // namespace

PosicionPapel Almacen::agregaCinta(const std::vector<LineaImpresa>& lineas, const std::string& momento) {
    // Written only in a transaction, where finCinta() keeps what it read.
    finCinta();
    if (!recuerdo_.finCinta) throw ErrorAlmacen("el rollo de auditoría se escribe solo en una transacción");
    // fin and linea refer to the kept end of the roll, so each line written moves it forward for
    // the next command in the transaction.
    FinDeCinta& fin = *recuerdo_.finCinta;
    int64_t& linea = fin.posicion.lineas;
    int64_t bytes = fin.posicion.bytes.value_or(0);
    for (std::size_t desde = 0; desde < lineas.size(); desde += kFilasPorInsercion) {
        const std::size_t filas = std::min<std::size_t>(kFilasPorInsercion, lineas.size() - desde);
        Sentencia s(*db_, insercionEnCinta(static_cast<int>(filas)));
        s.con(momento);
        for (std::size_t i = desde; i < desde + filas; ++i) {
            const LineaImpresa& l = lineas[i];
            ++linea;
            // Each line adds its bytes and a line feed. From 100 bytes, lines "AB" and "" end at
            // 103 and 104, and each row stores the size up to and including itself.
            bytes += static_cast<int64_t>(l.texto.size()) + 1;
            // Where the COO or the moment goes back, a stretch of the roll in order ends.
            if (linea > 1 && (l.coo < fin.coo || momento < fin.momento))
                Sentencia(*db_, "INSERT INTO cinta_tramo (linea) VALUES (?)").con(linea).ejecuta();
            s.con(linea).con(l.coo).con(l.texto).con(bytes);
            fin.coo = l.coo;
            fin.momento = momento;
        }
        s.ejecuta();
        // The size is updated only after the batch's rows are written.
        fin.posicion.bytes = bytes;
    }
    return fin.posicion;
}

PosicionPapel Almacen::finCinta() {
    if (enTransaccion_ && recuerdo_.finCinta) return recuerdo_.finCinta->posicion;
    FinDeCinta fin;
    fin.posicion = {0, 0};
    {
        Sentencia s(*db_, "SELECT linea, fin, coo, momento FROM cinta ORDER BY linea DESC LIMIT 1");
        if (s.fila()) fin = {{s.entero(0), s.opcional(1)}, s.entero(2), s.texto(3)};
    }
    if (!fin.posicion.bytes) {
        // A last line without its size (none is left so by this library):
        // the paper's size from the lines themselves.
        Sentencia s(*db_, "SELECT COALESCE(SUM(length(texto) + 1), 0) FROM cinta");
        fin.posicion.bytes = s.fila() ? s.entero(0) : 0;
    }
    if (enTransaccion_) recuerdo_.finCinta = fin;
    return fin.posicion;
}

// A missing line and a line without its size both give an empty answer.
std::optional<int64_t> Almacen::finDeLinea(int64_t linea) {
    Sentencia s(*db_, "SELECT fin FROM cinta WHERE linea = ?");
    s.con(linea);
    return s.fila() ? s.opcional(0) : std::nullopt;
}

// An empty bytes value means the size vouched for is not known, and the paper is then compared
// with the whole roll.
PosicionPapel Almacen::papelRevisado() {
    if (enTransaccion_ && recuerdo_.papelRevisado) return *recuerdo_.papelRevisado;
    Sentencia s(*db_, "SELECT lineas, bytes FROM papel WHERE id = 1");
    if (!s.fila()) throw ErrorAlmacen("la memoria no dice hasta dónde se revisó el papel");
    const PosicionPapel p{s.entero(0), s.opcional(1)};
    if (enTransaccion_) recuerdo_.papelRevisado = p;
    return p;
}

void Almacen::guardaPapelRevisado(const PosicionPapel& p) {
    Sentencia(*db_, "UPDATE papel SET lineas = ?, bytes = ? WHERE id = 1").con(p.lineas).con(p.bytes).ejecuta();
    // Kept as written, so the next read in the transaction needs no query.
    if (enTransaccion_) recuerdo_.papelRevisado = p;
}

int64_t Almacen::lineasCinta() {
    Sentencia s(*db_, "SELECT COALESCE(MAX(linea), 0) FROM cinta");
    return s.fila() ? s.entero(0) : 0;
}

namespace {

// The key of a line that the filter compares, as a text or a number.
struct Clave {
    int64_t coo = 0;
    std::string momento;
};

// Each bisection step reads one line's COO and moment. A missing line means the stretch bounds and
// the roll disagree, and that throws.
Clave claveDe(Almacen::Conexion& db, int64_t linea) {
    Sentencia s(db, "SELECT coo, momento FROM cinta WHERE linea = ?");
    s.con(linea);
    if (!s.fila()) throw ErrorAlmacen("falta la línea " + std::to_string(linea) + " del rollo de auditoría");
    return {s.entero(0), s.texto(1)};
}

// The first line of [primera, ultima] whose key is not below the bound (or,
// with `pasado`, is above it), in a stretch where keys never go back;
// ultima + 1 when there is none. About 2 log2(n) reads of one line each.
int64_t primeraDesde(Almacen::Conexion& db, const FiltroCinta& f, int64_t primera, int64_t ultima, bool hasta) {
    int64_t bajo = primera, alto = ultima + 1;
    while (bajo < alto) {
        const int64_t medio = bajo + (alto - bajo) / 2;
        const Clave k = claveDe(db, medio);
        bool antes = false;  // the line comes before the place looked for
        if (f.tipo == FiltroCinta::Tipo::Fechas)
            antes = hasta ? k.momento < f.hasta : k.momento < f.desde;
        else
            antes = hasta ? k.coo <= f.cooHasta : k.coo < f.cooDesde;
        if (antes)
            bajo = medio + 1;
        else
            alto = medio;
    }
    return bajo;
}

// The first and the last line the filter selects, found by bisection in
// each stretch of the roll where neither the COO nor the moment goes back:
// the lines between them are then read by line number and filtered, so no
// index of the roll is needed and no sort either, however long the roll.
Tramo tramoDe(Almacen::Conexion& db, const FiltroCinta& f) {
    Tramo t;
    int64_t ultima = 0;
    {
        Sentencia s(db, "SELECT COALESCE(MAX(linea), 0) FROM cinta");
        if (s.fila()) ultima = s.entero(0);
    }
    const int64_t primera = std::max<int64_t>(f.desdeLinea, 1);
    if (f.tipo == FiltroCinta::Tipo::Todo) {
        if (primera <= ultima) t = {primera, ultima};
        return t;
    }
    std::vector<int64_t> inicios = {1};
    {
        Sentencia s(db, "SELECT linea FROM cinta_tramo ORDER BY linea");
        while (s.fila()) inicios.push_back(s.entero(0));
    }
    for (std::size_t i = 0; i < inicios.size(); ++i) {
        const int64_t a = std::max(inicios[i], primera);
        const int64_t b = i + 1 < inicios.size() ? inicios[i + 1] - 1 : ultima;
        if (a > b) continue;
        const int64_t desde = primeraDesde(db, f, a, b, false);
        // The upper search starts at the lower one's answer, since nothing before it can be
        // selected.
        const int64_t hasta = primeraDesde(db, f, desde, b, true) - 1;
        if (desde > hasta) continue;
        // The first stretch that selects anything sets the range, and the later ones only widen
        // it.
        if (t.ultima < t.primera) {
            t = {desde, hasta};
        } else {
            t.primera = std::min(t.primera, desde);
            t.ultima = std::max(t.ultima, hasta);
        }
    }
    return t;
}

// NOT INDEXED keeps the planner on the line numbers: the lines come out in
// their order with no sort, and the cursor holds one row at a time.
constexpr const char* kLineasPorFecha =
    "SELECT linea, coo, momento, texto FROM cinta NOT INDEXED WHERE linea BETWEEN ? AND ? "
    "AND momento >= ? AND momento < ? ORDER BY linea";
constexpr const char* kLineasPorCoo =
    "SELECT linea, coo, momento, texto FROM cinta NOT INDEXED WHERE linea BETWEEN ? AND ? "
    "AND coo BETWEEN ? AND ? ORDER BY linea";
constexpr const char* kLineas =
    "SELECT linea, coo, momento, texto FROM cinta NOT INDEXED WHERE linea BETWEEN ? AND ? ORDER BY linea";

// Binds the range first, then the filter's two bounds, in the order of the queries' placeholders.
// A filter of every line binds the range alone.
void enlazaFiltro(Sentencia& s, const FiltroCinta& f, const Tramo& t) {
    s.con(t.primera).con(t.ultima);
    if (f.tipo == FiltroCinta::Tipo::Fechas) s.con(f.desde).con(f.hasta);
    if (f.tipo == FiltroCinta::Tipo::Coo) s.con(f.cooDesde).con(f.cooHasta);
}

const char* lineasDe(const FiltroCinta& f) {
    return f.tipo == FiltroCinta::Tipo::Fechas ? kLineasPorFecha
           : f.tipo == FiltroCinta::Tipo::Coo  ? kLineasPorCoo
                                               : kLineas;
}

}  // namespace

// Stops reading once limite lines are counted, so a bounded count does not read the whole range.
int64_t Almacen::cuentaCinta(const FiltroCinta& filtro, int64_t limite) {
    const Tramo tramo = tramoDe(*db_, filtro);
    if (tramo.ultima < tramo.primera) return 0;
    Sentencia s(*db_, lineasDe(filtro));
    enlazaFiltro(s, filtro, tramo);
    int64_t n = 0;
    while (n < limite && s.fila()) ++n;
    return n;
}

void Almacen::recorreCinta(const FiltroCinta& filtro, const std::function<void(const LineaCinta&)>& visita) {
    const Tramo tramo = tramoDe(*db_, filtro);
    if (tramo.ultima < tramo.primera) return;
    Sentencia s(*db_, lineasDe(filtro));
    enlazaFiltro(s, filtro, tramo);
    // One LineaCinta is reused for every row, so visita must copy what it wants to keep beyond its
    // call.
    LineaCinta linea;
    while (s.fila()) {
        linea.linea = s.entero(0);
        linea.coo = s.entero(1);
        linea.momento = s.texto(2);
        linea.texto = s.texto(3);
        visita(linea);
    }
}

}  // namespace emulador
