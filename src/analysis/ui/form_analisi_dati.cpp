#include "analysis/ui/form_analisi_dati.h"

#include "analysis/dati_grafico.h"
#include "analysis/ui/comuni.h"
#include "analysis/ui/grafici.h"
#include "analysis/ui/pannello_periodo.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/lista_conti.h"
#include "cashbook/ui/form_psccmov.h"
#include "platform/state_reset.h"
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
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

const QString rigaTotale = u"-   Totale"_s;

/// A titled box of radio buttons named nome_0, nome_1, ... in the given columns.
QButtonGroup* gruppoRadio(QWidget* padre, const QString& nome, const QString& titolo,
                          const QStringList& voci, int colonne, int iniziale,
                          QGroupBox** box = nullptr)
{
    auto* g = new QGroupBox(titolo, padre);
    g->setObjectName(nome);
    auto* gruppo = new QButtonGroup(g);
    auto* griglia = new QGridLayout(g);
    const int perColonna = (int(voci.size()) + colonne - 1) / colonne;
    for (int i = 0; i < voci.size(); ++i) {
        auto* r = new QRadioButton(voci[i], g);
        r->setObjectName(nome + u'_' + QString::number(i));
        gruppo->addButton(r, i);
        griglia->addWidget(r, i % perColonna, i / perColonna);
    }
    gruppo->button(iniziale)->setChecked(true);
    if (box)
        *box = g;
    return gruppo;
}

void impostaIndice(QButtonGroup* gruppo, int indice)
{
    if (QAbstractButton* b = gruppo->button(indice))
        b->setChecked(true);
}

QSpinBox* casellaNumero(QWidget* padre, const QString& nome, int minimo, int massimo, int valore)
{
    QSpinBox* s = base::ui::makeSpinBox(padre, nome, minimo, massimo, valore);
    s->setGroupSeparatorShown(false);
    return s;
}

int numeroIntero(double x)
{
    return int(std::nearbyint(x));
}

}  // namespace

MemoriaAnalisi& memoriaAnalisi()
{
    static const platform::StateReset reset{[] { memoriaAnalisi() = {}; }};
    static MemoriaAnalisi m;
    return m;
}

QString NomeTipoGrafico(int tipo)
{
    switch (tipo) {
        case 1:
            return u"Grafico a valori medi"_s;
        case 2:
            return u"Grafico cumulativo"_s;
        case 3:
            return u"Grafico + media"_s;
        case 4:
            return u"Grafico con media rel."_s;
        default:
            return QString();
    }
}

