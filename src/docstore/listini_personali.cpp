/*
 * Keeps each customer's personal price list in two record files: a key file whose record at the
 * customer's internal code names the first detail record, and a detail file whose records chain
 * the list's rows and, from record 0, the free records. CaricaListino walks that chain after
 * settling any change cut short. SalvaListino, holding the multi-user slot, rebuilds the chain in
 * salvaSottoSlot and hands the patches of both files to ApplicaModifiche as one change under a RIP
 * mark. AggiornaListinoPersonale holds a named lock per customer while it loads the list, merges a
 * document's rows through ApplicaRigheListino and saves only when something changed.
 */
#include "docstore/listini_personali.h"

#include "archive/archivio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "docstore/modifica_record.h"
#include "docstore/stato_documenti.h"
#include "docstore/totali_doc.h"
#include "platform/binary_record.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>

#include <map>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// Multi-user slot taken by CaricaListino while it settles a mark, and by SalvaListino around the
// whole save.
constexpr int slotListini = 107;
// A code this many records or more past the key file's end is refused on save and, with avvisa,
// warned about on load.
constexpr std::int32_t fuoriIntervallo = 7200000;
// Cap on the rows one chain walk collects, which also bounds a walk over a damaged chain.
constexpr int maxRigheListino = 3000;

// The row's date is the working date, so freed records and a new head carry it too.
RigaListino rigaVuota()
{
    const base::StatoDate& d = base::statoDate();
    RigaListino r;
    r.Giorno = std::uint16_t(d.GiornoLavoro);
    r.Mese = std::uint16_t(d.MeseLavoro);
    r.Anno = std::uint16_t(d.AnnoLavoro);
    return r;
}

// A free record has no owner and status 'V', and its link names the next free record or
// NessunRecordLP.
DettaglioListino recordLibero(std::int32_t successivo)
{
    return {successivo, NessunRecordLP, 'V', rigaVuota()};
}

// Reads detail record n at n * 104 bytes. It returns false on a failed seek, on a short read at
// the file's end, or when LeggiDettaglioLP rejects the bytes.
bool leggiDettaglio(QFile& f, std::int32_t n, DettaglioListino& d)
{
    if (!f.seek(qint64(n) * LunghezzaDettaglioLP))
        return false;
    const QByteArray b = f.read(LunghezzaDettaglioLP);
    return b.size() == LunghezzaDettaglioLP && LeggiDettaglioLP(b, d).ok;
}

// Match key for article codes: upper case, cut to the 45 stored characters, then passed through
// CodiceSenzaSuffisso. Cutting first lets a longer document code meet the stored one.
QString chiaveCodice(const QString& codice)
{
    return base::CodiceSenzaSuffisso(codice.toUpper().left(LunghezzaCodiceLP));
}

/// The customer's key; also the key file's record count.
std::int32_t chiaveDa(const QString& pathKey, std::int32_t codice, qint64& conteggio)
{
    conteggio = DimensioneFile(pathKey) / LunghezzaChiaveLP;
    // Partial trailing bytes do not count. Codes outside 1 to count-1 have no key yet: code 8 in a
    // 5-record key file gives NessunRecordLP.
    if (codice <= 0 || codice >= conteggio)
        return NessunRecordLP;
    const std::vector<std::int32_t> k = LeggiFileChiaviLP(
        LeggiBytesFile(pathKey, qint64(codice) * LunghezzaChiaveLP, LunghezzaChiaveLP));
    return k.size() == 1 ? k[0] : NessunRecordLP;
}

