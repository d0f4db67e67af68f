/*
 * Shows a letter model's extra questions in a two-column grid. Each row holds a question and its
 * answer, and the answers come from the shared statoDomande() state. Edits stay in the grid until
 * "OK", which copies every answer cell back to RisposteAggiuntive and accepts; any other way of
 * closing leaves the state as it was. "Dati" and a double click fill the current row's answer from
 * a value table named after its question. The saved geometry passes through ContrattoFinestra, and
 * the height is fitted to the rows each time the window is shown.
 */
#include "mail/ui/form_wri_domande.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "mail/domande_lettere.h"
#include "report/tabella.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

// The window's own size: a saved size is never allowed below it, and without a saved size the
// window opens at exactly this size.
constexpr int LarghezzaFinestra = 560;
constexpr int AltezzaFinestra = 300;

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

}  // namespace

TFormWriDomande::TFormWriDomande(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormWriDomande"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(
        traduci(u"Richieste aggiuntive per la compilazione dei documenti"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Row n - 1 holds question n, with the question in column 0 and its answer in column 1.
    m_griglia = new base::ui::GrigliaModificabile(NumeroDomande, 2, this);
    m_griglia->setObjectName(u"StringGrid1"_s);
    m_griglia->setHorizontalHeaderLabels({traduci(u"Richiesta"_s), traduci(u"Dato"_s)});
    m_griglia->verticalHeader()->setVisible(false);
    report::ui::ImpostaGrigliaSg(m_griglia);
    m_griglia->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With tab navigation off, Tab leaves the grid for the buttons instead of moving from cell to
    // cell.
    m_griglia->setTabKeyNavigation(false);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    auto* ok = base::ui::makeButton(pannello, u"BitBtn1_OK"_s, traduci(u"OK"_s));
    ok->setDefault(true);
    auto* svuota = base::ui::makeButton(pannello, u"BitBtn2_Svuota"_s, traduci(u"Svuota"_s));
    auto* dati = base::ui::makeButton(pannello, u"BitBtn3_Dati"_s, traduci(u"Dati"_s));
    pannello->righe()->addStretch(1);
    for (QPushButton* b : {ok, svuota, dati})
        pannello->righe()->addWidget(b);

    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(m_griglia, 1);
    tutto->addWidget(pannello);

    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormWriDomande"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
    // A saved size below the window's own would hide the grid's rows: it is left aside.
    m_contratto->regolaCaricamento = [](shell::GeometriaForm& g, bool fileAperto) {
        // A saved geometry keeps its position and has each side raised to the minimum, so a saved
        // 500 x 350 opens at 560 x 350.
        if (fileAperto) {
            g.larghezza = std::max(g.larghezza, LarghezzaFinestra);
            g.altezza = std::max(g.altezza, AltezzaFinestra);
            return;
        }
        // Without one, the window is centred on the main screen: a screen centred on (960, 540)
        // puts its top left at (680, 390).
        const QRect principale = shell::ui::ambienteSchermo().principale;
        g = {.larghezza = LarghezzaFinestra,
             .altezza = AltezzaFinestra,
             .alto = principale.center().y() - AltezzaFinestra / 2,
             .sinistra = principale.center().x() - LarghezzaFinestra / 2};
    };
    connect(ok, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { ButtonOkClick(); }); });
    connect(svuota, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { ButtonSvuotaClick(); }); });
    connect(dati, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { ButtonDatiClick(); }); });
    // A double click on any cell acts like "Dati" on the current row.
    connect(m_griglia, &QTableWidget::cellDoubleClicked, this,
            [this] { base::ui::entryPoint([this] { ButtonDatiClick(); }); });

    riempiGriglia();
    resize(LarghezzaFinestra, AltezzaFinestra);
}

