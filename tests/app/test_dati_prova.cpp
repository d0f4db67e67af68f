// The sample data folder that dati_prova writes, read back through the program's own start-up
// and services, as the README's walks use it.

#include "app/programma.h"
#include "archive/archivio.h"
#include "archive/campi.h"
#include "base/avvio.h"
#include "base/date.h"
#include "base/presenter.h"
#include "docstore/archivio_doc.h"
#include "docstore/file_documento.h"
#include "docstore/stato_documenti.h"
#include "platform/state_reset.h"
#include "support/scrivi_dati_prova.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DatiProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString base = m_dir.path() + u"/dati"_s;
        const testsupport::DatiProva dati = testsupport::scriviDatiProva(base);
        ASSERT_TRUE(dati.ok) << dati.errore.toStdString();
        platform::resetAllState();
        qputenv("VVO_BASE", base.toUtf8());
        base::statoAvvio().executablePath = base + u"/primanota"_s;
        base::setPresenter(&m_messaggi);
        app::installaServizi();
        base::setPresenter(&m_messaggi);
        base::InizializzaAvvio();
        ASSERT_FALSE(base::statoAvvio().ChiusuraForzataOk)
            << m_messaggi.texts().join(u'|').toStdString();
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
        qunsetenv("VVO_BASE");
    }

    static const archive::ELEM* elemento(const archive::RecArchivio* arc, const QString& codice)
    {
        for (const archive::ELEM* e = arc->PE; e; e = e->Psucc) {
            if (archive::TestoCampoElemTrim(e, arc, 8) == codice)
                return e;
            if (e->Psucc == arc->PE)
                break;
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_messaggi;
};

// "Nuovo codice" writes the archive's automatic code into its code field, never into the VAT
// number; the natural person is one, with a tax code, and so is her invoice.
TEST_F(DatiProva, Issue80_CodesGoToTheCodeFieldAndTheNaturalPersonHasHerTaxCode)
{
    archive::StatoArchivi& a = archive::statoArchivi();
    for (const archive::RecArchivio* arc : {a.ArchClienti.get(), a.ArchFornitori.get()}) {
        ASSERT_NE(arc, nullptr);
        SCOPED_TRACE(arc->NOME_ARCH7.toStdString());
        EXPECT_TRUE(arc->DAT.InserCodAutoOk);
        EXPECT_EQ(arc->DAT.NUMC_CODICE_AUT, archive::PosizioneCampo(arc, 8));
        EXPECT_EQ(archive::NomeCampoPos(arc, arc->DAT.NUMC_CODICE_AUT), u"CODICE"_s);
    }
    const archive::RecArchivio* clienti = a.ArchClienti.get();
    const archive::ELEM* neri = elemento(clienti, u"C003"_s);
    ASSERT_NE(neri, nullptr);
    EXPECT_EQ(archive::TestoCampoElemTrim(neri, clienti, 49), u"S"_s);  // natural person
    EXPECT_EQ(archive::TestoCampoElemTrim(neri, clienti, 10), u"NREMRA70A01D612X"_s);
    EXPECT_EQ(archive::TestoCampoElemTrim(neri, clienti, 9), QString());
    const archive::ELEM* bianchi = elemento(clienti, u"C001"_s);
    ASSERT_NE(bianchi, nullptr);
    EXPECT_EQ(archive::TestoCampoElemTrim(bianchi, clienti, 9), u"09876543210"_s);
    EXPECT_EQ(archive::TestoCampoElemTrim(bianchi, clienti, 49), u"N"_s);

    // Invoice 3, to the natural person, carries her tax code for the electronic invoice.
    docstore::stato().TipoDocCorrente = 1;
    docstore::stato().AnnoDocCorrente = base::statoDate().AnnoLavoro;
    const docstore::LetturaDocumento l =
        docstore::LeggiTestataDoc(docstore::ArchivioCorrente(), 3, {});
    EXPECT_EQ(l.doc.testata.REC.NOMECLIFATT, 3);
    EXPECT_EQ(l.doc.testata.REC.CodiceFisc.trimmed(), u"NREMRA70A01D612X"_s);
    EXPECT_TRUE(l.doc.testata.REC.PartitaIva.trimmed().isEmpty());
}

}  // namespace
