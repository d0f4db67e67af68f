/*
 * Builds the electronic-invoice model of a stored document from its header, its rows and the
 * creation dialog's data, and checks it before sending. PreparaDatiFE fills the dialog data in a
 * fixed order: defaults, the stored invoice text, kept tables, the client, payments and DDT. It
 * reports where split payment or credit note disagree with the header. SalvaDatiCreazioneFE and
 * SalvaDatiSdIFE write the data back into the header and tell whether anything changed.
 * FatturaDaDocumento assembles a FatturaFE (lines, charges, VAT summary, payments), which
 * ControllaFatturaFE and NoteFatturaFE examine, while ControllaTestiFE checks the typed texts;
 * sums and comparisons go through whole cents.
 */
#include "docprint/creazione_fe.h"

#include "archive/controlli_fiscali.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "docprint/codici_fe.h"
#include "docprint/opzioni_fe.h"
#include "docprint/sconti_fe.h"
#include "docstore/campi_doc.h"
#include "docstore/totali_doc.h"
#include "platform/state_reset.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// Turns a combo position into the code of the list entry at that position; a position outside the
// list, such as -1 for no choice, gives an empty code.
QString codiceInLista(const QStringList& voci, int posizione)
{
    return posizione >= 0 && posizione < voci.size() ? CodiceVoce(voci.at(posizione)) : QString();
}

// A typed date as the program reads typed dates ("10/01/25" too); blank or not a date, none
// (ControllaTestiFE names a text that is not one).
QDate data(const QString& testo)
{
    const QString t = base::TogliSpazi(testo);
    int g = 0;
    int m = 0;
    int a = 0;
    if (t.isEmpty() || !base::leggiDataCella(t, g, m, a))
        return {};
    // Day, month and year come back separately; an impossible day such as 31/02 gives an invalid
    // QDate, which every caller treats as no date.
    return QDate(a, m, g);
}

// Amounts keep their cents: picture code 0 would round them to whole units.
double numero(const QString& testo)
{
    return base::TestoInNumero(base::TogliSpazi(testo), 12);
}

double arrotonda(double x)
{
    // Rounds to two decimals with std::nearbyint, which follows the floating rounding mode (halves
    // to even by default): 0.125 → 12.5 → 12 → 0.12.
    return std::nearbyint(x * 100.0) / 100.0;
}

qint64 centesimi(double x)
{
    // Whole cents as an integer, so sums and equality tests are exact: 0.10 + 0.20 add as 10 + 20
    // = 30, not as a float near 0.3.
    return qint64(std::nearbyint(x * 100.0));
}

// The amount the totals keep out of the VAT slots (values 0 and 100: lines, charges and a
// charged contribution) as summary rows by nature. The document's own total is kept: what the
// lines do not explain (a header discount, the rounding) goes to the largest row.
void riepilogoNonSoggetto(FatturaFE& f, const docstore::Rec_TestFatt2v& t, const DatiCreazioneFE& d,
                          const OpzioniIvaFE& o)
{
    // Linear search by nature keeps the rows in the order their natures first appear among lines
    // and contribution.
    std::vector<std::pair<QString, qint64>> gruppi;  // nature, cents, in order of appearance
    auto aggiungi = [&](double codice, qint64 importo) {
        // Only values 0 and 100 are summed here; any other VAT value belongs to a slot and is
        // summarised by the slot loop of FatturaDaDocumento.
        if (codice != 0 && codice != 100)
            return;
        const QString natura = NaturaIvaFE(codice, d, o);
        for (auto& g : gruppi) {
            if (g.first == natura) {
                g.second += importo;
                return;
            }
        }
        gruppi.emplace_back(natura, importo);
    };
    for (const RigaFE& r : f.righe)
        aggiungi(r.codiceIva, centesimi(r.prezzoTotale));
    // The charged contribution counts only when its percentage is positive and the totals manage
    // withholding and contribution on the document.
    if (t.PercContrb3 > 0 && o.totali.GestRitContrDoc)
        aggiungi(t.IvaContrb3, centesimi(t.TotaleContrb));
    const qint64 totale = centesimi(t.TOT_NON_SOGG);
    // No such line but a non-zero total: a single row of the nature of value 0 carries all of it;
    // no line and a zero total add nothing.
    if (gruppi.empty()) {
        if (totale == 0)
            return;
        gruppi.emplace_back(NaturaIvaFE(0, d, o), 0);
    }
    qint64 somma = 0;
    size_t maggiore = 0;
    // The gap goes to the group largest in absolute value: groups A = 100.00 and B = -30.00 sum to
    // 7000 cents; with TOT_NON_SOGG 69.50 the −50 cents land on A, which becomes 99.50.
    for (size_t i = 0; i < gruppi.size(); ++i) {
        somma += gruppi[i].second;
        if (std::llabs(gruppi[i].second) > std::llabs(gruppi[maggiore].second))
            maggiore = i;
    }
    gruppi[maggiore].second += totale - somma;
    for (const auto& [natura, importo] : gruppi) {
        RiepilogoFE* riga = nullptr;
        // Adds into a zero-rate summary row of the same nature that the slot loop already made,
        // instead of writing a second row for it.
        for (RiepilogoFE& r : f.riepilogo) {
            if (r.aliquota == 0 && r.natura == natura)
                riga = &r;
        }
        if (!riga) {
            f.riepilogo.emplace_back();
            riga = &f.riepilogo.back();
            riga->natura = natura;
        }
        // Summed in cents and turned back to euros, so the row keeps an exact two-decimal amount.
        riga->imponibile = double(centesimi(riga->imponibile) + importo) / 100.0;
    }
}

