/*
 * GoogleTest UI tests that drive the movement-code editor (TFormpCodMov) and the code chooser
 * (TFormpScCmov) through their real widgets. Each test writes a codes file for the active account
 * through the CassaTest fixture, opens a form, and acts on it with clicks, keys or direct slot
 * calls. It then checks the grid contents, the bytes written back and the messages that m_rec
 * records in place of real dialogs. Modal windows opened from a click are driven either by
 * CopioneModale scripts, matched by object name and taken in order, or by QTimer::singleShot(0)
 * callbacks that run once the modal loop has started. Settings, folders, ultima, search state and
 * service hooks are process-wide, so tests that change them set them again or put them back.
 */
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/ultima.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/editor_codici.h"
#include "cashbook/gruppi_codici.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/installa.h"
#include "frase_test.h"
#include "platform/text_file.h"
#include "report/scelta_file.h"
#include "report/ui/installa.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "shell/posizione_finestre.h"
#include "shell/ricerca_frase.h"
#include "support/tab_order.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Fixture with two accounts whose active one is Cassa, so every test's codes file is that
// account's.
class FormCodMovTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        // The list alternates account code and name, giving Cassa and Banca; the combo box in the
        // account-switch test lists these names.
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
        // Account 1 becomes Cassa, so the editor opens on CodCassa.cmv; CodBanca.cmv plays the
        // other account in later tests.
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
    }
    // Path of the active account's codes file inside the accounts folder, as conti() builds it.
    QString file() const { return conti(u"CodCassa.cmv"_s); }
};

