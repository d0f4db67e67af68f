/*
 * Checks the text export of a GrigliaTesti grid to files, to clipboard lines and to its saved
 * configuration, mostly by exact bytes or strings. ParametriEsportazione is brace-built in the
 * order the comment in GoldenFileForEachMode gives, and spunteDaColonne turns an S/N string into
 * one tick per column. Whole-file output is compared against golden files in the source tree,
 * which VVO_AGGIORNA_GOLDEN rewrites. Full-disk failures are produced in a child process run under
 * a byte limit, and messages shown to the user are read back from m_rec.
 */
#include "base/numeri.h"
#include "platform/cp1252.h"
#include "platform/text_file.h"
#include "report/esportazione.h"
#include "report/tabelle_fixture.h"
#include "support/child_process.h"
#include "support/test_env.h"

#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;
using report::GrigliaTesti;
using report::ParametriEsportazione;

namespace {

// Golden files live in the source tree rather than the temporary folder, so a rewrite replaces the
// expected output for later runs.
QString cartellaGoldenEsportazione()
{
    return testsupport::sourceRoot() + u"/tests/report/golden/"_s;
}

// Headings, a text column with delimiters and quotes, a code column that is not numeric,
// two amount columns (one empty) and an accented text.
GrigliaTesti grigliaFixture()
{
    // Six columns by four rows, row 0 holding the headings.
    GrigliaTesti g(6, 4);
    g.setRow(0, {u"Data"_s, u"Descrizione"_s, u"Codice"_s, u"Entrate"_s, u"Uscite"_s, u"Nota"_s});
    g.setRow(1, {u"01/03/2024"_s, u"Affitto; marzo"_s, u"12"_s, u"1.234,50"_s, u""_s, u"caffè"_s});
    g.setRow(2, {u"02/03/2024"_s, u"Bar \"Roma\", l'angolo"_s, u"abc"_s, u"7,00"_s, u""_s, u""_s});
    g.setRow(3, {u"15/03/2024"_s, u"Incasso"_s, u"A1"_s, u"-  10.000,00"_s, u""_s, u"x|y"_s});
    return g;
}

// One tick per column, all set, so every column is exported.
std::vector<bool> tutte(int n)
{
    return std::vector<bool>(size_t(n), true);
}

class Esportazione : public tabelletest::TabelleTest {
protected:
    // Compares with the golden file; VVO_AGGIORNA_GOLDEN=1 rewrites it instead.
    static void confrontaGolden(const QString& nome, const QByteArray& byte)
    {
        const QString percorso = cartellaGoldenEsportazione() + nome;
        // When the variable is set the file is written first, so the comparison that follows
        // always passes and only refreshes the golden copy.
        if (qEnvironmentVariableIsSet("VVO_AGGIORNA_GOLDEN"))
            writeBytes(percorso, byte);
        EXPECT_EQ(byte, readBytes(percorso)) << nome.toStdString();
    }
};

TEST_F(Esportazione, GoldenFileForEachMode)
{
    struct Caso {
        const char* golden;
        ParametriEsportazione p;
        const char* colonne;
    };
    // fixed width, qualifier, delimiter, numbers, headings, standard
    const std::vector<Caso> casi = {
        {"esporta_standard.txt", {true, 2, 3, 0, true, true}, ""},
        {"esporta_csv_virgolette.txt", {false, 2, 3, 2, true, false}, ""},
        {"esporta_apice_virgola.txt", {false, 1, 1, 1, false, false}, "SSNSNS"},
        {"esporta_punto_e_virgola.txt", {false, 0, 3, 0, true, false}, ""},
        {"esporta_fisso.txt", {true, 0, 0, 0, true, false}, ""},
        {"esporta_fisso_barra.txt", {true, 0, 9, 1, false, false}, "SNSSNS"},
        {"esporta_invio.txt", {false, 0, 11, 1, false, false}, "NSNSNN"},
    };
    const GrigliaTesti g = grigliaFixture();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.golden);
        const QString file = tmp(QString::fromUtf8(c.golden));
        // One S or N per column, S meaning the column is ticked.
        const auto spunte = report::spunteDaColonne(QString::fromUtf8(c.colonne), g.colCount());
        // Each mode writes its own temporary file, and the export must report ok before its bytes
        // are compared.
        ASSERT_TRUE(report::EseguiEsportazione(g, spunte, c.p, file).ok);
        confrontaGolden(QString::fromUtf8(c.golden), readBytes(file));
    }
}

