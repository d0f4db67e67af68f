#include "report/ui/form_ant_st_grf.h"

#include "base/avvio.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/tab_order.h"
#include "report/configurazioni.h"
#include "report/griglia.h"
#include "report/scelta_file.h"
#include "report/tabella.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/stampa_tabella.h"
#include "shell/arrotondamento.h"
#include "shell/note.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/gruppo_radio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

QSpinBox* spin(QWidget* parent, const QString& nome, int minimo, int massimo)
{
    auto* s = base::ui::makeSpinBox(parent, nome, minimo, massimo);
    s->setMinimumWidth(64);
    return s;
}

QDoubleSpinBox* spinMm(QWidget* parent, const QString& nome)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(nome);
    s->setRange(0, 2000);
    s->setDecimals(1);
    return s;
}

}  // namespace

TFormAntStGrf::TFormAntStGrf(StatoStampaGriglia& stato, QWidget* parent)
    : QDialog(parent), m_stato(stato)
{
    setObjectName(u"FormAntStGrf"_s);
    setWindowTitle(u"Parametri di Stampa"_s);

    auto* layout = new QVBoxLayout(this);
    m_pageControl1 = new QTabWidget(this);
    m_pageControl1->setObjectName(u"PageControl1"_s);
    m_pageControl1->addTab(creaParametri(), u"Parametri"_s);
    m_pageControl1->addTab(creaDati(), u" Dati "_s);
    m_pageControl1->addTab(creaIntestazione(), u"Intestazione"_s);
    m_pageControl1->addTab(creaNoteFinali(), u"Note finali"_s);
    m_pageControl1->addTab(creaTotali(), u"Totali"_s);
    m_pageControl1->addTab(creaStili(), u"Stili"_s);
    layout->addWidget(m_pageControl1, 1);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    auto pulsante = [&](const QString& nome, const QString& testo, const QString& suggerimento) {
        QPushButton* b = base::ui::makeButton(pannello, nome, testo);
        if (!suggerimento.isEmpty())
            b->setToolTip(suggerimento);
        pannello->righe()->addWidget(b);
        return b;
    };
    m_bitBtn1Ant = pulsante(u"BitBtn1_Ant"_s, u"Anteprima"_s, QString());
    m_buttonCarica = pulsante(u"Button_Carica"_s, u"Carica"_s,
                              u"Carica una configurazione precedentemente memorizzata"_s);
    m_buttonSalva =
        pulsante(u"Button_Salva"_s, u"Memorizza"_s,
                 u"Memorizza la configurazione dei parametri utilizzati nella finestra"_s);
    m_bitBtn2 = pulsante(u"BitBtn2"_s, u"Stampa"_s, QString());
    m_bitBtnPdf = pulsante(u"BitBtn_Pdf"_s, u"PDF ->"_s, u"Crea un documento PDF "_s);
    m_buttonApriPdf =
        pulsante(u"Button_ApriPdf"_s, u"Cartella"_s, u"Apre la cartella contenete i file PDF"_s);
    m_buttonEmail = pulsante(u"Button_Email"_s, u"Email"_s,
                             u"Apre il gestore di email e vi allega il documento"_s);
    m_buttonExp = pulsante(u"Button_exp"_s, u"Esporta"_s, u"Consente di esportare i dati"_s);
    pannello->righe()->addStretch();
    m_bitBtnChiudi = pulsante(u"BitBtn_Chiudi"_s, u"Chiudi"_s, QString());
    layout->addWidget(pannello);
    m_bitBtn1Ant->setDefault(true);
    m_bitBtn1Ant->setAutoDefault(true);

    dialogoStampa = [this](QPrinter& stampante) {
        QPrintDialog dialogo(&stampante, this);
        dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialogo.exec() == QDialog::Accepted;
    };
    sceltaCarattere = [this](QFont& font) {
        bool ok = false;
        const QFont scelto = QFontDialog::getFont(&ok, font, this);
        if (ok)
            font = scelto;
        return ok;
    };
    sceltaImmagine = [this](const QString& cartella) {
        return QFileDialog::getOpenFileName(
            this, u"File Immagine da inserire"_s, cartella,
            u"File Immagine (*.jpg *.jpeg *.bmp *.png);;File jpeg (*.jpg *.jpeg);;"
            u"File PNG (*.png);;File BitMap (*.bmp)"_s);
    };

    auto slot = [this](void (TFormAntStGrf::*f)()) {
        return [this, f] { base::ui::entryPoint([&] { (this->*f)(); }); };
    };
    connect(m_bitBtn1Ant, &QPushButton::clicked, this, [this] { richiedi(true, false); });
    connect(m_bitBtn2, &QPushButton::clicked, this, slot(&TFormAntStGrf::stampa));
    connect(m_bitBtnPdf, &QPushButton::clicked, this, slot(&TFormAntStGrf::pdf));
    connect(m_buttonEmail, &QPushButton::clicked, this, slot(&TFormAntStGrf::email));
    connect(m_buttonExp, &QPushButton::clicked, this, slot(&TFormAntStGrf::esporta));
    connect(m_buttonCarica, &QPushButton::clicked, this,
            slot(&TFormAntStGrf::caricaConfigurazione));
    connect(m_buttonSalva, &QPushButton::clicked, this, slot(&TFormAntStGrf::salvaConfigurazione));
    connect(m_buttonApriPdf, &QPushButton::clicked, this,
            [] { base::ui::entryPoint([] { EsploraCartella(base::CartellaScambioEspansa()); }); });
    connect(m_bitBtnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_button4Def, &QPushButton::clicked, this, slot(&TFormAntStGrf::salvaDefault));
    connect(m_button4DelDef, &QPushButton::clicked, this, slot(&TFormAntStGrf::cancellaDefault));
    connect(m_panel6, &QPushButton::clicked, this, slot(&TFormAntStGrf::sceltaColoreLinee));

    for (QCheckBox* c : {m_checkBox2, m_checkBox1, m_checkBox11, m_checkBoxPag, m_checkBoxIm2})
        connect(c, &QCheckBox::toggled, this, &TFormAntStGrf::AggiornaVisibilita);

    new shell::ui::ContrattoFinestra(this, u"FormAntStGrf"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
}

QListWidget* TFormAntStGrf::creaListaColonne(QWidget* parent, const QString& nome, QLayout* layout)
{
    auto* lista = new QListWidget(parent);
    lista->setObjectName(nome);
    layout->addWidget(lista);
    auto* righe = new QHBoxLayout;
    QPushButton* tutti = base::ui::makeButton(parent, nome + u"_Tutti"_s, u"Seleziona tutti"_s);
    QPushButton* nessuno =
        base::ui::makeButton(parent, nome + u"_Nessuno"_s, u"Deseleziona tutti"_s);
    righe->addWidget(tutti);
    righe->addWidget(nessuno);
    if (auto* box = qobject_cast<QBoxLayout*>(layout))
        box->addLayout(righe);
    connect(tutti, &QPushButton::clicked, this, [this, lista] {
        SpuntaTuttaLista(lista, true);
        AggiornaConteggio();
    });
    connect(nessuno, &QPushButton::clicked, this, [this, lista] {
        SpuntaTuttaLista(lista, false);
        AggiornaConteggio();
    });
    return lista;
}

QWidget* TFormAntStGrf::creaParametri()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(u"TabParametri"_s);
    auto* corpo = new QHBoxLayout(pagina);
    auto* sinistra = new QVBoxLayout;
    corpo->addLayout(sinistra);

    auto* valori = new QGridLayout;
    sinistra->addLayout(valori);
    int riga = 0;
    auto aggiungi = [&](const QString& etichetta, QWidget* controllo) {
        valori->addWidget(new QLabel(etichetta, pagina), riga, 0);
        valori->addWidget(controllo, riga, 1);
        ++riga;
    };
    m_spinEdit2 = spin(pagina, u"SpinEdit2"_s, 0, 200);
    m_spinEdit3 = spin(pagina, u"SpinEdit3"_s, 0, 200);
    m_spinEdit4 = spin(pagina, u"SpinEdit4"_s, 0, 200);
    m_spinEdit5 = spin(pagina, u"SpinEdit5"_s, 0, 200);
    m_spinEdit1 = spin(pagina, u"SpinEdit1"_s, 0, 999);
    m_spinEdit6 = spin(pagina, u"SpinEdit6"_s, 0, 200);
    m_spinEdit8 = spin(pagina, u"SpinEdit8"_s, -20, 20);
    m_panel6 = base::ui::makeButton(pagina, u"Panel6"_s, QString());
    m_panel6->setMinimumWidth(64);
    m_comboBox2 = new QComboBox(pagina);
    m_comboBox2->setObjectName(u"ComboBox2"_s);
    m_comboBox2->setEditable(true);
    m_comboBox2->addItems({u"1,00"_s, u"1,25"_s, u"1,50"_s, u"1,75"_s, u"2,00"_s});
    aggiungi(u"Margine Sx"_s, m_spinEdit2);
    aggiungi(u"Margine Dx"_s, m_spinEdit3);
    aggiungi(u"Margine Superiore"_s, m_spinEdit4);
    aggiungi(u"Margine Inferiore"_s, m_spinEdit5);
    aggiungi(u"N. copie"_s, m_spinEdit1);
    aggiungi(u"Colore delle linee"_s, m_panel6);
    aggiungi(u"Interlinea"_s, m_comboBox2);
    aggiungi(u"Spazio fra i blocchi"_s, m_spinEdit6);
    aggiungi(u"Aumento/riduzione carattere di stampa"_s, m_spinEdit8);
    // The controls were made in another order than their rows.
    base::ui::tabOrder({m_spinEdit1, m_panel6, m_comboBox2, m_spinEdit6, m_spinEdit8});

    m_radioGroup3 = new shell::ui::GruppoRadio(u" Orientamento foglio Anteprima "_s, pagina);
    m_radioGroup3->setObjectName(u"RadioGroup3"_s);
    m_radioGroup3->setVoci({u"Verticale"_s, u"Orizzontale"_s});
    m_radioGroup3->setColonne(2);
    sinistra->addWidget(m_radioGroup3);

    auto* zoom = new QHBoxLayout;
    zoom->addWidget(new QLabel(u"Ingrandimento anteprima"_s, pagina));
    m_trackBar1 = new QSlider(Qt::Horizontal, pagina);
    m_trackBar1->setObjectName(u"TrackBar1"_s);
    m_trackBar1->setRange(-7, 10);
    zoom->addWidget(m_trackBar1);
    sinistra->addLayout(zoom);
    m_checkBoxAntAuto =
        base::ui::makeCheckBox(pagina, u"CheckBox_AntAuto"_s, u"Anteprima automatica"_s);
    m_checkBoxMailAuto =
        base::ui::makeCheckBox(pagina, u"CheckBox_MailAuto"_s, u"Invio Email in modo automatico"_s);
    sinistra->addWidget(m_checkBoxAntAuto);
    sinistra->addWidget(m_checkBoxMailAuto);

    m_radioGroupTpSt = new shell::ui::GruppoRadio(u"Prossima stampa"_s, pagina);
    m_radioGroupTpSt->setObjectName(u"RadioGroup_TpSt"_s);
    m_radioGroupTpSt->setVoci({u"Testo -> Word"_s, u"Tabellare"_s});
    m_radioGroupTpSt->setColonne(2);
    sinistra->addWidget(m_radioGroupTpSt);
    connect(m_radioGroupTpSt, &shell::ui::GruppoRadio::indiceCambiato, this,
            &TFormAntStGrf::prossimaStampaCambiata);

    auto* predefiniti = new QHBoxLayout;
    m_button4Def = base::ui::makeButton(pagina, u"Button4_Def"_s, u"Salva in Default"_s);
    m_button4DelDef = base::ui::makeButton(pagina, u"Button4_DelDef"_s, u"Cancella Default"_s);
    auto* comeStampante =
        base::ui::makeButton(pagina, u"Button_ComeStampante"_s, u"Come Stampante"_s);
    comeStampante->hide();
    predefiniti->addWidget(m_button4Def);
    predefiniti->addWidget(m_button4DelDef);
    sinistra->addLayout(predefiniti);
    sinistra->addStretch();

    m_groupBoxCampi = new QGroupBox(u"Dati da stampare"_s, pagina);
    m_groupBoxCampi->setObjectName(u"GroupBox_Campi"_s);
    m_groupBoxCampi->installEventFilter(this);
    auto* campi = new QVBoxLayout(m_groupBoxCampi);
    m_checkListBox1 = creaListaColonne(m_groupBoxCampi, u"CheckListBox1"_s, campi);
    auto* piede = new QHBoxLayout;
    m_labelNsel = new QLabel(m_groupBoxCampi);
    m_labelNsel->setObjectName(u"Label_Nsel"_s);
    m_checkBoxCampi = base::ui::makeCheckBox(m_groupBoxCampi, u"CheckBox_Campi"_s, u"Salva"_s);
    piede->addWidget(m_labelNsel);
    piede->addStretch();
    piede->addWidget(m_checkBoxCampi);
    campi->addLayout(piede);
    connect(m_checkListBox1, &QListWidget::itemChanged, this, [this] {
        AggiornaConteggio();
        LeggiValori();
        mostraGriglia();
    });
    corpo->addWidget(m_groupBoxCampi, 1);
    return pagina;
}

