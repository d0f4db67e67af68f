// The e-mail dialog, the e-invoice viewer and the yearly e-invoice archive as the program runs
// them: a data folder as dati_prova writes it, the main window started on it with every
// subsystem wired as at start, and a local SMTP server standing in for the provider's.

#include "app/programma.h"
#include "archive/archivio.h"
#include "archive/caricamento.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/ultima.h"
#include "docprint/parametri_documento.h"
#include "docprint/ui/fe_documento_corrente.h"
#include "docprint/ui/form_fasi_xml.h"
#include "docprint/ui/form_fatt_st.h"
#include "docstore/archivio_doc.h"
#include "docstore/file_documento.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "mail/archivio_fe.h"
#include "mail/composizione_email.h"
#include "mail/dati_email.h"
#include "mail/fattura_elettronica.h"
#include "mail/fattura_fixture.h"
#include "mail/invio_email.h"
#include "mail/password_email.h"
#include "mail/server_smtp.h"
#include "mail/ui/form_calc.h"
#include "mail/ui/form_calc_date.h"
#include "mail/ui/form_con_xml.h"
#include "mail/ui/form_email.h"
#include "mail/ui/form_vs_xml3.h"
#include "mail/ui/form_write_doc.h"
#include "mail/ui/trasporto_email.h"
#include "report/scelta_file.h"
#include "report_ui/copione_modale.h"
#include "shell/accessi.h"
#include "shell/note.h"
#include "shell/posizione_finestre.h"
#include "shell/utenti.h"
#include "shell_ui/form1_fixture.h"
#include "support/control.h"
#include "support/file_bytes.h"
#include "support/print_qstring.h"
#include "support/scrivi_dati_prova.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using testreport::CopioneModale;
using testsupport::control;

namespace {

// A googletest global environment: its TearDown runs once, after the last test of the whole
// binary, and calls app::liberaFormDellaCorsa there instead of after each test.
class LiberaFinestrePosta : public ::testing::Environment {
public:
    void TearDown() override { app::liberaFormDellaCorsa(); }
};
// The pointer is kept only so that registration happens during static initialisation, before main
// runs the tests; googletest takes ownership of the environment it is given.
const auto* const liberaFinestrePosta =
    ::testing::AddGlobalTestEnvironment(new LiberaFinestrePosta);

// Each test gets a data folder written as dati_prova writes it, with the program's services
// installed and its main form started on it. The TLS certificates are shared by the whole suite.
// The helpers below reset the program, choose the current invoice and point an account at the
// local SMTP server.
class PostaProgramma : public form1test::Form1Fixture {
protected:
    // Runs once before the first test of the suite. The certificates are made once because every
    // local SMTP server and every account's CA file in the suite use the same ones.
    static void SetUpTestSuite()
    {
        s_certificati = new QTemporaryDir;
        ASSERT_TRUE(s_certificati->isValid());
        // Fills s_ca, which each ServerSmtp built by a test and accountSmtp's CA file both read,
        // so the client trusts the local server's certificate.
        ASSERT_TRUE(testmail::creaCertificati(s_certificati->path(), u"prova"_s, s_ca));
    }
    static void TearDownTestSuite()
    {
        // Nulling the pointer after deleting it leaves no dangling value if another suite of this
        // fixture sets it up again.
        delete s_certificati;
        s_certificati = nullptr;
    }

    void SetUp() override
    {
        // The base fixture runs first because the data folder below is written under m_base.
        Form1Fixture::SetUp();
        const testsupport::DatiProva dati = testsupport::scriviDatiProva(m_base);
        ASSERT_TRUE(dati.ok) << dati.errore.toStdString();
        ASSERT_GT(dati.anno, 0);
        // The data year is kept for fatturaCorrente and the printing dialog, which set the current
        // document's year from it.
        m_annoDati = dati.anno;

        // Services and presenter are installed before the forms are created, so messages raised
        // during start-up reach the test presenter.
        app::installaServizi();
        base::setPresenter(&presenter);
        forms = app::creaFormAvvio();
        shell::ui::TForm1& f = *forms.Form1;
        f.show();
        // Waits until start-up either completes or hides the window. The second assertion then
        // tells the two apart and prints what the presenter collected if start-up failed.
        ASSERT_TRUE(attendi([&f] { return f.avvioCompletato() || !f.isVisible(); }));
        ASSERT_TRUE(f.avvioCompletato()) << presenter.texts().join(u" | "_s).toStdString();
        // Gives the "Versione" modal time to appear; the result is not checked, so a start without
        // that modal goes on once the wait ends.
        attendi([this] { return modali.contains(u"Versione"_s); });
        fermaChiusuraModali();
        // Clears start-up messages, so each test sees only the messages it caused.
        presenter.clear();
        // Set to false after every start; riavvia does the same.
        mail::statoPassword().portachiavi = false;
    }
    void TearDown() override
    {
        // The started forms are released before the base fixture's own teardown.
        forms = {};
        Form1Fixture::TearDown();
    }

    /// The account sends by SMTP to the local server.
    void accountSmtp(int account, const testmail::ServerSmtp& server)
    {
        // Account 0 is the ordinary mail account and account 1 the certified one in these tests;
        // the index is converted to size_t for the array.
        base::AccountPosta& a = base::ultima().AccountEmail[std::size_t(account)];
        a.sendMethod = 3;
        a.texts = {u"127.0.0.1"_s, u"ditta@esempio.it"_s, QString(), u"ditta@esempio.it"_s,
                   u"Ditta Rossi"_s};
        // An assertion inside this void helper returns only from the helper; the calling test goes
        // on unless it checks for a fatal failure.
        ASSERT_TRUE(mail::SalvaPasswordEmail(account, u"segreta"_s));
        mail::ui::ServiziInvioEmail& s = mail::ui::serviziInvioEmail();
        // The port comes from the running server, because each ServerSmtp has its own port.
        // Implicit TLS matches ModoServer::Implicito, and the CA file is the suite's certificate
        // authority.
        s.portaSmtp = server.porta();
        s.sicurezzaSmtp = mail::SicurezzaSmtp::Implicita;
        s.fileCa = s_ca.ca;
    }

    /// The documents' PDF folder, as the settings give it.
    static QString cartellaPdf()
    {
        return base::EspandiCartellaDati(base::cartelle().CartellaPdfDocumenti);
    }

    /// A PDF in the documents' PDF folder, as the printing dialog leaves it.
    QString pdf(const QString& nome) const
    {
        const QString cartella = cartellaPdf();
        // Makes the folder first, because the settings' PDF folder need not exist yet in a fresh
        // data folder.
        QDir().mkpath(cartella);
        const QString percorso = QDir(cartella).filePath(nome);
        // Writes only a PDF header and end marker, which is enough for the dialog to treat the
        // file as an attachment.
        testsupport::writeBytes(percorso, "%PDF-1.4\n%%EOF\n");
        return percorso;
    }

    /// The line n (1-based) of the workstation's last-session file on disk.
    QString rigaUltima(int n) const { return leggi(base::PercorsoUltima()).value(n - 1); }

