/*
 * Tests for the category lists editor TFormCateg, driven through its named child controls as a
 * user would: title field, grid, OK, print, help, paste and the movement-code chooser. Several
 * areas are covered: the bytes written to NomeFileCategorie at OK, limits and blanks on paste,
 * printing through the shared preview state, and the ApriCategorie entry, which first asks
 * serviziCassa().ArchivioDisponibile. Help pages per list, Enter with ditto shortcuts, and the
 * saved size, scaling and colour of the window are also checked, as is an unreadable categories
 * file. Modal windows are answered by CopioneModale scripts or zero-delay timers. Messages and
 * answers to questions go through m_rec. Each test resets the global hooks it installs.
 */
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/categorie.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/impostazioni_cassa.h"
#include "cashbook/servizi_cassa.h"
#include "cashbook/ui/form_categ.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report_ui/copione_modale.h"
#include "shell/posizione_finestre.h"
#include "support/scala_finestre.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class FormCategTest : public cassatest::CassaTest {};

}  // namespace

TEST_F(FormCategTest, TypedTitleAndEntriesAreSavedAtOk)
{
    // Seven title lines come first, then each list's entries closed by
    // FineListaDatiPersonalizzati. Here every title is empty and only the first list has an entry,
    // "Uno".
    writeBytes(NomeFileCategorie(),
               "\r\n\r\n\r\n\r\n\r\n\r\n\r\nUno\r\nFineListaDatiPersonalizzati\r\n");
    CaricaCategorie();
    ui::TFormCateg f(6);
    f.show();
    auto* nome = f.findChild<QLineEdit*>(u"Edit1"_s);
    ASSERT_TRUE(nome);
    // With its stored title empty, list 6 is expected to show "Cat. Merceologica".
    EXPECT_EQ(nome->text(), u"Cat. Merceologica"_s);
    nome->clear();
    QTest::keyClicks(nome, u"Reparto"_s);
    // Column 1 of the grid holds the entries; column 0 holds the row numbers.
    f.griglia()->item(0, 1)->setText(u"Ferramenta"_s);
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    // After OK, list 6's title is the seventh line. Lists 1 to 5, which were never in the file,
    // are written as bare end markers, and list 6 ends with its new entry.
    EXPECT_EQ(readBytes(NomeFileCategorie()),
              QByteArray("\r\n\r\n\r\n\r\n\r\n\r\nReparto\r\nUno\r\nFineListaDatiPersonalizzati\r\n"
                         "FineListaDatiPersonalizzati\r\nFineListaDatiPersonalizzati\r\n"
                         "FineListaDatiPersonalizzati\r\nFineListaDatiPersonalizzati\r\n"
                         "FineListaDatiPersonalizzati\r\nFerramenta\r\n"
                         "FineListaDatiPersonalizzati\r\n"));
}

// "Codici" is offered on the article lists while documents are registered by row, and puts the
// chosen code's digits in square brackets after the entry, in place of earlier ones.
TEST_F(FormCategTest, Issue89_CodiciPutsTheChosenCodeAfterTheEntry)
{
    writeConti({u"CS001"_s, u"Cassa"_s});
    writeBytes(conti(u"CodCassa.cmv"_s), "E0012\r\nVendite\r\nU0001\r\nAffitto\r\n");
    cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
    // The codes button is expected only on lists 6 and 3, and only while documents are registered
    // by row. List 2 hides it even then.
    for (const auto& [lista, perRiga, visibile] :
         {std::tuple{6, true, true}, std::tuple{3, true, true}, std::tuple{6, false, false},
          std::tuple{2, true, false}}) {
        impostazioniCassa().RegRigheDocOk = perRiga;
        ui::TFormCateg f(lista);
        EXPECT_EQ(!f.findChild<QPushButton*>(u"BitBtn4_Cod"_s)->isHidden(), visibile) << lista;
    }
    impostazioniCassa().RegRigheDocOk = true;
    ui::TFormCateg f(6);
    f.show();
    auto* codici = f.findChild<QPushButton*>(u"BitBtn4_Cod"_s);
    EXPECT_EQ(codici->toolTip(), u"Consente di selezionare i codici movimento"_s);
    EXPECT_EQ(f.findChild<QPushButton*>(u"Button_Inc"_s)->toolTip(),
              u"Incolla il contenuto degli appunti nella tabella"_s);
    // A code already in brackets is expected to be replaced, not kept beside the new one.
    f.griglia()->item(1, 1)->setText(u"Ferramenta [99]"_s);
    f.griglia()->setCurrentCell(1, 1);
    // The script answers the code chooser by picking its first row and pressing OK. For "E0012",
    // only the digits are expected in brackets.
    testreport::CopioneModale copione({{u"FormpScCmov"_s, [](QWidget* w) {
                                            auto* g =
                                                w->findChild<QTableWidget*>(u"StringGrid1e"_s);
                                            g->setCurrentCell(0, 0);
                                            w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
                                        }}});
    codici->click();
    // finito() confirms that the chooser actually opened and its step ran.
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(f.griglia()->item(1, 1)->text(), u"Ferramenta [0012]"_s);
}

