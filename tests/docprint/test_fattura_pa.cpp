/*
 * Checks the electronic-invoice XML that ScriviFatturaPA builds: every kind of invoice must pass
 * the XSD schemas kept under data/Altri/SchemiFE, and texts are escaped and cut. Schema errors are
 * expected in Italian, with the line, the element and the value. A refused or failed save leaves
 * the old file, and ArchiviaFatturaPA files the invoice in its yearly folder with an archive
 * record that the viewer functions can read. The ordinary and the simplified schemas are loaded
 * once for the whole suite into static pointers, and schema() picks one per invoice.
 */
#include "docprint/fattura_pa.h"
#include "mail/archivio_fe.h"
#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "mail/file_cdx.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;

namespace {

// The schema folder under the source tree, with a trailing slash; SchemaFE::carica is given it
// together with the simplified flag.
QString cartellaSchemi()
{
    return testsupport::sourceRoot() + u"/data/Altri/SchemiFE/"_s;
}

class FatturaPaTest : public ::testing::Test {
protected:
    // Both schemas are loaded once for all tests. release() hands ownership to the static
    // pointers, which TearDownTestSuite deletes. A failed load leaves its pointer null, and the
    // assertion prints the loader's message.
    static void SetUpTestSuite()
    {
        QString errore;
        s_ordinaria = SchemaFE::carica(cartellaSchemi(), false, errore).release();
        ASSERT_NE(s_ordinaria, nullptr) << errore.toStdString();
        s_semplificata = SchemaFE::carica(cartellaSchemi(), true, errore).release();
        ASSERT_NE(s_semplificata, nullptr) << errore.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_ordinaria;
        delete s_semplificata;
    }
    // Chooses by the invoice's semplificata flag, so a case that switches to a simplified invoice
    // is validated against the matching schema.
    static const SchemaFE& schema(const FatturaFE& f)
    {
        return f.semplificata ? *s_semplificata : *s_ordinaria;
    }

    static SchemaFE* s_ordinaria;
    static SchemaFE* s_semplificata;
};

SchemaFE* FatturaPaTest::s_ordinaria = nullptr;
SchemaFE* FatturaPaTest::s_semplificata = nullptr;

// Baseline ordinary invoice with a taxed line of 10 pieces at 1.5, giving 15 with VAT 3.3 at 22%.
// An exempt line of 85 with nature N3.1 follows, matched by two summary rows, for a total of 15 +
// 3.3 + 85 = 103.3.
FatturaFE fattura()
{
    FatturaFE f;
    f.codiceTrasmittente = u"01234567890"_s;
    f.progressivoInvio = u"00007"_s;
    f.cedente.partitaIva = u"01234567890"_s;
    f.cedente.denominazione = u"Ferramenta Rossi & C. s.n.c."_s;
    f.cedente.indirizzo = u"Via Roma"_s;
    f.cedente.numeroCivico = u"1"_s;
    f.cedente.cap = u"20100"_s;
    f.cedente.comune = u"Milano"_s;
    f.cedente.provincia = u"MI"_s;
    f.cessionario.partitaIva = u"09876543210"_s;
    // The en dash and typographic quotes in the customer's name are inputs that the escaping test
    // looks for in their converted form.
    f.cessionario.denominazione = u"Cliente S.p.A. – “sede”"_s;
    f.cessionario.indirizzo = u"Corso Italia 5"_s;
    f.cessionario.cap = u"10100"_s;
    f.cessionario.comune = u"Torino"_s;
    // A lower-case province, expected in upper case in the XML.
    f.cessionario.provincia = u"to"_s;
    f.data = QDate(2025, 1, 15);
    f.numero = u"7"_s;
    f.righe = {{u"Viti inox <M6>"_s, 10, u"PZ"_s, 1.5, 15, 22, {}},
               {u"Servizio di consegna"_s, 0, {}, 85, 85, 0, u"N3.1"_s}};
    f.riepilogo = {{22, {}, 15, 3.3, u"I"_s, {}},
                   {0, u"N3.1"_s, 85, 0, {}, u"Art. 8 DPR 633/72"_s}};
    f.importoTotale = 103.3;
    // A single transfer payment with a due date, for the full total, and an IBAN written with
    // spaces.
    f.pagamenti = {{u"MP05"_s,
                    QDate(2025, 2, 28),
                    103.3,
                    u"Banca Uno"_s,
                    u"IT60 X054 2811 1010 0000 0123 456"_s,
                    u"05428"_s,
                    u"11101"_s,
                    {},
                    {}}};
    return f;
}

}  // namespace