    /// The files under the folder, relative to it.
    static QStringList fileSotto(const QString& cartella)
    {
        QStringList trovati;
        QDirIterator it(cartella, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            trovati << QDir(cartella).relativeFilePath(it.next());
        // Sorted, so expectations can compare whole lists whatever order the directory walk gives.
        trovati.sort();
        return trovati;
    }

    /// The program closed and started again on the same folder.
    void riavvia()
    {
        // The old forms are released and the fixture state reset before the services are installed
        // again, as at a fresh start.
        forms = {};
        azzera();
        app::installaServizi();
        base::setPresenter(&presenter);
        // Every 10 ms the timer closes whatever modal widget is active, so start-up dialogs such
        // as "Versione" do not block the restart. It is stopped once start-up is over, so it
        // cannot close the dialogs the test scripts afterwards.
        QTimer chiudi;
        QObject::connect(&chiudi, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        chiudi.start(10);
        forms = app::creaFormAvvio();
        shell::ui::TForm1& f = *forms.Form1;
        f.show();
        ASSERT_TRUE(attendi([&f] { return f.avvioCompletato() || !f.isVisible(); }));
        ASSERT_TRUE(f.avvioCompletato());
        chiudi.stop();
        presenter.clear();
        mail::statoPassword().portachiavi = false;
    }

    /// Makes invoice n of the data folder the store's current document.
    void fatturaCorrente(int n)
    {
        // Type 1 is the document type used as invoice in these tests; the year is the data
        // folder's, and series 0 is set before the number is read.
        docstore::StatoDocumenti& st = docstore::stato();
        st.TipoDocCorrente = 1;
        st.AnnoDocCorrente = m_annoDati;
        (void)docstore::ImpostaSerieDoc(1, 0);
        st.LetNumDoc = n;
        // LeggiDocumento reads the document that TipoDocCorrente, AnnoDocCorrente and LetNumDoc
        // select, so those three are set before it.
        ASSERT_TRUE(docstore::LeggiDocumento());
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline QTemporaryDir* s_certificati = nullptr;
    static inline testmail::Certificati s_ca;
    // The running program's forms; assigning an empty FormAvvio releases them, as TearDown and
    // riavvia do.
    app::FormAvvio forms;
    int m_annoDati = 0;
};

// "Invia" moves the attachments into the historic archive beside them when "Spostare gli
// eventuali allegati nella cartella "Archivio Storico"" is ticked, although that box sits on
// the "Parametri" page and the mail page is the one shown. The folder is named and the copy
// date-marked by the settings; certified mail first keeps a copy under "Allegati" named with
// the document's own series letter.
TEST_F(PostaProgramma, Issue82_InviaMovesTheAttachmentsIntoTheHistoricArchive)
{
    // One send per case. The account decides ordinary or certified mail; the tick, the archive
    // kind and the date setting decide where the attachment ends up.
    struct Caso {
        const char* nome;
        int account;
        bool spunta;
        int serie;             // series of the current type: 2 is "C"
        int tipoArchivio;      // TipoArchivioStorico
        int dataNelNome;       // DataNelNomeStorico
        const char* cartella;  // where the PDF ends, under the PDF folder; "" stays
        bool datato;           // the copy's name carries the date-time before ".pdf"
    };
    // The third case sends without the tick, so the PDF must stay where it was and only one file
    // is expected.
    const std::vector<Caso> casi = {
        {"mail, one historic folder", 0, true, 0, 0, 0, "Archivio Storico", false},
        {"mail, by side, dated", 0, true, 0, 1, 2, "Archivio Storico Vendite", true},
        {"mail, not ticked", 0, false, 0, 0, 0, "", false},
        {"certified mail, series C", 1, true, 2, 0, 0, "Archivio Storico", false},
    };
    // One server serves every case, so its session count at the end equals the number of cases.
    testmail::ServerSmtp server(testmail::ModoServer::Implicito, s_ca);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        accountSmtp(c.account, server);
        // The account's flag is cleared before every case, whichever account the case uses.
        base::ultima().AccountEmail[std::size_t(c.account)].flag = false;
        base::impostazioni().TipoArchivioStorico = c.tipoArchivio;
        docstore::stato().impostazioni.DataNelNomeStorico = c.dataNelNome;
        // The current type is set before the series because ImpostaSerieDoc takes the type as its
        // first argument; series 2 gives the "C" looked for in the certified-mail copy.
        docstore::stato().TipoDocCorrente = 1;
        (void)docstore::ImpostaSerieDoc(1, c.serie);
        // Removing the whole PDF folder leaves fileSotto seeing only what this case's send
        // produced.
        QDir(cartellaPdf()).removeRecursively();
        const QString allegato = pdf(u"Fattura 7.pdf"_s);

        bool paginaMail = false;
        // The modal script handles the one FormEmail the call opens: it records the shown page,
        // sets the tick and presses "Invia".
        CopioneModale copione(
            {{u"FormEmail"_s, [&](QWidget* w) {
                  paginaMail =
                      control<QTabWidget>(w, "PageControl1")->currentWidget()->objectName() ==
                      u"TabSheet1_MailUsc"_s;
                  auto* sposta = control<QCheckBox>(w, "CheckBox_ArchSt");
                  // The box is clicked, not set, so the dialog's own handlers run; it is clicked
                  // only when its state differs from the case's.
                  if (sposta->isChecked() != c.spunta)
                      sposta->click();
                  control<QPushButton>(w, "BitBtn1_Invia")->click();
              }}});
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        arg.oggetto = u"Fattura 7"_s;
        arg.allegati = allegato;
        arg.account = c.account;
        // ApriPostaElettronica returns true here because the mail was sent; closing without
        // sending returns false in the other tests.
        EXPECT_TRUE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());
        EXPECT_TRUE(paginaMail);

        const QStringList dopo = fileSotto(cartellaPdf());
        if (QByteArray(c.cartella).isEmpty()) {
            // With the box unticked, the PDF folder holds only the original file after sending.
            EXPECT_EQ(dopo, QStringList{u"Fattura 7.pdf"_s});
            continue;
        }
        EXPECT_FALSE(QFile::exists(allegato));
        // The trailing slash keeps the folder names apart: "Archivio Storico Vendite/..." contains
        // "Archivio Storico " but not "Archivio Storico/", so each filter matches only its own
        // folder.
        const QString storico = QString::fromUtf8(c.cartella) + u'/';
        const QStringList archiviati = dopo.filter(storico);
        ASSERT_EQ(archiviati.size(), 1) << dopo.join(u" | "_s).toStdString();
        const QString nome = archiviati.first().mid(storico.size());
        // DataNelNomeStorico 2 in the dated case puts a date-time after the name, so "Fattura
        // 7.pdf" becomes "Fattura 7 " plus a digit-led stamp plus ".pdf".
        if (c.datato)
            EXPECT_TRUE(QRegularExpression(u"^Fattura 7 \\d.+\\.pdf$"_s).match(nome).hasMatch())
                << nome.toStdString();
        else
            EXPECT_EQ(nome, u"Fattura 7.pdf"_s);
        const QStringList copie = dopo.filter(u"Allegati/"_s);
        // Only certified mail keeps a copy under "Allegati"; with series 2 its name ends " C
        // Fattura 7pdf", the series letter before the document's name.
        if (c.account == 0) {
            EXPECT_TRUE(copie.isEmpty());
        } else {
            ASSERT_EQ(copie.size(), 1) << dopo.join(u" | "_s).toStdString();
            EXPECT_TRUE(copie.first().endsWith(u" C Fattura 7pdf"_s))
                << copie.first().toStdString();
        }
    }
    // Every case sends one mail, the unticked one included, so there is one session per case.
    EXPECT_EQ(server.sessioni().size(), casi.size());
}

// With "Inserire nell'oggetto il nome allegato" ticked, opening the dialog on an attachment puts
// its name in the subject; unticked, the subject stays as the caller gave it.
TEST_F(PostaProgramma, Issue82_OpeningPutsTheAttachmentNameInTheSubject)
{
    const QString allegato = pdf(u"Fattura 7.pdf"_s);
    // The setting is read when the dialog opens, so each pass changes it before
    // ApriPostaElettronica.
    for (const bool spunta : {true, false}) {
        SCOPED_TRACE(spunta);
        base::ultima().InserisciNomeAllegatoOk = spunta;
        QString oggetto;
        bool spuntata = false;
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    oggetto = control<QLineEdit>(w, "Edit_Ogg")->text();
                                    spuntata = control<QCheckBox>(w, "CheckBox_InsNf")->isChecked();
                                    // BitBtn2 closes without sending, which is why the call below
                                    // returns false.
                                    control<QPushButton>(w, "BitBtn2")->click();
                                }}});
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        arg.oggetto = u"Invio documento"_s;
        arg.allegati = allegato;
        EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(spuntata, spunta);
        // The attachment's name goes in parentheses without its folder or extension: "Fattura
        // 7.pdf" adds " (Fattura 7)" to "Invio documento".
        EXPECT_EQ(oggetto, spunta ? u"Invio documento (Fattura 7)"_s : u"Invio documento"_s);
    }
}

// The dialog's ticks - "Inserire nell'oggetto il nome allegato", Cc, Ccn, "Gestire una seconda
// pec" and the move to the historic archive of each account - are written to the last-session
// file when the dialog closes, and the program started again shows them so; the second
// certified-mail account is then offered by the printing dialog.
TEST_F(PostaProgramma, Issue82_TheDialogsTicksAreKeptForTheNextRun)
{
    const QString allegato = pdf(u"Fattura 7.pdf"_s);
    // Opens the dialog on the given account, runs the step on it and closes with BitBtn2, so
    // nothing is sent and the ticks are written on closing.
    auto apri = [&](int account, const std::function<void(QWidget*)>& passo) {
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    passo(w);
                                    control<QPushButton>(w, "BitBtn2")->click();
                                }}});
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        arg.allegati = allegato;
        arg.account = account;
        EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());
    };
    // A new workstation: the name in the subject and the move for ordinary mail are on.
    apri(0, [](QWidget* w) {
        // Each box must be visible and is clicked once, turning its state over: the subject name
        // and the ordinary-mail move go off, Cc and Ccn come on.
        for (const char* nome :
             {"CheckBox_InsNf", "CheckBox2_cc", "CheckBox3_ccn", "CheckBox_ArchSt"}) {
            SCOPED_TRACE(nome);
            auto* c = control<QCheckBox>(w, nome);
            EXPECT_FALSE(c->isHidden());
            c->click();
        }
    });
    apri(1, [](QWidget* w) {
        // For certified mail the move starts off, so the click turns it on; the second certified
        // account becomes managed.
        for (const char* nome : {"CheckBox_Dpp", "CheckBox_ArchSt"}) {
            SCOPED_TRACE(nome);
            auto* c = control<QCheckBox>(w, nome);
            EXPECT_FALSE(c->isHidden());
            c->click();
        }
    });
    // Expected lines of the last-session file, each the line number and its text. A set flag is
    // written as "1" and a cleared one as an empty line, except the subject-name tick, whose "1"
    // means off.
    const std::vector<std::pair<int, QString>> righe = {
        {492, u"1"_s},     // Cc shown
        {493, u"1"_s},     // Ccn shown
        {498, u"1"_s},     // the name in the subject, kept inverted: off
        {610, QString()},  // ordinary mail: no move
        {611, u"1"_s},     // certified mail: move
        {671, u"1"_s},     // second certified mail managed
    };
    for (const auto& [n, atteso] : righe) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rigaUltima(n), atteso);
    }

    // After a restart the ticks come only from the last-session file, not from state left in
    // memory.
    riavvia();
    apri(0, [](QWidget* w) {
        EXPECT_FALSE(control<QCheckBox>(w, "CheckBox_InsNf")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(w, "CheckBox2_cc")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(w, "CheckBox3_ccn")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(w, "CheckBox_ArchSt")->isChecked());
        EXPECT_FALSE(control<QLineEdit>(w, "Edit_Cc")->isHidden());
        EXPECT_FALSE(control<QLineEdit>(w, "Edit_Ccn")->isHidden());
        // No subject was given and the name-in-subject tick is off, so the subject stays empty
        // although an attachment is passed.
        EXPECT_EQ(control<QLineEdit>(w, "Edit_Ogg")->text(), QString());
    });
    apri(1, [](QWidget* w) {
        EXPECT_TRUE(control<QCheckBox>(w, "CheckBox_Dpp")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(w, "CheckBox_ArchSt")->isChecked());
    });

    QStringList voci;
    // The printing dialog is scripted to collect the caption of every mail-kind choice it shows
    // and then close.
    CopioneModale stampa(
        {{u"FormFattSt"_s, [&](QWidget* w) {
              for (const char* nome :
                   {"RadioGroup_TpMail_0", "RadioGroup_TpMail_1", "RadioGroup_TpMail_2"}) {
                  auto* r = control<QWidget>(w, nome);
                  // Only shown choices count; "pec 2" shows only while a second certified account
                  // is managed.
                  if (!r->isHidden())
                      voci << r->property("text").toString();
              }
              w->close();
          }}});
    docstore::stato().AnnoDocCorrente = m_annoDati;
    // Opens the printing dialog on the current year's document.
    docprint::ui::ApriStampaDocumento(1, 1, 1, QString(), 1);
    EXPECT_TRUE(stampa.finito());
    EXPECT_EQ(voci, (QStringList{u"mail"_s, u"pec"_s, u"pec 2"_s}));
}

