/*
 * Shows and edits the cashbook summary ("Prima Nota") for the active account's current month and
 * year in a grid, driven by a toolbar of commands. m_dati wraps the grid in sheet coordinates that
 * include the fixed heading row and number column, while QTableWidget indices leave them out, so
 * conversions add or subtract fixedRows and fixedCols. Reading, writing, headings and imports go
 * through the cashbook routines. m_caricando is raised around them so the itemChanged handler does
 * not count their writes as user edits, and m_modificato decides whether to ask about saving
 * before another month opens. Cells are checked as they are left through lasciaCella, and Ok
 * closes only after a successful save.
 */
#include "cashbook/ui/form_pr_nota.h"

#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/colori.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/riepilogo_prima_nota.h"
#include "cashbook/ui/form_pn_pers.h"
#include "cashbook/ui/form_pscsche.h"
#include "report/anteprima.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

QToolButton* pulsante(QWidget* padre, QHBoxLayout* barra, const QString& nome, const QString& testo,
                      const QString& suggerimento)
{
    // Text-only tool buttons, placed on the bar in the order they are created.
    auto* b = new QToolButton(padre);
    b->setObjectName(nome);
    b->setText(testo);
    b->setToolTip(suggerimento);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Tab reaches the commands in the order they stand; a click leaves the focus in the grid.
    b->setFocusPolicy(Qt::TabFocus);
    barra->addWidget(b);
    return b;
}

const StatoContoAttivo& conto()
{
    return statoContoAttivo();
}

// The second heading row is a fixed row of the sheet, on the button face like the first; the
// sheet draws no cells of its own.
class DelegatoRiepilogo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const override
    {
        // Adding 1 turns the model index into sheet coordinates: model row 0 is sheet row 1. Rows
        // before PrimaRigaRiepilogo are centred headings, and columns from
        // PrimaColImportoRiepilogo on are right-aligned amounts.
        QStyledItemDelegate::initStyleOption(opzione, indice);
        // Grid row 0 is the header and grid column 0 the row numbers.
        if (indice.row() + 1 < PrimaRigaRiepilogo) {
            opzione->backgroundBrush = base::ui::coloreQt(report::ColoreFaccia);
            opzione->displayAlignment = Qt::AlignCenter;
        } else if (indice.column() + 1 >= PrimaColImportoRiepilogo) {
            opzione->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
};

}  // namespace

TFormPrNota::TFormPrNota(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormPrNota"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Prima Nota"_s));
    new shell::ui::ContrattoFinestra(this, u"FormPrNota"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     u"prima_nota\\riepilogo.html"_s);

    auto* barra = new QHBoxLayout;
    // Connects each button to its slot and returns it, so the calculator button can be disabled
    // when the shell offers no calculator.
    const auto collega = [&](const QString& nome, const QString& testo, const QString& suggerimento,
                             void (TFormPrNota::*azione)()) {
        QToolButton* b = pulsante(this, barra, nome, testo, suggerimento);
        connect(b, &QToolButton::clicked, this, azione);
        return b;
    };
    collega(u"ToolButton2"_s, u"  Apri  "_s, u"Apre un prospetto relativo ad un'altro mese"_s,
            &TFormPrNota::ToolButton2Click);
    collega(u"ToolButton3"_s, u"Personalizza"_s,
            u"Consente di personalizzare i dati del prospetto"_s, &TFormPrNota::ToolButton3Click);
    collega(u"ToolButton4"_s, u"Stampa"_s, u"Stampa i dati del presente prospetto"_s,
            &TFormPrNota::ToolButton4Click);
    collega(u"ToolButton6"_s, u" Salva "_s, u"Salva i dati e continua"_s,
            &TFormPrNota::ToolButton6Click);
    collega(u"ToolButton12"_s, u"Azzera"_s,
            u"Cancella tutti i dati contenuti nel presente prospetto"_s,
            &TFormPrNota::ToolButton12Click);
    collega(u"ToolButton7"_s, u"Cancella"_s, u"Cancella la riga attiva"_s,
            &TFormPrNota::ToolButton7Click);
    collega(u"ToolButton8"_s, u"Calcolatrice"_s, u"Richiama una calcolatrice"_s,
            &TFormPrNota::ToolButton8Click)
        ->setEnabled(bool(shell::serviziPrincipale().ApriCalcolatrice));
    collega(u"ToolButton13"_s, u" Importa "_s,
            u"Importa i dati i dati dai vari conti e li inserisce in coda"_s,
            &TFormPrNota::ToolButton13Click);
    collega(u"ToolButton14"_s, u"Duplica riga"_s, u"Duplica la riga attuale nella successiva"_s,
            &TFormPrNota::ToolButton14Click);
    QToolButton* aiuto = pulsante(this, barra, u"ToolButton15"_s, u"  Help  "_s, QString());
    shell::ui::markHelpButton(aiuto);
    // The help page is the one given to the ContrattoFinestra created above, found again at click
    // time.
    connect(aiuto, &QToolButton::clicked, this, [this] {
        if (auto* c = findChild<shell::ui::ContrattoFinestra*>())
            c->apriAiuto();
    });
    barra->addStretch();
    collega(u"ToolButton11"_s, u"Annulla"_s, u"Esce senza salvare"_s,
            &TFormPrNota::ToolButton11Click);
    collega(u"ToolButton10"_s, u"   Ok   "_s, u"Esce e salva"_s, &TFormPrNota::ToolButton10Click);

    m_griglia = new base::ui::GrigliaModificabile(this);
    m_griglia->setObjectName(u"StringGrid1"_s);
    m_griglia->regole = [this](const base::ui::CellaLasciata& c) { return lasciaCella(c); };
    // From the last column to the day of the next row.
    m_griglia->dopoInvio = [this](const QModelIndex& c) {
        // Indices here are model indices, so the sheet constants are reduced by the fixed parts.
        // Enter on the last column of a row goes to the day column of the next row, or of the same
        // row when it is the last data row.
        if (c.column() + 1 < m_griglia->columnCount())
            return c.siblingAtColumn(c.column() + 1);
        const int ultima = UltimaRigaDatiRiepilogo - m_dati->fixedRows();
        return m_griglia->model()->index(std::min(c.row() + 1, ultima),
                                         ColGiornoRiepilogo - m_dati->fixedCols());
    };
    report::ui::impostaParteFissa(m_griglia, 1, 1);
    m_dati = std::make_unique<report::ui::GrigliaWidget>(m_griglia);
    m_dati->setColCount(ColonneGrigliaRiepilogo);
    m_dati->setRowCount(RigheGrigliaRiepilogo);
    report::ui::ImpostaGrigliaSg(m_griglia);
    // The delegate is parented to the grid, which owns it.
    m_griglia->setItemDelegate(new DelegatoRiepilogo(m_griglia));
    m_griglia->setTabKeyNavigation(true);
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Must follow setRowCount so the heading row has its cells.
    impostaRigaTitoli();
    connect(m_griglia, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Heading-row changes and the program's own writes under m_caricando do not count as user
        // edits.
        if (!m_caricando && item->row() > 0)
            m_modificato = true;
    });

    auto* v = new QVBoxLayout(this);
    v->addLayout(barra);
    v->addWidget(m_griglia, 1);
    resize(980, 600);
}

