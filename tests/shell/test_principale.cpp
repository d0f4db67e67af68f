/*
 * Tests the main window's position file and the first-run rewrite of the three settings files.
 * Each test runs in the AmbienteParametri environment, and the shared window state is cleared
 * around it. The position cases call SalvaPosizionePrincipale and compare the exact bytes of the
 * file: five CRLF lines holding width, height, left, top and 0. The first-run cases block one
 * settings file with a folder, then check which files still get written and which failure is
 * returned or shown.
 */
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/parametri_test_env.h"
#include "base/ultima.h"
#include "shell/comandi_principale.h"
#include "shell/posizione_finestre.h"
#include "shell/principale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using parametritest::readBytes;
using shell::GeometriaForm;

namespace {

class Principale : public parametritest::AmbienteParametri {
protected:
    void SetUp() override
    {
        AmbienteParametri::SetUp();
        // Cleared here and in TearDown, so geometry saved by one test never reaches the next.
        shell::statoFinestre() = {};
    }
    void TearDown() override { shell::statoFinestre() = {}; }

    // The mixed-case name the tests expect the position file to have when no other spelling of it
    // already exists.
    QString posizione() const { return sys(u"Form1.pos"_s); }
};

TEST_F(Principale, PositionFileIsWrittenOnEveryCloseAtFullScale)
{
    struct Caso {
        const char* nome;
        int scala;  // 0: scaling off
        GeometriaForm geometria;
        // Passed as both ratios. Width and height are multiplied by it only when scaling is on: in
        // the 125 % case, 1000 x 0.8 = 800 and 750 x 0.8 = 600, while left and top stay 20 and 30.
        double rapporto;
        QByteArray attesi;
    };
    const std::vector<Caso> casi = {
        {"plain", 0, {900, 640, 40, 30}, 1, "900\r\n640\r\n40\r\n30\r\n0\r\n"},
        // Unlike the other windows, no minimum size and no "changed" test.
        {"tiny", 0, {200, 100, 0, 0}, 1, "200\r\n100\r\n0\r\n0\r\n0\r\n"},
        {"scaled 125 %", 125, {1000, 750, 20, 30}, 0.8, "800\r\n600\r\n20\r\n30\r\n0\r\n"},
        {"ratios ignored without scaling",
         0,
         {1000, 750, 20, 30},
         0.8,
         "1000\r\n750\r\n20\r\n30\r\n0\r\n"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Scaling is switched on only for a non-zero scale, so the last case's 0.8 ratio leaves
        // 1000 x 750 unscaled.
        base::impostazioni().ScalaFinestreOk = c.scala != 0;
        base::impostazioni().ScalaFinestre = c.scala;
        ASSERT_TRUE(shell::SalvaPosizionePrincipale(c.geometria, c.rapporto, c.rapporto));
        EXPECT_EQ(readBytes(posizione()), c.attesi);
        // Each later close writes again, also with the same values.
        ASSERT_TRUE(shell::SalvaPosizionePrincipale(c.geometria, c.rapporto, c.rapporto));
        EXPECT_EQ(readBytes(posizione()), c.attesi);
    }
}

TEST_F(Principale, Issue17_PositionFileInOtherCaseIsRewrittenNotDoubled)
{
    // An upper-case file already exists. The save must write into it rather than create a second
    // file under the mixed-case name, which matters on case-sensitive file systems.
    parametritest::writeLines(sys(u"FORM1.POS"_s), {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"0"_s});
    ASSERT_TRUE(shell::SalvaPosizionePrincipale({900, 640, 40, 30}, 1, 1));
    EXPECT_FALSE(QFile::exists(posizione()));
    EXPECT_EQ(readBytes(sys(u"FORM1.POS"_s)), QByteArray("900\r\n640\r\n40\r\n30\r\n0\r\n"));
}

TEST_F(Principale, FirstRunWritesEverySettingsFileWithTheProgramDate)
{
    // An empty list means no file failed to be written.
    ASSERT_TRUE(shell::rewriteSettingsOnFirstRun(u"15/03/2024 b"_s).isEmpty());
    for (const QString& file :
         {base::PercorsoUltima(), base::PercorsoMulti(), base::PercorsoFileSys()})
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();

    // Clearing the in-memory state first proves the date is read back from the file, not kept from
    // the write.
    base::ultima() = {};
    base::LeggiUltima();
    EXPECT_EQ(base::ultima().DataProgrammaUltima, u"15/03/2024 b"_s);
}

TEST_F(Principale, FirstRunRewriteReportsTheSaveErrorWhenAFileCannotBeWritten)
{
    // A folder where the system settings file should be: no write can replace it.
    ASSERT_TRUE(QDir().mkpath(base::PercorsoFileSys()));
    // The result lists only the paths that could not be written; the last-use file is still
    // written, and the blocking folder is left in place.
    const QStringList nonScritti = shell::rewriteSettingsOnFirstRun(u"15/03/2024"_s);
    EXPECT_EQ(nonScritti, QStringList{base::PercorsoFileSys()});
    EXPECT_TRUE(QFile::exists(base::PercorsoUltima()));
    EXPECT_TRUE(QFileInfo(base::PercorsoFileSys()).isDir());
}

// A first run whose one settings file cannot be written still writes the others, and says
// which file was not saved.
TEST_F(Principale, Issue109_FirstRunWritesEachSettingsFileAndReportsEachOneNotWritten)
{
    struct Caso {
        const char* nome;
        // A function rather than a string, so each path is computed inside the test environment
        // when the case runs.
        QString (*bloccato)();
    };
    const std::vector<Caso> casi = {
        {"last-use file", &base::PercorsoUltima},
        {"shared data file", &base::PercorsoMulti},
        {"system file", &base::PercorsoFileSys},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QStringList tutti = {base::PercorsoUltima(), base::PercorsoMulti(),
                                   base::PercorsoFileSys()};
        // The previous case leaves a folder at its blocked path, so both files and folders are
        // removed before the next case.
        for (const QString& file : tutti) {
            QFile::remove(file);
            QDir(file).removeRecursively();
        }
        // A folder where the file should be: no write can replace it.
        ASSERT_TRUE(QDir().mkpath(c.bloccato()));
        // rec records the texts shown, so clearing it leaves only this run's messages.
        rec.clear();
        base::statoAvvio().StatoDInstall = 2;
        shell::ScriviImpostazioniPrimoAvvio();
        // Exactly one error, naming the single file that could not be saved.
        EXPECT_EQ(rec.texts(), QStringList{u"Errore: Nel salvataggio dati "_s + c.bloccato()});
        for (const QString& file : tutti) {
            if (file != c.bloccato()) {
                EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
            }
        }
    }
}

}  // namespace
