/*
 * Parses electronic invoice XML with libxml2 and renders it through libxslt style sheets, and
 * every read is bounded by MassimoTestoEspanso on the text that entities expand to. leggiDoc
 * builds a libxml tree, optionally through SAX callbacks that leave out the attachments' Base64
 * text and every invoice line outside a chosen piece. scorri streams the file without a tree and
 * hands elements and text to a VisitatoreXml: CostruttoreAlbero for the compact display tree,
 * LettoreAllegati for the attachment list. The thread-local copiaInCorso and scorrimento tie
 * libxml's callbacks to the pass in progress, and the global erroriXslt collects libxslt's
 * messages during a compile or transform. trasformaPezzo renders a piece again with fewer lines
 * while its HTML costs too much, and the last functions decode an attachment, name it, choose how
 * to open it and prepare its folder.
 */
#include "mail/documento_elettronico.h"

#include "base/nomi_file.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <limits>
#include <memory>
#include <unistd.h>
#include <unordered_map>
#include <utility>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// No DTD loading, no entity expansion, no network.
constexpr int opzioniParser = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

// Target of raccogliXslt; while it is null, outside a compile or a transform, libxslt's messages
// are dropped. compilaFoglio saves and restores it, and trasformaUnaVolta sets it and resets it to
// null.
QString* erroriXslt = nullptr;

// Drops libxml's generic messages; the reason for a failed parse comes from primoErrore or from
// the context's last error.
void silenzio(void*, const char*, ...) {}

void raccogliXslt(void*, const char* formato, ...)
{
    if (!erroriXslt)
        return;
    // A message longer than the buffer is cut by vsnprintf to 511 bytes.
    char testo[512];
    va_list argomenti;
    va_start(argomenti, formato);
    std::vsnprintf(testo, sizeof testo, formato, argomenti);
    va_end(argomenti);
    erroriXslt->append(QString::fromUtf8(testo));
}

