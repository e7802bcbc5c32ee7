/*
 * Shows a growing text file as a strip of thermal paper, one line per row. Rows are laid out from
 * a byte offset, inicio_, at the start of the top line, with a cut row drawn before each line that
 * begins a document. alFinal_ is follow mode: every growth, resize or reopen of the file puts the
 * view back on the last lines. The scroll bar's value is a byte offset divided by unidad_, and
 * drags are turned back into a line start in scrollContentsBy. VentanaPapel wraps the view with a
 * path line and a status line, and forwards each change its follower reports first to the view and
 * then to the status text.
 */
#include "console/ui/paper_window.h"

#include <QDateTime>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "console/core/printer/emulator_settings.h"
#include "console/ui/window_places.h"

namespace {

const QColor kMesa{88, 88, 88};      // around the paper
const QColor kPapel{255, 253, 238};  // thermal paper
const QColor kTinta{24, 24, 24};
const QColor kCorte{200, 200, 200};  // the cut between documents and its words
constexpr int kMargen = 10;          // paper left and right of the 48 columns
// These extra lines let leerCabecera find a document's heading even when the cut falls at the
// bottom row.
constexpr int kLineasCabecera = 24;  // read beyond sight, for the heads of documents in it
// The scroll bar's range is kept under 2^30. unidad_ is the number of bytes per bar step, so files
// up to 2^30 bytes map byte for byte, while a 3·2^30-byte end gives unidad_ = 4.
constexpr qint64 kMaximoBarra = 1 << 30;

QFont fuentePapel() {
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(14);
    // The monospace hint picks another fixed-width font where Courier New is missing.
    f.setStyleHint(QFont::Monospace);
    return f;
}

QString textoCorte(const std::optional<CabeceraDocumento>& c) {
    // With no header only the scissors are drawn; a header with an empty title is named
    // "Documento".
    if (!c) return QStringLiteral("✂");
    return QStringLiteral("✂ %1 · COO %2").arg(c->titulo.isEmpty() ? QStringLiteral("Documento") : c->titulo, c->coo);
}

}  // namespace

VistaPapel::VistaPapel(const SeguidorPapel* seguidor, QWidget* parent)
    : QAbstractScrollArea(parent), seguidor_(seguidor) {
    setFont(fuentePapel());
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Off, because paintEvent fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
    // 48 'M' widths plus four margins and the scroll bar, so the strip, which takes two margins,
    // keeps at least one margin of desk on each side.
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(kColumnas, u'M')) + 4 * kMargen +
                    verticalScrollBar()->sizeHint().width());
    // Steps and pages of the scroll bar go by lines; dragging it goes by bytes.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int accion) {
        // Line and page steps are counted in lines of text rather than the bar's byte step.
        // Dragging (SliderMove) and other actions return here unhandled; drags are followed in
        // scrollContentsBy.
        switch (accion) {
            case QAbstractSlider::SliderSingleStepAdd:
                bajar(1);
                break;
            case QAbstractSlider::SliderSingleStepSub:
                bajar(-1);
                break;
            case QAbstractSlider::SliderPageStepAdd:
                // One line less than fits, so the line at the edge stays in sight after paging: 30
                // rows page by 29.
                bajar(std::max(1, filasQueCaben() - 1));
                break;
            case QAbstractSlider::SliderPageStepSub:
                bajar(-std::max(1, filasQueCaben() - 1));
                break;
            case QAbstractSlider::SliderToMinimum:
                irAlPrincipio();
                break;
            case QAbstractSlider::SliderToMaximum:
                irAlFinal();
                break;
            default:
                return;
        }
    });
}

int VistaPapel::altoFila() const {
    // At least 1, so filasQueCaben never divides by zero.
    return std::max(1, fontMetrics().lineSpacing());
}

int VistaPapel::filasQueCaben() const {
    // At least one row, even when the viewport is squeezed to nothing.
    return std::max(1, viewport()->height() / altoFila());
}

