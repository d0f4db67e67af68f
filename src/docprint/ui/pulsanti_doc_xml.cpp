/*
 * Adds signing, sending, saving, printing, detail, unlocking and courtesy-PDF commands to the XML
 * creation window, both as buttons placed just before its "Chiudi" button and as items in menus
 * found by their caption. Most commands call a service held in the window's context (m_c.pulsanti)
 * and do nothing when that service is unset; a button and the menu item for the same command share
 * one slot. aggiorna feeds the window's options, pages and context into CalcolaPulsantiFE and
 * copies the resulting visibility and captions onto buttons and items alike, so it has to run
 * again whenever those inputs change. Signing, sending and unlocking end by refreshing the
 * window's XML through aggiornaXml(false).
 */
#include "docprint/ui/pulsanti_doc_xml.h"

#include "base/messaggi.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/griglia_modificabile.h"
#include "docprint/blocchi_dati_fe.h"
#include "docprint/pulsanti_fe.h"
#include "docprint/ui/form_dettaglio_fe.h"
#include "docprint/ui/form_doc_xml.h"
#include "docprint/ui/pagina_dati_fe.h"
#include "docprint/ui/pagina_opzioni_fe.h"
#include "mail/archivio_fe.h"
#include "platform/paths.h"
#include "report/scelta_file.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// Matches the caption exactly, "&" mnemonic included, among the top-level menus of the bar named
// "MainMenu1"; returns null when the bar or the menu is missing, so every caller checks before
// inserting.
QMenu* menu(QWidget* finestra, const QString& titolo)
{
    if (auto* barra = finestra->findChild<QMenuBar*>(u"MainMenu1"_s)) {
        for (QAction* a : barra->actions()) {
            if (a->menu() && a->text() == titolo)
                return a->menu();
        }
    }
    return nullptr;
}

// The action is owned by padre and deleted with it; its object name makes it findable by name, the
// way Action_Chiudi is looked up below.
QAction* voce(QObject* padre, const QString& nome, const QString& testo)
{
    auto* a = new QAction(testo, padre);
    a->setObjectName(nome);
    return a;
}

}  // namespace

