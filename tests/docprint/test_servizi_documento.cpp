/*
 * Checks the text a layout gets for a document's header, row, total, caption and tag values once
 * docprint::installa() has connected the printing code to the document store. The fixture saves a
 * four-row invoice through the store, reads it back into a cleared current document and totals it.
 * It then points a ContestoValori at the store's header, rows and parameters and at a layout the
 * fixture owns, and most tests read their values through that context. Tests that need archives
 * build small in-memory ones with archivioDiProva and elementoDiProva, and the bill-of-materials
 * tests write the KEY and DTT files that NomeFileDistinta names. Global state is reset in both
 * SetUp and TearDown, so each test may change it freely.
 */
#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/opzioni.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "cashbook/categorie.h"
#include "docprint/installa.h"
#include "docprint/parametri_documento.h"
#include "docprint/servizi_documento.h"
#include "docprint/tag_layout.h"
#include "docprint/valori_layout.h"
#include "docstore/archivio_doc.h"
#include "docstore/distinta_base.h"
#include "docstore/stato_documenti.h"
#include "docstore/totali_doc.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/tabella.h"
#include "shell/note.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Builds one row of the current document from its code, description, first quantity, price, VAT
// rate and first discount; the discount is 0 unless it is given.
docstore::ARTC rigaServizi(const QString& codice, const QString& descrizione, double qta,
                           double prezzo, double iva, double sconto = 0)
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

// An archive whose fields, 20 characters each, are the numbers given, in this order.
archive::RecArchivio* archivioDiProva(std::unique_ptr<archive::RecArchivio>& posto,
                                      archive::Tarchivio tipo, const QString& nome,
                                      std::initializer_list<std::pair<int, QString>> campi)
{
    // Replaces whatever descriptor the slot held; the caller's unique_ptr owns the archive and the
    // returned pointer only borrows it.
    posto = archive::CreaDescrittoreArchivio(tipo, nome);
    archive::RecArchivio* arc = posto.get();
    archive::AzzeraTabellaCampi(arc->DatiCampi);
    int pos = 0;
    for (const auto& [numero, nomeCampo] : campi) {
        // Positions start at 1, so the first pair takes slot 1; field k starts at 1 + (k - 1) *
        // 20, so the third field starts at 41.
        archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(++pos)];
        f.NomeCampo = nomeCampo;
        f.InizioCampo = 1 + (pos - 1) * 20;
        f.LunghCampo = 20;
        // Maps the field's own number to its position, which is how ScriviCampoNum finds it: field
        // 79 given third lands at position 3.
        arc->DAT.CorrCampiDef3[std::size_t(numero)] = pos;
    }
    // Arita, the field count, sizes each element's record in elementoDiProva to Arita * 20
    // characters.
    arc->Arita = pos;
    return arc;
}

archive::ELEM* elementoDiProva(archive::RecArchivio& arc, int codiceInt,
                               std::initializer_list<std::pair<int, QString>> campi)
{
    // The list is circular from PE, so the walk stops at a null successor or at one that wraps
    // back to PE. That leaves ultimo at the last element, or null when the archive is empty.
    archive::ELEM* ultimo = arc.PE;
    while (ultimo && ultimo->Psucc && ultimo->Psucc != arc.PE)
        ultimo = ultimo->Psucc;
    archive::ELEM* e = archive::newElement(arc);
    // A blank record of the full width must exist before fields are written into it; fields that
    // are not named keep their spaces.
    e->STR_ELEM.s = QByteArray(arc.Arita * 20, ' ');
    e->CodiceInt = codiceInt;
    for (const auto& [numero, testo] : campi)
        archive::ScriviCampoNum(e->STR_ELEM, testo, &arc, numero);
    // Linking after the last element keeps the elements in the order of the calls.
    archive::linkAfter(arc, ultimo, e);
    return e;
}