TEST_F(FatturaPaTest, EveryInvoiceKindValidatesAgainstTheShippedSchemas)
{
    // Each case edits its own fresh copy of the baseline through its lambda, so no case sees
    // another's changes.
    struct Caso {
        const char* nome;
        std::function<void(FatturaFE&)> cambia;
    };
    const std::vector<Caso> casi = {
        {"transfer", [](FatturaFE&) {}},
        {"cash",
         [](FatturaFE& f) {
             // A cash payment carries no due date, bank or IBAN.
             f.pagamenti = {{u"MP01"_s, {}, 103.3, {}, {}, {}, {}, {}, {}}};
         }},
        {"RIBA in two instalments",
         [](FatturaFE& f) {
             f.condizioniPagamento = u"TP01"_s;
             // Two instalments of 51.65, which add up to the 103.3 total.
             f.pagamenti = {
                 {u"MP12"_s, QDate(2025, 2, 28), 51.65, {}, {}, u"05428"_s, u"11101"_s, {}, {}},
                 {u"MP12"_s, QDate(2025, 3, 31), 51.65, {}, {}, u"05428"_s, u"11101"_s, {}, {}}};
         }},
        {"SEPA with payment code",
         [](FatturaFE& f) {
             f.pagamenti = {{u"MP19"_s, {}, 103.3, {}, {}, {}, {}, u"BPMOIT22XXX"_s, u"RUM-1"_s}};
         }},
        {"no payment data", [](FatturaFE& f) { f.pagamenti.clear(); }},
        {"courtesy PDF attached",
         [](FatturaFE& f) {
             // The explicit length of 16 keeps the bytes after the embedded NUL, which a plain C
             // string would stop at.
             f.allegati = {{u"Fattura 7 di Cliente S.p.A. – copia.pdf"_s,
                            {},
                            u"PDF"_s,
                            u"Copia di cortesia in PDF"_s,
                            QByteArray("%PDF-1.4\n\x00\xff%%EOF\n", 16)}};
         }},
        {"virtual stamp duty with amount",
         [](FatturaFE& f) {
             f.bolloVirtuale = true;
             f.importoBollo = 2;
         }},
        {"virtual stamp duty without amount", [](FatturaFE& f) { f.bolloVirtuale = true; }},
        {"credit note",
         [](FatturaFE& f) {
             f.tipoDocumento = u"TD04"_s;
             f.fattureCollegate = {{u"5"_s, QDate(2025, 1, 2)}};
             // A 450-character reason next to a short one must still produce XML that the schema
             // accepts.
             f.causali = {u"Reso merce difettosa"_s, QString(450, u'x')};
         }},
        {"delivery-note merge",
         [](FatturaFE& f) {
             f.tipoDocumento = u"TD24"_s;
             // Each delivery note refers to a detail line by its number.
             f.ddt = {{u"15"_s, QDate(2025, 1, 10), {1}}, {u"16"_s, QDate(2025, 1, 12), {2}}};
         }},
        {"public administration",
         [](FatturaFE& f) {
             f.versoPA = true;
             f.codiceDestinatario = u"UFABCD"_s;
             // The first summary row gets its own esigibilita value in the public-administration
             // case.
             f.riepilogo[0].esigibilita = u"S"_s;
         }},
        {"natural person with certified mail",
         [](FatturaFE& f) {
             f.cessionario.partitaIva.clear();
             // A lower-case tax code, with the buyer given by first and last name instead of a
             // company name.
             f.cessionario.codiceFiscale = u"rssmra80a01h501u"_s;
             f.cessionario.denominazione.clear();
             f.cessionario.nome = u"Mario"_s;
             f.cessionario.cognome = u"Rossi"_s;
             f.pecDestinatario = u"mario.rossi@pec.it"_s;
         }},
        {"simplified",
         [](FatturaFE& f) {
             f.semplificata = true;
             f.tipoDocumento = u"TD07"_s;
             // A single line that holds only a total of 122 at 22.
             f.righe = {{u"Riparazione"_s, 0, {}, 0, 122, 22, {}}};
         }},
        {"simplified credit note with stamp duty",
         [](FatturaFE& f) {
             f.semplificata = true;
             f.tipoDocumento = u"TD08"_s;
             f.bolloVirtuale = true;
             f.fattureCollegate = {{u"3"_s, QDate(2025, 1, 5)}};
             f.causali = {u"Sconto concordato"_s};
             f.righe = {{u"Sconto"_s, 0, {}, 0, 100, 0, u"N2.2"_s}};
         }},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FatturaFE f = fattura();
        c.cambia(f);
        // Generation must give bytes, and validation must return an empty error list; on failure
        // the whole XML is printed.
        const QByteArray xml = ScriviFatturaPA(f);
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_EQ(schema(f).valida(xml), QStringList()) << xml.toStdString();
        // Every case reuses this path, so each save overwrites the previous case's file.
        const QString file = dir.filePath(u"IT01234567890_00007.xml"_s);
        const EsitoFileFE e = CreaFileFatturaPA(f, schema(f), file);
        EXPECT_TRUE(e.ok);
        // The saved file must hold exactly the bytes that ScriviFatturaPA produced, so validation
        // and the file see the same document.
        EXPECT_EQ(readBytes(file), xml);
    }
}