// Parented to the window, so it lives as long as the window does. The window's layout, m_chiudi,
// m_calcola, pages and context must already exist, because the constructor and the closing
// aggiorna read all of them.
PulsantiDocXml::PulsantiDocXml(TFormDocXml* finestra) : QObject(finestra), m_f(finestra)
{
    setObjectName(u"PulsantiDocXml"_s);
    m_firma = base::ui::makeButton(m_f, u"Button_Firma"_s, u"Firma digitale"_s);
    m_firma->setToolTip(u"Firma digitale del file Xml"_s);
    m_pec = base::ui::makeButton(m_f, u"Button_pec"_s, u"Invio -> pec"_s);
    m_allegaPdf = base::ui::makeButton(m_f, u"Button_AllPdf"_s, u"Allega PDF"_s);
    m_allegaPdf->setToolTip(u"Allega la copia di cortesia in PDF"_s);
    m_dettaglio = base::ui::makeButton(m_f, u"Button_Dett"_s, u"&Dettaglio"_s);
    m_dettaglio->setToolTip(u"Righe del documento come le riporta il file Xml"_s);
    m_salva = base::ui::makeButton(m_f, u"Button_Salva"_s, u"Salva doc."_s);
    m_salva->setToolTip(u"Salva i dati della fattura elettronica nel documento"_s);
    m_stampa = base::ui::makeButton(m_f, u"BitBtn_St"_s, u"Stampa"_s);
    m_stampa->setToolTip(u"Stampa il documento"_s);

    // The row that holds "Chiudi": the new buttons go just before it.
    auto* radice = qobject_cast<QBoxLayout*>(m_f->layout());
    // Searches only the direct child layouts of the root box layout for the row holding m_chiudi;
    // if the root is not a box layout, the search is skipped.
    for (int i = 0; radice && i < radice->count(); ++i) {
        auto* riga = qobject_cast<QBoxLayout*>(radice->itemAt(i)->layout());
        if (!riga || riga->indexOf(m_f->m_chiudi) < 0)
            continue;
        // Inserting at a growing index keeps the six buttons in list order, all before Chiudi:
        // with Chiudi at index 3 they take 3 to 8 and Chiudi moves to 9.
        int posto = riga->indexOf(m_f->m_chiudi);
        for (QPushButton* b : {m_firma, m_pec, m_allegaPdf, m_dettaglio, m_salva, m_stampa})
            riga->insertWidget(posto++, b);
        break;
    }
    // Made after "Chiudi", they would come after it on Tab: keep the row's order.
    QWidget* prima = m_f->m_calcola;
    // Chains the focus order from m_calcola through the six buttons to Chiudi, matching the
    // left-to-right order of the row.
    for (QPushButton* b :
         {m_firma, m_pec, m_allegaPdf, m_dettaglio, m_salva, m_stampa, m_f->m_chiudi}) {
        QWidget::setTabOrder(prima, b);
        prima = b;
    }
    connect(m_firma, &QPushButton::clicked, this, &PulsantiDocXml::firma);
    connect(m_pec, &QPushButton::clicked, this, &PulsantiDocXml::invia);
    connect(m_allegaPdf, &QPushButton::clicked, this, &PulsantiDocXml::allegaPdf);
    connect(m_dettaglio, &QPushButton::clicked, this, &PulsantiDocXml::dettaglio);
    connect(m_salva, &QPushButton::clicked, this, &PulsantiDocXml::salva);
    connect(m_stampa, &QPushButton::clicked, this, &PulsantiDocXml::stampa);

    // Menu items mirroring the buttons, plus Sblocca and the company data, which exist only as
    // menu items.
    m_azioneSalva = voce(m_f, u"Action_SalvaDoc"_s, u"Salva doc."_s);
    m_azioneStampa = voce(m_f, u"Action_Stampa"_s, u"Stampa"_s);
    m_azioneSblocca = voce(m_f, u"Action_Sblocca"_s, u"Sblocca"_s);
    m_azioneDettaglio = voce(m_f, u"Action_Dettaglio"_s, u"Dettaglio"_s);
    m_azioneFirma = voce(m_f, u"Action_Firma"_s, u"Firma digitale"_s);
    m_azionePec = voce(m_f, u"Action_Pec"_s, u"Invio -> pec"_s);
    m_azioneDitta = voce(m_f, u"Action_DatiDitta"_s, u"Dati Ditta Fattura Elettronica"_s);
    // Salva and Stampa go above the File menu's Action_Chiudi, followed by a separator; if that
    // action is not found, the null position makes Qt append them at the end instead.
    if (QMenu* file = menu(m_f, u"&File"_s)) {
        QAction* chiudi = m_f->findChild<QAction*>(u"Action_Chiudi"_s);
        file->insertAction(chiudi, m_azioneSalva);
        file->insertAction(chiudi, m_azioneStampa);
        file->insertSeparator(chiudi);
    }
    if (QMenu* modifica = menu(m_f, u"&Modifica"_s))
        modifica->addAction(m_azioneSblocca);
    if (QMenu* vedi = menu(m_f, u"&Visualizza"_s))
        vedi->addAction(m_azioneDettaglio);
    if (QMenu* utilita = menu(m_f, u"&Utilità"_s)) {
        utilita->addAction(m_azioneFirma);
        utilita->addAction(m_azionePec);
        utilita->addSeparator();
        utilita->addAction(m_azioneDitta);
    }
    connect(m_azioneSalva, &QAction::triggered, this, &PulsantiDocXml::salva);
    connect(m_azioneStampa, &QAction::triggered, this, &PulsantiDocXml::stampa);
    connect(m_azioneSblocca, &QAction::triggered, this, &PulsantiDocXml::sblocca);
    connect(m_azioneDettaglio, &QAction::triggered, this, &PulsantiDocXml::dettaglio);
    connect(m_azioneFirma, &QAction::triggered, this, &PulsantiDocXml::firma);
    connect(m_azionePec, &QAction::triggered, this, &PulsantiDocXml::invia);
    // The company-data item is enabled once, here, from whether datiDitta is set; aggiorna never
    // touches it.
    const ServiziPulsantiFE& s = m_f->m_c.pulsanti;
    m_azioneDitta->setEnabled(bool(s.datiDitta));
    connect(m_azioneDitta, &QAction::triggered, this, [this] {
        ContestoCreazioneFE& c = m_f->m_c;
        // Goes on only when datiDitta is set and returns true, and leggiDitta is available to read
        // the saved company back.
        if (!c.pulsanti.datiDitta || !c.pulsanti.datiDitta() || !c.leggiDitta)
            return;
        // The next "Crea XML" takes the data just saved, in the invoice and in its file name.
        const DittaLettaFE letta = c.leggiDitta();
        const DatiDittaFE& d = letta.dati;
        c.ditta = DittaDaDatiFE(d);
        // The read error is stored alongside the new data instead of stopping the update: the
        // company is replaced even when letta.errore is set.
        c.erroreDitta = letta.errore;
        // nomeXml is optional; when present, its country code and fiscal id follow the newly read
        // company.
        if (c.nomeXml) {
            c.nomeXml->codiceNazione = PaeseDitta(d);
            c.nomeXml->idFiscale = IdFiscaleDitta(d);
        }
    });
    // The first states are set only after every button and item exists, because aggiorna writes to
    // all of them.
    aggiorna();
}

