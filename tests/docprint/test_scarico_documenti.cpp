// The stock step of a posting run over the settings the program reads from its files.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/file_a1r.h"
#include "archive/motore_record.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/impostazioni_sistema.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "docprint/parametri_documento.h"
#include "docprint/stampa_documenti.h"
#include "docstore/archivio_doc.h"
#include "docstore/movimenti_magazzino.h"
#include "documenti_fixture.h"
#include "platform/text_file.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

class ScaricoDocumenti : public docprinttest::DocumentiTest {
protected:
    /// Article A1 with its code, stock (22), sold quantity (34) and sold value (35).
    archive::RecArchivio* articoli()
    {
        // The Arc and Mag folders sit under the fixture's temporary directory, and the archive and
        // stock folders point at them, so every file a run writes stays inside that directory.
        const QString radice = m_dir.path() + u"/"_s;
        for (const char* sub : {"Arc", "Mag"})
            QDir().mkpath(radice + QString::fromLatin1(sub));
        base::cartelle().CartellaArchivi = radice + u"Arc/"_s;
        base::cartelle().CartellaMagazzino = radice + u"Mag/"_s;
        archive::statoArchivi().ArchArticoli =
            archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
        archive::RecArchivio* a = archive::statoArchivi().ArchArticoli.get();
        a->NUMARCH = 3;
        // The same 101 is passed to formatRecordFile below, so the descriptor and the record file
        // written to disk carry the same type.
        a->TP_ARC = 101;
        // The field table is cleared before the four fields are filled in, so no field from
        // another descriptor is left behind.
        archive::AzzeraTabellaCampi(a->DatiCampi);
        int pos = 0;
        int inizio = 1;
        // Each tuple is field number, length and numeric flag. Start offsets follow one another
        // from 1: field 1 takes 1 to 10, field 22 takes 11 to 22, field 34 takes 23 to 34 and
        // field 35 takes 35 to 46. That leaves inizio at 47.
        for (const auto& [numero, lunghezza, numerico] :
             {std::tuple{1, 10, 0}, std::tuple{22, 12, 1}, std::tuple{34, 12, 1},
              std::tuple{35, 12, 1}}) {
            // The pre-increment fills slots 1 to 4, so slot 0 of DatiCampi is never set here.
            archive::INF_CAMPI& f = a->DatiCampi[std::size_t(++pos)];
            f.NomeCampo = u"Campo "_s + QString::number(numero);
            f.InizioCampo = inizio;
            f.LunghCampo = lunghezza;
            f.NUMOK = numerico;
            f.ARRNM = numerico ? 12 : 0;
            // This records which slot holds each field number, for example 22 in slot 2. The
            // numeric writes and reads below refer to fields by that number.
            a->DAT.CorrCampiDef3[std::size_t(numero)] = pos;
            inizio += lunghezza;
        }
        // Arita is the number of fields defined, which is 4.
        a->Arita = pos;
        // The returned descriptor is ArchArticoli with one element, A1, whose stock (field 22)
        // starts at 10, so one unit sold leaves the 9 the tests expect. It also rebuilds the Arc
        // and Mag folders, so call it after salvaERileggiSys, which deletes Mag. The first case of
        // both settings tests depends on that order.
        archive::ELEM* e = archive::newElement(*a);
        // The record starts as 46 spaces (inizio - 1), the combined length of the four fields, so
        // each field can be written at its offset.
        e->STR_ELEM.s = QByteArray(inizio - 1, ' ');
        archive::ScriviCampoNum(e->STR_ELEM, u"A1"_s, a, 1);
        archive::ScriviCampoNum(e->STR_ELEM, u"10"_s, a, 22);
        e->CodiceInt = 11;
        // The element is linked after nullptr, and the tests read it back through a->PE.
        archive::linkAfter(*a, nullptr, e);
        // The article is also written to disk as one record with code 11 and kind 'R', so the
        // archive file matches the element in memory.
        writeBytes(archive::PercorsoArchivio(u"ARTICOLI"_s),
                   archive::formatRecordFile(101, {{e->CodiceInt, 'R', e->STR_ELEM.s}}));
        return a;
    }

