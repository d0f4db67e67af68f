/*
 * Edits who may use the program and how: three tabs hold the users grid ("Utente"), the module
 * states of one user ("Accessi") and the general settings with the administrator password and the
 * access log ("Vari"). carica fills every control from a DatiDialogoAccessi and keeps a copy;
 * dati() starts from that copy and reads the grid and the settings back. The "Accessi" tab is a
 * view of the current user row: paginaCambiata, fed by tab changes and by accept with -1, expands
 * that row's "Tipo Accesso" and "Accessi parziali" into per-module states on entry and writes them
 * back on leaving. m_normalizzando marks grid writes made by code, which cellaUtenteCambiata then
 * leaves alone, and ApriControlloAccessi runs the whole cycle for an administrator, saving only on
 * accept.
 */
#include "shell/ui/form_dati_password.h"

#include "base/impostazioni_condivise.h"
#include "base/messaggi.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ui/scelta_utente.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/log_accessi.h"
#include "shell/ui/aspetto_griglie.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_password.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/utenti.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// Column indexes of the users grid; column 0 holds the two-digit user number and is not editable.
constexpr int colonnaNote = 1;
constexpr int colonnaNome = 2;
constexpr int colonnaPassword = 3;
constexpr int colonnaAttivo = 4;
constexpr int colonnaParziali = 5;
constexpr int colonnaTipo = 6;

// What the Password column shows for a user with a password: never the password itself.
const QString mascheraPassword = u"********"_s;

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

int arrotonda(double x)
{
    // std::nearbyint rounds in the current rounding mode, halfway cases to even by default.
    return static_cast<int>(std::nearbyint(x));
}

// Line edit with ValidatoreMaiuscolo attached; with password true it is also masked through
// base::ui::mascheraPassword.
QLineEdit* campoMaiuscolo(const QString& nome, bool password, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setValidator(new ValidatoreMaiuscolo(e));
    if (password)
        base::ui::mascheraPassword(e);
    return e;
}

QCheckBox* casella(const QString& nome, const QString& testo, QWidget* parent)
{
    auto* c = new QCheckBox(traduci(testo), parent);
    c->setObjectName(nome);
    return c;
}

QPushButton* pulsante(const QString& nome, const QString& testo, QWidget* parent)
{
    auto* p = new QPushButton(traduci(testo), parent);
    p->setObjectName(nome);
    // autoDefault off on every button built here, so no focused button becomes the one Enter
    // presses.
    p->setAutoDefault(false);
    return p;
}

// Name of a dynamic property set on the password editor at the first user edit.
const char* const proprietaToccato = "toccato";

// A password typed in the grid is hidden while typed; an editor left untouched changes
// nothing.
class DelegatoPassword : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* e = campoMaiuscolo(u"EditorPassword"_s, true, parent);
        // No frame, so the editor fits inside the cell.
        e->setFrame(false);
        // isModified() does not survive the upper-case validator: keep our own mark.
        connect(e, &QLineEdit::textEdited, e, [e] { e->setProperty(proprietaToccato, true); });
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex&) const override
    {
        // The editor opens empty, never showing the mask text the cell holds.
        static_cast<QLineEdit*>(editor)->clear();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        // An editor opened and left without typing writes nothing, so the mask stays; one typed in
        // and emptied writes an empty text, which cellaUtenteCambiata turns into a blank cell.
        if (e->property(proprietaToccato).toBool())
            model->setData(index, e->text());
    }
};

// Help shown in the list box of the "Accessi" tab, one entry per string; the empty strings become
// blank lines.
const QStringList righeAiutoParziali{
    u"ACCESSI PARZIALI"_s,
    QString(),
    u"Prima Nota: numeri dei conti di due"_s,
    u"cifre preceduti dalla lettera P"_s,
    u"(es. P01-P03 consente l'accesso"_s,
    u"ai soli conti 01 e 03)."_s,
    QString(),
    u"La parola BLOC consente solo"_s,
    u"l'inserimento di nuove righe: le righe"_s,
    u"già salvate sono in sola lettura."_s,
    QString(),
    u"Documenti: la parola DOC consente"_s,
    u"l'accesso ai soli documenti"_s,
    u"inseriti dall'utente."_s,
};

}  // namespace

ServiziFinestreAccessi& serviziFinestreAccessi()
{
    // On the first call a platform::StateReset is built whose action assigns default services to
    // this same object.
    static const platform::StateReset reset{[] { serviziFinestreAccessi() = {}; }};
    // Both callbacks start empty; the log buttons test them before calling, and carica enables
    // each button only when its callback is set.
    static ServiziFinestreAccessi servizi;
    return servizi;
}

