// The printer's memory: made once, kept, never silently replaced, and the
// fiscal memory and audit roll guarded by the store itself.
#include <filesystem>

#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorMemoria = ImpresoraDePrueba;

TEST_F(EmuladorMemoria, LaIdentidadSeFijaEnElPrimerArranque) {
    std::filesystem::remove_all(directorio());
    ASSERT_EQ(
        configura("NumeroSerie=ZZ0000042\nModelo=Caja Lenta\nTienda=12\nCaja=3\nCliche1=MI TIENDA\nCliche2=\nCliche3="),
        1);
    EXPECT_EQ(consulta(FiscalVE_NumeroSerieMFD, 20), "ZZ0000042           ");
    EXPECT_EQ(consulta(FiscalVE_NumSerieMemoriaMFD, 20), "MFZZ0000042         ");
    EXPECT_EQ(consulta(FiscalVE_NumeroTienda, 4), "0012");
    EXPECT_EQ(consulta(FiscalVE_NumeroCaja, 4), "0003");
    EXPECT_EQ(consulta(FiscalVE_ClichePropietario, 186), "MI TIENDA");
    // Later settings do not change a printer that exists.
    ASSERT_EQ(configura("NumeroSerie=OTRO"), 1);
    EXPECT_EQ(consulta(FiscalVE_NumeroSerieMFD, 20), "ZZ0000042           ");
    EXPECT_NE(sql("UPDATE impresora SET serial = 'OTRO'"), SQLITE_OK);
}

TEST_F(EmuladorMemoria, UnaIdentidadInvalidaNoCreaLaImpresora) {
    std::filesystem::remove_all(directorio());
    ASSERT_EQ(configura("NumeroSerie=CON BLANCOS"), 1);
    Buffer b(20);
    EXPECT_EQ(FiscalVE_NumeroSerieMFD(b.data()), -1);
    EXPECT_EQ(ultimoEstado().st3, 61);
    const std::string log = leeArchivo(archivo("FISCALVE32.log"));
    EXPECT_NE(log.find("ERROR: el valor de \"NumeroSerie\""), std::string::npos);
    EXPECT_EQ(valorSql("PRAGMA user_version"), "0");
}

