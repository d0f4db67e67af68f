/*
 * Lets the user review and edit the electronic-invoice data of one document, then build, validate
 * and archive its XML file. Data prepared from the document's header and rows live in m_dati. Each
 * page shows them through mostraDati, and leggiDati reads them back before any action uses them.
 * ApriCreazioneFE runs the dialog, then calls conclusione, which stores options, kept tables, SdI
 * data and the error list, and finally copies the header back into the caller's context. Compiled
 * schemas and the modified mark are process-wide, and both are cleared through
 * platform::StateReset. Every failure while creating the file is written on the Errori tab instead
 * of producing a file.
 */
#include "docprint/ui/form_doc_xml.h"

#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ultima.h"
#include "docprint/codici_fe.h"
#include "docprint/dati_fe_vecchi.h"
#include "docprint/opzioni_fe.h"
#include "docprint/ui/pagina_dati_fe.h"
#include "docprint/ui/pagina_opzioni_fe.h"
#include "docprint/ui/pagina_xml_fe.h"
#include "docprint/ui/pulsanti_doc_xml.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "mail/archivio_fe.h"
#include "mail/ui/form_vs_xml3.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

using CacheSchemi = std::map<std::pair<QString, bool>, std::unique_ptr<SchemaFE>>;

// A single map for the whole process, keyed by schema folder and simplified flag. The StateReset
// is registered the first time it is used and empties the map on reset.
CacheSchemi& cacheSchemi()
{
    static const platform::StateReset reset{[] { cacheSchemi().clear(); }};
    static CacheSchemi cache;
    return cache;
}

// The schemas compile once per run.
const SchemaFE* schemaFE(const QString& cartella, bool semplificata, QString& errore)
{
    // operator[] adds an empty entry on first use. If loading fails the entry stays null, so the
    // next call tries again. errore is written only when a load is attempted.
    auto& s = cacheSchemi()[{cartella, semplificata}];
    if (!s)
        s = SchemaFE::carica(cartella, semplificata, errore);
    return s.get();
}

}  // namespace

namespace {

/// The windows' modified mark: clear when the program starts, set once a window has stored
/// its data into a document.
bool& segnoModificaFE()
{
    // Same reset pattern as the schema cache. segnaModificato raises this mark, and the
    // constructor carries it into each later window's modified flag.
    static const platform::StateReset reset{[] { segnoModificaFE() = false; }};
    static bool segno = false;
    return segno;
}

}  // namespace

// Both callbacks are checked for emptiness before use. A context left without them makes Anteprima
// and Cartella do nothing.
void ImpostaServiziCreazione(ContestoCreazioneFE& c)
{
    c.anteprima = [](const QString& fileXml, bool tabellare) {
        mail::ui::VisualizzaDocumentoElettronico(fileXml, tabellare, QString(), false, true);
    };
    c.esploraCartella = [](const QString& cartella) { report::EsploraCartella(cartella); };
}

