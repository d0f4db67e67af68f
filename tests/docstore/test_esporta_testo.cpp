/*
 * Tests the text export for an accounting import: EsportaTestoDoc turns one document into
 * tab-terminated lines in the two buffers of a TestoCoppie, a main line plus one per VAT rate in
 * documenti and a registry line in anagrafiche only for a customer key not yet exported, while
 * StatoEsportazione collects the report of positions and the keys already written.
 * EsportaTestoDocumenti writes both buffers to the given file and to the same name prefixed
 * "Anagraf_", and EsportaTestoArchivio reads a range of positions from the archive, which it
 * cannot do while another process holds the archive lock, and writes the same bytes.
 * AnnotaEsportazione builds the report, EtichettaCodiceConto names the entries whose values feed
 * the lines, and the fixture saves documents into a temporary archive with a recording presenter.
 * The failure cases check that nothing is noted and that files already on disk keep their bytes.
 */
#include "base/presenter.h"
#include "docstore/archivio_doc.h"
#include "docstore/esporta_testo.h"
#include "docstore/file_documento.h"
#include "platform/file_lock.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using namespace docstore;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

/// One line of n tab-terminated fields, the given ones filled, as the import layout has it.
QByteArray riga(int campi, const std::map<int, const char*>& valori)
{
    // Fields are numbered from 1; each map value goes into its field, every field ends with a tab
    // and the line with CR LF; keys outside 1..campi are ignored.
    QByteArray r;
    for (int i = 1; i <= campi; ++i) {
        if (auto v = valori.find(i); v != valori.end())
            r += v->second;
        r += '\t';
    }
    return r + "\r\n";
}

// Sample sale (tipo 1) with two VAT rates and one row whose numbers agree: 1000 at 22 % gives 220
// and 100,50 under code 104 gives 4,02, so TOT_IMPOSTA is 224,02 and TOT_FATTURA 1000 + 100,50 +
// 224,02 = 1324,52.
DocumentoDaEsportare fatturaRossi()
{
    DocumentoDaEsportare d;
    d.tipo = 1;
    Rec_TestFatt2v& t = d.testata;
    t.NUM_FATT = 7;
    t.DGG = 3;
    t.DMM = 4;
    t.DAA = 2024;
    t.RgG = 5;
    t.RgM = 4;
    t.RgA = 2024;
    t.DestFattNom1 = u"Rossi Mario"_s;
    t.DestFattNom2 = u"srl"_s;
    t.DestFattInd = u"Via Roma 1"_s;
    t.DestFattCit = u"Milano"_s;
    t.Prov = u"MI"_s;
    t.Cap = u"20100"_s;
    t.PartitaIva = u"01234567890"_s;
    // The blank inside the second amount is dropped: the main line writes "610,00".
    t.sScadDoc = u"2|30/04/2024|610,00|31/05/2024|610, 00"_s;
    t.TOTALI_IMP = {1000, 100.5, 0, 0};
    t.ALQ_IVA = {22, 104, 0, 0};
    t.TOT_IMPOSTA = 224.02;
    t.TOT_FATTURA = 1324.52;
    // The five entries land, as the expected lines show, in main-line fields 36 and 37, in field
    // 36 of the VAT lines as counter accounts, in registry field 1, and as kind and nature in
    // registry fields 6 and 18.
    t.RISPOSTE3[0] = u"C100"_s;
    t.RISPOSTE3[1] = u"N55"_s;
    t.RISPOSTE3[2] = u"100$200"_s;
    t.RISPOSTE3[3] = u"CL7"_s;
    t.RISPOSTE3[4] = u"1$2"_s;
    ARTC a;
    a.REC.CodArt = u"A1"_s;
    a.REC.QTA1 = 1;
    a.REC.PRZ = 1000;
    AccodaArtc(d.righe, a);
    return d;
}

// Every export test here uses these parameters, so the expected lines differ only through the
// document.
ParametriEsportazioneTesto parametri()
{
    ParametriEsportazioneTesto p;
    p.DatiAggiuntiviExport = u"1|2|3|4|5"_s;
    return p;
}