TFormpStat::TFormpStat(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpStat"_s);
    setWindowTitle(u"Analisi"_s);
    new shell::ui::ContrattoFinestra(this, u"FormpStat"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     u"prima_nota\\grafici.html"_s);
    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    m_pagine->addTab(paginaDati(), u"Dati"_s);
    m_pagine->addTab(paginaFiltri(), u"Filtri"_s);
    m_paginaVari = paginaVari();
    m_pagine->addTab(m_paginaVari, u"Vari"_s);

    m_griglia = new QTableWidget(30, 5, this);
    m_griglia->setObjectName(u"JvSg"_s);
    report::ui::impostaParteFissa(m_griglia, 1, 0);
    m_griglia->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    m_griglia->verticalHeader()->setVisible(false);
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto* delegato = new report::ui::DelegatoGriglia(m_griglia);
    delegato->colonneFisse = 0;
    delegato->stile = [](int col, int riga) {
        report::ui::StileCella s;
        static constexpr std::array<quint32, 5> testo{0x000000, 0x000080, 0x800000, 0x0000FF,
                                                      0x000000};
        s.testo = testo[std::size_t(std::clamp(col, 0, 4))];
        s.sfondo = riga % 2 == 1 ? 0xFFFFFF : base::impostazioni().ColoreClienti;
        if (col == 1 || col == 3)
            s.sfondo = base::LuminositaColore(s.sfondo, -3);
        s.centro = riga == 0 || col >= 3;
        s.destro = riga > 0 && (col == 1 || col == 2);
        return s;
    };
    m_griglia->setItemDelegate(delegato);
    connect(m_griglia, &QTableWidget::cellClicked, this,
            [this] { m_griglia->viewport()->update(); });
    connect(m_griglia, &QTableWidget::cellDoubleClicked, this,
            [this](int riga, int) { JvSgDblClick(riga + 1); });

    // Bottom panel.
    auto* pannello = new shell::ui::PannelloPulsanti(this);
    pannello->setObjectName(u"Panel1"_s);
    QHBoxLayout* basso = pannello->righe();
    QPushButton* elabora = pulsante(pannello, basso, u"BitBtn3"_s, u"Elabora"_s);
    elabora->setDefault(true);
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
    connect(pulsante(pannello, basso, u"BitBtn2"_s, u"Chiudi"_s), &QPushButton::clicked, this,
            &QDialog::reject);

    auto* centro = new QHBoxLayout;
    centro->addWidget(m_pagine);
    centro->addWidget(m_griglia, 1);
    auto* v = new QVBoxLayout(this);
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
    const auto voce = [this](QMenu* menu, const QString& nome, const QString& testo, auto azione) {
        QAction* a = menu->addAction(testo);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, azione);
        return a;
    };
    const auto tasto = [this, strumenti](const QString& nome, const QString& testo,
                                         const QString& suggerimento, auto azione) {
        QAction* a = strumenti->addAction(testo);
        a->setObjectName(nome);
        a->setToolTip(suggerimento);
        connect(a, &QAction::triggered, this, azione);
        return a;
    };
    struct Grafico {
        const char16_t* menu;
        const char16_t* testoMenu;
        const char16_t* pulsante;
        const char16_t* testo;
        const char16_t* suggerimento;
        ComandoGrafico comando;
    };
    static constexpr Grafico grafici[] = {
        {u"Barre1", u"a &Barre", u"ToolButton2", u"Barre", u"Grafico a barre",
         ComandoGrafico::Barre},
        {u"Circolare1", u"&Circolare", u"ToolButton4", u"Torta", u"Grafico circolare",
         ComandoGrafico::Circolare},
        {u"Lineare1", u"&Lineare", u"ToolButton6", u"Linee", u"Grafico lineare",
         ComandoGrafico::Lineare},
        {u"Orizzontale1", u"&Orizzontale", u"ToolButton8", u"Orizz.", u"Grafico Orizzontale",
         ComandoGrafico::Orizzontale},
        {u"Volumetrico1", u"&Volumetrico", u"ToolButton10", u"Aree", u"Grafico volumetrico",
         ComandoGrafico::Volumetrico},
        {u"Punti1", u"a &Punti", u"ToolButton12", u"Punti", u"Grafico a punti",
         ComandoGrafico::Punti},
        {u"Multiplo1", u"&Multiplo a barre", u"ToolButton_MultiB", u"Multi barre",
         u"Grafico multiplo a barre", ComandoGrafico::MultiBarre},
        {u"Multiplolineare1", u"M&ultiplo lineare", u"ToolButton_MultiL", u"Multi linee",
         u"Grafico multiplo lineare", ComandoGrafico::MultiLinee},
    };
    QMenu* menuGrafici = barra->addMenu(u"&Grafici"_s);
    menuGrafici->setObjectName(u"Grafici1"_s);
    for (const Grafico& g : grafici) {
        const ComandoGrafico c = g.comando;
        voce(menuGrafici, QString::fromUtf16(g.menu), QString::fromUtf16(g.testoMenu),
             [this, c] { grafico(c); });
        tasto(QString::fromUtf16(g.pulsante), QString::fromUtf16(g.testo),
              QString::fromUtf16(g.suggerimento), [this, c] { grafico(c); });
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
    QAction* calcolatrice = voce(utilita, u"Calcolatrice1"_s, u"Calcolatrice"_s, [] {
        if (const auto& c = shell::serviziPrincipale().ApriCalcolatrice)
            (void)c(QString(), false);
    });
    calcolatrice->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
    tasto(u"ToolButton14"_s, u"Stampa"_s, u"Stampa dati analisi"_s,
          [this] { ToolButton14Click(); });
    tasto(u"ToolButton16"_s, u"Ordina"_s, u"Ordina dati"_s, [this] { ToolButton16Click(); });
    tasto(u"ToolButton18"_s, u"Codici"_s, u"Visualizza i Codici Movimento"_s,
          [this] { CodiciMovimento1Click(); });
    QAction* calcolatrice2 =
        tasto(u"ToolButton20"_s, u"Calcolatrice"_s, u"Visualizza la calcolatrice"_s, [] {
            if (const auto& c = shell::serviziPrincipale().ApriCalcolatrice)
                (void)c(QString(), false);
        });
    if (!shell::serviziPrincipale().ApriCalcolatrice) {
        base::ui::markNotAvailable(calcolatrice, u"Calcolatrice non disponibile"_s);
        base::ui::markNotAvailable(calcolatrice2, u"Calcolatrice non disponibile"_s);
    }
    strumenti->addSeparator();
    tasto(u"ToolButton22"_s, u"Esci"_s, u"Esci"_s, [this] { reject(); });

    principale->setMenuBar(barra);
    principale->addWidget(strumenti);
}

