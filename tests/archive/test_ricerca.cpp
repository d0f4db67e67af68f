/*
 * Tests the archive search: its condition list, the AND rows, filters, the results table and
 * selection, remembered searches, locked parameters, quick and group search, column widths, and
 * hiding of cost fields. The fixture builds seven elements of six fields in memory, codes 1 to 7
 * in row order, makes that archive the search target and prepares the search. Each test fills the
 * parameter rows in statoRicerca, runs EseguiRicercaArchivio, and reads the result from the
 * ValidoGrd flags, the table or the selection marks. The RicercaCosti fixture does the same for a
 * one-element articles archive whose cost field a user may not see.
 */
#include "archive/restrizione_costi.h"
#include "archive/ricerca.h"
#include "archivio_fixture.h"
#include "base/cartelle.h"
#include "platform/cp1252.h"
#include "shell/accessi.h"
#include "shell/utenti.h"

#include <QDir>

#include <set>
#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

// One row of test data as text, one member per field. Empty strings leave the field blank.
struct Riga {
    const char* codice;
    const char* nome;
    const char* prov;
    const char* importo;
    const char* data;
    const char* attivo;
};

// Codice(6) Nome(20) Prov(3) Importo(10, number) Data(10, date) Attivo(1)
const std::vector<Riga> righeRicerca = {
    {"C001", "ROSSI MARIO", "MI", "100", "01/02/2024", ""},
    {"C002", "Bianchi Anna", "TO", "25,5", "15/01/2023", "N"},
    {"C003", "ROSSI", "RM", "2000", "", "S"},
    {"C004", "Verdi 2", "MIL", "-3", "31/12/2024", "s"},
    {"C005", "1234", "M", "", "", "N"},
    {"C006", "", "", "", "", ""},
    {"C007", "rossi mario", "NA", "100", "01/02/2024", ""},
};

class Ricerca : public ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        m_arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
        archiviotest::impostaCampi(*m_arc, {{"Codice", 6},
                                            {"Nome", 20},
                                            {"Prov", 3},
                                            {"Importo", 10, 1, 2},
                                            {"Data", 10, 2},
                                            {"Attivo", 1}});
        RicalcolaCampiAttivi(*m_arc);
        // The search limit of 100 is far above the seven elements, so no case is cut short.
        m_arc->DAT.NumElemRicerca = 100;
        ELEM* prima = nullptr;
        int codice = 0;
        for (const Riga& r : righeRicerca) {
            ELEM* e = newElement(*m_arc);
            REC_254 rec;
            rec.s = QByteArray(49, ' ');
            ScriviCampoPos(m_arc.get(), rec, QString::fromUtf8(r.codice), 1);
            ScriviCampoPos(m_arc.get(), rec, QString::fromUtf8(r.nome), 2);
            ScriviCampoPos(m_arc.get(), rec, QString::fromUtf8(r.prov), 3);
            ScriviCampoPos(m_arc.get(), rec, QString::fromUtf8(r.importo), 4);
            ScriviCampoPos(m_arc.get(), rec, QString::fromUtf8(r.data), 5);
            ScriviCampoPos(m_arc.get(), rec, QString::fromUtf8(r.attivo), 6);
            ImpostaTestoElemento(e, rec);
            // Codes are given in row order, so a code is also the row's place in righeRicerca.
            e->CodiceInt = ++codice;
            // Links each element after the previous one, keeping the list in row order from PE.
            linkAfter(*m_arc, prima, e);
            prima = e;
        }
        statoRicerca().ArchivioRicerca = m_arc.get();
        // Must run after the target is set, since it prepares the search for that archive.
        PreparaRicerca(true, true);
    }

    /// The codes' numbers of the elements in the table, in element-list order.
    std::set<int> trovati() const
    {
        // A set orders by code, so the tests check which elements were found and not the order of
        // the table.
        std::set<int> v;
        for (ELEM* e = m_arc->PE; e; e = e->Psucc) {
            if (e->ValidoGrd)
                v.insert(e->CodiceInt);
        }
        return v;
    }

    // Fills only the first parameter row. The second and third rows are used only when a test
    // turns them on.
    static void riga1(int condizione, const char* campo, const QString& valore)
    {
        ParametriRicerca& p = statoRicerca().parametri;
        p.condizione1 = condizione;
        p.campo1 = QString::fromUtf8(campo);
        p.valore1 = valore;
    }

    std::unique_ptr<RecArchivio> m_arc;
};

