/*
 * Builds the console's main window from controls at fixed pixel positions, then runs the library's
 * start-up calls in FormCreate once every control exists. Each button, tree click and menu action
 * except Salir goes through ejecutarManejador, so an exception thrown by a handler ends up in an
 * error box and the window keeps running. The secondary windows (history, paper, emulated printer,
 * finder, about) are each made on first use, parented to this window and reused afterwards. An
 * Ejecutar click passes a Consola to the free routine btnExecutarClick. That Consola bundles
 * pointers to this window's controls and state and is built fresh for each click.
 */
#include "console/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <algorithm>
#include <limits>

#include "console/core/call/startup_calls.h"
#include "console/core/call/status_texts.h"
#include "console/core/catalogue/catalogue.h"
#include "console/ui/about_window.h"
#include "console/ui/busy_call.h"
#include "console/ui/catalogue_tree.h"
#include "console/ui/colores.h"
#include "console/ui/config_dialog.h"
#include "console/ui/emulator_window.h"
#include "console/ui/fonts.h"
#include "console/ui/function_finder.h"
#include "console/ui/history_window.h"
#include "console/ui/message_box.h"
#include "console/ui/paper_window.h"
#include "console/ui/return_file_viewer.h"
#include "library/binding.h"

// The logo is compiled into the static library; its registration must be
// pulled in by name.
static void registrarRecursos() {
    // Called at the top of the constructor, before ":/logo.jpg" is loaded; without the
    // registration the pixmap comes back null and the logo label keeps its 130×97 placeholder
    // size.
    Q_INIT_RESOURCE(resources);
}

namespace {

// The dotted separators of the status panel.
class LineaPunteada : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(clSilver, 1, Qt::DotLine));
        // Only the top row of pixels is drawn: the separators are made one pixel high, and width()
        // - 1 keeps the line's last pixel inside the widget.
        p.drawLine(0, 0, width() - 1, 0);
    }
};

// Every control is placed by absolute geometry, with no layout; the parent passed here takes
// ownership, so nothing made this way is deleted by hand.
template <typename W>
W* crear(QWidget* parent, const char* nombre, int x, int y, int w, int h) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(nombre));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* etiqueta(QWidget* parent, const char* nombre, const QString& texto, int x, int y, bool negrita, int w = -1,
                 int h = 13) {
    // The label is made zero wide and sized only after its font and text are set, because sizeHint
    // depends on both. With w left at -1 the width fits the text; a positive w, such as 216 for
    // Label1, fixes it.
    auto* l = crear<QLabel>(parent, nombre, x, y, 0, h);
    l->setFont(fuenteSans(negrita));
    l->setText(texto);
    l->resize(w > 0 ? w : l->sizeHint().width(), h);
    return l;
}

// The group boxes take their colour from the window, white. The default style
// fills a group box's frame with a faint grey of its own; this style paints
// that inside in the box's window colour, keeping the style's border.
class EstiloGrupoBlanco : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* p,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(elemento, opcion, p, widget);
        // The base style paints the frame first; the fill is added only for the fusion style, and
        // every other primitive or base style is drawn unchanged.
        if (elemento != PE_FrameGroupBox || baseStyle()->name() != QLatin1String("fusion")) return;
        // Where the fusion style puts the frame below a titled box's caption.
        const int margenSuperior = std::max(pixelMetric(PM_ExclusiveIndicatorHeight), opcion->fontMetrics.height()) + 3;
        const QRect marco = opcion->rect.adjusted(0, margenSuperior, 0, 0);
        const QColor fondo = opcion->palette.color(QPalette::Window);
        // Inside the border line, which the style draws one pixel in from the
        // top left of the frame and on its bottom right edge, clear of the
        // rounded corners.
        p->fillRect(marco.adjusted(4, 2, -3, -1), fondo);
        // The two overlapping fills form a cross that covers the inside but leaves small squares
        // at the four corners, so the rounded corners of the border are not painted over.
        p->fillRect(marco.adjusted(2, 4, -1, -3), fondo);
    }
};

