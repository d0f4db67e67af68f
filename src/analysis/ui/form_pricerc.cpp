/*
 * A search dialog over movements: it gathers a period, the accounts and text criteria, writes the
 * matching rows into a grid, and then offers tools that work on those rows. The constructor builds
 * the period panel, the criteria box, the grid and three rows of buttons, then collega wires the
 * signals. prepara must run before exec: it writes the headings, loads the accounts and applies
 * the period kept in memoriaRicerca. EseguiRicerca reads parametri(), checks them and fills the
 * grid through ScritturaRicerca, which also sets m_conteggio. Hiding rows, deleting a code,
 * grouping, copying, printing, sorting and finding all take that count as their bound. ApriRicerca
 * runs the dialog modally on the active account and stores the period once it closes.
 */
#include "analysis/ui/form_pricerc.h"

#include "analysis/analisi_ricerca.h"
#include "analysis/bilancio.h"
#include "analysis/ui/comuni.h"
#include "analysis/ui/griglia_ricerca.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/preferenze_scheda.h"
#include "cashbook/scheda.h"
#include "cashbook/ui/form_psccmov.h"
#include "platform/state_reset.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/griglia_widget.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"
#include "shell/ui/form_messaggio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

// Makes a named line edit inside the given parent; a tooltip is set only when a non-empty hint is
// passed.
QLineEdit* campo(QWidget* padre, const QString& nome, const QString& suggerimento = QString())
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    if (!suggerimento.isEmpty())
        e->setToolTip(suggerimento);
    return e;
}

/// A box ticked while its field holds text that is not blank.
void spuntaSeTesto(QLineEdit* e, QCheckBox* c)
{
    // QLineEdit emits textChanged for setText as well as for typing. So any change to the text,
    // from the user or from code, sets the tick: text made only of spaces or cleared unticks it.
    QObject::connect(e, &QLineEdit::textChanged, c,
                     [c](const QString& t) { c->setChecked(!t.trimmed().isEmpty()); });
}

// Builds the work date from the shared date state; fields that do not form a real date give an
// invalid QDate.
QDate dataLavoro()
{
    const base::StatoDate& d = base::statoDate();
    return QDate(d.AnnoLavoro, d.MeseLavoro, d.GiornoLavoro);
}

}  // namespace

// One memory for the whole run, created on first call.
MemoriaRicerca& memoriaRicerca()
{
    // Built before m on the first call, it registers a reset whose lambda calls this function
    // again and replaces the memory with a default MemoriaRicerca. prepara then rebuilds it when
    // valida is not set.
    static const platform::StateReset reset{[] { memoriaRicerca() = {}; }};
    static MemoriaRicerca m;
    return m;
}

TFormpRicerc::TFormpRicerc(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpRicerc"_s);
    setWindowTitle(u"Ricerca"_s);
    new shell::ui::ContrattoFinestra(this, u"FormpRicerc"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     u"prima_nota\\ricerca.html"_s);
    // crea must come first: rigaPeriodo(), conti() and the panel's controls used below and in
    // collega all come from it.
    m_pannello.crea(this, {16, u"al"_s, u"CheckBox9"_s, u"CheckBox10"_s, 80, 216, 5});

    QGroupBox* criteri = creaCriteri();
    // Must precede the use of m_controlloNumeri.box in the accounts column below.
    m_controlloNumeri.crea(this, this);

    // Index 0 puts the label before the panel's own period controls in that row.
    m_pannello.rigaPeriodo()->insertWidget(0, new QLabel(u"sul conto"_s, this));
    QVBoxLayout* conti = m_pannello.conti();
    conti->addWidget(m_controlloNumeri.box);
    conti->addStretch();
    auto* riga2 = new QHBoxLayout;
    riga2->addLayout(conti, 1);
    riga2->addWidget(criteri, 1);

    // The style lambda reads m_griglia, which is assigned from this call's return, so it can only
    // rely on it after construction. Shading: the date column gets -6, income and expense -3 and
    // the rest 0. Row 0, the headings, is centred. Right alignment applies to data rows from
    // ColEntrate to ColSaldo, so it depends on those columns being contiguous in that order.
    m_griglia = grigliaRisultati(this, 30, ColonneRicerca, [this](int col, int riga) {
        const int scuro = col == ColData ? -6 : col == ColEntrate || col == ColUscite ? -3 : 0;
        report::ui::StileCella s =
            stileImporti(m_griglia, col, riga, {ColEntrate, ColUscite, ColSaldo, ColCodice}, scuro);
        s.centro = riga == 0 || col == ColData || col == ColCodice || col == ColProgressivo ||
                   col == ColOrdine;
        s.destro = riga > 0 && col >= ColEntrate && col <= ColSaldo;
        return s;
    });
    // A row reached with the keys is the user's choice as a clicked one is.
    clicERigheUtente(m_griglia, [this] { JvSgClick(); });
    // Lets eventFilter take right clicks on the cells before the grid selects anything.
    m_griglia->viewport()->installEventFilter(this);

    QHBoxLayout* analisi = creaStrumentiRisultato();
    QHBoxLayout* strumenti = creaRigaStrumenti();
    QHBoxLayout* basso = creaRigaBasso();

    // Top to bottom: period row, accounts and criteria side by side, the grid, which takes the
    // spare height, then the three tool rows.
    auto* v = new QVBoxLayout(this);
    v->addLayout(m_pannello.rigaPeriodo());
    v->addLayout(riga2);
    v->addWidget(m_griglia, 1);
    v->addLayout(analisi);
    v->addLayout(strumenti);
    v->addLayout(basso);
    resize(1100, 700);
    // Last, because it connects signals of widgets created above.
    collega();
}

