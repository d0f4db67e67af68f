/*
 * Tests for the cash-book sheet: a grid of rows held in shared state, edited cell by cell,
 * totalled, and saved to a month file (or an account's single-sheet file) plus a yearly totals
 * file. The SchedaTest fixture fixes today's date, writes three accounts and a codes file, and
 * opens March 2024 on account 1, so each test starts from a loaded empty sheet. Tests drive the
 * grid through ModificaCellaScheda and the row commands, then check cell text, collected messages
 * in m_rec, the modified flag and the exact bytes on disk. Most tests clear m_rec and reset
 * statoMessaggi just before the call they check, so earlier messages do not leak in.
 */
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "cashbook/importo_file.h"
#include "cashbook/scheda.h"
#include "cassa_fixture.h"
#include "support/child_process.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

using cashbook::ColAnnotazione;
using cashbook::ColCodice;
using cashbook::ColEntrate;
using cashbook::ColGiorno;
using cashbook::ColProgressivo;
using cashbook::ColUscite;

class SchedaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        // Today is pinned to 14 March 2024, so a day cell of 0 or a negative day resolves to "14"
        // in DayCellIsCheckedAndNormalised.
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        // Account 3, "Unica", is the one the tests open as a single sheet with full dates;
        // accounts 1 and 2 hold monthly sheets.
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Unica"_s});
        // Three codes in CRLF pairs: E0003 goes to income, U0001 to expenses with the bracketed
        // 500 as its default amount, and X0001 carries no amount, as the code-cell tests expect.
        writeBytes(conti(u"CodCassa.cmv"_s),
                   "E0003\r\nIncassi\r\nU0001\r\nAffitto [500]\r\nX0001\r\nNota\r\n");
        cashbook::CaricaCodici(cashbook::NomeFileCodici(), true);
        apri(3, 2024, 1);
    }

    /// Makes account n active on the month and loads the sheet.
    void apri(int mese, int anno, int n)
    {
        // The account is made active first, then the month and year, so that the codes and the
        // sheet loaded below resolve to that account and month.
        cashbook::ImpostaContoAttivoN(n, cashbook::DescrizioneContoN(n));
        cashbook::statoContoAttivo().MeseAttivo = mese;
        cashbook::statoContoAttivo().AnnoAttivo = anno;
        cashbook::CaricaCodici(cashbook::NomeFileCodici(), true);
        (void)cashbook::CaricaScheda(0);
    }

    // Row 0 is the heading row (on a single sheet its day heading reads "data"), so movement rows
    // start at 1.
    static cashbook::RigaScheda& riga(int r) { return cashbook::statoScheda().griglia[r]; }

    // Each non-null entry is typed into the column of its index, in grid order: day, code,
    // annotation, income, expenses. Typing goes through ModificaCellaScheda so completions and
    // checks run as for a user; a null QString skips that column and leaves the cell as it is.
    static void digita(int riga, const QStringList& celle)
    {
        for (int c = 0; c < celle.size(); ++c)
            if (!celle[c].isNull())
                cashbook::ModificaCellaScheda(c, riga, celle[c]);
    }

    // The text the grid holds for an accepted amount x, used as the expected cell value.
    static QString importo(double x) { return base::FormattaNumero(12, true, x); }

    // Month file for March 2024 of the account made active by apri.
    QString mese() const { return cashbook::NomeFileMese(3, 2024); }
    // Totals file of account "01" for 2024, indexed by month with index 0 unused, as
    // formatTotalsFile({0, 100, 50}, ...) fills January with 100 and February with 50.
    QString saldi() const { return cashbook::NomeFileSaldi(u"01"_s, 2024); }

    // One movement in month-file form: four CRLF lines holding the date key, the amount as
    // formatFileAmount writes it, the note, and "code|progressive".
    static QByteArray movimento(qint32 chiave, double x, const char* nota, const char* codice)
    {
        return QByteArray::number(chiave) + "\r\n" + cashbook::formatFileAmount(x) + "\r\n" + nota +
               "\r\n" + codice + "\r\n";
    }
};

TEST_F(SchedaTest, DayCellIsCheckedAndNormalised)
{
    struct Caso {
        QString testo;
        QString atteso;
        bool errore;
    };
    const std::vector<Caso> casi = {
        {u"3"_s, u"03"_s, false},      {u" 31 "_s, u"31"_s, false}, {u"0"_s, u"14"_s, false},
        {u"-4"_s, u"14"_s, false},     {u"32"_s, u"32"_s, true},    {u"4a"_s, u"4a"_s, true},
        {QString(), QString(), false},
    };
    // Day 0 and -4 both yield "14" from the pinned date; " 31 " is trimmed, "3" is padded to "03",
    // a null text comes back null with no message, and only 32 and "4a" raise "Giorno errato".
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        m_rec.clear();
        base::statoMessaggi() = {};
        EXPECT_EQ(cashbook::ControllaGiorno(c.testo), c.atteso);
        EXPECT_EQ(m_rec.texts().join(u'|').contains(u"Giorno errato"_s), c.errore);
    }
}