// Encodes v as four little-endian bytes, lowest first, so le32(1) is 01 00 00 00.
QByteArray le32(std::int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// The values of a document saved to an archive and read back as the current document, through
// the routines docprint::installa() wires to the store.
class ServiziDocumentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // State is reset before the presenter and folders are set, so nothing from an earlier test
        // reaches them.
        platform::resetAllState();
        base::setPresenter(&m_rec);
        // The trailing slash matters because file names are appended straight to this folder.
        base::cartelle().CartellaParametri = m_dir.path() + u'/';
        // Connects the printing code to the store before the save and read below use it.
        installa();

        docstore::StatoDocumenti& s = docstore::stato();
        // The same type, year and number select the document for both SalvaDocumento and
        // LeggiDocumento below.
        s.TipoDocCorrente = 1;
        s.AnnoDocCorrente = 2024;
        s.LetNumDoc = 1;
        docstore::Rec_TestFatt2v& t = s.Testata.REC;
        // NUM_FATT 42 with CifreMinNumDoc 5 gives the 00042 that header code 9 expects.
        t.NUM_FATT = 42;
        t.DGG = 5;
        t.DMM = 3;
        t.DAA = 2024;
        t.DestFattNom1 = u"Rossi Srl"_s;
        t.NomeDoc = u"Fattura"_s;
        // Two due dates of 16,87 each; their sum, 33,74, equals the document total that the totals
        // test expects.
        t.sScadDoc = u"2|30/04/2024|16,87|31/05/2024|16,87|"_s;
        t.RISPOSTE3[0] = u"Bonifico"_s;
        t.DOMANDE3[0] = u"Pagamento"_s;
        (void)docstore::AccodaArtc(s.Righe, rigaServizi(u"A1"_s, u"Viti"_s, 2, 10, 22));
        (void)docstore::AccodaArtc(s.Righe, rigaServizi(u"B2"_s, u"Dadi"_s, 1, 5.5, 22, 10));
        (void)docstore::AccodaArtc(s.Righe, rigaServizi(u"*QTA"_s, u"Subtotale"_s, 0, 0, 22));
        (void)docstore::AccodaArtc(s.Righe, rigaServizi(u"C3"_s, u"Libri"_s, 3, 1, 10));
        // The first document of the year: its three archive files are created on request.
        m_rec.answers = {1, 1, 1};
        // Saving must succeed, or every test below would read an empty document.
        ASSERT_TRUE(docstore::SalvaDocumento(true));
        // Messages from the save are dropped so that tests checking the presenter see only their
        // own.
        m_rec.entries.clear();

        // Read back into a cleared current document, then totalled as printing does.
        s.Testata = {};
        s.Righe.clear();
        ASSERT_TRUE(docstore::LeggiDocumento());
        // All four rows come back, including the *QTA row.
        ASSERT_EQ(s.Righe.size(), 4u);
        // Totals are computed on the reread rows, so the totals test checks what was stored.
        ASSERT_TRUE(docstore::CalcolaTotaliDoc());
        s.ParametriDoc.NumerazioneAlfaOk = false;
        // Subtotals on and the * prefix make *QTA a special row that closes the running quantity,
        // shown as 3 (2 + 1) on row 3.
        s.ParametriDoc.SubtotaliRigheOk = true;
        s.ParametriDoc.PrefissoRigaSpeciale = u"*"_s;

        // Five minimum digits, plus the year and the series, make the number read 00042/2024/A.
        m_layout->CifreMinNumDoc = 5;
        m_layout->StampaAnnoOk = true;
        m_layout->StampaSerieOk = true;
        m_c.TipoDocCorrente = s.TipoDocCorrente;
        m_c.Testata = &s.Testata.REC;
        m_c.righe = &s.Righe;
        // The layout lives in the fixture's unique_ptr, so this pointer stays valid for the whole
        // test.
        m_c.layout = m_layout.get();
        m_c.parametri = &s.ParametriDoc;
        m_c.servizi = &serviziDocumento();
        // Runs last, once every pointer of the context has been set.
        IniziaValoriDettaglio(m_c);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    // Returns the n-th row counting from 1; n must lie between 1 and the number of rows.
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
    // Code 15 joins each due date to its amount with " - " and ends each pair with ";"; code 42
    // keeps only the dates; code 43 is empty for this document.
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        EXPECT_EQ(ValoreTestata(m_c, k.codice), QString::fromUtf16(k.valore));
    }
    // Reading header values must show no message.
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
    // Expected amounts: row 1 is 2 x 10,00 = 20,00; row 2 is 5,50 less 10% = 4,95; row 4 is 3 x
    // 1,00, which code 20 shows with its 10% tax as 3,30.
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
    // Worked totals: 20,00 + 4,95 = 24,95 taxed at 22% gives 5,49; row 4's 3,00 at 10% gives 0,30.
    // Then 27,95 and 5,79 add the two groups, and 33,74 is their sum.
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        EXPECT_EQ(ValoreTotale(m_c, k.codice), QString::fromUtf16(k.valore));
    }
}

