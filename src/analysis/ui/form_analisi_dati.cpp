/*
 * Runs the "Analisi" dialog: three option pages (data, filters, various) beside a result grid of a
 * heading and 30 data rows, with a bottom panel plus a menu and toolbar for charts, printing,
 * sorting and codes. The options go through one table of control-to-field bindings, which
 * configurazione reads into a ConfigurazioneAnalisi and applica writes back, so saving, loading
 * and each run share one mapping. A run stores the remembered options, builds ParametriAnalisi
 * from the controls and fills the grid; charts, printing, sorting and exclusion then act on the
 * grid. IniziaFinestraAnalisi must run before exec, and every close stores the options again.
 */
#include "analysis/ui/form_analisi_dati.h"

#include "analysis/ui/comuni.h"
#include "analysis/ui/pannello_periodo.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ui/tab_order.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/form_psccmov.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

/// Each option control and the configuration field it stands for.
template <class Controllo, class Campo>
using Legame = std::pair<Controllo*, Campo ConfigurazioneAnalisi::*>;

}  // namespace

// Every binding grouped by the kind of field it fills: check boxes and radio buttons to bool, line
// edits to text, spin boxes to double, button groups to the checked id.
struct TFormpStat::Legami {
    std::vector<Legame<QAbstractButton, bool>> caselle;
    std::vector<Legame<QLineEdit, QString>> testi;
    std::vector<Legame<QSpinBox, double>> numeri;
    std::vector<Legame<QButtonGroup, int>> gruppi;
};

TFormpStat::TFormpStat(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpStat"_s);
    setWindowTitle(u"Analisi"_s);
    // The window contract, parented to the dialog, carries its name, resizing and help topic;
    // pulsanteAiuto finds it through the window.
    new shell::ui::ContrattoFinestra(this, u"FormpStat"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     u"prima_nota\\grafici.html"_s);
    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    m_pagine->addTab(paginaDati(), u"Dati"_s);
    m_pagine->addTab(paginaFiltri(), u"Filtri"_s);
    // Kept so runs and sorting can bring the "Vari" page forward.
    m_paginaVari = paginaVari();
    m_pagine->addTab(m_paginaVari, u"Vari"_s);

    // 31 rows means the heading plus 30 data rows, in 5 columns styled by stileAnalisi.
    m_griglia = grigliaRisultati(this, 31, 5, stileAnalisi);
    // Unlike the other result grids, cells here can be edited by typing, and single cells are
    // selected.
    m_griglia->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The pages beside the grid widen and narrow with what they show while the window keeps
    // its size: the columns follow the grid's own width.
    m_griglia->viewport()->installEventFilter(this);
    connect(m_griglia, &QTableWidget::cellClicked, this,
            [this] { m_griglia->viewport()->update(); });
    connect(m_griglia, &QTableWidget::cellDoubleClicked, this,
            [this](int riga, int) { JvSgDblClick(riga + 1); });

    // Bottom panel.
    auto* pannello = new shell::ui::PannelloPulsanti(this);
    pannello->setObjectName(u"Panel1"_s);
    QHBoxLayout* basso = pannello->righe();
    // No default button: Enter in a field or the grid runs nothing.
    QPushButton* elabora = pulsante(pannello, basso, u"BitBtn3"_s, u"Elabora"_s);
    // The result of BitBtn3Click matters only to grafico, which runs it itself.
    connect(elabora, &QPushButton::clicked, this, [this] { (void)BitBtn3Click(); });
    connect(pulsante(pannello, basso, u"JvXPButton6"_s, u"Carica"_s,
                     u"Carica una configurazione precedentemente memorizzata"_s),
            &QPushButton::clicked, this, &TFormpStat::JvXPButton6Click);
    basso->addSpacing(12);
    auto* etichetta = new QLabel(u"Movimenti analizzati:"_s, pannello);
    etichetta->setObjectName(u"Label2"_s);
    basso->addWidget(etichetta);
    m_movimenti = new QLabel(u"0"_s, pannello);
    m_movimenti->setObjectName(u"Label4"_s);
    m_movimenti->setMinimumWidth(60);
    basso->addWidget(m_movimenti);
    m_nomeGrafico = new QLabel(pannello);
    m_nomeGrafico->setObjectName(u"Label3"_s);
    basso->addWidget(m_nomeGrafico);
    basso->addStretch();
    pulsanteAiuto(pannello, basso, u"BitBtn1"_s)->setToolTip(u"Help"_s);
    connect(pulsante(pannello, basso, u"JvXPButton5"_s, u"Memorizza"_s,
                     u"Memorizza la configurazione dei parametri utilizzati nella finestra"_s),
            &QPushButton::clicked, this, &TFormpStat::JvXPButton5Click);
    // Closing goes through reject and so through done, which stores the options.
    connect(pulsante(pannello, basso, u"BitBtn2"_s, u"Chiudi"_s), &QPushButton::clicked, this,
            &QDialog::reject);

    auto* centro = new QHBoxLayout;
    centro->addWidget(m_pagine);
    centro->addWidget(m_griglia, 1);
    auto* v = new QVBoxLayout(this);
    // The menu bar is set on the layout and the toolbar added first, so both stand above the pages
    // and the grid.
    creaMenu(v);
    v->addLayout(centro, 1);
    v->addWidget(pannello);
    resize(900, 560);
}

