/*
 * Drives the group tree window TFormRicCat with Google Test and QTest. Each test writes a groups
 * file and often a codes file, then builds or opens the window, clicks, types or answers its
 * questions, and checks three things: the result it returns, the shared group and chooser state,
 * and the exact bytes written back. A groups file has one "number|name" line per group, with one
 * tab per level below the root; a codes file alternates a code line and a description line, each
 * ending in CRLF. Modal windows opened by a blocking call are driven by zero-delay timers or
 * CopioneModale, and these must be queued before that call.
 */
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/percorsi_condivisi.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/gruppi_codici.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_ric_cat.h"
#include "cashbook/ui/installa.h"
#include "platform/save_file.h"
#include "platform/text_file.h"
#include "presenter_cursore.h"
#include "report/scelta_file.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

// Fixture shared by every test here: it adds one account and two helpers that find a node by its
// text and click it the way a user would.
class FormRicCatTest : public cassatest::CassaTest {
protected:
    // The base SetUp must run first. The account written and made active afterwards is the one the
    // window captions later show as "Codici Movimento: Cassa".
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s});
        ImpostaContoAttivoN(1, u"Cassa"_s);
    }

    // Searches every level for an exact match on column 0 and returns the first hit, or nullptr
    // when nothing matches, so a test can assert that a node is gone.
    static QTreeWidgetItem* trova(QTreeWidget* t, const QString& testo)
    {
        const QList<QTreeWidgetItem*> items =
            t->findItems(testo, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.front();
    }

    // Scrolling first brings the node into view (QTreeView also expands collapsed parents), so
    // visualItemRect is a real rectangle; the click then goes through the viewport and fires the
    // same signals a user's click would.
    static void clicca(QTreeWidget* t, QTreeWidgetItem* item)
    {
        t->scrollToItem(item);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(item).center());
    }
};

}  // namespace

// Only the default groups file exists here. The tree built from it must be saved to the account's
// own file, and the default file must stay unchanged.
TEST_F(FormRicCatTest, EditingTheTreeSavesTheGroupsFileAndTheCodes)
{
    base::impostazioni().GestioneCodiciMov = 1;
    writeBytes(NomeFileGruppiDefault(), "15|ENTRATE\r\n31|USCITE\r\n");
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    QTreeWidget* t = f.albero();
    auto* nome = f.findChild<QLineEdit*>(u"Edit1"_s);
    auto* sottogruppo = f.findChild<QPushButton*>(u"BitBtn4"_s);
    ASSERT_TRUE(nome && sottogruppo);
    // When the last constructor flag is set the selection button is not shown.
    EXPECT_FALSE(f.findChild<QPushButton*>(u"BitBtn1"_s)->isVisible());

    // A real click makes ENTRATE current, and only then is "Sottogr." enabled.
    clicca(t, trova(t, u"ENTRATE"_s));
    ASSERT_TRUE(sottogruppo->isEnabled());
    for (const QString& testo : {u"Vendite"_s, u"Varie"_s}) {
        // ENTRATE is made current again before each insert, so both names become its children
        // whatever node is left current by the previous insert.
        t->setCurrentItem(trova(t, u"ENTRATE"_s));
        nome->setText(testo);
        sottogruppo->click();
    }
    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    // The test expects -3 whenever the window closes without choosing a group.
    EXPECT_EQ(f.risultato(), -3);
    // New children keep insertion order. In the expected codes, Vendite (32) gives EV001 and Varie
    // (1) gives E1001, while USCITE, a leaf, gives U0001 with an empty description line.
    EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)),
              QByteArray("15|ENTRATE\r\n\t32|Vendite\r\n\t1|Varie\r\n31|USCITE\r\n"));
    EXPECT_EQ(readBytes(NomeFileCodici()),
              QByteArray("EV001\r\nVendite\r\nE1001\r\nVarie\r\nU0001\r\n\r\n"));
    EXPECT_EQ(readBytes(NomeFileGruppiDefault()), QByteArray("15|ENTRATE\r\n31|USCITE\r\n"));
}

// Levels counted from an indented first line and clamped made Affitto a third root, so "Salva
// ed Esci" wrote it as a root and its code as X0001 with no description.
TEST_F(FormRicCatTest, Issue97_AGroupsFileWithAnIndentedFirstLineIsRewrittenAsItsTree)
{
    base::impostazioni().GestioneCodiciMov = 1;
    // The first line is indented although it is a root. USCITE's tab-indented line must still
    // become USCITE's child and not a root of its own.
    writeBytes(NomeFileGruppi(false, 0), "\t15|ENTRATE\r\n21|USCITE\r\n\t1|Affitto\r\n");
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    QTreeWidget* t = f.albero();
    ASSERT_EQ(t->topLevelItemCount(), 2);
    EXPECT_EQ(t->topLevelItem(1)->child(0)->text(0), u"Affitto"_s);
    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)),
              QByteArray("15|ENTRATE\r\n21|USCITE\r\n\t1|Affitto\r\n"));
    // ENTRATE, now a leaf, gives E0001 with no description. Affitto under the root numbered 21
    // gives X1001, whereas the other tests expect U codes under 31|USCITE: the letter follows the
    // root's number, not its name.
    EXPECT_EQ(readBytes(NomeFileCodici()), QByteArray("E0001\r\n\r\nX1001\r\nAffitto\r\n"));
    // A tree read without trouble raises no message at all, either on opening or on saving.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(FormRicCatTest, Issue33_AGroupsFileReadInPartOverwritesNeitherItNorTheCodes)
{
    base::impostazioni().GestioneCodiciMov = 1;
    // A level skipped on the second line: the file cannot be read past the first.
    const QByteArray gruppi = "15|ENTRATE\r\n\t\t\t1|Vendite\r\n31|USCITE\r\n";
    const QByteArray codici = "E0001\r\nVendite\r\n";
    writeBytes(NomeFileGruppi(false, 0), gruppi);
    writeBytes(NomeFileCodici(), codici);
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"riga 2"_s)) << m_rec.texts().front().toStdString();
    // Cleared so that the next check sees only what the save reports.
    m_rec.clear();
    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    EXPECT_EQ(m_rec.texts(),
              QStringList{
                  u"Errore: Il file dei gruppi è stato letto solo in parte e non viene salvato"_s});
    // Neither file may change by a single byte while the tree is only partly read.
    EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)), gruppi);
    EXPECT_EQ(readBytes(NomeFileCodici()), codici);

    // A whole tree imported from another file replaces it.
    const QString altro = m_dir.filePath(u"altro.gmv"_s);
    writeBytes(altro, "15|ENTRATE\r\n31|USCITE\r\n");
    // scegliFile is the hook the window calls for the file to import. The lambda holds altro by
    // reference, and altro lives until the end of the test.
    f.scegliFile = [&] { return altro; };
    f.findChild<QPushButton*>(u"Button_Imp"_s)->click();
    m_rec.clear();
    // After a complete import the block on saving is lifted, and the save writes the imported tree
    // silently.
    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)), QByteArray("15|ENTRATE\r\n31|USCITE\r\n"));
}

TEST_F(FormRicCatTest, Issue33_CodesThatCannotBeExportedAreNotMarkedRewritten)
{
    base::impostazioni().GestioneCodiciMov = 1;
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n31|USCITE\r\n");
    // A folder where the codes file should be: the export cannot replace it.
    QDir().mkpath(NomeFileCodici());
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Nel salvataggio codici movimento"_s))
        << m_rec.texts().join(u'\n').toStdString();
    // The rewritten flag stays false because the export failed.
    EXPECT_FALSE(ui::statoGruppi().codiciRiscritti);
    // The folder standing in the codes file's place is left as it was.
    EXPECT_TRUE(QFileInfo(NomeFileCodici()).isDir());
}

