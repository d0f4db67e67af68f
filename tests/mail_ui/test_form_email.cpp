/*
 * Drives the mail dialog end to end with gtest. Each test builds a CopioneModale before calling an
 * entry point: ApriPostaElettronica, InviaTestoEmail, ApriDatiAccountEmail or the report preview.
 * The script's handlers run in the order listed, each against the named window when it opens. They
 * read or set its controls and close it, and they capture values into locals that the test checks
 * once the call returns. Results are judged from those locals, from the sessions a local SMTP test
 * server records, from the texts the RecordingPresenter collected and from the history, settings
 * and password files written under the test's temporary folder.
 */
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "mail/composizione_email.h"
#include "mail/invio_email.h"
#include "mail/password_email.h"
#include "mail/server_smtp.h"
#include "mail/stato_email.h"
#include "mail/ui/form_email.h"
#include "mail/ui/installa.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report/scelta_file.h"
#include "report/tabella.h"
#include "report/ui/form_anteprima_st.h"
#include "report_ui/copione_modale.h"
#include "support/control.h"
#include "support/tab_order.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using mail::ui::TFormEmail;
using testreport::CopioneModale;
using testsupport::control;

namespace {

// Returns an empty array when the file cannot be opened, so a contains() check on a history that
// was never written simply fails instead of aborting the test.
QByteArray leggi(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cast is unchecked: callers pass only the widget the script hands to a "FormEmail" step, and
// use it to call a slot directly, past whatever hides or disables its button.
TFormEmail* dialogo(QWidget* w)
{
    return static_cast<TFormEmail*>(w);
}

// Certificates are made once per suite in s_dir. Each test gets its own m_dir, and every program
// folder points into it, so no test sees another's files.
class FormEmail : public ::testing::Test {
protected:
    // Two certificate sets are made. The server in the failure test presents the "estraneo" set
    // while the client still trusts s_buoni's CA, which is how a TLS connection is made to fail
    // there.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        ASSERT_TRUE(testmail::creaCertificati(s_dir->path(), u"buono"_s, s_buoni));
        ASSERT_TRUE(testmail::creaCertificati(s_dir->path(), u"estraneo"_s, s_estranei));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Global state is reset before the folders are set, so values left by a previous test cannot
    // override them. The mail UI is installed last, after folders and years are in place.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::Cartelle& c = base::cartelle();
        // Each folder ends with a slash because callers join file names straight onto it, as the
        // BodyEmail.tab path further down does.
        c.CartellaDatiSys = m_dir.path() + u"/Sys/"_s;
        c.CartellaTmp = m_dir.path() + u"/Tmp/"_s;
        c.CartellaParametri = m_dir.path() + u"/Par/"_s;
        c.CartellaServer = m_dir.path() + u"/Server/"_s;
        c.CartellaScambio = m_dir.path() + u"/Scambio/"_s;
        for (const QString& d : {c.CartellaDatiSys, c.CartellaTmp, c.CartellaParametri,
                                 c.CartellaServer, c.CartellaScambio})
            QDir().mkpath(d);
        // The working year and the mail year are both set to 2024, which is the year storico()
        // passes to PercorsoStorico. The history checks read the same file the dialog writes.
        base::statoDate().AnnoLavoro = 2024;
        mail::statoPassword().portachiavi = false;
        mail::statoEmail().AnnoInviiPosta = 2024;
        mail::ui::installa();
    }
    // Resetting again here matters because m_dir is destroyed with the fixture, and global folder
    // paths must not keep pointing into it.
    void TearDown() override { platform::resetAllState(); }

    /// Account 0 sends by SMTP to the local server.
    void accountSmtp(const testmail::ServerSmtp& server, const testmail::Certificati& ca)
    {
        // Only the account's text fields are set here; the password goes to its own store through
        // SalvaPasswordEmail. The server checks that "segreta" arrives at login.
        base::AccountPosta& a = base::ultima().AccountEmail[0];
        // Send type 3 is the SMTP one, as the group titles in TheAttachmentsGroupNamesTheSendType
        // show for index 3.
        a.sendMethod = 3;
        a.texts = {u"127.0.0.1"_s, u"ditta@esempio.it"_s, QString(), u"ditta@esempio.it"_s,
                   u"Ditta Rossi"_s};
        ASSERT_TRUE(mail::SalvaPasswordEmail(0, u"segreta"_s));
        mail::ui::ServiziInvioEmail& s = mail::ui::serviziInvioEmail();
        // The port comes from the running test server, so accountSmtp must be called after the
        // server is built and only while it lives.
        s.portaSmtp = server.porta();
        s.sicurezzaSmtp = mail::SicurezzaSmtp::Implicita;
        s.fileCa = ca.ca;
    }

    // The history file for an account in the fixture's year. Tests use its existence to tell
    // whether anything was recorded.
    QString storico(int account = 0) const { return mail::PercorsoStorico(account, 2024); }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline testmail::Certificati s_buoni;
    static inline testmail::Certificati s_estranei;
    QTemporaryDir m_dir;
    // m_presenter is declared before m_guard, so the guard installs it after it exists and removes
    // it before it is destroyed.
    base::RecordingPresenter m_presenter;
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(FormEmail, Issue36_ReportPreviewOpensTheDialogAndSendsBySmtp)
{
    testmail::ServerSmtp server(testmail::ModoServer::Implicito, s_buoni);
    accountSmtp(server, s_buoni);
    report::ui::installaFinestraAnteprima();
    std::unique_ptr<report::ui::TFormAnteprimaSt> anteprima = report::ui::CreaFormAnteprimaSt();
    // The single preview line carries a euro sign, so the body check and the encoded check below
    // both trace this text from preview to wire.
    report::statoAnteprima().righe = {u" Saldo Cassa 1.200,00 €"_s};
    bool aperto = false;
    QString corpo;
    bool saltaNascosto = false;
    // Three steps, in order. The preview opens the mail dialog, the dialog sends and closes, and
    // then control returns to the preview, whose exit button ends mostraFinestra.
    CopioneModale copione({
        {u"FormAnteprimaSt"_s,
         [&](QWidget* w) {
             QAction* email = control<QAction>(w, "Email1");
             EXPECT_TRUE(email->isEnabled());
             // Later, so the script's timer is free to drive the dialog this opens.
             QTimer::singleShot(0, email, &QAction::trigger);
         }},
        {u"FormEmail"_s,
         [&](QWidget* w) {
             aperto = true;
             corpo = control<QTextEdit>(w, "Editor_TestoEmail")->toPlainText();
             saltaNascosto = control<QPushButton>(w, "Button3_Salta")->isHidden();
             EXPECT_TRUE(control<QLineEdit>(w, "Edit_A")->text().isEmpty());
             control<QLineEdit>(w, "Edit_A")->setText(u"  cliente@esempio.it "_s);
             control<QLineEdit>(w, "Edit_Ogg")->setText(u"Saldo"_s);
             control<QPushButton>(w, "BitBtn1_Invia")->click();
         }},
        {u"FormAnteprimaSt"_s, [&](QWidget* w) { control<QPushButton>(w, "BitBtnEsci")->click(); }},
    });
    report::statoAnteprima().mostraFinestra();
    EXPECT_TRUE(copione.finito()) << copione.eseguiti();
    EXPECT_TRUE(aperto);
    // The skip button stays hidden because nothing in this path asked for it; compare
    // SkipAndClose, which sets mostraSalta.
    EXPECT_TRUE(saltaNascosto);
    EXPECT_TRUE(corpo.contains(u"Saldo Cassa 1.200,00 €"_s)) << corpo.toStdString();

    const std::vector<testmail::Sessione> sessioni = server.sessioni();
    // Exactly one SMTP session: the send is neither retried nor duplicated, and it logs in with
    // the password from the store.
    ASSERT_EQ(sessioni.size(), 1u);
    EXPECT_TRUE(sessioni[0].consegnato);
    EXPECT_EQ(sessioni[0].password, "segreta");
    EXPECT_EQ(sessioni[0].destinatari, std::vector<QByteArray>{"<cliente@esempio.it>"});
    EXPECT_TRUE(sessioni[0].dati.contains("Subject: Saldo"));
    // The body goes out quoted-printable, so the non-ASCII currency sign after the amount is
    // matched in its encoded form.
    EXPECT_TRUE(sessioni[0].dati.contains("1.200,00 =E2=82=AC"));
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"Messaggio inviato con successo!"_s));
    EXPECT_TRUE(mail::statoEmail().EmailInviata);

