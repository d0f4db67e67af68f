/*
 * Keeps the table module's shared state in function-local singletons that a registered reset
 * restores to defaults, and moves table files of value/comment line pairs into and out of the
 * visible grid. Each load fills the grid and snapshots the loaded rows into StringGrid2_Letto,
 * which the filter and sort helpers copy back from or refresh. ApriTabella resets the per-call
 * state, loads the file, runs the dialog through the installed mostra hook with TabellaApertaOk
 * raised, then turns the confirmed row into the result and saves when edits or the Salva box ask
 * for it. The remaining functions serve the dialog: lookups by value, the copy buffer, Enter
 * navigation, colour codes and window height.
 */
#include "report/tabella.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

StatoTabella& statoTabella()
{
    // The reset hook is built on the first call, before s; it assigns a fresh StatoTabella through
    // this same accessor, so references already handed out see the reset values.
    static const platform::StateReset reset{[] { statoTabella() = {}; }};
    static StatoTabella s;
    return s;
}

FinestraTabella& finestraTabella()
{
    static const platform::StateReset reset{[] { finestraTabella() = {}; }};
    static FinestraTabella f;
    return f;
}

ServiziTabella& serviziTabella()
{
    static const platform::StateReset reset{[] { serviziTabella() = {}; }};
    static ServiziTabella s;
    return s;
}

Griglia& StringGrid1_Vis()
{
    Griglia* g = finestraTabella().griglia;
    // Without an installed window the internal grid stands in, so load-only lookups and tests work
    // on the same code path.
    return g ? *g : statoTabella().grigliaInterna;
}

CacheIva& cacheIva()
{
    static const platform::StateReset reset{[] { cacheIva() = {}; }};
    static CacheIva c;
    return c;
}

std::vector<RigaTabella> RigheDaTesto(const QStringList& righe)
{
    std::vector<RigaTabella> r;
    // One row per two lines, rounding up: 5 lines reserve (5 + 1) / 2 = 3 rows.
    r.reserve(std::size_t(righe.size() + 1) / 2);
    for (qsizetype i = 0; i < righe.size(); i += 2)
        r.push_back({righe[i], i + 1 < righe.size() ? righe[i + 1] : QString()});
    return r;
}

QStringList TestoDaRighe(const std::vector<RigaTabella>& righe)
{
    QStringList testo;
    for (const RigaTabella& r : righe) {
        // A row whose value and comment are both blank is skipped, so a grid of empty rows yields
        // no lines, and SalvaTabella then deletes the file.
        if (base::StringaVuota(r.valore + r.commento))
            continue;
        testo.append(base::TestoPulito(r.valore));
        testo.append(base::TestoPulito(r.commento));
    }
    return testo;
}

QString PercorsoTabella(const QString& nome, bool locale)
{
    // The locale flag picks the user's system folder; otherwise the shared archives folder.
    const QString cartella = locale ? base::CartellaSysUtente() : base::cartelle().CartellaArchivi;
    return base::UnisciCambiaEstensione(cartella, base::TogliSpazi(nome), u"tab"_s);
}

QString PercorsoTabellaDefault(const QString& fileTabella)
{
    return base::UnisciCambiaEstensione(base::cartelle().CartellaTmp, fileTabella, u"tad"_s);
}

