// Page "Documento" of the printing dialog: its controls, which the dialog connects.

#include "docprint/ui/form_fatt_st_documento.h"

#include "base/ui/controlli_comuni.h"
#include "docprint/dialogo_stampa.h"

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

// Creates every control of the page and stores each pointer in d, so the dialog can later connect
// and read them. The page holds a left column for choosing the document and the updates and a
// right column for the series group and the print options. When modo is 0, the export-format group
// and its two check boxes go into the update grid. Any other modo puts them at the foot of the
// print grid.
QWidget* CreaPaginaDocumento(QWidget* parent, ControlliDocumento& d, int modo)
{
    auto* pagina = new QWidget(parent);
    pagina->setObjectName(u"TabSheet1"_s);
    // The button group belongs to the page and makes the two choices exclusive, so checking "più
    // documenti" unchecks "un solo documento", which starts checked.
    auto* scelta = new QButtonGroup(pagina);
    d.unSolo = new QRadioButton(u"un solo documento"_s, pagina);
    d.unSolo->setObjectName(u"RadioButton3"_s);
    d.unSolo->setChecked(true);
    d.piu = new QRadioButton(u"più documenti"_s, pagina);
    d.piu->setObjectName(u"RadioButton4"_s);
    scelta->addButton(d.unSolo);
    scelta->addButton(d.piu);
    // The single number and the range ends da and a share the range 0 to 9999999.
    d.numero = base::ui::makeSpinBox(pagina, u"NumberBox4"_s, 0, 9999999);
    d.nomeCliente = new QLabel(pagina);
    d.nomeCliente->setObjectName(u"Label17"_s);
    d.nomeCliente->setMinimumWidth(260);
    d.label16 = new QLabel(u"Documento N."_s, pagina);
    d.label16->setObjectName(u"Label16"_s);
    d.label1 = new QLabel(u"da numero"_s, pagina);
    d.label1->setObjectName(u"Label1"_s);
    d.da = base::ui::makeSpinBox(pagina, u"NumberBox1"_s, 0, 9999999);
    d.label2 = new QLabel(u"a numero"_s, pagina);
    d.label2->setObjectName(u"Label2"_s);
    d.a = base::ui::makeSpinBox(pagina, u"NumberBox2"_s, 0, 9999999);
    d.labelPer = new QLabel(u"periodo"_s, pagina);
    d.labelPer->setObjectName(u"Label_Per"_s);
    d.periodo = new QComboBox(pagina);
    d.periodo->setObjectName(u"ComboBox_Per"_s);
    d.periodo->addItems(VociPeriodo());
    d.soloN = base::ui::makeCheckBox(pagina, u"CheckBox_SoloN"_s, u"solo i numeri ..."_s);
    d.editSoloN = new QLineEdit(pagina);
    d.editSoloN->setObjectName(u"Edit_SoloN"_s);
    d.cancLista = base::ui::makeButton(pagina, u"Button_CancLista"_s, u"X"_s);
    d.cancLista->setToolTip(u"Cancella la lista dei numeri"_s);
    // The year accepts 1900 to 2999; a value typed outside that range is clamped by the spin box.
    d.anno = base::ui::makeSpinBox(pagina, u"NumberBox_Anno"_s, 1900, 2999);
    d.bollettario = new QGroupBox(u" Bollettario "_s, pagina);
    d.bollettario->setObjectName(u"RadioGroup1"_s);
    // The series group gets an empty vertical layout here. CreaRadioSerie calls
    // gruppo->layout()->addWidget, so a group passed to it without a layout would make that call
    // on null.
    new QVBoxLayout(d.bollettario);
    d.nomeDoc = new QLabel(pagina);
    d.nomeDoc->setObjectName(u"Label4"_s);
    // The document name is 6 points larger than the label's own font, bold and red. For example, a
    // 9-point default becomes 15 points.
    QFont grande = d.nomeDoc->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    d.nomeDoc->setFont(grande);
    d.nomeDoc->setStyleSheet(u"color: red;"_s);
    d.giaContabilizzato = new QLabel(pagina);
    d.giaContabilizzato->setObjectName(u"Label_Agg"_s);
    d.giaContabilizzato->setStyleSheet(u"color: red;"_s);

    d.aggiornare = new QLabel(u"Aggiornare:"_s, pagina);
    d.aggiornare->setObjectName(u"Label_Aggiornare"_s);
    d.mag = base::ui::makeCheckBox(pagina, u"CheckBox1_Mag"_s, u"Magazzino"_s);
    d.eco = base::ui::makeCheckBox(pagina, u"CheckBox2_Eco"_s, u"Estratto Conto Cliente"_s);
    d.sca = base::ui::makeCheckBox(pagina, u"CheckBox4_Sca"_s, u"Scadenzario Clienti"_s);
    d.pno = base::ui::makeCheckBox(pagina, u"CheckBox5_Pno"_s, u"Prima Nota Contabile"_s);
    d.consentiModifica = base::ui::makeCheckBox(pagina, u"CheckBox13"_s, u"Consenti Modifica"_s);
    d.button4 = base::ui::makeButton(pagina, u"Button4"_s, u"+/-"_s);
    d.button4->setToolTip(u"Seleziona o deseleziona tutti gli aggiornamenti"_s);
    d.senzaConferma = base::ui::makeCheckBox(pagina, u"CheckBox_Auto"_s, u"Senza conferma"_s);
    d.contabilizza = base::ui::makeButton(pagina, u"BitBtn6_ScarDoc"_s, u"Contabilizza"_s);
    d.soloMag = base::ui::makeButton(pagina, u"Button_SoloMag"_s, u"Magazzino"_s);
    d.label3 = new QLabel(u"N° di copie"_s, pagina);
    d.label3->setObjectName(u"Label3"_s);
    d.copie = base::ui::makeSpinBox(pagina, u"NumberBox3"_s, 1, 99);
    d.creaPdf = base::ui::makeCheckBox(pagina, u"CheckBox14"_s, u"Crea anche il PDF"_s);
    d.nonStampare = new QGroupBox(u" Non stampare ... "_s, pagina);
    d.nonStampare->setObjectName(u"GroupBox3"_s);
    // The three check boxes are children of the "Non stampare" group and sit side by side in its
    // own horizontal layout, not in the page grids.
    d.nps = base::ui::makeCheckBox(d.nonStampare, u"CheckBox_Nps"_s, u"il peso"_s);
    d.nid = base::ui::makeCheckBox(d.nonStampare, u"CheckBox_Nid"_s, u"i prezzi"_s);
    d.ntt = base::ui::makeCheckBox(d.nonStampare, u"CheckBox_Ntt"_s, u"i totali"_s);
    auto* ns = new QHBoxLayout(d.nonStampare);
    ns->addWidget(d.nps);
    ns->addWidget(d.nid);
    ns->addWidget(d.ntt);
    d.raggrAtt = base::ui::makeCheckBox(pagina, u"CheckBox_RaggrArtAtt"_s,
                                        u"Raggruppa gli Articoli uguali nella stampa"_s);
    d.raggrDef = base::ui::makeCheckBox(pagina, u"CheckBox_RaggrArtDef"_s, u"sempre"_s);
    d.anticipo = base::ui::makeCheckBox(pagina, u"CheckBox_AntFat"_s,
                                        u"Mostra la pagina Anticipo Fatture"_s);
    d.anticipo->setToolTip(
        u"Consente di registrare le rate di anticipo della fattura in uno scadenzario"_s);
    d.edi = new QGroupBox(u" Esportare nel formato "_s, pagina);
    d.edi->setObjectName(u"RadioGroup_EDI"_s);
    auto* ediLayout = new QGridLayout(d.edi);
    auto* ediGruppo = new QButtonGroup(d.edi);
    const QStringList formati = VociFormatoEsporta();
    // Each format gets a radio button whose id in the button group equals its index in
    // VociFormatoEsporta and its position in d.formati. The buttons are placed two per row: index
    // 0 at (0,0), 1 at (0,1), 2 at (1,0), 3 at (1,1).
    for (int i = 0; i < formati.size(); ++i) {
        auto* r = new QRadioButton(formati[i], d.edi);
        r->setObjectName(u"RadioGroup_EDI_"_s + QString::number(i));
        ediGruppo->addButton(r, i);
        ediLayout->addWidget(r, i / 2, i % 2);
        d.formati.push_back(r);
    }
    d.checkBox6 = base::ui::makeCheckBox(
        pagina, u"CheckBox6"_s, u"Visualizzare le informazioni relative all'esportazione"_s);
    d.checkBox8 = base::ui::makeCheckBox(
        pagina, u"CheckBox8"_s, u"Esporta anche le istruzioni relative alla codifica del csv "_s);
    d.gruppoFil = new QGroupBox(u" Filconad "_s, pagina);
    d.gruppoFil->setObjectName(u"GroupBox_Fil"_s);
    d.fil1 = base::ui::makeButton(d.gruppoFil, u"Button_Fil1"_s, u"Crea Filconad"_s);
    d.emailFil = base::ui::makeButton(d.gruppoFil, u"Button_EmailFil2"_s, u"Invio mail"_s);
    auto* fl = new QHBoxLayout(d.gruppoFil);
    fl->addWidget(d.fil1);
    fl->addWidget(d.emailFil);
    d.pdfInCart = base::ui::makeButton(pagina, u"Button_PdfInCart"_s, u"PDF ->"_s);

    base::ui::tieniPosto({d.numero, d.nomeCliente, d.da, d.a, d.label1, d.label2, d.periodo,
                          d.labelPer, d.soloN, d.editSoloN, d.cancLista, d.mag, d.eco, d.sca, d.pno,
                          d.senzaConferma, d.contabilizza, d.button4});

    // The grid rows are: 0 the single number and the customer name over columns 2 to 4; 1 the
    // range; 2 the period; 3 the list of chosen numbers with its clear button; 4 the year and the
    // document name; 5 the "already posted" notice.
    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(d.label16, r, 0);
    g->addWidget(d.unSolo, r, 0);
    g->addWidget(d.numero, r, 1);
    g->addWidget(d.nomeCliente, r, 2, 1, 3);
    ++r;
    g->addWidget(d.piu, r, 0);
    g->addWidget(d.label1, r, 1);
    g->addWidget(d.da, r, 2);
    g->addWidget(d.label2, r, 3);
    g->addWidget(d.a, r, 4);
    ++r;
    g->addWidget(d.labelPer, r, 1);
    g->addWidget(d.periodo, r, 2, 1, 3);
    ++r;
    g->addWidget(d.soloN, r, 1);
    g->addWidget(d.editSoloN, r, 2, 1, 2);
    g->addWidget(d.cancLista, r, 4);
    ++r;
    auto* anno = new QLabel(u"Anno"_s, pagina);
    g->addWidget(anno, r, 0);
    g->addWidget(d.anno, r, 1);
    g->addWidget(d.nomeDoc, r, 2, 1, 3);
    ++r;
    g->addWidget(d.giaContabilizzato, r, 2, 1, 3);

    // The update commands fill a grid of five rows by two columns: the captions and the +/-
    // button, four update boxes, two options, and the two posting buttons.
    auto* aggiorna = new QGridLayout;
    aggiorna->addWidget(d.aggiornare, 0, 0);
    aggiorna->addWidget(d.button4, 0, 1);
    aggiorna->addWidget(d.mag, 1, 0);
    aggiorna->addWidget(d.eco, 1, 1);
    aggiorna->addWidget(d.sca, 2, 0);
    aggiorna->addWidget(d.pno, 2, 1);
    aggiorna->addWidget(d.consentiModifica, 3, 0);
    aggiorna->addWidget(d.senzaConferma, 3, 1);
    aggiorna->addWidget(d.contabilizza, 4, 0);
    aggiorna->addWidget(d.soloMag, 4, 1);
    // Exporting updates nothing: the format takes the place of "Aggiornare:" and its two
    // boxes that of "Consenti Modifica", where the eye looks first.
    const bool esporta = modo == 0;
    if (esporta) {
        aggiorna->addWidget(d.edi, 0, 0, 1, 2);
        aggiorna->addWidget(d.checkBox6, 3, 0, 1, 2);
        aggiorna->addWidget(d.checkBox8, 3, 0, 1, 2);
    }

    // Rows 6 and 7 keep their numbers in both modes. In export mode rows 3 to 5 stay empty,
    // because edi, checkBox6 and checkBox8 were placed in the update grid instead. The two
    // conditions are complementary, so each of these widgets enters exactly one layout.
    auto* stampa = new QGridLayout;
    stampa->addWidget(d.label3, 0, 0);
    stampa->addWidget(d.copie, 0, 1);
    stampa->addWidget(d.creaPdf, 0, 2);
    stampa->addWidget(d.nonStampare, 1, 0, 1, 3);
    stampa->addWidget(d.raggrAtt, 2, 0, 1, 2);
    stampa->addWidget(d.raggrDef, 2, 2);
    if (!esporta) {
        stampa->addWidget(d.edi, 3, 0, 1, 3);
        stampa->addWidget(d.checkBox6, 4, 0, 1, 3);
        stampa->addWidget(d.checkBox8, 5, 0, 1, 3);
    }
    stampa->addWidget(d.gruppoFil, 6, 0, 1, 2);
    stampa->addWidget(d.pdfInCart, 6, 2);
    stampa->addWidget(d.anticipo, 7, 0, 1, 3);

    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(g);
    sinistra->addLayout(aggiorna);
    sinistra->addStretch();
    auto* destra = new QVBoxLayout;
    destra->addWidget(d.bollettario);
    destra->addLayout(stampa);
    destra->addStretch();
    // With stretch factors 3 and 2, the left column takes three fifths of any extra width and the
    // right column two fifths.
    auto* riga = new QHBoxLayout(pagina);
    riga->addLayout(sinistra, 3);
    riga->addLayout(destra, 2);

    return pagina;
}

