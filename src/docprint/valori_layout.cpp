/*
 * Turns layout field codes into the captions shown in the editor and the texts printed for a
 * document's header, detail rows and totals. Each group pairs a Nome function, giving the caption
 * for a code, with a Valore function that reads ContestoValori: the header record, the rows, the
 * layout, the document type's parameters and the ServiziDocumento callbacks. When any of these is
 * absent, a default or an empty result is used. The context also carries running state that the
 * value functions change: row subtotals, the ditto memory and the Moneta 2 sums.
 * IniziaValoriDettaglio, IniziaPaginaValori and PreparaTotaliMoneta2 reset that state, so calls
 * must follow print order. The Allinea functions map each code to 1 (left) or 3.
 */
#include "docprint/valori_layout.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/campi_categorie.h"
#include "archive/elementi.h"
#include "archive/opzioni.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/lettere.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "cashbook/categorie.h"
#include "docstore/tipi_documento.h"
#include "shell/accessi.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

const docstore::Rec_TestFatt2v& testata(const ContestoValori& c)
{
    // A null pointer in the context reads as a default-constructed static record, so every value
    // function also runs without a loaded document.
    static const docstore::Rec_TestFatt2v vuota;
    return c.Testata ? *c.Testata : vuota;
}

const ServiziDocumento& servizi(const ContestoValori& c)
{
    static const ServiziDocumento vuoti;
    return c.servizi ? *c.servizi : vuoti;
}

const docstore::DocTypeParams& parametri(const ContestoValori& c)
{
    static const docstore::DocTypeParams predefiniti;
    return c.parametri ? *c.parametri : predefiniti;
}

const LayoutPdp& layout(const ContestoValori& c)
{
    static const LayoutPdp vuoto;
    return c.layout ? *c.layout : vuoto;
}

QString numero(int codice, double x, bool biancoSeZero = true)
{
    // The argument order differs from FormattaNumero's. Zero prints blank unless biancoSeZero is
    // false.
    return base::FormattaNumero(codice, biancoSeZero, x);
}

bool tipoIn(int tipo, std::initializer_list<int> tipi)
{
    return std::find(tipi.begin(), tipi.end(), tipo) != tipi.end();
}

QString senzaDuePuntiTrattini(QString s)
{
    // Colons and hyphens in a name become spaces.
    s.replace(u':', u' ').replace(u'-', u' ');
    return s;
}

QString nomeColli(const ContestoValori& c)
{
    return docstore::NomeColli(c.parametri ? c.parametri->NomeCfgColli : QString());
}

std::array<QString, 5> nomiSpese(const ContestoValori& c)
{
    // Callers pick by index: 0 transport, 1 various expenses, 2 stamp duty, 3 withholding, 4
    // contributions.
    if (servizi(c).NomiSpese)
        return servizi(c).NomiSpese();
    return {u"Trasporto"_s, u"Spese varie"_s, u"Spese bolli"_s, u"Ritenuta d'Acc."_s,
            u"Contributi"_s};
}

double fattoreSconti(const ContestoValori& c, double a, double b, double d)
{
    // The fallback multiplies the remaining fractions. For example, a=10, b=5 and d=0 give 0.9 ×
    // 0.95 × 1 = 0.855.
    if (servizi(c).FattoreSconti)
        return servizi(c).FattoreSconti(a, b, d);
    return (1 - d / 100) * (1 - b / 100) * (1 - a / 100);
}

double fattoreRiga(const ContestoValori& c, const docstore::ARTC& r)
{
    // The row's SC1, SC2 and SC_3 become a, b and d, in that order.
    return fattoreSconti(c, r.REC.SC1, r.REC.SC2, r.REC.SC_3);
}

int arrotPrezzi(const ContestoValori& c)
{
    // Without a service, 12 is the rounding code for both prices and amounts.
    return servizi(c).ArrotPrezziDoc ? servizi(c).ArrotPrezziDoc(c.TipoDocCorrente) : 12;
}

int arrotImporti(const ContestoValori& c)
{
    return servizi(c).ArrotImportiDoc ? servizi(c).ArrotImportiDoc() : 12;
}

QString testoIva(const ContestoValori& c, double iva)
{
    return servizi(c).TestoIvaRiga ? servizi(c).TestoIvaRiga(iva) : QString();
}

double impostaSlot(const ContestoValori& c, int n)
{
    // Without a service each VAT slot's tax reads as 0. IniziaValoriDettaglio then takes the whole
    // document tax as extra.
    return servizi(c).ImpostaAliquotaArr ? servizi(c).ImpostaAliquotaArr(testata(c), n) : 0;
}

/// A category list's text for entry n: its description by TipoCategorie, n itself when that
/// stays empty.
QString testoCategoria(const ContestoValori& c, int lista, int n)
{
    const int tipo = layout(c).TipoCategorie;
    QString testo;
    // A TipoCategorie of 0 or less never looks up descriptions. With 2 the number comes first: n=3
    // with entry "Rossi" gives "3-Rossi".
    if (n >= 1 && n <= cashbook::MaxVociCategoria && lista >= 0 &&
        lista < cashbook::NumeroListeCategorie && tipo > 0) {
        // Voci is indexed by n itself, so the range check keeps n within 1..MaxVociCategoria.
        const QString voce = cashbook::statoCategorie().Voci[std::size_t(lista)][std::size_t(n)];
        if (!base::TogliSpazi(voce).isEmpty())
            testo = tipo == 2 ? QString::number(n) + u'-' + voce : voce;
    }
    // An out-of-range n or a blank entry prints the bare number; n=0 prints nothing.
    if (testo.isEmpty() && n != 0)
        testo = QString::number(n);
    return testo;
}

/// The articles archive's element name; "Articolo" while no archive is loaded.
QString elementoArticoli()
{
    const QString nome = archive::NomeElementoArticoli();
    return nome.isEmpty() ? u"Articolo"_s : nome;
}

bool rigaOmaggio(const ContestoValori& c, const docstore::ARTC& r)
{
    return servizi(c).RigaOmaggio && servizi(c).RigaOmaggio(r);
}

int tipoSpeciale(const ContestoValori& c, const docstore::ARTC& r)
{
    // -1 marks an ordinary row. Any value of 0 or more counts as special here and in
    // ValoreDettaglio's final clearing.
    return servizi(c).RigaSpecialeCodice ? servizi(c).RigaSpecialeCodice(r.REC.CodArt) : -1;
}

