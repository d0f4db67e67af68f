/*
 * Checks how a PeriodoConti date range and account list become the work of a computation.
 * lettureDelPeriodo turns the range into one read per month file, each with its first and last
 * day, or into a single read bounded by date keys for a single-sheet account. contiDelCalcolo and
 * contiDellaLista pick accounts from the list, the ticks and the all-accounts flag, and
 * codiciDelConto reads an account's codes apart from the global code list. The account walks are
 * expected to leave Cassa as the active account. The access tests fill in a user with partial
 * rights through global user state before any call.
 */
#include "analisi_fixture.h"
#include "analysis/periodo_conti.h"
#include "base/messaggi.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "shell/accessi.h"
#include "shell/utenti.h"

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class PeriodoContiTest : public analisitest::AnalisiTest {};

// Builds a period from the start and end day, month and year, leaving every other PeriodoConti
// field at its default.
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

// One expected month read: the month and year of its file and the first and last day read in it.
struct Attesa {
    int mese;
    int anno;
    int da;
    int a;
};

// Worked from the cases: 15/3 to 10/5 gives March 15 to 31, April 1 to 31 and May 1 to 10, so a
// month's read ends at day 31 whatever the month's length. An end before the start still yields
// the start month alone, read from the start day to 31.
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
        const std::vector<LetturaMese> l = lettureDelPeriodo(c.p, cashbook::contoAttivo());
        ASSERT_EQ(l.size(), c.letture.size());
        for (std::size_t i = 0; i < l.size(); ++i) {
            const Attesa& e = c.letture[i];
            EXPECT_EQ(l[i].percorso, cashbook::NomeFileMese(e.mese, e.anno));
            EXPECT_EQ(l[i].mese, e.mese);
            EXPECT_EQ(l[i].anno, e.anno);
            EXPECT_EQ(l[i].da, e.da);
            EXPECT_EQ(l[i].a, e.a);
            // An ordinary account reads by day, never by date key.
            EXPECT_FALSE(l[i].perChiave);
        }
    }
}

// From 20/11/1987 to 3/2/2013 the walk takes November and December 1987, the 25 whole years from
// 1988 to 2012, and January and February 2013, hence 2 + 300 + 2 reads.
TEST_F(PeriodoContiTest, EveryMonthOfALongWalkGetsItsOwnFileAcrossTheCentury)
{
    // Each path is checked against the one made in full for its month.
    const cashbook::Conto conto = cashbook::contoAttivo();
    const std::vector<LetturaMese> l = lettureDelPeriodo(periodo(20, 11, 1987, 3, 2, 2013), conto);
    ASSERT_EQ(l.size(), std::size_t(2 + 12 * 25 + 2));
    for (const LetturaMese& e : l) {
        SCOPED_TRACE(e.percorso.toStdString());
        EXPECT_EQ(e.percorso, cashbook::percorsoMese({conto, e.mese, e.anno}));
    }
    EXPECT_EQ(l.front().mese, 11);
    EXPECT_EQ(l.back().anno, 2013);
}

// Unica is a single-sheet account: the whole period, even across two years, is one read of the
// start month's file, bounded by the date keys of the start and end days.
TEST_F(PeriodoContiTest, ASingleSheetIsReadOnceBetweenTwoDateKeys)
{
    cashbook::AttivaContoDaDescrizione(u"Unica"_s);
    ASSERT_TRUE(cashbook::statoContoAttivo().SchedaUnicaOk);
    const std::vector<LetturaMese> l =
        lettureDelPeriodo(periodo(15, 3, 2023, 10, 5, 2024), cashbook::contoAttivo());
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].percorso, cashbook::NomeFileMese(3, 2023));
    EXPECT_TRUE(l[0].perChiave);
    EXPECT_EQ(l[0].da, base::ChiaveData(15, 3, 2023));
    EXPECT_EQ(l[0].a, base::ChiaveData(10, 5, 2024));
    EXPECT_EQ(l[0].mese, 3);
    EXPECT_EQ(l[0].anno, 2023);
}

using Giro = std::vector<cashbook::Conto> (*)(const PeriodoConti&);

// One account-walk case: altri and tutti set altriConti and tuttiConti, spuntati holds one tick
// per list entry in order, and attesi holds the expected account descriptions in walk order.
struct CasoGiro {
    const char* nome;
    bool altri;
    bool tutti;
    std::vector<bool> spuntati;
    QStringList attesi;
};

/// Walks Banca, Cassa and Unica from Cassa; each case's accounts are the ones taken, and
/// Cassa stays active.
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
        for (const cashbook::Conto& conto : giro(p))
            visti << conto.descrizione;
        EXPECT_EQ(visti, c.attesi);
        // The walk must not change the active account, whatever accounts it visits.
        EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);
    }
}