QGroupBox* grupo(QWidget* parent, const char* nombre, const char* titulo, int x, int y, int w, int h) {
    auto* g = crear<QGroupBox>(parent, nombre, x, y, w, h);
    // One proxy style is shared by all group boxes and made on the first call. It is parented to
    // the application object, which keeps it alive until the application goes away, because
    // setStyle does not take ownership.
    static EstiloGrupoBlanco* estilo = nullptr;
    if (estilo == nullptr) {
        estilo = new EstiloGrupoBlanco(QApplication::style()->name());
        estilo->setParent(qApp);
    }
    g->setStyle(estilo);
    g->setTitle(QString::fromUtf8(titulo));
    g->setFont(fuenteSans(true));
    return g;
}

QPlainTextEdit* memo(QWidget* parent, const char* nombre, int x, int y, int w, int h, const char* ayuda) {
    auto* m = crear<QPlainTextEdit>(parent, nombre, x, y, w, h);
    m->setFont(fuenteMono());
    m->setToolTip(QString::fromUtf8(ayuda));
    // The scroll bar is always shown, so the memo's text area keeps one width whether or not the
    // text overflows.
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The operator's memos pass Tab on to the next control, so a keyboard
    // user is never caught in one.
    m->setTabChangesFocus(true);
    return m;
}

// Top of each slot's caption and, below, of its edit box, indexed by slot; each edit sits 14 to 16
// pixels under its caption, as 23 and 37 for slot 1.
constexpr int kTopsEtiquetas[kRanuras] = {23, 63, 106, 148, 187, 226, 266, 305, 346, 386, 426};
constexpr int kTopsEdiciones[kRanuras] = {37, 79, 122, 162, 201, 241, 281, 320, 361, 402, 442};

}  // namespace

void ArbolCatalogo::mousePressEvent(QMouseEvent* event) {
    // A press on no item is not passed to QTreeWidget, which would clear the selection; the tree
    // still takes focus, and the release that follows still emits click.
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void ArbolCatalogo::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first so that the selection has already moved when click is emitted
    // and treeViewClick reads it.
    QTreeWidget::mouseReleaseEvent(event);
    emit click();
}

