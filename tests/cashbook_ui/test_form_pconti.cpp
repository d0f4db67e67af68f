#include "base/domanda.h"
#include "base/impostazioni.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/file_mese.h"
#include "cashbook/ui/combo_conti.h"
#include "cashbook/ui/form_pconti.h"
#include "cashbook/ui/installa.h"
#include "frase_test.h"
#include "report/anteprima.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "shell/ricerca_frase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class FormContiTest : public cassatest::CassaTest {};

TEST_F(FormContiTest, ListRoundTripsAndEditsKindFromTheControls)
{
    const QByteArray originale =
        "CS001\r\nCassa\r\nCS002\r\n\r\nBS003\r\nBanca Uno\r\nCN004\r\nNascosto\r\n";
    writeBytes(conti(u"Conti.Dat"_s), originale);
    cashbook::ui::TFormpConti f;
    f.CaricaGrigliaConti();
    f.show();
    EXPECT_EQ(f.griglia()->item(2, 1)->text(), u"Banca Uno"_s);
    f.griglia()->setCurrentCell(3, 1);
    EXPECT_FALSE(f.findChild<QCheckBox*>(u"CheckBox2"_s)->isChecked());
    EXPECT_FALSE(f.findChild<QLabel*>(u"Label2"_s)->isHidden());
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_TRUE(f.salvato());
    EXPECT_EQ(readBytes(conti(u"Conti.Dat"_s)), originale);

    // Row 1 becomes a bank with a single sheet through the controls.
    cashbook::ui::TFormpConti g;
    g.CaricaGrigliaConti();
    g.show();
    g.griglia()->setCurrentCell(0, 1);
    g.findChild<QRadioButton*>(u"RadioButton2"_s)->click();
    g.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
    EXPECT_EQ(g.griglia()->item(0, 2)->text(), u"N"_s);
    g.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_TRUE(readBytes(conti(u"Conti.Dat"_s)).startsWith("NS001\r\nCassa\r\n"));
}

// The list, opened as the main window opens it, has the grid look every table of the program
// has: the row height of the settings; its headings are on the button face (issue 98), the
// headings' colour of the settings belonging to grids that draw their own cells.
TEST_F(FormContiTest, Issue89_TheListHasTheSharedGridLook)
{
    writeConti({u"CS001"_s, u"Cassa"_s});
    base::impostazioni().AltezzaRigheTab = 27;
    base::impostazioni().ColoreIntestTabelle = 0x00FFEE;
    cashbook::ui::installa();
    int altezza = 0;
    QString stile;
    testreport::CopioneModale copione({{u"FormpConti"_s, [&](QWidget* w) {
                                            auto* g = w->findChild<QTableWidget*>(u"StringGrid1"_s);
                                            altezza = g->verticalHeader()->defaultSectionSize();
                                            stile = g->horizontalHeader()->styleSheet();
                                            static_cast<QDialog*>(w)->reject();
                                        }}});
    EXPECT_FALSE(shell::serviziPrincipale().ApriListaConti());
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(altezza, 27);
    EXPECT_FALSE(stile.contains(u"#eeff00"_s)) << stile.toStdString();
    EXPECT_TRUE(stile.contains(QApplication::palette().color(QPalette::Button).name()))
        << stile.toStdString();
}

// "N." is the list's fixed column: drawn in the fixed cells' colour, unlike the data cells.
TEST_F(FormContiTest, Issue100_TheNumberColumnIsDrawnAsAFixedColumn)
{
    writeConti({u"CS001"_s, u"Cassa"_s});
    cashbook::ui::installa();
    QColor numero;
    QColor descrizione;
    testreport::CopioneModale copione({{u"FormpConti"_s, [&](QWidget* w) {
                                            auto* g = w->findChild<QTableWidget*>(u"StringGrid1"_s);
                                            QApplication::processEvents();
                                            const QImage img = g->viewport()->grab().toImage();
                                            auto colore = [&](int col) {
                                                const QRect r = g->visualItemRect(g->item(4, col));
                                                return img.pixelColor(r.right() - 3,
                                                                      r.center().y());
                                            };
                                            numero = colore(0);
                                            descrizione = colore(1);
                                            static_cast<QDialog*>(w)->reject();
                                        }}});
    EXPECT_FALSE(shell::serviziPrincipale().ApriListaConti());
    EXPECT_TRUE(copione.finito());
    const QColor fisso = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(numero.name(), fisso.name());
    EXPECT_NE(descrizione.name(), fisso.name());
}