// Splits on whitespace, commas and semicolons and keeps only positive integers, in order and with
// duplicates: "1, 3;x 0 5" gives {1, 3, 5}.
std::vector<int> numeriLinea(const QString& testo)
{
    std::vector<int> linee;
    for (const QString& n : testo.split(QRegularExpression(u"[\\s,;]+"_s), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = n.toInt(&ok);
        if (ok && v > 0)
            linee.push_back(v);
    }
    return linee;
}

// The rows of an order, contract, agreement, receipt or linked-invoice grid that hold any of
// number, CUP or CIG: a CIG without its order number is named by the schema check, not lost.
std::vector<DocumentoCollegatoFE> correlati(const DatiCreazioneFE& d, GrigliaDatiFE quale)
{
    std::vector<DocumentoCollegatoFE> lista;
    const GrigliaFE& g = d.griglia(quale);
    // Grid rows are addressed 1..size through cella; column 0 holds the line numbers, 1 the
    // document number, 2 its date, 3 the item, 4 the job code, 5 the CUP and 6 the CIG.
    for (int r = 1; r <= int(g.righe.size()); ++r) {
        auto cella = [&](int c) { return base::TogliSpazi(g.cella(r, c)); };
        if (cella(1).isEmpty() && cella(5).isEmpty() && cella(6).isEmpty())
            continue;
        // An unreadable date becomes an invalid QDate here; ControllaTestiFE names the typed text
        // when the table is ticked.
        DocumentoCollegatoFE x{cella(1), data(g.cella(r, 2))};
        x.linee = numeriLinea(g.cella(r, 0));
        x.numItem = cella(3);
        x.codiceCommessa = cella(4);
        x.cup = cella(5);
        x.cig = cella(6);
        lista.push_back(x);
    }
    return lista;
}

// A date with the hour and minutes of two fields; no date, none.
QDateTime dataOra(const QString& giorno, const QString& ora, const QString& minuti)
{
    const QDate g = data(giorno);
    if (!g.isValid())
        return {};
    // Out-of-range or unreadable hour and minutes are clamped, not refused: "25" becomes 23 and
    // "ab", which toInt reads as 0, becomes 0.
    const int h = std::clamp(base::TogliSpazi(ora).toInt(), 0, 23);
    const int m = std::clamp(base::TogliSpazi(minuti).toInt(), 0, 59);
    return QDateTime(g, QTime(h, m));
}

TrasportoFE trasportoDaDati(const DatiCreazioneFE& d)
{
    TrasportoFE t;
    // Unticked section: a default TrasportoFE with presente false; otherwise codes are stripped of
    // spaces and free texts trimmed.
    if (!d.CheckBox_219)
        return t;
    t.presente = true;
    t.conVettore = d.CheckBox_2191;
    SoggettoFE& v = t.vettore.soggetto;
    v.paese = base::TogliSpazi(d.Ed_ITV).isEmpty() ? u"IT"_s : base::TogliSpazi(d.Ed_ITV);
    v.partitaIva = base::TogliSpazi(d.Ed_PivaV);
    v.codiceFiscale = base::TogliSpazi(d.Ed_CodFiscV);
    // A natural person carries first name and surname, a company its name; title and EORI are
    // copied in both cases.
    if (d.CheckBox_FisV) {
        v.nome = d.Ed_NomeV.trimmed();
        v.cognome = d.Ed_CognV.trimmed();
    } else {
        v.denominazione = d.Ed_RagSocV.trimmed();
    }
    v.titolo = d.Ed_TitV.trimmed();
    v.eori = d.Ed_EoriV.trimmed();
    t.vettore.licenza = base::TogliSpazi(d.Ed_21914);
    t.mezzo = d.Ed_2192.trimmed();
    t.causale = d.Ed_2193.trimmed();
    t.colli = base::TogliSpazi(d.Ed_2194);
    t.descrizione = d.Ed_2195.trimmed();
    t.unitaPeso = base::TogliSpazi(d.Ed_2196);
    t.pesoLordo = numero(d.Ed_2197);
    t.pesoNetto = numero(d.Ed_2198);
    t.ritiro = dataOra(d.Ed_2199d, d.Ed_2199o, d.Ed_2199m);
    t.inizio = data(d.Ed_21910);
    t.tipoResa = base::TogliSpazi(d.Ed_21911);
    t.conResa = d.CheckBox_21912;
    t.resa.indirizzo = d.Ed_219121.trimmed();
    t.resa.numeroCivico = base::TogliSpazi(d.Ed_219122);
    t.resa.cap = base::TogliSpazi(d.Ed_219123);
    t.resa.comune = d.Ed_219124.trimmed();
    t.resa.provincia = base::TogliSpazi(d.Ed_219125);
    t.resa.nazione =
        base::TogliSpazi(d.Ed_219126).isEmpty() ? u"IT"_s : base::TogliSpazi(d.Ed_219126);
    t.consegna = dataOra(d.Ed_21913d, d.Ed_21913o, d.Ed_21913m);
    return t;
}

TerzoFE terzoDaDati(const DatiCreazioneFE& d)
{
    TerzoFE t;
    // Same shape as the transport data: unticked gives presente false, otherwise a blank country
    // becomes IT.
    if (!d.CheckBox_151)
        return t;
    t.presente = true;
    SoggettoFE& s = t.soggetto;
    s.paese =
        base::TogliSpazi(d.Ed_15111_IdP).isEmpty() ? u"IT"_s : base::TogliSpazi(d.Ed_15111_IdP);
    s.partitaIva = base::TogliSpazi(d.Ed_15112_Iva);
    s.codiceFiscale = base::TogliSpazi(d.Ed_1512_CodFisc);
    if (d.CheckBox_15Fis) {
        s.nome = d.Ed_15132_Nome.trimmed();
        s.cognome = d.Ed_15133_Cogn.trimmed();
    } else {
        s.denominazione = d.Ed_15131_Den.trimmed();
    }
    s.titolo = d.Ed_15134_Tit.trimmed();
    s.eori = d.Ed_15135_Eori.trimmed();
    return t;
}

void svuotaGriglia(DatiCreazioneFE& d, GrigliaDatiFE g)
{
    GrigliaFE& griglia = d.griglia(g);
    griglia.righe.clear();
    // The grid is emptied and its RowCount reset, 5 for the DDT grid and 4 for every other.
    griglia.RowCount = g == GrigliaDatiFE::Ddt ? 5 : 4;
}

// Parallel arrays: entry i names the grid whose tick box is entry i of kSpunteMantenute, and i
// also indexes griglie and spunte of TabelleMantenuteFE.
constexpr std::array<GrigliaDatiFE, 3> kTabelleMantenute = {
    GrigliaDatiFE::Ordini, GrigliaDatiFE::Contratti, GrigliaDatiFE::Convenzioni};
constexpr std::array<bool DatiCreazioneFE::*, 3> kSpunteMantenute = {
    &DatiCreazioneFE::CheckBox_212, &DatiCreazioneFE::CheckBox_213, &DatiCreazioneFE::CheckBox_214};

bool grigliaConRighe(const GrigliaFE& g, GrigliaDatiFE quale)
{
    // Any non-blank key column (ColonneChiaveGriglia) in any row makes the grid count as filled,
    // so an all-blank kept table never replaces the one loaded.
    for (int r = 1; r <= int(g.righe.size()); ++r)
        for (int c : ColonneChiaveGriglia(quale))
            if (!base::TogliSpazi(g.cella(r, c)).isEmpty())
                return true;
    return false;
}

}  // namespace

int TipoDocumentoDaDocumento(const docstore::Rec_TestFatt2v& t, int voci)
{
    // A credit note takes position 1 of the simplified list or TD04 of the ordinary one.
    if (t.NotaCreditoOk)
        return t.FE_SemplificataOk ? 1 : posizioneTD04;
    // Supplier type 10 in ordinary format takes TD24 only when the list has that position;
    // anything else stays on position 0.
    if (t.TipoDocForn2 == 10 && !t.FE_SemplificataOk && voci > posizioneTD24)
        return posizioneTD24;
    return 0;
}

