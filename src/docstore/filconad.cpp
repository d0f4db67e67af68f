/*
 * Keeps the model of a Filconad record layout: three grids of twelve text columns, row 0 holding
 * the headings and each later row one field. Start and end positions are never edited directly;
 * CalcolaPosizioniFilconad derives them from the lengths after every row edit, load and default. A
 * catalog gives each field a numbered name and a pipe-separated definition that fills the columns
 * from Lunghezza on. A layout is saved as Windows-1252 lines (options, padding, then per grid a
 * row count, a column count and the cells, with marker lines between blocks); the reader
 * resynchronises on the markers, so it does not depend on the padding counts. A list file in the
 * parameters folder names the user layouts, and a layout type number picks one of them as a .pfc
 * file.
 */
#include "docstore/filconad.h"

#include "base/cartelle.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// Blank lines written after the options. The reader skips to the marker instead of counting them,
// as it also does for the other two padding counts.
constexpr int RigheVuoteOpzioni = 30;
constexpr int RigheVuoteDopoRiga = 6;
constexpr int RigheVuoteDopoBlocco = 15;
// The most lines finoAlMarcatore reads while looking for a marker. A block whose marker is lost
// stops the search there, and reading goes on from that point instead of running to the end of the
// file.
constexpr int MaxRigheSaltate = 1000;
/// Spare rows a read grid gets beyond its fields: 18 for the header, 24 for the others.
constexpr std::array<int, 3> RigheLibere{18, 24, 24};

// The line that closes each block and each row, built from the UTF-16 constant MarcatoreFilconad
// and compared whole against read lines.
QString marcatore()
{
    return QString::fromUtf16(MarcatoreFilconad);
}

// Drops every character below 32 and DEL, then trims, so "\tAB \r" becomes "AB". Both writer and
// reader apply it, so a cell holding only control characters is empty on both sides and cannot
// hold a row open.
QString pulito(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (c.unicode() >= 32 && c.unicode() != 127)
            r += c;
    return r.trimmed();
}

// Empty pieces are kept, so "P|A||3" gives four items, the third empty. Item positions therefore
// stay aligned with the columns.
QStringList campiDefinizione(const QString& def)
{
    return def.split(u'|');
}

struct CampoCatalogo {
    int codice;
    QString nome;
    QString definizione;
};

// Names and definitions are parallel lists, so index i of one always pairs with index i of the
// other. The catalog's nome() relies on this order.
void aggiungi(CampiFilconad& c, const QString& nome, const QString& def)
{
    c.nomi.append(nome);
    c.definizioni.append(def);
}

// Zero-pads the code and adds two spaces, so (7, 2, "X") gives "07  X". This is the shape whose
// first three characters CodiceCampoFilconad reads back as 7.
QString nomeCodice(int codice, int cifre, const QString& titolo)
{
    return QString::number(codice).rightJustified(cifre, u'0') + u"  "_s + titolo;
}

}  // namespace

// Built once; GrigliaVuotaFilconad copies these into row 0 of every grid.
const std::array<QString, ColonneFilconad>& IntestazioniColonneFilconad()
{
    static const std::array<QString, ColonneFilconad> t{
        u"Nome Campo"_s, u"Pos.Iniziale"_s, u"Pos.Finale"_s, u"Lunghezza"_s,
        u"Tipo Dato"_s,  u"Arr/Trasf"_s,    u"Allinea"_s,    u"Riempi con"_s,
        u"Default"_s,    u"Prefisso"_s,     u"Suffisso"_s,   u"Note"_s};
    return t;
}

// Each entry carries its option row (t.opzioni[riga - 1]), whether it is an index or a flag, its
// label and its default. Only the first is an index, 0-3 into ScelteTrasformaNumerici, defaulting
// to 3; the others are on/off flags.
const std::array<VoceOpzioneFilconad, NumeroOpzioniFilconad>& VociOpzioniFilconad()
{
    static const std::array<VoceOpzioneFilconad, NumeroOpzioniFilconad> t{{
        {1, true, u" Trasformare i campi Numerici "_s, 3},
        {2, false, u"Utilizza record Testata"_s, 1},
        {3, false, u"Utilizza record Dettaglio"_s, 1},
        {4, false, u"Utilizza record Totali"_s, 0},
        {5, false, u"Numero DdT alfanumerico"_s, 0},
    }};
    return t;
}

