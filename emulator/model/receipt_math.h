// The arithmetic of a receipt: items, their discounts, a surcharge or
// discount on the subtotal shared out over the tax groups, and the taxes.
// Kept apart from the rules so the cents can be checked on their own.
#pragma once

#include <string>
#include <vector>

#include "emulator/model/domain.h"

namespace emulador {

// Quantity (thousandths) times unit price (thousandths), rounded half up to
// the cent.
Centimos valorArticulo(int64_t cantidad, int64_t precio);

// A percentage in hundredths (500 is 5,00 %) of an amount, rounded to the cent.
Centimos porcentaje(Centimos monto, int64_t centesimasPorCiento);

// Shares `total` out in proportion to `pesos` (all non-negative), exactly:
// the shares add up to `total`, the largest remainders taking the odd cents.
std::vector<Centimos> reparte(Centimos total, const std::vector<Centimos>& pesos);

// A tax group of the live items of an open receipt: their value so far (its
// base, no tax yet), and how many they are (a group whose items are all
// voided is no group).
struct GrupoAbierto : TotalGrupo {
    int vivos = 0;
    bool operator==(const GrupoAbierto&) const = default;
};

// What the items of an open receipt add up to, kept with its newest item so
// that a command adds one item to it, or takes one voided out of it, rather
// than reading every item of the receipt again.
struct TotalesArticulos {
    int articulos = 0;                 // items sold, voided ones included: the last item's number
    Centimos bruto = 0;                // quantity times price of them all
    Centimos descuentos = 0;           // their discounts
    Centimos cancelados = 0;           // the value of the voided ones
    std::vector<GrupoAbierto> grupos;  // by group code, as the liquidation takes them
    bool operator==(const TotalesArticulos&) const = default;
};

// One more item, live or voided.
void suma(TotalesArticulos& totales, const Articulo& articulo);
// A live item voided.
void anula(TotalesArticulos& totales, const Articulo& articulo);
TotalesArticulos totalesDe(const std::vector<Articulo>& articulos);

struct Liquidacion {
    std::vector<TotalGrupo> grupos;  // rates by index, then FF, II, NN; only groups with items
    Centimos valorArticulos = 0;     // items less their discounts, voided ones left out
    Centimos ajuste = 0;             // the subtotal's surcharge (+) or discount (-)
    Centimos impuestoAgregado = 0;   // tax on top of prices that exclude it
    Centimos total = 0;
};

// A rate's tax on a taxable amount, or the tax inside an amount that includes it.
Centimos impuestoSobre(Centimos base, int tasa);
Centimos impuestoIncluido(Centimos monto, int tasa);

Liquidacion liquida(const TotalesArticulos& totales, Centimos ajuste);
Liquidacion liquida(const std::vector<Articulo>& articulos, Centimos ajuste);

// What a finished document adds to the day's totals.
Cifras cifrasDeCierre(const TotalesArticulos& totales, const Liquidacion& liquidacion);
Cifras cifrasDeCierre(const std::vector<Articulo>& articulos, const Liquidacion& liquidacion);
Cifras cifrasDeAnulacionAbierta(const TotalesArticulos& totales);
Cifras cifrasDeAnulacionAbierta(const std::vector<Articulo>& articulos);

}  // namespace emulador