struct CasoCondizione {
    int indice;
    const char* campo;
    const char* valore;
    bool soloLettereNumeri;
    bool duplicatiPrimo;
    std::set<int> attesi;
};

TEST_F(Ricerca, EachOfTheTwentyTwoConditionsOverTheWholeArchive)
{
    // Traces: condition 0 "ros" matches names starting with ros in any case (1, 3, 7). Condition 6
    // on Data keeps 01/02/2024 and 31/12/2024 but not 15/01/2023, so dates are compared as dates,
    // not as text. Condition 9 "MI TO NA" keeps whole entries only, so MIL and M are left out.
    // Condition 8 finds duplicates ignoring case, and with duplicatiPrimo ticked it also finds the
    // first holder (1).
    const std::vector<CasoCondizione> casi = {
        {0, "Nome", "ros", false, false, {1, 3, 7}},
        {1, "Nome", "mario", false, false, {1, 7}},
        {1, "Nome", "", false, false, {1, 2, 3, 4, 5, 6, 7}},
        {2, "Nome", "rossi", false, false, {3}},
        {2, "Nome", "rossi mario", true, false, {1, 7}},
        {3, "Nome", "rossi", false, false, {1, 2, 4, 5, 6, 7}},
        {4, "Importo", "50", false, false, {1, 3, 7}},
        {5, "Importo", "0", false, false, {4}},
        {6, "Data", "01/02/2024", false, false, {1, 4, 7}},
        {7, "Nome", "B", false, false, {5, 6}},
        {8, "Nome", "", false, false, {7}},
        {8, "Nome", "", false, true, {1, 7}},
        {9, "Prov", "MI TO NA", false, false, {1, 2, 7}},
        {10, "Nome", "ros", false, false, {2, 4, 5, 6}},
        {11, "Nome", "mario", false, false, {2, 3, 4, 5, 6}},
        {12, "Nome", "", false, false, {2, 3, 4, 5, 6}},
        {13, "Prov", "MI TO NA", false, false, {3, 4, 5, 6}},
        {14, "Nome", "", false, false, {6}},
        {15, "Nome", "", false, false, {5}},
        {16, "Nome", "", false, false, {1, 2, 3, 6, 7}},
        {17, "Nome", "", false, false, {1, 2, 3, 4, 5, 7}},
        {18, "Nome", "", false, false, {1, 2, 3, 6, 7}},
        {19, "Nome", "", false, false, {5, 6}},
        {20, "Nome", "", false, false, {4, 5}},
        {21, "Nome", "", false, false, {3, 5, 6}},
        // The whole record allows only the "contain" conditions: "=" searches as "contain".
        {1, ">>>  Tutti i campi  <<<", "mario", false, false, {1, 7}},
        {2, ">>>  Tutti i campi  <<<", "c00", false, false, {1, 2, 3, 4, 5, 6, 7}},
        {11, ">>>  Tutti i campi  <<<", "TO", false, false, {1, 3, 4, 5, 6, 7}},
    };
    for (const CasoCondizione& c : casi) {
        // The trace shows the condition's own label, the field and the value, so a failing case
        // names itself.
        SCOPED_TRACE(CondizioniRicerca()[c.indice].toStdString() + " " + c.campo + " " + c.valore);
        statoRicerca().parametri.soloLettereNumeri = c.soloLettereNumeri;
        statoRicerca().parametri.duplicatiPrimo = c.duplicatiPrimo;
        riga1(c.indice, c.campo, QString::fromUtf8(c.valore));
        EseguiRicercaArchivio(true, true, false, false);
        EXPECT_EQ(trovati(), c.attesi);
        // The found count, the table size and the flags must agree for each case.
        EXPECT_EQ(statoRicerca().TrovatiRicerca, int(c.attesi.size()));
        EXPECT_EQ(int(statoRicerca().tabella.size()), int(c.attesi.size()));
    }
    // The label list must have one entry for each condition the search knows.
    EXPECT_EQ(CondizioniRicerca().size(), NumCondizioniRicerca);
}