QWidget* TFormAntStGrf::creaDati()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(u"TabDati"_s);
    auto* corpo = new QVBoxLayout(pagina);
    m_stringGridVis = new QTableWidget(pagina);
    m_stringGridVis->setObjectName(u"StringGridVis"_s);
    m_stringGridVis->verticalHeader()->hide();
    m_stringGridVis->horizontalHeader()->setSectionsMovable(true);
    m_stringGridVis->horizontalHeader()->setMinimumSectionSize(12);
    m_stringGridVis->setWordWrap(false);
    m_stringGridVis->verticalHeader()->setDefaultSectionSize(
        m_stringGridVis->fontMetrics().height() + 6);
    corpo->addWidget(m_stringGridVis, 1);
    connect(m_stringGridVis->horizontalHeader(), &QHeaderView::sectionMoved, this,
            &TFormAntStGrf::colonnaSpostata);

    auto* comandi = new QGridLayout;
    corpo->addLayout(comandi);
    auto* ordina = base::ui::makeButton(pagina, u"Button_Ordina"_s, u"Ordina"_s);
    auto* carattereTab = base::ui::makeButton(pagina, u"Button_CarTab"_s, u"Carattere"_s);
    auto* cancella = base::ui::makeButton(pagina, u"Button_CancRiga"_s, u"Cancella riga"_s);
    cancella->setToolTip(u"Cancella la riga attiva"_s);
    auto* inserisci = base::ui::makeButton(pagina, u"Button_InsRiga"_s, u"Inserisci riga"_s);
    inserisci->setToolTip(u"Inserisce una nuova riga prima della riga attiva"_s);
    auto* tag = base::ui::makeButton(pagina, u"Button_Tag"_s, u"Tag"_s);
    tag->setToolTip(u"Visualizza la tabella con i Tag per personalizzare la stampa del dato"_s);
    m_checkBoxRinumera = base::ui::makeCheckBox(pagina, u"CheckBox_Rinumera"_s, u"Rinumera"_s);
    m_checkBoxTg = base::ui::makeCheckBox(pagina, u"CheckBox_Tg"_s, u"Taglia"_s);
    m_spinEditMaxCar = spin(pagina, u"SpinEdit_MaxCar"_s, 0, 999);
    m_checkBox7 = base::ui::makeCheckBox(pagina, u"CheckBox7"_s, u"Media colonne"_s);
    m_checkBoxTc = base::ui::makeCheckBox(pagina, u"CheckBox_tc"_s, u"Tronca dati"_s);
    m_checkBox6 = base::ui::makeCheckBox(pagina, u"CheckBox6"_s, u"Stampa griglia"_s);
    m_checkBoxOrdCol =
        base::ui::makeCheckBox(pagina, u"CheckBox_OrdCol"_s, u"Mantieni l'ordine delle colonne"_s);
    m_checkBoxMnc =
        base::ui::makeCheckBox(pagina, u"CheckBox_mnc"_s, u"Modifica dati prima riga/colonna"_s);
    m_checkBox11 =
        base::ui::makeCheckBox(pagina, u"CheckBox11"_s, u"Spaziare le colonne come in tabella"_s);
    m_checkBoxPag = base::ui::makeCheckBox(pagina, u"CheckBox_Pag"_s, u"Stampare in N. Pagina"_s);
    comandi->addWidget(ordina, 0, 0);
    comandi->addWidget(carattereTab, 0, 1);
    comandi->addWidget(cancella, 0, 2);
    comandi->addWidget(inserisci, 0, 3);
    comandi->addWidget(tag, 0, 4);
    comandi->addWidget(m_checkBoxRinumera, 0, 5);
    auto* taglia = new QHBoxLayout;
    taglia->addWidget(m_checkBoxTg);
    taglia->addWidget(new QLabel(u"Max car. colonna"_s, pagina));
    taglia->addWidget(m_spinEditMaxCar);
    comandi->addLayout(taglia, 1, 0, 1, 2);
    comandi->addWidget(m_checkBox7, 1, 2);
    comandi->addWidget(m_checkBoxTc, 1, 3);
    comandi->addWidget(m_checkBox6, 1, 4);
    comandi->addWidget(m_checkBoxOrdCol, 2, 0, 1, 2);
    comandi->addWidget(m_checkBoxMnc, 2, 2, 1, 2);
    comandi->addWidget(m_checkBox11, 3, 0, 1, 2);
    comandi->addWidget(m_checkBoxPag, 3, 2, 1, 2);

    auto slot = [this](void (TFormAntStGrf::*f)()) {
        return [this, f] { base::ui::entryPoint([&] { (this->*f)(); }); };
    };
    connect(ordina, &QPushButton::clicked, this, slot(&TFormAntStGrf::ordina));
    connect(carattereTab, &QPushButton::clicked, this, [this] { carattere(0); });
    connect(cancella, &QPushButton::clicked, this, slot(&TFormAntStGrf::cancellaRiga));
    connect(inserisci, &QPushButton::clicked, this, slot(&TFormAntStGrf::inserisciRiga));
    connect(tag, &QPushButton::clicked, this, slot(&TFormAntStGrf::aggiungiTag));
    connect(m_checkBoxMnc, &QCheckBox::toggled, this, &TFormAntStGrf::aggiornaParteFissa);
    return pagina;
}

