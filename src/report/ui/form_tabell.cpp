/*
 * Implements the table dialog: a two-column editable grid under a panel of search, filter,
 * clipboard, file, sort and colour commands. The module functions reach it through
 * finestraTabella(). mostraTabella sets up the controls from a RichiestaTabella and the shared
 * statoTabella(), runs exec modally, and then writes the user's checkbox choices back into that
 * state. Most commands act on the shared state or call free report functions.
 * VisibilitaComandiTabella recomputes which commands show, treating a hidden "Modifica" button as
 * edit mode. Geometry is loaded by table name when a table is shown and saved on hide, while
 * statoScala tracks a one-time scaling pass. CreaFormTabell keeps a single instance and owns it
 * itself only when no parent is given.
 */
#include "report/ui/form_tabell.h"

#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/griglia_modificabile.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "report/anteprima.h"
#include "report/controlli.h"
#include "report/scelta_file.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_leggi_tab.h"
#include "report/ui/form_scnfil.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/griglia_widget.h"
#include "report/ui/scelta_file_qt.h"
#include "shell/avvio_programma.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Floor of the window's minimum width; larghezzaMinima raises it while the visible commands need
// more room.
const int larghezzaMinimaFinestra = 462;

// A QPointer, so it reads as null once the dialog is destroyed, whoever destroyed it. formaPropria
// owns the dialog only when it was created without a parent.
QPointer<TFormTabell> formaTabella;
std::unique_ptr<TFormTabell> formaPropria;

int altezzaSchermo()
{
    const int h = shell::ui::ambienteSchermo().schermo.height();
    // A screen height of zero or less falls back to 768.
    return h > 0 ? h : 768;
}

}  // namespace

// Buttons are created without a parent, and the layouts reparent them. Auto-default is off, so
// Enter in the grid or in the search box never presses a button by accident.
QPushButton* TFormTabell::pulsante(const QString& nome, const QString& testo,
                                   const QString& suggerimento)
{
    auto* b = new QPushButton(traduci(testo));
    b->setObjectName(nome);
    if (!suggerimento.isEmpty())
        b->setToolTip(traduci(suggerimento));
    b->setAutoDefault(false);
    return b;
}

