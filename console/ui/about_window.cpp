/*
 * Builds a dialog that shows each fact from datosAcercaDe as a read-only, selectable field in a
 * form, with a Close button and a button that copies everything. The constructor lays out the
 * widgets and calls refrescar once. refrescar rebuilds the rows from a new datosAcercaDe call, and
 * copiarTodo formats another new call with textoAcercaDe. campo finds a field by the object name
 * that refrescar gave it.
 */
#include "console/ui/about_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "console/core/printer/about_info.h"

VentanaAcercaDe::VentanaAcercaDe(const FiscalVE32* api, const QString& versionLibreria, QWidget* parent)
    : QDialog(parent), api_(api), version_(versionLibreria) {
    setObjectName(QStringLiteral("frmAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de consola-fiscal"));

    auto* titulo = new QLabel(
        QStringLiteral("<b>consola-fiscal</b><br>Consola de prueba de la impresora fiscal IF-40 TH Venezuela y de su "
                       "librería FiscalVE32."),
        this);
    titulo->setWordWrap(true);
    datos_ = new QFormLayout;
    datos_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    btnCopiar = botones->addButton(QStringLiteral("&Copiar todo"), QDialogButtonBox::ActionRole);
    btnCopiar->setObjectName(QStringLiteral("btnCopiarAcercaDe"));
    btnCopiar->setToolTip(QStringLiteral("Copia todos los datos, para una consulta de soporte"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(titulo);
    raiz->addLayout(datos_);
    raiz->addWidget(botones);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnCopiar, &QPushButton::clicked, this, [this] { copiarTodo(); });
    refrescar();
    // The dialog is at least 640 pixels wide, and keeps the height its layout gives.
    resize(std::max(width(), 640), height());
}

void VentanaAcercaDe::refrescar() {
    while (datos_->rowCount() > 0) datos_->removeRow(0);
    for (const DatoAcercaDe& d : datosAcercaDe(*api_, version_)) {
        auto* campo = new QLineEdit(d.valor, this);
        campo->setObjectName(QStringLiteral("dato_") + d.titulo);
        campo->setReadOnly(true);
        // A long value then shows its start rather than its end.
        campo->setCursorPosition(0);
        datos_->addRow(d.titulo + u':', campo);
    }
}

void VentanaAcercaDe::copiarTodo() {
    QApplication::clipboard()->setText(textoAcercaDe(datosAcercaDe(*api_, version_)));
}

QLineEdit* VentanaAcercaDe::campo(const QString& titulo) const {
    return findChild<QLineEdit*>(QStringLiteral("dato_") + titulo);
}
