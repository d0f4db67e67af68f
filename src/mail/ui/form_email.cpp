/*
 * Composes, sends and records one e-mail, either ordinary mail (account 0) or certified mail
 * (accounts 1 and 2), in a dialog with three tabs: the mail itself, the account data and the
 * parameters. The constructor builds the pages and the button bar, wires every button through
 * base::ui::entryPoint, then calls apri(), which fills the fields from ArgomentiEmail and from the
 * caller's saved-mail file. Sending goes from BitBtn1_InviaClick to InviaEmail, which tidies the
 * recipients, sends through the account's transport and writes the history record. conclusione
 * writes the ticks back to the workstation's last-session values and changed rapid keys back to
 * the saved-mail file. The rows shown for Cc and Ccn are cached in m_codiceAltezza;
 * m_tastiMailLetta and m_testoTastiRapidi hold the rapid keys as read, so changes can be detected.
 */
#include "mail/ui/form_email.h"

#include "archive/archivio.h"
#include "base/avvio.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/tab_order.h"
#include "base/ultima.h"
#include "mail/composizione_email.h"
#include "mail/fattura_elettronica.h"
#include "mail/invio_email.h"
#include "mail/stato_email.h"
#include "mail/ui/corpo_email.h"
#include "mail/ui/form_write_doc.h"
#include "mail/ui/pagina_account_email.h"
#include "mail/ui/pannello_tasti_rapidi.h"
#include "platform/paths.h"
#include "report/scelta_file.h"
#include "report/tabella.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_vis_log.h"
#include "shell/utenti.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

QString tr_(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Each field gets an object name, and these names matter: aggiornaDestinatari finds the Cc and Ccn
// fields among the page's children by their names.
QLineEdit* campo(QWidget* padre, const QString& nome)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    return e;
}

}  // namespace

