/*
 * Builds an XML export: a Company block from the company data, then one Document element per
 * document with its costs, totals, withholding, contributions, payments and rows. Scrittore
 * appends indented CR LF lines to a caller's std::string. testa opens the root and Documents,
 * documento adds one document, and chiusura closes both, so that order is needed. Every value
 * passes through TestoEasyfatt and appendiTesto, and a blank value writes no element.
 * BytesEasyfatt builds a file across several calls by mode, while EsportaEasyfattDocumenti builds
 * a whole range in memory and writes it once.
 */
#include "docstore/esporta_xml.h"

#include "base/date.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "docstore/campi_doc.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "docstore/uscita_doc.h"
#include "platform/sync_batch.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// The cap on a value's length after TestoEasyfatt's replacements.
constexpr int LunghezzaMassima = 600;

constexpr char Dichiarazione[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr char Radice[] =
    "<EasyfattDocuments xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"https://www.danea.it/public/easyfatt-xml.xsd\">";

/// Appends a cleaned value; the entities are never needed after the cleaning, but a value
/// never reaches the file unescaped.
void appendiTesto(std::string& out, QStringView testo)
{
    // Fast path: the buffer grows by one byte per UTF-16 unit and bytes are written in place;
    // non-ASCII units and control units become blanks.
    const std::size_t inizio = out.size();
    out.resize(inizio + std::size_t(testo.size()));
    char* p = out.data() + inizio;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const char16_t u = testo[i].unicode();
        if (u == u'&' || u == u'<' || u == u'>') {
            // At the first markup character, out is cut back to the bytes written so far and the
            // rest goes through the path that expands entities; e.g. "A<B" becomes "A&lt;B".
            out.resize(std::size_t(p - out.data()));
            for (const QChar c : testo.sliced(i)) {
                switch (c.unicode()) {
                    case u'&':
                        out += "&amp;";
                        break;
                    case u'<':
                        out += "&lt;";
                        break;
                    case u'>':
                        out += "&gt;";
                        break;
                    default:
                        out += c.unicode() >= 32 && c.unicode() <= 126 ? char(c.unicode()) : ' ';
                        break;
                }
            }
            // The slow path has already handled the whole remainder.
            return;
        }
        *p++ = u >= 32 && u <= 126 ? char(u) : ' ';
    }
}

/// "yyyymmdd" as "yyyy-mm-dd".
QString DataConTrattini(const QString& aaaammgg)
{
    // The day part is everything from the seventh character on.
    return aaaammgg.left(4) + u'-' + aaaammgg.mid(4, 2) + u'-' + aaaammgg.mid(6);
}

struct Destinazione {
    QString cap, citta, provincia;
};

/// "00100 ROMA RM": the first word is the postcode when a blank follows it, the last word of
/// the rest the province when a blank precedes it.
Destinazione DividiDestinazione(const QString& testo)
{
    // Example: "MILANO" has no blank, so all of it is the city; "00100 ROMA" gives postcode 00100
    // and city ROMA with no province. The first word is taken as the postcode whatever its
    // characters.
    Destinazione d;
    QString resto = base::TogliSpazi(testo);
    const qsizetype primo = resto.indexOf(u' ');
    if (primo >= 0) {
        d.cap = resto.left(primo);
        resto = base::TogliSpazi(resto.mid(primo + 1));
        const qsizetype ultimo = resto.lastIndexOf(u' ');
        if (ultimo >= 0) {
            d.provincia = resto.mid(ultimo + 1);
            resto = base::TogliSpazi(resto.left(ultimo));
        }
    }
    d.citta = resto;
    return d;
}

/// An ordinary VAT rate (not an exemption or special code): a row of a document with
/// withholding is subject to it.
bool AliquotaOrdinaria(double iva, bool IvaNegativaOk)
{
    // Zero and magnitudes 200-299 and 400-499 are not ordinary; a negative rate counts only with
    // IvaNegativaOk, e.g. -22 without it gives false.
    const double a = std::abs(iva);
    if (iva == 0 || (a >= 200 && a < 300) || (a >= 400 && a < 500))
        return false;
    return iva > 0 || IvaNegativaOk;
}

