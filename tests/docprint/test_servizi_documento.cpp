#include "archive/archivio.h"
#include "archive/campi.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "docprint/installa.h"
#include "docprint/parametri_documento.h"
#include "docprint/servizi_documento.h"
#include "docprint/tag_layout.h"
#include "docprint/valori_layout.h"
#include "docstore/archivio_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/totali_doc.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/tabella.h"
#include "shell/note.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

docstore::ARTC riga(const QString& codice, const QString& descrizione, double qta, double prezzo,
                    double iva, double sconto = 0)
{
    docstore::ARTC r;
    r.REC.CodArt = codice;
    r.REC.DSCR = descrizione;
    r.REC.QTA1 = qta;
    r.REC.PRZ = prezzo;
    r.REC.IVA3 = iva;
    r.REC.SC1 = sconto;
    return r;
}

// The values of a document saved to an archive and read back as the current document, through
// the routines docprint::installa() wires to the store.
class ServiziDocumentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
        base::cartelle().CartellaParametri = m_dir.path() + u'/';
        installa();

        docstore::StatoDocumenti& s = docstore::stato();
        s.TipoDocCorrente = 1;
        s.AnnoDocCorrente = 2024;
        s.LetNumDoc = 1;
        docstore::Rec_TestFatt2v& t = s.Testata.REC;
        t.NUM_FATT = 42;
        t.DGG = 5;
        t.DMM = 3;
        t.DAA = 2024;
        t.DestFattNom1 = u"Rossi Srl"_s;
        t.NomeDoc = u"Fattura"_s;
        t.sScadDoc = u"2|30/04/2024|16,87|31/05/2024|16,87|"_s;
        t.RISPOSTE3[0] = u"Bonifico"_s;
        t.DOMANDE3[0] = u"Pagamento"_s;
        (void)docstore::AccodaArtc(s.Righe, riga(u"A1"_s, u"Viti"_s, 2, 10, 22));
        (void)docstore::AccodaArtc(s.Righe, riga(u"B2"_s, u"Dadi"_s, 1, 5.5, 22, 10));
        (void)docstore::AccodaArtc(s.Righe, riga(u"*QTA"_s, u"Subtotale"_s, 0, 0, 22));
        (void)docstore::AccodaArtc(s.Righe, riga(u"C3"_s, u"Libri"_s, 3, 1, 10));
        ASSERT_TRUE(docstore::SalvaDocumento(true));

        // Read back into a cleared current document, then totalled as printing does.
        s.Testata = {};
        s.Righe.clear();
        ASSERT_TRUE(docstore::LeggiDocumento());
        ASSERT_EQ(s.Righe.size(), 4u);
        ASSERT_TRUE(docstore::CalcolaTotaliDoc());
        s.ParametriDoc.NumerazioneAlfaOk = false;
        s.ParametriDoc.SubtotaliRigheOk = true;
        s.ParametriDoc.PrefissoRigaSpeciale = u"*"_s;

        m_layout->CifreMinNumDoc = 5;
        m_layout->StampaAnnoOk = true;
        m_layout->StampaSerieOk = true;
        m_c.TipoDocCorrente = s.TipoDocCorrente;
        m_c.Testata = &s.Testata.REC;
        m_c.righe = &s.Righe;
        m_c.layout = m_layout.get();
        m_c.parametri = &s.ParametriDoc;
        m_c.servizi = &serviziDocumento();
        IniziaValoriDettaglio(m_c);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    const docstore::ARTC* rigaN(int n) const
    {
        auto it = docstore::stato().Righe.begin();
        std::advance(it, n - 1);
        return &*it;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<LayoutPdp> m_layout = std::make_unique<LayoutPdp>();
    ContestoValori m_c;
};

