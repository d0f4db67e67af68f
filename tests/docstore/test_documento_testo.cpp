/*
 * Tests for the text file a document is exported to. Each value is written on its own
 * CRLF-terminated line with its character pairs swapped, and the whole text is then encoded in
 * code page 1252. The helpers build the expected list of values before the swap: sezioneTestata()
 * gives the header section, and fineBlocco() gives the blank padding and end-marker line that
 * close each section. The expected bytes come from scambiate(). The tests compare byte for byte
 * the header, customer and row sections, texts outside ASCII, many rows, a document with no rows
 * or customer, and writing to disk, including a failing write.
 */
#include "base/testo.h"
#include "docstore/documento_testo.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docstore;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

/// The file of the values as written before the swap.
QByteArray scambiate(const QStringList& valori)
{
    // Swapping happens per value and encoding on the whole joined text, the same order the
    // expectations assume.
    QString s;
    for (const QString& v : valori)
        s += ScambiaCoppie(v) + u"\r\n"_s;
    return platform::encodeCp1252(s);
}

// n blank lines and then the end marker. This is the tail that every section is checked to end
// with.
QStringList fineBlocco(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString();
    l << u"FineListaSalvaDoc15102012"_s;
    return l;
}

QStringList ripeti(const QString& v, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << v;
    return l;
}

// A fixed document at position 3, with one row and a header that mixes zero and non-zero fields.
// It is rebuilt for each call, so tests can change their own copy freely.
DocumentoDaEsportare documento()
{
    DocumentoDaEsportare d;
    d.posizione = 3;
    Rec_TestFatt2v& t = d.testata;
    t.DestFattNom1 = u"Rossi Mario"_s;
    t.NUM_FATT = 7;
    t.NomeDoc = u"Fattura"_s;
    t.NumDoc = 3;
    t.DGG = 3;
    t.DMM = 4;
    t.DAA = 2024;
    t.TipoIncasso = u" Bonifico\t30 gg "_s;
    t.SPEBOLLI = 2;
    t.TrasportoDoc = 1234.5;
    t.IVATRASP = 22;
    t.TOTALI_IMP[0] = 1000;
    t.ALQ_IVA[0] = 22;
    t.TOT_IMPONIBILE = 1000;
    t.TOT_IMPOSTA = 220;
    t.TOT_FATTURA = 1222;
    t.TotaleMerce = 1000;
    t.DOMANDE3[0] = u"Vettore"_s;
    t.RISPOSTE3[0] = u"Corriere"_s;
    t.NOMECLIFATT = 12;
    t.ALFN_FATT2 = u"7/2024"_s;
    t.Prov = u"MI"_s;
    t.Cap = u"20100"_s;
    t.TotalePeso = 0.12345678;
    t.PartitaIva = u"01234567890"_s;
    t.FatturaPaOk = true;
    t.sScadDoc = u"1|30/04/2024|1222,00"_s;
    t.sFattutaPa = u"abc"_s;
    ARTC a;
    a.REC.CodArt = u"A1"_s;
    a.REC.DSCR = u"Vite"_s;
    a.REC.UM3 = u"PZ"_s;
    a.REC.PRZ = 0.5;
    a.REC.QTA1 = 10;
    a.REC.IVA3 = 22;
    a.REC.ColAgg2[0] = u"L1"_s;
    AccodaArtc(d.righe, a);
    return d;
}

SchedaAnagraficaDoc cliente()
{
    // The customer is a list of fields plus a separate key line. The "|" inside "Rossi|Mario" is
    // checked below to come out as a blank.
    return {{u"C001"_s, u"Rossi|Mario"_s, u"Via Roma 1"_s}, u"C001~Rossi~Via Roma 1"_s};
}

