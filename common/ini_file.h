// The profile-string functions of Windows, rebuilt for FISCALVE32.ini: the
// console and the emulated printer read and write the file through these two
// routines only, so both see it the same way.
//
// Names are matched without regard to ASCII case and the first match wins. A
// read value loses its surrounding blanks and one pair of enclosing quotes; a
// missing file, section or key reads as the default. A write keeps every other
// byte of the file, replaces the first matching key or appends the key to its
// section (the section to the file), creates a missing file, and replaces the
// file atomically. Values are Windows-1252 bytes, as on disk.
#pragma once

#include <string>
#include <string_view>

#include "common/console_error.h"

namespace ini {

// A refused write; what() is "Unable to write to <full path>".
class WriteError : public ConsoleError {
  public:
    explicit WriteError(const std::string& path) : ConsoleError("Unable to write to " + path) {}
};

std::string readString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {});

// Throws WriteError when the file cannot be written.
void writeString(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

}  // namespace ini