// Each text field has a tick box that follows its text through spuntaSeTesto, so typing a value
// turns its criterion on.
QGroupBox* TFormpRicerc::creaCriteri()
{
    auto* criteri = new QGroupBox(u" Ricercare per ... "_s, this);
    m_filtroCodice = base::ui::makeCheckBox(criteri, u"CheckBox1"_s, u"Codice"_s);
    m_codice = campo(criteri, u"Edit1"_s, u"* per indicare qualsiasi carattere"_s);
    m_codice->setPlaceholderText(u"codice"_s);
    m_codice->setMaximumWidth(80);
    // The filter turns a double click here into the group choice (Button_RicGppClick).
    m_codice->installEventFilter(this);
    maiuscolo(m_codice);
    m_codici = base::ui::makeButton(criteri, u"BitBtn4"_s, u"Codici"_s);
    m_codici->setToolTip(u"Visualizza i Codici Movimento"_s);
    m_gruppi = base::ui::makeButton(criteri, u"Button_RicGpp"_s, u"..."_s);
    m_filtroDescrizione = base::ui::makeCheckBox(criteri, u"CheckBox2"_s, u"Descrizione codice"_s);
    m_descrizione = campo(criteri, u"Edit2"_s);
    m_filtroAnnotazione = base::ui::makeCheckBox(criteri, u"CheckBox3"_s, u"Annotazione"_s);
    m_annotazione = campo(criteri, u"Edit3"_s);
    m_diversi = base::ui::makeCheckBox(criteri, u"CheckBox5"_s, u"Diversi"_s);
    m_filtroNumero = base::ui::makeCheckBox(criteri, u"CheckBox_np"_s, u"N.Prog."_s);
    m_numero = campo(criteri, u"Edit_np"_s);
    m_numero->setMaximumWidth(60);
    m_stampaTotali = base::ui::makeCheckBox(criteri, u"CheckBox4"_s, u"Stampa totali"_s);
    // "Stampa totali" and "commenti X" start ticked; the other criteria start off.
    m_stampaTotali->setChecked(true);
    m_commentiX =
        base::ui::makeCheckBox(criteri, u"CheckBox_X"_s, u"Ricerca anche i commenti X..."_s);
    m_commentiX->setChecked(true);
    m_controllo = base::ui::makeCheckBox(criteri, u"CheckBox_Cntr"_s, u"Controllo"_s);
    // Wired after the boxes exist; later setText calls, as in applica and JvSgMouseDown, move
    // these ticks too.
    spuntaSeTesto(m_codice, m_filtroCodice);
    spuntaSeTesto(m_descrizione, m_filtroDescrizione);
    spuntaSeTesto(m_annotazione, m_filtroAnnotazione);
    spuntaSeTesto(m_numero, m_filtroNumero);
    auto* c1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_filtroCodice, m_codice, m_codici, m_gruppi,
                                                      m_filtroNumero, m_numero, m_diversi})
        c1->addWidget(w);
    c1->addStretch();
    auto* c2 = new QHBoxLayout;
    c2->addWidget(m_filtroDescrizione);
    c2->addWidget(m_descrizione, 1);
    auto* c3 = new QHBoxLayout;
    c3->addWidget(m_filtroAnnotazione);
    c3->addWidget(m_annotazione, 1);
    auto* c4 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_stampaTotali, m_commentiX, m_controllo})
        c4->addWidget(w);
    c4->addStretch();
    auto* vc = new QVBoxLayout(criteri);
    vc->addLayout(c1);
    vc->addLayout(c2);
    vc->addLayout(c3);
    vc->addLayout(c4);
    return criteri;
}

