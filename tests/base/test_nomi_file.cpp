/*
 * Tests the path and file-name helpers. They cover joining folders and names, expanding the
 * leading-dot shorthand for the data folder, finding and changing extensions, deleting, renaming
 * and copying files found without regard to case, and reading file sizes and times. The fixture
 * points the shared folder settings returned by cartelle() at a temporary directory and at fixed
 * "/prog/" strings. It resets all global state before and after each test and installs a recording
 * presenter so a test can check warnings and beeps. Table cases write "@" for the data folder, and
 * withDati swaps in the real path before comparing.
 */
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/presenter.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

using namespace base;

namespace {

// Each test gets a fresh temporary root; only the data folders live on disk, while the program
// folders are plain strings that no test creates.
class NomiFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion here stops the setup, so no settings are pointed at an empty root.
        ASSERT_TRUE(m_tmp.isValid());
        // The trailing slash lets helpers append relative names such as "Dati/" directly.
        m_root = m_tmp.path() + u'/';
        // The reset must come before the assignments below, or it would wipe them; it also clears
        // settings a previous test left behind.
        platform::resetAllState();
        cartelle().CartellaDati = m_root + u"Dati/"_s;
        cartelle().CartellaDatiSys = m_root + u"Dati/Sys/"_s;
        cartelle().CartellaProgramma = u"/prog/"_s;
        cartelle().CartellaAltri = u"/prog/Altri/"_s;
        cartelle().CartellaTmp = u"/prog/Tmp/"_s;
        // Creates both Dati and Dati/Sys in one call, so tests that touch the data folder find it
        // present.
        QDir().mkpath(cartelle().CartellaDatiSys);
    }
    // Resetting again keeps this test's temporary paths from reaching later tests after m_tmp
    // deletes the directory.
    void TearDown() override { platform::resetAllState(); }

    QString dati() const { return cartelle().CartellaDati; }

    // Creates missing parent folders first, so names like "bersaglio/dentro.txt" work; an open
    // failure is recorded without stopping the test, and the file is flushed and closed when f
    // leaves scope.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_root + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The "<missing>" marker makes an absent file compare unequal to any expected content,
    // including the empty content checked for "nuovo.txt".
    QByteArray read(const QString& name) const
    {
        QFile f(m_root + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Lists only plain files, hidden ones included, directly under the root and sorted by name;
    // folders such as "cartella" never appear, so a result of one name proves no stray file was
    // left.
    QStringList files() const
    {
        return QDir(m_root).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Members are built in declaration order, so m_rec exists before m_guard takes its address and
    // outlives the guard on destruction.
    QTemporaryDir m_tmp;
    QString m_root;
    RecordingPresenter m_rec;
    ScopedPresenter m_guard{&m_rec};
};

struct JoinCase {
    QString folder;
    QString name;
    QString expected;  // "@" stands for the data folder
};

// Replaces every "@", so an expectation like "@Sys/Lingua.dat" becomes the data folder followed by
// "Sys/Lingua.dat".
QString withDati(QString s)
{
    return s.replace(u"@"_s, cartelle().CartellaDati);
}

}  // namespace

// The table pins the joining rules. A trailing '/' or '\' on the folder is reused, and a missing
// one becomes '/', so "C:\Dati" + "a.txt" gives "C:\Dati/a.txt". A folder starting with '.' is
// taken inside the data folder. An empty folder passes an absolute name through and puts a bare
// name in the data folder.
TEST_F(NomiFile, UnisciPercorsoJoinsWithOneSeparator)
{
    const std::vector<JoinCase> cases = {
        {u"/d/Dati"_s, u"a.txt"_s, u"/d/Dati/a.txt"_s},
        {u"/d/Dati/"_s, u"a.txt"_s, u"/d/Dati/a.txt"_s},
        {u"C:\\Dati\\"_s, u"a.txt"_s, u"C:\\Dati\\a.txt"_s},
        {u"C:\\Dati"_s, u"a.txt"_s, u"C:\\Dati/a.txt"_s},
        {u".Archivi"_s, u"a.txt"_s, u"@Archivi/a.txt"_s},
        {u".Archivi/"_s, u"a.txt"_s, u"@Archivi/a.txt"_s},
        {u"."_s, u"a.txt"_s, u"@a.txt"_s},
        {u""_s, u"C:\\x.txt"_s, u"C:\\x.txt"_s},
        {u""_s, u"/x.txt"_s, u"/x.txt"_s},
        {u""_s, u"\\x.txt"_s, u"\\x.txt"_s},
        {u""_s, u"a.txt"_s, u"@a.txt"_s},
        {u"/d"_s, u"/a.txt"_s, u"/d//a.txt"_s},  // a leading separator is not looked at
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.folder + u" + "_s + c.name).toStdString());
        EXPECT_EQ(UnisciPercorso(c.folder, c.name), withDati(c.expected));
    }
    // None of these valid joins may warn or beep.
    EXPECT_TRUE(m_rec.entries.empty());
}

