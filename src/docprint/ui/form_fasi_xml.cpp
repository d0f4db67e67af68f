/*
 * Runs the electronic invoice's later phases: signing the XML or the index (modes 1, 3 and 4), the
 * time stamp (5), the certified-mail sending to the exchange system (2, 3 and 8), and the settings
 * of signing (6) and sending (7). ApriFasiFatturaElettronica builds the window from a
 * ContestoFasiFE, whose services ImpostaServiziFasi fills, and acts on its results once the window
 * is gone. The window loads ParametriFasiFE from the context's file and shows them. Every change
 * to an option or a path is copied back into m_parametri by leggiControlli, and then aggiorna
 * redraws the buttons, captions and visibility from m_parametri and the mode. Editing is allowed
 * only after abilitaModifiche, or from the start in the settings modes; salvaModifiche writes the
 * file and reject offers to save unsaved rows.
 */
#include "docprint/ui/form_fasi_xml.h"

#include "base/domanda.h"
#include "base/impostazioni_condivise.h"
#include "base/messaggi.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/testo_rtf.h"
#include "docprint/ui/form_fatt_st.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "mail/archivio_fe.h"
#include "mail/composizione_email.h"
#include "mail/ui/form_con_xml.h"
#include "mail/ui/form_email.h"
#include "platform/paths.h"
#include "report/scelta_file.h"
#include "shell/accessi.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// Modes 1 and 3 get the signing title, 4 the index signing, 5 the time stamp, and 6 and 7 the
// settings titles, which ignore documento. Every other mode gets the transmission title; aggiorna
// passes 2 for mode 3 while the sending page shows. documento is appended exactly as given.
QString titoloModo(int modo, const QString& documento)
{
    switch (modo) {
        case 1:
        case 3:
            return u"Fase 2 - Firma digitale del documento Xml"_s + documento;
        case 4:
            return u"Firma digitale del'Indice PdA "_s + documento;
        case 5:
            return u"Fase 5 - Marcatura Temporale del'Indice PdA "_s + documento;
        case 6:
            return u"Parametrizzazione della Firma digitale"_s;
        case 7:
            return u"Parametrizzazione dell’Invio tramite pec"_s;
        default:
            return u"Fase 3 - Trasmissione al SdI del documento"_s + documento;
    }
}

// A named line edit at least 40 average characters wide.
QLineEdit* campo(QWidget* parent, const QString& nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    // Paths and addresses are long: an exchange address shows whole.
    e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 40);
    return e;
}

// A named radio button with no group of its own: radio buttons under the same parent exclude each
// other, so the two signing options form one group and the three sending options another.
QRadioButton* opzione(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* r = new QRadioButton(testo, parent);
    r->setObjectName(nome);
    return r;
}

// The shared settings' line that keeps the exchange system's address.
constexpr std::size_t RigaIndirizzoSdIMulti = 136;

// Re-reads the shared file, compares, assigns and then writes, in that order. An address equal to
// the held line writes nothing and reports nothing.
void salvaIndirizzoMulti(const QString& indirizzo)
{
    base::StatoCondivise& s = base::statoCondivise();
    // Another workstation may have written the file since it was read; a file that is there
    // but does not read is never written over with the values this one holds.
    const docstore::LetturaMulti letta = docstore::RileggiMulti();
    if (s.testoMulti[RigaIndirizzoSdIMulti] == indirizzo)
        return;
    s.testoMulti[RigaIndirizzoSdIMulti] = indirizzo;
    // When the file did not read, the short circuit skips ScriviMulti and only the error shows,
    // but the in-memory line already holds the new address.
    if (letta == docstore::LetturaMulti::NonLeggibile || !base::ScriviMulti())
        base::ErroreTrPiu(u"Errore nel salvataggio di "_s, base::PercorsoMulti());
}

}  // namespace

// Fills the context's service functions with the program's own. The window tests each member
// before calling it: an unset service just skips its action, and an unset dirittoModifica counts
// as permission.
void ImpostaServiziFasi(ContestoFasiFE& c)
{
    c.dirittoModifica = [] {
        return shell::AccessoModulo(shell::ModuloAccessoDocumento(1), true, true);
    };
    c.apriPosta = [](const mail::ui::ArgomentiEmail& a) {
        return mail::ui::ApriPostaElettronica(a);
    };
    c.tipoInvio = [] { return mail::TipoInvioAccount(1); };
    c.avviaProgramma = [](const QString& programma, const QString& file) {
        // The program runs detached and receives the file as its single argument; the callers
        // ignore the returned start result.
        return QProcess::startDetached(programma, {file});
    };
    c.apriIndirizzo = [](const QString& indirizzo) {
        // Trimming keeps stray spaces in a typed address from spoiling it; in strict mode a
        // malformed address gives an invalid URL, which does not open.
        return QDesktopServices::openUrl(QUrl(indirizzo.trimmed(), QUrl::StrictMode));
    };
    c.scegliFile = [](const QString& titolo, const QString& cartella, const QString& filtro) {
        // Returns the chosen file from the file-choice state, or an empty string when the choice
        // is cancelled.
        return report::ScegliFileApri(titolo, QString(), cartella, u"*"_s, filtro)
                   ? report::statoSceltaFile().FileScelto
                   : QString();
    };
    // Both services open the printing dialog on the document number currently read, and differ
    // only in the third argument.
    c.contabilizza = [] { ApriStampaDocumento(1, docstore::stato().LetNumDoc, 5, QString(), 1); };
    c.inviaDaStampa = [] { ApriStampaDocumento(1, docstore::stato().LetNumDoc, 4, QString(), 1); };
    c.visualizza = [] { (void)mail::ui::ApriDatiArchiviazioneFE(false, false); };
    c.esploraCartella = [](const QString& cartella) { report::EsploraCartella(cartella); };
    c.parametriAccount = [] { (void)mail::ui::ApriDatiAccountEmail(1); };
    c.apriAiuto = [](const QString& argomento) { shell::apriAiuto(argomento); };
    c.percorsoHelp = [](const QString& nome) { return base::PercorsoHelp(nome); };
    c.copia = [](const QString& testo) { QGuiApplication::clipboard()->setText(testo); };
    c.salvaIndirizzoSdI = &salvaIndirizzoMulti;
}

