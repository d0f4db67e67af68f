/*
 * Exercises the electronic-invoice helpers of the mail module through the FatturaTest fixture,
 * which supplies sample invoices, temporary paths and file reading and writing. TrasformaXml
 * renders an invoice with a style sheet, whole or one piece of its lines at a time described by
 * PezzoFattura, and PaginaPezzo adds the navigation notice to such a piece. AlberoXml builds a
 * tree whose nodes hold "<name>" followed by at most 30 characters of the element's text.
 * ElencaAllegati, ContenutoAllegato and EsportaAllegato list, decode and write attachments, while
 * NomeFileAllegato, FileEseguibile and CartellaAllegati prepare them for opening. Checks on memory
 * or time run inside runInChild and read back an exit code and a report of space-separated fields.
 */
#include "fattura_fixture.h"
#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "support/child_process.h"

#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace fatturatest;

namespace {

class DocumentoElettronico : public FatturaTest {
protected:
    // Runs TrasformaXml and expects its success flag to equal okAtteso; the error is printed with
    // a trailing "|" so trailing blanks stay visible, and the output is returned even when failure
    // was expected.
    QString trasforma(const QByteArray& xml, const QByteArray& xsl, bool okAtteso = true)
    {
        QString r;
        const mail::EsitoXml e = mail::TrasformaXml(xml, xsl, r);
        EXPECT_EQ(e.ok, okAtteso) << e.errore.toStdString() << "|";
        return r;
    }
};

TEST_F(DocumentoElettronico, EveryShippedStyleSheetRendersTheInvoice)
{
    // Three sheet variants, each in its plain and its tabular form, give six renderings that must
    // all show the same fields.
    for (const QString& v : {u"0"_s, u"1"_s, u"2"_s}) {
        for (bool tabellare : {false, true}) {
            SCOPED_TRACE(v.toStdString() + (tabellare ? " tabellare" : ""));
            const QString html =
                trasforma(fatturaEsempio(), leggi(mail::PercorsoFoglioStileFE(v, tabellare)));
            // "Condizioni &amp; note" checks that an ampersand in the invoice text comes out
            // escaped in the HTML.
            for (const QString& atteso :
                 {u"<html>"_s, u"FT-77"_s, u"Ditta Fornitrice Srl"_s, u"Rossi"_s, u"Carta A4"_s,
                  u"122.00"_s, u"22.00"_s, u"dati.bin"_s, u"Condizioni &amp; note"_s})
                EXPECT_TRUE(html.contains(atteso)) << atteso.toStdString();
            // The Base64 contents are not rendered.
            EXPECT_FALSE(html.contains(QString::fromLatin1(allegatoBinario().toBase64().left(40))));
        }
    }
}

TEST_F(DocumentoElettronico, LinesShowTheirDiscountsAndMarkupsBeforeTheirTotal)
{
    QByteArray xml = fatturaEsempio();
    ASSERT_TRUE(xml.contains("<PrezzoTotale>100.00</PrezzoTotale>"));
    // Puts a 10% discount (SC) and a 0.50 markup given as an amount (MG) before the line total,
    // which becomes 95.00.
    xml.replace("<PrezzoTotale>100.00</PrezzoTotale>",
                "<ScontoMaggiorazione><Tipo>SC</Tipo><Percentuale>10.00</Percentuale>"
                "</ScontoMaggiorazione><ScontoMaggiorazione><Tipo>MG</Tipo><Importo>0.50"
                "</Importo></ScontoMaggiorazione><PrezzoTotale>95.00</PrezzoTotale>");
    for (const QString& v : {u"0"_s, u"1"_s, u"2"_s}) {
        SCOPED_TRACE(v.toStdString());
        // Only the plain form of each variant is checked for the discount column.
        const QString html = trasforma(xml, leggi(mail::PercorsoFoglioStileFE(v, false)));
        EXPECT_TRUE(html.contains(u"<th>Sconti</th>"_s));
        // A discount is written with a minus sign and a markup with a plus sign; a percentage
        // keeps its "%" and an amount has none.
        const qsizetype sconti = html.indexOf(u"-10.00% +0.50"_s);
        EXPECT_GE(sconti, 0);
        // The line total must come after the discounts, so its position has to be greater than
        // theirs.
        EXPECT_GT(html.indexOf(u"95.00"_s), sconti);
    }
}

TEST_F(DocumentoElettronico, TreeHoldsTheDocumentAndItsElementsOnly)
{
    mail::NodoXml radice;
    ASSERT_TRUE(mail::AlberoXml(fatturaEsempio(), radice).ok);
    EXPECT_TRUE(radice.testo.startsWith(u"<#document>"_s));
    // The root text is its label plus exactly 30 characters of document text, which is the cap on
    // every node's text.
    EXPECT_EQ(radice.testo.size(), QString(u"<#document>"_s).size() + 30);
    ASSERT_EQ(radice.figli.size(), 1u);
    const mail::NodoXml& fattura = radice.figli[0];
    EXPECT_TRUE(fattura.testo.startsWith(u"<p:FatturaElettronica>"_s));
    ASSERT_EQ(fattura.figli.size(), 2u);
    EXPECT_EQ(fattura.figli[1].testo.left(24), u"<FatturaElettronicaBody>"_s);
    // The header's first child is the transmission data, whose second child keeps the leading
    // zeros of "00001".
    const mail::NodoXml& trasmissione = fattura.figli[0].figli[0];
    EXPECT_EQ(trasmissione.figli[1].testo, u"<ProgressivoInvio>00001"_s);
}

TEST_F(DocumentoElettronico, ParseErrorsNameReasonLineAndPosition)
{
    const struct {
        const char* nome;
        QByteArray xml;
        const char* posizione;
    } casi[] = {
        {"unclosed", "<a>\n<b></a>\n", " at 2,"},
        {"cut short", fatturaEsempio().left(700), " at "},
        {"empty", QByteArray(), " at "},
        {"binary", QByteArray("\x00\x01\x02\xff", 4), " at 1,"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        mail::NodoXml radice;
        const mail::EsitoXml e = mail::AlberoXml(c.xml, radice);
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.errore.contains(QString::fromLatin1(c.posizione)))
            << e.errore.toStdString() << "|";
        QString r;
        EXPECT_FALSE(
            mail::TrasformaXml(c.xml, leggi(mail::PercorsoFoglioStileFE(u"2"_s, false)), r).ok);
        // A failed transformation leaves the output string empty.
        EXPECT_TRUE(r.isEmpty());
    }
}

TEST_F(DocumentoElettronico, Issue37_ReceivedXmlLoadsNoDtdExpandsNoEntityAndReadsNoFile)
{
    // The marker text is written to a local file that the documents below try to pull in.
    const QString segreto = percorso(u"segreto.txt"_s);
    scrivi(segreto, "PAROLA-SEGRETA");
    const QByteArray url = QUrl::fromLocalFile(segreto).toEncoded();
    // The sheet also tries to read the same file through document(), so the file must stay unread
    // on the sheet side too.
    const QByteArray xsl =
        "<xsl:stylesheet version=\"1.0\" "
        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><html><xsl:value-of select=\".\"/>|"
        "<xsl:value-of select=\"document('" +
        url +
        "')\"/></html>"
        "</xsl:template></xsl:stylesheet>";
    // An external general entity, an external DTD and an external parameter entity, each pointing
    // at the marker file.
    const QByteArray casi[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e SYSTEM \"" + url + "\">]><a>x&e;y</a>",
        "<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"" + url + "\"><a>xy</a>",
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><a>xy</a>",
    };
    for (const QByteArray& xml : casi) {
        SCOPED_TRACE(xml.toStdString());
        QString r;
        (void)mail::TrasformaXml(xml, xsl, r);
        EXPECT_FALSE(r.contains(u"PAROLA-SEGRETA"_s)) << r.toStdString();
        mail::NodoXml radice;
        (void)mail::AlberoXml(xml, radice);
        // The root text is checked only when parsing produced children; a refused document may
        // leave a root with no meaning.
        EXPECT_FALSE(radice.figli.empty() ? false : radice.testo.contains(u"PAROLA-SEGRETA"_s));
        for (const mail::NodoXml& n : radice.figli)
            EXPECT_FALSE(n.testo.contains(u"PAROLA-SEGRETA"_s));
    }
    // Internal entities stay as references: a billion laughs stays small.
    QByteArray bomba = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY l0 \"hahahahahahahahahaha\">";
    // Ten levels, each referencing the previous one ten times: l9 would expand to 10^9 copies of
    // the 20-character l0, about 2×10^10 characters.
    for (int i = 1; i < 10; ++i)
        bomba += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                 ("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    bomba += "]><a>&l9;</a>";
    mail::NodoXml radice;
    (void)mail::AlberoXml(bomba, radice);
    // The root text must stay under 1000 characters, so none of those references was expanded.
    EXPECT_LT(radice.testo.size(), 1000);
}

/// An invoice whose description is one internal entity referenced over and over, about
/// dimensione bytes long.
QByteArray fatturaConEntita(qsizetype dimensione, int lunghezzaEntita)
{
    // The DTD declares entity e as lunghezzaEntita copies of 'x', before the namespaced invoice
    // root and the opening tags of one description.
    QByteArray x = "<?xml version=\"1.0\"?><!DOCTYPE p:FatturaElettronica [<!ENTITY e \"" +
                   QByteArray(lunghezzaEntita, 'x') +
                   "\">]><p:FatturaElettronica versione=\"FPR12\" "
                   "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
                   "<FatturaElettronicaBody><DatiBeniServizi><DettaglioLinee><Descrizione>";
    const QByteArray fine =
        "</Descrizione></DettaglioLinee></DatiBeniServizi>"
        "</FatturaElettronicaBody></p:FatturaElettronica>";
    // Each "&e;" adds 3 bytes, so the file stays near dimensione bytes while its text grows by
    // lunghezzaEntita characters per reference; 80 KiB with 1000-character entities gives about
    // 27,000 references, roughly 27 MB once expanded.
    while (x.size() + fine.size() < dimensione)
        x += "&e;";
    return x + fine;
}

TEST_F(DocumentoElettronico, Issue46_EntityHeavyInvoicesAreRefusedInLittleTimeAndMemory)
{
    const QByteArray xsl = leggi(mail::PercorsoFoglioStileFE(u"2"_s, false));
    for (const qsizetype dimensione : {80 * 1024, 200 * 1024}) {
        SCOPED_TRACE(dimensione);
        const QByteArray xml = fatturaConEntita(dimensione, 1000);
        // A child process keeps the peak memory and CPU time of these calls apart from the test
        // runner, and a crash or hang there does not take the runner down.
        const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
            rusage prima{};
            ::getrusage(RUSAGE_SELF, &prima);
            mail::NodoXml radice;
            const mail::EsitoXml albero = mail::AlberoXml(xml, radice);
            QString html;
            const mail::EsitoXml trasformato = mail::TrasformaXml(xml, xsl, html);
            const auto allegati = mail::ElencaAllegati(xml, u"FatturaElettronica"_s);
            rusage dopo{};
            ::getrusage(RUSAGE_SELF, &dopo);
            // Adds user and system CPU time and converts seconds and microseconds to milliseconds.
            const auto ms = [](const rusage& r) {
                return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000 +
                       (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000;
            };
            // Report fields: the growth of peak resident memory (kilobytes on Linux), the CPU
            // milliseconds, then the tree's error message.
            report = QByteArray::number(dopo.ru_maxrss - prima.ru_maxrss) + ' ' +
                     QByteArray::number(ms(dopo) - ms(prima)) + ' ' + albero.errore.toUtf8();
            // Bit 1 is a parsed tree, 2 a successful transformation, 4 a listed attachment and 8
            // some HTML, so exit code 0 means every step refused the document and produced
            // nothing.
            return (albero.ok ? 1 : 0) + (trasformato.ok ? 2 : 0) + (allegati.empty() ? 0 : 4) +
                   (html.isEmpty() ? 0 : 8);
        });
        ASSERT_TRUE(out.exited) << out.signal;
        EXPECT_EQ(out.exitCode, 0) << out.report.toStdString();
        const QList<QByteArray> parti = out.report.split(' ');
        ASSERT_GE(parti.size(), 3);
        // The extra peak memory must stay under 100 MiB.
        EXPECT_LT(parti[0].toLongLong(), 100 * 1024) << "KB in più: " << parti[0].toStdString();
        // A hang guard only; the time is measured by bench_documento_elettronico.
        EXPECT_LT(parti[1].toLongLong(), 10000) << "ms: " << parti[1].toStdString();
        // The refusal message must speak of entities; the substring matches the Italian "entità".
        EXPECT_TRUE(out.report.contains("entit")) << out.report.toStdString();
    }
}

