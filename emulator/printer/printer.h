// The emulated printer's rules: what each command does to the printer's
// memory, what it prints, and why it is refused. It works inside the one
// transaction that the library's boundary opens for the command, reading and
// writing through the store, and lays its printed lines out on the paper; a
// refusal is raised as a Rechazo and leaves nothing behind, since the
// boundary then rolls the transaction back.
//
// Texts arrive and leave in Windows-1252, the printer's own code page.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/model/amounts.h"
#include "emulator/model/clock.h"
#include "emulator/model/domain.h"
#include "emulator/model/settings.h"
#include "emulator/model/status.h"
#include "emulator/output/paper.h"
#include "emulator/store/store.h"

namespace emulador {

// How far a Z report may set the clock ahead of the printer's clock, and how
// far behind it a time taken a moment earlier may be, in seconds.
inline constexpr std::time_t kAdelantoMaximo = 24 * 3600;
inline constexpr std::time_t kRetrasoTolerado = 3600;

// The document counter has six digits on paper; after 999999 it starts again at 1.
inline int64_t siguienteCoo(int64_t coo) {
    return coo >= 999999 ? 1 : coo + 1;
}

// -2 for a number the library reads before sending: ST3 98 when it is not a
// number at all, 4 for anything else wrong with it.
void exigeNumero(const Numero& numero);

// A customer's data as a sale receipt or a void prints it; -2 for texts the
// printer cannot print or too long for it.
Cliente leeCliente(std::string_view rif, std::string_view nombre, std::string_view direccion);

class Impresora {
  public:
    Impresora(Almacen& almacen, const Fallas& fallas, Papel& papel);

    // The conditions that every answer reports, as the command leaves them.
    Condiciones condiciones() const;
    // The printer's time of this command.
    const std::string& momento() const { return momento_; }
    // This command appended a record to the fiscal memory.
    bool cerroElDia() const { return cerroElDia_; }

    // Programming.
    void activaDesactivaVentaUnaLinea(int32_t flag);
    void creaInformeGerencial(std::string_view indice, std::string_view descripcion);
    void creaTotalizadorNoFiscal(int32_t indice, std::string_view descripcion);
    void programaAlicuota(std::string_view valor, int32_t incluido);
    void programaFormaPago(std::string_view descripcion, std::string_view vinculacion);
    void creaDepartamento(int32_t indice, std::string_view descripcion);

    // Sale receipts and credit notes.
    void abreComprobante(std::string_view rif, std::string_view nombre, std::string_view direccion);
    void abreNotaCredito(std::string_view nombre, std::string_view serial, std::string_view rif, std::string_view dia,
                         std::string_view mes, std::string_view anio, std::string_view hora, std::string_view minuto,
                         std::string_view segundo, std::string_view coo);
    void vendeArticulo(std::string_view codigo, std::string_view descripcion, std::string_view alicuota,
                       std::string_view tipoCantidad, std::string_view cantidad, int32_t casasDecimales,
                       std::string_view valor, std::string_view tipoDescuento, std::string_view valorDescuento);
    void modificaDescripcion(std::string_view descripcion);
    void anulaArticuloAnterior();
    void anulaArticulo(std::string_view numero);
    void iniciaCierre(std::string_view incrementoDescuento, std::string_view tipo, std::string_view valor);
    void efectuaPago(std::string_view formaPago, std::string_view valor);
    void finalizaCierre(std::string_view mensaje);
    void finalizaCierreConCodigo(std::string_view mensaje, std::string_view tipoCodigo, std::string_view codigo,
                                 int32_t altura, int32_t ancho, int32_t posicion, int32_t fuente, int32_t margen,
                                 int32_t correccion, int32_t columnas);
    // Voids the open receipt, or else the last document if it is a closed
    // sale receipt; the customer, when given, is printed on the void.
    void anulaCupon(const Cliente* cliente);

    // Fiscal reports. The serial forms write the report's text to
    // "Retorno.txt" in `directorio` instead of printing it.
    void lecturaX();
    void lecturaXSerial(const std::string& directorio);
    void lecturaMemoriaFiscal(bool porFecha, std::string_view inicial, std::string_view final);
    void lecturaMemoriaFiscalSerial(bool porFecha, std::string_view inicial, std::string_view final,
                                    const std::string& directorio);
    void reduccionZ(std::string_view fecha, std::string_view hora);

    // Non-fiscal documents.
    void abreVinculado(std::string_view formaPago, std::string_view valor, std::string_view coo,
                       const Cliente& cliente);
    void imprimeVinculado(std::string_view texto);
    void cierraVinculado();
    void copiaVinculado(bool segundaVia);
    void abreReciboNoFiscal(const Cliente& cliente);
    void registraNoFiscal(std::string_view indice, std::string_view valor);
    void anulaRegistroNoFiscal(std::string_view numero);
    void iniciaCierreNoFiscal(std::string_view incrementoDescuento, std::string_view tipo, std::string_view incremento,
                              std::string_view descuento);
    void cierraReciboNoFiscal(std::string_view mensaje);
    void anulaReciboNoFiscal(const Cliente& cliente);
    void reciboNoFiscal(std::string_view indice, std::string_view valor, std::string_view formaPago);
    void informeGerencial(std::string_view texto);
    void cierraInformeGerencial();
    void fondoCaja(std::string_view valor, std::string_view formaPago);
    void retiradaCaja(std::string_view valor);