// The position in this list is the value stored for option 1, which is why the reader clamps that
// option to 0..3.
const QStringList& ScelteTrasformaNumerici()
{
    static const QStringList t{u"no"_s, u"si, con la sola virgola per i decimali"_s,
                               u"si, con il solo punto per i decimali"_s,
                               u"si, senza separatore per i decimali"_s};
    return t;
}

// Asking for 0 or fewer rows still gives one row, the headings, so row 0 always exists for the
// loops that start at 1.
GrigliaFilconad GrigliaVuotaFilconad(int n)
{
    GrigliaFilconad g(std::max(n, 1));
    for (int c = 0; c < ColonneFilconad; ++c)
        g[0][c] = IntestazioniColonneFilconad()[c];
    return g;
}

// Reads the code from the first three characters: "307  Codice Fornitore" gives 307, "07  Prezzo"
// gives 7 ("07 " trimmed), and a name not starting with a number gives -1, which catalog lookups
// answer with an empty name.
int CodiceCampoFilconad(const QString& nome)
{
    bool ok = false;
    const int n = nome.left(3).trimmed().toInt(&ok);
    return ok ? n : -1;
}

// Only the length column counts here. A row with a name but no length after the last sized row is
// ignored, so the writer drops it. Empty rows in between still count.
int UltimaRigaFilconad(const GrigliaFilconad& g)
{
    for (int r = int(g.size()) - 1; r >= 1; --r)
        if (!g[r][ColLunghezza].trimmed().isEmpty())
            return r;
    return 0;
}

// Empty text is width 0 with no error. Text that is not an integer, or is above
// MaxLunghezzaRecordFilconad, sets the flag, records the text in UltimoTestoErrato and counts as
// 0. A negative number becomes 0 silently. The flag is only ever set, never cleared, so callers
// gather errors across many calls.
int LarghezzaCampoFilconad(const QString& testo, bool& erroreLettura)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0;
    // Read as a plain integer: the number parser's calculator would take "1x" for "1*".
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > MaxLunghezzaRecordFilconad) {
        erroreLettura = true;
        base::statoNumeri().UltimoTestoErrato = t;
        return 0;
    }
    return int(std::max<qlonglong>(n, 0));
}

// Positions are 1-based and packed: lengths 2, 5, empty, 6 give 1-2, 3-7, no position, 8-13. A
// field whose end would pass MaxLunghezzaRecordFilconad is flagged and treated as width 0, so the
// next field starts where it would have.
void CalcolaPosizioniFilconad(GrigliaFilconad& g, bool& erroreLettura)
{
    int pos = 1;
    for (size_t r = 1; r < g.size(); ++r) {
        int w = LarghezzaCampoFilconad(g[r][ColLunghezza], erroreLettura);
        if (w > MaxLunghezzaRecordFilconad - pos + 1) {
            erroreLettura = true;
            base::statoNumeri().UltimoTestoErrato = g[r][ColLunghezza].trimmed();
            w = 0;
        }
        if (w > 0) {
            g[r][ColInizio] = QString::number(pos);
            g[r][ColFine] = QString::number(pos + w - 1);
            pos += w;
        } else {
            g[r][ColInizio].clear();
            g[r][ColFine].clear();
        }
    }
}

// The heading row and out-of-range rows are refused. An empty row is appended so the grid keeps
// its size. The recalculation's errors are discarded because the text was already reported when
// entered.
void EliminaRigaFilconad(GrigliaFilconad& g, int r)
{
    if (r < 1 || r >= int(g.size()))
        return;
    g.erase(g.begin() + r);
    g.emplace_back();
    bool errore = false;
    CalcolaPosizioniFilconad(g, errore);
}

// The last row is dropped before inserting at r, so the grid keeps its size and whatever that last
// row held is lost. The later rows then shift down and get new positions.
void InserisciRigaFilconad(GrigliaFilconad& g, int r)
{
    if (r < 1 || r >= int(g.size()))
        return;
    g.pop_back();
    g.insert(g.begin() + r, RigaFilconad{});
    bool errore = false;
    CalcolaPosizioniFilconad(g, errore);
}

// Clears the length and every column after it and keeps the name. With no length, the
// recalculation clears this row's positions and moves the later fields up.
void AzzeraRigaFilconad(GrigliaFilconad& g, int r)
{
    if (r < 1 || r >= int(g.size()))
        return;
    for (int c = ColLunghezza; c < ColonneFilconad; ++c)
        g[r][c].clear();
    bool errore = false;
    CalcolaPosizioniFilconad(g, errore);
}

