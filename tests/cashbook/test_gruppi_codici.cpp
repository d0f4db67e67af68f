/*
 * Tests the group tree of movement codes, which is read from text where leading whitespace gives a
 * line's depth and "number|name" gives its number and name, and written back to the same bytes.
 * Each test builds nodes with the fixture's helpers, runs the reader, writer, numbering, path,
 * code, export or load/save functions, and checks the results. The numbering and path functions
 * report problems through a recording presenter that the fixture provides, so a test that expects
 * no message checks that the recorder is empty. The load and save tests use the fixture's data
 * folder and the file names the library derives from the folder settings.
 */
#include "base/cartelle.h"
#include "cashbook/gruppi_codici.h"
#include "cassa_fixture.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

// Adds shorthand for building nodes and for reading the expected numbers in one string. Everything
// else, including the message recorder and the data folder, comes from the shared fixture.
class GruppiTest : public cassatest::CassaTest {
protected:
    static TNodoGruppo nodo(int livello, int numero, const QString& testo)
    {
        return TNodoGruppo{livello, numero, testo};
    }

    // Joins the nodes' numbers in order with commas, so that a whole renumbered tree can be
    // compared with a string such as "15,5,5,12,31".
    static QString numbers(const std::vector<TNodoGruppo>& nodi)
    {
        QStringList out;
        for (const TNodoGruppo& n : nodi)
            out << QString::number(n.numero);
        return out.join(u',');
    }

    // Gives access to the messages that the code under test showed, so tests can check that a
    // notice was or was not given.
    base::RecordingPresenter& rec() { return m_rec; }
};

}  // namespace

TEST_F(GruppiTest, SymbolsOfSubGroupIndexes)
{
    // Indexes 1 to 9 map to their digit and 10 maps to '0'. From 11 on, the index maps to a
    // letter, so 11 is 'A', 15 is 'E' (the fifth letter) and 36 is 'Z'. Indexes 0 and 37 fall
    // outside this range and give '*'.
    const std::vector<std::pair<int, QChar>> cases = {
        {1, u'1'},  {9, u'9'},  {10, u'0'}, {11, u'A'}, {15, u'E'},
        {31, u'U'}, {34, u'X'}, {36, u'Z'}, {0, u'*'},  {37, u'*'}};
    for (const auto& [i, c] : cases) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SimboloSottogruppo(i), c);
    }
}

TEST_F(GruppiTest, ReadingLevelsNumbersAndNames)
{
    FileGruppi f;
    // Line endings can be CRLF or a bare LF. A line with no bar is still read, as number 0 with no
    // text. A non-numeric number before the first bar gives 0, and every bar after the first stays
    // part of the name.
    const QByteArray bytes =
        "15|ENTRATE\r\n\t32|Vendite\r\n\t\t2|Contanti\r\n \t1|Varie\n"
        "31|USCITE\r\nsenza barra\r\nx|Nome|con barra\r\n";
    ASSERT_TRUE(LeggiGruppi(bytes, f));
    ASSERT_EQ(f.nodi.size(), 7u);
    struct Want {
        int livello;
        int numero;
        QString testo;
    };
    // The line that starts with a space and then a tab is expected at level 2, the same as the
    // two-tab line before it.
    const std::vector<Want> want = {{0, 15, u"ENTRATE"_s},      {1, 32, u"Vendite"_s},
                                    {2, 2, u"Contanti"_s},      {2, 1, u"Varie"_s},
                                    {0, 31, u"USCITE"_s},       {0, 0, QString()},
                                    {0, 0, u"Nome|con barra"_s}};
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(f.nodi[k].livello, want[k].livello);
        EXPECT_EQ(f.nodi[k].numero, want[k].numero);
        EXPECT_EQ(f.nodi[k].testo, want[k].testo);
    }
}

