/*
 * Lets the user pick a movement code for the active account, either from a tree of groups or from
 * a dialog that splits the codes into incomes and expenses. ScegliCodice chooses between the group
 * path and the table path from the GestioneCodiciMov setting, and ScegliCodiceGruppo falls back to
 * the table when groups are off and its caller allows it. The table path builds a TFormpScCmov,
 * fills it with caricaCodici and runs it. It then reads either the group path the tree left in
 * statoGruppi() or the current row of the grid last used. Each path clears the out parameter and
 * the shared description in statoSceltaCodice() before writing the new ones.
 */
#include "cashbook/ui/form_psccmov.h"

#include "base/impostazioni.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ui/tab_order.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/colori_codici.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_ric_cat.h"
#include "platform/state_reset.h"
#include "report/ui/griglia_widget.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// Builds one of the two code grids: 100 empty rows by two columns (code, description), read-only,
// one whole row selected at a time, with no row numbers shown; caricaCodici later resizes the rows
// to fit the loaded codes.
QTableWidget* grigliaCodici(QWidget* padre, const QString& nome, const QString& descrizione)
{
    auto* g = new QTableWidget(100, 2, padre);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({u"Codice"_s, descrizione});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height and table font of the settings, as the code editor's grids have them.
    report::ui::ImpostaGrigliaSg(g);
    return g;
}

// Text of a cell, or an empty string when the cell has no item, as happens for rows past the
// loaded codes or for row -1 when no row is current.
QString testoCella(const QTableWidget* g, int riga, int col)
{
    const QTableWidgetItem* i = g->item(riga, col);
    return i ? i->text() : QString();
}

}  // namespace

// One state object for the whole program, created on the first call; the reset object holds a
// lambda that puts back a default-constructed state, emptying both the description and the tree
// callback.
StatoSceltaCodice& statoSceltaCodice()
{
    static const platform::StateReset reset{[] { statoSceltaCodice() = {}; }};
    static StatoSceltaCodice s;
    return s;
}

bool GruppiCodiciAttivi()
{
    // Without the tree of groups there is nothing to choose from.
    if (!statoSceltaCodice().alberoGruppi)
        return false;
    // Setting 1 turns groups on whenever the tree exists, setting 2 only when a groups file also
    // exists; any other value turns them off.
    const int modo = base::impostazioni().GestioneCodiciMov;
    return modo == 1 || (modo == 2 && EsisteFileGruppi(false, 0));
}

bool ScegliCodice(bool pulsanteEditor, bool pulsanteGruppi, bool schema, QString& codice)
{
    // Only setting 1 sends the choice to the tree, with the table as fallback; under setting 2 the
    // table opens, and its "Gruppi" button is then the way into the tree.
    if (base::impostazioni().GestioneCodiciMov == 1 && GruppiCodiciAttivi())
        return ScegliCodiceGruppo(pulsanteEditor, true, schema, codice);
    return ScegliCodiceTabella(pulsanteEditor, pulsanteGruppi, schema, codice);
}

bool ScegliCodiceGruppo(bool pulsanteEditor, bool ripiego, bool schema, QString& codice)
{
    StatoSceltaCodice& s = statoSceltaCodice();
    // Both outputs are cleared before anything else, so a cancelled tree or groups that are off
    // leave an empty code and an empty description.
    codice.clear();
    s.DescrizioneCodiceScelto.clear();
    if (GruppiCodiciAttivi()) {
        QString percorso;
        if (s.alberoGruppi(percorso)) {
            // With schema the path becomes a five-character pattern, reversed and then padded with
            // '*': the path "AB" gives "BA***", and a longer path keeps the first five characters
            // of its reverse.
            if (schema) {
                QString rovescio = percorso;
                std::reverse(rovescio.begin(), rovescio.end());
                codice = (rovescio + u"*****"_s).left(5);
            } else {
                codice = CodiceDaGruppo(percorso);
                s.DescrizioneCodiceScelto = DescrizioneCodiceDaFile(codice);
            }
        }
        // True only when a code came back: a tree that answers true but whose path yields an empty
        // code still counts as no choice.
        return !codice.isEmpty();
    }
    // With groups off the table is the fallback, asked to show its "Gruppi" button; that button
    // still stays hidden while GruppiCodiciAttivi() is false.
    if (ripiego)
        return ScegliCodiceTabella(pulsanteEditor, true, schema, codice);
    return false;
}

