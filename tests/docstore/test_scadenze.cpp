/*
 * Exercises the due-date registers. It covers payment-term codes turned into instalment dates and
 * amounts, the instalment grid and its serialised text, and amount text conversion. It also covers
 * the register files GSCA<code>.DAT in their current and older line layouts, with sorting, saving
 * and appending. The fixture builds a temporary root with Scad and Server folders, fixes the
 * working date at 15/03/2024 and collects presenter messages in m_rec, so tests can check what the
 * user is told. Saves and appends also run in a child process under an rlim_t limit and under
 * replayed power cuts.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "base/testo.h"
#include "docstore/codici_scadenze.h"
#include "docstore/griglia_scadenze.h"
#include "docstore/scadenzari.h"
#include "platform/append_watch.h"
#include "platform/file_faults.h"
#include "platform/power_loss.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/power_cut.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docstore;
using docstore::Scadenze;

namespace {

class RegistriScadenze : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        const QString radice = m_dir.path() + u"/"_s;
        QDir().mkpath(radice + u"Scad"_s);
        QDir().mkpath(radice + u"Server"_s);
        base::cartelle().CartellaScadenze = radice + u"Scad/"_s;
        base::cartelle().CartellaServer = radice + u"Server/"_s;
        base::cartelle().CartellaDatiSys = radice;
        base::statoDate().AnnoLavoro = 2024;
        base::statoDate().MeseLavoro = 3;
        base::statoDate().GiornoLavoro = 15;
        // Any wait the multi-user code asks for returns at once, so retries do not slow the tests.
        base::statoMultiutente().wait = [](double) {};
        // While the guard lives, messages go to m_rec; TearDown drops the guard before resetting
        // state.
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
    }
    void TearDown() override
    {
        m_guard.reset();
        // A test that stops mid-loop may leave a fault armed; clearing it keeps later file calls
        // working.
        platform::injectFileFault(0);
        platform::resetAllState();
    }

    // Path of a register file; for example code "0007" gives <root>/Scad/GSCA0007.DAT.
    QString registro(const QString& codice = u"0001"_s) const
    {
        return base::cartelle().CartellaScadenze + u"GSCA"_s + codice + u".DAT"_s;
    }

    // Builds an entry for day g, month m, year a. Rd is the ChiaveData31 date key that sorting and
    // the expected orders compare. Pagato is 'P' when paid and a space otherwise.
    static RecGSCA voce(int g, int m, int a, const QString& descr, double importo,
                        const QString& tipo = {}, bool pagato = false)
    {
        RecGSCA v;
        v.SG = std::uint16_t(g);
        v.SM = std::uint16_t(m);
        v.SA = std::uint16_t(a);
        v.Rd = base::ChiaveData31(g, m, a);
        v.Annotz = descr;
        v.IMPORTO = importo;
        v.TIPOSC = tipo;
        v.Pagato = pagato ? u'P' : u' ';
        return v;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

// Ends each line with CR LF, the line ending of the register files.
QByteArray righe(std::initializer_list<const char*> l)
{
    QByteArray b;
    for (const char* r : l)
        b += QByteArray(r) + "\r\n";
    return b;
}

}  // namespace

TEST_F(RegistriScadenze, WorkedExamplesOfPaymentTermCodes)
{
    struct Caso {
        int codice;
        const char16_t* date;
    };
    // Each row pairs a code with the dates expected from 10/01/2024. For example, 103 puts each
    // date at month end (29/02, 31/03, 30/04), 203 puts it on the 15th, and -3 starts on the
    // document date itself.
    const Caso casi[] = {
        {0, u"10/01/2024"},
        {1, u"10/02/2024"},
        {3, u"10/02/2024 10/03/2024 10/04/2024"},
        {103, u"29/02/2024 31/03/2024 30/04/2024"},
        {203, u"15/02/2024 15/03/2024 15/04/2024"},
        {1002, u"25/02/2024 10/04/2024"},
        {10001, u"10/03/2024"},
        {-3, u"10/01/2024 10/02/2024 10/03/2024"},
        {10 * 100000 + 3, u"20/02/2024 30/03/2024 10/05/2024"},
        {10 * 100000 + 103, u"10/03/2024 10/04/2024 10/05/2024"},
        {100, u"31/01/2024"},
        {1000, u"10/01/2024"},
        {51000, u"10/01/2024"},
        {-100, u"31/01/2024"},
        {400 + 1000, u"15/01/2024"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        EXPECT_TRUE(CodiceScadenzeValido(c.codice));
        // Here the total is 1000; with the fourth argument false, only dates are written.
        const Scadenze s = CalcolaScadenze(10, 1, 2024, false, 1000, c.codice);
        EXPECT_EQ(s.date, QStringView(c.date).toString());
    }
    const Scadenze tre = CalcolaScadenze(10, 1, 2024, false, 1000, 3);
    // 1000 over 3 instalments gives 333,33 each, both as text with a decimal comma and as a
    // number.
    EXPECT_EQ(tre.n, 3);
    EXPECT_EQ(tre.importoRata, u"333,33"_s);
    EXPECT_DOUBLE_EQ(tre.ImportoRataScad, 333.33);
    // With the flag true the last instalment's differing amount appears in brackets: 1000 - 2 ×
    // 333,33 = 333,34.
    EXPECT_EQ(CalcolaScadenze(10, 1, 2024, true, 1000, 3).date,
              u"10/02/2024 10/03/2024 (333,34) 10/04/2024"_s);
    // The summary puts "Euro" and the instalment amount before the dates; 240 is the length limit
    // the cut test below exercises.
    EXPECT_EQ(TestoScadenzeCodice(10, 1, 2024, 1000, 240, 3),
              u"Euro 333,33 - 10/02/2024 10/03/2024 (333,34) 10/04/2024"_s);
    EXPECT_EQ(CalcolaScadenze(10, 1, 2024, false, 1000, 99).n, 99);
}

TEST_F(RegistriScadenze, InvalidCodesGiveNothing)
{
    // Each of these codes fails validation and yields no dates, no instalments and no summary.
    for (const int codice : {300, -300, 350, 401, 1599300, 1599201, 2000000}) {
        SCOPED_TRACE(codice);
        EXPECT_FALSE(CodiceScadenzeValido(codice));
        const Scadenze s = CalcolaScadenze(10, 1, 2024, true, 1000, codice);
        EXPECT_TRUE(s.date.isEmpty());
        EXPECT_EQ(s.n, 0);
        EXPECT_TRUE(TestoScadenzeCodice(10, 1, 2024, 1000, 100, codice).isEmpty());
    }
    // 400 and 1599200 pass validation, yet 400 still produces no dates.
    EXPECT_TRUE(CodiceScadenzeValido(400));
    EXPECT_TRUE(CodiceScadenzeValido(1599200));
    EXPECT_TRUE(CalcolaScadenze(10, 1, 2024, true, 1000, 400).date.isEmpty());
    // With a total of 0, no instalment amount is written.
    EXPECT_EQ(CalcolaScadenze(10, 1, 2024, false, 0, 3).importoRata, QString());
}

TEST_F(RegistriScadenze, HalfMonthShiftsAndExcludedPeriods)
{
    RegoleScadenze r;
    struct Caso {
        int g, m, a, h;
        int eg, em, ea;
    };
    const Caso casi[] = {
        {20, 12, 2023, 3, 4, 2, 2024},   // one month, then 15 days into February
        {31, 1, 2024, 2, 29, 2, 2024},   // clamped to the leap day
        {31, 1, 2100, 2, 28, 2, 2100},   // 2100 is no leap year
        {10, 11, 2085, 4, 10, 1, 2086},  // past 2080 the year stays whole
        {31, 12, 2099, 1, 15, 1, 2100},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.a * 10000 + c.m * 100 + c.g);
        int g = c.g, m = c.m, a = c.a;
        // h counts half months: 3 steps from 20/12/2023 are one month to 20/01, then 15 days more
        // to 04/02.
        SpostaMezziMesi(g, m, a, c.h, r);
        EXPECT_EQ(QDate(a, m, g), QDate(c.ea, c.em, c.eg));
    }
    EXPECT_EQ(CalcolaScadenze(20, 11, 2098, false, 0, 3, r).date,
              u"20/12/2098 20/01/2099 20/02/2099"_s);
    // Code 102 from 31/12/2099 clamps February to the 28th, because 2100 is not a leap year.
    EXPECT_EQ(CalcolaScadenze(31, 12, 2099, false, 0, 102, r).date, u"31/01/2100 28/02/2100"_s);

    // With December and August excluded, a date in those months moves to the 10th of the next
    // month, but only past a cut-off day. 22/12 and 09/08 stay where they are, while 23/12 goes to
    // 10/01/2025 and 10/08 goes to 10/09.
    r.DicembreEscluso = true;
    r.AgostoEscluso = true;
    struct Escluso {
        int g, m;
        int eg, em, ea;
    };
    const Escluso esclusi[] = {{31, 12, 10, 1, 2025}, {22, 12, 22, 12, 2024}, {23, 12, 10, 1, 2025},
                               {31, 8, 10, 9, 2024},  {9, 8, 9, 8, 2024},     {10, 8, 10, 9, 2024}};
    for (const Escluso& e : esclusi) {
        SCOPED_TRACE(e.m * 100 + e.g);
        int g = e.g, m = e.m, a = 2024;
        CorreggiMesiEsclusi(g, m, a, r);
        EXPECT_EQ(QDate(a, m, g), QDate(e.ea, e.em, e.eg));
    }
    // With AgostoInSettembre at 0, an August date past the cut-off goes to 10/08 instead of into
    // September.
    r.AgostoInSettembre = 0;
    int g = 20, m = 8, a = 2024;
    CorreggiMesiEsclusi(g, m, a, r);
    EXPECT_EQ(QDate(a, m, g), QDate(2024, 8, 10));

    // With fixed days, one month from 31/01/2024 lands on 01/03 instead of being clamped to 29/02.
    RegoleScadenze fissi;
    fissi.ScadenzeGiorniFissi = true;
    EXPECT_EQ(CalcolaScadenze(31, 1, 2024, false, 0, 1, fissi).date, u"01/03/2024"_s);
}

TEST_F(RegistriScadenze, SummaryTextIsCutToTheMaximum)
{
    // Without an amount the summary is just three dates: 3 × 10 characters plus 2 spaces = 32.
    const QString intero = TestoScadenzeCodice(10, 1, 2024, 0, 240, 3);
    ASSERT_EQ(intero.size(), 32);
    const QString corto = TestoScadenzeCodice(10, 1, 2024, 0, 20, 3);
    EXPECT_EQ(corto.size(), 20);
    // A cut summary keeps the limit minus 4 characters and adds " ...": 16 + 4 = 20.
    EXPECT_EQ(corto, intero.left(16) + u" ..."_s);
}

TEST_F(RegistriScadenze, BuilderChoicesMakeTheCode)
{
    SceltaCodiceScadenze s;
    s.rate = 3;
    s.regolaGiorno = 1;
    s.intervallo = 2;
    s.rateSaltate = 1;
    s.giorniAggiunti = 10;
    // With these choices the code reads as 10 × 100000 + 1 × 10000 + 2 × 1000 + 1 × 100 + 3 =
    // 1012103.
    EXPECT_EQ(CodiceDaScelte(s), 1012103);
    // Anticipated instalments negate the code.
    s.anticipate = true;
    EXPECT_EQ(CodiceDaScelte(s), -1012103);
    // Without a due date the code becomes 300, whatever the other choices; 300 is among the codes
    // the validity test rejects.
    s.conScadenza = false;
    EXPECT_EQ(CodiceDaScelte(s), 300);
}

TEST_F(RegistriScadenze, InstalmentGridSpreadsTheTotalAndSerialises)
{
    // Grid for code 103 starting 31/01/2024. Column 1 holds the weekday, column 2 the date and
    // column 3 the amount.
    GrigliaRate g;
    g.codice = u"103"_s;
    g.giorno = 31;
    g.mese = 1;
    g.anno = 2024;
    // Setting the total fills at least the three instalment rows but leaves their dates empty.
    AggiornaTotaleRate(g, 1000);
    ASSERT_GE(g.righe.size(), 3u);
    EXPECT_TRUE(g.righe[0][2].isEmpty()) << "dates are written only when asked";
    // With the second argument true, dates are written; 29/02/2024 falls on a Thursday, shown as
    // "Gio".
    ASSERT_TRUE(CalcolaRateGriglia(g, true, false));
    EXPECT_EQ(g.righe[0][2], u"29/02/2024"_s);
    EXPECT_EQ(g.righe[0][1], u"Gio"_s);
    // The text is the count, then date and amount for each row, each followed by '|'. The last
    // amount takes the rounding rest.
    EXPECT_EQ(SerializzaRate(g), u"3|29/02/2024|333,33|31/03/2024|333,33|30/04/2024|333,34|"_s);

    // Down payment mode 1 adds the 100 to the first of three equal shares of 900: 300 + 100 = 400,
    // then 300 and 300.
    g.modoAccontoVisibile = true;
    g.modoAcconto = 1;
    g.AccontoRate = 100;
    ASSERT_TRUE(CalcolaRateGriglia(g, true, true));
    EXPECT_EQ(g.righe[0][3], u"400,00"_s);
    EXPECT_EQ(g.righe[1][3], u"300,00"_s);
    EXPECT_EQ(g.righe[2][3], u"300,00"_s);

    // Mode 2 makes the 100 the first instalment and spreads the remaining 900 over two rows, 450
    // each.
    g.modoAcconto = 2;
    ASSERT_TRUE(CalcolaRateGriglia(g, true, true));
    EXPECT_EQ(g.righe[0][3], u"100,00"_s);
    EXPECT_EQ(g.righe[1][3], u"450,00"_s);
    EXPECT_EQ(g.righe[2][3], u"450,00"_s);

    // A manual grid is not recomputed; code 400, valid but without dates, gives false as well.
    g.manuale = true;
    EXPECT_FALSE(CalcolaRateGriglia(g, true, false));
    g.codice = u"400"_s;
    EXPECT_FALSE(CalcolaRateGriglia(g, true, true));
    EXPECT_TRUE(SerializzaRate(GrigliaRate{}).isEmpty());
}

TEST_F(RegistriScadenze, AmountLines)
{
    // Amounts are written with a dot and eight decimals, and zero as plain "0".
    EXPECT_EQ(ImportoScadInTesto(1250.5), u"1250.50000000"_s);
    EXPECT_EQ(ImportoScadInTesto(0), u"0"_s);
    EXPECT_EQ(ImportoScadInTesto(-3.25), u"-3.25000000"_s);
    // No thousands separator appears, even with that setting cleared.
    base::impostazioni().SeparatoreMigliaia = 0;
    EXPECT_EQ(ImportoScadInTesto(1234567.5), u"1234567.50000000"_s);
    struct Caso {
        const char16_t* testo;
        bool ok;
        double valore;
    };
    // A comma works as the decimal point, and an empty line reads as 0. An exponent is accepted in
    // the long form with a dotted mantissa, but "1E5" fails. Every failure returns 0 in the
    // output.
    const Caso casi[] = {{u"1250.50000000", true, 1250.5},
                         {u"1.25000000000000E+0003", true, 1250},
                         {u"1250,5", true, 1250.5},
                         {u"", true, 0},
                         {u"12a", false, 0},
                         {u"1E5", false, 0},
                         {u"1.2.3", false, 0},
                         {u"-7.5", true, -7.5}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringView(c.testo).toString().toStdString());
        // x starts at -1, so each check shows the call always writes its result.
        double x = -1;
        EXPECT_EQ(TestoInImportoScad(QStringView(c.testo).toString(), x), c.ok);
        EXPECT_DOUBLE_EQ(x, c.valore);
    }
}

TEST_F(RegistriScadenze, RegisterRoundTripsByteForByte)
{
    // One paid yearly entry with a payment date and note, and one unpaid entry with accented text.
    // Together they cover every field and the text encoding.
    std::vector<RecGSCA> lista{voce(5, 3, 2024, u"Affitto marzo"_s, 1250.5, u"ANNUALE"_s, true),
                               voce(1, 4, 2024, u"Tasse àè"_s, 99.99)};
    lista[0].DataPag = base::ChiaveData(5, 3, 2024);
    lista[0].NotePag = u"bonifico"_s;
    const QByteArray byte = ScriviScadenze(lista);
    // The current layout opens with a "311" line. Each entry then starts with day, month, year,
    // amount, description, type and paid flag.
    EXPECT_TRUE(
        byte.startsWith("311\r\n5\r\n3\r\n2024\r\n1250.50000000\r\nAffitto marzo\r\nANNUALE\r\n"
                        "P\r\n"));
    const LetturaScadenze l = LeggiScadenze(byte, 2024);
    EXPECT_FALSE(l.datiErrati);
    EXPECT_EQ(l.lista, lista);
    // Writing what was read gives back the same bytes.
    EXPECT_EQ(ScriviScadenze(l.lista), byte);

    // The file written by the save reads back the same.
    statoScadenze().ListaScadenze = lista;
    // SalvaScadenze writes statoScadenze().ListaScadenze to the active register, and
    // CaricaScadenze loads it back into the same list.
    ASSERT_TRUE(SalvaScadenze().ok);
    EXPECT_EQ(testsupport::readBytes(registro()), byte);
    statoScadenze().ListaScadenze.clear();
    CaricaScadenze();
    EXPECT_EQ(statoScadenze().ListaScadenze, lista);
}

TEST_F(RegistriScadenze, LegacyLayoutsRead)
{
    // The "333" layout has the same leading lines but no payment date, which reads as 0.
    const LetturaScadenze v333 =
        LeggiScadenze(righe({"333", "5", "3", "2024", "10.00000000", "A", "TIPO", "P"}), 2024);
    ASSERT_EQ(v333.lista.size(), 1u);
    EXPECT_EQ(v333.lista[0].SG, 5);
    EXPECT_EQ(v333.lista[0].TIPOSC, u"TIPO"_s);
    EXPECT_EQ(v333.lista[0].Pagato, u'P');
    EXPECT_EQ(v333.lista[0].DataPag, 0);

    // Without a marker, each entry takes seven lines. The type is cut to 5 characters ("TIPOLUNGO"
    // becomes "TIPOL"), an empty flag means unpaid, and a lowercase 'p' counts as paid.
    const LetturaScadenze semplice = LeggiScadenze(
        righe({"5", "3", "2024", "10", "A", "TIPOLUNGO", "", "6", "3", "2024", "1", "B", "X", "p"}),
        2024);
    ASSERT_EQ(semplice.lista.size(), 2u);
    EXPECT_EQ(semplice.lista[0].SG, 5);
    EXPECT_EQ(semplice.lista[0].TIPOSC, u"TIPOL"_s);
    EXPECT_EQ(semplice.lista[0].Pagato, u' ');
    EXPECT_EQ(semplice.lista[1].Pagato, u'p');
    EXPECT_TRUE(FlagPagatoDaTesto(QString(semplice.lista[1].Pagato)));

    // In the extended old layout, a separator line ("#<+>#sep" or "---") after the description
    // brings a type, a paid flag and two more description lines. Those lines are joined to the
    // description with spaces.
    const LetturaScadenze estesa = LeggiScadenze(
        righe({"5",    "3",    "2024", "10",       "A",    "TIPO", "",       "6",       "3",
               "2024", "20",   "B",    "#<+>#sep", "RATA", "P",    "riga 9", "riga 10", "7",
               "3",    "2024", "30",   "C",        "---",  "T2",   "",       "x",       "y"}),
        2024);
    ASSERT_EQ(estesa.lista.size(), 3u);
    EXPECT_EQ(estesa.lista[0].Annotz, u"A"_s);
    EXPECT_EQ(estesa.lista[1].Annotz, u"B riga 9 riga 10"_s);
    EXPECT_EQ(estesa.lista[1].TIPOSC, u"RATA"_s);
    EXPECT_EQ(estesa.lista[1].Pagato, u'P');
    EXPECT_EQ(estesa.lista[2].Annotz, u"C x y"_s);
    EXPECT_EQ(estesa.lista[2].TIPOSC, u"T2"_s);

    // 311 and 333 are markers only in the first line.
    const LetturaScadenze giorno = LeggiScadenze(righe({"311"}), 2024);
    EXPECT_TRUE(giorno.lista.empty());
}

TEST_F(RegistriScadenze, YearlyEntriesComeBackUnpaidAndTheListIsSorted)
{
    // Two 2019 entries, only one of them yearly, plus three entries on one date whose descriptions
    // differ only in case.
    std::vector<RecGSCA> lista{voce(10, 6, 2019, u"Canone"_s, 50, u"ANNUALE"_s, true),
                               voce(10, 6, 2019, u"Vecchia"_s, 60, u"ALTRO"_s, true),
                               voce(1, 2, 2024, u"b"_s, 1), voce(1, 2, 2024, u"A"_s, 2),
                               voce(1, 2, 2024, u"a"_s, 3)};
    testsupport::writeBytes(registro(), ScriviScadenze(lista));
    CaricaScadenze();
    // Loading sorts by date, then by description key. The yearly 2019 entry rolls to 2024 unpaid
    // and so ends last. The other 2019 entry keeps its year and comes first.
    const std::vector<RecGSCA>& l = statoScadenze().ListaScadenze;
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].Annotz, u"Vecchia"_s);
    EXPECT_EQ(l[0].SA, 2019);
    EXPECT_EQ(l[1].Annotz, u"A"_s);
    EXPECT_EQ(l[2].Annotz, u"a"_s) << "equal keys keep the file order";
    EXPECT_EQ(l[3].Annotz, u"b"_s);
    EXPECT_EQ(l[4].Annotz, u"Canone"_s);
    EXPECT_EQ(l[4].SA, 2024);
    EXPECT_EQ(l[4].Pagato, u' ');
}

TEST_F(RegistriScadenze, SavingDropsBlankDescriptionsAndAnEmptyListDeletesTheFile)
{
    // A description of spaces only is dropped on save.
    statoScadenze().ListaScadenze = {voce(1, 1, 2024, u"  "_s, 5), voce(2, 1, 2024, u"X"_s, 6)};
    ASSERT_TRUE(SalvaScadenze().ok);
    CaricaScadenze();
    ASSERT_EQ(statoScadenze().ListaScadenze.size(), 1u);
    EXPECT_EQ(statoScadenze().ListaScadenze[0].Annotz, u"X"_s);
    statoScadenze().ListaScadenze.clear();
    // Saving an empty list deletes the register file.
    ASSERT_TRUE(SalvaScadenze().ok);
    EXPECT_FALSE(QFile::exists(registro()));
}

TEST_F(RegistriScadenze, ABadAmountIsReportedAndNeverSavedAsZero)
{
    // A marker plus one entry whose amount line is "12x".
    testsupport::writeBytes(registro(),
                            righe({"311", "1", "2", "2024", "12x", "Rata", "", "", "0", ""}));
    CaricaScadenze();
    ASSERT_EQ(statoScadenze().ListaScadenze.size(), 1u);
    // The entry loads with amount 0, and exactly one message names the error and register 0001.
    EXPECT_EQ(statoScadenze().ListaScadenze[0].IMPORTO, 0);
    ASSERT_EQ(m_rec.entries.size(), 1u);
    EXPECT_TRUE(m_rec.entries[0].text.contains(u"Dati numerici errati"_s));
    EXPECT_TRUE(m_rec.entries[0].text.contains(u"Scad: 0001"_s));
    const QByteArray prima = testsupport::readBytes(registro());
    // The save refuses, names the bad text "12x" and leaves the file as it was, so the unreadable
    // amount is never written back as 0.
    const platform::Result r = SalvaScadenze();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(u"12x"_s));
    EXPECT_EQ(testsupport::readBytes(registro()), prima);
}

TEST_F(RegistriScadenze, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    statoScadenze().ListaScadenze = {voce(1, 1, 2024, u"Prima"_s, 5)};
    ASSERT_TRUE(SalvaScadenze().ok);
    const QByteArray prima = testsupport::readBytes(registro());
    std::vector<RecGSCA> grande;
    // 2000 long entries make a register far larger than the saved one.
    for (int i = 0; i < 2000; ++i)
        grande.push_back(
            voce(1 + i % 28, 1, 2024, u"Voce lunga numero "_s + QString::number(i), i));
    statoScadenze().ListaScadenze = grande;
    // The save runs in a child process with a limit of the old size plus 4096 bytes. The child
    // reports its outcome through report.
    const testsupport::ChildOutcome c = testsupport::runInChild(
        [](QByteArray& report) {
            const platform::Result r = SalvaScadenze();
            report = r.ok ? "ok" : "fallito";
            return 0;
        },
        rlim_t(prima.size() + 4096));
    ASSERT_TRUE(c.exited);
    EXPECT_EQ(c.report, "fallito");
    // The failed save must leave the earlier register untouched.
    EXPECT_EQ(testsupport::readBytes(registro()), prima);
}

TEST_F(RegistriScadenze, DocumentInstalmentsAreAppended)
{
    // With ScadSaldoAcconto set, appended instalments get the type "ACC.".
    statoScadenze().ScadSaldoAcconto = true;
    // Three instalments, the third dated the impossible 31/02. Descriptions take the form "n/3 F
    // 15 del 03/02/2024" followed by the trimmed name.
    ASSERT_TRUE(AggiungiScadenzeDocumento(
        u"3|29/02/2024|333,33|31/03/2024|333,33|31/02/2024|333,34|"_s, u" ROSSI SRL "_s, u"15"_s, 0,
        7, false, true, 3, 2, 2024, 1, QString(), QString(), QString()));
    const QByteArray byte = testsupport::readBytes(registro());
    ASSERT_TRUE(
        byte.startsWith("311\r\n29\r\n2\r\n2024\r\n333.33000000\r\n"
                        "1/3 F 15 del 03/02/2024 ROSSI SRL\r\nACC.\r\n\r\n0\r\n\r\n"));
    const LetturaScadenze l = LeggiScadenze(byte, 2024);
    ASSERT_EQ(l.lista.size(), 2u) << "an instalment without a date is skipped";
    EXPECT_EQ(l.lista[1].Annotz, u"2/3 F 15 del 03/02/2024 ROSSI SRL"_s);
    EXPECT_EQ(l.lista[1].TIPOSC, u"ACC."_s);

    statoScadenze().ScadSaldoAcconto = false;
    // ScadNomePrima puts the name first, followed by " - ". This instalment goes to register 0007
    // as paid, with type "R." plus the document number.
    statoScadenze().ScadNomePrima = true;
    ASSERT_TRUE(AggiungiScadenza(u"BIANCHI"_s, u"9"_s, u" (x)"_s, 0, 3, 3, 7, true, false, 1, 5,
                                 2024, 3, 2, 2024, 10, u"nota"_s));
    const LetturaScadenze acquisti =
        LeggiScadenze(testsupport::readBytes(registro(u"0007"_s)), 2024);
    ASSERT_EQ(acquisti.lista.size(), 1u);
    EXPECT_EQ(acquisti.lista[0].Annotz, u"BIANCHI - 3/3 F 9 del 03/02/2024 (x)"_s);
    EXPECT_EQ(acquisti.lista[0].TIPOSC, u"R.9"_s);
    EXPECT_EQ(acquisti.lista[0].Pagato, u'P');
    EXPECT_EQ(testsupport::readBytes(registro(u"0007"_s)).left(5), "311\r\n");

    // Appended to an existing file without a second marker.
    ASSERT_TRUE(AggiungiScadenza(u"BIANCHI"_s, u"10"_s, {}, 0, 1, 1, 7, false, false, 1, 6, 2024, 3,
                                 2, 2024, 10, {}));
    EXPECT_EQ(LeggiScadenze(testsupport::readBytes(registro(u"0007"_s)), 2024).lista.size(), 2u);
    // An instalment text with count 0 succeeds and creates no register file.
    EXPECT_TRUE(AggiungiScadenzeDocumento(u"0|"_s, u"X"_s, u"1"_s, 0, 2, false, false, 1, 1, 2024,
                                          1, {}, {}, {}));
    EXPECT_FALSE(QFile::exists(registro(u"0002"_s)));
}

// An instalment whose date was left empty went into the register on the working date.
TEST_F(RegistriScadenze, Issue107_AnInstalmentWithAnEmptyDateIsSkippedNotDatedOnTheWorkingDay)
{
    // Today is fixed at 15/03/2024 and made the working date, so an instalment dated from it would
    // show up.
    base::statoDate().oggiFisso = QDate(2024, 3, 15);
    base::statoDate().DataLavoroOggiOk = true;
    base::ImpostaDataLavoro();
    ASSERT_TRUE(base::statoDate().CompletaDataOk);
    // Both a null date and a one-space date are skipped; only the 30/04/2024 instalment of 200 is
    // stored.
    for (const QString& vuota : {QString(), u" "_s}) {
        SCOPED_TRACE(vuota.toStdString());
        QFile::remove(registro());
        ASSERT_TRUE(AggiungiScadenzeDocumento(u"2|"_s + vuota + u"|100|30/04/2024|200|"_s,
                                              u"ROSSI"_s, u"15"_s, 0, 1, false, true, 3, 2, 2024, 1,
                                              {}, {}, {}));
        const LetturaScadenze l = LeggiScadenze(testsupport::readBytes(registro()), 2024);
        ASSERT_EQ(l.lista.size(), 1u);
        EXPECT_EQ(l.lista[0].Rd, base::ChiaveData31(30, 4, 2024));
        EXPECT_DOUBLE_EQ(l.lista[0].IMPORTO, 200);
    }
}

TEST_F(RegistriScadenze, SaleInstalmentsTakeTheDocumentTypeWithoutTheSetting)
{
    // Sale instalments get type "E." plus the document number, with no setting changed in this
    // test.
    ASSERT_TRUE(AggiungiScadenzeDocumento(u"2|01/03/2024|5|01/04/2024|5|"_s, u"R"_s, u"15"_s, 0, 9,
                                          false, true, 3, 2, 2024, 2, {}, {}, u" PN"_s));
    const LetturaScadenze l = LeggiScadenze(testsupport::readBytes(registro()), 2024);
    ASSERT_EQ(l.lista.size(), 2u);
    EXPECT_EQ(l.lista[0].TIPOSC, u"E.15"_s);
    EXPECT_EQ(l.lista[0].IMPORTO, 10);
    EXPECT_EQ(l.lista[0].Annotz, u"1/2 F 15 del 03/02/2024 R PN"_s);
}

TEST_F(RegistriScadenze, AFullDiskDuringAnAppendLeavesTheRegisterAsItWas)
{
    // One entry is written first, so the child's append starts from an existing register.
    ASSERT_TRUE(AggiungiScadenza(u"A"_s, u"1"_s, {}, 0, 1, 1, 1, false, true, 1, 5, 2024, 1, 1,
                                 2024, 10, {}));
    const QByteArray prima = testsupport::readBytes(registro());
    const testsupport::ChildOutcome c = testsupport::runInChild(
        [](QByteArray& report) {
            report = AggiungiScadenza(u"B"_s, u"2"_s, {}, 0, 1, 1, 1, false, true, 1, 5, 2024, 1, 1,
                                      2024, 10, {})
                         ? "ok"
                         : "fallito";
            return 0;
        },
        rlim_t(prima.size() + 10));
    ASSERT_TRUE(c.exited);
    EXPECT_EQ(c.report, "fallito");
    // The failed append leaves the file byte for byte as before, with no partial entry.
    EXPECT_EQ(testsupport::readBytes(registro()), prima);
}

// Issue 69: a new register was created by the append of its first lines, so undoing that
// append took its version line too and left the lines others appended since without it.
TEST_F(RegistriScadenze, Issue69_ANewRegisterIsWrittenEmptyBeforeItsFirstLinesAreAppended)
{
    std::vector<QByteArray> accodati;
    std::vector<QByteArray> prima;
    {
        // The watch sees each append's path and bytes before it happens, records the file's
        // contents at that moment and lets the append proceed.
        const platform::AppendWatch watch([&](const QString& p, QByteArrayView b) {
            accodati.push_back(b.toByteArray());
            prima.push_back(testsupport::readBytes(p));
            return platform::Result::success();
        });
        ASSERT_TRUE(AggiungiScadenza(u"A"_s, u"1"_s, {}, 0, 1, 1, 1, false, true, 1, 5, 2024, 1, 1,
                                     2024, 10, {}));
    }
    ASSERT_EQ(accodati.size(), 1u);
    // Before the single append, the new file already held its "311" line, so undoing the append
    // leaves a valid empty register.
    EXPECT_EQ(prima.front(), "311\r\n");
    EXPECT_EQ(testsupport::readBytes(registro()), "311\r\n" + accodati.front());
    EXPECT_EQ(LeggiScadenze(testsupport::readBytes(registro()), 2024).lista.size(), 1u);

    // Lines that cannot follow leave no register behind.
    QFile::remove(registro());
    // With an 8-byte limit the marker fits but the entry lines do not, and the new file must not
    // remain.
    const testsupport::ChildOutcome c = testsupport::runInChild(
        [](QByteArray& report) {
            report = AggiungiScadenza(u"B"_s, u"2"_s, {}, 0, 1, 1, 1, false, true, 1, 5, 2024, 1, 1,
                                      2024, 10, {})
                         ? "ok"
                         : "fallito";
            return 0;
        },
        rlim_t(8));
    ASSERT_TRUE(c.exited);
    EXPECT_EQ(c.report, "fallito");
    EXPECT_FALSE(QFile::exists(registro()));
}

// Issue 79: the appended instalments were never synced, so a power cut even after the
// append had returned lost them, and one during it left an instalment torn in half. Now a
// cut anywhere leaves the register old or new once it is opened again, and new once the
// append has returned; so does a cut in a save of the whole register.
TEST_F(RegistriScadenze, Issue79_APowerCutLeavesTheRegisterOldOrNewAndNewOnceTheAppendReturned)
{
    ASSERT_TRUE(AggiungiScadenza(u"A"_s, u"1"_s, {}, 0, 1, 1, 1, false, true, 1, 5, 2024, 1, 1,
                                 2024, 10, {}));
    ASSERT_TRUE(AggiungiScadenza(u"B"_s, u"2"_s, {}, 0, 1, 1, 1, false, true, 1, 6, 2024, 1, 1,
                                 2024, 20, {}));
    // Reloads register 1 and lists each entry as the last word of its description and its amount,
    // for example "A:10".
    const auto annotazioni = []() {
        ImpostaScadenzario(1);
        CaricaScadenze();
        QStringList out;
        for (const RecGSCA& v : statoScadenze().ListaScadenze)
            out << v.Annotz.section(u' ', -1) + u':' + QString::number(v.IMPORTO);
        return out;
    };
    const QStringList vecchio = annotazioni();
    ASSERT_EQ(vecchio, (QStringList{u"A:10"_s, u"B:20"_s}));
    int dischi = 0;
    // Lines long enough to cross the disk's 512-byte blocks.
    const QString lungo = QString(300, u'x') + u" C"_s;
    QStringList nuovo;
    {
        // Records the disk writes under the test folder until stop, so each possible cut point can
        // be replayed.
        platform::PowerLoss corrente({m_dir.path()});
        ASSERT_TRUE(AggiungiScadenzeDocumento(u"3|01/07/2024|1|01/08/2024|2|01/09/2024|3|"_s, lungo,
                                              u"3"_s, 0, 1, false, true, 1, 6, 2024, 1, QString(),
                                              QString(), QString()));
        // Notes the point where the append has returned; any cut after it must show the new
        // register.
        corrente.note(u"accodate"_s);
        corrente.stop();
        nuovo = annotazioni();
        ASSERT_EQ(nuovo.size(), 5);
        // Each replayed disk must read as the new register, or as the old one only if cut before
        // the note. It must never read as damaged. A non-empty string reports a failure.
        dischi += testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut& d) {
            const QStringList ora = annotazioni();
            if (ora != nuovo && (ora != vecchio || d.notes.contains(u"accodate"_s)))
                return u"register: "_s + ora.join(u' ');
            if (LeggiScadenze(testsupport::readBytes(registro()), 2024).datiErrati)
                return u"register damaged"_s;
            return QString();
        });
    }
    {
        // A whole-register save that drops the first entry: any cut must give either the
        // five-entry register or the saved four.
        platform::PowerLoss corrente({m_dir.path()});
        ImpostaScadenzario(1);
        CaricaScadenze();
        statoScadenze().ListaScadenze.erase(statoScadenze().ListaScadenze.begin());
        ASSERT_TRUE(SalvaScadenze().ok);
        corrente.stop();
        const QStringList salvato = annotazioni();
        ASSERT_EQ(salvato.size(), 4);
        dischi += testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut&) {
            const QStringList ora = annotazioni();
            if (ora != nuovo && ora != salvato)
                return u"register: "_s + ora.join(u' ');
            return QString();
        });
    }
    {
        // A register emptied and saved is gone once the save returned.
        platform::PowerLoss corrente({m_dir.path()});
        ImpostaScadenzario(1);
        statoScadenze().ListaScadenze.clear();
        ASSERT_TRUE(SalvaScadenze().ok);
        corrente.note(u"svuotato"_s);
        corrente.stop();
        // Once a cut falls after the note, the register file must not exist.
        dischi += testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut& d) {
            if (d.notes.contains(u"svuotato"_s) && QFile::exists(registro()))
                return u"the emptied register is back"_s;
            return QString();
        });
    }
    // The count of replayed disks is recorded, and needing more than 8 shows the cuts were
    // exercised.
    RecordProperty("dischi", dischi);
    EXPECT_GT(dischi, 8);
}

TEST_F(RegistriScadenze, RegisterListReadsEveryVersion)
{
    // Layout 312 gives each register a code, description, notice flag, days before, days after and
    // user.
    const LetturaScadenzari v312 = LeggiScadenzari(
        righe({"312", "1", "Clienti", "1", "5", "2", "3", "2", "Fornitori", "0", "0", "0", "0"}));
    ASSERT_EQ(v312.lista.size(), 2u);
    EXPECT_EQ(v312.lista[0].Descr, u"Clienti"_s);
    EXPECT_TRUE(v312.lista[0].AvvisoOk);
    EXPECT_EQ(v312.lista[0].ggPrima, 5);
    EXPECT_EQ(v312.lista[0].Utente, 3);
    EXPECT_EQ(ScriviScadenzari(v312.lista), righe({"312", "1", "Clienti", "1", "5", "2", "3", "2",
                                                   "Fornitori", "0", "0", "0", "0"}));
    // Layout 333 has no user line, so the user reads as 0.
    const LetturaScadenzari v333 = LeggiScadenzari(righe({"333", "4", "Banca", "0", "1", "2"}));
    ASSERT_EQ(v333.lista.size(), 1u);
    EXPECT_EQ(v333.lista[0].ggDopo, 2);
    EXPECT_EQ(v333.lista[0].Utente, 0);
    // The oldest layout is code and description pairs, with notices off.
    const LetturaScadenzari vecchio = LeggiScadenzari(righe({"1", "Uno", "2", "Due"}));
    ASSERT_EQ(vecchio.lista.size(), 2u);
    EXPECT_EQ(vecchio.lista[1].Codice, 2);
    EXPECT_FALSE(vecchio.lista[1].AvvisoOk);
    // A non-numeric code line marks the data as wrong.
    EXPECT_TRUE(LeggiScadenzari(righe({"x", "Uno"})).datiErrati);
}

TEST_F(RegistriScadenze, RegisterNumbersAreClamped)
{
    // Register numbers are clamped to 1 to 9999 and written with four digits: 0 gives 0001, 12345
    // gives 9999 and 42 gives 0042.
    ImpostaScadenzario(0);
    EXPECT_EQ(statoScadenze().CodiceScadenzarioAttivo, u"0001"_s);
    EXPECT_TRUE(ImpostaScadenzario(12345).endsWith(u"GSCA9999.DAT"_s));
    ImpostaScadenzario(42);
    EXPECT_EQ(statoScadenze().CodiceScadenzarioAttivo, u"0042"_s);
    // The invoice reference is " F <number> del <dd/mm/yyyy>", with a leading space.
    EXPECT_EQ(RiferimentoFattura(u"15"_s, 3, 2, 2024), u" F 15 del 03/02/2024"_s);
}

TEST_F(RegistriScadenze, SortingByDescriptionFollowsTheSortKeyOfEveryText)
{
    // Plain, punctuated, lower-case and accented descriptions on one date, under both settings
    // of the sort filter: the order is the one the sort key routine gives.
    const QString testi[] = {u"b-2"_s, u"B1"_s, u"a b"_s,     u"àbc"_s,
                             u"ab"_s,  u"Z"_s,  u"straße"_s,  u"STRASSE"_s,
                             u"a.b"_s, u""_s,   u"1/3 F 5"_s, u"1/3 f 4"_s};
    for (const bool filtro : {false, true}) {
        SCOPED_TRACE(filtro);
        // Both settings of the sort filter must give the order ChiaveOrdinamento gives.
        base::impostazioni().FiltroOrdinamentoOk = filtro;
        std::vector<RecGSCA> lista;
        for (int giro = 0; giro < 2; ++giro)
            for (const QString& t : testi) {
                RecGSCA v;
                v.SG = std::uint16_t(giro ? 3 : 2);
                v.SM = 5;
                v.SA = 2024;
                v.Rd = base::ChiaveData31(v.SG, v.SM, v.SA);
                v.Annotz = t;
                // TIPOSC tags each entry with its creation index, so orders are compared entry by
                // entry.
                v.TIPOSC = QString::number(lista.size());
                lista.push_back(v);
            }
        // Reversed so the input is not already in date order.
        std::reverse(lista.begin(), lista.end());
        std::vector<RecGSCA> atteso = lista;
        // Reference order: a stable sort by date key, then by description key, keeping input order
        // for ties.
        std::stable_sort(atteso.begin(), atteso.end(), [](const RecGSCA& a, const RecGSCA& b) {
            if (a.Rd != b.Rd)
                return a.Rd < b.Rd;
            return base::ChiaveOrdinamento(a.Annotz) < base::ChiaveOrdinamento(b.Annotz);
        });
        OrdinaScadenze(lista);
        ASSERT_EQ(lista.size(), atteso.size());
        for (std::size_t i = 0; i < lista.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lista[i].TIPOSC, atteso[i].TIPOSC);
        }
    }
}

TEST_F(RegistriScadenze, SortingPlainTextsOfADateFollowsTheirSortKeys)
{
    // Only plain ASCII on each date: punctuation, case, prefixes, blanks and equal keys.
    const QString testi[] = {
        u"b-2"_s, u"B1"_s,      u"a b"_s,          u"ab"_s,          u"Z"_s,  u"a.b"_s,
        u""_s,    u"1/3 F 5"_s, u"1/3 f 4"_s,      u"1/3 F 45"_s,    u"-"_s,  u"AB"_s,
        u"ab "_s, u"a"_s,       u"Rossi, Mario"_s, u"rossi mario"_s, u"~x"_s, u"x~"_s};
    for (const bool filtro : {false, true}) {
        SCOPED_TRACE(filtro);
        base::impostazioni().FiltroOrdinamentoOk = filtro;
        std::vector<RecGSCA> lista;
        for (int giro = 0; giro < 3; ++giro)
            for (const QString& t : testi) {
                RecGSCA v;
                // Days cycle through 1 to 3 by (i × 7) % 3, scattering each text across three
                // dates in unsorted input.
                v.SG = std::uint16_t(1 + (lista.size() * 7) % 3);
                v.SM = 5;
                v.SA = 2024;
                v.Rd = base::ChiaveData31(v.SG, v.SM, v.SA);
                v.Annotz = t;
                v.TIPOSC = QString::number(lista.size());
                lista.push_back(v);
            }
        std::vector<RecGSCA> atteso = lista;
        std::stable_sort(atteso.begin(), atteso.end(), [](const RecGSCA& a, const RecGSCA& b) {
            if (a.Rd != b.Rd)
                return a.Rd < b.Rd;
            return base::ChiaveOrdinamento(a.Annotz) < base::ChiaveOrdinamento(b.Annotz);
        });
        OrdinaScadenze(lista);
        ASSERT_EQ(lista.size(), atteso.size());
        for (std::size_t i = 0; i < lista.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lista[i].TIPOSC, atteso[i].TIPOSC);
        }
    }
}

TEST_F(RegistriScadenze, NumberLinesReadAsTheLocaleFreeParserReadsThem)
{
    struct Caso {
        const char* riga;
        int atteso;
        bool errore;
    };
    // Spaces, leading zeros and a plus sign are accepted. A value past the int range and trailing
    // letters mark the data wrong and read as 0. An empty line reads as 0 without error.
    const Caso casi[] = {{"12", 12, false},
                         {" 7 ", 7, false},
                         {"0012", 12, false},
                         {"+5", 5, false},

                         {"999999999", 999999999, false},
                         {"1234567890", 1234567890, false},
                         {"9999999999", 0, true},
                         {"1x", 0, true},
                         {"", 0, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        const QByteArray file =
            QByteArray("311\r\n") + c.riga + "\r\n3\r\n2024\r\n1.5\r\nVoce\r\nT\r\n\r\n0\r\n\r\n";
        const LetturaScadenze l = LeggiScadenze(file, 2024);
        ASSERT_EQ(l.lista.size(), 1u);
        // The day field is 16-bit, so the expected value is clamped: 999999999 and 1234567890 both
        // give 65535.
        EXPECT_EQ(l.lista[0].SG, std::uint16_t(std::clamp(c.atteso, 0, 65535)));
        EXPECT_EQ(l.datiErrati, c.errore);
    }
}

TEST_F(RegistriScadenze, ADescriptionOfControlCharactersAloneCountsAsBlankWhenSaved)
{
    // An old-layout entry whose description line holds only control characters.
    const QByteArray file(
        "5\r\n6\r\n2024\r\n10\r\n\x01\x02\r\nLUNGO\r\n\r\n"
        "7\r\n6\r\n2024\r\n20\r\nAffitto\r\nLUNGO\r\n\r\n");
    // The first entry's description holds only control characters.
    LetturaScadenze l = LeggiScadenze(file, 2024);
    ASSERT_EQ(l.lista.size(), 2u);
    // Writing drops that entry as blank, so the rewritten register holds only "Affitto".
    const QByteArray primo = ScriviScadenze(l.lista);
    const LetturaScadenze riletta = LeggiScadenze(primo, 2024);
    ASSERT_EQ(riletta.lista.size(), 1u);
    EXPECT_EQ(riletta.lista[0].Annotz, u"Affitto"_s);
    // What a save writes reads back to the same bytes.
    EXPECT_EQ(ScriviScadenze(riletta.lista), primo);
}

TEST_F(RegistriScadenze, AYearlyTypeWithControlCharactersRollsOnAsTheSavedOneWould)
{
    // The type line carries a vertical tab before "ANNUALE"; a save writes it without.
    const QByteArray file(
        "311\r\n5\r\n6\r\n2019\r\n100\r\nAffitto\r\n\x0b"
        "ANNUALE\r\n\r\n0\r\n\r\n");
    const LetturaScadenze l = LeggiScadenze(file, 2024);
    ASSERT_EQ(l.lista.size(), 1u);
    // The vertical tab does not stop the type from counting as yearly, so the 2019 entry rolls to
    // 2024.
    EXPECT_EQ(l.lista[0].SA, 2024);
    const QByteArray primo = ScriviScadenze(l.lista);
    // Writing, reading and writing again gives the same bytes.
    EXPECT_EQ(ScriviScadenze(LeggiScadenze(primo, 2024).lista), primo);
}

// Issue 80: loading read the file into a copy and sorted into a second list, taking fresh
// memory for both. It now reads the file where it lies and sorts within the list: the
// register, its order and the grid are what they were, for an empty file too.
TEST_F(RegistriScadenze, Issue80_LoadingSortsInPlaceAndGivesTheSameRegisterAndGrid)
{
    ImpostaScadenzario(1);
    std::vector<RecGSCA> lista;
    const QString testi[] = {
        u"1/3 F 12 Rossi"_s, u"città"_s, u"2/3 F 12 Rossi"_s, u"Bianchi"_s, u"bianchi"_s,
        u"Àncora"_s,         u"z"_s};
    // 60 entries spread over five days and three months, with repeated texts, so sorting meets
    // ties and case and accent variants.
    for (int i = 0; i < 60; ++i)
        lista.push_back(voce(1 + (i * 7) % 5, 1 + (i * 5) % 3, 2024, testi[i % 7], (i % 4) * 10.5,
                             u"E."_s + QString::number(i), i % 3 == 0));
    const QByteArray byte = ScriviScadenze(lista);
    testsupport::writeBytes(registro(), byte);
    // The expected list is the written bytes read back and stably sorted by date key, then by
    // description key.
    std::vector<RecGSCA> atteso = LeggiScadenze(byte, 2024).lista;
    std::stable_sort(atteso.begin(), atteso.end(), [](const RecGSCA& a, const RecGSCA& b) {
        if (a.Rd != b.Rd)
            return a.Rd < b.Rd;
        return base::ChiaveOrdinamento(a.Annotz) < base::ChiaveOrdinamento(b.Annotz);
    });
    // Loaded twice: the second load frees the first one's entries.
    for (int volta = 0; volta < 2; ++volta) {
        CaricaScadenze();
        // Each load must give the same sorted list.
        EXPECT_EQ(statoScadenze().ListaScadenze, atteso);
    }
    EXPECT_EQ(ScriviScadenze(statoScadenze().ListaScadenze), ScriviScadenze(atteso));
    // The grid's rows, filled together, are those of each entry alone.
    const int oggi = base::ChiaveData(15, 3, 2024);
    GrigliaScadenze visibili;
    GrigliaScadenze nascoste;
    // Fills both grids for all entries at once. The visible grid has one row per entry plus
    // RigheVuoteScadenze blank rows. Each row must match what RigaDaScadenza gives for that entry
    // alone.
    RiempiGriglieScadenze(atteso, visibili, nascoste, 12, oggi);
    ASSERT_EQ(visibili.size(), atteso.size() + RigheVuoteScadenze);
    for (std::size_t i = 0; i < atteso.size(); ++i)
        EXPECT_EQ(visibili[i], RigaDaScadenza(atteso[i], 12, oggi)) << i;

    // An empty file loads as an empty register.
    testsupport::writeBytes(registro(), QByteArray());
    CaricaScadenze();
    EXPECT_TRUE(statoScadenze().ListaScadenze.empty());
}
