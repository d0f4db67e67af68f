/*
 * Lets the report module's grid routines work on a QTableWidget by addressing it as one (col,row)
 * grid whose row 0 and column 0 can be the fixed part. GrigliaWidget maps those coordinates onto
 * the widget's corner, header items and body items. The fixed counts are stored as dynamic
 * properties on the table and read each time a GrigliaWidget is constructed, so the free-function
 * wrappers build a fresh, short-lived GrigliaWidget per call. DelegatoGriglia draws body cells
 * through DisegnaCellaSg with colours from its stile callback, and two event filters draw the
 * corner button and the header sections the same way. The clipboard, search and sort wrappers add
 * the user-facing parts: a warning when nothing was pasted, a search box coloured on failure, and
 * a wait window during a sort.
 */
#include "report/ui/griglia_widget.h"

#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/testo.h"
#include "report/ordina.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_messaggio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// Names of the dynamic properties kept on the table itself, so any GrigliaWidget built later over
// the same table sees the same fixed part and corner text.
const char* const proprietaRigheFisse = "vvoRigheFisse";
const char* const proprietaColonneFisse = "vvoColonneFisse";
const char* const proprietaAngolo = "vvoAngolo";

// An unset property yields predefinito; for a table never passed to impostaParteFissa the
// constructor's defaults give one fixed row and no fixed column.
int proprieta(const QTableWidget* tabella, const char* nome, int predefinito)
{
    const QVariant v = tabella->property(nome);
    return v.isValid() ? v.toInt() : predefinito;
}

// A cell that never received an item reads as an empty string, so absent items and empty text look
// the same to the grid routines.
QString testoItem(const QTableWidgetItem* item)
{
    return item ? item->text() : QString();
}

const QString nomeCarattereGriglie = u"Arial"_s;

// Qt's corner button paints an empty header section; this paints it with the corner's text.
class PittoreAngolo : public QObject {
public:
    // Parented to the corner button, so the filter is destroyed together with the button.
    PittoreAngolo(QTableWidget* tabella, QAbstractButton* angolo)
        : QObject(angolo), m_tabella(tabella), m_angolo(angolo)
    {
        angolo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // Only the corner's paint events are taken over; everything else goes on to the button
        // unchanged.
        if (oggetto != m_angolo || evento->type() != QEvent::Paint)
            return false;
        QStyleOptionHeader opzione;
        opzione.initFrom(m_angolo);
        opzione.state |= QStyle::State_Raised;
        opzione.rect = m_angolo->rect();
        opzione.position = QStyleOptionHeader::OnlyOneSection;
        QStylePainter pittore(m_angolo);
        pittore.setFont(m_tabella->horizontalHeader()->font());
        pittore.drawControl(QStyle::CE_HeaderSection, opzione);
        // On a grid that gives its cells' look, the corner is a heading cell like the others.
        const auto* delegato = qobject_cast<const DelegatoGriglia*>(m_tabella->itemDelegate());
        // Passing -1 as colonneFisse makes DisegnaCellaSg use the grid's own fixed count; the
        // rectangle shrinks by one pixel so the border drawn by CE_HeaderSection stays visible.
        if (delegato && delegato->stile) {
            const StileCella s = delegato->stile(0, 0);
            DisegnaCellaSg(&pittore, m_tabella, 0, 0, s.centro, s.destro,
                           opzione.rect.adjusted(0, 0, -1, -1), s.sfondo, s.testo, -1, false);
            return true;
        }
        // The text as in the other heading cells: at the left margin.
        opzione.rect.setLeft(opzione.rect.left() + base::impostazioni().MargineSxTab + 2);
        opzione.text = m_tabella->property(proprietaAngolo).toString();
        opzione.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        pittore.drawControl(QStyle::CE_HeaderLabel, opzione);
        // Returning true stops the button's own paint, which would cover the text with an empty
        // section.
        return true;
    }

private:
    QTableWidget* m_tabella;
    QAbstractButton* m_angolo;
};

// The corner is found by Qt's internal class name among the table's direct children; when none is
// found the corner is left as Qt draws it.
void mostraAngolo(QTableWidget* tabella)
{
    QAbstractButton* angolo = nullptr;
    for (auto* b : tabella->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->inherits("QTableCornerButton"))
            angolo = b;
    if (!angolo)
        return;
    // At most one painter per corner, so setting the corner text repeatedly never stacks filters;
    // update() repaints with the new text.
    if (!angolo->findChild<PittoreAngolo*>(QString(), Qt::FindDirectChildrenOnly))
        new PittoreAngolo(tabella, angolo);
    angolo->update();
}

