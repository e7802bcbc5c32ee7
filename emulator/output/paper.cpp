/*
 * Lays printed text out on a roll of kColumnas columns. Every helper ends in linea, which cuts the
 * text to the width and tags the line with the document number set last by documento. parte does
 * the wrapping that texto and callers counting lines share.
 */
#include "emulator/output/paper.h"

namespace emulador {

std::string sinSaltos(std::string_view texto) {
    std::string limpio(texto);
    for (char& c : limpio)
        if (c == '\n' || c == '\r') c = ' ';
    return limpio;
}

void Papel::linea(std::string_view texto) {
    lineas_.push_back({coo_, std::string(texto.substr(0, kColumnas))});
}

// A CR, an LF or a CRLF each count as one break. Empty text gives one empty line, a break at the
// end adds none, and two breaks in a row give an empty line: "a\n\nb" gives "a", "", "b".
std::vector<std::string> Papel::parte(std::string_view texto) {
    std::vector<std::string> resultado;
    std::size_t inicio = 0;
    while (inicio <= texto.size()) {
        std::size_t fin = texto.find_first_of("\r\n", inicio);
        if (fin == std::string_view::npos) fin = texto.size();
        std::string_view renglon = texto.substr(inicio, fin - inicio);
        do {
            if (renglon.size() <= kColumnas) {
                resultado.emplace_back(renglon);
                break;
            }
            // Cuts at the last blank within the width and drops the blanks after it. A word longer
            // than 48, or a blank only at position 0, which would cut nothing, is cut hard at 48.
            std::size_t corte = renglon.rfind(' ', kColumnas);
            if (corte == std::string_view::npos || corte == 0) corte = kColumnas;
            resultado.emplace_back(renglon.substr(0, corte));
            renglon.remove_prefix(corte);
            while (!renglon.empty() && renglon.front() == ' ') renglon.remove_prefix(1);
        } while (!renglon.empty());
        if (fin == texto.size()) break;
        inicio = fin + (texto.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
        if (inicio == texto.size()) break;
    }
    return resultado;
}

void Papel::texto(std::string_view texto) {
    for (const std::string& renglon : parte(texto)) linea(renglon);
}

void Papel::centrado(std::string_view texto) {
    texto = texto.substr(0, kColumnas);
    // Ten characters get (48-10)/2 = 19 blanks before them. An odd remainder stays on the right,
    // unpadded.
    linea(std::string((kColumnas - texto.size()) / 2, ' ') + std::string(texto));
}

void Papel::columnas(std::string_view izquierda, std::string_view derecha) {
    derecha = derecha.substr(0, kColumnas);
    // The right part is cut to the width first, so the blanks counted below never go negative.
    // With a left part of 40 and a right part of 10, 51 > 48: the left part is wrapped onto its
    // own lines and the right part ends flush right on an otherwise empty line.
    if (izquierda.size() + derecha.size() + 1 > kColumnas) {
        texto(izquierda);
        izquierda = {};
    }
    linea(std::string(izquierda) + std::string(kColumnas - izquierda.size() - derecha.size(), ' ') +
          std::string(derecha));
}

void Papel::separador(char caracter) {
    linea(std::string(kColumnas, caracter));
}

}  // namespace emulador