/// The tools over the result rows: grouping, row sum, deletion of a code.
QHBoxLayout* TFormpRicerc::creaStrumentiRisultato()
{
    m_boxRaggruppa = new QGroupBox(u" Raggruppa per  "_s, this);
    m_boxRaggruppa->setObjectName(u"GroupBox_Ragg"_s);
    auto* hr = new QHBoxLayout(m_boxRaggruppa);
    // Each entry gives a button name, its label, and the column and start passed unchanged to
    // raggruppa.
    const std::array<std::tuple<QString, QString, int, int>, 4> gruppi{{
        {u"SpeedButton5"_s, u"giorno"_s, ColData, 0},
        {u"SpeedButton6"_s, u"mese"_s, ColData, 4},
        {u"SpeedButton7"_s, u"anno"_s, ColData, 7},
        {u"SpeedButton8"_s, u"codice"_s, ColCodice, 0},
    }};
    // Copied into plain locals because structured bindings cannot be captured by a lambda before
    // C++20.
    for (const auto& [nome, testo, colonna, inizio] : gruppi) {
        const int col = colonna;
        const int da = inizio;
        connect(pulsante(m_boxRaggruppa, hr, nome, testo), &QPushButton::clicked, this,
                [this, col, da] { raggruppa(col, da); });
    }
    m_boxSomma = new QGroupBox(u" Somma riga "_s, this);
    m_boxSomma->setObjectName(u"GroupBox_Somma"_s);
    auto* hs = new QHBoxLayout(m_boxSomma);
    m_somma = base::ui::makeCheckBox(m_boxSomma, u"CheckBox_Somma"_s, QString());
    m_testoSomma = campo(m_boxSomma, u"Edit_Somma"_s);
    m_testoSomma->setAlignment(Qt::AlignRight);
    m_testoSomma->setMaximumWidth(110);
    hs->addWidget(m_somma);
    hs->addWidget(m_testoSomma);
    // "C" only empties the sum field; the sum tick is left as it is.
    connect(pulsante(m_boxSomma, hs, u"SpeedButton3"_s, u"C"_s, u"Ripulisce casella somma"_s),
            &QPushButton::clicked, m_testoSomma, &QLineEdit::clear);
    m_boxElimina = new QGroupBox(u" Elimina cod. "_s, this);
    m_boxElimina->setObjectName(u"GroupBox_ElCod"_s);
    auto* he = new QHBoxLayout(m_boxElimina);
    m_eliminaCodice = campo(m_boxElimina, u"Edit_ElCod"_s);
    m_eliminaCodice->setMaximumWidth(70);
    // A double click here opens the code choice and puts its result in this field (see
    // eventFilter).
    m_eliminaCodice->installEventFilter(this);
    maiuscolo(m_eliminaCodice);
    he->addWidget(m_eliminaCodice);
    connect(pulsante(m_boxElimina, he, u"SpeedButton4"_s, u"X"_s,
                     u"Elimina tutte le righe che hanno il codice inserito"_s),
            &QPushButton::clicked, this, &TFormpRicerc::SpeedButton4Click);
    auto* analisi = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_boxRaggruppa, m_boxSomma, m_boxElimina})
        analisi->addWidget(w);
    analisi->addStretch();
    return analisi;
}

QHBoxLayout* TFormpRicerc::creaRigaStrumenti()
{
    auto* strumenti = new QHBoxLayout;
    auto* boxCopia = new QGroupBox(u" Copia negli appunti "_s, this);
    auto* hc = new QHBoxLayout(boxCopia);
    // The four buttons cover the pairs (accoda, soloRiga): all rows or the current one, replacing
    // or adding to what is already copied.
    connect(pulsante(boxCopia, hc, u"Button_copyAll"_s, u"Tutte"_s), &QPushButton::clicked, this,
            [this] { copia(false, false); });
    connect(pulsante(boxCopia, hc, u"Button_copyRiga"_s, u"Riga"_s), &QPushButton::clicked, this,
            [this] { copia(false, true); });
    connect(pulsante(boxCopia, hc, u"Button_AggAll"_s, u"+Tutte"_s), &QPushButton::clicked, this,
            [this] { copia(true, false); });
    connect(pulsante(boxCopia, hc, u"Button_AggRiga"_s, u"+Riga"_s), &QPushButton::clicked, this,
            [this] { copia(true, true); });
    strumenti->addWidget(boxCopia);
    connect(pulsante(this, strumenti, u"Button_Dupl"_s, u"Duplicati"_s,
                     u"Ricerca le sole righe duplicate (con Annotazione e Importi uguali) "
                     "presenti nella tabella"_s),
            &QPushButton::clicked, this, &TFormpRicerc::Button_DuplClick);
    pulsanteCalcolatrice(this, strumenti);
    connect(pulsante(this, strumenti, u"Button_trov"_s, u"Trova"_s), &QPushButton::clicked, this,
            [this] { cercaFrase(true); });
    // Stays disabled until a "Trova" finds something, since cercaFrase sets the enabled state from
    // the search result.
    m_succ = pulsante(this, strumenti, u"Button_succ"_s, u"Succ."_s);
    m_succ->setEnabled(false);
    connect(m_succ, &QPushButton::clicked, this, [this] { cercaFrase(false); });
    connect(pulsante(this, strumenti, u"JvXPButton6"_s, u"Carica"_s,
                     u"Carica una configurazione precedentemente memorizzata"_s),
            &QPushButton::clicked, this, &TFormpRicerc::JvXPButton6Click);
    strumenti->addStretch();
    return strumenti;
}