TEST(AnnotaEsportazione, NotesPositionsThenElidesAndClosesWithTheLast)
{
    StatoEsportazione s;
    // Each call adds its position to the report, joined by " - ", and records it as the last
    // position exported.
    for (int pos : {5, 6, 7})
        AnnotaEsportazione(s, pos, false);
    // Issue 108: "5 -6 -7" read as minus signs; the hyphen stands between blanks.
    EXPECT_EQ(s.ReportEsportazione, u"5 - 6 - 7"_s);
    EXPECT_EQ(s.UltimaPosizioneEsportata, 7);
    // Closing with true takes the last noted position, not the 0 passed in, and appends it only
    // when the report was cut short with " ...".
    AnnotaEsportazione(s, 0, true);
    EXPECT_EQ(s.ReportEsportazione, u"5 - 6 - 7"_s) << "no \" ...\": closing adds nothing";

    StatoEsportazione lungo;
    for (int pos = 1; pos <= 30; ++pos)
        AnnotaEsportazione(lungo, pos, false);
    // 1..12 bring the report to 45 characters; 13 adds " ..." and the rest nothing.
    EXPECT_EQ(lungo.ReportEsportazione, u"1 - 2 - 3 - 4 - 5 - 6 - 7 - 8 - 9 - 10 - 11 - 12 ..."_s);
    EXPECT_EQ(lungo.UltimaPosizioneEsportata, 30);
    AnnotaEsportazione(lungo, 0, true);
    EXPECT_EQ(lungo.ReportEsportazione,
              u"1 - 2 - 3 - 4 - 5 - 6 - 7 - 8 - 9 - 10 - 11 - 12 ... 30"_s);

    StatoEsportazione migliaia;
    AnnotaEsportazione(migliaia, 12345, false);
    EXPECT_EQ(migliaia.ReportEsportazione, u"12 345"_s) << "thousands separator of the settings";
}

TEST(EtichettaCodiceConto, LabelsTheFiveItemsOnly)
{
    // Items 1 to 5 label the RISPOSTE3 entries 0 to 4, as the refusal message for the kind and
    // nature entry shows; 0 and 6 lie outside and give an empty label.
    EXPECT_EQ(EtichettaCodiceConto(1), u"Cod. Conto Cliente/Forn."_s);
    EXPECT_EQ(EtichettaCodiceConto(3), u"Conti contropartita separati da $"_s);
    EXPECT_EQ(EtichettaCodiceConto(5), u"Tipologia $ Natura Cliente/Forn."_s);
    EXPECT_TRUE(EtichettaCodiceConto(0).isEmpty());
    EXPECT_TRUE(EtichettaCodiceConto(6).isEmpty());
}

TEST(TestataValida, AnEmptySlotIsNotValid)
{
    FileRec_TestFatt2v t;
    // Stato2 'A' marks a slot that is rejected and 'N' one that is accepted.
    t.Stato2 = u'A';
    EXPECT_FALSE(TestataValida(t));
    t.Stato2 = u'N';
    EXPECT_TRUE(TestataValida(t));
}