// The order matters. The widgets must exist before mostraParametri, because its signals run
// aggiorna. m_righeSalvate is taken after the values are shown, so reject compares later edits
// against what was loaded.
TFormFasiXml::TFormFasiXml(ContestoFasiFE contesto, QWidget* parent)
    : QDialog(parent), m_c(std::move(contesto))
{
    setObjectName(u"FormF23Xml"_s);
    m_contratto = new shell::ui::ContrattoFinestra(this, u"FormF23Xml"_s,
                                                   shell::ui::ContrattoFinestra::Tipo::Fissa);
    // The year folder is prepared only when both the XML folder and the year are known; a failure
    // is reported but the window still opens.
    if (!m_c.cartellaXml.isEmpty() && m_c.documento.anno > 0) {
        const mail::CartellaFE cartella =
            mail::PreparaCartellaAnnoFE(m_c.cartellaXml, m_c.documento.anno, m_c.cartelleHelp,
                                        QDate::fromString(m_c.dataLavoro, u"dd/MM/yyyy"_s));
        if (!cartella.ok)
            base::ErroreTrPiu(u"Nella creazione della cartella "_s, cartella.percorso);
    }
    // A file that did not read leaves m_parametri as it was and sets the flag, so a later save
    // asks before overwriting the file.
    if (!CaricaParametriFasiFE(m_c.fileParametri, m_parametri)) {
        m_parametriNonLetti = true;
        base::ErroreTrPiu(u"Nella lettura del file "_s,
                          platform::findExistingPath(m_c.fileParametri));
    }
    costruisci();
    const int modo = m_c.modo;
    // Modes 4 to 7 have no document text, so the label stays empty and aggiorna hides it.
    const QString documento =
        modo >= 4 && modo <= 7
            ? QString()
            : TestoDocumentoFasi(m_c.documento.numero, m_c.documento.suffissoSerie,
                                 m_c.documento.anno, m_c.documento.cliente);
    m_testoDocumento = documento;
    m_documento->setText(documento.isEmpty() ? QString() : u"Documento "_s + documento);
    if (modo == 4)
        m_etichetta2->setText(u"Nome file Indice"_s);
    m_nf2->setText(modo == 4 ? m_c.fileIndice : m_c.fileXml);
    // The send field shows the signed file when signing is on and a signed file is known, and
    // otherwise the XML itself.
    m_nf3->setText(m_c.FirmaDigitaleFEOk && !m_c.fileFirmato.isEmpty() ? m_c.fileFirmato
                                                                       : m_c.fileXml);
    // The settings modes open for editing only for a user who may change them.
    m_modifica = (modo == 6 || modo == 7) && (!m_c.dirittoModifica || m_c.dirittoModifica());
    // Modes 1, 3, 4 and 6 open on signing and mode 5 on the time stamp; 2, 7, 8 and any other mode
    // open on sending.
    if (modo == 1 || modo == 3 || modo == 4 || modo == 6)
        m_pagine->setCurrentWidget(m_paginaFirma);
    else if (modo == 5)
        m_pagine->setCurrentWidget(m_paginaMarca);
    else
        m_pagine->setCurrentWidget(m_paginaPec);
    {
        // Blocked so that setting the tab does not fire mostraPagina before the parameters are
        // shown. The time-stamp page maps to tab 0, but the tab bar only shows in mode 3.
        const QSignalBlocker blocco(m_schede);
        m_schede->setCurrentIndex(m_pagine->currentWidget() == m_paginaPec ? 1 : 0);
    }
    mostraParametri();
    m_righeSalvate = RigheFasiFE(m_parametri);
    aggiorna();
}

// Asks to save only in edit mode and only when the rows read from the controls differ from the
// last ones loaded or saved. When chiusuraConSalvataggio returns false the window stays open.
void TFormFasiXml::reject()
{
    if (m_modifica) {
        leggiControlli();
        // Saved in a settings mode the window has closed already; a save refused keeps it.
        const auto salva = [this] {
            salvaModifiche();
            return !m_modifica || !isVisible();
        };
        // In modes 6 and 7 a successful save has already called accept; returning when the window
        // is hidden keeps reject from overwriting that accepted result.
        if (RigheFasiFE(m_parametri) != m_righeSalvate &&
            (!base::chiusuraConSalvataggio(salva) || !isVisible()))
            return;
    }
    QDialog::reject();
}