// "Codici" opened the chooser on the active account as it stood, so an account whose number
// no longer matched its description in the accounts list offered another account's codes.
TEST_F(FormCategTest, Issue98_CodiciMakesTheActiveAccountActiveAgainByItsDescription)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
    writeBytes(conti(u"CodCassa.cmv"_s), "E0012\r\nVendite\r\n");
    writeBytes(conti(u"CodBanca.cmv"_s), "E0034\r\nBonifici\r\n");
    // The active account is given the number of "Cassa" but the description "Banca". The
    // expectations below show that the chooser follows the description, and that the number
    // becomes "02".
    cashbook::ImpostaContoAttivo(u"CS001"_s, u"Banca"_s);
    impostazioniCassa().RegRigheDocOk = true;
    ui::TFormCateg f(6);
    f.show();
    f.griglia()->item(0, 1)->setText(u"Ferramenta"_s);
    f.griglia()->setCurrentCell(0, 1);
    QString titolo;
    testreport::CopioneModale copione({{u"FormpScCmov"_s, [&titolo](QWidget* w) {
                                            titolo = w->windowTitle();
                                            auto* g =
                                                w->findChild<QTableWidget*>(u"StringGrid1e"_s);
                                            g->setCurrentCell(0, 0);
                                            w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
                                        }}});
    f.findChild<QPushButton*>(u"BitBtn4_Cod"_s)->click();
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(titolo.endsWith(u"[B] Banca"_s)) << titolo.toStdString();
    EXPECT_EQ(f.griglia()->item(0, 1)->text(), u"Ferramenta [0034]"_s);
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"02"_s);
}

TEST_F(FormCategTest, Issue33_PastingMoreLinesThanAListHoldsChangesNothing)
{
    ui::TFormCateg f(0);
    f.show();
    f.griglia()->item(0, 1)->setText(u"resta"_s);
    QStringList righe;
    // 1001 lines, one more than the grid expects to fill, given the check on item 999 below.
    for (int k = 1; k <= 1001; ++k)
        righe << u"voce %1"_s.arg(k);
    QApplication::clipboard()->setText(righe.join(u"\r\n"_s));
    auto* incolla = f.findChild<QPushButton*>(u"Button_Inc"_s);
    incolla->click();
    EXPECT_EQ(f.griglia()->item(0, 1)->text(), u"resta"_s);
    EXPECT_EQ(f.griglia()->rowCount(), MaxVociCategoria);
    // An over-long paste changes nothing and shows exactly one message.
    ASSERT_EQ(m_rec.texts().size(), 1);

    righe.removeLast();
    // The trailing line ending is not counted as another line, so 1000 lines fill the grid from
    // row 0 to row 999.
    QApplication::clipboard()->setText(righe.join(u"\r\n"_s) + u"\r\n"_s);
    incolla->click();
    EXPECT_EQ(f.griglia()->item(0, 1)->text(), u"voce 1"_s);
    EXPECT_EQ(f.griglia()->item(999, 1)->text(), u"voce 1000"_s);
}