    // History lines are CP1252 text with '|' between fields. One send adds exactly one line,
    // holding recipient and subject in the middle and ending with the send type "SMTP".
    const QStringList righe = platform::splitCp1252Lines(leggi(storico()));
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].contains(u" - |cliente@esempio.it|Saldo||"_s)) << righe[0].toStdString();
    EXPECT_TRUE(righe[0].endsWith(u"|||SMTP > |"_s)) << righe[0].toStdString();
}

TEST_F(FormEmail, Issue36_AFailedSendIsNotSentAndLeavesItsAttachments)
{
    // The server presents the foreign certificate while the client trusts s_buoni's CA, so
    // connection or authentication fails and nothing is delivered.
    testmail::ServerSmtp server(testmail::ModoServer::Implicito, s_estranei);
    accountSmtp(server, s_buoni);
    base::ultima().AccountEmail[0].flag = true;  // move attachments once sent
    const QString allegato = m_dir.filePath(u"Scambio/report.pdf"_s);
    QFile f(allegato);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pdf");
    f.close();

    bool risultato = true;
    CopioneModale copione(
        {{u"FormEmail"_s, [&](QWidget* w) { control<QPushButton>(w, "BitBtn1_Invia")->click(); }}});
    mail::ui::ArgomentiEmail arg;
    arg.a = u"cliente@esempio.it"_s;
    arg.oggetto = u"Report"_s;
    arg.allegati = allegato;
    // The result is preset to true, so a false here can only come from ApriPostaElettronica
    // itself.
    risultato = mail::ui::ApriPostaElettronica(arg);
    EXPECT_TRUE(copione.finito());
    EXPECT_FALSE(risultato);
    // The attachment is moved only once a mail is sent. After the failure it stays where it was,
    // even though the account asks for the move.
    EXPECT_TRUE(QFile::exists(allegato));
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(
        u"Errore: Errore di connessione o autenticazione: "_s));
    // "Inserire nell'oggetto il nome allegato" is ticked on a new workstation.
    EXPECT_TRUE(leggi(storico()).contains("|Report (report)|"));
    // Every session the server saw must be undelivered; none at all also passes.
    for (const testmail::Sessione& s : server.sessioni())
        EXPECT_FALSE(s.consegnato);
}

// Skip returns true and the close button returns false, yet neither one records the mail: the
// history file must not exist after either.
TEST_F(FormEmail, SkipAndCloseReturnWithoutSendingOrHistory)
{
    struct Caso {
        const char* pulsante;
        bool atteso;
    };
    for (const Caso& c : {Caso{"Button3_Salta", true}, Caso{"BitBtn2", false}}) {
        SCOPED_TRACE(c.pulsante);
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    EXPECT_FALSE(
                                        control<QPushButton>(w, "Button3_Salta")->isHidden());
                                    control<QPushButton>(w, c.pulsante)->click();
                                }}});
        mail::ui::ArgomentiEmail arg;
        arg.a = u"x@y.it"_s;
        // mostraSalta is what makes the skip button visible, checked inside the handler before the
        // click.
        arg.mostraSalta = true;
        EXPECT_EQ(mail::ui::ApriPostaElettronica(arg), c.atteso);
        EXPECT_TRUE(copione.finito());
        EXPECT_FALSE(QFile::exists(storico()));
    }
}

// Key 1 names a file that is never written, while key 2 names a saved mail with its own subject
// and body. One dialog session tries both.
TEST_F(FormEmail, Issue36_ARapidKeyWhoseFileIsGoneSendsNothing)
{
    testmail::ServerSmtp server(testmail::ModoServer::Implicito, s_buoni);
    accountSmtp(server, s_buoni);
    const QString fileDati = m_dir.filePath(u"Sys/EmailSt_report.dat"_s);
    mail::DatiEmail d;
    d.oggetto = u"Report mensile"_s;
    mail::TastiRapidi tasti;
    tasti[0] = {m_dir.filePath(u"Sys/Sparito.Tem"_s), u"Sparito"_s};
    tasti[1] = {m_dir.filePath(u"Sys/Sollecito.Tem"_s), u"Sollecito"_s};
    // The keys are stored as text inside the saved-mail file, so the dialog reads them from
    // fileDati and not from the arguments.
    d.tastiRapidi = mail::TestoTastiRapidi(tasti);
    d.corpo = {u"Testo del report"_s};
    ASSERT_TRUE(mail::SalvaFileDatiEmail(fileDati, d));
    mail::DatiEmail sollecito;
    sollecito.oggetto = u"Sollecito di pagamento"_s;
    sollecito.corpo = {u"Le ricordiamo il pagamento."_s};
    ASSERT_TRUE(mail::SalvaFileDatiEmail(tasti[1].file, sollecito));

    // Each sentinel starts at a value the handler must overwrite, so a handler that never ran
    // cannot pass the checks.
    QString oggettoDopo = u"?"_s;
    bool ancoraAperto = false;
    CopioneModale copione(
        {{u"FormEmail"_s, [&](QWidget* w) {
              EXPECT_EQ(control<QLineEdit>(w, "Edit_Ogg")->text(), u"Report mensile"_s);
              EXPECT_EQ(control<QPushButton>(w, "Button_Rapid1")->text(), u"Sparito"_s);
              // Pressing the key whose file is missing must report it through the presenter, leave
              // the subject and the window as they were, and send nothing.
              control<QPushButton>(w, "Button_Rapid1")->click();
              oggettoDopo = control<QLineEdit>(w, "Edit_Ogg")->text();
              ancoraAperto = w->isVisible();
              // The second key loads the sollecito and sends it, which closes the dialog with a
              // true result.
              control<QPushButton>(w, "Button_Rapid2")->click();
          }}});
    mail::ui::ArgomentiEmail arg;
    arg.a = u"cliente@esempio.it"_s;
    arg.fileDati = fileDati;
    EXPECT_TRUE(mail::ui::ApriPostaElettronica(arg));
    EXPECT_TRUE(copione.finito());
    // The mail on screen stays as it was (it used to be emptied), and the missing file is said.
    EXPECT_EQ(oggettoDopo, u"Report mensile"_s);
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"File non trovato: "_s + tasti[0].file))
        << m_presenter.texts().join(u'|').toStdString();
    EXPECT_TRUE(ancoraAperto);
    const std::vector<testmail::Sessione> sessioni = server.sessioni();
    // One session only: the missing key sent nothing, and the sollecito's subject replaced "Report
    // mensile" on the wire.
    ASSERT_EQ(sessioni.size(), 1u) << "only the rapid key with its file sent";
    EXPECT_TRUE(sessioni[0].dati.contains("Subject: Sollecito di pagamento"));
    EXPECT_EQ(platform::splitCp1252Lines(leggi(storico())).size(), 1);
}