// A name that is blank after trimming (space, tab or empty) becomes "Temp". Each such call adds
// one warning that quotes the folder as it was passed, not as expanded, and one beep, which makes
// three of each here.
TEST_F(NomiFile, UnisciPercorsoWarnsAndUsesTempForAnEmptyName)
{
    EXPECT_EQ(UnisciPercorso(u"/d/Dati/"_s, u" "_s), u"/d/Dati/Temp"_s);
    EXPECT_EQ(UnisciPercorso(u""_s, u"\t"_s), dati() + u"Temp"_s);
    EXPECT_EQ(UnisciPercorso(u".Arc"_s, u""_s), dati() + u"Arc/Temp"_s);
    EXPECT_EQ(m_rec.texts(), (QStringList{u"Attenzione: Nome File Vuoto \"/d/Dati/\""_s,
                                          u"Attenzione: Nome File Vuoto \"\""_s,
                                          u"Attenzione: Nome File Vuoto \".Arc\""_s}));
    EXPECT_EQ(m_rec.beeps, 3);
}

// Each call is wrapped in a lambda so it runs inside the loop, after SetUp has set the folders and
// under its own trace label.
TEST_F(NomiFile, JoinVariants)
{
    struct Case {
        const char* what;
        std::function<QString()> call;
        QString expected;
    };
    // Points to note: UnisciNomeNudo returns a name that already holds a separator unchanged.
    // UnisciNomeFile keeps only the last part of the name. UnisciCartella skips the dot rule and
    // returns the name untouched for an empty folder. UnisciSottocartella drops a leading
    // separator of the subfolder and treats a blank folder as the data folder.
    // ConBarraFinaleMaiuscolo trims, uppercases and adds '/'.
    const std::vector<Case> cases = {
        {"OVuoto empty", [] { return UnisciPercorsoOVuoto(u"/d"_s, u" "_s); }, u""_s},
        {"OVuoto", [] { return UnisciPercorsoOVuoto(u"/d"_s, u"a"_s); }, u"/d/a"_s},
        {"NomeNudo slash", [] { return UnisciNomeNudo(u"/d"_s, u"x/a.txt"_s); }, u"x/a.txt"_s},
        {"NomeNudo backslash", [] { return UnisciNomeNudo(u"/d"_s, u"x\\a.txt"_s); },
         u"x\\a.txt"_s},
        {"NomeNudo bare", [] { return UnisciNomeNudo(u"/d"_s, u"a.txt"_s); }, u"/d/a.txt"_s},
        {"NomeFile", [] { return UnisciNomeFile(u"/d/"_s, u"/e/f/a.txt"_s); }, u"/d/a.txt"_s},
        {"NomeFile windows", [] { return UnisciNomeFile(u"/d/"_s, u"C:\\e\\a.txt"_s); },
         u"/d/a.txt"_s},
        {"CambiaEstensione",
         [] { return UnisciCambiaEstensione(u"/d"_s, u"/e.x/conti.dat"_s, u"old"_s); },
         u"/d/conti.old"_s},
        {"Cartella empty", [] { return UnisciCartella(u""_s, u" a"_s); }, u" a"_s},
        {"Cartella no dot rule", [] { return UnisciCartella(u".x"_s, u"a"_s); }, u".x/a"_s},
        {"Cartella backslash", [] { return UnisciCartella(u"C:\\d\\"_s, u"a"_s); }, u"C:\\d\\a"_s},
        {"Programma", [] { return PercorsoProgramma(u"a"_s); }, u"/prog/a"_s},
        {"Altri", [] { return PercorsoAltri(u"a"_s); }, u"/prog/Altri/a"_s},
        {"Tmp", [] { return PercorsoTmp(u"a"_s); }, u"/prog/Tmp/a"_s},
        {"Dati", [] { return PercorsoDati(u"a"_s); }, u"@a"_s},
        {"Sys", [] { return PercorsoSys(u"Lingua.dat"_s); }, u"@Sys/Lingua.dat"_s},
        {"Sotto", [] { return UnisciSottocartella(u"/d"_s, u"Pdf"_s); }, u"/d/Pdf"_s},
        {"Sotto slash", [] { return UnisciSottocartella(u"/d/"_s, u"Pdf"_s); }, u"/d/Pdf"_s},
        {"Sotto lead", [] { return UnisciSottocartella(u"/d"_s, u"/Pdf"_s); }, u"/d/Pdf"_s},
        {"Sotto backslash", [] { return UnisciSottocartella(u"C:\\d\\"_s, u"Pdf"_s); },
         u"C:\\d\\Pdf"_s},
        {"Sotto empty sub", [] { return UnisciSottocartella(u"/d"_s, u""_s); }, u"/d"_s},
        {"Sotto data", [] { return UnisciSottocartella(u" "_s, u"Pdf"_s); }, u"@Pdf"_s},
        {"Sotto relative", [] { return UnisciSottocartella(u".Arc"_s, u"Pdf"_s); }, u"@Arc/Pdf"_s},
        {"Pdf", [] { return CartellaPdf(u"/d/"_s); }, u"/d/Pdf"_s},
        {"Xml", [] { return CartellaXml(u"/d/"_s); }, u"/d/Xml"_s},
        {"DocPdf", [] { return CartellaDocPdf(u"/d/"_s); }, u"/d/DocPdf"_s},
        {"Barra empty", [] { return ConBarraFinale(u""_s); }, u""_s},
        {"Barra add", [] { return ConBarraFinale(u"/d"_s); }, u"/d/"_s},
        {"Barra keep", [] { return ConBarraFinale(u"/d/"_s); }, u"/d/"_s},
        {"Barra keep backslash", [] { return ConBarraFinale(u"C:\\d\\"_s); }, u"C:\\d\\"_s},
        {"Barra maiuscolo", [] { return ConBarraFinaleMaiuscolo(u" /d/x\t"_s); }, u"/D/X/"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), withDati(c.expected));
    }
    // Unlike UnisciPercorso, none of these variants warns, even UnisciPercorsoOVuoto on a blank
    // name, which returns "" instead of "Temp".
    EXPECT_TRUE(m_rec.entries.empty());
}

