// "Papel.txt" as a file: the paper roll a person watches, a faithful copy of
// the audit roll's lines. The rules that keep it so (written under the
// command's lock before its commit, cut back or completed from the roll when
// it is out of step) are the printer's (printer/paper_roll.h); here are only
// the file operations they need, each telling why it failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emulador {

class ArchivoPapel {
  public:
    // Opens the file for reading and writing, making it when missing. Only a
    // regular file serves: a directory, a device, a pipe are refused.
    explicit ArchivoPapel(std::string ruta);
    ~ArchivoPapel();
    ArchivoPapel(const ArchivoPapel&) = delete;
    ArchivoPapel& operator=(const ArchivoPapel&) = delete;

    bool abierto() const { return fd_ >= 0; }
    // Why the last operation failed (or the file could not be opened).
    const std::string& error() const { return error_; }
    const std::string& ruta() const { return ruta_; }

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
    std::string error_;

    bool falla(const char* que);
};

// Renames the paper at `ruta` to "Papel-AAAAMMDD-HHMMSS.txt" beside it (with
// "-2", "-3"... when taken), so that a paper the printer cannot vouch for is
// kept, never overwritten. Returns the new name, empty when it could not.
std::string apartaPapel(const std::string& ruta);

}  // namespace emulador