void TFormpStat::creaMenu(QVBoxLayout* principale)
{
    auto* barra = new QMenuBar(this);
    barra->setObjectName(u"MainMenu1"_s);
    auto* strumenti = new QToolBar(this);
    strumenti->setObjectName(u"ToolBar1"_s);
    strumenti->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto voce = [this](QMenu* menu, const QString& nome, const QString& testo,
                             std::function<void()> azione) {
        return comando(menu, nome, testo, QString(), this, std::move(azione));
    };
    const auto tasto = [this, strumenti](const QString& nome, const QString& testo,
                                         const QString& suggerimento,
                                         std::function<void()> azione) {
        return comando(strumenti, nome, testo, suggerimento, this, std::move(azione));
    };
    QMenu* menuGrafici = barra->addMenu(u"&Grafici"_s);
    menuGrafici->setObjectName(u"Grafici1"_s);
    // Every chart command gets both a menu item and a toolbar button, each capturing its own copy
    // of the command.
    for (const VoceGrafico& g : vociGrafici()) {
        const ComandoGrafico c = g.comando;
        voce(menuGrafici, g.menu, g.testoMenu, [this, c] { grafico(c); });
        tasto(g.pulsante, g.testo, g.suggerimento, [this, c] { grafico(c); });
    }
    menuGrafici->addSeparator();
    voce(menuGrafici, u"Esci1"_s, u"&Esci"_s, [this] { reject(); });
    strumenti->addSeparator();

    QMenu* utilita = barra->addMenu(u"&Utilità"_s);
    utilita->setObjectName(u"Utilita1"_s);
    voce(utilita, u"Stampa1"_s, u"&Stampa"_s, [this] { ToolButton14Click(); });
    voce(utilita, u"Ordina1"_s, u"&Ordina"_s, [this] { ToolButton16Click(); });
    voce(utilita, u"CodiciMovimento1"_s, u"&Codici Movimento"_s,
         [this] { CodiciMovimento1Click(); });
    // The calculator service is looked up at each trigger.
    const auto apriCalcolatrice = [] {
        if (const auto& c = shell::serviziPrincipale().ApriCalcolatrice)
            (void)c(QString(), false);
    };
    QAction* calcolatrice = voce(utilita, u"Calcolatrice1"_s, u"Calcolatrice"_s, apriCalcolatrice);
    calcolatrice->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
    tasto(u"ToolButton14"_s, u"Stampa"_s, u"Stampa dati analisi"_s,
          [this] { ToolButton14Click(); });
    tasto(u"ToolButton16"_s, u"Ordina"_s, u"Ordina dati"_s, [this] { ToolButton16Click(); });
    tasto(u"ToolButton18"_s, u"Codici"_s, u"Visualizza i Codici Movimento"_s,
          [this] { CodiciMovimento1Click(); });
    QAction* calcolatrice2 = tasto(u"ToolButton20"_s, u"Calcolatrice"_s,
                                   u"Visualizza la calcolatrice"_s, apriCalcolatrice);
    // Availability is judged once, when the menu is built: without the service both calculator
    // actions are marked unavailable.
    if (!shell::serviziPrincipale().ApriCalcolatrice)
        for (QAction* a : {calcolatrice, calcolatrice2})
            base::ui::markNotAvailable(a, u"Calcolatrice non disponibile"_s);
    strumenti->addSeparator();
    tasto(u"ToolButton22"_s, u"Esci"_s, u"Esci"_s, [this] { reject(); });

    principale->setMenuBar(barra);
    principale->addWidget(strumenti);
}

/// " Conto ": the active account, every one or the ticked ones.
QGroupBox* TFormpStat::creaBoxConto(QWidget* p)
{
    auto* conto = new QGroupBox(u" Conto "_s, p);
    conto->setObjectName(u"GroupBox_Conto"_s);
    m_attivo = new QRadioButton(u"attivo"_s, conto);
    m_attivo->setObjectName(u"RadioButton1"_s);
    // The active account is the default choice; visibilita shows the description label or the tick
    // list according to the choice.
    m_attivo->setChecked(true);
    m_tutti = new QRadioButton(u"tutti"_s, conto);
    m_tutti->setObjectName(u"RadioButton2"_s);
    m_selezionati = new QRadioButton(u"selezionati"_s, conto);
    m_selezionati->setObjectName(u"RadioButton3"_s);
    m_conti = new QListWidget(conto);
    m_conti->setObjectName(u"CheckListBox1"_s);
    m_conti->setMaximumHeight(90);
    m_descrizioneConto = new QLabel(conto);
    m_descrizioneConto->setObjectName(u"Label5"_s);
    auto* vc = new QVBoxLayout(conto);
    vc->addLayout(rigaControlli({m_attivo, m_tutti, m_selezionati}));
    vc->addWidget(m_descrizioneConto);
    vc->addWidget(m_conti);
    return conto;
}

