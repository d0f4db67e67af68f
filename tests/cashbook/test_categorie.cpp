/*
 * Tests the category lists kept in one CP1252 file: seven title lines, then the entries of each
 * list numbered from 1, each list closed by a marker line. The tests write a file, load it into
 * statoCategorie(), check titles and entries, and compare the rewritten bytes with the originals.
 * Other cases cover short and overlong files, entry formatting with numbers and bracketed codes,
 * pasting, and saving, where the archive hook is called only after the file is written. Full-disk
 * cases run the save through runInChild and read back the texts and exit code it reports.
 */
#include "cashbook/categorie.h"
#include "cassa_fixture.h"
#include "support/child_process.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class CategorieTest : public cassatest::CassaTest {
protected:
    // Builds file bytes the way the program stores them: CP1252 lines ended by CRLF.
    static QByteArray fileDi(const QStringList& righe)
    {
        QByteArray b;
        for (const QString& r : righe)
            b += platform::encodeCp1252(r) + "\r\n";
        return b;
    }
};

// Marker line that closes each list of entries.
const QString fine = u"FineListaDatiPersonalizzati"_s;

}  // namespace

TEST_F(CategorieTest, FileRoundTripsByteForByte)
{
    // Seven title lines come first. List 0 then holds Nord, an empty entry and Sud; lists 1 and 2
    // are empty; list 3 holds one entry with a bracketed code.
    const QByteArray bytes =
        fileDi({u""_s, u"Zone"_s, u""_s, u""_s, u""_s, u""_s, u"Reparto \xE8"_s, u"Nord"_s, u""_s,
                u"Sud"_s, fine, fine, fine, u"Ferramenta [0012]"_s, fine, fine, fine, fine});
    writeBytes(NomeFileCategorie(), bytes);
    CaricaCategorie();
    // An empty stored title reads back as a built-in default (titles 0 and 5 here). The stored
    // title itself stays empty, which is why the rewrite below still matches byte for byte.
    EXPECT_EQ(TitoloCategoria(0), u"Categoria A"_s);
    EXPECT_EQ(TitoloCategoria(1), u"Zone"_s);
    EXPECT_EQ(TitoloCategoria(5), u"Cat. C o Magazzino"_s);
    EXPECT_EQ(TitoloCategoria(6), u"Reparto \xE8"_s);
    // Index 7 is past the seven titles and gives an empty string.
    EXPECT_EQ(TitoloCategoria(7), QString());
    // The empty line between Nord and Sud is kept as entry 2, so Sud is entry 3.
    EXPECT_EQ(statoCategorie().Voci[0][3], u"Sud"_s);
    EXPECT_EQ(statoCategorie().Voci[3][1], u"Ferramenta [0012]"_s);
    EXPECT_EQ(ScriviCategorie(statoCategorie()), bytes);
}

TEST_F(CategorieTest, ShortAndOverlongFiles)
{
    // Cut short inside list 3: lists 4 to 6 stay empty.
    StatoCategorie s;
    // Titles a to g come first, and three markers close lists 0 to 2 at once. x and y then become
    // entries 1 and 2 of list 3, with no marker after them.
    LeggiCategorie(fileDi({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, fine, fine, fine,
                           u"x"_s, u"y"_s}),
                   s);
    EXPECT_EQ(s.Voci[3][2], u"y"_s);
    EXPECT_TRUE(s.Voci[4][1].isEmpty());

    // 1200 lines in list 0: 1000 kept, the next list starts after the end line.
    QStringList righe(7, QString());
    for (int k = 1; k <= 1200; ++k)
        righe << QString::number(k);
    righe << fine << u"primo"_s << fine;
    LeggiCategorie(fileDi(righe), s);
    EXPECT_EQ(s.Voci[0][1000], u"1000"_s);
    EXPECT_EQ(s.Voci[1][1], u"primo"_s);
    EXPECT_TRUE(s.Voci[2][1].isEmpty());
}

TEST_F(CategorieTest, LookupsOfEntries)
{
    VociCategoria& v0 = statoCategorie().Voci[0];
    VociCategoria& v3 = statoCategorie().Voci[3];
    v0[5] = u"Ferramenta"_s;
    v3[7] = u"Viti [0012]"_s;
    struct Case {
        QString got;
        QString want;
    };
    const std::vector<Case> cases = {
        {VoceCategoria(0, 5, 0), u"05 Ferramenta"_s},
        {VoceCategoria(0, 5, 1), u"5 Ferramenta"_s},
        {VoceCategoria(0, 5, 2), u"Ferramenta"_s},
        {VoceCategoria(0, 0, 0), QString()},
        {VoceCategoria(0, 1001, 0), QString()},
        {TestoVoceCategoria(3, 7, 2), u"7-Viti"_s},
        {TestoVoceCategoria(3, 7, 1), u"Viti"_s},
        {TestoVoceCategoria(3, 7, 3), u"Viti [0012]"_s},
        {TestoVoceCategoria(3, 8, 2), u"8"_s},
        {CifreVoceCategoria(u" 05 Ferr"_s), u"05"_s},
        {VoceConCodice(u"Viti [0001]"_s, u"E0012"_s), u"Viti [0012]"_s},
        {VoceConCodice(u"Ferramenta"_s, u"E12**"_s), u"Ferramenta [12**]"_s},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cases[k].got, cases[k].want);
    }
    EXPECT_EQ(NumeroVoceCategoria(u"05 Ferramenta"_s), 5);
    EXPECT_EQ(NumeroVoceCategoria(u"Ferramenta"_s), 0);
}

