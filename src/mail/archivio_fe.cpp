/*
 * Keeps the archive record of each electronic invoice, a ".cdx" file in a year folder, together
 * with the notifications received for it. LeggiArchivioFE loads a record, or builds a fresh
 * phase-1 default when there is nothing to read. cambiaESalva, used by AggiornaArchivioFE and
 * RegistraArchivioDocumentoFE, applies a change and saves only when the file was read whole or was
 * missing. PreparaCartellaFE creates the year folder and copies in the style sheets found in the
 * help folders. A table indexed by notification code maps file-name markers to descriptions,
 * chooser items and style sheets.
 */
#include "mail/archivio_fe.h"

#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "mail/fattura_elettronica.h"
#include "mail/pkcs7.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// One notification kind. marcatore is searched in the upper-cased file name, descrizione goes into
// the grid, voce is the chooser item and foglio the style sheet. An empty marker never matches a
// file name.
struct TipoNotifica {
    const char16_t* marcatore;
    const char16_t* descrizione;
    const char16_t* voce;
    const char16_t* foglio;
};

// By code; the markers are tried in this order.
const std::array<TipoNotifica, VociEsitoNotifica> tipi = {{
    {u"", u"", u"", u""},
    {u"_NS_", u"NS - Notifica di scarto", u"Notifica di scarto", u"NS_v1.1.xsl"},
    {u"_MT_", u"MT - File dei metadati", u"Notifica metadati", u"MT_v1.1.xsl"},
    {u"_RC_", u"RC - Ricevuta di consegna", u"Ricevuta di consegna", u"RC_v1.1.xsl"},
    {u"_MC_", u"MC - Notifica di mancata consegna", u"Notifica di mancata consegna",
     u"MC_v1.1.xsl"},
    {u"_SE_", u"SE - Notifica di scarto esito cessionario/committente",
     u"Notifica esito accettazione/scarto", u"SE_v1.0.xsl"},
    {u"", u"", u"Notifica esito rifiuto", u"SE_v1.0.xsl"},
    {u"_NE_", u"NE - Notifica esito cedente/prestatore", u"Notifica esito", u"NE_v1.0.xsl"},
    {u"_EC_", u"EC - Notifica di esito cessionario/committente", u"Notifica esito committente",
     u"EC_v1.0.xsl"},
    {u"_DT_", u"DT - Notifica decorrenza termini", u"Notifica decorrenza termini", u"DT_v1.0.xsl"},
    {u"_AT_",
     u"AT - Attestazione di avvenuta trasmissione della fattura con impossibilità di recapito",
     u"Attestazione impossibilità recapito", u"AT_v1.1.xsl"},
    {u"", u"", u"Altro ...", u"AT_v1.1.xsl"},
}};

// A year folder that already holds this sheet counts as prepared. It is also the fallback of
// FoglioStileNotifica.
const QString FoglioControllo = u"AT_v1.1.xsl"_s;

// Returns the sheet from the first folder, in list order, that holds it; findExistingPath settles
// case differences. Returns empty when no folder has it.
QString cercaFoglio(const QStringList& cartelle, const QString& foglio)
{
    for (const QString& c : cartelle) {
        const QString p = platform::findExistingPath(QDir(c).filePath(foglio));
        if (QFileInfo::exists(p))
            return p;
    }
    return {};
}

}  // namespace

// One shared instance; the StateReset registered on the first call sets it back to a
// default-constructed value when resets run.
ServiziArchivioFE& serviziArchivioFE()
{
    static const platform::StateReset reset{[] { serviziArchivioFE() = {}; }};
    static ServiziArchivioFE s;
    return s;
}

StatoArchivioFE& statoArchivioFE()
{
    static const platform::StateReset reset{[] { statoArchivioFE() = {}; }};
    static StatoArchivioFE s;
    return s;
}