// Joins the trimmed length texts as typed, not parsed, so lengths 2, 5, 6 with a blank row between
// give "-2-5-6".
QString LarghezzeFilconad(const GrigliaFilconad& g)
{
    QString s;
    for (size_t r = 1; r < g.size(); ++r) {
        const QString w = g[r][ColLunghezza].trimmed();
        if (!w.isEmpty())
            s += u'-' + w;
    }
    return s;
}

// "007" gives "7", "0" gives an empty string, and text that is not an integer, such as "abc", is
// only trimmed.
QString NormalizzaLarghezzaFilconad(const QString& testo)
{
    const QString t = testo.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return t;
    return n == 0 ? QString() : QString::number(n);
}

// For the detail record, all detail fields followed by the header fields from index 3 (code 303)
// on. For header and totals, every header field, including filler, record type and progressive.
CampiFilconad CatalogoCampiFilconad::offerti(RecordFilconad r) const
{
    CampiFilconad c;
    if (r == RecordFilconad::Dettaglio)
        c = dettaglio;
    const int primo = r == RecordFilconad::Testata || r == RecordFilconad::Totali ? 0 : 3;
    for (qsizetype i = primo; i < testata.nomi.size(); ++i)
        aggiungi(c, testata.nomi[i], testata.definizioni[i]);
    return c;
}

// Codes below 300 index the detail list directly. Codes from 300 up index the header list at
// codice - 300, so 307 gives header entry 7, "307  Codice Fornitore". Negative or out-of-range
// codes give an empty name.
QString CatalogoCampiFilconad::nome(int codice) const
{
    if (codice < 0)
        return {};
    if (codice < 300)
        return codice < dettaglio.nomi.size() ? dettaglio.nomi[codice] : QString();
    return codice - 300 < testata.nomi.size() ? testata.nomi[codice - 300] : QString();
}

