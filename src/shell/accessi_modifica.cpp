/*
 * Converts between the rights dialog's cells and the stored users' table. Module states map to one
 * letter each, so an access string holds one character per module, and grid cells get their ditto
 * shortcuts and clean-up here. datiDialogoDaTabelle fills the dialog from statoUtenti(), and
 * SalvaDatiAccessi writes the dialog's values back in one pass. That pass then changes the
 * administrator password if asked, adds or removes the workstation's exclusion marker, and saves
 * the users file and the shared access switch, in that order.
 */
#include "shell/accessi_modifica.h"

#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/messaggi.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "shell/accessi.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace shell {

QStringList vociStato()
{
    return {u"Libero"_s, u"Protetto"_s, u"Bloccato"_s, u"No modifica"_s};
}

QString StatoDaLettera(const QString& testo)
{
    // Only the first character counts, in either case: "p" and "Protetto" both give Protetto,
    // while "B", "x" or an empty text give Bloccato.
    const QString t = base::Maiuscolo(testo);
    const QChar c = t.isEmpty() ? QChar() : t[0];
    if (c == u'L')
        return u"Libero"_s;
    if (c == u'P')
        return u"Protetto"_s;
    if (c == u'N')
        return u"No modifica"_s;
    return u"Bloccato"_s;
}

int indiceStato(const QString& stato)
{
    if (stato == u"Libero"_s)
        return StatoLibero;
    if (stato == u"Protetto"_s)
        return StatoProtetto;
    if (stato == u"No modifica"_s)
        return StatoNoModifica;
    return StatoBloccato;
}

QString accessiDaStati(const QStringList& stati)
{
    QString accessi;
    // A letter typed in the cell counts as the state it names, in either case ("n" is "No
    // modifica", never a refusal the check reads as blocked).
    for (const QString& s : stati) {
        const QString t = base::TogliSpazi(s);
        // Each state name's first letter becomes the module's character, so {"", "protetto", "n",
        // "Bloccato"} gives "LPNB"; AccessoModulo then refuses the "B".
        accessi += t.isEmpty() ? QChar(u'L') : StatoDaLettera(t)[0];
    }
    return accessi;
}

QStringList statiDaAccessi(const QString& accessi)
{
    QStringList stati;
    // Always gives NumModuliAccesso rows. A short string leaves mid() empty for the missing
    // modules, so they show as Bloccato.
    for (int i = 0; i < NumModuliAccesso; ++i)
        stati.append(StatoDaLettera(accessi.mid(i, 1)));
    return stati;
}

QString dittoCella(const std::function<QString(int riga)>& cella, int riga, int righe,
                   const QString& testo)
{
    // A "+" in grid row 1 has no data row above, so it falls through and is kept as typed.
    if (riga > 1 && testo == u"+"_s)
        return cella(riga - 1);
    if (testo.contains(u"++"_s)) {
        QString resto = testo;
        resto.remove(u"++"_s);
        if (!base::HaSoloCifre(resto))
            return testo;
        bool ok = true;
        // With righe 10, "++3" gives row 3's text and a bare "++" gives row 0, the title. "++12"
        // and "++x" are returned unchanged.
        const int n = resto.isEmpty() ? 0 : resto.toInt(&ok);
        if (ok && n >= 0 && n < righe)
            return cella(n);
        return testo;
    }
    return base::TogliSpazi(base::SoloStampabili(testo));
}

QString normaAttivo(const QString& testo)
{
    return base::NormaSNVuoto(testo);
}

QString normaCellaUtente(int colonna, const QString& testo)
{
    // Column 4 is reduced to S/N/empty; columns 2 and up are trimmed and upper-cased; columns 0
    // and 1 stay as typed.
    if (colonna == 4)
        return normaAttivo(testo);
    if (colonna >= 2)
        return base::Maiuscolo(base::TogliSpazi(testo));
    return testo;
}