// The account is clamped to 0..2, so 5 becomes 2 and -1 becomes 0. The order of the steps matters.
// creaPaginaParametri must run before collegaParametri, because it creates m_archSt and m_insNfOk.
// creaBarra must run after the tabs exist, because it puts m_pagine into the dialog's layout. apri
// comes last, once every widget is in place.
TFormEmail::TFormEmail(const ArgomentiEmail& argomenti, QWidget* parent)
    : QDialog(parent), m_arg(argomenti), m_account(std::clamp(argomenti.account, 0, 2))
{
    setObjectName(u"FormEmail"_s);
    setWindowTitle(tr_(u"Posta Elettronica"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormEmail"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        m_arg.paginaAccount
            ? (m_account == 0 ? u"utilita/configura_mail.html"_s : u"utilita/configura_pec.html"_s)
            : u"vendite/gestore_posta_elettronica.html"_s);

    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    m_paginaMail = new QWidget;
    m_paginaMail->setObjectName(u"TabSheet1_MailUsc"_s);
    m_paginaParametri = new QWidget;
    m_paginaParametri->setObjectName(u"TabSheet3"_s);
    creaPaginaMail(m_paginaMail);
    m_paginaAccount = new PaginaAccountEmail(m_account, this);
    creaPaginaParametri(m_paginaParametri);
    m_paginaAccount->collegaParametri(m_archSt, m_insNfOk);
    m_pagine->addTab(m_paginaMail, tr_(u"Invio Mail"_s));
    m_pagine->addTab(m_paginaAccount, tr_(u"Dati Account"_s));
    m_pagine->addTab(m_paginaParametri, tr_(u"Parametri"_s));
    creaBarra();
    // The type shown on the account page picks the attachments caption: 0 gives " Allegati (Mail)"
    // and 3 gives " Allegati SMTP personalizzabile ".
    connect(m_paginaAccount, &PaginaAccountEmail::tipoMostrato, this, [this](int tipo) {
        const QStringList didascalie = {u"(Mail)"_s, u"(Shell) "_s, u"(Mapi) "_s,
                                        u"SMTP personalizzabile "_s};
        m_gruppoAllegati->setTitle(u" Allegati "_s + didascalie[tipo]);
    });
    connect(m_paginaAccount, &PaginaAccountEmail::salvaRichiesto, this,
            [this] { base::ui::entryPoint([this] { Button_SavParClick(); }); });
    apri();
}

// apri resets the sent flag and shows or hides controls by account and mode. caricaAccount must
// run before mostraArgomenti: it sets the Cc and Ccn ticks from the last-session values, and
// impostaCopie inside mostraArgomenti may then tick them for copies read from the file. In the
// other order, those ticks would be overwritten.
void TFormEmail::apri()
{
    // Opening, in the order the callers rely on.
    m_inviata = false;
    m_modelli->setVisible(m_arg.archivio && m_arg.elemento && !m_arg.paginaAccount);
    // Without a current-document service, 1 is passed to DocVendita, and that choice decides which
    // of the two tooltips appears.
    const auto& tipoDoc = serviziDocumentoEmail().TipoDocCorrente;
    m_modelli->setToolTip(
        shell::DocVendita(tipoDoc ? tipoDoc() : 1)
            ? tr_(u"Modelli di email parametrizzabili con i dati del Cliente"_s)
            : tr_(u"Modelli di email parametrizzabili con i dati del Fornitore"_s));
    m_gruppoRapidi->setVisible(m_account == 0);
    caricaAccount();
    const bool mail = !m_arg.paginaAccount;
    m_salta->setVisible(m_arg.mostraSalta && mail);
    m_default->setVisible(m_account == 0 && mail);
    // The folder button appears only for certified mail, and only when a certified-attachments
    // folder is configured.
    m_cartellaAllegati->setVisible(m_account > 0 && !CartellaAllegatiPec().isEmpty());
    m_secondaPec->setVisible(m_account > 0);
    // Every opening is on the working year, whatever year was looked at before.
    m_annoStorico->setValue(base::statoDate().AnnoLavoro);
    m_paginaAccount->consentiModifica(m_arg.paginaAccount && ModificaAccountConsentita());
    mostraArgomenti();
    m_paginaAccount->aggiorna();
    aggiornaAllegati();
    aggiornaDestinatari();

    // In account-page mode the mail tab is hidden and the account tab is shown instead, so only
    // the account data can be edited.
    m_pagine->setTabVisible(0, mail);
    base::ui::SaltaPagineNascoste(m_pagine);
    m_pagine->setCurrentWidget(mail ? m_paginaMail : m_paginaAccount);
    // impostaPec runs after the rows were first laid out. It overrides the Cc and Ccn rows with
    // the document parameters and forces them to be laid out again.
    if (m_account > 0)
        impostaPec();
    // The button's own flag: the dialog is not shown yet.
    if (!m_insNf->isHidden() && m_insNfOk->isChecked())
        nomeAllegato(true);
    oggettoEAllegatoDalCorpo();
    setWindowTitle(base::AggiungiPrefissoTitolo(windowTitle()));
    // Called directly because setting the tab that is already current emits no currentChanged,
    // which would leave the bar's buttons unadjusted.
    paginaMostrata(m_pagine->currentIndex());
    // Typing starts where something is missing: the recipient, the subject, else the text.
    if (!mail)
        m_paginaAccount->focusIndirizzo();
    else if (m_a->text().trimmed().isEmpty())
        m_a->setFocus();
    else if (m_oggetto->text().trimmed().isEmpty())
        m_oggetto->setFocus();
    else
        m_corpo->setFocus();
}

// The attachments arrive separated by '|' and are shown one per line. When the caller gives a
// saved-mail file, its subject and body replace the arguments. If the file cannot be read, the
// defaults built with the studio heading are used instead. In both cases the keys come from
// st.TastiRapidiLetti. Without a file, the panel starts empty.
void TFormEmail::mostraArgomenti()
{
    const StatoEmail& st = statoEmail();
    m_a->setText(m_arg.a);
    m_cc->setText(m_arg.cc);
    m_ccn->setText(m_arg.ccn);
    m_oggetto->setText(m_arg.oggetto);
    ImpostaCorpoEmail(*m_corpo, m_arg.testo);
    m_allegati->setPlainText(RigheAllegati(m_arg.allegati, u'|').join(u'\n'));

    TastiRapidi tasti;
    if (!m_arg.fileDati.trimmed().isEmpty()) {
        if (!leggiDatiEmail(m_arg.fileDati)) {
            const MailDefault d = MailDefaultImpostazioni(shell::statoNote().IntestazioneStudio);
            m_oggetto->setText(d.oggetto);
            m_corpo->setPlainText(d.testo);
        } else {
            // Only copies whose read flags are set are applied, and an empty text here ticks
            // nothing.
            impostaCopie(st.CcLettoOk ? st.CcLetto : QString(),
                         st.CcnLettoOk ? st.CcnLetto : QString());
        }  // a caller's first mail, with no file of its own yet, keeps the keys read last
        tasti = LeggiTestoTastiRapidi(st.TastiRapidiLetti);
    }
    m_gruppoRapidi->imposta(tasti);
    // The keys are kept in the saved-mail file: without one a key set here would be lost.
    m_gruppoRapidi->consentiScelta(!m_arg.fileDati.trimmed().isEmpty());
    // Both copies start equal to what is shown. conclusione compares the panel with
    // m_testoTastiRapidi to see whether the keys changed.
    m_testoTastiRapidi = m_tastiMailLetta = TestoTastiRapidi(tasti);
}

// The four fields get a lighter tint of the inactive highlight colour; lighter(170) raises its
// brightness by 70%. Without a CopiePecConsentite service, the default CopiePec is used.
void TFormEmail::impostaPec()
{
    setWindowTitle(tr_(u"Posta Elettronica Certificata (pec)"_s));
    const QColor grigio = palette().color(QPalette::Inactive, QPalette::Highlight).lighter(170);
    for (QLineEdit* e : {m_a, m_cc, m_ccn, m_oggetto}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, grigio);
        e->setPalette(p);
    }
    // Cc and Ccn on certified mail follow the document parameters, not the ticks, which stay
    // as the ordinary mail keeps them.
    const auto& copie = serviziDocumentoEmail().CopiePecConsentite;
    const CopiePec c = copie ? copie() : CopiePec{};
    m_ccPec = c.cc;
    m_ccnPec = c.ccn;
    m_mostraCc->setVisible(false);
    m_mostraCcn->setVisible(false);
    if (!m_ccPec)
        m_cc->clear();
    if (!m_ccnPec)
        m_ccn->clear();
    // No code from aggiornaDestinatari is ever 0, so resetting the cache makes the next call apply
    // the rows again.
    m_codiceAltezza = 0;
    aggiornaDestinatari();
}

TFormEmail::~TFormEmail() = default;