TFormTabell::TFormTabell(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormTabell"_s);
    setWindowTitle(traduci(u"Tabella"_s));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* griglia = new base::ui::GrigliaModificabile(this);
    // Letters typed in the grid go nowhere: the filter and search boxes do the finding.
    griglia->ricercaDaTastiera = false;
    m_stringGrid1Vis = griglia;
    m_stringGrid1Vis->setObjectName(u"StringGrid1_Vis"_s);
    impostaParteFissa(m_stringGrid1Vis, 1, 0);
    m_stringGrid1Vis->verticalHeader()->setDefaultSectionSize(18);
    m_stringGrid1Vis->setFont(QFont(u"Arial"_s, 8));
    m_griglia = std::make_unique<GrigliaWidget>(m_stringGrid1Vis);
    // The grid starts with 2 columns and 31 rows.
    m_griglia->setColCount(2);
    m_griglia->setRowCount(31);
    // Enter and Tab run the dialog's key handling in either mode, once an edit has ended.
    griglia->tastiInSolaLettura = true;
    // Called when an edit leaves a cell. Any ending other than Altrove goes to tastoInvio, with
    // whether it was Enter and whether Ctrl was held. Returning true always lets the cell go.
    griglia->regole = [this](const base::ui::CellaLasciata& c) {
        if (c.fine != base::ui::FineCella::Altrove)
            tastoInvio(c.fine == base::ui::FineCella::Invio,
                       c.modificatori.testFlag(Qt::ControlModifier));
        return true;
    };

    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(u"Memo1"_s);
    m_memo1->hide();
    m_jvSgAus = new QTableWidget(this);
    m_jvSgAus->setObjectName(u"JvSg_Aus"_s);
    m_jvSgAus->hide();
    m_jvSgAus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_labelFont = new QLabel(this);
    m_labelFont->setObjectName(u"Label_font"_s);
    m_labelFont->setFont(QFont(u"Arial"_s, 8));
    m_labelFont->hide();

    // Placed by the command rows below, which give them their parent.
    const base::ui::OkCancelButtons okAnnulla =
        base::ui::makeOkCancel(nullptr, {.okName = u"BitBtn1"_s,
                                         .cancelName = u"BitBtn2"_s,
                                         .okDefault = false,
                                         .autoDefault = false});
    m_bitBtn1 = okAnnulla.ok;
    m_bitBtn1->setToolTip(traduci(u"Riporta il valore della riga selezionata nella tabella"_s));
    m_bitBtn2 = okAnnulla.cancel;
    m_bitBtn3 = pulsante(u"BitBtn3"_s, u"Stampa"_s, QString());
    m_bitBtn4 = pulsante(u"BitBtn4"_s, u"Scadenze"_s,
                         u"Consente di aprire la finestra per la creazione del Codice Scadenze"_s);
    m_bitBtn5Help = pulsante(u"BitBtn5_Help"_s, u"Help"_s, QString());
    m_bitBtn6 =
        pulsante(u"BitBtn6"_s, u"Importa"_s, u"Consente di importare i dati da un’altra tabella"_s);
    m_button1Mod =
        pulsante(u"Button1_Mod"_s, u"Modifica"_s, u"Consente la modifica dei dati in tabella"_s);
    m_buttonOrdina = pulsante(u"Button_Ordina"_s, u"Ordina"_s,
                              u"Consente l’ordinamento dei dati contenuti nella tabella"_s);
    m_checkBoxSav = new QCheckBox(traduci(u"Salva"_s));
    m_checkBoxSav->setObjectName(u"CheckBox_Sav"_s);
    m_checkBoxSav->setToolTip(
        traduci(u"Consente di salvare il contenuto della tabella ordinato "_s));
    m_checkBoxRipComm = new QCheckBox;
    m_checkBoxRipComm->setObjectName(u"CheckBox_RipComm"_s);
    m_checkBoxRipComm->setToolTip(traduci(u"Indica se riportare il commento invece del valore"_s));
    m_buttonRipComm = pulsante(u"Button_RipComm"_s, u"commento"_s,
                               u"Riporta il commento della riga selezionata"_s);
    const QString suggerimentoIntegra =
        u"Il valore della riga selezionata nella tabella viene aggiunto al dato da dove è stata chiamata la tabella"_s;
    m_checkBoxIntegra = new QCheckBox;
    m_checkBoxIntegra->setObjectName(u"CheckBox_Integra"_s);
    m_checkBoxIntegra->setToolTip(traduci(suggerimentoIntegra));
    m_buttonIntegra = pulsante(u"Button_Integra"_s, u"aggiungi"_s, suggerimentoIntegra);
    m_editCerca = new QLineEdit;
    m_editCerca->setObjectName(u"Edit_Cerca"_s);
    m_editCerca->setPlaceholderText(traduci(u"Cerca ..."_s));
    m_editCerca->setToolTip(traduci(u"Consente di ricercare un testo all'interno dell'elenco"_s));
    m_buttonCerca = pulsante(u"Button_Cerca"_s, u"Cerca"_s,
                             u"Applica il filtro “Cerca” sui dati visualizzati"_s);
    m_comboBoxRic = new QComboBox;
    m_comboBoxRic->setObjectName(u"ComboBox_Ric"_s);
    m_comboBoxRic->setEditable(true);
    m_comboBoxRic->setInsertPolicy(QComboBox::NoInsert);
    m_comboBoxRic->lineEdit()->setPlaceholderText(traduci(u"Cerca ..."_s));
    m_comboBoxRic->setToolTip(traduci(u"Consente di ricercare un valore in tabella"_s));
    m_buttonRic = pulsante(u"Button_Ric"_s, u">>"_s, u"Consente di continuare la ricerca"_s);
    m_buttonRic->setEnabled(false);
    m_jvXPButtonSu = pulsante(u"JvXPButton_su"_s, u"▲"_s,
                              u"Sposta la riga attuale nella posizione precedente"_s);
    m_jvXPButtonGiu = pulsante(u"JvXPButton_giu"_s, u"▼"_s,
                               u"Sposta la riga attuale nella posizione successiva"_s);
    m_buttonAzz = pulsante(u"Button_azz"_s, u"Azzera"_s, u"Cancella tutti i dati in tabella"_s);
    m_buttonScambio = pulsante(u"Button_Scambio"_s, u"<->"_s,
                               u"Consente lo scambio dei dati fra le due colonne della tabella"_s);
    m_button2col =
        pulsante(u"Button_2col"_s, u"2 col."_s, u"Visualizza le due colonne della tabella"_s);
    m_button1Colr =
        pulsante(u"Button1_colr"_s, u"Colore"_s,
                 u"Consente di aggiungere il codice di un colore nella casella attiva"_s);
    m_buttonCopy = pulsante(u"Button_copy"_s, u"Copia tab."_s,
                            u"Copia il contenuto della tabella negli appunti di Windows"_s);
    m_buttonInc2 = pulsante(u"Button_Inc2"_s, u"Incolla tab."_s,
                            u"Incolla la tabella contenuta negli appunti di Windows"_s);
    m_buttonCpCol = pulsante(
        u"Button_CpCol"_s, u"Copia col."_s,
        u"Copia il contenuto della colonna della tabella negli appunti di Windows a partire dalla cella attiva"_s);
    m_buttonInc = pulsante(u"Button_Inc"_s, u"Incolla"_s,
                           u"Incolla il contenuto degli appunti nella tabella"_s);
    m_buttonIncCol = pulsante(
        u"Button_IncCol"_s, u"Incolla col."_s,
        u"Consente di incollare i dati dagli appunti di Windows nella colonna a partire dalla cella attiva"_s);
    m_buttonCpSu =
        pulsante(u"Button_CpSu"_s, u"Salva su"_s, u"Salva su file il contenuto della tabella"_s);
    m_buttonIncDa =
        pulsante(u"Button_IncDa"_s, u"Leggi da"_s, u"Legge da file e lo inserisce nella tabella"_s);
    m_buttonDef = pulsante(u"Button_Def"_s, u"Default"_s, u"Carica la tabella di default"_s);
    m_buttonPortale = pulsante(u"Button_portale"_s, QString(), QString());
    m_buttonPec = pulsante(u"Button_pec"_s, QString(), QString());
    // These two buttons have no caption, are hidden and are left out of the command rows.
    m_buttonPortale->hide();
    m_buttonPec->hide();

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    pannello->setObjectName(u"Panel1"_s);
    auto* comandi = new QWidget;
    auto* righe = new QGridLayout(comandi);
    righe->setContentsMargins(0, 0, 0, 0);
    // The filter box and the search combo share column 0, and "Cerca" and ">>" share column 1.
    // VisibilitaComandiTabella shows exactly one of each pair. The six widgets that follow take
    // columns 2 to 7, which leaves c at 8. Column 8 stretches, and rows 1 and 2 span all 9
    // columns.
    int c = 0;
    righe->addWidget(m_editCerca, 0, c);
    righe->addWidget(m_comboBoxRic, 0, c++);
    righe->addWidget(m_buttonCerca, 0, c);
    righe->addWidget(m_buttonRic, 0, c++);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_checkBoxRipComm, m_buttonRipComm, m_checkBoxIntegra,
                                         m_buttonIntegra, m_button2col, m_button1Colr})
        righe->addWidget(w, 0, c++);
    righe->setColumnStretch(c, 1);
    auto* riga2 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_buttonCopy, m_buttonInc2, m_buttonCpCol,
                                                      m_buttonInc, m_buttonIncCol, m_buttonCpSu,
                                                      m_buttonIncDa, m_buttonDef, m_bitBtn6})
        riga2->addWidget(w);
    riga2->addStretch(1);
    // The dialog's own commands on a row of their own, so both rows fit a narrow window.
    auto* riga3 = new QHBoxLayout;
    riga3->addStretch(1);
    riga3->addWidget(m_button1Mod);
    // The row tools of edit mode line up leftwards from "Ordina", one pixel apart; outside
    // edit mode they are hidden.
    auto* filaOrdina = new QHBoxLayout;
    filaOrdina->setSpacing(1);
    for (QWidget* w : std::initializer_list<QWidget*>{m_buttonScambio, m_buttonAzz, m_jvXPButtonSu,
                                                      m_jvXPButtonGiu, m_buttonOrdina})
        filaOrdina->addWidget(w);
    riga3->addLayout(filaOrdina);
    for (QWidget* w : std::initializer_list<QWidget*>{m_checkBoxSav, m_bitBtn3, m_bitBtn4,
                                                      m_bitBtn5Help, m_bitBtn1, m_bitBtn2})
        riga3->addWidget(w);
    righe->addLayout(riga2, 1, 0, 1, c + 1);
    righe->addLayout(riga3, 2, 0, 1, c + 1);
    pannello->righe()->addWidget(comandi);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    principale->addWidget(m_stringGrid1Vis, 1);
    principale->addWidget(pannello);
    setMinimumWidth(larghezzaMinimaFinestra);
    resize(600, 400);

    connect(m_bitBtn1, &QPushButton::clicked, this, &TFormTabell::conferma);
    connect(m_bitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Outside edit mode a double click picks the row; in edit mode it opens the cell editor.
    connect(m_stringGrid1Vis, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!statoTabella().ModificaTabellaOk)
            conferma();
    });
    // The box's line edit hands its focus to the box, which gets the keys first.
    m_comboBoxRic->installEventFilter(this);
    // Each shortcut checks its option before confirming, so mostraTabella reports it as chosen.
    connect(m_buttonIntegra, &QPushButton::clicked, this, [this] {
        m_checkBoxIntegra->setChecked(true);
        conferma();
    });
    connect(m_buttonRipComm, &QPushButton::clicked, this, [this] {
        m_checkBoxRipComm->setChecked(true);
        conferma();
    });
    connect(m_bitBtn3, &QPushButton::clicked, this, &TFormTabell::StampaTabella);
    connect(m_bitBtn4, &QPushButton::clicked, this, &TFormTabell::CodiceScadenzeTabella);
    shell::ui::markHelpButton(m_bitBtn5Help);
    connect(m_bitBtn5Help, &QPushButton::clicked, this, [] {
        shell::apriAiuto(statoTabella().TabellaIvaOk ? u"anagrafica\\campo_iva.html"_s
                                                     : u"anagrafica\\visualizza_tabella.html"_s);
    });
    // F1 opens the same topic; the button's state says whether a help viewer is there.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, m_bitBtn5Help,
            &QPushButton::click);
    connect(m_bitBtn6, &QPushButton::clicked, this, &TFormTabell::ImportaTabella);
    connect(m_button1Mod, &QPushButton::clicked, this, &TFormTabell::Button1_ModClick);
    connect(m_buttonOrdina, &QPushButton::clicked, this, &TFormTabell::OrdinaTabella);
    connect(m_buttonRic, &QPushButton::clicked, this, &TFormTabell::Button_RicClick);
    connect(m_comboBoxRic, &QComboBox::editTextChanged, this, &TFormTabell::ComboBox_RicChange);
    connect(m_editCerca, &QLineEdit::textChanged, this, [this] { FiltraTabella(false); });
    connect(m_buttonCerca, &QPushButton::clicked, this, [this] { FiltraTabella(false); });
    // ">>" is enabled on a click only while there is search text to continue from.
    connect(m_stringGrid1Vis, &QTableWidget::cellClicked, this,
            [this] { m_buttonRic->setEnabled(!m_comboBoxRic->currentText().isEmpty()); });
    connect(m_stringGrid1Vis, &QTableWidget::currentCellChanged, this,
            &TFormTabell::AbilitaSpostaRiga);
    // The move buttons re-check afterwards whether the moved row can move again.
    connect(m_jvXPButtonSu, &QPushButton::clicked, this, [this] {
        SpostaRigaSg(m_stringGrid1Vis, false);
        AbilitaSpostaRiga();
    });
    connect(m_jvXPButtonGiu, &QPushButton::clicked, this, [this] {
        SpostaRigaSg(m_stringGrid1Vis, true);
        AbilitaSpostaRiga();
    });
    connect(m_buttonAzz, &QPushButton::clicked, this, [] { (void)AzzeraTabella(); });
    connect(m_buttonScambio, &QPushButton::clicked, this, [] { ScambiaColonneTabella(); });
    connect(m_button2col, &QPushButton::clicked, this, &TFormTabell::Button_2colClick);
    connect(m_button1Colr, &QPushButton::clicked, this, &TFormTabell::Button1_colrClick);
    connect(m_buttonCopy, &QPushButton::clicked, this, [] { (void)TabellaAppunti(true); });
    connect(m_buttonInc2, &QPushButton::clicked, this, [] { (void)TabellaAppunti(false); });
    connect(m_buttonCpCol, &QPushButton::clicked, this,
            [this] { CopiaColonnaSg(m_stringGrid1Vis); });
    connect(m_buttonInc, &QPushButton::clicked, this,
            [this] { (void)IncollaAppuntiSg(m_stringGrid1Vis, false, 0, -1); });
    connect(m_buttonIncCol, &QPushButton::clicked, this,
            [this] { (void)IncollaColonnaSg(m_stringGrid1Vis); });
    connect(m_buttonCpSu, &QPushButton::clicked, this, &TFormTabell::SalvaTabellaSuFile);
    connect(m_buttonIncDa, &QPushButton::clicked, this, &TFormTabell::LeggiTabellaDaFile);
    connect(m_buttonDef, &QPushButton::clicked, this, [] { (void)CaricaTabellaDefault(); });
}