namespace {

void applicaLarghezze()
{
    // With no hook installed the widths are left as they are.
    if (const auto& f = finestraTabella().larghezzeColonne)
        f();
}

/// The pairs of the visible grid, in row order.
std::vector<RigaTabella> righeGriglia(const Griglia& g)
{
    std::vector<RigaTabella> r;
    // Row 0 holds the column titles, so data starts at row 1; empty rows are kept here and dropped
    // by TestoDaRighe.
    for (int k = 1; k < g.rowCount(); ++k)
        r.push_back({g.cell(0, k), g.cell(1, k)});
    return r;
}

void riempiGriglia(const QStringList& righe, bool maiuscolo)
{
    StatoTabella& s = statoTabella();
    Griglia& g = StringGrid1_Vis();
    g.setColCount(2);
    // Every load starts from two columns and 31 rows with all data cells emptied, so rows from a
    // previous table never survive.
    g.setRowCount(31);
    for (int r = 1; r < g.rowCount(); ++r) {
        g.setCell(0, r, QString());
        g.setCell(1, r, QString());
    }
    g.setCell(0, 0, s.TitoloValoreTabella);
    g.setCell(1, 0, u"Commento"_s);
    // Stays 1 when the lines give no rows, so CommentoValoreTabella still looks at row 1, which is
    // then empty.
    s.RigheTabella = 1;
    s.TabellaConCommentiOk = false;
    s.VistaDueColonneOk = false;

    bool vistaSoloCommenti = false;
    int k = 0;
    for (const RigaTabella& coppia : RigheDaTesto(righe)) {
        ++k;
        s.RigheTabella = k;
        AllungaSg(g, k + 31, k + 31);
        const QString valore = maiuscolo ? base::MaiuscoloPulito(coppia.valore) : coppia.valore;
        g.setCell(0, k, valore);
        g.setCell(1, k, coppia.commento);
        // The marker counts in any comment, also after a row that already chose two columns.
        if (coppia.commento.contains(u"//#2"_s))
            vistaSoloCommenti = true;
        else if (!vistaSoloCommenti && !s.VistaDueColonneOk &&
                 ((!valore.isEmpty() && coppia.commento.isEmpty()) ||
                  std::any_of(valore.begin(), valore.end(),
                              [](QChar c) { return c < u'0' || c > u'9'; })))
            s.VistaDueColonneOk = true;
        if (!coppia.commento.isEmpty())
            s.TabellaConCommentiOk = true;
    }
    // The marker wins over every row that chose two columns.
    if (vistaSoloCommenti)
        s.VistaDueColonneOk = false;
    applicaLarghezze();
    // A table without any comment is always shown in two columns; a marker always comes with a
    // comment, so this never undoes the marker's choice.
    if (!s.TabellaConCommentiOk)
        s.VistaDueColonneOk = true;

    // The snapshot of the rows as loaded is what FiltraTabella copies back from.
    s.StringGrid2_Letto = GrigliaTesti::copiaDi(g);
}

}  // namespace

EsitoLetturaFile CaricaTabella(const QString& percorso, bool maiuscolo, bool predefinita)
{
    QStringList righe;
    EsitoLetturaFile esito = LeggiRigheFile(percorso, righe);
    // Only a table that is not there falls back on its default copy: one that cannot be
    // read is not shown as the default's rows, which OK would write over it.
    if (esito.stato == LetturaFile::Mancante && predefinita) {
        // When the default copy is missing too, the original Mancante result is kept.
        const EsitoLetturaFile copia = LeggiRigheFile(PercorsoTabellaDefault(percorso), righe);
        if (copia.stato != LetturaFile::Mancante)
            esito = copia;
    }
    // The grid is refilled whatever the outcome; callers tell a missing, unreadable or loaded file
    // apart only by the returned result.
    riempiGriglia(righe, maiuscolo);
    return esito;
}

void SegnalaLetturaTabella(const EsitoLetturaFile& esito)
{
    SegnalaLetturaFile(esito, u"la tabella resta com'era"_s);
}

bool CaricaTabellaSeLetta(const QString& percorso)
{
    QStringList righe;
    const EsitoLetturaFile esito = LeggiRigheFile(percorso, righe);
    // Only a fully read file replaces the grid; any other outcome is reported and the grid is left
    // untouched.
    if (esito.stato != LetturaFile::Letto) {
        SegnalaLetturaTabella(esito);
        return false;
    }
    riempiGriglia(righe, false);
    return true;
}

bool SalvaTabella()
{
    StatoTabella& s = statoTabella();
    // The VAT cache is cleared before any early return, so even a save with no active file drops
    // it.
    cacheIva() = {};
    if (base::StringaVuota(s.FileTabellaAttiva))
        return false;
    const QString file = platform::findExistingPath(s.FileTabellaAttiva);
    const QStringList testo = TestoDaRighe(righeGriglia(StringGrid1_Vis()));
    // A table with no rows removes its file; success then means the file no longer exists.
    if (testo.isEmpty()) {
        base::CancellaFile(file);
        return !QFileInfo::exists(file);
    }
    const platform::Result r = platform::writeTextLines(file, testo);
    if (!r) {
        base::ErroreTrPiu(u"Nel salvataggio tabella "_s, file);
        return false;
    }
    return true;
}