TEST_F(Ricerca, NotDuplicatedTicksShowFirstHolderSoTheFirstHolderGoesToo)
{
    riga1(12, "Nome", {});
    EseguiRicercaArchivio(true, true, false, false);
    // Ticking "not duplicated" turns duplicatiPrimo on, so code 1, the first "rossi mario", counts
    // as a duplicate and is left out.
    EXPECT_TRUE(statoRicerca().parametri.duplicatiPrimo);
    EXPECT_FALSE(trovati().contains(1));
}

TEST_F(Ricerca, ThreeHoldersOfAValueAndDuplicatesAmongTheTableOnly)
{
    ELEM* terzo = m_arc->PE->Psucc->Psucc;
    REC_254 rec;
    TestoElemento(terzo, rec);
    // Code 3 becomes a third holder of the name. With duplicatiPrimo still off, condition 8
    // returns the later holders 3 and 7 and condition 12 returns the rest.
    ScriviCampoPos(m_arc.get(), rec, u"Rossi Mario"_s, 2);
    ImpostaTestoElemento(terzo, rec);
    riga1(8, "Nome", {});
    EseguiRicercaArchivio(true, true, false, false);
    EXPECT_EQ(trovati(), (std::set<int>{3, 7}));
    riga1(12, "Nome", {});
    EseguiRicercaArchivio(true, true, false, false);
    EXPECT_EQ(trovati(), (std::set<int>{2, 4, 5, 6}));

    // As an AND row the duplicates are looked for among what the first row found.
    statoRicerca().parametri.duplicatiPrimo = false;
    riga1(10, "Prov", u"M"_s);
    statoRicerca().RigaDueOk = true;
    statoRicerca().parametri.condizione2 = 8;
    statoRicerca().parametri.campo2 = u"Nome"_s;
    EseguiRicercaArchivio(true, true, false, true);
    EXPECT_EQ(trovati(), (std::set<int>{7}));
}

TEST_F(Ricerca, PatternAndShortTexts)
{
    struct Caso {
        const char* testo;
        bool atteso;
    };
    // "*A" is taken as a pattern, which TipoCondizione shows as type 100.
    statoRicerca().TipoRicerca = TipoCondizione(0, u"*A"_s);
    ASSERT_EQ(statoRicerca().TipoRicerca, 100);
    statoRicerca().ValoreRicerca = u"*A"_s;
    statoRicerca().ConfrontoMaiuscolo = true;
    for (const Caso& c : std::vector<Caso>{
             {"BA", true}, {"bA", true}, {"CASA", true}, {"BB", false}, {"", true}, {"X", true}}) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(VerificaCondizione(QString::fromUtf8(c.testo)), c.atteso);
    }
}

TEST_F(Ricerca, AndRowsNarrowWhatTheFirstRowFound)
{
    riga1(1, "Nome", u"rossi"_s);
    StatoRicerca& s = statoRicerca();
    s.RigaDueOk = true;
    s.parametri.condizione2 = 10;  // NON iniziano: only among those the first row found
    s.parametri.campo2 = u"Prov"_s;
    s.parametri.valore2 = u"R"_s;
    EseguiRicercaArchivio(true, true, false, true);
    // The first row finds 1, 3 and 7. The second drops 3, whose Prov "RM" starts with R.
    EXPECT_EQ(trovati(), (std::set<int>{1, 7}));

    s.RigaTreOk = true;
    s.parametri.condizione3 = 2;
    s.parametri.campo3 = u"Prov"_s;
    s.parametri.valore3 = u"na"_s;
    EseguiRicercaArchivio(true, true, false, true);
    // The third row needs Prov equal to "na", ignoring case, which leaves 7.
    EXPECT_EQ(trovati(), (std::set<int>{7}));

    // Without the AND rows only the first row counts.
    EseguiRicercaArchivio(true, true, false, false);
    EXPECT_EQ(trovati(), (std::set<int>{1, 3, 7}));
}

TEST_F(Ricerca, ActiveStateFilterKeepsYesOrNo)
{
    // Field 6 (Attivo) holds the active state. Setting it shows the filter.
    m_arc->DAT.iNcAttivo = 6;
    ImpostaFiltroAttivi();
    ASSERT_TRUE(statoRicerca().FiltroAttiviVisibile);
    struct Caso {
        int scelta;
        std::set<int> attesi;
    };
    for (const Caso& c :
         std::vector<Caso>{{0, {1, 3, 4, 6, 7}}, {1, {2, 5}}, {2, {1, 2, 3, 4, 5, 6, 7}}}) {
        SCOPED_TRACE(c.scelta);
        statoRicerca().parametri.attivi = c.scelta;
        riga1(1, "Nome", {});
        EseguiRicercaArchivio(true, true, false, false);
        EXPECT_EQ(trovati(), c.attesi);
    }
}

