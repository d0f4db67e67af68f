/*
 * Tests for the helpers behind the monthly cash sheet: column and value widths, totals texts, the
 * commands offered at a row, sorting, phrase search, the calculator exchange, the cursor after a
 * registration, the sum box, code lists, carry-forward, and opening, closing and saving a sheet.
 * The fixture fixes today, writes three accounts and a movement-code file for "Cassa", and
 * prepares the grid for March 2024 of that account. Tests then write whole grid rows into the
 * shared statoScheda() and call the free functions directly. Amounts are compared through importo,
 * so expected texts follow the configured rounding format. Shown messages and canned answers go
 * through m_rec.
 */
#include "base/date.h"
#include "base/numeri.h"
#include "cashbook/preferenze_scheda.h"
#include "cashbook/vista_scheda.h"
#include "cassa_fixture.h"
#include "shell/accessi.h"
#include "shell/ricerca_frase.h"
#include "shell/utenti.h"

#include <QFileInfo>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

// Each test starts on the March 2024 sheet of "Cassa", with its grid already sized by
// preparaGrigliaScheda. The state the tests touch is global, so each test sets every flag it
// relies on.
class VistaSchedaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        // With today fixed, anything the code derives from the current day is the same on every
        // run.
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        // Code/description pairs for three accounts. Tests later look them up by description
        // through contoDaDescrizione, so they never depend on the number each one gets.
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Unica"_s});
        // Code/description pairs with CRLF endings, deliberately out of order and mixed in case.
        // The code-list test expects both E codes among the income list, and both the U and the X
        // code among the expense list.
        writeBytes(
            conti(u"CodCassa.cmv"_s),
            "U0001\r\naffitto\r\nE0003\r\nIncassi\r\nX0001\r\nNota\r\nE0004\r\nBonifici\r\n");
        m_marzo = {contoDaDescrizione(u"Cassa"_s), 3, 2024};
        // The grid must already have rows before riga assigns by index, because riga uses
        // operator[] and never grows the vector.
        preparaGrigliaScheda(m_marzo, RigheSchedaIniziali);
    }

    // Replaces all six cells of row r at once, so every column not given is left empty. The tests
    // fill rows from 1 upwards.
    static void riga(int r, const RigaScheda& celle) { statoScheda().griglia[size_t(r)] = celle; }
    // Formats as the sheet does, with the rounding type from the settings. Expected texts
    // therefore follow the current settings rather than a hard-coded decimal format.
    static QString importo(double x)
    {
        return base::FormattaNumero(base::impostazioni().TipoArrImportiPN, false, x);
    }

    MeseConto m_marzo;
};

}  // namespace