// Each definition lists values for the columns from Lunghezza on, in heading order: "13|N|2|3|0"
// puts length 13, type N, 2 under Arr/Trasf, 3 under Allinea and 0 under Riempi con. Header codes
// run 300-396 and detail codes 00-55, each entry appended at the index matching its code.
CatalogoCampiFilconad CreaCatalogoCampiFilconad(const std::array<QString, 33>& titoli)
{
    CatalogoCampiFilconad c;
    const QString q = u"\"\""_s;
    const QString importo = u"13|N|2|3|0"_s;
    const QString costante = u"P|A||3|||||Inserire il valore costante nella colonna default"_s;
    auto& t = c.testata;
    aggiungi(t, u"300  Filler - Vuoto - Blank"_s, u"P|A||3"_s);
    aggiungi(t, u"301  Tipo Record"_s, u"2|A||||01"_s);
    aggiungi(t, u"302  Numero Progressivo"_s, u"5|N||3|0"_s);
    aggiungi(t, u"303  Numero Documento"_s, u"6|A||3|0"_s);
    aggiungi(t, u"304  Data Documento (AAMMGG)"_s, u"6|D|6"_s);
    aggiungi(t, u"305  Rif. Numero DdT"_s, u"6|A||3|0"_s);
    aggiungi(t, u"306  Rif. Data DdT (AAMMGG)"_s, u"6|D|6"_s);
    aggiungi(t, u"307  Codice Fornitore"_s, u"15|A||3"_s);
    aggiungi(t, u"308  Tipo codice del fornitore "_s + q, u"1|A"_s);
    aggiungi(t, u"309  Codice cliente"_s, u"15|A||3"_s);
    aggiungi(t, u"310  Codice cooperativa"_s, u"15|A||3"_s);
    aggiungi(t, u"311  Codice Punto Vendita"_s, u"15|A||3"_s);
    aggiungi(t, u"312  Tipo codice socio "_s + q, u"1|A"_s);
    aggiungi(t, u"313  Tipo doc. (Note di Cred,Fattura,DdT)"_s, u"1|A||||N,F"_s);
    aggiungi(t, u"314  Codice divisa\t= \"EUR\""_s, u"3|A||3||EUR"_s);
    aggiungi(t, u"315  Costante"_s, costante);
    for (const QString& n :
         {u"316  Totale Documento"_s, u"317  TOTALE imponibile"_s, u"318  TOTALE imposta"_s,
          u"319  TOTALE Sconto"_s, u"320  TOTALE IVA esente"_s})
        aggiungi(t, n, importo);
    // Four codes per VAT slot, from 321 to 336: slot 2 has base 325, giving 325 Aliquota IVA 2,
    // 326 Codice IVA 2, 327 imponibile and 328 imposta.
    for (int slot = 1; slot <= 4; ++slot) {
        const int base = 321 + 4 * (slot - 1);
        const QString s = QString::number(slot);
        aggiungi(t, QString::number(base) + u"  Aliquota IVA "_s + s, u"3|A||3|0"_s);
        aggiungi(t, QString::number(base + 1) + u"  Codice IVA "_s + s, u"3|A||3|0"_s);
        aggiungi(t, QString::number(base + 2) + u"  Totale imponibile "_s + s, u"9|N|2|3|0"_s);
        aggiungi(t, QString::number(base + 3) + u"  Totale imposta "_s + s, u"9|N|2|3|0"_s);
    }
    aggiungi(t, u"337  Sconto cumulativo %"_s, u"7|N|1|3|0"_s);
    aggiungi(t, u"338  Totale Numero Colli"_s, u"7|N|2|3|0"_s);
    for (const QString& n :
         {u"339  TOTALE Lordo"_s, u"340  TOTALE Netto"_s, u"341  TOTALE Merce"_s,
          u"342  Totale Peso"_s, u"343  Quantità Totale"_s, u"344  Acconti a detrarre"_s,
          u"345  Totale Omaggio"_s, u"346  Totale con Split Payment"_s,
          u"347  TOTALE Netto IVA compresa"_s, u"348  TOTALE doc. senza  IVA esente"_s})
        aggiungi(t, n, importo);
    // Codes 349-381 take their titles from the caller's 33 strings, trimmed: titoli[0] names code
    // 349 and titoli[32] names code 381.
    for (int n = 1; n <= 33; ++n)
        aggiungi(t, nomeCodice(348 + n, 3, titoli[n - 1].trimmed()), u"P|A||3"_s);
    aggiungi(t, u"382  N.Progressivo a richiesta"_s, u"5|N||3|0"_s);
    aggiungi(t, u"383  Data Consegna/Reg. (AAMMGG)"_s, u"6|D|6"_s);
    const QString nome30 = u"30|A||1"_s;
    aggiungi(t, u"384  Nome Destinatario"_s, nome30);
    aggiungi(t, u"385  Cont. Nome Destinatario"_s, nome30);
    aggiungi(t, u"386  Indirizzo Destinatario"_s, nome30);
    aggiungi(t, u"387  CAP/Città/Pr Destinatario"_s, nome30);
    aggiungi(t, u"388  CAP Destinatario"_s, u"5|A||1"_s);
    aggiungi(t, u"389  Città Destinatario"_s, nome30);
    aggiungi(t, u"390  Provincia Destinatario"_s, u"2|A||1"_s);
    aggiungi(t, u"391  Nome Dest. Merce"_s, nome30);
    aggiungi(t, u"392  Indirizzo Dest. Merce"_s, nome30);
    aggiungi(t, u"393  Città Dest. Merce"_s, nome30);
    aggiungi(t, u"394  Nome Documento"_s, u"15|A||1"_s);
    aggiungi(t, u"395  Partita IVA"_s, u"11|A||1"_s);
    aggiungi(t, u"396  Codice Fiscale"_s, u"16|A||1"_s);

    auto& d = c.dettaglio;
    const QString prezzo = u"9|N|3|3|0"_s;
    const QString quantita = u"7|N|2|3|0"_s;
    const QString pezzi = u"4|N||3|0"_s;
    const QString aggiuntiva = u"|A||3"_s;
    const QString flag = u"1|A||||1,"_s;
    aggiungi(d, u"00  Filler - Vuoto - Blank"_s, u"P|A||3"_s);
    aggiungi(d, u"01  Tipo Record"_s, u"2|A||||02"_s);
    aggiungi(d, u"02  Numero Progressivo"_s, u"5|N||3|0"_s);
    aggiungi(d, u"03  Codice Articolo"_s, u"15|A||3"_s);
    aggiungi(d, u"04  Descrizione Articolo"_s, u"30|A||1"_s);
    aggiungi(d, u"05  Unità di Misura"_s, u"2|A||3"_s);
    aggiungi(d, u"06  Quantità"_s, quantita);
    aggiungi(d, u"07  Prezzo Scontato"_s, prezzo);
    aggiungi(d, u"08  Importo Totale"_s, prezzo);
    aggiungi(d, u"09  Numero Pezzi x Confezione"_s, pezzi);
    aggiungi(d, u"10  Tipo IVA (Esente,Soggetto)"_s, flag);
    aggiungi(d, u"11  Aliquota IVA"_s, u"2|A||3"_s);
    aggiungi(d, u"12  Tipo Movimento (Accrediti,Omaggio,Vendita)"_s, u"1|A||||2,6,1"_s);
    aggiungi(d, u"13  Tipo Cessione (Omaggio,Vendita)"_s, u"1|A||||6,1"_s);
    aggiungi(d, u"14  Numero Documento(T)"_s, u"6|N||3|0"_s);
    aggiungi(d, u"15  Codice Listino"_s, u"2|A||3"_s);
    aggiungi(d, u"16  Tipo Articolo"_s, u"1|A"_s);
    aggiungi(d, u"17  Tipo Contratto "_s + q, u"1|A"_s);
    aggiungi(d, u"18  Tipo Trattamento "_s + q, u"1|A"_s);
    aggiungi(d, u"19  Costo Trasporto "_s + q, u"5|N|3|3|0"_s);
    aggiungi(d, u"20  Codice Contabile "_s + q, u"1|A"_s);
    aggiungi(d, u"21  Tipo Reso (Note di Cred,Fattura)"_s, flag);
    aggiungi(d, u"22  Prezzo Catalogo (da Scontare)"_s, u"7|N|3|3|0"_s);
    aggiungi(d, u"23  Data Documento (AAMMGG) (T)"_s, u"6|D|6"_s);
    aggiungi(d, u"24  Codice a Barre"_s, u"13|A||3"_s);
    aggiungi(d, u"25  Cod. Art. Fornitore"_s, u"15|A||3"_s);
    // Additional columns 1-6 take codes 26-31, continuing the detail numbering.
    for (int n = 1; n <= 6; ++n)
        aggiungi(d, nomeCodice(25 + n, 2, u"Colonna aggiuntiva "_s + QString::number(n)),
                 aggiuntiva);
    aggiungi(d, u"32  Costante"_s, costante);
    aggiungi(d, u"33  N. Colli"_s, pezzi);
    // List prices 1-5 take codes 34-38.
    for (int n = 1; n <= 5; ++n)
        aggiungi(d, nomeCodice(33 + n, 2, u"Prezzo Listino "_s + QString::number(n)),
                 u"11|N|3|3|0"_s);
    aggiungi(d, u"39  Descrizione Breve"_s, aggiuntiva);
    aggiungi(d, u"40  Peso Unitario"_s, prezzo);
    aggiungi(d, u"41  Taglia/Misura"_s, aggiuntiva);
    aggiungi(d, u"42  Colore"_s, aggiuntiva);
    aggiungi(d, u"43  Spese Varie / CONAI"_s, prezzo);
    aggiungi(d, u"44  Scadenza"_s, aggiuntiva);
    aggiungi(d, u"45  Lotto di Produzione"_s, aggiuntiva);
    aggiungi(d, u"46  Codice Confezione"_s, aggiuntiva);
    aggiungi(d, u"47  Tipo Reso (DdT, Q<0)"_s, flag);
    aggiungi(d, u"48  Quantità sempre positiva"_s, quantita);
    // Additional columns 7-12 take codes 49-54 (42 + n), after code 48, so the index still equals
    // the code.
    for (int n = 7; n <= 12; ++n)
        aggiungi(d, nomeCodice(42 + n, 2, u"Colonna aggiuntiva "_s + QString::number(n)),
                 aggiuntiva);
    aggiungi(d, u"55  Progressivo riga"_s, pezzi);
    return c;
}

