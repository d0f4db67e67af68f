/*
 * Fills the electronic invoice's recipient data from a customer or supplier record, read field by
 * field through a callback, and on a first filling also copies the print parameters' default texts
 * into the creation window's data. AggiornaDatiClienteFE writes straight into DatiCreazioneFE. The
 * detail flag and the bank defaults live outside that data, so they go back in EsitoClienteFE. The
 * default texts are read beforehand by TestiDefaultFE and passed in OpzioniClienteFE, numbered
 * from 1. Field 37 is applied last, so a record's payment mode overrides default text 8.
 */
#include "docprint/cliente_fe.h"

#include "base/routine_varie.h"
#include "base/testo.h"
#include "docprint/codici_fe.h"
#include "docprint/parametri_documento.h"

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// Trims the text and takes the first space-separated word; SectionSkipEmpty makes a run of spaces
// count as one separator, so "  a   b" gives "a".
QString primaParola(const QString& t)
{
    return t.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
}

// Date, hour and minutes of "dd/mm/yyyy hh:mm": the first word and the two characters
// either side of ":".
void dataOra(const QString& testo, QString& data, QString& ora, QString& minuti)
{
    // Without ":" the hour and minutes are cleared, so values from an earlier filling do not
    // survive next to a new date.
    data = primaParola(testo);
    const qsizetype p = testo.indexOf(u':');
    if (p < 0) {
        ora.clear();
        minuti.clear();
        return;
    }
    // The hour is up to two characters before ":", clamped at the start of the text. For "9:30", p
    // is 1 and mid(0, 1) gives "9". For "d 9:30", p is 3 and mid(1, 2) gives " 9", which trims to
    // "9".
    ora = testo.mid(std::max<qsizetype>(0, p - 2), std::min<qsizetype>(2, p)).trimmed();
    minuti = testo.mid(p + 1, 2).trimmed();
}

// Works on a copy so that posizione changes only when SelezionaCodice finds a match; an empty or
// unknown text keeps the current choice.
void selezionaDaTesto(const QStringList& voci, int& posizione, const QString& testo)
{
    ListaScelta l{voci, posizione};
    SelezionaCodice(l, testo.trimmed());
    if (l.posizione >= 0)
        posizione = l.posizione;
}

}  // namespace

std::array<QString, testiDefaultFE> TestiDefaultFE(const ParametriDocumento& p)
{
    std::array<QString, testiDefaultFE> t;
    for (int n = 1; n <= testiDefaultFE; ++n)
        t[std::size_t(n - 1)] = p.testo[std::size_t(262 + 2 * (n - 1))];
    return t;
}