/// " Codici ": the code filter and the merging of similar codes.
QGroupBox* TFormpStat::creaBoxCodici(QWidget* p)
{
    auto* codici = new QGroupBox(u" Codici "_s, p);
    codici->setObjectName(u"GroupBox_Codici"_s);
    m_filtro = base::ui::makeCheckBox(codici, u"CheckBox2"_s, u"utilizza filtro"_s);
    m_codice = new QLineEdit(codici);
    m_codice->setObjectName(u"Edit1"_s);
    m_codice->setToolTip(u"* per indicare qualsiasi carattere"_s);
    m_codice->setMaximumWidth(80);
    // The filter catches double clicks on the code field to open the group chooser (see
    // eventFilter).
    m_codice->installEventFilter(this);
    m_sceltaGruppo = base::ui::makeButton(codici, u"Button_RicGpp"_s, u"..."_s);
    m_sceltaGruppo->setToolTip(u"Consente di selezionare i codici movimento"_s);
    m_diversi = base::ui::makeCheckBox(codici, u"CheckBox3"_s, u"diversi"_s);
    m_raggruppa = base::ui::makeCheckBox(codici, u"CheckBox8"_s, u"Ragguppa"_s);
    const QStringList nomi{u"CheckBox1"_s, u"CheckBox4"_s, u"CheckBox5"_s, u"CheckBox6"_s,
                           u"CheckBox7"_s};
    // Five unlabelled position boxes, shown only when grouping by codes with "Ragguppa" ticked.
    for (int i = 0; i < 5; ++i) {
        m_posizioni[std::size_t(i)] = base::ui::makeCheckBox(codici, nomi[i], QString());
    }
    auto* vc = new QVBoxLayout(codici);
    vc->addLayout(rigaControlli({m_filtro, m_codice, m_sceltaGruppo, m_diversi}));
    const auto& [c1, c2, c3, c4, c5] = m_posizioni;
    vc->addLayout(rigaControlli({m_raggruppa, c1, c2, c3, c4, c5}));
    return codici;
}

/// The exclusion of the results under or over a threshold.
void TFormpStat::creaBoxEsclusione(QWidget* p)
{
    // aggiornaTestiEsclusione rewrites this caption, and BitBtn_PercClick passes the current
    // caption to EscludiRighe.
    m_esclusione = new QGroupBox(u" Escludere i risultati con % minore di ... "_s, p);
    m_esclusione->setObjectName(u"GroupBox_perc"_s);
    m_soglia = new QLineEdit(m_esclusione);
    m_soglia->setObjectName(u"Edit_Perc"_s);
    m_soglia->setMaximumWidth(90);
    m_soglia->setAlignment(Qt::AlignRight);
    m_escludi = base::ui::makeButton(m_esclusione, u"BitBtn_Perc"_s, u"Escludi"_s);
    m_percentuale = new QRadioButton(u"%"_s, m_esclusione);
    m_percentuale->setObjectName(u"RadioButton_Perc"_s);
    m_percentuale->setChecked(true);
    m_importi = new QRadioButton(u"Importi"_s, m_esclusione);
    m_importi->setObjectName(u"RadioButton_Imp"_s);
    m_max = base::ui::makeCheckBox(m_esclusione, u"CheckBox_MaxDi"_s, u"max"_s);
    m_max->setToolTip(u"Se spuntata consente di escludere i valori maggiori di ..."_s);
    m_escludiSuccessive = base::ui::makeCheckBox(m_esclusione, u"CheckBox_Escl"_s,
                                                 u"anche nelle successive analisi"_s);
    auto* ve = new QVBoxLayout(m_esclusione);
    ve->addLayout(rigaControlli({m_soglia, m_escludi, m_percentuale, m_importi, m_max}));
    ve->addWidget(m_escludiSuccessive);
}

QWidget* TFormpStat::paginaDati()
{
    auto* p = new QWidget;
    p->setObjectName(u"TabSheet1"_s);
    // Year between 1900 and 9999, the current one until IniziaFinestraAnalisi sets the remembered
    // year.
    m_anno = casellaNumero(p, u"SpinEdit_Anno"_s, 1900, 9999, QDate::currentDate().year());
    m_dal = campoData(p, u"DateTimePicker_dal"_s);
    m_al = campoData(p, u"DateTimePicker_al"_s);
    m_periodo = comboPeriodo(p);
    m_periodo->setToolTip(u"Consente di scegliere un determinato periodo"_s);
    m_raggruppamento = gruppoRadio(
        p, u"RadioGroup2"_s, u" Raggruppati per "_s,
        {u"Totali Mese"_s, u"gg Settimana"_s, u"Quindicina"_s, u"Mese"_s, u"Trimestre"_s,
         u"Semestre"_s, u"Anno"_s, u"Codici"_s, u"Conti"_s, u"Giorno"_s},
        2, PerMese);
    m_somma = base::ui::makeCheckBox(p, u"CheckBox13"_s, u"Somma ai dati precedenti"_s);
    m_media = base::ui::makeCheckBox(p, u"CheckBox15"_s, u"Media dei valori"_s);

    QGroupBox* conto = creaBoxConto(p);

    m_titolo = new QLineEdit(p);
    m_titolo->setObjectName(u"Edit2"_s);
    m_crea = base::ui::makeCheckBox(p, u"CheckBox9"_s, u"crea "_s);
    m_crea->setChecked(true);
    m_crea->setToolTip(u"Crea il titolo in modo automatico"_s);

    auto* date = new QGridLayout;
    date->addWidget(new QLabel(u"Anno "_s, p), 0, 0);
    date->addWidget(m_anno, 0, 1);
    date->addWidget(m_periodo, 0, 2, 1, 2);
    date->addWidget(new QLabel(u"dal"_s, p), 1, 0);
    date->addWidget(m_dal, 1, 1);
    date->addWidget(new QLabel(u"al"_s, p), 1, 2);
    date->addWidget(m_al, 1, 3);
    auto* titolo = new QHBoxLayout;
    titolo->addWidget(new QLabel(u"Titolo"_s, p));
    titolo->addWidget(m_titolo, 1);
    titolo->addWidget(m_crea);
    auto* v = new QVBoxLayout(p);
    v->addLayout(date);
    // gruppoRadio returns the button group, not the box, so the box is reached as the parent of
    // its first button.
    v->addWidget(m_raggruppamento->buttons().front()->parentWidget());
    v->addLayout(rigaControlli({m_somma, m_media}));
    v->addWidget(conto);
    v->addLayout(titolo);
    v->addStretch();
    // The period list stands beside the year, above the two dates.
    base::ui::tabOrder({m_anno, m_periodo, m_dal, m_al});

    // Connections come last, once every control they touch exists.
    collegaPaginaDati();
    return p;
}