bool TabellaDaAFile(bool salva, const QString& percorso)
{
    StatoTabella& s = statoTabella();
    if (!salva)
        return CaricaTabellaSeLetta(percorso);
    const QString attiva = s.FileTabellaAttiva;
    // FileTabellaAttiva is swapped only for the save and restored after it, so the active table
    // keeps its file whatever the save returns.
    s.FileTabellaAttiva = percorso;
    const bool ok = SalvaTabella();
    s.FileTabellaAttiva = attiva;
    return ok;
}

bool TabellaAppunti(bool salva)
{
    const QString buffer =
        base::UnisciCambiaEstensione(base::cartelle().CartellaArchivi, u"AppTabTmp"_s, u"tab"_s);
    // Only pasting needs the buffer to exist; copying creates it.
    if (!salva && !platform::existsNoCase(buffer)) {
        base::ErroreTr(u"Nessuna tabella da incollare: copiarne prima una con \"Copia tab.\""_s);
        return false;
    }
    return TabellaDaAFile(salva, buffer);
}

bool CaricaTabellaDefault()
{
    return TabellaDaAFile(false, PercorsoTabellaDefault(statoTabella().FileTabellaAttiva));
}

QString CommentoValoreTabella(const QString& prefisso, const QString& valore,
                              const QString& suffisso)
{
    const StatoTabella& s = statoTabella();
    const Griglia& g = StringGrid1_Vis();
    const QString v = base::Maiuscolo(base::TogliSpazi(valore));
    QString risultato;
    bool trovato = false;
    // Only the rows counted at load are searched. Two exact rows with comments "Aliquota//x" and
    // "Ordinaria" give "Aliquota / Ordinaria".
    for (int k = 1; k <= s.RigheTabella; ++k) {
        if (g.cell(0, k) != v)
            continue;
        trovato = true;
        const QString commento = g.cell(1, k);
        const qsizetype p = commento.indexOf(u"//"_s);
        if (!risultato.isEmpty())
            risultato += u" / "_s;
        risultato += p < 0 ? commento : commento.left(p);
    }
    // The prefix fallback needs at least 5 characters, takes only the first matching row and keeps
    // its whole comment, "//" included.
    if (!trovato && v.size() >= 5) {
        for (int k = 1; k <= s.RigheTabella; ++k) {
            if (g.cell(0, k).startsWith(v)) {
                risultato = g.cell(1, k);
                break;
            }
        }
    }
    risultato = base::TogliSpazi(risultato);
    // Prefix and suffix are added only around a non-empty result.
    return risultato.isEmpty() ? risultato : prefisso + risultato + suffisso;
}

void CaricaTabellaDialogo()
{
    StatoTabella& s = statoTabella();
    const EsitoLetturaFile lettura = CaricaTabella(s.FileTabellaAttiva, false, true);
    // Only a file that exists but cannot be read is flagged; a missing file is not.
    s.TabellaNonLettaOk = lettura.stato == LetturaFile::Illeggibile;
    if (s.TabellaNonLettaOk)
        SegnalaLetturaTabella(lettura);
}

bool ConfermaScritturaTabella()
{
    const StatoTabella& s = statoTabella();
    // The question is asked only when the file could not be read at open.
    return !s.TabellaNonLettaOk ||
           base::DomandaTrPiuTr(u"La tabella "_s, s.FileTabellaAttiva,
                                u" non è stata letta: riscriverla con i dati in tabella?"_s);
}