// Gathers the PEC options from the parameters page, the lock and private-recipient state from the
// other pages, and the services' configuration flags, then lets CalcolaPulsantiFE decide which
// commands show and what the PEC button says.
void PulsantiDocXml::aggiorna()
{
    const ContestoCreazioneFE& c = m_f->m_c;
    const ServiziPulsantiFE& s = c.pulsanti;
    OpzioniFinestraFE o;
    m_f->m_paginaParametri->leggi(o);
    CondizioniPulsantiFE k;
    k.RadioGroup_pec = o.RadioGroup_pec;
    k.CheckBox_VisPec = o.CheckBox_VisPec;
    // The preview counts as visible as soon as the window holds an XML file path.
    k.anteprimaVisibile = !m_f->m_fileXml.isEmpty();
    k.pecConfigurata = s.pecConfigurata;
    k.firmaConfigurata = s.firmaConfigurata;
    k.tipoDocumento = c.opzioni.tipoDocumento;
    k.FirmaDigitaleFEOk = s.FirmaDigitaleFEOk;
    k.TrasmissioneSdIOk = s.TrasmissioneSdIOk;
    k.InvioPortaleFEOk = s.InvioPortaleFEOk;
    k.modo = c.modo;
    k.bloccata = m_f->m_paginaAltri->bloccata();
    k.versoPrivati = m_f->m_paginaDati->privati();
    k.modificabile = c.opzioni.modificabile;
    k.opzioneSblocca = s.opzioneSblocca;
    const StatoPulsantiFE stato = CalcolaPulsantiFE(k);

    // Visibility and captions come from stato, while enabled states come only from whether each
    // service is set.
    m_pec->setText(stato.testoPec);
    m_pec->setToolTip(stato.suggerimentoPec);
    m_azionePec->setText(stato.testoPec);
    m_pec->setVisible(stato.pec);
    m_firma->setVisible(stato.firma);
    m_azionePec->setVisible(stato.pec);
    m_azioneFirma->setVisible(stato.firma);
    // Each menu item copies its button's enabled state, so the button has to be set first.
    m_pec->setEnabled(bool(s.invia));
    m_azionePec->setEnabled(m_pec->isEnabled());
    m_firma->setEnabled(bool(s.firma));
    m_azioneFirma->setEnabled(m_firma->isEnabled());

    // Salva and Stampa share stato.salva for visibility; Salva is also disabled while the document
    // is not modifiable, while Stampa needs only its service.
    m_salva->setVisible(stato.salva);
    m_stampa->setVisible(stato.salva);
    m_azioneSalva->setVisible(stato.salva);
    m_azioneStampa->setVisible(stato.salva);
    m_salva->setEnabled(c.opzioni.modificabile && bool(s.salvaDocumento));
    m_azioneSalva->setEnabled(m_salva->isEnabled());
    m_stampa->setEnabled(bool(s.stampa));
    m_azioneStampa->setEnabled(m_stampa->isEnabled());
    // Sblocca has no button, so only the menu item follows stato.sblocca.
    m_azioneSblocca->setVisible(stato.sblocca);

    // The attachment needs the issued file in the year folder.
    const QString emesso =
        QDir(mail::CartellaAnnoFE(c.cartellaXml, c.documento.anno))
            .filePath(NomeNudo(c.testata.nf_Xml.trimmed().isEmpty() ? c.documento.nfXml
                                                                    : c.testata.nf_Xml) +
                      u".xml"_s);
    // The box as it stands: the window's data are read back only when they are used.
    const bool allegati = m_f->m_paginaDati->statoBlocchi().spunta(BloccoDatiFE::Allegati);
    // The header's nf_Xml wins unless it is blank after trimming: with nf_Xml "  ",
    // documento.nfXml names the file instead. The button shows only when the Allegati block is
    // ticked and platform::existsNoCase finds that name plus ".xml" in the year folder.
    m_allegaPdf->setVisible(allegati && platform::existsNoCase(emesso));
    // Enabled only while the document is modifiable, independently of whether the button is
    // visible.
    m_allegaPdf->setEnabled(c.opzioni.modificabile);
}