// The fixed cells are the headers: in the settings' headings colour, bold when asked, on a grid
// that draws its own cells; in the system's button face on any other.
void stileIntestazioni(QTableWidget* tabella)
{
    const base::Impostazioni& imp = base::impostazioni();
    // True only when the table's delegate is a DelegatoGriglia; that choice sets the background
    // colour and whether bold is allowed.
    const bool disegnata = qobject_cast<const DelegatoGriglia*>(tabella->itemDelegate()) != nullptr;
    const QColor sfondo =
        shell::ui::coloreQt(disegnata ? imp.ColoreIntestTabelle : report::ColoreFaccia);
    // The first arg() call fills %1 to %3, %3 being a darker face colour used for the section
    // lines; the second fills %4 with the margin.
    const QString stile =
        u"QHeaderView::section { background-color: %1; font-weight: %2; "
        "border: 0px; border-right: 1px solid %3; border-bottom: 1px solid %3; "
        "padding-left: %4px; }"_s
            .arg(sfondo.name(), disegnata && imp.IntestNerettoOk ? u"bold"_s : u"normal"_s,
                 shell::ui::coloreQt(report::ColoreFaccia).darker(130).name())
            .arg(imp.MargineSxTab + 2);
    tabella->horizontalHeader()->setStyleSheet(stile);
    tabella->verticalHeader()->setStyleSheet(stile);
    // Headings start at the cells' left margin, and the heading of the current column keeps
    // its normal weight.
    tabella->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without this, Qt would highlight the header section of the current row and column.
    tabella->horizontalHeader()->setHighlightSections(false);
    tabella->verticalHeader()->setHighlightSections(false);
}

}  // namespace

// The counts are clamped to 0..1, so the mapping below only has to handle a single fixed row and a
// single fixed column.
GrigliaWidget::GrigliaWidget(QTableWidget* tabella)
    : m_tabella(tabella),
      m_righeFisse(std::clamp(proprieta(tabella, proprietaRigheFisse, 1), 0, 1)),
      m_colonneFisse(std::clamp(proprieta(tabella, proprietaColonneFisse, 0), 0, 1))
{
    Q_ASSERT(tabella);
}

// Counts include the fixed part: 10 widget rows under a heading row report 11.
int GrigliaWidget::rowCount() const
{
    return m_tabella->rowCount() + m_righeFisse;
}

int GrigliaWidget::colCount() const
{
    return m_tabella->columnCount() + m_colonneFisse;
}

// Requests smaller than the fixed part clamp to 0: with one fixed row, setRowCount(1) leaves the
// widget with no data rows.
void GrigliaWidget::setRowCount(int righe)
{
    m_tabella->setRowCount(std::max(righe - m_righeFisse, 0));
}

void GrigliaWidget::setColCount(int colonne)
{
    m_tabella->setColumnCount(std::max(colonne - m_colonneFisse, 0));
}

// Out-of-range coordinates read as empty. With one fixed row and one fixed column, (0,0) is the
// corner property, (3,0) horizontal header item 2, (0,5) vertical header item 4, and (3,5)
// item(4,2).
QString GrigliaWidget::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= colCount() || row >= rowCount())
        return {};
    if (row < m_righeFisse && col < m_colonneFisse)
        return m_tabella->property(proprietaAngolo).toString();
    if (row < m_righeFisse)
        return testoItem(m_tabella->horizontalHeaderItem(col - m_colonneFisse));
    if (col < m_colonneFisse)
        return testoItem(m_tabella->verticalHeaderItem(row - m_righeFisse));
    return testoItem(m_tabella->item(row - m_righeFisse, col - m_colonneFisse));
}

