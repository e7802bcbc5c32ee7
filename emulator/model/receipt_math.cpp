#include "emulator/model/receipt_math.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "emulator/model/amounts.h"

namespace emulador {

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
        partes[i] = static_cast<Centimos>(producto / suma);
        repartido += partes[i];
        restos.emplace_back(producto % suma, i);
    }
    // Ties go to the earlier group, so the same receipt always shares out alike.
    std::stable_sort(restos.begin(), restos.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; repartido < absoluto; ++k, ++repartido) ++partes[restos[k % restos.size()].second];
    if (negativo)
        for (Centimos& parte : partes) parte = -parte;
    return partes;
}

Centimos impuestoSobre(Centimos base, int tasa) {
    return porcentaje(base, tasa);
}

Centimos impuestoIncluido(Centimos monto, int tasa) {
    const Centimos base = divideRedondeando(static_cast<Entero128>(monto) * 10000, 10000 + tasa);
    return monto - base;
}

Liquidacion liquida(const std::vector<Articulo>& articulos, Centimos ajuste) {
    std::map<std::string, TotalGrupo> porGrupo;
    Liquidacion liquidacion;
    for (const Articulo& articulo : articulos) {
        if (articulo.anulado) continue;
        TotalGrupo& grupo = porGrupo[articulo.grupo];
        grupo.grupo = articulo.grupo;
        grupo.tasa = articulo.tasa;
        grupo.incluido = articulo.incluido;
        grupo.base += articulo.valor();
        liquidacion.valorArticulos += articulo.valor();
    }
    std::vector<Centimos> pesos;
    for (const auto& [codigo, grupo] : porGrupo) pesos.push_back(grupo.base);
    const std::vector<Centimos> partes = reparte(ajuste, pesos);
    std::size_t i = 0;
    for (auto& [codigo, grupo] : porGrupo) {
        grupo.base += partes[i++];
        const bool gravado = codigo != kGrupoSustitucion && codigo != kGrupoExento && codigo != kGrupoNoSujeto;
        if (gravado && grupo.incluido) {
            grupo.impuesto = impuestoIncluido(grupo.base, grupo.tasa);
            grupo.base -= grupo.impuesto;
        } else if (gravado) {
            grupo.impuesto = impuestoSobre(grupo.base, grupo.tasa);
            liquidacion.impuestoAgregado += grupo.impuesto;
        }
        liquidacion.grupos.push_back(grupo);
    }
    liquidacion.ajuste = ajuste;
    liquidacion.total = liquidacion.valorArticulos + ajuste + liquidacion.impuestoAgregado;
    return liquidacion;
}

Cifras cifrasDeCierre(const std::vector<Articulo>& articulos, const Liquidacion& liquidacion) {
    Cifras cifras;
    for (const Articulo& articulo : articulos) {
        cifras.ventaBruta += articulo.bruto;
        cifras.descuentos += articulo.descuento;
        if (articulo.anulado) cifras.cancelados += articulo.valor();
    }
    cifras.agregados = std::max<Centimos>(liquidacion.ajuste, 0);
    cifras.descuentos += std::max<Centimos>(-liquidacion.ajuste, 0);
    cifras.ventaBruta += cifras.agregados + liquidacion.impuestoAgregado;
    for (const TotalGrupo& grupo : liquidacion.grupos) cifras.impuesto += grupo.impuesto;
    cifras.total = liquidacion.total;
    return cifras;
}

Cifras cifrasDeAnulacionAbierta(const std::vector<Articulo>& articulos) {
    Cifras cifras;
    for (const Articulo& articulo : articulos) {
        cifras.ventaBruta += articulo.bruto;
        cifras.descuentos += articulo.descuento;
        cifras.cancelados += articulo.valor();
    }
    return cifras;
}

}  // namespace emulador
