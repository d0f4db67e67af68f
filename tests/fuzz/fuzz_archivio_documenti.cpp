// Fuzz target: the key, header, row and overflow records of a document archive, from
// memory and through the record viewer's reader by path.

#include "fuzz_support.h"
#include "shell/archivio_documenti.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // The same bytes serve as the archive file and as its overflow file.
    for (const shell::TipoRecordDoc tipo :
         {shell::TipoRecordDoc::Key, shell::TipoRecordDoc::Testata,
          shell::TipoRecordDoc::Dettaglio}) {
        const shell::ElencoLogDoc e = shell::ElencaRecordDoc(tipo, bytes, bytes, true, 50);
        (void)shell::TestoMisuraFile(e.misura);
        (void)shell::FiltraLogDoc(e.righe, u"1"_s, u"a"_s, QString(), false);
    }
    (void)shell::LeggiRecTestata(bytes, bytes);
    (void)shell::LeggiRecDettaglio(bytes, bytes);
    (void)shell::LeggiRecKey(bytes);
    for (std::int32_t inizio = 0; inizio < 4; ++inizio)
        (void)shell::LeggiTestoStr(inizio, bytes);

    const QString file = fuzzsupport::writeFile(u"FT_24A1.TST"_s, bytes);
    (void)shell::ElencaFileRecordDoc(shell::TipoRecordDoc::Testata, file, file, false, 0);
    return 0;
}