QHBoxLayout* TFormpRicerc::creaRigaBasso()
{
    auto* basso = new QHBoxLayout;
    m_trovate = new QLabel(this);
    m_trovate->setObjectName(u"Label4"_s);
    m_trovate->setMinimumWidth(130);
    m_media = new QLabel(this);
    m_media->setObjectName(u"Label2"_s);
    basso->addWidget(m_trovate);
    basso->addWidget(m_media, 1);
    // No default button: Enter in a criterion or the grid searches nothing.
    QPushButton* cerca = pulsante(this, basso, u"BitBtn1"_s, u"Ricerca"_s);
    connect(cerca, &QPushButton::clicked, this, &TFormpRicerc::EseguiRicerca);
    m_nascondi = pulsante(this, basso, u"SpeedButton2"_s, u"Nascondi riga"_s);
    connect(m_nascondi, &QPushButton::clicked, this, &TFormpRicerc::SpeedButton2Click);
    connect(pulsante(this, basso, u"Button_Ordina"_s, u"Ordina"_s), &QPushButton::clicked, this,
            &TFormpRicerc::Button_OrdinaClick);
    m_scheda = pulsante(this, basso, u"Button_Sch"_s, u"Scheda"_s);
    connect(m_scheda, &QPushButton::clicked, this, &TFormpRicerc::Button_SchClick);
    connect(pulsante(this, basso, u"BitBtn2"_s, u"Stampa"_s), &QPushButton::clicked, this,
            &TFormpRicerc::BitBtn2Click);
    connect(pulsante(this, basso, u"JvXPButton5"_s, u"Memorizza"_s,
                     u"Memorizza la configurazione dei parametri utilizzati nella finestra"_s),
            &QPushButton::clicked, this, &TFormpRicerc::JvXPButton5Click);
    pulsanteAiuto(this, basso, u"BitBtn5"_s);
    connect(pulsante(this, basso, u"BitBtn3"_s, u"Chiudi"_s), &QPushButton::clicked, this,
            &QDialog::reject);
    return basso;
}

void TFormpRicerc::collega()
{
    // Any change of account scope or of the check options redraws which controls are shown.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             m_pannello.altri, m_pannello.tutti, m_controllo, m_controlloNumeri.vendite,
             m_controlloNumeri.acquisti, m_controlloNumeri.prefissoSuffisso})
        connect(b, &QAbstractButton::clicked, this, &TFormpRicerc::visibilita);
    connect(m_pannello.perAnno, &QAbstractButton::clicked, this, &TFormpRicerc::periodoVisibile);
    // A click (or key) on "dal ..." already chosen keeps the dates typed: only a new choice
    // takes the year's period.
    connect(m_pannello.perPeriodo, &QAbstractButton::pressed, this,
            [this] { m_periodoGiaScelto = m_pannello.perPeriodo->isChecked(); });
    connect(m_pannello.perPeriodo, &QAbstractButton::clicked, this, [this] {
        const std::optional<std::pair<QDate, QDate>> periodo =
            PeriodoDaAnnoRicerca(m_pannello.anno->value());
        // std::exchange also clears the flag for the next click. Example: with "per anno" chosen,
        // a click on "dal ..." sees false, so dal and al take the year's period and the memory is
        // updated. A second click sees true and keeps the typed dates. With no period for the
        // year, the dates stay.
        if (m_pannello.perPeriodo->isChecked() && !std::exchange(m_periodoGiaScelto, false) &&
            periodo) {
            m_pannello.dal->setDate(periodo->first);
            m_pannello.al->setDate(periodo->second);
            ricordaPeriodo();
        }
        periodoVisibile();
    });
    connect(m_codici, &QPushButton::clicked, this, &TFormpRicerc::BitBtn4Click);
    connect(m_gruppi, &QPushButton::clicked, this, &TFormpRicerc::Button_RicGppClick);
    connect(m_controlloNumeri.pulsante, &QPushButton::clicked, this, &TFormpRicerc::BitBtn6Click);
    for (QLineEdit* e : {m_codice, m_eliminaCodice})
        normalizzaCodice(e);
}

