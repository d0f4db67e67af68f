/*
 * Drives the Salvataggi Dati dialog (TFormSavPer) through its backup and exchange modes, using a
 * temporary data tree that holds one file, Archivi/a.TXT, and a temporary HOME. Most tests build
 * the dialog with imposta() and show() and click controls found by object name. They then check
 * the copied files, the folder modes, the messages caught by a recording presenter and the dates
 * kept in base::ultima(). The fixture fixes the working date at 15/03/2024 and seeds the three
 * periodic dates with 11, 22 and 33, so any slot a run touches stands out. Tests that open the
 * dialog from the main menu queue their steps with quandoApertoSalvaDati before the call, because
 * the call blocks in the modal loop.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "shell/avvio_programma.h"
#include "shell/installa.h"
#include "shell/ui/form_mes_in_memo.h"
#include "shell/ui/form_salva_dati.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/installa.h"
#include "support/control.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using shell::ui::GruppoRadio;
using shell::ui::TFormSavPer;
using testsupport::control;

namespace {

// Returns the permission bits of path, including setuid, setgid and sticky, so a created folder
// can be compared with 0700.
unsigned modo(const QString& path)
{
    struct stat st {};
    // A path that cannot be stat'ed yields 0, which never matches an expected mode, so a folder
    // that was not made fails the check.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return unsigned(st.st_mode & 07777);
}

// Runs action on the dialog once it is open in its modal loop.
void quandoApertoSalvaDati(std::function<void(TFormSavPer&)> action, int tentativi = 200)
{
    // Polls every 5 ms and re-arms itself up to tentativi times (about a second by default),
    // because the dialog may not yet be the active modal widget when the timer first fires.
    QTimer::singleShot(5, [action, tentativi] {
        if (auto* f = qobject_cast<TFormSavPer*>(QApplication::activeModalWidget()))
            action(*f);
        else if (tentativi > 0)
            quandoApertoSalvaDati(action, tentativi - 1);
    });
}

// Isolates each test. HOME points into the temporary dir so the exchange folder is created there,
// the data folders live under m_dir, and all shared state is reset on both sides of the test.
class FormSalvaDati : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The real HOME is kept so TearDown can restore it for later tests in the same process.
        m_casa = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_dir.path() + u"/casa"_s));
        QDir().mkpath(m_dir.path() + u"/casa"_s);
        // Reset runs after HOME is changed and before the folders and dates are set, so the values
        // below are not wiped.
        platform::resetAllState();
        m_dati = m_dir.path() + u"/Dati/"_s;
        base::cartelle().CartellaDati = m_dati;
        base::cartelle().CartellaDatiSys = m_dati + u"Sys/"_s;
        // CartellaServer is given relative, while the copied file is written under m_dati +
        // "Archivi/"; the tests only rely on a.TXT reaching the target folder.
        base::cartelle().CartellaServer = u".Archivi"_s;
        QDir().mkpath(m_dati + u"Sys"_s);
        QDir().mkpath(m_dati + u"Archivi"_s);
        testsupport::writeBytes(m_dati + u"Archivi/a.TXT"_s, "conti");
        // The working date 15/03/2024 is the date the dated subfolder name and the stamped slot
        // date are built from.
        base::StatoDate& d = base::statoDate();
        d.GiornoLavoro = 15;
        d.MeseLavoro = 3;
        d.AnnoLavoro = 2024;
        base::impostazioni().NumAzienda = 1;  // the manual run ignores the company suffix
        // Distinct sentinel dates let each test see which periodic slot a run stamped and which it
        // left alone.
        base::ultima().UltimoSalvataggio1 = 11;
        base::ultima().UltimoSalvataggio2 = 22;
        base::ultima().UltimoSalvataggio3 = 33;
    }
    void TearDown() override
    {
        platform::resetAllState();
        qputenv("HOME", m_casa);
    }

    // Date key of the fixed working date, which a periodic run is expected to store in its slot.
    int oggi() const { return base::ChiaveData(15, 3, 2024); }
    QString casa() const { return m_dir.path() + u"/casa/"_s; }

    static GruppoRadio* gruppo(TFormSavPer& f, const char* nome)
    {
        return control<GruppoRadio>(f, nome);
    }

    QTemporaryDir m_dir;
    QByteArray m_casa;
    QString m_dati;
    // m_guard is declared after m_presenter, so it is built after it and destroyed before it, and
    // every message in the test reaches the recorder.
    base::RecordingPresenter m_presenter;
    base::ScopedPresenter m_guard{&m_presenter};
};

// Checks the defaults: backup mode, periodic folders off, free folder selected. The free folder is
// HOME/Tarvo/Scambio/ when none is remembered, and no subfolder is chosen among the three offered.
TEST_F(FormSalvaDati, OpensOnOneFreeFolderInBackupMode)
{
    TFormSavPer f;
    f.imposta();
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Salvataggi Dati"_s);
    EXPECT_EQ(gruppo(f, "RadioGroup2")->indice(), 0);
    EXPECT_EQ(gruppo(f, "RadioGroup2")->voci(),
              (QStringList{u"Copie di salvataggio"_s, u"Scambio dati fra programmi"_s}));
    EXPECT_EQ(
        control<QLabel>(f, "Label1")->text(),
        u"Consente di effettuare delle copie di salvataggio (backup) dei dati del programma"_s);
    EXPECT_FALSE(control<QCheckBox>(f, "CheckBox14")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(f, "CheckBox1")->isVisible());
    EXPECT_FALSE(control<QCheckBox>(f, "CheckBox1")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(f, "RadioButton1")->isChecked());
    // Every control of the periodic slots and of their browse buttons stays hidden until CheckBox1
    // is checked.
    for (const char* nascosto : {"RadioButton2", "RadioButton3", "Edit12", "Edit13", "Label20",
                                 "Label21", "Label22", "BitBtn7", "BitBtn8"}) {
        SCOPED_TRACE(nascosto);
        EXPECT_FALSE(control<QWidget>(f, nascosto)->isVisible());
    }
    EXPECT_TRUE(control<QToolButton>(f, "BitBtn6")->isVisible());
    EXPECT_EQ(control<QLineEdit>(f, "Edit11")->text(), casa() + u"Tarvo/Scambio/"_s);
    EXPECT_EQ(gruppo(f, "RadioGroup1")->voci(),
              (QStringList{u"No"_s, u"Si, crea la cartella \"Salvataggio Varidiro\""_s,
                           u"Si, crea la cartella \"Salvataggio Varidiro 12120 15-03-2024\""_s}));
    EXPECT_EQ(gruppo(f, "RadioGroup1")->indice(), 0);
    EXPECT_TRUE(control<QPushButton>(f, "BitBtn1")->isEnabled());
    EXPECT_EQ(control<QPushButton>(f, "BitBtn2")->text(), u"Chiudi"_s);
}

// A remembered free folder is proposed in Edit11. Choosing item 2 copies into a subfolder named
// after the working date, the created parent gets mode 0700, and none of the three periodic dates
// changes.
TEST_F(FormSalvaDati, Issue22_AFreeFolderBackupLeavesThePeriodicScheduleAlone)
{
    base::ultima().UltimaCartellaManuale = m_dir.path() + u"/Copie"_s;
    TFormSavPer f;
    f.imposta();
    f.show();
    EXPECT_EQ(control<QLineEdit>(f, "Edit11")->text(), m_dir.path() + u"/Copie"_s);
    // Item 2 of RadioGroup1 is the dated subfolder, whose name is checked in the default test
    // above.
    gruppo(f, "RadioGroup1")->pulsante(2)->click();
    control<QPushButton>(f, "BitBtn1")->click();

    const QString b = m_dir.path() + u"/Copie/Salvataggio Varidiro 12120 15-03-2024/"_s;
    EXPECT_EQ(testsupport::readBytes(b + u"a.TXT"_s), QByteArray("conti"));
    EXPECT_EQ(modo(m_dir.path() + u"/Copie"_s), 0700u);
    EXPECT_EQ(m_presenter.texts(), QStringList{u"Salvataggio Dati terminato"_s});
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(base::ultima().UltimoSalvataggio1, 11);
    EXPECT_EQ(base::ultima().UltimoSalvataggio2, 22);
    EXPECT_EQ(base::ultima().UltimoSalvataggio3, 33);
    // The settings of the run were its own.
    EXPECT_EQ(base::impostazioni().NumAzienda, 1);
    EXPECT_TRUE(base::impostazioni().SalvaCartella2Ok);
}

TEST_F(FormSalvaDati, APeriodicFolderGetsTheBackupAndItsDate)
{
    // Runs the same slot 3 backup with Cartella3Mensile off and on; the monthly case appends -Mar
    // for working month 3.
    struct Caso {
        const char* nome;
        int mensile;
        const char* cartella;
    };
    const std::vector<Caso> casi{{"plain", 0, "Salva3"}, {"monthly", 1, "Salva3-Mar"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case resets the recorded messages and slot 3's date, because the previous case
        // stamped it with today.
        m_presenter.clear();
        base::ultima().UltimoSalvataggio3 = 33;
        base::impostazioni().Cartella3Mensile = c.mensile;
        TFormSavPer f;
        f.imposta();
        f.show();
        control<QCheckBox>(f, "CheckBox1")->click();
        EXPECT_TRUE(control<QWidget>(f, "Edit13")->isVisible());
        // With the periodic folders shown, Label22 gives the last backup date of slot 3 as text.
        EXPECT_EQ(control<QLabel>(f, "Label22")->text(), base::ChiaveInTestoData(33));
        EXPECT_EQ(control<QLineEdit>(f, "Edit11")->text(), u".Salva1"_s);
        control<QRadioButton>(f, "RadioButton3")->click();
        EXPECT_TRUE(control<QToolButton>(f, "BitBtn8")->isVisible());
        EXPECT_FALSE(control<QToolButton>(f, "BitBtn6")->isVisible());
        control<QPushButton>(f, "BitBtn1")->click();

        EXPECT_TRUE(QFile::exists(m_dati + QString::fromLatin1(c.cartella) + u"/a.TXT"_s));
        EXPECT_EQ(m_presenter.texts(), QStringList{u"Salvataggio Dati terminato"_s});
        // Only the slot that was used takes the working date; slot 1 keeps its sentinel.
        EXPECT_EQ(base::ultima().UltimoSalvataggio3, oggi());
        EXPECT_EQ(base::ultima().UltimoSalvataggio1, 11);
        // After a periodic run, closing leaves no free folder remembered for next time.
        f.alChiudere();
        EXPECT_TRUE(base::ultima().UltimaCartellaManuale.isEmpty());
    }
}

// Sets the periodic checkbox and slot 2 first, so the test can show that switching to exchange
// mode undoes them and forces the exchange folder.
TEST_F(FormSalvaDati, ExchangeModeSavesIntoTheExchangeFolderWhateverWasTyped)
{
    TFormSavPer f;
    f.imposta();
    f.show();
    control<QCheckBox>(f, "CheckBox1")->click();
    control<QRadioButton>(f, "RadioButton2")->click();
    gruppo(f, "RadioGroup2")->pulsante(1)->click();

    EXPECT_EQ(control<QLabel>(f, "Label1")->text(),
              u"Consente di effettuare lo scambio dei dati fra programmi attraverso un’opportuna "
              u"cartella"_s);
    EXPECT_FALSE(control<QCheckBox>(f, "CheckBox1")->isVisible());
    EXPECT_FALSE(control<QWidget>(f, "RadioButton2")->isVisible());
    EXPECT_TRUE(control<QRadioButton>(f, "RadioButton1")->isChecked());
    // Exchange mode locks the subfolder choice on item 1, the plain "Salvataggio Varidiro" folder.
    EXPECT_FALSE(gruppo(f, "RadioGroup1")->isEnabled());
    EXPECT_EQ(gruppo(f, "RadioGroup1")->indice(), 1);
    EXPECT_EQ(control<QLineEdit>(f, "Edit11")->text(), casa() + u"Tarvo/Scambio/"_s);
    control<QPushButton>(f, "BitBtn1")->click();

    EXPECT_TRUE(QFile::exists(casa() + u"Tarvo/Scambio/Salvataggio Varidiro/a.TXT"_s));
    // Both missing levels of the exchange path are created, each with mode 0700.
    EXPECT_EQ(modo(casa() + u"Tarvo"_s), 0700u);
    EXPECT_EQ(modo(casa() + u"Tarvo/Scambio"_s), 0700u);
    EXPECT_EQ(base::ultima().UltimoSalvataggio1, 11);
    EXPECT_EQ(base::ultima().UltimoSalvataggio2, 22);
    f.alChiudere();
    EXPECT_TRUE(base::ultima().UltimaCartellaManuale.isEmpty());
}

// Each failing case must report only its warning or error, never the "terminato" message a
// successful run gives.
TEST_F(FormSalvaDati, Issue22_DoneIsSaidOnlyAfterACleanBackup)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString& cartella)> prepara;
        QStringList testi;
    };
    const QString lontano = m_dir.path() + u"/Copie"_s;
    const std::vector<Caso> casi{
        {"last backup after the working date",
         [](const QString&) { base::ultima().UltimoSalvataggio1 = base::ChiaveData(1, 4, 2024); },
         {u"Attenzione: Nessun salvataggio effettuato"_s}},
        {"a file that cannot be copied",
         [](const QString& c) { QDir().mkpath(c + u"/a.TXT"_s); },
         {u"Errore: Salvataggio incompleto su: "_s}},
        {"a folder that cannot be made",
         [](const QString& c) { testsupport::writeBytes(c, "file"); },
         {u"Errore: Non si riesce a salvare su: "_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_presenter.clear();
        // The target is removed both as a folder and as a file, because the last case leaves a
        // file there.
        QDir(lontano).removeRecursively();
        QFile::remove(lontano);
        // Slot 1 is reset because the first case moved it past the working date.
        base::ultima().UltimoSalvataggio1 = 11;
        base::ultima().UltimaCartellaManuale = lontano;
        c.prepara(lontano);
        TFormSavPer f;
        f.imposta();
        f.show();
        control<QPushButton>(f, "BitBtn1")->click();
        const QStringList testi = m_presenter.texts();
        ASSERT_EQ(testi.size(), c.testi.size()) << testi.join(u'|').toStdString();
        for (qsizetype i = 0; i < testi.size(); ++i)
            EXPECT_TRUE(testi[i].startsWith(c.testi[i])) << testi[i].toStdString();
    }
}

// A folder made only of spaces counts as empty, so no backup runs and no subfolder appears
// relative to the working directory, even with a new subfolder chosen.
TEST_F(FormSalvaDati, ABlankFolderGetsNoBackupEvenWithANewSubFolder)
{
    TFormSavPer f;
    f.imposta();
    f.show();
    control<QLineEdit>(f, "Edit11")->setText(u"  "_s);
    gruppo(f, "RadioGroup1")->pulsante(1)->click();
    EXPECT_TRUE(f.CartellaSalvataggioManuale(u"  "_s).isEmpty());
    control<QPushButton>(f, "BitBtn1")->click();
    EXPECT_EQ(m_presenter.texts(), QStringList{u"Attenzione: Nessun salvataggio effettuato"_s});
    EXPECT_FALSE(QFileInfo::exists(u"Salvataggio Varidiro"_s));
}

// chiediCartella replaces the folder picker. It receives the slot title and the slot's current
// folder, and its answer goes into Edit12 with a trailing slash.
TEST_F(FormSalvaDati, BrowsingPutsTheChosenFolderInItsSlot)
{
    TFormSavPer f;
    f.imposta();
    f.show();
    control<QCheckBox>(f, "CheckBox1")->click();
    control<QRadioButton>(f, "RadioButton2")->click();
    QStringList chieste;
    f.chiediCartella = [&](const QString& titolo, const QString& inizio) {
        chieste.append(titolo + u'|' + inizio);
        return m_dir.path() + u"/Altrove"_s;
    };
    control<QToolButton>(f, "BitBtn7")->click();
    EXPECT_EQ(chieste, QStringList{u"Seconda directory di salvataggio|"_s + m_dati + u"Salva2"_s});
    EXPECT_EQ(control<QLineEdit>(f, "Edit12")->text(), m_dir.path() + u"/Altrove/"_s);
    // Focus is only reported for the active window, so the check also passes when the test window
    // is not active.
    EXPECT_TRUE(control<QLineEdit>(f, "Edit12")->hasFocus() || !f.isActiveWindow());

    // Without the periodic folders a chosen slot 2 falls back to the free folder.
    control<QCheckBox>(f, "CheckBox1")->click();
    EXPECT_TRUE(control<QRadioButton>(f, "RadioButton1")->isChecked());
}

// After shell::ui::installa() a run writes its progress to the message list window. The window
// exists when the run ends but is not marked open, and its title ends with the periodic backup
// caption.
TEST_F(FormSalvaDati, TheRunShowsItsProgressInTheMessageList)
{
    shell::ui::installa();
    TFormSavPer f;
    f.imposta();
    f.show();
    control<QLineEdit>(f, "Edit11")->setText(m_dir.path() + u"/Copie"_s);
    control<QPushButton>(f, "BitBtn1")->click();
    EXPECT_TRUE(QFile::exists(m_dir.path() + u"/Copie/a.TXT"_s));
    const shell::ui::StatoMessaggiMemo& m = shell::ui::statoMessaggiMemo();
    ASSERT_TRUE(m.MessaggiMemoCreatoOk && m.finestra);
    EXPECT_FALSE(m.MessaggiMemoApertoOk);
    EXPECT_TRUE(m.finestra->windowTitle().endsWith(u"Salvataggio Periodico (copie di backup)"_s))
        << m.finestra->windowTitle().toStdString();
}

// shell::installa() provides the main menu services. The steps are queued before
// ApriSalvataggioDati() because that call returns only when the dialog closes.
TEST_F(FormSalvaDati, TheMainMenuEntryOpensTheDialogAndEscapeClosesIt)
{
    shell::installa();
    shell::ui::installa();
    ASSERT_TRUE(shell::serviziPrincipale().ApriSalvataggioDati);
    ASSERT_TRUE(shell::serviziPrincipale().SalvataggioPeriodico);
    QString titolo;
    quandoApertoSalvaDati([&](TFormSavPer& f) {
        titolo = f.windowTitle();
        control<QLineEdit>(f, "Edit11")->setText(m_dir.path() + u"/Scelta"_s);
        // Escape closes without saving, yet the typed folder is still remembered, as the checks
        // below show.
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    shell::serviziPrincipale().ApriSalvataggioDati();
    EXPECT_EQ(titolo, u"Salvataggi Dati"_s);
    // Nothing was saved, yet the free folder is proposed again next time.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + u"/Scelta"_s));
    EXPECT_EQ(base::ultima().UltimaCartellaManuale, m_dir.path() + u"/Scelta"_s);
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

// The dialog has no default button: Return in the folder edit or in any other control neither
// starts the backup nor closes the dialog; "Chiudi" closes it and keeps the folder typed.
TEST_F(FormSalvaDati, Issue100_ReturnInAFieldStartsNoBackupAndKeepsTheDialogOpen)
{
    shell::installa();
    shell::ui::installa();
    const QString cartella = m_dir.path() + u"/Copie"_s;
    QStringList predefiniti;
    QStringList chiusoDa;
    bool copiatoAperto = false;
    // Records every default push button and every field whose Return or Enter closed the dialog,
    // then closes with Chiudi, so the checks after the call can report all offenders at once.
    quandoApertoSalvaDati([&](TFormSavPer& f) {
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->isDefault())
                predefiniti << b->objectName();
        // Activating the dialog lets it take keyboard focus, which the checks on Edit11 and the
        // key clicks rely on.
        QApplication::setActiveWindow(&f);
        auto* edit = control<QLineEdit>(f, "Edit11");
        EXPECT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, cartella);
        // The list covers the folder edit, the checkboxes, a lone radio button and one item of
        // each radio group (the names ending in _2 and _0).
        for (const char* nome : {"Edit11", "CheckBox14", "RadioButton1", "CheckBox1",
                                 "RadioGroup1_2", "RadioGroup2_0"}) {
            auto* campo = control<QWidget>(f, nome);
            campo->setFocus();
            for (Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(campo, tasto);
                QCoreApplication::processEvents();
                if (!f.isVisible())
                    chiusoDa << QString::fromLatin1(nome);
            }
            // Once the dialog has closed, further keys would land elsewhere, so the loop stops.
            if (!f.isVisible())
                break;
        }
        // Checked while the dialog is still open, so a backup started by a key is caught before
        // Chiudi.
        copiatoAperto = QFileInfo::exists(cartella);
        control<QPushButton>(f, "BitBtn2")->click();
    });
    shell::serviziPrincipale().ApriSalvataggioDati();
    EXPECT_TRUE(predefiniti.isEmpty()) << predefiniti.join(u' ').toStdString();
    EXPECT_TRUE(chiusoDa.isEmpty()) << chiusoDa.join(u' ').toStdString();
    EXPECT_FALSE(copiatoAperto);
    EXPECT_FALSE(QFileInfo::exists(cartella));
    EXPECT_TRUE(m_presenter.texts().isEmpty()) << m_presenter.texts().join(u'|').toStdString();
    EXPECT_EQ(base::ultima().UltimaCartellaManuale, cartella);
}

// Each radio item is its own Tab stop, and Tab goes from CheckBox1 through the RadioGroup1 items
// to BitBtn1.
TEST_F(FormSalvaDati, TabGoesDownTheWindowThroughTheNewFolderChoices)
{
    TFormSavPer f;
    f.imposta();
    f.show();
    // The next control Tab reaches from w.
    const auto prossimo = [&f](QWidget* w) {
        // Skips controls that take no Tab focus or are hidden or disabled, as Tab itself does. It
        // assumes such a control exists further on in the chain.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f) || !w->isEnabled());
        return w->objectName().toStdString();
    };
    EXPECT_EQ(prossimo(control<QCheckBox>(f, "CheckBox1")), "RadioGroup1_0");
    EXPECT_EQ(prossimo(control<QRadioButton>(f, "RadioGroup1_0")), "RadioGroup1_1");
    EXPECT_EQ(prossimo(control<QRadioButton>(f, "RadioGroup1_2")), "BitBtn1");

    // Items made again later keep the group's place.
    gruppo(f, "RadioGroup1")->setVoci({u"a"_s, u"b"_s});
    QApplication::processEvents();  // new children of a shown window show on the next pass
    EXPECT_EQ(prossimo(control<QCheckBox>(f, "CheckBox1")), "RadioGroup1_0");
    EXPECT_EQ(prossimo(control<QRadioButton>(f, "RadioGroup1_1")), "BitBtn1");
}

}  // namespace