bool ScegliCodiceTabella(bool pulsanteEditor, bool pulsanteGruppi, bool schema, QString& codice)
{
    // The whole choice runs inside the entry point with false as its second argument; everything
    // the dialog decided is read back after exec returns.
    return base::ui::entryPoint(
        [&] {
            StatoSceltaCodice& s = statoSceltaCodice();
            s.DescrizioneCodiceScelto.clear();
            codice.clear();
            // Held from before the dialog is built until the code has been read back.
            const ContoAttivoScope copia;
            TFormpScCmov finestra(pulsanteEditor, pulsanteGruppi, QApplication::activeWindow());
            finestra.caricaCodici();
            finestra.exec();
            // A group chosen through the "Gruppi" button wins over any grid row and returns true
            // even if the code made from its path is empty, unlike the tree path of
            // ScegliCodiceGruppo.
            if (finestra.gruppoScelto()) {
                const QString percorso = statoGruppi().PercorsoGruppo;
                if (schema) {
                    // The same five-character pattern as the tree path, here built with
                    // base::InvertiTesto.
                    codice = (base::InvertiTesto(percorso) + u"*****"_s).left(5);
                } else {
                    codice = CodiceDaGruppo(percorso);
                    s.DescrizioneCodiceScelto = DescrizioneCodiceDaFile(codice);
                }
                return true;
            }
            if (finestra.scelto()) {
                // Code and description come from the current row of the grid last used; an empty
                // spare row gives two empty texts while the function still returns true.
                const QTableWidget* g = finestra.ultimaGriglia();
                const int riga = g->currentRow();
                codice = testoCella(g, riga, 0);
                s.DescrizioneCodiceScelto = testoCella(g, riga, 1);
            }
            return finestra.scelto();
        },
        false);
}

void TFormpScCmov::Button_GrpClick()
{
    // "-> Tabella" leaves the tree without a choice and keeps this chooser open.
    const int scelto = ApriGruppiCodici(0, 1, false, true, false, false);
    // A tree saved with its codes offers those from now on, not the ones it removed.
    if (statoGruppi().codiciRiscritti)
        caricaCodici();
    // The codes are reloaded before this check, so the grids are current even when the tree was
    // left without a choice; a negative result keeps this dialog open.
    if (scelto < 0)
        return;
    // ScegliCodiceTabella reads this flag and then takes the path from statoGruppi() instead of a
    // grid row.
    m_gruppoScelto = true;
    accept();
}