EsitoPreparaFE PreparaDatiFE(DatiCreazioneFE& d, const docstore::Rec_TestFatt2v& t,
                             docstore::RigheDoc& righe, const OpzioniPreparaFE& o)
{
    EsitoPreparaFE e;
    // Set before the defaults and the stored text are read, so either of them may replace this
    // office code.
    d.Ed_CodUf1 = u"999999"_s;
    if (!o.datiDefault.isEmpty())
        e.lettura = CaricaDatiFatturaElettronica(o.datiDefault, d);
    // voci counts the list the type combo shows, simplified or ordinary, so TD24 is offered only
    // when that list reaches it.
    const int voci =
        int((t.FE_SemplificataOk ? TipiDocumentoSemplificati() : TipiDocumentoOrdinari()).size());
    d.Cb_TipDoc4 = TipoDocumentoDaDocumento(t, voci);
    if (t.NotaCreditoOk)
        d.CheckBox_216 = true;
    // Each grid is emptied except orders, contracts and agreements when tables are kept; those
    // hold what the defaults loaded until a kept table with rows replaces them.
    for (int g = 0; g < numeroGriglieFE; ++g) {
        const auto quale = GrigliaDatiFE(g);
        const bool tabellaFissa = quale == GrigliaDatiFE::Ordini ||
                                  quale == GrigliaDatiFE::Contratti ||
                                  quale == GrigliaDatiFE::Convenzioni;
        if (!tabellaFissa || !o.mantieniTabelle)
            svuotaGriglia(d, quale);
    }
    if (o.mantieniTabelle && o.tabelle) {
        for (std::size_t i = 0; i < kTabelleMantenute.size(); ++i) {
            const GrigliaFE& g = o.tabelle->griglie[i];
            if (!grigliaConRighe(g, kTabelleMantenute[i]))
                continue;
            d.griglia(kTabelleMantenute[i]) = g;
            d.*kSpunteMantenute[i] = o.tabelle->spunte[i];
        }
    }
    // The client data is refreshed as a first filling, with the run's progressive and send code;
    // its result may bring the client's own bank.
    OpzioniClienteFE cliente = o.cliente;
    cliente.primaCompilazione = true;
    cliente.semplificata = t.FE_SemplificataOk;
    cliente.progressivoInvio = o.progressivoInvio;
    cliente.codiceInvio = o.codiceInvio;
    e.cliente = AggiornaDatiClienteFE(d, o.campoCliente, cliente);
    // The client's bank, when the client data set one, replaces the default bank for every
    // payments import below.
    const BancaPredefinitaFE& banca = e.cliente.bancaImpostata ? e.cliente.banca : o.banca;
    (void)ImportaPagamentiDoc(d, t, o.totaleConIva, banca, true);
    if (t.SplitPaymentOk)
        d.Cb_EsigIva5 = posizioneScissionePagamenti;
    // The document's stored text, read after the defaults, overrides them; its error flags are
    // OR-ed in so a defaults error is kept, and its error text wins when both fail.
    if (!t.sFattutaPa.isEmpty()) {
        const EsitoDatiFE l = CaricaDatiFatturaElettronica(t.sFattutaPa, d);
        e.lettura.versioneErrata |= l.versioneErrata;
        e.lettura.datiErrati |= l.datiErrati;
        if (l.datiErrati)
            e.lettura.testoErrato = l.testoErrato;
        if (o.modificabile) {
            std::array<QString, 33> risposte = t.RISPOSTE3;
            PagamentiInDatiAggiuntivi(d, o.destinazionePagamenti, o.schemaPagamenti, risposte);
            // e.risposte is filled only when the answers changed, so the caller writes them back
            // only then.
            if (risposte != t.RISPOSTE3)
                e.risposte = risposte;
        }
        // Blank progressive or send code after both reads take the run's values.
        if (base::TogliSpazi(d.Ed_ProgrFile1).isEmpty())
            d.Ed_ProgrFile1 = o.progressivoInvio;
        if (base::TogliSpazi(d.Ed_NumInvio1).isEmpty())
            d.Ed_NumInvio1 = o.codiceInvio;
    }
    const GrigliaFE& ddt = d.griglia(GrigliaDatiFE::Ddt);
    const QString primaData = base::TogliSpazi(ddt.cella(1, 1));
    // The DDT table is rebuilt from the rows when editable, or when a loaded table has rows but
    // its first date is blank or equals that fixed text.
    if (o.modificabile || (!ddt.righe.empty() && (primaData.isEmpty() || primaData == u"010122")))
        e.ddt = TabellaDdtDaRighe(d, righe, o.tipiRiga, o.ddt);

    // Split payment and VAT chargeability must agree.
    bool pagamentiImportati = false;
    const bool scissione = d.Cb_EsigIva5 == posizioneScissionePagamenti;
    // A mismatch is fixed only for a modified document and a yes; otherwise it is kept in e.avvisi
    // and also shown at once.
    if (t.SplitPaymentOk != scissione) {
        if (o.modificato &&
            base::DomandaTr(
                u"Lo Split Payment e l’esigibilità IVA non corrispondono, modifico l’esigibilità IVA"_s)) {
            d.Cb_EsigIva5 = t.SplitPaymentOk ? posizioneScissionePagamenti : 0;
            // Split payment changes the amounts due; going back without it leaves them alone.
            if (t.SplitPaymentOk) {
                (void)ImportaPagamentiDoc(d, t, o.totaleConIva, banca, false);
                pagamentiImportati = true;
            }
        } else {
            // Said at once: the credit-note question that may follow is another matter.
            e.avvisi.append(u"Incongruenza fra lo Split Payment e l’esigibilità IVA"_s);
            base::AvvisoTr(e.avvisi.back());
        }
    }
    // pagamentiImportati keeps payments from being imported twice when the split-payment fix
    // already did it.
    if (!pagamentiImportati && d.CheckBox_24 && o.modificabile && !t.BloccaScadOk)
        (void)ImportaPagamentiDoc(d, t, o.totaleConIva, banca, false);
    const bool notaCredito = !t.FE_SemplificataOk && d.Cb_TipDoc4 == posizioneTD04;
    // Simplified invoices skip the credit-note check: their type list has no TD04.
    if (!t.FE_SemplificataOk && t.NotaCreditoOk != notaCredito) {
        if (o.modificato &&
            base::DomandaTr(
                u"Tipo Documento e Nota di Credito non corrispondono, modifico il Tipo Documento"_s))
            d.Cb_TipDoc4 = TipoDocumentoDaDocumento(t, voci);
        else {
            e.avvisi.append(u"Incongruenza nel Tipo Documento (Nota di Credito)"_s);
            base::AvvisoTr(e.avvisi.back());
        }
    }
    // The orders table is built from the row descriptions joined by '|' only while its first
    // number cell is blank, so a filled table stays.
    if (o.ordiniDaRiferimenti &&
        base::TogliSpazi(d.griglia(GrigliaDatiFE::Ordini).cella(1, 1)).isEmpty()) {
        QStringList riferimenti;
        for (const docstore::ARTC& r : righe)
            riferimenti.append(r.REC.DSCR);
        (void)TabellaOrdiniDaRiferimenti(d, riferimenti.join(u'|'));
    }
    return e;
}