TFormTabell::~TFormTabell()
{
    // The binding is cleared only while it still points at this dialog's grid wrapper, so a
    // binding to another grid is left alone.
    FinestraTabella& f = finestraTabella();
    if (f.griglia == m_griglia.get())
        f.griglia = nullptr;
}

void TFormTabell::mostraTabella(const RichiestaTabella& richiesta)
{
    StatoTabella& s = statoTabella();
    m_checkBoxRipComm->setChecked(false);
    m_checkBoxIntegra->setChecked(false);
    // The grid shows every row of the table just loaded: the last call's filter and search
    // texts go, and the search's continue button with them. The search history stays.
    m_editCerca->clear();
    m_comboBoxRic->setEditText(QString());
    // Kept so that the tall-row look applied below can be undone after the dialog closes.
    const int altezzaRiga = m_stringGrid1Vis->verticalHeader()->defaultSectionSize();
    const QFont carattere = m_stringGrid1Vis->font();
    m_griglia->setColCount(2);
    // The settings are overridden (AltezzaRigheTab 36, CarattereTabelle 6) only for the
    // ImpostaGrigliaSg call, and restored at once. The grid keeps the tall look until after exec,
    // when the saved height and font return.
    if (richiesta.righeAlte) {
        base::Impostazioni& imp = base::impostazioni();
        const int altezza = imp.AltezzaRigheTab;
        const int aumento = imp.CarattereTabelle;
        imp.AltezzaRigheTab = 36;
        imp.CarattereTabelle = 6;
        ImpostaGrigliaSg(m_stringGrid1Vis);
        imp.AltezzaRigheTab = altezza;
        imp.CarattereTabelle = aumento;
    }
    m_bitBtn1->setVisible(s.SceltaTabellaOk);
    // "Modifica" is shown again, so each call starts outside edit mode as VisibilitaComandiTabella
    // judges it.
    m_button1Mod->setVisible(true);
    VisibilitaComandiTabella();
    setWindowTitle(base::AggiungiPrefissoTitolo(
        traduci(richiesta.locale ? u"Tabella loc. "_s : u"Tabella "_s) +
        richiesta.nomeVisualizzato));
    // Only a displayed name of exactly "IVA" marks the table for the help button's IVA topic.
    s.TabellaIvaOk = richiesta.nomeVisualizzato == u"IVA"_s;
    OpzioniGrigliaTabella();
    GeometriaFormTabella(richiesta.nomeTabella);
    m_checkBoxSav->setVisible(false);
    m_checkBoxSav->setChecked(false);
    // In two-column view the cursor starts on column 0, otherwise on column 1, and always on row
    // 1, the first data row.
    m_griglia->setCurrent(s.VistaDueColonneOk ? 0 : 1, 1);
    if (!m_editCerca->isHidden())
        m_editCerca->setFocus();
    else if (!m_comboBoxRic->isHidden())
        m_comboBoxRic->setFocus();

    // Modal; everything below runs after the dialog has closed.
    exec();

    if (richiesta.righeAlte) {
        m_stringGrid1Vis->verticalHeader()->setDefaultSectionSize(altezzaRiga);
        m_stringGrid1Vis->setFont(carattere);
    }
    // These flags tell the caller what the user left checked and whether "Salva" was offered.
    s.CommentoSpuntatoOk = m_checkBoxRipComm->isChecked();
    s.IntegraSpuntatoOk = m_checkBoxIntegra->isChecked();
    s.SalvaVisibileOk = !m_checkBoxSav->isHidden();
    s.SalvaSpuntatoOk = m_checkBoxSav->isChecked();
    aggiungiRicerca();
}