/// Codes 3, 7 and 9 print a running subtotal when the type asks for it.
QString subtotale(ContestoValori& c, int indice, double valore, int arrot, const docstore::ARTC& r)
{
    // Without SubtotaliRigheOk the value prints as it is and nothing accumulates.
    if (!parametri(c).SubtotaliRigheOk)
        return numero(arrot, valore);
    // Index 0 sums quantities, 1 amounts before discount and 2 amounts after it, as
    // ValoreDettaglio calls them. The sums live in the context, so they run across rows until
    // IniziaValoriDettaglio clears them.
    double& somma = c.subtotali[std::size_t(indice)];
    // A special row with no value of its own prints the running sum and restarts it. Rows of 10
    // and 20 followed by such a row print 10, 20 and 30, and the sum is back to 0.
    if (tipoSpeciale(c, r) >= 0 && valore == 0) {
        const double s = somma;
        somma = 0;
        return numero(arrot, s);
    }
    // With SubtotaliAzzeraOk a row with neither code nor description restarts the sum instead of
    // adding to it; it still prints its own value.
    if (c.SubtotaliAzzeraOk && r.REC.CodArt.isEmpty() && r.REC.DSCR.isEmpty())
        somma = 0;
    else
        somma += valore;
    return numero(arrot, valore);
}

QString regolaUnita(const ContestoValori& c, const docstore::ARTC& r, const QString& prezzo)
{
    const docstore::DocTypeParams& p = parametri(c);
    // Only with price hiding enabled: a row whose unit equals UnitaSenzaPrezzo prints the fixed
    // text instead of its price.
    if (p.PrezzoNascostoUnitaOk && r.REC.UM3 == p.UnitaSenzaPrezzo)
        return p.ScrittaSenzaPrezzo;
    return prezzo;
}

QString regolaSconto100(const ContestoValori& c, const docstore::ARTC& r, const QString& valore)
{
    const QString& scritta = layout(c).ScrittaSconto100;
    // A zero prints blank, so a 100% discount, which makes the factor exactly 0, reaches here as
    // an empty value and gets the layout's text.
    if (valore.isEmpty() && !scritta.isEmpty() && fattoreRiga(c, r) == 0)
        return scritta;
    return valore;
}

// Numbers rows from 1 in list order, matching riga by address, so riga must point into *c.righe;
// otherwise the result is 0. Rows flagged in pezziSeguenti are skipped and get 0: rows A, B
// (flagged), C give 1, 0, 2. With soloConCodice, rows without a code are not counted.
int posizioneRiga(const ContestoValori& c, const docstore::ARTC* riga, bool soloConCodice)
{
    if (!c.righe)
        return 0;
    int n = 0;
    std::size_t i = 0;
    for (const docstore::ARTC& r : *c.righe) {
        const bool seguente =
            c.pezziSeguenti && i < c.pezziSeguenti->size() && (*c.pezziSeguenti)[i];
        ++i;
        if (seguente) {
            if (&r == riga)
                return 0;
            continue;
        }
        if (!soloConCodice || !r.REC.CodArt.isEmpty())
            ++n;
        if (&r == riga)
            return n;
    }
    return 0;
}

QString colonnaAggiuntiva(const docstore::ARTC& r, int n)
{
    // n is 1-based; callers pass 1 to 6 for codes 32-37 and 7 to 12 for codes 45-50.
    return r.REC.ColAgg2[std::size_t(n - 1)];
}

QString moneta2Totale(ContestoValori& c, double convertito)
{
    // The rounded figure is printed, and clearing the flag makes a later total code 20 add the
    // rounded parts instead of converting TOT_FATTURA.
    convertito = base::ArrotondaTipo(c.TipoArrMoneta2, true, convertito);
    c.TotaleMoneta2DaDocOk = false;
    return numero(c.TipoArrMoneta2, convertito);
}

double lordo(const docstore::Rec_TestFatt2v& t)
{
    // The gross total adds back the final discount; the net total does not. Taxable 100, discount
    // 10, not subject 5, stamp 2 and no advances give 113 gross and 103 net.
    return t.TOT_IMPONIBILE + t.TOT_SCONTOF + t.TOT_NON_SOGG - t.SPEBOLLI + t.TotaleAcconti;
}

double netto(const docstore::Rec_TestFatt2v& t)
{
    return t.TOT_IMPONIBILE + t.TOT_NON_SOGG - t.SPEBOLLI + t.TotaleAcconti;
}

double totaleDocConIva(const ContestoValori& c)
{
    return servizi(c).TotaleDocConIva ? servizi(c).TotaleDocConIva(testata(c)) : 0;
}

}  // namespace

// Every caption starts with its own code digit, so TipoDaCaption reads the type back: "4-Ellisse"
// gives 4.
QString NomeTipoDisegno(int tipo)
{
    switch (tipo) {
        case 1:
            return u"1-Rettangolo"_s;
        case 2:
            return u"2-Linea"_s;
        case 3:
            return u"3-Rettangolo arrotondato"_s;
        case 4:
            return u"4-Ellisse"_s;
        case 5:
            return u"5-Rettangolo pieno"_s;
        case 6:
            return u"6-Rettangolo arrotondato pieno"_s;
        default:
            return {};
    }
}

int TipoDaCaption(const QString& caption)
{
    // Only the first character counts. An empty caption or one that starts with no digit gives 0.
    return caption.isEmpty() || !caption.at(0).isDigit() ? 0 : caption.at(0).digitValue();
}

