/*
 * Checks the search window's texts and column fitting. EtichetteRicercaCorrente builds counter and
 * button labels from the shared statoRicerca() state: the found count, the display and
 * multiple-choice flags, and the marked rows of its table. Each case therefore rewrites that state
 * before reading it. TestiRicercaArchivio builds captions from an archive descriptor, and
 * LarghezzeColonneOttimizzate fits column widths to a view width.
 */
#include "archive/campi.h"
#include "archive/ricerca.h"
#include "archive/ricerca_vista.h"
#include "archivio_fixture.h"

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

// A clients archive with three fields and singular and plural element names; field 3 is the one
// later named as the active-state field.
class RicercaVista : public archiviotest::ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        m_arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
        archiviotest::impostaCampi(*m_arc, {{"Codice", 6}, {"Nome", 20}, {"Stato attività", 1}});
        m_arc->DAT.NomeElemento1s = u"Cliente"_s;
        m_arc->DAT.NomeElementi2p = u"Clienti"_s;
    }

    /// A table of n rows, the first segnate marked.
    static void tabella(int n, int segnate)
    {
        // Every row is reset to its default before marking, since the table is shared state left
        // over from earlier cases.
        auto& t = statoRicerca().tabella;
        t.assign(std::size_t(n), {});
        for (int i = 0; i < segnate; ++i)
            t[std::size_t(i)].segnata = true;
    }

    std::unique_ptr<RecArchivio> m_arc;
};

TEST_F(RicercaVista, CountersAndConfirmButtonsFollowTheFoundAndMarkedRows)
{
    struct Caso {
        int trovati;
        int segnate;
        bool visualizza;
        bool multipla;
        QString titolo, tutti, ok, suggerimentoOk;
        bool tuttiVisibile;
    };
    // The article follows the number as Italian does, gli before 11 and 8 and i otherwise. With no
    // marked row, Ok names the active element, and with one it names the selected one. The Tutti
    // button shows only in the case with results in the table and more than one found.
    const std::vector<Caso> casi{
        {0, 0, false, true, u"Trovati:"_s, u"Tutti i 0 trovati"_s, u"Ok elemento attivo"_s,
         u"Conferma solo l'elemento attivo"_s, false},
        {1, 1, true, true, u"Ricercati e visualizzati in tabella:"_s, u"Tutti i 1 in tabella"_s,
         u"Ok elemento selezionato"_s, u"Conferma solo l'elemento selezionato"_s, false},
        {11, 8, true, true, u"Ricercati e visualizzati in tabella:"_s, u"Tutti gli 11 in tabella"_s,
         u"Ok gli 8 selezionati"_s, u"Conferma solo gli 8 elementi selezionati"_s, true},
        {250, 3, false, false, u"Trovati:"_s, u"Tutti i 250 trovati"_s, u"Ok i 3 selezionati"_s,
         u"Conferma solo i 3 elementi selezionati"_s, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.trovati);
        StatoRicerca& s = statoRicerca();
        s.TrovatiRicerca = c.trovati;
        s.VisualizzaRisultati = c.visualizza;
        s.SceltaMultiplaOk = c.multipla;
        // The table has at least 12 rows, so the marked counter must come from the marked rows and
        // not from the table size.
        tabella(std::max(c.segnate, 12), c.segnate);
        const EtichetteRicerca e = EtichetteRicercaCorrente();
        EXPECT_EQ(e.titoloTrovati, c.titolo);
        EXPECT_EQ(e.titoloTrovatiVisibile, c.trovati > 0);
        EXPECT_EQ(e.tutti, c.tutti);
        EXPECT_EQ(e.suggerimentoTutti, u"Seleziona e conferma "_s + c.tutti);
        EXPECT_EQ(e.tuttiVisibile, c.tuttiVisibile);
        EXPECT_EQ(e.archivioVisibile, c.multipla);
        EXPECT_EQ(e.ok, c.ok);
        EXPECT_EQ(e.suggerimentoOk, c.suggerimentoOk);
        EXPECT_EQ(e.segnati, QString::number(c.segnate));
        EXPECT_EQ(e.cercaTabellaVisibile, c.trovati > 0);
    }
}

TEST_F(RicercaVista, CaptionsNameTheArchiveElementsAndTheActiveStateField)
{
    TestiArchivioRicerca t = TestiRicercaArchivio(*m_arc);
    EXPECT_EQ(t.unSolo, u"Seleziona un solo Cliente"_s);
    EXPECT_EQ(t.suggerimentoNuovo, u"Inserisci un nuovo Cliente"_s);
    EXPECT_EQ(t.suggerimentoTabella, u"Doppio clic per selezionare il Cliente"_s);
    EXPECT_TRUE(t.titoloAttivi.isEmpty()) << "no active-state field: the title stays";

    // iNcAttivo = 3 makes field 3 the active-state field, and the suggestion quotes its name.
    // After the field is renamed to sospeso, the title turns to Sospeso, capitalised and padded
    // with a space on each side.
    m_arc->DAT.iNcAttivo = 3;
    t = TestiRicercaArchivio(*m_arc);
    EXPECT_EQ(t.titoloAttivi, u" Attivo "_s);
    EXPECT_EQ(t.suggerimentoAttivi,
              u"Per visualizzare solo Clienti Attivi (controlla il campo \"Stato attività\")"_s);

    m_arc->DatiCampi[3].NomeCampo = u"sospeso"_s;
    EXPECT_EQ(TestiRicercaArchivio(*m_arc).titoloAttivi, u" Sospeso "_s);

    // For a staff archive the table hint names a generic element instead of the archive's element
    // name.
    m_arc->TipoArc7 = APersonale78;
    EXPECT_EQ(TestiRicercaArchivio(*m_arc).suggerimentoTabella,
              u"Doppio clic per selezionare l'elemento"_s);
}

TEST_F(RicercaVista, FittedColumnsGrowToFillTheViewAndAreCappedWhenTooWide)
{
    // Room to spare: all but the last grow in proportion, the last takes the rest.
    std::vector<int> l = LarghezzeColonneOttimizzate({20, 40, 60}, 400);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], 73);
    EXPECT_EQ(l[1], 128);
    // 73 + 128 + 196 + 3 = 400, so the widths plus 3 fill the view exactly and the last column
    // takes 196.
    EXPECT_EQ(l[0] + l[1] + l[2] + 3, 400);

    // Too wide: each column is at most 80 % of the view and nothing grows.
    l = LarghezzeColonneOttimizzate({500, 400}, 300);
    // 80 % of 300 is 240, so both columns are capped to it.
    EXPECT_EQ(l, (std::vector<int>{240, 240}));

    // A view narrower than the minimum still leaves every column 9 wide.
    EXPECT_EQ(LarghezzeColonneOttimizzate({0}, 5), std::vector<int>{9});
    EXPECT_TRUE(LarghezzeColonneOttimizzate({}, 300).empty());
}

}  // namespace
