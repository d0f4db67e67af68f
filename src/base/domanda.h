#pragma once

// Questions and messages with answer codes, one at a time through the presenter.

#include <QString>

#include <functional>

namespace base {

/// Answer codes of the question dialog.
enum RispostaCodice : int {
    RispostaAnnulla = 0,  // "&Annulla", window closed, or no dialog shown
    RispostaSi = 1,       // "&Si" or "&Ok"
    RispostaNo = 2,
    RispostaTutti = 3,
};

/// Unit state of the question dialog.
struct StatoDomanda {
    int RispostaDomanda = 0;
    /// True exactly while a dialog is open: a second one is refused.
    bool DomandaAperta = false;
};

StatoDomanda& statoDomanda();

/// The question form. Logs the text to the error log when it is shown. When
/// showDontShowAgain is set and the user ticks the box, *dontShowAgain becomes false.
/// Returns 0 at once while another dialog is open.
int ChiediDomandaCompleta(const QString& title, const QString& text, bool showAll, bool showCancel,
                          bool showDontShowAgain, bool* dontShowAgain);
int ChiediDomanda(const QString& title, const QString& text, bool showAll, bool showCancel);
/// "Salvare le modifiche" with Si/No/Annulla; 1 at once with the automatic-yes switch.
int ChiediSalvaModifiche();
/// What an editing window asks when it closes with unsaved changes: "Si" runs salva and
/// lets the window close only when it worked, "No" closes, "Annulla" keeps it open.
bool chiusuraConSalvataggio(const std::function<bool()>& salva);

/// The message form (a single "&Ok"); dropped while another dialog is open.
void MostraMessaggioOk(const QString& title, const QString& text, bool showReadConfirmation,
                       bool showDontShowAgain, bool* dontShowAgain);
void MessaggioOk(const QString& title, const QString& text, bool showReadConfirmation);

}  // namespace base
