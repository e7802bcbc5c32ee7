// The signature list against FiscalVE32.h read as text: the same functions in
// the same order, each parameter of the same kind and spelt the same, and
// every width that the header writes beside a buffer equal to the list's.
#include "library/signatures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Declarado {
    std::string tipo, nombre, ancho;  // ancho: the "/* n */" beside a buffer, if any
};
struct Declaracion {
    std::string funcion;
    std::vector<Declarado> parametros;
};

std::vector<Declaracion> leerCabecera() {
    std::ifstream f(CABECERA);
    std::stringstream texto;
    texto << f.rdbuf();
    const std::string s = texto.str();
    // Every function in the library's calling convention (stdcall on 32-bit Windows).
    const std::regex funcion(R"(FISCALVE_API\s+int32_t\s+FISCALVE_CALL\s+(FiscalVE_\w+)\s*\(([^)]*)\)\s*;)");
    const std::regex parametro(R"(^\s*(const char\*|char\*|int32_t\*|int32_t)\s*(\w+)\s*(?:/\*\s*(\d+)\s*\*/)?\s*$)");
    std::vector<Declaracion> r;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), funcion); it != std::sregex_iterator(); ++it) {
        Declaracion d{(*it)[1], {}};
        std::stringstream lista((*it)[2].str());
        for (std::string p; std::getline(lista, p, ',');) {
            std::smatch m;
            if (std::regex_match(p, m, parametro))
                d.parametros.push_back({m[1], m[2], m[3]});
            else if (p.find_first_not_of(" \t\n") != std::string::npos && p.find("void") == std::string::npos)
                ADD_FAILURE() << d.funcion << ": parámetro ilegible '" << p << "'";
        }
        r.push_back(d);
    }
    return r;
}

const char* tipoC(firmas::Tipo t) {
    switch (t) {
        case firmas::Tipo::Texto:
            return "const char*";
        case firmas::Tipo::Entero:
            return "int32_t";
        case firmas::Tipo::Buffer:
            return "char*";
        case firmas::Tipo::Estado:
            return "int32_t*";
    }
    return "";
}

}  // namespace

TEST(Firmas, DicenLoQueDeclaraLaCabecera) {
    const auto cabecera = leerCabecera();
    ASSERT_EQ(cabecera.size(), std::size(firmas::kFirmas));
    for (std::size_t i = 0; i < cabecera.size(); ++i) {
        const auto& d = cabecera[i];
        const auto& f = firmas::kFirmas[i];
        SCOPED_TRACE(d.funcion);
        EXPECT_EQ(d.funcion, f.nombre);
        ASSERT_EQ(d.parametros.size(), f.cuantos);
        for (std::size_t k = 0; k < f.cuantos; ++k) {
            const auto& p = f.lista[k];
            EXPECT_EQ(d.parametros[k].nombre, p.nombre) << k;
            EXPECT_EQ(d.parametros[k].tipo, tipoC(p.tipo)) << k;
            if (!d.parametros[k].ancho.empty()) {
                EXPECT_EQ(d.parametros[k].ancho, std::to_string(p.ancho)) << k;
            }
        }
    }
}

TEST(Firmas, SeBuscanPorSuNombreExportado) {
    const firmas::Firma* f = firmas::buscar("FiscalVE_MarcaModeloTipoImpresoraMFD");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(firmas::funcionDe(*f), firmas::Funcion::MarcaModeloTipoImpresoraMFD);
    EXPECT_EQ(firmas::buscar("MarcaModeloTipoImpresoraMFD"), nullptr);
    EXPECT_EQ(firmas::buscar("FiscalVE_marcamodelotipoimpresoramfd"), nullptr);
}
