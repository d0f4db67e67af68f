/*
 * Exercises automatic numeric codes and EAN barcodes on the two-field article archive built in
 * SetUp. It covers check-digit validation, stepping the barcode counter to the next valid EAN-8 or
 * EAN-13, and taking the largest numeric code of the elements. It also covers the counters, kept
 * in memory in single-user mode and in per-archive files under a lock in multi-user mode. Tests
 * that reach the files call multiutente first, which changes the shared settings. One test forks a
 * second process to take codes at the same time and checks that no code is handed out twice.
 */
#include "archive/codici_automatici.h"
#include "archivio_fixture.h"
#include "platform/file_lock.h"
#include "support/child_process.h"

#include <QSet>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

class CodiciAutomatici : public ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        m_arc = CreaDescrittoreArchivio(AArticoli78, u"ARTICOLI"_s);
        archiviotest::impostaCampi(*m_arc, {{"Codice", 10}, {"Barre", 13}});
        // Archive number 3 is what gives the counter files in the tests below their _003 suffix.
        m_arc->NUMARCH = 3;
        // Numeric codes are read from field 1, Codice; setting this to 3, past the two fields,
        // makes both the largest and the next numeric code come out as 0.
        m_arc->DAT.NUMC_CODICE_AUT = 1;
        m_arc->DAT.NumCCodBarAuto = 2;
        // Barcode generation is on; with it off ProssimoCodiceBarre returns false and leaves
        // UltimoCodBar as it was.
        m_arc->DAT.InsCodBarAutoOk = true;
    }

    // Appends an element whose field 1 holds codice, starting from a cleared record, so
    // MassimoCodiceNumerico has codes to scan.
    void aggiungi(const char* codice)
    {
        ELEM* e = newElement(*m_arc);
        REC_254 r;
        AzzeraTestoRecord(r, true);
        ScriviCampoPos(m_arc.get(), r, QString::fromUtf8(codice), 1);
        ImpostaTestoElemento(e, r);
        // Linked after the current last element, so elements keep the order in which they were
        // added.
        linkAfter(*m_arc, UltimoElemento(m_arc->PE), e);
    }

    // Turns on multi-user mode in the shared settings, which sends the counters to files in the
    // archive folder instead of keeping them in memory.
    static void multiutente()
    {
        base::impostazioni().MultiutenteOk = true;
        base::impostazioni().NumPostazione = 2;
    }

    std::unique_ptr<RecArchivio> m_arc;
};

TEST_F(CodiciAutomatici, EanCheckDigits)
{
    struct Caso {
        QString testo;
        bool valido;
    };
    // For 4006381333931 the first twelve digits weighted 1,3,1,3… sum to 89, so the check digit is
    // 10 − 9 = 1; for the eight-digit 96385074 the weights 3,1,3,… give 86 and check 4. Seven,
    // twelve and twenty-six digits fail, as does a null string.
    for (const Caso& c : {
             Caso{u"4006381333931"_s, true},
             Caso{u"4006381333932"_s, false},
             Caso{u"8001234567881"_s, false},
             Caso{u"8001234567897"_s, true},
             Caso{u"96385074"_s, true},
             Caso{u"96385075"_s, false},
             Caso{u"21000003"_s, true},
             Caso{u"21000001"_s, false},
             Caso{u"1234567"_s, false},
             Caso{u"123456789012"_s, false},
             Caso{u"40063813339310000000000000"_s, false},
             Caso{QString(), false},
         }) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(EanValido(c.testo), c.valido);
    }
    // A double is accepted as a code; the expectations fit rounding to the nearest integer,
    // 96385073.6 to the valid 96385074 and 96385074.6 to the invalid 96385075.
    EXPECT_TRUE(EanNumeroValido(4006381333931.0));
    EXPECT_TRUE(EanNumeroValido(96385073.6));
    EXPECT_FALSE(EanNumeroValido(96385074.6));
}