// With soloNome only the name changes. Otherwise each column from Lunghezza on takes the matching
// definition item. Columns with no item are cleared, and an item "P" leaves the cell as it is. So
// "6|D|6" sets length 6, type D and 6 under Arr/Trasf and clears the rest, while "P|A||3" keeps
// the typed length.
void ApplicaCampoFilconad(RigaFilconad& riga, const QString& nome, const QString& definizione,
                          bool soloNome)
{
    riga[ColNome] = nome;
    if (soloNome)
        return;
    const QStringList v = campiDefinizione(definizione);
    for (int c = ColLunghezza; c < ColonneFilconad; ++c) {
        const qsizetype i = c - ColLunghezza;
        if (i >= v.size())
            riga[c].clear();
        else if (v[i] != u"P"_s)
            riga[c] = v[i];
    }
}

// The header grid gets fields 301-314 in rows 1-14 and the detail grid gets 01-23 in rows 1-23;
// the third grid stays empty. Every option takes its default, and positions are computed with any
// error kept in t.erroreLettura.
TracciatoFilconad TracciatoFilconadPredefinito(const CatalogoCampiFilconad& c)
{
    TracciatoFilconad t;
    for (auto& g : t.griglie)
        g = GrigliaVuotaFilconad(RigheGrigliaFilconad);
    for (int r = 1; r <= 14; ++r)
        ApplicaCampoFilconad(t.griglie[0][r], c.testata.nomi[r], c.testata.definizioni[r], false);
    for (int r = 1; r <= 23; ++r)
        ApplicaCampoFilconad(t.griglie[1][r], c.dettaglio.nomi[r], c.dettaglio.definizioni[r],
                             false);
    for (int i = 0; i < NumeroOpzioniFilconad; ++i)
        t.opzioni[i] = VociOpzioniFilconad()[i].predefinito;
    for (auto& g : t.griglie)
        CalcolaPosizioniFilconad(g, t.erroreLettura);
    return t;
}