// Builds the information box, the file rows, a two-tab bar over a stack of three pages and the
// button row. Tab 0 maps to the signing page and tab 1 to the sending page; the time-stamp page
// has no tab.
void TFormFasiXml::costruisci()
{
    auto* radice = new QVBoxLayout(this);
    m_info = new QTextBrowser(this);
    m_info->setObjectName(u"RichEdit_Info"_s);
    m_info->setOpenExternalLinks(false);
    // At most six lines high, so the help text never pushes the pages off the window.
    m_info->setMaximumHeight(m_info->fontMetrics().lineSpacing() * 6);
    radice->addWidget(m_info);
    auto* file = new QGridLayout;
    m_documento = new QLabel(this);
    m_documento->setObjectName(u"Label_Doc"_s);
    m_etichetta2 = new QLabel(u"File Xml da firmare"_s, this);
    m_etichetta2->setObjectName(u"Label_nf2"_s);
    m_nf2 = campo(this, u"Edit_nf2"_s);
    m_nf2->setReadOnly(true);
    m_etichetta3 = new QLabel(u"Documento da inviare"_s, this);
    m_etichetta3->setObjectName(u"Label_nf3"_s);
    m_nf3 = campo(this, u"Edit_nf3"_s);
    m_copia2 = base::ui::makeButton(this, u"Button_Copia2"_s, u"copia"_s);
    m_copia3 = base::ui::makeButton(this, u"Button_Copia3"_s, u"copia"_s);
    file->addWidget(m_documento, 0, 0, 1, 3);
    file->addWidget(m_etichetta2, 1, 0);
    file->addWidget(m_nf2, 1, 1);
    file->addWidget(m_copia2, 1, 2);
    file->addWidget(m_etichetta3, 2, 0);
    file->addWidget(m_nf3, 2, 1);
    file->addWidget(m_copia3, 2, 2);
    // The send field can be edited, and its row's visibility depends on its text, so each change
    // redraws the window.
    connect(m_nf3, &QLineEdit::textChanged, this, [this] { aggiorna(); });
    m_gruppoFile = new QWidget(this);
    m_gruppoFile->setObjectName(u"Panel_File"_s);
    m_gruppoFile->setLayout(file);
    radice->addWidget(m_gruppoFile);

    // The phase tabs: only the run of both phases lets the user go back and forth.
    m_schede = new QTabBar(this);
    m_schede->setObjectName(u"TabControl_Fasi"_s);
    m_schede->addTab(u"Firma digitale"_s);
    m_schede->addTab(u"Invio tramite pec"_s);
    radice->addWidget(m_schede);
    m_pagine = new QStackedWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    m_paginaFirma = new QGroupBox(u"Firma digitale"_s, m_pagine);
    m_paginaFirma->setObjectName(u"TabSheet_Firma"_s);
    auto* f = new QGridLayout(m_paginaFirma);
    m_pgm2 = opzione(m_paginaFirma, u"RadioButton_pgm2"_s, u"Il programma"_s);
    m_link2 = opzione(m_paginaFirma, u"RadioButton_link2"_s, u"Il link"_s);
    m_editPgm2 = campo(m_paginaFirma, u"Edit_pgm2"_s);
    m_editLink2 = campo(m_paginaFirma, u"Edit_link2"_s);
    m_sceltaPgm2 = base::ui::makeButton(m_paginaFirma, u"Button_SceltaPgm2"_s, u"..."_s);
    f->addWidget(m_pgm2, 0, 0);
    f->addWidget(m_editPgm2, 0, 1);
    f->addWidget(m_sceltaPgm2, 0, 2);
    f->addWidget(m_link2, 1, 0);
    f->addWidget(m_editLink2, 1, 1);
    m_pagine->addWidget(m_paginaFirma);

    m_paginaPec = new QGroupBox(u"Invio tramite pec"_s, m_pagine);
    m_paginaPec->setObjectName(u"TabSheet_Pec"_s);
    auto* p = new QGridLayout(m_paginaPec);
    m_mail3 = opzione(m_paginaPec, u"RadioButton_Mail3"_s,
                      u"Gestore di posta elettronica interno o predefinito"_s);
    m_pgm3 = opzione(m_paginaPec, u"RadioButton_pgm3"_s, u"Il programma"_s);
    m_link3 = opzione(m_paginaPec, u"RadioButton_link3"_s, u"Il link"_s);
    m_editPgm3 = campo(m_paginaPec, u"Edit_pgm3"_s);
    m_editLink3 = campo(m_paginaPec, u"Edit_link3"_s);
    m_mailSdi = campo(m_paginaPec, u"Edit_MailSDI"_s);
    p->addWidget(m_mail3, 0, 0, 1, 2);
    m_sceltaPgm3 = base::ui::makeButton(m_paginaPec, u"Button_SceltaPgm3"_s, u"..."_s);
    p->addWidget(m_pgm3, 1, 0);
    p->addWidget(m_editPgm3, 1, 1);
    p->addWidget(m_sceltaPgm3, 1, 2);
    p->addWidget(m_link3, 2, 0);
    p->addWidget(m_editLink3, 2, 1);
    p->addWidget(new QLabel(u"indirizzo pec SDI dove inviare la mail"_s, m_paginaPec), 3, 0);
    p->addWidget(m_mailSdi, 3, 1, 1, 2);
    m_pagine->addWidget(m_paginaPec);

    m_paginaMarca = new QGroupBox(u"Marcatura Temporale"_s, m_pagine);
    m_paginaMarca->setObjectName(u"TabSheet_Marca"_s);
    auto* m = new QGridLayout(m_paginaMarca);
    m_link5 = opzione(m_paginaMarca, u"RadioButton_link5"_s, u"Il link"_s);
    // Alone on its page: in an exclusive group a click on it once chosen does not unchoose it.
    (new QButtonGroup(m_paginaMarca))->addButton(m_link5);
    m_editLink5 = campo(m_paginaMarca, u"Edit_link5"_s);
    m->addWidget(m_link5, 0, 0);
    m->addWidget(m_editLink5, 0, 1);
    m_pagine->addWidget(m_paginaMarca);
    radice->addWidget(m_pagine);

    auto* pulsanti = new QHBoxLayout;
    // The captions are left empty because aggiorna sets them from the chosen option.
    m_firma = base::ui::makeButton(this, u"Button_Firma"_s, QString());
    m_pec = base::ui::makeButton(this, u"Button_Pec"_s, QString());
    m_marca = base::ui::makeButton(this, u"Button_Marca"_s, u"Apri link per Marcatura Temporale"_s);
    m_contrassegna =
        base::ui::makeButton(this, u"Button_Contrassegna"_s, u"Contrassegna come inviato"_s);
    m_archivia = base::ui::makeButton(this, u"Button_Archivia"_s, u"Archivia documento firmato"_s);
    m_contabilizza = base::ui::makeButton(this, u"Button_Contab"_s, u"Contabilizza"_s);
    m_abilita = base::ui::makeButton(this, u"Button_Abilita"_s, u"Abilita modifiche"_s);
    m_salva = base::ui::makeButton(this, u"Button_Salva"_s, u"Salva modifiche"_s);
    m_fase3 = base::ui::makeButton(this, u"Button_Fase3"_s, u"Fase 3 - Invio tramite pec"_s);
    m_visualizza = base::ui::makeButton(this, u"Button_Visualizza"_s, u"Visualizza"_s);
    m_cartella = base::ui::makeButton(this, u"Button_Cartella"_s, u"Cartella"_s);
    m_parAcc = base::ui::makeButton(this, u"Button_ParAcc"_s, u"Parametri acc."_s);
    m_help = base::ui::makeButton(this, u"Button_Help"_s, u"Help"_s);
    for (QPushButton* b :
         {m_firma, m_archivia, m_fase3, m_pec, m_marca, m_contrassegna, m_contabilizza,
          m_visualizza, m_cartella, m_parAcc, m_abilita, m_salva, m_help}) {
        // Enter in an address must not start a program or a mail.
        b->setAutoDefault(false);
        pulsanti->addWidget(b);
    }
    radice->addLayout(pulsanti);
    // Disabled until a transmission attempt in TrasmissionePec enables it.
    m_contrassegna->setEnabled(false);

    // Each toggle fires for both the button being unchecked and the one being checked, so
    // switching options refreshes twice; both passes read the same controls.
    for (QRadioButton* r : {m_pgm2, m_link2, m_mail3, m_pgm3, m_link3, m_link5})
        connect(r, &QRadioButton::toggled, this, [this] {
            leggiControlli();
            aggiorna();
        });
    for (QLineEdit* e : {m_editPgm2, m_editLink2, m_editPgm3, m_editLink3, m_editLink5})
        connect(e, &QLineEdit::textChanged, this, [this] {
            leggiControlli();
            aggiorna();
        });
    connect(m_firma, &QPushButton::clicked, this, &TFormFasiXml::firma);
    connect(m_pec, &QPushButton::clicked, this, &TFormFasiXml::pulsantePec);
    connect(m_marca, &QPushButton::clicked, this, &TFormFasiXml::marca);
    connect(m_contrassegna, &QPushButton::clicked, this, &TFormFasiXml::contrassegna);
    connect(m_archivia, &QPushButton::clicked, this, &TFormFasiXml::archiviaFirmato);
    connect(m_contabilizza, &QPushButton::clicked, this, [this] {
        if (m_c.contabilizza)
            m_c.contabilizza();
        // The posting may have updated the stock: the button follows the document.
        aggiorna();
    });
    connect(m_sceltaPgm2, &QPushButton::clicked, this, [this] {
        scegliProgramma(m_editPgm2, u"Programma da utilizzare per la firma digitale"_s);
    });
    connect(m_sceltaPgm3, &QPushButton::clicked, this,
            [this] { scegliProgramma(m_editPgm3, u"Programma di posta elettronica"_s); });
    for (QPushButton* b : {m_sceltaPgm2, m_sceltaPgm3}) {
        b->setAutoDefault(false);
        // Just wide enough for the "..." caption plus 16 pixels of margin.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(u"..."_s) + 16);
    }
    connect(m_schede, &QTabBar::currentChanged, this,
            [this](int i) { mostraPagina(i == 1 ? m_paginaPec : m_paginaFirma); });
    // Leads from archiving on to sending. Once m_fase is 3, aggiorna hides this button again.
    connect(m_fase3, &QPushButton::clicked, this, [this] {
        m_fase = 3;
        mostraPagina(m_paginaPec);
    });
    connect(m_visualizza, &QPushButton::clicked, this, [this] {
        if (m_c.visualizza)
            m_c.visualizza();
    });
    connect(m_cartella, &QPushButton::clicked, this, [this] {
        if (m_c.esploraCartella)
            m_c.esploraCartella(m_c.cartellaAnno);
    });
    connect(m_parAcc, &QPushButton::clicked, this, [this] {
        if (m_c.parametriAccount)
            m_c.parametriAccount();
    });
    connect(m_help, &QPushButton::clicked, this, [this] {
        if (m_c.apriAiuto)
            m_c.apriAiuto(m_contratto->argomentoAiuto());
    });
    for (auto [b, e] : {std::pair(m_copia2, m_nf2), std::pair(m_copia3, m_nf3)}) {
        b->setAutoDefault(false);
        // A named copy: the sanitizer build's compiler cannot capture a structured binding.
        connect(b, &QPushButton::clicked, this, [this, campo = e] {
            if (m_c.copia)
                m_c.copia(campo->text());
        });
    }
    connect(m_abilita, &QPushButton::clicked, this, &TFormFasiXml::abilitaModifiche);
    connect(m_salva, &QPushButton::clicked, this, &TFormFasiXml::salvaModifiche);
}

