/*
 * Grid routines for reports and lists, written against the abstract Griglia so that window grids
 * and the in-memory GrigliaTesti share them. GrigliaTesti keeps its cells in one row-major vector
 * of size columns × rows, and a cell outside the table reads as empty and ignores writes. Most
 * routines take row 0 as the heading row and treat row 1 on as data. They find the last used row,
 * clear and grow the grid, paste clipboard lines, and search column by column. A search records
 * the found cell in the shared statoGriglie() state. Further helpers turn settings into cell
 * colours, row scroll targets and text positions.
 */
#include "report/griglia.h"

#include "base/impostazioni.h"
#include "base/testo.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace report {

// The default swap goes through cell/setCell one column at a time, so it works for any
// implementation.
void Griglia::swapRows(int riga1, int riga2, int primaColonna)
{
    if (riga1 == riga2)
        return;
    for (int c = std::max(primaColonna, 0); c < colCount(); ++c) {
        const QString a = cell(c, riga1);
        setCell(c, riga1, cell(c, riga2));
        setCell(c, riga2, a);
    }
}

// The fixed counts are not clamped. The current cell starts at the first non-fixed cell even if
// that lies outside the table.
GrigliaTesti::GrigliaTesti(int colonne, int righe, int righeFisse, int colonneFisse)
    : m_colonne(std::max(colonne, 0)),
      m_righe(std::max(righe, 0)),
      m_righeFisse(righeFisse),
      m_colonneFisse(colonneFisse),
      m_riga(righeFisse),
      m_colonna(colonneFisse),
      m_celle(std::size_t(m_colonne) * std::size_t(m_righe))
{
}

// The constructor sizes the storage before the cells are copied. The current cell is assigned
// directly, so setCurrent's range check does not apply.
GrigliaTesti GrigliaTesti::copiaDi(const Griglia& origine)
{
    GrigliaTesti g(origine.colCount(), origine.rowCount(), origine.fixedRows(),
                   origine.fixedCols());
    for (int r = 0; r < g.m_righe; ++r)
        for (int c = 0; c < g.m_colonne; ++c)
            g.m_celle[std::size_t(r) * g.m_colonne + c] = origine.cell(c, r);
    g.m_riga = origine.row();
    g.m_colonna = origine.col();
    return g;
}

// Because storage is row-major, resizing keeps every existing row in place and appends empty cells
// as whole rows.
void GrigliaTesti::setRowCount(int righe)
{
    m_righe = std::max(righe, 0);
    m_celle.resize(std::size_t(m_righe) * std::size_t(m_colonne));
}

// A change of column count changes the row stride, so the cells must be moved into a new vector.
// For example, going from 3 columns to 2 moves cell r*3+c to r*2+c; cells past the kept columns
// are dropped.
void GrigliaTesti::setColCount(int colonne)
{
    colonne = std::max(colonne, 0);
    if (colonne == m_colonne)
        return;
    std::vector<QString> nuove(std::size_t(m_righe) * std::size_t(colonne));
    const int comuni = std::min(colonne, m_colonne);
    for (int r = 0; r < m_righe; ++r)
        for (int c = 0; c < comuni; ++c)
            nuove[std::size_t(r) * colonne + c] =
                std::move(m_celle[std::size_t(r) * m_colonne + c]);
    m_celle = std::move(nuove);
    m_colonne = colonne;
}

QString GrigliaTesti::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_colonne || row >= m_righe)
        return {};
    return m_celle[std::size_t(row) * m_colonne + col];
}

void GrigliaTesti::setCell(int col, int row, const QString& testo)
{
    if (col < 0 || row < 0 || col >= m_colonne || row >= m_righe)
        return;
    m_celle[std::size_t(row) * m_colonne + col] = testo;
}

void GrigliaTesti::setCurrent(int col, int row)
{
    if (col < 0 || row < 0 || col >= m_colonne || row >= m_righe)
        return;
    m_colonna = col;
    m_riga = row;
}