TEST_F(FormRicCatTest, ChoosingAGroupGivesItsNumberAndPath)
{
    writeBytes(NomeFileGruppi(true, 4), "1|Radice\r\n\t3|Tre\r\n\t\t12|Dodici\r\n");
    // Constructor order, as the Caso tables below use it: associa, passa, categorie, then the
    // editing flag. Here the window reads the numbered groups file for 4 and is opened only to
    // choose.
    ui::TFormRicCat f(4, false, true, true, false);
    f.show();
    QTreeWidget* t = f.albero();
    // In choosing mode a single click on a node that is not the first root chooses it and hides
    // the window.
    clicca(t, trova(t, u"Dodici"_s));
    EXPECT_EQ(f.risultato(), 12);
    // The path lists the numbers from the chosen leaf up to the root, each between bars: Dodici
    // 12, Tre 3, Radice 1.
    EXPECT_EQ(ui::statoGruppi().PercorsoGruppo, u"|12|3|1|"_s);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormRicCatTest, Issue87_TheKeysMoveThroughTheGroupsAndEnterChoosesOne)
{
    writeBytes(NomeFileGruppi(true, 4), "1|Radice\r\n\t3|Tre\r\n\t\t12|Dodici\r\n");
    ui::TFormRicCat f(4, false, true, true, false);
    f.show();
    // Activating the window lets setFocus take effect, so the key events reach the tree as they
    // would in use.
    QApplication::setActiveWindow(&f);
    QTreeWidget* t = f.albero();
    // Expanding everything lets Down move into the children instead of skipping past collapsed
    // branches.
    t->expandAll();
    t->setFocus();
    t->setCurrentItem(trova(t, u"Radice"_s));
    // Two presses of Down go Radice, then Tre, then Dodici.
    QTest::keyClick(t, Qt::Key_Down);
    QTest::keyClick(t, Qt::Key_Down);
    ASSERT_EQ(t->currentItem(), trova(t, u"Dodici"_s));
    EXPECT_TRUE(f.isVisible()) << "moving is no choice";
    // Label1 follows the current node even though moving chose nothing.
    EXPECT_EQ(f.findChild<QLabel*>(u"Label1"_s)->text(), u"Dodici"_s) << "the node reached";
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.risultato(), 12);
}
TEST_F(FormRicCatTest, TheCodeChooserTakesTheCodeFromTheTree)
{
    base::impostazioni().GestioneCodiciMov = 1;
    ui::installa();
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    writeBytes(NomeFileCodici(), "E1201\r\nContanti - Vendite\r\n");
    // ScegliCodice blocks in the tree's modal loop, so the click is queued beforehand and runs
    // once that loop starts.
    QTimer::singleShot(0, [this] {
        auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        clicca(f->albero(), trova(f->albero(), u"Contanti"_s));
    });
    QString codice;
    // The chosen leaf Contanti (2) under Vendite (1) under ENTRATE gives E1201, and the
    // description is then looked up in the codes file.
    EXPECT_TRUE(ui::ScegliCodice(false, true, false, codice));
    EXPECT_EQ(codice, u"E1201"_s);
    EXPECT_EQ(ui::statoSceltaCodice().DescrizioneCodiceScelto, u"Contanti - Vendite"_s);
}

TEST_F(FormRicCatTest, TheCodeEditorsTreeButtonPutsTheGroupsCode)
{
    // Setting 2 is what makes the editor show its tree button, which is checked just below.
    base::impostazioni().GestioneCodiciMov = 2;
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    writeBytes(NomeFileCodici(), "E0001\r\nVendite\r\n");
    ui::TFormpCodMov editor(true);
    editor.show();
    auto* albero = editor.findChild<QToolButton*>(u"ToolButton11"_s);
    ASSERT_TRUE(albero);
    ASSERT_TRUE(albero->isVisible());
    // Row 1, column 0 is the cell that receives the code.
    editor.grigliaEntrate()->setCurrentCell(1, 0);
    QTimer::singleShot(0, [this] {
        auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        clicca(f->albero(), trova(f->albero(), u"Contanti"_s));
    });
    // The click blocks until the tree closes. The code chosen there goes into the current cell and
    // marks the editor modified.
    albero->click();
    EXPECT_EQ(editor.grigliaEntrate()->item(1, 0)->text(), u"E1201"_s);
    EXPECT_TRUE(editor.modificato());
}

TEST_F(FormRicCatTest, TheChoosersGroupsButtonGivesAPattern)
{
    base::impostazioni().GestioneCodiciMov = 2;
    ui::installa();
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    writeBytes(NomeFileCodici(), "E1201\r\nContanti - Vendite\r\n");
    // The outer timer runs inside the chooser's loop. The inner one is queued before "Button_Grp"
    // is clicked, so it runs inside the tree's loop opened by that click.
    QTimer::singleShot(0, [this] {
        QWidget* scelta = QApplication::activeModalWidget();
        ASSERT_TRUE(qobject_cast<ui::TFormpScCmov*>(scelta));
        auto* gruppi = scelta->findChild<QPushButton*>(u"Button_Grp"_s);
        ASSERT_TRUE(gruppi && gruppi->isVisibleTo(scelta));
        QTimer::singleShot(0, [this] {
            auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
            ASSERT_TRUE(f);
            // Vendite is not a leaf. Choosing it gives E, then its 1, then asterisks for the three
            // positions below it: E1***.
            clicca(f->albero(), trova(f->albero(), u"Vendite"_s));
        });
        gruppi->click();
    });
    QString codice;
    EXPECT_TRUE(ui::ScegliCodiceTabella(false, true, true, codice));
    EXPECT_EQ(codice, u"E1***"_s);
}

