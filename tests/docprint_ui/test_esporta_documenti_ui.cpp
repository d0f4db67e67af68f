// The export run as the printing dialog starts it: the writers of the current settings, the
// export parameters read from their file, the outcome shown.

#include "../docstore/esportazione_fixture.h"
#include "docprint/esporta_documenti.h"
#include "docprint/ui/esporta_documenti_ui.h"
#include "docstore/stato_documenti.h"
#include "platform/cp1252.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Runs the export and XML-creation entry points of the printing dialog against a temporary archive
// set up by the EsportazioneTest fixture. Each test saves invoice headers with salva, builds
// options with opzioni, calls ui::EsportaDocumentiDialogo or ui::CreaXmlDocumentiDialogo, then
// checks the last text shown by m_presenter and any file written. documento gives headers that
// differ only by their number. opzioni selects records 1 to 2 of type 1 for 2024 and points both
// output folders at the fixture's temporary directory. Any export parameters a test needs are
// saved to their file before the dialog runs, because the dialog reads them from that file.
class EsportaDocumentiDialogoTest : public esportazionetest::EsportazioneTest {
protected:
    docstore::DocumentoEsportato documento(int numero)
    {
        docstore::DocumentoEsportato d;
        d.tipo = 1;
        d.testata.NOMECLIFATT = 7;
        d.testata.NomeDoc = u"Fattura"_s;
        d.testata.DGG = 2;
        d.testata.DMM = 5;
        d.testata.DAA = 2024;
        d.testata.NUM_FATT = numero;
        d.testata.ALFN_FATT2 = QString::number(numero);
        d.testata.TOT_FATTURA = 122;
        return d;
    }

    OpzioniEsportaDocumenti opzioni(int formato) const
    {
        OpzioniEsportaDocumenti o;
        o.tipo = 1;
        o.anno = 2024;
        o.formato = formato;
        o.unSoloDocumento = false;
        o.primo = 1;
        o.ultimo = 2;
        o.cartellaScambio = m_dir.path();
        o.cartellaCsv = m_dir.path();
        return o;
    }
};

TEST_F(EsportaDocumentiDialogoTest, Traf2000TakesTheCompanyCodeFromTheSavedParameters)
{
    const docstore::ArchivioDoc a = archivio(1);
    salva(a, 1, documento(1));
    salva(a, 2, documento(2));
    DatiGriglieExport g;
    (void)CaricaParametriExport(NomeFileParametriExport(1), ContestoParametriExportCorrente(1), g);
    g.CodiceDitta = u"00042"_s;
    ASSERT_TRUE(SalvaParametriExport(NomeFileParametriExport(1), g));

    ui::EsportaDocumentiDialogo(a, opzioni(2));
    ASSERT_FALSE(m_presenter.texts().isEmpty());
    EXPECT_EQ(m_presenter.texts().last(), u"I documenti \"1 - 2\" sono stati esportati"_s);
    const QByteArray traf = testsupport::readBytes(percorso(u"TRAF2000.txt"_s));
    // Two documents give two records of 7002 bytes each, and the saved company code opens the
    // first record.
    ASSERT_EQ(traf.size(), 2 * 7002);
    EXPECT_EQ(traf.left(5), "00042");
}

TEST_F(EsportaDocumentiDialogoTest, AFailedWriteIsShownAsAnError)
{
    const docstore::ArchivioDoc a = archivio(1);
    salva(a, 1, documento(1));
    OpzioniEsportaDocumenti o = opzioni(3);
    // A missing folder is made; one that cannot be, a file standing in its way, fails.
    testsupport::writeBytes(m_dir.path() + u"/manca"_s, "file");
    o.cartellaCsv = m_dir.path() + u"/manca/ancora"_s;
    ui::EsportaDocumentiDialogo(a, o);
    ASSERT_FALSE(m_presenter.texts().isEmpty());
    EXPECT_TRUE(m_presenter.texts().last().startsWith(u"Errore: "_s))
        << m_presenter.texts().last().toStdString();
}

TEST_F(EsportaDocumentiDialogoTest, CreaXmlMakesEachDocumentCurrent)
{
    const docstore::ArchivioDoc a = archivio(1);
    salva(a, 1, documento(11));
    salva(a, 2, documento(12));
    std::vector<int> numeri;
    // The callback records the invoice number of the header the store holds as current at that
    // moment, which shows that each document is loaded before its XML is made. It returns true for
    // each document.
    ui::CreaXmlDocumentiDialogo(a, opzioni(0), [&](docstore::DocumentoEsportato&) {
        numeri.push_back(docstore::stato().Testata.REC.NUM_FATT);
        return true;
    });
    EXPECT_EQ(numeri, (std::vector<int>{11, 12}));
    // The message lists the saved record positions 1 and 2, not the invoice numbers 11 and 12 that
    // the callback saw.
    EXPECT_EQ(m_presenter.texts().last(), u"I documenti [ 1 2] sono stati creati in formato XML"_s);
}

}  // namespace