QWidget* TFormAntStGrf::creaIntestazione()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(u"TabIntestazione"_s);
    auto* corpo = new QVBoxLayout(pagina);

    auto* titolo = new QHBoxLayout;
    titolo->addWidget(new QLabel(u"Titolo"_s, pagina));
    m_edit1 = new QLineEdit(pagina);
    m_edit1->setObjectName(u"Edit1"_s);
    titolo->addWidget(m_edit1, 1);
    m_checkBox10 = base::ui::makeCheckBox(pagina, u"CheckBox10"_s, u"Salva"_s);
    titolo->addWidget(m_checkBox10);
    auto* titoloDefault = base::ui::makeButton(pagina, u"JvXPButton8"_s, u"Default"_s);
    titoloDefault->setToolTip(u"Titolo predefinito"_s);
    auto* titoli = base::ui::makeButton(pagina, u"JvXPButton9"_s, u"Titoli..."_s);
    titolo->addWidget(titoloDefault);
    titolo->addWidget(titoli);
    corpo->addLayout(titolo);

    auto* logo = new QGroupBox(u"Immagine / Logo"_s, pagina);
    logo->setObjectName(u"GroupBox_Logo"_s);
    auto* righeLogo = new QHBoxLayout(logo);
    m_checkBoxIm2 = base::ui::makeCheckBox(logo, u"CheckBoxIm2"_s, u"Inserire"_s);
    righeLogo->addWidget(m_checkBoxIm2);
    m_logo = new QWidget(logo);
    m_logo->setObjectName(u"Panel_Logo"_s);
    auto* dati = new QGridLayout(m_logo);
    dati->setContentsMargins(0, 0, 0, 0);
    m_editIm2 = new QLineEdit(m_logo);
    m_editIm2->setObjectName(u"EditIm2"_s);
    auto* sfoglia = base::ui::makeButton(m_logo, u"Button_Sfoglia"_s, u"Sfoglia..."_s);
    auto* predefinito = base::ui::makeButton(m_logo, u"Button_LogoDef"_s, u"Default"_s);
    dati->addWidget(m_editIm2, 0, 0, 1, 4);
    dati->addWidget(sfoglia, 0, 4);
    dati->addWidget(predefinito, 0, 5);
    m_logoX1 = spinMm(m_logo, u"Edit_X1"_s);
    m_logoX2 = spinMm(m_logo, u"Edit_X2"_s);
    m_logoY1 = spinMm(m_logo, u"Edit_Y1"_s);
    m_logoY2 = spinMm(m_logo, u"Edit_Y2"_s);
    dati->addWidget(new QLabel(u"da X1"_s, m_logo), 1, 0);
    dati->addWidget(m_logoX1, 1, 1);
    dati->addWidget(new QLabel(u"a X2 (=0 auto)"_s, m_logo), 1, 2);
    dati->addWidget(m_logoX2, 1, 3);
    m_checkBoxCtrX2 = base::ui::makeCheckBox(m_logo, u"CheckBox_CtrX2"_s, u"Centra"_s);
    dati->addWidget(m_checkBoxCtrX2, 1, 4);
    dati->addWidget(new QLabel(u"da Y1"_s, m_logo), 2, 0);
    dati->addWidget(m_logoY1, 2, 1);
    dati->addWidget(new QLabel(u"a Y2 (=0 auto)"_s, m_logo), 2, 2);
    dati->addWidget(m_logoY2, 2, 3);
    m_checkBoxCtrY2 = base::ui::makeCheckBox(m_logo, u"CheckBox_CtrY2"_s, u"Centra"_s);
    dati->addWidget(m_checkBoxCtrY2, 2, 4);
    righeLogo->addWidget(m_logo, 1);
    corpo->addWidget(logo);

    auto* testi = new QHBoxLayout;
    auto* intestazione = new QGroupBox(u" Intestazione "_s, pagina);
    intestazione->setObjectName(u"GroupBox_Int"_s);
    auto* righeInt = new QVBoxLayout(intestazione);
    m_memoIniz1 = new QPlainTextEdit(intestazione);
    m_memoIniz1->setObjectName(u"MemoIniz1"_s);
    righeInt->addWidget(m_memoIniz1);
    testi->addWidget(intestazione, 2);
    auto* datiInt = new QGroupBox(u" Dati "_s, pagina);
    auto* righeDati = new QVBoxLayout(datiInt);
    m_memoIniz2 = new QPlainTextEdit(datiInt);
    m_memoIniz2->setObjectName(u"MemoIniz2"_s);
    righeDati->addWidget(m_memoIniz2);
    testi->addWidget(datiInt, 1);
    corpo->addLayout(testi, 1);

    auto* comandi = new QGridLayout;
    m_checkBox8 = base::ui::makeCheckBox(pagina, u"CheckBox8"_s, u"Salva Intestazione"_s);
    m_buttonInsInt = base::ui::makeButton(pagina, u"Button_InsInt"_s, u"Ins. Intestazione"_s);
    auto* cancellaInt = base::ui::makeButton(pagina, u"Button_CancInt"_s, u"Cancella Int."_s);
    auto* cancellaDati = base::ui::makeButton(pagina, u"Button_CancDatiInt"_s, u"Cancella Dati"_s);
    m_checkBox2 = base::ui::makeCheckBox(pagina, u"CheckBox2"_s, u"Stampare "_s);
    m_checkBox4 = base::ui::makeCheckBox(pagina, u"CheckBox4"_s, u"con bordo"_s);
    m_checkBox3 = base::ui::makeCheckBox(pagina, u"CheckBox3"_s, u"su ogni inizio pag."_s);
    m_buttonCarInt = base::ui::makeButton(pagina, u"Button_CarInt"_s, u"Carattere"_s);
    comandi->addWidget(m_checkBox8, 0, 0);
    comandi->addWidget(m_buttonInsInt, 0, 1);
    comandi->addWidget(cancellaInt, 0, 2);
    comandi->addWidget(cancellaDati, 0, 3);
    comandi->addWidget(m_checkBox2, 1, 0);
    comandi->addWidget(m_checkBox4, 1, 1);
    comandi->addWidget(m_checkBox3, 1, 2);
    comandi->addWidget(m_buttonCarInt, 1, 3);
    corpo->addLayout(comandi);

    auto slot = [this](void (TFormAntStGrf::*f)()) {
        return [this, f] { base::ui::entryPoint([&] { (this->*f)(); }); };
    };
    connect(titoloDefault, &QPushButton::clicked, this,
            [this] { m_edit1->setText(m_stato.impostazioni.titoloDefault); });
    connect(titoli, &QPushButton::clicked, this, slot(&TFormAntStGrf::sceltaTitolo));
    connect(sfoglia, &QPushButton::clicked, this, slot(&TFormAntStGrf::sfogliaLogo));
    connect(predefinito, &QPushButton::clicked, this, slot(&TFormAntStGrf::logoDefault));
    connect(m_buttonInsInt, &QPushButton::clicked, this,
            slot(&TFormAntStGrf::inserisciIntestazione));
    connect(cancellaInt, &QPushButton::clicked, m_memoIniz1, &QPlainTextEdit::clear);
    connect(cancellaDati, &QPushButton::clicked, m_memoIniz2, &QPlainTextEdit::clear);
    connect(m_buttonCarInt, &QPushButton::clicked, this, [this] { carattere(1); });
    return pagina;
}