// Each row of the grid holds a label in column 0, the field in column 1, the address-book button
// in column 2 and an optional extra button in column 3. Column 4 takes "Incolla" on row 0 and "+"
// on row 3. The riga helper returns the address-book button so it can be wired later.
void TFormEmail::creaPaginaMail(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    auto* griglia = new QGridLayout;
    v->addLayout(griglia);
    auto riga = [&](int r, const QString& etichetta, QLineEdit* e, const QString& rubrica,
                    QPushButton* extra = nullptr) {
        auto* l = new QLabel(tr_(etichetta), pagina);
        l->setBuddy(e);
        griglia->addWidget(l, r, 0);
        griglia->addWidget(e, r, 1);
        auto* b = base::ui::makeButton(pagina, rubrica, u"..."_s);
        b->setToolTip(tr_(u"Rubrica"_s));
        b->setMaximumWidth(32);
        griglia->addWidget(b, r, 2);
        if (extra)
            griglia->addWidget(extra, r, 3);
        return b;
    };
    m_a = campo(pagina, u"Edit_A"_s);
    m_cc = campo(pagina, u"Edit_Cc"_s);
    m_ccn = campo(pagina, u"Edit_Ccn"_s);
    m_oggetto = campo(pagina, u"Edit_Ogg"_s);
    m_copiaA = base::ui::makeButton(pagina, u"Button_CopyA"_s, tr_(u"Copia"_s));
    m_copiaOgg = base::ui::makeButton(pagina, u"Button_CopyOgg"_s, tr_(u"Copia"_s));
    auto* tabA = riga(0, u"&A:"_s, m_a, u"Button_TabA"_s, m_copiaA);
    auto* incA = base::ui::makeButton(pagina, u"Button_IncA"_s, tr_(u"Incolla"_s));
    griglia->addWidget(incA, 0, 4);
    auto* tabCc = riga(1, u"Cc:"_s, m_cc, u"JvXPButton6"_s);
    auto* tabCcn = riga(2, u"Ccn:"_s, m_ccn, u"JvXPButton7"_s);
    auto* tabSost = riga(3, u"&Oggetto:"_s, m_oggetto, u"Button_TabSost"_s, m_copiaOgg);
    auto* tabAgg = base::ui::makeButton(pagina, u"Button_TabAgg"_s, u"+"_s);
    tabAgg->setToolTip(tr_(u"Aggiungere all’Oggetto mail"_s));
    griglia->addWidget(tabAgg, 3, 4);
    // The labels of rows 1 and 2 are kept so aggiornaDestinatari can hide them along with their
    // fields and buttons.
    m_rigaCc = griglia->itemAtPosition(1, 0)->widget();
    m_rigaCcn = griglia->itemAtPosition(2, 0)->widget();
    auto* scelte = new QHBoxLayout;
    m_mostraCc = base::ui::makeCheckBox(pagina, u"CheckBox2_cc"_s, u"Cc"_s);
    m_mostraCcn = base::ui::makeCheckBox(pagina, u"CheckBox3_ccn"_s, u"Ccn"_s);
    m_insNf = base::ui::makeButton(pagina, u"Button_InsNf"_s, tr_(u"Nome allegato"_s));
    m_insNf->setToolTip(tr_(u"Inserisce o toglie nell'oggetto il nome dell'allegato"_s));
    scelte->addWidget(m_mostraCc);
    scelte->addWidget(m_mostraCcn);
    scelte->addStretch();
    scelte->addWidget(m_insNf);
    v->addLayout(scelte);
    m_copiaCorpo = base::ui::makeButton(pagina, u"Button_CopyBody"_s, tr_(u"Copia testo"_s));
    scelte->addWidget(m_copiaCorpo);
    // The boxes were made before the buttons beside them: Tab goes along each row instead.
    base::ui::tabOrder({m_a, tabA, m_copiaA, incA, m_cc, tabCc, m_ccn, tabCcn, m_oggetto, tabSost,
                        m_copiaOgg, tabAgg, m_mostraCc});
    base::ui::tieniPosto({m_copiaA, m_copiaOgg, m_insNf, m_copiaCorpo});

    // Body and attachments must exist before collegaPaginaMail, which wires m_corpo, m_allegati
    // and their buttons.
    creaCorpoEAllegati(pagina, v);
    collegaPaginaMail(tabA, incA, tabCc, tabCcn, tabSost, tabAgg);
}

// The body accepts rich text and gets three times the stretch of the attachments group. Tab moves
// the focus instead of inserting a tab. The attachments list is capped at 70 pixels high. The
// hidden m_memo1 receives the body's lines whenever applicaDatiEmail loads a mail.
void TFormEmail::creaCorpoEAllegati(QWidget* pagina, QVBoxLayout* v)
{
    m_corpo = new QTextEdit(pagina);
    m_corpo->setObjectName(u"Editor_TestoEmail"_s);
    m_corpo->setAcceptRichText(true);
    m_corpo->setTabChangesFocus(true);
    v->addWidget(m_corpo, 3);
    MenuTagliaCopiaIncolla(m_corpo);

    m_gruppoAllegati = new QGroupBox(pagina);
    m_gruppoAllegati->setObjectName(u"GroupBox_Allegati"_s);
    auto* ga = new QHBoxLayout(m_gruppoAllegati);
    m_allegati = new QPlainTextEdit(m_gruppoAllegati);
    m_allegati->setObjectName(u"AttachmentMemo"_s);
    m_allegati->setTabChangesFocus(true);
    m_allegati->setMaximumHeight(70);
    ga->addWidget(m_allegati, 1);
    auto* colonna = new QVBoxLayout;
    auto* aggiungi =
        base::ui::makeButton(m_gruppoAllegati, u"Button_Aggiungi"_s, tr_(u"Aggiungi"_s));
    m_svuota = base::ui::makeButton(m_gruppoAllegati, u"Button_Del"_s, tr_(u"Svuota"_s));
    m_anteprima =
        base::ui::makeButton(m_gruppoAllegati, u"Button_Anteprima"_s, tr_(u"Anteprima"_s));
    m_copia = base::ui::makeButton(m_gruppoAllegati, u"Button_Copy"_s, tr_(u"Copia"_s));
    for (QPushButton* b : {aggiungi, m_svuota, m_anteprima, m_copia})
        colonna->addWidget(b);
    // The buttons that come with an attachment keep their place while there is none.
    base::ui::tieniPosto({m_svuota, m_anteprima, m_copia});
    ga->addLayout(colonna);
    v->addWidget(m_gruppoAllegati);
    m_memo1 = new QPlainTextEdit(pagina);
    m_memo1->setObjectName(u"Memo1"_s);
    m_memo1->setVisible(false);

    m_gruppoRapidi = new PannelloTastiRapidi(pagina);
    // The panel reports the pressed key's index, which Button_Rapid1Click turns into a model file
    // to load and send.
    connect(m_gruppoRapidi, &PannelloTastiRapidi::premuto, this,
            [this](int i) { base::ui::entryPoint([&] { Button_Rapid1Click(i); }); });
    v->addWidget(m_gruppoRapidi);
    connect(aggiungi, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { aggiungiAllegati(); }); });
}

