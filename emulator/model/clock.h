// The printer's clock: the computer's clock plus an offset, which the Z report
// and the test setting "DesfaseReloj" move. Moments are kept as the text
// "AAAA-MM-DD HH:MM:SS" in the printer's local time, which sorts as it reads.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace emulador {

struct Momento {
    int anio = 2000;
    int mes = 1;
    int dia = 1;
    int hora = 0;
    int minuto = 0;
    int segundo = 0;
};

Momento momentoDe(std::time_t instante);
std::time_t instanteDe(const Momento& momento);
Momento relojImpresora(int64_t desfaseSegundos);

// Two digits of a date or time field ("07"), the last two of a year.
std::string dosCifras(int valor);

std::string comoTexto(const Momento& momento);           // "AAAA-MM-DD HH:MM:SS"
std::optional<Momento> deTexto(std::string_view texto);  // the same back
std::string fechaCorta(const Momento& momento);          // "DDMMAA"
std::string horaCorta(const Momento& momento);           // "HHMMSS"
std::string fechaImpresa(const Momento& momento);        // "DD-MM-AAAA"
std::string horaImpresa(const Momento& momento);         // "HH:MM:SS"
bool fechaValida(int anio, int mes, int dia);

}  // namespace emulador