TEST_F(Ricerca, SelectionFollowsRowNumbersOfASortedTable)
{
    for (const bool inversa : {false, true}) {
        SCOPED_TRACE(inversa);
        m_arc->DAT.RicercaInversaOk = inversa;
        // Clears the marks left by the previous loop, so the count below holds for each direction.
        ImpostaSelezioneTutti(m_arc->PE, false);
        riga1(1, "Nome", u"rossi"_s);
        EseguiRicercaArchivio(true, true, false, false);
        StatoRicerca& s = statoRicerca();
        ASSERT_EQ(s.tabella.size(), 3u);
        // The inverted search fills the table from the other end, so code 7 comes first instead of
        // 1.
        EXPECT_EQ(s.tabella.front().elemento->CodiceInt, inversa ? 7 : 1);
        // Sorted by Nome descending: "ROSSI MARIO" (1), "rossi mario" (7), "ROSSI" (3).
        OrdinaTabellaRicerca(3, false);
        EXPECT_TRUE(s.TabellaOrdinata);
        EXPECT_EQ(s.tabella.back().elemento->CodiceInt, 3);
        // SegnaRiga counts rows of the sorted table: row 3 is code 3 there, and marking it does
        // not close the search.
        EXPECT_FALSE(SegnaRiga(3));
        RaccogliSelezione();
        ASSERT_TRUE(m_arc->PElemtr);
        EXPECT_EQ(m_arc->PElemtr->CodiceInt, 3);
        // Only the marked row is collected, and it becomes the current element.
        EXPECT_EQ(ContaSelezionati(m_arc->PE), 1);
    }
}

TEST_F(Ricerca, NoMarkChoosesTheCurrentRowAndOneOnlyClosesAtTheFirstMark)
{
    riga1(0, "Nome", u"ros"_s);
    EseguiRicercaArchivio(true, true, false, false);
    StatoRicerca& s = statoRicerca();
    s.rigaCorrente = 2;
    // With nothing marked, the current row (row 2 of 1, 3, 7, which is code 3) becomes the choice.
    RaccogliSelezione();
    EXPECT_EQ(m_arc->PElemtr->CodiceInt, 3);

    s.parametri.unSolo = true;
    // With unSolo set, the first mark confirms the search and ends the choice at once.
    EXPECT_TRUE(SegnaRiga(3));
    EXPECT_TRUE(s.ConfermatoRicerca);
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 2);  // row 2 stayed marked, row 3 added
    // Marking from row 1 marks all three rows, and the same call then clears them, as the second
    // count shows.
    SegnaRigheDa(1);
    EXPECT_EQ(RigheSegnate(), 3);
    SegnaRigheDa(1);
    EXPECT_EQ(RigheSegnate(), 0);
}

TEST_F(Ricerca, RememberedSearchesStepBackAndForthAndTheThirtySecondReusesTheLastMask)
{
    riga1(1, "Nome", u"rossi"_s);
    EseguiRicercaArchivio(true, true, false, false);
    // Each remembered search sets a bit: the first search gives 1, the second gives 2.
    EXPECT_EQ(m_arc->DAT.MaskNumPrecRic, 1);
    riga1(0, "Prov", u"M"_s);
    EseguiRicercaArchivio(true, true, false, false);
    EXPECT_EQ(m_arc->DAT.MaskNumPrecRic, 2);
    EXPECT_EQ(trovati(), (std::set<int>{1, 4, 5}));
    // The second search is also kept in a temporary file, which is what stepping back and forth
    // reads.
    EXPECT_TRUE(QFile::exists(base::cartelle().CartellaTmp + u"Ric_2_101.tmp"_s));

    // Stepping back brings back both the first search's parameters and its results. At the first
    // slot there is nothing earlier, only something later.
    ScorriRicercheMemorizzate(true);
    EXPECT_EQ(statoRicerca().MascheraRicerca, 1);
    EXPECT_EQ(trovati(), (std::set<int>{1, 3, 7}));
    EXPECT_EQ(statoRicerca().parametri.campo1, u"Nome"_s);
    EXPECT_EQ(statoRicerca().parametri.valore1, u"rossi"_s);
    EXPECT_FALSE(RicercaPrecedenteDisponibile());
    EXPECT_TRUE(RicercaSuccessivaDisponibile());
    ScorriRicercheMemorizzate(false);
    EXPECT_EQ(trovati(), (std::set<int>{1, 4, 5}));
    EXPECT_EQ(statoRicerca().parametri.campo1, u"Prov"_s);

    // Twenty-nine more searches make 31, whose mask is 0x40000000. The 32nd keeps that mask rather
    // than going beyond it.
    for (int i = 3; i <= 31; ++i)
        MemorizzaRicerca();
    EXPECT_EQ(m_arc->DAT.MaskNumPrecRic, 0x40000000);
    MemorizzaRicerca();
    EXPECT_EQ(m_arc->DAT.MaskNumPrecRic, 0x40000000);
    EXPECT_EQ(statoRicerca().MascheraRicerca, 0x40000000);
}

