// The audit roll outside the printer: the download file, our own format, and
// its conversions to TXT and RTF. All of them are written and read a line at
// a time, so a roll of any length costs the same memory; and each is written
// under a temporary name beside its final one and renamed only when whole, so
// no reader ever finds half a file under the name it asked for.
//
// The download file (docs/emulador.md has the full description), Windows-1252
// text, lines ending in LF:
//
//   FISCALVE32 ROLLO DE AUDITORIA 1
//   SERIAL <printer serial>
//   SERIAL_MEMORIA <audit memory serial>
//   USUARIO <user number>
//   SELECCION TODO | FECHAS <AAAA-MM-DD> <AAAA-MM-DD> | COO <nnnnnn> <nnnnnn>
//   GENERADO <AAAA-MM-DD HH:MM:SS>
//   L<TAB><line number><TAB><COO, 6 digits><TAB><AAAA-MM-DD HH:MM:SS><TAB><text>
//   ...
//   FIN <number of L lines> <CRC-32 of every byte before this line, 8 hex digits>
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/atomic_file.h"
#include "emulator/store/store.h"

namespace emulador {

// CRC-32 of IEEE 802.3 (the one of zip and PNG, zlib's crc32), continued
// over `datos`; start with 0.
uint32_t crc32(uint32_t crc, std::string_view datos);

// A download or a conversion, written under a temporary name beside
// `destino` and renamed to it by confirma(), durably: a file that an
// integrator keeps as the printer's record. Dropped when destroyed
// unconfirmed.
class ArchivoNuevo : public atomic_file::Writer {
  public:
    explicit ArchivoNuevo(std::string destino) : Writer(std::move(destino), atomic_file::Durability::Synced) {}

    bool abierto() const { return isOpen(); }
    void escribe(std::string_view datos) { write(datos); }
    // Flushes, syncs and renames; false when anything failed on the way.
    bool confirma() { return commit(); }
};

struct CabeceraCinta {
    std::string serial;
    std::string serialMemoria;
    int64_t usuario = 1;
    std::string seleccion;  // as in the file: "TODO", "FECHAS ...", "COO ..."
    std::string generado;   // the printer's time of the download
};

inline constexpr const char* kMarcaCinta = "FISCALVE32 ROLLO DE AUDITORIA 1";

// Writes the download file: the head, the lines, then the closing line with
// the count and the checksum.
class EscritorCinta {
  public:
    EscritorCinta(ArchivoNuevo& archivo, const CabeceraCinta& cabecera);
    void linea(const LineaCinta& linea);
    void termina();
    int64_t lineas() const { return lineas_; }

  private:
    ArchivoNuevo& archivo_;
    uint32_t crc_ = 0;
    int64_t lineas_ = 0;
    std::string renglon_;

    void escribe(std::string_view texto);
};

// Reads a download file back, checking its checksum as it goes. Only a
// regular file is read: a pipe or a device would hold the call forever.
class LectorCinta {
  public:
    explicit LectorCinta(const std::string& ruta);
    ~LectorCinta();
    LectorCinta(const LectorCinta&) = delete;
    LectorCinta& operator=(const LectorCinta&) = delete;

    // False when the file cannot be opened or does not start as ours; error()
    // then says why, in Spanish.
    bool leeCabecera(CabeceraCinta& cabecera);
    const std::string& error() const { return error_; }
    enum class Resultado { Linea, Fin, Danado };
    // The next line of the roll; Fin only once the closing line was read,
    // matched the count and the checksum and nothing follows it.
    Resultado siguiente(LineaCinta& linea);

  private:
    std::FILE* f_ = nullptr;
    uint32_t crc_ = 0;
    int64_t lineas_ = 0;
    std::string renglon_;
    std::string error_;

    // One line without its LF; false at the end of the file or for a line
    // too long to be ours.
    bool leeRenglon(bool cuentaEnCrc);
};

// The two formats a download converts to.
enum class FormatoTexto { Txt, Rtf };

// Writes a conversion: a head naming the printer and the selection, the
// printed lines as they came out of the printer, and a closing count.
class EscritorConversion {
  public:
    // The bytes every conversion of that format starts with.
    static std::string inicio(FormatoTexto formato);

    EscritorConversion(ArchivoNuevo& archivo, FormatoTexto formato);
    void cabecera(const CabeceraCinta& origen, const std::string& seleccion);
    void linea(std::string_view texto);
    void termina();
    int64_t lineas() const { return lineas_; }

  private:
    ArchivoNuevo& archivo_;
    FormatoTexto formato_;
    int64_t lineas_ = 0;

    void renglon(std::string_view texto, bool negrita = false);
};

// Why a download or a conversion may not replace the file at `ruta`, in
// Spanish, or empty when it may: only a missing file, an empty one, or one
// that this library wrote in that same format (it starts with `inicio`) is
// replaced; never a link, a program, or anything else.
std::string impideReemplazar(const std::string& ruta, std::string_view inicio);

}  // namespace emulador
