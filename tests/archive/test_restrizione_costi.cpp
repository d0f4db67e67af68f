/*
 * Tests the rule that hides purchase-cost fields of an articles-type archive from a user without
 * the cost right. The fixture maps definition entries to the five field positions, hides field 4
 * in view 1 by station choice, and installs the services. Logging in runs restrictPurchaseCosts,
 * sets the user, then runs afterLogin. StatoRestrizioneCosti ends at 2 when the fields are hidden
 * and at 0 when they are not. The tests also check that only the _Att flags change, that the _Def
 * flags stay set, and that loading applies the same rule even without the loader hook.
 */
#include "archive/caricamento.h"
#include "archive/installa.h"
#include "archive/restrizione_costi.h"
#include "archivi_scritti.h"
#include "archivio_fixture.h"
#include "shell/accessi.h"
#include "shell/utenti.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

class RestrizioneCosti : public ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        CreaDescrittoriArchivi(u"PERSONALE"_s);
        RecArchivio& arc = *statoArchivi().ArchArticoli;
        // Five fields: the restricted user loses positions 3 and 4 (Costo and Ricarico %), which
        // entries 28 and 15 of CorrCampiDef3 map to.
        archiviotest::impostaCampi(arc, {{"Codice", 10},
                                         {"Descrizione", 30},
                                         {"Costo", 10, 1, 12},
                                         {"Ricarico %", 6, 1, 12},
                                         {"Prezzo", 10, 1, 12}});
        arc.DAT.TipoArchArticoliOk = true;
        arc.DAT.CorrCampiDef3[1] = 1;
        arc.DAT.CorrCampiDef3[3] = 2;
        arc.DAT.CorrCampiDef3[28] = 3;
        arc.DAT.CorrCampiDef3[15] = 4;
        arc.DAT.CorrCampiDef3[5] = 5;
        arc.DAT.CorrCampiDef3[84] = 9;                           // beyond Arita: no field
        arc.DatiCampi[4].CampoAttivoOk_0Ana1Ric_Att[1] = false;  // the station hides it
        // Recalculates the active fields after the station hid field 4, so the starting counts
        // include that choice.
        RicalcolaCampiAttivi(arc);
        installa();
    }

    static RecArchivio& articoli() { return *statoArchivi().ArchArticoli; }

    /// Access control on, user 1 logged in; with or without the purchase-cost module.
    static void accedi(bool costi)
    {
        // Every right is 'L', except that position 23 is set to 'N' when the cost right is
        // withheld.
        QString accessi(26, u'L');
        if (!costi)
            accessi[23] = u'N';
        shell::statoUtenti().ControlloAccessiOk = true;
        shell::statoUtenti().NomiUtenti[1] = u"MARIO"_s;
        shell::statoUtenti().AccessiUtente[1] = accessi;
        shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
        shell::statoAccessi().NumeroUtenteCorrente = 1;
    }

    /// The login's two steps, as the access layer runs them.
    static void login(bool costi)
    {
        shell::statoAccessi().restrictPurchaseCosts();
        accedi(costi);
        shell::statoAccessi().afterLogin();
    }

    // Gives the active flags of positions 1 to Arita for one view, in field order.
    static std::vector<bool> attivi(std::size_t vista)
    {
        std::vector<bool> v;
        for (int p = 1; p <= articoli().Arita; ++p)
            v.push_back(articoli().DatiCampi[std::size_t(p)].CampoAttivoOk_0Ana1Ric_Att[vista]);
        return v;
    }
};

