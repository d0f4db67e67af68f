/*
 * Tests the deadline grid layer. RiempiGriglieScadenze turns RecGSCA records into text rows of a
 * visible and a hidden grid, and ScadenzeDaGriglie parses them back, naming the cell of any error.
 * Helpers compute weekday labels, normalise a cell when it is left, total paid and unpaid amounts,
 * mark a row paid and move it to the next year. The fixture points the deadlines and system data
 * folders at a temporary directory, installs a recording presenter and resets global state around
 * each test, since globals such as impostazioni, statoDate and statoNumeri steer the formatting.
 * SalvaGriglieScadenze is checked against the file that SalvaScadenze writes.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "docstore/griglia_scadenze.h"
#include "docstore/scadenzari.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

class GrigliaScadenzeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory must exist before any path into it is set; the Scad subfolder is
        // created because CartellaScadenze points into it.
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        const QString radice = m_dir.path() + u"/"_s;
        QDir().mkpath(radice + u"Scad"_s);
        base::cartelle().CartellaScadenze = radice + u"Scad/"_s;
        base::cartelle().CartellaDatiSys = radice;
        // The guard routes presenter messages into m_rec for the test's lifetime; TearDown
        // releases it before resetting state.
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
    }
    void TearDown() override
    {
        m_guard.reset();
        platform::resetAllState();
    }

    // Builds a row with only the date, description, amount and paid cells set; every other column
    // stays empty.
    static RigaScadenze riga(const QString& data, const QString& descr, const QString& importo,
                             const QString& pagato = {})
    {
        RigaScadenze r;
        r[ColDataSc] = data;
        r[ColDescrizioneSc] = descr;
        r[ColImportoSc] = importo;
        r[ColPagatoSc] = pagato;
        return r;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

// Key for 15/03/2024, a Friday, used as today by every test that needs one.
const int oggi = base::ChiaveData(15, 3, 2024);

}  // namespace

TEST_F(GrigliaScadenzeTest, WeekdaysMarkOverdueAndTodaysEntries)
{
    struct Caso {
        const char16_t* data;
        const char16_t* atteso;
    };
    // The day before today gets '<', today gets '=', a later day only its name; empty and
    // impossible dates such as 31/02 give empty text.
    const Caso casi[] = {
        {u"14/03/2024", u"Gio <"}, {u"15/03/2024", u"Ven ="}, {u"16/03/2024", u"Sab"}, {u"", u""},
        {u"31/02/2024", u""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.data).toStdString());
        EXPECT_EQ(GiornoScadenza(QString::fromUtf16(c.data), oggi), QString::fromUtf16(c.atteso));
    }
}

TEST_F(GrigliaScadenzeTest, FillingPutsHiddenEntriesApartAndLeavesEmptyRows)
{
    RecGSCA a;
    a.SG = 1;
    a.SM = 4;
    a.SA = 2024;
    a.Annotz = u"Affitto"_s;
    a.IMPORTO = 1250.5;
    a.TIPOSC = u"ANNUALE"_s;
    a.Pagato = u'P';
    a.DataPag = base::ChiaveData(2, 4, 2024);
    a.NotePag = u"bonifico"_s;
    RecGSCA b = a;
    b.Nascondi3 = true;
    b.Annotz = u"Nascosta"_s;
    GrigliaScadenze v;
    GrigliaScadenze n;
    // b is a copy of a with Nascondi3 set, so it goes to the hidden grid; each grid then gets its
    // fixed number of blank rows for new entries.
    RiempiGriglieScadenze({a, b}, v, n, 12, oggi);
    ASSERT_EQ(v.size(), 1u + RigheVuoteScadenze);
    ASSERT_EQ(n.size(), 1u + RigheVuoteNascoste);
    // 01/04/2024 is a Monday after today, so the day cell carries no mark.
    EXPECT_EQ(v[0][ColGiornoSc], u"Lun"_s);
    EXPECT_EQ(v[0][ColDataSc], u"01/04/2024"_s);
    EXPECT_EQ(v[0][ColImportoSc], base::FormattaNumero(12, true, 1250.5));
    EXPECT_EQ(v[0][ColPagatoSc], u"P"_s);
    EXPECT_EQ(v[0][ColDataPagSc], u"02/04/2024"_s);
    EXPECT_EQ(v[0][ColNoteSc], u"bonifico"_s);
    EXPECT_EQ(n[0][ColDescrizioneSc], u"Nascosta"_s);

    // Back from the grids: the same entries, the hidden one still hidden.
    const ScadenzeDaGriglia s = ScadenzeDaGriglie(v, n, 12);
    ASSERT_TRUE(s.esito.ok) << s.esito.message.toStdString();
    // The visible rows come back first and the hidden ones after, each keeping its Nascondi3 flag;
    // the blank rows add no entries.
    ASSERT_EQ(s.lista.size(), 2u);
    EXPECT_EQ(s.lista[0].IMPORTO, 1250.5);
    EXPECT_EQ(s.lista[0].DataPag, a.DataPag);
    EXPECT_EQ(s.lista[0].Pagato, u'P');
    EXPECT_FALSE(s.lista[0].Nascondi3);
    EXPECT_TRUE(s.lista[1].Nascondi3);
}

TEST_F(GrigliaScadenzeTest, EveryAmountIsShownAsItsOwnFormattingGivesIt)
{
    // Repeated amounts, zero of either sign, and more different amounts than the filling
    // keeps in mind, under each thousands separator and two picture codes.
    std::vector<double> importi = {0.0, -0.0, 12.5, 12.5, -3.333, 1e6, 12.5, 0.004, -0.0};
    // Two identical runs of 5000 distinct values follow the nine hand-picked ones, for 10009
    // entries in all.
    for (int i = 0; i < 5000; ++i)
        importi.push_back(i * 1.01);
    for (int i = 0; i < 5000; ++i)
        importi.push_back(i * 1.01);
    for (const int separatore : {0, 1}) {
        for (const int tipoArr : {12, 14}) {
            SCOPED_TRACE(std::to_string(separatore) + "/" + std::to_string(tipoArr));
            // The thousands separator is a global setting, so it is set before filling and the
            // expected texts are built under the same setting.
            base::impostazioni().SeparatoreMigliaia = separatore;
            std::vector<RecGSCA> lista;
            for (const double x : importi) {
                RecGSCA v;
                v.SG = 1;
                v.SM = 2;
                v.SA = 2024;
                v.Annotz = u"Rata"_s;
                v.IMPORTO = x;
                lista.push_back(v);
            }
            GrigliaScadenze visibili;
            GrigliaScadenze nascoste;
            RiempiGriglieScadenze(lista, visibili, nascoste, tipoArr, 0);
            ASSERT_GE(visibili.size(), importi.size());
            int diversi = 0;
            // Each mismatch adds 1 to diversi, so any row whose amount text differs from
            // FormattaNumero applied to its own value is counted.
            for (std::size_t i = 0; i < importi.size(); ++i)
                diversi +=
                    visibili[i][ColImportoSc] != base::FormattaNumero(tipoArr, true, importi[i]);
            EXPECT_EQ(diversi, 0);
        }
    }
}

TEST_F(GrigliaScadenzeTest, LeavingACellAppliesTheColumnRule)
{
    struct Caso {
        int colonna;
        QString testo;
        QString atteso;
    };
    // Type text is uppercased; 'pagata' becomes the P mark while 'x' clears the cell; a zero
    // amount leaves the cell empty and 12,5 is reformatted with code 12; descriptions keep their
    // spaces.
    const std::vector<Caso> casi = {
        {ColTipoSc, u"acc."_s, u"ACC."_s},
        {ColPagatoSc, u"pagata"_s, u"P"_s},
        {ColPagatoSc, u"x"_s, QString()},
        {ColImportoSc, u"0"_s, QString()},
        {ColImportoSc, u"12,5"_s, base::FormattaNumero(12, true, 12.5)},
        {ColDataPagSc, QString(), QString()},
        {ColDescrizioneSc, u" a "_s, u" a "_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(UscitaCellaScadenze(c.colonna, c.testo, 12), c.atteso);
    }
    // None of the valid values above raised a message; an impossible date does, through the
    // presenter, and its return value is not needed here.
    EXPECT_TRUE(m_rec.texts().isEmpty());
    (void)UscitaCellaScadenze(ColDataSc, u"45/45/2024"_s, 12);
    EXPECT_FALSE(m_rec.texts().filter(u"Data \"45/45/2024\" errata"_s).isEmpty())
        << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(GrigliaScadenzeTest, TotalsSplitPaidAndUnpaidWithPartialsUpToTheCurrentRow)
{
    GrigliaScadenze g = {riga(u"01/01/2024"_s, u"A"_s, u"100"_s, u"P"_s),
                         riga(u"02/01/2024"_s, u"B"_s, u"50,5"_s),
                         riga(QString(), QString(), QString()),
                         riga(u"03/01/2024"_s, u"C"_s, u"20"_s), riga({}, {}, {})};
    // With row 1 current, the partials cover rows 0 and 1, A paid and B unpaid, so two entries and
    // 50.5 unpaid; blank rows count in neither total, and row 3 is the last with an amount.
    const TotaliScadenze t = CalcolaTotaliScadenze(g, 1, 12);
    EXPECT_EQ(t.nPagate, 1);
    EXPECT_EQ(t.nNonPagate, 2);
    EXPECT_DOUBLE_EQ(t.pagate, 100);
    EXPECT_DOUBLE_EQ(t.nonPagate, 70.5);
    EXPECT_DOUBLE_EQ(t.tutte(), 170.5);
    EXPECT_EQ(t.ultimaConImporto, 3);
    EXPECT_EQ(t.nTutteParz(), 2);
    EXPECT_DOUBLE_EQ(t.nonPagateParz, 50.5);
    EXPECT_FALSE(t.datiErrati);

    // Marking a row paid moves its amount from the unpaid to the paid sum.
    SegnaPagata(g[1], oggi);
    EXPECT_EQ(g[1][ColDataPagSc], u"15/03/2024"_s);
    const TotaliScadenze dopo = CalcolaTotaliScadenze(g, 4, 12);
    EXPECT_DOUBLE_EQ(dopo.pagate, 150.5);
    EXPECT_DOUBLE_EQ(dopo.nonPagate, 20);
    EXPECT_DOUBLE_EQ(dopo.tutteParz(), 170.5) << "past the last amount the partials are the totals";

    // A non-numeric amount flags the whole calculation, whatever row is current.
    g[3][ColImportoSc] = u"abc"_s;
    EXPECT_TRUE(CalcolaTotaliScadenze(g, 0, 12).datiErrati);
}

TEST_F(GrigliaScadenzeTest, MovingToTheNextYearKeepsDayAndMonthAndClearsThePaidMark)
{
    struct Caso {
        QString data;
        QString atteso;
    };
    // 29/02 has no match in 2025, so it becomes 28/02; 2099 to 2100 checks the century step. Each
    // moved row loses its paid mark and gets a day name back.
    for (const Caso& c :
         {Caso{u"10/05/2024"_s, u"10/05/2025"_s}, Caso{u"29/02/2024"_s, u"28/02/2025"_s},
          Caso{u"31/12/2099"_s, u"31/12/2100"_s}}) {
        SCOPED_TRACE(c.data.toStdString());
        RigaScadenze r = riga(c.data, u"X"_s, u"1"_s, u"P"_s);
        TrasferisciAnnoSuccessivo(r, oggi);
        EXPECT_EQ(r[ColDataSc], c.atteso);
        EXPECT_TRUE(r[ColPagatoSc].isEmpty());
        EXPECT_FALSE(r[ColGiornoSc].isEmpty());
    }
}

TEST_F(GrigliaScadenzeTest, BadValuesAreRefusedNamingTheCellAndBlankDescriptionsDropped)
{
    // Three empty rows serve as the hidden grid, which must add no error and no entry.
    const GrigliaScadenze vuota(3);
    struct Caso {
        RigaScadenze r;
        QString messaggio;
        QString dove;
    };
    // Errors point at the second visible row, counted from 1, and name the column; any error
    // leaves the list empty rather than partly read.
    const std::vector<Caso> casi = {
        {riga(u"31/02/2024"_s, u"A"_s, u"1"_s), u"Data \"31/02/2024\" errata"_s, u"riga 2, Data"_s},
        {riga(u"01/02/2024"_s, u"A"_s, u"dieci"_s), u"Valore numerico errato (dieci)"_s,
         u"riga 2, Importo"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString());
        const GrigliaScadenze g = {riga(u"01/01/2024"_s, u"Buona"_s, u"5"_s), c.r};
        const ScadenzeDaGriglia s = ScadenzeDaGriglie(g, vuota, 12);
        EXPECT_FALSE(s.esito.ok);
        EXPECT_EQ(s.esito.message, c.messaggio);
        EXPECT_EQ(s.esito.location, c.dove);
        EXPECT_TRUE(s.lista.empty());
    }
    // A row with an amount but no description is left out, whatever its other cells hold.
    const GrigliaScadenze g = {riga(u"xx"_s, QString(), u"zz"_s),
                               riga(u"01/01/2024"_s, u"A"_s, {})};
    // The first row's bad date and amount raise no error because the row is dropped; the second
    // row's empty amount reads as 0.
    const ScadenzeDaGriglia s = ScadenzeDaGriglie(g, vuota, 12);
    ASSERT_TRUE(s.esito.ok);
    ASSERT_EQ(s.lista.size(), 1u);
    EXPECT_EQ(s.lista[0].Annotz, u"A"_s);
    EXPECT_EQ(s.lista[0].IMPORTO, 0);
}

TEST_F(GrigliaScadenzeTest, ASaveThatCannotReadTheGridKeepsTheFileAndTheLoadedList)
{
    // Selects scadenzario 1 so SalvaScadenze and NomeFileScadenze refer to its file; the bytes
    // saved here are the reference for the failed save.
    ImpostaScadenzario(1);
    RecGSCA v;
    v.SG = 1;
    v.SM = 1;
    v.SA = 2024;
    v.Annotz = u"Vecchia"_s;
    v.IMPORTO = 7;
    statoScadenze().ListaScadenze = {v};
    ASSERT_TRUE(SalvaScadenze().ok);
    const QString file = NomeFileScadenze();
    const QByteArray prima = testsupport::readBytes(file);

    const GrigliaScadenze cattiva = {riga(u"01/01/2024"_s, u"Nuova"_s, u"dieci"_s)};
    // The amount 'dieci' cannot be read, so the save fails and neither the file nor the loaded
    // ListaScadenze changes.
    const platform::Result r = SalvaGriglieScadenze(cattiva, {}, u"Scadenzario X"_s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(testsupport::readBytes(file), prima);
    ASSERT_EQ(statoScadenze().ListaScadenze.size(), 1u);
    EXPECT_EQ(statoScadenze().ListaScadenze[0].Annotz, u"Vecchia"_s);

    const GrigliaScadenze buona = {riga(u"02/01/2024"_s, u"Nuova"_s, u"10"_s)};
    ASSERT_TRUE(SalvaGriglieScadenze(buona, {}, u"Scadenzario X"_s).ok);
    // Reading the saved bytes back for 2024 shows that the good grid replaced the old entry.
    const LetturaScadenze l = LeggiScadenze(testsupport::readBytes(file), 2024);
    ASSERT_EQ(l.lista.size(), 1u);
    EXPECT_EQ(l.lista[0].Annotz, u"Nuova"_s);
    EXPECT_EQ(l.lista[0].IMPORTO, 10);
}

TEST_F(GrigliaScadenzeTest, FillingGivesTheTextsOfTheDateAndDayRoutinesForEveryDate)
{
    // Runs of one date share their texts; odd dates and two-digit years take the long way.
    const int date[][3] = {{14, 3, 2024},  {14, 3, 2024}, {15, 3, 2024}, {29, 2, 2100},
                           {29, 2, 2100},  {29, 2, 2000}, {31, 4, 2024}, {0, 0, 0},
                           {5, 3, 999},    {5, 3, 1000},  {1, 1, 9999},  {1, 1, 10000},
                           {31, 12, 2899}, {1, 1, 2900},  {5, 3, 24},    {1, 13, 2024},
                           {32, 1, 2024},  {29, 2, 1500}, {1, 16, 2023}, {0, 0, 2024}};
    for (const int impostazione : {0, 1, 2}) {
        SCOPED_TRACE(impostazione);
        // Setting 0 refuses two-digit years, 1 accepts them, and 2 refuses them and also turns
        // DataGiornoPrimaOk off, so every date is filled under three configurations.
        base::impostazioni().AnnoDueCifreOk = impostazione == 1;
        base::statoDate().DataGiornoPrimaOk = impostazione != 2;
        std::vector<RecGSCA> lista;
        for (const auto& d : date) {
            RecGSCA v;
            v.SG = std::uint16_t(d[0]);
            v.SM = std::uint16_t(d[1]);
            v.SA = std::uint16_t(d[2]);
            v.Annotz = u"Voce"_s;
            v.IMPORTO = 12.5;
            // Every other entry carries a lowercase p, which the grid must show as P; the rest
            // carry a blank.
            v.Pagato = lista.size() % 2 ? u'p' : u' ';
            lista.push_back(v);
        }
        GrigliaScadenze visibili;
        GrigliaScadenze nascoste;
        RiempiGriglieScadenze(lista, visibili, nascoste, 12, oggi);
        for (std::size_t i = 0; i < lista.size(); ++i) {
            const RecGSCA& v = lista[i];
            SCOPED_TRACE(i);
            const QString data = base::DataInTesto(v.SG, v.SM, v.SA);
            EXPECT_EQ(visibili[i][ColDataSc], data);
            EXPECT_EQ(visibili[i][ColGiornoSc], GiornoScadenza(data, oggi));
            EXPECT_EQ(visibili[i][ColPagatoSc], i % 2 ? u"P"_s : QString());
            // The whole row from the bulk filling must equal RigaDaScadenza for the same record,
            // including rows that repeat the previous date.
            EXPECT_EQ(visibili[i], RigaDaScadenza(v, 12, oggi));
        }
    }
}

TEST_F(GrigliaScadenzeTest, TotalsReadEveryRowAlikeWhetherItsAmountTextIsSharedOrItsOwn)
{
    // Rows share one amount text as the filling gives them; a bad text shared by two rows
    // still counts as bad data and leaves its text as the last one read wrong.
    const QString cento = u"100,00"_s;
    const QString errato = u"abc"_s;
    // cento.left(5) is '100,0', a separate text with the same value as the shared one.
    GrigliaScadenze g = {
        riga(u"01/01/2024"_s, u"A"_s, cento, u"P"_s), riga(u"02/01/2024"_s, u"B"_s, cento),
        riga(u"03/01/2024"_s, u"C"_s, errato),        riga(u"04/01/2024"_s, u"D"_s, u"100,00"_s),
        riga(u"05/01/2024"_s, u"E"_s, cento.left(5)), riga(u"06/01/2024"_s, u"F"_s, errato)};
    // Cleared so that the value checked below can only come from this calculation.
    base::statoNumeri().UltimoTestoErrato.clear();
    // Row 9 is past the end, so the partials play no part; C and F fail to read yet still count
    // among the five unpaid, while only B, D and E add to the 300.
    const TotaliScadenze t = CalcolaTotaliScadenze(g, 9, 12);
    EXPECT_EQ(t.nPagate, 1);
    EXPECT_EQ(t.nNonPagate, 5);
    EXPECT_DOUBLE_EQ(t.pagate, 100);
    EXPECT_DOUBLE_EQ(t.nonPagate, 300);
    EXPECT_TRUE(t.datiErrati);
    EXPECT_EQ(base::statoNumeri().UltimoTestoErrato, errato);

    // The filling's shared texts give the totals of the amounts themselves.
    std::vector<RecGSCA> lista;
    double somma = 0;
    int conImporto = 0;
    // Amounts cycle from 0 to 75 in steps of 12.5; every seventh is 0 and is left out of the
    // count, and days stay within 1 to 28 so every January date is valid.
    for (int i = 0; i < 300; ++i) {
        RecGSCA v;
        v.SG = std::uint16_t(1 + i % 28);
        v.SM = 1;
        v.SA = 2024;
        v.Annotz = u"V"_s + QString::number(i);
        v.IMPORTO = (i % 7) * 12.5;
        somma += v.IMPORTO;
        conImporto += v.IMPORTO != 0 ? 1 : 0;
        lista.push_back(v);
    }
    GrigliaScadenze visibili;
    GrigliaScadenze nascoste;
    RiempiGriglieScadenze(lista, visibili, nascoste, 12, oggi);
    // With row 0 current, the totals are checked against the sums made while building the list.
    const TotaliScadenze r = CalcolaTotaliScadenze(visibili, 0, 12);
    EXPECT_EQ(r.nNonPagate, conImporto);
    EXPECT_DOUBLE_EQ(r.nonPagate, somma);
    EXPECT_FALSE(r.datiErrati);
}