TEST_F(FormCategTest, PrintHandsTheFilledRowsToThePreviewUnderTheTitle)
{
    // The preview state is reset and its window hook replaced by a no-op, so printing only fills
    // righe and shows nothing.
    report::statoAnteprima() = report::StatoAnteprima();
    report::statoAnteprima().mostraFinestra = [] {};
    ui::TFormCateg f(1);
    f.show();
    auto* nome = f.findChild<QLineEdit*>(u"Edit1"_s);
    nome->setText(u"Zone"_s);
    f.griglia()->item(0, 1)->setText(u"Nord"_s);
    // Row 1 is left empty between the two entries. " 3" is the number of row 2, padded like the
    // numbers in column 0.
    f.griglia()->item(2, 1)->setText(u"Isole"_s);
    auto* stampa = f.findChild<QPushButton*>(u"BitBtn2"_s);
    ASSERT_TRUE(stampa->isEnabled());
    stampa->click();
    const QStringList righe = report::statoAnteprima().righe;
    // Reset again so later tests do not inherit this report's lines.
    report::statoAnteprima() = report::StatoAnteprima();
    const QString testo = righe.join(u'\n');
    EXPECT_TRUE(testo.contains(u"Tabella: Zone"_s)) << testo.toStdString();
    for (const QString& atteso : {u"N."_s, u"Nord"_s, u"Isole"_s, u" 3"_s})
        EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString();
    // Printing saves nothing.
    EXPECT_FALSE(QFileInfo::exists(NomeFileCategorie()));
}

