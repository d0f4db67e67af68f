/*
 * Tests the electronic-invoice phases window, TFormFasiXml, and its entry point,
 * ApriFasiFatturaElettronica. The fixture builds a ContestoFasiFE whose callbacks only record what
 * the window asks for, so no mail, program or address is ever opened. Each test picks a mode,
 * finds child widgets by object name, clicks or types, and then checks the window's state. It also
 * checks the messages and questions caught by the recording presenter and the files written in a
 * temporary directory: the phase settings arF23Xml.dat, the per-document archive record and the
 * shared settings. Global state is reset and the presenter swapped in SetUp and TearDown, so
 * answers and messages never cross tests. The tests about unreadable files run the window in a
 * child process that cannot open the file.
 */
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "docprint/ui/form_fasi_xml.h"
#include "mail/archivio_fe.h"
#include "mail/fattura_fixture.h"
#include "mail/file_cdx.h"
#include "mail/ui/form_email.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;
using testsupport::readBytes;

namespace {

// Shared fixture: one temporary directory and one recording presenter per test, plus fields that
// the context callbacks read each time they are called.
class FormFasiXmlTest : public ::testing::Test {
protected:
    // Global state is reset before the recording presenter goes in, so every message and question
    // of the test lands in m_rec. The ASSERT stops the test before anything is written into a
    // directory that does not exist.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
    }
    void TearDown() override
    {
        // The presenter is unset before m_rec is destroyed with the fixture, so no global pointer
        // is left to it for the next test.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    // Builds a context for one mode, always for the same document: FT, year 2025, series A, number
    // 7. All of its paths point into the temporary directory. The lambdas capture this and read
    // the fixture fields at call time. A test can therefore change m_diritto, m_inviata or
    // m_tipoInvio after the window exists, and the next call sees the new value.
    ContestoFasiFE contesto(int modo)
    {
        ContestoFasiFE c;
        c.modo = modo;
        // The phase settings file. With no such file the window uses its defaults, which several
        // tests rely on.
        c.fileParametri = m_dir.filePath(u"arF23Xml.dat"_s);
        c.documento.sigla = u"FT"_s;
        c.documento.anno = 2025;
        c.documento.serie = u"A"_s;
        c.documento.numero = u"7"_s;
        c.documento.cliente = u"Cliente S.p.A."_s;
        // Same base name as fileXml below, so the sending and archiving paths agree on which XML
        // belongs to the document.
        c.documento.nfXml = u"IT01234567890_00007"_s;
        c.documento.fatturaPaOk = true;
        c.cartellaAnno = m_dir.path();
        c.fileXml = m_dir.filePath(u"IT01234567890_00007.xml"_s);
        c.dataLavoro = u"20/01/2025"_s;
        // Asked again at each check. ChangingSharedSettingsNeedsTheModifyingRight flips m_diritto
        // between two clicks on the same window.
        c.dirittoModifica = [this] { return m_diritto; };
        // Keeps every request to compose a mail and answers with m_inviata, which stands for
        // whether the mail dialog reported a sent message.
        c.apriPosta = [this](const mail::ui::ArgomentiEmail& a) {
            m_mail.push_back(a);
            return m_inviata;
        };
        // The tests pair 3 with a confirmed SMTP send, and 0 and 2 with handing the mail to a mail
        // program, which makes the window ask the user.
        c.tipoInvio = [this] { return m_tipoInvio; };
        // Records "program file" and reports success. Nothing is executed, so m_avviati shows
        // exactly which starts the window allowed.
        c.avviaProgramma = [this](const QString& p, const QString& f) {
            m_avviati.append(p + u' ' + f);
            return true;
        };
        // Records the address instead of opening it. Tests compare m_aperti with the one address
        // they expect, or check that it stays empty.
        c.apriIndirizzo = [this](const QString& i) {
            m_aperti.append(i);
            return true;
        };
        return c;
    }
    // Looks up a child widget by object name. A missing widget is reported as a non-fatal failure
    // that names it, and the result of findChild is returned as it is.
    template <class T>
    static T* trova(QWidget& w, const QString& nome)
    {
        T* t = w.findChild<T*>(nome);
        EXPECT_NE(t, nullptr) << nome.toStdString();
        return t;
    }
    // Reads the archive record of the fixture's document and returns its phase-3 flag. The
    // document is the same in every mode, so mode 8 is only a way to get it. The load's outcome is
    // discarded, so the answer is whatever r holds after the attempt.
    bool fase3()
    {
        const mail::DocumentoFE d = contesto(8).documento;
        mail::RecordFE r;
        (void)mail::CaricaArchivioFE(m_dir.filePath(mail::NomeFileArchivioFE(d)), d, r);
        return r.fase3;
    }

    // Every file the window writes lives here, and it is deleted with the fixture.
    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    // Default: the user may modify settings. Tests that check read-only behaviour set it to false.
    bool m_diritto = true;
    // Default: the mail dialog reports the message as sent.
    bool m_inviata = true;
    int m_tipoInvio = 3;
    // One entry per call to apriPosta. The mode 8 test expects exactly one per case.
    std::vector<mail::ui::ArgomentiEmail> m_mail;
    QStringList m_avviati;
    QStringList m_aperti;
};

}  // namespace