TEST_F(FormCodMovTest, TypedCodesAreCompletedAndFileRoundTrips)
{
    // A codes file is pairs of CRLF lines, code then description; E codes land in the income grid,
    // U and X codes in the expense grid, as the X0001 check below shows.
    const QByteArray originale = "E0001\r\nVendite\r\nU0001\r\nSpese\r\nX0001\r\nNota\r\n";
    writeBytes(file(), originale);
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    QApplication::setActiveWindow(&f);
    // Key clicks go to the focus widget, which only counts once the window is active, hence the
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTableWidget* e = f.grigliaEntrate();
    EXPECT_EQ(e->item(0, 0)->text(), u"E0001"_s);
    EXPECT_EQ(f.grigliaUscite()->item(1, 0)->text(), u"X0001"_s);

    // "e" in the next free row of the income grid, then Enter.
    e->setFocus();
    // Row 1 is the first free row after E0001.
    e->setCurrentCell(1, 0);
    // The first key opens the cell editor, so Enter is sent to whatever widget has focus then, not
    // to the grid.
    QTest::keyClicks(e, u"e"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // "e" is completed to the next free income number, E0001 → E0002, and the cursor moves on to
    // the description column.
    EXPECT_EQ(e->item(1, 0)->text(), u"E0002"_s);
    EXPECT_EQ(e->currentColumn(), 1);
    EXPECT_TRUE(f.modificato());
    // BitBtn1 saves and closes; salvato() reports whether the write succeeded.
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_TRUE(f.salvato());
    // The saved file keeps grid order, income first; the new code with no description writes an
    // empty line.
    EXPECT_EQ(readBytes(file()),
              QByteArray("E0001\r\nVendite\r\nE0002\r\n\r\nU0001\r\nSpese\r\nX0001\r\nNota\r\n"));
}

TEST_F(FormCodMovTest, Issue84_PrintoutIsTheGridsTableAndParametriChoosesItsColumns)
{
    writeBytes(file(), "E0001\r\nVendite\r\nE0002\r\nAffitti attivi\r\nU0001\r\nSpese\r\n");
    // Registers the report windows so ToolButton5 opens the print preview (FormAnteprimaSt).
    report::ui::installa();
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    QStringList testi;
    QStringList colonneOfferte;
    const auto leggiEd = [&testi](QWidget* w) {
        testi << w->findChild<QTextEdit*>(u"Editor"_s)->toPlainText();
    };
    // Three steps in order: the preview is read and sent to Parametri, Parametri drops the first
    // column, then the preview that follows is read and closed.
    testreport::CopioneModale copione(
        {{u"FormAnteprimaSt"_s,
          [&leggiEd](QWidget* w) {
              leggiEd(w);
              w->findChild<QPushButton*>(u"BitBtn3"_s)->click();  // "Parametri"
          }},
         {u"FormAnStParametri"_s,
          [&colonneOfferte](QWidget* w) {
              auto* lista = w->findChild<QListWidget*>(u"CheckListBox1"_s);
              for (int i = 0; i < lista->count(); ++i)
                  colonneOfferte << lista->item(i)->text();
              // Item 0 is "Codice", as colonneOfferte shows; unchecking it leaves the description
              // alone.
              lista->item(0)->setCheckState(Qt::Unchecked);  // no "Codice"
              w->findChild<QPushButton*>(u"BitBtnOk"_s)->click();
          }},
         {u"FormAnteprimaSt"_s, [&leggiEd](QWidget* w) {
              leggiEd(w);
              w->findChild<QPushButton*>(u"BitBtnEsci"_s)->click();
          }}});
    f.findChild<QToolButton*>(u"ToolButton5"_s)->click();
    ASSERT_TRUE(copione.finito());
    ASSERT_EQ(testi.size(), 2);
    // The parameters list offers the income grid's two headings.
    EXPECT_EQ(colonneOfferte, (QStringList{u"Codice"_s, u"Descrizione Entrate"_s}));
    // Both grids, each under its name with its headings between rule lines.
    QStringList righe;
    // Lines are trimmed so the checks do not depend on the preview's indentation.
    for (const QString& r : testi[0].split(u'\n'))
        righe << r.trimmed();
    const qsizetype entrate = righe.indexOf(u"Entrate"_s);
    // At least two lines come before the "Entrate" title, followed by a rule, the headings,
    // another rule, the rows and a closing rule.
    ASSERT_GE(entrate, 2) << testi[0].toStdString();
    EXPECT_TRUE(righe.value(entrate + 1).startsWith(u"___"_s)) << testi[0].toStdString();
    EXPECT_EQ(righe.value(entrate + 2), u"Codice Descrizione Entrate"_s);
    EXPECT_TRUE(righe.value(entrate + 3).startsWith(u"___"_s));
    // Code and description are separated by two spaces in the printed table.
    EXPECT_EQ(righe.value(entrate + 4), u"E0001  Vendite"_s);
    EXPECT_EQ(righe.value(entrate + 5), u"E0002  Affitti attivi"_s);
    EXPECT_TRUE(righe.value(entrate + 6).startsWith(u"___"_s));
    EXPECT_TRUE(righe.contains(u"Uscite"_s));
    EXPECT_TRUE(testi[0].contains(u"Descrizione Uscite"_s));
    // Without "Codice" the columns chosen are the descriptions alone.
    EXPECT_FALSE(testi[1].contains(u"E0001"_s));
    EXPECT_TRUE(testi[1].contains(u"Affitti attivi"_s));
    EXPECT_TRUE(testi[1].contains(u"Spese"_s));
    f.close();
}

TEST_F(FormCodMovTest, Issue87_RowCommandsActOnTheGridTheUserReachedWithTheKeys)
{
    writeBytes(file(), "E0001\r\nVendite\r\nU0001\r\nSpese\r\nX0001\r\nNota\r\n");
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    QApplication::setActiveWindow(&f);
    QTableWidget* u = f.grigliaUscite();
    // The income grid had the click; the user goes to the expense grid's second row by keys.
    QTest::mouseClick(
        f.grigliaEntrate()->viewport(), Qt::LeftButton, {},
        f.grigliaEntrate()->visualRect(f.grigliaEntrate()->model()->index(0, 1)).center());
    u->setFocus();
    u->setCurrentCell(0, 0);
    QTest::keyClick(u, Qt::Key_Down);
    ASSERT_EQ(u->currentRow(), 1);
    // ToolButton7 (Cancella Riga) must act on the grid and row reached by keyboard: expense row 1,
    // which held X0001.
    f.findChild<QToolButton*>(u"ToolButton7"_s)->click();
    EXPECT_EQ(u->item(1, 0)->text(), QString()) << "the row the keys reached is emptied";
    EXPECT_EQ(f.grigliaEntrate()->item(0, 0)->text(), u"E0001"_s) << "not the clicked one";
}
TEST_F(FormCodMovTest, FailedSaveKeepsTheEditorOpen)
{
    writeBytes(file(), "E0001\r\nVendite\r\n");
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    const QString cartella = base::cartelle().CartellaContiPN;
    // A missing subfolder as accounts folder makes the write fail; the folder is put back
    // afterwards because cartelle() is shared by every test.
    base::cartelle().CartellaContiPN = cartella + u"manca/"_s;
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_FALSE(f.salvato());
    EXPECT_TRUE(f.isVisible());
    // The error is recorded by m_rec rather than shown, and the form stays visible.
    EXPECT_TRUE(m_rec.texts().contains(u"Errore: Nel salvataggio codici movimento"_s));
    base::cartelle().CartellaContiPN = cartella;
    f.hide();
}

// "Gruppi", "Esporta nella tabella codici", "Salva ed Esci" rewrote the codes file from the
// tree, and the editor's OK then wrote its old grids back over it: it now reloads them whenever
// the file was rewritten, however the tree was closed.
TEST_F(FormCodMovTest, Issue87_CodesExportedFromTheTreeAreNotUndoneByOK)
{
    // With codes management mode 2, ToolButton11 opens the FormRicCat tree that the script below
    // drives.
    base::impostazioni().GestioneCodiciMov = 2;
    writeBytes(file(), "E0001\r\nVecchio\r\n");
    // The groups file nests items by tab depth, with one number|name per line.
    writeBytes(cashbook::NomeFileGruppi(false, 0),
               "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    // The one queued answer is the Si that lets the editor drop E0001.
    m_rec.answers = {base::RispostaSi};  // E0001, which the tree lacks, is given up
    testreport::CopioneModale copione({{u"FormRicCat"_s, [](QWidget* w) {
                                            w->findChild<QCheckBox*>(u"CheckBox1"_s)->click();
                                            // click() toggles, so CheckBox3 is only clicked when
                                            // it is not already checked; clicking a checked box
                                            // would turn the export off.
                                            auto* esporta =
                                                w->findChild<QCheckBox*>(u"CheckBox3"_s);
                                            if (!esporta->isChecked())
                                                esporta->click();
                                            w->findChild<QPushButton*>(u"Button_Sav"_s)->click();
                                        }}});
    f.findChild<QToolButton*>(u"ToolButton11"_s)->click();
    ASSERT_TRUE(copione.finito());
    const QByteArray esportati = readBytes(file());
    ASSERT_FALSE(esportati.contains("Vecchio")) << esportati.toStdString();
    // The grid shows the code the tree exported, not E0001, so the editor reloaded after the file
    // was rewritten.
    EXPECT_EQ(f.grigliaEntrate()->item(0, 0)->text(), u"E1201"_s) << esportati.toStdString();
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_TRUE(f.salvato());
    // OK writes back exactly the exported bytes, leaving the tree's output in place.
    EXPECT_EQ(readBytes(file()), esportati);
}

// "Si" to "Salvare le modifiche" when changing account, with a save that fails, switched
// account and threw the edits away: the editor now stays on its account with its edits.
TEST_F(FormCodMovTest, Issue87_AFailedSaveOnChangingAccountKeepsTheAccountAndTheEdits)
{
    writeBytes(file(), "E0001\r\nVendite\r\n");
    writeBytes(conti(u"CodBanca.cmv"_s), "E0001\r\nBonifici\r\n");
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    // Editing an item's text alone is followed by the row delete, which sets the modified flag.
    f.grigliaEntrate()->item(0, 1)->setText(u"Vendite al banco"_s);
    f.ToolButton7Click();  // "Cancella Riga " on row 1 of the last grid sets the flag
    // Row 0 is refilled with the edited text, so the editor holds an unsaved edit with the flag
    // set.
    f.grigliaEntrate()->item(0, 0)->setText(u"E0001"_s);
    f.grigliaEntrate()->item(0, 1)->setText(u"Vendite al banco"_s);
    ASSERT_TRUE(f.modificato());
    const QString cartella = base::cartelle().CartellaContiPN;
    base::cartelle().CartellaContiPN = cartella + u"manca/"_s;
    // Answer 1 to the "Salvare le modifiche" question raised by the account switch.
    m_rec.answers = {1};
    auto* conti = f.findChild<QComboBox*>(u"ComboBox1"_s);
    conti->setCurrentIndex(conti->findText(u"Banca"_s));
    // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
    emit conti->activated(conti->currentIndex());
    // The folder is put back only after the failed save, before the checks read state.
    base::cartelle().CartellaContiPN = cartella;
    EXPECT_TRUE(m_rec.texts().contains(u"Errore: Nel salvataggio codici movimento"_s));
    // Combo box, active account, grid text and flags all still show Cassa and its edits.
    EXPECT_EQ(conti->currentText(), u"Cassa"_s);
    EXPECT_EQ(cashbook::contoAttivo().descrizione, u"Cassa"_s);
    EXPECT_EQ(f.grigliaEntrate()->item(0, 1)->text(), u"Vendite al banco"_s);
    EXPECT_TRUE(f.modificato());
    EXPECT_FALSE(f.salvato());
    f.hide();
}

TEST_F(FormCodMovTest, ImportAppendsAnotherAccountsCodes)
{
    writeBytes(file(), "E0001\r\nA\r\n");
    writeBytes(conti(u"CodBanca.cmv"_s), "E0001\r\nB\r\nU0005\r\nC\r\n");
    cashbook::ui::TFormpCodMov f(true);
    // scegliFile replaces the file chooser; ToolButton12Click appends the chosen file's codes to
    // the grids.
    f.scegliFile = [this] { return conti(u"CodBanca.cmv"_s); };
    f.ToolButton12Click();
    f.BitBtn1Click();
    // Appending keeps the duplicate E0001 pair in the file and reports it once as a duplicate.
    EXPECT_EQ(readBytes(file()), QByteArray("E0001\r\nA\r\nE0001\r\nB\r\nU0005\r\nC\r\n"));
    EXPECT_EQ(m_rec.texts().filter(u"Codice \"E0001\" duplicato"_s).size(), 1);
}

TEST_F(FormCodMovTest, ChooserGivesTheCodeOfTheCurrentRow)
{
    writeBytes(file(), "E0001\r\nVendite\r\nU0001\r\nSpese\r\n");
    // A zero timer runs once ScegliCodice has entered its modal loop, so the chooser is the active
    // modal widget.
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<cashbook::ui::TFormpScCmov*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        // With these arguments the group button is hidden.
        EXPECT_TRUE(f->findChild<QPushButton*>(u"Button_Grp"_s)->isHidden());
        f->grigliaUscite()->setCurrentCell(0, 0);
        // setCurrentCell does not emit cellClicked, so the click is emitted to make the chooser
        // take that row.
        emit f->grigliaUscite()->cellClicked(0, 0);
        f->BitBtn1Click();
    });
    QString codice;
    // ScegliCodice returns true when a code was chosen and puts it in codice; the chosen
    // description stays in statoSceltaCodice().
    EXPECT_TRUE(cashbook::ui::ScegliCodice(false, true, false, codice));
    EXPECT_EQ(codice, u"U0001"_s);
    EXPECT_EQ(cashbook::ui::statoSceltaCodice().DescrizioneCodiceScelto, u"Spese"_s);
}

