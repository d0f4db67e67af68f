#include "base/numeri.h"
#include "cashbook/scheda.h"
#include "cashbook/stampe_scheda.h"
#include "cassa_fixture.h"

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class StampeSchedaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s, u"SS002"_s, u"Unica"_s});
        ImpostaContoAttivoN(1, u"Cassa"_s);
        statoContoAttivo().MeseAttivo = 3;
        statoContoAttivo().AnnoAttivo = 2024;
        PreparaGrigliaScheda(RigheSchedaIniziali);
        for (int r = 1; r <= 4; ++r)
            statoScheda().griglia[static_cast<size_t>(r)] = {u"0"_s + QString::number(r),
                                                             u"E0001"_s,
                                                             u"Riga "_s + QString::number(r),
                                                             u"1,00"_s,
                                                             QString(),
                                                             QString::number(r)};
    }
};

}  // namespace

TEST_F(StampeSchedaTest, ReceiptHoldsTheRowAndTheNextOnesInEveryCopy)
{
    const QString sep(40, u'_');
    struct Caso {
        int registrazioni;
        int copie;
        int minimo;
        int righeDati;
        int copieStampate;
    };
    for (const Caso& c :
         std::vector<Caso>{{0, 1, 0, 1, 1}, {2, 1, 0, 3, 1}, {0, 0, 0, 1, 1}, {0, 2, 20, 1, 2}}) {
        SCOPED_TRACE(c.registrazioni * 10 + c.copie);
        OpzioniScheda& o = statoScheda().opzioni;
        o = {};
        o.registrazioniDaStampare = c.registrazioni;
        o.numeroCopie = c.copie;
        o.lunghezzaMinimaRicevuta = c.minimo;
        o.note = u"Grazie"_s;
        const QStringList righe = RigheRicevuta(2, sep, u"Scheda"_s);
        EXPECT_EQ(righe.count(sep), 2 * c.copieStampate);
        EXPECT_EQ(righe.count(u"Grazie"_s), c.copieStampate);
        int dati = 0;
        for (const QString& l : righe)
            dati += l.contains(u"Riga "_s) ? 1 : 0;
        EXPECT_EQ(dati, c.righeDati * c.copieStampate);
        EXPECT_TRUE(righe.filter(u"Riga 1"_s).isEmpty());
        EXPECT_GE(o.numeroCopie, 1);  // a smaller value is stored as 1
        if (c.minimo > 0) {
            // The first copy is padded to the minimum length before the second starts.
            EXPECT_EQ(righe.indexOf(sep), 4);
            EXPECT_EQ(righe.indexOf(sep, 7), c.minimo + 4);
        }
        // Every row line is as long as the separator, columns included.
        for (const QString& l : righe.filter(u"Riga "_s))
            EXPECT_NEAR(l.size(), sep.size() + 5, 6) << l.toStdString();
    }
}

TEST_F(StampeSchedaTest, SeparatorGrowsToNinetyFivePercentOfThePage)
{
    const auto largo = [](const QString& t) { return 10.0 * t.size(); };
    EXPECT_EQ(SeparatoreRicevuta(largo, 1000).size(), 95);
    EXPECT_EQ(SeparatoreRicevuta(largo, 10).size(), 4);  // "_" is appended at least once
    EXPECT_EQ(SeparatoreRicevuta(largo, 100000).size(), 240);
}

TEST_F(StampeSchedaTest, TotalsBlockShowsThreeColumnsOrOnlyTheMonthOnASingleSheet)
{
    statoScheda().totali = CalcolaTotaliScheda(UltimaRigaScheda());
    statoScheda().totali.entratePrecedenti = 10;
    const QStringList mensile = BloccoTotaliScheda(100);
    EXPECT_EQ(mensile[1], u"Totali: "_s);
    EXPECT_TRUE(mensile[2].contains(u"mesi precedenti"_s));
    EXPECT_EQ(mensile[2].size(), 4 * 24);
    EXPECT_TRUE(mensile.last().startsWith(u"Saldo"_s));

    ImpostaContoAttivoN(2, u"Unica"_s);
    const QStringList unica = BloccoTotaliScheda(100);
    EXPECT_TRUE(unica.filter(u"mesi precedenti"_s).isEmpty());
    EXPECT_EQ(unica.last().size(), 2 * 24);
    EXPECT_EQ(NotaTotaliScheda().size(), 3);
}