QWidget* TFormAntStGrf::creaNoteFinali()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(u"TabNote"_s);
    auto* corpo = new QVBoxLayout(pagina);
    auto* testi = new QHBoxLayout;
    m_memoFine1 = new QPlainTextEdit(pagina);
    m_memoFine1->setObjectName(u"MemoFine1"_s);
    m_memoFine2 = new QPlainTextEdit(pagina);
    m_memoFine2->setObjectName(u"MemoFine2"_s);
    testi->addWidget(m_memoFine1, 2);
    testi->addWidget(m_memoFine2, 1);
    corpo->addLayout(testi, 1);
    auto* comandi = new QGridLayout;
    m_checkBox9 = base::ui::makeCheckBox(pagina, u"CheckBox9"_s, u"Salva Note finali"_s);
    auto* cancellaNote = base::ui::makeButton(pagina, u"Button_CancNote"_s, u"Cancella Note"_s);
    auto* cancellaDati = base::ui::makeButton(pagina, u"Button_CancDatiNote"_s, u"Cancella Dati"_s);
    m_checkBox1 = base::ui::makeCheckBox(pagina, u"CheckBox1"_s, u"Stampare"_s);
    m_checkBox5 = base::ui::makeCheckBox(pagina, u"CheckBox5"_s, u"con bordo"_s);
    m_checkBoxElimina = base::ui::makeCheckBox(pagina, u"CheckBox_Elimina"_s, u"Elimina °C"_s);
    m_buttonCarNote = base::ui::makeButton(pagina, u"Button_CarNote"_s, u"Carattere"_s);
    comandi->addWidget(m_checkBox9, 0, 0);
    comandi->addWidget(cancellaNote, 0, 1);
    comandi->addWidget(cancellaDati, 0, 2);
    comandi->addWidget(m_checkBox1, 1, 0);
    comandi->addWidget(m_checkBox5, 1, 1);
    comandi->addWidget(m_checkBoxElimina, 1, 2);
    comandi->addWidget(m_buttonCarNote, 1, 3);
    corpo->addLayout(comandi);
    connect(cancellaNote, &QPushButton::clicked, m_memoFine1, &QPlainTextEdit::clear);
    connect(cancellaDati, &QPushButton::clicked, m_memoFine2, &QPlainTextEdit::clear);
    connect(m_buttonCarNote, &QPushButton::clicked, this, [this] { carattere(2); });
    return pagina;
}