TFormPrNota::~TFormPrNota() = default;

QTableWidget* TFormPrNota::griglia() const
{
    return m_griglia;
}

void TFormPrNota::impostaRigaTitoli()
{
    // The second heading row is a grid row the user cannot edit or pick.
    for (int c = 0; c < m_griglia->columnCount(); ++c) {
        // Missing items are created so the flags can be set on every column. ItemIsEnabled alone
        // makes the cell neither selectable nor editable.
        QTableWidgetItem* item = m_griglia->item(0, c);
        if (!item) {
            item = new QTableWidgetItem;
            m_griglia->setItem(0, c, item);
        }
        item->setFlags(Qt::ItemIsEnabled);
    }
}

void TFormPrNota::carica()
{
    const base::ui::CursoreAttesa attesa;
    m_caricando = true;
    (void)LeggiFilePrNota(*m_dati, conto().MeseAttivo, conto().AnnoAttivo);
    m_caricando = false;
    IntestaRiepilogo();
    m_modificato = false;
}

void TFormPrNota::IntestaRiepilogo()
{
    // The heading routine writes into the sheet, so m_caricando shields those writes too. Its
    // returned title becomes the window title.
    m_caricando = true;
    const QString titolo =
        cashbook::IntestaRiepilogo(*m_dati, conto().MeseAttivo, conto().AnnoAttivo);
    m_caricando = false;
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
}

bool TFormPrNota::salva()
{
    // Returns false when an open cell is refused or the write fails; only a successful write
    // clears m_modificato.
    if (!base::ui::confermaCelleAperte(this))
        return false;
    const base::ui::CursoreAttesa attesa;
    m_caricando = true;
    const platform::Result r = ScriviFilePrNota(*m_dati, conto().MeseAttivo, conto().AnnoAttivo);
    m_caricando = false;
    if (r.ok)
        m_modificato = false;
    return r.ok;
}

void TFormPrNota::ToolButton2Click()
{
    // Unsaved rows are not dropped without asking, the row being typed among them.
    if (!base::ui::confermaCelleAperte(this) ||
        (m_modificato && !base::chiusuraConSalvataggio([this] { return salva(); })))
        return;
    // The shell's chooser is used when provided, otherwise the local ScegliScheda. The sheet is
    // reloaded only when something was chosen.
    const auto& scegli = shell::serviziPrincipale().ScegliScheda;
    const bool scelto = scegli ? scegli(u"Prima nota da visualizzare"_s, false)
                               : ScegliScheda(u"Prima nota da visualizzare"_s, false);
    if (scelto)
        carica();
    m_griglia->setFocus();
}

void TFormPrNota::ToolButton3Click()
{
    // If the column definitions changed, the sheet is marked modified so the change is saved with
    // it. The heading is rebuilt in either case.
    const ColonneRiepilogoSet prima = statoColonneRiepilogo().ColonneRiepilogo;
    ApriPersonalizzaDati();
    if (!(prima == statoColonneRiepilogo().ColonneRiepilogo))
        m_modificato = true;
    IntestaRiepilogo();
}