// The result depends on the case. An empty path gives defaults and Mancante. A file that cannot be
// opened gives NonLetto, with a message, only if it exists in some letter case; otherwise it stays
// Mancante silently. An empty file also stays Mancante. A load gives Letto, or InParte when
// incomplete or with bad data.
LetturaArchivioFE LeggiArchivioFE(const QString& percorso, const DocumentoFE& d, RecordFE& r)
{
    r = RecordFE{};
    r.canale = base::ultima().CanaleTrasmissioneDefault;
    AzzeraGrigliaFE(r, 7);
    if (percorso.isEmpty()) {
        ImpostaDefaultFase1(r, d);
        return LetturaArchivioFE::Mancante;
    }
    QFile file(platform::findExistingPath(percorso));
    const int codice = base::openWithIoCode(file, QIODevice::ReadOnly);
    auto esito = LetturaArchivioFE::Mancante;
    if (!base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso, codice)) {
        if (platform::existsNoCase(percorso)) {
            esito = LetturaArchivioFE::NonLetto;
            base::ErroreTrPiu(u"Lettura file "_s, percorso + u": "_s + file.errorString());
        }
    } else if (file.size() > 0) {
        // An empty file holds no history: it starts afresh, as a missing one does.
        LetturaRecordFE lettura;
        const platform::Result letto = CaricaRecordFE(file, r, lettura);
        if (!letto) {
            esito = LetturaArchivioFE::NonLetto;
            base::ErroreTrPiu(u"Lettura file "_s, percorso + u": "_s + letto.message);
        } else {
            esito = lettura.incompleto || lettura.datiErrati ? LetturaArchivioFE::InParte
                                                             : LetturaArchivioFE::Letto;
            if (lettura.versioneErrata)
                base::ErroreTr(u"Versione File Archiviazione Fattura Elettronica Emessa errato"_s);
            base::SegnalaDatiErrati(lettura.datiErrati, QString());
            if (lettura.incompleto)
                base::ErroreTrPiu(u"Lettura file "_s, percorso + u": letto solo in parte"_s);
        }
    }
    // Only a failed or missing read gets the phase-1 defaults; a record read even in part keeps
    // its own phase-1 fields.
    if (esito == LetturaArchivioFE::Mancante || esito == LetturaArchivioFE::NonLetto) {
        // Nothing read is a record of no rows, and the grid gets the 9 rows that gives.
        AzzeraGrigliaFE(r, 9);
        ImpostaDefaultFase1(r, d);
    }
    return esito;
}

// InParte counts as loaded too, so callers cannot tell a partial read from a whole one.
bool CaricaArchivioFE(const QString& percorso, const DocumentoFE& d, RecordFE& r)
{
    const LetturaArchivioFE esito = LeggiArchivioFE(percorso, d, r);
    return esito == LetturaArchivioFE::Letto || esito == LetturaArchivioFE::InParte;
}

namespace {

// Saving a record not read whole would put one phase over the history the file holds.
bool cambiaESalva(const QString& percorso, LetturaArchivioFE esito, RecordFE& r,
                  const std::function<void(RecordFE&)>& cambia)
{
    // Mancante passes, so a missing or empty file is created from the default record.
    if (esito == LetturaArchivioFE::NonLetto || esito == LetturaArchivioFE::InParte) {
        base::ErroreTrPiu(u"Archivio del documento non aggiornato: "_s, percorso);
        return false;
    }
    cambia(r);
    return SalvaArchivioFE(percorso, r);
}

}  // namespace

bool AggiornaArchivioFE(const QString& percorso, const DocumentoFE& d,
                        const std::function<void(RecordFE&)>& cambia)
{
    RecordFE r;
    const LetturaArchivioFE esito = LeggiArchivioFE(percorso, d, r);
    return cambiaESalva(percorso, esito, r, cambia);
}