// Mode 7 is the PEC sending settings. With the modifying right the form opens for editing, so
// Salva shows and Abilita does not.
TEST_F(FormFasiXmlTest, ModeSevenSavesThePecSettingsAndCloses)
{
    TFormFasiXml f(contesto(7));
    EXPECT_TRUE(f.windowTitle().contains(u"Parametrizzazione dell’Invio tramite pec"_s));
    EXPECT_TRUE(trova<QPushButton>(f, u"Button_Salva"_s)->isVisibleTo(&f));
    EXPECT_FALSE(trova<QPushButton>(f, u"Button_Abilita"_s)->isVisibleTo(&f));
    trova<QRadioButton>(f, u"RadioButton_link3"_s)->setChecked(true);
    trova<QLineEdit>(f, u"Edit_link3"_s)->setText(u"https://pec.example.it"_s);
    trova<QLineEdit>(f, u"Edit_MailSDI"_s)->setText(u"sdi27@pec.fatturapa.it"_s);
    trova<QPushButton>(f, u"Button_Salva"_s)->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const QByteArray bytes = readBytes(m_dir.filePath(u"arF23Xml.dat"_s));
    // The settings writer ends each line with CRLF; this mode writes 12 of them.
    EXPECT_EQ(bytes.count("\r\n"), 12);
    ParametriFasiFE p;
    ASSERT_TRUE(CaricaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    EXPECT_TRUE(p.RadioButton_link3);
    EXPECT_FALSE(p.RadioButton_Mail3);
    EXPECT_EQ(p.Edit_link3, u"https://pec.example.it"_s);
    EXPECT_EQ(p.Edit_MailSDI, u"sdi27@pec.fatturapa.it"_s);
}

// A setting changed in a settings mode was dropped by Esc or the title bar without a word.
TEST_F(FormFasiXmlTest, Issue109_ClosingWithSettingsNotSavedAsksAboutThem)
{
    // The settings file is deleted before each case, so its existence after close() shows whether
    // that case wrote it.
    const QString file = m_dir.filePath(u"arF23Xml.dat"_s);
    struct Caso {
        const char* nome;
        bool cambia;
        int risposta;
        bool domanda, aperta, scritto;
    };
    // Per case: whether a setting is changed, the answer queued for the question, whether the
    // question is expected, whether the window stays open, and whether the file is written. Only
    // "Annulla" keeps the window open, and only "Si" writes.
    const std::vector<Caso> casi = {
        {"nothing changed", false, 0, false, false, false},
        {"No", true, base::RispostaNo, true, false, false},
        {"Annulla", true, base::RispostaAnnulla, true, true, false},
        {"Si", true, base::RispostaSi, true, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(file);
        m_rec.clear();
        // The queued answer is consumed by the "Salvare le modifiche" question. In the unchanged
        // case it is never used.
        m_rec.answers = {c.risposta};
        TFormFasiXml f(contesto(7));
        // Shown so that close() goes through the close event and isVisible() tells whether the
        // window refused to close.
        f.show();
        if (c.cambia) {
            trova<QRadioButton>(f, u"RadioButton_link3"_s)->setChecked(true);
            trova<QLineEdit>(f, u"Edit_link3"_s)->setText(u"https://pec.example.it"_s);
        }
        f.close();
        EXPECT_EQ(m_rec.texts(),
                  c.domanda ? QStringList{u"Salvare le modifiche"_s} : QStringList());
        EXPECT_EQ(f.isVisible(), c.aperta);
        EXPECT_EQ(QFile::exists(file), c.scritto);
        if (c.scritto) {
            ParametriFasiFE p;
            ASSERT_TRUE(CaricaParametriFasiFE(file, p).ok);
            EXPECT_TRUE(p.RadioButton_link3);
        }
    }
}

// Issue 109: "Il link" of the time stamp, alone on its page, was unchosen by a click on it
// once chosen, and the save then wrote it off.
TEST_F(FormFasiXmlTest, Issue109_AClickOnTheTimeStampLinkAlreadyChosenKeepsIt)
{
    // Mode 5 holds the time-stamp settings, where the link option sits alone on its page.
    TFormFasiXml f(contesto(5));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Opens editing. Without this click the option would not be enabled for the mouse.
    trova<QPushButton>(f, u"Button_Abilita"_s)->click();
    auto* link = trova<QRadioButton>(f, u"RadioButton_link5"_s);
    ASSERT_TRUE(link->isVisible());
    ASSERT_FALSE(link->isChecked());
    // The click point is near the left edge at half height, on the button's indicator side. The
    // second identical click on the already checked option must leave it checked and keep its
    // address field visible.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, link->height() / 2));
    EXPECT_TRUE(link->isChecked());
    trova<QLineEdit>(f, u"Edit_link5"_s)->setText(u"https://marca.example.it"_s);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, link->height() / 2));
    EXPECT_TRUE(link->isChecked());
    EXPECT_TRUE(trova<QLineEdit>(f, u"Edit_link5"_s)->isVisible());
    trova<QPushButton>(f, u"Button_Salva"_s)->click();
    ParametriFasiFE p;
    ASSERT_TRUE(CaricaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    EXPECT_TRUE(p.RadioButton_link5);
    EXPECT_EQ(p.Edit_link5, u"https://marca.example.it"_s);
}

TEST_F(FormFasiXmlTest, ModeSixSavesTheSignatureSettings)
{
    // Mode 6 holds the signature settings. The box of the file to sign belongs to a phase, not to
    // settings, so it is hidden.
    TFormFasiXml f(contesto(6));
    EXPECT_TRUE(f.windowTitle().contains(u"Parametrizzazione della Firma digitale"_s));
    EXPECT_FALSE(trova<QLineEdit>(f, u"Edit_nf2"_s)->isVisibleTo(&f));
    trova<QLineEdit>(f, u"Edit_pgm2"_s)->setText(u"/usr/bin/firma"_s);
    trova<QPushButton>(f, u"Button_Salva"_s)->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ParametriFasiFE p;
    ASSERT_TRUE(CaricaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    // The program option is the default, so typing only its path still saves it as the chosen one.
    EXPECT_TRUE(p.RadioButton_pgm2);
    EXPECT_EQ(p.Edit_pgm2, u"/usr/bin/firma"_s);
}

TEST_F(FormFasiXmlTest, SettingsModesOpenForEditingOnlyWithTheModifyingRight)
{
    // Without the right, modes 6 and 7 open read-only: fields disabled, Salva hidden, Abilita
    // offered. Opening alone never writes the settings file.
    m_diritto = false;
    for (int modo : {6, 7}) {
        SCOPED_TRACE(modo);
        TFormFasiXml f(contesto(modo));
        EXPECT_FALSE(trova<QLineEdit>(f, u"Edit_MailSDI"_s)->isEnabled());
        EXPECT_FALSE(trova<QPushButton>(f, u"Button_Salva"_s)->isVisibleTo(&f));
        EXPECT_TRUE(trova<QPushButton>(f, u"Button_Abilita"_s)->isVisibleTo(&f));
    }
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"arF23Xml.dat"_s)));
}

