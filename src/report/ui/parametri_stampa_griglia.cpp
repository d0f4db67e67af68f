// The table print's entry: the dialog loop and the report API's hook.

#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "report/anteprima.h"
#include "report/stampa_griglia.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/stampa_tabella.h"

#include <QScopeGuard>

#include <optional>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// How many table prints are open, one inside the other.
int& stampeAperte()
{
    static const platform::StateReset reset{[] { stampeAperte() = 0; }};
    static int aperte = 0;
    return aperte;
}

void anteprima()
{
    statoStampaGriglia().richiesta = {true, false};
    if (EseguiStampaTabella(nullptr))
        MostraAnteprimaImmagine(false, QString(), 1, 1, 1, 1, 0);
}

}  // namespace

void ParametriStampaGriglia(Griglia& griglia, ArgomentiStampaGriglia& argomenti)
{
    base::ui::entryPoint([&] {
        StatoStampaGriglia& stato = statoStampaGriglia();
        // A table print opened from inside another (the print of the titles table its
        // "Titoli..." shows) shares the one state: the outer print gets its own back.
        int& aperte = stampeAperte();
        std::optional<StatoStampaGriglia> esterna;
        if (aperte > 0)
            esterna = stato;
        ++aperte;
        const auto ripristina = qScopeGuard([&] {
            --aperte;
            if (esterna)
                stato = std::move(*esterna);
        });
        PreparaStampaGriglia(griglia, argomenti, stato);
        TFormAntStGrf dialogo(stato, FinestraProprietaria());
        dialogo.MostraValori();
        dialogo.AdattaColonne();
        if (stato.chiamata.pdfDiretto) {
            dialogo.LeggiValori();
            CreaPdfTabella();
            return;
        }
        dialogo.MostraParametri();
        if (stato.finestra.anteprimaAutomatica) {
            dialogo.LeggiValori();
            anteprima();
            dialogo.MostraValori();
        }
        // The e-mail checks the export right before anything leaves.
        if (stato.finestra.emailAutomatica && EmailDisponibile()) {
            dialogo.LeggiValori();
            InviaTabellaEmail(&dialogo);
            dialogo.MostraValori();
        }
        dialogo.setWindowTitle(base::AggiungiPrefissoTitolo(dialogo.windowTitle()));
        for (;;) {
            dialogo.AggiornaConteggio();
            dialogo.exec();
            dialogo.LeggiValori();
            if (!dialogo.azioneRichiesta())
                break;
            const RichiestaStampaGriglia richiesta = stato.richiesta;
            if (richiesta.anteprima)
                anteprima();
            else if (richiesta.stampa)
                (void)EseguiStampaTabella(&dialogo.stampante());
            else
                CreaPdfTabella();
            dialogo.MostraValori();
        }
        base::ultima().ModoStampaTabellare = stato.finestra.prossimaStampa == 1;
        if (!ParametriDaFinestra(stato.finestra, stato.impostazioni, stato.chiamata))
            base::ErroreTr(u"interlinea errata"_s);
        // A choice of no column at all is not kept for the caller's next print.
        if (stato.chiamata.colonne.isEmpty() || stato.chiamata.colonne.contains(u'S'))
            argomenti.colonne = stato.chiamata.colonne;
    });
}

void installaStampaGriglia()
{
    statoAnteprima().stampaGraficaGriglia = [](DatiStampaGriglia& dati) {
        if (!dati.griglia)
            return;
        ArgomentiStampaGriglia a;
        a.ultimaRiga = dati.ultimaRiga;
        a.rigaSeparatore = dati.rigaSeparatore;
        a.codiceIntestazione = dati.codiceNoteIntestazione;
        a.codiceNote = dati.codiceNoteFinali;
        a.sinistra = dati.sinistra;
        a.destra = dati.destra;
        a.centrate = dati.centrate;
        a.allineamentoEsteso = dati.allineamentoEsteso;
        a.colonne = dati.colonne ? *dati.colonne : QString();
        a.nomeParametri = dati.nomeDati;
        a.titolo = dati.titolo;
        ParametriStampaGriglia(*dati.griglia, a);
        if (dati.colonne)
            *dati.colonne = a.colonne;
    };
}

}  // namespace report::ui