TEST_F(EmuladorMemoria, SeCreaUnaVezConSuVersion) {
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000000");
    EXPECT_EQ(valorSql("SELECT length(instalada) FROM impresora"), "19");
    EXPECT_EQ(valorSql("PRAGMA user_version"), "6");
    EXPECT_EQ(valorSql("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(valorSql("SELECT descripcion FROM forma_pago WHERE indice = 1"), "Efectivo");
}

struct CasoArchivo {
    const char* nombre;
    std::function<void(ImpresoraDePrueba&)> estropea;
    const char* error;  // in the log's error line
};

class EmuladorMemoriaIlegible : public ImpresoraDePrueba {
  protected:
    void compruebaQueNoSeReemplaza(const char* error) {
        const std::string db = archivo("FISCALVE32.db");
        const std::string antes = leeArchivo(db);
        Buffer b(6);
        EXPECT_EQ(FiscalVE_NumeroCupon(b.data()), -1);
        EXPECT_EQ(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), -1);
        const Estado e = ultimoEstado();
        EXPECT_EQ(e.ack, 21);
        EXPECT_EQ(e.st3, 61);
        EXPECT_TRUE(e.st1 & 0x10);
        EXPECT_TRUE(leeArchivo(db) == antes) << "the file was changed";
        const std::string log = leeArchivo(archivo("FISCALVE32.log"));
        EXPECT_NE(log.find("FiscalVE_NumeroCupon ERROR: "), std::string::npos);
        EXPECT_NE(log.find(error), std::string::npos) << log;
    }
};

TEST_F(EmuladorMemoriaIlegible, UnArchivoQueNoEsUnaBaseDeDatos) {
    std::filesystem::remove_all(directorio());
    std::filesystem::create_directories(directorio());
    escribirArchivo(archivo("FISCALVE32.db"), std::string(8192, 'x'));
    ASSERT_EQ(configura(), 1);
    compruebaQueNoSeReemplaza("not a database");
}

TEST_F(EmuladorMemoriaIlegible, UnaVersionDesconocida) {
    ASSERT_TRUE(recibo());
    ASSERT_EQ(sql("PRAGMA user_version = 99"), SQLITE_OK);
    ASSERT_EQ(configura(), 1);
    compruebaQueNoSeReemplaza("la versi\xF3n 99, desconocida");
    ASSERT_EQ(sql("PRAGMA user_version = 6"), SQLITE_OK);
    EXPECT_EQ(consulta(FiscalVE_GranTotal, 18), "000000000000000600");
}

TEST_F(EmuladorMemoriaIlegible, LaBaseDeDatosDeOtraAplicacion) {
    std::filesystem::remove_all(directorio());
    std::filesystem::create_directories(directorio());
    ASSERT_EQ(sql("CREATE TABLE clientes (nombre TEXT)"), SQLITE_OK);
    ASSERT_EQ(configura(), 1);
    compruebaQueNoSeReemplaza("no es la memoria de una impresora fiscal");
}

// The layout of version 4 made again from this one's: no totals kept with
// the items, the roll's two indexes by line and no sizes, the day's sums in
// a table of their own (kept by triggers, which the migration drops).
const std::vector<const char*> kDeshaceHastaLaVersion4 = {
    "ALTER TABLE articulo DROP COLUMN suma_bruto",
    "ALTER TABLE articulo DROP COLUMN suma_descuento",
    "ALTER TABLE articulo DROP COLUMN suma_cancelado",
    "ALTER TABLE articulo DROP COLUMN grupos",
    "DROP TABLE cinta_tramo",
    "ALTER TABLE cinta DROP COLUMN fin",
    "CREATE INDEX cinta_coo ON cinta (coo)",
    "CREATE INDEX cinta_momento ON cinta (momento)",
    "CREATE TABLE suma_dia (jornada INTEGER PRIMARY KEY, venta_bruta INTEGER NOT NULL, notas_credito INTEGER NOT "
    "NULL, no_fiscal INTEGER NOT NULL)",
    "INSERT INTO suma_dia SELECT suma_jornada, suma_venta_bruta, suma_notas_credito, suma_no_fiscal FROM contadores "
    "WHERE suma_jornada > 0",
    "CREATE TRIGGER suma_dia_alta AFTER INSERT ON documento BEGIN SELECT 1; END",
    "CREATE TRIGGER suma_dia_antes BEFORE UPDATE ON documento BEGIN SELECT 1; END",
    "CREATE TRIGGER suma_dia_despues AFTER UPDATE ON documento BEGIN SELECT 1; END",
    "ALTER TABLE contadores DROP COLUMN suma_jornada",
    "ALTER TABLE contadores DROP COLUMN suma_venta_bruta",
    "ALTER TABLE contadores DROP COLUMN suma_notas_credito",
    "ALTER TABLE contadores DROP COLUMN suma_no_fiscal",
};

// A printer made by the first version of the library, with a day of sales
// on it, opens under this one: brought up to date in place, nothing lost,
// and it goes on to the documents of the new version.
TEST_F(EmuladorMemoria, UnaMemoriaDeLaVersion1SeActualiza) {
    ASSERT_TRUE(recibo());
    // The layout of version 1: the later versions' additions taken away.
    std::vector<const char*> sentencias = kDeshaceHastaLaVersion4;
    sentencias.insert(
        sentencias.end(),
        {"DROP INDEX documento_ref_coo", "ALTER TABLE contadores DROP COLUMN no_fiscal_abierto",
         "ALTER TABLE documento DROP COLUMN texto", "ALTER TABLE documento DROP COLUMN copias", "DROP TABLE papel",
         "DROP TRIGGER suma_dia_alta", "DROP TRIGGER suma_dia_antes", "DROP TRIGGER suma_dia_despues",
         "DROP VIEW aporte_dia", "DROP TABLE suma_dia", "PRAGMA user_version = 1"});
    for (const char* sentencia : sentencias) ASSERT_EQ(sql(sentencia), SQLITE_OK) << sentencia;
    ASSERT_EQ(configura(), 1);
    EXPECT_EQ(consulta(FiscalVE_GranTotal, 18), "000000000000000600");
    EXPECT_EQ(valorSql("PRAGMA user_version"), "6");
    EXPECT_EQ(valorSql("SELECT count(*) FROM pragma_table_info('documento') WHERE name IN ('texto', 'copias')"), "2");
    // The paper it printed is vouched for again, line by line against the
    // roll; the day's sums are taken from its documents.
    EXPECT_EQ(valorSql("SELECT bytes FROM papel"), std::to_string(leeArchivo(archivo("Papel.txt")).size()));
    EXPECT_EQ(valorSql("SELECT suma_venta_bruta FROM contadores WHERE suma_jornada = 1"), "600");
    EXPECT_TRUE(acepta(FiscalVE_InformeGerencial("Tras la actualizaci\xF3n")));
    EXPECT_TRUE(acepta(FiscalVE_CierraInformeGerencial()));
    EXPECT_TRUE(acepta(FiscalVE_ReduccionZ("", "")));
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000003");
    EXPECT_EQ(valorSql("PRAGMA integrity_check"), "ok");
}

// A printer of version 3 with a day of sales: its index of the day's
// documents is remade without the estado, and the day goes on where it was.
TEST_F(EmuladorMemoria, UnaMemoriaDeLaVersion3SeActualiza) {
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr)));
    std::vector<const char*> sentencias = kDeshaceHastaLaVersion4;
    sentencias.insert(sentencias.end(), {"DROP INDEX documento_jornada",
                                         "CREATE INDEX documento_jornada ON documento (jornada, tipo, estado)",
                                         "PRAGMA user_version = 3"});
    for (const char* sentencia : sentencias) ASSERT_EQ(sql(sentencia), SQLITE_OK) << sentencia;
    ASSERT_EQ(configura(), 1);
    EXPECT_EQ(consulta(FiscalVE_VentaBruta, 18), "000000000000000600");
    EXPECT_EQ(valorSql("PRAGMA user_version"), "6");
    EXPECT_EQ(valorSql("SELECT group_concat(name) FROM pragma_index_info('documento_jornada')"), "jornada,tipo");
    // The receipt left open goes on and closes; the day's totals add it.
    EXPECT_TRUE(acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0")));
    EXPECT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")));
    EXPECT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "1,00")));
    EXPECT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("")));
    EXPECT_EQ(consulta(FiscalVE_VentaBruta, 18), "000000000000000700");
    EXPECT_EQ(valorSql("SELECT suma_venta_bruta FROM contadores WHERE suma_jornada = 1"), "700");
    EXPECT_TRUE(acepta(FiscalVE_ReduccionZ("", "")));
    EXPECT_EQ(valorSql("PRAGMA integrity_check"), "ok");
}

