/*
 * Tests the code editor's two grids, income and expense, whose rows hold a code and a description,
 * with entries starting at row 1. ControllaCodice completes a typed code against both grids.
 * SalvaGriglieCodici writes the rows to the active account's codes file in grid order and reports
 * duplicates. CaricaGriglieCodici fills the grids from a file, either replacing their rows or
 * appending to them. Sorting and the print grids are checked as well. The fixture activates a cash
 * account, so saves go to CodCassa.cmv.
 */
#include "cashbook/editor_codici.h"
#include "cassa_fixture.h"
#include "support/child_process.h"

using namespace Qt::StringLiterals;

namespace {

class EditorCodiciTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s});
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
    }
    QString file() const { return conti(u"CodCassa.cmv"_s); }
};

TEST_F(EditorCodiciTest, CodesAreCheckedAndCompleted)
{
    cashbook::GriglieCodici g = cashbook::GriglieCodiciVuote(10);
    g.entrate[1] = {u"E0001"_s, u"a"_s};
    g.uscite[1] = {u"X0001"_s, u"nota"_s};
    struct Caso {
        QString testo;
        bool entrate;
        QString atteso;
        QString errore;
    };
    // A bare letter gives the next free number for that letter across both grids: "e" gives E0002
    // and "x" gives X0002 in either grid. Bare digits take E in the income grid and U in the
    // expense grid, while a sign overrides the grid. "123" is kept as E123 but shows a length
    // error, and " e1 " gives E0001 with no message.
    const std::vector<Caso> casi = {
        {u"e"_s, true, u"E0002"_s, {}},
        {u"x"_s, false, u"X0002"_s, {}},
        {u"X"_s, true, u"X0002"_s, {}},
        {u"u"_s, false, u"U0001"_s, {}},
        {u"12"_s, true, u"E0012"_s, {}},
        {u"+5"_s, false, u"E0005"_s, {}},
        {u"7"_s, false, u"U0007"_s, {}},
        {u" e1 "_s, true, u"E0001"_s, {}},
        {u"123"_s, true, u"E123"_s, u"Lunghezza codice errata"_s},
        {QString(), true, QString(), {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        m_rec.clear();
        // The recorder and the message state are both cleared, so each case's messages are checked
        // on their own.
        base::statoMessaggi() = {};
        EXPECT_EQ(cashbook::ControllaCodice(g, c.testo, c.entrate), c.atteso);
        if (c.errore.isEmpty())
            EXPECT_TRUE(m_rec.entries.empty());
        else
            EXPECT_TRUE(m_rec.texts().join(u'|').contains(c.errore));
    }
}

TEST_F(EditorCodiciTest, SaveWritesGridOrderAndReportsEachDuplicateOnce)
{
    cashbook::GriglieCodici g = cashbook::GriglieCodiciVuote(10);
    // On save the description is trimmed, "x" becomes X0001, "e1" becomes E0001 and the row with
    // no code is dropped. The income rows are written before the expense rows.
    g.entrate[1] = {u"E0003"_s, u" Vendite "_s};
    g.entrate[2] = {u"x"_s, u"commento in entrate"_s};
    g.entrate[3] = {QString(), u"senza codice"_s};
    g.entrate[4] = {u"e1"_s, u"Incassi"_s};
    g.uscite[1] = {u"E0003"_s, u"doppio"_s};
    g.uscite[2] = {u"U0002"_s, u"Spese"_s};
    g.uscite[3] = {u"E0003"_s, u"triplo"_s};
    ASSERT_TRUE(cashbook::SalvaGriglieCodici(g).ok);
    EXPECT_EQ(readBytes(file()), QByteArray("E0003\r\nVendite\r\nX0001\r\ncommento in entrate\r\n"
                                            "E0001\r\nIncassi\r\nE0003\r\ndoppio\r\nU0002\r\n"
                                            "Spese\r\nE0003\r\ntriplo\r\n"));
    // E0003 appears three times but is reported once.
    EXPECT_EQ(m_rec.texts().filter(u"Codice \"E0003\" duplicato"_s).size(), 1);

    // Reloaded, the X code goes to the expense grid and the blank code is gone.
    cashbook::GriglieCodici h;
    // Reloaded from the file's six pairs, X0001 ends up after U0002 in the expense grid, although
    // it came first in the file.
    EXPECT_EQ(cashbook::CaricaGriglieCodici(h, file(), true), 6);
    EXPECT_EQ(cashbook::UltimaRigaCodici(h.entrate), 4);
    EXPECT_EQ(cashbook::UltimaRigaCodici(h.uscite), 2);
    EXPECT_EQ(h.uscite[2][0], u"X0001"_s);
    EXPECT_EQ(h.entrate.size(), 2u + 6 + 58);
}

TEST_F(EditorCodiciTest, AppendingAnotherFileKeepsCurrentRows)
{
    writeBytes(file(), "E0001\r\nA\r\nU0001\r\nB\r\n");
    writeBytes(conti(u"CodBanca.cmv"_s), "E0001\r\nC\r\nE0002\r\nD\r\n");
    cashbook::GriglieCodici g;
    // true replaces the current rows and false appends after the last used row. C's E0001 repeats
    // A's, which gives one duplicate message on save.
    cashbook::CaricaGriglieCodici(g, file(), true);
    cashbook::CaricaGriglieCodici(g, conti(u"CodBanca.cmv"_s), false);
    EXPECT_EQ(cashbook::UltimaRigaCodici(g.entrate), 3);
    EXPECT_EQ(g.entrate[2], (cashbook::RigaCodice{u"E0001"_s, u"C"_s}));
    ASSERT_TRUE(cashbook::SalvaGriglieCodici(g).ok);
    EXPECT_EQ(m_rec.texts().filter(u"duplicato"_s).size(), 1);
}

TEST_F(EditorCodiciTest, SortingIsStableAndFlipsDirection)
{
    cashbook::GriglieCodici g = cashbook::GriglieCodiciVuote(6);
    g.entrate[1] = {u"E0002"_s, u"b"_s};
    g.entrate[2] = {u"E0001"_s, u"b"_s};
    g.entrate[3] = {u"E0003"_s, u"a"_s};
    cashbook::statoEditorCodici().ordineCrescente = true;
    EXPECT_EQ(cashbook::SuggerimentoOrdinamento(1), u"Ordinamento per descrizione"_s);
    // Sorting by description puts "a" first, while E0002 and E0001, both "b", keep their order.
    cashbook::OrdinaGriglieCodici(g, 1);
    EXPECT_EQ(g.entrate[1][0], u"E0003"_s);
    EXPECT_EQ(g.entrate[2][0], u"E0002"_s);
    EXPECT_EQ(g.entrate[3][0], u"E0001"_s);
    // After a sort the direction flips, so the next sort, by code, runs descending.
    EXPECT_EQ(cashbook::SuggerimentoOrdinamento(0), u"Ordinamento per codice decrescente"_s);
    cashbook::OrdinaGriglieCodici(g, 0);
    EXPECT_EQ(g.entrate[1][0], u"E0003"_s);
    EXPECT_EQ(g.entrate[3][0], u"E0001"_s);
}

TEST_F(EditorCodiciTest, AllNumbersTakenGivesEmptyCodeWithoutFailing)
{
    // E0001 to E9999 are all taken: there is no free number, and the result is empty.
    cashbook::GriglieCodici g = cashbook::GriglieCodiciVuote(10001);
    for (int n = 1; n <= 9999; ++n)
        g.entrate[n][0] = u"E%1"_s.arg(n, 4, 10, QChar(u'0'));
    EXPECT_TRUE(cashbook::ControllaCodice(g, u"e"_s, true).isEmpty());
}

TEST_F(EditorCodiciTest, Issue84_PrintoutGridsHoldTheHeadingsAndTheUsedRows)
{
    cashbook::GriglieCodici g = cashbook::GriglieCodiciVuote(6);
    g.entrate[1] = {u"E0001"_s, u"Vendite"_s};
    g.entrate[3] = {u"E0003"_s, QString()};
    g.uscite[1] = {u"U0001"_s, u"Spese"_s};
    // cell takes the column first, then the row. Row 0 holds the headings, the rows run up to the
    // last used row, and the empty row 2 is kept.
    const report::GrigliaTesti e = cashbook::GrigliaStampaCodici(g.entrate);
    ASSERT_EQ(e.rowCount(), 4);
    EXPECT_EQ(e.colCount(), 2);
    EXPECT_EQ(e.cell(1, 0), u"Descrizione Entrate"_s);
    EXPECT_EQ(e.cell(0, 1), u"E0001"_s);
    EXPECT_EQ(e.cell(0, 2), QString());
    EXPECT_EQ(e.cell(0, 3), u"E0003"_s);
    // The expense grid has one used row, so it has the heading row plus one.
    EXPECT_EQ(cashbook::GrigliaStampaCodici(g.uscite).rowCount(), 2);
}

TEST_F(EditorCodiciTest, Issue18_FullDiskSaveFailsIsShownAndKeepsTheCodes)
{
    writeBytes(file(), "E0001\r\nIncassi\r\nU0001\r\nSpese\r\n");
    cashbook::GriglieCodici g = cashbook::GriglieCodiciVuote(40);
    for (int r = 1; r <= 30; ++r) {
        g.entrate[std::size_t(r)] = {u"E"_s + QString::number(r).rightJustified(4, u'0'),
                                     u"Voce di entrata "_s + QString::number(r)};
        g.uscite[std::size_t(r)] = {u"U"_s + QString::number(r).rightJustified(4, u'0'),
                                    u"Voce di uscita "_s + QString::number(r)};
    }
    // Sixty pairs are written from the child. The report carries the recorder's texts back, and
    // exit code 0 means the save reported failure.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const bool ok = cashbook::SalvaGriglieCodici(g).ok;
            report = m_rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        512);
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.report, QByteArray("Errore: Nel salvataggio codici movimento"));
    // The previous file is left exactly as it was.
    EXPECT_EQ(readBytes(file()), QByteArray("E0001\r\nIncassi\r\nU0001\r\nSpese\r\n"));
}

}  // namespace
