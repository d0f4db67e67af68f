/*
 * Shows the records of one document archive file in a six-column grid and searches them.
 * visualizza writes the chosen document type, year and series into the shared document context.
 * carica then reads the file of the chosen record kind into m_letto, and FiltraLogDoc shows either
 * all of m_letto or the rows that match the three search fields. Column widths come from each
 * record kind's shares and are set again on show, on resize and after each load.
 * VisualizzaRecordDocumenti runs the dialog on the working year and puts the saved context back
 * when it closes.
 */
#include "shell/ui/form_log_doc.h"

#include "base/date.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "platform/state_reset.h"
#include "shell/ui/aspetto_griglie.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_vis_log.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/menu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

StatoLogDoc& statoLogDoc()
{
    // The reset is registered on the first call; when it runs it assigns a default StatoLogDoc,
    // which empties the print column string.
    static const platform::StateReset reset{[] { statoLogDoc() = {}; }};
    static StatoLogDoc s;
    return s;
}

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

QString senzaArchivio()
{
    return traduci(u"Non disponibile senza l'archivio documenti"_s);
}

}  // namespace

TFormLogDoc::TFormLogDoc(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormLogDoc"_s);
    setWindowTitle(traduci(u"Visualizzazione Record Documenti"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_radioGroup2 = new GruppoRadio(traduci(u" Documento da analizzare "_s), this);
    m_radioGroup2->setObjectName(u"RadioGroup2"_s);
    // Seven choices in two columns; visualizza turns index 0..6 into document type 1..7.
    m_radioGroup2->setVoci({traduci(u"Fatture Clienti"_s), traduci(u"DdT"_s), traduci(u"Ordini"_s),
                            traduci(u"Preventivi"_s), traduci(u"Fatture Fornitori"_s),
                            traduci(u"DdT"_s), traduci(u"Ordini "_s)});
    m_radioGroup2->setColonne(2);
    m_radioGroup2->setIndice(0);
    m_radioGroup1 = new GruppoRadio(traduci(u" Bollettario "_s), this);
    m_radioGroup1->setObjectName(u"RadioGroup1"_s);
    // visualizza turns index 0..5 into series 0..5; prepara puts the choice back on A.
    m_radioGroup1->setVoci({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s});
    m_radioGroup1->setColonne(3);
    m_radioGroup1->setIndice(0);
    m_radioGroup3 = new GruppoRadio(traduci(u" Record "_s), this);
    m_radioGroup3->setObjectName(u"RadioGroup3"_s);
    m_radioGroup3->setVoci({u"Key"_s, traduci(u"Testata"_s), traduci(u"Dettaglio"_s)});
    // Index 2 is Dettaglio, the same kind as m_tipoCaricato's default, so the headings set below
    // match the preset choice.
    m_radioGroup3->setIndice(2);

    auto* etichettaAnno = new QLabel(traduci(u"Anno"_s), this);
    m_spinEdit2 = base::ui::makeSpinBox(this, u"SpinEdit2"_s, 1, 3000);
    etichettaAnno->setBuddy(m_spinEdit2);
    m_checkBox1 = base::ui::makeCheckBox(this, u"CheckBox1"_s, traduci(u"Vis. max rec."_s));
    m_checkBox1->setChecked(true);
    m_spinEdit1 = base::ui::makeSpinBox(this, u"SpinEdit1"_s, 1, 99999999, 1000);
    m_spinEdit1->setToolTip(traduci(u" Numero di record max da visualizzare"_s));
    m_checkBox2Cp = base::ui::makeCheckBox(this, u"CheckBox2_cp"_s, traduci(u"Vis. copia"_s));
    m_checkBox2Cp->setToolTip(
        traduci(u"Consente di visualizzare i dati relativi alla copia dei documenti"_s));
    m_bitBtn1 = base::ui::makeButton(this, u"BitBtn1"_s, traduci(u"Visualizza"_s));
    m_label4 = new QLabel(traduci(u"Info"_s), this);
    m_label4->setObjectName(u"Label4"_s);

    auto* opzioni = new QGridLayout;
    opzioni->addWidget(etichettaAnno, 0, 0);
    opzioni->addWidget(m_spinEdit2, 0, 1);
    opzioni->addWidget(m_checkBox1, 1, 0);
    opzioni->addWidget(m_spinEdit1, 1, 1);
    opzioni->addWidget(m_checkBox2Cp, 2, 0, 1, 2);
    opzioni->addWidget(m_bitBtn1, 3, 0, 1, 2);
    auto* alto = new QHBoxLayout;
    alto->addWidget(m_radioGroup2, 3);
    alto->addWidget(m_radioGroup1, 2);
    alto->addWidget(m_radioGroup3, 1);
    alto->addLayout(opzioni);

    // Six columns, the count that every loop over a row's cells uses.
    m_stringGrid1Vis = new QTableWidget(0, 6, this);
    m_stringGrid1Vis->setObjectName(u"StringGrid1_Vis"_s);
    m_stringGrid1Vis->verticalHeader()->hide();
    m_stringGrid1Vis->verticalHeader()->setDefaultSectionSize(18);
    m_stringGrid1Vis->horizontalHeader()->setDefaultSectionSize(90);
    m_stringGrid1Vis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stringGrid1Vis->horizontalHeader()->setStretchLastSection(true);
    ImpostaGrigliaSg(m_stringGrid1Vis);
    const RigaLogDoc intestazioni = IntestazioniLogDoc(m_tipoCaricato);
    m_stringGrid1Vis->setHorizontalHeaderLabels({intestazioni.begin(), intestazioni.end()});

    auto* pannello = new PannelloPulsanti(this);
    auto* etichettaDoc = new QLabel(traduci(u"Cerca in N. Doc."_s), pannello);
    m_editCerca1 = new QLineEdit(pannello);
    m_editCerca1->setObjectName(u"Edit_Cerca1"_s);
    etichettaDoc->setBuddy(m_editCerca1);
    auto* etichettaTutto = new QLabel(traduci(u"Cerca su tutto"_s), pannello);
    m_editCerca2 = new QLineEdit(pannello);
    m_editCerca2->setObjectName(u"Edit_Cerca2"_s);
    etichettaTutto->setBuddy(m_editCerca2);
    m_editCerca3 = new QLineEdit(pannello);
    m_editCerca3->setObjectName(u"Edit_Cerca3"_s);
    for (QLineEdit* e : {m_editCerca2, m_editCerca3})
        e->setPlaceholderText(traduci(u"Cerca ..."_s));
    m_editCerca1->setMaximumWidth(90);
    m_buttonRic = base::ui::makeButton(pannello, u"Button_Ric"_s, traduci(u"Cerca"_s));
    m_jvXPButton1 = base::ui::makeButton(pannello, u"JvXPButton1"_s, traduci(u"Tutti"_s));
    m_jvXPButton1->setToolTip(traduci(u"Visualizza tutti i dati"_s));
    m_buttonStampa = base::ui::makeButton(pannello, u"BitBtn2"_s, traduci(u"Stampa"_s));
    m_buttonChiudi = base::ui::makeButton(pannello, u"BitBtn3"_s, traduci(u"Chiudi"_s));
    for (QWidget* w :
         std::initializer_list<QWidget*>{etichettaDoc, m_editCerca1, etichettaTutto, m_editCerca2,
                                         m_editCerca3, m_buttonRic, m_jvXPButton1})
        pannello->righe()->addWidget(w);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(m_buttonStampa);
    pannello->righe()->addWidget(m_buttonChiudi);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(m_label4);
    layout->addWidget(m_stringGrid1Vis, 1);
    layout->addWidget(pannello);
    resize(771, 582);

    // Without the archive naming service or the print service the button is marked not available.
    // carica and stampa also check each service and do nothing without it.
    const ServiziDocumenti& servizi = serviziDocumenti();
    if (!servizi.NomeFileArchivioDoc)
        base::ui::markNotAvailable(m_bitBtn1, senzaArchivio());
    if (!serviziVisLog().stampaGriglia)
        base::ui::markNotAvailable(m_buttonStampa, traduci(u"Stampa non disponibile"_s));

    connect(m_bitBtn1, &QPushButton::clicked, this, &TFormLogDoc::visualizza);
    // Cerca filters and Tutti shows every loaded row; Enter in any of the three search fields
    // filters as Cerca does.
    connect(m_buttonRic, &QPushButton::clicked, this, [this] { FiltraLogDoc(false); });
    connect(m_jvXPButton1, &QPushButton::clicked, this, [this] { FiltraLogDoc(true); });
    for (QLineEdit* e : {m_editCerca1, m_editCerca2, m_editCerca3})
        connect(e, &QLineEdit::returnPressed, this, [this] { FiltraLogDoc(false); });
    connect(m_buttonStampa, &QPushButton::clicked, this, &TFormLogDoc::stampa);
    connect(m_buttonChiudi, &QPushButton::clicked, this, &QDialog::reject);

    new ContrattoFinestra(this, u"FormLogDoc"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormLogDoc::prepara(int anno)
{
    m_spinEdit2->setValue(anno);
    m_radioGroup1->setIndice(0);
    m_bitBtn1->setFocus();
}

TipoRecordDoc TFormLogDoc::tipoRecord() const
{
    // Any index other than 0 or 1, including -1 for no choice, gives Dettaglio.
    switch (m_radioGroup3->indice()) {
        case 0:
            return TipoRecordDoc::Key;
        case 1:
            return TipoRecordDoc::Testata;
        default:
            return TipoRecordDoc::Dettaglio;
    }
}

void TFormLogDoc::visualizza()
{
    // Takes the text still being typed in the year and max-records boxes before their values are
    // read.
    m_spinEdit2->interpretText();
    m_spinEdit1->interpretText();
    // Starts from the current context, so its fields other than year, type and series are kept.
    ContestoDoc contesto = contestoDocCorrente();
    contesto.anno = m_spinEdit2->value();
    // No choice (-1) counts as the first item. Index 3, Preventivi, gives type 4, and -1 gives
    // type 1.
    contesto.tipo = std::max(m_radioGroup2->indice(), 0) + 1;
    contesto.serie = std::max(m_radioGroup1->indice(), 0);
    impostaContestoDoc(contesto);
    // Once the context is set, the file is loaded, every row is shown and the widths follow the
    // new kind's shares.
    carica(tipoRecord());
    FiltraLogDoc(true);
    impostaLarghezze();
}

void TFormLogDoc::carica(TipoRecordDoc tipo)
{
    // The kind and headings change and the grid is emptied before the file is tried, so a load
    // that fails leaves an empty grid with the new headings.
    m_tipoCaricato = tipo;
    const RigaLogDoc intestazioni = IntestazioniLogDoc(tipo);
    m_stringGrid1Vis->setHorizontalHeaderLabels({intestazioni.begin(), intestazioni.end()});
    m_letto.clear();
    mostraRighe({});
    const auto& nome = serviziDocumenti().NomeFileArchivioDoc;
    if (!nome)
        return;
    const bool copia = m_checkBox2Cp->isChecked();
    // Two names are built with the same copy flag, one from the kind's extension and one with STR.
    // They are passed with the max-records flag and count.
    const ElencoLogDoc elenco =
        ElencaFileRecordDoc(tipo, nome(EstensioneRecordDoc(tipo), copia), nome(u"STR"_s, copia),
                            m_checkBox1->isChecked(), m_spinEdit1->value());
    // A file that did not open leaves m_letto empty.
    if (!elenco.aperto)
        return;
    m_label4->setText(TestoMisuraFile(elenco.misura));
    m_letto = elenco.righe;
}

void TFormLogDoc::mostraRighe(const std::vector<RigaLogDoc>& righe)
{
    // clearContents deletes the old items; the table owns each new item set in the loop.
    m_stringGrid1Vis->clearContents();
    m_stringGrid1Vis->setRowCount(int(righe.size()));
    for (int r = 0; r < int(righe.size()); ++r) {
        for (int c = 0; c < 6; ++c) {
            auto* cella = new QTableWidgetItem(righe[size_t(r)][size_t(c)]);
            m_stringGrid1Vis->setItem(r, c, cella);
        }
    }
}

std::vector<RigaLogDoc> TFormLogDoc::righeMostrate() const
{
    std::vector<RigaLogDoc> righe;
    for (int r = 0; r < m_stringGrid1Vis->rowCount(); ++r) {
        RigaLogDoc riga;
        for (int c = 0; c < 6; ++c) {
            const QTableWidgetItem* cella = m_stringGrid1Vis->item(r, c);
            // A cell with no item reads as an empty string.
            riga[size_t(c)] = cella ? cella->text() : QString();
        }
        righe.push_back(riga);
    }
    return righe;
}

void TFormLogDoc::FiltraLogDoc(bool mostraTutto)
{
    // Qualified because the unqualified name inside the class would call this member again. The
    // filter always starts from the full m_letto, so searches do not narrow each other.
    mostraRighe(shell::FiltraLogDoc(m_letto, m_editCerca1->text(), m_editCerca2->text(),
                                    m_editCerca3->text(), mostraTutto));
}

void TFormLogDoc::impostaLarghezze()
{
    const std::array<double, 6> quote = QuoteColonneLogDoc(m_tipoCaricato);
    // Columns 0 to 4 get their share of the grid's client width; the last column is left to the
    // header stretch set in the constructor.
    base::IniziaLarghezzeColonne(larghezzaClientGriglia(m_stringGrid1Vis));
    for (int c = 0; c < 5; ++c)
        m_stringGrid1Vis->setColumnWidth(c, base::LarghezzaColonnaQuota(quote[size_t(c)]));
    // The last column takes the rest by stretching, also when the scroll bar appears.
    (void)base::LarghezzaColonnaResto();
}

void TFormLogDoc::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The shares depend on the client width, so they are set again whenever it changes.
    impostaLarghezze();
}

void TFormLogDoc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    impostaLarghezze();
}

void TFormLogDoc::stampa()
{
    const auto& stampa = serviziVisLog().stampaGriglia;
    if (!stampa)
        return;
    // The last row with "N." or "N.Doc", counting the headings as row 0.
    int ultima = 0;
    const std::vector<RigaLogDoc> righe = righeMostrate();
    for (int r = 0; r < int(righe.size()); ++r) {
        // For example, with rows 0..3 shown and only row 2 holding a number, ultima is 3 and the
        // blank row 3 is left out of the print.
        if (!righe[size_t(r)][0].isEmpty() || !righe[size_t(r)][1].isEmpty())
            ultima = r + 1;
    }
    // Prints all six columns with the kept column string, under a title made of the working-date
    // prefix and the window title.
    stampa(m_stringGrid1Vis, 32, 5, ultima, {0, 1, 2, 3, 4, 5}, statoLogDoc().ColonneStampaLogDoc,
           base::PrefissoDataLavoro() + windowTitle());
}

void VisualizzaRecordDocumenti()
{
    base::ui::entryPoint([] {
        // Saves the whole context and sets only its year to the working year. The form lives in
        // its own scope, so it is destroyed before the saved context, changed by each visualizza,
        // is put back.
        const ContestoDoc salvato = contestoDocCorrente();
        ContestoDoc contesto = salvato;
        contesto.anno = base::statoDate().AnnoLavoro;
        impostaContestoDoc(contesto);
        {
            TFormLogDoc form(finestraPrincipale());
            form.prepara(contesto.anno);
            // The constructor's title has no prefix, so it is set again here with one.
            form.setWindowTitle(
                base::AggiungiPrefissoTitolo(traduci(u"Visualizzazione Record Documenti"_s)));
            form.exec();
        }
        impostaContestoDoc(salvato);
    });
}

}  // namespace shell::ui
