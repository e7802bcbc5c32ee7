// "Papel.txt" as a file: the paper roll a person watches, a faithful copy of
// the audit roll's lines. The rules that keep it so (written under the
// command's lock before its commit, cut back or completed from the roll when
// it is out of step) are the printer's (printer/paper_roll.h); here are only
// the file operations they need, each telling why it failed.
//
// A process keeps its paper open from one command to the next, as SQLite
// keeps the journal, so that a command that prints costs a look at the name
// and a write rather than an open, a write and a close; the look at the
// name is what notices the paper moved away ("Nueva impresora…"), lost or
// replaced, and opens the file that the name holds now.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emulador {

class ArchivoPapel {
  public:
    // Opens the file for reading and writing, making it when missing. Only a
    // regular file serves: a directory, a device, a pipe are refused.
    explicit ArchivoPapel(std::string ruta);
    // The same, opened only at the first revisa().
    struct SinAbrir {};
    ArchivoPapel(std::string ruta, SinAbrir);
    ~ArchivoPapel();
    ArchivoPapel(const ArchivoPapel&) = delete;
    ArchivoPapel& operator=(const ArchivoPapel&) = delete;

    bool abierto() const { return fd_ >= 0; }
    // Why the last operation failed (or the file could not be opened).
    const std::string& error() const { return error_; }
    const std::string& ruta() const { return ruta_; }

    // Whether the name still holds the open file (one look at the name), and
    // its size then, in tamanoConocido(). A name that holds another file now,
    // or none, has its file opened in place of the one open (made when
    // missing). False, with error(), when no regular file can be had there.
    bool revisa();
    // Reopens the file at its name (after it was renamed away on purpose).
    bool reabre();
    // The size as the last revisa() found it and the writes and cuts since
    // left it; empty once olvida() was called, or after a failure.
    std::optional<int64_t> tamanoConocido() const { return tamano_; }
    void olvida() { tamano_.reset(); }
    // The file's content on the disk.
    bool sincroniza();

    // -1 when it cannot be read.
    int64_t tamano();
    bool recorta(int64_t bytes);
    // Writes all of `datos` at `desde`; false as soon as the disk refuses
    // a byte (full disk, file size limit), with what was written left there.
    bool escribe(int64_t desde, std::string_view datos);
    // Up to n bytes at `desde` (fewer at the end of the file).
    bool lee(int64_t desde, std::size_t n, std::string& destino);

  private:
    std::string ruta_;
    int fd_ = -1;
    uint64_t dispositivo_ = 0;
    uint64_t indice_ = 0;
    std::optional<int64_t> tamano_;
    std::string error_;

    bool abre();
    void cierra();
    bool falla(const char* que);
};

// Renames the paper at `ruta` to "Papel-AAAAMMDD-HHMMSS.txt" beside it (with
// "-2", "-3"... when taken), so that a paper the printer cannot vouch for is
// kept, never overwritten. Returns the new name, empty when it could not.
std::string apartaPapel(const std::string& ruta);

}  // namespace emulador