// The cursor never stays on "N.": a click on it, Left from the description and Tab from the
// last column all end on a description.
TEST_F(FormContiTest, Issue100_TheCursorNeverStaysOnTheNumberColumn)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"CB002"_s, u"Banca"_s});
    cashbook::ui::installa();
    std::vector<std::pair<int, int>> celle;
    bool selezionata = false;
    testreport::CopioneModale copione(
        {{u"FormpConti"_s, [&](QWidget* w) {
              auto* g = w->findChild<QTableWidget*>(u"StringGrid1"_s);
              const QRect r = g->visualItemRect(g->item(1, 0));
              QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
              celle.emplace_back(g->currentRow(), g->currentColumn());
              g->setCurrentCell(0, 1);
              QTest::keyClick(g, Qt::Key_Left);
              celle.emplace_back(g->currentRow(), g->currentColumn());
              g->setCurrentCell(0, 3);
              QTest::keyClick(g, Qt::Key_Tab);
              celle.emplace_back(g->currentRow(), g->currentColumn());
              QTest::keyClick(g, Qt::Key_Backtab);
              celle.emplace_back(g->currentRow(), g->currentColumn());
              g->setCurrentCell(1, 1);
              QTest::keyClick(g, Qt::Key_Home);
              celle.emplace_back(g->currentRow(), g->currentColumn());
              // The cell the cursor is on is the one selected.
              selezionata = g->selectionModel()->isSelected(g->currentIndex());
              static_cast<QDialog*>(w)->reject();
          }}});
    EXPECT_FALSE(shell::serviziPrincipale().ApriListaConti());
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(celle, (std::vector<std::pair<int, int>>{{1, 1}, {0, 1}, {1, 1}, {0, 3}, {1, 1}}));
    EXPECT_TRUE(selezionata);
}

// Ctrl with a key or a click moves the cursor and the selection together: the selected cell is
// the current one, the row "Cancella" empties.
TEST_F(FormContiTest, Issue100_CtrlMovesKeepTheSelectionOnTheCurrentCell)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"CB002"_s, u"Banca"_s, u"CP003"_s, u"Posta"_s});
    cashbook::ui::installa();
    std::vector<bool> soloCorrente;
    QString rigaDue;
    testreport::CopioneModale copione(
        {{u"FormpConti"_s, [&](QWidget* w) {
              auto* g = w->findChild<QTableWidget*>(u"StringGrid1"_s);
              const auto controlla = [&] {
                  const QModelIndexList sel = g->selectionModel()->selectedIndexes();
                  soloCorrente.push_back(sel.size() == 1 && sel.first() == g->currentIndex());
              };
              QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                g->visualItemRect(g->item(1, 1)).center());
              QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
              controlla();
              QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
              controlla();
              QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
              controlla();
              QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                g->visualItemRect(g->item(2, 1)).center());
              controlla();
              // Ctrl with a click on the current cell, or Ctrl+Space, keeps it selected.
              QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                g->visualItemRect(g->item(2, 1)).center());
              controlla();
              QTest::keyClick(g, Qt::Key_Space, Qt::ControlModifier);
              QWidget* editor = QApplication::focusWidget();
              QTest::keyClick(editor ? editor : g, Qt::Key_Escape);
              controlla();
              g->setCurrentCell(0, 1);
              QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
              w->findChild<QPushButton*>(u"SpeedButton1"_s)->click();
              rigaDue = g->item(1, 1) ? g->item(1, 1)->text() : QString();
              static_cast<QDialog*>(w)->reject();
          }}});
    m_rec.answers = {2};
    (void)shell::serviziPrincipale().ApriListaConti();
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(soloCorrente, (std::vector<bool>{true, true, true, true, true, true}));
    EXPECT_TRUE(rigaDue.isEmpty()) << rigaDue.toStdString();
}

