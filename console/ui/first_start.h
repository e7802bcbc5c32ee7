// A console installed from a package starts with nothing set up: no
// FISCALVE32.ini beside the program, none in the user's directories. Its first
// start gives the user one, with the emulated printer switched on, so that the
// console works at once. A console in the build tree keeps the file beside it
// and never comes here.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

struct PrimerInicio {
    QString archivo;     // the FISCALVE32.ini written, or that could not be
    QString directorio;  // where the emulated printer keeps its files
    QString error;       // empty when both were made
};

// The installed console's data directory, with a trailing '/', when the
// program runs from the installed layout (that directory holds the template of
// FISCALVE32.ini, from which the build tree's file is made too); otherwise empty.
std::string directorioDatosInstalados();

// Writes the user's FISCALVE32.ini from the installed template, and makes the
// directory its "Path" names, when the console is installed and RutaArchivoIni()
// names no file; does nothing otherwise.
std::optional<PrimerInicio> prepararPrimerInicio();

// Tells the user what prepararPrimerInicio did: where the file and the
// printer's files are, or why the file could not be made.
void avisarPrimerInicio(QWidget* parent, const PrimerInicio& inicio);