TEST_F(Ricerca, LockedParametersAreReadOnlyForATickedSlot)
{
    riga1(9, "Prov", u"MI TO"_s);
    // Slot n is stored at index n-1 of BloccoRicerca, 'S' when ticked and 'N' when not.
    SalvaBloccoRicerca(2, true);
    SalvaBloccoRicerca(3, false);
    EXPECT_EQ(statoRicerca().BloccoRicerca, u" SN      "_s);
    riga1(0, "Nome", {});
    // An unticked slot loads nothing and leaves the current row as it is. A ticked slot brings
    // back condition 9 and its value.
    EXPECT_FALSE(CaricaBloccoRicerca(3));
    EXPECT_EQ(statoRicerca().parametri.condizione1, 0);
    EXPECT_TRUE(CaricaBloccoRicerca(2));
    EXPECT_EQ(statoRicerca().parametri.condizione1, 9);
    EXPECT_EQ(statoRicerca().parametri.valore1, u"MI TO"_s);
}

TEST_F(Ricerca, QuickSearchChoosesEveryMarkedElementOrWarns)
{
    m_arc->DAT.iNcRicRapd = 3;
    m_arc->DAT.GestRicercaRapidaOk = true;
    // The quick-search field is field 3 (Prov). "A T" marks codes 2 and 7, whose Prov values are
    // "TO" and "NA".
    m_arc->DAT.StrRicercaRapida = u"A T"_s;
    EXPECT_FALSE(RicercaRapida(false));
    EXPECT_EQ(trovati(), (std::set<int>{2, 7}));
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 2);

    m_arc->DAT.StrRicercaRapida = u"Z"_s;
    // A string that marks nothing selects nothing, and exactly one warning is recorded.
    EXPECT_FALSE(RicercaRapida(true));
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 0);
    ASSERT_EQ(m_rec.entries.size(), 1u);
    EXPECT_EQ(
        m_rec.entries[0].text,
        u"Attenzione: Non esistono elementi con il campo \"Ricerca Rapida\" contrassegnato."_s);
}

TEST_F(Ricerca, Issue84_ACancelledQuickSearchTableChangesNothing)
{
    m_arc->DAT.iNcRicRapd = 3;
    m_arc->DAT.GestRicercaRapidaOk = true;
    m_arc->DAT.ChiediTabRicRapidaOk = true;
    m_arc->DAT.StrRicercaRapida = u"A T"_s;
    const std::set<int> prima = trovati();
    // No table window answers: the choice counts as cancelled.
    bool annullata = false;
    // The table is asked for but no window gives an answer, so the cancel flag is set. Nothing is
    // found or selected, and no message is shown.
    EXPECT_FALSE(RicercaRapida(true, &annullata));
    EXPECT_TRUE(annullata);
    EXPECT_EQ(trovati(), prima);
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 0);
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(Ricerca, Issue84_AFilledTableStartsAtTheTopRowOfItsLastScreen)
{
    struct Caso {
        bool vaiInizio;
        int righeVisibili;
        int attesa;
    };
    const int n = ContaElementi(m_arc->PE);
    // With 7 rows and 3 on a screen, the last screen begins at row 5 (n-2). If more rows fit than
    // there are, or the table goes to the start, it begins at row 1.
    for (const Caso& c : std::vector<Caso>{{true, 3, 1}, {false, 3, n - 2}, {false, n + 5, 1}}) {
        SCOPED_TRACE(c.righeVisibili);
        statoRicerca().VaiInizio = c.vaiInizio;
        statoRicerca().RigheVisibili = c.righeVisibili;
        for (ELEM* e = m_arc->PE; e; e = e->Psucc)
            e->ValidoGrd = true;
        RiempiTabellaRisultati(false);
        EXPECT_EQ(statoRicerca().rigaCorrente, c.attesa);
    }
}

