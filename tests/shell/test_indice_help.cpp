/*
 * Tests the help index and the manual lookup. LeggiIndiceHelp turns "number|title|link" lines,
 * indented by depth, into entries (voci) and a link table (LinkHelpTab) keyed by number.
 * RigheIndiceHelp writes them back, and CaricaIndiceHelp and SalvaIndiceHelp do the same through a
 * file. The editing calls insert, move and relink entries by their position in voci.
 * FilePaginaManuale resolves a page inside the manual folder and records misses in the Sys folder.
 * Every test starts from reset global state, with the program's folders pointed into a fresh
 * temporary directory.
 */
#include "base/cartelle.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/indice_help.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::IndiceHelp;
using shell::VoceIndiceHelp;

namespace {

// A fixed moment passed to FilePaginaManuale, so the lines it logs for missing pages can be
// compared exactly.
const QDateTime quando(QDate(2024, 3, 5), QTime(9, 7, 2));

QString cartellaSorgenti()
{
    // The source tree, which the shipped-manual test scans for topics and for the help folder.
    return testsupport::sourceRoot();
}

class IndiceHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Reset comes first: the folder assignments below would otherwise mix with whatever an
        // earlier test left in the global state.
        platform::resetAllState();
        base::cartelle().CartellaAltri = m_dir.path() + u"/Altri/"_s;
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/Sys/"_s;
        base::cartelle().CartellaProgramma = m_dir.path() + u"/prog/"_s;
        // Only Sys is created up front, because missing pages are logged there. Altri and prog are
        // left absent, so the tests can tell when a manual folder exists.
        QDir().mkpath(m_dir.path() + u"/Sys"_s);
    }
    // Resets again so no later test sees folders that point into the deleted temporary directory.
    void TearDown() override { platform::resetAllState(); }

    // Writes a file under the temporary directory, creating its parent folders first, and returns
    // the full path. The default content is a minimal page, which is enough for tests that only
    // check that a page exists.
    QString scrivi(const QString& relativo, const QByteArray& bytes = "<html></html>")
    {
        const QString percorso = m_dir.path() + u'/' + relativo;
        QDir().mkpath(QFileInfo(percorso).absolutePath());
        testsupport::writeBytes(percorso, bytes);
        return percorso;
    }

    // Owned by the fixture; it and everything written into it are removed when the test ends.
    QTemporaryDir m_dir;
};

// Shows that tabs and spaces both count as indentation and that depth is clamped to one below the
// previous entry. Everything after the second bar is the link. A number that is not numeric, or
// lies beyond the table, keeps the title but stores no link.
TEST_F(IndiceHelpTest, LinesGiveDepthNumberTitleAndLink)
{
    struct Caso {
        QString riga;
        int livello;
        int numero;
        QString titolo;
        QString link;
    };
    // Each line follows a top-level one, so it may be at most one level down.
    const std::vector<Caso> casi{
        {u"\t3|Conti|prima_nota\\conti.html"_s, 1, 3, u"Conti"_s, u"prima_nota\\conti.html"_s},
        {u"3|Conti|prima_nota\\conti.html"_s, 0, 3, u"Conti"_s, u"prima_nota\\conti.html"_s},
        {u" 7|Blank indentation|a.html"_s, 1, 7, u"Blank indentation"_s, u"a.html"_s},
        {u"\t\t\t9|Too deep|b.html"_s, 1, 9, u"Too deep"_s, u"b.html"_s},
        {u"4|Link with a bar|c.html|d"_s, 0, 4, u"Link with a bar"_s, u"c.html|d"_s},
        {u"x|Not a number|e.html"_s, 0, 0, u"Not a number"_s, QString()},
        {u"901|Beyond the table|f.html"_s, 0, 901, u"Beyond the table"_s, QString()},
        {u"Only a title"_s, 0, 0, QString(), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga.toStdString());
        // The top-level line first, so the line under test is parsed as the second entry and its
        // depth clamp is checked against depth 0.
        const IndiceHelp indice = shell::LeggiIndiceHelp({u"1|Top|top.html"_s, c.riga});
        ASSERT_EQ(indice.voci.size(), 2u);
        EXPECT_EQ(indice.voci[1].livello, c.livello);
        EXPECT_EQ(indice.voci[1].numero, c.numero);
        EXPECT_EQ(indice.voci[1].titolo, c.titolo);
        // TestoLink returns the stored link only for numbers from 1 to 900. Any other number, such
        // as 0 or 901, gives ">>Err:" followed by the number.
        EXPECT_EQ(
            shell::TestoLink(indice, c.numero),
            c.numero >= 1 && c.numero <= 900 ? c.link : u">>Err:"_s + QString::number(c.numero));
    }
    // The first line has nothing above it: it is top level whatever its indentation.
    EXPECT_EQ(shell::LeggiIndiceHelp({u"\t\t2|A|a.html"_s}).voci[0].livello, 0);
}