TEST(EsportaTestoDoc, MainVatAndRegistryLinesOfOneDocument)
{
    StatoEsportazione s;
    TestoCoppie out;
    DocumentoDaEsportare d = fatturaRossi();
    d.posizione = 4;
    // The second argument, 1, is the progressive written into field 1 of every line; position 4
    // goes only into the report.
    ASSERT_TRUE(EsportaTestoDoc(d, 1, parametri(), s, out));

    // On the main line field 2 counts the lines within the document, field 3 reads "V05" for this
    // sale, fields 10 and 20 hold the number padded to two digits, field 21 the instalment pairs
    // without their count, field 38 the VAT number and field 40 the total; each VAT line carries
    // "2" in field 35, a counter account in 36, and taxable amount, tax and rate in 40, 41 and 45.
    const QByteArray atteso = riga(55, {{1, "1"},
                                        {2, "1"},
                                        {3, "V05"},
                                        {4, "0"},
                                        {5, "0"},
                                        {6, "05/04/2024"},
                                        {9, "03/04/2024"},
                                        {10, "07"},
                                        {12, "Fattura emessa"},
                                        {14, "0"},
                                        {19, "0"},
                                        {20, "07|2024"},
                                        {21, "30/04/2024|610,00|31/05/2024|610,00"},
                                        {23, "V1"},
                                        {35, "0"},
                                        {36, "C100"},
                                        {37, "N55"},
                                        {38, "01234567890"},
                                        {40, "1324,52"}}) +
                              riga(55, {{1, "1"},
                                        {2, "2"},
                                        {3, "V05"},
                                        {6, "05/04/2024"},
                                        {35, "2"},
                                        {36, "100"},
                                        {40, "1000"},
                                        {41, "220"},
                                        {45, "22"}}) +
                              // Code 104 is 4 %: 100,50 x 4 / 100, not x 104.
                              riga(55, {{1, "1"},
                                        {2, "3"},
                                        {3, "V05"},
                                        {6, "05/04/2024"},
                                        {35, "2"},
                                        {36, "200"},
                                        {40, "100,50"},
                                        {41, "4,02"},
                                        {45, "4"}});
    EXPECT_EQ(out.documenti, atteso);
    // One registry line because the key is new: kind 1 puts the two name parts in fields 7 and 8,
    // and nature 2 goes into field 18.
    EXPECT_EQ(out.anagrafiche, riga(56, {{1, "CL7"},
                                         {3, "0"},
                                         {4, "0"},
                                         {5, "0"},
                                         {6, "1"},
                                         {7, "Rossi Mario"},
                                         {8, "srl"},
                                         {18, "2"},
                                         {19, "Via Roma 1"},
                                         {21, "Milano"},
                                         {22, "MI"},
                                         {24, "20100"}}));
    EXPECT_EQ(s.ReportEsportazione, u"4"_s);
    // The key is the VAT number, kept between bars on both sides.
    EXPECT_EQ(s.ChiaviAnagrafeEsportate, u"|01234567890|"_s);
}

