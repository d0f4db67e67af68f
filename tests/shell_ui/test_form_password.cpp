/*
 * Tests the login dialog TFormPassWord, both alone through ChiediCredenziali and inside the
 * start-up login AccessoIniziale. The fixture builds on AccessiFixture and calls
 * registraFinestreAccessi, which sets statoAccessi().chiediCredenziali so that these calls open
 * the dialog. quandoApertoPassword queues an action on the next modal dialog, and digita queues a
 * name, a password and an OK press. Together they let one test answer several dialogs that open
 * one after another. The tests check the returned name and password and the AmministratoreOk and
 * RicordatiOk flags, and for the full login also the log lines, the error messages and the name
 * saved in the last-use file.
 */
#include "base/avvio.h"
#include "base/log_io.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/accessi.h"
#include "shell/accessi_fixture.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_password.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using shell::statoAccessi;
using shell::ui::TFormPassWord;
using testsupport::control;

namespace {

// This is the name the administrator box writes into Edit1 and returns.
const QString admin = u"AMMINISTRATORE"_s;

// Runs azione on the login dialog as soon as it is shown modally.
void quandoApertoPassword(std::function<void(TFormPassWord*)> azione)
{
    // The timer fires in the modal dialog's event loop, so the action must be queued before the
    // call that opens the dialog.
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<TFormPassWord*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        azione(d);
    });
}

// Types a name (when given) and a password, then presses "OK".
void digita(const std::optional<QString>& nome, const QString& password)
{
    // nome and password are captured by value because the action runs after digita has returned.
    quandoApertoPassword([nome, password](TFormPassWord* d) {
        if (nome) {
            // The field is cleared first because the dialog may already propose a name.
            control<QLineEdit>(d, "Edit1")->clear();
            QTest::keyClicks(control<QLineEdit>(d, "Edit1"), *nome);
        }
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), password);
        QTest::mouseClick(control<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
    });
}

class FormPassword : public accessitest::AccessiFixture {
protected:
    void SetUp() override
    {
        AccessiFixture::SetUp();
        // The dialog is registered after the base SetUp, so it is attached to the state that SetUp
        // has just prepared.
        shell::ui::registraFinestreAccessi();
    }
};

TEST_F(FormPassword, TypedNameAndPasswordComeBackTrimmedInUpperCase)
{
    // The flag is set before the dialog opens. The dialog clears it on showing, as checked inside
    // the action.
    statoAccessi().AmministratoreOk = true;
    base::ultima().RicordatiOk = true;
    quandoApertoPassword([](TFormPassWord* d) {
        EXPECT_EQ(d->windowTitle(), u"Controllo"_s);
        // The name passed in is proposed in Edit1, and RicordatiOk sets the tick in CheckBox2.
        EXPECT_EQ(control<QLineEdit>(d, "Edit1")->text(), u"ANNA"_s);
        EXPECT_TRUE(control<QLineEdit>(d, "Edit1")->isEnabled());
        EXPECT_FALSE(control<QCheckBox>(d, "CheckBox1")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(d, "CheckBox2")->isChecked());
        EXPECT_EQ(control<QLineEdit>(d, "Edit2")->echoMode(), QLineEdit::Password);
        // The focus starts in the password field.
        EXPECT_EQ(d->focusWidget(), control<QLineEdit>(d, "Edit2"));
        EXPECT_FALSE(statoAccessi().AmministratoreOk);
        control<QLineEdit>(d, "Edit1")->clear();
        QTest::keyClicks(control<QLineEdit>(d, "Edit1"), u" mario"_s);
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"rossi "_s);
        // The name is upper-cased as it is typed, but the leading space stays until OK.
        EXPECT_EQ(control<QLineEdit>(d, "Edit1")->text(), u" MARIO"_s);
        QTest::mouseClick(control<QCheckBox>(d, "CheckBox2"), Qt::LeftButton);
        // On OK both values come back trimmed and upper-cased: " mario" gives "MARIO" and "rossi "
        // gives "ROSSI". The unticked CheckBox2 clears RicordatiOk.
        QTest::mouseClick(control<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
    });
    QString nome = u"ANNA"_s;
    QString password = u"vecchia"_s;
    EXPECT_TRUE(shell::ui::ChiediCredenziali(nome, password));
    EXPECT_EQ(nome, u"MARIO"_s);
    EXPECT_EQ(password, u"ROSSI"_s);
    EXPECT_FALSE(base::ultima().RicordatiOk);
    EXPECT_FALSE(statoAccessi().AmministratoreOk);
}

