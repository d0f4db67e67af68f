/*
 * Tests the export parameter file and the document export run. One fixture loads the export grids
 * from a parameter file, or builds defaults when there is none. It saves them as CP1252 lines
 * joined by CRLF and turns them into the writers' settings. A second fixture stores four invoices
 * in an archive and runs EsportaDocumenti with recording writers or the default ones, checking
 * each call's file, mode and append flag, the end message, failures, syncs and the case of folder
 * names. The last tests cover XML creation, Filconad base names, the Filconad settings and the
 * layout index.
 */
#include "../docstore/esportazione_fixture.h"
#include "base/impostazioni.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/esporta_documenti.h"
#include "docstore/edi_corrente.h"
#include "docstore/edi_esportazione.h"
#include "docstore/tipi_documento.h"
#include "docstore/uscita_doc.h"
#include "mail/archivio_fe.h"
#include "platform/cp1252.h"
#include "platform/file_faults.h"
#include "platform/sync_batch.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;
using docstore::DocumentoEsportato;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Builds the context every load needs: document type 1, two series (A and B) that fill the series
// grid, and 33 datum names that the datum numbers in the DtExp grid are looked up in.
ContestoParametriExport contesto()
{
    ContestoParametriExport c;
    c.tipo = 1;
    c.serie = {{u"A"_s, u"Bollettario A"_s}, {u"B"_s, u"Negozio"_s}};
    // Slot k holds the name for number k + 1, so slot 4 is "Dato 5"; the round-trip test relies on
    // this when number 5 comes back as "Dato 5".
    for (int k = 0; k < 33; ++k)
        c.nomiDati[std::size_t(k)] = u"Dato "_s + QString::number(k + 1);
    return c;
}

QStringList righeFile(const QByteArray& b)
{
    // The parameter file is CP1252 with CRLF line ends, so splitting gives one entry per file line
    // and the indexes below are line numbers counted from 0.
    return platform::decodeCp1252(b).split(u"\r\n"_s);
}

class ParametriExportTest : public esportazionetest::EsportazioneTest {
protected:
    // Same name that NomeFileParametriExport gives for type 1, placed in the fixture's folder.
    QString file() const { return percorso(u"ExpTmSy_FT.dat"_s); }
};

TEST_F(ParametriExportTest, WithoutAFileTheGridsHoldTheDefaultsAndSaveAllFourteenAccounts)
{
    DatiGriglieExport g;
    const EsitoParametriExport e = CaricaParametriExport(file(), contesto(), g);
    // No file means nothing was read, and that is not reported as bad data.
    EXPECT_FALSE(e.letto);
    EXPECT_FALSE(e.datiErrati);
    // The VAT grid always has RigheGrigliaExport rows, whether or not a file was read.
    ASSERT_EQ(g.Iva.size(), std::size_t(RigheGrigliaExport));
    EXPECT_EQ(g.Iva[0], (QStringList{u"IVA"_s, u"Export"_s}));
    // One header row plus one row per series in the context: 1 + 2 = 3.
    ASSERT_EQ(g.Boll.size(), std::size_t(3));
    // The series code and name come from the context, and the third cell starts empty.
    EXPECT_EQ(g.Boll[2], (QStringList{u"B"_s, u"Negozio"_s, QString()}));
    EXPECT_EQ(g.Cod[0],
              (QStringList{QString(), u"Descrizione"_s, u"Causale"_s, u"Conto in Export"_s}));
    // The default account rows run from 1 to 14, and row 15 is the first empty one.
    EXPECT_EQ(g.Cod[1], (QStringList{u"rv"_s, u"Ricavo"_s, u"Vendita"_s, QString()}));
    EXPECT_EQ(g.Cod[14], (QStringList{u"pa"_s, u"Rit. Previd."_s, u"Acquisti"_s, QString()}));
    EXPECT_TRUE(g.Cod[15][0].isEmpty());
    EXPECT_EQ(g.DtExp[1][0], u"Cod. Conto Cliente/Forn."_s);
    EXPECT_EQ(g.DtExp[5][0], u"Tipologia $ Natura Cliente/Forn."_s);
    EXPECT_TRUE(g.DtExp[6][0].isEmpty());

    ASSERT_TRUE(SalvaParametriExport(file(), g));
    const QStringList l = righeFile(readBytes(file()));
    // An empty company code is still written, as an empty first line.
    EXPECT_EQ(l[0], QString());
    // The file holds this fixed line at 61, and it appears again after the account block.
    EXPECT_EQ(l[61], u"ScNfilVx9Ukj"_s);
    EXPECT_EQ(l[62], QString()) << "no VAT row: the count 0 is an empty line";
    EXPECT_EQ(l[63], u"2"_s) << "both series rows";
    const int cod = 64 + 2 * (3 + 12 + 1);
    EXPECT_EQ(l[cod], u"14"_s);
    EXPECT_EQ(l[cod + 1], u"rv"_s);
    EXPECT_EQ(l[cod + 2], u"Ricavo"_s);
    EXPECT_EQ(l[cod + 3], u"Vendita"_s);
    EXPECT_EQ(l[cod + 17], u"ScNfilVx9Ukj"_s);
}

