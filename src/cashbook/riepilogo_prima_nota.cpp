/*
 * Reads and writes a month's cash-book summary sheet and edits it in a report::Griglia. kTestata
 * lays out the file's head: a version line, the summary-column definitions, 50 reserved lines and
 * a cell-count line. After it come the cells of each row, one per line, in CP1252. parsePrNota and
 * formatPrNota convert between bytes and FilePrNota, and LeggiFilePrNota and ScriviFilePrNota
 * between that file and the grid, where column 0 holds row numbers and rows 0 and 1 the headings.
 * A failed read sets statoRiepilogo().fileNonLetto, which makes the next save ask before
 * overwriting that file.
 */
#include "cashbook/riepilogo_prima_nota.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/griglia.h"
#include "shell/accessi.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

constexpr int RigheRiservate = 50;
// Zero-based index of the first cell line: the version line, three lines per summary column, the
// reserved lines and the count line come before it.
constexpr int PrimaRigaCelle = 1 + 3 * NumColonneRiepilogo + RigheRiservate + 1;
constexpr int ModuloPrimaNota = 13;

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;

// The lines ahead of the rows of cells.
struct TestataPrNota {
    QString versione;
    ColonneRiepilogoSet colonne;
    QString conteggio;  ///< cells per row
};
using T = TestataPrNota;

// The reserved block keeps the cell lines at PrimaRigaCelle; it carries the text " ".
constexpr base::RigaParametri righeRiservate()
{
    base::RigaParametri r = ritirata(Grezzo, RigheRiservate);
    r.testo = u" ";
    return r;
}

// One table drives both LeggiRighe and ScriviRighe, so reading and writing keep the same layout;
// the group is taken once and points into TestataPrNota::colonne.
const base::RigaParametri kTestata[] = {
    riga(Grezzo, membro<&T::versione>()),  // 1
    gruppo(
        RigheColonneRiepilogo(), [](const void*) { return 1; },
        [](void* o, int) -> void* { return &base::oggetto<T>(o).colonne; }),  // 2-37
    righeRiservate(),                                                         // 38-87
    riga(Grezzo, membro<&T::conteggio>()),                                    // 88
};

QString percorsoPrNota(int mese, int anno)
{
    return platform::findExistingPath(NomeFilePrNota(mese, anno));
}

// Only the data rows are cleared; the heading rows and the row numbers in column 0 stay.
void svuotaDati(report::Griglia& g)
{
    for (int r = PrimaRigaRiepilogo; r <= UltimaRigaDatiRiepilogo; ++r)
        CancellaRigaRiepilogo(g, r);
}

int tipoImporti()
{
    return base::impostazioni().TipoArrImportiPN;
}

/// A row of the grid is written when its day followed by its annotation is not blank.
bool rigaInUso(const report::Griglia& g, int r)
{
    return !base::StringaVuota(g.cell(ColGiornoRiepilogo, r) + g.cell(ColAnnotazioneRiepilogo, r));
}

}  // namespace

StatoRiepilogo& statoRiepilogo()
{
    static const platform::StateReset reset{[] { statoRiepilogo() = {}; }};
    static StatoRiepilogo s;
    return s;
}

// A version mismatch returns before any column is taken; with only a wrong count the columns are
// already in out, so the caller can still use them.
LetturaPrNota parsePrNota(QByteArrayView bytes)
{
    LetturaPrNota out;
    TestataPrNota t;
    base::LettoreParametri f(platform::splitCp1252Lines(bytes));
    base::LeggiRighe(f, kTestata, t);
    if (t.versione != QStringView(VersionePrNota)) {
        out.esito = EsitoPrNota::VersioneNonCorretta;
        return out;
    }
    out.file.colonne = std::move(t.colonne);
    out.testoConteggio = t.conteggio;
    bool errato = false;
    const int celle = base::TestoInInteroErr(out.testoConteggio, errato);
    out.conteggioNumerico = !errato;
    // The count must be 1..CelleRigaPrNota; a smaller count leaves the later cells of every row
    // empty.
    if (errato || celle <= 0 || celle > CelleRigaPrNota) {
        out.esito = EsitoPrNota::ConteggioErrato;
        return out;
    }
    // The rows: as many cells each as the count line says, until the file ends.
    const QStringList& righe = f.righe();
    const int massimo = UltimaRigaDatiRiepilogo - PrimaRigaRiepilogo + 1;
    // Row k starts at PrimaRigaCelle + k * celle: with a count of 10 the second row takes the ten
    // lines from PrimaRigaCelle + 10. A last row cut short by the end of the file gets empty cells
    // from righe.value, and rows beyond the grid's data rows are dropped.
    for (qsizetype i = PrimaRigaCelle; i < righe.size() && int(out.file.righe.size()) < massimo;
         i += celle) {
        RigaPrNota riga;
        for (int c = 0; c < celle; ++c)
            riga[std::size_t(c)] = righe.value(i + c);
        out.file.righe.push_back(std::move(riga));
    }
    return out;
}