TEST_F(Esportazione, FieldTextsFollowTheChoices)
{
    struct Caso {
        const char* nome;
        ParametriEsportazione p;
        std::vector<QStringList> righe;
        const char* atteso;
    };
    // Each field is followed by the delimiter, the last one too, and each line ends with CR LF;
    // with headings off, row 0 is left out. A column whose cells are all numbers loses its
    // thousands dots, 1.234,50 becoming 1234,50, while a column mixed with letters is written as
    // is. Fixed width pads each field to at least 3 characters.
    const std::vector<Caso> casi = {
        {"tab with a numeric column and decimal comma",
         {false, 0, 2, 1, true, false},
         {{u"T"_s, u"N"_s}, {u"A;B"_s, u"1.234,50"_s}},
         "T\tN\t\r\nA;B\t1234,50\t\r\n"},
        {"delimiter inside a text becomes a blank without qualifier",
         {false, 0, 3, 0, false, false},
         {{u"T"_s}, {u"x;y"_s}},
         "x y;\r\n"},
        {"double-quote qualifier keeps the delimiter",
         {false, 2, 3, 0, false, false},
         {{u"T"_s}, {u"x;y"_s}},
         "\"x;y\";\r\n"},
        {"invio puts each field on its own line",
         {false, 0, 11, 0, false, false},
         {{u"T"_s, u"U"_s}, {u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}},
         "a\r\nb\r\nc\r\nd\r\n"},
        {"fixed width is at least 3 wide",
         {true, 0, 0, 0, false, false},
         {{u"T"_s}, {u"a"_s}, {u"bb"_s}},
         "a  \r\nbb \r\n"},
        {"a column mixing numbers and letters is not numeric",
         {false, 0, 2, 2, false, false},
         {{u"T"_s}, {u"12"_s}, {u"1.000,5"_s}, {u"abc"_s}},
         "12\t\r\n1.000,5\t\r\nabc\t\r\n"},
        {"decimal point choice",
         {false, 0, 1, 2, false, false},
         {{u"T"_s}, {u"1.000,5"_s}},
         "1000.5,\r\n"},
        {"blank delimiter never replaces",
         {false, 0, 5, 0, false, false},
         {{u"T"_s, u"U"_s}, {u"a b"_s, u"c"_s}},
         "a b c \r\n"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The grid is as wide as the first row of the case.
        GrigliaTesti g(int(c.righe.front().size()), int(c.righe.size()));
        for (int r = 0; r < int(c.righe.size()); ++r)
            g.setRow(r, c.righe[size_t(r)]);
        EXPECT_EQ(report::TestoEsportazione(g, tutte(g.colCount()), c.p),
                  QString::fromUtf8(c.atteso));
    }
}

TEST_F(Esportazione, Issue21_EmbeddedQualifierIsDoubled)
{
    // An embedded qualifier is written twice, so Bar "Roma" becomes "Bar ""Roma""" with double
    // quotes and l'angolo becomes 'l''angolo' with apostrophes; the qualifier not chosen is left
    // alone.
    GrigliaTesti g(2, 2);
    g.setRow(0, {u"T"_s, u"U"_s});
    g.setRow(1, {u"Bar \"Roma\""_s, u"l'angolo"_s});
    EXPECT_EQ(report::TestoEsportazione(g, tutte(2), {false, 2, 1, 0, false, false}),
              u"\"Bar \"\"Roma\"\"\",\"l'angolo\",\r\n"_s);
    EXPECT_EQ(report::TestoEsportazione(g, tutte(2), {false, 1, 1, 0, false, false}),
              u"'Bar \"Roma\"','l''angolo',\r\n"_s);
}

// Inside a field the delimiter becomes a blank only when no qualifier is chosen, in either
// layout.
TEST_F(Esportazione, Issue98_TheDelimiterIsReplacedOnlyWithoutAQualifier)
{
    struct Caso {
        const char* nome;
        ParametriEsportazione p;
        const char* atteso;
    };
    // In fixed width a chosen qualifier is not written around the field but still keeps the
    // delimiter inside it; a blank delimiter leaves the text unchanged.
    const std::vector<Caso> casi = {
        {"fixed width, no qualifier", {true, 0, 3, 0, false, false}, "x y;\r\n"},
        {"fixed width, double quote chosen", {true, 2, 3, 0, false, false}, "x;y;\r\n"},
        {"fixed width, apostrophe chosen", {true, 1, 3, 0, false, false}, "x;y;\r\n"},
        {"delimited, no qualifier", {false, 0, 3, 0, false, false}, "x y;\r\n"},
        {"delimited, double quote", {false, 2, 3, 0, false, false}, "\"x;y\";\r\n"},
        {"fixed width, blank delimiter", {true, 0, 5, 0, false, false}, "x;y \r\n"},
    };
    GrigliaTesti g(1, 2);
    g.setRow(0, {u"T"_s});
    g.setRow(1, {u"x;y"_s});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(report::TestoEsportazione(g, tutte(1), c.p), QString::fromUtf8(c.atteso));
    }
}

