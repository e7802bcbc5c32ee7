#include "emulator/store/schema.h"

namespace emulador {

// Texts are stored as UTF-8, so the file reads well in any SQLite tool; the
// library speaks Windows-1252 and converts at the store's edge. Moments are
// printer times "AAAA-MM-DD HH:MM:SS"; amounts are cents.
const char* esquemaInicial() {
    return R"sql(
CREATE TABLE impresora (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    serial TEXT NOT NULL,
    serial_memoria TEXT NOT NULL,
    marca TEXT NOT NULL,
    modelo TEXT NOT NULL,
    tipo TEXT NOT NULL,
    firmware TEXT NOT NULL,
    tienda INTEGER NOT NULL,
    caja INTEGER NOT NULL,
    cliche TEXT NOT NULL,
    instalada TEXT NOT NULL
);
CREATE TRIGGER impresora_fija_update BEFORE UPDATE ON impresora
BEGIN SELECT RAISE(ABORT, 'la identidad de la impresora es fija'); END;
CREATE TRIGGER impresora_fija_delete BEFORE DELETE ON impresora
BEGIN SELECT RAISE(ABORT, 'la identidad de la impresora es fija'); END;

CREATE TABLE contadores (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    coo INTEGER NOT NULL,
    facturas INTEGER NOT NULL,
    notas_credito INTEGER NOT NULL,
    anulados INTEGER NOT NULL,
    reducciones INTEGER NOT NULL,
    gran_total INTEGER NOT NULL,
    gran_total_notas INTEGER NOT NULL,
    venta_una_linea INTEGER NOT NULL,
    desfase_reloj INTEGER NOT NULL,
    ultimo_documento TEXT NOT NULL,
    fecha_movimiento TEXT NOT NULL,
    documento_abierto INTEGER,
    ultimo_fiscal INTEGER
);
CREATE TRIGGER contadores_unicos BEFORE DELETE ON contadores
BEGIN SELECT RAISE(ABORT, 'los contadores no se borran'); END;

CREATE TABLE alicuota (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 16),
    tasa INTEGER NOT NULL CHECK (tasa > 0 AND tasa < 10000),
    incluido INTEGER NOT NULL
);
CREATE TABLE forma_pago (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 20),
    descripcion TEXT NOT NULL,
    vinculado INTEGER NOT NULL
);
CREATE TABLE totalizador_no_fiscal (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 30),
    descripcion TEXT NOT NULL
);
CREATE TABLE informe_gerencial (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 20),
    descripcion TEXT NOT NULL
);
CREATE TABLE departamento (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 20),
    descripcion TEXT NOT NULL
);