TEST_F(FormPassword, CancelOrCloseChangesNothingButTheAdministratorFlag)
{
    struct Caso {
        const char* nome;
        std::function<void(TFormPassWord*)> azione;
    };
    // Each case dismisses the dialog in a different way. Each must return false and keep the name,
    // the empty password and RicordatiOk, despite the clicks, while AmministratoreOk stays false
    // from the opening.
    const std::vector<Caso> casi{
        {"Annulla", [](TFormPassWord* d) { control<QPushButton>(d, "BitBtn2")->click(); }},
        {"Chiudi", [](TFormPassWord* d) { d->close(); }},
        {"Esc", [](TFormPassWord* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        statoAccessi().AmministratoreOk = true;
        base::ultima().RicordatiOk = true;
        quandoApertoPassword([&c](TFormPassWord* d) {
            QTest::mouseClick(control<QCheckBox>(d, "CheckBox2"), Qt::LeftButton);
            QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"x"_s);
            c.azione(d);
        });
        QString nome = u"ANNA"_s;
        QString password;
        EXPECT_FALSE(shell::ui::ChiediCredenziali(nome, password));
        EXPECT_EQ(nome, u"ANNA"_s);
        EXPECT_TRUE(password.isEmpty());
        EXPECT_TRUE(base::ultima().RicordatiOk);
        EXPECT_FALSE(statoAccessi().AmministratoreOk);
    }
}

TEST_F(FormPassword, EnterInThePasswordFieldConfirms)
{
    // Return in Edit2 confirms just as OK does.
    quandoApertoPassword([](TFormPassWord* d) {
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"segreto"_s);
        QTest::keyClick(control<QLineEdit>(d, "Edit2"), Qt::Key_Return);
    });
    QString nome = u"MARIO"_s;
    QString password;
    EXPECT_TRUE(shell::ui::ChiediCredenziali(nome, password));
    EXPECT_EQ(password, u"SEGRETO"_s);
}

