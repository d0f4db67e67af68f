/*
 * Prints the monthly sheet as a text report or as a table through the grid print parameters, and
 * prints a row's receipt line by line on a QPrinter. StampaScheda recalculates the totals first.
 * It then repeats while the print dialogs switch the mode through
 * base::ultima().ModoStampaTabellare, and stores the final mode in the sheet options. The table
 * path writes the totals into the shared note store and note file before handing over a copy of
 * the grid.
 */
#include "cashbook/ui/stampa_scheda.h"

#include "base/impostazioni.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ultima.h"
#include "cashbook/preferenze_scheda.h"
#include "cashbook/scheda.h"
#include "cashbook/stampe_scheda.h"
#include "report/griglia.h"
#include "report/stampa_griglia.h"
#include "report/ui/form_ant_st_grf.h"
#include "shell/note.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

QString intestazionePrincipale()
{
    return shell::statoNote().IntestazioneStudio[0];
}

// The totals are always saved as note '2'; codiceNote is 2 only when stampaTotali is on, 0
// otherwise.
void stampaTabellare(const QString& titolo)
{
    StatoScheda& s = statoScheda();
    shell::PulisciNote();
    for (const QString& l : notaTotaliScheda(s.totali, s.mese.conto.schedaUnica))
        shell::statoNote().Memo1 << l;
    shell::SalvaNote(u'2');
    const std::vector<RigaScheda>& g = s.griglia;
    // The grid print takes its own text grid, so the sheet rows are copied cell by cell, row 0
    // included.
    report::GrigliaTesti copia(ColonneScheda, static_cast<int>(g.size()));
    for (size_t r = 0; r < g.size(); ++r)
        for (int c = 0; c < ColonneScheda; ++c)
            copia.setCell(c, static_cast<int>(r), g[r][static_cast<size_t>(c)]);
    report::ArgomentiStampaGriglia a;
    a.ultimaRiga = UltimaRigaScheda();
    a.codiceNote = s.opzioni.stampaTotali ? 2 : 0;
    a.destra = {ColEntrate, ColUscite};
    // Rounding type 0 for every column but the two amount columns, which follow TipoArrImportiPN.
    a.arrotondamenti.assign(ColonneScheda, 0);
    a.arrotondamenti[ColEntrate] = base::impostazioni().TipoArrImportiPN;
    a.arrotondamenti[ColUscite] = base::impostazioni().TipoArrImportiPN;
    a.titolo = titolo;
    a.nomeParametri = u"DsScheda"_s;
    report::ui::ParametriStampaGriglia(copia, a);
}

QFont fontRicevuta()
{
    QFont f(u"Courier New"_s);
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(report::CarattereBaseGriglie + report::AumentoCarattereGriglie());
    return f;
}

}  // namespace

void StampaScheda(const QString& titoloFinestra)
{
    StatoScheda& s = statoScheda();
    s.totali = CalcolaTotaliScheda(UltimaRigaScheda());
    const QString titolo = titoloFinestra + u" - "_s + intestazionePrincipale();
    bool modo = s.opzioni.stampaTabellare;
    // A print routine may change ModoStampaTabellare in its dialogs; a changed value prints again
    // in the other mode, an unchanged one ends the loop.
    for (;;) {
        base::ultima().ModoStampaTabellare = modo;
        if (modo)
            stampaTabellare(titolo);
        else
            ReportTestoScheda(titolo);
        const bool dopo = base::ultima().ModoStampaTabellare;
        if (dopo == modo)
            break;
        modo = dopo;
    }
    // Both note files are removed after printing, whichever mode was used.
    QFile::remove(base::PercorsoNoteStGraf(u'1'));
    QFile::remove(base::PercorsoNoteStGraf(u'2'));
    s.opzioni.stampaTabellare = modo;
}

void StampaRicevuta(QPrinter& printer, int riga, const QString& titolo)
{
    QPainter p;
    if (!p.begin(&printer))
        return;
    const QFont font = fontRicevuta();
    p.setFont(font);
    const QFontMetricsF fm(font, &printer);
    // The separator is fitted to the printable width using the font's real advance widths on this
    // printer.
    const double pagina = p.viewport().width();
    const QString separatore =
        SeparatoreRicevuta([&fm](const QString& t) { return fm.horizontalAdvance(t); }, pagina);
    const double passo = fm.lineSpacing();
    double y = fm.ascent();
    for (const QString& linea : RigheRicevuta(riga, separatore, titolo)) {
        // A line whose descent would pass the page bottom starts a new page, and printing restarts
        // at the top baseline.
        if (y + fm.descent() > p.viewport().height()) {
            printer.newPage();
            y = fm.ascent();
        }
        p.drawText(QPointF(0, y), linea);
        y += passo;
    }
    p.end();
}

bool RicevutaScheda(int riga, const QString& titolo, QWidget* parent)
{
    QPrinter printer;
    QPrintDialog dialogo(&printer, parent);
    dialogo.setObjectName(u"DialogoRicevuta"_s);
    // Printing to a file is offered in the dialog.
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    StampaRicevuta(printer, riga, titolo);
    // The options as printed (no copies counts as one) are kept at once.
    (void)ScriviPreferenzeScheda();
    return true;
}

}  // namespace cashbook::ui