TEST_F(GruppiTest, SkippedLevelFailsNamingLineAndItem)
{
    // Each case has a line two levels deeper than the one above it. This holds when the first line
    // is itself indented (one tab, then three) and when the text starts with a UTF-8 byte-order
    // mark. A failure must leave no nodes behind and must give a location.
    const std::vector<QByteArray> cases = {"1|A\r\n\t\t2|B\r\n", "\t1|A\r\n\t\t\t2|B\r\n",
                                           "\xEF\xBB\xBF"
                                           "1|A\r\n\t\t2|B\r\n"};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        FileGruppi f;
        const platform::Result r = LeggiGruppi(bytes, f);
        EXPECT_FALSE(r);
        EXPECT_TRUE(f.nodi.empty());
        EXPECT_FALSE(r.location.isEmpty());
    }
    FileGruppi f;
    // The error message quotes the offending line as it stands, and its location gives the line
    // number counted from 1.
    const platform::Result r = LeggiGruppi("1|A\r\n\t\t2|B\r\n", f);
    EXPECT_TRUE(r.message.contains(u"\"2|B\""_s)) << r.message.toStdString();
    EXPECT_TRUE(r.location.contains(u"riga 2"_s)) << r.location.toStdString();
}

// An indented first line was refused ("Livello 1 non valido"): it is a root, and the lines
// after it count their levels from it.
TEST_F(GruppiTest, Issue89_AnIndentedFirstLineIsARoot)
{
    FileGruppi f;
    // The first line has one tab but is still level 0. The two-tab line hangs under it, and both
    // the one-tab line and the unindented line after it are roots.
    ASSERT_TRUE(LeggiGruppi("\t15|ENTRATE\r\n\t\t32|Vendite\r\n\t31|USCITE\r\n3|COMMENTI\r\n", f));
    ASSERT_EQ(f.nodi.size(), 4u);
    const std::vector<int> livelli = {0, 1, 0, 0};
    for (std::size_t k = 0; k < livelli.size(); ++k)
        EXPECT_EQ(f.nodi[k].livello, livelli[k]) << k;
    EXPECT_EQ(f.nodi[1].testo, u"Vendite"_s);
}