QString ApriTabella(const QString& nomeVisualizzato, const QString& titoloValore,
                    const QString& nomeTabella, const QString& valoreAttuale, bool scadenze,
                    bool scelta, bool mostra, bool righeAlte, bool locale, int modo)
{
    StatoTabella& s = statoTabella();
    QString risultato = valoreAttuale;
    // A call from inside the open dialog must neither replace the grid being edited nor
    // reset its edit mode, which would drop the edits on OK. A window asked for says why
    // it does not open.
    if (s.TabellaApertaOk) {
        if (mostra)
            base::AvvisoTr(
                u"La finestra delle tabelle è già aperta: chiuderla prima di aprirne un'altra"_s);
        return risultato;
    }
    // Each call starts from cleared per-call state, so flags from an earlier dialog cannot leak
    // into this outcome.
    s.RigheTabella = 0;
    s.ModificaTabellaOk = false;
    s.CommentoTabellaScelto.clear();
    s.ModoTabella = modo;
    s.ScadenzeTabellaOk = scadenze;
    s.SceltaTabellaOk = scelta;
    s.ConfermaTabellaOk = false;
    s.TabellaModificataOk = false;
    s.ValoreTabellaSceltoOk = false;
    s.TitoloValoreTabella = titoloValore.isEmpty() ? u"Valore"_s : titoloValore;

    const QString nome = base::TogliSpazi(nomeTabella);
    // An empty name or one starting with '.' returns valoreAttuale without loading;
    // FileTabellaAttiva keeps the previous table's file.
    if (nome.isEmpty() || nome.startsWith(u'.'))
        return risultato;
    s.FileTabellaAttiva = PercorsoTabella(nome, locale);
    if (!mostra) {
        (void)CaricaTabella(s.FileTabellaAttiva, true, true);
        return risultato;
    }
    CaricaTabellaDialogo();

    s.CommentoSpuntatoOk = false;
    s.IntegraSpuntatoOk = false;
    s.SalvaVisibileOk = false;
    s.SalvaSpuntatoOk = false;
    // The flag is up only while the modal hook runs, so a nested ApriTabella call returns at once
    // instead of replacing the grid.
    s.TabellaApertaOk = true;
    if (const auto& finestra = finestraTabella().mostra)
        finestra({nomeVisualizzato, nome, righeAlte, locale});
    s.TabellaApertaOk = false;

    if (s.ConfermaTabellaOk) {
        Griglia& g = StringGrid1_Vis();
        const int riga = g.row();
        const QString valore = g.cell(0, riga);
        const QString commento = g.cell(1, riga);
        // With the "aggiungi" box the pick is appended: valoreAttuale "Via" and value "Roma" give
        // "Via Roma".
        risultato = s.IntegraSpuntatoOk ? valoreAttuale + u' ' + valore : valore;
        s.CommentoTabellaScelto = commento;
        // The comment replaces an empty value, or is taken whenever the "commento" box is checked.
        if (base::StringaVuota(risultato) || s.CommentoSpuntatoOk)
            risultato = s.IntegraSpuntatoOk ? valoreAttuale + u' ' + commento : commento;
        // A lone double quote as the pick stands for an empty result.
        if (risultato == u"\""_s)
            risultato.clear();
        // The table is written in edit mode, or when the Salva box was both shown and checked.
        const bool salva = s.ModificaTabellaOk || (s.SalvaVisibileOk && s.SalvaSpuntatoOk);
        if (salva && ConfermaScritturaTabella()) {
            // The filter may hide rows: the file gets every row, as sorted.
            if (!s.ModificaTabellaOk)
                FiltraTabella(true, QString());
            (void)SalvaTabella();
        }
        s.TabellaModificataOk = s.ModificaTabellaOk;
    }
    // Set whatever the save did, so primoCampo knows whether a row was confirmed.
    s.ValoreTabellaSceltoOk = s.ConfermaTabellaOk;
    return risultato;
}

QString ScegliDaTabella(const QString& nomeVisualizzato, const QString& titoloValore,
                        const QString& nomeTabella, const QString& valoreAttuale, bool scadenze,
                        bool scelta, bool mostra, int modo)
{
    return ApriTabella(nomeVisualizzato, titoloValore, nomeTabella, valoreAttuale, scadenze, scelta,
                       mostra, false, false, modo);
}

namespace {

// The first field of a chosen value; with nothing chosen, the current value comes back as the
// caller gave it.
QString primoCampo(const QString& testo)
{
    // With no confirmed row the caller's value is returned untouched, "|" fields included.
    if (!statoTabella().ValoreTabellaSceltoOk)
        return testo;
    // "ABC | descrizione" gives "ABC".
    return base::TogliSpazi(base::TestoPrimaDi(testo, u"|"_s));
}

}  // namespace