-- Every document the printer issues. tipo: 'factura', 'nota_credito',
-- 'anulacion' (the void of a closed sale receipt), the reports and the
-- non-fiscal documents (see nombreTipo in store.cpp). jornada is the day it belongs to: the
-- number of Z reports before it, plus one. The cifras columns are written
-- when the document ends, so that a day's totals are sums over its documents.
CREATE TABLE documento (
    id INTEGER PRIMARY KEY,
    coo INTEGER NOT NULL,
    tipo TEXT NOT NULL,
    numero INTEGER NOT NULL,
    jornada INTEGER NOT NULL,
    emitido TEXT NOT NULL,
    cerrado TEXT NOT NULL DEFAULT '',
    anulado TEXT NOT NULL DEFAULT '',
    estado TEXT NOT NULL CHECK (estado IN ('abierto', 'cerrado', 'anulado')),
    subtotalizado INTEGER NOT NULL DEFAULT 0,
    ajuste INTEGER NOT NULL DEFAULT 0,
    cliente_rif TEXT NOT NULL DEFAULT '',
    cliente_nombre TEXT NOT NULL DEFAULT '',
    cliente_direccion TEXT NOT NULL DEFAULT '',
    ref_serial TEXT NOT NULL DEFAULT '',
    ref_momento TEXT NOT NULL DEFAULT '',
    ref_coo INTEGER NOT NULL DEFAULT 0,
    documento_anulado INTEGER REFERENCES documento(id),
    venta_bruta INTEGER NOT NULL DEFAULT 0,
    descuentos INTEGER NOT NULL DEFAULT 0,
    agregados INTEGER NOT NULL DEFAULT 0,
    cancelados INTEGER NOT NULL DEFAULT 0,
    impuesto INTEGER NOT NULL DEFAULT 0,
    total INTEGER NOT NULL DEFAULT 0,
    cambio INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX documento_jornada ON documento (jornada, tipo, estado);
CREATE INDEX documento_coo ON documento (coo);

CREATE TABLE articulo (
    documento INTEGER NOT NULL REFERENCES documento(id),
    numero INTEGER NOT NULL,
    codigo TEXT NOT NULL,
    descripcion TEXT NOT NULL,
    grupo TEXT NOT NULL,
    tasa INTEGER NOT NULL,
    incluido INTEGER NOT NULL,
    cantidad INTEGER NOT NULL,
    precio INTEGER NOT NULL,
    decimales INTEGER NOT NULL,
    bruto INTEGER NOT NULL,
    descuento INTEGER NOT NULL,
    anulado INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (documento, numero)
) WITHOUT ROWID;

CREATE TABLE pago (
    documento INTEGER NOT NULL REFERENCES documento(id),
    orden INTEGER NOT NULL,
    forma_pago INTEGER NOT NULL,
    descripcion TEXT NOT NULL,
    monto INTEGER NOT NULL,
    neto INTEGER NOT NULL,
    PRIMARY KEY (documento, orden)
) WITHOUT ROWID;

-- The tax groups of a closed document.
CREATE TABLE documento_grupo (
    documento INTEGER NOT NULL REFERENCES documento(id),
    grupo TEXT NOT NULL,
    tasa INTEGER NOT NULL,
    incluido INTEGER NOT NULL,
    base INTEGER NOT NULL,
    impuesto INTEGER NOT NULL,
    PRIMARY KEY (documento, grupo)
) WITHOUT ROWID;

-- Amounts registered on non-fiscal totalizers by the non-fiscal receipts.
CREATE TABLE registro_no_fiscal (
    documento INTEGER NOT NULL REFERENCES documento(id),
    numero INTEGER NOT NULL,
    totalizador INTEGER NOT NULL,
    monto INTEGER NOT NULL,
    anulado INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (documento, numero)
) WITHOUT ROWID;

-- The fiscal memory: one record per Z report, never changed once written.
CREATE TABLE memoria_fiscal (
    z INTEGER PRIMARY KEY,
    momento TEXT NOT NULL,
    fecha_movimiento TEXT NOT NULL,
    coo_inicial INTEGER NOT NULL,
    coo_final INTEGER NOT NULL,
    ultima_factura INTEGER NOT NULL,
    ultima_nota INTEGER NOT NULL,
    gran_total INTEGER NOT NULL,
    gran_total_notas INTEGER NOT NULL,
    venta_bruta INTEGER NOT NULL,
    descuentos INTEGER NOT NULL,
    agregados INTEGER NOT NULL,
    cancelados INTEGER NOT NULL,
    impuesto INTEGER NOT NULL,
    notas_credito INTEGER NOT NULL,
    no_fiscal INTEGER NOT NULL,
    facturas INTEGER NOT NULL,
    anulados INTEGER NOT NULL,
    notas INTEGER NOT NULL,
    sustitucion INTEGER NOT NULL,
    exento INTEGER NOT NULL,
    no_sujeto INTEGER NOT NULL
);
CREATE INDEX memoria_fiscal_momento ON memoria_fiscal (momento);
-- Per rate (indice 1..16) and per payment method (indice 1..20) of each record.
CREATE TABLE memoria_fiscal_tasa (
    z INTEGER NOT NULL REFERENCES memoria_fiscal(z),
    indice INTEGER NOT NULL,
    tasa INTEGER NOT NULL,
    incluido INTEGER NOT NULL,
    base INTEGER NOT NULL,
    impuesto INTEGER NOT NULL,
    PRIMARY KEY (z, indice)
) WITHOUT ROWID;
CREATE TABLE memoria_fiscal_pago (
    z INTEGER NOT NULL REFERENCES memoria_fiscal(z),
    indice INTEGER NOT NULL,
    descripcion TEXT NOT NULL,
    monto INTEGER NOT NULL,
    PRIMARY KEY (z, indice)
) WITHOUT ROWID;

-- The audit roll: every line ever printed, in order, never changed.
CREATE TABLE cinta (
    linea INTEGER PRIMARY KEY,
    coo INTEGER NOT NULL,
    momento TEXT NOT NULL,
    texto TEXT NOT NULL
);
CREATE INDEX cinta_coo ON cinta (coo);
CREATE INDEX cinta_momento ON cinta (momento);

CREATE TRIGGER memoria_fiscal_sin_update BEFORE UPDATE ON memoria_fiscal
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se modifica'); END;
CREATE TRIGGER memoria_fiscal_sin_delete BEFORE DELETE ON memoria_fiscal
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se borra'); END;
CREATE TRIGGER memoria_fiscal_tasa_sin_update BEFORE UPDATE ON memoria_fiscal_tasa
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se modifica'); END;
CREATE TRIGGER memoria_fiscal_tasa_sin_delete BEFORE DELETE ON memoria_fiscal_tasa
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se borra'); END;
CREATE TRIGGER memoria_fiscal_pago_sin_update BEFORE UPDATE ON memoria_fiscal_pago
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se modifica'); END;
CREATE TRIGGER memoria_fiscal_pago_sin_delete BEFORE DELETE ON memoria_fiscal_pago
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se borra'); END;
CREATE TRIGGER cinta_sin_update BEFORE UPDATE ON cinta
BEGIN SELECT RAISE(ABORT, 'el rollo de auditoría no se modifica'); END;
CREATE TRIGGER cinta_sin_delete BEFORE DELETE ON cinta
BEGIN SELECT RAISE(ABORT, 'el rollo de auditoría no se borra'); END;
)sql";
}

