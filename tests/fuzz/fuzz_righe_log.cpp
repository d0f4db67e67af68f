// Fuzz target: a log file read into the log viewer's rows and filtered.

#include "fuzz_support.h"
#include "shell/righe_log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    const QString percorso = fuzzsupport::writeFile(QStringLiteral("Log.dat"), bytes);
    // One pass with no titles and one with three, so the column count differs between passes. Each
    // row must match the count of its own pass.
    for (const QString& titoli : {QString(), QStringLiteral("Data|Utente|Evento")}) {
        const int colonne = static_cast<int>(shell::TitoliGrigliaLog(titoli).size());
        std::vector<QStringList> righe;
        // Any bytes must load without an error result, and every row must have exactly that width.
        if (!shell::CaricaRigheLog(percorso, colonne, righe).ok)
            std::abort();
        for (const QStringList& r : righe) {
            if (r.size() != colonne)
                std::abort();
        }
        // The filter text is up to three characters of the first row's second cell. value(1) gives
        // an empty string when the cell is absent.
        const QString testo = righe.empty() ? QString() : righe.front().value(1).left(3);
        for (const shell::ModoFiltroLog modo :
             {shell::ModoFiltroLog::And, shell::ModoFiltroLog::Or}) {
            const auto trovate =
                shell::FiltraRigheLog(righe, {testo, QString(), QString()}, modo, false);
            // Filtering, in either mode, may only drop rows.
            if (trovate.size() > righe.size())
                std::abort();
            (void)shell::UltimaRigaLog(trovate);
        }
    }
    return 0;
}
