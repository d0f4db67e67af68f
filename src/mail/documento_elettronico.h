#pragma once

// The XML side of the electronic-document viewer: safe parsing, the element tree, the
// style-sheet transformation and the attachments embedded in an invoice.

#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace mail {

/// One item of an element tree.
struct NodoXml {
    QString testo;
    std::vector<NodoXml> figli;
};

/// The parser's complaint in the form "reason at line,position"; empty when well formed.
struct EsitoXml {
    bool ok = false;
    QString errore;
};

/// Most bytes of text a document of that size may stand for with its entities expanded
/// (its own size and 1 MiB more); a document past it is refused before anything reads it.
qint64 MassimoTestoEspanso(qint64 dimensioneFile);

/// An element tree kept small for documents of any size: one entry per node and the items'
/// texts in one buffer, so a window can show the nodes it opens only.
class AlberoXmlCompatto {
public:
    /// The document node, 0, when the tree is not empty.
    static constexpr int radice = 0;
    int numeroNodi() const { return int(m_nodi.size()); }
    QString testo(int nodo) const;
    /// The first child or the next sibling; -1 when there is none.
    int primoFiglio(int nodo) const { return m_nodi[size_t(nodo)].primoFiglio; }
    int fratello(int nodo) const { return m_nodi[size_t(nodo)].fratello; }
    void svuota();

private:
    friend class CostruttoreAlbero;
    struct Nodo {
        quint32 inizio = 0;
        quint32 lunghezza = 0;
        qint32 primoFiglio = -1;
        qint32 fratello = -1;
    };
    std::vector<Nodo> m_nodi;
    QByteArray m_testi;  // UTF-8
};

/// The document node and its elements, read in one streaming pass. Entities stay
/// unexpanded, no DTD is loaded and nothing is fetched from the network; a document whose
/// entities expand past MassimoTestoEspanso is an error and leaves the tree empty. An item
/// reads "<" + name + ">" + the first 30 characters of its text.
EsitoXml AlberoXml(const QByteArray& xml, AlberoXmlCompatto& albero);
/// The same tree as nested items.
EsitoXml AlberoXml(const QByteArray& xml, NodoXml& radice);

/// The elements as rows with their values: an item reads name, "=" + the element's own
/// text (trimmed, control characters removed) when it has any, and " (" + its attributes
/// as name="value" + ")" when it has any. The root's children are the document's elements.
EsitoXml AlberoValoriXml(const QByteArray& xml, NodoXml& radice);

/// Reads a style sheet as the transformation does: well formed and a sheet (XSLT) both. The
/// complaint reads "reason at line,position" as a parser's does.
EsitoXml LeggiFoglioStile(const QByteArray& xsl);

/// Transforms xml with the style sheet into text (HTML as the sheet writes it). The
/// sheet may neither read nor write files nor reach the network. The Base64 text of the
/// invoice's attachments (Attachment in Allegati) is left out: sheets show attachments by
/// their names, and the viewer decodes one only when the user opens it.
EsitoXml TrasformaXml(const QByteArray& xml, const QByteArray& xsl, QString& risultato);

/// The lines of an invoice a rendering shows at most: a larger invoice is rendered a piece
/// at a time, so no page holds a table of every line.
inline constexpr qint64 RighePerPezzo = 250;
/// What one piece's page may cost the widget to lay out, in table cells (a table counts as
/// 100): a sheet that shows a line at greater cost gets fewer lines in a piece.
inline constexpr qint64 CostoMassimoPezzo = 4500;

/// Which lines of an invoice a rendering holds. The lines are the DettaglioLinee (the
/// DatiBeniServizi of a simplified invoice) of every body, counted from 0 in file order;
/// a body is rendered with the pieces that hold its lines, and the rest of the file with
/// every piece.
struct PezzoFattura {
    qint64 prima = 0;
    qint64 righe = RighePerPezzo;
    /// Set by the rendering: the lines of the whole file.
    qint64 totale = 0;
    bool intera() const { return prima <= 0 && totale <= righe; }
};

/// TrasformaXml over the lines of pezzo only, read in one streaming pass that builds no
/// more of the document than the piece. When the page of RighePerPezzo lines would cost
/// past CostoMassimoPezzo, pezzo.righe is lowered to fit and the piece rendered again.
EsitoXml TrasformaXml(const QByteArray& xml, const QByteArray& xsl, QString& risultato,
                      PezzoFattura& pezzo);

/// The rendered page of a piece with, at its top and bottom, how many lines the invoice
/// has and which it shows, and links to the other pieces ("#righe-" + their first line,
/// from 1). A whole invoice's page is returned as it is.
QString PaginaPezzo(const QString& html, const PezzoFattura& pezzo);
/// The same notice as plain text, for a rendering that is no page.
QString AvvisoPezzo(const PezzoFattura& pezzo);
/// The first line (from 0) that a link of PaginaPezzo names, -1 for any other link.
qint64 PrimaRigaCollegamento(const QString& collegamento);

/// One attachment of the invoice as its elements describe it.
struct AllegatoFE {
    QString NomeAttachment;
    QString DescrizioneAttachment;
    QString FormatoAttachment;
    QString AlgoritmoCompressione;
};

/// The Allegati blocks of the first body, up to 100; root is the root element's name
/// without prefix ("FatturaElettronica" or "FatturaElettronicaSemplificata"). Read in one
/// streaming pass that never decodes the attachments' contents.
std::vector<AllegatoFE> ElencaAllegati(const QByteArray& xml, const QString& radice);

/// The n-th (from 1) Attachment element's Base64 text, decoded; a failure when it is
/// missing or not valid Base64.
platform::Result ContenutoAllegato(const QByteArray& xml, int n, QByteArray& contenuto);

/// The name the attachment is written under: a bare file name (no folder, no leading
/// dots, no control characters), with "." + formato added when it has no extension.
QString NomeFileAllegato(const AllegatoFE& allegato);

/// Programs and scripts, which are exported but never opened through the desktop.
bool FileEseguibile(const QString& percorso);

/// How a received file (an attachment, the content of a signed envelope) is opened.
enum class ModoApertura {
    Programma,  ///< a program or script: never opened
    Interno,    ///< HTML or SVG: the program's own viewer, which runs no script
    Desktop,    ///< anything else: the desktop's program for it
};
/// By the extension of the file-name part and by the content, so a page named otherwise
/// never reaches the desktop's browser.
ModoApertura ModoAperturaFile(const QString& percorso);

/// A folder of the temporary folder that only the user can enter, for opened attachments.
platform::Result CartellaAllegati(QString& cartella);

/// Writes the n-th attachment of the XML file to target byte for byte.
platform::Result EsportaAllegato(const QString& fileXml, int n, const QString& destinazione);

}  // namespace mail
