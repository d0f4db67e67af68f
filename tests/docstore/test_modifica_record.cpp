/*
 * Checks the undo marks that guard patched files. A mark is a list of RipristinoFile entries, each
 * holding a path, a size to restore (-1 when the undo removes the file), the old bytes at their
 * offsets and, optionally, the new bytes. ScriviMarcaRipristino writes a mark and
 * LeggiMarcaRipristino reads it back. RipristinaDaMarca undoes from a mark file and deletes the
 * file on success. ApplicaModifiche patches several files under a mark path that must be gone
 * afterwards. Platform fault injection makes a chosen file call fail, so a test can check both the
 * finished outcome and the undone one.
 */
#include "base/cartelle.h"
#include "docstore/modifica_record.h"
#include "platform/file_faults.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Each test gets its own temporary folder and fresh platform state. SetUp stops the test before
// any file is written if the folder could not be made.
class ModificaRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
    }
    // Absolute path of a file inside the test folder; for example "dati.bin" becomes
    // "<temp>/dati.bin".
    QString percorso(const QString& nome) const { return m_dir.path() + u'/' + nome; }

    QTemporaryDir m_dir;
};

// Compares two mark lists entry by entry, in order: path, size, new byte list, then each old
// patch's offset and bytes. A difference in any count or field gives false.
bool uguali(const std::vector<RipristinoFile>& a, const std::vector<RipristinoFile>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].percorso != b[i].percorso || a[i].dimensione != b[i].dimensione ||
            a[i].nuovi != b[i].nuovi || a[i].vecchi.size() != b[i].vecchi.size())
            return false;
        for (std::size_t k = 0; k < a[i].vecchi.size(); ++k)
            if (a[i].vecchi[k].offset != b[i].vecchi[k].offset ||
                a[i].vecchi[k].bytes != b[i].vecchi[k].bytes)
                return false;
    }
    return true;
}

}  // namespace

TEST_F(ModificaRecord, MarksWithAndWithoutNewBytesRoundTrip)
{
    // The first entry restores size 10 and two old patches, with no new bytes. The second entry
    // has size -1 and nothing to patch, so it stands for a file the undo removes.
    const std::vector<RipristinoFile> senza{{u"/a/b.dat"_s, 10, {{2, "xy"}, {8, "z"}}, {}},
                                            {u"/a/c.dat"_s, -1, {}, {}}};
    const QByteArray b = ScriviMarcaRipristino(senza);
    EXPECT_TRUE(b.startsWith("VVOR")) << "a mark without new bytes keeps the first layout";
    ASSERT_TRUE(LeggiMarcaRipristino(b));
    EXPECT_TRUE(uguali(*LeggiMarcaRipristino(b), senza));

    // The same entries, now with new bytes given for each old patch, which switches the written
    // layout.
    const std::vector<RipristinoFile> con{{u"/a/b.dat"_s, 10, {{2, "xy"}, {8, "z"}}, {"XY", "Z"}},
                                          {u"/a/c.dat"_s, -1, {}, {}}};
    const QByteArray n = ScriviMarcaRipristino(con);
    EXPECT_TRUE(n.startsWith("VVOS"));
    ASSERT_TRUE(LeggiMarcaRipristino(n));
    EXPECT_TRUE(uguali(*LeggiMarcaRipristino(n), con));
    // Cut short anywhere, neither layout reads.
    for (qsizetype i = 0; i < n.size(); ++i)
        EXPECT_FALSE(LeggiMarcaRipristino(n.first(i))) << i;
    for (qsizetype i = 0; i < b.size(); ++i)
        EXPECT_FALSE(LeggiMarcaRipristino(b.first(i))) << i;
}

