// After a serial reading, the printer library's return file is shown line by
// line in the return memo, and the button that opens it is enabled.
#pragma once

#include <QString>

class QPlainTextEdit;
class QPushButton;
class QWidget;

// Where the serial readings find the return file: the directory the library
// writes to, not a fixed drive path.
QString rutaRetorno();

// Runs the capture when a file (not a directory) exists at ruta; otherwise
// does nothing. A file that cannot be opened gives the warning box; a read
// error raises ConsoleError("I/O error <errno>").
void capturarRetorno(const QString& ruta, QPlainTextEdit* memo, QPushButton* cmdRetorno, QWidget* parent);