void TFormFasiXml::mostraParametri()
{
    // Works on a copy because each setChecked and setText fires handlers that call leggiControlli,
    // which would overwrite m_parametri with the controls not yet filled. The last line restores
    // the loaded values.
    const ParametriFasiFE p = m_parametri;
    m_pgm2->setChecked(p.RadioButton_pgm2);
    m_link2->setChecked(p.RadioButton_link2);
    m_editPgm2->setText(p.Edit_pgm2);
    m_editLink2->setText(p.Edit_link2);
    m_mail3->setChecked(p.RadioButton_Mail3);
    m_pgm3->setChecked(p.RadioButton_pgm3);
    m_link3->setChecked(p.RadioButton_link3);
    m_editPgm3->setText(p.Edit_pgm3);
    m_editLink3->setText(p.Edit_link3);
    m_mailSdi->setText(p.Edit_MailSDI);
    m_link5->setChecked(p.RadioButton_link5);
    m_editLink5->setText(p.Edit_link5);
    m_parametri = p;
}

// The inverse of mostraParametri, field by field: a new parameter must be added to both methods,
// or it is lost on every change.
void TFormFasiXml::leggiControlli()
{
    ParametriFasiFE& p = m_parametri;
    p.RadioButton_pgm2 = m_pgm2->isChecked();
    p.RadioButton_link2 = m_link2->isChecked();
    p.Edit_pgm2 = m_editPgm2->text();
    p.Edit_link2 = m_editLink2->text();
    p.RadioButton_Mail3 = m_mail3->isChecked();
    p.RadioButton_pgm3 = m_pgm3->isChecked();
    p.RadioButton_link3 = m_link3->isChecked();
    p.Edit_pgm3 = m_editPgm3->text();
    p.Edit_link3 = m_editLink3->text();
    p.Edit_MailSDI = m_mailSdi->text();
    p.RadioButton_link5 = m_link5->isChecked();
    p.Edit_link5 = m_editLink5->text();
}

