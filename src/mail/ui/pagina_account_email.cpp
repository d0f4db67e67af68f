/*
 * Builds the widgets for one e-mail account and moves its data between them, the settings, the
 * password store and two copy files. valori() reads every widget into a PaginaAccount and mostra()
 * writes one back, so presets, pasting, restoring and completing each read the page, change that
 * copy and show it again. carica() fills the page from the settings and the store; salva() writes
 * the password, the settings and the saved copy in that order, restoring the session's settings
 * when their write fails; aggiorna() enables and shows groups after the edit tick and send type.
 * collegaParametri must come before carica, valori or mostra, which use its two ticks.
 */
#include "mail/ui/pagina_account_email.h"

#include "base/avvio.h"
#include "base/messaggi.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "mail/composizione_email.h"
#include "mail/password_email.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

// Short name for the translation call used on every visible label.
QString tr_(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// With libera set the box is editable, so its text may be a value not in the list; the fixed boxes
// are read by index instead.
QComboBox* scelta(QWidget* padre, const QString& nome, const QStringList& voci, bool libera)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nome);
    c->setEditable(libera);
    c->addItems(voci);
    return c;
}

QLineEdit* campo(QWidget* padre, const QString& nome)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    return e;
}

/// The "SSL" and "TLS" preset buttons of a group.
std::array<QPushButton*, 2> pulsantiPreset(QWidget* padre, const QString& suffisso)
{
    return {base::ui::makeButton(padre, u"Button_SSL"_s + suffisso, u"SSL"_s),
            base::ui::makeButton(padre, u"Button_TLS"_s + suffisso, u"TLS"_s)};
}

QHBoxLayout* rigaPreset(const std::array<QPushButton*, 2>& pulsanti)
{
    auto* riga = new QHBoxLayout;
    for (QPushButton* b : pulsanti)
        riga->addWidget(b);
    return riga;
}

// The handler keeps its own copy of f and runs it through base::ui::entryPoint rather than calling
// it directly.
void comando(QObject* contesto, QPushButton* b, const std::function<void()>& f)
{
    QObject::connect(b, &QPushButton::clicked, contesto, [f] { base::ui::entryPoint(f); });
}

// Only the index within these lists is stored (see valori), so their order is part of the saved
// data: inserting an entry would shift every saved choice after it.
const QStringList versioni = {u"sslvSSLv2"_s, u"sslvSSLv23"_s,  u"sslvSSLv3"_s,
                              u"sslvTLSv1"_s, u"sslvTLSv1_1"_s, u"sslvTLSv1_2"_s};
const QStringList modi = {u"sslmUnassigned"_s, u"sslmClient"_s, u"sslmServer"_s, u"sslmBoth"_s};
const QStringList usiTls = {u"utUseExplicitTLS"_s, u"utUseImplicitTLS"_s, u"utUseRequireTLS"_s,
                            u"utNoTLSSupport"_s};

}  // namespace

// The builders run before any connect, since the connections use the widgets they create; their
// order also sets the page's top-to-bottom layout.
PaginaAccountEmail::PaginaAccountEmail(int account, QWidget* parent)
    : QWidget(parent), m_account(account)
{
    setObjectName(u"TabSheet2_DatiAcc"_s);
    auto* v = new QVBoxLayout(this);
    creaTipoInvio(v);
    creaGruppoAccount(v);
    creaGruppoImap(v);
    creaPulsanti(v);
    v->addStretch();

    // toggled fires for the button turned off as well as the one turned on; acting only on the
    // latter runs aggiorna once per change.
    for (QRadioButton* r : m_tipi)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                aggiorna();
        });
    // Ticking asks ModificaAccountConsentita; when refused, the tick is taken back before the
    // groups are updated, so they stay disabled. Unticking needs no check.
    connect(m_consentiModifica, &QCheckBox::clicked, this, [this](bool on) {
        base::ui::entryPoint([&] {
            if (on && !ModificaAccountConsentita())
                m_consentiModifica->setChecked(false);
            aggiorna();
        });
    });
    connect(m_password, &QLineEdit::textChanged, this, [this] { aggiornaVisualizza(); });
    connect(m_visualizza, &QCheckBox::clicked, this, [this] { aggiornaVisualizza(); });
    for (std::size_t i = 0; i < 2; ++i) {
        const QString sicurezza = i == 0 ? u"SSL"_s : u"TLS"_s;
        comando(this, m_preset1[i], [this, sicurezza] { preset(true, sicurezza); });
        comando(this, m_preset2[i], [this, sicurezza] { preset(false, sicurezza); });
    }
    // The P key sets the SMTP TLS use from whatever the SMTP port box shows.
    comando(this, m_p1,
            [this] { m_usoTls1->setCurrentIndex(UsoTlsDaPorta(m_porta1->currentText())); });
}