TEST_F(FormFasiXmlTest, EnterInAnAddressStartsNothing)
{
    // A signature link is saved first, so a wrongly triggered signature button would show up in
    // m_aperti.
    ParametriFasiFE p;
    p.RadioButton_pgm2 = false;
    p.RadioButton_link2 = true;
    p.Edit_link2 = u"https://firma.example.it"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    TFormFasiXml f(contesto(1));
    f.show();
    // No push button may be the default one. Return in a dialog's line edit would otherwise press
    // it.
    for (QPushButton* b : f.findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    QLineEdit* nf3 = trova<QLineEdit>(f, u"Edit_nf3"_s);
    nf3->setFocus();
    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return is sent straight to the focused box. Neither callback list may grow.
    QApplication::sendEvent(nf3, &invio);
    EXPECT_TRUE(m_aperti.isEmpty());
    EXPECT_TRUE(m_avviati.isEmpty());
}

TEST_F(FormFasiXmlTest, ChangingSharedSettingsNeedsTheModifyingRight)
{
    // Mode 2 uses the shared settings. While the right is missing, Abilita leaves every field
    // locked and Salva hidden.
    m_diritto = false;
    TFormFasiXml f(contesto(2));
    EXPECT_FALSE(trova<QLineEdit>(f, u"Edit_MailSDI"_s)->isEnabled());
    trova<QPushButton>(f, u"Button_Abilita"_s)->click();
    EXPECT_FALSE(trova<QLineEdit>(f, u"Edit_MailSDI"_s)->isEnabled());
    EXPECT_FALSE(trova<QPushButton>(f, u"Button_Salva"_s)->isVisibleTo(&f));

    // The right is checked again at this click, and now editing opens.
    m_diritto = true;
    trova<QPushButton>(f, u"Button_Abilita"_s)->click();
    EXPECT_TRUE(trova<QLineEdit>(f, u"Edit_MailSDI"_s)->isEnabled());
    trova<QPushButton>(f, u"Button_Salva"_s)->click();
    // Outside modes 6 and 7 saving goes back to the view.
    EXPECT_NE(f.result(), QDialog::Accepted);
    // Back to the read-only view after the save, and the file exists, so the save did happen.
    EXPECT_FALSE(trova<QLineEdit>(f, u"Edit_MailSDI"_s)->isEnabled());
    EXPECT_TRUE(QFile::exists(m_dir.filePath(u"arF23Xml.dat"_s)));
}

TEST_F(FormFasiXmlTest, ModeEightOpensTheMailDialogAndRecordsOnlyAConfirmedSend)
{
    // Per case: what the mail dialog reports, the sending type, the answers queued for the
    // confirmation question, and whether phase 3 is recorded.
    struct Caso {
        const char* nome;
        bool inviata;
        int tipo;
        std::vector<int> risposte;
        bool registrata;
    };
    const std::vector<Caso> casi = {
        {"SMTP confirms", true, 3, {}, true},
        {"dialog closed without sending", false, 3, {}, false},
        {"handed to a mail program, user says yes", true, 0, {base::RispostaSi}, true},
        {"handed to a mail program, user says no", true, 2, {base::RispostaNo}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Removes .cdx files left by the previous case, so each case starts without them.
        for (const QString& f : QDir(m_dir.path()).entryList({u"*.cdx"_s}))
            QFile::remove(m_dir.filePath(f));
        m_mail.clear();
        m_rec.clear();
        m_rec.answers = c.risposte;
        m_inviata = c.inviata;
        m_tipoInvio = c.tipo;
        base::statoRoutineVarie().MailConfermaAutoOk = false;
        EXPECT_EQ(ApriFasiFatturaElettronica(contesto(8)), c.registrata);
        ASSERT_EQ(m_mail.size(), 1u);
        const mail::ui::ArgomentiEmail& a = m_mail.front();
        // No settings file exists in this test, so recipient and account are the window's
        // defaults. The subject is made from number 7 and year 2025.
        EXPECT_EQ(a.a, u"sdi01@pec.fatturapa.it"_s);
        EXPECT_EQ(a.account, 1);
        EXPECT_EQ(a.oggetto, u"Invio Fattura Elettronica N. 7-2025"_s);
        EXPECT_EQ(a.allegati, m_dir.filePath(u"IT01234567890_00007.xml"_s));
        EXPECT_EQ(fase3(), c.registrata);
        EXPECT_FALSE(base::statoRoutineVarie().MailConfermaAutoOk);
        // The question "La mail è stata inviata con successo?" is asked only in the cases with a
        // queued answer, the ones handed to a mail program. With type 3, m_inviata alone decides.
        EXPECT_EQ(m_rec.texts().contains(u"La mail è stata inviata con successo?"_s),
                  !c.risposte.empty());
    }
}

TEST_F(FormFasiXmlTest, OnlyWebAddressesAndExistingProgramsAreOpened)
{
    // Three settings are saved in turn. Each window lives in its own block, so the next one reads
    // the file as newly saved.
    ParametriFasiFE p;
    p.RadioButton_pgm2 = false;
    p.RadioButton_link2 = true;
    // An address with the file scheme: it is not opened, and a message is shown instead.
    p.Edit_link2 = u"file:///etc/passwd"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    {
        TFormFasiXml f(contesto(1));
        trova<QPushButton>(f, u"Button_Firma"_s)->click();
        EXPECT_TRUE(m_aperti.isEmpty());
        EXPECT_FALSE(m_rec.texts().isEmpty());
    }
    p.Edit_link2 = u"https://firma.example.it"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    {
        TFormFasiXml f(contesto(1));
        trova<QPushButton>(f, u"Button_Firma"_s)->click();
        EXPECT_EQ(m_aperti, QStringList{u"https://firma.example.it"_s});
    }
    p.RadioButton_link2 = false;
    p.RadioButton_pgm2 = true;
    // A path that is not an existing program, with shell characters in it. Nothing is started.
    p.Edit_pgm2 = u"firma.exe & rm -rf ~"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    {
        TFormFasiXml f(contesto(1));
        trova<QPushButton>(f, u"Button_Firma"_s)->click();
        EXPECT_TRUE(m_avviati.isEmpty());
    }
}

// Issue 107: after a first recording that worked, a second "Contrassegna come inviato" whose
// record could not be written still said the phase was updated.
TEST_F(FormFasiXmlTest, Issue107_MarkingAsSentSaysWhatThisRecordingDid)
{
    // The sending goes through a web page, so the PEC button opens the link and enables
    // Contrassegna.
    ParametriFasiFE p;
    p.RadioButton_Mail3 = false;
    p.RadioButton_link3 = true;
    p.Edit_link3 = u"https://pec.example.it"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    TFormFasiXml f(contesto(2));
    f.show();
    trova<QPushButton>(f, u"Button_Pec"_s)->click();
    QPushButton* contrassegna = trova<QPushButton>(f, u"Button_Contrassegna"_s);
    ASSERT_TRUE(contrassegna->isEnabled());
    const QString fatto =
        u"La Fase, relativa alla Trasmissione del documento, è stata aggiornata"_s;
    const QString nonFatto =
        u"La Fase, relativa alla Trasmissione del documento, non è stata aggiornata"_s;
    // First marking: confirmed, and the record is written with phase 3.
    m_rec.answers = {base::RispostaSi};
    contrassegna->click();
    EXPECT_TRUE(m_rec.texts().contains(fatto)) << m_rec.texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(fase3());
    // The record cannot be written now: a folder stands where its file was.
    const mail::DocumentoFE d = contesto(2).documento;
    const QString record = m_dir.filePath(mail::NomeFileArchivioFE(d));
    ASSERT_TRUE(QFile::remove(record));
    ASSERT_TRUE(QDir().mkpath(record));
    m_rec.clear();
    m_rec.answers = {base::RispostaSi};
    contrassegna->click();
    // The second marking must report its own failure exactly once and must not repeat the first
    // success.
    EXPECT_FALSE(m_rec.texts().contains(fatto)) << m_rec.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_rec.texts().filter(nonFatto).size(), 1)
        << m_rec.texts().join(u" | "_s).toStdString();
}

// "Contrassegna come inviato" follows a sending through a web page and records the phase only
// after the user confirms it.
TEST_F(FormFasiXmlTest, MarkingAsSentFollowsTheSendingAndRecordsOnlyAConfirmedOne)
{
    ParametriFasiFE p;
    p.RadioButton_Mail3 = false;
    p.RadioButton_link3 = true;
    p.Edit_link3 = u"https://pec.example.it"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    TFormFasiXml f(contesto(2));
    f.show();
    QPushButton* contrassegna = trova<QPushButton>(f, u"Button_Contrassegna"_s);
    // Contrassegna is shown from the start but stays disabled until the sending page has been
    // opened.
    EXPECT_TRUE(contrassegna->isVisible());
    EXPECT_FALSE(contrassegna->isEnabled());
    trova<QPushButton>(f, u"Button_Pec"_s)->click();
    EXPECT_EQ(m_aperti, QStringList{u"https://pec.example.it"_s});
    ASSERT_TRUE(contrassegna->isEnabled());
    const QString domanda = u"Confermi che l’invio tramite pec è stato eseguito correttamente"_s;
    const mail::DocumentoFE d = contesto(2).documento;
    // "No" first, then "Si", on the same window. The first message is always the confirmation
    // question. Only "Si" sets the result, shows the update message and writes phase 3.
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si);
        m_rec.clear();
        m_rec.answers = {si ? base::RispostaSi : base::RispostaNo};
        contrassegna->click();
        ASSERT_FALSE(m_rec.texts().isEmpty());
        EXPECT_TRUE(m_rec.texts().front().contains(domanda)) << m_rec.texts().front().toStdString();
        EXPECT_EQ(f.risultato(), si);
        EXPECT_EQ(m_rec.texts().contains(
                      u"La Fase, relativa alla Trasmissione del documento, è stata aggiornata"_s),
                  si);
        mail::RecordFE r;
        (void)mail::CaricaArchivioFE(m_dir.filePath(mail::NomeFileArchivioFE(d)), d, r);
        EXPECT_EQ(r.fase3, si);
    }
}

