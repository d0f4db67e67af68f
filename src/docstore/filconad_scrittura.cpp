/*
 * Turns the current document (its header record and rows) into the lines of a Filconad export file
 * and writes them to disk. There are three kinds of output: user layouts, where each grid row of a
 * ".pfc" layout names a field code whose value is formatted by FormattaCampoFilconad; built-in
 * fixed-width layouts chosen by type number; and the cooperative record. One Corsa per run carries
 * the running state from row to row: the progressive number, whether a header has gone out, the
 * current delivery-note reference and store code, the row's net price, the detail count and the
 * output lines. The Esporta functions check the type and ask for confirmation unless quiet, then
 * build the lines from stato() and pass them to ScriviFileFilconad. ExportFilconadDocument picks
 * the exporter from the document's codes and then logs the run.
 */
#include "docstore/filconad_scrittura.h"

#include "archive/trasformazioni.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/append_file.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// Every number a user layout asks for goes through this one base::FormattaNumero format (code 30).
// FormattaCampoFilconad may reformat it later, depending on the field's ArrTrasf cell.
QString numero(double x)
{
    return base::FormattaNumero(30, false, x);
}

// Day and month go through base::DueCifre and the year is left unpadded, giving the "d/m/y" text
// that type "D" fields parse back.
QString data(int g, int m, int a)
{
    return base::DueCifre(g) + u'/' + base::DueCifre(m) + u'/' + QString::number(a);
}

// Stops one character short of the end, so "0042" gives "42", "000" keeps "0" and "" stays "".
QString senzaZeriIniziali(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() - 1 && s[i] == u'0')
        ++i;
    return s.mid(i);
}

/// The value of a comma-separated default: item i, a blank when it is empty.
QString sceltaDefault(const QString& def, int i)
{
    // With "A,,C", index 1 and index 5 both give " ". The result is never empty, so
    // recordTracciato never puts the whole comma list in its place.
    const QStringList v = def.split(u',');
    const QString s = i < v.size() ? v[i] : QString();
    return s.isEmpty() ? u" "_s : s;
}

// Fixed-width encodings of the built-in layouts.

/// t trimmed, cut at w and filled up to w on the left (aDestra) or the right, in one
/// allocation: a year's export builds millions of these fields.
QString giustificato(QStringView t, int w, QChar riempi, bool aDestra)
{
    // Widths of zero or less are left to QString's own left and justify. The preallocated buffer
    // below would otherwise be built with a size that is not positive.
    t = t.trimmed();
    if (w <= 0) {
        const QString s = t.toString();
        return aDestra ? s.left(w).rightJustified(w, riempi) : s.left(w).leftJustified(w, riempi);
    }
    // The cut keeps the leading characters even for right alignment: "ABCDEFG" at width 3 gives
    // "ABC".
    if (t.size() > w)
        t = t.first(w);
    QString out(w, riempi);
    // Right alignment copies the text into the tail of the filled buffer: "42" at width 5 with '0'
    // gives "00042".
    std::copy(t.begin(), t.end(), out.begin() + (aDestra ? w - t.size() : 0));
    return out;
}

QString R(const QString& s, int w)
{
    return giustificato(s, w, u' ', true);
}
QString L(const QString& s, int w)
{
    return giustificato(s, w, u' ', false);
}
QString Zgrezzo(const QString& s, int w)
{
    return giustificato(s, w, u'0', true);
}
// Points and spaces are removed inside the text too, so "1.234 5" at width 8 gives "00012345". Any
// sign or comma is kept.
QString Z(const QString& s, int w)
{
    // Trimmed, without points and spaces, then as Zgrezzo.
    QVarLengthArray<QChar, 64> c;
    for (const QChar ch : QStringView(s).trimmed())
        if (ch != u'.' && ch != u' ')
            c.append(ch);
    return giustificato(QStringView(c.constData(), c.size()), w, u'0', true);
}
QString B(int n)
{
    return QString(n, u' ');
}
// The formatted number loses its commas and, inside Z, its points. A text such as "1.234,50"
// therefore becomes "000123450" at width 9, with the decimals as implied digits.
QString centesimi(double x, int w)
{
    return Z(base::FormattaNumero(12, false, x).remove(u','), w);
}
QString millesimi(double x, int w)
{
    return Z(base::FormattaNumero(15, false, x).remove(u','), w);
}
// The last character of format 27's text is dropped before the separators are removed.
QString centomillesimi(double x, int w)
{
    QString s = base::FormattaNumero(27, false, x);
    s.chop(1);
    return Z(s.remove(u','), w);
}

// Used only as a reserve size for the record strings. It sets no limit on their length.
constexpr int LunghezzaRecordFisso = 128;

/// s.contains("N.", Qt::CaseInsensitive) without the general search: only 'N' and 'n' fold
/// to 'n'.
bool contieneNPunto(const QString& s)
{
    const QChar* c = s.constData();
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if ((c[i] == u'N' || c[i] == u'n') && c[i + 1] == u'.')
            return true;
    return false;
}

/// State of one export run.
struct Corsa {
    // The three references bind the testata, rows and context given to the constructor, so a Corsa
    // must not outlive them.
    const Rec_TestFatt2v& t;
    const RigheDoc& righe;
    const ContestoFilconad& c;
    QString fornitore;
    QString cooperativa;
    // Starts at 0 and goes up with each header record, so the first header is number 1. Code 382
    // can replace it with the number c.leggiNumero returns, and later headers count on from that.
    qint32 progressivo = 0;
    // Set by the first header of the run. Before the first detail row, a header is written only
    // when none has gone out yet.
    bool testataScritta = false;
    // Makes code 382 ask for the number at most once per run.
    bool numeroChiesto = false;
    QString ddtNumero;
    QString ddtData;
    // Starts as the document's RISPOSTE3[5]. A reference with "PV" in its date part replaces it.
    QString codicePV;
    double prezzoNetto = 0;
    int rigaDettaglio = 0;
    // Collects bad or refused widths met while writing.
    bool erroreLettura = false;
    // The output records in the order they were written, one string each.
    QStringList uscita;