// The first line is a root; each later line hangs under the nearest line above it one level
// shallower, or is a root when there is none.
TEST_F(GruppiTest, Issue97_ALineHangsUnderTheNearestLineOneLevelShallower)
{
    struct Caso {
        QByteArray file;
        std::vector<int> livelli;
    };
    // In the second case B is shallower than A, so B becomes a root. C hangs under B, D is a root,
    // and E and F go one level deeper each.
    const std::vector<Caso> casi{
        {"\t15|ENTRATE\r\n21|USCITE\r\n\t1|Affitto\r\n", {0, 0, 1}},
        {"\t\tA\r\n\tB\r\n\t\tC\r\nD\r\n\tE\r\n\t\tF\r\n", {0, 0, 1, 0, 1, 2}},
        {"\tA\r\n\t\tB\r\n\t\t\tC\r\n\tD\r\n", {0, 1, 2, 0}},
        {"A\r\n\tB\r\n\t\tC\r\n\tD\r\nE\r\n", {0, 1, 2, 1, 0}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        FileGruppi f;
        ASSERT_TRUE(LeggiGruppi(c.file, f));
        std::vector<int> livelli;
        for (const TNodoGruppo& n : f.nodi)
            livelli.push_back(n.livello);
        EXPECT_EQ(livelli, c.livelli);
    }
}

TEST_F(GruppiTest, FilesRoundTripByteForByteWithOrWithoutMark)
{
    // The byte 0xE8 is not valid UTF-8, so this case checks that text with no byte-order mark
    // comes back byte for byte.
    const QByteArray plain = "15|ENTRATE\r\n\t32|Vendite \xE8\r\n\t\t2|Contanti\r\n3|COMMENTI\r\n";
    const QString text = u"15|ENTRATE\r\n\t32|Più\r\n"_s;
    // There are three encodings: no mark, a UTF-8 mark followed by UTF-8 text, and a UTF-16 mark
    // followed by the text's raw UTF-16 code units. ScriviGruppi must reproduce each one exactly
    // from the mark the reader recorded.
    const std::vector<QByteArray> cases = {
        plain, QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
        QByteArray("\xFF\xFE", 2) +
            QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        FileGruppi f;
        ASSERT_TRUE(LeggiGruppi(bytes, f));
        EXPECT_EQ(ScriviGruppi(f), bytes);
    }
    FileGruppi f;
    ASSERT_TRUE(LeggiGruppi(cases[1], f));
    EXPECT_EQ(f.marca, MarcaGruppi::Utf8);
    EXPECT_EQ(f.nodi[1].testo, u"Più"_s);
}

TEST_F(GruppiTest, CutShortFileKeepsTheLinesRead)
{
    FileGruppi f;
    // The last line has no line ending. It is kept with the text it has, not dropped.
    ASSERT_TRUE(LeggiGruppi("15|ENTRATE\r\n\t32|Vend", f));
    ASSERT_EQ(f.nodi.size(), 2u);
    EXPECT_EQ(f.nodi[1].testo, u"Vend"_s);
}

TEST_F(GruppiTest, NumberingTakesTheInitialThenTheLowestFreeIndex)
{
    // A node numbered 0 gets numbered when NumeraSottogruppi is called for its index. The expected
    // numbers follow the first capital letter: "Vendite" gets 32, the symbol 'V'.
    std::vector<TNodoGruppo> t = {nodo(0, 15, u"ENTRATE"_s), nodo(1, 0, u"Vendite"_s)};
    NumeraSottogruppi(t, 1);
    EXPECT_EQ(t[1].numero, 32);
    t.push_back(nodo(1, 0, u"Varie"_s));
    // 'V' is already taken under this parent, so "Varie" gets the lowest free index, 1.
    NumeraSottogruppi(t, 2);
    EXPECT_EQ(t[2].numero, 1);
    // "vendite" has no capital letter, so it also takes the lowest free index. Since 1 is used,
    // that is 2.
    t.push_back(nodo(1, 0, u"vendite"_s));
    NumeraSottogruppi(t, 3);
    EXPECT_EQ(t[3].numero, 2);
    // The first capital letter here is the Z of the second word, so "ancora Zeta" gets 36.
    t.push_back(nodo(1, 0, u"ancora Zeta"_s));
    NumeraSottogruppi(t, 4);
    EXPECT_EQ(t[4].numero, 36);
    EXPECT_TRUE(rec().texts().isEmpty());
}

TEST_F(GruppiTest, ClashRenumbersTheLaterSiblingWithANotice)
{
    // The selected node keeps its number; the one after it clashes.
    std::vector<TNodoGruppo> t = {nodo(0, 15, u"ENTRATE"_s), nodo(1, 5, u"Alfa"_s),
                                  nodo(2, 5, u"Figlio"_s), nodo(1, 5, u"Beta"_s),
                                  nodo(0, 31, u"USCITE"_s)};
    // Alfa is the node being numbered and keeps 5. Figlio is one level deeper, so it is not a
    // sibling and its 5 stands. Beta is a later sibling that clashes with Alfa, so it is moved to
    // 12, the symbol of its capital B, and a notice is shown.
    NumeraSottogruppi(t, 1);
    EXPECT_EQ(numbers(t), u"15,5,5,12,31"_s);
    ASSERT_EQ(rec().texts().size(), 1);
    EXPECT_EQ(rec().texts().front(), u"Attenzione! Viene cambiato il sottogruppo di Beta"_s);
}

TEST_F(GruppiTest, ThirtySeventhSiblingOverflows)
{
    std::vector<TNodoGruppo> t = {nodo(0, 15, u"ENTRATE"_s)};
    // There are 37 children with no capital letters, one more than the 36 symbols available.
    for (int k = 1; k <= 37; ++k)
        t.push_back(nodo(1, 0, u"voce"_s));
    NumeraTutti(t);
    for (int k = 1; k <= 36; ++k)
        EXPECT_EQ(t[k].numero, k);
    // The 37th child finds no free index, so it stays at 0 and the overflow notice is shown.
    EXPECT_EQ(t[37].numero, 0);
    EXPECT_TRUE(rec().texts().join(u'\n').contains(u"Troppe voci in questo sottogruppo"_s));
}

TEST_F(GruppiTest, PathsCodesAndDescriptions)
{
    const std::vector<TNodoGruppo> t = {
        nodo(0, 15, u"ENTRATE"_s), nodo(1, 2, u"Vendite"_s), nodo(2, 1, u"Contanti"_s),
        nodo(0, 3, u"COMMENTI"_s), nodo(1, 4, u"Note"_s),    nodo(2, 3, u"A"_s),
        nodo(3, 2, u"B"_s),        nodo(4, 1, u"C"_s),       nodo(5, 1, u"D"_s)};
    // The path goes from the node up to the root, one symbol each: Contanti 1, Vendite 2, then
    // ENTRATE's 15, which is 'E'.
    EXPECT_EQ(PercorsoNodo(t, 2, false), u"12E"_s);
    // The code starts with the root's letter. The sub-group symbols follow from the root side
    // down, and the remaining places are filled to five characters. So the path 1, 2, E gives
    // "E2101", and the root alone gives "E0001".
    EXPECT_EQ(CodiceDaGruppo(PercorsoNodo(t, 2, false)), u"E2101"_s);
    EXPECT_EQ(CodiceDaGruppo(PercorsoNodo(t, 0, false)), u"E0001"_s);
    // Node 7 has four sub-levels below COMMENTI, whose number 3 gives 'X' here. The code is
    // "X4321".
    EXPECT_EQ(CodiceDaGruppo(PercorsoNodo(t, 7, false)), u"X4321"_s);
    // The description lists the node's name and then its ancestors' names, joined by " - " and
    // without the root. A root therefore has no description.
    EXPECT_EQ(DescrizioneNodo(t, 2), u"Contanti - Vendite"_s);
    EXPECT_EQ(DescrizioneNodo(t, 0), QString());
    EXPECT_TRUE(rec().texts().isEmpty());
    // Node 8 is a fifth sub-level. Its path is still written in full, ending in the root's symbol
    // '3', but one "four levels at most" notice is shown.
    EXPECT_EQ(PercorsoNodo(t, 8, false), u"112343"_s);
    EXPECT_EQ(rec().texts().size(), 1);
    EXPECT_TRUE(rec().texts().front().contains(u"Max quattro livelli di sottogruppi"_s));
}

TEST_F(GruppiTest, CategoryPathsAndNewNumbers)
{
    const std::vector<TNodoGruppo> t = {nodo(0, 1, u"Radice"_s), nodo(1, 3, u"Tre"_s),
                                        nodo(2, 12, u"Dodici"_s)};
    // In category mode the path holds the plain numbers from the leaf up, each closed by bars.
    EXPECT_EQ(PercorsoNodo(t, 2, true), u"|12|3|1|"_s);
    // The new category number is one more than the largest number in use: 12 + 1 = 13.
    EXPECT_EQ(NuovoNumeroCategoria(t), 13);
}

TEST_F(GruppiTest, ExportWritesTheLeavesAsCodes)
{
    const std::vector<TNodoGruppo> t = {nodo(0, 15, u"ENTRATE"_s), nodo(1, 1, u"Vendite"_s),
                                        nodo(2, 2, u"Contanti"_s), nodo(0, 31, u"USCITE"_s),
                                        nodo(1, 1, u" Affitto\t"_s)};
    // Only leaves are exported, each as a line with its code and a line with its description, both
    // ended with CRLF. The description is trimmed, so " Affitto\t" becomes "Affitto".
    EXPECT_EQ(TestoCodiciDaGruppi(t), QByteArray("E1201\r\nContanti - Vendite\r\n"
                                                 "U1001\r\nAffitto\r\n"));
    ASSERT_TRUE(EsportaGruppiInCodici(t));
    // The export writes the codes file, and loading that file finds the two codes.
    EXPECT_EQ(CaricaCodici(NomeFileCodici(), true), 2);
    EXPECT_EQ(DescrizioneCodice(u"E1201"_s), u"Contanti - Vendite"_s);
}

TEST_F(GruppiTest, LoadingFallsBackToDefaultThenEmptyRoot)
{
    // When neither the account's file nor the default file exists, a single "<vuoto>" root is
    // returned.
    FileGruppi f = CaricaGruppi(false, 0);
    ASSERT_EQ(f.nodi.size(), 1u);
    EXPECT_EQ(f.nodi[0].testo, u"<vuoto>"_s);

    // Once a default file exists, an account with no file of its own loads the default tree.
    writeBytes(NomeFileGruppiDefault(), "15|ENTRATE\r\n");
    f = CaricaGruppi(false, 0);
    ASSERT_EQ(f.nodi.size(), 1u);
    EXPECT_EQ(f.nodi[0].testo, u"ENTRATE"_s);

    // Saving writes the account's own file, never the default one.
    f.nodi.push_back(nodo(1, 32, u"Vendite"_s));
    ASSERT_TRUE(SalvaFileGruppi(f, false, 0));
    EXPECT_TRUE(QFileInfo(NomeFileGruppi(false, 0)).fileName().startsWith(u"GruppiCodMov"_s));
    EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)), QByteArray("15|ENTRATE\r\n\t32|Vendite\r\n"));
    EXPECT_EQ(readBytes(NomeFileGruppiDefault()), QByteArray("15|ENTRATE\r\n"));

    f.nodi.clear();
    // Saving a tree with no nodes removes the account's file instead of writing an empty one.
    ASSERT_TRUE(SalvaFileGruppi(f, false, 0));
    EXPECT_FALSE(QFileInfo::exists(NomeFileGruppi(false, 0)));
}

