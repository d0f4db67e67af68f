// The account and parameters pages of the e-mail dialog.

#include "base/avvio.h"
#include "base/messaggi.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "mail/composizione_email.h"
#include "mail/password_email.h"
#include "mail/stato_email.h"
#include "mail/ui/form_email.h"
#include "shell/avvio_programma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

// Wrapper over base::TraduciFrase for the captions of these pages; the "SSL Version", "SSL Mode"
// and "Use TLS" labels of the IMAP grid are passed without it.
QString tr_(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// The module number of the settings dialog in the access rights.
constexpr int moduloImpostazioni = 17;

// With libera true the user may type a value outside voci, so only the text means anything; with
// false the entry is always one of voci, so its index can stand for the choice.
QComboBox* scelta(QWidget* padre, const QString& nome, const QStringList& voci, bool libera)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nome);
    c->setEditable(libera);
    c->addItems(voci);
    return c;
}

// The order of these lists is part of the stored data: paginaAccount saves the chosen position,
// not the text, in a.ints and a.imapInts, and UsoTlsDaPorta answers with a position in usiTls, so
// reordering or inserting entries changes the meaning of saved accounts.
const QStringList versioni = {u"sslvSSLv2"_s, u"sslvSSLv23"_s,  u"sslvSSLv3"_s,
                              u"sslvTLSv1"_s, u"sslvTLSv1_1"_s, u"sslvTLSv1_2"_s};
const QStringList modi = {u"sslmUnassigned"_s, u"sslmClient"_s, u"sslmServer"_s, u"sslmBoth"_s};
const QStringList usiTls = {u"utUseExplicitTLS"_s, u"utUseImplicitTLS"_s, u"utUseRequireTLS"_s,
                            u"utNoTLSSupport"_s};

}  // namespace

