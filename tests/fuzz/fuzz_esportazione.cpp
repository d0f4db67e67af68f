// Fuzz target: the grid-export configuration file, and the export of a grid read from the
// same bytes (one row a line, tab-separated cells).

#include "fuzz_support.h"
#include "platform/text_file.h"
#include "report/esportazione.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QStringList righe = platform::splitCp1252Lines(fuzzsupport::toBytes(data, size));

    // Written once, the file reads back to the values that wrote it.
    bool errore = false;
    const report::ConfigurazioneEsportazione letta =
        report::configurazioneEsportazioneDaRighe(righe, errore);
    const QStringList scritte = report::righeConfigurazioneEsportazione(letta);
    bool erroreRiletta = false;
    const report::ConfigurazioneEsportazione riletta =
        report::configurazioneEsportazioneDaRighe(scritte, erroreRiletta);
    if (erroreRiletta || report::righeConfigurazioneEsportazione(riletta) != scritte)
        std::abort();

    const int colonne = righe.isEmpty() ? 1 : int(righe.first().count(u'\t')) + 1;
    report::GrigliaTesti g(std::min(colonne, 400), int(std::min<qsizetype>(righe.size(), 2000)));
    for (int r = 0; r < g.rowCount(); ++r)
        g.setRow(r, righe[r].split(u'\t'));
    const std::vector<bool> spunte = report::spunteDaColonne(letta.colonne, g.colCount());
    for (int modo = 0; modo < 4; ++modo) {
        report::ParametriEsportazione p = letta.parametri;
        p.EsportaLarghezzaFissaOk = modo & 1;
        p.NumeriEsportazione = modo % 3;
        (void)report::TestoEsportazione(g, spunte, p);
    }
    (void)report::RigheAppuntiTabella(g, spunte, 2, 0);
    return 0;
}