TEST_F(IndiceHelpTest, SavingAfterLoadingWritesTheSameLinesWithTabs)
{
    // Already in canonical form: tab indentation, and "  ...  " as the placeholder for an entry
    // without a link.
    const QStringList bene{u"1|Introduzione|introduzione.html"_s, u"2|Prima nota|  ...  "_s,
                           u"\t3|Conti|prima_nota\\conti.html"_s,
                           u"\t\t4|Dettaglio|prima_nota\\d.html"_s, u"5|Utilità|u.html"_s};
    EXPECT_EQ(shell::RigheIndiceHelp(shell::LeggiIndiceHelp(bene)), bene);

    // Two leading spaces come back as one tab. Number 0 stores no link, so its link field is
    // written as the error text from TestoLink.
    const QStringList spazi{u"1|A|a.html"_s, u"  2|B|b.html"_s, u"0|Zero|z.html"_s};
    EXPECT_EQ(shell::RigheIndiceHelp(shell::LeggiIndiceHelp(spazi)),
              (QStringList{u"1|A|a.html"_s, u"\t2|B|b.html"_s, u"0|Zero|>>Err:0"_s}));
}

TEST_F(IndiceHelpTest, IndexFileRoundTripsItsBytesAndACutShortFileStillLoads)
{
    const QByteArray bytes =
        "1|Introduzione|introduzione.html\r\n"
        "11|Utilit\xe0|  ...  \r\n"
        "\t12|Accessi|utilita\\controlla_accessi.html\r\n";
    // CRLF line ends and a single-byte accented character, so the byte-exact comparison after
    // saving checks both the line ends and the character encoding.
    const QString percorso = scrivi(u"IndiceHelp.txt"_s, bytes);
    IndiceHelp indice;
    ASSERT_TRUE(shell::CaricaIndiceHelp(percorso, indice).ok);
    ASSERT_EQ(indice.voci.size(), 3u);
    EXPECT_EQ(indice.voci[1].titolo, u"Utilità"_s);
    ASSERT_TRUE(shell::SalvaIndiceHelp(percorso, indice).ok);
    // Saving reproduces the loaded file byte for byte.
    EXPECT_EQ(testsupport::readBytes(percorso), bytes);

    // Cut inside the last line: the entries before it stay, the last loses its link's end.
    scrivi(u"IndiceHelp.txt"_s, bytes.left(bytes.size() - 20));
    // Dropping 20 bytes removes "\r\n", ".html", "accessi", "_" and "rolla" from the last line.
    // That leaves "utilita\cont", which still loads as the link of entry 12.
    ASSERT_TRUE(shell::CaricaIndiceHelp(percorso, indice).ok);
    ASSERT_EQ(indice.voci.size(), 3u);
    EXPECT_EQ(shell::TestoLink(indice, 12), u"utilita\\cont"_s);

    // No index: an empty tree.
    EXPECT_FALSE(shell::CaricaIndiceHelp(m_dir.filePath(u"manca.txt"_s), indice).ok);
    // A failed load empties the entries, so nothing from the previous successful load remains.
    EXPECT_TRUE(indice.voci.empty());
}

TEST_F(IndiceHelpTest, ClickableLinks)
{
    // Only a real path opens. The placeholder, an empty or blank string, and the error texts from
    // TestoLink do not.
    const std::vector<std::pair<QString, bool>> casi{
        {u"prima_nota\\conti.html"_s, true},
        {u"  ...  "_s, false},
        {QString(), false},
        {u"   "_s, false},
        {u">>Err:0"_s, false},
        {u">>Err:901"_s, false},
    };
    for (const auto& [testo, apribile] : casi) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_EQ(shell::LinkApribile(testo), apribile);
    }
}

