/*
 * Tests the document-archive record viewer. It turns fixed-length KEY, header (TST) and row (DTT)
 * records, with their overflow text in STR files, into six-column rows. The archiviotest helpers
 * build the record bytes. These go either as bytes to ElencaRecordDoc or as file paths to
 * ElencaFileRecordDoc, which return an ElencoLogDoc: the rows, a MisuraFileDoc size check and an
 * opened flag. The tests also cover the record limit, the per-user filter and FiltraLogDoc's
 * search. Global state is reset before and after each test, and numbers print with a dot separator
 * as in "1.234".
 */
#include "base/date.h"
#include "base/impostazioni.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/archivio_fixture.h"
#include "shell/utenti.h"
#include "support/child_process.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace shell;
using archiviotest::Testata;

namespace {

// Each test gets a fresh temporary folder, and global settings and user state are reset so no test
// sees another's changes.
class ArchivioDocumenti : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::impostazioni().SeparatoreMigliaia = 0;
    }
    void TearDown() override { platform::resetAllState(); }

    // Writes the bytes to a file in the temporary folder and returns its path. A failed open is
    // flagged but the path is still returned.
    QString scrivi(const QString& nome, const QByteArray& byte)
    {
        const QString percorso = m_dir.filePath(nome);
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(byte);
        return percorso;
    }

    QTemporaryDir m_dir;
};

TEST_F(ArchivioDocumenti, KeyRecordsListTheirFieldsInTheViewersColumns)
{
    // The first key has state 'A' and the largest numbers, and the second has zeros that must
    // print blank.
    const QByteArray file = archiviotest::key(0, 0, 'A', 99999999, 99999999) +
                            archiviotest::key(1, 1234, 'N', 0, 0) +
                            archiviotest::key(2, 7, 'N', 1, 3);
    const ElencoLogDoc e = ElencaRecordDoc(TipoRecordDoc::Key, file, {}, true, 1000);
    ASSERT_EQ(e.righe.size(), 3u);
    // "N." and numbers of 0 are blank; the rest have the thousands separator.
    EXPECT_EQ(e.righe[0],
              (RigaLogDoc{u""_s, u""_s, u"99.999.999"_s, u"A"_s, u"99.999.999"_s, u""_s}));
    // The row at position 0 is blank in its first two columns, so the next rows read 1 and 2
    // there.
    EXPECT_EQ(e.righe[1], (RigaLogDoc{u"1"_s, u"1"_s, u""_s, u"N"_s, u""_s, u"1.234"_s}));
    EXPECT_EQ(e.righe[2], (RigaLogDoc{u"2"_s, u"2"_s, u"1"_s, u"N"_s, u"3"_s, u"7"_s}));
    EXPECT_EQ(IntestazioniLogDoc(TipoRecordDoc::Key)[2], u"Rec-Test"_s);
}

