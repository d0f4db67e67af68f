/*
 * Tests the about box TAboutBox by finding its child widgets by name. Each test fills the box with
 * riempi, then reads label texts, visibility and geometry, or clicks its links and buttons. The
 * free helpers TestiMemoria, leggiStatoMemoria and ApriVersione are checked alongside it. The
 * fixture resets global platform state and sends every address the box would open into the aperti
 * list. It also points the start-up executable path at a temporary file with a fixed modification
 * time, because the edition line shows that file's date. TearDown resets state again and restores
 * the Italian default locale, so a test that changes the locale does not leak into the next one.
 */
#include "base/avvio.h"
#include "base/impostazioni.h"
#include "base/ui/traduzione_qt.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "shell/ui/form_about.h"
#include "shell/ui/menu.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell;
using namespace shell::ui;

namespace {

class FormAbout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The reset comes first so that it cannot clear the hook and path set below.
        platform::resetAllState();
        // Link clicks are recorded here instead of launched, so tests can compare the exact URLs.
        serviziPrincipale().apriIndirizzo = [this](const QString& a) { aperti.append(a); };
        // The file's contents do not matter; only its modification time is read, to build the
        // day/month/year text of the Comments label.
        const QString eseguibile = m_dir.path() + u"/primanota"_s;
        ASSERT_TRUE(platform::writeTextLines(eseguibile, {u"x"_s}).ok);
        QFile f(eseguibile);
        // setFileTime needs an open handle with write access, hence ReadWrite.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2023, 5, 2), QTime(8, 0)),
                                  QFileDevice::FileModificationTime));
        base::statoAvvio().executablePath = eseguibile;
    }
    void TearDown() override
    {
        platform::resetAllState();
        // Some tests switch to the C locale; putting Italian back keeps the number grouping of
        // later tests predictable.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    }

    QTemporaryDir m_dir;
    // Each address passed to apriIndirizzo, in click order.
    QStringList aperti;
};

TEST_F(FormAbout, MemoryLinesInKilobytesWithTheThousandsSeparator)
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Worked numbers: 2 GiB is 2097152 kb; the available 512 MiB is 524288 kb, so occupied is
    // 2097152 − 524288 = 1572864 kb. Virtual: 3145728 kb available of 4194304 kb leaves 1048576 kb
    // occupied. Italian grouping writes the thousands with '.'.
    StatoMemoria m;
    m.totaleFisica = 2ULL * 1024 * 1024 * 1024;
    m.disponibileFisica = 512ULL * 1024 * 1024;
    m.totaleVirtuale = 4ULL * 1024 * 1024 * 1024;
    m.disponibileVirtuale = 3ULL * 1024 * 1024 * 1024;
    m.carico = 75;
    // Index 0 is the total with the load percentage, 1 is available and occupied physical memory,
    // 2 is available, total and occupied virtual memory.
    const std::array<QString, 3> t = TestiMemoria(m);
    EXPECT_EQ(t[0], u"Memoria: 2.097.152 kb  (usata 75 %)"_s);
    EXPECT_EQ(t[1], u"Disp. 524.288 kb occ 1.572.864 kb"_s);
    EXPECT_EQ(t[2], u"Virt d 3.145.728 kb t 4.194.304 kb  o 1.048.576 kb"_s);

    // Zero amounts are written as nothing, except the available physical memory.
    const std::array<QString, 3> zero = TestiMemoria(StatoMemoria{});
    EXPECT_EQ(zero[0], u"Memoria:  kb  (usata 0 %)"_s);
    EXPECT_EQ(zero[1], u"Disp. 0 kb occ  kb"_s);
    EXPECT_EQ(zero[2], u"Virt d  kb t  kb  o  kb"_s);
}

TEST_F(FormAbout, Issue19_MemoryIsGroupedTheItalianWayWhateverTheSessionLocale)
{
    // A session in English or C: the program's start-up makes Qt speak Italian.
    QLocale::setDefault(QLocale::c());
    base::ui::caricaTraduzioniQt(*qApp);
    TAboutBox box;
    box.riempi();
    // The pattern needs at least one ".ddd" group, so this relies on the machine reporting at
    // least 1000 kb of physical memory.
    const QRegularExpression italiano(u"^Memoria: \\d{1,3}(\\.\\d{3})+ kb  \\(usata \\d+ %\\)$"_s);
    EXPECT_TRUE(italiano.match(control<QLabel>(box, "Label5")->text()).hasMatch())
        << control<QLabel>(box, "Label5")->text().toStdString();
    // A ',' would mean the English or C grouping leaked through.
    EXPECT_FALSE(control<QLabel>(box, "Label5")->text().contains(u','));
}

