#include "analisi_fixture.h"
#include "analysis/periodo_conti.h"
#include "cashbook/conto_attivo.h"

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class PeriodoContiTest : public analisitest::AnalisiTest {};

PeriodoConti periodo(int d1, int m1, int y1, int d2, int m2, int y2)
{
    PeriodoConti p;
    p.d1 = d1;
    p.m1 = m1;
    p.y1 = y1;
    p.d2 = d2;
    p.m2 = m2;
    p.y2 = y2;
    return p;
}

struct Attesa {
    int mese;
    int anno;
    int da;
    int a;
};

TEST_F(PeriodoContiTest, AnOrdinaryAccountWalksItsMonthFilesAndTheirDays)
{
    struct Caso {
        const char* nome;
        PeriodoConti p;
        std::vector<Attesa> letture;
    };
    const std::vector<Caso> casi{
        {"within a month", periodo(5, 3, 2024, 20, 3, 2024), {{3, 2024, 5, 20}}},
        {"three months",
         periodo(15, 3, 2024, 10, 5, 2024),
         {{3, 2024, 15, 31}, {4, 2024, 1, 31}, {5, 2024, 1, 10}}},
        {"across the year's end",
         periodo(20, 12, 2023, 5, 1, 2024),
         {{12, 2023, 20, 31}, {1, 2024, 1, 5}}},
        {"end before the start still reads the first month",
         periodo(10, 5, 2024, 1, 3, 2024),
         {{5, 2024, 10, 31}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::vector<LetturaMese> l = lettureDelPeriodo(c.p);
        ASSERT_EQ(l.size(), c.letture.size());
        for (std::size_t i = 0; i < l.size(); ++i) {
            const Attesa& e = c.letture[i];
            EXPECT_EQ(l[i].percorso, cashbook::NomeFileMese(e.mese, e.anno));
            EXPECT_EQ(l[i].mese, e.mese);
            EXPECT_EQ(l[i].anno, e.anno);
            EXPECT_EQ(l[i].da, e.da);
            EXPECT_EQ(l[i].a, e.a);
            EXPECT_FALSE(l[i].perChiave);
        }
    }
}

TEST_F(PeriodoContiTest, ASingleSheetIsReadOnceBetweenTwoDateKeys)
{
    cashbook::AttivaContoDaDescrizione(u"Unica"_s);
    ASSERT_TRUE(cashbook::statoContoAttivo().SchedaUnicaOk);
    const std::vector<LetturaMese> l = lettureDelPeriodo(periodo(15, 3, 2023, 10, 5, 2024));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].percorso, cashbook::NomeFileMese(3, 2023));
    EXPECT_TRUE(l[0].perChiave);
    EXPECT_EQ(l[0].da, base::ChiaveData(15, 3, 2023));
    EXPECT_EQ(l[0].a, base::ChiaveData(10, 5, 2024));
    EXPECT_EQ(l[0].mese, 3);
    EXPECT_EQ(l[0].anno, 2023);
}

using Giro = void (*)(const PeriodoConti&, const std::function<void()>&);

struct CasoGiro {
    const char* nome;
    bool altri;
    bool tutti;
    std::vector<bool> spuntati;
    QStringList attesi;
};

/// Walks Banca, Cassa and Unica from Cassa; each case's accounts are the ones made active,
/// and Cassa is active again afterwards.
void provaGiro(Giro giro, const std::vector<CasoGiro>& casi)
{
    for (const CasoGiro& c : casi) {
        SCOPED_TRACE(c.nome);
        PeriodoConti p;
        p.altriConti = c.altri;
        p.tuttiConti = c.tutti;
        p.conti = {u"Banca"_s, u"Cassa"_s, u"Unica"_s};
        p.spuntati = c.spuntati;
        QStringList visti;
        giro(p, [&] { visti << cashbook::statoContoAttivo().DesContoAttivo; });
        EXPECT_EQ(visti, c.attesi);
        EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);
    }
}

TEST_F(PeriodoContiTest, FurtherAccountsAreTheTickedOnesButTheMainOne)
{
    provaGiro(perAltriConti,
              {
                  {"not asked", false, true, {true, true, true}, {}},
                  {"ticked", true, false, {true, true, false}, {u"Banca"_s}},
                  {"every one", true, true, {false, false, false}, {u"Banca"_s, u"Unica"_s}},
                  {"ticks shorter than the list", true, false, {false, false}, {}},
              });
}

TEST_F(PeriodoContiTest, TheListWalkTakesTheTickedOrEveryAccountTheMainOneIncluded)
{
    provaGiro(perContiDellaLista,
              {
                  {"ticked, further accounts not asked",
                   false,
                   false,
                   {true, true, false},
                   {u"Banca"_s, u"Cassa"_s}},
                  {"every one", true, true, {}, {u"Banca"_s, u"Cassa"_s, u"Unica"_s}},
                  {"none ticked", true, false, {false, false, false}, {}},
              });
}

}  // namespace