TEST_F(FormFasiXmlTest, ArchivingTheSignedFileMovesModeOneToThePecPage)
{
    QStringList scelte;
    // The chooser lambda reads scelto by reference, so changing it between clicks changes the file
    // it returns.
    ContestoFasiFE c = contesto(1);
    QString scelto = fatturatest::firmati().xml;
    c.scegliFile = [&](const QString& titolo, const QString&, const QString& filtro) {
        scelte.append(titolo + u" | "_s + filtro);
        return scelto;
    };
    TFormFasiXml f(std::move(c));
    f.show();
    QPushButton* archivia = trova<QPushButton>(f, u"Button_Archivia"_s);
    EXPECT_EQ(archivia->text(), u"Archivia documento firmato"_s);
    EXPECT_TRUE(archivia->isVisible());
    EXPECT_FALSE(trova<QPushButton>(f, u"Button_Contrassegna"_s)->isVisible());

    // An unsigned file is refused and nothing is recorded.
    archivia->click();
    ASSERT_EQ(scelte.size(), 1);
    // Issue 90: the chooser is titled and filtered as the archive's (it read "Documento da
    // inviare" and offered neither XML nor PDF).
    EXPECT_EQ(scelte.front(),
              u"File dopo l’eventuale firma digitale del documento | "
              u"FatturaPA.p7m|IT01234567890_00007*.p7m|FatturaPA.*|IT01234567890_00007*.*|"
              u"File p7m|*.p7m|Tutti *.*|*.*|File Xml|*.xml|File pdf|*.pdf"_s);
    // The XML is not signed: the result stays false and the message says so.
    EXPECT_FALSE(f.risultato());
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"non è un documento firmato"_s));

    // The signed DER file is accepted: its bytes are copied unchanged into the year folder.
    scelto = fatturatest::firmati().der;
    archivia->click();
    EXPECT_TRUE(f.risultato());
    EXPECT_TRUE(
        m_rec.texts().contains(u"Fase 2 - Archiviazione documento da Conservare conclusa"_s));
    const QString archiviato = m_dir.filePath(u"IT01234567890_00001.xml.p7m"_s);
    EXPECT_EQ(trova<QLineEdit>(f, u"Edit_nf3"_s)->text(), archiviato);
    EXPECT_EQ(readBytes(archiviato), readBytes(fatturatest::firmati().der));
    const mail::DocumentoFE d = contesto(1).documento;
    mail::RecordFE r;
    (void)mail::CaricaArchivioFE(m_dir.filePath(mail::NomeFileArchivioFE(d)), d, r);
    EXPECT_TRUE(r.fase2);
    // The record keeps the archived file's name, and phase 2 is set.
    EXPECT_EQ(r.fileFirmato, u"IT01234567890_00001.xml.p7m"_s);
    // Phase 3 is the transmission: the PEC page follows.
    EXPECT_TRUE(trova<QPushButton>(f, u"Button_Pec"_s)->isVisible());
    EXPECT_TRUE(trova<QPushButton>(f, u"Button_Contrassegna"_s)->isVisible());
    EXPECT_FALSE(archivia->isVisible());
}

