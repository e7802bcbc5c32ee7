/*
 * Writes the audit roll download and reads it back with checks, writes its TXT and RTF
 * conversions, and decides whether an existing file may be overwritten. EscritorCinta passes the
 * head and every L line through one running CRC-32, then ends with a FIN line kept outside that
 * checksum. LectorCinta computes the same CRC line by line and, at FIN, compares it with the value
 * held just before that line. EscritorConversion formats each line through renglonDe, and its
 * first bytes equal what inicio returns, the prefix impideReemplazar looks for before it lets an
 * existing file be replaced.
 */
#include "emulator/output/audit_roll_file.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "common/cp1252.h"
#include "common/system/system.h"
#include "emulator/model/amounts.h"
#include "emulator/model/date_forms.h"
#include "emulator/output/output_files.h"

namespace emulador {
namespace {

// Far longer than any line this library writes; a longer one is not ours.
constexpr std::size_t kRenglonMaximo = 16 * 1024;

// Eight lowercase hex digits, zero-padded and filled from the right four bits at a time: 0x1A2B
// gives "00001a2b".
std::string hex8(uint32_t valor) {
    static const char kDigitos[] = "0123456789abcdef";
    std::string texto(8, '0');
    for (int i = 7; i >= 0; --i, valor >>= 4) texto[static_cast<std::size_t>(i)] = kDigitos[valor & 0xF];
    return texto;
}

// True only for a non-empty run of ASCII digits, so stoll later never meets a sign, a blank or
// empty text.
bool soloDigitos(std::string_view texto) {
    if (texto.empty()) return false;
    for (const char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

uint32_t crc32(uint32_t crc, std::string_view datos) {
    // zlib answers its initial value for a null buffer, whatever crc it is
    // given: nothing to add is the crc as it stands.
    if (datos.empty()) return crc;
    return static_cast<uint32_t>(::crc32_z(crc, reinterpret_cast<const Bytef*>(datos.data()), datos.size()));
}

// The head goes out through escribe, so every byte of it counts in the checksum that termina
// writes.
EscritorCinta::EscritorCinta(ArchivoNuevo& archivo, const CabeceraCinta& c) : archivo_(archivo) {
    escribe(std::string(kMarcaCinta) + "\n");
    escribe("SERIAL " + c.serial + "\n");
    escribe("SERIAL_MEMORIA " + c.serialMemoria + "\n");
    escribe("USUARIO " + std::to_string(c.usuario) + "\n");
    escribe("SELECCION " + c.seleccion + "\n");
    escribe("GENERADO " + c.generado + "\n");
}

void EscritorCinta::escribe(std::string_view texto) {
    crc_ = crc32(crc_, texto);
    archivo_.escribe(texto);
}

void EscritorCinta::linea(const LineaCinta& l) {
    renglon_.assign("L\t");
    renglon_ += std::to_string(l.linea);
    renglon_ += '\t';
    renglon_ += ceros(l.coo, 6);
    renglon_ += '\t';
    renglon_ += l.momento;
    renglon_ += '\t';
    // The reader splits a line at its first three tabs only, so this last field may hold tabs of
    // its own.
    renglon_ += sinSaltos(l.texto);
    renglon_ += '\n';
    escribe(renglon_);
    ++lineas_;
}

void EscritorCinta::termina() {
    // Written straight to the file, not through escribe: the FIN line stays outside the CRC it
    // carries, which covers exactly the bytes before it.
    archivo_.escribe("FIN " + std::to_string(lineas_) + " " + hex8(crc_) + "\n");
}

LectorCinta::LectorCinta(const std::string& ruta) {
    // Opened without blocking so that naming a FIFO does not hang here; the regular-file check
    // below then refuses it.
    const int fd = sys::open(ruta, sys::kRead | sys::kNoBlock);
    if (fd < 0) {
        error_ = "no se pudo leer " + ruta + ": " + causaDeError(errno);
        return;
    }
    sys::Info st;
    if (!sys::status(fd, st) || !st.regular() || !(f_ = sys::readStream(fd))) {
        error_ = ruta + " no es un archivo regular";
        sys::close(fd);
        return;
    }
    // Set even on success: if leeCabecera then finds a start that is not ours, error() already
    // holds this reason.
    error_ = ruta + " no es una descarga del rollo de auditoría de esta librería";
}

LectorCinta::~LectorCinta() {
    if (f_) std::fclose(f_);
}

bool LectorCinta::leeRenglon(bool cuentaEnCrc) {
    renglon_.clear();
    int c;
    while ((c = std::getc(f_)) != EOF) {
        if (c == '\n') {
            // Feeding the line and then its LF gives the same CRC as feeding both in one piece, as
            // EscritorCinta did.
            if (cuentaEnCrc) {
                crc_ = crc32(crc_, renglon_);
                crc_ = crc32(crc_, "\n");
            }
            return true;
        }
        // A line past kRenglonMaximo bytes is refused at once, so a file with no line feeds cannot
        // grow renglon_ without bound.
        if (renglon_.size() >= kRenglonMaximo) return false;
        renglon_ += static_cast<char>(c);
    }
    return false;  // a last line without its LF is not ours either
}

bool LectorCinta::leeCabecera(CabeceraCinta& c) {
    if (!f_) return false;
    // The marker must be the whole first line; the five keys then follow in this fixed order, each
    // matched by prefix.
    if (!leeRenglon(true) || renglon_ != kMarcaCinta) return false;
    const std::array<std::pair<const char*, std::string*>, 5> campos = {{
        {"SERIAL ", &c.serial},
        {"SERIAL_MEMORIA ", &c.serialMemoria},
        {"USUARIO ", nullptr},
        {"SELECCION ", &c.seleccion},
        {"GENERADO ", &c.generado},
    }};
    for (const auto& [clave, valor] : campos) {
        if (!leeRenglon(true) || !renglon_.starts_with(clave)) return false;
        const std::string resto = renglon_.substr(std::strlen(clave));
        if (valor) {
            *valor = resto;
        } else {
            // At most nine digits, so stoll cannot overflow.
            if (!soloDigitos(resto) || resto.size() > 9) return false;
            c.usuario = std::stoll(resto);
        }
    }
    return true;
}

LectorCinta::Resultado LectorCinta::siguiente(LineaCinta& l) {
    if (!f_) return Resultado::Danado;
    // Kept because FIN's checksum covers only the bytes before the FIN line, while leeRenglon adds
    // the FIN line itself to crc_.
    const uint32_t crcAntes = crc_;
    if (!leeRenglon(true)) return Resultado::Danado;
    if (renglon_.starts_with("FIN ")) {
        const std::string esperado = "FIN " + std::to_string(lineas_) + " " + hex8(crcAntes);
        // Count and checksum must match exactly, and the next getc must reach end of file:
        // anything after FIN counts as damage.
        if (renglon_ != esperado || std::getc(f_) != EOF) return Resultado::Danado;
        return Resultado::Fin;
    }
    // L <TAB> line <TAB> COO <TAB> moment <TAB> text
    if (!renglon_.starts_with("L\t")) return Resultado::Danado;
    // Positions of the first three tabs, each search starting after the previous one.
    std::size_t campos[3];
    std::size_t desde = 2;
    for (std::size_t& fin : campos) {
        fin = renglon_.find('\t', desde);
        if (fin == std::string::npos) return Resultado::Danado;
        desde = fin + 1;
    }
    const std::string_view r = renglon_;
    const std::string_view numero = r.substr(2, campos[0] - 2);
    const std::string_view coo = r.substr(campos[0] + 1, campos[1] - campos[0] - 1);
    const std::string_view momento = r.substr(campos[1] + 1, campos[2] - campos[1] - 1);
    // Eighteen digits at most fit in int64_t; the COO must be exactly six digits, the moment
    // exactly 19 characters that fechaDe accepts.
    if (!soloDigitos(numero) || numero.size() > 18 || !soloDigitos(coo) || coo.size() != 6 || momento.size() != 19 ||
        !fechaDe(momento))
        return Resultado::Danado;
    l.linea = std::stoll(std::string(numero));
    l.coo = std::stoll(std::string(coo));
    l.momento = std::string(momento);
    l.texto = std::string(r.substr(campos[2] + 1));  // the rest of the line, whatever it holds
    // Only well-formed L lines are counted, the number FIN is checked against.
    ++lineas_;
    return Resultado::Linea;
}

namespace {

constexpr const char* kPreambuloRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
    "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n"
    "\\f0\\fs18\n";
constexpr const char* kTituloConversion = "ROLLO DE AUDITORÍA";  // UTF-8

// One line of a conversion as that format writes it.
std::string renglonDe(FormatoTexto formato, std::string_view texto, bool negrita) {
    if (formato == FormatoTexto::Txt) return std::string(texto) + "\n";
    std::string rtf;
    rtf.reserve(texto.size() + 16);
    if (negrita) rtf += "{\\b ";
    // Bytes outside printable ASCII become \'hh, e.g. byte 0xE9 turns into \'e9; backslash and
    // braces get a backslash, so text never opens or closes an RTF group.
    for (const char ch : texto) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '{' || ch == '}') {
            rtf += '\\';
            rtf += ch;
        } else if (c >= 0x80 || c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            rtf += "\\'";
            rtf += kHex[c >> 4];
            rtf += kHex[c & 0xF];
        } else {
            rtf += ch;
        }
    }
    if (negrita) rtf += "}";
    rtf += "\\par\n";
    return rtf;
}

}  // namespace

std::string EscritorConversion::inicio(FormatoTexto formato) {
    // Built with the same renglonDe call as the constructor plus cabecera, so it equals the first
    // bytes of every conversion in that format.
    return (formato == FormatoTexto::Rtf ? kPreambuloRtf : "") +
           renglonDe(formato, cp1252::fromUtf8(kTituloConversion), true);
}

EscritorConversion::EscritorConversion(ArchivoNuevo& archivo, FormatoTexto formato)
    : archivo_(archivo), formato_(formato) {
    if (formato_ == FormatoTexto::Rtf) archivo_.escribe(kPreambuloRtf);
}

void EscritorConversion::renglon(std::string_view texto, bool negrita) {
    archivo_.escribe(renglonDe(formato_, texto, negrita));
}

void EscritorConversion::cabecera(const CabeceraCinta& origen, const std::string& seleccion) {
    const std::string separador(48, '=');
    // Title first and in bold, so the file opens with exactly the bytes inicio returns.
    renglon(cp1252::fromUtf8(kTituloConversion), true);
    renglon("IMPRESORA: " + origen.serial);
    renglon(cp1252::fromUtf8("MEMORIA DE AUDITORÍA: ") + origen.serialMemoria);
    renglon("USUARIO: " + std::to_string(origen.usuario));
    renglon(cp1252::fromUtf8("SELECCIÓN: ") + seleccion);
    std::string generado = origen.generado;
    // When generado parses as a date and has 19 or more characters, its first ten become the
    // printed date form and the rest, from index 10 on, is kept; otherwise it shows as it came.
    if (const auto f = fechaDe(generado); f && generado.size() >= 19) generado = fechaImpresa(*f) + generado.substr(10);
    renglon("DESCARGADO: " + generado);
    renglon(separador);
}

void EscritorConversion::linea(std::string_view texto) {
    renglon(texto);
    ++lineas_;
}

void EscritorConversion::termina() {
    renglon(std::string(48, '='));
    renglon(cp1252::fromUtf8("LÍNEAS: ") + std::to_string(lineas_));
    // Closes the group the RTF preamble opened; TXT has no trailer.
    if (formato_ == FormatoTexto::Rtf) archivo_.escribe("}\n");
}

std::string impideReemplazar(const std::string& ruta, std::string_view inicio) {
    sys::Info st;
    // linkStatus examines the path itself, so a symlink is seen as one; a missing file may be
    // written, any other failure refuses.
    if (!sys::linkStatus(ruta, st))
        return errno == ENOENT ? std::string() : "no se pudo examinar " + ruta + ": " + causaDeError(errno);
    if (st.link()) return ruta + " es un enlace simbólico: no se reemplaza";
    if (!st.regular()) return ruta + " no es un archivo regular: no se reemplaza";
    if (st.executable) return ruta + " es un programa: no se reemplaza";
    if (st.size == 0) return {};
    const int fd = sys::open(ruta, sys::kRead | sys::kNoBlock | sys::kNoFollow);
    if (fd < 0) return "no se pudo leer " + ruta + ": " + causaDeError(errno);
    std::string cabeza(inicio.size(), '\0');
    std::size_t leidos = 0;
    while (leidos < cabeza.size()) {
        const int64_t n = sys::read(fd, cabeza.data() + leidos, cabeza.size() - leidos);
        // A read cut short by a signal is retried; end of file or an error stops early, leaving
        // fewer bytes than inicio, and the file is refused.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        leidos += static_cast<std::size_t>(n);
    }
    sys::close(fd);
    if (leidos == inicio.size() && cabeza == inicio) return {};
    return ruta + " ya existe y no es un archivo de ese formato escrito por esta librería: no se reemplaza";
}

}  // namespace emulador
