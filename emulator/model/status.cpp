#include "emulator/model/status.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "common/cp1252.h"

namespace emulador {
namespace {

using namespace st1;
using namespace st2;

// Every reason ends the command unexecuted (ST2 bit 0); a reason about a
// parameter's value lights "Algún parámetro de comando no es válido." as well.
constexpr int32_t kParam = st1::kParametroInvalido;

// clang-format off
constexpr std::array kMotivos = {
    DatosMotivo{Motivo::Ninguno,                         0,                    0,                        ""},
    DatosMotivo{Motivo::ComandoInvalido,                 kComandoInexistente,  kNoEjecutado,             "COMANDO INVÁLIDO"},
    DatosMotivo{Motivo::TipoParametroNoValido,           kParam,               kNoEjecutado,             "TIPO DE PARÁMETRO NO VÁLIDO"},
    DatosMotivo{Motivo::TodasAlicuotasProgramadas,       0,                    kNoEjecutado | kAlicuotasLlenas, "TODAS LAS ALICUOTAS YA PROGRAMADAS"},
    DatosMotivo{Motivo::TotalizadorNoFiscalYaProgramado, 0,                    kNoEjecutado,             "TOTALIZADOR NO FISCAL YA PROGRAMADO"},
    DatosMotivo{Motivo::CuponFiscalAbierto,              0,                    kNoEjecutado,             "CUPÓN FISCAL ABIERTO"},
    DatosMotivo{Motivo::CuponFiscalCerrado,              0,                    kNoEjecutado,             "CUPÓN FISCAL CERRADO"},
    DatosMotivo{Motivo::ImpresoraOcupada,                0,                    kNoEjecutado,             "IMPRESORA FISCAL OCUPADA"},
    DatosMotivo{Motivo::ImpresoraEnError,                st1::kError,          kNoEjecutado,             "IMPRESORA EM ERROR"},
    DatosMotivo{Motivo::ImpresoraSinPapel,               0,                    kNoEjecutado,             "IMPRESORA SIN PAPEL"},
    DatosMotivo{Motivo::CabezalElevado,                  0,                    kNoEjecutado,             "IMPRESORA CON CABEZAL ELEVADO"},
    DatosMotivo{Motivo::AlicuotaNoProgramada,            0,                    kNoEjecutado | kAlicuotaNoProgramada, "ALICUOTA NO PROGRAMADA"},
    DatosMotivo{Motivo::AjusteMayorQueTotal,             kParam,               kNoEjecutado,             "INCREMENTO O DESCUENTO MAYOR QUE EL VALOR TOTAL DE CUPÓN FISCAL"},
    DatosMotivo{Motivo::CuponSinArticulo,                0,                    kNoEjecutado,             "CUPÓN FISCAL SIN ARTÍCULO VENDIDO"},
    DatosMotivo{Motivo::ComandoNoEjecutado,              0,                    kNoEjecutado,             "COMANDO NO EJECUTADO"},
    DatosMotivo{Motivo::SinEspacioFormasPago,            0,                    kNoEjecutado,             "NO HAY ESPACIO PARA NUEVAS FORMAS DE PAGO"},
    DatosMotivo{Motivo::FormaPagoNoProgramada,           0,                    kNoEjecutado,             "FORMA DE PAGO NO PROGRAMADA"},
    DatosMotivo{Motivo::FormasPagoCerradas,              0,                    kNoEjecutado,             "FORMAS DE PAGO CERRADOS"},
    DatosMotivo{Motivo::CuponNoTotalizado,               0,                    kNoEjecutado,             "CUPÓN NO TOTALIZADO"},
    DatosMotivo{Motivo::AnulacionNoInmediata,            0,                    kNoEjecutado | kAnulacionNoPermitida, "ANULACIÓN NO INMEDIATAMENTE DESPUÉS"},
    DatosMotivo{Motivo::AnulacionYaEjecutada,            0,                    kNoEjecutado | kAnulacionNoPermitida, "ANULACIÓN YA EJECUTADO"},
    DatosMotivo{Motivo::VinculadoNoPermitido,            0,                    kNoEjecutado,             "COMPROBANTE DE CRÉDITO O DÉBITO NO PERMITIDO O YA EMITIDO"},
    DatosMotivo{Motivo::FormaPagoSinVinculado,           0,                    kNoEjecutado,             "FORMA DE PAGO NO PERMITE COMPROBANTE NO FISCAL VINCULADO"},
    DatosMotivo{Motivo::VinculadoYaAbierto,              0,                    kNoEjecutado,             "COMPROBANTE DE CRÉDITO O DÉBITO YA ABIERTO"},
    DatosMotivo{Motivo::ReimpresionNoPermitida,          0,                    kNoEjecutado,             "REIMPRESIÓN NO PERMITIDA"},
    DatosMotivo{Motivo::NoFiscalYaAbierto,               0,                    kNoEjecutado,             "COMPROBANTE NO FISCAL YA ABIERTO"},
    DatosMotivo{Motivo::TotalizadorNoFiscalNoProgramado, 0,                    kNoEjecutado,             "TOTALIZADOR NO FISCAL NO PROGRAMADO"},
    DatosMotivo{Motivo::NoFiscalSinArticulo,             0,                    kNoEjecutado,             "CUPÓN NO FISCAL SIN ARTÍCULO VENDIDO"},
    DatosMotivo{Motivo::FormaPagoNoIndicada,             0,                    kNoEjecutado,             "FORMA DE PAGO NO INDICADA"},
    DatosMotivo{Motivo::ReporteGeneralYaProgramado,      0,                    kNoEjecutado,             "REPORTE GENERAL YA PROGRAMADO"},
    DatosMotivo{Motivo::NoFiscalAbierto,                 0,                    kNoEjecutado,             "CUPÓN NO FISCAL ABIERTO"},
    DatosMotivo{Motivo::MemoriaFiscalLlena,              0,                    kNoEjecutado | kMemoriaFiscalLlena, "MEMORIA FISCAL LLENA"},
    DatosMotivo{Motivo::FechaInicialNoValida,            kParam,               kNoEjecutado,             "FECHA INICIAL NO VÁLIDA"},
    DatosMotivo{Motivo::FechaFinalNoValida,              kParam,               kNoEjecutado,             "FECHA FINAL NO VÁLIDA"},
    DatosMotivo{Motivo::ReduccionInicialNoValida,        kParam,               kNoEjecutado,             "CONTADOR DE REPORTE Z INICIAL NO VÁLIDO"},
    DatosMotivo{Motivo::ReduccionFinalNoValida,          kParam,               kNoEjecutado,             "CONTADOR DE REPORTE Z FINAL NO VÁLIDO"},
    DatosMotivo{Motivo::RelojIncorrecto,                 kParam,               kNoEjecutado,             "DATOS RTC (REAL TIME CLOCK) INCORRECTOS"},
    DatosMotivo{Motivo::ErrorMemoriaTrabajo,             st1::kError,          kNoEjecutado | kErrorMemoriaTrabajo, "ERROR EN LA MEMORIA DE TRABAJO"},
    DatosMotivo{Motivo::HuboMovimiento,                  0,                    kNoEjecutado,             "HUBO MOVIMIENTO EN EL DIA"},
    DatosMotivo{Motivo::BloqueoPorReduccion,             0,                    kNoEjecutado,             "BLOQUEO POR RZ"},
    DatosMotivo{Motivo::FormaPagoAbierta,                0,                    kNoEjecutado,             "FORMA DE PAGO ABIERTA"},
    DatosMotivo{Motivo::EsperandoReduccion,              0,                    kNoEjecutado,             "ESPERANDO RZ"},
    DatosMotivo{Motivo::ReciboNoFiscalNulo,              kParam,               kNoEjecutado,             "RECIBO NO FISCAL NULO NO PERMITIDO"},
    DatosMotivo{Motivo::AjusteMayorQueNoFiscal,          kParam,               kNoEjecutado,             "INCREMENTO O DESCUENTO MAYOR QUE TOTAL NO FISCAL"},
    DatosMotivo{Motivo::SegundoVinculado,                0,                    kNoEjecutado,             "SEGUNDO COMPROBANTE DE CRÉDITO O DÉBITO NO PERMITIDO"},
    DatosMotivo{Motivo::VinculadoAbierto,                0,                    kNoEjecutado,             "COMPROBANTE DE CRÉDITO O DÉBITO ABIERTO"},
    DatosMotivo{Motivo::VentaValorNulo,                  kParam,               kNoEjecutado,             "VENTA CON VALOR NULO"},
    DatosMotivo{Motivo::FormaPagoValorNulo,              kParam,               kNoEjecutado,             "FORMA DE PAGO CON VALOR NULO NO PERMITIDO"},
    DatosMotivo{Motivo::NoFiscalCerrado,                 0,                    kNoEjecutado,             "CUPÓN NO FISCAL CERRADO"},
    DatosMotivo{Motivo::ParametroNoAscii,                kParam,               kNoEjecutado,             "PARÁMETRO NO ASCII EN EL CAMPO ASCII"},
    DatosMotivo{Motivo::ParametroNoNumerico,             kParam,               kNoEjecutado,             "PARÁMETRO NO NUMÉRICO ASCII EN CAMPO NUMÉRICO ASCII"},
    DatosMotivo{Motivo::FechaHoraNoValidas,              kParam,               kNoEjecutado,             "FECHA Y HORA NO VÁLIDAS"},
    DatosMotivo{Motivo::SinGerencialNiVinculado,         0,                    kNoEjecutado,             "SIN REPORTE GENERAL O COMPROBANTE DE CRÉDITO O DÉBITO ABIERTO"},
    DatosMotivo{Motivo::NumeroTotalizadorNoValido,       kParam,               kNoEjecutado,             "NÚMERO DE TOTALIZADOR NO FISCAL NO VÁLIDO"},
    DatosMotivo{Motivo::ParametroAjusteNoValido,         kParam,               kNoEjecutado,             "PARÁMETRO DE INCREMENTO O DESCUENTO NO VÁLIDO"},
    DatosMotivo{Motivo::NumeroReporteGeneralNoValido,    kParam,               kNoEjecutado,             "NÚMERO DE REPORTE GENERAL NO VÁLIDO"},
    DatosMotivo{Motivo::DescripcionEnBlanco,             kParam,               kNoEjecutado,             "DESCRIPCIÓN DEL TOTALIZADOR EN BLANCO NO PERMITIDO"},
    DatosMotivo{Motivo::FechaHoraAnteriores,             kParam,               kNoEjecutado,             "FECHA Y HORA ANTES DEL ÚLTIMO DOCUMENTO ALMACENADO"},
    DatosMotivo{Motivo::ArticuloInexistente,             0,                    kNoEjecutado,             "EL ARTÍCULO NO EXISTE O YA ESTÁ CANCELADO"},
    DatosMotivo{Motivo::CodigoConEspacios,               kParam,               kNoEjecutado,             "CÓDIGO CON ESPACIOS NO PERMITIDOS"},
    DatosMotivo{Motivo::DescripcionSinLetras,            kParam,               kNoEjecutado,             "DESCRIPCIÓN SIN CARÁCTER ALFABÉTICO NO PERMITIDO"},
    DatosMotivo{Motivo::DescuentoMayorQueArticulo,       kParam,               kNoEjecutado,             "DESCUENTO MAYOR QUE EL VALOR DEL ARTÍCULO"},
    DatosMotivo{Motivo::ValorFormaPagoExcesivo,          kParam,               kNoEjecutado,             "VALOR DE FORMA DE PAGO SUPERIOR AL MÁXIMO PERMITIDO"},
    DatosMotivo{Motivo::DescripcionFormaPagoRepetida,    0,                    kNoEjecutado,             "DESCRIPCIÓN DE FORMA DE PAGAO IGUAL YA PROGRAMADA"},
    DatosMotivo{Motivo::SinDatosEnCinta,                 0,                    kNoEjecutado,             "NO SE ENCONTRARON DATOS EN MFD"},
    DatosMotivo{Motivo::CuponYaSubtotalizado,            0,                    kNoEjecutado,             "CUPÓN FISCAL YA SUBOTALIZADO"},
    DatosMotivo{Motivo::MaximoArticulos,                 0,                    kNoEjecutado,             "NÚMERO MÁXIMO DE ARTÍCULOS LOGRADOS"},
    DatosMotivo{Motivo::NumeroArticuloNulo,              kParam,               kNoEjecutado,             "NÚMERO DE ARTÍCULO NULO NO PERMITIDO"},
    DatosMotivo{Motivo::AlicuotaValorNulo,               kParam,               kNoEjecutado,             "PROGRAMACIÓN DE ALICUOTA CON VALOR NULO NO PERMITIDO"},
    DatosMotivo{Motivo::ValorArticuloExcesivo,           kParam,               kNoEjecutado,             "EL VALOR TOTAL DEL ARTÍCULO SUPERA 11 DÍGITOS"},
    DatosMotivo{Motivo::CapacidadVinculado,              0,                    kNoEjecutado,             "OVERFLOW EN LA CAPACIDAD DE TEXTO DEL COMPROBANTE DE CRÉDITO O DÉBITO"},
    DatosMotivo{Motivo::CasasDecimales,                  kParam,               kNoEjecutado,             "LAS CASAS DECIMALES SE DEBEN PROGRAMAR CON 2 O 3"},
    DatosMotivo{Motivo::DecimalesCantidad,               kParam,               kNoEjecutado,             "CASAS DECIMALES EN CANTIDAD MAS DE LO PERMITIDO"},
    DatosMotivo{Motivo::DecimalesPrecio,                 kParam,               kNoEjecutado,             "CASAS UNITARIAS DECIMALES MAYORES DE LO PERMITIDO"},
    DatosMotivo{Motivo::IntervaloNoValido,               kParam,               kNoEjecutado,             "INTERVALO NO VÁLIDO"},
};

// The status panel's captions, for the words of "Status.txt".
constexpr std::array<const char*, 8> kPalabrasSt1 = {
    "Algún parámetro de comando no es válido.",
    "El cupón de venta o la factura ya está abierta.",
    "El comando de envío no existe en la impresora fiscal.",
    "El primer byte del comando enviado no es ESC (Escape).",
    "La impresora fiscal tiene un error.",
    "La impresora fiscal tiene un error de reloj.",
    "La impresora fiscal tiene poco papel en el rollo.",
    "El rollo de papel de la impresora fiscal se ha agotado.",
};
constexpr std::array<const char*, 8> kPalabrasSt2 = {
    "El comando de envío no se ejecutó.",
    "Los datos del propietario no se registran en la impresora fiscal.",
    "No se permite anulación del cupón fiscal o factura de venta.",
    "Todas las alicuotas ya están programadas.",
    "La alicuota utilizada no se programó en la impresora fiscal.",
    "Hubo un error en la memoria de trabajo.",
    "La memoria fiscal de la impresora está llena.",
    "Algún parámetro de comando no es válido.",
};
// clang-format on

void bitsEnPalabras(std::string& texto, const char* nombre, int32_t valor, const std::array<const char*, 8>& palabras) {
    texto += nombre;
    texto += ": " + std::to_string(valor) + "\n";
    for (int bit = 7; bit >= 0; --bit)
        if (valor >= 0 && (valor & (1 << bit)))
            texto += std::string("  bit ") + std::to_string(bit) + ": " + palabras[bit] + "\n";
}

}  // namespace

const DatosMotivo& datosDe(Motivo motivo) {
    const auto it =
        std::find_if(kMotivos.begin(), kMotivos.end(), [&](const DatosMotivo& d) { return d.motivo == motivo; });
    return it == kMotivos.end() ? kMotivos.front() : *it;
}

void rechaza(Motivo motivo) {
    throw Rechazo{1, motivo, {}};
}
void parametroInvalido(Motivo motivo) {
    throw Rechazo{-2, motivo, {}};
}
void parametroInvalido(std::string porque) {
    throw Rechazo{-2, Motivo::TipoParametroNoValido, std::move(porque)};
}
void rechazaConRetorno(int32_t retorno, Motivo motivo) {
    throw Rechazo{retorno, motivo, {}};
}

Estado componeEstado(Motivo motivo, const Condiciones& condiciones, bool extendido) {
    const DatosMotivo& datos = datosDe(motivo);
    Estado estado;
    estado.ack = motivo == Motivo::Ninguno ? kAck : kNack;
    if (condiciones.sinPapel) estado.st1 |= st1::kSinPapel;
    if (condiciones.pocoPapel) estado.st1 |= st1::kPocoPapel;
    if (condiciones.errorReloj) estado.st1 |= st1::kErrorReloj;
    if (condiciones.documentoAbierto) estado.st1 |= st1::kCuponAbierto;
    estado.st1 |= datos.st1;
    estado.st2 = datos.st2;
    estado.st3 = extendido ? static_cast<int32_t>(motivo) : 0;
    return estado;
}

std::string estadoEnPalabras(const std::string& funcion, const std::string& momento, const Estado& estado) {
    std::string texto = funcion + " " + momento + "\n";
    texto += "ACK: " + std::to_string(estado.ack) +
             (estado.ack == kAck    ? " (comando aceptado)\n"
              : estado.ack == kNack ? " (comando rechazado)\n"
                                    : "\n");
    bitsEnPalabras(texto, "ST1", estado.st1, kPalabrasSt1);
    bitsEnPalabras(texto, "ST2", estado.st2, kPalabrasSt2);
    texto += "ST3: " + std::to_string(estado.st3);
    if (estado.st3 != 0) texto += std::string(" ") + datosDe(static_cast<Motivo>(estado.st3)).texto;
    texto += "\n";
    return cp1252::fromUtf8(texto);
}

}  // namespace emulador