// With the mail manager the PEC button hands the sending to the printing dialog: the window
// closes first, then the dialog's PEC job runs on the document; the window itself composes
// no mail. Without that service, or in mode 8 (the printing dialog's own sending), the window
// composes the mail itself.
TEST_F(FormFasiXmlTest, ThePecButtonWithTheMailManagerSendsThroughThePrintingDialog)
{
    // Per case: mode, whether inviaDaStampa is given, how often it should run, and how many mails
    // the window should compose itself.
    struct Caso {
        const char* nome;
        int modo;
        bool servizio;
        int tramiteStampa;
        std::size_t mail;
    };
    const std::vector<Caso> casi = {
        {"transmission phase", 2, true, 1, 0},
        {"signature then transmission", 3, true, 1, 0},
        {"no printing dialog", 2, false, 0, 1},
        {"the printing dialog's own sending", 8, true, 0, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_mail.clear();
        int tramiteStampa = 0;
        bool chiusaPrima = false;
        ContestoFasiFE k = contesto(c.modo);
        if (c.servizio)
            k.inviaDaStampa = [&] {
                ++tramiteStampa;
                chiusaPrima = true;
                for (QWidget* w : QApplication::topLevelWidgets())
                    chiusaPrima =
                        chiusaPrima && !(qobject_cast<TFormFasiXml*>(w) && w->isVisible());
            };
        // Mode 8 is built directly and shown. Its PEC button must compose the mail itself and must
        // not report a hand-over.
        if (c.modo == 8) {
            // Shown, as after a change of option; the button must not reopen the dialog.
            TFormFasiXml f(std::move(k));
            f.show();
            trova<QPushButton>(f, u"Button_Pec"_s)->click();
            EXPECT_FALSE(f.inviaDaStampa());
        } else {
            // ApriFasiFatturaElettronica runs the window modally. This zero-delay timer fires
            // inside that loop, finds the visible window and presses PEC.
            QTimer::singleShot(0, [] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* d = qobject_cast<TFormFasiXml*>(w);
                    if (!d || !d->isVisible())
                        continue;
                    d->findChild<QPushButton*>(u"Button_Pec"_s)->click();
                    // A window that sent by itself stays open until the user leaves it.
                    if (d->isVisible())
                        d->reject();
                }
            });
            (void)ApriFasiFatturaElettronica(std::move(k));
        }
        EXPECT_EQ(tramiteStampa, c.tramiteStampa);
        EXPECT_EQ(m_mail.size(), c.mail);
        if (tramiteStampa > 0) {
            EXPECT_TRUE(chiusaPrima);
        }
    }
}

// The settings show the whole exchange address, and a program is picked with a chooser that
// leaves the path alone when nothing is chosen.
TEST_F(FormFasiXmlTest, TheSettingsShowTheWholeAddressAndPickTheProgramWithAChooser)
{
    // Per mode: the program option, its path box, its chooser button and the title the chooser
    // must get.
    struct Caso {
        int modo;
        const char* opzione;
        const char* campo;
        const char* scelta;
        QString titolo;
    };
    const std::vector<Caso> casi{
        {6, "RadioButton_pgm2", "Edit_pgm2", "Button_SceltaPgm2",
         u"Programma da utilizzare per la firma digitale"_s},
        {7, "RadioButton_pgm3", "Edit_pgm3", "Button_SceltaPgm3",
         u"Programma di posta elettronica"_s},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.modo);
        QStringList chiesti;
        ContestoFasiFE c = contesto(k.modo);
        // The first pick returns a program path and the second returns nothing. Each call records
        // title and start folder: empty the first time, then the folder of the picked path.
        c.scegliFile = [&chiesti](const QString& titolo, const QString& cartella, const QString&) {
            chiesti.append(titolo + u" | "_s + cartella);
            return chiesti.size() == 1 ? u"/opt/firma/bin/firma"_s : QString();
        };
        TFormFasiXml f(c);
        f.show();
        // Lets the layout settle, so the width check below sees the real size.
        QApplication::processEvents();
        if (k.modo == 7) {
            auto* sdi = trova<QLineEdit>(f, u"Edit_MailSDI"_s);
            ASSERT_FALSE(sdi->text().isEmpty());
            // The whole SdI address must fit in its box with a 12-pixel margin.
            EXPECT_GE(sdi->width() - 12, sdi->fontMetrics().horizontalAdvance(sdi->text()))
                << sdi->text().toStdString();
        }
        auto* scelta = trova<QPushButton>(f, QString::fromLatin1(k.scelta));
        auto* campo = trova<QLineEdit>(f, QString::fromLatin1(k.campo));
        trova<QRadioButton>(f, QString::fromLatin1(k.opzione))->setChecked(true);
        ASSERT_TRUE(scelta->isVisible());
        EXPECT_TRUE(scelta->isEnabled());
        scelta->click();
        EXPECT_EQ(campo->text(), u"/opt/firma/bin/firma"_s);
        scelta->click();
        // An empty pick leaves the path as it was.
        EXPECT_EQ(campo->text(), u"/opt/firma/bin/firma"_s);
        EXPECT_EQ(chiesti, (QStringList{k.titolo + u" | "_s, k.titolo + u" | /opt/firma/bin"_s}));
        // Choosing the other option hides the chooser.
        trova<QRadioButton>(f, k.modo == 6 ? u"RadioButton_link2"_s : u"RadioButton_Mail3"_s)
            ->setChecked(true);
        EXPECT_FALSE(scelta->isVisible());
    }
}

TEST_F(FormFasiXmlTest, EachModeShowsTheButtonsOfItsPhases)
{
    // Per mode: which of the tab bar and the view, folder, help and account buttons must show. The
    // Fase3 button is hidden in every mode when the window opens.
    struct Caso {
        int modo;
        bool schede, visualizza, cartella, help, parametriAccount;
    };
    // No settings file: signature by program, sending by the mail manager.
    const std::vector<Caso> casi = {
        {1, false, true, true, true, false},   {2, false, true, true, true, true},
        {3, true, true, true, true, false},    {4, false, false, true, false, false},
        {5, false, false, true, false, false}, {6, false, false, false, false, false},
        {7, false, false, false, false, true}, {8, false, true, true, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.modo);
        TFormFasiXml f(contesto(c.modo));
        f.show();
        EXPECT_EQ(trova<QTabBar>(f, u"TabControl_Fasi"_s)->isVisible(), c.schede);
        EXPECT_EQ(trova<QPushButton>(f, u"Button_Visualizza"_s)->isVisible(), c.visualizza);
        EXPECT_EQ(trova<QPushButton>(f, u"Button_Cartella"_s)->isVisible(), c.cartella);
        EXPECT_EQ(trova<QPushButton>(f, u"Button_Help"_s)->isVisible(), c.help);
        EXPECT_EQ(trova<QPushButton>(f, u"Button_ParAcc"_s)->isVisible(), c.parametriAccount);
        EXPECT_FALSE(trova<QPushButton>(f, u"Button_Fase3"_s)->isVisible());
    }
}