// Coordinates outside the grid are ignored silently.
void GrigliaWidget::setCell(int col, int row, const QString& testo)
{
    if (col < 0 || row < 0 || col >= colCount() || row >= rowCount())
        return;
    if (row < m_righeFisse && col < m_colonneFisse) {
        m_tabella->setProperty(proprietaAngolo, testo);
        // The corner text lives in a property, and the corner button is repainted through
        // PittoreAngolo, because Qt itself never paints text there.
        mostraAngolo(m_tabella);
        return;
    }
    if (row < m_righeFisse) {
        const int c = col - m_colonneFisse;
        if (QTableWidgetItem* item = m_tabella->horizontalHeaderItem(c))
            item->setText(testo);
        else
            m_tabella->setHorizontalHeaderItem(c, new QTableWidgetItem(testo));
        return;
    }
    if (col < m_colonneFisse) {
        const int r = row - m_righeFisse;
        if (QTableWidgetItem* item = m_tabella->verticalHeaderItem(r))
            item->setText(testo);
        else
            m_tabella->setVerticalHeaderItem(r, new QTableWidgetItem(testo));
        return;
    }
    const int r = row - m_righeFisse;
    const int c = col - m_colonneFisse;
    // Empty text on a cell that has no item creates nothing, so clearing a range does not fill the
    // table with empty items.
    if (QTableWidgetItem* item = m_tabella->item(r, c))
        item->setText(testo);
    else if (!testo.isEmpty())
        m_tabella->setItem(r, c, new QTableWidgetItem(testo));
}

// With no current cell, currentRow() is -1 and this reports the first data row instead, for
// example row 1 when there is one fixed row.
int GrigliaWidget::row() const
{
    return std::max(m_tabella->currentRow(), 0) + m_righeFisse;
}

int GrigliaWidget::col() const
{
    return std::max(m_tabella->currentColumn(), 0) + m_colonneFisse;
}

// Targets inside the fixed part clamp to the first data row or column; targets past the end leave
// the current cell unchanged.
void GrigliaWidget::setCurrent(int col, int row)
{
    const int r = std::max(row - m_righeFisse, 0);
    const int c = std::max(col - m_colonneFisse, 0);
    if (r < m_tabella->rowCount() && c < m_tabella->columnCount())
        m_tabella->setCurrentCell(r, c);
}

// Any row in the fixed part, any row out of range, or equal rows go to Griglia::swapRows instead
// of the item-moving path below.
void GrigliaWidget::swapRows(int riga1, int riga2, int primaColonna)
{
    if (riga1 < m_righeFisse || riga2 < m_righeFisse || riga1 >= rowCount() ||
        riga2 >= rowCount() || riga1 == riga2) {
        Griglia::swapRows(riga1, riga2, primaColonna);
        return;
    }
    // Data rows change places item by item, keeping each item's own colours and flags.
    const int r1 = riga1 - m_righeFisse;
    const int r2 = riga2 - m_righeFisse;
    // In a fixed column only the vertical header text is swapped, through cell and setCell.
    for (int c = std::max(primaColonna, 0); c < colCount(); ++c) {
        if (c < m_colonneFisse) {
            const QString a = cell(c, riga1);
            setCell(c, riga1, cell(c, riga2));
            setCell(c, riga2, a);
            continue;
        }
        const int k = c - m_colonneFisse;
        // takeItem removes each item from the table, and setItem then hands it to the other row;
        // when one side had no item, that row's cell ends up empty.
        QTableWidgetItem* a = m_tabella->takeItem(r1, k);
        QTableWidgetItem* b = m_tabella->takeItem(r2, k);
        if (b)
            m_tabella->setItem(r1, k, b);
        if (a)
            m_tabella->setItem(r2, k, a);
    }
}

// The stored counts are clamped to 0..1, while header visibility follows the raw values; both
// agree on whether a fixed part exists.
void impostaParteFissa(QTableWidget* tabella, int righeFisse, int colonneFisse)
{
    tabella->setProperty(proprietaRigheFisse, std::clamp(righeFisse, 0, 1));
    tabella->setProperty(proprietaColonneFisse, std::clamp(colonneFisse, 0, 1));
    tabella->horizontalHeader()->setVisible(righeFisse > 0);
    tabella->verticalHeader()->setVisible(colonneFisse > 0);
}