// Shows how folder arguments are resolved to real paths, with an empty or blank argument falling
// back to the data folder.
TEST_F(NomiFile, ResolvingFolders)
{
    // Gives CartellaOAltra a real folder to find under the data folder.
    QDir().mkpath(dati() + u"Esiste"_s);
    // A relative system folder shows that CartellaSys expands the dot form: ".Sys/" becomes the
    // data folder plus "Sys/".
    cartelle().CartellaDatiSys = u".Sys/"_s;
    struct Case {
        const char* what;
        std::function<QString()> call;
        QString expected;
    };
    // CartellaOAltra returns its first argument exactly as written, dot and case kept, when that
    // folder exists (checked without case); otherwise, or when it is empty, it returns the second.
    // CartellaPadre trims, ignores one trailing separator and keeps the text up to the previous
    // separator, so "/a/b/" gives "/a/". A root alone or a bare name gives "".
    const std::vector<Case> cases = {
        {"Espandi dot", [] { return EspandiCartellaDati(u".Archivi"_s); }, u"@Archivi"_s},
        {"Espandi dot alone", [] { return EspandiCartellaDati(u"."_s); }, u"@"_s},
        {"Espandi absolute", [] { return EspandiCartellaDati(u"/x"_s); }, u"/x"_s},
        {"Espandi empty", [] { return EspandiCartellaDati(u""_s); }, u""_s},
        {"ODati blank", [] { return CartellaODati(u" "_s); }, u"@"_s},
        {"ODati relative", [] { return CartellaODati(u".Arc/"_s); }, u"@Arc/"_s},
        {"ODati absolute", [] { return CartellaODati(u"/x/"_s); }, u"/x/"_s},
        {"DiFileODati file", [] { return CartellaDiFileODati(u"/a"_s, u"/f/x.txt"_s); }, u"/f"_s},
        {"DiFileODati folder", [] { return CartellaDiFileODati(u"/a"_s, u" "_s); }, u"/a"_s},
        {"DiFileODati data", [] { return CartellaDiFileODati(u""_s, u""_s); }, u"@"_s},
        {"Sys", [] { return CartellaSys(); }, u"@Sys/"_s},
        {"OAltra relative", [] { return CartellaOAltra(u".Esiste"_s, u"/b"_s); }, u".Esiste"_s},
        {"OAltra other case", [] { return CartellaOAltra(u".ESISTE"_s, u"/b"_s); }, u".ESISTE"_s},
        {"OAltra missing", [] { return CartellaOAltra(u".Manca"_s, u"/b"_s); }, u"/b"_s},
        {"OAltra empty", [] { return CartellaOAltra(u""_s, u"/b"_s); }, u"/b"_s},
        {"Padre", [] { return CartellaPadre(u"/a/b"_s); }, u"/a/"_s},
        {"Padre slash", [] { return CartellaPadre(u"/a/b/"_s); }, u"/a/"_s},
        {"Padre windows", [] { return CartellaPadre(u"C:\\A\\B"_s); }, u"C:\\A\\"_s},
        {"Padre windows slash", [] { return CartellaPadre(u"C:\\A\\B\\"_s); }, u"C:\\A\\"_s},
        {"Padre trimmed", [] { return CartellaPadre(u" /a/b \t"_s); }, u"/a/"_s},
        {"Padre root", [] { return CartellaPadre(u"/"_s); }, u""_s},
        {"Padre bare", [] { return CartellaPadre(u"abc"_s); }, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), withDati(c.expected));
    }
}