// Window options are merged into m_c.opzioni before PreparaDatiFE runs, because the preparation
// reads them. costruisci must come before costruisciMenu, which attaches to its layout and clicks
// its buttons. aggiornaXml(false) runs while the dialog is still hidden, so a bad file raises no
// message at this point.
TFormDocXml::TFormDocXml(ContestoCreazioneFE contesto, QWidget* parent)
    : QDialog(parent), m_c(std::move(contesto))
{
    setObjectName(u"FormDocXml"_s);
    new shell::ui::ContrattoFinestra(this, u"FormDocXml"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa,
                                     u"vendite\\fattura_elettronica.html"_s);
    // A modification marked in an earlier window of this run keeps the document flagged.
    m_c.opzioni.modificato = m_c.opzioni.modificato || segnoModificaFE();
    const OpzioniFinestraFE& opzioni = opzioniFinestraFE();
    m_c.opzioni.mantieniTabelle = opzioni.CheckBox1_Parm;
    m_c.opzioni.tabelle = tabelleMantenuteFE();
    m_c.opzioni.ddt.LineeDdt = opzioni.CheckBox_LineeDdt;
    m_c.opzioni.ordiniDaRiferimenti = opzioni.CheckBox_DatiOrd;
    const EsitoPreparaFE e = PreparaDatiFE(m_dati, m_c.testata, m_c.righe, m_c.opzioni);
    if (e.risposte)
        m_c.testata.RISPOSTE3 = *e.risposte;
    MostraEsitoDatiFE(e.lettura);
    costruisci();
    costruisciMenu();
    m_pulsanti = new PulsantiDocXml(this);
    aggiornaTitolo();
    m_paginaParametri->mostra(opzioni);
    m_paginaDati->mostraOpzioni(opzioni);
    m_paginaXml->espandi(opzioni.CheckBox_Espandi);
    const QString nome = NomeNudo(m_c.documento.nfXml);
    (void)docstore::ControllaVersioneDatiSdI(m_c.testata.sDati_SdI.section(u'|', 0, 0));
    m_paginaAltri->mostra(
        DatiSdIDaTestata(m_c.testata), nome,
        {m_c.opzioni.modificabile, m_c.opzioni.tipoDocumento == 1, m_c.comandiRiservati});
    // This snapshot is what salvaNellaTestata compares against to tell whether the user touched
    // the SdI fields.
    m_paginaAltri->leggi(m_sdiMostrati);
    // The document's file is taken only if it exists under the year folder; otherwise the window
    // starts with no file.
    if (!nome.isEmpty()) {
        const QString cartellaAnno = mail::CartellaAnnoFE(m_c.cartellaXml, m_c.documento.anno);
        const QString percorso = PercorsoXmlDoc(m_c.cartellaXml, cartellaAnno + u'/', nome);
        if (QFileInfo::exists(percorso))
            m_fileXml = percorso;
    }
    mostraDati();
    if (e.cliente.dettaglioImpostato)
        m_paginaDati->impostaDettaglio(e.cliente.CheckBox_Dett);
    if (!e.ddt.didascalia.isEmpty())
        m_paginaDati->impostaDidascaliaDdt(e.ddt.didascalia);
    aggiornaXml(false);
    aggiornaDestinatario();
    m_errori->setPlainText(CaricaErroriXml(m_c.fileErrori, titoloErrori()).join(u'\n'));
    m_pulsanti->allegaCopiaCortesiaPreparata();
    // The window opens on the transmission progressive.
    if (auto* invio = m_paginaDati->findChild<QLineEdit*>(u"Ed_NumInvio1"_s);
        invio && m_c.opzioni.modificabile)
        invio->setFocus();
    if (const QScreen* schermo = screen())
        adattaAlloSchermo(schermo->availableGeometry());
}

// Example: an available area of 1366×728 bounds 1300×720 to 1300×680. expandedTo then keeps the
// result from falling below the layout's minimum.
void TFormDocXml::adattaAlloSchermo(const QRect& area)
{
    // Qt's own opening size stops at two thirds of the screen, too narrow for the blocks.
    const QSize voluta(1300, 720);
    resize(voluta.boundedTo(area.size() - QSize(24, 48)).expandedTo(minimumSizeHint()));
}