// Negative coordinates draw nothing, and colonneFisse < 0 means the grid's own count. The
// background comes from aspettoCella; the text colour is used as given.
void DisegnaCellaSg(QPainter* painter, const QTableWidget* tabella, int col, int row, bool centro,
                    bool destro, const QRect& rettangolo, quint32 sfondo, quint32 coloreTesto,
                    int colonneFisse, bool attiva)
{
    if (row < 0 || col < 0)
        return;
    // The cast only serves GrigliaWidget's constructor; this function only reads through it.
    GrigliaWidget griglia(const_cast<QTableWidget*>(tabella));
    const int fisse = colonneFisse < 0 ? griglia.fixedCols() : colonneFisse;
    // The widget must have a current row, because griglia.row() reports the first data row when it
    // has none, and that row would otherwise be shown as current.
    const bool rigaCorrente = row == griglia.row() && tabella->currentRow() >= 0;
    const report::AspettoCella aspetto =
        report::aspettoCella(col, row, griglia.fixedRows(), fisse, attiva, rigaCorrente, sfondo);

    painter->save();
    QFont carattere = tabella->font();
    carattere.setBold(aspetto.neretto);
    painter->setFont(carattere);
    painter->fillRect(rettangolo, shell::ui::coloreQt(aspetto.sfondo));
    painter->setPen(shell::ui::coloreQt(coloreTesto));

    const QString testo = griglia.cell(col, row);
    const QFontMetrics metriche(carattere);
    const int larghezza = metriche.horizontalAdvance(testo);
    // right()+1 turns QRect's inclusive right edge into the exclusive end that posizioneTestoCella
    // receives.
    const int x = report::posizioneTestoCella(rettangolo.left(), rettangolo.right() + 1, larghezza,
                                              centro, destro);
    // Baseline for vertical centring: a 20-pixel cell with a 14-pixel font and an ascent of 11
    // gives top+3+11 = top+14; text taller than the cell starts at the top.
    const int y = rettangolo.top() + std::max((rettangolo.height() - metriche.height()) / 2, 0) +
                  metriche.ascent();
    // The clip keeps long text inside its cell; save and restore undo the font, pen and clip for
    // the caller.
    painter->setClipRect(rettangolo);
    painter->drawText(x, y, testo);
    painter->restore();
}

namespace {

// Qt's headers write every heading from the left margin in one colour; on a grid that gives its
// cells' look, each heading is drawn again over its section as the other cells are, placed and
// coloured as the grid asks.
class PittoreIntestazioni : public QObject {
public:
    // Parented to the delegate, so it is destroyed with it; it watches both header viewports.
    PittoreIntestazioni(DelegatoGriglia* delegato, QTableWidget* tabella)
        : QObject(delegato), m_delegato(delegato), m_tabella(tabella)
    {
        tabella->horizontalHeader()->viewport()->installEventFilter(this);
        tabella->verticalHeader()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // m_dentro lets the forwarded event below pass; the override also stops when the table's
        // delegate has been replaced or has no stile.
        if (m_dentro || evento->type() != QEvent::Paint ||
            m_tabella->itemDelegate() != m_delegato || !m_delegato->stile)
            return false;
        QHeaderView* intestazione = nullptr;
        for (QHeaderView* h : {m_tabella->horizontalHeader(), m_tabella->verticalHeader()})
            if (oggetto == h->viewport())
                intestazione = h;
        if (!intestazione)
            return false;
        // The header paints its sections and lines first; the headings go over them.
        m_dentro = true;
        // Forwarding the same paint event while m_dentro is set lets the header paint its sections
        // and lines first, so the headings are drawn on top.
        QCoreApplication::sendEvent(oggetto, evento);
        m_dentro = false;
        ridisegna(intestazione);
        // The event has already been delivered once, so it is consumed here.
        return true;
    }

private:
    void ridisegna(QHeaderView* intestazione) const
    {
        const GrigliaWidget griglia(m_tabella);
        const bool orizzontale = intestazione->orientation() == Qt::Horizontal;
        QWidget* vista = intestazione->viewport();
        const int lunghezza = orizzontale ? vista->width() : vista->height();
        // The visible range comes from the first and last pixels; when the last pixel lies past
        // the final section, visualIndexAt returns -1 and drawing runs to the last section.
        const int primo = std::max(intestazione->visualIndexAt(0), 0);
        int ultimo = intestazione->visualIndexAt(lunghezza - 1);
        if (ultimo < 0)
            ultimo = intestazione->count() - 1;
        QPainter pittore(vista);
        for (int v = primo; v <= ultimo; ++v) {
            const int logico = intestazione->logicalIndex(v);
            if (logico < 0 || intestazione->isSectionHidden(logico))
                continue;
            // A horizontal section is row 0 of the grid, shifted by the fixed columns; a vertical
            // section is column 0, shifted by the fixed rows.
            const int col = orizzontale ? logico + griglia.fixedCols() : 0;
            const int row = orizzontale ? 0 : logico + griglia.fixedRows();
            const StileCella s = m_delegato->stile(col, row);
            const int inizio = intestazione->sectionViewportPosition(logico);
            const int misura = intestazione->sectionSize(logico);
            const QRect sezione = orizzontale ? QRect(inizio, 0, misura, vista->height())
                                              : QRect(0, inizio, vista->width(), misura);
            // The section's right and bottom lines stay.
            DisegnaCellaSg(&pittore, m_tabella, col, row, s.centro, s.destro,
                           sezione.adjusted(0, 0, -1, -1), s.sfondo, s.testo, -1, false);
        }
    }