void VistaPapel::marcarSeguimiento(bool alFinal) {
    // The signal is emitted only on a real change of mode.
    if (alFinal_ == alFinal) return;
    alFinal_ = alFinal;
    emit seguimientoCambio(alFinal_);
}

VistaPapel::Disposicion VistaPapel::disponer(qint64 inicio) const {
    Disposicion d;
    d.fin = inicio;
    const LectorPapel& l = seguidor_->lector();
    // A closed reader gives an empty layout whose fin is the start offset.
    if (!l.abierto()) return d;
    const std::size_t caben = static_cast<std::size_t>(filasQueCaben());
    d.lineas = l.lineasDesde(inicio, static_cast<int>(caben) + kLineasCabecera);
    // A line begins a document when it is the file's first line or the line before it closes a
    // document. For the top row that earlier line is read one line back from inicio.
    bool comienza = inicio == 0;
    if (inicio > 0) {
        const auto previa = l.lineasDesde(l.subir(inicio, 1), 1);
        comienza = !previa.empty() && esCierreDocumento(previa.front().bytes);
    }
    for (std::size_t i = 0; i < d.lineas.size() && d.filas.size() < caben; ++i) {
        if (i > 0) comienza = esCierreDocumento(d.lineas[i - 1].bytes);
        if (comienza) {
            d.filas.push_back({true, textoCorte(leerCabecera(d.lineas, i))});
            d.inicios.push_back(-1);
            // A cut may take the last free row, leaving the line it announces below the view.
            // Example: three rows and a file opened at 0 give the first cut, the first line, and
            // the next cut if that line closes a document, with mostradas = 1.
            if (d.filas.size() >= caben) break;
        }
        d.filas.push_back({false, textoLinea(d.lineas[i].bytes)});
        d.inicios.push_back(d.lineas[i].inicio);
        // fin is the end of the last text line shown and mostradas counts text rows only, cuts
        // excluded.
        d.fin = d.lineas[i].fin;
        ++d.mostradas;
    }
    return d;
}

qint64 VistaPapel::inicioDelFinal() const {
    const LectorPapel& l = seguidor_->lector();
    if (!l.abierto()) return 0;
    // The last lines that fit; the cuts drawn among them take rows, so the
    // top moves down by as many lines as they took, until the last line is
    // in sight.
    qint64 inicio = l.inicioUltimas(filasQueCaben());
    for (int intento = 0; intento < 3; ++intento) {
        const Disposicion d = disponer(inicio);
        if (d.fin >= l.tamano() || d.mostradas == 0) break;
        const std::size_t faltan = d.lineas.size() - d.mostradas;
        // Stops when every line read is shown, or when none would be, so the loop never moves past
        // the lines it read.
        if (faltan == 0 || faltan >= d.lineas.size()) break;
        inicio = d.lineas[faltan].inicio;
    }
    return inicio;
}

void VistaPapel::leer() {
    Disposicion d = disponer(inicio_);
    filas_ = std::move(d.filas);
    iniciosFilas_ = std::move(d.inicios);
}

void VistaPapel::ajustarBarra() {
    QScrollBar* barra = verticalScrollBar();
    const LectorPapel& l = seguidor_->lector();
    const qint64 maximo = inicioDelFinal();
    // At least 1: any end offset below 2^30 gives one byte per step.
    unidad_ = maximo / kMaximoBarra + 1;
    qint64 enVista = 0;
    for (std::size_t i = 0; i < iniciosFilas_.size(); ++i)
        if (iniciosFilas_[i] >= 0) enVista = iniciosFilas_[i] - inicio_;
    // The range and value set below would call scrollContentsBy; the flag makes it ignore them.
    ajustando_ = true;
    barra->setRange(0, static_cast<int>(maximo / unidad_));
    barra->setPageStep(static_cast<int>(std::max<qint64>(1, enVista / unidad_)));
    // About one full line: 48 columns plus its line end, divided by unidad_.
    barra->setSingleStep(static_cast<int>(std::max<qint64>(1, (kColumnas + 1) / unidad_)));
    // Following, or with no file open, the bar sits at its maximum; otherwise at the top's offset,
    // clamped to the end's start.
    barra->setValue(alFinal_ || !l.abierto() ? barra->maximum()
                                             : static_cast<int>(std::min(inicio_, maximo) / unidad_));
    ajustando_ = false;
}