// Version 2: the non-fiscal documents. The open one is kept apart from the
// open fiscal document, since each kind refuses the other; a linked voucher
// keeps its body for its reprint and second copy, and which of them it gave.
constexpr const char* kVersion2 = R"sql(
ALTER TABLE contadores ADD COLUMN no_fiscal_abierto INTEGER;
ALTER TABLE documento ADD COLUMN texto TEXT NOT NULL DEFAULT '';
ALTER TABLE documento ADD COLUMN copias INTEGER NOT NULL DEFAULT 0;
CREATE INDEX documento_ref_coo ON documento (ref_coo) WHERE ref_coo != 0;
)sql";

// Version 3: how far "Papel.txt" holds the audit roll, so that the paper can
// be brought back in step with the roll after a crash. Its size is not known
// for a printer made or brought up to date now (NULL): the paper is then
// checked against the whole roll when the printer next opens.
//
// And the day's sums that the answers give in 14 digits and that an open
// document adds to when it ends: the venta bruta of the sale receipts and
// their voids, the credit notes, the registrations of the non-fiscal
// receipts (the same documents as the day's totals in store.cpp count). The
// store keeps them itself as documents end, so that no command adds up a
// whole day to know whether one more amount fits in it.
constexpr const char* kVersion3 = R"sql(
CREATE TABLE papel (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    lineas INTEGER NOT NULL,
    bytes INTEGER
);
INSERT INTO papel (id, lineas, bytes) SELECT 1, COALESCE(MAX(linea), 0), NULL FROM cinta;

CREATE TABLE suma_dia (
    jornada INTEGER PRIMARY KEY,
    venta_bruta INTEGER NOT NULL,
    notas_credito INTEGER NOT NULL,
    no_fiscal INTEGER NOT NULL
);
CREATE VIEW aporte_dia AS
SELECT id, jornada,
    CASE WHEN tipo IN ('factura', 'anulacion') AND estado != 'abierto' THEN venta_bruta ELSE 0 END AS venta_bruta,
    CASE WHEN tipo = 'nota_credito' AND estado = 'cerrado' THEN total ELSE 0 END AS notas_credito,
    CASE WHEN tipo = 'recibo_no_fiscal' AND estado = 'cerrado' THEN
        (SELECT COALESCE(SUM(monto), 0) FROM registro_no_fiscal r WHERE r.documento = documento.id AND r.anulado = 0)
    ELSE 0 END AS no_fiscal
