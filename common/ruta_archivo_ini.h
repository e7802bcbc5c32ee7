// Where FISCALVE32.ini lives. Shared by the console and the emulated printer,
// and evaluated afresh at every use: nothing about the location is cached.
#pragma once

#include <string>

#include "common/ini_file.h"

// The directory of the running executable (the program, not a library it
// loaded), with a trailing separator.
std::string DirectorioEjecutable();

// True for a 32-bit process on a 64-bit kernel.
bool EsWow64();

// The file named by the environment variable FISCALVE32_INI when it is set and
// not empty, as it stands; else the file beside the executable when it exists
// (a directory of that name does not count); otherwise $WINDIR/SYSWOW64 or
// $WINDIR/SYSTEM32 when WINDIR is set, else $XDG_CONFIG_HOME/fiscalve32
// (default ~/.config/fiscalve32), followed by "/FISCALVE32.ini", whether that
// file exists or not.
std::string RutaArchivoIni();

// The directory the printer library writes its files to: the key "Path" of
// section "Sistema", or the configuration file's directory when it is empty.
// Always ends in a separator ('/'; '\' on Windows).
std::string DirectorioArchivosLibreria();
// The same from a reading of the file at `archivo` already made.
std::string DirectorioArchivosLibreria(const std::string& archivo, const ini::Instantanea& leido);
