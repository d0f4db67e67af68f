#include "shell/ui/form_dati_password.h"

#include "base/impostazioni_condivise.h"
#include "base/messaggi.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/log_accessi.h"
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
    return static_cast<int>(std::nearbyint(x));
}

QLineEdit* campoMaiuscolo(const QString& nome, bool password, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setValidator(new ValidatoreMaiuscolo(e));
    if (password)
        e->setEchoMode(QLineEdit::Password);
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
    return p;
}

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
        e->setFrame(false);
        // isModified() does not survive the upper-case validator: keep our own mark.
        connect(e, &QLineEdit::textEdited, e, [e] { e->setProperty(proprietaToccato, true); });
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex&) const override
    {
        static_cast<QLineEdit*>(editor)->clear();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        if (e->property(proprietaToccato).toBool())
            model->setData(index, e->text());
    }
};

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
    static const platform::StateReset reset{[] { serviziFinestreAccessi() = {}; }};
    static ServiziFinestreAccessi servizi;
    return servizi;
}

TFormDatiPassword::TFormDatiPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormDatiPassword"_s);
    setWindowTitle(traduci(u"Controlli accessi al programma"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setStyleSheet(u"QTabBar::tab { min-width: 120px; }"_s);
    costruisciUtente();
    costruisciAccessi();
    costruisciVari();

    auto* pannello = new PannelloPulsanti(this);
    const base::ui::OkCancelButtons okAnnulla = base::ui::makeOkCancel(
        pannello, {.okName = u"ButtonOk"_s, .cancelName = u"ButtonAnnulla"_s});
    ButtonOk = okAnnulla.ok;
    ButtonHelp = pulsante(u"ButtonHelp"_s, u"Help"_s, pannello);
    ButtonAnnulla = okAnnulla.cancel;
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(ButtonOk);
    pannello->righe()->addWidget(ButtonHelp);
    pannello->righe()->addWidget(ButtonAnnulla);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(pannello);
    resize(634, 395);

    m_contratto = new ContrattoFinestra(this, u"FormDatiPassword"_s, ContrattoFinestra::Tipo::Fissa,
                                        u"utilita\\controlla_accessi.html"_s);

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    markHelpButton(ButtonHelp);
    connect(ButtonHelp, &QPushButton::clicked, m_contratto, &ContrattoFinestra::apriAiuto);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormDatiPassword::paginaCambiata);
    StringGridUtente->viewport()->installEventFilter(this);
    StringGridStato->viewport()->installEventFilter(this);
}

void TFormDatiPassword::costruisciUtente()
{
    TabSheetUtente = new QWidget;
    TabSheetUtente->setObjectName(u"TabSheetUtente"_s);
    StringGridUtente = new QTableWidget(MaxUtentiPkey, 7, TabSheetUtente);
    StringGridUtente->setObjectName(u"StringGridUtente"_s);
    StringGridUtente->setHorizontalHeaderLabels(
        {traduci(u"N."_s), traduci(u"Note"_s), traduci(u"Nome Utente"_s), traduci(u"Password"_s),
         traduci(u"Attivo S/"_s), traduci(u"Accessi parziali"_s), traduci(u"Tipo Accesso"_s)});
    StringGridUtente->verticalHeader()->hide();
    StringGridUtente->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGridUtente->setItemDelegateForColumn(colonnaPassword,
                                               new DelegatoPassword(StringGridUtente));
    auto* layout = new QVBoxLayout(TabSheetUtente);
    layout->addWidget(StringGridUtente);
    PageControl1->addTab(TabSheetUtente, traduci(u"Utente"_s));
    connect(StringGridUtente, &QTableWidget::itemChanged, this,
            &TFormDatiPassword::cellaUtenteCambiata);
}