QWidget* TFormAntStGrf::creaTotali()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(u"TabTotali"_s);
    auto* corpo = new QVBoxLayout(pagina);
    auto* testa = new QHBoxLayout;
    m_checkBoxStTot = base::ui::makeCheckBox(pagina, u"CheckBox_StTot"_s, u"Stampare i Totali "_s);
    m_editTot = new QLineEdit(pagina);
    m_editTot->setObjectName(u"Edit_Tot"_s);
    m_spinEditColTot = spin(pagina, u"SpinEdit_ColTot"_s, 0, 255);
    testa->addWidget(m_checkBoxStTot);
    testa->addWidget(m_editTot, 1);
    testa->addWidget(new QLabel(u"sulla colonna"_s, pagina));
    testa->addWidget(m_spinEditColTot);
    corpo->addLayout(testa);
    auto* liste = new QHBoxLayout;
    auto* colonne = new QGroupBox(u"Colonne su cui calcolare i totali"_s, pagina);
    auto* righeColonne = new QVBoxLayout(colonne);
    m_checkListBoxTot = creaListaColonne(colonne, u"CheckListBox_Tot"_s, righeColonne);
    liste->addWidget(colonne, 1);
    auto* arrotondamento = new QGroupBox(u"Arrotondamento sui totali colonna"_s, pagina);
    auto* righeArr = new QVBoxLayout(arrotondamento);
    m_stringGridArrTot = new QTableWidget(0, 3, arrotondamento);
    m_stringGridArrTot->setObjectName(u"StringGrid_ArrTot"_s);
    m_stringGridArrTot->verticalHeader()->hide();
    m_stringGridArrTot->horizontalHeader()->hide();
    m_stringGridArrTot->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stringGridArrTot->setWordWrap(false);
    m_stringGridArrTot->horizontalHeader()->setStretchLastSection(true);
    righeArr->addWidget(m_stringGridArrTot);
    liste->addWidget(arrotondamento, 1);
    corpo->addLayout(liste, 1);
    connect(m_stringGridArrTot, &QTableWidget::cellDoubleClicked, this,
            [this](int riga, int) { sceltaArrotondamento(riga); });
    connect(m_checkListBoxTot, &QListWidget::itemChanged, this, [this] {
        LeggiValori();
        mostraArrotondamenti();
    });
    return pagina;
}

QWidget* TFormAntStGrf::creaStili()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(u"TabStili"_s);
    auto* corpo = new QHBoxLayout(pagina);
    auto lista = [&](const QString& titolo, const QString& nome) {
        auto* gruppo = new QGroupBox(titolo, pagina);
        auto* righe = new QVBoxLayout(gruppo);
        corpo->addWidget(gruppo, 1);
        return creaListaColonne(gruppo, nome, righe);
    };
    m_checkListBoxGrs = lista(u"Grassetto"_s, u"CheckListBox_Grs"_s);
    m_checkListBoxRed = lista(u"Colore Rosso"_s, u"CheckListBox_Red"_s);
    m_checkListBoxBlu = lista(u"Colore Blu"_s, u"CheckListBox_Blu"_s);
    return pagina;
}

}  // namespace report::ui