xsltSecurityPrefsPtr preferenzeSicure()
{
    // Built once and kept for the program's life, so a sheet may not read or write files, create
    // directories or use the network. trasformaUnaVolta sets the same object on each transform
    // context.
    static const xsltSecurityPrefsPtr prefs = [] {
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        for (xsltSecurityOption o :
             {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
              XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(p, o, xsltSecurityForbid);
        // Imports of a sheet are checked against the default preferences.
        xsltSetDefaultSecurityPrefs(p);
        return p;
    }();
    return prefs;
}

void preparaLibreria()
{
    // The static's initialiser runs once, on the first call from any thread, so the handlers and
    // preferences are in place before the first parse; every reader calls this first.
    static const bool pronta = [] {
        xmlInitParser();
        // A core never writes to stderr: the reasons are read from the parser context.
        xmlSetGenericErrorFunc(nullptr, silenzio);
        xsltSetGenericErrorFunc(nullptr, raccogliXslt);
        (void)preferenzeSicure();
        return true;
    }();
    (void)pronta;
}

// Lets std::unique_ptr free a libxml document with xmlFreeDoc.
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

QString testoXml(const xmlChar* t)
{
    // libxml strings are UTF-8; a null one gives an empty string.
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

// The first complaint of a parse: later ones follow from it.
void primoErrore(void* dati, xmlErrorPtr e)
{
    auto* primo = static_cast<QString*>(dati);
    if (primo->isEmpty() && e && e->level >= XML_ERR_ERROR)
        *primo = testoXml(reinterpret_cast<const xmlChar*>(e->message)).trimmed() + u" at "_s +
                 QString::number(e->line) + u","_s + QString::number(e->int2);
}

qint64 dimensioneEspansa(const xmlNode* n, std::unordered_map<const void*, qint64>& entita,
                         qint64 limite, int profondita);

// Read cursor over the caller's bytes for xmlCtxtReadIO; the array must outlive the parse.
struct PezziMemoria {
    const QByteArray* dati;
    qsizetype posizione = 0;
};

int leggiPezzo(void* contesto, char* buffer, int lunghezza)
{
    auto* p = static_cast<PezziMemoria*>(contesto);
    // Copies at most what remains, so at the end n is 0, which tells libxml the input is over.
    const qsizetype n = qMin<qsizetype>(lunghezza, p->dati->size() - p->posizione);
    std::memcpy(buffer, p->dati->constData() + p->posizione, size_t(n));
    p->posizione += n;
    return int(n);
}

int chiudiPezzi(void*)
{
    // The bytes belong to the caller, so closing frees nothing.
    return 0;
}

// The rendering's copy of an invoice, built as the file streams by: without the Base64
// text of attachments, which no style sheet shows, and with only the lines of one piece.
struct CopiaPezzo {
    xmlParserCtxtPtr ctxt = nullptr;
    // Lines whose index is in [prima, fine) are kept; the defaults keep every line.
    qint64 prima = 0;
    qint64 fine = std::numeric_limits<qint64>::max();
    // Lines met so far, in document order across all bodies; after the parse it holds the file's
    // line count.
    qint64 righe = 0;
    // Set at the root: a simplified invoice has one DatiBeniServizi per line, directly under the
    // body.
    bool semplificata = false;
    // Element depth, the root being 1. It is also counted inside skipped lines, so their end can
    // be found.
    int profondita = 0;
    // Depth of the line being left out; 0 while elements are copied.
    int saltata = 0;
    // The blanks that stood between two lines left out are left out with them.
    bool dopoSaltata = false;
    // The body being built, judged when it closes; corpoConRighe and corpoNelPezzo tell whether it
    // held lines and whether any of them was kept.
    xmlNodePtr corpo = nullptr;
    bool corpoConRighe = false;
    bool corpoNelPezzo = false;
};

// One per thread, so parses on different threads do not see each other's copy; leggiDoc installs
// its own and puts back the previous one.
thread_local CopiaPezzo* copiaInCorso = nullptr;

// The contents of entities are parsed by contexts of their own, which are copied whole.
CopiaPezzo* copiaPezzo(void* ctx)
{
    // Any other context gets null and the default SAX2 handlers, so entity contents are built
    // whole.
    return copiaInCorso && copiaInCorso->ctxt == ctx ? copiaInCorso : nullptr;
}

bool nomeXml(const xmlChar* a, const char* b)
{
    // A null name never matches.
    return a && xmlStrEqual(a, BAD_CAST b);
}

void pezzoInizio(void* ctx, const xmlChar* nome, const xmlChar* prefisso, const xmlChar* uri,
                 int nNs, const xmlChar** ns, int nAttributi, int nPredefiniti,
                 const xmlChar** attributi)
{
    CopiaPezzo* c = copiaPezzo(ctx);
    if (c) {
        // The depth rises before the skip test, so pezzoFine can pair each close with the start it
        // belongs to.
        ++c->profondita;
        if (c->saltata > 0)
            return;
        c->dopoSaltata = false;
        // The new element is not yet pushed, so the context's node is its parent.
        const xmlNode* padre = c->ctxt->node;
        if (c->profondita == 1)
            c->semplificata = nomeXml(nome, "FatturaElettronicaSemplificata");
        const bool corpo = c->profondita == 2 && nomeXml(nome, "FatturaElettronicaBody");
        const bool riga =
            padre &&
            ((nomeXml(nome, "DettaglioLinee") && nomeXml(padre->name, "DatiBeniServizi")) ||
             (c->semplificata && nomeXml(nome, "DatiBeniServizi") &&
              nomeXml(padre->name, "FatturaElettronicaBody")));
        if (riga) {
            const qint64 n = c->righe++;
            c->corpoConRighe = true;
            if (n < c->prima || n >= c->fine) {
                c->saltata = c->profondita;
                return;
            }
            c->corpoNelPezzo = true;
        }
        // A body is built and remembered with its flags reset, so the decision at its close counts
        // only its own lines.
        if (corpo) {
            xmlSAX2StartElementNs(ctx, nome, prefisso, uri, nNs, ns, nAttributi, nPredefiniti,
                                  attributi);
            c->corpo = c->ctxt->node;
            c->corpoConRighe = false;
            c->corpoNelPezzo = false;
            return;
        }
    }
    xmlSAX2StartElementNs(ctx, nome, prefisso, uri, nNs, ns, nAttributi, nPredefiniti, attributi);
}

void pezzoFine(void* ctx, const xmlChar* nome, const xmlChar* prefisso, const xmlChar* uri)
{
    CopiaPezzo* c = copiaPezzo(ctx);
    if (!c) {
        xmlSAX2EndElementNs(ctx, nome, prefisso, uri);
        return;
    }
    // The depth of the element now closing, taken before the decrement.
    const int profondita = c->profondita--;
    if (c->saltata > 0) {
        // Only the close at the skipped line's own depth ends the skip; pezzoTesto then drops the
        // blanks that follow.
        if (profondita == c->saltata) {
            c->saltata = 0;
            c->dopoSaltata = true;
        }
        return;
    }
    c->dopoSaltata = false;
    // Read before the default handler pops the node, since only then does the context's node still
    // name the closing element.
    xmlNodePtr corpo = c->corpo && c->ctxt->node == c->corpo ? c->corpo : nullptr;
    xmlSAX2EndElementNs(ctx, nome, prefisso, uri);
    if (!corpo)
        return;
    c->corpo = nullptr;
    // A body goes with the piece that holds its lines; one without lines with the piece
    // whose lines it stands among.
    const bool tenuto =
        c->corpoConRighe ? c->corpoNelPezzo : c->righe >= c->prima && c->righe <= c->fine;
    if (!tenuto) {
        // Removed from the tree and freed, so the style sheet never sees a body whose lines all
        // fall outside the piece.
        xmlUnlinkNode(corpo);
        xmlFreeNode(corpo);
        // The parser's note of the last text it grew may stand for a node now gone.
        c->ctxt->nodemem = 0;
    }
}

bool soloBianchi(const xmlChar* testo, int lunghezza)
{
    // Only the four XML blanks count, and an empty run counts as blank.
    for (int i = 0; i < lunghezza; ++i)
        if (testo[i] != ' ' && testo[i] != '\t' && testo[i] != '\n' && testo[i] != '\r')
            return false;
    return true;
}

void pezzoTesto(void* ctx, const xmlChar* testo, int lunghezza)
{
    if (CopiaPezzo* c = copiaPezzo(ctx)) {
        // Drops text inside a skipped line, blanks right after one, and the Base64 text of an
        // Attachment within Allegati; here the context's node is the element that holds the text.
        if (c->saltata > 0 || (c->dopoSaltata && soloBianchi(testo, lunghezza)))
            return;
        c->dopoSaltata = false;
        const xmlNode* n = c->ctxt->node;
        if (n && n->type == XML_ELEMENT_NODE && nomeXml(n->name, "Attachment") && n->parent &&
            nomeXml(n->parent->name, "Allegati"))
            return;
    }
    xmlSAX2Characters(ctx, testo, lunghezza);
}

void pezzoCdata(void* ctx, const xmlChar* testo, int lunghezza)
{
    // CDATA, references, comments and instructions are dropped only inside a skipped line.
    if (CopiaPezzo* c = copiaPezzo(ctx); c && c->saltata > 0)
        return;
    xmlSAX2CDataBlock(ctx, testo, lunghezza);
}

void pezzoRiferimento(void* ctx, const xmlChar* nome)
{
    if (CopiaPezzo* c = copiaPezzo(ctx); c && c->saltata > 0)
        return;
    xmlSAX2Reference(ctx, nome);
}

void pezzoCommento(void* ctx, const xmlChar* testo)
{
    if (CopiaPezzo* c = copiaPezzo(ctx); c && c->saltata > 0)
        return;
    xmlSAX2Comment(ctx, testo);
}

void pezzoIstruzione(void* ctx, const xmlChar* obiettivo, const xmlChar* dati)
{
    if (CopiaPezzo* c = copiaPezzo(ctx); c && c->saltata > 0)
        return;
    xmlSAX2ProcessingInstruction(ctx, obiettivo, dati);
}

// Tutti reads the whole file as it is; SenzaAllegati builds the rendering copy through the pezzo
// handlers.
enum class Contenuti { Tutti, SenzaAllegati };

/// With SenzaAllegati, a copy for the style sheet: no attachment text and, with pezzo, only
/// its lines; pezzo->totale gets the lines of the whole file.
EsitoXml leggiDoc(const QByteArray& xml, Doc& doc, Contenuti contenuti = Contenuti::Tutti,
                  PezzoFattura* pezzo = nullptr)
{
    preparaLibreria();
    // A fresh context for each read, freed before returning.
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return {false, u"Memoria insufficiente"_s};
    QString primo;
    // Errors raised during the parse go to primo; the handler is removed right after the parse,
    // before primo goes out of scope.
    xmlSetStructuredErrorFunc(&primo, primoErrore);
    CopiaPezzo copia;
    if (contenuti == Contenuti::SenzaAllegati) {
        copia.ctxt = ctxt;
        if (pezzo) {
            copia.prima = qMax<qint64>(0, pezzo->prima);
            copia.fine = copia.prima + qMax<qint64>(1, pezzo->righe);
        }
        // The thread's previous copy is restored after the parse, so a nested read gives it back.
        CopiaPezzo* precedente = std::exchange(copiaInCorso, &copia);
        // Only this context's handler table changes; the contexts used for entity contents reach
        // the defaults through copiaPezzo.
        xmlSAXHandler* sax = ctxt->sax;
        sax->startElementNs = pezzoInizio;
        sax->endElementNs = pezzoFine;
        sax->characters = pezzoTesto;
        sax->ignorableWhitespace = pezzoTesto;
        sax->cdataBlock = pezzoCdata;
        sax->reference = pezzoRiferimento;
        sax->comment = pezzoCommento;
        sax->processingInstruction = pezzoIstruzione;
        // Handed over a piece at a time, so the parser keeps no copy of a large file.
        PezziMemoria pezzi{&xml};
        doc.reset(
            xmlCtxtReadIO(ctxt, leggiPezzo, chiudiPezzi, &pezzi, nullptr, nullptr, opzioniParser));
        copiaInCorso = precedente;
        if (pezzo)
            pezzo->totale = copia.righe;
    } else {
        // The whole buffer goes in one call; libxml takes an int length, so the size is clamped to
        // INT_MAX.
        doc.reset(xmlCtxtReadMemory(ctxt, xml.constData(),
                                    int(qMin<qsizetype>(xml.size(), INT_MAX)), nullptr, nullptr,
                                    opzioniParser));
    }
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // The first structured error wins, then the context's last error, then a fixed message when
    // the parser set none.
    EsitoXml esito{doc != nullptr, QString()};
    if (!doc && !primo.isEmpty()) {
        esito.errore = primo;
    } else if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        esito.errore = e ? testoXml(reinterpret_cast<const xmlChar*>(e->message)).trimmed() +
                               u" at "_s + QString::number(e->line) + u","_s +
                               QString::number(e->int2)
                         : u"Documento vuoto at 0,0"_s;
    }
    // The document does not need the context, which is freed before the size check.
    xmlFreeParserCtxt(ctxt);
    if (doc) {
        // Entities are left unexpanded in the tree, but whatever reads the text expands
        // them: a small file could stand for gigabytes.
        const qint64 limite = MassimoTestoEspanso(xml.size());
        // One size per entity, shared across the whole walk.
        std::unordered_map<const void*, qint64> entita;
        if (dimensioneEspansa(reinterpret_cast<const xmlNode*>(doc.get()), entita, limite, 0) >
            limite) {
            // A document over the limit is freed, not returned.
            doc.reset();
            return {false, u"Il documento, con le entità espanse, supera %1 byte"_s.arg(limite)};
        }
    }
    return esito;
}

QString nomeNodo(const xmlNode* n)
{
    // The document node has no name of its own; an element's prefix is kept as written in the
    // source.
    if (n->type == XML_DOCUMENT_NODE)
        return u"#document"_s;
    const QString nome = testoXml(n->name);
    return n->ns && n->ns->prefix ? testoXml(n->ns->prefix) + u':' + nome : nome;
}

// Bounds the recursion of the text, size and value walks: testoFigli stops at it,
// dimensioneEspansa reports the limit as passed, and riempiValori stops descending.
constexpr int profonditaMassima = 512;

void testoFigli(const xmlNode* n, QString& out, qsizetype max, int profondita);

/// Appends the node's text (entities expanded) until out holds max characters, never
/// building more of the text than that.
void testoNodo(const xmlNode* n, QString& out, qsizetype max, int profondita)
{
    switch (n->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            // The indentation between elements is no text of the document: a file is read
            // without its blank-only text, as the viewer always read it.
            if (n->type == XML_TEXT_NODE && xmlIsBlankNode(n))
                break;
            if (n->content) {
                // resto characters are still wanted; at most four bytes each are decoded, then the
                // text is cut to resto. For example, resto 10 decodes at most 40 bytes and keeps
                // 10 characters.
                const qsizetype resto = max - out.size();
                // A character takes at most four bytes of UTF-8.
                const QByteArrayView byte(reinterpret_cast<const char*>(n->content));
                out += QString::fromUtf8(byte.first(qMin(byte.size(), resto * 4))).left(resto);
            }
            break;
        case XML_ENTITY_REF_NODE:
            // An entity reference is expanded by walking the entity's own children one level
            // deeper; an undeclared entity adds nothing.
            if (const xmlEntity* e = xmlGetDocEntity(n->doc, n->name))
                testoFigli(e->children, out, max, profondita + 1);
            break;
        case XML_ELEMENT_NODE:
        case XML_DOCUMENT_NODE:
            testoFigli(n->children, out, max, profondita + 1);
            break;
        default:
            break;
    }
}

void testoFigli(const xmlNode* n, QString& out, qsizetype max, int profondita)
{
    // Stops once out is full or the depth limit is reached, leaving the remaining siblings unread.
    for (; n && out.size() < max && profondita < profonditaMassima; n = n->next)
        testoNodo(n, out, max, profondita);
}

/// Bytes of text the nodes from n on stand for once every entity is expanded, counted
/// without expanding anything; stops counting past limite.
qint64 dimensioneEspansa(const xmlNode* n, std::unordered_map<const void*, qint64>& entita,
                         qint64 limite, int profondita)
{
    qint64 totale = 0;
    // The loop ends as soon as the total passes limite, so an oversized document is not walked to
    // its end.
    for (; n && totale <= limite; n = n->next) {
        // Too deep counts as too large.
        if (profondita >= profonditaMassima)
            return limite + 1;
        switch (n->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                totale += n->content ? qint64(xmlStrlen(n->content)) : 0;
                break;
            case XML_ENTITY_REF_NODE: {
                const xmlEntity* e = xmlGetDocEntity(n->doc, n->name);
                if (!e)
                    break;
                // Each entity is measured once and its size reused at every reference, so a chain
                // of entities each referring ten times to the next reaches a huge total after one
                // walk per entity. The zero inserted before measuring makes an entity met again
                // inside its own expansion count as 0.
                auto [pos, nuova] = entita.try_emplace(e, 0);
                if (nuova)
                    pos->second = dimensioneEspansa(e->children, entita, limite, profondita + 1);
                totale += pos->second;
                break;
            }
            case XML_ELEMENT_NODE:
                // Attribute values can hold entity references too.
                for (const xmlAttr* a = n->properties; a; a = a->next)
                    totale += dimensioneEspansa(a->children, entita, limite, profondita + 1);
                totale += dimensioneEspansa(n->children, entita, limite, profondita + 1);
                break;
            case XML_DOCUMENT_NODE:
                totale += dimensioneEspansa(n->children, entita, limite, profondita + 1);
                break;
            default:
                break;
        }
    }
    return totale;
}

/// The element's own text: its text children only, trimmed, without control characters.
QString testoProprio(const xmlNode* n)
{
    // At most 1000 characters, from non-element children only: nested elements' text is left out,
    // while entity references are expanded.
    constexpr qsizetype massimo = 1000;
    QString t;
    for (const xmlNode* c = n->children; c && t.size() < massimo; c = c->next)
        if (c->type != XML_ELEMENT_NODE)
            testoNodo(c, t, massimo, 1);
    // Control characters are removed after collecting, so the value can end up shorter than 1000.
    t.removeIf([](QChar ch) { return ch.unicode() < 32; });
    return t.trimmed();
}

void riempiValori(const xmlNode* n, NodoXml& nodo, int profondita)
{
    // The label is the name, then "=value" when the element has text of its own, then its
    // attributes in parentheses. For example, <Numero tipo="A">12</Numero> gives Numero=12
    // (tipo="A").
    nodo.testo = nomeNodo(n);
    if (const QString valore = testoProprio(n); !valore.isEmpty())
        nodo.testo += u'=' + valore;
    QStringList attributi;
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        QString valore;
        // Each attribute value is expanded up to 1000 characters.
        testoFigli(a->children, valore, 1000, 1);
        const QString nome = a->ns && a->ns->prefix
                                 ? testoXml(a->ns->prefix) + u':' + testoXml(a->name)
                                 : testoXml(a->name);
        attributi.append(nome + u"=\""_s + valore + u'"');
    }
    if (!attributi.isEmpty())
        nodo.testo += u" ("_s + attributi.join(u' ') + u')';
    if (profondita >= profonditaMassima)
        return;
    // Only child elements become children, since their parent's label already holds its own text.
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        nodo.figli.emplace_back();
        riempiValori(c, nodo.figli.back(), profondita + 1);
    }
}