// A refused amount used to put the cell back, and a new row's blank cell was then saved as 0
// without a word; "12,3x" was read as 12,3 times nothing, 0. The typed text now stays in the
// cell, the totals say "Importo errato" and the save refuses to write it.
TEST_F(SchedaTest, Issue87_ARefusedAmountStaysAsTypedAndIsNeverSavedAs0)
{
    struct Caso {
        int colonna;
        QString testo;
        bool accettato;
        QString entrate;  // after the edit; the row held 100,00 of income
        QString uscite;
    };
    const std::vector<Caso> casi = {
        {ColEntrate, u"(1"_s, false, u"(1"_s, QString()},
        {ColEntrate, u"12a"_s, false, u"12a"_s, QString()},
        {ColEntrate, u"12,3x"_s, false, u"12,3x"_s, QString()},
        {ColEntrate, u" 12* "_s, false, u"12*"_s, QString()},
        {ColEntrate, u"7-"_s, false, u"7-"_s, QString()},
        {ColEntrate, u"250"_s, true, importo(250), QString()},
        {ColEntrate, u"200+10%"_s, true, importo(220), QString()},
        {ColEntrate, u"1/3"_s, true, importo(1.0 / 3), QString()},
        {ColEntrate, u"5+"_s, true, importo(5000), QString()},
        {ColEntrate, u" "_s, true, QString(), QString()},
    };
    // Each case starts from a removed month file and a reopened sheet, so the save below shows
    // whether it wrote anything. "5+" is expected as 5000, "200+10%" as 220 and "1/3" as a third;
    // a blank cell is accepted and emptied.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        QFile::remove(mese());
        apri(3, 2024, 1);
        riga(1) = {u"05"_s, u"E0003"_s, u"a"_s, u"100,00"_s, QString(), u"7"_s};
        // The flag is cleared so the check below shows the edit sets it even when the text is
        // refused.
        cashbook::statoScheda().modificata = false;
        m_rec.clear();
        base::statoMessaggi() = {};
        EXPECT_EQ(cashbook::ModificaCellaScheda(c.colonna, 1, c.testo), c.accettato);
        EXPECT_EQ(riga(1)[ColEntrate], c.entrate);
        EXPECT_EQ(riga(1)[ColUscite], c.uscite);
        EXPECT_TRUE(cashbook::statoScheda().modificata);
        const QString errore = u"Errore: Valore numerico errato ("_s + c.testo.trimmed() + u')';
        EXPECT_EQ(m_rec.texts(), c.accettato ? QStringList() : QStringList{errore});

        m_rec.clear();
        base::statoMessaggi() = {};
        // With the limit at row 1, a refused cell counts as 0 and raises "Importo errato" once; an
        // accepted cell counts as its own text read back by TestoInNumero.
        const double contate = cashbook::CalcolaTotaliScheda(1).entrateMese;
        EXPECT_EQ(m_rec.texts(),
                  c.accettato ? QStringList() : QStringList{u"Errore: Importo errato"_s});
        EXPECT_EQ(contate, c.accettato ? base::TestoInNumero(riga(1)[ColEntrate], 12) : 0.0);

        m_rec.clear();
        base::statoMessaggi() = {};
        // A refused cell stops the save: no month file appears and the sheet stays modified.
        const cashbook::EsitoSalvataggioScheda e = cashbook::salvaScheda(cashbook::meseAttivo());
        EXPECT_EQ(e.esito.ok, c.accettato);
        EXPECT_EQ(QFileInfo::exists(mese()), c.accettato);
        EXPECT_EQ(cashbook::statoScheda().modificata, !c.accettato);
        const QStringList rifiuto{u"Errore: Dati numerici errati"_s,
                                  u"Errore: Nel salvataggio scheda"_s};
        EXPECT_EQ(m_rec.texts(), c.accettato ? QStringList() : rifiuto);
    }
}

// Issue 109: letters typed as the registration number were said by nothing, and saved as
// typed into the month file, where they read back as no number. They are said as the cell is
// left and kept for the user to mend, and the save refuses them as it refuses an amount.
TEST_F(SchedaTest, Issue109_ARegistrationNumberThatIsNoNumberIsSaidAsTheCellIsLeft)
{
    struct Caso {
        QString testo;
        bool accettato;
    };
    // Letters or inner spaces in the progressive are refused; a blank is accepted.
    const std::vector<Caso> casi = {
        {u"xyz"_s, false}, {u"12a"_s, false}, {u"1 2"_s, false}, {u"12"_s, true}, {u" "_s, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        apri(3, 2024, 1);
        riga(1) = {u"05"_s, u"E0003"_s, u"a"_s, u"100,00"_s, QString(), u"7"_s};
        m_rec.clear();
        base::statoMessaggi() = {};
        EXPECT_EQ(cashbook::ModificaCellaScheda(ColProgressivo, 1, c.testo), c.accettato);
        EXPECT_EQ(m_rec.texts(), c.accettato ? QStringList()
                                             : QStringList{u"Errore: Valore numerico errato ("_s +
                                                           c.testo.trimmed() + u')'});
        // A refused progressive stays in the cell, trimmed, for the user to mend.
        if (!c.accettato) {
            EXPECT_EQ(riga(1)[ColProgressivo], c.testo.trimmed());
        }
        // The file is removed before the save so its existence afterwards shows whether the save
        // wrote.
        QFile::remove(mese());
        m_rec.clear();
        base::statoMessaggi() = {};
        EXPECT_EQ(cashbook::salvaScheda(cashbook::meseAttivo()).esito.ok, c.accettato)
            << m_rec.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(QFileInfo::exists(mese()), c.accettato);
    }
}

// A euro/lire conversion used to turn an amount that is not a number into a blank cell (0): it
// stays as typed and is reported, the others are converted.
TEST_F(SchedaTest, Issue89_AConversionLeavesAnAmountThatIsNotANumberAsTyped)
{
    apri(3, 2024, 1);
    riga(1) = {u"05"_s, u"E0003"_s, u"a"_s, importo(1936.27), QString(), u"7"_s};
    riga(2) = {u"06"_s, u"U0001"_s, u"b"_s, QString(), u"12,3x"_s, u"8"_s};
    m_rec.clear();
    base::statoMessaggi() = {};
    // With true each amount is divided by 1936.27, so 1936,27 becomes 1; "12,3x" is left as typed,
    // reported, and the counter still moves to 1 (a false conversion moves it to -1, see
    // CommandsOnRows).
    cashbook::ConvertiImportiScheda(true);
    EXPECT_EQ(riga(1)[ColEntrate], importo(1));
    EXPECT_EQ(riga(2)[ColUscite], u"12,3x"_s);
    EXPECT_EQ(cashbook::statoScheda().conversioni, 1);
    EXPECT_EQ(m_rec.texts(), (QStringList{u"Errore: Dati numerici errati -> Importi"_s,
                                          u"Errore: Importo errato"_s}));
}

// A refused day used to put the cell back; the text now stays as typed, for the user to mend.
TEST_F(SchedaTest, Issue87_ARefusedDayIsShownAndStaysInTheCellAsTyped)
{
    struct Caso {
        int mese;
        int anno;
        int conto;
        QString testo;
        bool accettato;
        QString cella;  // after the edit; the cell held "05" (single sheet: "05/03/2024")
        QString errore;
    };
    // November 2026 has 30 days and February 2024 has 29 while February 2023 has 28; on account 3
    // the cell takes a full date and the message quotes it.
    const std::vector<Caso> casi = {
        {11, 2026, 1, u"31"_s, false, u"31"_s, u"Giorno errato"_s},
        {11, 2026, 1, u"30"_s, true, u"30"_s, QString()},
        {11, 2026, 1, u" 32"_s, false, u"32"_s, u"Giorno errato"_s},
        {11, 2026, 1, u"x"_s, false, u"x"_s, u"Giorno errato"_s},
        {2, 2024, 1, u"30"_s, false, u"30"_s, u"Giorno errato"_s},
        {2, 2024, 1, u"29"_s, true, u"29"_s, QString()},
        {2, 2023, 1, u"29"_s, false, u"29"_s, u"Giorno errato"_s},
        {3, 2024, 3, u"31/11/2026"_s, false, u"31/11/2026"_s, u"Data \"31/11/2026\" errata"_s},
        {3, 2024, 3, u"30/11/2026"_s, true, u"30/11/2026"_s, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.testo + u' ' + QString::number(c.mese)).toStdString());
        apri(c.mese, c.anno, c.conto);
        // The preset day matches the sheet kind: a bare day on a monthly sheet, a full date on the
        // single sheet.
        riga(1) = {c.conto == 3 ? u"05/03/2024"_s : u"05"_s,
                   u"E0003"_s,
                   u"a"_s,
                   u"1,00"_s,
                   QString(),
                   u"7"_s};
        cashbook::statoScheda().modificata = false;
        m_rec.clear();
        base::statoMessaggi() = {};
        EXPECT_EQ(cashbook::ModificaCellaScheda(ColGiorno, 1, c.testo), c.accettato);
        EXPECT_EQ(riga(1)[ColGiorno], c.cella);
        EXPECT_TRUE(cashbook::statoScheda().modificata);
        if (c.errore.isEmpty())
            EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        else
            EXPECT_TRUE(m_rec.texts().join(u'|').contains(c.errore))
                << m_rec.texts().join(u'|').toStdString();
    }
}

