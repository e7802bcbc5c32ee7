// A replay as JUnit XML, the report that CI systems read: one test case a
// call, a failure for each call that differed from its session. The place is
// tried before the first call, so that one that cannot take the report stops
// the replay before it begins rather than hiding its result at the end.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "console/core/session/session_comparison.h"

class QTemporaryFile;
class QXmlStreamWriter;

struct CasoJUnit {
    QString nombre;  // "0012 FiscalVE_VendeArticulo(+)"
    double segundos = 0;
    std::vector<Diferencia> diferencias;
    QString error;  // a call that could not be made
};

class InformeJUnit {
  public:
    InformeJUnit();
    ~InformeJUnit();
    InformeJUnit(const InformeJUnit&) = delete;
    InformeJUnit& operator=(const InformeJUnit&) = delete;

    // Whether `ruta` can take the report of the session `sesion`, as the
    // suite `suite`: false and why when it cannot be written, or when it is
    // the session file itself.
    bool abrir(const QString& ruta, const QString& sesion, const QString& suite, QString* error);
    // One case more, kept on disk (a file without a name) and not in
    // memory: a day of a million calls makes a million cases. Only after abrir.
    void agregar(const CasoJUnit& caso);
    // Writes the report of the cases added and puts it in place whole;
    // false and why on failure. Any byte of a text is written as XML can
    // hold it.
    bool escribir(QString* error);

  private:
    QString ruta_, suite_;
    std::unique_ptr<QTemporaryFile> casos_;
    std::unique_ptr<QXmlStreamWriter> xml_;
    qint64 inicioCasos_ = 0;
    std::size_t cuantos_ = 0, fallidos_ = 0;
    double segundos_ = 0;
};

// A text as XML 1.0 can hold it: the control characters it forbids, and
// halves of surrogate pairs, written as "\xNN" or "\uNNNN".
QString textoParaXml(const QString& texto);