TEST_F(FormFasiXmlTest, BothPhasesGoOnToThePecPageAndTheButtonsCallTheirServices)
{
    QStringList chiamate;
    // Mode 3 covers signature and then transmission. Each service callback appends to one list, so
    // the list shows the calls and their order.
    ContestoFasiFE c = contesto(3);
    c.scegliFile = [](const QString&, const QString&, const QString&) {
        return fatturatest::firmati().der;
    };
    c.visualizza = [&] { chiamate.append(u"visualizza"_s); };
    c.esploraCartella = [&](const QString& cartella) { chiamate.append(cartella); };
    c.parametriAccount = [&] { chiamate.append(u"account"_s); };
    c.apriAiuto = [&](const QString& argomento) { chiamate.append(argomento); };
    c.copia = [&](const QString& testo) { chiamate.append(u"copia "_s + testo); };
    // The info panel shows the page's own text; a missing one leaves it empty.
    const QString help = m_dir.filePath(u"help"_s);
    ASSERT_TRUE(QDir().mkpath(help));
    testsupport::writeBytes(help + u"/FormF23Xml01.rtf"_s, "{\\rtf1 Firma del documento}");
    // Help files are looked up in the temporary folder. The first page of mode 3 reads
    // FormF23Xml01.rtf.
    c.percorsoHelp = [help](const QString& nome) { return help + u'/' + nome; };
    TFormFasiXml f(std::move(c));
    f.show();
    auto* info = trova<QTextBrowser>(f, u"RichEdit_Info"_s);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->toPlainText().trimmed(), u"Firma del documento"_s);
    EXPECT_TRUE(f.windowTitle().contains(u"Fase 2 - Firma digitale del documento Xml N."_s))
        << f.windowTitle().toStdString();
    EXPECT_EQ(trova<QLabel>(f, u"Label_Doc"_s)->text(),
              u"Documento  N.0007 Anno 2025 di Cliente S.p.A."_s);

    trova<QPushButton>(f, u"Button_Help"_s)->click();
    trova<QPushButton>(f, u"Button_Visualizza"_s)->click();
    trova<QPushButton>(f, u"Button_Cartella"_s)->click();
    trova<QPushButton>(f, u"Button_Copia2"_s)->click();
    // Help topic, view, year folder and the copied XML path, in click order.
    EXPECT_EQ(chiamate, (QStringList{u"vendite\\firma_digitale.html"_s, u"visualizza"_s,
                                     m_dir.path(), u"copia "_s + contesto(3).fileXml}));
    chiamate.clear();

    // The chooser returns the signed file, so archiving succeeds and Fase3 appears.
    trova<QPushButton>(f, u"Button_Archivia"_s)->click();
    ASSERT_TRUE(f.risultato());
    QPushButton* fase3 = trova<QPushButton>(f, u"Button_Fase3"_s);
    EXPECT_TRUE(fase3->isVisible());
    EXPECT_FALSE(trova<QPushButton>(f, u"Button_Visualizza"_s)->isVisible());
    // Fase3 moves to tab 1: the PEC page, the phase 3 title, and no info panel.
    fase3->click();
    EXPECT_FALSE(fase3->isVisible());
    EXPECT_TRUE(trova<QPushButton>(f, u"Button_Pec"_s)->isVisible());
    EXPECT_EQ(trova<QTabBar>(f, u"TabControl_Fasi"_s)->currentIndex(), 1);
    EXPECT_TRUE(f.windowTitle().contains(u"Fase 3 - Trasmissione al SdI del documento"_s));
    EXPECT_FALSE(info->isVisible());
    trova<QPushButton>(f, u"Button_ParAcc"_s)->click();
    trova<QPushButton>(f, u"Button_Help"_s)->click();
    EXPECT_EQ(chiamate, (QStringList{u"account"_s, u"vendite\\invio_pec.html"_s}));

    // The tabs lead back to the signature.
    trova<QTabBar>(f, u"TabControl_Fasi"_s)->setCurrentIndex(0);
    EXPECT_TRUE(trova<QPushButton>(f, u"Button_Archivia"_s)->isVisible());
    EXPECT_FALSE(trova<QPushButton>(f, u"Button_Pec"_s)->isVisible());
}

// Mode 5 (the time stamp) read the text of mode 5's own number instead of FormF23Xml04.rtf.
TEST_F(FormFasiXmlTest, Issue109_EachSettingsAndIndexModeShowsItsOwnInfoText)
{
    // Texts 3 to 7 are written. The table expects mode 4 to show text 3, mode 5 text 4, and modes
    // 6 and 7 texts of their own numbers.
    const QString help = m_dir.filePath(u"help"_s);
    ASSERT_TRUE(QDir().mkpath(help));
    for (const int n : {3, 4, 5, 6, 7})
        testsupport::writeBytes(help + u"/FormF23Xml0%1.rtf"_s.arg(n),
                                u"{\\rtf1 Testo %1}"_s.arg(n).toLatin1());
    const struct {
        int modo;
        QString testo;
    } casi[] = {{4, u"Testo 3"_s}, {5, u"Testo 4"_s}, {6, u"Testo 6"_s}, {7, u"Testo 7"_s}};
    for (const auto& k : casi) {
        SCOPED_TRACE(k.modo);
        ContestoFasiFE c = contesto(k.modo);
        c.percorsoHelp = [help](const QString& nome) { return help + u'/' + nome; };
        TFormFasiXml f(std::move(c));
        f.show();
        EXPECT_EQ(trova<QTextBrowser>(f, u"RichEdit_Info"_s)->toPlainText().trimmed(), k.testo);
        // The window closes by its title bar or Esc: it has no button of its own for that.
        EXPECT_EQ(f.findChild<QPushButton*>(u"BitBtn_Chiudi"_s), nullptr);
    }
}

// The year folder that could not be made was reported as "Errore nella creazione della
// cartella ", unlike the archive window and the creation of the XML.
TEST_F(FormFasiXmlTest, Issue99_AYearFolderThatCannotBeMadeIsReportedWithItsPath)
{
    // A plain file where the invoice folder should be: no folder can be made under it.
    testsupport::writeBytes(m_dir.filePath(u"occupato"_s), "x");
    // Mode 1 opens the window itself and mode 8 sends from the printing dialog. Both must report
    // the year folder's full path.
    for (const int modo : {1, 8}) {
        SCOPED_TRACE(modo);
        m_rec.clear();
        ContestoFasiFE c = contesto(modo);
        // A folder of its own for each mode: the same error twice in a row is shown once.
        c.cartellaXml = m_dir.filePath(u"occupato/Xml%1/"_s.arg(modo));
        // The expected path is computed by the same helper the window uses.
        const QString anno = mail::CartellaAnnoFE(c.cartellaXml, 2025);
        TFormFasiXml f(std::move(c));
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nella creazione della cartella "_s + anno});
        EXPECT_FALSE(QFileInfo::exists(anno));
    }
}