TEST_F(DocumentoElettronico, Issue46_FewEntitiesStillOpenAndEachItemReadsOnlyItsFirstCharacters)
{
    // About 1,200 references of 20 characters, roughly 24,000 characters in all, which is still
    // under the limit and must parse.
    const QByteArray xml = fatturaConEntita(4000, 20);
    mail::NodoXml radice;
    const mail::EsitoXml esito = mail::AlberoXml(xml, radice);
    ASSERT_TRUE(esito.ok) << esito.errore.toStdString();
    EXPECT_EQ(radice.testo, u"<#document>"_s + QString(30, u'x'));
    ASSERT_EQ(radice.figli.size(), 1u);
    EXPECT_EQ(radice.figli[0].testo, u"<p:FatturaElettronica>"_s + QString(30, u'x'));
    QString html;
    EXPECT_TRUE(
        mail::TrasformaXml(xml, leggi(mail::PercorsoFoglioStileFE(u"2"_s, false)), html).ok);
    // The transformation does expand the entity: at least 200 consecutive x's reach the HTML.
    EXPECT_TRUE(html.contains(QString(200, u'x')));

    // Text and entities mixed keep their order, and a multi-byte character is not cut.
    const QByteArray misto =
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"àè\">]>"
        "<a>ab&e;<![CDATA[cd]]><b>ef</b>&e;" +
        QByteArray("€").repeated(40) + "</a>";
    ASSERT_TRUE(mail::AlberoXml(misto, radice).ok);
    ASSERT_EQ(radice.figli.size(), 1u);
    // 10 characters of text before the euro signs leave room for 20 of them within the
    // 30-character cap, which counts characters, not bytes.
    EXPECT_EQ(radice.figli[0].testo, u"<a>abàècdefàè"_s + QString(20, QChar(0x20AC)));
}

