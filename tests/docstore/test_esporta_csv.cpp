/*
 * Tests the CSV export of one document: TestoDocumentoCsv returns the CP1252 bytes of a header
 * record (type "01") followed by one record per row (type "02"), and EsportaDocumentoCsv writes
 * those bytes to a file while updating a StatoEsportazione that carries over between the documents
 * of one run. The helpers documentoCsv, recordTestata and recordRiga give one sample document and
 * the exact field lists it must produce, so each test alters a few values and compares whole
 * records. The last argument true selects the explained layout, with a preamble, label records and
 * " | " between fields, and false gives tab-terminated fields only. Further cases check that
 * separators, tabs and non-ASCII text inside values never change the number or position of fields,
 * and that a failed write leaves both the old file and the run state as they were.
 */
#include "docstore/esporta_csv.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace docstore;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Returns n copies of v, used to pad the long runs of blank or repeated fields in the expected
// records; n of zero or less gives an empty list.
QStringList ripetiCsv(const QString& v, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << v;
    return l;
}

/// One record: every field followed by the separator, then CR LF.
QString record(const QStringList& campi, const QString& sep)
{
    QString r;
    // The separator follows every field, the last one included, so a record of k fields holds
    // exactly k separators before CR LF; the tab-count test further down relies on this.
    for (const QString& c : campi)
        r += c + sep;
    return r + u"\r\n"_s;
}

// Sample document with one row, its values picked to exercise the formatting rules: a tab inside
// the name, a transport amount above a thousand, decimals written with a comma, three instalments
// and " | " inside the row description.
DocumentoDaEsportare documentoCsv()
{
    DocumentoDaEsportare d;
    // The position becomes the second field of every record ("3"), which ties the row records to
    // their header.
    d.posizione = 3;
    Rec_TestFatt2v& t = d.testata;
    t.NumDoc = 3;
    t.ALFN_FATT2 = u"7/2024"_s;
    t.NomeDoc = u"Fattura"_s;
    // The tab layout writes this tab as a blank, while the explained layout keeps it, as the
    // expected records further down show.
    t.DestFattNom1 = u"Rossi\tMario"_s;
    t.DestFattInd = u"Via Roma 1"_s;
    t.Cap = u"20100"_s;
    t.DestFattCit = u"Milano"_s;
    t.Prov = u"MI"_s;
    t.CodCli1 = 2;
    t.DGG = 3;
    t.DMM = 4;
    t.DAA = 2024;
    t.RgG = 5;
    t.RgM = 4;
    t.RgA = 2024;
    t.PartitaIva = u"01234567890"_s;
    t.FatturaPaOk = true;
    t.ScontoPerc1 = 2.5;
    t.Listino = 1;
    // Must come out as "1 234,5": a blank as thousands separator and a comma before the decimals.
    t.TrasportoDoc = 1234.5;
    t.IVATRASP = 22;
    t.SPEBOLLI = 2;
    t.TipoIncasso = u"Bonifico"_s;
    // Expected right after the 75 blank fields that follow the fixed header fields.
    t.RISPOSTE3[0] = u"Corriere"_s;
    // The leading instalment count is not written; only the three date and amount pairs close the
    // header record, taking it from 155 to 161 fields.
    t.sScadDoc = u"3|30/04/2024|100,00|31/05/2024|100,00|30/06/2024|100,00"_s;
    ARTC a;
    a.REC.CodArt = u"A1"_s;
    a.REC.DSCR = u"Vite | M6"_s;
    a.REC.QTA1 = 10;
    a.REC.UM3 = u"PZ"_s;
    a.REC.PRZ = 0.125;
    a.REC.IVA3 = 22;
    a.REC.SC2 = 5;
    a.REC.Ncolli = 1;
    a.REC.CodProd0 = 4;
    a.REC.Larghezza = 1.5;
    // Index 11 of the additional columns is the last field of the row record.
    a.REC.ColAgg2[11] = u"L1"_s;
    AccodaArtc(d.righe, a);
    return d;
}