TEST_F(ParametriExportTest, SavedGridsReadBackAndSaveTheSameBytes)
{
    DatiGriglieExport g;
    (void)CaricaParametriExport(file(), contesto(), g);
    g.CodiceDitta = u"00042"_s;
    g.Iva[1] = QStringList{u"22"_s, u"22A"_s};
    g.Iva[3] = QStringList{u"N4"_s, QString()};  // row 2 blank: neither saved nor counted
    g.Boll[2][2] = u"S2"_s;
    g.Cod[2][3] = u"400010"_s;
    // Row 20 sits after blank rows; blank rows are not saved, so on reload it lands right after
    // the 14 defaults, at row 15.
    g.Cod[20] = QStringList{u"xx"_s, u"Altro"_s, u"Vendita"_s, u"123"_s};
    g.DtExp[1][1] = u"5"_s;
    g.DtExp[3][1] = u"7"_s;
    ASSERT_TRUE(SalvaParametriExport(file(), g));
    const QByteArray prima = readBytes(file());

    DatiGriglieExport h;
    const EsitoParametriExport e = CaricaParametriExport(file(), contesto(), h);
    EXPECT_TRUE(e.letto);
    EXPECT_FALSE(e.datiErrati);
    EXPECT_EQ(h.CodiceDitta, u"00042"_s);
    EXPECT_EQ(h.Iva[1], (QStringList{u"22"_s, u"22A"_s}));
    // The VAT row edited at index 3 comes back at index 2 because the blank row 2 was left out.
    EXPECT_EQ(h.Iva[2], (QStringList{u"N4"_s, QString()}));
    EXPECT_TRUE(h.Iva[3][0].isEmpty());
    EXPECT_EQ(h.Boll[2], (QStringList{u"B"_s, u"Negozio"_s, u"S2"_s}));
    EXPECT_EQ(h.Cod[2][3], u"400010"_s);
    EXPECT_EQ(h.Cod[15], (QStringList{u"xx"_s, u"Altro"_s, u"Vendita"_s, u"123"_s}));
    // The third cell is filled from the context on load: number 5 gives "Dato 5".
    EXPECT_EQ(h.DtExp[1], (QStringList{u"Cod. Conto Cliente/Forn."_s, u"5"_s, u"Dato 5"_s}));
    EXPECT_EQ(h.DtExp[3][2], u"Dato 7"_s);
    ASSERT_TRUE(SalvaParametriExport(file(), h));
    // Byte equality shows that load followed by save changes nothing in a file this code wrote.
    EXPECT_EQ(readBytes(file()), prima);

    const QStringList l = righeFile(prima);
    EXPECT_EQ(l[0], u"00042"_s);
    EXPECT_EQ(l[62], u"2"_s) << "two VAT rows counted";
}

TEST_F(ParametriExportTest, CellsAreSavedWithoutControlCharactersAndBars)
{
    DatiGriglieExport g;
    (void)CaricaParametriExport(file(), contesto(), g);
    // A tab and a bar put into cells of the one VAT row.
    g.Iva[1] = QStringList{u"2\t2"_s, u"a|b"_s};
    ASSERT_TRUE(SalvaParametriExport(file(), g));
    const QStringList l = righeFile(readBytes(file()));
    // With one VAT row, its two cells follow the count at 62. The tab is dropped ("22") and the
    // bar becomes a space ("a b").
    EXPECT_EQ(l[63], u"22"_s);
    EXPECT_EQ(l[64], u"a b"_s);
}

// Runs AggiornaDatiAggiuntiviExport on one datum row with each number below and checks what is
// left in the number and name cells.
TEST_F(ParametriExportTest, DatumNumbersOutsideTheRangeEmptyTheRow)
{
    DatiGriglieExport g;
    PreparaGriglieExport(g, contesto());
    struct Caso {
        QString numero;
        QString numeroDopo;
        QString nome;
        bool errore;
    };
    // 1 and 33 are the ends of the valid range, which is the 33 names. 34, 0 and empty clear the
    // row without an error. Only a value that is not a number reports an error, and it clears the
    // row too.
    const std::vector<Caso> casi = {
        {u"1"_s, u"1"_s, u"Dato 1"_s, false},     {u"33"_s, u"33"_s, u"Dato 33"_s, false},
        {u"34"_s, QString(), QString(), false},   {u"0"_s, QString(), QString(), false},
        {QString(), QString(), QString(), false}, {u"x"_s, QString(), QString(), true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero.toStdString());
        g.DtExp[2][1] = c.numero;
        g.DtExp[2][2] = u"vecchio"_s;
        // The return value is the error flag.
        EXPECT_EQ(AggiornaDatiAggiuntiviExport(g, contesto().nomiDati), c.errore);
        EXPECT_EQ(g.DtExp[2][1], c.numeroDopo);
        EXPECT_EQ(g.DtExp[2][2], c.nome);
    }
}

TEST_F(ParametriExportTest, ABadCountIsReportedAndAFileCutShortKeepsWhatItHolds)
{
    QByteArray b = "00001\r\n";
    for (int k = 0; k < 60; ++k)
        b += "\r\n";
    b += "ScNfilVx9Ukj\r\nxx\r\n";  // the VAT count is not a number
    writeBytes(file(), b);
    DatiGriglieExport g;
    // The bad count is reported, but the company code read before it is kept.
    EXPECT_TRUE(CaricaParametriExport(file(), contesto(), g).datiErrati);
    EXPECT_EQ(g.CodiceDitta, u"00001"_s);

    // A count far beyond the rows there are: the grid keeps its size rule, nothing hangs.
    QByteArray c = b;
    // chop(4) removes "xx\r\n" so that a huge count can take its place, followed by a single VAT
    // row.
    c.chop(4);
    c += "999999\r\n10\r\nX\r\n";
    writeBytes(file(), c);
    DatiGriglieExport h;
    // A count larger than the rows present is not bad data: reading stops where the file ends.
    EXPECT_FALSE(CaricaParametriExport(file(), contesto(), h).datiErrati);
    EXPECT_EQ(h.Iva[1], (QStringList{u"10"_s, u"X"_s}));
    EXPECT_EQ(h.Iva.size(), std::size_t(RigheGrigliaExport));
}

