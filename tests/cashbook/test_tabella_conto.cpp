/*
 * Tests of an account's table file: the file name taken from the active account's code, the
 * bar-separated rows on disk, how many grid rows the table needs, and how one row's text goes
 * between the table and the sheet grid. The fixture creates an Archivi folder and sets
 * CartellaArchivi to it. It writes three accounts, activates account 1 for March 2024, and loads
 * the progressive numbers. It then prepares an empty sheet grid, so that rows applied from the
 * table land on a sheet that already exists.
 */
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "cashbook/scheda.h"
#include "cashbook/tabella_conto.h"
#include "cassa_fixture.h"

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class TabellaContoTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        QDir().mkpath(m_dir.path() + u"/Archivi"_s);
        // The trailing slash matters: PercorsoTabellaConto joins the file name straight onto this
        // folder, as the expected path below shows.
        base::cartelle().CartellaArchivi = m_dir.path() + u"/Archivi/"_s;
        writeConti({u"CS001"_s, u"Cassa"_s, u"NS002"_s, u"Banca"_s, u"RS007"_s, u"Altro"_s});
        ImpostaContoAttivoN(1, u"Cassa"_s);
        statoContoAttivo().MeseAttivo = 3;
        statoContoAttivo().AnnoAttivo = 2024;
        LoadNumProgrPNota(true);
        PreparaGrigliaScheda(RigheSchedaIniziali);
    }
};

}  // namespace

TEST_F(TabellaContoTest, FileNameFollowsTheMovementCodeFile)
{
    struct Caso {
        QString codice;
        QString nome;
    };
    // NS002 and BS002 both give the bank file. RS007 gives a file numbered 07, from the last two
    // digits of its code.
    for (const Caso& c : std::vector<Caso>{{u"CS001"_s, u"Tab_CodCassa.tab"_s},
                                           {u"NS002"_s, u"Tab_CodBanca.tab"_s},
                                           {u"BS002"_s, u"Tab_CodBanca.tab"_s},
                                           {u"RS007"_s, u"Tab_Conto_07.tab"_s}}) {
        SCOPED_TRACE(c.codice.toStdString());
        ImpostaContoAttivo(c.codice, QString());
        EXPECT_EQ(NomeFileTabellaConto(), c.nome);
    }
    // A .dat name given here comes back with the .tab extension, placed in CartellaArchivi.
    EXPECT_EQ(PercorsoTabellaConto(u"Tab_CodCassa.dat"_s),
              base::cartelle().CartellaArchivi + u"Tab_CodCassa.tab"_s);
}

TEST_F(TabellaContoTest, FileRoundTripsByteForByteAndDropsEmptyRows)
{
    // Each row takes two lines on disk: annotation|day|code|entrate|uscite|, then a line with its
    // comment. The final empty line is the second row's empty comment, not a third row.
    const QByteArray bytes =
        "Affitto negozio|05|U0012||850,00|\r\nogni mese\r\n"
        "Incasso|01|E0001|10,00||\r\n\r\n";
    const std::vector<RigaTabella> righe = parseTabellaConto(bytes);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0], (RigaTabella{u"05"_s, u"U0012"_s, u"Affitto negozio"_s, QString(),
                                     u"850,00"_s, u"ogni mese"_s}));
    EXPECT_EQ(formatTabellaConto(righe), bytes);

    // A row with only amounts or only a comment is dropped; an annotation alone stays; a
    // bar in a value becomes a blank.
    const std::vector<RigaTabella> scritte = {
        {QString(), QString(), QString(), u"1,00"_s, QString(), u"commento"_s},
        {QString(), QString(), u"Solo|nota"_s, QString(), QString(), QString()},
    };
    // The first row has an amount and a comment but no annotation, code or day, so it is dropped.
    // The second row keeps its annotation, with the bar turned into a space, and still gets its
    // empty comment line.
    EXPECT_EQ(formatTabellaConto(scritte), QByteArray("Solo nota|||||\r\n\r\n"));
    EXPECT_TRUE(formatTabellaConto({}).isEmpty());
}

TEST_F(TabellaContoTest, ShortOrMissingFilesReadWhatIsThere)
{
    // A line with only three fields gives a row whose missing fields are empty. With no second
    // line, the comment is empty too.
    const std::vector<RigaTabella> tre = parseTabellaConto("Nota|05|U0012\r\n");
    ASSERT_EQ(tre.size(), 1u);
    EXPECT_EQ(tre[0][TabCodice], u"U0012"_s);
    EXPECT_TRUE(tre[0][TabEntrate].isEmpty());
    EXPECT_TRUE(tre[0][TabCommento].isEmpty());
    EXPECT_TRUE(LeggiTabellaConto(PercorsoTabellaConto(u"Tab_Assente.tab"_s)).empty());

    const QString percorso = PercorsoTabellaConto(NomeFileTabellaConto());
    // Writing an empty list still creates the file, and it is zero bytes long.
    ASSERT_TRUE(ScriviTabellaConto(percorso, {}).ok);
    EXPECT_TRUE(QFile::exists(percorso));  // an empty table keeps its (empty) file
    EXPECT_EQ(readBytes(percorso), QByteArray());
}

