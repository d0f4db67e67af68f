/*
 * Adapts QTableWidget grids to the shared column-width logic and records which kind of widths a
 * grid currently has. The accessors express the widget in grid terms: row 0 is the headings,
 * widths are less the grid line, and fixed rows and columns come from dynamic properties.
 * AdattaColonneSgMax copies the widths into a GrigliaColonne, lets AdattaColonne work on it and
 * writes back only the columns it changed. LoadColJvSg, SaveColJvSg and CancellaColJvSg go through
 * the saved-layout functions and set the "marcaLayout" property, which AdattaColonneJvSgSe reads
 * so that it leaves a loaded layout alone.
 */
#include "shell/ui/colonne_griglia.h"

#include "shell/colonne.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

const char* const proprietaMarca = "marcaLayout";

// A grid without the property gets an invalid QVariant and so the default: 0 fixed columns, 1
// fixed row and mark 0.
int proprietaIntera(const QTableWidget* griglia, const char* nome, int predefinito)
{
    const QVariant v = griglia->property(nome);
    return v.isValid() ? v.toInt() : predefinito;
}

}  // namespace

QString testoCella(const QTableWidget* griglia, int colonna, int riga)
{
    // Row 0 is the heading row; grid row 3, for example, reads table row 2.
    if (riga == 0) {
        const QTableWidgetItem* intestazione = griglia->horizontalHeaderItem(colonna);
        return intestazione ? intestazione->text() : QString();
    }
    const QTableWidgetItem* item = griglia->item(riga - 1, colonna);
    return item ? item->text() : QString();
}

int righeGriglia(const QTableWidget* griglia)
{
    // One more for the heading row: a table of 10 rows is a grid of 11.
    return griglia->rowCount() + 1;
}

int colonneFisse(const QTableWidget* griglia)
{
    return proprietaIntera(griglia, "colonneFisse", 0);
}

int righeFisse(const QTableWidget* griglia)
{
    return proprietaIntera(griglia, "righeFisse", 1);
}

int larghezzaColonna(const QTableWidget* griglia, int colonna)
{
    // A section of 81 pixels gives a column width of 80; a zero section gives 0 rather than -1.
    return std::max(0, griglia->columnWidth(colonna) - 1);
}

void impostaLarghezzaColonna(QTableWidget* griglia, int colonna, int larghezza)
{
    // The grid line is added back, so width 80 sets an 81-pixel section; a negative width counts
    // as 0.
    const int sezione = std::max(0, larghezza) + 1;
    // The fitting gives columns of a few pixels: the header must not widen them.
    QHeaderView* intestazione = griglia->horizontalHeader();
    // The header's minimum is only ever lowered, so it ends at the smallest section set so far.
    if (intestazione->minimumSectionSize() > sezione)
        intestazione->setMinimumSectionSize(sezione);
    griglia->setColumnWidth(colonna, sezione);
}

int larghezzaClientGriglia(const QTableWidget* griglia)
{
    // The viewport's width, which excludes the scroll bar and the vertical header.
    return griglia->viewport()->width();
}

int marcaLayout(const QTableWidget* griglia)
{
    return proprietaIntera(griglia, proprietaMarca, 0);
}

void impostaMarcaLayout(QTableWidget* griglia, int marca)
{
    griglia->setProperty(proprietaMarca, marca);
}

void AdattaColonneSgMax(QTableWidget* griglia, int primaColonna, int ultimaColonna, int primaRiga,
                        int ultimaRiga, int colonnaAssorbe, int limiteCaratteri, bool allarga)
{
    GrigliaColonne g;
    g.righe = righeGriglia(griglia);
    g.larghezzaClient = larghezzaClientGriglia(griglia);
    for (int c = 0; c < griglia->columnCount(); ++c)
        g.larghezze.push_back(larghezzaColonna(griglia, c));
    // Cells are read on demand through testoCella, so the fitting sees the headings as row 0.
    g.cella = [griglia](int c, int r) { return testoCella(griglia, c, r); };
    const QFontMetrics metriche(griglia->font());
    // metriche is captured by reference, so g.misura is valid only during this call.
    g.misura = [&metriche](const QString& testo) { return metriche.horizontalAdvance(testo); };
    // The widths before the fitting are kept so that only the changed columns are written back,
    // since each write resizes a section and may lower the header's minimum.
    const std::vector<int> prima = g.larghezze;
    AdattaColonne(g, primaColonna, ultimaColonna, primaRiga, ultimaRiga, colonnaAssorbe,
                  limiteCaratteri, allarga);
    for (int c = 0; c < int(g.larghezze.size()); ++c) {
        if (g.larghezze[c] != prima[c])
            impostaLarghezzaColonna(griglia, c, g.larghezze[c]);
    }
}

