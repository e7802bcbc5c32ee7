// Where a Windows path of the printer's Windows library lies on this file
// system when the library runs under Wine: the console reads the library's
// return file from the directory its "Path" names, and under Wine that is a
// drive of the library's prefix.
#pragma once

#include <string>
#include <string_view>

// The Unix path of `rutaWindows` ("C:\log_fiscalve\Retorno.txt") in the prefix
// at `prefijo`: the drive through $prefijo/dosdevices/<drive>:, every further
// name matched without regard to case, as Windows matches it (a name not
// found stays as written). A path without a drive ("\log") is on drive Z:,
// where Wine puts the caller's working directory; a network path ("\\srv\x")
// is returned as it stands.
std::string rutaEnPrefijo(const std::string& prefijo, std::string_view rutaWindows);

// The prefix the bound printer library runs in: set by the binding when the
// console drives a Windows library through the bridge, empty otherwise.
void fijarPrefijoWine(std::string prefijo);
const std::string& prefijoWine();
