// The stand-in's table and log carry bytes as lowercase hex, and the tests
// that read or write them speak it too: one spelling for all of them, built
// for Linux and with MinGW alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hexadecimal {

inline std::string hex(std::string_view bytes) {
    static const char kDigitos[] = "0123456789abcdef";
    std::string r;
    r.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        r += kDigitos[c >> 4];
        r += kDigitos[c & 0xF];
    }
    return r;
}

inline std::string deHex(const std::string& h) {
    std::string r;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) r += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return r;
}

}  // namespace hexadecimal
