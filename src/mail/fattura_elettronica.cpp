/*
 * Shows an electronic-invoice file. VisualizzaFileFattura opens a PDF as a received file and
 * passes FatturaPA XML to the viewer; anything else (a signed envelope, its Base64 text, or a file
 * with XML inside) is first unwrapped into a scratch copy in the temporary folder. FileFatturaXml
 * decides what counts as XML by looking at the first thirty non-blank lines, and
 * VersioneFatturaXml picks the style sheet from the namespace and version marks it finds. The
 * windows are reached only through the callbacks in the shared ServiziFatturaElettronica, which a
 * platform reset empties. A callback that is not set makes its step do nothing.
 */
#include "mail/fattura_elettronica.h"

#include "base/avvio.h"
#include "base/fattura_xml.h"
#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "mail/documento_elettronico.h"
#include "mail/pkcs7.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <exception>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// The extension of the file-name part, without the point; folders' dots do not count.
QString estensione(const QString& nome)
{
    // The cut falls after the last slash or backslash, so "a.b/c" has no extension. When the name
    // has neither, lastIndexOf gives -1, and the +1 keeps the whole name.
    const QString file = nome.mid(qMax(nome.lastIndexOf(u'/'), nome.lastIndexOf(u'\\')) + 1);
    const qsizetype punto = file.lastIndexOf(u'.');
    return punto < 0 ? QString() : file.mid(punto + 1);
}

// Folders are dropped too, so "x/fattura.xml.p7m" gives "fattura.xml".
QString senzaEstensione(const QString& nome)
{
    const QString file = nome.mid(qMax(nome.lastIndexOf(u'/'), nome.lastIndexOf(u'\\')) + 1);
    const qsizetype punto = file.lastIndexOf(u'.');
    return punto < 0 ? file : file.left(punto);
}

// The host of the FatturaPA namespaces, as the standard publishes them.
const QString hostSdi = u"www.fatturapa.gov.it"_s;

}  // namespace

ServiziFatturaElettronica& serviziFatturaElettronica()
{
    static const platform::StateReset reset{[] { serviziFatturaElettronica() = {}; }};
    static ServiziFatturaElettronica s;
    return s;
}

QString NomeFoglioStileFE(const QString& versione)
{
    return u"fatturapa_v1."_s + versione + u".xsl"_s;
}

QString PercorsoFoglioStileFE(const QString& versione, bool tabellare)
{
    // The tabular sheet is one file whatever the version.
    const QString nome = tabellare ? u"FoglioStileTabellare.xsl"_s : NomeFoglioStileFE(versione);
    const QString percorso = base::PercorsoHelp(nome);
    if (platform::existsNoCase(percorso))
        return platform::findExistingPath(percorso);
    const QString spedito = QFileInfo(base::executableFile()).absolutePath() + u"/help/"_s + nome;
    // When neither place has the sheet, the help-folder path is still returned, so the caller may
    // get a path to a missing file.
    return QFileInfo::exists(spedito) ? spedito : percorso;
}

QString VersioneFatturaXml(const QString& percorso, bool tabellare)
{
    // Tabular view, no file and an unreadable file all fall back to version "2".
    if (tabellare || percorso.isEmpty())
        return u"2"_s;
    QFile file(platform::findExistingPath(percorso));
    if (!base::ControllaIOLettura(u"ContrVers1_1Xml >>> "_s + percorso,
                                  base::openWithIoCode(file, QIODevice::ReadOnly)))
        return u"2"_s;
    const auto contiene = [](const QByteArray& riga, std::initializer_list<const char*> testi) {
        for (const char* t : testi)
            if (riga.contains(t))
                return true;
        return false;
    };
    const QByteArray v10 = (hostSdi + u"/sdi/fatturapa/v1.0"_s).toLatin1();
    const QByteArray v11 = (hostSdi + u"/sdi/fatturapa/v1.1"_s).toLatin1();
    const QByteArray v12 = (hostSdi + u"/sdi/fatturapa/v1.2"_s).toLatin1();
    // The first line that carries any mark decides. Marks are tested as 1.2, then 1.0, then 1.1,
    // so a line naming both 1.2 and 1.0 gives "2". A line longer than 1 MiB is read in pieces.
    while (!file.atEnd()) {
        const QByteArray riga = file.readLine(1 << 20);
        if (riga.isEmpty() && file.error() != QFile::NoError)
            break;
        if (riga.contains(v12) || contiene(riga, {"fatturapa_v1.2.xsl", "versione=\"1.2\"",
                                                  "version=\"1.2\"", "FPA12", "/v1.2\""}))
            return u"2"_s;
        if (riga.contains(v10) || contiene(riga, {"fatturapa_v1.0.xsl", "versione=\"1.0\""}))
            return u"0"_s;
        if (riga.contains(v11) ||
            contiene(riga, {"fatturapa_v1.1.xsl", "version=\"1.1\"", "versione=\"1.1\""}))
            return u"1"_s;
    }
    // A file with no mark at all is taken as version 1.2.
    return u"2"_s;
}