TEST_F(Esportazione, StandardExportForcesTabAndDecimalComma)
{
    // With the standard flag set the other choices are overridden: fixed width off, no qualifier,
    // delimiter 2 (tab) and numbers 1 (decimal comma), whatever was passed.
    const ParametriEsportazione p = report::parametriEffettivi({true, 2, 9, 2, true, true});
    EXPECT_FALSE(p.EsportaLarghezzaFissaOk);
    EXPECT_EQ(p.QualificatoreEsportazione, 0);
    EXPECT_EQ(p.DelimitatoreEsportazione, 2);
    EXPECT_EQ(p.NumeriEsportazione, 1);
}

TEST_F(Esportazione, OnlyColumnsUpTo300AreWritten)
{
    // Columns 0 to 300 are written, 301 in all, so c300 appears with its trailing comma and c301
    // to c304 are dropped.
    GrigliaTesti g(305, 2);
    for (int c = 0; c < 305; ++c)
        g.setCell(c, 1, u"c"_s + QString::number(c));
    const QString testo = report::TestoEsportazione(g, tutte(305), {false, 0, 1, 0, false, false});
    EXPECT_TRUE(testo.contains(u",c300,"_s));
    EXPECT_FALSE(testo.contains(u"c301"_s));
}

TEST_F(Esportazione, FileNameGetsTxtWhenItHasNoExtension)
{
    // The dot in the folder name does not count as an extension; only the file name decides
    // whether .txt is added.
    const QString cartella = u"/a.b/"_s;
    EXPECT_EQ(report::FileEsportazioneCompleto(cartella, u"Saldi"_s), u"/a.b/Saldi.txt"_s);
    EXPECT_EQ(report::FileEsportazioneCompleto(cartella, u"Saldi.csv"_s), u"/a.b/Saldi.csv"_s);
}

TEST_F(Esportazione, Issue21_FolderThatCannotBeCreatedIsAFailure)
{
    // The folder "manca" does not exist under m_root; the export reports failure and leaves no
    // file behind.
    const QString file = m_root + u"manca/Saldi.txt"_s;
    const platform::Result r =
        report::EseguiEsportazione(grigliaFixture(), tutte(6), {false, 0, 2, 0, true, false}, file);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(Esportazione, FullDiskKeepsTheOldExport)
{
    const QString file = tmp(u"Saldi.txt"_s);
    writeBytes(file, "vecchio\r\n");
    // About 2000 lines of text, far above the 4096-byte limit the child process gets below.
    GrigliaTesti g(1, 2000);
    for (int r = 0; r < 2000; ++r)
        g.setCell(0, r, u"riga numero "_s + QString::number(r));
    // The export runs in a child process under that size limit, so running out of space stays
    // outside the test process; exit code 1 stands for a failed export.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray&) {
            return report::EseguiEsportazione(g, tutte(1), {false, 0, 2, 0, true, false}, file).ok
                       ? 0
                       : 1;
        },
        4096);
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(esito.exitCode, 1);
    // The earlier content must still be there, so a failed export must not have replaced the
    // existing file.
    EXPECT_EQ(readBytes(file), QByteArray("vecchio\r\n"));
}