TEST_F(RestrizioneCosti, Issue32_ARestrictedUserHidesCostsOnlyForThisRun)
{
    login(false);
    // Without the right, Costo and Ricarico are off in both views. Three fields stay active in
    // view 0, and the third of them maps to field 5.
    EXPECT_EQ(statoRestrizione().StatoRestrizioneCosti, 2);
    EXPECT_EQ(attivi(0), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(attivi(1), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(articoli().AritaAtt2_0Ana1Ric[0], 3);
    EXPECT_EQ(articoli().DatiCampi[3].CorrDaAttANum21_0Ana1Ric[0], 5);
    // What the structure writer saves is untouched, so no other user loses the fields.
    for (int p = 1; p <= articoli().Arita; ++p) {
        SCOPED_TRACE(p);
        const INF_CAMPI& c = articoli().DatiCampi[std::size_t(p)];
        EXPECT_TRUE(c.CampoAttivoOk_0Ana1Ric_Def[0]);
        EXPECT_TRUE(c.CampoAttivoOk_0Ana1Ric_Def[1]);
    }

    // A user with the right, logging in after a pause, sees the fields again, except the
    // one the station hid of its own.
    login(true);
    // With the right the restriction is lifted in view 0, but view 1 keeps field 4 off, so its
    // count is 4 and not 5.
    EXPECT_EQ(statoRestrizione().StatoRestrizioneCosti, 0);
    EXPECT_EQ(attivi(0), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(attivi(1), (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(articoli().AritaAtt2_0Ana1Ric[0], 5);
    EXPECT_EQ(articoli().AritaAtt2_0Ana1Ric[1], 4);
}

TEST_F(RestrizioneCosti, OnlyArticlesTypeArchivesWhileTheStateAsksForIt)
{
    struct Caso {
        const char* nome;
        int stato;
        bool articoli;
        bool costi;
        int statoDopo;
        bool nascosti;
    };
    // Only state 1 on an articles-type archive decides anything: it becomes 2 with hiding, or 0
    // without. State 2 keeps hiding, state 0 hides nothing, and an archive of another type leaves
    // state 1 untouched.
    const std::vector<Caso> casi{
        {"restricted user", 1, true, false, 2, true},
        {"already hidden", 2, true, false, 2, true},
        {"user with the right", 1, true, true, 0, false},
        {"state known to be clear", 0, true, false, 0, false},
        {"not articles-type", 1, false, false, 1, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case resets the _Att flags and NascostoCosti, so hiding left by the previous case
        // cannot pass for this case's result.
        for (INF_CAMPI& campo : articoli().DatiCampi) {
            campo.CampoAttivoOk_0Ana1Ric_Att = {true, true};
            campo.NascostoCosti = {};
        }
        accedi(c.costi);
        articoli().DAT.TipoArchArticoliOk = c.articoli;
        statoRestrizione().StatoRestrizioneCosti = c.stato;
        ApplicaRestrizioneCosti(articoli());
        EXPECT_EQ(statoRestrizione().StatoRestrizioneCosti, c.statoDopo);
        EXPECT_EQ(articoli().DatiCampi[3].CampoAttivoOk_0Ana1Ric_Att[0], !c.nascosti);
        EXPECT_EQ(articoli().DatiCampi[4].CampoAttivoOk_0Ana1Ric_Att[0], !c.nascosti);
        // The _Def flag stays set in every case, including the cases that hide.
        EXPECT_TRUE(articoli().DatiCampi[3].CampoAttivoOk_0Ana1Ric_Def[0]);
    }
}

TEST_F(RestrizioneCosti, LoadingHidesTheCostsAlsoWithoutTheLoaderHook)
{
    archiviotest::scriviStruttura(
        u"ARTICOLI"_s,
        archiviotest::struttura(
            {{"Codice Articolo", 10}, {"Costo Ultimo", 10, 1}, {"Prezzo", 10, 1}}, 101));
    // Structure and records use 101 in both calls, so the loader finds a matching archive.
    archiviotest::scriviRecord(u"ARTICOLI"_s, 101, archiviotest::records(1));
    struct Esito {
        int stato;
        std::vector<bool> anagrafica, ricerca;
    };
    auto carica = [this](bool conHook) {
        // Installs again for each load, so a cleared hook from one call does not carry into the
        // next.
        installa();
        if (!conHook)
            serviziCaricamento().ApplicaRestrizioneCosti = nullptr;
        accedi(false);
        statoRestrizione().StatoRestrizioneCosti = 1;
        EXPECT_TRUE(CaricaArchivioInMemoria(articoli(), u"ARTICOLI"_s, false, true));
        return Esito{statoRestrizione().StatoRestrizioneCosti, attivi(0), attivi(1)};
    };
    // The restriction at a load goes by the field map of the load before.
    (void)carica(true);
    const Esito installato = carica(true);
    EXPECT_EQ(installato.stato, 2);
    // Exactly one field (Costo Ultimo) is hidden in view 0.
    EXPECT_EQ(std::count(installato.anagrafica.begin(), installato.anagrafica.end(), false), 1);
    // Without the hook the loader restricts the same way: nothing more is shown.
    const Esito vuoto = carica(false);
    EXPECT_EQ(vuoto.stato, installato.stato);
    EXPECT_EQ(vuoto.anagrafica, installato.anagrafica);
    EXPECT_EQ(vuoto.ricerca, installato.ricerca);
}

}  // namespace
