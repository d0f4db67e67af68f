#pragma once

// The main window's work that needs none of its controls: the commands that only run their
// routine, the steps of its start and close, and the check of the workstation's code.

#include <QString>

namespace shell {

/// Runs the command with that component name ("Ricerca1", "Programma1", "Meseatt1" ...)
/// when it is one of those; false for any other name. An empty routine does nothing.
/// Reads serviziPrincipale(), the working month and the folders.
bool EseguiComandoPrincipale(const QString& nome);

/// Opens the monthly sheet n months before the working month (0: the working month);
/// nothing without the sheet's routines.
void ApriSchedaMesiPrima(int n);

/// The single-instance guard: false, with "Esiste già una copia in esecuzione" shown and
/// the run stopped (ChiusuraForzataOk), when another copy of this executable runs. A guard
/// that cannot be taken lets the program run.
bool AcquisisciIstanzaPrincipale();
/// The start-up initialisation, the installation check and the firm's heading lines; false
/// when the run was stopped meanwhile.
bool InizializzaPrincipale();
/// The backup engine's automatic run when the setting asks for one (at start or at exit).
void SalvataggioAutomatico(bool richiesto);
/// After the login of a first run every settings file is written in the current layout; a
/// failure is shown.
void ScriviImpostazioniPrimoAvvio();
/// The shut-down of a normal close: the exit backup, the state kept, the program's
/// shut-down work.
void ChiusuraPrincipale();

/// In multi-user mode, another workstation holding this one's code: the error is shown and
/// the settings open on the workstation page; when the code is still taken this copy stops
/// (ChiusuraForzataOk). True when the main window must close.
bool ControllaUtenteDuplicato();

}  // namespace shell