EsitoClienteFE AggiornaDatiClienteFE(DatiCreazioneFE& d, const CampoClienteFE& campo,
                                     const OpzioniClienteFE& o)
{
    EsitoClienteFE esito;
    // Gives nullopt when there is no callback or the field is missing. Otherwise it cuts at the
    // first "//" and trims, so "ABC // nota" gives "ABC".
    auto valore = [&](int n) -> std::optional<QString> {
        if (!campo)
            return std::nullopt;
        std::optional<QString> v = campo(n);
        if (v) {
            const qsizetype nota = v->indexOf(u"//"_s);
            if (nota >= 0)
                v->truncate(nota);
            *v = v->trimmed();
        }
        return v;
    };
    // Writes only when the field exists; a present but empty field still clears the target.
    auto prendi = [&](int n, QString& dove) {
        if (const auto v = valore(n))
            dove = *v;
    };

    // The sending progressive and code are set only for sales documents; other documents get them
    // cleared.
    if (o.primaCompilazione) {
        d.Ed_ProgrFile1 = o.vendita ? o.progressivoInvio : QString();
        d.Ed_NumInvio1 = o.vendita ? o.codiceInvio : QString();
    }
    // Only an exact "S", in either case, ticks the box; any other text, "SI" included, unticks it.
    if (const auto v = valore(49))
        d.CheckBox_Fis6 = v->compare(u"S"_s, Qt::CaseInsensitive) == 0;
    // Non-sales documents always set the radio button. For sales documents, field 57 decides by
    // its leading "P", and a missing field leaves the button as it was.
    if (!o.vendita) {
        d.RadioButton_Prv6 = true;
    } else if (const auto v = valore(57)) {
        d.RadioButton_Prv6 = v->startsWith(u'P', Qt::CaseInsensitive);
    }
    if (const auto v = valore(50))
        d.Ed_IT6 = base::CodiceNazione(*v);
    prendi(51, d.Ed_TitOnor6);
    prendi(52, d.Ed_NumEori6);
    // Fields 58 and 53 are skipped only when RadioGroup_16 is 1 and CheckBox_Autofat is ticked
    // together.
    if (!(d.RadioGroup_16 == 1 && d.CheckBox_Autofat)) {
        prendi(58, d.Ed_PecCl1);
        prendi(53, d.Ed_CodUf1);
    }
    // The stable organisation and the representative interleave from fields 64 and 65.
    QString* stabile[] = {&d.Ed_1431_Ind, &d.Ed_1433_Cap, &d.Ed_1434_Cit, &d.Ed_1435_Prov,
                          &d.Ed_1436_Naz};
    QString* rappresentante[] = {&d.Ed_14411_IdP, &d.Ed_14412_Iva, &d.Ed_1442_RagSoc,
                                 &d.Ed_1443_Nome, &d.Ed_1444_Cogn};
    // Step i reads field 64 + 2i into the stable organisation and 65 + 2i into the representative:
    // i = 0 reads 64 and 65, i = 4 reads 72 and 73.
    for (int i = 0; i < 5; ++i) {
        prendi(64 + 2 * i, *stabile[i]);
        prendi(65 + 2 * i, *rappresentante[i]);
    }
    // The ticks follow whether the address and VAT number are filled, and change only when the
    // archive has fields 64 and 67.
    if (valore(64))
        d.CheckBox_143_StabOrg = !d.Ed_1431_Ind.isEmpty();
    if (valore(67))
        d.CheckBox_144_RapprIt = !d.Ed_14412_Iva.isEmpty();

    if (o.primaCompilazione) {
        d.Ed_Rif_126 = o.riferimentoAmministrazione;
        esito.dettaglioImpostato = true;
        esito.CheckBox_Dett = o.dettaglio;
        d.CheckBox_CodArt5 = o.dettaglio;
        d.Cbt_TipCod5 = o.tipoCodiceArticolo;
        auto testo = [&](int n) { return o.testiDefault[std::size_t(n - 1)]; };
        auto metti = [&](int n, QString& dove) {
            if (!testo(n).isEmpty())
                dove = testo(n);
        };
        metti(1, d.Ed_21162);
        metti(2, d.Cbt_Divisa4);
        // Default texts 3 to 5 go to rows 1 to 3 of column 0 of the causali grid.
        GrigliaFE& causali = d.griglia(GrigliaDatiFE::Causali);
        for (int n = 3; n <= 5; ++n) {
            if (!testo(n).isEmpty())
                causali.impostaCella(n - 2, 0, testo(n));
        }
        metti(6, d.Ed_Rif_126);
        // Text 7 is matched against CondizioniPagamento into Cb_TipoPag6, and text 8 against
        // ModalitaPagamento into Cb_CondPag6.
        selezionaDaTesto(CondizioniPagamento(), d.Cb_TipoPag6, testo(7));
        selezionaDaTesto(ModalitaPagamento(), d.Cb_CondPag6, testo(8));
        metti(12, d.Ed_2192);
        metti(13, d.Ed_2193);
        metti(14, d.Ed_2195);
        if (!testo(15).isEmpty())
            dataOra(testo(15), d.Ed_2199d, d.Ed_2199o, d.Ed_2199m);
        if (!testo(16).isEmpty())
            d.Ed_21910 = primaParola(testo(16));
        if (!testo(17).isEmpty())
            dataOra(testo(17), d.Ed_21913d, d.Ed_21913o, d.Ed_21913m);
        metti(18, d.Ed_ITV);
        metti(19, d.Ed_PivaV);
        metti(20, d.Ed_CognV);
        metti(21, d.Ed_NomeV);
        metti(22, d.Ed_21914);
        selezionaDaTesto(o.semplificata ? TipiDocumentoSemplificati() : TipiDocumentoOrdinari(),
                         d.Cb_TipDoc4, testo(23));
        selezionaDaTesto(TipiRitenuta(), d.Cb_TipRit4, testo(24));
        selezionaDaTesto(CausaliPagamentoRitenuta(), d.Cb_CasPag4, testo(25));
        selezionaDaTesto(CassePrevidenza(), d.Cb_TpCas4, testo(26));
        selezionaDaTesto(NatureEsenzione(), d.Cb_EsCas4, testo(27));
        metti(28, d.Ed_RifAmm4);
        selezionaDaTesto(EsigibilitaIva(), d.Cb_EsigIva5, testo(29));
        metti(33, d.Ed_2194);
        metti(34, d.Ed_2196);
        metti(35, d.Ed_2197);
        metti(36, d.Ed_2198);
        // "CC" gives 1, "TZ" gives 2, and any other text gives 0.
        if (!testo(37).isEmpty())
            d.RadioGroup_16 = IndiceSoggettoEmittente(testo(37));
        if (!testo(38).isEmpty())
            d.CheckBox_Autofat = TestoSiNo(testo(38));
        // Texts 9, 10, 31, 32, 11, 30 fill the bank defaults in that order; any one of them being
        // non-empty marks the bank as set.
        esito.banca = {testo(9), testo(10), testo(31), testo(32), testo(11), testo(30)};
        for (int n : {9, 10, 11, 30, 31, 32})
            esito.bancaImpostata |= !testo(n).isEmpty();

        // The box is ticked when any of these fields has a value, whether it came from a default
        // or was already there; it is never unticked here.
        if (!d.Ed_2192.isEmpty() || !d.Ed_2193.isEmpty() || !d.Ed_2195.isEmpty() ||
            !d.Ed_2199d.isEmpty() || !d.Ed_21910.isEmpty() || !d.Ed_21913d.isEmpty())
            d.CheckBox_219 = true;
        // With no name given, the carrier is taken as a company, and its surname text moves to the
        // company name.
        if (!d.Ed_ITV.isEmpty() || !d.Ed_PivaV.isEmpty() || !d.Ed_CognV.isEmpty() ||
            !d.Ed_NomeV.isEmpty() || !d.Ed_21914.isEmpty()) {
            d.CheckBox_2191 = true;
            d.CheckBox_FisV = !d.Ed_NomeV.isEmpty();
            if (!d.CheckBox_FisV && !d.Ed_CognV.isEmpty()) {
                d.Ed_RagSocV = d.Ed_CognV;
                d.Ed_CognV.clear();
            }
        }
    }
    // A description is turned into an MP code; the choice changes only when both the code and its
    // list entry are found.
    if (const auto v = valore(37)) {
        ListaScelta l{ModalitaPagamento(), d.Cb_CondPag6};
        ModalitaPagamentoDaTesto(l, *v);
        if (l.posizione >= 0)
            d.Cb_CondPag6 = l.posizione;
    }
    return esito;
}

}  // namespace docprint