// A row read with 31 November was rewritten with date key 0 by the next save, though nobody
// touched it. It is now named when the sheet loads and written back as it was read, on a
// monthly sheet and on a single sheet alike.
TEST_F(SchedaTest, Issue87_AMovementOnADayItsMonthLacksIsKeptAsReadAndNamed)
{
    struct Caso {
        int conto;
        qint32 chiave;
        QString giorno;  // as the grid shows it
        QString messaggio;
    };
    // The date key is 35 * month + 500 * year + day, so here 385 + 1013000 = 1013385 and 31 +
    // novembre stands for 31 November 2026.
    const qint32 novembre = 35 * 11 + 500 * 2026;
    const std::vector<Caso> casi = {
        {1, 31 + novembre, u"31"_s,
         u"Errore: Giorno errato, righe mantenute come lette:\nriga 2: 31 - Trentuno"_s},
        {3, 31 + novembre, u"31/11/2026"_s,
         u"Errore: Giorno errato, righe mantenute come lette:\nriga 2: 31/11/2026 - Trentuno"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.conto);
        const QString file =
            c.conto == 3 ? cashbook::NomeFileSchedaUnica(3) : cashbook::NomeFileMese(11, 2026);
        // Row 1 is the valid day 4 and row 2 the impossible day 31; the load message names row 2
        // with its day as shown and its note.
        const QByteArray letto = movimento(4 + novembre, 10, "Quattro", "E0003|1") +
                                 movimento(c.chiave, 20, "Trentuno", "E0003|2");
        writeBytes(file, letto);
        m_rec.clear();
        base::statoMessaggi() = {};
        apri(11, 2026, c.conto);
        EXPECT_EQ(m_rec.texts(), QStringList{c.messaggio});
        EXPECT_EQ(riga(2)[ColGiorno], c.giorno);
        // Another row is changed and the sheet saved: the row keeps its date key.
        m_rec.clear();
        // Only row 1 changes; the save must write row 2 back with its read key 31 + novembre.
        EXPECT_TRUE(cashbook::ModificaCellaScheda(ColAnnotazione, 1, u"Quattro bis"_s));
        ASSERT_TRUE(cashbook::SalvaScheda(0).ok);
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        EXPECT_EQ(readBytes(file), movimento(4 + novembre, 10, "Quattro bis", "E0003|1") +
                                       movimento(c.chiave, 20, "Trentuno", "E0003|2"));
    }
}

// Was "saved as a bad day" (date key 0), then written as it stands: a day the month lacks that
// was not read so (typed, or put in the cell otherwise) now stops the save, as a bad amount
// does, and the month file stays as it was.
TEST_F(SchedaTest, Issue97_ADayTheMonthLacksThatWasNotReadSoIsNeverWritten)
{
    struct Caso {
        int conto;
        QString giorno;
    };
    for (const Caso& c : {Caso{1, u"31"_s}, Caso{3, u"31/11/2026"_s}}) {
        SCOPED_TRACE(c.conto);
        apri(11, 2026, c.conto);
        const QString file =
            c.conto == 3 ? cashbook::NomeFileSchedaUnica(3) : cashbook::NomeFileMese(11, 2026);
        // One movement on 4 November 2026, loaded as row 1 by the second apri.
        const QByteArray prima = movimento(4 + 35 * 11 + 500 * 2026, 1, "a", "E0003|8");
        writeBytes(file, prima);
        apri(11, 2026, c.conto);
        // Day 31 is put in row 2 directly, not read from the file, so the save must refuse it.
        riga(2) = {c.giorno, u"E0003"_s, u"b"_s, u"2"_s, QString(), u"9"_s};
        m_rec.clear();
        base::statoMessaggi() = {};
        EXPECT_FALSE(cashbook::SalvaScheda(0).ok);
        EXPECT_EQ(m_rec.texts(),
                  (QStringList{u"Errore: data errata"_s, u"Errore: Nel salvataggio scheda"_s}));
        EXPECT_EQ(readBytes(file), prima);
    }
}

TEST_F(SchedaTest, CodeCellIsCompletedAndAmountPlacedBySide)
{
    struct Caso {
        QString codice;
        QString atteso;
        bool entrata;
        bool senzaImporto;
    };
    // Numeric codes are completed with their side prefix and "incassi" is matched by description
    // to E0003. Each case uses its own row, with 12,5 typed as an expense before the code, so the
    // code decides where the amount lands: income for E, expenses for U, nowhere for X0001.
    const std::vector<Caso> casi = {
        {u"+3"_s, u"E0003"_s, true, false},    {u"-1"_s, u"U0001"_s, false, false},
        {u"e12"_s, u"E0012"_s, true, false},   {u"u123"_s, u"U123"_s, false, false},
        {u"X0001"_s, u"X0001"_s, false, true}, {u"incassi"_s, u"E0003"_s, true, false},
    };
    int r = 1;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice.toStdString());
        digita(r, {u"2"_s, QString(), QString(), QString(), u"12,5"_s});
        cashbook::ModificaCellaScheda(ColCodice, r, c.codice);
        EXPECT_EQ(riga(r)[ColCodice], c.atteso);
        const QString atteso = importo(12.5);
        EXPECT_EQ(riga(r)[ColEntrate], c.entrata ? atteso : QString());
        EXPECT_EQ(riga(r)[ColUscite], c.entrata || c.senzaImporto ? QString() : atteso);
        ++r;
    }
}