TEST_F(DocumentoElettronico, Issue46_ADocumentJustOverTheLimitIsRefused)
{
    // The limit counts the document's own size and 1 MiB more.
    const qint64 entita = 1000;
    // About 870 references of 1000 characters, under the limit, so this document must parse.
    const QByteArray sotto = fatturaConEntita(3000, int(entita));
    mail::NodoXml radice;
    ASSERT_TRUE(mail::AlberoXml(sotto, radice).ok);
    // MassimoTestoEspanso(0) is the limit for a document of no bytes; 10 references beyond it,
    // plus 2000 bytes for the prolog and closing tags, push the expansion far past what the
    // document's few extra kilobytes add to the limit.
    const qsizetype riferimenti = qsizetype(mail::MassimoTestoEspanso(0) / entita) + 10;
    const QByteArray sopra = fatturaConEntita(riferimenti * 3 + 2000, int(entita));
    const mail::EsitoXml esito = mail::AlberoXml(sopra, radice);
    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.errore.contains(u"entità"_s)) << esito.errore.toStdString();
    // A refused document leaves the tree with no children.
    EXPECT_TRUE(radice.figli.empty());
}

/// Peak resident memory of the process since the last reset, in KB.
qint64 documentoElettronicoPiccoKb()
{
    // Reads the Linux VmHWM line, which holds the peak resident size; -1 when the file cannot be
    // read or holds no such line.
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

TEST_F(DocumentoElettronico, Issue69_ALargeInvoicesTreeAndAttachmentsAreReadInBoundedMemory)
{
    // fatturaGrande builds an invoice of 750,000 elements, which the test expects as more than
    // 750,000 nodes.
    const QByteArray xml = fatturaGrande(750000);
    const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
        // The peak counts from here: the invoice's bytes are already in memory.
        QFile azzera(u"/proc/self/clear_refs"_s);
        // Writing 5 to clear_refs resets the process's peak resident size, so VmHWM then measures
        // only the calls below; failing to reset exits with code 2.
        if (!azzera.open(QIODevice::WriteOnly) || azzera.write("5") != 1)
            return 2;
        azzera.close();
        const qint64 prima = documentoElettronicoPiccoKb();
        mail::AlberoXmlCompatto albero;
        // AlberoXmlCompatto is the compact tree form whose node count is reported instead of
        // walking NodoXml children.
        const mail::EsitoXml esito = mail::AlberoXml(xml, albero);
        const auto allegati = mail::ElencaAllegati(xml, u"FatturaElettronica"_s);
        report = QByteArray::number(documentoElettronicoPiccoKb() - prima) + ' ' +
                 QByteArray::number(albero.numeroNodi()) + ' ' + esito.errore.toUtf8();
        // Exit code 0 needs a parsed tree and no attachments, since this invoice has none.
        return esito.ok && allegati.empty() ? 0 : 1;
    });
    ASSERT_TRUE(out.exited) << out.signal;
    EXPECT_EQ(out.exitCode, 0) << out.report.toStdString();
    const QList<QByteArray> parti = out.report.split(' ');
    ASSERT_GE(parti.size(), 2);
    // The node count must exceed the 750,000 elements.
    EXPECT_GT(parti[1].toInt(), 750000);
