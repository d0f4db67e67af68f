/*
 * Turns one document into the bytes of the importer's delimited file, and writes that file.
 * scriviDocumento sets the order: explanation text and header labels when asked, the "01" record,
 * row labels when asked, then one "02" record per row. The label writers keep the same column
 * order as the record writers. The line writer is a template parameter. RigheCsvByte appends
 * Windows-1252 bytes field by field; when a field cannot be appended that way, TestoDocumentoCsv
 * drops that output and writes the document again with RigheCsvTesto, which builds one text and
 * encodes it at the end. Both writers turn a separator found inside a value into a blank.
 */
#include "docstore/esporta_csv.h"

#include "base/date.h"
#include "base/numeri.h"
#include "docstore/campi_doc.h"
#include "docstore/testi_numeri.h"
#include "platform/cp1252.h"

#include <charconv>
#include <iterator>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

constexpr int campiTestata = 165;
constexpr int primoCampoScadenze = 154;
// At most this many date/amount pairs of due dates are labelled and written.
constexpr int massimoScadenze = 6;

/// The value with every separator made a blank, again until none is left: " | " replaced
/// once in "a | | b" leaves "a | b", a field more for the reader. A value ending in " |"
/// would form one with the separator written after it, so that end becomes a blank too.
QString senzaSeparatore(QString v, const QString& sep)
{
    // fine is " |" for the " | " separator and empty for a tab, so the end check only applies in
    // the explained form.
    const QString fine = sep.chopped(1);
    for (;;) {
        if (v.contains(sep)) {
            v.replace(sep, u" "_s);
        } else if (!fine.isEmpty() && v.endsWith(fine)) {
            // Example: "x |" becomes "x ", with the two characters dropped and one blank added.
            v.chop(fine.size());
            v.append(u' ');
        } else {
            return v;
        }
    }
}

/// Record and label lines as text, encoded at the end: the form every text takes, a
/// surrogate included. Each field is written with the separator made a blank, then the
/// separator.
class RigheCsvTesto {
public:
    // Explained files use " | " and plain files use a tab; m_sep does not change after
    // construction.
    explicit RigheCsvTesto(bool conSpiegazione) : m_sep(conSpiegazione ? u" | "_s : u"\t"_s) {}
    void campo(QStringView valore)
    {
        m_out += senzaSeparatore(valore.toString(), m_sep);
        m_out.append(m_sep);
    }
    void intero(int n) { campo(QString::number(n)); }
    void sn(bool b) { campo(b ? u"S" : u"N"); }
    void reale(double x) { campo(base::FormattaNumero(17, false, x)); }
    void data(int g, int m, int a) { campo(base::DataInTesto(g, m, a)); }
    void vuoti(int n)
    {
        for (int i = 0; i < n; ++i)
            m_out.append(m_sep);
    }
    // CR LF ends every line, whether it holds labels or a record.
    void chiudi() { m_out += u"\r\n"_s; }
    /// Lines of their own, written as they are.
    void righe(QStringView testo) { m_out += testo; }
    // All lines are encoded here in one call, so no field is ever encoded on its own.
    QByteArray byte() const { return platform::encodeCp1252(m_out); }

private:
    QString m_sep;
    QString m_out;
};