// The paper after the receipt's head, the last line with a time of day.
std::string despuesDeLaHora(const std::string& papel) {
    return papel.substr(papel.find('\n', papel.rfind("HORA: ")) + 1);
}

// A receipt left open under version 5, its items keeping no totals of the
// receipt, goes on under this version: what its items add up to is taken
// from them once, and it ends as the same receipt sold under this version
// from the start, to the cent and to the line of paper.
TEST_F(EmuladorMemoria, UnComprobanteAbiertoDeLaVersion5TerminaIgual) {
    const auto empieza = [] {
        return acepta(FiscalVE_ProgramaAlicuota("16,00", 0)) && abierto() &&
               acepta(FiscalVE_VendeArticulo("1", "Pan", "II", "I", "3", 2, "1,25", "%", "0")) &&
               acepta(FiscalVE_VendeArticulo("2", "Queso", "01", "F", "0,750", 2, "12,40", "%", "5,00")) &&
               acepta(FiscalVE_VendeArticulo("3", "Leche", "FF", "I", "2", 2, "2,10", "$", "0,10")) &&
               acepta(FiscalVE_AnulaArticuloGenerico("1"));
    };
    const auto termina = [this] {
        EXPECT_TRUE(acepta(FiscalVE_VendeArticulo("4", "Arroz", "II", "I", "1", 2, "3,00", "%", "0")));
        EXPECT_TRUE(acepta(FiscalVE_AnulaArticuloAnterior()));
        EXPECT_TRUE(acepta(FiscalVE_VendeArticulo("5", "Caf\xE9", "01", "I", "1", 2, "7,77", "%", "0")));
        const std::string subtotal = consulta(FiscalVE_SubTotal, 14);
        EXPECT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "3,00")));
        EXPECT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "50,00")));
        EXPECT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("")));
        return subtotal +
               valorSql(
                   "SELECT group_concat(venta_bruta || ' ' || descuentos || ' ' || cancelados || ' ' || "
                   "impuesto || ' ' || total || ' ' || cambio) FROM documento") +
               valorSql("SELECT group_concat(grupo || ' ' || base || ' ' || impuesto) FROM documento_grupo") +
               valorSql("SELECT group_concat(monto || ' ' || neto) FROM pago") + consulta(FiscalVE_VentaBruta, 18) +
               despuesDeLaHora(leeArchivo(archivo("Papel.txt")));
    };
    ASSERT_TRUE(empieza());
    const std::string esperado = termina();
    nuevaImpresora();
    ASSERT_EQ(FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1"), 1);
    ASSERT_TRUE(empieza());
    for (const char* sentencia :
         {"ALTER TABLE articulo DROP COLUMN suma_bruto", "ALTER TABLE articulo DROP COLUMN suma_descuento",
          "ALTER TABLE articulo DROP COLUMN suma_cancelado", "ALTER TABLE articulo DROP COLUMN grupos",
          "PRAGMA user_version = 5"})
        ASSERT_EQ(sql(sentencia), SQLITE_OK) << sentencia;
    ASSERT_EQ(configura(), 1);
    EXPECT_EQ(termina(), esperado);
    EXPECT_EQ(valorSql("PRAGMA user_version"), "6");
}