void PaginaAccountEmail::creaTipoInvio(QVBoxLayout* v)
{
    m_consentiModifica = base::ui::makeCheckBox(this, u"CheckBox_Modifica"_s,
                                                tr_(u"Consenti la modifica dei Dati Account"_s));
    v->addWidget(m_consentiModifica);

    m_tipoInvio = new QGroupBox(tr_(u"Tipo invio"_s), this);
    m_tipoInvio->setObjectName(u"RadioGroup1"_s);
    auto* gt = new QVBoxLayout(m_tipoInvio);
    const QStringList tipi = {
        u"Richiama il gestore di posta con MAIL"_s, u"Richiama il gestore di posta con SHELL"_s,
        u"Richiama il gestore ... MAPI (outlook)"_s, u"Invio diretto SMTP (da parametrizzare)"_s};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(tr_(tipi[i]), m_tipoInvio);
        r->setObjectName(u"RadioTipo"_s + QString::number(i));
        gt->addWidget(r);
        m_tipi[std::size_t(i)] = r;
    }
    // SMTP is the send type until carica or mostra sets another; valori falls back to it too.
    m_tipi[3]->setChecked(true);

    m_gruppoMapi = new QGroupBox(u"MAPI"_s, this);
    m_gruppoMapi->setObjectName(u"GroupBox_Mapi"_s);
    auto* gm = new QFormLayout(m_gruppoMapi);
    m_mapi =
        scelta(m_gruppoMapi, u"ComboBox_Mapi"_s, {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, false);
    // Index 3 of the five MAPI entries until the settings give another.
    m_mapi->setCurrentIndex(3);
    gm->addRow(tr_(u"Tipo"_s), m_mapi);

    auto* alto = new QHBoxLayout;
    alto->addWidget(m_tipoInvio, 1);
    alto->addWidget(m_gruppoMapi);
    v->addLayout(alto);

    m_suggerimentoShell = new QLabel(
        tr_(u"Il percorso del primo allegato viene copiato negli appunti: incollarlo nella "
            u"finestra degli allegati del programma di posta."_s),
        this);
    m_suggerimentoShell->setObjectName(u"Label_Shell"_s);
    m_suggerimentoShell->setWordWrap(true);
    v->addWidget(m_suggerimentoShell);
}

void PaginaAccountEmail::creaGruppoAccount(QVBoxLayout* v)
{
    m_gruppoAccount = new QGroupBox(tr_(u"Dati Account"_s), this);
    m_gruppoAccount->setObjectName(u"GroupBox_Account"_s);
    auto* ga = new QGridLayout(m_gruppoAccount);
    m_hostSmtp = scelta(m_gruppoAccount, u"ComboBox2_HostSmtp"_s, suggerimentiSmtp(), true);
    m_utente = campo(m_gruppoAccount, u"Edit3_User"_s);
    m_password = campo(m_gruppoAccount, u"Edit4_Pass"_s);
    base::ui::mascheraPassword(m_password);
    m_visualizza = base::ui::makeCheckBox(m_gruppoAccount, u"CheckBox_Vis"_s, tr_(u"Visualizza"_s));
    m_indirizzo = campo(m_gruppoAccount, u"Edit6_Ind"_s);
    m_nome = campo(m_gruppoAccount, u"Edit5_Nome"_s);
    m_versione1 = scelta(m_gruppoAccount, u"ComboBox_Version1"_s, versioni, false);
    m_modo1 = scelta(m_gruppoAccount, u"ComboBox_Mode1"_s, modi, false);
    m_usoTls1 = scelta(m_gruppoAccount, u"ComboBox_UseTLS1"_s, usiTls, false);
    m_porta1 = scelta(m_gruppoAccount, u"ComboBox_Port1"_s, {u"465"_s, u"587"_s, u"25"_s}, false);
    m_p1 = base::ui::makeButton(m_gruppoAccount, u"Button_P1"_s, u"P"_s);
    m_preset1 = pulsantiPreset(m_gruppoAccount, u"1"_s);
    // r is captured by reference, so each ++r moves every later label pair down a row; a pair
    // takes its column and the next, with the extra key in column 4.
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
    ga->addWidget(m_p1, r, 4);
    ++r;
    etichetta(u"Username"_s, m_utente, 0);
    etichetta(u"Password"_s, m_password, 2);
    ga->addWidget(m_visualizza, r, 4);
    ++r;
    etichetta(u"SSL Version"_s, m_versione1, 0);
    etichetta(u"SSL Mode"_s, m_modo1, 2);
    ++r;
    etichetta(u"Use TLS"_s, m_usoTls1, 0);
    ga->addLayout(rigaPreset(m_preset1), r, 3);
    v->addWidget(m_gruppoAccount);
}

