// Loading an archive into memory (structure, every record, options) and sorting it by two
// fields, on a customers archive written into a temporary folder. Run by hand:
// ./build/bench/bench_archivi

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/caricamento.h"
#include "archive/elementi.h"
#include "archive/file_a1r.h"
#include "archive/ordinamento.h"
#include "archive/struttura.h"
#include "base/cartelle.h"
#include "base/log_io.h"
#include "base/presenter.h"
#include "platform/save_file.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// A customers archive of n records of kind 3 (130 characters): name, town, number.
void scriviArchivio(const QTemporaryDir& dir, int n)
{
    // The archive, system and temporary folders all point at the temporary folder, so the load
    // reads the files written here; cartelle() is shared state, so each benchmark calls this again
    // with its own folder.
    base::Cartelle& c = base::cartelle();
    c.CartellaArchivi = dir.path() + u"/"_s;
    c.CartellaDatiSys = dir.path() + u"/"_s;
    c.CartellaTmp = dir.path() + u"/"_s;
    base::statoLogIO().StartLogOk = false;
    archive::StrutturaArchivio s;
    archive::AzzeraTabellaCampi(s.DatiCampi);
    s.Arita = 3;
    s.TP_ARC = 3;
    // Fills slot p of the field table; starts are 1-based, so the three fields cover columns 1-60,
    // 61-100 and 101-110, matching the 60 + 40 + 10 characters of text built below.
    const auto campo = [&s](int p, const QString& nome, int inizio, int lunghezza, int numerico) {
        archive::INF_CAMPI& f = s.DatiCampi[std::size_t(p)];
        f.NomeCampo = nome;
        f.InizioCampo = inizio;
        f.LunghCampo = lunghezza;
        f.NUMOK = numerico;
    };
    campo(1, u"Ragione Sociale"_s, 1, 60, 0);
    campo(2, u"Città"_s, 61, 40, 0);
    campo(3, u"Numero"_s, 101, 10, 1);
    (void)platform::writeWholeFile(c.CartellaArchivi + u"CLIENTI.A1K"_s,
                                   archive::formatStruttura(s));
    std::vector<archive::ArchiveRecord> records;
    records.reserve(std::size_t(n));
    for (int i = 1; i <= n; ++i) {
        // Multiplying by 7919 scatters the names against record order: with n = 1000, record 1 is
        // "Cliente 919".
        QByteArray testo = "Cliente " + QByteArray::number((i * 7919) % n);
        testo = testo.leftJustified(60, ' ') + QByteArray("Citta ").leftJustified(40, ' ') +
                QByteArray::number(i % 97).rightJustified(10, ' ');
        // Every tenth record is marked 'A' and the rest 'R'; validi counts the 'A' records as
        // deleted, 100 of 1,000.
        records.push_back({i, i % 10 == 0 ? 'A' : 'R', testo});
    }
    (void)platform::writeWholeFile(c.CartellaArchivi + u"CLIENTI.A1R"_s,
                                   archive::formatRecordFile(3, records));
}

/// The records left after the load: one in ten of those written is deleted.
int validi(int scritti)
{
    // Subtracts the multiples of ten in 1..n: 1000 gives 900, 20000 gives 18000.
    return scritti - scritti / 10;
}

/// The elements in list order have a non-decreasing "Numero" (field 3).
bool inOrdine(const archive::RecArchivio& arc)
{
    // Starts below every possible number, since the numbers written are i % 97 and never negative;
    // an unreadable field also counts as out of order.
    double prima = -1;
    for (const archive::ELEM* e = arc.PE; e != nullptr; e = e->Psucc) {
        double numero = 0;
        if (!archive::ValoreCampoPosElem(&arc, numero, e, 3) || numero < prima)
            return false;
        prima = numero;
    }
    return true;
}

void BM_CaricaArchivioInMemoria(benchmark::State& state)
{
    QTemporaryDir dir;
    base::RecordingPresenter presenter;
    base::ScopedPresenter guard(&presenter);
    scriviArchivio(dir, int(state.range(0)));
    auto arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    bool ok = true;
    // Each iteration reloads into the same descriptor; ok stays false after any failed load, while
    // the count check only sees the last load.
    for (auto _ : state)
        ok = archive::CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true) && ok;
    if (!ok || archive::ContaElementi(arc->PE) != validi(int(state.range(0))))
        state.SkipWithError("the archive did not load every valid record");
    // Items count every record written, the deleted ones included.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CaricaArchivioInMemoria)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

/// The same archive of 1,000 records grown to a gigabyte of holes with one record at its
/// end: the load steps over the holes.
void BM_CaricaArchivioRadoUnGigabyte(benchmark::State& state)
{
    QTemporaryDir dir;
    base::RecordingPresenter presenter;
    base::ScopedPresenter guard(&presenter);
    scriviArchivio(dir, 1000);
    const int dim = archive::recordLayout(3)->size;
    // As many whole record slots as fit in 2^30 bytes, rounded down; resizing fills the file past
    // the 1,000 records with zero bytes, and the new record goes in the last slot.
    const qint64 posizioni = (qint64(1) << 30) / dim;
    QFile f(base::cartelle().CartellaArchivi + u"CLIENTI.A1R"_s);
    const QByteArray ultimo = archive::formatRecordFile(3, {{1001, 'R', "In fondo"}});
    if (!f.open(QIODevice::ReadWrite) || !f.resize(posizioni * dim) ||
        !f.seek((posizioni - 1) * dim) || f.write(ultimo) != ultimo.size()) {
        state.SkipWithError("the sparse file could not be written");
        return;
    }
    f.close();
    auto arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    bool ok = true;
    for (auto _ : state)
        ok = archive::CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true) && ok;
    // The 900 valid records of the original file plus record 1001, marked 'R'.
    if (!ok || archive::ContaElementi(arc->PE) != validi(1000) + 1)
        state.SkipWithError("the archive did not load every valid record");
}
BENCHMARK(BM_CaricaArchivioRadoUnGigabyte)->Unit(benchmark::kMillisecond);

void BM_OrdinaArchivio(benchmark::State& state)
{
    QTemporaryDir dir;
    base::RecordingPresenter presenter;
    base::ScopedPresenter guard(&presenter);
    // Held outside the loop so the last sorted archive can be checked after it.
    std::unique_ptr<archive::RecArchivio> arc;
    for (auto _ : state) {
        // Rewriting and reloading are left out of the timing, and each sort gets the archive
        // freshly loaded rather than the list the previous sort left.
        state.PauseTiming();
        scriviArchivio(dir, int(state.range(0)));
        arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        (void)archive::CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true);
        state.ResumeTiming();
        // The check after the loop expects the list ordered by non-decreasing field 3.
        archive::OrdinaArchivio(*arc, 3, 1, false, true);
    }
    // The last sort: every record still there, by number.
    if (!arc || archive::ContaElementi(arc->PE) != validi(int(state.range(0))) || !inOrdine(*arc))
        state.SkipWithError("the sorted archive lost records or is out of order");
}
BENCHMARK(BM_OrdinaArchivio)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