TEST(EsportaTestoDoc, CounterAccountsTakenInTurnOverFourVatLines)
{
    struct Caso {
        const char* voce;
        std::array<const char*, 4> attesi;
    };
    // The accounts split on $ are used in turn and wrap after the last one, so three accounts over
    // four VAT lines give 100, 200, 300, 100; a 13-digit entry is cut to its first 12 characters.
    const std::vector<Caso> casi = {
        {"100$200", {"100", "200", "100", "200"}},
        {"100", {"100", "100", "100", "100"}},
        {"100$200$300", {"100", "200", "300", "100"}},
        {"1234567890123", {"123456789012", "123456789012", "123456789012", "123456789012"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        DocumentoDaEsportare d = fatturaRossi();
        d.testata.RISPOSTE3[2] = QString::fromUtf8(c.voce);
        d.testata.TOTALI_IMP = {10, 20, 30, 40};
        d.testata.ALQ_IVA = {22, 10, 5, 4};
        StatoEsportazione s;
        TestoCoppie out;
        ASSERT_TRUE(EsportaTestoDoc(d, 1, parametri(), s, out));
        // Five CR LF lines split on '\n' give six pieces, the last one empty; index 35 of a tab
        // split is field 36.
        const QList<QByteArray> righe = out.documenti.split('\n');
        ASSERT_EQ(righe.size(), 6);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(righe[j + 1].split('\t').value(35), QByteArray(c.attesi[std::size_t(j)]));
    }
}

TEST(EsportaTestoDoc, TheRegistryKeyIgnoresOuterBlanksAndCase)
{
    StatoEsportazione s;
    TestoCoppie out;
    ASSERT_TRUE(EsportaTestoDoc(fatturaRossi(), 1, parametri(), s, out));
    const QByteArray una = out.anagrafiche;
    DocumentoDaEsportare d = fatturaRossi();
    // Blanks around the VAT number give the same key, so this call adds no registry line.
    d.testata.PartitaIva = u" 01234567890 "_s;
    ASSERT_TRUE(EsportaTestoDoc(d, 2, parametri(), s, out));
    d.testata.PartitaIva.clear();
    // Without a VAT number the key is the two name parts trimmed, upper-cased and joined ("ROSSI
    // MARIOSRL"); the fourth call repeats that key and adds nothing, leaving two registry lines.
    d.testata.DestFattNom1 = u" rossi mario"_s;
    d.testata.DestFattNom2 = u"SRL "_s;
    ASSERT_TRUE(EsportaTestoDoc(d, 3, parametri(), s, out));
    ASSERT_TRUE(EsportaTestoDoc(d, 4, parametri(), s, out));
    EXPECT_EQ(out.anagrafiche.count('\n'), 2);
    EXPECT_TRUE(out.anagrafiche.startsWith(una));
    EXPECT_EQ(s.ChiaviAnagrafeEsportate, u"|01234567890|ROSSI MARIOSRL|"_s);
}

TEST(EsportaTestoDoc, KindFourWritesTheCompanyNameAndVatNumber)
{
    DocumentoDaEsportare d = fatturaRossi();
    // Kind 4 writes the name parts joined by a blank into field 9 instead of fields 7 and 8, the
    // VAT number into field 16 and the tax code into field 2.
    d.testata.RISPOSTE3[4] = u"4$1"_s;
    d.testata.CodiceFisc = u"RSSMRA80A01F205X"_s;
    StatoEsportazione s;
    TestoCoppie out;
    ASSERT_TRUE(EsportaTestoDoc(d, 1, parametri(), s, out));
    EXPECT_EQ(out.anagrafiche, riga(56, {{1, "CL7"},
                                         {2, "RSSMRA80A01F205X"},
                                         {3, "0"},
                                         {4, "0"},
                                         {5, "0"},
                                         {6, "4"},
                                         {9, "Rossi Mario srl"},
                                         {16, "01234567890"},
                                         {18, "1"},
                                         {19, "Via Roma 1"},
                                         {21, "Milano"},
                                         {22, "MI"},
                                         {24, "20100"}}));
}

TEST(EsportaTestoDoc, PurchaseCreditNoteUnderSplitPaymentAndCashBasisVat)
{
    DocumentoDaEsportare d = fatturaRossi();
    // Purchase credit note: A05 and A1 replace V05 and V1, field 14 turns to "1" and the
    // withholding 200 goes into field 27; all taxable amounts are zero, so no VAT line follows,
    // and with the VAT number cleared the tax code fills field 38.
    d.tipo = 5;
    d.testata.NotaCreditoOk = true;
    d.testata.SplitPaymentOk = true;
    d.testata.TpIvaPerCassa = 1;
    d.testata.TotaleRitAcc = 200;
    d.testata.TOTALI_IMP = {0, 0, 0, 0};
    d.testata.sScadDoc.clear();
    d.testata.PartitaIva.clear();
    d.testata.CodiceFisc = u"RSSMRA80A01F205X"_s;
    StatoEsportazione s;
    TestoCoppie out;
    ASSERT_TRUE(EsportaTestoDoc(d, 3, parametri(), s, out));
    // The expected total 1748,54 equals TOT_FATTURA 1324,52 plus TOT_IMPOSTA 224,02 plus
    // TotaleRitAcc 200.
    EXPECT_EQ(out.documenti, riga(55, {{1, "3"},
                                       {2, "1"},
                                       {3, "A05"},
                                       {4, "0"},
                                       {5, "0"},
                                       {6, "05/04/2024"},
                                       {9, "03/04/2024"},
                                       {10, "07"},
                                       {12, "Nota di Credito su acquisti"},
                                       {14, "1"},
                                       {15, "0"},
                                       {19, "0"},
                                       {20, "07|2024"},
                                       {23, "A1"},
                                       {26, "V1"},
                                       {27, "200"},
                                       {35, "0"},
                                       {36, "C100"},
                                       {37, "N55"},
                                       {38, "RSSMRA80A01F205X"},
                                       {40, "1748,54"}}));
}

class EsportaTestoFile : public ::testing::Test {
protected:
    // Platform state is reset before the recording presenter is installed, and the archive is
    // rooted in the temporary directory; TearDown undoes both in reverse order.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_presenter);
        m_a = ArchivioDoc{1, 2024, 0, 1, m_dir.path() + u"/"_s};
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }
    // Saves the whole document at pos under a fixed key; the ASSERT only returns from this helper,
    // so the calling test goes on after a failed save.
    void salva(int pos, DocumentoDaEsportare d)
    {
        FileRec_TestFatt2v t;
        t.REC = d.testata;
        RecKeyDoc key;
        key.NOMECLIFATT = 10;
        const EsitoSalvataggio e =
            SalvaDocumento(m_a, pos, t, key, d.righe, ParteDoc::Tutto, true, m_imp);
        ASSERT_TRUE(e.esito.ok) << e.esito.message.toStdString();
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    ArchivioDoc m_a;
    ImpostazioniArchivio m_imp;
};

// Issue 109: a kind or nature of the registry line that was no number ("Società$2") was read as
// 0, and the line went out with the name fields of kind 0. The document is refused, naming it,
// and the run writes neither file.
TEST_F(EsportaTestoFile, Issue109_AKindOrNatureThatIsNoNumberRefusesTheDocument)
{
    struct Caso {
        const char* voce;
        const char* tipo;  ///< nullptr: refused
        const char* natura;
    };
    // Kind and nature must each be a whole number once trimmed; a missing part is written empty,
    // so "" gives two empty fields and "2$" an empty nature, while "4,5" and any letters refuse
    // the document.
    const std::vector<Caso> casi = {
        {"Società$2", nullptr, nullptr},
        {"4$x", nullptr, nullptr},
        {"4,5$1", nullptr, nullptr},
        {" 4 $ 1 ", "4", "1"},
        {"", "", ""},
        {"2$", "2", ""},
    };
    const QString percorso = m_dir.path() + u"/Export.txt"_s;
    const QString anagrafiche = m_dir.path() + u"/Anagraf_Export.txt"_s;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        // Both files are removed first, so a refused case can show that it created neither.
        QFile::remove(percorso);
        QFile::remove(anagrafiche);
        DocumentoDaEsportare d = fatturaRossi();
        d.posizione = 3;
        d.testata.RISPOSTE3[4] = QString::fromUtf8(c.voce);
        d.testata.PartitaIva = u"09876543210"_s;  // a new key: a registry line of its own
        StatoEsportazione s;
        const platform::Result r =
            EsportaTestoDocumenti({fatturaRossi(), d}, percorso, parametri(), s);
        if (!c.tipo) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message, u"Documento N.3: \"Tipologia $ Natura Cliente/Forn.\" vale \""_s +
                                     QString::fromUtf8(c.voce) +
                                     u"\", non due numeri separati da $"_s);
            EXPECT_FALSE(QFile::exists(percorso));
            EXPECT_FALSE(QFile::exists(anagrafiche));
            continue;
        }
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const QList<QByteArray> righe = readBytes(anagrafiche).split('\n');
        // Two registry lines plus the empty piece after the last LF; the second line belongs to
        // the altered document.
        ASSERT_EQ(righe.size(), 3);
        const QList<QByteArray> campi = righe[1].split('\t');
        ASSERT_GT(campi.size(), 18);
        EXPECT_EQ(campi[5], c.tipo);
        EXPECT_EQ(campi[17], c.natura);
    }
}