// Builds the recipient label, the file row with the Cartella button, six tabs and the bottom
// buttons, and wires them. The Dati page receives a copy of the header values it needs at
// construction, not the header itself.
void TFormDocXml::costruisci()
{
    auto* radice = new QVBoxLayout(this);
    m_destinatario = new QLabel(this);
    m_destinatario->setObjectName(u"Label_Destinatario"_s);
    m_destinatario->setTextFormat(Qt::PlainText);
    radice->addWidget(m_destinatario);
    auto* rigaXml = new QHBoxLayout;
    m_etichettaXml = new QLabel(this);
    m_etichettaXml->setObjectName(u"Label19"_s);
    m_nomeXml = new QLineEdit(this);
    m_nomeXml->setObjectName(u"Edit_NfXml1"_s);
    m_nomeXml->setReadOnly(true);
    m_percorsoXml = new QLineEdit(this);
    m_percorsoXml->setObjectName(u"Edit_FileXml"_s);
    m_percorsoXml->setReadOnly(true);
    m_percorsoXml->setToolTip(u"File Xml del documento"_s);
    m_apriCartella = base::ui::makeButton(this, u"Button_ApriCart"_s, u"Cartella"_s);
    m_apriCartella->setToolTip(u"Apre la cartella del file Xml"_s);
    m_apriCartella->setAutoDefault(false);
    rigaXml->addWidget(m_etichettaXml);
    rigaXml->addWidget(m_nomeXml, 1);
    rigaXml->addWidget(m_percorsoXml, 2);
    rigaXml->addWidget(m_apriCartella);
    radice->addLayout(rigaXml);
    connect(m_apriCartella, &QPushButton::clicked, this, [this] {
        if (m_c.esploraCartella && !m_fileXml.isEmpty())
            m_c.esploraCartella(QFileInfo(m_fileXml).absolutePath());
    });
    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    DocumentoPaginaDatiFE doc;
    doc.semplificata = m_c.testata.FE_SemplificataOk;
    doc.notaCredito = m_c.testata.NotaCreditoOk;
    doc.totaleRitenuta = m_c.testata.TotaleRitAcc;
    doc.totaleContributi = m_c.testata.TotaleContrb;
    // The Dati page gets this flag only when TpContributi_123 is 3 and PercContrb3 is negative.
    doc.enasarcoTrattenuto = m_c.testata.TpContributi_123 == 3 && m_c.testata.PercContrb3 < 0;
    doc.periodo = m_c.opzioni.periodo;
    doc.modificabile = m_c.opzioni.modificabile;
    doc.comandiRiservati = m_c.comandiRiservati;
    doc.nomeXmlAnnoSerie = m_c.nomeXml && m_c.nomeXml->NomeXmlAnnoSerieOk;
    m_paginaDati = new PaginaDatiFE(doc, m_pagine);
    m_pagine->addTab(m_paginaDati, u"Dati"_s);

    m_errori = new QPlainTextEdit(m_pagine);
    m_errori->setObjectName(u"Memo_Err"_s);
    m_errori->setReadOnly(true);
    m_pagine->addTab(m_errori, u"Errori"_s);
    m_paginaXml = new PaginaXmlFE(m_pagine);
    m_pagine->addTab(m_paginaXml, u"Xml"_s);
    m_paginaTesto = new PaginaTestoFE(m_pagine);
    m_pagine->addTab(m_paginaTesto, u"Testo"_s);
    m_paginaParametri = new PaginaParametriFE(m_pagine);
    m_pagine->addTab(m_paginaParametri, u"Parametri"_s);
    m_paginaAltri = new PaginaAltriDatiFE(m_pagine);
    m_pagine->addTab(m_paginaAltri, u"Altri Dati"_s);
    radice->addWidget(m_pagine);

    auto* pulsanti = new QHBoxLayout;
    m_creaXml = base::ui::makeButton(this, u"BitBtn1_CreaXml"_s, u"Crea &XML"_s);
    m_bloccata = base::ui::makeButton(this, u"BitBtn1_BlocXml"_s, u"Bloccata"_s);
    m_bloccata->setToolTip(u"Fattura incompleta (Bloccare la creazione del file XML)"_s);
    m_anteprima = base::ui::makeButton(this, u"Button_StXml"_s, u"Anteprima"_s);
    m_copia = base::ui::makeButton(this, u"Button_copy2"_s, u"Copia xml"_s);
    m_copia->setToolTip(u"Copia negli appunti il percorso del file Xml"_s);
    m_controlla = base::ui::makeButton(this, u"Button_contr1"_s, u"Controlla"_s);
    m_controlla->setToolTip(u"Controlla il file Xml con lo schema ufficiale"_s);
    m_calcola = base::ui::makeButton(this, u"Button_Calc"_s, u"Calcola Bollo"_s);
    m_calcola->setToolTip(u"Calcola il bollo virtuale in base alla soglia dei parametri"_s);
    // Calcola Bollo works only on a modifiable document whose bollo settings enable it.
    m_calcola->setEnabled(m_c.opzioni.modificabile && m_c.bollo.bollo);
    m_chiudi = base::ui::makeButton(this, u"BitBtn2"_s, u"Chiudi"_s);
    for (QPushButton* b :
         {m_creaXml, m_bloccata, m_anteprima, m_copia, m_controlla, m_calcola, m_chiudi}) {
        // Enter in a field must not create the file.
        b->setAutoDefault(false);
        pulsanti->addWidget(b);
    }
    radice->addLayout(pulsanti);
    connect(m_creaXml, &QPushButton::clicked, this, &TFormDocXml::CreaXml);
    connect(m_bloccata, &QPushButton::clicked, this,
            [this] { m_pagine->setCurrentWidget(m_paginaAltri); });
    connect(m_anteprima, &QPushButton::clicked, this, [this] {
        OpzioniFinestraFE o;
        m_paginaParametri->leggi(o);
        if (m_c.anteprima && !m_fileXml.isEmpty())
            m_c.anteprima(m_fileXml, o.RadioGroup_Antpr == 1);
    });
    connect(m_copia, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_fileXml); });
    connect(m_controlla, &QPushButton::clicked, this, &TFormDocXml::controlla);
    connect(m_calcola, &QPushButton::clicked, this, &TFormDocXml::CalcolaBollo);
    connect(m_chiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Changes on Altri Dati and on Dati only refresh buttons and title. A change of parameters
    // reloads the file view, because Controlla's visibility depends on RadioGroup_Link.
    connect(m_paginaAltri, &PaginaAltriDatiFE::bloccoCambiato, this, &TFormDocXml::aggiornaBlocchi);
    connect(m_paginaParametri, &PaginaParametriFE::cambiata, this, [this] { aggiornaXml(false); });
    connect(m_paginaDati, &PaginaDatiFE::cambiata, this, &TFormDocXml::aggiornaBlocchi);
    if (auto* fisica = m_paginaDati->findChild<QCheckBox*>(u"CheckBox_Fis6"_s))
        connect(fisica, &QCheckBox::toggled, this, &TFormDocXml::aggiornaDestinatario);
}

