#include "anteprima_catturata.h"
#include "base/cartelle.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/form_tab_sch.h"
#include "report_ui/copione_modale.h"
#include "support/control.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class FormTabSchTest : public cassatest::CassaTest {};

// The edit-mode row commands, confirmed with OK: "Riga" empties the current row, "Azzera" asks
// and empties every row only on "Si", "Codici" puts the chosen code in the row and its
// description in a blank annotation.
TEST_F(FormTabSchTest, Issue89_RigaAzzeraAndCodiciChangeTheTableAsTheUserAsks)
{
    writeConti({u"CS001"_s, u"Cassa"_s});
    writeBytes(conti(u"CodCassa.cmv"_s), "E0012\r\nVendite [50]\r\nU0001\r\nAffitto\r\n");
    cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
    base::cartelle().CartellaArchivi = m_dir.path() + u"/Archivi/"_s;
    ASSERT_TRUE(QDir().mkpath(base::cartelle().CartellaArchivi));
    const QString tabella = base::cartelle().CartellaArchivi + u"Tab_CodCassa.tab"_s;
    const QByteArray righe =
        "Uno|01|E0012|1,00||\r\n\r\nDue|02|U0001||2,00|\r\n\r\n"
        "Tre|03|U0001||3,00|\r\n\r\n";
    struct Caso {
        QString comando;
        int risposta;  // to "Azzera"'s question
        QByteArray scritto;
    };
    const Caso casi[] = {
        {u"Riga"_s, -1, "Uno|01|E0012|1,00||\r\n\r\nTre|03|U0001||3,00|\r\n\r\n"},
        {u"Azzera"_s, 0, righe},
        {u"Azzera"_s, 1, ""},
        {u"Codici"_s, -1, righe + "Vendite||E0012|||\r\n\r\n"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando.toStdString() + std::to_string(c.risposta));
        writeBytes(tabella, righe);
        m_rec.clear();
        if (c.risposta >= 0)
            m_rec.answers = {c.risposta};
        QString risultato;
        testreport::CopioneModale copione(
            {{u"FormTabSch"_s, [&](QWidget* w) {
                  auto* g = control<QTableWidget>(w, "StringGrid1");
                  control<QPushButton>(w, "Button1")->click();
                  if (c.comando == u"Riga"_s) {
                      g->setCurrentCell(1, 2);
                      control<QPushButton>(w, "Button_Canc")->click();
                  } else if (c.comando == u"Azzera"_s) {
                      control<QPushButton>(w, "Button_azz")->click();
                  } else {
                      g->setCurrentCell(3, 1);
                      testreport::CopioneModale scelta(
                          {{u"FormpScCmov"_s, [](QWidget* d) {
                                control<QTableWidget>(d, "StringGrid1e")->setCurrentCell(0, 0);
                                control<QPushButton>(d, "BitBtn1")->click();
                            }}});
                      control<QPushButton>(w, "BitBtn4")->click();
                      EXPECT_TRUE(scelta.finito());
                  }
                  control<QPushButton>(w, "BitBtn1")->click();
              }}});
        cashbook::ui::ApriTabellaConto(u"T"_s, u"Tab_CodCassa.tab"_s, u"x|||||"_s, risultato);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(readBytes(tabella), c.scritto);
        EXPECT_EQ(
            m_rec.texts(),
            c.risposta >= 0
                ? QStringList{u"Confermi la cancellazione di tutti i dati contenuti nella Tabella"_s}
                : QStringList());
    }
}

TEST_F(FormTabSchTest, TabGoesFromTheSearchRowToTheTableBeforeTheButtons)
{
    cashbook::ui::TFormTabSch f(pn(u"Tabella.tab"_s));
    f.show();
    // The next control Tab reaches from w.
    const auto prossimo = [&f](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f) || !w->isEnabled());
        return w->objectName().toStdString();
    };
    EXPECT_EQ(prossimo(f.findChild<QLineEdit*>(u"Edit_Cerca"_s)), "SpeedButton_Cerca");
    EXPECT_EQ(prossimo(f.findChild<QToolButton*>(u"SpeedButton_Cerca"_s)), "StringGrid1");
}