// The mail program standing in for the system's mail interface cannot start: the user reads
// the interface's "Utente interrotto", and the history still records the attempt.
TEST_F(FormEmail, Issue100_AMailProgramThatCannotStartReportsUtenteInterrotto)
{
    // Send type 2 goes through the launcher in avviaXdgEmail. Replacing it with one that returns
    // false simulates a mail program that cannot start, without running one.
    base::ultima().AccountEmail[0].sendMethod = 2;
    int avvii = 0;
    mail::ui::serviziInvioEmail().avviaXdgEmail = [&](const QStringList&) {
        ++avvii;
        return false;
    };
    CopioneModale copione(
        {{u"FormEmail"_s, [&](QWidget* w) { control<QPushButton>(w, "BitBtn1_Invia")->click(); }}});
    mail::ui::ArgomentiEmail arg;
    arg.a = u"cliente@esempio.it"_s;
    arg.oggetto = u"Report"_s;
    EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
    EXPECT_TRUE(copione.finito());
    // The launcher is tried exactly once, with no retry after the failure.
    EXPECT_EQ(avvii, 1);
    const QString testi = m_presenter.texts().join(u'|');
    EXPECT_TRUE(testi.contains(u"Nell'invio dell'email [Utente interrotto]"_s))
        << testi.toStdString();
    // The user sees the "Utente interrotto" message and not the generic failure text, while the
    // history still gets a line marked MAPI.
    EXPECT_FALSE(testi.contains(u"Invio Mancato"_s));
    EXPECT_TRUE(leggi(storico()).contains("|MAPI"));
}

TEST_F(FormEmail, CertifiedMailWithoutAttachmentAsksAndNoSendsNothing)
{
    // Account 1 with send type 1 is the certified-mail case here, as the window title check shows.
    // With no attachment it asks before going on.
    base::ultima().AccountEmail[1].sendMethod = 1;
    QStringList url;
    mail::ui::serviziInvioEmail().apriUrl = [&](const QUrl& u) {
        url += u.toString();
        return true;
    };
    // The queued "No" answers the question about the missing invoice, so apriUrl is never reached
    // and no history is written for account 1.
    m_presenter.answers = {base::RispostaNo};
    CopioneModale copione(
        {{u"FormEmail"_s, [&](QWidget* w) {
              EXPECT_TRUE(w->windowTitle().contains(u"Posta Elettronica Certificata (pec)"_s));
              control<QPushButton>(w, "BitBtn1_Invia")->click();
          }}});
    mail::ui::ArgomentiEmail arg;
    arg.a = u"pa@pec.it"_s;
    arg.account = 1;
    EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(url.isEmpty());
    EXPECT_FALSE(QFile::exists(storico(1)));
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(
        u"Manca la FE da allegare alla pec, procedo ugualmente con l’invio"_s));
}

TEST_F(FormEmail, SubjectAndAttachmentAreTakenFromTheBody)
{
    QString oggetto;
    QString corpo;
    QString allegati;
    CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                oggetto = control<QLineEdit>(w, "Edit_Ogg")->text();
                                corpo = control<QTextEdit>(w, "Editor_TestoEmail")->toPlainText();
                                allegati =
                                    control<QPlainTextEdit>(w, "AttachmentMemo")->toPlainText();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    // The body "#Oggetto: Offerta 12" becomes the subject and "  allegato: C:\a.pdf" becomes the
    // attachment, even with leading spaces and lower case. "Allegato a.pdf" has no colon, so it
    // stays. The body is left as "Allegato a.pdf\nSaluti".
    EXPECT_FALSE(mail::ui::InviaTestoEmail(
        u"a@b.it"_s, u"#Oggetto: Offerta 12\nAllegato a.pdf\n  allegato: C:\\a.pdf\nSaluti"_s));
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(oggetto, u"Offerta 12"_s);
    EXPECT_EQ(allegati, u"C:\\a.pdf"_s);
    EXPECT_EQ(corpo, u"Allegato a.pdf\nSaluti"_s);
}

// Taking the subject or the attachment line out of a formatted body leaves the other lines
// as they were: bold stays bold, a centred line stays centred.
TEST_F(FormEmail, Issue99_LinesTakenFromTheBodyLeaveItsFormatAlone)
{
    // Each backslash pair inside the C++ string reaches the RTF as an escaped backslash, so the
    // attachment path read out is C:\Doc\a.pdf with single backslashes.
    const QString rtf =
        u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
        u"\\pard\\b Offerte di maggio\\b0\\par\r\n"
        u"\\pard #Oggetto: Offerta 12\\par\r\n"
        u"\\pard\\qc Centrato\\par\r\n"
        u"\\pard\\i Saluti\\i0\\par\r\n"
        u"\\pard ALLEGATO: C:\\\\Doc\\\\a.pdf}"_s;
    const QString fileDati = m_dir.filePath(u"Sys/EmailSt_offerte.dat"_s);
    mail::DatiEmail salvata;
    // The saved-mail file keeps the body as lines, so the RTF is split at CRLF here. The letter
    // case passes it whole in testo; both must give the same dialog.
    salvata.corpo = rtf.split(u"\r\n"_s);
    ASSERT_TRUE(mail::SalvaFileDatiEmail(fileDati, salvata));

    struct Caso {
        QString nome;
        mail::ui::ArgomentiEmail arg;
    };
    mail::ui::ArgomentiEmail daFile;
    daFile.a = u"cliente@esempio.it"_s;
    daFile.fileDati = fileDati;
    mail::ui::ArgomentiEmail daLettera;
    daLettera.a = u"cliente@esempio.it"_s;
    daLettera.testo = rtf;
    const std::vector<Caso> casi = {{u"saved-mail file"_s, daFile}, {u"letter"_s, daLettera}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        QString oggetto, allegati, testo;
        bool grassetto = false, centrato = false, corsivo = false;
        int paragrafi = 0;
        CopioneModale copione(
            {{u"FormEmail"_s, [&](QWidget* w) {
                  oggetto = control<QLineEdit>(w, "Edit_Ogg")->text();
                  allegati = control<QPlainTextEdit>(w, "AttachmentMemo")->toPlainText();
                  const QTextDocument* doc = control<QTextEdit>(w, "Editor_TestoEmail")->document();
                  testo = doc->toPlainText();
                  paragrafi = doc->blockCount();
                  const QTextBlock primo = doc->findBlockByNumber(0);
                  // Block 0 is the bold title, while block 1 is the centred line and block 2 the
                  // italic one. The subject line that stood between them is removed without
                  // shifting their formats onto the neighbours.
                  grassetto = primo.begin().fragment().charFormat().fontWeight() == QFont::Bold;
                  centrato = doc->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter;
                  corsivo = doc->findBlockByNumber(2).begin().fragment().charFormat().fontItalic();
                  control<QPushButton>(w, "BitBtn2")->click();
              }}});
        EXPECT_FALSE(mail::ui::ApriPostaElettronica(c.arg));
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(oggetto, u"Offerta 12"_s);
        EXPECT_EQ(allegati, u"C:\\Doc\\a.pdf"_s);
        // Three paragraphs remain from five. The subject and attachment lines are dropped and the
        // others keep their order.
        EXPECT_EQ(testo, u"Offerte di maggio\nCentrato\nSaluti"_s);
        EXPECT_EQ(paragrafi, 3);
        EXPECT_TRUE(grassetto);
        EXPECT_TRUE(centrato);
        EXPECT_TRUE(corsivo);
    }
}