void TFormDatiPassword::costruisciAccessi()
{
    TabSheetAccessi = new QWidget;
    TabSheetAccessi->setObjectName(u"TabSheetAccessi"_s);
    Label1 = new QLabel(traduci(u"Nome Utente: "_s), TabSheetAccessi);
    Label1->setObjectName(u"Label1"_s);
    Label2 = new QLabel(TabSheetAccessi);
    Label2->setObjectName(u"Label2"_s);
    RadioGroup1 = new GruppoRadio(traduci(u" Stato "_s), TabSheetAccessi);
    RadioGroup1->setObjectName(u"RadioGroup1"_s);
    RadioGroup1->setVoci(vociStato());
    RadioGroup1->setColonne(2);
    ButtonTuttiLiberi = pulsante(u"ButtonTuttiLiberi"_s, u"Tutti Liberi"_s, TabSheetAccessi);
    ButtonTuttiBloccati = pulsante(u"ButtonTuttiBloccati"_s, u"Tutti Bloccati"_s, TabSheetAccessi);
    StringGridStato = new QTableWidget(NumModuliAccesso, 2, TabSheetAccessi);
    StringGridStato->setObjectName(u"StringGridStato"_s);
    StringGridStato->setHorizontalHeaderLabels(
        {traduci(u"Accesso al modulo"_s), traduci(u"Stato"_s)});
    StringGridStato->verticalHeader()->hide();
    StringGridStato->verticalHeader()->setDefaultSectionSize(18);
    StringGridStato->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1 = new QListWidget(TabSheetAccessi);
    ListBox1->setObjectName(u"ListBox1"_s);
    for (const QString& riga : righeAiutoParziali)
        ListBox1->addItem(traduci(riga));
    Label5 = new QLabel(traduci(u"Accessi parziali:"_s), TabSheetAccessi);
    Label5->setObjectName(u"Label5"_s);
    Edit4 = campoMaiuscolo(u"Edit4"_s, false, TabSheetAccessi);
    Label5->setBuddy(Edit4);

    auto* nome = new QHBoxLayout;
    nome->addWidget(Label1);
    nome->addWidget(Label2, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(ButtonTuttiLiberi);
    pulsanti->addWidget(ButtonTuttiBloccati);
    auto* destra = new QVBoxLayout;
    destra->addWidget(RadioGroup1);
    destra->addLayout(pulsanti);
    destra->addWidget(ListBox1, 1);
    destra->addWidget(Label5);
    destra->addWidget(Edit4);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(StringGridStato, 3);
    corpo->addLayout(destra, 2);
    auto* layout = new QVBoxLayout(TabSheetAccessi);
    layout->addLayout(nome);
    layout->addLayout(corpo, 1);
    PageControl1->addTab(TabSheetAccessi, traduci(u"Accessi"_s));

    for (int i = 0; i < RadioGroup1->conteggio(); ++i)
        connect(RadioGroup1->pulsante(i), &QRadioButton::clicked, this,
                [this, i] { RadioGroup1Click(i); });
    connect(ButtonTuttiLiberi, &QPushButton::clicked, this, [this] { impostaTutti(StatoLibero); });
    connect(ButtonTuttiBloccati, &QPushButton::clicked, this,
            [this] { impostaTutti(StatoBloccato); });
    connect(StringGridStato, &QTableWidget::cellClicked, this,
            &TFormDatiPassword::StringGridStatoClick);
    connect(StringGridStato->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { RadioGroup1->setIndice(-1); });
}

void TFormDatiPassword::costruisciVari()
{
    TabSheetVari = new QWidget;
    TabSheetVari->setObjectName(u"TabSheetVari"_s);
    QWidget* p = TabSheetVari;
    CheckBox2 = casella(u"CheckBox2"_s, u"Modifica password amministratore"_s, p);
    Label3 = new QLabel(traduci(u"Inserire vecchia password"_s), p);
    Label3->setObjectName(u"Label3"_s);
    Edit1 = campoMaiuscolo(u"Edit1"_s, true, p);
    Label4 = new QLabel(traduci(u"Inserire nuova password 2 volte"_s), p);
    Label4->setObjectName(u"Label4"_s);
    Edit2 = campoMaiuscolo(u"Edit2"_s, true, p);
    Edit3 = campoMaiuscolo(u"Edit3"_s, true, p);
    RadioGroup2 = new GruppoRadio(traduci(u" Accesso iniziale al programma "_s), p);
    RadioGroup2->setObjectName(u"RadioGroup2"_s);
    RadioGroup2->setVoci(
        {traduci(u"Libero"_s), traduci(u"Controllato con nome utente e password"_s)});
    CheckBox_Escludi = casella(u"CheckBox_Escludi"_s,
                               u"Escludere il controllo dell'accesso iniziale su questo pc"_s, p);
    CheckBox4 = casella(u"CheckBox4"_s,
                        u"Nella versione Multi-Azienda non chiedere la password quando si "
                        u"cambia Azienda"_s,
                        p);
    CheckBox1 = casella(u"CheckBox1"_s,
                        u"Consentire l’inserimento dei documenti nei clienti con blocco sulle "
                        u"modifiche"_s,
                        p);
    Button1_Vis = pulsante(u"Button1_Vis"_s, u"Visualizza Accessi"_s, p);
    Button2_Mod = pulsante(u"Button2_Mod"_s, u"Modifica Accessi"_s, p);
    CheckBox3 = casella(u"CheckBox3"_s, u"Cancella Archivio Accessi"_s, p);
    Button2 = pulsante(u"Button2"_s, u"Cancella "_s, p);

    auto* griglia = new QGridLayout(p);
    griglia->addWidget(CheckBox2, 0, 0, 1, 3);
    griglia->addWidget(Label3, 1, 0);
    griglia->addWidget(Edit1, 1, 1);
    griglia->addWidget(Label4, 2, 0);
    griglia->addWidget(Edit2, 2, 1);
    griglia->addWidget(Edit3, 2, 2);
    griglia->addWidget(RadioGroup2, 3, 0, 1, 3);
    griglia->addWidget(CheckBox_Escludi, 4, 0, 1, 3);
    griglia->addWidget(CheckBox4, 5, 0, 1, 3);
    griglia->addWidget(CheckBox1, 6, 0, 1, 3);
    auto* log = new QHBoxLayout;
    log->addWidget(Button1_Vis);
    log->addWidget(Button2_Mod);
    log->addStretch(1);
    log->addWidget(CheckBox3);
    log->addWidget(Button2);
    griglia->addLayout(log, 7, 0, 1, 3);
    griglia->setRowStretch(8, 1);
    PageControl1->addTab(TabSheetVari, traduci(u" Vari "_s));

    for (QCheckBox* c : {CheckBox2, CheckBox3, CheckBox_Escludi})
        connect(c, &QCheckBox::toggled, this, &TFormDatiPassword::aggiornaVisibilita);
    connect(RadioGroup2, &GruppoRadio::indiceCambiato, this,
            &TFormDatiPassword::aggiornaVisibilita);
    connect(Button1_Vis, &QPushButton::clicked, this, [] {
        if (serviziFinestreAccessi().visualizzaFile)
            serviziFinestreAccessi().visualizzaFile(PercorsoLogAccessi(), u"File Accessi"_s);
    });
    connect(Button2_Mod, &QPushButton::clicked, this, [] {
        if (serviziFinestreAccessi().modificaFile)
            serviziFinestreAccessi().modificaFile(PercorsoLogAccessi(), u"File Accessi"_s);
    });
    connect(Button2, &QPushButton::clicked, this, &TFormDatiPassword::cancellaLog);
}

void TFormDatiPassword::carica(const DatiDialogoAccessi& dati)
{
    m_dati = dati;
    m_normalizzando = true;
    for (int m = 1; m <= NumModuliAccesso; ++m) {
        auto* titolo = new QTableWidgetItem(NomeModuloAccesso(m));
        titolo->setFlags(titolo->flags() & ~Qt::ItemIsEditable);
        StringGridStato->setItem(m - 1, 0, titolo);
        StringGridStato->setItem(m - 1, 1, new QTableWidgetItem);
    }
    StringGridUtente->clearContents();
    for (int n = 1; n <= MaxUtentiPkey; ++n) {
        const RigaUtenteDialogo& r = dati.utenti[n];
        const int riga = rigaUtente(n);
        auto* numero = new QTableWidgetItem(u"%1"_s.arg(n, 2, 10, QChar(u'0')));
        numero->setFlags(numero->flags() & ~Qt::ItemIsEditable);
        StringGridUtente->setItem(riga, 0, numero);
        StringGridUtente->setItem(riga, colonnaNote, new QTableWidgetItem(r.note));
        StringGridUtente->setItem(riga, colonnaNome, new QTableWidgetItem(r.nome));
        StringGridUtente->setItem(
            riga, colonnaPassword,
            new QTableWidgetItem(r.password.isEmpty() ? QString() : mascheraPassword));
        StringGridUtente->setItem(riga, colonnaAttivo, new QTableWidgetItem(r.attivo));
        StringGridUtente->setItem(riga, colonnaParziali, new QTableWidgetItem(r.parziali));
        StringGridUtente->setItem(riga, colonnaTipo, new QTableWidgetItem(r.tipoAccesso));
    }
    m_normalizzando = false;
    StringGridUtente->setCurrentCell(0, colonnaNote);
    CheckBox1->setChecked(dati.docClientiBloccati);
    CheckBox4->setChecked(dati.noPasswordCambioAzienda);
    CheckBox_Escludi->setChecked(dati.escludiPc);
    RadioGroup2->setIndice(dati.controlloAccessi ? 1 : 0);
    CheckBox2->setChecked(false);
    Button1_Vis->setEnabled(bool(serviziFinestreAccessi().visualizzaFile));
    Button2_Mod->setEnabled(bool(serviziFinestreAccessi().modificaFile));
    aggiornaVisibilita();
    PageControl1->setCurrentWidget(TabSheetVari);
    m_paginaPrecedente = PageControl1->currentIndex();
}

QString TFormDatiPassword::cellaUtente(int colonna, int riga) const
{
    const QTableWidgetItem* item = StringGridUtente->item(riga, colonna);
    return item ? item->text() : QString();
}

DatiDialogoAccessi TFormDatiPassword::dati()
{
    DatiDialogoAccessi d = m_dati;
    for (int n = 1; n <= MaxUtentiPkey; ++n) {
        RigaUtenteDialogo& r = d.utenti[n];
        const int riga = rigaUtente(n);
        r.note = cellaUtente(colonnaNote, riga);
        r.nome = cellaUtente(colonnaNome, riga);
        r.attivo = cellaUtente(colonnaAttivo, riga);
        r.parziali = cellaUtente(colonnaParziali, riga);
        r.tipoAccesso = cellaUtente(colonnaTipo, riga);
    }
    d.docClientiBloccati = CheckBox1->isChecked();
    d.noPasswordCambioAzienda = !CheckBox4->isHidden() && CheckBox4->isChecked();
    d.escludiPc = CheckBox_Escludi->isChecked();
    d.controlloAccessi = RadioGroup2->indice() != 0;
    d.modificaPassword = CheckBox2->isChecked();
    d.vecchiaPassword = Edit1->text();
    d.nuovaPassword = Edit2->text();
    d.nuovaPassword2 = Edit3->text();
    return d;
}

void TFormDatiPassword::accept()
{
    // The page in view is left too: its edits count and its checks are made.
    paginaCambiata(-1);
    QDialog::accept();
}

void TFormDatiPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adattaColonne();
}

