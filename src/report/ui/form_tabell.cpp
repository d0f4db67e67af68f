#include "report/ui/form_tabell.h"

#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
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

/// The table's grid: Enter and Tab run the dialog's key handling, also when they end an
/// edit in a cell.
class GrigliaTabella : public QTableWidget {
public:
    explicit GrigliaTabella(QWidget* parent) : QTableWidget(parent) {}

    std::function<void(bool invio, bool ctrl)> tasto;

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        const int k = evento->key();
        if (tasto && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            // From a cell editor: closeEditor follows, queued, and moves on.
            if (state() != QAbstractItemView::EditingState)
                tasto(true, evento->modifiers().testFlag(Qt::ControlModifier));
            return;
        }
        if (tasto && k == Qt::Key_Tab)
            tasto(false, false);
        QTableWidget::keyPressEvent(evento);
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint suggerimento) override
    {
        if (!tasto) {
            QTableWidget::closeEditor(editor, suggerimento);
            return;
        }
        if (suggerimento == QAbstractItemDelegate::SubmitModelCache) {
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
            tasto(true, QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
            return;
        }
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (suggerimento == QAbstractItemDelegate::EditNextItem ||
            suggerimento == QAbstractItemDelegate::EditPreviousItem) {
            tasto(false, false);
            QTableWidget::closeEditor(nullptr, suggerimento);
        }
    }
};

QPointer<TFormTabell> formaTabella;
std::unique_ptr<TFormTabell> formaPropria;