TEST_F(FormEmail, FocusStartsOnWhatIsMissingAndTabGoesAlongEachRow)
{
    struct Caso {
        QString a;
        QString oggetto;
        QString fuoco;
    };
    // The first is the mail of a table print: the title is the subject, no recipient yet.
    const std::vector<Caso> casi = {{QString(), u"Saldi"_s, u"Edit_A"_s},
                                    {u"a@b.it"_s, QString(), u"Edit_Ogg"_s},
                                    {u"a@b.it"_s, u"Saldi"_s, u"Editor_TestoEmail"_s}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.fuoco.toStdString());
        QString fuoco;
        std::vector<std::string> daA;
        std::vector<std::string> daOggetto;
        CopioneModale copione(
            {{u"FormEmail"_s, [&](QWidget* w) {
                  // The focus is read before anything in the handler moves it, so it reflects the
                  // dialog's own choice of start field.
                  fuoco = w->focusWidget() ? w->focusWidget()->objectName() : QString();
                  // tabWalk follows the tab chain from each field for a few steps, giving object
                  // names for comparison with the expected row.
                  daA = testsupport::tabWalk(control<QLineEdit>(w, "Edit_A"), 3);
                  daOggetto = testsupport::tabWalk(control<QLineEdit>(w, "Edit_Ogg"), 4);
                  control<QPushButton>(w, "BitBtn2")->click();
              }}});
        mail::ui::ArgomentiEmail arg;
        arg.a = c.a;
        arg.oggetto = c.oggetto;
        arg.testo = u"Saluti"_s;
        EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(fuoco, c.fuoco);
        // The copy buttons show only beside a box that is not empty.
        std::vector<std::string> attesiA{"Button_TabA"};
        if (!c.a.isEmpty())
            attesiA.push_back("Button_CopyA");
        attesiA.push_back("Button_IncA");
        // The walk's length is cut or padded to the expected count. When the copy button is
        // absent, only the first two Tab stops are compared.
        daA.resize(attesiA.size());
        EXPECT_EQ(daA, attesiA);
        std::vector<std::string> attesiOggetto{"Button_TabSost"};
        if (!c.oggetto.isEmpty())
            attesiOggetto.push_back("Button_CopyOgg");
        attesiOggetto.push_back("Button_TabAgg");
        attesiOggetto.push_back("CheckBox2_cc");
        daOggetto.resize(attesiOggetto.size());
        EXPECT_EQ(daOggetto, attesiOggetto);
    }
}

TEST_F(FormEmail, WithoutAnAccessLayerAccountDataStayReadOnly)
{
    // No access hook is installed, so the account page may not be edited: the tick cannot be set
    // and calling the save slot directly writes no settings file.
    ASSERT_FALSE(base::serviziAvvio().AccessoModulo);
    CopioneModale rifiutato(
        {{u"FormEmail"_s, [&](QWidget* w) {
              EXPECT_FALSE(control<QCheckBox>(w, "CheckBox_Modifica")->isChecked());
              control<QCheckBox>(w, "CheckBox_Modifica")->click();
              EXPECT_FALSE(control<QCheckBox>(w, "CheckBox_Modifica")->isChecked());
              dialogo(w)->Button_SavParClick();
              control<QPushButton>(w, "BitBtn2")->click();
          }}});
    EXPECT_FALSE(mail::ui::ApriDatiAccountEmail(1));
    EXPECT_TRUE(rifiutato.finito());
    EXPECT_FALSE(QFile::exists(base::PercorsoUltima()));
}

