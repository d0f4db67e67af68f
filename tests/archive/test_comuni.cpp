/*
 * Tests the town table used to look up postcodes. It covers how a typed town becomes a search key,
 * which table file is chosen, and the search over sorted fixed-size records, which refuses
 * ambiguous names. It also covers reading and writing the records and saving edited rows. The
 * fixture points the shared other-files folder at a temporary directory, and scriviTabella writes
 * the tables whose record layout the reading tests rely on. Two tests run the code in a child
 * process, one to make a save fail and one to cap the memory a search of a sparse gigabyte table
 * may use.
 */
#include "archive/comuni.h"
#include "archive/trasformazioni.h"
#include "archivio_fixture.h"
#include "platform/binary_record.h"
#include "platform/cp1252.h"
#include "support/child_process.h"

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using archiviotest::ArchivioTest;

namespace {

class Comuni : public ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        // The folder ends in a slash because altri() appends file names to it directly.
        base::cartelle().CartellaAltri = m_dir.path() + u"/Altri/"_s;
        QDir().mkpath(base::cartelle().CartellaAltri);
    }

    static QString altri(const QString& nome) { return base::cartelle().CartellaAltri + nome; }

    /// A table in the given layout; each town is "NAME|PR|CODE".
    static void scriviTabella(const QString& nome, bool attuale, const QStringList& citta,
                              char stato = 'N')
    {
        // Current layout: 90-character name and 106-byte records; old layout: 40 and 56. A record
        // is a 4-byte number, a state byte, a length byte and a 100- or 50-byte text area, so 4 +
        // 1 + 1 + 100 = 106.
        const int W = attuale ? 90 : 40;
        const int dimensione = attuale ? 106 : 56;
        std::vector<archive::RecordComune> record;
        for (const QString& c : citta) {
            const QStringList p = c.split(u'|');
            // Name padded to W, two-letter province, postcode padded to 5 and a trailing N: 90 + 2
            // + 5 + 1 = 98 bytes in the current layout, inside the 100-byte area.
            QByteArray testo = platform::encodeCp1252(p[0]).leftJustified(W, ' ') +
                               platform::encodeCp1252(p[1]) +
                               platform::encodeCp1252(p[2]).leftJustified(5, ' ') + "N";
            // Records are numbered from 1 in the order the towns are given.
            record.push_back({std::int32_t(record.size() + 1), stato, testo});
        }
        writeBytes(altri(nome), archive::BytesRecordComuni(record, dimensione));
    }
};

TEST(ChiaviComuni, TypedTownsAndRecordNamesGiveTheSameKey)
{
    const struct {
        const char* comune;
        const char* chiave;
    } casi[] = {{"Forlì", "FORLI"},
                {"FORLI'", "FORLI"},
                {"  Reggio nell'Emilia ", "REGGIONELLEMILIA"},
                {"REGGIO NELL EMILIA", "REGGIONELLEMILIA"},
                {"Sant+Angelo 2", "SANT+ANGELO2"}};
    // The key drops blanks, apostrophes and accents and upper-cases the rest, so the typed Forlì
    // and the stored FORLI' both give FORLI; the plus sign and digits are kept.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.comune);
        EXPECT_EQ(archive::ChiaveRicercaComune(QString::fromUtf8(c.comune)),
                  QString::fromUtf8(c.chiave));
    }
    EXPECT_EQ(archive::ChiaveComune(u"Forli'"_s), u"F"_s);  // record names are not upper-cased
}