// Runs with the slot held. It settles any earlier mark, checks both files, collects the old chain,
// picks record numbers and only then builds every patch. A step that fails therefore returns
// before any byte is written.
platform::Result salvaSottoSlot(int numeroArchivio, std::int32_t codice,
                                const std::vector<RigaListino>& lista)
{
    const QString pathKey = NomeFileListino(numeroArchivio, u"KEY"_s);
    const QString pathDtt = NomeFileListino(numeroArchivio, u"DTT"_s);
    // A change cut short is undone first, so the chain and the free list read below are whole.
    if (platform::Result r = RipristinaDaMarca(NomeFileListino(numeroArchivio, u"RIP"_s)); !r.ok)
        return r;
    if (DimensioneFile(pathKey) % LunghezzaChiaveLP != 0)
        return platform::Result::failure(u"File danneggiato"_s, pathKey);
    if (DimensioneFile(pathDtt) % LunghezzaDettaglioLP != 0)
        return platform::Result::failure(u"File danneggiato"_s, pathDtt);
    qint64 nKey = 0;
    const std::int32_t primo = chiaveDa(pathKey, codice, nKey);
    // With 5 key records, code 7,200,005 is refused, since saving it would write 7,200,000 filler
    // keys.
    if (qint64(codice) - nKey >= fuoriIntervallo) {
        base::ErroreTr(u"Codice interno fuori intervallo"_s);
        return platform::Result::failure(u"Codice interno fuori intervallo"_s, pathKey);
    }
    const bool esiste = QFileInfo::exists(pathDtt);
    // With no detail file and nothing to store, the customer has no list and no file is created.
    if (!esiste && lista.empty())
        return platform::Result::success();
    if (!esiste &&
        !base::ChiediCreaFile(2, pathDtt, u"Archivio Dettagli Listino Personalizzato"_s, false))
        return platform::Result::failure(u"Archivio non creato"_s, pathDtt);
    // Both questions come before any byte is written: a no to the second leaves no half list.
    if (!lista.empty() && !QFileInfo::exists(pathKey) &&
        !base::ChiediCreaFile(2, pathKey, u"Archivio Key Listino Personalizzato"_s, false))
        return platform::Result::failure(u"Archivio non creato"_s, pathKey);

    // Counts whole records only; it is 0 when the file is new, so no read below touches the
    // unopened f.
    const qint64 nDtt = DimensioneFile(pathDtt) / LunghezzaDettaglioLP;
    QFile f(pathDtt);
    if (esiste && !f.open(QIODevice::ReadOnly))
        return platform::Result::failure(f.errorString(), pathDtt);
    // Default head for a new file: an empty free list.
    DettaglioListino testa = recordLibero(NessunRecordLP);
    const bool testaLetta = nDtt > 0 && leggiDettaglio(f, 0, testa);
    // Rewriting an unreadable head would lose the free list.
    if (nDtt > 0 && !testaLetta)
        return platform::Result::failure(u"File danneggiato"_s, pathDtt);
    // Kept so the head is rewritten only when allocation or freeing moved its link.
    const DettaglioListino testaVecchia = testa;
    // The customer's current chain, as pairs of record number and record, in list order.
    std::vector<std::pair<std::int32_t, DettaglioListino>> vecchia;
    if (testaLetta) {
        std::unordered_set<std::int32_t> visti;
        // The walk stops at the chain's end, at a link out of the file, at the row cap, at a
        // record seen twice, or at a record that is not this customer's or not in use. Records
        // before the stop are reused; later ones are not touched.
        for (std::int32_t n = primo; n > 0 && n < nDtt && n < NessunRecordLP &&
                                     int(vecchia.size()) < maxRigheListino &&
                                     visti.insert(n).second;) {
            DettaglioListino d;
            if (!leggiDettaglio(f, n, d) || d.Proprietario != codice || d.Stato != 'N')
                break;
            vecchia.emplace_back(n, d);
            n = d.Successivo;
        }
    }

    // Numbers first: taking a free record reads its link.
    std::vector<std::int32_t> numeri;
    // Records already claimed, so the free list cannot hand out one of the customer's own records,
    // or the same record twice.
    std::unordered_set<std::int32_t> presi;
    for (const auto& [n, d] : vecchia)
        presi.insert(n);
    // Appended records start past the end and never at 0, which heads the free list.
    qint64 fine = qMax<qint64>(nDtt, 1);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        // The first rows reuse the old records in chain order.
        if (i < vecchia.size()) {
            numeri.push_back(vecchia[i].first);
            continue;
        }
        // Otherwise the first free record is popped. Example: the head's next is 12 and record 12
        // is free with next 30, so the row takes 12 and the head's next becomes 30.
        const std::int32_t libero = testa.Successivo;
        DettaglioListino d;
        // A free record is taken only when it lies in the file, is unclaimed and is really free.
        // Otherwise the row goes to the file's end, and since the head still names that record, so
        // does every later row.
        if (libero >= 1 && libero < NessunRecordLP && libero < nDtt && !presi.contains(libero) &&
            leggiDettaglio(f, libero, d) && d.Proprietario == NessunRecordLP && d.Stato == 'V') {
            testa.Successivo = d.Successivo;
            presi.insert(libero);
            numeri.push_back(libero);
        } else {
            numeri.push_back(std::int32_t(fine++));
        }
    }
    // fine is one past the last record used; reaching NessunRecordLP would make a record number
    // read as the end marker.
    if (fine >= NessunRecordLP)
        return platform::Result::failure(u"Archivio pieno"_s, pathDtt);

    ModificaFile modDtt{pathDtt, {}};
    for (std::size_t i = 0; i < lista.size(); ++i) {
        // Each row's record links to the next row's number, and the last one to NessunRecordLP.
        // Its owner is the customer and its status is 'N'.
        DettaglioListino d{i + 1 < lista.size() ? numeri[i + 1] : NessunRecordLP, codice, 'N',
                           lista[i]};
        // Cut to the 45 characters the text slot holds.
        d.riga.CodArt = d.riga.CodArt.left(LunghezzaCodiceLP);
        modDtt.patch.push_back({qint64(numeri[i]) * LunghezzaDettaglioLP, ScriviDettaglioLP(d)});
    }
    // When the list shrank, the surplus old records are freed onto the front of the free list.
    // With old chain 4, 9, 15 and one row, record 4 keeps the row, 9 links to 15, 15 links to the
    // head's old next, and the head points at 9.
    if (vecchia.size() > lista.size()) {
        for (std::size_t i = lista.size(); i < vecchia.size(); ++i) {
            const std::int32_t succ =
                i + 1 < vecchia.size() ? vecchia[i + 1].first : testa.Successivo;
            modDtt.patch.push_back({qint64(vecchia[i].first) * LunghezzaDettaglioLP,
                                    ScriviDettaglioLP(recordLibero(succ))});
        }
        testa.Successivo = vecchia[lista.size()].first;
    }
    // The head goes first among the patches; it is written for a new file or when its link moved.
    if (!testaLetta || !(testa == testaVecchia))
        modDtt.patch.insert(modDtt.patch.begin(), {0, ScriviDettaglioLP(testa)});

    // The key file is touched only when the first record changed.
    const std::int32_t nuovoPrimo = lista.empty() ? NessunRecordLP : numeri[0];
    ModificaFile modKey{pathKey, {}};
    if (nuovoPrimo != primo) {
        // Codes between the key file's end and this one get NessunRecordLP. With 5 key records and
        // code 8, records 5 to 7 get the end marker and record 8 the first record: 16 bytes from
        // offset 20. A code inside the file writes only its 4 bytes at codice * 4.
        platform::LeWriter w;
        for (qint64 n = nKey; n < codice; ++n)
            w.i32(NessunRecordLP);
        w.i32(nuovoPrimo);
        modKey.patch.push_back({qMin<qint64>(nKey, codice) * LunghezzaChiaveLP, w.take()});
    }
    // Closed before ApplicaModifiche reads and patches the same file.
    f.close();
    // Both files change under one RIP mark, so a change cut short is undone by the next save or
    // load.
    return ApplicaModifiche(NomeFileListino(numeroArchivio, u"RIP"_s), {modKey, modDtt});
}

}  // namespace

