// Posting a document of 100 rows to stock: each row updates its article's fields and the run
// appends 100 movements to the year's ".a" file (and the stock changes to ".q"). Measured
// through the article-save hooks and through the record engine, as the program runs it: the
// articles' record file and the movements written together under the undo mark.
// Run by hand: ./build/bench/bench_magazzino

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/file_a1r.h"
#include "archive/motore_record.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "docstore/scarico_magazzino.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

constexpr int righe = 100;

// One article field: its number in the program's numbering, its length, the numeric flag and the
// picture value that is copied into ARRNM.
struct Campo {
    int numero;
    int lunghezza;
    int numerico;
    int picture;
};

// The fields are laid end to end in the order listed. Their positions run from 1 to 25, and
// CorrCampiDef3 maps each field number to its position.
const Campo campiArticoli[] = {
    {1, 10, 0, 0},   {3, 20, 0, 0},   {22, 12, 1, 14}, {23, 32, 0, 0},  {24, 20, 0, 0},
    {25, 20, 0, 0},  {26, 20, 0, 0},  {27, 10, 1, 14}, {28, 12, 1, 12}, {29, 12, 1, 12},
    {30, 12, 1, 12}, {31, 12, 1, 12}, {32, 12, 1, 14}, {33, 12, 1, 12}, {34, 12, 1, 14},
    {35, 12, 1, 12}, {36, 12, 1, 12}, {37, 12, 1, 11}, {38, 10, 0, 0},  {39, 10, 0, 0},
    {46, 30, 0, 0},  {52, 12, 1, 12}, {60, 12, 1, 12}, {69, 6, 1, 1},   {84, 12, 1, 12},
};

// A shared fixture with two ways of saving articles. articoli uses in-memory hooks. motore sets
// only arc, so saving goes through the record engine.
struct Magazzino {
    QTemporaryDir dir;
    archive::RecArchivio* arc = nullptr;
    ArticoliMag articoli;
    /// Empty hooks: the record engine on the articles' record file.
    ArticoliMag motore;
    RigheDoc documento;

    Magazzino()
    {
        // State is reset first, because the folders and archive set next are process-wide.
        platform::resetAllState();
        const QString radice = dir.path() + u"/"_s;
        QDir().mkpath(radice + u"Mag"_s);
        base::cartelle().CartellaMagazzino = radice + u"Mag/"_s;
        base::cartelle().CartellaParametri = radice;
        base::cartelle().CartellaDatiSys = radice;
        QDir().mkpath(radice + u"Arc"_s);
        base::cartelle().CartellaArchivi = radice + u"Arc/"_s;
        // Automatic OK answers and a wait that does nothing keep prompts and delays out of the
        // timing.
        base::statoMessaggi().RispostaAutomaticaOk = true;
        base::statoMultiutente().wait = [](double) {};
        base::statoDate().AnnoLavoro = 2024;
        archive::statoArchivi().ArchArticoli =
            archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
        arc = archive::statoArchivi().ArchArticoli.get();
        archive::AzzeraTabellaCampi(arc->DatiCampi);
        int pos = 0;
        int inizio = 1;
        for (const Campo& c : campiArticoli) {
            // pos is incremented first, so positions start at 1. For example, field 22 is the
            // third entry: it gets position 3 and starts at 1 + 10 + 20 = 31.
            archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(++pos)];
            f.InizioCampo = inizio;
            f.LunghCampo = c.lunghezza;
            f.NUMOK = c.numerico;
            f.ARRNM = c.picture;
            arc->DAT.CorrCampiDef3[std::size_t(c.numero)] = pos;
            inizio += c.lunghezza;
        }
        arc->Arita = pos;
        arc->TP_ARC = 101;
        archive::ELEM* ultimo = nullptr;
        std::vector<archive::ArchiveRecord> record;
        // Five hundred articles, the document's among them.
        for (int i = 0; i < 500; ++i) {
            archive::ELEM* e = archive::newElement(*arc);
            // Each record starts as spaces across the total width of the fields, inizio − 1
            // characters.
            e->STR_ELEM.s = QByteArray(inizio - 1, ' ');
            archive::ScriviCampoNum(e->STR_ELEM, u"A"_s + QString::number(i), arc, 1);
            archive::ScriviCampoNum(e->STR_ELEM, u"1000"_s, arc, 22);
            e->NUM_REC = i;
            e->CodiceInt = 10 + i;
            // The records are gathered so the record file can be written with the same type 101 as
            // TP_ARC.
            record.push_back({e->CodiceInt, 'R', e->STR_ELEM.s});
            archive::linkAfter(*arc, ultimo, e);
            ultimo = e;
        }
        QFile f(archive::PercorsoArchivio(u"ARTICOLI"_s));
        if (!f.open(QIODevice::WriteOnly) || f.write(archive::formatRecordFile(101, record)) < 0)
            std::abort();
        f.close();
        motore.arc = arc;
        articoli.arc = arc;
        // Opening always succeeds, closing does nothing and saving only copies the record into the
        // element in memory.
        articoli.apri = [] { return true; };
        articoli.chiudi = [] {};
        articoli.salva = [](archive::ELEM* e, const archive::REC_254& t) {
            e->STR_ELEM = t;
            return platform::Result::success();
        };
        for (int i = 0; i < righe; ++i) {
            ARTC a;
            // Because 37 and 500 share no factor, the 100 rows name 100 different articles. For
            // example, row 14 takes A18.
            a.REC.CodArt = u"A"_s + QString::number(i * 37 % 500);
            a.REC.DSCR = u"Articolo "_s + a.REC.CodArt;
            a.REC.QTA1 = 1 + i % 5;
            a.REC.PRZ = 10 + i;
            a.REC.IVA3 = 22;
            a.REC.UM3 = u"PZ"_s;
            documento.push_back(a);
        }
    }
};

Magazzino& magazzino()
{
    // Built once and shared by both benchmarks, so the temporary folder and its files persist
    // across iterations and grow with each posting.
    static Magazzino m;
    return m;
}

void BM_ScaricaDocumento100Righe(benchmark::State& state)
{
    Magazzino& m = magazzino();
    int numero = 0;
    for (auto _ : state) {
        ContestoScarico c;
        c.nome = u"ROSSI SRL"_s;
        // Each posting gets a new document number.
        c.numero = QString::number(++numero);
        c.giorno = 3;
        c.mese = 2;
        c.anno = 2024;
        // The document is copied, so every posting starts from the same rows.
        RigheDoc righeDoc = m.documento;
        if (!ScaricaMagazzinoDoc(righeDoc, c, 3, m.articoli))
            state.SkipWithError("articoli non aperti");
    }
}
BENCHMARK(BM_ScaricaDocumento100Righe)->Unit(benchmark::kMillisecond);

void BM_ScaricaDocumento100RigheMotore(benchmark::State& state)
{
    Magazzino& m = magazzino();
    int numero = 0;
    for (auto _ : state) {
        ContestoScarico c;
        c.nome = u"ROSSI SRL"_s;
        c.numero = QString::number(++numero);
        c.giorno = 3;
        c.mese = 2;
        c.anno = 2024;
        RigheDoc righeDoc = m.documento;
        if (!ScaricaMagazzinoDoc(righeDoc, c, 3, m.motore))
            state.SkipWithError("scarico non riuscito");
    }
}
BENCHMARK(BM_ScaricaDocumento100RigheMotore)->Unit(benchmark::kMillisecond);

}  // namespace