// Expected header fields for documentoCsv; the name is a parameter because the two layouts clean
// it differently.
QStringList recordTestata(const QString& nome1)
{
    // The 47 fixed fields run from the record type to the last date; for example ScontoPerc1 2.5
    // becomes "2,5" at index 25 and FatturaPaOk true becomes the "S" at index 22.
    QStringList l = {
        u"01"_s,          u"3"_s,        u"7/2024"_s, u"Fattura"_s, nome1,          QString(),
        u"Via Roma 1"_s,  u"20100"_s,    u"Milano"_s, u"MI"_s,      QString(),      QString(),
        QString(),        QString(),     u"2"_s,      u"0"_s,       u"0"_s,         u"03/04/2024"_s,
        u"01234567890"_s, QString(),     u"N"_s,      u"N"_s,       u"S"_s,         u"N"_s,
        u"N"_s,           u"2,5"_s,      u"0"_s,      u"0"_s,       u"0"_s,         u"1"_s,
        u"1 234,5"_s,     u"22"_s,       u"0"_s,      u"0"_s,       u"2"_s,         u"0"_s,
        u"0"_s,           u"0"_s,        u"0"_s,      u"0"_s,       u"0"_s,         u"0"_s,
        QString(),        u"Bonifico"_s, u"0"_s,      QString(),    u"05/04/2024"_s};
    // 47 fixed fields, 75 blanks, the carrier and 32 blanks make the 155 fields that precede the
    // instalments.
    l << ripetiCsv(QString(), 75) << u"Corriere"_s << ripetiCsv(QString(), 32);
    l << u"30/04/2024"_s << u"100,00"_s << u"31/05/2024"_s << u"100,00"_s << u"30/06/2024"_s
      << u"100,00"_s;
    return l;
}

// Expected row fields for documentoCsv with the given description: 17 fixed ones (type, position,
// code, description, quantity, unit, price "0,125", VAT and so on), then padding, the width "1,5"
// and the additional columns ending in "L1", 44 fields in all, one per row label of the explained
// layout.
QStringList recordRiga(const QString& descrizione)
{
    QStringList l = {u"02"_s,    u"3"_s,  u"A1"_s, descrizione, u"10"_s, u"PZ"_s,
                     u"0,125"_s, u"22"_s, u"0"_s,  u"0"_s,      u"5"_s,  u"0"_s,
                     u"1"_s,     u"4"_s,  u"0"_s,  u"0"_s,      u"0"_s};
    l << ripetiCsv(QString(), 5) << u"0"_s << u"1,5"_s << u"0"_s << u"0"_s
      << ripetiCsv(QString(), 6) << ripetiCsv(QString(), 11) << u"L1"_s;
    return l;
}

TEST(EsportaDocumentoCsv, TabSeparatedRecordsByteForByte)
{
    const QString tab = u"\t"_s;
    // The tab inside the name becomes a blank; three instalments end the record at 159.
    const QStringList testata = recordTestata(u"Rossi Mario"_s);
    // 155 + 3 × 2 instalment fields = 161, of which the first two are record type and position.
    EXPECT_EQ(testata.size(), 2 + 159);
    const QByteArray atteso =
        platform::encodeCp1252(record(testata, tab) + record(recordRiga(u"Vite | M6"_s), tab));
    // Default parameters and false select the tab layout, whose bytes must equal the CP1252
    // encoding of the two records exactly.
    EXPECT_EQ(TestoDocumentoCsv(documentoCsv(), ParametriCsv{}, false), atteso);
}