// contiDelCalcolo puts the main account first; the lambda checks that and drops it, so only the
// further accounts are compared. Without altriConti no further account follows. tuttiConti takes
// every listed account regardless of the ticks. The main account is not repeated even when ticked,
// and an entry with no tick, like Unica when the ticks stop at two, counts as unticked.
TEST_F(PeriodoContiTest, FurtherAccountsAreTheTickedOnesButTheMainOne)
{
    // The accounts of a computation on Cassa after Cassa itself.
    const Giro altri = [](const PeriodoConti& p) {
        PeriodoConti q = p;
        q.contoPrincipale = u"Cassa"_s;
        std::vector<cashbook::Conto> conti = contiDelCalcolo(q);
        if (conti.empty()) {
            ADD_FAILURE() << "no main account";
            return conti;
        }
        EXPECT_EQ(conti.front().descrizione, u"Cassa"_s);
        conti.erase(conti.begin());
        return conti;
    };
    provaGiro(altri, {
                         {"not asked", false, true, {true, true, true}, {}},
                         {"ticked", true, false, {true, true, false}, {u"Banca"_s}},
                         {"every one", true, true, {false, false, false}, {u"Banca"_s, u"Unica"_s}},
                         {"ticks shorter than the list", true, false, {false, false}, {}},
                     });
}

// Unlike contiDelCalcolo, this walk ignores altriConti and keeps the main account. When tuttiConti
// is false the ticks alone choose; when it is true every listed account comes even with no ticks
// at all.
TEST_F(PeriodoContiTest, TheListWalkTakesTheTickedOrEveryAccountTheMainOneIncluded)
{
    provaGiro(contiDellaLista,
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

// A duplicated name yields its account once, at its first place, and a name that matches no
// account (Sparito) is dropped. Each account carries its own number, type and single-sheet flag.
TEST_F(PeriodoContiTest, AnAccountComesOnceAndOnlyWhenTheListHoldsIt)
{
    PeriodoConti p;
    p.tuttiConti = true;
    p.conti = {u"Banca"_s, u"Sparito"_s, u"Banca"_s, u"Cassa"_s, u"Unica"_s};
    const std::vector<cashbook::Conto> conti = contiDellaLista(p);
    ASSERT_EQ(conti.size(), 3u);
    EXPECT_EQ(conti[0].numero, u"02"_s);
    EXPECT_EQ(conti[0].tipo, u'B');
    EXPECT_EQ(conti[1].descrizione, u"Cassa"_s);
    EXPECT_EQ(conti[2].numero, u"03"_s);
    EXPECT_TRUE(conti[2].schedaUnica);
}

/// Banca is refused to a user who may read only accounts 01 and 03.
class PeriodoContiAccessiTest : public PeriodoContiTest {
protected:
    // User slot 1 gets a name, a 26-character access string, the partial rights P01 and P03 and an
    // active flag. The current user is then set to the same name and number, so the access checks
    // run for MARIO.
    void SetUp() override
    {
        PeriodoContiTest::SetUp();
        shell::StatoUtenti& u = shell::statoUtenti();
        u.ControlloAccessiOk = true;
        u.NomiUtenti[1] = u"MARIO"_s;
        u.AccessiUtente[1] = QString(26, u'B');
        u.AccessiParziali[1] = u"P01 P03"_s;
        u.UtenteAttivo[1] = true;
        shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
        shell::statoAccessi().NumeroUtenteCorrente = 1;
    }
};

// Each refused account costs one message and is skipped without stopping the rest. A refused main
// account yields no accounts at all, and a main account missing from the list yields none without
// any message.
TEST_F(PeriodoContiAccessiTest, AccountsOfAComputationPassTheirAccessChecksInListOrder)
{
    const QString rifiuto = u"Errore: Accesso \"Prima Nota\" non autorizzato"_s;
    struct Caso {
        const char* nome;
        QString principale;
        bool altri;
        QStringList attesi;
        int rifiuti;
    };
    const std::vector<Caso> casi{
        {"main account only", u"Cassa"_s, false, {u"Cassa"_s}, 0},
        {"a refused further account is left out", u"Cassa"_s, true, {u"Cassa"_s, u"Unica"_s}, 1},
        {"a refused main account: nothing", u"Banca"_s, true, {}, 1},
        {"a main account the list does not hold: nothing", u"Sparito"_s, true, {}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Messages from the previous case must not count towards this one.
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same refusal again is shown
        PeriodoConti p;
        p.contoPrincipale = c.principale;
        p.altriConti = c.altri;
        p.tuttiConti = true;
        p.conti = {u"Banca"_s, u"Cassa"_s, u"Unica"_s};
        QStringList presi;
        for (const cashbook::Conto& conto : contiDelCalcolo(p))
            presi << conto.descrizione;
        EXPECT_EQ(presi, c.attesi);
        EXPECT_EQ(m_rec.texts(), QStringList(c.rifiuti, rifiuto));
        EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);
    }
}

// A code added to the global list beforehand must still be its only entry afterwards, which shows
// that Banca's two codes go only to the returned vector and the count.
TEST_F(PeriodoContiTest, AnAccountsCodesAreReadWithoutTouchingTheCashBooksList)
{
    cashbook::AggiungiCodice(u"Q0001"_s, u"lasciato"_s);
    int letti = 0;
    const std::vector<cashbook::TCodiceMovimento> codici =
        codiciDelConto(cashbook::contoDaDescrizione(u"Banca"_s), &letti);
    EXPECT_EQ(letti, 2);
    ASSERT_EQ(codici.size(), 2u);
    EXPECT_EQ(codici[0].code, u"E0011"_s);
    EXPECT_EQ(codici[1].description, u"Commissioni"_s);
    ASSERT_EQ(cashbook::statoCodici().ListaCodici.size(), 1u);
    EXPECT_EQ(cashbook::statoCodici().ListaCodici[0].code, u"Q0001"_s);
}

}  // namespace