// Every button runs its command through base::ui::entryPoint. The copy buttons put text on the
// clipboard; m_copia copies only the first attachment line.
void TFormEmail::collegaPaginaMail(QPushButton* tabA, QPushButton* incA, QPushButton* tabCc,
                                   QPushButton* tabCcn, QPushButton* tabSost, QPushButton* tabAgg)
{
    auto comando = [this](QPushButton* b, std::function<void()> f) {
        connect(b, &QPushButton::clicked, this, [f] { base::ui::entryPoint(f); });
    };
    auto appunti = [](const QString& t) { QApplication::clipboard()->setText(t); };
    comando(m_copiaA, [this, appunti] { appunti(m_a->text()); });
    comando(m_copiaOgg, [this, appunti] { appunti(m_oggetto->text()); });
    comando(m_copiaCorpo, [this, appunti] { appunti(m_corpo->toPlainText()); });
    comando(m_copia, [this, appunti] { appunti(righeAllegati().value(0)); });
    comando(incA, [this] {
        // An empty clipboard leaves the recipient as typed.
        const QString testo = QApplication::clipboard()->text();
        if (base::ErroreSeTr(testo.trimmed().isEmpty(), AppuntiSenzaTesto()))
            return;
        m_a->setText(testo);
        // Refreshing after the paste lets the recipient's copy button appear now that the field
        // has text.
        aggiornaAllegati();
    });
    comando(tabA, [this] { m_a->setText(report::ScegliIndirizzoEmail(m_a->text())); });
    comando(tabCc, [this] { m_cc->setText(report::ScegliIndirizzoEmail(m_cc->text())); });
    comando(tabCcn, [this] { m_ccn->setText(report::ScegliIndirizzoEmail(m_ccn->text())); });
    comando(tabSost, [this] { m_oggetto->setText(report::ScegliOggettoEmail(m_oggetto->text())); });
    // A blank choice leaves the subject unchanged. Otherwise the phrase is appended after a single
    // space, for example "Fattura" + " " + "n. 5".
    comando(tabAgg, [this] {
        const QString t = report::ScegliOggettoEmailAgg(QString());
        if (!t.trimmed().isEmpty())
            m_oggetto->setText(m_oggetto->text() + u' ' + t);
    });
    comando(m_insNf, [this] { nomeAllegato(true); });
    // Emptying the list hides the buttons that act on an attachment.
    comando(m_svuota, [this] {
        m_allegati->clear();
        aggiornaAllegati();
    });
    // The list is refreshed first, which for certified mail may swap the first line for the signed
    // file. The preview opens only if that first line names an existing file.
    comando(m_anteprima, [this] {
        aggiornaAllegati();
        const QString primo = righeAllegati().value(0);
        if (QFileInfo(primo).isFile())
            VisualizzaFileFattura(primo);
    });
    for (QCheckBox* c : {m_mostraCc, m_mostraCcn})
        connect(c, &QCheckBox::toggled, this, [this] { aggiornaDestinatari(); });
    // Leaving the recipient or the subject updates the visibility of their copy buttons.
    for (QLineEdit* e : {m_a, m_oggetto})
        connect(e, &QLineEdit::editingFinished, this, [this] { aggiornaAllegati(); });
    // A line being typed is checked when the list loses the focus, never under the cursor;
    // a list filled by the program is checked at once.
    connect(m_allegati, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_allegati->hasFocus())
            aggiornaAllegati();
    });
    // Focus-out of the body and of the list reaches eventFilter, which refreshes the buttons.
    m_corpo->installEventFilter(this);
    m_allegati->installEventFilter(this);
}

// Leaving the body or the attachments list recomputes which buttons are visible, for example
// "Copia testo" once the body has text. The event is always passed on to QDialog.
bool TFormEmail::eventFilter(QObject* oggetto, QEvent* evento)
{
    if ((oggetto == m_corpo || oggetto == m_allegati) && evento->type() == QEvent::FocusOut)
        aggiornaAllegati();
    return QDialog::eventFilter(oggetto, evento);
}