TEST_F(FatturaPaTest, TextsAreEscapedAndCut)
{
    FatturaFE f = fattura();
    // A quote, an ampersand, angle brackets and a euro sign, followed by 1200 'a' characters.
    f.righe[0].descrizione = u"Tubo 1/2\" & raccordo <ottone> €"_s + QString(1200, u'a');
    const QByteArray xml = ScriviFatturaPA(f);
    // The special characters are expected as XML entities, and the euro sign as the letters "EUR".
    EXPECT_TRUE(xml.contains("Tubo 1/2&quot; &amp; raccordo &lt;ottone&gt; EUR"))
        << xml.toStdString();
    // No run of 1001 'a' characters survives, so the description has been cut.
    EXPECT_FALSE(xml.contains(QByteArray(1001, 'a')));
    // The baseline customer's en dash becomes '-' and the typographic quotes become &quot;.
    EXPECT_TRUE(xml.contains("Cliente S.p.A. - &quot;sede&quot;"));
    EXPECT_TRUE(xml.contains("<Provincia>TO</Provincia>"));
    // The IBAN loses its spaces, and the total is written with two decimals.
    EXPECT_TRUE(xml.contains("<IBAN>IT60X0542811101000000123456</IBAN>"));
    EXPECT_TRUE(xml.contains("<ImportoTotaleDocumento>103.30</ImportoTotaleDocumento>"));
    // The escaped and cut document must still validate.
    EXPECT_EQ(s_ordinaria->valida(xml), QStringList());
}

TEST_F(FatturaPaTest, SchemaErrorsAreListedAndTheFileIsNotSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"fattura.xml"_s);
    testsupport::writeBytes(file, "vecchio");
    FatturaFE f = fattura();
    // A four-digit CAP and an unknown payment mode are meant to give two separate schema errors.
    f.cedente.cap = u"2010"_s;
    f.pagamenti[0].modalita = u"MP99"_s;
    const EsitoFileFE e = CreaFileFatturaPA(f, *s_ordinaria, file);
    EXPECT_FALSE(e.ok);
    // At least two messages are expected, naming CAP and ModalitaPagamento; the first begins with
    // "Riga ", giving the line in the XML.
    ASSERT_GE(e.errori.size(), 2);
    EXPECT_TRUE(e.errori.join(u'\n').contains(u"CAP"_s)) << e.errori.join(u'\n').toStdString();
    EXPECT_TRUE(e.errori.join(u'\n').contains(u"ModalitaPagamento"_s));
    EXPECT_TRUE(e.errori.first().startsWith(u"Riga "_s));
    // The refused invoice must not replace the file, which still holds the text written before.
    EXPECT_EQ(readBytes(file), QByteArray("vecchio"));

    // Unclosed input and empty input must both give errors rather than an empty list.
    EXPECT_FALSE(s_ordinaria->valida("<non chiuso").isEmpty());
    EXPECT_FALSE(s_ordinaria->valida(QByteArray()).isEmpty());
    // An ordinary invoice is no simplified one.
    EXPECT_FALSE(s_semplificata->valida(ScriviFatturaPA(fattura())).isEmpty());
}