TEST_F(EsportaTestoFile, ARangeReadFromTheArchiveGivesBothFilesByteForByte)
{
    salva(1, fatturaRossi());
    DocumentoDaEsportare stessa = fatturaRossi();  // same VAT number: no second registry line
    stessa.testata.NUM_FATT = 8;
    stessa.testata.TOTALI_IMP = {50, 0, 0, 0};
    stessa.testata.TOT_FATTURA = 61;
    stessa.testata.sScadDoc.clear();
    salva(2, stessa);
    DocumentoDaEsportare codiceFiscale = fatturaRossi();  // a new key, upper-cased
    codiceFiscale.testata.NUM_FATT = 9;
    codiceFiscale.testata.PartitaIva.clear();
    codiceFiscale.testata.CodiceFisc = u"rssmra80a01f205x"_s;
    codiceFiscale.testata.TOTALI_IMP = {0, 0, 0, 0};
    codiceFiscale.testata.TOT_FATTURA = 0;
    codiceFiscale.testata.sScadDoc.clear();
    // Positions 3 and 5 stay empty, so reading 1..5 yields three documents.
    salva(4, codiceFiscale);

    std::vector<DocumentoDaEsportare> doc;
    ASSERT_TRUE(LeggiDocumentiDaEsportare(m_a, 1, 5, m_imp, doc).ok);
    ASSERT_EQ(doc.size(), 3u) << "position 3 and 5 are empty";

    const QString percorso = m_dir.path() + u"/Export.txt"_s;
    StatoEsportazione s;
    ASSERT_TRUE(EsportaTestoDocumenti(doc, percorso, parametri(), s).ok);

    // Field 1 numbers the documents 1, 2, 3 in export order, while the report lists the archive
    // positions 1, 2, 4.
    const QByteArray primo = riga(55, {{1, "1"},
                                       {2, "1"},
                                       {3, "V05"},
                                       {4, "0"},
                                       {5, "0"},
                                       {6, "05/04/2024"},
                                       {9, "03/04/2024"},
                                       {10, "07"},
                                       {12, "Fattura emessa"},
                                       {14, "0"},
                                       {19, "0"},
                                       {20, "07|2024"},
                                       {21, "30/04/2024|610,00|31/05/2024|610,00"},
                                       {23, "V1"},
                                       {35, "0"},
                                       {36, "C100"},
                                       {37, "N55"},
                                       {38, "01234567890"},
                                       {40, "1324,52"}}) +
                             riga(55, {{1, "1"},
                                       {2, "2"},
                                       {3, "V05"},
                                       {6, "05/04/2024"},
                                       {35, "2"},
                                       {36, "100"},
                                       {40, "1000"},
                                       {41, "220"},
                                       {45, "22"}}) +
                             riga(55, {{1, "1"},
                                       {2, "3"},
                                       {3, "V05"},
                                       {6, "05/04/2024"},
                                       {35, "2"},
                                       {36, "200"},
                                       {40, "100,50"},
                                       {41, "4,02"},
                                       {45, "4"}});
    // One VAT line, since 50 at 22 % gives 11; field 40 of the main line holds TOT_FATTURA 61.
    const QByteArray secondo = riga(55, {{1, "2"},
                                         {2, "1"},
                                         {3, "V05"},
                                         {4, "0"},
                                         {5, "0"},
                                         {6, "05/04/2024"},
                                         {9, "03/04/2024"},
                                         {10, "08"},
                                         {12, "Fattura emessa"},
                                         {14, "0"},
                                         {19, "0"},
                                         {20, "08|2024"},
                                         {23, "V1"},
                                         {35, "0"},
                                         {36, "C100"},
                                         {37, "N55"},
                                         {38, "01234567890"},
                                         {40, "61"}}) +
                               riga(55, {{1, "2"},
                                         {2, "2"},
                                         {3, "V05"},
                                         {6, "05/04/2024"},
                                         {35, "2"},
                                         {36, "100"},
                                         {40, "50"},
                                         {41, "11"},
                                         {45, "22"}});
    // No VAT lines, and a zero total leaves field 40 empty; field 38 keeps the tax code in lower
    // case while the key is upper-cased.
    const QByteArray terzo = riga(55, {{1, "3"},
                                       {2, "1"},
                                       {3, "V05"},
                                       {4, "0"},
                                       {5, "0"},
                                       {6, "05/04/2024"},
                                       {9, "03/04/2024"},
                                       {10, "09"},
                                       {12, "Fattura emessa"},
                                       {14, "0"},
                                       {19, "0"},
                                       {20, "09|2024"},
                                       {23, "V1"},
                                       {35, "0"},
                                       {36, "C100"},
                                       {37, "N55"},
                                       {38, "rssmra80a01f205x"}});
    EXPECT_EQ(readBytes(percorso), primo + secondo + terzo);
    // Two registry lines only, because the second document shares the first one's VAT number.
    EXPECT_EQ(readBytes(m_dir.path() + u"/Anagraf_Export.txt"_s),
              riga(56, {{1, "CL7"},
                        {3, "0"},
                        {4, "0"},
                        {5, "0"},
                        {6, "1"},
                        {7, "Rossi Mario"},
                        {8, "srl"},
                        {18, "2"},
                        {19, "Via Roma 1"},
                        {21, "Milano"},
                        {22, "MI"},
                        {24, "20100"}}) +
                  riga(56, {{1, "CL7"},
                            {2, "rssmra80a01f205x"},
                            {3, "0"},
                            {4, "0"},
                            {5, "0"},
                            {6, "1"},
                            {7, "Rossi Mario"},
                            {8, "srl"},
                            {18, "2"},
                            {19, "Via Roma 1"},
                            {21, "Milano"},
                            {22, "MI"},
                            {24, "20100"}}));
    EXPECT_EQ(s.ReportEsportazione, u"1 - 2 - 4"_s);
    EXPECT_EQ(s.ChiaviAnagrafeEsportate, u"|01234567890|RSSMRA80A01F205X|"_s);

    // Straight from the archive, headers only: the same bytes.
    const QString diretto = m_dir.path() + u"/Diretto.txt"_s;
    StatoEsportazione s2;
    // Reading the headers straight from the archive must give the same bytes, the same registry
    // file and the same report as reading the documents first.
    ASSERT_TRUE(EsportaTestoArchivio(m_a, 1, 5, m_imp, diretto, parametri(), s2).ok);
    EXPECT_EQ(readBytes(diretto), readBytes(percorso));
    EXPECT_EQ(readBytes(m_dir.path() + u"/Anagraf_Diretto.txt"_s),
              readBytes(m_dir.path() + u"/Anagraf_Export.txt"_s));
    EXPECT_EQ(s2.ReportEsportazione, u"1 - 2 - 4"_s);
}