TEST_F(SchedaTest, EmptyCodeTakesTheCodeOfTheRowAbove)
{
    // Row 4 holds U0001 and row 5 E0003 before its code is cleared; the empty code takes row 4's
    // code, not row 5's own.
    digita(4, {u"1"_s, u"-1"_s, u"affitto"_s});
    digita(5, {u"2"_s, u"+3"_s, u"x"_s});
    cashbook::ModificaCellaScheda(ColCodice, 5, QString());
    EXPECT_EQ(riga(5)[ColCodice], u"U0001"_s);
}

TEST_F(SchedaTest, DittoShortcutsCopyCells)
{
    digita(1, {u"1"_s, u"+3"_s, u"primo"_s});
    digita(2, {u"2"_s, u"-1"_s, u"secondo"_s});
    // "+" copies the annotation of the row above (row 2), "++1" copies row 1, and plain text is
    // trimmed with the tab dropped, so "  a\tb  " becomes "ab".
    cashbook::ModificaCellaScheda(ColAnnotazione, 3, u"+"_s);
    EXPECT_EQ(riga(3)[ColAnnotazione], u"secondo"_s);
    cashbook::ModificaCellaScheda(ColAnnotazione, 4, u"++1"_s);
    EXPECT_EQ(riga(4)[ColAnnotazione], u"primo"_s);
    cashbook::ModificaCellaScheda(ColAnnotazione, 5, u"  a\tb  "_s);
    EXPECT_EQ(riga(5)[ColAnnotazione], u"ab"_s);
}