void TFormpStat::collegaPaginaDati()
{
    // A new year resets the dates to its whole span, 1 January to 31 December; valueChanged fires
    // only when the value really changes.
    connect(m_anno, &QSpinBox::valueChanged, this, [this](int anno) {
        m_dal->setDate(QDate(anno, 1, 1));
        m_al->setDate(QDate(anno, 12, 31));
    });
    // activated fires only on the user's choice, so setting the list from code does not move the
    // dates.
    connect(m_periodo, &QComboBox::activated, this,
            [this] { report::ui::ImpostaPeriodoDaCombo(m_dal, m_al, m_periodo, m_anno->value()); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             m_attivo, m_tutti, m_selezionati, m_somma, m_media})
        connect(b, &QAbstractButton::toggled, this, &TFormpStat::visibilita);
    connect(m_raggruppamento, &QButtonGroup::idToggled, this, &TFormpStat::visibilita);
    // The title heads the grid's printout and chart: it names the figures shown, not choices
    // made since and not yet run.
    connect(m_crea, &QCheckBox::toggled, this, [this](bool spuntata) {
        if (spuntata)
            m_titolo->setText(TitoloAutomatico(m_eseguita ? *m_eseguita : parametri()));
    });
}

QWidget* TFormpStat::paginaFiltri()
{
    auto* p = new QWidget;
    p->setObjectName(u"TabSheet2"_s);
    QGroupBox* codici = creaBoxCodici(p);

    QGroupBox* boxUtilizzo = nullptr;
    m_utilizzo = gruppoRadio(p, u"RadioGroup1"_s, u" Utilizzare "_s,
                             {u"Entrate"_s, u"Uscite"_s, u"Saldo "_s, u"Saldo tot."_s}, 2,
                             UsaEntrate, &boxUtilizzo);
    QGroupBox* boxGrafico = nullptr;
    m_tipoGrafico = gruppoRadio(
        p, u"RadioGroup3"_s, u" Grafico "_s,
        {u"normale"_s, u"valori medi"_s, u"cumulativo"_s, u"con media"_s, u"media ..."_s}, 2, 0,
        &boxGrafico);
    m_diff = base::ui::makeCheckBox(boxGrafico, u"CheckBox14"_s, u"Diff."_s);
    m_diff->setToolTip(u"Effettua la differenza fra il valore e la media"_s);
    // Count of last values for the moving average: 1 to 100, 3 at first; shown only for "media
    // ...".
    m_ultimiValori = casellaNumero(boxGrafico, u"SpinEdit2"_s, 1, 100, 3);
    m_ultimiValori->setToolTip(
        u"Indica il numero degli ultimi valori che deve considerare nel calcolo della media"_s);
    // Five chart kinds in two columns fill three rows, so row 3 is free for "Diff." and the count
    // of last values.
    auto* griglia = qobject_cast<QGridLayout*>(boxGrafico->layout());
    griglia->addWidget(m_diff, 3, 0);
    griglia->addWidget(m_ultimiValori, 3, 1);

    m_periodoAnnuale = base::ui::makeCheckBox(p, u"CheckBox_Per"_s,
                                              u"Analizzare, per ogni anno, il periodo dal"_s);
    m_periodoAnnuale->setToolTip(
        u"Consente di analizzare, per ogni anno, solo il periodo specificato"_s);
    // Day and month bounds of the yearly period, 1/1 to 31/12 at first; IniziaFinestraAnalisi sets
    // the end to the working day and month.
    m_giornoDal = casellaNumero(p, u"SpinEdit_g1"_s, 1, 31, 1);
    m_meseDal = casellaNumero(p, u"SpinEdit_m1"_s, 1, 12, 1);
    m_giornoAl = casellaNumero(p, u"SpinEdit_g2"_s, 1, 31, 31);
    m_meseAl = casellaNumero(p, u"SpinEdit_m2"_s, 1, 12, 12);

    auto* v = new QVBoxLayout(p);
    v->addWidget(codici);
    v->addWidget(boxUtilizzo);
    v->addWidget(boxGrafico);
    v->addWidget(m_periodoAnnuale);
    v->addLayout(
        rigaControlli({m_giornoDal, new QLabel(u"/"_s, p), m_meseDal, new QLabel(u" al "_s, p),
                       m_giornoAl, new QLabel(u"/"_s, p), m_meseAl}));
    v->addStretch();

    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_filtro, m_raggruppa})
        connect(b, &QAbstractButton::toggled, this, &TFormpStat::visibilita);
    connect(m_tipoGrafico, &QButtonGroup::idToggled, this, &TFormpStat::visibilita);
    // The "..." button does what a double click on the code field does.
    connect(m_sceltaGruppo, &QPushButton::clicked, this, &TFormpStat::Edit1DblClick);
    // The code is normalised when editing ends and raised to upper case while typed.
    normalizzaCodice(m_codice);
    maiuscolo(m_codice);
    return p;
}