// The count line always says CelleRigaPrNota and each row is written in full, so a sheet read with
// a smaller count is saved at full width.
QByteArray formatPrNota(const FilePrNota& file)
{
    TestataPrNota t{QStringView(VersionePrNota).toString(), file.colonne,
                    QString::number(CelleRigaPrNota)};
    base::ScrittoreParametri f;
    base::ScriviRighe(f, kTestata, t);
    for (const RigaPrNota& r : file.righe)
        for (const QString& c : r)
            f.scriviRiga(c);
    return platform::joinCp1252Lines(f.righe());
}

// Column 0 shows r - 1 for each data row; the headings come from statoColonneRiepilogo, and the
// month's title is returned.
QString IntestaRiepilogo(report::Griglia& g, int mese, int anno)
{
    g.setCell(0, 0, u"N."_s);
    g.setCell(1, 0, u"gg"_s);
    g.setCell(2, 0, u"Annotazione"_s);
    for (int c = 0; c < 3; ++c)
        g.setCell(c, 1, QString());
    const ColonneRiepilogoSet& colonne = statoColonneRiepilogo().ColonneRiepilogo;
    for (int n = 0; n < NumColonneRiepilogo; ++n) {
        g.setCell(PrimaColImportoRiepilogo + n, 0, colonne[std::size_t(n)].Descrizione);
        g.setCell(PrimaColImportoRiepilogo + n, 1, colonne[std::size_t(n)].SottoDescrizione);
    }
    for (int r = PrimaRigaRiepilogo; r <= UltimaRigaDatiRiepilogo; ++r)
        g.setCell(0, r, QString::number(r - 1));
    return u"Riepilogo Prima Nota di "_s + base::NomeMese(mese) + u' ' + QString::number(anno);
}

// Scans up from the last data row; a row counts when its day or annotation has any text, spaces
// included, unlike rigaInUso, which trims; 0 when none.
int UltimaRigaRiepilogo(const report::Griglia& g)
{
    for (int r = UltimaRigaDatiRiepilogo; r >= 1; --r)
        if (!g.cell(ColGiornoRiepilogo, r).isEmpty() ||
            !g.cell(ColAnnotazioneRiepilogo, r).isEmpty())
            return r;
    return 0;
}

// The grid is emptied before anything else, so no failure path leaves rows of another month in
// place.
bool LeggiFilePrNota(report::Griglia& g, int mese, int anno)
{
    StatoColonneRiepilogo& sc = statoColonneRiepilogo();
    sc.ColonneRiepilogo = {};
    svuotaDati(g);
    statoRiepilogo().fileNonLetto = false;

    const QString percorso = percorsoPrNota(mese, anno);
    QFile f(percorso);
    const bool aperto = f.open(QIODevice::ReadOnly);
    const QByteArray bytes = aperto ? f.readAll() : QByteArray();
    // A missing file returns false with no message and without setting fileNonLetto; LeggiNomiPn
    // runs on either failure.
    if (!aperto || f.error() != QFileDevice::NoError) {
        LeggiNomiPn();
        // A month whose sheet is there but cannot be read: the empty sheet shown must not
        // replace it without a question.
        if (f.exists()) {
            statoRiepilogo().fileNonLetto = true;
            base::ErroreTrPiu(u"Lettura file "_s, percorso + u": "_s + f.errorString());
        }
        return false;
    }
    const LetturaPrNota letto = parsePrNota(bytes);
    if (letto.esito == EsitoPrNota::VersioneNonCorretta) {
        statoRiepilogo().fileNonLetto = true;
        base::MostraErrore(u"File di Prima Nota non corretto"_s);
        return false;
    }
    sc.ColonneRiepilogo = letto.file.colonne;
    // The file's columns are already in place here.
    if (letto.esito == EsitoPrNota::ConteggioErrato) {
        statoRiepilogo().fileNonLetto = true;
        // A non-numeric count first gets TestoInInteroMsg's own message, then "Versione errata".
        if (!letto.conteggioNumerico)
            (void)base::TestoInInteroMsg(letto.testoConteggio);
        base::MostraErrore(u"Versione errata"_s);
        return false;
    }
    // File cell c goes to grid column c + 1, since column 0 holds the row numbers.
    int r = PrimaRigaRiepilogo;
    for (const RigaPrNota& riga : letto.file.righe) {
        for (int c = 0; c < CelleRigaPrNota; ++c)
            g.setCell(c + 1, r, riga[std::size_t(c)]);
        ++r;
    }
    return true;
}