// Issue 109: a shortcut that names no row emptied the cell, and what was typed was lost without
// a word; "+" on the first row went too. Only a row the grid has is copied.
TEST_F(SchedaTest, Issue109_AShortcutThatNamesNoRowKeepsWhatWasTyped)
{
    digita(1, {u"1"_s, u"+3"_s, u"A"_s});
    digita(2, {u"2"_s, u"-1"_s, u"B"_s});
    struct Caso {
        int riga;
        QString digitato, atteso;
    };
    // "+" on row 1 has no movement row above and stays as typed; "++2" and "2++" both copy row 2;
    // a row past the grid or a non-number stays as typed. "++" alone yields "Annotazione", the
    // annotation heading of row 0.
    const std::vector<Caso> casi = {
        {1, u"+"_s, u"+"_s},
        {3, u"++2"_s, u"B"_s},
        {3, u"2++"_s, u"B"_s},
        {3, u"++999"_s, u"++999"_s},
        {3, u"++999 nota"_s, u"++999 nota"_s},
        {3, u"++abc"_s, u"++abc"_s},
        {3, u"++"_s, u"Annotazione"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        cashbook::ModificaCellaScheda(ColAnnotazione, c.riga, c.digitato);
        EXPECT_EQ(riga(c.riga)[ColAnnotazione], c.atteso);
    }
}

TEST_F(SchedaTest, FilledRowsGetProgressivesOnce)
{
    // The counter gives the next progressive: a row takes one once it has a day and a code.
    base::statoRoutineVarie().NumProgrPN = 70;
    digita(1, {u"1"_s, u"+3"_s});
    EXPECT_EQ(riga(1)[ColProgressivo], u"70"_s);
    // A later edit of the same row keeps its progressive 70; a row with only a day gets none.
    digita(1, {QString(), QString(), u"nota"_s});
    EXPECT_EQ(riga(1)[ColProgressivo], u"70"_s);
    digita(2, {u"2"_s});
    EXPECT_TRUE(riga(2)[ColProgressivo].isEmpty());
    EXPECT_TRUE(cashbook::statoScheda().modificata);
}

TEST_F(SchedaTest, EnterMovesByTheRowSide)
{
    digita(1, {u"1"_s, u"+3"_s});
    digita(2, {u"1"_s, u"-1"_s});
    struct Caso {
        int riga;
        int colonna;
        bool salta;
        int colonnaAttesa;
        int rigaAttesa;
    };
    // Row 1 is an income row (E0003) and row 2 an expense row (U0001). From the annotation, an
    // income row goes to income (column 3) and an expense row skips to expenses (column 4); the
    // row's last amount cell wraps to column 0 of the next row. With saltaAnnotazione, column 1
    // skips the annotation: to 4 on the expense row, to 3 on the income row.
    const std::vector<Caso> casi = {
        {1, 0, false, 1, 1}, {1, 1, false, 2, 1}, {1, 2, false, 3, 1}, {1, 3, false, 0, 2},
        {2, 2, false, 4, 2}, {2, 4, false, 0, 3}, {2, 1, true, 4, 2},  {1, 1, true, 3, 1},
    };
    for (const Caso& c : casi) {
        // Traced as row * 10 + column, so 13 is row 1, column 3.
        SCOPED_TRACE(c.riga * 10 + c.colonna);
        cashbook::statoScheda().opzioni.saltaAnnotazione = c.salta;
        int col = c.colonna;
        int r = c.riga;
        cashbook::CellaSuccessivaInvio(col, r);
        EXPECT_EQ(col, c.colonnaAttesa);
        EXPECT_EQ(r, c.rigaAttesa);
    }
}

TEST_F(SchedaTest, SavingWritesMonthAndTotalsFilesByteForByte)
{
    // January holds 100 income and 10 expenses, February 50 and 5; March is empty before the save.
    writeBytes(saldi(), cashbook::formatTotalsFile({0, 100, 50}, {0, 10, 5}));
    apri(3, 2024, 1);
    base::statoRoutineVarie().NumProgrPN = 1000;
    digita(1, {u"5"_s, u"+3"_s, u"Incasso fattura"_s, u"1250,5"_s});
    digita(2, {u"6"_s, u"-1"_s, QString(), QString(), QString()});  // Affitto [500]
    // Fills row 2's amount from the code's bracketed 500; its annotation stays empty in the saved
    // bytes.
    cashbook::AggiornaRigaScheda(2, true);
    digita(3, {u"7"_s, u"x"_s, u"commento"_s, QString(), u"3"_s});
    ASSERT_TRUE(cashbook::SalvaScheda(0).ok);

    // Key of day 0 of March 2024: 105 + 1012000 = 1012105, so day 5 is 1012110.
    const qint32 base = 35 * 3 + 500 * 2024;
    // Progressives run 1000, 1001, 1002 from the counter; the X0001 row is written with amount 0
    // though 3 was typed as an expense.
    const QByteArray atteso = movimento(base + 5, 1250.5, "Incasso fattura", "E0003|1000") +
                              movimento(base + 6, 500, "", "U0001|1001") +
                              movimento(base + 7, 0, "commento", "X0001|1002");
    EXPECT_EQ(readBytes(mese()), atteso);
    // Only March changes: 1250.5 of income and 500 of expenses join the earlier months.
    cashbook::SaldiMesi e{0, 100, 50, 1250.5};
    cashbook::SaldiMesi u{0, 10, 5, 500};
    EXPECT_EQ(readBytes(saldi()), cashbook::formatTotalsFile(e, u));
    EXPECT_FALSE(cashbook::statoScheda().modificata);

    // Reopened, the sheet shows the same rows and totals.
    cashbook::statoScheda() = {};
    apri(3, 2024, 1);
    EXPECT_EQ(riga(1)[ColGiorno], u"05"_s);
    EXPECT_EQ(riga(1)[ColEntrate], importo(1250.5));
    EXPECT_EQ(riga(2)[ColUscite], importo(500));
    EXPECT_EQ(riga(3)[ColCodice], u"X0001"_s);
    EXPECT_EQ(cashbook::statoScheda().righeCaricate, 3);
    const cashbook::TotaliScheda& t = cashbook::statoScheda().totali;
    EXPECT_DOUBLE_EQ(t.entrateMese, 1250.5);
    EXPECT_DOUBLE_EQ(t.usciteMese, 500);
    // Previous months sum to 100 + 50 = 150 income and 10 + 5 = 15 expenses; the total balance is
    // 1400.5 - 515 = 885.5.
    EXPECT_DOUBLE_EQ(t.entratePrecedenti, 150);
    EXPECT_DOUBLE_EQ(t.uscitePrecedenti, 15);
    EXPECT_DOUBLE_EQ(t.saldoTotale(), 1400.5 - 515);

    // Loading and saving again gives the same bytes.
    ASSERT_TRUE(cashbook::SalvaScheda(0).ok);
    EXPECT_EQ(readBytes(mese()), atteso);
}

// A day that cannot be written (35, "4a", a single sheet's unreadable date) used to be saved
// as date key 0 with "data errata" shown after the save: the save now refuses and says so,
// and the month file stays as it was.
TEST_F(SchedaTest, Issue87_ABadDayStopsTheSaveAndIsNeverWrittenAsKey0)
{
    struct Caso {
        int conto;
        QString giorno;
        QStringList messaggi;
    };
    // Day 35 and an impossible full date report "data errata"; "4a" reports "Dati numerici errati"
    // instead.
    const std::vector<Caso> casi = {
        {1, u"35"_s, {u"Errore: data errata"_s, u"Errore: Nel salvataggio scheda"_s}},
        {1, u"4a"_s, {u"Errore: Dati numerici errati"_s, u"Errore: Nel salvataggio scheda"_s}},
        {3, u"32/13/2024"_s, {u"Errore: data errata"_s, u"Errore: Nel salvataggio scheda"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.giorno.toStdString());
        const QString file = c.conto == 3 ? cashbook::NomeFileSchedaUnica(3) : mese();
        // Key 1012106, 1 March 2024, loaded as row 1.
        const QByteArray prima = movimento(1 + 105 + 1012000, 1, "prima", "E0003|1");
        writeBytes(file, prima);
        apri(3, 2024, c.conto);
        digita(2, {c.conto == 3 ? u"06/03/2024"_s : u"6"_s, u"+3"_s, u"c"_s, u"3"_s});
        riga(3) = {c.giorno, u"E0003"_s, u"b"_s, u"2"_s, QString(), u"9"_s};
        m_rec.clear();
        base::statoMessaggi() = {};
        EXPECT_FALSE(cashbook::SalvaScheda(0).ok);
        EXPECT_EQ(m_rec.texts(), c.messaggi);
        EXPECT_EQ(readBytes(file), prima);
        EXPECT_TRUE(cashbook::statoScheda().modificata);
        // Mended, the sheet saves.
        riga(3)[ColGiorno] = c.conto == 3 ? u"07/03/2024"_s : u"07"_s;
        ASSERT_TRUE(cashbook::SalvaScheda(0).ok);
        EXPECT_EQ(readBytes(file).count("\r\n"), 12);
    }
}

TEST_F(SchedaTest, RowsAfterTheLastDayOrCodeAreNotSaved)
{
    digita(1, {u"4"_s, u"+3"_s, u"a"_s, u"1"_s});
    // Row 2 has only an annotation, so the last saved row is 1 and that text never reaches the
    // file.
    riga(2)[ColAnnotazione] = u"solo annotazione"_s;
    EXPECT_EQ(cashbook::UltimaRigaScheda(), 1);
    ASSERT_TRUE(cashbook::SalvaScheda(0).ok);
    EXPECT_FALSE(readBytes(mese()).contains("solo annotazione"));
}

TEST_F(SchedaTest, SavingAnEmptySheetDeletesTheMonthFileAndZeroesTheMonth)
{
    writeBytes(mese(), movimento(1012110, 10, "x", "E0003|5"));
    // March holds 10 of income before the save; emptied, the save deletes the month file and
    // writes March back as 0, leaving January and February as they were.
    writeBytes(saldi(), cashbook::formatTotalsFile({0, 1, 2, 10}, {0, 3, 4, 0}));
    apri(3, 2024, 1);
    cashbook::CancellaTutteLeRighe();
    ASSERT_TRUE(cashbook::SalvaScheda(0).ok);
    EXPECT_FALSE(QFileInfo::exists(mese()));
    EXPECT_EQ(readBytes(saldi()), cashbook::formatTotalsFile({0, 1, 2, 0}, {0, 3, 4, 0}));
}

TEST_F(SchedaTest, TotalsStopAtTheLimitRowAndReportBadAmounts)
{
    digita(1, {u"1"_s, u"+3"_s, u"a"_s, u"10"_s});
    digita(2, {u"2"_s, u"-1"_s, u"b"_s, QString(), u"4"_s});
    digita(3, {u"3"_s, u"+3"_s, u"c"_s, u"100"_s});
    // The limit row is included: rows 1 and 2 give 10 - 4 = 6, and row 3's 100 is left out.
    cashbook::TotaliScheda t = cashbook::CalcolaTotaliScheda(2);
    EXPECT_DOUBLE_EQ(t.entrateMese, 10);
    EXPECT_DOUBLE_EQ(t.usciteMese, 4);
    EXPECT_DOUBLE_EQ(t.saldoMese(), 6);
    riga(2)[ColUscite] = u"abc"_s;
    m_rec.clear();
    // Row 2's expense "abc" counts as 0 and is reported once, so income is 10 + 100 = 110 and
    // expenses 0.
    t = cashbook::CalcolaTotaliScheda(3);
    EXPECT_DOUBLE_EQ(t.entrateMese, 110);
    EXPECT_DOUBLE_EQ(t.usciteMese, 0);
    EXPECT_EQ(m_rec.texts().filter(u"Importo errato"_s).size(), 1);
}

TEST_F(SchedaTest, DescriptionFillsAnnotationAndBracketAmount)
{
    // With this option the description, less its bracketed amount, fills the annotation, and the
    // bracketed 500 fills the expense cell.
    cashbook::statoScheda().opzioni.descrizioneInAnnotazione = true;
    riga(1)[ColCodice] = u"U0001"_s;
    EXPECT_EQ(cashbook::AggiornaRigaScheda(1, false), u"Affitto [500]"_s);
    EXPECT_EQ(riga(1)[ColAnnotazione], u"Affitto"_s);
    EXPECT_EQ(riga(1)[ColUscite], importo(500));
    riga(2)[ColCodice] = u"U0001"_s;
    // An amount already in the row is kept rather than replaced by the default 500.
    riga(2)[ColUscite] = importo(7);
    cashbook::AggiornaRigaScheda(2, false);
    EXPECT_EQ(riga(2)[ColUscite], importo(7));
}

TEST_F(SchedaTest, SingleSheetUsesFullDatesAndNoPreviousTotals)
{
    apri(3, 2024, 3);
    ASSERT_TRUE(cashbook::statoContoAttivo().SchedaUnicaOk);
    EXPECT_EQ(cashbook::statoScheda().griglia[0][ColGiorno], u"data"_s);
    digita(1, {u"05/02/2023"_s, u"+3"_s, u"a"_s, u"1"_s});
    ASSERT_TRUE(cashbook::SalvaScheda(0).ok);
    // Key for 5 February 2023: 5 + 35 * 2 + 500 * 2023.
    EXPECT_TRUE(readBytes(cashbook::NomeFileSchedaUnica(3))
                    .startsWith(QByteArray::number(5 + 70 + 500 * 2023) + "\r\n"));
    cashbook::statoScheda() = {};
    apri(3, 2024, 3);
    EXPECT_EQ(riga(1)[ColGiorno], u"05/02/2023"_s);
    // A single sheet has no earlier months, so previous income stays 0.
    EXPECT_DOUBLE_EQ(cashbook::statoScheda().totali.entratePrecedenti, 0);
}

// Rows already saved are read-only under RegistrazioniBloccate: a save may add rows but
// never change or drop a saved movement.
TEST_F(SchedaTest, LockedRegistrationsCannotChangeOrDisappearOnSave)
{
    // Two saved movements, 5 and 6 March 2024, with progressives 5 and 6.
    const QByteArray salvato =
        movimento(1012110, 10, "a", "E0003|5") + movimento(1012111, 4, "b", "U0001|6");
    struct Caso {
        const char* nome;
        std::function<void()> modifica;
        bool accettato;
    };
    // Adding a row and reordering saved rows are accepted; changing an amount or a progressive and
    // deleting one row or all rows are refused, with the file untouched and a message shown.
    const std::vector<Caso> casi = {
        {"new row",
         [] {
             digita(3, {u"9"_s, u"+3"_s, u"c"_s, u"1"_s});
         },
         true},
        {"rows sorted", [] { std::swap(riga(1), riga(2)); }, true},
        {"amount changed", [] { riga(1)[ColEntrate] = importo(11); }, false},
        {"row deleted", [] { cashbook::CancellaRigaScheda(2); }, false},
        {"all rows deleted", [] { cashbook::CancellaTutteLeRighe(); }, false},
        {"progressive changed", [] { riga(2)[ColProgressivo] = u"77"_s; }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeBytes(mese(), salvato);
        // State is reset for each case so edits of the previous case do not carry over, then the
        // lock is set before loading.
        cashbook::statoScheda() = {};
        cashbook::statoScheda().registrazioniBloccate = true;
        apri(3, 2024, 1);
        // Row 2 came from the file and is locked; row 3 is empty and free.
        EXPECT_TRUE(cashbook::RigaBloccata(2));
        EXPECT_FALSE(cashbook::RigaBloccata(3));
        c.modifica();
        m_rec.clear();
        base::statoMessaggi() = {};
        EXPECT_EQ(cashbook::SalvaScheda(0).ok, c.accettato);
        if (!c.accettato) {
            EXPECT_EQ(readBytes(mese()), salvato);
            EXPECT_FALSE(m_rec.texts().isEmpty());
        }
    }
}

TEST_F(SchedaTest, CommandsOnRows)
{
    // The income typed as -5 is turned into 5 by InvertiImportiNegativi, and the false conversion
    // then multiplies it by 1936.27.
    digita(1, {u"1"_s, u"+3"_s, u"nota"_s, u"-5"_s});
    cashbook::InserisciPrefisso(1, u"<S>"_s);
    EXPECT_EQ(riga(1)[ColAnnotazione], u"<S> nota"_s);
    cashbook::TogliPrefisso(1, u"<S>"_s);
    EXPECT_EQ(riga(1)[ColAnnotazione], u"nota"_s);
    cashbook::RiportaDescrizione(1, u"Incassi [12]"_s);
    // The description is appended after three spaces without its bracketed amount.
    EXPECT_EQ(riga(1)[ColAnnotazione], u"nota   Incassi"_s);
    cashbook::InvertiImportiNegativi(1);
    EXPECT_EQ(riga(1)[ColEntrate], importo(5));
    cashbook::ConvertiImportiScheda(false);
    EXPECT_EQ(riga(1)[ColEntrate], importo(5 * 1936.27));
    EXPECT_EQ(cashbook::statoScheda().conversioni, -1);
}

TEST_F(SchedaTest, CaptionNamesMonthYearAndAccount)
{
    EXPECT_EQ(cashbook::TitoloScheda(), u"Scheda di Marzo 2024 - Cassa"_s);
    apri(3, 2024, 3);
    EXPECT_EQ(cashbook::TitoloScheda(), u"Scheda - Unica"_s);
}

TEST_F(SchedaTest, FolderOfARowNeedsDayCodeAndProgressive)
{
    struct Caso {
        QString giorno, codice, progressivo;
        bool cartella;
    };
    // A row has a folder only with a day, a non-blank code and a progressive; the heading row 0
    // and a row far past the grid have none.
    const std::vector<Caso> casi = {{u"05"_s, u"E0003"_s, u"12"_s, true},
                                    {QString(), u"E0003"_s, u"12"_s, false},
                                    {u"05"_s, u" "_s, u"12"_s, false},
                                    {u"05"_s, u"E0003"_s, QString(), false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.giorno + u'|' + c.codice + u'|' + c.progressivo).toStdString());
        riga(1) = {c.giorno, c.codice, u"nota"_s, QString(), QString(), c.progressivo};
        EXPECT_EQ(cashbook::RigaConCartella(1), c.cartella);
    }
    EXPECT_FALSE(cashbook::RigaConCartella(0));
    EXPECT_FALSE(cashbook::RigaConCartella(100000));
}

}  // namespace

// A month file read only in part loads what precedes the bad line; saving the sheet then
// would drop the rest of the file.
TEST_F(SchedaTest, PartlyReadMonthFileIsNeverWrittenBack)
{
    // The "abc" line cannot be read as a movement, so only "prima" loads and "dopo" stays only in
    // the file.
    const QByteArray contenuto = movimento(1012110, 10, "prima", "E0003|5") + "abc\r\n" +
                                 movimento(1012111, 20, "dopo", "U0001|6");
    const QByteArray totali = cashbook::formatTotalsFile({0, 1, 2, 10}, {0, 3, 4, 20});
    writeBytes(mese(), contenuto);
    writeBytes(saldi(), totali);
    apri(3, 2024, 1);
    ASSERT_EQ(riga(1)[ColAnnotazione], u"prima"_s);
    m_rec.clear();
    // The save is refused so the unread tail of the file and the totals survive.
    EXPECT_FALSE(cashbook::SalvaScheda(0).ok);
    EXPECT_EQ(readBytes(mese()), contenuto);
    EXPECT_EQ(readBytes(saldi()), totali);
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"Nel salvataggio scheda"_s));

    // Emptied, it still does not delete the file.
    cashbook::CancellaTutteLeRighe();
    // An emptied sheet would normally delete the month file; here the file is kept because it was
    // read only in part.
    EXPECT_FALSE(cashbook::SalvaScheda(0).ok);
    EXPECT_EQ(readBytes(mese()), contenuto);
}