void TFormDatiPassword::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    adattaColonne();
}

bool TFormDatiPassword::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show) {
        if (oggetto == StringGridStato->viewport())
            adattaColonneStato();
        else if (oggetto == StringGridUtente->viewport())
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
    const int larghezzaStati = StringGridStato->viewport()->width();
    const int prima = arrotonda(0.6 * larghezzaStati);
    StringGridStato->setColumnWidth(0, prima);
    StringGridStato->setColumnWidth(1, std::max(0, larghezzaStati - 2 - prima - 1));
}

void TFormDatiPassword::adattaColonneUtente()
{
    static constexpr double quote[] = {0.05, 0.35, 0.25, 0.25, 0.10, 0.30, 0.24};
    const int larghezzaUtenti = StringGridUtente->viewport()->width();
    for (int c = 0; c < 7; ++c)
        StringGridUtente->setColumnWidth(c, arrotonda(quote[c] * larghezzaUtenti));
}

void TFormDatiPassword::paginaCambiata(int indice)
{
    const int precedente = m_paginaPrecedente;
    m_paginaPrecedente = indice;
    if (precedente >= 0 && PageControl1->widget(precedente) == TabSheetAccessi)
        lasciaAccessi();
    else if (precedente >= 0 && PageControl1->widget(precedente) == TabSheetVari)
        lasciaVari();
    if (indice >= 0 && PageControl1->widget(indice) == TabSheetAccessi)
        mostraAccessi();
}