/// The same lines written straight as bytes, without a text per field. A field holding a
/// surrogate cannot be encoded alone: the document is then written by RigheCsvTesto.
class RigheCsvByte {
public:
    // m_tab selects the tab loop in campo; the reserve only spares the buffer its early regrowth.
    explicit RigheCsvByte(bool conSpiegazione)
        : m_tab(!conSpiegazione), m_sep(conSpiegazione ? std::string_view(" | ") : "\t")
    {
        m_out.reserve(16384);
    }
    void campo(QStringView valore)
    {
        const std::size_t n = std::size_t(valore.size());
        const std::size_t inizio = m_out.size();
        // Room for one byte per UTF-16 unit is made first. Collapsing separators can only shorten
        // what is written, and the buffer is cut back to p afterwards.
        m_out.resize(inizio + n);
        char* p = m_out.data() + inizio;
        bool ascii = true;
        // The separator inside a value becomes one blank, left to right as replace does; a
        // blank so made that forms a new separator, or an end in " |", sends the value the
        // slow way.
        if (m_tab) {
            for (std::size_t i = 0; i < n && ascii; ++i) {
                const char16_t c = valore[qsizetype(i)].unicode();
                // The first unit at or above 0x80 ends the loop after it is stored; the value then
                // goes the slow way and these bytes are dropped.
                ascii = c < 0x80;
                *p++ = c == u'\t' ? ' ' : char(c);
            }
        } else {
            for (std::size_t i = 0; i < n && ascii;) {
                const char16_t c = valore[qsizetype(i)].unicode();
                ascii = c < 0x80;
                // Example: "x | | y" is written "x | y". The first " | " collapses and the rest is
                // copied, so the check below finds a separator and sends the value to
                // senzaSeparatore.
                if (c == u' ' && i + 2 < n && valore[qsizetype(i + 1)] == u'|' &&
                    valore[qsizetype(i + 2)] == u' ') {
                    *p++ = ' ';
                    i += 3;
                } else {
                    *p++ = char(c);
                    ++i;
                }
            }
        }
        const std::string_view scritto(m_out.data() + inizio,
                                       std::size_t(p - m_out.data()) - inizio);
        // In tab mode every tab was already replaced, so only a non-ASCII unit sends a value the
        // slow way.
        if (ascii && (m_tab || (scritto.find(m_sep) == std::string_view::npos &&
                                !scritto.ends_with(m_sep.substr(0, 2))))) {
            m_out.resize(std::size_t(p - m_out.data()));
        } else {
            // The partial bytes are dropped before appendCp1252 appends the value; a false return
            // records that the byte output cannot be used.
            m_out.resize(inizio);
            const QString v = senzaSeparatore(valore.toString(), m_tab ? u"\t"_s : u" | "_s);
            m_surrogato = m_surrogato || !platform::appendCp1252(m_out, v);
        }
        m_out.append(m_sep);
    }
    void intero(int n)
    {
        // Sixteen chars hold any int: at most ten digits and a sign.
        char cifre[16];
        const auto fine = std::to_chars(std::begin(cifre), std::end(cifre), n).ptr;
        m_out.append(cifre, fine);
        m_out.append(m_sep);
    }
    void sn(bool b)
    {
        // A single letter can never contain a separator, so it is appended without campo.
        m_out += b ? 'S' : 'N';
        m_out.append(m_sep);
    }
    // m_numeri is built over numeroCsv, which makes the same FormattaNumero call that
    // RigheCsvTesto::reale makes.
    void reale(double x) { campo(m_numeri(x)); }
    void data(int g, int m, int a) { campo(base::DataInTesto(g, m, a)); }
    void vuoti(int n)
    {
        for (int i = 0; i < n; ++i)
            m_out.append(m_sep);
    }
    void chiudi() { m_out.append("\r\n", 2); }
    void righe(QStringView testo)
    {
        // Explanation lines also go through appendCp1252, and a failure marks the output just as a
        // field would.
        m_surrogato = m_surrogato || !platform::appendCp1252(m_out, testo);
    }
    bool surrogato() const { return m_surrogato; }
    // The bytes are copied into a new QByteArray.
    QByteArray byte() const { return QByteArray(m_out.data(), qsizetype(m_out.size())); }

private:
    static QString numeroCsv(double x) { return base::FormattaNumero(17, false, x); }

    bool m_tab;
    std::string_view m_sep;
    std::string m_out;
    bool m_surrogato = false;
    TestiNumeri<QString (*)(double)> m_numeri{numeroCsv};
};