QWidget* TFormpStat::paginaDati()
{
    auto* p = new QWidget;
    p->setObjectName(u"TabSheet1"_s);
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

    auto* conto = new QGroupBox(u" Conto "_s, p);
    conto->setObjectName(u"GroupBox_Conto"_s);
    m_attivo = new QRadioButton(u"attivo"_s, conto);
    m_attivo->setObjectName(u"RadioButton1"_s);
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
    auto* hc = new QHBoxLayout;
    hc->addWidget(m_attivo);
    hc->addWidget(m_tutti);
    hc->addWidget(m_selezionati);
    hc->addStretch();
    auto* vc = new QVBoxLayout(conto);
    vc->addLayout(hc);
    vc->addWidget(m_descrizioneConto);
    vc->addWidget(m_conti);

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
    auto* caselle = new QHBoxLayout;
    caselle->addWidget(m_somma);
    caselle->addWidget(m_media);
    caselle->addStretch();
    auto* v = new QVBoxLayout(p);
    v->addLayout(date);
    v->addWidget(m_raggruppamento->buttons().front()->parentWidget());
    v->addLayout(caselle);
    v->addWidget(conto);
    v->addLayout(titolo);
    v->addStretch();

    connect(m_anno, &QSpinBox::valueChanged, this, [this](int anno) {
        m_dal->setDate(QDate(anno, 1, 1));
        m_al->setDate(QDate(anno, 12, 31));
    });
    connect(m_periodo, &QComboBox::activated, this,
            [this] { report::ui::ImpostaPeriodoDaCombo(m_dal, m_al, m_periodo, m_anno->value()); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             m_attivo, m_tutti, m_selezionati, m_somma, m_media})
        connect(b, &QAbstractButton::toggled, this, &TFormpStat::visibilita);
    connect(m_raggruppamento, &QButtonGroup::idToggled, this, &TFormpStat::visibilita);
    connect(m_crea, &QCheckBox::toggled, this, [this](bool spuntata) {
        if (spuntata)
            m_titolo->setText(TitoloAutomatico(parametri()));
    });
    return p;
}