FROM documento;
INSERT INTO suma_dia (jornada, venta_bruta, notas_credito, no_fiscal)
SELECT jornada, SUM(venta_bruta), SUM(notas_credito), SUM(no_fiscal) FROM aporte_dia GROUP BY jornada;
CREATE TRIGGER suma_dia_alta AFTER INSERT ON documento
BEGIN
    INSERT INTO suma_dia (jornada, venta_bruta, notas_credito, no_fiscal)
    SELECT jornada, venta_bruta, notas_credito, no_fiscal FROM aporte_dia WHERE id = NEW.id
    ON CONFLICT (jornada) DO UPDATE SET venta_bruta = venta_bruta + excluded.venta_bruta,
        notas_credito = notas_credito + excluded.notas_credito, no_fiscal = no_fiscal + excluded.no_fiscal;
END;
-- What a document added before the change is taken away, then what it adds
-- now; only a change of what it adds is looked at.
CREATE TRIGGER suma_dia_antes BEFORE UPDATE OF estado, venta_bruta, total ON documento
WHEN OLD.estado != NEW.estado OR OLD.venta_bruta != NEW.venta_bruta OR OLD.total != NEW.total
BEGIN
    UPDATE suma_dia SET venta_bruta = suma_dia.venta_bruta - a.venta_bruta,
        notas_credito = suma_dia.notas_credito - a.notas_credito, no_fiscal = suma_dia.no_fiscal - a.no_fiscal
    FROM aporte_dia a WHERE a.id = OLD.id AND suma_dia.jornada = OLD.jornada;
END;
CREATE TRIGGER suma_dia_despues AFTER UPDATE OF estado, venta_bruta, total ON documento
WHEN OLD.estado != NEW.estado OR OLD.venta_bruta != NEW.venta_bruta OR OLD.total != NEW.total
BEGIN
    UPDATE suma_dia SET venta_bruta = suma_dia.venta_bruta + a.venta_bruta,
        notas_credito = suma_dia.notas_credito + a.notas_credito, no_fiscal = suma_dia.no_fiscal + a.no_fiscal
    FROM aporte_dia a WHERE a.id = NEW.id AND suma_dia.jornada = NEW.jornada;
END;
)sql";

// Version 4: the day's documents are found by their day and kind alone.
// With their estado in the index, every command that moved a document on
// (subtotalled, closed, voided) rewrote a page of the index as well as the
// document's own; the estado is read from the document, a few rows a day.
constexpr const char* kVersion4 = R"sql(
DROP INDEX documento_jornada;
CREATE INDEX documento_jornada ON documento (jornada, tipo);
)sql";

// Version 5: a command writes no page but its own rows'. The audit roll
// keeps no index by line: each index was a page written by every printing
// command. Its lines are in the order printed, and so, between the few
// lines where the COO starts again (after 999999) or the clock was set
// back, in the order of their COO and of their moment too: a selection finds
// its first and last line by bisection within each of those stretches,
// whose first lines `cinta_tramo` keeps (a page written only when the order
// breaks). Each line keeps the size of the paper once it is printed (`fin`,
// in bytes: its own and those of every line before it, with their line
// feeds), so that where the paper ends is read from the roll's last line,
// written with it; `papel` keeps instead how far the paper is vouched for:
// compared with the roll and on the disk (synced). Past that the paper is
// compared with the roll when the printer opens, since a power cut may have
// left the disk without the data of what was written there after. Nothing
// is vouched for after this step: the paper is compared whole once, which
// mends a paper that a power cut emptied under an earlier version.
//
// The day's sums move into the counters' row (columns suma_*), for the
// day of the documents that moved them last: the commands that end a
// document write that row anyway, where the table suma_dia was a page
// more, and the store keeps them as each document is written (store.cpp)
// rather than by triggers, whose statements each kept a journal of their
// own in memory, allocated and freed at every change of a document.
//
// The step touches no line of the roll but its last: the lines printed
// before it keep no size (`fin` empty), and the last one takes the paper's
// size from `papel`, which held it with the roll's last line, or from the
// lines themselves (one byte a character, Windows-1252, and a line feed).
// The indexes go without their pages being written over (a long roll's
// indexes are tens of MB).
constexpr const char* kVersion5 = R"sql(
PRAGMA secure_delete = FAST;
DROP INDEX cinta_coo;
DROP INDEX cinta_momento;
ALTER TABLE cinta ADD COLUMN fin INTEGER;
DROP TRIGGER cinta_sin_update;
UPDATE cinta SET fin = COALESCE(
    (SELECT bytes FROM papel WHERE lineas = cinta.linea),
    (SELECT SUM(length(texto) + 1) FROM cinta))