void VistaPapel::fijarInicio(qint64 inicio) {
    const qint64 final = inicioDelFinal();
    // Any offset at or past the start of the last screenful switches to follow mode, so scrolling
    // to the bottom starts following again.
    if (inicio >= final) {
        irAlFinal();
        return;
    }
    // Negative offsets stop at the file's start.
    inicio_ = std::max<qint64>(0, inicio);
    marcarSeguimiento(false);
    leer();
    ajustarBarra();
    viewport()->update();
}

void VistaPapel::bajar(int lineas) {
    const LectorPapel& l = seguidor_->lector();
    if (!l.abierto() || lineas == 0) return;
    if (lineas < 0) {
        fijarInicio(l.subir(inicio_, -lineas));
        return;
    }
    // While following, the last line is already in sight, so moving down does nothing.
    if (alFinal_) return;
    const std::vector<LineaPapel> debajo = l.lineasDesde(inicio_, lineas + 1);
    if (debajo.empty()) return;
    // With enough lines read, the top becomes the start of line number lineas: bajar(3) reads four
    // lines and starts at the fourth. Otherwise the end of the last line is used, which
    // fijarInicio turns into follow mode.
    fijarInicio(static_cast<int>(debajo.size()) > lineas ? debajo[static_cast<std::size_t>(lineas)].inicio
                                                         : debajo.back().fin);
}

void VistaPapel::irAlFinal() {
    // The mode is set first, so listeners of seguimientoCambio already see the view as following.
    marcarSeguimiento(true);
    inicio_ = inicioDelFinal();
    leer();
    ajustarBarra();
    viewport()->update();
}

void VistaPapel::irAlPrincipio() {
    // When the whole file fits, going to the start stays in follow mode instead of leaving it at
    // offset 0.
    if (inicioDelFinal() == 0) {
        irAlFinal();
        return;
    }
    fijarInicio(0);
}

void VistaPapel::archivoCambio(SeguidorPapel::Suceso suceso) {
    using S = SeguidorPapel::Suceso;
    switch (suceso) {
        case S::Crecio:
            // Growth moves the view only in follow mode; otherwise the same top is read again
            // below, with the bar's range updated for the new size.
            if (alFinal_) {
                irAlFinal();
                return;
            }
            break;
        case S::Abierto:
        case S::Reemplazado:
        case S::Truncado:
            // A new, replaced or shortened file always shows its end, since the old offset may no
            // longer hold.
            irAlFinal();
            return;
        case S::Cerrado:
        case S::Ninguno:
            // With the file gone, the top goes back to 0 for whenever it returns.
            if (!seguidor_->lector().abierto()) inicio_ = 0;
            break;
    }
    leer();
    ajustarBarra();
    viewport()->update();
}

std::vector<VistaPapel::Fila> VistaPapel::filasVisibles() const {
    return filas_;
}

QStringList VistaPapel::lineasVisibles() const {
    QStringList r;
    for (const Fila& f : filas_)
        if (!f.corte) r << f.texto;
    return r;
}