// Also stops when the button is hidden, so the menu item cannot sign while aggiorna hides the
// command. The service's result is dropped and the XML view is refreshed either way.
void PulsantiDocXml::firma()
{
    const auto& f = m_f->m_c.pulsanti.firma;
    if (!f || m_firma->isHidden())
        return;
    (void)f(nomeXmlFinestra());
    m_f->aggiornaXml(false);
}

// completeBaseName removes only the last suffix: "/fe/fattura.firmata.xml" gives
// "fattura.firmata".
QString PulsantiDocXml::nomeXmlFinestra() const
{
    // The file just created is not yet in the document the phases read.
    return m_f->m_fileXml.isEmpty() ? QString() : QFileInfo(m_f->m_fileXml).completeBaseName();
}

// Does nothing when the service is unset or the PEC button is hidden.
void PulsantiDocXml::invia()
{
    const ServiziPulsantiFE& s = m_f->m_c.pulsanti;
    if (!s.invia || m_pec->isHidden())
        return;
    // For the portal route the file path goes to the clipboard before the service runs, and the
    // message about the copied path appears only when the service reports success; on the other
    // route the service gets false and its result is dropped.
    if (s.InvioPortaleFEOk) {
        QGuiApplication::clipboard()->setText(m_f->m_fileXml);
        if (s.invia(true, nomeXmlFinestra()))
            base::MessaggioTrPiu(u"Percorso del file Xml copiato negli appunti: "_s,
                                 m_f->m_fileXml);
    } else {
        (void)s.invia(false, nomeXmlFinestra());
    }
    // The XML view is refreshed whatever the service returned.
    m_f->aggiornaXml(false);
}

// Stops unless the document is modifiable, the save service is set and confermaCelleAperte agrees.
void PulsantiDocXml::salva()
{
    ContestoCreazioneFE& c = m_f->m_c;
    if (!c.opzioni.modificabile || !c.pulsanti.salvaDocumento ||
        !base::ui::confermaCelleAperte(m_f))
        return;
    // leggiDati and salvaNellaTestata have to run before the service, which receives c.testata and
    // c.righe as they stand after them.
    m_f->leggiDati();
    m_f->salvaNellaTestata();
    if (!c.pulsanti.salvaDocumento(c.testata, c.righe))
        base::ErroreTr(u"Il documento non è stato salvato"_s);
}

// Only an unset service stops printing; the button's visibility is not checked.
void PulsantiDocXml::stampa()
{
    if (const auto& f = m_f->m_c.pulsanti.stampa)
        f();
}

// Rebuilds the invoice from the window's current fields on every call, so the detail shows edits
// not yet saved; no modifiability check is made.
void PulsantiDocXml::dettaglio()
{
    const ContestoCreazioneFE& c = m_f->m_c;
    m_f->leggiDati();
    const FatturaFE fattura =
        FatturaDaDocumento(c.testata, c.righe, m_f->m_dati, c.ditta, c.cliente, c.data, c.numero,
                           c.opzioni.tipiRiga, m_f->opzioniRitenuta(), m_f->opzioniIva());
    ApriDettaglioFE(fattura, c.descrizione, m_f);
}