// The order by description was a setting no file held: lost at every restart, so the codes
// always came by code. It is kept on line 261 of the workstation's state file.
TEST_F(FormCodMovTest, Issue89_OrderByDescriptionIsKeptAcrossARestart)
{
    // By description Affitti comes before Vendite and Banca before Spese, so the grids read E0002,
    // E0001 and U0002, U0001; by code they are in numeric order.
    writeBytes(file(),
               "E0001\r\nVendite\r\nE0002\r\nAffitti\r\nU0001\r\nSpese\r\nU0002\r\nBanca\r\n");
    struct Caso {
        bool perDescrizione;
        QString riga261;
        QStringList entrate;
        QStringList uscite;
    };
    const std::vector<Caso> casi{
        {true, u"1"_s, {u"E0002"_s, u"E0001"_s}, {u"U0002"_s, u"U0001"_s}},
        {false, QString(), {u"E0001"_s, u"E0002"_s}, {u"U0001"_s, u"U0002"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.perDescrizione);
        // Defaults first, so the written file differs only by the flag under test.
        base::ImpostaDefaultUltima();
        base::ultima().OrdinaCodiciDescrOk = c.perDescrizione;
        ASSERT_TRUE(base::ScriviUltima());
        // Two restarts: read at start, written back at shut-down.
        for (int avvio = 0; avvio < 2; ++avvio) {
            // Clearing memory before each read means only the file carries the flag into
            // LeggiUltima.
            base::ultima() = {};
            base::LeggiUltima();
            ASSERT_TRUE(base::ScriviUltima());
        }
        QStringList righe;
        ASSERT_TRUE(platform::readTextLines(base::PercorsoUltima(), righe).ok);
        // value(260) is the 261st line counting from zero; past the end it gives an empty QString,
        // so the false case holds whether the line is blank or missing.
        EXPECT_EQ(righe.value(260), c.riga261);

        QStringList entrate;
        QStringList uscite;
        // Reads the first two codes of each grid from the open chooser, then closes it.
        QTimer::singleShot(0, [&entrate, &uscite] {
            auto* f = qobject_cast<cashbook::ui::TFormpScCmov*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            for (int r = 0; r < 2; ++r) {
                entrate << f->grigliaEntrate()->item(r, 0)->text();
                uscite << f->grigliaUscite()->item(r, 0)->text();
            }
            f->BitBtn1Click();
        });
        QString codice;
        (void)cashbook::ui::ScegliCodice(false, true, false, codice);
        EXPECT_EQ(entrate, c.entrate);
        EXPECT_EQ(uscite, c.uscite);
    }
}

// One search step: the button clicked, the phrase typed when it asks one, where the hit
// must be (grid row from 1, column) or no hit.
struct PassoRicerca {
    const char* pulsante;
    const char* frase;
    bool uscite;
    int riga;
    int colonna;
    bool trovata;
};

// For the search test's file: "vendite" matches Vendite at income row 1 and Vendite estero at row
// 2, then nothing. In the expense grid it matches Nota vendite (X0001) at row 2. "e0001" finds
// nothing there, since E0001 is in the other grid. Matching ignores case.
const std::vector<PassoRicerca> passiRicerca = {
    {"Button_trovE", "vendite", false, 1, 1, true}, {"Button_succE", nullptr, false, 2, 1, true},
    {"Button_succE", nullptr, false, 0, 0, false},  {"Button_trovU", "vendite", true, 2, 1, true},
    {"Button_trovU", "e0001", true, 0, 0, false},
};

// Runs every step on a window whose grids are passed in, so the editor and the chooser share one
// script.
void percorriRicerca(QWidget* finestra, QTableWidget* entrate, QTableWidget* uscite)
{
    for (const PassoRicerca& p : passiRicerca) {
        SCOPED_TRACE(p.pulsante + std::string(" ") + (p.frase ? p.frase : ""));
        if (p.frase)
            cassatest::rispondiFrase(QString::fromLatin1(p.frase));
        finestra->findChild<QPushButton*>(QString::fromLatin1(p.pulsante))->click();
        const shell::StatoRicercaFrase& r = shell::statoRicercaFrase();
        // No hit leaves row and column at -1 in the shared search state.
        EXPECT_EQ(r.rigaTrovata, p.trovata ? p.riga : -1);
        EXPECT_EQ(r.colonnaTrovata, p.trovata ? p.colonna : -1);
        // Builds Button_succE or Button_succU, whose enabled state follows whether the last step
        // found something.
        const QString succ = u"Button_succ"_s + (p.uscite ? u'U' : u'E');
        EXPECT_EQ(finestra->findChild<QPushButton*>(succ)->isEnabled(), p.trovata);
        if (p.trovata) {
            // Steps count rows from 1 while currentRow counts from 0.
            EXPECT_EQ((p.uscite ? uscite : entrate)->currentRow(), p.riga - 1);
        }
    }
}

TEST_F(FormCodMovTest, PhraseSearchInEachGridOfTheEditorAndOfTheChooser)
{
    writeBytes(file(),
               "E0001\r\nVendite\r\nE0002\r\nVendite estero\r\nU0001\r\nSpese\r\n"
               "X0001\r\nNota vendite\r\n");
    {
        // The search state is global, so it is cleared before each window.
        shell::statoRicercaFrase() = {};
        cashbook::ui::TFormpCodMov f(true);
        f.show();
        percorriRicerca(&f, f.grigliaEntrate(), f.grigliaUscite());
        // A click on a grid forgets the found cell.
        cassatest::rispondiFrase(u"spese"_s);
        f.Button_trovUClick();
        EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, 1);
        emit f.grigliaEntrate()->cellClicked(0, 0);
        EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, -1);
        EXPECT_FALSE(f.modificato());
    }
    {
        shell::statoRicercaFrase() = {};
        // The chooser does not fill its grids on construction; caricaCodici must run before the
        // search.
        cashbook::ui::TFormpScCmov f(false, false);
        f.caricaCodici();
        f.show();
        percorriRicerca(&f, f.grigliaEntrate(), f.grigliaUscite());
    }
}

}  // namespace