// Both buttons are dereferenced without a check, so neither may be null. A tipo from 1 to 4 labels
// the second button "Cliente". Any other value, such as 0 or 5, gives "Fornitore".
void ImpostaTestiComandi(int tipo, bool portale, QPushButton* pec, QPushButton* cliente)
{
    pec->setText(portale ? u"Portale"_s : u"Invio pec"_s);
    pec->setToolTip(portale ? u"Contrassegna che la FE è stata caricata sul portale"_s
                            : u"Consente di inviare tramite posta certificata il documento "
                              u"elettronico"_s);
    const bool vendita = tipo >= 1 && tipo <= 4;
    cliente->setText(vendita ? u"Cliente"_s : u"Fornitore"_s);
    cliente->setToolTip(vendita
                            ? u"Visualizza l'anagrafica del Cliente destinatario del documento"_s
                            : u"Visualizza l'anagrafica del Fornitore"_s);
}

// Radio buttons are named RadioGroup1_0, RadioGroup1_1 and so on, and their id equals their index
// in nomi. When serie lies outside 0 to nomi.size()-1, no button starts checked. gruppo must
// already have a layout.
std::vector<QRadioButton*> CreaRadioSerie(QGroupBox* gruppo, const QStringList& nomi, int serie,
                                          const std::function<void()>& cambiata)
{
    std::vector<QRadioButton*> radio;
    auto* bottoni = new QButtonGroup(gruppo);
    for (int i = 0; i < nomi.size(); ++i) {
        auto* r = new QRadioButton(nomi[i], gruppo);
        r->setObjectName(u"RadioGroup1_"_s + QString::number(i));
        bottoni->addButton(r, i);
        gruppo->layout()->addWidget(r);
        // The button is checked before its toggled signal is connected, so setting the initial
        // series never calls cambiata while the buttons are being built.
        r->setChecked(i == serie);
        radio.push_back(r);
        // Only a change reloads the series: a click on the one already chosen keeps the range
        // and the options typed.
        QObject::connect(r, &QRadioButton::toggled, r, [cambiata](bool scelto) {
            if (scelto && cambiata)
                cambiata();
        });
    }
    // With zero names or one name the group is hidden. A single series still gets its radio
    // button, which is checked when serie is 0.
    gruppo->setVisible(nomi.size() > 1);
    return radio;
}

}  // namespace docprint::ui