TFormDatiPassword::TFormDatiPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormDatiPassword"_s);
    setWindowTitle(traduci(u"Controlli accessi al programma"_s));
    // No context-help button; the fixed-size hint asks Windows for a border that cannot be
    // resized, matching setFixedSize below.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) |
                   Qt::MSWindowsFixedSizeDialogHint);

    m_pageControl1 = new QTabWidget(this);
    m_pageControl1->setObjectName(u"PageControl1"_s);
    // Each tab is at least 120 pixels wide.
    m_pageControl1->setStyleSheet(u"QTabBar::tab { min-width: 120px; }"_s);
    // Tabs are added in this order, so "Utente" is index 0, "Accessi" 1 and "Vari" 2; each builder
    // needs m_pageControl1 to exist already.
    costruisciUtente();
    costruisciAccessi();
    costruisciVari();

    auto* pannello = new PannelloPulsanti(this);
    // Neither Enter nor Esc closes the dialog: a key pressed in a field never saves the users
    // file, nor throws away what was typed.
    const base::ui::OkCancelButtons okAnnulla =
        base::ui::makeOkCancel(pannello, {.okName = u"ButtonOk"_s,
                                          .cancelName = u"ButtonAnnulla"_s,
                                          .okDefault = false,
                                          .autoDefault = false});
    m_buttonOk = okAnnulla.ok;
    m_buttonHelp = pulsante(u"ButtonHelp"_s, u"Help"_s, pannello);
    m_buttonAnnulla = okAnnulla.cancel;
    pannello->righe()->addStretch(1);
    // The stretch before them puts OK, Help and Annulla at the right end.
    pannello->righe()->addWidget(m_buttonOk);
    pannello->righe()->addWidget(m_buttonHelp);
    pannello->righe()->addWidget(m_buttonAnnulla);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pageControl1, 1);
    layout->addWidget(pannello);
    setFixedSize(634, 395);

    m_contratto = new ContrattoFinestra(this, u"FormDatiPassword"_s, ContrattoFinestra::Tipo::Fissa,
                                        u"utilita\\controlla_accessi.html"_s);

    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    markHelpButton(m_buttonHelp);
    connect(m_buttonHelp, &QPushButton::clicked, m_contratto, &ContrattoFinestra::apriAiuto);
    // Connected only after the tabs exist, so the currentChanged raised by adding the first tab
    // does not reach paginaCambiata.
    connect(m_pageControl1, &QTabWidget::currentChanged, this, &TFormDatiPassword::paginaCambiata);
    // The viewport filters let eventFilter refit each grid's columns whenever its visible area is
    // shown or resized.
    m_stringGridUtente->viewport()->installEventFilter(this);
    m_stringGridStato->viewport()->installEventFilter(this);
}

void TFormDatiPassword::costruisciUtente()
{
    m_tabSheetUtente = new QWidget;
    m_tabSheetUtente->setObjectName(u"TabSheetUtente"_s);
    // One row per user number up to MaxUtentiPkey and seven columns, the first being the number.
    m_stringGridUtente = new base::ui::GrigliaModificabile(MaxUtentiPkey, 7, m_tabSheetUtente);
    m_stringGridUtente->setObjectName(u"StringGridUtente"_s);
    m_stringGridUtente->setHorizontalHeaderLabels(
        {traduci(u"N."_s), traduci(u"Note"_s), traduci(u"Nome Utente"_s), traduci(u"Password"_s),
         traduci(u"Attivo S/"_s), traduci(u"Accessi parziali"_s), traduci(u"Tipo Accesso"_s)});
    m_stringGridUtente->verticalHeader()->hide();
    m_stringGridUtente->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Only the Password column gets the masking delegate; the others use the default editor.
    m_stringGridUtente->setItemDelegateForColumn(colonnaPassword,
                                                 new DelegatoPassword(m_stringGridUtente));
    // "N." stays in view while the other columns scroll.
    FissaPrimaColonna(m_stringGridUtente);
    auto* layout = new QVBoxLayout(m_tabSheetUtente);
    layout->addWidget(m_stringGridUtente);
    m_pageControl1->addTab(m_tabSheetUtente, traduci(u"Utente"_s));
    // Every change of a cell, typed or set by code, reaches cellaUtenteCambiata, which lets code
    // writes through untouched by testing m_normalizzando.
    connect(m_stringGridUtente, &QTableWidget::itemChanged, this,
            &TFormDatiPassword::cellaUtenteCambiata);
}