TEST_F(FormPassword, AdministratorBoxFillsAndLocksTheName)
{
    struct Caso {
        QString proposto;
        bool spuntataAllApertura;
        QString dopoTogliere;
    };
    // Each case gives the proposed name, whether the administrator box is ticked at opening, and
    // what Edit1 shows once the box is unticked. Only a name other than the administrator's comes
    // back; an empty name or the administrator's own leaves the field empty.
    const std::vector<Caso> casi{
        {u"MARIO"_s, false, u"MARIO"_s},
        {admin, true, QString()},
        {QString(), false, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.proposto.toStdString());
        quandoApertoPassword([&c](TFormPassWord* d) {
            EXPECT_EQ(control<QCheckBox>(d, "CheckBox1")->isChecked(), c.spuntataAllApertura);
            if (!c.spuntataAllApertura)
                QTest::mouseClick(control<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
            EXPECT_EQ(control<QLineEdit>(d, "Edit1")->text(), admin);
            EXPECT_FALSE(control<QLineEdit>(d, "Edit1")->isEnabled());
            // Unticking the box unlocks Edit1 and restores the name as described in the case.
            QTest::mouseClick(control<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
            EXPECT_EQ(control<QLineEdit>(d, "Edit1")->text(), c.dopoTogliere);
            EXPECT_TRUE(control<QLineEdit>(d, "Edit1")->isEnabled());
            // The box is ticked again before OK, so the administrator name is returned and
            // AmministratoreOk is set.
            QTest::mouseClick(control<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
            QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"telu bra"_s);
            control<QPushButton>(d, "BitBtn1")->click();
        });
        QString nome = c.proposto;
        QString password;
        ASSERT_TRUE(shell::ui::ChiediCredenziali(nome, password));
        EXPECT_EQ(nome, admin);
        EXPECT_EQ(password, u"TELU BRA"_s);
        EXPECT_TRUE(statoAccessi().AmministratoreOk);
    }
}

TEST_F(FormPassword, StationAndCompanyLines)
{
    // With several users on, the station label is built from NumPostazione and NomePostazione, and
    // the company label from NomeAzienda.
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 3;
    base::impostazioni().NomePostazione = u"Cassa"_s;
    base::impostazioni().NomeAzienda = u"Rossi srl"_s;
    quandoApertoPassword([](TFormPassWord* d) {
        EXPECT_EQ(control<QLabel>(d, "Label_Ut")->text(), u"Ut 3-1 Cassa"_s);
        EXPECT_EQ(control<QLabel>(d, "Label_Az")->text(), u"Azienda: Rossi srl"_s);
        EXPECT_EQ(control<QLabel>(d, "Label1")->text(), u"Inserire nome utente e password"_s);
        control<QPushButton>(d, "BitBtn2")->click();
    });
    QString nome;
    QString password;
    EXPECT_FALSE(shell::ui::ChiediCredenziali(nome, password));

    // With several users off and no company name, both labels stay empty.
    base::impostazioni().MultiutenteOk = false;
    base::impostazioni().NomeAzienda.clear();
    quandoApertoPassword([](TFormPassWord* d) {
        EXPECT_TRUE(control<QLabel>(d, "Label_Ut")->text().isEmpty());
        EXPECT_TRUE(control<QLabel>(d, "Label_Az")->text().isEmpty());
        control<QPushButton>(d, "BitBtn2")->click();
    });
    EXPECT_FALSE(shell::ui::ChiediCredenziali(nome, password));
}

TEST_F(FormPassword, LoginThroughTheDialogAfterAWrongPassword)
{
    // Access control is on and user 1 is saved as MARIO with password ROSSI, and MARIO is the last
    // user, so the dialog proposes him.
    shell::statoUtenti().ControlloAccessiOk = true;
    utente(1, u"MARIO"_s, u"ROSSI"_s);
    salvaUtenti();
    base::ultima().UltimoUtente = u"MARIO"_s;

    quandoApertoPassword([](TFormPassWord* d) {
        EXPECT_EQ(control<QLineEdit>(d, "Edit1")->text(), u"MARIO"_s);
        // The wrong password is typed first. digita then queues the action for the next opening,
        // and only after that does OK fail and reopen the dialog.
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"rosa"_s);
        // The second attempt proposes the name typed at the first.
        digita(std::nullopt, u"rossi"_s);
        control<QPushButton>(d, "BitBtn1")->click();
    });
    EXPECT_TRUE(shell::AccessoIniziale(false));
    EXPECT_EQ(statoAccessi().UtenteCorrente, u"MARIO"_s);
    EXPECT_EQ(statoAccessi().NumeroUtenteCorrente, 1);
    // The failed attempt adds one error message.
    EXPECT_EQ(presenter.texts(), QStringList{u"Errore: Password non corretta"_s});
    const QStringList righe = righeLog();
    // The log holds two lines: an error line for the wrong password, then a start line with the
    // user name in field 4.
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(campo(righe[0], 3), u"ERRORE:  "_s);
    EXPECT_EQ(campo(righe[1], 3), u"Inizio:  "_s);
    EXPECT_EQ(campo(righe[1], 4), u"MARIO"_s);
}

TEST_F(FormPassword, FiveWrongPasswordsThroughTheDialogEndTheLogin)
{
    shell::statoUtenti().ControlloAccessiOk = true;
    utente(1, u"MARIO"_s, u"ROSSI"_s);
    salvaUtenti();
    int aperture = 0;
    // Each opening queues the next action before pressing OK, up to the fifth opening. After the
    // fifth failure nothing is queued and AccessoIniziale returns false.
    std::function<void()> prossimo = [&] {
        quandoApertoPassword([&](TFormPassWord* d) {
            ++aperture;
            if (aperture < 5)
                prossimo();
            control<QLineEdit>(d, "Edit1")->clear();
            QTest::keyClicks(control<QLineEdit>(d, "Edit1"), u"mario"_s);
            QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"x"_s);
            control<QPushButton>(d, "BitBtn1")->click();
        });
    };
    prossimo();
    EXPECT_FALSE(shell::AccessoIniziale(false));
    EXPECT_EQ(aperture, 5);
    // Each of the five failures writes one log line.
    EXPECT_EQ(righeLog().size(), 5);
    EXPECT_TRUE(statoAccessi().UtenteCorrente.isEmpty());
}