QWidget* TFormpStat::paginaFiltri()
{
    auto* p = new QWidget;
    p->setObjectName(u"TabSheet2"_s);
    auto* codici = new QGroupBox(u" Codici "_s, p);
    codici->setObjectName(u"GroupBox_Codici"_s);
    m_filtro = base::ui::makeCheckBox(codici, u"CheckBox2"_s, u"utilizza filtro"_s);
    m_codice = new QLineEdit(codici);
    m_codice->setObjectName(u"Edit1"_s);
    m_codice->setToolTip(u"* per indicare qualsiasi carattere"_s);
    m_codice->setMaximumWidth(80);
    m_codice->installEventFilter(this);
    m_sceltaGruppo = base::ui::makeButton(codici, u"Button_RicGpp"_s, u"..."_s);
    m_sceltaGruppo->setToolTip(u"Consente di selezionare i codici movimento"_s);
    m_diversi = base::ui::makeCheckBox(codici, u"CheckBox3"_s, u"diversi"_s);
    m_raggruppa = base::ui::makeCheckBox(codici, u"CheckBox8"_s, u"Ragguppa"_s);
    const QStringList nomi{u"CheckBox1"_s, u"CheckBox4"_s, u"CheckBox5"_s, u"CheckBox6"_s,
                           u"CheckBox7"_s};
    auto* h1 = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_filtro, m_codice, m_sceltaGruppo, m_diversi})
        h1->addWidget(w);
    h1->addStretch();
    auto* h2 = new QHBoxLayout;
    h2->addWidget(m_raggruppa);
    for (int i = 0; i < 5; ++i) {
        QCheckBox* b = base::ui::makeCheckBox(codici, nomi[i], QString());
        b->setToolTip(u"Carattere %1 del codice"_s.arg(i + 1));
        m_posizioni[std::size_t(i)] = b;
        h2->addWidget(b);
    }
    h2->addStretch();
    auto* vc = new QVBoxLayout(codici);
    vc->addLayout(h1);
    vc->addLayout(h2);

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
    m_ultimiValori = casellaNumero(boxGrafico, u"SpinEdit2"_s, 1, 100, 3);
    m_ultimiValori->setToolTip(
        u"Indica il numero degli ultimi valori che deve considerare nel calcolo della media"_s);
    auto* griglia = qobject_cast<QGridLayout*>(boxGrafico->layout());
    griglia->addWidget(m_diff, 3, 0);
    griglia->addWidget(m_ultimiValori, 3, 1);

    m_periodoAnnuale = base::ui::makeCheckBox(p, u"CheckBox_Per"_s,
                                              u"Analizzare, per ogni anno, il periodo dal"_s);
    m_periodoAnnuale->setToolTip(
        u"Consente di analizzare, per ogni anno, solo il periodo specificato"_s);
    m_giornoDal = casellaNumero(p, u"SpinEdit_g1"_s, 1, 31, 1);
    m_meseDal = casellaNumero(p, u"SpinEdit_m1"_s, 1, 12, 1);
    m_giornoAl = casellaNumero(p, u"SpinEdit_g2"_s, 1, 31, 31);
    m_meseAl = casellaNumero(p, u"SpinEdit_m2"_s, 1, 12, 12);
    auto* annuale = new QHBoxLayout;
    annuale->addWidget(m_giornoDal);
    annuale->addWidget(new QLabel(u"/"_s, p));
    annuale->addWidget(m_meseDal);
    annuale->addWidget(new QLabel(u" al "_s, p));
    annuale->addWidget(m_giornoAl);
    annuale->addWidget(new QLabel(u"/"_s, p));
    annuale->addWidget(m_meseAl);
    annuale->addStretch();

    auto* v = new QVBoxLayout(p);
    v->addWidget(codici);
    v->addWidget(boxUtilizzo);
    v->addWidget(boxGrafico);
    v->addWidget(m_periodoAnnuale);
    v->addLayout(annuale);
    v->addStretch();

    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_filtro, m_raggruppa})
        connect(b, &QAbstractButton::toggled, this, &TFormpStat::visibilita);
    connect(m_tipoGrafico, &QButtonGroup::idToggled, this, &TFormpStat::visibilita);
    connect(m_sceltaGruppo, &QPushButton::clicked, this, &TFormpStat::Edit1DblClick);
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
    qobject_cast<QGridLayout*>(boxUso->layout())->addWidget(m_lunghezza, 2, 1);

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
    auto* he1 = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_soglia, m_escludi, m_percentuale, m_importi, m_max})
        he1->addWidget(w);
    he1->addStretch();
    auto* ve = new QVBoxLayout(m_esclusione);
    ve->addLayout(he1);
    ve->addWidget(m_escludiSuccessive);

    m_dividi = base::ui::makeCheckBox(p, u"CheckBox10"_s, u"Dividere gli importi per il valore"_s);
    m_divisore = new QLineEdit(p);
    m_divisore->setObjectName(u"Edit3"_s);
    m_divisore->setMaximumWidth(110);
    m_divisore->setAlignment(Qt::AlignRight);
    auto* hd = new QHBoxLayout;
    hd->addWidget(m_dividi);
    hd->addWidget(m_divisore);
    hd->addStretch();

    QGroupBox* boxOrdine = nullptr;
    m_ordine = gruppoRadio(p, u"RadioGroup5"_s, u" Ordinare per ... "_s,
                           {u"descrizione"_s, u"valore"_s, u"percentuale"_s, u"nessuno"_s}, 2,
                           OrdNessuno, &boxOrdine);
    m_crescente = base::ui::makeCheckBox(boxOrdine, u"CheckBox11"_s, u"ordinamento crescente"_s);
    m_ordinaSuccessive =
        base::ui::makeCheckBox(boxOrdine, u"CheckBox12"_s, u"ordinare le successive analisi"_s);
    QPushButton* ordina = base::ui::makeButton(boxOrdine, u"BitBtn4"_s, u"Ordina"_s);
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
    v->addLayout(hd);
    v->addWidget(boxOrdine);
    v->addWidget(m_anno4Cifre);
    v->addWidget(m_togliVuote);
    v->addStretch();

    connect(m_usoGrafici, &QButtonGroup::idToggled, this, &TFormpStat::visibilita);
    connect(m_ordine, &QButtonGroup::idToggled, this, &TFormpStat::visibilita);
    connect(ordina, &QPushButton::clicked, this, &TFormpStat::ToolButton16Click);
    connect(m_escludi, &QPushButton::clicked, this, &TFormpStat::BitBtn_PercClick);
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{m_percentuale, m_importi, m_max})
        connect(b, &QAbstractButton::clicked, this, &TFormpStat::aggiornaTestiEsclusione);
    connect(m_divisore, &QLineEdit::editingFinished, this, [this] { riformatta(m_divisore); });
    connect(m_soglia, &QLineEdit::editingFinished, this, [this] { riformatta(m_soglia); });
    return p;
}

void TFormpStat::riformatta(QLineEdit* campo)
{
    double x = 0;
    if (base::TestoInNumeroOk(campo->text(), x, 17))
        campo->setText(base::FormattaNumero(17, true, x));
    else
        (void)base::TestoInNumeroMsg(campo->text(), 17);
}

