/*
 * Shared helpers for the code-grid windows: a delegate that colours each cell from the
 * phrase-search state and the row parity and marks comment rows, a bottom-up scan for the last
 * used row, and the building of a find/continue button pair. The style lambda reads the global
 * search state each time a cell is painted. After that state changes, callers must repaint the
 * grid's viewport for the colours to follow, as the codes editor does after every search or reset.
 */
#include "cashbook/ui/colori_codici.h"

#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "report/ui/griglia_widget.h"
#include "shell/ricerca_frase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

constexpr quint32 verdeTrovata = 0x00F200;
constexpr quint32 verdeRiga = 0xA6FFA6;
constexpr quint32 bianco = 0xFFFFFF;
constexpr quint32 blu = 0x800000;

QString testo(const QTableWidget* g, int riga, int col)
{
    // A cell that was never set has no item, and it reads as an empty string rather than a null
    // dereference.
    const QTableWidgetItem* i = g->item(riga, col);
    return i ? i->text() : QString();
}

}  // namespace

void ColoriGrigliaCodici(QTableWidget* griglia, quint32 pari, std::function<bool()> trovataQui)
{
    auto* d = new report::ui::DelegatoGriglia(griglia);
    // The code column is drawn as a fixed one, though its cells stay the grid's own.
    d->colonneFisse = 1;
    // The lambda captures the grid and the even-row colour by value and takes ownership of the
    // callback, so the delegate keeps working after this function returns. Rows come numbered as
    // the delegate gives them, and the table row is read at riga - 1.
    d->stile = [griglia, pari, qui = std::move(trovataQui)](int col, int riga) {
        report::ui::StileCella s;
        const shell::StatoRicercaFrase& r = shell::statoRicercaFrase();
        // The bright and light green need three things: a callback, the callback saying the hit is
        // in this grid, and the painted row matching the found row. A null callback never
        // highlights.
        if (qui && qui() && riga == r.rigaTrovata)
            s.sfondo = col == r.colonnaTrovata ? verdeTrovata : verdeRiga;
        else
            s.sfondo = riga % 2 == 1 ? bianco : pari;
        // The code of the painted row is looked up one table row earlier. Any code containing an
        // uppercase X switches the text to the blu colour, whatever the background.
        if (testo(griglia, riga - 1, 0).contains(u'X'))
            s.testo = blu;
        return s;
    };
    griglia->setItemDelegate(d);
}

int UltimaRigaUsata(const QTableWidget* griglia)
{
    // Counting down from rowCount means the first non-blank row met is the last one. For example,
    // ten rows with text last in table row 4 give 5.
    for (int r = griglia->rowCount(); r >= 1; --r)
        if (!base::StringaVuota(testo(griglia, r - 1, 0)) ||
            !base::StringaVuota(testo(griglia, r - 1, 1)))
            return r;
    return 0;
}

PulsantiRicerca AggiungiPulsantiRicerca(QWidget* padre, QHBoxLayout* riga, const QString& etichetta,
                                        const QString& suffisso)
{
    PulsantiRicerca p;
    p.trova = base::ui::makeButton(padre, u"Button_trov"_s + suffisso, u"Trova"_s);
    p.succ = base::ui::makeButton(padre, u"Button_succ"_s + suffisso, u"Succ."_s);
    // Continue has nothing to continue until a search has found something, and the caller enables
    // it after a hit.
    p.succ->setEnabled(false);
    riga->addWidget(p.trova);
    riga->addWidget(p.succ);
    riga->addWidget(new QLabel(etichetta, padre));
    return p;
}

}  // namespace cashbook::ui