    /// Saves the settings as "Dati Sistema" does, after imposta, and reads them back as the next
    /// start does; returns the lines of the saved file.
    QStringList salvaERileggiSys(const std::function<void(base::Impostazioni&)>& imposta)
    {
        // The system-data folder, the stock folder and the document archive are all removed. This
        // way no movement or invoice from an earlier case of the same loop is still there.
        QDir(base::cartelle().CartellaDatiSys).removeRecursively();
        QDir().mkpath(base::cartelle().CartellaDatiSys);
        QDir(m_dir.path() + u"/Mag"_s).removeRecursively();
        QFile::remove(docstore::NomeFileArchivioDoc(m_a, u"KEY"_s, false));
        // Defaults come first, so the saved file differs from a default one only in what imposta
        // sets.
        base::ImpostaDefaultSistema();
        imposta(base::impostazioni());
        EXPECT_TRUE(base::ScriviSys());
        QStringList righe;
        // The raw lines are returned so a test can check which line of the file a setting landed
        // on.
        EXPECT_TRUE(platform::readTextLines(base::PercorsoFileSys(), righe));
        // The settings are reset to defaults before LeggiSys, so whatever the test then checks in
        // impostazioni() must have come from the file.
        base::ImpostaDefaultSistema();
        // The test's folders stay where the fixture put them.
        const base::Cartelle cartelle = base::cartelle();
        base::LeggiSys();
        base::cartelle() = cartelle;
        return righe;
    }

    /// Posts invoice 1 to stock only, without questions.
    EsitoStampaDocumenti contabilizzaMagazzino()
    {
        base::statoMessaggi().RispostaAutomaticaOk = true;
        // Document parameters are reset so none set by an earlier case carry into this run.
        parametriCorrenti() = ParametriDocumento{};
        OpzioniLavoroStampa o = opzioni(1, 1);
        // Only the stock update is switched on; prima nota and scadenzario are both off.
        o.agg.primaNota = false;
        o.agg.scadenzario = false;
        o.agg.magazzino = true;
        o.agg.senzaConferma = true;
        return StampaAggiornaDocumenti(o);
    }

    /// Invoice 1 selling one article (A1 unless told) at 122, VAT 22 included or not, of the
    /// sub-kind given (10 deferred, 11 immediate).
    void fattura(const QString& codice = u"A1"_s, int sottotipo = 0)
    {
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = 1;
        t.ALFN_FATT2 = u"1"_s;
        t.NOMECLIFATT = 101;
        t.DGG = 1;
        t.DMM = 4;
        // The year 2024 matters: it is the year whose stock movement file the tests read.
        t.DAA = 2024;
        t.DestFattNom1 = u"Cliente1"_s;
        // The sub-kind goes into TipoDocForn2. The default 0 is neither deferred (10) nor
        // immediate (11).
        t.TipoDocForn2 = std::uint8_t(sottotipo);
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        // The key starts zeroed, and only the customer is copied into it from the header.
        key.NOMECLIFATT = t.NOMECLIFATT;
        docstore::RigheDoc righe(1);
        righe.front().REC.CodArt = codice;
        righe.front().REC.QTA1 = 1;
        // The price 122 and VAT rate 22 are chosen so that taking VAT out leaves 100 (122 / 1.22),
        // while leaving it in keeps 122.
        righe.front().REC.PRZ = 122;
        righe.front().REC.IVA3 = 22;
        docstore::ImpostazioniArchivio imp;
        // A short lock wait, so a document that stays locked fails the save quickly instead of
        // stalling the test.
        imp.attesaBloccoMs = 200;
        ASSERT_TRUE(docstore::SalvaDocumento(m_a, 1, testata, key, righe, docstore::ParteDoc::Tutto,
                                             true, imp)
                        .esito.ok);
    }
};

}  // namespace

TEST_F(ScaricoDocumenti, Issue87_SalesPricesWithVatIncludedInTheSettingsGoToStockWithoutIt)
{
    struct Caso {
        bool ivaInclusa;
        double valore;
    };
    // With VAT excluded, the stock value stays 122; with VAT included, it drops to 100.
    for (const Caso& k : {Caso{false, 122}, Caso{true, 100}}) {
        SCOPED_TRACE(k.ivaInclusa);
        // The setting lives on line 4.
        const QStringList righe =
            salvaERileggiSys([&](base::Impostazioni& s) { s.PrezziIvaInclusa1Ok = k.ivaInclusa; });
        ASSERT_GT(righe.size(), 4);
        // Index 3 is the file's fourth line. It holds "1" when the setting is on and is empty when
        // it is off.
        EXPECT_EQ(righe[3], k.ivaInclusa ? u"1"_s : QString());
        ASSERT_EQ(base::impostazioni().PrezziIvaInclusa1Ok, k.ivaInclusa);

        // The article is built only after the settings round trip, because that round trip removes
        // the stock folder.
        archive::RecArchivio* a = articoli();
        fattura();
        const EsitoStampaDocumenti esito = contabilizzaMagazzino();
        // On failure, the recorded messages are printed to show why the posting failed.
        ASSERT_EQ(esito.contabilizzati, 1) << m_rec.texts().join(u'\n').toStdString();

        const docstore::FileMovMag mov =
            docstore::LeggiFileMovMag(readBytes(docstore::NomeFileMovMag(2024, false)));
        ASSERT_TRUE(mov.esito.ok);
        // The test expects two movement records, and the second one carries the sold value.
        ASSERT_EQ(mov.record.size(), 2u);
        EXPECT_DOUBLE_EQ(mov.record[1].PnImporto, k.valore);
        const archive::ELEM* e = a->PE;
        ASSERT_NE(e, nullptr);
        // Field 35 accumulates the sold value, so it shows the same 122 or 100 as the movement.
        // Field 22 drops from 10 to 9.
        EXPECT_EQ(archive::TestoCampoNumTrim(e->STR_ELEM.s, a, 35),
                  base::FormattaNumero(12, false, k.valore).trimmed());
        EXPECT_EQ(archive::TestoCampoNumTrim(e->STR_ELEM.s, a, 22),
                  base::FormattaNumero(12, false, 9).trimmed());
    }
}