void OrdinaRigheRiepilogo(report::Griglia& g)
{
    const int ultima = UltimaRigaRiepilogo(g);
    // Fewer than two data rows: nothing to sort.
    if (ultima < PrimaRigaRiepilogo + 1)
        return;
    // Exchange sort of neighbours: rows with equal days keep their order. The heading row
    // never moves, and the row numbers in column 0 stay where they are.
    int limite = PrimaRigaRiepilogo;
    bool scambiato = true;
    while (scambiato) {
        scambiato = false;
        int ultimoScambio = ultima;
        for (int r = ultima; r > limite; --r) {
            if (base::ConfrontaOrdine(true, true, g.cell(ColGiornoRiepilogo, r),
                                      g.cell(ColGiornoRiepilogo, r - 1))) {
                g.swapRows(r, r - 1, 1);
                scambiato = true;
                ultimoScambio = r;
            }
        }
        // Rows above the last swap are already in order, so the next pass stops there; a pass
        // without swaps ends the loop.
        limite = ultimoScambio;
    }
}

platform::Result ScriviFilePrNota(report::Griglia& g, int mese, int anno)
{
    const QString percorso = percorsoPrNota(mese, anno);
    if (!shell::AccessoModulo(ModuloPrimaNota, true, true))
        return platform::Result::failure(u"Accesso negato"_s, percorso);
    // Asks only when the last read of this sheet failed and the file is still there; a refusal
    // leaves the file as it was.
    if (statoRiepilogo().fileNonLetto && QFile::exists(percorso) &&
        !base::Domanda(u"Il file "_s + percorso +
                       u" non è stato letto: sostituirlo con i dati del prospetto"_s))
        return platform::Result::failure(u"File non letto"_s, percorso);

    // The sort also reorders the grid on screen, not just the file.
    OrdinaRigheRiepilogo(g);
    FilePrNota file;
    file.colonne = statoColonneRiepilogo().ColonneRiepilogo;
    // Unused rows are skipped, so gaps close up and the rows come back compacted on the next read;
    // each cell is trimmed.
    for (int r = PrimaRigaRiepilogo; r <= UltimaRigaDatiRiepilogo; ++r) {
        if (!rigaInUso(g, r))
            continue;
        RigaPrNota riga;
        for (int c = 0; c < CelleRigaPrNota; ++c)
            riga[std::size_t(c)] = base::TogliSpazi(g.cell(c + 1, r));
        file.righe.push_back(std::move(riga));
    }
    const platform::Result scritto = platform::writeWholeFile(percorso, formatPrNota(file));
    if (!scritto.ok) {
        base::MostraErrore(u"Nel salvataggio dati"_s);
        return scritto;
    }
    // After a successful write the next save no longer asks.
    statoRiepilogo().fileNonLetto = false;
    return scritto;
}