// The totals in memory are shared: whatever another part loaded meanwhile, the sheet
// replaces only its own month in its own account's totals file.
TEST_F(SchedaTest, SaveKeepsTheOtherMonthsOfItsOwnTotalsFile)
{
    writeBytes(saldi(), cashbook::formatTotalsFile({0, 100, 50}, {0, 10, 5}));
    writeBytes(cashbook::NomeFileSaldi(u"02"_s, 2024),
               cashbook::formatTotalsFile({0, 7, 7, 7, 7}, {0, 9, 9, 9, 9}));
    apri(3, 2024, 1);
    (void)cashbook::LeggiSaldi(u"02"_s, 2024);
    digita(1, {u"5"_s, u"+3"_s, u"a"_s, u"12"_s});
    ASSERT_TRUE(cashbook::SalvaScheda(0).ok);
    EXPECT_EQ(readBytes(saldi()), cashbook::formatTotalsFile({0, 100, 50, 12}, {0, 10, 5, 0}));
}

// Amounts loaded from the month file and saved again keep every cent.
TEST_F(SchedaTest, AmountsRoundTripThroughTheSheet)
{
    // Cases cover a value with no exact binary form (0.1, 0.29), a large amount, a negative one
    // and the smallest cent.
    const std::vector<double> casi = {0.1, 0.29, 1234567.89, 99999999999.99, -12.34, 0.01};
    for (double x : casi) {
        SCOPED_TRACE(x);
        const QByteArray contenuto = movimento(1012110, x, "a", "E0003|5");
        writeBytes(mese(), contenuto);
        apri(3, 2024, 1);
        ASSERT_TRUE(cashbook::SalvaScheda(0).ok);
        EXPECT_EQ(readBytes(mese()), contenuto);
    }
}