TfrmPrincipal::TfrmPrincipal(const FiscalVE32* api, QWidget* parent) : QMainWindow(parent), api_(api) {
    registrarRecursos();
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Aplicación de prueba de la impresora fiscal IF-40 TH Venezuela"));
    setFont(fuenteSans());

    auto* menu = menuBar()->addMenu(QStringLiteral("&Archivo"));
    menu->setObjectName(QStringLiteral("Configuracin1"));
    Configuracinini1 = menu->addAction(QStringLiteral("Configuración FiscalVE32.ini"));
    Configuracinini1->setObjectName(QStringLiteral("Configuracinini1"));
    menu->addSeparator()->setObjectName(QStringLiteral("N1"));
    Salir1 = menu->addAction(QStringLiteral("Salir"));
    Salir1->setObjectName(QStringLiteral("Salir1"));
    // The desktop's key to quit, beside the caption the operator knows.
    Salir1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    menuBar()->setObjectName(QStringLiteral("menuPrincipal"));

    // The workbench's windows, beside the menu the operator knows.
    auto* ver = menuBar()->addMenu(QStringLiteral("&Ver"));
    ver->setObjectName(QStringLiteral("menuVer"));
    accionHistorial = ver->addAction(QStringLiteral("&Historial de llamadas"));
    accionHistorial->setObjectName(QStringLiteral("accionHistorial"));
    accionHistorial->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // Reached from any of the console's windows.
    const auto accionVer = [ver](QAction*& accion, const char* nombre, const QString& texto, QKeyCombination tecla) {
        accion = ver->addAction(texto);
        accion->setObjectName(QString::fromLatin1(nombre));
        accion->setShortcut(QKeySequence(tecla));
        accion->setShortcutContext(Qt::ApplicationShortcut);
    };
    accionVer(accionPapel, "accionPapel", QStringLiteral("&Papel"), Qt::CTRL | Qt::Key_P);
    accionVer(accionImpresora, "accionImpresora", QStringLiteral("&Impresora emulada"), Qt::CTRL | Qt::Key_I);
    accionReproducir = ver->addAction(QStringLiteral("&Reproducir sesión…"));
    accionReproducir->setObjectName(QStringLiteral("accionReproducir"));
    ver->addSeparator();
    accionVer(accionBuscar, "accionBuscar", QStringLiteral("&Buscar función…"), Qt::CTRL | Qt::Key_F);

    auto* ayuda = menuBar()->addMenu(QStringLiteral("Ay&uda"));
    ayuda->setObjectName(QStringLiteral("menuAyuda"));
    accionAcercaDe = ayuda->addAction(QStringLiteral("&Acerca de consola-fiscal"));
    accionAcercaDe->setObjectName(QStringLiteral("accionAcercaDe"));

    auto* cliente = new QWidget(this);
    cliente->setObjectName(QStringLiteral("cliente"));
    setCentralWidget(cliente);

    etiqueta(cliente, "Label1", QStringLiteral("Funciones de la librería FiscalVE32.dll:"), 16, 16, true, 216);

    treeView = crear<ArbolCatalogo>(cliente, "treeView", 16, 32, 393, 433);
    treeView->setColumnCount(1);
    treeView->setHeaderHidden(true);
    treeView->setIndentation(19);
    treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    treeView->setToolTip(QStringLiteral("Elige una función para ejecutar"));
    // The tree is filled with the catalogue's entries before any handler is connected.
    construirCatalogo(treeView);

    cmdRetorno = crear<QPushButton>(cliente, "cmdRetorno", 216, 472, 91, 25);
    cmdRetorno->setText(QStringLiteral("Abrir Retorno.txt"));
    // Starts disabled.
    cmdRetorno->setEnabled(false);

    btnExecutar = crear<QPushButton>(cliente, "btnExecutar", 312, 472, 91, 25);
    btnExecutar->setText(QStringLiteral("Ejecutar"));
    btnExecutar->setFont(fuenteSans(true));
    btnExecutar->setDefault(true);

    auto* GroupBox1 = grupo(cliente, "GroupBox1", " Parámetros ", 416, 24, 241, 473);
    for (int k = 0; k < kRanuras; ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        // The caption number is padded to two digits and the object name is not: k = 0 gives
        // "Parámetro 01" in lblPar1, k = 10 gives "Parámetro 11" in lblPar11.
        parametros.lbl[k] = etiqueta(GroupBox1, ("lblPar" + n).constData(),
                                     QStringLiteral("Parámetro %1").arg(k + 1, 2, 10, QLatin1Char('0')), 8,
                                     kTopsEtiquetas[k], false, 225);
        parametros.txt[k] = crear<QLineEdit>(GroupBox1, ("txtPar" + n).constData(), 8, kTopsEdiciones[k], 225, 21);
        parametros.txt[k]->setFont(fuenteSans());
        parametros.txt[k]->setMaxLength(std::numeric_limits<int>::max());  // a slot has no length limit
        fijarColorFuente(parametros.lbl[k], clWindowText());
    }

    auto* GroupBox2 = grupo(cliente, "GroupBox2", " Situación de la Impresora Fiscal ", 664, 24, 337, 473);
    estado.lblACK = etiqueta(GroupBox2, "lblACK", QStringLiteral("   ACK "), 280, 24, true, 41);
    estado.lblNACK = etiqueta(GroupBox2, "lblNACK", QStringLiteral(" NACK "), 280, 40, true, 42);
    for (QLabel* l : {estado.lblACK, estado.lblNACK}) {
        fijarColorFondo(l, clWhite);
        fijarColorFuente(l, clWindowText());
    }
    etiqueta(GroupBox2, "Label4", QStringLiteral("ST1"), 16, 56, true);
    etiqueta(GroupBox2, "Label3", QStringLiteral("ST2"), 16, 216, true);
    etiqueta(GroupBox2, "Label5", QStringLiteral("ST3"), 16, 376, true);
    // The status arrays are indexed by bit number but drawn from bit 7 down, so row = 7 - bit. Bit
    // 7 of ST1 sits at y = 72 and bit 0 at y = 184; ST2 runs from 232 to 344.
    for (int bit = 7; bit >= 0; --bit) {
        const QByteArray n = QByteArray::number(bit);
        const int fila = 7 - bit;
        estado.st1[bit] = etiqueta(GroupBox2, ("lblSt1Bit" + n).constData(), QString::fromUtf8(kCaptionsSt1[bit]), 16,
                                   72 + 16 * fila, false);
        estado.st2[bit] = etiqueta(GroupBox2, ("lblSt2Bit" + n).constData(), QString::fromUtf8(kCaptionsSt2[bit]), 16,
                                   232 + 16 * fila, false);
        fijarColorFuente(estado.st1[bit], clWindowText());
        fijarColorFuente(estado.st2[bit], clWindowText());
    }
    // The dotted lines part the ST1 block from ST2 and ST2 from ST3.
    crear<LineaPunteada>(GroupBox2, "Shape1", 16, 208, 305, 1);
    crear<LineaPunteada>(GroupBox2, "Shape2", 16, 367, 305, 1);
    estado.memoST3 = memo(GroupBox2, "memoST3", 16, 392, 305, 65, "Muestra la información del ST3");

    auto* GroupBox3 = grupo(cliente, "GroupBox3", " Retorno de Información ", 16, 504, 641, 137);
    memoRetorno = memo(GroupBox3, "memoRetorno", 16, 24, 609, 97, "Muestra el retorno de la impresora fiscal");
    memoRetorno->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no wrapping, long return lines stay on one row and the horizontal bar shown always
    // reaches them.
    memoRetorno->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* Image1 = crear<QLabel>(cliente, "Image1", 768, 528, 130, 97);
    const QPixmap logo(QStringLiteral(":/logo.jpg"));
    Image1->setPixmap(logo);
    // The label is resized to the image only when the resource loaded.
    if (!logo.isNull()) Image1->resize(logo.size());

    stsBar = new QStatusBar(this);
    stsBar->setObjectName(QStringLiteral("stsBar"));
    stsBar->setSizeGripEnabled(false);
    stsBar->setFixedHeight(19);
    setStatusBar(stsBar);
    // Panel 0 gets the library's file name and panel 1 its version in FormCreate; panel 2 is
    // handed to the execution routines through Consola.
    const int anchos[3] = {120, 120, 300};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(stsBar);
        panel->setObjectName(QStringLiteral("stsBarPanel%1").arg(i));
        panel->setFixedWidth(anchos[i]);
        panel->setAlignment(i < 2 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        stsBar->addWidget(panel);
        stsBarPanel[i] = panel;
    }

    // Tab order: the tree, Ejecutar, then the slots, the status and the return groups.
    QWidget::setTabOrder(treeView, btnExecutar);
    QWidget* anterior = btnExecutar;
    // Each slot is chained after the previous control, so Tab goes Ejecutar, slot 1, slot 2, and
    // so on up to the last slot.
    for (QLineEdit* t : parametros.txt) QWidget::setTabOrder(anterior, t), anterior = t;
    QWidget::setTabOrder(anterior, estado.memoST3);
    QWidget::setTabOrder(estado.memoST3, memoRetorno);
    QWidget::setTabOrder(memoRetorno, cmdRetorno);

    // The client area is 19 pixels shorter than kAltoCliente, the status bar's fixed height. The
    // window adds the menu bar's height, so 1017 by 672 plus the menu bar, and cannot be resized.
    cliente->setFixedSize(kAnchoCliente, kAltoCliente - 19);
    setFixedSize(kAnchoCliente, kAltoCliente + menuBar()->sizeHint().height());

    // Lets seleccionAlPlegar move a selection that the fold has just hidden.
    connect(treeView, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { seleccionAlPlegar(item); });
    connect(treeView, &ArbolCatalogo::click, this, [this] { ejecutarManejador(this, [this] { treeViewClick(); }); });
    connect(btnExecutar, &QPushButton::clicked, this,
            [this] { ejecutarManejador(this, [this] { btnExecutarClick(); }); });
    // Closing needs no error box, so Salir1 is not wrapped.
    connect(Salir1, &QAction::triggered, this, [this] { Salir1Click(); });
    connect(cmdRetorno, &QPushButton::clicked, this,
            [this] { ejecutarManejador(this, [this] { ::cmdRetornoClick(this); }); });

    // Run only after the status panels exist, since it writes to them, and before the other
    // windows are made so that versionLibreria is already known.
    FormCreate();

    frmArquivoIni = new TfrmArquivoIni(api_, this);
    // Each call made from the configuration dialog is added to this run's history.
    frmArquivoIni->registrar = [this](const RegistroLlamada& r) { historial.agregar(r); };
    connect(accionHistorial, &QAction::triggered, this,
            [this] { ejecutarManejador(this, [this] { abrirHistorial(); }); });
    connect(Configuracinini1, &QAction::triggered, this,
            [this] { ejecutarManejador(this, [this] { frmArquivoIni->Configuracinini1Click(); }); });
    connect(accionPapel, &QAction::triggered, this, [this] { ejecutarManejador(this, [this] { abrirPapel(); }); });
    connect(accionReproducir, &QAction::triggered, this,
            [this] { ejecutarManejador(this, [this] { reproducirSesion(); }); });
    connect(accionImpresora, &QAction::triggered, this,
            [this] { ejecutarManejador(this, [this] { abrirImpresoraEmulada(); }); });
    connect(accionBuscar, &QAction::triggered, this,
            [this] { ejecutarManejador(this, [this] { abrirBuscarFuncion(); }); });
    connect(accionAcercaDe, &QAction::triggered, this,
            [this] { ejecutarManejador(this, [this] { abrirAcercaDe(); }); });
}