void TFormpStat::caricaElencoConti()
{
    m_conti->clear();
    std::vector<cashbook::RigaConti> righe;
    cashbook::CaricaGrigliaConti(righe);
    for (std::size_t i = 1; i < righe.size(); ++i) {
        const cashbook::RigaConti& r = righe[i];
        if (base::StringaVuota(r[1]) || !r[3].isEmpty())
            continue;
        aggiungiSpuntabile(m_conti, r[1]);
    }
}

void TFormpStat::IniziaFinestraAnalisi()
{
    statoAnalisi().MovimentiAnalizzati = 0;
    m_movimenti->setText(u"0"_s);
    report::ui::GrigliaWidget g(m_griglia);
    const QStringList testa{QString(), u"Valore"_s, u"%"_s, u"Grafico"_s, u"N."_s};
    for (int c = 0; c < 5; ++c)
        g.setCell(c, 0, testa[c]);
    MemoriaAnalisi& m = memoriaAnalisi();
    const int annoAttivo = cashbook::statoContoAttivo().AnnoAttivo;
    if (!m.valida) {
        m.valida = true;
        m.dal = QDate(annoAttivo, 1, 1);
        m.al = QDate(annoAttivo, 12, 31);
        m.anno = annoAttivo;
    }
    m_anno->setValue(m.anno);
    m_dal->setDate(m.dal);
    m_al->setDate(m.al);
    caricaElencoConti();
    m_descrizioneConto->setText(cashbook::statoContoAttivo().DesContoAttivo);
    m_lunghezza->setValue(m.lunghezza);
    impostaIndice(m_usoGrafici, ((m.usoGrafici % 3) + 3) % 3);
    m_dividi->setChecked(m.dividi);
    m_divisore->setText(base::FormattaNumero(10, true, m.divisore));
    const base::StatoDate& d = base::statoDate();
    m_giornoDal->setValue(1);
    m_meseDal->setValue(1);
    m_giornoAl->setValue(d.GiornoLavoro);
    m_meseAl->setValue(d.MeseLavoro);
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli + u"Analisi"_s);
    aggiornaTestiEsclusione();
    m_sceltaGruppo->setIcon(style()->standardIcon(base::impostazioni().GestioneCodiciMov == 1
                                                      ? QStyle::SP_DirIcon
                                                      : QStyle::SP_FileDialogDetailedView));
    m_pagine->setCurrentIndex(0);
    visibilita();
    larghezzeColonne();
}

void TFormpStat::MemorizzaOpzioniAnalisi()
{
    MemoriaAnalisi& m = memoriaAnalisi();
    m.valida = true;
    m.dal = m_dal->date();
    m.al = m_al->date();
    m.anno = m_anno->value();
    m.lunghezza = m_lunghezza->value();
    m.usoGrafici = m_usoGrafici->checkedId();
    m.dividi = m_dividi->isChecked();
    m.divisore = base::TestoInNumeroMsg(m_divisore->text(), 10);
}

void TFormpStat::done(int r)
{
    MemorizzaOpzioniAnalisi();
    QDialog::done(r);
}

ParametriAnalisi TFormpStat::parametri() const
{
    ParametriAnalisi p;
    leggiPeriodo(m_dal, m_al, p);
    p.utilizzo = m_utilizzo->checkedId();
    p.raggruppamento = m_raggruppamento->checkedId();
    p.anno4Cifre = m_anno4Cifre->isChecked();
    p.periodoAnnuale = m_periodoAnnuale->isChecked();
    p.giornoDal = m_giornoDal->value();
    p.meseDal = m_meseDal->value();
    p.giornoAl = m_giornoAl->value();
    p.meseAl = m_meseAl->value();
    p.filtro = m_filtro->isChecked();
    p.codice = m_codice->text();
    p.diversi = m_diversi->isChecked();
    p.sommaPrecedenti = m_somma->isChecked();
    p.togliVuote = m_togliVuote->isChecked();
    p.raggruppa = m_raggruppa->isChecked();
    for (std::size_t i = 0; i < 5; ++i)
        p.posizioni[i] = m_posizioni[i]->isChecked();
    p.dividi = m_dividi->isChecked();
    p.divisore = memoriaAnalisi().divisore;
    p.media = m_media->isChecked();
    p.usaCodici = m_usoGrafici->checkedId() == 0;
    p.modoConti = m_tutti->isChecked() ? 1 : m_selezionati->isChecked() ? 2 : 0;
    leggiLista(m_conti, p.conti, p.spuntati);
    p.ordinaSuccessive = m_ordinaSuccessive->isChecked();
    p.ordine = m_ordine->checkedId();
    p.crescente = m_crescente->isChecked();
    p.escludiSuccessive = m_escludiSuccessive->isChecked();
    p.soglia = m_soglia->text();
    p.sogliaPercentuale = m_percentuale->isChecked();
    p.sogliaMax = m_max->isChecked();
    p.threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    return p;
}

