/*
 * Tests the wait window shown while documents are printed or updated. It covers the text builders,
 * the bar step, and how StampaAggiornaDocumenti drives the apri, aggiorna and chiudi callbacks of
 * an AttesaStampa. The registra helper replaces those callbacks with ones that log each call as an
 * Evento, so a test can compare the whole sequence. The later tests cover the printer choice.
 * Cancelling the choice ends the run, unless an update only is asked for and confirmed, and a
 * second run with copiaAggiuntiva prints without asking again.
 */
#include "base/impostazioni.h"
#include "docprint/attesa_stampa.h"
#include "docprint/stampa_documenti.h"
#include "documenti_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

using AttesaStampaTest = docprinttest::DocumentiTest;

// One logged callback. For apri, passo holds 1 when the bar is shown and 0 when it is not; for
// aggiorna, it holds the step.
struct Evento {
    QString cosa;
    QString testo;
    int passo = 0;
    int totale = 0;
};

// Each callback captures eventi by reference, so the vector must outlive the returned AttesaStampa
// and any run that uses it.
AttesaStampa registra(std::vector<Evento>& eventi)
{
    AttesaStampa a;
    a.apri = [&eventi](const QString& t, bool barra) {
        eventi.push_back({u"apri"_s, t, barra ? 1 : 0, 0});
    };
    a.aggiorna = [&eventi](const QString& t, int passo, int totale) {
        eventi.push_back({u"aggiorna"_s, t, passo, totale});
    };
    a.chiudi = [&eventi] { eventi.push_back({u"chiudi"_s, {}, 0, 0}); };
    return a;
}

}  // namespace

TEST(AttesaStampa, TextsCarryTheVerbAndNumbersWithThousandsSeparators)
{
    // This setting is fixed so that the expected texts below show 1.234 with a dot.
    base::impostazioni().SeparatoreMigliaia = 0;
    EXPECT_EQ(VerboAttesaStampa(false), u"Stampo"_s);
    EXPECT_EQ(VerboAttesaStampa(true), u"Aggiorno"_s);
    // The true form names a single document. The false form names a range, as "documenti da 7 a
    // 1.200".
    EXPECT_EQ(TestoAttesaStampa(u"Stampo"_s, true, 1234, 1234), u"Stampo documento 1.234"_s);
    EXPECT_EQ(TestoAttesaStampa(u"Aggiorno"_s, false, 7, 1200),
              u"Aggiorno documenti da 7 a 1.200"_s);
    EXPECT_EQ(TestoAttesaDocumento(u"Aggiorno"_s, 12), u"Aggiorno documento 12"_s);
}

TEST(AttesaStampa, TheBarStepIsAThirtiethOfTheRangeWithinOneToFive)
{
    const struct {
        int primo, ultimo, passo;
    } casi[] = {{1, 1, 1},   {1, 59, 1},   {1, 60, 2}, {1, 90, 3},
                {1, 150, 5}, {1, 5000, 5}, {10, 9, 1}, {1, 2147483647, 5}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.primo) + ".." + std::to_string(c.ultimo));
        EXPECT_EQ(PassoAttesaStampa(c.primo, c.ultimo), c.passo);
    }
}

TEST_F(AttesaStampaTest, ARangeOpensTheWindowWithItsBarMovesItAndClosesIt)
{
    base::impostazioni().SeparatoreMigliaia = 0;
    // Four invoices updated as a range give six events: one apri with the bar, one aggiorna per
    // document with passo n of totale 4, and one chiudi.
    for (int n = 1; n <= 4; ++n)
        scriviFattura(n);
    std::vector<Evento> eventi;
    OpzioniLavoroStampa o = opzioni(1, 4);
    o.attesa = registra(eventi);
    (void)StampaAggiornaDocumenti(o);
    ASSERT_EQ(eventi.size(), 6u);
    EXPECT_EQ(eventi[0].cosa, u"apri"_s);
    EXPECT_EQ(eventi[0].testo, u"Aggiorno documenti da 1 a 4"_s);
    EXPECT_EQ(eventi[0].passo, 1);  // with the bar
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(eventi[std::size_t(n)].testo, u"Aggiorno documento "_s + QString::number(n));
        EXPECT_EQ(eventi[std::size_t(n)].passo, n);
        EXPECT_EQ(eventi[std::size_t(n)].totale, 4);
    }
    EXPECT_EQ(eventi[5].cosa, u"chiudi"_s);
}

