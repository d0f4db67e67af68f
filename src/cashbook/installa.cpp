/*
 * Connects the cash book to the start-up, settings, main-window and system-data hook tables by
 * storing lambdas that forward to cash-book functions. installa runs installaAvvio, then
 * installaPrincipale, then sets ServiziCassa::testoVoceCategoria. hooks reports whether three
 * ServiziCassa members hold a callable right now.
 */
#include "cashbook/installa.h"

#include "base/avvio.h"
#include "base/impostazioni_sistema.h"
#include "base/ultima.h"
#include "cashbook/categorie.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/lista_conti.h"
#include "cashbook/progressivi.h"
#include "cashbook/registrazioni_documento.h"
#include "cashbook/servizi_cassa.h"
#include "shell/avvio_programma.h"
#include "shell/dati_sistema.h"

namespace cashbook {

namespace {

QStringList descrizioniConti()
{
    // The grid has MaxConti + 1 = 100 rows with headings in row 0, so rows 1 to 99 give 99
    // descriptions. Unused rows give empty strings, so entry r - 1 always belongs to account row
    // r.
    std::vector<RigaConti> griglia = GrigliaContiVuota();
    CaricaGrigliaConti(griglia);
    QStringList descrizioni;
    for (std::size_t r = 1; r < griglia.size(); ++r)
        descrizioni.append(griglia[r][1]);
    return descrizioni;
}

void installaAvvio()
{
    base::ServiziAvvio& a = base::serviziAvvio();
    a.NomeFileConti = [] { return NomeFileConti(); };
    a.LoadNumProgrPNota = [](bool forzato) { LoadNumProgrPNota(forzato); };
    a.SaveNumProgrPNota = [](bool forzato) { SaveNumProgrPNota(forzato); };
    a.CaricaCategorie = [](bool) { CaricaCategorie(); };
    a.resetCashBook = [](int mese, int anno) {
        // Movements and codes are freed before the new month and account are set, so nothing from
        // the previous state survives the reset.
        LiberaMovimenti();
        LiberaCodici();
        StatoContoAttivo& c = statoContoAttivo();
        c.MeseAttivo = mese;
        c.AnnoAttivo = anno;
        // The active account of the last run comes back with the last-use state.
        const base::Ultima& u = base::ultima();
        c.NumContoAttivo = u.NumContoAttivo;
        c.DesContoAttivo = u.DesContoAttivo;
        // An empty stored kind falls back to 'C', the cash letter for an account that is not
        // single-sheet.
        ImpostaTipoConto(u.TipContoAttivo.isEmpty() ? QChar(u'C') : u.TipContoAttivo.at(0));
        c.SchedaUnicaOk = u.SchedaUnicaOk;
        // Renamed since, here or at another workstation: the list has the name now.
        AggiornaContoAttivoDaLista();
    };
    base::serviziImpostazioni().AggiornaParametriRegDoc = [] { AggiornaParametriRegDoc(); };
}

void installaPrincipale()
{
    shell::ServiziPrincipale& s = shell::serviziPrincipale();
    s.descrizioniConti = &descrizioniConti;
    s.AttivaContoDaDescrizione = [](const QString& d) { AttivaContoDaDescrizione(d); };
    s.DescrizioneContoN = [](int n) { return DescrizioneContoN(n); };
    s.contoAttivo = [] {
        const StatoContoAttivo& c = statoContoAttivo();
        return shell::ContoAttivoPrincipale{c.DesContoAttivo, c.SchedaUnicaOk};
    };
    s.impostaMeseAttivo = [](int mese, int anno) {
        statoContoAttivo().MeseAttivo = mese;
        statoContoAttivo().AnnoAttivo = anno;
    };
    // The returned closure holds its own copy of the saved state. Calling it later restores that
    // copy, however the active account has changed in between.
    s.SalvaContoAttivo = []() -> std::function<void()> {
        TSaveContoAttivo copia;
        SalvaContoAttivo(copia);
        return [copia] { RipristinaContoAttivo(copia); };
    };
    s.conservaStato = [] {
        const StatoContoAttivo& c = statoContoAttivo();
        base::Ultima& u = base::ultima();
        u.NumContoAttivo = c.NumContoAttivo;
        u.DesContoAttivo = c.DesContoAttivo;
        // A null kind letter is stored as an empty string, which resetCashBook reads back as 'C'.
        u.TipContoAttivo = c.TipContoAttivo.isNull() ? QString() : QString(c.TipContoAttivo);
    };
    shell::ServiziDatiSistema& d = shell::serviziDatiSistema();
    // Called only by "Aggiorna il numero di prima nota", before it saves both counters.
    d.impostaNumProgrPN2 = [](int numero) {
        statoProgressivi().NumProgrPN2 = numero;
        statoProgressivi().impostati = true;
    };
    d.ControllaContiAutomatici = [] { ControllaContiAutomatici(); };
}

}  // namespace

void installa()
{
    installaAvvio();
    installaPrincipale();
    // Document rows take their category entry as stored (kind 3).
    serviziCassa().testoVoceCategoria = [](int lista, int voce) {
        return TestoVoceCategoria(lista, voce, 3);
    };
}

base::HookList hooks()
{
    // Each entry names the header, struct and member, then tells whether the std::function is set.
    // Only testoVoceCategoria is assigned in this file.
    const ServiziCassa& s = serviziCassa();
    using K = base::HookKind;
    return {
        {"cashbook/servizi_cassa.h", "ServiziCassa", "testoVoceCategoria",
         bool(s.testoVoceCategoria), K::Installed},
        {"cashbook/servizi_cassa.h", "ServiziCassa", "AggiornaArchiviCategoria",
         bool(s.AggiornaArchiviCategoria), K::Installed},
        {"cashbook/servizi_cassa.h", "ServiziCassa", "ArchivioDisponibile",
         bool(s.ArchivioDisponibile), K::Installed},
    };
}

}  // namespace cashbook
