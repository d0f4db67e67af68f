/*
 * Checks that installa() fills the hooks that base code calls through base::serviziAvvio() and
 * base::serviziImpostazioni(), and the cash-book service that gives a document row its category
 * text. Each test calls installa() first, so the hook pointers are set before they are asserted
 * non-null and called. The fixture's TearDown resets all platform state before the base teardown,
 * so the installed hooks and cash-book state do not carry into later tests.
 */
#include "base/avvio.h"
#include "base/impostazioni_sistema.h"
#include "cashbook/categorie.h"
#include "cashbook/installa.h"
#include "cashbook/registrazioni_documento.h"
#include "cashbook/servizi_cassa.h"
#include "cassa_fixture.h"
#include "platform/state_reset.h"

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class ServiziCassaTest : public cassatest::CassaTest {
protected:
    void TearDown() override
    {
        platform::resetAllState();
        CassaTest::TearDown();
    }
};

}  // namespace

TEST_F(ServiziCassaTest, BaseStartUpAndSettingsReachTheCashBook)
{
    installa();
    const base::ServiziAvvio& a = base::serviziAvvio();
    ASSERT_TRUE(a.NomeFileConti && a.LoadNumProgrPNota && a.SaveNumProgrPNota && a.resetCashBook);
    EXPECT_EQ(a.NomeFileConti(), conti(u"Conti.Dat"_s));

    statoMovimenti().ListaMovimenti.resize(2);
    AggiungiCodice(u"E0001"_s, u"x"_s);
    // resetCashBook empties both the movement list and the code list, which were made non-empty
    // just above, and sets the active month and year from its two arguments.
    a.resetCashBook(5, 2022);
    EXPECT_TRUE(statoMovimenti().ListaMovimenti.empty());
    EXPECT_TRUE(statoCodici().ListaCodici.empty());
    EXPECT_EQ(statoContoAttivo().MeseAttivo, 5);
    EXPECT_EQ(statoContoAttivo().AnnoAttivo, 2022);

    // Only the first number in the progressive file is read and rewritten: 4000 is loaded, 4100 is
    // saved, and the second line, 5000, goes back unchanged.
    writeBytes(PercorsoNumProgr(), "4000\r\n5000\r\n");
    a.LoadNumProgrPNota(true);
    EXPECT_EQ(base::statoRoutineVarie().NumProgrPN, 4000);
    base::statoRoutineVarie().NumProgrPN = 4100;
    a.SaveNumProgrPNota(true);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("4100\r\n5000\r\n"));

    base::impostazioni().ParametriRegDoc.clear();
    ASSERT_TRUE(base::serviziImpostazioni().AggiornaParametriRegDoc);
    base::serviziImpostazioni().AggiornaParametriRegDoc();
    EXPECT_EQ(base::impostazioni().ParametriRegDoc, ParametriRegDocDefault());
}

TEST_F(ServiziCassaTest, DocumentRowsTakeTheirCategoryEntryAsStored)
{
    installa();
    ASSERT_TRUE(serviziCassa().testoVoceCategoria);
    statoCategorie().Voci[3][7] = u"Viti (acciaio) [0012]"_s;
    EXPECT_EQ(serviziCassa().testoVoceCategoria(3, 7), u"Viti (acciaio) [0012]"_s);
    // Item 8 of category 3 has no stored text, so its own number comes back as text; item 0 gives
    // an empty string instead.
    EXPECT_EQ(serviziCassa().testoVoceCategoria(3, 8), u"8"_s);
    EXPECT_EQ(serviziCassa().testoVoceCategoria(3, 0), QString());
}