    Corsa(const Rec_TestFatt2v& testata, const RigheDoc& r, const ContestoFilconad& ctx)
        : t(testata), righe(r), c(ctx), codicePV(testata.RISPOSTE3[5])
    {
    }

    // Gives an empty text when the context has no article-field callback.
    [[nodiscard]] QString articolo(const QString& codice, int campo) const
    {
        return c.campoArticolo ? c.campoArticolo(codice, campo).trimmed() : QString();
    }
    [[nodiscard]] QString pezziConfezione(const ARTC& r) const
    {
        const QString s = articolo(r.REC.CodArt, 42);
        return s.isEmpty() ? u"0001"_s : s;
    }
    // Reads prezzoNetto, so calcolaPrezzoNetto must already have run for this row. Both loops call
    // it right before the row's record.
    [[nodiscard]] bool prezzoZeroOOmaggio(const ARTC& r) const
    {
        return base::ValoreNullo(prezzoNetto) || RigaOmaggio(r, c.totali.OmaggiOk);
    }

    // The price is multiplied by FattoreSconti of the three discounts. When the totals say prices
    // include VAT, it is divided by the row's VAT factor, then rounded by base::ArrotondaTipo type
    // 15.
    void calcolaPrezzoNetto(const ARTC& r)
    {
        const Rec_DettFatt2v& d = r.REC;
        double x = d.PRZ * FattoreSconti(d.SC_3, d.SC2, d.SC1);
        if (c.totali.PrezziIvaInclusa)
            x /= base::FattoreIva(d.IVA3);
        prezzoNetto = base::ArrotondaTipo(15, false, x);
    }

    /// Takes a delivery-note reference from the row's description; false when none. With
    /// azzera every row starts from an empty reference, so a record written for a row that is
    /// not one (and the closing totals) leaves fields 305 and 306 to their default.
    bool riferimento(const ARTC& r, bool soloCifre, bool azzera)
    {
        if (azzera) {
            ddtNumero.clear();
            ddtData.clear();
        }
        // Most rows are articles: only a text holding "N." or the reference prefix can be one.
        const QString& prefisso = base::impostazioni().PrefissoRiferimentoDdt;
        const QString& dscr = r.REC.DSCR;
        // This cheap test keeps most article rows away from the full parse in
        // base::EstraiRiferimentoDdt.
        if (!contieneNPunto(dscr) &&
            (prefisso.isEmpty() || !dscr.contains(prefisso, Qt::CaseInsensitive)))
            return false;
        // The parse works on copies, so a row that fails it leaves ddtNumero and ddtData as they
        // were (already empty when azzera).
        QString n = ddtNumero;
        QString d = ddtData;
        if (!base::EstraiRiferimentoDdt(dscr, soloCifre, azzera, n, d))
            return false;
        ddtNumero = n.trimmed();
        ddtData = d.trimmed();
        // "03/02/2024 PV 77" gives codicePV "77", cut to 30 characters. A reference without "PV"
        // puts the document's RISPOSTE3[5] back.
        const QString maiuscola = ddtData.toUpper();
        const qsizetype pv = maiuscola.indexOf(u"PV"_s);
        codicePV = pv >= 0 ? maiuscola.mid(pv + 2).trimmed().left(30) : t.RISPOSTE3[5];
        return true;
    }

    // Rows with a zero quantity are skipped only when FilconadSaltaQtaZero is set. Both loops test
    // for a reference first, so a reference row is never skipped.
    [[nodiscard]] bool saltaRiga(const ARTC& r) const
    {
        return c.parametri.FilconadSaltaQtaZero && base::ValoreNullo(r.REC.QTA1);
    }

    // User layouts.
    QString valoreTestata(int codice, const RigaFilconad& campo, const QString& tipo);
    QString valoreDettaglio(int codice, const RigaFilconad& campo, const ARTC& r);
    void recordTracciato(const TracciatoFilconad& tr, RecordFilconad rec, const ARTC* r);

    // Built-in layouts.
    [[nodiscard]] QString testataFissa(int tipo) const;
    [[nodiscard]] QString dettaglioFisso(int tipo, const ARTC& r) const;
    [[nodiscard]] QString recordCoop(const ARTC& r) const;
    // Texts of 7 or more characters, or with a '/', go through base::DataInAAMMGG. A shorter text
    // such as "240203" is kept as it is, without points and spaces, and cut to 6.
    [[nodiscard]] QString dataDdtAAMMGG() const
    {
        QString d = ddtData;
        if (d.size() >= 7 || d.contains(u'/'))
            d = base::DataInAAMMGG(d);
        d.remove(u'.');
        d.remove(u' ');
        return d.left(6);
    }
    // The document's number text, trimmed, loses its leading zeros: "000123" gives "123".
    [[nodiscard]] QString numeroDoc() const
    {
        return senzaZeriIniziali(TestoNumFattura(t, c.NumerazioneAlfaOk).trimmed());
    }
    // Only the last two digits of the year are used: 3 Feb 2024 gives "240203".
    [[nodiscard]] QString dataDocAAMMGG() const
    {
        return base::DueCifre(t.DAA % 100) + base::DueCifre(t.DMM) + base::DueCifre(t.DGG);
    }
};