void TFormTabell::aggiungiRicerca()
{
    // The text is saved first and restored after, since adding the entry and sorting the list may
    // replace the edit text.
    const QString testo = m_comboBoxRic->currentText();
    AggiungiVoceCombo(m_comboBoxRic);
    // The history is a sorted list, as the search box keeps it.
    m_comboBoxRic->model()->sort(0);
    m_comboBoxRic->setEditText(testo);
}

void TFormTabell::conferma()
{
    // When pending cell edits cannot be confirmed, the dialog stays open and ConfermaTabellaOk is
    // left untouched.
    if (!base::ui::confermaCelleAperte(this))
        return;
    statoTabella().ConfermaTabellaOk = true;
    accept();
}

void TFormTabell::FormShow()
{
    shell::ui::applicaColoriTema(this);
    // Edit mode turns the help button into a 26-pixel icon, so each show restores its caption and
    // width; the width matches the Cancel button's.
    m_bitBtn5Help->setText(traduci(u"Help"_s));
    m_bitBtn5Help->setIcon(QIcon());
    m_bitBtn5Help->setMinimumWidth(0);
    m_bitBtn5Help->setMaximumWidth(QWIDGETSIZE_MAX);
    m_bitBtn5Help->setFixedWidth(m_bitBtn2->sizeHint().width());
    const StatoTabella& s = statoTabella();
    // An empty table, opened for choosing (OK shown, "Modifica" shown) with a negative
    // ModoTabella, goes straight into edit mode.
    if (!m_bitBtn1->isHidden() && !m_button1Mod->isHidden() && UltimaRigaTabella() == 0 &&
        s.ModoTabella < 0)
        Button1_ModClick();
    if (base::DaTradurreConTimbro(m_timbroLingua))
        setWindowTitle(base::TraduciFrase(windowTitle()));
}

