/*
 * Builds the electronic invoice XML from a FatturaFE, checks it and saves it. A Scrittore wraps
 * the libxml2 text writer. ordinaria writes the ordinary format (FPA12 towards a public
 * administration, FPR12 otherwise) and semplificata writes the simplified FSM10; both use the same
 * helper blocks, and latino folds every text into the characters and length each element accepts.
 * SchemaFE compiles the shipped XSD with the signature schema pointed at a local copy and no
 * network, and valida reports libxml2's errors reworded in Italian through raccogli.
 * CreaFileFatturaPA writes the file only when the schema and ControlliCoerenzaFE find nothing, and
 * ArchiviaFatturaPA puts it in the year folder and updates the archive record.
 */
#include "docprint/fattura_pa.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "docprint/dati_fattura_xml.h"
#include "platform/paths.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlwriter.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// The base letters of those that Unicode does not decompose.
QString senzaScomposizione(char16_t u)
{
    // A character listed here returns its replacement before any normalisation. Any other
    // character gives an empty string, which sends piega on to the KD decomposition.
    switch (u) {
        case 0x0110:
            return u"D"_s;
        case 0x0111:
            return u"d"_s;
        case 0x0126:
            return u"H"_s;
        case 0x0127:
            return u"h"_s;
        case 0x0131:
            return u"i"_s;
        case 0x0138:
            return u"k"_s;
        case 0x013F:
            return u"L"_s;
        case 0x0140:
            return u"l"_s;
        case 0x0141:
            return u"L"_s;
        case 0x0142:
            return u"l"_s;
        case 0x014A:
            return u"N"_s;
        case 0x014B:
            return u"n"_s;
        case 0x0152:
            return u"OE"_s;
        case 0x0153:
            return u"oe"_s;
        case 0x0166:
            return u"T"_s;
        case 0x0167:
            return u"t"_s;
        case 0x0192:
            return u"f"_s;
        case 0x0180:
            return u"b"_s;
        case 0x0197:
            return u"I"_s;
        case 0x01B5:
            return u"Z"_s;
        case 0x01B6:
            return u"z"_s;
        case 0x0218:
            return u"S"_s;
        case 0x0219:
            return u"s"_s;
        case 0x021A:
            return u"T"_s;
        case 0x021B:
            return u"t"_s;
        case 0x1E9E:
            return u"SS"_s;
        case 0x00D8:
            return u"O"_s;
        case 0x00F8:
            return u"o"_s;
        case 0x00C6:
            return u"AE"_s;
        case 0x00E6:
            return u"ae"_s;
        case 0x00DF:
            return u"ss"_s;
        case 0x00D0:
            return u"D"_s;
        case 0x00F0:
            return u"d"_s;
        case 0x00DE:
            return u"Th"_s;
        case 0x00FE:
            return u"th"_s;
        default:
            return {};
    }
}

// A character the format does not take, as its base letter; "?" where there is none.
QString piega(char16_t u, char16_t limite)
{
    if (QString t = senzaScomposizione(u); !t.isEmpty())
        return t;
    // Compatibility decomposition splits an accented letter into its base and combining marks, and
    // the loop drops the non-spacing marks: "é" becomes "e" plus an accent, leaving "e".
    const QString scomposto = QString(QChar(u)).normalized(QString::NormalizationForm_KD);
    QString out;
    for (const QChar c : scomposto) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // If any character left is still above the limit or is a control, the whole input
        // character becomes one "?" rather than a partial fold.
        if (c.unicode() > limite || c.unicode() < 32)
            return u"?"_s;
        out.append(c);
    }
    // A decomposition made only of marks leaves nothing, which also becomes "?".
    return out.isEmpty() ? u"?"_s : out;
}

QString latino(const QString& testo, int massimo, bool soloAscii)
{
    // ASCII mode keeps 0x20 to 0x7E, and the other mode keeps Latin-1 up to 0xFF. DEL (0x7F) is
    // excluded in both by the test below.
    const char16_t limite = soloAscii ? 0x7E : 0xFF;
    QString out;
    out.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const char16_t u = testo.at(i).unicode();
        // Control characters and DEL become blanks, which simplified() collapses later.
        // Typographic quotes and dashes become their ASCII forms, and the euro sign and the
        // ellipsis become text, so they pass even in ASCII mode.
        if (u >= 32 && u <= limite && u != 0x7F)
            out.append(QChar(u));
        else if (u < 32 || u == 0x7F)
            out.append(u' ');
        else if (u == 0x2018 || u == 0x2019)
            out.append(u'\'');
        else if (u == 0x201C || u == 0x201D)
            out.append(u'"');
        else if (u == 0x2013 || u == 0x2014)
            out.append(u'-');
        else if (u == 0x20AC)
            out.append(u"EUR"_s);
        else if (u == 0x2026)
            out.append(u"..."_s);
        else if (QChar::isHighSurrogate(u)) {
            out.append(u'?');  // one mark for the pair
            // A lone high surrogate still gives one "?" and uses up nothing more.
            if (i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate())
                ++i;
        } else
            out.append(piega(u, limite));
    }
    // simplified() trims the text and collapses runs of whitespace, so the length check counts the
    // cleaned text: "  a\tb  " becomes "a b".
    out = out.simplified();
    // The cut can leave a blank at its end, which is trimmed, so the result may be shorter than
    // massimo but never longer. A replacement such as "EUR" can be split by the cut.
    if (out.size() > massimo)
        out = out.left(massimo).trimmed();
    return out;
}

QString importo(double x, int decimali = 2)
{
    // Scales, rounds with nearbyint and scales back. In the default rounding mode, halves go to
    // even: 0.125 scaled by 100 is 12.5, which becomes 12 and gives "0.12".
    const double scala = std::pow(10.0, decimali);
    double r = std::nearbyint(x * scala) / scala;
    if (r == 0)
        r = 0;  // no "-0.00"
    return QString::number(r, 'f', decimali);
}

// A price or quantity: as many decimals as it has, from two to eight.
QString decimali8(double x)
{
    // Formats with eight decimals, then cuts trailing zeros but keeps at least two. 1.5 gives
    // "1.50000000" and then "1.50"; 0.12345 gives "0.12345".
    QString s = importo(x, 8);
    const qsizetype punto = s.indexOf(u'.');
    qsizetype fine = s.size();
    while (fine > punto + 3 && s.at(fine - 1) == u'0')
        --fine;
    s.truncate(fine);
    return s;
}

QString dataIso(const QDate& d)
{
    // An invalid date gives an empty string: opzionale then leaves the element out, while elemento
    // writes it empty.
    return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QString();
}

