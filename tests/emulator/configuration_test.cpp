// The library's settings and its conditions: the configuration file and the
// emulator switch, faults on demand, the files it writes, the exported symbols.
#include <dlfcn.h>

#include <filesystem>
#include <thread>

#include "library/function_list.h"
#include "tests/emulator/all_calls.h"
#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorConfiguracion = ImpresoraDePrueba;

// With the configuration file removed, the library keeps the settings it already read until a
// reload, so the first call still succeeds and only the reload answers -4.
TEST_F(EmuladorConfiguracion, SinArchivoTodaFuncionMenosLaVersionResponde4) {
    std::filesystem::remove(rutaIni());
    // Read at the first call and at each reload: until the reload the
    // library goes on with what it read.
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("12,00", 0), 1);
    EXPECT_EQ(FiscalVE_ReloadINIFile(), -4);
    // Every call must leave its buffers untouched. Each must answer -4, except VersionDll, which
    // answers 1 without reading the configuration.
    for (const Llamada& llamada : todasLasLlamadas()) {
        bool intactos = false;
        const int32_t r = llamada.llama(intactos);
        EXPECT_TRUE(intactos) << llamada.nombre;
        EXPECT_EQ(r, llamada.nombre == "VersionDll" ? 1 : -4) << llamada.nombre;
    }
    // The file back in place: the printer answers again, without a reload.
    escribirArchivo(rutaIni(), "[Sistema]\nPath=" + directorio() + "\nEmulMFD=1\n");
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("16,00", 0), 1);
}

TEST_F(EmuladorConfiguracion, LaVersionSiempreCabeEnNueveBlancos) {
    // "1.0.0" takes five of the eight places, and intacto() checks that nothing was written past
    // them.
    Buffer b(8);
    EXPECT_EQ(FiscalVE_VersionDll(b.data()), 1);
    EXPECT_TRUE(b.intacto());
    EXPECT_EQ(b.texto(), "1.0.0");
    // With no buffer to write the version into, the call answers -2.
    EXPECT_EQ(FiscalVE_VersionDll(nullptr), -2);
}

// Without the emulator there is no printer on the port: -5 when the port
// cannot be opened, -6 when it can but nothing answers.
TEST_F(EmuladorConfiguracion, SinEmuladorResponde5O6SegunLaPuerta) {
    struct Caso {
        const char* puerta;
        int32_t retorno;
    };
    // /dev/null can be opened but never answers, so it gives -6. A missing device, an empty name
    // and the Windows port names cannot be opened, so they give -5.
    const Caso casos[] = {{"/dev/null", -6}, {"/no/existe/tty", -5}, {"", -5}, {"COM200", -5}, {"LPT1", -5}};
    for (const Caso& c : casos) {
        escribirArchivo(rutaIni(), "[Sistema]\nPuerta=" + std::string(c.puerta) + "\nPath=" + directorio() +
                                       "\nLog=1\nEmulMFD=0\n");
        // The reload itself opens the port, so it already returns the case's code.
        EXPECT_EQ(FiscalVE_ReloadINIFile(), c.retorno) << c.puerta;
        for (const Llamada& llamada : todasLasLlamadas()) {
            // VersionDll needs no printer, and a reload would reopen the port, so both are left
            // out of the per-call check.
            if (llamada.nombre == "VersionDll" || llamada.nombre == "ReloadINIFile") continue;
            bool intactos = false;
            EXPECT_EQ(llamada.llama(intactos), c.retorno) << c.puerta << " " << llamada.nombre;
        }
    }
    // Without the emulator, no database is ever created in the printer's directory.
    EXPECT_FALSE(std::filesystem::exists(archivo("FISCALVE32.db")));
}