TEST_F(FormEmail, Issue36_AccountDataNeedTheSettingsRightAndKeepThePasswordOutOfSharedFiles)
{
    int richieste = 0;
    bool consentito = false;
    // The hook must be asked for module 17 in edit mode. The count only proves it was asked at
    // least once, and the closure lets the second half grant what the first refused.
    base::serviziAvvio().AccessoModulo = [&](int modulo, bool modifica, bool) {
        ++richieste;
        EXPECT_EQ(modulo, 17);
        EXPECT_TRUE(modifica);
        return consentito;
    };
    CopioneModale rifiutato(
        {{u"FormEmail"_s, [&](QWidget* w) {
              EXPECT_FALSE(control<QCheckBox>(w, "CheckBox_Modifica")->isChecked());
              // When refused, the save button is not shown. The direct slot call checks that the
              // save itself refuses too, not just the button.
              EXPECT_FALSE(control<QPushButton>(w, "Button_SavPar")->isVisible());
              dialogo(w)->Button_SavParClick();
              control<QPushButton>(w, "BitBtn2")->click();
          }}});
    EXPECT_FALSE(mail::ui::ApriDatiAccountEmail(1));
    EXPECT_TRUE(rifiutato.finito());
    EXPECT_GE(richieste, 1);
    EXPECT_FALSE(QFile::exists(base::PercorsoUltima()));

    consentito = true;
    CopioneModale concesso(
        {{u"FormEmail"_s, [&](QWidget* w) {
              EXPECT_TRUE(control<QCheckBox>(w, "CheckBox_Modifica")->isChecked());
              EXPECT_FALSE(control<QWidget>(w, "TabSheet1_MailUsc")->isVisible());
              // Type 3 with a legalmail address and Button_Auto1 fills in the hosts checked below:
              // sendm.cert.legalmail.it for sending and mbox.cert.legalmail.it for IMAP.
              control<QRadioButton>(w, "RadioTipo3")->click();
              control<QLineEdit>(w, "Edit6_Ind")->setText(u"ditta@legalmail.it"_s);
              control<QPushButton>(w, "Button_Auto1")->click();
              // The password contains '|', the field separator of the saved files, and the checks
              // below require it to stay out of them.
              control<QLineEdit>(w, "Edit4_Pass")->setText(u"Pw|123"_s);
              // The password shows as asterisks; "P" has no hint of its own.
              EXPECT_EQ(control<QLineEdit>(w, "Edit4_Pass")->displayText(), u"******"_s);
              EXPECT_TRUE(control<QPushButton>(w, "Button_P1")->toolTip().isEmpty());
              control<QPushButton>(w, "Button_CopyAcc")->click();
              EXPECT_FALSE(control<QPushButton>(w, "Button_IncAcc")->isHidden());
              // The password is typed again after pasting, so the value saved is known whatever
              // the paste left in the box.
              control<QLineEdit>(w, "Edit4_Pass")->setText(u"Pw|123"_s);
              control<QPushButton>(w, "Button_IncAcc")->click();
              control<QPushButton>(w, "Button_SavPar")->click();
          }}});
    mail::ui::ApriDatiAccountEmail(1);
    EXPECT_TRUE(concesso.finito());
    const base::AccountPosta& a = base::ultima().AccountEmail[1];
    EXPECT_EQ(a.texts[0], u"sendm.cert.legalmail.it"_s);
    EXPECT_EQ(a.texts[4], u"Ditta"_s);
    EXPECT_EQ(a.imapHost, u"mbox.cert.legalmail.it"_s);
    EXPECT_TRUE(a.texts[2].isEmpty());
    EXPECT_EQ(mail::LeggiPasswordEmail(1), u"Pw|123"_s);
    // The exchange file written by the copy button must still exist after pasting.
    EXPECT_TRUE(QFile::exists(mail::PercorsoAppMail())) << "pasting only reads the exchange file";
    const QByteArray copia = leggi(mail::PercorsoSavMail(1));
    // The saved copy starts with the type, host and address, then an empty field. The password
    // reaches only the store read by LeggiPasswordEmail.
    EXPECT_TRUE(copia.startsWith("3|sendm.cert.legalmail.it|ditta@legalmail.it||"));
    for (const QString& f : {base::PercorsoUltima(), mail::PercorsoSavMail(1)})
        EXPECT_FALSE(leggi(f).contains("Pw")) << f.toStdString();
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"I parametri sono stati salvati"_s));
}

// "Salva Dati Account" whose settings file or password store cannot be written shows the error
// alone; the window stays open with what was typed, and the session keeps the account as the
// file has it.
TEST_F(FormEmail, Issue109_ASaveThatCannotWriteShowsTheErrorAloneAndKeepsTheWindowOpen)
{
    // Editing is granted, so each failure here comes from the blocked path and not from access
    // rights.
    base::serviziAvvio().AccessoModulo = [](int, bool, bool) { return true; };
    struct Caso {
        const char* nome;
        QString bloccato;  // made a folder, so it cannot be written
    };
    const std::vector<Caso> casi = {{"settings file", base::PercorsoUltima()},
                                    {"password store", mail::PercorsoPasswordEmail(1)}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The password store is cleared and the old address restored for each case, so the second
        // case does not start from what the first left behind.
        QFile::remove(mail::PercorsoPasswordEmail(1));
        base::ultima().AccountEmail[1].texts[3] = u"vecchio@pec.it"_s;
        // A folder at the file's path makes opening that path for writing fail. The case names
        // which of the two writes breaks.
        ASSERT_TRUE(QDir().mkpath(c.bloccato));
        m_presenter.clear();
        bool aperta = false;
        QString indirizzo;
        CopioneModale copione(
            {{u"FormEmail"_s, [&](QWidget* w) {
                  control<QRadioButton>(w, "RadioTipo3")->click();
                  control<QLineEdit>(w, "Edit6_Ind")->setText(u"ditta@legalmail.it"_s);
                  control<QLineEdit>(w, "Edit4_Pass")->setText(u"Nuova"_s);
                  control<QPushButton>(w, "Button_SavPar")->click();
                  aperta = w->isVisible();
                  indirizzo = control<QLineEdit>(w, "Edit6_Ind")->text();
                  control<QPushButton>(w, "BitBtn2")->click();
              }}});
        EXPECT_FALSE(mail::ui::ApriDatiAccountEmail(1));
        EXPECT_TRUE(copione.finito());
        EXPECT_TRUE(aperta);
        EXPECT_EQ(indirizzo, u"ditta@legalmail.it"_s);
        const QString testi = m_presenter.texts().join(u'|');
        EXPECT_TRUE(testi.contains(u"Nel salvataggio dati"_s)) << testi.toStdString();
        EXPECT_FALSE(testi.contains(u"I parametri sono stati salvati"_s)) << testi.toStdString();
        // The session still holds the address the file has, not the one typed, and no saved copy
        // was written.
        EXPECT_EQ(base::ultima().AccountEmail[1].texts[3], u"vecchio@pec.it"_s);
        EXPECT_FALSE(QFile::exists(mail::PercorsoSavMail(1)));
        // The folder is removed so the next case can write that file again.
        QDir(c.bloccato).removeRecursively();
    }
}

// A password store that cannot be read when the page loads shows no password; saving the other
// data then leaves the stored password alone. A password the user types is stored.
TEST_F(FormEmail, Issue109_SavingTheAccountKeepsAPasswordThePageCouldNotRead)
{
    base::serviziAvvio().AccessoModulo = [](int, bool, bool) { return true; };
    const QString file = mail::PercorsoPasswordEmail(1);
    // The folder makes the store unreadable at load time. The handler then replaces it with a
    // readable store holding "segreta" before saving.
    ASSERT_TRUE(QDir().mkpath(file));  // a folder in the file's place reads as nothing
    QString mostrata = u"?"_s;
    // A null password means "leave the box as loaded". An empty but non-null one types an empty
    // password, which is how the third call clears it.
    auto salva = [&](const QString& password) {
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    mostrata = control<QLineEdit>(w, "Edit4_Pass")->text();
                                    // The store answers again by the time the user saves.
                                    if (QFileInfo(file).isDir()) {
                                        QDir(file).removeRecursively();
                                        ASSERT_TRUE(mail::SalvaPasswordEmail(1, u"segreta"_s));
                                    }
                                    control<QLineEdit>(w, "Edit5_Nome")->setText(u"Ditta"_s);
                                    if (!password.isNull())
                                        control<QLineEdit>(w, "Edit4_Pass")->setText(password);
                                    control<QPushButton>(w, "Button_SavPar")->click();
                                }}});
        (void)mail::ui::ApriDatiAccountEmail(1);
        EXPECT_TRUE(copione.finito());
    };
    // First save: the page showed nothing and the box was left alone, so "segreta" stays stored
    // while the name change is saved.
    salva(QString());
    EXPECT_TRUE(mostrata.isEmpty());
    EXPECT_EQ(mail::LeggiPasswordEmail(1), u"segreta"_s);
    EXPECT_EQ(base::ultima().AccountEmail[1].texts[4], u"Ditta"_s);
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"I parametri sono stati salvati"_s));

    // Now the store loads, the page shows "segreta", and the typed "Cambiata" replaces it.
    salva(u"Cambiata"_s);
    EXPECT_EQ(mostrata, u"segreta"_s);
    EXPECT_EQ(mail::LeggiPasswordEmail(1), u"Cambiata"_s);
    // u""_s is not null, so setText("") runs and the emptied password removes the store file.
    salva(u""_s);
    EXPECT_FALSE(QFile::exists(file)) << "a password the user empties is removed";
}