#if !defined(__SANITIZE_ADDRESS__)
    // The 200 MiB bound is skipped under AddressSanitizer, whose own allocations would count
    // toward the peak.
    EXPECT_LT(parti[0].toLongLong(), 200 * 1024) << "KB in più: " << out.report.toStdString();
#endif
}

TEST_F(DocumentoElettronico, Issue69_AnInvoiceWithALargeAttachmentOpensWithoutCopiesOfIt)
{
    QByteArray dati(30 * 1024 * 1024, Qt::Uninitialized);
    // A repeating byte pattern of 30 MiB gives data that is not text and encodes to about 40 MB of
    // Base64.
    for (qsizetype i = 0; i < dati.size(); ++i)
        dati[i] = char((i * 131) % 251);
    const QByteArray xml = fatturaGrande(70, dati);
    // Frees the raw bytes, so only the invoice holds the data when the child starts.
    dati.clear();
    const QByteArray xsl = leggi(mail::PercorsoFoglioStileFE(u"2"_s, false));
    const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
        QFile azzera(u"/proc/self/clear_refs"_s);
        if (!azzera.open(QIODevice::WriteOnly) || azzera.write("5") != 1)
            return 2;
        azzera.close();
        const qint64 prima = documentoElettronicoPiccoKb();
        mail::AlberoXmlCompatto albero;
        const mail::EsitoXml esito = mail::AlberoXml(xml, albero);
        QString html;
        const mail::EsitoXml trasformato = mail::TrasformaXml(xml, xsl, html);
        const auto allegati = mail::ElencaAllegati(xml, u"FatturaElettronica"_s);
        report = QByteArray::number(documentoElettronicoPiccoKb() - prima) + ' ' +
                 esito.errore.toUtf8() + trasformato.errore.toUtf8();
        // Both attachments must be listed and both names shown in the HTML, including the one
        // placed after the large attachment.
        return esito.ok && trasformato.ok && allegati.size() == 2 && html.contains(u"dopo.txt"_s) &&
                       html.contains(u"grande.bin"_s)
                   ? 0
                   : 1;
    });
    ASSERT_TRUE(out.exited) << out.signal;
    EXPECT_EQ(out.exitCode, 0) << out.report.toStdString();
#if !defined(__SANITIZE_ADDRESS__)
    // The file is 40 MB: neither the parser nor the style sheet holds its Base64 text.
    EXPECT_LT(out.report.split(' ').value(0).toLongLong(), 20 * 1024)
        << "KB in più: " << out.report.toStdString();
#endif
}

TEST_F(DocumentoElettronico, AnAttachmentPastTenMegabytesKeepsTheElementsAfterItAndExportsWhole)
{
    // Past the parser's limit for one text node: the attachment is never held as one.
    QByteArray dati(12 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < dati.size(); ++i)
        dati[i] = char((i * 131) % 251);
    const QByteArray xml = fatturaGrande(70, dati);

    mail::NodoXml radice;
    ASSERT_TRUE(mail::AlberoXml(xml, radice).ok);
    ASSERT_EQ(radice.figli.size(), 1u);
    // The body's children are checked by position: the third is the large attachment, the fourth
    // the one after it.
    const mail::NodoXml& corpo = radice.figli[0].figli.at(1);
    ASSERT_EQ(corpo.figli.size(), 4u);
    EXPECT_EQ(corpo.figli[2].figli.at(1).testo,
              u"<Attachment>"_s + QString::fromLatin1(dati.toBase64().left(30)));
    EXPECT_EQ(corpo.figli[3].figli.at(0).testo, u"<NomeAttachment>dopo.txt"_s);

    const auto allegati = mail::ElencaAllegati(xml, u"FatturaElettronica"_s);
    ASSERT_EQ(allegati.size(), 2u);
    EXPECT_EQ(allegati[1].NomeAttachment, u"dopo.txt"_s);
    scrivi(percorso(u"grande.xml"_s), xml);
    // Export indices start at 1; the exported file must match the original bytes exactly.
    ASSERT_TRUE(mail::EsportaAllegato(percorso(u"grande.xml"_s), 1, percorso(u"g.bin"_s)).ok);
    EXPECT_TRUE(leggi(percorso(u"g.bin"_s)) == dati);
    ASSERT_TRUE(mail::EsportaAllegato(percorso(u"grande.xml"_s), 2, percorso(u"d.txt"_s)).ok);
    EXPECT_EQ(leggi(percorso(u"d.txt"_s)), allegatoTesto());
}