QString NomeTestata(const ContestoValori& c, int codice)
{
    // Types 1 and 5 are invoices, 2 and 6 delivery notes, 3 and 7 orders, and 4 a quote. "-" marks
    // a code the current type does not offer.
    const int t = c.TipoDocCorrente;
    const bool fattura = tipoIn(t, {1, 5});
    const bool ddt = tipoIn(t, {2, 6});
    const bool ordine = tipoIn(t, {3, 7});
    const bool preventivo = t == 4;
    auto perTipo = [&](const QString& f, const QString& d, const QString& o, const QString& p) {
        if (fattura)
            return f;
        if (ddt)
            return d;
        if (ordine)
            return o;
        if (preventivo)
            return p;
        return u"-"_s;
    };
    const std::array<QString, 5> spese = nomiSpese(c);
    const bool destMerce = docstore::DocConDestMerce(t);
    switch (codice) {
        case 1:
            return u"Nome Destinatario"_s;
        case 2:
            return u"Cont. Nome Destinatario"_s;
        case 3:
            return u"Indirizzo Destinatario"_s;
        case 4:
            return u"CAP/Città/Pr Destinatario"_s;
        case 5:
            // The goods-destination codes 5 to 7 exist only for types that DocConDestMerce
            // accepts, as in ValoreTestata.
            return destMerce ? u"Nome Dest. Merce"_s : u"-"_s;
        case 6:
            return destMerce ? u"Indirizzo Dest. Merce"_s : u"-"_s;
        case 7:
            return destMerce ? u"Città Dest. Merce"_s : u"-"_s;
        case 8:
            return perTipo(u"Tipo Documento"_s, u"Tipo Documento"_s, u"Tipo Documento"_s,
                           u"Tipo "_s + docstore::NomePreventivo());
        case 9:
            return perTipo(u"Numero Fattura"_s, u"Numero Ddt"_s, u"Numero riferimento"_s,
                           u"Numero documento trasferito"_s);
        case 10:
            return perTipo(u"Data Fattura"_s, u"Data Ddt"_s, u"Data"_s, u"Data"_s);
        case 11:
            return u"Numero progressivo"_s;
        case 12:
            return u"Legenda codici codifica quantità"_s;
        case 13:
            return u"Numero Pagina"_s;
        case 14:
            return u"Scritta * * * SEGUE * * *"_s;
        case 15:
            return u"Elenco scadenze con importi"_s;
        case 16:
            return u"Sconto Aggiuntivo"_s;
        case 17:
            return u"Sconto 1 %"_s;
        case 18:
            return u"Sconro 2 %"_s;
        case 19:
            return u"Sconto 3 %"_s;
        case 20:
            // Codes 20-21 name transport, 22-23 various expenses and 24 stamp duty. Code 25 takes
            // contributions (index 4) and 26 withholding (index 3).
            return spese[0];
        case 21:
            return u"IVA "_s + spese[0];
        case 22:
            return spese[1];
        case 23:
            return u"IVA "_s + spese[1];
        case 24:
            return spese[2];
        case 25:
            return spese[4] + u" %"_s;
        case 26:
            return spese[3] + u" %"_s;
        case 27:
            return u"Partita IVA"_s;
        case 28:
            return u"Codice Fiscale"_s;
        case 29:
            return base::impostazioni().IvaCassaOk ? u"Annotazione IVA \"per cassa\""_s
                                                   : u"Annotazione IVA "_s;
        case 30:
            return u"Utente che ha inserito il doc."_s;
        case 31:
            return u"Trasporto %"_s;
        case 32:
            return u"CAP Destinatario"_s;
        case 33:
            return u"Città Destinatario"_s;
        case 34:
            return u"Provincia Destinatario"_s;
        case 35:
            return u"Totale Pagine (sull'ultima pag.)"_s;
        case 36:
            return fattura      ? u"Data di Registrazione"_s
                   : ordine     ? u"Data di Consegna"_s
                   : preventivo ? u"Valido fino al..."_s
                                : u"-"_s;
        case 37:
            return fattura ? u"Data di Competenza"_s : u"-"_s;
        case 38:
            return u"Ultimo Utente che ha modificato il doc."_s;
        case 39:
        case 40:
        case 41:
            // Codes 39 to 41 take category titles 0 to 2, the same lists ValoreTestata reads for
            // them.
            return cashbook::TitoloCategoria(codice - 39);
        case 42:
            return u"Elenco solo scadenze"_s;
        case 43:
            return u"Importo Sconto Aggiuntivo"_s;
        default:
            return u"-"_s;
    }
}

QString ValoreTestata(const ContestoValori& c, int codice)
{
    // Every result is trimmed at the end, so padding from fields or number formatting never
    // reaches the page.
    const docstore::Rec_TestFatt2v& t = testata(c);
    const LayoutPdp& l = layout(c);
    const ServiziDocumento& s = servizi(c);
    const int perc = c.TipoArrPercPiu;
    const int importi = c.TipoArrImporti;
    QString v;
    switch (codice) {
        case 1:
            v = senzaDuePuntiTrattini(t.DestFattNom1);
            break;
        case 2:
            v = senzaDuePuntiTrattini(t.DestFattNom2);
            break;
        case 3:
            v = t.DestFattInd;
            break;
        case 4:
            v = t.Cap + u' ' + t.DestFattCit + u' ' + t.Prov;
            break;
        case 5:
            if (docstore::DocConDestMerce(c.TipoDocCorrente))
                v = senzaDuePuntiTrattini(t.DestMercNom);
            break;
        case 6:
            if (docstore::DocConDestMerce(c.TipoDocCorrente))
                v = t.DestMercInd;
            break;
        case 7:
            if (docstore::DocConDestMerce(c.TipoDocCorrente))
                v = t.DestMercCit;
            break;
        case 8:
            v = t.NomeDoc;
            break;
        case 9: {
            // The number is trimmed before padding, so only its own characters count. "7" with
            // CifreMinNumDoc 4 becomes "0007", then "/" + DAA, "/" + the series letter, and "N. "
            // goes in front last.
            v = base::TogliSpazi(docstore::TestoNumFattura(t, parametri(c).NumerazioneAlfaOk));
            if (l.CifreMinNumDoc > 1 && v.size() < l.CifreMinNumDoc)
                v = v.rightJustified(l.CifreMinNumDoc, u'0');
            if (l.StampaAnnoOk)
                v += u'/' + QString::number(t.DAA);
            if (l.StampaSerieOk)
                v += u'/' + docstore::LetteraSerie(c.serie);
            if (l.StampaPrefissoNumOk)
                v = u"N. "_s + v;
            break;
        }
        case 10:
            v = base::DataInTesto(t.DGG, t.DMM, t.DAA);
            break;
        case 11:
            v = base::InteroInTestoOVuoto(t.NumDoc);
            break;
        case 12:
            v = u"1=A,2=E,3=G,4=H,5=M,6=P,7=S,8=T,9=K,0=Z Legge 413/91"_s;
            break;
        case 13:
        // Both codes print the current page number; the caption of 35 places it on the last page,
        // where it equals the page count.
        case 35:
            v = QString::number(c.NumPagina);
            break;
        case 14:
            v = u"* * * SEGUE * * *"_s;
            break;
        case 15:
            if (s.TestoScadenzeDoc)
                v = s.TestoScadenzeDoc(t, 1000);
            break;
        case 16:
            v = numero(perc, t.ScontoPercAgg);
            break;
        case 17:
            v = numero(perc, t.ScontoPerc1);
            break;
        case 18:
            v = base::InteroInTestoOVuoto(t.SCONTO2PERC);
            break;
        case 19:
            v = base::InteroInTestoOVuoto(t.SCONTO3PERC);
            break;
        case 20:
            v = numero(importi, t.TotTrasportoDoc);
            break;
        case 21:
            v = numero(c.TipoArrAliquote, t.IVATRASP);
            break;
        case 22:
            v = numero(importi, t.SPEVARIE);
            break;
        case 23:
            v = numero(c.TipoArrAliquote, t.IVAVARIE);
            break;
        case 24:
            v = numero(importi, t.SPEBOLLI);
            break;
        case 25:
            // PercContrb3 is a float. A value of 100.01 or more prints nothing, and a negative one
            // prints without its sign.
            if (t.PercContrb3 < 100.01f)
                v = numero(perc, std::abs(double(t.PercContrb3)));
            break;
        case 26:
            if (t.PercRitAcc > 0)
                v = numero(perc, t.PercRitAcc);
            break;
        case 27:
            v = t.PartitaIva;
            break;
        case 28:
            v = t.CodiceFisc;
            break;
        case 29:
            if (base::impostazioni().IvaCassaOk && t.TpIvaPerCassa != 0)
                v = u"Operazione con imposta ad esigibilità differita, ex art. 7, DL n. "
                    u"185/2008"_s;
            break;
        case 30:
            v = shell::NomeUtente(t.NumUtenteIns5);
            break;
        case 31:
            // A transport value below 0.5 in magnitude is read as a fraction and printed as a
            // percent: 0.05 prints 5. Zero or anything from 0.5 up prints nothing.
            if (t.TrasportoDoc != 0 && std::abs(t.TrasportoDoc) < 0.5)
                v = numero(perc, t.TrasportoDoc * 100);
            break;
        case 32:
            v = t.Cap;
            break;
        case 33:
            v = t.DestFattCit;
            break;
        case 34:
            v = t.Prov;
            break;
        case 36:
            v = base::DataInTesto(t.RgG, t.RgM, t.RgA);
            break;
        case 37:
            v = base::DataInTesto(t.CpG, t.CpM, t.CpA);
            break;
        case 38:
            v = shell::NomeUtente(t.NumUtenteMod5);
            break;
        case 39:
            v = testoCategoria(c, 0, t.CodCli1);
            break;
        case 40:
            v = testoCategoria(c, 1, t.CodCli2);
            break;
        case 41:
            v = testoCategoria(c, 2, t.CodCli3);
            break;
        case 42:
            if (s.CampoScadenzeDoc)
                v = s.CampoScadenzeDoc(t, 1000);
            break;
        case 43:
            // The additional discount's amount is goods minus taxable, plus the advances that
            // TOT_IMPONIBILE leaves out.
            v = numero(importi, t.TotaleMerce - t.TOT_IMPONIBILE + t.TotaleAcconti);
            break;
        default:
            break;
    }
    return base::TogliSpazi(v);
}