QString erroreParser(const QString& primo, xmlParserCtxtPtr ctxt)
{
    // Same order as leggiDoc: the first structured error, then the context's last error.
    if (!primo.isEmpty())
        return primo;
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    return e ? testoXml(reinterpret_cast<const xmlChar*>(e->message)).trimmed() + u" at "_s +
                   QString::number(e->line) + u","_s + QString::number(e->int2)
             : u"Documento vuoto at 0,0"_s;
}

/// What a streaming pass hands on: the elements as they open and close, and their text.
class VisitatoreXml {
public:
    // Called in document order: inizio and fine nest as the elements do, and vuole is asked before
    // each text is decoded, so only the characters wanted are converted.
    virtual ~VisitatoreXml() = default;
    /// prefisso is null without a prefix; uri is null when the prefix names no namespace.
    virtual void inizio(const xmlChar* prefisso, const xmlChar* uri, const xmlChar* nome) = 0;
    virtual void fine() = 0;
    /// How many characters of the text that comes next it still wants.
    virtual qsizetype vuole() const = 0;
    virtual void testo(const QString& pezzo) = 0;
};

struct Scorrimento {
    // libxml's context for the main document; callbacks from any other context go to the default
    // handlers.
    xmlParserCtxtPtr ctxt = nullptr;
    VisitatoreXml* visitatore = nullptr;
    // limite is MassimoTestoEspanso of the file; totale counts the text, attribute values and
    // expanded entities met so far.
    qint64 limite = 0;
    qint64 totale = 0;
    std::unordered_map<const void*, qint64> entita;
    // Set once, when totale first passes limite; scorri then reports the size instead of the
    // parser's complaint.
    bool oltreLimite = false;
    // The visitor's reason for stopping; the first reason wins.
    QString interrotto;
};