TEST_F(DocumentoElettronico, Issue37_StyleSheetsCanNeitherWriteFilesNorReadThem)
{
    const QString bersaglio = percorso(u"scritto.html"_s);
    // The exsl:document extension element would write a second output file at bersaglio.
    const QByteArray scrive =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
        "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
        "<xsl:template match=\"/\"><exsl:document href=\"" +
        bersaglio.toUtf8() +
        "\"><b>dentro</b></exsl:document><html>fuori</html></xsl:template></xsl:stylesheet>";
    QString r;
    (void)mail::TrasformaXml("<a/>", scrive, r);
    // Only the absence of the file is checked; whether the call succeeds does not matter here.
    EXPECT_FALSE(QFile::exists(bersaglio));

    const QString altro = percorso(u"altro.xsl"_s);
    scrivi(altro,
           "<xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>");
    const QByteArray importa =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:import href=\"" +
        QUrl::fromLocalFile(altro).toEncoded() +
        "\"/><xsl:template match=\"/\"><html>x</html></xsl:template></xsl:stylesheet>";
    // A sheet that imports another local sheet must fail as a whole.
    EXPECT_FALSE(mail::TrasformaXml("<a/>", importa, r).ok);
}

TEST_F(DocumentoElettronico, ThreeAttachmentsAreListedAndExportedByteForByte)
{
    const std::vector<mail::AllegatoFE> a =
        mail::ElencaAllegati(fatturaEsempio(), u"FatturaElettronica"_s);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].NomeAttachment, u"fattura"_s);
    EXPECT_EQ(a[0].FormatoAttachment, u"PDF"_s);
    EXPECT_EQ(a[0].DescrizioneAttachment, u"Copia di cortesia"_s);
    EXPECT_EQ(a[1].NomeAttachment, u"dati.bin"_s);
    // The stored description has its &amp; reference turned back into "&".
    EXPECT_EQ(a[2].DescrizioneAttachment, u"Condizioni & note"_s);
    // Asking for a different root element finds no attachments at all.
    EXPECT_TRUE(
        mail::ElencaAllegati(fatturaEsempio(), u"FatturaElettronicaSemplificata"_s).empty());

    scrivi(percorso(u"f.xml"_s), fatturaEsempio());
    const QByteArray attesi[] = {allegatoPdf(), allegatoBinario(), allegatoTesto()};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString out = percorso(u"out"_s + QString::number(n));
        ASSERT_TRUE(mail::EsportaAllegato(percorso(u"f.xml"_s), n, out).ok);
        EXPECT_EQ(leggi(out), attesi[n - 1]);
    }
    // Indices past the last attachment and index 0 fail, and a failed export creates no output
    // file.
    EXPECT_FALSE(mail::EsportaAllegato(percorso(u"f.xml"_s), 4, percorso(u"o4"_s)).ok);
    EXPECT_FALSE(mail::EsportaAllegato(percorso(u"f.xml"_s), 0, percorso(u"o0"_s)).ok);
    EXPECT_FALSE(QFile::exists(percorso(u"o4"_s)));

    QByteArray c;
    // Characters outside the Base64 alphabet are refused.
    EXPECT_FALSE(mail::ContenutoAllegato("<Attachment>@@@@</Attachment>", 1, c).ok);
    // An Attachment element with no closing tag is refused.
    EXPECT_FALSE(mail::ContenutoAllegato("<Attachment>QUJD", 1, c).ok);
    // Spaces, CR and LF inside the Base64 text are skipped before decoding.
    ASSERT_TRUE(mail::ContenutoAllegato("<Attachment>\r\n QU\nJD \r\n</Attachment>", 1, c).ok);
    EXPECT_EQ(c, QByteArray("ABC"));
}

TEST_F(DocumentoElettronico, Issue37_AttachmentNamesBecomeBareFileNames)
{
    // Each case pairs a name and a format with the expected file name: directory parts with either
    // slash go, leading dots go, control characters go, a path in the format goes, and an empty or
    // dot-only name becomes "allegato".
    const struct {
        const char* nome;
        const char* formato;
        const char* atteso;
    } casi[] = {
        {"fattura", "PDF", "fattura.PDF"},
        {"doc.pdf", "PDF", "doc.pdf"},
        {"../../condizioni", "TXT", "condizioni.TXT"},
        {"..\\..\\Windows\\x.exe", "", "x.exe"},
        {"/etc/passwd", "", "passwd"},
        {".bashrc", "", "bashrc"},
        {"..", "", "allegato"},
        {"", "PDF", "allegato.PDF"},
        {"a\nb\x01.txt", "", "ab.txt"},
        {"nome", "../x", "nome.x"},
    };
    for (const auto& c : casi) {
        mail::AllegatoFE a;
        a.NomeAttachment = QString::fromLatin1(c.nome);
        a.FormatoAttachment = QString::fromLatin1(c.formato);
        EXPECT_EQ(mail::NomeFileAllegato(a), QString::fromLatin1(c.atteso)) << c.nome;
    }
}

