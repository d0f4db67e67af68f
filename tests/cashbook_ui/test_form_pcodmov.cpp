#include "cashbook/cassa_fixture.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_psccmov.h"
#include "frase_test.h"
#include "report/ui/installa.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "shell/posizione_finestre.h"
#include "shell/ricerca_frase.h"
#include "support/tab_order.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class FormCodMovTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
    }
    QString file() const { return conti(u"CodCassa.cmv"_s); }
};

TEST_F(FormCodMovTest, TypedCodesAreCompletedAndFileRoundTrips)
{
    const QByteArray originale = "E0001\r\nVendite\r\nU0001\r\nSpese\r\nX0001\r\nNota\r\n";
    writeBytes(file(), originale);
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTableWidget* e = f.grigliaEntrate();
    EXPECT_EQ(e->item(0, 0)->text(), u"E0001"_s);
    EXPECT_EQ(f.grigliaUscite()->item(1, 0)->text(), u"X0001"_s);

    // "e" in the next free row of the income grid, then Enter.
    e->setFocus();
    e->setCurrentCell(1, 0);
    QTest::keyClicks(e, u"e"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(e->item(1, 0)->text(), u"E0002"_s);
    EXPECT_EQ(e->currentColumn(), 1);
    EXPECT_TRUE(f.modificato());
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_TRUE(f.salvato());
    EXPECT_EQ(readBytes(file()),
              QByteArray("E0001\r\nVendite\r\nE0002\r\n\r\nU0001\r\nSpese\r\nX0001\r\nNota\r\n"));
}

TEST_F(FormCodMovTest, Issue84_PrintoutIsTheGridsTableAndParametriChoosesItsColumns)
{
    writeBytes(file(), "E0001\r\nVendite\r\nE0002\r\nAffitti attivi\r\nU0001\r\nSpese\r\n");
    report::ui::installa();
    cashbook::ui::TFormpCodMov f(true);
    f.show();
    QStringList testi;
    QStringList colonneOfferte;
    const auto leggiEd = [&testi](QWidget* w) {
        testi << w->findChild<QTextEdit*>(u"Editor"_s)->toPlainText();
    };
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
    EXPECT_EQ(colonneOfferte, (QStringList{u"Codice"_s, u"Descrizione Entrate"_s}));
    // Both grids, each under its name with its headings between rule lines.
    QStringList righe;
    for (const QString& r : testi[0].split(u'\n'))
        righe << r.trimmed();
    const qsizetype entrate = righe.indexOf(u"Entrate"_s);
    ASSERT_GE(entrate, 2) << testi[0].toStdString();
    EXPECT_TRUE(righe.value(entrate + 1).startsWith(u"___"_s)) << testi[0].toStdString();
    EXPECT_EQ(righe.value(entrate + 2), u"Codice Descrizione Entrate"_s);
    EXPECT_TRUE(righe.value(entrate + 3).startsWith(u"___"_s));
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
    base::cartelle().CartellaContiPN = cartella + u"manca/"_s;
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_FALSE(f.salvato());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(m_rec.texts().contains(u"Errore: Nel salvataggio codici movimento"_s));
    base::cartelle().CartellaContiPN = cartella;
    f.hide();
}

TEST_F(FormCodMovTest, ImportAppendsAnotherAccountsCodes)
{
    writeBytes(file(), "E0001\r\nA\r\n");
    writeBytes(conti(u"CodBanca.cmv"_s), "E0001\r\nB\r\nU0005\r\nC\r\n");
    cashbook::ui::TFormpCodMov f(true);
    f.scegliFile = [this] { return conti(u"CodBanca.cmv"_s); };
    f.ToolButton12Click();
    f.BitBtn1Click();
    EXPECT_EQ(readBytes(file()), QByteArray("E0001\r\nA\r\nE0001\r\nB\r\nU0005\r\nC\r\n"));
    EXPECT_EQ(m_rec.texts().filter(u"Codice \"E0001\" duplicato"_s).size(), 1);
}

TEST_F(FormCodMovTest, ChooserGivesTheCodeOfTheCurrentRow)
{
    writeBytes(file(), "E0001\r\nVendite\r\nU0001\r\nSpese\r\n");
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<cashbook::ui::TFormpScCmov*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->findChild<QPushButton*>(u"Button_Grp"_s)->isHidden());
        f->grigliaUscite()->setCurrentCell(0, 0);
        emit f->grigliaUscite()->cellClicked(0, 0);
        f->BitBtn1Click();
    });
    QString codice;
    EXPECT_TRUE(cashbook::ui::ScegliCodice(false, true, false, codice));
    EXPECT_EQ(codice, u"U0001"_s);
    EXPECT_EQ(cashbook::ui::statoSceltaCodice().DescrizioneCodiceScelto, u"Spese"_s);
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