bool TFormpStat::BitBtn3Click()
{
    // The divisor is read here, so its error comes before the run.
    MemorizzaOpzioniAnalisi();
    const ParametriAnalisi p = parametri();
    report::ui::GrigliaWidget g(m_griglia);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool eseguita = EseguiAnalisi(p, g);
    QApplication::restoreOverrideCursor();
    if (!eseguita)
        return false;
    memoriaAnalisi().usoGraficiAnalisi = m_usoGrafici->checkedId();
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli + u"Analisi "_s +
                   TestoPeriodoAnalisi(p));
    if (m_crea->isChecked())
        m_titolo->setText(TitoloAutomatico(p));
    if (p.ordinaSuccessive && p.ordine != OrdNessuno)
        m_pagine->setCurrentWidget(m_paginaVari);
    m_movimenti->setText(QString::number(statoAnalisi().MovimentiAnalizzati));
    m_nomeGrafico->setText(NomeTipoGrafico(m_tipoGrafico->checkedId()));
    m_griglia->setCurrentCell(0, 0);
    m_griglia->viewport()->update();
    return true;
}

int TFormpStat::righeDati() const
{
    const report::ui::GrigliaWidget g(m_griglia);
    for (int r = 1; r < g.rowCount(); ++r)
        if (g.cell(0, r) == rigaTotale)
            return r - 1;
    return 0;
}

bool TFormpStat::grigliaVuota() const
{
    const report::ui::GrigliaWidget g(m_griglia);
    for (int r = 1; r < g.rowCount(); ++r)
        if (!g.cell(0, r).isEmpty() || !g.cell(1, r).isEmpty())
            return false;
    return true;
}

void TFormpStat::grafico(ComandoGrafico comando)
{
    const bool multi =
        comando == ComandoGrafico::MultiBarre || comando == ComandoGrafico::MultiLinee;
    if (grigliaVuota() && !BitBtn3Click())
        return;
    const int g = statoAnalisi().raggruppamento;
    const bool corte = (g == PerCodici || g == PerConti) && memoriaAnalisi().usoGraficiAnalisi == 2;
    const report::ui::GrigliaWidget griglia(m_griglia);
    std::vector<RigaGrafico> righe;
    for (int r = 1; r < griglia.rowCount(); ++r)
        righe.push_back({EtichettaGrafico(griglia.cell(0, r), corte, m_lunghezza->value()),
                         griglia.cell(1, r), griglia.cell(3, r) == u"Si"});
    ImpostazioniGrafico imp;
    imp.tipo = TipoGrafico(std::clamp(m_tipoGrafico->checkedId(), 0, 4));
    imp.diff = m_diff->isChecked();
    imp.k = m_ultimiValori->value();
    const EsitoScritturaGrafico esito =
        ScriviDatiGrafico(base::PercorsoDGrafico(), m_titolo->text(), righe, imp, multi);
    if (!esito.scritto)
        base::ErroreTrPiu(u"Impossibile scrivere il file "_s, base::PercorsoDGrafico());
    if (!esito.ok)
        return;
    const int n = multi ? NumeroPuntiSerie(imp.tipo, NomeRaggruppamento(g), esito.puntiPre) : 0;
    switch (comando) {
        case ComandoGrafico::Barre:
            ApriGraficoBarre();
            break;
        case ComandoGrafico::Circolare:
            ApriGraficoCircolare();
            break;
        case ComandoGrafico::Lineare:
            ApriGraficoLineare();
            break;
        case ComandoGrafico::Orizzontale:
            ApriGraficoOrizzontale();
            break;
        case ComandoGrafico::Volumetrico:
            ApriGraficoVolumetrico();
            break;
        case ComandoGrafico::Punti:
            ApriGraficoPunti();
            break;
        case ComandoGrafico::MultiBarre:
            ApriGraficoMultiBarre(n);
            break;
        case ComandoGrafico::MultiLinee:
            ApriGraficoMultiLinee(n);
            break;
    }
}

void TFormpStat::ToolButton14Click()
{
    report::ui::GrigliaWidget g(m_griglia);
    StampaAnalisi(g, m_titolo->text(), memoriaAnalisi().colonneStampa);
}

void TFormpStat::ToolButton16Click()
{
    m_pagine->setCurrentWidget(m_paginaVari);
    report::ui::GrigliaWidget g(m_griglia);
    OrdinaGrigliaAnalisi(g, righeDati(), m_ordine->checkedId(), m_crescente->isChecked());
    m_griglia->viewport()->update();
}

