/*
 * Builds fully populated electronic invoices, turns each one into a document with ScriviFatturaPA
 * and checks that document against a schema set loaded from the source tree, timing the writing
 * and the check together. schema() loads the schema once per process and keeps it for later calls.
 * fattura() fills every optional block, so the output covers as much of the schema as it can. The
 * benchmark builds all invoices before timing starts. Each timed pass then writes and validates
 * every invoice, and the run is marked as failed if any validation error comes back.
 */
#include "docprint/fattura_pa.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The function-local static runs the loading lambda only on the first call. If loading returns
// null, the process aborts, because no figure means anything without a schema. The error text is
// thrown away.
const docprint::SchemaFE& schema()
{
    // Compiled once per run, as the program does.
    static const std::unique_ptr<docprint::SchemaFE> s = [] {
        QString errore;
        // The folder is built from the VVO_SOURCE_ROOT macro, so the schemas are read from the
        // source tree the benchmark was built from.
        auto c = docprint::SchemaFE::carica(
            QStringLiteral(VVO_SOURCE_ROOT) + u"/data/Altri/SchemiFE/"_s, false, errore);
        if (!c)
            std::abort();
        return c;
    }();
    return *s;
}

// n sets the transmission progressive, the invoice number and the linked-document and DDT
// identifiers. righe sets how many detail lines the invoice gets.
docprint::FatturaFE fattura(int n, int righe)
{
    docprint::FatturaFE f;
    f.codiceTrasmittente = u"01234567890"_s;
    // rightJustified pads on the left to five characters without cutting, so 7 becomes "00007" and
    // 123456 stays six digits.
    f.progressivoInvio = QString::number(n).rightJustified(5, u'0');
    f.cedente.partitaIva = u"01234567890"_s;
    f.cedente.denominazione = u"Ferramenta Rossi s.n.c."_s;
    f.cedente.indirizzo = u"Via Roma 1"_s;
    f.cedente.cap = u"20100"_s;
    f.cedente.comune = u"Milano"_s;
    f.cessionario.partitaIva = u"09876543210"_s;
    f.cessionario.denominazione = u"Cliente S.p.A."_s;
    f.cessionario.indirizzo = u"Corso Italia 5"_s;
    f.cessionario.cap = u"10100"_s;
    f.cessionario.comune = u"Torino"_s;
    f.data = QDate(2025, 1, 15);
    f.numero = QString::number(n);
    // Every block the creation window fills, so that the figure is that of a full invoice.
    f.contattiTrasmittente = {u"0212345678"_s, {}, u"fe@rossi.it"_s};
    f.cedente.titolo = u"Dott."_s;
    f.cedente.eori = u"IT01234567890123"_s;
    f.rea = {u"MI"_s, u"1234567"_s, 10000, u"SM"_s, false};
    f.contatti = {u"0298765432"_s, u"0298765433"_s, u"info@rossi.it"_s};
    f.riferimentoAmministrazione = u"RIF-AMM"_s;
    f.cessionario.titolo = u"Sig."_s;
    f.cessionario.eori = u"IT09876543210987"_s;
    f.terzo.presente = true;
    f.terzo.soggetto.partitaIva = u"55566677788"_s;
    f.terzo.soggetto.denominazione = u"Studio Verdi"_s;
    f.soggettoEmittente = u"TZ"_s;
    for (docprint::SoggettoFE* so : {&f.stabileCedente, &f.stabileCessionario}) {
        so->indirizzo = u"Via Dante 8"_s;
        so->cap = u"20121"_s;
        so->comune = u"Milano"_s;
    }
    for (docprint::SoggettoFE* r : {&f.rappresentanteCedente, &f.rappresentanteCessionario}) {
        r->partitaIva = u"07654321098"_s;
        r->denominazione = u"Rappresentanze s.r.l."_s;
    }
    f.ritenute.push_back({u"RT01"_s, 10, 20, u"A"_s});
    f.bolloVirtuale = true;
    f.importoBollo = 2;
    docprint::CassaFE cassa;
    cassa.aliquotaCassa = 4;
    cassa.importo = 4;
    cassa.aliquotaIva = 22;
    f.casse.push_back(cassa);
    f.causali = {u"Vendita di ferramenta"_s};
    const docprint::DocumentoCollegatoFE collegato{
        u"ORD-"_s + QString::number(n), QDate(2025, 1, 2), {1, 2}, u"3"_s, u"COMM-1"_s,
        u"J11B22000010001"_s,           u"ZAB1234567"_s};
    f.ordini = {collegato};
    f.contratti = {collegato};
    f.convenzioni = {collegato};
    f.ricezioni = {collegato};
    f.fattureCollegate = {collegato};
    f.sal = {1, 2};
    f.ddt = {{u"D"_s + QString::number(n), QDate(2025, 1, 10), {1, 2}}};
    docprint::TrasportoFE& t = f.trasporto;
    t.presente = true;
    t.conVettore = true;
    t.vettore.soggetto.partitaIva = u"11122233344"_s;
    t.vettore.soggetto.denominazione = u"Trasporti Veloci s.r.l."_s;
    t.vettore.licenza = u"LIC-9"_s;
    t.mezzo = u"Autocarro"_s;
    t.causale = u"Vendita"_s;
    t.colli = u"3"_s;
    t.descrizione = u"Scatole"_s;
    t.unitaPeso = u"kg"_s;
    t.pesoLordo = 120.5;
    t.pesoNetto = 110;
    t.ritiro = QDateTime(QDate(2025, 1, 10), QTime(8, 30));
    t.inizio = QDate(2025, 1, 10);
    t.tipoResa = u"EXW"_s;
    t.conResa = true;
    t.resa = f.cessionario;
    t.consegna = QDateTime(QDate(2025, 1, 11), QTime(9, 0));
    double imponibile = 0;
    for (int r = 0; r < righe; ++r) {
        // Every other line carries a row discount and a header discount, as discounted
        // documents write them.
        const bool scontata = r % 2 == 1;
        // Each line total is rounded to cents. For r = 1 (discounted), 1.25·2·3 = 7.5, and
        // 7.5·0.855 = 6.4125, which gives 641.25 cents and rounds to 6.41. For r = 0, the total is
        // 3.75.
        const double totale =
            std::nearbyint(1.25 * (r + 1) * 3 * (scontata ? 0.9 * 0.95 : 1) * 100) / 100;
        f.righe.push_back({u"Articolo di prova numero "_s + QString::number(r),
                           3,
                           u"PZ"_s,
                           1.25 * (r + 1),
                           totale,
                           22,
                           {}});
        // The 10 and 5 percent row discounts match the 0.9·0.95 factor already applied to the
        // total.
        if (scontata)
            f.righe.back().sconti = {{false, 10, 0}, {false, 5, 0}};
        f.righe.back().ritenuta = true;
        f.righe.back().codiceTipo = u"EAN"_s;
        f.righe.back().codiceValore = u"80012345"_s + QString::number(r).rightJustified(5, u'0');
        f.righe.back().riferimentoAmministrazione = u"RIF-"_s + QString::number(r);
        // The taxable sum adds up the rounded line totals, so the single summary row agrees with
        // the rows written.
        imponibile += totale;
    }
    f.riepilogo = {{22, {}, imponibile, imponibile * 0.22, u"I"_s, {}}};
    f.importoTotale = imponibile * 1.22;
    f.pagamenti = {{u"MP05"_s,
                    QDate(2025, 2, 28),
                    f.importoTotale,
                    u"Banca Uno"_s,
                    u"IT60X0542811101000000123456"_s,
                    {},
                    {},
                    {},
                    {}}};
    return f;
}

// Args: invoices, rows each. Every invoice is written and checked against the schema.
void BM_ScriviEControllaFatture(benchmark::State& state)
{
    // Fetched before the timed loop, so the one-time schema load is not counted in any iteration.
    const docprint::SchemaFE& s = schema();
    std::vector<docprint::FatturaFE> fatture;
    // With Args({1000, 20}), 1000 invoices of 20 lines are built here, outside the timing.
    for (int i = 0; i < state.range(0); ++i)
        fatture.push_back(fattura(i + 1, int(state.range(1))));
    for (auto _ : state) {
        int errori = 0;
        for (const docprint::FatturaFE& f : fatture)
            errori += int(s.valida(docprint::ScriviFatturaPA(f)).size());
        if (errori != 0)
            state.SkipWithError("an invoice did not validate");
        // Keeps the error count alive so the write-and-validate work is not optimised away.
        benchmark::DoNotOptimize(errori);
    }
}
BENCHMARK(BM_ScriviEControllaFatture)->Args({1000, 20})->Unit(benchmark::kMillisecond);

}  // namespace
