#include "base/cartelle.h"
#include "base/informazioni.h"
#include "base/percorsi_condivisi.h"
#include "base/ui/testo_rtf.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/dati_sistema.h"
#include "shell/pagine_dati_sistema.h"
#include "support/test_env.h"

#include <QFileInfo>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace {

// The help texts a new installation starts with are the Altri/ folder of the starting data.
class TestiHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        base::cartelle().CartellaAltri = testsupport::sourceRoot() + u"/data/Altri/"_s;
        base::cartelle().CartellaProgramma = testsupport::sourceRoot() + u"/nessuna/"_s;
    }
    void TearDown() override { platform::resetAllState(); }

    static void controllaTesto(const QString& percorso)
    {
        SCOPED_TRACE(percorso.toStdString());
        ASSERT_TRUE(QFileInfo::exists(percorso)) << "help file not shipped";
        platform::RtfDocument documento;
        ASSERT_TRUE(base::ui::loadRtfFile(percorso, documento).ok);
        QTextDocument testo;
        base::ui::fillTextDocument(documento, testo);
        const QStringList righe = testo.toPlainText().split(u'\n', Qt::SkipEmptyParts);
        // The first line is the title the settings dialog shows as a hint; a text follows it.
        ASSERT_GE(righe.size(), 2);
        EXPECT_FALSE(righe.first().trimmed().isEmpty());
        EXPECT_FALSE(testo.toPlainText().contains(u"\\rtf"_s));
    }
};

TEST_F(TestiHelp, EveryHelpMenuTextIsShipped)
{
    for (const int argomento : {3, 7, 8})
        controllaTesto(base::NomeFileInformazioni(argomento));
    controllaTesto(shell::FileAggiornamenti());
}

TEST_F(TestiHelp, EverySystemSettingsPageAndControlHasItsHelpText)
{
    std::set<int> numeri(shell::CodiciPagine.begin(), shell::CodiciPagine.end());
    for (const shell::VoceDatSys& v : shell::VociDatSys())
        if (v.tag > 0)
            numeri.insert(v.tag);
    ASSERT_GT(numeri.size(), 60u);
    for (const int n : numeri)
        controllaTesto(base::PercorsoRtfHelp(u"FormDatSys"_s, n));
}

TEST_F(TestiHelp, EveryModeOfTheGroupsTreeHasItsHelpText)
{
    for (int n = 1; n <= 4; ++n)
        controllaTesto(base::PercorsoRtfHelp(u"FormRicCat"_s, n));
}

TEST_F(TestiHelp, TheLoginExemptionMarkIsNeverShipped)
{
    // Its presence exempts a workstation from the login: a new installation must not have it.
    EXPECT_FALSE(QFileInfo::exists(shell::percorsoEsclusionePc()));
}

}  // namespace