// PercorsoRelativo is the reverse of the dot expansion: a path inside the data folder becomes "."
// plus the rest, and anything else comes back as given.
TEST_F(NomiFile, PercorsoRelativoMakesDataPathsRelative)
{
    // The data folder written with backslashes must still be recognised, so the separator kind
    // does not matter in the comparison.
    const QString backslashed = QString(dati()).replace(u'/', u'\\') + u"Archivi"_s;
    // A trailing blank is trimmed ("@Archivi " gives ".Archivi"), and the data folder itself
    // becomes "" rather than ".".
    const std::vector<std::pair<QString, QString>> cases = {
        {u"@Archivi"_s, u".Archivi"_s},
        {u"@Archivi/2024"_s, u".Archivi/2024"_s},
        {u"@Archivi "_s, u".Archivi"_s},
        {u"@"_s, u""_s},
        {u"/altro/disco/x"_s, u"/altro/disco/x"_s},
        {u"C:\\Prog\\x"_s, u"C:\\Prog\\x"_s},
        {backslashed, u".Archivi"_s},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(PercorsoRelativo(withDati(path)), expected);
    }
    // The prefix match ignores case.
    EXPECT_EQ(PercorsoRelativo(dati().toUpper() + u"Archivi"_s), u".Archivi"_s);
    // With false as the second argument, RendiRelativo leaves a data path absolute.
    EXPECT_EQ(RendiRelativo(dati() + u"Archivi"_s, false), dati() + u"Archivi"_s);
    // With no data folder set, nothing is taken as a prefix and paths come back unchanged.
    cartelle().CartellaDati.clear();
    EXPECT_EQ(PercorsoRelativo(u"/x/y"_s), u"/x/y"_s);
}