void VistaPapel::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), kMesa);
    const QFontMetrics m = fontMetrics();
    const int alto = altoFila();
    const int ancho = m.horizontalAdvance(QString(kColumnas, u'M')) + 2 * kMargen;
    // The strip is centred in the viewport but never less than one margin from its left edge.
    const int x = std::max(kMargen, (viewport()->width() - ancho) / 2);
    QFont pequena = font();
    // Three pixels smaller, at least 9: the 14-pixel paper font gives 11.
    pequena.setPixelSize(std::max(9, font().pixelSize() - 3));
    for (std::size_t i = 0; i < filas_.size(); ++i) {
        const int y = static_cast<int>(i) * alto;
        const QRect fila(x, y, ancho, alto);
        if (filas_[i].corte) {
            // The strip is torn here: a dashed line across it and, on the
            // desk, what the next document is.
            p.setPen(QPen(kCorte, 1, Qt::DashLine));
            p.drawLine(x, y + alto / 2, x + ancho, y + alto / 2);
            p.setFont(pequena);
            const QString texto = QStringLiteral("  %1  ").arg(filas_[i].texto);
            const QRect caja = QFontMetrics(pequena).boundingRect(texto).adjusted(-2, 0, 2, 0);
            QRect etiqueta(QPoint(0, 0), caja.size());
            etiqueta.moveCenter(fila.center());
            // The label's box is filled with the desk colour so that the dashed line stops around
            // the words.
            p.fillRect(etiqueta, kMesa);
            p.setPen(kCorte);
            p.drawText(etiqueta, Qt::AlignCenter, texto);
            p.setFont(font());
            continue;
        }
        p.fillRect(fila, kPapel);
        p.setPen(kTinta);
        p.save();
        // Clipped to the row, so a line wider than the strip does not spill onto the desk.
        p.setClipRect(fila);
        // The baseline centres the font's height within the row's line spacing.
        p.drawText(x + kMargen, y + m.ascent() + (alto - m.height()) / 2, filas_[i].texto);
        p.restore();
    }
}

void VistaPapel::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The number of rows that fit has changed, so follow mode works out the end's start again;
    // otherwise the top line stays put.
    if (alFinal_) {
        irAlFinal();
        return;
    }
    leer();
    ajustarBarra();
}

void VistaPapel::scrollContentsBy(int, int) {
    // A drag of the scroll bar: its place stands for a byte of the file.
    if (ajustando_) return;
    QScrollBar* barra = verticalScrollBar();
    // A drag to the very bottom starts following.
    if (barra->value() >= barra->maximum()) {
        irAlFinal();
        return;
    }
    // Example: with unidad_ = 4, value 1000 means byte 4000, and the view starts at the beginning
    // of the line that holds it.
    fijarInicio(seguidor_->lector().inicioDeLinea(static_cast<qint64>(barra->value()) * unidad_));
}

