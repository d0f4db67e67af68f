// A generated year of documents in the archive files (KEY, TST, DTT, STR), shared by the
// benchmarks that read or export documents. Each row has a text past its slot.
#pragma once

#include "docstore/archivio_doc.h"
#include "docstore/documento.h"
#include "docstore/file_documento.h"
#include "docstore/file_str.h"
#include "platform/save_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_doc {

using namespace Qt::StringLiterals;
using namespace docstore;

struct AnnoGenerato {
    QTemporaryDir dir;
    ArchivioDoc archivio;
};

inline FileRec_TestFatt2v testata(int n)
{
    FileRec_TestFatt2v t;
    t.NumDoc = n;
    t.Stato2 = u'N';
    Rec_TestFatt2v& r = t.REC;
    r.NumDoc = n;
    r.NUM_FATT = n;
    r.DGG = std::uint16_t(1 + n % 28);
    r.DMM = std::uint16_t(1 + n % 12);
    r.DAA = 2024;
    r.NOMECLIFATT = n % 500;
    r.TOT_FATTURA = n * 12.34;
    r.DestFattNom1 = u"Cliente "_s + QString::number(n % 500);
    r.DestFattInd = u"Via Garibaldi "_s + QString::number(n % 90);
    r.DestFattCit = u"Milano"_s;
    r.Prov = u"MI"_s;
    r.Cap = u"20100"_s;
    r.TipoIncasso = u"Bonifico bancario 30 gg d.f."_s;
    r.NomeDoc = u"Fattura"_s;
    r.ALFN_FATT2 = QString::number(n) + u"/2024"_s;
    r.PartitaIva = u"0123456789"_s + QString::number(n % 10);
    r.DOMANDE3[0] = u"Vettore"_s;
    r.RISPOSTE3[0] = u"Corriere espresso"_s;
    return t;
}

inline FileRec_DettFatt2v riga(int n, int i)
{
    FileRec_DettFatt2v d;
    d.NumDoc = n;
    Rec_DettFatt2v& r = d.REC_F;
    r.CodArt = u"ART-"_s + QString::number((n * 31 + i) % 5000);
    r.DSCR =
        u"Articolo di prova con una descrizione lunga che occupa buona parte del campo, "
        u"per la riga numero "_s +
        QString::number(i);
    r.UM3 = u"PZ"_s;
    r.ColAgg2[0] = u"Lotto "_s + QString::number(n);
    r.ColAgg2[1] = u"Note aggiuntive della riga che finiscono nel file dei testi lunghi"_s;
    r.QTA1 = 1 + i;
    r.PRZ = 9.99;
    r.IVA3 = 22;
    return d;
}

/// KEY, TST, DTT and STR files of one year of `documenti` documents of `righePerDocumento` rows.
inline std::unique_ptr<AnnoGenerato> generaAnno(int documenti, int righePerDocumento)
{
    auto g = std::make_unique<AnnoGenerato>();
    g->archivio = {1, 2024, 0, 1, g->dir.path() + u"/"_s};
    QByteArray key = ScriviRecKey(AzzeraRecKey());
    QByteArray tst;
    QByteArray dtt;
    QByteArray str;
    tst.reserve(qsizetype(documenti) * LunghezzaRecTestata);
    dtt.reserve(qsizetype(documenti) * righePerDocumento * LunghezzaRecDettaglio);
    for (int n = 1; n <= documenti; ++n) {
        FileRec_TestFatt2v t = testata(n);
        RecKeyDoc k;
        k.NumDoc = n;
        k.NUM_FATT = n;
        k.Stato = u'N';
        k.RecTestata = n - 1;
        k.RecDettaglio = std::int32_t(dtt.size() / LunghezzaRecDettaglio);
        key += ScriviRecKey(k);
        tst += ScriviRecTestata(t, str, n).record;
        for (int i = 1; i <= righePerDocumento; ++i) {
            FileRec_DettFatt2v d = riga(n, i);
            d.NREC_SUCC = i < righePerDocumento
                              ? std::int32_t(dtt.size() / LunghezzaRecDettaglio) + 1
                              : NessunRecord;
            dtt += ScriviRecDettaglio(d, str, n, i);
        }
    }
    const ArchivioDoc& ar = g->archivio;
    (void)platform::writeWholeFile(NomeFileArchivioDoc(ar, u"KEY"_s, false), key);
    (void)platform::writeWholeFile(NomeFileArchivioDoc(ar, u"TST"_s, false), tst);
    (void)platform::writeWholeFile(NomeFileArchivioDoc(ar, u"DTT"_s, false), dtt);
    (void)platform::writeWholeFile(NomeFileArchivioDoc(ar, u"STR"_s, false), str);
    // The system maps pages written a moment ago slowly the first time (some 4 us a page,
    // 0.1 s for this year's TST, against 6 ms for any later process): a user's archive was
    // written long before it is listed, so the files are mapped once here, untimed.
    for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"DTT"_s, u"STR"_s}) {
        QFile f(NomeFileArchivioDoc(ar, tipo, false));
        if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
            continue;
        if (const uchar* m = f.map(0, f.size())) {
            unsigned somma = 0;
            for (qint64 i = 0; i < f.size(); i += 4096)
                somma += m[i];
            benchmark::DoNotOptimize(somma);
        }
    }
    return g;
}

}  // namespace bench_doc