// The tree opened from the chooser rewrote the codes file, and the chooser went on offering
// the codes it had before: U0002, which the tree had just removed, could still be chosen.
TEST_F(FormRicCatTest, Issue97_TheChooserOffersTheCodesTheTreeHasJustWritten)
{
    base::impostazioni().GestioneCodiciMov = 2;
    ui::installa();
    writeBytes(NomeFileGruppi(false, 0),
               "15|ENTRATE\r\n\t1|Vendite\r\n31|USCITE\r\n\t1|Affitto\r\n");
    writeBytes(NomeFileCodici(), "E0001\r\nVecchio\r\nU0002\r\nTolto\r\n");
    // The answer is used when the save asks about codes the tree does not produce.
    m_rec.answers = {base::RispostaSi};  // the codes the tree lacks are given up
    QStringList offerti;
    QTimer::singleShot(0, [&offerti] {
        QWidget* scelta = QApplication::activeModalWidget();
        ASSERT_TRUE(qobject_cast<ui::TFormpScCmov*>(scelta));
        QTimer::singleShot(0, [] {
            auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
            ASSERT_TRUE(f);
            // Switching to editing must leave the export box ticked under setting 2; otherwise the
            // save would not rewrite the codes.
            f->findChild<QCheckBox*>(u"CheckBox1"_s)->click();  // "Modifica"
            ASSERT_TRUE(f->findChild<QCheckBox*>(u"CheckBox3"_s)->isChecked());
            // Saving rewrites the codes file from the tree: E1001 Vendite and U1001 Affitto. U0002
            // has no group and is dropped.
            f->findChild<QPushButton*>(u"Button_Sav"_s)->click();
        });
        // Blocks until the tree closes. The chooser must still be open afterwards, with its grids
        // reloaded.
        scelta->findChild<QPushButton*>(u"Button_Grp"_s)->click();
        ASSERT_TRUE(scelta->isVisible());
        auto* uscite = scelta->findChild<QTableWidget*>(u"StringGrid2u"_s);
        // Collects "code description" for every non-empty row of both grids, entrate first.
        for (const char* nome : {"StringGrid1e", "StringGrid2u"}) {
            const auto* g = scelta->findChild<QTableWidget*>(QString::fromLatin1(nome));
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->item(r, 0) && !g->item(r, 0)->text().isEmpty())
                    offerti << g->item(r, 0)->text() + u' ' + g->item(r, 1)->text();
        }
        // Clicks the first uscite row, then BitBtn1 takes it as the choice.
        QTest::mouseClick(uscite->viewport(), Qt::LeftButton, {},
                          uscite->visualRect(uscite->model()->index(0, 0)).center());
        scelta->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    QString codice;
    EXPECT_TRUE(ui::ScegliCodiceTabella(false, true, false, codice));
    EXPECT_EQ(offerti, (QStringList{u"E1001 Vendite"_s, u"U1001 Affitto"_s}));
    EXPECT_EQ(codice, u"U1001"_s);
    EXPECT_EQ(ui::statoSceltaCodice().DescrizioneCodiceScelto, u"Affitto"_s);
}

// The same through "Ins. Codici": the editor's tree saved the codes, the editor was left with
// "Annulla", and the chooser kept the codes it had.
TEST_F(FormRicCatTest,
       Issue97_TheChooserReloadsCodesTheEditorsTreeWroteAlsoWhenTheEditorSavesNothing)
{
    base::impostazioni().GestioneCodiciMov = 2;
    ui::installa();
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n");
    writeBytes(NomeFileCodici(), "E0001\r\nVecchio\r\n");
    m_rec.answers = {base::RispostaSi};  // E0001, which the tree lacks, is given up
    QString primo;
    // Three nested timers: chooser, then the editor opened by BitBtn4, then the tree opened by the
    // editor's ToolButton11. Each is queued before the click that opens the next modal window.
    QTimer::singleShot(0, [&primo] {
        QWidget* scelta = QApplication::activeModalWidget();
        ASSERT_TRUE(qobject_cast<ui::TFormpScCmov*>(scelta));
        QTimer::singleShot(0, [] {
            auto* editor = qobject_cast<ui::TFormpCodMov*>(QApplication::activeModalWidget());
            ASSERT_TRUE(editor);
            QTimer::singleShot(0, [] {
                auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
                ASSERT_TRUE(f);
                f->findChild<QCheckBox*>(u"CheckBox1"_s)->click();
                f->findChild<QPushButton*>(u"Button_Sav"_s)->click();
            });
            editor->findChild<QToolButton*>(u"ToolButton11"_s)->click();
            // Reached only after the tree has closed, having saved the codes file.
            editor->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        });
        scelta->findChild<QPushButton*>(u"BitBtn4"_s)->click();
        const auto* entrate = scelta->findChild<QTableWidget*>(u"StringGrid1e"_s);
        // The grid may have no item at row 0, so the text is read only when the item exists.
        primo = entrate->item(0, 0) ? entrate->item(0, 0)->text() : QString();
        // Closing the chooser without a choice is why ScegliCodiceTabella is expected to return
        // false.
        scelta->findChild<QPushButton*>(u"BitBtn2"_s)->click();
    });
    QString codice;
    EXPECT_FALSE(ui::ScegliCodiceTabella(true, true, false, codice));
    EXPECT_EQ(primo, u"E1001"_s);
    // The file holds the tree's code and not the editor's, since the editor saved nothing.
    EXPECT_EQ(readBytes(NomeFileCodici()), QByteArray("E1001\r\nVendite\r\n"));
}

TEST_F(FormRicCatTest, ImportReplacesTheTreeFromTheGmvOfAnotherAccount)
{
    base::impostazioni().GestioneCodiciMov = 0;
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n");
    // The other account's tree, with a byte-order mark that the saved tree keeps.
    const QByteArray altro =
        "\xEF\xBB\xBF"
        "15|ENTRATE\r\n\t32|Vendite\r\n31|USCITE\r\n\t29|Spese\r\n";
    // conti() builds a path in the accounts folder, which is also where the import starts.
    writeBytes(conti(u"GruppiCodMovCodBanca.gmv"_s), altro);
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    auto* importa = f.findChild<QPushButton*>(u"Button_Imp"_s);
    ASSERT_TRUE(importa);
    EXPECT_TRUE(importa->isVisible());
    EXPECT_EQ(importa->toolTip(), u"Importa i codici da un altro Conto"_s);
    // The chosen name gets the extension "gmv" whatever it was.
    f.scegliFile = [this] { return conti(u"GruppiCodMovCodBanca.cmv"_s); };
    importa->click();
    EXPECT_TRUE(trova(f.albero(), u"Spese"_s));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    // The import remembers the folder it read from, for the next time.
    EXPECT_EQ(ui::statoGruppi().cartellaImporta, QFileInfo(conti(QString())).absolutePath());

    // A malformed file is reported and leaves the tree as it was.
    writeBytes(conti(u"Rotto.gmv"_s), "1|A\r\n\t\t2|B\r\n");
    f.scegliFile = [this] { return conti(u"Rotto.gmv"_s); };
    importa->click();
    // A single error is shown, and the tree imported before is kept.
    EXPECT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(trova(f.albero(), u"Spese"_s));

    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    // The saved file matches the imported bytes, byte-order mark included.
    EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)), altro);

    // In categorie mode the import button is hidden.
    ui::TFormRicCat categorie(2, false, false, true, true);
    categorie.show();
    EXPECT_FALSE(categorie.findChild<QPushButton*>(u"Button_Imp"_s)->isVisible());
}

TEST_F(FormRicCatTest, ReassignAsksAndRenumbersByTheInitials)
{
    writeBytes(NomeFileGruppi(false, 0),
               "1|ENTRATE\r\n\t5|Vendite\r\n\t7|Affitti\r\n2|USCITE\r\n\t4|Spese\r\n");
    {
        ui::TFormRicCat f(0, false, false, false, true);
        f.show();
        EXPECT_FALSE(f.findChild<QPushButton*>(u"Button_Riass"_s)->isVisible());
    }
    shell::statoProgramma().ComandiRiservatiOk = true;
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    auto* riassegna = f.findChild<QPushButton*>(u"Button_Riass"_s);
    ASSERT_TRUE(riassegna);
    ASSERT_TRUE(riassegna->isVisible());
    m_rec.answers = {0};  // No: nothing changes
    riassegna->click();
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Confermi riassegnazione sottogruppi"_s));
    // The answer 1 confirms the renumbering.
    m_rec.answers = {1};
    riassegna->click();
    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    // Expected renumbering traced from the bytes: ENTRATE 1 to 15, USCITE 2 to 31, Vendite 5 to
    // 32, Affitti 7 to 11, Spese 4 to 29. The names and the order are kept.
    EXPECT_EQ(
        readBytes(NomeFileGruppi(false, 0)),
        QByteArray("15|ENTRATE\r\n\t32|Vendite\r\n\t11|Affitti\r\n31|USCITE\r\n\t29|Spese\r\n"));
}