// A thin wrapper of the text writer: every call checked once at the end.
class Scrittore {
public:
    // Sets two-space indentation and writes the XML declaration up front. Every call's return code
    // goes through check into m_ok.
    Scrittore()
    {
        m_buffer = xmlBufferCreate();
        m_w = xmlNewTextWriterMemory(m_buffer, 0);
        xmlTextWriterSetIndent(m_w, 1);
        xmlTextWriterSetIndentString(m_w, BAD_CAST "  ");
        check(xmlTextWriterStartDocument(m_w, "1.0", "UTF-8", nullptr));
    }
    ~Scrittore()
    {
        if (m_w)
            xmlFreeTextWriter(m_w);
        // fine frees m_w and sets it to null, so the destructor frees the writer only if fine was
        // never called. The buffer is always freed here.
        xmlBufferFree(m_buffer);
    }
    Scrittore(const Scrittore&) = delete;
    Scrittore& operator=(const Scrittore&) = delete;

    void apri(const char* nome) { check(xmlTextWriterStartElement(m_w, BAD_CAST nome)); }
    void attributo(const char* nome, const QString& valore)
    {
        // Values are passed as UTF-8, and the writer escapes the markup characters in them.
        check(
            xmlTextWriterWriteAttribute(m_w, BAD_CAST nome, BAD_CAST valore.toUtf8().constData()));
    }
    void chiudi() { check(xmlTextWriterEndElement(m_w)); }
    /// A required element: written even when empty, so the check names it.
    void elemento(const char* nome, const QString& valore)
    {
        check(xmlTextWriterWriteElement(m_w, BAD_CAST nome, BAD_CAST valore.toUtf8().constData()));
    }
    void opzionale(const char* nome, const QString& valore)
    {
        // An empty value writes nothing, so an optional element without data never appears.
        if (!valore.isEmpty())
            elemento(nome, valore);
    }
    QByteArray fine()
    {
        // The writer is freed before the buffer is read, so that all of its output is in the
        // buffer.
        check(xmlTextWriterEndDocument(m_w));
        xmlFreeTextWriter(m_w);  // flushes into the buffer
        m_w = nullptr;
        // Any failed call along the way makes the whole result empty, which CreaFileFatturaPA
        // reports as a writing error.
        if (!m_ok)
            return {};
        return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(m_buffer)),
                          xmlBufferLength(m_buffer));
    }

private:
    void check(int rc)
    {
        // A negative return code means failure in the libxml2 writer API. Once m_ok is false it
        // stays false.
        if (rc < 0)
            m_ok = false;
    }
    xmlBufferPtr m_buffer = nullptr;
    xmlTextWriterPtr m_w = nullptr;
    bool m_ok = true;
};

void idFiscale(Scrittore& w, const char* nome, const QString& paese, const QString& codice)
{
    w.apri(nome);
    // The country code is cut to two ASCII characters and upper-cased, and the code itself is cut
    // to 28.
    w.elemento("IdPaese", latino(paese, 2, true).toUpper());
    w.elemento("IdCodice", latino(codice, 28, true));
    w.chiudi();
}

void nomi(Scrittore& w, const SoggettoFE& s)
{
    // Denominazione is written when there is one, and also when there is no surname. A subject
    // with neither still gets an empty Denominazione, so the schema check names it. Nome and
    // Cognome are written only when the surname is set and the denomination is blank.
    if (!s.denominazione.trimmed().isEmpty() || s.cognome.trimmed().isEmpty()) {
        w.elemento("Denominazione", latino(s.denominazione, 80, false));
    } else {
        w.elemento("Nome", latino(s.nome, 60, false));
        w.elemento("Cognome", latino(s.cognome, 60, false));
    }
}

// Anagrafica with the title and EORI code it may carry; a title the format cannot take (two
// to ten plain characters) or a code of the wrong length is left out rather than refused.
void anagrafica(Scrittore& w, const SoggettoFE& s)
{
    w.apri("Anagrafica");
    nomi(w, s);
    const QString titolo = latino(s.titolo, 10, true);
    if (titolo.size() >= 2)
        w.elemento("Titolo", titolo);
    const QString eori = latino(s.eori, 17, true).remove(u' ').toUpper();
    // Cut to 17 before blanks are removed, so only codes of 13 to 17 characters are written.
    if (eori.size() >= 13)
        w.elemento("CodEORI", eori);
    w.chiudi();
}

// IdFiscaleIVA (when there is a VAT code), CodiceFiscale and Anagrafica.
void datiAnagrafici(Scrittore& w, const SoggettoFE& s)
{
    // Without a VAT code the IdFiscaleIVA block is skipped, and CodiceFiscale, when present, is
    // the only identifier.
    if (!s.partitaIva.trimmed().isEmpty())
        idFiscale(w, "IdFiscaleIVA", s.paese, s.partitaIva);
    w.opzionale("CodiceFiscale", latino(s.codiceFiscale, 16, true).toUpper());
    anagrafica(w, s);
}

void contatti(Scrittore& w, const char* nome, const ContattiFE& c, bool fax)
{
    const QString telefono = latino(c.telefono, 12, true);
    // The fax is read only where the block takes one; ContattiTrasmittente is written with fax
    // false.
    const QString numeroFax = fax ? latino(c.fax, 12, true) : QString();
    const QString email = latino(c.email, 256, true).remove(u' ');
    // A phone or fax counts only from five characters, and the mail address from seven. When none
    // of them qualifies, the whole block is left out, so an empty contact block is never written.
    const bool numero = telefono.size() >= 5;
    const bool conFax = numeroFax.size() >= 5;
    if (!numero && !conFax && email.size() < 7)
        return;
    w.apri(nome);
    if (numero)
        w.elemento("Telefono", telefono);
    if (conFax)
        w.elemento("Fax", numeroFax);
    if (email.size() >= 7)
        w.elemento("Email", email);
    w.chiudi();
}

void sede(Scrittore& w, const SoggettoFE& s, const char* nome = "Sede")
{
    w.apri(nome);
    w.elemento("Indirizzo", latino(s.indirizzo, 60, false));
    w.opzionale("NumeroCivico", latino(s.numeroCivico, 8, true));
    w.elemento("CAP", latino(s.cap, 5, true));
    w.elemento("Comune", latino(s.comune, 60, false));
    w.opzionale("Provincia", latino(s.provincia, 2, true).toUpper());
    // An empty nation defaults to IT.
    w.elemento("Nazione", latino(s.nazione.isEmpty() ? u"IT"_s : s.nazione, 2, true).toUpper());
    w.chiudi();
}

// A stable organisation is given by its address, a representative by its VAT code or name;
// one only partly filled is still written, so that the schema check names what is missing.
bool sedeData(const SoggettoFE& s)
{
    // The three fields are joined before trimming, so any one of them being non-blank is enough.
    return !(s.indirizzo + s.cap + s.comune).trimmed().isEmpty();
}

bool rappresentanteDato(const SoggettoFE& s)
{
    return !(s.partitaIva + s.denominazione + s.nome + s.cognome).trimmed().isEmpty();
}

void stabileOrganizzazione(Scrittore& w, const SoggettoFE& s)
{
    if (sedeData(s))
        sede(w, s, "StabileOrganizzazione");
}

// The representative as the customer's block (and the simplified invoice) has it: VAT code
// and name.
void rappresentanteBreve(Scrittore& w, const SoggettoFE& s)
{
    if (!rappresentanteDato(s))
        return;
    w.apri("RappresentanteFiscale");
    // The IdFiscaleIVA is written even when only a name is given, so that the schema check reports
    // the empty VAT code.
    idFiscale(w, "IdFiscaleIVA", s.paese, s.partitaIva);
    nomi(w, s);
    w.chiudi();
}