// Certified mail shows and sends the Cc and Ccn the document parameters allow (fixed Cc or Ccn
// addresses, the customer's address in Cc), as the phases dialog hands them in; a copy the
// parameters do not allow is hidden and dropped.
TEST_F(PostaProgramma, Issue82_CertifiedMailSendsTheCopiesTheDocumentParametersAllow)
{
    // Each flag of the document parameters goes to the phases dialog and then to the
    // certified-mail dialog; the last two members are what the mail must show and send.
    struct Caso {
        const char* nome;
        bool ccFisso;   // line 247
        bool ccnFisso;  // line 248
        bool cliente;   // line 251
        bool cc;
        bool ccn;
    };
    const std::vector<Caso> casi = {
        {"no copies", false, false, false, false, false},
        {"fixed Cc", true, false, false, true, false},
        {"customer in Cc", false, false, true, true, false},
        {"fixed Ccn", false, true, false, false, true},
        {"all", true, true, true, true, true},
    };
    // One server for all cases; inviate counts the sessions so each case checks exactly its own
    // send.
    testmail::ServerSmtp server(testmail::ModoServer::Implicito, s_ca);
    accountSmtp(1, server);
    const QString allegato = pdf(u"IT01234567890_00002.xml"_s);
    std::size_t inviate = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The addresses are set each case but stay inactive unless their flag is on, which the
        // phases context is checked against first.
        docprint::ParametriDocumento& p = docprint::parametriCorrenti();
        p.numero[247] = c.ccFisso;
        p.numero[248] = c.ccnFisso;
        p.numero[251] = c.cliente;
        p.testo[249] = u"fisso@esempio.it"_s;
        p.testo[250] = u"nascosto@esempio.it"_s;

        // What the phases dialog takes of the parameters.
        const docprint::ui::ContestoFasiFE fasi = docprint::ui::ContestoInvioPecCorrente();
        EXPECT_EQ(fasi.ccAttivo, c.ccFisso);
        EXPECT_EQ(fasi.ccnAttivo, c.ccnFisso);
        EXPECT_EQ(fasi.aggiungiCliente, c.cliente);
        EXPECT_EQ(fasi.cc, u"fisso@esempio.it"_s);
        EXPECT_EQ(fasi.ccn, u"nascosto@esempio.it"_s);

        bool ccMostrato = false;
        bool ccnMostrato = false;
        QString ccTesto;
        // Records whether the Cc and Ccn rows are shown and the Cc text, then sends at once.
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    ccMostrato = !control<QLineEdit>(w, "Edit_Cc")->isHidden();
                                    ccnMostrato = !control<QLineEdit>(w, "Edit_Ccn")->isHidden();
                                    ccTesto = control<QLineEdit>(w, "Edit_Cc")->text();
                                    control<QPushButton>(w, "BitBtn1_Invia")->click();
                                }}});
        mail::ui::ArgomentiEmail arg;
        arg.a = u"sdi01@pec.fatturapa.it"_s;
        // The caller hands in two Cc addresses and one Ccn; only those the parameters allow may
        // reach the server. In the "customer in Cc" case the fixed Cc is off yet both Cc addresses
        // are sent.
        arg.cc = u"copia@esempio.it,cliente@esempio.it"_s;
        arg.ccn = u"nascosta@esempio.it"_s;
        arg.oggetto = u"Invio Fattura Elettronica N. 2-2024"_s;
        arg.allegati = allegato;
        arg.account = 1;
        EXPECT_TRUE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(ccMostrato, c.cc);
        EXPECT_EQ(ccnMostrato, c.ccn);
        // A hidden Cc row is also emptied, not just hidden, so it cannot be sent.
        EXPECT_EQ(ccTesto, c.cc ? arg.cc : QString());

        const std::vector<testmail::Sessione> sessioni = server.sessioni();
        // One more session than after the previous case, so each case sent exactly one mail.
        ASSERT_EQ(sessioni.size(), ++inviate);
        const std::vector<QByteArray>& d = sessioni.back().destinatari;
        // Recipients are compared in the angle-bracket form the server records for each envelope
        // address.
        auto ha = [&d](const QByteArray& a) { return std::find(d.begin(), d.end(), a) != d.end(); };
        EXPECT_TRUE(ha("<sdi01@pec.fatturapa.it>"));
        EXPECT_EQ(ha("<copia@esempio.it>"), c.cc);
        EXPECT_EQ(ha("<cliente@esempio.it>"), c.cc);
        EXPECT_EQ(ha("<nascosta@esempio.it>"), c.ccn);
        // The Cc header appears in the message data only when Cc is allowed; the Ccn is checked
        // only among the envelope recipients.
        EXPECT_EQ(sessioni.back().dati.contains("Cc: copia@esempio.it"), c.cc);
    }
}

// The send history names the workstation as "Utente " + its number + "-" + the highest + " " +
// its name when the workstations act as users (multi-user mode without access control); a
// logged-in user by name.
TEST_F(PostaProgramma, Issue82_TheHistoryNamesTheWorkstationActingAsUser)
{
    // Sets multi-user mode and access control; utente is the name expected between "SMTP > " and
    // the closing bar of the history line.
    struct Caso {
        const char* nome;
        bool multiutente;
        bool controlloAccessi;
        const char* utente;
    };
    // With workstation 3, a maximum of 5 and the name "Cassa" the history reads "Utente 3-5
    // Cassa"; with access control it reads the logged-in user's name; with one workstation it is
    // empty.
    const std::vector<Caso> casi = {
        {"workstations as users", true, false, "Utente 3-5 Cassa"},
        {"a logged-in user", true, true, "Mario"},
        {"one workstation", false, false, ""},
    };
    testmail::ServerSmtp server(testmail::ModoServer::Implicito, s_ca);
    accountSmtp(0, server);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        base::Impostazioni& imp = base::impostazioni();
        imp.MultiutenteOk = c.multiutente;
        imp.NumPostazione = 3;
        imp.NomePostazione = u"Cassa"_s;
        base::statoMultiutente().MaxUtenti = 5;
        shell::statoUtenti().ControlloAccessiOk = c.controlloAccessi;
        // Slot 2 of the user names matches the current user number set on the next line when
        // access control is on.
        shell::statoUtenti().NomiUtenti[2] = u"Mario"_s;
        shell::statoAccessi().NumeroUtenteCorrente = c.controlloAccessi ? 2 : 0;
        CopioneModale copione({{u"FormEmail"_s, [](QWidget* w) {
                                    control<QPushButton>(w, "BitBtn1_Invia")->click();
                                }}});
        // InviaTestoEmail opens the dialog with the recipient and the subject; the script sends at
        // once.
        EXPECT_TRUE(mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, u"Saldo"_s));
        EXPECT_TRUE(copione.finito());
        // Reads account 0's history file for 2024 and checks only its last line, the one this send
        // just wrote.
        const QStringList storico = leggi(mail::PercorsoStorico(0, 2024));
        ASSERT_FALSE(storico.isEmpty());
        EXPECT_TRUE(storico.last().endsWith(u"|SMTP > "_s + QString::fromUtf8(c.utente) + u'|'))
            << storico.last().toStdString();
    }
}

// A caller's saved mail that is not there yet gives the default mail of the current document
// type: its configured name in the subject and the sentence, the signatures and the firm's
// eight heading lines.
TEST_F(PostaProgramma, Issue82_TheDefaultMailNamesTheDocumentTypeAndCarriesTheHeading)
{
    // Configured names for two document types and a first signature, all put into the default
    // mail.
    base::Impostazioni& imp = base::impostazioni();
    imp.NomeConfigFatture = u"Parcella"_s;
    imp.NomeConfigPreventivi = u"Offerta"_s;
    imp.Firma1 = u"Mario Rossi"_s;
    const auto& intestazione = shell::statoNote().IntestazioneStudio;
    // The heading comes from the data folder, so an empty first line means the comparison below
    // would prove nothing.
    ASSERT_FALSE(intestazione[0].isEmpty()) << "the data folder has the firm's heading";
    struct Caso {
        int tipo;
        const char* oggetto;
        const char* frase;
    };
    // Types 1 and 4 take the configured names "Parcella" and "Offerta" in the subject and
    // sentence; type 7 gives "Ordine" with a sentence of its own.
    const std::vector<Caso> casi = {
        {1, "Invio Parcella in Pdf",
         "Con la presente Le invio in allegato il documento relativo al Suo ultimo acquisto."},
        {4, "Invio Offerta in Pdf",
         "Con la presente Le invio in allegato il Offerta da Lei richiesto."},
        {7, "Invio Ordine in Pdf",
         "Con la presente Le invio in allegato il nostro ordine di acquisto."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        docstore::stato().TipoDocCorrente = c.tipo;
        QString oggetto;
        QString corpo;
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    oggetto = control<QLineEdit>(w, "Edit_Ogg")->text();
                                    corpo =
                                        control<QTextEdit>(w, "Editor_TestoEmail")->toPlainText();
                                    control<QPushButton>(w, "BitBtn2")->click();
                                }}});
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        // A caller file that does not exist, so the dialog falls back to the default mail of the
        // current type.
        arg.fileDati = m_base + u"Dati/Sys/EmailMancante.dat"_s;
        EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(oggetto, QString::fromUtf8(c.oggetto));
        // Body layout checked: greeting first, the type's sentence second, the first signature on
        // the fifth line, a rule on the ninth and the eight heading lines after it.
        const QStringList righe = corpo.split(u'\n');
        ASSERT_GE(righe.size(), 14) << corpo.toStdString();
        EXPECT_EQ(righe[0], u"Gentile Cliente,"_s);
        EXPECT_EQ(righe[1], QString::fromUtf8(c.frase));
        EXPECT_EQ(righe[4], u"Mario Rossi"_s);
        EXPECT_EQ(righe[8], u"__________________________"_s);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(righe[9 + i], intestazione[std::size_t(i)]) << i;
    }
}

// The electronic-document viewer opens where and as large as it was left (by its form name);
// with nothing saved it takes the window-opening setting's size. A simplified invoice shows
// no "Cambia Formato" and lists the attachments under its own root.
TEST_F(PostaProgramma, Issue82_TheViewerKeepsItsPlaceAndKnowsSimplifiedInvoices)
{
    // The viewer reads its style sheets from the help folder of the data folder, so both are
    // copied there first.
    const QString help = m_base + u"Altri/Help/"_s;
    QDir().mkpath(help);
    for (const char* n : {"fatturapa_v1.2.xsl", "FoglioStileTabellare.xsl"})
        QFile::copy(testsupport::sourceRoot() + u"/help/"_s + QString::fromLatin1(n),
                    help + QString::fromLatin1(n));
    const QString xml = m_base + u"Dati/IT01234567890_00009.xml"_s;
    testsupport::writeBytes(xml, fatturatest::fatturaEsempio());
    QByteArray semplificata = fatturatest::fatturaEsempio();
    // Renaming the root element in its opening and closing tags makes the simplified invoice. The
    // space after the name matches the opening tag, where attributes follow.
    semplificata.replace("p:FatturaElettronica ", "p:FatturaElettronicaSemplificata ")
        .replace("</p:FatturaElettronica>", "</p:FatturaElettronicaSemplificata>");
    const QString xmlSemplificata = m_base + u"Dati/IT01234567890_00010.xml"_s;
    testsupport::writeBytes(xmlSemplificata, semplificata);

    // The viewer sizes itself from this screen environment rather than the real screen, so the
    // expected sizes do not depend on the machine.
    shell::ui::statoUiFinestre().ambiente = [] {
        return shell::AmbienteSchermo{QRect(0, 0, 1600, 1160), QRect(0, 0, 1600, 1200),
                                      QSize(1600, 1200), QRect(100, 50, 1200, 900)};
    };
    struct Vista {
        QSize dimensione;
        bool cambio = false;
        // -1 tells "not read" apart from a viewer that showed no attachments tab, which gives 0.
        int allegati = -1;
    };
    // Opens the viewer on a file, records its size, whether "Cambia Formato" shows and how many
    // attachment rows there are, runs the optional step and closes, which saves its position.
    auto vedi = [&](const QString& file, const std::function<void(QWidget*)>& passo = {}) {
        Vista v;
        CopioneModale copione(
            {{u"FormVsXml3"_s, [&](QWidget* w) {
                  v.dimensione = w->size();
                  v.cambio = !control<QPushButton>(w, "Button_Cambio")->isHidden();
                  auto* pagine = control<QTabWidget>(w, "pgcStylesheets");
                  // The attachments tab counts only while it is still a page of the tab widget;
                  // once it is taken out, the rows read as 0.
                  const bool alleg = pagine->indexOf(control<QWidget>(w, "Tab_Alleg")) >= 0;
                  v.allegati = alleg ? control<QTableWidget>(w, "StringGrid_25")->rowCount() : 0;
                  if (passo)
                      passo(w);
                  w->close();
              }}});
        mail::ui::VisualizzaDocumentoElettronico(file, false, QString(), false, true);
        EXPECT_TRUE(copione.finito());
        return v;
    };
    const QString pos = base::cartelle().CartellaDatiSys + u"FormVsXml3.pos"_s;
    // With no position file the first opening takes its size from the window-opening setting.
    QFile::remove(pos);

    base::impostazioni().AperturaFinestre = 0;
    // The first opening is resized to 900x700 before closing, so the next opening can prove it
    // restores that size from the file.
    Vista v = vedi(xml, [](QWidget* w) { w->resize(900, 700); });
    EXPECT_EQ(v.dimensione, QSize(1050, 1155));
    EXPECT_TRUE(v.cambio);
    // Three attachments: the grid grows to three rows past the third, its title row aside.
    EXPECT_EQ(v.allegati, 5);
    // Closing wrote the position file under the form's own name.
    EXPECT_TRUE(QFile::exists(pos));
    EXPECT_EQ(vedi(xml).dimensione, QSize(900, 700)) << "restored by its form name";

    QFile::remove(pos);
    base::impostazioni().AperturaFinestre = 1;
    // With setting 1 and no saved position, the expected 1188x888 is 12 pixels narrower and
    // shorter than the 1200x900 main-window rectangle the environment reports.
    EXPECT_EQ(vedi(xml).dimensione, QSize(1188, 888)) << "the main window's size";

    fatturaCorrente(2);
    // Whether the XML is shown as simplified follows the current document's header flag, so the
    // same file is viewed once with it set and once with it cleared.
    docstore::stato().Testata.REC.FE_SemplificataOk = true;
    v = vedi(xmlSemplificata);
    EXPECT_FALSE(v.cambio);
    EXPECT_EQ(v.allegati, 5);
    docstore::stato().Testata.REC.FE_SemplificataOk = false;
    v = vedi(xmlSemplificata);
    EXPECT_TRUE(v.cambio);
    EXPECT_EQ(v.allegati, 0) << "an ordinary invoice's root is not there";
}