TEST_F(GruppiTest, MalformedFileIsReportedAndGivesTheEmptyRoot)
{
    // The third line is two levels deeper than allowed, so loading reports it once and falls back
    // to the empty root.
    writeBytes(NomeFileGruppi(true, 3), "1|A\r\n\t\t\t2|B\r\n");
    const FileGruppi f = CaricaGruppi(true, 3);
    ASSERT_EQ(f.nodi.size(), 1u);
    EXPECT_EQ(f.nodi[0].testo, u"<vuoto>"_s);
    EXPECT_EQ(rec().texts().size(), 1);
    EXPECT_TRUE(NomeFileGruppi(true, 3).endsWith(u"Param/CatRc3.dat"_s));
}

TEST_F(GruppiTest, ReassigningMakesSymbolsFollowTheInitialsAgain)
{
    std::vector<TNodoGruppo> t = {nodo(0, 1, u"ENTRATE"_s), nodo(1, 7, u"Vendite"_s),
                                  nodo(1, 3, u"Affitti"_s), nodo(1, 11, u"varie"_s),
                                  nodo(0, 2, u"USCITE"_s),  nodo(1, 9, u"Spese"_s),
                                  nodo(0, 3, u"COMMENTI"_s)};
    RiassegnaSottogruppi(t);
    // Each node is renumbered from scratch. Roots get 15 (E), 31 (U) and 13 (C). Vendite gets 32
    // (V) and Spese gets 29 (S). Affitti gets 11 (A). "varie" has no capital letter, so it takes
    // the lowest free index, 1.
    EXPECT_EQ(numbers(t), u"15,32,11,1,31,29,13"_s);
    // After renumbering, the root 13 gives 'X' just as the root 3 did, while 15 still gives 'E'.
    EXPECT_EQ(CodiceDaGruppo(PercorsoNodo(t, 1, false)), u"EV001"_s);
    EXPECT_EQ(CodiceDaGruppo(PercorsoNodo(t, 6, false)), u"X0001"_s);
    EXPECT_TRUE(rec().texts().isEmpty());
}