platform::Result AllegatiDaDati(const DatiCreazioneFE& d, const QString& cartellaAnno,
                                std::vector<AllegatoFE>& allegati)
{
    // Cleared first and assigned only at the end: a failure at any file leaves allegati empty.
    allegati.clear();
    if (!d.CheckBox_25)
        return platform::Result::success();
    const GrigliaFE& g = d.griglia(GrigliaDatiFE::Allegati);
    std::vector<AllegatoFE> letti;
    for (int r = 1; r < g.RowCount; ++r) {
        // Rows with a blank file cell are skipped; the path is resolved inside the year folder.
        const QString nome = NomeNudo(g.cella(r, 4).trimmed());
        if (nome.isEmpty())
            continue;
        const QString percorso = QDir(cartellaAnno).filePath(nome);
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly))
            return platform::Result::failure(u"Allegato non trovato: "_s + percorso, percorso);
        AllegatoFE a;
        // A blank name column falls back to the file name; algorithm, format and description are
        // copied trimmed.
        a.nome = g.cella(r, 0).trimmed().isEmpty() ? nome : g.cella(r, 0).trimmed();
        a.algoritmo = g.cella(r, 1).trimmed();
        a.formato = g.cella(r, 2).trimmed();
        a.descrizione = g.cella(r, 3).trimmed();
        a.contenuto = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return platform::Result::failure(u"Allegato non trovato: "_s + percorso, percorso);
        letti.push_back(std::move(a));
    }
    allegati = std::move(letti);
    return platform::Result::success();
}

bool SalvaDatiCreazioneFE(const DatiCreazioneFE& d, docstore::Rec_TestFatt2v& t, int periodo)
{
    const QString dati = ComponiDatiFatturaElettronica(d, periodo);
    // Type 2 when the private-recipient button is on, 1 otherwise; text and type are always
    // overwritten, and the result tells whether either differed.
    const std::uint8_t tipo = d.RadioButton_Prv6 ? 2 : 1;
    const bool cambiato = dati != t.sFattutaPa || tipo != t.Tp_0no_1PA_2B2B;
    t.sFattutaPa = dati;
    t.Tp_0no_1PA_2B2B = tipo;
    return cambiato;
}

DatiSdIFE DatiSdIDaTestata(const docstore::Rec_TestFatt2v& t)
{
    DatiSdIFE s;
    s.StatoFE = t.StatoFE;
    // Stored SdI data starts with "^1|", then one '|' field per slot of valori and an optional "S"
    // lock flag; any other start keeps only the state.
    if (!t.sDati_SdI.startsWith(u"^1|"_s))
        return s;
    const QStringList parti = t.sDati_SdI.mid(3).split(u'|');
    // Missing fields leave their slots as they are and no flag means unlocked: for n slots, part n
    // is the flag, so "^1|a" fills only the first slot.
    for (std::size_t i = 0; i < s.valori.size() && qsizetype(i) < parti.size(); ++i)
        s.valori[i] = parti.at(qsizetype(i));
    const qsizetype flag = qsizetype(s.valori.size());
    s.bloccata = flag < parti.size() && parti.at(flag) == u"S";
    return s;
}

bool SalvaDatiSdIFE(const DatiSdIFE& s, docstore::Rec_TestFatt2v& t)
{
    const QString dati = docstore::ComponiDatiSdI(s.valori, s.bloccata);
    // The state is clamped into the byte field: 300 is stored as 255 and -1 as 0.
    const auto stato = std::uint8_t(std::clamp(s.StatoFE, 0, 255));
    const bool cambiato = dati != t.sDati_SdI || stato != t.StatoFE;
    t.sDati_SdI = dati;
    t.StatoFE = stato;
    return cambiato;
}

