/*
 * Exercises the configuration-name window TFormScNfil through report::ScegliConfigurazione, in
 * save mode and in select mode. Each test writes names into the data folder and arms
 * quandoApertoScnfil before it calls scegli. The order matters: scegli returns only when the modal
 * window closes, so the callback must already be queued to inspect the controls by object name and
 * click them. After the window closes, the test checks the returned path, the confirmation prompts
 * recorded in m_rec and the files left on disk. Settings such as the last saved name and the font
 * size carry over from one scegli call to the next within a test.
 */
#include "base/nomi_file.h"
#include "report/tabelle_fixture.h"
#include "report/ui/form_scnfil.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using report::ui::TFormScNfil;
using testsupport::control;

namespace {

// Runs azione on the window once it is open in its modal loop.
void quandoApertoScnfil(std::function<void(TFormScNfil&)> azione, int tentativi = 200)
{
    // The timer fires on the event loop that the modal loop keeps running, every 5 ms. With 200
    // retries, the helper gives up after about a second (201 tries × 5 ms). If no TFormScNfil ever
    // becomes the active modal widget, azione is never called.
    QTimer::singleShot(5, [azione, tentativi] {
        // qobject_cast yields null both when the window has not opened yet and when another modal
        // widget is active, and both cases fall through to the retry.
        if (auto* f = qobject_cast<TFormScNfil*>(QApplication::activeModalWidget())) {
            azione(*f);
            // A failed expectation must not leave the test waiting in the modal loop.
            if (f->isVisible())
                f->reject();
        } else if (tentativi > 0)
            quandoApertoScnfil(azione, tentativi - 1);
    });
}

// The fixture inherits writeBytes and m_rec from TabelleTest. m_rec.answers holds the replies
// given to confirmation prompts, with 1 meaning yes and 0 meaning no as the deletion cases show.
// m_rec.entries records the text of each prompt shown.
class FormScNfil : public tabelletest::TabelleTest {
protected:
    void SetUp() override
    {
        TabelleTest::SetUp();
        report::ui::installaFinestraConfigurazioni();
        // Every expected path in these tests is this folder string followed by a bare file name,
        // which is exactly how crea writes the files.
        m_cartella = base::cartelle().CartellaDati;
    }
    // The tests only look at which names exist, never at the content of the files.
    void crea(const QString& nome) { writeBytes(m_cartella + nome, "x\r\n"); }
    // The title "Bilancio" and the "dat" extension are fixed here. salva selects save mode, tipo
    // is the extension the listed names carry, and proposto is a name put forward when the window
    // opens.
    QString scegli(bool salva, const QString& tipo = u"~04"_s, bool standard = false,
                   const QString& proposto = QString())
    {
        return report::ScegliConfigurazione(u"Bilancio"_s, proposto, QString(), tipo, QString(),
                                            QString(), u"dat"_s, salva, standard, true);
    }

