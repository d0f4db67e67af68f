/*
 * Builds the due-date grid widget and moves its contents in and out of it. The visible texts
 * travel as a GrigliaScadenze. The file's unread text for a row travels separately, under
 * RuoloIllegibile on the amount and paid-date items: LeggiIllegibili and ScriviIllegibili carry it
 * between the items and an IllegibiliScadenze, and SeguiRighe hands it back out after rows move,
 * matching rows by their visible texts. The painter takes each cell's colours from its item, so
 * colouring a row means colouring its items.
 */
#include "docstore/ui/griglia_scaden.h"

#include "base/date.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/colonne_griglia.h"

#include <QHeaderView>

#include <deque>
#include <map>

using namespace Qt::StringLiterals;

namespace docstore::ui {

base::ui::GrigliaModificabile* NuovaGrigliaScadenze(QWidget* parent, const QString& nome)
{
    auto* t = new base::ui::GrigliaModificabile(0, NumColonneSc, parent);
    t->setObjectName(nome);
    QStringList testate;
    for (int c = 0; c < NumColonneSc; ++c)
        testate << IntestazioneScadenze(c);
    t->setHorizontalHeaderLabels(testate);
    report::ui::impostaParteFissa(t, 1, 0);
    report::ui::ImpostaGrigliaJvSg(t);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // The register draws its own cells: the painter takes its colours from the items the
    // window colours.
    auto* d = new report::ui::DelegatoGriglia(t);
    // The painter's rows run one ahead of the items' (painter row 1 is item row 0); a cell with no
    // item keeps the default style.
    d->stile = [t](int col, int row) {
        report::ui::StileCella s;
        const QTableWidgetItem* i = t->item(row - 1, col);
        if (!i)
            return s;
        // Packs a colour with red in the low byte, then green, then blue: pure red 255,0,0 gives
        // 0x0000FF.
        const auto colore = [](const QColor& c) {
            return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
        };
        // Only a brush the item was actually given is passed on; NoBrush leaves the painter's own
        // colour.
        if (i->background().style() != Qt::NoBrush)
            s.sfondo = colore(i->background().color());
        if (i->foreground().style() != Qt::NoBrush)
            s.testo = colore(i->foreground().color());
        // Only the amount column gets destro.
        s.destro = col == ColImportoSc;
        return s;
    };
    return t;
}

/// Widens the weekday and date columns to a weekday with its mark and a whole date: the
/// headings alone, all an empty register gives to measure, are narrower than what is typed.
void LarghezzeMinimeScadenze(QTableWidget* t)
{
    QStringList giorni;
    // 1 January 2024 is a Monday: a week of short names.
    for (int g = 1; g <= 7; ++g)
        giorni << base::NomeGiornoBreve(g, 1, 2024) + u" <"_s;
    QStringList date;
    // Ten dates, each of one digit repeated, from 00/00/0000 to 99/99/9999, so the widest digit in
    // the font sets the width.
    for (char16_t c = u'0'; c <= u'9'; ++c)
        date << QString(2, c) + u'/' + QString(2, c) + u'/' + QString(4, c);
    shell::ui::AllargaColonnaPerTesti(t, ColGiornoSc, giorni);
    shell::ui::AllargaColonnaPerTesti(t, ColDataSc, date);
    shell::ui::AllargaColonnaPerTesti(t, ColDataPagSc, date);
}

GrigliaScadenze LeggiGrigliaScadenze(const QTableWidget* t)
{
    // Every row and column is present; a cell with no item keeps the value the row was built with.
    GrigliaScadenze g(std::size_t(t->rowCount()));
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < NumColonneSc; ++c)
            if (const QTableWidgetItem* i = t->item(r, c))
                g[std::size_t(r)][std::size_t(c)] = i->text();
    return g;
}

IllegibiliScadenze LeggiIllegibili(const QTableWidget* t)
{
    IllegibiliScadenze ill;
    const auto testo = [t](int r, int c) {
        const QTableWidgetItem* i = t->item(r, c);
        return i ? i->data(RuoloIllegibile).toString() : QString();
    };
    // The list grows only up to the last row holding unread text: with such text only on row 2 of
    // 5, the size is 3, and an all-empty grid gives an empty list.
    for (int r = 0; r < t->rowCount(); ++r) {
        IllegibileScadenza v{testo(r, ColImportoSc), testo(r, ColDataPagSc)};
        if (v.vuoto())
            continue;
        ill.resize(std::size_t(r) + 1);
        ill[std::size_t(r)] = std::move(v);
    }
    return ill;
}

void ScriviIllegibili(QTableWidget* t, const IllegibiliScadenze& ill)
{
    for (int r = 0; r < t->rowCount(); ++r) {
        // Rows past the end of the list count as empty, so their unread text is cleared.
        const IllegibileScadenza v =
            std::size_t(r) < ill.size() ? ill[std::size_t(r)] : IllegibileScadenza{};
        for (const auto& [c, testo] :
             {std::pair{int(ColImportoSc), v.importo}, std::pair{int(ColDataPagSc), v.dataPag}}) {
            QTableWidgetItem* i = t->item(r, c);
            // No item is created just to hold nothing; an existing item loses the role when its
            // text is empty, so old unread text does not linger.
            if (!i && testo.isEmpty())
                continue;
            if (!i) {
                i = new QTableWidgetItem;
                t->setItem(r, c, i);
            }
            i->setData(RuoloIllegibile, testo.isEmpty() ? QVariant() : QVariant(testo));
        }
    }
}

void SeguiRighe(QTableWidget* t, const GrigliaScadenze& prima, const IllegibiliScadenze& ill)
{
    if (ill.empty())
        return;
    // Rows showing the same texts are alike to the user: each takes the next one's.
    std::map<RigaScadenze, std::deque<IllegibileScadenza>> perTesti;
    for (std::size_t r = 0; r < ill.size() && r < prima.size(); ++r)
        if (!ill[r].vuoto())
            perTesti[prima[r]].push_back(ill[r]);
    const GrigliaScadenze dopo = LeggiGrigliaScadenze(t);
    // A row whose texts match no earlier row, for example one the user edited, ends up empty here
    // and loses its unread text below.
    IllegibiliScadenze nuovi(dopo.size());
    for (std::size_t r = 0; r < dopo.size(); ++r)
        if (const auto it = perTesti.find(dopo[r]); it != perTesti.end() && !it->second.empty()) {
            nuovi[r] = it->second.front();
            it->second.pop_front();
        }
    ScriviIllegibili(t, nuovi);
}

}  // namespace docstore::ui