TEST_F(Ricerca, GroupSearchFindsTheElementsOfTheGroupAndChoosesASingleOne)
{
    REC_254 rec;
    TestoElemento(m_arc->PE->Psucc, rec);
    // Only element 2 gets group 12 in field 1, which iNcCatRic points the group search at.
    ScriviCampoPos(m_arc.get(), rec, u"|12|"_s, 1);
    ImpostaTestoElemento(m_arc->PE->Psucc, rec);
    m_arc->DAT.iNcCatRic = 1;
    RicercaPerGruppo(12);
    EXPECT_EQ(trovati(), (std::set<int>{2}));
    EXPECT_TRUE(statoRicerca().ConfermatoRicerca);
    // A single element found is confirmed and becomes the current element.
    EXPECT_EQ(m_arc->PElemtr, m_arc->PE->Psucc);
}

TEST_F(Ricerca, ColumnWidthsAreStoredPerFieldOnlyWhenTheyChanged)
{
    EXPECT_EQ(LarghezzaColonnaRicerca(m_arc.get(), 3), 133);  // Nome: 20 / 120 x 800
    m_arc->NUMARCH = 2;
    // Only index 3 is different from the defaults. With NUMARCH 2 the widths go to LarCol2.DAT,
    // and index 3 now reads 210.
    MemorizzaLarghezzeColonne({30, 40, 50, 210, 60, 70, 80, 20});
    const QString file = base::cartelle().CartellaDatiSys + u"LarCol2.DAT"_s;
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(LarghezzaColonnaRicerca(m_arc.get(), 3), 210);
    QFile::remove(file);
    // The file is removed and the same widths are stored again: nothing changed, so no file is
    // written.
    MemorizzaLarghezzeColonne({30, 40, 50, 210, 60, 70, 80, 20});
    EXPECT_FALSE(QFile::exists(file));

    // Another archive prepared, then this one again: the widths come back from its file.
    MemorizzaLarghezzeColonne({30, 40, 50, 211, 60, 70, 80, 20});
    auto altro = CreaDescrittoreArchivio(AFornitori7, u"FORNITOR"_s);
    statoRicerca().ArchivioRicerca = altro.get();
    PreparaRicerca(true, true);
    statoRicerca().ArchivioRicerca = m_arc.get();
    PreparaRicerca(true, true);
    // Preparing another archive and then this one again reads the widths back from this archive's
    // file, 211 and not 210.
    EXPECT_EQ(LarghezzaColonnaRicerca(m_arc.get(), 3), 211);
}

TEST(ArticoloNumero, PicksTheItalianArticle)
{
    // Numbers whose Italian reading begins with a vowel (undici, otto, ottanta) take "gli", while
    // tre and millecento take "i".
    for (const auto& [n, atteso] :
         std::vector<std::pair<QString, QString>>{{u"11"_s, u"gli 11"_s},
                                                  {u"8"_s, u"gli 8"_s},
                                                  {u"80"_s, u"gli 80"_s},
                                                  {u"3"_s, u"i 3"_s},
                                                  {u"1.100"_s, u"i 1.100"_s}}) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(ArticoloNumero(n), atteso);
    }
}

TEST(LarghezzaDefaultCampo, FollowsTheFieldLengthWithinLimits)
{
    auto arc = CreaDescrittoreArchivio(AClienti7, u"X"_s);
    archiviotest::impostaCampi(*arc, {{"A", 1}, {"B", 60}, {"C", 500}});
    // The default width follows the field length: length 1 gives the lower limit of 32, and length
    // 500 gives the upper limit of 800.
    EXPECT_EQ(LarghezzaDefaultCampo(arc.get(), 1), 32);
    EXPECT_EQ(LarghezzaDefaultCampo(arc.get(), 2), 400);
    EXPECT_EQ(LarghezzaDefaultCampo(arc.get(), 3), 800);
}