// Called once before exec. It loads the accounts before applying the memory, so the remembered
// choice has a list to act on.
void TFormpRicerc::prepara()
{
    const cashbook::StatoContoAttivo& c = cashbook::statoContoAttivo();
    m_pannello.caricaConti();
    m_griglia->setFocus();
    m_trovate->clear();
    m_media->clear();
    larghezzeColonne();
    report::ui::GrigliaWidget g(m_griglia);
    const QStringList testa = IntestazioneRicerca();
    // Row 0 holds the headings; data rows start at 1, which is what the r > 0 and row-1 bounds
    // elsewhere rely on.
    for (int col = 0; col < ColonneRicerca; ++col)
        g.setCell(col, 0, testa[col]);
    MemoriaRicerca& m = memoriaRicerca();
    // With no valid memory, the default period runs from 1 January of the active year to the work
    // date.
    if (!m.valida)
        m = {true, QDate(c.AnnoAttivo, 1, 1), dataLavoro(), c.AnnoAttivo, true};
    m_pannello.applica(m);
    // The group button shows only when code groups are active, and the codes button only for
    // settings 0 or 2.
    m_gruppi->setVisible(cashbook::ui::GruppiCodiciAttivi());
    const int gestione = base::impostazioni().GestioneCodiciMov;
    m_codici->setVisible(gestione == 0 || gestione == 2);
    // The result tools stay hidden until a search returns more than one row.
    m_boxSomma->setVisible(false);
    m_boxElimina->setVisible(false);
    m_boxRaggruppa->setVisible(false);
    m_pannello.mostraDataLavoro();
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, false);
    periodoVisibile();
    visibilita();
    pulsantiRiga();
}

// Copies the panel's current period into the shared memory, so the next opening in this run starts
// from it.
void TFormpRicerc::ricordaPeriodo() const
{
    memoriaRicerca() = m_pannello.memoria();
}

// Reads only the search criteria; the sum, print and delete fields belong to configurazione().
ParametriRicerca TFormpRicerc::parametri() const
{
    ParametriRicerca p;
    m_pannello.leggi(p);
    p.codice = m_filtroCodice->isChecked();
    p.testoCodice = m_codice->text();
    p.descrizione = m_filtroDescrizione->isChecked();
    p.testoDescrizione = m_descrizione->text();
    p.annotazione = m_filtroAnnotazione->isChecked();
    p.testoAnnotazione = m_annotazione->text();
    p.numero = m_filtroNumero->isChecked();
    p.testoNumero = m_numero->text();
    p.diversi = m_diversi->isChecked();
    p.commentiX = m_commentiX->isChecked();
    // Never fewer than one worker nor more than four: 8 ideal threads give 4, 1 gives 1.
    p.threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    return p;
}

void TFormpRicerc::mostra(const EtichetteRicerca& e)
{
    m_trovate->setText(e.trovate);
    m_media->setText(e.media);
    m_media->setToolTip(e.suggerimento);
}

// The checks run in order and any failure returns before the grid, the title or the active account
// change.
void TFormpRicerc::EseguiRicerca()
{
    if (!m_pannello.annoIntero())
        return;
    const ParametriRicerca p = parametri();
    if (!ControllaPeriodoRicerca(p))
        return;
    // A "N.Prog." that is no number is said and searches nothing: a search for number 0
    // would show its result as the answer to what was typed.
    if (bool errato = false; p.numero && (base::TestoInInteroErr(p.testoNumero, errato), errato)) {
        (void)base::TestoInInteroMsg(p.testoNumero);
        return;
    }
    // No account chosen (a configuration naming one beyond the list), or its access refused
    // (said by the check), searches nothing: the caption and the last results stay together.
    if (!cashbook::contoDaDescrizione(p.contoPrincipale).valido()) {
        base::ErroreTr(u"Nessun conto scelto"_s);
        return;
    }
    // The accounts are found and their access checked here; the search works on them.
    const std::vector<cashbook::Conto> conti = contiDelCalcolo(p);
    if (conti.empty())
        return;
    // The searched account becomes the active one: the grouping by code reads its codes.
    cashbook::AttivaContoDaDescrizione(p.contoPrincipale);
    // Set before the search, so the title matches the rows that follow; printing and sorting reuse
    // it.
    setWindowTitle(TitoloRicerca(p));
    const FiltroRicerca filtro = FiltroDaParametri(p);
    m_media->setVisible(true);
    {
        const base::ui::CursoreAttesa attesa;
        GrigliaRicerca g(m_griglia);
        ScritturaRicerca scrittura(g, conti);
        ricercaNeiConti(conti, p, filtro, p.threads, scrittura);
        mostra(scrittura.fine(p.commentiX, m_conteggio));
    }
    // With 0 or 1 rows, grouping, summing and deleting a code have nothing to act on, so their
    // boxes hide.
    const bool piu = m_conteggio > 1;
    m_boxSomma->setVisible(piu);
    m_boxElimina->setVisible(piu);
    m_boxRaggruppa->setVisible(piu);
    pulsantiRiga();
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
}

