// "Papel": the emulated printer's paper as it is printed, on a paper-coloured
// strip 48 columns wide, each document cut off from the one before with its
// title and COO, following the end as lines arrive. It draws only the lines
// in sight, read from the file where the view stands, so a paper of millions
// of lines opens at its end at once. What happens to the file (not there yet,
// replaced, cut, gone) is said in a line below, never in a box.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "console/core/printer/paper_follower.h"

class QLabel;
class QPushButton;

class VistaPapel : public QAbstractScrollArea {
    Q_OBJECT
  public:
    VistaPapel(const SeguidorPapel* seguidor, QWidget* parent);

    // What is drawn now, top to bottom: a paper line's text, or for the cut
    // between two documents "✂ " and what the new document's head says.
    struct Fila {
        bool corte = false;
        QString texto;
    };
    std::vector<Fila> filasVisibles() const;
    // The paper lines drawn now, top to bottom.
    QStringList lineasVisibles() const;
    // True while the view keeps to the end as lines arrive.
    bool siguiendo() const { return alFinal_; }

    void irAlFinal();
    void irAlPrincipio();
    // The file changed: read what is in sight again.
    void archivoCambio(SeguidorPapel::Suceso suceso);

    static constexpr int kColumnas = 48;

  signals:
    void seguimientoCambio(bool siguiendo);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    // The rows from a line down, as many as fit, with the heads of the
    // documents among them read from the lines below.
    struct Disposicion {
        std::vector<Fila> filas;
        std::vector<qint64> inicios;  // the start of each paper line in filas, -1 for a cut
        std::vector<LineaPapel> lineas;
        std::size_t mostradas = 0;  // of lineas
        qint64 fin = 0;             // just after the last line drawn
    };
    Disposicion disponer(qint64 inicio) const;
    // Reads the rows in sight from inicio_ down.
    void leer();
    void bajar(int lineas);
    void fijarInicio(qint64 inicio);
    void ajustarBarra();
    int filasQueCaben() const;
    int altoFila() const;
    // Where the top stands when the last line is at the bottom.
    qint64 inicioDelFinal() const;
    void marcarSeguimiento(bool alFinal);

    const SeguidorPapel* seguidor_;
    qint64 inicio_ = 0;  // where the first line in sight starts
    bool alFinal_ = true;
    std::vector<Fila> filas_;
    std::vector<qint64> iniciosFilas_;  // the start of each paper line in filas_, -1 for a cut
    qint64 unidad_ = 1;                 // bytes per step of the scroll bar
    bool ajustando_ = false;
};

class VentanaPapel : public QWidget {
    Q_OBJECT
  public:
    // `versionLibreria` is what the library answered to FiscalVE_VersionDll at
    // start-up: it tells whether the paper is our emulator's.
    VentanaPapel(const QString& versionLibreria, QWidget* parent);

    SeguidorPapel* seguidor = nullptr;
    VistaPapel* vista = nullptr;
    QLabel* lblSituacion = nullptr;  // the library or configuration that prints no paper
    QLabel* lblRuta = nullptr;
    QLabel* lblEstado = nullptr;  // what happened to the file, in words
    QPushButton* btnFinal = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void mostrarEstado(SeguidorPapel::Suceso suceso);

    QString version_;
    QString aviso_;  // the last thing that happened to the file
};