// The supplier's representative of the ordinary invoice, a block of the header.
void rappresentanteCedente(Scrittore& w, const SoggettoFE& s)
{
    if (!rappresentanteDato(s))
        return;
    w.apri("RappresentanteFiscale");
    w.apri("DatiAnagrafici");
    idFiscale(w, "IdFiscaleIVA", s.paese, s.partitaIva);
    w.opzionale("CodiceFiscale", latino(s.codiceFiscale, 16, true).toUpper());
    anagrafica(w, s);
    w.chiudi();
    w.chiudi();
}

void trasmissione(Scrittore& w, const FatturaFE& f, const QString& formato)
{
    w.apri("DatiTrasmissione");
    idFiscale(w, "IdTrasmittente", f.paeseTrasmittente, f.codiceTrasmittente);
    w.elemento("ProgressivoInvio", latino(f.progressivoInvio, 10, true));
    w.elemento("FormatoTrasmissione", formato);
    // The recipient code is cut to seven characters and upper-cased.
    w.elemento("CodiceDestinatario", latino(f.codiceDestinatario, 7, true).toUpper());
    contatti(w, "ContattiTrasmittente", f.contattiTrasmittente, false);
    // The format takes the address only with the code 0000000; beside a code it is refused.
    if (PecNelFileFE(f))
        w.opzionale("PECDestinatario", latino(f.pecDestinatario, 256, true));
    w.chiudi();
}

// Both formats end the body with the same attachment blocks.
void allegati(Scrittore& w, const FatturaFE& f)
{
    for (const AllegatoFE& a : f.allegati) {
        w.apri("Allegati");
        w.elemento("NomeAttachment", latino(a.nome, 60, false));
        w.opzionale("AlgoritmoCompressione", latino(a.algoritmo, 10, true));
        w.opzionale("FormatoAttachment", latino(a.formato, 10, true));
        w.opzionale("DescrizioneAttachment", latino(a.descrizione, 100, false));
        // The attachment bytes are embedded as Base64. Base64 output is ASCII, so reading it as
        // Latin-1 loses nothing.
        w.elemento("Attachment", QString::fromLatin1(a.contenuto.toBase64()));
        w.chiudi();
    }
}

void iscrizioneRea(Scrittore& w, const IscrizioneReaFE& r)
{
    const QString ufficio = latino(r.ufficio, 2, true).toUpper();
    const QString numero = latino(r.numero, 20, true);
    // Without a two-letter office and a number, the REA block is left out entirely.
    if (ufficio.size() != 2 || numero.isEmpty())
        return;
    w.apri("IscrizioneREA");
    w.elemento("Ufficio", ufficio);
    w.elemento("NumeroREA", numero);
    // The share capital is written only when it is positive, and SocioUnico only for its two
    // accepted codes. The liquidation state is always written, as LS or LN.
    if (r.capitaleSociale > 0)
        w.elemento("CapitaleSociale", importo(r.capitaleSociale));
    if (r.socioUnico == u"SU" || r.socioUnico == u"SM")
        w.elemento("SocioUnico", r.socioUnico);
    w.elemento("StatoLiquidazione", r.liquidazione ? u"LS"_s : u"LN"_s);
    w.chiudi();
}

void correlati(Scrittore& w, const char* nome, const std::vector<DocumentoCollegatoFE>& lista)
{
    for (const DocumentoCollegatoFE& d : lista) {
        w.apri(nome);
        // Line references are written first, before IdDocumento, for each linked document.
        for (int n : d.linee)
            w.elemento("RiferimentoNumeroLinea", QString::number(n));
        w.elemento("IdDocumento", latino(d.numero, 20, true));
        w.opzionale("Data", dataIso(d.data));
        w.opzionale("NumItem", latino(d.numItem, 20, true));
        w.opzionale("CodiceCommessaConvenzione", latino(d.codiceCommessa, 100, false));
        w.opzionale("CodiceCUP", latino(d.cup, 15, true).toUpper());
        w.opzionale("CodiceCIG", latino(d.cig, 15, true).toUpper());
        w.chiudi();
    }
}

QString dataOraIso(const QDateTime& d)
{
    // Seconds precision with no time zone; an invalid value gives an empty string, which leaves
    // the element out.
    return d.isValid() ? d.toString(u"yyyy-MM-ddTHH:mm:ss"_s) : QString();
}

// Weights take at most four digits before the point: 9999.99 once rounded to the cent.
constexpr double pesoMassimo = 9999.995;

void trasporto(Scrittore& w, const TrasportoFE& t)
{
    if (!t.presente)
        return;
    w.apri("DatiTrasporto");
    const SoggettoFE& v = t.vettore.soggetto;
    // The carrier's VAT code is required: without it the block would be refused.
    if (t.conVettore && !v.partitaIva.trimmed().isEmpty()) {
        w.apri("DatiAnagraficiVettore");
        datiAnagrafici(w, v);
        w.opzionale("NumeroLicenzaGuida", latino(t.vettore.licenza, 20, true));
        w.chiudi();
    }
    w.opzionale("MezzoTrasporto", latino(t.mezzo, 80, false));
    w.opzionale("CausaleTrasporto", latino(t.causale, 100, false));
    bool ok = false;
    // NumeroColli is written only for a whole number from 1 to 9999. Text such as "3 casse" fails
    // toInt and is left out.
    const int colli = t.colli.trimmed().toInt(&ok);
    if (ok && colli >= 1 && colli <= 9999)
        w.elemento("NumeroColli", QString::number(colli));
    w.opzionale("Descrizione", latino(t.descrizione, 100, false));
    w.opzionale("UnitaMisuraPeso", latino(t.unitaPeso, 10, true));
    // A weight the format cannot take is left out here and named by the coherence checks.
    if (t.pesoLordo > 0 && t.pesoLordo < pesoMassimo)
        w.elemento("PesoLordo", importo(t.pesoLordo));
    if (t.pesoNetto > 0 && t.pesoNetto < pesoMassimo)
        w.elemento("PesoNetto", importo(t.pesoNetto));
    w.opzionale("DataOraRitiro", dataOraIso(t.ritiro));
    w.opzionale("DataInizioTrasporto", dataIso(t.inizio));
    const QString resa = latino(t.tipoResa, 3, true).toUpper();
    // TipoResa is written only when exactly three characters remain after cleaning.
    if (resa.size() == 3)
        w.elemento("TipoResa", resa);
    // The delivery address needs both the flag and a non-blank street.
    if (t.conResa && !t.resa.indirizzo.trimmed().isEmpty())
        sede(w, t.resa, "IndirizzoResa");
    w.opzionale("DataOraConsegna", dataOraIso(t.consegna));
    w.chiudi();
}