QWidget* TFormpStat::paginaVari()
{
    auto* p = new QWidget;
    p->setObjectName(u"TabSheet3"_s);
    QGroupBox* boxUso = nullptr;
    m_usoGrafici = gruppoRadio(
        p, u"RadioGroup4"_s, u" Utilizzare nei grafici  "_s,
        {u"i codici"_s, u"le descrizioni intere"_s, u"le descrizioni con lunghezza max"_s}, 1, 0,
        &boxUso);
    m_lunghezza = casellaNumero(boxUso, u"SpinEdit1"_s, 1, 99, 10);
    // Three items in one column fill rows 0 to 2, so the length box stands beside the third,
    // "lunghezza max", and visibilita shows it only when that one is chosen.
    qobject_cast<QGridLayout*>(boxUso->layout())->addWidget(m_lunghezza, 2, 1);

    creaBoxEsclusione(p);

    m_dividi = base::ui::makeCheckBox(p, u"CheckBox10"_s, u"Dividere gli importi per il valore"_s);
    m_divisore = new QLineEdit(p);
    m_divisore->setObjectName(u"Edit3"_s);
    m_divisore->setMaximumWidth(110);
    m_divisore->setAlignment(Qt::AlignRight);

    QGroupBox* boxOrdine = nullptr;
    m_ordine = gruppoRadio(p, u"RadioGroup5"_s, u" Ordinare per ... "_s,
                           {u"descrizione"_s, u"valore"_s, u"percentuale"_s, u"nessuno"_s}, 2,
                           OrdNessuno, &boxOrdine);
    m_crescente = base::ui::makeCheckBox(boxOrdine, u"CheckBox11"_s, u"ordinamento crescente"_s);
    m_ordinaSuccessive =
        base::ui::makeCheckBox(boxOrdine, u"CheckBox12"_s, u"ordinare le successive analisi"_s);
    QPushButton* ordina = base::ui::makeButton(boxOrdine, u"BitBtn4"_s, u"Ordina"_s);
    // Four order choices in two columns fill rows 0 and 1; the extra controls take rows 2 and 3.
    auto* go = qobject_cast<QGridLayout*>(boxOrdine->layout());
    go->addWidget(m_crescente, 2, 0);
    go->addWidget(m_ordinaSuccessive, 3, 0, 1, 2);
    go->addWidget(ordina, 2, 1);

    m_anno4Cifre = base::ui::makeCheckBox(p, u"CheckBox4aa"_s, u"Anno a 4 cifre"_s);
    m_anno4Cifre->setChecked(true);
    m_togliVuote = base::ui::makeCheckBox(p, u"CheckBox_Vuote"_s, u"Togli le righe vuote"_s);
    m_togliVuote->setChecked(true);
    m_togliVuote->setToolTip(u"Elimina le righe vuote senza valori"_s);

    auto* v = new QVBoxLayout(p);
    v->addWidget(boxUso);
    v->addWidget(m_esclusione);
    v->addLayout(rigaControlli({m_dividi, m_divisore}));
    v->addWidget(boxOrdine);
    v->addWidget(m_anno4Cifre);
    v->addWidget(m_togliVuote);
    v->addStretch();

    connect(m_usoGrafici, &QButtonGroup::idToggled, this, &TFormpStat::visibilita);
    connect(m_ordine, &QButtonGroup::idToggled, this, &TFormpStat::visibilita);
    connect(ordina, &QPushButton::clicked, this, &TFormpStat::ToolButton16Click);
    connect(m_escludi, &QPushButton::clicked, this, &TFormpStat::BitBtn_PercClick);
    // setChecked does not emit clicked, so these fire only on a user's action; applica refreshes
    // the texts itself.
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{m_percentuale, m_importi, m_max})
        connect(b, &QAbstractButton::clicked, this, &TFormpStat::aggiornaTestiEsclusione);
    riformattaNumero(m_divisore);
    riformattaNumero(m_soglia);
    return p;
}

void TFormpStat::IniziaFinestraAnalisi()
{
    // The count of analysed movements starts again at zero, both in the shared state and on the
    // label.
    statoAnalisi().MovimentiAnalizzati = 0;
    m_movimenti->setText(u"0"_s);
    report::ui::GrigliaWidget g(m_griglia);
    IntestaGrigliaAnalisi(g);
    // The options remembered for the active account's year.
    const MemoriaAnalisi& m = memoriaAnalisiDa(cashbook::statoContoAttivo().AnnoAttivo);
    // The year is set before the dates: its valueChanged would otherwise replace the remembered
    // dates with the whole year.
    m_anno->setValue(m.anno);
    m_dal->setDate(m.dal);
    m_al->setDate(m.al);
    m_conti->clear();
    // The tick list is refilled from ContiElencoAnalisi each time the window opens.
    for (const QString& conto : ContiElencoAnalisi())
        aggiungiSpuntabile(m_conti, conto);
    m_descrizioneConto->setText(cashbook::statoContoAttivo().DesContoAttivo);
    m_lunghezza->setValue(m.lunghezza);
    // Any stored value maps into 0..2, negatives too: -1 gives 2 and 4 gives 1.
    impostaIndice(m_usoGrafici, ((m.usoGrafici % 3) + 3) % 3);
    m_dividi->setChecked(m.dividi);
    // The divisor is shown with picture code 10, the same code MemorizzaOpzioniAnalisi reads it
    // back with.
    m_divisore->setText(base::FormattaNumero(10, true, m.divisore));
    const base::StatoDate& d = base::statoDate();
    m_giornoDal->setValue(1);
    m_meseDal->setValue(1);
    // The yearly period runs from 1 January to the working day and month of base::statoDate.
    m_giornoAl->setValue(d.GiornoLavoro);
    m_meseAl->setValue(d.MeseLavoro);
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli + u"Analisi"_s);
    aggiornaTestiEsclusione();
    // The chooser's icon depends on GestioneCodiciMov: a folder when it is 1, a detail view
    // otherwise.
    m_sceltaGruppo->setIcon(style()->standardIcon(base::impostazioni().GestioneCodiciMov == 1
                                                      ? QStyle::SP_DirIcon
                                                      : QStyle::SP_FileDialogDetailedView));
    m_pagine->setCurrentIndex(0);
    // Typing starts on the page's first field, not on the page tabs.
    m_anno->setFocus();
    // Visibility and column widths come last, once every control holds its starting value.
    visibilita();
    larghezzeColonne();
}