TEST_F(FormTabSchTest, Issue87_EnterAndTabApplyTheDittoAndTheCodeRulesWithOrWithoutAnEditor)
{
    cashbook::AggiungiCodice(u"E0002"_s, u"Incasso fattura [clienti]"_s);
    cashbook::ui::TFormTabSch f(pn(u"Tabella.tab"_s));
    f.show();
    QApplication::setActiveWindow(&f);
    f.findChild<QPushButton*>(u"Button1"_s)->click();
    auto* g = f.findChild<QTableWidget*>(u"StringGrid1"_s);
    const auto testo = [g](int r, int c) {
        return g->item(r, c) ? g->item(r, c)->text() : QString();
    };
    // Typed into the cell's editor (the first key opens it) and ended with the key.
    const auto digita = [g](int r, int c, const QString& t, Qt::Key fine) {
        QApplication::setActiveWindow(g->window());
        g->setFocus();
        g->setCurrentCell(r, c);
        for (const QChar ch : t)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), fine);
    };
    // The same text already in the cell, the key pressed on the grid with no editor open.
    const auto premi = [g](int r, int c, const QString& t, Qt::Key fine) {
        g->setFocus();
        g->setCurrentCell(r, c);
        g->item(r, c) ? g->item(r, c)->setText(t) : g->setItem(r, c, new QTableWidgetItem(t));
        QTest::keyClick(g, fine);
    };
    for (const bool editor : {true, false}) {
        for (const Qt::Key fine : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(editor ? "typed in an editor" : "no editor open");
            SCOPED_TRACE(fine == Qt::Key_Return ? "Enter" : "Tab");
            const std::function<void(int, int, const QString&, Qt::Key)> scrivi =
                editor ? std::function<void(int, int, const QString&, Qt::Key)>(digita) : premi;
            g->clearContents();
            scrivi(0, 1, u"e2"_s, fine);
            EXPECT_EQ(testo(0, 1), u"E0002"_s);
            EXPECT_EQ(testo(0, 2), u"Incasso fattura"_s) << "the code's description";
            EXPECT_EQ(g->currentRow(), 0);
            EXPECT_EQ(g->currentColumn(), 2) << "one cell on";
            scrivi(1, 2, u"+"_s, fine);
            EXPECT_EQ(testo(1, 2), u"Incasso fattura"_s) << "the cell above";
            scrivi(1, 5, u"+"_s, fine);
            EXPECT_EQ(testo(1, 5), QString()) << "an empty cell above";
        }
    }
}

}  // namespace

namespace {

class TabellaContoFinestraTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        QDir().mkpath(m_dir.path() + u"/Archivi"_s);
        base::cartelle().CartellaArchivi = m_dir.path() + u"/Archivi/"_s;
        ASSERT_TRUE(QDir().mkpath(base::cartelle().CartellaArchivi));
        writeBytes(m_dir.path() + u"/Archivi/Tab_CodCassa.tab"_s,
                   "Affitto negozio|05|U0012||850,00|\r\n\r\nIncasso|10|E0001|100||\r\n\r\n");
    }

    /// The table as the sheet's "Tab." opens it; azione works on the window, which is then
    /// cancelled unless it closed. Returns the row text handed back.
    QString apri(const std::function<void(QWidget*)>& azione)
    {
        testreport::CopioneModale copione(
            {{u"FormTabSch"_s, [&azione](QWidget* w) {
                  QApplication::setActiveWindow(w);
                  if (QTest::qWaitForWindowActive(w))
                      azione(w);
                  if (w->isVisible())
                      testsupport::control<QPushButton>(w, "BitBtn2")->click();
              }}});
        QString risultato;
        cashbook::ui::ApriTabellaConto(u"Tabella relativa al conto: Cassa"_s, u"Tab_CodCassa.tab"_s,
                                       u"predefinito"_s, risultato);
        EXPECT_TRUE(copione.finito());
        return risultato;
    }
};

}  // namespace

// Enter in the grid in view mode confirmed and closed the window: it moves to the next cell,
// as in edit mode, and only OK or a double click confirm.
TEST_F(TabellaContoFinestraTest, Issue89_EnterInViewModeMovesToTheNextCell)
{
    std::vector<std::pair<int, int>> celle;
    bool aperta = false;
    const QString risultato = apri([&](QWidget* w) {
        auto* g = testsupport::control<QTableWidget>(w, "StringGrid1");
        g->setFocus();
        g->setCurrentCell(0, 4);
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(g, Qt::Key_Return);
            celle.emplace_back(g->currentRow(), g->currentColumn());
        }
        aperta = w->isVisible();
    });
    EXPECT_TRUE(aperta);
    EXPECT_EQ(celle, (std::vector<std::pair<int, int>>{{0, 5}, {1, 0}, {1, 1}}));
    EXPECT_EQ(risultato, u"predefinito"_s);
}

