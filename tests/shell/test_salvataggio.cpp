/*
 * Tests the periodic backup. EseguiSalvataggio copies the data folders named in
 * ParametriSalvataggio into one of three backup folders and returns an EsitoSalvataggio. The
 * result says which folder was saved, what its new last-backup date keys are, and how many files
 * were copied or failed. A RecordingPresenter installed for each test collects the messages and
 * supplies scripted yes/no answers. Further cases cover name filtering, accessory rules, historic
 * archive names, folder paths and the hooks that read and update the global last-use state.
 * Full-disk and injected-fault runs happen in a child process, so their side effects stay out of
 * the test process.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "platform/file_faults.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/avvio_programma.h"
#include "shell/comandi_principale.h"
#include "shell/salvataggio.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

using namespace Qt::StringLiterals;
using shell::EsitoSalvataggio;
using shell::ParametriSalvataggio;

using testsupport::writeBytes;

namespace {

// Returns only the permission bits, so 0700 and 0600 compare directly; it returns 0 when stat
// fails.
unsigned modo(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return unsigned(st.st_mode & 07777);
}

/// Every file and folder under root, as sorted relative paths; folders end with '/'.
QStringList albero(const QString& root)
{
    QStringList voci;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Paths are relative to root, and sorting afterwards makes the list independent of the
        // iterator's order.
        const QString rel = QDir(root).relativeFilePath(it.filePath());
        voci.append(it.fileInfo().isDir() ? rel + u'/' : rel);
    }
    voci.sort();
    return voci;
}

class Salvataggio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        m_dati = m_dir.path() + u"/Dati/"_s;
        // The hook tests read folders from the global state instead of p, so both point at the
        // same temporary tree.
        base::cartelle().CartellaDati = m_dati;
        base::cartelle().CartellaDatiSys = m_dati + u"Sys/"_s;
        QDir().mkpath(m_dati + u"Archivi"_s);
        QDir().mkpath(m_dati + u"Sys"_s);

        p.CartellaDati = m_dati;
        p.CartellaDatiSys = m_dati + u"Sys/"_s;
        p.cartellaArchivi = m_dati + u"Archivi/"_s;
        p.cartellaPrimaNota = m_dati + u"Archivi/"_s;
        // A leading dot puts the folder under CartellaDati: ".Salva1" becomes m_dati + "Salva1",
        // which is what salva(n) builds.
        p.CartellaSalvataggio = {u".Salva1"_s, u".Salva2"_s, u".Salva3"_s};
        p.SoloModificatiOk = false;
        // Working date 15/03/2024; oggi() is its date key.
        p.GiornoLavoro = 15;
        p.MeseLavoro = 3;
        p.AnnoLavoro = 2024;
    }
    void TearDown() override { platform::resetAllState(); }

    void file(const QString& rel, const QByteArray& bytes = "x")
    {
        const QString path = m_dati + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeBytes(path, bytes);
    }
    QString salva(int n) const { return m_dati + u"Salva"_s + QString::number(n); }
    int oggi() const { return base::ChiaveData(p.GiornoLavoro, p.MeseLavoro, p.AnnoLavoro); }
    /// Only folder n (1..3) in use, due today.
    void soloCartella(int n)
    {
        // Interval 0 makes the enabled folder due on every run.
        p.SalvaCartellaOk = {n == 1, n == 2, n == 3};
        p.GiorniSalvataggio = {0, 0, 0};
    }

    QTemporaryDir m_dir;
    QString m_dati;
    ParametriSalvataggio p;
    base::RecordingPresenter m_presenter;
    // Installed for the fixture's life; declared after m_presenter, so it is destroyed first and
    // never points at a dead presenter.
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(Salvataggio, BacksUpTheDataTreeToTheExactLayout)
{
    // The data root with files every filter rule meets.
    for (const char* nome : {"a.TXT", "CONTI.DAT", "Movim.key", "b.pdf", "c.jpeg", "README",
                             "d.exe", "e.SV3", "f.db", "g.Tab"})
        file(u"Archivi/"_s + QString::fromLatin1(nome));
    // In the Dati folders, x001.jpg is expected to be left out while the F001 and f002 names are
    // kept; in HL only uno.hlt is kept.
    file(u"Archivi/Dati/d0/F001.jpg"_s);
    file(u"Archivi/Dati/d0/x001.jpg"_s);
    file(u"Archivi/Dati/d3/f002.JPG"_s);
    file(u"Archivi/HL/uno.hlt"_s);
    file(u"Archivi/HL/due.txt"_s);
    // A cash-book folder and a PDF folder of their own, and the invoice folder.
    p.cartellaPrimaNota = m_dati + u"PrimaNota/"_s;
    file(u"PrimaNota/M0100001.24"_s);
    p.cartellaPdf = m_dati + u"Pdf/"_s;
    file(u"Pdf/fattura.pdf"_s);
    file(u"Pdf/nota.txt"_s);
    p.cartellaXml = m_dati + u"Xml/"_s;
    file(u"Xml/IT001.xml"_s);
    file(u"Xml/Anno_2024/a.xml"_s);
    // Only Anno_2024's file is copied. The expected tree still holds empty Anno_2021 to Anno_2023
    // folders and no Anno_2020.
    file(u"Xml/Anno_2020/vecchio.xml"_s);
    file(u"Xml/Archivio Storico Fatture Emesse/s.xml"_s);
    file(u"Sys/brvSys.dat"_s);
    file(u"Sys/BRVultima.dat"_s);
    file(u"Sys/CLIENTI_m.Dat"_s);
    file(u"Sys/altro.dat"_s);
    // a.TXT is dated the day before, so the copy's time can be checked against it.
    const QDateTime ieri(QDate(2024, 3, 14), QTime(9, 0));
    {
        QFile f(m_dati + u"Archivi/a.TXT"_s);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(ieri, QFileDevice::FileModificationTime));
    }
    soloCartella(1);

    // false is a normal, unforced run.
    const EsitoSalvataggio e = shell::EseguiSalvataggio(p, false);

    // The backup is flat. Files from Archivi, Sys, PrimaNota and the PDF folder land at the top,
    // and each .DAT, .key, .Tab and .dat copy has a twin whose last letter is '-'. Left out are
    // b.pdf, c.jpeg, README, d.exe, e.SV3, f.db, altro.dat and fattura.pdf; DocPdf stays empty.
    QStringList atteso{u"0-Data.txt"_s,
                       u"BRVultima.Da-"_s,
                       u"BRVultima.dat"_s,
                       u"CLIENTI_m.Da-"_s,
                       u"CLIENTI_m.Dat"_s,
                       u"CONTI.Da-"_s,
                       u"CONTI.DAT"_s,
                       u"Dati/"_s,
                       u"Dati/d0/F001.jpg"_s,
                       u"Dati/d3/f002.JPG"_s,
                       u"DocPdf/"_s,
                       u"HL/"_s,
                       u"HL/uno.hlt"_s,
                       u"M0100001.24"_s,
                       u"Movim.Ke-"_s,
                       u"Movim.key"_s,
                       u"Xml/"_s,
                       u"Xml/Anno_2021/"_s,
                       u"Xml/Anno_2022/"_s,
                       u"Xml/Anno_2023/"_s,
                       u"Xml/Anno_2024/"_s,
                       u"Xml/Anno_2024/a.xml"_s,
                       u"Xml/IT001.xml"_s,
                       u"a.TXT"_s,
                       u"brvSys.Da-"_s,
                       u"brvSys.dat"_s,
                       u"g.Ta-"_s,
                       u"g.Tab"_s,
                       u"nota.txt"_s};
    // Folders d0 to d9 and the seven historic archive folders are created even when empty.
    for (int n = 0; n <= 9; ++n)
        atteso.append(u"Dati/d"_s + QString::number(n) + u'/');
    for (const char* nome : {"Fatture Emesse", "Fatture di Acquisto", "DdT di Vendita",
                             "DdT di Acquisto", "Ordini Clienti", "Ordini Fornitori", "Preventivi"})
        atteso.append(u"Xml/Archivio Storico "_s + QString::fromLatin1(nome) + u'/');
    atteso.append(u"Xml/Archivio Storico Fatture Emesse/s.xml"_s);
    atteso.sort();
    EXPECT_EQ(albero(salva(1)), atteso);

    EXPECT_TRUE(e.completo());
    // Only folder 1 was due, so only its date becomes today.
    EXPECT_EQ(e.UltimoSalvataggio, (std::array<int, 3>{oggi(), 0, 0}));
    EXPECT_EQ(e.falliti, 0);
    EXPECT_TRUE(m_presenter.texts().isEmpty()) << m_presenter.texts().join(u'|').toStdString();
    // Copies keep their time; what the backup creates only its user can read.
    EXPECT_EQ(QFileInfo(salva(1) + u"/a.TXT"_s).lastModified(), ieri);
    EXPECT_EQ(modo(salva(1)), 0700u);
    EXPECT_EQ(modo(salva(1) + u"/Xml/Anno_2024"_s), 0700u);
    EXPECT_EQ(modo(salva(1) + u"/BRVultima.dat"_s), 0600u);
    EXPECT_EQ(modo(salva(1) + u"/0-Data.txt"_s), 0600u);
    QStringList righe;
    // The marker file holds a single line.
    ASSERT_TRUE(platform::readTextLines(salva(1) + u"/0-Data.txt"_s, righe).ok);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].startsWith(u" >>> Ultimo salvataggio >>> "_s)) << righe[0].toStdString();
}

TEST_F(Salvataggio, AccessoryFilesFollowTheFolderAndTheSetting)
{
    file(u"Archivi/a.TXT"_s);
    file(u"Archivi/b.pdf"_s);
    file(u"Archivi/c.SV0"_s);
    p.cartellaPdf = m_dati + u"Pdf/"_s;
    file(u"Pdf/fattura.PDF"_s);
    struct Caso {
        const char* nome;
        int cartella;
        int accessori;
        bool copiati;
    };
    // Per these cases, setting 0 copies accessories to any folder, 1 never does, and 2 copies them
    // only to folder 1.
    const std::vector<Caso> casi{
        {"always, folder 3", 3, 0, true},    {"never, folder 1", 1, 1, false},
        {"folder 1 only, on 1", 1, 2, true}, {"folder 1 only, on 2", 2, 2, false},
        {"always, folder 1", 1, 0, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Clears the previous case's copies, so the existence checks see only this run.
        QDir(salva(c.cartella)).removeRecursively();
        soloCartella(c.cartella);
        p.SalvaFileAccessori = c.accessori;
        ASSERT_TRUE(shell::EseguiSalvataggio(p, false).completo());
        const QString b = salva(c.cartella);
        EXPECT_TRUE(QFile::exists(b + u"/a.TXT"_s));
        EXPECT_EQ(QFile::exists(b + u"/b.pdf"_s), c.copiati);
        EXPECT_EQ(QFile::exists(b + u"/c.SV0"_s), c.copiati);
        EXPECT_EQ(QFile::exists(b + u"/DocPdf/fattura.PDF"_s), c.copiati);
        // The PDF folder's files also land in the backup folder itself.
        EXPECT_EQ(QFile::exists(b + u"/fattura.PDF"_s), c.copiati);
    }
}

TEST(EstensioneEsclusaBackup, KeepsShortExtensionsAndDropsProgramsAndAccessories)
{
    struct Caso {
        const char* nome;
        bool esclusaSenzaAccessori;
        bool esclusaConAccessori;
    };
    // The rows show short extensions (three letters or fewer) kept whatever their case, and no
    // extension, four-letter or one-letter extensions, or listed program types excluded. The
    // accessory ones, such as pdf, SV0 or OLD, are kept only when accessories are allowed, while
    // SVA is always kept. A dot in a folder name is not an extension.
    const std::vector<Caso> casi{
        {"a.TXT", false, false},
        {"a.txt", false, false},
        {"a.jpeg", true, true},
        {"README", true, true},
        {"a.exe", true, true},
        {"a.Hlp", true, true},
        {"a.rtf", true, true},
        {"a.inf", true, true},
        {"a.db", true, true},
        {"a.CAP", true, true},
        {"a.x", true, true},
        {"M0100001.24", false, false},
        {"a.pdf", true, false},
        {"a.PDP", true, false},
        {"a.etc", true, false},
        {"a.TAD", true, false},
        {"a.sav", true, false},
        {"a.OLD", true, false},
        {"a.SV0", true, false},
        {"a.sk9", true, false},
        {"a.SR5", true, false},
        {"a.SVA", false, false},
        {"cartella.d/file", true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        EXPECT_EQ(shell::EstensioneEsclusaBackup(nome, false), c.esclusaSenzaAccessori);
        EXPECT_EQ(shell::EstensioneEsclusaBackup(nome, true), c.esclusaConAccessori);
    }
}

TEST(AccessoriAmmessi, FollowTheKindOfCopy)
{
    struct Caso {
        int tipo;
        int impostazione;
        bool ammessi;
    };
    // Per the rows, kind 0 is never admitted; setting 1 admits only kind 1 and setting 2 only kind
    // 3; setting 0 admits kind 2, and -1 admits kind 3.
    const std::vector<Caso> casi{
        {0, 0, false}, {0, 2, false}, {1, 1, true},  {2, 0, true}, {3, -1, true},
        {2, 1, false}, {3, 1, false}, {2, 2, false}, {3, 2, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.impostazione);
        EXPECT_EQ(shell::AccessoriAmmessi(c.tipo, c.impostazione), c.ammessi);
    }
}

TEST(NomeArchivioStorico, NamesTheFolderOfEachDocumentType)
{
    struct Caso {
        int tipo;
        int impostazione;
        const char* nome;
    };
    // Setting 0 gives one folder; setting 1 splits sales (1, 30) from purchases (5); setting 2
    // names each type, with 0 and 30 falling back to the plain name.
    const std::vector<Caso> casi{
        {1, 0, "Archivio Storico"},
        {5, 0, "Archivio Storico"},
        {1, 1, "Archivio Storico Vendite"},
        {5, 1, "Archivio Storico Acquisti"},
        {30, 1, "Archivio Storico Vendite"},
        {30, 2, "Archivio Storico"},
        {0, 2, "Archivio Storico"},
        {1, 2, "Archivio Storico Fatture Emesse"},
        {7, 2, "Archivio Storico Ordini Fornitori"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(shell::NomeArchivioStorico(c.tipo, c.impostazione), QString::fromLatin1(c.nome));
    }
    EXPECT_EQ(shell::TipiArchivioStorico(0), (std::vector<int>{1}));
    EXPECT_EQ(shell::TipiArchivioStorico(1), (std::vector<int>{1, 5}));
    // The order matches the seven folder names the full backup expects, from Fatture Emesse (1) to
    // Preventivi (4).
    EXPECT_EQ(shell::TipiArchivioStorico(2), (std::vector<int>{1, 5, 2, 6, 3, 7, 4}));
}

TEST_F(Salvataggio, DueOnDateKeysNotCalendarDays)
{
    file(u"Archivi/a.TXT"_s);
    struct Caso {
        const char* nome;
        QDate ultimo;
        int intervallo;
        QDate oggi;
        bool dovuto;
    };
    // Due-ness compares date keys, so 31 Jan to 1 Feb counts as at least three apart while 29 to
    // 31 Jan does not. A last backup after the working date is never due, even with interval 0.
    const std::vector<Caso> casi{
        {"31 Jan to 1 Feb, every 3 days", {2024, 1, 31}, 3, {2024, 2, 1}, true},
        {"29 Jan to 31 Jan, every 3 days", {2024, 1, 29}, 3, {2024, 1, 31}, false},
        {"exactly the interval", {2024, 1, 10}, 3, {2024, 1, 13}, true},
        {"last backup after the working date", {2024, 2, 1}, 0, {2024, 1, 31}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        soloCartella(1);
        p.GiorniSalvataggio[0] = c.intervallo;
        p.UltimoSalvataggio[0] =
            base::ChiaveData(c.ultimo.day(), c.ultimo.month(), c.ultimo.year());
        p.GiornoLavoro = c.oggi.day();
        p.MeseLavoro = c.oggi.month();
        p.AnnoLavoro = c.oggi.year();
        // Forced: the interval-0 rule of automatic runs stays out of the way.
        const EsitoSalvataggio e = shell::EseguiSalvataggio(p, true);
        EXPECT_EQ(e.salvata[0], c.dovuto);
        // The date moves to today only when the folder was saved.
        EXPECT_EQ(e.UltimoSalvataggio[0], c.dovuto ? oggi() : p.UltimoSalvataggio[0]);
    }
}

TEST_F(Salvataggio, OneRunBacksUpTheFirstDueFolderInTheOrderThreeTwoOne)
{
    file(u"Archivi/a.TXT"_s);
    struct Caso {
        const char* nome;
        std::array<int, 3> intervalli;  // -1: folder not in use
        bool forzato;
        bool conferma;
        std::vector<int> risposte;  // 1 Si, 2 No
        std::array<bool, 3> salvate;
        int domande;
    };
    // Folders are tried in the order 3, 2, 1, and a run saves only the first due one. On an
    // unforced run, folder 1 with interval 0 is saved as well. Declining the question for folder 3
    // stops the others from being asked, except folder 1 with interval 0, which is asked again.
    const std::vector<Caso> casi{
        {"3 and 1 due: only 3", {1, -1, 1}, false, false, {}, {false, false, true}, 0},
        {"3, 2 and 1 due: only 3", {1, 1, 1}, false, false, {}, {false, false, true}, 0},
        {"2 and 1 due: only 2", {1, 1, -1}, false, false, {}, {false, true, false}, 0},
        {"folder 1 every run when its interval is 0",
         {0, -1, 1},
         false,
         false,
         {},
         {true, false, true},
         0},
        {"not on a forced run", {0, -1, 1}, true, false, {}, {false, false, true}, 0},
        {"declined 3: 2 is not asked, 1 not either",
         {1, 1, 1},
         false,
         true,
         {2},
         {false, false, false},
         1},
        {"declined 3: 1 asked again when its interval is 0",
         {0, 1, 1},
         false,
         true,
         {2, 1},
         {true, false, false},
         2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (int n = 1; n <= 3; ++n)
            QDir(salva(n)).removeRecursively();
        m_presenter.clear();
        m_presenter.answers = c.risposte;
        p.ConfermaSalvataggioOk = c.conferma;
        for (std::size_t k = 0; k < 3; ++k) {
            p.SalvaCartellaOk[k] = c.intervalli[k] >= 0;
            p.GiorniSalvataggio[k] = std::max(0, c.intervalli[k]);
            // Every folder was last saved the day before, so interval 1 is due.
            p.UltimoSalvataggio[k] = oggi() - 1;
        }
        const EsitoSalvataggio e = shell::EseguiSalvataggio(p, c.forzato);
        EXPECT_EQ(e.salvata, c.salvate);
        EXPECT_EQ(int(m_presenter.entries.size()), c.domande);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(QFile::exists(salva(int(k) + 1) + u"/a.TXT"_s), c.salvate[k]);
            EXPECT_EQ(e.UltimoSalvataggio[k], c.salvate[k] ? oggi() : oggi() - 1);
        }
    }
    ASSERT_FALSE(m_presenter.entries.empty());
    // The first question names folder 3, the first one tried.
    EXPECT_EQ(m_presenter.entries.front().text,
              u"Confermi salvataggio periodico dei dati (backup - copia di sicurezza)\nsu: "_s +
                  m_dati + u"Salva3"_s);
}

TEST_F(Salvataggio, AnEmptyDataRootIsReportedAndTheNextFolderIsTried)
{
    // Folder 3 cannot be made (a file stands in its way); folder 2 then holds the backup.
    file(u"Archivi/a.TXT"_s);
    // A file named Salva3 stops the folder from being created; folder 2 is then saved, but the run
    // is not complete.
    file(u"Salva3"_s);
    p.SalvaCartellaOk = {false, true, true};
    p.GiorniSalvataggio = {0, 0, 0};
    EsitoSalvataggio e = shell::EseguiSalvataggio(p, false);
    EXPECT_EQ(e.salvata, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(e.UltimoSalvataggio, (std::array<int, 3>{0, oggi(), 0}));
    EXPECT_FALSE(e.completo());
    ASSERT_EQ(m_presenter.texts().size(), 1);
    EXPECT_TRUE(m_presenter.texts()[0].endsWith(u"Non si riesce a salvare su: "_s + salva(3)))
        << m_presenter.texts()[0].toStdString();

    // A data root without a file: no folder gets a date.
    m_presenter.clear();
    base::statoMessaggi() = {};  // the same error box again within seconds stays quiet
    QFile::remove(m_dati + u"Archivi/a.TXT"_s);
    // With no data file left, nothing is run, no folder gets a date, and two texts are shown.
    QFile::remove(salva(3));
    p.UltimoSalvataggio = {};
    e = shell::EseguiSalvataggio(p, false);
    EXPECT_FALSE(e.eseguito());
    EXPECT_EQ(e.UltimoSalvataggio, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(m_presenter.texts().size(), 2);
}

TEST_F(Salvataggio, Issue22_AFileThatCannotBeCopiedIsReportedAndKeepsTheDate)
{
    file(u"Archivi/a.TXT"_s);
    file(u"Archivi/b.TXT"_s);
    soloCartella(1);
    // A folder where the copy of b.TXT should go: the copy fails, the others go on.
    QDir().mkpath(salva(1) + u"/b.TXT"_s);
    // A date five days old that survives the failure, so the folder stays due.
    p.UltimoSalvataggio = {oggi() - 5, 0, 0};

    EsitoSalvataggio e = shell::EseguiSalvataggio(p, false);
    EXPECT_TRUE(e.salvata[0]);
    EXPECT_FALSE(e.completo());
    EXPECT_EQ(e.falliti, 1);
    EXPECT_EQ(e.nonCopiati, QStringList{m_dati + u"Archivi/b.TXT"_s});
    EXPECT_EQ(e.UltimoSalvataggio[0], oggi() - 5);
    EXPECT_TRUE(QFile::exists(salva(1) + u"/a.TXT"_s));
    ASSERT_EQ(m_presenter.texts().size(), 1);
    const QString testo = m_presenter.texts()[0];
    EXPECT_TRUE(testo.contains(u"Salvataggio incompleto su: "_s + salva(1))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"File non copiati: 1\n"_s + m_dati + u"Archivi/b.TXT"_s));

    // Once the obstacle is gone the folder, still due, gets its backup and its date.
    QDir(salva(1) + u"/b.TXT"_s).removeRecursively();
    m_presenter.clear();
    // The same parameters are used, with the old date, so folder 3... folder 1 is still due and is
    // retried.
    e = shell::EseguiSalvataggio(p, false);
    EXPECT_TRUE(e.completo());
    EXPECT_EQ(e.UltimoSalvataggio[0], oggi());
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

TEST_F(Salvataggio, Issue22_AFullDiskIsReportedAndLeavesTheOldCopyWhole)
{
    file(u"Archivi/a.TXT"_s, "piccolo");
    file(u"Archivi/grande.dat"_s, QByteArray(200000, 'n'));
    soloCartella(3);
    p.UltimoSalvataggio = {0, 0, oggi() - 2};
    QDir().mkpath(salva(3));
    writeBytes(salva(3) + u"/grande.dat"_s, QByteArray(1000, 'v'));

    // The child reports falliti and folder 3's date on its first line, then the message texts.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const EsitoSalvataggio e = shell::EseguiSalvataggio(p, false);
            report = QByteArray::number(e.falliti) + ' ' +
                     QByteArray::number(e.UltimoSalvataggio[2]) + '\n' +
                     m_presenter.texts().join(u'|').toUtf8();
            return 0;
        },
        100000);
    ASSERT_TRUE(out.exited);
    ASSERT_EQ(out.exitCode, 0);
    const qsizetype fineRiga = out.report.indexOf('\n');
    ASSERT_GT(fineRiga, 0);
    // One failed file, and the date is unchanged.
    EXPECT_EQ(out.report.left(fineRiga),
              QByteArray::number(1) + ' ' + QByteArray::number(oggi() - 2));
    const QByteArray testi = out.report.mid(fineRiga + 1);
    EXPECT_TRUE(testi.contains("Salvataggio incompleto su: ")) << testi.constData();
    EXPECT_TRUE(testi.contains("grande.dat"));
    // The old large copy is intact, so a failed copy never overwrites in place.
    EXPECT_EQ(testsupport::readBytes(salva(3) + u"/grande.dat"_s), QByteArray(1000, 'v'));
    EXPECT_EQ(testsupport::readBytes(salva(3) + u"/a.TXT"_s), QByteArray("piccolo"));
    // No half-written copy is left beside it.
    for (const QString& nome : QDir(salva(3)).entryList(QDir::Files))
        EXPECT_TRUE(nome == u"a.TXT"_s || nome == u"grande.dat"_s || nome == u"0-Data.txt"_s)
            << nome.toStdString();
}

TEST_F(Salvataggio, EveryFailingFileStepLeavesEachCopyOldOrNewAndSaysSo)
{
    file(u"Archivi/a.TXT"_s, "nuovo a");
    file(u"Archivi/b.dat"_s, "nuovo b");
    file(u"Archivi/c.txt"_s, "nuovo c");
    soloCartella(3);
    p.SoloModificatiOk = false;  // the old copies are newer than the data
    p.UltimoSalvataggio = {0, 0, oggi() - 2};
    const QStringList copie{u"/a.TXT"_s, u"/b.dat"_s, u"/c.txt"_s};
    // Step n injects a fault at the nth file operation until a run completes with no fault. The
    // exit code packs completo as 1 and "a fault happened" as 2, and ASSERT_LT bounds the loop.
    for (int passo = 1;; ++passo) {
        SCOPED_TRACE(passo);
        ASSERT_LT(passo, 60);
        QDir(salva(3)).removeRecursively();
        QDir().mkpath(salva(3));
        for (const QString& c : copie)
            writeBytes(salva(3) + c, "vecchio");
        const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
            platform::injectFileFault(passo);
            const EsitoSalvataggio e = shell::EseguiSalvataggio(p, false);
            report = QByteArray::number(e.UltimoSalvataggio[2]) + '\n' +
                     m_presenter.texts().join(u'|').toUtf8();
            return (e.completo() ? 1 : 0) + (platform::fileFaultHappened() ? 2 : 0);
        });
        ASSERT_TRUE(out.exited);
        for (const QString& c : copie) {
            const QByteArray letto = testsupport::readBytes(salva(3) + c);
            // Whatever step failed, each copy is either the whole old content or the new one,
            // never partial.
            EXPECT_TRUE(letto == "vecchio" || letto.startsWith("nuovo")) << c.toStdString();
        }
        const QByteArray data = out.report.left(out.report.indexOf('\n'));
        // Code 1 means no fault hit this run: it completed with today's date, so every file step
        // has been tried.
        if (out.exitCode == 1) {
            EXPECT_EQ(data, QByteArray::number(oggi()));
            break;
        }
        if (out.exitCode == 3) {
            // A failure the run may pass over (its own marker): every copy is new.
            for (const QString& c : copie)
                EXPECT_TRUE(testsupport::readBytes(salva(3) + c).startsWith("nuovo"))
                    << c.toStdString();
            continue;
        }
        // A copy that failed is reported and the folder stays due.
        ASSERT_EQ(out.exitCode, 2) << out.report.toStdString();
        EXPECT_EQ(data, QByteArray::number(oggi() - 2));
        EXPECT_TRUE(out.report.contains("Salvataggio incompleto su: ")) << out.report.toStdString();
    }
}

// The marker file in the data root stops unforced runs only, and they show no message.
TEST_F(Salvataggio, TheBlockingMarkerStopsOnlyAutomaticRuns)
{
    file(u"Archivi/a.TXT"_s);
    file(u"NoSalvataggioPeriodico.txt"_s);
    soloCartella(2);
    EXPECT_FALSE(shell::EseguiSalvataggio(p, false).eseguito());
    EXPECT_FALSE(QFileInfo::exists(salva(2)));
    EXPECT_TRUE(shell::EseguiSalvataggio(p, true).completo());
    EXPECT_TRUE(m_presenter.texts().isEmpty());

    // Backups switched off stop even a forced run.
    QDir(salva(2)).removeRecursively();
    // With backups switched off, even a forced run does nothing.
    p.SalvataggioOk = false;
    EXPECT_FALSE(shell::EseguiSalvataggio(p, true).eseguito());
    EXPECT_FALSE(QFileInfo::exists(salva(2)));
}

TEST_F(Salvataggio, OnlyChangedFilesAreCopiedAgain)
{
    file(u"Archivi/a.TXT"_s, "uno");
    file(u"Archivi/b.TXT"_s, "due");
    soloCartella(1);
    // With only changed files copied, the second run copies nothing.
    p.SoloModificatiOk = true;
    EsitoSalvataggio e = shell::EseguiSalvataggio(p, true);
    EXPECT_EQ(e.copiati, 2);

    e = shell::EseguiSalvataggio(p, true);
    EXPECT_EQ(e.copiati, 0);
    EXPECT_TRUE(e.completo());

    file(u"Archivi/b.TXT"_s, "due bis");
    QFile f(m_dati + u"Archivi/b.TXT"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A minute ahead, b.TXT is surely newer than its copy, which kept the time of the first b.TXT.
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    e = shell::EseguiSalvataggio(p, true);
    EXPECT_EQ(e.copiati, 1);
    EXPECT_EQ(testsupport::readBytes(salva(1) + u"/b.TXT"_s), QByteArray("due bis"));
}

TEST_F(Salvataggio, TheMonthlyThirdFolderTakesTheWorkingMonth)
{
    struct Caso {
        const char* cartella;
        int mensile;
        const char* attesa;
    };
    // A trailing backslash is dropped. Monthly mode appends the working month's name, "-Mar" for
    // month 3; cleanPath hides differences in the trailing separator.
    const std::vector<Caso> casi{
        {".Salva3\\", 1, "Salva3-Mar"},
        {".Salva3", 1, "Salva3-Mar"},
        {".Salva3", 0, "Salva3"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cartella);
        p.CartellaSalvataggio[2] = QString::fromLatin1(c.cartella);
        p.Cartella3Mensile = c.mensile;
        EXPECT_EQ(QDir::cleanPath(shell::CartelleSalvataggio(p)[2]),
                  m_dati + QString::fromLatin1(c.attesa));
    }
    EXPECT_EQ(shell::CartelleSalvataggio(p)[0], m_dati + u"Salva1"_s);
}

// A folder named without its full path went below whatever folder the program was started in,
// which the user never sees, and the backup was said to be done.
TEST_F(Salvataggio, Issue109_AFolderWithoutItsFullPathIsRefusedAndNothingIsCopied)
{
    file(u"Archivi/a.TXT"_s);
    soloCartella(3);
    // Neither a full path nor a dot-relative one, so it must be refused.
    p.CartellaSalvataggio[2] = u"Copie/Salva"_s;
    const QString prima = QDir::currentPath();
    // The current folder is moved into the temporary tree, so a wrong relative copy would show up
    // as m_dir/Copie.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const EsitoSalvataggio e = shell::EseguiSalvataggio(p, false);
    // Restored before any assertion, so a failing check cannot leave the process in the temporary
    // folder.
    QDir::setCurrent(prima);
    EXPECT_FALSE(e.completo());
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + u"/Copie"_s));
    ASSERT_EQ(m_presenter.texts().size(), 1) << m_presenter.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_presenter.texts()[0].endsWith(u"Non si riesce a salvare su: Copie/Salva"_s))
        << m_presenter.texts()[0].toStdString();
}

TEST_F(Salvataggio, ProgressGoesToTheMessageWindowEveryTenthFile)
{
    for (int i = 1; i <= 23; ++i)
        file(u"Archivi/f%1.TXT"_s.arg(i, 2, 10, QChar(u'0')));
    QStringList messaggi;
    shell::MessaggiSalvataggio& m = shell::messaggiSalvataggio();
    m.ApriMessaggiMemo = [&](const QString& t) { messaggi.append(u"apri "_s + t); };
    m.AggiungiMessaggioMemo = [&](const QString& t) { messaggi.append(t); };
    m.ChiudiMessaggiMemo = [&] { messaggi.append(u"chiudi"_s); };
    soloCartella(2);
    ASSERT_TRUE(shell::EseguiSalvataggio(p, false).completo());
    // A progress line every tenth file; the window's open and close entries follow them.
    EXPECT_EQ(messaggi,
              (QStringList{u"Copia di: f10.TXT"_s, u"Copia di: f20.TXT"_s,
                           u"apri Salvataggio Periodico (copie di backup)"_s, u"chiudi"_s}));
}

TEST_F(Salvataggio, TheHookKeepsTheNewDatesInTheLastUseState)
{
    file(u"Archivi/a.TXT"_s);
    // With folders 1 and 2 off, folder 3 is the one saved; CartellaServer ".Archivi" points at
    // m_dati + "Archivi".
    base::impostazioni().SalvaCartella1Ok = false;
    base::impostazioni().SalvaCartella2Ok = false;
    base::impostazioni().GiorniSalvataggio3 = 2;
    base::statoDate().GiornoLavoro = 15;
    base::statoDate().MeseLavoro = 3;
    base::statoDate().AnnoLavoro = 2024;
    base::cartelle().CartellaServer = u".Archivi"_s;
    base::ultima().UltimoSalvataggio1 = 7;
    shell::SalvataggioPeriodico(false);
    EXPECT_EQ(base::ultima().UltimoSalvataggio3, oggi());
    // Only the saved folder's date in the last-use state changes.
    EXPECT_EQ(base::ultima().UltimoSalvataggio1, 7);
    EXPECT_TRUE(QFile::exists(salva(3) + u"/a.TXT"_s))
        << m_presenter.texts().join(u'|').toStdString();
}

TEST_F(Salvataggio, OnANewInstallationTheExitBackupIsDueFromTheDayAfter)
{
    // A new installation dates every folder's last backup on the working date, so the first
    // exit of that day has nothing due; an exit once the interval has passed backs up.
    file(u"Archivi/a.TXT"_s);
    base::cartelle().CartellaServer = u".Archivi"_s;
    // Connects the hook, so SalvataggioAutomatico reaches the periodic backup.
    shell::serviziPrincipale().SalvataggioPeriodico = &shell::SalvataggioPeriodico;
    auto giorno = [](int g) {
        base::StatoDate& d = base::statoDate();
        d.GiornoLavoro = g;
        d.MeseLavoro = 3;
        d.AnnoLavoro = 2024;
        // The key is set together with the day, month and year, since both forms are kept in the
        // date state.
        d.ChiaveDataLavoro = base::ChiaveData(g, 3, 2024);
    };
    giorno(15);
    // The defaults date every folder's last backup on the working date.
    base::ImpostaDefaultUltima();
    ASSERT_TRUE(base::impostazioni().SalvaUscitaOk);
    EXPECT_EQ(base::ultima().UltimoSalvataggio1, oggi());
    shell::SalvataggioAutomatico(base::impostazioni().SalvaUscitaOk);
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(QFileInfo::exists(salva(n))) << n;

    // The first due folder in the order three, two, one takes the run.
    giorno(16);
    shell::SalvataggioAutomatico(base::impostazioni().SalvaUscitaOk);
    EXPECT_TRUE(QFile::exists(salva(3) + u"/a.TXT"_s))
        << m_presenter.texts().join(u'|').toStdString();
    EXPECT_EQ(base::ultima().UltimoSalvataggio3, base::ChiaveData(16, 3, 2024));
    EXPECT_EQ(base::ultima().UltimoSalvataggio1, oggi());
}

}  // namespace