// The pass running on this thread, installed by scorri and restored when it ends.
thread_local Scorrimento* scorrimento = nullptr;

// The contents of entities are parsed by contexts of their own, which build their nodes as
// usual: the entities' text is read from them.
bool principale(void* ctx)
{
    // Only the main context's callbacks reach the visitor; entity contexts build their nodes as
    // usual.
    return scorrimento && ctx == scorrimento->ctxt;
}

void conta(qint64 byte)
{
    Scorrimento& s = *scorrimento;
    s.totale += byte;
    // The parser is stopped only on the first crossing; later counts just add up.
    if (s.totale > s.limite && !s.oltreLimite) {
        s.oltreLimite = true;
        xmlStopParser(s.ctxt);
    }
}

/// Stops the pass with a reason of the reader's own.
void interrompi(const QString& motivo)
{
    // A reason already set is kept, and the parser is not stopped twice.
    if (scorrimento->interrotto.isEmpty()) {
        scorrimento->interrotto = motivo;
        xmlStopParser(scorrimento->ctxt);
    }
}

void passaTesto(const QByteArrayView byte)
{
    // Nothing is decoded when the visitor wants no more, so a text nobody wants is counted but
    // never converted.
    const qsizetype voluti = scorrimento->visitatore->vuole();
    if (voluti <= 0 || byte.isEmpty())
        return;
    // A character takes at most four bytes of UTF-8.
    scorrimento->visitatore->testo(
        QString::fromUtf8(byte.first(qMin(byte.size(), voluti * 4))).left(voluti));
}

void saxInizio(void* ctx, const xmlChar* nome, const xmlChar* prefisso, const xmlChar* uri, int nNs,
               const xmlChar** ns, int nAttributi, int nPredefiniti, const xmlChar** attributi)
{
    if (!principale(ctx)) {
        xmlSAX2StartElementNs(ctx, nome, prefisso, uri, nNs, ns, nAttributi, nPredefiniti,
                              attributi);
        return;
    }
    Scorrimento& s = *scorrimento;
    // libxml hands over five pointers per attribute, the value running from the fourth to the
    // fifth. A value holding '&' becomes a node list so its expanded entities can be measured, and
    // the list is then freed; other values count their raw length. Attributes are not passed to
    // the visitor.
    for (int i = 0; i < nAttributi; ++i) {
        const xmlChar* valore = attributi[i * 5 + 3];
        const int lunghezza = int(attributi[i * 5 + 4] - valore);
        if (std::memchr(valore, '&', size_t(lunghezza))) {
            xmlNode* lista = xmlStringLenGetNodeList(s.ctxt->myDoc, valore, lunghezza);
            conta(dimensioneEspansa(lista, s.entita, s.limite, 1));
            xmlFreeNodeList(lista);
        } else {
            conta(lunghezza);
        }
    }
    // No SAX2 call is made here, so the main context builds no elements.
    s.visitatore->inizio(prefisso, uri, nome);
}

void saxFine(void* ctx, const xmlChar* nome, const xmlChar* prefisso, const xmlChar* uri)
{
    if (!principale(ctx)) {
        xmlSAX2EndElementNs(ctx, nome, prefisso, uri);
        return;
    }
    scorrimento->visitatore->fine();
}

void saxTesto(void* ctx, const xmlChar* testo, int lunghezza)
{
    if (!principale(ctx)) {
        xmlSAX2Characters(ctx, testo, lunghezza);
        return;
    }
    // Every text is counted, whether or not the visitor wants it.
    conta(lunghezza);
    passaTesto(QByteArrayView(reinterpret_cast<const char*>(testo), lunghezza));
}

void saxCdata(void* ctx, const xmlChar* testo, int lunghezza)
{
    if (!principale(ctx)) {
        xmlSAX2CDataBlock(ctx, testo, lunghezza);
        return;
    }
    conta(lunghezza);
    passaTesto(QByteArrayView(reinterpret_cast<const char*>(testo), lunghezza));
}

void saxRiferimento(void* ctx, const xmlChar* nome)
{
    if (!principale(ctx)) {
        xmlSAX2Reference(ctx, nome);
        return;
    }
    Scorrimento& s = *scorrimento;
    // Declarations live in the document the main context builds; an undeclared name adds nothing.
    const xmlEntity* e = xmlGetDocEntity(s.ctxt->myDoc, nome);
    if (!e)
        return;
    // The entity's size is measured once per pass and reused at every later reference.
    auto [pos, nuova] = s.entita.try_emplace(e, 0);
    if (nuova)
        pos->second = dimensioneEspansa(e->children, s.entita, s.limite, 1);
    conta(pos->second);
    // The entity's text is built only up to what the visitor wants, and not at all once the limit
    // is passed.
    if (const qsizetype voluti = s.visitatore->vuole(); voluti > 0 && !s.oltreLimite) {
        QString pezzo;
        testoFigli(e->children, pezzo, voluti, 1);
        if (!pezzo.isEmpty())
            s.visitatore->testo(pezzo);
    }
}

// Comments and instructions are no part of any item.
void saxCommento(void* ctx, const xmlChar* testo)
{
    if (!principale(ctx))
        xmlSAX2Comment(ctx, testo);
}

void saxIstruzione(void* ctx, const xmlChar* obiettivo, const xmlChar* dati)
{
    if (!principale(ctx))
        xmlSAX2ProcessingInstruction(ctx, obiettivo, dati);
}

/// Reads the document in one pass without building its tree: only the declarations stay
/// in memory. The same refusals as a full read, the entities' expanded size included.
EsitoXml scorri(const QByteArray& xml, VisitatoreXml& visitatore)
{
    preparaLibreria();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return {false, u"Memoria insufficiente"_s};
    // Handlers are replaced on this context only, so its elements are never built; entity contexts
    // fall through to SAX2 and build the content that saxRiferimento reads.
    xmlSAXHandler* sax = ctxt->sax;
    sax->startElementNs = saxInizio;
    sax->endElementNs = saxFine;
    sax->characters = saxTesto;
    sax->ignorableWhitespace = saxTesto;
    sax->cdataBlock = saxCdata;
    sax->reference = saxRiferimento;
    sax->comment = saxCommento;
    sax->processingInstruction = saxIstruzione;
    Scorrimento s;
    s.ctxt = ctxt;
    s.visitatore = &visitatore;
    s.limite = MassimoTestoEspanso(xml.size());
    // The previous pass is put back after the parse, whatever its outcome.
    Scorrimento* prima = std::exchange(scorrimento, &s);
    QString primo;
    xmlSetStructuredErrorFunc(&primo, primoErrore);
    // Handed over a piece at a time, so the parser keeps no copy of a large file.
    PezziMemoria pezzi{&xml};
    Doc doc(xmlCtxtReadIO(ctxt, leggiPezzo, chiudiPezzi, &pezzi, nullptr, nullptr, opzioniParser));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    scorrimento = prima;
    // The size limit is reported first, then the visitor's reason, then the parser's complaint. A
    // stopped parse may also fail, and the parser's own message would not tell why it stopped.
    EsitoXml esito{true, QString()};
    if (s.oltreLimite)
        esito = {false, u"Il documento, con le entità espanse, supera %1 byte"_s.arg(s.limite)};
    else if (!s.interrotto.isEmpty())
        esito = {false, s.interrotto};
    else if (!doc)
        esito = {false, erroreParser(primo, ctxt)};
    // Freed at once: the document holds only declarations, which the visitor does not need.
    doc.reset();
    xmlFreeParserCtxt(ctxt);
    return esito;
}

}  // namespace