// An index option is written as its number, or as an empty line for 0; a flag is written as "1" or
// an empty line. Each grid writes only up to UltimaRigaFilconad, preceded by its row count (empty
// for none) and the column count. Each row is its cleaned cells, six blank lines and a marker, and
// each grid ends with fifteen blanks and a marker.
QByteArray ScriviTracciatoFilconadBytes(const TracciatoFilconad& t)
{
    QStringList righe;
    for (const auto& v : VociOpzioniFilconad()) {
        const int x = t.opzioni[v.riga - 1];
        if (v.indice)
            righe.append(x == 0 ? QString() : QString::number(x));
        else
            righe.append(x != 0 ? u"1"_s : QString());
    }
    for (int i = 0; i < RigheVuoteOpzioni; ++i)
        righe.append(QString());
    righe.append(marcatore());
    for (const auto& g : t.griglie) {
        const int n = UltimaRigaFilconad(g);
        righe.append(n == 0 ? QString() : QString::number(n));
        righe.append(QString::number(ColonneFilconad));
        for (int r = 1; r <= n; ++r) {
            for (const QString& cella : g[r])
                righe.append(pulito(cella));
            for (int i = 0; i < RigheVuoteDopoRiga; ++i)
                righe.append(QString());
            righe.append(marcatore());
        }
        for (int i = 0; i < RigheVuoteDopoBlocco; ++i)
            righe.append(QString());
        righe.append(marcatore());
    }
    return platform::joinCp1252Lines(righe);
}

// leggi returns the next line, or an empty string once the lines run out, and then sets corto, so
// every later step sees empty values and loops stop. numero reads an empty line as 0 and any other
// unreadable number through TestoInInteroErr, which marks t.erroreLettura.
platform::Result LeggiTracciatoFilconadBytes(const QByteArray& dati, const CatalogoCampiFilconad& c,
                                             TracciatoFilconad& t)
{
    const QStringList righe = platform::splitCp1252Lines(dati);
    qsizetype i = 0;
    bool corto = false;
    auto leggi = [&]() -> QString {
        if (i >= righe.size()) {
            corto = true;
            return {};
        }
        return righe[i++];
    };
    auto finoAlMarcatore = [&]() {
        for (int n = 0; n < MaxRigheSaltate && !corto; ++n)
            if (leggi() == marcatore())
                return;
    };
    auto numero = [&](const QString& s) {
        const QString x = s.trimmed();
        return x.isEmpty() ? 0 : base::TestoInInteroErr(x, t.erroreLettura);
    };

    // Resetting t first means no part of a previous layout or its error flag survives a read.
    t = TracciatoFilconad{};
    for (auto& g : t.griglie)
        g = GrigliaVuotaFilconad(RigheGrigliaFilconad);
    for (const auto& v : VociOpzioniFilconad()) {
        const QString s = leggi();
        // Options are read in the order they were written. The index option is clamped to 0..3,
        // and a flag is on only for exactly "1".
        t.opzioni[v.riga - 1] = v.indice ? std::clamp(numero(s), 0, 3) : (s == u"1"_s ? 1 : 0);
    }
    // Skipping to the marker instead of counting blank lines lets the padding sizes differ between
    // writer and reader.
    finoAlMarcatore();
    for (int b = 0; b < 3 && !corto; ++b) {
        // Both counts are clamped to 0..MaxTracciatiFilconad. The grid gets the n rows, the
        // heading row and the spare rows, so a header block of 14 rows becomes a 33-row grid.
        // Cells beyond ColonneFilconad are read to stay in step but dropped, and missing columns
        // stay empty.
        const int n = std::clamp(numero(leggi()), 0, MaxTracciatiFilconad);
        const int colonne = std::clamp(numero(leggi()), 0, MaxTracciatiFilconad);
        GrigliaFilconad& g = t.griglie[b];
        g = GrigliaVuotaFilconad(n + 1 + RigheLibere[b]);
        for (int r = 1; r <= n && !corto; ++r) {
            for (int k = 0; k < colonne; ++k) {
                const QString s = leggi();
                // Cleaned as the writer cleans, so a cell holding only control characters
                // does not keep a row that the next save would drop.
                if (k < ColonneFilconad)
                    g[r][k] = pulito(s);
            }
            // Each row ends at its own marker, and the block ends at the next marker after the
            // rows. With n = 0 only the block marker is skipped.
            finoAlMarcatore();
        }
        finoAlMarcatore();
    }
    // A name that starts with a known code is replaced by the catalog's current text for that
    // code. Other names stay as read. Positions are always recomputed, never taken from the file.
    for (auto& g : t.griglie) {
        for (size_t r = 1; r < g.size(); ++r) {
            const QString nome = c.nome(CodiceCampoFilconad(g[r][ColNome]));
            if (!nome.isEmpty())
                g[r][ColNome] = nome;
        }
        CalcolaPosizioniFilconad(g, t.erroreLettura);
    }
    // A short file still leaves t filled with everything read before the end. The location names
    // the line just past the last one.
    if (corto)
        return platform::Result::failure(u"File tracciato incompleto"_s,
                                         u"riga "_s + QString::number(righe.size() + 1));
    return platform::Result::success();
}