void TFormDocXml::mostraDati()
{
    m_paginaDati->mostra(m_dati);
    aggiornaBlocchi();
}

void TFormDocXml::leggiDati()
{
    m_paginaDati->leggi(m_dati);
}

// Runs both before and after the menu and PulsantiDocXml exist, so each of them is touched only
// once it is set.
void TFormDocXml::aggiornaBlocchi()
{
    const bool bloccata = m_paginaAltri->bloccata();
    aggiornaCreaXml();
    m_bloccata->setVisible(bloccata);
    m_controlla->setEnabled(!bloccata);
    if (m_azioneCrea)
        m_azioneControlla->setEnabled(!bloccata);
    if (m_pulsanti)
        m_pulsanti->aggiorna();
    aggiornaTitolo();
}

// Example: a modifiable invoice of type 1 that is not blocked shows Crea XML. A protected one that
// already has its file shows it only in modo 1. isVisibleTo is used because the dialog may not be
// shown yet, when isVisible would be false.
void TFormDocXml::aggiornaCreaXml()
{
    // A protected document whose file is there is made again only from the printing dialog.
    const bool protettaConFile = !m_c.opzioni.modificabile && !m_fileXml.isEmpty();
    m_creaXml->setVisible(m_c.opzioni.tipoDocumento == 1 && !m_paginaAltri->bloccata() &&
                          (!protettaConFile || m_c.modo == 1));
    if (m_azioneCrea)
        m_azioneCrea->setVisible(m_creaXml->isVisibleTo(this));
}

// Setting both flags lets this window's title show the mark now and lets later windows start
// marked.
void TFormDocXml::segnaModificato()
{
    m_c.opzioni.modificato = true;
    segnoModificaFE() = true;
    aggiornaTitolo();
}

// Writes the window's data and SdI fields into m_c.testata. This happens only when conclusione
// calls it for a modifiable document in modo 0 or 1.
void TFormDocXml::salvaNellaTestata()
{
    const bool dati = SalvaDatiCreazioneFE(m_dati, m_c.testata, m_c.opzioni.periodo);
    DatiSdIFE sdi;
    m_paginaAltri->leggi(sdi);
    // Fields left as shown keep the stored string, also one of a version the window cannot read.
    bool cambiato = false;
    if (sdi.valori == m_sdiMostrati.valori && sdi.bloccata == m_sdiMostrati.bloccata) {
        // The state is clamped to fit the header's byte: 300 is stored as 255 and -4 as 0.
        const auto stato = std::uint8_t(std::clamp(sdi.StatoFE, 0, 255));
        cambiato = stato != m_c.testata.StatoFE;
        m_c.testata.StatoFE = stato;
    } else {
        cambiato = SalvaDatiSdIFE(sdi, m_c.testata);
    }
    // Unchanged data leave the mark alone, and with it the later openings' questions.
    if (cambiato || dati)
        segnaModificato();
    // An empty name from Altri Dati leaves the header's stored file name as it was.
    const QString nome = NomeNudo(m_paginaAltri->nomeXmlDaSalvare());
    if (!nome.isEmpty())
        m_c.testata.nf_Xml = nome;
}

// A private person shows as surname and name in blue; otherwise the customer's raw name shows in
// maroon.
void TFormDocXml::aggiornaDestinatario()
{
    const auto* fisica = m_paginaDati->findChild<QCheckBox*>(u"CheckBox_Fis6"_s);
    QString testo;
    if (fisica && fisica->isChecked()) {
        QString primo;
        QString resto;
        docstore::NomeCognomeDestinatario(m_c.testata, primo, resto);
        testo = u"Cognome: "_s + primo + u"      Nome: "_s + resto;
    } else {
        testo = docstore::NomeClienteDocGrezzo(m_c.testata);
    }
    // The label has no buddy, so an "&" in the name shows as it is.
    m_destinatario->setText(testo);
    m_destinatario->setStyleSheet(fisica && fisica->isChecked() ? u"color: blue;"_s
                                                                : u"color: maroon;"_s);
}