    QString m_cartella;
};

// The typed "saldi*24" is cleaned to "Saldi24": the asterisk is dropped and the initial is
// capitalised. It therefore matches the existing Saldi24.~04, so the overwrite prompt appears
// before the path is returned.
TEST_F(FormScNfil, Issue13SaveModeCleansTheTypedNameBeforeAskingToOverwrite)
{
    crea(u"Saldi24.~04"_s);
    // Replies yes to the single overwrite prompt, so the existing path is returned instead of an
    // empty string.
    m_rec.answers = {1};
    quandoApertoScnfil([](TFormScNfil& f) {
        EXPECT_EQ(f.windowTitle(), u"Bilancio"_s);
        EXPECT_EQ(control<QPushButton>(f, "BitBtn1")->text(), u"Memorizza"_s);
        EXPECT_FALSE(control<QGroupBox>(f, "GroupBox1")->isHidden());
        EXPECT_TRUE(control<QLabel>(f, "Label1")->isHidden());
        EXPECT_TRUE(control<QPushButton>(f, "Button_Load")->isHidden());
        EXPECT_TRUE(control<QPushButton>(f, "BitBtn1")->isHidden());  // no name yet
        EXPECT_EQ(control<QListWidget>(f, "ListBox1")->count(), 1);
        QTest::keyClicks(control<QLineEdit>(f, "Edit1"), u"saldi*24"_s);
        // Typing a first character into Edit1 is what reveals the save button.
        EXPECT_FALSE(control<QPushButton>(f, "BitBtn1")->isHidden());
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(true), m_cartella + u"Saldi24.~04"_s);
    ASSERT_EQ(m_rec.entries.size(), 1u);
    EXPECT_EQ(m_rec.entries[0].text, u"Confermi riscrittura\"Saldi24\""_s);
}

// A name typed with a folder or an extension is saved under its display form: the folder and
// the extension drop out before the name is cleaned.
TEST_F(FormScNfil, Issue98_ATypedFolderOrExtensionDropsOutOfTheSavedName)
{
    struct Caso {
        QString digitato;
        bool maiuscole;
        QString file;
    };
    // Case 2 drops the "vecchi/" folder and, with capitals on, lowers every letter after each
    // initial. Case 3 drops a backslash folder and ".bak" and, with capitals off, keeps "SALDI" as
    // typed.
    const std::vector<Caso> casi{
        {u"Prova Stampa.txt"_s, true, u"Prova Stampa.~04"_s},
        {u"vecchi/SALDI 2024"_s, true, u"Saldi 2024.~04"_s},
        {u"vecchi\\SALDI 2024.bak"_s, false, u"SALDI 2024.~04"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        // Set before each opening so that every case is cleaned by its own casing rule.
        base::ultima().NomiInizialiMaiuscoleOk = c.maiuscole;
        // c is captured by reference. The callback runs inside scegli on the next statement, while
        // c is still the current case.
        quandoApertoScnfil([&c](TFormScNfil& f) {
            QTest::keyClicks(control<QLineEdit>(f, "Edit1"), c.digitato);
            QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
        });
        EXPECT_EQ(scegli(true), m_cartella + c.file);
        // The stored last name is the display form without extension; for example,
        // completeBaseName of "Saldi 2024.~04" is "Saldi 2024".
        EXPECT_EQ(report::statoConfigurazioni().UltimoNomeConfigurazione,
                  QFileInfo(c.file).completeBaseName());
    }
}

TEST_F(FormScNfil, SelectModeWithOneNameStartsWithItChosen)
{
    // The file name is all capitals, yet the label below expects "Riepilogo", while the returned
    // path keeps the file's own casing.
    crea(u"RIEPILOGO.~06"_s);
    quandoApertoScnfil([](TFormScNfil& f) {
        EXPECT_EQ(control<QPushButton>(f, "BitBtn1")->text(), u"Seleziona"_s);
        EXPECT_TRUE(control<QGroupBox>(f, "GroupBox1")->isHidden());
        EXPECT_EQ(control<QLabel>(f, "Label1")->text(), u"Riepilogo"_s);
        // With a single name, row 0 is already chosen and the select button holds focus, so
        // confirming needs no click on the list.
        EXPECT_EQ(control<QListWidget>(f, "ListBox1")->currentRow(), 0);
        EXPECT_EQ(f.focusWidget(), control<QPushButton>(f, "BitBtn1"));
        EXPECT_FALSE(control<QPushButton>(f, "Button_Load")->isHidden());
        EXPECT_TRUE(control<QLineEdit>(f, "Edit2")->isHidden());  // one name: no search box
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(false, u"~06"_s, true), m_cartella + u"RIEPILOGO.~06"_s);
    // The last name is stored in display form, not in the file's casing.
    EXPECT_EQ(report::statoConfigurazioni().UltimoNomeConfigurazione, u"Riepilogo"_s);
}

TEST_F(FormScNfil, SearchAndDoubleClickChoose)
{
    // Four names sorted as Banca, Carta, Cassa, Posta, and the tab title counts them.
    for (const QString& n : {u"Banca.~04"_s, u"Cassa.~04"_s, u"Carta.~04"_s, u"Posta.~04"_s})
        crea(n);
    quandoApertoScnfil([](TFormScNfil& f) {
        EXPECT_EQ(control<QTabWidget>(f, "PageControl1")->tabText(0), u"Elenco (4)"_s);
        EXPECT_FALSE(control<QLineEdit>(f, "Edit2")->isHidden());
        // The search is a case-insensitive substring match: "ca" keeps Banca, Carta and Cassa (3)
        // and drops Posta. Adding "R" gives "caR", which leaves only Carta.
        QTest::keyClicks(control<QLineEdit>(f, "Edit2"), u"ca"_s);
        EXPECT_EQ(control<QListWidget>(f, "ListBox1")->count(), 3);
        EXPECT_EQ(control<QTabWidget>(f, "PageControl1")->tabText(0), u"Elenco (3)"_s);
        QTest::keyClicks(control<QLineEdit>(f, "Edit2"), u"R"_s);
        ASSERT_EQ(control<QListWidget>(f, "ListBox1")->count(), 1);
        const QRect r = control<QListWidget>(f, "ListBox1")
                            ->visualItemRect(control<QListWidget>(f, "ListBox1")->item(0));
        // A click first selects the row through the viewport, as a user would. The double click at
        // the same point then chooses the name and closes the window.
        QTest::mouseClick(control<QListWidget>(f, "ListBox1")->viewport(), Qt::LeftButton, {},
                          r.center());
        QTest::mouseDClick(control<QListWidget>(f, "ListBox1")->viewport(), Qt::LeftButton, {},
                           r.center());
    });
    EXPECT_EQ(scegli(false), m_cartella + u"Carta.~04"_s);
}

TEST_F(FormScNfil, DeletingTheThirdNameWithThePreviousOnes)
{
    // The list shows only the ~04 names, in alphabetical order: Alfa, Beta, Delta, Gamma. Each
    // .dat file shares a name with one of them.
    for (const QString& n : {u"Alfa.~04"_s, u"Alfa.dat"_s, u"Beta.~04"_s, u"Gamma.~04"_s,
                             u"Gamma.dat"_s, u"Delta.~04"_s})
        crea(n);
    m_rec.answers = {1};
    quandoApertoScnfil([](TFormScNfil& f) {
        // Row index 2 is the third row, Delta. The click is sent again after the page switch so
        // the highlighted row is set on the list page just before Button_canc is pressed.
        auto clicTerzo = [&f] {
            const QRect r = control<QListWidget>(f, "ListBox1")
                                ->visualItemRect(control<QListWidget>(f, "ListBox1")->item(2));
            QTest::mouseClick(control<QListWidget>(f, "ListBox1")->viewport(), Qt::LeftButton, {},
                              r.center());
        };
        clicTerzo();
        EXPECT_EQ(control<QLabel>(f, "Label1")->text(), u"Delta"_s);
        EXPECT_TRUE(
            control<QCheckBox>(f, "CheckBox2")->isHidden());  // asked to confirm each deletion
        control<QTabWidget>(f, "PageControl1")->setCurrentIndex(1);
        // Checking CheckBox1 on page 1 reveals CheckBox2. Checking CheckBox2 turns Button_canc
        // into a deletion of the highlighted row together with every row above it, as the tooltip
        // check confirms.
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox1"), Qt::LeftButton);
        ASSERT_FALSE(control<QCheckBox>(f, "CheckBox2")->isHidden());
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox2"), Qt::LeftButton);
        EXPECT_EQ(control<QPushButton>(f, "Button_canc")->toolTip(),
                  u"Cancella la riga evidenziata e tutte le righe che la precedono nella lista"_s);
        control<QTabWidget>(f, "PageControl1")->setCurrentIndex(0);
        clicTerzo();
        QTest::mouseClick(control<QPushButton>(f, "Button_canc"), Qt::LeftButton);
        // Alfa, Beta and Delta are gone in one batch, leaving Gamma as the current and only row.
        EXPECT_EQ(control<QListWidget>(f, "ListBox1")->count(), 1);
        EXPECT_EQ(control<QListWidget>(f, "ListBox1")->currentRow(), 0);
        EXPECT_EQ(control<QLabel>(f, "Label1")->text(), u"Gamma"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn3"), Qt::LeftButton);
    });
    // BitBtn3 closes without a choice, so scegli returns an empty string.
    EXPECT_EQ(scegli(false), QString());
    // A batch deletion asks once and gives the count of names, here 3.
    EXPECT_EQ(m_rec.entries.back().text, u"Confermi la cancellazione dei primi 3 elementi"_s);
    // The .dat file sharing a deleted name is removed as well, while Gamma.dat stays because Gamma
    // was kept.
    for (const char* n : {"Alfa.~04", "Alfa.dat", "Beta.~04", "Delta.~04"})
        EXPECT_FALSE(QFileInfo::exists(m_cartella + QString::fromLatin1(n))) << n;
    EXPECT_TRUE(QFileInfo::exists(m_cartella + u"Gamma.dat"_s));
}

TEST_F(FormScNfil, LastNameButtonOnlyForTheSameKind)
{
    quandoApertoScnfil([](TFormScNfil& f) {
        // No name has been saved yet in this test, so the last-name button has nothing to offer.
        EXPECT_TRUE(control<QToolButton>(f, "Button_Ultm")->isHidden());
        QTest::keyClicks(control<QLineEdit>(f, "Edit1"), u"Primo"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_FALSE(scegli(true).isEmpty());
    // The second opening of the same kind, ~04, shows the button, and the button refills Edit1
    // with "Primo".
    quandoApertoScnfil([](TFormScNfil& f) {
        EXPECT_FALSE(control<QToolButton>(f, "Button_Ultm")->isHidden());
        QTest::mouseClick(control<QToolButton>(f, "Button_Ultm"), Qt::LeftButton);
        EXPECT_EQ(control<QLineEdit>(f, "Edit1")->text(), u"Primo"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn3"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(true), QString());
    // Opening with kind ~06 hides the button again, because the name saved as ~04 does not apply
    // to it.
    quandoApertoScnfil([](TFormScNfil& f) {
        EXPECT_TRUE(control<QToolButton>(f, "Button_Ultm")->isHidden());
        // The helper's own reject only runs while the window is still visible, so it does nothing
        // after this call.
        f.reject();
    });
    EXPECT_EQ(scegli(true, u"~06"_s), QString());
}

TEST_F(FormScNfil, LowerCaseBoxAndFontSizeAreKept)
{
    // The stored size 99 is not applied: the list opens at 10 points, and one click on
    // SpeedButton1 brings it to 11, which is written back.
    base::ultima().CarattereConfigurazioni = 99;
    quandoApertoScnfil([](TFormScNfil& f) {
        EXPECT_EQ(control<QListWidget>(f, "ListBox1")->font().pointSize(), 10);
        QTest::mouseClick(control<QToolButton>(f, "SpeedButton1"), Qt::LeftButton);
        // Unchecking CheckBox3 turns initial capitals off, so the capitals typed are kept and the
        // setting is stored as false.
        control<QCheckBox>(f, "CheckBox3")->setChecked(false);
        QTest::keyClicks(control<QLineEdit>(f, "Edit1"), u"TUTTO MAIUSCOLO"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(true), m_cartella + u"TUTTO MAIUSCOLO.~04"_s);
    EXPECT_FALSE(base::ultima().NomiInizialiMaiuscoleOk);
    EXPECT_EQ(base::ultima().CarattereConfigurazioni, 11);
}

}  // namespace

namespace {

// The name follows the user's selection by keys as by mouse: "Seleziona" and "Cancella"
// act on the highlighted name, and a row Qt only makes current on focus is no choice.
TEST_F(FormScNfil, Issue87_TheChoiceFollowsTheKeysAndNeverARowQtMakesCurrent)
{
    // Sorted, the list is Alfa, Beta, Delta, Gamma.
    for (const QString& n : {u"Alfa.~04"_s, u"Beta.~04"_s, u"Gamma.~04"_s, u"Delta.~04"_s})
        crea(n);
    m_rec.answers = {1};
    quandoApertoScnfil([](TFormScNfil& f) {
        auto* lista = control<QListWidget>(f, "ListBox1");
        // Makes the dialog the active window so key presses and focus changes reach the list as
        // they would for a user.
        QApplication::setActiveWindow(&f);
        const QRect r = lista->visualItemRect(lista->item(0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(control<QLabel>(f, "Label1")->text(), u"Alfa"_s);
        QTest::keyClick(lista, Qt::Key_Down);  // Beta
        EXPECT_EQ(control<QLabel>(f, "Label1")->text(), u"Beta"_s);
        // Deleting Beta leaves Alfa, Delta, Gamma. The highlight stays on row 1, which is now
        // Delta, and one Down moves it to Gamma.
        QTest::mouseClick(control<QPushButton>(f, "Button_canc"), Qt::LeftButton);
        EXPECT_FALSE(QFileInfo::exists(base::cartelle().CartellaDati + u"Beta.~04"_s));
        ASSERT_EQ(lista->count(), 3);
        // After the deletion the highlighted name, Delta, is the one "Seleziona" takes.
        EXPECT_EQ(lista->selectedItems().value(0)->text(), u"Delta"_s);
        QTest::keyClick(lista, Qt::Key_Down);  // Gamma
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(false), m_cartella + u"Gamma.~04"_s);
    EXPECT_EQ(m_rec.entries.back().text, u"Confermi cancellazione \"Beta\""_s);

    // Save mode again: the name typed must survive the list taking focus.
    quandoApertoScnfil([](TFormScNfil& f) {
        auto* lista = control<QListWidget>(f, "ListBox1");
        QApplication::setActiveWindow(&f);
        QTest::keyClicks(control<QLineEdit>(f, "Edit1"), u"Nuovo"_s);
        lista->setFocus();
        // Delivers the pending focus events, during which Qt may make a row current; that row must
        // neither replace Edit1 nor reveal Button_canc.
        QApplication::processEvents();
        EXPECT_EQ(control<QLineEdit>(f, "Edit1")->text(), u"Nuovo"_s);
        EXPECT_TRUE(control<QPushButton>(f, "Button_canc")->isHidden());
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(true), m_cartella + u"Nuovo.~04"_s);
}

}  // namespace

namespace {

// With every command shown, the search box keeps room for its hint and the window its width.
TEST_F(FormScNfil, Issue88_TheSearchBoxKeepsItsRoomWithEveryCommandShown)
{
    // Every opening gets a long proposed name, which is the width pressure the assertions below
    // check against.
    for (const QString& n : {u"Alfa.~04"_s, u"Beta.~04"_s, u"Gamma.~04"_s})
        crea(n);
    for (const bool salva : {false, true}) {
        SCOPED_TRACE(salva);
        quandoApertoScnfil([salva](TFormScNfil& f) {
            auto* lista = control<QListWidget>(f, "ListBox1");
            const QRect r = lista->visualItemRect(lista->item(1));
            // Selecting a name is what shows the commands that act on a name, so all buttons are
            // visible at once.
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
            QApplication::processEvents();
            for (const char* nome : {"BitBtn1", "Button_canc", "BitBtn3"})
                EXPECT_TRUE(control<QPushButton>(f, nome)->isVisible()) << nome;
            EXPECT_EQ(control<QPushButton>(f, "Button_Load")->isVisible(), !salva);
            auto* cerca = control<QLineEdit>(f, "Edit2");
            ASSERT_TRUE(cerca->isVisible());
            // The search box must be wider than its "Cerca ..." hint plus a 12-pixel margin, and
            // the window must stay within 462 pixels.
            EXPECT_GT(cerca->width(), cerca->fontMetrics().horizontalAdvance(u"Cerca ..."_s) + 12);
            EXPECT_LE(f.width(), 462);
        });
        (void)scegli(salva, u"~04"_s, true, u"Una configurazione dal nome lungo"_s);
    }
}

}  // namespace

namespace {

// The window's height counts the " Nome " group whether it shows (save) or not (select), so a
// list of names opens as high in both modes.
TEST_F(FormScNfil, Issue98_TheHeightCountsTheNameGroupAlsoWhenHidden)
{
    // Eight names, enough for the list to set the window's height.
    for (int i = 1; i <= 8; ++i)
        crea(u"Conf"_s + QString::number(i) + u".~04"_s);
    std::vector<int> altezze;
    std::vector<bool> gruppo;
    for (const bool salva : {true, false}) {
        // Only measures; the helper then rejects the still visible window, so scegli returns
        // without a choice.
        quandoApertoScnfil([&](TFormScNfil& f) {
            altezze.push_back(f.height());
            gruppo.push_back(control<QGroupBox>(f, "GroupBox1")->isHidden());
        });
        (void)scegli(salva);
    }
    ASSERT_EQ(altezze.size(), 2u);
    EXPECT_EQ(gruppo, (std::vector<bool>{false, true}));
    // Save comes first, so altezze[0] is the height with the group shown, and the select-mode
    // height must equal it.
    EXPECT_GT(altezze[0], 270);
    EXPECT_EQ(altezze[1], altezze[0]);
}

}  // namespace

namespace {

// "Cancella" answered no changes nothing; in save mode a deletion never overwrites the name
// typed; in select mode the name follows the selection, never a deleted file.
TEST_F(FormScNfil, Issue109_CancellaKeepsTheTypedNameAndNoChangesNothing)
{
    struct Caso {
        const char* nome;
        bool salva;
        int risposta;
        QString nomeAtteso;
        bool betaResta;
        QString fileScelto;
    };
    // Each case answers the single deletion prompt for Beta. In save mode the typed "Mio Nome"
    // survives either answer. In select mode a yes moves the name to Alfa, the only one left, and
    // a no keeps Beta.
    const std::vector<Caso> casi = {
        {"save mode, no", true, 0, u"Mio Nome"_s, true, u"Mio Nome.~04"_s},
        {"save mode, yes", true, 1, u"Mio Nome"_s, false, u"Mio Nome.~04"_s},
        {"select mode, yes", false, 1, u"Alfa"_s, false, u"Alfa.~04"_s},
        {"select mode, no", false, 0, u"Beta"_s, true, u"Beta.~04"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Recreated every case because an earlier case may have deleted Beta.
        for (const QString& n : {u"Alfa.~04"_s, u"Beta.~04"_s})
            crea(n);
        // Removes the file an earlier save-mode case wrote, so the save never meets an existing
        // Mio Nome.~04 and never triggers a second prompt that the single queued answer would not
        // cover.
        base::CancellaFile(m_cartella + u"Mio Nome.~04"_s);
        m_rec.answers = {c.risposta};
        // Cleared so that front() is this case's deletion prompt and not one left from before.
        m_rec.entries.clear();
        quandoApertoScnfil([&c](TFormScNfil& f) {
            auto* lista = control<QListWidget>(f, "ListBox1");
            const QRect r = lista->visualItemRect(lista->item(1));
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
            // Clicking row 1 copies Beta into Edit1 in both modes.
            ASSERT_EQ(control<QLineEdit>(f, "Edit1")->text(), u"Beta"_s);
            if (c.salva) {
                control<QLineEdit>(f, "Edit1")->clear();
                QTest::keyClicks(control<QLineEdit>(f, "Edit1"), u"Mio Nome"_s);
            }
            QTest::mouseClick(control<QPushButton>(f, "Button_canc"), Qt::LeftButton);
            EXPECT_EQ(control<QLineEdit>(f, "Edit1")->text(), c.nomeAtteso);
            if (!c.salva) {
                EXPECT_EQ(control<QLabel>(f, "Label1")->text(), c.nomeAtteso);
            }
            // The count is 2 when Beta stays and 1 when only Alfa remains.
            EXPECT_EQ(lista->count(), c.betaResta ? 2 : 1);
            QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
        });
        EXPECT_EQ(scegli(c.salva), m_cartella + c.fileScelto);
        ASSERT_FALSE(m_rec.entries.empty());
        EXPECT_EQ(m_rec.entries.front().text, u"Confermi cancellazione \"Beta\""_s);
        EXPECT_EQ(QFileInfo::exists(m_cartella + u"Beta.~04"_s), c.betaResta);
    }
}

// A click on the name already selected makes it the name again, over what was typed.
TEST_F(FormScNfil, Issue109_AClickOnTheSelectedNameMakesItTheName)
{
    for (const QString& n : {u"Alfa.~04"_s, u"Beta.~04"_s})
        crea(n);
    m_rec.answers = {1};
    quandoApertoScnfil([](TFormScNfil& f) {
        auto* lista = control<QListWidget>(f, "ListBox1");
        const QRect r = lista->visualItemRect(lista->item(1));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(control<QLineEdit>(f, "Edit1")->text(), u"Beta"_s);
        control<QLineEdit>(f, "Edit1")->clear();
        QTest::keyClicks(control<QLineEdit>(f, "Edit1"), u"Nuovo"_s);
        // The click lands on the same point r, the row already selected, so the selection does not
        // change, yet the name is still replaced.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(control<QLineEdit>(f, "Edit1")->text(), u"Beta"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(true), m_cartella + u"Beta.~04"_s);
    ASSERT_EQ(m_rec.entries.size(), 1u);
    // The answer queued above confirms overwriting Beta.
    EXPECT_EQ(m_rec.entries[0].text, u"Confermi riscrittura\"Beta\""_s);
}

}  // namespace