bool TestataFinale(int codice)
{
    // True only for codes 16 to 26 and 31.
    return (codice >= 16 && codice <= 26) || codice == 31;
}

QString NomeDatoAgg(const ContestoValori& c, int n)
{
    if (n < 1 || n > NumSlotDatiAgg)
        return u"-"_s;
    const auto& nomi = layout(c).NomiDatiAgg;
    // The layout's own names win unless every one is empty; only then does the document type give
    // them. A layout that names just slot 2 therefore has an empty name for slot 1.
    const bool nessuno =
        std::all_of(nomi.begin(), nomi.end(), [](const QString& s) { return s.isEmpty(); });
    return nessuno ? parametri(c).NomiDatiAggDoc[std::size_t(n - 1)] : nomi[std::size_t(n - 1)];
}

QString ValoreDatoAgg(const ContestoValori& c, int n)
{
    if (n < 1 || n > NumSlotDatiAgg)
        return {};
    // With VisualizzaDimensioneDati set, the caption is returned in place of the document's
    // answer.
    if (c.VisualizzaDimensioneDati)
        return NomeDatoAgg(c, n);
    return base::TogliSpazi(testata(c).RISPOSTE3[std::size_t(n - 1)]);
}

QString NomeElettronico(int codice)
{
    // Codes 48-50 and 69-70 are free.
    static const char16_t* const nomi[] = {
        u"Sog. che Trasmette - Paese",
        u"S.T. - P.IVA/CF",
        u"S.T. - Telefono",
        u"S.T. - Email",
        u"Mittente - Paese (IT)",
        u"Mitt - P.IVA",
        u"Mitt - Cod. Fiscale",
        u"Mitt - Regime Fiscale",
        u"Mitt - Persona Fisica",
        u"Mitt - Cognome",
        u"Mitt - Nome",
        u"Mitt - Rag. Sociale",
        u"Mitt - Indirizzo",
        u"Mitt - Ind. N.",
        u"Mitt - CAP",
        u"Mitt - Comune",
        u"Mitt - Provincia",
        u"Mitt - Nazione (IT)",
        u"Mitt - Prov. REA",
        u"Mitt - Num. REA",
        u"Mitt - Capitale Sociale",
        u"Mitt - Soci",
        u"Mitt - In Liquidazione",
        u"Mitt - Titolo",
        u"Mitt - Codice EORI",
        u"Mitt - Albo Professionale",
        u"Mitt - Prov. Albo",
        u"Mitt - N. Iscrizione Albo",
        u"Mitt - Data Iscriz. Albo",
        u"Mitt - Telefono",
        u"Mitt - Fax",
        u"Mitt - Email",
        u"Rif. Amministrazione",
        u"P. non Residente - Indirizzo",
        u"P.R. - N.",
        u"P.R. - CAP",
        u"P.R. - Comune",
        u"P.R. - Provincia",
        u"P.R. - Nazione",
        u"Rappresentante - Paese",
        u"Rapp - P.IVA",
        u"Rapp - Codice Fiscale",
        u"Rapp - Titolo",
        u"Rapp - Codice EORI",
        u"Rapp - Cognome",
        u"Rapp - Nome",
        u"Rapp - Rag. Sociale",
        u"",
        u"",
        u"",
        u"Tipo Documento",
        u"Imposta di bollo",
        u"Divisa",
        u"Causale 1",
        u"Causale 2",
        u"Causale 3",
        u"Rif. Amministrazione 1.2.6",
        u"Cliente - Codice Ufficio",
        u"Cl - Progressivo invio",
        u"Cl - Progressivo file",
        u"Cl - N. Invio",
        u"Cl - Titolo Onorifico",
        u"Cl - Numero codice EORI",
        u"Cl - Persona Fisica",
        u"Cl - Paese",
        u"Cl - Fattura verso PA",
        u"Cl - Fattura verso Privati",
        u"Cl - pec",
        u"",
        u"",
        u"Pagamento - Condizioni",
        u"Pag. - riga 1 ",
        u"Pag. - riga 2 ",
        u"Pag. - riga 3 ",
        u"Pag. - riga 4 ",
        u"Pag. - riga 5 ",
        u"Dati Ordine/Contr... riga 1",
        u"Dati Ordine/Contr... riga 2",
        u"Dati Ordine/Contr... riga 3",
        u"Dati Ordine/Contr... riga 4",
        u"Dati Ordine/Contr... riga 5",
        u"Dati SAL",
        u"Allegati",
        u"Tipo Ritenuta d'acconto",
        u"Causale Pagamento della ritenuta",
        u"Tipo Cassa Previdenza",
        u"Natura eventuale esenzione IVA",
        u"Riferimento Amministrazione",
        u"Riferimento SDI",
        u"Consegna",
        u"Data di Consegna",
        u"Stato del documento",
    };
    // The table maps code n to index n-1. Its empty entries hold their places so later codes keep
    // their index, and a code outside the table gives an empty name.
    if (codice < 1 || codice > int(std::size(nomi)))
        return {};
    return QString::fromUtf16(nomi[codice - 1]);
}

QString NomeCampoArchivio(const archive::RecArchivio* archivio, int n)
{
    return archive::NomeCampoPos(archivio, n);
}