TEST_F(FormFasiXmlTest, AnEmptyFileBoxHidesWithItsLabelAndCopyButton)
{
    // Mode 4 with no XML file: the file-to-sign row hides entirely.
    ContestoFasiFE c = contesto(4);
    c.fileXml.clear();
    TFormFasiXml f(std::move(c));
    f.show();
    for (const QString& nome : {u"Label_nf2"_s, u"Edit_nf2"_s, u"Button_Copia2"_s})
        EXPECT_FALSE(trova<QWidget>(f, nome)->isVisible()) << nome.toStdString();
    // The index row shows once its box holds text.
    trova<QLineEdit>(f, u"Edit_nf3"_s)->setText(u"indice.xml"_s);
    for (const QString& nome : {u"Label_nf3"_s, u"Edit_nf3"_s, u"Button_Copia3"_s})
        EXPECT_TRUE(trova<QWidget>(f, nome)->isVisible()) << nome.toStdString();
}

TEST_F(FormFasiXmlTest,
       Issue92_TheFileToSignShowsInTheSignaturePhaseAndModesFourAndFiveNameTheIndex)
{
    struct Caso {
        int modo;
        bool fileDaFirmare;
        const char* titolo;
    };
    // Per mode: whether the file to sign shows, and the end of the title. Modes 4 and 5 name the
    // index file instead of the document.
    const std::vector<Caso> casi = {
        {1, true, "Fase 2 - Firma digitale del documento Xml N.0007"},
        {2, false, "Fase 3 - Trasmissione al SdI del documento N.0007"},
        {3, true, "Fase 2 - Firma digitale del documento Xml N.0007"},
        {4, true, "Firma digitale del'Indice PdA IndicePdA_2025.xml"},
        {5, false, "Fase 5 - Marcatura Temporale del'Indice PdA IndicePdA_2025.xml"},
        {8, false, "Fase 3 - Trasmissione al SdI del documento N.0007"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.modo);
        ContestoFasiFE c = contesto(k.modo);
        c.fileIndice = u"IndicePdA_2025.xml"_s;
        TFormFasiXml f(std::move(c));
        f.show();
        // The title either ends with the text or continues with " Anno".
        EXPECT_TRUE(f.windowTitle().endsWith(QString::fromUtf8(k.titolo)) ||
                    f.windowTitle().contains(QString::fromUtf8(k.titolo) + u" Anno"_s))
            << f.windowTitle().toStdString();
        for (const QString& nome : {u"Label_nf2"_s, u"Edit_nf2"_s, u"Button_Copia2"_s})
            EXPECT_EQ(trova<QWidget>(f, nome)->isVisible(), k.fileDaFirmare) << nome.toStdString();
        // In mode 4 the box holds the index name, and elsewhere the document's XML.
        EXPECT_EQ(trova<QLabel>(f, u"Label_nf2"_s)->text(),
                  k.modo == 4 ? u"Nome file Indice"_s : u"File Xml da firmare"_s);
        EXPECT_EQ(trova<QLineEdit>(f, u"Edit_nf2"_s)->text(),
                  k.modo == 4 ? u"IndicePdA_2025.xml"_s : contesto(1).fileXml);
    }

    // The signature button puts the file to sign back in its box.
    ParametriFasiFE p;
    p.RadioButton_pgm2 = false;
    p.RadioButton_link2 = true;
    p.Edit_link2 = u"https://firma.example.it"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    // The box is emptied, then the signature button must refill it and open the saved link.
    for (const int modo : {4, 1}) {
        SCOPED_TRACE(modo);
        ContestoFasiFE c = contesto(modo);
        c.fileIndice = u"IndicePdA_2025.xml"_s;
        TFormFasiXml f(std::move(c));
        f.show();
        auto* nf2 = trova<QLineEdit>(f, u"Edit_nf2"_s);
        nf2->clear();
        m_aperti.clear();
        trova<QPushButton>(f, u"Button_Firma"_s)->click();
        EXPECT_EQ(nf2->text(), modo == 4 ? u"IndicePdA_2025.xml"_s : contesto(1).fileXml);
        EXPECT_EQ(m_aperti, QStringList{u"https://firma.example.it"_s});
    }
}

// A record there that could not be read whole keeps its history: neither archiving the signed
// file nor marking the PEC as sent writes a record of one phase over it, and no success is
// said.
TEST_F(FormFasiXmlTest, Issue106_ARecordNotReadWholeIsNeverWrittenOverByAPhase)
{
    ParametriFasiFE p;
    p.RadioButton_Mail3 = false;
    p.RadioButton_link3 = true;
    p.Edit_link3 = u"https://pec.example.it"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    const mail::DocumentoFE d = contesto(1).documento;
    const QString record = m_dir.filePath(mail::NomeFileArchivioFE(d));
    // Every damaged record from the fixture is tried in both modes: archiving in mode 1, PEC plus
    // a confirmed marking in mode 2.
    for (const fatturatest::RecordDanneggiato& caso : fatturatest::recordDanneggiati()) {
        for (const int modo : {1, 2}) {
            SCOPED_TRACE(caso.caso);
            SCOPED_TRACE(modo);
            caso.scrivi(record);
            const QByteArray prima = readBytes(record);
            m_rec.clear();
            // The same error again within moments is not shown twice.
            base::statoMessaggi().UltimoErrore.clear();
            ContestoFasiFE c = contesto(modo);
            c.scegliFile = [](const QString&, const QString&, const QString&) {
                return fatturatest::firmati().der;
            };
            TFormFasiXml f(std::move(c));
            f.show();
            if (modo == 1) {
                trova<QPushButton>(f, u"Button_Archivia"_s)->click();
            } else {
                trova<QPushButton>(f, u"Button_Pec"_s)->click();
                m_rec.answers = {base::RispostaSi};
                trova<QPushButton>(f, u"Button_Contrassegna"_s)->click();
            }
            EXPECT_FALSE(f.risultato());
            // The damaged record must stay byte for byte.
            EXPECT_EQ(readBytes(record), prima);
            const QString testi = m_rec.texts().join(u'\n');
            EXPECT_TRUE(testi.contains(u"Archivio del documento non aggiornato: "_s + record))
                << testi.toStdString();
            EXPECT_FALSE(testi.contains(u"conclusa"_s)) << testi.toStdString();
            EXPECT_FALSE(testi.contains(u"documento, è stata aggiornata"_s)) << testi.toStdString();
        }
    }
    // An empty file holds no history: the phase starts a record of its own.
    testsupport::writeBytes(record, {});
    ContestoFasiFE c = contesto(1);
    c.scegliFile = [](const QString&, const QString&, const QString&) {
        return fatturatest::firmati().der;
    };
    TFormFasiXml f(std::move(c));
    f.show();
    trova<QPushButton>(f, u"Button_Archivia"_s)->click();
    EXPECT_TRUE(f.risultato());
    mail::RecordFE r;
    ASSERT_EQ(mail::LeggiArchivioFE(record, d, r), mail::LetturaArchivioFE::Letto);
    EXPECT_TRUE(r.fase2);
    EXPECT_EQ(r.numero, u"7"_s);
}