class Scrittore {
public:
    // m_iva is built once from the option and serves every document this writer writes.
    Scrittore(std::string& out, const ParametriEsportazione& p)
        : m_out(out), m_p(p), m_iva(p.opzioneNaturaIva)
    {
    }

    // Must come first and only once: it opens the root and the Documents element that chiusura
    // closes.
    void testa(const AziendaEasyfatt& a)
    {
        riga(0, Dichiarazione);
        riga(0, Radice);
        riga(2, "<Company>");
        // A natural person gets surname then first name; anyone else gets the company name.
        elemento(4, "Name", a.PersonaFisicaOk ? a.Cognome + u' ' + a.Nome : a.Denominazione);
        elemento(4, "Address", a.Indirizzo + u' ' + a.NumeroCivico);
        elemento(4, "Postcode", a.Cap);
        elemento(4, "City", a.Comune);
        elemento(4, "Province", a.Provincia);
        elemento(4, "FiscalCode", a.CodiceFiscale);
        elemento(4, "VatCode", a.PartitaIva);
        elemento(4, "Tel", a.TelefonoTrasmittente);
        elemento(4, "Email", a.EmailTrasmittente);
        riga(2, "</Company>");
        riga(2, "<Documents>");
    }

    // Closes what testa opened; call it after the last document.
    void chiusura()
    {
        riga(2, "</Documents>");
        riga(0, "</EasyfattDocuments>");
    }