TFormpScCmov::TFormpScCmov(bool pulsanteEditor, bool pulsanteGruppi, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"FormpScCmov"_s);
    // The help of the movement codes, as the editor's.
    auto* contratto = new shell::ui::ContrattoFinestra(
        this, u"FormpScCmov"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        u"prima_nota\\codici_mov.html"_s);
    contratto->setLarghezzaMinima(475);
    m_entrate = grigliaCodici(this, u"StringGrid1e"_s, u"Descrizione Entrate"_s);
    m_uscite = grigliaCodici(this, u"StringGrid2u"_s, u"Descrizione Uscite"_s);
    // Incomes are the default, so a choice made with OK before any click reads from the incomes
    // grid.
    m_ultima = m_entrate;
    auto* divisore = new QSplitter(Qt::Vertical, this);
    divisore->setObjectName(u"Splitter1"_s);
    shell::ui::impostaRuoloColore(divisore, shell::ui::RuoloColore::Divisore);
    divisore->addWidget(m_entrate);
    divisore->addWidget(m_uscite);

    const base::ui::OkCancelButtons okAnnulla = base::ui::makeOkCancel(
        this, {.okName = u"BitBtn1"_s, .cancelName = u"BitBtn2"_s, .translated = false});
    auto* ok = okAnnulla.ok;
    auto* annulla = okAnnulla.cancel;
    auto* editor = new QPushButton(u"Ins. Codici"_s, this);
    editor->setObjectName(u"BitBtn4"_s);
    editor->setToolTip(u"Inserisci/modifica codici movimento"_s);
    // Under setting 1 the codes editor button stays hidden whatever the caller asks.
    editor->setVisible(pulsanteEditor && base::impostazioni().GestioneCodiciMov != 1);
    auto* gruppi = new QPushButton(u"Gruppi"_s, this);
    gruppi->setObjectName(u"Button_Grp"_s);
    gruppi->setToolTip(u"Consente la ricerca di un gruppo"_s);
    gruppi->setVisible(pulsanteGruppi && GruppiCodiciAttivi());
    connect(ok, &QPushButton::clicked, this, &TFormpScCmov::BitBtn1Click);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(editor, &QPushButton::clicked, this, &TFormpScCmov::BitBtn4Click);
    connect(gruppi, &QPushButton::clicked, this, &TFormpScCmov::Button_GrpClick);
    for (QTableWidget* g : {m_entrate, m_uscite}) {
        // A double click chooses the row at once, as OK does.
        connect(g, &QTableWidget::cellDoubleClicked, this, &TFormpScCmov::BitBtn1Click);
        // A click makes that grid the one the choice is read from and drops the found-cell mark.
        connect(g, &QTableWidget::cellClicked, this, [this, g] {
            m_ultima = g;
            dimenticaTrovata();
        });
        // Each grid has its own background colour; the predicate marks the found cell only in the
        // grid where the last search succeeded.
        ColoriGrigliaCodici(g, g == m_entrate ? 0xC8FDD0 : 0xD2D2FF,
                            [this, g] { return m_trovata == g; });
        // Only moves made while the grid has focus count, so the setCurrentCell calls caricaCodici
        // makes on both grids do not change the grid the choice is read from.
        connect(g, &QTableWidget::currentCellChanged, this, [this, g] {
            if (g->hasFocus())
                m_ultima = g;
        });
    }
    auto* ricerca = new QHBoxLayout;
    const PulsantiRicerca e = AggiungiPulsantiRicerca(this, ricerca, u"nelle entrate"_s, u"E"_s);
    ricerca->addSpacing(20);
    const PulsantiRicerca u = AggiungiPulsantiRicerca(this, ricerca, u"nelle uscite"_s, u"U"_s);
    ricerca->addStretch();
    // Kept so cercaFrase can enable each "next" button only after a search in its own grid
    // succeeded.
    m_succE = e.succ;
    m_succU = u.succ;
    connect(e.trova, &QPushButton::clicked, this, &TFormpScCmov::Button_trovEClick);
    connect(e.succ, &QPushButton::clicked, this, &TFormpScCmov::Button_succEClick);
    connect(u.trova, &QPushButton::clicked, this, &TFormpScCmov::Button_trovUClick);
    connect(u.succ, &QPushButton::clicked, this, &TFormpScCmov::Button_succUClick);

    auto* basso = new QHBoxLayout;
    basso->addWidget(gruppi);
    basso->addWidget(editor);
    basso->addStretch();
    basso->addWidget(ok);
    basso->addWidget(annulla);
    auto* v = new QVBoxLayout(this);
    v->addWidget(divisore, 1);
    v->addLayout(ricerca);
    v->addLayout(basso);
    // The buttons were made before the search row and in another order than they stand.
    base::ui::tabOrder({m_uscite, e.trova, e.succ, u.trova, u.succ, gruppi, editor, ok, annulla});

    const StatoContoAttivo& c = statoContoAttivo();
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli + u"Codici Movimento (sottoconti) ["_s +
                   c.TipContoAttivo + u"] "_s + c.DesContoAttivo);
    resize(560, 520);
}

void TFormpScCmov::caricaCodici()
{
    const base::ui::CursoreAttesa attesa;
    const int n = CaricaCodici(percorsoCodici(contoAttivo()), true);
    // Both grids get room for every code plus spare empty rows: 100 rows up to 60 codes, otherwise
    // the count plus 100, so 80 codes give 180 rows in each grid.
    const int righe = n > 60 ? n + 100 : 100;
    for (QTableWidget* g : {m_entrate, m_uscite}) {
        g->clearContents();
        g->setRowCount(righe);
    }
    // The counters serve as the next free row while filling and afterwards as the number of filled
    // rows, which cercaFrase and altezze read.
    m_righeEntrate = 0;
    m_righeUscite = 0;
    for (const TCodiceMovimento& c : statoCodici().ListaCodici) {
        if (base::StringaVuota(c.code))
            continue;
        // A code is an income when, trimmed and upper-cased, it starts with 'E'; every other
        // non-empty code goes to the expenses grid.
        const bool entrata = base::Maiuscolo(base::TogliSpazi(c.code)).startsWith(u'E');
        QTableWidget* g = entrata ? m_entrate : m_uscite;
        int& riga = entrata ? m_righeEntrate : m_righeUscite;
        // Once a grid is full, its further codes are skipped.
        if (riga >= g->rowCount())
            continue;
        g->setItem(riga, 0, new QTableWidgetItem(c.code));
        g->setItem(riga, 1, new QTableWidgetItem(c.description));
        ++riga;
    }
    // The shared list is read in full before it is freed here; nothing after this line reads it.
    LiberaCodici();
    m_entrate->setCurrentCell(0, 0);
    m_uscite->setCurrentCell(0, 0);
    altezze();
    m_entrate->setFocus();
    m_ultima = m_entrate;
    dimenticaTrovata();
    larghezze();
}