/// Builds the compact tree as the elements stream by.
class CostruttoreAlbero : public VisitatoreXml {
public:
    // Each node's text is capped at this many characters, its "<name>" label not counted.
    static constexpr qsizetype caratteri = 30;

    explicit CostruttoreAlbero(AlberoXmlCompatto& albero) : m_albero(albero)
    {
        // The tree is emptied and the document node opened first, so it is the first node and
        // every element descends from it.
        m_albero.svuota();
        apri(QStringLiteral("#document"));
    }

    void chiudiDocumento()
    {
        // Closes whatever the pass left open, the document node included, after an interrupted
        // pass too.
        while (!m_aperti.empty())
            fine();
    }

    void inizio(const xmlChar* prefisso, const xmlChar*, const xmlChar* nome) override
    {
        fineTesto();
        const QString n = testoXml(nome);
        // The prefix is kept as written, whether or not it names a namespace.
        apri(prefisso ? testoXml(prefisso) + u':' + n : n);
    }

    void fine() override
    {
        fineTesto();
        Aperto& a = m_aperti.back();
        const QByteArray testo = a.testo.toUtf8();
        // Offsets are 32 bits: a file whose items are past 4 GB is not shown.
        if (m_albero.m_testi.size() + testo.size() > qsizetype(UINT32_MAX) ||
            m_albero.m_nodi.size() >= size_t(INT32_MAX)) {
            // Past those offsets the pass is stopped and the node closed without text; with no
            // pass running, as when chiudiDocumento runs afterwards, the node is only closed.
            if (scorrimento)
                interrompi(u"Documento troppo grande per essere mostrato"_s);
            m_aperti.pop_back();
            return;
        }
        // The node's text is appended to the shared buffer, and the node records its offset and
        // byte length there.
        AlberoXmlCompatto::Nodo& nodo = m_albero.m_nodi[size_t(a.nodo)];
        nodo.inizio = quint32(m_albero.m_testi.size());
        nodo.lunghezza = quint32(testo.size());
        m_albero.m_testi += testo;
        m_aperti.pop_back();
    }

    // For example, an innermost element already holding 12 characters wants 18 more.
    qsizetype vuole() const override
    {
        // An element holds at least the text of the one open inside it.
        return m_aperti.empty() ? 0 : caratteri - m_aperti.back().caratteri;
    }

    // The indentation between elements is no text of the document: a run of text that is
    // only blanks is dropped, as a full read drops a blank text node. The first blanks of a
    // run wait until a character shows the run is text.
    void testo(const QString& pezzo) override
    {
        // While a run shows only blanks they wait in m_bianchi, up to 30 characters; the first
        // piece with another character gets them in front of it. So "  \n" followed by "abc" gives
        // "   abc" once the line break becomes a space.
        if (!m_testoVero) {
            const bool bianco = std::all_of(pezzo.begin(), pezzo.end(), [](QChar c) {
                return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
            });
            if (bianco) {
                m_bianchi += pezzo.left(caratteri - m_bianchi.size());
                return;
            }
            m_testoVero = true;
            QString tutto = m_bianchi + pezzo;
            m_bianchi.clear();
            distribuisci(tutto);
            return;
        }
        distribuisci(pezzo);
    }

private:
    void fineTesto()
    {
        // Called at every element start and end, so a run of blanks still waiting is dropped and
        // indentation between tags reaches no node.
        m_bianchi.clear();
        m_testoVero = false;
    }

    // One line per item: a line break inside a value would make a row of several lines.
    void distribuisci(const QString& pezzo)
    {
        // From the innermost element outward, each element takes what it still has room for, and
        // the walk stops at the first full one; <A><B>hello</B></A> gives both A and B the text
        // hello. Characters below 32 become spaces.
        for (auto a = m_aperti.rbegin(); a != m_aperti.rend() && a->caratteri < caratteri; ++a) {
            QString parte = pezzo.left(caratteri - a->caratteri);
            for (QChar& c : parte)
                if (c.unicode() < 32)
                    c = u' ';
            a->testo += parte;
            a->caratteri += parte.size();
        }
    }

    struct Aperto {
        // Index of the node in m_nodi; ultimoFiglio lets the next child be linked as its sibling.
        qint32 nodo;
        qint32 ultimoFiglio = -1;
        QString testo;
        // Characters of text taken, the label excluded.
        qsizetype caratteri = 0;
    };

    void apri(const QString& nome)
    {
        const auto nuovo = qint32(m_albero.m_nodi.size());
        m_albero.m_nodi.emplace_back();
        if (!m_aperti.empty()) {
            Aperto& padre = m_aperti.back();
            // Uses first-child and next-sibling links: the first child is set on the parent, and
            // each later child on the previous one.
            if (padre.ultimoFiglio < 0)
                m_albero.m_nodi[size_t(padre.nodo)].primoFiglio = nuovo;
            else
                m_albero.m_nodi[size_t(padre.ultimoFiglio)].fratello = nuovo;
            padre.ultimoFiglio = nuovo;
        }
        // The label "<name>" opens the node's text, and the text taken is added after it.
        m_aperti.push_back({nuovo, -1, u'<' + nome + u'>', 0});
    }

    AlberoXmlCompatto& m_albero;
    std::vector<Aperto> m_aperti;
    QString m_bianchi;
    bool m_testoVero = false;
};

namespace {

/// Collects the Allegati blocks of the first body as they stream by.
class LettoreAllegati : public VisitatoreXml {
public:
    // radice is the root element's name the reader accepts, compared whole.
    explicit LettoreAllegati(const QString& radice) : m_radice(radice) {}

    void inizio(const xmlChar* prefisso, const xmlChar* uri, const xmlChar* nomeLocale) override
    {
        ++m_profondita;
        // A prefix that names no namespace stays part of the name, as in a full read.
        QByteArray qualificato;
        if (prefisso && !uri)
            qualificato = QByteArray(reinterpret_cast<const char*>(prefisso)) + ':' +
                          reinterpret_cast<const char*>(nomeLocale);
        const xmlChar* nome = prefisso && !uri
                                  ? reinterpret_cast<const xmlChar*>(qualificato.constData())
                                  : nomeLocale;
        // Depth 1 checks the root, and depth 2 accepts only the first FatturaElettronicaBody under
        // the right root. Depth 3 starts a new block at each Allegati in that body, and depth 4
        // directs text to the first element of each field name in the block.
        if (m_profondita == 1) {
            m_radiceGiusta = testoXml(nome) == m_radice;
        } else if (m_profondita == 2) {
            m_nelCorpo = m_radiceGiusta && !m_corpoVisto &&
                         xmlStrcmp(nome, BAD_CAST "FatturaElettronicaBody") == 0;
            m_corpoVisto = m_corpoVisto || m_nelCorpo;
        } else if (m_profondita == 3 && m_nelCorpo) {
            m_nelBlocco = xmlStrcmp(nome, BAD_CAST "Allegati") == 0;
            if (m_nelBlocco) {
                m_blocchi.emplace_back();
                // m_visti is reset for each block, so each block takes its own first field of each
                // name.
                m_visti = {};
            }
        } else if (m_profondita == 4 && m_nelCorpo && m_nelBlocco) {
            // The first element of each name counts.
            static const char* const nomi[] = {"NomeAttachment", "DescrizioneAttachment",
                                               "FormatoAttachment", "AlgoritmoCompressione"};
            AllegatoFE& a = m_blocchi.back();
            QString* campi[] = {&a.NomeAttachment, &a.DescrizioneAttachment, &a.FormatoAttachment,
                                &a.AlgoritmoCompressione};
            for (int i = 0; i < 4; ++i)
                if (!m_visti[size_t(i)] && xmlStrcmp(nome, BAD_CAST nomi[i]) == 0) {
                    m_visti[size_t(i)] = true;
                    m_campo = campi[i];
                    m_livelloCampo = m_profondita;
                }
        }
    }