// The history year ranges from 1990 to 2200, and each opening resets it to the working year.
// "Allegati" opens the certified-attachments folder in the desktop's file manager.
void TFormEmail::creaPaginaParametri(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    m_insNfOk = base::ui::makeCheckBox(pagina, u"CheckBox_InsNf"_s,
                                       tr_(u"Inserire nell’oggetto il nome allegato"_s));
    v->addWidget(m_insNfOk);
    auto* storico = new QHBoxLayout;
    m_annoStorico = base::ui::makeSpinBox(pagina, u"JvSpinEdit_Storico"_s, 1990, 2200);
    m_storico = base::ui::makeButton(pagina, u"Button_Storico"_s, tr_(u"Storico"_s));
    m_cartellaAllegati = base::ui::makeButton(pagina, u"Button_Allegati"_s, tr_(u"Allegati"_s));
    storico->addWidget(m_annoStorico);
    storico->addWidget(m_storico);
    storico->addWidget(m_cartellaAllegati);
    storico->addStretch();
    v->addLayout(storico);
    m_secondaPec =
        base::ui::makeCheckBox(pagina, u"CheckBox_Dpp"_s, tr_(u"Gestire una seconda pec"_s));
    v->addWidget(m_secondaPec);
    m_archSt = base::ui::makeCheckBox(
        pagina, u"CheckBox_ArchSt"_s,
        tr_(u"Spostare gli eventuali allegati nella cartella \"Archivio Storico\""_s));
    v->addWidget(m_archSt);
    v->addStretch();

    connect(m_storico, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([&] { Button_StoricoClick(); }); });
    connect(m_cartellaAllegati, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(CartellaAllegatiPec())); });
}

// The account page loads its own data. The second-certified-mail and Cc/Ccn ticks come from the
// last-session values.
void TFormEmail::caricaAccount()
{
    const base::Ultima& u = base::ultima();
    m_paginaAccount->carica();
    m_secondaPec->setChecked(u.SecondaPecOk);
    m_mostraCc->setChecked(u.MostraCcOk);
    m_mostraCcn->setChecked(u.MostraCcnOk);
}

// Ordinary mail follows the tick. Certified mail follows the document parameters stored by
// impostaPec.
bool TFormEmail::ccAttivo() const
{
    return m_account == 0 ? m_mostraCc->isChecked() : m_ccPec;
}

bool TFormEmail::ccnAttivo() const
{
    return m_account == 0 ? m_mostraCcn->isChecked() : m_ccnPec;
}

// If the save fails, the dialog stays where it is. In account-page mode a successful save closes
// the dialog as accepted. Otherwise editing is locked again and the mail tab returns.
void TFormEmail::Button_SavParClick()
{
    if (!m_paginaAccount->salva())
        return;
    if (m_arg.paginaAccount) {
        accept();
        return;
    }
    m_paginaAccount->consentiModifica(false);
    m_pagine->setCurrentWidget(m_paginaMail);
}

// Builds the button bar below the tabs and creates the dialog's own layout, so it must run after
// m_pagine exists. The help button and "Chiudi" sit after the stretch, at the right.
void TFormEmail::creaBarra()
{
    auto* pannello = new shell::ui::PannelloPulsanti(this);
    QHBoxLayout* r = pannello->righe();
    m_invia = base::ui::makeButton(pannello, u"BitBtn1_Invia"_s, tr_(u"Invia"_s));
    m_salta = base::ui::makeButton(pannello, u"Button3_Salta"_s, tr_(u"Salta"_s));
    m_default = base::ui::makeButton(pannello, u"Button_Default"_s, tr_(u"Default"_s));
    m_incolla = base::ui::makeButton(pannello, u"Button_Inc"_s, tr_(u"Incolla"_s));
    m_modelli = base::ui::makeButton(pannello, u"Button_Modelli"_s, tr_(u"Modelli"_s));
    m_frasi = base::ui::makeButton(pannello, u"Button_TabBody"_s, tr_(u"Frasi"_s));
    m_frasi->setToolTip(tr_(u"Inserisce una frase della tabella nel testo"_s));
    m_leggi = base::ui::makeButton(pannello, u"Button_Leggi"_s, tr_(u"Leggi"_s));
    m_salva = base::ui::makeButton(pannello, u"Button_Salva"_s, tr_(u"Salva"_s));
    auto* aiuto = shell::ui::helpButton(this, u"JvXPButton4"_s);
    m_chiudi = base::ui::makeButton(pannello, u"BitBtn2"_s, tr_(u"Chiudi"_s));
    for (QPushButton* b :
         {m_invia, m_salta, m_default, m_incolla, m_modelli, m_frasi, m_leggi, m_salva})
        r->addWidget(b);
    r->addStretch();
    r->addWidget(aiuto);
    r->addWidget(m_chiudi);

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_pagine, 1);
    v->addWidget(pannello);

    auto comando = [this](QPushButton* b, std::function<void()> f) {
        connect(b, &QPushButton::clicked, this, [f] { base::ui::entryPoint(f); });
    };
    comando(m_invia, [this] { BitBtn1_InviaClick(); });
    comando(m_salta, [this] { Button3_SaltaClick(); });
    comando(m_default, [this] { Button_DefaultClick(); });
    // Pasting replaces the whole body. An error is shown instead when the editor cannot paste, or
    // when the clipboard holds neither an image nor non-blank text.
    comando(m_incolla, [this] {
        // The body makes way only for something to paste.
        const QClipboard* a = QApplication::clipboard();
        if (base::ErroreSeTr(!m_corpo->canPaste() ||
                                 (!a->mimeData()->hasImage() && a->text().trimmed().isEmpty()),
                             AppuntiSenzaTesto()))
            return;
        m_corpo->clear();
        m_corpo->paste();
    });
    // The body is replaced only when a model was chosen and its text returned.
    comando(m_modelli, [this] {
        QString testo;
        if (TestoModelloPerEmail(m_arg.archivio, m_arg.elemento, testo))
            ImpostaCorpoEmail(*m_corpo, testo);
    });
    comando(m_frasi, [this] { incollaFrase(); });
    comando(m_leggi, [this] { leggiModello(); });
    comando(m_salva, [this] { salvaModello(); });
    comando(m_chiudi, [this] { reject(); });
    connect(m_pagine, &QTabWidget::currentChanged, this, [this](int i) { paginaMostrata(i); });
}

