// A fresh printer on demand: the console's "Nueva impresora…" moves the
// printer's files into a backup folder beside them. The process that had the
// printer open, this one or another, starts a new printer at its next call,
// writes nothing more into the one moved away, and that one keeps every
// command it took, its journal included.
#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

class EmuladorNuevaImpresora : public ImpresoraDePrueba {
  protected:
    std::string respaldo() const { return directorio() + "respaldo-20240305-090507/"; }

    // As the console does it: every file of the printer there is, moved.
    void apartaArchivos() {
        std::filesystem::create_directories(respaldo());
        for (const char* nombre :
             {"FISCALVE32.db", "FISCALVE32.db-wal", "FISCALVE32.db-shm", "Papel.txt", "FISCALVE32.log", "Status.txt"})
            if (std::filesystem::exists(archivo(nombre))) std::filesystem::rename(archivo(nombre), respaldo() + nombre);
    }

    // A statement on the printer moved aside, read with its journal.
    std::string enElRespaldo(const std::string& sentencia) {
        sqlite3* db = nullptr;
        std::string valor = "(sin abrir)";
        if (sqlite3_open_v2((respaldo() + "FISCALVE32.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sentencia.c_str(), -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW)
                valor = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return valor;
    }

    static constexpr const char* kRecibosCerrados =
        "SELECT count(*) FROM documento WHERE tipo = 'factura' AND cerrado != ''";
};

TEST_F(EmuladorNuevaImpresora, LosArchivosApartadosDejanPasoAUnaImpresoraNueva) {
    for (const bool recarga : {false, true}) {
        SCOPED_TRACE(recarga ? "with a reload" : "without a reload");
        nuevaImpresora();
        ASSERT_TRUE(recibo());
        ASSERT_TRUE(recibo());
        ASSERT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000002");
        apartaArchivos();
        if (recarga) {
            ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
        }

        EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000000");
        ASSERT_TRUE(recibo());
        EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000001");
        EXPECT_EQ(valorSql(kRecibosCerrados), "1");
        EXPECT_TRUE(papelIgualALaCinta());
        // The printer moved aside holds its two receipts and nothing after.
        EXPECT_EQ(enElRespaldo("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(enElRespaldo(kRecibosCerrados), "2");
        std::filesystem::remove_all(respaldo());
    }
}

// Two points of sale drive the printer when its files are moved aside: the
// other one starts the new printer at its next call and sells on it; this
// one, at its next call, lets its store go and finds that new printer.
TEST_F(EmuladorNuevaImpresora, CadaProcesoPasaALaImpresoraNuevaEnSuProximaLlamada) {
    Turnos puntoDeVenta(temporal_.ruta() + "turnos/", "nueva");
    ASSERT_TRUE(puntoDeVenta.listo(1));
    ASSERT_TRUE(recibo());
    ASSERT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000002");
    apartaArchivos();
    puntoDeVenta.sigue(1);
    EXPECT_EQ(puntoDeVenta.fin(), 0) << "see the helper's line above";
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000001");
    ASSERT_TRUE(recibo());
    EXPECT_EQ(valorSql(kRecibosCerrados), "2");
    EXPECT_EQ(valorSql("PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(papelIgualALaCinta());
    EXPECT_EQ(enElRespaldo(kRecibosCerrados), "2");
    EXPECT_EQ(enElRespaldo("PRAGMA integrity_check"), "ok");
}

// A process keeps the paper and Status.txt open from one call to the next:
// one of them moved aside alone while the printer is in use is not written
// any more; the next call writes the file at its name (the paper again from
// the roll), and what was moved aside stays as it was. A link put in the
// place of Status.txt is replaced, as ever, not written through.
TEST_F(EmuladorNuevaImpresora, UnArchivoApartadoSoloNoSeSigueEscribiendo) {
    struct Caso {
        const char* nombre;
        const char* archivo;
        bool enlace;  // a link to the file moved aside, in its place
    };
    const Caso casos[] = {
        {"el papel apartado", "Papel.txt", false},
        {"el estado apartado", "Status.txt", false},
        {"el estado cambiado por un enlace", "Status.txt", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaImpresora();
        ASSERT_TRUE(recibo());
        const std::string aparte = archivo("aparte.txt");
        std::filesystem::rename(archivo(c.archivo), aparte);
        if (c.enlace) std::filesystem::create_symlink(aparte, archivo(c.archivo));
        const std::string antes = leeArchivo(aparte);
        ASSERT_TRUE(recibo());
        EXPECT_EQ(leeArchivo(aparte), antes);
        EXPECT_FALSE(std::filesystem::is_symlink(archivo(c.archivo)));
        EXPECT_NE(leeArchivo(archivo("Status.txt")).find("FiscalVE_FinalizarCierreCupon"), std::string::npos);
        EXPECT_TRUE(papelIgualALaCinta());
        std::filesystem::remove(aparte);
    }
}

}  // namespace
}  // namespace prueba