namespace {

// The codes folder, given relative as ".Codici\\", must resolve against CartellaDati when the file
// dialog opens.
TEST_F(FormCodMovTest, Issue19_CopyFromOpensInTheCodesFolderEvenWhenItIsSetRelative)
{
    // The codes folder given as the settings files write it: relative to the data folder.
    QDir().mkpath(base::cartelle().CartellaDati + u"Codici"_s);
    base::cartelle().CartellaContiPN = u".Codici\\"_s;
    const QString cartella = base::cartelle().CartellaDati + u"Codici"_s;
    writeBytes(cartella + u"/CodCassa.cmv"_s, "E0001\r\nVendite\r\n");
    report::ui::installa();  // the program's file chooser
    cashbook::ui::TFormpCodMov f(false);
    f.show();
    QString vista;
    QTimer attesa;
    // The dialog opens inside the click's modal loop, so a 5 ms timer polls for it, records its
    // folder and cancels it.
    attesa.setInterval(5);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        attesa.stop();
        vista = d->directory().absolutePath();
        d->reject();
    });
    attesa.start();
    f.findChild<QToolButton*>(u"ToolButton3"_s)->click();
    EXPECT_EQ(vista.toStdString(), QDir(cartella).absolutePath().toStdString());
    // Cancelling the copy leaves the codes loaded at opening.
    EXPECT_EQ(f.grigliaEntrate()->item(0, 0)->text(), u"E0001"_s);
}

// "Copia da ..." used a bare file dialog: it goes through the program's chooser, for ".cmv"
// files, and the name chosen gets that extension.
TEST_F(FormCodMovTest, Issue89_CopyFromChoosesThroughTheProgramsChooser)
{
    writeBytes(file(), "E0001\r\nA\r\n");
    writeBytes(conti(u"CodBanca.cmv"_s), "E0009\r\nB\r\n");
    std::vector<report::RichiestaFile> richieste;
    // dialogoFile replaces the program's chooser and returns a name with no extension; the loaded
    // E0009 shows that ".cmv" was added.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        richieste.push_back(r);
        return conti(u"CodBanca"_s);
    };
    cashbook::ui::TFormpCodMov f(true);
    f.findChild<QToolButton*>(u"ToolButton3"_s)->click();
    // Cleared so later tests use the real chooser again.
    report::serviziFile().dialogoFile = nullptr;
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].titolo, u"Copia da ..."_s);
    EXPECT_TRUE(richieste[0].filtro.contains(u"*.cmv"_s)) << richieste[0].filtro.toStdString();
    EXPECT_EQ(f.grigliaEntrate()->item(0, 0)->text(), u"E0009"_s);
}

TEST_F(FormCodMovTest, Issue19_GridsShareTheHeightByTheirNumbersOfCodes)
{
    struct Caso {
        int entrate;
        int uscite;
    };
    // The income grid's share of the height is (entrate+1)/(entrate+uscite+2): {1,10} gives 2/13 ≈
    // 0.15, {10,1} gives 11/13 ≈ 0.85, {4,4} gives 0.5.
    for (const Caso& c : std::vector<Caso>{{1, 10}, {10, 1}, {4, 4}}) {
        SCOPED_TRACE(std::to_string(c.entrate) + " " + std::to_string(c.uscite));
        QByteArray codici;
        for (int i = 1; i <= c.entrate; ++i)
            codici += "E000" + QByteArray::number(i) + "\r\nEntrata\r\n";
        for (int i = 1; i <= c.uscite; ++i)
            codici += "U00" + QByteArray::number(10 + i) + "\r\nUscita\r\n";
        writeBytes(file(), codici);
        cashbook::ui::TFormpCodMov f(true);
        // A fixed size so the ratio is measured on a laid-out window.
        f.resize(640, 700);
        f.show();
        QCoreApplication::processEvents();
        const double he = f.grigliaEntrate()->height();
        const double hu = f.grigliaUscite()->height();
        const double atteso = (c.entrate + 1.0) / (c.entrate + c.uscite + 2.0);
        EXPECT_NEAR(he / (he + hu), atteso, 0.03);
        // The help button is there, disabled while no help viewer exists.
        auto* aiuto = f.findChild<QPushButton*>(u"BitBtn3"_s);
        ASSERT_NE(aiuto, nullptr);
        EXPECT_EQ(aiuto->text(), u"Help"_s);
        EXPECT_FALSE(aiuto->isEnabled());
    }
}

TEST_F(FormCodMovTest, TabFollowsTheRowsOfTheEditorAndOfTheChooser)
{
    writeBytes(file(), "E0001\r\nVendite\r\nU0001\r\nSpese\r\n");
    // Both hooks are set so the buttons that depend on them (ToolButton4, BitBtn3) are enabled and
    // take part in the tab chain.
    shell::serviziPrincipale().ApriModificaRapida = [](const QString&, bool, int, QString&) {};
    shell::statoFinestre().apriPaginaHelp = [](const QString&) {};
    struct Caso {
        const char* da;
        std::vector<std::string> attesi;
    };
    {
        cashbook::ui::TFormpCodMov f(true);
        f.show();
        for (const Caso& c : {Caso{"ToolButton7",
                                   {"ToolButton3", "ToolButton12", "ToolButton9", "ToolButton10",
                                    "ToolButton5", "ToolButton4", "ComboBox1", "StringGrid1e"}},
                              Caso{"Button_trovE",
                                   {"Button_trovU", "CheckBoxStampaE", "CheckBoxStampaU", "BitBtn1",
                                    "BitBtn2", "BitBtn3"}}}) {
            SCOPED_TRACE(c.da);
            QWidget* da = f.findChild<QWidget*>(QString::fromLatin1(c.da));
            ASSERT_NE(da, nullptr);
            // tabWalk presses Tab the given number of times from da and returns the object names
            // reached.
            EXPECT_EQ(testsupport::tabWalk(da, int(c.attesi.size())), c.attesi);
        }
    }
    {
        cashbook::ui::TFormpScCmov f(true, false);
        f.caricaCodici();
        f.show();
        // The chooser opens with focus on the income grid.
        EXPECT_EQ(f.focusWidget(), f.grigliaEntrate());
        EXPECT_EQ(testsupport::tabWalk(f.findChild<QWidget*>(u"Button_trovE"_s), 5),
                  (std::vector<std::string>{"Button_trovU", "BitBtn4", "BitBtn1", "BitBtn2",
                                            "StringGrid1e"}));
    }
}