TEST_F(EmuladorConfiguracion, ApagadaTodoResponde6HastaQueSeEnciende) {
    // configura() writes the extra key and reloads, returning the reload's answer: -6 while the
    // printer is switched off.
    ASSERT_EQ(configura("Apagada=1"), -6);
    for (const Llamada& llamada : todasLasLlamadas()) {
        if (llamada.nombre == "VersionDll" || llamada.nombre == "ReloadINIFile") continue;
        bool intactos = false;
        EXPECT_EQ(llamada.llama(intactos), -6) << llamada.nombre;
    }
    // Switching it back on takes effect at the next reload, and printing commands work again at
    // once.
    EXPECT_EQ(configura("Apagada=0"), 1);
    EXPECT_EQ(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), 1);
}

// Every function does its job: on a healthy printer none answers -1, the
// library's own failure, nor "COMANDO INVÁLIDO".
TEST_F(EmuladorConfiguracion, NingunaFuncionFaltaPorHacer) {
    for (const Llamada& llamada : todasLasLlamadas()) {
        bool intactos = false;
        EXPECT_NE(llamada.llama(intactos), -1) << llamada.nombre;
        // An ST3 of 1 marks a command the printer did not accept as valid.
        EXPECT_NE(ultimoEstado().st3, 1) << llamada.nombre;
    }
    // A healthy run writes no line containing " ERROR: " to the log.
    EXPECT_EQ(leeArchivo(archivo("FISCALVE32.log")).find(" ERROR: "), std::string::npos);
}

// Every function, on a fresh printer, in the console's order, twice: none
// writes past its buffer, and none answers anything but a code that the
// console can word.
TEST_F(EmuladorConfiguracion, CadaFuncionRespetaSusBuffers) {
    // The second round runs on the state the first round left, such as open documents and
    // programmed rates.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const Llamada& llamada : todasLasLlamadas()) {
            bool intactos = false;
            const int32_t r = llamada.llama(intactos);
            EXPECT_TRUE(intactos) << llamada.nombre;
            // Refusals such as -2, -3, -24, -25 and -28 are allowed. Any other code, including -1,
            // fails the test.
            EXPECT_TRUE(r == 1 || r == -2 || r == -3 || r == -24 || r == -25 || r == -28) << llamada.nombre << " " << r;
        }
    }
}

// Each case pairs one fault key with the ST1 bits every answer carries and the ST3 a printing
// command gets.
struct CasoFalla {
    const char* clave;
    int32_t st1;           // bits on every answer
    int32_t st3Impresion;  // what a printing command gets (0: accepted)
};

TEST_F(EmuladorConfiguracion, FallasADemanda) {
    const CasoFalla casos[] = {
        {"Papel=poco", 0x40, 0},   {"Papel=AGOTADO", 0x80, 11}, {"Tapa=1", 0, 12},
        {"ErrorReloj=1", 0x20, 0}, {"Demora=1", 0, 0},
    };
    for (const CasoFalla& c : casos) {
        // Each case starts from an empty directory, so one fault's paper or document cannot affect
        // the next case.
        std::filesystem::remove_all(directorio());
        ASSERT_EQ(configura(c.clave), 1) << c.clave;
        EXPECT_EQ(FiscalVE_ProgramaAlicuota("12,00", 0), 1) << c.clave;
        Estado e = ultimoEstado();
        // A programming command is acknowledged with ACK 6 whatever fault is set.
        EXPECT_EQ(e.ack, 6) << c.clave;
        EXPECT_EQ(e.st1, c.st1) << c.clave;
        EXPECT_EQ(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), 1);
        e = ultimoEstado();
        // A refused printing command gets ACK 21 along with its ST3. For example, Tapa=1 gives 21
        // and 12, while Demora=1 gives 6 and 0.
        EXPECT_EQ(e.ack, c.st3Impresion ? 21 : 6) << c.clave;
        EXPECT_EQ(e.st3, c.st3Impresion) << c.clave;
        // Masking with 0xE0 keeps only the fault bits 0x20, 0x40 and 0x80. This ignores the lower
        // ST1 bits that an opened receipt may set.
        EXPECT_EQ(e.st1 & 0xE0, c.st1) << c.clave;
        Estado ahora;
        // A status query made separately reports the same fault bits.
        EXPECT_EQ(FiscalVE_VerificaEstadoImpresoraMFD(&ahora.ack, &ahora.st1, &ahora.st2, &ahora.st3), 1);
        EXPECT_EQ(ahora.st1 & 0xE0, c.st1) << c.clave;
    }
    // Faults are read again at reload: the paper is back.
    ASSERT_EQ(configura(), 1);
    EXPECT_EQ(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "", ""), 1);
    EXPECT_EQ(ultimoEstado().ack, 6);
}