TEST_F(ParametriExportTest, GridsBecomeTheWritersSettings)
{
    DatiGriglieExport g;
    (void)CaricaParametriExport(file(), contesto(), g);
    g.Iva[1] = QStringList{u"22"_s, u"2|2"_s};
    g.Iva[2] = QStringList{QString(), u"N"_s};
    g.Boll[2][2] = u"S2"_s;
    g.Cod[1][3] = u"400010"_s;  // the other default rows have no account
    g.DtExp[1][1] = u"3"_s;
    g.DtExp[2][1] = u"4"_s;
    g.DtExp[7][1] = u"9"_s;  // no label: not taken
    // Each map is a string of keys and a string of values, with every entry followed by "|".
    const ParametriExport p = ParametriExportDaGriglie(g);
    // Row 1 gives "22|" and row 2, whose key is empty but whose value is not, gives "|". A bar
    // inside a value becomes a space, so "2|2" is written as "2 2".
    EXPECT_EQ(p.traf.MappaIvaTraf.chiavi, u"22||"_s);
    EXPECT_EQ(p.traf.MappaIvaTraf.valori, u"2 2|N|"_s);
    // Only the series row with a third cell is taken, and its key is "1".
    EXPECT_EQ(p.traf.MappaSerieTraf.chiavi, u"1|"_s);
    EXPECT_EQ(p.traf.MappaSerieTraf.valori, u"S2|"_s);
    // Only the row with an account is taken, so the default "rv" is the single entry.
    EXPECT_EQ(p.traf.MappaContiTraf.chiavi, u"rv|"_s);
    EXPECT_EQ(p.traf.MappaContiTraf.valori, u"400010|"_s);
    EXPECT_EQ(p.traf.CodiceDittaTraf, QString()) << "a blank code is the field as it stands";
    // Rows 1 to 5 have a label, and each gives its number followed by "|": "3|", "4|" and three
    // empty entries. Row 7 has no label, so its 9 is missing.
    EXPECT_EQ(p.DatiAggiuntiviExport, u"3|4||||"_s);
    g.CodiceDitta = u"00042"_s;
    // A company code that is not blank passes through unchanged.
    EXPECT_EQ(ParametriExportDaGriglie(g).traf.CodiceDittaTraf, u"00042"_s);
}

TEST_F(ParametriExportTest, AFullDiskSaySoAndKeepsTheOldFile)
{
    DatiGriglieExport g;
    (void)CaricaParametriExport(file(), contesto(), g);
    g.CodiceDitta = u"vecchio"_s;
    ASSERT_TRUE(SalvaParametriExport(file(), g));
    const QByteArray vecchio = readBytes(file());
    // 200-character cells on every row make the file far larger than the 4096 given to runInChild,
    // so this save cannot complete there.
    for (std::size_t r = 1; r < g.Iva.size(); ++r)
        g.Iva[r] = QStringList{QString(200, u'x'), u"y"_s};
    const testsupport::ChildOutcome o = testsupport::runInChild(
        [&](QByteArray& report) {
            const platform::Result r = SalvaParametriExport(file(), g);
            report = r.message.toUtf8();
            // The child exits 0 when the save fails, and the report carries its message back to
            // the parent.
            return r.ok ? 1 : 0;
        },
        4096);
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(o.report).startsWith(u"Salvataggio non riuscito: il file "_s))
        << o.report.toStdString();
    // The failed save left the earlier file byte for byte as it was.
    EXPECT_EQ(readBytes(file()), vecchio);
}

TEST(ParametriExport, FileNameFollowsTheTypeCode)
{
    base::cartelle().CartellaParametri = u"/tmp/par/"_s;
    EXPECT_EQ(NomeFileParametriExport(1), u"/tmp/par/ExpTmSy_FT.dat"_s);
    EXPECT_EQ(NomeFileParametriExport(2), u"/tmp/par/ExpTmSy_DT.dat"_s);
    EXPECT_EQ(NomeFileParametriExport(5), u"/tmp/par/ExpTmSy_FF.dat"_s);
    base::cartelle() = {};
}

// Export run --------------------------------------------------------------------------------

DocumentoEsportato documento(int numero, int cliente = 7)
{
    // One invoice for the given customer, dated 15/3/2024, with a single row of 100 at 22% VAT,
    // for 122 in all. The number is stored both as a number and as text.
    DocumentoEsportato d;
    d.tipo = 1;
    docstore::Rec_TestFatt2v& t = d.testata;
    t.NOMECLIFATT = cliente;
    t.NomeDoc = u"Fattura"_s;
    t.DestFattNom1 = u"Rossi Mario"_s;
    t.DGG = 15;
    t.DMM = 3;
    t.DAA = 2024;
    t.NUM_FATT = numero;
    t.ALFN_FATT2 = QString::number(numero);
    t.TOT_IMPONIBILE = 100;
    t.TOT_IMPOSTA = 22;
    t.TOT_FATTURA = 122;
    t.ALQ_IVA[0] = 22;
    t.TOTALI_IMP[0] = 100;
    docstore::ARTC a;
    a.REC.DSCR = u"Sedia"_s;
    a.REC.QTA1 = 1;
    a.REC.PRZ = 100;
    a.REC.IVA3 = 22;
    d.righe.push_back(a);
    return d;
}

// Records each writer call and the position of its document, in call order.
struct Registro {
    std::vector<ChiamataExport> chiamate;
    std::vector<int> posizioni;
};

class EsportaDocumentiTest : public esportazionetest::EsportazioneTest {
protected:
    void SetUp() override
    {
        EsportazioneTest::SetUp();
        // Stores documents 1 to 4. Position 3 has customer -1, and the export runs below skip it,
        // so a 1–4 range exports 1, 2 and 4.
        m_a = archivio(1);
        for (int pos = 1; pos <= 4; ++pos)
            salva(m_a, pos, documento(pos, pos == 3 ? -1 : 7));
    }

    // Period 17 and the range go into the run title, and the CSV folder is a subfolder of the
    // exchange folder.
    OpzioniEsportaDocumenti opzioni(int formato, bool unSolo, int primo, int ultimo) const
    {
        OpzioniEsportaDocumenti o;
        o.tipo = 1;
        o.anno = 2024;
        o.formato = formato;
        o.unSoloDocumento = unSolo;
        o.primo = primo;
        o.ultimo = ultimo;
        o.cartellaScambio = m_dir.path();
        o.cartellaCsv = m_dir.path() + u"/csv"_s;
        o.periodo = 17;
        return o;
    }

    /// Writers that only note their calls and the run report.
    ScrittoriExport registratore(Registro& r) const
    {
        ScrittoriExport s;
        // The closing call has mode 3 and is not recorded as an export. Every other call marks its
        // document as exported in the run state, which the end message and the list of exported
        // documents are built from.
        s.scrivi = [&r](const ChiamataExport& c, DocumentoEsportato& d,
                        docstore::StatoEsportazione& st) {
            r.chiamate.push_back(c);
            r.posizioni.push_back(d.posizione);
            if (c.modo != 3)
                docstore::AnnotaEsportazione(st, d.posizione, false);
            return platform::Result::success();
        };
        return s;
    }

