// The download file and its conversions: what is written reads back the
// same, any change to it is caught by the checksum, and nothing half written
// ever stands under the final name.
#include "emulator/output/audit_roll_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace emulador {
namespace {

// Each test gets its own fresh directory from mkdtemp, and TearDown removes it with everything in
// it, so file names can repeat across tests.
class EmuladorArchivoCinta : public ::testing::Test {
  protected:
    std::string dir_;
    void SetUp() override {
        std::string plantilla = (std::filesystem::temp_directory_path() / "cinta-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the template is a writable
        // std::string. A null return fails the test before any path is used.
        ASSERT_TRUE(::mkdtemp(plantilla.data()));
        // Ends in a slash so that file names are joined by plain string concatenation.
        dir_ = plantilla + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string lee(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    static void escribe(const std::string& ruta, const std::string& contenido) {
        // The temporary stream is flushed and closed at the end of the statement, before anything
        // reads the file.
        std::ofstream(ruta, std::ios::binary | std::ios::trunc) << contenido;
    }

    // Serial, memory serial, user, selection and generation time, in the order the file's SERIAL,
    // SERIAL_MEMORIA, USUARIO, SELECCION and GENERADO lines show them.
    const CabeceraCinta cabecera_{"1FC1300001", "MF1FC1300001", 1, "TODO", "2024-03-05 09:05:07"};

    std::string descarga(int lineas) {
        const std::string ruta = dir_ + "rollo.mfd";
        ArchivoNuevo archivo(ruta);
        EXPECT_TRUE(archivo.abierto());
        EscritorCinta escritor(archivo, cabecera_);
        for (int i = 1; i <= lineas; ++i)
            escritor.linea({i, 1 + i / 10, "2024-03-05 09:05:07", "linea {\\} \xC1 " + std::to_string(i)});
        escritor.termina();
        // Only confirma puts the file under its final name, as NadaAMediasBajoElNombreFinal shows.
        EXPECT_TRUE(archivo.confirma());
        return ruta;
    }

    // Reads the file back: the lines, or -1 at the first sign of damage.
    static int relee(const std::string& ruta) {
        LectorCinta lector(ruta);
        CabeceraCinta c;
        if (!lector.leeCabecera(c)) return -1;
        LineaCinta l;
        int n = 0;
        // Counts Linea results until Fin. A Danado anywhere, even after good lines, turns the
        // whole result into -1.
        for (;;) {
            const auto r = lector.siguiente(l);
            if (r == LectorCinta::Resultado::Fin) return n;
            if (r == LectorCinta::Resultado::Danado) return -1;
            ++n;
        }
    }
};

TEST_F(EmuladorArchivoCinta, Crc32DeReferencia) {
    EXPECT_EQ(crc32(0, "123456789"), 0xCBF43926u);
    // Passing an earlier result as the first argument continues it, so two pieces give the same
    // value as the whole string.
    EXPECT_EQ(crc32(crc32(0, "12345"), "6789"), 0xCBF43926u);
    EXPECT_EQ(crc32(0, ""), 0u);
}

// A download written before the checksum came from zlib: the same bytes are
// written today and still verify, so files already kept stay readable.
TEST_F(EmuladorArchivoCinta, UnaDescargaDeAntesSigueVerificando) {
    // The closing FIN line carries the line count, 3, followed by a checksum.
    const std::string deAntes =
        "FISCALVE32 ROLLO DE AUDITORIA 1\nSERIAL 1FC1300001\nSERIAL_MEMORIA MF1FC1300001\nUSUARIO 1\n"
        "SELECCION TODO\nGENERADO 2024-03-05 09:05:07\n"
        "L\t1\t000001\t2024-03-05 09:05:07\t          EMULADOR DE IMPRESORA FISCAL\n"
        "L\t2\t000001\t2024-03-05 09:05:07\tRAZ\xD3N SOCIAL: Nombre Apellido\n"
        "L\t3\t000002\t2024-03-05 09:06:10\tTOTAL                                    Bs 3,64\n"
        "FIN 3 4590fff7\n";
    const std::string ruta = dir_ + "antes.mfd";
    escribe(ruta, deAntes);
    EXPECT_EQ(relee(ruta), 3);

    const std::string hoy = dir_ + "hoy.mfd";
    {
        ArchivoNuevo archivo(hoy);
        EscritorCinta escritor(archivo, cabecera_);
        escritor.linea({1, 1, "2024-03-05 09:05:07", "          EMULADOR DE IMPRESORA FISCAL"});
        escritor.linea({2, 1, "2024-03-05 09:05:07", "RAZ\xD3N SOCIAL: Nombre Apellido"});
        escritor.linea({3, 2, "2024-03-05 09:06:10", "TOTAL                                    Bs 3,64"});
        escritor.termina();
        ASSERT_TRUE(archivo.confirma());
    }
    // Byte-for-byte equality pins today's header, line layout and checksum to the kept file.
    EXPECT_EQ(lee(hoy), deAntes);
}

TEST_F(EmuladorArchivoCinta, LoEscritoSeLeeIgual) {
    const std::string ruta = descarga(25);
    const std::string contenido = lee(ruta);
    EXPECT_TRUE(contenido.starts_with("FISCALVE32 ROLLO DE AUDITORIA 1\nSERIAL 1FC1300001\n"));
    // A record is L, the line number, coo padded to six digits, the time and the text, separated
    // by tabs.
    EXPECT_NE(contenido.find("\nL\t7\t000001\t2024-03-05 09:05:07\tlinea {\\} \xC1 7\n"), std::string::npos);
    EXPECT_NE(contenido.find("\nFIN 25 "), std::string::npos);
    LectorCinta lector(ruta);
    CabeceraCinta c;
    ASSERT_TRUE(lector.leeCabecera(c));
    EXPECT_EQ(c.serial, "1FC1300001");
    EXPECT_EQ(c.serialMemoria, "MF1FC1300001");
    EXPECT_EQ(c.usuario, 1);
    EXPECT_EQ(c.seleccion, "TODO");
    LineaCinta l;
    ASSERT_EQ(lector.siguiente(l), LectorCinta::Resultado::Linea);
    EXPECT_EQ(l.linea, 1);
    EXPECT_EQ(l.coo, 1);
    EXPECT_EQ(l.texto, "linea {\\} \xC1 1");
    EXPECT_EQ(relee(ruta), 25);
}

// Any byte changed, a line dropped, the file cut or lengthened: refused.
TEST_F(EmuladorArchivoCinta, CualquierCambioSeDetecta) {
    const std::string original = lee(descarga(10));
    const std::string ruta = dir_ + "rollo.mfd";
    const std::size_t linea3 = original.find("\nL\t3\t");
    const std::size_t linea4 = original.find("\nL\t4\t");
    std::string cambiado = original;
    cambiado[linea3 + 20] ^= 0x01;
    const std::vector<std::string> danados = {
        cambiado,
        original.substr(0, linea3) + original.substr(linea4),    // a line dropped
        original.substr(0, original.size() - 5),                 // cut
        original + "L\t99\t000001\t2024-03-05 09:05:07\tmas\n",  // lengthened
        original.substr(0, original.find("FIN ")),               // no closing line
        "otra cosa\n",
        "",
    };
    for (std::size_t i = 0; i < danados.size(); ++i) {
        escribe(ruta, danados[i]);
        // The index in the failure message names which damaged form was read without error.
        EXPECT_EQ(relee(ruta), -1) << i;
    }
    escribe(ruta, original);
    EXPECT_EQ(relee(ruta), 10);
    // A missing file fails at the header and also reads as -1.
    EXPECT_EQ(relee(dir_ + "no-existe.mfd"), -1);
}

TEST_F(EmuladorArchivoCinta, NadaAMediasBajoElNombreFinal) {
    const std::string ruta = dir_ + "rollo.mfd";
    escribe(ruta, "anterior");
    {
        ArchivoNuevo archivo(ruta);
        // Written but never confirmed, so on destruction the earlier file must remain exactly as
        // it was.
        archivo.escribe(std::string(200000, 'x'));
        EXPECT_EQ(lee(ruta), "anterior");  // unconfirmed: the old file still stands
    }
    EXPECT_EQ(lee(ruta), "anterior");
    // Only one entry remains in the directory, so nothing from the unconfirmed write is left
    // beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
    // A path whose directory does not exist opens nothing, and confirming it then fails.
    ArchivoNuevo sinDirectorio(dir_ + "no/existe/rollo.mfd");
    EXPECT_FALSE(sinDirectorio.abierto());
    EXPECT_FALSE(sinDirectorio.confirma());
}

TEST_F(EmuladorArchivoCinta, RtfEscapaLoQueElFormatoReserva) {
    const std::string ruta = dir_ + "rollo.rtf";
    {
        ArchivoNuevo archivo(ruta);
        EscritorConversion rtf(archivo, FormatoTexto::Rtf);
        rtf.cabecera(cabecera_, "TODO EL ROLLO");
        rtf.linea("  {llave} \\barra\\ caf\xE9");
        rtf.termina();
        ASSERT_TRUE(archivo.confirma());
    }
    const std::string contenido = lee(ruta);
    EXPECT_TRUE(contenido.starts_with("{\\rtf1\\ansi\\ansicpg1252"));
    // Braces and backslashes gain a backslash, bytes above 127 become \'hh hex escapes, and each
    // line ends with \par.
    EXPECT_NE(contenido.find("  \\{llave\\} \\\\barra\\\\ caf\\'e9\\par\n"), std::string::npos);
    EXPECT_NE(contenido.find("{\\b ROLLO DE AUDITOR\\'cdA}\\par"), std::string::npos);
    EXPECT_TRUE(contenido.ends_with("\\par\n}\n"));
    int llaves = 0;
    // Brace depth scan: the character after each backslash is skipped, so escaped braces do not
    // count. The depth must never go negative and must end at zero.
    for (std::size_t i = 0; i < contenido.size(); ++i) {
        if (contenido[i] == '\\') {
            ++i;
            continue;
        }
        llaves += contenido[i] == '{' ? 1 : contenido[i] == '}' ? -1 : 0;
        ASSERT_GE(llaves, 0);
    }
    EXPECT_EQ(llaves, 0);
}

}  // namespace
}  // namespace emulador
