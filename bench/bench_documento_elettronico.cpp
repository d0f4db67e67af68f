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
        "<Allegati><NomeAttachment>a.pdf</NomeAttachment><Attachment>QQ==</Attachment>"
        "</Allegati></FatturaElettronicaBody></p:FatturaElettronica>";
    while (x.size() + fine.size() < dimensione)
        x += "&e;";
    return x + fine;
}

/// Whether the invoice's entities stand for more text than a document of its size may.
bool daRifiutare(const QByteArray& xml, int lunghezza)
{
    const qint64 espanso = xml.size() + qint64(xml.count("&e;")) * (lunghezza - 3);
    return espanso > mail::MassimoTestoEspanso(xml.size());
}

void riportaMemoria(benchmark::State& state)
{
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    state.counters["maxrss_MB"] = double(uso.ru_maxrss) / 1024.0;
}

// Args: size in KB, entity length. 1000-character entities are refused; 20-character ones
// open at 80 KB (about 0.5 MB of text) and are refused at 200 KB (past 1 MiB more than the
// file). The label says which.
void entityTree(benchmark::State& state)
{
    const QByteArray xml = fatturaConEntita(state.range(0) * 1024, int(state.range(1)));
    const bool rifiuto = daRifiutare(xml, int(state.range(1)));
    bool aperta = false;
    for (auto _ : state) {
        mail::NodoXml radice;
        aperta = mail::AlberoXml(xml, radice).ok;
        benchmark::DoNotOptimize(aperta);
    }
    if (aperta == rifiuto)
        state.SkipWithError(rifiuto ? "an invoice whose entities expand too far was opened"
                                    : "an invoice within the entity limit was refused");
    state.SetLabel(rifiuto ? "refused" : "opened");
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
    const bool rifiuto = daRifiutare(xml, int(state.range(1)));
    std::size_t allegati = 0;
    for (auto _ : state) {
        allegati = mail::ElencaAllegati(xml, u"FatturaElettronica"_s).size();
        benchmark::DoNotOptimize(allegati);
    }
    // A refused invoice lists nothing; an opened one its one attachment.
    if (allegati != (rifiuto ? 0U : 1U))
        state.SkipWithError(rifiuto ? "an invoice whose entities expand too far was read"
                                    : "the attachment of an invoice within the limit was lost");
    state.SetLabel(rifiuto ? "refused" : "opened");
    riportaMemoria(state);
}
BENCHMARK(entityAttachments)->Args({200, 1000})->Args({200, 20})->Unit(benchmark::kMillisecond);

}  // namespace
