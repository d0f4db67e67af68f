/*
 * Holds the monthly sheet's logic behind its window, working on the shared state from
 * statoScheda(). It opens and closes a month with access checks and archive locking, and resets
 * the state for a new month. It also works out column widths, the text of totals, the running sum,
 * the enabled commands, sorting, search and the calculator's handling of cells. Row 0 of griglia
 * is never treated as data: loops start at 1 and rigaValida rejects it. apriSchedaMensile takes
 * the archive lock that chiudiSchedaMensile releases.
 */
#include "cashbook/vista_scheda.h"

#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/preferenze_scheda.h"
#include "report/scelta_file.h"
#include "shell/accessi.h"
#include "shell/ricerca_frase.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

int tipoImporti()
{
    return base::impostazioni().TipoArrImportiPN;
}

// No bounds check; callers guard the index with rigaValida, or with RigaConCartella in
// apriCartellaRiga.
const RigaScheda& rigaDati(int riga)
{
    return statoScheda().griglia[static_cast<size_t>(riga)];
}

bool rigaValida(int riga)
{
    // E.g. with 5 entries in griglia, rows 1..4 are valid.
    return riga >= 1 && riga < static_cast<int>(statoScheda().griglia.size());
}

}  // namespace

AperturaScheda apriSchedaMensile(const MeseConto& m)
{
    // The preferences are read once, on the first opening.
    if (!statoPreferenzeScheda().lette)
        LeggiPreferenzeScheda();
    // Denied access returns before any lock is tried; otherwise the lock is waited on, and failing
    // to get it gives Occupata.
    if (!shell::AccessoContoPnota(13, true, true, dirittoConto(m.conto.numero)))
        return AperturaScheda::Negata;
    statoScheda().registrazioniBloccate = shell::RegistrazioniBloccate();
    return base::AttendiBloccoArchivioTitolo(percorsoMese(m), u"Prima Nota Contabile"_s)
               ? AperturaScheda::Aperta
               : AperturaScheda::Occupata;
}

void chiudiSchedaMensile(const MeseConto& m)
{
    const QString percorso = percorsoMese(m);
    // A failed unlock is logged and shown, but the preferences are still written afterwards.
    try {
        base::SbloccaArchivio(percorso);
    } catch (const std::exception& e) {
        base::ScriviErrArch(u"Sblocco "_s + percorso + u": "_s + QString::fromUtf8(e.what()));
        base::MostraErrore(QString::fromUtf8(e.what()));
    } catch (...) {
        base::MostraErrore(u"Errore imprevisto"_s);
    }
    (void)ScriviPreferenzeScheda();
}

void apriMeseScheda(const MeseConto& m)
{
    StatoScheda& s = statoScheda();
    // A new window keeps nothing of the one before but the options, the sheet's snapshot and
    // this user's lock on saved rows, taken just before it.
    StatoScheda nuova;
    // opzioni is moved and the rest copied; assigning the fresh state leaves griglia, totali,
    // modificata and the other fields as a default StatoScheda has them.
    nuova.opzioni = std::move(s.opzioni);
    nuova.copiaScheda = s.copiaScheda;
    nuova.registrazioniBloccate = s.registrazioniBloccate;
    nuova.riapri = s.riapri;
    s = std::move(nuova);
    s.titolo = titoloScheda(m);
    (void)caricaMeseScheda(m);  // a partial read was shown by the reader
}

bool riportoSaldoOfferto(const MeseConto& m)
{
    // E.g. month 12 of an account that is not a single sheet gives true; month 11 or a single
    // sheet gives false.
    return !m.conto.schedaUnica && m.mese == 12;
}

bool chiusuraScheda(const std::function<bool()>& salva)
{
    StatoScheda& s = statoScheda();
    // There is nothing to ask when the sheet is unchanged or edits are blocked, and true lets the
    // close go on.
    if (!s.modificata || s.opzioni.bloccaModifica)
        return true;
    return base::chiusuraConSalvataggio([&s, &salva] {
        // A given salva replaces the default save of the current month; chiusaOk is set only after
        // a successful save.
        if (!(salva ? salva() : salvaScheda(s.mese).esito.ok))
            return false;
        s.chiusaOk = true;
        return true;
    });
}