void PaginaAccountEmail::creaGruppoImap(QVBoxLayout* v)
{
    m_gruppoImap = new QGroupBox(tr_(u"Dati IMAP per scaricare i dati dalla pec"_s), this);
    m_gruppoImap->setObjectName(u"GroupBox_Imap"_s);
    auto* gi = new QGridLayout(m_gruppoImap);
    m_hostImap = scelta(m_gruppoImap, u"ComboBox2_HostImap"_s, suggerimentiImap(), true);
    // The IMAP port is editable and saved as text, unlike the SMTP port, which is saved as an
    // index into its three choices.
    m_porta2 = scelta(m_gruppoImap, u"ComboBox_Port2"_s, {u"993"_s, u"143"_s}, true);
    m_versione2 = scelta(m_gruppoImap, u"ComboBox_Version2"_s, versioni, false);
    m_modo2 = scelta(m_gruppoImap, u"ComboBox_Mode2"_s, modi, false);
    m_usoTls2 = scelta(m_gruppoImap, u"ComboBox_UseTLS2"_s, usiTls, false);
    m_preset2 = pulsantiPreset(m_gruppoImap, u"2"_s);
    const auto cella = [&](const QString& testo, QWidget* w, int riga, int col) {
        gi->addWidget(new QLabel(testo, m_gruppoImap), riga, col);
        gi->addWidget(w, riga, col + 1);
    };
    cella(tr_(u"Host IMAP"_s), m_hostImap, 0, 0);
    cella(tr_(u"Porta IMAP"_s), m_porta2, 0, 2);
    cella(u"SSL Version"_s, m_versione2, 1, 0);
    cella(u"SSL Mode"_s, m_modo2, 1, 2);
    cella(u"Use TLS"_s, m_usoTls2, 2, 0);
    gi->addLayout(rigaPreset(m_preset2), 2, 3);
    v->addWidget(m_gruppoImap);
}

void PaginaAccountEmail::creaPulsanti(QVBoxLayout* v)
{
    m_pulsantiAccount = new QWidget(this);
    auto* pa = new QHBoxLayout(m_pulsantiAccount);
    pa->setContentsMargins(0, 0, 0, 0);
    auto* etichettaSmtp = new QLabel(tr_(u"utilizzando SMTP"_s), m_pulsantiAccount);
    // Entry 0 is the sender placeholder; carica puts the box back on it at every load.
    m_provider = scelta(m_pulsantiAccount, u"ComboBox_Provider"_s,
                        QStringList{u"< Mittente >"_s} + scelteProvider(), false);
    auto* auto1 =
        base::ui::makeButton(m_pulsantiAccount, u"Button_Auto1"_s, tr_(u"Completa i dati"_s));
    auto* auto2 = base::ui::makeButton(m_pulsantiAccount, u"Button_Auto2"_s, tr_(u"Completa"_s));
    auto* salva =
        base::ui::makeButton(m_pulsantiAccount, u"Button_SavPar"_s, tr_(u"Salva Dati Account"_s));
    auto* copia =
        base::ui::makeButton(m_pulsantiAccount, u"Button_CopyAcc"_s, tr_(u"Copia Dati"_s));
    m_incollaAccount =
        base::ui::makeButton(m_pulsantiAccount, u"Button_IncAcc"_s, tr_(u"Incolla Dati"_s));
    m_ripristina = base::ui::makeButton(m_pulsantiAccount, u"Button_Rpr"_s, tr_(u"Ripristina"_s));
    for (QWidget* w : std::initializer_list<QWidget*>{auto1, etichettaSmtp, m_provider, auto2})
        pa->addWidget(w);
    pa->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{salva, copia, m_incollaAccount, m_ripristina})
        pa->addWidget(w);
    v->addWidget(m_pulsantiAccount);

    comando(this, auto1, [this] { completa(true); });
    comando(this, auto2, [this] { completa(false); });
    // The save key only emits salvaRichiesto; the page's owner decides whether to call salva.
    connect(salva, &QPushButton::clicked, this, &PaginaAccountEmail::salvaRichiesto);
    comando(this, copia, [this] { PaginaAccountEmail::copia(); });
    comando(this, m_incollaAccount, [this] { incolla(); });
    comando(this, m_ripristina, [this] { ripristina(); });
}