// Fields follow the header's layout in order; 25 zero bytes pad the record to 104.
QByteArray ScriviDettaglioLP(const DettaglioListino& d)
{
    platform::LeWriter w;
    w.i32(d.Successivo);
    w.i32(d.Proprietario);
    w.u8(std::uint8_t(d.Stato));
    w.f64(d.riga.PRZ);
    w.u16(d.riga.Giorno);
    w.u16(d.riga.Mese);
    w.u16(d.riga.Anno);
    w.f64(d.riga.SC1);
    w.u8(d.riga.SC2);
    w.u8(d.riga.SC_3);
    w.textSlot(d.riga.CodArt, LunghezzaCodiceLP);
    w.zeros(25);
    return w.take();
}

// The 25 reserved bytes at the end are not read.
platform::Result LeggiDettaglioLP(QByteArrayView b, DettaglioListino& d)
{
    if (b.size() != LunghezzaDettaglioLP)
        return platform::Result::failure(u"Record di lunghezza errata"_s,
                                         u"byte "_s + QString::number(b.size()));
    platform::LeReader r(b);
    d.Successivo = r.i32();
    d.Proprietario = r.i32();
    d.Stato = char(r.u8());
    d.riga.PRZ = r.f64();
    d.riga.Giorno = r.u16();
    d.riga.Mese = r.u16();
    d.riga.Anno = r.u16();
    d.riga.SC1 = r.f64();
    d.riga.SC2 = r.u8();
    d.riga.SC_3 = r.u8();
    d.riga.CodArt = r.textSlot(LunghezzaCodiceLP);
    // A text slot the reader cannot take marks it failed, and the offset of that failure is
    // reported.
    if (r.failed())
        return platform::Result::failure(u"Lunghezza di testo errata"_s,
                                         u"byte "_s + QString::number(r.failOffset()));
    return platform::Result::success();
}