TEST_F(ArchivioDocumenti, SizeCheckMarksAFileWhoseBytesDoNotDivideIntoRecords)
{
    struct Caso {
        const char* nome;
        TipoRecordDoc tipo;
        qint64 byte;
        QString info;
    };
    // The record count is the byte count divided by the record length, and "Size File x Rec" is
    // the byte count divided by that count. For 153 bytes: 153/50 = 3 records and 153/3 = 51, not
    // 50, so it shows the error. For 51263 bytes: 10 records and 51263/10 = 5126, so three stray
    // bytes go unflagged. Fewer bytes than one record give 0 records and no text.
    const std::vector<Caso> casi{
        {"ten headers and three stray bytes", TipoRecordDoc::Testata, 10 * 5126 + 3,
         u"Size file = 51263   N.rec = 10 >>>  Size File x Rec = 5126  Size Rec = 5126"_s},
        {"one header a byte short", TipoRecordDoc::Testata, 5125, QString()},
        {"empty", TipoRecordDoc::Key, 0, QString()},
        {"three keys and three stray bytes", TipoRecordDoc::Key, 153,
         u"Size file = 153   N.rec = 3 >>>  Size File x Rec = 51  Size Rec = 50"
         " >>>>>>  E R R O R E <<<<<<"_s},
        {"two rows", TipoRecordDoc::Dettaglio, 760,
         u"Size file = 760   N.rec = 2 >>>  Size File x Rec = 380  Size Rec = 380"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const MisuraFileDoc m = MisuraFile(c.byte, LunghezzaRecordDoc(c.tipo));
        EXPECT_EQ(TestoMisuraFile(m), c.info);
        // The bytes are all zeros, as only the count of whole records matters here.
        const ElencoLogDoc e = ElencaRecordDoc(c.tipo, QByteArray(c.byte, '\0'), {}, false, 0);
        EXPECT_EQ(e.misura.record, m.record);
        // The whole records are listed all the same.
        EXPECT_EQ(qint64(e.righe.size()), m.record);
    }
}

TEST_F(ArchivioDocumenti, RecordLimitReadsNineRecordsMoreThanTheLimit)
{
    QByteArray file;
    for (int i = 0; i < 5000; ++i)
        file += archiviotest::key(i, i, 'N', i, i);
    // The rows to read are the limit plus 9 when limited, or the total plus 9 when not. The total
    // is capped at 99999999 before the 9 is added.
    EXPECT_EQ(RecordDaLeggere(5000, true, 1000), 1009);
    EXPECT_EQ(RecordDaLeggere(5000, false, 1000), 5009);
    EXPECT_EQ(RecordDaLeggere(200000000, false, 0), 99999999 + 9);
    const ElencoLogDoc limitato = ElencaRecordDoc(TipoRecordDoc::Key, file, {}, true, 1000);
    // The listing stops at 1009 rows, so the last one is record 1008.
    ASSERT_EQ(limitato.righe.size(), 1009u);
    EXPECT_EQ(limitato.righe.back()[1], u"1.008"_s);
    const ElencoLogDoc tutto = ElencaRecordDoc(TipoRecordDoc::Key, file, {}, false, 1000);
    // Unlimited, the listing stops at the 5000 records the file has, not at 5009.
    EXPECT_EQ(tutto.righe.size(), 5000u);
}

TEST_F(ArchivioDocumenti, HeaderRecordsShowNumberVatNameAndDate)
{
    Testata t{.numDoc = 5,
              .giorno = 29,
              .mese = 2,
              .anno = 2024,
              .nome1 = u"Caffè Rossi"_s,
              .nome2 = u"S.r.l."_s,
              .partitaIva = u"01234567890"_s};
    Testata senzaData = t;
    senzaData.numDoc = 6;
    senzaData.giorno = 30;
    const QByteArray file = archiviotest::testata(t) + archiviotest::testata(senzaData);
    const ElencoLogDoc e = ElencaRecordDoc(TipoRecordDoc::Testata, file, {}, true, 1000);
    ASSERT_EQ(e.righe.size(), 2u);
    // The name column joins the two name fields with a space, and 29 February 2024 is a valid leap
    // day.
    EXPECT_EQ(e.righe[0], (RigaLogDoc{u""_s, u"5"_s, u"01234567890"_s, u"N"_s,
                                      u"Caffè Rossi S.r.l."_s, u"29/02/2024"_s}));
    EXPECT_EQ(e.righe[1][5], QString()) << "30 February is no date";
}

TEST_F(ArchivioDocumenti, EmptyHeadersAreSkippedAndLeaveNoGapInTheCount)
{
    const QByteArray file = archiviotest::testata({.numDoc = 1, .stato = 'N'}) +
                            archiviotest::testata({.numDoc = 2, .stato = 'A'}) +
                            archiviotest::testata({.numDoc = 3, .stato = 'N'});
    const ElencoLogDoc e = ElencaRecordDoc(TipoRecordDoc::Testata, file, {}, true, 1000);
    // The header with state 'A' is dropped.
    ASSERT_EQ(e.righe.size(), 2u);
    // The count column numbers only the kept rows, while column 1 keeps the document number 3.
    EXPECT_EQ(e.righe[1][0], u"1"_s);
    EXPECT_EQ(e.righe[1][1], u"3"_s);
}

TEST_F(ArchivioDocumenti, Issue23_RecordViewerJudgesEachHeaderItReadsNotTheCurrentDocument)
{
    StatoUtenti& u = statoUtenti();
    u.ControlloAccessiOk = true;
    statoAccessi().UtenteCorrente = u"ROSSI"_s;
    statoAccessi().NumeroUtenteCorrente = 2;
    // The store's current document belongs to user 3: it must not decide for the rows.
    statoAccessi().utenteInserimentoDocumento = [] { return 3; };
    const QByteArray file = archiviotest::testata({.numDoc = 1, .utente = 2}) +
                            archiviotest::testata({.numDoc = 2, .utente = 3}) +
                            archiviotest::testata({.numDoc = 3, .stato = 'A', .utente = 2}) +
                            archiviotest::testata({.numDoc = 4, .utente = 2});

    struct Caso {
        const char* nome;
        QString parziali;
        std::vector<QString> documenti;
    };
    // With access control on, partial access "DOC" limits user 2 to headers he entered. The 'A'
    // header is dropped in both cases.
    const std::vector<Caso> casi{
        {"restricted to his own documents", u"DOC"_s, {u"1"_s, u"4"_s}},
        {"not restricted", QString(), {u"1"_s, u"2"_s, u"4"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        u.AccessiParziali[2] = c.parziali;
        const ElencoLogDoc e = ElencaRecordDoc(TipoRecordDoc::Testata, file, {}, true, 1000);
        std::vector<QString> documenti;
        for (const RigaLogDoc& r : e.righe)
            documenti.push_back(r[1]);
        EXPECT_EQ(documenti, c.documenti);
        // The current document's check does follow the stub. It refuses user 2 only when his
        // access is partial.
        EXPECT_EQ(AccessoDocumento(), c.parziali.isEmpty()) << "the current document";
    }
}

TEST_F(ArchivioDocumenti, LongTextsAreCompletedFromTheOverflowChain)
{
    // A header whose 18 blocks are full: its last field continues in the STR file.
    Testata t{.numDoc = 9, .nome1 = u"Bianchi"_s, .partitaIva = u"IT999"_s};
    t.coda = QString(18 * 254, u'x');
    t.inizioStr = 1;
    // The first argument of str is the next link. Record 1, after the 100 zero bytes, points to 2,
    // and 2's 99999999 ends the chain.
    const QByteArray strFile = QByteArray(100, '\0') + archiviotest::str(2, 9, 0, 1, u"yyy"_s) +
                               archiviotest::str(99999999, 9, 0, 2, u"zzz"_s);
    const FileRec_TestFatt2v h = LeggiRecTestata(archiviotest::testata(t), strFile);
    EXPECT_EQ(h.REC.DestFattNom1, u"Bianchi"_s);
    EXPECT_EQ(h.REC.PartitaIva, u"IT999"_s);
    // The chain's texts join in link order.
    EXPECT_EQ(LeggiTestoStr(1, strFile), u"yyyzzz"_s);

    // A row code of 35 and a description of 160 characters do not fit in 162.
    const QString codice = QString(35, u'C');
    // The code, description and unit are split on '~'. What follows character 162 goes into STR
    // record 1.
    const QString descrizione = QString(150, u'd') + u"fine riga."_s;
    const QString testo = codice + u'~' + descrizione + u"~PZ~"_s;
    const QByteArray righeStr =
        QByteArray(100, '\0') + archiviotest::str(99999999, 0, 1, 1, testo.mid(162));
    const FileRec_DettFatt2v d =
        LeggiRecDettaglio(archiviotest::riga(99999999, 9, 'N', testo, 1), righeStr);
    EXPECT_EQ(d.REC_F.CodArt, codice);
    EXPECT_EQ(d.REC_F.DSCR, descrizione);
    // The row's next-link, document number and state come from riga's arguments in that order.
    EXPECT_EQ(d.NREC_SUCC, 99999999);
    EXPECT_EQ(d.NumDoc, 9);
    EXPECT_EQ(d.Stato3, u'N');
}

TEST_F(ArchivioDocumenti, DamagedRecordsReadWithoutRunningOffTheirBytes)
{
    // An overflow chain that loops ends after 255 links.
    const QByteArray ciclo = QByteArray(100, '\0') + archiviotest::str(1, 1, 0, 1, u"ab"_s);
    // The record links to itself, so the text repeats once per link until the 255-link cap.
    EXPECT_EQ(LeggiTestoStr(1, ciclo), u"ab"_s.repeated(255));
    // A start past the file's only record, or a negative start, gives empty text.
    EXPECT_EQ(LeggiTestoStr(5, ciclo), QString());
    EXPECT_EQ(LeggiTestoStr(-1, ciclo), QString());

    // A row's length byte above its capacity reads as the capacity, without its chain.
    QByteArray r = archiviotest::riga(1, 2, 'N', QString(162, u'a'), 1);
    // Byte 117 is the length byte. 250 is above the 162-character capacity, so only 162 characters
    // are read, and the looping chain would otherwise add text.
    r[117] = char(250);
    const FileRec_DettFatt2v d = LeggiRecDettaglio(r, ciclo);
    EXPECT_EQ(d.REC_F.CodArt, QString(162, u'a'));

    // Records cut short read as zeros past their end.
    const QByteArray intera = archiviotest::testata({.numDoc = 77, .nome1 = u"Verdi"_s});
    // The document number needs at least 5125 bytes and the name at least 281. The row and key
    // readers on the same short bytes must only not run past them.
    for (const qsizetype n : {0, 1, 276, 300, 5121, 5125}) {
        SCOPED_TRACE(n);
        const FileRec_TestFatt2v h = LeggiRecTestata(intera.first(n), {});
        EXPECT_EQ(h.NumDoc, n >= 5125 ? 77 : 0);
        EXPECT_EQ(h.REC.DestFattNom1, n >= 281 ? u"Verdi"_s : QString());
        (void)LeggiRecDettaglio(intera.first(std::min<qsizetype>(n, 380)), {});
        (void)LeggiRecKey(intera.first(std::min<qsizetype>(n, 50)));
    }
}

TEST_F(ArchivioDocumenti, ReadsThroughPathsAndMissingFilesAreNotOpened)
{
    const QString tst = scrivi(u"FT_24A1.TST"_s, archiviotest::testata({.numDoc = 3}));
    const ElencoLogDoc letto =
        ElencaFileRecordDoc(TipoRecordDoc::Testata, tst, m_dir.filePath(u"manca.STR"_s), true, 10);
    // The missing STR file does not stop the header listing.
    EXPECT_TRUE(letto.aperto);
    EXPECT_EQ(letto.righe.size(), 1u);
    const ElencoLogDoc manca =
        ElencaFileRecordDoc(TipoRecordDoc::Key, m_dir.filePath(u"FT_24A1.KEY"_s), {}, true, 10);
    EXPECT_FALSE(manca.aperto);
    EXPECT_TRUE(manca.righe.empty());

    // A limited listing of a long key file still checks the whole file's size.
    QByteArray chiavi;
    for (int i = 0; i < 30; ++i)
        chiavi += archiviotest::key(i, i, 'N', i, i);
    // Thirty keys plus 3 stray bytes make 1503 bytes.
    const QString key = scrivi(u"FT_24A1.KEY"_s, chiavi + "xyz");
    const ElencoLogDoc limitato = ElencaFileRecordDoc(TipoRecordDoc::Key, key, {}, true, 10);
    // A limit of 10 lists 19 rows, ending at record 18.
    EXPECT_EQ(limitato.righe.size(), 19u);
    EXPECT_EQ(limitato.righe.back()[1], u"18"_s);
    // The size check still covers all 30 records, and 1503/30 = 50 matches the length, so the 3
    // stray bytes pass unflagged.
    EXPECT_EQ(TestoMisuraFile(limitato.misura),
              u"Size file = 1503   N.rec = 30 >>>  Size File x Rec = 50  Size Rec = 50"_s);
    EXPECT_EQ(ElencaFileRecordDoc(TipoRecordDoc::Key, key, {}, false, 10).righe.size(), 30u);
}

TEST_F(ArchivioDocumenti, SearchKeepsRowsWithTheDocumentNumberAndBothTextsInOneCell)
{
    const std::vector<RigaLogDoc> tutte{
        {u""_s, u"1.234"_s, u"IT1"_s, u"N"_s, u"Rossi Mario"_s, u"01/02/2024"_s},
        {u"1"_s, u"1234"_s, u"IT2"_s, u"N"_s, u"Rossi"_s, u"mario"_s},
        {u"2"_s, u"7"_s, u"IT3"_s, u"N"_s, u"Bianchi Mario"_s, u""_s},
    };
    struct Caso {
        const char* nome;
        QString d, t1, t2;
        bool tutto;
        std::vector<int> righe;
    };
    // The number is matched against column 1 as shown, so "1.234" and "1234" each find only their
    // own row. Texts are trimmed and matched without regard to case. Two texts must share one
    // cell, and row 1's "Rossi" and "mario" are in separate cells. "Show all" keeps every row
    // whatever else is set.
    const std::vector<Caso> casi{
        {"nothing to look for", {}, {}, {}, false, {0, 1, 2}},
        {"show all", u"7"_s, {}, {}, true, {0, 1, 2}},
        {"number as shown", u"1.234"_s, {}, {}, false, {0}},
        {"number without separator", u"1234"_s, {}, {}, false, {1}},
        {"two texts in one cell", {}, u" rossi"_s, u"MARIO "_s, false, {0}},
        {"one text", {}, {}, u"mario"_s, false, {0, 1, 2}},
        {"number and text", u"7"_s, u"bianchi"_s, {}, false, {2}},
        {"number and text that differ", u"7"_s, u"rossi"_s, {}, false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::vector<RigaLogDoc> scelte = FiltraLogDoc(tutte, c.d, c.t1, c.t2, c.tutto);
        std::vector<RigaLogDoc> attese;
        for (const int i : c.righe)
            attese.push_back(tutte[size_t(i)]);
        EXPECT_EQ(scelte, attese);
    }
}

}  // namespace

// Issue 69: the record viewer read a whole archive file, and its STR file, into memory and
// made a row of every record: a sparse file of a gigabyte cost gigabytes. Files are read a
// block at a time and the rows stop at the viewer's bound; each case runs in a child given
// 200 MB and a generous two minutes.
TEST_F(ArchivioDocumenti, Issue69_ASparseFileOfAGigabyteIsListedWithinBoundedMemory)
{
    constexpr qint64 gigabyte = qint64(1) << 30;
    struct Caso {
        const char* nome;
        TipoRecordDoc tipo;
        int lunghezza;
    };
    // The STR file is made sparse at one gigabyte, so it takes little disk space.
    const QString str = scrivi(u"FT_24A1.STR"_s, QByteArray(100, '\0'));
    ASSERT_TRUE(QFile::resize(str, gigabyte));
    for (const Caso& c :
         {Caso{"KEY", TipoRecordDoc::Key, 50}, Caso{"TST", TipoRecordDoc::Testata, 5126},
          Caso{"DTT", TipoRecordDoc::Dettaglio, 380}}) {
        SCOPED_TRACE(c.nome);
        const QString file = scrivi(u"FT_24A1."_s + QString::fromLatin1(c.nome), {});
        // The file holds whole records only, for example 2^30/50 = 21474836 keys, so the size
        // check has no stray bytes to flag.
        const qint64 record = gigabyte / c.lunghezza;
        ASSERT_TRUE(QFile::resize(file, record * c.lunghezza));
        const testsupport::ChildOutcome figlio = testsupport::runInChild([&](QByteArray& report) {
            ::alarm(120);
            QFile statm(u"/proc/self/statm"_s);
            if (!statm.open(QIODevice::ReadOnly))
                return 120;
            // The limit is the child's current virtual size plus 200 MB. The first statm field is
            // in pages, so it is multiplied by the page size.
            const rlim_t limite = rlim_t(statm.readLine().split(' ').value(0).toULongLong()) *
                                      rlim_t(::sysconf(_SC_PAGESIZE)) +
                                  (rlim_t(200) << 20);
            const rlimit r{limite, limite};
            if (::setrlimit(RLIMIT_AS, &r) != 0)
                return 121;
            const ElencoLogDoc e = ElencaFileRecordDoc(c.tipo, file, str, false, 0);
            report = QByteArray::number(qsizetype(e.righe.size()));
            // The rows must stop at MaxRigheLogDoc even though the size check counts every record.
            if (!e.aperto || e.misura.record != record ||
                qint64(e.righe.size()) != std::min(record, MaxRigheLogDoc))
                return 1;
            return 0;
        });
        // A child killed by the alarm or by running out of address space ends on a signal, not an
        // exit.
        ASSERT_TRUE(figlio.exited) << "segnale " << figlio.signal;
        EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
        QFile::remove(file);
    }
}