// The account page shows the send type the program sends with: one outside the four reads as
// the first, "Richiama il gestore di posta con MAIL".
TEST_F(FormEmail, Issue109_AnUnknownSendTypeShowsAsTheOneUsedToSend)
{
    // 7 and -1 lie outside types 0 to 3 and must read as 0, while 3 stays 3. TipoInvioAccount
    // gives the expected value, and the page must agree with it.
    for (const int tipo : {7, -1, 3}) {
        SCOPED_TRACE(tipo);
        base::ultima().AccountEmail[0].sendMethod = tipo;
        const int atteso = mail::TipoInvioAccount(0);
        QString gruppo;
        int mostrato = -1;
        CopioneModale copione(
            {{u"FormEmail"_s, [&](QWidget* w) {
                  // Only one of the four radios should be checked; if none is, mostrato keeps -1
                  // and the comparison fails.
                  for (int i = 0; i < 4; ++i)
                      if (control<QRadioButton>(w, ("RadioTipo" + std::to_string(i)).c_str())
                              ->isChecked())
                          mostrato = i;
                  gruppo = control<QGroupBox>(w, "GroupBox_Allegati")->title();
                  control<QPushButton>(w, "BitBtn2")->click();
              }}});
        (void)mail::ui::ApriDatiAccountEmail(0);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(atteso, tipo == 3 ? 3 : 0);
        EXPECT_EQ(mostrato, atteso);
        EXPECT_EQ(gruppo,
                  atteso == 3 ? u" Allegati SMTP personalizzabile "_s : u" Allegati (Mail)"_s);
    }
}

TEST_F(FormEmail, AnAttachmentShowsItsButtonsWithoutMovingTheOthers)
{
    const QString allegato = m_dir.filePath(u"fattura.pdf"_s);
    QFile f(allegato);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pdf");
    f.close();
    CopioneModale copione(
        {{u"FormEmail"_s, [&](QWidget* w) {
              auto* aggiungi = control<QPushButton>(w, "Button_Aggiungi");
              auto* svuota = control<QPushButton>(w, "Button_Del");
              EXPECT_FALSE(svuota->isVisible());
              const QRect prima = aggiungi->geometry();
              const QRect oggetto = control<QLineEdit>(w, "Edit_Ogg")->geometry();
              // Filling the list in code and processing events lets the dialog show the clear
              // button and redo its layout before the geometries are compared.
              control<QPlainTextEdit>(w, "AttachmentMemo")->setPlainText(allegato);
              QApplication::processEvents();
              EXPECT_TRUE(svuota->isVisible());
              // Aggiungi and the subject keep their rectangles, so showing Button_Del takes space
              // without pushing other controls.
              EXPECT_EQ(aggiungi->geometry(), prima);
              EXPECT_EQ(control<QLineEdit>(w, "Edit_Ogg")->geometry(), oggetto);
              control<QPushButton>(w, "BitBtn2")->click();
          }}});
    mail::ui::ArgomentiEmail arg;
    arg.a = u"cliente@esempio.it"_s;
    EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
    EXPECT_TRUE(copione.finito());
}

// The body's copy button follows the body when the body loses the focus, as those of To and
// the subject follow theirs.
TEST_F(FormEmail, Issue90_TheBodysCopyButtonFollowsTheBodyWhenItLosesTheFocus)
{
    bool primaNascosto = false;
    bool dopoScritto = false;
    bool dopoSvuotato = true;
    CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                // The window is made active and the test waits for it, so setFocus
                                // moves keyboard focus for real and the body's focus-out handling
                                // runs.
                                QApplication::setActiveWindow(w);
                                EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                                auto* corpo = control<QTextEdit>(w, "Editor_TestoEmail");
                                auto* copia = control<QPushButton>(w, "Button_CopyBody");
                                auto* a = control<QLineEdit>(w, "Edit_A");
                                // With an empty body the copy button starts hidden; it is then
                                // checked after typing and after deleting, each time once focus
                                // has left the body.
                                primaNascosto = copia->isHidden();
                                corpo->setFocus();
                                QTest::keyClicks(corpo, u"Saluti"_s);
                                a->setFocus();
                                dopoScritto = !copia->isHidden();
                                corpo->setFocus();
                                corpo->selectAll();
                                QTest::keyClick(corpo, Qt::Key_Delete);
                                a->setFocus();
                                dopoSvuotato = !copia->isHidden();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    EXPECT_FALSE(mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, QString()));
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(primaNascosto);
    EXPECT_TRUE(dopoScritto);
    EXPECT_FALSE(dopoSvuotato);
}