namespace {

bool soloAlfanumerico(const QString& t)
{
    // ASCII letters and digits only, so accented letters fail; an empty text passes, which is why
    // callers check the length first.
    return std::ranges::all_of(t, [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

bool soloCifre(const QString& t)
{
    return std::ranges::all_of(t, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString importo(double x)
{
    // Two decimals with a comma: 1234.5 gives "1234,50", without thousands separators.
    return QString::number(x, 'f', 2).replace(u'.', u',');
}

void controllaDestinatario(const FatturaFE& f, QStringList& e)
{
    const QString codice = base::TogliSpazi(f.codiceDestinatario).toUpper();
    const bool estero = base::CodiceNazione(f.cessionario.paese) != u"IT";
    // PA recipients need a 6-character office code and return here, so their PEC is not examined.
    if (f.versoPA) {
        if (codice.isEmpty())
            e.append(u"Manca il Codice Ufficio della PA"_s);
        else if (codice.size() != 6 || !soloAlfanumerico(codice))
            e.append(u"Il Codice Ufficio della PA deve essere di 6 caratteri alfanumerici: "_s +
                     codice);
        return;
    }
    // Private recipients need 7 characters; XXXXXXX passes only when the buyer's country is not
    // IT.
    if (codice.size() != 7 || !soloAlfanumerico(codice))
        e.append(u"Il Codice SdI del destinatario deve essere di 7 caratteri alfanumerici: "_s +
                 codice);
    else if (codice == u"XXXXXXX" && !estero)
        e.append(u"Il Codice SdI XXXXXXX è riservato ai destinatari esteri"_s);
    const QString pec = base::TogliSpazi(f.pecDestinatario);
    if (!pec.isEmpty()) {
        const qsizetype chiocciola = pec.indexOf(u'@');
        // Only the outline is checked: exactly one '@', not first, and a dot after it; "a@b" and
        // "@b.it" are both named.
        if (chiocciola <= 0 || pec.indexOf(u'.', chiocciola) < 0 || pec.count(u'@') != 1)
            e.append(u"L'indirizzo pec del destinatario non è valido: "_s + pec);
    }
}

void controllaSoggetto(const SoggettoFE& s, const QString& chi, bool obbligaIva, bool cifra,
                       QStringList& e)
{
    const QString iva = base::TogliSpazi(s.partitaIva).toUpper();
    const QString cf = base::TogliSpazi(s.codiceFiscale).toUpper();
    const bool italia = base::CodiceNazione(s.paese) == u"IT";
    // The seller (obbligaIva) needs a VAT number; the buyer needs at least one of VAT number and
    // fiscal code; a miss stops the other checks.
    if (iva.isEmpty() && (obbligaIva || cf.isEmpty())) {
        e.append(obbligaIva ? u"Manca la Partita IVA "_s + chi
                            : u"Mancano Partita IVA e Codice Fiscale "_s + chi);
        return;
    }
    // Format and check-digit tests apply only to Italian subjects; check digits are tested only
    // with cifra, and an 11-digit fiscal code is tested as a VAT number.
    if (!iva.isEmpty() && italia) {
        if (iva.size() != 11 || !soloCifre(iva))
            e.append(u"La Partita IVA "_s + chi + u" deve essere di 11 cifre: "_s + iva);
        else if (cifra && !archive::PartitaIvaValida(iva))
            e.append(u"La Partita IVA "_s + chi + u" non è valida: "_s + iva);
    }
    if (!cf.isEmpty() && italia) {
        const bool forma =
            (cf.size() == 16 && soloAlfanumerico(cf)) || (cf.size() == 11 && soloCifre(cf));
        if (!forma)
            e.append(u"Il Codice Fiscale "_s + chi +
                     u" deve essere di 16 caratteri o di 11 cifre: "_s + cf);
        else if (cifra && !(cf.size() == 16 ? archive::CodiceFiscaleValido(cf)
                                            : archive::PartitaIvaValida(cf)))
            e.append(u"Il Codice Fiscale "_s + chi + u" non è valido: "_s + cf);
    }
}

void controllaTotali(const FatturaFE& f, QStringList& e)
{
    // The exchange system refuses a summary more than one euro away from its rows and the
    // pension-fund contributions of the same rate.
    for (const RiepilogoFE& r : f.riepilogo) {
        double righe = 0;
        for (const RigaFE& x : f.righe) {
            // Rated rows match by rate alone; zero-rate rows match by nature too, so each nature
            // row is compared only with its own lines and funds.
            if (x.aliquota == r.aliquota && (r.aliquota != 0 || x.natura == r.natura))
                righe += x.prezzoTotale;
        }
        for (const CassaFE& c : f.casse) {
            if (c.aliquotaIva == r.aliquota && (r.aliquota != 0 || c.natura == r.natura))
                righe += c.importo;
        }
        // The epsilon lets a difference of exactly 1.00 pass despite float error; 1.01 is named.
        if (std::abs(righe - r.imponibile) > 1.0 + 1e-9) {
            const QString gruppo = r.aliquota != 0 ? QString::number(r.aliquota) + u'%' : r.natura;
            e.append(u"Il totale delle righe con IVA "_s + gruppo + u" ("_s + importo(righe) +
                     u") non corrisponde all'imponibile del riepilogo ("_s + importo(r.imponibile) +
                     u')');
        }
    }
}

// A tax nature is the seller's declaration: a zero-rate line without one is named, with
// where it is set.
void controllaNature(const FatturaFE& f, QStringList& e)
{
    for (std::size_t i = 0; i < f.righe.size(); ++i) {
        const RigaFE& r = f.righe[i];
        if (r.aliquota != 0 || !r.natura.trimmed().isEmpty())
            continue;
        QString chi =
            u"Linea "_s + QString::number(i + 1) + u" ("_s + TagliaAParola(r.descrizione, 40);
        if (r.codiceIva != 0)
            chi += u", codice IVA "_s + QString::number(r.codiceIva);
        e.append(chi +
                 u"): aliquota IVA zero senza Natura, indicarla (N1 ... N7) all'inizio "_s
                 u"della descrizione del codice IVA nella tabella IVA"_s);
    }
}

void controllaPagamenti(const FatturaFE& f, QStringList& e)
{
    qint64 somma = 0;
    bool importiMancanti = false;
    for (std::size_t i = 0; i < f.pagamenti.size(); ++i) {
        const PagamentoFE& p = f.pagamenti[i];
        const QString riga = u"Pagamento "_s + QString::number(i + 1) + u": "_s;
        // Written as !(importo > 0), so zero, negative and NaN amounts are all named.
        if (!(p.importo > 0)) {
            e.append(riga + u"importo mancante o non positivo"_s);
            importiMancanti = true;
        }
        if (p.modalita == u"MP05" && base::TogliSpazi(p.iban).isEmpty())
            e.append(riga + u"manca l'IBAN per il bonifico"_s);
        somma += centesimi(p.importo);
    }
    // An advance (TP03) pays only part of what is due; a missing amount is told already; an
    // invoice that states no total has nothing to compare with.
    if (f.pagamenti.empty() || importiMancanti || f.condizioniPagamento == u"TP03" ||
        centesimi(f.importoTotale) == 0)
        return;
    const ImportoDovutoFE d = ImportoDovutoDaFattura(f);
    // Worked case: total 1220.00, withholdings 200.00, split VAT 220.00 give 800.00 due; payments
    // 500.00 + 300.00 match and nothing is named.
    if (somma == centesimi(d.dovuto))
        return;
    QString dettaglio = u"totale documento "_s + importo(d.totale);
    if (d.ritenute != 0)
        dettaglio += u" meno ritenute "_s + importo(d.ritenute);
    if (d.scissione != 0)
        dettaglio += u" meno IVA in scissione dei pagamenti "_s + importo(d.scissione);
    e.append(u"La somma dei pagamenti ("_s + importo(double(somma) / 100.0) +
             u") non corrisponde all'importo dovuto ("_s + importo(d.dovuto) + u": "_s + dettaglio +
             u"), differenza "_s + importo(double(somma - centesimi(d.dovuto)) / 100.0));
}

}  // namespace

ImportoDovutoFE ImportoDovutoDaFattura(const FatturaFE& f)
{
    ImportoDovutoFE d;
    // Everything is summed in cents; only summary rows with chargeability "S" count as
    // split-payment tax.
    const qint64 totale = centesimi(f.importoTotale);
    qint64 ritenute = 0;
    for (const RitenutaFE& r : f.ritenute)
        ritenute += centesimi(r.importo);
    qint64 scissione = 0;
    for (const RiepilogoFE& r : f.riepilogo) {
        if (r.esigibilita == u"S")
            scissione += centesimi(r.imposta);
    }
    d.totale = double(totale) / 100.0;
    d.ritenute = double(ritenute) / 100.0;
    d.scissione = double(scissione) / 100.0;
    d.dovuto = double(totale - ritenute - scissione) / 100.0;
    return d;
}

QStringList ControllaFatturaFE(const FatturaFE& f, const OpzioniFinestraFE& o)
{
    QStringList e;
    // Each check runs only with its option; subjects are checked when either identity or check
    // digit is ticked, and the check-digit option only adds digit validity.
    if (o.CheckBox_ContrDest)
        controllaDestinatario(f, e);
    if (o.CheckBox_ContrIdFisc || o.CheckBox_ContrCifra) {
        controllaSoggetto(f.cedente, u"del cedente"_s, true, o.CheckBox_ContrCifra, e);
        controllaSoggetto(f.cessionario, u"del cessionario"_s, false, o.CheckBox_ContrCifra, e);
    }
    if (o.CheckBox_ContrTot && !f.semplificata)
        controllaTotali(f, e);
    if (o.CheckBox_ContrPag)
        controllaPagamenti(f, e);
    if (o.CheckBox_ContrNatura)
        controllaNature(f, e);
    return e;
}

QStringList ControllaTestiFE(const DatiCreazioneFE& d, bool semplificata)
{
    QStringList e;
    // Blank texts pass every check here; only what is typed is checked for its form.
    auto vuoto = [](const QString& t) { return base::TogliSpazi(t).isEmpty(); };
    auto errore = [&e](const QString& dove, const QString& t, const QString& cosa) {
        e.append(dove + u": \""_s + t.trimmed() + u"\" "_s + cosa);
    };
    auto unaData = [&](const QString& dove, const QString& t) {
        if (!vuoto(t) && !data(t).isValid())
            errore(dove, t, u"non è una data"_s);
    };
    auto unNumero = [&](const QString& dove, const QString& t) {
        double x = 0;
        if (!vuoto(t) && !base::TestoInNumeroOk(base::TogliSpazi(t), x, 12))
            errore(dove, t, u"non è un numero"_s);
    };
    // An integer out of its range is named with the range: "24" as an hour gives "non è un numero
    // intero da 0 a 23".
    auto unIntero = [&](const QString& dove, const QString& t, int minimo, int massimo) {
        bool ok = false;
        const int n = base::TogliSpazi(t).toInt(&ok);
        if (!vuoto(t) && (!ok || n < minimo || n > massimo))
            errore(dove, t,
                   u"non è un numero intero da "_s + QString::number(minimo) + u" a "_s +
                       QString::number(massimo));
    };
    if (d.CheckBox_BolVirt)
        unNumero(u"Importo Bollo"_s, d.Ed_21162);
    if (d.CheckBox_2111)
        unaData(u"Fattura emessa da un autotrasportatore, Data Fattura"_s, d.Ed_21112);
    struct Tabella {
        bool spuntata;
        GrigliaDatiFE griglia;
        const char16_t* nome;
        int colonna;
        const char16_t* titolo;
    };
    // Each ticked table's date column is checked row by row: column 2 for most, 1 for DDT, the
    // due-date column for payments, where the amount is checked too.
    const Tabella tabelle[] = {
        {d.CheckBox_212, GrigliaDatiFE::Ordini, u"Dati Ordine di Acquisto", 2, u"Data"},
        {d.CheckBox_213, GrigliaDatiFE::Contratti, u"Dati Contratto", 2, u"Data"},
        {d.CheckBox_214, GrigliaDatiFE::Convenzioni, u"Dati Convenzione", 2, u"Data"},
        {d.CheckBox_215, GrigliaDatiFE::Ricezioni, u"Dati Ricezione", 2, u"Data"},
        {d.CheckBox_216, GrigliaDatiFE::FattureCollegate, u"Dati Fatture Collegate", 2, u"Data"},
        {d.CheckBox_218, GrigliaDatiFE::Ddt, u"Dati DdT", 1, u"Data DdT"},
        {d.CheckBox_24, GrigliaDatiFE::Pagamenti, u"Dati Pagamenti", colDataScad, u"Data Scad."},
    };
    for (const Tabella& t : tabelle) {
        if (!t.spuntata)
            continue;
        const GrigliaFE& g = d.griglia(t.griglia);
        for (int r = 1; r <= int(g.righe.size()); ++r) {
            const QString dove = QString::fromUtf16(t.nome) + u", riga "_s + QString::number(r) +
                                 u", "_s + QString::fromUtf16(t.titolo);
            unaData(dove, g.cella(r, t.colonna));
            if (t.griglia == GrigliaDatiFE::Pagamenti)
                unNumero(
                    QString::fromUtf16(t.nome) + u", riga "_s + QString::number(r) + u", Importo"_s,
                    g.cella(r, colImporto));
        }
    }
    // Transport is checked only in ordinary format, the only one FatturaDaDocumento writes it for.
    if (!semplificata && d.CheckBox_219) {
        const QString t = u"Dati Trasporto, "_s;
        unIntero(t + u"N. Colli"_s, d.Ed_2194, 1, 9999);
        unNumero(t + u"Peso Lordo"_s, d.Ed_2197);
        unNumero(t + u"Peso Netto"_s, d.Ed_2198);
        unaData(t + u"Data Ritiro"_s, d.Ed_2199d);
        unIntero(t + u"Ora del ritiro"_s, d.Ed_2199o, 0, 23);
        unIntero(t + u"Minuti del ritiro"_s, d.Ed_2199m, 0, 59);
        unaData(t + u"Data Inizio Trasporto"_s, d.Ed_21910);
        unaData(t + u"Data Consegna"_s, d.Ed_21913d);
        unIntero(t + u"Ora della consegna"_s, d.Ed_21913o, 0, 23);
        unIntero(t + u"Minuti della consegna"_s, d.Ed_21913m, 0, 59);
    }
    return e;
}

QStringList NoteFatturaFE(const FatturaFE& f, const OpzioniFinestraFE& o)
{
    QStringList n;
    const QString pec = base::TogliSpazi(f.pecDestinatario);
    // A note, not an error: it never blocks the invoice.
    if (o.CheckBox_ContrDest && !f.versoPA && !pec.isEmpty() && !PecNelFileFE(f))
        n.append(u"La pec del destinatario ("_s + pec +
                 u") non è riportata nel file: si indica solo con il Codice SdI 0000000, "_s
                 u"il documento sarà recapitato al codice "_s +
                 base::TogliSpazi(f.codiceDestinatario).toUpper());
    return n;
}

namespace {

// State shared by opzioniFinestraFE and tabelleMantenuteFE: the dialog's options, whether they
// were read, and the tables kept between documents.
struct StatoOpzioniFE {
    OpzioniFinestraFE opzioni;
    bool lette = false;
    std::optional<TabelleMantenuteFE> tabelle;
};

StatoOpzioniFE& statoOpzioniFE()
{
    // The callback given to platform::StateReset assigns a default state, which clears lette and
    // the kept tables, so the next opzioniFinestraFE reads the options again.
    static const platform::StateReset reset{[] { statoOpzioniFE() = {}; }};
    static StatoOpzioniFE s;
    return s;
}

}  // namespace

OpzioniFinestraFE& opzioniFinestraFE()
{
    StatoOpzioniFE& s = statoOpzioniFE();
    // The options are read from base::ultima() on the first call only; every caller then gets the
    // same object, and changes stay in memory.
    if (!s.lette) {
        s.lette = true;
        LeggiOpzioniFE(base::ultima(), s.opzioni);
    }
    return s.opzioni;
}

std::optional<TabelleMantenuteFE>& tabelleMantenuteFE()
{
    return statoOpzioniFE().tabelle;
}

TabelleMantenuteFE TabelleDaMantenere(const DatiCreazioneFE& d)
{
    // A snapshot of the orders, contracts and agreements grids with their tick boxes, for
    // PreparaDatiFE to restore on a later document.
    TabelleMantenuteFE t;
    for (std::size_t i = 0; i < kTabelleMantenute.size(); ++i) {
        t.griglie[i] = d.griglia(kTabelleMantenute[i]);
        t.spunte[i] = d.*kSpunteMantenute[i];
    }
    return t;
}

double ImportoTrasportoFE(const docstore::Rec_TestFatt2v& t, const docstore::ParametriTotali& p)
{
    if (t.TrasportoDoc == 0)
        return 0;
    double trasporto = double(t.TotTrasportoDoc);
    // From 0.5 up the header holds a fixed charge; below it a share of the taxable amount.
    if (std::fabs(t.TrasportoDoc) >= 0.5) {
        // Totals kept locked may hold an older charge: the float copy is then what they added.
        if (float(t.TrasportoDoc) == t.TotTrasportoDoc)
            trasporto = t.TrasportoDoc;
    } else {
        // A share of the taxable amount: the totals multiplied it by an amount in cents, which
        // the single-precision copy still tells apart; the product is taken again in double.
        const double stima = std::nearbyint(double(t.TotTrasportoDoc) / t.TrasportoDoc * 100.0);
        // Example: share 0.02 and float copy 24.6912 give an estimate of 123456 cents; 0.02 ×
        // 1234.56 is taken in double and its float equals the copy. The neighbouring cents cover
        // the estimate's rounding; no match keeps the float value.
        for (const double c : {stima, stima - 1, stima + 1}) {
            const double x = t.TrasportoDoc * (c / 100.0);
            if (float(x) == t.TotTrasportoDoc) {
                trasporto = x;
                break;
            }
        }
    }
    // Truncation to the row picture code applies only when the totals truncate decimals.
    return p.TroncaDecimaliOk ? base::ArrotondaTipo(p.TipoArrImportiRiga, true, trasporto)
                              : trasporto;
}

FatturaFE FatturaDaDocumento(const docstore::Rec_TestFatt2v& t, const docstore::RigheDoc& righe,
                             const DatiCreazioneFE& d, const DittaFE& ditta,
                             const SoggettoFE& cliente, const QDate& dataDoc,
                             const QString& numeroDoc, const docstore::TipiRiga& tipiRiga,
                             const OpzioniRitenutaFE& ritenuta, const OpzioniIvaFE& iva)
{
    FatturaFE f;
    f.semplificata = t.FE_SemplificataOk;
    // The private-recipient button makes a B2B invoice; off, it is addressed to a PA.
    f.versoPA = !d.RadioButton_Prv6;
    f.cedente = ditta.soggetto;
    f.paeseTrasmittente = ditta.soggetto.paese;
    // With no transmitter code of its own the firm transmits under its VAT number.
    f.codiceTrasmittente =
        ditta.codiceTrasmittente.isEmpty() ? ditta.soggetto.partitaIva : ditta.codiceTrasmittente;
    f.progressivoInvio = base::TogliSpazi(d.Ed_ProgrFile1);
    f.contattiTrasmittente = ditta.contattiTrasmittente;
    f.rea = ditta.rea;
    f.contatti = ditta.contatti;
    // The window's reference of the supplier, else the firm's.
    f.riferimentoAmministrazione = base::TogliSpazi(d.Ed_Rif_126).isEmpty()
                                       ? ditta.riferimentoAmministrazione
                                       : base::TogliSpazi(d.Ed_Rif_126);
    f.cessionario = cliente;
    f.cessionario.paese = d.Ed_IT6;
    // A foreign recipient's seat is in its country unless the record says otherwise.
    const QString paese = base::TogliSpazi(d.Ed_IT6).toUpper();
    // Only a record still marked IT takes the foreign country; one already naming a country keeps
    // it.
    if (!paese.isEmpty() && paese != u"IT" && base::TogliSpazi(f.cessionario.nazione) == u"IT")
        f.cessionario.nazione = paese;
    f.cessionario.titolo = d.Ed_TitOnor6.trimmed();
    f.cessionario.eori = d.Ed_NumEori6.trimmed();
    // A natural person is written by first name and surname, a company by its name.
    if (d.CheckBox_Fis6 && !f.cessionario.cognome.trimmed().isEmpty() &&
        !f.cessionario.nome.trimmed().isEmpty())
        f.cessionario.denominazione.clear();
    else if (!f.cessionario.denominazione.trimmed().isEmpty())
        f.cessionario.nome = f.cessionario.cognome = QString();
    f.stabileCedente = ditta.stabileOrganizzazione;
    f.rappresentanteCedente = ditta.rappresentante;
    if (d.CheckBox_143_StabOrg) {
        SoggettoFE& s = f.stabileCessionario;
        s.indirizzo = d.Ed_1431_Ind.trimmed();
        s.cap = base::TogliSpazi(d.Ed_1433_Cap);
        s.comune = d.Ed_1434_Cit.trimmed();
        s.provincia = base::TogliSpazi(d.Ed_1435_Prov);
        s.nazione = base::CodiceNazione(d.Ed_1436_Naz);
    }
    if (d.CheckBox_144_RapprIt) {
        SoggettoFE& s = f.rappresentanteCessionario;
        s.paese = base::CodiceNazione(d.Ed_14411_IdP);
        s.partitaIva = base::TogliSpazi(d.Ed_14412_Iva);
        s.denominazione = d.Ed_1442_RagSoc.trimmed();
        s.nome = d.Ed_1443_Nome.trimmed();
        s.cognome = d.Ed_1444_Cogn.trimmed();
    }
    f.terzo = terzoDaDati(d);
    // Issuer: group value 1 gives CC; value 2 or a ticked third party gives TZ; otherwise none is
    // written.
    if (d.RadioGroup_16 == 1)
        f.soggettoEmittente = u"CC"_s;
    else if (d.RadioGroup_16 == 2 || d.CheckBox_151)
        f.soggettoEmittente = u"TZ"_s;
    const QString codice = base::TogliSpazi(d.Ed_CodUf1).toUpper();
    // An empty office code stays empty: the recipient check names it, not a stand-in.
    f.codiceDestinatario = codice.isEmpty() && !f.versoPA ? u"0000000"_s : codice;
    if (d.RadioButton_Prv6)
        f.pecDestinatario = base::TogliSpazi(d.Ed_PecCl1);
    f.tipoDocumento = codiceInLista(
        f.semplificata ? TipiDocumentoSemplificati() : TipiDocumentoOrdinari(), d.Cb_TipDoc4);
    f.divisa = d.Cbt_Divisa4.isEmpty() ? u"EUR"_s : d.Cbt_Divisa4;
    f.data = dataDoc;
    f.numero = numeroDoc;
    f.bolloVirtuale = d.CheckBox_BolVirt;
    f.importoBollo = d.CheckBox_BolVirt ? numero(d.Ed_21162) : 0;
    f.importoTotale = docstore::TotaleDocConIva(t);
    if (!base::TogliSpazi(d.Ed_Causale).isEmpty())
        f.causali.append(d.Ed_Causale);
    const GrigliaFE& causali = d.griglia(GrigliaDatiFE::Causali);
    for (int r = 1; r <= int(causali.righe.size()); ++r) {
        if (!base::TogliSpazi(causali.cella(r, 0)).isEmpty())
            f.causali.append(causali.cella(r, 0));
    }
    if (d.CheckBox_212)
        f.ordini = correlati(d, GrigliaDatiFE::Ordini);
    if (d.CheckBox_213)
        f.contratti = correlati(d, GrigliaDatiFE::Contratti);
    if (d.CheckBox_214)
        f.convenzioni = correlati(d, GrigliaDatiFE::Convenzioni);
    if (d.CheckBox_215)
        f.ricezioni = correlati(d, GrigliaDatiFE::Ricezioni);
    if (d.CheckBox_216)
        f.fattureCollegate = correlati(d, GrigliaDatiFE::FattureCollegate);
    const GrigliaFE& sal = d.griglia(GrigliaDatiFE::Sal);
    // SAL phases are taken only when ticked and only from 1 to 999; other values are dropped
    // without a message.
    for (int r = 1; d.CheckBox_217 && r <= int(sal.righe.size()); ++r) {
        bool ok = false;
        const int fase = base::TogliSpazi(sal.cella(r, 0)).toInt(&ok);
        if (ok && fase >= 1 && fase <= 999)
            f.sal.push_back(fase);
    }
    const GrigliaFE& ddt = d.griglia(GrigliaDatiFE::Ddt);
    // DDT rows without a number are skipped; their dates and line numbers are read as in the other
    // grids.
    for (int r = 1; d.CheckBox_218 && r <= int(ddt.righe.size()); ++r) {
        if (base::TogliSpazi(ddt.cella(r, 0)).isEmpty())
            continue;
        DdtFE x{base::TogliSpazi(ddt.cella(r, 0)), data(ddt.cella(r, 1)), {}};
        x.linee = numeriLinea(ddt.cella(r, 2));
        f.ddt.push_back(x);
    }
    if (!f.semplificata)
        f.trasporto = trasportoDaDati(d);
    // Lines and summary carry the rate of a VAT value (104 is 4 %) and, at a zero rate, its
    // nature; a value the totals leave out of the slots (0, 100) has its own summary rows.
    auto impostaIva = [&](RigaFE& x, double codiceIva) {
        x.codiceIva = codiceIva;
        x.aliquota = base::AliquotaIva(codiceIva);
        if (x.aliquota == 0)
            x.natura = NaturaIvaFE(codiceIva, d, iva);
        // The simplified format carries VAT-inclusive amounts: 100.00 at 22 % becomes 122.00,
        // rounded to cents.
        if (f.semplificata)
            x.prezzoTotale = arrotonda(x.prezzoTotale * (1 + x.aliquota / 100.0));
    };
    for (const docstore::ARTC& r : righe) {
        // Only merchandise rows, as RigaMerce decides, become lines; the others are left out.
        if (!docstore::RigaMerce(r, tipiRiga))
            continue;
        RigaFE x;
        const QString descrizione = r.REC.DSCR;
        // The simplified format has no article code: there it goes in front of the text.
        if (d.CheckBox_CodArt5 && !base::TogliSpazi(r.REC.CodArt).isEmpty()) {
            if (f.semplificata) {
                x.descrizione = base::TogliSpazi(r.REC.CodArt) + u' ' + descrizione;
            } else {
                x.codiceTipo = base::TogliSpazi(d.Cbt_TipCod5);
                x.codiceValore = base::TogliSpazi(r.REC.CodArt);
            }
        }
        // A blank description becomes "." so every line has text.
        if (x.descrizione.isEmpty())
            x.descrizione = base::TogliSpazi(descrizione).isEmpty() ? u"."_s : descrizione;
        x.riferimentoAmministrazione = base::TogliSpazi(d.Ed_Rif_22115);
        x.unitaMisura = r.REC.UM3;
        // Amounts come from ImportiRigaFE before impostaIva, which in simplified format grosses
        // them up.
        ImportiRigaFE(x, t, r, iva.totali);
        impostaIva(x, r.REC.IVA3);
        f.righe.push_back(x);
    }
    // The charges the totals booked are lines of their own, so that the lines add up to the
    // summary.
    const std::array<std::pair<double, double>, 3> spese = {
        std::pair{ImportoTrasportoFE(t, iva.totali), double(t.IVATRASP)},
        std::pair{t.SPEBOLLI, iva.totali.IvaBolliDoc}, std::pair{t.SPEVARIE, double(t.IVAVARIE)}};
    const std::array<QString, 3> nomiSpese = {u"Trasporto"_s, u"Spese bolli"_s, u"Spese varie"_s};
    for (size_t i = 0; i < spese.size(); ++i) {
        // Each charge is rounded to cents and skipped when zero; its VAT value comes from the
        // header or the totals' parameters.
        const double importo = arrotonda(spese[i].first);
        if (importo == 0)
            continue;
        RigaFE x;
        x.descrizione = nomiSpese[i];
        x.prezzoUnitario = importo;
        x.prezzoTotale = importo;
        impostaIva(x, spese[i].second);
        f.righe.push_back(x);
    }
    const QString esigibilita =
        d.Cb_EsigIva5 > 0 ? codiceInLista(EsigibilitaIva(), d.Cb_EsigIva5) : QString();
    auto rigaNatura = [&](const QString& natura) -> RiepilogoFE& {
        for (RiepilogoFE& r : f.riepilogo) {
            if (r.aliquota == 0 && r.natura == natura)
                return r;
        }
        RiepilogoFE r;
        r.natura = natura;
        f.riepilogo.push_back(r);
        return f.riepilogo.back();
    };
    // Ordinary format only; a slot with zero taxable and zero VAT value is empty. Zero-rate slots
    // merge into nature rows, and each rated slot gets its own row even when two share a rate.
    for (size_t i = 0; !f.semplificata && i < t.TOTALI_IMP.size(); ++i) {
        if (t.TOTALI_IMP[i] == 0 && t.ALQ_IVA[i] == 0)
            continue;
        const double aliquota = base::AliquotaIva(t.ALQ_IVA[i]);
        if (aliquota == 0) {
            RiepilogoFE& r = rigaNatura(NaturaIvaFE(t.ALQ_IVA[i], d, iva));
            r.imponibile = arrotonda(r.imponibile + t.TOTALI_IMP[i]);
            continue;
        }
        RiepilogoFE x;
        x.aliquota = aliquota;
        x.imponibile = t.TOTALI_IMP[i];
        // The totals' own tax of the slot, so that the XML and the printed invoice agree.
        x.imposta = docstore::ImpostaAliquotaArr(t, iva.totali, int(i) + 1);
        x.esigibilita = esigibilita;
        f.riepilogo.push_back(x);
    }
    if (!f.semplificata)
        riepilogoNonSoggetto(f, t, d, iva);
    f.condizioniPagamento = codiceInLista(CondizioniPagamento(), d.Cb_TipoPag6);
    const GrigliaFE& pag = d.griglia(GrigliaDatiFE::Pagamenti);
    const QString modo = codiceInLista(ModalitaPagamento(), d.Cb_CondPag6);
    // Payment rows without an amount are skipped; a modality typed on the row overrides the
    // combo's.
    for (int r = 1; d.CheckBox_24 && r <= int(pag.righe.size()); ++r) {
        if (base::TogliSpazi(pag.cella(r, colImporto)).isEmpty())
            continue;
        PagamentoFE p;
        const QString m = base::TogliSpazi(pag.cella(r, colModalita)).toUpper();
        p.modalita = m.isEmpty() ? modo : m;
        p.scadenza = data(pag.cella(r, colDataScad));
        p.importo = numero(pag.cella(r, colImporto));
        p.istituto = pag.cella(r, colBanca);
        p.iban = pag.cella(r, colIban);
        p.abi = pag.cella(r, colAbi);
        p.cab = pag.cella(r, colCab);
        p.bic = pag.cella(r, colBic);
        p.codicePagamento = pag.cella(r, colCodicePagamento);
        f.pagamenti.push_back(p);
    }
    // Two or more instalments are a payment by instalments; an advance (TP03) stays.
    if (f.pagamenti.size() >= 2 && f.condizioniPagamento == u"TP02")
        f.condizioniPagamento = u"TP01"_s;
    // Withholding, fund and rounding lines are added last, once lines, summary and payments exist.
    RitenutaCassaDaDocumento(f, t, righe, tipiRiga, d, ritenuta, iva);
    RigheArrotondamentoFE(f);
    return f;
}

}  // namespace docprint