TEST_F(EmuladorConfiguracion, ConElRetornoExtendidoApagadoST3EsCero) {
    // "0" turns the extended return off.
    ASSERT_EQ(FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("0"), 1);
    EXPECT_EQ(FiscalVE_FinalizarCierreCupon("x"), 1);
    Estado e = ultimoEstado();
    // Closing with no receipt open is refused with ACK 21. With the extended return off, ST3 stays
    // 0 and the refusal shows only in ST2 bit 0x01.
    EXPECT_EQ(e.ack, 21);
    EXPECT_EQ(e.st3, 0);
    EXPECT_EQ(e.st2 & 0x01, 0x01);
    ASSERT_EQ(FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1"), 1);
    EXPECT_EQ(FiscalVE_FinalizarCierreCupon("x"), 1);
    // With the extended return back on, the same refusal carries ST3 8.
    EXPECT_EQ(ultimoEstado().st3, 8);
    // Only "0" and "1" are accepted; other text or a null pointer answers -2.
    EXPECT_EQ(FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("si"), -2);
    EXPECT_EQ(FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD(nullptr), -2);
}

TEST_F(EmuladorConfiguracion, ElEstadoEnPalabrasVaAStatusTxt) {
    EXPECT_EQ(FiscalVE_FinalizarCierreCupon("x"), 1);
    const std::string estado = leeArchivo(archivo("Status.txt"));
    EXPECT_NE(estado.find("FiscalVE_FinalizarCierreCupon"), std::string::npos);
    EXPECT_NE(estado.find("ACK: 21"), std::string::npos);
    EXPECT_NE(estado.find("ST3: 8 CUP\xD3N FISCAL CERRADO"), std::string::npos);  // Windows-1252
    EXPECT_NE(estado.find("El comando de env\xEDo no se ejecut\xF3."), std::string::npos);
}

// A status that cannot be written leaves the command undone: -8.
TEST_F(EmuladorConfiguracion, SinStatusTxtEscribibleResponde8YNoHaceNada) {
    // A directory in place of Status.txt makes the status file impossible to write.
    std::filesystem::create_directories(archivo("Status.txt"));
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("12,00", 0), -8);
    std::filesystem::remove(archivo("Status.txt"));
    // The rate table still starts with "0000", which proves the command was not carried out.
    EXPECT_EQ(consulta(FiscalVE_RetornoAlicuotas, 79).substr(0, 4), "0000");
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("12,00", 0), 1);
    // "12,00" is stored as the four digits "1200".
    EXPECT_EQ(consulta(FiscalVE_RetornoAlicuotas, 79).substr(0, 4), "1200");
}

TEST_F(EmuladorConfiguracion, UnPathQueNoExisteResponde8) {
    // The reload succeeds even though Path names a directory that does not exist. The failure only
    // shows when a command needs its files.
    escribirArchivo(rutaIni(), "[Sistema]\nPath=" + temporal_.ruta() + "no-existe\nLog=1\nEmulMFD=1\n");
    EXPECT_EQ(FiscalVE_ReloadINIFile(), 1);
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("12,00", 0), -8);
    // The library does not create the missing directory.
    EXPECT_FALSE(std::filesystem::exists(temporal_.ruta() + "no-existe"));
}

TEST_F(EmuladorConfiguracion, SinPathLosArchivosVanJuntoAlIni) {
    escribirArchivo(rutaIni(), "[Sistema]\nPath=\nLog=1\nEmulMFD=1\n");
    ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("12,00", 0), 1);
    // An empty Path puts the database, Status.txt and the log in the directory of the
    // configuration file.
    const std::string junto = std::filesystem::path(rutaIni()).parent_path().string() + "/";
    EXPECT_TRUE(std::filesystem::exists(junto + "FISCALVE32.db"));
    EXPECT_TRUE(std::filesystem::exists(junto + "Status.txt"));
    EXPECT_TRUE(std::filesystem::exists(junto + "FISCALVE32.log"));
}