int altezzaSchermo()
{
    const int h = shell::ui::ambienteSchermo().schermo.height();
    return h > 0 ? h : 768;
}

}  // namespace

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
    setMinimumWidth(462);

    auto* griglia = new GrigliaTabella(this);
    StringGrid1_Vis = griglia;
    StringGrid1_Vis->setObjectName(u"StringGrid1_Vis"_s);
    impostaParteFissa(StringGrid1_Vis, 1, 0);
    StringGrid1_Vis->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1_Vis->setFont(QFont(u"Arial"_s, 8));
    m_griglia = std::make_unique<GrigliaWidget>(StringGrid1_Vis);
    m_griglia->setColCount(2);
    m_griglia->setRowCount(31);
    griglia->tasto = [this](bool invio, bool ctrl) { tastoInvio(invio, ctrl); };

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->hide();
    JvSg_Aus = new QTableWidget(this);
    JvSg_Aus->setObjectName(u"JvSg_Aus"_s);
    JvSg_Aus->hide();
    Label_font = new QLabel(this);
    Label_font->setObjectName(u"Label_font"_s);
    Label_font->setFont(QFont(u"Arial"_s, 8));
    Label_font->hide();

    // Placed by the command rows below, which give them their parent.
    const base::ui::OkCancelButtons okAnnulla =
        base::ui::makeOkCancel(nullptr, {.okName = u"BitBtn1"_s,
                                         .cancelName = u"BitBtn2"_s,
                                         .okDefault = false,
                                         .autoDefault = false});
    BitBtn1 = okAnnulla.ok;
    BitBtn1->setToolTip(traduci(u"Riporta il valore della riga selezionata nella tabella"_s));
    BitBtn2 = okAnnulla.cancel;
    BitBtn3 = pulsante(u"BitBtn3"_s, u"Stampa"_s, QString());
    BitBtn4 = pulsante(u"BitBtn4"_s, u"Scadenze"_s,
                       u"Consente di aprire la finestra per la creazione del Codice Scadenze"_s);
    BitBtn5_Help = pulsante(u"BitBtn5_Help"_s, u"Help"_s, QString());
    BitBtn6 =
        pulsante(u"BitBtn6"_s, u"Importa"_s, u"Consente di importare i dati da un’altra tabella"_s);
    Button1_Mod =
        pulsante(u"Button1_Mod"_s, u"Modifica"_s, u"Consente la modifica dei dati in tabella"_s);
    Button_Ordina = pulsante(u"Button_Ordina"_s, u"Ordina"_s,
                             u"Consente l’ordinamento dei dati contenuti nella tabella"_s);
    CheckBox_Sav = new QCheckBox(traduci(u"Salva"_s));
    CheckBox_Sav->setObjectName(u"CheckBox_Sav"_s);
    CheckBox_Sav->setToolTip(
        traduci(u"Consente di salvare il contenuto della tabella ordinato "_s));
    CheckBox_RipComm = new QCheckBox;
    CheckBox_RipComm->setObjectName(u"CheckBox_RipComm"_s);
    CheckBox_RipComm->setToolTip(traduci(u"Indica se riportare il commento invece del valore"_s));
    Button_RipComm = pulsante(u"Button_RipComm"_s, u"commento"_s,
                              u"Riporta il commento della riga selezionata"_s);
    const QString suggerimentoIntegra =
        u"Il valore della riga selezionata nella tabella viene aggiunto al dato da dove è stata chiamata la tabella"_s;
    CheckBox_Integra = new QCheckBox;
    CheckBox_Integra->setObjectName(u"CheckBox_Integra"_s);
    CheckBox_Integra->setToolTip(traduci(suggerimentoIntegra));
    Button_Integra = pulsante(u"Button_Integra"_s, u"aggiungi"_s, suggerimentoIntegra);
    Edit_Cerca = new QLineEdit;
    Edit_Cerca->setObjectName(u"Edit_Cerca"_s);
    Edit_Cerca->setPlaceholderText(traduci(u"Cerca ..."_s));
    Edit_Cerca->setToolTip(traduci(u"Consente di ricercare un testo all'interno dell'elenco"_s));
    Button_Cerca = pulsante(u"Button_Cerca"_s, u"Cerca"_s,
                            u"Applica il filtro “Cerca” sui dati visualizzati"_s);
    ComboBox_Ric = new QComboBox;
    ComboBox_Ric->setObjectName(u"ComboBox_Ric"_s);
    ComboBox_Ric->setEditable(true);
    ComboBox_Ric->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Ric->lineEdit()->setPlaceholderText(traduci(u"Cerca ..."_s));
    ComboBox_Ric->setToolTip(traduci(u"Consente di ricercare un valore in tabella"_s));
    Button_Ric = pulsante(u"Button_Ric"_s, u">>"_s, u"Consente di continuare la ricerca"_s);
    Button_Ric->setEnabled(false);
    JvXPButton_su = pulsante(u"JvXPButton_su"_s, u"▲"_s,
                             u"Sposta la riga attuale nella posizione precedente"_s);
    JvXPButton_giu = pulsante(u"JvXPButton_giu"_s, u"▼"_s,
                              u"Sposta la riga attuale nella posizione successiva"_s);
    Button_azz = pulsante(u"Button_azz"_s, u"Azzera"_s, u"Cancella tutti i dati in tabella"_s);
    Button_Scambio = pulsante(u"Button_Scambio"_s, u"<->"_s,
                              u"Consente lo scambio dei dati fra le due colonne della tabella"_s);
    Button_2col =
        pulsante(u"Button_2col"_s, u"2 col."_s, u"Visualizza le due colonne della tabella"_s);
    Button1_colr =
        pulsante(u"Button1_colr"_s, u"Colore"_s,
                 u"Consente di aggiungere il codice di un colore nella casella attiva"_s);
    Button_copy = pulsante(u"Button_copy"_s, u"Copia tab."_s,
                           u"Copia il contenuto della tabella negli appunti di Windows"_s);
    Button_Inc2 = pulsante(u"Button_Inc2"_s, u"Incolla tab."_s,
                           u"Incolla la tabella contenuta negli appunti di Windows"_s);
    Button_CpCol = pulsante(
        u"Button_CpCol"_s, u"Copia col."_s,
        u"Copia il contenuto della colonna della tabella negli appunti di Windows a partire dalla cella attiva"_s);
    Button_Inc = pulsante(u"Button_Inc"_s, u"Incolla"_s,
                          u"Incolla il contenuto degli appunti nella tabella"_s);
    Button_IncCol = pulsante(
        u"Button_IncCol"_s, u"Incolla col."_s,
        u"Consente di incollare i dati dagli appunti di Windows nella colonna a partire dalla cella attiva"_s);
    Button_CpSu =
        pulsante(u"Button_CpSu"_s, u"Salva su"_s, u"Salva su file il contenuto della tabella"_s);
    Button_IncDa =
        pulsante(u"Button_IncDa"_s, u"Leggi da"_s, u"Legge da file e lo inserisce nella tabella"_s);
    Button_Def = pulsante(u"Button_Def"_s, u"Default"_s, u"Carica la tabella di default"_s);
    Button_portale = pulsante(u"Button_portale"_s, QString(), QString());
    Button_pec = pulsante(u"Button_pec"_s, QString(), QString());
    Button_portale->hide();
    Button_pec->hide();

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    pannello->setObjectName(u"Panel1"_s);
    auto* comandi = new QWidget;
    auto* righe = new QGridLayout(comandi);
    righe->setContentsMargins(0, 0, 0, 0);
    int c = 0;
    righe->addWidget(Edit_Cerca, 0, c);
    righe->addWidget(ComboBox_Ric, 0, c++);
    righe->addWidget(Button_Cerca, 0, c);
    righe->addWidget(Button_Ric, 0, c++);
    for (QWidget* w : std::initializer_list<QWidget*>{
             CheckBox_RipComm, Button_RipComm, CheckBox_Integra, Button_Integra, JvXPButton_su,
             JvXPButton_giu, Button_azz, Button_Scambio, Button_2col, Button1_colr})
        righe->addWidget(w, 0, c++);
    righe->setColumnStretch(c, 1);
    auto* riga2 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Button_copy, Button_Inc2, Button_CpCol,
                                                      Button_Inc, Button_IncCol, Button_CpSu,
                                                      Button_IncDa, Button_Def, BitBtn6})
        riga2->addWidget(w);
    riga2->addStretch(1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Button1_Mod, Button_Ordina, CheckBox_Sav, BitBtn3, BitBtn4,
                                         BitBtn5_Help, BitBtn1, BitBtn2})
        riga2->addWidget(w);
    righe->addLayout(riga2, 1, 0, 1, c + 1);
    pannello->righe()->addWidget(comandi);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    principale->addWidget(StringGrid1_Vis, 1);
    principale->addWidget(pannello);
    resize(600, 400);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormTabell::conferma);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(StringGrid1_Vis, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!statoTabella().ModificaTabellaOk)
            conferma();
    });
    ComboBox_Ric->lineEdit()->installEventFilter(this);
    connect(Button_Integra, &QPushButton::clicked, this, [this] {
        CheckBox_Integra->setChecked(true);
        conferma();
    });
    connect(Button_RipComm, &QPushButton::clicked, this, [this] {
        CheckBox_RipComm->setChecked(true);
        conferma();
    });
    connect(BitBtn3, &QPushButton::clicked, this, &TFormTabell::StampaTabella);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormTabell::CodiceScadenzeTabella);
    shell::ui::markHelpButton(BitBtn5_Help);
    connect(BitBtn5_Help, &QPushButton::clicked, this, [] {
        shell::apriAiuto(statoTabella().TabellaIvaOk ? u"anagrafica\\campo_iva.html"_s
                                                     : u"anagrafica\\visualizza_tabella.html"_s);
    });
    connect(BitBtn6, &QPushButton::clicked, this, &TFormTabell::ImportaTabella);
    connect(Button1_Mod, &QPushButton::clicked, this, &TFormTabell::Button1_ModClick);
    connect(Button_Ordina, &QPushButton::clicked, this, &TFormTabell::OrdinaTabella);
    connect(Button_Ric, &QPushButton::clicked, this, &TFormTabell::Button_RicClick);
    connect(ComboBox_Ric, &QComboBox::editTextChanged, this, &TFormTabell::ComboBox_RicChange);
    connect(Edit_Cerca, &QLineEdit::textChanged, this, [this] { FiltraTabella(false); });
    connect(Button_Cerca, &QPushButton::clicked, this, [this] { FiltraTabella(false); });
    connect(StringGrid1_Vis, &QTableWidget::cellClicked, this,
            [this] { Button_Ric->setEnabled(!ComboBox_Ric->currentText().isEmpty()); });
    connect(StringGrid1_Vis, &QTableWidget::currentCellChanged, this,
            &TFormTabell::AbilitaSpostaRiga);
    connect(JvXPButton_su, &QPushButton::clicked, this, [this] {
        SpostaRigaSg(StringGrid1_Vis, false);
        AbilitaSpostaRiga();
    });
    connect(JvXPButton_giu, &QPushButton::clicked, this, [this] {
        SpostaRigaSg(StringGrid1_Vis, true);
        AbilitaSpostaRiga();
    });
    connect(Button_azz, &QPushButton::clicked, this, [] { (void)AzzeraTabella(); });
    connect(Button_Scambio, &QPushButton::clicked, this, [] { ScambiaColonneTabella(); });
    connect(Button_2col, &QPushButton::clicked, this, &TFormTabell::Button_2colClick);
    connect(Button1_colr, &QPushButton::clicked, this, &TFormTabell::Button1_colrClick);
    connect(Button_copy, &QPushButton::clicked, this, [] { (void)TabellaAppunti(true); });
    connect(Button_Inc2, &QPushButton::clicked, this, [] { (void)TabellaAppunti(false); });
    connect(Button_CpCol, &QPushButton::clicked, this, [this] { CopiaColonnaSg(StringGrid1_Vis); });
    connect(Button_Inc, &QPushButton::clicked, this,
            [this] { IncollaAppuntiSg(StringGrid1_Vis, false, 0, -1); });
    connect(Button_IncCol, &QPushButton::clicked, this,
            [this] { IncollaColonnaSg(StringGrid1_Vis); });
    connect(Button_CpSu, &QPushButton::clicked, this, &TFormTabell::SalvaTabellaSuFile);
    connect(Button_IncDa, &QPushButton::clicked, this, &TFormTabell::LeggiTabellaDaFile);
    connect(Button_Def, &QPushButton::clicked, this, [] { CaricaTabellaDefault(); });
}