// Issue 109: the exchange system's address is kept in the shared settings too, read again and
// written back at the window's close. When the shared file was there but did not open (another
// user's rights), the reading had put every shared setting back to its default and the write
// put the defaults over the file. The file is now left byte for byte, the failed save is said
// and the settings in memory are kept. Run as another user than root, who reads anything.
TEST_F(FormFasiXmlTest, Issue109_TheAddressIsNeverSavedOverASharedFileThatDoesNotRead)
{
    base::cartelle().CartellaParametri = m_dir.path() + u'/';
    const QString multi = base::PercorsoMulti();
    base::ImpostaDefaultMulti();
    base::impostazioni().NomiSpeseVendite = u"PortoXYZ"_s;
    base::statoCondivise().testoMulti[136] = u"vecchio@pec.it"_s;
    ASSERT_TRUE(base::ScriviMulti());
    const QByteArray prima = readBytes(multi);
    ContestoFasiFE servizi;
    // Takes the real salvaIndirizzoSdI, so closing writes the SdI address into the shared file.
    ImpostaServiziFasi(servizi);
    ContestoFasiFE c = contesto(7);
    c.salvaIndirizzoSdI = servizi.salvaIndirizzoSdI;
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
    ::chmod(QFile::encodeName(multi).constData(), 0);
    // Just above, the directory was opened to every user and the shared file closed to all. The
    // child switches to a non-root user when it is root, because root reads anything. Exit code 2
    // means that switch failed, 3 means the settings in memory were reset, and 4 means the phase
    // settings lack the new address.
    const testsupport::ChildOutcome figlio = testsupport::runInChild([&](QByteArray& report) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        // The timer fires inside the modal window: it types a new address and saves.
        QTimer::singleShot(5, [this] {
            auto* f = qobject_cast<TFormFasiXml*>(QApplication::activeModalWidget());
            if (!f)
                return;
            trova<QLineEdit>(*f, u"Edit_MailSDI"_s)->setText(u"nuovo@pec.it"_s);
            trova<QPushButton>(*f, u"Button_Salva"_s)->click();
        });
        (void)ApriFasiFatturaElettronica(std::move(c));
        report = m_rec.texts().join(u" | "_s).toUtf8();
        if (base::impostazioni().NomiSpeseVendite != u"PortoXYZ"_s)
            return 3;
        ParametriFasiFE p;
        if (!CaricaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok ||
            p.Edit_MailSDI != u"nuovo@pec.it"_s)
            return 4;
        return 0;
    });
    ::chmod(QFile::encodeName(multi).constData(), 0644);
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    ASSERT_TRUE(figlio.exited);
    EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
    EXPECT_EQ(readBytes(multi), prima);
    EXPECT_TRUE(QString::fromUtf8(figlio.report).contains(u"Errore nel salvataggio di "_s + multi))
        << figlio.report.toStdString();
}

// Issue 106: the shared sending settings ("arF23Xml.dat") that were there but did not open were
// read as defaults without a word, and "Salva" put the defaults over them. The failed reading
// is said, and the file is written over only when the user says so. Run as another user than
// root, who reads anything.
TEST_F(FormFasiXmlTest, Issue106_SettingsThatDoNotReadAreSaidAndSavedOverOnlyOnTheUsersWord)
{
    const QString file = m_dir.filePath(u"arF23Xml.dat"_s);
    struct Caso {
        int risposta;
        bool sostituito;
    };
    // "No" must leave the unreadable file as it was, and "Si" must replace it with the data shown.
    for (const Caso& k : {Caso{base::RispostaNo, false}, Caso{base::RispostaSi, true}}) {
        SCOPED_TRACE(k.sostituito);
        ParametriFasiFE p;
        // The settings start from what reading no lines gives. Then old values are set, so a later
        // replacement can be told apart.
        LeggiRigheFasiFE({}, p);
        p.Edit_MailSDI = u"vecchio@pec.it"_s;
        p.Edit_link3 = u"https://vecchio.example.it"_s;
        ASSERT_TRUE(SalvaParametriFasiFE(file, p));
        const QByteArray prima = readBytes(file);
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
        ::chmod(QFile::encodeName(file).constData(), 0);
        const testsupport::ChildOutcome figlio = testsupport::runInChild([&](QByteArray& report) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return 2;
            // The address kept unsaved is asked about on closing: "No" drops it.
            m_rec.answers = {k.risposta, base::RispostaNo};
            QTimer::singleShot(5, [this] {
                auto* f = qobject_cast<TFormFasiXml*>(QApplication::activeModalWidget());
                if (!f)
                    return;
                trova<QLineEdit>(*f, u"Edit_MailSDI"_s)->setText(u"nuovo@pec.it"_s);
                trova<QPushButton>(*f, u"Button_Salva"_s)->click();
                f->close();
            });
            (void)ApriFasiFatturaElettronica(contesto(7));
            report = m_rec.texts().join(u" | "_s).toUtf8();
            return 0;
        });
        ::chmod(QFile::encodeName(file).constData(), 0644);
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
        ASSERT_TRUE(figlio.exited);
        ASSERT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
        const QString report = QString::fromUtf8(figlio.report);
        EXPECT_TRUE(report.contains(u"Nella lettura del file "_s + file)) << report.toStdString();
        EXPECT_TRUE(report.contains(u"Il file "_s + file +
                                    u" non è stato letto: sostituirlo con i dati mostrati?"_s))
            << report.toStdString();
        // After "No" the bytes must be unchanged. After "Si" the file must read back with the new
        // address.
        if (!k.sostituito) {
            EXPECT_EQ(readBytes(file), prima);
            continue;
        }
        ParametriFasiFE letti;
        ASSERT_TRUE(CaricaParametriFasiFE(file, letti).ok);
        EXPECT_EQ(letti.Edit_MailSDI, u"nuovo@pec.it"_s);
    }
}