TEST_F(FormRicCatTest, PrintAsTextGivesTheIndentedTreeUnderTheCaption)
{
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t32|Vendite\r\n31|USCITE\r\n");
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    auto* soloTesto = f.findChild<QCheckBox*>(u"CheckBox_SoloTxt"_s);
    auto* orizzontale = f.findChild<QCheckBox*>(u"CheckBox_Orizz"_s);
    ASSERT_TRUE(soloTesto && orizzontale);
    EXPECT_TRUE(orizzontale->isVisible());
    // Printing as text has no orientation, so the landscape box is hidden.
    soloTesto->click();
    EXPECT_FALSE(orizzontale->isVisible());
    QString mostrato;
    // The viewer hook records the file it is given instead of showing it.
    shell::serviziPrincipale().VisualizzaFileRtf = [&](const QString& file, const QString&, bool,
                                                       bool, bool) { mostrato = file; };
    f.findChild<QPushButton*>(u"Button_St"_s)->click();
    // Restores the default services so later tests do not see this hook.
    shell::serviziPrincipale() = {};
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(mostrato, righe)) << mostrato.toStdString();
    // The first three lines are skipped. After them come the caption and two blank lines, each
    // behind a tab, then one extra tab per level below the root.
    EXPECT_EQ(righe.mid(3), QStringList({u"\t"_s + f.windowTitle(), u"\t"_s, u"\t"_s,
                                         u"\tENTRATE"_s, u"\t\tVendite"_s, u"\tUSCITE"_s}));
    EXPECT_TRUE(f.windowTitle().contains(u"Codici Movimento: Cassa"_s));
}

TEST_F(FormRicCatTest, PrintAsPictureDrawsTheTreeThenAsksThePrinter)
{
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t32|Vendite\r\n31|USCITE\r\n");
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    const QString immagine = base::PercorsoStGraf();
    QDir().mkpath(QFileInfo(immagine).absolutePath());
    // Removes any earlier picture, so only this print can satisfy the check below.
    QFile::remove(immagine);
    bool chiesto = false;
    // The print dialog blocks the click. A 10 ms poll finds it as the active modal widget, notes
    // it and rejects it, so the click returns.
    QTimer attesa;
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            chiesto = true;
            d->reject();
        }
    });
    attesa.start();
    f.findChild<QCheckBox*>(u"CheckBox_Orizz"_s)->click();
    f.findChild<QPushButton*>(u"Button_St"_s)->click();
    attesa.stop();
    EXPECT_TRUE(chiesto);
    const QImage letta(immagine);
    ASSERT_FALSE(letta.isNull()) << immagine.toStdString();
    // Landscape: the sheet is wider than high.
    EXPECT_GT(letta.width(), letta.height());
}

TEST_F(FormRicCatTest, HelpPaneShowsTheModesTextAndIsRemembered)
{
    // Help texts are written for the two panes this test expects: 3 while choosing and 4 while
    // editing. Both files share one folder.
    QDir().mkpath(QFileInfo(base::PercorsoRtfHelp(u"FormRicCat"_s, 3)).absolutePath());
    ASSERT_TRUE(platform::writeWholeFile(base::PercorsoRtfHelp(u"FormRicCat"_s, 3),
                                         "{\\rtf1 Scegli un gruppo\\par}"));
    ASSERT_TRUE(platform::writeWholeFile(base::PercorsoRtfHelp(u"FormRicCat"_s, 4),
                                         "{\\rtf1 Modifica l'albero\\par}"));
    {
        ui::TFormRicCat f(0, false, false, false, false);
        f.show();
        auto* help = f.findChild<QCheckBox*>(u"CheckBox_Help"_s);
        auto* pannello = f.findChild<QTextEdit*>(u"RichEdit1"_s);
        ASSERT_TRUE(help && pannello);
        EXPECT_FALSE(pannello->isVisible());
        help->click();
        EXPECT_TRUE(pannello->isVisible());
        EXPECT_TRUE(pannello->toPlainText().contains(u"Scegli un gruppo"_s));
        // Switching to editing swaps the pane's text for the editing one.
        f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
        EXPECT_TRUE(pannello->toPlainText().contains(u"Modifica l'albero"_s));
        // Closes the window; the open help pane must be remembered from here.
        f.findChild<QPushButton*>(u"BitBtn2"_s)->click();
    }
    ui::TFormRicCat f(0, false, false, false, false);
    f.show();
    // A new window starts with the help box ticked and the pane shown.
    EXPECT_TRUE(f.findChild<QCheckBox*>(u"CheckBox_Help"_s)->isChecked());
    EXPECT_TRUE(f.findChild<QTextEdit*>(u"RichEdit1"_s)->isVisible());
}

TEST_F(FormRicCatTest, ExpandIsRememberedPerModeAndArchiveKind)
{
    writeBytes(NomeFileGruppi(true, 4), "1|Radice\r\n\t2|Figlio\r\n");
    {
        // The extra last argument is the kind checked by the cases below. The expand box starts
        // ticked, and the tree expanded.
        ui::TFormRicCat f(4, false, false, true, true, nullptr, 6);
        f.show();
        auto* espandi = f.findChild<QCheckBox*>(u"CheckBox2"_s);
        ASSERT_TRUE(espandi->isChecked());
        EXPECT_TRUE(f.albero()->topLevelItem(0)->isExpanded());
        espandi->click();
        EXPECT_FALSE(f.albero()->topLevelItem(0)->isExpanded());
        f.findChild<QPushButton*>(u"BitBtn2"_s)->click();
    }
    struct Caso {
        bool categorie;
        int tipo;
        bool espanso;
    };
    // Only the same categorie flag and kind 6 pick up the unticked box. Kinds 0 and 3, and the
    // codes mode with kind 1, still start ticked.
    for (const Caso& c :
         {Caso{true, 6, false}, Caso{true, 0, true}, Caso{true, 3, true}, Caso{false, 1, true}}) {
        SCOPED_TRACE(c.tipo);
        ui::TFormRicCat f(4, false, false, c.categorie, true, nullptr, c.tipo);
        f.show();
        EXPECT_EQ(f.findChild<QCheckBox*>(u"CheckBox2"_s)->isChecked(), c.espanso);
        f.findChild<QPushButton*>(u"BitBtn2"_s)->click();
    }
}

TEST_F(FormRicCatTest, GeometryIsStoredPerModeWithAMinimumWidth)
{
    // Setting 2 makes windows open at their stored geometry.
    base::impostazioni().AperturaFinestre = 2;
    // A fixed screen description, so the result does not depend on the machine running the test.
    shell::ui::statoUiFinestre().ambiente = [] {
        return shell::AmbienteSchermo{QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1080),
                                      QSize(1920, 1080), QRect(100, 100, 1200, 800)};
    };
    QDir().mkpath(base::cartelle().CartellaDatiSys);
    // The stored lines for the categorie window begin with width 400 and height 500.
    ASSERT_TRUE(platform::writeTextLines(shell::NomeFilePosForm(u"FormRicCatS"_s),
                                         {u"400"_s, u"500"_s, u"30"_s, u"20"_s, u"0"_s}));
    ui::TFormRicCat categorie(4, false, false, true, true);
    categorie.show();
    // The width is raised to the 465 minimum, while the height of 500 is kept.
    EXPECT_EQ(categorie.size(), QSize(465, 500));
    categorie.hide();

    ui::TFormRicCat codici(0, false, false, false, true);
    codici.show();
    // Hiding the window stores its new size in the codes-mode file, not in the categorie one.
    codici.resize(700, 600);
    codici.hide();
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(shell::NomeFilePosForm(u"FormRicCatN"_s), righe));
    EXPECT_EQ(righe.mid(0, 2), QStringList({u"700"_s, u"600"_s}));
}