QString ScegliValoreTabella(const QString& nomeVisualizzato, const QString& titoloValore,
                            const QString& nomeTabella, const QString& valoreAttuale, bool scadenze,
                            bool scelta, bool mostra, int modo)
{
    return primoCampo(ScegliDaTabella(nomeVisualizzato, titoloValore, nomeTabella, valoreAttuale,
                                      scadenze, scelta, mostra, modo));
}

QString ScegliValoreTabLoc(const QString& nomeVisualizzato, const QString& titoloValore,
                           const QString& nomeTabella, const QString& valoreAttuale, bool scadenze,
                           bool scelta, bool mostra, int modo)
{
    return primoCampo(ApriTabella(nomeVisualizzato, titoloValore, nomeTabella, valoreAttuale,
                                  scadenze, scelta, mostra, false, true, modo));
}

QString ScegliOggettoEmailAgg(const QString& valoreAttuale)
{
    return ScegliValoreTabLoc(u"Aggiungere all’Oggetto mail"_s, QString(), u"OggEmail2"_s,
                              valoreAttuale, false, true, true, -1);
}

QString ScegliOggettoEmail(const QString& valoreAttuale)
{
    return ScegliValoreTabLoc(u"Oggetto mail"_s, QString(), u"OggEmail"_s, valoreAttuale, false,
                              true, true, -1);
}

QString ScegliIndirizzoEmail(const QString& valoreAttuale)
{
    return ScegliValoreTabLoc(u"Rubrica"_s, u"Indirizzo email"_s, u"RubEmail"_s, valoreAttuale,
                              false, true, true, -1);
}

QString ApriRicercaRapida(const QString& tabellaArchivio, const QString& valoreAttuale)
{
    const QString generale = u"RicRapid"_s;
    const QString tabella =
        base::StringaVuota(tabellaArchivio) ? generale : base::TogliSpazi(tabellaArchivio);
    // Base names are compared without case, so the general table is never copied onto itself.
    if (base::Maiuscolo(base::NomeBaseFile(tabella)) != base::Maiuscolo(generale)) {
        const QString propria = PercorsoTabella(tabella, false);
        const QString comune = PercorsoTabella(generale, false);
        // The general table is copied only when the archive's own table is missing and the general
        // one exists.
        if (!platform::existsNoCase(propria) && platform::existsNoCase(comune))
            (void)base::CopiaFileTesto(platform::findExistingPath(comune), propria);
    }
    return ApriTabella(u"Ricerca Rapida"_s, u"Visualizzare nella Ricerca Rapida solo ..."_s,
                       tabella, valoreAttuale, false, true, true, true, false, -1);
}

QStringList ElencoTabelle(const QString& estensione)
{
    const QDir dir(
        platform::findExistingPath(base::EspandiCartellaDati(base::cartelle().CartellaArchivi)));
    QStringList nomi;
    const QStringList files =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& f : files) {
        if (base::EstensioneFile(f).compare(estensione, Qt::CaseInsensitive) == 0)
            nomi.append(base::NomeBaseFile(f));
    }
    std::stable_sort(nomi.begin(), nomi.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return nomi;
}

int UltimaRigaTabella()
{
    return UltimaRigaSg(StringGrid1_Vis(), 0, 1);
}