TEST_F(VistaSchedaTest, ColumnsTakeTheirSharesWithoutCuttingAHeadingOrAValue)
{
    // Measured at ten units per character, the values are: day 100, code 50, note 70, income
    // "1.250,50" 80, empty expense 0, progressive 40.
    riga(1, {u"05/02/2023"_s, u"E0003"_s, u"Incasso"_s, u"1.250,50"_s, QString(), u"1000"_s});
    const std::array<int, ColonneScheda> titoli = {20, 60, 110, 70, 60, 130};
    // Ten units per character, so any text's width is easy to work out by hand.
    const auto testo = [](const QString& t) { return 10 * static_cast<int>(t.size()); };
    struct Caso {
        const char* nome;
        int larghezza;
        bool unica;
        bool progressivo;
        std::array<int, ColonneScheda> attese;
    };
    // In the narrow case, 100 units leave nothing to share out, so each column falls back to the
    // larger of its heading and its value. For example, the income column gets 80 (value) against
    // a 70 heading, and the note column gets 110 (heading) against a 70 value.
    const std::vector<Caso> casi = {
        // Day 0.03 of 1000 (30) is below its value "05/02/2023" (100).
        {"monthly", 1000, false, false, {100, 70, 530, 150, 150, 130}},
        {"single sheet", 1000, true, false, {100, 70, 530, 150, 150, 130}},
        {"progressive shown", 2000, true, true, {200, 140, 910, 300, 300, 150}},
        {"narrow", 100, false, true, {100, 60, 110, 80, 60, 130}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(larghezzeColonneScheda(c.larghezza, c.unica, c.progressivo, titoli, testo),
                  c.attese);
    }
}

TEST_F(VistaSchedaTest, TotalsTextsFollowTheRowsAndColumnsOfTheTotaliPage)
{
    TotaliScheda t;
    t.entrateMese = 100;
    t.usciteMese = 30;
    t.entratePrecedenti = 10;
    t.uscitePrecedenti = 5;
    // Read in rows of three: income, expense and balance, each as month, previous months and their
    // sum. The balance row is 100−30=70, 10−5=5 and 70+5=75.
    const std::array<QString, 9> attesi = {importo(100), importo(10), importo(110),
                                           importo(30),  importo(5),  importo(35),
                                           importo(70),  importo(5),  importo(75)};
    EXPECT_EQ(testiTotaliScheda(t), attesi);
}

TEST_F(VistaSchedaTest, CommandsOfferedAtARow)
{
    // Row 1 has a day and a code; row 2 has only a note, which the second case treats as a row
    // without day and code.
    riga(1, {u"05"_s, u"E0003"_s, u"a"_s, u"1,00"_s, QString(), u"7"_s});
    riga(2, {QString(), QString(), u"solo nota"_s, QString(), QString(), QString()});
    struct Caso {
        const char* nome;
        int riga;
        bool blocca;
        bool bloccate;  ///< saved rows locked, one row loaded
        bool prefisso;
        bool cartella;
        ComandiScheda atteso;
    };
    // Builds an expected command set. duplica and riporta are expected only when both the row can
    // be changed and the row can be copied.
    const auto comandi = [](bool modifica, bool massa, bool conferma, bool copia, bool su, bool giu,
                            bool prefisso, bool cartellaVisibile, bool cartella) {
        ComandiScheda c;
        c.modifica = modifica;
        c.massa = massa;
        c.conferma = conferma;
        c.copiaRiga = copia;
        c.duplica = modifica && copia;
        c.riporta = modifica && copia;
        c.su = su;
        c.giu = giu;
        c.prefisso = prefisso;
        c.cartellaVisibile = cartellaVisibile;
        c.cartella = cartella;
        return c;
    };
    // Row 1 is the first row and 150 is the row count passed below. This is why su is expected
    // false only at row 1, and giu false only at row 150.
    const std::vector<Caso> casi = {
        {"a filled row", 1, false, false, false, false,
         comandi(true, true, true, true, false, true, false, false, true)},
        {"a row without day and code", 2, false, false, true, true,
         comandi(true, true, true, false, true, true, true, true, false)},
        {"the last row", 150, false, false, false, false,
         comandi(true, true, true, false, true, false, false, false, false)},
        // Blocking against changes stops only the commands on the row (it stopped the bulk
        // ones and the row moves too); locked registrations stop the bulk ones as well.
        {"locked against changes", 1, true, false, true, false,
         comandi(false, true, false, true, false, true, false, false, true)},
        {"a saved row, locked", 1, false, true, true, false,
         comandi(false, false, true, true, false, true, false, false, true)},
        {"a new row, registrations locked", 2, false, true, false, false,
         comandi(true, false, true, false, true, true, false, false, false)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        StatoScheda& s = statoScheda();
        // All three options are assigned in every case, because statoScheda is shared and would
        // otherwise keep the previous case's values.
        s.opzioni.bloccaModifica = c.blocca;
        s.opzioni.cartellaRegistrazione = c.cartella;
        s.registrazioniBloccate = c.bloccate;
        // With one loaded row, row 1 counts as a saved row and row 2 as a new one, matching the
        // last two cases.
        s.righeCaricate = 1;
        const ComandiScheda r = comandiScheda(c.riga, 150, c.prefisso);
        const ComandiScheda& a = c.atteso;
        EXPECT_EQ(r.modifica, a.modifica);
        EXPECT_EQ(r.massa, a.massa);
        EXPECT_EQ(r.conferma, a.conferma);
        EXPECT_EQ(r.copiaRiga, a.copiaRiga);
        EXPECT_EQ(r.duplica, a.duplica);
        EXPECT_EQ(r.riporta, a.riporta);
        EXPECT_EQ(r.su, a.su);
        EXPECT_EQ(r.giu, a.giu);
        EXPECT_EQ(r.prefisso, a.prefisso);
        EXPECT_EQ(r.cartellaVisibile, a.cartellaVisibile);
        EXPECT_EQ(r.cartella, a.cartella);
    }
}

TEST_F(VistaSchedaTest, SortIsStableByNumberOrByTextWithoutCase)
{
    // Progressives 3, 12 and 1 label rows 1 to 3, so the string read back shows the order after
    // each sort. Row 4 stays empty, which puts row 5 after the last used row.
    riga(1, {u"05"_s, u"U0001"_s, u"beta"_s, QString(), u"10,00"_s, u"3"_s});
    riga(2, {u"02"_s, u"E0003"_s, u"Alfa"_s, u"2,00"_s, QString(), u"12"_s});
    riga(3, {u"09"_s, u"U0001"_s, u"alfa"_s, QString(), u"9,50"_s, u"1"_s});
    riga(5, {QString(), QString(), u"dopo l'ultima"_s, QString(), QString(), u"0"_s});
    const auto progressivi = [] {
        QString out;
        for (int r = 1; r <= 3; ++r)
            out += statoScheda().griglia[size_t(r)][ColProgressivo] + u' ';
        return out;
    };
    struct Caso {
        int colonna;
        QString ordine;
    };
    // The sorts run one after another on the same grid. Sorting by note gives Alfa(12) before
    // alfa(1): equal without case, they keep their earlier order. Sorting by expense then orders
    // empty (12), 9,50 (1), 10,00 (3) as numbers, not as text.
    for (const Caso& c : std::vector<Caso>{{ColAnnotazione, u"12 1 3 "_s},
                                           {ColUscite, u"12 1 3 "_s},
                                           {ColProgressivo, u"1 3 12 "_s},
                                           {ColGiorno, u"12 3 1 "_s}}) {
        SCOPED_TRACE(c.colonna);
        // Cleared before each sort, so every sort must set it again.
        statoScheda().modificata = false;
        OrdinaRigheScheda(c.colonna);
        EXPECT_EQ(progressivi(), c.ordine);
        EXPECT_TRUE(statoScheda().modificata);
        // The row after the gap is expected untouched by every sort.
        EXPECT_EQ(statoScheda().griglia[5][ColAnnotazione], u"dopo l'ultima"_s);
    }
}

TEST_F(VistaSchedaTest, PhraseSearchMovesToTheHitAndMarksIt)
{
    riga(1, {u"05"_s, u"E0003"_s, u"Fattura 1"_s, u"1,00"_s, QString(), u"7"_s});
    riga(2, {u"06"_s, u"U0001"_s, u"affitto"_s, QString(), u"2,00"_s, u"8"_s});
    riga(3, {u"07"_s, u"U0001"_s, u"fattura 2"_s, QString(), u"3,00"_s, u"9"_s});
    riga(4, {QString(), QString(), u"fattura oltre"_s, QString(), QString(), QString()});
    // Upper case here against mixed-case notes: every expected hit is found without regard to
    // case.
    shell::statoRicercaFrase().FraseRicerca = u"FATTURA"_s;
    int colonna = ColGiorno;
    int r = 1;
    // With its first flag set, the search reports the hit on the starting row itself and moves the
    // column to the note.
    ASSERT_TRUE(cercaFraseScheda(true, false, colonna, r));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(colonna, ColAnnotazione);
    EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, 1);
    // With the flag clear, the search moves past the current hit, skipping row 2, which has no
    // match.
    ASSERT_TRUE(cercaFraseScheda(false, false, colonna, r));
    EXPECT_EQ(r, 3);
    // The row after the last one with a day or a code is not searched.
    EXPECT_FALSE(cercaFraseScheda(false, false, colonna, r));
    // A failed search clears the marked row to -1.
    EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, -1);
}