class RicercaCosti : public ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        m_arc = CreaDescrittoreArchivio(AArticoli78, u"ARTICOLI"_s);
        // Costo (position 3) is mapped from entry 28, the entry the cost restriction hides.
        archiviotest::impostaCampi(*m_arc, {{"Codice", 6}, {"Descrizione", 20}, {"Costo", 10, 1}});
        m_arc->DAT.TipoArchArticoliOk = true;
        m_arc->DAT.CorrCampiDef3[1] = 1;
        m_arc->DAT.CorrCampiDef3[3] = 2;
        m_arc->DAT.CorrCampiDef3[28] = 3;
        m_arc->DAT.NumElemRicerca = 100;
        RicalcolaCampiAttivi(*m_arc);
        ELEM* e = newElement(*m_arc);
        REC_254 rec;
        // 36 bytes hold the three fields (6 + 20 + 10) of the only element.
        rec.s = QByteArray(36, ' ');
        ScriviCampoPos(m_arc.get(), rec, u"A1"_s, 1);
        ScriviCampoPos(m_arc.get(), rec, u"Vite"_s, 2);
        ScriviCampoPos(m_arc.get(), rec, u"987"_s, 3);
        ImpostaTestoElemento(e, rec);
        linkAfter(*m_arc, nullptr, e);
        statoRicerca().ArchivioRicerca = m_arc.get();
    }

    /// Access control on, user 1 logged in with or without the purchase-cost module.
    static void accedi(bool costi)
    {
        QString accessi(26, u'L');
        if (!costi)
            accessi[23] = u'N';
        shell::statoUtenti().ControlloAccessiOk = true;
        shell::statoUtenti().NomiUtenti[1] = u"MARIO"_s;
        shell::statoUtenti().AccessiUtente[1] = accessi;
        shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
        shell::statoAccessi().NumeroUtenteCorrente = 1;
        // As the login leaves it: lifted for a user with the right, held otherwise.
        statoRestrizione().StatoRestrizioneCosti = costi ? 0 : 2;
    }

    int trovatiCerca(int condizione, const QString& campo, const QString& valore)
    {
        // Prepares again before each search, so the visible fields follow the user's current
        // rights.
        PreparaRicerca(true, true);
        ParametriRicerca& p = statoRicerca().parametri;
        p.condizione1 = condizione;
        p.campo1 = campo;
        p.valore1 = valore;
        EseguiRicercaArchivio(true, true, false, false);
        return statoRicerca().TrovatiRicerca;
    }

    std::unique_ptr<RecArchivio> m_arc;
};

TEST_F(RicercaCosti, Issue35_TheAllFieldsSearchCannotReadHiddenCosts)
{
    for (const bool costi : {true, false}) {
        SCOPED_TRACE(costi);
        accedi(costi);
        // The view flags still show the field: the check holds whatever they say.
        ASSERT_TRUE(m_arc->DatiCampi[3].CampoAttivoOk_0Ana1Ric_Att[1]);
        EXPECT_EQ(CampoVisibileUtente(m_arc.get(), 3), costi);
        // Without the right, searching all fields for 987 finds nothing and "not contain" finds
        // the element, because the cost is not part of the text searched.
        EXPECT_EQ(trovatiCerca(1, TuttiICampi(), u"987"_s), costi ? 1 : 0);
        EXPECT_EQ(trovatiCerca(11, TuttiICampi(), u"987"_s), costi ? 0 : 1);
        EXPECT_EQ(trovatiCerca(1, TuttiICampi(), u"vite"_s), 1);
        EXPECT_EQ(VociCampiRicerca(m_arc.get(), false).contains(u"Costo"_s), costi);
        // The hidden field is missing from the field list and gives position -1, and a search that
        // names it still finds nothing.
        EXPECT_EQ(PosizioneDaVoceCampo(m_arc.get(), u"Costo"_s, false), costi ? 3 : -1);
        // A remembered parameter naming the field finds nothing behind it.
        EXPECT_EQ(trovatiCerca(4, u"Costo"_s, u"1"_s), costi ? 1 : 0);
        EXPECT_EQ(trovatiCerca(8, u"Costo"_s, {}), 0);
        // The record text shown to the user contains the cost only when the user has the right.
        EXPECT_EQ(platform::decodeCp1252(TestoRecordVisibile(m_arc.get(), m_arc->PE->STR_ELEM.s))
                      .contains(u"987"_s),
                  costi);
    }
}

}  // namespace