// Redraws the window from m_parametri, the mode and the page shown. It reads no control directly
// apart from the radio buttons' checked state and the file fields.
void TFormFasiXml::aggiorna()
{
    const int modo = m_c.modo;
    const ParametriFasiFE& p = m_parametri;
    const bool paginaFirma = m_pagine->currentWidget() == m_paginaFirma;
    const bool paginaPec = m_pagine->currentWidget() == m_paginaPec;
    // Every page other than signing, including the time-stamp page, gets the sending topic.
    m_contratto->setArgomentoAiuto(paginaFirma ? u"vendite\\firma_digitale.html"_s
                                               : u"vendite\\invio_pec.html"_s);
    // Modes 5 to 7 hide both the signing and the sending buttons; only the time stamp has a button
    // of its own.
    const bool parametri = modo >= 5 && modo <= 7;
    m_gruppoFile->setVisible(modo != 6 && modo != 7);
    m_documento->setVisible(!m_documento->text().isEmpty());
    // The box of the file to sign belongs to the signature phase.
    const bool fase2 = modo == 1 || modo == 3 || modo == 4;
    // The file-to-sign row shows only in modes 1, 3 and 4 and only when it holds text; the send
    // row shows whenever it holds text. For example, mode 2 with an XML name shows only the send
    // row.
    for (auto [etichetta, e, b] :
         {std::tuple(m_etichetta2, m_nf2, m_copia2), std::tuple(m_etichetta3, m_nf3, m_copia3)}) {
        const bool pieno = !e->text().trimmed().isEmpty() && (e != m_nf2 || fase2);
        etichetta->setVisible(pieno);
        e->setVisible(pieno);
        b->setVisible(pieno);
    }
    m_schede->setVisible(modo == 3);
    // Both phases: the caption follows the page shown.
    setWindowTitle(base::AggiungiPrefissoTitolo(
        titoloModo(modo == 3 && paginaPec ? 2 : modo,
                   modo == 4 || modo == 5 ? m_c.fileIndice : m_testoDocumento)));
    caricaInfo();

    m_firma->setText(p.RadioButton_pgm2 ? u"Apri programma per la Firma digitale"_s
                                        : u"Collegati al sito per la Firma digitale"_s);
    m_firma->setToolTip(
        p.RadioButton_pgm2
            ? u"Apre il programma associato per effettuare la Firma digitale del documento"_s
            : u"Consente di collegarsi al sito per effettuare la Firma digitale del documento"_s);
    m_firma->setEnabled(FirmaConfigurata(p));
    m_firma->setVisible(paginaFirma && !parametri);

    if (p.RadioButton_Mail3)
        m_pec->setText(modo == 3 ? u"Invio tramite pec"_s
                                 : u"Apri gestore interno per invio pec"_s);
    else if (p.RadioButton_pgm3)
        m_pec->setText(u"Apri programma per invio pec"_s);
    else
        m_pec->setText(u"Apri pagina web per invio pec"_s);
    m_pec->setEnabled(PecConfigurata(p));
    m_pec->setVisible(paginaPec && !parametri);
    // Enabled only when the link option is chosen and its address is not blank.
    m_marca->setEnabled(p.RadioButton_link5 && !p.Edit_link5.trimmed().isEmpty());
    m_marca->setVisible(modo == 5);
    const bool fasiDocumento = (modo >= 1 && modo <= 3) || modo == 8;
    m_contrassegna->setVisible(paginaPec && fasiDocumento);
    m_archivia->setVisible(paginaFirma && fasiDocumento);
    // Shown only in mode 3 after archiving in that mode has set m_fase to 2.
    m_fase3->setVisible(modo == 3 && m_fase == 2);
    m_visualizza->setVisible(fasiDocumento && m_fase3->isHidden());
    m_cartella->setVisible(modo != 6 && modo != 7);
    m_help->setVisible(fasiDocumento);
    const docstore::StatoDocumenti& doc = docstore::stato();
    // Offered only in modes 2 and 8, with the service set, when the current document's type is 1
    // and its ScaricatoMag is still 0.
    m_contabilizza->setVisible((modo == 2 || modo == 8) && m_c.contabilizza &&
                               doc.TipoDocCorrente == 1 && doc.Testata.REC.ScaricatoMag == 0);

    m_abilita->setVisible(!m_modifica);
    m_salva->setVisible(m_modifica);
    // Outside edit mode only the chosen option and its field show, and disabled; in edit mode
    // every option shows but only the chosen one's field. The internal-mail option has no field
    // and is handled apart.
    const std::vector<std::pair<QRadioButton*, QLineEdit*>> coppie = {{m_pgm2, m_editPgm2},
                                                                      {m_link2, m_editLink2},
                                                                      {m_pgm3, m_editPgm3},
                                                                      {m_link3, m_editLink3},
                                                                      {m_link5, m_editLink5}};
    for (const auto& [r, e] : coppie) {
        r->setEnabled(m_modifica);
        r->setVisible(m_modifica || r->isChecked());
        e->setEnabled(m_modifica);
        e->setVisible(r->isChecked());
    }
    // isHidden tests the field's own flag, so this works before the dialog is first shown, when
    // isVisible would still be false.
    m_sceltaPgm2->setVisible(!m_editPgm2->isHidden());
    m_sceltaPgm3->setVisible(!m_editPgm3->isHidden());
    m_sceltaPgm2->setEnabled(m_modifica);
    m_sceltaPgm3->setEnabled(m_modifica);
    m_mail3->setEnabled(m_modifica);
    m_mail3->setVisible(m_modifica || m_mail3->isChecked());
    m_mailSdi->setEnabled(m_modifica);
    m_parAcc->setVisible(paginaPec && m_mail3->isChecked());
}