TFormTabell::~TFormTabell()
{
    FinestraTabella& f = finestraTabella();
    if (f.griglia == m_griglia.get())
        f = {};
}

void TFormTabell::mostraTabella(const RichiestaTabella& richiesta)
{
    StatoTabella& s = statoTabella();
    CheckBox_RipComm->setChecked(false);
    CheckBox_Integra->setChecked(false);
    const int altezzaRiga = StringGrid1_Vis->verticalHeader()->defaultSectionSize();
    const QFont carattere = StringGrid1_Vis->font();
    m_griglia->setColCount(2);
    if (richiesta.righeAlte) {
        base::Impostazioni& imp = base::impostazioni();
        const int altezza = imp.AltezzaRigheTab;
        const int aumento = imp.CarattereTabelle;
        imp.AltezzaRigheTab = 36;
        imp.CarattereTabelle = 6;
        ImpostaGrigliaSg(StringGrid1_Vis);
        imp.AltezzaRigheTab = altezza;
        imp.CarattereTabelle = aumento;
    }
    BitBtn1->setVisible(s.SceltaTabellaOk);
    Button1_Mod->setVisible(true);
    VisibilitaComandiTabella();
    setWindowTitle(base::AggiungiPrefissoTitolo(
        traduci(richiesta.locale ? u"Tabella loc. "_s : u"Tabella "_s) +
        richiesta.nomeVisualizzato));
    s.TabellaIvaOk = richiesta.nomeVisualizzato == u"IVA"_s;
    OpzioniGrigliaTabella();
    GeometriaFormTabella(richiesta.nomeTabella);
    CheckBox_Sav->setVisible(false);
    CheckBox_Sav->setChecked(false);
    m_griglia->setCurrent(s.VistaDueColonneOk ? 0 : 1, 1);
    if (!Edit_Cerca->isHidden())
        Edit_Cerca->setFocus();
    else if (!ComboBox_Ric->isHidden())
        ComboBox_Ric->setFocus();

    exec();

    if (richiesta.righeAlte) {
        StringGrid1_Vis->verticalHeader()->setDefaultSectionSize(altezzaRiga);
        StringGrid1_Vis->setFont(carattere);
    }
    s.CommentoSpuntatoOk = CheckBox_RipComm->isChecked();
    s.IntegraSpuntatoOk = CheckBox_Integra->isChecked();
    s.SalvaVisibileOk = !CheckBox_Sav->isHidden();
    s.SalvaSpuntatoOk = CheckBox_Sav->isChecked();
    aggiungiRicerca();
}