QString FoglioStileFatturaXml(const QString& percorso, bool tabellare)
{
    return PercorsoFoglioStileFE(VersioneFatturaXml(percorso, tabellare), tabellare);
}

bool FileFatturaXml(const QString& percorso)
{
    QFile file(platform::findExistingPath(percorso));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    int righe = 0;
    while (!file.atEnd()) {
        // Lines are compared in upper case with spaces and tabs removed, so "< ?xml" and "xmlns
        // :p" still match.
        QByteArray riga = file.readLine(1 << 20).toUpper();
        riga.replace(' ', QByteArray()).replace('\t', QByteArray());
        riga = riga.trimmed();
        if (riga.isEmpty())
            continue;
        // Only non-blank lines count; after thirty of them without a mark, the file is not taken
        // as XML.
        if (++righe > 30)
            return false;
        for (const char* segno :
             {"<?XML", "XMLNS:", ":FATTURAELETTRONICA", "<FATTURAELETTRONICAHEADER>"})
            if (riga.contains(segno))
                return true;
    }
    return false;
}

bool FileRigheBase64(const QString& percorso)
{
    QFile file(platform::findExistingPath(percorso));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    int lette = 0;
    bool tutte64 = true;
    while (lette < 6 && !file.atEnd()) {
        QByteArray riga = file.readLine(1 << 16);
        while (riga.endsWith('\n') || riga.endsWith('\r'))
            riga.chop(1);
        ++lette;
        tutte64 = tutte64 && riga.size() == 64;
    }
    // At most six lines are read, line ends dropped. The result is true when every line read is
    // exactly 64 characters, or when there are fewer than three lines (an empty file included).
    // Five full lines and a shorter sixth give false.
    return tutte64 || lette < 3;
}

QString nomeTemporaneoFattura(const QString& percorso)
{
    // "f.xml.p7m" gives "xml" and "Temp.xml". "f.p7m" has no inner extension, and "f.xmlx.p7m"
    // contains "xml", so both also give "xml". The test is case-sensitive, so "f.XML.p7m" keeps
    // "XML".
    QString interna = estensione(senzaEstensione(percorso));
    if (interna.isEmpty() || (interna != u"xml"_s && interna.contains(u"xml"_s)))
        interna = u"xml"_s;
    return base::PercorsoTmp(u"Temp."_s + interna);
}

void EstraiXmlDaP7m(const QString& sorgente, const QString& destinazione)
{
    // A signed envelope is tried first. If it does not open, Base64 text is decoded into
    // destinazione + "2" and the XML is taken from that. Otherwise the XML is taken from the raw
    // file.
    InizializzaOpenSSL();
    TPKCS7 pkcs7;
    pkcs7.Open(sorgente);
    if (Pkcs7ApertoOk()) {
        pkcs7.SaveContent(destinazione);
    } else if (FileRigheBase64(sorgente)) {
        const QString decodificato = destinazione + u"2"_s;
        if (base::DecodificaFileBase64(sorgente, decodificato))
            base::EstraiXmlFattura(decodificato, destinazione);
    } else {
        base::EstraiXmlFattura(sorgente, destinazione);
    }
}

void ApriFileSeEsiste(const QString& percorso)
{
    if (QFileInfo::exists(percorso))
        ApriFileRicevuto(percorso);
}

void ApriFileRicevuto(const QString& percorso)
{
    const ServiziFatturaElettronica& s = serviziFatturaElettronica();
    const QString nome = QFileInfo(percorso).fileName();
    switch (ModoAperturaFile(percorso)) {
        case ModoApertura::Programma:
            // A program or script that came by mail or out of an envelope is never started.
            base::ErroreTrPiuTr(u"L'allegato ["_s, nome, u"] è un programma e non viene aperto"_s);
            break;
        case ModoApertura::Interno:
            if (s.MostraFileHtml)
                s.MostraFileHtml(percorso);
            break;
        case ModoApertura::Desktop:
            if (s.ApriFileShell)
                s.ApriFileShell(percorso);
            break;
    }
}