// The same string titles the window and the stored error list.
QString TFormDocXml::titoloErrori() const
{
    return base::AggiungiPrefissoTitolo(u"Documento Elettronico in formato Xml -> "_s +
                                        m_c.descrizione);
}

// Returns early when called before costruisci has made the buttons. Chiudi reads "Annulla" only
// when there are changes and a shown Button_Salva exists among the children, and the menu item
// follows the same text.
void TFormDocXml::aggiornaTitolo()
{
    if (!m_chiudi)
        return;
    QString segni;
    if (!m_c.opzioni.modificabile)
        segni = u" <<<Doc. Protetto>>>"_s;
    else if (m_c.opzioni.modificato)
        segni = u" [modific.]"_s;
    setWindowTitle(titoloErrori() + segni);
    const auto* salva = findChild<QPushButton*>(u"Button_Salva"_s);
    m_chiudi->setText(m_c.opzioni.modificato && salva && !salva->isHidden() ? u"Annulla"_s
                                                                            : u"Chiudi"_s);
    if (auto* voce = findChild<QAction*>(u"Action_Chiudi"_s))
        voce->setText(m_chiudi->text() + u" ed Esci"_s);
}

// Must run after costruisci: it uses the dialog's layout and the buttons it created. The final
// aggiornaBlocchi brings the new actions in line with the buttons.
void TFormDocXml::costruisciMenu()
{
    auto* barra = new QMenuBar(this);
    barra->setObjectName(u"MainMenu1"_s);
    layout()->setMenuBar(barra);
    // Creates a named menu item and connects it to fai; the item is returned so callers can enable
    // or hide it.
    auto azione = [this](QMenu* menu, const QString& nome, const QString& testo, auto&& fai) {
        QAction* a = menu->addAction(testo);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, fai);
        return a;
    };
    QMenu* file = barra->addMenu(u"&File"_s);
    m_azioneCrea = azione(file, u"Action_CreaXml"_s, u"Crea &XML"_s, [this] { CreaXml(); });
    file->addSeparator();
    azione(file, u"Action_Chiudi"_s, u"Chiudi ed Esci"_s, [this] { reject(); });
    QMenu* modifica = barra->addMenu(u"&Modifica"_s);
    QAction* predefiniti =
        azione(modifica, u"Action_SalvaDefault"_s, u"Salva Dati Fattura FE in Default"_s,
               [this] { salvaDefault(); });
    predefiniti->setEnabled(!m_c.fileDefault.isEmpty());
    QMenu* vedi = barra->addMenu(u"&Visualizza"_s);
    m_azioneAnteprima =
        azione(vedi, u"Action_Anteprima"_s, u"Anteprima"_s, [this] { m_anteprima->click(); });
    vedi->addSeparator();
    azione(vedi, u"Action_PaginaDati"_s, u"Dati"_s, [this] { m_pagine->setCurrentIndex(0); });
    azione(vedi, u"Action_PaginaErrori"_s, u"Errori"_s,
           [this] { m_pagine->setCurrentWidget(m_errori); });
    azione(vedi, u"Action_PaginaXml"_s, u"Xml"_s,
           [this] { m_pagine->setCurrentWidget(m_paginaXml); });
    azione(vedi, u"Action_PaginaTesto"_s, u"Testo"_s,
           [this] { m_pagine->setCurrentWidget(m_paginaTesto); });
    QMenu* utilita = barra->addMenu(u"&Utilità"_s);
    m_azioneControlla =
        azione(utilita, u"Action_Controlla"_s, u"Controlla"_s, [this] { controlla(); });
    m_azioneCopia =
        azione(utilita, u"Action_Copia"_s, u"Copia xml"_s, [this] { m_copia->click(); });
    // The data are read from the pages first and shown again after the import, so values typed but
    // not yet read are neither lost nor overwritten.
    QAction* importa =
        azione(utilita, u"Action_ImportaPag"_s, u"Importa scadenze dal documento"_s, [this] {
            leggiDati();
            const EsitoPagamentiFE e = ImportaPagamentiDoc(
                m_dati, m_c.testata, m_c.opzioni.totaleConIva, m_c.opzioni.banca, false);
            mostraDati();
            base::MessaggioTr(MessaggioPagamentiFE(e));
        });
    importa->setEnabled(m_c.opzioni.modificabile);
    azione(vedi, u"Action_PaginaParametri"_s, u"Parametri"_s,
           [this] { m_pagine->setCurrentWidget(m_paginaParametri); });
    azione(vedi, u"Action_PaginaAltriDati"_s, u"Altri Dati"_s,
           [this] { m_pagine->setCurrentWidget(m_paginaAltri); });
    QMenu* aiuto = barra->addMenu(u"&Help"_s);
    azione(aiuto, u"Action_Help"_s, u"Help"_s,
           [] { shell::apriAiuto(u"vendite\\fattura_elettronica.html"_s); });
    aggiornaBlocchi();
}