// Must precede carica, valori and mostra, which dereference both pointers without a check.
void PaginaAccountEmail::collegaParametri(QCheckBox* archivioStorico, QCheckBox* nomeAllegato)
{
    m_archSt = archivioStorico;
    m_insNfOk = nomeAllegato;
}

PaginaAccount PaginaAccountEmail::valori() const
{
    PaginaAccount p;
    base::AccountPosta& a = p.account;
    a.sendMethod = 3;
    // With no radio button checked the type stays 3; if several were, the last would win.
    for (int i = 0; i < 4; ++i)
        if (m_tipi[std::size_t(i)]->isChecked())
            a.sendMethod = i;
    // Readers rely on this order: host, user, password, address, name. Only the password keeps its
    // spaces.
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

void PaginaAccountEmail::mostra(const PaginaAccount& p)
{
    const base::AccountPosta& a = p.account;
    // The stored type passes through TipoInvioValido before it indexes the four radio buttons.
    m_tipi[std::size_t(TipoInvioValido(a.sendMethod))]->setChecked(true);
    m_hostSmtp->setCurrentText(a.texts[0]);
    m_utente->setText(a.texts[1]);
    m_password->setText(a.texts[2]);
    m_indirizzo->setText(a.texts[3]);
    m_nome->setText(a.texts[4]);
    // Stored indexes are pulled into the box's range: 9 among the six SSL versions selects the
    // last, -1 the first.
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
    // Run last so the password's echo and the show tick match the text just set.
    aggiornaVisualizza();
}

void PaginaAccountEmail::carica()
{
    PaginaAccount p;
    p.account = base::ultima().AccountEmail[std::size_t(m_account)];
    // A password left in the settings file by an older version is taken once, then moved.
    p.account.texts[2] = PasswordAccountEmail(m_account);
    // Recorded so salva can tell a password the user typed from the one loaded, even when the
    // store gave none.
    m_passwordMostrata = p.account.texts[2];
    p.inserisciNomeAllegato = base::ultima().InserisciNomeAllegatoOk;
    // Cleared before mostra so a loaded password cannot be revealed; the show tick appears only
    // once the field has been empty.
    m_visualizzaOfferto = false;
    mostra(p);
    m_provider->setCurrentIndex(0);
}

void PaginaAccountEmail::consentiModifica(bool consenti)
{
    m_consentiModifica->setChecked(consenti);
    aggiorna();
}

void PaginaAccountEmail::focusIndirizzo()
{
    m_indirizzo->setFocus();
}

// Once the field has been empty the tick stays offered until the next carica; while it is not
// offered it is kept unticked, so the field stays masked.
void PaginaAccountEmail::aggiornaVisualizza()
{
    if (m_password->text().isEmpty())
        m_visualizzaOfferto = true;
    m_visualizza->setVisible(m_visualizzaOfferto);
    if (!m_visualizzaOfferto)
        m_visualizza->setChecked(false);
    m_password->setEchoMode(m_visualizza->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void PaginaAccountEmail::aggiorna()
{
    const bool on = m_consentiModifica->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_tipoInvio, m_gruppoAccount, m_gruppoImap, m_gruppoMapi})
        w->setEnabled(on);
    m_pulsantiAccount->setVisible(on);
    // Paste appears only while the exchange file exists; restore needs an account above 0 that has
    // its own saved copy.
    m_incollaAccount->setVisible(on && platform::existsNoCase(PercorsoAppMail()));
    m_ripristina->setVisible(on && m_account > 0 &&
                             platform::existsNoCase(PercorsoSavMail(m_account)));
    // Read as in valori: last checked wins, 3 when none.
    int tipo = 3;
    for (int i = 0; i < 4; ++i)
        if (m_tipi[std::size_t(i)]->isChecked())
            tipo = i;
    m_gruppoMapi->setVisible(tipo == 2);
    m_suggerimentoShell->setVisible(tipo == 1);
    m_gruppoAccount->setVisible(tipo == 3);
    // IMAP data are shown only for SMTP sending on an account above 0.
    m_gruppoImap->setVisible(tipo == 3 && m_account > 0);
    emit tipoMostrato(tipo);
}

// A round trip through valori, so the user's other edits are shown again alongside what the preset
// changes in p.
void PaginaAccountEmail::preset(bool smtp, const QString& sicurezza)
{
    PaginaAccount p = valori();
    if (smtp)
        PresetSmtp(sicurezza, p.account);
    else
        PresetImap(sicurezza, p.account);
    mostra(p);
}

bool PaginaAccountEmail::salva()
{
    if (!ModificaAccountConsentita())
        return false;
    const PaginaAccount p = valori();
    // A store that could not be read shows no password: only a password the user changed
    // goes to the store, so saving the other data never deletes the stored one.
    const bool nuovaPassword = p.account.texts[2] != m_passwordMostrata;
    // On a store failure nothing else is saved and the page keeps the typed password, so saving
    // again retries it.
    if (nuovaPassword) {
        const platform::Result pw = SalvaPasswordEmail(m_account, p.account.texts[2]);
        if (!pw) {
            base::ErroreTrPiu(u"Nel salvataggio dati"_s, pw.message);
            return false;
        }
        m_passwordMostrata = p.account.texts[2];
    }
    // A failed write leaves the session's settings as the file still has them.
    const base::AccountPosta prima = base::ultima().AccountEmail[std::size_t(m_account)];
    // Account 1 is kept too because ImpostaServerImap runs inside the update for accounts above 0;
    // for account 1 both snapshots are the same values.
    const base::AccountPosta primaImap = base::ultima().AccountEmail[1];
    const bool primaNomeAllegato = base::ultima().InserisciNomeAllegatoOk;
    // When the update reports failure, the three snapshots are put back below and false is
    // returned.
    const bool ok = base::updateUltima([&](base::Ultima& u) {
        base::AccountPosta& a = u.AccountEmail[std::size_t(m_account)];
        const QString vecchia = a.texts[2];
        a = p.account;
        // The password lives in the keyring or the user's own file; one an older version
        // left here stays until the store takes it.
        a.texts[2] = nuovaPassword ? QString() : vecchia;
        u.InserisciNomeAllegatoOk = p.inserisciNomeAllegato;
        if (m_account > 0)
            ImpostaServerImap();
    });
    if (!ok) {
        base::Ultima& u = base::ultima();
        u.AccountEmail[1] = primaImap;
        u.AccountEmail[std::size_t(m_account)] = prima;
        u.InserisciNomeAllegatoOk = primaNomeAllegato;
        base::ErroreTr(u"Nel salvataggio dati"_s);
        return false;
    }
    // The saved copy read by ripristina is written only for SMTP sending on an account above 0; if
    // it fails, the settings and password are already stored.
    if (m_account > 0 && p.account.sendMethod == TipoInvioSmtp) {
        const platform::Result r = ScriviCopiaAccount(PercorsoSavMail(m_account), p);
        if (!r) {
            base::ErroreTrPiu(u"Nel salvataggio dati"_s, r.message);
            return false;
        }
    }
    // The IMAP fields are shown as the settings now hold them, since the update may have changed
    // them.
    PaginaAccount salvata = p;
    const base::AccountPosta& letto = base::ultima().AccountEmail[std::size_t(m_account)];
    salvata.account.imapHost = letto.imapHost;
    salvata.account.imapPort = letto.imapPort;
    salvata.account.imapInts = letto.imapInts;
    mostra(salvata);
    base::MessaggioTr(u"I parametri sono stati salvati"_s);
    return true;
}

void PaginaAccountEmail::copia()
{
    // Writes the page as shown, unsaved edits included, to the exchange file; aggiorna then shows
    // the paste key now that the file exists.
    const platform::Result r = ScriviCopiaAccount(PercorsoAppMail(), valori());
    if (!r)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, r.message);
    aggiorna();
}