// Reads whole 4-byte keys only, so a trailing partial key is ignored and a buffer under 4 bytes
// gives no keys.
std::vector<std::int32_t> LeggiFileChiaviLP(QByteArrayView b)
{
    std::vector<std::int32_t> out;
    platform::LeReader r(b);
    out.reserve(std::size_t(b.size() / LunghezzaChiaveLP));
    while (r.remaining() >= LunghezzaChiaveLP)
        out.push_back(r.i32());
    return out;
}

QString NomeFileListino(int numeroArchivio, const QString& estensione)
{
    // The setting may be relative to the data folder (".Archivi/").
    const QString p =
        base::UnisciPercorso(base::cartelle().CartellaParametri,
                             u"ARTCL_"_s + QString::number(numeroArchivio) + u'.' + estensione);
    // The list's files may come from Windows in any case; its marks are this program's own.
    return estensione == u"KEY"_s || estensione == u"DTT"_s ? platform::findExistingPath(p) : p;
}

// When no customers archive is loaded, archive number 0 names the files.
QString NomeFileListino(const QString& estensione)
{
    const archive::RecArchivio* clienti = archive::statoArchivi().ArchClienti.get();
    return NomeFileListino(clienti ? clienti->NUMARCH : 0, estensione);
}

std::int32_t LeggiChiaveListino(int numeroArchivio, std::int32_t codice, bool avvisa)
{
    const QString pathKey = NomeFileListino(numeroArchivio, u"KEY"_s);
    const QString tag = u"LOAD_KEY_ELEMENTI >>> "_s + pathKey;
    QFile f(pathKey);
    // A failed open or a short read goes through ControllaIOLettura with the same tag.
    if (!base::ControllaIOLettura(tag, base::openWithIoCode(f, QIODevice::ReadOnly)))
        return NessunRecordLP;
    const qint64 conteggio = f.size() / LunghezzaChiaveLP;
    if (avvisa && qint64(codice) - conteggio >= fuoriIntervallo)
        base::ErroreTr(u"Codice interno fuori intervallo"_s);
    // A code of 0 or less would reach record 1, another customer's list.
    if (codice <= 0 || codice >= conteggio)
        return NessunRecordLP;
    QByteArray b;
    if (f.seek(qint64(codice) * LunghezzaChiaveLP))
        b = f.read(LunghezzaChiaveLP);
    // 31: the I/O result of a read that came back short.
    if (!base::ControllaIOLettura(tag, b.size() == LunghezzaChiaveLP ? 0 : 31))
        return NessunRecordLP;
    // b holds exactly 4 bytes here, so front() always has a key.
    return LeggiFileChiaviLP(b).front();
}