// Writes the labels for the "01" record, in the order recordTestata writes its fields, blanks
// included: a column added to one needs the same place in the other. The 29 electronic-invoice
// labels match campiFE. All six due-date pairs are labelled even when a record holds fewer.
template <class Righe>
void etichetteTestata(Righe& r, const ParametriCsv& p)
{
    r.campo(u"Tipo Record Testata=01"_s);
    r.campo(u"Progressivo doc"_s);
    for (const char16_t* e :
         {u"Numero Documento", u"Nome Documento", u"Nome Destinatario", u"Cont. Nome Destinatario",
          u"Indirizzo Destinatario", u"CAP Destinatario", u"Citta' Destinatario",
          u"Provincia Destinatario", u"Zona Destinatario", u"Nome Dest. Merce",
          u"Indirizzo Dest. Merce", u"Citta' Dest. Merce"})
        r.campo(QString::fromUtf16(e));
    // Category titles 0 to 2 head the three CodCli fields of the record.
    for (std::size_t i = 0; i < 3; ++i)
        r.campo(p.titoliCategoria[i]);
    for (const char16_t* e :
         {u"Data doc.", u"Partita IVA", u"Codice Fiscale", u"Nota di Credito S/N",
          u"Doc. Differito S/N", u"Fattura Elettronica S/N", u"Fattura El. Semplificata S/N",
          u"Split Payment S/N", u"Sconto 1 %", u"Sconro 2 %", u"Sconto 3 %", u"Sconto Aggiuntivo",
          u"Listino"})
        r.campo(QString::fromUtf16(e));
    const auto& s = p.nomiSpese;
    r.campo(s[0]);
    r.campo(u"IVA "_s + s[0]);
    r.campo(s[1]);
    r.campo(u"IVA "_s + s[1]);
    r.campo(s[2]);
    // Entries 3 and 4 label percentages, so " %" is added to them; entry 2 gets no VAT column.
    r.campo(s[3] + u" %"_s);
    r.campo(u"% Imp. sogetto a Ritenuta"_s);
    r.campo(s[4] + u" %"_s);
    r.campo(u"IVA "_s + s[4]);
    for (const char16_t* e :
         {u"Tipo Contributi", u"% esenzione CONAI", u"Codice scadenze", u"Data Incasso",
          u"Descrizione Incasso", u"Importo Incasso", u"Data Consegna", u"Data Registrazione"})
        r.campo(QString::fromUtf16(e));
    r.vuoti(15);
    for (const char16_t* e : {u"Tipo Documento",
                              u"Imposta di bollo",
                              u"Divisa",
                              u"Causale",
                              u"Tabella DDT",
                              u"Tabella Ordine Acquisto",
                              u"Tabella Fatture Collegate",
                              u"Tabella Contratto",
                              u"Tabella Convenzione",
                              u"Tabella Ricezione",
                              u"Tabella SAL",
                              u"Rif. Amministrazione 1.2.6",
                              u"Codice Uff./SdI",
                              u"Cl - Progressivo invio",
                              u"Cl - Progressivo file",
                              u"Cl - N. Invio",
                              u"Cl - Titolo Onorifico",
                              u"Cl - Numero codice EORI",
                              u"Cl - Persona Fisica",
                              u"Cl - Paese",
                              u"Cl - Fattura verso PA S/N",
                              u"Cl - pec",
                              u"Pagamento - Condizioni",
                              u"Tabella Pagamenti",
                              u"Tipo Ritenuta d'acconto",
                              u"Causale Pagamento della ritenuta",
                              u"Tipo Cassa Previdenza",
                              u"Natura eventuale esenzione IVA",
                              u"Riferimento Amministrazione"})
        r.campo(QString::fromUtf16(e));
    r.vuoti(31);
    for (int i = 1; i <= 33; ++i)
        r.campo(TitoloCampoAgg(p.titoliCampiAgg, i));
    for (int i = 1; i <= massimoScadenze; ++i) {
        r.campo(u"Data Scadenza "_s + QString::number(i));
        r.campo(u"Importo Scadenza "_s + QString::number(i));
    }
}