// Zero real fields are written as empty lines while zero integer fields are written as "0". Reals
// use a decimal comma and keep all their digits, as 0,12345678 shows.
QStringList sezioneTestata()
{
    QStringList l;
    l << u"Rossi Mario"_s << QString() << QString() << QString() << QString() << QString()
      << QString();
    l << u"7"_s << u"Fattura"_s;
    l << u"3"_s << u"3"_s << u"4"_s << u"2024"_s << u"0"_s << u"0"_s << u"0"_s;
    // TipoIncasso cleaned of outer blanks and of the tab; then the reals, zero empty.
    l << u"Bonifico30 gg"_s << QString() << u"2"_s << QString() << u"1234,5"_s << QString()
      << QString() << QString() << QString() << u"22"_s << u"0"_s << u"0"_s;
    l << u"1000"_s << u"22"_s << ripeti(QString(), 6);
    l << u"1000"_s << QString() << u"220"_s << QString() << u"1222"_s << u"1000"_s;
    l << u"Vettore"_s << u"Corriere"_s << ripeti(QString(), 64);
    l << u"12"_s << u"0"_s << u"7/2024"_s << u"0"_s << u"0"_s << u"0"_s << u"MI"_s << u"20100"_s
      << QString() << u"0"_s << u"0"_s << u"0"_s << u"0"_s << u"0"_s << u"0"_s;
    l << QString() << QString() << QString() << QString() << u"0,12345678"_s;
    l << ripeti(u"0"_s, 7);
    l << u"01234567890"_s << QString() << u"0"_s << u"0"_s << u"1"_s << QString() << QString()
      << u"0"_s << u"0"_s << u"0"_s << QString() << u"1|30/04/2024|1222,00"_s << QString()
      << QString() << u"0"_s << QString() << QString() << u"0"_s << QString() << u"0"_s;
    // sFattutaPa sits between two padded blocks of 90 and 120 blank lines.
    l << fineBlocco(90) << u"abc"_s << fineBlocco(120);
    return l;
}

TEST(ScambiaCoppie, SwapsPairsAndLeavesAnOddLastCharacter)
{
    // Each case is also checked in reverse, since the swap is its own inverse. An odd last
    // character stays in place.
    const std::vector<std::pair<QString, QString>> casi = {
        {u"abcde"_s, u"badce"_s},
        {u"abcd"_s, u"badc"_s},
        {u"a"_s, u"a"_s},
        {QString(), QString()},
        {u"FineListaSalvaDoc15102012"_s, u"iFeniLtsSalaavoD1c1520102"_s},
    };
    for (const auto& [testo, atteso] : casi) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_EQ(ScambiaCoppie(testo), atteso);
        EXPECT_EQ(ScambiaCoppie(atteso), testo);
    }
}

TEST(SalvaDocumentoSuFile, HeaderCustomerAndRowsByteForByte)
{
    QStringList atteso = sezioneTestata();
    // The customer section has a numbered line over its three fields, the fields joined by "|",
    // the row count, the key and a separator line.
    atteso << u"1|2|3|"_s << u"C001|Rossi Mario|Via Roma 1|"_s << u"1"_s
           << u"C001~Rossi~Via Roma 1"_s << u"|||"_s << fineBlocco(30);
    // Row fields: code, description, unit, price "0,5", quantity "10", then VAT 22 and ColAgg2[0]
    // "L1" at fixed positions among blank and zero fields.
    atteso << u"A1"_s << u"Vite"_s << u"PZ"_s << u"0,5"_s << u"10"_s << QString() << QString()
           << u"22"_s << QString() << ripeti(u"0"_s, 7) << ripeti(QString(), 4) << u"L1"_s
           << ripeti(QString(), 11) << fineBlocco(30);
    const QByteArray byte = TestoDocumentoSalvato(documento(), cliente());
    EXPECT_EQ(byte, scambiate(atteso));
    // The marker must appear swapped as a whole line, framed by CRLF.
    EXPECT_TRUE(byte.contains("\r\niFeniLtsSalaavoD1c1520102\r\n"));

    // Swapping every line again gives back the values.
    QStringList letti = platform::decodeCp1252(byte).split(u"\r\n"_s);
    // The text ends with CRLF, so splitting leaves one empty final entry.
    ASSERT_EQ(letti.takeLast(), QString());
    for (QString& r : letti)
        r = ScambiaCoppie(r);
    EXPECT_EQ(letti, atteso);
}

/// The whole file of documento() with the customer of cliente(), its first name and row
/// description given (as written, before the swap).
QStringList documentoCompleto(const QString& nome, const QString& descrizione)
{
    QStringList l = sezioneTestata();
    l[0] = nome;
    l << u"1|2|3|"_s << u"C001|Rossi Mario|Via Roma 1|"_s << u"1"_s << u"C001~Rossi~Via Roma 1"_s
      << u"|||"_s << fineBlocco(30);
    l << u"A1"_s << descrizione << u"PZ"_s << u"0,5"_s << u"10"_s << QString() << QString()
      << u"22"_s << QString() << ripeti(u"0"_s, 7) << ripeti(QString(), 4) << u"L1"_s
      << ripeti(QString(), 11) << fineBlocco(30);
    return l;
}