// Every widget pointer set here is later used by paginaAccount, mostraPaginaAccount and
// aggiornaPaginaAccount, which also touch m_archSt and m_insNfOk of the parameters page and
// m_gruppoAllegati, so all of them must exist before any of those methods runs.
void TFormEmail::creaPaginaAccount(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    m_consentiModifica = base::ui::makeCheckBox(pagina, u"CheckBox_Modifica"_s,
                                                tr_(u"Consenti la modifica dei Dati Account"_s));
    v->addWidget(m_consentiModifica);

    m_tipoInvio = new QGroupBox(tr_(u"Tipo invio"_s), pagina);
    m_tipoInvio->setObjectName(u"RadioGroup1"_s);
    auto* gt = new QVBoxLayout(m_tipoInvio);
    const QStringList tipi = {
        u"Richiama il gestore di posta con MAIL"_s, u"Richiama il gestore di posta con SHELL"_s,
        u"Richiama il gestore ... MAPI (outlook)"_s, u"Invio diretto SMTP (da parametrizzare)"_s};
    // The position of each radio button is the send method value: paginaAccount stores the index
    // of the checked one as a.sendMethod and mostraPaginaAccount checks m_tipi[sendMethod], with 3
    // the direct SMTP choice.
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(tr_(tipi[i]), m_tipoInvio);
        r->setObjectName(u"RadioTipo"_s + QString::number(i));
        gt->addWidget(r);
        m_tipi[std::size_t(i)] = r;
    }
    // The four buttons share m_tipoInvio as parent and so exclude each other; SMTP is the starting
    // choice until an account is shown.
    m_tipi[3]->setChecked(true);
    for (QRadioButton* r : m_tipi)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for the button going off as well as the one coming on; reacting only
            // to on refreshes the page once per switch.
            if (on)
                aggiornaPaginaAccount();
        });

    m_gruppoMapi = new QGroupBox(u"MAPI"_s, pagina);
    m_gruppoMapi->setObjectName(u"GroupBox_Mapi"_s);
    auto* gm = new QFormLayout(m_gruppoMapi);
    m_mapi =
        scelta(m_gruppoMapi, u"ComboBox_Mapi"_s, {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, false);
    // Index 3 is only the starting value; mostraPaginaAccount replaces it with the stored
    // a.extraInt, clamped to 0..4.
    m_mapi->setCurrentIndex(3);
    gm->addRow(tr_(u"Tipo"_s), m_mapi);

    auto* alto = new QHBoxLayout;
    alto->addWidget(m_tipoInvio, 1);
    alto->addWidget(m_gruppoMapi);
    v->addLayout(alto);

    m_suggerimentoShell = new QLabel(
        tr_(u"Il percorso del primo allegato viene copiato negli appunti: incollarlo nella "
            u"finestra degli allegati del programma di posta."_s),
        pagina);
    m_suggerimentoShell->setObjectName(u"Label_Shell"_s);
    m_suggerimentoShell->setWordWrap(true);
    v->addWidget(m_suggerimentoShell);

    m_gruppoAccount = new QGroupBox(tr_(u"Dati Account"_s), pagina);
    m_gruppoAccount->setObjectName(u"GroupBox_Account"_s);
    auto* ga = new QGridLayout(m_gruppoAccount);
    m_hostSmtp = scelta(m_gruppoAccount, u"ComboBox2_HostSmtp"_s, suggerimentiSmtp(), true);
    m_utente = new QLineEdit(m_gruppoAccount);
    m_utente->setObjectName(u"Edit3_User"_s);
    m_password = new QLineEdit(m_gruppoAccount);
    m_password->setObjectName(u"Edit4_Pass"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_visualizza = base::ui::makeCheckBox(m_gruppoAccount, u"CheckBox_Vis"_s, tr_(u"Visualizza"_s));
    m_indirizzo = new QLineEdit(m_gruppoAccount);
    m_indirizzo->setObjectName(u"Edit6_Ind"_s);
    m_nome = new QLineEdit(m_gruppoAccount);
    m_nome->setObjectName(u"Edit5_Nome"_s);
    m_versione1 = scelta(m_gruppoAccount, u"ComboBox_Version1"_s, versioni, false);
    m_modo1 = scelta(m_gruppoAccount, u"ComboBox_Mode1"_s, modi, false);
    m_usoTls1 = scelta(m_gruppoAccount, u"ComboBox_UseTLS1"_s, usiTls, false);
    // A fixed list because the SMTP port is saved as its index in a.ints[3] (0 = 465, 1 = 587, 2 =
    // 25), unlike the editable IMAP port, saved as text.
    m_porta1 = scelta(m_gruppoAccount, u"ComboBox_Port1"_s, {u"465"_s, u"587"_s, u"25"_s}, false);
    auto* p1 = base::ui::makeButton(m_gruppoAccount, u"Button_P1"_s, u"P"_s);
    p1->setToolTip(tr_(u"Imposta \"Use TLS\" secondo la porta"_s));
    auto* ssl1 = base::ui::makeButton(m_gruppoAccount, u"Button_SSL1"_s, u"SSL"_s);
    auto* tls1 = base::ui::makeButton(m_gruppoAccount, u"Button_TLS1"_s, u"TLS"_s);
    // r is the grid row shared by reference with etichetta, which puts a label at column col and
    // its field at col + 1; each ++r starts a new row, so a row holds up to two label-field pairs
    // in columns 0 to 3, with the P button and the show toggle in column 4.
    int r = 0;
    auto etichetta = [&](const QString& t, QWidget* w, int col) {
        auto* l = new QLabel(tr_(t), m_gruppoAccount);
        l->setBuddy(w);
        ga->addWidget(l, r, col);
        ga->addWidget(w, r, col + 1);
    };
    etichetta(u"Mail"_s, m_indirizzo, 0);
    etichetta(u"Nome"_s, m_nome, 2);
    ++r;
    etichetta(u"Host SMTP"_s, m_hostSmtp, 0);
    etichetta(u"Porta SMTP"_s, m_porta1, 2);
    ga->addWidget(p1, r, 4);
    ++r;
    etichetta(u"Username"_s, m_utente, 0);
    etichetta(u"Password"_s, m_password, 2);
    ga->addWidget(m_visualizza, r, 4);
    ++r;
    etichetta(u"SSL Version"_s, m_versione1, 0);
    etichetta(u"SSL Mode"_s, m_modo1, 2);
    ++r;
    etichetta(u"Use TLS"_s, m_usoTls1, 0);
    auto* preset1 = new QHBoxLayout;
    preset1->addWidget(ssl1);
    preset1->addWidget(tls1);
    ga->addLayout(preset1, r, 3);
    v->addWidget(m_gruppoAccount);

    m_gruppoImap = new QGroupBox(tr_(u"Dati IMAP per scaricare i dati dalla pec"_s), pagina);
    m_gruppoImap->setObjectName(u"GroupBox_Imap"_s);
    auto* gi = new QGridLayout(m_gruppoImap);
    m_hostImap = scelta(m_gruppoImap, u"ComboBox2_HostImap"_s, suggerimentiImap(), true);
    m_porta2 = scelta(m_gruppoImap, u"ComboBox_Port2"_s, {u"993"_s, u"143"_s}, true);
    m_versione2 = scelta(m_gruppoImap, u"ComboBox_Version2"_s, versioni, false);
    m_modo2 = scelta(m_gruppoImap, u"ComboBox_Mode2"_s, modi, false);
    m_usoTls2 = scelta(m_gruppoImap, u"ComboBox_UseTLS2"_s, usiTls, false);
    auto* ssl2 = base::ui::makeButton(m_gruppoImap, u"Button_SSL2"_s, u"SSL"_s);
    auto* tls2 = base::ui::makeButton(m_gruppoImap, u"Button_TLS2"_s, u"TLS"_s);
    gi->addWidget(new QLabel(tr_(u"Host IMAP"_s), m_gruppoImap), 0, 0);
    gi->addWidget(m_hostImap, 0, 1);
    gi->addWidget(new QLabel(tr_(u"Porta IMAP"_s), m_gruppoImap), 0, 2);
    gi->addWidget(m_porta2, 0, 3);
    gi->addWidget(new QLabel(u"SSL Version"_s, m_gruppoImap), 1, 0);
    gi->addWidget(m_versione2, 1, 1);
    gi->addWidget(new QLabel(u"SSL Mode"_s, m_gruppoImap), 1, 2);
    gi->addWidget(m_modo2, 1, 3);
    gi->addWidget(new QLabel(u"Use TLS"_s, m_gruppoImap), 2, 0);
    gi->addWidget(m_usoTls2, 2, 1);
    auto* preset2 = new QHBoxLayout;
    preset2->addWidget(ssl2);
    preset2->addWidget(tls2);
    gi->addLayout(preset2, 2, 3);
    v->addWidget(m_gruppoImap);

    m_pulsantiAccount = new QWidget(pagina);
    auto* pa = new QHBoxLayout(m_pulsantiAccount);
    pa->setContentsMargins(0, 0, 0, 0);
    m_etichettaSmtp = new QLabel(tr_(u"utilizzando SMTP"_s), m_pulsantiAccount);
    // Button_Auto1Click and Button_Auto2Click pass the chosen text to CompletaDaIndirizzo,
    // including the leading "< Mittente >" entry.
    m_provider = scelta(m_pulsantiAccount, u"ComboBox_Provider"_s,
                        QStringList{u"< Mittente >"_s} + scelteProvider(), false);
    auto* auto1 =
        base::ui::makeButton(m_pulsantiAccount, u"Button_Auto1"_s, tr_(u"Completa i dati"_s));
    auto* auto2 = base::ui::makeButton(m_pulsantiAccount, u"Button_Auto2"_s, tr_(u"Completa"_s));
    m_salvaAccount =
        base::ui::makeButton(m_pulsantiAccount, u"Button_SavPar"_s, tr_(u"Salva Dati Account"_s));
    m_copiaAccount =
        base::ui::makeButton(m_pulsantiAccount, u"Button_CopyAcc"_s, tr_(u"Copia Dati"_s));
    m_incollaAccount =
        base::ui::makeButton(m_pulsantiAccount, u"Button_IncAcc"_s, tr_(u"Incolla Dati"_s));
    m_ripristina = base::ui::makeButton(m_pulsantiAccount, u"Button_Rpr"_s, tr_(u"Ripristina"_s));
    // The explicit initializer_list type is needed because these widgets have different pointer
    // types and a plain brace list cannot be deduced; the list below holds only QPushButton
    // pointers and needs none.
    for (QWidget* w : std::initializer_list<QWidget*>{auto1, m_etichettaSmtp, m_provider, auto2})
        pa->addWidget(w);
    pa->addStretch();
    for (QWidget* w : {m_salvaAccount, m_copiaAccount, m_incollaAccount, m_ripristina})
        pa->addWidget(w);
    v->addWidget(m_pulsantiAccount);
    v->addStretch();

    // f is captured by value so it outlives this function; with this as context object Qt drops
    // the connection when the dialog is destroyed.
    auto comando = [this](QPushButton* b, std::function<void()> f) {
        connect(b, &QPushButton::clicked, this, [f] { base::ui::entryPoint(f); });
    };
    // Presets work on a snapshot: the whole page is read, PresetSmtp or PresetImap edits
    // p.account, and the page is shown again, so only the widgets change and nothing is stored
    // until the account is saved.
    auto preset = [this](bool smtp, const QString& sicurezza) {
        PaginaAccount p = paginaAccount();
        if (smtp)
            PresetSmtp(sicurezza, p.account);
        else
            PresetImap(sicurezza, p.account);
        mostraPaginaAccount(p);
    };
    comando(ssl1, [preset] { preset(true, u"SSL"_s); });
    comando(tls1, [preset] { preset(true, u"TLS"_s); });
    comando(ssl2, [preset] { preset(false, u"SSL"_s); });
    comando(tls2, [preset] { preset(false, u"TLS"_s); });
    comando(p1, [this] { m_usoTls1->setCurrentIndex(UsoTlsDaPorta(m_porta1->currentText())); });
    comando(auto1, [this] { Button_Auto1Click(); });
    comando(auto2, [this] { Button_Auto2Click(); });
    comando(m_salvaAccount, [this] { Button_SavParClick(); });
    comando(m_copiaAccount, [this] { Button_CopyAccClick(); });
    comando(m_incollaAccount, [this] { Button_IncAccClick(); });
    comando(m_ripristina, [this] { Button_RprClick(); });
    // clicked, unlike toggled, comes only from the user, so setChecked calls elsewhere do not land
    // here. Switching on is undone when modificaConsentita refuses, and the page is refreshed
    // either way so the groups follow the final state.
    connect(m_consentiModifica, &QCheckBox::clicked, this, [this](bool on) {
        base::ui::entryPoint([&] {
            if (on && !modificaConsentita())
                m_consentiModifica->setChecked(false);
            aggiornaPaginaAccount();
        });
    });
    // Typing or clearing the password re-evaluates the show toggle; emptying the field is what
    // makes it available.
    connect(m_password, &QLineEdit::textChanged, this, [this] { aggiornaVisualizza(); });
    connect(m_visualizza, &QCheckBox::clicked, this, [this] { aggiornaVisualizza(); });
}

// m_insNfOk and m_archSt are read by paginaAccount and set by mostraPaginaAccount, so they are
// saved and reloaded together with the account page.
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

    if (!shell::serviziPrincipale().VisualizzaLog)
        base::ui::markNotAvailable(m_storico,
                                   tr_(u"Il visualizzatore dei log non è disponibile"_s));
    connect(m_storico, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([&] { Button_StoricoClick(); }); });
    connect(m_cartellaAllegati, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(CartellaAllegatiPec())); });
}