TEST_F(EsportaTestoFile, AnArchiveLockedByAnotherWorkstationStopsTheExport)
{
    salva(1, fatturaRossi());
    const QString percorso = m_dir.path() + u"/Export.txt"_s;
    writeBytes(percorso, "vecchio export\r\n");
    const QString blocco = FileBloccoArchivio(m_a);
    // The child takes the archive lock and holds it; the lock is static so it outlives the lambda.
    testsupport::HeldChild scrittore([&] {
        static platform::FileLock lock(blocco);
        return lock.tryLock(0) == platform::FileLock::Outcome::Taken;
    });
    ASSERT_TRUE(scrittore.ready());
    // With the lock held elsewhere the export must fail with the busy message, leaving the old
    // file and the report untouched.
    m_imp.attesaBloccoMs = 100;
    StatoEsportazione s;
    const platform::Result r = EsportaTestoArchivio(m_a, 1, 5, m_imp, percorso, parametri(), s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u"Archivio documenti occupato"_s);
    EXPECT_EQ(readBytes(percorso), "vecchio export\r\n");
    EXPECT_TRUE(s.ReportEsportazione.isEmpty());
}

TEST_F(EsportaTestoFile, ADocumentWithoutKeyStillCreatesTheRegistryFile)
{
    DocumentoDaEsportare d = fatturaRossi();
    d.testata.PartitaIva.clear();
    // A blank name and no VAT number leave no key: the registry file is still created, but empty.
    d.testata.DestFattNom1 = u"  "_s;
    d.testata.DestFattNom2.clear();
    const QString percorso = m_dir.path() + u"/Solo.txt"_s;
    StatoEsportazione s;
    ASSERT_TRUE(EsportaTestoDocumenti({d}, percorso, parametri(), s).ok);
    EXPECT_FALSE(readBytes(percorso).isEmpty());
    ASSERT_TRUE(QFile::exists(m_dir.path() + u"/Anagraf_Solo.txt"_s));
    EXPECT_TRUE(readBytes(m_dir.path() + u"/Anagraf_Solo.txt"_s).isEmpty());
}