void TFormTabell::aggiungiRicerca()
{
    const QString testo = ComboBox_Ric->currentText();
    AggiungiVoceCombo(ComboBox_Ric);
    // The history is a sorted list, as the search box keeps it.
    ComboBox_Ric->model()->sort(0);
    ComboBox_Ric->setEditText(testo);
}

void TFormTabell::conferma()
{
    statoTabella().ConfermaTabellaOk = true;
    accept();
}

void TFormTabell::FormShow()
{
    shell::ui::applicaColoriTema(this);
    BitBtn5_Help->setText(traduci(u"Help"_s));
    BitBtn5_Help->setMinimumWidth(0);
    BitBtn5_Help->setMaximumWidth(QWIDGETSIZE_MAX);
    BitBtn5_Help->setFixedWidth(BitBtn2->sizeHint().width());
    const StatoTabella& s = statoTabella();
    if (!BitBtn1->isHidden() && !Button1_Mod->isHidden() && UltimaRigaTabella() == 0 &&
        s.ModoTabella < 0)
        Button1_ModClick();
    if (base::DaTradurreConTimbro(m_timbroLingua))
        setWindowTitle(base::TraduciFrase(windowTitle()));
}

void TFormTabell::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormTabell::hideEvent(QHideEvent* event)
{
    SalvaGeometriaTabella();
    QDialog::hideEvent(event);
}