TEST_F(Comuni, TablesAreTriedInOrder)
{
    const struct {
        QStringList presenti;
        const char* scelto;
        bool attuale;
    } casi[] = {
        {{u"Cap2021.cap"_s, u"Cap2014.cap"_s}, "Cap2021.cap", true},
        {{u"Cap2009.cap"_s}, "Cap2009.cap", false},
        {{u"Cap2009.cap"_s, u"Cap2014.cap"_s}, "Cap2014.cap", false},
        {{u"Cap2001.arc"_s, u"Cap2001.cap"_s}, "Cap2001.cap", false},
        {{}, "Cap2001.arc", false},
    };
    // Each case starts from an empty folder holding only the listed files, all empty, so only
    // their names decide. Cap2021 wins and is the only one in the current layout, then Cap2014,
    // then Cap2009; Cap2001.cap beats Cap2001.arc, and with nothing present the path of
    // Cap2001.arc is still returned.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.scelto);
        QDir(base::cartelle().CartellaAltri).removeRecursively();
        QDir().mkpath(base::cartelle().CartellaAltri);
        for (const QString& n : c.presenti)
            writeBytes(altri(n), {});
        const archive::FileComuni f = archive::NomeFileComuni(1);
        EXPECT_EQ(f.percorso, altri(QString::fromLatin1(c.scelto)));
        EXPECT_EQ(f.layoutAttuale, c.attuale);
        EXPECT_EQ(f.dimensioneRecord, c.attuale ? 106 : 56);
        EXPECT_EQ(f.W, c.attuale ? 90 : 40);
    }
}

TEST_F(Comuni, LookupFindsUniqueTownsAndRefusesAmbiguousOnes)
{
    // Six records in key order; the two MONTE rows differ only in province and postcode, which
    // makes that name ambiguous.
    scriviTabella(u"Cap2021.cap"_s, true,
                  {u"ASTI|AT|14100"_s, u"BOLZANO-BOZEN|BZ|39100"_s, u"COMO|CO|22100"_s,
                   u"FORLI'|FC|47121"_s, u"MONTE|AA|00001"_s, u"MONTE|BB|00002"_s});
    const struct {
        const char* digitato;
        bool trovato;
        const char* comune;
        const char* cap;
    } casi[] = {
        {"Forlì", true, "FORLI'", "47121"},
        {"Bolzano", true, "BOLZANO", "39100"},
        {"Bolzano-Bozen", true, "BOLZANO-BOZEN", "39100"},
        {"Monte", false, "Monte", ""},
        {"Zurigo", false, "Zurigo", ""},
        {"Acqui", false, "Acqui", ""},
        {"", false, "", ""},
    };
    // A found town reports its record's name, as FORLI' for Forlì, although Bolzano matches
    // BOLZANO-BOZEN yet reports BOLZANO; a missing or ambiguous town reports the typed text
    // unchanged with an empty postcode.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        const archive::RisultatoComune r =
            archive::CercaComuneFile(QString::fromUtf8(c.digitato), 1);
        EXPECT_EQ(r.trovato, c.trovato);
        EXPECT_EQ(r.ComuneTrovato, QString::fromUtf8(c.comune));
        EXPECT_EQ(r.CapTrovato, QString::fromLatin1(c.cap));
    }
    const archive::RisultatoComune forli = archive::CercaComuneFile(u"forlì"_s, 1);
    EXPECT_EQ(forli.ProvinciaTrovata, u"FC"_s);
    EXPECT_EQ(forli.RegioneTrovata, archive::RegioneProvincia(u"FC"_s));
    // ultimoSondato is the index, from 0, of the last record probed: a name after every key ends
    // on record 5 of 0–5, one before every key on record 0.
    EXPECT_EQ(archive::CercaComuneFile(u"Zurigo"_s, 1).ultimoSondato, 5);
    EXPECT_EQ(archive::CercaComuneFile(u"Acqui"_s, 1).ultimoSondato, 0);
}

TEST_F(Comuni, FieldsPastAShortRecordAreEmptyNotBlank)
{
    // One record whose stored text ends after the province: no postcode is there.
    platform::LeWriter w;
    w.i32(1);
    w.u8('N');
    const QByteArray testo = QByteArray("MILANO").leftJustified(90, ' ') + "MI";
    // The length byte says 92, name plus province, although the area is filled to 100 with X; the
    // postcode is expected as a null string, not blanks or X.
    w.u8(std::uint8_t(testo.size()));
    w.raw(testo.leftJustified(100, 'X'));
    writeBytes(altri(u"Cap2021.cap"_s), w.take());
    const archive::RisultatoComune r = archive::CercaComuneFile(u"Milano"_s, 1);
    ASSERT_TRUE(r.trovato);
    EXPECT_EQ(r.ComuneTrovato, u"MILANO"_s);
    EXPECT_EQ(r.ProvinciaTrovata, u"MI"_s);
    EXPECT_EQ(r.CapTrovato, QString());
}