// Writes the header record. Every value goes through the writer's campo, intero, sn, reale or
// data, so the separator rule holds for each one.
template <class Righe>
void recordTestata(Righe& r, const Rec_TestFatt2v& t, const ParametriCsv& p)
{
    r.campo(u"01"_s);
    r.intero(t.NumDoc);
    for (const QString* s :
         {&t.ALFN_FATT2, &t.NomeDoc, &t.DestFattNom1, &t.DestFattNom2, &t.DestFattInd, &t.Cap,
          &t.DestFattCit, &t.Prov, &t.Zona, &t.DestMercNom, &t.DestMercInd, &t.DestMercCit})
        r.campo(*s);
    r.intero(t.CodCli1);
    r.intero(t.CodCli2);
    r.intero(t.CodCli3);
    r.data(t.DGG, t.DMM, t.DAA);
    r.campo(t.PartitaIva);
    r.campo(t.CodiceFisc);
    r.sn(t.NotaCreditoOk);
    // "Doc. Differito" is S only when TipoDocForn2 is 10.
    r.sn(t.TipoDocForn2 == 10);
    r.sn(t.FatturaPaOk);
    r.sn(t.FE_SemplificataOk);
    r.sn(t.SplitPaymentOk);
    r.reale(t.ScontoPerc1);
    r.intero(t.SCONTO2PERC);
    r.intero(t.SCONTO3PERC);
    r.reale(t.ScontoPercAgg);
    r.intero(t.Listino);
    r.reale(t.TrasportoDoc);
    r.reale(t.IVATRASP);
    r.reale(t.SPEVARIE);
    r.reale(t.IVAVARIE);
    r.reale(t.SPEBOLLI);
    r.reale(t.PercRitAcc);
    r.reale(t.PercImpRit);
    r.reale(t.PercContrb3);
    r.reale(t.IvaContrb3);
    r.intero(t.TpContributi_123);
    r.reale(t.PercEsenzCONAI);
    r.intero(t.COPASC9);
    r.data(t.IncG, t.IncM, t.IncA);
    r.campo(t.TipoIncasso);
    r.reale(t.ImpIncasso);
    r.data(t.CpG, t.CpM, t.CpA);
    r.data(t.RgG, t.RgM, t.RgA);
    r.vuoti(15);  // 46-60
    // Without a converter the campiFE cells stay blank, which keeps the later columns in place.
    if (p.campiFatturaElettronica) {
        for (const QString& campo : p.campiFatturaElettronica(t.sFattutaPa))
            r.campo(campo);
    } else {
        r.vuoti(campiFE);
    }
    r.vuoti(31);  // 90-120
    for (const QString& risposta : t.RISPOSTE3)
        r.campo(risposta);
    // sScadDoc is "count|date|amount|...": "2|d1|a1|d2|a2" writes d1, a1, d2, a2. A count that is
    // not a number reads as 0, a count over six is cut to six, and missing items come out empty.
    const QStringList scadenze = t.sScadDoc.split(u'|');
    const int n = std::min(scadenze.value(0).trimmed().toInt(), massimoScadenze);
    for (int i = 0; i < n; ++i) {
        r.campo(scadenze.value(1 + 2 * i));
        r.campo(scadenze.value(2 + 2 * i));
    }
}

// Writes the labels for the "02" record, aligned with recordRiga. Category titles 6, 3, 4 and 5
// head CodProd0 to CodProd3. The 15 blank labels cover the record's five empties, four dimensions
// and six empties.
template <class Righe>
void etichetteDettaglio(Righe& r, const ParametriCsv& p)
{
    r.campo(u"Tipo Record Testata=01"_s);
    r.campo(u"Progressivo doc"_s);
    r.campo(u"Codice "_s + p.nomeElementoArticoli);
    r.campo(u"Descrizione "_s + p.nomeElementoArticoli);
    for (const char16_t* e :
         {u"Quantita'", u"Unita' di misura", u"Prezzo Unitario", u"Aliquota IVA", u"Costo Unitario",
          u"Sconto 1 %", u"Sconto 2 %", u"Sconto 3 %"})
        r.campo(QString::fromUtf16(e));
    // The colli column is headed "Consegnato" when colliComeQta is set, and otherwise takes the
    // configured caption.
    r.campo(p.colliComeQta ? u"Consegnato"_s : p.didascaliaColli);
    for (std::size_t lista : {6, 3, 4, 5})
        r.campo(p.titoliCategoria[lista]);
    r.vuoti(15);
    for (const QString& c : p.colonneAggiuntive)
        r.campo(c);
}