void TFormDatiPassword::costruisciAccessi()
{
    m_tabSheetAccessi = new QWidget;
    m_tabSheetAccessi->setObjectName(u"TabSheetAccessi"_s);
    m_label1 = new QLabel(traduci(u"Nome Utente: "_s), m_tabSheetAccessi);
    m_label1->setObjectName(u"Label1"_s);
    m_label2 = new QLabel(m_tabSheetAccessi);
    m_label2->setObjectName(u"Label2"_s);
    m_radioGroup1 = new GruppoRadio(traduci(u" Stato "_s), m_tabSheetAccessi);
    m_radioGroup1->setObjectName(u"RadioGroup1"_s);
    m_radioGroup1->setVoci(vociStato());
    m_radioGroup1->setColonne(2);
    m_buttonTuttiLiberi = pulsante(u"ButtonTuttiLiberi"_s, u"Tutti Liberi"_s, m_tabSheetAccessi);
    m_buttonTuttiBloccati =
        pulsante(u"ButtonTuttiBloccati"_s, u"Tutti Bloccati"_s, m_tabSheetAccessi);
    // One row per module, with the module name in column 0 and its state in column 1.
    m_stringGridStato = new base::ui::GrigliaModificabile(NumModuliAccesso, 2, m_tabSheetAccessi);
    m_stringGridStato->setObjectName(u"StringGridStato"_s);
    m_stringGridStato->setHorizontalHeaderLabels(
        {traduci(u"Accesso al modulo"_s), traduci(u"Stato"_s)});
    m_stringGridStato->verticalHeader()->hide();
    m_stringGridStato->verticalHeader()->setDefaultSectionSize(18);
    // No horizontal bar: adattaColonneStato fits both columns into the viewport width.
    m_stringGridStato->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listBox1 = new QListWidget(m_tabSheetAccessi);
    m_listBox1->setObjectName(u"ListBox1"_s);
    // Each help line is translated on its own.
    for (const QString& riga : righeAiutoParziali)
        m_listBox1->addItem(traduci(riga));
    m_label5 = new QLabel(traduci(u"Accessi parziali:"_s), m_tabSheetAccessi);
    m_label5->setObjectName(u"Label5"_s);
    m_edit4 = campoMaiuscolo(u"Edit4"_s, false, m_tabSheetAccessi);
    m_label5->setBuddy(m_edit4);

    auto* nome = new QHBoxLayout;
    nome->addWidget(m_label1);
    nome->addWidget(m_label2, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(m_buttonTuttiLiberi);
    pulsanti->addWidget(m_buttonTuttiBloccati);
    auto* destra = new QVBoxLayout;
    destra->addWidget(m_radioGroup1);
    destra->addLayout(pulsanti);
    destra->addWidget(m_listBox1, 1);
    destra->addWidget(m_label5);
    destra->addWidget(m_edit4);
    auto* corpo = new QHBoxLayout;
    // The states grid takes three fifths of the width, the right column two.
    corpo->addWidget(m_stringGridStato, 3);
    corpo->addLayout(destra, 2);
    auto* layout = new QVBoxLayout(m_tabSheetAccessi);
    layout->addLayout(nome);
    layout->addLayout(corpo, 1);
    m_pageControl1->addTab(m_tabSheetAccessi, traduci(u"Accessi"_s));

    // Each state button passes its own index, so a click writes that state into the current module
    // row.
    for (int i = 0; i < m_radioGroup1->conteggio(); ++i)
        connect(m_radioGroup1->pulsante(i), &QRadioButton::clicked, this,
                [this, i] { RadioGroup1Click(i); });
    connect(m_buttonTuttiLiberi, &QPushButton::clicked, this,
            [this] { impostaTutti(StatoLibero); });
    connect(m_buttonTuttiBloccati, &QPushButton::clicked, this,
            [this] { impostaTutti(StatoBloccato); });
    connect(m_stringGridStato, &QTableWidget::cellClicked, this,
            &TFormDatiPassword::StringGridStatoClick);
    // A module reached with the keys shows its state, so the state chosen goes to that row.
    base::ui::SeguiSceltaUtente(m_stringGridStato,
                                [this](const QModelIndex&) { StringGridStatoClick(); });
    // A click on a column header leaves no state button marked.
    connect(m_stringGridStato->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { m_radioGroup1->setIndice(-1); });
    // A state typed into its cell shows as the state it stands for, as a click gives it.
    connect(m_stringGridStato, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        // Only the state column with some text is handled; the empty texts that mostraAccessi
        // writes first are passed over.
        if (i->column() != 1 || i->text().trimmed().isEmpty())
            return;
        const QString stato = StatoDaLettera(i->text().trimmed());
        // The cell is rewritten only when StatoDaLettera gives a different text.
        if (stato != i->text())
            i->setText(stato);
        // The state buttons follow only the current row; a change in another row leaves them as
        // they are.
        if (i->row() == m_stringGridStato->currentRow())
            m_radioGroup1->setIndice(indiceStato(stato));
    });
}