// A click on the grid enables "Succ." when the search box holds text; the buttons sit on the
// bottom panel with the theme's gradient.
TEST_F(TabellaContoFinestraTest, Issue89_AClickOnTheGridOffersToGoOnWithTheSearch)
{
    bool dopoClic = false;
    bool pannello = false;
    apri([&](QWidget* w) {
        testsupport::control<QPushButton>(w, "Button1")->click();  // "Modifica"
        auto* cerca = testsupport::control<QComboBox>(w, "ComboBox_Ric");
        cerca->setEditText(u"NESSUNO"_s);  // found nowhere: "Succ." stays off
        auto* g = testsupport::control<QTableWidget>(w, "StringGrid1");
        const QRect cella = g->visualRect(g->model()->index(1, 2));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
        dopoClic = testsupport::control<QToolButton>(w, "JvXPButton_Ric")->isEnabled();
        auto* ok = testsupport::control<QPushButton>(w, "BitBtn1");
        pannello = ok->parentWidget() && ok->parentWidget()->objectName() == u"Panel1n"_s;
    });
    EXPECT_TRUE(dopoClic);
    EXPECT_TRUE(pannello);
}

// A double click in the search box searches again from the first row.
TEST_F(TabellaContoFinestraTest, Issue89_ADoubleClickInTheSearchBoxSearchesAgain)
{
    int rigaDopo = -1;
    apri([&](QWidget* w) {
        testsupport::control<QPushButton>(w, "Button1")->click();  // "Modifica"
        auto* cerca = testsupport::control<QComboBox>(w, "ComboBox_Ric");
        cerca->setEditText(u"affitto"_s);
        auto* g = testsupport::control<QTableWidget>(w, "StringGrid1");
        g->setCurrentCell(5, 0);
        QTest::mouseDClick(cerca->lineEdit(), Qt::LeftButton);
        rigaDopo = g->currentRow();
    });
    EXPECT_EQ(rigaDopo, 0);
}

// "Stampa" sends the rows in use, under the caption, to the grid report 41.
TEST_F(TabellaContoFinestraTest, PrintSendsTheRowsInUseUnderTheCaption)
{
    cassatest::AnteprimaCatturata anteprima;
    apri([](QWidget* w) { testsupport::control<QPushButton>(w, "BitBtn3")->click(); });
    EXPECT_EQ(anteprima.numero, 41);
    const QString& testo = anteprima.testo;
    EXPECT_TRUE(testo.contains(u"Tabella relativa al conto: Cassa"_s)) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"Affitto negozio"_s));
    EXPECT_TRUE(testo.contains(u"Commento"_s));
}

// "Incolla col." pastes the clipboard's lines into the current column from the current row.
TEST_F(TabellaContoFinestraTest, ColumnPasteFillsTheCurrentColumnDownward)
{
    QApplication::clipboard()->setText(u"primo\r\nsecondo\r\n"_s);
    QStringList celle;
    apri([&](QWidget* w) {
        testsupport::control<QPushButton>(w, "Button1")->click();  // "Modifica"
        auto* g = testsupport::control<QTableWidget>(w, "StringGrid1");
        g->setCurrentCell(1, cashbook::TabCommento);
        testsupport::control<QPushButton>(w, "Button_IncCol")->click();
        for (int r = 0; r < 4; ++r)
            celle << (g->item(r, cashbook::TabCommento) ? g->item(r, cashbook::TabCommento)->text()
                                                        : QString());
    });
    EXPECT_EQ(celle, (QStringList{QString(), u"primo"_s, u"secondo"_s, QString()}));
}