void TfrmPrincipal::FormCreate() {
    // Both start-up calls run here, before the window's own steps below, and their records are
    // added to the history only at the end.
    InterlocutorVentana interlocutor(this);
    // The window's own steps (the panels, the white background) fall between
    // the two calls, which only the library sees, so both are made first.
    const LlamadasInicio inicio = llamadasDeInicio(*api_, valores, interlocutor);
    versionLibreria = inicio.versionLibreria;
    // The library's file name: through the bridge, the name of the Windows
    // library it drives, its whole path in the hint.
    if (api_->dll.empty()) {
        stsBarPanel[0]->setText(QStringLiteral("FiscalVE32.dll"));
    } else {
        const QString dll = QString::fromStdString(api_->dll);
        // Only the part after the last '/' is shown: "/opt/lib/libfiscal.so" gives "libfiscal.so".
        // A name with no '/' has lastIndexOf -1, so mid(0) shows it whole.
        stsBarPanel[0]->setText(dll.mid(dll.lastIndexOf(QLatin1Char('/')) + 1));
        stsBarPanel[0]->setToolTip(dll);
    }
    stsBarPanel[1]->setText(QStringLiteral("Versión: ") + versionLibreria);
    QPalette p = palette();
    p.setColor(QPalette::Window, clWhite);
    // With setAutoFillBackground the white palette colour actually fills the window behind the
    // controls.
    setPalette(p);
    setAutoFillBackground(true);
    for (const RegistroLlamada& r : inicio.registros()) historial.agregar(r);
}

