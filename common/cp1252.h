// Windows-1252 is the printer library's byte encoding: slot texts are encoded
// to it before a call, and the library's answers and files are decoded from it.
// Plain C++ so that the emulated printer shares the same table.
#pragma once

#include <string>
#include <string_view>

namespace cp1252 {

// UTF-8 to Windows-1252. A character that Windows-1252 lacks, and a malformed
// UTF-8 sequence, become '?'.
std::string fromUtf8(std::string_view utf8);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined decode
// to the C1 control of the same value, as Windows does.
std::string toUtf8(std::string_view bytes);

// Bytes below 0x80 only: the same text in both encodings, so a caller may
// skip the conversion (the printer's texts mostly are).
bool isAscii(std::string_view text);

}  // namespace cp1252
