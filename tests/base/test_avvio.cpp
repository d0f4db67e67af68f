/*
 * Tests start-up and shut-down: how folders are laid out from what exists under the base folder,
 * when a new tree is made and starting files are copied, how missing cash-book data lead to
 * questions and the working-folder dialog, the multi-user lock files and their unlocking, and the
 * order of calls to other subsystems through the serviziAvvio hooks. The base folder comes from
 * VVO_BASE, set to a subfolder of a temporary folder. azzeraStato puts every unit back as at
 * process start, so one test can simulate several runs. The recorder replays scripted answers in
 * order and keeps every question and message shown.
 */
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "base/traduzione.h"
#include "base/ultima.h"
#include "platform/binary_record.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// The starting files that come with the program, found from this source file.
QString cartellaDatiProgetto()
{
    // testsupport::sourceRoot() gives the source tree; the program's starting files live in its
    // data folder.
    return testsupport::sourceRoot() + u"/data"_s;
}

QByteArray leggiTuttoAvvio(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void scriviRighe(const QString& path, const QStringList& righe)
{
    // Parent folders are made first, so fixtures can write files deep inside a tree that does not
    // exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(platform::writeTextLines(path, righe).ok) << path.toStdString();
}

bool isDir(const QString& path)
{
    return QFileInfo(path).isDir();
}

class AvvioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_base = m_dir.path() + u"/base/"_s;
        // The start-up code takes the base folder from VVO_BASE. VVO_DATA is cleared so
        // startingDataFolder looks only at startingData until one test sets it on purpose.
        qputenv("VVO_BASE", m_base.toUtf8());
        qunsetenv("VVO_DATA");
        azzeraStato();
    }
    void TearDown() override
    {
        qunsetenv("VVO_BASE");
        // The variable is cleared and state reset again, so no later test inherits this base
        // folder.
        platform::resetAllState();
    }

    // A fresh run of the program: every unit's state as at process start.
    void azzeraStato()
    {
        platform::resetAllState();
        // Network retries call this wait; a no-op keeps multi-user tests from sleeping.
        statoMultiutente().wait = [](double) {};
        statoAvvio().executablePath = m_dir.path() + u"/prog/primanota"_s;
        statoAvvio().startingData = cartellaDatiProgetto();
        // The dialog stub records the folder it was opened on and returns false, as if the user
        // cancelled.
        serviziAvvio().ApriCartellaLavoro = [this](const QString& c) {
            m_dialoghi.append(c);
            return false;
        };
        statoLogIO().StartLogOk = false;
        // The fixed day gives working year 2024, month 3 in the cash-book reset, and the marker
        // text "T:15/03/2024".
        statoDate().oggiFisso = QDate(2024, 3, 15);
        m_presenter.clear();
        m_dialoghi.clear();
    }

    // An installation whose tree exists, with the cash-book files in .Archivi.
    void installazioneEsistente(bool conDati)
    {
        QDir().mkpath(m_base + u"Dati/Sys"_s);
        QDir().mkpath(m_base + u"Altri/Tmp"_s);
        QDir().mkpath(m_base + u"Dati/Archivi"_s);
        if (conDati)
            scriviRighe(m_base + u"Dati/Archivi/Conti.Dat"_s, {u"CS001"_s, u"Cassa"_s});
    }

    void multiutente(int postazioni)
    {
        scriviRighe(m_base + u"Dati/Sys/Multiutente.dat"_s, {QString::number(postazioni)});
    }

    void cartelleSistema(const QStringList& righe)
    {
        // Lines as these tests write them: server, cash book, DocPdf, exchange (Pdf), an empty
        // line, Xml, then a number.
        scriviRighe(m_base + u"Dati/3Dir_Sys.dat"_s, righe);
    }

    QTemporaryDir m_dir;
    QString m_base;
    QStringList m_dialoghi;
    RecordingPresenter m_presenter;
    ScopedPresenter m_scoped{&m_presenter};
};