void ordinaria(Scrittore& w, const FatturaFE& f)
{
    // versoPA selects FPA12 and otherwise FPR12. The same code goes into the versione attribute
    // and into FormatoTrasmissione.
    const QString formato = f.versoPA ? u"FPA12"_s : u"FPR12"_s;
    w.apri("p:FatturaElettronica");
    w.attributo("versione", formato);
    w.attributo("xmlns:ds", u"http://www.w3.org/2000/09/xmldsig#"_s);
    w.attributo("xmlns:p", u"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2"_s);
    w.attributo("xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance"_s);

    w.apri("FatturaElettronicaHeader");
    trasmissione(w, f, formato);
    w.apri("CedentePrestatore");
    w.apri("DatiAnagrafici");
    idFiscale(w, "IdFiscaleIVA", f.cedente.paese, f.cedente.partitaIva);
    w.opzionale("CodiceFiscale", latino(f.cedente.codiceFiscale, 16, true).toUpper());
    anagrafica(w, f.cedente);
    // RegimeFiscale is copied as given, without folding or cutting.
    w.elemento("RegimeFiscale", f.cedente.regimeFiscale);
    w.chiudi();
    sede(w, f.cedente);
    stabileOrganizzazione(w, f.stabileCedente);
    iscrizioneRea(w, f.rea);
    contatti(w, "Contatti", f.contatti, true);
    w.opzionale("RiferimentoAmministrazione", latino(f.riferimentoAmministrazione, 20, true));
    w.chiudi();
    // The supplier's representative is written after CedentePrestatore is closed, as its sibling
    // in the header.
    rappresentanteCedente(w, f.rappresentanteCedente);
    w.apri("CessionarioCommittente");
    w.apri("DatiAnagrafici");
    datiAnagrafici(w, f.cessionario);
    w.chiudi();
    sede(w, f.cessionario);
    stabileOrganizzazione(w, f.stabileCessionario);
    rappresentanteBreve(w, f.rappresentanteCessionario);
    w.chiudi();
    if (f.terzo.presente) {
        w.apri("TerzoIntermediarioOSoggettoEmittente");
        w.apri("DatiAnagrafici");
        datiAnagrafici(w, f.terzo.soggetto);
        w.chiudi();
        w.chiudi();
    }
    // Only CC and TZ are written; any other value leaves the element out.
    if (f.soggettoEmittente == u"CC" || f.soggettoEmittente == u"TZ")
        w.elemento("SoggettoEmittente", f.soggettoEmittente);
    w.chiudi();

    w.apri("FatturaElettronicaBody");
    w.apri("DatiGenerali");
    w.apri("DatiGeneraliDocumento");
    w.elemento("TipoDocumento", f.tipoDocumento);
    w.elemento("Divisa", f.divisa);
    w.elemento("Data", dataIso(f.data));
    w.elemento("Numero", latino(f.numero, 20, true));
    // One DatiRitenuta block is written for each withholding, with the amount and the rate to two
    // decimals.
    for (const RitenutaFE& r : f.ritenute) {
        w.apri("DatiRitenuta");
        w.elemento("TipoRitenuta", r.tipo);
        w.elemento("ImportoRitenuta", importo(r.importo));
        w.elemento("AliquotaRitenuta", importo(r.aliquota));
        w.elemento("CausalePagamento", r.causale);
        w.chiudi();
    }
    if (f.bolloVirtuale) {
        w.apri("DatiBollo");
        w.elemento("BolloVirtuale", u"SI"_s);
        // A zero stamp amount leaves ImportoBollo out, while BolloVirtuale SI stays.
        if (f.importoBollo != 0)
            w.elemento("ImportoBollo", importo(f.importoBollo));
        w.chiudi();
    }
    for (const CassaFE& c : f.casse) {
        w.apri("DatiCassaPrevidenziale");
        w.elemento("TipoCassa", c.tipo);
        w.elemento("AlCassa", importo(c.aliquotaCassa));
        w.elemento("ImportoContributoCassa", importo(c.importo));
        if (c.conImponibile)
            w.elemento("ImponibileCassa", importo(c.imponibile));
        w.elemento("AliquotaIVA", importo(c.aliquotaIva));
        if (c.ritenuta)
            w.elemento("Ritenuta", u"SI"_s);
        // Natura is written only for a zero VAT rate; with a rate it is left out even when set.
        // The lines and summaries below follow the same rule.
        if (c.aliquotaIva == 0)
            w.elemento("Natura", c.natura);
        w.opzionale("RiferimentoAmministrazione", latino(c.riferimentoAmministrazione, 20, false));
        w.chiudi();
    }
    w.elemento("ImportoTotaleDocumento", importo(f.importoTotale));
    // Each reason is cut to 200 characters, and a reason that folds to empty is dropped.
    for (const QString& c : f.causali) {
        const QString t = latino(c, 200, false);
        if (!t.isEmpty())
            w.elemento("Causale", t);
    }
    w.chiudi();
    correlati(w, "DatiOrdineAcquisto", f.ordini);
    correlati(w, "DatiContratto", f.contratti);
    correlati(w, "DatiConvenzione", f.convenzioni);
    correlati(w, "DatiRicezione", f.ricezioni);
    correlati(w, "DatiFattureCollegate", f.fattureCollegate);
    for (int fase : f.sal) {
        w.apri("DatiSAL");
        w.elemento("RiferimentoFase", QString::number(fase));
        w.chiudi();
    }
    for (const DdtFE& d : f.ddt) {
        w.apri("DatiDDT");
        w.elemento("NumeroDDT", latino(d.numero, 20, true));
        w.elemento("DataDDT", dataIso(d.data));
        for (int n : d.linee)
            w.elemento("RiferimentoNumeroLinea", QString::number(n));
        w.chiudi();
    }
    trasporto(w, f.trasporto);
    w.chiudi();

    w.apri("DatiBeniServizi");
    // Lines are numbered from 1 in the order of f.righe.
    int numero = 0;
    for (const RigaFE& r : f.righe) {
        w.apri("DettaglioLinee");
        w.elemento("NumeroLinea", QString::number(++numero));
        // A CodiceArticolo block is written only when there is a value, and a missing type gets a
        // fixed label.
        if (const QString valore = latino(r.codiceValore, 35, false); !valore.isEmpty()) {
            w.apri("CodiceArticolo");
            const QString tipo = latino(r.codiceTipo, 35, true);
            w.elemento("CodiceTipo", tipo.isEmpty() ? u"Codice Art. Fornitore"_s : tipo);
            w.elemento("CodiceValore", valore);
            w.chiudi();
        }
        w.elemento("Descrizione", latino(r.descrizione, 1000, false));
        // A zero quantity leaves out both Quantita and UnitaMisura.
        if (r.quantita != 0) {
            w.elemento("Quantita", decimali8(r.quantita));
            w.opzionale("UnitaMisura", latino(r.unitaMisura, 10, true));
        }
        w.elemento("PrezzoUnitario", decimali8(r.prezzoUnitario));
        for (const ScontoFE& s : r.sconti) {
            w.apri("ScontoMaggiorazione");
            w.elemento("Tipo", s.maggiorazione ? u"MG"_s : u"SC"_s);
            // A discount with a percentage writes that percentage; otherwise it writes the amount,
            // even when the amount is zero.
            if (s.percentuale != 0)
                w.elemento("Percentuale", importo(s.percentuale));
            else
                w.elemento("Importo", decimali8(s.importo));
            w.chiudi();
        }
        // PrezzoTotale is rounded to two decimals, while the unit price keeps up to eight.
        w.elemento("PrezzoTotale", importo(r.prezzoTotale, 2));
        w.elemento("AliquotaIVA", importo(r.aliquota));
        if (r.ritenuta)
            w.elemento("Ritenuta", u"SI"_s);
        if (r.aliquota == 0)
            w.elemento("Natura", r.natura);
        w.opzionale("RiferimentoAmministrazione", latino(r.riferimentoAmministrazione, 20, true));
        w.chiudi();
    }
    for (const RiepilogoFE& r : f.riepilogo) {
        w.apri("DatiRiepilogo");
        w.elemento("AliquotaIVA", importo(r.aliquota));
        if (r.aliquota == 0)
            w.elemento("Natura", r.natura);
        w.elemento("ImponibileImporto", importo(r.imponibile));
        w.elemento("Imposta", importo(r.imposta));
        w.opzionale("EsigibilitaIVA", r.esigibilita);
        w.opzionale("RiferimentoNormativo", latino(r.riferimentoNormativo, 100, false));
        w.chiudi();
    }
    w.chiudi();

    // With no payments, no DatiPagamento block is written at all.
    if (!f.pagamenti.empty()) {
        w.apri("DatiPagamento");
        w.elemento("CondizioniPagamento", f.condizioniPagamento);
        for (const PagamentoFE& p : f.pagamenti) {
            w.apri("DettaglioPagamento");
            w.elemento("ModalitaPagamento", p.modalita);
            w.opzionale("DataScadenzaPagamento", dataIso(p.scadenza));
            w.elemento("ImportoPagamento", importo(p.importo));
            w.opzionale("IstitutoFinanziario", latino(p.istituto, 80, false));
            // The limit of 34 is applied before blanks are removed, so blanks count toward it.
            w.opzionale("IBAN", latino(p.iban, 34, true).remove(u' ').toUpper());
            w.opzionale("ABI", latino(p.abi, 5, true));
            w.opzionale("CAB", latino(p.cab, 5, true));
            w.opzionale("BIC", latino(p.bic, 11, true).toUpper());
            w.opzionale("CodicePagamento", latino(p.codicePagamento, 60, true));
            w.chiudi();
        }
        w.chiudi();
    }
    allegati(w, f);
    w.chiudi();
    w.chiudi();
}