    void documento(const DocumentoEsportato& d, const AnagraficheEsportazione& anagrafiche)
    {
        const Rec_TestFatt2v& t = d.testata;
        const archive::ELEM* cliente = anagrafiche.cerca(t.NOMECLIFATT);
        // Withholding and contributions count only when both rate and amount are nonzero; ritenuta
        // also gates each row's WithholdingTax flag.
        const bool ritenuta = t.PercRitAcc != 0 && t.TotaleRitAcc != 0;
        const bool contributi = t.PercContrb3 != 0 && t.TotaleContrb != 0;

        riga(4, "<Document>");
        elemento(6, "DocumentType", SiglaTipoEsportazione(d.tipo, t));
        // Uses the same field numbers as the fixed-width export: 43 in the suppliers archive, 60
        // otherwise.
        elemento(6, "CustomerCode", anagrafiche.campo(cliente, anagrafiche.fornitori() ? 43 : 60));
        elemento(6, "CustomerName", NomeClienteDoc(t));
        elemento(6, "CustomerAddress", t.DestFattInd);
        elemento(6, "CustomerPostcode", t.Cap);
        elemento(6, "CustomerCity", t.DestFattCit);
        elemento(6, "CustomerProvince", t.Prov);
        elemento(6, "CustomerFiscalCode", t.CodiceFisc);
        elemento(6, "CustomerVatCode", t.PartitaIva);
        elemento(6, "DeliveryName", t.DestMercNom);
        elemento(6, "DeliveryAddress", t.DestMercInd);
        const Destinazione dest = DividiDestinazione(t.DestMercCit);
        elemento(6, "DeliveryPostcode", dest.cap);
        elemento(6, "DeliveryCity", dest.citta);
        elemento(6, "DeliveryProvince", dest.provincia);
        elemento(6, "Date", DataIsoDoc(t));
        const QString numero = ImportoEasyfatt(t.NUM_FATT, 0);
        elemento(6, "Number", numero);
        // With alphanumeric numbering, Numbering is what follows the first occurrence of the
        // number text in ALFN_FATT2, trimmed, up to 100 characters; e.g. "12" in "12/B" gives
        // "/B". If the number is not found, no Numbering is written.
        if (m_p.NumerazioneAlfaOk && !numero.isEmpty()) {
            const qsizetype i = t.ALFN_FATT2.indexOf(numero);
            if (i >= 0)
                elemento(6, "Numbering",
                         base::TogliSpazi(t.ALFN_FATT2.mid(i + numero.size(), 100)));
        }
        // Only one cost is written: sundry expenses win over transport when both are nonzero.
        if (t.SPEVARIE != 0) {
            elemento(6, "CostDescription", u"Spese Varie"_s);
            elemento(6, "CostVatCode", m_iva(t.IVAVARIE));
            elemento(6, "CostAmount", importo(t.SPEVARIE));
        } else if (t.TotTrasportoDoc != 0) {
            elemento(6, "CostDescription", u"Spese di Trasporto"_s);
            elemento(6, "CostVatCode", m_iva(t.IVATRASP));
            elemento(6, "CostAmount", importo(t.TotTrasportoDoc));
        }
        elemento(6, "TotalWithoutTax", importo(t.TOT_IMPONIBILE));
        elemento(6, "VatAmount", importo(t.TOT_IMPOSTA));
        // The total is computed with TotaleDocLordo, as in the fixed-width export, not read from a
        // stored field.
        elemento(6, "Total", importo(TotaleDocLordo(t, m_p.GestRitContrDoc)));
        // Written as false for every document.
        booleano(6, "PricesIncludeVat", false);
        if (ritenuta) {
            elemento(6, "WithholdingTaxPerc", percentuale(t.PercRitAcc));
            elemento(6, "WithholdingTaxAmount", importo(t.TotaleRitAcc));
        }
        if (contributi) {
            elemento(6, "ContribPerc", percentuale(std::abs(t.PercContrb3)));
            elemento(6, "ContribAmount", importo(t.TotaleContrb));
            elemento(6, "ContribVatCode", ImportoEasyfatt(t.IvaContrb3, 0));
        }
        elemento(6, "PriceList", NomeListino(t));
        elemento(6, "PaymentName", t.RISPOSTE3[0]);
        elemento(6, "PaymentBank", t.RISPOSTE3[1]);
        // Payments is placed between PaymentBank and FootNotes in element order.
        pagamenti(d.tipo, t);
        elemento(6, "FootNotes", t.RISPOSTE3[2]);
        elemento(6, "SalesAgent", t.RISPOSTE3[3]);
        booleano(6, "DelayedVat", t.SplitPaymentOk);
        // An empty row list writes no Rows element at all.
        if (!d.righe.empty()) {
            riga(6, "<Rows>");
            for (const ARTC& r : d.righe)
                rigaDocumento(r.REC, ritenuta);
            riga(6, "</Rows>");
        }
        riga(4, "</Document>");
    }

private:
    void pagamenti(int tipo, const Rec_TestFatt2v& t)
    {
        // sScadDoc holds the count, then date and amount pairs, all separated by "|", e.g.
        // "2|d1|a1|d2|a2"; missing entries read as empty text through value().
        const QStringList campi = t.sScadDoc.split(u'|');
        const int n = base::TestoInIntero(campi.value(0));
        // A count at or below zero writes no Payments element.
        if (n <= 0)
            return;
        // One paid flag applies to every instalment, from IncassoTrasferito for the document.
        const bool pagato = IncassoTrasferito(t, tipo);
        riga(6, "<Payments>");
        for (int i = 0; i < n; ++i) {
            const QString data = base::TestoDataInAAAAMMGG(campi.value(1 + 2 * i));
            const double importoRata =
                base::TestoInNumero(campi.value(2 + 2 * i).trimmed(), m_p.TipoArrImporti);
            // An instalment with no date or a zero amount is skipped, yet the Payments element is
            // still written even when every instalment is skipped.
            if (data.isEmpty() || importoRata == 0)
                continue;
            riga(8, "<Payment>");
            // Advance is true for every slot but the last by index; e.g. with n = 3, slots 0 and
            // 1. A skipped last slot leaves no Advance false at all.
            booleano(10, "Advance", i < n - 1);
            elemento(10, "Date", DataConTrattini(data));
            elemento(10, "Amount", importo(importoRata));
            booleano(10, "Paid", pagato);
            riga(8, "</Payment>");
        }
        riga(6, "</Payments>");
    }