// In view mode Enter and Tab only moved on: a "+" or a short code read from the table came back
// to the sheet as it stood. They apply the ditto and the code with its description in both
// modes; the search box shows what is typed in upper case.
TEST_F(TabellaContoFinestraTest, Issue98_ViewModeKeysApplyTheRulesAndTheSearchBoxIsUpperCase)
{
    writeConti({u"CS001"_s, u"Cassa"_s});
    writeBytes(conti(u"CodCassa.cmv"_s), "E0001\r\nIncasso [clienti]\r\n");
    cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
    // The monthly sheet that opens the table holds its account's codes.
    (void)cashbook::CaricaCodici(cashbook::NomeFileCodici(), true);
    writeBytes(m_dir.path() + u"/Archivi/Tab_CodCassa.tab"_s,
               "Affitto negozio|05|U0012||850,00|\r\n\r\n|06|e1||+|\r\n\r\n");
    const QString risultato = apri([](QWidget* w) {
        auto* g = testsupport::control<QTableWidget>(w, "StringGrid1");
        g->setFocus();
        g->setCurrentCell(1, 1);
        QTest::keyClick(g, Qt::Key_Tab);
        g->setCurrentCell(1, 4);
        QTest::keyClick(g, Qt::Key_Return);
        g->setCurrentCell(1, 0);
        testsupport::control<QPushButton>(w, "BitBtn1")->click();
    });
    EXPECT_EQ(risultato, u"Incasso|06|E0001||850,00|"_s);

    QString cercato;
    int riga = -1;
    apri([&](QWidget* w) {
        testsupport::control<QPushButton>(w, "Button1")->click();
        auto* cerca = testsupport::control<QComboBox>(w, "ComboBox_Ric");
        cerca->lineEdit()->setFocus();
        QTest::keyClicks(cerca->lineEdit(), u"aff"_s);
        cercato = cerca->currentText();
        riga = testsupport::control<QTableWidget>(w, "StringGrid1")->currentRow();
    });
    EXPECT_EQ(cercato, u"AFF"_s);
    EXPECT_EQ(riga, 0);
}

namespace {

/// The column at which testo starts on the first printed line holding it.
qsizetype inizioStampato(const QString& stampa, const QString& testo)
{
    for (const QString& riga : stampa.split(u'\n'))
        if (riga.contains(testo))
            return riga.indexOf(testo);
    ADD_FAILURE() << testo.toStdString() << " not printed in\n" << stampa.toStdString();
    return -1;
}

}  // namespace

// The print gave its six columns as the centred set: each description stood in the middle of
// its column. They are the left-aligned set, as the other reports give theirs.
TEST_F(TabellaContoFinestraTest, Issue108_ThePrintAlignsEveryColumnLeft)
{
    cassatest::AnteprimaCatturata anteprima;
    apri([](QWidget* w) { testsupport::control<QPushButton>(w, "BitBtn3")->click(); });
    // The annotations start where their heading starts.
    const qsizetype annotazione = inizioStampato(anteprima.testo, u"Annotazione"_s);
    EXPECT_EQ(inizioStampato(anteprima.testo, u"Affitto negozio"_s), annotazione);
    EXPECT_EQ(inizioStampato(anteprima.testo, u"Incasso"_s), annotazione);
}

// "Incolla col." wrote codes into the code column as pasted: "e1" stayed lower case and short,
// and a row without annotation got no description. They are read as typed codes are.
TEST_F(TabellaContoFinestraTest, Issue109_CodesPastedIntoTheCodeColumnAreReadAsTypedOnes)
{
    writeConti({u"CS001"_s, u"Cassa"_s});
    writeBytes(conti(u"CodCassa.cmv"_s), "E0001\r\nIncasso\r\nE0003\r\nVendite [banco]\r\n");
    cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
    (void)cashbook::CaricaCodici(cashbook::NomeFileCodici(), true);
    QApplication::clipboard()->setText(u"e1\r\n-12\r\n+3\r\n"_s);
    QStringList celle;
    apri([&](QWidget* w) {
        testsupport::control<QPushButton>(w, "Button1")->click();  // "Modifica"
        auto* g = testsupport::control<QTableWidget>(w, "StringGrid1");
        g->setCurrentCell(0, cashbook::TabCodice);
        testsupport::control<QPushButton>(w, "Button_IncCol")->click();
        for (int r = 0; r < 3; ++r)
            celle << g->item(r, cashbook::TabCodice)->text();
        testsupport::control<QPushButton>(w, "BitBtn1")->click();
    });
    EXPECT_EQ(celle, (QStringList{u"E0001"_s, u"U0012"_s, u"E0003"_s}));
    EXPECT_EQ(readBytes(m_dir.path() + u"/Archivi/Tab_CodCassa.tab"_s),
              QByteArray("Affitto negozio|05|E0001||850,00|\r\n\r\nIncasso|10|U0012|100||\r\n\r\n"
                         "Vendite||E0003|||\r\n\r\n"));
}
