/*
 * Checks how analysis options reach a run. ParametriDaConfigurazione copies a saved
 * ConfigurazioneAnalisi into ParametriAnalisi, and memoriaAnalisiDa keeps the options remembered
 * between analyses. Two helpers build the account list and the grid's column widths.
 * memoriaAnalisi() is shared state, so the fixture clears it before each test.
 */
#include "analisi_fixture.h"
#include "analysis/configurazione_analisi.h"
#include "analysis/opzioni_analisi.h"

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class OpzioniAnalisiTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        // Clears the remembered options so one test's edits do not reach the next.
        memoriaAnalisi() = {};
    }
};

TEST_F(OpzioniAnalisiTest, ConfigurationChoicesBecomeRunParameters)
{
    ConfigurazioneAnalisi c;
    c.utilizzo = UsaUscite;
    c.raggruppamento = PerTrimestre;
    c.anno4Cifre = true;
    c.periodoAnnuale = true;
    c.giornoDal = 2;
    c.meseDal = 3;
    c.giornoAl = 4;
    c.meseAl = 5;
    c.filtro = true;
    c.codice = u"E*"_s;
    c.diversi = true;
    c.sommaPrecedenti = true;
    c.togliVuote = true;
    c.raggruppa = true;
    c.posizioni = {true, false, true, false, false};
    c.dividi = true;
    c.media = true;
    c.ordinaSuccessive = true;
    c.ordine = OrdValore;
    c.crescente = true;
    const ParametriAnalisi q = ParametriDaConfigurazione(c);
    EXPECT_EQ(q.utilizzo, UsaUscite);
    EXPECT_EQ(q.raggruppamento, PerTrimestre);
    EXPECT_TRUE(q.anno4Cifre && q.periodoAnnuale && q.filtro && q.diversi && q.sommaPrecedenti &&
                q.togliVuote && q.raggruppa && q.dividi && q.media && q.ordinaSuccessive &&
                q.crescente);
    EXPECT_EQ((std::array<int, 4>{q.giornoDal, q.meseDal, q.giornoAl, q.meseAl}),
              (std::array<int, 4>{2, 3, 4, 5}));
    EXPECT_EQ(q.codice, u"E*"_s);
    EXPECT_EQ(q.posizioni, c.posizioni);
    EXPECT_EQ(q.ordine, OrdValore);

    struct Caso {
        bool attivo, tutti, selezionati;
        int utilizzoGrafici;
        int modoConti;
        bool usaCodici;
    };
    // attivo, tutti and selezionati give modoConti 0, 1 and 2. Only the first case, with attivo
    // set and utilizzoGrafici 0, gives usaCodici.
    const std::vector<Caso> casi{
        {true, false, false, 0, 0, true},
        {false, true, false, 1, 1, false},
        {false, false, true, 2, 2, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.modoConti);
        c.attivo = k.attivo;
        c.tutti = k.tutti;
        c.selezionati = k.selezionati;
        c.utilizzoGrafici = k.utilizzoGrafici;
        const ParametriAnalisi r = ParametriDaConfigurazione(c);
        EXPECT_EQ(r.modoConti, k.modoConti);
        EXPECT_EQ(r.usaCodici, k.usaCodici);
    }
}

TEST_F(OpzioniAnalisiTest, KeptOptionsStartOnTheActiveYearOnlyOnce)
{
    // The first call starts the memory on the whole given year and marks it valid. Later calls
    // return the same memory without resetting it, so the edited start and year survive a call
    // with 2025.
    MemoriaAnalisi& m = memoriaAnalisiDa(2024);
    EXPECT_TRUE(m.valida);
    EXPECT_EQ(m.dal, QDate(2024, 1, 1));
    EXPECT_EQ(m.al, QDate(2024, 12, 31));
    EXPECT_EQ(m.anno, 2024);
    m.dal = QDate(2023, 3, 1);
    m.anno = 2023;
    EXPECT_EQ(memoriaAnalisiDa(2025).dal, QDate(2023, 3, 1));
    EXPECT_EQ(memoriaAnalisi().anno, 2023);
}

TEST_F(OpzioniAnalisiTest, TheAccountListSkipsHiddenAndUndescribedAccountsInFileOrder)
{
    // The list is code/description pairs. CS002 has a blank description and CN003 is the account
    // this test treats as hidden, so only Banca and Cassa remain, in file order.
    writeConti({u"BS001"_s, u"Banca"_s, u"CS002"_s, u" "_s, u"CN003"_s, u"Nascosto"_s, u"CS004"_s,
                u"Cassa"_s});
    EXPECT_EQ(ContiElencoAnalisi(), (QStringList{u"Banca"_s, u"Cassa"_s}));
}

TEST_F(OpzioniAnalisiTest, ColumnWidthsShareTheViewAndKeepTheLabelReadable)
{
    // The shares 20%, 10%, 8% and 8% are rounded down, and the first column gets the rest: 101
    // gives 20, 10, 8, 8 and 55. The first column keeps at least 40, so 50 gives 40 even though
    // the sum goes past 50.
    EXPECT_EQ(LarghezzeColonneAnalisi(1000), (std::array<int, 5>{540, 200, 100, 80, 80}));
    EXPECT_EQ(LarghezzeColonneAnalisi(101), (std::array<int, 5>{55, 20, 10, 8, 8}));
    EXPECT_EQ(LarghezzeColonneAnalisi(50), (std::array<int, 5>{40, 10, 5, 4, 4}));
}

}  // namespace