const archive::RecArchivio* ArchivioAnagraficaRun(int tipo)
{
    const archive::StatoArchivi& a = archive::statoArchivi();
    // Sales types read the customers archive, and every other type reads the suppliers archive.
    // The result is null when that archive is not loaded.
    return docstore::DocVendita(tipo) ? a.ArchClienti.get() : a.ArchFornitori.get();
}

const archive::ELEM* ElementoAnagraficaDoc(int tipo, int codice)
{
    const archive::RecArchivio* arc = ArchivioAnagraficaRun(tipo);
    // The element list is circular, so the walk stops when the next element is the head again. A
    // null link also ends it, and no match gives null.
    for (const archive::ELEM* e = arc ? arc->PE : nullptr; e; e = e->Psucc) {
        if (e->CodiceInt == codice)
            return e;
        if (e->Psucc == arc->PE)
            break;
    }
    return nullptr;
}

QString NomeAnagrafica(const ContestoValori& c, int n)
{
    return NomeCampoArchivio(ArchivioAnagraficaRun(c.TipoDocCorrente), n);
}

// Text from "//" on is dropped, so "12 // note" becomes "12". A category description replaces the
// value only when the layout uses categories, field n belongs to a category list and the value is
// not empty.
QString ValoreAnagrafica(const ContestoValori& c, int n)
{
    const ServiziDocumento& s = servizi(c);
    if (!s.CampoAnagrafica || !c.Testata)
        return {};
    QString v = s.CampoAnagrafica(c.TipoDocCorrente, *c.Testata, n);
    if (const qsizetype barre = v.indexOf(u"//"_s); barre >= 0)
        v = v.left(barre);
    v = base::TogliSpazi(v);
    const int lista =
        archive::ListaCategoriaCampo(ArchivioAnagraficaRun(c.TipoDocCorrente), n, false);
    if (layout(c).TipoCategorie > 0 && lista >= 0 && !v.isEmpty())
        v = testoCategoria(c, lista, base::TestoInIntero(v));
    return v;
}

QString NomeCampoArticolo(int n)
{
    return archive::NomeCampoNum(archive::statoArchivi().ArchArticoli.get(), n);
}

QString ValoreCampoArticolo(const ContestoValori& c, int n, const QString& testo)
{
    QString v = testo;
    if (const qsizetype barre = v.indexOf(u"//"_s); barre >= 0)
        v = v.left(barre);
    v = base::TogliSpazi(v);
    const int tipo = layout(c).TipoCategorie;
    if (tipo <= 0 || v.isEmpty())
        return v;
    const archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
    // Here field number n goes through PosizioneCampo first. Unlike ValoreAnagrafica, an entry
    // with no description prints "Cat. " and the number.
    const int lista =
        archive::ListaCategoriaCampo(articoli, archive::PosizioneCampo(articoli, n), false);
    if (lista < 0 || lista >= cashbook::NumeroListeCategorie)
        return v;
    const int voce = base::TestoInIntero(v);
    if (voce < 1 || voce > cashbook::MaxVociCategoria)
        return v;
    const QString descrizione =
        base::TogliSpazi(cashbook::statoCategorie().Voci[std::size_t(lista)][std::size_t(voce)]);
    if (descrizione.isEmpty())
        return u"Cat. "_s + QString::number(voce);
    return tipo == 2 ? QString::number(voce) + u'-' + descrizione : descrizione;
}

double PrezzoUnitarioStampa(const ContestoValori& c, const docstore::ARTC* riga)
{
    if (!riga)
        return 0;
    const double prz = riga->REC.PRZ;
    const double fattore = base::FattoreIva(riga->REC.IVA3);
    // The price follows the layout's view of VAT. A net document under a VAT-inclusive layout gets
    // the factor applied, and a gross document under a net layout is divided by it: 122 with a
    // factor of 1.22 prints 100. A zero factor gives 0 in place of dividing.
    const bool ivaInclusa =
        servizi(c).PrezziIvaInclusa && servizi(c).PrezziIvaInclusa(c.TipoDocCorrente);
    double p = prz;
    if (layout(c).ImportiIvaCompresaOk)
        p = ivaInclusa ? prz : prz * fattore;
    else if (ivaInclusa)
        p = fattore == 0 ? 0 : prz / fattore;
    return base::ArrotondaTipo(arrotPrezzi(c), false, p);
}

double ImportoRigaStampa(const ContestoValori& c, bool conIva, const docstore::ARTC* riga)
{
    if (!riga)
        return 0;
    // Discount factor × printed unit price × quantity: 0.9 × 100 × 2 = 180. Only a net layout adds
    // VAT afterwards, since a VAT-inclusive layout's price already holds it; at 1.22 the result is
    // 219.6.
    double importo = fattoreRiga(c, *riga) * PrezzoUnitarioStampa(c, riga) * riga->REC.QTA1;
    if (conIva && !layout(c).ImportiIvaCompresaOk)
        importo *= base::FattoreIva(riga->REC.IVA3);
    return importo;
}

double Moneta2(const ContestoValori& c, double importo)
{
    const int dato = layout(c).DatoAggCambio;
    // When the layout names a data slot, that slot holds the exchange rate: "1.1" turns 100 into
    // 110. An empty or unreadable rate gives 0. Without a slot, the fixed EuroInLire conversion is
    // used.
    if (dato >= 1 && dato <= NumSlotDatiAgg) {
        bool errore = false;
        const QString cambio = base::TogliSpazi(testata(c).RISPOSTE3[std::size_t(dato - 1)]);
        const double x = cambio.isEmpty() ? 0 : base::ConvertiNumero(cambio, errore);
        return importo * (errore ? 0 : x);
    }
    return base::EuroInLire(importo);
}

QString NomeDettaglio(const ContestoValori& c, int codice)
{
    // Codes with no case and outside the extra-column ranges, such as 21 to 26 and 42, have an
    // empty caption.
    switch (codice) {
        case 1:
            return u"Codice "_s + elementoArticoli();
        case 2:
            return u"Descrizione "_s + elementoArticoli();
        case 3:
            return u"Quantità"_s;
        case 4:
            return u"Unità di misura"_s;
        case 5:
            return u"Prezzo da scontare"_s;
        case 6:
            return u"Aliquota IVA"_s;
        case 7:
            return u"Importo da scontare"_s;
        case 8:
            return u"Prezzo scontato"_s;
        case 9:
            return u"Importo scontato"_s;
        case 10:
            return u"Quantità codificata"_s;
        case 11:
            return u"Sconto 1 %"_s;
        case 12:
            return u"Sconto 2 %"_s;
        case 13:
            return u"Sconto 3 %"_s;
        case 14:
            return u"Sconto effettivo %"_s;
        case 15:
            return u"Quantità in lettere"_s;
        case 16: {
            const QString predefinita = u"Numero "_s + nomeColli(c);
            return servizi(c).EtichettaColli
                       ? servizi(c).EtichettaColli(u"Consegnato"_s, predefinita)
                       : predefinita;
        }
        case 17:
            return u"Importo scontato in \"Moneta 2\""_s;
        case 18:
            return layout(c).CampoAggDettaglio;
        case 19:
            return u"Sconto diversificato (20+15)"_s;
        case 20:
            return u"Importo IVA compresa"_s;
        case 27:
            return cashbook::TitoloCategoria(6);
        case 28:
        case 29:
        case 30:
            return cashbook::TitoloCategoria(codice - 25);
        case 31:
            return u"Annotazioni nel dettaglio"_s;
        case 38:
            return u"Peso unitario"_s;
        case 39:
            return u"Peso totale"_s;
        case 40:
            return u"Spese/CONAI"_s;
        case 41:
            return u"Progressivo riga"_s;
        case 43:
            return u"Progressivo Codice"_s;
        case 44:
            return u"Riga \"E\" da evidenziare"_s;
        default:
            if ((codice >= 32 && codice <= 37) || (codice >= 45 && codice <= 50)) {
                // Codes 32-37 name columns 1 to 6 and codes 45-50 columns 7 to 12, as in
                // ValoreDettaglio.
                const int n = codice <= 37 ? codice - 31 : codice - 38;
                return archive::DescrColonnaAggiuntiva(u"Colonna aggiuntiva "_s, n);
            }
            return {};
    }
}

