// The parameters folder as the settings file holds it (".Archivi/", relative to the data
// folder): every file kept there is found whatever folder the program was started from.

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "docprint/installa.h"
#include "docprint/stampa_documenti.h"
#include "docstore/archivio_doc.h"
#include "docstore/filconad.h"
#include "docstore/listini_personali.h"
#include "docstore/modifica_record.h"
#include "docstore/stato_documenti.h"
#include "mail/invio_email.h"
#include "platform/state_reset.h"
#include "shell/modelli_documento.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The parameters folder is stored relative to CartellaDati, and the current folder is moved to a
// sibling Desktop folder. Any lookup that resolves the relative path against the working folder
// therefore misses the files.
class CartellaParametriDatiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
        m_archivi = m_dir.path() + u"/Dati/Archivi/"_s;
        QDir().mkpath(m_archivi);
        QDir().mkpath(m_dir.path() + u"/Desktop"_s);
        base::cartelle().CartellaDati = m_dir.path() + u"/Dati/"_s;
        base::cartelle().CartellaParametri = u".Archivi/"_s;
        // The working folder is process-wide, so it is saved here and restored in TearDown;
        // otherwise later tests would run from Desktop.
        m_prima = QDir::currentPath();
        // Started from a desktop launcher: the current folder is not the data folder.
        QDir::setCurrent(m_dir.path() + u"/Desktop"_s);
    }
    void TearDown() override
    {
        QDir::setCurrent(m_prima);
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    QString m_archivi;
    QString m_prima;
};

}  // namespace

TEST_F(CartellaParametriDatiTest, Issue67_FilesOfTheParametersFolderAreFoundFromAnyStartFolder)
{
    // The list written here names one layout "Mio", which the case for index 101 expects as
    // Mio.pfc.
    testsupport::writeBytes(m_archivi + u"ListaNfPfc.dat"_s,
                            docstore::ScriviListaTracciatiFilconadBytes({u"Mio"_s}));
    const struct {
        const char* nome;
        std::function<QString()> percorso;
    } casi[] = {
        {"ListaNfPfc.dat", [] { return docstore::NomeFileListaFilconad(); }},
        {"Mio.pfc", [] { return docstore::NomeFileTracciatoFilconad(101); }},
        {"ARTCL_3.KEY", [] { return docstore::NomeFileListino(3, u"KEY"_s); }},
        {"InvioMail_2024.dat", [] { return mail::PercorsoStorico(0, 2024); }},
        {"InvioPec_2024.dat", [] { return mail::PercorsoStorico(1, 2024); }},
        {"Fattura Def.Pdp",
         [] {
             return shell::PercorsoModello(base::cartelle().CartellaParametri, u"Fattura Def"_s);
         }},
        {"Altro.Pdp", [] { return base::CartellaModuliStampa() + u"Altro.Pdp"_s; }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString atteso = m_archivi + QString::fromUtf8(c.nome);
        // A placeholder is written only where no file exists, so the list written above is kept.
        // Both sides must exist for canonicalFilePath to return a path.
        if (!QFileInfo::exists(atteso))
            testsupport::writeBytes(atteso, "x");
        const QString percorso = c.percorso();
        // A relative result would depend on the working folder, which is exactly what this test
        // moves.
        EXPECT_TRUE(QFileInfo(percorso).isAbsolute()) << percorso.toStdString();
        // Canonical paths resolve the ".Archivi" part and any links in the temporary folder before
        // they are compared.
        EXPECT_EQ(QFileInfo(percorso).canonicalFilePath(), QFileInfo(atteso).canonicalFilePath())
            << percorso.toStdString();
    }
}

TEST_F(CartellaParametriDatiTest, Issue67_AnInterruptedPostingInTheDataFolderIsSettledAtStart)
{
    docstore::StatoDocumenti& s = docstore::stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    docstore::ArchivioDoc a = docstore::ArchivioCorrente();
    // This copy of the archive points at the folder kept as parameters, so the undo mark is
    // created there.
    a.cartella = m_archivi;
    // A run killed after its undo mark, before any step: nothing to put back.
    const QString marca = docprint::MarcaAnnullaContabilizzazione(a);
    // The restore list is empty, so settling has nothing to put back and only has to remove the
    // mark.
    testsupport::writeBytes(marca, docstore::ScriviMarcaRipristino({}));
    ASSERT_TRUE(QFileInfo::exists(marca));
    // installa must run first, because it is what sets settleInterruptedPostings, checked on the
    // next line.
    docprint::installa();
    ASSERT_TRUE(base::serviziAvvio().settleInterruptedPostings);
    base::serviziAvvio().settleInterruptedPostings();
    // On failure, the presenter's messages are printed to show what the settle step reported.
    EXPECT_FALSE(QFileInfo::exists(marca)) << m_rec.texts().join(u" | "_s).toStdString();
}
