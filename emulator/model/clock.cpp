/*
 * Converts between time_t values and Momento fields in local time, reads the printer clock as the
 * system clock plus an offset, and writes or parses a Momento as fixed-width text. dosCifras
 * underlies the short and printed forms.
 */
#include "emulator/model/clock.h"

#include <chrono>
#include <cstdio>

#include "common/system/system.h"

namespace emulador {

std::string dosCifras(int valor) {
    char texto[8];
    // Reduces any value into 0..99 before printing, so 2026 gives "26" and -3 gives "97".
    std::snprintf(texto, sizeof texto, "%02d", ((valor % 100) + 100) % 100);
    return texto;
}

Momento momentoDe(std::time_t instante) {
    const std::tm tm = sys::localTime(instante);
    // tm counts years from 1900 and months from 0; Momento holds calendar numbers.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::time_t instanteDe(const Momento& m) {
    std::tm tm{};
    tm.tm_year = m.anio - 1900;
    tm.tm_mon = m.mes - 1;
    tm.tm_mday = m.dia;
    tm.tm_hour = m.hora;
    tm.tm_min = m.minuto;
    tm.tm_sec = m.segundo;
    // -1 is the tm value for daylight saving not known, leaving it to be worked out from the date.
    tm.tm_isdst = -1;
    return sys::fromLocalTime(tm);
}

Momento relojImpresora(int64_t desfaseSegundos) {
    // The system clock through std::chrono: the C runtime's time() reads the
    // time zone afresh at every call on Windows, a walk through the registry.
    const std::time_t ahora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // The offset is added before the local conversion, so it can move the date as well as the
    // hour.
    return momentoDe(ahora + static_cast<std::time_t>(desfaseSegundos));
}

std::string comoTexto(const Momento& m) {
    char texto[32];
    // The modulo bounds each field's digit count so the text fits the buffer.
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02d:%02d:%02d", m.anio % 10000, m.mes % 100, m.dia % 100,
                  m.hora % 100, m.minuto % 100, m.segundo % 100);
    return texto;
}

std::optional<Momento> deTexto(std::string_view texto) {
    Momento m;
    const std::string copia(texto);
    // The copy gives sscanf a terminated string; only the count of fields read is checked, not
    // their ranges.
    if (std::sscanf(copia.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &m.anio, &m.mes, &m.dia, &m.hora, &m.minuto,
                    &m.segundo) != 6)
        return std::nullopt;
    return m;
}

std::string fechaCorta(const Momento& m) {
    return dosCifras(m.dia) + dosCifras(m.mes) + dosCifras(m.anio);
}
std::string horaCorta(const Momento& m) {
    return dosCifras(m.hora) + dosCifras(m.minuto) + dosCifras(m.segundo);
}
std::string fechaImpresa(const Momento& m) {
    return dosCifras(m.dia) + "-" + dosCifras(m.mes) + "-" + std::to_string(m.anio);
}
std::string horaImpresa(const Momento& m) {
    return dosCifras(m.hora) + ":" + dosCifras(m.minuto) + ":" + dosCifras(m.segundo);
}

bool fechaValida(int anio, int mes, int dia) {
    if (mes < 1 || mes > 12 || dia < 1) return false;
    static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is leap, 2100 is not, so 29 February 2100 is rejected.
    const bool bisiesto = (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
    return dia <= kDias[mes - 1] + (mes == 2 && bisiesto ? 1 : 0);
}

}  // namespace emulador