ElenchiCodici caricaCodiciScheda(const Conto& conto)
{
    ElenchiCodici out;
    (void)CaricaCodici(percorsoCodici(conto), true);
    for (const TCodiceMovimento& c : statoCodici().ListaCodici)
        (CodiceEntrata(c.code) ? out.entrate : out.uscite).push_back(c.description);
    out.entrate.sort(Qt::CaseInsensitive);
    out.uscite.sort(Qt::CaseInsensitive);
    return out;
}

std::array<int, ColonneScheda> larghezzeColonneScheda(
    int larghezza, bool schedaUnica, bool progressivo, const std::array<int, ColonneScheda>& titoli,
    const std::function<int(const QString&)>& larghezzaTesto)
{
    // Measures every non-empty cell below row 0 and keeps each column's widest before sharing the
    // width out.
    const std::vector<RigaScheda>& g = statoScheda().griglia;
    std::array<int, ColonneScheda> valori{};
    for (int c = 0; c < ColonneScheda; ++c)
        for (size_t r = 1; r < g.size(); ++r)
            if (!g[r][c].isEmpty())
                valori[size_t(c)] = std::max(valori[size_t(c)], larghezzaTesto(g[r][c]));
    return larghezzeColonneScheda(larghezza, schedaUnica, progressivo, titoli, valori);
}

std::array<int, ColonneScheda> larghezzeColonneScheda(int larghezza, bool schedaUnica,
                                                      bool progressivo,
                                                      const std::array<int, ColonneScheda>& titoli,
                                                      const std::array<int, ColonneScheda>& valori)
{
    const auto minima = [&](int colonna) {
        return std::max(titoli[size_t(colonna)], valori[size_t(colonna)]);
    };
    // A share of the total width, never below the column's minimum (title or widest value); e.g.
    // width 1000 gives ColEntrate 150 unless its title or values need more.
    auto quota = [&](int colonna, double frazione) {
        return std::max(static_cast<int>(larghezza * frazione), minima(colonna));
    };
    std::array<int, ColonneScheda> w{};
    // The day column takes 10% on a single sheet, 3% otherwise.
    w[ColGiorno] = quota(ColGiorno, schedaUnica ? 0.10 : 0.03);
    w[ColCodice] = quota(ColCodice, 0.07);
    w[ColEntrate] = quota(ColEntrate, 0.15);
    w[ColUscite] = quota(ColUscite, 0.15);
    // Without the option the column keeps the code column's width outside the shares.
    w[ColProgressivo] =
        progressivo ? quota(ColProgressivo, 0.075) : std::max(w[ColCodice], minima(ColProgressivo));
    // The progressive column counts as used only when shown. The annotation gets the rest but
    // never less than its title, so the sum can pass larghezza. E.g. width 1000 without
    // progressive: 30+70+150+150 = 400 used, 600 left for the annotation.
    const int usato = w[ColGiorno] + w[ColCodice] + w[ColEntrate] + w[ColUscite] +
                      (progressivo ? w[ColProgressivo] : 0);
    w[ColAnnotazione] = std::max(titoli[ColAnnotazione], larghezza - usato);
    return w;
}