void TFormDatiPassword::costruisciVari()
{
    m_tabSheetVari = new QWidget;
    m_tabSheetVari->setObjectName(u"TabSheetVari"_s);
    QWidget* p = m_tabSheetVari;
    m_checkBox2 = casella(u"CheckBox2"_s, u"Modifica password amministratore"_s, p);
    m_label3 = new QLabel(traduci(u"Inserire vecchia password"_s), p);
    m_label3->setObjectName(u"Label3"_s);
    m_edit1 = campoMaiuscolo(u"Edit1"_s, true, p);
    m_label4 = new QLabel(traduci(u"Inserire nuova password 2 volte"_s), p);
    m_label4->setObjectName(u"Label4"_s);
    m_edit2 = campoMaiuscolo(u"Edit2"_s, true, p);
    m_edit3 = campoMaiuscolo(u"Edit3"_s, true, p);
    m_radioGroup2 = new GruppoRadio(traduci(u" Accesso iniziale al programma "_s), p);
    m_radioGroup2->setObjectName(u"RadioGroup2"_s);
    m_radioGroup2->setVoci(
        {traduci(u"Libero"_s), traduci(u"Controllato con nome utente e password"_s)});
    m_checkBoxEscludi = casella(u"CheckBox_Escludi"_s,
                                u"Escludere il controllo dell'accesso iniziale su questo pc"_s, p);
    m_checkBox4 = casella(u"CheckBox4"_s,
                          u"Nella versione Multi-Azienda non chiedere la password quando si "
                          u"cambia Azienda"_s,
                          p);
    m_checkBox1 = casella(u"CheckBox1"_s,
                          u"Consentire l’inserimento dei documenti nei clienti con blocco sulle "
                          u"modifiche"_s,
                          p);
    m_button1Vis = pulsante(u"Button1_Vis"_s, u"Visualizza Accessi"_s, p);
    m_button2Mod = pulsante(u"Button2_Mod"_s, u"Modifica Accessi"_s, p);
    m_checkBox3 = casella(u"CheckBox3"_s, u"Cancella Archivio Accessi"_s, p);
    m_button2 = pulsante(u"Button2"_s, u"Cancella "_s, p);

    auto* griglia = new QGridLayout(p);
    // Grid rows: 0 the password check box, 1 the old password, 2 the new one twice, 3 the access
    // choice, 4 to 6 check boxes, 7 the log buttons; row 8 takes the spare height.
    griglia->addWidget(m_checkBox2, 0, 0, 1, 3);
    griglia->addWidget(m_label3, 1, 0);
    griglia->addWidget(m_edit1, 1, 1);
    griglia->addWidget(m_label4, 2, 0);
    griglia->addWidget(m_edit2, 2, 1);
    griglia->addWidget(m_edit3, 2, 2);
    griglia->addWidget(m_radioGroup2, 3, 0, 1, 3);
    griglia->addWidget(m_checkBoxEscludi, 4, 0, 1, 3);
    griglia->addWidget(m_checkBox4, 5, 0, 1, 3);
    griglia->addWidget(m_checkBox1, 6, 0, 1, 3);
    auto* log = new QHBoxLayout;
    log->addWidget(m_button1Vis);
    log->addWidget(m_button2Mod);
    log->addStretch(1);
    log->addWidget(m_checkBox3);
    log->addWidget(m_button2);
    griglia->addLayout(log, 7, 0, 1, 3);
    griglia->setRowStretch(8, 1);
    m_pageControl1->addTab(m_tabSheetVari, traduci(u" Vari "_s));

    // These check boxes and the access choice drive aggiornaVisibilita, which shows or hides the
    // controls depending on them.
    for (QCheckBox* c : {m_checkBox2, m_checkBox3, m_checkBoxEscludi})
        connect(c, &QCheckBox::toggled, this, &TFormDatiPassword::aggiornaVisibilita);
    connect(m_radioGroup2, &GruppoRadio::indiceCambiato, this,
            &TFormDatiPassword::aggiornaVisibilita);
    connect(m_button1Vis, &QPushButton::clicked, this, [] {
        // The log is opened with its path and the title "File Accessi" only when a callback is
        // set; with none the click does nothing.
        if (serviziFinestreAccessi().visualizzaFile)
            serviziFinestreAccessi().visualizzaFile(PercorsoLogAccessi(), u"File Accessi"_s);
    });
    connect(m_button2Mod, &QPushButton::clicked, this, [] {
        if (serviziFinestreAccessi().modificaFile)
            serviziFinestreAccessi().modificaFile(PercorsoLogAccessi(), u"File Accessi"_s);
    });
    connect(m_button2, &QPushButton::clicked, this, &TFormDatiPassword::cancellaLog);
}

