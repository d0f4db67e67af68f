/*
 * Checks the stored search parameters: formatParametriRicerca writes one CRLF line per parameter
 * in a fixed order, parseParametriRicerca reads them back with an error flag, and
 * SalvaParametriRicerca and CaricaParametriRicerca do the same by path, reporting problems to the
 * fixture's recorder m_rec. Further tests cover the file names for each archive kind. Another test
 * cuts a save short with a file-size limit, and the previous file must survive it.
 */
#include "archive/ricerca_parametri.h"
#include "archivio_fixture.h"
#include "base/cartelle.h"

#include <QFile>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

// Builds the expected file. It has RigheParametriRicerca lines taken from prime in order, empty
// where prime runs out, with extra entries ignored. The last line also carries the fixed marker
// the format appends, and each line ends in CRLF.
QByteArray righeParametri(const QList<QByteArray>& prime)
{
    QByteArray out;
    for (int i = 0; i < RigheParametriRicerca; ++i) {
        if (i < prime.size())
            out += prime[i];
        if (i == RigheParametriRicerca - 1)
            out += "ScNfilVx9Ukj";
        out += "\r\n";
    }
    return out;
}

// Every field is set away from its default. The accents and euro sign show that text is written
// one byte per character in Windows-1252, with é as 0xE9 and € as 0x80.
ParametriRicerca esempio()
{
    ParametriRicerca p;
    p.duplicatiPrimo = true;
    p.condizione2 = 13;
    p.unSolo = true;
    p.giacenza = 1;
    p.condizione1 = 0;
    p.campo1 = u"Ragione Sociale"_s;
    p.valore1 = u"Società Città"_s;
    p.condizione3 = 21;
    p.valore2 = u"MI TO"_s;
    p.attivi = 1;
    p.campo2 = u"Provincia"_s;
    p.campo3 = u">>>  Tutti i campi  <<<"_s;
    p.valore3 = u"é€"_s;
    p.riga2 = true;
    p.riga3 = false;
    p.soloLettereNumeri = true;
    p.avvia = true;
    p.azione = 4;
    p.colonna = 7;
    return p;
}

class ParametriRicercaFile : public ArchivioTest {};