void semplificata(Scrittore& w, const FatturaFE& f)
{
    w.apri("p:FatturaElettronicaSemplificata");
    w.attributo("versione", u"FSM10"_s);
    w.attributo("xmlns:ds", u"http://www.w3.org/2000/09/xmldsig#"_s);
    w.attributo("xmlns:p", u"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0"_s);
    w.attributo("xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance"_s);

    w.apri("FatturaElettronicaHeader");
    trasmissione(w, f, u"FSM10"_s);
    w.apri("CedentePrestatore");
    // In this format the supplier's identifiers, names and address sit directly in
    // CedentePrestatore, without DatiAnagrafici, and RegimeFiscale comes last.
    idFiscale(w, "IdFiscaleIVA", f.cedente.paese, f.cedente.partitaIva);
    w.opzionale("CodiceFiscale", latino(f.cedente.codiceFiscale, 16, true).toUpper());
    nomi(w, f.cedente);
    sede(w, f.cedente);
    stabileOrganizzazione(w, f.stabileCedente);
    rappresentanteBreve(w, f.rappresentanteCedente);
    w.elemento("RegimeFiscale", f.cedente.regimeFiscale);
    w.chiudi();
    w.apri("CessionarioCommittente");
    w.apri("IdentificativiFiscali");
    // The VAT code is written only when given, and the tax code only when it is not empty after
    // folding.
    if (!f.cessionario.partitaIva.trimmed().isEmpty())
        idFiscale(w, "IdFiscaleIVA", f.cessionario.paese, f.cessionario.partitaIva);
    w.opzionale("CodiceFiscale", latino(f.cessionario.codiceFiscale, 16, true).toUpper());
    w.chiudi();
    // The customer's names, address and representatives are written only when there is a street
    // address.
    if (!f.cessionario.indirizzo.trimmed().isEmpty()) {
        w.apri("AltriDatiIdentificativi");
        nomi(w, f.cessionario);
        sede(w, f.cessionario);
        stabileOrganizzazione(w, f.stabileCessionario);
        rappresentanteBreve(w, f.rappresentanteCessionario);
        w.chiudi();
    }
    w.chiudi();
    w.chiudi();

    w.apri("FatturaElettronicaBody");
    w.apri("DatiGenerali");
    w.apri("DatiGeneraliDocumento");
    w.elemento("TipoDocumento", f.tipoDocumento);
    w.elemento("Divisa", f.divisa);
    w.elemento("Data", dataIso(f.data));
    w.elemento("Numero", latino(f.numero, 20, true));
    if (f.bolloVirtuale)
        w.elemento("BolloVirtuale", u"SI"_s);
    w.chiudi();
    // Only the first linked invoice is used, and the reasons joined by blanks become
    // ElementiRettificati.
    if (!f.fattureCollegate.empty()) {
        const DocumentoCollegatoFE& d = f.fattureCollegate.front();
        w.apri("DatiFatturaRettificata");
        w.elemento("NumeroFR", latino(d.numero, 20, true));
        w.elemento("DataFR", dataIso(d.data));
        w.elemento("ElementiRettificati", latino(f.causali.join(u' '), 1000, false));
        w.chiudi();
    }
    w.chiudi();
    // Each line becomes its own DatiBeniServizi with only a description, an amount and a rate;
    // quantities, prices and discounts have no place here.
    for (const RigaFE& r : f.righe) {
        w.apri("DatiBeniServizi");
        w.elemento("Descrizione", latino(r.descrizione, 1000, false));
        w.elemento("Importo", importo(r.prezzoTotale));
        w.apri("DatiIVA");
        w.elemento("Aliquota", importo(r.aliquota));
        w.chiudi();
        if (r.aliquota == 0)
            w.elemento("Natura", r.natura);
        w.chiudi();
    }
    allegati(w, f);
    w.chiudi();
    w.chiudi();
}

#if LIBXML_VERSION >= 21200
using ErroreXml = const xmlError*;
#else
using ErroreXml = xmlErrorPtr;
#endif