void TFormWriDomande::riempiGriglia()
{
    const StatoDomande& s = statoDomande();
    for (int n = 1; n <= NumeroDomande; ++n) {
        auto* domanda = new QTableWidgetItem(DomandaVisibile(n));
        m_griglia->setItem(n - 1, 0, domanda);
        m_griglia->setItem(n - 1, 1,
                           new QTableWidgetItem(s.RisposteAggiuntive[std::size_t(n - 1)]));
    }
    // The answer of the first question is typed first.
    int prima = 0;
    // The cursor goes to the first row whose DomandeAggiuntive entry is not empty. With entries 0
    // and 1 empty and entry 2 set it lands on row 2; when all are empty the loop stops on the last
    // row.
    while (prima < NumeroDomande - 1 && s.DomandeAggiuntive[std::size_t(prima)].isEmpty())
        ++prima;
    m_griglia->setCurrentCell(prima, 1);
}

void TFormWriDomande::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QScreen* schermo = screen();
    // Without a screen the height is fitted to 768 pixels.
    const int altezzaSchermo = schermo ? schermo->availableGeometry().height() : 768;
    // The height follows the questions, up or down. The 26 pixels of the rule stand for the
    // heading row and the frame, which here are the header's and the frame's own.
    const int intestazione = m_griglia->horizontalHeader()->height() + 2 * m_griglia->frameWidth();
    resize(width(),
           AltezzaFinestraDomande(height(), m_griglia->height() - intestazione + 26, altezzaSchermo,
                                  m_griglia->verticalHeader()->defaultSectionSize()));
    adattaColonne();
    m_griglia->setFocus();
}

void TFormWriDomande::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    adattaColonne();
}

void TFormWriDomande::adattaColonne()
{
    // The grid's width less 29 pixels is split 40 to 60, each part rounded: a grid 531 wide leaves
    // 502, giving columns of 201 and 301.
    const int w = m_griglia->width() - 29;
    m_griglia->setColumnWidth(0, int(std::nearbyint(w * 0.4)));
    m_griglia->setColumnWidth(1, int(std::nearbyint(w * 0.6)));
}

void TFormWriDomande::ButtonOkClick()
{
    // When base::ui::confermaCelleAperte returns false, nothing is copied and the window stays
    // open.
    if (!base::ui::confermaCelleAperte(this))
        return;
    StatoDomande& s = statoDomande();
    for (int n = 1; n <= NumeroDomande; ++n) {
        const QTableWidgetItem* cella = m_griglia->item(n - 1, 1);
        // A row without an answer cell stores an empty answer.
        s.RisposteAggiuntive[std::size_t(n - 1)] = cella ? cella->text() : QString();
    }
    accept();
}

void TFormWriDomande::ButtonSvuotaClick()
{
    // Only the grid is emptied; the stored answers change only if "OK" follows.
    for (int r = 0; r < NumeroDomande; ++r)
        if (QTableWidgetItem* cella = m_griglia->item(r, 1))
            cella->setText(QString());
}

void TFormWriDomande::ButtonDatiClick()
{
    const int riga = m_griglia->currentRow();
    if (riga < 0)
        return;
    const QString domanda = m_griglia->item(riga, 0) ? m_griglia->item(riga, 0)->text() : QString();
    QTableWidgetItem* cella = m_griglia->item(riga, 1);
    const QString attuale = cella ? cella->text() : QString();
    // The value table is named "D_" followed by the question's text, so a question "Oggetto" looks
    // in "D_Oggetto"; the cell's answer is passed as the current value.
    const QString scelto = report::ScegliValoreTabella(
        u"D_"_s + domanda, QString(), TabellaDomanda(domanda), attuale, false, true, true, -1);
    if (cella)
        cella->setText(scelto);
    // The cursor returns to the answer column of the same row, even when "Dati" was started from
    // the question column.
    m_griglia->setCurrentCell(riga, 1);
}

bool ApriDomandeAggiuntive()
{
    return base::ui::entryPoint(
        [] {
            // exec returns Accepted only through ButtonOkClick's accept(), the one place the
            // answers are stored.
            TFormWriDomande finestra(QApplication::activeWindow());
            return finestra.exec() == QDialog::Accepted;
        },
        false);
}

}  // namespace mail::ui