WHERE linea = (SELECT MAX(linea) FROM cinta);
CREATE TRIGGER cinta_sin_update BEFORE UPDATE ON cinta
BEGIN SELECT RAISE(ABORT, 'el rollo de auditoría no se modifica'); END;

CREATE TABLE cinta_tramo (linea INTEGER PRIMARY KEY);
INSERT INTO cinta_tramo (linea)
SELECT b.linea FROM cinta a NOT INDEXED JOIN cinta b ON b.linea = a.linea + 1
WHERE b.coo < a.coo OR b.momento < a.momento;
CREATE TRIGGER cinta_tramo_sin_update BEFORE UPDATE ON cinta_tramo
BEGIN SELECT RAISE(ABORT, 'el rollo de auditoría no se modifica'); END;
CREATE TRIGGER cinta_tramo_sin_delete BEFORE DELETE ON cinta_tramo
BEGIN SELECT RAISE(ABORT, 'el rollo de auditoría no se borra'); END;

UPDATE papel SET lineas = 0, bytes = NULL;

ALTER TABLE contadores ADD COLUMN suma_jornada INTEGER NOT NULL DEFAULT 0;
ALTER TABLE contadores ADD COLUMN suma_venta_bruta INTEGER NOT NULL DEFAULT 0;
ALTER TABLE contadores ADD COLUMN suma_notas_credito INTEGER NOT NULL DEFAULT 0;
ALTER TABLE contadores ADD COLUMN suma_no_fiscal INTEGER NOT NULL DEFAULT 0;
UPDATE contadores SET (suma_jornada, suma_venta_bruta, suma_notas_credito, suma_no_fiscal) =
    (SELECT jornada, venta_bruta, notas_credito, no_fiscal FROM suma_dia WHERE jornada = contadores.reducciones + 1)
WHERE EXISTS (SELECT 1 FROM suma_dia WHERE jornada = contadores.reducciones + 1);
DROP TRIGGER suma_dia_alta;
DROP TRIGGER suma_dia_antes;
DROP TRIGGER suma_dia_despues;
DROP TABLE suma_dia;
)sql";

// Version 6: an open receipt's items are not read again at every command.
// Each item keeps what the receipt's items add up to once it is sold (or
// voided since): the value, discounts and voids of all of them and, per tax
// group, the value of the live ones and how many they are (`grupos`,
// "code,rate,included,value,count" for each group, ';' between them). A
// command reads the newest item's row alone and writes the totals into the
// row it writes anyway; a void writes them into the newest item's row. An
// item of version 5 has none (NULL): the totals of its receipt, should one
// be open, are then added up from its items once.
constexpr const char* kVersion6 = R"sql(
ALTER TABLE articulo ADD COLUMN suma_bruto INTEGER;
ALTER TABLE articulo ADD COLUMN suma_descuento INTEGER;
ALTER TABLE articulo ADD COLUMN suma_cancelado INTEGER;
ALTER TABLE articulo ADD COLUMN grupos TEXT;
)sql";

const std::vector<Migracion>& migraciones() {
    static const std::vector<Migracion> lista = {
        {1, kVersion2}, {2, kVersion3}, {3, kVersion4}, {4, kVersion5}, {5, kVersion6},
    };
    return lista;
}

}  // namespace emulador