void VistaPapel::keyPressEvent(QKeyEvent* event) {
    const int pagina = std::max(1, filasQueCaben() - 1);
    switch (event->key()) {
        case Qt::Key_Up:
            bajar(-1);
            break;
        case Qt::Key_Down:
            bajar(1);
            break;
        case Qt::Key_PageUp:
            bajar(-pagina);
            break;
        case Qt::Key_PageDown:
            bajar(pagina);
            break;
        case Qt::Key_Home:
            irAlPrincipio();
            break;
        case Qt::Key_End:
            irAlFinal();
            break;
        default:
            // Keys not listed go to the base class unaccepted.
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void VistaPapel::wheelEvent(QWheelEvent* event) {
    // Three lines a notch, as text views scroll.
    const int lineas = -event->angleDelta().y() / 40;
    if (lineas != 0) bajar(lineas);
    event->accept();
}

VentanaPapel::VentanaPapel(const QString& versionLibreria, QWidget* parent)
    : QWidget(parent, Qt::Window), version_(versionLibreria) {
    setObjectName(QStringLiteral("frmPapel"));
    setWindowTitle(QStringLiteral("Papel"));
    resize(560, 720);

    seguidor = new SeguidorPapel(rutaPapel, rutaConfiguracion, this);

    lblSituacion = new QLabel(this);
    lblSituacion->setObjectName(QStringLiteral("lblSituacionPapel"));
    lblSituacion->setWordWrap(true);
    QFont llamativa = lblSituacion->font();
    llamativa.setBold(true);
    lblSituacion->setFont(llamativa);
    lblRuta = new QLabel(this);
    lblRuta->setObjectName(QStringLiteral("lblRutaPapel"));
    lblRuta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    vista = new VistaPapel(seguidor, this);
    vista->setObjectName(QStringLiteral("vistaPapel"));
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstadoPapel"));
    lblEstado->setWordWrap(true);
    btnFinal = new QPushButton(QStringLiteral("Ir al &final"), this);
    btnFinal->setObjectName(QStringLiteral("btnFinalPapel"));
    btnFinal->setToolTip(QStringLiteral("Vuelve al final del papel y lo sigue mientras se imprime (Fin)"));

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(lblEstado, 1);
    abajo->addWidget(btnFinal, 0, Qt::AlignTop);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(lblSituacion);
    raiz->addWidget(lblRuta);
    raiz->addWidget(vista, 1);
    raiz->addLayout(abajo);

    // The view is updated first, so the status text reads the new follow mode and size.
    connect(seguidor, &SeguidorPapel::cambio, this, [this](SeguidorPapel::Suceso s) {
        vista->archivoCambio(s);
        mostrarEstado(s);
    });
    // Ninguno refreshes the text and keeps any notice already shown.
    connect(vista, &VistaPapel::seguimientoCambio, this, [this] { mostrarEstado(SeguidorPapel::Suceso::Ninguno); });
    connect(btnFinal, &QPushButton::clicked, this, [this] {
        vista->irAlFinal();
        vista->setFocus();
    });
    recordarLugar(this, QStringLiteral("papel"));
}

void VentanaPapel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each show checks the file again and returns to its end, however the window was left.
    seguidor->revisar();
    vista->irAlFinal();
    mostrarEstado(SeguidorPapel::Suceso::Ninguno);
    vista->setFocus();
}

void VentanaPapel::mostrarEstado(SeguidorPapel::Suceso suceso) {
    using E = SeguidorPapel::Estado;
    using S = SeguidorPapel::Suceso;
    const QString situacion = textoSituacion(situacionEmulador(version_));
    lblSituacion->setText(situacion);
    // The emulator line is hidden when it has nothing to say.
    lblSituacion->setVisible(!situacion.isEmpty());

    const QString ruta = seguidor->ruta();
    // The path up to and including its last '/': "/home/op/Papel.txt" gives "/home/op/"; a path
    // with no '/' gives an empty folder.
    const QString carpeta = ruta.left(ruta.lastIndexOf(u'/') + 1);
    lblRuta->setText(ruta);
    const QString hora = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
    switch (suceso) {
        case S::Reemplazado:
            // The notice is kept across later events until a Cerrado clears it, and is shown only
            // while the file is being followed.
            aviso_ = QStringLiteral("%1: Papel.txt fue reemplazado por otro archivo; se muestra el nuevo.").arg(hora);
            break;
        case S::Truncado:
            aviso_ = QStringLiteral("%1: Papel.txt se acortó o se reescribió; se muestra desde su final.").arg(hora);
            break;
        case S::Cerrado:
            aviso_.clear();
            break;
        default:
            break;
    }

    QString texto;
    switch (seguidor->estado()) {
        case E::Siguiendo: {
            const QString tamano = QLocale().formattedDataSize(seguidor->lector().tamano());
            texto = vista->siguiendo()
                        ? QStringLiteral("Siguiendo el final del papel (%1).").arg(tamano)
                        : QStringLiteral("Sin seguir el final (%1): «Ir al final» vuelve a él.").arg(tamano);
            // The timestamped notice goes above the size line.
            if (!aviso_.isEmpty()) texto = aviso_ + u'\n' + texto;
            break;
        }
        case E::SinPapel:
            texto = QStringLiteral(
                        "La impresora aún no ha impreso: no hay Papel.txt en %1. Su primer documento "
                        "aparecerá aquí.")
                        .arg(carpeta);
            break;
        case E::Desaparecio:
            texto = QStringLiteral(
                        "Papel.txt ya no está en %1 (se movió o se borró). Se mostrará de nuevo cuando "
                        "la impresora vuelva a imprimir.")
                        .arg(carpeta);
            break;
        case E::SinCarpeta:
            texto = QStringLiteral("La carpeta de la impresora %1 no existe.").arg(carpeta);
            break;
        case E::Ilegible:
            texto = QStringLiteral("No se puede leer %1: %2.").arg(ruta, seguidor->error());
            break;
    }
    lblEstado->setText(texto);
}