TEST_F(FormContiTest, ClearingARowAsksBeforeClosing)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
    cashbook::ui::TFormpConti f;
    f.CaricaGrigliaConti();
    f.show();
    f.griglia()->setCurrentCell(1, 1);
    f.findChild<QPushButton*>(u"SpeedButton1"_s)->click();
    EXPECT_TRUE(f.modificato());
    m_rec.answers = {1};
    f.close();
    EXPECT_TRUE(f.salvato());
    EXPECT_EQ(readBytes(conti(u"Conti.Dat"_s)), QByteArray("CS001\r\nCassa\r\n"));
}

TEST_F(FormContiTest, AnAccountWithMovementsLeavesTheListOnlyWhenTheUserConfirms)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"CS003"_s, u"Vuoto"_s});
    QDir().mkpath(pn(QString()));
    writeBytes(pn(u"M1100002.26"_s),
               cashbook::formatMovement(1 + 35 * 11 + 500 * 2026, 10, u"a"_s, u"E0001"_s, 1) +
                   cashbook::formatMovement(2 + 35 * 11 + 500 * 2026, 5, u"b"_s, u"U0001"_s, 2));
    const QByteArray prima = readBytes(conti(u"Conti.Dat"_s));
    cashbook::ui::TFormpConti f;
    f.CaricaGrigliaConti();
    f.show();

    // "Cancella" on Banca: asked, naming its movements; No keeps it.
    f.griglia()->setCurrentCell(1, 1);
    m_rec.answers = {0};
    f.findChild<QPushButton*>(u"SpeedButton1"_s)->click();
    ASSERT_EQ(m_rec.entries.size(), 1u);
    EXPECT_EQ(m_rec.entries[0].kind, base::RecordingPresenter::Kind::Question);
    EXPECT_TRUE(m_rec.entries[0].text.startsWith(
        u"Il conto 02 \"Banca\" ha 2 movimenti registrati: 11/2026 (2)."_s));
    EXPECT_EQ(f.griglia()->item(1, 1)->text(), u"Banca"_s);
    EXPECT_FALSE(f.modificato());

    // The description emptied by hand is asked about when the list is saved.
    f.griglia()->item(1, 1)->setText(QString());
    m_rec.clear();
    m_rec.answers = {0};
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_EQ(m_rec.entries.size(), 1u);
    EXPECT_FALSE(f.salvato());
    EXPECT_EQ(readBytes(conti(u"Conti.Dat"_s)), prima);
    f.griglia()->item(1, 1)->setText(u"Banca"_s);

    // An account without movements goes without a question; Banca once confirmed.
    m_rec.clear();
    f.griglia()->setCurrentCell(2, 1);
    f.findChild<QPushButton*>(u"SpeedButton1"_s)->click();
    EXPECT_TRUE(m_rec.entries.empty());
    f.griglia()->setCurrentCell(1, 1);
    m_rec.answers = {1};
    f.findChild<QPushButton*>(u"SpeedButton1"_s)->click();
    EXPECT_EQ(m_rec.entries.size(), 1u);
    EXPECT_TRUE(f.griglia()->item(1, 1)->text().isEmpty());
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_EQ(m_rec.entries.size(), 1u);  // not asked again
    EXPECT_TRUE(f.salvato());
    EXPECT_EQ(readBytes(conti(u"Conti.Dat"_s)), QByteArray("CS001\r\nCassa\r\n"));
    EXPECT_TRUE(QFile::exists(pn(u"M1100002.26"_s)));
}