void TFormpScCmov::dimenticaTrovata()
{
    // Clears both the local mark and the shell's found cell, then repaints both grids so the
    // colour predicate stops marking the old cell.
    m_trovata = nullptr;
    (void)shell::segnaCellaTrovata(false, -1, -1);
    m_entrate->viewport()->update();
    m_uscite->viewport()->update();
}

void TFormpScCmov::cercaFrase(QTableWidget* griglia, bool chiedi)
{
    dimenticaTrovata();
    // The filled rows are consecutive from row 1.
    const int ultima = griglia == m_entrate ? m_righeEntrate : m_righeUscite;
    // chiedi true asks for a phrase, false goes on with the last one; the range ends at the last
    // filled row but never below 1, even on an empty grid.
    const bool trovata = shell::ui::CercaFraseGriglia(chiedi, griglia, 1, std::max(1, ultima));
    m_trovata = trovata ? griglia : nullptr;
    m_ultima = griglia;
    (griglia == m_entrate ? m_succE : m_succU)->setEnabled(trovata);
    griglia->viewport()->update();
}

void TFormpScCmov::Button_trovEClick()
{
    cercaFrase(m_entrate, true);
}

void TFormpScCmov::Button_succEClick()
{
    cercaFrase(m_entrate, false);
}

void TFormpScCmov::Button_trovUClick()
{
    cercaFrase(m_uscite, true);
}

void TFormpScCmov::Button_succUClick()
{
    cercaFrase(m_uscite, false);
}

void TFormpScCmov::larghezze()
{
    for (QTableWidget* g : {m_entrate, m_uscite}) {
        const int w = g->viewport()->width();
        // The code column takes a tenth of the visible width, kept between 63 and 300 pixels, and
        // the description the rest, at least 40: 500 pixels give 63 and 437, 4000 give 300 and
        // 3700.
        const int codice = std::clamp(w / 10, 63, 300);
        g->setColumnWidth(0, codice);
        g->setColumnWidth(1, std::max(40, w - codice));
    }
}

void TFormpScCmov::altezze()
{
    auto* divisore = findChild<QSplitter*>();
    // Nothing to share before the splitter exists.
    if (!divisore)
        return;
    // Pixels of the space once it is laid out: proportions set before the window shows are
    // not kept by the splitter.
    const int spazio = std::max(divisore->height() - divisore->handleWidth(), 2);
    // Each grid's share follows its codes plus one, so two empty grids split evenly and the
    // divisor is never 0: 400 pixels with 10 incomes and 30 expenses give 400 × 11 / 42 = 104 and
    // 296.
    const int entrate = spazio * (m_righeEntrate + 1) / (m_righeEntrate + m_righeUscite + 2);
    divisore->setSizes({entrate, spazio - entrate});
}

void TFormpScCmov::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Both are redone on each resize: widths come from the viewports, heights from the splitter's
    // new height.
    larghezze();
    altezze();
}

void TFormpScCmov::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Real sizes exist only from here on, so the split and the widths are set again on showing.
    altezze();
    larghezze();
}

void TFormpScCmov::BitBtn1Click()
{
    // Marks a chosen row; Button_GrpClick also accepts, but sets the group flag instead.
    m_scelto = true;
    accept();
}

void TFormpScCmov::BitBtn4Click()
{
    // The editor's tree may have rewritten the codes although the editor saved nothing.
    statoGruppi().codiciRiscritti = false;
    // Reload when the editor reports a change or a rewrite happened during this call.
    if (ApriCodiciMovimento(false) || statoGruppi().codiciRiscritti)
        caricaCodici();
}

}  // namespace cashbook::ui
