// Qt's own texts (the file dialogs, the edits' context menus, the standard
// buttons) in Spanish, as every text of the console is: Debian's
// qt6-translations-l10n, a dependency of the package, holds them.
#pragma once

class QTranslator;

// Loads qtbase_es from Qt's translations directory into the application;
// the translator installed, or null when the file is not there (the texts
// then stay in English and the console works as before).
QTranslator* instalarTraducciones();