// "Memorizza" in the yearly archive window keeps the transmission channel as the default of
// new records, also for the next run.
TEST_F(PostaProgramma, Issue82_MemorizzaKeepsTheDefaultChannelForTheNextRun)
{
    // Reads invoice n as the current document, opens the yearly archive window, runs the step and
    // closes it.
    auto apri = [&](int fattura, const std::function<void(QWidget*)>& passo) {
        fatturaCorrente(fattura);
        CopioneModale copione({{u"FormConXml"_s, [&](QWidget* w) {
                                    passo(w);
                                    w->close();
                                }}});
        (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
        EXPECT_TRUE(copione.finito());
    };
    // Closing asks whether to save the record's changes: no, the default alone is kept.
    presenter.answers = {base::RispostaNo};
    apri(1, [](QWidget* w) {
        auto* canale = control<QComboBox>(w, "Cb_Fs3_CanTra");
        EXPECT_EQ(canale->currentIndex(), 0);
        // Index 3 is chosen away from the 0 a new workstation shows, then "Memorizza" keeps it as
        // the default channel.
        canale->setCurrentIndex(3);
        control<QPushButton>(w, "ButtonMemTr")->click();
    });
    EXPECT_TRUE(presenter.texts().contains(u"Salvare le modifiche"_s));
    // The default is written to the last-session file at once, not only when the program closes.
    EXPECT_EQ(rigaUltima(528), u"3"_s);

    riavvia();
    int proposto = -1;
    // After a restart a different invoice's record still proposes the stored channel.
    apri(2, [&](QWidget* w) { proposto = control<QComboBox>(w, "Cb_Fs3_CanTra")->currentIndex(); });
    EXPECT_EQ(proposto, 3);
}

// Each opening of the dialog shows the working year's history: a send after a look at an
// older year writes its line into the working year's file, not into the year looked at.
TEST_F(PostaProgramma, Issue87_ASendAfterLookingAtAnOlderYearGoesToTheWorkingYear)
{
    testmail::ServerSmtp server(testmail::ModoServer::Implicito, s_ca);
    accountSmtp(0, server);
    // The working year after start-up; the check keeps anno - 2 a real year.
    const int anno = base::statoDate().AnnoLavoro;
    ASSERT_GT(anno, 2000);
    CopioneModale guarda({{u"FormEmail"_s, [&](QWidget* w) {
                               auto* storico = control<QSpinBox>(w, "JvSpinEdit_Storico");
                               EXPECT_EQ(storico->value(), anno);
                               // The spin box is moved two years back, showing that year's
                               // history, and the dialog is closed unsent, so the call returns
                               // false.
                               storico->setValue(anno - 2);
                               control<QPushButton>(w, "BitBtn2")->click();
                           }}});
    EXPECT_FALSE(mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, u"Saldo"_s));
    EXPECT_TRUE(guarda.finito());

    int mostrato = 0;
    CopioneModale invia({{u"FormEmail"_s, [&](QWidget* w) {
                              // The value is read on the second opening before sending, to show
                              // that each opening starts from the working year again.
                              mostrato = control<QSpinBox>(w, "JvSpinEdit_Storico")->value();
                              control<QPushButton>(w, "BitBtn1_Invia")->click();
                          }}});
    EXPECT_TRUE(mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, u"Saldo"_s));
    EXPECT_TRUE(invia.finito());
    EXPECT_EQ(mostrato, anno);
    // The single line sent goes to the working year's file; the year looked at gets no history
    // file at all.
    EXPECT_EQ(leggi(mail::PercorsoStorico(0, anno)).size(), 1);
    EXPECT_FALSE(QFile::exists(mail::PercorsoStorico(0, anno - 2)));
}

// "Incolla Dati" only reads the exchange file "App_Mail.tmp" of the server folder: a second
// workstation pastes the same account data.
TEST_F(PostaProgramma, Issue87_PasteAccountDataLeavesTheExchangeFileForTheNextWorkstation)
{
    // Opens account data, records whether "Incolla Dati" is offered, presses it and reads the
    // pasted address, then closes.
    auto incolla = [&](int account, const QString& indirizzo) {
        QString letto;
        bool offerto = false;
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    auto* pulsante = control<QPushButton>(w, "Button_IncAcc");
                                    offerto = !pulsante->isHidden();
                                    pulsante->click();
                                    letto = control<QLineEdit>(w, "Edit6_Ind")->text();
                                    control<QPushButton>(w, "BitBtn2")->click();
                                }}});
        (void)mail::ui::ApriDatiAccountEmail(account);
        EXPECT_TRUE(copione.finito());
        EXPECT_TRUE(offerto);
        EXPECT_EQ(letto, indirizzo);
    };
    CopioneModale copia({{u"FormEmail"_s, [&](QWidget* w) {
                              // The address is typed and "Button_CopyAcc" writes the account data
                              // to the exchange file of the server folder.
                              control<QLineEdit>(w, "Edit6_Ind")->setText(u"ditta@pec.it"_s);
                              control<QPushButton>(w, "Button_CopyAcc")->click();
                              control<QPushButton>(w, "BitBtn2")->click();
                          }}});
    (void)mail::ui::ApriDatiAccountEmail(1);
    EXPECT_TRUE(copia.finito());
    const QString scambio = mail::PercorsoAppMail();
    ASSERT_TRUE(QFile::exists(scambio));
    // The bytes before any paste, compared after the second paste to show that pasting neither
    // deletes nor rewrites the file.
    const QByteArray prima = testsupport::readBytes(scambio);

    incolla(1, u"ditta@pec.it"_s);
    EXPECT_TRUE(QFile::exists(scambio)) << "the first paste keeps the file";
    // A different account pastes the same data, standing for a second workstation.
    incolla(2, u"ditta@pec.it"_s);
    EXPECT_EQ(testsupport::readBytes(scambio), prima);
}

// A rapid key's selector chooses the saved mail through the program's own chooser, then asks
// the key's name: "Annulla" leaves the key as it was, OK gives it the name and the file, and
// the caller's saved-mail file carries the new key.
TEST_F(PostaProgramma, Issue90_ARapidKeyChangesOnlyWhenItsNameIsConfirmed)
{
    const QString cartella = mail::CartellaModelliEmail();
    ASSERT_TRUE(QDir().mkpath(cartella));
    mail::DatiEmail sollecito;
    sollecito.oggetto = u"Sollecito di pagamento"_s;
    sollecito.corpo = {u"Le ricordiamo il pagamento."_s};
    // A model in the models folder for the chooser to find by name.
    ASSERT_TRUE(mail::SalvaFileDatiEmail(QDir(cartella).filePath(u"Sollecito.Tem"_s), sollecito));
    const QString vecchio = QDir(cartella).filePath(u"Vecchio.Tem"_s);
    // The caller's saved-mail file, whose key 1 points at a file, "Vecchio.Tem", that is never
    // created.
    const QString fileDati = base::NomeFileSysUtente(u"EmailSt_prova"_s, u".dat"_s);
    mail::DatiEmail d;
    d.oggetto = u"Report"_s;
    mail::TastiRapidi tasti;
    tasti[0] = {vecchio, u"Vecchio"_s};
    d.tastiRapidi = mail::TestoTastiRapidi(tasti);
    ASSERT_TRUE(mail::SalvaFileDatiEmail(fileDati, d));

    auto seleziona = [](QWidget* w) {
        // The click is queued with a zero timer, so this step returns before the button opens the
        // chooser as a further modal window, which the next script step then handles.
        QTimer::singleShot(0, control<QPushButton>(w, "Button_Sel1"), &QPushButton::click);
    };
    auto sceltoSollecito = [](QWidget* f) {
        auto* lista = control<QListWidget>(f, "ListBox1");
        // Qt::MatchFixedString compares the whole text and, without Qt::MatchCaseSensitive,
        // ignores case; exactly one "Sollecito" entry must be listed.
        const QList<QListWidgetItem*> voci = lista->findItems(u"Sollecito"_s, Qt::MatchFixedString);
        ASSERT_EQ(voci.size(), 1);
        lista->setCurrentItem(voci.first());
        control<QPushButton>(f, "BitBtn1")->click();
    };
    // Builds the step for the key-name window: it checks the caption, types the name and presses
    // the given button.
    auto nome = [](const QString& testo, const char* pulsante) {
        return [testo, pulsante](QWidget* f) {
            EXPECT_EQ(f->windowTitle().contains(u"Nome \"Tasto Rapido\""_s), true)
                << f->windowTitle().toStdString();
            control<QLineEdit>(f, "LabeledEdit1")->setText(testo);
            control<QPushButton>(f, pulsante)->click();
        };
    };
    std::pair<QString, QString> dopoAnnulla;
    std::pair<QString, QString> dopoOk;
    // The key's caption and tooltip; the tooltip holds the file the key opens.
    auto tasto = [](QWidget* w) {
        auto* t = control<QPushButton>(w, "Button_Rapid1");
        return std::pair{t->text(), t->toolTip()};
    };
    // Steps run in the order the modals open: selection, chooser and name cancelled, then the same
    // three confirmed, and a final look at the dialog before closing.
    CopioneModale copione({
        {u"FormEmail"_s, seleziona},
        {u"FormScNfil"_s, sceltoSollecito},
        {u"FormLeggiStr"_s, nome(u"Altro"_s, "ButtonAnnulla")},
        {u"FormEmail"_s,
         [&](QWidget* w) {
             dopoAnnulla = tasto(w);
             seleziona(w);
         }},
        {u"FormScNfil"_s, sceltoSollecito},
        {u"FormLeggiStr"_s, nome(u"Solleciti"_s, "ButtonOk")},
        {u"FormEmail"_s,
         [&](QWidget* w) {
             dopoOk = tasto(w);
             control<QPushButton>(w, "BitBtn2")->click();
         }},
    });
    mail::ui::ArgomentiEmail arg;
    arg.a = u"cliente@esempio.it"_s;
    arg.fileDati = fileDati;
    EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
    EXPECT_TRUE(copione.finito());
    // After "Annulla" the key still has its old name and file, although a model was chosen in the
    // chooser.
    EXPECT_EQ(dopoAnnulla, std::pair(u"Vecchio"_s, vecchio));
    EXPECT_EQ(dopoOk.first, u"Solleciti"_s);
    EXPECT_TRUE(dopoOk.second.endsWith(u"/Sollecito.Tem"_s)) << dopoOk.second.toStdString();
    mail::DatiEmail salvato;
    ASSERT_TRUE(mail::LeggiFileDatiEmail(fileDati, salvato));
    // The key is written to the caller's file, so reading it back from disk gives the confirmed
    // name and file.
    const mail::TastiRapidi letti = mail::LeggiTestoTastiRapidi(salvato.tastiRapidi);
    EXPECT_EQ(letti[0].nome, u"Solleciti"_s);
    EXPECT_EQ(letti[0].file, dopoOk.second);
}