// Each row is a contiguous slice, so its cells are swapped in place. If primaColonna is clamped to
// the column count, nothing is swapped.
void GrigliaTesti::swapRows(int riga1, int riga2, int primaColonna)
{
    if (riga1 == riga2 || riga1 < 0 || riga2 < 0 || riga1 >= m_righe || riga2 >= m_righe)
        return;
    const auto a = m_celle.begin() + std::ptrdiff_t(riga1) * m_colonne;
    const auto b = m_celle.begin() + std::ptrdiff_t(riga2) * m_colonne;
    const int da = std::clamp(primaColonna, 0, m_colonne);
    std::swap_ranges(a + da, a + m_colonne, b + da);
}

// Entries past the last column fall outside the table and setCell ignores them.
void GrigliaTesti::setRow(int row, const QStringList& testi)
{
    for (int c = 0; c < testi.size(); ++c)
        setCell(c, row, testi[c]);
}

QStringList GrigliaTesti::rowTexts(int row) const
{
    QStringList testi;
    for (int c = 0; c < m_colonne; ++c)
        testi.append(cell(c, row));
    return testi;
}

// Only counts and cells are copied. The destination's fixed parts and current cell stay as they
// were.
void copiaGriglia(const Griglia& origine, Griglia& destinazione)
{
    destinazione.setColCount(origine.colCount());
    destinazione.setRowCount(origine.rowCount());
    for (int r = 0; r < origine.rowCount(); ++r)
        for (int c = 0; c < origine.colCount(); ++c)
            destinazione.setCell(c, r, origine.cell(c, r));
}

StatoGriglie& statoGriglie()
{
    // The reset object is built on the first call, before stato. Its callback assigns a default
    // StatoGriglie back through this same accessor.
    static const platform::StateReset reset{[] { statoGriglie() = {}; }};
    static StatoGriglie stato;
    return stato;
}

namespace {

// A negative or too-large last column becomes the grid's last column.
int ultimaColonnaValida(const Griglia& g, int ultimaColonna)
{
    return ultimaColonna < 0 || ultimaColonna >= g.colCount() ? g.colCount() - 1 : ultimaColonna;
}

}  // namespace

int UltimaRigaSg(const Griglia& g, int primaColonna, int ultimaColonna)
{
    const int ultima = ultimaColonnaValida(g, ultimaColonna);
    const int prima = std::max(primaColonna, 0);
    // Scans from the bottom and stops at row 1, so heading row 0 never counts. The result is 0
    // when no data row has text.
    for (int r = g.rowCount() - 1; r >= 1; --r)
        for (int c = prima; c <= ultima; ++c)
            if (base::StringaPiena(g.cell(c, r)))
                return r;
    return 0;
}

int UltimaRigaSgMin1(const Griglia& g, int primaColonna, int ultimaColonna)
{
    // An empty grid yields 1, the first data row.
    return std::max(UltimaRigaSg(g, primaColonna, ultimaColonna), 1);
}

bool RigaVuotaSg(const Griglia& g, int riga, int primaColonna, int ultimaColonna)
{
    // Unlike UltimaRigaSg, a last column below the first is raised to it, so at least column
    // primaColonna is checked.
    int ultima = ultimaColonna < 0 ? g.colCount() - 1 : ultimaColonna;
    if (ultima < primaColonna)
        ultima = primaColonna;
    ultima = std::min(ultima, g.colCount() - 1);
    for (int c = std::max(primaColonna, 0); c <= ultima; ++c)
        if (base::StringaPiena(g.cell(c, riga)))
            return false;
    return true;
}

void PulisciSgDa(Griglia& g, int primaRiga, int primaColonna)
{
    for (int r = std::max(primaRiga, 0); r < g.rowCount(); ++r)
        for (int c = std::max(primaColonna, 0); c < g.colCount(); ++c)
            g.setCell(c, r, QString());
    // The current cell moves to the first data row and keeps its column. setCurrent ignores this
    // when the grid has fewer than 2 rows.
    g.setCurrent(g.col(), 1);
}

void PulisciDatiSg(Griglia& g, int primaColonna)
{
    PulisciSgDa(g, 1, primaColonna);
}