TEST(EsportaDocumentoCsv, ExplainedFileThenTabsForTheNextDocumentOfTheRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ParametriCsv p;
    // Customers' lists 0-2, articles' 3-6.
    p.titoliCategoria = {u"Zona"_s,  u"Agente"_s, u"Canale"_s, u"Settore"_s,
                         u"Linea"_s, u"Marca"_s,  u"Gruppo"_s};
    p.titoliCampiAgg[0] = u"Vettore"_s;
    for (int i = 0; i < 12; ++i)
        p.colonneAggiuntive[std::size_t(i)] = u"Colonna aggiuntiva "_s + QString::number(i + 1);
    // Overrides the twelfth title, so the last row label differs from the generated pattern and
    // its origin shows in the output.
    p.colonneAggiuntive[11] = u"C12-Lotto"_s;
    // One state is shared by both calls: the first writes the explained file and clears
    // CsvConSpiegazione, so the second document of the run goes out as plain tab records, and both
    // positions land in the report.
    StatoEsportazione s;
    s.CsvConSpiegazione = true;
    ASSERT_TRUE(EsportaDocumentoCsv(documentoCsv(), p, dir.path() + u"/1.csv"_s, s).ok);
    DocumentoDaEsportare secondo = documentoCsv();
    secondo.posizione = 4;
    ASSERT_TRUE(EsportaDocumentoCsv(secondo, p, dir.path() + u"/2.csv"_s, s).ok);
    EXPECT_FALSE(s.CsvConSpiegazione);
    EXPECT_EQ(s.ReportEsportazione, u"3 - 4"_s);

    const QString sep = u" | "_s;
    QStringList etichette = {u"Tipo Record Testata=01"_s,
                             u"Progressivo doc"_s,
                             u"Numero Documento"_s,
                             u"Nome Documento"_s,
                             u"Nome Destinatario"_s,
                             u"Cont. Nome Destinatario"_s,
                             u"Indirizzo Destinatario"_s,
                             u"CAP Destinatario"_s,
                             u"Citta' Destinatario"_s,
                             u"Provincia Destinatario"_s,
                             u"Zona Destinatario"_s,
                             u"Nome Dest. Merce"_s,
                             u"Indirizzo Dest. Merce"_s,
                             u"Citta' Dest. Merce"_s,
                             u"Zona"_s,
                             u"Agente"_s,
                             u"Canale"_s,
                             u"Data doc."_s,
                             u"Partita IVA"_s,
                             u"Codice Fiscale"_s,
                             u"Nota di Credito S/N"_s,
                             u"Doc. Differito S/N"_s,
                             u"Fattura Elettronica S/N"_s,
                             u"Fattura El. Semplificata S/N"_s,
                             u"Split Payment S/N"_s,
                             u"Sconto 1 %"_s,
                             u"Sconro 2 %"_s,
                             u"Sconto 3 %"_s,
                             u"Sconto Aggiuntivo"_s,
                             u"Listino"_s,
                             u"Trasporto"_s,
                             u"IVA Trasporto"_s,
                             u"Spese Varie"_s,
                             u"IVA Spese Varie"_s,
                             u"Spese bolli"_s,
                             u"Ritenuta d'Acc. %"_s,
                             u"% Imp. sogetto a Ritenuta"_s,
                             u"Contributi %"_s,
                             u"IVA Contributi"_s,
                             u"Tipo Contributi"_s,
                             u"% esenzione CONAI"_s,
                             u"Codice scadenze"_s,
                             u"Data Incasso"_s,
                             u"Descrizione Incasso"_s,
                             u"Importo Incasso"_s,
                             u"Data Consegna"_s,
                             u"Data Registrazione"_s};
    // After the 47 fixed labels come 15 blanks, 29 electronic-invoice labels, 31 blanks, the title
    // given for the first additional header field and 32 dashes, so "Vettore" sits at index 122,
    // above the value "Corriere".
    etichette << ripetiCsv(QString(), 15)
              << QStringList{u"Tipo Documento"_s,
                             u"Imposta di bollo"_s,
                             u"Divisa"_s,
                             u"Causale"_s,
                             u"Tabella DDT"_s,
                             u"Tabella Ordine Acquisto"_s,
                             u"Tabella Fatture Collegate"_s,
                             u"Tabella Contratto"_s,
                             u"Tabella Convenzione"_s,
                             u"Tabella Ricezione"_s,
                             u"Tabella SAL"_s,
                             u"Rif. Amministrazione 1.2.6"_s,
                             u"Codice Uff./SdI"_s,
                             u"Cl - Progressivo invio"_s,
                             u"Cl - Progressivo file"_s,
                             u"Cl - N. Invio"_s,
                             u"Cl - Titolo Onorifico"_s,
                             u"Cl - Numero codice EORI"_s,
                             u"Cl - Persona Fisica"_s,
                             u"Cl - Paese"_s,
                             u"Cl - Fattura verso PA S/N"_s,
                             u"Cl - pec"_s,
                             u"Pagamento - Condizioni"_s,
                             u"Tabella Pagamenti"_s,
                             u"Tipo Ritenuta d'acconto"_s,
                             u"Causale Pagamento della ritenuta"_s,
                             u"Tipo Cassa Previdenza"_s,
                             u"Natura eventuale esenzione IVA"_s,
                             u"Riferimento Amministrazione"_s}
              << ripetiCsv(QString(), 31) << u"Vettore"_s << ripetiCsv(u"-"_s, 32);
    // The labels cover six instalment pairs although the document has three, so the label record
    // is longer than the value record under it.
    for (int i = 1; i <= 6; ++i)
        etichette << u"Data Scadenza "_s + QString::number(i)
                  << u"Importo Scadenza "_s + QString::number(i);
    // 47 + 15 + 29 + 31 + 1 + 32 + 12 = 167 labels.
    ASSERT_EQ(etichette.size(), 2 + 165);

    QStringList etichetteRighe = {u"Tipo Record Testata=01"_s,
                                  u"Progressivo doc"_s,
                                  u"Codice Articolo"_s,
                                  u"Descrizione Articolo"_s,
                                  u"Quantita'"_s,
                                  u"Unita' di misura"_s,
                                  u"Prezzo Unitario"_s,
                                  u"Aliquota IVA"_s,
                                  u"Costo Unitario"_s,
                                  u"Sconto 1 %"_s,
                                  u"Sconto 2 %"_s,
                                  u"Sconto 3 %"_s,
                                  u"Colli"_s,
                                  u"Gruppo"_s,
                                  u"Settore"_s,
                                  u"Linea"_s,
                                  u"Marca"_s};
    // 17 fixed row labels, 15 blanks, then the twelve additional column titles: 44 labels, one per
    // row field.
    etichetteRighe << ripetiCsv(QString(), 15) << p.colonneAggiuntive[0] << p.colonneAggiuntive[1]
                   << p.colonneAggiuntive[2] << p.colonneAggiuntive[3] << p.colonneAggiuntive[4]
                   << p.colonneAggiuntive[5] << p.colonneAggiuntive[6] << p.colonneAggiuntive[7]
                   << p.colonneAggiuntive[8] << p.colonneAggiuntive[9] << p.colonneAggiuntive[10]
                   << u"C12-Lotto"_s;

    // Expected explained file: preamble lines, header labels, header values with the name's tab
    // kept, an empty line pair, row labels and row values.
    const QString spiegato =
        u"Esempio di disposizione dei campi per l'importazione di un documento attraverso un "
        u"file csv.\r\n"
        u"I campi sottostanti possono essere presenti oppure no sul file da importare, basta "
        u"configurare opportunamente l'importatore all'interno del programma.\r\n"
        u"Il \"Progressivo doc\" è un numero che lega la testata al dettaglio del documento "
        u"quando vi sono più documenti nel file csv\r\n"
        u"Il delimitatore di campo utilizzato è  | \r\n\r\n"_s +
        record(etichette, sep) + record(recordTestata(u"Rossi\tMario"_s), sep) + u"\r\n\r\n"_s +
        record(etichetteRighe, sep) +
        // " | " inside a value becomes one blank.
        record(recordRiga(u"Vite M6"_s), sep);
    EXPECT_EQ(readBytes(dir.path() + u"/1.csv"_s), platform::encodeCp1252(spiegato));
    // The second file holds the same document in the tab layout, so the name's tab turns into a
    // blank while the " | " in the description stays.
    EXPECT_EQ(readBytes(dir.path() + u"/2.csv"_s),
              platform::encodeCp1252(record(recordTestata(u"Rossi Mario"_s), u"\t"_s) +
                                     record(recordRiga(u"Vite | M6"_s), u"\t"_s)));
}