// pos is the 0-based index just after the last dot of the file name, with 0 meaning no extension:
// in "file.txt" the dot is at index 4, so pos is 5. Only the part after the last separator is
// searched, so "/a.b/c" has none. An extension of up to 7 characters counts, and 8 do not
// ("x.12345678"). ".bashrc" is all extension, so its base is empty.
TEST_F(NomiFile, ExtensionIsLookedForInTheFileNameOnly)
{
    struct Case {
        QString name;
        int pos;
        QString ext;
        QString without;
        QString base;
    };
    const std::vector<Case> cases = {
        {u"file.txt"_s, 5, u"txt"_s, u"file"_s, u"file"_s},
        {u"a.b.tar.gz"_s, 8, u"gz"_s, u"a.b.tar"_s, u"a.b.tar"_s},
        {u"archive.longextension"_s, 0, u""_s, u"archive.longextension"_s,
         u"archive.longextension"_s},
        {u"x.1234567"_s, 2, u"1234567"_s, u"x"_s, u"x"_s},
        {u"x.12345678"_s, 0, u""_s, u"x.12345678"_s, u"x.12345678"_s},
        {u"noext"_s, 0, u""_s, u"noext"_s, u"noext"_s},
        {u""_s, 0, u""_s, u""_s, u""_s},
        {u".bashrc"_s, 1, u"bashrc"_s, u""_s, u""_s},
        {u"/home/u/.local/share/x/conti"_s, 0, u""_s, u"/home/u/.local/share/x/conti"_s,
         u"conti"_s},
        {u"/home/u/.local/share/x/conti.dat"_s, 29, u"dat"_s, u"/home/u/.local/share/x/conti"_s,
         u"conti"_s},
        {u"/a.b/c"_s, 0, u""_s, u"/a.b/c"_s, u"c"_s},
        {u"/x/v.1/conti"_s, 0, u""_s, u"/x/v.1/conti"_s, u"conti"_s},
        {u"C:\\v.1\\conti"_s, 0, u""_s, u"C:\\v.1\\conti"_s, u"conti"_s},
        {u"C:\\dir.v2\\conti"_s, 0, u""_s, u"C:\\dir.v2\\conti"_s, u"conti"_s},
        {u"C:\\dir.v2\\conti.dat"_s, 16, u"dat"_s, u"C:\\dir.v2\\conti"_s, u"conti"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(PosizioneEstensione(c.name), c.pos);
        EXPECT_EQ(EstensioneFile(c.name), c.ext);
        EXPECT_EQ(TogliEstensione(c.name), c.without);
        EXPECT_EQ(NomeBaseFile(c.name), c.base);
    }
    // EstensioneODefault gives the default only when the name has no extension of its own.
    EXPECT_EQ(EstensioneODefault(u"conti"_s, u"dat"_s), u"dat"_s);
    EXPECT_EQ(EstensioneODefault(u"conti.txt"_s, u"dat"_s), u"txt"_s);
}

// Blank input to CambiaEstensione gives "", and AggiungiEstensione keeps an extension that is
// already there. SostituisciEstensione replaces "longextension", although PosizioneEstensione does
// not count it as an extension.
TEST_F(NomiFile, ChangingExtensions)
{
    struct Case {
        const char* what;
        std::function<QString()> call;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"Cambia", [] { return CambiaEstensione(u"conti.dat"_s, u"old"_s); }, u"conti.old"_s},
        {"Cambia none", [] { return CambiaEstensione(u"conti"_s, u"old"_s); }, u"conti.old"_s},
        {"Cambia blank", [] { return CambiaEstensione(u" "_s, u"old"_s); }, u""_s},
        {"Cambia dotted folder", [] { return CambiaEstensione(u"/h/v.2/conti"_s, u"old"_s); },
         u"/h/v.2/conti.old"_s},
        {"Aggiungi", [] { return AggiungiEstensione(u"conti"_s, u"dat"_s); }, u"conti.dat"_s},
        {"Aggiungi has", [] { return AggiungiEstensione(u"conti.txt"_s, u"dat"_s); },
         u"conti.txt"_s},
        {"Aggiungi empty", [] { return AggiungiEstensione(u""_s, u"dat"_s); }, u""_s},
        {"Aggiungi dotted folder", [] { return AggiungiEstensione(u"/h/v.2/conti"_s, u"dat"_s); },
         u"/h/v.2/conti.dat"_s},
        {"Sostituisci long", [] { return SostituisciEstensione(u"a.longextension"_s, u"txt"_s); },
         u"a.txt"_s},
        {"Sostituisci none", [] { return SostituisciEstensione(u"a"_s, u"txt"_s); }, u"a.txt"_s},
        {"Sostituisci dotted folder",
         [] { return SostituisciEstensione(u"C:\\a.b\\conti"_s, u"txt"_s); },
         u"C:\\a.b\\conti.txt"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.expected);
    }
}

