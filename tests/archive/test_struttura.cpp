/*
 * Checks the archive structure file. parseStruttura turns Windows-1252 lines into a
 * StrutturaArchivio plus a datiErrati flag, and formatStruttura writes it back.
 * LeggiStrutturaArchivio and ScriviStrutturaArchivio do the same by archive name in the archives
 * folder, keeping a backup copy on rewrite and reporting bad numbers through m_rec. The file holds
 * a four-line header followed by blocks, each with one or more lines per field, so an old file
 * that stops early still reads. Helpers fix old field lengths, check which table files exist and
 * build paths.
 */
#include "archive/opzioni.h"
#include "archive/struttura.h"
#include "archivi_scritti.h"
#include "archivio_fixture.h"
#include "base/cartelle.h"
#include "base/log_io.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

// Joins the lines into Windows-1252 bytes with CRLF line ends, as the prefix checked in the backup
// test shows.
QByteArray righe(const QStringList& r)
{
    return platform::joinCp1252Lines(r);
}

/// Two fields, every block present.
QStringList dueCampi()
{
    // Layout for two fields: a leading 0, the field count, the archive number and the type, then
    // each block with one entry per field in order. Flag lines are 1 or empty, so field 1 is
    // active in the record view and field 2 in the search view.
    return {u"0"_s, u"2"_s, u"7"_s, u"1"_s,
            // names, starts, lengths
            u"Codice"_s, u"1"_s, u"10"_s, u"Prezzo"_s, u"11"_s, u"8"_s,
            // NUMOK, ARRNM
            u"0"_s, u"0"_s, u"1"_s, u"2"_s,
            // LHELP, LFORM, NFINF, NFTAB, MODIF
            u"Aiuto"_s, QString(), QString(), u"C_CODICE"_s, u"3"_s, QString(), u"=P*2"_s,
            QString(), QString(), u"0"_s,
            // record view, tables, TpInfo/Colore/NumPgVis, search view
            u"1"_s, QString(), QString(), u"1"_s, u"0"_s, u"255"_s, u"0"_s, u"1"_s, u"7"_s, u"2"_s,
            QString(), u"1"_s};
}

class Struttura : public ArchivioTest {};

}  // namespace

TEST_F(Struttura, ReadsEveryBlockAndWritesTheSameBytes)
{
    const QByteArray bytes = righe(dueCampi());
    const LetturaStruttura letta = parseStruttura(bytes);
    EXPECT_FALSE(letta.datiErrati);
    const StrutturaArchivio& s = letta.struttura;
    EXPECT_EQ(s.Arita, 2);
    EXPECT_EQ(s.NUMARCH, 7);
    EXPECT_EQ(s.TP_ARC, 1);
    const INF_CAMPI& a = s.DatiCampi[1];
    const INF_CAMPI& b = s.DatiCampi[2];
    EXPECT_EQ(a.NomeCampo, u"Codice"_s);
    EXPECT_EQ(a.InizioCampo, 1);
    EXPECT_EQ(a.LunghCampo, 10);
    EXPECT_EQ(b.NUMOK, 1);
    EXPECT_EQ(b.ARRNM, 2);
    EXPECT_EQ(a.LHELP, u"Aiuto"_s);
    EXPECT_EQ(a.NFTAB, u"C_CODICE"_s);
    EXPECT_EQ(a.MODIF, 3);
    EXPECT_EQ(b.LFORM, u"=P*2"_s);
    // An empty table name becomes the field's default one.
    EXPECT_EQ(b.NFTAB, u"X_Prezzo"_s);
    EXPECT_TRUE(a.CampoAttivoOk_0Ana1Ric_Def[0]);
    EXPECT_FALSE(b.CampoAttivoOk_0Ana1Ric_Def[0]);
    EXPECT_FALSE(a.EsisteTabOk);
    EXPECT_TRUE(b.EsisteTabOk);
    EXPECT_EQ(b.TpInfo, 1);
    EXPECT_EQ(a.Colore, 255);
    EXPECT_EQ(b.Colore, 7);
    EXPECT_EQ(b.NumPgVis, 2);
    EXPECT_FALSE(a.CampoAttivoOk_0Ana1Ric_Def[1]);
    EXPECT_TRUE(b.CampoAttivoOk_0Ana1Ric_Def[1]);

    // Written back, only the default table name differs from the file read.
    QStringList attese = dueCampi();
    // Index 22 is field 2's NFTAB line, which now carries its default name X_Prezzo.
    attese[22] = u"X_Prezzo"_s;
    EXPECT_EQ(formatStruttura(s), righe(attese));
    // A second parse and format must reproduce the same bytes.
    EXPECT_EQ(formatStruttura(parseStruttura(formatStruttura(s)).struttura), formatStruttura(s));
}