// Keeps the row buttons in step with the current row. "Nascondi riga" shows for a data row with a
// non-blank date. "Scheda" also needs that date to parse with a month from 1 to 12 and at least
// one result.
void TFormpRicerc::pulsantiRiga()
{
    const report::ui::GrigliaWidget g(m_griglia);
    const int r = g.row();
    const QString data = r > 0 ? g.cell(ColData, r) : QString();
    m_nascondi->setVisible(!data.trimmed().isEmpty());
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    // isVisibleTo(this) tests against the dialog rather than the screen, so this also works from
    // prepara before the dialog is shown.
    const bool scheda = m_nascondi->isVisibleTo(this) &&
                        base::TestoInData(data, giorno, mese, anno) && mese >= 1 && mese <= 12 &&
                        m_conteggio > 0;
    m_scheda->setVisible(scheda);
    if (scheda) {
        // This writes into the shared active-account state: a row whose date has month 3 makes
        // month 3 of that year active, which is what "Scheda" then opens.
        cashbook::statoContoAttivo().MeseAttivo = mese;
        cashbook::statoContoAttivo().AnnoAttivo = anno;
        m_scheda->setToolTip(u"Visualizza la scheda di Prima Nota del mese di "_s +
                             base::NomeMese(mese));
    }
}

// With the sum ticked, the click adds the row's amounts to the sum field. Otherwise it copies the
// row's code into the delete field, ready for "X".
void TFormpRicerc::JvSgClick()
{
    const report::ui::GrigliaWidget g(m_griglia);
    const int r = g.row();
    if (m_somma->isChecked()) {
        sommaRiga(m_testoSomma, m_griglia, ColEntrate, ColUscite);
    } else {
        m_eliminaCodice->setText(g.cell(ColCodice, r));
    }
    pulsantiRiga();
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
}

// Reached only on a right-click press. It copies the clicked code or annotation into its
// criterion, which also ticks that criterion through spuntaSeTesto.
void TFormpRicerc::JvSgMouseDown()
{
    const report::ui::GrigliaWidget g(m_griglia);
    if (g.col() == ColCodice)
        m_codice->setText(g.cell(ColCodice, g.row()));
    else if (g.col() == ColAnnotazione)
        m_annotazione->setText(g.cell(ColAnnotazione, g.row()));
}

// Removes the current row, lowers the count and recomputes the labels from what remains.
void TFormpRicerc::SpeedButton2Click()
{
    report::ui::GrigliaWidget g(m_griglia);
    EliminaRigaRicerca(g, g.row(), m_conteggio);
    mostra(TotaliRicerca(g, m_conteggio));
    pulsantiRiga();
    m_griglia->viewport()->update();
}

// Removes every row whose code equals the delete field; the labels come back from the same call.
void TFormpRicerc::SpeedButton4Click()
{
    report::ui::GrigliaWidget g(m_griglia);
    mostra(EliminaCodiceRicerca(g, m_conteggio, m_eliminaCodice->text()));
    pulsantiRiga();
    m_griglia->viewport()->update();
}

// pulsantiRiga runs first, so the active month and year come from the current row and the button
// state is fresh.
void TFormpRicerc::Button_SchClick()
{
    report::ui::GrigliaWidget g(m_griglia);
    const int riga = g.row();
    const int colonna = g.col();
    pulsantiRiga();
    if (!m_scheda->isVisibleTo(this))
        return;
    // The row's own account becomes active, so the sheet opens on it and not on the searched one.
    cashbook::AttivaContoDaDescrizione(g.cell(ColConto, riga));
    if (const auto& apri = shell::serviziPrincipale().ApriSchedaMensile)
        (void)apri();
    // Searching again refills the grid; the old cell is restored only when its row still exists.
    EseguiRicerca();
    if (riga < m_griglia->rowCount())
        g.setCurrent(colonna, riga);
    JvSgClick();
}

// Uses the current row when only one row is wanted; the wait cursor covers the copy.
void TFormpRicerc::copia(bool accoda, bool soloRiga)
{
    const report::ui::GrigliaWidget g(m_griglia);
    const base::ui::CursoreAttesa attesa;
    (void)CopiaRigheInAppunti(g, m_conteggio, accoda, soloRiga, g.row());
}

void TFormpRicerc::BitBtn2Click()
{
    report::ui::GrigliaWidget g(m_griglia);
    StampaRicerca(g, m_conteggio, m_stampaTotali->isChecked(), windowTitle());
}

// The end row passed is never below 1, even with no results.
void TFormpRicerc::Button_OrdinaClick()
{
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
    const int col = report::ui::GrigliaWidget(m_griglia).col();
    report::ui::OrdinaDatiJvSg(m_griglia, u"Ordina "_s + windowTitle(), windowTitle(), col, 0, 1,
                               std::max(1, m_conteggio), 2, col > 2 ? 1 : 0, 0, false);
    // The average label is hidden once the rows are reordered.
    m_media->setVisible(false);
}