TEST_F(IndiceHelpTest, NewNumberIsTheLowestWithNeitherLinkNorEntry)
{
    // Numbers 1 and 3 come from lines, 2 is an entry with no link, and 4 is a link with no entry.
    // The lowest number free of both is 5.
    IndiceHelp indice = shell::LeggiIndiceHelp({u"1|A|a.html"_s, u"3|B|b.html"_s});
    indice.voci.push_back({0, 2, u"Entry without link"_s});
    indice.LinkHelpTab[4] = u"orphan.html"_s;
    EXPECT_EQ(shell::NuovoNumeroLink(indice), 5);

    // With every slot from 1 to MaxLinkHelp taken, 0 means no number is free.
    for (int n = 1; n <= shell::MaxLinkHelp; ++n)
        indice.LinkHelpTab[n] = u"x.html"_s;
    EXPECT_EQ(shell::NuovoNumeroLink(indice), 0);
}

TEST_F(IndiceHelpTest, StoredLinksAreTrimmedAndBlankOnesMarked)
{
    IndiceHelp indice = shell::LeggiIndiceHelp({u"1|A|a.html"_s, u"0|No number|"_s});
    // The first argument is a position in voci, not a link number. Title and link are trimmed
    // before they are stored.
    ASSERT_TRUE(shell::ImpostaLink(indice, 0, u"  Nuovo  "_s, u" b.html "_s));
    EXPECT_EQ(indice.voci[0].titolo, u"Nuovo"_s);
    EXPECT_EQ(shell::TestoLink(indice, 1), u"b.html"_s);
    // A blank title and an empty link are both stored as the "  ...  " placeholder.
    ASSERT_TRUE(shell::ImpostaLink(indice, 0, u" "_s, QString()));
    EXPECT_EQ(indice.voci[0].titolo, u"  ...  "_s);
    EXPECT_EQ(shell::TestoLink(indice, 1), u"  ...  "_s);
    // An entry without a number takes a free one rather than writing outside the table.
    ASSERT_TRUE(shell::ImpostaLink(indice, 1, u"C"_s, u"c.html"_s));
    // Entry 0 had number 0, so it takes the lowest free number. Number 1 is used, so it gets 2.
    EXPECT_EQ(indice.voci[1].numero, 2);
    EXPECT_EQ(shell::TestoLink(indice, 2), u"c.html"_s);
}

TEST_F(IndiceHelpTest, NewEntriesGoAfterTheLastSiblingOrAsTheLastChild)
{
    IndiceHelp indice = shell::LeggiIndiceHelp(
        {u"1|A|a"_s, u"\t2|A1|a1"_s, u"\t\t3|A1x|a1x"_s, u"\t4|A2|a2"_s, u"5|B|b"_s});
    // Entries start as A, A1, A1x, A2, B. A sibling of A1 goes after A2, its last sibling at depth
    // 1, which is position 4, just before B.
    EXPECT_EQ(shell::InserisciGruppo(indice, 1, 6, u"A3"_s), 4);
    EXPECT_EQ(indice.voci[4], (VoceIndiceHelp{1, 6, u"A3"_s}));
    // A sub-entry of A becomes its last child, after the A3 just inserted, so position 5 at depth
    // 1.
    EXPECT_EQ(shell::InserisciSottogruppo(indice, 0, 7, u"A4"_s), 5);
    EXPECT_EQ(indice.voci[5], (VoceIndiceHelp{1, 7, u"A4"_s}));
    // Position 6 is now B. Its new sibling C goes after B's block, at position 7 and depth 0.
    EXPECT_EQ(shell::InserisciGruppo(indice, 6, 8, u"C"_s), 7);
    EXPECT_EQ(indice.voci[7], (VoceIndiceHelp{0, 8, u"C"_s}));
    // An empty index takes its first entry at the top level.
    IndiceHelp vuoto;
    // -1 names no entry; in an empty index the entry goes first, at depth 0.
    EXPECT_EQ(shell::InserisciGruppo(vuoto, -1, 1, u"Primo"_s), 0);
    EXPECT_EQ(vuoto.voci[0].livello, 0);
}