Consola TfrmPrincipal::consola() {
    // A new snapshot for each call. It holds pointers into this window, so it is valid only while
    // the window lives; parametros and estado are struct copies taken at this moment.
    Consola c;
    c.ventana = this;
    c.api = api_;
    c.valores = &valores;
    c.historial = &historial;
    c.treeView = treeView;
    c.btnExecutar = btnExecutar;
    c.cmdRetorno = cmdRetorno;
    c.memoRetorno = memoRetorno;
    c.stsBarPanel2 = stsBarPanel[2];
    c.parametros = parametros;
    c.estado = estado;
    return c;
}

void TfrmPrincipal::abrirHistorial() {
    // Made on the first open and then reused, so the history window keeps its state between opens;
    // later opens only bring it to the front.
    if (frmHistorial == nullptr) frmHistorial = new VentanaHistorial(&historial, this, api_, &reloj, versionLibreria);
    frmHistorial->show();
    frmHistorial->raise();
    frmHistorial->activateWindow();
}

void TfrmPrincipal::reproducirSesion() {
    // The history window is made and shown first, so that frmHistorial is never null here.
    abrirHistorial();
    frmHistorial->reproducirSesion();
}

namespace {

void mostrarVentana(QWidget* ventana) {
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
}

}  // namespace

void TfrmPrincipal::abrirPapel() {
    if (frmPapel == nullptr) frmPapel = new VentanaPapel(versionLibreria, this);
    mostrarVentana(frmPapel);
}

