// The files the library writes beside its database: "Status.txt" written
// over at every answer, "FISCALVE32.log" appended to by every process that
// drives the printer; and the temporary names under which every file it
// replaces is written before it takes its final name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emulador {

inline constexpr const char* kArchivoEstado = "Status.txt";
inline constexpr const char* kArchivoRetorno = "Retorno.txt";
inline constexpr const char* kArchivoPapel = "Papel.txt";
inline constexpr const char* kArchivoLog = "FISCALVE32.log";

bool esDirectorio(const std::string& ruta);

// Why a file operation failed, in Spanish, from errno.
std::string causaDeError(int error);

// Through a temporary file and a rename (common/atomic_file.h), so a reader
// never sees half a file; not synced: Status.txt is rewritten at every call
// and Retorno.txt at every reading, and neither is the printer's memory.
bool reemplazaArchivo(const std::string& ruta, std::string_view contenido);

// Written over in place (from its start, then cut to its new length), never
// through a rename or a cut to nothing: both make the filesystem push the
// file's data to the disk at once, a write per call for Status.txt, which is
// rewritten at every answer. A reader may meet it mid-write. A link in its
// place is replaced, not followed.
bool sobrescribeArchivo(const std::string& ruta, std::string_view contenido);

// Status.txt as sobrescribeArchivo writes it, kept open from one answer to
// the next: an answer costs a look at the name and a write (and a cut when
// the file was longer) rather than an open, a write, a cut and a close. The
// look at the name is what notices the file moved away, removed, or
// something else in its place, which then takes sobrescribeArchivo's path.
class ArchivoEstado {
  public:
    ArchivoEstado() = default;
    ~ArchivoEstado();
    ArchivoEstado(const ArchivoEstado&) = delete;
    ArchivoEstado& operator=(const ArchivoEstado&) = delete;

    bool escribe(const std::string& ruta, std::string_view contenido);
    // False when closing failed, where some file systems report a delayed write error.
    bool cierra();

  private:
    std::string ruta_;
    int fd_ = -1;
    uint64_t dispositivo_ = 0;
    uint64_t indice_ = 0;
};

// One write on a file opened for appending, so the lines of two processes
// never interleave within a line.
bool agregaAArchivo(const std::string& ruta, std::string_view contenido);

// A name beside `ruta` for a file being written: "<ruta>.tmp.<process>.<n>".
std::string nombreTemporal(const std::string& ruta);

// Removes from `directorio` the temporary files (and the files SQLite kept
// beside one) whose writing process has ended: a process killed while
// writing leaves them behind. A file of a process still running is never
// touched, whatever its age.
void limpiaTemporales(const std::string& directorio);

// Flushes a file, or a directory's entries, to the disk.
bool sincroniza(const std::string& ruta);

}  // namespace emulador