    void rigaDocumento(const Rec_DettFatt2v& r, bool ritenuta)
    {
        riga(8, "<Row>");
        elemento(10, "Code", r.CodArt);
        elemento(10, "Description", r.DSCR);
        elemento(10, "Qty", ImportoEasyfatt(r.QTA1, m_p.TipoArrQuantita));
        elemento(10, "Um", r.UM3);
        elemento(10, "Price", ImportoEasyfatt(r.PRZ, m_p.ArrotPrezziDoc));
        elemento(10, "Discounts", TestoSconti(r.SC2, r.SC_3, r.SC1, m_p.TipoArrPercPiu));
        elemento(10, "VatCode", m_iva(r.IVA3));
        // The row total is recomputed as quantity times price times FattoreSconti's discount
        // factor, then rounded by TipoArrImporti.
        elemento(10, "Total", importo(r.QTA1 * r.PRZ * FattoreSconti(r.SC1, r.SC2, r.SC_3)));
        // The flag is only ever written as true, and only when the document has a withholding and
        // the row's rate is ordinary.
        if (ritenuta && AliquotaOrdinaria(r.IVA3, m_p.IvaNegativaOk))
            elemento(10, "WithholdingTax", u"true"_s);
        // A row with a non-blank code counts as stock; description-only rows do not.
        booleano(10, "Stock", !base::TogliSpazi(r.CodArt).isEmpty());
        QString note;
        // Additional columns are joined with blanks; TogliSpazi then trims the leading blank.
        for (const QString& c : r.ColAgg2)
            note += u' ' + c;
        elemento(10, "Notes", base::TogliSpazi(note));
        riga(8, "</Row>");
    }

    QString importo(double x) const { return ImportoEasyfatt(x, m_p.TipoArrImporti); }
    QString percentuale(double x) const
    {
        return base::FormattaNumero(m_p.TipoArrPercPiu, true, x);
    }

    void rientro(int n) { m_out.append(std::size_t(n), ' '); }

    void riga(int n, const char* testo)
    {
        rientro(n);
        m_out += testo;
        m_out += "\r\n";
    }

    void booleano(int n, const char* nome, bool v)
    {
        elemento(n, nome, v ? u"true"_s : u"false"_s);
    }

    /// Nothing for a value empty after trimming.
    void elemento(int n, const char* nome, const QString& valore)
    {
        Q_ASSERT(nome && *nome);
        // A value made only of blanks or control characters writes nothing, so missing data gives
        // no element rather than an empty one.
        if (std::none_of(valore.cbegin(), valore.cend(), [](QChar c) { return c.unicode() > 32; }))
            return;
        rientro(n);
        m_out += '<';
        m_out += nome;
        m_out += '>';
        // TestoEasyfatt runs first, so markup characters are already replaced before appendiTesto
        // sees them.
        appendiTesto(m_out, TestoEasyfatt(valore));
        m_out += "</";
        m_out += nome;
        m_out += ">\r\n";
    }

    std::string& m_out;
    const ParametriEsportazione& m_p;
    TestiIvaEsportazione m_iva;
};

platform::Result scrivi(const QString& percorso, const std::string& byte, bool accoda)
{
    return ScriviFileEsportazione(percorso, byte, accoda);
}

}  // namespace

QString ImportoEasyfatt(double x, int picture)
{
    // Example: if FormattaNumero gives "1.234,50", dots and blanks are removed and the comma
    // becomes a point, giving "1234.50".
    QString s = base::FormattaNumero(picture, true, x);
    s.remove(u' ');
    s.remove(u'.');
    s.replace(u',', u'.');
    return s;
}

QString TestoEasyfatt(const QString& valore)
{
    // After SoloAscii, "&" becomes "E" and angle brackets become blanks, so "A&B" is written as
    // "AEB".
    QString s = base::SoloAscii(valore);
    if (s.contains(u'&') || s.contains(u'<') || s.contains(u'>')) {
        for (QChar& c : s) {
            if (c == u'&')
                c = u'E';
            else if (c == u'<' || c == u'>')
                c = u' ';
        }
    }
    // Cut to 600 characters after the replacements.
    if (s.size() > LunghezzaMassima)
        s.truncate(LunghezzaMassima);
    return s;
}

