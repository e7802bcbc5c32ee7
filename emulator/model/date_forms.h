// Dates and times as people and programs type them to the printer. The
// console fills its date slots with the machine's regional short date and
// long time ("13/12/2026" and "15:04:05" under Spanish settings), a
// point-of-sale program often sends six digits ("131226"); these forms are
// read, day before month always, and nothing else: a date that could be read
// two ways ("12/01/26" under English settings) is never guessed at.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emulador {

struct Fecha {
    int anio = 2000;
    int mes = 1;
    int dia = 1;
};

struct HoraDelDia {
    int hora = 0;
    int minuto = 0;
    int segundo = 0;
};

// "dd/mm/aaaa", "dd/mm/aa", "ddmmaa" and "ddmmaaaa"; day and month may have
// one digit where a separator follows them; the separator is '/', '-' or '.';
// a two-digit year is 20aa. Years 2000..2099; blanks around it ignored.
std::optional<Fecha> leeFecha(std::string_view texto);

// "hh:mm:ss" and "hh:mm" on the 24-hour clock, the hour with one or two
// digits; or on the 12-hour clock (hour 1..12) followed by AM or PM in any
// case, with or without dots and blanks ("p. m.", "P.\xA0M."). Blanks around
// it ignored. Here and in dates a no-break space (0xA0) is a blank.
std::optional<HoraDelDia> leeHora(std::string_view texto);

// "AAAA-MM-DD", as the store keeps dates.
std::string comoTexto(const Fecha& fecha);
// "DD-MM-AAAA", as the paper shows them.
std::string fechaImpresa(const Fecha& fecha);
// The date from a store moment or date ("AAAA-MM-DD...").
std::optional<Fecha> fechaDe(std::string_view momento);

}  // namespace emulador