TEST_F(FormRicCatTest, FamiliesShowTheirPictureAndTheShortNameCopiesBack)
{
    writeBytes(NomeFileGruppi(false, 0),
               "15|ENTRATE\r\n\t32|Vendite al minuto e all'ingrosso\r\n31|Uscite\r\n"
               "13|COMMENTI\r\n");
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    QTreeWidget* t = f.albero();
    for (const char16_t* nome : {u"ENTRATE", u"Uscite", u"COMMENTI"})
        EXPECT_FALSE(trova(t, QString::fromUtf16(nome))->icon(0).isNull());
    QTreeWidgetItem* vendite = trova(t, u"Vendite al minuto e all'ingrosso"_s);
    EXPECT_TRUE(vendite->icon(0).isNull());
    clicca(t, vendite);
    auto* breve = f.findChild<QLabel*>(u"StaticText1"_s);
    ASSERT_TRUE(breve);
    // The name is cut after 19 characters and "..." is added.
    EXPECT_EQ(breve->text(), u"Vendite al minuto e..."_s);
    // Double-clicking the short label copies the full name, not the shortened one, into the box.
    QTest::mouseDClick(breve, Qt::LeftButton);
    EXPECT_EQ(f.findChild<QLineEdit*>(u"Edit1"_s)->text(), vendite->text(0));
}

TEST_F(FormRicCatTest, DoubleClickInTheCodeEditorTakesTheCodeFromTheTree)
{
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    writeBytes(NomeFileCodici(), "E0001\r\nVendite\r\n");
    struct Caso {
        int gestione;
        QString codice;
    };
    // With setting 2 the double click opens the tree and puts E1201 in the cell; with setting 0 no
    // tree opens.
    for (const Caso& c : {Caso{2, u"E1201"_s}, Caso{0, QString()}}) {
        SCOPED_TRACE(c.gestione);
        base::impostazioni().GestioneCodiciMov = c.gestione;
        ui::TFormpCodMov editor(true);
        editor.show();
        QTableWidget* g = editor.grigliaEntrate();
        bool aperto = false;
        // Notes whether a modal tree appeared and clicks Contanti in it; with no modal window it
        // does nothing.
        QTimer::singleShot(0, [this, &aperto] {
            auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
            if (!f)
                return;
            aperto = true;
            clicca(f->albero(), trova(f->albero(), u"Contanti"_s));
        });
        const QPoint punto = g->visualRect(g->model()->index(1, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
        // Lets the queued timer run in the case where no modal loop was started.
        QCoreApplication::processEvents();
        EXPECT_EQ(aperto, !c.codice.isEmpty());
        if (c.codice.isEmpty()) {
            // Without the tree the double click edits the cell, as in any grid.
            const auto* editore = g->viewport()->findChild<QLineEdit*>();
            EXPECT_TRUE(editore && editore->isVisible());
        } else {
            EXPECT_EQ(g->item(1, 0)->text(), c.codice);
            EXPECT_TRUE(editor.modificato());
        }
        // An answer is queued for any question that hiding the modified editor raises.
        m_rec.answers = {2};
        editor.hide();
    }
}

// "Importa" used a bare file dialog: it now goes through the program's chooser, titled
// "Copia da ...", in the codes folder, for ".gmv" files. The label "Inserisci" stands beside
// "Gruppo" and "Sottogr." and follows them; the codes file is rewritten under the hourglass.
TEST_F(FormRicCatTest, Issue89_ImportChoosesThroughTheProgramsChooserAndInserisciFollowsTheNode)
{
    base::impostazioni().GestioneCodiciMov = 1;
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n");
    writeBytes(conti(u"GruppiCodMovCodBanca.gmv"_s), "15|ENTRATE\r\n\t32|Vendite\r\n");
    std::vector<report::RichiestaFile> richieste;
    // The program's chooser hook records every request and returns a .txt path, which the window
    // turns into .gmv.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        richieste.push_back(r);
        return conti(u"GruppiCodMovCodBanca.txt"_s);
    };
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    auto* inserisci = f.findChild<QLabel*>(u"Label2"_s);
    ASSERT_TRUE(inserisci);
    EXPECT_EQ(inserisci->text(), u"Inserisci"_s);
    EXPECT_TRUE(inserisci->isVisible());
    // "Inserisci" is shown but disabled until a node is current.
    EXPECT_FALSE(inserisci->isEnabled());
    f.findChild<QPushButton*>(u"Button_Imp"_s)->click();
    // Restored at once, so the hook does not outlive this call.
    report::serviziFile().dialogoFile = nullptr;
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].titolo, u"Copia da ..."_s);
    EXPECT_EQ(QDir(richieste[0].cartella).absolutePath(),
              QFileInfo(conti(QString())).absolutePath());
    EXPECT_TRUE(richieste[0].filtro.contains(u"*.gmv"_s)) << richieste[0].filtro.toStdString();
    EXPECT_FALSE(richieste[0].salva);
    // The extension is forced to "gmv".
    QTreeWidgetItem* vendite = trova(f.albero(), u"Vendite"_s);
    ASSERT_TRUE(vendite);
    clicca(f.albero(), vendite);
    EXPECT_TRUE(inserisci->isEnabled());

    // The codes file cannot be written: its error is shown under the hourglass.
    cassatest::PresenterCursore cursori;
    const base::ScopedPresenter guardia(&cursori);
    // Points the accounts folder at a missing subfolder, so writing the codes file fails.
    base::cartelle().CartellaContiPN = conti(u"manca/"_s);
    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    ASSERT_FALSE(cursori.forme.empty()) << cursori.texts().join(u'|').toStdString();
    EXPECT_EQ(cursori.texts().value(0), u"Errore: Nel salvataggio codici movimento"_s);
    EXPECT_EQ(cursori.forme[0], Qt::WaitCursor);
    // The wait cursor is removed once saving ends, even though it failed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FormRicCatTest, Issue89_SelectionButtonReadsAndHintsAsModificaAndTheCallerAsk)
{
    struct Caso {
        bool associa;
        bool modifica;
        const char16_t* testo;
        const char16_t* suggerimento;
    };
    for (const Caso& c :
         {Caso{false, false, u"Seleziona", u"Seleziona il gruppo attivo"},
          Caso{true, false, u"Associa", u"Associa il gruppo attivo"},
          Caso{false, true, u"Seleziona e Salva", u"Seleziona il gruppo attivo e salva"},
          Caso{true, true, u"Seleziona e Salva", u"Seleziona il gruppo attivo e salva"}}) {
        SCOPED_TRACE(QString::fromUtf16(c.testo).toStdString());
        ui::TFormRicCat f(0, c.associa, false, false, false);
        f.show();
        auto* seleziona = f.findChild<QPushButton*>(u"BitBtn1"_s);
        auto* modifica = f.findChild<QCheckBox*>(u"CheckBox1"_s);
        ASSERT_TRUE(seleziona && modifica);
        ASSERT_TRUE(modifica->isVisible());
        if (c.modifica)
            QTest::mouseClick(modifica, Qt::LeftButton);
        EXPECT_EQ(seleziona->text(), QString::fromUtf16(c.testo));
        EXPECT_EQ(seleziona->toolTip(), QString::fromUtf16(c.suggerimento));
        // Enter chooses only while not editing, so the selection button is the default only then.
        EXPECT_EQ(seleziona->isDefault(), !c.modifica) << "Enter chooses only while not editing";
        EXPECT_EQ(f.findChild<QPushButton*>(u"Button_Sav"_s)->isVisible(), c.modifica);
        EXPECT_EQ(f.findChild<QLineEdit*>(u"Edit1"_s)->isVisible(), c.modifica);
    }
}