void AllungaSg(Griglia& g, int soglia, int nuovoConteggio)
{
    // A threshold outside 1..nuovoConteggio is replaced by nuovoConteggio. For example, with 50
    // rows, soglia 60 and nuovoConteggio 200, the grid grows to 200 rows; with 70 rows it stays as
    // it is.
    if (soglia < 1 || soglia > nuovoConteggio)
        soglia = nuovoConteggio;
    const int vecchio = g.rowCount();
    if (vecchio >= soglia)
        return;
    g.setRowCount(nuovoConteggio);
    for (int r = vecchio; r < nuovoConteggio; ++r)
        for (int c = 0; c < g.colCount(); ++c)
            g.setCell(c, r, QString());
}

// Every "++" is removed, so "++3" leaves "3" and "1++2" leaves "12". With primaRigaDati 1, "++3"
// gives the cell of row 3.
void CellaPiuPiuSg(const Griglia& g, const QString& testo, int primaRigaDati, QString& risultato,
                   int colonna)
{
    risultato = testo;
    const QString resto = QString(testo).remove(u"++"_s);
    if (!base::HaSoloCifre(resto))
        return;
    qint64 n = 0;
    // When the remainder is empty and passes the digit check, n stays 0, and the target row is
    // primaRigaDati − 1.
    if (!resto.isEmpty()) {
        bool ok = false;
        n = resto.toLongLong(&ok);
        if (!ok)
            return;
    }
    const qint64 riga = qint64(primaRigaDati) + n - 1;
    // A row outside the table keeps testo as the result.
    if (riga >= 0 && riga < g.rowCount())
        risultato = g.cell(colonna, int(riga));
}

void RipetiCellaJvSgRC(Griglia& g, int colonna, int riga, int primaRigaDati)
{
    const QString testo = g.cell(colonna, riga);
    // A lone "+" copies the cell above, but only below the first data row, so it never copies from
    // a heading.
    if (riga > primaRigaDati && testo == u"+"_s) {
        g.setCell(colonna, riga, g.cell(colonna, riga - 1));
        return;
    }
    if (testo.contains(u"++"_s)) {
        QString risultato;
        CellaPiuPiuSg(g, testo, primaRigaDati, risultato, colonna);
        g.setCell(colonna, riga, risultato);
        return;
    }
    // Text using neither shortcut is written back through StampabiliPulito.
    g.setCell(colonna, riga, base::StampabiliPulito(testo));
}

void RipetiCellaSg(Griglia& g, int primaRigaDati)
{
    RipetiCellaJvSgRC(g, g.col(), g.row(), primaRigaDati);
}

QStringList righeAppunti(const QString& testo)
{
    QStringList righe;
    qsizetype inizio = 0;
    const qsizetype n = testo.size();
    // CR, LF and CR LF each end one line. "a\r\nb\n" gives ["a","b"], while "a\n\nb" keeps the
    // empty middle line.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = testo[i];
        if (ch != u'\r' && ch != u'\n')
            continue;
        righe.append(testo.mid(inizio, i - inizio));
        if (ch == u'\r' && i + 1 < n && testo[i + 1] == u'\n')
            ++i;
        inizio = i + 1;
    }
    if (inizio < n)
        righe.append(testo.mid(inizio));
    return righe;
}

int NumeroCampiAppunti(const QStringList& righe)
{
    if (righe.isEmpty())
        return 0;
    // The count comes only from the first line's tabs and is capped at 99999.
    return int(std::min<qsizetype>(righe.first().count(u'\t') + 1, 99999));
}

bool AppuntiSenzaTesto(const QStringList& righe)
{
    return std::all_of(righe.cbegin(), righe.cend(),
                       [](const QString& riga) { return base::StringaVuota(riga); });
}