namespace {

/// Why nothing came out of a file taken for a signed envelope.
bool stessoFile(const QString& a, const QString& b)
{
    const QFileInfo fb(b);
    // canonicalFilePath is empty for a missing file, so checking b first keeps two missing names
    // from counting as the same file.
    return fb.exists() && QFileInfo(a).canonicalFilePath() == fb.canonicalFilePath();
}

QString motivoNessunContenuto(const QString& file)
{
    // QFileInfo also reports size 0 for a file that is missing.
    if (QFileInfo(file).size() == 0)
        return u"il file è vuoto"_s;
    QFile f(file);
    const QByteArray inizio = f.open(QIODevice::ReadOnly) ? f.read(1 << 16) : QByteArray();
    // Only the first 64 KiB are looked at. If they are all Base64 letters and line ends, it was
    // the decoding or extraction that gave nothing.
    const bool testoBase64 =
        !inizio.isEmpty() && std::all_of(inizio.begin(), inizio.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' ||
                   c == '=' || c == '\r' || c == '\n';
        });
    if (testoBase64)
        return u"il testo Base64 non è valido o non contiene una fattura"_s;
    return u"non è una busta firmata leggibile (file danneggiato o incompleto) e non contiene "
           u"XML"_s;
}

}  // namespace

void VisualizzaXmlFattura(const QString& percorso, bool tabellare)
{
    if (serviziFatturaElettronica().VisualizzaXmlFattura)
        serviziFatturaElettronica().VisualizzaXmlFattura(percorso, tabellare);
}

void VisualizzaFileFattura(const QString& percorsoDato)
{
    try {
        if (base::ErroreSeTr(percorsoDato.trimmed().isEmpty(), u"Nessun file da visualizzare"_s))
            return;
        const QString dato = platform::findExistingPath(percorsoDato);
        if (base::ErroreSeTrPiuTr(!QFileInfo(dato).isFile(), u"File fattura ["_s,
                                  QFileInfo(percorsoDato).fileName(), u"] non trovato"_s))
            return;
        QString percorso = dato;
        // The comparison is in upper case, so ".pdf" and ".PDF" are treated alike.
        const QString est = estensione(percorso).toUpper();
        if (est == u"PDF"_s) {
            ApriFileSeEsiste(percorso);
            return;
        }
        // P7M and P7C are always unwrapped, and so is any other file not recognised as XML.
        if (est == u"P7M"_s || est == u"P7C"_s || !FileFatturaXml(percorso)) {
            QString temporaneo = nomeTemporaneoFattura(percorsoDato);
            // The file given may itself be the scratch name (or its decoding's): it is read,
            // never removed or written over.
            if (stessoFile(dato, temporaneo) || stessoFile(dato, temporaneo + u"2"_s))
                temporaneo = base::PercorsoTmp(u"Vista_"_s + QFileInfo(temporaneo).fileName());
            // A copy left by an earlier viewing must never stand in for this file.
            QFile::remove(temporaneo);
            EstraiXmlDaP7m(dato, temporaneo);
            percorso = temporaneo;
            // This is reached, for example, by a plain XML file named .p7m: when extraction leaves
            // nothing, a copy of the file is shown instead.
            if (!QFileInfo::exists(temporaneo) && FileFatturaXml(dato))
                (void)base::CopiaFile(dato, temporaneo);
            if (!QFileInfo::exists(temporaneo)) {
                base::ErroreTrPiuTr(
                    u"Il file ["_s, QFileInfo(dato).fileName(),
                    u"] non contiene una fattura leggibile: "_s + motivoNessunContenuto(dato));
                return;
            }
        }
        // After unwrapping, percorso is the scratch copy; if it still is not XML, ModoAperturaFile
        // decides how to open it.
        if (FileFatturaXml(percorso))
            VisualizzaXmlFattura(percorso, base::impostazioni().OpzioneSys178);
        else
            ApriFileSeEsiste(percorso);
    } catch (const std::exception& e) {
        base::MostraErrore(QString::fromUtf8(e.what()));
    }
}

}  // namespace mail