// Keeps rows only while the records belong to the customer and are in use. A broken chain gives
// the rows up to the break, and letto stays true.
std::vector<RigaListino> CaricaListino(int numeroArchivio, std::int32_t codice, bool avvisa,
                                       bool* letto)
{
    std::vector<RigaListino> out;
    const auto nonLetto = [&out, letto] {
        if (letto)
            *letto = false;
        return out;
    };
    // letto starts true; only the failures returned through nonLetto turn it false.
    if (letto)
        *letto = true;
    // A change a kill cut short is undone before anything of it is read.
    const QString marca = NomeFileListino(numeroArchivio, u"RIP"_s);
    if (QFileInfo::exists(marca)) {
        // The slot is held only while the mark is settled; a busy slot counts as not read, rather
        // than reading half a change.
        if (base::BloccaSlotMultiUt(slotListini, false) != 0)
            return nonLetto();
        const bool ok = RipristinaDaMarca(marca).ok;
        base::LiberaSlotMultiUt(slotListini, false, false);
        if (!ok)
            return nonLetto();
    }
    const std::int32_t primo = LeggiChiaveListino(numeroArchivio, codice, avvisa);
    // No key, or the end marker, means the customer has no list: an empty one that counts as read.
    if (primo <= 0 || primo >= NessunRecordLP)
        return out;
    QFile f(NomeFileListino(numeroArchivio, u"DTT"_s));
    if (!f.open(QIODevice::ReadOnly))
        return f.exists() ? nonLetto() : out;
    const qint64 conteggio = f.size() / LunghezzaDettaglioLP;
    std::unordered_set<std::int32_t> visti;
    for (std::int32_t n = primo;
         n > 0 && n < conteggio && int(out.size()) < maxRigheListino && visti.insert(n).second;) {
        DettaglioListino d;
        if (!leggiDettaglio(f, n, d) || d.Proprietario != codice || d.Stato != 'N')
            break;
        out.push_back(d.riga);
        n = d.Successivo;
    }
    return out;
}

platform::Result SalvaListino(int numeroArchivio, std::int32_t codice,
                              std::vector<RigaListino> lista)
{
    // A code of 0 or less would reach record 1, another customer's list.
    if (codice <= 0 || codice >= NessunRecordLP)
        return platform::Result::failure(u"Codice interno non valido"_s);
    // Rows without a code are dropped before saving, so a list emptied this way frees the
    // customer's whole chain.
    std::erase_if(lista, [](const RigaListino& r) { return r.CodArt.isEmpty(); });
    if (base::BloccaSlotMultiUt(slotListini, false) != 0)
        return platform::Result::failure(u"Listini Personalizzati occupati"_s);
    platform::Result r = salvaSottoSlot(numeroArchivio, codice, lista);
    // The slot is released whatever salvaSottoSlot returns.
    base::LiberaSlotMultiUt(slotListini, false, false);
    return r;
}

