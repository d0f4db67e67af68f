#include "docprint/fattura_pa.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const docprint::SchemaFE& schema()
{
    // Compiled once per run, as the program does.
    static const std::unique_ptr<docprint::SchemaFE> s = [] {
        QString errore;
        auto c = docprint::SchemaFE::carica(
            QStringLiteral(VVO_SOURCE_ROOT) + u"/data/Altri/SchemiFE/"_s, false, errore);
        if (!c)
            std::abort();
        return c;
    }();
    return *s;
}

docprint::FatturaFE fattura(int n, int righe)
{
    docprint::FatturaFE f;
    f.codiceTrasmittente = u"01234567890"_s;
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
    double imponibile = 0;
    for (int r = 0; r < righe; ++r) {
        // Every other line carries a row discount and a header discount, as discounted
        // documents write them.
        const bool scontata = r % 2 == 1;
        const double totale =
            std::nearbyint(1.25 * (r + 1) * 3 * (scontata ? 0.9 * 0.95 : 1) * 100) / 100;
        f.righe.push_back({u"Articolo di prova numero "_s + QString::number(r),
                           3,
                           u"PZ"_s,
                           1.25 * (r + 1),
                           totale,
                           22,
                           {}});
        if (scontata)
            f.righe.back().sconti = {{false, 10, 0}, {false, 5, 0}};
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
    const docprint::SchemaFE& s = schema();
    std::vector<docprint::FatturaFE> fatture;
    for (int i = 0; i < state.range(0); ++i)
        fatture.push_back(fattura(i + 1, int(state.range(1))));
    for (auto _ : state) {
        int errori = 0;
        for (const docprint::FatturaFE& f : fatture)
            errori += int(s.valida(docprint::ScriviFatturaPA(f)).size());
        if (errori != 0)
            state.SkipWithError("an invoice did not validate");
        benchmark::DoNotOptimize(errori);
    }
}
BENCHMARK(BM_ScriviEControllaFatture)->Args({1000, 20})->Unit(benchmark::kMillisecond);

}  // namespace