// Either separator kind splits a path, and so does a drive colon ("C:c.txt"). The folder keeps its
// separator only at a root ("/" or "C:\"), and a trailing separator leaves an empty file name.
TEST_F(NomiFile, TakingNamesApart)
{
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        // path, NomeFileDaPercorso, CartellaDiFile
        {u"/a/b/c.txt"_s, u"c.txt"_s, u"/a/b"_s},
        {u"/c.txt"_s, u"c.txt"_s, u"/"_s},
        {u"C:\\a\\c.txt"_s, u"c.txt"_s, u"C:\\a"_s},
        {u"C:\\c.txt"_s, u"c.txt"_s, u"C:\\"_s},
        {u"C:c.txt"_s, u"c.txt"_s, u"C:"_s},
        {u"c.txt"_s, u"c.txt"_s, u""_s},
        {u"/a/b/"_s, u""_s, u"/a/b"_s},
    };
    for (const auto& [path, name, folder] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(NomeFileDaPercorso(path), name);
        EXPECT_EQ(CartellaDiFile(path), folder);
    }
}

// The folder is dropped and the stem is cut so the whole name fits in n characters with the
// extension kept. For example, n = 8 with ".pdf" (4 characters) leaves 4 for the stem, giving
// "docu.pdf". When n is shorter than the extension, only the extension remains. A dot in a folder
// is not an extension, so "/x.y/documento" is cut to "docum".
TEST_F(NomiFile, AccorciaNomeFileKeepsTheExtension)
{
    const std::vector<std::tuple<QString, int, QString>> cases = {
        {u"C:\\x\\documento.pdf"_s, 8, u"docu.pdf"_s},
        {u"/x/documento.pdf"_s, 8, u"docu.pdf"_s},
        {u"/x/documento.pdf"_s, 13, u"documento.pdf"_s},
        {u"/x/documento.pdf"_s, 20, u"documento.pdf"_s},
        {u"/x.y/documento"_s, 5, u"docum"_s},
        {u"/x/documento.pdf"_s, 2, u".pdf"_s},
    };
    for (const auto& [path, n, expected] : cases) {
        SCOPED_TRACE((path + u' ' + QString::number(n)).toStdString());
        EXPECT_EQ(AccorciaNomeFile(path, n), expected);
    }
}

// Comparison trims blanks, ignores case and treats '\' and '/' as the same separator.
TEST_F(NomiFile, StessoNomeFileIgnoresCaseBlanksAndSeparatorKind)
{
    EXPECT_TRUE(StessoNomeFile(u" a.TXT"_s, u"A.txt\t"_s));
    EXPECT_TRUE(StessoNomeFile(u"c:\\d\\a.txt"_s, u"C:/D/A.TXT"_s));
    EXPECT_FALSE(StessoNomeFile(u"a.txt"_s, u"b.txt"_s));
}

// The file on disk is "Conti.DAT", but a lower-case name still deletes it. A missing file, a
// folder and an empty name are each ignored without error, and the folder survives.
TEST_F(NomiFile, CancellaFileDeletesFilesFoundWithoutCase)
{
    write(u"Conti.DAT"_s, "x");
    QDir().mkpath(m_root + u"cartella"_s);
    CancellaFile(m_root + u"conti.dat"_s);
    CancellaFile(m_root + u"manca.dat"_s);
    CancellaFile(m_root + u"cartella"_s);
    CancellaFile(u""_s);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(QFileInfo(m_root + u"cartella"_s).isDir());
}

// Renaming to the same name in another case counts as failure and leaves the file as it was.
TEST_F(NomiFile, RinominaFileRenamesAndReplaces)
{
    write(u"A.TXT"_s, "a");
    EXPECT_FALSE(RinominaFile(m_root + u"A.TXT"_s, m_root + u"a.txt"_s));
    EXPECT_EQ(files(), QStringList{u"A.TXT"_s});
    EXPECT_FALSE(RinominaFile(m_root + u"manca.txt"_s, m_root + u"b.txt"_s));

    // The old name is found without case; the new one gets the case asked for.
    EXPECT_TRUE(RinominaFile(m_root + u"a.txt"_s, m_root + u"b.txt"_s));
    EXPECT_EQ(files(), QStringList{u"b.txt"_s});

    write(u"c.txt"_s, "c");
    // An existing target is replaced by the renamed file's content.
    EXPECT_TRUE(RinominaFile(m_root + u"c.txt"_s, m_root + u"b.txt"_s));
    EXPECT_EQ(files(), QStringList{u"b.txt"_s});
    EXPECT_EQ(read(u"b.txt"_s), "c");

    // A target in another case is replaced, not left beside the new file.
    write(u"d.txt"_s, "d");
    // The target is matched without case: the old "b.txt" is removed, and the file takes the case
    // asked for.
    EXPECT_TRUE(RinominaFile(m_root + u"d.txt"_s, m_root + u"B.TXT"_s));
    EXPECT_EQ(files(), QStringList{u"B.TXT"_s});
    EXPECT_EQ(read(u"B.TXT"_s), "d");
}

