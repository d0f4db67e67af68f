#pragma once

// The string grids on screen: a QTableWidget as a report grid, its cell drawing and routines.

#include "report/griglia.h"

#include <QStyledItemDelegate>

#include <functional>

class QComboBox;
class QPainter;
class QTableWidget;
class QWidget;

namespace report::ui {

/// The grid routines' view of a QTableWidget. The grid's fixed row 0 (the headings) is
/// the widget's horizontal header, so it never scrolls away; with a fixed column, column 0
/// is the vertical header. Grid row r is widget row r - fixed rows, grid column c widget
/// column c - fixed columns. A window sets its fixed parts once with impostaParteFissa
/// (default: 1 fixed row, no fixed column). Both string grid kinds are QTableWidgets here.
class GrigliaWidget final : public report::Griglia {
public:
    explicit GrigliaWidget(QTableWidget* tabella);

    int rowCount() const override;
    int colCount() const override;
    void setRowCount(int righe) override;
    void setColCount(int colonne) override;
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString& testo) override;
    int fixedRows() const override { return m_righeFisse; }
    int fixedCols() const override { return m_colonneFisse; }
    int row() const override;
    int col() const override;
    void setCurrent(int col, int row) override;
    void swapRows(int riga1, int riga2, int primaColonna = 0) override;

    QTableWidget* tabella() const { return m_tabella; }

private:
    QTableWidget* m_tabella;
    int m_righeFisse;
    int m_colonneFisse;
};

/// righeFisse and colonneFisse are 0 or 1; the headers are shown for a fixed part only.
void impostaParteFissa(QTableWidget* tabella, int righeFisse, int colonneFisse);

/// How a window wants one cell drawn (colours 0x00BBGGRR).
struct StileCella {
    quint32 sfondo = 0xFFFFFF;
    quint32 testo = 0x000000;
    bool centro = false;
    bool destro = false;
};

/// Draws one cell as DisegnaCellaSg does: heading, focused cell, highlighted current row
/// or the given background; the text placed by the margins, clipped to the rectangle.
/// colonneFisse negative: the grid's own. attiva: the focused cell.
void DisegnaCellaSg(QPainter* painter, const QTableWidget* tabella, int col, int row, bool centro,
                    bool destro, const QRect& rettangolo, quint32 sfondo, quint32 coloreTesto,
                    int colonneFisse, bool attiva);

/// The cell drawing of the program's grids. Windows give their colours and alignment per
/// cell (grid coordinates) through stile.
class DelegatoGriglia : public QStyledItemDelegate {
    Q_OBJECT
public:
    /// Draws tabella's cells from now on; its fixed cells take the headings' look of the
    /// settings, as a grid that draws its own cells has them.
    explicit DelegatoGriglia(QTableWidget* tabella);

    std::function<StileCella(int col, int row)> stile;
    int colonneFisse = -1;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QTableWidget* m_tabella;
};

// The routines of the grid kinds over a QTableWidget; see report/griglia.h.
int UltimaRigaSg(QTableWidget* tabella, int primaColonna, int ultimaColonna);
int UltimaRigaSgMin1(QTableWidget* tabella, int primaColonna, int ultimaColonna);
bool RigaVuotaSg(QTableWidget* tabella, int riga, int primaColonna, int ultimaColonna);
void PulisciSgDa(QTableWidget* tabella, int primaRiga, int primaColonna);
void PulisciDatiSg(QTableWidget* tabella, int primaColonna);
void AllungaSg(QTableWidget* tabella, int soglia, int nuovoConteggio);
void RipetiCellaSg(QTableWidget* tabella, int primaRigaDati);
void RipetiCellaJvSgRC(QTableWidget* tabella, int colonna, int riga, int primaRigaDati);
/// The clipboard's lines and fields.
int NumeroCampiAppunti();
/// The pastes of report/griglia.h from the clipboard; a clipboard without text changes
/// nothing and says so. True when pasted.
bool IncollaAppuntiSg(QTableWidget* tabella, bool aggiungi, int primaColonna, int ultimaColonna);
bool IncollaColonnaSgRC(QTableWidget* tabella, int primaRiga, int colonna);
bool IncollaColonnaSg(QTableWidget* tabella);
QString TestoColonnaSg(QTableWidget* tabella, int primaRiga, int colonna);
/// The current column from the current row on goes to the clipboard.
void CopiaColonnaSg(QTableWidget* tabella);
void ScambiaRigheSg(QTableWidget* tabella, int riga1, int riga2);
void NumeraRigheSg(QTableWidget* tabella);
void SpostaRigaSg(QTableWidget* tabella, bool giu);
/// casella: the search box (a line edit or an editable combo box); it turns light red when
/// nothing is found.
bool CercaInSg(int primaRiga, int primaColonna, int rigaInizio, QWidget* casella,
               QTableWidget* tabella, int& colonnaTrovata, int colonnaInizio);
bool CercaInJvSg(int primaRiga, int primaColonna, int rigaInizio, QWidget* casella,
                 QTableWidget* tabella, int& colonnaTrovata, int colonnaInizio);
/// Row height and font of the program's grids; the fixed cells in the system's button face,
/// or, on a grid drawn by DelegatoGriglia, in the headings' colour and bold of the settings.
void ImpostaGrigliaSg(QTableWidget* tabella);
void ImpostaGrigliaJvSg(QTableWidget* tabella);
void PosizionaJvSg(QTableWidget* tabella, int riga, int colonna, int percentuale);
/// Sorts by one column under the wait window "Ordino Tabella".
void OrdinaColonnaSg(QTableWidget* tabella, int colonna, int primaRiga, int ultimaRiga,
                     int modoOrdine, int modoNumerico, int modoData);
/// Adds the box's text to its list when it is not blank and not listed yet.
void AggiungiVoceCombo(QComboBox* combo);

}  // namespace report::ui