TEST_F(CodiciAutomatici, NextBarcodeIsTheNextValidEanInItsRange)
{
    struct Caso {
        double prima;
        bool valido;
        double dopo;
    };
    // From 21000003 no 2100000x above it is valid, and 2100001 weighs 2·3 + 1 + 1·3 = 10, check 0,
    // giving 21000010. A value never moves to another length: from 99999999 or 9999999999999
    // nothing valid is left, and 7, 9 or 12 digits or 0 are refused with the counter unchanged.
    for (const Caso& c : {
             Caso{21'000'000, true, 21'000'003},
             Caso{21'000'003, true, 21'000'010},
             Caso{99'999'990, true, 99'999'995},
             Caso{4'006'381'333'930, true, 4'006'381'333'931},
             Caso{10'000'000, true, 10'000'007},
             Caso{1'000'000'000'000, true, 1'000'000'000'009},
             Caso{999'999'999'999, false, 999'999'999'999},
             Caso{9'999'999'999'999, false, 9'999'999'999'999},
             Caso{9'999'999, false, 9'999'999},
             Caso{99'999'999, false, 99'999'999},
             Caso{123'456'789, false, 123'456'789},
             Caso{0, false, 0},
         }) {
        SCOPED_TRACE(c.prima);
        m_arc->DAT.UltimoCodBar = c.prima;
        EXPECT_EQ(ProssimoCodiceBarre(*m_arc), c.valido);
        EXPECT_EQ(m_arc->DAT.UltimoCodBar, c.dopo);
    }
    // With generation off the call fails even from a value that has a valid successor.
    m_arc->DAT.UltimoCodBar = 21'000'000;
    m_arc->DAT.InsCodBarAutoOk = false;
    EXPECT_FALSE(ProssimoCodiceBarre(*m_arc));
    EXPECT_EQ(m_arc->DAT.UltimoCodBar, 21'000'000);
}

TEST_F(CodiciAutomatici, LargestNumericCodeOfTheElements)
{
    // The result is one more than the largest code: 1 with no elements, 42 once 000041 is present.
    EXPECT_EQ(MassimoCodiceNumerico(*m_arc, 6), 1);
    for (const char* codice : {"12", "7abc", "000041", "1234567", "xyz"})
        aggiungi(codice);
    // "1234567" has more digits than 6 and counts as 1, as does a code without digits.
    EXPECT_EQ(MassimoCodiceNumerico(*m_arc, 6), 42);
    EXPECT_EQ(MassimoCodiceNumerico(*m_arc, 99), 42);  // known values are kept
    // Setting NumCodAuto to -1 on every element makes the next call read the codes again, so the
    // wider limit admits 1234567 and the result becomes 1234568.
    for (ELEM* e = m_arc->PE; e; e = e->Psucc)
        e->NumCodAuto = -1;
    EXPECT_EQ(MassimoCodiceNumerico(*m_arc, 99), 1234568);  // 99 stands for 12
    m_arc->DAT.NUMC_CODICE_AUT = 3;
    EXPECT_EQ(MassimoCodiceNumerico(*m_arc, 6), 0);
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 0);
}

TEST_F(CodiciAutomatici, NumericCodesWithoutAndWithACounter)
{
    aggiungi("41");
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 42);
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 42);  // nothing stored without a counter

    // With the counter on, the first code still comes from the elements (41 + 1), and each later
    // call steps Ultm_NumProg by one.
    m_arc->DAT.CodiceNumProgOk = true;
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 42);
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 43);
    EXPECT_EQ(m_arc->DAT.Ultm_NumProg, 43);
    // Single-user mode keeps the counters in memory only.
    EXPECT_FALSE(QFile::exists(archivi(u"CodBarProg_003.dat"_s)));
    EXPECT_FALSE(QFile::exists(archivi(u"CodNumProg_003.dat"_s)));
}