// Each window's "Help" and F1 open its help topic once: the e-mail dialog by page and account,
// the letters list, the yearly e-invoice archive, the calculator and the date calculator.
TEST_F(PostaProgramma, Issue90_EachWindowsHelpOpensItsTopicOnce)
{
    QStringList richieste;
    // Collects each help topic asked for instead of opening it, so both requests of a window can
    // be counted.
    shell::statoFinestre().apriPaginaHelp = [&](const QString& a) { richieste.append(a); };
    struct Caso {
        const char* finestra;
        const char* pulsante;
        const char* argomento;
        std::function<void()> apri;
    };
    // Each entry opens a window, presses its help button and gives the topic it must ask for; mail
    // and account topics differ by account.
    const std::vector<Caso> casi = {
        {"FormEmail", "JvXPButton4", "vendite/gestore_posta_elettronica.html",
         [] { (void)mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, QString()); }},
        {"FormEmail", "JvXPButton4", "utilita/configura_mail.html",
         [] { (void)mail::ui::ApriDatiAccountEmail(0); }},
        {"FormEmail", "JvXPButton4", "utilita/configura_pec.html",
         [] { (void)mail::ui::ApriDatiAccountEmail(1); }},
        {"FormWriteDoc", "BitBtn_Help", "anagrafica\\lettere_documenti.html",
         [] {
             // The letters list needs the customers' archive loaded at start-up.
             archive::RecArchivio* clienti = archive::statoArchivi().ArchClienti.get();
             ASSERT_NE(clienti, nullptr);
             (void)mail::ui::ApriLettereDocumenti(clienti, true, false, true, false, false, false);
         }},
        {"FormConXml", "BitBtn4", "vendite\\fattura_elettronica.html",
         [this] {
             fatturaCorrente(1);
             (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
         }},
        {"FormCalc", "ButtonHelp", "vendite\\calcolatrice.html",
         [] { (void)mail::ui::ApriCalcolatrice(QString(), false); }},
        {"FormCalcDate", "ButtonHelp", "utilita/calcola_date.html",
         [] {
             QString r;
             mail::ui::ApriCalcolaDate(QString(), false, false, r);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.argomento);
        richieste.clear();
        // Closing the archive window asks whether to save; the answer is no, so nothing is
        // written.
        presenter.answers = {base::RispostaNo};
        CopioneModale copione({{QString::fromLatin1(c.finestra), [&](QWidget* w) {
                                    control<QPushButton>(w, c.pulsante)->click();
                                    // The window is made active so the F1 key reaches it; button
                                    // and key each give one request.
                                    QApplication::setActiveWindow(w);
                                    QTest::keyClick(w, Qt::Key_F1);
                                    w->close();
                                }}});
        c.apri();
        EXPECT_TRUE(copione.finito());
        const QString atteso = QString::fromLatin1(c.argomento);
        // Exactly two equal requests: one each from the button and F1, with none extra.
        EXPECT_EQ(richieste, QStringList({atteso, atteso}));
    }
}

// The signed file's chooser starts among the XML files for an electronic invoice, among the
// document PDFs for another document.
TEST_F(PostaProgramma, Issue90_TheSignedFileIsLookedForWhereTheDocumentsFilesAre)
{
    fatturaCorrente(1);
    for (const bool fatturaPa : {true, false}) {
        SCOPED_TRACE(fatturaPa);
        // The FatturaPA flag of the current header picks the folder the signed-file chooser starts
        // in.
        docstore::stato().Testata.REC.FatturaPaOk = fatturaPa;
        const QString cartella = docprint::ui::ContestoInvioPecCorrente().cartellaFirmati;
        const QString attesa = fatturaPa ? base::cartelle().CartellaXmlFatture : cartellaPdf();
        // Both sides go through CartellaODati, so a setting resolved against the data folder
        // compares equal.
        EXPECT_EQ(QDir(cartella), QDir(base::CartellaODati(attesa))) << cartella.toStdString();
    }
}

// The archive window's information pane shows the help text of the notification grid's
// current column (texts 401-405 of the window, shipped in the help folder), at every opening.
TEST_F(PostaProgramma, Issue90_TheArchivesInformationPaneExplainsTheColumn)
{
    fatturaCorrente(1);
    // Two openings, because the pane must follow the grid's column each time the window opens, not
    // only the first time.
    for (int apertura = 0; apertura < 2; ++apertura) {
        SCOPED_TRACE(apertura);
        QString prima;
        QString esito;
        CopioneModale copione({{u"FormConXml"_s, [&](QWidget* w) {
                                    auto* info = control<QTextEdit>(w, "RichEdit1");
                                    auto* griglia = control<QTableWidget>(w, "StringGrid_Fs4");
                                    // Row 1 is selected at column 0 and then column 2, so the pane
                                    // changes with the column.
                                    griglia->setCurrentCell(1, 0);
                                    prima = info->toPlainText();
                                    griglia->setCurrentCell(1, 2);
                                    esito = info->toPlainText();
                                    w->close();
                                }}});
        presenter.answers = {base::RispostaNo};
        (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
        EXPECT_TRUE(copione.finito());
        EXPECT_TRUE(prima.startsWith(u"Colonna \"N.\""_s)) << prima.toStdString();
        // The column 2 text starts with its title and, after a line break, the description of the
        // notification type.
        EXPECT_TRUE(esito.startsWith(u"Colonna \"Esito\"\nTipo della notifica"_s))
            << esito.toStdString();
    }
}

// The grids of the e-invoice windows take the program's grid look: the heading colour and
// rule of the settings.
TEST_F(PostaProgramma, Issue90_TheEInvoiceGridsTakeTheProgramsGridLook)
{
    const QString help = m_base + u"Altri/Help/"_s;
    QDir().mkpath(help);
    QFile::copy(testsupport::sourceRoot() + u"/help/fatturapa_v1.2.xsl"_s,
                help + u"fatturapa_v1.2.xsl"_s);
    const QString xml = m_base + u"Dati/IT01234567890_00009.xml"_s;
    testsupport::writeBytes(xml, fatturatest::fatturaEsempio());
    QStringList stili;
    auto guarda = [&](const char* griglia) {
        // Builds a step that records the header style of the named grid and closes the window;
        // stili is shared by reference between both windows.
        return [&stili, griglia](QWidget* w) {
            stili << control<QTableWidget>(w, griglia)->horizontalHeader()->styleSheet();
            w->close();
        };
    };
    // The viewer is opened without its second style sheet; only the grid's header style is read.
    CopioneModale vista({{u"FormVsXml3"_s, guarda("StringGrid_25")}});
    mail::ui::VisualizzaDocumentoElettronico(xml, false, QString(), false, true);
    EXPECT_TRUE(vista.finito());
    fatturaCorrente(1);
    presenter.answers = {base::RispostaNo};
    CopioneModale archivio({{u"FormConXml"_s, guarda("StringGrid_Fs4")}});
    (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
    EXPECT_TRUE(archivio.finito());
    // One style per window; each must set the header sections' look.
    ASSERT_EQ(stili.size(), 2);
    for (const QString& s : stili)
        EXPECT_TRUE(s.contains(u"QHeaderView::section"_s)) << s.toStdString();
}

// "Modelli" names the customer's data for a sales document and the supplier's for a purchase
// one, by the current document's type.
TEST_F(PostaProgramma, Issue90_ModelliNamesWhoseDataByTheCurrentDocument)
{
    // The call is expected to return false here, and the customers' archive is then loaded with a
    // current record PE.
    ASSERT_FALSE(archive::CaricaArchivi(archive::AClienti7, false)) << "the customers are there";
    archive::RecArchivio* clienti = archive::statoArchivi().ArchClienti.get();
    ASSERT_TRUE(clienti && clienti->PE);
    // Types 5, 6 and 7 count as purchases in the check below; of those tried, 5 and 7 expect the
    // supplier's text and 1, 4 and 30 the customer's.
    for (const int tipo : {1, 4, 5, 7, 30}) {
        SCOPED_TRACE(tipo);
        docstore::stato().TipoDocCorrente = tipo;
        QString suggerimento;
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    suggerimento =
                                        control<QPushButton>(w, "Button_Modelli")->toolTip();
                                    control<QPushButton>(w, "BitBtn2")->click();
                                }}});
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        arg.archivio = clienti;
        // The customers' archive and its current record are passed, since the models are filled
        // from that record's data.
        arg.elemento = clienti->PE;
        (void)mail::ui::ApriPostaElettronica(arg);
        EXPECT_TRUE(copione.finito());
        const bool acquisto = tipo >= 5 && tipo <= 7;
        EXPECT_EQ(suggerimento,
                  acquisto ? u"Modelli di email parametrizzabili con i dati del Fornitore"_s
                           : u"Modelli di email parametrizzabili con i dati del Cliente"_s);
    }
}

}  // namespace

