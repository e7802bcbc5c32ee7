// Two recordings of a day rarely line up call for call: a program that asks
// one query more, a receipt voided and sold again. Comparing them call i to
// call i would make every call after the first one added or left out a
// difference; pairing them by function and order first (the longest common
// subsequence of their function names) leaves the extra and the missing
// calls standing alone, and the rest compared with their true partners.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/core/session/session_comparison.h"
#include "console/core/session/session_reader.h"

// One step of the pairing: a call of each (a pair), or one of A alone
// (missing in B), or one of B alone (extra in B).
struct Par {
    std::optional<std::size_t> a;
    std::optional<std::size_t> b;
};

struct Emparejamiento {
    std::vector<Par> pares;  // in the order of both sessions
    // False when the sessions differ by more than the bound of additions and
    // removals: the calls past the common start and end were then paired in
    // order, as they come.
    bool alineado = true;
};

// How many calls added or removed the pairing looks for at most: its cost
// grows with their number times the sessions' length, so that two sessions of
// 10,000 calls that have nothing in common cost no more than a moment.
inline constexpr std::size_t kCambiosMaximos = 1000;

// The pairing of two sequences of keys (function names, each known by a
// number) that leaves the fewest calls alone.
Emparejamiento emparejar(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                         std::size_t cambiosMaximos = kCambiosMaximos);

// Two sessions held against each other without a library: their calls
// paired, each pair compared under the masking rules of a replay (A standing
// for the saved session, B for the new one), the calls left alone named.
struct ParComparado {
    enum class Clase { Igual, Distinta, Falta, Sobra };  // Falta: in A only; Sobra: in B only
    Clase clase = Clase::Igual;
    std::optional<std::size_t> a;  // the call's index in A; none for Sobra
    std::optional<std::size_t> b;  // in B; none for Falta
    QString llamada;               // how the replay names it (nombreDeLlamada)
    int64_t duracionUs = 0;        // A's, or B's when alone
    std::vector<Diferencia> diferencias;
};

struct CuentaComparacion {
    bool alineado = true;
    std::size_t iguales = 0, distintas = 0, faltan = 0, sobran = 0;
    bool igual() const { return distintas == 0 && faltan == 0 && sobran == 0; }
};

// The sessions paired by their keys alone, then their pairs compared one at
// a time in order, each pair's two records read from the files only then:
// two days of a million calls cost their pairing, not their records. The
// sessions must outlive it.
class ComparacionSesiones {
  public:
    ComparacionSesiones(const SesionLeida& a, const SesionLeida& b, const QStringList& ignorar = {},
                        const QStringList& considerar = {});

    // False when the sessions differ by more than the bound of additions
    // and removals (Emparejamiento::alineado); known before the first pair.
    bool alineado() const { return cuenta_.alineado; }
    bool terminada() const { return siguiente_ >= pares_.size() || !error_.isEmpty(); }
    // The next pair compared; only before the end. Nothing when a record is
    // no longer what the first reading checked (error() says why).
    std::optional<ParComparado> siguiente();
    const QString& error() const { return error_; }
    const CuentaComparacion& cuenta() const { return cuenta_; }

  private:
    const SesionLeida& a_;
    const SesionLeida& b_;
    Comparador comparador_;
    std::vector<Par> pares_;
    std::size_t siguiente_ = 0;
    CuentaComparacion cuenta_;
    QString error_;
};

// The closing sentence: how many calls each has, how many pairs are equal or
// differ, how many calls B lacks and how many it has over.
QString resumenComparacion(const CuentaComparacion& c, std::size_t llamadasA, const QString& nombreA,
                           std::size_t llamadasB, const QString& nombreB);

// How a call is known for pairing: its function, or the key it wrote.
QString clavePareo(const RegistroLlamada& r);
