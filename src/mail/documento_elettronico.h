#pragma once

// The XML side of the electronic-document viewer: safe parsing, the element tree, the
// style-sheet transformation and the attachments embedded in an invoice.

#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace mail {

/// One item of the element tree: "<" + name + ">" + the first 30 characters of its text.
struct NodoXml {
    QString testo;
    std::vector<NodoXml> figli;
};

/// The parser's complaint in the form "reason at line,position"; empty when well formed.
struct EsitoXml {
    bool ok = false;
    QString errore;
};

/// The document node and its elements. Entities stay unexpanded, no DTD is loaded and
/// nothing is fetched from the network.
EsitoXml AlberoXml(const QByteArray& xml, NodoXml& radice);

/// Transforms xml with the style sheet into text (HTML as the sheet writes it). The
/// sheet may neither read nor write files nor reach the network.
EsitoXml TrasformaXml(const QByteArray& xml, const QByteArray& xsl, QString& risultato);

/// One attachment of the invoice as its elements describe it.
struct AllegatoFE {
    QString NomeAttachment;
    QString DescrizioneAttachment;
    QString FormatoAttachment;
    QString AlgoritmoCompressione;
};

/// The Allegati blocks of the first body, up to 100; root is the root element's name
/// without prefix ("FatturaElettronica" or "FatturaElettronicaSemplificata").
std::vector<AllegatoFE> ElencaAllegati(const QByteArray& xml, const QString& radice);

/// The n-th (from 1) Attachment element's Base64 text, decoded; a failure when it is
/// missing or not valid Base64.
platform::Result ContenutoAllegato(const QByteArray& xml, int n, QByteArray& contenuto);

/// The name the attachment is written under: a bare file name (no folder, no leading
/// dots, no control characters), with "." + formato added when it has no extension.
QString NomeFileAllegato(const AllegatoFE& allegato);

/// Programs and scripts, which are exported but never opened through the desktop.
bool FileEseguibile(const QString& percorso);

/// A folder of the temporary folder that only the user can enter, for opened attachments.
platform::Result CartellaAllegati(QString& cartella);

/// Writes the n-th attachment of the XML file to target byte for byte.
platform::Result EsportaAllegato(const QString& fileXml, int n, const QString& destinazione);

}  // namespace mail
