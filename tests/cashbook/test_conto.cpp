/*
 * Checks that contoDaDescrizione builds a Conto value for an account without making it active. The
 * path helpers that take that value must give the same month, balance and codes file names as the
 * older helpers do once the account is made active. Each loop round saves the active account,
 * activates the one looked up, compares, and restores.
 */
#include "cashbook/conto.h"
#include "cassa_fixture.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class ContoTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        // "BN004 " has a trailing blank. The list covers kinds C, B, P and the single-sheet kind
        // R.
        writeConti({u"CS001"_s, u"Cassa"_s, u"BN004 "_s, u"Banca Uno"_s, u"PS003"_s,
                    u"Altro conto"_s, u"RS012"_s, u"Unica"_s});
    }
};

}  // namespace

TEST_F(ContoTest, AValueAccountNamesTheSameFilesAsTheActiveOneAndLeavesItAlone)
{
    ImpostaContoAttivo(u"CS001"_s, u"Cassa"_s);
    statoContoAttivo().MeseAttivo = 3;
    statoContoAttivo().AnnoAttivo = 2024;
    for (const QString& descrizione : {u"Cassa"_s, u"Banca Uno"_s, u"Altro conto"_s, u"Unica"_s}) {
        SCOPED_TRACE(descrizione.toStdString());
        const Conto c = contoDaDescrizione(descrizione);
        ASSERT_TRUE(c.valido());
        // Looking up the value leaves the active account as Cassa.
        EXPECT_EQ(statoContoAttivo().DesContoAttivo, u"Cassa"_s);

        TSaveContoAttivo copia;
        SalvaContoAttivo(copia);
        AttivaContoDaDescrizione(descrizione);
        const MeseConto attivo = meseAttivo();
        EXPECT_EQ(attivo.conto.numero, c.numero);
        EXPECT_EQ(attivo.conto.tipo, c.tipo);
        EXPECT_EQ(attivo.conto.schedaUnica, c.schedaUnica);
        EXPECT_EQ(percorsoMese({c, 3, 2024}), NomeFileMese(3, 2024));
        EXPECT_EQ(percorsoSaldi(c, 2024), NomeFileSaldi(c.numero, 2024));
        EXPECT_EQ(percorsoCodici(c), NomeFileCodici());
        RipristinaContoAttivo(copia);
    }
    // An unknown description gives an invalid value.
    EXPECT_FALSE(contoDaDescrizione(u"Nessuno"_s).valido());
}