std::array<int, ColonneScheda> larghezzeValoriScheda(
    const std::function<int(const QString&)>& larghezzaTesto,
    const std::function<double(QChar)>& larghezzaCarattere, int margine)
{
    // Shaping every value of a full month takes far longer than opening the window; the sum
    // of the characters' widths picks the few that can be the widest.
    const std::vector<RigaScheda>& g = statoScheda().griglia;
    // Characters below 256 sit in a flat table where -1 means not yet measured, the others in a
    // hash, so each character is measured at most once.
    std::array<double, 256> latini;
    latini.fill(-1);
    QHash<char16_t, double> altri;
    const auto carattere = [&](QChar ch) {
        if (ch.unicode() < latini.size()) {
            double& w = latini[ch.unicode()];
            if (w < 0)
                w = larghezzaCarattere(ch);
            return w;
        }
        const auto trovato = altri.constFind(ch.unicode());
        if (trovato != altri.cend())
            return *trovato;
        return *altri.insert(ch.unicode(), larghezzaCarattere(ch));
    };
    // This many of the widest estimates are measured whatever their value.
    constexpr int sempreMisurati = 4;
    std::array<int, ColonneScheda> valori{};
    std::vector<std::pair<double, const QString*>> stime;
    stime.reserve(g.size());
    for (int c = 0; c < ColonneScheda; ++c) {
        // The annotation column is not measured; its value width stays 0 because it takes the
        // remaining width.
        if (c == ColAnnotazione)
            continue;
        stime.clear();
        for (size_t r = 1; r < g.size(); ++r) {
            const QString& t = g[r][c];
            if (t.isEmpty())
                continue;
            double stima = 0;
            for (QChar ch : t)
                stima += carattere(ch);
            stime.emplace_back(stima, &t);
        }
        // The widest estimates first, the rest in any order: best only grows, so a text
        // passed over could not have been wider in the end either.
        const auto primi = stime.begin() + std::min<std::ptrdiff_t>(sempreMisurati, stime.size());
        // The descending comparator puts the largest estimates, up to four, before primi.
        std::nth_element(stime.begin(), primi, stime.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        int migliore = 0;
        int misurati = 0;
        for (auto i = stime.begin(); i != stime.end(); ++i) {
            // Past the first four, a text is measured only when its estimate reaches migliore+0.5;
            // e.g. with migliore 120, an estimate of 119.7 is skipped and 120.6 is measured.
            if (i >= primi && i->first < migliore + 0.5)
                continue;
            migliore = std::max(migliore, larghezzaTesto(*i->second));
            ++misurati;
        }
        // A column with no non-empty cell keeps 0, without the margin.
        if (misurati > 0)
            valori[size_t(c)] = migliore + margine;
    }
    return valori;
}

std::array<QString, 9> testiTotaliScheda(const TotaliScheda& t)
{
    // Row-major order: incomes, expenses and balance, each for the month, previous months and
    // total.
    const std::array<double, 9> v = {t.entrateMese, t.entratePrecedenti, t.entrateTotali(),
                                     t.usciteMese,  t.uscitePrecedenti,  t.usciteTotali(),
                                     t.saldoMese(), t.saldoPrecedenti(), t.saldoTotale()};
    std::array<QString, 9> out;
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = base::FormattaNumero(tipoImporti(), false, v[i]);
    return out;
}

QString rigaCorrenteScheda(int riga)
{
    // The row is updated with editing allowed only when it is not read-only; a read-only row also
    // refreshes the stored totals.
    const bool solaLettura = SchedaSolaLettura(riga);
    const QString descrizione = AggiornaRigaScheda(riga, !solaLettura);
    if (solaLettura)
        statoScheda().totali = CalcolaTotaliScheda(riga, true);
    return descrizione;
}

QString sommaRigaScheda(const QString& somma, int riga)
{
    bool errore = false;
    // An empty box counts as 0. E.g. sum "10" and a row with income 5 and expense 2 give 13,
    // formatted with the amount setting.
    double x = base::TestoInNumeroErr(somma.isEmpty() ? u"0"_s : somma, tipoImporti(), errore);
    // A sum typed that is no number is said and kept as typed: the row is not added to 0.
    if (errore) {
        (void)base::TestoInNumeroMsg(somma, tipoImporti());
        return somma;
    }
    // An invalid row adds nothing, but the sum is still reformatted.
    if (rigaValida(riga))
        x += base::TestoInNumero(rigaDati(riga)[ColEntrate], tipoImporti()) -
             base::TestoInNumero(rigaDati(riga)[ColUscite], tipoImporti());
    return base::FormattaNumero(tipoImporti(), false, x);
}

ComandiScheda comandiScheda(int riga, int righe, bool prefissoScelto)
{
    const StatoScheda& s = statoScheda();
    const bool solaLettura = SchedaSolaLettura(riga);
    // A row needs both a day and a code for copy, duplicate and carry-over.
    const bool giornoCodice = rigaValida(riga) && !base::StringaVuota(rigaDati(riga)[ColGiorno]) &&
                              !base::StringaVuota(rigaDati(riga)[ColCodice]);
    ComandiScheda c;
    c.modifica = !solaLettura;
    // "Blocca modifica accidentale" stops the commands on the current row only; locked
    // registrations also stop those that rewrite every row.
    c.massa = !s.registrazioniBloccate;
    c.conferma = !s.opzioni.bloccaModifica;
    c.copiaRiga = giornoCodice;
    c.duplica = !solaLettura && giornoCodice;
    c.riporta = !solaLettura && giornoCodice;
    // Up needs a row above row 1; down needs a row before righe.
    c.su = riga > 1;
    c.giu = riga < righe;
    c.prefisso = prefissoScelto && !solaLettura;
    c.cartellaVisibile = s.opzioni.cartellaRegistrazione;
    c.cartella = RigaConCartella(riga);
    return c;
}

QString SceltaListaScheda(const QString& titolo, bool salva)
{
    if (!report::ScegliFileStd(titolo, salva ? u"Salva"_s : u"Apri"_s, QString(),
                               base::cartelle().CartellaPrimaNota, u"~29"_s,
                               u"Lista Prima Nota|*.~29"_s, QString(), QString(), salva, false))
        return {};
    return report::statoSceltaFile().FileScelto;
}

void apriCartellaRiga(int riga)
{
    if (RigaConCartella(riga))
        report::ApriCartellaArchiviatiPnota(rigaDati(riga)[ColProgressivo]);
}

void OrdinaRigheScheda(int colonna)
{
    if (colonna < 0 || colonna >= ColonneScheda)
        return;
    std::vector<RigaScheda>& g = statoScheda().griglia;
    const int ultima = UltimaRigaScheda();
    const bool numerica = colonna >= ColEntrate;
    // The progressive column parses with type 1, the amount columns with the amount setting; only
    // rows 1..ultima move, and equal rows keep their order.
    const int tipo = colonna == ColProgressivo ? 1 : tipoImporti();
    std::stable_sort(g.begin() + 1, g.begin() + 1 + ultima,
                     [colonna, numerica, tipo](const RigaScheda& a, const RigaScheda& b) {
                         if (numerica)
                             return base::TestoInNumero(a[colonna], tipo) <
                                    base::TestoInNumero(b[colonna], tipo);
                         return base::Maiuscolo(a[colonna]) < base::Maiuscolo(b[colonna]);
                     });
    // The sheet is marked modified even when the order came out the same.
    statoScheda().modificata = true;
}

bool cercaFraseScheda(bool dallInizio, bool selezioneRighe, int& colonna, int& riga)
{
    const std::vector<RigaScheda>& righe = statoScheda().griglia;
    shell::GrigliaRicerca g;
    g.colonne = ColonneScheda;
    g.righe = static_cast<int>(righe.size());
    g.selezioneRighe = selezioneRighe;
    g.colonna = colonna;
    g.riga = riga;
    g.cella = [&righe](int c, int r) { return righe[static_cast<size_t>(r)][c]; };
    const int ultima = UltimaRigaScheda();
    // The search covers rows 1..ultima only; with no used rows it counts as not found and colonna
    // and riga stay as given.
    const bool trovata = ultima >= 1 && shell::cercaFraseInGriglia(g, dallInizio, 1, ultima);
    if (ultima >= 1) {
        colonna = g.colonna;
        riga = g.riga;
    }
    (void)shell::segnaCellaTrovata(trovata, g.colonna, g.riga);
    return trovata;
}

bool conversioneConfermata()
{
    // The question is asked only after at least one conversion.
    return statoScheda().conversioni == 0 ||
           base::Domanda(u"C'è stata una conversione Euro-Lire, vuoi lo stesso salvare"_s);
}

namespace {

bool colonnaTesto(int colonna)
{
    return colonna == ColCodice || colonna == ColAnnotazione;
}

}  // namespace

QString valorePerCalcolatrice(int colonna, const QString& cella)
{
    // Text columns send nothing to the calculator; other columns send the cell.
    return colonnaTesto(colonna) ? QString() : cella;
}

std::optional<QString> cellaDaCalcolatrice(int colonna, const QString& cella,
                                           const QString& risultato)
{
    // In a text column a result is appended after a space, e.g. "Affitto" and "12" give "Affitto
    // 12". Elsewhere the result replaces the cell, and an unchanged value gives nullopt, so
    // nothing is written.
    if (colonnaTesto(colonna))
        return risultato.isEmpty() ? std::nullopt : std::optional(cella + u' ' + risultato);
    return risultato == cella ? std::nullopt : std::optional(risultato);
}

void cellaDopoTabella(const EsitoRigaTabella& esito, int righe, int& colonna, int& riga)
{
    // Moves only after a change on a valid row. With an amount, it goes to the next row's day
    // (capped at righe); else to an empty annotation; else to the income or expense column by the
    // code's side.
    if (!esito.cambiata || !rigaValida(riga))
        return;
    const RigaScheda& r = rigaDati(riga);
    if (esito.importo) {
        colonna = ColGiorno;
        riga = std::min(riga + 1, righe);
    } else if (base::StringaVuota(r[ColAnnotazione])) {
        colonna = ColAnnotazione;
    } else {
        colonna = CodiceEntrata(r[ColCodice]) ? ColEntrate : ColUscite;
    }
}

}  // namespace cashbook
