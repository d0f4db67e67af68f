#include "docprint/ui/form_doc_xml.h"

#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "docprint/codici_fe.h"
#include "platform/state_reset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

using CacheSchemi = std::map<std::pair<QString, bool>, std::unique_ptr<SchemaFE>>;

CacheSchemi& cacheSchemi()
{
    static const platform::StateReset reset{[] { cacheSchemi().clear(); }};
    static CacheSchemi cache;
    return cache;
}

// The schemas compile once per run.
const SchemaFE* schemaFE(const QString& cartella, bool semplificata, QString& errore)
{
    auto& s = cacheSchemi()[{cartella, semplificata}];
    if (!s)
        s = SchemaFE::carica(cartella, semplificata, errore);
    return s.get();
}

QTableWidget* griglia(QWidget* parent, const QString& nome, GrigliaDatiFE quale)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(nome);
    t->setColumnCount(int(IntestazioniGriglia(quale).size()));
    t->setHorizontalHeaderLabels(IntestazioniGriglia(quale));
    return t;
}

void griglieInTabella(const GrigliaFE& g, QTableWidget* t)
{
    t->setRowCount(std::max(0, g.RowCount - 1));
    for (int r = 1; r < g.RowCount; ++r) {
        for (int c = 0; c < t->columnCount(); ++c)
            t->setItem(r - 1, c, new QTableWidgetItem(g.cella(r, c)));
    }
}

void tabellaInGriglia(const QTableWidget* t, GrigliaFE& g)
{
    g.righe.clear();
    g.RowCount = std::max(g.RowCount, t->rowCount() + 1);
    for (int r = 0; r < t->rowCount(); ++r) {
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* i = t->item(r, c);
            g.impostaCella(r + 1, c, i ? i->text() : QString());
        }
    }
}

}  // namespace

TFormDocXml::TFormDocXml(ContestoCreazioneFE contesto, QWidget* parent)
    : QDialog(parent), m_c(std::move(contesto))
{
    setObjectName(u"FormDocXml"_s);
    const EsitoPreparaFE e = PreparaDatiFE(m_dati, m_c.testata, m_c.righe, m_c.opzioni);
    MostraEsitoDatiFE(e.lettura);
    costruisci();
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Documento Elettronico in formato Xml -> "_s +
                                                m_c.descrizione));
    mostraDati();
    m_errori->setPlainText(CaricaErroriXml(m_c.fileErrori, windowTitle()).join(u'\n'));
}