// Access check for the settings module; it gates both switching on editing and, in
// Button_SavParClick, saving.
bool TFormEmail::modificaConsentita()
{
    return base::accessoConsentito(moduloImpostazioni, true, true);
}

// Reads the widgets of both pages without changing them. With no radio checked sendMethod stays 3;
// otherwise the last checked index wins. Only the password is left untrimmed, so its leading or
// trailing spaces are kept.
PaginaAccount TFormEmail::paginaAccount() const
{
    PaginaAccount p;
    base::AccountPosta& a = p.account;
    a.sendMethod = 3;
    for (int i = 0; i < 4; ++i)
        if (m_tipi[std::size_t(i)]->isChecked())
            a.sendMethod = i;
    a.texts = {m_hostSmtp->currentText().trimmed(), m_utente->text().trimmed(), m_password->text(),
               m_indirizzo->text().trimmed(), m_nome->text().trimmed()};
    a.ints = {m_versione1->currentIndex(), m_modo1->currentIndex(), m_usoTls1->currentIndex(),
              m_porta1->currentIndex()};
    a.extraInt = m_mapi->currentIndex();
    a.flag = m_archSt->isChecked();
    a.imapHost = m_hostImap->currentText().trimmed();
    a.imapPort = m_porta2->currentText().trimmed();
    a.imapInts = {m_versione2->currentIndex(), m_modo2->currentIndex(), m_usoTls2->currentIndex()};
    p.inserisciNomeAllegato = m_insNfOk->isChecked();
    return p;
}