TEST_F(FormAbout, MemoryOfThisMachineIsRead)
{
    // Real values vary from machine to machine, so only bounds are checked: a non-zero total,
    // available within the total, and load within 0–100.
    const StatoMemoria m = leggiStatoMemoria();
    EXPECT_GT(m.totaleFisica, 0u);
    EXPECT_LE(m.disponibileFisica, m.totaleFisica);
    EXPECT_GE(m.carico, 0);
    EXPECT_LE(m.carico, 100);
}

TEST_F(FormAbout, BoxShowsNameEditionDateAndLinks)
{
    TAboutBox box;
    box.riempi();
    EXPECT_EQ(box.windowTitle(), u"Versione"_s);
    EXPECT_EQ(control<QLabel>(box, "ProductName")->text(), u"Varidiro"_s);
    EXPECT_EQ(control<QLabel>(box, "Version")->text(), u"Versione 2"_s);
    // The date comes from the fixture's executable modification time.
    EXPECT_EQ(control<QLabel>(box, "Comments")->text(), u"Aggiornata al 02/05/2023"_s);
    EXPECT_EQ(control<QLabel>(box, "Label4")->text(), u"Per aggiornamenti visitate il sito:"_s);
    EXPECT_EQ(control<QLabel>(box, "Label_acq")->text(), u"Aggiornamenti online"_s);
    EXPECT_TRUE(control<QLabel>(box, "Label5")->text().startsWith(u"Memoria: "_s));
    // The box has a fixed size.
    EXPECT_EQ(box.size(), QSize(365, 413));
    // Without the help viewer the manual button does nothing, so it is off.
    EXPECT_FALSE(control<QPushButton>(box, "ButtonManuale")->isEnabled());

    // With a missing executable no date can be read: the prefix stays and the date part is empty.
    base::statoAvvio().executablePath = m_dir.path() + u"/manca"_s;
    box.riempi();
    EXPECT_EQ(control<QLabel>(box, "Comments")->text(), u"Aggiornata al "_s);
}

// "Chiudi" was centred in the room right of "Visualizza Manuale", not in the window.
TEST_F(FormAbout, Issue88_CloseIsCentredInTheWindowsWidth)
{
    TAboutBox box;
    box.riempi();
    box.show();
    QApplication::processEvents();
    const auto* chiudi = control<QPushButton>(box, "OKButton");
    // The button's centre is mapped into box coordinates; the 1-pixel tolerance absorbs the
    // rounding of odd widths.
    const int centro = chiudi->mapTo(&box, chiudi->rect().center()).x();
    EXPECT_LE(std::abs(centro - box.width() / 2), 1) << centro << " in " << box.width();
    // The manual button must end strictly before the close button starts, so centring does not
    // make them overlap.
    EXPECT_LT(control<QPushButton>(box, "ButtonManuale")->geometry().right(),
              chiudi->geometry().left());
}

TEST_F(FormAbout, LinksOpenTheSiteTheUpdatesPageAndASupportMail)
{
    base::impostazioni().sitoAssistenza = u"https://assistenza.test/"_s;
    base::impostazioni().indirizzoAggiornamenti = u"https://assistenza.test/aggiornamenti"_s;
    base::impostazioni().emailAssistenza = u"aiuto@assistenza.test"_s;
    // The studio heading contains '&', which has to be encoded in the mailto query for the subject
    // to decode back intact.
    statoNote().IntestazioneStudio[0] = u"Rossi & Figli"_s;
    TAboutBox box;
    box.riempi();
    box.show();
    // Label9 opens the site, Label_acq the updates page and Label8 the mail; the click order fixes
    // the order in aperti.
    QTest::mouseClick(control<QLabel>(box, "Label9"), Qt::LeftButton);
    QTest::mouseClick(control<QLabel>(box, "Label_acq"), Qt::LeftButton);
    QTest::mouseClick(control<QLabel>(box, "Label8"), Qt::LeftButton);
    ASSERT_EQ(aperti.size(), 3);
    EXPECT_EQ(aperti[0], IndirizzoSitoProduttore());
    EXPECT_EQ(aperti[1], IndirizzoPaginaAggiornamenti());
    const QUrl mail(aperti[2]);
    EXPECT_EQ(mail.scheme(), u"mailto"_s);
    EXPECT_EQ(mail.path(), IndirizzoEmailAssistenza());
    // FullyDecoded undoes the percent-encoding; the subject keeps its surrounding double quotes.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(u"subject"_s, QUrl::FullyDecoded),
              u"\"Richiesta Informazioni: Rossi & Figli\""_s);
}