void BytesEasyfatt(const DocumentoEsportato& doc, const AnagraficheEsportazione& anagrafiche,
                   ModoEasyfatt modo, const ParametriEsportazione& p,
                   const AziendaEasyfatt& azienda, std::string& out)
{
    // Completo writes head, document and closing; Inizio writes head and document; Aggiungi writes
    // the document alone; Chiudi writes only the closing, with no document.
    Scrittore s(out, p);
    if (modo == ModoEasyfatt::Completo || modo == ModoEasyfatt::Inizio)
        s.testa(azienda);
    if (modo != ModoEasyfatt::Chiudi)
        s.documento(doc, anagrafiche);
    if (modo == ModoEasyfatt::Completo || modo == ModoEasyfatt::Chiudi)
        s.chiusura();
}

platform::Result EsportaEasyfatt(const DocumentoEsportato& doc,
                                 const AnagraficheEsportazione& anagrafiche,
                                 const QString& percorso, ModoEasyfatt modo,
                                 const ParametriEsportazione& p, const AziendaEasyfatt& azienda)
{
    std::string out;
    BytesEasyfatt(doc, anagrafiche, modo, p, azienda, out);
    // Inizio and Completo replace the file; Aggiungi and Chiudi append to what earlier calls
    // wrote.
    return scrivi(percorso, out, modo == ModoEasyfatt::Aggiungi || modo == ModoEasyfatt::Chiudi);
}

EsitoEsportazione EsportaEasyfattDocumenti(const ArchivioDoc& archivio, int da, int a,
                                           const ImpostazioniArchivio& imp,
                                           const AnagraficheEsportazione& anagrafiche,
                                           const QString& percorso, const ParametriEsportazione& p,
                                           const AziendaEasyfatt& azienda)
{
    EsitoEsportazione e;
    LettoreDocumenti lettore(archivio, imp);
    if (e.esito = lettore.apri(); !e.esito)
        return e;
    std::string out;
    Scrittore s(out, p);
    // The head goes into the buffer before any read; nothing reaches disk until the end.
    s.testa(azienda);
    DocumentoEsportato doc;
    for (int pos = lettore.prossimaPosizione(da); pos <= std::min(a, lettore.ultimaPosizione());
         pos = lettore.prossimaPosizione(pos + 1)) {
        // Empty positions are skipped; a read error returns before any write, so the old file
        // stays.
        switch (lettore.leggi(pos, doc)) {
            case LettoreDocumenti::Esito::Vuoto:
                continue;
            case LettoreDocumenti::Esito::Errore:
                e.esito = lettore.errore();
                e.esportati.clear();
                return e;
            case LettoreDocumenti::Esito::Letto:
                break;
        }
        // The first document's size is measured to estimate the room for the rest.
        const std::size_t prima = out.size();
        s.documento(doc, anagrafiche);
        e.esportati.push_back(pos);
        // Room for the rest at the first document's size and a quarter more: a buffer of
        // many megabytes grown step by step is copied and faulted in again each time.
        if (e.esportati.size() == 1) {
            // Example: a first document of 3000 bytes at position 10 with the last position at 209
            // gives resto 199, so about 3000 * 199 * 5 / 4 = 746250 bytes more, plus 64.
            const std::size_t resto = std::size_t(std::min(a, lettore.ultimaPosizione()) - pos);
            out.reserve(out.size() + (out.size() - prima) * resto * 5 / 4 + 64);
        }
    }
    // With no document, the head is discarded and no file is written.
    if (e.esportati.empty()) {
        e.esito = platform::Result::failure(QString::fromUtf16(MessaggioNessunDocumento), percorso);
        return e;
    }
    // The closing is added only after the loop, so the buffer is a complete file before the single
    // write.
    s.chiusura();
    // The batch spans the write; flushExportRun runs only after a successful write, and any
    // failure clears the exported list.
    platform::SyncBatch batch;
    if (e.esito = scrivi(percorso, out, false); e.esito)
        e.esito = flushExportRun(batch);
    if (!e.esito)
        e.esportati.clear();
    return e;
}

}  // namespace docstore