void TFormDatiPassword::carica(const DatiDialogoAccessi& dati)
{
    // The copy keeps what the grid does not show, such as the stored passwords, for dati() to
    // start from.
    m_dati = dati;
    // The flag keeps cellaUtenteCambiata from reworking the loaded cells as they are set.
    m_normalizzando = true;
    for (int m = 1; m <= NumModuliAccesso; ++m) {
        auto* titolo = new QTableWidgetItem(NomeModuloAccesso(m));
        titolo->setFlags(titolo->flags() & ~Qt::ItemIsEditable);
        // Module names are read-only; the empty state items are made here because mostraAccessi,
        // lasciaAccessi and the state handlers call item(m, 1) directly, so each state cell needs
        // an item from now on.
        m_stringGridStato->setItem(m - 1, 0, titolo);
        m_stringGridStato->setItem(m - 1, 1, new QTableWidgetItem);
    }
    // clearContents drops the old items but keeps the rows, the columns and the header labels.
    m_stringGridUtente->clearContents();
    for (int n = 1; n <= MaxUtentiPkey; ++n) {
        // utenti is indexed from 1 up to MaxUtentiPkey.
        const RigaUtenteDialogo& r = dati.utenti[n];
        const int riga = rigaUtente(n);
        // Numbers take two digits with a leading zero: user 7 shows as "07".
        auto* numero = new QTableWidgetItem(u"%1"_s.arg(n, 2, 10, QChar(u'0')));
        numero->setFlags(numero->flags() & ~Qt::ItemIsEditable);
        m_stringGridUtente->setItem(riga, 0, numero);
        m_stringGridUtente->setItem(riga, colonnaNote, new QTableWidgetItem(r.note));
        m_stringGridUtente->setItem(riga, colonnaNome, new QTableWidgetItem(r.nome));
        // A user with a password shows the mask; one without shows an empty cell.
        m_stringGridUtente->setItem(
            riga, colonnaPassword,
            new QTableWidgetItem(r.password.isEmpty() ? QString() : mascheraPassword));
        m_stringGridUtente->setItem(riga, colonnaAttivo, new QTableWidgetItem(r.attivo));
        m_stringGridUtente->setItem(riga, colonnaParziali, new QTableWidgetItem(r.parziali));
        m_stringGridUtente->setItem(riga, colonnaTipo, new QTableWidgetItem(r.tipoAccesso));
    }
    m_normalizzando = false;
    // The first user row becomes current so the "Accessi" tab has a user to show; this comes after
    // the flag is cleared.
    m_stringGridUtente->setCurrentCell(0, colonnaNote);
    m_checkBox1->setChecked(dati.docClientiBloccati);
    m_checkBox4->setChecked(dati.noPasswordCambioAzienda);
    m_checkBoxEscludi->setChecked(dati.escludiPc);
    // Index 1 is the controlled start, 0 the free one.
    m_radioGroup2->setIndice(dati.controlloAccessi ? 1 : 0);
    // The password change always starts unticked, so its fields start hidden.
    m_checkBox2->setChecked(false);
    m_button1Vis->setEnabled(bool(serviziFinestreAccessi().visualizzaFile));
    m_button2Mod->setEnabled(bool(serviziFinestreAccessi().modificaFile));
    aggiornaVisibilita();
    // The dialog opens on "Vari"; m_paginaPrecedente is set after the switch so the next tab
    // change runs lasciaVari, whatever paginaCambiata recorded meanwhile.
    m_pageControl1->setCurrentWidget(m_tabSheetVari);
    m_paginaPrecedente = m_pageControl1->currentIndex();
}