TEST_F(Comuni, BolzanoIsFoundBySecondSearchAtItsFirstProbe)
{
    scriviTabella(u"Cap2009.cap"_s, false,
                  {u"ASTI|AT|14100"_s, u"BOLZANO-BOZEN|BZ|39100"_s, u"COMO|CO|22100"_s});
    const archive::FileComuni f = archive::NomeFileComuni(1);
    // The plain search does not match Bolzano to BOLZANO-BOZEN; the second search does, on its
    // first probe, which for three records is the middle one, index 1.
    EXPECT_FALSE(archive::CercaComuneInFile(u"Bolzano"_s, f, false).trovato);
    const archive::RisultatoComune r = archive::CercaComuneInFile(u"Bolzano"_s, f, true);
    EXPECT_TRUE(r.trovato);
    EXPECT_EQ(r.ultimoSondato, 1);
    EXPECT_EQ(r.ComuneTrovato, u"BOLZANO"_s);
}

TEST_F(Comuni, RecordsRoundTripAndACutTableIsAnError)
{
    scriviTabella(u"Cap2021.cap"_s, true, {u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s});
    const QByteArray bytes = readBytes(altri(u"Cap2021.cap"_s));
    std::vector<archive::RecordComune> record;
    ASSERT_TRUE(archive::LeggiRecordComuni(bytes, 106, record).ok);
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(archive::BytesRecordComuni(record, 106), bytes);
    // 150 bytes are one whole record of 106 plus 44, so the cut table is refused.
    EXPECT_FALSE(archive::LeggiRecordComuni(bytes.left(150), 106, record).ok);
    QByteArray lungo = bytes;
    // Byte 5 is the first record's length byte, after the 4-byte number and the state byte; 101
    // exceeds the 100-byte text area, so the read fails.
    lungo[5] = char(101);
    EXPECT_FALSE(archive::LeggiRecordComuni(lungo, 106, record).ok);
}

TEST_F(Comuni, SaveSortsNumbersByRowAndLeavesEmptiedRowsOut)
{
    scriviTabella(u"Cap2021.cap"_s, true, {u"VECCHIO|VV|00000"_s});
    const QByteArray vecchia = readBytes(altri(u"Cap2021.cap"_s));
    const archive::FileComuni f = archive::NomeFileComuni(1);
    // Rows are name, province, postcode; the expected records show them upper-cased and trimmed
    // (como, co, ' 22100'), a missing province left blank, the row with no name dropped and Asti
    // sorted before Como.
    ASSERT_TRUE(archive::SalvaComuni({{u"como"_s, u"co"_s, u" 22100"_s},
                                      {QString(), u"XX"_s, u"1"_s},
                                      {u"Asti"_s, QString(), u"14100"_s}},
                                     f)
                    .ok);
    std::vector<archive::RecordComune> record;
    ASSERT_TRUE(archive::LeggiRecordComuni(readBytes(f.percorso), 106, record).ok);
    ASSERT_EQ(record.size(), 2u);
    // The row without a town goes after the towns: they are numbered from 1.
    EXPECT_EQ(record[0].numero, 1);
    EXPECT_EQ(record[0].testo.left(4), "ASTI");
    // Asti has no province, so two blanks stand at offset 90, just after the name, before its
    // postcode.
    EXPECT_EQ(record[0].testo.mid(90, 8), QByteArray("  14100N"));
    EXPECT_EQ(record[1].numero, 2);
    EXPECT_EQ(record[1].testo.mid(90, 8), QByteArray("CO22100N"));
    EXPECT_EQ(m_rec.texts().last(), u"Salvataggio CAP effettuato"_s);
    // Issue 89: the old table stays beside the new one.
    EXPECT_EQ(readBytes(altri(u"Cap2021.Bak"_s)), vecchia);
}