TEST_F(ModificaRecord, UndoPutsBackOnlyWhatStillHoldsTheChangesBytes)
{
    const QString file = percorso(u"dati.bin"_s);
    const QString marca = percorso(u"dati.RIP"_s);
    // The file before the change. The mark below records its three 4-byte records as old bytes and
    // their replacements as new bytes.
    testsupport::writeBytes(file, "aaaabbbbcccc");
    // The change landed, then another station rewrote the middle record.
    const std::vector<RipristinoFile> mark{
        {file, 12, {{0, "aaaa"}, {4, "bbbb"}, {8, "cccc"}}, {"AAAA", "BBBB", "CCCC"}}};
    // Now the first and last records hold the new bytes, the middle one holds other bytes, and 2
    // extra bytes follow.
    testsupport::writeBytes(file, "AAAAxxxxCCCCdd");
    testsupport::writeBytes(marca, ScriviMarcaRipristino(mark));
    // A patch is put back only where its span still holds the mark's new bytes. Records 0 and 8
    // return to "aaaa" and "cccc", "xxxx" stays, and size 12 cuts off the trailing "dd".
    ASSERT_TRUE(RipristinaDaMarca(marca).ok);
    EXPECT_EQ(testsupport::readBytes(file), "aaaaxxxxcccc");
    EXPECT_FALSE(QFile::exists(marca));

    // A mark of the first layout puts back every old patch.
    testsupport::writeBytes(file, "AAAAxxxxCCCCdd");
    // Copy of the mark without new bytes, so nothing can be compared and all three old patches are
    // written.
    std::vector<RipristinoFile> vecchio = mark;
    vecchio[0].nuovi.clear();
    testsupport::writeBytes(marca, ScriviMarcaRipristino(vecchio));
    ASSERT_TRUE(RipristinaDaMarca(marca).ok);
    EXPECT_EQ(testsupport::readBytes(file), "aaaabbbbcccc");
}

namespace {

TEST_F(ModificaRecord, AFailureAtEveryFileCallLeavesScatteredPatchesAllOrNone)
{
    // Records patched here and there in one file, one past its end, and an append to a
    // second file; the patched span is small (read in one go) or wider than that read.
    for (const qint64 dimensione : {qint64(4000), qint64(5) << 20}) {
        SCOPED_TRACE(dimensione);
        const QString dati = percorso(u"dati.bin"_s);
        const QString coda = percorso(u"coda.bin"_s);
        const QString marca = percorso(u"dati.RIP"_s);
        QByteArray prima(dimensione, 'a');
        // The bytes cycle through 23 letters, so a patch written at a wrong offset differs from
        // what was there.
        for (qint64 i = 0; i < dimensione; ++i)
            prima[i] = char('a' + i % 23);
        const QByteArray codaPrima = "0123456789";
        std::vector<platform::FilePatch> patch;
        // The last two offsets reach past the end: dimensione - 3 writes 2 bytes beyond it, and
        // dimensione + 5 leaves a gap.
        for (qint64 o : {qint64(0), qint64(17), dimensione / 2, dimensione - 3, dimensione + 5})
            patch.push_back({o, QByteArray("NUOVO")});
        const std::vector<ModificaFile> modifiche{{dati, patch}, {coda, {{10, "fine"}}}};
        // The expected result grows the file with zero bytes up to each patch's end before writing
        // it. For 4000 bytes it ends at 4010, with zeros at 4002 to 4004.
        QByteArray dopo = prima;
        for (const platform::FilePatch& p : patch) {
            if (dopo.size() < p.offset + p.bytes.size())
                dopo.resize(p.offset + p.bytes.size(), '\0');
            dopo.replace(p.offset, p.bytes.size(), p.bytes);
        }

        // n picks which file call fails. The loop stops at the first n where no fault fired, that
        // is, once n passes the number of file calls the apply makes.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            // Both files are rewritten before each try, so every n starts from the same contents.
            testsupport::writeBytes(dati, prima);
            testsupport::writeBytes(coda, codaPrima);
            platform::injectFileFault(n);
            const platform::Result r = ApplicaModifiche(marca, modifiche);
            const bool guasto = platform::fileFaultHappened();
            // Injection is switched off before the undo, so the undo itself runs without faults.
            platform::injectFileFault(0);
            if (!r.ok) {
                ASSERT_TRUE(RipristinaDaMarca(marca).ok);
            }
            const QByteArray d = testsupport::readBytes(dati);
            const QByteArray c = testsupport::readBytes(coda);
            if (r.ok) {
                EXPECT_TRUE(d == dopo && c == codaPrima + "fine");
            } else {
                EXPECT_TRUE(d == prima && c == codaPrima) << "all or none";
            }
            // Whether the apply finished or was undone, no mark file may be left behind.
            EXPECT_FALSE(QFile::exists(marca));
            if (!guasto)
                break;
        }
    }
}

}  // namespace

