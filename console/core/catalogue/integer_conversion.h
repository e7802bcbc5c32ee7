// The toolkit's text-to-integer conversion that the console applies to its
// integer slots, with its rules and its error text.
#pragma once

#include <QString>
#include <cstdint>

// Leading blanks, an optional sign, then decimal digits, or hexadecimal digits
// behind "$", "x" or "0x"; nothing after the digits; the value within the
// 32-bit signed range. Anything else raises ConsoleError with the text
// "'<text>' is not a valid integer value".
int32_t StrToInt(const QString& texto);