TEST_F(ServiziDocumentoTest, DefaultValuesFollowTheCurrentTypesDatumNames)
{
    // parametriCorrenti() is the shared set the services change, so the test edits it before the
    // call and reads it afterwards.
    ParametriDocumento& p = parametriCorrenti();
    p.doc.NomiDatiAggDoc[0] = u"Pagamento"_s;
    p.DidascalieDatiAgg[1] = u"senza nome"_s;
    const ServiziDocumento& s = serviziDocumento();
    // The first call reports a change: the datum named Pagamento gets the caption Condizioni di
    // Pagamento, and the caption "senza nome" of datum 1 is cleared.
    EXPECT_TRUE(s.DefaultCampiAggiuntivi(true));
    EXPECT_EQ(p.DidascalieDatiAgg[0], u"Condizioni di Pagamento"_s);
    EXPECT_EQ(p.DidascalieDatiAgg[1], QString());
    EXPECT_FALSE(s.DefaultCampiAggiuntivi(true)) << "nothing left to change";
}

// The VAT lookup table of the articles' field 5, the packages setting and the charge labels,
// as the values and captions of a layout show them.
TEST_F(ServiziDocumentoTest, VatPackagesAndChargeValuesGoThroughTheStoresHelpers)
{
    // IVA.tab is written in this folder, where the lookup through the field's table name reads it.
    base::cartelle().CartellaArchivi = m_dir.path() + u'/';
    archive::statoArchivi().ArchArticoli =
        archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
    archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
    archive::AzzeraTabellaCampi(arc->DatiCampi);
    // A single field of 6 characters at position 1, bound to table IVA and mapped from field
    // number 5.
    arc->DatiCampi[1].InizioCampo = 1;
    arc->DatiCampi[1].LunghCampo = 6;
    arc->DatiCampi[1].NFTAB = u"IVA"_s;
    arc->DAT.CorrCampiDef3[5] = 1;
    arc->Arita = 1;
    // Lines come in pairs of code and description. Code 4 shows the bracketed part of the second
    // description, and code 31 shows the text after it.
    ASSERT_TRUE(platform::writeTextLines(
        m_dir.path() + u"/IVA.tab"_s,
        {u"22"_s, u"Aliquota ordinaria"_s, u"10"_s, u"[N2.1] Ridotta art. 7"_s}));
    // The cached table is emptied so that the file just written is read.
    report::cacheIva() = {};

    auto righe = docstore::stato().Righe.begin();
    // Packages of 2,04 and 1 total 3,04; for an order, codes 16 and 19 print 2 and 3 instead.
    righe->REC.Ncolli = 2.04;
    (++righe)->REC.Ncolli = 1;
    // The names separated by | become captions 20 and 22, while 24 shows Spese bolli.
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
        // Each case sets both the option and the store's document type, so order and non-order
        // cases can follow each other in any sequence.
        base::impostazioni().OpzioneSys175 = k.ordine ? 1 : 0;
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
    // With SoloIvaEsenteOk on, the taxed 22% slot no longer shows its description.
    m_layout->SoloIvaEsenteOk = true;
    EXPECT_EQ(ValoreTotale(m_c, 30), QString()) << "a taxed slot has no exemption text";
}

TEST_F(ServiziDocumentoTest, HeadingLinesOfTheFirmFillTheirTags)
{
    // Slot 0 feeds [RigaInd1] and slot 7 feeds [RigaInd8]; slots left empty expand to nothing.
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
    // [RigaInd9] lies past the eight lines and is left as written.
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
    // Every listed hook must report installed exactly when its kind is Installed, in both
    // directions.
    for (const base::HookEntry& h : hooks()) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(h.installed, h.kind == base::HookKind::Installed);
    }
}