// Gives the value of a header-side code (300 and up). An empty result lets recordTracciato use the
// row's default cell.
QString Corsa::valoreTestata(int codice, const RigaFilconad& campo, const QString& tipo)
{
    const bool defaultVuoto = campo[ColDefault].trimmed().isEmpty();
    // Codes 321-336 are four groups of four (rate, VAT text, taxable, tax), one per VAT slot: 325
    // gives slot 1 and 336 gives slot 3.
    const int slot = codice >= 321 && codice <= 336 ? (codice - 321) / 4 : 0;
    switch (codice) {
        case 301:
            // "01" only when the default cell is blank. Otherwise the empty value lets the default
            // be written.
            return defaultVuoto ? u"01"_s : QString();
        case 302:
            return numero(progressivo);
        case 303:
            // A type "N" field gets the number itself; any other type gets the text without
            // leading zeros.
            return tipo == u"N"_s ? numero(t.NUM_FATT) : numeroDoc();
        case 304:
            return data(t.DGG, t.DMM, t.DAA);
        case 305:
            return ddtNumero;
        case 306:
            return ddtData;
        case 307:
            return fornitore;
        case 309:
            return t.RISPOSTE3[26];
        case 310:
            return cooperativa;
        case 311:
            return codicePV;
        case 313: {
            // Index 0 for a credit note, 1 for document types 1 and 5, otherwise 2, looked up in
            // the default's comma list.
            const int i = t.NotaCreditoOk ? 0 : (c.tipoDoc == 1 || c.tipoDoc == 5 ? 1 : 2);
            return sceltaDefault(campo[ColDefault], i);
        }
        case 314:
            return defaultVuoto ? u"EUR"_s : QString();
        case 316:
            return numero(t.TOT_FATTURA);
        case 317:
            return numero(t.TOT_IMPONIBILE);
        case 318:
            return numero(t.TOT_IMPOSTA);
        case 319:
            return numero(t.TOT_SCONTOF);
        case 320:
            return numero(t.TOT_NON_SOGG);
        case 321:
        case 325:
        case 329:
        case 333:
            return numero(t.ALQ_IVA[slot]);
        case 322:
        case 326:
        case 330:
        case 334:
            return TestoIvaRiga(t.ALQ_IVA[slot], c.opzioneNaturaIva);
        case 323:
        case 327:
        case 331:
        case 335:
            return numero(t.TOTALI_IMP[slot]);
        case 324:
        case 328:
        case 332:
        case 336:
            // ImpostaAliquotaArr counts slots from 1, so it gets slot + 1.
            return numero(ImpostaAliquotaArr(t, c.totali, slot + 1));
        case 337: {
            const double divisore = t.TOT_IMPONIBILE + t.TOT_SCONTOF;
            // Discount as a percentage of taxable plus discount: 20 on 180 gives 10. It is 0 when
            // the sum is zero.
            return numero(divisore == 0 ? 0 : t.TOT_SCONTOF / divisore * 100);
        }
        case 338:
            return numero(SommaColliRighe(righe));
        case 339:
            return numero(t.TOT_IMPONIBILE + t.TOT_SCONTOF + t.TOT_NON_SOGG - t.SPEBOLLI +
                          t.TotaleAcconti);
        case 340:
            return numero(t.TOT_IMPONIBILE + t.TOT_NON_SOGG - t.SPEBOLLI + t.TotaleAcconti);
        case 341:
            return numero(t.TotaleMerce);
        case 342:
            return numero(t.TotalePeso);
        case 343:
            return numero(SommaQtaRighe(righe));
        case 344:
            return numero(t.TotaleAcconti);
        case 345:
            return numero(t.TotaleOmaggio);
        case 346:
            return numero(TotaleDocConIva(t));
        case 347:
            return numero(t.TOT_IMPONIBILE + t.TOT_NON_SOGG - t.SPEBOLLI + t.TotaleAcconti +
                          t.TOT_IMPOSTA);
        case 348:
            return numero(t.TOT_FATTURA - t.TOT_NON_SOGG);
        case 382:
            // Passes the current progressive as the number to use when nothing else is given.
            // Later 382 fields of the run reuse whatever came back.
            if (!numeroChiesto) {
                numeroChiesto = true;
                if (c.leggiNumero)
                    progressivo = c.leggiNumero(progressivo);
            }
            return numero(progressivo);
        case 383:
            return data(t.RgG, t.RgM, t.RgA);
        case 384:
            return t.DestFattNom1;
        case 385:
            return t.DestFattNom2;
        case 386:
            return t.DestFattInd;
        case 387:
            return t.Cap + u' ' + t.DestFattCit + u' ' + t.Prov;
        case 388:
            return t.Cap;
        case 389:
            return t.DestFattCit;
        case 390:
            return t.Prov;
        case 391:
            return t.DestMercNom;
        case 392:
            return t.DestMercInd;
        case 393:
            return t.DestMercCit;
        case 394:
            return t.NomeDoc;
        case 395:
            return t.PartitaIva;
        case 396:
            return t.CodiceFisc;
        default:
            // Codes 349-381 map to RISPOSTE3[0..32], so 349 is index 0.
            if (codice >= 349 && codice <= 381)
                return t.RISPOSTE3[codice - 349];
            return {};
    }
}

