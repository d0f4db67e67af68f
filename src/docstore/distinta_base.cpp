/*
 * Reads and writes bill-of-materials line records and loads one bill into the shared state. A KEY
 * file maps an article key to the index of its first line in the line file, and each 300-byte line
 * holds the index of the next one. LeggiCatenaDistinta walks that chain until it leaves the file,
 * repeats or meets a line that does not read. CaricaDistinta clears statoDistinta().righe, reads
 * the whole file and finds each line's component article through a RicercaComponenti; the other
 * loaders only choose the file and start index.
 */
#include "docstore/distinta_base.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/testo.h"
#include "docstore/campi_doc.h"
#include "docstore/documento.h"
#include "platform/binary_record.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QFile>

#include <cstdlib>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace docstore {

StatoDistinta& statoDistinta()
{
    // Registered on first use; the reset puts back a default-constructed state.
    static const platform::StateReset reset{[] { statoDistinta() = {}; }};
    static StatoDistinta s;
    return s;
}

void AzzeraRecDistinta(RecArtcDbase2v& r)
{
    r = RecArtcDbase2v{};
}

QByteArray ScriviRecDistinta(const RigaDistintaFile& r)
{
    platform::LeWriter w;
    w.i32(r.successiva);
    w.i32(r.recArticolo);
    w.i32(r.CodComp);
    // The zero runs fill the reserved bytes at 12, 37 and 263, so every field lands on the offsets
    // the header lists.
    w.zeros(1);
    w.f64(r.Rec.Qta);
    w.f64(r.Rec.Sfrido);
    w.f64(r.Rec.Costo);
    w.zeros(8);
    w.u8(r.Rec.TipoPdp);
    w.textSlot(base::CampoTildeStd(r.Rec.CodArt) + base::CampoTildeStd(r.Rec.UM3) +
                   base::CampoTildeStd(r.Rec.Formula3),
               CapacitaTestoDistinta);
    w.zeros(37);
    Q_ASSERT(w.bytes().size() == LunghezzaRecDistinta);
    return w.take();
}

platform::Result LeggiRecDistinta(QByteArrayView record, RigaDistintaFile& r)
{
    // A record of the wrong length fails before any field is read.
    if (record.size() != LunghezzaRecDistinta)
        return platform::Result::failure(u"Record di lunghezza errata"_s,
                                         u"byte "_s + QString::number(record.size()));
    platform::LeReader c(record);
    // Clearing first leaves fields not stored, such as Numero, at 0.
    r = {};
    r.successiva = c.i32();
    r.recArticolo = c.i32();
    r.CodComp = c.i32();
    c.skip(1);
    r.Rec.Qta = c.f64();
    r.Rec.Sfrido = c.f64();
    r.Rec.Costo = c.f64();
    c.skip(8);
    r.Rec.TipoPdp = c.u8();
    QString testo = c.textSlot(CapacitaTestoDistinta);
    if (c.failed())
        return platform::Result::failure(u"Testo della riga errato"_s, u"byte 46"_s);
    // The three fields are taken back in the order they were written.
    r.Rec.CodArt = base::EstraiCampoTilde(testo);
    r.Rec.UM3 = base::EstraiCampoTilde(testo);
    r.Rec.Formula3 = base::EstraiCampoTilde(testo);
    return platform::Result::success();
}

CatenaDistinta LeggiCatenaDistinta(QByteArrayView file, std::int32_t inizio)
{
    CatenaDistinta c;
    // A trailing partial record is dropped by the integer division.
    const qint64 conta = file.size() / LunghezzaRecDistinta;
    // A negative start counts by its absolute value; 99999999 or more means no bill.
    qint64 i = std::llabs(qint64(inizio));
    if (i >= NessunRecord)
        return c;
    // The visited set ends a loop; a line pointing to itself gives one line and interrotta.
    std::unordered_set<qint64> visti;
    // An index outside the file, such as 99999999, ends the chain normally without interrotta.
    while (i >= 0 && i < conta) {
        if (!visti.insert(i).second) {
            c.interrotta = true;
            break;
        }
        RigaDistintaFile r;
        if (!LeggiRecDistinta(file.sliced(i * LunghezzaRecDistinta, LunghezzaRecDistinta), r)) {
            c.interrotta = true;
            break;
        }
        const qint64 prossima = r.successiva;
        c.righe.push_back(std::move(r));
        i = prossima;
    }
    return c;
}

QString NomeFileDistinta(const QString& tipo)
{
    const archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
    // Without an articles archive the number 0 is used.
    const int numero = arc ? arc->NUMARCH : 0;
    return platform::findExistingPath(base::UnisciPercorso(
        base::cartelle().CartellaParametri, u"DbaseN_"_s + QString::number(numero) + u'.' + tipo));
}