// Issue 78: the cash-book folder is kept as the settings hold it (".Archivi/"), relative to the
// data folder; the count of an account's movements listed it from the working directory,
// found none, and "Cancella" took an account with movements off the list without a word.
TEST_F(FormContiTest, Issue78_CancellaAsksAboutTheMovementsOfAFolderKeptRelativeToTheData)
{
    base::Cartelle& c = base::cartelle();
    const QString archivi = c.CartellaDati + u"Archivi/"_s;
    QDir().mkpath(archivi);
    c.CartellaPrimaNota = u".Archivi/"_s;
    c.CartellaContiPN = u".Archivi/"_s;
    writeBytes(archivi + u"Conti.Dat"_s, "CS001\r\nCassa\r\nBS002\r\nBanca\r\n");
    QByteArray movimenti;
    for (int i = 1; i <= 3; ++i)
        movimenti += cashbook::formatMovement(i + 35 * 11 + 500 * 2026, 10, u"m"_s, u"E0001"_s, i);
    writeBytes(archivi + u"M1100002.26"_s, movimenti);
    // The program runs from anywhere: the working directory is not the data folder.
    const QString prima = QDir::currentPath();
    QDir::setCurrent(m_dir.path() + u"/Tmp"_s);

    cashbook::ui::TFormpConti f;
    f.CaricaGrigliaConti();
    f.show();
    f.griglia()->setCurrentCell(1, 1);
    m_rec.answers = {0};
    f.findChild<QPushButton*>(u"SpeedButton1"_s)->click();
    QDir::setCurrent(prima);
    ASSERT_EQ(m_rec.entries.size(), 1u);
    EXPECT_TRUE(m_rec.entries[0].text.startsWith(
        u"Il conto 02 \"Banca\" ha 3 movimenti registrati: 11/2026 (3)."_s))
        << m_rec.entries[0].text.toStdString();
    EXPECT_EQ(f.griglia()->item(1, 1)->text(), u"Banca"_s);
}

TEST_F(FormContiTest, FailedSaveKeepsTheListOpenWithItsEdits)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
    cashbook::ui::TFormpConti f;
    f.CaricaGrigliaConti();
    f.show();
    f.griglia()->setCurrentCell(1, 1);
    f.findChild<QPushButton*>(u"SpeedButton1"_s)->click();
    // The folder of the account list is gone: nothing can be written.
    const QString cartella = base::cartelle().CartellaContiPN;
    base::cartelle().CartellaContiPN = cartella + u"manca/"_s;

    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_FALSE(f.salvato());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.modificato());
    EXPECT_TRUE(m_rec.texts().contains(u"Errore: Nel salvataggio dei conti"_s));

    m_rec.answers = {1};
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    base::cartelle().CartellaContiPN = cartella;
}

TEST_F(FormContiTest, AccountCombosSelectByNumberAndText)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"CS002"_s, QString(), u"BS003"_s, u"Banca Uno"_s});
    QComboBox combo;
    cashbook::ui::CaricaContiCombo(&combo, true);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_TRUE(cashbook::ui::SelezionaContoCombo(u"03"_s, &combo));
    EXPECT_EQ(combo.currentText(), u"03  Banca Uno"_s);
    EXPECT_FALSE(cashbook::ui::SelezionaContoCombo(u"3"_s, &combo));
    EXPECT_EQ(combo.currentIndex(), -1);
    cashbook::ui::CaricaContiCombo(&combo, false);
    EXPECT_TRUE(cashbook::ui::SelezionaTestoCombo(u"banca uno"_s, &combo));
}