void AdattaColonneSg(QTableWidget* griglia, int primaColonna, int ultimaColonna, int primaRiga,
                     int ultimaRiga, int colonnaAssorbe, bool allarga)
{
    AdattaColonneSgMax(griglia, primaColonna, ultimaColonna, primaRiga, ultimaRiga, colonnaAssorbe,
                       0, allarga);
}

// The Jv variants run the same fitting as AdattaColonneSgMax and AdattaColonneSg.
void AdattaColonneJvSgMax(QTableWidget* griglia, int primaColonna, int ultimaColonna, int primaRiga,
                          int ultimaRiga, int colonnaAssorbe, int limiteCaratteri, bool allarga)
{
    AdattaColonneSgMax(griglia, primaColonna, ultimaColonna, primaRiga, ultimaRiga, colonnaAssorbe,
                       limiteCaratteri, allarga);
}

void AdattaColonneJvSg(QTableWidget* griglia, int primaColonna, int ultimaColonna, int primaRiga,
                       int ultimaRiga, int colonnaAssorbe, bool allarga)
{
    AdattaColonneSgMax(griglia, primaColonna, ultimaColonna, primaRiga, ultimaRiga, colonnaAssorbe,
                       0, allarga);
}

void AdattaColonneJvSgTutte(QTableWidget* griglia)
{
    // The -1 ends and the -1 absorbing column, with allarga false, ask for the whole grid without
    // stretching.
    AdattaColonneSgMax(griglia, 0, -1, 0, -1, -1, 0, false);
}

void AdattaColonneJvSgSe(QTableWidget* griglia)
{
    // Mark 1, a saved layout, blocks the fitting; marks 0 (never marked) and 2 (automatic widths)
    // both fit.
    if (marcaLayout(griglia) != 1)
        AdattaColonneJvSgTutte(griglia);
}

void AllargaColonnaPerTesti(QTableWidget* griglia, int colonna, const QStringList& testi)
{
    const QFontMetrics fm = griglia->fontMetrics();
    // The item's text margins, as the view's own fitting counts them.
    const int margine =
        2 * (griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, griglia) + 1) + 2;
    int larghezza = 0;
    for (const QString& t : testi)
        larghezza = std::max(larghezza, fm.horizontalAdvance(t) + margine);
    // The column is only widened. This sets the section width directly, without
    // impostaLarghezzaColonna's grid-line adjustment.
    if (griglia->columnWidth(colonna) < larghezza)
        griglia->setColumnWidth(colonna, larghezza);
}

bool LoadColJvSg(QTableWidget* griglia, const QString& nome)
{
    // Passes the column count, the client width and the header's default section converted to a
    // column width.
    const LayoutColonne layout =
        CaricaLayoutColonne(nome, griglia->columnCount(), larghezzaClientGriglia(griglia),
                            std::max(0, griglia->horizontalHeader()->defaultSectionSize() - 1));
    // Every width the layout returns is applied, whether or not the load succeeded.
    for (int c = 0; c < int(layout.larghezze.size()); ++c)
        impostaLarghezzaColonna(griglia, c, layout.larghezze[c]);
    // A failed load marks the grid 2, so AdattaColonneJvSgSe will fit it afterwards.
    impostaMarcaLayout(griglia, layout.ok ? 1 : 2);
    return layout.ok;
}

void SaveColJvSg(QTableWidget* griglia, const QString& nome)
{
    std::vector<int> larghezze;
    for (int c = 0; c < griglia->columnCount(); ++c)
        larghezze.push_back(larghezzaColonna(griglia, c));
    (void)SalvaLayoutColonne(nome, larghezze);
    // The grid is marked 1 whatever SalvaLayoutColonne returned.
    impostaMarcaLayout(griglia, 1);
}

void CancellaColJvSg(QTableWidget* griglia, const QString& nome)
{
    CancellaLayoutColonne(nome);
    // Marked 2, so the next AdattaColonneJvSgSe fits the columns again.
    impostaMarcaLayout(griglia, 2);
}

}  // namespace shell::ui