// Refreshes everything that depends on the file: the Xml and Testo pages, the path fields and the
// buttons. segnala true forces a message on a bad file even before the dialog shows.
void TFormDocXml::aggiornaXml(bool segnala)
{
    // A file deleted or moved since it was named is no longer the document's file.
    if (!m_fileXml.isEmpty() && !QFileInfo::exists(m_fileXml))
        m_fileXml.clear();
    QByteArray xml;
    bool letto = false;
    if (!m_fileXml.isEmpty()) {
        QFile f(m_fileXml);
        letto = f.open(QIODevice::ReadOnly);
        if (letto)
            xml = f.readAll();
    }
    const bool presente = !m_fileXml.isEmpty();
    QString errore;
    // Once the window shows, every refresh tells of a file it cannot open or read.
    if (presente && (!letto || !m_paginaXml->carica(xml, &errore)) && (segnala || isVisible()))
        base::ErroreTrPiu(u"Nella lettura del file Xml "_s, m_fileXml);
    // A file that opens but does not parse is left to PaginaXmlFE::carica; only a missing or
    // unreadable file clears the page here.
    if (!presente || !letto)
        m_paginaXml->svuota();
    m_paginaTesto->carica(xml);
    const QString nomeFile = presente ? QFileInfo(m_fileXml).fileName() : QString();
    m_paginaAltri->mostraNomeXml(nomeFile);
    m_percorsoXml->setText(presente ? m_fileXml : QString());
    m_percorsoXml->setVisible(presente);
    m_apriCartella->setVisible(presente);
    // From the printing dialog the field tells which document the window is on.
    const bool descrizione = m_c.modo == 1;
    m_nomeXml->setText(descrizione ? m_c.descrizione : nomeFile);
    m_nomeXml->setStyleSheet(descrizione ? u"color: red;"_s : u"color: blue;"_s);
    m_etichettaXml->setText(u"Dati aggiuntivi relativi al documento elettronico  "_s + nomeFile);
    m_etichettaXml->setToolTip(u"Documento elettronico  "_s +
                               QFileInfo(m_c.documento.nfXml).fileName());
    OpzioniFinestraFE o;
    m_paginaParametri->leggi(o);
    m_anteprima->setVisible(presente);
    m_copia->setVisible(presente);
    // Controlla also needs an invoice of type 1 and a RadioGroup_Link other than 3.
    m_controlla->setVisible(presente && m_c.opzioni.tipoDocumento == 1 && o.RadioGroup_Link != 3);
    m_azioneAnteprima->setVisible(presente);
    m_azioneCopia->setVisible(presente);
    m_azioneControlla->setVisible(m_controlla->isVisibleTo(this));
    aggiornaCreaXml();
    if (m_pulsanti)
        m_pulsanti->aggiorna();
}

// If the schema cannot load, its single load error takes the place of the validation list.
// Problems replace the Errori text and bring that tab forward, while success only shows a message.
void TFormDocXml::controlla()
{
    if (m_fileXml.isEmpty() || m_paginaAltri->bloccata())
        return;
    QFile f(m_fileXml);
    if (!f.open(QIODevice::ReadOnly)) {
        base::ErroreTrPiu(u"Nella lettura del file Xml "_s, m_fileXml);
        return;
    }
    QString errore;
    const SchemaFE* schema = schemaFE(m_c.cartellaSchemi, m_c.testata.FE_SemplificataOk, errore);
    const QStringList errori = schema ? schema->valida(f.readAll()) : QStringList{errore};
    if (errori.isEmpty()) {
        base::MessaggioTr(u"Il file Xml è conforme allo schema ufficiale"_s);
        return;
    }
    m_errori->setPlainText(errori.join(u'\n'));
    m_pagine->setCurrentWidget(m_errori);
}