TEST_F(FormContiTest, PhraseSearchFindsDescriptionsUpToTheLastDescribedRow)
{
    writeConti({u"CS001"_s, u"Cassa contanti"_s, u"BS002"_s, u"Banca Uno"_s, u"BS003"_s,
                u"Cassa banca"_s});
    shell::statoRicercaFrase() = {};
    cashbook::ui::TFormpConti f;
    f.CaricaGrigliaConti();
    f.show();
    auto* succ = f.findChild<QPushButton*>(u"Button_succ"_s);
    EXPECT_FALSE(succ->isEnabled());
    struct Passo {
        const char* pulsante;
        const char* frase;
        int riga;  // 0: nothing found
        int colonna;
    };
    // "N." is fixed: "02" is never found in it.
    const std::vector<Passo> passi = {{"Button_Trova", "banca", 2, 1},
                                      {"Button_succ", nullptr, 3, 1},
                                      {"Button_succ", nullptr, 0, 0},
                                      {"Button_Trova", "02", 0, 0},
                                      {"Button_Trova", "CASSA", 1, 1}};
    for (const Passo& p : passi) {
        SCOPED_TRACE(std::string(p.pulsante) + " " + (p.frase ? p.frase : ""));
        if (p.frase)
            cassatest::rispondiFrase(QString::fromLatin1(p.frase));
        f.findChild<QPushButton*>(QString::fromLatin1(p.pulsante))->click();
        EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, p.riga ? p.riga : -1);
        EXPECT_EQ(succ->isEnabled(), p.riga != 0);
        if (p.riga != 0) {
            EXPECT_EQ(f.griglia()->currentRow(), p.riga - 1);
            EXPECT_EQ(f.griglia()->currentColumn(), p.colonna);
        }
    }
    EXPECT_FALSE(f.modificato());
}

}  // namespace

namespace {

TEST_F(FormContiTest, Issue19_PrintHasNumberDescriptionAndKindOnly)
{
    writeBytes(conti(u"Conti.Dat"_s), "CS001\r\nCassa\r\nCN002\r\nNascosto\r\n");
    report::statoAnteprima() = report::StatoAnteprima();
    report::statoAnteprima().mostraFinestra = [] {};
    cashbook::ui::TFormpConti f;
    f.CaricaGrigliaConti();
    f.findChild<QPushButton*>(u"BitBtn3"_s)->click();
    const QString testo = report::statoAnteprima().righe.join(u'\n');
    EXPECT_TRUE(testo.contains(u"Elenco Conti"_s)) << testo.toStdString();
    for (const char* atteso : {"N.", "Descrizione", "Cod.", "Nascosto"})
        EXPECT_TRUE(testo.contains(QString::fromLatin1(atteso))) << atteso;
    EXPECT_FALSE(testo.contains(u"S/N."_s)) << testo.toStdString();
    report::statoAnteprima() = report::StatoAnteprima();
}

TEST_F(FormContiTest, EnterOnTheControlsUnderTheListNeitherEmptiesTheRowNorSaves)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
    cashbook::ui::TFormpConti f;
    f.CaricaGrigliaConti();
    f.show();
    f.griglia()->setCurrentCell(1, 1);
    for (const char* nome : {"SpeedButton1", "BitBtn3", "Button_Trova", "Button_succ", "BitBtn4"}) {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(f.findChild<QPushButton*>(QString::fromLatin1(nome))->isDefault());
    }
    const QByteArray prima = readBytes(conti(u"Conti.Dat"_s));
    f.griglia()->item(0, 1)->setText(u"Cassa contanti"_s);
    for (const char* nome : {"CheckBox1", "CheckBox2"}) {
        SCOPED_TRACE(nome);
        // Nor does it save and close through "OK".
        QTest::keyClick(f.findChild<QCheckBox*>(QString::fromLatin1(nome)), Qt::Key_Return);
        EXPECT_EQ(f.griglia()->item(1, 1)->text(), u"Banca"_s);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(readBytes(conti(u"Conti.Dat"_s)), prima);
    }
}

}  // namespace