bool IncollaAppuntiSg(Griglia& g, const QStringList& righe, bool aggiungi, int primaColonna,
                      int ultimaColonna)
{
    // Blank lines replace nothing: a clipboard without text leaves the grid as it is.
    if (AppuntiSenzaTesto(righe))
        return false;
    if (!aggiungi) {
        // A grid whose first column is data (pasted from column 0) is replaced whole: a
        // shorter paste must not leave the rows below it with half their cells.
        const int svuotaDa = primaColonna == 0 ? 0 : 1;
        for (int r = 1; r < g.rowCount(); ++r)
            for (int c = svuotaDa; c < g.colCount(); ++c)
                g.setCell(c, r, QString());
    }
    if (primaColonna < 0)
        primaColonna = 1;
    if (ultimaColonna < 0)
        ultimaColonna = g.colCount() - 1;

    // The pasted rows start just after the last row with text in any data column.
    const int riga = UltimaRigaSg(g, 1, -1) + 1;
    // This adds 100 spare rows. AllungaSg grows the grid only when it has fewer rows than this
    // target.
    const int nuovo = riga + int(righe.size()) + 100;
    AllungaSg(g, nuovo, nuovo);

    const int campi = NumeroCampiAppunti(righe);
    if (campi == 0)
        return true;
    const int limite = std::max(ultimaColonna, 0);
    const int da = std::clamp(primaColonna, 0, limite);
    // For example, with primaColonna 1, three fields and last column 5, columns 1 to 4 are
    // written. Column 4 has no field (k = 3), so it is emptied.
    const int a = std::clamp(primaColonna + campi, 0, limite);
    for (int i = 0; i < righe.size(); ++i) {
        const QStringList parti = righe[i].split(u'\t');
        for (int c = da; c <= a; ++c) {
            const int k = c - primaColonna;
            g.setCell(c, riga + i,
                      k >= 0 && k < parti.size() ? base::TestoPulito(parti[k]) : QString());
        }
    }
    return true;
}

bool IncollaColonnaSgRC(Griglia& g, const QStringList& righe, int primaRiga, int colonna)
{
    if (AppuntiSenzaTesto(righe) || primaRiga < 0 || colonna < 0)
        return false;
    // The grid is only grown, never shrunk, to fit the lines plus 99 spare rows.
    const int minimo = primaRiga + int(righe.size()) + 99;
    if (g.rowCount() < minimo)
        g.setRowCount(minimo);
    for (int i = 0; i < righe.size(); ++i)
        g.setCell(colonna, primaRiga + i, righe[i].section(u'\t', 0, 0));
    return true;
}

bool IncollaColonnaSg(Griglia& g, const QStringList& righe)
{
    return IncollaColonnaSgRC(g, righe, g.row(), g.col());
}

QString TestoColonnaSg(const Griglia& g, int primaRiga, int colonna)
{
    // The last used row is found from this column alone. When it lies above primaRiga, the list
    // stays empty.
    const int ultima = UltimaRigaSg(g, colonna, colonna);
    QStringList righe;
    for (int r = std::max(primaRiga, 0); r <= ultima; ++r)
        righe.append(base::SoloStampabili(g.cell(colonna, r)));
    return platform::joinCrLfLines(righe);
}

void ScambiaRigheSg(Griglia& g, int riga1, int riga2)
{
    // Swaps every column, including column 0.
    g.swapRows(riga1, riga2, 0);
}

void NumeraRigheSg(Griglia& g)
{
    // Column 0 of each data row gets its own row number, starting at 1.
    for (int r = 1; r < g.rowCount(); ++r)
        g.setCell(0, r, QString::number(r));
}

void SpostaRigaSg(Griglia& g, bool giu)
{
    const int r = g.row();
    if (giu) {
        if (r < g.rowCount() - 1) {
            g.swapRows(r, r + 1);
            g.setCurrent(g.col(), r + 1);
        }
    } else if (r >= 2) {
        g.swapRows(r, r - 1);
        g.setCurrent(g.col(), r - 1);
    }
}

void AzzeraCercaSg()
{
    statoGriglie().RigaTrovata = -1;
    statoGriglie().ColonnaTrovata = -1;
}

namespace {

bool cerca(int primaRiga, int primaColonna, int rigaInizio, const QString& cercato, Griglia& g,
           int& colonnaTrovata, int colonnaInizio)
{
    // The scan is column-major. Only the starting column begins at rigaInizio; later columns begin
    // at primaRiga. For example, colonnaInizio 2, rigaInizio 5 and primaRiga 1 scan column 2 from
    // row 5, then column 3 from row 1.
    const int c0 = std::max(colonnaInizio, primaColonna);
    for (int c = std::max(c0, 0); c < g.colCount(); ++c) {
        const int r0 = c == c0 ? std::max(rigaInizio, primaRiga) : primaRiga;
        for (int r = std::max(r0, 0); r < g.rowCount(); ++r) {
            // The cell is upper-cased here; the caller upper-cases the text being searched for.
            if (!base::Maiuscolo(g.cell(c, r)).contains(cercato))
                continue;
            colonnaTrovata = c;
            // Selection is pushed out of the fixed parts, while colonnaTrovata keeps the raw
            // column.
            g.setCurrent(std::max(c, g.fixedCols()), std::max(r, g.fixedRows()));
            return true;
        }
    }
    return false;
}

}  // namespace