void TFormDatiPassword::mostraAccessi()
{
    for (int m = 0; m < NumModuliAccesso; ++m)
        StringGridStato->item(m, 1)->setText(QString());
    const int riga = StringGridUtente->currentRow();
    Label2->setText(riga >= 0 ? cellaUtente(colonnaNome, riga) : QString());
    if (riga < 0)
        return;
    const QStringList stati = statiDaAccessi(cellaUtente(colonnaTipo, riga));
    for (int m = 0; m < NumModuliAccesso; ++m)
        StringGridStato->item(m, 1)->setText(stati[m]);
    StringGridStato->setCurrentCell(0, 1);
    Edit4->setText(cellaUtente(colonnaParziali, riga));
    RadioGroup1->setIndice(indiceStato(stati[0]));
}

void TFormDatiPassword::lasciaAccessi()
{
    const int riga = StringGridUtente->currentRow();
    if (riga < 0)
        return;
    QStringList stati;
    for (int m = 0; m < NumModuliAccesso; ++m)
        stati.append(StringGridStato->item(m, 1)->text());
    m_normalizzando = true;
    StringGridUtente->item(riga, colonnaTipo)->setText(accessiDaStati(stati));
    StringGridUtente->item(riga, colonnaParziali)->setText(Edit4->text());
    m_normalizzando = false;
}