void TFormpStat::MemorizzaOpzioniAnalisi()
{
    MemoriaAnalisi& m = memoriaAnalisi();
    // Marks the memory as filled; only dates, year, length, chart usage and divisor are kept here,
    // the other options travel through configuration files.
    m.valida = true;
    m.dal = m_dal->date();
    m.al = m_al->date();
    m.anno = m_anno->value();
    m.lunghezza = m_lunghezza->value();
    m.usoGrafici = m_usoGrafici->checkedId();
    m.dividi = m_dividi->isChecked();
    // A divisor that is no number is reported here, before any run uses it.
    m.divisore = base::TestoInNumeroMsg(m_divisore->text(), 10);
}

void TFormpStat::done(int r)
{
    // Chiudi, Esci and the window frame all end in done, so every close stores the options before
    // the dialog ends.
    MemorizzaOpzioniAnalisi();
    QDialog::done(r);
}

ParametriAnalisi TFormpStat::parametri() const
{
    // The configuration fields first, then what it does not carry: period, divisor, accounts,
    // exclusion and thread count.
    ParametriAnalisi p = ParametriDaConfigurazione(configurazione());
    leggiPeriodo(m_dal, m_al, p);
    // The divisor comes from the memory, not from the field, so MemorizzaOpzioniAnalisi must run
    // first for the typed value to count.
    p.divisore = memoriaAnalisi().divisore;
    leggiLista(m_conti, p.conti, p.spuntati);
    p.escludiSuccessive = m_escludiSuccessive->isChecked();
    p.soglia = m_soglia->text();
    p.sogliaPercentuale = m_percentuale->isChecked();
    p.sogliaMax = m_max->isChecked();
    // Between 1 and 4 threads: 8 ideal threads give 4, a count below 1 gives 1.
    p.threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    return p;
}

bool TFormpStat::BitBtn3Click()
{
    // The divisor is read here, so its error comes before the run.
    MemorizzaOpzioniAnalisi();
    const ParametriAnalisi p = parametri();
    report::ui::GrigliaWidget g(m_griglia);
    // The wait cursor lives only inside the lambda, so it is gone before the window is updated.
    const bool eseguita = [&] {
        const base::ui::CursoreAttesa attesa;
        return EseguiAnalisi(p, contiAnalisi(p, cashbook::contoAttivo()), g);
    }();
    if (!eseguita)
        return false;
    // The parameters of the run just made, used later to rebuild the automatic title.
    m_eseguita = p;
    // The chart usage is fixed at run time, so later charts label the grid as it was computed.
    memoriaAnalisi().usoGraficiAnalisi = m_usoGrafici->checkedId();
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli + u"Analisi "_s +
                   TestoPeriodoAnalisi(p));
    if (m_crea->isChecked())
        m_titolo->setText(TitoloAutomatico(p));
    // When later runs are sorted, the Vari page with the order options is brought forward.
    if (p.ordinaSuccessive && p.ordine != OrdNessuno)
        m_pagine->setCurrentWidget(m_paginaVari);
    m_movimenti->setText(QString::number(statoAnalisi().MovimentiAnalizzati));
    m_nomeGrafico->setText(NomeTipoGrafico(m_tipoGrafico->checkedId()));
    // Widget cell 0,0 is the first data row, grid row 1.
    m_griglia->setCurrentCell(0, 0);
    m_griglia->viewport()->update();
    return true;
}

void TFormpStat::grafico(ComandoGrafico comando)
{
    // An empty grid is filled by a run first; if that run fails there is no chart.
    if (GrigliaAnalisiVuota(report::ui::GrigliaWidget(m_griglia)) && !BitBtn3Click())
        return;
    ImpostazioniGrafico imp;
    // A group with no checked button gives -1, clamped to the first kind.
    imp.tipo = TipoGrafico(std::clamp(m_tipoGrafico->checkedId(), 0, 4));
    imp.diff = m_diff->isChecked();
    imp.k = m_ultimiValori->value();
    const EsitoGraficoAnalisi esito = ScriviGraficoAnalisi(
        report::ui::GrigliaWidget(m_griglia), base::PercorsoDGrafico(), m_titolo->text(), imp,
        graficoMulti(comando), memoriaAnalisi().usoGraficiAnalisi, m_lunghezza->value());
    // The chart opens only when writing its data succeeded.
    if (esito.ok)
        ApriGrafico(comando, esito.puntiSerie);
}

void TFormpStat::ToolButton14Click()
{
    report::ui::GrigliaWidget g(m_griglia);
    // The printout is headed by the current title and uses the columns stored in base::ultima.
    StampaAnalisi(g, m_titolo->text(), base::ultima().ColonneStampaAnalisi);
}