// Hints are set when the window is built, so the window is not shown here.
TEST_F(FormRicCatTest, Issue89_EditingCommandsAndSaveCarryTheirHintsPerMode)
{
    for (const bool modifica : {true, false}) {
        ui::TFormRicCat f(0, false, false, false, modifica);
        EXPECT_EQ(f.findChild<QPushButton*>(u"BitBtn3"_s)->toolTip(),
                  u"Inserisce un nuovo gruppo allo stesso livello di quello attivo"_s);
        EXPECT_EQ(f.findChild<QPushButton*>(u"BitBtn4"_s)->toolTip(),
                  u"Inserisce un sottogruppo al gruppo attivo"_s);
        EXPECT_EQ(f.findChild<QPushButton*>(u"Button_Imp"_s)->toolTip(),
                  u"Importa i codici da un altro Conto"_s);
        EXPECT_EQ(f.findChild<QPushButton*>(u"Button_Sav"_s)->toolTip(),
                  modifica ? u"Salva le variazioni effettuate ed esce"_s
                           : u"Salva le variazioni effettuate ed esce senza selezionare alcun "
                             u"gruppo"_s);
        // The editing flag passed to the constructor also sets the "Modifica" box.
        EXPECT_EQ(f.findChild<QCheckBox*>(u"CheckBox1"_s)->isChecked(), modifica);
    }
}

TEST_F(FormRicCatTest, Issue89_SelezionaESalvaChoosesTheNewGroupAndSavesTheTree)
{
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n31|USCITE\r\n");
    ui::TFormRicCat f(0, false, false, false, false);
    f.show();
    QTreeWidget* t = f.albero();
    QTest::mouseClick(f.findChild<QCheckBox*>(u"CheckBox1"_s), Qt::LeftButton);
    clicca(t, trova(t, u"ENTRATE"_s));
    ASSERT_TRUE(f.isVisible()) << "while editing a click only selects";
    // Surrounding spaces are trimmed; otherwise the exact search for "Vendite" below would fail.
    f.findChild<QLineEdit*>(u"Edit1"_s)->setText(u"  Vendite "_s);
    f.findChild<QPushButton*>(u"BitBtn4"_s)->click();
    clicca(t, trova(t, u"Vendite"_s));
    ASSERT_TRUE(f.isVisible());
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_FALSE(f.isVisible());
    // The new child under ENTRATE is numbered 32, as in the first test.
    EXPECT_EQ(f.risultato(), 32);
    // In codes mode the path is one character per level, leaf first: V for Vendite (32), then E
    // for ENTRATE.
    EXPECT_EQ(ui::statoGruppi().PercorsoGruppo, u"VE"_s);
    EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)),
              QByteArray("15|ENTRATE\r\n\t32|Vendite\r\n31|USCITE\r\n"));
}

TEST_F(FormRicCatTest, Issue89_DeleteAsksWithTheNameAndAnnullaOrEscSaveNothing)
{
    const QByteArray prima("15|ENTRATE\r\n\t32|Vendite\r\n31|USCITE\r\n");
    writeBytes(NomeFileGruppi(false, 0), prima);
    for (const bool conEsc : {false, true}) {
        ui::TFormRicCat f(0, false, false, false, true);
        f.show();
        QTreeWidget* t = f.albero();
        t->expandAll();
        clicca(t, trova(t, u"Vendite"_s));
        // Answering No first: the question must appear and the node must stay.
        m_rec.answers = {0};
        f.findChild<QPushButton*>(u"BitBtn5"_s)->click();
        ASSERT_FALSE(m_rec.texts().isEmpty());
        EXPECT_TRUE(m_rec.texts().back().contains(u"Confermi cancellazione"_s));
        EXPECT_TRUE(m_rec.texts().back().contains(u"\"Vendite\""_s));
        ASSERT_TRUE(trova(t, u"Vendite"_s)) << "No keeps the node";
        m_rec.answers = {1};
        f.findChild<QPushButton*>(u"BitBtn5"_s)->click();
        EXPECT_FALSE(trova(t, u"Vendite"_s));
        if (conEsc)
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            f.findChild<QPushButton*>(u"BitBtn2"_s)->click();
        EXPECT_FALSE(f.isVisible());
        // Both ways out return -3 and write nothing.
        EXPECT_EQ(f.risultato(), -3);
        EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)), prima) << "closing without saving";
    }
}

TEST_F(FormRicCatTest, Issue89_PassButtonExportBoxAndCaptionFollowTheModeAndTheSetting)
{
    struct Caso {
        bool passa;
        bool categorie;
        int gestione;
        bool tuttiVisibile;
        bool esportaVisibile;
        bool esportaSpuntato;
    };
    // Sets the description the codes-mode caption shows.
    statoContoAttivo().DesContoAttivo = u"Cassa"_s;
    for (const Caso& c :
         {Caso{true, true, 0, true, false, false}, Caso{true, false, 2, true, true, true},
          Caso{true, false, 1, false, false, true}, Caso{false, false, 2, false, true, true},
          Caso{false, false, 0, false, false, false}}) {
        // Each case gives passa, categorie, the codes setting, the expected visibility of the
        // "tutti" button, and the export box shown and ticked.
        SCOPED_TRACE(testing::Message() << c.passa << c.categorie << c.gestione);
        base::impostazioni().GestioneCodiciMov = c.gestione;
        ui::TFormRicCat f(4, false, c.passa, c.categorie, true);
        f.show();
        auto* tutti = f.findChild<QPushButton*>(u"Button_tutti"_s);
        auto* esporta = f.findChild<QCheckBox*>(u"CheckBox3"_s);
        ASSERT_TRUE(tutti && esporta);
        EXPECT_EQ(tutti->isVisible(), c.tuttiVisibile);
        EXPECT_EQ(tutti->text(), c.categorie ? u"-> Ricerca"_s : u"-> Tabella"_s);
        EXPECT_EQ(tutti->toolTip(),
                  c.categorie
                      ? u"Passa alla finestra di ricerca senza fare nessuna selezione"_s
                      : u"Passa alla tabella dei codici movimento senza fare nessuna selezione"_s);
        EXPECT_EQ(esporta->isVisible(), c.esportaVisibile);
        EXPECT_EQ(esporta->isChecked(), c.esportaSpuntato);
        EXPECT_EQ(f.findChild<QPushButton*>(u"Button_Imp"_s)->isVisible(), !c.categorie);
        EXPECT_EQ(f.windowTitle(),
                  c.categorie ? u"Gruppi per la Ricerca"_s : u"Codici Movimento: Cassa"_s);
    }
}

