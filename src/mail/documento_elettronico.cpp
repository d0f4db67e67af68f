#include "mail/documento_elettronico.h"

#include "base/nomi_file.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QStringList>

#include <cstdarg>
#include <cstdio>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <memory>
#include <unistd.h>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// No DTD loading, no entity expansion, no network.
constexpr int opzioniParser = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

QString* erroriXslt = nullptr;

void silenzio(void*, const char*, ...) {}

void raccogliXslt(void*, const char* formato, ...)
{
    if (!erroriXslt)
        return;
    char testo[512];
    va_list argomenti;
    va_start(argomenti, formato);
    std::vsnprintf(testo, sizeof testo, formato, argomenti);
    va_end(argomenti);
    erroriXslt->append(QString::fromUtf8(testo));
}

xsltSecurityPrefsPtr preferenzeSicure()
{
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

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

QString testoXml(const xmlChar* t)
{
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

EsitoXml leggiDoc(const QByteArray& xml, Doc& doc)
{
    preparaLibreria();
    QString primo;
    xmlSetStructuredErrorFunc(&primo, primoErrore);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return {false, u"Memoria insufficiente"_s};
    doc.reset(xmlCtxtReadMemory(ctxt, xml.constData(), int(qMin<qsizetype>(xml.size(), INT_MAX)),
                                nullptr, nullptr, opzioniParser));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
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
    xmlFreeParserCtxt(ctxt);
    if (doc) {
        // Entities are left unexpanded in the tree, but whatever reads the text expands
        // them: a small file could stand for gigabytes.
        const qint64 limite = MassimoTestoEspanso(xml.size());
        std::unordered_map<const void*, qint64> entita;
        if (dimensioneEspansa(reinterpret_cast<const xmlNode*>(doc.get()), entita, limite, 0) >
            limite) {
            doc.reset();
            return {false, u"Il documento, con le entità espanse, supera %1 byte"_s.arg(limite)};
        }
    }
    return esito;
}

QString nomeNodo(const xmlNode* n)
{
    if (n->type == XML_DOCUMENT_NODE)
        return u"#document"_s;
    const QString nome = testoXml(n->name);
    return n->ns && n->ns->prefix ? testoXml(n->ns->prefix) + u':' + nome : nome;
}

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
                const qsizetype resto = max - out.size();
                // A character takes at most four bytes of UTF-8.
                const QByteArrayView byte(reinterpret_cast<const char*>(n->content));
                out += QString::fromUtf8(byte.first(qMin(byte.size(), resto * 4))).left(resto);
            }
            break;
        case XML_ENTITY_REF_NODE:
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
    for (; n && out.size() < max && profondita < profonditaMassima; n = n->next)
        testoNodo(n, out, max, profondita);
}

/// The first max characters of the node's text, as xmlNodeGetContent would give them.
QString contenuto(const xmlNode* n, qsizetype max)
{
    QString testo;
    testoNodo(n, testo, max, 0);
    return testo;
}

/// Bytes of text the nodes from n on stand for once every entity is expanded, counted
/// without expanding anything; stops counting past limite.
qint64 dimensioneEspansa(const xmlNode* n, std::unordered_map<const void*, qint64>& entita,
                         qint64 limite, int profondita)
{
    qint64 totale = 0;
    for (; n && totale <= limite; n = n->next) {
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
                auto [pos, nuova] = entita.try_emplace(e, 0);
                if (nuova)
                    pos->second = dimensioneEspansa(e->children, entita, limite, profondita + 1);
                totale += pos->second;
                break;
            }
            case XML_ELEMENT_NODE:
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

void riempiNodo(const xmlNode* n, NodoXml& nodo)
{
    QString testo = contenuto(n, 30);
    // One line per item: a line break inside a value would make a row of several lines.
    for (QChar& c : testo)
        if (c.unicode() < 32)
            c = u' ';
    nodo.testo = u"<"_s + nomeNodo(n) + u">"_s + testo;
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        nodo.figli.emplace_back();
        riempiNodo(c, nodo.figli.back());
    }
}

/// The element's own text: its text children only, trimmed, without control characters.
QString testoProprio(const xmlNode* n)
{
    constexpr qsizetype massimo = 1000;
    QString t;
    for (const xmlNode* c = n->children; c && t.size() < massimo; c = c->next)
        if (c->type != XML_ELEMENT_NODE)
            testoNodo(c, t, massimo, 1);
    t.removeIf([](QChar ch) { return ch.unicode() < 32; });
    return t.trimmed();
}

void riempiValori(const xmlNode* n, NodoXml& nodo, int profondita)
{
    nodo.testo = nomeNodo(n);
    if (const QString valore = testoProprio(n); !valore.isEmpty())
        nodo.testo += u'=' + valore;
    QStringList attributi;
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        QString valore;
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
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        nodo.figli.emplace_back();
        riempiValori(c, nodo.figli.back(), profondita + 1);
    }
}

const xmlNode* figlio(const xmlNode* n, const char* nome, int ordine = 1)
{
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST nome) == 0 && --ordine == 0)
            return c;
    return nullptr;
}