TEST_F(CodiciAutomatici, CountersTravelThroughTheirCrossedFiles)
{
    multiutente();
    aggiungi("41");
    m_arc->DAT.CodiceNumProgOk = true;
    m_arc->DAT.Ultm_NumProg = 500;  // the file wins over memory

    // No file yet: the largest code of the archive.
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 42);
    // The numeric counter lives in the file named for barcodes.
    EXPECT_EQ(readBytes(archivi(u"CodBarProg_003.dat"_s)), "42\r\n");
    // A counter of 1000 in the file gives 1001, written back in the same text form of digits
    // followed by CR LF.
    writeBytes(archivi(u"CodBarProg_003.dat"_s), "1000\r\n");
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 1001);
    EXPECT_EQ(readBytes(archivi(u"CodBarProg_003.dat"_s)), "1001\r\n");
    // A file that does not parse falls back to the largest code of the elements, 41 + 1, not to
    // the 500 held in memory.
    writeBytes(archivi(u"CodBarProg_003.dat"_s), "rotto\r\n");
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 42);

    // The barcode counter lives in the file named for numeric codes.
    m_arc->DAT.UltimoCodBar = 21'000'000;
    EXPECT_TRUE(ProssimoCodiceBarre(*m_arc));
    EXPECT_EQ(readBytes(archivi(u"CodNumProg_003.dat"_s)), "21000003\r\n");
    // From 4006381333930 the next valid EAN-13 is 4006381333931, the one check digit that fits
    // those twelve digits.
    writeBytes(archivi(u"CodNumProg_003.dat"_s), "4006381333930\r\n");
    EXPECT_TRUE(ProssimoCodiceBarre(*m_arc));
    EXPECT_EQ(m_arc->DAT.UltimoCodBar, 4'006'381'333'931);
    EXPECT_EQ(readBytes(archivi(u"CodNumProg_003.dat"_s)), "4006381333931\r\n");
    // A counter that cannot be read keeps the value held before.
    writeBytes(archivi(u"CodNumProg_003.dat"_s), "0\r\n");
    // The 0 is ignored, so the search starts from 4006381333931; no other 400638133393x is valid,
    // and 400638133394 takes check 8, giving 4006381333948.
    EXPECT_TRUE(ProssimoCodiceBarre(*m_arc));
    EXPECT_EQ(m_arc->DAT.UltimoCodBar, 4'006'381'333'948);
    // None of these steps records a message.
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(CodiciAutomatici, CounterFileFoundWhateverItsCase)
{
    multiutente();
    m_arc->DAT.CodiceNumProgOk = true;
    // The name differs from CodBarProg_003.dat only in case; the counter is found, stepped from 7
    // to 8 and written back under the same upper-case name.
    writeBytes(archivi(u"CODBARPROG_003.DAT"_s), "7\r\n");
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 8);
    EXPECT_EQ(readBytes(archivi(u"CODBARPROG_003.DAT"_s)), "8\r\n");
}

TEST_F(CodiciAutomatici, ACounterHeldElsewhereGivesNoCode)
{
    multiutente();
    m_arc->DAT.CodiceNumProgOk = true;
    // No wait for the lock, so a lock held elsewhere fails at once instead of blocking the test.
    statoCodiciAutomatici().lockWaitMs = 0;
    writeBytes(archivi(u"CodBarProg_003.dat"_s), "7\r\n");
    // Holding the .lck file beside the counter through a second FileLock makes the counter busy
    // for ProssimoCodiceNumerico.
    platform::FileLock altra(archivi(u"CodBarProg_003.lck"_s));
    ASSERT_EQ(altra.tryLock(0), platform::FileLock::Outcome::Taken);
    // A busy counter gives 0, leaves the file's 7 untouched and records exactly one message, which
    // contains occupato.
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 0);
    EXPECT_EQ(readBytes(archivi(u"CodBarProg_003.dat"_s)), "7\r\n");
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().first().contains(u"occupato"_s));
    // Once the lock is released, the same call steps the file from 7 to 8.
    altra.unlock();
    EXPECT_EQ(ProssimoCodiceNumerico(*m_arc, 6), 8);
}