TEST_F(FormRicCatTest, Issue89_TheFirstRootIsChosenByDoubleClickOnly)
{
    writeBytes(NomeFileGruppi(true, 4), "1|Radice\r\n\t3|Tre\r\n");
    ui::TFormRicCat f(4, false, false, true, false);
    f.show();
    QTreeWidget* t = f.albero();
    QTreeWidgetItem* radice = trova(t, u"Radice"_s);
    clicca(t, radice);
    // A single click on the first root does not choose it; only a double click does.
    ASSERT_TRUE(f.isVisible()) << "a click on the first root only shows it";
    EXPECT_EQ(f.findChild<QLabel*>(u"Label1"_s)->text(), u"Radice"_s);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(radice).center());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.risultato(), 1);
    // The path of a chosen root holds just its own number.
    EXPECT_EQ(ui::statoGruppi().PercorsoGruppo, u"|1|"_s);
}

TEST_F(FormRicCatTest, Issue89_DeletingEveryGroupAndSavingRemovesTheFile)
{
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t32|Vendite\r\n31|USCITE\r\n");
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    QTreeWidget* t = f.albero();
    // One Yes for each deletion.
    m_rec.answers = {1, 1};
    for (const QString& nome : {u"ENTRATE"_s, u"USCITE"_s}) {
        clicca(t, trova(t, nome));
        f.findChild<QPushButton*>(u"BitBtn5"_s)->click();
    }
    ASSERT_EQ(t->topLevelItemCount(), 0) << "a root goes with its sub-groups";
    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    EXPECT_EQ(f.risultato(), -3);
    // Saving an empty tree removes the groups file instead of leaving it empty.
    EXPECT_FALSE(QFileInfo::exists(NomeFileGruppi(false, 0)));
}

namespace {

// The short name under the tree carried a hint of its own; it has none, as the window's other
// labels. Its double click still copies the name into the box.
TEST_F(FormRicCatTest, Issue100_TheShortNameCarriesNoHint)
{
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n");
    // A sentinel, so an unchanged value can be told apart from an empty hint.
    QString suggerimento = u"?"_s;
    QString copiato;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        auto* nome = f->findChild<QLabel*>(u"StaticText1"_s);
        suggerimento = nome->toolTip();
        // The first root: a click on it shows it and does not choose it.
        clicca(f->albero(), trova(f->albero(), u"ENTRATE"_s));
        QTest::mouseDClick(nome, Qt::LeftButton);
        copiato = f->findChild<QLineEdit*>(u"Edit1"_s)->text();
        // Rejecting makes ApriGruppiCodici return, and the test expects -3.
        f->reject();
    });
    EXPECT_EQ(ui::ApriGruppiCodici(0, 1, false, false, false, false), -3);
    EXPECT_EQ(suggerimento, QString());
    EXPECT_EQ(copiato, u"ENTRATE"_s);
}

}  // namespace

namespace {

/// Opens the codes tree through the main window's "Codici Movimento" command (tree mode) and
/// runs script on it.
void apriAlberoCodici(const std::function<void(ui::TFormRicCat&)>& script)
{
    // The script runs when the "FormRicCat" window opens modally. If it leaves the window open,
    // the window is rejected so that the blocking call returns.
    testreport::CopioneModale copione({{u"FormRicCat"_s, [&script](QWidget* w) {
                                            auto& f = *static_cast<ui::TFormRicCat*>(w);
                                            script(f);
                                            if (f.isVisible())
                                                f.reject();
                                        }}});
    (void)shell::serviziPrincipale().ApriCodiciMovimento(0, false);
    // Fails if the window never opened, so a script that did not run cannot pass silently.
    EXPECT_TRUE(copione.finito());
}

}  // namespace

// Enter on the tree right after opening chose its first root, a node the user never reached
// (Qt makes it current when the tree takes the focus). It chooses nothing until a node is
// reached; the arrow keys then reach one and Enter chooses it.
TEST_F(FormRicCatTest, Issue109_EnterBeforeAnyGroupIsReachedChoosesNothing)
{
    ui::installa();
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n");
    bool visibile = false;
    QString etichetta = u"?"_s;
    testreport::CopioneModale copione(
        {{u"FormRicCat"_s, [&](QWidget* w) {
              auto& f = *static_cast<ui::TFormRicCat*>(w);
              QTreeWidget* t = f.albero();
              QApplication::setActiveWindow(&f);
              t->setFocus();
              // Waits until the window is active, because Qt makes the first root current when the
              // tree takes the focus.
              EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
              QTest::keyClick(t, Qt::Key_Return);
              visibile = f.isVisible();
              etichetta = f.findChild<QLabel*>(u"Label1"_s)->text();
              // No group has been reached, so the selection button is disabled.
              EXPECT_FALSE(f.findChild<QPushButton*>(u"BitBtn1"_s)->isEnabled());
              QTest::keyClick(t, Qt::Key_Down);
              EXPECT_EQ(t->currentItem(), trova(t, u"Vendite"_s));
              QTest::keyClick(t, Qt::Key_Return);
          }}});
    QString percorso;
    // Vendite (1) under ENTRATE gives the path "1E", leaf first.
    EXPECT_TRUE(ui::statoSceltaCodice().alberoGruppi(percorso));
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(visibile) << "Enter on a group never reached";
    EXPECT_EQ(etichetta, QString());
    EXPECT_EQ(percorso, u"1E"_s);
}

// "Importa" of an empty or blank file emptied the tree without a word, and "Salva ed Esci" then
// deleted the groups file and wrote the codes file as 0 bytes. It says so and keeps the tree.
TEST_F(FormRicCatTest, Issue109_ImportaOfAnEmptyOrBlankFileKeepsTheTreeAndItsFiles)
{
    base::impostazioni().GestioneCodiciMov = 1;
    ui::installa();
    const QByteArray gruppi = "15|ENTRATE\r\n\t1|Vendite\r\n31|USCITE\r\n\t1|Affitto\r\n";
    const QByteArray codici = "E1001\r\nVendite\r\nU1001\r\nAffitto\r\n";
    struct Caso {
        const char* nome;
        QByteArray contenuto;
    };
    const std::vector<Caso> casi = {
        {"0 bytes", {}}, {"one blank line", "\r\n"}, {"blank lines", "  \r\n\t\r\n\r\n"}};
    const QString vuoto = m_dir.filePath(u"vuoto.gmv"_s);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeBytes(NomeFileGruppi(false, 0), gruppi);
        writeBytes(NomeFileCodici(), codici);
        writeBytes(vuoto, c.contenuto);
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error twice is shown once
        int radici = 0;
        apriAlberoCodici([&](ui::TFormRicCat& f) {
            // Named in another case than the file's.
            f.scegliFile = [this] { return m_dir.filePath(u"VUOTO.gmv"_s); };
            f.findChild<QPushButton*>(u"Button_Imp"_s)->click();
            radici = f.albero()->topLevelItemCount();
            EXPECT_TRUE(trova(f.albero(), u"Affitto"_s));
            f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
        });
        // Both roots of the original tree are still there after the failed import.
        EXPECT_EQ(radici, 2);
        // Only one error is shown, and it names the file as it was written on disk.
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nessun gruppo nel file "_s + vuoto});
        EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)), gruppi);
        EXPECT_EQ(readBytes(NomeFileCodici()), codici);
    }
}