void TFormTabell::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!shell::statoProgramma().ProgrammaAttivoOk)
        return;
    LarghezzeColonneTabella();
    if (statoScala == 2)
        statoScala = 1;
}

bool TFormTabell::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == ComboBox_Ric->lineEdit() && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            conferma();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormTabell::tastoInvio(bool invio, bool ctrl)
{
    RipetiCellaSg(StringGrid1_Vis, 1);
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
    if (s.VistaDueColonneOk || s.ModificaTabellaOk) {
        shell::ui::AdattaColonneSgMax(StringGrid1_Vis, 0, -1, 0, -1, 1, 50, true);
        return;
    }
    shell::ui::impostaLarghezzaColonna(StringGrid1_Vis, 0, 3);
    shell::ui::impostaLarghezzaColonna(StringGrid1_Vis, 1,
                                       shell::ui::larghezzaClientGriglia(StringGrid1_Vis) - 4);
}

void TFormTabell::AltezzaFormTabella(int h)
{
    resize(width(), AltezzaFormLimitata(h, height(), std::max(y(), 0), altezzaSchermo(), 223, 30));
}

void TFormTabell::DimensionaFormTabella(const QString& nome)
{
    if (nome == UltimaTabellaDimensionata)
        return;
    UltimaTabellaDimensionata = nome;
    ImpostaGrigliaSg(StringGrid1_Vis);
    const QWidget* pannello = findChild<QWidget*>(u"Panel1"_s);
    AltezzaFormTabella(AltezzaDaRigheTabella(
        UltimaRigaTabella(), StringGrid1_Vis->verticalHeader()->defaultSectionSize(),
        pannello ? pannello->sizeHint().height() : 63, altezzaSchermo()));
}

void TFormTabell::GeometriaFormTabella(const QString& nome)
{
    NomePosTabella = base::NomeBaseFile(nome);
    const bool scala = shell::ScalaFormAttiva();
    if (!scala) {
        m_scalaLarghezza = 1;
        m_scalaAltezza = 1;
    }
    int w = 0;
    int h = 0;
    int t = 0;
    int l = 0;
    if (shell::CaricaPosForm(NomePosTabella, shell::ui::ambienteSchermo(), w, h, t, l)) {
        m_larghezzaCaricata = w;
        m_altezzaCaricata = h;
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
        ImpostaGrigliaSg(StringGrid1_Vis);
    }
    LarghezzeColonneTabella();
}

void TFormTabell::SalvaGeometriaTabella()
{
    if (statoScala == 2 || NomePosTabella.isEmpty())
        return;
    shell::SalvaPosForm(NomePosTabella, width(), height(), y(), x(), m_larghezzaCaricata,
                        m_altezzaCaricata, m_altoCaricato, m_sinistraCaricata, m_scalaLarghezza,
                        m_scalaAltezza);
}