// The blocker stops the tab change from calling back into this method.
void TFormFasiXml::mostraPagina(QWidget* pagina)
{
    m_pagine->setCurrentWidget(pagina);
    const QSignalBlocker blocco(m_schede);
    m_schede->setCurrentIndex(pagina == m_paginaPec ? 1 : 0);
    aggiorna();
}

// Mode 5 reads "FormF23Xml04.rtf" and mode 6 reads "FormF23Xml06.rtf". The other modes read
// "FormF23Xml01.rtf" on the signing page and "FormF23Xml02.rtf" otherwise.
void TFormFasiXml::caricaInfo()
{
    const int modo = m_c.modo;
    QString nome;
    // Mode 4 (the index) and mode 5 (the time stamp) each read the text one number below.
    if (modo >= 4 && modo <= 7)
        nome = u"FormF23Xml0"_s + QString::number(modo <= 5 ? modo - 1 : modo);
    else
        nome = m_pagine->currentWidget() == m_paginaFirma ? u"FormF23Xml01"_s : u"FormF23Xml02"_s;
    nome += u".rtf"_s;
    // The refresh runs at every key typed in a path: the file is read when the name changes.
    if (nome == m_infoCaricata)
        return;
    // The name is remembered before the read, so a missing or unreadable file is not tried again
    // until the name changes.
    m_infoCaricata = nome;
    platform::RtfDocument rtf;
    if (m_c.percorsoHelp && base::ui::loadRtfFile(m_c.percorsoHelp(nome), rtf).ok)
        base::ui::fillTextDocument(rtf, *m_info->document());
    else
        m_info->clear();
    // A missing service or an unreadable file leaves the box empty, and the empty box is hidden.
    m_info->setVisible(!m_info->document()->isEmpty());
}

void TFormFasiXml::abilitaModifiche()
{
    // The programs and the exchange address are shared by every workstation.
    if (m_c.dirittoModifica && !m_c.dirittoModifica())
        return;
    m_modifica = true;
    aggiorna();
}