TEST_F(DocumentoElettronico, Issue37_ProgramsAreRecognisedAndTheAttachmentFolderIsPrivate)
{
    // Files count as programs by extension, with any case, or by content, as the script without
    // extension and /bin/true named ".txt" show.
    const struct {
        const char* nome;
        QByteArray dati;
        bool eseguibile;
    } casi[] = {
        {"a.exe", "MZ", true},
        {"a.BAT", "echo", true},
        {"a.desktop", "[Desktop Entry]", true},
        {"senza", "#!/bin/sh\necho x\n", true},
        {"finto.txt", leggi(u"/bin/true"_s), true},
        {"a.pdf", allegatoPdf(), false},
        {"a.txt", "testo", false},
    };
    for (const auto& c : casi) {
        scrivi(percorso(QString::fromLatin1(c.nome)), c.dati);
        EXPECT_EQ(mail::FileEseguibile(percorso(QString::fromLatin1(c.nome))), c.eseguibile)
            << c.nome;
    }
    QString cartella;
    // The folder must be readable, writable and searchable by its owner only and lie under the
    // temporary folder of base::cartelle().
    ASSERT_TRUE(mail::CartellaAllegati(cartella).ok);
    const QFileDevice::Permissions p = QFileInfo(cartella).permissions();
    EXPECT_TRUE(
        p.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
    EXPECT_TRUE(cartella.startsWith(base::cartelle().CartellaTmp));
    // Somebody else's link in its place is refused.
    QDir(cartella).removeRecursively();
    // A symbolic link put where the folder belongs makes CartellaAllegati fail.
    ASSERT_TRUE(QFile::link(m_dir.path(), cartella));
    EXPECT_FALSE(mail::CartellaAllegati(cartella).ok);
}

}  // namespace

// Indentation between elements is dropped from every node's text, while the newline inside Nota
// becomes a single space and "012" keeps its leading zero.
TEST_F(DocumentoElettronico, Issue72_TreeItemsOfAnIndentedFileReadOnOneLine)
{
    // Files are written indented: the indentation is no text of the document.
    const QByteArray xml =
        "<?xml version=\"1.0\"?>\n<p:F xmlns:p=\"urn:x\">\n  <Dati>\n"
        "    <Paese>IT</Paese>\n    <Codice>012</Codice>\n  </Dati>\n"
        "  <Nota>riga 1\nriga 2</Nota>\n</p:F>\n";
    mail::NodoXml radice;
    ASSERT_TRUE(mail::AlberoXml(xml, radice).ok);
    EXPECT_EQ(radice.testo, u"<#document>IT012riga 1 riga 2"_s);
    ASSERT_EQ(radice.figli.size(), 1u);
    const mail::NodoXml& f = radice.figli[0];
    EXPECT_EQ(f.testo, u"<p:F>IT012riga 1 riga 2"_s);
    ASSERT_EQ(f.figli.size(), 2u);
    EXPECT_EQ(f.figli[0].testo, u"<Dati>IT012"_s);
    EXPECT_EQ(f.figli[0].figli[1].testo, u"<Codice>012"_s);
    EXPECT_EQ(f.figli[1].testo, u"<Nota>riga 1 riga 2"_s);
}

namespace {

/// A sheet that writes, in file order, each body's number and each line's description.
const QByteArray pezziFoglioTesto =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\"/><xsl:template match=\"/\">"
    "<xsl:for-each select=\"//*[local-name()='Numero' or local-name()='Descrizione']\">"
    "<xsl:value-of select=\".\"/><xsl:text>|</xsl:text></xsl:for-each>"
    "</xsl:template></xsl:stylesheet>";

/// A batch of bodies (an ordinary or a simplified invoice), body b with righe[b] lines
/// described as "b.n".
QByteArray pezziLotto(const std::vector<int>& righe, bool semplificata)
{
    // The root name selects an ordinary or a simplified invoice.
    const QByteArray radice =
        semplificata ? "FatturaElettronicaSemplificata" : "FatturaElettronica";
    // The header has a Numero of its own, so every piece's output begins with "H".
    QByteArray x = "<?xml version=\"1.0\"?>\n<p:" + radice +
                   " xmlns:p=\"urn:fattura\"><FatturaElettronicaHeader><Numero>H</Numero>"
                   "</FatturaElettronicaHeader>\n";
    for (size_t b = 0; b < righe.size(); ++b) {
        x += "<FatturaElettronicaBody><DatiGenerali><Numero>B" + QByteArray::number(b + 1) +
             "</Numero></DatiGenerali>\n";
        // An ordinary invoice wraps all lines of a body in one DatiBeniServizi, closed after a
        // summary whose Numero is "R" plus the body number.
        if (!semplificata)
            x += "<DatiBeniServizi>\n";
        for (int n = 1; n <= righe[b]; ++n) {
            const QByteArray d = QByteArray::number(b + 1) + '.' + QByteArray::number(n);
            // In a simplified invoice each line is its own DatiBeniServizi; an ordinary line also
            // carries a comment and a processing instruction, which must not count as lines.
            x += semplificata
                     ? "<DatiBeniServizi><Descrizione>" + d + "</Descrizione></DatiBeniServizi>\n"
                     : "  <DettaglioLinee><Descrizione>" + d +
                           "</Descrizione><!-- n --><?pi x?></DettaglioLinee>\n";
        }
        if (!semplificata)
            x += "<DatiRiepilogo><Numero>R" + QByteArray::number(b + 1) +
                 "</Numero></DatiRiepilogo></DatiBeniServizi>\n";
        x += "</FatturaElettronicaBody>\n";
    }
    return x + "</p:" + radice + ">\n";
}

}  // namespace