TEST_F(IndiceHelpTest, DraggingFollowsTheDepthRules)
{
    // A(0) A1(1) A1x(2) A2(1) B(0) B1(1)
    const QStringList righe{u"1|A|a"_s,     u"\t2|A1|a1"_s, u"\t\t3|A1x|a1x"_s,
                            u"\t4|A2|a2"_s, u"5|B|b"_s,     u"\t6|B1|b1"_s};
    struct Caso {
        const char* nome;
        int trascinata;
        int destinazione;
        int nuovaPosizione;
        std::vector<std::pair<int, int>> ordine;  // number and depth of every entry
    };
    // Case one: A2 dropped on A1 goes before A1 at position 1. Case two: A already sits before B,
    // so the block stays put and returns 0. Case three: B1 on A becomes A's last child at 4. Case
    // four: B on A2 takes depth 1 before A2, and B1 goes to depth 2.
    const std::vector<Caso> casi{
        {"same depth: before the target",
         3,
         1,
         1,
         {{1, 0}, {4, 1}, {2, 1}, {3, 2}, {5, 0}, {6, 1}}},
        {"same depth, with its sub-entries, downwards",
         0,
         4,
         0,
         {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 0}, {6, 1}}},
        {"one level deeper: the target's last child",
         5,
         0,
         4,
         {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {6, 1}, {5, 0}}},
        {"one level shallower: before the target at its depth",
         4,
         3,
         3,
         {{1, 0}, {2, 1}, {3, 2}, {5, 1}, {6, 2}, {4, 1}}},
        {"two levels apart: nothing moves",
         2,
         4,
         -1,
         {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 0}, {6, 1}}},
        {"onto itself: nothing moves", 1, 1, -1, {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 0}, {6, 1}}},
        {"into its own sub-entry: nothing moves",
         0,
         1,
         -1,
         {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 0}, {6, 1}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        IndiceHelp indice = shell::LeggiIndiceHelp(righe);
        // The return value is the dragged entry's new position, or -1 when the move is refused and
        // the order is left as it was. The dragged entry carries its sub-entries, whose depths
        // shift with it.
        EXPECT_EQ(shell::SpostaVoceIndice(indice, c.trascinata, c.destinazione), c.nuovaPosizione);
        std::vector<std::pair<int, int>> ordine;
        for (const VoceIndiceHelp& v : indice.voci)
            ordine.emplace_back(v.numero, v.livello);
        EXPECT_EQ(ordine, c.ordine);
        // The links follow their entries.
        EXPECT_EQ(shell::TestoLink(indice, 3), u"a1x"_s);
    }
}

TEST_F(IndiceHelpTest, TopicsBecomePagesOfTheManual)
{
    // ".html" is added only when it is missing. Either separator is kept as written, and a blank
    // topic gives an empty string.
    EXPECT_EQ(shell::PaginaArgomento(u"prima_nota\\scheda"_s), u"prima_nota\\scheda.html"_s);
    EXPECT_EQ(shell::PaginaArgomento(u"utilita/calcola_date.html"_s),
              u"utilita/calcola_date.html"_s);
    EXPECT_EQ(shell::PaginaArgomento(u"  "_s), QString());
}

TEST_F(IndiceHelpTest, AnExistingTopicOpensItsPageAndAMissingOneIsLogged)
{
    // Set directly, so the lookup uses this folder without searching for a manual.
    shell::statoHelpHtml().cartellaManualeProgramma = m_dir.path() + u"/help"_s;
    scrivi(u"help/introduzione.html"_s);
    const QString scheda = scrivi(u"help/prima_nota/scheda.html"_s);

    bool mancante = true;
    EXPECT_EQ(shell::FilePaginaManuale(u"prima_nota\\scheda.html"_s, false, quando, &mancante),
              scheda);
    EXPECT_FALSE(mancante);
    // Names match without case, as manuals copied from Windows have them.
    EXPECT_EQ(shell::FilePaginaManuale(u"PRIMA_NOTA\\Scheda.html"_s, false, quando), scheda);
    const QString log = m_dir.path() + u"/Sys/Arg_Help.dat"_s;
    // Pages that are found never create the log.
    EXPECT_FALSE(QFileInfo::exists(log));

    // A missing page, a path that climbs out of the folder and an absolute path all fall back to
    // the start page and are marked missing.
    for (const QString& pagina :
         {u"prima_nota\\manca.html"_s, u"../fuori.html"_s, u"/etc/passwd"_s}) {
        SCOPED_TRACE(pagina.toStdString());
        EXPECT_EQ(shell::FilePaginaManuale(pagina, false, quando, &mancante),
                  m_dir.path() + u"/help/introduzione.html"_s);
        EXPECT_TRUE(mancante);
    }
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(log, righe).ok);
    // Each miss adds one line in call order: the given moment as day/month/year and time, then
    // "->" and the page as requested.
    EXPECT_EQ(righe, (QStringList{u"05/03/2024 09:07:02 -> prima_nota\\manca.html"_s,
                                  u"05/03/2024 09:07:02 -> ../fuori.html"_s,
                                  u"05/03/2024 09:07:02 -> /etc/passwd"_s}));
}