void TFormpStat::CodiciMovimento1Click()
{
    QString codice;
    if (cashbook::ui::ScegliCodice(false, true, true, codice) && !codice.isEmpty() &&
        !m_codice->isHidden())
        m_codice->setText(codice);
}

void TFormpStat::Edit1DblClick()
{
    if (!m_attivo->isChecked() || m_codice->isHidden())
        return;
    QString codice;
    if (cashbook::ui::ScegliCodiceGruppo(false, true, true, codice) && !codice.isEmpty())
        m_codice->setText(codice);
}

void TFormpStat::BitBtn_PercClick()
{
    report::ui::GrigliaWidget g(m_griglia);
    EscludiRighe(g, righeDati(), m_soglia->text(), m_percentuale->isChecked(), m_max->isChecked(),
                 m_esclusione->title());
    m_griglia->viewport()->update();
}

void TFormpStat::aggiornaTestiEsclusione()
{
    const TestiEsclusione t = AggiornaTestiEsclusione(
        m_percentuale->isChecked(), m_max->isChecked(), NomeUtilizzo(m_utilizzo->checkedId()));
    m_esclusione->setTitle(t.didascalia);
    m_escludiSuccessive->setToolTip(t.suggerimentoSuccessive);
    m_escludi->setToolTip(t.suggerimentoEscludi);
}

void TFormpStat::JvSgDblClick(int riga)
{
    report::ui::GrigliaWidget g(m_griglia);
    if (riga < 1 || riga >= g.rowCount())
        return;
    const QString cella = g.cell(3, riga);
    if (cella.isEmpty())
        return;
    g.setCell(3, riga, cella == u"Si" ? u"No"_s : u"Si"_s);
}

void TFormpStat::visibilita()
{
    m_conti->setVisible(m_selezionati->isChecked());
    m_descrizioneConto->setVisible(m_attivo->isChecked());
    const bool filtro = m_filtro->isChecked();
    m_codice->setVisible(filtro);
    m_diversi->setVisible(filtro);
    m_sceltaGruppo->setVisible(filtro && cashbook::ui::GruppiCodiciAttivi());
    const bool codici = m_raggruppamento->checkedId() == PerCodici;
    m_raggruppa->setVisible(codici);
    for (QCheckBox* b : m_posizioni)
        b->setVisible(codici && m_raggruppa->isChecked());
    const int tipo = m_tipoGrafico->checkedId();
    m_nomeGrafico->setText(NomeTipoGrafico(tipo));
    m_diff->setVisible(tipo == 1 || tipo == 3 || tipo == 4);
    m_ultimiValori->setVisible(tipo == 4);
    m_lunghezza->setVisible(m_usoGrafici->checkedId() == 2);
    const bool ordina = m_ordine->checkedId() != OrdNessuno;
    m_crescente->setVisible(ordina);
    m_ordinaSuccessive->setVisible(ordina);
    m_dal->setEnabled(!m_somma->isChecked());
    m_al->setEnabled(!m_somma->isChecked());
}

ConfigurazioneAnalisi TFormpStat::configurazione() const
{
    ConfigurazioneAnalisi c;
    c.periodoAnnuale = m_periodoAnnuale->isChecked();
    for (std::size_t i = 0; i < 5; ++i)
        c.posizioni[i] = m_posizioni[i]->isChecked();
    c.dividi = m_dividi->isChecked();
    c.crescente = m_crescente->isChecked();
    c.ordinaSuccessive = m_ordinaSuccessive->isChecked();
    c.sommaPrecedenti = m_somma->isChecked();
    c.diff = m_diff->isChecked();
    c.filtro = m_filtro->isChecked();
    c.diversi = m_diversi->isChecked();
    c.anno4Cifre = m_anno4Cifre->isChecked();
    c.raggruppa = m_raggruppa->isChecked();
    c.crea = m_crea->isChecked();
    c.spunte = spunteLista(m_conti);
    c.dal = double(giorniData(m_dal));
    c.al = double(giorniData(m_al));
    c.codice = m_codice->text();
    c.titolo = m_titolo->text();
    c.divisore = m_divisore->text();
    c.attivo = m_attivo->isChecked();
    c.tutti = m_tutti->isChecked();
    c.selezionati = m_selezionati->isChecked();
    c.utilizzo = m_utilizzo->checkedId();
    c.raggruppamento = m_raggruppamento->checkedId();
    c.grafico = m_tipoGrafico->checkedId();
    c.utilizzoGrafici = m_usoGrafici->checkedId();
    c.ordine = m_ordine->checkedId();
    c.giornoDal = m_giornoDal->value();
    c.giornoAl = m_giornoAl->value();
    c.meseDal = m_meseDal->value();
    c.meseAl = m_meseAl->value();
    c.lunghezza = m_lunghezza->value();
    c.ultimiValori = m_ultimiValori->value();
    c.media = m_media->isChecked();
    c.togliVuote = m_togliVuote->isChecked();
    return c;
}