// Progress arrives as a percentage and updates the waiting window.
void TFormpRicerc::raggruppa(int colonna, int inizio)
{
    report::ui::GrigliaWidget g(m_griglia);
    shell::ui::ApriAttesaTr(u"Calcolo totali giornalieri "_s);
    const EtichetteRicerca e = TotaliRaggruppati(g, m_conteggio, colonna, inizio, [](int p) {
        shell::ui::ApriAttesaTrPiu(u"Calcolo totali giornalieri "_s, QString::number(p) + u'%');
    });
    shell::ui::ChiudiAttesa();
    mostra(e);
    m_boxSomma->setVisible(m_conteggio > 1);
    m_boxElimina->setVisible(m_conteggio > 1);
    // After one grouping the grouping box hides, while sum and delete stay while more than one row
    // remains.
    m_boxRaggruppa->setVisible(false);
    pulsantiRiga();
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
}

void TFormpRicerc::Button_DuplClick()
{
    report::ui::GrigliaWidget g(m_griglia);
    (void)RigheDuplicate(g, m_conteggio);
    pulsantiRiga();
    m_griglia->viewport()->update();
}

void TFormpRicerc::BitBtn6Click()
{
    report::ui::GrigliaWidget g(m_griglia);
    m_controlloNumeri.controlla(g, m_conteggio);
    m_griglia->viewport()->update();
}

// The account list and its select buttons show only with "altri". The list is greyed while "tutti"
// is ticked, and the number-check box shows only with "Controllo".
void TFormpRicerc::visibilita()
{
    QListWidget* lista = m_pannello.lista;
    const bool altri = m_pannello.altri->isChecked();
    lista->setVisible(altri);
    m_pannello.seleziona->setVisible(altri);
    m_pannello.deseleziona->setVisible(altri);
    lista->setEnabled(!m_pannello.tutti->isChecked());
    m_pannello.tutti->setVisible(altri);
    m_controlloNumeri.box->setVisible(m_controllo->isChecked());
    m_controlloNumeri.aggiornaTesti();
}

void TFormpRicerc::periodoVisibile()
{
    m_pannello.periodoVisibile();
}

// chiedi true asks for a phrase; false continues from the last match. Rows 1 to the count are
// searched, never below 1.
void TFormpRicerc::cercaFrase(bool chiedi)
{
    m_succ->setEnabled(
        shell::ui::CercaFraseGrigliaJv(chiedi, m_griglia, 1, std::max(1, m_conteggio)));
}

// Codes come from the account chosen in the panel. The description tick is saved first because
// setting the description text would tick it; the earlier state is put back.
void TFormpRicerc::BitBtn4Click()
{
    const bool descrizione = m_filtroDescrizione->isChecked();
    cashbook::AttivaContoDaDescrizione(m_pannello.conto->currentText());
    QString codice;
    if (cashbook::ui::ScegliCodice(false, true, true, codice) && !codice.trimmed().isEmpty()) {
        m_codice->setText(codice);
        m_descrizione->setText(cashbook::ui::statoSceltaCodice().DescrizioneCodiceScelto);
        m_filtroDescrizione->setChecked(descrizione);
    }
}

// Like BitBtn4Click but for groups; a failed or cancelled choice leaves the code field empty.
void TFormpRicerc::Button_RicGppClick()
{
    cashbook::AttivaContoDaDescrizione(m_pannello.conto->currentText());
    // The field takes the result, also the empty one of a cancelled choice.
    QString codice;
    if (!cashbook::ui::ScegliCodiceGruppo(false, true, true, codice))
        codice.clear();
    m_codice->setText(codice);
}

// Dates are stored as day counts by giorniData and read back by dataGiorni in applica.
ConfigurazioneRicerca TFormpRicerc::configurazione() const
{
    ConfigurazioneRicerca c;
    c.numero = m_filtroNumero->isChecked();
    c.somma = m_somma->isChecked();
    c.codice = m_filtroCodice->isChecked();
    c.descrizione = m_filtroDescrizione->isChecked();
    c.annotazione = m_filtroAnnotazione->isChecked();
    c.stampaTotali = m_stampaTotali->isChecked();
    c.diversi = m_diversi->isChecked();
    c.indiceConto = m_pannello.conto->currentIndex();
    c.dal = int(giorniData(m_pannello.dal));
    c.al = int(giorniData(m_pannello.al));
    c.eliminaCodice = m_eliminaCodice->text();
    c.testoNumero = m_numero->text();
    c.testoSomma = m_testoSomma->text();
    c.testoCodice = m_codice->text();
    c.testoDescrizione = m_descrizione->text();
    c.testoAnnotazione = m_annotazione->text();
    c.anno = m_pannello.perAnno->isChecked();
    c.periodo = m_pannello.perPeriodo->isChecked();
    c.annoValore = m_pannello.anno->value();
    c.altriConti = m_pannello.altri->isChecked();
    c.tuttiConti = m_pannello.tutti->isChecked();
    c.spunte = spunteLista(m_pannello.lista);
    return c;
}

