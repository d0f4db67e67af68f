/*
 * Writes a document as its saved-text file: each value on its own CR LF line with its characters
 * swapped in pairs, each block closed by empty lines and a marker line, the whole encoded as
 * Windows-1252. RigheByte builds the bytes directly and latches a flag when a line cannot be
 * encoded on its own. TestoDocumentoSalvato then writes the whole document again with RigheTesto,
 * which encodes once at the end. Both writers run through the same templates, so the line order is
 * the same either way. SchedaAnagraficaDa fetches the customer card the file carries, and
 * SalvaDocumentoSuFile writes the bytes and notes the export.
 */
#include "docstore/documento_testo.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "docstore/testi_numeri.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

/// Already as TestoPulito gives it: no control character, no blank at either end.
bool pulito(QStringView v)
{
    // An empty value counts as already clean, so it never reaches TestoPulito.
    if (v.isEmpty())
        return true;
    // Codes below 33 cover the blank and every control character, so a value that starts or ends
    // with either needs cleaning; inside the value only codes below 32 do, and blanks may stay.
    if (v.front().unicode() < 33 || v.back().unicode() < 33)
        return false;
    return std::none_of(v.cbegin(), v.cend(), [](QChar c) { return c.unicode() < 32; });
}

/// The real as the saved document writes it: no thousands separator, the comma is the only
/// mark besides the digits.
QString realeSalvato(double x)
{
    QString s = base::FormattaNumero(30, true, x);
    s.remove(u'.');
    s.remove(u' ');
    return s;
}

/// Lines of the saved document, each cleaned and swapped as it is added, kept as text and
/// encoded at the end: the form every text takes, a surrogate included.
class RigheTesto {
public:
    void testo(QStringView valore)
    {
        // The swap starts at this value's first character, so earlier lines keep their order and
        // no pair ever straddles a line break.
        const qsizetype inizio = m_testo.size();
        m_testo += pulito(valore) ? valore.toString() : base::TestoPulito(valore.toString());
        // Pairs are counted from the value's start: "ABCDE" becomes "BADCE", and the odd last
        // character stays put.
        for (qsizetype i = inizio; i + 1 < m_testo.size(); i += 2)
            std::swap(m_testo[i], m_testo[i + 1]);
        // The CR LF is added after the swap, so the line break itself is never swapped.
        m_testo += u"\r\n"_s;
    }
    void intero(long long n) { testo(QString::number(n)); }
    void booleano(bool b) { testo(b ? u"1"_s : u"0"_s); }
    void reale(double x) { testo(realeSalvato(x)); }
    // A block ends with n empty lines and then the marker as an ordinary swapped line;
    // fineBlocco(30) adds 31 lines.
    void fineBlocco(int n)
    {
        for (int i = 0; i < n; ++i)
            m_testo += u"\r\n"_s;
        testo(MarcaFineBlocco);
    }
    // Encoding happens once for the whole text rather than line by line.
    QByteArray byte() const { return platform::encodeCp1252(m_testo); }

private:
    QString m_testo;
};

/// The same lines written straight as bytes, without a text per value. A value holding a
/// surrogate cannot be encoded line by line: the document is then written by RigheTesto.
class RigheByte {
public:
    RigheByte() { m_byte.reserve(16384); }

    void testo(QStringView valore)
    {
        const std::size_t n = std::size_t(valore.size());
        // An empty value writes a bare CR LF and never reaches the cleaning.
        if (n == 0) {
            m_byte += "\r\n";
            return;
        }
        // Printable ASCII with no blank at either end: the value is its own clean text.
        bool semplice = valore.front().unicode() > 32 && valore.back().unicode() > 32;
        // Every character must lie in 32..127 and both ends must be above 32. Such a value passes
        // pulito unchanged and takes one byte a character, so it can be written as bytes.
        for (std::size_t i = 0; semplice && i < n; ++i) {
            const char16_t c = valore[qsizetype(i)].unicode();
            semplice = c >= 32 && c < 0x80;
        }
        // Any other value takes the same path as RigheTesto::testo but encodes this line alone; a
        // false return from appendCp1252 latches m_surrogato for the rest of the document.
        if (!semplice) {
            QString s = pulito(valore) ? valore.toString() : base::TestoPulito(valore.toString());
            for (qsizetype i = 0; i + 1 < s.size(); i += 2)
                std::swap(s[i], s[i + 1]);
            s += u"\r\n"_s;
            m_surrogato = m_surrogato || !platform::appendCp1252(m_byte, s);
            return;
        }
        // The buffer grows by n + 2 bytes, the value followed by CR LF, and the bytes are written
        // into it in place.
        const std::size_t inizio = m_byte.size();
        m_byte.resize(inizio + n + 2);
        char* p = m_byte.data() + inizio;
        std::size_t i = 0;
        // Same pairing as RigheTesto: "AB1" is stored as "BA1".
        for (; i + 1 < n; i += 2) {
            p[i] = char(valore[qsizetype(i + 1)].unicode());
            p[i + 1] = char(valore[qsizetype(i)].unicode());
        }
        if (i < n)
            p[i] = char(valore[qsizetype(i)].unicode());
        p[n] = '\r';
        p[n + 1] = '\n';
    }
    void intero(long long n)
    {
        // 24 chars hold any long long in decimal, at most 19 digits and a sign. The digits are
        // widened to UTF-16 so testo takes them as a plain ASCII value without building a QString.
        char cifre[24];
        char16_t testo16[24];
        const auto fine = std::to_chars(std::begin(cifre), std::end(cifre), n).ptr;
        const qsizetype lunghezza = fine - cifre;
        std::copy(cifre, fine, testo16);
        testo(QStringView(testo16, lunghezza));
    }
    void booleano(bool b) { testo(b ? u"1" : u"0"); }
    void reale(double x)
    {
        // Blank for zero: most reals of a document, with no text to make.
        if (base::ValoreNullo(x))
            testo({});
        else
            testo(m_numeri(x));
    }
    void fineBlocco(int n)
    {
        // Room for the n line breaks and the marker line (25 characters plus CR LF) is reserved at
        // once.
        m_byte.reserve(m_byte.size() + 2 * std::size_t(n) + 32);
        for (int i = 0; i < n; ++i)
            m_byte += "\r\n";
        testo(MarcaFineBlocco);
    }
    bool surrogato() const { return m_surrogato; }
    QByteArray byte() const { return QByteArray(m_byte.data(), qsizetype(m_byte.size())); }

private:
    std::string m_byte;
    bool m_surrogato = false;
    // Built on realeSalvato, the formatter that RigheTesto::reale calls directly.
    TestiNumeri<QString (*)(double)> m_numeri{realeSalvato};
};