// Gives the value of a detail code (0-299) for row r. It runs after calcolaPrezzoNetto for r, as
// the price codes need.
QString Corsa::valoreDettaglio(int codice, const RigaFilconad& campo, const ARTC& r)
{
    const Rec_DettFatt2v& d = r.REC;
    const QString def = campo[ColDefault];
    const bool omaggio = prezzoZeroOOmaggio(r);
    switch (codice) {
        case 1:
            // As with 301, "02" is given only when no default is set.
            return def.trimmed().isEmpty() ? u"02"_s : QString();
        case 2:
            return numero(progressivo);
        case 3:
            return base::CodiceSenzaSuffisso(d.CodArt);
        case 4:
            return d.DSCR;
        case 5:
            return d.UM3;
        case 6:
            return numero(d.QTA1);
        case 7:
            return numero(prezzoNetto);
        case 8:
            return numero(d.QTA1 * prezzoNetto);
        case 9:
            return articolo(d.CodArt, 42);
        case 10:
            // The default's first item is used for rows with a zero VAT rate, the second for the
            // rest.
            return sceltaDefault(def, base::AliquotaIva(d.IVA3) == 0 ? 0 : 1);
        case 11:
            return numero(base::AliquotaIva(d.IVA3));
        case 12:
            // Index 0 for a credit note, 1 for a gift or zero-price row, 2 otherwise.
            return sceltaDefault(def, t.NotaCreditoOk ? 0 : (omaggio ? 1 : 2));
        case 13:
            return sceltaDefault(def, omaggio ? 0 : 1);
        case 14:
            // The document number, given with the same rule as header code 303, using this row's
            // type cell.
            return valoreTestata(303, campo, campo[ColTipo].trimmed().toUpper());
        case 21:
            return sceltaDefault(def, t.NotaCreditoOk ? 0 : 1);
        case 22:
            return numero(d.PRZ);
        case 23:
            return data(t.DGG, t.DMM, t.DAA);
        case 24:
            return articolo(d.CodArt, 2);
        case 25:
            return articolo(d.CodArt, 14);
        case 33:
            return numero(d.Ncolli);
        case 39:
            return articolo(d.CodArt, 79);
        case 40:
            return articolo(d.CodArt, 48);
        case 41:
            return articolo(d.CodArt, 50);
        case 42:
            return articolo(d.CodArt, 51);
        case 43:
            return articolo(d.CodArt, 53);
        case 44:
            return articolo(d.CodArt, 56);
        case 45:
            return articolo(d.CodArt, 63);
        case 46:
            return articolo(d.CodArt, 82);
        case 47:
            // Index 0 when the quantity is negative or the document is a credit note, 1 otherwise.
            return sceltaDefault(def, d.QTA1 < 0 || t.NotaCreditoOk ? 0 : 1);
        case 48:
            return numero(std::abs(d.QTA1));
        case 55:
            return numero(rigaDettaglio);
        default:
            // Codes 26-31 map to ColAgg2[0..5], 34-38 to article fields 6-10, and 49-54 to
            // ColAgg2[6..11].
            if (codice >= 26 && codice <= 31)
                return d.ColAgg2[codice - 26];
            if (codice >= 34 && codice <= 38)
                return articolo(d.CodArt, codice - 28);
            if (codice >= 49 && codice <= 54)
                return d.ColAgg2[codice - 43];
            return {};
    }
}

// Codes whose value already comes from sceltaDefault. For these the raw comma list is never
// written in place of an empty value.
bool senzaDefault(int codice)
{
    return codice == 313 || codice == 12 || codice == 13 || codice == 21 || codice == 47;
}

// Builds one record of layout tr. A header record moves the progressive on even when the layout
// does not use headers.
void Corsa::recordTracciato(const TracciatoFilconad& tr, RecordFilconad rec, const ARTC* r)
{
    if (rec == RecordFilconad::Testata) {
        ++progressivo;
        testataScritta = true;
    }
    if (!tr.usa(rec))
        return;
    const GrigliaFilconad& g = tr.griglia(rec);
    // Rows after the last one with a width are ignored. Blank-width rows before it format to
    // nothing and add no characters.
    const int n = UltimaRigaFilconad(g);
    if (n == 0)
        return;
    QString riga;
    riga.reserve(LunghezzaRecordFisso);
    int fine = 0;
    for (int i = 1; i <= n; ++i) {
        const RigaFilconad& campo = g[i];
        // A field that would end past the longest record is refused, as its positions are.
        const int w = LarghezzaCampoFilconad(campo[ColLunghezza], erroreLettura);
        // Comparing against the room that is left avoids an overflowing sum. With 9990 already
        // used, a width of 20 is refused.
        const bool rifiutato = w > MaxLunghezzaRecordFilconad - fine;
        erroreLettura |= rifiutato;
        if (!rifiutato)
            fine += w;
        const int codice = CodiceCampoFilconad(campo[ColNome]);
        const QString tipo = campo[ColTipo].trimmed().toUpper();
        QString valore;
        // Codes 300 and up are header values in any of the three grids. Detail codes get a value
        // only when a row is given, so in header and totals records they fall back to the default.
        // A name that is not a code (-1) gets only the default.
        if (codice >= 300)
            valore = valoreTestata(codice, campo, tipo);
        else if (codice >= 0 && r)
            valore = valoreDettaglio(codice, campo, *r);
        if (valore.isEmpty() && !senzaDefault(codice))
            valore = campo[ColDefault];
        // A refused field's value is still worked out, so a refused 382 still asks for the number.
        // It then adds nothing to the record.
        if (rifiutato)
            continue;
        riga += FormattaCampoFilconad(valore, campo[ColLunghezza], campo[ColTipo], campo[ColRiempi],
                                      campo[ColAllinea], campo[ColArrTrasf], campo[ColPrefisso],
                                      campo[ColSuffisso], tr.opzioni[OpzTrasformaNumerici],
                                      erroreLettura);
    }
    // Adds one line for each record reached here, even when every field formatted to nothing.
    uscita.append(riga);
}

// With two-digit date parts the common start is 31 characters. Each type's part adds 97 more,
// except type 3, which adds 69.
QString Corsa::testataFissa(int tipo) const
{
    const QString ddtN = ddtNumero.isEmpty() ? B(6) : Z(ddtNumero, 6);
    // The date is blank only when both number and date are empty. A number without a date gives
    // the date field as dataDdtAAMMGG returns it.
    const QString ddtD = ddtNumero.isEmpty() && ddtData.isEmpty() ? B(6) : R(dataDdtAAMMGG(), 6);
    QString s;
    s.reserve(LunghezzaRecordFisso);
    // Type 7 leaves the progressive blank.
    s += u"01"_s + (tipo == 7 ? B(5) : Z(QString::number(progressivo), 5)) + Z(numeroDoc(), 6) +
         dataDocAAMMGG() + ddtN + ddtD;
    const QString lettera = t.NotaCreditoOk ? u"N"_s : u"F"_s;
    const QString totale = centesimi(t.TOT_FATTURA, 13);
    const QString cliente = t.RISPOSTE3[26];
    switch (tipo) {
        case 1:
            s += B(9) + R(fornitore, 6) + B(1) + R(cliente, 6) + B(24) + R(codicePV, 15) + B(1) +
                 lettera + u"EUR"_s + B(18) + totale;
            break;
        case 2:
        case 4:
        case 8:
        case 10:
            s += R(fornitore, 15) + B(1) + R(cliente, 15) + R(cooperativa, 15) + R(codicePV, 15) +
                 B(1) + lettera + u"EUR"_s + B(31);
            break;
        case 3:
            s += R(fornitore, 15) + B(31) + R(codicePV, 15) + B(8);
            break;
        case 5:
            s += B(46) + R(codicePV, 15) + B(2) + u"EUR"_s + B(31);
            break;
        case 7:
            s += B(55) + Zgrezzo(codicePV, 6) + B(36);
            break;
        default:
            s += B(9) + R(fornitore, 6) + B(13) + lettera + B(21) + R(cliente, 11) + B(23) + totale;
            break;
    }
    return s;
}

