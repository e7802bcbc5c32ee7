// The console's one main window. It builds the controls with their names,
// positions and looks, and hands every event to the free routines of the
// catalogue, the execution cycle and the status panel.
#pragma once

#include <QMainWindow>
#include <QTreeWidget>
#include <array>

#include "console/core/call/console_values.h"
#include "console/core/session/call_history.h"
#include "console/ui/execution.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TfrmArquivoIni;
class VentanaAcercaDe;
class VentanaBuscarFuncion;
class VentanaHistorial;
class VentanaImpresoraEmulada;
class VentanaPapel;
struct FiscalVE32;

// The catalogue tree. Its click runs on every mouse release anywhere in it,
// the expand buttons and the empty area included, after the selection moved.
// A press in the empty area keeps the selection, as the operator's tree
// always did, so such a click sets the selected entry up anew.
class ArbolCatalogo : public QTreeWidget {
    Q_OBJECT
  public:
    using QTreeWidget::QTreeWidget;
  signals:
    void click();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
  public:
    explicit TfrmPrincipal(const FiscalVE32* api, QWidget* parent = nullptr);

    // Handlers, public so that tests can run them as a click would.
    void treeViewClick();
    void btnExecutarClick();
    void Salir1Click();
    void abrirHistorial();
    // "Reproducir sesión…": the history, asked to replay a session file.
    void reproducirSesion();
    void abrirPapel();
    void abrirImpresoraEmulada();
    void abrirBuscarFuncion();
    void abrirAcercaDe();
    // The entry picked in "Buscar función": selected in the tree and set up
    // as a click on it does.
    void elegirFuncion(const QString& nodo);

    ValoresConsola valores;
    Historial historial;  // every call of this run, start-up included
    RelojConsola reloj;

    ArbolCatalogo* treeView = nullptr;
    QPushButton* btnExecutar = nullptr;
    QPushButton* cmdRetorno = nullptr;
    QPlainTextEdit* memoRetorno = nullptr;
    Parametros parametros;
    PanelEstado estado;
    QStatusBar* stsBar = nullptr;
    std::array<QLabel*, 3> stsBarPanel{};
    QAction* Configuracinini1 = nullptr;
    QAction* Salir1 = nullptr;
    TfrmArquivoIni* frmArquivoIni = nullptr;  // made once, hidden until the menu opens it
    QAction* accionHistorial = nullptr;
    QAction* accionReproducir = nullptr;
    VentanaHistorial* frmHistorial = nullptr;  // made when first opened
    QAction* accionPapel = nullptr;
    QAction* accionImpresora = nullptr;
    QAction* accionBuscar = nullptr;
    VentanaPapel* frmPapel = nullptr;  // these three too
    VentanaImpresoraEmulada* frmImpresora = nullptr;
    VentanaBuscarFuncion* frmBuscar = nullptr;
    QAction* accionAcercaDe = nullptr;  // menu "Ayuda"
    VentanaAcercaDe* frmAcercaDe = nullptr;
    // What the library answered to FiscalVE_VersionDll at start-up: the "Ver"
    // windows tell our emulator from another library by it.
    QString versionLibreria;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void FormCreate();
    void seleccionAlPlegar(QTreeWidgetItem* plegado);
    Consola consola();

    const FiscalVE32* api_;
    bool centrada_ = false;
};

// Where a window of that size sits centred on the screen.
QPoint posicionCentrada(const QRect& pantalla, const QSize& ventana);

// Client size of the window, below its menu bar.
inline constexpr int kAnchoCliente = 1017;
inline constexpr int kAltoCliente = 672;