TEST(EsportaDocumentoCsv, TextsOutsideAsciiGiveTheBytesOfTheWholeTextEncoded)
{
    const QString tab = u"\t"_s;
    // Accents, the euro, characters the code page lacks, a tab to blank and surrogate pairs.
    const QStringList valori = {u"Città è più"_s, u"€\t10,50"_s, u"a\u4E2Db"_s, u"\U0001F600b"_s,
                                u"ò | à"_s};
    // Each value goes both into the header name and into the row description, so both fields meet
    // the same text.
    for (const QString& v : valori) {
        SCOPED_TRACE(v.toStdString());
        DocumentoDaEsportare d = documentoCsv();
        d.testata.DestFattNom1 = v;
        d.righe.front().REC.DSCR = v + u" M6"_s;
        QString pulito = v;
        pulito.replace(u'\t', u' ');
        // The expected bytes come from encoding the whole expected text with encodeCp1252, so
        // whatever that function does with characters outside the code page, the export must
        // produce the same bytes.
        const QByteArray atteso = platform::encodeCp1252(
            record(recordTestata(pulito), tab) + record(recordRiga(pulito + u" M6"_s), tab));
        EXPECT_EQ(TestoDocumentoCsv(d, ParametriCsv{}, false), atteso);
    }
    DocumentoDaEsportare d = documentoCsv();
    d.righe.front().REC.DSCR = u"Città | è | M6"_s;
    // In the explained layout each " | " inside the accented description becomes one blank.
    const QString spiegato = platform::decodeCp1252(TestoDocumentoCsv(d, ParametriCsv{}, true));
    EXPECT_TRUE(spiegato.contains(u" | Città è M6 | "_s));
}