void TFormpStat::ToolButton16Click()
{
    // The order options stand on the Vari page, brought forward so the user sees what the sort
    // used.
    m_pagine->setCurrentWidget(m_paginaVari);
    report::ui::GrigliaWidget g(m_griglia);
    // Only the data rows are sorted, by the chosen key and direction.
    OrdinaGrigliaAnalisi(g, RigheDatiAnalisi(g), m_ordine->checkedId(), m_crescente->isChecked());
    m_griglia->viewport()->update();
}

void TFormpStat::CodiciMovimento1Click()
{
    QString codice;
    // A chosen code fills the field only while the filter shows it; a cancelled or empty choice
    // changes nothing.
    if (cashbook::ui::ScegliCodice(false, true, true, codice) && !codice.isEmpty() &&
        !m_codice->isHidden())
        m_codice->setText(codice);
}

void TFormpStat::Edit1DblClick()
{
    // The group chooser works only on the active account and with the code field shown.
    if (!m_attivo->isChecked() || m_codice->isHidden())
        return;
    QString codice;
    if (cashbook::ui::ScegliCodiceGruppo(false, true, true, codice) && !codice.isEmpty())
        m_codice->setText(codice);
}

void TFormpStat::BitBtn_PercClick()
{
    report::ui::GrigliaWidget g(m_griglia);
    // Rows are excluded by the typed threshold, its kind and the max box; the box caption is
    // passed along too.
    EscludiRighe(g, RigheDatiAnalisi(g), m_soglia->text(), m_percentuale->isChecked(),
                 m_max->isChecked(), m_esclusione->title());
    m_griglia->viewport()->update();
}

void TFormpStat::aggiornaTestiEsclusione()
{
    // The texts depend on the threshold kind, the max box and the chosen usage.
    const TestiEsclusione t = AggiornaTestiEsclusione(
        m_percentuale->isChecked(), m_max->isChecked(), NomeUtilizzo(m_utilizzo->checkedId()));
    m_esclusione->setTitle(t.didascalia);
    m_escludiSuccessive->setToolTip(t.suggerimentoSuccessive);
    m_escludi->setToolTip(t.suggerimentoEscludi);
}

void TFormpStat::JvSgDblClick(int riga)
{
    report::ui::GrigliaWidget g(m_griglia);
    CambiaGraficoRiga(g, riga);
}

void TFormpStat::visibilita()
{
    m_conti->setVisible(m_selezionati->isChecked());
    m_descrizioneConto->setVisible(m_attivo->isChecked());
    const bool filtro = m_filtro->isChecked();
    m_codice->setVisible(filtro);
    m_diversi->setVisible(filtro);
    // The group chooser also needs movement code groups to be in use.
    m_sceltaGruppo->setVisible(filtro && cashbook::ui::GruppiCodiciAttivi());
    const bool codici = m_raggruppamento->checkedId() == PerCodici;
    m_raggruppa->setVisible(codici);
    for (QCheckBox* b : m_posizioni)
        b->setVisible(codici && m_raggruppa->isChecked());
    const int tipo = m_tipoGrafico->checkedId();
    m_nomeGrafico->setText(NomeTipoGrafico(tipo));
    // "Diff." applies to chart kinds 1, 3 and 4; the count of last values only to kind 4.
    m_diff->setVisible(tipo == 1 || tipo == 3 || tipo == 4);
    m_ultimiValori->setVisible(tipo == 4);
    m_lunghezza->setVisible(m_usoGrafici->checkedId() == 2);
    const bool ordina = m_ordine->checkedId() != OrdNessuno;
    m_crescente->setVisible(ordina);
    m_ordinaSuccessive->setVisible(ordina);
    // While summing to the previous data the dates cannot be changed.
    m_dal->setEnabled(!m_somma->isChecked());
    m_al->setEnabled(!m_somma->isChecked());
}

TFormpStat::Legami TFormpStat::legami() const
{
    // One table serves configurazione and applica alike, so an option listed here is both saved
    // and loaded; the three account radio buttons come last among the boxes (see applica).
    return {{{m_periodoAnnuale, &ConfigurazioneAnalisi::periodoAnnuale},
             {m_dividi, &ConfigurazioneAnalisi::dividi},
             {m_crescente, &ConfigurazioneAnalisi::crescente},
             {m_ordinaSuccessive, &ConfigurazioneAnalisi::ordinaSuccessive},
             {m_somma, &ConfigurazioneAnalisi::sommaPrecedenti},
             {m_diff, &ConfigurazioneAnalisi::diff},
             {m_filtro, &ConfigurazioneAnalisi::filtro},
             {m_diversi, &ConfigurazioneAnalisi::diversi},
             {m_anno4Cifre, &ConfigurazioneAnalisi::anno4Cifre},
             {m_raggruppa, &ConfigurazioneAnalisi::raggruppa},
             {m_media, &ConfigurazioneAnalisi::media},
             {m_togliVuote, &ConfigurazioneAnalisi::togliVuote},
             {m_attivo, &ConfigurazioneAnalisi::attivo},
             {m_tutti, &ConfigurazioneAnalisi::tutti},
             {m_selezionati, &ConfigurazioneAnalisi::selezionati}},
            {{m_codice, &ConfigurazioneAnalisi::codice},
             {m_titolo, &ConfigurazioneAnalisi::titolo},
             {m_divisore, &ConfigurazioneAnalisi::divisore}},
            {{m_giornoDal, &ConfigurazioneAnalisi::giornoDal},
             {m_giornoAl, &ConfigurazioneAnalisi::giornoAl},
             {m_meseDal, &ConfigurazioneAnalisi::meseDal},
             {m_meseAl, &ConfigurazioneAnalisi::meseAl},
             {m_lunghezza, &ConfigurazioneAnalisi::lunghezza},
             {m_ultimiValori, &ConfigurazioneAnalisi::ultimiValori}},
            {{m_utilizzo, &ConfigurazioneAnalisi::utilizzo},
             {m_raggruppamento, &ConfigurazioneAnalisi::raggruppamento},
             {m_tipoGrafico, &ConfigurazioneAnalisi::grafico},
             {m_usoGrafici, &ConfigurazioneAnalisi::utilizzoGrafici},
             {m_ordine, &ConfigurazioneAnalisi::ordine}}};
}