void TFormDocXml::costruisci()
{
    auto* radice = new QVBoxLayout(this);
    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    auto* dati = new QWidget(m_pagine);
    dati->setObjectName(u"TabSheet_Dati"_s);
    auto* modulo = new QFormLayout(dati);
    m_tipDoc = new QComboBox(dati);
    m_tipDoc->setObjectName(u"Cb_TipDoc4"_s);
    m_tipDoc->addItems(m_c.testata.FE_SemplificataOk ? TipiDocumentoSemplificati()
                                                     : TipiDocumentoOrdinari());
    modulo->addRow(m_c.testata.FE_SemplificataOk
                       ? (m_c.testata.NotaCreditoOk ? u"Nota Credito Semplificata"_s
                                                    : u"Fattura Semplificata"_s)
                       : u"Tipo Documento"_s,
                   m_tipDoc);
    m_bollo = new QCheckBox(u"Bollo Virtuale"_s, dati);
    m_bollo->setObjectName(u"CheckBox_BolVirt"_s);
    m_importoBollo = new QLineEdit(dati);
    m_importoBollo->setObjectName(u"Ed_21162"_s);
    modulo->addRow(m_bollo, m_importoBollo);
    m_pa = new QRadioButton(u"Fattura verso PA"_s, dati);
    m_pa->setObjectName(u"RadioButton_UPA6"_s);
    m_privati = new QRadioButton(u"Fattura verso Privati B2B e B2C"_s, dati);
    m_privati->setObjectName(u"RadioButton_Prv6"_s);
    auto* destinatario = new QHBoxLayout;
    destinatario->addWidget(m_pa);
    destinatario->addWidget(m_privati);
    modulo->addRow(destinatario);
    m_codUf = new QLineEdit(dati);
    m_codUf->setObjectName(u"Ed_CodUf1"_s);
    modulo->addRow(u"Codice Ufficio"_s, m_codUf);
    m_pec = new QLineEdit(dati);
    m_pec->setObjectName(u"Ed_PecCl1"_s);
    modulo->addRow(u"pec"_s, m_pec);
    m_progrFile = new QLineEdit(dati);
    m_progrFile->setObjectName(u"Ed_ProgrFile1"_s);
    modulo->addRow(u"Progressivo file"_s, m_progrFile);
    m_ddt = new QCheckBox(u"Dati DdT"_s, dati);
    m_ddt->setObjectName(u"CheckBox_218"_s);
    m_grigliaDdt = griglia(dati, u"StringGrid_218"_s, GrigliaDatiFE::Ddt);
    modulo->addRow(m_ddt);
    modulo->addRow(m_grigliaDdt);
    m_pagamenti = new QCheckBox(u"Dati Pagamenti"_s, dati);
    m_pagamenti->setObjectName(u"CheckBox_24"_s);
    m_condPag = new QComboBox(dati);
    m_condPag->setObjectName(u"Cb_CondPag6"_s);
    m_condPag->addItems(ModalitaPagamento());
    m_tipoPag = new QComboBox(dati);
    m_tipoPag->setObjectName(u"Cb_TipoPag6"_s);
    m_tipoPag->addItems(CondizioniPagamento());
    modulo->addRow(m_pagamenti);
    modulo->addRow(m_condPag, m_tipoPag);
    m_grigliaPag = griglia(dati, u"StringGrid_242"_s, GrigliaDatiFE::Pagamenti);
    modulo->addRow(m_grigliaPag);
    m_pagine->addTab(dati, u"Dati"_s);

    m_errori = new QPlainTextEdit(m_pagine);
    m_errori->setObjectName(u"Memo_Err"_s);
    m_errori->setReadOnly(true);
    m_pagine->addTab(m_errori, u"Errori"_s);
    radice->addWidget(m_pagine);

    auto* pulsanti = new QHBoxLayout;
    m_creaXml = base::ui::makeButton(this, u"BitBtn1_CreaXml"_s, u"Crea &XML"_s);
    m_chiudi = base::ui::makeButton(this, u"BitBtn2"_s, u"Chiudi"_s);
    pulsanti->addWidget(m_creaXml);
    pulsanti->addWidget(m_chiudi);
    radice->addLayout(pulsanti);
    connect(m_creaXml, &QPushButton::clicked, this, &TFormDocXml::CreaXml);
    connect(m_chiudi, &QPushButton::clicked, this, &QDialog::reject);
    for (QCheckBox* c : {m_ddt, m_pagamenti, m_bollo})
        connect(c, &QCheckBox::toggled, this, &TFormDocXml::aggiornaBlocchi);
    connect(m_privati, &QRadioButton::toggled, this, &TFormDocXml::aggiornaBlocchi);
}

void TFormDocXml::mostraDati()
{
    const DatiCreazioneFE& d = m_dati;
    m_tipDoc->setCurrentIndex(d.Cb_TipDoc4);
    m_condPag->setCurrentIndex(d.Cb_CondPag6);
    m_tipoPag->setCurrentIndex(d.Cb_TipoPag6);
    m_bollo->setChecked(d.CheckBox_BolVirt);
    m_importoBollo->setText(d.Ed_21162);
    m_privati->setChecked(d.RadioButton_Prv6);
    m_pa->setChecked(!d.RadioButton_Prv6);
    m_codUf->setText(d.Ed_CodUf1);
    m_pec->setText(d.Ed_PecCl1);
    m_progrFile->setText(d.Ed_ProgrFile1);
    m_ddt->setChecked(d.CheckBox_218);
    m_pagamenti->setChecked(d.CheckBox_24);
    griglieInTabella(d.griglia(GrigliaDatiFE::Ddt), m_grigliaDdt);
    griglieInTabella(d.griglia(GrigliaDatiFE::Pagamenti), m_grigliaPag);
    const bool modificabile = m_c.opzioni.modificabile;
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_tipDoc, m_condPag, m_tipoPag, m_bollo, m_importoBollo, m_pa, m_privati, m_codUf,
             m_pec, m_progrFile, m_ddt, m_pagamenti, m_grigliaDdt, m_grigliaPag})
        w->setEnabled(modificabile);
    aggiornaBlocchi();
}