TEST_F(Comuni, Issue34_FailedSaveKeepsTheOldTableAndIsReported)
{
    scriviTabella(u"Cap2021.cap"_s, true, {u"ASTI|AT|14100"_s});
    const QByteArray prima = readBytes(altri(u"Cap2021.cap"_s));
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            std::vector<archive::RigaComune> righe;
            for (int i = 0; i < 50; ++i)
                righe.push_back({u"CITTA %1"_s.arg(i), u"AA"_s, u"00000"_s});
            const platform::Result r = archive::SalvaComuni(righe, archive::NomeFileComuni(1));
            report = m_rec.texts().join(u'|').toUtf8();
            return r.ok ? 1 : 0;
        },
        rlim_t(1000));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.report.contains("Salvataggio CAP non riuscito")) << out.report.toStdString();
    EXPECT_EQ(readBytes(altri(u"Cap2021.cap"_s)), prima);
}

}  // namespace

// Issue 69: every search read the whole table into memory, so a sparse table of a gigabyte
// took a gigabyte per town typed. The table is searched through a window, only the records
// probed decoded; positions in a hole have no text and sort first. Run in a child allowed
// 200 MB more.
TEST_F(Comuni, Issue69_ASparseTableOfAGigabyteIsSearchedWithinBoundedMemory)
{
    scriviTabella(u"Cap2021.cap"_s, true,
                  {u"ASTI|AT|14100"_s, u"BOLZANO-BOZEN|BZ|39100"_s, u"COMO|CO|22100"_s});
    const QByteArray citta = readBytes(altri(u"Cap2021.cap"_s));
    // 2^30 / 106 = 10129639 empty records, about a gigabyte, so the three towns sit at indexes
    // 10129639 to 10129641.
    const qint64 vuoti = (qint64(1) << 30) / 106;
    {
        QFile f(altri(u"Cap2021.cap"_s));
        // Shrinking to 0 and then growing leaves a hole with no data written; the QFile closes at
        // the end of the block, so the child reads the whole file.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(0) && f.resize(vuoti * 106) &&
                    f.seek(vuoti * 106) && f.write(citta) == citta.size());
    }
    const testsupport::ChildOutcome figlio = testsupport::runInChild([](QByteArray& report) {
        ::alarm(120);
        QFile statm(u"/proc/self/statm"_s);
        if (!statm.open(QIODevice::ReadOnly))
            return 120;
        // The first field of statm is the current address-space size in pages; the child may grow
        // 200 MB past it before allocations fail.
        const rlim_t limite = rlim_t(statm.readLine().split(' ').value(0).toULongLong()) *
                                  rlim_t(::sysconf(_SC_PAGESIZE)) +
                              (rlim_t(200) << 20);
        const rlimit r{limite, limite};
        // 120 marks a failed setup, distinct from the 1 of a failed search.
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            return 120;
        const archive::RisultatoComune como = archive::CercaComuneFile(u"Como"_s, 1);
        const archive::RisultatoComune bolzano = archive::CercaComuneFile(u"Bolzano"_s, 1);
        report = (como.ProvinciaTrovata + u' ' + como.CapTrovato + u' ' + bolzano.ComuneTrovato +
                  u' ' + bolzano.CapTrovato)
                     .toUtf8();
        // COMO is the third town after the hole, so its search must end on index 10129639 + 2.
        return como.trovato && bolzano.trovato && como.ultimoSondato == (qint64(1) << 30) / 106 + 2
                   ? 0
                   : 1;
    });
    ASSERT_TRUE(figlio.exited) << "segnale " << figlio.signal;
    EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
    EXPECT_EQ(figlio.report.toStdString(), "CO 22100 BOLZANO 39100");
}