// Issue 69: the style sheet over a 750,000-element invoice took 5.5-7.9 s and 690 MB and
// Qt's widget far longer to lay out the page. A large invoice is rendered a piece of its
// lines at a time: each body with the pieces that hold its lines, the rest of the file with
// every piece.
TEST_F(DocumentoElettronico, Issue69_ALargeInvoiceIsRenderedAPieceOfItsLinesAtATime)
{
    // prima is the zero-based index of the first line shown and righe the number shown; atteso is
    // the text sheet's output and totale the line count over all bodies.
    const struct {
        const char* nome;
        QByteArray xml;
        qint64 prima;
        qint64 righe;
        const char* atteso;
        qint64 totale;
    } casi[] = {
        {"one body, first piece", pezziLotto({5}, false), 0, 2, "H|B1|1.1|1.2|R1|", 5},
        {"one body, middle piece", pezziLotto({5}, false), 2, 2, "H|B1|1.3|1.4|R1|", 5},
        {"one body, last piece", pezziLotto({5}, false), 4, 2, "H|B1|1.5|R1|", 5},
        {"bodies across pieces", pezziLotto({3, 4, 2}, false), 0, 4,
         "H|B1|1.1|1.2|1.3|R1|B2|2.1|R2|", 9},
        {"a body on its own", pezziLotto({3, 4, 2}, false), 4, 3, "H|B2|2.2|2.3|2.4|R2|", 9},
        {"a body without lines goes with its neighbours", pezziLotto({2, 0, 2}, false), 2, 2,
         "H|B2|R2|B3|3.1|3.2|R3|", 4},
        {"simplified invoice", pezziLotto({2, 3}, true), 2, 2, "H|B2|2.1|2.2|", 5},
        {"whole", pezziLotto({3, 4, 2}, false), 0, 9,
         "H|B1|1.1|1.2|1.3|R1|B2|2.1|2.2|2.3|2.4|R2|B3|3.1|3.2|R3|", 9},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        mail::PezzoFattura pezzo;
        pezzo.prima = c.prima;
        pezzo.righe = c.righe;
        QString r;
        const mail::EsitoXml e = mail::TrasformaXml(c.xml, pezziFoglioTesto, r, pezzo);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(r, QString::fromLatin1(c.atteso));
        EXPECT_EQ(pezzo.totale, c.totale);
        // intera holds only for a piece starting at 0 that covers every line.
        EXPECT_EQ(pezzo.intera(), c.prima == 0 && c.righe >= c.totale);
    }

    // The shipped sheet: each piece its lines, the parties and totals on every one.
    const QByteArray xml = fatturaGrande(7 * 600);
    const QByteArray xsl = leggi(mail::PercorsoFoglioStileFE(u"2"_s, false));
    for (const qint64 prima : {qint64(0), qint64(250), qint64(500)}) {
        SCOPED_TRACE(prima);
        mail::PezzoFattura pezzo;
        pezzo.prima = prima;
        QString html;
        // righe is left unset, and the call fills it with RighePerPezzo, which the literal 250
        // below has to match.
        ASSERT_TRUE(mail::TrasformaXml(xml, xsl, html, pezzo).ok);
        EXPECT_EQ(pezzo.totale, 601);
        EXPECT_EQ(pezzo.righe, mail::RighePerPezzo);
        // The last line of the piece; from 500 it is min(750, 600) = 600.
        const qint64 ultima = qMin<qint64>(prima + 250, 600);
        EXPECT_TRUE(html.contains(u"Articolo %1<"_s.arg(prima + 1)));
        EXPECT_TRUE(html.contains(u"Articolo %1<"_s.arg(ultima)));
        EXPECT_FALSE(html.contains(u"Articolo %1<"_s.arg(prima)));
        EXPECT_FALSE(html.contains(u"Articolo %1<"_s.arg(ultima + 1)));
        // Parties and totals appear on every piece, while the last line appears only in the final
        // one.
        EXPECT_EQ(html.contains(u"Carta A4"_s), prima == 500);
        for (const QString& ovunque : {u"Ditta Fornitrice Srl"_s, u"Rossi"_s, u"122.00"_s})
            EXPECT_TRUE(html.contains(ovunque)) << ovunque.toStdString();
    }
}

