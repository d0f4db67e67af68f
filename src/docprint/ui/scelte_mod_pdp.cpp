/*
 * Opens a picker for the current cell of a layout grid and writes the choice back into that cell.
 * ScegliCella asks SceltaColonna what kind of value the current column holds and dispatches to a
 * font, style, colour, alignment or drawing-type picker; each picker returns false on cancel and
 * leaves the grid untouched. Styles and alignments are stored as integers built by NumeroStile and
 * NumeroAllineamento, and a 0 is written as an empty cell, so a blank cell and 0 read back the
 * same. Every helper works on the grid's current row.
 */
#include "docprint/ui/scelte_mod_pdp.h"

#include "base/ui/controlli_comuni.h"
#include "docprint/valori_layout.h"
#include "report/ui/controlli_ui.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// A missing item reads as empty, and numero then turns empty or non-numeric text into 0.
QString testo(const QTableWidget* g, int colonna)
{
    const QTableWidgetItem* c = g->item(g->currentRow(), colonna);
    return c ? c->text() : QString();
}

int numero(const QTableWidget* g, int colonna)
{
    return testo(g, colonna).trimmed().toInt();
}

void scrivi(QTableWidget* g, int colonna, const QString& t)
{
    if (QTableWidgetItem* c = g->item(g->currentRow(), colonna))
        c->setText(t);
    else
        g->setItem(g->currentRow(), colonna, new QTableWidgetItem(t));
}

// 0 becomes an empty cell and 12 becomes "12".
void scriviNumero(QTableWidget* g, int colonna, int n)
{
    scrivi(g, colonna, n == 0 ? QString() : QString::number(n));
}

// A small dialog: the controls in a column, then OK and Annulla.
bool esegui(QDialog& d, QVBoxLayout* colonna)
{
    // Wide enough for its title.
    d.setMinimumWidth(d.fontMetrics().horizontalAdvance(d.windowTitle()) + 140);
    // The OK/Annulla row goes in last, below the caller's controls, and the dialog runs modally;
    // the result is true only on OK. The width set above adds 140 to the title's width, so a
    // 200-pixel title gives a 340-pixel minimum.
    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    const base::ui::OkCancelButtons b =
        base::ui::addOkCancel(riga, &d, {u"BitBtnOk"_s, u"BitBtnAnnulla"_s, u"OK"_s, u"Annulla"_s});
    QObject::connect(b.ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, &d, &QDialog::reject);
    colonna->addLayout(riga);
    return d.exec() == QDialog::Accepted;
}

// The four boxes start from the cell's number; on OK their combination is written back, even when
// nothing changed.
bool scegliStile(QTableWidget* g, int colonna, QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(u"DialogoStile"_s);
    d.setWindowTitle(u"Stile del carattere"_s);
    auto* v = new QVBoxLayout(&d);
    const StileCarattere s = StileDaNumero(numero(g, colonna));
    QCheckBox* grassetto = base::ui::makeCheckBox(&d, u"CheckGrassetto"_s, u"Grassetto"_s);
    QCheckBox* corsivo = base::ui::makeCheckBox(&d, u"CheckCorsivo"_s, u"Corsivo"_s);
    QCheckBox* sottolineato = base::ui::makeCheckBox(&d, u"CheckSottolineato"_s, u"Sottolineato"_s);
    QCheckBox* barrato = base::ui::makeCheckBox(&d, u"CheckBarrato"_s, u"Barrato"_s);
    grassetto->setChecked(s.grassetto);
    corsivo->setChecked(s.corsivo);
    sottolineato->setChecked(s.sottolineato);
    barrato->setChecked(s.barrato);
    for (QWidget* w : {grassetto, corsivo, sottolineato, barrato})
        v->addWidget(w);
    if (!esegui(d, v))
        return false;
    scriviNumero(g, colonna,
                 NumeroStile({grassetto->isChecked(), corsivo->isChecked(),
                              sottolineato->isChecked(), barrato->isChecked()}));
    return true;
}

// Radio buttons named prefisso + "_" + index; the index chosen, -1 when cancelled.
int scegliVoce(QDialog& d, QVBoxLayout* v, const QString& prefisso, const QStringList& voci,
               int scelta, QWidget* dopo = nullptr)
{
    // A scelta outside the list leaves no button checked; confirming without a choice then returns
    // scelta unchanged. dopo goes below the radios and above the buttons.
    std::vector<QRadioButton*> radio;
    for (qsizetype i = 0; i < voci.size(); ++i) {
        auto* r = new QRadioButton(voci[i], &d);
        r->setObjectName(prefisso + u"_"_s + QString::number(i));
        r->setChecked(i == scelta);
        v->addWidget(r);
        radio.push_back(r);
    }
    if (dopo)
        v->addWidget(dopo);
    if (!esegui(d, v))
        return -1;
    for (std::size_t i = 0; i < radio.size(); ++i) {
        if (radio[i]->isChecked())
            return int(i);
    }
    return scelta;
}

