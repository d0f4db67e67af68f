/*
 * Takes the FatturaElettronica XML out of a text file, and decodes base64 files into XML with one
 * element per line. Files are read whole and split into lines from cp1252. EstraiXmlFattura copies
 * from the first line holding an XML declaration or an opening FatturaElettronica tag to the
 * closing tag. DecodificaFileBase64 decodes line by line and lets ScriviElementiXml cut at each
 * "><". PosTestoNoCase gives 1-based positions, with 0 for none, which both rely on.
 */
#include "base/fattura_xml.h"

#include "base/nomi_file.h"
#include "base/testo.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace base {

namespace {

bool leggiRighe(const QString& percorso, QStringList& righe)
{
    QFile file(platform::findExistingPath(percorso));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    righe = platform::splitCp1252Lines(file.readAll());
    return true;
}

// Position of the first of the texts found in the line: 1-based, 0 when none; the
// length of the one found goes to lunghezza.
int primoTrovato(const QString& riga, std::initializer_list<QString> testi, int& lunghezza)
{
    // The list's order wins: an earlier text is taken even when a later one appears earlier in the
    // line.
    for (const QString& t : testi) {
        const int p = PosTestoNoCase(t, riga);
        if (p > 0) {
            lunghezza = int(t.size());
            return p;
        }
    }
    return 0;
}

}  // namespace

void EstraiXmlFattura(const QString& sorgente, const QString& destinazione)
{
    // Nothing is done when both names match, so the source is never overwritten.
    if (StessoNomeFile(sorgente, destinazione))
        return;
    QStringList righe;
    if (!leggiRighe(sorgente, righe))
        return;

    QStringList scritte;
    bool iniziato = false;
    bool finito = false;
    for (QString riga : righe) {
        if (finito)
            break;
        // The fix is applied to every copied line before the tags are searched.
        riga = SostituisciTutto(riga, u"xsl\"q?>"_s, u"xsl\"?>"_s);
        if (!iniziato) {
            int lunghezza = 0;
            // Lines before the start are dropped, and so is the part of the start line before the
            // match.
            int p = primoTrovato(
                riga, {u"<?xml"_s, u"<p:FatturaElettronica "_s, u"<FatturaElettronica "_s},
                lunghezza);
            if (p == 0) {
                const int q = PosTestoNoCase(u":FatturaElettronica "_s, riga);
                if (q > 0) {
                    // Any namespace prefix: back to the "<" that opens the tag.
                    const qsizetype apertura = riga.lastIndexOf(u'<', q - 1);
                    p = apertura >= 0 ? int(apertura + 1) : 1;
                }
            }
            if (p > 0) {
                iniziato = true;
                // p is 1-based, hence p - 1.
                scritte << riga.mid(p - 1);
            }
            continue;
        }
        int lunghezza = 0;
        const int p = primoTrovato(
            riga,
            {u"</p:FatturaElettronica>"_s, u"</FatturaElettronica>"_s, u":FatturaElettronica>"_s},
            lunghezza);
        if (p > 0) {
            // The line is cut just after the closing tag, and the rest of the file is ignored. For
            // a prefixed tag the match is ":FatturaElettronica>", whose length still ends the cut
            // at '>'.
            scritte << riga.left(p - 1 + lunghezza);
            finito = true;
        } else {
            scritte << riga;
        }
    }

    // Fewer than five lines means no invoice: the destination is deleted and nothing is written.
    if (scritte.size() < 5) {
        CancellaFile(destinazione);
        return;
    }
    (void)platform::writeTextLines(destinazione, scritte);
}

platform::Result DecodificaFileBase64(const QString& sorgente, const QString& destinazione)
{
    if (StessoNomeFile(sorgente, destinazione))
        return platform::Result::failure(u"Il file di origine e di destinazione coincidono"_s,
                                         sorgente);
    QStringList righe;
    if (!leggiRighe(sorgente, righe))
        return platform::Result::failure(u"Impossibile leggere il file"_s, sorgente);

    QStringList scritte;
    QString buffer;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        // The line goes back to its cp1252 bytes. A length that is not a multiple of 4 is refused
        // as an illegal length, and any other decoding error stops the decoding.
        const QByteArray byte = platform::encodeCp1252(righe[i]);
        const auto decodificati =
            byte.size() % 4 == 0
                ? QByteArray::fromBase64Encoding(byte, QByteArray::AbortOnBase64DecodingErrors)
                : QByteArray::FromBase64Result{
                      {}, QByteArray::Base64DecodingStatus::IllegalInputLength};
        // The failure names the 1-based line that could not be decoded.
        if (!decodificati)
            return platform::Result::failure(u"Base64: Incorrect string format"_s,
                                             sorgente + u": riga "_s + QString::number(i + 1));
        buffer += platform::decodeCp1252(*decodificati);
        // Elements are split off as they complete, so a tag broken across two base64 lines is
        // joined first.
        ScriviElementiXml(buffer, scritte);
    }
    // What follows the last "><" becomes the final line.
    scritte << buffer;
    return platform::writeTextLines(destinazione, scritte);
}

void ScriviElementiXml(QString& buffer, QStringList& righe)
{
    // Example: "<a><b>x</b>" writes "<a>" and leaves "<b>x</b>" in the buffer, which has no "><".
    qsizetype p = buffer.indexOf(u"><"_s);
    while (p >= 0) {
        righe << buffer.left(p + 1);
        buffer = buffer.mid(p + 1);
        p = buffer.indexOf(u"><"_s);
    }
}

int PosTestoNoCase(const QString& sub, const QString& testo)
{
    // Case-sensitive first, then case-insensitive; when neither finds the text, -1 + 1 gives 0.
    qsizetype p = testo.indexOf(sub);
    // Case folding keeps every position, so the cut lines stay aligned with the text.
    if (p < 0)
        p = testo.indexOf(sub, 0, Qt::CaseInsensitive);
    return int(p + 1);
}

}  // namespace base