// libxml2 speaks English: the forms its schema checks use are said again in Italian, the
// element, values and limits kept as they are. Patterns are left out (libxml2 prints them in a
// shorthand of its own); a form not known here keeps its own words.
QString motivoSchema(const QString& m)
{
    struct Forma {
        QRegularExpression re;
        QString testo;  // %1, %2, %3 are the captures
    };
    // The list is built once, on the first call, and each message is tried against it in order.
    // The first form that matches wins.
    static const std::vector<Forma> forme = [] {
        std::vector<Forma> f;
        const auto add = [&f](const char* re, const char* testo) {
            f.push_back({QRegularExpression(QString::fromLatin1(re)), QString::fromUtf8(testo)});
        };
        add(R"(^\[facet 'pattern'\] The value '(.*)' is not accepted by the pattern '(.*)'\.?$)",
            "il valore '%1' non ha il formato richiesto");
        add(R"(^\[facet 'enumeration'\] The value '(.*)' is not an element of the set \{(.*)\}\.?$)",
            "il valore '%1' non è tra quelli ammessi (%2)");
        add(R"(^\[facet 'maxLength'\] The value '(.*)' has a length of '(\d+)'; this exceeds the allowed maximum length of '(\d+)'\.?$)",
            "il valore '%1' è lungo %2 caratteri, oltre il massimo di %3");
        add(R"(^\[facet 'minLength'\] The value '(.*)' has a length of '(\d+)'; this underruns the allowed minimum length of '(\d+)'\.?$)",
            "il valore '%1' è lungo %2 caratteri, meno del minimo di %3");
        add(R"(^\[facet 'length'\] The value '(.*)' has a length of '(\d+)'; this differs from the allowed length of '(\d+)'\.?$)",
            "il valore '%1' è lungo %2 caratteri invece di %3");
        add(R"(^\[facet 'minInclusive'\] The value '(.*)' is less than the minimum value allowed \('(.*)'\)\.?$)",
            "il valore '%1' è minore del minimo ammesso (%2)");
        add(R"(^\[facet 'maxInclusive'\] The value '(.*)' is greater than the maximum value allowed \('(.*)'\)\.?$)",
            "il valore '%1' è maggiore del massimo ammesso (%2)");
        add(R"(^\[facet 'minExclusive'\] The value '(.*)' must be greater than '(.*)'\.?$)",
            "il valore '%1' deve essere maggiore di %2");
        add(R"(^\[facet 'maxExclusive'\] The value '(.*)' must be less than '(.*)'\.?$)",
            "il valore '%1' deve essere minore di %2");
        add(R"(^\[facet 'totalDigits'\] The value '(.*)' has more digits than are allowed \('(\d+)'\)\.?$)",
            "il valore '%1' ha più cifre delle %2 ammesse");
        add(R"(^\[facet 'fractionDigits'\] The value '(.*)' has more fractional digits than are allowed \('(\d+)'\)\.?$)",
            "il valore '%1' ha più decimali dei %2 ammessi");
        add(R"(^'(.*)' is not a valid value of the (?:local )?(?:atomic|list|union) type '(.*)'\.?$)",
            "'%1' non è un valore valido per il tipo '%2'");
        add(R"(^'(.*)' is not a valid value of the local (?:atomic|list|union) type\.?$)",
            "'%1' non è un valore valido per questo elemento");
        add(R"(^This element is not expected\. Expected is one of \( ?(.*?) ?\)\.?$)",
            "elemento non previsto in questo punto; è atteso uno di: %1");
        add(R"(^This element is not expected\. Expected is \( ?(.*?) ?\)\.?$)",
            "elemento non previsto in questo punto; è atteso: %1");
        add(R"(^This element is not expected\.?$)", "elemento non previsto in questo punto");
        add(R"(^Missing child element\(s\)\. Expected is one of \( ?(.*?) ?\)\.?$)",
            "mancano elementi obbligatori; è atteso uno di: %1");
        add(R"(^Missing child element\(s\)\. Expected is \( ?(.*?) ?\)\.?$)",
            "manca l'elemento obbligatorio %1");
        add(R"(^Missing child element\(s\)\.?$)", "mancano elementi obbligatori");
        add(R"(^Element content is not allowed, because the content type is a simple type definition\.?$)",
            "non può contenere altri elementi");
        add(R"(^Character content other than whitespace is not allowed because the content type is 'element-only'\.?$)",
            "non può contenere testo, solo altri elementi");
        add(R"(^Character or element content is not allowed, because the content type is empty\.?$)",
            "deve essere vuoto");
        add(R"(^The attribute '(.*)' is required but missing\.?$)",
            "manca l'attributo obbligatorio '%1'");
        add(R"(^The attribute '(.*)' is not allowed\.?$)", "l'attributo '%1' non è ammesso");
        add(R"(^The attribute is not allowed\.?$)", "attributo non ammesso");
        add(R"(^No matching global declaration available for the validation root\.?$)",
            "non è l'elemento principale di una fattura elettronica");
        return f;
    }();
    for (const Forma& f : forme) {
        const QRegularExpressionMatch r = f.re.match(m);
        if (!r.hasMatch())
            continue;
        QString out = f.testo;
        // Each %n is replaced by capture n: a maxLength message for 'ABC' with lengths 3 and 2
        // gives "il valore 'ABC' è lungo 3 caratteri, oltre il massimo di 2".
        for (int i = 1; i <= r.lastCapturedIndex(); ++i)
            out.replace(u'%' + QString::number(i), r.captured(i));
        return out;
    }
    // A form not found in the list is returned in English, unchanged.
    return m;
}