// A caller's first mail, whose saved-mail file is not there yet, shows the default mail with the
// rapid keys read last; closing with the keys unchanged writes no file.
TEST_F(PostaProgramma, Issue108_ACallersMissingFileKeepsTheRapidKeysReadLast)
{
    // The model "Sollecito.Tem" need not exist yet; the keys below only name it.
    const QString sollecito = QDir(mail::CartellaModelliEmail()).filePath(u"Sollecito.Tem"_s);
    const QString noto = base::NomeFileSysUtente(u"EmailSt_noto"_s, u".dat"_s);
    mail::DatiEmail d;
    d.oggetto = u"Report"_s;
    mail::TastiRapidi tasti;
    tasti[0] = {sollecito, u"Sollecito"_s};
    // Keys 1 and 4 are set and the other three left empty, so the comparison covers empty keys
    // too.
    tasti[3] = {sollecito, u"Quarto"_s};
    d.tastiRapidi = mail::TestoTastiRapidi(tasti);
    ASSERT_TRUE(mail::SalvaFileDatiEmail(noto, d));
    const QString nuovo = base::NomeFileSysUtente(u"EmailSt_nuovo"_s, u".dat"_s);
    std::vector<mail::TastiRapidi> visti;
    QStringList oggetti;
    // First a caller whose file holds the keys, then a caller with no file, which must show the
    // keys read last.
    for (const QString& file : {noto, nuovo}) {
        SCOPED_TRACE(file.toStdString());
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    mail::TastiRapidi t;
                                    for (int i = 0; i < 5; ++i) {
                                        // Each of the five key buttons gives its file from the
                                        // tooltip and its name from the caption.
                                        auto* b = w->findChild<QPushButton*>(
                                            u"Button_Rapid"_s + QString::number(i + 1));
                                        ASSERT_NE(b, nullptr);
                                        t[std::size_t(i)] = {b->toolTip(), b->text()};
                                    }
                                    visti.push_back(t);
                                    oggetti << control<QLineEdit>(w, "Edit_Ogg")->text();
                                    control<QPushButton>(w, "BitBtn2")->click();
                                }}});
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        arg.fileDati = file;
        (void)mail::ui::ApriPostaElettronica(arg);
        EXPECT_TRUE(copione.finito());
    }
    ASSERT_EQ(visti.size(), 2u);
    EXPECT_EQ(visti[0], tasti);
    EXPECT_EQ(visti[1], tasti);
    // The default mail of the current document type stands in for the missing file.
    EXPECT_TRUE(oggetti.value(1).startsWith(u"Invio "_s) && oggetti.value(1).endsWith(u" in Pdf"_s))
        << oggetti.value(1).toStdString();
    // Closing with the keys unchanged leaves the missing caller file unwritten.
    EXPECT_FALSE(QFile::exists(nuovo));

    // Keys changed there are written to that caller's file and are the ones the next caller
    // without a file of its own shows.
    mail::DatiEmail modello;
    modello.oggetto = u"Sollecito"_s;
    // The model now exists, so choosing it for key 2 succeeds.
    ASSERT_TRUE(mail::SalvaFileDatiEmail(sollecito, modello));
    CopioneModale cambia({
        {u"FormEmail"_s,
         [](QWidget* w) {
             // Button_Sel2 selects for the second key; the click is queued so the chooser opens
             // after this step returns.
             QTimer::singleShot(0, control<QPushButton>(w, "Button_Sel2"), &QPushButton::click);
         }},
        {u"FormScNfil"_s,
         [](QWidget* f) {
             // The chooser takes the typed name "Sollecito" in its edit field.
             control<QLineEdit>(f, "Edit1")->setText(u"Sollecito"_s);
             control<QPushButton>(f, "BitBtn1")->click();
         }},
        {u"FormLeggiStr"_s,
         [](QWidget* f) {
             control<QLineEdit>(f, "LabeledEdit1")->setText(u"Secondo"_s);
             control<QPushButton>(f, "ButtonOk")->click();
         }},
        {u"FormEmail"_s, [](QWidget* w) { control<QPushButton>(w, "BitBtn2")->click(); }},
    });
    mail::ui::ArgomentiEmail arg;
    arg.a = u"cliente@esempio.it"_s;
    arg.fileDati = nuovo;
    (void)mail::ui::ApriPostaElettronica(arg);
    EXPECT_TRUE(cambia.finito());
    mail::DatiEmail scritto;
    // The key change wrote the caller file that did not exist before, keeping the first key read
    // last and the new second one.
    ASSERT_TRUE(mail::LeggiFileDatiEmail(nuovo, scritto));
    const mail::TastiRapidi nuovi = mail::LeggiTestoTastiRapidi(scritto.tastiRapidi);
    EXPECT_EQ(nuovi[0], tasti[0]);
    EXPECT_EQ(nuovi[1].nome, u"Secondo"_s);
    QString secondo;
    CopioneModale terzo({{u"FormEmail"_s, [&](QWidget* w) {
                              secondo = control<QPushButton>(w, "Button_Rapid2")->text();
                              control<QPushButton>(w, "BitBtn2")->click();
                          }}});
    // A third caller with no file of its own shows the keys last written, including "Secondo".
    arg.fileDati = base::NomeFileSysUtente(u"EmailSt_terzo"_s, u".dat"_s);
    (void)mail::ui::ApriPostaElettronica(arg);
    EXPECT_TRUE(terzo.finito());
    EXPECT_EQ(secondo, u"Secondo"_s);
}

// A caller's first mail with the attachment's name put in the subject: a rapid key changed there
// writes the saved-mail file without the name, so the next opening shows it once, for the same
// attachment and for another.
TEST_F(PostaProgramma, Issue109_TheFirstSavedMailKeepsNoAttachmentNameInItsSubject)
{
    // Attachment names go in the subject for every opening in this test.
    base::ultima().InserisciNomeAllegatoOk = true;
    mail::DatiEmail modello;
    modello.oggetto = u"Sollecito"_s;
    ASSERT_TRUE(mail::SalvaFileDatiEmail(
        QDir(mail::CartellaModelliEmail()).filePath(u"Sollecito.Tem"_s), modello));
    const QString cartella = base::cartelle().CartellaScambio;
    ASSERT_TRUE(QDir().mkpath(cartella));
    // Two attachments in the exchange folder, so a second opening can use another file than the
    // first.
    for (const QString& nome : {u"Saldi.pdf"_s, u"Altro.pdf"_s})
        testsupport::writeBytes(QDir(cartella).filePath(nome), "%PDF-1.4\n");
    struct Caso {
        const char* nome;
        QString riaperto;
        QString atteso;
    };
    const std::vector<Caso> casi = {{"same attachment", u"Saldi.pdf"_s, u" (Saldi)"_s},
                                    {"another attachment", u"Altro.pdf"_s, u" (Altro)"_s}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString fileDati = base::NomeFileSysUtente(u"EmailSt_saldi"_s, u".dat"_s);
        // Removed each case, so every case starts as the caller's first mail.
        QFile::remove(fileDati);
        QString primo;
        CopioneModale cambia({
            {u"FormEmail"_s,
             [&](QWidget* w) {
                 // The subject is read before the key change: the default subject with " (Saldi)"
                 // added.
                 primo = control<QLineEdit>(w, "Edit_Ogg")->text();
                 QTimer::singleShot(0, control<QPushButton>(w, "Button_Sel2"), &QPushButton::click);
             }},
            {u"FormScNfil"_s,
             [](QWidget* f) {
                 control<QLineEdit>(f, "Edit1")->setText(u"Sollecito"_s);
                 control<QPushButton>(f, "BitBtn1")->click();
             }},
            {u"FormLeggiStr"_s,
             [&](QWidget* f) {
                 // The case's name becomes the key name, so the two cases write different keys.
                 control<QLineEdit>(f, "LabeledEdit1")->setText(QString::fromLatin1(c.nome));
                 control<QPushButton>(f, "ButtonOk")->click();
             }},
            {u"FormEmail"_s, [](QWidget* w) { control<QPushButton>(w, "BitBtn2")->click(); }},
        });
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        arg.allegati = QDir(cartella).filePath(u"Saldi.pdf"_s);
        arg.fileDati = fileDati;
        (void)mail::ui::ApriPostaElettronica(arg);
        ASSERT_TRUE(cambia.finito());
        EXPECT_TRUE(primo.endsWith(u" in Pdf (Saldi)"_s)) << primo.toStdString();
        mail::DatiEmail scritto;
        ASSERT_TRUE(mail::LeggiFileDatiEmail(fileDati, scritto));
        // The file's subject plus " (Saldi)" equals what was shown, so the name was left out of
        // the file.
        EXPECT_EQ(scritto.oggetto + u" (Saldi)"_s, primo);

        QString riaperto;
        CopioneModale riapri({{u"FormEmail"_s, [&](QWidget* w) {
                                   riaperto = control<QLineEdit>(w, "Edit_Ogg")->text();
                                   control<QPushButton>(w, "BitBtn2")->click();
                               }}});
        arg.allegati = QDir(cartella).filePath(c.riaperto);
        (void)mail::ui::ApriPostaElettronica(arg);
        ASSERT_TRUE(riapri.finito());
        // On reopening the name is added once: " (Saldi)" again for the same attachment, "
        // (Altro)" for the other, never both.
        EXPECT_EQ(riaperto, scritto.oggetto + c.atteso);
    }
}

// A body typed in the dialog, saved with "Salva" and read back with "Leggi" through the
// program's chooser, comes back in the editor's own typeface and size.
TEST_F(PostaProgramma, Issue108_SalvaThenLeggiKeepsTheBodysTypeface)
{
    QFont prima;
    QFont dopo;
    QString testoDopo;
    // Types "Saluti" into the chooser's edit field and confirms it; used both when saving and when
    // reading.
    auto sceltaSaluti = [](QWidget* f) {
        control<QLineEdit>(f, "Edit1")->setText(u"Saluti"_s);
        control<QPushButton>(f, "BitBtn1")->click();
    };
    CopioneModale copione({
        {u"FormEmail"_s,
         [&](QWidget* w) {
             auto* corpo = control<QTextEdit>(w, "Editor_TestoEmail");
             corpo->setFocus();
             QTest::keyClicks(corpo, u"Cordiali saluti"_s);
             // A cursor moved past the first character reports that character's format, the one
             // the typed text took from the editor.
             QTextCursor c(corpo->document());
             c.movePosition(QTextCursor::NextCharacter);
             prima = c.charFormat().font();
             // Queued, so the chooser that "Salva" opens is handled by the next step.
             QTimer::singleShot(0, control<QPushButton>(w, "Button_Salva"), &QPushButton::click);
         }},
        {u"FormScNfil"_s, sceltaSaluti},
        {u"FormEmail"_s,
         [&](QWidget* w) {
             // The editor is emptied, so text seen after "Leggi" can only come from the saved
             // model.
             control<QTextEdit>(w, "Editor_TestoEmail")->clear();
             QTimer::singleShot(0, control<QPushButton>(w, "Button_Leggi"), &QPushButton::click);
         }},
        {u"FormScNfil"_s, sceltaSaluti},
        {u"FormEmail"_s,
         [&](QWidget* w) {
             auto* corpo = control<QTextEdit>(w, "Editor_TestoEmail");
             testoDopo = corpo->toPlainText();
             QTextCursor c(corpo->document());
             c.movePosition(QTextCursor::NextCharacter);
             dopo = c.charFormat().font();
             control<QPushButton>(w, "BitBtn2")->click();
         }},
    });
    (void)mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, QString());
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(QFile::exists(QDir(mail::CartellaModelliEmail()).filePath(u"Saluti.Tem"_s)));
    EXPECT_EQ(testoDopo, u"Cordiali saluti"_s);
    EXPECT_NE(prima.family(), u"Arial"_s) << "the editor's font tells the two apart";
    EXPECT_EQ(dopo.family(), prima.family());
    EXPECT_EQ(dopo.pointSizeF(), prima.pointSizeF());
    // Neither "Salva" nor "Leggi" asked or reported anything.
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
}