TEST_F(FormCategTest, TheEditorOpensOnlyWhenTheArchivesAreAvailable)
{
    struct Caso {
        const char* nome;
        bool installato;
        bool disponibile;
        bool apre;
    };
    const std::vector<Caso> casi = {
        {"no archives installed", false, false, false},
        {"archives missing", true, false, false},
        {"archives available", true, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<int> chiesti;
        // Cleared first, so the "no archives installed" case runs with no hook at all.
        serviziCassa().ArchivioDisponibile = nullptr;
        if (c.installato) {
            // Records each list type it is asked about. The check below expects exactly one
            // question, for type 4, whenever the hook exists.
            serviziCassa().ArchivioDisponibile = [&chiesti, &c](int tipo) {
                chiesti.push_back(tipo);
                return c.disponibile;
            };
        }
        bool aperto = false;
        if (c.apre) {
            // Only when the editor should open: the timer runs inside the modal loop, checks that
            // the active modal widget is the editor, and closes it so ApriCategorie returns.
            QTimer::singleShot(0, [&aperto] {
                auto* f = qobject_cast<ui::TFormCateg*>(QApplication::activeModalWidget());
                aperto = f != nullptr;
                if (f)
                    f->reject();
            });
        }
        ui::ApriCategorie(4);
        EXPECT_EQ(aperto, c.apre);
        EXPECT_EQ(chiesti, c.installato ? std::vector<int>{4} : std::vector<int>{});
        // The active list is expected to be set to 4 even when the editor does not open.
        EXPECT_EQ(statoCategorie().ListaAttiva, 4);
    }
}

TEST_F(FormCategTest, Issue84_HelpTopicDependsOnTheList)
{
    QStringList aperti;
    // Collects each help page asked for instead of opening it. The hook is cleared at the end of
    // the test.
    shell::statoFinestre().apriPaginaHelp = [&aperti](const QString& a) { aperti << a; };
    for (const int lista : {0, 2, 3, 6}) {
        ui::TFormCateg f(lista);
        f.show();
        auto* aiuto = f.findChild<QPushButton*>(u"BitBtn4"_s);
        ASSERT_TRUE(aiuto);
        EXPECT_EQ(aiuto->text(), u"Help"_s);
        ASSERT_TRUE(aiuto->isEnabled());
        aiuto->click();
        f.close();
    }
    // Lists 0 and 2 open the customers page, and lists 3 and 6 open the articles page.
    EXPECT_EQ(aperti,
              (QStringList{
                  u"analisi\\categorie_clienti.html"_s, u"analisi\\categorie_clienti.html"_s,
                  u"analisi\\categorie_articoli.html"_s, u"analisi\\categorie_articoli.html"_s}));
    shell::statoFinestre().apriPaginaHelp = nullptr;
}

TEST_F(FormCategTest, Issue84_EnterAppliesTheDittoShortcutsAndMovesToTheNextRow)
{
    ui::TFormCateg f(3);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTableWidget* g = f.griglia();
    g->setFocus();
    g->setCurrentCell(0, 1);
    // Typed into the cell and left with Enter, as a user does.
    const auto digita = [g](const QString& testo) {
        QTest::keyClicks(g, testo.left(1));
        QWidget* editor = QApplication::focusWidget();
        if (editor != g && testo.size() > 1)
            QTest::keyClicks(editor, testo.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    digita(u"Ferramenta"_s);
    EXPECT_EQ(g->currentRow(), 1);
    // "+" on row 1 is expected to copy the entry of the row above.
    digita(u"+"_s);
    EXPECT_EQ(g->item(1, 1)->text(), u"Ferramenta"_s);
    EXPECT_EQ(g->currentRow(), 2);
    digita(u"Viti"_s);
    // "++3" on row 3 is expected to give the row above's "Viti".
    digita(u"++3"_s);
    EXPECT_EQ(g->item(3, 1)->text(), u"Viti"_s);
    // Leading and trailing spaces are dropped before the entry is stored.
    digita(u"  Dadi  "_s);
    EXPECT_EQ(g->item(4, 1)->text(), u"Dadi"_s);
    EXPECT_EQ(g->currentRow(), 5);
    // Enter on a cell not being edited moves on too, and the numbers stay as they are.
    g->setCurrentCell(7, 0);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->currentRow(), 8);
    EXPECT_EQ(g->item(7, 0)->text(), u" 8"_s);
    EXPECT_TRUE(f.isVisible());
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    // Voci is indexed from 1 here: grid row 1, filled by the ditto, is entry 2, and grid row 3 is
    // entry 4.
    EXPECT_EQ(statoCategorie().Voci[3][2], u"Ferramenta"_s);
    EXPECT_EQ(statoCategorie().Voci[3][4], u"Viti"_s);
}

TEST_F(FormCategTest, Issue84_TheWindowKeepsItsPlaceScalesAndTakesTheThemeColours)
{
    const testsupport::SchermoGrande schermo;  // the window grows whole at 150 %
    QDir().mkpath(base::cartelle().CartellaDatiSys);
    // With this opening mode, the size given at close is written to the position file, which is
    // checked below.
    base::impostazioni().AperturaFinestre = 2;
    {
        ui::TFormCateg f(0);
        f.show();
        f.setGeometry(40, 50, 520, 600);
        // The number column takes 16 % of the grid, the entries the rest.
        const int larga = f.griglia()->viewport()->width();
        // For example, a 500-pixel viewport gives a 80-pixel number column.
        EXPECT_EQ(f.griglia()->columnWidth(0), int(std::nearbyint(larga * 0.16)));
        f.close();
    }
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(shell::NomeFilePosForm(u"FormCateg"_s), righe).ok);
    // The first two lines of the position file are the width and height set above.
    EXPECT_EQ(righe.mid(0, 2), (QStringList{u"520"_s, u"600"_s}));

    base::impostazioni().ScalaFinestreOk = true;
    base::impostazioni().ScalaFinestre = 150;
    shell::statoFinestre().ColoreForm = 0x0D3E93;
    ui::TFormCateg f(0);
    f.show();
    // The saved 520×600 scaled by 150 % gives 780×900.
    EXPECT_EQ(f.size(), QSize(780, 900));
    // The colour value's low byte is expected as red and its high byte as blue.
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(0x93, 0x3E, 0x0D));
    f.close();
    base::impostazioni().ScalaFinestreOk = false;
    // Scaling and window state are global, so they are put back for later tests.
    shell::statoFinestre() = {};
}

