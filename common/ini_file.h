// The profile-string functions of Windows, rebuilt for FISCALVE32.ini: the
// console and the emulated printer read and write the file through this layer
// only, so both see it the same way.
//
// Names are matched without regard to ASCII case and the first match wins. A
// read value loses its surrounding blanks and one pair of enclosing quotes; a
// missing file, section or key reads as the default. A write keeps every other
// byte of the file (line breaks CR LF, LF or a lone CR, a last line without
// one), replaces the first matching key or appends the key to its section (the
// section to the file), creates a missing file, and replaces the file
// atomically. Where the directory refuses new files but the file itself may
// be written (a file bind-mounted or shared on its own), it is rewritten in
// place instead, as Windows itself writes it. A symbolic link is written
// through to the file it names, whether that exists yet or not.
//
// The file may be Windows-1252, UTF-8 or UTF-16 (ini_codificacion.h); values
// given to and taken from readString and writeString are Windows-1252 bytes,
// as the printer library speaks, whatever the file's own encoding.
//
// Processes share the file under an advisory lock (flock): on
// "<file>.lock" beside it, or on the file itself where no such file exists or
// can be made. A writer holds it exclusively from its read to its rename, so
// two saves at once lose nothing; a reader holds it shared while it reads, so
// an in-place rewrite is never seen half done. A lock not had within ten
// seconds (a process stopped while holding it) refuses the write and lets the
// read go on. Anything at the path that is not a regular file (a FIFO, a
// device) is refused without blocking on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/console_error.h"

namespace ini {

// A refused write; what() is "Unable to write to <full path>".
class WriteError : public ConsoleError {
  public:
    explicit WriteError(const std::string& path) : ConsoleError("Unable to write to " + path) {}
};

// A section or key name that would make or break lines of the file: one
// holding a line end, '=', '[', ']' or a zero byte. Such a write is refused
// before the file is touched, whoever asks for it, so that no caller can add
// a section or a key that it did not name.
class NombreNoValido : public ConsoleError {
  public:
    explicit NombreNoValido(std::string_view nombre);
};

// Whether a section or key name may be written.
bool nombreValido(std::string_view nombre);

enum class Estado {
    Leido,
    NoExiste,
    NoEsArchivo,  // a FIFO, a device or a directory: never opened for reading
    Ilegible,
};

// The whole file as one read saw it, taken under the shared lock, so that
// several keys read from it come from one version of the file.
class Instantanea {
  public:
    // No file: every key reads as its default.
    Instantanea() = default;

    Estado estado() const { return estado_; }
    // A regular file is at the path, whether it could be read or not.
    bool esArchivo() const { return regular_; }

    // The value in Windows-1252 bytes; a character the code page lacks reads
    // as '?', as the ANSI profile functions give it.
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
    // The value in UTF-8, for what must not lose a character (a path).
    std::string readUtf8(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;

  private:
    friend Instantanea leer(const std::string& path);
    Estado estado_ = Estado::NoExiste;
    bool regular_ = false;
    std::string texto_;  // UTF-8
};

Instantanea leer(const std::string& path);

std::string readString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {});

// Throws WriteError when the file cannot be written, NombreNoValido for a
// section or key that nombreValido refuses.
void writeString(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

// What writeString puts in place of a file's bytes, and what a read takes
// from them: the layer between the file's read and its write, apart so that
// it can be tried on any bytes without a file (tests/fuzz). Names and
// values are Windows-1252, as for readString and writeString; the names
// must be valid.
std::string conClaveEscrita(const std::string& archivo, std::string_view section, std::string_view key,
                            std::string_view value);
std::optional<std::string> valorLeido(const std::string& archivo, std::string_view section, std::string_view key);

}  // namespace ini