TEST_F(FormCodMovTest, EnterOnAPrintTickNeitherSavesNorCloses)
{
    const QByteArray originale = "E0001\r\nVendite\r\nU0001\r\nSpese\r\n";
    writeBytes(file(), originale);
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.grigliaEntrate()->item(0, 1)->setText(u"Vendite al banco"_s);
    auto* spunta = f.findChild<QCheckBox*>(u"CheckBoxStampaE"_s);
    spunta->setFocus();
    // Enter on the print checkbox must not trigger the default button: the form stays open and the
    // file keeps its old bytes despite the edit.
    QTest::keyClick(spunta, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(readBytes(file()), originale);
}

TEST_F(FormCodMovTest, SearchAndHelpButtonsNeverTakeEnter)
{
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    for (const char* nome :
         {"Button_trovE", "Button_succE", "Button_trovU", "Button_succU", "BitBtn3"}) {
        SCOPED_TRACE(nome);
        // None of these buttons may be the dialog's default, which Enter would press.
        EXPECT_FALSE(f.findChild<QPushButton*>(QString::fromLatin1(nome))->isDefault());
    }
}

}  // namespace

TEST_F(FormCodMovTest, DaAOpensTheBulkChangeOnTheCurrentCodeAndTakesItsNewCode)
{
    writeBytes(file(), "E0001\r\nVendite\r\nU0001\r\nSpese\r\n");
    // The services are copied so the hook can be put back once the form is gone.
    const shell::ServiziPrincipale prima = shell::serviziPrincipale();
    QStringList chiamate;
    shell::serviziPrincipale().ApriModificaRapida = [&](const QString& codice, bool chiediConto,
                                                        int modo, QString& risultato) {
        chiamate << codice + u' ' + QString::number(chiediConto) + u' ' + QString::number(modo);
        risultato = u"E0009"_s;
    };
    {
        cashbook::ui::TFormpCodMov f(true);
        f.show();
        f.grigliaEntrate()->setCurrentCell(0, 0);
        f.findChild<QToolButton*>(u"ToolButton4"_s)->click();
        // ToolButton4 passes the current code with chiediConto true and mode 1, and writes the
        // returned code into the cell, marking the codes changed.
        EXPECT_EQ(chiamate, QStringList{u"E0001 1 1"_s});
        EXPECT_EQ(f.grigliaEntrate()->item(0, 0)->text(), u"E0009"_s);
        EXPECT_TRUE(f.modificato());
    }
    shell::serviziPrincipale() = prima;
}