// Does nothing outside edit mode. On success, modes 6 and 7 close accepted; the other modes leave
// edit mode and stay open.
void TFormFasiXml::salvaModifiche()
{
    if (!m_modifica)
        return;
    leggiControlli();
    // Shared by every workstation: what did not read is written over only on the user's word.
    if (m_parametriNonLetti &&
        !base::Domanda(u"Il file "_s + platform::findExistingPath(m_c.fileParametri) +
                       u" non è stato letto: sostituirlo con i dati mostrati?"_s))
        return;
    if (!SalvaParametriFasiFE(m_c.fileParametri, m_parametri)) {
        base::ErroreTrPiu(u"Errore nel salvataggio di "_s, m_c.fileParametri);
        return;
    }
    // Clearing the flag stops later saves from asking again. The snapshot lets reject see no
    // change. m_parametri then makes a round trip through its row form, so it holds what the saved
    // rows give back.
    m_parametriNonLetti = false;
    m_righeSalvate = RigheFasiFE(m_parametri);
    LeggiRigheFasiFE(RigheFasiFE(m_parametri), m_parametri);
    m_mailSdi->setText(m_parametri.Edit_MailSDI);
    if (m_c.modo == 6 || m_c.modo == 7) {
        accept();
        return;
    }
    m_modifica = false;
    aggiorna();
}

// The dialog opens in the folder of the current path, or in the service's default when the field
// is blank. A cancelled choice keeps the text.
void TFormFasiXml::scegliProgramma(QLineEdit* e, const QString& titolo)
{
    if (!m_modifica || !m_c.scegliFile)
        return;
    const QString attuale = e->text().trimmed();
    const QString scelto = m_c.scegliFile(
        titolo, attuale.isEmpty() ? QString() : QFileInfo(attuale).absolutePath(), QString());
    if (!scelto.isEmpty())
        e->setText(scelto);
}

void TFormFasiXml::firma()
{
    // Reset to the file to sign before use: the index in mode 4, the XML otherwise.
    m_nf2->setText(m_c.modo == 4 ? m_c.fileIndice : m_c.fileXml);
    const ParametriFasiFE& p = m_parametri;
    // A program gets the file as its argument, while a link just opens the site. With neither
    // option chosen, nothing happens.
    if (p.RadioButton_pgm2) {
        if (!ProgrammaAmmesso(p.Edit_pgm2)) {
            base::ErroreTrPiu(u"Programma non trovato: "_s, p.Edit_pgm2);
            return;
        }
        if (m_c.avviaProgramma)
            (void)m_c.avviaProgramma(p.Edit_pgm2.trimmed(), m_nf2->text());
    } else if (p.RadioButton_link2) {
        if (!IndirizzoWebAmmesso(p.Edit_link2)) {
            base::ErroreTrPiu(u"Indirizzo non valido: "_s, p.Edit_link2);
            return;
        }
        if (m_c.apriIndirizzo)
            (void)m_c.apriIndirizzo(p.Edit_link2);
    }
}

void TFormFasiXml::marca()
{
    if (!IndirizzoWebAmmesso(m_parametri.Edit_link5)) {
        base::ErroreTrPiu(u"Indirizzo non valido: "_s, m_parametri.Edit_link5);
        return;
    }
    if (m_c.apriIndirizzo)
        (void)m_c.apriIndirizzo(m_parametri.Edit_link5);
}

// With internal mail and a printing service, outside mode 8, the window closes accepted with
// m_inviaDaStampa set, and ApriFasiFatturaElettronica opens the printing dialog once the window is
// destroyed.
void TFormFasiXml::pulsantePec()
{
    // Mode 8 is the printing dialog's own sending: going back to it would nest the two.
    if (m_parametri.RadioButton_Mail3 && m_c.modo != 8 && m_c.inviaDaStampa) {
        m_inviaDaStampa = true;
        accept();
        return;
    }
    TrasmissionePec();
}

// Options are tested in the order program, link, mail, and a chosen program or link with a blank
// field falls through. For example, a program chosen with no path finds Mail3 false as well,
// reaches the final return, and leaves contrassegna disabled.
void TFormFasiXml::TrasmissionePec()
{
    const ParametriFasiFE& p = m_parametri;
    const QString file = m_nf3->text().trimmed();
    if (p.RadioButton_pgm3 && !p.Edit_pgm3.trimmed().isEmpty()) {
        if (!ProgrammaAmmesso(p.Edit_pgm3)) {
            base::ErroreTrPiu(u"Programma non trovato: "_s, p.Edit_pgm3);
            return;
        }
        if (m_c.avviaProgramma)
            (void)m_c.avviaProgramma(p.Edit_pgm3.trimmed(), file);
    } else if (p.RadioButton_link3 && !p.Edit_link3.trimmed().isEmpty()) {
        if (!IndirizzoWebAmmesso(p.Edit_link3)) {
            base::ErroreTrPiu(u"Indirizzo non valido: "_s, p.Edit_link3);
            return;
        }
        if (m_c.apriIndirizzo)
            (void)m_c.apriIndirizzo(p.Edit_link3);
    } else if (p.RadioButton_Mail3) {
        // A missing attachment is only a warning; the mail window still opens.
        if (file.isEmpty())
            base::AvvisoTr(u"Manca l’allegato"_s);
        mail::ui::ArgomentiEmail a;
        a.a = p.Edit_MailSDI;
        a.cc = CcPecFE(m_c.ccAttivo, m_c.cc, m_c.aggiungiCliente, m_c.emailCliente);
        a.ccn = m_c.ccnAttivo ? m_c.ccn : QString();
        a.oggetto =
            OggettoPecFE(m_c.documento.numero, m_c.documento.suffissoSerie, m_c.documento.anno);
        a.testo = u"Invio Fattura Elettronica "_s + u"Documento "_s +
                  TestoDocumentoFasi(m_c.documento.numero, m_c.documento.suffissoSerie,
                                     m_c.documento.anno, m_c.documento.cliente);
        a.allegati = file;
        a.account = 1;
        // Both shared mail flags are saved before and restored after, so this sending's forced
        // automatic confirmation does not leak into other mail the program sends.
        base::StatoRoutineVarie& s = base::statoRoutineVarie();
        const bool autoPrima = s.MailConfermaAutoOk;
        const bool confermataPrima = s.MailConfermataOk;
        s.MailConfermaAutoOk = true;
        const bool inviata = m_c.apriPosta && m_c.apriPosta(a);
        // Only SMTP knows the certified mail went out; other transports hand it to a
        // program, so the user says whether it was sent.
        const bool confermata = s.MailConfermaAutoOk && m_c.tipoInvio && m_c.tipoInvio() == 3;
        s.MailConfermaAutoOk = autoPrima;
        s.MailConfermataOk = confermataPrima;
        // The sending is recorded only when the mail went out and was confirmed, automatically or
        // by the user's answer; a failed recording shows the error.
        if (inviata &&
            (confermata || base::DomandaTr(u"La mail è stata inviata con successo?"_s)) &&
            !registraInvio())
            base::ErroreTr(
                u"La Fase, relativa alla Trasmissione del documento, non è stata aggiornata"_s);
    } else {
        return;
    }
    // Also reached after starting a program or opening a link, where nothing is known about the
    // sending, so the user can mark the document sent.
    m_contrassegna->setEnabled(true);
    m_fase = 3;
}