TEST_F(GruppiTest, FamilyPicturesByNameInCodesModeOnly)
{
    struct Caso {
        const char16_t* nome;
        bool categorie;
        int immagine;
    };
    // Root names pick picture 0, 1 or 2 whatever their letter case. Any other name gives -1, and
    // so does every name in category mode.
    for (const Caso& c :
         {Caso{u"ENTRATE", false, 0}, Caso{u"Uscite", false, 1}, Caso{u"commenti", false, 2},
          Caso{u"Vendite", false, -1}, Caso{u"ENTRATE", true, -1}}) {
        SCOPED_TRACE(QString::fromUtf16(c.nome).toStdString());
        EXPECT_EQ(ImmagineNodo(QString::fromUtf16(c.nome), c.categorie), c.immagine);
    }
}

TEST_F(GruppiTest, ReadingByPathNamesTheFileOfAFailure)
{
    FileGruppi f;
    // A file that does not exist fails without touching anything else the test checks.
    EXPECT_FALSE(LeggiFileGruppi(m_dir.filePath(u"manca.gmv"_s), f));
    const QString rotto = m_dir.filePath(u"rotto.gmv"_s);
    writeBytes(rotto, "1|A\r\n\t\t2|B\r\n");
    const platform::Result r = LeggiFileGruppi(rotto, f);
    EXPECT_FALSE(r);
    // The failure location starts with the file's path, so the message shown names the broken
    // file.
    EXPECT_TRUE(r.location.startsWith(rotto)) << r.location.toStdString();
    const QString buono = m_dir.filePath(u"buono.gmv"_s);
    writeBytes(buono,
               "\xEF\xBB\xBF"
               "15|ENTRATE\r\n\t32|Vendite\r\n");
    ASSERT_TRUE(LeggiFileGruppi(buono, f));
    EXPECT_EQ(f.marca, MarcaGruppi::Utf8);
    EXPECT_EQ(numbers(f.nodi), u"15,32"_s);
}