// Answering no about cells still being edited cancels the save.
void TFormDocXml::salvaDefault()
{
    if (!base::ui::confermaCelleAperte(this))
        return;
    leggiDati();
    if (!SalvaDefaultFE(m_c.fileDefault, m_dati, m_c.opzioni.periodo))
        base::ErroreTrPiu(u"Errore nel salvataggio di "_s, m_c.fileDefault);
}

// The pages are refreshed and the document marked only when the calculation changed something; an
// error leaves both as they were.
void TFormDocXml::CalcolaBollo()
{
    leggiDati();
    const EsitoBolloDocumentoFE e =
        CalcolaBolloDocumentoFE(m_dati, m_c.testata, m_c.righe, m_c.opzioni.modificabile, m_c.bollo,
                                m_c.totali, m_c.opzioni.banca);
    if (!e.errore.isEmpty()) {
        base::MostraErrore(e.errore);
        return;
    }
    if (!e.modificato)
        return;
    mostraDati();
    segnaModificato();
}

OpzioniRitenutaFE TFormDocXml::opzioniRitenuta() const
{
    OpzioniFinestraFE o;
    m_paginaParametri->leggi(o);
    return {o.RadioGroup_Enasarco, m_c.totali.IvaNegativaOk};
}

OpzioniIvaFE TFormDocXml::opzioniIva() const
{
    const bool opzioneNatura = docstore::stato().impostazioni.opzioneNaturaIva;
    OpzioniFinestraFE o;
    m_paginaParametri->leggi(o);
    return {m_c.totali,
            [opzioneNatura](double iva) { return docstore::NaturaCodiceIva(iva, opzioneNatura); },
            !o.CheckBox_ContrNatura};
}

// Prefers the context's callback, fed with the number typed on the Dati page, over the fixed
// progressive in the options.
QString TFormDocXml::progressivoInvio() const
{
    return m_c.progressivoInvio ? m_c.progressivoInvio(m_paginaDati->numeroInvio())
                                : m_c.opzioni.progressivoInvio;
}

// Without name data, the new name PulsantiDocXml prepared wins over the document's own. With name
// data, the current header name, file progressive and transmission progressive replace the stored
// ones before the name is built.
QString TFormDocXml::nomeXmlCorrente() const
{
    if (!m_c.nomeXml)
        return m_c.pulsanti.nomeXmlNuovo.isEmpty() ? m_c.documento.nfXml
                                                   : m_c.pulsanti.nomeXmlNuovo;
    DatiNomeXml n = *m_c.nomeXml;
    n.nf_Xml = m_c.testata.nf_Xml;
    n.Ed_ProgrFile1 = m_dati.Ed_ProgrFile1;
    n.progressivoInvio = progressivoInvio();
    return NomeFileXmlDoc(n, false);
}