TEST_F(FatturaPaTest, SchemaErrorsAreSaidInItalianWithTheElementAndItsValue)
{
    // The valid baseline; each case below swaps one substring of it and looks for one fragment in
    // the messages.
    const QByteArray buona = ScriviFatturaPA(fattura());
    ASSERT_EQ(s_ordinaria->valida(buona), QStringList());
    struct Caso {
        const char* da;
        const char* a;
        const char* atteso;
    };
    // Among the cases, removing <Numero> with an empty replacement leaves a required element
    // missing, so only the "Elemento '" start is required of its message.
    const Caso casi[] = {
        {"<CAP>20100</CAP>", "<CAP>2010</CAP>",
         "Elemento 'CAP': il valore '2010' non ha il formato richiesto"},
        {"<ModalitaPagamento>MP05<", "<ModalitaPagamento>MP99<",
         "Elemento 'ModalitaPagamento': il valore 'MP99' non è tra quelli ammessi ('MP01'"},
        {"<Comune>Milano</Comune>", "<Comune></Comune>",
         "Elemento 'Comune': il valore '' non ha il formato richiesto"},
        {"<Data>2025-01-15</Data>", "<Data>2025-13-15</Data>",
         "Elemento 'Data': '2025-13-15' non è un valore valido per il tipo"},
        {"<Numero>7</Numero>", "", "Elemento '"},
        {"<Numero>7</Numero>", "<Numero>7</Numero><Estraneo/>",
         "Elemento 'Estraneo': elemento non previsto in questo punto; è atteso"},
        {" versione=\"FPR12\"", "", "manca l'attributo obbligatorio 'versione'"},
        {"<DatiPagamento>", "<DatiPagamento>testo", "non può contenere testo, solo altri elementi"},
        {"<AliquotaIVA>22.00</AliquotaIVA>", "<AliquotaIVA>1022.00</AliquotaIVA>",
         "Elemento 'AliquotaIVA': il valore '1022.00'"},
    };
    for (const Caso& c : casi) {
        QByteArray xml = buona;
        // The text to replace must occur in the XML; otherwise the replacement would change
        // nothing and the case would check the valid document.
        ASSERT_TRUE(xml.contains(c.da)) << c.da;
        xml.replace(c.da, c.a);
        const QString errori = s_ordinaria->valida(xml).join(u'\n');
        EXPECT_TRUE(errori.contains(QString::fromUtf8(c.atteso))) << errori.toStdString();
        // Every message must begin with the line it refers to.
        EXPECT_TRUE(errori.startsWith(u"Riga "_s)) << errori.toStdString();
        // None of these English fragments may appear, so the validator's messages must all come
        // translated.
        for (const char* inglese : {"Element '", "facet", "expected", "is not", "missing"})
            EXPECT_FALSE(errori.contains(QLatin1StringView(inglese))) << errori.toStdString();
    }
    // Input that cannot be parsed gives the "Xml non leggibile" message.
    const QString guasto = s_ordinaria->valida("<non chiuso").join(u'\n');
    EXPECT_TRUE(guasto.contains(u"Xml non leggibile"_s)) << guasto.toStdString();
}

TEST_F(FatturaPaTest, FailedSaveSaysSoAndLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"fattura.xml"_s);
    testsupport::writeBytes(file, "vecchio");
    // The save runs in a child whose rlim_t bound of 100 is below the invoice's size. It must
    // return false (exit code 0) and leave "vecchio" in the file.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray&) { return CreaFileFatturaPA(fattura(), *s_ordinaria, file).ok ? 1 : 0; },
        rlim_t(100));
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0) << "the save says it succeeded";
    EXPECT_EQ(readBytes(file), QByteArray("vecchio"));
}

TEST_F(FatturaPaTest, MissingSchemaFolderIsReported)
{
    QString errore;
    // A folder that does not exist gives a null schema and a message about the missing schema.
    EXPECT_EQ(SchemaFE::carica(u"/nonexistent/"_s, false, errore), nullptr);
    EXPECT_TRUE(errore.contains(u"Schema della fattura elettronica mancante"_s));
}