TEST_F(GruppiTest, Issue33_RelativeFolderSettingsAreTakenInsideTheDataFolder)
{
    // As an installation stores them: relative to the data folder, with Windows separators.
    base::Cartelle& c = base::cartelle();
    // These settings start with a dot and end with a backslash. The expected names place them
    // inside the data folder with the dot dropped and forward slashes only.
    c.CartellaContiPN = u".Conti\\"_s;
    c.CartellaParametri = u".Param\\"_s;
    const QString dati = c.CartellaDati;
    // Category files are named after their number inside the parameters folder, and group files
    // inside the accounts folder.
    EXPECT_EQ(NomeFileGruppi(true, 3), dati + u"Param/CatRc3.dat"_s);
    EXPECT_EQ(NomeFileGruppiDefault(), dati + u"Conti/GruppiCodMovDefault.gmv"_s);
    const QString gruppi = NomeFileGruppi(false, 0);
    EXPECT_TRUE(gruppi.startsWith(dati + u"Conti/GruppiCodMov"_s)) << gruppi.toStdString();
    EXPECT_FALSE(gruppi.contains(u'\\'));

    QDir().mkpath(dati + u"Conti"_s);
    FileGruppi f{{nodo(0, 15, u"ENTRATE"_s), nodo(1, 32, u"Vendite"_s)}, MarcaGruppi::Nessuna};
    ASSERT_TRUE(SalvaFileGruppi(f, false, 0));
    EXPECT_EQ(readBytes(gruppi), QByteArray("15|ENTRATE\r\n\t32|Vendite\r\n"));
    EXPECT_EQ(numbers(CaricaGruppi(false, 0).nodi), u"15,32"_s);
}