DatiDialogoAccessi datiDialogoDaTabelle()
{
    const StatoUtenti& u = statoUtenti();
    DatiDialogoAccessi d;
    for (int n = 1; n <= MaxUtentiPkey; ++n) {
        RigaUtenteDialogo& r = d.utenti[n];
        r.note = u.NoteUtenti[n];
        r.nome = u.NomiUtenti[n];
        r.password = u.PasswordUtenti[n];
        // The active flag is shown as "S" or a blank, which the save reads back through its first
        // character.
        r.attivo = u.UtenteAttivo[n] ? u"S"_s : u" "_s;
        r.parziali = u.AccessiParziali[n];
        r.tipoAccesso = u.AccessiUtente[n];
    }
    d.docClientiBloccati = u.DocClientiBloccatiOk;
    d.noPasswordCambioAzienda = u.NoPasswordCambioAziendaOk;
    d.escludiPc = u.EscludiPcOk;
    d.controlloAccessi = u.ControlloAccessiOk;
    return d;
}

QString erroreCambioPassword(const QString& vecchia, const QString& nuova, const QString& nuova2)
{
    // The old password is checked first, so a wrong old password is reported even when the new
    // ones differ.
    if (!passwordAmministratoreCorretta(vecchia))
        return u"Password non riconosciuta"_s;
    if (nuova != nuova2)
        return u"Le nuove password non coincidono"_s;
    // An empty password would leave the administrator with the published first password.
    if (nuova.isEmpty())
        return erroreNuovaPasswordVuota();
    return {};
}

QString erroreNuovaPasswordVuota()
{
    return u"La nuova password non può essere vuota"_s;
}

bool SalvaDatiAccessi(const DatiDialogoAccessi& dati)
{
    StatoUtenti& u = statoUtenti();
    for (int n = 1; n <= MaxUtentiPkey; ++n) {
        const RigaUtenteDialogo& r = dati.utenti[n];
        u.NoteUtenti[n] = base::TogliSpazi(r.note);
        u.NomiUtenti[n] = base::Maiuscolo(base::TogliSpazi(r.nome));
        // Only a typed password goes through impostaPasswordUtente. Otherwise the stored form is
        // copied back unchanged, so it is never processed a second time.
        if (r.nuovaPassword)
            impostaPasswordUtente(n, base::Maiuscolo(base::TogliSpazi(*r.nuovaPassword)));
        else
            u.PasswordUtenti[n] = r.password;
        u.UtenteAttivo[n] = r.attivo.startsWith(u'S') || r.attivo.startsWith(u's');
        u.AccessiParziali[n] = base::TogliSpazi(r.parziali);
        u.AccessiUtente[n] = base::TogliSpazi(r.tipoAccesso);
    }
    u.DocClientiBloccatiOk = dati.docClientiBloccati;
    u.NoPasswordCambioAziendaOk = dati.noPasswordCambioAzienda;
    u.EscludiPcOk = dati.escludiPc;
    u.ControlloAccessiOk = dati.controlloAccessi;

    if (dati.modificaPassword) {
        const QString nuova = base::Maiuscolo(base::TogliSpazi(dati.nuovaPassword));
        const QString nuova2 = base::Maiuscolo(base::TogliSpazi(dati.nuovaPassword2));
        // The change is checked again here with the same normalisation as the typed values. A
        // failed check skips the change silently and does not make the save fail.
        if (erroreCambioPassword(base::Maiuscolo(base::TogliSpazi(dati.vecchiaPassword)), nuova,
                                 nuova2)
                .isEmpty())
            impostaPasswordAmministratore(nuova);
    }

    const QString marcatore = platform::findExistingPath(percorsoEsclusionePc());
    const bool esiste = platform::existsNoCase(marcatore);
    // The marker is written when exclusion is on and the file is missing. It is removed only when
    // exclusion is off and access control is on.
    if (u.EscludiPcOk && !esiste)
        (void)scriviEsclusionePc();
    else if (!u.EscludiPcOk && u.ControlloAccessiOk && esiste)
        QFile::remove(marcatore);

    bool ok = ScriviPkey();

    base::Impostazioni& imp = base::impostazioni();
    // The shared copy is touched only when it differs: the shared settings are read again, the one
    // switch is set, and they are written back. A failed write turns the result false even if
    // ScriviPkey succeeded.
    if (imp.ControlloAccessiMultiOk != u.ControlloAccessiOk) {
        base::LeggiMulti();
        imp.ControlloAccessiMultiOk = u.ControlloAccessiOk;
        if (!base::ScriviMulti()) {
            base::ErroreTr(u"Nel salvataggio dati"_s);
            ok = false;
        }
    }
    return ok;
}

}  // namespace shell