// Issue 97: the separator was replaced in one pass, so "a | | b" kept " | " and the record
// gained a field.
TEST(EsportaDocumentoCsv, Issue97_NoSeparatorIsLeftInsideAField)
{
    const QString sep = u" | "_s;
    // Row record of the unaltered document; its separator count is the reference every case must
    // match.
    const QString sano = platform::decodeCp1252(TestoDocumentoCsv(documentoCsv(), {}, true));
    // Counts " | " in the first line starting "02 | ", or gives -1 when there is none, which can
    // never equal the reference.
    const auto campiRiga = [&](const QString& testo) {
        const QStringList righe = testo.split(u"\r\n"_s);
        const auto riga = std::find_if(righe.begin(), righe.end(),
                                       [](const QString& r) { return r.startsWith(u"02 | "_s); });
        return riga == righe.end() ? qsizetype(-1) : riga->count(sep);
    };
    struct Caso {
        QString valore;
        QString scritto;
    };
    // ASCII goes the fast way, an accent the slow one; a tab stays a tab with " | ".
    const Caso casi[] = {{u"a | | b"_s, u"a b"_s},
                         {u"a | | | b"_s, u"a b"_s},
                         {u" | | "_s, u" "_s},
                         {u"è | | à"_s, u"è à"_s},
                         {u"a |\t| b"_s, u"a |\t| b"_s}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.valore.toStdString());
        DocumentoDaEsportare d = documentoCsv();
        d.righe.front().REC.DSCR = k.valore;
        const QString spiegato = platform::decodeCp1252(TestoDocumentoCsv(d, {}, true));
        EXPECT_TRUE(spiegato.contains(u"02 | 3 | A1 | "_s + k.scritto + u" | 10 | "_s))
            << spiegato.toStdString();
        // An equal separator count means the row record still has exactly its own fields.
        EXPECT_EQ(campiRiga(spiegato), campiRiga(sano));
    }
    DocumentoDaEsportare d = documentoCsv();
    // In the tab layout each tab becomes its own blank, so two tabs give "a  b" with two blanks.
    d.righe.front().REC.DSCR = u"a\t\tb"_s;
    EXPECT_TRUE(
        platform::decodeCp1252(TestoDocumentoCsv(d, {}, false)).contains(u"\tA1\ta  b\t10\t"_s));
}

