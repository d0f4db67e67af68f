// Letters from one model for many selected customers, written as one PDF.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "base/impostazioni.h"
#include "mail/modelli_lettere.h"
#include "mail/ui/pdf_lettere.h"
#include "main_offscreen.h"
#include "platform/rtf.h"
#include "platform/state_reset.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// A two-page model: a heading with keys, then paragraphs enough for a second page.
QByteArray modelloDuePagine()
{
    // Builds the model as RTF in memory. Each paragraph is one run at 22 half-points, which is 11
    // points.
    platform::RtfDocument doc;
    auto paragrafo = [&doc](const QString& testo, bool grassetto = false) {
        platform::RtfParagraph p;
        platform::RtfRun r;
        r.text = testo;
        r.bold = grassetto;
        r.halfPoints = 22;
        p.runs.push_back(r);
        doc.paragraphs.push_back(p);
    };
    paragrafo(u"{{801*Studio_Nome}}"_s, true);
    paragrafo(u"Spett. {{203*Ragione_Sociale}}"_s);
    paragrafo(u"{{204*Indirizzo}} - {{205*Citta}}"_s);
    paragrafo(u"Milano, {{401*Data_Odierna}}   Prot. {{402*Numero_Progressivo}}"_s);
    for (int i = 0; i < 70; ++i)
        paragrafo(
            u"Gentile {{202*Nome}}, con la presente Le comunichiamo le condizioni "
            u"aggiornate del servizio; il codice cliente {{201*Codice}} resta invariato."_s);
    paragrafo(u"{{404*Firma_1}}"_s);
    return platform::writeRtf(doc);
}

void BM_LetterePdf(benchmark::State& state)
{
    // Global state is reset before and after the run, so the signature and archive set up here do
    // not leak into other runs in the process.
    platform::resetAllState();
    QTemporaryDir dir;
    const QString modello = dir.filePath(u"Comunicazione.mlc"_s);
    {
        QFile f(modello);
        if (!f.open(QIODevice::WriteOnly) || f.write(modelloDuePagine()) < 0) {
            state.SkipWithError("model not written");
            return;
        }
    }
    base::impostazioni().Firma1 = u"Il titolare"_s;
    auto arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    // The field table is cleared, then five 30-character fields are laid end to end: field 1
    // starts at 1, field 2 at 31, and so on up to field 5 at 121.
    archive::AzzeraTabellaCampi(arc->DatiCampi);
    const char16_t* nomi[] = {u"Codice", u"Nome", u"Ragione Sociale", u"Indirizzo", u"Citta"};
    int inizio = 1;
    for (int p = 1; p <= 5; ++p) {
        archive::INF_CAMPI& c = arc->DatiCampi[std::size_t(p)];
        c.NomeCampo = QString::fromUtf16(nomi[p - 1]);
        c.InizioCampo = inizio;
        c.LunghCampo = 30;
        inizio += 30;
    }
    // Arita matches the five fields just defined.
    arc->Arita = 5;
    const int n = int(state.range(0));
    std::vector<archive::ELEM*> elementi;
    archive::ELEM* ultimo = nullptr;
    for (int i = 0; i < n; ++i) {
        archive::ELEM* e = archive::newElement(*arc);
        // The record text is cleared before the fields are written into it.
        archive::AzzeraTestoRecord(e->STR_ELEM, true);
        const QString k = QString::number(i + 1);
        // The code is zero-padded to six digits, so customer 1 gets "000001".
        for (const auto& [pos, v] :
             std::initializer_list<std::pair<int, QString>>{{1, k.rightJustified(6, u'0')},
                                                            {2, u"Cliente "_s + k},
                                                            {3, u"Ditta "_s + k + u" Srl"_s},
                                                            {4, u"Via Roma "_s + k},
                                                            {5, u"Milano"_s}})
            archive::ScriviCampoPos(arc.get(), e->STR_ELEM, v, pos);
        archive::linkAfter(*arc, ultimo, e);
        ultimo = e;
        elementi.push_back(e);
    }
    for (auto _ : state) {
        QByteArray pdf;
        const bool ok =
            mail::ui::ScriviLetterePdf(modello, arc.get(), elementi, {u"01/03/2024"_s, 1}, {}, pdf);
        if (!ok || pdf.isEmpty())
            state.SkipWithError("letters not written");
        benchmark::DoNotOptimize(pdf);
    }
    // The rate is n letters times the iteration count, per second.
    state.counters["lettere/s"] =
        benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
    platform::resetAllState();
}

}  // namespace

// A single iteration over 1000 customers.
BENCHMARK(BM_LetterePdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

VVO_BENCHMARK_MAIN_OFFSCREEN()