TEST_F(ParametriRicercaFile, RoundTripsByteForByte)
{
    const QByteArray scritti = formatParametriRicerca(esempio());
    // Zeros and false flags are written as empty lines, while true flags write 1: condizione1 = 0
    // leaves the fifth line empty and riga3 = false leaves the fifteenth empty.
    EXPECT_EQ(scritti,
              righeParametri({"1", "13", "1", "1", "", "Ragione Sociale", "Societ\xe0 Citt\xe0",
                              "21", "MI TO", "1", "Provincia", ">>>  Tutti i campi  <<<",
                              "\xe9\x80", "1", "", "1", "1", "4", "7"}));
    bool errore = false;
    const ParametriRicerca letti = parseParametriRicerca(scritti, errore);
    EXPECT_FALSE(errore);
    EXPECT_EQ(letti, esempio());
    EXPECT_EQ(formatParametriRicerca(letti), scritti);

    // Saved and read back by path, through the whole-file save.
    const QString file = base::cartelle().CartellaTmp + u"Ric_1_101.tmp"_s;
    SalvaParametriRicerca(file, esempio());
    EXPECT_EQ(readBytes(file), scritti);
    ParametriRicerca p;
    ASSERT_TRUE(CaricaParametriRicerca(file, p));
    EXPECT_EQ(p, esempio());
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(ParametriRicercaFile, LinesAreReadByTheirRules)
{
    struct Caso {
        const char* nome;
        QList<QByteArray> righe;
        bool errore;
        int condizione1;
        int condizione2;
        int giacenza;
        int attivi;
        bool duplicati;
    };
    // Traced: condizione2 99 is lowered to 21, giacenza 5 to 1, and attivi -4 is raised to 0. A
    // flag line with a leading space is not exactly 1 and reads false. x2 on the tenth line,
    // attivi, reads 0 and sets the error flag, while abc on an index line reads 0 without it.
    const std::vector<Caso> casi = {
        {"empty file", {}, false, 0, 0, 0, 0, false},
        {"indexes limited to their boxes", {"", "99", "", "5", "-4"}, false, 0, 21, 1, 0, false},
        {"a flag is exactly 1", {" 1", "1", "", "", "3"}, false, 3, 1, 0, 0, false},
        {"bad number reads 0", {"1", "", "", "", "", "", "", "", "", "x2"}, true, 0, 0, 0, 0, true},
        {"bad index reads 0 without error", {"", "abc"}, false, 0, 0, 0, 0, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        bool errore = false;
        QByteArray bytes;
        for (const QByteArray& r : c.righe)
            bytes += r + "\n";
        const ParametriRicerca p = parseParametriRicerca(bytes, errore);
        EXPECT_EQ(errore, c.errore);
        EXPECT_EQ(p.condizione1, c.condizione1);
        EXPECT_EQ(p.condizione2, c.condizione2);
        EXPECT_EQ(p.giacenza, c.giacenza);
        EXPECT_EQ(p.attivi, c.attivi);
        EXPECT_EQ(p.duplicatiPrimo, c.duplicati);
    }
}

TEST_F(ParametriRicercaFile, ACutShortOrBadFileIsReportedAndAMissingOneChangesNothing)
{
    const QString file = base::cartelle().CartellaTmp + u"RicBlocca_2.tmp"_s;
    QByteArray bytes = formatParametriRicerca(esempio());
    // Only the azione line is exactly 4, so only it is replaced. The cut after quattro then drops
    // the colonna line and the final CRLF.
    bytes.replace("\r\n4\r\n", "\r\nquattro\r\n");
    writeBytes(file, bytes.left(bytes.indexOf("quattro") + 7));
    ParametriRicerca p;
    // The damaged file still loads. The bad and missing numbers read 0, earlier lines keep their
    // values, and one message naming the path is recorded.
    ASSERT_TRUE(CaricaParametriRicerca(file, p));
    EXPECT_EQ(p.azione, 0);
    EXPECT_EQ(p.colonna, 0);
    EXPECT_EQ(p.valore1, u"Società Città"_s);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(file));

    m_rec.clear();
    ParametriRicerca q = esempio();
    EXPECT_FALSE(CaricaParametriRicerca(base::cartelle().CartellaTmp + u"manca.tmp"_s, q));
    EXPECT_EQ(q, esempio());
}

TEST_F(ParametriRicercaFile, FileNamesFollowTheArchiveKind)
{
    struct Caso {
        Tarchivio tipo;
        const char* ric;
        const char* def;
    };
    // The stored-search name carries the slot passed in and a code for each archive kind, from 101
    // for clients to 104 for staff.
    for (const Caso& c : std::vector<Caso>{{AArticoli78, "Ric_4_103.tmp", "Default.~14"},
                                           {AClienti7, "Ric_4_101.tmp", "Default.~12"},
                                           {AFornitori7, "Ric_4_102.tmp", "Default.~13"},
                                           {APersonale78, "Ric_4_104.tmp", "Default.~15"}}) {
        SCOPED_TRACE(c.ric);
        const auto arc = CreaDescrittoreArchivio(c.tipo, u"X"_s);
        EXPECT_EQ(FileRicercaMemorizzata(*arc, 4),
                  base::cartelle().CartellaTmp + QString::fromLatin1(c.ric));
        EXPECT_TRUE(FileDefaultRicerca(*arc).endsWith(u"/"_s + QString::fromLatin1(c.def)));
    }
    EXPECT_EQ(FileBloccoRicerca(7), base::cartelle().CartellaTmp + u"RicBlocca_7.tmp"_s);
}

TEST_F(ParametriRicercaFile, AFullDiskKeepsTheOldFile)
{
    const QString file = base::cartelle().CartellaTmp + u"RicBlocca_1.tmp"_s;
    ParametriRicerca vecchi;
    vecchi.valore1 = u"vecchio"_s;
    SalvaParametriRicerca(file, vecchi);
    const QByteArray prima = readBytes(file);
    ParametriRicerca nuovi = esempio();
    nuovi.valore1 = QString(4000, u'x');
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // The save runs in a forked child so the 100-byte file-size limit binds only there. With
        // SIGXFSZ ignored, writing the 4000-character value fails with an error instead of killing
        // the child.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite{100, 100};
        setrlimit(RLIMIT_FSIZE, &limite);
        SalvaParametriRicerca(file, nuovi);
        _exit(0);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    // The old bytes must survive the failed save.
    EXPECT_EQ(readBytes(file), prima);
}

}  // namespace