void PaginaAccountEmail::incolla()
{
    // p holds the page's values before the file is read into it; on failure the page is left as it
    // was.
    PaginaAccount p = valori();
    if (!LeggiCopiaAccount(PercorsoAppMail(), p)) {
        base::ErroreTr(u"Dati account nella cartella Server non trovati"_s);
        return;
    }
    // The exchange file stays: every workstation pastes the same copy.
    mostra(p);
    aggiorna();
}

void PaginaAccountEmail::ripristina()
{
    // Works like incolla but reads the account's own saved copy written by salva, and does not
    // call aggiorna afterwards.
    PaginaAccount p = valori();
    if (!LeggiCopiaAccount(PercorsoSavMail(m_account), p)) {
        base::ErroreTr(u"Dati account nella cartella Server non trovati"_s);
        return;
    }
    mostra(p);
}

void PaginaAccountEmail::completa(bool dati)
{
    // dati comes from the key: true for "Completa i dati", false for "Completa". p is shown even
    // when an error is reported, so whatever was completed stays on the page.
    PaginaAccount p = valori();
    const Completamento c = CompletaDaIndirizzo(p.account, m_provider->currentText(), dati);
    mostra(p);
    if (!c.errore.isEmpty())
        base::ErroreTr(c.errore);
}

}  // namespace mail::ui