// The row tags of a bill of materials and the customer's fields, over fixture archives and a
// fixture bill, through the hooks docprint::installa() fills.
TEST_F(ServiziDocumentoTest, BillOfMaterialsAndCustomerTagsReadTheArchives)
{
    // Articles get fields 1, 3 and 79 at positions 1 to 3; only V1 has a text in field 79.
    archive::StatoArchivi& a = archive::statoArchivi();
    archive::RecArchivio* articoli =
        archivioDiProva(a.ArchArticoli, archive::AArticoli78, u"ARTICOLI"_s,
                        {{1, u"Codice"_s}, {3, u"Descrizione"_s}, {79, u"Descrizione Breve"_s}});
    articoli->NUMARCH = 3;
    elementoDiProva(*articoli, 1, {{1, u"A1"_s}, {3, u"Viti assortite"_s}});
    elementoDiProva(*articoli, 2, {{1, u"V1"_s}, {3, u"Vite 3x20"_s}, {79, u"Vite corta"_s}});
    elementoDiProva(*articoli, 3, {{1, u"V2"_s}, {3, u"Vite 3x50"_s}});
    // Customers get positions 1 Codice, 2 Ragione sociale, 3 Zona and 4 Note, which the [ANn] tags
    // and NomeAnagrafica index.
    archive::RecArchivio* clienti = archivioDiProva(
        a.ArchClienti, archive::AClienti7, u"CLIENTI"_s,
        {{1, u"Codice"_s}, {2, u"Ragione sociale"_s}, {22, u"Zona"_s}, {5, u"Note"_s}});
    elementoDiProva(*clienti, 6, {{2, u"Altri Spa"_s}});
    elementoDiProva(*clienti, 7, {{2, u"Rossi Srl"_s}, {22, u"5"_s}, {5, u"Paga 30 // nota"_s}});
    // The document's customer is element 7, so Altri Spa must never show.
    docstore::stato().Testata.REC.NOMECLIFATT = 7;

    // The bill of A1 (internal code 1): component kind 1 is V1, kind 2 is V2.
    auto linea = [](std::int32_t successiva, const QString& codice, int tipoPdp) {
        // With recArticolo at -1 the line has no record link, so its component is found by code;
        // successiva chains to the next line.
        docstore::RigaDistintaFile r;
        r.successiva = successiva;
        r.recArticolo = -1;
        r.Rec.CodArt = codice;
        r.Rec.TipoPdp = std::uint8_t(tipoPdp);
        return docstore::ScriviRecDistinta(r);
    };
    // Together with DTT below, this is the bill described above; each le32 value is a 32-bit
    // little-endian integer.
    testsupport::writeBytes(docstore::NomeFileDistinta(u"KEY"_s), le32(0) + le32(1));
    testsupport::writeBytes(
        docstore::NomeFileDistinta(u"DTT"_s),
        QByteArray(300, '\0') + linea(2, u"V1"_s, 1) + linea(docstore::NessunRecord, u"V2"_s, 2));

    struct Caso {
        ChiaveTag chiave;
        int riga;  // 0: no row
        const char16_t* testo;
        const char16_t* atteso;
    };
    const Caso casi[] = {
        // Field 79 when it holds a text, else the description; nothing for a missing kind.
        {ChiaveTag::DB, 1, u"[DB1] e [DB2] e [DB3]", u"Vite corta e Vite 3x50 e"},
        {ChiaveTag::DB, 2, u"Distinta: [DB1]", u"Distinta:"},  // B2 is not in the archive
        {ChiaveTag::DB, 0, u"[DB1]", u""},
        // Raw text by field position: the note stays whole.
        {ChiaveTag::AN, 1, u"[AN2] ([AN4])", u"Rossi Srl (Paga 30 // nota)"},
        {ChiaveTag::AN, 1, u"[AN3]|[AN9]", u"5|"},
    };
    // [DB2] on row 1 falls back to V2's description, [DB3] has no kind 3 and becomes empty, and no
    // space is left before an empty tag.
    for (const Caso& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.testo).toStdString());
        EXPECT_EQ(SostituisciTag(m_c, k.chiave, k.riga ? rigaN(k.riga) : nullptr,
                                 QString::fromUtf16(k.testo)),
                  QString::fromUtf16(k.atteso));
    }
    // EspandiTestoLayout fills [ANn] tags as well.
    EXPECT_EQ(EspandiTestoLayout(m_c, u"Cliente: [AN2]"_s), u"Cliente: Rossi Srl"_s);

    // Customer fields of a layout: the field's name as caption, the text before "//", and
    // the zone's category by TipoCategorie.
    cashbook::statoCategorie().Voci[0][5] = u"Nord"_s;
    struct Campo {
        int tipoCategorie;
        int n;
        const char16_t* nome;
        const char16_t* valore;
    };
    const Campo campi[] = {
        {0, 2, u"Ragione sociale", u"Rossi Srl"},
        {0, 4, u"Note", u"Paga 30"},
        {0, 3, u"Zona", u"5"},
        {1, 3, u"Zona", u"Nord"},
        {2, 3, u"Zona", u"5-Nord"},
        {2, 9, u"", u""},
    };
    // With TipoCategorie 0 the zone shows its raw 5, with 1 its category Nord from Voci[0][5], and
    // with 2 both joined by "-". Position 9 has no field, so its name and value are empty.
    for (const Campo& k : campi) {
        SCOPED_TRACE(k.n * 10 + k.tipoCategorie);
        m_layout->TipoCategorie = k.tipoCategorie;
        EXPECT_EQ(NomeAnagrafica(m_c, k.n), QString::fromUtf16(k.nome));
        EXPECT_EQ(ValoreAnagrafica(m_c, k.n), QString::fromUtf16(k.valore));
    }

    // A purchase document reads the suppliers' archive, which is not loaded.
    m_c.TipoDocCorrente = 5;
    // Both calls give empty text rather than reading the customers archive, which still holds
    // Rossi Srl.
    EXPECT_EQ(SostituisciTag(m_c, ChiaveTag::AN, nullptr, u"[AN2]"_s), QString());
    EXPECT_EQ(NomeAnagrafica(m_c, 2), QString());
}