// "Incolla" with nothing in the clipboard leaves what was typed and says so: the e-mail
// dialog's recipient and body, the calculator's expression. With text it takes it.
TEST_F(PostaProgramma, Issue106_IncollaWithAnEmptyClipboardKeepsWhatIsTyped)
{
    // Each entry gives a window, its paste button, how to type and read the field, and how to open
    // the window.
    struct Caso {
        const char* finestra;
        const char* pulsante;
        std::function<void(QWidget*, const QString&)> scrivi;
        std::function<QString(QWidget*)> leggi;
        std::function<void()> apri;
    };
    const auto editA = [](QWidget* w, const QString& t) {
        control<QLineEdit>(w, "Edit_A")->setText(t);
    };
    const auto corpo = [](QWidget* w, const QString& t) {
        control<QTextEdit>(w, "Editor_TestoEmail")->setPlainText(t);
    };
    const auto espressione = [](QWidget* w, const QString& t) {
        control<QComboBox>(w, "ComboEspressione")->setEditText(t);
    };
    const std::vector<Caso> casi = {
        {"FormEmail", "Button_IncA", editA,
         [](QWidget* w) { return control<QLineEdit>(w, "Edit_A")->text(); },
         [] { (void)mail::ui::InviaTestoEmail(QString(), QString()); }},
        {"FormEmail", "Button_Inc", corpo,
         [](QWidget* w) { return control<QTextEdit>(w, "Editor_TestoEmail")->toPlainText(); },
         [] { (void)mail::ui::InviaTestoEmail(QString(), QString()); }},
        {"FormCalc", "ButtonIncolla", espressione,
         [](QWidget* w) { return control<QComboBox>(w, "ComboEspressione")->currentText(); },
         [] { (void)mail::ui::ApriCalcolatrice(QString(), false); }},
    };
    for (const Caso& c : casi) {
        for (const bool vuoti : {true, false}) {
            SCOPED_TRACE(c.pulsante);
            SCOPED_TRACE(vuoti);
            // The clipboard is emptied first, then filled only for the pass with text.
            QApplication::clipboard()->clear();
            if (!vuoti)
                QApplication::clipboard()->setText(u"12*3"_s);
            presenter.clear();
            // Clears the last error, so the same message is shown again in every pass rather than
            // dropped as a repeat.
            base::statoMessaggi().UltimoErrore.clear();
            QString dopo;
            CopioneModale copione({{QString::fromLatin1(c.finestra), [&](QWidget* w) {
                                        // Text is typed before pasting, so an empty clipboard is
                                        // seen to leave it and a full one to replace it.
                                        c.scrivi(w, u"scritto"_s);
                                        control<QPushButton>(w, c.pulsante)->click();
                                        dopo = c.leggi(w);
                                        w->close();
                                    }}});
            c.apri();
            EXPECT_TRUE(copione.finito());
            EXPECT_EQ(dopo, vuoti ? u"scritto"_s : u"12*3"_s);
            // The message is accepted with or without the "Errore: " prefix.
            EXPECT_EQ(presenter.texts().contains(u"Errore: Gli appunti non contengono testo"_s) ||
                          presenter.texts().contains(u"Gli appunti non contengono testo"_s),
                      vuoti)
                << presenter.texts().join(u'|').toStdString();
        }
    }
}

// A rapid key or "Leggi" whose saved mail is missing or empty leaves the mail on screen as it
// is, sends nothing and says why; a key with no file does nothing.
TEST_F(PostaProgramma, Issue106_ARapidKeyOrLeggiWithAMissingOrEmptyFileKeepsTheMail)
{
    const QString cartella = mail::CartellaModelliEmail();
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QString manca = QDir(cartella).filePath(u"Manca.Tem"_s);
    const QString vuoto = QDir(cartella).filePath(u"Vuoto.Tem"_s);
    // An existing file of zero bytes, unlike "Manca.Tem", which is never created.
    testsupport::writeBytes(vuoto, {});
    const QString fileDati = base::NomeFileSysUtente(u"EmailSt_tasti"_s, u".dat"_s);
    mail::DatiEmail d;
    d.oggetto = u"Report"_s;
    mail::TastiRapidi tasti;
    tasti[0] = {manca, u"Manca"_s};
    tasti[1] = {vuoto, u"Vuoto"_s};
    // The third key has a name but no file.
    tasti[2] = {QString(), u"Nessuno"_s};
    d.tastiRapidi = mail::TestoTastiRapidi(tasti);
    ASSERT_TRUE(mail::SalvaFileDatiEmail(fileDati, d));
    struct Caso {
        const char* pulsante;
        QString messaggio;
    };
    // Rapid1 reports the missing file and Rapid2 the empty one; Rapid3 reports nothing; "Leggi"
    // chooses "Vuoto" below.
    const std::vector<Caso> casi = {
        {"Button_Rapid1", u"File non trovato: "_s + manca},
        {"Button_Rapid2", u"Lettura file "_s + vuoto + u": il file è vuoto"_s},
        {"Button_Rapid3", QString()},
        {"Button_Leggi", u"Lettura file "_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.pulsante);
        presenter.clear();
        // The same error again within moments is not shown twice.
        base::statoMessaggi().UltimoErrore.clear();
        QString oggetto;
        QString testo;
        bool aperto = false;
        // Only "Leggi" opens the chooser, so only it needs the queued click and the extra steps.
        const bool leggi = QByteArray(c.pulsante) == "Button_Leggi";
        auto guarda = [&](QWidget* w) {
            oggetto = control<QLineEdit>(w, "Edit_Ogg")->text();
            testo = control<QTextEdit>(w, "Editor_TestoEmail")->toPlainText();
            aperto = w->isVisible();
            control<QPushButton>(w, "BitBtn2")->click();
        };
        std::vector<CopioneModale::Passo> passi = {
            {u"FormEmail"_s, [&](QWidget* w) {
                 // The typed subject and body must survive whatever the button does.
                 control<QLineEdit>(w, "Edit_Ogg")->setText(u"Scritto"_s);
                 control<QTextEdit>(w, "Editor_TestoEmail")->setPlainText(u"Corpo scritto"_s);
                 if (leggi) {
                     QTimer::singleShot(0, control<QPushButton>(w, c.pulsante),
                                        &QPushButton::click);
                     return;
                 }
                 // A rapid key opens no modal, so it is clicked directly and the dialog read at
                 // once.
                 control<QPushButton>(w, c.pulsante)->click();
                 guarda(w);
             }}};
        if (leggi) {
            passi.push_back({u"FormScNfil"_s, [](QWidget* f) {
                                 control<QLineEdit>(f, "Edit1")->setText(u"Vuoto"_s);
                                 control<QPushButton>(f, "BitBtn1")->click();
                             }});
            passi.push_back({u"FormEmail"_s, guarda});
        }
        CopioneModale copione(passi);
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        arg.fileDati = fileDati;
        // The mail is closed unsent in every case, so the call returns false.
        EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());
        // The dialog is still open after the key: a failed read does not close it.
        EXPECT_TRUE(aperto);
        EXPECT_EQ(oggetto, u"Scritto"_s);
        EXPECT_EQ(testo, u"Corpo scritto"_s);
        const QString testi = presenter.texts().join(u'|');
        if (c.messaggio.isEmpty())
            EXPECT_TRUE(testi.isEmpty()) << testi.toStdString();
        else
            EXPECT_TRUE(testi.contains(leggi ? u"Lettura file "_s + vuoto + u": il file è vuoto"_s
                                             : c.messaggio))
                << testi.toStdString();
    }
}

// "Incolla Dati" and "Ripristina" over a copy file that is empty or holds a blank line change
// nothing on the account page and say the data were not found.
TEST_F(PostaProgramma, Issue106_PastingAnEmptyOrCutShortAccountCopyKeepsThePage)
{
    // The certified account is given data whose address the failed paste must leave on the page.
    base::AccountPosta& a = base::ultima().AccountEmail[1];
    a.sendMethod = 3;
    a.texts = {u"smtps.pec.it"_s, u"ditta@pec.it"_s, QString(), u"ditta@pec.it"_s, u"Ditta"_s};
    struct Caso {
        const char* pulsante;
        QString file;
        QByteArray byte;
    };
    // An empty exchange file, one holding only blanks and a line break, and a saved copy of
    // account 1 holding only a line break.
    const std::vector<Caso> casi = {
        {"Button_IncAcc", mail::PercorsoAppMail(), QByteArray()},
        {"Button_IncAcc", mail::PercorsoAppMail(), QByteArray("   \r\n")},
        {"Button_Rpr", mail::PercorsoSavMail(1), QByteArray("\r\n")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.pulsante);
        SCOPED_TRACE(c.byte.toStdString());
        // The file's folder is created, since the server folder or save folder may not exist yet.
        QDir().mkpath(QFileInfo(c.file).path());
        testsupport::writeBytes(c.file, c.byte);
        presenter.clear();
        base::statoMessaggi().UltimoErrore.clear();
        QString prima;
        QString dopo;
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    prima = control<QLineEdit>(w, "Edit6_Ind")->text();
                                    control<QPushButton>(w, c.pulsante)->click();
                                    dopo = control<QLineEdit>(w, "Edit6_Ind")->text();
                                    control<QPushButton>(w, "BitBtn2")->click();
                                }}});
        (void)mail::ui::ApriDatiAccountEmail(1);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(prima, u"ditta@pec.it"_s);
        EXPECT_EQ(dopo, prima);
        EXPECT_TRUE(presenter.texts().join(u'|').contains(
            u"Dati account nella cartella Server non trovati"_s))
            << presenter.texts().join(u'|').toStdString();
        // Removed so the next case's file is the only one present.
        QFile::remove(c.file);
    }
}