void TfrmPrincipal::abrirImpresoraEmulada() {
    if (frmImpresora == nullptr) frmImpresora = new VentanaImpresoraEmulada(api_, &historial, versionLibreria, this);
    mostrarVentana(frmImpresora);
}

void TfrmPrincipal::abrirBuscarFuncion() {
    if (frmBuscar == nullptr) {
        // The elegida connection is made only once, with the window. The lambda takes nodo by
        // reference, which is sound because ejecutarManejador runs it before returning.
        frmBuscar = new VentanaBuscarFuncion(this);
        connect(frmBuscar, &VentanaBuscarFuncion::elegida, this,
                [this](const QString& nodo) { ejecutarManejador(this, [&] { elegirFuncion(nodo); }); });
    }
    frmBuscar->abrir();
}

void TfrmPrincipal::abrirAcercaDe() {
    if (frmAcercaDe == nullptr)
        frmAcercaDe = new VentanaAcercaDe(api_, versionLibreria, this);
    else
        frmAcercaDe->refrescar();
    mostrarVentana(frmAcercaDe);
}

void TfrmPrincipal::elegirFuncion(const QString& nodo) {
    // A node the tree does not hold changes nothing: no selection, no focus, no setup.
    if (!seleccionarEnArbol(treeView, nodo)) return;
    mostrarVentana(this);
    treeView->setFocus(Qt::OtherFocusReason);
    treeViewClick();
    // The keyboard goes on where the entry needs it: its first slot, or the
    // tree, where Enter runs it.
    if (parametros.txt[0]->isEnabled()) parametros.txt[0]->setFocus(Qt::OtherFocusReason);
}

void TfrmPrincipal::treeViewClick() {
    const QString nodo = nodoSeleccionado(treeView);
    // A null node, when nothing is selected, leaves the slots as they were.
    if (!nodo.isNull()) configurarEntrada(parametros, nodo, reloj);
}

void TfrmPrincipal::seleccionAlPlegar(QTreeWidgetItem* plegado) {
    // A selection hidden inside a folded node moves up to that node, as the
    // operator's tree always did: what Ejecutar runs is what the tree shows.
    const auto elegidos = treeView->selectedItems();
    if (elegidos.isEmpty()) return;
    // The walk starts at the selected item's parent, so folding the selected item itself leaves
    // the selection alone. Only the first selected item is checked, since the tree allows single
    // selection.
    for (auto* p = elegidos.first()->parent(); p != nullptr; p = p->parent())
        if (p == plegado) {
            treeView->setCurrentItem(plegado);
            return;
        }
}

void TfrmPrincipal::btnExecutarClick() {
    ::btnExecutarClick(consola());
}

void TfrmPrincipal::Salir1Click() {
    close();
}

void TfrmPrincipal::keyPressEvent(QKeyEvent* event) {
    // A focused push button takes Enter itself; from any other control that
    // does not use it (a slot, the tree) Enter presses the default button,
    // Ejecutar.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* enfocado = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* boton = enfocado != nullptr ? enfocado : btnExecutar;
        // With the target button disabled, Enter is still consumed: it reaches neither the base
        // class nor any other control.
        if (boton->isEnabled()) boton->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TfrmPrincipal::showEvent(QShowEvent* event) {
    // Centred once, on the first show made by the program. Later shows, and spontaneous ones from
    // the window system, keep wherever the window has been moved.
    if (!event->spontaneous() && !centrada_) {
        centrada_ = true;
        // frameGeometry includes the window frame, so the whole decorated window is centred, not
        // just its client area.
        if (const QScreen* pantalla = screen()) move(posicionCentrada(pantalla->geometry(), frameGeometry().size()));
    }
    QMainWindow::showEvent(event);
}

QPoint posicionCentrada(const QRect& pantalla, const QSize& ventana) {
    // Never above or left of the screen, so that the caption stays in reach.
    const QPoint esquina = pantalla.center() - QPoint((ventana.width() - 1) / 2, (ventana.height() - 1) / 2);
    return {std::max(esquina.x(), pantalla.left()), std::max(esquina.y(), pantalla.top())};
}

void TfrmPrincipal::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing the main window ends the whole run, even when other console windows are still open.
    QApplication::quit();
}
