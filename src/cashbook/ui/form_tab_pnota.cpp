/*
 * Reads a registration table into an editable grid and returns the record of the row chosen with
 * OK. In view mode the rows can be filtered by the search text; in edit mode rows can be edited,
 * duplicated, deleted, searched and saved. The cashbook list functions reach the grid through
 * m_vista. m_letto holds the rows as last read or saved, and comparing the grid with it is how
 * unsaved edits are found. ApriElencoRegistrazioni sets the call order: construct, LeggiTabPN,
 * applicaModo, set the current cell, exec, then recordScelto. Every way out of edit mode or out of
 * the window first confirms open cell editors and offers to save rows that differ.
 */
#include "cashbook/ui/form_tab_pnota.h"

#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "cashbook/liste_registrazioni.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "report/griglia.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

/// The fitting flag of "Ottimizza colonne", kept while the program runs.
bool& adattaColonne()
{
    // Being a function-local static, the reset object is built once, on the first call, with a
    // lambda that puts the flag back to false.
    static const platform::StateReset reset{[] { adattaColonne() = false; }};
    static bool flag = false;
    return flag;
}

/// Keeps the typed search text upper case.
void maiuscolo(QComboBox* combo)
{
    // textEdited fires only on the user's typing, not on setText, so rewriting the text here does
    // not call the lambda again; the cursor is saved and restored because setText moves it to the
    // end.
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& t) {
        const int pos = combo->lineEdit()->cursorPosition();
        combo->lineEdit()->setText(t.toUpper());
        combo->lineEdit()->setCursorPosition(pos);
    });
}

}  // namespace

