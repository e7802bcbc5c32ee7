// The dialog that edits the five keys of section "Sistema" of FISCALVE32.ini
// without leaving the console, and tells the printer library to take them up.
// Created once beside the main window and reused: every opening starts afresh.
#pragma once

#include <QDialog>
#include <functional>

#include "console/core/call/call_record.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct FiscalVE32;

class TfrmArquivoIni : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmArquivoIni(const FiscalVE32* api, QWidget* parent = nullptr);

    // The menu's handler: the fresh state, then the dialog modally.
    void Configuracinini1Click();
    // The fresh state alone, so that tests can open the dialog without a
    // modal loop.
    void preparar();

    // Handlers, public so that tests can run them as a click would.
    void btnLerArquivoClick();
    void btnSalvarAquivoClick();

    // Where the keys it writes and the reload that follows are kept as call
    // records (the console's history); may be empty.
    std::function<void(const RegistroLlamada&)> registrar;

    QPushButton* btnLerArquivo = nullptr;
    QPushButton* btnSalvarAquivo = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtPuerta = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtPath = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtPais = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* rbLogSim = nullptr;
    QRadioButton* rbLogNao = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* rbEmuladorSim = nullptr;
    QRadioButton* rbEmuladorNao = nullptr;

  private:
    void limpiarCampos();

    void escribir(const std::string& archivo, const char* clave, const std::string& valor);

    const FiscalVE32* api_;
};
