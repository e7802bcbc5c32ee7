// The audit roll, every line the printer ever printed: downloaded into a file
// of our own format, converted from such a file to TXT or RTF, or printed
// again on the paper. A part of it is chosen by the download type: "0" the
// whole roll, "1" the days between two dates, "2" the documents between two
// COO numbers.
#include "emulator/printer/printer_audit_roll.h"

#include <filesystem>

#include "common/cp1252.h"
#include "common/ruta_archivo_ini.h"
#include "common/system/system.h"
#include "emulator/model/date_forms.h"
#include "emulator/model/text_rules.h"
#include "emulator/output/audit_roll_file.h"
#include "emulator/output/file_names.h"
#include "emulator/output/output_files.h"

namespace emulador {
namespace {

// The printer has had one owner since it was installed: user number 1.
constexpr int64_t kUsuario = 1;
// A print longer than this is refused (ST3 214): download it instead.
constexpr int64_t kMaximoImpresion = 10000;

struct Seleccion {
    FiltroCinta filtro;
    std::string clave;        // as the download file names it
    std::string descripcion;  // as the paper and the conversions show it
};

char tipoDe(std::string_view tipo) {
    const std::string_view t = sinBlancos(tipo);
    if (t != "0" && t != "1" && t != "2") parametroInvalido();
    return t.front();
}

int64_t usuarioDe(std::string_view usuario) {
    const Numero n = leeEntero(usuario, 4);
    exigeNumero(n);
    if (n.valor == 0) parametroInvalido();
    return n.valor;
}

Seleccion seleccionDe(char tipo, std::string_view inicial, std::string_view final) {
    Seleccion s;
    if (tipo == '0') {
        s.clave = "TODO";
        s.descripcion = "TODO EL ROLLO";
    } else if (tipo == '1') {
        const std::optional<Fecha> desde = leeFecha(inicial);
        if (!desde) rechaza(Motivo::FechaInicialNoValida);
        const std::optional<Fecha> hasta = leeFecha(final);
        if (!hasta || comoTexto(*hasta) < comoTexto(*desde)) rechaza(Motivo::FechaFinalNoValida);
        s.filtro.tipo = FiltroCinta::Tipo::Fechas;
        s.filtro.desde = comoTexto(*desde);
        s.filtro.hasta = comoTexto(*hasta) + "~";  // after every moment of the last day
        s.clave = "FECHAS " + comoTexto(*desde) + " " + comoTexto(*hasta);
        s.descripcion = "FECHAS " + fechaImpresa(*desde) + " A " + fechaImpresa(*hasta);
    } else {
        const Numero desde = leeEntero(inicial, 6);
        const Numero hasta = leeEntero(final, 6);
        if (desde.error != ErrorNumero::Ninguno || hasta.error != ErrorNumero::Ninguno || desde.valor == 0 ||
            hasta.valor < desde.valor)
            rechaza(Motivo::IntervaloNoValido);
        s.filtro.tipo = FiltroCinta::Tipo::Coo;
        s.filtro.cooDesde = desde.valor;
        s.filtro.cooHasta = hasta.valor;
        s.clave = "COO " + ceros(desde.valor, 6) + " " + ceros(hasta.valor, 6);
        s.descripcion = "COO " + ceros(desde.valor, 6) + " A " + ceros(hasta.valor, 6);
    }
    return s;
}

// The arguments every audit-roll function shares: malformed ones are -2
// (leeTipoYUsuario), ranges that cannot be read are refused by the printer,
// and another user than the printer's has nothing on its roll.
struct TipoYUsuario {
    char tipo;
    int64_t usuario;
};
TipoYUsuario leeTipoYUsuario(std::string_view tipo, std::string_view usuario) {
    return {tipoDe(tipo), usuarioDe(usuario)};
}
Seleccion leeSeleccion(const TipoYUsuario& tu, std::string_view inicial, std::string_view final) {
    Seleccion s = seleccionDe(tu.tipo, inicial, final);
    if (tu.usuario != kUsuario) rechazaConRetorno(-28, Motivo::SinDatosEnCinta);
    return s;
}

bool coincide(const FiltroCinta& f, const LineaCinta& l) {
    switch (f.tipo) {
        case FiltroCinta::Tipo::Fechas:
            return l.momento >= f.desde && l.momento < f.hasta;
        case FiltroCinta::Tipo::Coo:
            return l.coo >= f.cooDesde && l.coo <= f.cooHasta;
        case FiltroCinta::Tipo::Todo:
            break;
    }
    return true;
}

// A file named by the caller: -2 for a name that cannot be a file, or one
// taken inside the printer's directory that leads out of it.
std::string rutaArgumento(std::string_view nombre, const std::string& directorio) {
    const std::optional<std::string> ruta = rutaDeArchivo(nombre, directorio);
    if (!ruta)
        parametroInvalido("el nombre \"" + cp1252::toUtf8(nombre) +
                          "\" no nombra un archivo dentro del directorio de la impresora");
    if (!nombreAbsoluto(nombre))
        if (std::string fuera = fueraDelDirectorio(*ruta, directorio); !fuera.empty()) parametroInvalido(fuera);
    return *ruta;
}

// The same file: the same path once links and dots are resolved (as the
// system compares names), or the same inode.
bool mismoArchivo(const std::string& a, const std::string& b) {
    if (sys::samePath(a, b)) return true;
    std::error_code ea, eb;
    const std::filesystem::path ca = std::filesystem::weakly_canonical(sys::fsPath(a), ea);
    const std::filesystem::path cb = std::filesystem::weakly_canonical(sys::fsPath(b), eb);
    if (!ea && !eb && sys::samePath(sys::utf8(ca), sys::utf8(cb))) return true;
    sys::Info sa, sb;
    return sys::status(a, sa) && sys::status(b, sb) && sa.sameFile(sb);
}

// The file a download or a conversion writes. The printer's own files are
// never it, not even empty: its memory and the journal beside it, its other
// files, the configuration. Any other existing file only when this library
// wrote it in that same format.
std::string destinoPermitido(std::string_view nombre, const std::string& directorio, std::string_view inicio) {
    const std::string ruta = rutaArgumento(nombre, directorio);
    const std::string db = directorio + Almacen::kArchivo;
    for (const std::string& propio :
         {db, db + "-wal", db + "-shm", db + "-journal", directorio + kArchivoEstado, directorio + kArchivoRetorno,
          directorio + kArchivoPapel, directorio + kArchivoLog, RutaArchivoIni()})
        if (mismoArchivo(ruta, propio)) parametroInvalido(ruta + " es uno de los archivos de la impresora");
    if (std::string porque = impideReemplazar(ruta, inicio); !porque.empty()) parametroInvalido(porque);
    return ruta;
}

}  // namespace

void CintaAuditoria::descargaCinta(std::string_view archivo, std::string_view tipo, std::string_view inicial,
                                   std::string_view final, std::string_view usuario, const std::string& directorio) {
    const std::string ruta = destinoPermitido(archivo, directorio, std::string(kMarcaCinta) + "\n");
    const Seleccion s = leeSeleccion(leeTipoYUsuario(tipo, usuario), inicial, final);
    ArchivoNuevo destino(ruta);
    if (!destino.abierto()) parametroInvalido("no se pudo crear un archivo junto a " + ruta);
    const Identidad id = n_.almacen.identidad();
    EscritorCinta escritor(destino, {id.serial, id.serialMemoria, kUsuario, s.clave, n_.momento});
    n_.almacen.recorreCinta(s.filtro, [&](const LineaCinta& linea) { escritor.linea(linea); });
    if (escritor.lineas() == 0) rechazaConRetorno(-28, Motivo::SinDatosEnCinta);
    escritor.termina();
    if (!destino.confirma()) parametroInvalido("no se pudo escribir " + ruta + " entero");
}

void CintaAuditoria::convierteCinta(std::string_view origen, std::string_view destino, std::string_view formato,
                                    std::string_view tipo, std::string_view inicial, std::string_view final,
                                    std::string_view usuario, const std::string& directorio) {
    // "2" asks for a Microsoft Access database, which this library does not write.
    const std::string_view f = sinBlancos(formato);
    if (f != "0" && f != "1") parametroInvalido();
    const FormatoTexto formatoTexto = f == "0" ? FormatoTexto::Txt : FormatoTexto::Rtf;
    const std::string rutaOrigen = rutaArgumento(origen, directorio);
    const std::string rutaDestino = destinoPermitido(destino, directorio, EscritorConversion::inicio(formatoTexto));
    const Seleccion s = leeSeleccion(leeTipoYUsuario(tipo, usuario), inicial, final);
    // Converting a file onto itself would lose the download.
    if (mismoArchivo(rutaOrigen, rutaDestino))
        parametroInvalido(rutaDestino + " es el mismo archivo que " + rutaOrigen);

    LectorCinta lector(rutaOrigen);
    CabeceraCinta cabecera;
    if (!lector.leeCabecera(cabecera)) parametroInvalido(lector.error());
    ArchivoNuevo salida(rutaDestino);
    if (!salida.abierto()) parametroInvalido("no se pudo crear un archivo junto a " + rutaDestino);
    EscritorConversion conversion(salida, formatoTexto);
    conversion.cabecera(cabecera, s.descripcion);
    LineaCinta linea;
    for (;;) {
        const LectorCinta::Resultado r = lector.siguiente(linea);
        if (r == LectorCinta::Resultado::Fin) break;
        // A file changed or cut after its download: nothing of it is trusted.
        if (r == LectorCinta::Resultado::Danado)
            parametroInvalido(rutaOrigen + " fue cambiado o cortado después de su descarga");
        if (coincide(s.filtro, linea)) conversion.linea(linea.texto);
    }
    if (conversion.lineas() == 0) rechazaConRetorno(-28, Motivo::SinDatosEnCinta);
    conversion.termina();
    if (!salida.confirma()) parametroInvalido("no se pudo escribir " + rutaDestino + " entero");
}

void CintaAuditoria::imprimeCinta(std::string_view tipo, std::string_view inicial, std::string_view final,
                                  std::string_view usuario) {
    const TipoYUsuario tu = leeTipoYUsuario(tipo, usuario);
    n_.exige(Orden::ImprimeCinta);
    const Seleccion s = leeSeleccion(tu, inicial, final);
    const int64_t lineas = n_.almacen.cuentaCinta(s.filtro, kMaximoImpresion + 1);
    if (lineas == 0) rechazaConRetorno(-28, Motivo::SinDatosEnCinta);
    if (lineas > kMaximoImpresion) rechaza(Motivo::IntervaloNoValido);
    const Documento d = n_.nuevoDocumento({.tipo = TipoDocumento::CintaDetalle, .estado = EstadoDocumento::Cerrado});
    n_.imprimeCabecera(d, "CINTA DETALLE");
    n_.papel.linea(s.descripcion);
    n_.papel.separador();
    n_.almacen.recorreCinta(s.filtro, [&](const LineaCinta& linea) { n_.papel.linea(linea.texto); });
    n_.papel.separador();
    n_.papel.columnas(cp1252::fromUtf8("LÍNEAS"), std::to_string(lineas));
    n_.imprimePie();
}

}  // namespace emulador