    QString nomeDoc(int pos) const
    {
        // documento() is fixed for a position, so the name matches the one built from the stored
        // document.
        return docstore::NomeFilePdfDoc(documento(pos).testata, docstore::DatiNomePdf{}, 0);
    }

    docstore::ArchivioDoc m_a;
};

TEST_F(EsportaDocumentiTest, EachFormatCallsItsWriterWithItsFileAndMode)
{
    const QString dir = m_dir.path() + u'/';
    // Format 0 writes one file per document, ending in the type's EDI code.
    const QString ft = u'.' + docstore::SiglaEdiTipoDoc(1);
    // Title of a run over documents 1–4 in period 17, which names the single file of the
    // multi-document runs.
    const QString corsa = docstore::TitoloPeriodoDoc(u"Fattura"_s, 2024, 0, u"1"_s, u"4"_s, 17);
    struct Caso {
        int formato;
        bool unSolo;
        std::vector<QString> file;
        std::vector<int> modi;
        std::vector<bool> accoda;
    };
    // Format 1 with several documents opens with mode 1, continues with mode 2 and closes with
    // mode 3, and only the close appends. Formats 2 and 7 use mode 0 and append from the second
    // call on, closing with mode 3 even for one document. Formats 0 and 3 make one file per
    // document and have no close.
    const std::vector<Caso> casi = {
        {0,
         false,
         {dir + nomeDoc(1) + ft, dir + nomeDoc(2) + ft, dir + nomeDoc(4) + ft},
         {0, 0, 0},
         {false, false, false}},
        {1, true, {dir + nomeDoc(1) + u".xml"_s}, {0}, {false}},
        {1,
         false,
         {dir + corsa + u".xml"_s, dir + corsa + u".xml"_s, dir + corsa + u".xml"_s,
          dir + corsa + u".xml"_s},
         {1, 2, 2, 3},
         {false, false, false, true}},
        {2, true, {dir + u"TRAF2000.txt"_s, dir + u"TRAF2000.txt"_s}, {0, 3}, {false, true}},
        {2,
         false,
         {dir + u"TRAF2000.txt"_s, dir + u"TRAF2000.txt"_s, dir + u"TRAF2000.txt"_s,
          dir + u"TRAF2000.txt"_s},
         {0, 0, 0, 3},
         {false, true, true, true}},
        {3,
         false,
         {dir + u"csv/"_s + nomeDoc(1) + u".csv"_s, dir + u"csv/"_s + nomeDoc(2) + u".csv"_s,
          dir + u"csv/"_s + nomeDoc(4) + u".csv"_s},
         {0, 0, 0},
         {false, false, false}},
        {7,
         true,
         {dir + nomeDoc(1) + u".txt"_s, dir + nomeDoc(1) + u".txt"_s},
         {0, 3},
         {false, true}},
        {7,
         false,
         {dir + corsa + u".txt"_s, dir + corsa + u".txt"_s, dir + corsa + u".txt"_s,
          dir + corsa + u".txt"_s},
         {0, 0, 0, 3},
         {false, true, true, true}},
    };
    for (const Caso& c : casi) {
        // Tags each case with format * 10 + single flag, so format 7 with one document shows as
        // 71.
        SCOPED_TRACE(c.formato * 10 + c.unSolo);
        Registro r;
        const OpzioniEsportaDocumenti o = opzioni(c.formato, c.unSolo, 1, c.unSolo ? 1 : 4);
        const EsitoEsportaDocumenti e = EsportaDocumenti(m_a, m_imp, o, registratore(r));
        ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
        ASSERT_EQ(r.chiamate.size(), c.file.size());
        for (std::size_t k = 0; k < c.file.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(r.chiamate[k].formato, c.formato);
            EXPECT_EQ(r.chiamate[k].file, c.file[k]);
            EXPECT_EQ(r.chiamate[k].modo, c.modi[k]);
            EXPECT_EQ(r.chiamate[k].accoda, c.accoda[k]);
        }
        if (c.formato == 7) {
            EXPECT_EQ(r.chiamate[0].fileAnagrafiche,
                      dir + u"Anagraf_"_s + QFileInfo(c.file[0]).fileName());
            EXPECT_EQ(r.chiamate[0].sequenza, 1);
            // Sequence numbers start at 1, and the last document call, just before the close,
            // carries the document count: 3 in the range 1–4.
            EXPECT_EQ(r.chiamate[c.file.size() - 2].sequenza, int(c.file.size() - 1));
        }
    }
}

TEST_F(EsportaDocumentiTest, DocumentsOutsideTheListOrRefusedAreSkipped)
{
    Registro r;
    OpzioniEsportaDocumenti o = opzioni(0, false, 1, 9);
    o.soloNumeri = true;
    // Only the listed numbers are eligible, and documentoAmmesso refuses 4 as well.
    o.listaNumeri = u"4 1 3"_s;
    o.documentoAmmesso = [](const DocumentoEsportato& d) { return d.posizione != 4; };
    const EsitoEsportaDocumenti e = EsportaDocumenti(m_a, m_imp, o, registratore(r));
    ASSERT_TRUE(e.esito);
    EXPECT_EQ(r.posizioni, std::vector<int>{1}) << "3 has no customer, 4 refused, 2 not listed";
    // With the list switch on, a number must appear in the list. With it off, every number passes,
    // even with an empty list.
    EXPECT_TRUE(NumeroInLista(7, true, u"7 3 12"_s));
    EXPECT_FALSE(NumeroInLista(1, true, u"7 3 12"_s));
    EXPECT_TRUE(NumeroInLista(1, false, QString()));
}