// The bar's mail buttons are shown or enabled only when the mail tab is both visible and current.
// In account-page mode tab 0 is hidden, so all of them go. Coming back to the mail tab clears the
// cache, forcing the Cc and Ccn rows to be laid out again.
void TFormEmail::paginaMostrata(int indice)
{
    const QWidget* w = m_pagine->widget(indice);
    const bool inviaVisibile = m_pagine->isTabVisible(0) && w == m_paginaMail;
    m_invia->setVisible(inviaVisibile);
    m_incolla->setVisible(inviaVisibile);
    m_salva->setVisible(inviaVisibile);
    m_leggi->setVisible(inviaVisibile);
    m_modelli->setEnabled(inviaVisibile);
    m_salta->setEnabled(inviaVisibile);
    // A caller without a saved-mail file gives "Default" nothing to write to.
    m_default->setEnabled(inviaVisibile && !m_arg.fileDati.trimmed().isEmpty());
    m_frasi->setVisible(inviaVisibile && !m_arg.paginaAccount);
    if (w == m_paginaMail) {
        m_codiceAltezza = 0;
        aggiornaDestinatari();
    }
    if (w == m_paginaAccount)
        m_paginaAccount->aggiorna();
}

// The code is 93 when both copies are active, 68 when only one is, and 43 when neither is. Only
// when it differs from the cached one are the Cc row (field, address-book button "JvXPButton6",
// label) and the Ccn row ("JvXPButton7") shown or hidden. For example, ticking Cc alone turns 43
// into 68, which shows the Cc row and keeps the Ccn row hidden.
void TFormEmail::aggiornaDestinatari()
{
    const bool cc = ccAttivo();
    const bool ccn = ccnAttivo();
    const int codice = cc && ccn ? 93 : (cc || ccn ? 68 : 43);
    if (codice == m_codiceAltezza)
        return;
    m_codiceAltezza = codice;
    for (QWidget* w : m_paginaMail->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (n == u"Edit_Cc"_s || n == u"JvXPButton6"_s || w == m_rigaCc)
            w->setVisible(cc);
        if (n == u"Edit_Ccn"_s || n == u"JvXPButton7"_s || w == m_rigaCcn)
            w->setVisible(ccn);
    }
}

// The list as parsed by RigheAllegati. Its first entry is the attachment that the preview, copy
// and attachment-name commands work on.
QStringList TFormEmail::righeAllegati() const
{
    return RigheAllegati(m_allegati->toPlainText());
}

// For certified mail, a non-blank first line may be replaced by the signed file that
// AllegatoFirmato finds, looked up by the document's year when a service gives it, else by the
// working year. Signals are blocked while the text is rewritten so textChanged does not re-enter
// this method. The attachment buttons then show only when the first entry is an existing file.
void TFormEmail::aggiornaAllegati()
{
    QStringList righe = m_allegati->toPlainText().split(u'\n');
    if (m_account > 0 && !righe.isEmpty() && !righe.first().trimmed().isEmpty()) {
        // The invoice's year folder is named by the document's year, not the working one.
        const auto& annoDoc = serviziDocumentoEmail().AnnoDocCorrente;
        const QString firmato = AllegatoFirmato(righe.first().trimmed(),
                                                annoDoc ? annoDoc() : base::statoDate().AnnoLavoro);
        if (!firmato.isEmpty()) {
            righe.first() = firmato;
            const QSignalBlocker blocco(m_allegati);
            m_allegati->setPlainText(righe.join(u'\n'));
        }
    }
    const bool esiste = QFileInfo(righeAllegati().value(0)).isFile();
    for (QPushButton* b : {m_anteprima, m_insNf, m_svuota, m_copia})
        b->setVisible(esiste);
    m_insNfOk->setVisible(m_account == 0 && esiste);
    m_copiaA->setVisible(!m_a->text().isEmpty());
    m_copiaOgg->setVisible(!m_oggetto->text().isEmpty());
    m_copiaCorpo->setVisible(!m_corpo->document()->isEmpty());
}

// Nothing changes when there is no attachment. alterna is true from the button and at opening, and
// false just before a mail is saved.
void TFormEmail::nomeAllegato(bool alterna)
{
    const QString primo = righeAllegati().value(0);
    if (primo.isEmpty())
        return;
    m_oggetto->setText(OggettoConNomeAllegato(m_oggetto->text(), primo, alterna));
}

// The subject is set only when it actually differs. Attachments found in the body replace the
// list. Lines are removed from the body document only when the analysis reports a change.
void TFormEmail::oggettoEAllegatoDalCorpo()
{
    const DalCorpo d = OggettoEAllegatoDalCorpo(m_oggetto->text(), !righeAllegati().isEmpty(),
                                                m_corpo->toPlainText());
    if (d.oggetto != m_oggetto->text())
        m_oggetto->setText(d.oggetto);
    if (!d.allegato.isEmpty())
        m_allegati->setPlainText(d.allegato);
    if (!d.cambiato)
        return;
    TogliRigheDocumento(*m_corpo->document(), d.righeTolte);
}