void TFormDocXml::CreaXml()
{
    if (!base::ui::confermaCelleAperte(this))
        return;
    // The number names the file: one that does not read makes none.
    if (!m_paginaDati->prendiNumeroInvio())
        return;
    leggiDati();
    // A firm file that did not read would give an invoice without its supplier, or with a
    // default in place of what the firm typed.
    if (!m_c.erroreDitta.isEmpty()) {
        m_errori->setPlainText(m_c.erroreDitta);
        m_pagine->setCurrentWidget(m_errori);
        base::MostraErrore(m_c.erroreDitta);
        return;
    }
    QString errore;
    const SchemaFE* schema = schemaFE(m_c.cartellaSchemi, m_c.testata.FE_SemplificataOk, errore);
    if (!schema) {
        m_errori->setPlainText(errore);
        m_pagine->setCurrentWidget(m_errori);
        base::MostraErrore(errore);
        return;
    }
    FatturaFE f =
        FatturaDaDocumento(m_c.testata, m_c.righe, m_dati, m_c.ditta, m_c.cliente, m_c.data,
                           m_c.numero, m_c.opzioni.tipiRiga, opzioniRitenuta(), opzioniIva());
    // An empty file progressive takes the one of SpinEdit_Inv's number, for the name and the
    // transmission alike.
    const QString progressivo = progressivoInvio();
    if (f.progressivoInvio.isEmpty())
        f.progressivoInvio = progressivo;
    OpzioniFinestraFE o;
    m_paginaParametri->leggi(o);
    if (o.CheckBox_CausaleAgg && !base::TogliSpazi(o.Ed_CausaleAgg).isEmpty())
        f.causali.append(o.Ed_CausaleAgg.trimmed());
    // A date or number typed that does not read stops the file whatever the checks ticked:
    // the file would carry another value or none.
    if (const QStringList testi = ControllaTestiFE(m_dati, m_c.testata.FE_SemplificataOk);
        !testi.isEmpty()) {
        m_errori->setPlainText(testi.join(u'\n'));
        m_pagine->setCurrentWidget(m_errori);
        return;
    }
    // When the invoice checks fail, schema validation of the would-be XML and the coherence checks
    // are added, so every problem shows at once.
    if (QStringList problemi = ControllaFatturaFE(f, o); !problemi.isEmpty()) {
        problemi += schema->valida(ScriviFatturaPA(f)) + ControlliCoerenzaFE(f);
        m_errori->setPlainText(problemi.join(u'\n'));
        m_pagine->setCurrentWidget(m_errori);
        return;
    }
    // The name is set before archiving so that ArchiviaFatturaPA writes the file under it.
    if (m_c.nomeXml)
        m_c.documento.nfXml = nomeXmlCorrente();
    const platform::Result allegati = AllegatiDaDati(
        m_dati, mail::CartellaAnnoFE(m_c.cartellaXml, m_c.documento.anno), f.allegati);
    if (!allegati) {
        m_errori->setPlainText(allegati.message);
        m_pagine->setCurrentWidget(m_errori);
        return;
    }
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
    // A name already stored in the header is kept.
    if (m_c.testata.nf_Xml.trimmed().isEmpty())
        m_c.testata.nf_Xml = m_c.documento.nfXml;
    aggiornaXml(true);
    // What the file leaves out of the window's data is said with the file made.
    const QStringList note = NoteFatturaFE(f, o);
    base::MessaggioTrPiu(
        u"Creato il file "_s,
        e.percorso + (note.isEmpty() ? QString() : u"\r\n"_s + note.join(u"\r\n"_s)));
    // A RadioGroup_Antpr of 2 opens no preview, and 1 asks for the tabular one.
    if (m_c.anteprima && o.RadioGroup_Antpr != 2)
        m_c.anteprima(m_fileXml, o.RadioGroup_Antpr == 1);
}

// Chiudi, Esc and the menu all pass through here, so none of them closes while a cell is still
// being edited unless confirmed.
void TFormDocXml::reject()
{
    if (base::ui::confermaCelleAperte(this))
        QDialog::reject();
}

// Runs after exec however the dialog closed. Options are written to the workstation file only when
// they differ from those the window opened with. The header is updated only in modo 0 or 1 on a
// modifiable document. The error list is saved without blank lines.
void TFormDocXml::conclusione()
{
    leggiDati();
    OpzioniFinestraFE& opzioni = opzioniFinestraFE();
    const OpzioniFinestraFE prima = opzioni;
    m_paginaParametri->leggi(opzioni);
    m_paginaDati->leggiOpzioni(opzioni);
    opzioni.CheckBox_Espandi = m_paginaXml->espanso();
    // Unchanged options leave the workstation's file alone.
    if (OpzioniFEDiverse(prima, opzioni) &&
        !base::updateUltima([&opzioni](base::Ultima& u) { ScriviOpzioniFE(opzioni, u); }))
        base::ErroreTr(u"Nel salvataggio dati"_s);
    if (m_c.modo == 0 || m_c.modo == 1)
        tabelleMantenuteFE() = TabelleDaMantenere(m_dati);
    if ((m_c.modo == 0 || m_c.modo == 1) && m_c.opzioni.modificabile) {
        salvaNellaTestata();
    }
    if (!m_c.fileErrori.isEmpty() &&
        !SalvaErroriXml(m_c.fileErrori, titoloErrori(),
                        m_errori->toPlainText().split(u'\n', Qt::SkipEmptyParts)))
        base::ErroreTrPiu(u"Errore nel salvataggio di "_s, m_c.fileErrori);
}

// modo 9 opens no window: it only converts the old data file into testata.sFattutaPa and returns
// whether that worked. Otherwise the dialog gets its own copy of the context, and its header is
// copied back after every run, even one closed without a file. The result tells whether a file was
// created.
bool ApriCreazioneFE(ContestoCreazioneFE& contesto)
{
    try {
        if (contesto.modo == 9) {
            QString dati;
            LetturaDatiFEVecchi lettura;
            if (!ConvertiDatiFEVecchi(contesto.fileDatiVecchi, contesto.opzioni.periodo, dati,
                                      &lettura))
                return false;
            MostraEsitoDatiFE({false, lettura.datiErrati, {}});
            contesto.testata.sFattutaPa = dati;
            return true;
        }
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
