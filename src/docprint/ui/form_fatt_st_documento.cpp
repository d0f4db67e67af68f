// Page "Documento" of the printing dialog: its controls and their connections.

#include "base/ui/controlli_comuni.h"
#include "docprint/ui/form_fatt_st.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

QWidget* TFormFattSt::costruisciDocumento()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(u"TabSheet1"_s);
    auto* scelta = new QButtonGroup(pagina);
    m_unSolo = new QRadioButton(u"un solo documento"_s, pagina);
    m_unSolo->setObjectName(u"RadioButton3"_s);
    m_unSolo->setChecked(true);
    m_piu = new QRadioButton(u"più documenti"_s, pagina);
    m_piu->setObjectName(u"RadioButton4"_s);
    scelta->addButton(m_unSolo);
    scelta->addButton(m_piu);
    m_numero = base::ui::makeSpinBox(pagina, u"NumberBox4"_s, 0, 9999999);
    m_nomeCliente = new QLabel(pagina);
    m_nomeCliente->setObjectName(u"Label17"_s);
    m_nomeCliente->setMinimumWidth(260);
    m_label16 = new QLabel(u"Documento N."_s, pagina);
    m_label16->setObjectName(u"Label16"_s);
    m_label1 = new QLabel(u"da numero"_s, pagina);
    m_label1->setObjectName(u"Label1"_s);
    m_da = base::ui::makeSpinBox(pagina, u"NumberBox1"_s, 0, 9999999);
    m_label2 = new QLabel(u"a numero"_s, pagina);
    m_label2->setObjectName(u"Label2"_s);
    m_a = base::ui::makeSpinBox(pagina, u"NumberBox2"_s, 0, 9999999);
    m_labelPer = new QLabel(u"periodo"_s, pagina);
    m_labelPer->setObjectName(u"Label_Per"_s);
    m_periodo = new QComboBox(pagina);
    m_periodo->setObjectName(u"ComboBox_Per"_s);
    m_periodo->addItems(VociPeriodo());
    m_soloN = base::ui::makeCheckBox(pagina, u"CheckBox_SoloN"_s, u"solo i numeri ..."_s);
    m_editSoloN = new QLineEdit(pagina);
    m_editSoloN->setObjectName(u"Edit_SoloN"_s);
    m_cancLista = base::ui::makeButton(pagina, u"Button_CancLista"_s, u"X"_s);
    m_cancLista->setToolTip(u"Cancella la lista dei numeri"_s);
    m_anno = base::ui::makeSpinBox(pagina, u"NumberBox_Anno"_s, 1900, 2999);
    m_bollettario = new QGroupBox(u" Bollettario "_s, pagina);
    m_bollettario->setObjectName(u"RadioGroup1"_s);
    new QVBoxLayout(m_bollettario);
    m_nomeDoc = new QLabel(pagina);
    m_nomeDoc->setObjectName(u"Label4"_s);
    QFont grande = m_nomeDoc->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    m_nomeDoc->setFont(grande);
    m_nomeDoc->setStyleSheet(u"color: red;"_s);
    m_giaContabilizzato = new QLabel(pagina);
    m_giaContabilizzato->setObjectName(u"Label_Agg"_s);
    m_giaContabilizzato->setStyleSheet(u"color: red;"_s);

    m_aggiornare = new QLabel(u"Aggiornare:"_s, pagina);
    m_aggiornare->setObjectName(u"Label_Aggiornare"_s);
    m_mag = base::ui::makeCheckBox(pagina, u"CheckBox1_Mag"_s, u"Magazzino"_s);
    m_eco = base::ui::makeCheckBox(pagina, u"CheckBox2_Eco"_s, u"Estratto Conto Cliente"_s);
    m_sca = base::ui::makeCheckBox(pagina, u"CheckBox4_Sca"_s, u"Scadenzario Clienti"_s);
    m_pno = base::ui::makeCheckBox(pagina, u"CheckBox5_Pno"_s, u"Prima Nota Contabile"_s);
    m_consentiModifica = base::ui::makeCheckBox(pagina, u"CheckBox13"_s, u"Consenti Modifica"_s);
    m_button4 = base::ui::makeButton(pagina, u"Button4"_s, u"+/-"_s);
    m_button4->setToolTip(u"Seleziona o deseleziona tutti gli aggiornamenti"_s);
    m_auto = base::ui::makeCheckBox(pagina, u"CheckBox_Auto"_s, u"Senza conferma"_s);
    m_contabilizza = base::ui::makeButton(pagina, u"BitBtn6_ScarDoc"_s, u"Contabilizza"_s);
    m_soloMag = base::ui::makeButton(pagina, u"Button_SoloMag"_s, u"Magazzino"_s);
    m_label3 = new QLabel(u"N° di copie"_s, pagina);
    m_label3->setObjectName(u"Label3"_s);
    m_copie = base::ui::makeSpinBox(pagina, u"NumberBox3"_s, 1, 99);
    m_creaPdf = base::ui::makeCheckBox(pagina, u"CheckBox14"_s, u"Crea anche il PDF"_s);
    m_nonStampare = new QGroupBox(u" Non stampare ... "_s, pagina);
    m_nonStampare->setObjectName(u"GroupBox3"_s);
    m_nps = base::ui::makeCheckBox(m_nonStampare, u"CheckBox_Nps"_s, u"il peso"_s);
    m_nid = base::ui::makeCheckBox(m_nonStampare, u"CheckBox_Nid"_s, u"i prezzi"_s);
    m_ntt = base::ui::makeCheckBox(m_nonStampare, u"CheckBox_Ntt"_s, u"i totali"_s);
    auto* ns = new QHBoxLayout(m_nonStampare);
    ns->addWidget(m_nps);
    ns->addWidget(m_nid);
    ns->addWidget(m_ntt);
    m_raggrAtt = base::ui::makeCheckBox(pagina, u"CheckBox_RaggrArtAtt"_s,
                                        u"Raggruppa gli Articoli uguali nella stampa"_s);
    m_raggrDef = base::ui::makeCheckBox(pagina, u"CheckBox_RaggrArtDef"_s, u"sempre"_s);
    m_edi = new QGroupBox(u" Esportare nel formato "_s, pagina);
    m_edi->setObjectName(u"RadioGroup_EDI"_s);
    auto* ediLayout = new QGridLayout(m_edi);
    auto* ediGruppo = new QButtonGroup(m_edi);
    const QStringList formati = VociFormatoEsporta();
    for (int i = 0; i < formati.size(); ++i) {
        auto* r = new QRadioButton(formati[i], m_edi);
        r->setObjectName(u"RadioGroup_EDI_"_s + QString::number(i));
        ediGruppo->addButton(r, i);
        ediLayout->addWidget(r, i / 2, i % 2);
        m_formati.push_back(r);
        connect(r, &QRadioButton::toggled, this, [this] { AggiornaVisibilitaDocumento(); });
    }
    m_checkBox6 = base::ui::makeCheckBox(
        pagina, u"CheckBox6"_s, u"Visualizzare le informazioni relative all'esportazione"_s);
    m_checkBox8 = base::ui::makeCheckBox(
        pagina, u"CheckBox8"_s, u"Esporta anche le istruzioni relative alla codifica del csv "_s);
    m_gruppoFil = new QGroupBox(u" Filconad "_s, pagina);
    m_gruppoFil->setObjectName(u"GroupBox_Fil"_s);
    m_fil1 = base::ui::makeButton(m_gruppoFil, u"Button_Fil1"_s, u"Crea Filconad"_s);
    m_emailFil = base::ui::makeButton(m_gruppoFil, u"Button_EmailFil2"_s, u"Invio mail"_s);
    auto* fl = new QHBoxLayout(m_gruppoFil);
    fl->addWidget(m_fil1);
    fl->addWidget(m_emailFil);
    m_pdfInCart = base::ui::makeButton(pagina, u"Button_PdfInCart"_s, u"PDF ->"_s);

    base::ui::tieniPosto({m_numero, m_nomeCliente, m_da, m_a, m_label1, m_label2, m_periodo,
                          m_labelPer, m_soloN, m_editSoloN, m_cancLista, m_mag, m_eco, m_sca, m_pno,
                          m_auto, m_contabilizza, m_button4});

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(m_label16, r, 0);
    g->addWidget(m_unSolo, r, 0);
    g->addWidget(m_numero, r, 1);
    g->addWidget(m_nomeCliente, r, 2, 1, 3);
    ++r;
    g->addWidget(m_piu, r, 0);
    g->addWidget(m_label1, r, 1);
    g->addWidget(m_da, r, 2);
    g->addWidget(m_label2, r, 3);
    g->addWidget(m_a, r, 4);
    ++r;
    g->addWidget(m_labelPer, r, 1);
    g->addWidget(m_periodo, r, 2, 1, 3);
    ++r;
    g->addWidget(m_soloN, r, 1);
    g->addWidget(m_editSoloN, r, 2, 1, 2);
    g->addWidget(m_cancLista, r, 4);
    ++r;
    auto* anno = new QLabel(u"Anno"_s, pagina);
    g->addWidget(anno, r, 0);
    g->addWidget(m_anno, r, 1);
    g->addWidget(m_nomeDoc, r, 2, 1, 3);
    ++r;
    g->addWidget(m_giaContabilizzato, r, 2, 1, 3);

    auto* aggiorna = new QGridLayout;
    aggiorna->addWidget(m_aggiornare, 0, 0);
    aggiorna->addWidget(m_button4, 0, 1);
    aggiorna->addWidget(m_mag, 1, 0);
    aggiorna->addWidget(m_eco, 1, 1);
    aggiorna->addWidget(m_sca, 2, 0);
    aggiorna->addWidget(m_pno, 2, 1);
    aggiorna->addWidget(m_consentiModifica, 3, 0);
    aggiorna->addWidget(m_auto, 3, 1);
    aggiorna->addWidget(m_contabilizza, 4, 0);
    aggiorna->addWidget(m_soloMag, 4, 1);

    auto* stampa = new QGridLayout;
    stampa->addWidget(m_label3, 0, 0);
    stampa->addWidget(m_copie, 0, 1);
    stampa->addWidget(m_creaPdf, 0, 2);
    stampa->addWidget(m_nonStampare, 1, 0, 1, 3);
    stampa->addWidget(m_raggrAtt, 2, 0, 1, 2);
    stampa->addWidget(m_raggrDef, 2, 2);
    stampa->addWidget(m_edi, 3, 0, 1, 3);
    stampa->addWidget(m_checkBox6, 4, 0, 1, 3);
    stampa->addWidget(m_checkBox8, 5, 0, 1, 3);
    stampa->addWidget(m_gruppoFil, 6, 0, 1, 2);
    stampa->addWidget(m_pdfInCart, 6, 2);

    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(g);
    sinistra->addLayout(aggiorna);
    sinistra->addStretch();
    auto* destra = new QVBoxLayout;
    destra->addWidget(m_bollettario);
    destra->addLayout(stampa);
    destra->addStretch();
    auto* riga = new QHBoxLayout(pagina);
    riga->addLayout(sinistra, 3);
    riga->addLayout(destra, 2);

    auto visibilita = [this] {
        if (m_guardiaAggiorna)
            AggiornaVisibilitaDocumento();
    };
    connect(m_unSolo, &QRadioButton::toggled, this, [this, visibilita] {
        visibilita();
        AggiornaDocumentoSelezionato();
    });
    connect(m_periodo, &QComboBox::currentIndexChanged, this, visibilita);
    connect(m_soloN, &QCheckBox::toggled, this, visibilita);
    connect(m_raggrAtt, &QCheckBox::toggled, this, visibilita);
    connect(m_cancLista, &QPushButton::clicked, m_editSoloN, &QLineEdit::clear);
    connect(m_numero, &QSpinBox::valueChanged, this, [this] { AggiornaDocumentoSelezionato(); });
    connect(m_anno, &QSpinBox::valueChanged, this, [this](int a) {
        m_c.anno = a;
        CambiaBollettario(true);
    });
    for (QCheckBox* c : {m_mag, m_eco, m_sca, m_pno})
        connect(c, &QCheckBox::toggled, this, [this] { AggiornaPulsantiContabilizza(); });
    connect(m_button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(m_consentiModifica, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_mag, m_eco, m_sca, m_pno, m_aggiornare, m_button4})
            w->setEnabled(on);
    });
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_mag, m_eco, m_sca, m_pno, m_aggiornare, m_button4})
        w->setEnabled(false);
    return pagina;
}

}  // namespace docprint::ui