// On a certified mail the signed version of the first attachment takes its place when the list
// loses the focus, never while its line is typed: a path typed past the invoice's name stays
// as typed, and the invoice's name followed by Tab becomes the signed file.
TEST_F(FormEmail, Issue109_TheAttachmentChecksRunWhenTheListLosesTheFocus)
{
    const QString cartella = m_dir.filePath(u"Fe/"_s);
    ASSERT_TRUE(QDir().mkpath(cartella));
    for (const QString& nome : {u"F1.xml"_s, u"F1.xml.p7m"_s}) {
        QFile f(cartella + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Account 1 on type 1 is the certified case, in which a signed ".p7m" beside the first
    // attachment replaces it. Both files are created so that lookup can succeed.
    base::ultima().AccountEmail[1].sendMethod = 1;
    QString mentre;
    QString tipoPdf;
    QString dopoTab;
    // Starts as true, so the check below proves the preview button was hidden while typing and not
    // merely unread.
    bool anteprimaMentre = true;
    CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                QApplication::setActiveWindow(w);
                                EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                                auto* lista = control<QPlainTextEdit>(w, "AttachmentMemo");
                                lista->setFocus();
                                // Mid-typing the list keeps exactly what was typed; the checks run
                                // only on focus loss.
                                QTest::keyClicks(lista, cartella + u"F1.xml"_s);
                                mentre = lista->toPlainText();
                                anteprimaMentre =
                                    !control<QPushButton>(w, "Button_Anteprima")->isHidden();
                                // Typing past the invoice's name gives F1.xml.pdf, which has no
                                // signed sibling, so it stays as typed.
                                QTest::keyClicks(lista, u".pdf"_s);
                                tipoPdf = lista->toPlainText();
                                lista->selectAll();
                                QTest::keyClicks(lista, cartella + u"F1.xml"_s);
                                // Retyping F1.xml and pressing Tab leaves the list, and on leaving
                                // F1.xml becomes F1.xml.p7m because that file exists.
                                QTest::keyClick(lista, Qt::Key_Tab);
                                dopoTab = lista->toPlainText();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    mail::ui::ArgomentiEmail arg;
    arg.a = u"pa@pec.it"_s;
    arg.account = 1;
    EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(mentre, cartella + u"F1.xml"_s);
    EXPECT_FALSE(anteprimaMentre);
    EXPECT_EQ(tipoPdf, cartella + u"F1.xml.pdf"_s);
    EXPECT_EQ(dopoTab, cartella + u"F1.xml.p7m"_s);
}

// A right click in the body offers "Taglia", "Copia" and "Incolla" and nothing else.
TEST_F(FormEmail, Issue109_TheBodysPopUpMenuIsCutCopyPaste)
{
    QStringList voci;
    bool mostrato = false;
    QString appunti;
    CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                auto* corpo = control<QTextEdit>(w, "Editor_TestoEmail");
                                corpo->setPlainText(u"Saluti cordiali"_s);
                                corpo->selectAll();
                                // The right click is sent to the viewport at (5,5), the same point
                                // mapped to global coordinates, as a real mouse event would carry
                                // it.
                                QContextMenuEvent destro(
                                    QContextMenuEvent::Mouse, QPoint(5, 5),
                                    corpo->viewport()->mapToGlobal(QPoint(5, 5)));
                                QApplication::sendEvent(corpo->viewport(), &destro);
                                auto* menu = control<QMenu>(w, "PopupMenu_Corpo");
                                // Visibility is read after sendEvent returns, so the menu must
                                // open without blocking; it is hidden again before closing the
                                // dialog.
                                mostrato = menu->isVisible();
                                for (QAction* a : menu->actions())
                                    voci << a->text();
                                control<QAction>(w, "Copy2")->trigger();
                                appunti = QApplication::clipboard()->text();
                                menu->hide();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    EXPECT_FALSE(mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, QString()));
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(mostrato);
    EXPECT_EQ(voci, (QStringList{u"Taglia"_s, u"Copia"_s, u"Incolla"_s}));
    EXPECT_EQ(appunti, u"Saluti cordiali"_s);
}

// Issue 109: the phrase went through the system clipboard, so what the user had copied was lost.
TEST_F(FormEmail, Issue109_APhraseGoesInAtTheCaretAndTheClipboardKeepsWhatTheUserCopied)
{
    // The phrase table holds one row, "Grazie | altro". The stubbed table window picks row 0,
    // column 1 and confirms, with no window shown.
    ASSERT_TRUE(platform::writeTextLines(base::cartelle().CartellaDatiSys + u"BodyEmail.tab"_s,
                                         {u"Grazie | altro"_s})
                    .ok);
    report::finestraTabella().mostra = [](const report::RichiestaTabella&) {
        report::StringGrid1_Vis().setCurrent(0, 1);
        report::statoTabella().ConfermaTabellaOk = true;
    };
    // The clipboard is set before the dialog opens, and it must still hold this text after the
    // phrase is inserted.
    QApplication::clipboard()->setText(u"mio testo"_s);
    QString corpoScritto;
    QString appunti;
    CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                auto* corpo = control<QTextEdit>(w, "Editor_TestoEmail");
                                corpo->setPlainText(u"Saluti cordiali"_s);
                                QTextCursor cursore = corpo->textCursor();
                                cursore.setPosition(7);  // before "cordiali"
                                corpo->setTextCursor(cursore);
                                control<QPushButton>(w, "Button_TabBody")->click();
                                corpoScritto = corpo->toPlainText();
                                appunti = QApplication::clipboard()->text();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    EXPECT_FALSE(mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, QString()));
    EXPECT_TRUE(copione.finito());
    // The caret sits at 7, after "Saluti ", and the phrase goes in there followed by a space:
    // "Saluti " + "Grazie " + "cordiali".
    EXPECT_EQ(corpoScritto, u"Saluti Grazie cordiali"_s);
    EXPECT_EQ(appunti, u"mio testo"_s);
}

// "Aggiungi" asks through the program's file chooser, several files at once, starting in the
// exchange folder and then in the folder of the last file added.
TEST_F(FormEmail, Issue90_AggiungiTakesSeveralFilesThroughTheProgramsChooser)
{
    const QString a = m_dir.filePath(u"Doc/Fattura 1.pdf"_s);
    const QString b = m_dir.filePath(u"Doc/Fattura 2.pdf"_s);
    std::vector<report::RichiestaFile> richieste;
    // The stubbed chooser records each request. It returns both files through scelti when the
    // caller asks for several, and nothing when it does not.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        richieste.push_back(r);
        if (!r.scelti)
            return QString();
        *r.scelti = {a, b};
        return a;
    };
    QString righe;
    CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                auto* aggiungi = control<QPushButton>(w, "Button_Aggiungi");
                                aggiungi->click();
                                // Two clicks check the starting folder: the exchange folder first,
                                // then the folder of the last file added, Doc.
                                aggiungi->click();
                                righe = control<QPlainTextEdit>(w, "AttachmentMemo")->toPlainText();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    EXPECT_FALSE(mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, QString()));
    EXPECT_TRUE(copione.finito());
    ASSERT_EQ(richieste.size(), 2u);
    EXPECT_EQ(QDir(richieste[0].cartella), QDir(base::cartelle().CartellaScambio));
    EXPECT_EQ(QDir(richieste[1].cartella), QDir(m_dir.filePath(u"Doc"_s)));
    EXPECT_FALSE(richieste[0].salva);
    EXPECT_EQ(report::FiltroDialogo(richieste[0].filtro), u"All files (*.*)"_s);
    // Each click appends its two files, and duplicates are kept, so four lines result.
    EXPECT_EQ(righe, QStringList({a, b, a, b}).join(u'\n'));
}

// The "Aggiungi" chooser offers every file under the filter the program names, "*.*"
// meaning any name there, with or without a dot.
TEST_F(FormEmail, Issue99_AggiungiOffersAllFilesUnderItsOwnFilter)
{
    std::vector<report::RichiestaFile> richieste;
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        richieste.push_back(r);
        return QString();
    };
    CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                control<QPushButton>(w, "Button_Aggiungi")->click();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    EXPECT_FALSE(mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, QString()));
    EXPECT_TRUE(copione.finito());
    ASSERT_EQ(richieste.size(), 1u);
    // The filter is given as "title|pattern"; FiltroDialogo turns it into the title-only form that
    // Qt's chooser shows.
    EXPECT_EQ(richieste[0].filtro, u"All files (*.*)|*.*"_s);
    EXPECT_EQ(report::FiltroDialogo(richieste[0].filtro), u"All files (*.*)"_s);
}

// The attachments group is captioned " Allegati " and the account's send type, also for SMTP.
TEST_F(FormEmail, Issue90_TheAttachmentsGroupNamesTheSendType)
{
    // Only the "(Mail)" title lacks the trailing space, and the SMTP one reads differently from
    // the rest, so each title is compared exactly.
    const QStringList attesi = {u" Allegati (Mail)"_s, u" Allegati (Shell) "_s,
                                u" Allegati (Mapi) "_s, u" Allegati SMTP personalizzabile "_s};
    for (int tipo = 0; tipo < 4; ++tipo) {
        SCOPED_TRACE(tipo);
        base::ultima().AccountEmail[0].sendMethod = tipo;
        QString titolo;
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    titolo = control<QGroupBox>(w, "GroupBox_Allegati")->title();
                                    control<QPushButton>(w, "BitBtn2")->click();
                                }}});
        EXPECT_FALSE(mail::ui::InviaTestoEmail(u"cliente@esempio.it"_s, QString()));
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(titolo, attesi[tipo]);
    }
}

}  // namespace

