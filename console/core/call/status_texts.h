// Texts of the status panel: the captions of the sixteen status-bit labels and
// the words for each extended status code, read from the printer's one table
// of texts (common/printer_texts.h) that the emulated printer words its
// status with too.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "common/printer_texts.h"

using TextoSt3 = textos::TextoCodigo;

std::span<const TextoSt3> textosSt3();

// The text of an ST3 code, or nothing when the code has none.
std::optional<QString> textoSt3(int32_t codigo);

// Captions of the bit labels, indexed by bit (0 = weight 1 .. 7 = weight 128).
inline constexpr const auto& kCaptionsSt1 = textos::kBitsSt1;
inline constexpr const auto& kCaptionsSt2 = textos::kBitsSt2;