// A month file that is there but cannot be read shows an empty sheet: saving it must not
// delete the file.
TEST_F(SchedaTest, UnreadableMonthFileIsNotDeletedBySavingTheEmptySheet)
{
    // A directory stands where the month file should be, so the load finds nothing and shows an
    // empty sheet.
    ASSERT_TRUE(QDir().mkpath(mese() + u"/dentro"_s));
    apri(3, 2024, 1);
    EXPECT_EQ(cashbook::UltimaRigaScheda(), 0);
    // The save is refused rather than removing the path as an emptied month.
    EXPECT_FALSE(cashbook::SalvaScheda(0).ok);
    EXPECT_TRUE(QFileInfo::exists(mese() + u"/dentro"_s));
}

TEST_F(SchedaTest, Issue18_FullDiskSaveFailsIsShownAndKeepsMonthAndTotals)
{
    const qint32 base = 35 * 3 + 500 * 2024;
    // One movement on 2 March 2024 (key 1012105 + 2).
    const QByteArray meseVecchio = movimento(base + 2, 9, "vecchio", "E0003|7");
    const QByteArray saldiVecchi = cashbook::formatTotalsFile({0, 100, 50, 9}, {0, 10, 5});
    writeBytes(mese(), meseVecchio);
    writeBytes(saldi(), saldiVecchi);
    apri(3, 2024, 1);
    base::statoRoutineVarie().NumProgrPN = 1000;
    // Three long rows make the new month file far larger than the limit given to runInChild below,
    // so writing it fails.
    digita(2, {u"5"_s, u"+3"_s, u"Incasso fattura numero uno"_s, u"1250,5"_s});
    digita(3, {u"6"_s, u"+3"_s, u"Incasso fattura numero due"_s, u"20"_s});
    digita(4, {u"7"_s, u"+3"_s, u"Incasso fattura numero tre"_s, u"30"_s});
    m_rec.clear();
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const bool ok = cashbook::SalvaScheda(0).ok;
            report = m_rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        rlim_t(meseVecchio.size() + 40));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.report, QByteArray("Errore: Nel salvataggio scheda"));
    EXPECT_EQ(readBytes(mese()), meseVecchio);
    EXPECT_EQ(readBytes(saldi()), saldiVecchi);
    // No file with the ".ric" suffix is left beside the totals file.
    EXPECT_FALSE(QFileInfo::exists(saldi() + u".ric"_s));
}