void TFormpStat::applica(const ConfigurazioneAnalisi& c)
{
    m_periodoAnnuale->setChecked(c.periodoAnnuale);
    for (std::size_t i = 0; i < 5; ++i)
        m_posizioni[i]->setChecked(c.posizioni[i]);
    m_dividi->setChecked(c.dividi);
    m_crescente->setChecked(c.crescente);
    m_ordinaSuccessive->setChecked(c.ordinaSuccessive);
    m_somma->setChecked(c.sommaPrecedenti);
    m_diff->setChecked(c.diff);
    m_filtro->setChecked(c.filtro);
    m_diversi->setChecked(c.diversi);
    m_anno4Cifre->setChecked(c.anno4Cifre);
    m_raggruppa->setChecked(c.raggruppa);
    // The saved title is kept: ticking "crea " must not rebuild it now.
    {
        const QSignalBlocker blocco(m_crea);
        m_crea->setChecked(c.crea);
    }
    applicaSpunteLista(m_conti, c.spunte);
    if (c.dal != 0)
        m_dal->setDate(dataGiorni(qint64(c.dal)));
    if (c.al != 0)
        m_al->setDate(dataGiorni(qint64(c.al)));
    m_codice->setText(c.codice);
    m_titolo->setText(c.titolo);
    m_divisore->setText(c.divisore);
    if (c.attivo)
        m_attivo->setChecked(true);
    if (c.tutti)
        m_tutti->setChecked(true);
    if (c.selezionati)
        m_selezionati->setChecked(true);
    impostaIndice(m_utilizzo, c.utilizzo);
    impostaIndice(m_raggruppamento, c.raggruppamento);
    impostaIndice(m_tipoGrafico, c.grafico);
    impostaIndice(m_usoGrafici, c.utilizzoGrafici);
    impostaIndice(m_ordine, c.ordine);
    m_giornoDal->setValue(numeroIntero(c.giornoDal));
    m_giornoAl->setValue(numeroIntero(c.giornoAl));
    m_meseDal->setValue(numeroIntero(c.meseDal));
    m_meseAl->setValue(numeroIntero(c.meseAl));
    m_lunghezza->setValue(numeroIntero(c.lunghezza));
    m_ultimiValori->setValue(numeroIntero(c.ultimiValori));
    m_media->setChecked(c.media);
    m_togliVuote->setChecked(c.togliVuote);
    aggiornaTestiEsclusione();
    visibilita();
}

void TFormpStat::JvXPButton5Click()
{
    const QString file = scegliConfigurazione(this, u"~06"_s, true);
    if (!file.isEmpty())
        bvstatis::SalvaIn(file, configurazione());
}

void TFormpStat::JvXPButton6Click()
{
    const QString file = scegliConfigurazione(this, u"~06"_s, false);
    ConfigurazioneAnalisi c;
    if (!file.isEmpty() && bvstatis::CaricaDa(file, c))
        applica(c);
}

bool TFormpStat::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_codice && evento->type() == QEvent::MouseButtonDblClick) {
        Edit1DblClick();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormpStat::larghezzeColonne()
{
    const int w = m_griglia->viewport()->width();
    const auto quota = [w](double q) { return int(std::nearbyint(q * w)); };
    m_griglia->setColumnWidth(1, quota(0.20));
    m_griglia->setColumnWidth(2, quota(0.10));
    m_griglia->setColumnWidth(3, quota(0.08));
    m_griglia->setColumnWidth(4, quota(0.08));
    m_griglia->setColumnWidth(0, std::max(40, w - quota(0.20) - quota(0.10) - 2 * quota(0.08)));
}

void TFormpStat::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

void TFormpStat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    report::ui::ImpostaGrigliaJvSg(m_griglia);
    larghezzeColonne();
}

void ApriAnalisiDati()
{
    if (!shell::AccessoModulo(13, false, true) || !shell::AccessoModulo(15, false, true))
        return;
    base::ui::entryPoint([] {
        const cashbook::ContoAttivoScope copia;
        TFormpStat finestra(QApplication::activeWindow());
        finestra.IniziaFinestraAnalisi();
        finestra.exec();
        statoAnalisi().movimenti.clear();
        statoAnalisi().movimenti.shrink_to_fit();
    });
}

}  // namespace analysis::ui