TEST_F(IndiceHelpTest, ManualFolderIsTheAltriManualWhenItHasAStartPage)
{
    // The program's own manual beside the executable.
    scrivi(u"prog/help/introduzione.html"_s);
    const QString propria = m_dir.path() + u"/prog/help/"_s;
    // The program's own manual counts only while it has its start page. The function returns the
    // folder with a trailing slash, or empty when there is none.
    EXPECT_EQ(shell::CartellaManualeProgramma(), propria);
    EXPECT_EQ(shell::CartellaManualeHtml(false), propria);
    EXPECT_EQ(shell::CartellaManualeHtml(true), propria);

    scrivi(u"Altri/Manuale/introduzione.html"_s);
    // Without the flag, a manual in Altri that has a start page takes precedence. With the flag,
    // the program's own manual is always used.
    EXPECT_EQ(shell::CartellaManualeHtml(false), m_dir.path() + u"/Altri/Manuale/"_s);
    EXPECT_EQ(shell::CartellaManualeHtml(true), propria);

    // Without a manual of its own the program looks where the Altri folder keeps one.
    QDir(propria).removeRecursively();
    QDir(m_dir.path() + u"/Altri/Manuale"_s).removeRecursively();
    EXPECT_EQ(shell::CartellaManualeProgramma(), QString());
    // With neither manual present, the Altri path is still returned even though the folder no
    // longer exists.
    EXPECT_EQ(shell::CartellaManualeHtml(false), m_dir.path() + u"/Altri/Manuale/"_s);
}

TEST_F(IndiceHelpTest, ShippedManualHasAPageForEveryTopicAndEveryIndexLink)
{
    const QString manuale = cartellaSorgenti() + u"/help/"_s;
    shell::statoHelpHtml().cartellaManualeProgramma = manuale;
    // Checks the missing flag rather than the returned path, since a missing page still returns
    // the start page.
    auto esiste = [](const QString& pagina) {
        bool mancante = true;
        (void)shell::FilePaginaManuale(shell::PaginaArgomento(pagina), false, quando, &mancante);
        return !mancante;
    };

    // Every topic a window passes to the viewer.
    static const QRegularExpression argomento(uR"re(u"([a-z_]+(?:\\\\|/)[a-z_]+\.html)"_s)re"_s);
    QStringList argomenti;
    QDirIterator it(cartellaSorgenti() + u"/src"_s, {u"*.cpp"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        // Only window sources under a ui folder pass topics to the viewer.
        if (!percorso.contains(u"/ui/"_s))
            continue;
        QStringList righe;
        ASSERT_TRUE(platform::readTextLines(percorso, righe).ok);
        for (const QString& riga : righe) {
            auto m = argomento.globalMatch(riga);
            while (m.hasNext())
                argomenti.append(m.next().captured(1).replace(u"\\\\"_s, u"\\"_s));
        }
    }
    // A floor on the count, so a pattern that matches nothing cannot pass the loop below
    // vacuously.
    EXPECT_GE(argomenti.size(), 10);
    for (const QString& a : argomenti) {
        SCOPED_TRACE(a.toStdString());
        EXPECT_TRUE(esiste(a));
    }

    IndiceHelp indice;
    ASSERT_TRUE(shell::CaricaIndiceHelp(manuale + u"IndiceHelp.txt"_s, indice).ok);
    ASSERT_FALSE(indice.voci.empty());
    // Writing, parsing the written lines again and writing once more gives the same lines, so the
    // shipped index is already in canonical form.
    EXPECT_EQ(shell::RigheIndiceHelp(indice),
              shell::RigheIndiceHelp(shell::LeggiIndiceHelp(shell::RigheIndiceHelp(indice))));
    for (const VoceIndiceHelp& v : indice.voci) {
        SCOPED_TRACE(v.titolo.toStdString());
        const QString link = shell::TestoLink(indice, v.numero);
        if (shell::LinkApribile(link)) {
            EXPECT_TRUE(esiste(link));
        }
    }
    EXPECT_TRUE(esiste(shell::PaginaInizialeHelp()));
    // Every lookup above found its page, so no miss was ever logged.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + u"/Sys/Arg_Help.dat"_s));
}

}  // namespace