void TFormPrNota::ToolButton4Click()
{
    // The preview works on a snapshot of the sheet texts, titled with the working-date prefix and
    // the window title, using the print columns remembered in ultima().
    report::GrigliaTesti copia = report::GrigliaTesti::copiaDi(*m_dati);
    report::AnteprimaStampaGriglia(copia, 38, 0, ColonneGrigliaRiepilogo - 1, 0,
                                   UltimaRigaRiepilogo(copia), 0, {0, 1, 2}, {}, {}, false,
                                   base::ultima().ColonneStampaRiepilogo,
                                   base::PrefissoDataLavoro() + windowTitle(), QString());
}

void TFormPrNota::ToolButton6Click()
{
    // Reloads after a successful save, so the grid shows what was written.
    if (salva())
        carica();
    m_griglia->setFocus();
}

void TFormPrNota::ToolButton12Click()
{
    if (base::Domanda(u"Confermi cancellazione dati"_s))
        AzzeraRiepilogo(*m_dati);
}

void TFormPrNota::ToolButton7Click()
{
    // The current row in sheet coordinates.
    CancellaRigaRiepilogo(*m_dati, m_dati->row());
}

void TFormPrNota::ToolButton8Click()
{
    const auto& calcolatrice = shell::serviziPrincipale().ApriCalcolatrice;
    if (!calcolatrice)
        return;
    const int col = m_dati->col();
    const int riga = m_dati->row();
    // Heading rows never take a calculator result.
    if (riga < PrimaRigaRiepilogo)
        return;
    const QString valore = m_dati->cell(col, riga);
    // Example: a text cell "Affitto" becomes "Affitto " followed by the calculator's result. An
    // amount cell passes its value as the starting figure and is replaced by the result.
    if (col < PrimaColImportoRiepilogo) {
        // Text columns start the calculator empty and take a blank and its result.
        m_dati->setCell(col, riga, valore + u' ' + calcolatrice(QString(), true));
    } else {
        m_dati->setCell(col, riga, calcolatrice(valore, true));
    }
    m_griglia->setFocus();
}

void TFormPrNota::ToolButton13Click()
{
    if (!base::Domanda(u"Confermi importazione dati"_s))
        return;
    const base::ui::CursoreAttesa attesa;
    (void)ImportaMovimentiRiepilogo(*m_dati, conto().MeseAttivo, conto().AnnoAttivo);
}

void TFormPrNota::ToolButton14Click()
{
    DuplicaRigaRiepilogo(*m_dati, m_dati->row());
}

void TFormPrNota::ToolButton11Click()
{
    reject();
}

void TFormPrNota::ToolButton10Click()
{
    // A failed save keeps the window and its rows.
    if (salva())
        accept();
}

bool TFormPrNota::lasciaCella(const base::ui::CellaLasciata& c)
{
    // Enter and Tab check any cell; a cell left otherwise, once typed into.
    if (c.fine == base::ui::FineCella::Altrove && !c.cambiata)
        return true;
    // The model index is turned into sheet coordinates; cells in the heading rows pass unchecked.
    const int col = c.cella.column() + m_dati->fixedCols();
    const int riga = c.cella.row() + m_dati->fixedRows();
    if (riga < PrimaRigaRiepilogo)
        return true;
    report::RipetiCellaJvSgRC(*m_dati, col, riga, PrimaRigaRiepilogo);
    // A refused day or amount keeps its text and its message; Enter moves on all the same.
    (void)ConfermaCellaRiepilogo(*m_dati, col, riga);
    // Always true, so the focus leaves the cell even after a refusal.
    return true;
}

void TFormPrNota::keyPressEvent(QKeyEvent* event)
{
    // Esc names no command of the sheet: it would drop the rows typed since the last save.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormPrNota::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Example: a 1000-pixel grid gives 35 for the header and column 0, 330 for column 1, and 96
    // for each column after that.
    const double w = m_griglia->width();
    const auto parte = [w](double percento) { return int(std::nearbyint(w * percento / 100)); };
    m_griglia->verticalHeader()->setFixedWidth(std::max(24, parte(3.5)));
    m_griglia->setColumnWidth(0, parte(3.5));
    m_griglia->setColumnWidth(1, parte(33));
    for (int c = 2; c < m_griglia->columnCount(); ++c)
        m_griglia->setColumnWidth(c, parte(9.6));
}

void ApriRiepilogoPrimaNota()
{
    // The module check runs before anything is built; when it refuses, no window opens.
    if (!shell::AccessoModulo(13, false, true))
        return;
    base::ui::entryPoint([] {
        TFormPrNota finestra(QApplication::activeWindow());
        finestra.carica();
        finestra.griglia()->setFocus();
        // Model cell (1, 0) is the first cell under both heading rows, since model row 0 cannot be
        // picked.
        finestra.griglia()->setCurrentCell(1, 0);
        finestra.exec();
    });
}

}  // namespace cashbook::ui