QString valore(const xmlNode* n, const char* nome)
{
    const xmlNode* c = figlio(n, nome);
    if (!c)
        return {};
    QString t = contenuto(c, 1000).trimmed();
    t.removeIf([](QChar ch) { return ch.unicode() < 32; });
    return t;
}

}  // namespace

qint64 MassimoTestoEspanso(qint64 dimensioneFile)
{
    return dimensioneFile + (qint64(1) << 20);
}

EsitoXml AlberoXml(const QByteArray& xml, NodoXml& radice)
{
    radice = {};
    Doc doc;
    EsitoXml esito = leggiDoc(xml, doc);
    if (doc)
        riempiNodo(reinterpret_cast<const xmlNode*>(doc.get()), radice);
    return esito;
}

EsitoXml AlberoValoriXml(const QByteArray& xml, NodoXml& radice)
{
    radice = {};
    Doc doc;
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

EsitoXml TrasformaXml(const QByteArray& xml, const QByteArray& xsl, QString& risultato)
{
    risultato.clear();
    Doc doc;
    EsitoXml esito = leggiDoc(xml, doc);
    if (!doc)
        return esito;
    Doc docXsl;
    EsitoXml esitoXsl = leggiDoc(xsl, docXsl);
    if (!docXsl)
        return esitoXsl;
    QString errori;
    erroriXslt = &errori;
    xsltStylesheetPtr foglio = xsltParseStylesheetDoc(docXsl.get());
    if (!foglio) {
        erroriXslt = nullptr;
        return {false,
                errori.trimmed().isEmpty() ? u"Foglio di stile non valido"_s : errori.trimmed()};
    }
    (void)docXsl.release();  // the style sheet owns it now
    xsltTransformContextPtr ctxt = xsltNewTransformContext(foglio, doc.get());
    Doc uscita;
    if (ctxt && xsltSetCtxtSecurityPrefs(preferenzeSicure(), ctxt) == 0)
        uscita.reset(xsltApplyStylesheetUser(foglio, doc.get(), nullptr, nullptr, nullptr, ctxt));
    xsltFreeTransformContext(ctxt);
    if (uscita) {
        xmlChar* testo = nullptr;
        int lunghezza = 0;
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
    if (!uscita)
        return {false,
                errori.trimmed().isEmpty() ? u"Trasformazione non riuscita"_s : errori.trimmed()};
    return {true, QString()};
}

std::vector<AllegatoFE> ElencaAllegati(const QByteArray& xml, const QString& radice)
{
    std::vector<AllegatoFE> allegati;
    Doc doc;
    if (!leggiDoc(xml, doc).ok)
        return allegati;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || testoXml(root->name) != radice)
        return allegati;
    const xmlNode* corpo = figlio(root, "FatturaElettronicaBody");
    for (int n = 1; n <= 100; ++n) {
        const xmlNode* blocco = figlio(corpo, "Allegati", n);
        AllegatoFE a;
        a.NomeAttachment = valore(blocco, "NomeAttachment");
        if (a.NomeAttachment.isEmpty())
            break;
        a.DescrizioneAttachment = valore(blocco, "DescrizioneAttachment");
        a.FormatoAttachment = valore(blocco, "FormatoAttachment");
        a.AlgoritmoCompressione = valore(blocco, "AlgoritmoCompressione");
        allegati.push_back(a);
    }
    return allegati;
}

platform::Result ContenutoAllegato(const QByteArray& xml, int n, QByteArray& contenuto)
{
    contenuto.clear();
    static const QByteArray inizio = "<Attachment>";
    static const QByteArray fine = "</Attachment>";
    qsizetype da = -1;
    for (int i = 0; i < n; ++i) {
        da = xml.indexOf(inizio, da < 0 ? 0 : da + inizio.size());
        if (da < 0)
            return platform::Result::failure(u"Allegato "_s + QString::number(n) +
                                             u" non trovato"_s);
    }
    if (n < 1)
        return platform::Result::failure(u"Allegato non trovato"_s);
    const qsizetype a = xml.indexOf(fine, da + inizio.size());
    if (a < 0)
        return platform::Result::failure(u"Allegato "_s + QString::number(n) + u" incompleto"_s);
    QByteArray testo = xml.mid(da + inizio.size(), a - da - inizio.size());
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
    if (estensioni.contains(info.suffix().toLower()))
        return true;
    if (info.isExecutable())
        return true;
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
    if (FileEseguibile(percorso))
        return ModoApertura::Programma;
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
    cartella = base::PercorsoTmp(u"AllegatiFE"_s);
    const QFileInfo info(cartella);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return platform::Result::failure(u"Cartella non utilizzabile"_s, cartella);
    if (!QDir().mkpath(cartella))
        return platform::Result::failure(u"Impossibile creare la cartella"_s, cartella);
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
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(f.errorString(), fileXml);
    QByteArray contenuto;
    if (platform::Result r = ContenutoAllegato(f.readAll(), n, contenuto); !r)
        return r;
    return platform::writeWholeFile(destinazione, contenuto);
}

}  // namespace mail
