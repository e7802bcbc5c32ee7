// The audit roll: its download into a file, the conversion of such a file,
// and its printing. The files are named as rutaDeArchivo() reads them.
#include "emulator/api/boundary.h"
#include "emulator/model/text_rules.h"
#include "library/FiscalVE32.h"

using namespace emulador;

// Writes the audit roll out to a file. The five caller texts go to descargaCinta along with
// c.directorio, and atiende receives the call as Clase::Consulta, like the conversion below and
// unlike the printing.
int32_t FISCALVE_CALL FiscalVE_DownloadMFD(const char* archivo, const char* tipo, const char* inicial,
                                           const char* final, const char* usuario) {
    return atiende("FiscalVE_DownloadMFD",
                   {argTexto(archivo), argTexto(tipo), argTexto(inicial), argTexto(final), argTexto(usuario)},
                   Clase::Consulta, [&](Contexto& c) {
                       // Every caller text passes through textoDe before it reaches the printer.
                       // c.directorio is the only value taken from the context, so the file name
                       // is resolved there.
                       c.impresora->descargaCinta(textoDe(archivo), textoDe(tipo), textoDe(inicial), textoDe(final),
                                                  textoDe(usuario), c.directorio);
                   });
}

int32_t FISCALVE_CALL FiscalVE_FormatoDatosMFD(const char* origen, const char* destino, const char* formato,
                                               const char* tipo, const char* inicial, const char* final,
                                               const char* usuario) {
    return atiende("FiscalVE_FormatoDatosMFD",
                   {argTexto(origen), argTexto(destino), argTexto(formato), argTexto(tipo), argTexto(inicial),
                    argTexto(final), argTexto(usuario)},
                   Clase::Consulta, [&](Contexto& c) {
                       // Like the download, the conversion gets c.directorio, so origen and
                       // destino are named as rutaDeArchivo() reads them. The seven texts keep the
                       // parameter order.
                       c.impresora->convierteCinta(textoDe(origen), textoDe(destino), textoDe(formato), textoDe(tipo),
                                                   textoDe(inicial), textoDe(final), textoDe(usuario), c.directorio);
                   });
}

int32_t FISCALVE_CALL FiscalVE_ImpresionCintaDetalle(const char* tipo, const char* inicial, const char* final,
                                                     const char* usuario) {
    return atiende("FiscalVE_ImpresionCintaDetalle",
                   {argTexto(tipo), argTexto(inicial), argTexto(final), argTexto(usuario)}, Clase::Orden,
                   [&](Contexto& c) {
                       // Printing gets no directory and goes to atiende as Clase::Orden. It is the
                       // only one of the three calls here that names no file.
                       c.impresora->imprimeCinta(textoDe(tipo), textoDe(inicial), textoDe(final), textoDe(usuario));
                   });
}
