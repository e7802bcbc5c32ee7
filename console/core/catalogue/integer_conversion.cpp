/*
 * Parses the text of an integer slot by hand into int32_t, reading decimal or hexadecimal digits
 * after optional blanks and sign, and throws ConsoleError with the slot's text on anything else.
 */
#include "console/core/catalogue/integer_conversion.h"

#include <limits>

#include "common/console_error.h"

namespace {

int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    // A digit beyond the base is refused, so 'a' in base 10 gives 10, which is not below 10, and
    // so -1.
    return v < base ? v : -1;
}

}  // namespace

int32_t StrToInt(const QString& texto) {
    const auto falla = [&] {
        std::string mensaje(1, '\'');
        mensaje += texto.toStdString();
        mensaje += "' is not a valid integer value";
        return ConsoleError(mensaje);
    };
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && texto[i] == u' ') ++i;
    bool negativo = false;
    // Only one sign is read, and it comes before any hexadecimal marker, so "-x10" gives -16.
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) negativo = texto[i++] == u'-';
    int base = 10;
    if (i < n && texto[i] == u'$') {
        base = 16, ++i;
    } else if (i < n && (texto[i] == u'x' || texto[i] == u'X')) {
        base = 16, ++i;
    } else if (i + 1 < n && texto[i] == u'0' && (texto[i + 1] == u'x' || texto[i + 1] == u'X')) {
        base = 16, i += 2;
    }
    // This rejects an empty text, blanks only, a lone sign, or a marker with no digits, as in "$"
    // or "-0x".
    if (i == n) throw falla();
    // One past the largest magnitude, so that -2147483648 still fits.
    const int64_t limite = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + (negativo ? 1 : 0);
    int64_t valor = 0;
    for (; i < n; ++i) {
        const int d = digitValue(texto[i], base);
        if (d < 0) throw falla();
        valor = valor * base + d;
        // The check after each digit keeps valor far from int64 overflow. "2147483648" fails
        // against 2147483647, while "-2147483648" passes against 2147483648. Trailing blanks also
        // fail, as non-digits.
        if (valor > limite) throw falla();
    }
    return static_cast<int32_t>(negativo ? -valor : valor);
}
