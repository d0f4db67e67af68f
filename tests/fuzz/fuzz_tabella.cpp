// Fuzz target: a lookup table file (".tab", or its ".tad" default copy) loaded into the
// table grid, looked up and filtered; what is saved loads back as the same rows and saves
// to the same bytes.

#include "fuzz_support.h"
#include "report/tabella.h"

#include <QFile>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

std::vector<report::RigaTabella> righeCaricate()
{
    const report::StatoTabella& s = report::statoTabella();
    const report::Griglia& g = report::StringGrid1_Vis();
    if (g.colCount() != 2 || s.RigheTabella < 1 || g.rowCount() < s.RigheTabella + 1)
        std::abort();
    std::vector<report::RigaTabella> righe;
    for (int r = 1; r <= s.RigheTabella; ++r)
        righe.push_back({g.cell(0, r), g.cell(1, r)});
    return righe;
}

QByteArray contenuto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    report::StatoTabella& s = report::statoTabella();
    s.TitoloValoreTabella = u"Valore"_s;

    // The file itself, in both cases, then as the default copy of a missing table.
    const QString tabella = fuzzsupport::writeFile(u"Prova.tab"_s, bytes);
    report::CaricaTabella(tabella, true, false);
    (void)righeCaricate();
    const QString primo = report::StringGrid1_Vis().cell(0, 1);
    (void)report::CommentoValoreTabella(u"["_s, primo, u"]"_s);
    (void)report::CommentoValoreTabella(QString(), primo.left(5), QString());
    report::FiltraTabella(false, primo.left(2));
    (void)report::UltimaRigaTabella();

    QFile::remove(fuzzsupport::folder() + u"Manca.tab"_s);
    fuzzsupport::writeFile(u"Manca.tad"_s, bytes);
    report::CaricaTabella(fuzzsupport::folder() + u"Manca.tab"_s, false, true);
    const std::vector<report::RigaTabella> predefinite = righeCaricate();

    report::CaricaTabella(tabella, false, false);
    if (righeCaricate() != predefinite)
        std::abort();

    // Saved, loaded and saved again: the same rows and the same bytes.
    const QString primaCopia = fuzzsupport::folder() + u"Copia1.tab"_s;
    const QString secondaCopia = fuzzsupport::folder() + u"Copia2.tab"_s;
    QFile::remove(primaCopia);
    QFile::remove(secondaCopia);
    if (!report::TabellaDaAFile(true, primaCopia))
        std::abort();
    (void)report::TabellaDaAFile(false, primaCopia);
    const std::vector<report::RigaTabella> salvate = righeCaricate();
    if (!report::TabellaDaAFile(true, secondaCopia))
        std::abort();
    if (contenuto(primaCopia) != contenuto(secondaCopia))
        std::abort();
    (void)report::TabellaDaAFile(false, secondaCopia);
    if (righeCaricate() != salvate)
        std::abort();
    return 0;
}
