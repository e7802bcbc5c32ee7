// Texts of the status panel: the captions of the sixteen status-bit labels and
// the words for each extended status code.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

struct TextoSt3 {
    int32_t codigo;
    const char* texto;  // UTF-8
};

std::span<const TextoSt3> textosSt3();

// The text of an ST3 code, or nothing when the code has none.
std::optional<QString> textoSt3(int32_t codigo);

// Captions of the bit labels, indexed by bit (0 = weight 1 .. 7 = weight 128).
extern const char* const kCaptionsSt1[8];
extern const char* const kCaptionsSt2[8];