// Issue 92 changed this test: the message went on with the file or folder written, which the
// end message does not say.
TEST_F(EsportaDocumentiTest, TheMessageNamesTheDocumentsExported)
{
    Registro r;
    EsitoEsportaDocumenti e = EsportaDocumenti(m_a, m_imp, opzioni(0, true, 2, 2), registratore(r));
    EXPECT_EQ(e.messaggio, u"Il documento 2 è stato esportato"_s);
    e = EsportaDocumenti(m_a, m_imp, opzioni(0, false, 1, 4), registratore(r));
    // Several documents are joined with " - " inside quotes, and position 3 is missing because it
    // has no customer.
    EXPECT_EQ(e.messaggio, u"I documenti \"1 - 2 - 4\" sono stati esportati"_s);
    e = EsportaDocumenti(m_a, m_imp, opzioni(0, false, 3, 3), registratore(r));
    EXPECT_TRUE(e.esito);
    EXPECT_TRUE(e.messaggio.isEmpty()) << "nothing exported, nothing said";
    // A first number above the last gives an empty range.
    e = EsportaDocumenti(m_a, m_imp, opzioni(0, false, 4, 2), registratore(r));
    EXPECT_TRUE(e.messaggio.isEmpty()) << "an empty range ends the run";
}

TEST_F(EsportaDocumentiTest, TheProgramsCsvExportReadsTheElectronicInvoiceData)
{
    DatiCreazioneFE fe;
    fe.Ed_CodUf1 = u"UFE7XK"_s;
    fe.Cbt_Divisa4 = u"USD"_s;
    // The CSV format's environment provides a callback that turns electronic-invoice data into CSV
    // fields.
    const AmbienteExport a = AmbienteExportCorrente(opzioni(3, true, 1, 1));
    ASSERT_TRUE(a.csv.campiFatturaElettronica);
    const docstore::CampiCsvFE campi =
        a.csv.campiFatturaElettronica(ComponiDatiFatturaElettronica(fe, 0));
    // Fields are indexed from primoCampoFE, so CSV field numbers 63 and 73 sit at offsets 63 -
    // primoCampoFE and 73 - primoCampoFE.
    EXPECT_EQ(campi[63 - docstore::primoCampoFE], u"USD"_s);
    EXPECT_EQ(campi[73 - docstore::primoCampoFE], u"UFE7XK"_s);
}

