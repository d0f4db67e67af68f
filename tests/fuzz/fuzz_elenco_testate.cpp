// Fuzz target: the header list of an archive, read from its files through the bounded
// window and from the same bytes in memory. The first byte is ignored (the document seeds'
// position); the rest holds the files of an archive separated by "@@FILE@@", in the order
// KEY, TST, DTT, STR, DAT, then the mirror's KEY, TST, DTT and STR (a missing part: no file).
// Both reads list the same positions, in order, within the files and the list's bound, and
// an export range over the same archive ends.

#include "docstore/archivio_doc.h"
#include "docstore/esporta_traf2000.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    if (bytes.isEmpty())
        return 0;

    QDir cartella(fuzzsupport::folder() + QStringLiteral("elenco"));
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
    while (contenuti.size() < 4)
        contenuti << QByteArray();

    docstore::ImpostazioniArchivio imp;
    imp.attesaBloccoMs = 0;
    const docstore::ElencoTestate memoria = docstore::LeggiTestateElenco(
        contenuti[0], contenuti[1], contenuti[3], 0, docstore::TestiElenco::Tutti);
    const qsizetype chiavi = contenuti[0].size() / docstore::LunghezzaRecKey;
    if (qsizetype(memoria.voci.size()) > docstore::MaxVociElenco)
        std::abort();
    std::int32_t prima = 0;
    for (const docstore::VoceElencoDoc& v : memoria.voci) {
        if (v.posizione <= prima || v.posizione >= chiavi)
            std::abort();
        prima = v.posizione;
    }

    const docstore::ElencoTestate letto =
        docstore::LeggiElencoTestate(a, docstore::TestiElenco::Tutti, imp);
    if (letto.bloccato)
        std::abort();
    // Without a recovery mark both read the main copy.
    if (!QFile::exists(docstore::FileRecuperoArchivio(a))) {
        if (letto.voci.size() != memoria.voci.size() || letto.esito.ok != memoria.esito.ok)
            std::abort();
        for (std::size_t i = 0; i < letto.voci.size(); ++i) {
            if (letto.voci[i].posizione != memoria.voci[i].posizione ||
                letto.voci[i].testataLetta != memoria.voci[i].testataLetta ||
                letto.voci[i].catenaDanneggiata != memoria.voci[i].catenaDanneggiata)
                std::abort();
        }
    }
    if (docstore::UltimaPosizioneDoc(a) <
        (memoria.voci.empty() ? -1 : memoria.voci.back().posizione))
        std::abort();

    const docstore::AnagraficheEsportazione clienti(nullptr);
    (void)docstore::EsportaTraf2000Documenti(a, 1, std::numeric_limits<int>::max(), imp, clienti,
                                             cartella.path() + QStringLiteral("/TRAF2000.txt"),
                                             docstore::ImpostazioniTraf2000{},
                                             docstore::ParametriEsportazione{});
    return 0;
}