bool ImportaMovimentiRiepilogo(report::Griglia& g, int mese, int anno)
{
    // New rows go after the last used one; on an empty grid riga starts at 1, so the first lands
    // on row 2.
    int riga = std::max(UltimaRigaRiepilogo(g), 1);
    bool pieno = false;
    const ColonneRiepilogoSet& colonne = statoColonneRiepilogo().ColonneRiepilogo;
    const QString cartella = base::cartelle().CartellaPrimaNota;
    const int tipo = tipoImporti();
    for (int n = 0; n < NumColonneRiepilogo && !pieno; ++n) {
        // Account numbers are taken two characters at a time, trimming between them: "01 03"
        // yields "01", then "03"; a single leftover character is ignored.
        QString lista = base::TogliSpazi(colonne[std::size_t(n)].Conti);
        while (lista.size() >= 2 && !pieno) {
            const QString conto = lista.left(2);
            lista = base::TogliSpazi(lista.mid(2));
            // A separator in the account text would lead out of the data folder.
            if (conto.contains(u'/') || conto.contains(u'\\'))
                continue;
            // Each account by its own kind: a single sheet holds every month.
            const bool schedaUnica = TipoSchedaUnica(CodiceContoN(base::TestoInIntero(conto)));
            (void)LeggiFileMese(
                platform::findExistingPath(monthFilePath(cartella, conto, schedaUnica, mese, anno)),
                true);
            // LeggiFileMese fills ListaMovimenti; for a single sheet only the movements of mese
            // and anno are taken.
            for (const TMovPrimaNota& m : statoMovimenti().ListaMovimenti) {
                if (schedaUnica && (m.month != mese || m.year != anno))
                    continue;
                // Past the last data row the import stops for every column, and the error comes
                // after the movements are freed.
                if (++riga > UltimaRigaDatiRiepilogo) {
                    pieno = true;
                    break;
                }
                g.setCell(ColGiornoRiepilogo, riga, base::DueCifre(m.day));
                g.setCell(ColAnnotazioneRiepilogo, riga, m.annotation);
                const QString importo = base::FormattaNumero(tipo, true, m.amount);
                // Entries go in column n, other movements in the next column; in the last column
                // they get no amount, though day and annotation are still written.
                if (CodiceEntrata(m.code))
                    g.setCell(PrimaColImportoRiepilogo + n, riga, importo);
                else if (n + 1 < NumColonneRiepilogo)
                    g.setCell(PrimaColImportoRiepilogo + n + 1, riga, importo);
            }
        }
    }
    LiberaMovimenti();
    if (pieno)
        base::MostraErrore(u"Superata capacità tabella"_s);
    return !pieno;
}

void CancellaRigaRiepilogo(report::Griglia& g, int riga)
{
    // The second heading row stands among the editable rows: it keeps its headings.
    if (riga < PrimaRigaRiepilogo)
        return;
    // Column 0 is left alone, so the row keeps its number.
    for (int c = 1; c < ColonneGrigliaRiepilogo; ++c)
        g.setCell(c, riga, QString());
}

void AzzeraRiepilogo(report::Griglia& g)
{
    svuotaDati(g);
}

// Example: rows up to 5 in use, duplicating row 3: b is 6, rows 5, 4, 3 each move down one from
// the bottom, so rows 3 and 4 end up equal. With the grid full, the last row is overwritten.
// Nothing happens for rows above the data rows or after the last used row.
void DuplicaRigaRiepilogo(report::Griglia& g, int riga)
{
    int b = UltimaRigaRiepilogo(g);
    if (b < UltimaRigaDatiRiepilogo)
        ++b;
    if (riga < PrimaRigaRiepilogo || b < riga + 1)
        return;
    for (int r = b; r >= riga + 1; --r)
        for (int c = 1; c < ColonneGrigliaRiepilogo; ++c)
            g.setCell(c, r, g.cell(c, r - 1));
}

// Day: a whole number up to 31; 0 or less becomes the working day from statoDate, written back
// through DueCifre. Amounts are reparsed and rewritten with the amount picture. Other columns are
// accepted unchanged.
bool ConfermaCellaRiepilogo(report::Griglia& g, int col, int riga)
{
    const QString testo = g.cell(col, riga);
    if (col == ColGiornoRiepilogo) {
        bool errato = false;
        const int giorno = base::TestoInInteroErr(testo, errato);
        if (errato || giorno > 31) {
            base::MostraErrore(u"Giorno errato"_s);
            return false;
        }
        g.setCell(col, riga, base::DueCifre(giorno < 1 ? base::statoDate().GiornoLavoro : giorno));
        return true;
    }
    if (col >= PrimaColImportoRiepilogo && col < ColonneGrigliaRiepilogo) {
        double x = 0;
        if (!base::TestoInNumeroOk(testo, x, tipoImporti())) {
            base::ErroreTrPiuTr(u"Valore numerico errato ("_s, testo, u")"_s);
            return false;
        }
        g.setCell(col, riga, base::FormattaNumero(tipoImporti(), true, x));
    }
    return true;
}

}  // namespace cashbook
