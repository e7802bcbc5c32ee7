// The parameter panel: eleven slots, each a caption above an edit, that a
// click on a catalogue entry labels, pre-fills, colours and enables for that
// entry, leaving the others neutral and disabled.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "console/core/catalogue/clock_defaults.h"

class QLabel;
class QLineEdit;

inline constexpr int kRanuras = 11;

// A slot's property holding the clock default its set-up put there, so that
// Ejecutar can tell whether the operator left it untouched.
inline constexpr const char* kPropiedadReloj = "relojPorDefecto";

struct Parametros {
    std::array<QLabel*, kRanuras> lbl{};  // lbl[0] is lblPar1
    std::array<QLineEdit*, kRanuras> txt{};
};

void LimpiaParametros(const Parametros& p);
void HabilitaParametros(const Parametros& p, int32_t n);
void DeshabilitaParametros(const Parametros& p, int32_t n);

// The set-up that a click in the tree runs for the selected node's text; a
// text without a row (a category, a group) changes nothing.
void configurarEntrada(const Parametros& p, const QString& nodo, const RelojConsola& reloj);