// Writes the header's values in their fixed file order, so adding, moving or removing one shifts
// every line after it. The casts turn narrower fields into the int or double the writer takes.
template <class Righe>
void testata(Righe& w, const Rec_TestFatt2v& t)
{
    for (const QString* s : {&t.DestFattNom1, &t.DestFattNom2, &t.DestMercNom, &t.DestFattInd,
                             &t.DestFattCit, &t.DestMercInd, &t.DestMercCit})
        w.testo(*s);
    w.intero(t.NUM_FATT);
    w.testo(t.NomeDoc);
    for (int n :
         {int(t.NumDoc), int(t.DGG), int(t.DMM), int(t.DAA), int(t.IncG), int(t.IncM), int(t.IncA)})
        w.intero(n);
    w.testo(t.TipoIncasso);
    for (double x :
         {t.ImpIncasso, t.SPEBOLLI, t.SPEVARIE, t.TrasportoDoc, double(t.TotTrasportoDoc),
          t.ScontoPerc1, t.ScontoForf3, double(t.IVAVARIE), double(t.IVATRASP)})
        w.reale(x);
    w.intero(t.SCONTO2PERC);
    w.intero(t.SCONTO3PERC);
    // The four taxable amounts and VAT codes are interleaved: base 1, code 1, base 2, and so on.
    for (std::size_t j = 0; j < 4; ++j) {
        w.reale(t.TOTALI_IMP[j]);
        w.reale(t.ALQ_IVA[j]);
    }
    for (double x : {t.TOT_IMPONIBILE, t.TOT_NON_SOGG, t.TOT_IMPOSTA, t.TOT_SCONTOF, t.TOT_FATTURA,
                     t.TotaleMerce})
        w.reale(x);
    // The 33 question and answer pairs are interleaved the same way.
    for (std::size_t i = 0; i < 33; ++i) {
        w.testo(t.DOMANDE3[i]);
        w.testo(t.RISPOSTE3[i]);
    }
    w.intero(t.NOMECLIFATT);
    w.intero(t.COPASC9);
    w.testo(t.ALFN_FATT2);
    w.intero(t.CodCli1);
    w.intero(t.CodCli2);
    w.intero(t.CodCli3);
    w.testo(t.Prov);
    w.testo(t.Cap);
    w.testo(t.Zona);
    w.booleano(t.NuovoCli);
    w.intero(t.Listino);
    w.intero(t.StampatoDoc3);
    w.booleano(t.TrasfIncass);
    w.intero(t.ScaricatoMag);
    w.booleano(t.NotaCreditoOk);
    for (double x : {double(t.PercRitAcc), t.TotaleRitAcc, double(t.PercContrb3), t.TotaleContrb,
                     t.TotalePeso})
        w.reale(x);
    for (int n : {int(t.TipoDocForn2), int(t.RgG), int(t.RgM), int(t.RgA), int(t.CpG), int(t.CpM),
                  int(t.CpA)})
        w.intero(n);
    w.testo(t.PartitaIva);
    w.testo(t.CodiceFisc);
    w.intero(t.TpIvaPerCassa);
    w.intero(t.TpBloccaTot);
    w.booleano(t.FatturaPaOk);
    w.reale(t.TotaleAcconti);
    w.reale(t.IvaContrb3);
    w.intero(t.TipoLavDoc);
    w.intero(t.NumFaseDoc);
    w.booleano(t.FaseDocFineOk);
    w.testo(t.sRegPnotaDoc2);
    w.testo(t.sScadDoc);
    w.reale(t.TotaleOmaggio);
    w.reale(t.ScontoPercAgg);
    w.booleano(t.SplitPaymentOk);
    w.testo(t.nf_Xml);
    w.reale(t.PercImpRit);
    w.intero(t.StatoFE);
    w.testo(t.sVuotiDoc);
    w.intero(t.TpContributi_123);
    // The header closes after 90 empty lines; sFattutaPa then sits in a block of its own.
    w.fineBlocco(90);
    w.testo(t.sFattutaPa);
    w.fineBlocco(120);
}

