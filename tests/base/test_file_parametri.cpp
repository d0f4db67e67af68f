/*
 * Tests the parameter file layer. ScrittoreParametri turns each value into one line with an
 * encoding for its kind, and LettoreParametri reads lines back in order, keeping a position and a
 * bad-data flag. ApriFileParametri and RiscriviFileParametri open and save these files with .Old
 * and .SvN copies beside them. A table of RigaParametri drives defaults, reading and writing from
 * one description of the lines. Tests use the folders, message recorder rec and global state set
 * up by AmbienteParametri, and they check that writing, reading and writing again gives the same
 * lines.
 */
#include "base/file_parametri.h"
#include "base/log_io.h"
#include "parametri_test_env.h"
#include "support/child_process.h"

#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace base;
using namespace parametritest;

namespace {

// All state comes from AmbienteParametri; this alias only names the tests.
class FileParametri : public AmbienteParametri {};

// Selects which writer or reader method a case calls.
enum class K { Testo, Intero, Reale, Bool, BoolNeg };

// testo is used only by Testo. numero serves the other kinds: it is cast to int for Intero and
// tested against zero for the two bool kinds. atteso is the single expected line.
struct CasoScrittura {
    K kind;
    QString testo;
    double numero;
    QString atteso;
};

// Each case uses a fresh writer, so righe() holds only this write. The size check proves that even
// a value encoded as empty still takes one line. value(0) gives an empty string rather than
// failing when no line was written.
QString scrivi(const CasoScrittura& c)
{
    ScrittoreParametri w;
    switch (c.kind) {
        case K::Testo:
            w.ScriviTesto(c.testo);
            break;
        case K::Intero:
            w.ScriviIntero(int(c.numero));
            break;
        case K::Reale:
            w.ScriviReale(c.numero);
            break;
        case K::Bool:
            w.ScriviBool(c.numero != 0);
            break;
        case K::BoolNeg:
            w.ScriviBoolNeg(c.numero != 0);
            break;
    }
    EXPECT_EQ(w.righe().size(), 1);
    return w.righe().value(0);
}

// The results must not change under any thousands separator setting. Numbers are written without
// grouping and with a decimal comma, 22.0 is written as "22", and zero, false and inverted true
// become an empty line. Text is trimmed and loses tabs, CR and LF: "\tA\tB\r\n" becomes "AB".
TEST_F(FileParametri, EachKindIsWrittenWithItsEncoding)
{
    for (int separatore : {0, 1, 2}) {
        impostazioni().SeparatoreMigliaia = separatore;
        const std::vector<CasoScrittura> casi = {
            {K::Testo, u"  Cassa  "_s, 0, u"Cassa"_s},
            {K::Testo, u"\tA\tB\r\n"_s, 0, u"AB"_s},
            {K::Testo, u"àè €"_s, 0, u"àè €"_s},
            {K::Intero, {}, 0, QString()},
            {K::Intero, {}, 42, u"42"_s},
            {K::Intero, {}, -7, u"-7"_s},
            {K::Intero, {}, 1234567, u"1234567"_s},
            {K::Reale, {}, 0, QString()},
            {K::Reale, {}, 1.5, u"1,5"_s},
            {K::Reale, {}, 1234567.25, u"1234567,25"_s},
            {K::Reale, {}, -0.125, u"-0,125"_s},
            {K::Reale, {}, 22, u"22"_s},
            {K::Bool, {}, 1, u"1"_s},
            {K::Bool, {}, 0, QString()},
            {K::BoolNeg, {}, 1, QString()},
            {K::BoolNeg, {}, 0, u"1"_s},
        };
        for (const CasoScrittura& c : casi) {
            SCOPED_TRACE(c.atteso.toStdString() + " separator " + std::to_string(separatore));
            EXPECT_EQ(scrivi(c), c.atteso);
        }
        // Writing must not change the separator setting it ran under.
        EXPECT_EQ(impostazioni().SeparatoreMigliaia, separatore);
    }
}

// errato is the expected value of datiErrati() after reading the single line.
struct CasoLettura {
    QString riga;
    K kind;
    double atteso;
    bool errato;
};

// An empty line reads as 0 or false, and as true for BoolNeg. Reals take a decimal comma with a
// dot or space for thousands ("1.234,5" is 1234.5), and in the exponent form the dot is the
// decimal point. Any nonzero integer is true for Bool, so "2" is true. Unparsable text gives 0 and
// sets the flag.
TEST_F(FileParametri, EachKindIsReadWithItsRules)
{
    const std::vector<CasoLettura> casi = {
        {QString(), K::Intero, 0, false},
        {u"12"_s, K::Intero, 12, false},
        {u"-3"_s, K::Intero, -3, false},
        {u"abc"_s, K::Intero, 0, true},
        {QString(), K::Reale, 0, false},
        {u"1,5"_s, K::Reale, 1.5, false},
        {u"1.234,5"_s, K::Reale, 1234.5, false},
        {u"1 234,5"_s, K::Reale, 1234.5, false},
        {u" 1.50000000000000E+0001"_s, K::Reale, 15, false},
        {u"-2.50000000000000E-0003"_s, K::Reale, -0.0025, false},
        {u"x,y"_s, K::Reale, 0, true},
        {u"1"_s, K::Bool, 1, false},
        {u"2"_s, K::Bool, 1, false},
        {u"0"_s, K::Bool, 0, false},
        {QString(), K::Bool, 0, false},
        {u"abc"_s, K::Bool, 0, true},
        {QString(), K::BoolNeg, 1, false},
        {u"1"_s, K::BoolNeg, 0, false},
        {u"0"_s, K::BoolNeg, 1, false},
    };
    for (const CasoLettura& c : casi) {
        SCOPED_TRACE(c.riga.toStdString());
        // The shared number state is cleared so nothing left by an earlier case affects this read.
        statoNumeri() = {};
        LettoreParametri f({c.riga});
        double letto = 0;
        switch (c.kind) {
            case K::Intero:
                letto = f.LeggiIntero();
                break;
            case K::Reale:
                letto = f.LeggiReale();
                break;
            case K::Bool:
                letto = f.LeggiBool() ? 1 : 0;
                break;
            case K::BoolNeg:
                letto = f.LeggiBoolNeg() ? 1 : 0;
                break;
            case K::Testo:
                break;
        }
        EXPECT_NEAR(letto, c.atteso, 1e-12);
        EXPECT_EQ(f.datiErrati(), c.errato);
    }
}

// LeggiTesto returns the line untouched, unlike ScriviTesto, which trims. Past the last line every
// reader returns its empty-line value, and that does not count as bad data.
TEST_F(FileParametri, TextIsReadRawAndLinesPastTheEndReadEmpty)
{
    LettoreParametri f({u"  raw \t"_s});
    EXPECT_EQ(f.LeggiTesto(), u"  raw \t"_s);
    EXPECT_EQ(f.LeggiTesto(), QString());
    EXPECT_EQ(f.LeggiIntero(), 0);
    EXPECT_FALSE(f.LeggiBool());
    EXPECT_TRUE(f.LeggiBoolNeg());
    EXPECT_EQ(f.LeggiReale(), 0.0);
    EXPECT_FALSE(f.datiErrati());
}

// The five "empty" values share one encoding, the empty line, and each reads back as the value it
// came from.
TEST_F(FileParametri, ZeroFalseAndTrueInvertedAreEmptyLinesAndReadBack)
{
    ScrittoreParametri w;
    w.ScriviIntero(0);
    w.ScriviBool(false);
    w.ScriviBoolNeg(true);
    w.ScriviReale(0);
    w.ScriviTesto(QString());
    EXPECT_EQ(w.righe(), emptyLines(5));
    LettoreParametri f(w.righe());
    EXPECT_EQ(f.LeggiIntero(), 0);
    EXPECT_FALSE(f.LeggiBool());
    EXPECT_TRUE(f.LeggiBoolNeg());
    EXPECT_EQ(f.LeggiReale(), 0.0);
    EXPECT_TRUE(f.LeggiTesto().isEmpty());
}

// The 23 characters are a sign column (a space when positive), one digit, a dot, 14 decimals, "E",
// the exponent sign and four exponent digits. 9.999999999999999 rounds to 10, so the carry moves
// into the exponent: " 1.00000000000000E+0001".
TEST_F(FileParametri, ExponentNotationHasTwentyThreeCharacters)
{
    const std::vector<std::pair<double, QString>> casi = {
        {0, u" 0.00000000000000E+0000"_s},
        {1, u" 1.00000000000000E+0000"_s},
        {-1234.5, u"-1.23450000000000E+0003"_s},
        {0.00001, u" 1.00000000000000E-0005"_s},
        {9.999999999999999, u" 1.00000000000000E+0001"_s},
    };
    for (const auto& [x, atteso] : casi) {
        SCOPED_TRACE(atteso.toStdString());
        const QString s = RealeInEsponente(x);
        EXPECT_EQ(s, atteso);
        EXPECT_EQ(s.size(), 23);
        LettoreParametri f({s});
        EXPECT_NEAR(f.LeggiReale(), x, std::abs(x) * 1e-14);
        EXPECT_FALSE(f.datiErrati());
    }
}

// A real read as 1e30 was written as "Errore..." and read back as 0 with bad data.
TEST_F(FileParametri, RealTooLongForThePlainFormIsWrittenInExponentFormAndReadsBack)
{
    // Values whose plain form is too long (1e30, -2.5e40, -1e28) are written in the exponent form,
    // while 1234.5 stays plain. "-2,5e40" shows that a decimal comma is accepted together with an
    // exponent.
    const std::vector<std::pair<QString, QString>> casi = {
        {u"1e30"_s, u" 1.00000000000000E+0030"_s},
        {u"-2,5e40"_s, u"-2.50000000000000E+0040"_s},
        {u"-1e28"_s, u"-1.00000000000000E+0028"_s},
        {u"1234,5"_s, u"1234,5"_s},
    };
    for (const auto& [letta, scritta] : casi) {
        SCOPED_TRACE(letta.toStdString());
        LettoreParametri f({letta});
        const double x = f.LeggiReale();
        // If the read had flagged bad data the value would be 0, and the rest of the case would
        // prove nothing.
        ASSERT_FALSE(f.datiErrati());
        ScrittoreParametri w;
        w.ScriviReale(x);
        EXPECT_EQ(w.righe(), QStringList{scritta});
        LettoreParametri ancora(w.righe());
        EXPECT_NEAR(ancora.LeggiReale(), x, std::abs(x) * 1e-14);
        EXPECT_FALSE(ancora.datiErrati());
    }

    // Beyond the digits a double holds, a second save writes what the first wrote.
    for (const QString& letta : {u"2222222222222222222"_s, u"1911119110E11"_s}) {
        SCOPED_TRACE(letta.toStdString());
        LettoreParametri f({letta});
        ScrittoreParametri w;
        w.ScriviReale(f.LeggiReale());
        LettoreParametri ancora(w.righe());
        ScrittoreParametri w2;
        w2.ScriviReale(ancora.LeggiReale());
        // The first read may lose digits, but from the first save on the written line is stable.
        EXPECT_EQ(w2.righe(), w.righe());
    }
}

// ScriviFineDati(3) writes three empty lines and then the end line. SaltaAFineDati moves just past
// the end line, so the next read returns "dopo".
TEST_F(FileParametri, EndLineClosesABlockAndTheSkipStopsAfterIt)
{
    ScrittoreParametri w;
    w.ScriviIntero(5);
    w.ScriviFineDati(3);
    EXPECT_EQ(w.righe(), (QStringList{u"5"_s, {}, {}, {}, u"ScNfilVx9Ukj"_s}));

    // A newer writer's extra values before the end line are skipped by an older reader.
    QStringList righe{u"5"_s, u"nuovo"_s, u"7"_s, u"ScNfilVx9Ukj"_s, u"dopo"_s};
    // The reader knows one value, and the skip passes over the two it does not know.
    LettoreParametri f(righe);
    EXPECT_EQ(f.LeggiIntero(), 5);
    f.SaltaAFineDati();
    EXPECT_EQ(f.LeggiTesto(), u"dopo"_s);
}

// The lines are "0" to "1499". After the first read the position is 1. With no end line the skip
// reads 1001 lines, "1" to "1001", leaving the position at 1002, so the next read gives "1002".
TEST_F(FileParametri, SkipWithoutEndLineReadsAtMost1001Lines)
{
    QStringList righe;
    for (int i = 0; i < 1500; ++i)
        righe.append(QString::number(i));
    LettoreParametri f(righe);
    f.LeggiTesto();
    f.SaltaAFineDati();
    EXPECT_EQ(f.posizione(), 1002);
    EXPECT_EQ(f.LeggiTesto(), u"1002"_s);
}

// A missing file returns false and clears caricato. A warning appears only when avvisa is true and
// StatoDInstall is 1. The message names the file without its folder or extension.
TEST_F(FileParametri, MissingFileWarnsOnlyWhenAskedAndInstalled)
{
    struct Caso {
        bool avvisa;
        int stato;
        bool messaggio;
    };
    for (const Caso& c : std::vector<Caso>{
             {true, 1, true}, {true, 2, false}, {true, 0, false}, {false, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.stato) + (c.avvisa ? " avvisa" : ""));
        // The recorder is cleared so each case sees only its own messages.
        rec.clear();
        statoAvvio().StatoDInstall = c.stato;
        LettoreParametri f;
        bool caricato = true;
        EXPECT_FALSE(ApriFileParametri(f, caricato, sys(u"prova.dat"_s), c.avvisa));
        EXPECT_FALSE(caricato);
        if (c.messaggio)
            EXPECT_EQ(rec.texts(),
                      QStringList{u"Attenzione! File parametri \"prova\" non trovato"_s});
        else
            EXPECT_TRUE(rec.texts().isEmpty());
    }
}

// When the file is missing or empty, the .Old copy is read. The call returns true but clears
// caricato, so the caller can tell the data is not the file's own.
TEST_F(FileParametri, OldCopyIsReadWhenTheFileIsMissingOrEmptyAndClearsTheLoadFlag)
{
    writeLines(sys(u"prova.Old"_s), {u"vecchio"_s});
    for (bool vuoto : {false, true}) {
        SCOPED_TRACE(vuoto ? "empty file" : "missing file");
        // Writing an empty list leaves an empty file, not a missing one.
        if (vuoto)
            writeLines(sys(u"prova.dat"_s), {});
        LettoreParametri f;
        bool caricato = true;
        ASSERT_TRUE(ApriFileParametri(f, caricato, sys(u"prova.dat"_s), true));
        EXPECT_FALSE(caricato);
        EXPECT_EQ(f.LeggiTesto(), u"vecchio"_s);
    }

    // No backup copies: the good "Old" copy survives the next save.
    ScrittoreParametri w;
    w.ScriviTesto(u"nuovo"_s);
    // With false as the second argument the save makes no copies, so .Old keeps "vecchio" and no
    // .Sv file appears.
    ASSERT_TRUE(RiscriviFileParametri(w, false, sys(u"prova.dat"_s)));
    EXPECT_EQ(readLines(sys(u"prova.Old"_s)), QStringList{u"vecchio"_s});
    EXPECT_TRUE(QDir(base::cartelle().CartellaDatiSys).entryList({u"*.Sv*"_s}).isEmpty());
}

// A file with lines of its own wins over .Old, sets caricato, and its lines are loaded exactly.
TEST_F(FileParametri, FileItselfSetsTheLoadFlag)
{
    writeLines(sys(u"prova.dat"_s), {u"a"_s, u"b"_s});
    writeLines(sys(u"prova.Old"_s), {u"vecchio"_s});
    LettoreParametri f;
    bool caricato = false;
    ASSERT_TRUE(ApriFileParametri(f, caricato, sys(u"prova.dat"_s), true));
    EXPECT_TRUE(caricato);
    EXPECT_EQ(f.righe(), (QStringList{u"a"_s, u"b"_s}));
}

// The file on disk is named "BRVSYS.DAT" but is asked for as "brvSys.dat". The rewrite goes to the
// existing name and creates no second file with the requested spelling.
TEST_F(FileParametri, NameIsFoundWithoutCaseAndRewrittenInPlace)
{
    writeLines(sys(u"BRVSYS.DAT"_s), {u"x"_s});
    LettoreParametri f;
    bool caricato = false;
    ASSERT_TRUE(ApriFileParametri(f, caricato, sys(u"brvSys.dat"_s), false));
    EXPECT_TRUE(caricato);
    ScrittoreParametri w;
    w.ScriviTesto(u"y"_s);
    ASSERT_TRUE(RiscriviFileParametri(w, true, sys(u"brvSys.dat"_s)));
    EXPECT_EQ(readLines(sys(u"BRVSYS.DAT"_s)), QStringList{u"y"_s});
    EXPECT_FALSE(QFileInfo::exists(sys(u"brvSys.dat"_s)));
}

TEST_F(FileParametri, TenSavesLeaveOneOldAndTenSvCopies)
{
    const QString nome = sys(u"prova.dat"_s);
    writeLines(nome, {u"stato 0"_s});
    for (int i = 1; i <= 10; ++i) {
        ScrittoreParametri w;
        w.ScriviTesto(u"stato "_s + QString::number(i));
        ASSERT_TRUE(RiscriviFileParametri(w, true, nome));
    }
    EXPECT_EQ(readLines(nome), QStringList{u"stato 10"_s});
    EXPECT_EQ(readLines(sys(u"prova.Old"_s)), QStringList{u"stato 9"_s});
    for (int d = 0; d < 10; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(readLines(sys(u"prova.Sv"_s + QString::number(d))),
                  QStringList{u"stato "_s + QString::number(d)});
    }
    EXPECT_EQ(QDir(base::cartelle().CartellaDatiSys).entryList({u"prova.*"_s}).size(), 12);
}

// The bytes are windows-1252, with é as \xE9 and € as \x80, and every line ends in CRLF, the last
// one included. A missing folder makes the save fail without creating the folder.
TEST_F(FileParametri, SaveIsCrLfWindows1252AndReportsFailure)
{
    ScrittoreParametri w;
    w.ScriviTesto(u"Perché €"_s);
    w.ScriviIntero(3);
    ASSERT_TRUE(RiscriviFileParametri(w, true, sys(u"prova.dat"_s)));
    EXPECT_EQ(readBytes(sys(u"prova.dat"_s)), QByteArray("Perch\xE9 \x80\r\n3\r\n"));

    EXPECT_FALSE(RiscriviFileParametri(w, true, dir.path() + u"/manca/prova.dat"_s));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/manca"_s));
    // A folder in the way of the file: the save fails and the folder stays.
    QDir().mkpath(sys(u"cartella.dat"_s));
    EXPECT_FALSE(RiscriviFileParametri(w, false, sys(u"cartella.dat"_s)));
    EXPECT_TRUE(QFileInfo(sys(u"cartella.dat"_s)).isDir());
}

// A failed rewrite was logged as "@ write" with a code guessed from the folder (a full disk
// gave 5), and rewrites never reached the start log. The rewrite's result goes through the
// read check with the system's own code, as the open for reading does.
TEST_F(FileParametri, Issue88_ARewriteGoesThroughTheReadCheckWithTheSystemsCode)
{
    // Two hundred long lines give the save a file of real size to write.
    ScrittoreParametri w;
    for (int i = 0; i < 200; ++i)
        w.ScriviTesto(u"Riga di prova abbastanza lunga"_s);
    const QString nome = sys(u"prova.dat"_s);
    // The save runs in a child process, so its failure and the diagnostic setting stay out of this
    // process.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            statoLogIO().diagnosticMode = true;
            report = RiscriviFileParametri(w, false, nome) ? "scritto" : "non scritto";
            return 0;
        },
        1024);
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.report, QByteArray("non scritto"));
    // The failed rewrite leaves four log lines, each tagged as a read of the same file with the
    // code the system gave.
    const QStringList righe = readLines(sys(u"ErrDebug.dat"_s));
    ASSERT_EQ(righe.size(), 4);
    for (const QString& r : righe)
        EXPECT_TRUE(r.endsWith(u" - @ read "_s + nome + u" Errore IO  = 112"_s)) << r.toStdString();

    // A rewrite in the first minutes of a run enters the start log, as a read does.
    statoLogIO().StartLogOk = true;
    ASSERT_TRUE(RiscriviFileParametri(w, false, nome));
    const QStringList avvio = readLines(sys(u"L_Avvio.txt"_s));
    ASSERT_EQ(avvio.size(), 1);
    EXPECT_TRUE(avvio[0].endsWith(u" - "_s + nome)) << avvio[0].toStdString();
}