TEST_F(AvvioTest, FirstRunOnAnEmptyBaseCreatesTheTreeAndStartsFromTheStartingFiles)
{
    InizializzaAvvio();
    EXPECT_TRUE(statoAvvio().newInstallation);
    EXPECT_FALSE(statoAvvio().ChiusuraForzataOk);
    EXPECT_TRUE(m_presenter.entries.empty()) << m_presenter.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_dialoghi.isEmpty());

    const Cartelle& c = cartelle();
    EXPECT_EQ(c.CartellaBase, m_base);
    EXPECT_EQ(c.CartellaDati, m_base + u"Dati/"_s);
    EXPECT_EQ(c.CartellaDatiSys, m_base + u"Dati/Sys/"_s);
    EXPECT_EQ(c.CartellaAltri, m_base + u"Altri/"_s);
    EXPECT_EQ(c.CartellaTmp, m_base + u"Altri/Tmp/"_s);
    // The server path is relative, and relative folders resolve under Dati, so the starting files
    // land in Dati/Archivi.
    EXPECT_EQ(c.CartellaServer, u".Archivi/"_s);
    EXPECT_TRUE(isDir(m_base + u"Altri/Tmp"_s));

    for (const QString& nome : {u"Conti.Dat"_s, u"CodCassa.cmv"_s, u"CodBanca.cmv"_s}) {
        SCOPED_TRACE(nome.toStdString());
        const QByteArray copia = leggiTuttoAvvio(m_base + u"Dati/Archivi/"_s + nome);
        EXPECT_FALSE(copia.isEmpty());
        EXPECT_EQ(copia, leggiTuttoAvvio(cartellaDatiProgetto() + u"/"_s + nome));
    }
    EXPECT_FALSE(DatiPrimaNotaMancanti());
    // A new installation gets the data folders d0 to d9 and the archived-files folders for
    // customers, suppliers and articles.
    for (int d = 0; d <= 9; ++d)
        EXPECT_TRUE(isDir(m_base + u"Dati/Archivi/Dati/d"_s + QString::number(d))) << d;
    for (const QString& s : {u"Clienti"_s, u"Fornitori"_s, u"Articoli"_s})
        EXPECT_TRUE(isDir(m_base + u"Dati/Archivi/File_Archiviati/"_s + s));
    EXPECT_EQ(statoDate().AnnoLavoro, 2024);

    // The main window looks for the marker once the folders exist; the shut-down writes it.
    EXPECT_FALSE(EsisteDInstall());
    EXPECT_EQ(statoAvvio().StatoDInstall, 2);
    // After start-up, StatoDInstall is 2 and EsisteDInstall answers true even though D_Install.txt
    // is not written until shut-down.
    EXPECT_TRUE(EsisteDInstall());
    EXPECT_FALSE(QFileInfo::exists(m_base + u"Dati/D_Install.txt"_s));
    ChiusuraProgramma();
    // Shut-down writes the marker as "T:" plus the fixed date, ending in CRLF, and saves
    // BRVultima.dat.
    EXPECT_EQ(leggiTuttoAvvio(m_base + u"Dati/D_Install.txt"_s), QByteArray("T:15/03/2024\r\n"));
    EXPECT_TRUE(QFileInfo::exists(m_base + u"Dati/Sys/BRVultima.dat"_s));

    // The next run finds everything in place and the marker present.
    azzeraStato();
    InizializzaAvvio();
    // On the second run the marker exists, so the installation is not new and StatoDInstall is 1.
    EXPECT_FALSE(statoAvvio().newInstallation);
    EXPECT_FALSE(statoAvvio().ChiusuraForzataOk);
    EXPECT_TRUE(EsisteDInstall());
    EXPECT_EQ(statoAvvio().StatoDInstall, 1);
    EXPECT_TRUE(m_presenter.entries.empty());
}

TEST_F(AvvioTest, AForcedStopSkipsEveryShutDownStep)
{
    installazioneEsistente(true);
    QStringList chiamate;
    serviziAvvio().ScriviLogAccessi = [&](const QString& e, const QString&) { chiamate.append(e); };
    serviziAvvio().SaveNumProgrPNota = [&](bool) { chiamate.append(u"numeri"_s); };
    serviziAvvio().freeArchives = [&] { chiamate.append(u"archivi"_s); };
    ImpostaCartelleProgramma();
    statoAvvio().StatoDInstall = 2;
    // With ChiusuraForzataOk set, shut-down calls no hook and writes neither the marker nor
    // BRVultima.dat, even though StatoDInstall is 2.
    statoAvvio().ChiusuraForzataOk = true;
    ChiusuraProgramma();
    EXPECT_TRUE(chiamate.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_base + u"Dati/D_Install.txt"_s));
    EXPECT_FALSE(QFileInfo::exists(m_base + u"Dati/Sys/BRVultima.dat"_s));
}

TEST_F(AvvioTest, ShutDownRunsItsStepsInOrder)
{
    installazioneEsistente(true);
    ImpostaCartelleProgramma();
    impostazioni().NumPostazione = 3;
    QStringList chiamate;
    auto& h = serviziAvvio();
    h.ScriviLogAccessi = [&](const QString& e, const QString& t) { chiamate.append(e + t); };
    h.SaveNumProgrPNota = [&](bool f) {
        chiamate.append(u"numeri "_s + (f ? u"forzati"_s : u""_s));
    };
    h.freeArchives = [&] { chiamate.append(u"archivi"_s); };
    h.LiberaAttesa = [&] { chiamate.append(u"attesa"_s); };
    h.LiberaMessaggiMemo = [&] { chiamate.append(u"memo"_s); };
    statoAvvio().StatoDInstall = 1;
    ChiusuraProgramma();
    // The access log gets "Fine:" and "P.3" from NumPostazione 3. The numbers are then saved with
    // the force flag, and the archives, wait and memo are freed in that order. With StatoDInstall
    // 1 no marker is written, but BRVultima.dat still is.
    EXPECT_EQ(chiamate, (QStringList{u"Fine:P.3"_s, u"numeri forzati"_s, u"archivi"_s, u"attesa"_s,
                                     u"memo"_s}));
    EXPECT_FALSE(QFileInfo::exists(m_base + u"Dati/D_Install.txt"_s));
    EXPECT_TRUE(QFileInfo::exists(m_base + u"Dati/Sys/BRVultima.dat"_s));
}

