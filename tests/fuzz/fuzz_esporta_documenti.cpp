// Fuzz target: the exports' reading of an archive's positions and their writers. The first
// byte is ignored (the document seeds' position); the rest holds the files of an archive
// separated by "@@FILE@@", in the order KEY, TST, DTT, STR, DAT, then the mirror's KEY, TST,
// DTT and STR (a missing part: no file). Whatever the files hold, an XML export that
// succeeds parses, and every TRAF2000 record is exactly one line of 7,000 characters.

#include "docstore/esporta_traf2000.h"
#include "docstore/esporta_xml.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <libxml/parser.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    if (bytes.isEmpty())
        return 0;

    QDir cartella(fuzzsupport::folder() + QStringLiteral("esp"));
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
    const docstore::AnagraficheEsportazione clienti(nullptr);
    const docstore::ParametriEsportazione p;

    const QString xml = cartella.path() + QStringLiteral("/doc.xml");
    const docstore::EsitoEsportazione e = docstore::EsportaEasyfattDocumenti(
        a, 1, 8, imp, clienti, xml, p, docstore::AziendaEasyfatt{});
    if (e.esito.ok) {
        QFile f(xml);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray b = f.readAll();
        xmlDocPtr doc = xmlReadMemory(b.constData(), int(b.size()), "doc.xml", nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!doc)
            std::abort();
        xmlFreeDoc(doc);
    }

    const QString traf = cartella.path() + QStringLiteral("/TRAF2000.txt");
    const docstore::EsitoEsportazione t = docstore::EsportaTraf2000Documenti(
        a, 1, 8, imp, clienti, traf, docstore::ImpostazioniTraf2000{}, p);
    if (t.esito.ok) {
        QFile f(traf);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray b = f.readAll();
        if (b.isEmpty() || b.size() % (docstore::LunghezzaRecordTraf + 2) != 0)
            std::abort();
        for (qsizetype at = docstore::LunghezzaRecordTraf; at < b.size();
             at += docstore::LunghezzaRecordTraf + 2) {
            if (b[at] != '\r' || b[at + 1] != '\n')
                std::abort();
        }
    }
    return 0;
}
