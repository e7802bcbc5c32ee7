// The cents of a receipt: a subtotal's surcharge or discount is shared out
// over the tax groups to the last cent, and the taxes follow the rate's kind.
#include "emulator/model/receipt_math.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>

namespace emulador {
namespace {

Articulo articulo(const std::string& grupo, Centimos bruto, int tasa = 0, bool incluido = false, Centimos descuento = 0,
                  bool anulado = false) {
    Articulo a;
    a.grupo = grupo;
    a.bruto = bruto;
    a.tasa = tasa;
    a.incluido = incluido;
    a.descuento = descuento;
    a.anulado = anulado;
    return a;
}

TEST(EmuladorLiquidacion, ElRepartoSumaExactamenteElTotal) {
    const std::vector<std::vector<Centimos>> pesos = {{1, 1, 1}, {100, 200, 300}, {7}, {0, 5}, {333, 333, 334}};
    for (const Centimos total : {Centimos{0}, Centimos{1}, Centimos{-1}, Centimos{100}, Centimos{-99999}}) {
        for (const auto& p : pesos) {
            const std::vector<Centimos> partes = reparte(total, p);
            EXPECT_EQ(std::accumulate(partes.begin(), partes.end(), Centimos{0}), total);
            for (std::size_t i = 0; i < p.size(); ++i)
                if (p[i] == 0) {
                    EXPECT_EQ(partes[i], 0);
                }
        }
    }
    EXPECT_EQ(reparte(100, {1, 1, 1}), (std::vector<Centimos>{34, 33, 33}));
}

TEST(EmuladorLiquidacion, ImpuestoAgregadoOIncluidoSegunLaTasa) {
    // 12 % on top of 10,00; 12 % inside 11,20; an exempt 5,00.
    const Liquidacion l =
        liquida({articulo("01", 1000, 1200, false), articulo("02", 1120, 1200, true), articulo(kGrupoExento, 500)}, 0);
    ASSERT_EQ(l.grupos.size(), 3u);
    EXPECT_EQ(l.grupos[0].base, 1000);
    EXPECT_EQ(l.grupos[0].impuesto, 120);
    EXPECT_EQ(l.grupos[1].base, 1000);
    EXPECT_EQ(l.grupos[1].impuesto, 120);
    EXPECT_EQ(l.grupos[2].grupo, kGrupoExento);
    EXPECT_EQ(l.grupos[2].impuesto, 0);
    EXPECT_EQ(l.impuestoAgregado, 120);
    EXPECT_EQ(l.total, 1000 + 1120 + 500 + 120);
}

TEST(EmuladorLiquidacion, LosArticulosAnuladosNoCuentan) {
    const Liquidacion l = liquida({articulo("FF", 100, 0, false, 0, true), articulo("FF", 250, 0, false, 50)}, 0);
    EXPECT_EQ(l.valorArticulos, 200);
    EXPECT_EQ(l.total, 200);
}

TEST(EmuladorLiquidacion, ElDescuentoDelSubtotalSeRepartePorGrupo) {
    const Liquidacion l = liquida({articulo("01", 1000, 1600), articulo(kGrupoExento, 1000)}, -101);
    EXPECT_EQ(l.grupos[0].base + l.grupos[1].base, 2000 - 101);
    EXPECT_EQ(l.grupos[0].impuesto, porcentaje(l.grupos[0].base, 1600));
    EXPECT_EQ(l.total, 2000 - 101 + l.grupos[0].impuesto);
}

// The day's totals rest on this: gross sales less cancellations less
// discounts is what the receipt finally cost, whatever was voided in it.
TEST(EmuladorLiquidacion, LasCifrasDelCierreCuadranConElTotal) {
    const std::vector<Articulo> articulos = {articulo("01", 1000, 1200, false, 100),
                                             articulo("FF", 700, 0, false, 70, true), articulo("II", 333)};
    for (const Centimos ajuste : {Centimos{0}, Centimos{-50}, Centimos{75}}) {
        const Liquidacion l = liquida(articulos, ajuste);
        const Cifras c = cifrasDeCierre(articulos, l);
        EXPECT_EQ(c.ventaBruta - c.cancelados - c.descuentos, c.total) << ajuste;
    }
    const Cifras anulada = cifrasDeAnulacionAbierta(articulos);
    EXPECT_EQ(anulada.ventaBruta - anulada.cancelados - anulada.descuentos, 0);
    EXPECT_EQ(anulada.total, 0);
}

// An open receipt's items are not read again at every command: what they add
// up to is kept as each is sold or voided. Kept so, step by step, it is what
// the items themselves add up to: a group whose items are all voided goes,
// and comes back in its place when sold again.
TEST(EmuladorLiquidacion, LosTotalesQueSeLlevanSonLosDeLosArticulos) {
    struct Paso {
        std::optional<Articulo> vende;  // or else
        std::size_t anula = 0;          // the item at this index voided
    };
    const std::vector<Paso> pasos = {
        {articulo("II", 500)}, {articulo("01", 1000, 1200, false, 100)},
        {std::nullopt, 0},     {articulo("FF", 250)},
        {articulo("II", 300)}, {articulo("02", 1120, 800, true)},
        {std::nullopt, 1},     {articulo("01", 999, 1200, false, 9)},
        {std::nullopt, 4},     {std::nullopt, 3},
    };
    TotalesArticulos llevados;
    std::vector<Articulo> articulos;
    for (std::size_t i = 0; i < pasos.size(); ++i) {
        SCOPED_TRACE(i);
        if (pasos[i].vende) {
            suma(llevados, *pasos[i].vende);
            articulos.push_back(*pasos[i].vende);
        } else {
            anula(llevados, articulos[pasos[i].anula]);
            articulos[pasos[i].anula].anulado = true;
        }
        EXPECT_TRUE(llevados == totalesDe(articulos));
        Centimos vivos = 0;
        for (const Articulo& a : articulos) vivos += a.anulado ? 0 : a.valor();
        EXPECT_EQ(liquida(llevados, 0).valorArticulos, vivos);
        for (const Centimos ajuste : {Centimos{0}, Centimos{-37}, Centimos{120}})
            EXPECT_EQ(liquida(llevados, ajuste).total, liquida(articulos, ajuste).total);
    }
    EXPECT_EQ(llevados.articulos, 6);
    ASSERT_EQ(llevados.grupos.size(), 2u);
    EXPECT_EQ(llevados.grupos[0].grupo, "01");
    EXPECT_EQ(llevados.grupos[1].grupo, "FF");
}

}  // namespace
}  // namespace emulador