TEST_F(FatturaPaTest, WrittenInvoiceGoesIntoTheYearlyArchiveAndTheViewerShowsIt)
{
    // FatturaPaTest resets nothing per test, so this test resets global state itself at its start
    // and end.
    platform::resetAllState();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The archive root has a trailing slash; CartellaAnnoFE gives the year's folder under it.
    const QString cartellaXml = dir.path() + u"/Xml/"_s;
    mail::DocumentoFE d;
    d.sigla = u"FT"_s;
    d.anno = 2025;
    d.serie = u"A"_s;
    d.numero = u"7"_s;
    d.cliente = u"Cliente S.p.A."_s;
    d.data = QDate(2025, 1, 15);
    d.partitaIva = u"09876543210"_s;
    d.nfXml = u"IT01234567890_00007"_s;
    d.fatturaPaOk = true;
    const QStringList help = {testsupport::sourceRoot() + u"/help/"_s};
    // The help folders are passed as a list, together with the date used for archiving.
    const EsitoFileFE e =
        ArchiviaFatturaPA(fattura(), *s_ordinaria, d, cartellaXml, help, QDate(2025, 1, 15));
    ASSERT_TRUE(e.ok) << e.errori.join(u'\n').toStdString();
    const QString anno = mail::CartellaAnnoFE(cartellaXml, 2025);
    // e.percorso is compared after cleanPath, as the XML named after nfXml inside the year's
    // folder.
    EXPECT_EQ(QDir(anno).filePath(u"IT01234567890_00007.xml"_s), QDir::cleanPath(e.percorso));

    mail::RecordFE r;
    // The record named from d, in the year's folder, must have phase 1 set, the bare XML file name
    // and the document number.
    ASSERT_TRUE(mail::CaricaArchivioFE(QDir(anno).filePath(mail::NomeFileArchivioFE(d)), d, r));
    EXPECT_TRUE(r.fase1);
    EXPECT_EQ(r.fileXml, u"IT01234567890_00007.xml"_s);
    EXPECT_EQ(r.numero, u"7"_s);

    // The viewer: its version, style sheet and element tree.
    EXPECT_EQ(mail::VersioneFatturaXml(e.percorso, false), u"2"_s);
    QFile xsl(testsupport::sourceRoot() + u"/help/"_s +
              mail::NomeFoglioStileFE(mail::VersioneFatturaXml(e.percorso, false)));
    ASSERT_TRUE(xsl.open(QIODevice::ReadOnly)) << xsl.fileName().toStdString();
    QString html;
    // The XSL transform must give HTML that shows the customer and a line description. AlberoXml
    // must build a tree whose root has children.
    const mail::EsitoXml t = mail::TrasformaXml(readBytes(e.percorso), xsl.readAll(), html);
    ASSERT_TRUE(t.ok) << t.errore.toStdString();
    EXPECT_TRUE(html.contains(u"Cliente S.p.A."_s));
    EXPECT_TRUE(html.contains(u"Viti inox"_s));
    mail::NodoXml radice;
    EXPECT_TRUE(mail::AlberoXml(readBytes(e.percorso), radice).ok);
    EXPECT_FALSE(radice.figli.empty());

    // An invoice the schema refuses leaves the archive as it was.
    mail::DocumentoFE altro = d;
    altro.numero = u"8"_s;
    // A name starting with "../" and an invalid CAP: the schema refuses the invoice, and neither
    // an XML nor a record for it appears in the year's folder.
    altro.nfXml = u"../IT01234567890_00008"_s;
    FatturaFE errata = fattura();
    errata.cessionario.cap = u"x"_s;
    const EsitoFileFE no =
        ArchiviaFatturaPA(errata, *s_ordinaria, altro, cartellaXml, help, QDate(2025, 1, 15));
    EXPECT_FALSE(no.ok);
    EXPECT_FALSE(QFile::exists(QDir(anno).filePath(u"IT01234567890_00008.xml"_s)));
    EXPECT_FALSE(QFile::exists(QDir(anno).filePath(mail::NomeFileArchivioFE(altro))));
    platform::resetAllState();
}
