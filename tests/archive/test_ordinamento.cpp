/*
 * Tests that sorting the CLIENTI archive reorders both the in-memory element list and the
 * CLIENTI.A1R record file. The fixture writes a three-field structure (text name, numeric number,
 * text town) and four records, then loads them through CreaDescrittoreArchivio and
 * CaricaArchivioInMemoria. Each test calls OrdinaArchivio or the start-up services and compares
 * the element codes, read from memory and from the file, with the expected order. Other tests
 * check the sort keys, the cases that write nothing, the rules for multi-user stations, and the
 * wait window that opens and closes around the sort and the structure save.
 */
#include "archive/caricamento.h"
#include "archive/elementi.h"
#include "archive/installa.h"
#include "archive/ordinamento.h"
#include "archivi_scritti.h"
#include "archivio_fixture.h"
#include "base/avvio.h"
#include "platform/text_file.h"

#include <QDir>

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

/// Name (10), number (5, numeric), town (10).
const std::vector<ArchiveRecord> kRecord{
    {1, 'R', "rossi        10Milano    "},
    {2, 'R', "Bianchi       9Torino    "},
    {3, 'R', "ROSSI         9Aosta     "},
    {4, 'R', "Verdi       100Milano    "},
};

class Ordinamento : public ArchivioTest {
protected:
    // The base SetUp runs first; the structure and records are then written to disk, where each
    // test loads them from.
    void SetUp() override
    {
        ArchivioTest::SetUp();
        archiviotest::scriviStruttura(
            u"CLIENTI"_s, archiviotest::struttura({{"Nome", 10}, {"Numero", 5, 1}, {"Citta", 10}}));
        // The records are written in code order 1 to 4, so each expected vector is a trace of how
        // that order moves.
        archiviotest::scriviRecord(u"CLIENTI"_s, 0, kRecord);
    }

    // Loads a new descriptor from the files on disk, so any order a previous step wrote to
    // CLIENTI.A1R is picked up.
    std::unique_ptr<RecArchivio> caricato()
    {
        auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
        EXPECT_TRUE(CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true));
        return arc;
    }

    // Walks the list from PE through Psucc, which gives the order the sort left in memory.
    static std::vector<int> codici(const RecArchivio& arc)
    {
        std::vector<int> v;
        for (const ELEM* e = arc.PE; e; e = e->Psucc)
            v.push_back(e->CodiceInt);
        return v;
    }

    // Reads the record numbers back from the file itself, so a sort that changed only the memory
    // would show up as a mismatch here.
    std::vector<int> codiciFile() const
    {
        std::vector<int> v;
        for (const ArchiveRecord& r :
             parseRecordFile(0, readBytes(archivi(u"CLIENTI.A1R"_s))).records)
            v.push_back(r.number);
        return v;
    }

    // True when any CLIENTI.Sr* file exists in the archive folder, which tests use to check
    // whether a sort wrote anything to disk.
    bool copiaFatta() const
    {
        return !QDir(base::cartelle().CartellaArchivi)
                    .entryList({u"CLIENTI.Sr*"_s}, QDir::Files)
                    .isEmpty();
    }
};

}  // namespace