ConfigurazioneAnalisi TFormpStat::configurazione() const
{
    ConfigurazioneAnalisi c;
    const Legami l = legami();
    for (const auto& [casella, campo] : l.caselle)
        c.*campo = casella->isChecked();
    for (const auto& [numero, campo] : l.numeri)
        c.*campo = numero->value();
    for (const auto& [gruppo, campo] : l.gruppi)
        c.*campo = gruppo->checkedId();
    // The five position boxes, crea, the ticks and the dates are not in the table and are read one
    // by one.
    for (std::size_t i = 0; i < 5; ++i)
        c.posizioni[i] = m_posizioni[i]->isChecked();
    c.crea = m_crea->isChecked();
    c.spunte = spunteLista(m_conti);
    // Dates are stored as day counts through giorniData.
    c.dal = double(giorniData(m_dal));
    c.al = double(giorniData(m_al));
    for (const auto& [testo, campo] : l.testi)
        c.*campo = testo->text();
    return c;
}

void TFormpStat::applica(const ConfigurazioneAnalisi& c)
{
    const Legami l = legami();
    // A chosen radio button cannot be unchosen, so "attivo", "tutti" and "selezionati" only
    // ever change to the one the file chooses.
    for (const auto& [casella, campo] : l.caselle)
        casella->setChecked(c.*campo);
    for (std::size_t i = 0; i < 5; ++i)
        m_posizioni[i]->setChecked(c.posizioni[i]);
    // The saved title is kept: ticking "crea " must not rebuild it now.
    {
        const QSignalBlocker blocco(m_crea);
        m_crea->setChecked(c.crea);
    }
    applicaSpunteLista(m_conti, c.spunte);
    // A date that read as 0 (empty, bad or missing) is shown as day 0, as the file says.
    m_dal->setDate(dataGiorni(qint64(c.dal)));
    m_al->setDate(dataGiorni(qint64(c.al)));
    // Texts come after crea, so the saved title is the one shown.
    for (const auto& [testo, campo] : l.testi)
        testo->setText(c.*campo);
    for (const auto& [gruppo, campo] : l.gruppi)
        impostaIndice(gruppo, c.*campo);
    // Numbers are rounded to the nearest integer: a stored 2.6 becomes 3.
    for (const auto& [numero, campo] : l.numeri)
        numero->setValue(int(std::nearbyint(c.*campo)));
    // setChecked does not emit clicked, so the exclusion texts are refreshed here; visibilita then
    // follows every loaded choice.
    aggiornaTestiEsclusione();
    visibilita();
}

void TFormpStat::JvXPButton5Click()
{
    // Configuration kind "~06"; nothing is saved when the choice is cancelled.
    const QString file = scegliConfigurazione(this, u"~06"_s, true);
    if (!file.isEmpty())
        bvstatis::SalvaIn(file, configurazione());
}

void TFormpStat::JvXPButton6Click()
{
    const QString file = scegliConfigurazione(this, u"~06"_s, false);
    ConfigurazioneAnalisi c;
    // The window changes only when a file was chosen and read.
    if (!file.isEmpty() && bvstatis::CaricaDa(file, c))
        applica(c);
}

bool TFormpStat::eventFilter(QObject* oggetto, QEvent* evento)
{
    // m_griglia is tested because the code field's filter is installed before the grid is built.
    if (m_griglia && oggetto == m_griglia->viewport() && evento->type() == QEvent::Resize) {
        larghezzeColonne();
        // Returning false lets the viewport handle its resize as usual.
        return false;
    }
    if (oggetto == m_codice && evento->type() == QEvent::MouseButtonDblClick) {
        Edit1DblClick();
        // The double click is consumed after opening the group chooser.
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormpStat::larghezzeColonne()
{
    // Widths follow the viewport's width, not the window's.
    const std::array<int, 5> l = LarghezzeColonneAnalisi(m_griglia->viewport()->width());
    for (int c : {1, 2, 3, 4, 0})
        m_griglia->setColumnWidth(c, l[std::size_t(c)]);
}

void TFormpStat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The grid's look and widths are set again once shown, when the viewport has its real width.
    report::ui::ImpostaGrigliaJvSg(m_griglia);
    larghezzeColonne();
}

void ApriAnalisiDati()
{
    // Both modules 13 and 15 must be granted.
    if (!shell::AccessoModulo(13, false, true) || !shell::AccessoModulo(15, false, true))
        return;
    base::ui::entryPoint([] {
        // The active account is restored when the routine ends, whatever the analysis changed.
        const cashbook::ContoAttivoScope copia;
        TFormpStat finestra(QApplication::activeWindow());
        // The window is prepared before exec, which runs it modally.
        finestra.IniziaFinestraAnalisi();
        finestra.exec();
        statoAnalisi().movimenti.clear();
        // The analysed movements are dropped and their memory released once the window closes.
        statoAnalisi().movimenti.shrink_to_fit();
    });
}

}  // namespace analysis::ui
