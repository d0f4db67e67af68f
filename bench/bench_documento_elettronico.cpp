#include "mail/documento_elettronico.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

/// An invoice of about `dimensione` bytes whose description is one internal entity of
/// `lunghezza` characters referenced over and over.
QByteArray fatturaConEntita(qsizetype dimensione, int lunghezza)
{
    QByteArray x = "<?xml version=\"1.0\"?><!DOCTYPE p:FatturaElettronica [<!ENTITY e \"" +
                   QByteArray(lunghezza, 'x') +
                   "\">]><p:FatturaElettronica versione=\"FPR12\" "
                   "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
                   "<FatturaElettronicaBody><DatiBeniServizi><DettaglioLinee><Descrizione>";
    const QByteArray fine =
        "</Descrizione></DettaglioLinee></DatiBeniServizi>"
        "</FatturaElettronicaBody></p:FatturaElettronica>";
    while (x.size() + fine.size() < dimensione)
        x += "&e;";
    return x + fine;
}

void riportaMemoria(benchmark::State& state)
{
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    state.counters["maxrss_MB"] = double(uso.ru_maxrss) / 1024.0;
}

// Args: size in KB, entity length. 1000-character entities are refused; 20-character ones
// open (80 KB of references stand for about 0.5 MB of text).
void entityTree(benchmark::State& state)
{
    const QByteArray xml = fatturaConEntita(state.range(0) * 1024, int(state.range(1)));
    for (auto _ : state) {
        mail::NodoXml radice;
        benchmark::DoNotOptimize(mail::AlberoXml(xml, radice).ok);
    }
    riportaMemoria(state);
}
BENCHMARK(entityTree)
    ->Args({80, 1000})
    ->Args({200, 1000})
    ->Args({80, 20})
    ->Args({200, 20})
    ->Unit(benchmark::kMillisecond);

void entityAttachments(benchmark::State& state)
{
    const QByteArray xml = fatturaConEntita(state.range(0) * 1024, int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(mail::ElencaAllegati(xml, u"FatturaElettronica"_s).size());
    riportaMemoria(state);
}
BENCHMARK(entityAttachments)->Args({200, 1000})->Args({200, 20})->Unit(benchmark::kMillisecond);

}  // namespace