void TFormpRicerc::applica(const ConfigurazioneRicerca& c)
{
    m_filtroNumero->setChecked(c.numero);
    m_somma->setChecked(c.somma);
    m_filtroCodice->setChecked(c.codice);
    m_filtroDescrizione->setChecked(c.descrizione);
    m_filtroAnnotazione->setChecked(c.annotazione);
    m_stampaTotali->setChecked(c.stampaTotali);
    m_diversi->setChecked(c.diversi);
    QComboBox* conto = m_pannello.conto;
    // An index outside the list selects nothing. EseguiRicerca then stops with "Nessun conto
    // scelto" instead of searching another account.
    conto->setCurrentIndex(c.indiceConto >= 0 && c.indiceConto < conto->count() ? c.indiceConto
                                                                                : -1);
    m_pannello.dal->setDate(dataGiorni(c.dal));
    m_pannello.al->setDate(dataGiorni(c.al));
    m_eliminaCodice->setText(c.eliminaCodice);
    // Setting the texts ticks or unticks their boxes, as typing would.
    m_numero->setText(c.testoNumero);
    m_testoSomma->setText(c.testoSomma);
    m_codice->setText(c.testoCodice);
    m_descrizione->setText(c.testoDescrizione);
    m_annotazione->setText(c.testoAnnotazione);
    m_pannello.perAnno->setChecked(c.anno);
    m_pannello.perPeriodo->setChecked(c.periodo);
    m_pannello.anno->setValue(c.annoValore);
    m_pannello.altri->setChecked(c.altriConti);
    m_pannello.tutti->setChecked(c.tuttiConti);
    applicaSpunteLista(m_pannello.lista, c.spunte);
    // setChecked does not emit clicked, so the slots wired in collega do not run; visibility is
    // redrawn here instead.
    periodoVisibile();
    visibilita();
}

void TFormpRicerc::JvXPButton5Click()
{
    // Saves only when a file was chosen; a cancel writes nothing.
    const QString file = scegliConfigurazione(this, u"~11"_s, true);
    if (!file.isEmpty())
        SalvaIn(file, configurazione());
}

void TFormpRicerc::JvXPButton6Click()
{
    const QString file = scegliConfigurazione(this, u"~11"_s, false);
    ConfigurazioneRicerca c;
    // The controls change only when a file was chosen and read successfully.
    if (!file.isEmpty() && CaricaDa(file, c))
        applica(c);
}

// The period panel and the number check handle their own events first; anything they take is
// consumed.
bool TFormpRicerc::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (m_pannello.clicDataLavoro(oggetto, evento) || m_controlloNumeri.doppioClic(oggetto, evento))
        return true;
    // A right click copies from the current cell into the criteria and selects nothing.
    if (oggetto == m_griglia->viewport() &&
        (evento->type() == QEvent::MouseButtonPress ||
         evento->type() == QEvent::MouseButtonRelease ||
         evento->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton) {
        // Press, release and double click of the right button are all consumed so the selection
        // stays; only the press copies.
        if (evento->type() == QEvent::MouseButtonPress)
            JvSgMouseDown();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (oggetto == m_codice) {
            Button_RicGppClick();
            return true;
        }
        if (oggetto == m_eliminaCodice) {
            // Codes come from the panel's account; a cancelled choice clears the field rather than
            // keeping the old code.
            cashbook::AttivaContoDaDescrizione(m_pannello.conto->currentText());
            QString codice;
            if (!cashbook::ui::ScegliCodice(false, true, false, codice))
                codice.clear();
            m_eliminaCodice->setText(codice);
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormpRicerc::larghezzeColonne()
{
    // The sheet's options are read when a sheet first opens: a search before that still
    // sizes the number column as they say.
    if (!cashbook::statoPreferenzeScheda().lette)
        cashbook::LeggiPreferenzeScheda();
    // Widths follow the viewport's current width and whether the sheet shows the
    // progressive-number column.
    const std::array<int, ColonneRicerca> l = LarghezzeColonneRicerca(
        m_griglia->viewport()->width(), cashbook::statoScheda().opzioni.ColonnaNumProgrOk);
    // The marks' column is a few pixels wide: Qt's least section width would widen it.
    m_griglia->horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < ColonneRicerca; ++c)
        m_griglia->setColumnWidth(c, l[std::size_t(c)]);
}

// Column widths follow the viewport, so they are recomputed on each resize.
void TFormpRicerc::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

void TFormpRicerc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Widths are recomputed after showing, when the viewport has its real width.
    grigliaMostrata(m_griglia);
    larghezzeColonne();
}

// The dialog lives on the stack for one modal run: it is prepared before exec, and its period is
// kept whatever way it closes.
void ApriRicerca()
{
    apriSulContoAttivo([](QWidget* padre) {
        TFormpRicerc finestra(padre);
        finestra.prepara();
        finestra.exec();
        finestra.ricordaPeriodo();
    });
}

}  // namespace analysis::ui