TEST_F(FormEmail, HistoryOpensInTheLogViewerWithItsColumnTitles)
{
    mail::MessaggioEmail m;
    m.a = u"cliente@esempio.it"_s;
    m.oggetto = u"Offerta"_s;
    // One history line is written beforehand for the viewer to show, dated and signed by sending
    // type and user.
    ASSERT_TRUE(mail::AggiungiStorico(
        storico(),
        mail::RigaStorico(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), m, u"SMTP"_s, u"Mario"_s)));
    QStringList titoli;
    QString primaCella;
    CopioneModale copione({
        {u"FormEmail"_s,
         [](QWidget* w) {
             // The year spin is set to the year the history was written in. The viewer is opened
             // from a later event, so this step can return before the viewer's step runs.
             control<QSpinBox>(w, "JvSpinEdit_Storico")->setValue(2024);
             // Opened from its own event, so the script can act in the viewer.
             QTimer::singleShot(0, control<QPushButton>(w, "Button_Storico"), &QPushButton::click);
         }},
        {u"FormVisLog"_s,
         [&](QWidget* w) {
             auto* griglia = control<QTableWidget>(w, "StringGrid1_Vis");
             for (int c = 0; c < griglia->columnCount(); ++c)
                 titoli.append(griglia->horizontalHeaderItem(c)->text());
             // indexOf gives -1 when no "A" column exists, in which case primaCella stays empty
             // and the final check fails.
             const int colonnaA = int(titoli.indexOf(u"A"_s));
             if (colonnaA >= 0 && griglia->item(0, colonnaA))
                 primaCella = griglia->item(0, colonnaA)->text();
             w->close();
         }},
        {u"FormEmail"_s, [](QWidget* w) { control<QPushButton>(w, "BitBtn2")->click(); }},
    });
    mail::ui::ArgomentiEmail arg;
    EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
    EXPECT_TRUE(copione.finito());
    ASSERT_GE(titoli.size(), 9);
    // Column 0 is skipped; the next eight titles must match in order.
    EXPECT_EQ(titoli.mid(1, 8), (QStringList{u"Data"_s, u"A"_s, u"Oggetto"_s, u"Allegato"_s,
                                             u"Testo"_s, u"Cc"_s, u"Ccn"_s, u"Tp Invio"_s}));
    EXPECT_EQ(primaCella, u"cliente@esempio.it"_s);
}

TEST_F(FormEmail, DefaultSavedIntoAMissingFolderCreatesItAndTheWindowStays)
{
    // The queued answer 1 confirms the question "Default" asks before writing.
    m_presenter.answers = {1};
    const QString file = m_dir.path() + u"/Nuova/EmailSt_prova.dat"_s;
    bool apertaDopo = false;
    CopioneModale copione({
        {u"FormEmail"_s,
         [&](QWidget* w) {
             control<QPushButton>(w, "Button_Default")->click();
             apertaDopo = w->isVisible();
             control<QPushButton>(w, "BitBtn2")->click();
         }},
    });
    mail::ui::ArgomentiEmail arg;
    arg.a = u"cliente@esempio.it"_s;
    arg.oggetto = u"Saldo"_s;
    arg.fileDati = file;
    EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(apertaDopo);
    // The missing "Nuova" folder is created along with the file, and no presenter text may begin
    // with "Errore".
    EXPECT_TRUE(QFile::exists(file));
    for (const QString& t : m_presenter.texts())
        EXPECT_FALSE(t.startsWith(u"Errore"_s)) << t.toStdString();
}

// "Default" writes the mail over the caller's saved-mail file: a caller that gives none (the
// letters editor, the record editor's "Email") leaves it unavailable, so it never asks and then
// writes nothing.
TEST_F(FormEmail, Issue109_DefaultIsAvailableOnlyWithASavedMailFileToWrite)
{
    struct Caso {
        const char* nome;
        QString fileDati;
        bool disponibile;
    };
    const QString file = m_dir.path() + u"/Sys/EmailSt_Saldi.dat"_s;
    const std::vector<Caso> casi = {
        {"text mailing, no file", QString(), false},
        {"blank file name", u"  "_s, false},
        {"report mailing with its file", file, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(file);
        m_presenter.clear();
        m_presenter.answers = {1};
        // Starts opposite to the expected value, so a handler that never ran cannot pass.
        bool abilitato = !c.disponibile;
        CopioneModale copione({
            {u"FormEmail"_s,
             [&](QWidget* w) {
                 auto* predefinito = control<QPushButton>(w, "Button_Default");
                 abilitato = predefinito->isVisible() && predefinito->isEnabled();
                 control<QLineEdit>(w, "Edit_Ogg")->setText(u"Saldo di marzo"_s);
                 predefinito->click();
                 control<QPushButton>(w, "BitBtn2")->click();
             }},
        });
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        arg.fileDati = c.fileDati;
        EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(abilitato, c.disponibile);
        // The confirmation is asked only when there is a file to write. With none or a blank name,
        // clicking does nothing, and no file appears.
        const bool chiesto = m_presenter.texts().join(u'|').contains(
            u"Confermi il salvataggio come \"Default\" della presente email"_s);
        EXPECT_EQ(chiesto, c.disponibile);
        EXPECT_EQ(QFile::exists(file), c.disponibile);
        if (c.disponibile) {
            EXPECT_TRUE(leggi(file).contains("Saldo di marzo"));
        }
    }
}

// The rapid keys are kept in the caller's saved-mail file: without one, a key chosen in the
// dialog was dropped without a word when it closed, so the selectors are not offered there.
TEST_F(FormEmail, Issue109_TheRapidKeysCanBeChosenOnlyWhereAFileKeepsThem)
{
    const QString file = m_dir.path() + u"/Sys/EmailSt_Saldi.dat"_s;
    // With an empty fileDati all five selectors are disabled, and with a file they are all
    // enabled.
    for (const QString& fileDati : {QString(), file}) {
        SCOPED_TRACE(fileDati.toStdString());
        std::vector<bool> abilitati;
        CopioneModale copione({
            {u"FormEmail"_s,
             [&](QWidget* w) {
                 for (int i = 1; i <= 5; ++i) {
                     const std::string nome = "Button_Sel" + std::to_string(i);
                     abilitati.push_back(control<QPushButton>(w, nome.c_str())->isEnabled());
                 }
                 control<QPushButton>(w, "BitBtn2")->click();
             }},
        });
        mail::ui::ArgomentiEmail arg;
        arg.a = u"cliente@esempio.it"_s;
        arg.fileDati = fileDati;
        EXPECT_FALSE(mail::ui::ApriPostaElettronica(arg));
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(abilitati, std::vector<bool>(5, !fileDati.isEmpty()));
    }
}
