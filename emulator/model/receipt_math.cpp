/*
 * Computes a receipt's money: item values, percentages, tax, the split of a subtotal adjustment
 * over tax groups, and the Cifras a document records when it ends. suma and anula keep a
 * TotalesArticulos current as articles are added and voided, its groups sorted by code with a
 * count of live articles; liquida turns those totals plus the adjustment into per-group bases and
 * taxes, from which cifrasDeCierre derives the closing figures.
 */
#include "emulator/model/receipt_math.h"

#include <algorithm>
#include <numeric>

#include "emulator/model/amounts.h"

namespace emulador {

// 2,500 units at 1,990 give 4975000 millionths, 497,5 cents, rounded to 498.
Centimos valorArticulo(int64_t cantidad, int64_t precio) {
    // thousandths times thousandths is in millionths; a cent is ten thousand of them.
    return divideRedondeando(static_cast<Entero128>(cantidad) * precio, 10000);
}

Centimos porcentaje(Centimos monto, int64_t centesimasPorCiento) {
    return divideRedondeando(static_cast<Entero128>(monto) * centesimasPorCiento, 10000);
}

std::vector<Centimos> reparte(Centimos total, const std::vector<Centimos>& pesos) {
    std::vector<Centimos> partes(pesos.size(), 0);
    const Centimos suma = std::accumulate(pesos.begin(), pesos.end(), Centimos{0});
    // With no positive weight sum the whole total goes to the first part, and an empty list gets
    // nothing.
    if (suma <= 0 || pesos.empty()) {
        if (!partes.empty()) partes.front() = total;
        return partes;
    }
    const bool negativo = total < 0;
    const Entero128 absoluto = negativo ? -static_cast<Entero128>(total) : static_cast<Entero128>(total);
    std::vector<std::pair<Entero128, std::size_t>> restos;
    Entero128 repartido = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i) {
        const Entero128 producto = absoluto * pesos[i];
        // Each part starts as the floor of its exact share of the magnitude, its remainder kept
        // for the handing out below.
        partes[i] = static_cast<Centimos>(producto / suma);
        repartido += partes[i];
        restos.emplace_back(producto % suma, i);
    }
    // Ties go to the earlier group, so the same receipt always shares out alike.
    std::stable_sort(restos.begin(), restos.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The missing cents go one each to the largest remainders: 100 over weights 1, 1, 1 gives 33
    // each, then the first gets the last cent: 34, 33, 33.
    for (std::size_t k = 0; repartido < absoluto; ++k, ++repartido) ++partes[restos[k % restos.size()].second];
    if (negativo)
        for (Centimos& parte : partes) parte = -parte;
    return partes;
}

Centimos impuestoSobre(Centimos base, int tasa) {
    return porcentaje(base, tasa);
}

Centimos impuestoIncluido(Centimos monto, int tasa) {
    // The base is the amount over one plus the rate, rounded, and the tax is what remains: 1120
    // cents at 1200 gives base 1000 and tax 120, so both add up to the amount exactly.
    const Centimos base = divideRedondeando(static_cast<Entero128>(monto) * 10000, 10000 + tasa);
    return monto - base;
}

void suma(TotalesArticulos& totales, const Articulo& articulo) {
    // Every article, voided or not, counts in articulos, bruto and descuentos; a voided one then
    // goes to cancelados only.
    ++totales.articulos;
    totales.bruto += articulo.bruto;
    totales.descuentos += articulo.descuento;
    if (articulo.anulado) {
        totales.cancelados += articulo.valor();
        return;
    }
    // In the order of their codes: the rates by index, then FF, II, NN.
    auto grupo = std::lower_bound(totales.grupos.begin(), totales.grupos.end(), articulo.grupo,
                                  [](const GrupoAbierto& g, const std::string& codigo) { return g.grupo < codigo; });
    if (grupo == totales.grupos.end() || grupo->grupo != articulo.grupo)
        grupo = totales.grupos.insert(grupo, {{articulo.grupo, articulo.tasa, articulo.incluido, 0, 0}, 0});
    grupo->base += articulo.valor();
    ++grupo->vivos;
}

void anula(TotalesArticulos& totales, const Articulo& articulo) {
    // Meant for an article already summed live: its value moves to cancelados while bruto and
    // descuentos keep it, and its group disappears with its last live article.
    totales.cancelados += articulo.valor();
    const auto grupo = std::find_if(totales.grupos.begin(), totales.grupos.end(),
                                    [&](const GrupoAbierto& g) { return g.grupo == articulo.grupo; });
    if (grupo == totales.grupos.end()) return;
    grupo->base -= articulo.valor();
    if (--grupo->vivos <= 0) totales.grupos.erase(grupo);
}

TotalesArticulos totalesDe(const std::vector<Articulo>& articulos) {
    TotalesArticulos totales;
    for (const Articulo& articulo : articulos) suma(totales, articulo);
    return totales;
}

Liquidacion liquida(const TotalesArticulos& totales, Centimos ajuste) {
    Liquidacion liquidacion;
    std::vector<Centimos> pesos;
    for (const GrupoAbierto& g : totales.grupos) {
        pesos.push_back(g.base);
        liquidacion.valorArticulos += g.base;
    }
    // The adjustment is shared in proportion to each group's base, so each group carries its part
    // before tax.
    const std::vector<Centimos> partes = reparte(ajuste, pesos);
    for (std::size_t i = 0; i < totales.grupos.size(); ++i) {
        const GrupoAbierto& abierto = totales.grupos[i];
        TotalGrupo grupo = static_cast<const TotalGrupo&>(abierto);
        grupo.base += partes[i];
        const bool gravado =
            grupo.grupo != kGrupoSustitucion && grupo.grupo != kGrupoExento && grupo.grupo != kGrupoNoSujeto;
        if (gravado && grupo.incluido) {
            // Included tax is split out of the adjusted base, leaving the net base; FF, II and NN
            // keep a zero tax.
            grupo.impuesto = impuestoIncluido(grupo.base, grupo.tasa);
            grupo.base -= grupo.impuesto;
        } else if (gravado) {
            grupo.impuesto = impuestoSobre(grupo.base, grupo.tasa);
            liquidacion.impuestoAgregado += grupo.impuesto;
        }
        liquidacion.grupos.push_back(grupo);
    }
    liquidacion.ajuste = ajuste;
    // Included tax is already inside the article values, so only tax on top is added: one 12 %
    // group of 1000 with adjustment -100 gives base 900, tax 108 and total 1008.
    liquidacion.total = liquidacion.valorArticulos + ajuste + liquidacion.impuestoAgregado;
    return liquidacion;
}

Liquidacion liquida(const std::vector<Articulo>& articulos, Centimos ajuste) {
    return liquida(totalesDe(articulos), ajuste);
}

Cifras cifrasDeCierre(const TotalesArticulos& totales, const Liquidacion& liquidacion) {
    Cifras cifras;
    cifras.ventaBruta = totales.bruto;
    cifras.descuentos = totales.descuentos;
    cifras.cancelados = totales.cancelados;
    cifras.agregados = std::max<Centimos>(liquidacion.ajuste, 0);
    cifras.descuentos += std::max<Centimos>(-liquidacion.ajuste, 0);
    // Gross sale takes in the surcharge and tax on top: in the example above, 1000 gross becomes
    // 1108, with 100 more in discounts.
    cifras.ventaBruta += cifras.agregados + liquidacion.impuestoAgregado;
    // impuesto sums the tax of every group, included or on top.
    for (const TotalGrupo& grupo : liquidacion.grupos) cifras.impuesto += grupo.impuesto;
    cifras.total = liquidacion.total;
    return cifras;
}

Cifras cifrasDeCierre(const std::vector<Articulo>& articulos, const Liquidacion& liquidacion) {
    return cifrasDeCierre(totalesDe(articulos), liquidacion);
}

Cifras cifrasDeAnulacionAbierta(const TotalesArticulos& totales) {
    Cifras cifras;
    cifras.ventaBruta = totales.bruto;
    cifras.descuentos = totales.descuentos;
    // Voiding an open receipt cancels its whole net value, articles voided earlier included, and
    // leaves the total at zero.
    cifras.cancelados = totales.bruto - totales.descuentos;
    return cifras;
}

Cifras cifrasDeAnulacionAbierta(const std::vector<Articulo>& articulos) {
    return cifrasDeAnulacionAbierta(totalesDe(articulos));
}

}  // namespace emulador