// "Element '{ns}Nome', attribute 'a': reason" becomes "Elemento 'Nome', attributo 'a': motivo".
QString messaggioSchema(const QString& inglese)
{
    // Captures the element's local name with any namespace in braces dropped, the optional
    // attribute and the reason. DotMatchesEverything lets a reason span lines.
    static const QRegularExpression soggetto(
        uR"(^Element '(?:\{[^}]*\})?([^']*)'(?:, attribute '(?:\{[^}]*\})?([^']*)')?: (.*)$)"_s,
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch r = soggetto.match(inglese);
    // A message without the Element prefix has only its reason reworded.
    if (!r.hasMatch())
        return motivoSchema(inglese);
    QString chi = u"Elemento '"_s + r.captured(1) + u'\'';
    if (r.capturedLength(2) > 0)
        chi += u", attributo '"_s + r.captured(2) + u'\'';
    // Names in the lists of expected elements lose their namespace too.
    static const QRegularExpression spazio(uR"(\{[^}]*\})"_s);
    // An expected-element list such as "{ns}Numero" becomes just "Numero".
    return chi + u": "_s + motivoSchema(r.captured(3)).replace(spazio, QString());
}

// The error callback shared by schema compiling, parsing and validation; dati is the QStringList
// to fill. At most 200 messages are kept, and later ones are dropped.
void raccogli(void* dati, ErroreXml e)
{
    auto* errori = static_cast<QStringList*>(dati);
    if (!e || errori->size() >= 200)
        return;
    QString testo = QString::fromUtf8(e->message ? e->message : "").trimmed();
    // Schema errors are reworded, parse errors are wrapped in an Italian note, and other errors
    // keep libxml2's text.
    if (e->domain == XML_FROM_SCHEMASV)
        testo = messaggioSchema(testo);
    else if (e->domain == XML_FROM_PARSER)
        testo = u"Xml non leggibile ("_s + testo + u')';
    // The line number is put in front when libxml2 gives one.
    errori->append(e->line > 0 ? u"Riga "_s + QString::number(e->line) + u": "_s + testo : testo);
}

// The import location in the invoice schema that carica replaces with the path of the local copy.
const char* const indirizzoFirma =
    "http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd";

// The plain codes the schema still takes but the exchange system refuses since 2021.
QString sottocodiciNatura(const QString& natura)
{
    // Only the bare N2, N3 and N6 give a list. A subcode such as N2.1, or any other code, gives an
    // empty string, meaning it is not refused.
    const QString n = natura.trimmed().toUpper();
    if (n == u"N2")
        return u"N2.1 o N2.2"_s;
    if (n == u"N3")
        return u"N3.1, N3.2, N3.3, N3.4, N3.5 o N3.6"_s;
    if (n == u"N6")
        return u"N6.1, N6.2, N6.3, N6.4, N6.5, N6.6, N6.7, N6.8 o N6.9"_s;
    return {};
}

QString naturaRifiutata(const QString& chi, const QString& natura)
{
    return chi + u": la Natura "_s + natura.trimmed().toUpper() +
           u" non è più accettata dal Sistema di Interscambio, indicare "_s +
           sottocodiciNatura(natura);
}

void controllaNature(const FatturaFE& f, QStringList& errori)
{
    QStringList segnalate;
    for (std::size_t i = 0; i < f.righe.size(); ++i) {
        const RigaFE& r = f.righe[i];
        // Only zero-rate lines carrying one of the bare codes are reported.
        if (r.aliquota != 0 || sottocodiciNatura(r.natura).isEmpty())
            continue;
        // The label names the line counted from 1 and its description cut at a word near 40
        // characters.
        QString chi =
            u"Linea "_s + QString::number(i + 1) + u" ("_s + TagliaAParola(r.descrizione, 40);
        if (r.codiceIva != 0)
            chi += u", codice IVA "_s + QString::number(r.codiceIva);
        errori.append(naturaRifiutata(chi + u')', r.natura));
        // Each reported code is remembered, so a summary row does not report it again.
        segnalate.append(r.natura.trimmed().toUpper());
    }
    for (const CassaFE& c : f.casse) {
        if (c.aliquotaIva == 0 && !sottocodiciNatura(c.natura).isEmpty()) {
            errori.append(naturaRifiutata(u"Cassa previdenziale "_s + c.tipo, c.natura));
            segnalate.append(c.natura.trimmed().toUpper());
        }
    }
    // A summary row only where no line or contribution already named its nature.
    for (const RiepilogoFE& r : f.riepilogo) {
        const QString n = r.natura.trimmed().toUpper();
        if (r.aliquota == 0 && !sottocodiciNatura(n).isEmpty() && !segnalate.contains(n)) {
            errori.append(naturaRifiutata(u"Riepilogo IVA con aliquota zero"_s, n));
            segnalate.append(n);
        }
    }
}

void controllaPesi(const TrasportoFE& t, QStringList& errori)
{
    if (!t.presente)
        return;
    for (const auto& [nome, peso] :
         {std::pair{u"lordo"_s, t.pesoLordo}, std::pair{u"netto"_s, t.pesoNetto}}) {
        // This is the same limit trasporto uses to leave a weight out, so every weight too large
        // to write is named here; a zero or negative weight is left out without a message.
        if (peso >= pesoMassimo)
            errori.append(u"Dati Trasporto: peso "_s + nome + u' ' +
                          QString::number(peso, 'f', 2).replace(u'.', u',') +
                          u" oltre il massimo di 9999,99 ammesso, indicarlo in un'altra "_s
                          u"unità di misura"_s);
    }
}

}  // namespace

QString TestoLatinoFE(const QString& testo, int massimo, bool soloAscii)
{
    return latino(testo, massimo, soloAscii);
}

QString TagliaAParola(const QString& testo, int massimo)
{
    // The text is simplified first, then cut at the last blank at or before massimo, with "..."
    // added only when something is cut. "uno due tre" with 7 gives "uno due...", so the result can
    // run three characters past massimo.
    const QString t = testo.simplified();
    if (t.size() <= massimo)
        return t;
    qsizetype fine = t.lastIndexOf(u' ', massimo);
    // After simplified() no blank can be at index 0, so 0 or -1 means no blank was found, and the
    // text is cut in the middle of a word.
    if (fine <= 0)
        fine = massimo;
    return t.left(fine).trimmed() + u"..."_s;
}

bool PecNelFileFE(const FatturaFE& f)
{
    // Blanks are ignored in both fields: the code must be seven zeros and an address must be
    // present.
    return QString(f.codiceDestinatario).remove(u' ').toUpper() == u"0000000" &&
           !QString(f.pecDestinatario).remove(u' ').isEmpty();
}

QStringList ControlliCoerenzaFE(const FatturaFE& f)
{
    QStringList errori;
    controllaNature(f, errori);
    // The simplified format gets only the nature check, since weights, withholdings and funds
    // exist only in ordinary blocks.
    if (f.semplificata)
        return errori;
    controllaPesi(f.trasporto, errori);
    // Withholding data and lines or funds marked Ritenuta SI must come together; either one
    // without the other is reported.
    const bool righe = std::ranges::any_of(f.righe, &RigaFE::ritenuta);
    const bool casse = std::ranges::any_of(f.casse, &CassaFE::ritenuta);
    if (!f.ritenute.empty() && !righe && !casse)
        errori.append(u"Dati Ritenuta presenti ma nessuna linea ha Ritenuta SI"_s);
    if (f.ritenute.empty() && (righe || casse))
        errori.append(u"Ritenuta SI senza Dati Ritenuta"_s);
    for (const CassaFE& c : f.casse) {
        // The check uses isEmpty without trimming, so a Natura made only of blanks passes here.
        if (c.aliquotaIva == 0 && c.natura.isEmpty())
            errori.append(u"Cassa previdenziale "_s + c.tipo +
                          u" con aliquota IVA zero senza Natura"_s);
    }
    return errori;
}

QByteArray ScriviFatturaPA(const FatturaFE& f)
{
    Scrittore w;
    if (f.semplificata)
        semplificata(w, f);
    else
        ordinaria(w, f);
    // Returns empty when any writer call failed.
    return w.fine();
}

struct SchemaFE::Dati {
    xmlDocPtr documento = nullptr;
    xmlSchemaPtr schema = nullptr;
    xmlSchemaValidCtxtPtr contesto = nullptr;
};

// The objects are freed in the reverse order of their creation: the validation context, the
// compiled schema, then the schema document.
SchemaFE::~SchemaFE()
{
    if (!m_d)
        return;
    if (m_d->contesto)
        xmlSchemaFreeValidCtxt(m_d->contesto);
    if (m_d->schema)
        xmlSchemaFree(m_d->schema);
    if (m_d->documento)
        xmlFreeDoc(m_d->documento);
}

