#pragma once

// The grid of texts the report and list routines work on, and the routines every grid shares.

#include <QString>
#include <QStringList>

#include <vector>

namespace report {

/// What the grid routines work on: a table of texts addressed (column, row) as the
/// windows' string grids are, with its fixed (heading) rows and columns and a current
/// cell. Row 0 holds the headings. Cells outside the table read as empty and ignore
/// writes.
class Griglia {
public:
    virtual ~Griglia() = default;

    virtual int rowCount() const = 0;
    virtual int colCount() const = 0;
    /// Added cells are empty; a negative count is taken as 0.
    virtual void setRowCount(int righe) = 0;
    virtual void setColCount(int colonne) = 0;
    virtual QString cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const QString& testo) = 0;
    virtual int fixedRows() const = 0;
    virtual int fixedCols() const = 0;
    virtual int row() const = 0;
    virtual int col() const = 0;
    /// Makes (col, row) the current cell; ignored outside the table.
    virtual void setCurrent(int col, int row) = 0;
    /// Swaps the cells of two rows from column primaColonna to the last.
    virtual void swapRows(int riga1, int riga2, int primaColonna = 0);
};

/// The plain in-memory grid: report hand-off grids, working copies, tests.
class GrigliaTesti final : public Griglia {
public:
    explicit GrigliaTesti(int colonne = 0, int righe = 0, int righeFisse = 1, int colonneFisse = 0);
    /// A copy of any grid: counts, fixed parts, current cell and every cell.
    static GrigliaTesti copiaDi(const Griglia& origine);

    int rowCount() const override { return m_righe; }
    int colCount() const override { return m_colonne; }
    void setRowCount(int righe) override;
    void setColCount(int colonne) override;
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString& testo) override;
    int fixedRows() const override { return m_righeFisse; }
    int fixedCols() const override { return m_colonneFisse; }
    void setFixedRows(int n) { m_righeFisse = n; }
    void setFixedCols(int n) { m_colonneFisse = n; }
    int row() const override { return m_riga; }
    int col() const override { return m_colonna; }
    void setCurrent(int col, int row) override;
    void swapRows(int riga1, int riga2, int primaColonna = 0) override;

    /// Every cell of one row, from column 0.
    void setRow(int row, const QStringList& testi);
    QStringList rowTexts(int row) const;

private:
    int m_colonne = 0;
    int m_righe = 0;
    int m_righeFisse = 1;
    int m_colonneFisse = 0;
    int m_riga = 0;
    int m_colonna = 0;
    std::vector<QString> m_celle;  // row by row
};

/// Copies counts and every cell of origine into destinazione (the report hand-off).
void copiaGriglia(const Griglia& origine, Griglia& destinazione);

/// Search state read by the windows that colour the found cell; -1 when none.
struct StatoGriglie {
    int RigaTrovata = -1;
    int ColonnaTrovata = -1;
};

StatoGriglie& statoGriglie();

// Colours (0x00BBGGRR) of the grid look.
inline constexpr quint32 ColoreRigaEvidenziata = 0xF4F1EA;
inline constexpr quint32 ColoreCellaAttiva = 0xF0CAA6;
inline constexpr quint32 ColoreRicercaFallita = 0x8080FF;
inline constexpr quint32 ColoreFaccia = 0xFF00000F;  // the system's button face
inline constexpr int CarattereBaseGriglie = 8;       // points

// A negative last column means the grid's last column.
[[nodiscard]] int UltimaRigaSg(const Griglia& g, int primaColonna, int ultimaColonna);
[[nodiscard]] int UltimaRigaSgMin1(const Griglia& g, int primaColonna, int ultimaColonna);
[[nodiscard]] bool RigaVuotaSg(const Griglia& g, int riga, int primaColonna, int ultimaColonna);
void PulisciSgDa(Griglia& g, int primaRiga, int primaColonna);
void PulisciDatiSg(Griglia& g, int primaColonna);
void AllungaSg(Griglia& g, int soglia, int nuovoConteggio);

/// The "++N" shortcut: the cell of column colonna in data row N (counted from
/// primaRigaDati), else testo unchanged.
void CellaPiuPiuSg(const Griglia& g, const QString& testo, int primaRigaDati, QString& risultato,
                   int colonna);
/// The ditto shortcuts at the current cell.
void RipetiCellaSg(Griglia& g, int primaRigaDati);
void RipetiCellaJvSgRC(Griglia& g, int colonna, int riga, int primaRigaDati);