std::int32_t ChiaveDistinta(const archive::RecArchivio* arc, const archive::ELEM* e)
{
    if (!e)
        return 0;
    // Without the field-85 setting, or without field 85 in the archive, the key is the internal
    // code.
    if (!statoDistinta().DistintaDaCampo85Ok || !archive::EsisteCampo(arc, 85))
        return e->CodiceInt;
    const QString testo = archive::TestoCampoNumElemTrim(arc, e, 85);
    // An empty field 85 gives key 0, no bill.
    if (testo.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = testo.toLongLong(&ok);
    if (!ok) {
        base::MostraErrore(u"Valore numerico errato ("_s + testo + u')');
        return 0;
    }
    return n >= 1 && n < NessunRecord ? std::int32_t(n) : 0;
}

std::int32_t ChiaveInFileDistinta(QByteArrayView chiavi, std::int32_t chiave)
{
    // Key k sits at byte 4k, so key 0, negative keys and keys past the last record give none.
    if (chiave <= 0 || qint64(chiave) >= chiavi.size() / LunghezzaRecChiaveDistinta)
        return NessunRecord;
    platform::LeReader c(
        chiavi.sliced(qint64(chiave) * LunghezzaRecChiaveDistinta, LunghezzaRecChiaveDistinta));
    return c.i32();
}

std::int32_t LeggiChiaveDistinta(const QString& fileChiavi, std::int32_t chiave, bool segnala)
{
    if (chiave <= 0)
        return NessunRecord;
    QFile f(fileChiavi);
    if (!f.open(QIODevice::ReadOnly))
        return NessunRecord;
    const qint64 conta = f.size() / LunghezzaRecChiaveDistinta;
    // E.g. a 400-byte file holds 100 keys, so key 100 gives none; the error shows only with
    // segnala and a key more than 7200000 past the end.
    if (chiave >= conta) {
        if (segnala && chiave - conta > MaxDistanzaChiave)
            base::MostraErrore(u"Codice interno fuori intervallo"_s);
        return NessunRecord;
    }
    // A failed seek or a short read also gives none.
    if (!f.seek(qint64(chiave) * LunghezzaRecChiaveDistinta))
        return NessunRecord;
    const QByteArray b = f.read(LunghezzaRecChiaveDistinta);
    if (b.size() != LunghezzaRecChiaveDistinta)
        return NessunRecord;
    platform::LeReader c(b);
    return c.i32();
}

bool EsisteDistintaBase(std::int32_t chiave)
{
    // A negative first line is a bill too: the load takes its absolute value.
    return LeggiChiaveDistinta(NomeFileDistinta(u"KEY"_s), chiave, false) < NessunRecord;
}

RicercaComponenti ricercaComponentiArchivio()
{
    RicercaComponenti r;
    // Walks the whole article list on each call.
    r.perNumero = [](std::int32_t numRec) -> archive::ELEM* {
        const archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
        if (!arc || numRec < 0)
            return nullptr;
        for (archive::ELEM* e = arc->PE; e; e = e->Psucc)
            if (e->NUM_REC == numRec)
                return e;
        return nullptr;
    };
    // As a row's code finds its article: "0012" is article 12.
    r.perCodice = [](const QString& codice) -> archive::ELEM* {
        return const_cast<archive::ELEM*>(CercaElemArticolo(codice, 1));
    };
    return r;
}

void CaricaDistinta(std::int32_t inizio, const QString& file, const RicercaComponenti& r)
{
    // Clearing first means every early return leaves an empty bill.
    LiberaDistinta();
    const qint64 i = std::llabs(qint64(inizio));
    if (i >= NessunRecord)
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray byte = f.readAll();
    const CatenaDistinta c = LeggiCatenaDistinta(byte, std::int32_t(i));
    DistintaBase& righe = statoDistinta().righe;
    for (const RigaDistintaFile& l : c.righe) {
        ArtcDbase a;
        a.Rec = l.Rec;
        a.CodComp = l.CodComp;
        // The record number is skipped under ComponentiPerCodiceOk; the code is tried whenever no
        // article is found yet.
        if (!statoDistinta().ComponentiPerCodiceOk && r.perNumero && l.recArticolo >= 0)
            a.PArtc = r.perNumero(l.recArticolo);
        if (!a.PArtc && r.perCodice)
            a.PArtc = r.perCodice(l.Rec.CodArt);
        righe.push_back(std::move(a));
    }
}

void CaricaDistintaArticolo(std::int32_t chiave, bool segnala, const RicercaComponenti& r)
{
    // A key with no first line gives 99999999, which CaricaDistinta loads as an empty bill.
    CaricaDistinta(LeggiChiaveDistinta(NomeFileDistinta(u"KEY"_s), chiave, segnala),
                   NomeFileDistinta(u"DTT"_s), r);
}

void CaricaDistintaDocumento(std::int32_t n, const RicercaComponenti& r)
{
    CaricaDistinta(n, NomeFileDistinta(u"dbd"_s), r);
}

void CaricaDistintaRiga(std::int32_t nRecDbase, std::int32_t chiaveArticolo,
                        const RicercaComponenti& r)
{
    // The row's own copy wins over its article's bill.
    if (nRecDbase != 0 && nRecDbase < NessunRecord)
        CaricaDistintaDocumento(nRecDbase, r);
    else if (chiaveArticolo > 0)
        CaricaDistintaArticolo(chiaveArticolo, false, r);
    else
        LiberaDistinta();
}

void LiberaDistinta()
{
    statoDistinta().righe.clear();
}

}  // namespace docstore
