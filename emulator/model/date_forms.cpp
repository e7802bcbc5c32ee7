/*
 * Parses regional and compact date and time texts into Fecha and HoraDelDia, and formats Fecha for
 * storage and print. Each reader trims blanks, splits the text into fields with partes, checks
 * each field with numero, and only then checks ranges, returning nullopt on any failure. fechaDe
 * reads back the first ten characters of a stored moment.
 */
#include "emulator/model/date_forms.h"

#include <vector>

#include "emulator/model/clock.h"
#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

// Regional formats put a no-break space (0xA0 in Windows-1252) where a blank
// would do ("3:04:05 P.\xA0M." under Venezuelan settings): it counts as one.
bool esBlanco(char c) {
    return c == ' ' || c == '\t' || c == '\xA0';
}

std::string_view recortar(std::string_view texto) {
    while (!texto.empty() && esBlanco(texto.front())) texto.remove_prefix(1);
    while (!texto.empty() && esBlanco(texto.back())) texto.remove_suffix(1);
    return texto;
}

// Digits only, at least one and at most `maximo`.
std::optional<int> numero(std::string_view texto, std::size_t maximo) {
    if (texto.empty() || texto.size() > maximo) return std::nullopt;
    int valor = 0;
    for (const char c : texto) {
        if (!esDigito(c)) return std::nullopt;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

std::vector<std::string_view> partes(std::string_view texto, std::string_view separadores) {
    std::vector<std::string_view> lista;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t fin = texto.find_first_of(separadores, inicio);
        // Empty pieces are kept ("1//2" gives three, the middle one empty), so numero refuses
        // doubled or trailing separators; an empty text gives one empty piece.
        lista.push_back(texto.substr(inicio, fin == std::string_view::npos ? std::string_view::npos : fin - inicio));
        if (fin == std::string_view::npos) break;
        inicio = fin + 1;
    }
    return lista;
}

std::optional<Fecha> valida(int dia, int mes, int anio, std::size_t cifrasAnio) {
    // A two-digit year becomes 20aa before the range test; a year of any length other than two or
    // four is refused.
    if (cifrasAnio == 2) anio += 2000;
    if (cifrasAnio != 2 && cifrasAnio != 4) return std::nullopt;
    if (anio < 2000 || anio > 2099 || !fechaValida(anio, mes, dia)) return std::nullopt;
    return Fecha{anio, mes, dia};
}

}  // namespace

std::optional<Fecha> leeFecha(std::string_view texto) {
    texto = recortar(texto);
    if (texto.find_first_of("/-.") == std::string_view::npos) {
        // Without separators the layout is fixed: two day digits, two month digits, then a year of
        // two or four, so "131226" reads as 13-12-2026.
        if (texto.size() != 6 && texto.size() != 8) return std::nullopt;
        const auto dia = numero(texto.substr(0, 2), 2);
        const auto mes = numero(texto.substr(2, 2), 2);
        const auto anio = numero(texto.substr(4), 4);
        if (!dia || !mes || !anio) return std::nullopt;
        return valida(*dia, *mes, *anio, texto.size() - 4);
    }
    // One kind of separator throughout.
    const char separador = texto[texto.find_first_of("/-.")];
    const std::vector<std::string_view> p = partes(texto, std::string_view(&separador, 1));
    if (p.size() != 3) return std::nullopt;
    const auto dia = numero(p[0], 2);
    const auto mes = numero(p[1], 2);
    const auto anio = numero(p[2], 4);
    if (!dia || !mes || !anio) return std::nullopt;
    return valida(*dia, *mes, *anio, p[2].size());
}

std::optional<HoraDelDia> leeHora(std::string_view texto) {
    texto = recortar(texto);
    // Regional settings of twelve hours write the time of day with a marker
    // after it ("3:04:05 PM", "3:04:05 p. m."): read it in any case, dots and
    // blanks aside.
    const std::size_t fin = texto.find_first_not_of("0123456789:");
    int mitad = -1;  // 0 before noon, 12 after, -1 on the 24-hour clock
    if (fin != std::string_view::npos) {
        std::string marca;
        for (const char c : texto.substr(fin))
            if (c != '.' && !esBlanco(c)) marca += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (marca == "am")
            mitad = 0;
        else if (marca == "pm")
            mitad = 12;
        else
            return std::nullopt;
        // The digits before the marker are trimmed again and read as usual; a marker with nothing
        // before it leaves one empty piece and is refused.
        texto = recortar(texto.substr(0, fin));
    }
    const std::vector<std::string_view> p = partes(texto, ":");
    if (p.size() != 2 && p.size() != 3) return std::nullopt;
    const auto hora = numero(p[0], 2);
    // Minutes and seconds need exactly two digits; only the hour may have one.
    if (!hora || p[1].size() != 2) return std::nullopt;
    const auto minuto = numero(p[1], 2);
    std::optional<int> segundo = 0;
    if (p.size() == 3) segundo = p[2].size() == 2 ? numero(p[2], 2) : std::nullopt;
    if (!minuto || !segundo || *hora > 23 || *minuto > 59 || *segundo > 59) return std::nullopt;
    if (mitad < 0) return HoraDelDia{*hora, *minuto, *segundo};
    if (*hora < 1 || *hora > 12) return std::nullopt;
    // hora % 12 maps 12 AM to 0, 12 PM to 12 and 3 PM to 15.
    return HoraDelDia{*hora % 12 + mitad, *minuto, *segundo};
}

std::string comoTexto(const Fecha& f) {
    // The year is written as it is, without padding.
    return std::to_string(f.anio) + "-" + dosCifras(f.mes) + "-" + dosCifras(f.dia);
}

std::string fechaImpresa(const Fecha& f) {
    return dosCifras(f.dia) + "-" + dosCifras(f.mes) + "-" + std::to_string(f.anio);
}

std::optional<Fecha> fechaDe(std::string_view momento) {
    if (momento.size() < 10) return std::nullopt;
    const auto anio = numero(momento.substr(0, 4), 4);
    const auto mes = numero(momento.substr(5, 2), 2);
    const auto dia = numero(momento.substr(8, 2), 2);
    // Only the dashes and digit counts are checked, not the calendar, and anything after the tenth
    // character is ignored.
    if (!anio || !mes || !dia || momento[4] != '-' || momento[7] != '-') return std::nullopt;
    return Fecha{*anio, *mes, *dia};
}

}  // namespace emulador