void TFormDatiPassword::lasciaVari()
{
    if (!CheckBox2->isChecked())
        return;
    const QString errore =
        erroreCambioPassword(base::TogliSpazi(Edit1->text()), base::TogliSpazi(Edit2->text()),
                             base::TogliSpazi(Edit3->text()));
    if (!errore.isEmpty())
        base::ErroreTr(errore);
}

void TFormDatiPassword::StringGridStatoClick()
{
    const int riga = StringGridStato->currentRow();
    if (riga < 0)
        return;
    QTableWidgetItem* cella = StringGridStato->item(riga, 1);
    cella->setText(StatoDaLettera(cella->text()));
    RadioGroup1->setIndice(indiceStato(cella->text()));
}

void TFormDatiPassword::RadioGroup1Click(int indice)
{
    const int riga = StringGridStato->currentRow();
    if (riga < 0)
        return;
    StringGridStato->item(riga, 1)->setText(vociStato().value(indice));
}

void TFormDatiPassword::impostaTutti(int indice)
{
    const QString stato = vociStato().value(indice);
    for (int m = 0; m < NumModuliAccesso; ++m)
        StringGridStato->item(m, 1)->setText(stato);
    RadioGroup1->setIndice(indice);
}

void TFormDatiPassword::aggiornaVisibilita()
{
    const bool escludi = RadioGroup2->indice() == 1;
    CheckBox_Escludi->setVisible(escludi);
    CheckBox4->setVisible(escludi);
    CheckBox1->setVisible(escludi);
    Button2->setVisible(CheckBox3->isChecked());
    const bool password = CheckBox2->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Edit1, Label4, Edit2, Edit3})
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
        m_dati.utenti[riga + 1].nuovaPassword = testo;
        testo = base::TogliSpazi(testo).isEmpty() ? QString() : mascheraPassword;
    } else {
        auto cella = [this, colonna](int rigaGriglia) {
            if (rigaGriglia == 0)
                return StringGridUtente->horizontalHeaderItem(colonna)->text();
            return cellaUtente(colonna, rigaGriglia - 1);
        };
        testo = dittoCella(cella, riga + 1, StringGridUtente->rowCount() + 1, testo);
        testo = normaCellaUtente(colonna, testo);
    }
    if (testo == item->text())
        return;
    m_normalizzando = true;
    item->setText(testo);
    m_normalizzando = false;
}

void TFormDatiPassword::cancellaLog()
{
    if (base::DomandaTr(u"Confermi cancellazione archivio Accessi"_s))
        QFile::remove(platform::findExistingPath(PercorsoLogAccessi()));
}

void ApriControlloAccessi()
{
    base::ui::entryPoint([] {
        LeggiPkey();
        if (!SoloAmministratore())
            return;
        TFormDatiPassword dialogo(QApplication::activeWindow());
        base::LeggiMulti();
        dialogo.carica(datiDialogoDaTabelle());
        if (dialogo.exec() == QDialog::Accepted)
            (void)SalvaDatiAccessi(dialogo.dati());
    });
}

}  // namespace shell::ui
