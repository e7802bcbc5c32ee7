// The dates and times the printer reads: the forms the console sends under
// Spanish settings and the six digits of point-of-sale programs, and nothing
// that could be read two ways.
#include "emulator/model/date_forms.h"

#include <gtest/gtest.h>

namespace emulador {
namespace {

struct CasoFecha {
    const char* texto;
    const char* esperada;  // "AAAA-MM-DD", or nullptr when refused
};

TEST(EmuladorFormasDeFecha, LeeLasFormasRazonablesYNadaMas) {
    // clang-format off
    const CasoFecha casos[] = {
        {"13/12/2026", "2026-12-13"},
        {"13/12/26",   "2026-12-13"},
        {"131226",     "2026-12-13"},
        {"13122026",   "2026-12-13"},
        {"5/3/2024",   "2024-03-05"},
        {"05-03-2024", "2024-03-05"},
        {"05.03.24",   "2024-03-05"},
        {" 050324 ",   "2024-03-05"},
        {"\xA0" "5/3/24\xA0", "2024-03-05"},  // no-break spaces around it
        {"29/02/2024", "2024-02-29"},
        {"29/02/2023", nullptr},     // not a leap year
        {"12/13/26",   nullptr},     // month 13: the English short date is refused
        {"31/04/2024", nullptr},
        {"00/01/2024", nullptr},
        {"2024-03-05", nullptr},
        {"05/03/1999", nullptr},     // before the printer's century
        {"05/03/202",  nullptr},
        {"05/03-2024", nullptr},
        {"5324",       nullptr},
        {"0503245",    nullptr},
        {"aa/bb/cccc", nullptr},
        {"",           nullptr},
        {"05//2024",   nullptr},
    };
    // clang-format on
    for (const CasoFecha& c : casos) {
        const std::optional<Fecha> f = leeFecha(c.texto);
        if (c.esperada) {
            ASSERT_TRUE(f) << c.texto;
            EXPECT_EQ(comoTexto(*f), c.esperada) << c.texto;
        } else {
            EXPECT_FALSE(f) << c.texto;
        }
    }
}

TEST(EmuladorFormasDeFecha, LeeLaHoraDeVeinticuatroHoras) {
    struct Caso {
        const char* texto;
        bool valida;
        int hora, minuto, segundo;
    };
    // clang-format off
    const Caso casos[] = {
        {"15:04:05", true, 15, 4, 5},
        {"15:04",    true, 15, 4, 0},
        {"3:04:05",  true, 3, 4, 5},
        {"00:00:00", true, 0, 0, 0},
        {"23:59:59", true, 23, 59, 59},
        {"3:04:05 PM", true, 15, 4, 5},
        {"3:04:05 p. m.", true, 15, 4, 5},
        {"12:00:01 a. m.", true, 0, 0, 1},
        {"12:30 PM",   true, 12, 30, 0},
        {"9:05:07 A.M.", true, 9, 5, 7},
        // The Venezuelan long time: a no-break space (0xA0) inside the marker.
        {"3:04:05 P.\xA0M.", true, 15, 4, 5},
        {"3:04:05\xA0p.\xA0m.", true, 15, 4, 5},
        {"12:00:01 A.\xA0M.", true, 0, 0, 1},
        {"\xA0" "3:04:05 pm\xA0", true, 15, 4, 5},
        {"3:04:05pm",  true, 15, 4, 5},
        {"3:04:05 P M", true, 15, 4, 5},
        {"3:04:05\tPm.", true, 15, 4, 5},
        {"3:04:05 P.\xA0X.", false, 0, 0, 0},
        {"13:00 PM",   false, 0, 0, 0},
        {"0:10 am",    false, 0, 0, 0},
        {"3:04:05 UTC", false, 0, 0, 0},
        {"24:00:00", false, 0, 0, 0},
        {"12:60",    false, 0, 0, 0},
        {"12:5",     false, 0, 0, 0},
        {"150405",   false, 0, 0, 0},
        {"",         false, 0, 0, 0},
        {"1:2:3:4",  false, 0, 0, 0},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const std::optional<HoraDelDia> h = leeHora(c.texto);
        ASSERT_EQ(h.has_value(), c.valida) << c.texto;
        if (!h) continue;
        EXPECT_EQ(h->hora, c.hora) << c.texto;
        EXPECT_EQ(h->minuto, c.minuto) << c.texto;
        EXPECT_EQ(h->segundo, c.segundo) << c.texto;
    }
}

}  // namespace
}  // namespace emulador