TEST_F(FormPassword, Issue19_RememberedNameIsProposedAtTheNextStart)
{
    shell::statoUtenti().ControlloAccessiOk = true;
    utente(1, u"MARIO"_s, u"ROSSI"_s);
    salvaUtenti();
    // The system data folder points to a folder made under percorso, so ScriviUltima writes the
    // last-use file there.
    base::cartelle().CartellaDatiSys = percorso(u"Sys/"_s);
    ASSERT_TRUE(QDir().mkpath(base::cartelle().CartellaDatiSys));

    // First run: nothing to propose; the user types the name and keeps "Ricordati" ticked.
    quandoApertoPassword([](TFormPassWord* d) {
        EXPECT_TRUE(control<QLineEdit>(d, "Edit1")->text().isEmpty());
        EXPECT_TRUE(control<QCheckBox>(d, "CheckBox2")->isChecked());
        QTest::keyClicks(control<QLineEdit>(d, "Edit1"), u"mario"_s);
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"rossi"_s);
        QTest::mouseClick(control<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
    });
    ASSERT_TRUE(shell::AccessoIniziale(false));
    ASSERT_TRUE(base::ScriviUltima());
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(base::PercorsoUltima(), righe).ok);
    // The remembered name is read at index 138 of the file's lines.
    EXPECT_EQ(righe.value(138), u"MARIO"_s);

    // Next run: the state is fresh, the last-use file is read, the dialog proposes MARIO.
    base::ultima() = {};
    shell::statoAccessi() = {};
    shell::ui::registraFinestreAccessi();
    // Only the name read back from the file can fill Edit1 here, because all in-memory state was
    // just reset.
    base::LeggiUltima();
    QString proposto;
    quandoApertoPassword([&proposto](TFormPassWord* d) {
        proposto = control<QLineEdit>(d, "Edit1")->text();
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"rossi"_s);
        // Unticked: the name is forgotten for the run after.
        control<QCheckBox>(d, "CheckBox2")->setChecked(false);
        QTest::mouseClick(control<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
    });
    ASSERT_TRUE(shell::AccessoIniziale(false));
    EXPECT_EQ(proposto, u"MARIO"_s);
    ASSERT_TRUE(base::ScriviUltima());
    ASSERT_TRUE(platform::readTextLines(base::PercorsoUltima(), righe).ok);
    // With CheckBox2 unticked, the line at index 138 is empty. QStringList::value also gives an
    // empty string if the file has fewer lines.
    EXPECT_EQ(righe.value(138), QString());
}

}  // namespace

// This test runs outside the fixture and resets the state itself at both ends, so it neither
// depends on other tests nor leaves them its registration.
TEST(FormPasswordInstallazione, TheLoginWindowInstallsOnlyItsDialog)
{
    platform::resetAllState();
    shell::ui::registraFinestreAccessi();
    EXPECT_TRUE(statoAccessi().chiediCredenziali);
    // The access services of the start-up are the core installer's, filled once there.
    const base::ServiziAvvio& avvio = base::serviziAvvio();
    // Registering the login window sets only the dialog hook; the start-up services and the log's
    // access user stay empty.
    EXPECT_FALSE(avvio.AccessoModulo);
    EXPECT_FALSE(avvio.ScriviLogAccessi);
    EXPECT_FALSE(avvio.EtichettaPostazione);
    EXPECT_FALSE(base::statoLogIO().utenteAccessi);
    platform::resetAllState();
}