TEST_F(DocumentoElettronico, Issue69_ASheetThatShowsALineAtGreaterCostGetsFewerLinesInAPiece)
{
    const QByteArray xml = fatturaGrande(7 * 600);
    mail::PezzoFattura pezzo;
    QString html;
    // With righe unset, the tabular sheet gets a smaller piece size than RighePerPezzo.
    ASSERT_TRUE(
        mail::TrasformaXml(xml, leggi(mail::PercorsoFoglioStileFE(u"2"_s, true)), html, pezzo).ok);
    // One nested table for each line.
    EXPECT_LT(pezzo.righe, mail::RighePerPezzo / 4);
    EXPECT_GT(pezzo.righe, 10);
    EXPECT_TRUE(html.contains(u"Articolo %1<"_s.arg(pezzo.righe)));
    EXPECT_FALSE(html.contains(u"Articolo %1<"_s.arg(pezzo.righe + 1)));
    // The next piece keeps that size.
    const qint64 righe = pezzo.righe;
    // Passing the size back keeps it, so the second piece shows lines righe+1 to 2·righe.
    pezzo.prima = righe;
    ASSERT_TRUE(
        mail::TrasformaXml(xml, leggi(mail::PercorsoFoglioStileFE(u"2"_s, true)), html, pezzo).ok);
    EXPECT_EQ(pezzo.righe, righe);
    EXPECT_TRUE(html.contains(u"Articolo %1<"_s.arg(righe + 1)));
    EXPECT_TRUE(html.contains(u"Articolo %1<"_s.arg(2 * righe)));
    EXPECT_FALSE(html.contains(u"Articolo %1<"_s.arg(2 * righe + 1)));
}

TEST_F(DocumentoElettronico, Issue69_AnInvoiceWithinOnePieceRendersAsTheWholeFile)
{
    // The second invoice has one line fewer than a piece holds, seven elements per line.
    const QByteArray casi[] = {fatturaEsempio(), fatturaGrande(7 * (mail::RighePerPezzo - 1))};
    for (const QByteArray& xml : casi) {
        for (const QString& v : {u"0"_s, u"1"_s, u"2"_s}) {
            for (const bool tabellare : {false, true}) {
                SCOPED_TRACE(v.toStdString() + (tabellare ? " tabellare " : " ") +
                             QByteArray::number(xml.size()).toStdString());
                const QByteArray xsl = leggi(mail::PercorsoFoglioStileFE(v, tabellare));
                const QString intera = trasforma(xml, xsl);
                mail::PezzoFattura pezzo;
                QString html;
                ASSERT_TRUE(mail::TrasformaXml(xml, xsl, html, pezzo).ok);
                // An invoice that fits in one piece is reported whole and renders the same as the
                // plain transformation.
                EXPECT_TRUE(pezzo.intera());
                EXPECT_EQ(pezzo.righe, mail::RighePerPezzo);
                EXPECT_EQ(html, intera);
                // PaginaPezzo leaves a whole invoice's page unchanged.
                EXPECT_EQ(mail::PaginaPezzo(html, pezzo), intera);
            }
        }
    }
}

TEST_F(DocumentoElettronico, Issue69_APiecesPageSaysWhatItShowsAndLinksTheOthers)
{
    const QString html = u"<html><head></head><BODY class=\"f\"><h1>Fattura</h1></BODY></html>"_s;
    mail::PezzoFattura pezzo;
    pezzo.prima = 250;
    pezzo.totale = 1001;
    const QString pagina = mail::PaginaPezzo(html, pezzo);
    const QString avviso =
        u"<p><b>La fattura ha 1001 righe: sono mostrate le righe da 251 a 500.</b><br/>"
        "<a href=\"#righe-1\">Prime righe</a> &nbsp; "
        "<a href=\"#righe-1\">Righe precedenti (da 1 a 250)</a> &nbsp; "
        "<a href=\"#righe-501\">Righe successive (da 501 a 750)</a> &nbsp; "
        "<a href=\"#righe-1001\">Ultime righe</a></p>"_s;
    // The notice goes right after the opening BODY tag, whatever its case and attributes, and
    // again before the closing one.
    EXPECT_EQ(pagina, u"<html><head></head><BODY class=\"f\">"_s + avviso + u"<h1>Fattura</h1>"_s +
                          avviso + u"</BODY></html>"_s);
    // The last piece leads back only; a page without body gets the notice around it.
    pezzo.prima = 1000;
    // A page without a body tag gets the notice before and after its content.
    const QString ultima = mail::PaginaPezzo(u"<h1>F</h1>"_s, pezzo);
    EXPECT_TRUE(
        ultima.startsWith(u"<p><b>La fattura ha 1001 righe: sono mostrate le righe da "
                          "1001 a 1001.</b><br/><a href=\"#righe-1\">Prime righe</a>"_s))
        << ultima.toStdString();
    EXPECT_TRUE(ultima.contains(u"<h1>F</h1><p><b>"_s));
    EXPECT_FALSE(ultima.contains(u"successive"_s));

    // A link gives the zero-based first line, so "#righe-501" gives 500; zero, an empty or
    // non-numeric number, a missing "#", a full URL or an overflowing number all give -1.
    const struct {
        const char* collegamento;
        qint64 prima;
    } collegamenti[] = {{"#righe-1", 0},           {"#righe-501", 500},
                        {"#righe-0", -1},          {"#righe-", -1},
                        {"#righe-5x", -1},         {"righe-5", -1},
                        {"http://x/#righe-5", -1}, {"#righe-99999999999999999999", -1}};
    for (const auto& c : collegamenti)
        EXPECT_EQ(mail::PrimaRigaCollegamento(QString::fromLatin1(c.collegamento)), c.prima)
            << c.collegamento;
}
