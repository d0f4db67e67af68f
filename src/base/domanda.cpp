/*
 * Shows one question or message at a time through presenter(). A guard object holds DomandaAperta
 * for the dialog's lifetime, and a call made while it is set returns RispostaAnnulla, or shows
 * nothing for a message. ChiediDomandaCompleta logs the text, stores the answer in
 * StatoDomanda.RispostaDomanda and returns it. ChiediDomanda, ChiediSalvaModifiche and
 * chiusuraConSalvataggio build on it, and MessaggioOk builds on MostraMessaggioOk.
 */
#include "base/domanda.h"

#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/traduzione.h"
#include "platform/state_reset.h"

using namespace Qt::StringLiterals;

namespace base {

namespace {

// Holds the nesting guard for one dialog, however the call ends.
class GuardiaDomanda {
public:
    GuardiaDomanda() { statoDomanda().DomandaAperta = true; }
    ~GuardiaDomanda() { statoDomanda().DomandaAperta = false; }
    GuardiaDomanda(const GuardiaDomanda&) = delete;
    GuardiaDomanda& operator=(const GuardiaDomanda&) = delete;
};

}  // namespace

StatoDomanda& statoDomanda()
{
    static const platform::StateReset reset{[] { statoDomanda() = {}; }};
    static StatoDomanda s;
    return s;
}

int ChiediDomandaCompleta(const QString& title, const QString& text, bool showAll, bool showCancel,
                          bool showDontShowAgain, bool* dontShowAgain)
{
    StatoDomanda& s = statoDomanda();
    // A nested call leaves RispostaDomanda and the open dialog alone.
    if (s.DomandaAperta)
        return RispostaAnnulla;
    GuardiaDomanda guardia;
    RegistraErrore(text);
    // Set first, so RispostaDomanda reads as Annulla while the presenter is still asking.
    s.RispostaDomanda = RispostaAnnulla;
    bool ticked = false;
    s.RispostaDomanda =
        presenter().ask(title, text, showAll, showCancel, showDontShowAgain ? &ticked : nullptr);
    // Ticking only ever clears the caller's flag; an unticked box leaves it as it was.
    if (showDontShowAgain && ticked && dontShowAgain)
        *dontShowAgain = false;
    return s.RispostaDomanda;
}

int ChiediDomanda(const QString& title, const QString& text, bool showAll, bool showCancel)
{
    return ChiediDomandaCompleta(title, text, showAll, showCancel, false, nullptr);
}

int ChiediSalvaModifiche()
{
    // The automatic answer skips both the dialog and the log.
    if (statoMessaggi().RispostaAutomaticaOk)
        return RispostaSi;
    return ChiediDomanda(QString(), TraduciFrase(u"Salvare le modifiche"_s), false, true);
}

bool chiusuraConSalvataggio(const std::function<bool()>& salva)
{
    switch (ChiediSalvaModifiche()) {
        case RispostaSi:
            return salva();
        case RispostaNo:
            return true;
        // Annulla, RispostaTutti, or the 0 of a refused nested dialog all keep the window open.
        default:
            return false;
    }
}

void MostraMessaggioOk(const QString& title, const QString& text, bool showReadConfirmation,
                       bool showDontShowAgain, bool* dontShowAgain)
{
    StatoDomanda& s = statoDomanda();
    if (s.DomandaAperta)
        return;
    GuardiaDomanda guardia;
    s.RispostaDomanda = RispostaAnnulla;
    bool ticked = false;
    // The message has no answer to store; RispostaDomanda stays at Annulla.
    presenter().message(title, text, showReadConfirmation, showDontShowAgain ? &ticked : nullptr);
    if (showDontShowAgain && ticked && dontShowAgain)
        *dontShowAgain = false;
}

void MessaggioOk(const QString& title, const QString& text, bool showReadConfirmation)
{
    MostraMessaggioOk(title, text, showReadConfirmation, false, nullptr);
}

}  // namespace base