// With the folders not yet set, a bare name must not land in the current directory. Both calls
// write nothing there. The EXPECTs do not stop the test, so the old directory is always restored
// at the end.
TEST_F(FileParametri, RelativeNameBeforeTheFoldersAreSetWritesNothing)
{
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ScrittoreParametri w;
    w.ScriviTesto(u"x"_s);
    EXPECT_FALSE(RiscriviFileParametri(w, true, u"BRVultima.dat"_s));
    ScriviFileUnaRiga(u"riga"_s, u"una.txt"_s);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/BRVultima.dat"_s));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/una.txt"_s));
    QDir::setCurrent(cwd);
}

// A missing file gives no copies. An existing one gets both a .Old and a .Sv0 copy with the same
// content.
TEST_F(FileParametri, BackupCopyOnlyOfAnExistingFile)
{
    CopiaSicurezzaFile(sys(u"manca.dat"_s));
    EXPECT_TRUE(QDir(base::cartelle().CartellaDatiSys).entryList(QDir::Files).isEmpty());
    writeLines(sys(u"c.dat"_s), {u"1"_s});
    CopiaSicurezzaFile(sys(u"c.dat"_s));
    EXPECT_EQ(readLines(sys(u"c.Old"_s)), QStringList{u"1"_s});
    EXPECT_EQ(readLines(sys(u"c.Sv0"_s)), QStringList{u"1"_s});
}