// Types 2, 5, 8 and 10 write the quantity without its sign and show a negative quantity or credit
// note by a "1" flag near the end. The record comes to 128 characters, or 100 for types 3 and 4.
QString Corsa::dettaglioFisso(int tipo, const ARTC& r) const
{
    const Rec_DettFatt2v& d = r.REC;
    const bool gruppo2 = tipo == 2 || tipo == 5 || tipo == 8 || tipo == 10;
    const bool omaggio = prezzoZeroOOmaggio(r);
    const double aliquota = base::AliquotaIva(d.IVA3);
    QString s;
    s.reserve(LunghezzaRecordFisso);
    s += u"02"_s + (tipo == 7 ? B(5) : Z(QString::number(progressivo), 5));
    switch (tipo) {
        case 1:
            s += Zgrezzo(d.CodArt, 15);
            break;
        case 2:
        case 5:
            s += R(base::CodiceSenzaSuffisso(d.CodArt), 15);
            break;
        case 8:
        case 10:
            s += R(articolo(d.CodArt, 2), 15);
            break;
        case 3:
        case 7:
            s += L(d.CodArt, 15);
            break;
        default:
            s += R(d.CodArt, 15);
            break;
    }
    s += L(d.DSCR, 30);
    // Only type 7 left-aligns the unit of measure.
    s += tipo == 7 ? L(d.UM3, 2) : R(d.UM3, 2);
    const double qta = gruppo2 ? std::abs(d.QTA1) : d.QTA1;
    s += centesimi(qta, 7);
    // Types 4 and 10 write the price through centesimi; the others through millesimi.
    const bool prezzoCentesimi = tipo == 10 || tipo == 4;
    s += prezzoCentesimi ? centesimi(prezzoNetto, 9) : millesimi(prezzoNetto, 9);
    const double importo = qta * prezzoNetto;
    const bool importoCentesimi = tipo == 1 || tipo == 10 || tipo == 3 || tipo == 7;
    s += importoCentesimi ? centesimi(importo, 9) : millesimi(importo, 9);
    if (tipo == 7) {
        // A missing field writes one piece, not the "000" a cut "0001" would leave.
        const QString pezzi = articolo(d.CodArt, 42);
        s += B(1) + Z(pezzi.isEmpty() ? u"1"_s : pezzi, 3) + B(1) +
             Z(base::FormattaNumero(c.TipoArrAliquotaIva, true, aliquota), 2);
    } else {
        // Only the integer part of the rate is written, with a " " flag; a zero rate gives the
        // flag "1" and "00". So 22 gives "0000 22" and 0 gives "0000100".
        const QString aliquotaIntera =
            aliquota == 0 ? QString() : QString::number(qint64(std::trunc(aliquota)));
        s += u"0000"_s + (aliquota != 0 ? u" "_s : u"1"_s) + Z(aliquotaIntera, 2);
    }
    s += B(1);
    // Type 7 marks gifts through RigaOmaggio alone, while the other types also treat a zero net
    // price as a gift.
    if (tipo == 3)
        s += t.NotaCreditoOk ? u"R"_s : u" "_s;
    else if (tipo == 7)
        s += t.NotaCreditoOk ? u"2"_s : (RigaOmaggio(r, c.totali.OmaggiOk) ? u"6"_s : u"1"_s);
    else if (gruppo2 || tipo == 4)
        s += omaggio ? u"6"_s : u"1"_s;
    else
        s += omaggio ? u"2"_s : u"1"_s;
    if (gruppo2)
        s += B(17) + (d.QTA1 < 0 || t.NotaCreditoOk ? u"1"_s : u" "_s) + B(22);
    else if (tipo == 3 || tipo == 4)
        s += B(12);
    else
        s += B(40);
    return s;
}

// Builds the 128-character cooperative record for one row. Reference values carry over from
// earlier rows because this loop does not reset them.
QString Corsa::recordCoop(const ARTC& r) const
{
    const Rec_DettFatt2v& d = r.REC;
    QString pv = codicePV.trimmed();
    // A 6-character store code gets "01" appended to fill the 8-character field.
    if (pv.size() == 6)
        pv += u"01"_s;
    QString codice = d.CodArt;
    codice.remove(u'.');
    codice.remove(u' ');
    // Points and spaces are removed from the article code before it goes into its 6-character
    // field, where R keeps the first 6. The document kind is "36" for a credit note, "01"
    // otherwise.
    return R(fornitore, 6) + Zgrezzo(dataDocAAMMGG(), 6) + Zgrezzo(numeroDoc(), 6) +
           Zgrezzo(dataDdtAAMMGG(), 6) + Zgrezzo(ddtNumero, 5) + R(pv, 8) +
           (t.NotaCreditoOk ? u"36"_s : u"01"_s) + R(codice, 6) + centesimi(d.QTA1, 7) +
           Z(pezziConfezione(r), 4) + centomillesimi(prezzoNetto, 9) + L(d.DSCR, 30) + u"1"_s +
           B(32);
}

// Asks the question with the file name in double quotes and returns the user's answer.
bool confermaFile(const QString& domanda, const QString& file)
{
    return base::Domanda(domanda + u'"' + file + u'"');
}

// The end message is shown only after a successful write, and only when not quiet.
platform::Result scrivi(const QString& file, const QStringList& righe, bool unico, bool quiet)
{
    platform::Result r = ScriviFileFilconad(file, righe, unico);
    if (r && !quiet)
        base::MostraMessaggio(u"Fine scrittura su file"_s);
    return r;
}

}  // namespace