bool TFormTabell::event(QEvent* evento)
{
    // The base class runs first, so that the layout has already recomputed its minimum size when
    // it is read.
    const bool fatto = QDialog::event(evento);
    // The layout has just taken the commands now shown.
    if (evento->type() == QEvent::LayoutRequest && isVisible())
        larghezzaMinima();
    return fatto;
}

void TFormTabell::larghezzaMinima()
{
    // The window's own minimum, wider only while the commands shown need more room, so the
    // layout never squeezes a button below its caption.
    const int larghezza = std::max(larghezzaMinimaFinestra, layout()->totalMinimumSize().width());
    if (larghezza != minimumWidth())
        setMinimumWidth(larghezza);
}

// FormShow may change the commands before the minimum width is measured.
void TFormTabell::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    larghezzaMinima();
    // The size restored before showing reaches the grid only now.
    LarghezzeColonneTabella();
}

void TFormTabell::hideEvent(QHideEvent* event)
{
    // The geometry is saved while the window still has its shown size and position.
    SalvaGeometriaTabella();
    QDialog::hideEvent(event);
    // The next table restores its own size before its commands are laid out.
    setMinimumWidth(larghezzaMinimaFinestra);
}

void TFormTabell::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Resizes before the program is active change nothing, since they are not the user's.
    if (!shell::statoProgramma().ProgrammaAttivoOk)
        return;
    LarghezzeColonneTabella();
    // The first resize after the scaling pass moves statoScala from 2 to 1, so
    // SalvaGeometriaTabella, which skips while it is 2, saves from then on.
    if (statoScala == 2)
        statoScala = 1;
}

bool TFormTabell::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_comboBoxRic && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        // Enter in the search box confirms the dialog and is consumed; every other key goes on to
        // the box.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            conferma();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormTabell::tastoInvio(bool invio, bool ctrl)
{
    // Runs for both Enter and Tab. Only Enter then moves the cursor, to the cell CellaDopoInvio
    // works out from the current cell, Ctrl, the two-column view and the grid's size.
    RipetiCellaSg(m_stringGrid1Vis, 1);
    if (!invio)
        return;
    const Cella a =
        CellaDopoInvio({m_griglia->col(), m_griglia->row()}, ctrl, statoTabella().VistaDueColonneOk,
                       m_griglia->colCount(), m_griglia->rowCount());
    m_griglia->setCurrent(a.colonna, a.riga);
}

void TFormTabell::LarghezzeColonneTabella()
{
    const StatoTabella& s = statoTabella();
    // In two-column view or edit mode, both columns are fitted to their content.
    if (s.VistaDueColonneOk || s.ModificaTabellaOk) {
        shell::ui::AdattaColonneSgMax(m_stringGrid1Vis, 0, -1, 0, -1, 1, 50, true);
        return;
    }
    // Each column also takes its grid line: 3 + 1 and the rest fill the client width exactly,
    // so no horizontal scroll bar covers the last row.
    shell::ui::impostaLarghezzaColonna(m_stringGrid1Vis, 0, 3);
    // With a client width of 500, column 1 gets 495, and 3 + 1 + 495 + 1 makes 500.
    shell::ui::impostaLarghezzaColonna(m_stringGrid1Vis, 1,
                                       shell::ui::larghezzaClientGriglia(m_stringGrid1Vis) - 5);
}

void TFormTabell::AltezzaFormTabella(int h)
{
    // A window above the screen's top counts as being at the top.
    resize(width(), AltezzaFormLimitata(h, height(), std::max(y(), 0), altezzaSchermo(), 223, 30));
}