TFormTabPnota::TFormTabPnota(const QString& titolo, int tabella, QWidget* parent)
    : QDialog(parent), m_tabella(tabella), m_titolo(titolo)
{
    setObjectName(u"FormTabPnota"_s);
    new shell::ui::ContrattoFinestra(this, u"FormTabPnota"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo));

    m_griglia = new base::ui::GrigliaModificabile(this);
    m_griglia->setObjectName(u"StringGrid1"_s);
    // "N." is the fixed column: the row numbers stay in view and are never edited.
    report::ui::impostaParteFissa(m_griglia, 1, 1);
    // All reading, writing, filtering, searching and comparing by the cashbook and report
    // functions goes through this view of the grid.
    m_vista = std::make_unique<report::ui::GrigliaWidget>(m_griglia);
    // Cells, lines, column sizing, Tab and thumb tracking in both modes; only editing differs.
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_griglia->setTabKeyNavigation(true);
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_griglia->horizontalScrollBar()->setTracking(true);
    m_griglia->verticalScrollBar()->setTracking(true);
    report::ui::ImpostaGrigliaSg(m_griglia);
    // A double click accepts in either mode: the keyboard opens a cell's editor.
    connect(m_griglia, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn1Click(); });

    m_modifica = base::ui::makeCheckBox(this, u"CheckBox1"_s, u"Modifica"_s);
    m_modifica->setToolTip(u"Consente la modifica delle descrizioni"_s);
    connect(m_modifica, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });

    m_cerca = new QLineEdit(this);
    m_cerca->setObjectName(u"Edit_Cerca"_s);
    m_cerca->setPlaceholderText(u"Cerca ..."_s);
    m_cerca->setToolTip(u"Consente di ricercare un testo all'interno dell'elenco"_s);
    // The list is filtered on every change of the text, not only on "Filtra"; in edit mode the
    // text is ignored by FiltraTabPN.
    connect(m_cerca, &QLineEdit::textChanged, this, [this] { FiltraTabPN(false); });
    m_contRic = base::ui::makeButton(this, u"Button_ContRic"_s, u"Filtra"_s);
    m_contRic->setToolTip(u"Applica il filtro “Cerca” sui dati visualizzati"_s);
    connect(m_contRic, &QPushButton::clicked, this, [this] { FiltraTabPN(false); });

    m_ric = new QComboBox(this);
    m_ric->setObjectName(u"ComboBox_Ric"_s);
    m_ric->setEditable(true);
    // Typed texts join the list only through "Continua", which adds and sorts them itself.
    m_ric->setInsertPolicy(QComboBox::NoInsert);
    m_ric->setMinimumWidth(160);
    m_ric->setToolTip(u"Consente di ricercare un valore in tabella"_s);
    maiuscolo(m_ric);
    connect(m_ric, &QComboBox::editTextChanged, this, [this] { ComboBox_RicChange(); });
    // Lets eventFilter see double clicks in the search box's line edit.
    m_ric->lineEdit()->installEventFilter(this);
    m_continua = base::ui::makeButton(this, u"JvXPButton_Ric"_s, u"Continua"_s);
    m_continua->setToolTip(u"Consente di continuare la ricerca"_s);
    // Stays disabled until a search finds something; cerca switches it on each hit.
    m_continua->setEnabled(false);
    connect(m_continua, &QPushButton::clicked, this, [this] { JvXPButton_RicClick(); });

    m_duplica = base::ui::makeButton(this, u"BitBtn3"_s, u"Duplica riga"_s);
    m_duplica->setToolTip(u"Duplica i dati della riga attiva"_s);
    connect(m_duplica, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    m_cancella = base::ui::makeButton(this, u"BitBtn4"_s, u"Canc.riga"_s);
    m_cancella->setToolTip(u"Cancella la riga attiva"_s);
    connect(m_cancella, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    m_salva = base::ui::makeButton(this, u"BitBtn5"_s, u"Salva"_s);
    m_salva->setToolTip(u"Salva le modifiche effettuate alla tabella"_s);
    connect(m_salva, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    m_ordina = base::ui::makeButton(this, u"Button_Ordina"_s, u"Ordina"_s);
    m_ordina->setToolTip(u"Consente l’ordinamento della tabella"_s);
    connect(m_ordina, &QPushButton::clicked, this, [this] { Button_OrdinaClick(); });
    m_optCol = base::ui::makeButton(this, u"Button_OptCol"_s, u"↔"_s);
    m_optCol->setToolTip(
        u"Consente di ottimizzare la larghezza delle colonne in base al loro contenuto"_s);
    connect(m_optCol, &QPushButton::clicked, this, [this] { Button_OptColClick(); });

    auto* alto = new QHBoxLayout;
    alto->addWidget(m_modifica);
    alto->addWidget(m_cerca, 1);
    alto->addWidget(m_contRic);
    alto->addWidget(m_ric, 1);
    alto->addWidget(m_continua);
    alto->addWidget(m_duplica);
    alto->addWidget(m_cancella);
    alto->addWidget(m_salva);
    alto->addWidget(m_ordina);
    alto->addWidget(m_optCol);

    auto* basso = new QHBoxLayout;
    basso->addStretch(1);
    const base::ui::OkCancelButtons ok = base::ui::addOkCancel(
        basso, this, {u"BitBtn1"_s, u"BitBtn2"_s, u"OK"_s, u"Chiudi"_s, true, false, false});
    ok.ok->setToolTip(u"Riporta la descrizione selezionata"_s);
    connect(ok.ok, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Cancel goes through the reject override, so unsaved edits are asked about as for Esc or the
    // title bar.
    connect(ok.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(m_griglia, 1);
    layout->addLayout(basso);
    // Only the starting size; the column widths follow every resize through larghezzeColonne.
    resize(900, 520);
}

TFormTabPnota::~TFormTabPnota() = default;

bool TFormTabPnota::modifica() const
{
    return m_modifica->isChecked();
}

void TFormTabPnota::LeggiTabPN()
{
    // None of the grid's signals are emitted while the table is filled in.
    const QSignalBlocker blocco(m_griglia);
    // m_letto is handed along as the rows read, which modificato and unticking "Modifica" later
    // compare against; the result tells whether the whole file was read.
    m_lettoIntero = LettoPerIntero(cashbook::LeggiTabPN(m_tabella, *m_vista, m_letto));
    // A year summary in the window colour, a model list on the information colour.
    const QColor colore =
        RiepilogoAnnuale(m_tabella) ? palette().color(QPalette::Base) : QColor(0xFF, 0xFF, 0xE1);
    QPalette p = m_griglia->palette();
    p.setColor(QPalette::Base, colore);
    m_griglia->setPalette(p);
}

bool TFormTabPnota::ScriviTabPN()
{
    // The rows a list read in part did not show would be lost with the file.
    const QString file = platform::findExistingPath(NomeFileTabPN(m_tabella));
    // The question is asked only when the last read was partial and the file exists; a full read
    // or a missing file is written without asking.
    if (!m_lettoIntero && QFileInfo::exists(file) &&
        !base::Domanda(u"Il file "_s + file +
                       u" non è stato letto per intero: sostituirlo con i dati dell'elenco"_s))
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool scritto = cashbook::ScriviTabPN(m_tabella, *m_vista).ok;
    QGuiApplication::restoreOverrideCursor();
    // What was saved is what a later unticking shows and a later rewrite starts from.
    if (scritto) {
        // After a successful write the saved grid becomes the new reference, so modificato turns
        // false until the next edit.
        report::copiaGriglia(*m_vista, m_letto);
        m_lettoIntero = true;
    }
    return scritto;
}

bool TFormTabPnota::modificato() const
{
    // In view mode nothing counts as modified, whatever the comparison would give.
    return modifica() && RigheTabPNDiverse(*m_vista, m_letto);
}

void TFormTabPnota::FiltraTabPN(bool tutte)
{
    // CheckBox1Click passes the new mode as tutte, so entering edit mode asks for every row, and
    // going back to view mode applies the search text again.
    const QString filtro = modifica() ? QString() : m_cerca->text();
    cashbook::FiltraTabPN(*m_vista, m_letto, tutte, filtro);
}

QString TFormTabPnota::recordScelto() const
{
    // The view counts rows from 1. With no current row, currentRow is -1 and riga is 0, so the
    // record is empty; grid row 0 is view row 1.
    const int riga = m_griglia->currentRow() + 1;
    if (!m_accettato || riga <= 0)
        return {};
    return RecordRigaTabPN(*m_vista, riga);
}

void TFormTabPnota::CheckBox1Click()
{
    // Unticking refills the grid from the list as read: edits not saved are asked about first,
    // as on closing; "Annulla" stays in edit mode with them.
    if (!modifica() && (!base::ui::confermaCelleAperte(this) ||
                        (RigheTabPNDiverse(*m_vista, m_letto) &&
                         !base::chiusuraConSalvataggio([this] { return ScriviTabPN(); })))) {
        // The blocker keeps re-ticking the box from calling this handler again through toggled.
        const QSignalBlocker blocco(m_modifica);
        m_modifica->setChecked(true);
        return;
    }
    // Ticking the box always reaches here; unticking does so only once open editors and differing
    // rows are settled.
    applicaModo();
    FiltraTabPN(modifica());
}

void TFormTabPnota::applicaModo()
{
    const bool edit = modifica();
    // Never on a change of the current cell: the search moves it, and an editor opened there
    // would take the keys typed in the search box.
    m_griglia->setEditTriggers(edit ? QAbstractItemView::AnyKeyPressed |
                                          QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::SelectedClicked
                                    : QAbstractItemView::NoEditTriggers);
    // Editing controls show only in edit mode, the filter controls only in view mode.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_duplica, m_cancella, m_salva, m_ric, m_continua})
        w->setVisible(edit);
    m_cerca->setVisible(!edit);
    m_contRic->setVisible(!edit);
    m_griglia->setFocus();
}

void TFormTabPnota::BitBtn1Click()
{
    // Edits made in edit mode are saved with the choice; a failed save keeps the window.
    if (!base::ui::confermaCelleAperte(this) || (modificato() && !ScriviTabPN()))
        return;
    // Set before accept so that recordScelto gives the current row's record after exec returns.
    m_accettato = true;
    accept();
}

void TFormTabPnota::reject()
{
    if (!base::ui::confermaCelleAperte(this) ||
        (modificato() && !base::chiusuraConSalvataggio([this] { return ScriviTabPN(); })))
        return;
    QDialog::reject();
}

void TFormTabPnota::BitBtn3Click()
{
    // Converts the grid's 0-based current row to the view's 1-based row, as in BitBtn4Click.
    DuplicaRigaTabPN(*m_vista, m_griglia->currentRow() + 1);
}

void TFormTabPnota::BitBtn4Click()
{
    CancellaRigaTabPN(*m_vista, m_griglia->currentRow() + 1);
}

void TFormTabPnota::BitBtn5Click()
{
    if (!base::ui::confermaCelleAperte(this))
        return;
    // A failed save keeps the edits on screen, still in edit mode.
    if (!ScriviTabPN())
        return;
    // Unticking emits toggled, so CheckBox1Click runs; since the save just copied the grid into
    // m_letto, it finds no differences, switches mode and refilters.
    m_modifica->setChecked(false);
    applicaModo();
}

void TFormTabPnota::cerca(int rigaInizio, int colonnaInizio)
{
    // The search runs down each column in turn: going on starts in the column of the last hit.
    const bool trovato = report::CercaInSg(1, 0, rigaInizio, m_ric->currentText(), *m_vista,
                                           m_colonnaTrovata, colonnaInizio);
    m_continua->setEnabled(trovato);
    QPalette p = m_ric->palette();
    // A miss turns the search box red; a hit restores the window's base colour.
    p.setColor(QPalette::Base,
               trovato ? palette().color(QPalette::Base) : QColor(0xFF, 0x80, 0x80));
    m_ric->setPalette(p);
}

void TFormTabPnota::ComboBox_RicChange()
{
    // Every change of the search text starts over from view row 1, first column.
    cerca(1, 0);
}

void TFormTabPnota::JvXPButton_RicClick()
{
    // currentRow()+2 is the view row after the current one: with grid row 4 current (view row 5)
    // the search resumes at view row 6.
    cerca(m_griglia->currentRow() + 2, m_colonnaTrovata);
    const QString testo = m_ric->currentText().trimmed();
    // Only a non-empty text not yet listed is added; the blocker keeps addItem and setEditText
    // from triggering a new search from the top.
    if (!testo.isEmpty() && m_ric->findText(testo) < 0) {
        const QSignalBlocker blocco(m_ric);
        m_ric->addItem(testo);
        m_ric->model()->sort(0);
        m_ric->setEditText(testo);
    }
}

void TFormTabPnota::Button_OrdinaClick()
{
    // The sort works on the view's current column; its heading cell gives the sort window its
    // label.
    const int colonna = m_vista->col();
    // "Data" as dates, every other column as text.
    report::ui::OrdinaDatiSg(m_griglia, u"Ordina "_s + windowTitle(), m_vista->cell(colonna, 0),
                             colonna, 0, 1, UltimaRigaTabPN(*m_vista), 2, 0, colonna == 2 ? 1 : 0,
                             false);
}

void TFormTabPnota::Button_OptColClick()
{
    // Each click flips the kept flag and passes it on, so consecutive clicks alternate; the flag
    // outlives the window.
    adattaColonne() = !adattaColonne();
    shell::ui::AdattaColonneSg(m_griglia, 0, CampiRegistrazione - 1, 0, m_griglia->rowCount(), -1,
                               adattaColonne());
}

void TFormTabPnota::larghezzeColonne()
{
    // The three shares are taken first and the rest goes to "Tipo Operazione", so the rest is
    // computed after the others.
    base::IniziaLarghezzeColonne(m_griglia->viewport()->width());
    const int numero = base::LarghezzaColonnaQuota(0.06);
    const int data = base::LarghezzaColonnaQuota(0.12);
    const int riferimento = base::LarghezzaColonnaQuota(0.30);
    const int tipo = base::LarghezzaColonnaResto();
    // The grid's columns count from "Tipo Operazione": "N." is the row heading.
    m_griglia->verticalHeader()->setFixedWidth(numero);
    m_griglia->setColumnWidth(0, tipo);
    m_griglia->setColumnWidth(1, data);
    m_griglia->setColumnWidth(2, riferimento);
    // Columns after the third all take the date width.
    for (int c = 3; c < CampiRegistrazione; ++c)
        m_griglia->setColumnWidth(c, data);
}

bool TFormTabPnota::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The event is still passed on to the base class, so the line edit handles the double click as
    // usual.
    if (oggetto == m_ric->lineEdit() && evento->type() == QEvent::MouseButtonDblClick)
        ComboBox_RicChange();
    return QDialog::eventFilter(oggetto, evento);
}

void TFormTabPnota::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Widths are recomputed after the base handling, from the viewport's new width.
    larghezzeColonne();
}

void TFormTabPnota::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the window's own show handling, which may move the focus.
    QTimer::singleShot(0, this, [this] {
        if (!m_cerca->isHidden())
            m_cerca->setFocus();
        else
            m_griglia->setFocus();
    });
}

QString ApriElencoRegistrazioni(const QString& titolo, int n)
{
    return base::ui::entryPoint(
        [&] {
            // The window lives on the stack inside the lambda, so the record is read before it is
            // destroyed.
            TFormTabPnota finestra(titolo, n, QApplication::activeWindow());
            finestra.LeggiTabPN();
            // The mode must be applied after reading; the box starts unticked, so the window opens
            // in view mode.
            finestra.applicaModo();
            // With a current cell already set, OK pressed at once still returns the first row's
            // record.
            finestra.griglia()->setCurrentCell(0, 0);
            finestra.exec();
            return finestra.recordScelto();
        },
        QString());
}

}  // namespace cashbook::ui