// Without digital signature, phase 2 completes by itself: the XML file stands as the signed file,
// dated with the record's date. This happens only when an XML exists and no signed file is set
// yet. Without validation, phase 5 is cleared.
void AdattaRecordFE(RecordFE& r, bool firmaDigitale, bool validazione)
{
    if (!firmaDigitale && r.fileFirmato.isEmpty() && !r.fileXml.isEmpty()) {
        r.fase2 = true;
        r.fileFirmato = r.fileXml;
        r.dataFirma = r.data;
    }
    if (!validazione)
        r.fase5 = false;
}

// A folder that cannot be created is reported, yet the record is still read from the path inside
// it.
DatiDocumentoFE AggiornaDatiDocumentoFE(const QString& cartellaAnno, const DocumentoFE& d,
                                        const QStringList& cartelleHelp, const QDate& dataLavoro,
                                        RecordFE& r)
{
    DatiDocumentoFE dati;
    dati.cartella = PreparaCartellaFE(cartellaAnno, cartelleHelp, dataLavoro);
    if (!dati.cartella.ok)
        base::ErroreTrPiu(u"Nella creazione della cartella "_s, dati.cartella.percorso);
    dati.percorso = QDir(dati.cartella.percorso).filePath(NomeFileArchivioFE(d));
    dati.lettura = LeggiArchivioFE(dati.percorso, d, r);
    const base::Impostazioni& imp = base::impostazioni();
    AdattaRecordFE(r, imp.OpzioneSys170, imp.OpzioneSys174);
    return dati;
}

// Stops before any change or save when the folder could not be made.
bool RegistraArchivioDocumentoFE(const QString& cartellaAnno, const DocumentoFE& d,
                                 const QStringList& cartelleHelp, const QDate& dataLavoro,
                                 const std::function<void(RecordFE&)>& cambia)
{
    RecordFE r;
    const DatiDocumentoFE dati =
        AggiornaDatiDocumentoFE(cartellaAnno, d, cartelleHelp, dataLavoro, r);
    if (!dati.cartella.ok)
        return false;
    return cambiaESalva(dati.percorso, dati.lettura, r, cambia);
}

// An empty path fails silently. A save failure is reported twice: as an I/O code derived from the
// save's errno, then with the result's message.
bool SalvaArchivioFE(const QString& percorso, const RecordFE& r)
{
    if (percorso.isEmpty())
        return false;
    const platform::Result esito = SalvaRecordFE(percorso, r);
    if (esito)
        return true;
    (void)base::ControllaIOScrittura(u"SalvaIn"_s,
                                     base::codiceIoDaErrno(platform::lastSaveError(), percorso));
    base::ErroreTrPiu(u"Nel salvataggio dati "_s, percorso + u": "_s + esito.message);
    return false;
}

QString FotografiaRecordFE(const RecordFE& r)
{
    // The serialized record as Base64, which is pure ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(ScriviRecordFE(r).toBase64());
}

// Hyphens turn into spaces before the filter, so the only "-" left in a component is the one
// appended as its separator; spaces are then removed.
QString ComponenteNomeFE(const QString& testo)
{
    QString t = testo;
    t.replace(u'-', u' ');
    return base::TogliSpazi(base::SoloCaratteriNome(t)) + u'-';
}

// Eight components, each ending in "-". An invalid date still adds a lone "-", so the name keeps
// its eight separators before ".cdx".
QString NomeFileArchivioFE(const DocumentoFE& d)
{
    const QString data = d.data.isValid()
                             ? base::DueCifre(d.data.day()) + base::DueCifre(d.data.month()) +
                                   base::DueCifre(d.data.year())
                             : QString();
    QString nome;
    for (const QString& c : {d.sigla, QString::number(d.anno), d.serie, d.numero, d.cliente, data,
                             d.partitaIva, d.codiceFiscale})
        nome += ComponenteNomeFE(c);
    return nome + u".cdx"_s;
}