// "CatAnalV.dat", there but unreadable, showed every list empty with no word, and OK wrote all
// seven lists, empty, over it; "Incolla" with an empty clipboard said nothing. The user is
// told, OK asks before replacing the file, and the empty paste is reported.
TEST_F(FormCategTest, Issue106_ACategoriesFileThatCannotBeReadIsToldAndNotReplacedUnasked)
{
    // A directory with the categories file's name, so the file exists but cannot be read.
    const QString cartella = base::cartelle().CartellaParametri + u"CATANALV.DAT"_s;
    ASSERT_TRUE(QDir().mkpath(cartella));
    serviziCassa().ArchivioDisponibile = [](int) { return true; };
    // The answer refuses replacing the unread file when OK asks.
    m_rec.answers = {base::RispostaNo};
    QApplication::clipboard()->clear();
    bool apertoDopoOk = false;
    QString voce;
    // Inside the modal editor: type an entry, paste from the empty clipboard, press OK (which asks
    // and is refused), note whether the window is still open, then close it.
    testreport::CopioneModale copione({{u"FormCateg"_s, [&](QWidget* w) {
                                            auto& f = *static_cast<ui::TFormCateg*>(w);
                                            f.griglia()->item(0, 1)->setText(u"Ferramenta"_s);
                                            f.findChild<QPushButton*>(u"Button_Inc"_s)->click();
                                            voce = f.griglia()->item(0, 1)->text();
                                            f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
                                            apertoDopoOk = f.isVisible();
                                            f.reject();
                                        }}});
    ui::ApriCategorie(6);
    serviziCassa().ArchivioDisponibile = nullptr;
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(voce, u"Ferramenta"_s);
    EXPECT_TRUE(apertoDopoOk);
    // Three messages in order: the read error, the empty clipboard, then the question before
    // replacing the file.
    ASSERT_EQ(m_rec.texts().size(), 3) << m_rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_rec.texts()[0].startsWith(u"Errore: Lettura file "_s + cartella + u": "_s))
        << m_rec.texts()[0].toStdString();
    EXPECT_EQ(m_rec.texts()[1], u"Errore: Nessun testo negli appunti"_s);
    EXPECT_EQ(m_rec.texts()[2],
              u"Il file "_s + cartella +
                  u" non è stato letto: sostituirlo con le liste delle categorie"_s);
    // The refused answer leaves the unreadable path as it was.
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}

// "Incolla" with blank lines only on the clipboard emptied every entry, and OK wrote the empty
// list: blanks are no text, said so, and the list and its file stay.
TEST_F(FormCategTest, Issue109_PastingBlankLinesOnlyKeepsTheEntries)
{
    const QByteArray lista =
        "\r\n\r\n\r\n\r\n\r\n\r\nReparto\r\nUno\r\nFineListaDatiPersonalizzati\r\n";
    // Two kinds of blank-only clipboard text: spaces with CRLF, and a tab and spaces with LF.
    for (const QString& appunti : {u" \r\n\r\n"_s, u"\t\n  \n"_s}) {
        SCOPED_TRACE(appunti.toStdString());
        writeBytes(NomeFileCategorie(), lista);
        CaricaCategorie();
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error twice is shown once
        ui::TFormCateg f(0);
        f.show();
        QApplication::clipboard()->setText(appunti);
        f.findChild<QPushButton*>(u"Button_Inc"_s)->click();
        // The first entry "Uno" from the file is kept after the blank paste.
        EXPECT_EQ(f.griglia()->item(0, 1)->text(), u"Uno"_s);
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nessun testo negli appunti"_s});
        f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
        // OK writes the list with its entry still there.
        EXPECT_TRUE(
            readBytes(NomeFileCategorie()).contains("\r\nUno\r\nFineListaDatiPersonalizzati\r\n"));
    }
}