// Issue 108: a value ending in " |" beside the separator written after it, or beside a value
// beginning "| ", formed a separator across the field boundary, and the record split into
// more fields or into the wrong ones. Such an end becomes a blank; records always split into
// the same fields.
TEST(EsportaDocumentoCsv, Issue108_AValueEndingInABarNeverFormsASeparatorAcrossTheBoundary)
{
    const QString sep = u" | "_s;
    // Returns the first line starting with the prefix, or an empty string; inside this test it
    // hides the file-level record helper.
    const auto record = [](const QString& testo, const QString& inizio) {
        for (const QString& r : testo.split(u"\r\n"_s))
            if (r.startsWith(inizio))
                return r;
        return QString();
    };
    const DocumentoDaEsportare sano = documentoCsv();
    const QString testoSano = platform::decodeCp1252(TestoDocumentoCsv(sano, {}, true));
    // Reference field counts come from splitting the unaltered records on " | ".
    const qsizetype campiTestata = record(testoSano, u"01 | "_s).split(sep).size();
    const qsizetype campiRiga = record(testoSano, u"02 | "_s).split(sep).size();
    struct Caso {
        QString nome1, nome2;         // header fields 3 and 4
        QString codice, descrizione;  // row fields 1 and 2
        QString scrittoNome1, scrittoCodice;
    };
    // ASCII goes the fast way, an accent the slow one.
    const Caso casi[] = {
        {u"Rossi |"_s, u"| Mario"_s, u"A1 |"_s, u"| M6"_s, u"Rossi "_s, u"A1 "_s},
        {u"Città |"_s, u"| è"_s, u"è |"_s, u"| à"_s, u"Città "_s, u"è "_s},
        {u" |"_s, u"|"_s, u"x | |"_s, u"| "_s, u" "_s, u"x "_s},
        {u"Rossi |"_s, QString(), u"A1 | |"_s, QString(), u"Rossi "_s, u"A1 "_s},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(
            (k.nome1 + u'/' + k.nome2 + u'/' + k.codice + u'/' + k.descrizione).toStdString());
        DocumentoDaEsportare d = documentoCsv();
        d.testata.DestFattNom1 = k.nome1;
        d.testata.DestFattNom2 = k.nome2;
        d.righe.front().REC.CodArt = k.codice;
        d.righe.front().REC.DSCR = k.descrizione;
        const QString testo = platform::decodeCp1252(TestoDocumentoCsv(d, {}, true));
        const QStringList testata = record(testo, u"01 | "_s).split(sep);
        const QStringList riga = record(testo, u"02 | "_s).split(sep);
        // Equal counts show that no separator formed across a field boundary; indexes 4 and 5 are
        // the two name fields, 2 and 3 the code and the description.
        ASSERT_EQ(testata.size(), campiTestata) << testo.toStdString();
        ASSERT_EQ(riga.size(), campiRiga) << testo.toStdString();
        EXPECT_EQ(testata[4], k.scrittoNome1);
        EXPECT_EQ(testata[5], k.nome2);
        EXPECT_EQ(riga[2], k.scrittoCodice);
        EXPECT_EQ(riga[3], k.descrizione);
    }
    // With tabs nothing crosses a boundary: the bar stays.
    DocumentoDaEsportare d = documentoCsv();
    d.righe.front().REC.CodArt = u"A1 |"_s;
    EXPECT_TRUE(platform::decodeCp1252(TestoDocumentoCsv(d, {}, false))
                    .contains(u"\t3\tA1 |\tVite | M6\t"_s));
}