// Every stored index is clamped into its widget's range, so out-of-range settings still show
// something valid: a.ints[3] = 7 on the three-entry port combo becomes index 2 (port 25), and
// sendMethod = -1 checks the first radio. Editable combos take stored text even when it is not
// among their suggestions.
void TFormEmail::mostraPaginaAccount(const PaginaAccount& p)
{
    const base::AccountPosta& a = p.account;
    m_tipi[std::size_t(std::clamp(a.sendMethod, 0, 3))]->setChecked(true);
    m_hostSmtp->setCurrentText(a.texts[0]);
    m_utente->setText(a.texts[1]);
    m_password->setText(a.texts[2]);
    m_indirizzo->setText(a.texts[3]);
    m_nome->setText(a.texts[4]);
    // std::clamp needs count() of at least 1; every combo passed here is filled when the page is
    // built.
    auto indice = [](QComboBox* c, int i) { c->setCurrentIndex(std::clamp(i, 0, c->count() - 1)); };
    indice(m_versione1, a.ints[0]);
    indice(m_modo1, a.ints[1]);
    indice(m_usoTls1, a.ints[2]);
    indice(m_porta1, a.ints[3]);
    indice(m_mapi, a.extraInt);
    m_archSt->setChecked(a.flag);
    m_hostImap->setCurrentText(a.imapHost);
    m_porta2->setCurrentText(a.imapPort);
    indice(m_versione2, a.imapInts[0]);
    indice(m_modo2, a.imapInts[1]);
    indice(m_usoTls2, a.imapInts[2]);
    m_insNfOk->setChecked(p.inserisciNomeAllegato);
    // The show toggle is re-evaluated with whatever m_visualizzaOfferto the caller left, since
    // setText raises textChanged only when the password actually changes.
    aggiornaVisualizza();
}