bool CercaInSg(int primaRiga, int primaColonna, int rigaInizio, const QString& testo, Griglia& g,
               int& colonnaTrovata, int colonnaInizio)
{
    // Cleared first, so a failed search leaves both values at -1.
    AzzeraCercaSg();
    const QString cercato = base::Maiuscolo(base::TogliSpazi(testo));
    // Blanks alone are trimmed to nothing, which every cell would "contain": nothing is found.
    if (cercato.isEmpty())
        return false;
    if (!cerca(primaRiga, primaColonna, rigaInizio, cercato, g, colonnaTrovata, colonnaInizio))
        return false;
    // This records the selected cell, which can differ from the match when the match lies in a
    // fixed part.
    statoGriglie().RigaTrovata = g.row();
    statoGriglie().ColonnaTrovata = g.col();
    return true;
}

bool CercaInJvSg(int primaRiga, int primaColonna, int rigaInizio, const QString& testo, Griglia& g,
                 int& colonnaTrovata, int colonnaInizio)
{
    // Only fully empty text is rejected. Text made of blanks alone is searched as it is.
    if (testo.isEmpty())
        return false;
    return cerca(primaRiga, primaColonna, rigaInizio, base::Maiuscolo(testo), g, colonnaTrovata,
                 colonnaInizio);
}

bool AltezzaRigaValida()
{
    const int h = base::impostazioni().AltezzaRigheTab;
    // Accepts heights from 15 to 50 inclusive.
    return h >= 15 && h <= 50;
}

int AumentoCarattereGriglie()
{
    const int n = base::impostazioni().CarattereTabelle;
    return n >= 1 && n <= 19 ? n : 0;
}

int rigaInizioPosiziona(int altezzaClient, int altezzaRiga, int rigaCorrente, int percentuale)
{
    if (altezzaRiga <= 0)
        return -1;
    // For example, with a client height of 400 and a row height of 20 there are 20 visible rows. A
    // percentage of 50 gives k = 9, so current row 30 scrolls to 21. A percentage of 0 or less
    // gives k = 16.
    const int visibili = altezzaClient / altezzaRiga;
    const int k =
        percentuale <= 0 ? visibili - 4 : int(std::nearbyint((visibili - 2) * percentuale / 100.0));
    if (rigaCorrente >= k)
        return std::max(rigaCorrente - k, 0);
    return -1;
}

AspettoCella aspettoCella(int col, int row, int righeFisse, int colonneFisse, bool attiva,
                          bool rigaCorrente, quint32 sfondo)
{
    const base::Impostazioni& imp = base::impostazioni();
    AspettoCella a;
    // Order of precedence: heading parts, then the active cell, then the highlighted current row,
    // then the given background.
    if (row < righeFisse || col < colonneFisse) {
        a.intestazione = true;
        a.sfondo = imp.ColoreIntestTabelle;
        a.neretto = imp.IntestNerettoOk;
    } else if (attiva) {
        a.sfondo = ColoreCellaAttiva;
    } else if (rigaCorrente && imp.EvidenziaRigaOk) {
        a.sfondo = ColoreRigaEvidenziata;
    } else {
        a.sfondo = sfondo;
    }
    return a;
}

int posizioneTestoCella(int sinistra, int destra, int larghezzaTesto, bool centro, bool destro)
{
    const base::Impostazioni& imp = base::impostazioni();
    const int larghezza = destra - sinistra;
    // Left-aligned text, or text wider than the cell, starts after the left margin plus 2.
    if ((!centro && !destro) || larghezzaTesto > larghezza)
        return sinistra + imp.MargineSxTab + 2;
    if (destro)
        return destra - larghezzaTesto - imp.MargineDxTab - 3;
    // For example, from 0 to 100 with text 40 wide, centring gives 30.
    return sinistra + (larghezza - larghezzaTesto) / 2;
}

}  // namespace report