    const DelegatoGriglia* m_delegato;
    QTableWidget* m_tabella;
    bool m_dentro = false;
};

}  // namespace

// Constructing the delegate installs it on the table, restyles the headers for drawn cells and
// attaches the header painter; the table owns it as its parent.
DelegatoGriglia::DelegatoGriglia(QTableWidget* tabella)
    : QStyledItemDelegate(tabella), m_tabella(tabella)
{
    tabella->setItemDelegate(this);
    stileIntestazioni(tabella);
    new PittoreIntestazioni(this, tabella);
    // The current row is drawn highlighted whole; Qt repaints only the two current cells.
    connect(tabella->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [tabella](const QModelIndex& ora, const QModelIndex& prima) {
                // A move inside the same row needs nothing more, since Qt already repaints the two
                // cells involved.
                if (ora.row() != prima.row())
                    tabella->viewport()->update();
            });
}

void DelegatoGriglia::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const GrigliaWidget griglia(m_tabella);
    // Model indexes do not count the fixed part, so they are shifted into grid coordinates before
    // stile and DisegnaCellaSg see them.
    const int col = index.column() + griglia.fixedCols();
    const int row = index.row() + griglia.fixedRows();
    const StileCella s = stile ? stile(col, row) : StileCella{};
    // The cell is drawn as active only when it is the current cell and has focus.
    const bool attiva = index.row() == m_tabella->currentRow() &&
                        index.column() == m_tabella->currentColumn() &&
                        (option.state & QStyle::State_HasFocus);
    // The delegate's colonneFisse field is passed as it stands; a negative value makes
    // DisegnaCellaSg use the grid's own count.
    DisegnaCellaSg(painter, m_tabella, col, row, s.centro, s.destro, option.rect, s.sfondo, s.testo,
                   colonneFisse, attiva);
}

// This and the wrappers below wrap the table in a GrigliaWidget, so each report routine works in
// grid coordinates that include the fixed row and column.
int UltimaRigaSg(QTableWidget* tabella, int primaColonna, int ultimaColonna)
{
    return report::UltimaRigaSg(GrigliaWidget(tabella), primaColonna, ultimaColonna);
}

int UltimaRigaSgMin1(QTableWidget* tabella, int primaColonna, int ultimaColonna)
{
    return report::UltimaRigaSgMin1(GrigliaWidget(tabella), primaColonna, ultimaColonna);
}

bool RigaVuotaSg(QTableWidget* tabella, int riga, int primaColonna, int ultimaColonna)
{
    return report::RigaVuotaSg(GrigliaWidget(tabella), riga, primaColonna, ultimaColonna);
}

void PulisciSgDa(QTableWidget* tabella, int primaRiga, int primaColonna)
{
    GrigliaWidget g(tabella);
    report::PulisciSgDa(g, primaRiga, primaColonna);
}

void PulisciDatiSg(QTableWidget* tabella, int primaColonna)
{
    GrigliaWidget g(tabella);
    report::PulisciDatiSg(g, primaColonna);
}

void AllungaSg(QTableWidget* tabella, int soglia, int nuovoConteggio)
{
    GrigliaWidget g(tabella);
    report::AllungaSg(g, soglia, nuovoConteggio);
}

void RipetiCellaSg(QTableWidget* tabella, int primaRigaDati)
{
    GrigliaWidget g(tabella);
    report::RipetiCellaSg(g, primaRigaDati);
}

void RipetiCellaJvSgRC(QTableWidget* tabella, int colonna, int riga, int primaRigaDati)
{
    GrigliaWidget g(tabella);
    report::RipetiCellaJvSgRC(g, colonna, riga, primaRigaDati);
}