QString TFormDatiPassword::cellaUtente(int colonna, int riga) const
{
    const QTableWidgetItem* item = m_stringGridUtente->item(riga, colonna);
    // A missing item reads as an empty string.
    return item ? item->text() : QString();
}

// Reads the controls without leaving the page in view, so the states shown on "Accessi" reach the
// grid only through paginaCambiata: call this after accept(), which leaves the page first.
DatiDialogoAccessi TFormDatiPassword::dati()
{
    DatiDialogoAccessi d = m_dati;
    for (int n = 1; n <= MaxUtentiPkey; ++n) {
        RigaUtenteDialogo& r = d.utenti[n];
        const int riga = rigaUtente(n);
        // The Password column is not read: it holds only the mask, and what was typed went into
        // m_dati through cellaUtenteCambiata.
        r.note = cellaUtente(colonnaNote, riga);
        r.nome = cellaUtente(colonnaNome, riga);
        r.attivo = cellaUtente(colonnaAttivo, riga);
        r.parziali = cellaUtente(colonnaParziali, riga);
        r.tipoAccesso = cellaUtente(colonnaTipo, riga);
    }
    d.docClientiBloccati = m_checkBox1->isChecked();
    // This option counts only while its box is shown, that is with the controlled start chosen:
    // with "Libero" it is false whatever the box says. The other boxes are read even while hidden.
    d.noPasswordCambioAzienda = !m_checkBox4->isHidden() && m_checkBox4->isChecked();
    d.escludiPc = m_checkBoxEscludi->isChecked();
    d.controlloAccessi = m_radioGroup2->indice() != 0;
    d.modificaPassword = m_checkBox2->isChecked();
    d.vecchiaPassword = m_edit1->text();
    d.nuovaPassword = m_edit2->text();
    d.nuovaPassword2 = m_edit3->text();
    return d;
}

void TFormDatiPassword::accept()
{
    // An editor still open in a grid goes through base::ui::confermaCelleAperte first; a false
    // result keeps the dialog open.
    if (!base::ui::confermaCelleAperte(this))
        return;
    // The page in view is left too: its edits count and its checks are made.
    const bool suVari = m_pageControl1->currentWidget() == m_tabSheetVari;
    // -1 leaves the page in view without entering another: "Accessi" is written back, and "Vari"
    // is checked, which already shows an error message when it is the page in view.
    paginaCambiata(-1);
    // Only the empty-new-password error keeps the dialog open; with any other value from
    // erroreVari accept goes on.
    if (erroreVari() == erroreNuovaPasswordVuota()) {
        // The user types the password again: the dialog stays open on it.
        if (!suVari)
            base::ErroreTr(erroreVari());
        m_pageControl1->setCurrentWidget(m_tabSheetVari);
        // The page index is set again after the switch, since paginaCambiata(-1) left it at -1.
        m_paginaPrecedente = m_pageControl1->currentIndex();
        m_edit2->setFocus();
        m_edit2->selectAll();
        return;
    }
    QDialog::accept();
}

void TFormDatiPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Both grids get ImpostaGrigliaSg after the dialog shows, then their column widths, which need
    // the viewports' real sizes.
    ImpostaGrigliaSg(m_stringGridUtente);
    ImpostaGrigliaSg(m_stringGridStato);
    adattaColonne();
}

void TFormDatiPassword::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    adattaColonne();
}