TEST_F(EmuladorConfiguracion, ElLogTieneUnaLineaPorLlamada) {
    std::filesystem::remove(archivo("FISCALVE32.log"));
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("12,00", 0), 1);
    // The null code is refused with -2, yet it still gets a log line, written as NULL with ACK 21.
    EXPECT_EQ(FiscalVE_VendeArticulo(nullptr, "Pan", "FF", "I", "1", 2, "1,00", "%", "0"), -2);
    Buffer b(18);
    EXPECT_EQ(FiscalVE_GranTotal(b.data()), 1);
    const std::vector<std::string> lineas = lineasDe(leeArchivo(archivo("FISCALVE32.log")));
    // Each call, accepted or refused, adds exactly one line.
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_NE(lineas[0].find("FiscalVE_ProgramaAlicuota(\"12,00\", 0) = 1 ACK=6 ST1=0 ST2=0 ST3=0"), std::string::npos);
    EXPECT_NE(lineas[1].find("FiscalVE_VendeArticulo(NULL, \"Pan\""), std::string::npos);
    EXPECT_NE(lineas[1].find(") = -2 ACK=21"), std::string::npos);
    // A buffer argument is logged as &buffer, and what the call wrote into it follows the "->".
    EXPECT_NE(lineas[2].find("FiscalVE_GranTotal(&buffer) = 1 ACK=6 ST1=0 ST2=0 ST3=0 -> \"000000000000000000\""),
              std::string::npos);

    // After Log=0 and a reload, calls no longer create the log.
    escribirArchivo(rutaIni(), "[Sistema]\nPath=" + directorio() + "\nLog=0\nEmulMFD=1\n");
    ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
    std::filesystem::remove(archivo("FISCALVE32.log"));
    EXPECT_EQ(FiscalVE_GranTotal(b.data()), 1);
    EXPECT_FALSE(std::filesystem::exists(archivo("FISCALVE32.log")));
}

TEST_F(EmuladorConfiguracion, ElLogNoDejaPasarBytesDeControlNiTextosEnormes) {
    std::filesystem::remove(archivo("FISCALVE32.log"));
    const std::string enorme(100000, 'x');
    // The 100000-character text is refused. Its log line must still stay under 400 characters.
    EXPECT_EQ(FiscalVE_ModificaDescripcion(enorme.c_str()), -2);
    EXPECT_EQ(FiscalVE_ModificaDescripcion("a\nb\x01"), -2);
    const std::vector<std::string> lineas = lineasDe(leeArchivo(archivo("FISCALVE32.log")));
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_LT(lineas[0].size(), 400u);
    // The newline and the 0x01 byte are written as \xHH, so the call stays on one log line.
    EXPECT_NE(lineas[1].find("\"a\\x0Ab\\x01\""), std::string::npos);
}

TEST(EmuladorSimbolos, LaLibreriaExportaLasOchentaYTresFunciones) {
    // RTLD_NOW resolves every symbol at load time, so an unresolved reference makes dlopen fail.
    void* biblioteca = ::dlopen(EMULADOR_LIBRERIA, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(biblioteca, nullptr) << ::dlerror();
    int encontradas = 0;
// For each entry of FISCALVE_FUNCTIONS, the macro looks up the FiscalVE_-prefixed symbol and
// counts it. The count must come to 83.
#define BUSCA(nombre, ...)                                                               \
    EXPECT_NE(::dlsym(biblioteca, "FiscalVE_" #nombre), nullptr) << "FiscalVE_" #nombre; \
    ++encontradas;
    FISCALVE_FUNCTIONS(BUSCA)
#undef BUSCA
    EXPECT_EQ(encontradas, 83);
    ::dlclose(biblioteca);
}

}  // namespace
}  // namespace prueba