    void fine() override
    {
        // The field stops taking text when its own element closes; text of elements nested inside
        // it is taken too.
        if (m_campo && m_profondita == m_livelloCampo)
            m_campo = nullptr;
        if (m_profondita == 3)
            m_nelBlocco = false;
        if (m_profondita == 2)
            m_nelCorpo = false;
        --m_profondita;
    }

    // Each field keeps at most 1000 characters.
    qsizetype vuole() const override { return m_campo ? massimo - m_campo->size() : 0; }

    void testo(const QString& pezzo) override
    {
        if (m_campo)
            *m_campo += pezzo.left(massimo - m_campo->size());
    }

    std::vector<AllegatoFE> allegati() const
    {
        std::vector<AllegatoFE> elenco;
        // Works on copies: each field is trimmed and loses its control characters. The first block
        // without a name ends the list, along with every block after it, and at most 100 blocks
        // are listed.
        for (AllegatoFE a : m_blocchi) {
            for (QString* t : {&a.NomeAttachment, &a.DescrizioneAttachment, &a.FormatoAttachment,
                               &a.AlgoritmoCompressione}) {
                *t = t->trimmed();
                t->removeIf([](QChar ch) { return ch.unicode() < 32; });
            }
            if (a.NomeAttachment.isEmpty() || elenco.size() == 100)
                break;
            elenco.push_back(a);
        }
        return elenco;
    }

private:
    static constexpr qsizetype massimo = 1000;
    QString m_radice;
    int m_profondita = 0;
    bool m_radiceGiusta = false;
    bool m_corpoVisto = false;
    bool m_nelCorpo = false;
    bool m_nelBlocco = false;
    std::array<bool, 4> m_visti{};
    QString* m_campo = nullptr;
    int m_livelloCampo = 0;
    std::vector<AllegatoFE> m_blocchi;
};

void copiaNodo(const AlberoXmlCompatto& albero, int n, NodoXml& nodo)
{
    // Recursive copy that follows the first-child and sibling links until -1.
    nodo.testo = albero.testo(n);
    for (int c = albero.primoFiglio(n); c >= 0; c = albero.fratello(c)) {
        nodo.figli.emplace_back();
        copiaNodo(albero, c, nodo.figli.back());
    }
}

}  // namespace

QString AlberoXmlCompatto::testo(int nodo) const
{
    const Nodo& n = m_nodi[size_t(nodo)];
    // Each node's text is a byte range of the shared UTF-8 buffer.
    return QString::fromUtf8(m_testi.constData() + n.inizio, qsizetype(n.lunghezza));
}

void AlberoXmlCompatto::svuota()
{
    m_nodi = {};
    m_testi = {};
}

qint64 MassimoTestoEspanso(qint64 dimensioneFile)
{
    // For example, a 3,000,000-byte file may expand to 3,000,000 + 1,048,576 bytes of text.
    return dimensioneFile + (qint64(1) << 20);
}

EsitoXml AlberoXml(const QByteArray& xml, AlberoXmlCompatto& albero)
{
    CostruttoreAlbero costruttore(albero);
    const EsitoXml esito = scorri(xml, costruttore);
    // Closed first, so an interrupted pass still leaves every open node finished; a failed pass
    // then empties the tree.
    costruttore.chiudiDocumento();
    if (!esito.ok)
        albero.svuota();
    return esito;
}

EsitoXml AlberoXml(const QByteArray& xml, NodoXml& radice)
{
    radice = {};
    AlberoXmlCompatto albero;
    const EsitoXml esito = AlberoXml(xml, albero);
    // A failed read has emptied the tree, which leaves radice empty.
    if (albero.numeroNodi() > 0)
        copiaNodo(albero, AlberoXmlCompatto::radice, radice);
    return esito;
}

EsitoXml AlberoValoriXml(const QByteArray& xml, NodoXml& radice)
{
    radice = {};
    Doc doc;
    // A full tree read under the same limits; each top-level element becomes a child of radice,
    // which itself keeps no text.
    EsitoXml esito = leggiDoc(xml, doc);
    if (!doc)
        return esito;
    for (const xmlNode* c = doc->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        radice.figli.emplace_back();
        riempiValori(c, radice.figli.back(), 0);
    }
    return esito;
}