// Takes a snapshot of the current document settings and totals parameters. The two callbacks look
// up article fields and the service number when they are called, not when this snapshot is made.
ContestoFilconad ContestoFilconadCorrente(const ParametriFilconad& p)
{
    const StatoDocumenti& s = stato();
    ContestoFilconad c;
    c.parametri = p;
    c.tipoDoc = s.TipoDocCorrente;
    c.NumerazioneAlfaOk = s.ParametriDoc.NumerazioneAlfaOk;
    c.opzioneNaturaIva = s.impostazioni.opzioneNaturaIva;
    c.TipoArrAliquotaIva = TipoArrPercIva;
    c.totali = ParametriTotaliCorrenti();
    c.campoArticolo = [](const QString& codice, int campo) {
        return CampoArticoloDaCodice(codice, campo);
    };
    c.leggiNumero = [](int predefinito) {
        const auto& leggi = serviziFilconad().LeggiNumero;
        // With no LeggiNumero service set, the run keeps its own progressive.
        return leggi ? leggi(u"Filconad"_s, u"Numero Progressivo"_s, predefinito) : predefinito;
    };
    return c;
}

// Formats one value into a field of the given width. Type "N" numbers are reformatted and
// transformed, type "D" dates are rebuilt, and other text goes through archive::TrasformaTesto.
// Prefix and suffix are then added and the result aligned.
QString FormattaCampoFilconad(const QString& valore, const QString& larghezza,
                              const QString& tipoDato, const QString& riempi,
                              const QString& allinea, const QString& arrTrasf,
                              const QString& prefisso, const QString& suffisso,
                              int trasformaNumerici, bool& erroreLettura)
{
    const int w = LarghezzaCampoFilconad(larghezza, erroreLettura);
    // A blank or bad width makes the field add nothing to the record.
    if (w <= 0)
        return {};
    const QString tipo = tipoDato.trimmed().toUpper();
    // A "NO" field writes w blanks whatever the value.
    if (tipo == u"NO"_s)
        return QString(w, u' ');
    const QString arr = arrTrasf.trimmed();
    bool arrOk = false;
    // A non-numeric ArrTrasf cell picks no numeric or date form, and gives 0 for text.
    const int n = arr.toInt(&arrOk);
    QString v = valore;
    if (tipo == u"N"_s) {
        // ArrTrasf 1-8 picks a base::RiformattaNumeroOVuoto format; 5 and 7 also drop its last
        // character. Empty values are not reformatted.
        if (!arr.isEmpty() && !v.trimmed().isEmpty()) {
            int codice = -1;
            bool togliUltimo = false;
            switch (arrOk ? n : -1) {
                case 1:
                    codice = 22;
                    break;
                case 2:
                    codice = 12;
                    break;
                case 3:
                    codice = 15;
                    break;
                case 4:
                    codice = 18;
                    break;
                case 5:
                    togliUltimo = true;
                    codice = 27;
                    break;
                case 6:
                    codice = 27;
                    break;
                case 7:
                    togliUltimo = true;
                    codice = 31;
                    break;
                case 8:
                    codice = 31;
                    break;
                default:
                    break;
            }
            if (codice >= 0) {
                v = base::RiformattaNumeroOVuoto(v, codice);
                if (togliUltimo)
                    v.chop(1);
            }
        }
        // For "1.234,50": option 1 gives "1234,50", option 2 "1234.50", option 3 "123450". Option
        // 0 leaves the text alone.
        if (trasformaNumerici >= 1 && trasformaNumerici <= 3) {
            v.remove(u' ');
            v.remove(u'.');
            if (trasformaNumerici == 2)
                v.replace(u',', u'.');
            else if (trasformaNumerici == 3)
                v.remove(u',');
        }
    } else if (tipo == u"D"_s) {
        // Empty dates are left empty, so the default or padding decides the field.
        if (!v.trimmed().isEmpty()) {
            int g = 0, m = 0, a = 0;
            // A reference's date part may go on with a store code ("03/02/2024 PV 77"): the
            // date is its first word.
            const QString data = v.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
            // The reader takes 31/02 as day 31 of month 2: a date that does not exist is
            // an error too.
            if (!base::TestoInData(data, g, m, a) || m < 1 || m > 12 || g < 1 ||
                g > base::GiorniMese(m, a)) {
                v = u"**Errore**"_s;
            } else {
                // The first Riempi character is the date separator. 3 Feb 2024 with ArrTrasf 7 and
                // "-" gives "2024-02-03"; ArrTrasf 2 with Riempi empty gives "030224".
                const QString s = riempi.isEmpty() ? QString() : QString(riempi[0]);
                const QString gg = base::DueCifre(g);
                const QString mm = base::DueCifre(m);
                const QString aa = base::DueCifre(a % 100);
                const QString aaaa = QString::number(a).rightJustified(4, u'0');
                switch (arrOk ? n : -1) {
                    case 2:
                        v = gg + s + mm + s + aa;
                        break;
                    case 3:
                        v = gg + s + mm + s + aaaa;
                        break;
                    case 4:
                        v = mm + s + gg + s + aa;
                        break;
                    case 5:
                        v = mm + s + gg + s + aaaa;
                        break;
                    case 6:
                        v = aa + s + mm + s + gg;
                        break;
                    case 7:
                        v = aaaa + s + mm + s + gg;
                        break;
                    case 8:
                        v = aa + s + gg + s + mm;
                        break;
                    case 9:
                        v = aaaa + s + gg + s + mm;
                        break;
                    // Any other ArrTrasf keeps the date text as typed, trimmed.
                    default:
                        v = v.trimmed();
                        break;
                }
            }
        }
    } else {
        v = archive::TrasformaTesto(v, arrOk ? n : 0);
    }
    // Cuts prefix, value and suffix together to w, so the suffix is lost first.
    v = (prefisso + v + suffisso).left(w);
    const QString al = allinea.trimmed();
    // Alignment 1, 2 and 3 map to AllineaTesto modes 3, 2 and 1, padded with Riempi's first
    // character or a blank. Any other non-empty code keeps the text at its own length.
    if (!al.isEmpty() && v.size() < w) {
        const QChar fill = riempi.isEmpty() ? u' ' : riempi[0];
        if (al == u"1"_s)
            return base::AllineaTesto(v, w, fill, 3);
        if (al == u"2"_s)
            return base::AllineaTesto(v, w, fill, 2);
        if (al == u"3"_s)
            return base::AllineaTesto(v, w, fill, 1);
        return v;
    }
    // With no alignment code, or a text already w long, the text is trimmed and right-justified
    // with blanks: "ab" at width 5 gives "   ab".
    return v.trimmed().left(w).rightJustified(w, u' ');
}

