/*
 * Shows every listed account's balance up to a chosen month and year, with the group letters typed
 * in the grid summed into the totals A to G beside it. `prepara` takes the year and month from the
 * active account state, lists the accounts, computes and only then sets `m_pronta`, so the setters
 * it calls compute nothing. After that a change of month, year or "Solo anno attivo" recomputes
 * over the rows already listed, while "Calcola" lists them again first. Each computation records
 * the month and year it used and refreshes `m_totali`, and the printout heading and totals come
 * from those.
 */
#include "analysis/ui/form_psaltot.h"

#include "analysis/saldi_conti.h"
#include "analysis/ui/comuni.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/casella_intero.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "cashbook/conto_attivo.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

constexpr quint32 verde = 0x008000;
constexpr quint32 rosso = 0x0000FF;

/// Month files are read on up to four threads.
int threadLettura()
{
    // Clamped to 1..4 whatever the machine reports: with eight cores the reading uses four
    // threads.
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

}  // namespace

TFormpSalTot::TFormpSalTot(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpSalTot"_s);
    setWindowTitle(u"Saldi Totali"_s);
    new shell::ui::ContrattoFinestra(this, u"FormpSalTot"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     u"prima_nota\\saldi_tot.html"_s);
    // The grid exists before the side panel and the bottom row are laid out around it.
    creaGriglia();
    QVBoxLayout* lato = creaLato();

    auto* centro = new QHBoxLayout;
    centro->addWidget(m_griglia, 1);
    centro->addLayout(lato);

    auto* basso = new QHBoxLayout;
    QPushButton* calcola = pulsante(this, basso, u"BitBtn1"_s, u"Calcola"_s);
    connect(calcola, &QPushButton::clicked, this, &TFormpSalTot::BitBtn1Click);
    connect(pulsante(this, basso, u"BitBtn3"_s, u"Stampa"_s), &QPushButton::clicked, this,
            &TFormpSalTot::BitBtn3Click);
    connect(pulsante(this, basso, u"Button_SavTot"_s, u"Salva gruppi"_s,
                     u"Salva i raggruppamenti dei conti della colonna tot (Totale)"_s),
            &QPushButton::clicked, this, &TFormpSalTot::Button_SavTotClick);
    connect(pulsante(this, basso, u"Button_Ordina"_s, u"Ordina"_s,
                     u"Consente l’ordinamento dei dati contenuti nella tabella"_s),
            &QPushButton::clicked, this, &TFormpSalTot::Button_OrdinaClick);
    pulsanteCalcolatrice(this, basso);
    basso->addStretch();
    pulsanteAiuto(this, basso, u"BitBtn4"_s);
    connect(pulsante(this, basso, u"BitBtn2"_s, u"Chiudi"_s), &QPushButton::clicked, this,
            &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->addLayout(centro, 1);
    v->addLayout(basso);
    resize(820, 560);
}

void TFormpSalTot::creaGriglia()
{
    auto* griglia = new base::ui::GrigliaModificabile(99, 5, this);
    m_griglia = griglia;
    m_griglia->setObjectName(u"JvSg"_s);
    report::ui::impostaParteFissa(m_griglia, 1, 1);
    // Double click, the edit key or any typed key opens a cell, so group letters and balances can
    // be typed straight in.
    m_griglia->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // Called whenever an editor is left; `lasciaCella` always lets the cell go and only reacts to
    // a group letter.
    griglia->regole = [this](const base::ui::CellaLasciata& c) { return lasciaCella(c); };
    auto* delegato = new report::ui::DelegatoGriglia(m_griglia);
    delegato->stile = [this](int col, int riga) {
        report::ui::StileCella s;
        if (col == 2)
            s.testo = verde;
        else if (col == 3)
            s.testo = rosso;
        else if (col == 4)
            s.testo = base::ColoreImporto(testoCella(m_griglia, col, riga));
        // Odd rows are white and the others take the configured colour, so the rows alternate.
        s.sfondo = riga % 2 == 1 ? 0xFFFFFF : base::impostazioni().ColoreClienti;
        if (col == 2 || col == 3 || col == 5)
            s.sfondo = base::LuminositaColore(s.sfondo, -3);
        // The heading row and the group-letter column are centred; only the three amount columns
        // of data rows are right-aligned.
        s.centro = riga == 0 || col == 0 || col == 5;
        s.destro = riga > 0 && col >= 2 && col <= 4;
        return s;
    };
    m_griglia->setItemDelegate(delegato);
    // The grid's width changes with the window and with the side panel ("Solo anno attivo"
    // shown or hidden by a listing): the columns fill it again, "tot." in sight.
    m_griglia->viewport()->installEventFilter(this);
}

/// The month, the year and the group totals beside the grid.
QVBoxLayout* TFormpSalTot::creaLato()
{
    auto* mesi = new QGroupBox(u" Fino al mese di "_s, this);
    mesi->setObjectName(u"RadioGroup1"_s);
    auto* griglia = new QGridLayout(mesi);
    m_mese = new QButtonGroup(this);
    for (int m = 1; m <= 12; ++m) {
        auto* r = new QRadioButton(base::NomeMese(m), mesi);
        r->setObjectName(u"RadioGroup1_"_s + QString::number(m));
        // Button ids run 0..11, one below the month, so `checkedId() + 1` gives the month back.
        m_mese->addButton(r, m - 1);
        // Two columns of six, January to June down the first.
        griglia->addWidget(r, (m - 1) % 6, (m - 1) / 6);
    }
    m_anno = new base::ui::CasellaIntero(this);
    m_anno->setObjectName(u"SpinEdit1"_s);
    m_anno->setRange(1, 9999);
    m_anno->setGroupSeparatorShown(false);
    // A year counts once typed in full (Enter, leaving the box) or stepped, not at each digit.
    m_anno->setKeyboardTracking(false);
    m_soloAnno =
        base::ui::makeCheckBox(this, u"CheckBox1"_s, u"Solo anno attivo per i conti [unici]"_s);
    // The figures and their printout's heading name the month and the year: a change of
    // either (or of the single sheets' period) computes the figures again, keeping the rows,
    // their order and the group letters typed.
    connect(m_mese, &QButtonGroup::idToggled, this, [this](int, bool scelto) {
        if (scelto)
            sceltaCambiata();
    });
    connect(m_anno, &QSpinBox::valueChanged, this, &TFormpSalTot::sceltaCambiata);
    connect(m_soloAnno, &QCheckBox::toggled, this, &TFormpSalTot::sceltaCambiata);

    auto* totali = new QGridLayout;
    totali->addWidget(new QLabel(u"totali:"_s, this), 0, 0, 1, 2);
    for (int g = 0; g < 7; ++g) {
        // One letter label and one total label for each group A to G, at the same index as
        // `m_totali`.
        m_lettere[std::size_t(g)] = new QLabel(QString(QChar(u'A' + g)), this);
        m_etichette[std::size_t(g)] = new QLabel(this);
        m_etichette[std::size_t(g)]->setObjectName(u"LabelTot"_s + QChar(u'A' + g));
        m_etichette[std::size_t(g)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_etichette[std::size_t(g)]->setMinimumWidth(110);
        totali->addWidget(m_lettere[std::size_t(g)], g + 1, 0);
        totali->addWidget(m_etichette[std::size_t(g)], g + 1, 1);
    }
    // The stretch below the seventh total keeps the totals packed at the top of the panel.
    totali->setRowStretch(8, 1);

    auto* lato = new QVBoxLayout;
    lato->addWidget(mesi);
    auto* anno = new QHBoxLayout;
    anno->addWidget(m_anno);
    anno->addStretch();
    lato->addLayout(anno);
    lato->addWidget(m_soloAnno);
    lato->addLayout(totali);
    return lato;
}

void TFormpSalTot::prepara()
{
    const cashbook::StatoContoAttivo& c = cashbook::statoContoAttivo();
    m_griglia->setFocus();
    m_anno->setValue(c.AnnoAttivo);
    // Folds any stored month into a button id 0..11: a month of 0 gives (-1 + 12) % 12 = 11,
    // December, and 13 gives 0, January.
    const int mese = ((c.MeseAttivo - 1) % 12 + 12) % 12;
    m_mese->button(mese)->setChecked(true);
    // The accounts are listed first because the computation needs `m_conteggio` and the visibility
    // of "Solo anno attivo" that listing sets.
    IntestaSaldiTotali();
    CalcolaSaldiTotali();
    larghezzeColonne();
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Saldi Totali"_s));
    m_pronta = true;
}

void TFormpSalTot::sceltaCambiata()
{
    if (m_pronta)
        CalcolaSaldiTotali();
}

void TFormpSalTot::IntestaSaldiTotali()
{
    report::ui::GrigliaWidget g(m_griglia);
    bool unica = false;
    m_conteggio = ElencaContiSaldiTotali(g, unica);
    // The single-sheet option only shows when the listing reports such an account, and it is
    // ignored while hidden.
    m_soloAnno->setVisible(unica);
}

void TFormpSalTot::CalcolaSaldiTotali()
{
    {
        const base::ui::CursoreAttesa attesa;
        report::ui::GrigliaWidget g(m_griglia);
        // Stored so that printing names the month and year the shown figures belong to, even after
        // the controls change.
        m_meseCalcolato = m_mese->checkedId() + 1;
        m_annoCalcolato = m_anno->value();
        // The single-sheet restriction applies only when the box is both shown and checked.
        analysis::CalcolaSaldiTotali(g, m_conteggio, m_meseCalcolato, m_annoCalcolato,
                                     !m_soloAnno->isHidden() && m_soloAnno->isChecked(),
                                     threadLettura());
    }
    // Group totals follow every computation, since the balances they sum have just changed.
    TotaliGruppiConti();
}

void TFormpSalTot::TotaliGruppiConti()
{
    report::ui::GrigliaWidget g(m_griglia);
    m_totali = analysis::TotaliGruppiConti(g, m_conteggio);
    for (std::size_t i = 0; i < 7; ++i) {
        m_etichette[i]->setText(
            base::FormattaNumero(base::impostazioni().TipoArrImportiPN, true, m_totali[i]));
        // A letter is hidden whenever its formatted total comes back empty.
        m_lettere[i]->setVisible(!m_etichette[i]->text().isEmpty());
    }
}

void TFormpSalTot::BitBtn1Click()
{
    // A year typed and not yet left (Alt+C keeps the focus in the box) is the year computed;
    // one that does not read computes nothing.
    {
        // Blocking the box's signals keeps the taken text from triggering a second computation
        // through `sceltaCambiata` before the one below.
        const QSignalBlocker b(m_anno);
        if (!m_anno->prendiTesto())
            return;
    }
    // Unlike a change of month or year, "Calcola" lists the accounts again before computing.
    IntestaSaldiTotali();
    CalcolaSaldiTotali();
}

void TFormpSalTot::Button_SavTotClick()
{
    // An editor still open must be settled first, otherwise nothing is saved.
    if (!base::ui::confermaCelleAperte(this))
        return;
    SalvaGruppiConti(report::ui::GrigliaWidget(m_griglia), m_conteggio);
}

void TFormpSalTot::BitBtn3Click()
{
    report::ui::GrigliaWidget g(m_griglia);
    // The heading names what the figures are of.
    StampaSaldiTotali(g, m_conteggio, m_totali, m_meseCalcolato, m_annoCalcolato);
}

void TFormpSalTot::Button_OrdinaClick()
{
    const int col = report::ui::GrigliaWidget(m_griglia).col();
    const bool numerica = col == 0 || col == 2 || col == 3 || col == 4;
    // The current column is the sort key, sorted as numbers for columns 0, 2, 3 and 4 and as text
    // otherwise, over the `m_conteggio` listed rows.
    report::ui::OrdinaDatiJvSg(m_griglia, u"Ordina "_s + windowTitle(), windowTitle(), col, 0, 1,
                               m_conteggio, 2, numerica ? 1 : 0, 0, false);
}

bool TFormpSalTot::lasciaCella(const base::ui::CellaLasciata& c)
{
    report::ui::GrigliaWidget g(m_griglia);
    // The cell comes in editor coordinates and is moved into the grid's own numbering by adding
    // the fixed column and row.
    const int col = c.cella.column() + g.fixedCols();
    const int riga = c.cella.row() + g.fixedRows();
    // Only Enter or Tab on a group letter counts the groups again; a balance typed counts at
    // the next of them, or is replaced by "Calcola".
    if (col == 5 && c.fine != base::ui::FineCella::Altrove) {
        // Letters are stored upper-case so "a" and "A" fall in the same group.
        g.setCell(5, riga, g.cell(5, riga).toUpper());
        TotaliGruppiConti();
    }
    return true;
}

void TFormpSalTot::larghezzeColonne()
{
    // The vertical header's width is added back so the shares are taken of the grid's full width.
    const int w = m_griglia->viewport()->width() + m_griglia->verticalHeader()->width();
    const auto quota = [w](double q) { return int(std::nearbyint(q * w)); };
    m_griglia->verticalHeader()->setFixedWidth(std::max(24, quota(0.04)));
    m_griglia->setColumnWidth(1, quota(0.16));
    m_griglia->setColumnWidth(2, quota(0.16));
    m_griglia->setColumnWidth(3, quota(0.16));
    m_griglia->setColumnWidth(4, std::max(24, quota(0.03)));
    // The first column takes what is left after the header, three 16% columns and the narrow last
    // one: with w = 1000 that is 1000 - 40 - 480 - 30 = 450, set as 448, never below 40.
    const int resto = w - std::max(24, quota(0.04)) - 3 * quota(0.16) - std::max(24, quota(0.03));
    m_griglia->setColumnWidth(0, std::max(40, resto - 2));
}

void TFormpSalTot::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

bool TFormpSalTot::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The viewport also resizes when "Solo anno attivo" shows or hides without the dialog
    // resizing, so widths are refitted here too; the event still goes on to the base class.
    if (oggetto == m_griglia->viewport() && evento->type() == QEvent::Resize)
        larghezzeColonne();
    return QDialog::eventFilter(oggetto, evento);
}

void TFormpSalTot::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Widths are refitted after the grid's common setup, once the viewport has its shown size.
    report::ui::ImpostaGrigliaJvSg(m_griglia);
    larghezzeColonne();
}

void ApriSaldiTotali()
{
    // Without access to the module the window never opens.
    if (!shell::AccessoModulo(13, false, true))
        return;
    base::ui::entryPoint([] {
        // Opening a month's sheet can change the active account; this scope puts it back when the
        // window closes.
        const cashbook::ContoAttivoScope copia;
        TFormpSalTot finestra(QApplication::activeWindow());
        finestra.prepara();
        finestra.exec();
    });
}

}  // namespace analysis::ui