namespace {

/// What laying out the page costs Qt's HTML widget, in table cells: a table, nested in
/// another as a tabular sheet nests one for each line, costs about as much as 100 cells.
qint64 costoPagina(const QString& html)
{
    qint64 costo = 0;
    // Matches "<" plus the name followed by '>' or a blank, case ignored: "<td>" and "<TD class"
    // count, while "</td>" and "<tdx" do not. For example, a table of two rows of three cells
    // costs 106.
    const auto tag = [&html](qsizetype i, QStringView nome) {
        const qsizetype fine = i + 1 + nome.size();
        return fine < html.size() &&
               QStringView(html).sliced(i + 1, nome.size()).compare(nome, Qt::CaseInsensitive) ==
                   0 &&
               (html[fine] == u'>' || html[fine].isSpace());
    };
    for (qsizetype i = html.indexOf(u'<'); i >= 0; i = html.indexOf(u'<', i + 1)) {
        if (tag(i, u"td") || tag(i, u"th"))
            costo += 1;
        else if (tag(i, u"table"))
            costo += 100;
    }
    return costo;
}

EsitoXml trasformaUnaVolta(const QByteArray& xml, const QByteArray& xsl, QString& risultato,
                           PezzoFattura* pezzo);

// The first complaint of a sheet refused by libxslt, said as a parser says one: without the
// name of the routine that made it, at the line of the element it names.
QString erroreFoglio(const QString& errori)
{
    static const QRegularExpression contesto(u"^compilation error:(?:.*\\bline (\\d+))?"_s);
    static const QRegularExpression routine(u"^xslt\\w*\\s*:\\s*"_s);
    QString riga = u"0"_s;
    QString motivo;
    for (const QString& r : errori.split(u'\n', Qt::SkipEmptyParts)) {
        if (const QRegularExpressionMatch m = contesto.match(r); m.hasMatch()) {
            if (m.hasCaptured(1))
                riga = m.captured(1);
            continue;
        }
        motivo = QString(r).remove(routine).trimmed();
        if (!motivo.isEmpty())
            break;
    }
    if (motivo.isEmpty())
        motivo = u"Foglio di stile non valido"_s;
    return motivo + u" at "_s + riga + u",0"_s;
}

// The sheet compiled from its document, which it then owns; on failure the document stays
// the caller's. The complaints of the compilation go to *errori.
xsltStylesheetPtr compilaFoglio(Doc& docXsl, QString& errori)
{
    // A document with a name has its complaints told with the line of their element.
    if (!docXsl->URL)
        docXsl->URL = xmlStrdup(reinterpret_cast<const xmlChar*>("foglio"));
    // The previous collector is restored right after, so compiling inside a transform keeps the
    // messages apart.
    QString* precedenti = std::exchange(erroriXslt, &errori);
    xsltStylesheetPtr foglio = xsltParseStylesheetDoc(docXsl.get());
    erroriXslt = precedenti;
    // On success the sheet frees the document itself, so releasing it avoids a second free.
    if (foglio)
        (void)docXsl.release();
    return foglio;
}

/// The style sheet read and compiled; nullptr, with the reason in esito, when it does not.
xsltStylesheetPtr foglioDaTesto(const QByteArray& xsl, EsitoXml& esito)
{
    Doc docXsl;
    // The sheet is parsed as a full document, under the same limits as an invoice.
    esito = leggiDoc(xsl, docXsl);
    if (!docXsl)
        return nullptr;
    QString errori;
    xsltStylesheetPtr foglio = compilaFoglio(docXsl, errori);
    if (!foglio)
        esito = {false, erroreFoglio(errori)};
    return foglio;
}

/// A piece whose page would cost the widget more than CostoMassimoPezzo is rendered again
/// with fewer lines; pezzo->righe tells how many a piece then holds.
EsitoXml trasformaPezzo(const QByteArray& xml, const QByteArray& xsl, QString& risultato,
                        PezzoFattura* pezzo)
{
    EsitoXml esito = trasformaUnaVolta(xml, xsl, risultato, pezzo);
    // Without a piece, or with one that holds the whole file, the first rendering is final.
    if (!esito.ok || !pezzo || pezzo->intera())
        return esito;
    qint64 costo = costoPagina(risultato);
    // A piece already cut down may cost somewhat more than the one that set its size.
    if (costo <= (pezzo->righe < RighePerPezzo ? CostoMassimoPezzo * 3 / 2 : CostoMassimoPezzo))
        return esito;
    qint64 righePrima = 0;
    qint64 costoPrima = 0;
    // At most four more renderings; each has strictly fewer lines than the one before, never fewer
    // than one.
    for (int giro = 0; giro < 4 && pezzo->righe > 1 && costo > CostoMassimoPezzo; ++giro) {
        // The first estimate scales the lines by the cost: 200 lines costing 30,000 against a
        // limit of 10,000 give 66.
        qint64 righe = pezzo->righe * CostoMassimoPezzo / costo;
        // The rest of the file costs the same on every piece: two pages tell it apart from
        // the lines' cost.
        if (righePrima > pezzo->righe && costoPrima > costo) {
            // From the second round the cost is fitted as a fixed part plus a cost per line. After
            // 200 lines for 30,000 and 66 lines for 12,000, a line costs about 134 and the fixed
            // part about 3,134, so a limit of 10,000 allows 51 lines.
            const double perRiga = double(costoPrima - costo) / double(righePrima - pezzo->righe);
            const double resto = double(costo) - perRiga * double(pezzo->righe);
            righe = qint64((double(CostoMassimoPezzo) - resto) / perRiga);
        }
        righePrima = pezzo->righe;
        costoPrima = costo;
        // Clamped to fewer lines than before and at least one, whatever the estimate.
        pezzo->righe = qBound<qint64>(1, righe, pezzo->righe - 1);
        esito = trasformaUnaVolta(xml, xsl, risultato, pezzo);
        if (!esito.ok)
            break;
        costo = costoPagina(risultato);
    }
    return esito;
}

EsitoXml trasformaUnaVolta(const QByteArray& xml, const QByteArray& xsl, QString& risultato,
                           PezzoFattura* pezzo)
{
    // Cleared first, so a failure leaves no page.
    risultato.clear();
    Doc doc;
    // Every rendering parses the invoice and compiles the sheet again, and the piece's lines are
    // chosen during the parse.
    EsitoXml esito = leggiDoc(xml, doc, Contenuti::SenzaAllegati, pezzo);
    if (!doc)
        return esito;
    EsitoXml esitoXsl;
    xsltStylesheetPtr foglio = foglioDaTesto(xsl, esitoXsl);
    if (!foglio)
        return esitoXsl;
    QString errori;
    erroriXslt = &errori;
    // libxslt's messages during the transform go to errori.
    xsltTransformContextPtr ctxt = xsltNewTransformContext(foglio, doc.get());
    Doc uscita;
    // When the security preferences cannot be set on the context, the sheet is not applied and the
    // call fails.
    if (ctxt && xsltSetCtxtSecurityPrefs(preferenzeSicure(), ctxt) == 0)
        uscita.reset(xsltApplyStylesheetUser(foglio, doc.get(), nullptr, nullptr, nullptr, ctxt));
    xsltFreeTransformContext(ctxt);
    if (uscita) {
        xmlChar* testo = nullptr;
        int lunghezza = 0;
        // Serialised with the sheet's output settings, then decoded with its declared encoding, or
        // as UTF-8 when it declares none or Qt does not know it.
        if (xsltSaveResultToString(&testo, &lunghezza, uscita.get(), foglio) == 0 && testo) {
            const QByteArray byte(reinterpret_cast<const char*>(testo), lunghezza);
            const QByteArray codifica =
                foglio->encoding ? QByteArray(reinterpret_cast<const char*>(foglio->encoding))
                                 : QByteArray("UTF-8");
            QStringDecoder decoder(codifica.constData());
            risultato = decoder.isValid() ? decoder.decode(byte) : QString::fromUtf8(byte);
        }
        xmlFree(testo);
    }
    xsltFreeStylesheet(foglio);
    erroriXslt = nullptr;
    // The messages libxslt gave, or a generic reason when it gave none.
    if (!uscita)
        return {false,
                errori.trimmed().isEmpty() ? u"Trasformazione non riuscita"_s : errori.trimmed()};
    return {true, QString()};
}

}  // namespace

EsitoXml LeggiFoglioStile(const QByteArray& xsl)
{
    EsitoXml esito;
    // Compiled only to check it, then freed at once.
    xsltStylesheetPtr foglio = foglioDaTesto(xsl, esito);
    if (!foglio)
        return esito;
    xsltFreeStylesheet(foglio);
    return {true, QString()};
}

EsitoXml TrasformaXml(const QByteArray& xml, const QByteArray& xsl, QString& risultato)
{
    // The whole file in one rendering.
    return trasformaPezzo(xml, xsl, risultato, nullptr);
}

EsitoXml TrasformaXml(const QByteArray& xml, const QByteArray& xsl, QString& risultato,
                      PezzoFattura& pezzo)
{
    // pezzo comes back with its totale and, when the page cost too much, with fewer righe.
    return trasformaPezzo(xml, xsl, risultato, &pezzo);
}

QString AvvisoPezzo(const PezzoFattura& pezzo)
{
    const qint64 ultima = qMin(pezzo.totale, pezzo.prima + pezzo.righe);
    return u"La fattura ha %1 righe: sono mostrate le righe da %2 a %3."_s.arg(pezzo.totale)
        .arg(qMin(pezzo.prima + 1, ultima))
        .arg(ultima);
}