// On every failure both source and target must be left intact.
TEST_F(NomiFile, RinominaFileKeepsTheTargetWhenTheRenameFails)
{
    write(u"vecchio.txt"_s, "nuovo contenuto");
    write(u"bersaglio/dentro.txt"_s, "x");  // a folder that is not empty cannot be replaced
    EXPECT_FALSE(RinominaFile(m_root + u"vecchio.txt"_s, m_root + u"bersaglio"_s));
    EXPECT_EQ(read(u"bersaglio/dentro.txt"_s), "x");
    EXPECT_EQ(read(u"vecchio.txt"_s), "nuovo contenuto");

    QDir().mkpath(m_root + u"cartella"_s);
    write(u"conti.dat"_s, "dati");
    // A folder cannot be renamed onto an existing file.
    EXPECT_FALSE(RinominaFile(m_root + u"cartella"_s, m_root + u"conti.dat"_s));
    EXPECT_EQ(read(u"conti.dat"_s), "dati");

    // A destination inside a folder that does not exist fails rather than creating the folder.
    EXPECT_FALSE(RinominaFile(m_root + u"vecchio.txt"_s, m_root + u"manca/x.txt"_s));
    EXPECT_EQ(read(u"vecchio.txt"_s), "nuovo contenuto");
}

// The dot in the folder "v.1" is not taken as an extension, so "senza" gains ".txt" and does not
// have its folder path cut.
TEST_F(NomiFile, CambiaEstensioneFileRenames)
{
    QDir().mkpath(m_root + u"v.1"_s);
    write(u"v.1/conti.dat"_s, "c");
    write(u"v.1/senza"_s, "s");
    EXPECT_TRUE(CambiaEstensioneFile(m_root + u"v.1/conti.dat"_s, u"old"_s));
    EXPECT_TRUE(CambiaEstensioneFile(m_root + u"v.1/senza"_s, u"txt"_s));
    EXPECT_EQ(QDir(m_root + u"v.1"_s).entryList(QDir::Files, QDir::Name),
              (QStringList{u"conti.old"_s, u"senza.txt"_s}));
}

// Every line end (LF, CR or CRLF) is written as CRLF, so "\r\r" gives two line ends, the second
// closing an empty line. A final line without a terminator gains CRLF. Bytes that are not valid
// text are copied unchanged. The longer old target is fully overwritten, and the source is found
// without case.
TEST_F(NomiFile, CopiaFileTestoCopiesLinesEndedByCrLf)
{
    const QByteArray source = "uno\r\ndue\n\xE0 \x80\r\rultima";
    write(u"Origine.TXT"_s, source);
    write(u"copia.txt"_s, "vecchio contenuto lungo\r\n");
    EXPECT_TRUE(CopiaFileTesto(m_root + u"origine.txt"_s, m_root + u"copia.txt"_s));
    EXPECT_EQ(read(u"copia.txt"_s), "uno\r\ndue\r\n\xE0 \x80\r\n\r\nultima\r\n");

    // An empty source gives an empty copy, with no CRLF added.
    write(u"vuoto.txt"_s, "");
    EXPECT_TRUE(CopiaFileTesto(m_root + u"vuoto.txt"_s, m_root + u"nuovo.txt"_s));
    EXPECT_EQ(read(u"nuovo.txt"_s), "");
}

