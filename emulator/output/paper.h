// The paper roll, 48 columns wide. The model lays every printed line out here;
// the lines become rows of the audit roll and are appended to "Papel.txt" in
// the same transaction as the command, before it is committed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emulador {

inline constexpr std::size_t kColumnas = 48;

struct LineaImpresa {
    int64_t coo = 0;  // the document the line belongs to
    std::string texto;
};

// A printed line as a file holds it ("Papel.txt", the audit-roll download):
// a line break that reached it becomes a blank, so that one printed line is
// always one line of the file.
std::string sinSaltos(std::string_view texto);

class Papel {
  public:
    // Lines from now on belong to this document.
    void documento(int64_t coo) { coo_ = coo; }

    // One line, cut at the paper's width.
    void linea(std::string_view texto);
    // Text wrapped at blanks over as many lines as it needs; line breaks kept.
    void texto(std::string_view texto);
    void centrado(std::string_view texto);
    // Left part, blanks, right part; a left part too long for both goes on a
    // line of its own.
    void columnas(std::string_view izquierda, std::string_view derecha);
    void separador(char caracter = '-');

    const std::vector<LineaImpresa>& lineas() const { return lineas_; }

    // The wrapping that texto() applies, for callers that count lines first.
    static std::vector<std::string> parte(std::string_view texto);

  private:
    int64_t coo_ = 0;
    std::vector<LineaImpresa> lineas_;
};

}  // namespace emulador