QString PaginaPezzo(const QString& html, const PezzoFattura& pezzo)
{
    if (pezzo.intera())
        return html;
    const qint64 righe = qMax<qint64>(1, pezzo.righe);
    // Start of the last piece on the grid of righe: totale 120 and righe 50 give 100, linked as
    // #righe-101.
    const qint64 ultimo = (qMax<qint64>(1, pezzo.totale) - 1) / righe * righe;
    const auto collegamento = [](qint64 prima, const QString& testo) {
        return u"<a href=\"#righe-%1\">%2</a>"_s.arg(prima + 1).arg(testo);
    };
    QStringList vai;
    // Back links appear only when the piece is not at the start, and forward links only while
    // lines follow it.
    if (pezzo.prima > 0) {
        vai << collegamento(0, u"Prime righe"_s);
        const qint64 precedente = qMax<qint64>(0, pezzo.prima - righe);
        vai << collegamento(precedente, u"Righe precedenti (da %1 a %2)"_s.arg(precedente + 1)
                                            .arg(qMin(pezzo.totale, precedente + righe)));
    }
    if (pezzo.prima + righe < pezzo.totale) {
        const qint64 successiva = pezzo.prima + righe;
        vai << collegamento(successiva, u"Righe successive (da %1 a %2)"_s.arg(successiva + 1)
                                            .arg(qMin(pezzo.totale, successiva + righe)));
        vai << collegamento(ultimo, u"Ultime righe"_s);
    }
    const QString avviso =
        u"<p><b>"_s + AvvisoPezzo(pezzo) + u"</b><br/>"_s + vai.join(u" &nbsp; "_s) + u"</p>"_s;
    QString pagina = html;
    static const QRegularExpression fineCorpo(u"</body\\s*>"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch fine = fineCorpo.match(pagina);
    // The notice goes before the closing body tag and after the opening one, or at the end and
    // start of the text when there is no body tag.
    pagina.insert(fine.hasMatch() ? fine.capturedStart() : pagina.size(), avviso);
    static const QRegularExpression corpo(u"<body[^>]*>"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch inizio = corpo.match(pagina);
    pagina.insert(inizio.hasMatch() ? inizio.capturedEnd() : 0, avviso);
    return pagina;
}

qint64 PrimaRigaCollegamento(const QString& collegamento)
{
    // Accepts only "#righe-" followed by up to 18 digits without a leading zero, which fits in a
    // qint64, and turns the 1-based line into a 0-based one: "#righe-101" gives 100, anything else
    // -1.
    static const QRegularExpression forma(u"^#righe-([1-9][0-9]{0,17})$"_s);
    const QRegularExpressionMatch m = forma.match(collegamento);
    return m.hasMatch() ? m.captured(1).toLongLong() - 1 : -1;
}

std::vector<AllegatoFE> ElencaAllegati(const QByteArray& xml, const QString& radice)
{
    LettoreAllegati lettore(radice);
    // A failed pass lists nothing, even blocks already read.
    if (!scorri(xml, lettore).ok)
        return {};
    return lettore.allegati();
}

platform::Result ContenutoAllegato(const QByteArray& xml, int n, QByteArray& contenuto)
{
    contenuto.clear();
    // A byte search for the literal tags, not a parse: it finds the n-th "<Attachment>" in the
    // file, counting from 1, each search starting after the previous tag. A tag with attributes or
    // a prefix is not found.
    static const QByteArray inizio = "<Attachment>";
    static const QByteArray fine = "</Attachment>";
    qsizetype da = -1;
    for (int i = 0; i < n; ++i) {
        da = xml.indexOf(inizio, da < 0 ? 0 : da + inizio.size());
        if (da < 0)
            return platform::Result::failure(u"Allegato "_s + QString::number(n) +
                                             u" non trovato"_s);
    }
    // An n below 1 skips the loop and fails here.
    if (n < 1)
        return platform::Result::failure(u"Allegato non trovato"_s);
    const qsizetype a = xml.indexOf(fine, da + inizio.size());
    if (a < 0)
        return platform::Result::failure(u"Allegato "_s + QString::number(n) + u" incompleto"_s);
    QByteArray testo = xml.mid(da + inizio.size(), a - da - inizio.size());
    // Whitespace between Base64 lines is removed; any other invalid character makes the decoding
    // fail.
    testo.removeIf([](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; });
    auto decodifica =
        QByteArray::fromBase64Encoding(testo, QByteArray::AbortOnBase64DecodingErrors);
    if (!decodifica)
        return platform::Result::failure(u"Allegato "_s + QString::number(n) + u" non in Base64"_s);
    contenuto = *decodifica;
    return platform::Result::success();
}

QString NomeFileAllegato(const AllegatoFE& allegato)
{
    const auto pulisci = [](QString t) {
        t.removeIf([](QChar c) { return c.unicode() < 32 || c == u'\x7f'; });
        t = t.mid(qMax(t.lastIndexOf(u'/'), t.lastIndexOf(u'\\')) + 1).trimmed();
        while (t.startsWith(u'.'))
            t.remove(0, 1);
        return t;
    };
    QString nome = pulisci(allegato.NomeAttachment);
    if (nome.isEmpty())
        nome = u"allegato"_s;
    const QString formato = pulisci(allegato.FormatoAttachment);
    // The format is added only when the name has no dot at all.
    if (!nome.contains(u'.') && !formato.isEmpty())
        nome += u'.' + formato;
    return nome;
}

bool FileEseguibile(const QString& percorso)
{
    static const QStringList estensioni = {
        u"exe"_s,     u"com"_s,      u"bat"_s, u"cmd"_s,  u"scr"_s, u"pif"_s, u"msi"_s, u"vbs"_s,
        u"vbe"_s,     u"js"_s,       u"jse"_s, u"wsf"_s,  u"wsh"_s, u"ps1"_s, u"lnk"_s, u"hta"_s,
        u"cpl"_s,     u"jar"_s,      u"sh"_s,  u"bash"_s, u"py"_s,  u"pl"_s,  u"rb"_s,  u"run"_s,
        u"desktop"_s, u"appimage"_s, u"deb"_s, u"rpm"_s,  u"so"_s,  u"dll"_s};
    const QFileInfo info(percorso);
    // Any one of three tests is enough: an extension from the list, case ignored; the executable
    // permission; or content that Qt's MIME database takes for a program, library, script or
    // desktop entry.
    if (estensioni.contains(info.suffix().toLower()))
        return true;
    if (info.isExecutable())
        return true;
    // MatchContent judges the file by its content as well as its name.
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
    for (const char* t : {"application/x-executable", "application/x-sharedlib",
                          "application/x-shellscript", "application/x-ms-dos-executable",
                          "application/x-msdownload", "application/x-desktop", "application/x-elf"})
        if (tipo.inherits(QString::fromLatin1(t)))
            return true;
    return false;
}

ModoApertura ModoAperturaFile(const QString& percorso)
{
    // Executables are checked first, so a program named like a page still opens as Programma.
    if (FileEseguibile(percorso))
        return ModoApertura::Programma;
    // Takes the name after either separator, so the extension is looked for in the last component
    // only.
    const QString nome =
        percorso.mid(qMax(percorso.lastIndexOf(u'/'), percorso.lastIndexOf(u'\\')) + 1);
    const qsizetype punto = nome.lastIndexOf(u'.');
    const QString estensione = punto < 0 ? QString() : nome.mid(punto + 1).toLower();
    static const QStringList pagine = {u"htm"_s,   u"html"_s, u"xhtml"_s, u"xht"_s,
                                       u"shtml"_s, u"mht"_s,  u"mhtml"_s, u"svg"_s};
    if (pagine.contains(estensione))
        return ModoApertura::Interno;
    // A page under another name is still a page to the desktop, which picks the browser
    // by the content.
    const QMimeType tipo =
        QMimeDatabase().mimeTypeForFile(QFileInfo(percorso), QMimeDatabase::MatchContent);
    for (const char* t : {"text/html", "application/xhtml+xml", "image/svg+xml"})
        if (tipo.inherits(QString::fromLatin1(t)))
            return ModoApertura::Interno;
    return ModoApertura::Desktop;
}

platform::Result CartellaAllegati(QString& cartella)
{
    // A fixed folder under the program's temporary path; a symbolic link or a file in its place is
    // refused before mkpath.
    cartella = base::PercorsoTmp(u"AllegatiFE"_s);
    const QFileInfo info(cartella);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return platform::Result::failure(u"Cartella non utilizzabile"_s, cartella);
    if (!QDir().mkpath(cartella))
        return platform::Result::failure(u"Impossibile creare la cartella"_s, cartella);
    // Refused when another user owns the folder; otherwise its permissions are limited to owner
    // read, write and search.
    if (QFileInfo(cartella).ownerId() != ::geteuid())
        return platform::Result::failure(u"Cartella non utilizzabile"_s, cartella);
    if (!QFile::setPermissions(
            cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return platform::Result::failure(u"Impossibile proteggere la cartella"_s, cartella);
    return platform::Result::success();
}

platform::Result EsportaAllegato(const QString& fileXml, int n, const QString& destinazione)
{
    QFile f(fileXml);
    // The whole XML is read into memory; n counts from 1, as in ContenutoAllegato.
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(f.errorString(), fileXml);
    QByteArray contenuto;
    if (platform::Result r = ContenutoAllegato(f.readAll(), n, contenuto); !r)
        return r;
    return platform::writeWholeFile(destinazione, contenuto);
}

}  // namespace mail