// Copying onto the same file, even with different case and a trailing blank, is refused. A missing
// source and a missing destination folder also fail, and none of the three calls creates or
// changes a file.
TEST_F(NomiFile, CopiaFileTestoRefusals)
{
    write(u"a.txt"_s, "a\r\n");
    EXPECT_FALSE(CopiaFileTesto(m_root + u"a.txt"_s, m_root + u"A.TXT "_s));
    EXPECT_FALSE(CopiaFileTesto(m_root + u"manca.txt"_s, m_root + u"b.txt"_s));
    EXPECT_FALSE(CopiaFileTesto(m_root + u"a.txt"_s, m_root + u"manca/b.txt"_s));
    EXPECT_EQ(files(), QStringList{u"a.txt"_s});
    EXPECT_EQ(read(u"a.txt"_s), "a\r\n");
}

// Size and time accept wildcards and are matched without case. A pattern resolves to one file,
// b.txt here for "*.txt"; size is 0 and the time invalid when nothing matches.
TEST_F(NomiFile, DimensioneAndDataOfTheFirstMatchingFile)
{
    write(u"b.txt"_s, "12345");
    write(u"C.TXT"_s, "123");
    write(u"z.dat"_s, "1");
    const QDateTime when(QDate(2023, 5, 3), QTime(10, 20, 30));
    {
        QFile f(m_root + u"b.txt"_s);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const std::vector<std::pair<QString, qint32>> sizes = {
        {u"b.txt"_s, 5}, {u"B.TXT"_s, 5}, {u"c.txt"_s, 3}, {u"*.txt"_s, 5},
        {u"?.TXT"_s, 5}, {u"*.dat"_s, 1}, {u"*.zip"_s, 0}, {u"manca"_s, 0},
    };
    for (const auto& [name, size] : sizes) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(DimensioneFile(m_root + name), size);
    }
    EXPECT_EQ(DimensioneFile(u""_s), 0);
    EXPECT_EQ(DataOraFile(m_root + u"B.txt"_s), when);
    EXPECT_EQ(DataOraFile(m_root + u"*.txt"_s), when);
    EXPECT_FALSE(DataOraFile(m_root + u"manca"_s).isValid());
    // The date text is day/month/year with a four-digit year.
    EXPECT_EQ(DataFileTesto(m_root + u"b.txt"_s), u"03/05/2023"_s);
    EXPECT_EQ(DataFileTesto(m_root + u"manca"_s), u""_s);
}

// The date is sampled before and after the calls, so a run that crosses midnight still passes.
// Both formats use only digits, '-' and spaces, ending in three millisecond digits, with no ':' or
// '/' that would be invalid in a file name.
TEST_F(NomiFile, DataOraPerFileIsANameSafeTimeStamp)
{
    const QDate before = QDate::currentDate();
    const QString dayFirst = DataOraPerFile(true);
    const QString yearFirst = DataOraPerFile(false);
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d-\\d\\d-\\d{4} \\d\\d-\\d\\d-\\d\\d \\d{3}$"_s)
                    .match(dayFirst)
                    .hasMatch())
        << dayFirst.toStdString();
    EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d \\d{3}$"_s)
                    .match(yearFirst)
                    .hasMatch())
        << yearFirst.toStdString();
    const QDate d = QDate::fromString(dayFirst.left(10), u"dd-MM-yyyy"_s);
    EXPECT_TRUE(d == before || d == after);
    const QDate y = QDate::fromString(yearFirst.left(10), u"yyyy-MM-dd"_s);
    EXPECT_TRUE(y == before || y == after);
}

// The page is named "Visualizza_" + kind + " _" + the file's base name + ".html". An empty kind
// leaves out the kind and its " _". The original folder is kept and joined with '/', even after
// backslashes, and a dot in the folder is not taken as an extension.
TEST_F(NomiFile, FilePaginaAiutoIsBesideTheFile)
{
    EXPECT_EQ(FilePaginaAiuto(u"/f/IT01.xml"_s, u"FE"_s), u"/f/Visualizza_FE _IT01.html"_s);
    EXPECT_EQ(FilePaginaAiuto(u"C:\\Fatture\\IT01.xml"_s, u"FE"_s),
              u"C:\\Fatture/Visualizza_FE _IT01.html"_s);
    EXPECT_EQ(FilePaginaAiuto(u"/f.2/IT01"_s, u""_s), u"/f.2/Visualizza_IT01.html"_s);
}