TEST_F(TabellaContoTest, GridGrowsToKeepThirtyRowsFree)
{
    // The grid keeps at least 300 data rows plus the header, and otherwise 30 rows free beyond the
    // table. For example, 270 rows gives 301 because 300 is the floor, and 350 rows gives 350 + 30
    // + 1 = 381.
    for (auto [n, righe] : std::vector<std::pair<int, int>>{{0, 301}, {270, 301}, {350, 381}}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(RigheGrigliaTabella(n), righe);
    }
}

TEST_F(TabellaContoTest, RowTextRoundTripsBetweenTheTableAndTheSheet)
{
    writeBytes(conti(u"CodCassa.cmv"_s), "E0001\r\nIncassi\r\nU0012\r\nAffitto\r\n");
    CaricaCodici(NomeFileCodici(), true);
    const RigaTabella r{u"05"_s, u"U0012"_s, u"Affitto negozio"_s, QString(), u"850"_s, u"x"_s};
    // The table-row text is annotation|day|code|entrate|uscite| and leaves out the comment.
    const QString testo = RigaTabellaConto(r);
    EXPECT_EQ(testo, u"Affitto negozio|05|U0012||850|"_s);

    statoScheda().griglia[2][ColGiorno] = u"09"_s;
    const QString predefinito = RigaTabellaScheda(2);
    // Applying a row's own current text is a no-op: the result reports nothing changed.
    EXPECT_EQ(ApplicaRigaTabella(2, predefinito, predefinito).cambiata, false);
    const EsitoRigaTabella e = ApplicaRigaTabella(2, testo, predefinito);
    EXPECT_TRUE(e.cambiata);
    EXPECT_TRUE(e.importo);
    const RigaScheda& s = statoScheda().griglia[2];
    // The comment is not carried onto the sheet. The amount is reformatted with TipoArrImportiPN,
    // and the empty progressive gets 1000, the next number loaded in the fixture.
    EXPECT_EQ(s, (RigaScheda{
                     u"05"_s, u"U0012"_s, u"Affitto negozio"_s, QString(),
                     base::RiformattaNumeroOVuoto(u"850"_s, base::impostazioni().TipoArrImportiPN),
                     u"1000"_s}));
    EXPECT_TRUE(statoScheda().modificata);

    // The sheet's row goes back to the table in the same form, the amount as reformatted.
    RigaTabella indietro{s[ColGiorno],  s[ColCodice], s[ColAnnotazione],
                         s[ColEntrate], s[ColUscite], QString()};
    // Reading the sheet row back gives the same text as the table row rebuilt from the sheet's own
    // cells.
    EXPECT_EQ(RigaTabellaScheda(2), RigaTabellaConto(indietro));

    // A blank day keeps the sheet's day.
    statoScheda().griglia[3][ColGiorno] = u"12"_s;
    (void)ApplicaRigaTabella(3, u"Nota||E0001|||"_s, RigaTabellaScheda(3));
    // The blank day field leaves the sheet's 12 in place, while the code is still taken from the
    // text.
    EXPECT_EQ(statoScheda().griglia[3][ColGiorno], u"12"_s);
    EXPECT_EQ(statoScheda().griglia[3][ColCodice], u"E0001"_s);
}

// A standard registration whose day or amount the sheet refuses fills the row with them as
// they came, reported, as a typed cell keeps them; the day no longer stays as it was while the
// rest of the row changes, and "12,3x" no longer becomes a blank amount.
TEST_F(TabellaContoTest, Issue87_ARefusedDayOrAmountFromTheTableStaysAsItCame)
{
    statoScheda().griglia[2][ColGiorno] = u"09"_s;
    m_rec.clear();
    // Day 35 and amount 12,3x are both written into the row as they came. Each one is reported as
    // its own error, in that order: day first, then amount.
    const EsitoRigaTabella e =
        ApplicaRigaTabella(2, u"Affitto|35|U0001||12,3x|"_s, RigaTabellaScheda(2));
    EXPECT_TRUE(e.cambiata);
    const RigaScheda& r = statoScheda().griglia[2];
    EXPECT_EQ(r[ColGiorno], u"35"_s);
    EXPECT_EQ(r[ColUscite], u"12,3x"_s);
    EXPECT_EQ(m_rec.texts(), (QStringList{u"Errore: Giorno errato"_s,
                                          u"Errore: Valore numerico errato (12,3x)"_s}));
}