TEST_F(EmuladorMemoria, LaMemoriaFiscalYLaCintaSoloCrecen) {
    ASSERT_TRUE(recibo());
    const std::string lineas = valorSql("SELECT count(*) FROM cinta");
    EXPECT_NE(lineas, "0");
    EXPECT_NE(sql("UPDATE cinta SET texto = 'otro' WHERE linea = 1"), SQLITE_OK);
    EXPECT_NE(sql("DELETE FROM cinta"), SQLITE_OK);
    EXPECT_EQ(valorSql("SELECT count(*) FROM cinta"), lineas);
    ASSERT_EQ(sql("INSERT INTO memoria_fiscal VALUES (1, '2024-03-05 23:00:00', '2024-03-05', 1, 2, 1, 0, 600, 0, "
                  "600, 0, 0, 0, 0, 0, 0, 1, 0, 0, 100, 500, 0)"),
              SQLITE_OK);
    EXPECT_NE(sql("UPDATE memoria_fiscal SET gran_total = 0"), SQLITE_OK);
    EXPECT_NE(sql("DELETE FROM memoria_fiscal"), SQLITE_OK);
    EXPECT_NE(sql("DELETE FROM contadores"), SQLITE_OK);
    // The queries read the record as the Z report will write it.
    Buffer fecha(6), hora(6);
    ASSERT_EQ(FiscalVE_FechaHoraReduccion(fecha.data(), hora.data()), 1);
    EXPECT_EQ(fecha.texto() + hora.texto(), "050324230000");
    EXPECT_EQ(consulta(FiscalVE_GranTotalUltimaReduccionMFD, 18), "000000000000000600");
    EXPECT_EQ(consulta(FiscalVE_FechaMovimientoUltimaReduccionMFD, 6), "050324");
    const std::string datos = consulta(FiscalVE_DatosUltimaReduccion, 665);
    EXPECT_EQ(datos.substr(0, 4 + 6 + 6 + 6 + 6), "0001000002050324230000050324");
}

}  // namespace
}  // namespace prueba