void TFormTabell::DimensionaFormTabella(const QString& nome)
{
    // Sizing from the row count happens only when the table name differs from the last one sized.
    if (nome == UltimaTabellaDimensionata)
        return;
    UltimaTabellaDimensionata = nome;
    ImpostaGrigliaSg(m_stringGrid1Vis);
    const QWidget* pannello = findChild<QWidget*>(u"Panel1"_s);
    // The window height comes from the last data row, the row height and the panel's height, with
    // 63 when the panel is not found.
    AltezzaFormTabella(AltezzaDaRigheTabella(
        UltimaRigaTabella(), m_stringGrid1Vis->verticalHeader()->defaultSectionSize(),
        pannello ? pannello->sizeHint().height() : 63, altezzaSchermo()));
}

void TFormTabell::GeometriaFormTabella(const QString& nome)
{
    NomePosTabella = base::NomeBaseFile(nome);
    const bool scala = shell::ScalaFormAttiva();
    // With scaling off, the ratios are reset to 1 so that no earlier scaling carries over.
    if (!scala) {
        m_scalaLarghezza = 1;
        m_scalaAltezza = 1;
    }
    int w = 0;
    int h = 0;
    int t = 0;
    int l = 0;
    if (shell::CaricaPosForm(NomePosTabella, shell::ui::ambienteSchermo(), w, h, t, l)) {
        // The loaded size is kept as read, before any scaling is undone, and is passed back to
        // SalvaPosForm.
        m_larghezzaCaricata = w;
        m_altezzaCaricata = h;
        // After a scaling pass, the saved size is divided by the ratios: a saved width of 600 with
        // ratio 600/720 becomes 720. A ratio of 0 leaves the size as read.
        if (statoScala != 0 && m_scalaLarghezza > 0 && m_scalaAltezza > 0) {
            w = int(std::nearbyint(w / m_scalaLarghezza));
            h = int(std::nearbyint(h / m_scalaAltezza));
        }
        resize(w, h);
        move(l, t);
    } else {
        move(l, t);
        DimensionaFormTabella(nome);
        m_larghezzaCaricata = width();
        m_altezzaCaricata = height();
    }
    m_altoCaricato = y();
    m_sinistraCaricata = x();
    // The scaling pass runs at most once, while statoScala is still 0. With ScalaFinestre 120 and
    // a width of 600, the window becomes 720 wide and the width ratio is 600/720.
    if (statoScala == 0) {
        if (scala) {
            const double fattore = base::impostazioni().ScalaFinestre / 100.0;
            const int nuovaW = int(std::nearbyint(width() * fattore));
            const int nuovaH = int(std::nearbyint(height() * fattore));
            m_scalaLarghezza = nuovaW > 0 ? double(m_larghezzaCaricata) / nuovaW : 0;
            m_scalaAltezza = nuovaH > 0 ? double(m_altezzaCaricata) / nuovaH : 0;
            resize(nuovaW, nuovaH);
            statoScala = 2;
        }
        ImpostaGrigliaSg(m_stringGrid1Vis);
    }
    LarghezzeColonneTabella();
}

void TFormTabell::SalvaGeometriaTabella()
{
    // Nothing is saved while the scaled size is untouched (statoScala 2), or when no table name is
    // known.
    if (statoScala == 2 || NomePosTabella.isEmpty())
        return;
    shell::SalvaPosForm(NomePosTabella, width(), height(), y(), x(), m_larghezzaCaricata,
                        m_altezzaCaricata, m_altoCaricato, m_sinistraCaricata, m_scalaLarghezza,
                        m_scalaAltezza);
}

void TFormTabell::VisibilitaComandiTabella()
{
    const StatoTabella& s = statoTabella();
    // Edit mode is read from the hidden "Modifica" button, not from ModificaTabellaOk. When
    // Button1_ModClick keeps "Modifica" visible, these tools stay hidden.
    const bool modifica = m_button1Mod->isHidden();
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_jvXPButtonSu, m_jvXPButtonGiu, m_buttonAzz, m_buttonCopy, m_buttonCpCol,
             m_buttonInc2, m_buttonInc, m_buttonIncCol, m_buttonDef, m_buttonRic, m_comboBoxRic})
        w->setVisible(modifica);
    // Swapping is offered only for exactly two columns.
    m_buttonScambio->setVisible(modifica && m_griglia->colCount() == 2);
    // The filter box and "Cerca" show exactly when the search combo is hidden, that is, outside
    // edit mode.
    m_editCerca->setVisible(m_comboBoxRic->isHidden());
    m_buttonCerca->setVisible(m_comboBoxRic->isHidden());
    m_button1Colr->setVisible(modifica && !s.ScadenzeTabellaOk);
    // "2 col." shows only outside edit mode and before the two-column view is on.
    m_button2col->setVisible(!modifica && !s.VistaDueColonneOk);
    // The comment and append options are offered only when choosing from the table with a negative
    // ModoTabella and with OK shown.
    const bool scelta = s.SceltaTabellaOk && s.ModoTabella < 0 && !m_bitBtn1->isHidden();
    for (QWidget* w : std::initializer_list<QWidget*>{m_checkBoxRipComm, m_buttonRipComm,
                                                      m_checkBoxIntegra, m_buttonIntegra})
        w->setVisible(scelta);
    // Options that are hidden are unchecked, so that mostraTabella never reports an option the
    // user could not see.
    if (!scelta) {
        m_checkBoxRipComm->setChecked(false);
        m_checkBoxIntegra->setChecked(false);
    }
}