// Example: "xml" with anno N gives "xml/Anno_N"; a "/" or "\" already at the end is not doubled.
QString CartellaAnnoFE(const QString& cartellaXml, int anno)
{
    QString base = cartellaXml;
    if (!base.isEmpty() && !base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    // A year folder copied in another case is the one used: never a second beside it.
    return platform::findExistingPath(base + u"Anno_"_s + QString::number(anno));
}

// A date before the first threshold gives "0", before the second "1", otherwise "2".
QString CodicePeriodoTesto(const QDate& data)
{
    if (data < QDate(2015, 2, 1))
        return u"0"_s;
    return data < QDate(2017, 1, 1) ? u"1"_s : u"2"_s;
}

// Lists the invoice sheet for the work date's period, plus the period-0 sheet in the year of the
// first threshold. Then come the notification sheets of codes 1–5 and 7–10; 6 shares the sheet of
// 5, and 10 gets the control sheet.
QStringList FogliStileCartellaFE(const QDate& dataLavoro)
{
    QStringList fogli{NomeFoglioStileFE(CodicePeriodoTesto(dataLavoro))};
    if (dataLavoro.year() == 2015 && !fogli.contains(NomeFoglioStileFE(u"0"_s)))
        fogli.append(NomeFoglioStileFE(u"0"_s));
    for (int tipo : {1, 2, 3, 4, 5, 7, 8, 9, 10})
        fogli.append(FoglioStileNotifica(tipo));
    return fogli;
}

CartellaFE PreparaCartellaAnnoFE(const QString& cartellaXml, int anno,
                                 const QStringList& cartelleHelp, const QDate& dataLavoro)
{
    return PreparaCartellaFE(CartellaAnnoFE(cartellaXml, anno), cartelleHelp, dataLavoro);
}

// If mkpath fails, ok stays false and nothing is copied. An existing folder that holds the control
// sheet is returned at once. Otherwise every sheet is copied; sheets not found or not copied go to
// mancanti while ok stays true.
CartellaFE PreparaCartellaFE(const QString& cartellaAnno, const QStringList& cartelleHelp,
                             const QDate& dataLavoro)
{
    CartellaFE esito;
    esito.percorso = platform::findExistingPath(cartellaAnno);
    const QDir cartella(esito.percorso);
    const bool esisteva = cartella.exists();
    if (!esisteva && !QDir().mkpath(esito.percorso))
        return esito;
    esito.ok = true;
    if (esisteva && platform::existsNoCase(cartella.filePath(FoglioControllo)))
        return esito;
    for (const QString& foglio : FogliStileCartellaFE(dataLavoro)) {
        const QString origine = cercaFoglio(cartelleHelp, foglio);
        if (origine.isEmpty()) {
            esito.mancanti.append(foglio);
            continue;
        }
        if (!platform::copyWholeFile(origine, cartella.filePath(foglio)))
            esito.mancanti.append(foglio);
    }
    return esito;
}

// Upper-cases the bare file name and returns the first code, from 1 up, whose marker it contains,
// or 0. Example: "X_RC_001.xml" contains "_RC_" and gives 3.
int TipoNotificaDaFile(const QString& nomeFile)
{
    const QString nome = QFileInfo(nomeFile).fileName().toUpper();
    for (int t = 1; t < VociEsitoNotifica; ++t) {
        const QString m = QString::fromUtf16(tipi[std::size_t(t)].marcatore);
        if (!m.isEmpty() && nome.contains(m))
            return t;
    }
    return 0;
}

// A blank text gives 0 silently, a non-number gives 0 with a message, and values out of range are
// clamped: -3 gives 0, a value too high gives the last code.
int TipoNotificaDaTesto(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int tipo = testo.trimmed().toInt(&ok);
    if (!ok) {
        base::ErroreTrPiu(u"Valore numerico errato ("_s, testo + u')');
        return 0;
    }
    return std::clamp(tipo, 0, VociEsitoNotifica - 1);
}

QString DescrizioneNotifica(int tipo)
{
    if (tipo < 0 || tipo >= VociEsitoNotifica)
        return {};
    return QString::fromUtf16(tipi[std::size_t(tipo)].descrizione);
}

QString DescrizioneNotificaDaFile(const QString& nomeFile)
{
    return DescrizioneNotifica(TipoNotificaDaFile(nomeFile));
}

QString VoceEsitoNotifica(int tipo)
{
    if (tipo < 0 || tipo >= VociEsitoNotifica)
        return {};
    return QString::fromUtf16(tipi[std::size_t(tipo)].voce);
}

// Codes outside 1..9, including 0 and 10 and above, give the control sheet.
QString FoglioStileNotifica(int tipo)
{
    if (tipo < 1 || tipo > 9)
        return FoglioControllo;
    return QString::fromUtf16(tipi[std::size_t(tipo)].foglio);
}

// When no folder holds the sheet, returns where it would be in the first folder, so the caller
// still gets a path; returns empty only without folders.
QString PercorsoFoglioStileNotifica(const QStringList& cartelleHelp, int tipo)
{
    const QString trovato = cercaFoglio(cartelleHelp, FoglioStileNotifica(tipo));
    if (!trovato.isEmpty() || cartelleHelp.isEmpty())
        return trovato;
    return QDir(cartelleHelp.first()).filePath(FoglioStileNotifica(tipo));
}

QStringList CanaliTrasmissione()
{
    // The index is the channel code; the last two of the eight entries are empty.
    return {u"Posta Elettronica Certificata (PEC)"_s,
            u"Invio tramite portale web"_s,
            u"Servizio SDICoop - Trasmissione"_s,
            u"Servizio SDIFTP"_s,
            u"Servizio SPCoop - Trasmissione"_s,
            u"Caricamento diretto sul SdI"_s,
            QString(),
            QString()};
}

// A negative default picks 1 for the portal and 0 otherwise; the result is capped at the last
// index, 7, so 12 gives 7.
int CanaleProposto(int predefinito, bool portale)
{
    if (predefinito < 0)
        predefinito = portale ? 1 : 0;
    return std::min(predefinito, int(CanaliTrasmissione().size()) - 1);
}

double FattoreAltezzaFE(int larghezzaCanale)
{
    return larghezzaCanale > 250 ? 1.2 : 1.0;
}

int AltezzaFaseFE(int fase, bool spuntata, double fattore)
{
    // Open phase 4 is 219 high, other open phases 90, closed ones 30. With factor 1.2, open phase
    // 4 gives 262.8, rounded to 263, and a closed one gives 36.
    const int aperta = fase == 4 ? 219 : 90;
    return int(std::nearbyint((spuntata ? aperta : 30) * fattore));
}

bool RegistraNotificaDaFile(RecordFE& r, const QString& nomeFile, const QString& data, int* riga)
{
    const QString nome = nomeFile.trimmed();
    if (nome.isEmpty())
        return false;
    std::size_t i = 0;
    // Stops at the first row that is empty in column 3 or already holds this name.
    while (i < r.righe.size() && !r.righe[i][3].isEmpty() && r.righe[i][3] != nome)
        ++i;
    // Example: nine rows full of other names give i = 9, add rows numbered 10..18 up to the cap,
    // and place the file in row 10. A grid already at its cap returns false.
    if (i == r.righe.size()) {
        // The grid grows by nine numbered rows, never past its limit.
        const std::size_t nuove = std::min<std::size_t>(i + 9, std::size_t(MaxRigheNotifiche - 1));
        if (nuove <= i)
            return false;
        for (std::size_t k = i; k < nuove; ++k) {
            RigaNotifica vuota;
            vuota[0] = QString::number(k + 1);
            r.righe.push_back(vuota);
        }
    }
    RigaNotifica& cella = r.righe[i];
    // A name already registered changes nothing.
    if (cella[3] == nome)
        return false;
    const int tipo = TipoNotificaDaFile(nome);
    cella[1] = data;
    cella[2] = QString::number(tipo);
    cella[3] = nome;
    // A description already present, such as a typed one, is kept.
    if (cella[4].isEmpty())
        cella[4] = DescrizioneNotifica(tipo);
    r.fase4 = true;
    if (riga)
        *riga = int(i) + 1;
    return true;
}

bool CercaNotificheFE(RecordFE& r, const QString& cartellaAnno, const QString& nfXml,
                      const QString& data)
{
    if (nfXml.trimmed().isEmpty())
        return false;
    const QString prefisso = nfXml.trimmed() + u'_';
    bool aggiunta = false;
    const QStringList files = QDir(cartellaAnno).entryList(QDir::Files, QDir::Name);
    for (const QString& f : files) {
        if (!f.startsWith(prefisso, Qt::CaseInsensitive) ||
            !f.endsWith(u".xml"_s, Qt::CaseInsensitive))
            continue;
        // The call comes before "||" so every matching file is registered even after the first
        // addition.
        aggiunta = RegistraNotificaDaFile(r, f, data) || aggiunta;
    }
    return aggiunta;
}

// Phase 1 counts as done only with a document number; an XML name already set is kept.
void ImpostaDefaultFase1(RecordFE& r, const DocumentoFE& d)
{
    r.numero = d.numero;
    r.data = d.data.isValid() ? d.data.toString(u"dd/MM/yyyy"_s) : QString();
    if (r.fileXml.isEmpty() && !d.nfXml.isEmpty())
        r.fileXml = d.nfXml + u".xml"_s;
    r.fase1 = !r.numero.isEmpty();
}

QString TitoloFase1(const DocumentoFE& d, const QString& numero)
{
    // Without fatturaPaOk the title gets two spaces before "N.".
    return u"Fase 1 - Emissione del documento "_s +
           (d.fatturaPaOk ? u"digitale (Xml)"_s : QString()) + u" N."_s + numero + d.suffissoSerie +
           u" Anno "_s + QString::number(d.anno) + u" di "_s + d.cliente;
}

QString TitoloFileFirmatoFE()
{
    return u"File dopo l’eventuale firma digitale del documento"_s;
}

QString FiltroFileFirmatoFE(const QString& nomeXml)
{
    QString filtro;
    if (!nomeXml.trimmed().isEmpty())
        filtro = u"FatturaPA.p7m|"_s + nomeXml + u"*.p7m|FatturaPA.*|"_s + nomeXml + u"*.*|"_s;
    return filtro + u"File p7m|*.p7m|Tutti *.*|*.*|File Xml|*.xml|File pdf|*.pdf"_s;
}

namespace {

// An element "Signature" of the XML signature namespace anywhere in a well-formed document.
bool xmlFirmato(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    // A parse error ends the loop, so a malformed document counts only if the signature element
    // came before the error.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Signature"_s &&
            xml.namespaceUri() == u"http://www.w3.org/2000/09/xmldsig#"_s)
            return true;
    return false;
}

// A PDF with a signature dictionary and the byte range it signs.
bool pdfFirmato(const QByteArray& bytes)
{
    // A byte search, not a parse; both spellings of the signature type are accepted.
    return bytes.startsWith("%PDF") && bytes.contains("/ByteRange") &&
           (bytes.contains("/Type/Sig") || bytes.contains("/Type /Sig"));
}

}  // namespace

// PKCS#7 is tried first. When it opens, the answer is only whether it carries content, with no XML
// or PDF check. An exception gives false at once; otherwise the bytes are checked for an XML
// signature, then a PDF signature.
bool FileFirmatoFE(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    try {
        TPKCS7 p;
        p.OpenData(bytes);
        // A signed invoice carries its XML: a bare certificate bundle is not one.
        if (Pkcs7ApertoOk())
            return !p.Content().isEmpty();
    } catch (const std::exception&) {
        return false;
    }
    return xmlFirmato(bytes) || pdfFirmato(bytes);
}

}  // namespace mail