TEST_F(EsportaDocumentiTest, TheEuritmoWriterStopsTheRunAndGetsItsKind)
{
    std::vector<std::pair<int, int>> chiamate;
    ScrittoriExport s;
    // Format 5 goes through the EDI writer, which receives the document type and the hide flag
    // from the options.
    s.edi = [&](const DocumentoEsportato& d, int kind, bool nascondi) {
        EXPECT_TRUE(nascondi);
        chiamate.emplace_back(d.posizione, kind);
        // Returning false at position 2 stops the run, so positions 3 and 4 are never reached.
        return d.posizione < 2;
    };
    OpzioniEsportaDocumenti o = opzioni(5, false, 1, 4);
    o.nascondiInformazioni = true;
    const EsitoEsportaDocumenti e = EsportaDocumenti(m_a, m_imp, o, s);
    EXPECT_EQ(chiamate, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    EXPECT_TRUE(e.messaggio.isEmpty()) << "a stopped run says nothing";
}

// Changed when a run into one file began to write it only at a closing that follows every
// document: a run that failed halfway closes nothing, so its file is never written.
TEST_F(EsportaDocumentiTest, AFailedWriteStopsTheRunAndClosesNoFile)
{
    Registro r;
    ScrittoriExport s = registratore(r);
    // Keeps the recording writer and wraps it, so a call can fail before it is recorded.
    auto scrivi = s.scrivi;
    s.scrivi = [scrivi](const ChiamataExport& c, DocumentoEsportato& d,
                        docstore::StatoEsportazione& st) {
        // Position 2 fails on every call except the close, so only the opening call for position 1
        // is recorded.
        if (d.posizione == 2 && c.modo != 3)
            return platform::Result::failure(u"Esportazione non riuscita"_s);
        return scrivi(c, d, st);
    };
    const EsitoEsportaDocumenti e = EsportaDocumenti(m_a, m_imp, opzioni(1, false, 1, 4), s);
    EXPECT_FALSE(e.esito);
    // The run's message begins with the writer's message followed by CRLF.
    EXPECT_TRUE(e.esito.message.startsWith(u"Esportazione non riuscita\r\n"_s))
        << e.esito.message.toStdString();
    ASSERT_EQ(r.chiamate.size(), std::size_t(1));
    EXPECT_EQ(r.chiamate[0].modo, 1);
    EXPECT_TRUE(e.esportati.empty());
    EXPECT_TRUE(e.messaggio.isEmpty());

    // A first document that failed opened no file: nothing is closed.
    r = {};
    // Here position 2 is the first document. Its opening call fails before it is recorded, so
    // there are no calls and no close.
    const EsitoEsportaDocumenti f = EsportaDocumenti(m_a, m_imp, opzioni(1, false, 2, 4), s);
    EXPECT_FALSE(f.esito);
    ASSERT_EQ(r.chiamate.size(), std::size_t(0));
}

TEST_F(EsportaDocumentiTest, RealRunsWriteOneEasyfattFileAndRewriteTraf2000)
{
    AmbienteExport a;
    // A customer registry that knows customer 7, which the default writers need for the documents
    // they export.
    auto clienti =
        esportazionetest::archivioAnagrafiche(archive::AClienti7, {{7, {{1, u"Rossi"_s}}}});
    a.anagrafiche = clienti.get();
    a.parametri.NumerazioneAlfaOk = true;
    const QString corsa =
        percorso(docstore::TitoloPeriodoDoc(u"Fattura"_s, 2024, 0, u"1"_s, u"4"_s, 17) + u".xml"_s);
    EsitoEsportaDocumenti e =
        EsportaDocumenti(m_a, m_imp, opzioni(1, false, 1, 4), ScrittoriPredefiniti(a));
    ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
    const QByteArray xml = readBytes(corsa);
    // Positions 1, 2 and 4 give three Document elements, and the closing call writes the end tag.
    EXPECT_EQ(xml.count("<Document>"), 3);
    EXPECT_TRUE(xml.endsWith("</EasyfattDocuments>\r\n"));

    const QString traf = percorso(u"TRAF2000.txt"_s);
    e = EsportaDocumenti(m_a, m_imp, opzioni(2, false, 1, 4), ScrittoriPredefiniti(a));
    ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
    const qsizetype tre = readBytes(traf).size();
    // A three-document TRAF2000 file is a whole multiple of 7002 bytes.
    EXPECT_EQ(tre % 7002, 0);
    e = EsportaDocumenti(m_a, m_imp, opzioni(2, true, 2, 2), ScrittoriPredefiniti(a));
    ASSERT_TRUE(e.esito);
    // A single-document run gives a third of the size, so it wrote a new file instead of appending
    // to the old one.
    EXPECT_EQ(readBytes(traf).size() * 3, tre) << "one document rewrites the file";
    e = EsportaDocumenti(m_a, m_imp, opzioni(2, false, 1, 4), ScrittoriPredefiniti(a));
    EXPECT_EQ(readBytes(traf).size(), tre) << "a new run starts a new file";

    // The Datev run also writes a registry file next to the main one, named by
    // NomeFileAnagrafiche.
    e = EsportaDocumenti(m_a, m_imp, opzioni(7, false, 1, 4), ScrittoriPredefiniti(a));
    ASSERT_TRUE(e.esito);
    const QString datev =
        percorso(docstore::TitoloPeriodoDoc(u"Fattura"_s, 2024, 0, u"1"_s, u"4"_s, 17) + u".txt"_s);
    EXPECT_EQ(platform::decodeCp1252(readBytes(datev)).count(u"Fattura emessa"_s), 3);
    EXPECT_TRUE(QFile::exists(docstore::NomeFileAnagrafiche(datev)));
}

// Issue 109: a TRAF2000 range whose later document was refused left the file holding only the
// documents before it, the previous file gone; an Easyfatt or Datev run stopped halfway
// replaced the old file with the part written. A run into one file writes it only when every
// document went through, and says the old file stayed.
TEST_F(EsportaDocumentiTest, Issue109_ARunIntoOneFileStoppedHalfwayLeavesTheOldFile)
{
    AmbienteExport a;
    auto clienti =
        esportazionetest::archivioAnagrafiche(archive::AClienti7, {{7, {{1, u"Rossi"_s}}}});
    a.anagrafiche = clienti.get();
    const QString corsa = docstore::TitoloPeriodoDoc(u"Fattura"_s, 2024, 0, u"1"_s, u"4"_s, 17);
    struct Caso {
        const char* nome;
        int formato;
        QString file;
        /// Document 4 refused by the writer itself (a taxable beyond its field); otherwise
        /// its writing fails as a file that cannot be read would.
        bool rifiutato;
        QByteArray segno;  ///< a document's mark in the file written
    };
    const std::vector<Caso> casi = {
        {"traf2000", 2, percorso(u"TRAF2000.txt"_s), true, "Fat. di Vendita"},
        {"traf2000 guasto", 2, percorso(u"TRAF2000.txt"_s), false, "Fat. di Vendita"},
        {"easyfatt", 1, percorso(corsa + u".xml"_s), false, "<Document>"},
        {"datev", 7, percorso(corsa + u".txt"_s), false, "Fattura emessa"},
    };
    const QByteArray vecchio = "vecchio file\r\n";
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString anagrafiche = docstore::NomeFileAnagrafiche(c.file);
        // Both the export file and its registry file start as a known old content, so a partial
        // write would show.
        writeBytes(c.file, vecchio);
        writeBytes(anagrafiche, vecchio);
        DocumentoEsportato quarto = documento(4);
        if (c.rifiutato)
            quarto.testata.TOTALI_IMP[0] = 5e9;
        salva(m_a, 4, quarto);
        ScrittoriExport s = ScrittoriPredefiniti(a);
        if (!c.rifiutato) {
            const auto scrivi = s.scrivi;
            // In the cases where the writer does not refuse document 4, its writing is made to
            // fail instead, leaving the close alone.
            s.scrivi = [scrivi](const ChiamataExport& ch, DocumentoEsportato& d,
                                docstore::StatoEsportazione& st) {
                if (d.posizione == 4 && ch.modo != 3)
                    return platform::Result::failure(u"Nella lettura del documento N.4"_s);
                return scrivi(ch, d, st);
            };
        }
        const EsitoEsportaDocumenti e =
            EsportaDocumenti(m_a, m_imp, opzioni(c.formato, false, 1, 4), s);
        EXPECT_FALSE(e.esito);
        EXPECT_TRUE(e.esito.message.startsWith(c.rifiutato ? u"Documento N.4: l'importo "_s
                                                           : u"Nella lettura del documento N.4"_s))
            << e.esito.message.toStdString();
        EXPECT_TRUE(e.esito.message.endsWith(u"\r\nNessun documento è stato esportato: il file "_s +
                                             c.file + u" è rimasto com'era"_s))
            << e.esito.message.toStdString();
        EXPECT_TRUE(e.esportati.empty());
        EXPECT_TRUE(e.messaggio.isEmpty());
        // Neither file changed, because the run stopped before its closing call.
        EXPECT_EQ(readBytes(c.file), vecchio);
        EXPECT_EQ(readBytes(anagrafiche), vecchio);

        // With every document fine the same run replaces the file.
        salva(m_a, 4, documento(4));
        const EsitoEsportaDocumenti f =
            EsportaDocumenti(m_a, m_imp, opzioni(c.formato, false, 1, 4), ScrittoriPredefiniti(a));
        ASSERT_TRUE(f.esito) << f.esito.message.toStdString();
        EXPECT_EQ(readBytes(c.file).count(c.segno), 3);
    }
}