TEST(EsportaDocumentoCsv, NumbersOfManyRowsEachKeepTheirOwnText)
{
    DocumentoDaEsportare d = documentoCsv();
    d.righe.clear();
    QString atteso = record(recordTestata(u"Rossi Mario"_s), u"\t"_s);
    for (int i = 0; i < 30; ++i) {
        ARTC a;
        a.REC = documentoCsv().righe.front().REC;
        a.REC.DSCR = u"Vite"_s;
        // Prices run from 0.125 to 11.125 and discounts from 0 down to -29; for i = 13 the row
        // must read "1,125" and "-13", each row keeping its own text.
        a.REC.PRZ = 0.125 + (i % 12);
        a.REC.SC2 = -i;
        AccodaArtc(d.righe, a);
        QStringList campi = recordRiga(u"Vite"_s);
        // The expected price is QString::number with the point turned into a comma, at index 6;
        // the second discount sits at index 10.
        campi[6] = QString::number(0.125 + (i % 12)).replace(u'.', u',');
        campi[10] = QString::number(-i);
        atteso += record(campi, u"\t"_s);
    }
    EXPECT_EQ(TestoDocumentoCsv(d, ParametriCsv{}, false), platform::encodeCp1252(atteso));
}

TEST(EsportaDocumentoCsv, PackagesCountedAsQuantitiesAreLabelledDelivered)
{
    ParametriCsv p;
    // With colliComeQta the label of the packages field, right after "Sconto 3 %", reads
    // "Consegnato" instead of "Colli".
    p.colliComeQta = true;
    const QString testo = platform::decodeCp1252(TestoDocumentoCsv(documentoCsv(), p, true));
    EXPECT_TRUE(testo.contains(u" | Sconto 3 % | Consegnato | "_s));
}

TEST(EsportaDocumentoCsv, WithoutInstalmentsTheRecordEndsAtTheAdditionalData)
{
    DocumentoDaEsportare d = documentoCsv();
    d.testata.sScadDoc.clear();
    d.righe.clear();
    const QByteArray byte = TestoDocumentoCsv(d, ParametriCsv{}, false);
    // 155 tabs: one per header field before the instalments, and no row records.
    EXPECT_EQ(byte.count('\t'), 2 + 153);
    EXPECT_TRUE(byte.endsWith("\r\n"));
}

TEST(EsportaDocumentoCsv, AFailedWriteKeepsThePreviousFileAndTheRunState)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString percorso = dir.path() + u"/Doc.csv"_s;
    writeBytes(percorso, "vecchio\r\n");
    // The export runs in a child process whose return value encodes the outcome: 1 when the write
    // succeeds, 0 when it fails with CsvConSpiegazione still set and the report still empty, 2 for
    // any other result.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray& report) {
            StatoEsportazione s;
            s.CsvConSpiegazione = true;
            const platform::Result r = EsportaDocumentoCsv(documentoCsv(), {}, percorso, s);
            report = r.message.toUtf8();
            return r.ok ? 1 : (s.CsvConSpiegazione && s.ReportEsportazione.isEmpty() ? 0 : 2);
        },
        300);
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(esito.exitCode, 0);
    EXPECT_TRUE(esito.report.startsWith("Impossibile scrivere il file ")) << esito.report.data();
    // The file already on disk must keep its bytes after the failed write.
    EXPECT_EQ(readBytes(percorso), "vecchio\r\n");
}

}  // namespace