// Customer block: a line numbering the fields as "1|2|...|n|", a line of the field texts each
// followed by '|', the row count, the whole record, and a line of n bars. With fields {"Alfa",
// "Via 1|2"} the lines are "1|2|", "Alfa|Via 1 2|", the count, the record and "||".
template <class Righe>
void cliente(Righe& w, const SchedaAnagraficaDoc& c, int numeroRighe)
{
    QString numeri;
    QString testi;
    QString secondi;
    for (qsizetype i = 0; i < c.campi.size(); ++i) {
        numeri += QString::number(i + 1) + u'|';
        QString campo = c.campi[i];
        // A '|' inside a field would shift every later field when the line is split, so it becomes
        // a blank.
        campo.replace(u'|', u' ');
        testi += campo + u'|';
        secondi += u'|';
    }
    w.testo(numeri);
    w.testo(testi);
    w.intero(numeroRighe);
    w.testo(c.record);
    w.testo(secondi);
    w.fineBlocco(30);
}

// Row block: the fixed fields, then one line per ColAgg2 entry with no count of its own written,
// then the block end.
template <class Righe>
void riga(Righe& w, const Rec_DettFatt2v& r)
{
    w.testo(r.CodArt);
    w.testo(r.DSCR);
    w.testo(r.UM3);
    for (double x : {r.PRZ, r.QTA1, r.Ncolli, r.CstUlt, r.IVA3, r.SC1})
        w.reale(x);
    for (int n : {r.SC2, r.SC_3, r.CodProd1, r.CodProd2, r.CodProd3, r.CodProd0, r.nRecDbase})
        w.intero(n);
    for (double x : {r.Numero, r.Larghezza, r.Altezza3, r.Profondita})
        w.reale(x);
    for (const QString& c : r.ColAgg2)
        w.testo(c);
    w.fineBlocco(30);
}

}  // namespace

QString ScambiaCoppie(const QString& testo)
{
    QString s = testo;
    for (qsizetype i = 0; i + 1 < s.size(); i += 2)
        std::swap(s[i], s[i + 1]);
    return s;
}

SchedaAnagraficaDoc SchedaAnagraficaDa(const archive::RecArchivio* arc, int codice)
{
    SchedaAnagraficaDoc c;
    // No archive or a negative code gives an empty card, as does a code that no element has.
    if (!arc || codice < 0)
        return c;
    // The list is circular: the walk stops at a null link or when the next element is the first
    // again, so each element is checked once and the first match wins.
    for (const archive::ELEM* e = arc->PE; e; e = e->Psucc) {
        if (e->CodiceInt == codice) {
            // Fields 1 to NumeroCampiStandard are taken trimmed, and the raw record text is
            // decoded from Windows-1252 alongside them.
            const int n = archive::NumeroCampiStandard(*arc);
            for (int i = 1; i <= n; ++i)
                c.campi.append(archive::TestoCampoNumElemTrim(arc, e, i));
            c.record = platform::decodeCp1252(e->STR_ELEM.s);
            return c;
        }
        if (e->Psucc == arc->PE)
            break;
    }
    return c;
}

namespace {

// One template for both writers keeps the line order identical whichever of them runs; the row
// count in the customer block comes from ContaNodiArtc over the same rows the loop writes.
template <class Righe>
QByteArray scriviDocumento(const DocumentoDaEsportare& d, const SchedaAnagraficaDoc& c, Righe& w)
{
    testata(w, d.testata);
    cliente(w, c, ContaNodiArtc(d.righe));
    for (const ARTC& r : d.righe)
        riga(w, r.REC);
    return w.byte();
}

}  // namespace

QByteArray TestoDocumentoSalvato(const DocumentoDaEsportare& d, const SchedaAnagraficaDoc& c)
{
    // The byte writer is tried first and its output is returned unless a line failed to encode. In
    // that case the bytes are dropped and the whole document is built again as text.
    RigheByte w;
    QByteArray byte = scriviDocumento(d, c, w);
    if (!w.surrogato())
        return byte;
    RigheTesto t;
    return scriviDocumento(d, c, t);
}

platform::Result SalvaDocumentoSuFile(const DocumentoDaEsportare& d, const SchedaAnagraficaDoc& c,
                                      const QString& percorso, StatoEsportazione& s)
{
    // A failed write returns before the report is touched, so only documents actually written are
    // noted.
    if (platform::Result r = ScriviFileEsportazione(percorso, TestoDocumentoSalvato(d, c)); !r.ok)
        return r;
    AnnotaEsportazione(s, d.posizione, false);
    return platform::Result::success();
}

}  // namespace docstore