// The transfers to and from other files are not built: their modes refuse, logged, and touch
// neither the grid nor any file.
TEST_F(SchedaTest, Issue17_TransferModesNeverTouchTheMonthFileOrTheModifiedFlag)
{
    const QByteArray contenuto = movimento(1012110, 10, "prima", "E0003|5");
    writeBytes(mese(), contenuto);
    apri(3, 2024, 1);
    digita(2, {u"6"_s, u"-1"_s, u"nuova"_s, QString(), u"3"_s});
    const std::vector<cashbook::RigaScheda> griglia = cashbook::statoScheda().griglia;
    // Mode 1 writes the sheet's clipboard file and mode 2 another named file; both report success
    // and create their file while the month file, the grid and the modified flag stay as they
    // were.
    for (int modo : {1, 2}) {
        SCOPED_TRACE(modo);
        const QString file = modo == 1 ? cashbook::NomeFileAppuntiScheda() : pn(u"altro.~29"_s);
        ASSERT_TRUE(cashbook::SalvaScheda(modo, false, false, 0, file).ok);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(readBytes(mese()), contenuto);
        EXPECT_EQ(cashbook::statoScheda().griglia, griglia);
        EXPECT_TRUE(cashbook::statoScheda().modificata);
    }
}

// Collecting the rows of a save reads the grid only: a save refused before writing leaves
// the last bad number text of the number routines as it was.
TEST_F(SchedaTest, Issue17_RefusedSaveLeavesTheLastBadNumberTextAlone)
{
    const QByteArray contenuto = movimento(1012110, 10, "prima", "E0003|5");
    writeBytes(mese(), contenuto);
    cashbook::statoScheda().registrazioniBloccate = true;
    apri(3, 2024, 1);
    // A marker text shows whether the refused saves below touch the number routines' last bad
    // text.
    base::statoNumeri().UltimoTestoErrato = u"precedente"_s;
    riga(1)[ColEntrate] = u"abc"_s;
    // Row 1's saved income is corrupted and row 2 adds a bad day and a bad expense; under the lock
    // the save is refused before any number is read.
    riga(2) = {u"3x"_s, u"U0001"_s, u"nuova"_s, QString(), u"def"_s, u"7"_s};
    EXPECT_FALSE(cashbook::SalvaScheda(0).ok);
    EXPECT_EQ(base::statoNumeri().UltimoTestoErrato, u"precedente"_s);
    EXPECT_EQ(readBytes(mese()), contenuto);

    // Unlocked, the save shows "Dati numerici errati", and still writes none of them as 0.
    cashbook::statoScheda().registrazioniBloccate = false;
    m_rec.clear();
    EXPECT_FALSE(cashbook::SalvaScheda(0).ok);
    EXPECT_EQ(m_rec.texts(), (QStringList{u"Errore: Dati numerici errati"_s,
                                          u"Errore: Nel salvataggio scheda"_s}));
    EXPECT_EQ(base::statoNumeri().UltimoTestoErrato, u"precedente"_s);
    EXPECT_EQ(readBytes(mese()), contenuto);
}

// The core form of the month save takes the rows and the month: it writes the bytes the
// global form writes for that month and returns the totals, whatever account and month are
// active, and leaves them as they were.
TEST_F(SchedaTest, SavingAMonthAsAValueReturnsItsTotalsAndLeavesTheActiveAccountAlone)
{
    const QByteArray saldiVecchi = cashbook::formatTotalsFile({0, 100, 50}, {0, 10, 5});
    writeBytes(saldi(), saldiVecchi);
    base::statoRoutineVarie().NumProgrPN = 1000;
    digita(1, {u"5"_s, u"+3"_s, u"Incasso fattura"_s, u"1250,5"_s});
    // The X0001 row's 3 is not counted, so the returned expenses are 500 only.
    digita(2, {u"6"_s, u"-1"_s, u"Affitto"_s, QString(), u"500"_s});
    digita(3, {u"7"_s, u"x"_s, u"commento"_s, QString(), u"3"_s});
    const std::vector<cashbook::RigaScheda> griglia = cashbook::statoScheda().griglia;
    const cashbook::MeseConto marzo = cashbook::meseAttivo();

    const QString file = mese();
    // The global save gives the expected bytes; the files are then put back to their old content
    // so the value form can be checked against them.
    ASSERT_TRUE(cashbook::SalvaScheda(0).ok);
    const QByteArray meseAtteso = readBytes(file);
    const QByteArray saldiAttesi = readBytes(saldi());
    QFile::remove(file);
    writeBytes(saldi(), saldiVecchi);

    // Another account and month are made active to show salvaMeseScheda writes for the month it is
    // given, not the active one.
    cashbook::ImpostaContoAttivoN(2, u"Banca"_s);
    cashbook::statoContoAttivo().MeseAttivo = 7;
    const cashbook::EsitoSalvataggioScheda e = cashbook::salvaMeseScheda(marzo, griglia);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_TRUE(e.scritto);
    EXPECT_EQ(e.righe, 3);
    EXPECT_DOUBLE_EQ(e.entrate, 1250.5);
    EXPECT_DOUBLE_EQ(e.uscite, 500);
    // The returned totals hold February's 50 from the file and March's new 1250.5 of income and
    // 500 of expenses.
    EXPECT_DOUBLE_EQ(e.saldi.entrate[2], 50);
    EXPECT_DOUBLE_EQ(e.saldi.entrate[3], 1250.5);
    EXPECT_DOUBLE_EQ(e.saldi.uscite[3], 500);
    EXPECT_EQ(readBytes(file), meseAtteso);
    EXPECT_EQ(readBytes(saldi()), saldiAttesi);
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"02"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().MeseAttivo, 7);
    EXPECT_FALSE(QFile::exists(cashbook::NomeFileMese(7, 2024)));
    EXPECT_FALSE(QFile::exists(cashbook::NomeFileSaldi(u"02"_s, 2024)));
}

// Once loaded, the sheet's days, its save and its totals follow its own account and month,
// not the active ones.
TEST_F(SchedaTest, TheOpenSheetWorksOnItsOwnAccountAndMonth)
{
    apri(3, 2024, 3);
    // After the single sheet of account 3 loads, account 1 and July are made active.
    cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
    cashbook::statoContoAttivo().MeseAttivo = 7;
    digita(1, {u"05/02/2023"_s, u"+3"_s, u"a"_s, u"1"_s});
    // The full date is accepted because the sheet checks days against its own single-sheet
    // account, not the active monthly account.
    EXPECT_EQ(riga(1)[ColGiorno], u"05/02/2023"_s);
    // Saving the sheet's own month writes account 3's single-sheet file and no July file for
    // account 1.
    const cashbook::EsitoSalvataggioScheda e = cashbook::salvaScheda(cashbook::statoScheda().mese);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_TRUE(readBytes(cashbook::NomeFileSchedaUnica(3))
                    .startsWith(QByteArray::number(5 + 70 + 500 * 2023) + "\r\n"));
    EXPECT_FALSE(QFile::exists(cashbook::NomeFileMese(7, 2024)));
    EXPECT_FALSE(cashbook::statoScheda().modificata);
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
}