// Only a successful recording sets m_risultato, which ApriFasiFatturaElettronica returns.
bool TFormFasiXml::registraInvio()
{
    if (!RegistraTrasmissioneFE(m_c.cartellaAnno, m_c.documento, m_c.dataLavoro, m_c.cartelleHelp))
        return false;
    m_risultato = true;
    return true;
}

void TFormFasiXml::archiviaFirmato()
{
    if (!m_c.scegliFile)
        return;
    // completeBaseName drops only the last suffix: "fattura.xml" gives "fattura", so the filter
    // looks for signed files named after the XML.
    const QString nomeXml = QFileInfo(m_c.fileXml).completeBaseName();
    const QString scelto = m_c.scegliFile(mail::TitoloFileFirmatoFE(), m_c.cartellaFirmati,
                                          FiltroFileFirmato(nomeXml));
    if (scelto.isEmpty())
        return;
    const EsitoFirmaFE e =
        RegistraFirmaFE(m_c.cartellaAnno, m_c.documento, scelto, m_c.dataLavoro, m_c.cartelleHelp);
    if (!e.esito) {
        base::MostraErrore(e.esito.message);
        return;
    }
    // On success the result is set and the send field takes the archived file, which is the one
    // sent afterwards.
    base::MessaggioTr(u"Fase 2 - Archiviazione documento da Conservare conclusa"_s);
    m_risultato = true;
    m_nf3->setText(e.archiviato);
    m_fase = 2;
    // Mode 1 with exchange transmission requested turns into mode 3 and moves straight on to the
    // sending page; mostraPagina does the redraw.
    if (m_c.modo == 1 && m_c.trasmissioneSdI) {
        m_c.modo = 3;
        m_fase = 3;
        mostraPagina(m_paginaPec);
        return;
    }
    aggiorna();
}

void TFormFasiXml::contrassegna()
{
    if (!base::DomandaTr(u"Confermi che l’invio tramite pec è stato eseguito correttamente"_s))
        return;
    // Only this recording speaks: an earlier one of the same opening says nothing of it.
    if (registraInvio())
        base::MessaggioTr(
            u"La Fase, relativa alla Trasmissione del documento, è stata aggiornata"_s);
    else
        base::ErroreTr(
            u"La Fase, relativa alla Trasmissione del documento, non è stata aggiornata"_s);
}

// Keeps copies of the two services before the context is moved into the window. The window lives
// in an inner block, so it is destroyed before the address is saved and the printing dialog opens.
// Any std::exception is reported and gives false.
bool ApriFasiFatturaElettronica(ContestoFasiFE contesto)
{
    try {
        const int modo = contesto.modo;
        const std::function<void()> inviaDaStampa = contesto.inviaDaStampa;
        const std::function<void(const QString&)> salvaIndirizzo = contesto.salvaIndirizzoSdI;
        bool risultato = false;
        bool daStampa = false;
        QString indirizzo;
        // The settings modes work on no document: the current one becomes a new, empty one.
        if (modo == 6 || modo == 7)
            docstore::stato().Testata = docstore::AzzeraTestata(docstore::defaultDocumento());
        {
            TFormFasiXml f(std::move(contesto));
            // Mode 8 with internal mail shows no window at all: the sending runs straight from the
            // dialog object that is never shown.
            if (modo == 8 && f.parametri().RadioButton_Mail3)
                f.TrasmissionePec();
            else
                f.exec();
            risultato = f.risultato();
            daStampa = f.inviaDaStampa();
            indirizzo = f.parametri().Edit_MailSDI;
        }
        // The exchange address is written back after every run; salvaIndirizzoMulti skips the
        // write when it is unchanged.
        if (salvaIndirizzo)
            salvaIndirizzo(indirizzo);
        // The window is gone before the printing dialog opens over the same document.
        if (daStampa && inviaDaStampa)
            inviaDaStampa();
        return risultato;
    } catch (const std::exception& e) {
        base::ErroreTrPiu(u"Errore "_s, QString::fromLocal8Bit(e.what()));
        return false;
    }
}

}  // namespace docprint::ui
