// The document macros in layout texts and e-invoice default texts, through the services the
// program installs.

#include "base/date.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "docprint/installa.h"
#include "docprint/servizi_documento.h"
#include "docprint/tag_layout.h"
#include "docstore/installa.h"
#include "docstore/stato_documenti.h"
#include "platform/state_reset.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Fixes a working date of 03/12/2024 and a current document of type 1, number 17 with alphanumeric
// number "17/B", dated 07/11/2024 and registered 09/11/2024, whose first header answer is
// "Bonifico". It then points a ContestoValori at that header, the document's rows and parameters,
// and the installed services. Layout-text expansion and the EspandiCampiDoc service therefore both
// read the same document. State is reset in both SetUp and TearDown, so the dates and header set
// here do not reach other tests.
class MacroDocumentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        // The presenter is set before the services are installed and is cleared in TearDown before
        // the final reset.
        base::setPresenter(&m_rec);
        base::StatoDate& d = base::statoDate();
        d.GiornoLavoro = 3;
        d.MeseLavoro = 12;
        d.AnnoLavoro = 2024;
        docstore::installa();
        installa();
        docstore::StatoDocumenti& s = docstore::stato();
        s.TipoDocCorrente = 1;
        s.ParametriDoc.NumerazioneAlfaOk = true;
        docstore::Rec_TestFatt2v& t = s.Testata.REC;
        t.NumDoc = 17;
        t.NUM_FATT = 17;
        t.ALFN_FATT2 = u"17/B"_s;
        t.DGG = 7;
        t.DMM = 11;
        t.DAA = 2024;
        t.RgG = 9;
        t.RgM = 11;
        t.RgA = 2024;
        t.DOMANDE3[0] = u"Pagamento"_s;
        t.RISPOSTE3[0] = u"Bonifico"_s;
        m_c.TipoDocCorrente = 1;
        // The context holds pointers into docstore::stato(), not copies, so later edits to that
        // state are seen by expansion.
        m_c.Testata = &t;
        m_c.righe = &s.Righe;
        m_c.layout = m_layout.get();
        // The test switches NumerazioneAlfaOk off through this same parameters record, which
        // changes how [NUM DOC] expands.
        m_c.parametri = &s.ParametriDoc;
        m_c.servizi = &serviziDocumento();
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    base::RecordingPresenter m_rec;
    std::unique_ptr<LayoutPdp> m_layout = std::make_unique<LayoutPdp>();
    ContestoValori m_c;
};

}  // namespace

TEST_F(MacroDocumentoTest, Issue87_LayoutTextsAndEInvoiceDefaultsExpandTheDocumentMacros)
{
    const QString oggi = base::DataLavoroTesto();
    ASSERT_EQ(oggi, u"03/12/2024"_s);
    struct Caso {
        QString testo;
        QString atteso;
    };
    // A layout text expands the macros after its tags; the e-invoice default texts always.
    const Caso casi[] = {
        {u"Fattura [NUM DOC] del [DATA DOC]"_s, u"Fattura 17/B del 07/11/2024"_s},
        {u"Stampata il [Data Oggi]"_s, u"Stampata il 03/12/2024"_s},
        {u"Prog. [NUM PROG] reg. [DATA CONS] anno [ANNO DOC]"_s,
         u"Prog. 17 reg. 09/11/2024 anno 2024"_s},
        {u"Senza macro"_s, u"Senza macro"_s},
    };
    const auto& espandi = serviziDocumento().EspandiCampiDoc;
    ASSERT_TRUE(espandi);
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.testo.toStdString());
        // The leading [TD1] tag expands to the header's first answer, so every expected text gains
        // "Bonifico " in front. The service call below gets the bare text and must give the same
        // expansion.
        EXPECT_EQ(EspandiTestoLayout(m_c, u"[TD1] "_s + k.testo), u"Bonifico "_s + k.atteso);
        EXPECT_EQ(espandi(docstore::stato().Testata.REC, k.testo), k.atteso);
    }
    // Without alphanumeric numbering the number is the printed one.
    docstore::stato().ParametriDoc.NumerazioneAlfaOk = false;
    // With alphanumeric numbering off, [NUM DOC] gives 17 instead of "17/B", the same as the [TS9]
    // tag.
    EXPECT_EQ(EspandiTestoLayout(m_c, u"N. [NUM DOC] [TS9]"_s), u"N. 17 17"_s);
}