// The checkbox is created first but placed through scegliVoce's dopo, so it sits below the four
// choices; a cancel makes scegliVoce return -1 and leaves the cell as it was.
bool scegliAllineamento(QTableWidget* g, int colonna, QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(u"DialogoAllineamento"_s);
    d.setWindowTitle(u"Allineamento"_s);
    auto* v = new QVBoxLayout(&d);
    const Allineamento a = AllineamentoDaNumero(numero(g, colonna));
    QCheckBox* didascalia =
        base::ui::makeCheckBox(&d, u"CheckDidascalia"_s, u"Scrive la didascalia prima del dato"_s);
    didascalia->setChecked(a.didascalia);
    const int verso = scegliVoce(d, v, u"RadioAllinea"_s,
                                 {u"Predefinito"_s, u"A sinistra"_s, u"Al centro"_s, u"A destra"_s},
                                 a.verso, didascalia);
    if (verso < 0)
        return false;
    scriviNumero(g, colonna, NumeroAllineamento({verso, didascalia->isChecked()}));
    return true;
}

// Entry 0 is the fixed "0-Nessuno" and entries 1 to 6 come from NomeTipoDisegno, so the radio
// index equals the drawing type; the cell keeps the name, which TipoDaCaption turns back into the
// index checked at the start.
bool scegliTipoDisegno(QTableWidget* g, int colonna, QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(u"DialogoTipoDisegno"_s);
    d.setWindowTitle(u"Disegno"_s);
    auto* v = new QVBoxLayout(&d);
    QStringList voci{u"0-Nessuno"_s};
    for (int k = 1; k <= 6; ++k)
        voci << NomeTipoDisegno(k);
    const int tipo = scegliVoce(d, v, u"RadioDisegno"_s, voci, TipoDaCaption(testo(g, colonna)));
    if (tipo < 0)
        return false;
    scrivi(g, colonna, NomeTipoDisegno(tipo));
    return true;
}

// Uses three adjacent columns: colonna for the family, colonna + 1 for the style number, colonna +
// 2 for the size. A blank family starts as Arial and a missing or zero size as 10 points, so three
// empty cells open the dialog on Arial 10 regular.
bool scegliCarattere(QTableWidget* g, int colonna, QWidget* parent)
{
    // The font's style and size sit in the two columns after its name.
    const StileCarattere s = StileDaNumero(numero(g, colonna + 1));
    QFont iniziale(testo(g, colonna).trimmed().isEmpty() ? u"Arial"_s : testo(g, colonna));
    iniziale.setPointSize(numero(g, colonna + 2) > 0 ? numero(g, colonna + 2) : 10);
    iniziale.setBold(s.grassetto);
    iniziale.setItalic(s.corsivo);
    iniziale.setUnderline(s.sottolineato);
    iniziale.setStrikeOut(s.barrato);
    // The program's font dialog: a family known only as an alias and the style keep their names.
    QFont f = iniziale;
    if (!report::ui::SceltaCarattere(f, parent, u"FontDialog"_s))
        return false;
    scrivi(g, colonna, f.family());
    scriviNumero(g, colonna + 1, NumeroStile({f.bold(), f.italic(), f.underline(), f.strikeOut()}));
    // A font sized in pixels reports pointSize -1, which is stored as 0, an empty cell.
    scriviNumero(g, colonna + 2, f.pointSize() > 0 ? f.pointSize() : 0);
    return true;
}

// prima and scelto start equal; the colour is written only on confirmation, as a number, so colour
// 0 leaves the cell empty.
bool scegliColore(QTableWidget* g, int colonna)
{
    const int prima = numero(g, colonna);
    int scelto = prima;
    if (!report::ui::SceltaColore(prima, scelto))
        return false;
    scriviNumero(g, colonna, scelto);
    return true;
}

}  // namespace

// Returns false when there is no current row or the column has no picker (Nessuna), so only true
// means the cell may have changed.
bool ScegliCella(QTableWidget* g, int tipo, QWidget* parent)
{
    const int colonna = g->currentColumn();
    if (g->currentRow() < 0)
        return false;
    switch (SceltaColonna(tipo, colonna)) {
        case SceltaCella::Carattere:
            return scegliCarattere(g, colonna, parent);
        case SceltaCella::Stile:
            return scegliStile(g, colonna, parent);
        case SceltaCella::Colore:
            return scegliColore(g, colonna);
        case SceltaCella::Allineamento:
            return scegliAllineamento(g, colonna, parent);
        case SceltaCella::TipoDisegno:
            return scegliTipoDisegno(g, colonna, parent);
        case SceltaCella::Nessuna:
            break;
    }
    return false;
}

}  // namespace docprint::ui