    // The audit roll: file names as rutaDeArchivo() reads them, in `directorio`.
    void descargaCinta(std::string_view archivo, std::string_view tipo, std::string_view inicial,
                       std::string_view final, std::string_view usuario, const std::string& directorio);
    void convierteCinta(std::string_view origen, std::string_view destino, std::string_view formato,
                        std::string_view tipo, std::string_view inicial, std::string_view final,
                        std::string_view usuario, const std::string& directorio);
    void imprimeCinta(std::string_view tipo, std::string_view inicial, std::string_view final,
                      std::string_view usuario);

    // Information queries: each answer at its full width (see docs/emulador.md).
    std::string agregado();
    std::string cancelamientos();
    std::string clichePropietario();
    std::string contadorCuponFiscal();
    std::string datosUltimaReduccion();
    std::string datosUltimaReduccionMfd();
    std::string descuentos();
    std::string fechaImpresora();
    std::string horaImpresora();
    std::string fechaReduccion();
    std::string horaReduccion();
    std::string fechaHoraUltimoDocumento();
    std::string fechaMovimiento();
    std::string fechaMovimientoUltimaReduccion();
    std::string granTotal();
    std::string granTotalUltimaReduccion();
    std::string marca();
    std::string modelo();
    std::string tipo();
    std::string numeroCaja();
    std::string numeroComprobanteFiscal();
    std::string numeroCupon();
    std::string numeroCuponesAnulados();
    std::string numeroReducciones();
    std::string numeroSerieMemoria();
    std::string numeroSerie();
    std::string numeroTienda();
    std::string porcentajeLibre();
    std::string alicuotas();
    std::string subtotal();
    std::string ventaBruta();
    std::string formasPago();
    std::string recibimientosNoFiscales();
    std::string totalizadoresNoFiscales();
    std::string totalizadoresParciales();
    std::string versionFirmware();
    std::string reduccionesRestantes();

  private:
    Almacen& almacen_;
    const Fallas& fallas_;
    Papel& papel_;
    Contadores contadores_;
    Momento ahora_;
    std::string momento_;
    bool cerroElDia_ = false;

    void puedeImprimir() const;
    // No document of any kind is open: 7 for a fiscal one, 82 for a linked
    // voucher, 48 for any other non-fiscal one.
    void sinDocumentoAbierto();
    // The day rules for a new document: 66 while an earlier day waits for its
    // Z report, 63 for the rest of a day that a Z report closed.
    void compruebaDia();
    // The first document that moves money starts the day.
    void marcaMovimiento();
    Documento documentoAbierto();
    // The open non-fiscal document when it is of that kind.
    std::optional<Documento> noFiscalAbiertoDe(TipoDocumento tipo);
    // The open non-fiscal document of that kind, or the refusal `siNo`.
    Documento noFiscalAbierto(TipoDocumento tipo, Motivo siNo);
    void cierraNoFiscal(TipoDocumento tipo);
    // A report or non-fiscal document as `d` describes it, given its COO,
    // its day and its moment, and stored.
    Documento nuevoDocumento(Documento d);
    Documento iniciaReciboNoFiscal(const Cliente& cliente);
    void imprimeCabecera(const Documento& documento, std::string_view titulo);
    void imprimePieNoFiscal();
    void pagaNoFiscal(const FormaPago& forma, Centimos monto);
    Centimos totalNoFiscal(const Documento& documento);
    void abreDocumento(TipoDocumento tipo, const Cliente& cliente, const Referencia& referencia);
    void imprimeEncabezado(const Documento& documento);
    void imprimeCliente(const Cliente& cliente);
    void imprimeArticulo(const Articulo& articulo);
    void imprimePie();
    void anulaArticuloNumero(Documento& documento, std::vector<Articulo>& articulos, int numero);
    void cierra(std::string_view mensaje, const std::vector<std::string>& codigoBarras);
    // The day's totals are answered in 14 digits: no document may take one
    // past that (66: only a Z report makes room). `delDocumento` is what the
    // open document of that kind adds to its total when it ends.
    void cabeEnElDia(const Documento& documento, Centimos delDocumento);
    const Alicuota* alicuotaDe(const std::vector<Alicuota>& lista, int indice) const;
    // The moment a Z report is asked to set the clock to, checked: nothing
    // when the clock is to stay as it is.
    std::optional<Momento> ajusteDeReloj(const Momento& pedido);
    TotalesDia totalesDelDia();
};

}  // namespace emulador