QString ValoreDettaglio(ContestoValori& c, int codice, const docstore::ARTC* riga, bool nonOmaggio)
{
    if (!riga)
        return {};
    const docstore::ARTC& r = *riga;
    const docstore::Rec_DettFatt2v& d = r.REC;
    const LayoutPdp& l = layout(c);
    const ServiziDocumento& s = servizi(c);
    // A false nonOmaggio treats the row as a gift just as RigaOmaggio does, which blanks the
    // amount codes 7, 9 and 20.
    const bool omaggio = !nonOmaggio || rigaOmaggio(c, r);
    const double prezzo = PrezzoUnitarioStampa(c, &r);
    QString v;
    switch (codice) {
        case 1:
            v = base::CodiceSenzaSuffissoSe(d.CodArt, l.CodiceSenzaLottoOk);
            break;
        case 2:
            v = d.DSCR;
            // A row that repeats the previous row's code and description prints ditto marks. The
            // memory is cleared by IniziaPaginaValori, so the first row of each page prints in
            // full.
            if (parametri(c).VirgoletteOk) {
                if (c.dittoOk && c.codiceDitto == d.CodArt && c.descrizioneDitto == d.DSCR)
                    v = u" \"   \"   \""_s;
                c.dittoOk = true;
                c.codiceDitto = d.CodArt;
                c.descrizioneDitto = d.DSCR;
            }
            break;
        case 3:
            v = subtotale(c, 0, d.QTA1, c.TipoArrQuantita, r);
            break;
        case 4:
            v = d.UM3;
            break;
        case 5:
            v = regolaUnita(c, r, numero(arrotPrezzi(c), prezzo));
            break;
        case 6:
            // Blank for zero, as every value of a row: a row without VAT (a piece of a split
            // description, a note) prints none.
            if (d.IVA3 != 0)
                v = testoIva(c, d.IVA3);
            break;
        case 7:
            if (!omaggio)
                v = subtotale(c, 1, prezzo * d.QTA1, arrotImporti(c), r);
            break;
        case 8:
            v = regolaSconto100(
                c, r, regolaUnita(c, r, numero(arrotPrezzi(c), fattoreRiga(c, r) * prezzo)));
            break;
        case 9:
            if (!omaggio)
                v = regolaSconto100(
                    c, r, subtotale(c, 2, ImportoRigaStampa(c, false, &r), arrotImporti(c), r));
            break;
        case 10:
            if (s.PrezzoInCodice)
                v = s.PrezzoInCodice(d.QTA1);
            break;
        case 11:
            v = numero(c.TipoArrPercPiu, d.SC1);
            break;
        case 12:
            v = base::InteroInTestoOVuoto(d.SC2);
            break;
        case 13:
            v = base::InteroInTestoOVuoto(d.SC_3);
            break;
        case 14:
            // The effective discount is what the factor takes away: 0.855 prints 14.5.
            v = numero(c.TipoArrPercPiu, (1 - fattoreRiga(c, r)) * 100);
            break;
        case 15:
            v = base::ImportoInLettere(c.TipoArrQuantita, 1, d.QTA1);
            break;
        case 16:
            v = numero(s.DecimaliColli ? s.DecimaliColli() : c.TipoArrQuantita, d.Ncolli);
            break;
        case 17:
            v = numero(c.TipoArrMoneta2, Moneta2(c, fattoreRiga(c, r) * prezzo * d.QTA1));
            break;
        case 18:
            if (s.CampoArticoloDaNome)
                v = s.CampoArticoloDaNome(r, l.CampoAggDettaglio);
            break;
        case 19:
            if (s.TestoSconti)
                v = s.TestoSconti(d.SC2, d.SC_3, d.SC1);
            break;
        case 20:
            if (!omaggio)
                v = numero(arrotImporti(c), ImportoRigaStampa(c, true, &r));
            break;
        case 27:
            v = testoCategoria(c, 6, d.CodProd0);
            break;
        case 28:
            v = testoCategoria(c, 3, d.CodProd1);
            break;
        case 29:
            v = testoCategoria(c, 4, d.CodProd2);
            break;
        case 30:
            v = testoCategoria(c, 5, d.CodProd3);
            break;
        case 31:
        case 44:
            v = d.DSCR;
            break;
        case 38:
        case 39:
            if (!c.SenzaPesoOk) {
                // Code 38 prints the unit weight and 39 that weight times the quantity; both are
                // blank with SenzaPesoOk.
                const double peso = s.CampoNumArticolo ? s.CampoNumArticolo(r, 48) : r.Peso3;
                v = numero(c.TipoArrQuantita, codice == 38 ? peso : peso * d.QTA1);
            }
            break;
        case 40: {
            const double peso = s.CampoNumArticolo ? s.CampoNumArticolo(r, 48) : r.Peso3;
            const double spese = s.CampoNumArticolo ? s.CampoNumArticolo(r, 53) : r.SpVarie3;
            // With GestioneConai 1 the charge is per piece; any other setting multiplies it by the
            // weight as well.
            const double x =
                parametri(c).GestioneConai == 1 ? spese * d.QTA1 : spese * d.QTA1 * peso;
            v = numero(arrotImporti(c), x);
            break;
        }
        case 41:
            v = base::InteroInTestoOVuoto(posizioneRiga(c, &r, false));
            break;
        case 43:
            if (!d.CodArt.isEmpty())
                v = base::InteroInTestoOVuoto(posizioneRiga(c, &r, true));
            break;
        default:
            if (codice >= 32 && codice <= 37)
                v = colonnaAggiuntiva(r, codice - 31);
            else if (codice >= 45 && codice <= 50)
                v = colonnaAggiuntiva(r, codice - 38);
            break;
    }
    // The clearing runs after the switch, so it covers every code. With SenzaPrezziOk, price codes
    // are blanked on ordinary rows, but on special rows only when SenzaTotaliOk is also set.
    const int speciale = tipoSpeciale(c, r);
    static constexpr std::array kPrezzi{5, 7, 8, 9, 11, 12, 13, 14, 17, 19, 20, 42};
    const bool diPrezzo = std::find(kPrezzi.begin(), kPrezzi.end(), codice) != kPrezzi.end();
    if (c.SenzaPrezziOk && diPrezzo && (speciale < 0 || c.SenzaTotaliOk))
        v.clear();
    // Special type 0 blanks the amounts, and type 2 blanks the quantities.
    if (speciale == 0 && tipoIn(codice, {7, 9, 17, 20}))
        v.clear();
    if (speciale == 2 && tipoIn(codice, {3, 10, 15, 21}))
        v.clear();
    return base::TogliSpazi(v);
}