void TFormTabell::VisibilitaComandiTabella()
{
    const StatoTabella& s = statoTabella();
    const bool modifica = Button1_Mod->isHidden();
    for (QWidget* w : std::initializer_list<QWidget*>{
             JvXPButton_su, JvXPButton_giu, Button_azz, Button_copy, Button_CpCol, Button_Inc2,
             Button_Inc, Button_IncCol, Button_Def, Button_Ric, ComboBox_Ric})
        w->setVisible(modifica);
    Button_Scambio->setVisible(modifica && m_griglia->colCount() == 2);
    Edit_Cerca->setVisible(ComboBox_Ric->isHidden());
    Button_Cerca->setVisible(ComboBox_Ric->isHidden());
    Button1_colr->setVisible(modifica && !s.ScadenzeTabellaOk);
    Button_2col->setVisible(!modifica && !s.VistaDueColonneOk);
    const bool scelta = s.SceltaTabellaOk && s.ModoTabella < 0 && !BitBtn1->isHidden();
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox_RipComm, Button_RipComm,
                                                      CheckBox_Integra, Button_Integra})
        w->setVisible(scelta);
    if (!scelta) {
        CheckBox_RipComm->setChecked(false);
        CheckBox_Integra->setChecked(false);
    }
}

void TFormTabell::OpzioniGrigliaTabella()
{
    const bool modifica = statoTabella().ModificaTabellaOk;
    if (modifica) {
        StringGrid1_Vis->setEditTriggers(QAbstractItemView::DoubleClicked |
                                         QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed);
        StringGrid1_Vis->setSelectionBehavior(QAbstractItemView::SelectItems);
        LarghezzeColonneTabella();
    } else {
        StringGrid1_Vis->setEditTriggers(QAbstractItemView::NoEditTriggers);
        StringGrid1_Vis->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    StringGrid1_Vis->setSelectionMode(QAbstractItemView::SingleSelection);
    BitBtn6->setVisible(modifica);
    Button_CpSu->setVisible(modifica);
    Button_IncDa->setVisible(modifica);
    BitBtn4->setVisible(statoTabella().ScadenzeTabellaOk);
    BitBtn4->setEnabled(bool(serviziTabella().CreaCodiceScadenze));
    StringGrid1_Vis->setFocus();
}

void TFormTabell::AbilitaSpostaRiga()
{
    const int riga = m_griglia->row();
    JvXPButton_su->setEnabled(riga >= 2);
    JvXPButton_giu->setEnabled(riga >= 1 && riga < m_griglia->rowCount() - 1);
}

void TFormTabell::FiltraTabella(bool tutte)
{
    report::FiltraTabella(tutte, Edit_Cerca->isHidden() ? QString() : Edit_Cerca->text());
}

void TFormTabell::Button1_ModClick()
{
    StatoTabella& s = statoTabella();
    s.ModificaTabellaOk = true;
    s.VistaDueColonneOk = true;
    QString titolo = windowTitle();
    if (!s.FileTabellaAttiva.isEmpty())
        titolo.remove(s.FileTabellaAttiva);
    titolo = base::TogliSpazi(titolo);
    OpzioniGrigliaTabella();
    Button1_Mod->setVisible(s.ModoTabella > 0);
    if (!Button1_Mod->isHidden()) {
        if (const auto& categorie = serviziTabella().apriCategorie)
            categorie(s.ModoTabella - 1);
        CaricaTabella(s.FileTabellaAttiva, false, true);
    } else {
        BitBtn5_Help->setText(QString());
        BitBtn5_Help->setFixedWidth(26);
        titolo += u"   "_s + s.FileTabellaAttiva;
    }
    setWindowTitle(titolo);
    BitBtn1->setVisible(true);
    VisibilitaComandiTabella();
    FiltraTabella(true);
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
    if (riga < 1)
        return;
    int scelto = 0;
    if (SceltaColore(ColoreDaCella(m_griglia->cell(colonna, riga)), scelto))
        m_griglia->setCell(colonna, riga, CellaConColore(m_griglia->cell(colonna, riga), scelto));
}

void TFormTabell::ComboBox_RicChange()
{
    Button_Ric->setEnabled(CercaInSg(1, 0, 1, ComboBox_Ric, StringGrid1_Vis, m_colonnaRicerca, 0));
}

void TFormTabell::Button_RicClick()
{
    Button_Ric->setEnabled(CercaInSg(1, 0, m_griglia->row() + 1, ComboBox_Ric, StringGrid1_Vis,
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
    if (s.ModificaTabellaOk)
        m_griglia->setCell(0, riga, crea(m_griglia->cell(0, riga), true));
    else
        (void)crea(m_griglia->cell(m_griglia->col(), riga), false);
}

void TFormTabell::StampaTabella()
{
    InsiemeColonne sinistra{0, 1, 2, 3, 4, 5};
    AnteprimaStampaGriglia(*m_griglia, 36, 0, -1, 0, UltimaRigaTabella(), 0, sinistra, {}, {}, true,
                           statoTabella().ColonneStampaTabella,
                           base::PrefissoDataLavoro() + windowTitle(), QString());
}

void TFormTabell::ImportaTabella()
{
    if (ScegliTabella(u"File tabella da copiare"_s, statoTabella().FileTabellaAttiva, u"tab"_s))
        CaricaTabella(statoLeggiTab().TabellaScelta, false, false);
}

void TFormTabell::OrdinaTabella()
{
    // Every row takes part in the sort, so that a later save keeps the rows the filter hid.
    Edit_Cerca->clear();
    PreparaOrdinamentoTabella();
    const QString titolo = windowTitle();
    OrdinaDatiSg(*m_griglia, traduci(u"Ordina "_s) + titolo, titolo, 0, 0, 1, UltimaRigaTabella(),
                 1, 0, 0, false);
    DopoOrdinamentoTabella();
    CheckBox_Sav->setVisible(!Button1_Mod->isHidden());
    Button1_colr->setVisible(false);
    BitBtn4->setVisible(false);
    BitBtn1->setVisible(true);
}

void TFormTabell::SalvaTabellaSuFile()
{
    if (cartellaFile.isEmpty())
        cartellaFile = base::CartellaScambioEspansa();
    const auto& dialogo = serviziFile().dialogoFile;
    const QString scelto = dialogo ? dialogo({traduci(u"Salvare su:"_s), QString(), cartellaFile,
                                              u"Tabelle|*.tab"_s, true})
                                   : QString();
    if (scelto.isEmpty())
        return;
    cartellaFile = base::CartellaDiFile(scelto);
    (void)TabellaDaAFile(true, base::CambiaEstensione(scelto, u"tab"_s));
}

void TFormTabell::LeggiTabellaDaFile()
{
    if (cartellaFile.isEmpty())
        cartellaFile = base::CartellaScambioEspansa();
    const auto& dialogo = serviziFile().dialogoFile;
    const QString scelto =
        dialogo ? dialogo({traduci(u"Leggi"_s), QString(), cartellaFile, u"Tabelle|*.tab"_s, false})
                : QString();
    if (scelto.isEmpty())
        return;
    cartellaFile = base::CartellaDiFile(scelto);
    (void)TabellaDaAFile(false, base::CambiaEstensione(scelto, u"tab"_s));
}

TFormTabell* CreaFormTabell(QWidget* parent)
{
    // The dialog and its binding in finestraTabella() go back to "not created" together.
    static const platform::StateReset reset{[] {
        formaPropria.reset();
        formaTabella = nullptr;
    }};
    if (formaTabella)
        return formaTabella;
    auto* forma = new TFormTabell(parent);
    if (!parent)
        formaPropria.reset(forma);
    formaTabella = forma;
    FinestraTabella& f = finestraTabella();
    f.griglia = &forma->griglia();
    f.mostra = [forma](const RichiestaTabella& r) { forma->mostraTabella(r); };
    f.larghezzeColonne = [forma] { forma->LarghezzeColonneTabella(); };
    installaServiziFileQt();
    installaFinestraConfigurazioni();
    return forma;
}

TFormTabell* FormTabell()
{
    return formaTabella;
}

void LiberaFormTabell()
{
    formaPropria.reset();
}

}  // namespace report::ui