// A tree without an income or expense code replaced the codes file with comment codes only: a
// new installation's "<vuoto>" saved as it was wrote the single code X0001, and one built from
// "<vuoto>" (numbered 1, so its codes start with X) wrote X codes only. The first writes
// nothing; the second asks before it replaces the codes, and "No" keeps them.
TEST_F(FormRicCatTest, Issue109_ATreeWithoutIncomeOrExpenseCodesAsksBeforeReplacingTheCodes)
{
    base::impostazioni().GestioneCodiciMov = 1;
    ui::installa();
    const QByteArray codici = "E0001\r\nIncassi\r\nU0001\r\nSpese\r\nX0001\r\nNota\r\n";
    const QString domanda =
        u"I gruppi non danno alcun codice di entrata o di uscita: sostituire comunque la "
        u"tabella dei codici movimento"_s;
    struct Caso {
        const char* nome;
        bool costruisci;  ///< false: saved as opened
        int risposta;
        QStringList messaggi;
        bool fileGruppi;
        QByteArray codici;
    };
    const std::vector<Caso> casi = {
        {"saved as opened", false, 0, {}, false, codici},
        {"built, No", true, base::RispostaNo, {domanda}, true, codici},
        {"built, Si", true, base::RispostaSi, {domanda}, true, "XV001\r\nVendite\r\n"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // With no groups file the tree opens with a single "<vuoto>" root.
        QFile::remove(NomeFileGruppi(false, 0));
        writeBytes(NomeFileCodici(), codici);
        m_rec.clear();
        m_rec.answers = {c.risposta};
        apriAlberoCodici([&](ui::TFormRicCat& f) {
            QTreeWidget* t = f.albero();
            ASSERT_EQ(t->topLevelItemCount(), 1);
            EXPECT_EQ(t->topLevelItem(0)->text(0), u"<vuoto>"_s);
            if (c.costruisci) {
                // The root is renamed and Vendite is added beneath it. In the Si case the expected
                // codes start with X, so the tree still gives no E or U code.
                clicca(t, t->topLevelItem(0));
                f.findChild<QLineEdit*>(u"Edit1"_s)->setText(u"ENTRATE"_s);
                f.findChild<QPushButton*>(u"JvXPButton1"_s)->click();
                f.findChild<QLineEdit*>(u"Edit1"_s)->setText(u"Vendite"_s);
                f.findChild<QPushButton*>(u"BitBtn4"_s)->click();
            }
            f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
        });
        // The question appears only for a built tree; a tree saved as it was opened writes nothing
        // and asks nothing.
        EXPECT_EQ(m_rec.texts(), c.messaggi);
        // A groups file exists only after building; saving the "<vuoto>" tree as opened creates
        // none.
        EXPECT_EQ(QFileInfo::exists(NomeFileGruppi(false, 0)), c.fileGruppi);
        EXPECT_EQ(readBytes(NomeFileCodici()), c.codici);
    }
}

// With both the table and the tree, "Esporta nella tabella codici" starts ticked, and the first
// "Salva ed Esci" of a tree built from "<vuoto>" replaced a table of codes with the tree's few
// leaves, unasked. Codes of the table the tree lacks are named in a question first, and "No"
// keeps the table; codes the account's own tree gave when opened went with their groups.
TEST_F(FormRicCatTest, Issue109_CodesOfTheTableTheTreeLacksAreAskedAboutBeforeTheExport)
{
    base::impostazioni().GestioneCodiciMov = 2;
    ui::installa();
    const QByteArray codici =
        "E0001\r\nIncassi\r\nU0001\r\nSpese\r\nE1001\r\nVendite\r\nU1001\r\nAffitto\r\n";
    const QByteArray proprio = "15|ENTRATE\r\n\t1|Vendite\r\n31|USCITE\r\n\t1|Affitto\r\n";
    auto domanda = [](const QString& elenco) {
        return u"La tabella dei codici movimento ha codici che i gruppi non danno ("_s + elenco +
               u"): sostituirla comunque con i codici dei gruppi"_s;
    };
    struct Caso {
        const char* nome;
        QByteArray gruppi;  ///< the account's groups file; empty: none, the tree is "<vuoto>"
        int risposta;
        QStringList messaggi;
        QByteArray codiciDopo;
    };
    const std::vector<Caso> casi = {
        // A new tree: <vuoto> and ENTRATE > Varie beside it.
        {"new tree, No", {}, base::RispostaNo, {domanda(u"E0001, U0001, E1001, U1001"_s)}, codici},
        {"new tree, Si",
         {},
         base::RispostaSi,
         {domanda(u"E0001, U0001, E1001, U1001"_s)},
         "X0001\r\n\r\nEV001\r\nVarie\r\n"},
        // The account's own tree, Affitto deleted and Varie added under ENTRATE: U1001 went
        // with its group, and USCITE, now a leaf, gives U0001; E0001 is the table's only.
        {"own tree, No", proprio, base::RispostaNo, {domanda(u"E0001"_s)}, codici},
        {"own tree, Si",
         proprio,
         base::RispostaSi,
         {domanda(u"E0001"_s)},
         "E1001\r\nVendite\r\nEV001\r\nVarie\r\nU0001\r\n\r\n"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(NomeFileGruppi(false, 0));
        if (!c.gruppi.isEmpty())
            writeBytes(NomeFileGruppi(false, 0), c.gruppi);
        writeBytes(NomeFileCodici(), codici);
        m_rec.clear();
        m_rec.answers = {c.risposta};
        // With the account's own tree, the deletion's Yes comes before the export answer.
        if (!c.gruppi.isEmpty())  // "Confermi cancellazione" first
            m_rec.answers.insert(m_rec.answers.begin(), base::RispostaSi);
        bool spuntato = false;
        auto albero = [&](ui::TFormRicCat& f) {
            QTreeWidget* t = f.albero();
            f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();  // "Modifica"
            // Read straight after switching to editing; the test expects the export box to start
            // ticked.
            spuntato = f.findChild<QCheckBox*>(u"CheckBox3"_s)->isChecked();
            auto* nome = f.findChild<QLineEdit*>(u"Edit1"_s);
            if (c.gruppi.isEmpty()) {
                clicca(t, t->topLevelItem(0));
                nome->setText(u"ENTRATE"_s);
                f.findChild<QPushButton*>(u"BitBtn3"_s)->click();  // "Gruppo"
            } else {
                t->expandAll();
                clicca(t, trova(t, u"Affitto"_s));
                f.findChild<QPushButton*>(u"BitBtn5"_s)->click();  // "Cancella"
                // Drops the deletion question from the record, so only the export question is
                // compared.
                m_rec.entries.pop_back();                          // the deletion's own question
            }
            clicca(t, trova(t, u"ENTRATE"_s));
            nome->setText(u"Varie"_s);
            f.findChild<QPushButton*>(u"BitBtn4"_s)->click();  // "Sottogr."
            f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
        };
        bool aperti = false;
        // The editor's "Gruppi", then its "Annulla".
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<ui::TFormpCodMov*>(QApplication::activeModalWidget());
            ASSERT_TRUE(editor);
            QTimer::singleShot(0, [&] {
                auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
                ASSERT_TRUE(f);
                aperti = true;
                albero(*f);
            });
            editor->findChild<QToolButton*>(u"ToolButton11"_s)->click();
            editor->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        });
        // The editor is cancelled, so opening the codes returns false, while the tree has already
        // done its own saving.
        EXPECT_FALSE(shell::serviziPrincipale().ApriCodiciMovimento(0, false));
        EXPECT_TRUE(aperti);
        EXPECT_TRUE(spuntato);
        EXPECT_EQ(m_rec.texts(), c.messaggi);
        EXPECT_EQ(readBytes(NomeFileCodici()), c.codiciDopo);
        // The groups file is saved with Varie whichever answer is given; the answer decides only
        // the codes.
        EXPECT_TRUE(readBytes(NomeFileGruppi(false, 0)).contains("|Varie\r\n"));
    }
}