// The expected header name and row description are TestoPulito of the whole value. A surrogate
// pair split by the swap must still encode to the bytes of that cleaned text.
TEST(SalvaDocumentoSuFile, TextsOutsideAsciiGiveTheBytesOfTheWholeTextEncoded)
{
    // Accents, the euro, characters the code page lacks, a control character, blanks at the
    // ends and surrogate pairs (which the swap splits) at an even and an odd offset.
    const QStringList valori = {
        u"Città è più"_s,    u"€ 10,50"_s,     u"  Perché\t "_s,  u"a\u4E2Db\u4E2D"_s,
        u"\u001Ax\u00A0y"_s, u"\U0001F600b"_s, u"a\U0001F600b"_s, u"ò"_s};
    for (const QString& v : valori) {
        SCOPED_TRACE(v.toStdString());
        DocumentoDaEsportare d = documento();
        d.testata.DestFattNom1 = v;
        d.righe.front().REC.DSCR = u"Vite "_s + v;
        const QByteArray atteso =
            scambiate(documentoCompleto(base::TestoPulito(v), base::TestoPulito(u"Vite "_s + v)));
        EXPECT_EQ(TestoDocumentoSalvato(d, cliente()), atteso);
    }
}

// Row 0 writes its zero price and quantity as empty lines, while its discount and record number
// still give "0". The values 1000000 × i must come out in full, and negative numbers keep their
// sign.
TEST(SalvaDocumentoSuFile, NumbersOfManyRowsEachKeepTheirOwnText)
{
    DocumentoDaEsportare d = documento();
    d.righe.clear();
    QStringList atteso = sezioneTestata();
    // With no customer, the field lines and the key line are empty, and the row count line reads
    // "30".
    atteso << QString() << QString() << u"30"_s << QString() << QString() << fineBlocco(30);
    for (int i = 0; i < 30; ++i) {
        ARTC a;
        a.REC.PRZ = i * 1.25;
        a.REC.QTA1 = -i;
        a.REC.SC2 = 1000000 * i;
        a.REC.nRecDbase = -i;
        AccodaArtc(d.righe, a);
        atteso << QString() << QString() << QString();
        atteso << (i == 0 ? QString() : QString::number(i * 1.25).replace(u'.', u','));
        atteso << (i == 0 ? QString() : QString::number(-i)) << ripeti(QString(), 4);
        atteso << QString::number(1000000 * i) << ripeti(u"0"_s, 5) << QString::number(-i);
        atteso << ripeti(QString(), 4) << ripeti(QString(), 12) << fineBlocco(30);
    }
    EXPECT_EQ(TestoDocumentoSalvato(d, {}), scambiate(atteso));
}

TEST(SalvaDocumentoSuFile, WithoutRowsOrCustomerEndsAfterTheCustomerSection)
{
    DocumentoDaEsportare d = documento();
    d.righe.clear();
    QStringList atteso = sezioneTestata();
    // Without rows the count is "0" and the file ends right after the customer section's padding.
    atteso << QString() << QString() << u"0"_s << QString() << QString() << fineBlocco(30);
    EXPECT_EQ(TestoDocumentoSalvato(d, {}), scambiate(atteso));
}

TEST(SalvaDocumentoSuFile, WritesTheFileAndNotesTheDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString percorso = dir.path() + u"/Doc.txt"_s;
    StatoEsportazione s;
    // A successful save writes exactly the bytes of TestoDocumentoSalvato and notes the document's
    // position, 3, in ReportEsportazione.
    ASSERT_TRUE(SalvaDocumentoSuFile(documento(), cliente(), percorso, s).ok);
    EXPECT_EQ(readBytes(percorso), TestoDocumentoSalvato(documento(), cliente()));
    EXPECT_EQ(s.ReportEsportazione, u"3"_s);

    // A path inside a folder that does not exist makes the save fail with the "Impossibile
    // scrivere il file" message.
    const platform::Result r =
        SalvaDocumentoSuFile(documento(), cliente(), dir.path() + u"/manca/Doc.txt"_s, s);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(u"Impossibile scrivere il file "_s));
    EXPECT_EQ(s.ReportEsportazione, u"3"_s) << "a failed save is not noted";
}

TEST(SalvaDocumentoSuFile, AFullDiskKeepsThePreviousFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString percorso = dir.path() + u"/Doc.txt"_s;
    writeBytes(percorso, "vecchio\r\n");
    // The save runs in a child process, whose exit code is 1 only if the save reports success. The
    // test expects 0 and the old bytes intact, so a failed write must not leave the previous file
    // truncated or half-written.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray&) {
            StatoEsportazione s;
            return SalvaDocumentoSuFile(documento(), cliente(), percorso, s).ok ? 1 : 0;
        },
        300);
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(esito.exitCode, 0);
    EXPECT_EQ(readBytes(percorso), "vecchio\r\n");
}

}  // namespace