void TFormDocXml::leggiDati()
{
    DatiCreazioneFE& d = m_dati;
    d.Cb_TipDoc4 = std::max(0, m_tipDoc->currentIndex());
    d.Cb_CondPag6 = std::max(0, m_condPag->currentIndex());
    d.Cb_TipoPag6 = std::max(0, m_tipoPag->currentIndex());
    d.CheckBox_BolVirt = m_bollo->isChecked();
    d.Ed_21162 = m_importoBollo->text();
    d.RadioButton_Prv6 = m_privati->isChecked();
    d.Ed_CodUf1 = m_codUf->text();
    d.Ed_PecCl1 = m_pec->text();
    d.Ed_ProgrFile1 = m_progrFile->text();
    d.CheckBox_218 = m_ddt->isChecked();
    d.CheckBox_24 = m_pagamenti->isChecked();
    tabellaInGriglia(m_grigliaDdt, d.griglia(GrigliaDatiFE::Ddt));
    tabellaInGriglia(m_grigliaPag, d.griglia(GrigliaDatiFE::Pagamenti));
}

void TFormDocXml::aggiornaBlocchi()
{
    m_grigliaDdt->setVisible(m_ddt->isChecked());
    m_grigliaPag->setVisible(m_pagamenti->isChecked());
    m_condPag->setVisible(m_pagamenti->isChecked());
    m_tipoPag->setVisible(m_pagamenti->isChecked());
    m_importoBollo->setVisible(m_bollo->isChecked());
    m_pec->setEnabled(m_c.opzioni.modificabile && m_privati->isChecked());
    m_codUf->setToolTip(
        m_privati->isChecked()
            ? u"Codice Destinatario della fattura assegnato dal SdI o 0000000 se non ha un codice assegnato e si vuole utilizzare l'indirizzo pec del destinatario"_s
            : u"Codice dell'ufficio dell’amministrazione dello stato destinatario della fattura, definito dall'amministrazione di appartenenza come riportato nella rubrica \"Indice PA\"."_s);
    m_creaXml->setVisible(m_c.opzioni.tipoDocumento == 1);
}

void TFormDocXml::CreaXml()
{
    leggiDati();
    QString errore;
    const SchemaFE* schema = schemaFE(m_c.cartellaSchemi, m_c.testata.FE_SemplificataOk, errore);
    if (!schema) {
        m_errori->setPlainText(errore);
        m_pagine->setCurrentWidget(m_errori);
        base::MostraErrore(errore);
        return;
    }
    const FatturaFE f = FatturaDaDocumento(m_c.testata, m_c.righe, m_dati, m_c.ditta, m_c.cliente,
                                           m_c.data, m_c.numero, m_c.opzioni.tipiRiga);
    const EsitoFileFE e =
        ArchiviaFatturaPA(f, *schema, m_c.documento, m_c.cartellaXml, m_c.cartelleHelp, m_c.data);
    if (!e.ok) {
        m_errori->setPlainText(e.errori.join(u'\n'));
        m_pagine->setCurrentWidget(m_errori);
        return;
    }
    m_errori->clear();
    m_creato = true;
    m_fileXml = e.percorso;
    base::MessaggioTrPiu(u"Creato il file "_s, e.percorso);
}

void TFormDocXml::conclusione()
{
    leggiDati();
    if ((m_c.modo == 0 || m_c.modo == 1) && m_c.opzioni.modificabile)
        (void)SalvaDatiCreazioneFE(m_dati, m_c.testata, m_c.opzioni.periodo);
    if (!m_c.fileErrori.isEmpty())
        (void)SalvaErroriXml(m_c.fileErrori, windowTitle(),
                             m_errori->toPlainText().split(u'\n', Qt::SkipEmptyParts));
}

bool ApriCreazioneFE(ContestoCreazioneFE& contesto)
{
    try {
        TFormDocXml f(contesto);
        f.exec();
        f.conclusione();
        contesto.testata = f.testata();
        return f.creato();
    } catch (const std::exception& e) {
        base::ErroreTrPiu(u"Errore "_s, QString::fromLocal8Bit(e.what()));
        return false;
    }
}

}  // namespace docprint::ui