void TFormTabell::OpzioniGrigliaTabella()
{
    const bool modifica = statoTabella().ModificaTabellaOk;
    if (modifica) {
        m_stringGrid1Vis->setEditTriggers(QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed);
        m_stringGrid1Vis->setSelectionBehavior(QAbstractItemView::SelectItems);
        LarghezzeColonneTabella();
    } else {
        m_stringGrid1Vis->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_stringGrid1Vis->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    m_stringGrid1Vis->setSelectionMode(QAbstractItemView::SingleSelection);
    m_bitBtn6->setVisible(modifica);
    m_buttonCpSu->setVisible(modifica);
    m_buttonIncDa->setVisible(modifica);
    m_bitBtn4->setVisible(statoTabella().ScadenzeTabellaOk);
    // "Scadenze" is clickable only when the code-creation service is installed.
    m_bitBtn4->setEnabled(bool(serviziTabella().CreaCodiceScadenze));
    m_stringGrid1Vis->setFocus();
}

void TFormTabell::AbilitaSpostaRiga()
{
    const int riga = m_griglia->row();
    // Row 0 is the header row, so a row moves up only from row 2. A row moves down only from rows
    // 1 to the second-last: with 31 rows, row 30 cannot move down.
    m_jvXPButtonSu->setEnabled(riga >= 2);
    m_jvXPButtonGiu->setEnabled(riga >= 1 && riga < m_griglia->rowCount() - 1);
}

void TFormTabell::FiltraTabella(bool tutte)
{
    // While the filter box is hidden, an empty filter text is passed.
    report::FiltraTabella(tutte, m_editCerca->isHidden() ? QString() : m_editCerca->text());
}

void TFormTabell::Button1_ModClick()
{
    StatoTabella& s = statoTabella();
    s.ModificaTabellaOk = true;
    s.VistaDueColonneOk = true;
    QString titolo = windowTitle();
    // The active file's name is stripped from the title, which may be added back with spacing
    // below.
    if (!s.FileTabellaAttiva.isEmpty())
        titolo.remove(s.FileTabellaAttiva);
    titolo = base::TogliSpazi(titolo);
    OpzioniGrigliaTabella();
    // "Modifica" stays visible only for a positive ModoTabella. In that case the categories
    // service, if set, opens with ModoTabella - 1, and the table is reloaded through
    // CaricaTabellaDialogo.
    m_button1Mod->setVisible(s.ModoTabella > 0);
    if (!m_button1Mod->isHidden()) {
        if (const auto& categorie = serviziTabella().apriCategorie)
            categorie(s.ModoTabella - 1);
        CaricaTabellaDialogo();
    } else {
        // Narrow, it keeps a sign: an empty key says nothing.
        m_bitBtn5Help->setText(QString());
        m_bitBtn5Help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
        m_bitBtn5Help->setToolTip(traduci(u"Help"_s));
        m_bitBtn5Help->setFixedWidth(26);
        titolo += u"   "_s + s.FileTabellaAttiva;
    }
    setWindowTitle(titolo);
    m_bitBtn1->setVisible(true);
    VisibilitaComandiTabella();
    FiltraTabella(true);
    // The cursor goes to the row after the last data row, kept between 1 and the last grid row.
    // With 31 rows, a last data row of 5 gives 6, and a last data row of 30 gives 30.
    const int riga = std::clamp(UltimaRigaTabella() + 1, 1, std::max(1, m_griglia->rowCount() - 1));
    m_griglia->setCurrent(std::max(m_griglia->col(), 0), riga);
    AbilitaSpostaRiga();
}

void TFormTabell::Button_2colClick()
{
    statoTabella().VistaDueColonneOk = true;
    VisibilitaComandiTabella();
    LarghezzeColonneTabella();
}

void TFormTabell::Button1_colrClick()
{
    const int riga = m_griglia->row();
    const int colonna = m_griglia->col();
    // The header row takes no colour code, and the cell changes only when a colour is chosen.
    if (riga < 1)
        return;
    int scelto = 0;
    if (SceltaColore(ColoreDaCella(m_griglia->cell(colonna, riga)), scelto))
        m_griglia->setCell(colonna, riga, CellaConColore(m_griglia->cell(colonna, riga), scelto));
}

void TFormTabell::ComboBox_RicChange()
{
    // Typing searches again from row 1. ">>" is enabled only when CercaInSg finds a match.
    m_buttonRic->setEnabled(
        CercaInSg(1, 0, 1, m_comboBoxRic, m_stringGrid1Vis, m_colonnaRicerca, 0));
}

void TFormTabell::Button_RicClick()
{
    // Continues from the row after the current one, and keeps the text in the history.
    m_buttonRic->setEnabled(CercaInSg(1, 0, m_griglia->row() + 1, m_comboBoxRic, m_stringGrid1Vis,
                                      m_colonnaRicerca, m_colonnaRicerca));
    aggiungiRicerca();
}

void TFormTabell::CodiceScadenzeTabella()
{
    const StatoTabella& s = statoTabella();
    const auto& crea = serviziTabella().CreaCodiceScadenze;
    const int riga = m_griglia->row();
    if (!s.ScadenzeTabellaOk || riga < 1 || !crea)
        return;
    // In edit mode the result replaces column 0 of the current row; otherwise the service is
    // called on the current cell and its result is dropped.
    if (s.ModificaTabellaOk)
        m_griglia->setCell(0, riga, crea(m_griglia->cell(0, riga), true));
    else
        (void)crea(m_griglia->cell(m_griglia->col(), riga), false);
}

void TFormTabell::StampaTabella()
{
    InsiemeColonne sinistra{0, 1, 2, 3, 4, 5};
    // Prints rows 0 to the last data row, with the work-date prefix before the window title.
    AnteprimaStampaGriglia(*m_griglia, 36, 0, -1, 0, UltimaRigaTabella(), 0, sinistra, {}, {}, true,
                           statoTabella().ColonneStampaTabella,
                           base::PrefissoDataLavoro() + windowTitle(), QString());
}

void TFormTabell::ImportaTabella()
{
    if (ScegliTabella(u"File tabella da copiare"_s, statoTabella().FileTabellaAttiva, u"tab"_s))
        (void)CaricaTabellaSeLetta(statoLeggiTab().TabellaScelta);
}

void TFormTabell::OrdinaTabella()
{
    // Every row takes part in the sort, so that a later save keeps the rows the filter hid.
    if (!statoTabella().ModificaTabellaOk)
        m_editCerca->clear();
    PreparaOrdinamentoTabella();
    const QString titolo = windowTitle();
    // The sort is by column 0, ascending, alphanumeric, over rows 1 to the last data row, with the
    // dialog shown.
    OrdinaDatiSg(*m_griglia, traduci(u"Ordina "_s) + titolo, titolo, 0, 0, 1, UltimaRigaTabella(),
                 1, 0, 0, false);
    DopoOrdinamentoTabella();
    // "Salva" is offered only while "Modifica" is visible. Colour and "Scadenze" are hidden, and
    // OK is shown so the sorted table can be confirmed.
    m_checkBoxSav->setVisible(!m_button1Mod->isHidden());
    m_button1Colr->setVisible(false);
    m_bitBtn4->setVisible(false);
    m_bitBtn1->setVisible(true);
}

QString TFormTabell::fileTabellaScelto(const QString& titolo, bool salva)
{
    // Starts in the exchange folder; afterwards the folder of the last chosen file is remembered.
    if (cartellaFile.isEmpty())
        cartellaFile = base::CartellaScambioEspansa();
    const auto& dialogo = serviziFile().dialogoFile;
    const QString scelto =
        dialogo ? dialogo({traduci(titolo), QString(), cartellaFile, u"Tabelle|*.tab"_s, salva})
                : QString();
    // Empty when no file dialog service is installed or when the user cancels.
    if (scelto.isEmpty())
        return {};
    cartellaFile = base::CartellaDiFile(scelto);
    // Whatever extension was typed, the name ends in .tab.
    return platform::findExistingPath(base::CambiaEstensione(scelto, u"tab"_s));
}

void TFormTabell::SalvaTabellaSuFile()
{
    // Pending cell edits must be confirmed first, so the file gets what the grid shows.
    if (!base::ui::confermaCelleAperte(this))
        return;
    // The chooser leaves the question to its callers: a table file is not replaced unasked.
    const QString file = fileTabellaScelto(u"Salvare su:"_s, true);
    if (!file.isEmpty() && base::ConfermaRiscrittura(file))
        (void)TabellaDaAFile(true, file);
}

void TFormTabell::LeggiTabellaDaFile()
{
    const QString file = fileTabellaScelto(u"Leggi"_s, false);
    if (!file.isEmpty())
        (void)TabellaDaAFile(false, file);
}

TFormTabell* CreaFormTabell(QWidget* parent)
{
    // The dialog and its binding in finestraTabella() go back to "not created" together.
    static const platform::StateReset reset{[] {
        formaPropria.reset();
        formaTabella = nullptr;
    }};
    // An existing dialog is returned as it is, whatever parent is passed now.
    if (formaTabella)
        return formaTabella;
    auto* forma = new TFormTabell(parent);
    if (!parent)
        formaPropria.reset(forma);
    formaTabella = forma;
    // The module's functions reach the dialog's grid through this binding; the destructor clears
    // it.
    finestraTabella().griglia = &forma->griglia();
    return forma;
}

void installaFinestraTabella()
{
    FinestraTabella& f = finestraTabella();
    f.mostra = [](const RichiestaTabella& r) {
        TFormTabell* forma = FormTabell();
        if (!forma) {
            // Made on first use: the rows loaded so far move into its grid.
            const GrigliaTesti caricata = GrigliaTesti::copiaDi(StringGrid1_Vis());
            forma = CreaFormTabell();
            copiaGriglia(caricata, forma->griglia());
            forma->griglia().setCurrent(caricata.col(), caricata.row());
        }
        forma->mostraTabella(r);
    };
    f.larghezzeColonne = [] {
        // Does nothing until the dialog exists.
        if (TFormTabell* forma = FormTabell())
            forma->LarghezzeColonneTabella();
    };
}

TFormTabell* FormTabell()
{
    return formaTabella;
}

void LiberaFormTabell()
{
    // Destroys only a dialog created without a parent. The QPointer then reads as null, and the
    // destructor unbinds the grid.
    formaPropria.reset();
}

}  // namespace report::ui