TEST_F(ServiziDocumentoTest, HeaderValuesOfADocumentReadFromItsArchive)
{
    struct Caso {
        int codice;
        const char16_t* valore;
    };
    const Caso casi[] = {
        {1, u"Rossi Srl"},
        {9, u"00042/2024/A"},
        {10, u"05/03/2024"},
        {15, u"30/04/2024 - 16,87; 31/05/2024 - 16,87;"},
        {42, u"30/04/2024 - 31/05/2024"},
        {43, u""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        EXPECT_EQ(ValoreTestata(m_c, k.codice), QString::fromUtf16(k.valore));
    }
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(ServiziDocumentoTest, DetailValuesGoThroughTheStoresRowRules)
{
    struct Caso {
        int riga;
        int codice;
        const char16_t* valore;
    };
    // Quantities run as a subtotal that the "*QTA" row closes; that row shows no amounts and,
    // having a code, counts among the coded rows.
    const Caso casi[] = {
        {1, 3, u"2"},     {1, 5, u"10,00"}, {1, 7, u"20,00"}, {1, 9, u"20,00"}, {1, 10, u"E"},
        {2, 3, u"1"},     {2, 8, u"4,95"},  {2, 9, u"4,95"},  {2, 14, u"10"},   {2, 19, u"10"},
        {3, 3, u"3"},     {3, 7, u""},      {3, 9, u""},      {3, 20, u""},     {4, 3, u"3"},
        {4, 20, u"3,30"}, {4, 41, u"4"},    {4, 43, u"4"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::to_string(k.riga) + "/" + std::to_string(k.codice));
        EXPECT_EQ(ValoreDettaglio(m_c, k.codice, rigaN(k.riga)), QString::fromUtf16(k.valore));
    }
}

TEST_F(ServiziDocumentoTest, TotalsValuesComeFromTheStoresTotals)
{
    struct Caso {
        int codice;
        const char16_t* valore;
    };
    const Caso casi[] = {
        {2, u"24,95"}, {3, u"5,49"},   {5, u"3,00"},   {6, u"0,30"}, {8, u""},       {13, u"27,95"},
        {14, u"5,79"}, {15, u"33,74"}, {28, u"33,74"}, {34, u"6"},   {37, u"33,74"}, {44, u"33,74"},
    };
    EXPECT_FALSE(m_c.OmaggioExtraOk) << "the four slots hold the whole tax";
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        EXPECT_EQ(ValoreTotale(m_c, k.codice), QString::fromUtf16(k.valore));
    }
}

TEST_F(ServiziDocumentoTest, DefaultValuesFollowTheCurrentTypesDatumNames)
{
    ParametriDocumento& p = parametriCorrenti();
    p.doc.NomiDatiAggDoc[0] = u"Pagamento"_s;
    p.DidascalieDatiAgg[1] = u"senza nome"_s;
    const ServiziDocumento& s = serviziDocumento();
    EXPECT_TRUE(s.DefaultCampiAggiuntivi(true));
    EXPECT_EQ(p.DidascalieDatiAgg[0], u"Condizioni di Pagamento"_s);
    EXPECT_EQ(p.DidascalieDatiAgg[1], QString());
    EXPECT_FALSE(s.DefaultCampiAggiuntivi(true)) << "nothing left to change";
}

// The VAT lookup table of the articles' field 5, the packages setting and the charge labels,
// as the values and captions of a layout show them.
TEST_F(ServiziDocumentoTest, VatPackagesAndChargeValuesGoThroughTheStoresHelpers)
{
    base::cartelle().CartellaArchivi = m_dir.path() + u'/';
    archive::statoArchivi().ArchArticoli =
        archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
    archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
    archive::AzzeraTabellaCampi(arc->DatiCampi);
    arc->DatiCampi[1].InizioCampo = 1;
    arc->DatiCampi[1].LunghCampo = 6;
    arc->DatiCampi[1].NFTAB = u"IVA"_s;
    arc->DAT.CorrCampiDef3[5] = 1;
    arc->Arita = 1;
    ASSERT_TRUE(platform::writeTextLines(
        m_dir.path() + u"/IVA.tab"_s,
        {u"22"_s, u"Aliquota ordinaria"_s, u"10"_s, u"[N2.1] Ridotta art. 7"_s}));
    report::cacheIva() = {};

    auto righe = docstore::stato().Righe.begin();
    righe->REC.Ncolli = 2.04;
    (++righe)->REC.Ncolli = 1;
    base::impostazioni().NomiSpeseVendite = u"Porto|Imballo"_s;
    docstore::stato().ParametriDoc.TipoContributoDefault = 1;
    docstore::stato().ParametriDoc.NomeCfgColli = u"Pacchi"_s;

    m_layout->SoloIvaEsenteOk = false;
    enum class Gruppo { NomeTestata, NomeDettaglio, NomeTotale, ValoreDettaglio, ValoreTotale };
    struct Caso {
        Gruppo gruppo;
        int codice;
        bool ordine;  // an order with packages counted as quantities
        const char16_t* valore;
    };
    const Caso casi[] = {
        {Gruppo::ValoreTotale, 1, false, u"22"},
        {Gruppo::ValoreTotale, 4, false, u"N2.1"},
        {Gruppo::ValoreTotale, 30, false, u"Aliquota ordinaria"},
        {Gruppo::ValoreTotale, 31, false, u"Ridotta art. 7"},
        {Gruppo::ValoreTotale, 32, false, u""},
        {Gruppo::ValoreDettaglio, 16, false, u"2,04"},
        {Gruppo::ValoreDettaglio, 16, true, u"2"},
        {Gruppo::ValoreTotale, 19, false, u"3,04"},
        {Gruppo::ValoreTotale, 19, true, u"3"},
        {Gruppo::NomeDettaglio, 16, false, u"Numero Pacchi"},
        {Gruppo::NomeDettaglio, 16, true, u"Consegnato"},
        {Gruppo::NomeTotale, 19, true, u"Totale Consegnato"},
        {Gruppo::NomeTotale, 19, false, u"Totale Numero Pacchi"},
        {Gruppo::NomeTestata, 20, false, u"Porto"},
        {Gruppo::NomeTestata, 22, false, u"Imballo"},
        {Gruppo::NomeTestata, 24, false, u"Spese bolli"},
        {Gruppo::NomeTotale, 26, false, u"Totale INPS"},
        {Gruppo::NomeTotale, 27, false, u"Totale Ritenuta d'Acc."},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::to_string(int(k.gruppo)) + "/" + std::to_string(k.codice) +
                     (k.ordine ? " order" : ""));
        docstore::stato().impostazioni.impostazioneColli = k.ordine ? 1 : 0;
        docstore::stato().TipoDocCorrente = k.ordine ? 3 : 1;
        QString v;
        switch (k.gruppo) {
            case Gruppo::NomeTestata:
                v = NomeTestata(m_c, k.codice);
                break;
            case Gruppo::NomeDettaglio:
                v = NomeDettaglio(m_c, k.codice);
                break;
            case Gruppo::NomeTotale:
                v = NomeTotale(m_c, k.codice);
                break;
            case Gruppo::ValoreDettaglio:
                v = ValoreDettaglio(m_c, k.codice, rigaN(1));
                break;
            case Gruppo::ValoreTotale:
                v = ValoreTotale(m_c, k.codice);
                break;
        }
        EXPECT_EQ(v, QString::fromUtf16(k.valore));
    }
    m_layout->SoloIvaEsenteOk = true;
    EXPECT_EQ(ValoreTotale(m_c, 30), QString()) << "a taxed slot has no exemption text";
}