namespace {

/// Types into a description cell of the income grid as a user does, then Enter.
void descrizione(cashbook::ui::TFormpCodMov& f, int riga, const QString& testo)
{
    QTableWidget* e = f.grigliaEntrate();
    e->setFocus();
    e->setCurrentCell(riga, 1);
    QTest::keyClicks(e, testo.left(1));
    QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

}  // namespace

// The description's ditto shortcuts were a partial copy ("2++" and "++N" forms of the
// program failed): they are the program's own routine.
TEST_F(FormCodMovTest, Issue89_DescriptionDittoShortcutsAreTheProgramsOwn)
{
    writeBytes(file(), "E0001\r\nVendite\r\nE0002\r\nAffitti\r\nE0003\r\n\r\nE0004\r\n\r\n");
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // In this file the number picks a row counting from 1: "1++" on grid row 2 gives Vendite,
    // "++2" on row 3 gives Affitti.
    descrizione(f, 2, u"1++"_s);
    descrizione(f, 3, u"++2"_s);
    EXPECT_EQ(f.grigliaEntrate()->item(2, 1)->text(), u"Vendite"_s);
    EXPECT_EQ(f.grigliaEntrate()->item(3, 1)->text(), u"Affitti"_s);
    f.hide();
}

// Sorting keys on the program's sort key (with its character filter on, "A-Z" sorts after
// "AB"); the printout's column choice is kept from one print to the next; a double click on
// the toolbar beeps.
TEST_F(FormCodMovTest, Issue89_SortKeyColumnChoiceAndToolbar)
{
    // With the character filter on, "A-Z" sorts after "AB", so ascending by description gives AB,
    // A-Z.
    base::impostazioni().FiltroOrdinamentoOk = true;
    cashbook::statoEditorCodici().ordineCrescente = false;  // the opening flips it to ascending
    writeBytes(file(), "E0001\r\nA-Z\r\nE0002\r\nAB\r\n");
    report::ui::installa();
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    // ToolButton10 sorts by description; ToolButton9, in later tests, sorts by code.
    f.findChild<QToolButton*>(u"ToolButton10"_s)->click();
    EXPECT_EQ(f.grigliaEntrate()->item(0, 1)->text(), u"AB"_s);
    EXPECT_EQ(f.grigliaEntrate()->item(1, 1)->text(), u"A-Z"_s);

    QStringList testi;
    const auto leggiEd = [&testi](QWidget* w) {
        testi << w->findChild<QTextEdit*>(u"Editor"_s)->toPlainText();
        w->findChild<QPushButton*>(u"BitBtnEsci"_s)->click();
    };
    // The first print goes preview, Parametri, preview; the second goes straight to the preview,
    // which must keep the reduced columns.
    testreport::CopioneModale copione(
        {{u"FormAnteprimaSt"_s,
          [](QWidget* w) { w->findChild<QPushButton*>(u"BitBtn3"_s)->click(); }},
         {u"FormAnStParametri"_s,
          [](QWidget* w) {
              w->findChild<QListWidget*>(u"CheckListBox1"_s)->item(0)->setCheckState(Qt::Unchecked);
              w->findChild<QPushButton*>(u"BitBtnOk"_s)->click();
          }},
         {u"FormAnteprimaSt"_s, leggiEd},
         {u"FormAnteprimaSt"_s, leggiEd}});
    f.findChild<QToolButton*>(u"ToolButton5"_s)->click();
    f.findChild<QToolButton*>(u"ToolButton5"_s)->click();
    ASSERT_TRUE(copione.finito());
    ASSERT_EQ(testi.size(), 2);
    // The second printout has no E0001, so the column choice carried over from the first print.
    EXPECT_FALSE(testi[1].contains(u"E0001"_s)) << testi[1].toStdString();
    EXPECT_TRUE(testi[1].contains(u"A-Z"_s));

    QWidget* barra = f.findChild<QWidget*>(u"ToolBar1"_s);
    ASSERT_TRUE(barra);
    const int prima = m_rec.beeps;
    // Double click near the toolbar's top right corner; m_rec counts the beep.
    QTest::mouseDClick(barra, Qt::LeftButton, {}, QPoint(barra->width() - 2, 2));
    EXPECT_EQ(m_rec.beeps, prima + 1);
    f.hide();
}

// The code chooser opened the help's "Introduzione" and gave its grids the height before it
// was shown, where the split did not hold: F1 opens the help of the movement codes, and the
// grids share the height by their numbers of codes.
TEST_F(FormCodMovTest, Issue89_TheChooserOpensTheCodesHelpAndSharesTheHeightByTheCodes)
{
    // One income code and six expense codes: the income share is (1+1)/(1+6+2) = 2/9.
    writeBytes(file(),
               "E0001\r\nVendite\r\nU0001\r\nA\r\nU0002\r\nB\r\nU0003\r\nC\r\nU0004\r\nD\r\n"
               "U0005\r\nE\r\nU0006\r\nF\r\n");
    QStringList aperti;
    shell::statoFinestre().apriPaginaHelp = [&aperti](const QString& a) { aperti << a; };
    double quota = 0;
    QTimer::singleShot(0, [&quota] {
        auto* f = qobject_cast<cashbook::ui::TFormpScCmov*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        // Resizing then processing events lets the layout apply before the heights are read.
        f->resize(600, 600);
        QCoreApplication::processEvents();
        const int e = f->grigliaEntrate()->height();
        const int u = f->grigliaUscite()->height();
        quota = double(e) / double(e + u);
        // F1 on the grid opens the movement-codes help page through the apriPaginaHelp hook.
        QTest::keyClick(f->grigliaEntrate(), Qt::Key_F1);
        f->reject();
    });
    QString codice;
    // Rejecting the chooser makes ScegliCodice return false.
    EXPECT_FALSE(cashbook::ui::ScegliCodice(false, true, false, codice));
    shell::statoFinestre().apriPaginaHelp = nullptr;
    EXPECT_EQ(aperti, QStringList{u"prima_nota\\codici_mov.html"_s});
    EXPECT_NEAR(quota, 2.0 / 9.0, 0.03);
}

namespace {

// The cursor each grid shows while its cells are filled.
struct CursoriRiempimento {
    std::vector<Qt::CursorShape> forme;
    // Records the override cursor at every model change of g; with no override it records an
    // arrow, which fails the later wait-cursor check.
    void osserva(QTableWidget* g)
    {
        // The connection's context is g, so it ends when the grid is destroyed.
        QObject::connect(g->model(), &QAbstractItemModel::dataChanged, g, [this] {
            const QCursor* c = QApplication::overrideCursor();
            forme.push_back(c ? c->shape() : Qt::ArrowCursor);
        });
    }
};

TEST_F(FormCodMovTest, Issue89_TheEditorAndTheChooserFillTheirGridsUnderTheHourglass)
{
    writeBytes(file(), "E0001\r\nVendite\r\nU0001\r\nSpese\r\n");
    // The editor appends another account's codes, named in another case.
    writeBytes(conti(u"CodBanca.cmv"_s), "E0002\r\nInteressi\r\nU0002\r\nCommissioni\r\n");
    // The load must find the file although the name differs in case.
    const QString banca = conti(u"codbanca.CMV"_s);
    struct Caso {
        const char* finestra;
        std::function<void(CursoriRiempimento&)> carica;
    };
    const std::vector<Caso> casi = {
        {"editor",
         [&](CursoriRiempimento& c) {
             cashbook::ui::TFormpCodMov f(true);
             c.osserva(f.grigliaEntrate());
             c.osserva(f.grigliaUscite());
             // The second argument false appends: Commissioni lands at expense row 1, after Spese.
             f.CaricaGriglieCodici(banca, false);
             ASSERT_TRUE(f.grigliaUscite()->item(1, 1));
             EXPECT_EQ(f.grigliaUscite()->item(1, 1)->text(), u"Commissioni"_s);
         }},
        {"chooser",
         [](CursoriRiempimento& c) {
             cashbook::ui::TFormpScCmov f(false, false);
             c.osserva(f.grigliaEntrate());
             c.osserva(f.grigliaUscite());
             f.caricaCodici();
             ASSERT_TRUE(f.grigliaUscite()->item(0, 1));
             EXPECT_EQ(f.grigliaUscite()->item(0, 1)->text(), u"Spese"_s);
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.finestra);
        CursoriRiempimento c;
        caso.carica(c);
        // Every recorded change happened under the wait cursor, and none remains once loading
        // returns.
        ASSERT_FALSE(c.forme.empty());
        for (Qt::CursorShape forma : c.forme)
            EXPECT_EQ(forma, Qt::WaitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

}  // namespace

namespace {

// With 1500 codes or more the sort asks first; declining leaves both grids as they are.
TEST_F(FormCodMovTest, ALongSortAsksFirstAndDecliningLeavesTheGrids)
{
    QByteArray codici;
    // Codes E1500 down to E0001 with "Voce N" descriptions; arg pads the number to four digits.
    for (int i = 1500; i >= 1; --i)
        codici += QStringLiteral("E%1\r\nVoce %2\r\n").arg(i, 4, 10, QChar(u'0')).arg(i).toLatin1();
    writeBytes(file(), codici);
    // By description "Voce 1" < "Voce 10" < "Voce 100", so grid row 1 holds E0010.
    base::ultima().OrdinaCodiciDescrOk = true;  // loaded by description: Voce 1, Voce 10, ...
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    const QString prima = f.grigliaEntrate()->item(1, 0)->text();
    ASSERT_EQ(prima, u"E0010"_s);
    struct Caso {
        int risposta;
        QString seconda;
    };
    // The same form is used twice: answer 0 declines and row 1 stays E0010; answer 1 accepts the
    // sort by code and row 1 becomes E0002.
    for (const Caso& c : {Caso{0, u"E0010"_s}, Caso{1, u"E0002"_s}}) {
        SCOPED_TRACE(c.risposta);
        m_rec.clear();
        m_rec.answers = {c.risposta};
        f.findChild<QToolButton*>(u"ToolButton9"_s)->click();
        // Exactly one question each time, the long-sort warning.
        ASSERT_EQ(m_rec.entries.size(), 1u);
        EXPECT_EQ(m_rec.entries[0].text,
                  u"L'ordinamento può richiedere alcuni minuti. Continuo ?"_s);
        EXPECT_EQ(f.grigliaEntrate()->item(1, 0)->text(), c.seconda);
    }
    f.hide();
}

}  // namespace

namespace {

// "Ins. Codici" opens the editor on the same account; codes saved there are in the chooser
// when it comes back.
TEST_F(FormCodMovTest, TheChoosersInsCodiciReloadsTheCodesSavedInTheEditor)
{
    writeBytes(file(), "E0001\r\nVendite\r\n");
    cashbook::ui::TFormpScCmov f(true, false);
    f.caricaCodici();
    f.show();
    // BitBtn4 opens the editor modally; the script adds E0002 and saves with BitBtn1, and the
    // chooser must show it on return.
    testreport::CopioneModale copione(
        {{u"FormpCodMov"_s, [](QWidget* w) {
              auto* e = qobject_cast<cashbook::ui::TFormpCodMov*>(w);
              ASSERT_TRUE(e);
              // The grid takes ownership of the new items.
              e->grigliaEntrate()->setItem(1, 0, new QTableWidgetItem(u"E0002"_s));
              e->grigliaEntrate()->setItem(1, 1, new QTableWidgetItem(u"Interessi"_s));
              e->findChild<QPushButton*>(u"BitBtn1"_s)->click();
          }}});
    f.findChild<QPushButton*>(u"BitBtn4"_s)->click();
    ASSERT_TRUE(copione.finito());
    ASSERT_TRUE(f.grigliaEntrate()->item(1, 0));
    EXPECT_EQ(f.grigliaEntrate()->item(1, 0)->text(), u"E0002"_s);
    EXPECT_EQ(f.grigliaEntrate()->item(1, 1)->text(), u"Interessi"_s);
    EXPECT_TRUE(readBytes(file()).contains("E0002\r\nInteressi\r\n"));
    f.hide();
}

}  // namespace

namespace {

// Reads a packed colour with red in the low byte: 0x00FFEE gives red 0xEE, green 0xFF, blue 0x00.
QColor daColorRef(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace

// The code grids of the editor and of the chooser painted "Codice" as a data column, showed
// Qt's row numbers left of it, and their "Trova" buttons carried the monthly sheet's hint: the
// code column now takes the fixed cells' colour (the description keeps the row colours), there
// is no row-number column and the search buttons have no hint.
TEST_F(FormCodMovTest, Issue100_TheCodeColumnIsPaintedFixedWithNoRowNumbersAndNoSearchHints)
{
    writeBytes(file(), "E0001\r\nVendite\r\nU0001\r\nSpese\r\n");
    base::impostazioni().ColoreIntestTabelle = 0x00FFEE;
    base::impostazioni().EvidenziaRigaOk = false;
    // Registers the cashbook windows so ApriCodiciMovimento and ScegliCodice open these forms.
    cashbook::ui::installa();
    struct Visto {
        QColor codice[2], pari, dispari;
        bool numeriRiga = true;
        QString suggerimento;
    };
    // Samples the centre pixels of grid rows 2 and 3 in both columns, plus the row-number header
    // and the find buttons' tooltips, then rejects the dialog.
    const auto osserva = [](QWidget* w, std::array<Visto, 2>& visti) {
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        const char* griglie[] = {"StringGrid1e", "StringGrid2u"};
        const char* trova[] = {"Button_trovE", "Button_trovU"};
        for (int i = 0; i < 2; ++i) {
            auto* g = w->findChild<QTableWidget*>(QString::fromLatin1(griglie[i]));
            const QImage disegno = g->viewport()->grab().toImage();
            const auto punto = [&](int riga, int col) {
                return disegno.pixelColor(g->visualRect(g->model()->index(riga, col)).center());
            };
            // Rows 3 and 4 (odd and even) are empty: nothing drawn over their background.
            visti[i].codice[0] = punto(2, 0);
            visti[i].codice[1] = punto(3, 0);
            visti[i].dispari = punto(2, 1);
            visti[i].pari = punto(3, 1);
            visti[i].numeriRiga = g->verticalHeader()->isVisible();
            visti[i].suggerimento =
                w->findChild<QPushButton*>(QString::fromLatin1(trova[i]))->toolTip();
        }
        static_cast<QDialog*>(w)->reject();
    };
    std::array<Visto, 2> editor, scelta;
    {
        testreport::CopioneModale copione(
            {{u"FormpCodMov"_s, [&](QWidget* w) { osserva(w, editor); }}});
        // The dialog is rejected, so both openers return false.
        EXPECT_FALSE(shell::serviziPrincipale().ApriCodiciMovimento(0, false));
        EXPECT_TRUE(copione.finito());
    }
    {
        testreport::CopioneModale copione(
            {{u"FormpScCmov"_s, [&](QWidget* w) { osserva(w, scelta); }}});
        QString codice;
        EXPECT_FALSE(cashbook::ui::ScegliCodice(false, false, false, codice));
        EXPECT_TRUE(copione.finito());
    }
    const QColor fissa = daColorRef(0x00FFEE);
    // Expected colours of the even empty row, income grid first; the odd one is white.
    const QColor pari[2] = {daColorRef(0xC8FDD0), daColorRef(0xD2D2FF)};
    for (const auto& [nome, visti] : {std::pair{"editor", editor}, std::pair{"chooser", scelta}}) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(std::string(nome) + (i == 0 ? " entrate" : " uscite"));
            EXPECT_EQ(visti[i].codice[0], fissa) << visti[i].codice[0].name().toStdString();
            EXPECT_EQ(visti[i].codice[1], fissa) << visti[i].codice[1].name().toStdString();
            EXPECT_EQ(visti[i].dispari, QColor(Qt::white)) << visti[i].dispari.name().toStdString();
            EXPECT_EQ(visti[i].pari, pari[i]) << visti[i].pari.name().toStdString();
            EXPECT_FALSE(visti[i].numeriRiga);
            EXPECT_EQ(visti[i].suggerimento, QString());
        }
    }
}

namespace {

/// Opens the editor as the main window does and runs azione on it; the editor's result.
bool editorCodici(const std::function<void(QWidget*)>& azione)
{
    cashbook::ui::installa();
    testreport::CopioneModale copione({{u"FormpCodMov"_s, azione}});
    const bool salvati = shell::serviziPrincipale().ApriCodiciMovimento(0, true);
    EXPECT_TRUE(copione.finito());
    return salvati;
}

// A sort was no change: "Annulla" after "Ord. Codice" closed without the save question and
// the file kept its old order. A sort that moves rows is asked about; one that moves none is
// not.
TEST_F(FormCodMovTest, Issue106_ASortThatMovesRowsIsAskedAboutOnClosing)
{
    struct Caso {
        QByteArray codici;
        const char* pulsante;
        QByteArray scritto;  // empty: no question, the file as it was
    };
    // Loaded by code, {E0002 B, E0001 Z} shows E0001 Z, E0002 B, and a description sort moves the
    // rows, so closing asks. {E0001 A, E0002 B} and {E0002 A, E0001 B} are already in the order of
    // the sort chosen, so closing does not ask.
    const std::vector<Caso> casi = {
        {"E0002\r\nB\r\nE0001\r\nZ\r\nU0001\r\nA\r\n", "ToolButton10",
         "E0002\r\nB\r\nE0001\r\nZ\r\nU0001\r\nA\r\n"},
        {"E0001\r\nA\r\nE0002\r\nB\r\n", "ToolButton10", {}},
        {"E0002\r\nA\r\nE0001\r\nB\r\n", "ToolButton9", {}},
    };
    base::ultima().OrdinaCodiciDescrOk = false;  // loaded by code: E0001, E0002
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codici.toStdString());
        writeBytes(file(), c.codici);
        // Reset each case because the opening flips this shared flag.
        cashbook::statoEditorCodici().ordineCrescente = false;  // the opening makes it ascending
        m_rec.clear();
        m_rec.answers = {base::RispostaSi};
        QString prima;
        const bool salvati = editorCodici([&](QWidget* w) {
            auto& f = *static_cast<cashbook::ui::TFormpCodMov*>(w);
            prima = f.grigliaEntrate()->item(0, 0)->text();
            f.findChild<QToolButton*>(QString::fromLatin1(c.pulsante))->click();
            // BitBtn2 cancels; a question is asked only when the sort moved rows, and Si then
            // writes the sorted order.
            f.findChild<QPushButton*>(u"BitBtn2"_s)->click();
        });
        EXPECT_EQ(prima, u"E0001"_s);
        EXPECT_EQ(salvati, !c.scritto.isEmpty());
        EXPECT_EQ(m_rec.texts(),
                  c.scritto.isEmpty() ? QStringList() : QStringList{u"Salvare le modifiche"_s});
        EXPECT_EQ(readBytes(file()), c.scritto.isEmpty() ? c.codici : c.scritto);
    }
}

// The sort question came only when the last used row reached 1500; the grids' rows count, the
// 60 free ones too: 1440 codes make 1500 rows.
TEST_F(FormCodMovTest, Issue108_TheSortQuestionCountsTheGridsRowsWithTheFreeOnes)
{
    // Free rows count: 1439 codes make 1499 grid rows with the heading, below the threshold; 1440
    // make 1500 and ask.
    for (const int n : {1439, 1440}) {
        SCOPED_TRACE(n);
        QByteArray codici;
        for (int i = n; i >= 1; --i)
            codici += QStringLiteral("U%1\r\nVoce\r\n").arg(i, 4, 10, QChar(u'0')).toLatin1();
        writeBytes(file(), codici);
        m_rec.clear();
        m_rec.answers = {base::RispostaNo};
        int righe = 0;
        (void)editorCodici([&](QWidget* w) {
            auto& f = *static_cast<cashbook::ui::TFormpCodMov*>(w);
            // rowCount leaves out the heading row, hence +1, giving n + 60.
            righe = f.grigliaUscite()->rowCount() + 1;  // with the heading row
            f.findChild<QToolButton*>(u"ToolButton10"_s)->click();
            static_cast<QDialog*>(w)->reject();
        });
        EXPECT_EQ(righe, n + 60);
        EXPECT_EQ(m_rec.texts(),
                  n + 60 >= 1500
                      ? QStringList{u"L'ordinamento può richiedere alcuni minuti. Continuo ?"_s}
                      : QStringList());
    }
}

// "Copia" from a file that is missing, cannot be read or holds no codes emptied both grids,
// and OK wrote the emptiness: such a source is reported and the grids stay as they were;
// "Aggiungi" the same.
TEST_F(FormCodMovTest, Issue106_CopyFromAFileWithNoCodesKeepsTheGrids)
{
    const QByteArray codici = "E0001\r\nVendite\r\nU0001\r\nAffitto\r\n";
    // A directory with a .cmv name exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(conti(u"CARTELLA.CMV"_s)));
    writeBytes(conti(u"Vuoto.cmv"_s), QByteArray());
    struct Caso {
        QString scelto;
        QString messaggio;
    };
    const std::vector<Caso> casi = {
        {conti(u"Nessuno.cmv"_s), u"Errore: File "_s + conti(u"Nessuno.cmv"_s) + u" non trovato"_s},
        {conti(u"cartella.cmv"_s), u"Errore: Lettura file "_s + conti(u"CARTELLA.CMV"_s) + u": "_s},
        {conti(u"Vuoto.cmv"_s), u"Errore: Nessun codice nel file "_s + conti(u"Vuoto.cmv"_s)},
    };
    // ToolButton3 copies and ToolButton12 appends; both must report the bad source and leave both
    // grids unchanged.
    for (const char* pulsante : {"ToolButton3", "ToolButton12"}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(pulsante) + " " + c.scelto.toStdString());
            writeBytes(file(), codici);
            report::serviziFile().dialogoFile = [&c](const report::RichiestaFile&) {
                return c.scelto;
            };
            m_rec.clear();
            m_rec.answers = {base::RispostaNo};  // were the grids changed, closing drops them
            QString entrata;
            QString uscita;
            bool modificato = true;
            (void)editorCodici([&](QWidget* w) {
                auto& f = *static_cast<cashbook::ui::TFormpCodMov*>(w);
                f.findChild<QToolButton*>(QString::fromLatin1(pulsante))->click();
                entrata = f.grigliaEntrate()->item(0, 0)->text();
                uscita = f.grigliaUscite()->item(0, 1)->text();
                modificato = f.modificato();
                static_cast<QDialog*>(w)->reject();
            });
            report::serviziFile().dialogoFile = nullptr;
            EXPECT_EQ(entrata, u"E0001"_s);
            EXPECT_EQ(uscita, u"Affitto"_s);
            EXPECT_FALSE(modificato);
            ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'|').toStdString();
            // Only the start is compared, since the read error's text follows the ": ".
            EXPECT_TRUE(m_rec.texts()[0].startsWith(c.messaggio)) << m_rec.texts()[0].toStdString();
            EXPECT_EQ(readBytes(file()), codici);
        }
    }
}

// The account's own codes file, there but unreadable, showed as empty grids with no word, and
// OK wrote them over it: the user is told, and asked before it is replaced.
TEST_F(FormCodMovTest, Issue106_ACodesFileThatCannotBeReadIsToldAndNotReplacedUnasked)
{
    // The account's own codes file is a directory, so opening reports a read error.
    const QString cartella = conti(u"CODCASSA.CMV"_s);
    ASSERT_TRUE(QDir().mkpath(cartella));
    m_rec.answers = {base::RispostaNo};
    bool aperto = false;
    // OK asks before replacing the unreadable file; answering No keeps the editor open and nothing
    // is saved.
    const bool salvati = editorCodici([&](QWidget* w) {
        w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
        aperto = w->isVisible();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_FALSE(salvati);
    EXPECT_TRUE(aperto);
    ASSERT_EQ(m_rec.texts().size(), 2) << m_rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_rec.texts()[0].startsWith(u"Errore: Lettura file "_s + cartella + u": "_s))
        << m_rec.texts()[0].toStdString();
    EXPECT_EQ(m_rec.texts()[1], u"Il file "_s + cartella +
                                    u" non è stato letto: sostituirlo con i codici dell'elenco"_s);
    // The directory is still there, not overwritten.
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}

}  // namespace

// The code chooser's two grids kept the default row height and font while the code editor's
// grids took the settings' "Altezza righe tabelle" and table font increase. Both take them.
TEST_F(FormCodMovTest, Issue109_TheChoosersGridsHaveTheEditorsRowHeightAndFont)
{
    // A row height of 45 and a table font increase of 6 give the editor's grids 45 and 14 points;
    // the chooser's grids must match.
    base::impostazioni().AltezzaRigheTab = 45;
    base::impostazioni().CarattereTabelle = 6;
    cashbook::ui::installa();
    const auto aspetto = [](QWidget* w) {
        QStringList out;
        for (const QString& nome : {u"StringGrid1e"_s, u"StringGrid2u"_s}) {
            const auto* g = w->findChild<QTableWidget*>(nome);
            out << nome + u' ' + QString::number(g->verticalHeader()->defaultSectionSize()) + u' ' +
                       QString::number(g->font().pointSize());
        }
        return out;
    };
    cashbook::ui::TFormpCodMov editor(false);
    const QStringList attese = aspetto(&editor);
    EXPECT_EQ(attese, (QStringList{u"StringGrid1e 45 14"_s, u"StringGrid2u 45 14"_s}));
    QStringList viste;
    testreport::CopioneModale copione({{u"FormpScCmov"_s, [&](QWidget* w) {
                                            viste = aspetto(w);
                                            static_cast<QDialog*>(w)->reject();
                                        }}});
    QString codice;
    // Rejecting the table chooser returns false.
    EXPECT_FALSE(cashbook::ui::ScegliCodiceTabella(false, false, false, codice));
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(viste, attese);
}