void TFormDatiPassword::keyPressEvent(QKeyEvent* event)
{
    // Esc is accepted and dropped, so QDialog never rejects on it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormDatiPassword::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A Resize or Show of a grid's viewport refits only that grid; the event then goes on as
    // usual.
    if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show) {
        if (oggetto == m_stringGridStato->viewport())
            adattaColonneStato();
        else if (oggetto == m_stringGridUtente->viewport())
            adattaColonneUtente();
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormDatiPassword::adattaColonne()
{
    adattaColonneStato();
    adattaColonneUtente();
}

void TFormDatiPassword::adattaColonneStato()
{
    const int larghezzaStati = m_stringGridStato->viewport()->width();
    // 60% of the viewport goes to the module names and the rest, less 3 pixels, to the state:
    // width 400 gives 240 and 157; max(0, …) keeps a very narrow viewport from giving a negative
    // width.
    const int prima = arrotonda(0.6 * larghezzaStati);
    m_stringGridStato->setColumnWidth(0, prima);
    m_stringGridStato->setColumnWidth(1, std::max(0, larghezzaStati - 2 - prima - 1));
}

void TFormDatiPassword::adattaColonneUtente()
{
    // Shares of the viewport width per column; they add up to 1.54, so the columns together are
    // wider than the viewport and the grid scrolls sideways. At width 600: 30, 210, 150, 150, 60,
    // 180 and 144 pixels.
    static constexpr double quote[] = {0.05, 0.35, 0.25, 0.25, 0.10, 0.30, 0.24};
    const int larghezzaUtenti = m_stringGridUtente->viewport()->width();
    for (int c = 0; c < 7; ++c)
        m_stringGridUtente->setColumnWidth(c, arrotonda(quote[c] * larghezzaUtenti));
    // Column 0 is the fixed one, shown by the vertical header; its numbers keep their room.
    QHeaderView* numeri = m_stringGridUtente->verticalHeader();
    // The number column's share, but never less than the text "000" needs.
    numeri->setFixedWidth(std::max(arrotonda(quote[0] * larghezzaUtenti),
                                   numeri->fontMetrics().horizontalAdvance(u"000"_s)));
}

void TFormDatiPassword::paginaCambiata(int indice)
{
    const int precedente = m_paginaPrecedente;
    m_paginaPrecedente = indice;
    // The previous page is left before the new one is shown, so "Accessi" writes its states back
    // before anything else reads them; "Utente" has neither step, and -1 stands for no page.
    if (precedente >= 0 && m_pageControl1->widget(precedente) == m_tabSheetAccessi)
        lasciaAccessi();
    else if (precedente >= 0 && m_pageControl1->widget(precedente) == m_tabSheetVari)
        lasciaVari();
    if (indice >= 0 && m_pageControl1->widget(indice) == m_tabSheetAccessi)
        mostraAccessi();
}

void TFormDatiPassword::mostraAccessi()
{
    // The states are cleared first, so with no current user the grid stays empty.
    for (int m = 0; m < NumModuliAccesso; ++m)
        m_stringGridStato->item(m, 1)->setText(QString());
    const int riga = m_stringGridUtente->currentRow();
    m_label2->setText(riga >= 0 ? cellaUtente(colonnaNome, riga) : QString());
    if (riga < 0)
        return;
    // statiDaAccessi expands the user's "Tipo Accesso" cell into one state per module, read here
    // by index up to NumModuliAccesso.
    const QStringList stati = statiDaAccessi(cellaUtente(colonnaTipo, riga));
    for (int m = 0; m < NumModuliAccesso; ++m)
        m_stringGridStato->item(m, 1)->setText(stati[m]);
    // The first module becomes current and the state buttons show its state.
    m_stringGridStato->setCurrentCell(0, 1);
    m_edit4->setText(cellaUtente(colonnaParziali, riga));
    m_radioGroup1->setIndice(indiceStato(stati[0]));
}

void TFormDatiPassword::lasciaAccessi()
{
    // The user row cannot change while "Accessi" is in view, its grid being on another tab, so
    // this writes back to the row mostraAccessi read.
    const int riga = m_stringGridUtente->currentRow();
    if (riga < 0)
        return;
    QStringList stati;
    for (int m = 0; m < NumModuliAccesso; ++m)
        stati.append(m_stringGridStato->item(m, 1)->text());
    // Under the flag, the packed states and the partial access text are stored as they are,
    // without the ditto and normalizing of typed cells.
    m_normalizzando = true;
    m_stringGridUtente->item(riga, colonnaTipo)->setText(accessiDaStati(stati));
    m_stringGridUtente->item(riga, colonnaParziali)->setText(m_edit4->text());
    m_normalizzando = false;
}

QString TFormDatiPassword::erroreVari() const
{
    // With the password change unticked there is nothing to check.
    if (!m_checkBox2->isChecked())
        return {};
    // Blanks are removed from all three fields before erroreCambioPassword judges them.
    return erroreCambioPassword(base::TogliSpazi(m_edit1->text()),
                                base::TogliSpazi(m_edit2->text()),
                                base::TogliSpazi(m_edit3->text()));
}

void TFormDatiPassword::lasciaVari()
{
    // Leaving "Vari" with a bad password change only shows the message; the tab change still goes
    // on.
    if (const QString errore = erroreVari(); !errore.isEmpty())
        base::ErroreTr(errore);
}

void TFormDatiPassword::StringGridStatoClick()
{
    const int riga = m_stringGridStato->currentRow();
    if (riga < 0)
        return;
    QTableWidgetItem* cella = m_stringGridStato->item(riga, 1);
    // The cell text passes through StatoDaLettera, and the state buttons show the result.
    cella->setText(StatoDaLettera(cella->text()));
    m_radioGroup1->setIndice(indiceStato(cella->text()));
}

void TFormDatiPassword::RadioGroup1Click(int indice)
{
    const int riga = m_stringGridStato->currentRow();
    if (riga < 0)
        return;
    // value() gives an empty string for an index outside vociStato(), which clears the cell.
    m_stringGridStato->item(riga, 1)->setText(vociStato().value(indice));
}

void TFormDatiPassword::impostaTutti(int indice)
{
    // Every module gets the same state, and the state buttons mark it.
    const QString stato = vociStato().value(indice);
    for (int m = 0; m < NumModuliAccesso; ++m)
        m_stringGridStato->item(m, 1)->setText(stato);
    m_radioGroup1->setIndice(indice);
}

void TFormDatiPassword::aggiornaVisibilita()
{
    // The three check boxes show only with the controlled start (index 1).
    const bool escludi = m_radioGroup2->indice() == 1;
    m_checkBoxEscludi->setVisible(escludi);
    m_checkBox4->setVisible(escludi);
    m_checkBox1->setVisible(escludi);
    // The delete button appears only after "Cancella Archivio Accessi" is ticked, making deletion
    // a two-step action.
    m_button2->setVisible(m_checkBox3->isChecked());
    const bool password = m_checkBox2->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_label3, m_edit1, m_label4, m_edit2, m_edit3})
        w->setVisible(password);
}