// The record comes from base::ultima() at index m_account, its password from PasswordAccountEmail,
// and the remaining check boxes from statoEmail().
void TFormEmail::caricaAccount()
{
    const StatoEmail& st = statoEmail();
    PaginaAccount p;
    p.account = base::ultima().AccountEmail[std::size_t(m_account)];
    // A password left in the settings file by an older version is taken once, then moved.
    p.account.texts[2] = PasswordAccountEmail(m_account);
    p.inserisciNomeAllegato = st.InserisciNomeAllegatoOk;
    // Resetting the flag before showing hides the toggle for a loaded password; aggiornaVisualizza
    // offers it only if that password is empty. Loading "abc" hides and unchecks the toggle,
    // loading "" offers it.
    m_visualizzaOfferto = false;
    mostraPaginaAccount(p);
    m_secondaPec->setChecked(st.SecondaPecOk);
    m_mostraCc->setChecked(st.MostraCcOk);
    m_mostraCcn->setChecked(st.MostraCcnOk);
}

// m_visualizzaOfferto only goes from false to true here. Once the field has been empty the toggle
// stays offered until caricaAccount resets it, so only a password typed after clearing can be
// revealed. When not offered the toggle is unchecked, forcing the masked echo mode below.
void TFormEmail::aggiornaVisualizza()
{
    if (m_password->text().isEmpty())
        m_visualizzaOfferto = true;
    m_visualizza->setVisible(m_visualizzaOfferto);
    if (!m_visualizzaOfferto)
        m_visualizza->setChecked(false);
    m_password->setEchoMode(m_visualizza->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

// The edit check box enables the groups and shows the button row; the checked send method picks
// the visible group. Paste appears only while the exchange file at PercorsoAppMail exists,
// Ripristina only for accounts above 0 with a saved copy at PercorsoSavMail.
void TFormEmail::aggiornaPaginaAccount()
{
    const bool on = m_consentiModifica->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_tipoInvio, m_gruppoAccount, m_gruppoImap, m_gruppoMapi})
        w->setEnabled(on);
    m_pulsantiAccount->setVisible(on);
    m_incollaAccount->setVisible(on && QFileInfo::exists(PercorsoAppMail()));
    m_ripristina->setVisible(on && m_account > 0 && QFileInfo::exists(PercorsoSavMail(m_account)));
    int tipo = 3;
    for (int i = 0; i < 4; ++i)
        if (m_tipi[std::size_t(i)]->isChecked())
            tipo = i;
    const QStringList didascalie = {u"(Mail)"_s, u"(Shell) "_s, u"(Mapi) "_s,
                                    u"SMTP personalizzabile "_s};
    // SMTP titles the attachments group with its caption alone; the others get a prefix, so tipo 1
    // gives " Allegati (Shell) ".
    m_gruppoAllegati->setTitle(tipo == 3 ? didascalie[3] : u" Allegati "_s + didascalie[tipo]);
    m_gruppoMapi->setVisible(tipo == 2);
    m_suggerimentoShell->setVisible(tipo == 1);
    m_gruppoAccount->setVisible(tipo == 3);
    m_gruppoImap->setVisible(tipo == 3 && m_account > 0);
}