// Returns the supplier and cooperative codes and the layout type for a document. They come from
// the document's answers 27 and 28 when each document has its own codes, otherwise from the
// parameters.
CodiciFilconad CodiciFilconadDoc(const Rec_TestFatt2v& t, const ParametriFilconad& p)
{
    CodiciFilconad c;
    QString codici;
    if (p.PiuCodiciFornitore) {
        codici = t.RISPOSTE3[27];
        const QString tipo = t.RISPOSTE3[28].trimmed();
        // A blank type answer gives type 0.
        c.tipo = tipo.isEmpty() ? 0 : base::TestoInInteroMsg(tipo);
    } else {
        codici = p.CodiceFornitoreGdo;
        c.tipo = p.TipoTracciatoFilconad;
    }
    // "123|45" gives supplier "123" and cooperative "45"; a missing part gives an empty code.
    const QStringList v = codici.split(u'|');
    c.fornitore = v.value(0).trimmed();
    c.cooperativa = v.value(1).trimmed();
    return c;
}

// A reference row writes a header carrying its number and date, and no detail. A normal row writes
// a header first if none has gone out, then its detail. A totals record closes the run.
QStringList RigheFilconadTracciato(const Rec_TestFatt2v& t, const RigheDoc& righe,
                                   const ContestoFilconad& c, const TracciatoFilconad& tracciato,
                                   const QString& codiceFornitore, const QString& codiceCooperativa)
{
    Corsa k(t, righe, c);
    k.fornitore = codiceFornitore;
    k.cooperativa = codiceCooperativa;
    // With the alphanumeric delivery-note option set, references are not limited to digits.
    const bool alfa = tracciato.opzioni[OpzDdtAlfanumerico] != 0;
    for (const ARTC& r : righe) {
        if (k.riferimento(r, !alfa, true)) {
            k.recordTracciato(tracciato, RecordFilconad::Testata, nullptr);
            continue;
        }
        if (k.saltaRiga(r))
            continue;
        // When the layout does not use headers none is counted here, so details carry progressive
        // 0 unless a reference header came first.
        if (!k.testataScritta && tracciato.usa(RecordFilconad::Testata)) {
            // Clears any reference so the opening header has none.
            k.ddtNumero.clear();
            k.ddtData.clear();
            k.recordTracciato(tracciato, RecordFilconad::Testata, nullptr);
        }
        k.calcolaPrezzoNetto(r);
        // Counts the details written, from 1, for code 55.
        ++k.rigaDettaglio;
        k.recordTracciato(tracciato, RecordFilconad::Dettaglio, &r);
    }
    // The totals record has no row, so detail codes in it give only their defaults.
    k.recordTracciato(tracciato, RecordFilconad::Totali, nullptr);
    return k.uscita;
}

QStringList RigheFilconadFisso(const Rec_TestFatt2v& t, const RigheDoc& righe,
                               const ContestoFilconad& c, int tipo, const QString& codiceFornitore,
                               const QString& codiceCooperativa)
{
    // Types 6 and 9, and those outside 1-11, give no lines. Fixed layouts have no totals record.
    if (tipo < 1 || tipo > 11 || tipo == 6 || tipo == 9)
        return {};
    Corsa k(t, righe, c);
    k.fornitore = codiceFornitore;
    k.cooperativa = codiceCooperativa;
    for (const ARTC& r : righe) {
        if (k.riferimento(r, true, true)) {
            ++k.progressivo;
            k.testataScritta = true;
            k.uscita.append(k.testataFissa(tipo));
            continue;
        }
        if (k.saltaRiga(r))
            continue;
        if (!k.testataScritta) {
            ++k.progressivo;
            k.testataScritta = true;
            k.uscita.append(k.testataFissa(tipo));
        }
        k.calcolaPrezzoNetto(r);
        k.uscita.append(k.dettaglioFisso(tipo, r));
    }
    return k.uscita;
}

// Writes one record per non-skipped row, with no header. Because references are not reset, each
// one applies to the rows after it until the next.
QStringList RigheFilconadCoop(const Rec_TestFatt2v& t, const RigheDoc& righe,
                              const ContestoFilconad& c, const QString& codiceFornitore)
{
    Corsa k(t, righe, c);
    k.fornitore = codiceFornitore;
    for (const ARTC& r : righe) {
        if (k.riferimento(r, true, false))
            continue;
        if (k.saltaRiga(r))
            continue;
        k.calcolaPrezzoNetto(r);
        k.uscita.append(k.recordCoop(r));
    }
    return k.uscita;
}

/// Writes of an export file before "Scrittura su" is shown.
constexpr int TentativiFileFilconad = 3;

// Joins the lines as Windows-1252 text. It appends with sync when unico, otherwise rewrites the
// file whole. A write is tried up to three times, waiting 0.12 s and then 0.24 s, and only the
// last failure is shown and returned.
platform::Result ScriviFileFilconad(const QString& file, const QStringList& righe, bool unico)
{
    const QByteArray dati = platform::joinCp1252Lines(righe);
    platform::Result r;
    // A file of a shared folder may be busy a moment. An append that fails is cut back, so it
    // is tried again as it is, never turned into a rewrite that would drop the documents
    // already in the file.
    for (int tentativo = 1; tentativo <= TentativiFileFilconad; ++tentativo) {
        if (tentativo > 1)
            base::AttendiSecondi(0.12 * (tentativo - 1));
        r = unico ? platform::appendBytes(file, dati, platform::AppendSync::Yes)
                  : platform::writeWholeFile(file, dati);
        if (r)
            return r;
    }
    base::MostraErrore(u"Scrittura su "_s + file);
    return r;
}