TEST_F(VistaSchedaTest, CalculatorStartsEmptyOnTextsAndAppendsItsResultThere)
{
    struct Caso {
        int colonna;
        QString cella;
        QString risultato;
        QString partenza;
        std::optional<QString> dopo;
    };
    // The note column starts empty and gets the result appended after a space. An amount column
    // starts from its value and is replaced. nullopt, meaning the cell is left as it is, is
    // expected for the code column and when the result equals the amount already there.
    const std::vector<Caso> casi = {
        {ColAnnotazione, u"Spese"_s, u"12,50"_s, QString(), u"Spese 12,50"_s},
        {ColCodice, u"E0003"_s, QString(), QString(), std::nullopt},
        {ColUscite, u"10,00"_s, u"12,50"_s, u"10,00"_s, u"12,50"_s},
        {ColEntrate, u"10,00"_s, u"10,00"_s, u"10,00"_s, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.colonna);
        EXPECT_EQ(valorePerCalcolatrice(c.colonna, c.cella), c.partenza);
        EXPECT_EQ(cellaDaCalcolatrice(c.colonna, c.cella, c.risultato), c.dopo);
    }
}

TEST_F(VistaSchedaTest, CursorAfterAStandardRegistration)
{
    // Row 4 has a day and code but no note; row 5 also has a note, so the expected next cell
    // differs between them.
    riga(4, {u"05"_s, u"E0003"_s, QString(), QString(), QString(), QString()});
    riga(5, {u"05"_s, u"U0001"_s, u"nota"_s, QString(), QString(), QString()});
    struct Caso {
        int riga;
        EsitoRigaTabella esito;
        int colonna;
        int rigaAttesa;
    };
    // With both results set, the cursor moves to the next row's day, except at the last row (150),
    // where it stays. With only the first set, it goes to the first empty column of the row: the
    // note on row 4, the expense on row 5. With neither, it stays where it was.
    const std::vector<Caso> casi = {
        {4, {true, true}, ColGiorno, 5},       {150, {true, true}, ColGiorno, 150},
        {4, {true, false}, ColAnnotazione, 4}, {5, {true, false}, ColUscite, 5},
        {5, {false, false}, ColCodice, 5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        int colonna = ColCodice;
        int r = c.riga;
        cellaDopoTabella(c.esito, 150, colonna, r);
        EXPECT_EQ(colonna, c.colonna);
        EXPECT_EQ(r, c.rigaAttesa);
    }
}

TEST_F(VistaSchedaTest, SumBoxAddsIncomeAndTakesAwayExpense)
{
    riga(1, {u"05"_s, u"E0003"_s, u"a"_s, u"10,00"_s, QString(), u"7"_s});
    riga(2, {u"06"_s, u"U0001"_s, u"b"_s, QString(), u"2,50"_s, u"8"_s});
    // Income adds to the box and expense subtracts: empty plus 10 gives 10, then 10 − 2,50 gives
    // 7,5. A row with no amount leaves the box unchanged.
    EXPECT_EQ(sommaRigaScheda(QString(), 1), importo(10));
    EXPECT_EQ(sommaRigaScheda(importo(10), 2), importo(7.5));
    EXPECT_EQ(sommaRigaScheda(importo(1), 3), importo(1));
}

// Issue 109: a sum typed that is no number was read as 0 without a word, and the row's amount
// took its place.
TEST_F(VistaSchedaTest, Issue109_ASumThatIsNoNumberIsSaidAndKept)
{
    riga(1, {u"05"_s, u"E0003"_s, u"a"_s, u"10,00"_s, QString(), u"7"_s});
    // Cleared so that only the message from this call is compared.
    m_rec.clear();
    // A sum that is not a number comes back unchanged, with one error message.
    EXPECT_EQ(sommaRigaScheda(u"abc"_s, 1), u"abc"_s);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Valore numerico errato (abc)"_s});
}

TEST_F(VistaSchedaTest, CodeListsAreSortedWithoutRegardToCase)
{
    const ElenchiCodici e = caricaCodiciScheda(m_marzo.conto);
    // Sorted without case: "Bonifici" comes before "Incassi" even though it is written after it,
    // and "affitto" comes before "Nota".
    EXPECT_EQ(e.entrate, (QStringList{u"Bonifici"_s, u"Incassi"_s}));
    EXPECT_EQ(e.uscite, (QStringList{u"affitto"_s, u"Nota"_s}));
}

TEST_F(VistaSchedaTest, CarryForwardIsOfferedOnADecemberMonthlySheet)
{
    // Carry-forward is expected only in December and only for a monthly account; the "Unica"
    // account is refused even in December.
    EXPECT_FALSE(riportoSaldoOfferto(m_marzo));
    EXPECT_TRUE(riportoSaldoOfferto({m_marzo.conto, 12, 2024}));
    EXPECT_FALSE(riportoSaldoOfferto({contoDaDescrizione(u"Unica"_s), 12, 2024}));
}

// The entry steps check the right of the account the sheet is for, and take and release
// its month file's lock; the options are written when the sheet closes.
TEST_F(VistaSchedaTest, EntryStepsCheckTheAccountsRightAndTakeTheMonthsLock)
{
    // User 1 is given partial rights and made current, so access checks are applied when opening.
    shell::statoUtenti().ControlloAccessiOk = true;
    shell::statoUtenti().NomiUtenti[1] = u"MARIO"_s;
    shell::statoUtenti().AccessiParziali[1] = u"P01"_s;
    shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
    shell::statoAccessi().NumeroUtenteCorrente = 1;
    // Refusal is expected to be shown to the user, not just returned.
    EXPECT_EQ(apriSchedaMensile({contoDaDescrizione(u"Banca"_s), 3, 2024}), AperturaScheda::Negata);
    EXPECT_FALSE(m_rec.texts().isEmpty());

    ASSERT_EQ(apriSchedaMensile(m_marzo), AperturaScheda::Aperta);
    // Opening reads the sheet preferences, and closing writes them to PercorsoPreferenzeScheda().
    EXPECT_TRUE(statoPreferenzeScheda().lette);
    chiudiSchedaMensile(m_marzo);
    EXPECT_TRUE(QFileInfo::exists(PercorsoPreferenzeScheda()));

    base::impostazioni().MultiutenteOk = true;
    // In multi-user mode, the month's lock cannot be taken here, so opening reports the sheet as
    // busy.
    base::impostazioni().NumPostazione = 0;  // no workstation: no lock can be taken
    EXPECT_EQ(apriSchedaMensile(m_marzo), AperturaScheda::Occupata);
}

TEST_F(VistaSchedaTest, ClosingAsksOnlyAboutUnsavedChangesAndSavesIntoTheSheetsMonth)
{
    StatoScheda& s = statoScheda();
    // With nothing changed, closing asks nothing.
    EXPECT_TRUE(chiusuraScheda());
    s.modificata = true;
    s.opzioni.bloccaModifica = true;
    // A sheet locked against changes closes without a question even when marked modified.
    EXPECT_TRUE(chiusuraScheda());
    EXPECT_TRUE(m_rec.texts().isEmpty());
    s.opzioni.bloccaModifica = false;

    riga(1, {u"05"_s, u"E0003"_s, u"a"_s, u"10,00"_s, QString(), u"7"_s});
    // The active account is switched to "Banca", number 2, before closing. The checks below expect
    // the save in M0300001.24 and never in M0300002.24.
    ImpostaContoAttivoN(2, u"Banca"_s);
    struct Caso {
        int risposta;
        bool chiude;
        bool salvato;
    };
    // Answer 0 keeps the sheet open, 2 closes without saving, and 1 closes and saves. chiusaOk is
    // expected set only when the file was written.
    for (const Caso& c : std::vector<Caso>{{0, false, false}, {2, true, false}, {1, true, true}}) {
        SCOPED_TRACE(c.risposta);
        m_rec.clear();
        m_rec.answers = {c.risposta};
        s.modificata = true;
        s.chiusaOk = false;
        EXPECT_EQ(chiusuraScheda(), c.chiude);
        EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche"_s});
        EXPECT_EQ(QFileInfo::exists(pn(u"M0300001.24"_s)), c.salvato);
        EXPECT_EQ(s.chiusaOk, c.salvato);
    }
    EXPECT_FALSE(QFileInfo::exists(pn(u"M0300002.24"_s)));
}

TEST_F(VistaSchedaTest, OkAfterAConversionAsksFirst)
{
    // Without a conversion, saving goes ahead without a question.
    EXPECT_TRUE(conversioneConfermata());
    EXPECT_TRUE(m_rec.texts().isEmpty());
    statoScheda().conversioni = 1;
    // Answer 2 refuses the save and answer 1 accepts it; the question's text is checked at the
    // end.
    m_rec.answers = {2};
    EXPECT_FALSE(conversioneConfermata());
    m_rec.answers = {1};
    EXPECT_TRUE(conversioneConfermata());
    EXPECT_EQ(m_rec.texts().value(0),
              u"C'è stata una conversione Euro-Lire, vuoi lo stesso salvare"_s);
}

TEST_F(VistaSchedaTest, WidestValuesMeasureOnlyTheTextsThatCanBeWidest)
{
    // Characters of several widths and a kerned pair ("11" narrower than two ones): the
    // values found must be those of measuring every text, with far fewer texts measured.
    const auto carattere = [](QChar c) {
        // Per-character widths: a wide 'W', narrow separators and a '1' narrower than other
        // digits, so the widest text is not always the longest.
        switch (c.unicode()) {
            case u'1':
                return 4.0;
            case u'W':
                return 11.0;
            case u'.':
            case u',':
                return 2.5;
            default:
                return 6.0;
        }
    };
    int misure = 0;
    // Counts each call in misure and takes 1,5 off for every "11" pair, so a run of ones measures
    // less than its characters summed.
    const auto testo = [&](const QString& t) {
        ++misure;
        double w = 0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            w += carattere(t[i]);
            if (i > 0 && t[i] == u'1' && t[i - 1] == u'1')
                w -= 1.5;
        }
        return int(std::lround(w));
    };
    auto& g = statoScheda().griglia;
    g.resize(2001);
    for (int r = 1; r < int(g.size()); ++r) {
        // Spreads amounts widely over the 2000 rows, so widths vary from row to row.
        const int n = r * 7919 % 100000;
        // Every ninth row gets a code with the wide 'W'. Every fiftieth expense row gets 1111,11,
        // whose kerned ones test that the estimate does not skip a text it cannot rule out.
        g[size_t(r)] = {QString::number(r % 28 + 1),
                        r % 9 == 0 ? u"W0001"_s : u"E0003"_s,
                        u"nota"_s,
                        r % 2 ? importo(n / 100.0) : QString(),
                        r % 2 ? QString() : importo(r % 50 == 0 ? 1111.11 : n / 10.0),
                        QString::number(r * 13)};
    }
    const int margine = 5;
    std::array<int, ColonneScheda> attese{};
    // Reference widths: every non-empty value in every column except the note, measured and given
    // the margin.
    for (int c = 0; c < ColonneScheda; ++c)
        for (size_t r = 1; r < g.size(); ++r)
            if (c != ColAnnotazione && !g[r][c].isEmpty())
                attese[size_t(c)] = std::max(attese[size_t(c)], testo(g[r][c]) + margine);
    misure = 0;
    EXPECT_EQ(larghezzeValoriScheda(testo, carattere, margine), attese);
    // The same maxima must come from fewer than 200 measured texts out of about 10,000 cells.
    EXPECT_LT(misure, 200);

    // An empty column has no value width; a lone narrow value still counts.
    for (size_t r = 1; r < g.size(); ++r)
        g[r] = RigaScheda{};
    g[3][ColUscite] = u"1"_s;
    // Only the expense column has a value: one '1' at 4 units plus the margin. Every other column
    // is 0.
    const std::array<int, ColonneScheda> sola = {0, 0, 0, 0, 4 + margine, 0};
    EXPECT_EQ(larghezzeValoriScheda(testo, carattere, margine), sola);
}