void TFormDatiPassword::cellaUtenteCambiata(QTableWidgetItem* item)
{
    if (m_normalizzando)
        return;
    const int colonna = item->column();
    const int riga = item->row();
    QString testo = item->text();
    if (colonna == colonnaPassword) {
        // A typed password is stored as the user's nuovaPassword (user number riga + 1) and
        // replaced in the cell by the mask, or by nothing when it holds only blanks: typing "ABC"
        // keeps "ABC" in m_dati and shows "********".
        m_dati.utenti[riga + 1].nuovaPassword = testo;
        testo = base::TogliSpazi(testo).isEmpty() ? QString() : mascheraPassword;
    } else {
        // Lookup for dittoCella: index 0 reads the column header and index k grid row k - 1, the
        // same shift as riga + 1 for this row.
        auto cella = [this, colonna](int rigaGriglia) {
            if (rigaGriglia == 0)
                return m_stringGridUtente->horizontalHeaderItem(colonna)->text();
            return cellaUtente(colonna, rigaGriglia - 1);
        };
        testo = dittoCella(cella, riga + 1, m_stringGridUtente->rowCount() + 1, testo);
        // The text is then normalized for its column by normaCellaUtente.
        testo = normaCellaUtente(colonna, testo);
    }
    // Nothing is written when the text is already right, so the chain of signals ends here.
    if (testo == item->text())
        return;
    // The write raises itemChanged again; the flag makes that call return at once.
    m_normalizzando = true;
    item->setText(testo);
    m_normalizzando = false;
}

void TFormDatiPassword::cancellaLog()
{
    // The log file is removed only after the user confirms.
    if (base::DomandaTr(u"Confermi cancellazione archivio Accessi"_s))
        QFile::remove(platform::findExistingPath(PercorsoLogAccessi()));
}

void ApriControlloAccessi()
{
    base::ui::entryPoint([] {
        // LeggiPkey runs before the administrator test; when SoloAmministratore() is false no
        // dialog opens.
        LeggiPkey();
        if (!SoloAmministratore())
            return;
        TFormDatiPassword dialogo(QApplication::activeWindow());
        // base::LeggiMulti runs after the dialog is built and before datiDialogoDaTabelle gathers
        // its data.
        base::LeggiMulti();
        dialogo.carica(datiDialogoDaTabelle());
        // Only an accepted dialog is saved, from dati() read after accept() has left the page in
        // view; the result of SalvaDatiAccessi is not used.
        if (dialogo.exec() == QDialog::Accepted)
            (void)SalvaDatiAccessi(dialogo.dati());
    });
}

}  // namespace shell::ui