TEST_F(Ordinamento, SortsByOneOrTwoPositionsInEitherDirection)
{
    struct Caso {
        int pos1, pos2;
        bool crescente;
        std::vector<int> atteso;
    };
    // Traces: by name, ignoring case, ascending gives Bianchi(2), rossi(1), ROSSI(3), Verdi(4),
    // and 1 stays before 3. By number ascending, 9(2), 9(3), 10(1), 100(4). By town then name,
    // Aosta(3), Milano rossi(1), Milano Verdi(4), Torino(2). By town then number, Aosta 9, Milano
    // 10, Milano 100, Torino 9.
    const std::vector<Caso> casi{
        // Text without regard to capitals; equal keys keep their order.
        {1, 1, true, {2, 1, 3, 4}},
        {1, 1, false, {4, 1, 3, 2}},
        // Numbers zero-filled: 9 before 10.
        {2, 2, true, {2, 3, 1, 4}},
        {2, 2, false, {4, 1, 2, 3}},
        {3, 1, true, {3, 1, 4, 2}},
        {3, 1, false, {2, 4, 1, 3}},
        // With a numeric field the texts keep their capitals.
        {3, 2, true, {3, 1, 4, 2}},
        {2, 3, false, {4, 1, 2, 3}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.pos1 << "," << c.pos2 << " " << c.crescente);
        // Writes the file again before every case, because the previous case's sort rewrote it and
        // each expectation assumes the order 1 to 4.
        archiviotest::scriviRecord(u"CLIENTI"_s, 0, kRecord);
        auto arc = caricato();
        // The third argument stays false in every case, and the fifth selects ascending or
        // descending order.
        OrdinaArchivio(*arc, c.pos1, c.pos2, false, c.crescente);
        EXPECT_EQ(codici(*arc), c.atteso);
        EXPECT_EQ(codiciFile(), c.atteso);
        // After a sort, NUM_REC must follow the new list position from 0, so that it matches where
        // each record now sits in the file.
        int i = 0;
        for (const ELEM* e = arc->PE; e; e = e->Psucc)
            EXPECT_EQ(e->NUM_REC, i++);
    }
    // Only one log line is checked for the whole loop, and no message may reach the user.
    EXPECT_TRUE(logArchivi().contains(u"Ordinato l'archivio CLIENTI"_s));
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

// Numeric fields give zero-filled keys ("10" becomes "00010") and text fields give upper-case
// keys. A key over two fields keeps the text's own case, as the third check shows.
TEST_F(Ordinamento, KeysAreZeroFilledNumbersOrCapitals)
{
    auto arc = caricato();
    const ELEM* primo = arc->PE;
    EXPECT_EQ(ChiaveOrdinamentoElemento(*arc, primo, 2, 2), "00010");
    EXPECT_EQ(ChiaveOrdinamentoElemento(*arc, primo, 1, 1), "ROSSI");
    EXPECT_EQ(ChiaveOrdinamentoElemento(*arc, primo, 3, 2), "Milano    00010");
}

TEST_F(Ordinamento, AListInOrderOrAnInvalidPositionWritesNothing)
{
    // The file is written already sorted by name: Bianchi, rossi, ROSSI, Verdi.
    archiviotest::scriviRecord(u"CLIENTI"_s, 0, {kRecord[1], kRecord[0], kRecord[2], kRecord[3]});
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    auto arc = caricato();
    // (1,1) is already in order. Position 0 and position 4 lie outside the three fields. No pair
    // may change the list.
    for (const auto& [p1, p2] : std::vector<std::pair<int, int>>{{1, 1}, {0, 1}, {1, 4}}) {
        SCOPED_TRACE(p1 * 10 + p2);
        OrdinaArchivio(*arc, p1, p2, false, true);
        EXPECT_EQ(codici(*arc), (std::vector<int>{2, 1, 3, 4}));
    }
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
    // No CLIENTI.Sr* file and no log line show that OrdinaArchivio wrote nothing.
    EXPECT_FALSE(copiaFatta());
    EXPECT_FALSE(logArchivi().contains(u"Ordinato"_s));
}

TEST_F(Ordinamento, Issue32_TheStartUpSortsByTheArchivesOwnFieldsAndDirection)
{
    struct Caso {
        QString crescente;
        std::vector<int> atteso;
    };
    for (const Caso& c : std::vector<Caso>{{u"1"_s, {2, 3, 1, 4}}, {QString(), {4, 1, 2, 3}}}) {
        SCOPED_TRACE(c.crescente.toStdString());
        archiviotest::scriviRecord(u"CLIENTI"_s, 0, kRecord);
        // Lines 8, 10, 11, 12: automatic sort, by field 2 alone, in the given direction.
        QStringList dat;
        // The DAT file gets 35 lines, empty apart from the four set below, so the lines the loader
        // reads exist.
        for (int i = 0; i < 35; ++i)
            dat.append(QString());
        dat[7] = u"1"_s;
        dat[9] = u"2"_s;
        dat[10] = u"2"_s;
        dat[11] = c.crescente;
        writeBytes(archivi(u"CLIENTI.DAT"_s), platform::joinCp1252Lines(dat));
        // Installs the archive services, because the start-up calls below go through them.
        archive::installa();
        base::ServiziAvvio& avvio = base::serviziAvvio();
        avvio.createArchiveDescriptors(u"AMICI"_s);
        avvio.loadArchives(true);
        // The start-up sort must run after loadArchives, since it orders the archives that are
        // already in memory.
        avvio.sortArchives();
        const RecArchivio& arc = *statoArchivi().ArchClienti;
        EXPECT_EQ(codici(arc), c.atteso);
        EXPECT_EQ(codiciFile(), c.atteso);
        // A sort done at start-up must not leave the archive marked as changed.
        EXPECT_FALSE(arc.DAT.ArchModifOk);
        // Frees the archives before the next case, which creates and loads them again.
        avvio.freeArchives();
    }
}

TEST_F(Ordinamento, Issue32_InMultiUserModeOnlyStationOneSortsAndTheOthersAreTold)
{
    // Station 2 of a multi-user setup, with four users and one network attempt. CreaRecMultiUt has
    // to succeed before any sort is tried.
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 2;
    base::statoMultiutente().MaxUtenti = 4;
    base::statoMultiutente().MaxTentativiRete = 1;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    auto arc = caricato();
    // As station 2 the sort changes neither memory nor the file: both stay in code order.
    OrdinaArchivio(*arc, 1, 1, false, true);
    EXPECT_EQ(codici(*arc), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(codiciFile(), (std::vector<int>{1, 2, 3, 4}));

    // As station 1 the same call rewrites the file in name order.
    base::impostazioni().NumPostazione = 1;
    OrdinaArchivio(*arc, 1, 1, false, true);
    EXPECT_EQ(codiciFile(), (std::vector<int>{2, 1, 3, 4}));
    base::impostazioni().NumPostazione = 2;
    // Back as station 2, the notice for this archive's lock slot returns 1, which is how another
    // station learns of the sort.
    EXPECT_EQ(base::AvvisoModificaMultiUt(SlotBloccoArchivio(*arc)), 1);
}

TEST_F(Ordinamento, TheSortAndTheStructureSaveRunUnderTheWaitWindow)
{
    QStringList attese;
    ServiziCaricamento& s = serviziCaricamento();
    // Replaces the wait-window hooks with recorders, so the test sees each open and close in the
    // order they happen.
    s.ApriAttesaTrPiu = [&attese](const QString& messaggio, const QString& suffisso) {
        attese.append(u"apri "_s + messaggio + suffisso);
    };
    s.ChiudiAttesa = [&attese] { attese.append(u"chiudi"_s); };
    auto arc = caricato();
    const QString esteso = NomeArchivioEsteso(arc.get());
    OrdinaArchivio(*arc, 1, 1, false, true);
    EXPECT_EQ(attese, (QStringList{u"apri Ordino Archivio "_s + esteso, u"chiudi"_s}));
    attese.clear();
    // This call finds nothing to change, yet the window must still be closed, or it would stay
    // open on screen.
    OrdinaArchivio(*arc, 1, 1, false, true);  // already in order: the window still closes
    EXPECT_EQ(attese, (QStringList{u"apri Ordino Archivio "_s + esteso, u"chiudi"_s}));

    attese.clear();
    SalvaStrutturaArchivio(*arc, true, true);
    EXPECT_EQ(attese, (QStringList{u"apri Salvo i dati"_s, u"chiudi"_s}));
    attese.clear();
    // With both flags false the structure save opens no window at all.
    SalvaStrutturaArchivio(*arc, false, false);
    EXPECT_TRUE(attese.isEmpty());
}