std::unique_ptr<SchemaFE> SchemaFE::carica(const QString& cartella, bool semplificata,
                                           QString& errore)
{
    const QDir dir(platform::findExistingPath(cartella));
    // The simplified format has its own schema file, and both formats need the signature schema in
    // the same folder.
    const QString file = platform::findExistingPath(dir.filePath(
        semplificata ? u"Schema_VFSM10.xsd"_s : u"Schema_del_file_xml_FatturaPA_v1.2.2.xsd"_s));
    const QString firma =
        platform::findExistingPath(dir.absoluteFilePath(u"xmldsig-core-schema.xsd"_s));
    // When either file is missing, the function returns null and puts the message in errore.
    if (!QFileInfo::exists(file) || !QFileInfo::exists(firma)) {
        errore = u"Schema della fattura elettronica mancante: "_s + file;
        return nullptr;
    }
    std::unique_ptr<SchemaFE> s(new SchemaFE);
    s->m_d = std::make_unique<Dati>();
    // No file of the schemas may be fetched from the network while they compile.
    const xmlExternalEntityLoader prima = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    // XML_PARSE_NONET also keeps this read off the network.
    s->m_d->documento = xmlReadFile(QFile::encodeName(file).constData(), nullptr, XML_PARSE_NONET);
    QStringList errori;
    if (s->m_d->documento) {
        // The signature schema is imported by its W3C address: point it at the shipped copy.
        const QByteArray locale = QUrl::fromLocalFile(firma).toEncoded();
        // Only top-level import elements whose schemaLocation is exactly the signature address are
        // rewritten; any other import keeps its location.
        for (xmlNodePtr n = xmlDocGetRootElement(s->m_d->documento)->children; n; n = n->next) {
            if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "import")) {
                xmlChar* dove = xmlGetProp(n, BAD_CAST "schemaLocation");
                if (dove && xmlStrEqual(dove, BAD_CAST indirizzoFirma))
                    xmlSetProp(n, BAD_CAST "schemaLocation", BAD_CAST locale.constData());
                // The string returned by xmlGetProp belongs to the caller and is freed here.
                xmlFree(dove);
            }
        }
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewDocParserCtxt(s->m_d->documento);
        // Compile errors are collected through raccogli, so the first one can be shown in errore.
        xmlSchemaSetParserStructuredErrors(pc, raccogli, &errori);
        s->m_d->schema = xmlSchemaParse(pc);
        xmlSchemaFreeParserCtxt(pc);
    }
    // The previous loader is restored whether or not the schema compiled.
    xmlSetExternalEntityLoader(prima);
    if (!s->m_d->schema) {
        errore = u"Schema della fattura elettronica non valido: "_s + file +
                 (errori.isEmpty() ? QString() : u" ("_s + errori.first() + u')');
        return nullptr;
    }
    // One validation context is created here and reused by every later call to valida.
    s->m_d->contesto = xmlSchemaNewValidCtxt(s->m_d->schema);
    return s;
}

QStringList SchemaFE::valida(const QByteArray& xml) const
{
    QStringList errori;
    // The global handler collects only the errors of this one read and is cleared right after it.
    xmlSetStructuredErrorFunc(&errori, raccogli);
    xmlDocPtr doc =
        xmlReadMemory(xml.constData(), int(xml.size()), "fattura.xml", nullptr, XML_PARSE_NONET);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // An unreadable document returns the parse errors, or a generic line when libxml2 gave none.
    if (!doc) {
        if (errori.isEmpty())
            errori.append(u"File Xml non leggibile"_s);
        return errori;
    }
    // Validation errors go to the same list. The handler is removed afterwards, because errori
    // does not outlive this call.
    xmlSchemaSetValidStructuredErrors(m_d->contesto, raccogli, &errori);
    const int rc = xmlSchemaValidateDoc(m_d->contesto, doc);
    xmlSchemaSetValidStructuredErrors(m_d->contesto, nullptr, nullptr);
    xmlFreeDoc(doc);
    // A failing validation with no message still gets one line, so a refused document never
    // returns an empty list.
    if (rc != 0 && errori.isEmpty())
        errori.append(u"File Xml non conforme allo schema"_s);
    return errori;
}

QString CartellaSchemiFE()
{
    // The SchemiFE folder under CartellaAltri is used when it exists. Otherwise the function falls
    // back to the one under the starting data folder, or returns empty when that folder is
    // unknown. Any returned path ends with a slash.
    const QString dati = base::cartelle().CartellaAltri;
    const QString schemi = platform::findExistingPath(QDir(dati).filePath(u"SchemiFE"_s));
    if (!dati.isEmpty() && QFileInfo(schemi).isDir())
        return schemi + u'/';
    const QString installazione = base::startingDataFolder();
    return installazione.isEmpty() ? QString() : installazione + u"Altri/SchemiFE/"_s;
}

EsitoFileFE CreaFileFatturaPA(const FatturaFE& f, const SchemaFE& schema, const QString& percorso)
{
    EsitoFileFE e;
    const QByteArray xml = ScriviFatturaPA(f);
    if (xml.isEmpty()) {
        e.errori.append(u"Errore nella scrittura del file Xml"_s);
        return e;
    }
    // Schema errors come first, then the coherence errors. The file is written only when both are
    // empty, so an invoice with errors leaves no file.
    e.errori = schema.valida(xml) + ControlliCoerenzaFE(f);
    if (!e.errori.isEmpty())
        return e;
    const platform::Result r = platform::writeWholeFile(percorso, xml);
    if (!r) {
        e.errori.append(u"Errore nel salvataggio di "_s + percorso + u": "_s + r.message);
        return e;
    }
    e.ok = true;
    e.percorso = percorso;
    return e;
}

EsitoFileFE ArchiviaFatturaPA(const FatturaFE& f, const SchemaFE& schema,
                              const mail::DocumentoFE& d, const QString& cartellaXml,
                              const QStringList& cartelleHelp, const QDate& dataLavoro)
{
    EsitoFileFE e;
    // The file in the year folder is named with the bare XML name plus ".xml".
    const QString nome = NomeNudo(d.nfXml);
    if (nome.isEmpty()) {
        e.errori.append(u"Nome del file Xml mancante"_s);
        return e;
    }
    const mail::CartellaFE c =
        mail::PreparaCartellaAnnoFE(cartellaXml, d.anno, cartelleHelp, dataLavoro);
    if (!c.ok) {
        e.errori.append(u"Nella creazione della cartella "_s + c.percorso);
        return e;
    }
    const QDir anno(c.percorso);
    // e takes the result of creating the file, and an error there returns before the record is
    // touched.
    e = CreaFileFatturaPA(f, schema, anno.filePath(nome + u".xml"_s));
    if (!e.ok)
        return e;
    const QString record = anno.filePath(mail::NomeFileArchivioFE(d));
    // After the XML is saved, the record gets the file's name and the phase 1 defaults. If the
    // record fails, ok is set back to false, but the XML stays on disk.
    if (!mail::AggiornaArchivioFE(record, d, [&](mail::RecordFE& r) {
            r.fileXml = nome + u".xml"_s;
            mail::ImpostaDefaultFase1(r, d);
        })) {
        e.ok = false;
        e.errori.append(u"Errore nel salvataggio di "_s + record);
    }
    return e;
}

}  // namespace docprint
