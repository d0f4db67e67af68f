// Fuzz target: the recovery mark of a document archive's save, settled over an archive of
// one document.

#include "docstore/archivio_doc.h"
#include "docstore/file_documento.h"
#include "docstore/modifica_record.h"
#include "fuzz_support.h"

#include <QFile>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const docstore::ArchivioDoc a{1, 2024, 0, 1, fuzzsupport::folder()};
    docstore::ImpostazioniArchivio imp;
    imp.attesaBloccoMs = 0;
    for (const bool copia : {false, true})
        QFile::remove(docstore::NomeFileArchivioDoc(a, u"KEY"_s, copia));
    docstore::FileRec_TestFatt2v testata;
    testata.REC.NUM_FATT = 1;
    docstore::RecKeyDoc key = docstore::AzzeraRecKey();
    key.NOMECLIFATT = 10;
    docstore::RigheDoc righe;
    (void)docstore::SalvaDocumento(a, 1, testata, key, righe, docstore::ParteDoc::Tutto, true, imp);
    const qint64 prima =
        docstore::DimensioneFile(docstore::NomeFileArchivioDoc(a, u"KEY"_s, false));
    QFile marca(docstore::FileRecuperoArchivio(a));
    if (!marca.open(QIODevice::WriteOnly) || marca.write(bytes) != bytes.size())
        return 0;
    marca.close();
    (void)docstore::RecuperaArchivio(a, imp);
    // A mark names at most the position after the last: the archive never grows past it.
    if (docstore::DimensioneFile(docstore::NomeFileArchivioDoc(a, u"KEY"_s, false)) >
        prima + docstore::LunghezzaRecKey)
        __builtin_trap();
    return 0;
}