TEST_F(CategorieTest, Issue33_SalvaCategorieReportsAFullDiskAndKeepsTheOldFile)
{
    const QByteArray vecchio = fileDi({u"Vecchio"_s});
    writeBytes(NomeFileCategorie(), vecchio);
    // Inside the child, a recorder of its own collects the shown texts and sends them back through
    // report. Exit code 1 would mean the save claimed success.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [](QByteArray& report) {
            base::RecordingPresenter rec;
            base::ScopedPresenter guard(&rec);
            statoCategorie().Titoli[0] = QString(600, u'x');
            const bool ok = bool(SalvaCategorie(0));
            report = rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        64);
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.report.contains("Nel salvataggio delle categorie")) << out.report.toStdString();
    // The failed save leaves the previous file exactly as it was.
    EXPECT_EQ(readBytes(NomeFileCategorie()), vecchio);
}

TEST_F(CategorieTest, Issue33_PastingMoreThanAThousandEntriesIsRefused)
{
    QStringList voci{u"restano"_s};
    QStringList righe;
    // Each of the 1001 lines holds a tab. Only the text before the tab is kept as the entry, as
    // voci.front() shows below.
    for (int k = 1; k <= 1001; ++k)
        righe << u"voce %1\tscarto"_s.arg(k);
    EXPECT_FALSE(IncollaVociCategoria(righe, voci));
    // A refused paste leaves the list as it was and shows exactly one message.
    EXPECT_EQ(voci, QStringList{u"restano"_s});
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"al massimo 1000 voci"_s));

    righe.removeLast();
    // This leaves exactly 1000 real lines plus one empty and one blank line. Blank lines are not
    // counted, and the pasted entries replace "restano" rather than being added after it.
    righe << QString() << u"  "_s;
    EXPECT_TRUE(IncollaVociCategoria(righe, voci));
    ASSERT_EQ(voci.size(), 1000);
    EXPECT_EQ(voci.front(), u"voce 1"_s);
}

TEST_F(CategorieTest, ASavedListIsHandedToTheArchivesOnlyOnceItsFileIsWritten)
{
    std::vector<int> aggiornate;
    // Records each list number that the hook is called with.
    serviziCassa().AggiornaArchiviCategoria = [&aggiornate](int lista) {
        aggiornate.push_back(lista);
    };
    statoCategorie().Voci[2][1] = u"Grossisti"_s;
    ASSERT_TRUE(SalvaCategorie(2));
    ASSERT_TRUE(SalvaCategorie(6));
    // The whole file is written for any list number; only a list 0..6 has archive fields.
    ASSERT_TRUE(SalvaCategorie(7));
    ASSERT_TRUE(SalvaCategorie(-1));
    // Lists 7 and -1 were saved, but the hook saw only lists 2 and 6.
    EXPECT_EQ(aggiornate, (std::vector<int>{2, 6}));
    EXPECT_TRUE(readBytes(NomeFileCategorie()).contains("Grossisti"));

    // A file that cannot be replaced: the archives keep fields and tables as they were.
    QFile::remove(NomeFileCategorie());
    // A folder with the file's name makes the replacement fail.
    QDir().mkpath(NomeFileCategorie());
    EXPECT_FALSE(SalvaCategorie(0));
    // A failed write calls no hook and shows exactly one error text.
    EXPECT_EQ(aggiornate, (std::vector<int>{2, 6}));
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Nel salvataggio delle categorie"_s));
}

TEST_F(CategorieTest, WithoutTheArchivesTheListIsStillSaved)
{
    statoCategorie().Titoli[0] = u"Zone"_s;
    // After the reset no hook is installed. Saving still writes the file and shows nothing.
    ASSERT_FALSE(serviziCassa().AggiornaArchiviCategoria);
    ASSERT_TRUE(SalvaCategorie(0));
    // Title 0 is the first line of the file.
    EXPECT_TRUE(readBytes(NomeFileCategorie()).startsWith("Zone\r\n"));
    EXPECT_TRUE(m_rec.texts().isEmpty());
}