// Rows of the same code apply in order, each finding the row the previous one put in the list, so
// the last one wins.
bool ApplicaRigheListino(std::vector<RigaListino>& lista, const std::vector<RigaDocListino>& righe,
                         int giorno, int mese, int anno)
{
    bool cambiato = false;
    // ChiaveData31 gives a date key that is compared against each stored row's date.
    const int data = base::ChiaveData31(giorno, mese, anno);
    for (const RigaDocListino& d : righe) {
        // A row with a blank code, or with a price or amount that ValoreNonNullo turns down,
        // leaves the list as it is.
        if (base::TogliSpazi(d.CodArt).isEmpty() || !base::ValoreNonNullo(d.PRZ) ||
            !base::ValoreNonNullo(d.Importo))
            continue;
        const QString chiave = chiaveCodice(d.CodArt);
        auto it = std::find_if(lista.begin(), lista.end(), [&](const RigaListino& r) {
            return chiaveCodice(r.CodArt) == chiave;
        });
        RigaListino nuova;
        nuova.PRZ = d.PRZ;
        nuova.SC1 = d.SC1;
        nuova.Giorno = std::uint16_t(giorno);
        nuova.Mese = std::uint16_t(mese);
        nuova.Anno = std::uint16_t(anno);
        if (it == lista.end()) {
            // A new row takes the document's code in upper case, cut to 45 characters.
            nuova.CodArt = d.CodArt.toUpper().left(LunghezzaCodiceLP);
            // Only the low byte of each discount is kept: 300 becomes 44.
            nuova.SC2 = std::uint8_t(d.SC2 & 0xFF);
            nuova.SC_3 = std::uint8_t(d.SC_3 & 0xFF);
            lista.push_back(nuova);
            cambiato = true;
            continue;
        }
        // A stored row dated after the document is kept; a row with the same date is updated.
        if (data < base::ChiaveData31(it->Giorno, it->Mese, it->Anno))
            continue;
        // The stored code stays as written. Its discounts are bounded to 0..255, so 300 becomes
        // 255.
        nuova.CodArt = it->CodArt;
        nuova.SC2 = std::uint8_t(qBound(0, d.SC2, 255));
        nuova.SC_3 = std::uint8_t(qBound(0, d.SC_3, 255));
        // cambiato turns true only on a real difference, so an unchanged list is not rewritten.
        if (!(nuova == *it)) {
            *it = nuova;
            cambiato = true;
        }
    }
    return cambiato;
}

platform::Result AggiornaListinoPersonale(int numeroArchivio, std::int32_t codice, int impostazione,
                                          const std::vector<RigaDocListino>& righe, int giorno,
                                          int mese, int anno)
{
    // Settings other than 1 and 2 update nothing and succeed.
    if (impostazione != 1 && impostazione != 2)
        return platform::Result::success();
    if (codice <= 0 || codice >= NessunRecordLP)
        return platform::Result::failure(u"Codice interno non valido"_s);
    // The named lock wraps the load, merge and save of this customer's list; the slot is taken
    // inside it by each step.
    const QString blocco = archive::NomeRisorsaArchivio(u"LisPer"_s, archive::AClienti7, codice);
    if (!base::AttendiBloccoArchivioTitolo(blocco, u"Listini Personalizzati"_s))
        return platform::Result::failure(u"Listino occupato"_s);
    bool letto = true;
    std::vector<RigaListino> lista = CaricaListino(numeroArchivio, codice, false, &letto);
    // The document's rows alone would be written over the list it could not read.
    if (!letto) {
        base::SbloccaArchivio(blocco);
        return platform::Result::failure(u"Listino Personalizzato non letto"_s,
                                         NomeFileListino(numeroArchivio, u"DTT"_s));
    }
    platform::Result r = platform::Result::success();
    // With setting 1 a customer without rows gets no list; with setting 2 one is started.
    if ((impostazione == 2 || !lista.empty()) &&
        ApplicaRigheListino(lista, righe, giorno, mese, anno))
        r = SalvaListino(numeroArchivio, codice, std::move(lista));
    // The lock taken above is released on every path that follows it.
    base::SbloccaArchivio(blocco);
    return r;
}

platform::Result AggiornaListinoPersonale(int numeroArchivio, std::int32_t codice, int giorno,
                                          int mese, int anno)
{
    const StatoDocumenti& s = stato();
    return AggiornaListinoPersonale(numeroArchivio, codice, s.ParametriDoc.TipoListinoPersonale,
                                    RigheDocPerListino(s.Righe), giorno, mese, anno);
}

std::vector<RigaDocListino> RigheDocPerListino(const RigheDoc& righe)
{
    std::vector<RigaDocListino> out;
    for (const ARTC& a : righe) {
        // CalcolaImportoRiga runs on a copy so the document's rows stay unchanged; only the copy's
        // Importo3 is taken.
        ARTC copia = a;
        CalcolaImportoRiga(copia);
        out.push_back({a.REC.CodArt, a.REC.PRZ, a.REC.SC1, a.REC.SC2, a.REC.SC_3, copia.Importo3});
    }
    return out;
}

}  // namespace docstore
