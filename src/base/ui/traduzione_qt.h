#pragma once

// Qt's own texts and formats in Italian.

class QCoreApplication;

namespace base::ui {

/// Installs Qt's Italian translations ("qtbase_it.qm" from Qt's translations folder, else
/// from "translations" beside the program) on the application, once, and makes Italian
/// the default locale. False when no translation file loaded: Qt's dialogs then stay in
/// English and the program runs on.
bool caricaTraduzioniQt(QCoreApplication& applicazione);

}  // namespace base::ui