QString NomeTotale(const ContestoValori& c, int codice)
{
    const std::array<QString, 5> spese = nomiSpese(c);
    if (codice >= 1 && codice <= 12) {
        // Codes 1 to 12 come in threes per VAT slot. Code 5 gives slot (5-1)/3+1 = 2 and position
        // (5-1)%3 = 1, so "Totale imponibile 2".
        const int slot = (codice - 1) / 3 + 1;
        static const char16_t* const nomi[] = {u"Aliquota IVA ", u"Totale imponibile ",
                                               u"Totale imposta "};
        return QString::fromUtf16(nomi[(codice - 1) % 3]) + QString::number(slot);
    }
    if (codice >= 30 && codice <= 33)
        return u"Descrizione IVA "_s + QString::number(codice - 29);
    if (codice >= 38 && codice <= 41)
        return u"Arrotondamento sul "_s + QString::number(codice - 37) + u"° Imp."_s;
    if (codice >= 50 && codice <= 61)
        return u"Tot. \""_s + archive::NomeColonnaAggiuntiva(codice - 49) + u'"';
    switch (codice) {
        case 13:
            return u"TOTALE imponibile"_s;
        case 14:
            return u"TOTALE imposta"_s;
        case 15:
            return u"TOTALE documento"_s;
        case 16:
            return u"Totale Sconto"_s;
        case 17:
            return u"Sconto cumulativo %"_s;
        case 18:
            return u"Totale IVA esente"_s;
        case 19: {
            const QString predefinita = u"Totale Numero "_s + nomeColli(c);
            return servizi(c).EtichettaColli
                       ? servizi(c).EtichettaColli(u"Totale Consegnato"_s, predefinita)
                       : predefinita;
        }
        case 20:
            return u"Totale in \"Moneta 2\""_s;
        case 21:
            return u"Totale Lordo"_s;
        case 22:
            return u"Totale Netto"_s;
        case 23:
            return u"Totale Merce"_s;
        case 24:
            return u"Tot. imponibile in \"Moneta 2\""_s;
        case 25:
            return u"Tot.  imposta in \"Moneta 2\""_s;
        case 26:
            return u"Totale "_s + spese[4];
        case 27:
            return u"Totale "_s + spese[3];
        case 28:
            return u"Totale con "_s + spese[3];
        case 29:
            return u"Totale Peso"_s;
        case 34:
            return u"Quantità Totale"_s;
        case 35:
            return u"Acconti a detrarre"_s;
        case 36:
            return u"Totale Omaggio"_s;
        case 37:
            return u"Totale con Split Payment"_s;
        case 42:
            return u"Arrotondamento sul tot. doc."_s;
        case 43:
            return u"Totale Netto IVA compresa"_s;
        case 44:
            return u"Totale doc. senza  IVA esente"_s;
        case 45:
            return u"Totale documento in lettere"_s;
        case 46:
            return u"Totale Sconto Merce"_s;
        case 47:
            return u"Tot. da pagare in lettere"_s;
        case 48:
            return u"Tot. da pag. parte intera spaziata"_s;
        case 49:
            return u"Tot. da pag. parte decimale spaziata"_s;
        case 62:
            return u"Sconto (Imponibile su Lordo) %"_s;
        case 63:
            return u"Valore Sconto (Lordo-Imponibile)"_s;
        default:
            return {};
    }
}