template <class Righe>
void recordRiga(Righe& r, int progressivo, const Rec_DettFatt2v& d)
{
    r.campo(u"02"_s);
    // Each row's progressivo is the header's NumDoc, which ties rows to their header when a file
    // holds several documents.
    r.intero(progressivo);
    r.campo(d.CodArt);
    r.campo(d.DSCR);
    r.reale(d.QTA1);
    r.campo(d.UM3);
    r.reale(d.PRZ);
    r.reale(d.IVA3);
    r.reale(d.CstUlt);
    r.reale(d.SC1);
    r.intero(d.SC2);
    r.intero(d.SC_3);
    r.reale(d.Ncolli);
    for (int n : {d.CodProd0, d.CodProd1, d.CodProd2, d.CodProd3})
        r.intero(n);
    r.vuoti(5);
    for (double x : {d.Numero, d.Larghezza, d.Altezza3, d.Profondita})
        r.reale(x);
    r.vuoti(6);
    for (const QString& c : d.ColAgg2)
        r.campo(c);
}

// Runs the same sequence for either writer. With conSpiegazione, the header labels come before the
// header record, and the row labels follow it after two empty lines. Returns whatever the writer
// built, even a byte output later found unusable.
template <class Righe>
QByteArray scriviDocumento(const DocumentoDaEsportare& d, const ParametriCsv& p,
                           bool conSpiegazione, Righe& r)
{
    if (conSpiegazione) {
        r.righe(
            u"Esempio di disposizione dei campi per l'importazione di un documento "
            u"attraverso un file csv.\r\n"
            u"I campi sottostanti possono essere presenti oppure no sul file da importare, "
            u"basta configurare opportunamente l'importatore all'interno del programma.\r\n"
            u"Il \"Progressivo doc\" è un numero che lega la testata al dettaglio del "
            u"documento quando vi sono più documenti nel file csv\r\n"
            u"Il delimitatore di campo utilizzato è  | \r\n"
            u"\r\n");
        etichetteTestata(r, p);
        r.chiudi();
    }
    recordTestata(r, d.testata, p);
    r.chiudi();
    if (conSpiegazione) {
        r.righe(u"\r\n\r\n");
        etichetteDettaglio(r, p);
        r.chiudi();
    }
    for (const ARTC& riga : d.righe) {
        recordRiga(r, d.testata.NumDoc, riga.REC);
        r.chiudi();
    }
    return r.byte();
}

}  // namespace

QByteArray TestoDocumentoCsv(const DocumentoDaEsportare& d, const ParametriCsv& p,
                             bool conSpiegazione)
{
    // The byte writer runs first; when no field failed, its output is the result.
    RigheCsvByte r(conSpiegazione);
    QByteArray byte = scriviDocumento(d, p, conSpiegazione, r);
    if (!r.surrogato())
        return byte;
    // Otherwise the whole document is written again as one text, and none of the byte output is
    // kept.
    RigheCsvTesto t(conSpiegazione);
    return scriviDocumento(d, p, conSpiegazione, t);
}

platform::Result EsportaDocumentoCsv(const DocumentoDaEsportare& d, const ParametriCsv& p,
                                     const QString& percorso, StatoEsportazione& s)
{
    // A write failure returns before the report or CsvConSpiegazione changes.
    if (platform::Result r =
            ScriviFileEsportazione(percorso, TestoDocumentoCsv(d, p, s.CsvConSpiegazione));
        !r.ok)
        return r;
    AnnotaEsportazione(s, d.posizione, false);
    // Only the first file written in a run carries the explanation; later files use tabs.
    s.CsvConSpiegazione = false;
    return platform::Result::success();
}

}  // namespace docstore