// Order: password through SalvaPasswordEmail, then the record in base::ultima() with the password
// field emptied, then the attachment-name flag in statoEmail(), then for accounts above 0 using
// SMTP a copy at PercorsoSavMail, the file Button_RprClick restores. A failed step is reported and
// the later steps still run.
void TFormEmail::salvaPaginaInAccount()
{
    const PaginaAccount p = paginaAccount();
    const platform::Result pw = SalvaPasswordEmail(m_account, p.account.texts[2]);
    if (!pw)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, pw.message);
    const bool ok = base::updateUltima([&](base::Ultima& u) {
        base::AccountPosta& a = u.AccountEmail[std::size_t(m_account)];
        a = p.account;
        a.texts[2].clear();  // the password lives in the keyring or the user's own file
        if (m_account > 0)
            ImpostaServerImap();
    });
    statoEmail().InserisciNomeAllegatoOk = p.inserisciNomeAllegato;
    if (!ok)
        base::ErroreTr(u"Nel salvataggio dati"_s);
    if (m_account > 0 && p.account.sendMethod == TipoInvioSmtp) {
        const platform::Result r = ScriviCopiaAccount(PercorsoSavMail(m_account), p);
        if (!r)
            base::ErroreTrPiu(u"Nel salvataggio dati"_s, r.message);
    }
    // The page is shown again from p, which still holds the password, but with the IMAP host, port
    // and indices read back from the stored record, so any change made to them during the update
    // appears on screen.
    mostraPaginaAccount([&] {
        PaginaAccount q = p;
        const base::AccountPosta& salvato = base::ultima().AccountEmail[std::size_t(m_account)];
        q.account.imapHost = salvato.imapHost;
        q.account.imapPort = salvato.imapPort;
        q.account.imapInts = salvato.imapInts;
        return q;
    }());
}