TEST_F(ServiziDocumentoTest, HeadingLinesOfTheFirmFillTheirTags)
{
    shell::statoNote().IntestazioneStudio[0] = u"Studio Bianchi"_s;
    shell::statoNote().IntestazioneStudio[7] = u"P.IVA 01234567890"_s;
    struct Caso {
        const char16_t* testo;
        const char16_t* valore;
    };
    const Caso casi[] = {
        {u"[RigaInd1]", u"Studio Bianchi"},
        {u"[RigaInd8] - [RigaInd1]", u"P.IVA 01234567890 - Studio Bianchi"},
        {u"[RigaInd2]", u""},
        {u"[RigaInd9]", u"[RigaInd9]"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.testo).toStdString());
        EXPECT_EQ(EspandiTestoLayout(m_c, QString::fromUtf16(k.testo)),
                  QString::fromUtf16(k.valore));
    }
    EXPECT_EQ(serviziDocumento().RigaIntestazione(0), QString());
    EXPECT_EQ(serviziDocumento().RigaIntestazione(9), QString());
}

TEST_F(ServiziDocumentoTest, InstalledHooksAreListedAsInstalled)
{
    for (const base::HookEntry& h : hooks()) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(h.installed, h.kind == base::HookKind::Installed);
    }
}

}  // namespace