TEST_F(CodiciAutomatici, TwoWorkstationsTakingCodesAtOnceNeverShareOne)
{
    multiutente();
    m_arc->DAT.CodiceNumProgOk = true;
    aggiungi("100");
    constexpr int perPostazione = 150;
    // Takes perPostazione codes in turn; for barcodes only successful calls add a code, so any
    // failure shows up as a total below 300.
    const auto prendi = [this](bool barre) {
        QList<double> codici;
        for (int i = 0; i < perPostazione; ++i) {
            if (barre) {
                if (ProssimoCodiceBarre(*m_arc))
                    codici.append(m_arc->DAT.UltimoCodBar);
            } else {
                codici.append(ProssimoCodiceNumerico(*m_arc, 8));
            }
        }
        return codici;
    };
    // Eight-digit numeric codes first, then barcodes; the in-memory barcode counter is reset to
    // 21000000 before each fork so both processes start from it.
    for (const bool barre : {false, true}) {
        SCOPED_TRACE(barre ? "barcode" : "numeric");
        m_arc->DAT.UltimoCodBar = 21'000'000;
        const QString fileFiglio = archivi(u"figlio.txt"_s);
        // fork gives each process its own copy of the archive, while the counter files and their
        // locks are common to both.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child writes its codes one per line with no decimals and leaves through _exit, which
        // skips atexit handlers and static destructors so the test framework's teardown runs only
        // in the parent; the exit status says whether the file was written.
        if (pid == 0) {
            QByteArray testo;
            for (const double c : prendi(barre))
                testo += QByteArray::number(c, 'f', 0) + '\n';
            QFile f(fileFiglio);
            const bool ok = f.open(QIODevice::WriteOnly) && f.write(testo) == testo.size();
            f.close();
            ::_exit(ok ? 0 : 1);
        }
        // The parent takes its codes while the child takes its own, so both compete for the same
        // counter file.
        const QList<double> nostri = prendi(barre);
        int stato = 0;
        ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
        ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        QSet<qint64> tutti;
        for (const double c : nostri)
            tutti.insert(qint64(c));
        for (const QByteArray& riga : readBytes(fileFiglio).split('\n')) {
            if (!riga.isEmpty())
                tutti.insert(riga.toLongLong());
        }
        // 300 distinct values means no code went to both processes and none was lost to a failed
        // call; 0, the value of a refused numeric code, must not appear.
        EXPECT_EQ(tutti.size(), 2 * perPostazione);
        EXPECT_FALSE(tutti.contains(0));
        for (const qint64 c : std::as_const(tutti)) {
            if (barre) {
                EXPECT_TRUE(EanNumeroValido(double(c))) << c;
            }
        }
        EXPECT_TRUE(m_rec.texts().isEmpty());
    }
}

}  // namespace

// parseContatore and formatContatore are inverses on canonical counter text: integers without
// decimals, 1.5 with a point, 1e+20 in exponent form, each followed by CR LF.
TEST_F(CodiciAutomatici, ACounterFileRoundTripsByteForByte)
{
    struct Caso {
        QByteArray bytes;
        double valore;
    };
    for (const Caso& c : std::vector<Caso>{{"42\r\n", 42},
                                           {"4006381333930\r\n", 4006381333930.0},
                                           {"1.5\r\n", 1.5},
                                           {"1e+20\r\n", 1e20},
                                           {"-7\r\n", -7}}) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(parseContatore(c.bytes), c.valore);
        EXPECT_EQ(formatContatore(parseContatore(c.bytes)), c.bytes);
    }
    // Parsing is lenient about surrounding blanks, a lone LF and a decimal comma, while words,
    // infinity and empty input give 0.
    EXPECT_EQ(parseContatore(" 2,5 \n"), 2.5);
    EXPECT_EQ(parseContatore("rotto\r\n"), 0);
    EXPECT_EQ(parseContatore("inf\r\n"), 0);
    EXPECT_EQ(parseContatore(""), 0);
}