TEST_F(Esportazione, ClipboardLinesEndWithTabWhenLastColumnIsNotTicked)
{
    const GrigliaTesti g = grigliaFixture();
    struct Caso {
        const char* nome;
        const char* colonne;
        int modo;
        int inizio;
        QStringList attese;
    };
    // modo picks the number format as in the export (0 unchanged, 1 comma, 2 point) and inizio is
    // the first row copied, 1 leaving out the headings. Unticked columns are dropped, blanks
    // inside a number go, and when the last column is not ticked each line ends with a tab:
    // 1234.50, tab, the empty Uscite, tab.
    const std::vector<Caso> casi = {
        {"all columns, decimal comma",
         "",
         1,
         0,
         {u"Data\tDescrizione\tCodice\tEntrate\tUscite\tNota"_s,
          u"01/03/2024\tAffitto; marzo\t12\t1234,50\t\tcaffè"_s,
          u"02/03/2024\tBar \"Roma\", l'angolo\tabc\t7,00\t\t"_s,
          u"15/03/2024\tIncasso\tA1\t-10000,00\t\tx|y"_s}},
        {"last column not ticked, decimal point, no headings",
         "NNNSSN",
         2,
         1,
         {u"1234.50\t\t"_s, u"7.00\t\t"_s, u"-10000.00\t\t"_s}},
        {"numbers unchanged", "NNNSNN", 0, 1, {u"1.234,50\t"_s, u"7,00\t"_s, u"-  10.000,00\t"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(
            report::RigheAppuntiTabella(g, report::spunteDaColonne(QString::fromUtf8(c.colonne), 6),
                                        c.modo, c.inizio),
            c.attese);
    }
}

TEST_F(Esportazione, ConfigurationFileHasTenValuesAndEndsAtLine71)
{
    report::ConfigurazioneEsportazione c;
    // The blanks and tab around the name are stripped on saving, as the first line read back
    // shows.
    c.file = u"  Saldi.txt\t "_s;
    c.cartella = u"/tmp/x"_s;
    c.parametri = {true, 0, 11, 2, true, false};
    c.StessoFileEsportazioneOk = true;
    c.colonne = u"SNS"_s;
    const QString file = m_root + u"Dati/prova.~23"_s;
    report::SalvaConfigurazioneEsportazione(file, c);

    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(file, righe).ok);
    // The saved file has 71 lines: ten values, sixty empty lines and a fixed closing text.
    ASSERT_EQ(righe.size(), 71);
    // Booleans are written as 1 for true; the zero qualifier and the false standard flag are the
    // only zero or false values and come out as the two empty lines.
    EXPECT_EQ(righe.mid(0, 10), (QStringList{u"Saldi.txt"_s, u"/tmp/x"_s, u"1"_s, u""_s, u"11"_s,
                                             u"1"_s, u"1"_s, u"SNS"_s, u"2"_s, u""_s}));
    for (int i = 10; i < 70; ++i)
        EXPECT_TRUE(righe[i].isEmpty()) << i;
    EXPECT_EQ(righe[70], u"ScNfilVx9Ukj"_s);

    report::ConfigurazioneEsportazione letta;
    ASSERT_TRUE(report::CaricaConfigurazioneEsportazione(file, letta));
    EXPECT_EQ(letta.file, u"Saldi.txt"_s);
    EXPECT_EQ(letta.cartella, c.cartella);
    EXPECT_TRUE(letta.parametri.EsportaLarghezzaFissaOk);
    EXPECT_EQ(letta.parametri.DelimitatoreEsportazione, 11);
    EXPECT_EQ(letta.parametri.NumeriEsportazione, 2);
    EXPECT_TRUE(letta.parametri.EsportaNomiCampiOk);
    EXPECT_TRUE(letta.StessoFileEsportazioneOk);
    EXPECT_FALSE(letta.parametri.EsportazioneStandardOk);
    EXPECT_EQ(letta.colonne, u"SNS"_s);
    // A save and load that succeed record no messages.
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(Esportazione, ConfigurationWithBadNumberOrCutShortIsReported)
{
    const QString file = m_root + u"Dati/rotta.~23"_s;
    // Six lines only, with "zz" on the fixed-width line; loading still succeeds, treats that flag
    // as false and the missing lines as empty, and records one "Dati numerici errati" message.
    writeBytes(file, "a.txt\r\n/x\r\nzz\r\n1\r\n2\r\n2\r\n");
    report::ConfigurazioneEsportazione c;
    ASSERT_TRUE(report::CaricaConfigurazioneEsportazione(file, c));
    EXPECT_FALSE(c.parametri.EsportaLarghezzaFissaOk);
    EXPECT_EQ(c.parametri.QualificatoreEsportazione, 1);
    EXPECT_FALSE(c.parametri.EsportaNomiCampiOk);  // only "1" is true
    EXPECT_TRUE(c.colonne.isEmpty());
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Dati numerici errati"_s));

    // A missing file makes loading return false.
    EXPECT_FALSE(report::CaricaConfigurazioneEsportazione(m_root + u"Dati/manca.~23"_s, c));
}

// A configuration saved on a full disk said nothing.
TEST_F(Esportazione, AConfigurationSavedOnAFullDiskIsShownAndKeepsTheOldFile)
{
    const QString file = m_root + u"Dati/piena.~23"_s;
    report::ConfigurazioneEsportazione c;
    c.file = u"Saldi.txt"_s;
    // A first save on a normal disk creates the file whose bytes must survive the failed one.
    report::SalvaConfigurazioneEsportazione(file, c);
    ASSERT_TRUE(m_rec.texts().isEmpty());
    const QByteArray vecchio = readBytes(file);
    // 4000 column ticks make the new file larger than the child's limit of the old size plus 100
    // bytes.
    c.colonne = QString(4000, u'S');
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            report::SalvaConfigurazioneEsportazione(file, c);
            // The recorded messages go back to the parent through the report buffer.
            report = m_rec.texts().join(u'\n').toUtf8();
            return 0;
        },
        rlim_t(vecchio.size() + 100));
    ASSERT_TRUE(out.exited);
    // The failure is shown as one message naming the file, and the old bytes are still on disk.
    EXPECT_EQ(out.report, (u"Errore: Nel salvataggio "_s + file).toUtf8());
    EXPECT_EQ(readBytes(file), vecchio);
}

TEST_F(Esportazione, ConfigurationRoundTripsThroughItsTable)
{
    // Ten values, sixty empty lines and the closing text, as CP1252 lines ending in CR LF.
    const QByteArray bytes = "Saldi.txt\r\n/tmp/x\r\n1\r\n2\r\n11\r\n1\r\n\r\nSNS\r\n2\r\n1\r\n" +
                             QByteArray("\r\n").repeated(60) + "ScNfilVx9Ukj\r\n";
    bool errore = false;
    const report::ConfigurazioneEsportazione c =
        report::configurazioneEsportazioneDaRighe(platform::splitCp1252Lines(bytes), errore);
    EXPECT_FALSE(errore);
    EXPECT_EQ(base::ContaRighe(report::tabellaConfigurazioneEsportazione()), 71);
    // Lines built from the read configuration join back to the exact input bytes, so reading and
    // writing agree on the 71-row layout.
    EXPECT_EQ(platform::joinCp1252Lines(report::righeConfigurazioneEsportazione(c)), bytes);
}

}  // namespace