namespace {

// Enter in the list kept any text other than the ditto shortcuts as typed: " N" in "S/N." was
// saved as a shown account though the controls said hidden. Enter now applies the grids' own
// ditto step, which also takes the outer blanks and control characters off the cell.
TEST_F(FormContiTest, Issue100_EnterCleansTheCellAsEveryGridsDittoStepDoes)
{
    cashbook::ui::installa();
    struct Caso {
        int colonna;
        QString digitato;
        QString cella;
        bool visibile;
        QByteArray terzo;  // the third pair as written by "OK"
    };
    const Caso casi[] = {
        {3, u" N"_s, u"N"_s, false, "CN003\r\nTerzo\r\n"},
        {1, u"  x "_s, u"x"_s, true, "CS003\r\nx\r\n"},
        {1, u"+"_s, u"Banca"_s, true, "CS003\r\nBanca\r\n"},
        {1, u"++1"_s, u"Cassa"_s, true, "CS003\r\nCassa\r\n"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        writeConti({u"CS001"_s, u"Cassa"_s, u"CS002"_s, u"Banca"_s, u"CS003"_s, u"Terzo"_s});
        QString cella;
        bool visibile = !c.visibile;
        testreport::CopioneModale copione(
            {{u"FormpConti"_s, [&](QWidget* w) {
                  QApplication::setActiveWindow(w);
                  auto* g = w->findChild<QTableWidget*>(u"StringGrid1"_s);
                  g->setFocus();
                  g->setCurrentCell(2, c.colonna);
                  QTest::keyClicks(g, c.digitato.left(1));
                  QTest::keyClicks(QApplication::focusWidget(), c.digitato.mid(1));
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                  QCoreApplication::processEvents();
                  cella = g->item(2, c.colonna)->text();
                  g->setCurrentCell(2, 1);
                  visibile = w->findChild<QCheckBox*>(u"CheckBox2"_s)->isChecked();
                  w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
              }}});
        EXPECT_TRUE(shell::serviziPrincipale().ApriListaConti());
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(cella, c.cella);
        EXPECT_EQ(visibile, c.visibile);
        EXPECT_EQ(readBytes(conti(u"Conti.Dat"_s)),
                  QByteArray("CS001\r\nCassa\r\nCS002\r\nBanca\r\n") + c.terzo);
    }
}

// A kind or visibility changed only with the controls under the list was no change: "Annulla"
// or the title bar closed without the save question and "Conti.Dat" kept the old kind. Each is
// asked about; "Si" writes it. A click on the item already chosen is no change.
TEST_F(FormContiTest, Issue106_AKindChangedWithTheControlsIsAskedAboutOnClosing)
{
    struct Caso {
        const char* controllo;
        bool perAnnulla;     // else the title bar
        QByteArray scritto;  // empty: no question, nothing written
    };
    const QByteArray prima = "CS001\r\nCassa\r\nBS002\r\nBanca\r\n";
    const std::vector<Caso> casi = {
        {"RadioButton2", true, "BS001\r\nCassa\r\nBS002\r\nBanca\r\n"},
        {"RadioButton3", false, "PS001\r\nCassa\r\nBS002\r\nBanca\r\n"},
        {"CheckBox1", true, "SS001\r\nCassa\r\nBS002\r\nBanca\r\n"},
        {"CheckBox2", false, "CN001\r\nCassa\r\nBS002\r\nBanca\r\n"},
        {"RadioButton1", true, {}},
    };
    cashbook::ui::installa();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.controllo);
        writeBytes(conti(u"Conti.Dat"_s), prima);
        m_rec.clear();
        m_rec.answers = {base::RispostaSi};
        bool chiusa = false;
        testreport::CopioneModale copione(
            {{u"FormpConti"_s, [&](QWidget* w) {
                  w->findChild<QTableWidget*>(u"StringGrid1"_s)->setCurrentCell(0, 1);
                  auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(c.controllo));
                  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
                  if (c.perAnnulla)
                      w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
                  else
                      w->close();
                  chiusa = !w->isVisible();
              }}});
        const bool salvata = shell::serviziPrincipale().ApriListaConti();
        EXPECT_TRUE(copione.finito());
        EXPECT_TRUE(chiusa);
        EXPECT_EQ(salvata, !c.scritto.isEmpty());
        EXPECT_EQ(m_rec.texts(),
                  c.scritto.isEmpty() ? QStringList() : QStringList{u"Salvare le modifiche"_s});
        EXPECT_EQ(readBytes(conti(u"Conti.Dat"_s)), c.scritto.isEmpty() ? prima : c.scritto);
    }
}