const std::vector<PassoRicerca> passiRicerca = {
    {"Button_trovE", "vendite", false, 1, 1, true}, {"Button_succE", nullptr, false, 2, 1, true},
    {"Button_succE", nullptr, false, 0, 0, false},  {"Button_trovU", "vendite", true, 2, 1, true},
    {"Button_trovU", "e0001", true, 0, 0, false},
};

void percorriRicerca(QWidget* finestra, QTableWidget* entrate, QTableWidget* uscite)
{
    for (const PassoRicerca& p : passiRicerca) {
        SCOPED_TRACE(p.pulsante + std::string(" ") + (p.frase ? p.frase : ""));
        if (p.frase)
            cassatest::rispondiFrase(QString::fromLatin1(p.frase));
        finestra->findChild<QPushButton*>(QString::fromLatin1(p.pulsante))->click();
        const shell::StatoRicercaFrase& r = shell::statoRicercaFrase();
        EXPECT_EQ(r.rigaTrovata, p.trovata ? p.riga : -1);
        EXPECT_EQ(r.colonnaTrovata, p.trovata ? p.colonna : -1);
        const QString succ = u"Button_succ"_s + (p.uscite ? u'U' : u'E');
        EXPECT_EQ(finestra->findChild<QPushButton*>(succ)->isEnabled(), p.trovata);
        if (p.trovata) {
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
        cashbook::ui::TFormpScCmov f(false, false);
        f.caricaCodici();
        f.show();
        percorriRicerca(&f, f.grigliaEntrate(), f.grigliaUscite());
    }
}

}  // namespace

namespace {

TEST_F(FormCodMovTest, Issue19_CopyFromOpensInTheCodesFolderEvenWhenItIsSetRelative)
{
    // The codes folder given as the settings files write it: relative to the data folder.
    QDir().mkpath(base::cartelle().CartellaDati + u"Codici"_s);
    base::cartelle().CartellaContiPN = u".Codici\\"_s;
    const QString cartella = base::cartelle().CartellaDati + u"Codici"_s;
    writeBytes(cartella + u"/CodCassa.cmv"_s, "E0001\r\nVendite\r\n");
    cashbook::ui::TFormpCodMov f(false);
    f.show();
    QString vista;
    QTimer attesa;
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
    EXPECT_EQ(f.grigliaEntrate()->item(0, 0)->text(), u"E0001"_s);
}

TEST_F(FormCodMovTest, Issue19_GridsShareTheHeightByTheirNumbersOfCodes)
{
    struct Caso {
        int entrate;
        int uscite;
    };
    for (const Caso& c : std::vector<Caso>{{1, 10}, {10, 1}, {4, 4}}) {
        SCOPED_TRACE(std::to_string(c.entrate) + " " + std::to_string(c.uscite));
        QByteArray codici;
        for (int i = 1; i <= c.entrate; ++i)
            codici += "E000" + QByteArray::number(i) + "\r\nEntrata\r\n";
        for (int i = 1; i <= c.uscite; ++i)
            codici += "U00" + QByteArray::number(10 + i) + "\r\nUscita\r\n";
        writeBytes(file(), codici);
        cashbook::ui::TFormpCodMov f(true);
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
            EXPECT_EQ(testsupport::tabWalk(da, int(c.attesi.size())), c.attesi);
        }
    }
    {
        cashbook::ui::TFormpScCmov f(true, false);
        f.caricaCodici();
        f.show();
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
        EXPECT_FALSE(f.findChild<QPushButton*>(QString::fromLatin1(nome))->isDefault());
    }
}

}  // namespace

TEST_F(FormCodMovTest, DaAOpensTheBulkChangeOnTheCurrentCodeAndTakesItsNewCode)
{
    writeBytes(file(), "E0001\r\nVendite\r\nU0001\r\nSpese\r\n");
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
        EXPECT_EQ(chiamate, QStringList{u"E0001 1 1"_s});
        EXPECT_EQ(f.grigliaEntrate()->item(0, 0)->text(), u"E0009"_s);
        EXPECT_TRUE(f.modificato());
    }
    shell::serviziPrincipale() = prima;
}