namespace {

// Splitting the clipboard text into rows is left to report::righeAppunti.
QStringList righeDegliAppunti()
{
    return report::righeAppunti(QApplication::clipboard()->text());
}

// Passes the result through, warning the user when nothing was pasted.
bool incollato(bool fatto)
{
    if (!fatto)
        base::AvvisoTr(u"Negli appunti non c'è testo da incollare"_s);
    return fatto;
}

}  // namespace

int NumeroCampiAppunti()
{
    return report::NumeroCampiAppunti(righeDegliAppunti());
}

bool IncollaAppuntiSg(QTableWidget* tabella, bool aggiungi, int primaColonna, int ultimaColonna)
{
    GrigliaWidget g(tabella);
    return incollato(
        report::IncollaAppuntiSg(g, righeDegliAppunti(), aggiungi, primaColonna, ultimaColonna));
}

bool IncollaColonnaSgRC(QTableWidget* tabella, int primaRiga, int colonna)
{
    GrigliaWidget g(tabella);
    return incollato(report::IncollaColonnaSgRC(g, righeDegliAppunti(), primaRiga, colonna));
}

bool IncollaColonnaSg(QTableWidget* tabella)
{
    GrigliaWidget g(tabella);
    return incollato(report::IncollaColonnaSg(g, righeDegliAppunti()));
}

QString TestoColonnaSg(QTableWidget* tabella, int primaRiga, int colonna)
{
    return report::TestoColonnaSg(GrigliaWidget(tabella), primaRiga, colonna);
}

// The copied column text starts at the current cell's row and column.
void CopiaColonnaSg(QTableWidget* tabella)
{
    const GrigliaWidget g(tabella);
    QApplication::clipboard()->setText(report::TestoColonnaSg(g, g.row(), g.col()));
}

void ScambiaRigheSg(QTableWidget* tabella, int riga1, int riga2)
{
    GrigliaWidget g(tabella);
    report::ScambiaRigheSg(g, riga1, riga2);
}

void NumeraRigheSg(QTableWidget* tabella)
{
    GrigliaWidget g(tabella);
    report::NumeraRigheSg(g);
}

void SpostaRigaSg(QTableWidget* tabella, bool giu)
{
    GrigliaWidget g(tabella);
    report::SpostaRigaSg(g, giu);
}

namespace {

// Only line edits and combo boxes supply text; any other widget searches for an empty string.
QString testoCasella(const QWidget* casella)
{
    if (const auto* linea = qobject_cast<const QLineEdit*>(casella))
        return linea->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(casella))
        return combo->currentText();
    return {};
}

// For an editable combo the inner line edit is coloured, since that is the part that shows the
// text; without a failure the application's base colour is restored.
void coloraCasella(QWidget* casella, bool fallita)
{
    if (!casella)
        return;
    QWidget* campo = casella;
    if (auto* combo = qobject_cast<QComboBox*>(casella); combo && combo->lineEdit())
        campo = combo->lineEdit();
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, fallita ? shell::ui::coloreQt(report::ColoreRicercaFallita)
                                       : QApplication::palette().color(QPalette::Base));
    campo->setPalette(p);
}

bool cercaConCasella(bool jv, int primaRiga, int primaColonna, int rigaInizio, QWidget* casella,
                     QTableWidget* tabella, int& colonnaTrovata, int colonnaInizio)
{
    // Clearing first removes the colour left by an earlier failed search.
    coloraCasella(casella, false);
    GrigliaWidget g(tabella);
    const QString testo = testoCasella(casella);
    const bool trovato = jv ? report::CercaInJvSg(primaRiga, primaColonna, rigaInizio, testo, g,
                                                  colonnaTrovata, colonnaInizio)
                            : report::CercaInSg(primaRiga, primaColonna, rigaInizio, testo, g,
                                                colonnaTrovata, colonnaInizio);
    // On success the view scrolls to the current item, if it has one.
    if (trovato) {
        if (QTableWidgetItem* item = tabella->currentItem())
            tabella->scrollToItem(item);
        tabella->viewport()->update();
    } else if (!testo.isEmpty()) {
        coloraCasella(casella, true);
    }
    return trovato;
}

}  // namespace

bool CercaInSg(int primaRiga, int primaColonna, int rigaInizio, QWidget* casella,
               QTableWidget* tabella, int& colonnaTrovata, int colonnaInizio)
{
    return cercaConCasella(false, primaRiga, primaColonna, rigaInizio, casella, tabella,
                           colonnaTrovata, colonnaInizio);
}