// A model read with "Leggi", or by a rapid key, and saved again under its own name or another
// keeps the rapid keys its line 7 holds, whatever keys the dialog shows; the keys shown and the
// caller's file stay as they were.
TEST_F(PostaProgramma, Issue109_SalvaAfterLeggiKeepsTheRapidKeysOfTheModelRead)
{
    const QString cartella = mail::CartellaModelliEmail();
    ASSERT_TRUE(QDir().mkpath(cartella));
    // The model read and then saved again, and "Prova5.Tem", the other name it may be saved under.
    const QString modello = QDir(cartella).filePath(u"Prova4.Tem"_s);
    const QString altro = QDir(cartella).filePath(u"Prova5.Tem"_s);
    mail::TastiRapidi delModello;
    delModello[0] = {QDir(cartella).filePath(u"Prova.Tem"_s), u"Uno"_s};
    // The model's own keys: keys 1 and 3, the third pointing at the model itself.
    delModello[2] = {modello, u"Tre"_s};
    const QString fileDati = base::NomeFileSysUtente(u"EmailSt_tasti"_s, u".dat"_s);
    mail::TastiRapidi delDialogo;
    delDialogo[1] = {QDir(cartella).filePath(u"Altro.Tem"_s), u"Altro"_s};
    // The caller's keys differ from the model's; key 4, "Quarto", points at the model, so a rapid
    // key can read it.
    delDialogo[3] = {modello, u"Quarto"_s};
    mail::DatiEmail chiamante;
    chiamante.oggetto = u"Report"_s;
    chiamante.tastiRapidi = mail::TestoTastiRapidi(delDialogo);
    ASSERT_TRUE(mail::SalvaFileDatiEmail(fileDati, chiamante));
    // The caller file's lines, to show at the end that no case wrote to it.
    const QStringList righeChiamante = leggi(fileDati);

    struct Caso {
        const char* nome;
        bool conFileDati;  // the dialog shows the caller's keys, else none
        bool rapido;       // read by the rapid key "Quarto", else by "Leggi"
        QString salvaCome;
    };
    // Leggi cases cover both save names with and without the caller's keys shown; the rapid-key
    // case saves under the model's own name.
    const std::vector<Caso> casi = {
        {"Leggi, same name, no keys shown", false, false, u"Prova4"_s},
        {"Leggi, another name, no keys shown", false, false, u"Prova5"_s},
        {"Leggi, same name, the caller's keys shown", true, false, u"Prova4"_s},
        {"Leggi, another name, the caller's keys shown", true, false, u"Prova5"_s},
        {"rapid key, same name", true, true, u"Prova4"_s},
    };
    auto tastiMostrati = [](QWidget* w) {
        mail::TastiRapidi t;
        for (int i = 0; i < 5; ++i) {
            auto* b = w->findChild<QPushButton*>(u"Button_Rapid"_s + QString::number(i + 1));
            t[std::size_t(i)] = {b->toolTip(), b->text()};
        }
        return t;
    };
    auto scegli = [](const QString& nome) {
        return [nome](QWidget* f) {
            control<QLineEdit>(f, "Edit1")->setText(nome);
            control<QPushButton>(f, "BitBtn1")->click();
        };
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        mail::DatiEmail m;
        // A rapid key sends a mail with a subject at once: this one stays to be saved.
        m.oggetto = c.rapido ? QString() : u"Sollecito"_s;
        m.corpo = {u"Gentile Cliente,"_s, u"Le ricordiamo il pagamento."_s};
        m.tastiRapidi = mail::TestoTastiRapidi(delModello);
        ASSERT_TRUE(mail::SalvaFileDatiEmail(modello, m));
        // Removed so saving as "Prova5" never meets an existing file and asks nothing.
        QFile::remove(altro);
        presenter.clear();
        // The one answer goes to the overwrite question, which only saving as "Prova4" asks.
        presenter.answers = {base::RispostaSi};

        mail::TastiRapidi prima;
        mail::TastiRapidi dopo;
        std::vector<CopioneModale::Passo> passi;
        if (c.rapido) {
            passi.push_back({u"FormEmail"_s, [&](QWidget* w) {
                                 prima = tastiMostrati(w);
                                 // Pressing "Quarto" reads the model into the dialog; the subject
                                 // is changed after, so the saved file differs from the one read.
                                 control<QPushButton>(w, "Button_Rapid4")->click();
                                 control<QLineEdit>(w, "Edit_Ogg")->setText(u"Sollecito 2"_s);
                                 QTimer::singleShot(0, control<QPushButton>(w, "Button_Salva"),
                                                    &QPushButton::click);
                             }});
        } else {
            passi.push_back({u"FormEmail"_s, [&](QWidget* w) {
                                 prima = tastiMostrati(w);
                                 // Queued, so the chooser opened by "Leggi" is handled by the next
                                 // step.
                                 QTimer::singleShot(0, control<QPushButton>(w, "Button_Leggi"),
                                                    &QPushButton::click);
                             }});
            passi.push_back({u"FormScNfil"_s, scegli(u"Prova4"_s)});
            passi.push_back({u"FormEmail"_s, [](QWidget* w) {
                                 control<QLineEdit>(w, "Edit_Ogg")->setText(u"Sollecito 2"_s);
                                 QTimer::singleShot(0, control<QPushButton>(w, "Button_Salva"),
                                                    &QPushButton::click);
                             }});
        }
        // In both paths the save chooser gets the case's name, then the dialog's keys are read and
        // it is closed.
        passi.push_back({u"FormScNfil"_s, scegli(c.salvaCome)});
        passi.push_back({u"FormEmail"_s, [&](QWidget* w) {
                             dopo = tastiMostrati(w);
                             control<QPushButton>(w, "BitBtn2")->click();
                         }});
        CopioneModale copione(passi);
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        if (c.conFileDati)
            arg.fileDati = fileDati;
        EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());

        const QString scritto = QDir(cartella).filePath(c.salvaCome + u".Tem"_s);
        const QStringList righe = leggi(scritto);
        ASSERT_GE(righe.size(), 7);
        // The saved model's seventh line still holds the keys of the model read, not the keys the
        // dialog shows.
        EXPECT_EQ(righe[6], mail::TestoTastiRapidi(delModello));
        EXPECT_EQ(righe[0], u"Sollecito 2"_s) << "the file is written";
        mail::DatiEmail riletto;
        ASSERT_TRUE(mail::LeggiFileDatiEmail(scritto, riletto));
        EXPECT_EQ(mail::LeggiTestoTastiRapidi(riletto.tastiRapidi), delModello);
        // The dialog's own keys are neither changed by the read nor written to the caller.
        EXPECT_EQ(prima, c.conFileDati ? delDialogo : mail::TastiRapidi{});
        EXPECT_EQ(dopo, prima);
        EXPECT_EQ(leggi(fileDati), righeChiamante);
        // Only the question before writing over the model.
        EXPECT_EQ(presenter.texts(), c.salvaCome == u"Prova4"_s
                                         ? QStringList{u"Confermi riscrittura\"Prova4\""_s}
                                         : QStringList{});
    }
}

// A saved mail that gives a Cc or a Ccn, read by "Leggi" or as the caller's file, ticks its box
// and shows its row, and the mail is sent with it; a saved mail without copies empties them and
// leaves the ticks as the user set them.
TEST_F(PostaProgramma, Issue109_ACopyTheSavedMailGivesIsShownAndSent)
{
    testmail::ServerSmtp server(testmail::ModoServer::Implicito, s_ca);
    accountSmtp(0, server);
    const QString cartella = mail::CartellaModelliEmail();
    ASSERT_TRUE(QDir().mkpath(cartella));
    struct Caso {
        const char* nome;
        // A saved mail read by "Leggi" comes from the models folder; a caller file goes in
        // arg.fileDati. The ticks set before opening come from the last-session state.
        bool leggi;   // read by "Leggi", else as the caller's file
        bool cc;      // the file gives a Cc
        bool ccn;     // the file gives a Ccn
        bool spunte;  // the ticks before opening
    };
    const std::vector<Caso> casi = {
        {"Leggi, Cc and Ccn, ticks off", true, true, true, false},
        {"Leggi, Cc only, ticks off", true, true, false, false},
        {"Leggi, no copies, ticks on", true, false, false, true},
        {"caller's file, Cc and Ccn, ticks off", false, true, true, false},
        {"caller's file, Ccn only, ticks off", false, false, true, false},
    };
    std::size_t inviate = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        base::ultima().MostraCcOk = c.spunte;
        base::ultima().MostraCcnOk = c.spunte;
        mail::DatiEmail m;
        m.oggetto = u"Sollecito"_s;
        // Each copy's address and its flag are set together.
        m.cc = c.cc ? u"copia@esempio.it"_s : QString();
        m.ccOk = c.cc;
        m.ccn = c.ccn ? u"nascosta@esempio.it"_s : QString();
        m.ccnOk = c.ccn;
        m.corpo = {u"Le ricordiamo il pagamento."_s};
        const QString file = c.leggi ? QDir(cartella).filePath(u"Copie.Tem"_s)
                                     : base::NomeFileSysUtente(u"EmailSt_copie"_s, u".dat"_s);
        ASSERT_TRUE(mail::SalvaFileDatiEmail(file, m));

        bool spuntaCc = false;
        bool spuntaCcn = false;
        bool rigaCc = false;
        bool rigaCcn = false;
        QString testoCc = u"?"_s;
        // Records the ticks, whether the rows are shown and the Cc text, then sends.
        auto invia = [&](QWidget* w) {
            spuntaCc = control<QCheckBox>(w, "CheckBox2_cc")->isChecked();
            spuntaCcn = control<QCheckBox>(w, "CheckBox3_ccn")->isChecked();
            rigaCc = !control<QLineEdit>(w, "Edit_Cc")->isHidden();
            rigaCcn = !control<QLineEdit>(w, "Edit_Ccn")->isHidden();
            testoCc = control<QLineEdit>(w, "Edit_Cc")->text();
            control<QPushButton>(w, "BitBtn1_Invia")->click();
        };
        std::vector<CopioneModale::Passo> passi;
        if (c.leggi) {
            passi.push_back({u"FormEmail"_s, [&](QWidget* w) {
                                 if (c.spunte)
                                     control<QLineEdit>(w, "Edit_Cc")->setText(u"scritto@x.it"_s);
                                 QTimer::singleShot(0, control<QPushButton>(w, "Button_Leggi"),
                                                    &QPushButton::click);
                             }});
            passi.push_back({u"FormScNfil"_s, [](QWidget* f) {
                                 control<QLineEdit>(f, "Edit1")->setText(u"Copie"_s);
                                 control<QPushButton>(f, "BitBtn1")->click();
                             }});
        }
        passi.push_back({u"FormEmail"_s, invia});
        CopioneModale copione(passi);
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        if (!c.leggi)
            arg.fileDati = file;
        EXPECT_TRUE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());

        // A box is ticked when the saved mail gives its copy or when it was already on; a model
        // without copies leaves the user's ticks as they were.
        EXPECT_EQ(spuntaCc, c.cc || c.spunte);
        EXPECT_EQ(spuntaCcn, c.ccn || c.spunte);
        EXPECT_EQ(rigaCc, spuntaCc);
        EXPECT_EQ(rigaCcn, spuntaCcn);
        // The Cc field holds the model's address, or nothing when the model gives none, even if it
        // held typed text.
        EXPECT_EQ(testoCc, c.cc ? m.cc : QString());
        const std::vector<testmail::Sessione> sessioni = server.sessioni();
        // One more session each case, so each case checks only its own send.
        ASSERT_EQ(sessioni.size(), ++inviate);
        const std::vector<QByteArray>& d = sessioni.back().destinatari;
        auto ha = [&d](const QByteArray& a) { return std::find(d.begin(), d.end(), a) != d.end(); };
        EXPECT_TRUE(ha("<cliente@esempio.it>"));
        EXPECT_EQ(ha("<copia@esempio.it>"), c.cc);
        EXPECT_EQ(ha("<nascosta@esempio.it>"), c.ccn);
        EXPECT_FALSE(ha("<scritto@x.it>"));
        // The Cc header appears in the sent data only when the saved mail gave a Cc.
        EXPECT_EQ(sessioni.back().dati.contains("Cc: copia@esempio.it"), c.cc);
        // The ticks go with the workstation's settings, as if the user had ticked them.
        EXPECT_EQ(rigaUltima(492), spuntaCc ? u"1"_s : QString());
    }
}