// A component line whose record finds no article is looked up by its code as a row's code
// is: a number without its leading zeros, in any case.
TEST_F(ServiziDocumentoTest, Issue100_AComponentIsFoundByItsCodeWithoutLeadingZeros)
{
    archive::StatoArchivi& a = archive::statoArchivi();
    archive::RecArchivio* articoli =
        archivioDiProva(a.ArchArticoli, archive::AArticoli78, u"ARTICOLI"_s,
                        {{1, u"Codice"_s}, {3, u"Descrizione"_s}, {79, u"Descrizione Breve"_s}});
    articoli->NUMARCH = 3;
    elementoDiProva(*articoli, 1, {{1, u"A1"_s}, {3, u"Viti assortite"_s}});
    // Each code serves one rule: 12 for a numeric match, DADO-M4 for case, and 0012X for a text
    // code that starts with zeros.
    elementoDiProva(*articoli, 2, {{1, u"12"_s}, {3, u"Vite 3x20"_s}, {79, u"Vite corta"_s}});
    elementoDiProva(*articoli, 3, {{1, u"DADO-M4"_s}, {3, u"Dado M4"_s}});
    elementoDiProva(*articoli, 4, {{1, u"0012X"_s}, {3, u"Rondella"_s}});

    struct Caso {
        const char16_t* codice;
        const char16_t* atteso;
    };
    const Caso casi[] = {
        {u"0012", u"Vite corta"}, {u" 012 ", u"Vite corta"},
        {u"12", u"Vite corta"},   {u"dado-m4", u"Dado M4"},
        {u"012X", u""},           {u"0013", u""},
    };
    // 0012, " 012 " and 12 all reach code 12 after trimming and dropping leading zeros. 012X is
    // not a number, so it stays as written and misses 0012X, and 0013 matches nothing.
    for (const Caso& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.codice).toStdString());
        docstore::RigaDistintaFile r;
        r.successiva = docstore::NessunRecord;
        r.recArticolo = -1;
        r.Rec.CodArt = QString::fromUtf16(k.codice);
        r.Rec.TipoPdp = 1;
        // Both files are rewritten for each case, so the single line always carries this case's
        // code.
        testsupport::writeBytes(docstore::NomeFileDistinta(u"KEY"_s), le32(0) + le32(1));
        testsupport::writeBytes(docstore::NomeFileDistinta(u"DTT"_s),
                                QByteArray(300, '\0') + docstore::ScriviRecDistinta(r));
        EXPECT_EQ(SostituisciTag(m_c, ChiaveTag::DB, rigaN(1), u"[DB1]"_s),
                  QString::fromUtf16(k.atteso));
    }
}

