// Fuzz target: undoing a posting journal over the files it names. The input holds the
// journal, then the files separated by "@@FILE@@", the first one for the first entry's file
// and so on (a missing part: no file). Every entry's path is moved into a folder of the
// target's own, keeping only its name's letters, digits, dots and underscores, so whatever
// the journal says, only that folder is touched. The undo ends, and leaves no file there
// larger than the bytes the input and the journal hold.

#include "base/cartelle.h"
#include "docprint/giornale_contabilizzazione.h"
#include "fuzz_support.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QString nomeSicuro(const QString& percorso)
{
    QString nome;
    for (const QChar c : QFileInfo(percorso).fileName())
        if (c.isLetterOrNumber() || c == u'.' || c == u'_')
            nome += c;
    nome = nome.left(40);
    return nome.isEmpty() || nome == u"."_s || nome == u".."_s ? u"F"_s : nome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const QString dir = fuzzsupport::emptyFolder(u"annulla"_s);
    base::Cartelle& c = base::cartelle();
    for (QString* p :
         {&c.CartellaBase, &c.CartellaDati, &c.CartellaArchivi, &c.CartellaPrimaNota,
          &c.CartellaContiPN, &c.CartellaScadenze, &c.CartellaMagazzino, &c.CartellaEstrattiConto})
        *p = dir;

    QList<QByteArray> parti;
    const QByteArray sep("@@FILE@@");
    for (qsizetype da = 0;;) {
        const qsizetype at = bytes.indexOf(sep, da);
        parti << bytes.sliced(da, (at < 0 ? bytes.size() : at) - da);
        if (at < 0 || parti.size() > 8)
            break;
        da = at + sep.size();
    }
    std::vector<docprint::VoceGiornale> voci = docprint::LeggiGiornale(parti.first());
    if (voci.size() > 8)
        voci.resize(8);
    qint64 limite = bytes.size();
    for (std::size_t i = 0; i < voci.size(); ++i) {
        docprint::VoceGiornale& v = voci[i];
        v.percorso = v.tipo == docprint::VoceGiornale::Tipo::Saldi ? nomeSicuro(v.percorso)
                                                                   : dir + nomeSicuro(v.percorso);
        limite += v.byte.size() + v.vecchio.size();
        for (const docstore::PezzoScritto& p : v.pezzi)
            limite += p.vecchio.size() + p.nuovo.size();
        if (v.tipo != docprint::VoceGiornale::Tipo::Saldi && qsizetype(i) + 1 < parti.size()) {
            QFile f(v.percorso);
            if (!f.open(QIODevice::WriteOnly) ||
                f.write(parti[qsizetype(i) + 1]) != parti[qsizetype(i) + 1].size())
                std::abort();
        }
    }
    const QString giornale = dir + u"Giornale.pna"_s;
    if (!docprint::ScriviGiornale(giornale, voci).ok)
        std::abort();
    (void)docprint::AnnullaGiornale(giornale, std::size_t(size % 3));
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        if (it.nextFileInfo().size() > limite + 65536)
            __builtin_trap();
    return 0;
}
