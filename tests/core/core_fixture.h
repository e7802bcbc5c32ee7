// The execution cycle on the recording library, with no window: an
// interlocutor that answers the Z question as told and counts the calls it
// was told about.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "console/core/call/console_values.h"
#include "console/core/call/execution_cycle.h"
#include "console/core/catalogue/command_table.h"
#include "library/binding.h"
#include "tests/recording/recorder.h"

struct InterlocutorFijo : Interlocutor {
    bool si = true;
    int preguntas = 0, antes = 0, despues = 0;
    bool confirmarReduccionZ() override {
        ++preguntas;
        return si;
    }
    void antesDeLlamar() override { ++antes; }
    void despuesDeLlamar() override { ++despues; }
};

class NucleoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static CargaLibreria carga = cargarLibreria(RECORDING_LIB);
        ASSERT_TRUE(carga.api) << carga.error;
        api = carga.api.get();
        g = grabadorDe(api->handle);
        g->reiniciar();
        reloj.ahora = [] { return QDateTime(QDate(2024, 3, 3), QTime(9, 5, 7)); };
        reloj.regional = [] { return QLocale(QLocale::Spanish, QLocale::Venezuela); };
    }

    const Entrada& entrada(const char* nodo) {
        const Entrada* e = buscarEntrada(QString::fromUtf8(nodo));
        EXPECT_NE(e, nullptr) << nodo;
        return *e;
    }
    // The entry with its defaults, slot k replaced where `cambios` says.
    std::optional<RegistroLlamada> correr(const char* nodo, std::map<int, QString> cambios = {}) {
        const Entrada& e = entrada(nodo);
        auto ranuras = ranurasPorDefecto(e, reloj);
        for (const auto& [k, texto] : cambios) ranuras.at(static_cast<std::size_t>(k - 1)) = {texto, false};
        return ejecutarEntrada(*api, e, ranuras, v, interlocutor);
    }

    const FiscalVE32* api = nullptr;
    Grabador* g = nullptr;
    RelojConsola reloj;
    ValoresConsola v;
    InterlocutorFijo interlocutor;
};