// On failure ControllaIOScrittura is also told, with code 112; its own answer is discarded and the
// write's result is returned.
platform::Result SalvaTracciatoFilconad(const QString& percorso, const TracciatoFilconad& t)
{
    platform::Result r = platform::writeWholeFile(percorso, ScriviTracciatoFilconadBytes(t));
    if (!r)
        (void)base::ControllaIOScrittura(u"SalvaIn "_s + base::NomeBaseFile(percorso), 112);
    return r;
}

// When the file cannot be opened, t is reset to empty grids before the failure is returned. When
// parsing fails, the path is put in front of the location and t keeps what was read.
platform::Result CaricaTracciatoFilconad(const QString& percorso, const CatalogoCampiFilconad& c,
                                         TracciatoFilconad& t)
{
    QFile f(platform::findExistingPath(percorso));
    const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
    if (!base::ControllaIOLettura(u"CaricaDa >>> "_s + base::NomeBaseFile(percorso), codice)) {
        t = TracciatoFilconad{};
        for (auto& g : t.griglie)
            g = GrigliaVuotaFilconad(RigheGrigliaFilconad);
        return platform::Result::failure(u"Impossibile leggere il file "_s + percorso, percorso);
    }
    platform::Result r = LeggiTracciatoFilconadBytes(f.readAll(), c, t);
    if (!r)
        r.location = percorso + u", "_s + r.location;
    return r;
}

QString NomeFileListaFilconad()
{
    // The setting may be relative to the data folder (".Archivi/").
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaParametri, u"ListaNfPfc.dat"_s));
}

// The version line, then the count (an empty line for none), then one cleaned name per line.
QByteArray ScriviListaTracciatiFilconadBytes(const QStringList& nomi)
{
    QStringList righe{QString::fromUtf16(VersioneListaFilconad),
                      nomi.isEmpty() ? QString() : QString::number(nomi.size())};
    for (const QString& n : nomi)
        righe.append(pulito(n));
    return platform::joinCp1252Lines(righe);
}

platform::Result LeggiListaTracciatiFilconadBytes(const QByteArray& dati, QStringList& nomi,
                                                  bool& erroreLettura)
{
    nomi.clear();
    const QStringList righe = platform::splitCp1252Lines(dati);
    const QString conta = righe.size() > 1 ? righe[1].trimmed() : QString();
    const int n = conta.isEmpty() ? 0 : base::TestoInInteroErr(conta, erroreLettura);
    const int disponibili = int(std::max<qsizetype>(righe.size() - 2, 0));
    const int letti = std::clamp(n, 0, std::min(MaxTracciatiFilconad, disponibili));
    for (int i = 0; i < letti; ++i)
        nomi.append(righe[2 + i].trimmed());
    if (letti < std::min(n, MaxTracciatiFilconad))
        return platform::Result::failure(u"Lista tracciati incompleta"_s,
                                         u"riga "_s + QString::number(righe.size() + 1));
    return platform::Result::success();
}