// Permission is checked again at save time, and a refusal returns silently. A dialog opened just
// for the account page closes with accept; otherwise editing is locked again and the mail page
// comes to the front.
void TFormEmail::Button_SavParClick()
{
    if (!modificaConsentita())
        return;
    salvaPaginaInAccount();
    base::MessaggioTr(u"I parametri sono stati salvati"_s);
    if (m_arg.paginaAccount) {
        accept();
        return;
    }
    // setChecked does not emit clicked, so the check box's handler does not run and the page must
    // be refreshed here.
    m_consentiModifica->setChecked(false);
    aggiornaPaginaAccount();
    m_pagine->setCurrentWidget(m_paginaMail);
}

// Writes the page as shown, unsaved edits included; the refresh then shows the paste button
// because the file now exists.
void TFormEmail::Button_CopyAccClick()
{
    const platform::Result r = ScriviCopiaAccount(PercorsoAppMail(), paginaAccount());
    if (!r)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, r.message);
    aggiornaPaginaAccount();
}

// p starts from the current page and LeggiCopiaAccount updates it in place; on failure the page
// stays as it was. The result is only shown, not saved, and deleting the file makes the refresh
// hide the paste button again.
void TFormEmail::Button_IncAccClick()
{
    PaginaAccount p = paginaAccount();
    if (!LeggiCopiaAccount(PercorsoAppMail(), p)) {
        base::ErroreTr(u"Dati account nella cartella Server non trovati"_s);
        return;
    }
    mostraPaginaAccount(p);
    // The exchange file has done its job; it must not linger in the shared folder.
    QFile::remove(PercorsoAppMail());
    aggiornaPaginaAccount();
}

// Restores from the copy salvaPaginaInAccount writes for SMTP accounts above 0; it only fills the
// widgets, so saving is still needed.
void TFormEmail::Button_RprClick()
{
    PaginaAccount p = paginaAccount();
    if (!LeggiCopiaAccount(PercorsoSavMail(m_account), p)) {
        base::ErroreTr(u"Dati account nella cartella Server non trovati"_s);
        return;
    }
    mostraPaginaAccount(p);
}

// The page is redisplayed before any error is reported, so whatever CompletaDaIndirizzo changed in
// the account stays visible.
void TFormEmail::Button_Auto1Click()
{
    PaginaAccount p = paginaAccount();
    const Completamento c = CompletaDaIndirizzo(p.account, m_provider->currentText(), true);
    mostraPaginaAccount(p);
    if (!c.errore.isEmpty())
        base::ErroreTr(c.errore);
}

// Same as Button_Auto1Click except for the false passed as last argument to CompletaDaIndirizzo.
void TFormEmail::Button_Auto2Click()
{
    PaginaAccount p = paginaAccount();
    const Completamento c = CompletaDaIndirizzo(p.account, m_provider->currentText(), false);
    mostraPaginaAccount(p);
    if (!c.errore.isEmpty())
        base::ErroreTr(c.errore);
}

}  // namespace mail::ui