void FiltraTabella(bool tutte, const QString& testo)
{
    const StatoTabella& s = statoTabella();
    Griglia& g = StringGrid1_Vis();
    const GrigliaTesti& letto = s.StringGrid2_Letto;
    const QString filtro = base::Maiuscolo(testo);
    if (tutte || filtro.isEmpty()) {
        const int riga = g.row();
        const int colonna = g.col();
        copiaGriglia(letto, g);
        // The current cell is restored, its row clamped to the data rows: row 40 in a 31-row grid
        // becomes 30, and a grid without data rows gets row 1.
        g.setCurrent(colonna, std::clamp(riga, 1, std::max(1, g.rowCount() - 1)));
    } else {
        // The grid only grows here, so every loaded row fits; it is emptied, then matching rows
        // are packed from row 1 in their loaded order.
        if (g.rowCount() < letto.rowCount())
            g.setRowCount(letto.rowCount());
        for (int r = 1; r < g.rowCount(); ++r)
            for (int c = 0; c < g.colCount(); ++c)
                g.setCell(c, r, QString());
        int prossima = 1;
        for (int r = 1; r < letto.rowCount(); ++r) {
            bool contiene = false;
            for (int c = 0; c < letto.colCount() && !contiene; ++c)
                contiene = base::Maiuscolo(letto.cell(c, r)).contains(filtro);
            if (!contiene)
                continue;
            for (int c = 0; c < letto.colCount(); ++c)
                g.setCell(c, prossima, letto.cell(c, r));
            ++prossima;
        }
    }
    applicaLarghezze();
}

void PreparaOrdinamentoTabella()
{
    // In edit mode the grid is the table: rows typed, pasted, moved or emptied since the
    // load must be sorted, not replaced by the rows as loaded.
    if (!statoTabella().ModificaTabellaOk)
        FiltraTabella(true, QString());
}

void DopoOrdinamentoTabella()
{
    // The sorted grid replaces the snapshot, so a later filter or a full redisplay keeps the
    // sorted order.
    statoTabella().StringGrid2_Letto = GrigliaTesti::copiaDi(StringGrid1_Vis());
}

bool AzzeraTabella()
{
    if (!base::DomandaTr(u"Confermi la cancellazione di tutti i dati contenuti nella Tabella"_s))
        return false;
    Griglia& g = StringGrid1_Vis();
    // Row 0 keeps the column titles; only data cells are emptied.
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            g.setCell(c, r, QString());
    return true;
}

void ScambiaColonneTabella()
{
    Griglia& g = StringGrid1_Vis();
    // The title row is left in place; only data rows swap.
    for (int r = 1; r < g.rowCount(); ++r) {
        const QString valore = g.cell(0, r);
        g.setCell(0, r, g.cell(1, r));
        g.setCell(1, r, valore);
    }
}

int RigaCorrenteTabella()
{
    return StringGrid1_Vis().row();
}

int ColoreDaCella(const QString& cella)
{
    bool ok = false;
    // At most 10 characters are parsed after '#'; text that does not parse, or a value above
    // 0xFFFFFF, gives 0.
    const qlonglong n = base::NumeroDopoCancelletto(cella).left(10).toLongLong(&ok);
    return ok && n <= 0xFFFFFF ? int(n) : 0;
}

QString CellaConColore(const QString& cella, int colore)
{
    return base::SostituisciNumeroCancelletto(cella, colore);
}

Cella CellaDopoInvio(Cella da, bool ctrl, bool dueColonne, int colonne, int righe)
{
    Cella a = da;
    // Ctrl+Enter moves left within the row, else to the previous row's last column (1 in two
    // columns, 0 otherwise); from row 1, column 0 it stays.
    if (ctrl) {
        if (da.colonna > 0) {
            a.colonna = da.colonna - 1;
        } else if (da.riga > 1) {
            a.riga = da.riga - 1;
            a.colonna = dueColonne ? 1 : 0;
        }
        return a;
    }
    // Enter moves right, else wraps to the next row's first column of the view; on the last row
    // only the column changes. With 2 columns, (1, 3) in 10 rows goes to (0, 4).
    if (da.colonna < colonne - 1) {
        a.colonna = da.colonna + 1;
        return a;
    }
    a.colonna = dueColonne ? 0 : 1;
    if (da.riga < righe - 1)
        a.riga = da.riga + 1;
    return a;
}

int AltezzaDaRigheTabella(int ultimaRiga, int altezzaRiga, int altezzaPannello, int altezzaSchermo)
{
    // Row 10, row height 20, panel 50: 12 × 21 + 50 + 42 = 344; a 1000-pixel screen caps it at
    // 900.
    const int h = (ultimaRiga + 2) * (altezzaRiga + 1) + altezzaPannello + 42;
    return std::min(h, int(std::nearbyint(altezzaSchermo * 0.9)));
}

}  // namespace report
