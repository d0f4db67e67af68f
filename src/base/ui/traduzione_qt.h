#pragma once

// Qt's own texts and formats in Italian.

class QCoreApplication;

namespace base::ui {

/// Makes Qt's system locale Italian, for what Qt formats with it (the file dialog's
/// dates). Call first, before the application object and any other use of QLocale: Qt
/// reads the session's locale variables once, at that first use. They are put back at
/// once, so the C library and the programs the program starts keep the session's own.
void impostaLocaleSistemaItaliano();

/// Installs Qt's Italian translations ("qtbase_it.qm" from Qt's translations folder, else
/// from "translations" beside the program) on the application, once, with the few texts
/// that file lacks, and makes Italian the default locale. False when no translation file
/// loaded: Qt's dialogs then stay mostly in English and the program runs on. The columns of
/// Qt's file dialog are widened for the Italian headings in any case.
bool caricaTraduzioniQt(QCoreApplication& applicazione);

}  // namespace base::ui