platform::Result SalvaListaTracciatiFilconad(const QStringList& nomi)
{
    platform::Result r =
        platform::writeWholeFile(NomeFileListaFilconad(), ScriviListaTracciatiFilconadBytes(nomi));
    if (!r)
        (void)base::ControllaIOScrittura(u"SalvaIn ListaParFilconad"_s, 112);
    return r;
}

// Returns a failure when the file cannot be opened, and also when the parse succeeded but the
// count was unreadable; the latter is reported through SegnalaDatiErrati as well.
platform::Result CaricaListaTracciatiFilconad(QStringList& nomi)
{
    nomi.clear();
    const QString percorso = NomeFileListaFilconad();
    QFile f(percorso);
    const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
    if (!base::ControllaIOLettura(u"CaricaDa ListaParFilconad >>> "_s + percorso, codice))
        return platform::Result::failure(u"Impossibile leggere il file "_s + percorso, percorso);
    bool errore = false;
    platform::Result r = LeggiListaTracciatiFilconadBytes(f.readAll(), nomi, errore);
    base::SegnalaDatiErrati(errore, u"ListaParFilconad"_s);
    // A count that is no number read as none: the list was read only in part.
    if (r.ok && errore)
        r = platform::Result::failure(u"Lista tracciati con dati errati"_s, percorso);
    return r;
}

// The list used when no list file is available: a single layout named "Default".
QStringList ListaTracciatiPredefinita()
{
    return {u"Default"_s};
}

// Types below PrimoTracciatoUtente are the fixed ones and have no file. The list is read afresh on
// every call, and the position is tipo - 100, so type 103 takes the third name. A missing entry,
// an unreadable list or a name that is empty, "." or ".." gives an empty path.
QString NomeFileTracciatoFilconad(int tipo)
{
    if (tipo < PrimoTracciatoUtente)
        return {};
    QStringList nomi;
    const QString percorso = NomeFileListaFilconad();
    QFile f(percorso);
    const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
    if (!base::ControllaIOLettura(u"DammiNf_Lista_TpRecordFilconad >>> "_s + percorso, codice))
        return {};
    bool errore = false;
    (void)LeggiListaTracciatiFilconadBytes(f.readAll(), nomi, errore);
    base::SegnalaDatiErrati(errore, u"Lista Tracciati Record Filconad"_s);
    const int pos = tipo - 100;
    if (pos > nomi.size())
        return {};
    // A name from the data file never leads out of the parameters folder.
    const QString nome = base::NomeFileDaPercorso(nomi[pos - 1]).trimmed();
    if (nome.isEmpty() || nome == u"."_s || nome == u".."_s)
        return {};
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaParametri, nome + u".pfc"_s));
}

// The fixed layout types 0-11; each entry starts with its number, followed by its label.
const QStringList& TipiTracciatoFissi()
{
    static const QStringList t{
        u"0    <Da definire>"_s,
        u"1    Es.  Panifici Reggio Calabria"_s,
        u"2    Es.  SMA - EuroSpin - Despar - Conad - Simply - ecc."_s,
        u"3    Es.  Tesi - L’Abbondanza - A & O - famila - ecc."_s,
        u"4    Es.  Sigma - Mercati Alimentari - ecc."_s,
        u"5    Es.  ERREGI Service - Conad (Emilia Romagna) - ecc."_s,
        u"6    Coop"_s,
        u"7    CRAI"_s,
        u"8    Come il tipo 2 ma con il Codice a Barre"_s,
        u"9    EDI - Euritmo"_s,
        u"10   Come il tipo 2 + Codice a Barre e 2 decimali sui prezzi"_s,
        u"11   Ex Tipo 0"_s,
    };
    return t;
}

// The fixed types come first, then each user layout as PrimoTracciatoUtente + i followed by its
// name, so the second name gets PrimoTracciatoUtente + 1. A failed list read is ignored, and the
// names read before the failure, if any, are still added.
void CaricaTipiTracciatoFilconad(QStringList& lista)
{
    lista = TipiTracciatoFissi();
    QStringList nomi;
    (void)CaricaListaTracciatiFilconad(nomi);
    for (qsizetype i = 0; i < nomi.size() && i < MaxTracciatiFilconad; ++i)
        lista.append(QString::number(PrimoTracciatoUtente + i) + u"  "_s + nomi[i]);
}

}  // namespace docstore