TEST_F(AvvioTest, StartUpCallsTheOtherSubsystemsInOrder)
{
    installazioneEsistente(true);
    QStringList chiamate;
    auto& h = serviziAvvio();
    auto nota = [&chiamate](const QString& s) { chiamate.append(s); };
    h.LoadNumProgrPNota = [=](bool f) { nota(u"numeri "_s + QString::number(f)); };
    h.resetDocumentStore = [=](int a) { nota(u"documenti "_s + QString::number(a)); };
    h.setMailYear = [=](int a) { nota(u"posta "_s + QString::number(a)); };
    h.createArchiveDescriptors = [=](const QString& p) { nota(u"descrittori "_s + p); };
    h.CaricaCategorie = [=](bool c) { nota(u"categorie "_s + QString::number(c)); };
    h.resetCashBook = [=](int m, int a) {
        nota(u"cassa "_s + QString::number(m) + u"/"_s + QString::number(a));
    };
    h.setDueDateRegister = [=](const QString& c, const QString& d) {
        nota(u"scadenzario "_s + c + u" "_s + d);
    };
    h.loadArchives = [=](bool p) { nota(u"carica "_s + QString::number(p)); };
    h.sortArchives = [=] { nota(u"ordina"_s); };
    h.loadStatementKeys = [=] { nota(u"estratti"_s); };
    h.checkFieldTables = [=] { nota(u"tabelle"_s); };
    h.settleInterruptedPostings = [=] { nota(u"contabilizzazioni"_s); };
    InizializzaAvvio();
    // Postings cut short are settled before the archives are loaded and anything written.
    EXPECT_EQ(chiamate, (QStringList{u"numeri 1"_s, u"documenti 2024"_s, u"posta 2024"_s,
                                     u"descrittori CONTATTI"_s, u"categorie 1"_s, u"cassa 3/2024"_s,
                                     u"scadenzario 0001 Clienti"_s, u"contabilizzazioni"_s,
                                     u"carica 1"_s, u"ordina"_s, u"estratti"_s, u"tabelle"_s}));
    // A single workstation gets 3 network retries; station one in multi-user mode gets 5.
    EXPECT_EQ(statoMultiutente().MaxTentativiRete, 3);
}

// Diagnostic mode had no switch, so its logs could never be written: a marker file in the
// installation's Sys folder turns it on at start.
TEST_F(AvvioTest, Issue88_AMarkerFileInTheSysFolderSwitchesDiagnosticModeOn)
{
    for (const bool marcatore : {false, true}) {
        SCOPED_TRACE(marcatore);
        QDir(m_base).removeRecursively();
        installazioneEsistente(true);
        // Only the presence of DIAGNOSTICA.txt matters: an empty file turns diagnostic mode on.
        if (marcatore)
            scriviRighe(m_base + u"Dati/Sys/DIAGNOSTICA.txt"_s, {});
        azzeraStato();
        InizializzaAvvio();
        EXPECT_EQ(statoLogIO().diagnosticMode, marcatore);
        // A read-check failure with code 5 returns false in both rounds, but reaches ErrDebug.dat
        // only when diagnostic mode is on.
        EXPECT_FALSE(ControllaIOLettura(u"Prova"_s, 5));
        EXPECT_EQ(QFileInfo::exists(m_base + u"Dati/Sys/ErrDebug.dat"_s), marcatore);
    }
}

