// The printer's memory as files, before SQLite opens them. A memory is
// FISCALVE32.db with the files SQLite keeps beside it; a new printer is made
// only where none of them is left, and it is put in place whole, under a
// lock on the directory that every process making one takes, so that two
// processes starting a printer at once make one.
#pragma once

#include <array>
#include <string>

namespace emulador {

// The files SQLite keeps beside the database: a printer's recent history may
// live in the first one, and each of them belongs to one memory.
inline constexpr std::array<const char*, 3> kAcompanantesDb = {"-wal", "-shm", "-journal"};

// There is no memory at `ruta` to open: no file there (or a link to none), or
// an empty one.
bool faltaMemoria(const std::string& ruta);

// Why no new printer may be made at `ruta`, in Spanish, or empty when one may:
// a link (it would be made outside the directory), something that is not a
// file, a file that is not empty, or what is left of a memory beside it.
std::string impideCrear(const std::string& ruta);

// A lock on a directory, held by the process that puts a new printer in
// place there.
class CerrojoDirectorio {
  public:
    // Waits up to esperaMs for the lock; tomado() says whether it was had.
    CerrojoDirectorio(const std::string& directorio, int esperaMs);
    ~CerrojoDirectorio();
    CerrojoDirectorio(const CerrojoDirectorio&) = delete;
    CerrojoDirectorio& operator=(const CerrojoDirectorio&) = delete;
    // The directory could be opened at all (else nothing can be made there).
    bool abierto() const { return fd_ >= 0; }
    bool tomado() const { return tomado_; }

  private:
    int fd_ = -1;
    bool tomado_ = false;
};

}  // namespace emulador