// Requires, in this order: a locked document, a visible menu item, an editing-right service that
// is set and grants the right, and the user's confirmation.
void PulsantiDocXml::sblocca()
{
    ContestoCreazioneFE& c = m_f->m_c;
    if (c.opzioni.modificabile || !m_azioneSblocca->isVisible())
        return;
    if (!c.pulsanti.dirittoModifica || !c.pulsanti.dirittoModifica())
        return;
    if (!base::DomandaTr(u"Il documento è protetto. Confermi lo sblocco per modificarlo?"_s))
        return;
    // Once unlocked, the data page becomes editable, the fields are read and shown again, and the
    // other page is shown again with its own SdI data read back from it.
    c.opzioni.modificabile = true;
    m_f->m_paginaDati->impostaModificabile(true);
    m_f->leggiDati();
    m_f->mostraDati();
    DatiSdIFE sdi;
    m_f->m_paginaAltri->leggi(sdi);
    m_f->m_paginaAltri->mostra(sdi, NomeNudo(c.documento.nfXml),
                               {true, c.opzioni.tipoDocumento == 1, c.comandiRiservati});
    m_f->aggiornaXml(false);
}

// When prendiNumeroInvio fails, allega returns false before any folder is prepared or file is
// written.
bool PulsantiDocXml::allega(const QString& pdf)
{
    // The copy is named after the file's progressive, which may come from the number typed.
    if (!m_f->m_paginaDati->prendiNumeroInvio())
        return false;
    ContestoCreazioneFE& c = m_f->m_c;
    // When the year folder cannot be prepared, its path is reported and nothing is attached.
    const mail::CartellaFE cartella =
        mail::PreparaCartellaAnnoFE(c.cartellaXml, c.documento.anno, c.cartelleHelp, c.data);
    if (!cartella.ok) {
        base::ErroreTrPiu(u"Nella creazione della cartella "_s, cartella.percorso);
        return false;
    }
    // leggiDati before and mostraDati after enclose AllegaCopiaCortesia; mostraDati runs even when
    // the attachment fails, before the error is shown.
    m_f->leggiDati();
    // Named as "Crea XML" names the invoice: by the window's progressive as it stands now.
    const QString nomeXml = m_f->nomeXmlCorrente();
    const platform::Result r = AllegaCopiaCortesia(m_f->m_dati, pdf, cartella.percorso, nomeXml);
    m_f->mostraDati();
    if (!r) {
        // The error names the target file, the courtesy-copy name built from the same XML name
        // inside the year folder.
        base::ErroreTrPiu(u"Errore nel salvataggio di "_s,
                          QDir(cartella.percorso).filePath(NomeCopiaCortesia(nomeXml)));
        return false;
    }
    base::MessaggioTr(u"La Copia di cortesia in PDF è stata allegata"_s);
    return true;
}

// Acts only in mode 0 and only when pdfCortesia names an existing file; the result is dropped
// because allega reports its own errors.
void PulsantiDocXml::allegaCopiaCortesiaPreparata()
{
    const QString& pdf = m_f->m_c.pulsanti.pdfCortesia;
    if (m_f->m_c.modo != 0 || pdf.isEmpty() || !QFileInfo(pdf).isFile())
        return;
    (void)allega(pdf);
}

// The picker opens in the folder of the prepared courtesy PDF, or with no folder when none is
// prepared; a program-supplied scegliPdf replaces the standard file dialog, and an empty result,
// such as a cancel, attaches nothing.
void PulsantiDocXml::allegaPdf()
{
    const ContestoCreazioneFE& c = m_f->m_c;
    if (!c.opzioni.modificabile)
        return;
    const QString cartella =
        c.pulsanti.pdfCortesia.isEmpty() ? QString() : QFileInfo(c.pulsanti.pdfCortesia).path();
    QString pdf;
    if (c.pulsanti.scegliPdf)
        pdf = c.pulsanti.scegliPdf(cartella);
    else if (report::ScegliFileApri(u"Copia di cortesia in PDF"_s, QString(), cartella, u"*"_s,
                                    u"File PDF|*.pdf"_s))
        pdf = report::statoSceltaFile().FileScelto;
    if (!pdf.isEmpty())
        (void)allega(pdf);
}

}  // namespace docprint::ui