TEST_F(AttesaStampaTest, OneDocumentShowsNoBarAndPrintingSaysStampo)
{
    scriviFattura(1);
    std::vector<Evento> eventi;
    OpzioniLavoroStampa o = opzioni(1, 1);
    // One document, printed only, gives apri without a bar (passo 0) and then chiudi, with no
    // aggiorna event between them.
    o.filtri.unSoloDocumento = true;
    o.filtri.numero = 1;
    o.aggiorna = false;
    o.nonStampare = false;
    o.passi.stampa = [](const QString&) { return true; };
    o.attesa = registra(eventi);
    EXPECT_EQ(StampaAggiornaDocumenti(o).stampati, 1);
    ASSERT_EQ(eventi.size(), 2u);
    EXPECT_EQ(eventi[0].testo, u"Stampo documento 1"_s);
    EXPECT_EQ(eventi[0].passo, 0);
    EXPECT_EQ(eventi[1].cosa, u"chiudi"_s);
}

TEST_F(AttesaStampaTest, TheWindowClosesWhenAStepThrows)
{
    scriviFattura(1);
    scriviFattura(2);
    std::vector<Evento> eventi;
    OpzioniLavoroStampa o = opzioni(1, 2);
    o.aggiorna = false;
    o.nonStampare = false;
    o.passi.stampa = [](const QString&) -> bool { throw std::runtime_error("stampante"); };
    o.attesa = registra(eventi);
    // The printing step throws, yet the last logged event is still chiudi, so the window is closed
    // while the exception leaves the run.
    EXPECT_THROW((void)StampaAggiornaDocumenti(o), std::runtime_error);
    ASSERT_FALSE(eventi.empty());
    EXPECT_EQ(eventi.back().cosa, u"chiudi"_s);
}

TEST_F(AttesaStampaTest, ACancelledPrinterChoiceEndsTheRunOrPostsOnlyWhenConfirmed)
{
    const struct {
        const char* nome;
        bool caselle;
        bool aggiorna;
        int risposta;  // -1 no question expected
        bool contabilizza;
    } casi[] = {
        {"no update box", false, true, -1, false},
        {"update when printing off", true, false, -1, false},
        {"answered no", true, true, 0, false},
        {"answered yes", true, true, 1, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The invoice is rewritten for each case, so a posting from the previous case does not
        // carry over.
        scriviFattura(1);
        // The recorder is emptied so that the questions and queued answers belong to this case
        // only.
        m_rec.entries.clear();
        m_rec.answers.clear();
        if (c.risposta >= 0)
            m_rec.answers.push_back(c.risposta == 1 ? 1 : 2);  // Si, No
        OpzioniLavoroStampa o = opzioni(1, 1);
        o.nonStampare = false;
        o.aggiorna = c.aggiorna;
        o.agg.primaNota = false;
        o.agg.scadenzario = c.caselle;
        int chieste = 0;
        int stampati = 0;
        o.scegliStampante = [&chieste] {
            ++chieste;
            return false;
        };
        o.passi.stampa = [&stampati](const QString&) {
            ++stampati;
            return true;
        };
        const EsitoStampaDocumenti e = StampaAggiornaDocumenti(o);
        EXPECT_EQ(chieste, 1);
        EXPECT_EQ(stampati, 0);
        EXPECT_EQ(e.annullata, !c.contabilizza);
        EXPECT_EQ(e.contabilizzati, c.contabilizza ? 1 : 0);
        EXPECT_EQ(testata(1).ScaricatoMag, c.contabilizza ? 8 : 0);
        EXPECT_EQ(testata(1).StampatoDoc3, 0);
        const QStringList domande = m_rec.texts();
        EXPECT_EQ(domande.contains(u"Confermi solo aggiornamento"_s), c.risposta >= 0)
            << domande.join(u" | "_s).toStdString();
    }
}

TEST_F(AttesaStampaTest, AnExtraCopyAndAChosenPrinterDoNotAskAgain)
{
    scriviFattura(1);
    int chieste = 0;
    int stampati = 0;
    OpzioniLavoroStampa o = opzioni(1, 1);
    o.nonStampare = false;
    o.aggiorna = false;
    o.scegliStampante = [&chieste] {
        ++chieste;
        return true;
    };
    o.passi.stampa = [&stampati](const QString&) {
        ++stampati;
        return true;
    };
    (void)StampaAggiornaDocumenti(o);
    EXPECT_EQ(chieste, 1);
    EXPECT_EQ(stampati, 1);
    // With copiaAggiuntiva set, the second run prints again but leaves scegliStampante uncalled,
    // so chieste stays 1.
    o.copiaAggiuntiva = true;
    (void)StampaAggiornaDocumenti(o);
    EXPECT_EQ(chieste, 1);
    EXPECT_EQ(stampati, 2);
}