bool CercaInJvSg(int primaRiga, int primaColonna, int rigaInizio, QWidget* casella,
                 QTableWidget* tabella, int& colonnaTrovata, int colonnaInizio)
{
    return cercaConCasella(true, primaRiga, primaColonna, rigaInizio, casella, tabella,
                           colonnaTrovata, colonnaInizio);
}

namespace {

// The row height is applied only when report::AltezzaRigaValida allows it, and the minimum section
// size drops to 1 so Qt does not raise small heights. The font grows when an increase is set; with
// riportaBase it returns to the base size when CarattereTabelle is 0.
void applicaAspetto(QTableWidget* tabella, bool riportaBase)
{
    const base::Impostazioni& imp = base::impostazioni();
    if (report::AltezzaRigaValida()) {
        tabella->verticalHeader()->setMinimumSectionSize(1);
        tabella->verticalHeader()->setDefaultSectionSize(imp.AltezzaRigheTab);
    }
    const int aumento = report::AumentoCarattereGriglie();
    QFont carattere = tabella->font();
    if (aumento > 0) {
        carattere.setFamily(nomeCarattereGriglie);
        carattere.setPointSize(report::CarattereBaseGriglie + aumento);
        tabella->setFont(carattere);
    } else if (riportaBase && imp.CarattereTabelle == 0 &&
               carattere.pointSize() != report::CarattereBaseGriglie) {
        carattere.setFamily(nomeCarattereGriglie);
        carattere.setPointSize(report::CarattereBaseGriglie);
        tabella->setFont(carattere);
    }

    stileIntestazioni(tabella);
}

}  // namespace

// Unlike ImpostaGrigliaJvSg, this never brings an enlarged font back to the base size.
void ImpostaGrigliaSg(QTableWidget* tabella)
{
    applicaAspetto(tabella, false);
}

void ImpostaGrigliaJvSg(QTableWidget* tabella)
{
    applicaAspetto(tabella, true);
}

// A positive riga moves to (colonna, riga); otherwise only the column changes, on the current row.
void PosizionaJvSg(QTableWidget* tabella, int riga, int colonna, int percentuale)
{
    GrigliaWidget g(tabella);
    if (riga > 0)
        g.setCurrent(colonna, riga);
    else
        g.setCurrent(colonna, g.row());
    // rigaInizioPosiziona gives the grid row to show at the top, or a negative value to leave the
    // scroll position alone.
    const int alto = report::rigaInizioPosiziona(tabella->viewport()->height(),
                                                 tabella->verticalHeader()->defaultSectionSize(),
                                                 g.row(), percentuale);
    if (alto >= 0) {
        // The grid row is turned into a widget row; a row beyond the table is not scrolled to.
        const int rigaWidget = std::max(alto - g.fixedRows(), 0);
        if (rigaWidget < tabella->rowCount())
            tabella->scrollTo(
                tabella->model()->index(rigaWidget, std::max(tabella->currentColumn(), 0)),
                QAbstractItemView::PositionAtTop);
    }
    tabella->viewport()->update();
}

namespace {

// The wait window of a sort.
class AttesaOrdinamento final : public report::ProgressoOrdinamento {
public:
    // The total is kept so that each avanza can report its progress against it.
    void inizio(int totale) override
    {
        m_totale = totale;
        shell::ui::ApriAttesaTrBarra(u"Ordino Tabella"_s, true);
    }
    void avanza(int posizione) override { shell::ui::AvanzaAttesa(posizione, m_totale); }
    void fine() override { shell::ui::ChiudiAttesa(); }

private:
    int m_totale = 0;
};

}  // namespace

void OrdinaColonnaSg(QTableWidget* tabella, int colonna, int primaRiga, int ultimaRiga,
                     int modoOrdine, int modoNumerico, int modoData)
{
    GrigliaWidget g(tabella);
    // The wait window lives on the stack for the length of one sort, and report::OrdinaColonnaSg
    // reports its progress through it.
    AttesaOrdinamento attesa;
    report::OrdinaColonnaSg(g, colonna, primaRiga, ultimaRiga, modoOrdine, modoNumerico, modoData,
                            &attesa);
}

// Blank text, as base::StringaVuota judges it, and exact case-sensitive duplicates are not added.
void AggiungiVoceCombo(QComboBox* combo)
{
    const QString testo = combo->currentText();
    if (base::StringaVuota(testo) ||
        combo->findText(testo, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    combo->addItem(testo);
}

}  // namespace report::ui