// A "Conti.Dat" that is there but cannot be read showed as an empty list, with no word, and
// "OK" would write that emptiness over it: the user is told, and asked before it is replaced.
TEST_F(FormContiTest, Issue106_AnAccountListThatCannotBeReadIsToldAndNotReplacedUnasked)
{
    QFile::remove(conti(u"Conti.Dat"_s));
    const QString cartella = conti(u"CONTI.DAT"_s);  // found in any case
    ASSERT_TRUE(QDir().mkpath(cartella));
    cashbook::ui::installa();
    bool aperta = false;
    testreport::CopioneModale copione({{u"FormpConti"_s, [&](QWidget* w) {
                                            w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
                                            aperta = w->isVisible();
                                            w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
                                        }}});
    m_rec.answers = {base::RispostaNo};
    EXPECT_FALSE(shell::serviziPrincipale().ApriListaConti());
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(aperta);
    ASSERT_EQ(m_rec.texts().size(), 2) << m_rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_rec.texts()[0].startsWith(u"Errore: Lettura file "_s + cartella + u": "_s))
        << m_rec.texts()[0].toStdString();
    EXPECT_EQ(m_rec.texts()[1], u"Il file "_s + cartella +
                                    u" non è stato letto: sostituirlo con i dati della lista"_s);
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}

}  // namespace

// Enter in "Cod." or "S/N." on the last row (99) left the cursor in that column: there is no row
// below. It goes back to "Descrizione" of that row, as on every other row it goes to the
// description of the row below; Enter in "Descrizione" of row 99 stays there.
TEST_F(FormContiTest, Issue109_EnterOnTheLastRowGoesBackToItsDescription)
{
    writeConti({u"CS001"_s, u"Cassa"_s});
    cashbook::ui::installa();
    struct Caso {
        int riga;  ///< 1 to 99
        int colonna;
        std::pair<int, int> dopo;
    };
    const std::vector<Caso> casi = {
        {98, 2, {99, 1}}, {98, 3, {99, 1}}, {99, 2, {99, 1}}, {99, 3, {99, 1}}, {99, 1, {99, 1}},
    };
    std::vector<std::pair<int, int>> celle;
    testreport::CopioneModale copione({{u"FormpConti"_s, [&](QWidget* w) {
                                            auto* g = w->findChild<QTableWidget*>(u"StringGrid1"_s);
                                            EXPECT_EQ(g->rowCount(), 99);
                                            g->setFocus();
                                            for (const Caso& c : casi) {
                                                g->setCurrentCell(c.riga - 1, c.colonna);
                                                QTest::keyClick(g, Qt::Key_Return);
                                                celle.emplace_back(g->currentRow() + 1,
                                                                   g->currentColumn());
                                            }
                                            static_cast<QDialog*>(w)->reject();
                                        }}});
    m_rec.answers = {2, 2};  // "No" should closing ask about the list
    (void)shell::serviziPrincipale().ApriListaConti();
    EXPECT_TRUE(copione.finito());
    std::vector<std::pair<int, int>> attese;
    for (const Caso& c : casi)
        attese.push_back(c.dopo);
    EXPECT_EQ(celle, attese);
}
