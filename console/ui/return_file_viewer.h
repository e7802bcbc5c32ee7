// Opens the printer library's return file in the user's text editor, from the
// same directory the library writes it to and the serial readings read it
// from. The path goes to the editor as one argument, never through a shell,
// so a directory with blanks or shell characters opens the right file and
// runs nothing.
#pragma once

class QWidget;

// The handler of "Abrir Retorno.txt": starts the program named by
// CONSOLA_FISCAL_EDITOR, else xdg-open, and does not wait for it. A program
// that cannot be started is named in a warning box over `parent` (the active
// window when none is given); a missing file is the editor's to report.
void cmdRetornoClick(QWidget* parent = nullptr);