TEST_F(FormAbout, DoubleClickOnTheMemoryLineShowsTheDetails)
{
    TAboutBox box;
    box.riempi();
    box.show();
    // The detail lines stay hidden until the memory line is double-clicked.
    EXPECT_FALSE(control<QLabel>(box, "Label6")->isVisible());
    QTest::mouseDClick(control<QLabel>(box, "Label5"), Qt::LeftButton);
    EXPECT_TRUE(control<QLabel>(box, "Label6")->isVisible());
    EXPECT_TRUE(control<QLabel>(box, "Label7")->isVisible());
    EXPECT_TRUE(control<QLabel>(box, "Label6")->text().startsWith(u"Disp. "_s));
}

TEST_F(FormAbout, CheckBoxDecidesWhetherTheBoxShowsAtStart)
{
    for (const bool mostra : {false, true}) {
        SCOPED_TRACE(mostra);
        // The stored flag is set to the opposite of the value the checkbox will get, so the
        // assertion only passes if closing the box writes the checkbox state back.
        base::ultima().MostraVersioneAvvioOk = !mostra;
        // ApriVersione blocks in the modal loop; a zero-delay timer runs inside that loop, finds
        // the box as the active modal widget and closes it with OK.
        QTimer::singleShot(0, [mostra] {
            auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            control<QCheckBox>(box, "CheckBox1")->setChecked(mostra);
            control<QPushButton>(box, "OKButton")->click();
        });
        ApriVersione();
        EXPECT_EQ(base::ultima().MostraVersioneAvvioOk, mostra);
    }
}

TEST_F(FormAbout, ManualButtonOpensTheManualAndClosesTheBox)
{
    int manuali = 0;
    // Installing the manual hook is what enables the manual button.
    serviziPrincipale().ApriManuale = [&manuali] { ++manuali; };
    TAboutBox box;
    box.riempi();
    ASSERT_TRUE(control<QPushButton>(box, "ButtonManuale")->isEnabled());
    box.show();
    control<QPushButton>(box, "ButtonManuale")->click();
    EXPECT_EQ(manuali, 1);
    EXPECT_FALSE(box.isVisible());
    // Opening the manual hides the box with a Rejected result, not Accepted.
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

}  // namespace

TEST_F(FormAbout, EnterClosesTheBoxWithoutOpeningTheManual)
{
    int manuali = 0;
    serviziPrincipale().ApriManuale = [&manuali] { ++manuali; };
    TAboutBox box;
    box.riempi();
    box.show();
    EXPECT_TRUE(control<QPushButton>(box, "OKButton")->isDefault());
    EXPECT_FALSE(control<QPushButton>(box, "ButtonManuale")->isDefault());
    // Return on the checkbox triggers the default button, which is OK, so the manual hook must not
    // run.
    QTest::keyClick(control<QCheckBox>(box, "CheckBox1"), Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(manuali, 0);
}

TEST_F(FormAbout, AddressesNotSetShowNoLinks)
{
    TAboutBox box;
    box.riempi();
    box.show();
    // With no addresses configured, the link labels and the heading above them are hidden while
    // the memory line stays visible.
    for (const char* nome : {"Label9", "Label4", "Label_acq", "Label8"})
        EXPECT_FALSE(control<QLabel>(box, nome)->isVisible()) << nome;
    EXPECT_TRUE(control<QLabel>(box, "Label5")->isVisible());

    // Setting only the mail address shows only the mail link; the site link stays hidden.
    base::impostazioni().emailAssistenza = u"aiuto@assistenza.test"_s;
    box.riempi();
    EXPECT_TRUE(control<QLabel>(box, "Label8")->isVisible());
    EXPECT_FALSE(control<QLabel>(box, "Label9")->isVisible());
    QTest::mouseClick(control<QLabel>(box, "Label8"), Qt::LeftButton);
    ASSERT_EQ(aperti.size(), 1);
    // Only the prefix is checked, because the subject query follows the address.
    EXPECT_TRUE(aperti[0].startsWith(u"mailto:aiuto@assistenza.test"_s));
}

// The logo of the box shown at start, and the program's icon in every size, carry the
// program's own initial.
TEST_F(FormAbout, Issue80_LogoAndIconShowTheProgramsInitial)
{
    TAboutBox box;
    box.riempi();
    const QImage logo = control<QLabel>(box, "ProgramIcon")->pixmap().toImage();
    // The images are compared pixel for pixel; a different initial must give a different image,
    // which shows that the letter is really drawn.
    EXPECT_EQ(logo, disegnaIconaProgramma(128, u"V"_s).toImage());
    EXPECT_NE(logo, disegnaIconaProgramma(128, u"B"_s).toImage());
    // Every icon size must match a fresh drawing at that size, not a scaled copy of another size.
    for (int lato : {16, 32, 48, 64, 128}) {
        SCOPED_TRACE(lato);
        EXPECT_EQ(iconaProgramma().pixmap(lato, lato).toImage(),
                  disegnaIconaProgramma(lato, u"V"_s).toImage());
    }
}