TEST_F(AvvioTest, WithoutTheStandardFoldersEveryFileStaysInTheBaseFolder)
{
    struct Caso {
        const char* nome;
        QStringList cartelle;
        bool piatta;
    };
    // The split layout needs both Dati/Sys and Altri, found in any letter case. Lacking either,
    // Dati, DatiSys and Altri are the base folder itself and Tmp is base/Tmp. The server folders
    // are the same in every case.
    const std::vector<Caso> casi = {
        {"nothing", {}, true},
        {"Dati only", {u"Dati"_s}, true},
        {"no Sys", {u"Dati"_s, u"Altri"_s}, true},
        {"no Altri", {u"Dati/Sys"_s}, true},
        {"all three", {u"Dati/Sys"_s, u"Altri"_s}, false},
        {"all three, other case", {u"DATI/sys"_s, u"altri"_s}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QDir(m_base).removeRecursively();
        QDir().mkpath(m_base);
        for (const QString& d : c.cartelle)
            QDir().mkpath(m_base + d);
        ImpostaCartelleProgramma();
        const Cartelle& k = cartelle();
        EXPECT_EQ(k.CartellaProgramma, m_dir.path() + u"/prog/"_s);
        if (c.piatta) {
            EXPECT_EQ(k.CartellaDati, m_base);
            EXPECT_EQ(k.CartellaDatiSys, m_base);
            EXPECT_EQ(k.CartellaAltri, m_base);
            EXPECT_EQ(k.CartellaTmp, m_base + u"Tmp/"_s);
        } else {
            EXPECT_TRUE(isDir(k.CartellaDati));
            EXPECT_TRUE(isDir(k.CartellaDatiSys));
            EXPECT_TRUE(isDir(k.CartellaAltri));
            EXPECT_NE(k.CartellaDati, m_base);
            EXPECT_TRUE(k.CartellaDatiSys.endsWith(u"/"_s));
        }
        EXPECT_EQ(k.CartellaServer, u".Archivi/"_s);
        EXPECT_EQ(k.CartellaPdfDocumenti, u".Archivi/DocPdf"_s);
        EXPECT_EQ(k.CartellaScambio, u".Archivi/Pdf"_s);
        EXPECT_EQ(k.CartellaXmlFatture, u".Archivi/Xml"_s);
    }
}

TEST_F(AvvioTest, ANewTreeIsMadeOnlyInAnEmptyBase)
{
    struct Caso {
        const char* nome;
        QString presente;  // created before
        bool nuova;
    };
    // A tree is made only when the base folder is missing or holds unrelated files. A Dati or
    // ALTRI folder, an Archivi folder, or a brvsys.dat file each count as an existing
    // installation, and then nothing is created.
    const std::vector<Caso> casi = {
        {"missing base", QString(), true},           {"stray file", u"note.txt"_s, true},
        {"Dati folder", u"Dati/"_s, false},          {"Altri folder", u"ALTRI/"_s, false},
        {"flat installation", u"Archivi/"_s, false}, {"flat settings", u"brvsys.dat"_s, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QDir(m_base).removeRecursively();
        if (c.presente.endsWith(u'/'))
            QDir().mkpath(m_base + c.presente);
        else if (!c.presente.isEmpty())
            scriviRighe(m_base + c.presente, {u"x"_s});
        EXPECT_EQ(createNewInstallationTree(m_base), c.nuova);
        EXPECT_EQ(isDir(m_base + u"Altri/Tmp"_s), c.nuova);
        EXPECT_EQ(isDir(m_base + u"Dati/Sys"_s), c.nuova);
    }
}

TEST_F(AvvioTest, ServerFoldersFollowTheServer)
{
    struct Caso {
        QString server;
        QString scambio;     // empty: ImpostaCartelleDaServer
        QStringList attese;  // server, prima nota, DocPdf, scambio, Xml
    };
    // The server is trimmed, backslashes become slashes, and a final slash is added; for example
    // "C:\Dati\" gives "C:/Dati/". DocPdf, Pdf and Xml are appended to it. An explicit exchange
    // folder is only trimmed, and the archive, parameter, due-date, stock and statement folders
    // all equal the server.
    const std::vector<Caso> casi = {
        {u".Archivi"_s,
         QString(),
         {u".Archivi/"_s, u".Archivi/"_s, u".Archivi/DocPdf"_s, u".Archivi/Pdf"_s,
          u".Archivi/Xml"_s}},
        {u"  /srv/dati  "_s,
         QString(),
         {u"/srv/dati/"_s, u"/srv/dati/"_s, u"/srv/dati/DocPdf"_s, u"/srv/dati/Pdf"_s,
          u"/srv/dati/Xml"_s}},
        {u"C:\\Dati\\"_s,
         QString(),
         {u"C:/Dati/"_s, u"C:/Dati/"_s, u"C:/Dati/DocPdf"_s, u"C:/Dati/Pdf"_s, u"C:/Dati/Xml"_s}},
        {u"/srv/dati/"_s,
         u" /scambio/ "_s,
         {u"/srv/dati/"_s, u"/srv/dati/"_s, u"/srv/dati/DocPdf"_s, u"/scambio/"_s,
          u"/srv/dati/Xml"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.server.toStdString());
        if (c.scambio.isEmpty())
            ImpostaCartelleDaServer(c.server);
        else
            ImpostaCartelleDaServerScambio(c.server, c.scambio);
        const Cartelle& k = cartelle();
        EXPECT_EQ((QStringList{k.CartellaServer, k.CartellaPrimaNota, k.CartellaPdfDocumenti,
                               k.CartellaScambio, k.CartellaXmlFatture}),
                  c.attese);
        for (const QString* copia : {&k.CartellaArchivi, &k.CartellaParametri, &k.CartellaScadenze,
                                     &k.CartellaMagazzino, &k.CartellaEstrattiConto})
            EXPECT_EQ(*copia, c.attese[0]);
        EXPECT_EQ(k.CartellaContiPN, c.attese[1]);
    }
}

TEST_F(AvvioTest, ChangingTheServerPicksTheFoldersThatExist)
{
    installazioneEsistente(false);
    ImpostaCartelleProgramma();
    const QString dati = m_base + u"Dati/"_s;
    struct Caso {
        const char* nome;
        QStringList cartelle;  // under Dati
        QString scambioPrima;
        QString server;
        QStringList attese;  // DocPdf, scambio, Xml
    };
    // A sub-folder is used only if it exists under Dati, otherwise the server itself. For example,
    // with only Nuova/Xml and Nuova/DocPdf present, an absolute Dati/Nuova gives the relative
    // .Nuova/DocPdf and .Nuova/Xml, and the exchange folder stays absolute. An existing
    // Dati/Scambio is chosen over Nuova/Pdf. An earlier exchange folder that exists is kept, while
    // a missing one is replaced.
    const std::vector<Caso> casi = {
        {"nothing exists",
         {},
         u".Manca/Pdf"_s,
         u".Nuova"_s,
         {u".Nuova"_s, u".Nuova"_s, u".Nuova"_s}},
        {"sub-folders exist",
         {u"Nuova/Xml"_s, u"Nuova/DocPdf"_s, u"Nuova/Pdf"_s},
         QString(),
         u".Nuova"_s,
         {u".Nuova/DocPdf"_s, u".Nuova/Pdf"_s, u".Nuova/Xml"_s}},
        {"absolute folder made relative",
         {u"Nuova/Xml"_s, u"Nuova/DocPdf"_s},
         QString(),
         dati + u"Nuova"_s,
         {u".Nuova/DocPdf"_s, dati + u"Nuova"_s, u".Nuova/Xml"_s}},
        {"Dati/Scambio wins over Pdf",
         {u"Scambio"_s, u"Nuova/Pdf"_s},
         QString(),
         u".Nuova/"_s,
         {u".Nuova/"_s, dati + u"Scambio/"_s, u".Nuova/"_s}},
        {"an existing exchange folder stays",
         {u"Mio"_s, u"Scambio"_s},
         u".Mio"_s,
         u".Nuova"_s,
         {u".Nuova"_s, u".Mio"_s, u".Nuova"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QDir(dati).removeRecursively();
        QDir().mkpath(dati + u"Sys"_s);
        for (const QString& d : c.cartelle)
            QDir().mkpath(dati + d);
        cartelle().CartellaScambio = c.scambioPrima;
        CambiaCartellaServer(c.server);
        const Cartelle& k = cartelle();
        // Unlike ImpostaCartelleDaServer, the server is neither trimmed nor given a final slash
        // here; only backslashes change.
        EXPECT_EQ(k.CartellaServer, QString(c.server).replace(u'\\', u'/'));
        EXPECT_EQ(k.CartellaPrimaNota, k.CartellaServer);
        EXPECT_EQ((QStringList{k.CartellaPdfDocumenti, k.CartellaScambio, k.CartellaXmlFatture}),
                  c.attese);
    }
}

TEST_F(AvvioTest, CashBookDataCountAsFoundWithAnyOfTheirFiles)
{
    installazioneEsistente(false);
    ImpostaCartelleProgramma();
    const QString archivi = m_base + u"Dati/Archivi/"_s;
    struct Caso {
        const char* nome;
        QString primaNota;
        QString file;
        bool mancanti;
    };
    // A blank folder setting counts as data present. Conti.Dat in any case, CodCassa.cmv or
    // CodBanca.cmv each count as data, and any other .cmv does not. The folder may be relative
    // with or without its slash, or absolute.
    const std::vector<Caso> casi = {
        {"empty folder setting", u"  "_s, QString(), false},
        {"no file", u".Archivi/"_s, QString(), true},
        {"account list", u".Archivi/"_s, u"Conti.Dat"_s, false},
        {"account list in capitals", u".Archivi/"_s, u"CONTI.DAT"_s, false},
        {"cash codes", u".Archivi"_s, u"CodCassa.cmv"_s, false},
        {"bank codes", archivi, u"CodBanca.cmv"_s, false},
        {"other codes only", u".Archivi/"_s, u"Conto_03.cmv"_s, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QDir(archivi).removeRecursively();
        QDir().mkpath(archivi);
        if (!c.file.isEmpty())
            scriviRighe(archivi + c.file, {u"x"_s});
        cartelle().CartellaPrimaNota = c.primaNota;
        cartelle().CartellaContiPN = c.primaNota;
        EXPECT_EQ(DatiPrimaNotaMancanti(), c.mancanti);
    }
    // The cash book names its own account list.
    QDir(archivi).removeRecursively();
    scriviRighe(m_base + u"Dati/altrove/Conti.Dat"_s, {u"x"_s});
    // When the hook names an account list elsewhere, that file alone is enough.
    serviziAvvio().NomeFileConti = [this] { return m_base + u"Dati/altrove/Conti.Dat"_s; };
    EXPECT_FALSE(DatiPrimaNotaMancanti());
}

TEST_F(AvvioTest, MissingDataOnASingleWorkstationStopsAfterNo)
{
    installazioneEsistente(false);
    // On a single workstation, No to changing the path forces closure after one question, without
    // the dialog.
    m_presenter.answers = {RispostaNo};
    InizializzaAvvio();
    EXPECT_TRUE(statoAvvio().ChiusuraForzataOk);
    ASSERT_EQ(m_presenter.entries.size(), 1u);
    EXPECT_EQ(m_presenter.entries[0].text,
              u"Percorso \".Archivi/\" non trovato. Vuoi modificare il percorso"_s);
    EXPECT_TRUE(m_dialoghi.isEmpty());
    // Nothing after the data check ran.
    EXPECT_FALSE(isDir(m_base + u"Dati/Archivi/Dati"_s));
}

TEST_F(AvvioTest, MissingDataAreFoundThroughTheWorkingFolderDialog)
{
    installazioneEsistente(false);
    m_presenter.answers = {RispostaSi};
    serviziAvvio().ApriCartellaLavoro = [this](const QString& c) {
        m_dialoghi.append(c);
        // The dialog stub puts a cash file in Dati/Altrove and confirms that folder. It is stored
        // as the relative ".Altrove", and that value becomes the first line of 3Dir_Sys.dat.
        scriviRighe(m_base + u"Dati/Altrove/CodCassa.cmv"_s, {u"E0001"_s, u"Incasso"_s});
        ConfermaCartellaLavoro(m_base + u"Dati/Altrove"_s);
        return true;
    };
    InizializzaAvvio();
    EXPECT_FALSE(statoAvvio().ChiusuraForzataOk);
    EXPECT_EQ(m_dialoghi, QStringList{u".Archivi/"_s});
    EXPECT_EQ(cartelle().CartellaServer, u".Altrove"_s);
    // The choice is saved with the folders file.
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(m_base + u"Dati/3Dir_Sys.dat"_s, righe).ok);
    EXPECT_EQ(righe.value(0), u".Altrove"_s);
}

TEST_F(AvvioTest, StationOneIsOfferedTheDefaultFolder)
{
    struct Caso {
        const char* nome;
        QString server;
        std::vector<int> risposte;
        QStringList domande;
        int dialoghi;
        bool chiusura;
    };
    const QString nonTrovato = u"\" non trovato. Vuoi modificare il percorso"_s;
    // Station one of a 3-station installation with a missing server is asked first, then offered
    // the default .Archivi. Yes resets the folders to the default without the dialog; No opens the
    // dialog once, and its cancel forces closure.
    const std::vector<Caso> casi = {
        {"elsewhere, Yes to the default",
         u"/manca/"_s,
         {RispostaNo, RispostaSi},
         {u"Percorso \"/manca/"_s + nonTrovato, u"Percorso di Default \".Archivi\""_s},
         0,
         false},
        {"elsewhere, No to the default",
         u"/manca/"_s,
         {RispostaNo, RispostaNo},
         {u"Percorso \"/manca/"_s + nonTrovato, u"Percorso di Default \".Archivi\""_s},
         1,
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QDir(m_base).removeRecursively();
        installazioneEsistente(true);
        multiutente(3);
        cartelleSistema({c.server, c.server, c.server + u"DocPdf"_s, c.server + u"Pdf"_s, QString(),
                         c.server + u"Xml"_s, u"1"_s});
        azzeraStato();
        m_presenter.answers = c.risposte;
        InizializzaAvvio();
        EXPECT_EQ(m_presenter.texts(), c.domande);
        EXPECT_EQ(m_dialoghi.size(), c.dialoghi);
        EXPECT_EQ(statoAvvio().ChiusuraForzataOk, c.chiusura);
        if (!c.chiusura) {
            EXPECT_EQ(cartelle().CartellaArchivi, u".Archivi"_s);
            EXPECT_EQ(cartelle().CartellaXmlFatture, u".Archivi/Xml"_s);
        }
    }
}

TEST_F(AvvioTest, Issue84_OnlyTheDefaultFolderWrittenExactlySoSkipsTheDefaultOffer)
{
    struct Caso {
        const char* nome;
        QStringList cartelle;  // as "3Dir_Sys.dat" holds them
        std::vector<int> risposte;
        QStringList domande;
        int dialoghi;
    };
    const QString nonTrovato = u"\" non trovato. Vuoi modificare il percorso"_s;
    const QString offerta = u"Percorso di Default \".Archivi\""_s;
    // Only ".Archivi" without a separator, with every sub-folder written out, skips the default
    // offer; Yes then leads to two dialog calls. Empty sub-folder lines show the server as
    // ".Archivi/" and bring the offer, as does a backslash or another letter case. Since no cash
    // data exist anywhere, every case ends in a forced closure.
    const std::vector<Caso> casi = {
        {"exactly the default, folders set one by one",
         {u".Archivi"_s, u".Archivi"_s, u".Archivi\\DocPdf"_s, u".Archivi\\Pdf"_s, QString(),
          u".Archivi\\Xml"_s, u"2"_s},
         {RispostaSi},
         {u"Percorso \".Archivi"_s + nonTrovato},
         2},
        {"the default with its separator, the other folders following it",
         {u".Archivi"_s, u".Archivi"_s, QString(), u".Archivi\\Pdf"_s, QString(), QString(),
          u"1"_s},
         {RispostaNo, RispostaNo},
         {u"Percorso \".Archivi/"_s + nonTrovato, offerta},
         1},
        {"the default written with a backslash",
         {u".Archivi\\"_s, u".Archivi\\"_s, QString(), QString(), QString(), QString(), u"2"_s},
         {RispostaNo, RispostaNo},
         {u"Percorso \".Archivi/"_s + nonTrovato, offerta},
         1},
        {"another case",
         {u".archivi"_s, u".archivi"_s, QString(), QString(), QString(), QString(), u"2"_s},
         {RispostaNo, RispostaSi},
         {u"Percorso \".archivi"_s + nonTrovato, offerta},
         0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QDir(m_base).removeRecursively();
        installazioneEsistente(false);
        multiutente(3);
        cartelleSistema(c.cartelle);
        azzeraStato();
        m_dialoghi.clear();
        m_presenter.clear();
        m_presenter.answers = c.risposte;
        InizializzaAvvio();
        EXPECT_EQ(m_presenter.texts(), c.domande);
        EXPECT_EQ(m_dialoghi.size(), c.dialoghi);
        EXPECT_TRUE(statoAvvio().ChiusuraForzataOk);
    }
}

TEST_F(AvvioTest, OtherStationsAreNotOfferedTheDefaultFolder)
{
    installazioneEsistente(true);
    multiutente(3);
    scriviRighe(m_base + u"Dati/Sys/brvSys.dat"_s, QStringList(27, QString())
                                                       << u"2"_s);  // line 28: NumPostazione
    cartelleSistema({u"/manca/"_s, u"/manca/"_s, u"/manca/DocPdf"_s, u"/manca/Pdf"_s, QString(),
                     u"/manca/Xml"_s, u"1"_s});
    azzeraStato();
    m_presenter.answers = {RispostaNo};
    InizializzaAvvio();
    EXPECT_EQ(impostazioni().NumPostazione, 2);
    EXPECT_EQ(m_presenter.entries.size(), 1u);
    EXPECT_TRUE(statoAvvio().ChiusuraForzataOk);
}

TEST_F(AvvioTest, StationOneCreatesTheLockTablesAtStart)
{
    installazioneEsistente(true);
    multiutente(3);
    InizializzaAvvio();
    EXPECT_TRUE(impostazioni().MultiutenteOk);
    EXPECT_TRUE(impostazioni().PostazionePrincipaleOk);
    EXPECT_EQ(statoMultiutente().MaxUtenti, 3);
    EXPECT_EQ(statoMultiutente().MaxTentativiRete, 5);
    EXPECT_FALSE(statoAvvio().ChiusuraForzataOk);
    // Station one creates both lock files: InfoMu.dat at 2812 bytes, and InfoMuCf.dat at 200
    // bytes. The latter's first byte is 1, and a 98-character text slot starting at byte 101 holds
    // INIZIO.
    EXPECT_EQ(QFileInfo(m_base + u"Dati/Archivi/InfoMu.dat"_s).size(), 2812);
    const QByteArray blocchi = leggiTuttoAvvio(m_base + u"Dati/Archivi/InfoMuCf.dat"_s);
    ASSERT_EQ(blocchi.size(), 200);
    platform::LeReader rd(QByteArrayView(blocchi).sliced(101));
    EXPECT_EQ(rd.textSlot(98), u"INIZIO"_s);
    EXPECT_EQ(blocchi.at(0), 1);
}

TEST_F(AvvioTest, ASlotTableThatCannotBeCreatedStopsTheProgram)
{
    installazioneEsistente(true);
    multiutente(2);
    // The cash book is found, but the server folder does not exist.
    cartelleSistema({u"/manca/"_s, u".Archivi/"_s, u"/manca/DocPdf"_s, u"/manca/Pdf"_s, QString(),
                     u"/manca/Xml"_s, u"2"_s});
    azzeraStato();
    QStringList chiamate;
    serviziAvvio().loadArchives = [&](bool) { chiamate.append(u"carica"_s); };
    InizializzaAvvio();
    EXPECT_TRUE(statoAvvio().ChiusuraForzataOk);
    EXPECT_TRUE(chiamate.isEmpty());
    ASSERT_FALSE(m_presenter.entries.empty());
    EXPECT_EQ(m_presenter.entries[0].text, u"Errore: Apertura file /manca/InfoMu.dat"_s);
}

TEST_F(AvvioTest, ArchiveFoldersAreCreatedOnlyWhenMissing)
{
    installazioneEsistente(true);
    QDir().mkpath(m_base + u"Dati/Archivi/File_Archiviati"_s);
    QDir().mkpath(m_base + u"Dati/Archivi/Dati"_s);
    InizializzaAvvio();
    // Folders that already exist are not filled: File_Archiviati stays empty and no d0 is made
    // under Dati.
    EXPECT_TRUE(QDir(m_base + u"Dati/Archivi/File_Archiviati"_s)
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_FALSE(isDir(m_base + u"Dati/Archivi/Dati/d0"_s));
}

TEST_F(AvvioTest, TheMultiUserInstallationFileSetsTheMode)
{
    struct Caso {
        QString riga;  // empty: no file
        int utenti;
        bool multi;
    };
    // A missing file, 1, a non-number or 0 all mean one user and no multi-user mode. " 4 " is
    // trimmed to 4, and 250 is capped at 100.
    const std::vector<Caso> casi = {
        {QString(), 1, false}, {u"1"_s, 1, false},     {u" 4 "_s, 4, true},
        {u"250"_s, 100, true}, {u"dieci"_s, 1, false}, {u"0"_s, 1, false},
    };
    installazioneEsistente(true);
    ImpostaCartelleProgramma();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga.toStdString());
        QFile::remove(m_base + u"Dati/Sys/Multiutente.dat"_s);
        if (!c.riga.isEmpty())
            scriviRighe(m_base + u"Dati/Sys/Multiutente.dat"_s, {c.riga});
        // MultiutenteOk starts opposite to the expected value, so each case proves that the read
        // sets it.
        impostazioni().MultiutenteOk = !c.multi;
        readMultiUserInstallation();
        EXPECT_EQ(statoMultiutente().MaxUtenti, c.utenti);
        EXPECT_EQ(impostazioni().MultiutenteOk, c.multi);
    }
}

TEST_F(AvvioTest, StartingFilesNeverReplaceExistingOnes)
{
    installazioneEsistente(false);
    ImpostaCartelleProgramma();
    scriviRighe(m_base + u"Dati/Archivi/CodCassa.cmv"_s, {u"E0009"_s, u"Mio"_s});
    // Existing files are kept (the CRLF lines written above) and missing ones are copied. The Pdf
    // exchange folder, the help texts and the letter model come with them.
    EXPECT_TRUE(copyStartingData());
    EXPECT_EQ(leggiTuttoAvvio(m_base + u"Dati/Archivi/CodCassa.cmv"_s),
              QByteArray("E0009\r\nMio\r\n"));
    EXPECT_EQ(leggiTuttoAvvio(m_base + u"Dati/Archivi/Conti.Dat"_s),
              leggiTuttoAvvio(cartellaDatiProgetto() + u"/Conti.Dat"_s));
    // The exchange folder, where PDFs and exports are written, is there from the start.
    EXPECT_TRUE(QFileInfo(m_base + u"Dati/Archivi/Pdf"_s).isDir());
    // The help texts come with the starting files; one already there is kept.
    EXPECT_EQ(leggiTuttoAvvio(m_base + u"Altri/Help_p/InfoK_Portable.rtf"_s),
              leggiTuttoAvvio(cartellaDatiProgetto() + u"/Altri/Help_p/InfoK_Portable.rtf"_s));
    EXPECT_TRUE(QFileInfo::exists(m_base + u"Altri/Help/FormDatSys50.rtf"_s));
    // The letters list of a new installation has a model to start from.
    EXPECT_EQ(leggiTuttoAvvio(UnisciPercorso(EspandiCartellaDati(cartelle().CartellaArchivi),
                                             u"Lettera commerciale.mlc"_s)),
              leggiTuttoAvvio(cartellaDatiProgetto() + u"/Archivi/Lettera commerciale.mlc"_s));
    scriviRighe(m_base + u"Altri/Help_p/brvAggior.rtf"_s, {u"{\\rtf1 mio}"_s});
    EXPECT_TRUE(copyStartingData());
    EXPECT_EQ(leggiTuttoAvvio(m_base + u"Altri/Help_p/brvAggior.rtf"_s),
              QByteArray("{\\rtf1 mio}\r\n"));

    statoAvvio().startingData = m_dir.path() + u"/nessuna"_s;
    statoAvvio().executablePath = m_dir.path() + u"/altro/prog"_s;
    // With startingData missing and the executable elsewhere, no starting folder is found.
    // VVO_DATA then supplies it, with a final slash.
    EXPECT_TRUE(startingDataFolder().isEmpty());
    qputenv("VVO_DATA", cartellaDatiProgetto().toUtf8());
    EXPECT_EQ(startingDataFolder(), cartellaDatiProgetto() + u"/"_s);
    qunsetenv("VVO_DATA");
}

TEST_F(AvvioTest, UnlockingResetsBothLockFiles)
{
    installazioneEsistente(true);
    ImpostaCartelleProgramma();
    impostazioni().MultiutenteOk = true;
    impostazioni().NumPostazione = 2;
    statoMultiutente().MaxUtenti = 3;
    ASSERT_TRUE(CreaRecMultiUt(true));
    // BloccaSlotMultiUt returns 0 on success. Locking two archives here makes both lock files hold
    // entries.
    ASSERT_EQ(BloccaSlotMultiUt(101, false), 0);
    ASSERT_TRUE(BloccaArchivio(u"Prima Nota Contabile"_s));
    ASSERT_TRUE(BloccaArchivio(u"Scadenze"_s));
    // A user with the right to unlock.
    serviziAvvio().AccessoModulo = [](int, bool, bool) { return true; };

    m_presenter.answers = {RispostaNo};
    SbloccaArchivi();
    EXPECT_EQ(m_presenter.texts(), QStringList{u"Confermi sblocco archivi"_s});
    // After No, the archive locks are still held, so locking Scadenze again fails.
    EXPECT_FALSE(BloccaArchivio(u"Scadenze"_s));

    m_presenter.clear();
    m_presenter.answers = {RispostaSi};
    SbloccaArchivi();
    EXPECT_EQ(m_presenter.texts(),
              (QStringList{u"Confermi sblocco archivi"_s, u"Archivi multiutenza sbloccati"_s}));
    // After Yes, slot 101 and the cash-book archive can be locked again. InfoMuCf.dat grows to 400
    // bytes, while InfoMu.dat keeps its 2812.
    EXPECT_EQ(BloccaSlotMultiUt(101, false), 0);
    EXPECT_TRUE(BloccaArchivio(u"Prima Nota Contabile"_s));
    EXPECT_EQ(QFileInfo(m_base + u"Dati/Archivi/InfoMuCf.dat"_s).size(), 400);
    EXPECT_EQ(QFileInfo(m_base + u"Dati/Archivi/InfoMu.dat"_s).size(), 2812);
}

TEST_F(AvvioTest, UnlockingNeedsTheRightAndReportsAFailure)
{
    installazioneEsistente(true);
    ImpostaCartelleProgramma();
    impostazioni().MultiutenteOk = true;
    impostazioni().NumPostazione = 1;
    std::vector<int> moduli;
    serviziAvvio().AccessoModulo = [&](int m, bool modifica, bool) {
        moduli.push_back(m);
        // The access check is asked for module 22 with modifica true, and a refusal ends the
        // command silently.
        return !modifica;
    };
    SbloccaArchivi();
    EXPECT_EQ(moduli, std::vector<int>{22});
    EXPECT_TRUE(m_presenter.entries.empty());

    serviziAvvio().AccessoModulo = [](int, bool, bool) { return true; };
    m_presenter.answers = {RispostaSi, RispostaSi};
    // No lock files were created here, so after confirming, opening fails, unlocking is reported
    // impossible, and the network question follows. Yes to leaving forces closure.
    SbloccaArchivi();
    const QStringList testi = m_presenter.texts();
    ASSERT_EQ(testi.size(), 4);
    EXPECT_EQ(testi[0], u"Confermi sblocco archivi"_s);
    EXPECT_TRUE(testi[1].startsWith(u"Errore: Apertura file "_s));
    EXPECT_EQ(testi[2], u"Errore: Impossibile sbloccare gli archivi"_s);
    EXPECT_EQ(testi[3], u"La rete potrebbe essere non attiva. Vuoi uscire dal programma"_s);
    EXPECT_TRUE(statoAvvio().ChiusuraForzataOk);
}

TEST_F(AvvioTest, WithoutAnAccessLayerGuardedCommandsAreRefused)
{
    installazioneEsistente(true);
    ImpostaCartelleProgramma();
    impostazioni().MultiutenteOk = true;
    ASSERT_FALSE(serviziAvvio().AccessoModulo);
    for (const bool modifica : {false, true}) {
        SCOPED_TRACE(modifica);
        // Without the access hook, every check is refused, whether or not modifica is set.
        EXPECT_FALSE(accessoConsentito(22, modifica, true));
    }
    m_presenter.answers = {RispostaSi, RispostaSi};
    SbloccaArchivi();
    // Not even asked: the slots of the other workstations stay locked.
    EXPECT_TRUE(m_presenter.entries.empty());
    EXPECT_FALSE(statoAvvio().ChiusuraForzataOk);

    std::vector<std::pair<int, bool>> chiesti;
    serviziAvvio().AccessoModulo = [&chiesti](int m, bool modifica, bool) {
        chiesti.emplace_back(m, modifica);
        return m == 26;
    };
    // With the hook, each call passes its module and modifica through in order, and the result is
    // the hook's answer.
    EXPECT_TRUE(accessoConsentito(26, false, true));
    EXPECT_FALSE(accessoConsentito(22, true, false));
    EXPECT_EQ(chiesti, (std::vector<std::pair<int, bool>>{{26, false}, {22, true}}));
}

}  // namespace