// Cc and Ccn count as on whenever their text is non-empty. The keys come from m_tastiMailLetta,
// not from the panel, so Button_DefaultClick updates that field before saving.
DatiEmail TFormEmail::datiDialogo() const
{
    DatiEmail d;
    d.oggetto = m_oggetto->text();
    d.cc = m_cc->text();
    d.ccOk = !d.cc.isEmpty();
    d.ccn = m_ccn->text();
    d.ccnOk = !d.ccn.isEmpty();
    d.a = m_a->text();
    d.tastiRapidi = m_tastiMailLetta;
    d.corpo = RigheCorpoEmail(*m_corpo);
    return d;
}

// On a failed read the subject and body are cleared and false is returned, leaving the defaults to
// mostraArgomenti. The copies are not applied here; mostraArgomenti takes them from the e-mail
// state.
bool TFormEmail::leggiDatiEmail(const QString& file)
{
    DatiEmail d;
    if (!LeggiDatiEmailChiamante(file, d)) {
        m_oggetto->clear();
        m_corpo->clear();
        return false;
    }
    applicaDatiEmail(d, false);
    return true;
}

// The body goes both to the hidden memo, as plain lines, and to the editor. Copies are applied
// only when copie is true, as for a model read with "Leggi". The read keys always replace
// m_tastiMailLetta.
void TFormEmail::applicaDatiEmail(const DatiEmail& d, bool copie)
{
    m_oggetto->setText(d.oggetto);
    m_memo1->setPlainText(d.corpo.join(u'\n'));
    CorpoEmailDaRighe(*m_corpo, d.corpo);
    if (copie)
        impostaCopie(d.ccOk ? d.cc : QString(), d.ccnOk ? d.ccn : QString());
    m_tastiMailLetta = d.tastiRapidi;
}

// Ticks are only ever turned on, never off, so an empty copy keeps whatever tick was set before.
void TFormEmail::impostaCopie(const QString& cc, const QString& ccn)
{
    m_cc->setText(cc);
    m_ccn->setText(ccn);
    // A hidden row's copy is not sent. Certified mail's rows follow the document parameters.
    if (m_account != 0)
        return;
    if (!cc.trimmed().isEmpty())
        m_mostraCc->setChecked(true);
    if (!ccn.trimmed().isEmpty())
        m_mostraCcn->setChecked(true);
}

// Ignored while the panel is hidden or after a send has disabled "Invia". A model that loads but
// has a blank subject fills the mail without sending it.
void TFormEmail::Button_Rapid1Click(int indice)
{
    if (m_gruppoRapidi->isHidden() || !m_invia->isEnabled())
        return;
    const QString file = m_gruppoRapidi->file(indice);
    DatiEmail d;
    // Nothing is sent, and the mail on screen stays as it is.
    if (file.trimmed().isEmpty() || !LeggiModelloEmail(file, d))
        return;
    applicaDatiEmail(d, false);
    if (!m_oggetto->text().trimmed().isEmpty())
        BitBtn1_InviaClick();
}

// ScegliModelloEmail leaves the chosen file in report::statoSceltaFile().FileScelto. A read model
// brings its copies along, unlike a rapid key.
void TFormEmail::leggiModello()
{
    if (!ScegliModelloEmail(tr_(u"Leggere il testo da ..."_s), false))
        return;
    DatiEmail d;
    if (LeggiModelloEmail(report::statoSceltaFile().FileScelto, d))
        applicaDatiEmail(d, true);
}

// The attachment name is set in the subject with alterna false before the mail is saved. A failed
// save is reported together with the message the save returned.
void TFormEmail::salvaModello()
{
    if (!ScegliModelloEmail(tr_(u"Salvare il testo su..."_s), true))
        return;
    nomeAllegato(false);
    const platform::Result r =
        SalvaFileDatiEmail(report::statoSceltaFile().FileScelto, datiDialogo());
    if (!r)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, u" "_s + r.message);
}

// After confirmation, the panel's keys become the text in three places: the start-of-session copy,
// the read copy that datiDialogo saves, and the e-mail state. The mail is then written to the
// caller's file; paginaMostrata enables this button only when that file is named.
void TFormEmail::Button_DefaultClick()
{
    if (!base::DomandaTr(u"Confermi il salvataggio come \"Default\" della presente email"_s))
        return;
    nomeAllegato(false);
    m_testoTastiRapidi = m_tastiMailLetta = statoEmail().TastiRapidiLetti =
        TestoTastiRapidi(m_gruppoRapidi->tasti());
    const platform::Result r = SalvaFileDatiEmail(m_arg.fileDati, datiDialogo());
    if (!r)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, u" "_s + r.message);
}

// The chosen files are appended after the existing lines, and the first of them is remembered as
// the last attachment. The explicit refresh covers the case where the list has the focus and
// textChanged skips it.
void TFormEmail::aggiungiAllegati()
{
    const QStringList file = report::ScegliFileApriPiu(
        tr_(u"Aggiungi"_s), CartellaInizialeAllegati(), u"All files (*.*)|*.*"_s);
    if (file.isEmpty())
        return;
    QStringList righe = righeAllegati();
    righe += file;
    m_allegati->setPlainText(righe.join(u'\n'));
    statoEmail().UltimoAllegato = file.first();
    aggiornaAllegati();
}