TEST_F(EsportaDocumentiTest, ARunOfOneFileADocumentSyncsOnceAtItsEnd)
{
    AmbienteExport a;
    ScrittoriExport s = ScrittoriPredefiniti(a);
    const auto scrivi = s.scrivi;
    int syncsWhileWriting = 0;
    bool batched = true;
    // Counts file syncs made during each writer call and checks that a sync batch is open on every
    // call.
    s.scrivi = [&](const ChiamataExport& c, DocumentoEsportato& d,
                   docstore::StatoEsportazione& st) {
        const int before = platform::fileSyncsMade();
        platform::Result r = scrivi(c, d, st);
        syncsWhileWriting += platform::fileSyncsMade() - before;
        batched = batched && platform::syncBatchActive();
        return r;
    };
    const int before = platform::fileSyncsMade();
    const EsitoEsportaDocumenti e = EsportaDocumenti(m_a, m_imp, opzioni(0, false, 1, 4), s);
    ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
    EXPECT_EQ(e.esportati, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(batched);
    // No file is synced while it is being written, because the batch holds the syncs until the run
    // ends.
    EXPECT_EQ(syncsWhileWriting, 0);
    // Three files and their folder, once each at the end.
    EXPECT_EQ(platform::fileSyncsMade() - before, 4);
    // The batch is closed once the run is over.
    EXPECT_FALSE(platform::syncBatchActive());
    for (int pos : {1, 2, 4})
        EXPECT_TRUE(QFile::exists(percorso(nomeDoc(pos) + u'.' + docstore::SiglaEdiTipoDoc(1))));
}

TEST_F(EsportaDocumentiTest, AFailedSyncAtTheEndIsTheRunsFailure)
{
    AmbienteExport a;
    // 0 turns fault injection off, so this run is clean and sets the call counter.
    platform::injectFileFault(0);
    ASSERT_TRUE(
        EsportaDocumenti(m_a, m_imp, opzioni(0, false, 1, 4), ScrittoriPredefiniti(a)).esito);
    // The sync at the end is the run's last call of the file layer.
    const int calls = platform::fileCallsCounted();
    // With the fault at the clean run's call count, the identical run fails on its last file-layer
    // call.
    platform::injectFileFault(calls);
    const EsitoEsportaDocumenti e =
        EsportaDocumenti(m_a, m_imp, opzioni(0, false, 1, 4), ScrittoriPredefiniti(a));
    // Turns faults off again so that the tests that follow run clean.
    platform::injectFileFault(0);
    EXPECT_FALSE(e.esito);
    EXPECT_EQ(e.esito.message,
              u"Esportazione non riuscita: i file esportati non sono stati scritti sul disco"_s);
    // The location names the export folder, either as an absolute path or as the fixture gave it.
    EXPECT_TRUE(e.esito.location.startsWith(QDir(m_dir.path()).absolutePath()) ||
                e.esito.location.startsWith(m_dir.path()))
        << e.esito.location.toStdString();
    EXPECT_TRUE(e.messaggio.isEmpty()) << "a run whose files may not be on disk said it exported";
}

// Issue 80: the exports and the yearly e-invoice folder write into a folder of the data folder
// named in another case by the settings, never into a second folder made beside it; a folder
// that does not exist is made with the name given.
TEST_F(EsportaDocumentiTest, Issue80_ExportFoldersNamedInAnotherCaseAreTheOnesOnDisk)
{
    AmbienteExport a;
    auto clienti =
        esportazionetest::archivioAnagrafiche(archive::AClienti7, {{7, {{1, u"Rossi"_s}}}});
    a.anagrafiche = clienti.get();
    // Runs an export of documents 1–4 into the given exchange and CSV folders with the default
    // writers.
    const auto esporta = [&](int formato, const QString& scambio, const QString& csv) {
        OpzioniEsportaDocumenti o = opzioni(formato, false, 1, 4);
        o.cartellaScambio = scambio;
        o.cartellaCsv = csv;
        const EsitoEsportaDocumenti e = EsportaDocumenti(m_a, m_imp, o, ScrittoriPredefiniti(a));
        EXPECT_TRUE(e.esito) << e.esito.message.toStdString();
    };
    // The year folder is named by the invoice folder's setting and the year.
    const auto annoFE = [](const QString& c) {
        // Drops the last path part to get the invoice folder, then prepares the 2024 year folder
        // inside it.
        const QString xml = c.left(c.lastIndexOf(u'/'));
        const mail::CartellaFE f = mail::PreparaCartellaAnnoFE(xml, 2024, {}, QDate(2024, 3, 15));
        EXPECT_TRUE(f.ok);
        EXPECT_EQ(f.percorso, mail::CartellaAnnoFE(xml, 2024));
        testsupport::writeBytes(QDir(f.percorso).filePath(u"IT01234567890_00001.xml"_s), "<x/>");
    };
    struct Caso {
        const char* tipo;
        QString suDisco;  ///< empty: the folder does not exist yet
        QString nome;     ///< as the setting names it
        std::function<void(const QString& cartella)> scrivi;
    };
    // suDisco is the folder as it already exists, in a case other than the one the setting uses.
    // When it is empty the folder must be created with the setting's spelling.
    const std::vector<Caso> casi = {
        {"scambio", u"Export"_s, u"EXPORT"_s,
         [&](const QString& c) { esporta(int(FormatoExport::Traf2000), c, QString()); }},
        {"csv", u"Csv"_s, u"csv"_s,
         [&](const QString& c) { esporta(int(FormatoExport::Csv), m_dir.path(), c); }},
        {"csv nuova", QString(), u"Csv"_s,
         [&](const QString& c) { esporta(int(FormatoExport::Csv), m_dir.path(), c); }},
        {"edi", u"Edi"_s, u"EDI"_s,
         [&](const QString& c) {
             docstore::DocumentoEdi d;
             d.testata = documento(1).testata;
             d.righe = documento(1).righe;
             docstore::ParametriEdi p;
             p.CartellaFileEdi = c;
             docstore::StatoEsportazioneEdi stato;
             EXPECT_TRUE(docstore::EsportaMessaggioEdi(docstore::EdiInvoic,
                                                       docstore::EdiModoSilenzioso, d, p, stato));
         }},
        {"xml anno", u"Xml/ANNO_2024"_s, u"XML/Anno_2024"_s, annoFE},
        {"xml anno nuova", QString(), u"Xml/Anno_2024"_s, annoFE},
        {"storico", u"Storico"_s, u"STORICO"_s,
         [&](const QString& c) {
             const QString pdf = QFileInfo(c).absolutePath() + u"/Fattura 1.pdf"_s;
             testsupport::writeBytes(pdf, "%PDF");
             QString copia;
             EXPECT_TRUE(
                 docstore::ArchiviaInStorico(pdf, false, QFileInfo(c).fileName(), 0, copia));
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.tipo);
        // Each case gets its own root, so folders left by one case cannot match another's.
        const QString radice = m_dir.path() + u"/dati_"_s + QString::fromLatin1(caso.tipo);
        ASSERT_TRUE(QDir().mkpath(radice));
        if (!caso.suDisco.isEmpty()) {
            ASSERT_TRUE(QDir(radice).mkpath(caso.suDisco));
        }
        caso.scrivi(radice + u'/' + caso.nome);
        // One folder of that name in any case: the one on disk, or the new one as named.
        const QString atteso = caso.suDisco.isEmpty() ? caso.nome : caso.suDisco;
        QString cartella = radice;
        // At each level exactly one entry may match case-insensitively, and it must have the
        // expected spelling, so no second folder in a different case was made.
        for (const QString& parte : atteso.split(u'/')) {
            QStringList uguali;
            for (const QString& e : QDir(cartella).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (e.compare(parte, Qt::CaseInsensitive) == 0)
                    uguali << e;
            EXPECT_EQ(uguali, QStringList{parte}) << cartella.toStdString();
            cartella += u'/' + parte;
        }
        // The folder that was found holds what the case wrote.
        EXPECT_FALSE(QDir(cartella).isEmpty()) << cartella.toStdString();
    }
}

// "Crea XML" ----------------------------------------------------------------------------------

TEST_F(EsportaDocumentiTest, CreaXmlListsTheDocumentsCreated)
{
    std::vector<int> visti;
    // Unlike the export, XML creation visits position 3 too. Position 2 fails, so it is left out
    // of the message.
    auto crea = [&](DocumentoEsportato& d) {
        visti.push_back(d.posizione);
        return d.posizione != 2;
    };
    EXPECT_EQ(CreaXmlDocumenti(m_a, m_imp, opzioni(0, false, 1, 4), crea).messaggio,
              u"I documenti [ 1 3 4] sono stati creati in formato XML"_s);
    EXPECT_EQ(visti, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(CreaXmlDocumenti(m_a, m_imp, opzioni(0, true, 4, 4), crea).messaggio,
              u"Il documento 4 è stato creato in formato XML"_s);
    // One document that fails, or a position with no document, gives an empty message.
    EXPECT_TRUE(CreaXmlDocumenti(m_a, m_imp, opzioni(0, true, 2, 2), crea).messaggio.isEmpty());
    EXPECT_TRUE(CreaXmlDocumenti(m_a, m_imp, opzioni(0, true, 9, 9), crea).messaggio.isEmpty());
}

// FILCONAD page -------------------------------------------------------------------------------

TEST(PaginaFilconadCore, BaseNameOfTheFilconadFile)
{
    platform::resetAllState();
    struct Caso {
        int tipo;
        QString numero;
        int posizione;
        int serie;
        QString atteso;
    };
    // Read from the expectations: the year, a label (Fatt for type 1, DdT for types 2 and 6), a
    // space, and the number right-aligned to width 4. A longer number is kept whole, and an empty
    // number falls back to the position.
    const std::vector<Caso> casi = {
        {1, u"41"_s, 41, 0, u"2014 Fatt   41"_s},
        {2, u"7"_s, 7, 0, u"2014 DdT    7"_s},
        {6, u"12345"_s, 1, 0, u"2014 DdT 12345"_s},
        {1, QString(), 9, 0, u"2014 Fatt    9"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso.toStdString());
        EXPECT_EQ(NomeBaseFilconad(2014, c.tipo, c.numero, c.posizione, c.serie), c.atteso);
    }
}

class ParametriFilconadTest : public esportazionetest::EsportazioneTest {};

TEST_F(ParametriFilconadTest, SettingsSurviveARestartAndReachTheWriters)
{
    // With no file, the settings are the defaults.
    EXPECT_EQ(CaricaParametriFilconad(), ParametriPaginaFilconad{}) << "defaults without a file";
    ParametriPaginaFilconad p;
    p.CodiceFornitoreGdo = u"F123"_s;
    // The folder is stored with a backslash and read back with a forward slash.
    p.CartellaEdiFilconad = u"edi\\out"_s;
    p.TipoTracciatoFilconad = 105;
    p.FilconadUnico = true;
    p.FilconadEstensioneTxt = true;
    p.FilconadSaltaQtaZero = true;
    p.FilconadSuDdtOk = true;
    p.PiuCodiciFornitore = true;
    ASSERT_TRUE(SalvaParametriFilconad(p));
    const QByteArray b = readBytes(NomeFileParametriFilconad());
    // Clearing all state mimics a restart, so the parameter folder must be set again before
    // loading.
    platform::resetAllState();
    base::cartelle().CartellaParametri = m_dir.path() + u'/';
    ParametriPaginaFilconad letti = CaricaParametriFilconad();
    EXPECT_EQ(letti.CartellaEdiFilconad, u"edi/out"_s);
    // Puts the original folder back so that the full comparison checks every other field.
    letti.CartellaEdiFilconad = p.CartellaEdiFilconad;
    EXPECT_EQ(letti, p);
    // Building the bytes from the loaded settings gives the file just saved.
    EXPECT_EQ(BytesParametriFilconad(letti), b);
    // Loading also pushes the values into the EDI state and the global settings that the writers
    // read.
    EXPECT_TRUE(docstore::statoEdi().FilconadUnico);
    EXPECT_EQ(docstore::statoEdi().TipoTracciatoFilconad, 105);
    EXPECT_EQ(docstore::statoEdi().CodiceFornitoreGdo, u"F123"_s);
    EXPECT_EQ(base::impostazioni().CartellaEdi, u"edi/out"_s);
}

TEST(PaginaFilconadCore, StoredLayoutTypeSelectsItsItem)
{
    // The first argument is the stored type and the second the number of items. 105 gives item 16
    // with 17 items, but -1 with 16. A type equal to the item count, or a negative type, gives -1.
    EXPECT_EQ(IndiceTipoTracciato(2, 12), 2);
    EXPECT_EQ(IndiceTipoTracciato(105, 17), 16);
    EXPECT_EQ(IndiceTipoTracciato(105, 16), -1);
    EXPECT_EQ(IndiceTipoTracciato(12, 12), -1);
    EXPECT_EQ(IndiceTipoTracciato(-1, 12), -1);
    // The message for an undefined type ends with the type number in parentheses.
    EXPECT_EQ(MessaggioTipoTracciatoErrato(40),
              u"Attenzione Tipo Tracciato Record Filconad non definito (Tipo = 40)"_s);
}

}  // namespace