QString ValoreTotale(ContestoValori& c, int codice)
{
    // With SenzaTotaliOk every total code prints nothing.
    if (c.SenzaTotaliOk)
        return {};
    const docstore::Rec_TestFatt2v& t = testata(c);
    const ServiziDocumento& s = servizi(c);
    const int imp = c.TipoArrImporti;
    QString v;
    if (codice >= 1 && codice <= 12) {
        const int slot = (codice - 1) / 3 + 1;
        const std::size_t i = std::size_t(slot - 1);
        // Slot 4 carries the tax that no slot explains when IniziaValoriDettaglio found some. It
        // then prints no rate, "Omaggio" as taxable and ImpostaExtra as tax.
        const bool extra = slot == 4 && c.OmaggioExtraOk;
        switch ((codice - 1) % 3) {
            case 0:
                // An unused slot prints its rate empty, as it prints its taxable.
                if (!extra &&
                    !(base::ValoreNullo(t.ALQ_IVA[i]) && base::ValoreNullo(t.TOTALI_IMP[i])))
                    v = testoIva(c, t.ALQ_IVA[i]);
                break;
            case 1:
                v = extra ? u"Omaggio"_s : numero(imp, t.TOTALI_IMP[i]);
                break;
            default:
                v = numero(imp, extra ? c.ImpostaExtra : impostaSlot(c, slot));
                break;
        }
        return base::TogliSpazi(v);
    }
    if (codice >= 30 && codice <= 33) {
        const int slot = codice - 29;
        // With SoloIvaEsenteOk, only slots with no tax get a description.
        if (s.DescrCodiceIva && (!layout(c).SoloIvaEsenteOk || impostaSlot(c, slot) == 0))
            v = s.DescrCodiceIva(t.ALQ_IVA[std::size_t(slot - 1)]);
        return base::TogliSpazi(v);
    }
    if (codice >= 38 && codice <= 41)
        return base::TogliSpazi(numero(30, t.ArrotVentIva[std::size_t(codice - 38)]));
    // The sums leave out the store, store-described and reference rows.
    if (codice >= 50 && codice <= 61) {
        const int col = codice - 49;
        const double somma = c.righe ? docstore::SommaColAggRighe(*c.righe, col) : 0;
        return base::TogliSpazi(numero(c.TipoArrColAgg[std::size_t(col - 1)], somma));
    }
    // Worked out once before the switch; codes 37, 47, 48 and 49 all use it.
    const double conIva = totaleDocConIva(c);
    switch (codice) {
        case 13:
            v = numero(imp, t.TOT_IMPONIBILE);
            break;
        case 14:
            v = numero(imp, t.TOT_IMPOSTA);
            break;
        case 15:
            // false here makes a zero total print as a number, not as a blank.
            v = numero(imp, t.TOT_FATTURA, false);
            break;
        case 16:
            v = numero(imp, t.TOT_SCONTOF);
            break;
        case 17: {
            const double divisore = t.TOT_IMPONIBILE + t.TOT_SCONTOF;
            // The discount is a share of the total before it: a discount of 10 on a taxable of 90
            // gives 10/100 × 100 = 10.
            v = numero(c.TipoArrPercPiu, divisore == 0 ? 0 : t.TOT_SCONTOF / divisore * 100);
            break;
        }
        case 18:
            v = numero(imp, t.TOT_NON_SOGG);
            break;
        case 19: {
            double colli = 0;
            if (c.righe) {
                for (const docstore::ARTC& r : *c.righe)
                    colli += r.REC.Ncolli;
            }
            v = numero(s.DecimaliColli ? s.DecimaliColli() : c.TipoArrQuantita, colli);
            break;
        }
        case 20:
            // Right after PreparaTotaliMoneta2 the document total is converted whole. Once code 24
            // or 25 has printed, the line is instead the converted non-subject part, less
            // withholding, plus the two rounded Moneta 2 parts, so the printed figures add up.
            if (c.TotaleMoneta2DaDocOk)
                v = numero(c.TipoArrMoneta2, Moneta2(c, t.TOT_FATTURA));
            else
                v = numero(
                    c.TipoArrMoneta2,
                    Moneta2(c, base::ArrotondaTipo(imp, true, t.TOT_NON_SOGG - t.TotaleRitAcc)) +
                        c.imponibileMoneta2 + c.impostaMoneta2);
            break;
        case 21:
            v = numero(imp, lordo(t));
            break;
        case 22:
            v = numero(imp, netto(t));
            break;
        case 23:
            v = numero(imp, t.TotaleMerce);
            break;
        case 24:
            // The rounded value is stored back, so a later code 20 adds exactly what was printed.
            c.imponibileMoneta2 = base::ArrotondaTipo(c.TipoArrMoneta2, true, c.imponibileMoneta2);
            v = moneta2Totale(c, c.imponibileMoneta2);
            break;
        case 25:
            c.impostaMoneta2 = base::ArrotondaTipo(c.TipoArrMoneta2, true, c.impostaMoneta2);
            v = moneta2Totale(c, c.impostaMoneta2);
            break;
        case 26:
            v = numero(imp, t.TotaleContrb);
            break;
        case 27:
            v = numero(imp, t.TotaleRitAcc);
            break;
        case 28:
            v = numero(imp, s.TotaleDocLordo ? s.TotaleDocLordo(t) : 0);
            break;
        case 29:
            if (!c.SenzaPesoOk)
                v = numero(c.TipoArrQuantita, t.TotalePeso);
            break;
        case 34:
            v = numero(c.TipoArrQuantita, c.righe ? docstore::SommaQtaRighe(*c.righe) : 0);
            break;
        case 35:
            v = numero(imp, t.TotaleAcconti);
            break;
        case 36:
            v = numero(imp, t.TotaleOmaggio);
            break;
        case 37:
            v = numero(imp, conIva, false);
            break;
        case 42:
            v = numero(imp, t.ArrotTotDoc);
            break;
        case 43:
            v = numero(imp, netto(t) + t.TOT_IMPOSTA);
            break;
        case 44:
            v = numero(imp, t.TOT_FATTURA - t.TOT_NON_SOGG, false);
            break;
        case 45:
            v = base::ImportoInLettere(imp, 2, t.TOT_FATTURA);
            break;
        case 46:
            v = numero(imp, t.TOT_SCONTOF - (t.TotaleAcconti + t.TotaleMerce - t.TOT_IMPONIBILE),
                       false);
            break;
        case 47:
            v = base::ImportoInLettere(imp, 0, conIva);
            break;
        case 48:
        case 49:
            // Code 48 passes part 1 (the integer digits) and code 49 part 2 (the decimals) to
            // CifreSpaziate.
            v = base::CifreSpaziate(numero(imp, conIva), codice - 47);
            break;
        case 62:
            v = base::PercentualeDifferenza(true, lordo(t), t.TOT_IMPONIBILE);
            break;
        case 63:
            v = numero(imp, lordo(t) - t.TOT_IMPONIBILE);
            break;
        default:
            break;
    }
    return base::TogliSpazi(v);
}

int AllineaTestata(int codice)
{
    // Text codes align left (1); every other code aligns 3.
    const bool sinistra = (codice >= 1 && codice <= 15) || (codice >= 27 && codice <= 30) ||
                          (codice >= 32 && codice <= 34) || codice == 42;
    return sinistra ? 1 : 3;
}

int AllineaDettaglio(int codice)
{
    const bool sinistra = tipoIn(codice, {1, 2, 4, 15, 18, 19, 25, 26}) ||
                          (codice >= 31 && codice <= 37) || (codice >= 44 && codice <= 50);
    return sinistra ? 1 : 3;
}

int AllineaTotale(int codice)
{
    return codice >= 30 && codice <= 33 ? 1 : 3;
}

void ImpostaArrotondamentiValori(ContestoValori& c, const ArrotondamentiValori& a)
{
    c.TipoArrImporti = a.TipoArrImporti;
    c.TipoArrQuantita = a.TipoArrQuantita;
    c.TipoArrPercPiu = a.TipoArrPercPiu;
    c.TipoArrMoneta2 = a.TipoArrMoneta2;
    c.TipoArrColAgg = a.TipoArrColAgg;
}

// Call before the detail rows: it clears the subtotals and checks the document's tax against the
// four slots. TOT_IMPOSTA 25 against slots 22, 0, 0 and 0 leaves 3, which ValoreTotale prints in
// slot 4. Differences of 0.000001 or less count as none.
void IniziaValoriDettaglio(ContestoValori& c)
{
    c.subtotali = {};
    double slot = 0;
    for (int n = 1; n <= 4; ++n)
        slot += impostaSlot(c, n);
    const double differenza = testata(c).TOT_IMPOSTA - slot;
    c.OmaggioExtraOk = std::abs(differenza) > 0.000001;
    c.ImpostaExtra = c.OmaggioExtraOk ? differenza : 0;
}

void IniziaPaginaValori(ContestoValori& c)
{
    // Called at each new page, so the first row of a page never prints as ditto.
    c.dittoOk = false;
    c.codiceDitto.clear();
    c.descrizioneDitto.clear();
}

void PreparaTotaliMoneta2(ContestoValori& c)
{
    const docstore::Rec_TestFatt2v& t = testata(c);
    c.imponibileMoneta2 = Moneta2(c, t.TOT_IMPONIBILE);
    c.impostaMoneta2 = Moneta2(c, t.TOT_IMPOSTA);
    // Until code 24 or 25 prints, total code 20 converts the document total directly.
    c.TotaleMoneta2DaDocOk = true;
}

}  // namespace docprint
