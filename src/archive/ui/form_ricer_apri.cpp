/*
 * Opens the search window over an archive and applies what it ended with. The hidden routine apri
 * serves both entry points: the general choice (valoreCampo false) and the choice of one field's
 * value (valoreCampo true). It shares two singletons: statoRicerca(), the engine that runs
 * searches and holds the table, and statoFormRicer(), what the window remembers between openings.
 * apri reads the remembered options and then fills the controls. It may run a quick search or a
 * group search first, and it shows the window only when no choice has been made yet. On the way
 * out it reads the controls back, writes the options and keeps the column widths.
 */
#include "archive/campi.h"
#include "archive/caricamento.h"
#include "archive/elementi.h"
#include "archive/opzioni.h"
#include "archive/restrizione_costi.h"
#include "archive/ricerca.h"
#include "archive/ui/form_inser.h"
#include "archive/ui/form_ricer.h"
#include "base/messaggi.h"
#include "base/testo.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

// The entry routines of the search dialog: they prepare the search, open the window when a
// choice is still to be made and apply what it ended with.

namespace archive::ui {

namespace {

// Picks the campoPerTipo slot: customers 0, suppliers 1, personal 2, and 3 for every other kind,
// so each of the four keeps its own field box index.
int indiceTipo(const RecArchivio* arc)
{
    switch (arc->TipoArc7) {
        case AClienti7:
            return 0;
        case AFornitori7:
            return 1;
        case APersonale78:
            return 2;
        default:
            return 3;
    }
}

// Returns true only when the search was confirmed and at least one element keeps ValidoSel.
// valoreCampo forces a single choice, filters on active elements and keeps its own "Blocca" slot.
bool apri(RecArchivio* arc, const QString& titolo, const QString& valore, int condizione,
          int numeroCampo, bool mostraBlocca, bool rapidaPrima, bool comandiFoto, bool offriNuovo,
          bool sceltaMultipla, bool sceltaSingola, bool valoreCampo)
{
    StatoRicerca& s = statoRicerca();
    StatoFormRicer& f = statoFormRicer();
    if (!arc)
        return false;
    // Cleared before the availability check, so a refused archive reports neither a confirmation
    // nor a request for a new element.
    s.ConfermatoRicerca = false;
    s.NuovoRichiesto = false;
    if (!ArchivioDisponibile(arc->TipoArc7))
        return false;
    s.ArchivioRicerca = arc;
    // Cleared so that, after the call, PElemtr can only point at an element chosen in this
    // opening.
    arc->PElemtr = nullptr;
    // Must come before f is read below; it reads the file only once in a run, and keeps the
    // defaults when the file is missing.
    LeggiOpzioniRicer();
    s.VisualizzaNumeroCampo = f.numeroCampo;
    s.SelezionaSeUnico = f.selezionaSeUnico;

    TFormRicer finestra(arc, QApplication::activeWindow());
    // Copies the remembered ticks into boxes found by object name; the same names are read back
    // after the window closes.
    const auto spunta = [&finestra](const char* nome, bool valore) {
        finestra.findChild<QCheckBox*>(QString::fromLatin1(nome))->setChecked(valore);
    };
    spunta("VisualizzaNCampo1", f.numeroCampo);
    spunta("CheckBox4", f.selezionaSeUnico);
    spunta("CheckBox2", f.vaiInizio);
    spunta("CheckBox_Otmz", f.ottimizza);
    spunta("CheckBox_RicPrec", f.apriSuPrecedente);
    finestra.mostraComandiFoto(comandiFoto);

    PreparaRicerca(!valoreCampo, valoreCampo || sceltaMultipla);
    // Single choice is forced in field-value mode and when the caller asks for it; otherwise the
    // remembered tick decides.
    s.parametri.unSolo = valoreCampo || sceltaSingola || f.unSolo;
    if (valoreCampo) {
        ImpostaFiltroAttivi();
        ImpostaSelezioneTutti(arc->PE, false);
    }
    // p is the field's position, or 0 when no field number was given.
    const int p = numeroCampo > 0 ? PosizioneCampo(arc, numeroCampo) : 0;
    finestra.ImpostaTestiRicerca(titolo, false, offriNuovo);
    const std::vector<int> colonne = PosizioniColonneRicerca(arc);
    const auto colonna = std::find(colonne.begin(), colonne.end(), p);
    // Example: if the search columns are {3, 7, 9} and p is 7, the iterator sits at offset 1 and
    // campo1 becomes entry 2 of the field box. A field that is not a search column falls back to
    // searching all fields.
    if (p < 1 || colonna == colonne.end()) {
        s.parametri.campo1 = TuttiICampi();
        s.parametri.condizione1 = 1;
    } else {
        s.parametri.campo1 = VociCampiRicerca(arc, s.VisualizzaNumeroCampo)
                                 .value(qsizetype(colonna - colonne.begin()) + 1);
        s.parametri.condizione1 = condizione;
    }
    s.parametri.valore1 = valore;
    finestra.mostraStato();
    // The remembered field box index is restored only when no field was asked for, so an explicit
    // field is never overridden.
    if (p < 1)
        finestra.impostaIndiceCampo(f.campoPerTipo[std::size_t(indiceTipo(arc))]);
    finestra.ImpostaComandiGruppi();

    bool sceltoRapida = false;
    // Quick search runs first when asked, or when the catalogue box is ticked, the groups button
    // is hidden and the quick button is shown. If it picks nothing, the marks are cleared so the
    // table opens with no rows marked.
    if (rapidaPrima || (finestra.findChild<QCheckBox*>(u"CheckBox_RicCat"_s)->isChecked() &&
                        finestra.findChild<QPushButton*>(u"Button_RicGruppi"_s)->isHidden() &&
                        !finestra.findChild<QPushButton*>(u"Button_RicRapida"_s)->isHidden())) {
        sceltoRapida = RicercaRapida(false);
        if (!sceltoRapida) {
            for (RigaTabellaRicerca& r : s.tabella)
                r.segnata = false;
        }
    }
    bool risultato = true;
    if (!sceltoRapida) {
        finestra.leggiControlli();
        bool cercato = false;
        // Kept in an optional so the wait cursor can be dropped before the group search or the
        // window appears, not at the end of the scope.
        std::optional<base::ui::CursoreAttesa> attesa(std::in_place);
        if (valoreCampo) {
            // attivi is forced to 2 only for this search and restored afterwards. A real search
            // runs only when a value was typed or the archive has at most 1000 elements. Example:
            // an empty value over 5000 elements only fills the table, and cercato stays false.
            const int attivi = s.parametri.attivi;
            s.parametri.attivi = 2;
            if (!valore.isEmpty() || ContaElementi(arc->PE) <= 1000) {
                cercato = EseguiRicercaArchivio(true, false, false, false);
            } else {
                RiempiTabellaRisultati(true);
            }
            s.parametri.attivi = attivi;
        } else if (p > 0) {
            cercato = EseguiRicercaArchivio(true, false, false, false);
        }
        finestra.mostraStato();
        finestra.riempiTabella();
        attesa.reset();
        // A group search that returns false makes the whole call return false, but only after the
        // options below are saved.
        if (!valoreCampo && finestra.mostraGruppiPrima(sceltaSingola)) {
            risultato = finestra.RicercaPerGruppi();
        }
        s.RicercaAttiva = true;
        // The window opens only if the group search has not already confirmed a choice.
        if (risultato && !s.ConfermatoRicerca) {
            finestra.leggiControlli();
            // unico holds when the whole table has one element, or when a search just run found
            // exactly one; with SelezionaSeUnico that element is taken without opening the window.
            const bool unico = s.TotaleRicerca == 1 || (cercato && s.TrovatiRicerca == 1);
            if (s.SelezionaSeUnico && unico) {
                SelezionaUnico();
            } else {
                // The field-value mode adds 5 and the general mode adds 1 to the kind's row, so
                // the two modes keep separate "Blocca" ticks.
                const int slot = RigaTestiArchivio(arc->TipoArc7) + (valoreCampo ? 5 : 1);
                finestra.mostraBlocca(mostraBlocca);
                if (mostraBlocca) {
                    finestra.findChild<QCheckBox*>(u"CheckBox_Blocca"_s)
                        ->setChecked(CaricaBloccoRicerca(slot));
                    finestra.mostraStato();
                }
                if (f.apriSuPrecedente && RicercaPrecedenteDisponibile()) {
                    ScorriRicercheMemorizzate(true);
                    finestra.mostraStato();
                    finestra.riempiTabella();
                }
                finestra.exec();
                // The tick is read back after exec and saved into the same slot it was loaded
                // from.
                if (mostraBlocca) {
                    finestra.leggiControlli();
                    SalvaBloccoRicerca(slot, finestra.bloccaSpuntato());
                }
            }
        }
    }
    // Reached on every path past the archive check, including an abandoned group search, so the
    // options and column widths are always kept.
    s.RicercaAttiva = false;
    f.campoPerTipo[std::size_t(indiceTipo(arc))] = finestra.indiceCampo();
    // Remembered only in the general mode, because the other modes force single choice on.
    if (!sceltaSingola && !valoreCampo)
        f.unSolo = s.parametri.unSolo;
    const auto spuntato = [&finestra](const char* nome) {
        return finestra.findChild<QCheckBox*>(QString::fromLatin1(nome))->isChecked();
    };
    f.vaiInizio = spuntato("CheckBox2");
    f.selezionaSeUnico = spuntato("CheckBox4");
    f.ottimizza = spuntato("CheckBox_Otmz");
    f.numeroCampo = spuntato("VisualizzaNCampo1");
    f.apriSuPrecedente = spuntato("CheckBox_RicPrec");
    // A failed write is reported, but the search result is still returned.
    if (!ScriviOpzioniRicer())
        base::ErroreTrPiu(u"Impossibile salvare le opzioni della ricerca in "_s,
                          FileOpzioniRicer());
    std::vector<int> larghezze;
    for (int c = 0; c < finestra.findChild<QTableWidget*>(u"DrawGrid1"_s)->columnCount(); ++c)
        larghezze.push_back(finestra.findChild<QTableWidget*>(u"DrawGrid1"_s)->columnWidth(c));
    MemorizzaLarghezzeColonne(larghezze);
    // Station options are written only when the search history changed during this opening.
    if (s.StoricoModificato) {
        s.StoricoModificato = false;
        SalvaOpzioniStazione(*arc);
    }
    if (!risultato)
        return false;

    // A request for a new element opens the insertion editor. A new last element means one was
    // added: it becomes the only selected element and PElemtr, and counts as a confirmation.
    // Adding nothing leaves the result as it was.
    if (s.NuovoRichiesto) {
        ELEM* ultimo = UltimoElemento(arc->PE);
        (void)InserisciElemento(arc, false, false, nullptr, false, false);
        ELEM* nuovo = UltimoElemento(arc->PE);
        if (nuovo != ultimo && nuovo) {
            ImpostaSelezioneTutti(arc->PE, false);
            arc->PElemtr = nuovo;
            nuovo->ValidoSel = true;
            s.ConfermatoRicerca = true;
        }
    }
    // A confirmation with no selected element still counts as no choice.
    return s.ConfermatoRicerca && ContaSelezionati(arc->PE) > 0;
}

}  // namespace

bool ApriRicercaArchivio(RecArchivio* arc, const QString& titolo, const QString& valore,
                         int condizione, int numeroCampo, bool mostraBlocca, bool rapidaPrima,
                         bool filtroDistinta, bool comandiFoto, bool offriNuovo,
                         bool sceltaMultipla, bool sceltaSingola)
{
    // No command offers the bill-of-materials filter: it has nothing to narrow.
    Q_UNUSED(filtroDistinta);
    return base::ui::entryPoint(
        [&] {
            // Runs in the general mode, with valoreCampo false.
            return apri(arc, titolo, valore, condizione, numeroCampo, mostraBlocca, rapidaPrima,
                        comandiFoto, offriNuovo, sceltaMultipla, sceltaSingola, false);
        },
        false);
}

bool RicercaElemento(RecArchivio* arc, const QString& titolo, bool sceltaSingola, bool rapidaPrima,
                     bool filtroDistinta, bool comandiFoto, bool offriNuovo, bool sceltaMultipla)
{
    // Opens with no value, condition 0 and no field, so the remembered field box index applies;
    // the "Blocca" box is shown.
    return ApriRicercaArchivio(arc, titolo, {}, 0, 0, true, rapidaPrima, filtroDistinta,
                               comandiFoto, offriNuovo, sceltaMultipla, sceltaSingola);
}

void RicercaValoreCampo(int numeroCampo, RecArchivio* arc, const QString& testo, QString& risultato,
                        bool offriNuovo)
{
    // Set first, so risultato keeps testo when the archive is null, the user cancels or the field
    // is hidden.
    risultato = testo;
    base::ui::entryPoint([&] {
        if (!arc)
            return;
        const QString titolo = base::MaiuscolaIniziale(arc->DAT.NomeFArchivio7);
        (void)apri(arc, titolo, testo, 1, numeroCampo, true, false, false, offriNuovo, true, true,
                   true);
        ParametriRicerca& p = statoRicerca().parametri;
        // The typed value is cleared so it does not carry into the next search.
        p.valore1.clear();
        ELEM* e = arc->PElemtr;
        // A field the user may not see is never handed back through a search.
        if (statoRicerca().ConfermatoRicerca && e &&
            CampoVisibileUtente(arc, PosizioneCampo(arc, numeroCampo)))
            risultato = TestoCampoNumElemTrim(arc, e, numeroCampo);
    });
}

}  // namespace archive::ui
