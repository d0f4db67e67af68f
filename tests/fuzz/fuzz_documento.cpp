// Fuzz target: a whole document read with its repair. The first byte picks the position
// (1..4); the rest holds the files of an archive separated by "@@FILE@@", in the order KEY,
// TST, DTT, STR, DAT, then the mirror's KEY, TST, DTT and STR (a missing part: no file).
// A read that restores the main copy must leave it sound, and a second read finds nothing
// left to repair.

#include "docstore/archivio_doc.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    if (bytes.isEmpty())
        return 0;
    const int pos = 1 + (std::uint8_t(bytes[0]) % 4);

    QDir cartella(fuzzsupport::folder() + QStringLiteral("doc"));
    cartella.removeRecursively();
    if (!cartella.mkpath(QStringLiteral(".")))
        std::abort();
    docstore::ArchivioDoc a;
    a.tipo = 1;
    a.anno = 2024;
    a.archivio = 1;
    a.cartella = cartella.path() + u'/';

    const struct {
        const char* tipo;
        bool copia;
    } file[] = {{"KEY", false}, {"TST", false}, {"DTT", false}, {"STR", false}, {"DAT", false},
                {"KEY", true},  {"TST", true},  {"DTT", true},  {"STR", true}};
    QList<QByteArray> contenuti;
    const QByteArray resto = bytes.sliced(1);
    const QByteArray sep("@@FILE@@");
    qsizetype da = 0;
    while (contenuti.size() < qsizetype(std::size(file))) {
        const qsizetype at = resto.indexOf(sep, da);
        if (at < 0) {
            contenuti << resto.sliced(da);
            break;
        }
        contenuti << resto.sliced(da, at - da);
        da = at + sep.size();
    }
    for (qsizetype i = 0; i < contenuti.size(); ++i) {
        QFile f(docstore::NomeFileArchivioDoc(a, QString::fromLatin1(file[i].tipo), file[i].copia));
        if (!f.open(QIODevice::WriteOnly) || f.write(contenuti[i]) != contenuti[i].size())
            std::abort();
    }

    docstore::ImpostazioniArchivio imp;
    imp.attesaBloccoMs = 0;
    const docstore::LetturaDocumento l = docstore::LeggiDocumento(a, pos, imp);
    if (l.bloccato)
        std::abort();
    if (l.ripristinato) {
        const docstore::DocumentoLetto principale =
            docstore::LeggiDocumentoCopia(a, pos, false, imp);
        if (!principale.sano())
            std::abort();
    }
    const docstore::LetturaDocumento ancora = docstore::LeggiDocumento(a, pos, imp);
    if (ancora.bloccato || ancora.recuperato)
        std::abort();
    if (l.ripristinato && ancora.ripristinato)
        std::abort();
    return 0;
}