// Accepts only user types above 100 that have a name in the layout list. Both refusals are shown
// and returned as failures.
platform::Result EsportaFilconadTracciato(const QString& file, const QString& codiceFornitore,
                                          const QString& codiceCooperativa, bool quiet, int tipo,
                                          const ContestoFilconad& c)
{
    const QString tipoTesto = u"(Tipo = "_s + QString::number(tipo) + u')';
    if (tipo <= 100) {
        base::MostraErrore(u"Tipo Tracciato Record errato "_s + tipoTesto);
        return platform::Result::failure(u"Tipo Tracciato Record errato "_s + tipoTesto);
    }
    const QString tracciato = NomeFileTracciatoFilconad(tipo);
    if (tracciato.isEmpty()) {
        base::MostraErrore(u"File Tracciato Record non definito "_s + tipoTesto);
        return platform::Result::failure(u"File Tracciato Record non definito "_s + tipoTesto);
    }
    return ScriviFilconadTracciato(file, codiceFornitore, codiceCooperativa, quiet, tipo, tracciato,
                                   c);
}

// The layout's names are refreshed from a catalogue built with the document's additional-data
// titles.
platform::Result ScriviFilconadTracciato(const QString& file, const QString& codiceFornitore,
                                         const QString& codiceCooperativa, bool quiet, int tipo,
                                         const QString& fileTracciato, const ContestoFilconad& c)
{
    TracciatoFilconad tr;
    const platform::Result letto = CaricaTracciatoFilconad(
        fileTracciato, CreaCatalogoCampiFilconad(stato().ParametriDoc.NomiDatiAggDoc), tr);
    if (!letto) {
        // Writing with a layout read in part would give records of the wrong width.
        const QString msg =
            u"Non esiste il file parametri per il Tipo Record = "_s + QString::number(tipo);
        base::MostraErrore(msg);
        return platform::Result::failure(msg, fileTracciato);
    }
    // A declined confirmation returns success and writes nothing.
    if (!quiet && !confermaFile(u"Confermi esportazione su File "_s, file))
        return platform::Result::success();
    const StatoDocumenti& s = stato();
    return scrivi(
        file,
        RigheFilconadTracciato(s.Testata.REC, s.Righe, c, tr, codiceFornitore, codiceCooperativa),
        c.parametri.FilconadUnico, quiet);
}

platform::Result EsportaFilconadFisso(const QString& file, const QString& codiceFornitore,
                                      const QString& codiceCooperativa, bool quiet, int tipo,
                                      const ContestoFilconad& c)
{
    // Types 6 and 9 pass this check, but RigheFilconadFisso gives them no lines.
    if (tipo < 1 || tipo > 11) {
        const QString msg = u"Tracciato Record non previsto = "_s + QString::number(tipo);
        base::MostraErrore(msg);
        return platform::Result::failure(msg);
    }
    if (!quiet && !confermaFile(u"Confermi esportazione su Filconad "_s, file))
        return platform::Result::success();
    const StatoDocumenti& s = stato();
    return scrivi(
        file,
        RigheFilconadFisso(s.Testata.REC, s.Righe, c, tipo, codiceFornitore, codiceCooperativa),
        c.parametri.FilconadUnico, quiet);
}

// Always asks for confirmation and always shows the end message; this export has no quiet mode.
platform::Result EsportaFilconadCoop(const QString& file, const QString& codiceFornitore,
                                     const ContestoFilconad& c)
{
    if (!confermaFile(u"Confermi esportazione su Filconad "_s, file))
        return platform::Result::success();
    const StatoDocumenti& s = stato();
    return scrivi(file, RigheFilconadCoop(s.Testata.REC, s.Righe, c, codiceFornitore),
                  c.parametri.FilconadUnico, false);
}

// The services live in a function-local static. On the first call a StateReset is registered that
// sets them back to their empty state.
ServiziFilconad& serviziFilconad()
{
    static const platform::StateReset reset{[] { serviziFilconad() = {}; }};
    static ServiziFilconad s;
    return s;
}

QString RigaLogFilconad(int tipo, const QString& codiceFornitore, const QString& codiceCooperativa)
{
    // The module log puts the date and the workstation in front.
    return u"   Filconad TpRec="_s + QString::number(tipo) + u"  CodForn=\""_s + codiceFornitore +
           u"\"  CodCoop=\""_s + codiceCooperativa + u"\"    Doc "_s + DescrLogDoc();
}

// Type 9 goes to the EDI service when one is set, type 6 to the cooperative record, other types up
// to 100 to the fixed layouts, and higher types to user layouts. Results are not checked.
void ExportFilconadDocument(const QString& file, const ContestoFilconad& c, bool quiet)
{
    const CodiciFilconad k = CodiciFilconadDoc(stato().Testata.REC, c.parametri);
    if (k.tipo == 9) {
        if (const auto& edi = serviziFilconad().EsportaFatturaEDI)
            (void)edi(k.fornitore);
    } else if (k.tipo == 6) {
        (void)EsportaFilconadCoop(file, k.fornitore, c);
    } else if (k.tipo <= 100) {
        (void)EsportaFilconadFisso(file, k.fornitore, k.cooperativa, quiet, k.tipo, c);
    } else {
        (void)EsportaFilconadTracciato(file, k.fornitore, k.cooperativa, quiet, k.tipo, c);
    }
    // Module 10's log gets the run line whatever the outcome, even when the export was declined or
    // refused.
    base::AccodaLogModulo(10, RigaLogFilconad(k.tipo, k.fornitore, k.cooperativa), 0);
    base::ScriviLogModulo(10);
}

}  // namespace docstore
