/*
 * Tests the account list: a file of code-and-name line pairs loaded into a 100-row grid, combo
 * entries built from that grid, and the list saved back from the grid. The tests also count the
 * movements recorded for an account over all its sheet files, and the text of the question that
 * confirms deleting an account. In each code, the first letter gives the account's kind, the
 * second whether it is shown, and the rest its number. On saving, the number comes from the row's
 * position. The last test runs a save in a child process limited in file size and checks that the
 * list on disk is left as it was.
 */
#include "cashbook/file_mese.h"
#include "cashbook/lista_conti.h"
#include "cassa_fixture.h"
#include "support/child_process.h"

using namespace Qt::StringLiterals;

namespace {

// Reads back the whole list file as raw bytes, so that tests can compare it with the exact
// expected lines and CRLF endings.
class ListaContiTest : public cassatest::CassaTest {
protected:
    QByteArray file() const { return readBytes(conti(u"Conti.Dat"_s)); }
};

TEST_F(ListaContiTest, FreeSlotsKeepTheirNumbers)
{
    // There are four pairs. The second has no name, and the fourth, CN005, is numbered higher than
    // its position.
    writeConti({u"CS001"_s, u"Cassa"_s, u"CS002"_s, QString(), u"BS003"_s, u"Banca Uno"_s,
                u"CN005"_s, u"Nascosto"_s});
    std::vector<cashbook::RigaConti> g;
    cashbook::CaricaGrigliaConti(g);
    // Row 0 is a header and rows 1 to 99 hold the accounts by position, so CN005, the fourth pair,
    // lands in row 4.
    ASSERT_EQ(g.size(), 100u);
    EXPECT_EQ(g[0][0], u"N."_s);
    EXPECT_TRUE(g[2][1].isEmpty());
    // The cells are the two-digit number, the name, the kind letter and the shown flag. A shown
    // account has an empty flag cell.
    EXPECT_EQ(g[3], (cashbook::RigaConti{u"03"_s, u"Banca Uno"_s, u"B"_s, QString()}));
    EXPECT_EQ(g[4][3], u"N"_s);
    // With numbers, the entries follow row order. Without them, they are sorted by name. In both
    // cases the nameless slot and the hidden account are left out.
    EXPECT_EQ(cashbook::VociContiCombo(true), (QStringList{u"01  Cassa"_s, u"03  Banca Uno"_s}));
    EXPECT_EQ(cashbook::VociContiCombo(false), (QStringList{u"Banca Uno"_s, u"Cassa"_s}));

    // The code lines are rewritten from the row positions.
    ASSERT_TRUE(cashbook::SalvaGrigliaConti(g).ok);
    EXPECT_EQ(file(), QByteArray("CS001\r\nCassa\r\nCS002\r\n\r\nBS003\r\nBanca Uno\r\n"
                                 "CN004\r\nNascosto\r\n"));
}

TEST_F(ListaContiTest, MovementsOfAnAccountAreCountedOverAllItsSheets)
{
    // Each sheet gets n formatted movements, so the expected counts can be read from the argument.
    const auto movimenti = [](int n) {
        QByteArray b;
        for (int i = 1; i <= n; ++i)
            b += cashbook::formatMovement(i, 10, u"m"_s, u"E0001"_s, i);
        return b;
    };
    QDir().mkpath(pn(QString()));
    // The sheet names are expected to show as month/year, so M1100002.26 is "11/2026". The
    // lowercase name is counted too.
    writeBytes(pn(u"M1100002.26"_s), movimenti(3));
    writeBytes(pn(u"m1200002.26"_s), movimenti(2));  // a name in another case
    writeBytes(pn(u"M0100002.27"_s), movimenti(1));
    writeBytes(pn(u"M0200002.27"_s), QByteArray());  // empty: not named
    writeBytes(pn(u"MSC00002.UNC"_s), movimenti(4));
    writeBytes(pn(u"M1100012.26"_s), movimenti(7));  // another account
    writeBytes(pn(u"M1100020.26"_s), movimenti(7));
    writeBytes(pn(u"SLD00002.26"_s), "0\r\n");

    // Account 02 totals 4 + 3 + 2 + 1 = 10. The empty sheet, the other accounts' sheets and the
    // totals file add nothing.
    const cashbook::MovimentiConto m = cashbook::MovimentiRegistratiConto(u"02"_s);
    EXPECT_EQ(m.movimenti, 10);
    // The single sheet comes first and the monthly sheets follow in date order, each with its
    // count in brackets.
    EXPECT_EQ(m.schede, (QStringList{u"scheda unica (4)"_s, u"11/2026 (3)"_s, u"12/2026 (2)"_s,
                                     u"01/2027 (1)"_s}));
    EXPECT_EQ(cashbook::MovimentiRegistratiConto(u"03"_s).movimenti, 0);
    // The name is trimmed in the question, so "Banca " becomes "Banca".
    EXPECT_EQ(cashbook::DomandaCancellazioneConto(u"02"_s, u"Banca "_s, m),
              u"Il conto 02 \"Banca\" ha 10 movimenti registrati: scheda unica (4), "
              u"11/2026 (3), 12/2026 (2), 01/2027 (1).\nTolto dall'elenco, il conto e i suoi "
              u"saldi non compaiono più; i file dei movimenti restano.\nConfermi la "
              u"cancellazione del conto?"_s);
}

TEST_F(ListaContiTest, KindAndShownFlagAreWrittenFromTheCells)
{
    struct Caso {
        QString cod;
        QString sn;
        QByteArray codice;
    };
    // An empty or unknown kind is saved as C, and a lowercase kind is raised to capitals. The flag
    // "no" gives N. "si", an empty flag and " N" with its leading space all give S.
    const std::vector<Caso> casi = {
        {QString(), QString(), "CS001"}, {u"x"_s, QString(), "CS001"}, {u"b"_s, QString(), "BS001"},
        {u"R"_s, u"no"_s, "RN001"},      {u"N"_s, u"si"_s, "NS001"},   {u"P"_s, u" N"_s, "PS001"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice.toStdString());
        std::vector<cashbook::RigaConti> g = cashbook::GrigliaContiVuota();
        g[1] = {u"01"_s, u" Conto "_s, c.cod, c.sn};
        ASSERT_TRUE(cashbook::SalvaGrigliaConti(g).ok);
        // The name is trimmed before saving.
        EXPECT_EQ(file(), c.codice + "\r\nConto\r\n");
    }
}

TEST_F(ListaContiTest, ClearedLastRowShortensTheFileAndEmptyGridWritesOnePair)
{
    // Only the rows up to the last one with content are written, so clearing row 2 leaves a single
    // pair.
    std::vector<cashbook::RigaConti> g = cashbook::GrigliaContiVuota();
    g[1] = {u"01"_s, u"A"_s, u"C"_s, QString()};
    g[2] = {u"02"_s, u"B"_s, u"C"_s, QString()};
    g[2] = {};
    ASSERT_TRUE(cashbook::SalvaGrigliaConti(g).ok);
    EXPECT_EQ(file(), QByteArray("CS001\r\nA\r\n"));
    // With no account at all, one pair is still written: the first code with an empty name.
    ASSERT_TRUE(cashbook::SalvaGrigliaConti(cashbook::GrigliaContiVuota()).ok);
    EXPECT_EQ(file(), QByteArray("CS001\r\n\r\n"));
}

TEST_F(ListaContiTest, AtMost99AccountsAreLoadedAndSaved)
{
    QStringList righe;
    // The 120 pairs hold more accounts than the 99 rows available.
    for (int i = 1; i <= 120; ++i)
        righe << u"CS%1"_s.arg(i, 3, 10, QChar(u'0')) << u"Conto %1"_s.arg(i);
    writeConti(righe);
    std::vector<cashbook::RigaConti> g;
    cashbook::CaricaGrigliaConti(g);
    EXPECT_EQ(g[99][1], u"Conto 99"_s);
    ASSERT_TRUE(cashbook::SalvaGrigliaConti(g).ok);
    // Only 99 accounts are saved, two lines each, which gives 198 line endings.
    EXPECT_EQ(file().count('\n'), 198);
}

TEST_F(ListaContiTest, MissingFileGivesEmptyGridAndCombo)
{
    std::vector<cashbook::RigaConti> g;
    cashbook::CaricaGrigliaConti(g);
    EXPECT_TRUE(g[1][1].isEmpty());
    EXPECT_TRUE(cashbook::VociContiCombo(true).isEmpty());
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(ListaContiTest, EntryNumberAndKindChoice)
{
    // The account number is the part of a combo entry before its spaces.
    EXPECT_EQ(cashbook::NumeroVoceConto(u"03  Banca"_s), u"03"_s);
    EXPECT_EQ(cashbook::LetteraTipoConto(1, true), u'N');
    EXPECT_EQ(cashbook::LetteraTipoConto(2, false), u'P');
    EXPECT_EQ(cashbook::LetteraTipoConto(0, true), u'S');
    EXPECT_EQ(cashbook::TipoDaLettera(u"r"_s), 2);
}

TEST_F(ListaContiTest, Issue18_FullDiskSaveFailsIsShownAndKeepsTheList)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
    const QByteArray vecchio = file();
    std::vector<cashbook::RigaConti> g;
    cashbook::CaricaGrigliaConti(g);
    for (int r = 3; r < 60; ++r)
        g[std::size_t(r)][1] = u"Conto aggiunto "_s + QString::number(r);
    // In the child the file size is limited to the old list's size, so the longer list cannot be
    // written. The child exits 1 if the save succeeded and 0 if it failed, and sends back the
    // messages shown.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const bool ok = cashbook::SalvaGrigliaConti(g).ok;
            report = m_rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        rlim_t(vecchio.size()));
    ASSERT_TRUE(out.exited);
    // The save must report its failure, show one error and leave the old list on disk byte for
    // byte.
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.report, QByteArray("Errore: Nel salvataggio dei conti"));
    EXPECT_EQ(file(), vecchio);
}

}  // namespace