// A mark lies in a folder other stations write to: one naming a file outside its own folder
// and the data folders was not written by a save, and undoing it would remove, cut or patch
// any file the user can write. Such a mark is refused whole and the files are left alone;
// a mark for the archives beside the data folders still undoes.
TEST_F(ModificaRecord, Issue79_AMarkNamingAFileOutsideItsFolderAndTheDataIsNotFollowed)
{
    QTemporaryDir fuori;
    ASSERT_TRUE(fuori.isValid());
    QDir(m_dir.path()).mkpath(u"Magazzino"_s);
    QDir(m_dir.path()).mkpath(u"Archivi"_s);
    // These are the data folders a mark may name besides its own folder; both paths end with a
    // slash.
    base::cartelle().CartellaArchivi = percorso(u"Archivi/"_s);
    base::cartelle().CartellaMagazzino = percorso(u"Magazzino/"_s);
    const QString marca = percorso(u"Magazzino/PnotaMag_26.RIP"_s);
    const QString estraneo = fuori.path() + u"/documento.txt"_s;
    const QString articoli = percorso(u"Archivi/ARTICOLI.A1R"_s);
    const QString movimenti = percorso(u"Magazzino/PnotaMag_26.dat"_s);
    struct Caso {
        const char* nome;
        RipristinoFile voce;
    };
    // Each case pairs a good entry for the archive file with one entry naming a file outside every
    // allowed folder. The last case reaches that file by starting inside Magazzino and climbing
    // out with "..".
    const Caso casi[] = {
        {"removal", {estraneo, -1, {}, {}}},
        {"truncation", {estraneo, 3, {}, {}}},
        {"patch", {estraneo, 10, {{0, "XXXX"}}, {}}},
        {"climbing out of the folder",
         {percorso(u"Magazzino/../../"_s) + QFileInfo(fuori.path()).fileName() +
              u"/documento.txt"_s,
          -1,
          {},
          {}}},
    };
    for (const Caso& c : casi) {
        testsupport::writeBytes(estraneo, "contenuto!");
        testsupport::writeBytes(articoli, "nuovo");
        // On its own, old bytes "vecc" at offset 0 with size 4 would turn "nuovo" into "vecc".
        testsupport::writeBytes(marca,
                                ScriviMarcaRipristino({{articoli, 4, {{0, "vecc"}}, {}}, c.voce}));
        const platform::Result r = RipristinaDaMarca(marca);
        // The whole mark is refused: neither file changes, not even the archive entry that alone
        // would pass, and the mark file stays.
        EXPECT_FALSE(r.ok) << c.nome;
        EXPECT_EQ(testsupport::readBytes(estraneo), "contenuto!") << c.nome;
        EXPECT_EQ(testsupport::readBytes(articoli), "nuovo") << c.nome;
        EXPECT_TRUE(QFile::exists(marca)) << c.nome;
    }
    // The marks a save writes: the archives and the folder of the mark.
    testsupport::writeBytes(articoli, "nuovo");
    testsupport::writeBytes(movimenti, "0123456789");
    // This mark names only the archive and a file in the mark's own folder, so it is undone.
    // "nuovo" is patched to "vecco" and cut to 4 bytes, and the movements file is cut to 6 bytes.
    testsupport::writeBytes(
        marca, ScriviMarcaRipristino({{articoli, 4, {{0, "vecc"}}, {}}, {movimenti, 6, {}, {}}}));
    ASSERT_TRUE(RipristinaDaMarca(marca).ok);
    EXPECT_EQ(testsupport::readBytes(articoli), "vecc");
    EXPECT_EQ(testsupport::readBytes(movimenti), "012345");
    EXPECT_FALSE(QFile::exists(marca));
}