// The whole file is replaced by one CRLF-ended line; the old two lines are gone.
TEST_F(FileParametri, OneLineFileReplacesTheFile)
{
    writeLines(sys(u"u.txt"_s), {u"a"_s, u"b"_s});
    ScriviFileUnaRiga(u"riga"_s, sys(u"u.txt"_s));
    EXPECT_EQ(readBytes(sys(u"u.txt"_s)), QByteArray("riga\r\n"));
    ScriviFileUnaRiga(u"riga"_s, dir.path() + u"/manca/u.txt"_s);  // silently nothing
}

// The longer old content of the target is replaced, and the target takes the source's modification
// time. A missing source returns false and leaves the target as it was.
TEST_F(FileParametri, CopyReplacesTheTargetAndKeepsTheModificationTime)
{
    writeLines(sys(u"a.dat"_s), {u"nuovo"_s});
    writeLines(dati(u"b.dat"_s), {u"vecchio"_s, u"lungo"_s});
    QFile a(sys(u"a.dat"_s));
    ASSERT_TRUE(a.open(QIODevice::ReadWrite));
    const QDateTime quando(QDate(2020, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(a.setFileTime(quando, QFileDevice::FileModificationTime));
    a.close();
    EXPECT_TRUE(CopiaFile(sys(u"a.dat"_s), dati(u"b.dat"_s)));
    EXPECT_EQ(readLines(dati(u"b.dat"_s)), QStringList{u"nuovo"_s});
    EXPECT_EQ(QFileInfo(dati(u"b.dat"_s)).lastModified(), quando);
    EXPECT_FALSE(CopiaFile(sys(u"manca.dat"_s), dati(u"b.dat"_s)));
    EXPECT_EQ(readLines(dati(u"b.dat"_s)), QStringList{u"nuovo"_s});
}

// For the extensions dat, tab, arc, key and rec, in any case, a second copy is made. Its extension
// is the first two letters, first one capital, followed by '-': "tab" gives "Ta-". Other
// extensions get only the plain copy. Both lists are sorted so the comparison does not depend on
// listing order.
TEST_F(FileParametri, ArchiveFilesGetASecondCopyWithDashInTheExtension)
{
    struct Caso {
        QString origine;
        QString destinazione;
        QStringList attesi;
    };
    const std::vector<Caso> casi = {
        {u"CLIENTI.Dat"_s, u"CLIENTI.Dat"_s, {u"CLIENTI.Dat"_s, u"CLIENTI.Da-"_s}},
        {u"t.tab"_s, u"t.tab"_s, {u"t.Ta-"_s, u"t.tab"_s}},
        {u"a.ARC"_s, u"a.ARC"_s, {u"a.ARC"_s, u"a.Ar-"_s}},
        {u"k.Key"_s, u"k.Key"_s, {u"k.Ke-"_s, u"k.Key"_s}},
        {u"r.rec"_s, u"r.rec"_s, {u"r.Re-"_s, u"r.rec"_s}},
        {u"n.txt"_s, u"n.txt"_s, {u"n.txt"_s}},
        {u"d.dati"_s, u"d.dati"_s, {u"d.dati"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.origine.toStdString());
        QTemporaryDir destinazione;
        writeLines(sys(c.origine), {u"x"_s});
        CopiaFileSalva(sys(c.origine), destinazione.path() + u'/' + c.destinazione);
        QStringList trovati = QDir(destinazione.path()).entryList(QDir::Files, QDir::Name);
        QStringList attesi = c.attesi;
        trovati.sort();
        attesi.sort();
        EXPECT_EQ(trovati, attesi);
    }
}

// A small table over a struct of its own, for the table machinery.
struct Prova {
    // The default "n" differs from the table's default, so ImpostaPredefiniti is seen to replace
    // it.
    QString nome = u"n"_s;
    int numero = 0;
    quint32 colore = 0;
    bool flag = false;
    bool neg = false;
    double reale = 0;
    // Filled by one row that spans three lines.
    std::array<int, 3> tre{};
    // Both the Testo5 row and the Carattere row read into this field, and the later row wins.
    QString scritto;
    // Set only by the numero row's dopo hook.
    int ripara = 0;
};

// A function-local static gives campo<> a function to reach the struct through. Tests reset it
// with prova() = {}.
Prova& prova()
{
    static Prova p;
    return p;
}

// Indexed by the 1-based line number that per-line callbacks receive.
std::array<double, 20> perLinea{};

// Captureless lambdas let the Valore be built at compile time. Each callback gets the line number
// and reads or sets that slot.
constexpr Valore numeroPerLinea()
{
    Valore v;
    v.numero = [](int i) { return perLinea[std::size_t(i)]; };
    v.impostaNumero = [](int i, double x) { perLinea[std::size_t(i)] = x; };
    return v;
}

// d is the row's default value, and righe is how many file lines the row takes.
RigaParametri rp(TipoRiga tipo, Valore v, double d = 0, int righe = 1)
{
    RigaParametri r;
    r.tipo = tipo;
    r.valore = v;
    r.numero = d;
    r.righe = righe;
    return r;
}

std::vector<RigaParametri> tabellaProva()
{
    std::vector<RigaParametri> t;
    RigaParametri nome = rp(TipoRiga::Testo, campo<&prova, &Prova::nome>());
    nome.testo = u"predefinito";
    t.push_back(nome);
    RigaParametri numero = rp(TipoRiga::Intero, campo<&prova, &Prova::numero>(), 5);
    numero.dopo = [] { prova().ripara = prova().numero * 2; };
    t.push_back(numero);
    t.push_back(rp(TipoRiga::Intero, Valore{}, 33));  // retired, written as 33
    t.push_back(rp(TipoRiga::Intero, campo<&prova, &Prova::colore>(), 0xF0FBFF));
    t.push_back(rp(TipoRiga::Bool, campo<&prova, &Prova::flag>(), 1));
    t.push_back(rp(TipoRiga::BoolNeg, campo<&prova, &Prova::neg>(), 1));
    t.push_back(rp(TipoRiga::Reale, campo<&prova, &Prova::reale>(), 1.332));
    // Three lines, all set to 7 by the defaults.
    t.push_back(rp(TipoRiga::Intero, campo<&prova, &Prova::tre>(), 7, 3));
    // perRiga makes the callbacks run once for each of the row's two lines, with that line's
    // number.
    RigaParametri perRiga = rp(TipoRiga::Intero, numeroPerLinea(), 4, 2);
    perRiga.perRiga = true;
    t.push_back(perRiga);
    // With azzera false, ImpostaPredefiniti leaves flag alone, so flag keeps the 1 set by the
    // earlier Bool row.
    RigaParametri fisso = rp(TipoRiga::Bool, campo<&prova, &Prova::flag>(), 0);
    fisso.azzera = false;
    t.push_back(fisso);
    // The row reads into scritto but writes from nome.
    RigaParametri asimmetrico = rp(TipoRiga::Testo5, campo<&prova, &Prova::scritto>());
    asimmetrico.scrittura = campo<&prova, &Prova::nome>();
    t.push_back(asimmetrico);
    t.push_back(rp(TipoRiga::Carattere, campo<&prova, &Prova::scritto>()));
    t.push_back(rp(TipoRiga::Cifre, campo<&prova, &Prova::numero>(), 5));
    return t;
}

TEST_F(FileParametri, LineTableDrivesDefaultsReaderAndWriter)
{
    const auto t = tabellaProva();
    // Counting lines: nome 1, numero 2, retired 3, colore 4, flag 5, neg 6, reale 7, tre 8 to 10,
    // per-line row 11 and 12, fisso 13, Testo5 14, Carattere 15, Cifre 16.
    EXPECT_EQ(ContaRighe(t), 16);
    prova() = {};
    perLinea = {};
    // flag is forced to false so that the true read afterwards can only come from the Bool row's
    // default.
    prova().flag = false;
    ImpostaPredefiniti(t);
    EXPECT_EQ(prova().nome, u"predefinito"_s);
    EXPECT_EQ(prova().numero, 5);
    EXPECT_EQ(prova().colore, 0xF0FBFFu);
    EXPECT_TRUE(prova().flag);
    EXPECT_TRUE(prova().neg);
    EXPECT_DOUBLE_EQ(prova().reale, 1.332);
    EXPECT_EQ(prova().tre, (std::array<int, 3>{7, 7, 7}));
    EXPECT_EQ(perLinea[11], 4);  // the per-line rows are lines 11 and 12
    EXPECT_EQ(perLinea[12], 4);

    const QStringList file{u"nome"_s, u"8"_s,       u"x"_s,     u"255"_s, QString(), u"1"_s,
                           u"2,5"_s,  u"1"_s,       u"2"_s,     u"3"_s,   u"10"_s,   u"11"_s,
                           u"1"_s,    u"1234567"_s, u"Banca"_s, u"0"_s};
    LettoreParametri f(file);
    LeggiRighe(f, t);
    EXPECT_TRUE(f.datiErrati());  // line 3 is read as an integer even though retired
    EXPECT_EQ(prova().nome, u"nome"_s);
    EXPECT_EQ(prova().ripara, 16);  // the row's repair ran right after it
    EXPECT_EQ(prova().colore, 255u);
    EXPECT_TRUE(prova().flag);
    EXPECT_FALSE(prova().neg);
    EXPECT_DOUBLE_EQ(prova().reale, 2.5);
    EXPECT_EQ(prova().tre, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(perLinea[11], 10);
    EXPECT_EQ(perLinea[12], 11);
    EXPECT_EQ(prova().scritto, u"B"_s);  // Testo5 gave "12345", then the character line
    // The Cifre line is read after the numero row's hook, so numero ends at 0 while ripara keeps 8
    // × 2 = 16.
    EXPECT_EQ(prova().numero, 0);

    ScrittoreParametri w;
    ScriviRighe(w, t);
    // numero 0 through the Intero row is written empty, but through the Cifre row as "0". neg
    // false is written "1", and the Testo5 line carries nome.
    EXPECT_EQ(w.righe(), (QStringList{u"nome"_s, QString(), u"33"_s, u"255"_s, u"1"_s, u"1"_s,
                                      u"2,5"_s, u"1"_s, u"2"_s, u"3"_s, u"10"_s, u"11"_s, u"1"_s,
                                      u"nome"_s, u"B"_s, u"0"_s}));
}

// "\a./Dati" was written as "./Dati" and saved again as ".\Dati".
TEST_F(FileParametri, FolderIsCleanedBeforeItsSeparatorsAreChosen)
{
    // Control characters and spaces are trimmed first. After that, relative and drive-letter paths
    // take backslashes, while an absolute Unix path keeps its slashes. The second round must match
    // the first.
    const std::vector<std::pair<QString, QString>> casi = {
        {u"\a./Dati"_s, u".\\Dati"_s},
        {u"  ./Archivi/Pdf "_s, u".\\Archivi\\Pdf"_s},
        {u"\tC:/Dati"_s, u"C:\\Dati"_s},
        {u"/home/u/Dati"_s, u"/home/u/Dati"_s},
    };
    RigaParametri riga = rp(TipoRiga::Testo, campo<&prova, &Prova::nome>());
    riga.cartella = true;
    const std::vector<RigaParametri> tabella{riga};
    for (const auto& [letta, scritta] : casi) {
        SCOPED_TRACE(letta.toStdString());
        LettoreParametri f({letta});
        LeggiRighe(f, tabella);
        ScrittoreParametri w;
        ScriviRighe(w, tabella);
        EXPECT_EQ(w.righe(), QStringList{scritta});
        LettoreParametri ancora(w.righe());
        LeggiRighe(ancora, tabella);
        ScrittoreParametri w2;
        ScriviRighe(w2, tabella);
        EXPECT_EQ(w2.righe(), w.righe());
    }
}

TEST_F(FileParametri, AColourReadFromANegativeLineIsWrittenBackAsItWasRead)
{
    const auto t = tabellaProva();
    for (const QString& riga : {u"-50"_s, u"-2147483648"_s, u"2147483647"_s}) {
        SCOPED_TRACE(riga.toStdString());
        prova() = {};
        QStringList file(ContaRighe(t));
        file[3] = riga;
        LettoreParametri f(file);
        LeggiRighe(f, t);
        EXPECT_EQ(prova().colore, quint32(riga.toInt()));
        ScrittoreParametri w;
        ScriviRighe(w, t);
        EXPECT_EQ(w.righe().value(3), riga);
    }
}

}  // namespace