/// The clipboard text as the memo shows it: one entry per line, a final line break
/// adding no empty line.
[[nodiscard]] QStringList righeAppunti(const QString& testo);
/// Tab-separated fields in the first line; 0 when there is no line.
[[nodiscard]] int NumeroCampiAppunti(const QStringList& righe);
/// No line, or only blank lines: nothing to paste.
[[nodiscard]] bool AppuntiSenzaTesto(const QStringList& righe);
/// Pastes the lines as rows below the last used row. Not adding, the data cells are emptied
/// first from column 1 on, or every one when the paste starts at column 0, so that the
/// lines replace the rows whole. A negative first column means 1, a negative last the last.
/// Lines without text change nothing: false.
bool IncollaAppuntiSg(Griglia& g, const QStringList& righe, bool aggiungi, int primaColonna,
                      int ultimaColonna);
/// Pastes the text before the first tab of each line into one column from primaRiga down;
/// lines without text change nothing: false.
bool IncollaColonnaSgRC(Griglia& g, const QStringList& righe, int primaRiga, int colonna);
bool IncollaColonnaSg(Griglia& g, const QStringList& righe);
/// The column's cells from primaRiga to its last used row, each followed by CR LF.
[[nodiscard]] QString TestoColonnaSg(const Griglia& g, int primaRiga, int colonna);

void ScambiaRigheSg(Griglia& g, int riga1, int riga2);
void NumeraRigheSg(Griglia& g);
void SpostaRigaSg(Griglia& g, bool giu);

void AzzeraCercaSg();
/// Scans column by column from (colonnaInizio, rigaInizio) for a cell holding testo
/// (trimmed, upper-cased); found: selects it and records RigaTrovata/ColonnaTrovata.
[[nodiscard]] bool CercaInSg(int primaRiga, int primaColonna, int rigaInizio, const QString& testo,
                             Griglia& g, int& colonnaTrovata, int colonnaInizio);
/// As CercaInSg, with the text not trimmed and the search state left alone.
[[nodiscard]] bool CercaInJvSg(int primaRiga, int primaColonna, int rigaInizio,
                               const QString& testo, Griglia& g, int& colonnaTrovata,
                               int colonnaInizio);

[[nodiscard]] bool AltezzaRigaValida();
/// The table font increase when it lies within 1..19, else 0.
[[nodiscard]] int AumentoCarattereGriglie();

/// The first visible row PosizionaJvSg asks for, or -1 to leave the scrolling alone.
[[nodiscard]] int rigaInizioPosiziona(int altezzaClient, int altezzaRiga, int rigaCorrente,
                                      int percentuale);

/// How one cell is drawn: brush (0x00BBGGRR), bold heading, text x position.
struct AspettoCella {
    quint32 sfondo = 0;
    bool intestazione = false;
    bool neretto = false;
};
/// colonneFisse negative: the grid's own. attiva: the focused cell.
[[nodiscard]] AspettoCella aspettoCella(int col, int row, int righeFisse, int colonneFisse,
                                        bool attiva, bool rigaCorrente, quint32 sfondo);
/// Left x of the text in a cell from sinistra to destra (exclusive).
[[nodiscard]] int posizioneTestoCella(int sinistra, int destra, int larghezzaTesto, bool centro,
                                      bool destro);

inline int UltimaRigaJvSg(const Griglia& g, int primaColonna, int ultimaColonna)
{
    return UltimaRigaSg(g, primaColonna, ultimaColonna);
}
inline int UltimaRigaJvSgMin1(const Griglia& g, int primaColonna, int ultimaColonna)
{
    return UltimaRigaSgMin1(g, primaColonna, ultimaColonna);
}
inline bool RigaVuotaJvSg(const Griglia& g, int riga, int primaColonna, int ultimaColonna)
{
    return RigaVuotaSg(g, riga, primaColonna, ultimaColonna);
}
inline void PulisciJvSgDa(Griglia& g, int primaRiga, int primaColonna)
{
    PulisciSgDa(g, primaRiga, primaColonna);
}
inline void PulisciDatiJvSg(Griglia& g, int primaColonna)
{
    PulisciDatiSg(g, primaColonna);
}
inline void AllungaJvSg(Griglia& g, int soglia, int nuovoConteggio)
{
    AllungaSg(g, soglia, nuovoConteggio);
}
inline void CellaPiuPiuJvSg(const Griglia& g, const QString& testo, int primaRigaDati,
                            QString& risultato, int colonna)
{
    CellaPiuPiuSg(g, testo, primaRigaDati, risultato, colonna);
}
inline void RipetiCellaJvSg(Griglia& g, int primaRigaDati)
{
    RipetiCellaSg(g, primaRigaDati);
}
inline void ScambiaRigheJvSg(Griglia& g, int riga1, int riga2)
{
    ScambiaRigheSg(g, riga1, riga2);
}
inline QString TestoColonnaJvSg(const Griglia& g, int primaRiga, int colonna)
{
    return TestoColonnaSg(g, primaRiga, colonna);
}

}  // namespace report