TEST_F(Struttura, OldAndDamagedFilesReadWithTheirFallbacks)
{
    struct Caso {
        const char* nome;
        QStringList righe;
        int arita;
        bool errata;
    };
    // Traced: archive number uno and length x read as 0 and set the flag. 999 fields are cut to
    // 240 and -3 is raised to 0, both flagged. An empty file gives no fields and no error. Every
    // field read keeps NUMOK and ARRNM at 0 and has a non-empty name, even the 240 with no lines
    // behind them; in the first case the unnamed second field reads as # with length 20.
    const std::vector<Caso> casi{
        // Ends after the names: text fields without decimals, all active by the record view.
        {"senza tipi",
         {u"0"_s, u"2"_s, u"1"_s, u"7"_s, u"Nome"_s, u"1"_s, u"30"_s, QString(), u"31"_s, u"20"_s},
         2,
         false},
        {"numero errato", {u"0"_s, u"1"_s, u"uno"_s, u"7"_s, u"Nome"_s, u"1"_s, u"x"_s}, 1, true},
        {"troppi campi", {u"0"_s, u"999"_s}, 240, true},
        {"campi negativi", {u"0"_s, u"-3"_s}, 0, true},
        {"vuoto", {}, 0, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const LetturaStruttura letta = parseStruttura(righe(c.righe));
        EXPECT_EQ(letta.struttura.Arita, c.arita);
        EXPECT_EQ(letta.datiErrati, c.errata);
        for (int p = 1; p <= letta.struttura.Arita; ++p) {
            const INF_CAMPI& f = letta.struttura.DatiCampi[std::size_t(p)];
            EXPECT_EQ(f.NUMOK, 0);
            EXPECT_EQ(f.ARRNM, 0);
            EXPECT_FALSE(f.NomeCampo.isEmpty());
        }
    }
    const LetturaStruttura vecchia = parseStruttura(righe(casi[0].righe));
    EXPECT_EQ(vecchia.struttura.DatiCampi[2].NomeCampo, u"#"_s);
    EXPECT_EQ(vecchia.struttura.DatiCampi[2].LunghCampo, 20);
}

TEST_F(Struttura, WithoutSearchViewFlagsTheSearchViewTakesTheRecordView)
{
    QStringList r = dueCampi();
    // Emptying the last two lines, the search-view block, makes each field's search flag copy its
    // record-view flag: 1 for field 1 and empty for field 2.
    r[r.size() - 2] = QString();
    r[r.size() - 1] = QString();
    const StrutturaArchivio s = parseStruttura(righe(r)).struttura;
    EXPECT_TRUE(s.DatiCampi[1].CampoAttivoOk_0Ana1Ric_Def[1]);
    EXPECT_FALSE(s.DatiCampi[2].CampoAttivoOk_0Ana1Ric_Def[1]);
}

TEST_F(Struttura, ReadingByNameReportsBadNumbersOnceAndAMissingFileChangesNothing)
{
    QString nome = u"CLIENTI"_s;
    std::int32_t arita = 5;
    std::int32_t tipo = 9;
    std::int32_t numero = 3;
    TINF_CAMPI campi{};
    campi[1].NomeCampo = u"prima"_s;
    // With no file yet, the read fails quietly, recording nothing and leaving every output as it
    // was.
    EXPECT_FALSE(LeggiStrutturaArchivio(nome, arita, tipo, campi, numero));
    EXPECT_EQ(arita, 5);
    EXPECT_EQ(campi[1].NomeCampo, u"prima"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // Another case on disk is found all the same.
    writeBytes(archivi(u"clienti.a1k"_s),
               righe({u"0"_s, u"1"_s, u"x"_s, u"2"_s, u"Nome"_s, u"1"_s, u"y"_s}));
    // The file on disk is lower-case yet is found by the upper-case name. x for the archive number
    // and y for the length read 0, and the two bad lines give a single message naming the file.
    EXPECT_TRUE(LeggiStrutturaArchivio(nome, arita, tipo, campi, numero));
    EXPECT_EQ(arita, 1);
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(tipo, 2);
    EXPECT_EQ(campi[1].NomeCampo, u"Nome"_s);
    EXPECT_EQ(campi[1].LunghCampo, 0);
    // The station's active fields start from the stored ones.
    EXPECT_EQ(campi[1].CampoAttivoOk_0Ana1Ric_Att, campi[1].CampoAttivoOk_0Ana1Ric_Def);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().first().contains(u"Dati numerici errati"_s));
    EXPECT_TRUE(m_rec.texts().first().contains(u"clienti.a1k"_s));
}

TEST_F(Struttura, WritingKeepsTheOldFileAsABackupCopy)
{
    const StrutturaArchivio s = archiviotest::struttura({{"Codice", 10}, {"Nome", 30}}, 101);
    // The fifth argument is written as the third header line and TP_ARC 101 as the fourth. Starts
    // follow from the lengths: 1 for the first field, then 1 + 10 = 11.
    ASSERT_TRUE(ScriviStrutturaArchivio(u"CLIENTI"_s, s.Arita, s.TP_ARC, s.DatiCampi, 4).ok);
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1K"_s));
    EXPECT_TRUE(
        prima.startsWith("0\r\n2\r\n4\r\n101\r\nCodice\r\n1\r\n10\r\nNome\r\n11\r\n30\r\n"));

    TINF_CAMPI campi = s.DatiCampi;
    campi[2].NomeCampo = u"Ragione"_s;
    // Rewriting keeps the previous bytes in CLIENTI.Sk0, Sk1 or Sk2, with exactly one copy after
    // this first rewrite, and the new file carries the change.
    ASSERT_TRUE(ScriviStrutturaArchivio(u"CLIENTI"_s, s.Arita, s.TP_ARC, campi, 4).ok);
    const QStringList copie =
        QDir(base::cartelle().CartellaArchivi).entryList({u"CLIENTI.Sk*"_s}, QDir::Files);
    ASSERT_EQ(copie.size(), 1);
    EXPECT_TRUE(copie.first().contains(QRegularExpression(u"^CLIENTI\\.Sk[0-2]$"_s)));
    EXPECT_EQ(readBytes(archivi(copie.first())), prima);
    EXPECT_EQ(parseStruttura(readBytes(archivi(u"CLIENTI.A1K"_s))).struttura.DatiCampi[2].NomeCampo,
              u"Ragione"_s);
}

TEST_F(Struttura, OldLengthsLose15000AndTheirPictureCodesTheHundreds)
{
    struct Caso {
        int lunghezza1, arrnm1, lunghezza2, arrnm2;
        int attesa1, arrnmAtteso1, attesa2, arrnmAtteso2;
    };
    // Traced: once a field is 15000 or longer, lengths of 15000 or more lose 15000, so 15010 gives
    // 10, 15030 gives 30 and 15000 gives 0. Picture codes 102 and 305 become 2 and 5, while 100
    // and 0 stay. Without such a length, nothing changes.
    const std::vector<Caso> casi{
        {15010, 102, 20, 305, 10, 2, 20, 5},
        {10, 102, 20, 305, 10, 102, 20, 305},
        {15000, 100, 15030, 0, 0, 100, 30, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.lunghezza1);
        TINF_CAMPI campi{};
        campi[1].LunghCampo = c.lunghezza1;
        campi[1].ARRNM = c.arrnm1;
        campi[2].LunghCampo = c.lunghezza2;
        campi[2].ARRNM = c.arrnm2;
        CorreggiLunghezzeCampi(2, campi);
        EXPECT_EQ(campi[1].LunghCampo, c.attesa1);
        EXPECT_EQ(campi[1].ARRNM, c.arrnmAtteso1);
        EXPECT_EQ(campi[2].LunghCampo, c.attesa2);
        EXPECT_EQ(campi[2].ARRNM, c.arrnmAtteso2);
    }
}

TEST_F(Struttura, TablesExistWhenTheirFileIsInTheArchivesFolder)
{
    writeBytes(archivi(u"c_provincia.TAB"_s), "MI\r\n");
    TINF_CAMPI campi{};
    campi[1].NFTAB = u"C_Provincia"_s;
    campi[1].EsisteTabOk = false;
    campi[2].NFTAB = u"C_Regione"_s;
    campi[2].EsisteTabOk = true;
    campi[3].EsisteTabOk = true;
    // EsisteTabOk is set by whether NFTAB plus .TAB exists in the archives folder, matched in any
    // letter case. c_provincia.TAB counts for C_Provincia, a stale true is cleared for C_Regione,
    // and a field with no table name becomes false.
    VerificaTabelleCampi(campi);
    EXPECT_TRUE(campi[1].EsisteTabOk);
    EXPECT_FALSE(campi[2].EsisteTabOk);
    EXPECT_FALSE(campi[3].EsisteTabOk);
}

TEST_F(Struttura, Issue33_ARelativeArchivesFolderIsTakenInsideTheDataFolder)
{
    // As an installation stores it: relative to the data folder, with Windows separators.
    const QString assoluta = base::cartelle().CartellaArchivi;
    // A relative archives folder with backslashes resolves inside the data folder. The written
    // structure, both paths and the lower-case .tab table therefore land in the absolute folder
    // saved first.
    base::cartelle().CartellaArchivi = u".Archivi\\"_s;
    const StrutturaArchivio s = archiviotest::struttura({{"Codice", 10}}, 101);
    ASSERT_TRUE(ScriviStrutturaArchivio(u"CLIENTI"_s, s.Arita, s.TP_ARC, s.DatiCampi, 4).ok);
    EXPECT_TRUE(QFile::exists(assoluta + u"CLIENTI.A1K"_s));
    EXPECT_EQ(PercorsoStruttura(u"CLIENTI"_s), assoluta + u"CLIENTI.A1K"_s);
    EXPECT_EQ(PercorsoNomiCampi(u"CLIENTI"_s), assoluta + u"CLIENTI.NCD"_s);

    writeBytes(assoluta + u"T_ZONE.tab"_s, "1\r\nNord\r\n");
    TINF_CAMPI campi{};
    campi[1].NFTAB = u"T_ZONE"_s;
    VerificaTabelleCampi(campi);
    EXPECT_TRUE(campi[1].EsisteTabOk);
}

// A structure file that does not open is tried four times, each attempt checked and logged.
TEST_F(Struttura, Issue100_AMissingStructureFileIsTriedFourTimes)
{
    // Diagnostic mode sends each failed attempt to ErrDebug.dat in the system data folder, where
    // the count is taken.
    base::statoLogIO().diagnosticMode = true;
    QString nome = u"CONTATTI"_s;
    std::int32_t arita = 0;
    std::int32_t tipo = 0;
    std::int32_t numero = 0;
    TINF_CAMPI campi{};
    EXPECT_FALSE(LeggiStrutturaArchivio(nome, arita, tipo, campi, numero));
    QFile f(base::cartelle().CartellaDatiSys + u"ErrDebug.dat"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("@ read LOAD_A1K Errore IO "), 4);
}