// Captions that follow the user's names: the articles' element name and the additional
// columns; article fields with the category rule.
TEST_F(ServiziDocumentoTest, CaptionsFollowTheArchivesNames)
{
    struct Caso {
        bool totale;
        int codice;
        const char16_t* nome;
    };
    const Caso senzaNomi[] = {
        {false, 1, u"Codice Articolo"},       {false, 2, u"Descrizione Articolo"},
        {false, 32, u"Colonna aggiuntiva 1"}, {false, 50, u"Colonna aggiuntiva 12"},
        {true, 50, u"Tot. \"C1\""},           {true, 61, u"Tot. \"C12\""},
    };
    auto verifica = [this](const Caso& k) {
        SCOPED_TRACE(k.codice);
        EXPECT_EQ(k.totale ? NomeTotale(m_c, k.codice) : NomeDettaglio(m_c, k.codice),
                  QString::fromUtf16(k.nome));
    };
    // With no articles archive, the captions use the default element name and numbered columns.
    for (const Caso& k : senzaNomi)
        verifica(k);

    archive::StatoArchivi& a = archive::statoArchivi();
    archive::RecArchivio* articoli = archivioDiProva(
        a.ArchArticoli, archive::AArticoli78, u"ARTICOLI"_s,
        {{1, u"Codice"_s}, {3, u"Descrizione"_s}, {17, u"Reparto"_s}, {40, u"Note"_s}});
    // NomeElemento1s takes the place of Articolo in the code and description captions,
    // capitalised.
    articoli->DAT.NomeElemento1s = u"prodotto"_s;
    articoli->DAT.TipoArchArticoliOk = true;
    // Only columns 1, 7 and 12 get names, and the rest keep the numbered default. In these cases,
    // detail codes 32 to 37 and 45 to 50 carry columns 1 to 6 and 7 to 12, and total codes 50 to
    // 61 carry columns 1 to 12.
    auto& colonne = archive::statoOpzioniArchivi().NomiColonneAggiuntive;
    colonne[1] = u"Lotto"_s;
    colonne[7] = u"Colore"_s;
    colonne[12] = u"Scadenza"_s;
    const Caso conNomi[] = {
        {false, 1, u"Codice Prodotto"},
        {false, 2, u"Descrizione Prodotto"},
        {false, 32, u"C1-Lotto"},
        {false, 33, u"Colonna aggiuntiva 2"},
        {false, 37, u"Colonna aggiuntiva 6"},
        {false, 45, u"C7-Colore"},
        {false, 50, u"C12-Scadenza"},
        {true, 50, u"Tot. \"Lotto\""},
        {true, 51, u"Tot. \"C2\""},
        {true, 61, u"Tot. \"Scadenza\""},
    };
    for (const Caso& k : conNomi)
        verifica(k);

    // Looks captions up by field number; 99 is not among the fields given, so its caption is
    // empty.
    EXPECT_EQ(NomeCampoArticolo(17), u"Reparto"_s);
    EXPECT_EQ(NomeCampoArticolo(3), u"Descrizione"_s);
    EXPECT_EQ(NomeCampoArticolo(99), QString());

    // Voci[3][12] is named. Field 17 is read as a category and field 3 is not, while field 40
    // keeps only its trimmed text before //.
    cashbook::statoCategorie().Voci[3][12] = u"Ferramenta"_s;
    struct Campo {
        int tipoCategorie;
        int n;
        const char16_t* testo;
        const char16_t* valore;
    };
    const Campo campi[] = {
        {0, 17, u"12", u"12"},
        {1, 17, u"12", u"Ferramenta"},
        {2, 17, u"12", u"12-Ferramenta"},
        {1, 17, u"13", u"Cat. 13"},
        {2, 17, u"13", u"Cat. 13"},
        {1, 17, u"1001", u"1001"},
        {1, 17, u"abc", u"abc"},
        {1, 3, u"12", u"12"},  // not a category field
        {1, 40, u" Fragile // interno", u"Fragile"},
    };
    // Code 13 has no name and shows Cat. 13 in both modes that name categories; 1001 and abc come
    // back unchanged.
    for (const Campo& k : campi) {
        SCOPED_TRACE(QString::fromUtf16(k.testo).toStdString());
        m_layout->TipoCategorie = k.tipoCategorie;
        EXPECT_EQ(ValoreCampoArticolo(m_c, k.n, QString::fromUtf16(k.testo)),
                  QString::fromUtf16(k.valore));
    }
}

}  // namespace