TEST_F(ScaricoDocumenti, Issue91_TheDefaultArticleCodeOfTheSettingsTakesRowsWithoutCodeToStock)
{
    struct Caso {
        QString codice;
        int giacenza;
        std::size_t movimenti;
    };
    // The invoice row has no article code. With an empty default, nothing reaches the article:
    // stock stays 10 and there is no A1 movement. With A1 as the default, the row is posted to A1:
    // stock is 9 and there is one movement.
    for (const Caso& k : {Caso{QString(), 10, 0u}, Caso{u"A1"_s, 9, 1u}}) {
        SCOPED_TRACE(k.codice.toStdString());
        // The stock-update text of the settings lives on line 362.
        const QStringList righe =
            salvaERileggiSys([&](base::Impostazioni& s) { s.OpzioneSys187 = k.codice; });
        ASSERT_GT(righe.size(), 362);
        EXPECT_EQ(righe[361], k.codice);
        ASSERT_EQ(base::impostazioni().OpzioneSys187, k.codice);

        archive::RecArchivio* a = articoli();
        fattura(QString());
        const EsitoStampaDocumenti esito = contabilizzaMagazzino();
        ASSERT_EQ(esito.contabilizzati, 1) << m_rec.texts().join(u'\n').toStdString();

        const archive::ELEM* e = a->PE;
        ASSERT_NE(e, nullptr);
        // The stock field is parsed back as a number before comparing, so padding or formatting of
        // the text does not matter.
        EXPECT_DOUBLE_EQ(base::TestoInNumero(archive::TestoCampoNumTrim(e->STR_ELEM.s, a, 22), 12),
                         k.giacenza);
        const docstore::FileMovMag mov =
            docstore::LeggiFileMovMag(readBytes(docstore::NomeFileMovMag(2024, false)));
        std::size_t articoloA1 = 0;
        // Codes are compared after trimming, and only movements for A1 are counted.
        for (const auto& m : mov.record)
            articoloA1 += m.CodArt3.trimmed() == u"A1"_s ? 1 : 0;
        EXPECT_EQ(articoloA1, k.movimenti);
    }
}

// Issue 99: a deferred invoice's stock step counted the sale and wrote the movements again,
// which the delivery notes it gathers had done; the stock follows the quantity setting.
TEST_F(ScaricoDocumenti, Issue99_ADeferredInvoiceCountsNoSaleAndWritesNoMovement)
{
    struct Caso {
        int sottotipo;
        double venduto;  ///< article field 34
        std::size_t movimenti;
    };
    // Sub-kinds 0 and 11 count one sale and write one movement. Sub-kind 10 counts no sale and
    // writes no movement. In all three cases the stock still falls to 9, as checked below.
    for (const Caso& k : {Caso{0, 1, 1u}, Caso{11, 1, 1u}, Caso{10, 0, 0u}}) {
        SCOPED_TRACE(k.sottotipo);
        // This test does not call salvaERileggiSys, so it clears the stock folder and the document
        // archive itself before each case.
        QDir(m_dir.path() + u"/Mag"_s).removeRecursively();
        QFile::remove(docstore::NomeFileArchivioDoc(m_a, u"KEY"_s, false));
        archive::RecArchivio* a = articoli();
        fattura(u"A1"_s, k.sottotipo);
        const EsitoStampaDocumenti esito = contabilizzaMagazzino();
        ASSERT_EQ(esito.contabilizzati, 1) << m_rec.texts().join(u'\n').toStdString();

        const archive::ELEM* e = a->PE;
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(archive::TestoCampoNumTrim(e->STR_ELEM.s, a, 22),
                  base::FormattaNumero(12, false, 9).trimmed());
        EXPECT_DOUBLE_EQ(base::TestoInNumero(archive::TestoCampoNumTrim(e->STR_ELEM.s, a, 34), 12),
                         k.venduto);
        const docstore::FileMovMag mov =
            docstore::LeggiFileMovMag(readBytes(docstore::NomeFileMovMag(2024, false)));
        std::size_t articoloA1 = 0;
        for (const auto& m : mov.record)
            articoloA1 += m.CodArt3.trimmed() == u"A1"_s ? 1 : 0;
        EXPECT_EQ(articoloA1, k.movimenti);
    }
}