TEST_F(EsportaTestoFile, AFullDiskKeepsThePreviousFilesAndSaysSo)
{
    const QString percorso = m_dir.path() + u"/Export.txt"_s;
    const QString anagrafiche = m_dir.path() + u"/Anagraf_Export.txt"_s;
    writeBytes(percorso, "vecchio export\r\n");
    writeBytes(anagrafiche, "vecchie anagrafiche\r\n");
    // Fifty documents are exported in a child process that returns 0 only when the export fails
    // and notes no position, 1 on success and 2 otherwise.
    std::vector<DocumentoDaEsportare> doc(50, fatturaRossi());

    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray& report) {
            StatoEsportazione s;
            const platform::Result r = EsportaTestoDocumenti(doc, percorso, parametri(), s);
            report = r.message.toUtf8();
            return r.ok ? 1 : (s.ReportEsportazione.isEmpty() ? 0 : 2);
        },
        200);
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(esito.exitCode, 0) << "the failed export notes no document";
    EXPECT_TRUE(esito.report.startsWith("Impossibile scrivere il file " + percorso.toUtf8()))
        << esito.report.toStdString();
    EXPECT_EQ(readBytes(percorso), "vecchio export\r\n");
    EXPECT_EQ(readBytes(anagrafiche), "vecchie anagrafiche\r\n");
    // Only the two old files remain in the directory, so no temporary output is left after the
    // failure.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

}  // namespace