// A blank choice inserts nothing. Otherwise the phrase goes in at the caret, followed by a space.
void TFormEmail::incollaFrase()
{
    const QString valore = report::ScegliValoreTabLoc(
        u"BodyEmail"_s, tr_(u"Annotazioni"_s), u"BodyEmail"_s, QString(), false, true, true, 0);
    if (valore.trimmed().isEmpty())
        return;
    // Straight at the caret: what the user has copied stays on the clipboard.
    m_corpo->insertPlainText(valore + u' ');
}

// The attachments are the list's raw lines, split at each newline, without the parsing done by
// righeAllegati.
MessaggioEmail TFormEmail::messaggio() const
{
    MessaggioEmail m;
    m.a = m_a->text();
    m.cc = m_cc->text();
    m.ccn = m_ccn->text();
    m.oggetto = m_oggetto->text();
    m.testo = m_corpo->toPlainText();
    m.allegati = m_allegati->toPlainText().split(u'\n');
    return m;
}

// A certified mail with no attachment is sent only after confirmation; refusing returns false with
// nothing sent or recorded. Copies whose rows are inactive are cleared so they are not sent, and
// spaces are removed from the addresses. The history record is written for every attempt,
// successful or not, under the year in the spin box.
bool TFormEmail::InviaEmail()
{
    // A send by its key leaves the list with the focus: its check runs first.
    aggiornaAllegati();
    if (m_account > 0 && righeAllegati().isEmpty() &&
        !base::DomandaTr(u"Manca la FE da allegare alla pec, procedo ugualmente con l’invio"_s))
        return false;
    if (!ccAttivo())
        m_cc->clear();
    if (!ccnAttivo())
        m_ccn->clear();
    for (QLineEdit* e : {m_a, m_cc, m_ccn})
        e->setText(base::TogliSpazi(e->text()));
    const int tipo = TipoInvioAccount(m_account);
    const MessaggioEmail m = messaggio();
    const bool esito = InviaConTrasporto(m, tipo, m_account);

    const QString utente =
        UtenteStoricoEmail(shell::NomeUtente(shell::statoAccessi().NumeroUtenteCorrente),
                           shell::statoUtenti().ControlloAccessiOk);
    // The box's own flag: it sits on the "Parametri" page, which is rarely the one shown.
    RegistraInvioEmail(m_account, m_annoStorico->value(), m, tipo, utente,
                       base::statoMessaggi().now(), esito,
                       !m_archSt->isHidden() && m_archSt->isChecked(), righeAllegati());
    return esito;
}

// "Invia" is disabled before sending, so a rapid key, which checks it, cannot start a second send.
// The dialog closes as accepted whether or not the send succeeded; the outcome is kept in
// m_inviata and in the e-mail state.
void TFormEmail::BitBtn1_InviaClick()
{
    m_invia->setEnabled(false);
    base::statoRoutineVarie().MailConfermataOk = false;
    m_inviata = InviaEmail();
    statoEmail().EmailInviata = m_inviata;
    accept();
}

// Skipping counts as sent for the caller, although nothing is sent or recorded.
void TFormEmail::Button3_SaltaClick()
{
    m_inviata = true;
    statoEmail().EmailInviata = true;
    accept();
}

// Shows the history file of the account for the year in the spin box.
void TFormEmail::Button_StoricoClick()
{
    const int anno = m_annoStorico->value();
    shell::ui::VisualizzaLog(u"Storico invio mail anno "_s + QString::number(anno),
                             PercorsoStorico(m_account, anno), QString(), TitoliStoricoEmail(),
                             false);
}

// The history year is stored first. The five ticks are written to the last-session values only
// when at least one differs; the archive tick belongs to the current account's flag. The keys are
// saved only for ordinary mail with a named file, and only when the panel differs from the text at
// opening. For example, unchanged keys end the method right after the ticks.
void TFormEmail::conclusione()
{
    StatoEmail& st = statoEmail();
    st.AnnoInviiPosta = m_annoStorico->value();
    // The ticks go with the workstation's last-session values, written at once when changed.
    const std::size_t a = std::size_t(m_account);
    const base::Ultima& u = base::ultima();
    const std::array<bool, 5> prima = {u.InserisciNomeAllegatoOk, u.SecondaPecOk, u.MostraCcOk,
                                       u.MostraCcnOk, u.AccountEmail[a].flag};
    const std::array<bool, 5> ora = {m_insNfOk->isChecked(), m_secondaPec->isChecked(),
                                     m_mostraCc->isChecked(), m_mostraCcn->isChecked(),
                                     m_archSt->isChecked()};
    if (ora != prima && !base::updateUltima([&](base::Ultima& v) {
            v.InserisciNomeAllegatoOk = ora[0];
            v.SecondaPecOk = ora[1];
            v.MostraCcOk = ora[2];
            v.MostraCcnOk = ora[3];
            v.AccountEmail[a].flag = ora[4];
        }))
        base::ErroreTr(u"Nel salvataggio dati"_s);
    const QString tasti = TestoTastiRapidi(m_gruppoRapidi->tasti());
    if (m_account != 0 || tasti == m_testoTastiRapidi || m_arg.fileDati.trimmed().isEmpty())
        return;
    // Changed rapid keys go into the saved-mail file, keeping its mail, and are the ones the
    // next caller without a file of its own shows.
    m_testoTastiRapidi = statoEmail().TastiRapidiLetti = tasti;
    // The saved mail never keeps the attachment's name: each opening puts it in again.
    const platform::Result r = SalvaTastiRapidiEmail(m_arg.fileDati, tasti, [this] {
        return DatiSenzaNomeAllegato(datiDialogo(), righeAllegati().value(0));
    });
    if (!r)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, u" "_s + r.message);
}

}  // namespace mail::ui
