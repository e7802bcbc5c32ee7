// The emulated printer's own recording ("Sesion" in section "Emulador"), read
// back with the console's session reader: every call it serves is one line
// of docs/sesiones.md, whatever program made it and however many processes
// record at once.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <chrono>

#include "console/core/execution_cycle.h"
#include "console/core/return_messages.h"
#include "console/core/session_format.h"
#include "tests/emulator/all_calls.h"

namespace prueba {
namespace {

int64_t ahoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class EmuladorSesion : public ImpresoraDePrueba {
  protected:
    std::string sesion() const { return directorio() + "sesion.jsonl"; }

    // Every line of the session, each read as the console reads it.
    std::vector<RegistroLlamada> registros(const std::string& ruta) {
        const std::string texto = leeArchivo(ruta);
        EXPECT_TRUE(texto.empty() || texto.back() == '\n') << "a last line cut short";
        std::vector<RegistroLlamada> leidos;
        for (const std::string& linea : lineasDe(texto)) {
            QString error;
            auto r = registroDeLinea(QByteArray::fromStdString(linea), &error);
            EXPECT_TRUE(r.has_value()) << linea << "\n" << error.toStdString();
            if (r) leidos.push_back(std::move(*r));
        }
        return leidos;
    }

    // What FiscalVE_RetornoImpresoraMFD hands out now, or nothing when it
    // answers no status.
    static std::optional<EstadoImpresora> estadoAhora() {
        EstadoImpresora e{};
        if (FiscalVE_RetornoImpresoraMFD(&e[0], &e[1], &e[2], &e[3]) != 1) return std::nullopt;
        return e;
    }
};

// Each of the 83 functions called as the console calls it: the library's
// version and the status call are left out (the status is in every record);
// every other call is a record of origin "biblioteca" that fits its
// function's signature, with its return code and words, the status the
// status call hands out right after it, and every buffer whole.
TEST_F(EmuladorSesion, CadaLlamadaServidaEsUnRegistroQueLaConsolaLee) {
    struct Esperado {
        std::string funcion;
        int32_t retorno;
        std::optional<EstadoImpresora> estado;
    };
    const int64_t inicio = ahoraMs();
    // A name relative to the configuration file's directory.
    ASSERT_EQ(configura("Sesion=sesion.jsonl"), 1);
    std::vector<Esperado> esperados{{"FiscalVE_ReloadINIFile", 1, estadoAhora()}};
    for (const Llamada& llamada : todasLasLlamadas()) {
        bool intactos = false;
        const int32_t retorno = llamada.llama(intactos);
        if (llamada.nombre == "VersionDll" || llamada.nombre == "RetornoImpresoraMFD") continue;
        esperados.push_back({"FiscalVE_" + llamada.nombre, retorno, estadoAhora()});
    }
    const int64_t fin = ahoraMs();

    const auto leidos = registros(temporal_.ruta() + "config/fiscalve32/sesion.jsonl");
    ASSERT_EQ(leidos.size(), esperados.size());
    for (std::size_t i = 0; i < leidos.size(); ++i) {
        const RegistroLlamada& r = leidos[i];
        const Esperado& e = esperados[i];
        SCOPED_TRACE(e.funcion);
        EXPECT_EQ(r.origen, OrigenLlamada::Biblioteca);
        EXPECT_TRUE(r.nodo.isEmpty());
        EXPECT_TRUE(r.ranuras.empty());
        EXPECT_EQ(r.funcion, e.funcion);
        EXPECT_EQ(r.retorno, e.retorno);
        EXPECT_EQ(r.mensaje, e.retorno == 1 ? QString() : MensajeRetorno(e.retorno));
        EXPECT_EQ(r.retornoEstado, std::nullopt);
        EXPECT_EQ(r.estado, e.estado);
        QString error;
        EXPECT_TRUE(argumentosEncajan(r.funcion, r.argumentos, &error)) << error.toStdString();
        std::vector<std::size_t> anchos;
        for (const auto& a : r.argumentos)
            if (a.clase == ArgumentoPasado::Clase::Buffer) anchos.push_back(static_cast<std::size_t>(a.ancho) + 1);
        ASSERT_EQ(r.respuestas.size(), anchos.size());
        for (std::size_t k = 0; k < anchos.size(); ++k) EXPECT_EQ(r.respuestas[k].size(), anchos[k]);
        EXPECT_GE(r.cuando, inicio - 1000);
        EXPECT_LE(r.cuando, fin + 1000);
        EXPECT_GE(r.duracionUs, 0);
    }
}

// Texts keep every byte (quotes, backslashes, control bytes and the bytes
// Windows-1252 leaves undefined); a null text is "nulo"; each buffer is its
// n+1 bytes as the console would hold it: the answer, its zero byte and the
// blanks after it, or only blanks where nothing was answered.
TEST_F(EmuladorSesion, TextosYRespuestasQuedanByteAByte) {
    ASSERT_EQ(configura("Sesion=" + sesion()), 1);
    const std::string descripcion = "Caf\xE9 \"con\" \\leche\\ \x81\x9D\t\x01 ~";
    FiscalVE_VendeArticulo("1", descripcion.c_str(), "FF", "I", "1", 3, "1,00", "%", nullptr);
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0")));
    Buffer subtotal(14), cliche(186);
    ASSERT_EQ(FiscalVE_SubTotal(subtotal.data()), 1);
    ASSERT_EQ(FiscalVE_ClichePropietario(cliche.data()), 1);
    ASSERT_EQ(FiscalVE_SubTotal(nullptr), -2);

    const auto r = registros(sesion());
    ASSERT_EQ(r.size(), 6u);
    const auto& rechazada = r[1].argumentos;
    ASSERT_EQ(rechazada.size(), 9u);
    EXPECT_EQ(rechazada[1].clase, ArgumentoPasado::Clase::Texto);
    EXPECT_EQ(rechazada[1].bytes, descripcion);
    EXPECT_EQ(rechazada[5].clase, ArgumentoPasado::Clase::Entero);
    EXPECT_EQ(rechazada[5].entero, 3);
    EXPECT_EQ(rechazada[8].clase, ArgumentoPasado::Clase::Nulo);
    EXPECT_EQ(r[1].retorno, -2);
    EXPECT_EQ(r[3].respuestas, std::vector<std::string>{std::string(subtotal.data(), 15)});
    EXPECT_EQ(r[4].respuestas, std::vector<std::string>{std::string(cliche.data(), 187)});
    EXPECT_NE(r[4].respuestas[0].find('\0'), 186u) << "an answer shorter than its buffer";
    EXPECT_EQ(r[5].respuestas, std::vector<std::string>{std::string(15, ' ')});
}

// Points of sale in processes of their own record into one file at once:
// every line is whole, and every receipt each of them closed is there.
TEST_F(EmuladorSesion, VariosProcesosGrabanLineasEnteras) {
    constexpr int kProcesos = 3, kRecibos = 4;
    ASSERT_EQ(configura("Sesion=" + sesion()), 1);
    std::vector<pid_t> procesos;
    procesos.reserve(kProcesos);
    for (int i = 0; i < kProcesos; ++i)
        procesos.push_back(lanza(std::to_string(kRecibos) + "@" + directorio() + "turno.lock", "turnos"));
    for (const pid_t p : procesos) {
        ASSERT_GT(p, 0);
        EXPECT_EQ(espera(p), 0);
    }
    int cerrados = 0;
    for (const RegistroLlamada& r : registros(sesion()))
        cerrados += r.funcion == "FiscalVE_FinalizarCierreCupon" && r.estado && (*r.estado)[0] == 6;
    EXPECT_EQ(cerrados, kProcesos * kRecibos);
}

// A session file that cannot be written changes nothing of the calls; the
// log (Windows-1252) says why.
TEST_F(EmuladorSesion, UnaSesionQueNoSePuedeEscribirNoCambiaLasLlamadas) {
    std::filesystem::create_directories(directorio() + "un-directorio");
    ASSERT_EQ(configura("Sesion=" + directorio() + "un-directorio"), 1);
    EXPECT_TRUE(recibo());
    EXPECT_NE(leeArchivo(archivo("FISCALVE32.log")).find("ERROR: no se pudo abrir la sesi\xF3n " + directorio()),
              std::string::npos);
}

}  // namespace
}  // namespace prueba
