/*
 * Keeps documents in two copies of an archive, the main one and a mirror. Each copy has KEY, TST,
 * DTT, STR and DAT files. The KEY record at a position points to a header in TST and to the first
 * row in DTT, rows are chained by NREC_SUCC, and long texts run on into STR. SalvaDocumento works
 * under the write lock: it writes a recovery mark with phase 1, writes the main copy, sets the
 * mark to phase 2, copies the main copy onto the mirror and removes the mark. A mark left behind
 * is settled by the next read or save. Reads fall back to the mirror when the main copy is
 * damaged, and rewrite the main copy under the write lock. BloccoDoc pairs a lock file with a
 * multiuser slot counted per process, and the wrappers at the end move results into stato().
 */
#include "docstore/archivio_doc.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "docstore/campi_doc.h"
#include "docstore/file_str.h"
#include "docstore/modifica_record.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/append_file.h"
#include "platform/binary_record.h"
#include "platform/file_faults.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// Byte offset in a header record of the int32 that is read back as the old header's RecInz3 and
// carried into its rewrite.
constexpr int offsetRecInzTestata = 4878;

struct PercorsiCopia {
    QString key, tst, dtt, str, dat;
};

// The five file paths of one copy: the main copy when copia is false, the mirror when it is true.
// Each is resolved by findExistingPath.
PercorsiCopia percorsi(const ArchivioDoc& a, bool copia)
{
    const auto p = [&](const QString& tipo) {
        return platform::findExistingPath(NomeFileArchivioDoc(a, tipo, copia));
    };
    return {p(u"KEY"_s), p(u"TST"_s), p(u"DTT"_s), p(u"STR"_s), p(u"DAT"_s)};
}

/// Opens a file of fixed records; a missing file is no failure and gives no records.
platform::Result apriSeEsiste(FileRecordDoc& f, const QString& percorso, int lunghezza,
                              bool& aperto)
{
    // Cleared first, so a missing file reports both success and not opened.
    aperto = false;
    if (!QFileInfo::exists(percorso))
        return platform::Result::success();
    const platform::Result r = f.apri(percorso, lunghezza);
    aperto = r.ok;
    return r;
}

/// Opens of a save's KEY, TST and DTT files: a file of a shared folder may be busy a moment.
constexpr int TentativiAperturaSalvataggio = 6;

/// apriSeEsiste for a save: a failed open is tried again, up to six times in all.
platform::Result apriPerSalvare(FileRecordDoc& f, const QString& percorso, int lunghezza,
                                bool& aperto)
{
    return ApriConTentativi(percorso, TentativiAperturaSalvataggio - 1,
                            [&] { return apriSeEsiste(f, percorso, lunghezza, aperto); });
}

// Little-endian int32 at offset. It is 0 when the bytes end before offset+4, so a short record
// reads as having no owner and no RecInz3.
std::int32_t int32A(QByteArrayView b, qsizetype offset)
{
    if (b.size() < offset + 4)
        return 0;
    platform::LeReader c(b.sliced(offset, 4));
    return c.i32();
}

// Overwrites four bytes in place, little-endian. The caller must make sure b holds at least
// offset+4 bytes.
void ponInt32(QByteArray& b, qsizetype offset, std::int32_t v)
{
    platform::LeWriter w;
    w.i32(v);
    std::memcpy(b.data() + offset, w.bytes().constData(), 4);
}

// Only these fields count. Two rows that differ in any other field, RecInz3 for one, still compare
// equal, and righeCambiate is not set for them.
bool righeUguali(const Rec_DettFatt2v& a, const Rec_DettFatt2v& b)
{
    return a.CodArt == b.CodArt && a.DSCR == b.DSCR && a.QTA1 == b.QTA1 && a.PRZ == b.PRZ &&
           a.CstUlt == b.CstUlt && a.IVA3 == b.IVA3 && a.UM3 == b.UM3 && a.Ncolli == b.Ncolli &&
           a.SC1 == b.SC1 && a.SC2 == b.SC2 && a.SC_3 == b.SC_3 && a.CodProd0 == b.CodProd0 &&
           a.CodProd1 == b.CodProd1 && a.CodProd2 == b.CodProd2 && a.CodProd3 == b.CodProd3 &&
           a.ColAgg2 == b.ColAgg2;
}

/// Records to write into one file of fixed records, by index.
class RecordInSospeso {
public:
    explicit RecordInSospeso(int lunghezza) : m_lunghezza(lunghezza) {}
    // A second put at the same index replaces the first one's bytes.
    void metti(qint64 i, QByteArray b) { m_record[i] = std::move(b); }
    // std::map keeps the returned pointer valid while other indices are added. scriviCopia relies
    // on this when it links the previous row to one it has just appended.
    QByteArray* trova(qint64 i)
    {
        auto it = m_record.find(i);
        return it == m_record.end() ? nullptr : &it->second;
    }
    bool vuoto() const { return m_record.empty(); }
    // The map iterates by ascending index, so adjacent records merge into one patch. For example,
    // with length 100, records 3, 4 and 7 give a patch of 200 bytes at 300 and one of 100 bytes at
    // 700.
    std::vector<platform::FilePatch> patches() const
    {
        std::vector<platform::FilePatch> out;
        for (const auto& [i, b] : m_record) {
            if (!out.empty() &&
                out.back().offset + out.back().bytes.size() == i * qint64(m_lunghezza)) {
                out.back().bytes += b;
                continue;
            }
            out.push_back({i * qint64(m_lunghezza), b});
        }
        return out;
    }

private:
    int m_lunghezza;
    std::map<qint64, QByteArray> m_record;
};

// With nothing pending the file is not touched at all, so a missing file is not created.
platform::Result scriviSeServe(const QString& percorso, const RecordInSospeso& r)
{
    if (r.vuoto())
        return platform::Result::success();
    return platform::writePatches(percorso, r.patches());
}

/// The records of the STR bytes that differ from the file's.
std::vector<platform::FilePatch> patchesStr(const QByteArray& prima, const QByteArray& dopo)
{
    std::vector<platform::FilePatch> out;
    // Walks the new bytes in steps of LunghezzaRecStr; the last step may be shorter.
    for (qsizetype at = 0; at < dopo.size(); at += LunghezzaRecStr) {
        const qsizetype n = std::min<qsizetype>(LunghezzaRecStr, dopo.size() - at);
        const QByteArrayView nuovo = QByteArrayView(dopo).sliced(at, n);
        // A record counts as unchanged only when it lies wholly inside the old bytes and matches
        // them. Bytes past the old end are always written. Changed records next to each other join
        // one patch.
        if (at + n <= prima.size() && QByteArrayView(prima).sliced(at, n) == nuovo)
            continue;
        if (!out.empty() && out.back().offset + out.back().bytes.size() == at)
            out.back().bytes += nuovo;
        else
            out.push_back({at, nuovo.toByteArray()});
    }
    return out;
}

// principale: the target is the main copy. nuovo: the position's old header and rows are not
// reused, so new ones are appended. parte: which parts are rewritten.
struct Opzioni {
    bool principale = true;
    bool nuovo = false;
    ParteDoc parte = ParteDoc::Tutto;
    /// The key of the source is empty: the position is written cleared.
    bool vuoto = false;
};

/// The STR file of a read, opened only when a text runs on into it: a document without
/// overflow texts reads whole while the file cannot be opened.
class StrAlBisogno : public LettoreRecord {
public:
    StrAlBisogno(QString percorso, int tentativi)
        : m_percorso(std::move(percorso)), m_tentativi(tentativi)
    {
    }
    qint64 conta() const override
    {
        apri();
        return m_file.conta();
    }
    QByteArrayView record(qint64 i) override
    {
        apri();
        return m_file.record(i);
    }
    /// The open's failure, when it was needed and failed past its attempts.
    const platform::Result& esito() const { return m_esito; }

private:
    // The open is attempted on the first need only. Later calls reuse that outcome even when it
    // failed, and mutable lets the const conta() do the opening.
    void apri() const
    {
        if (m_provato)
            return;
        m_provato = true;
        bool aperto = false;
        m_esito = ApriConTentativi(m_percorso, m_tentativi, [&] {
            return apriSeEsiste(m_file, m_percorso, LunghezzaRecStr, aperto);
        });
    }

    QString m_percorso;
    int m_tentativi;
    mutable FileRecordDoc m_file;
    mutable platform::Result m_esito;
    mutable bool m_provato = false;
};

void leggiTestataERighe(DocumentoLetto& d, const PercorsiCopia& p, LettoreRecord& pezzi,
                        const ImpostazioniArchivio& imp, bool conRighe);

// Reads the document at pos from one copy. Positions below 1 read as 1, so record 0 of KEY is
// never a document. With no KEY file, a position past its end or a key whose Stato is 'A', the
// result is a cleared key and a default header with esito ok.
DocumentoLetto leggiCopia(const ArchivioDoc& a, int pos, bool copia,
                          const ImpostazioniArchivio& imp, bool conRighe)
{
    DocumentoLetto d;
    d.key = AzzeraRecKey();
    d.testata = AzzeraTestata(DefaultDocumento{});
    pos = std::max(pos, 1);
    const PercorsiCopia p = percorsi(a, copia);

    FileRecordDoc key;
    bool aperto = false;
    // A missing KEY file leaves esito ok with nothing read.
    if (d.esito = apriSeEsiste(key, p.key, LunghezzaRecKey, aperto); !d.esito.ok || !aperto)
        return d;
    if (pos >= key.conta())
        return d;
    if (platform::Result r = LeggiRecKey(key.record(pos), d.key); !r.ok) {
        d.esito =
            platform::Result::failure(r.message, p.key + u", record "_s + QString::number(pos));
        d.key = AzzeraRecKey();
        return d;
    }
    if (d.key.Stato == u'A') {
        d.key = AzzeraRecKey();
        return d;
    }

    // Handed on as the source of overflow texts; the STR file is opened only if a header or row
    // decode asks it for a record.
    StrAlBisogno pezzi(p.str, imp.NumTentativiIO);
    d.fileStr = p.str;
    leggiTestataERighe(d, p, pezzi, imp, conRighe);
    // Checked after the whole read, because only the decode knows whether STR was needed.
    if (!pezzi.esito().ok) {
        // A text is there but cannot be had now: the document is not read in part.
        d.esito = platform::Result::failure(TestoStrNonTrovato(p.str, false), p.str);
        d.strNonAperto = true;
    }
    return d;
}

// Reads the header at key.RecTestata and then follows the row chain from key.RecDettaglio, adding
// each row to d.righe. annota ORs the chain flags of the header and of every row into d.
void leggiTestataERighe(DocumentoLetto& d, const PercorsiCopia& p, LettoreRecord& pezzi,
                        const ImpostazioniArchivio& imp, bool conRighe)
{
    bool aperto = false;
    const auto annota = [&d](const EsitoCatena& catena) {
        d.catenaDanneggiata |= !catena.ok();
        d.testi.estranea |= catena.estranea;
        d.testi.danneggiata |= catena.danneggiata;
        d.testi.fileMancante |= catena.fileMancante;
    };

    // No header record: d.testata keeps its default.
    if (d.key.RecTestata != NessunRecord) {
        FileRecordDoc tst;
        if (d.esito = apriSeEsiste(tst, p.tst, LunghezzaRecTestata, aperto); !d.esito.ok)
            return;
        // An index outside the TST file also leaves the default header, without an error.
        if (aperto && d.key.RecTestata >= 0 && d.key.RecTestata < tst.conta()) {
            EsitoCatena catena;
            d.esito = LeggiRecTestata(tst.record(d.key.RecTestata), pezzi,
                                      imp.TipoContributoDefault, d.testata, catena);
            // A header that fails to decode is reset, and no rows are read.
            if (!d.esito.ok) {
                d.esito.location = p.tst + u", "_s + d.esito.location;
                d.testata = AzzeraTestata(DefaultDocumento{});
                return;
            }
            annota(catena);
        }
    }
    // Header-only reads stop here, as do keys with no row chain.
    if (!conRighe || d.key.RecDettaglio == NessunRecord)
        return;

    FileRecordDoc dtt;
    if (d.esito = apriSeEsiste(dtt, p.dtt, LunghezzaRecDettaglio, aperto); !d.esito.ok || !aperto)
        return;
    const qint64 dimensione = dtt.conta();
    qint64 c = d.key.RecDettaglio;
    // A start outside the DTT file is reported in guasto, and no rows are read.
    if (c >= dimensione || c < 0) {
        d.guasto = u"Doc. "_s + QString::number(d.key.NumDoc) + u" Inizio dettaglio "_s +
                   QString::number(c) + u" mentre il Max è "_s + QString::number(dimensione - 1);
        return;
    }
    // One flag per record catches loops. With the chain 5→8→5, records 5 and 8 are read, the
    // second visit to 5 stops the walk, and the chain is marked damaged.
    std::vector<bool> visti(std::size_t(dimensione), false);
    std::int32_t riga = 1;
    QString estranea;
    while (c >= 0 && c < dimensione) {
        if (visti[std::size_t(c)]) {
            d.catenaDanneggiata = true;
            break;
        }
        visti[std::size_t(c)] = true;
        FileRec_DettFatt2v r;
        EsitoCatena catena;
        if (platform::Result e = LeggiRecDettaglio(dtt.record(c), pezzi, imp.ivaDefault,
                                                   d.key.NumDoc, riga, r, catena);
            !e.ok) {
            d.esito =
                platform::Result::failure(e.message, p.dtt + u", record "_s + QString::number(c));
            break;
        }
        // A row is accepted when its NumDoc matches the key's or when either number is below 1. A
        // row numbered for another document ends the walk, and its number goes into guasto.
        if (r.NumDoc == d.key.NumDoc || r.NumDoc < 1 || d.key.NumDoc < 1) {
            annota(catena);
            ARTC nodo;
            nodo.REC = std::move(r.REC_F);
            AccodaArtc(d.righe, std::move(nodo));
            c = r.NREC_SUCC;
        } else {
            estranea = QString::number(r.NumDoc) + u" (dett="_s + QString::number(c) + u") "_s +
                       u" (Key-Test="_s + QString::number(d.key.RecTestata) + u") "_s;
            break;
        }
        ++riga;
    }
    // A link that leads outside the file, other than NessunRecord, marks the chain damaged unless
    // a foreign row already ended the walk.
    if (c != NessunRecord && (c < 0 || c >= dimensione) && estranea.isEmpty())
        d.catenaDanneggiata = true;
    if (!estranea.isEmpty())
        d.guasto = u"Testata doc. "_s + QString::number(d.key.NumDoc) + u" dett. "_s + estranea;
}

/// The mirror copy when its KEY file is missing, with the STR file first: a mirror header
/// must find the overflow texts its main copy had.
platform::Result creaSpecchio(const ArchivioDoc& a)
{
    // An existing mirror KEY means the mirror exists, and nothing is copied.
    if (QFileInfo::exists(platform::findExistingPath(NomeFileArchivioDoc(a, u"KEY"_s, true))))
        return platform::Result::success();
    const QString str = platform::findExistingPath(NomeFileArchivioDoc(a, u"STR"_s, false));
    // Without a main STR the mirror is created with no STR copy.
    if (QFileInfo::exists(str)) {
        if (platform::Result r =
                platform::copyWholeFile(str, NomeFileArchivioDoc(a, u"STR"_s, true));
            !r)
            return r;
    }
    return CreaCopiaSpecchio(a);
}

/// Asks before a save creates a file of the year's main copy that is missing, in the order
/// the save writes them; a failure naming the file the user would not have created.
platform::Result chiediFileMancanti(const ArchivioDoc& a, ParteDoc parte, bool conRighe)
{
    const PercorsiCopia p = percorsi(a, false);
    struct File {
        bool scritto;
        const QString& percorso;
        const char16_t* etichetta;
    };
    // TST is asked about only when the save writes the header, DTT only when it writes rows and
    // there are some, and KEY always.
    const File file[] = {
        {(int(parte) & int(ParteDoc::Testata)) != 0, p.tst, u"Archivio testata doc. anno '"},
        {(int(parte) & int(ParteDoc::Righe)) != 0 && conRighe, p.dtt,
         u"Archivio dettaglio doc. anno '"},
        {true, p.key, u"Archivio Key doc. anno '"},
    };
    for (const File& f : file) {
        if (!f.scritto || QFileInfo::exists(f.percorso))
            continue;
        // The first file the user declines ends the loop with a failure, and the files after it
        // are not asked about.
        if (!base::ChiediCreaFile(2, f.percorso,
                                  QString::fromUtf16(f.etichetta) + QString::number(a.anno), false))
            return platform::Result::failure(u"Archivio non creato"_s, f.percorso);
    }
    return platform::Result::success();
}

/// The date key of a header; 0 without day or month.
std::int32_t chiaveData(const Rec_TestFatt2v& t)
{
    return t.DGG == 0 || t.DMM == 0 ? 0 : base::ChiaveData31(t.DGG, t.DMM, t.DAA);
}

/// Writes one document into one copy: STR, TST, DTT, DAT and KEY, each with one checked,
/// synced write. The copy's own key at the position gives its header and row chain.
platform::Result scriviCopia(const ArchivioDoc& a, bool copia, int pos, FileRec_TestFatt2v& testata,
                             const RecKeyDoc& keyIn, const RigheDoc& righe, const Opzioni& o,
                             const ImpostazioniArchivio& imp, EsitoSalvataggio& esito)
{
    const PercorsiCopia p = percorsi(a, copia);
    FileRecordDoc keyFile;
    bool aperto = false;
    if (platform::Result r = apriPerSalvare(keyFile, p.key, LunghezzaRecKey, aperto); !r)
        return r;
    // A missing KEY file counts as zero keys, so the positions from 0 up to pos are all written.
    const qint64 contaKey = aperto ? keyFile.conta() : 0;
    // The gap before the position is filled with empty keys, one record each in memory.
    if (pos - contaKey > MaxVociElenco)
        return platform::Result::failure(
            u"Il documento N."_s + QString::number(pos) + u" è oltre la fine dell'archivio"_s,
            p.key);
    RecKeyDoc vecchia;
    bool haVecchia = false;
    // An old key counts only if it decodes and its Stato is not 'A'. Its header and row indices
    // are then reused unless o.nuovo is set.
    if (pos < contaKey && LeggiRecKey(keyFile.record(pos), vecchia).ok && vecchia.Stato != u'A')
        haVecchia = true;
    std::int32_t recTst = haVecchia && !o.nuovo ? vecchia.RecTestata : NessunRecord;
    std::int32_t recDtt = haVecchia && !o.nuovo ? vecchia.RecDettaglio : NessunRecord;

    QByteArray strPrima;
    // STR is read whole. New overflow texts are added to the copy str, while pezzi decodes the old
    // rows from the bytes as they were.
    if (platform::Result r = LeggiFileStr(p.str, strPrima, imp.NumTentativiIO, true); !r) {
        esito.erroreStr = r.message;
        return r;
    }
    QByteArray str = strPrima;
    RecordInMemoria pezzi(strPrima, LunghezzaRecStr);

    RecordInSospeso tst(LunghezzaRecTestata);
    RecordInSospeso dtt(LunghezzaRecDettaglio);
    RecordInSospeso key(LunghezzaRecKey);
    std::optional<int> numDtt;

    // A cleared save writes neither header nor rows, only a key with Stato 'A'.
    const bool scriviTestata = !o.vuoto && (int(o.parte) & int(ParteDoc::Testata));
    // A mirror that does not hold the document yet takes its rows whatever the save touched.
    const bool scriviRighe =
        !o.vuoto && ((int(o.parte) & int(ParteDoc::Righe)) ||
                     (!o.principale && !(haVecchia && vecchia.Stato == u'N' && !o.nuovo)));
    if (o.vuoto) {
        recTst = NessunRecord;
        recDtt = NessunRecord;
    }

    if (scriviTestata) {
        FileRecordDoc f;
        if (platform::Result r = apriPerSalvare(f, p.tst, LunghezzaRecTestata, aperto); !r)
            return r;
        const qint64 conta = aperto ? f.conta() : 0;
        std::int32_t vecchioInz = 0;
        // The owner of the old header slot is the int32 just past its compact part.
        if (recTst >= 0 && recTst < conta) {
            const QByteArrayView vecchio = f.record(recTst);
            // A header slot that holds another document is left to it.
            const std::int32_t proprietario = int32A(vecchio, LunghezzaTestataCompatta);
            // An owner below 1 is unset, and the slot is reused.
            if (proprietario >= 1 && proprietario != pos)
                recTst = NessunRecord;
            else
                vecchioInz = int32A(vecchio, offsetRecInzTestata);
        }
        // Any header slot not kept is appended at the end. With 40 header records, the header goes
        // to record 40.
        if (recTst < 0 || recTst >= conta)
            recTst = std::int32_t(conta);
        // An empty DestFattNom1 is stored as "-".
        if (testata.REC.DestFattNom1.isEmpty())
            testata.REC.DestFattNom1 = u"-"_s;
        testata.Stato2 = u'N';
        testata.NumDoc = pos;
        testata.REC.NumDoc = pos;
        testata.REC.RecInz3 = vecchioInz;
        tst.metti(recTst, ScriviRecTestata(testata, str, pos).record);
    }

    // Saving no rows leaves the key with no row chain. The old row records are not rewritten.
    if (scriviRighe && righe.empty()) {
        recDtt = NessunRecord;
    } else if (scriviRighe) {
        FileRecordDoc f;
        if (platform::Result r = apriPerSalvare(f, p.dtt, LunghezzaRecDettaglio, aperto); !r)
            return r;
        const qint64 conta = aperto ? f.conta() : 0;
        // vecchio walks the old chain as rows are placed. Once it is -1, every later row is
        // appended.
        qint64 vecchio = recDtt;
        const bool accodaTutto = !(vecchio >= 0 && vecchio < conta);
        int registrati = 0;
        // The DAT file's count of row records is read for the main copy, or when every row will be
        // appended.
        if (o.principale || accodaTutto)
            registrati = LeggiNumDtt(p.dat);
        // Rows rewritten in place go over their own records: only an appending write may
        // have put its rows over records the count says are taken.
        const bool ridotto = o.principale && accodaTutto && registrati > conta;
        // Guards against a loop in the old chain: each old record is rewritten at most once.
        std::vector<bool> visti(std::size_t(conta), false);
        qint64 prossimo = conta;
        qint64 prec = -1;
        std::int32_t riga = 1;
        auto it = righe.begin();
        while (it != righe.end()) {
            const bool ultima = std::next(it) == righe.end();
            FileRec_DettFatt2v d;
            d.REC_F = it->REC;
            d.NumDoc = pos;
            d.Stato3 = u'N';
            d.NREC_SUCC = NessunRecord;
            // A row goes back into its old record while the old chain still offers one that is in
            // range and unvisited.
            bool sulPosto = vecchio >= 0 && vecchio < conta && !visti[std::size_t(vecchio)];
            FileRec_DettFatt2v salvata;
            if (sulPosto) {
                visti[std::size_t(vecchio)] = true;
                EsitoCatena catena;
                // A record already rewritten earlier in this save is read from its pending bytes,
                // not from the file.
                const QByteArray* sospeso = dtt.trova(vecchio);
                const QByteArrayView rec = sospeso ? QByteArrayView(*sospeso) : f.record(vecchio);
                // An old record that does not decode is not overwritten; the row is appended
                // instead.
                if (!LeggiRecDettaglio(rec, pezzi, imp.ivaDefault, pos, riga, salvata, catena).ok) {
                    sulPosto = false;
                } else if (salvata.NumDoc != pos && salvata.NumDoc >= 1 && pos >= 1) {
                    LogDoc(u"ERRORE >>> NUM. DOC. DIVERSO <<< LETNUMDOC="_s + QString::number(pos) +
                               u" .NumDoc="_s + QString::number(salvata.NumDoc),
                           a.tipo, a.anno, a.serie, pos, testata.REC, imp.NumerazioneAlfaOk);
                    esito.righeEstranee = true;
                    sulPosto = false;
                }
            }
            if (sulPosto) {
                if (!righeUguali(salvata.REC_F, it->REC))
                    esito.righeCambiate = true;
                // A row rewritten in place keeps the old record's RecInz3.
                d.REC_F.RecInz3 = salvata.REC_F.RecInz3;
                const qint64 seguente = salvata.NREC_SUCC;
                if (!ultima)
                    d.NREC_SUCC = std::int32_t(seguente);
                else if (seguente != NessunRecord)
                    esito.righeCambiate = true;
                dtt.metti(vecchio, ScriviRecDettaglio(d, str, pos, riga));
                prec = vecchio;
                vecchio = ultima ? NessunRecord : seguente;
            } else {
                d.REC_F.RecInz3 = 0;
                // Appended rows take the indices after the file's end, one by one.
                const qint64 nuovo = prossimo++;
                dtt.metti(nuovo, ScriviRecDettaglio(d, str, pos, riga));
                if (prec >= 0) {
                    if (QByteArray* b = dtt.trova(prec))
                        ponInt32(*b, 0, std::int32_t(nuovo));
                } else {
                    recDtt = std::int32_t(nuovo);
                }
                prec = nuovo;
                // Leaving the old chain is final: the rows that follow are appended too.
                vecchio = -1;
                esito.righeCambiate = true;
            }
            ++it;
            ++riga;
        }
        // Logged for the main copy when rows were appended at a file end shorter than the DAT
        // count. For example, a count of 120 with 100 records in the file.
        if (ridotto) {
            esito.dettaglioRidotto = true;
            LogDoc(p.dtt + u" ERRORE >>> Numero di record su file <<< FileSize="_s +
                       QString::number(conta) + u" UltmFileSize="_s + QString::number(registrati) +
                       u" LetNumDoc="_s + QString::number(pos) + u" [v."_s +
                       base::DataVersioneProgramma() + u']',
                   a.tipo, a.anno, a.serie, pos, testata.REC, imp.NumerazioneAlfaOk);
        }
        // DAT is rewritten only when rows were appended and its count is behind, or when the file
        // was short. For example, 100 records plus 3 appended give 103 over a count of 100, while
        // a count of 110 stays unless short.
        if (prossimo > conta && (registrati < prossimo || ridotto))
            numDtt = int(prossimo);
    }

    // The key record, with cleared records for the positions before it that the file lacks.
    RecKeyDoc k = keyIn;
    // A cleared position keeps only its number, with Stato 'A'.
    if (o.vuoto) {
        k = AzzeraRecKey();
        k.NumDoc = pos;
        k.Stato = u'A';
    } else {
        k.NumDoc = pos;
        k.Stato = u'N';
        k.RecTestata = recTst;
        k.RecDettaglio = recDtt;
        k.NUM_FATT = testata.REC.NUM_FATT;
        k.DataDoc = chiaveData(testata.REC);
        k.StampatoDoc3 = testata.REC.StampatoDoc3;
        // The header's flag is stored in the key as 1 or 0.
        k.TrasfIncass = testata.REC.TrasfIncass ? 1 : 0;
        k.ScaricatoMag = testata.REC.ScaricatoMag;
    }
    // Fills the gap before pos. With 10 keys and pos 13, keys 10, 11 and 12 are written cleared
    // with their own numbers and Stato 'A', followed by 13.
    for (qint64 i = contaKey; i < pos; ++i) {
        RecKeyDoc vuota = AzzeraRecKey();
        vuota.NumDoc = std::int32_t(i);
        vuota.Stato = u'A';
        key.metti(i, ScriviRecKey(vuota));
    }
    // The sequence check runs only on the main copy, with ControlloSequenzaDoc 1 and a previous
    // key in the file. It adds warnings and never stops the save.
    if (o.principale && !o.vuoto && imp.ControlloSequenzaDoc == 1 && pos > 1 && k.NUM_FATT > 0 &&
        pos - 1 < contaKey) {
        RecKeyDoc prima;
        if (LeggiRecKey(keyFile.record(pos - 1), prima).ok && prima.Stato != u'A') {
            if (prima.NUM_FATT >= k.NUM_FATT)
                esito.avvisi << u"Il numero del documento precedente è maggiore rispetto quello "
                                u"del documento attivo."_s;
            if (prima.DataDoc > k.DataDoc)
                esito.avvisi << u"La data del documento precedente è successiva a quella del "
                                u"documento attivo. \r\nDoc. N."_s +
                                    QString::number(pos - 1) + u" del "_s +
                                    base::Chiave31InTestoData(prima.DataDoc) + u" - Doc. N."_s +
                                    QString::number(pos) + u" del >>> "_s +
                                    base::Chiave31InTestoData(k.DataDoc) + u" <<<"_s;
        }
    }
    key.metti(pos, ScriviRecKey(k));
    // Only the main copy's key is returned, so copying onto the mirror cannot replace it.
    if (o.principale)
        esito.key = k;

    // STR goes first and KEY last. A write cut short before KEY leaves the position's old key, so
    // the half-written records are not reachable from it.
    if (str.size() != strPrima.size() || str != strPrima) {
        if (platform::Result r = platform::writePatches(p.str, patchesStr(strPrima, str)); !r) {
            esito.erroreStr = TestoStrNonTrovato(p.str, true);
            return r;
        }
    }
    if (platform::Result r = scriviSeServe(p.tst, tst); !r)
        return r;
    if (platform::Result r = scriviSeServe(p.dtt, dtt); !r)
        return r;
    if (numDtt) {
        if (platform::Result r = ScriviNumDtt(p.dat, *numDtt); !r)
            return r;
    }
    return scriviSeServe(p.key, key);
}

// A recovery mark. Phase 1: the main copy may be half written, and the mirror holds the old
// document. Phase 2: the main copy is complete, and the mirror is behind.
struct Marca {
    int pos = 0;
    int fase = 0;
};

// Reads up to 64 bytes as "pos phase". For example, "12 2" gives position 12, phase 2. nullopt
// means the file did not open. Marca{}, with pos 0, means the content is unreadable, for example
// "12 3".
std::optional<Marca> leggiMarca(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> parti = f.read(64).simplified().split(' ');
    Marca m;
    bool ok1 = false;
    bool ok2 = false;
    if (parti.size() >= 2) {
        m.pos = parti[0].toInt(&ok1);
        m.fase = parti[1].toInt(&ok2);
    }
    if (!ok1 || !ok2 || m.pos < 1 || (m.fase != 1 && m.fase != 2))
        return Marca{};
    return m;
}

// Replaces the whole file with "pos phase" and CRLF, the text leggiMarca parses.
platform::Result scriviMarca(const QString& percorso, int pos, int fase)
{
    return platform::writeWholeFile(
        percorso, QByteArray::number(pos) + ' ' + QByteArray::number(fase) + "\r\n");
}

/// Copies the document at pos from one copy over the other.
/// parte: what the save changed; the mirror's other parts already match the main copy.
/// erroreStr, when given, receives the message of an STR file the copy could not write.
platform::Result copiaDocumento(const ArchivioDoc& a, int pos, bool daSpecchio,
                                const ImpostazioniArchivio& imp, ParteDoc parte = ParteDoc::Tutto,
                                QString* erroreStr = nullptr)
{
    DocumentoLetto d = leggiCopia(a, pos, daSpecchio, imp, true);
    if (!d.esito.ok)
        return d.esito;
    Opzioni o;
    // Copying from the mirror targets the main copy, so the DAT count and the sequence check of a
    // main write apply.
    o.principale = daSpecchio;
    o.parte = daSpecchio ? ParteDoc::Tutto : parte;
    // A source key whose Stato is not 'N' clears the target position.
    o.vuoto = d.key.Stato != u'N';
    // Warnings and flags of a copy are not shown; only an STR error is passed on.
    EsitoSalvataggio scarto;
    const platform::Result r =
        scriviCopia(a, !daSpecchio, pos, d.testata, d.key, d.righe, o, imp, scarto);
    if (erroreStr && !scarto.erroreStr.isEmpty())
        *erroreStr = scarto.erroreStr;
    return r;
}

/// The keys of the copy with fewer of them (the main copy's alone while there is no mirror):
/// a save never takes a position more than MaxVociElenco past it.
qint64 chiaviCopiaPiuCorta(const ArchivioDoc& a)
{
    qint64 chiavi = DimensioneFile(percorsi(a, false).key) / LunghezzaRecKey;
    if (const QString specchio = percorsi(a, true).key; QFileInfo::exists(specchio))
        chiavi = std::min(chiavi, DimensioneFile(specchio) / LunghezzaRecKey);
    return chiavi;
}

/// A damaged mark is kept beside the archive under another name, for whoever looks into it,
/// and no longer stops the saves after it. The user is told once: the mark is gone then.
bool mettiDaParteMarca(const QString& percorso, const QString& perche)
{
    const QString aParte = percorso + u".danneggiato"_s;
    // The rename is followed by a sync of the folder so that it lasts. If the rename fails, false
    // is returned, the mark stays and the save that called this is refused.
    const bool spostato = ::rename(QFile::encodeName(percorso).constData(),
                                   QFile::encodeName(aParte).constData()) == 0;
    if (spostato)
        platform::syncFolderOf(percorso);
    base::RegistraErrore(
        u"Segno di recupero danneggiato ("_s + perche + u"): "_s +
        (spostato ? u"messo da parte come "_s + aParte : u"ignorato "_s + percorso));
    if (spostato)
        base::MostraAvviso(u"Il segno di recupero di un salvataggio precedente è danneggiato ("_s +
                           perche +
                           u") e non è stato usato: l'archivio è rimasto com'era. Il segno è "
                           u"stato messo da parte come "_s +
                           aParte);
    return spostato;
}

/// Settles the mark of a save cut short; the caller holds the write lock. True when no mark
/// is left: repaired, or damaged and set aside.
bool recuperaSottoBlocco(const ArchivioDoc& a, const ImpostazioniArchivio& imp)
{
    const QString percorso = FileRecuperoArchivio(a);
    if (!QFileInfo::exists(percorso))
        return false;
    const std::optional<Marca> m = leggiMarca(percorso);
    // A save writes at most one record past the longer copy, and never takes a position far
    // past the shorter one: a mark past either is damage, and copying up to it would fill
    // the disk or be refused at every try.
    const qint64 conta =
        qMax(DimensioneFile(percorsi(a, false).key), DimensioneFile(percorsi(a, true).key)) /
        LunghezzaRecKey;
    // An unreadable mark arrives here as pos 0.
    if (m && m->pos < 1)
        return mettiDaParteMarca(percorso, u"contenuto illeggibile"_s);
    // For example, with 50 keys in the longer copy, a mark at 60 is set aside instead of being
    // copied.
    if (m && (m->pos > qMax<qint64>(conta, 1) || m->pos - chiaviCopiaPiuCorta(a) > MaxVociElenco))
        return mettiDaParteMarca(
            percorso, u"posizione "_s + QString::number(m->pos) + u" oltre l'archivio"_s);
    if (m) {
        // Phase 1 copies the mirror over the main copy, undoing the half write. Phase 2 copies the
        // main copy onto the mirror, completing it.
        const platform::Result r = copiaDocumento(a, m->pos, m->fase == 1, imp);
        if (!r.ok) {
            // The mark stays, so the next read or save tries again.
            base::ScriviErrDebug(u"@ recupero documento "_s + r.location + u' ' + r.message, 100);
            return false;
        }
    }
    // Reached after a successful copy, or when the mark existed but did not open; either way it is
    // removed.
    QFile::remove(percorso);
    platform::syncFolderOf(percorso);
    return true;
}

/// Settles a mark when one is there, taking the write lock for it.
bool recuperaSeServe(const ArchivioDoc& a, const ImpostazioniArchivio& imp, bool& bloccato)
{
    bloccato = false;
    // With no mark, no lock is taken and false is returned.
    if (!QFileInfo::exists(FileRecuperoArchivio(a)))
        return false;
    BloccoDoc blocco(a);
    // BloccaDocScrittura returns true when the lock is not had; bloccato tells the caller which
    // false this is.
    if (blocco.BloccaDocScrittura(imp.attesaBloccoMs)) {
        bloccato = true;
        return false;
    }
    return recuperaSottoBlocco(a, imp);
}

/// The copy that holds the document while a mark could not be settled.
bool copiaSana(const ArchivioDoc& a)
{
    const std::optional<Marca> m = leggiMarca(FileRecuperoArchivio(a));
    return m && m->fase == 1;
}

}  // namespace

namespace {

/// The document slots this process holds, with how many of its locks share each.
std::map<int, int>& slotPresi()
{
    static const platform::StateReset reset{[] { slotPresi().clear(); }};
    static std::map<int, int> s;
    return s;
}

}  // namespace

namespace {

// Read-only only for permission or read-only file system errors; a folder that cannot be reached
// for another reason, a missing one for instance, does not count.
bool cartellaSolaLettura(const QString& cartella)
{
    return ::access(QFile::encodeName(cartella).constData(), W_OK) != 0 &&
           (errno == EACCES || errno == EROFS || errno == EPERM);
}

}  // namespace

// The lock file sits beside the main KEY file. The slot comes from type, series and year.
BloccoDoc::BloccoDoc(const ArchivioDoc& a)
    : m_percorso(FileBloccoArchivio(a)), m_slot(NumBloccoDoc(a.tipo, a.serie, a.anno))
{
}

BloccoDoc::~BloccoDoc()
{
    liberaSlot();
}

// Only the first holder in the process takes the multiuser slot; later ones raise the count. For
// example, two locks on one archive count 2, and releasing one leaves the slot held. A failed take
// removes the entry it created.
bool BloccoDoc::prendiSlot(bool condiviso)
{
    int& presi = slotPresi()[m_slot];
    if (presi == 0 && base::BloccaSlotMultiUt(m_slot, condiviso) != 0) {
        slotPresi().erase(m_slot);
        return false;
    }
    ++presi;
    m_slotPreso = true;
    return true;
}

// Only the last release frees the slot. It is noexcept because the destructor calls it, so errors
// from the release are swallowed.
void BloccoDoc::liberaSlot() noexcept
{
    if (!m_slotPreso)
        return;
    m_slotPreso = false;
    const auto it = slotPresi().find(m_slot);
    if (it == slotPresi().end() || --it->second > 0)
        return;
    slotPresi().erase(it);
    try {
        (void)base::LiberaSlotMultiUt(m_slot, false, false);
    } catch (...) {
        // A damaged slot table is reported where it is next used.
    }
}

// Returns false when the caller may go on and true when it must not. Any lock already held is
// dropped first, so going from shared to exclusive is no upgrade: another holder may get in
// between.
bool BloccoDoc::prendi(platform::FileLock::Mode modo, int attesaMs)
{
    liberaSlot();
    m_lock.reset();
    m_lock.emplace(m_percorso, modo);
    const platform::FileLock::Outcome esito = m_lock->tryLock(attesaMs);
    // The slot is taken only after the lock file; a slot refused drops the file lock and reports
    // not had.
    if (esito == platform::FileLock::Outcome::Taken) {
        if (prendiSlot(modo == platform::FileLock::Mode::Shared))
            return false;
    }
    m_lock.reset();
    // Alone on the archive, a lock file that cannot be made (a folder this user may only
    // read, one left by another user) keeps out no one: the work goes on without it. Another
    // copy of the program holding the lock is still waited for, and a save into a folder
    // to read only is refused with that reason.
    if (esito != platform::FileLock::Outcome::Failed || base::impostazioni().MultiutenteOk)
        return true;
    // Single-user with a lock file that fails: reads go on, and a save goes on unless the folder
    // is read-only. For example, in a read-only folder a read proceeds and a save is refused.
    return modo == platform::FileLock::Mode::Exclusive &&
           cartellaSolaLettura(QFileInfo(m_percorso).absolutePath());
}

bool BloccoDoc::BloccaDocLettura(int attesaMs)
{
    return prendi(platform::FileLock::Mode::Shared, attesaMs);
}

bool BloccoDoc::BloccaDocScrittura(int attesaMs)
{
    return prendi(platform::FileLock::Mode::Exclusive, attesaMs);
}

void BloccoDoc::SbloccaArchivioDoc()
{
    liberaSlot();
    m_lock.reset();
}

void BloccoDoc::SbloccaArchivioDocSe(bool flag)
{
    if (flag)
        SbloccaArchivioDoc();
}

// One lock file beside the main KEY covers both copies of the archive.
QString FileBloccoArchivio(const ArchivioDoc& a)
{
    return platform::findExistingPath(NomeFileArchivioDoc(a, u"KEY"_s, false)) + u".lck"_s;
}

// The read-only folder is checked first, so that reason wins over "busy".
platform::Result BloccoArchivioNonPreso(const ArchivioDoc& a)
{
    const QString blocco = FileBloccoArchivio(a);
    const QString cartella = QFileInfo(blocco).absolutePath();
    if (cartellaSolaLettura(cartella))
        return platform::Result::failure(
            u"La cartella dei documenti "_s + cartella + u" è di sola lettura"_s, cartella);
    return platform::Result::failure(u"Archivio documenti occupato"_s, blocco);
}

// The recovery mark also sits beside the main KEY file.
QString FileRecuperoArchivio(const ArchivioDoc& a)
{
    return platform::findExistingPath(NomeFileArchivioDoc(a, u"KEY"_s, false)) + u".ric"_s;
}

DocumentoLetto LeggiDocumentoCopia(const ArchivioDoc& a, int pos, bool copia,
                                   const ImpostazioniArchivio& imp)
{
    return leggiCopia(a, pos, copia, imp, true);
}

// True only when a mark was settled. False when there was none, when the lock was busy or when the
// repair failed.
bool RecuperaArchivio(const ArchivioDoc& a, const ImpostazioniArchivio& imp)
{
    bool bloccato = false;
    return recuperaSeServe(a, imp, bloccato);
}

EsitoSalvataggio SalvaDocumento(const ArchivioDoc& a, int pos, FileRec_TestFatt2v& testata,
                                const RecKeyDoc& key, RigheDoc& righe, ParteDoc parte, bool nuovo,
                                const ImpostazioniArchivio& imp)
{
    EsitoSalvataggio esito;
    if (pos < 1) {
        LogDoc(u"ERRORE >>> NUM. DOC. Minore di Zero <<< LETNUMDOC="_s + QString::number(pos) +
                   u" Testata.NumDoc="_s + QString::number(testata.REC.NumDoc),
               a.tipo, a.anno, a.serie, pos, testata.REC, imp.NumerazioneAlfaOk);
        // A position below 1 becomes 1 for a new document, and otherwise the header's own NumDoc
        // when that is at least 1.
        pos = nuovo || testata.REC.NumDoc < 1 ? 1 : testata.REC.NumDoc;
    }
    BloccoDoc blocco(a);
    if (blocco.BloccaDocScrittura(imp.attesaBloccoMs)) {
        esito.esito = BloccoArchivioNonPreso(a);
        return esito;
    }
    const QString marca = FileRecuperoArchivio(a);
    // A mark left by an earlier save must be settled before this one may write its own.
    if (QFileInfo::exists(marca) && !recuperaSottoBlocco(a, imp)) {
        esito.esito =
            platform::Result::failure(u"Un salvataggio precedente non è stato completato"_s, marca);
        return esito;
    }
    if (imp.chiediCreazione) {
        if (esito.esito = chiediFileMancanti(a, parte, !righe.empty()); !esito.esito.ok)
            return esito;
    }
    // Making the mirror first means a phase-1 mark always has a mirror to copy back from.
    if (esito.esito = creaSpecchio(a); !esito.esito.ok)
        return esito;

    // Another workstation may have taken the position of a new document.
    if (nuovo && imp.multiutente) {
        const PercorsiCopia p = percorsi(a, false);
        FileRecordDoc k;
        bool aperto = false;
        if (apriSeEsiste(k, p.key, LunghezzaRecKey, aperto).ok && aperto) {
            // Skips the positions another workstation has filled: a key that decodes, with
            // NOMECLIFATT at least 0 and Stato neither 'A' nor 'V'. For example, with 20 taken and
            // 21 free, the save goes to 21 and the number is flagged as changed.
            while (pos < k.conta()) {
                RecKeyDoc r;
                if (!LeggiRecKey(k.record(pos), r).ok || r.NOMECLIFATT < 0 || r.Stato == u'A' ||
                    r.Stato == u'V')
                    break;
                ++pos;
                esito.numeroCambiato = true;
            }
        }
    }
    esito.posizione = pos;
    // A position far past a copy's KEY file (a damaged NID file) would have the save fill
    // the gap with empty keys, hundreds of megabytes of them.
    if (pos - chiaviCopiaPiuCorta(a) > MaxVociElenco) {
        esito.esito = platform::Result::failure(
            u"Il documento N."_s + QString::number(pos) + u" è oltre la fine dell'archivio"_s,
            percorsi(a, false).key);
        return esito;
    }

    // Phase 1 is marked before the main copy is touched.
    if (esito.esito = scriviMarca(marca, pos, 1); !esito.esito.ok)
        return esito;
    Opzioni o;
    o.nuovo = nuovo;
    o.parte = parte;
    // esito also gathers the flags and warnings of the main copy's write.
    esito.esito = scriviCopia(a, false, pos, testata, key, righe, o, imp, esito);
    if (!esito.esito.ok) {
        // Back to the old document; a repair that fails too is left to the next read.
        if (copiaDocumento(a, pos, true, imp).ok) {
            QFile::remove(marca);
            platform::syncFolderOf(marca);
        }
        return esito;
    }
    if (platform::Result r = scriviMarca(marca, pos, 2); !r.ok) {
        esito.esito = r;
        // Without the phase-2 mark the main copy is rolled back from the mirror, and the save
        // fails.
        if (copiaDocumento(a, pos, true, imp).ok) {
            QFile::remove(marca);
            platform::syncFolderOf(marca);
        }
        return esito;
    }
    // The document is saved; a mirror that cannot be written now is completed by the next
    // read, which finds the mark.
    if (copiaDocumento(a, pos, false, imp, parte, &esito.erroreStr).ok) {
        QFile::remove(marca);
        platform::syncFolderOf(marca);
    }
    return esito;
}

// Settles any mark under the write lock, then reads the sound copy under the shared lock. When the
// main copy is damaged it reads the mirror, switches to the write lock and rereads the main copy.
// If it is still damaged, the main copy is rewritten from a sound mirror.
LetturaDocumento LeggiDocumento(const ArchivioDoc& a, int pos, const ImpostazioniArchivio& imp)
{
    LetturaDocumento out;
    pos = std::max(pos, 1);
    bool bloccato = false;
    out.recuperato = recuperaSeServe(a, imp, bloccato);
    if (bloccato) {
        out.bloccato = true;
        return out;
    }
    BloccoDoc blocco(a);
    if (blocco.BloccaDocLettura(imp.attesaBloccoMs)) {
        out.bloccato = true;
        return out;
    }
    // A mark left now means a repair failed: the mirror holds the document.
    const bool dallaCopia = copiaSana(a);
    // A mirror that cannot be created is not an error for a read.
    if (!dallaCopia)
        (void)creaSpecchio(a);
    out.doc = leggiCopia(a, pos, dallaCopia, imp, true);
    out.testi = out.doc.testi;
    out.fileStr = out.doc.fileStr;
    // An STR file that does not open is no damage: the mirror is not read for it.
    if (dallaCopia || out.doc.sano() || out.doc.strNonAperto)
        return out;
    // The mirror is read while the shared lock is still held, before it is dropped.
    DocumentoLetto specchioLetto = leggiCopia(a, pos, true, imp, true);
    blocco.SbloccaArchivioDoc();
    // The repair rewrites the main files: only under the write lock. While other
    // workstations keep it from us, the sound mirror is what we read.
    if (blocco.BloccaDocScrittura(imp.attesaBloccoMs)) {
        // Only a sound mirror replaces the main copy's damaged read.
        if (specchioLetto.sano())
            out.doc = std::move(specchioLetto);
        return out;
    }
    // Another save may have left a mark between the two locks, so it is settled before the main
    // copy is read again.
    out.recuperato |= recuperaSottoBlocco(a, imp);
    out.doc = leggiCopia(a, pos, false, imp, true);
    if (out.doc.sano() || out.doc.strNonAperto)
        return out;
    DocumentoLetto specchio = leggiCopia(a, pos, true, imp, true);
    // A mirror that is damaged, holds another document or fails is not copied. It is still what
    // the caller gets if it read at all.
    if (!specchio.esito.ok || !specchio.guasto.isEmpty() || specchio.catenaDanneggiata ||
        !specchio.stessoDocumento()) {
        out.specchioGuasto = true;
        if (specchio.esito.ok)
            out.doc = std::move(specchio);
        return out;
    }
    const QString marca = FileRecuperoArchivio(a);
    // The repair runs under a phase-1 mark, so a repair cut short is repeated from the mirror by
    // the next recovery.
    if (scriviMarca(marca, pos, 1).ok && copiaDocumento(a, pos, true, imp).ok) {
        QFile::remove(marca);
        platform::syncFolderOf(marca);
        out.ripristinato = true;
    }
    // The sound mirror is returned whether or not the main copy could be rewritten.
    out.doc = std::move(specchio);
    return out;
}

// Header only, from the copy copiaSana picks, with no fallback to the other copy and no repair.
LetturaDocumento LeggiTestataDoc(const ArchivioDoc& a, int pos, const ImpostazioniArchivio& imp)
{
    LetturaDocumento out;
    bool bloccato = false;
    out.recuperato = recuperaSeServe(a, imp, bloccato);
    BloccoDoc blocco(a);
    if (bloccato || blocco.BloccaDocLettura(imp.attesaBloccoMs)) {
        out.bloccato = true;
        return out;
    }
    out.doc = leggiCopia(a, pos, copiaSana(a), imp, false);
    out.testi = out.doc.testi;
    out.fileStr = out.doc.fileStr;
    return out;
}

// Opens KEY, TST and STR of the sound copy and lists its headers; a missing file is skipped. The
// size checks are reported only when the list itself reads ok.
ElencoTestate LeggiElencoTestate(const ArchivioDoc& a, TestiElenco testi,
                                 const ImpostazioniArchivio& imp)
{
    ElencoTestate out;
    bool bloccato = false;
    (void)recuperaSeServe(a, imp, bloccato);
    BloccoDoc blocco(a);
    if (bloccato || blocco.BloccaDocLettura(imp.attesaBloccoMs)) {
        out.bloccato = true;
        return out;
    }
    const PercorsiCopia p = percorsi(a, copiaSana(a));
    FileArchivioLetto file[3];
    const QString* nomi[3] = {&p.key, &p.tst, &p.str};
    const int lunghezze[3] = {LunghezzaRecKey, LunghezzaRecTestata, LunghezzaRecStr};
    for (int i = 0; i < 3; ++i) {
        if (!QFileInfo::exists(*nomi[i]))
            continue;
        const auto apri = [&] { return file[i].apri(*nomi[i], lunghezze[i]); };
        // The STR file, kept open for a moment by a saving workstation, is tried again.
        out.esito = i == 2 ? ApriConTentativi(*nomi[i], imp.NumTentativiIO, apri) : apri();
        if (!out.esito.ok)
            return out;
    }
    qint64 record = 0;
    // The first size check that fails is kept; KEY's failure wins over TST's.
    platform::Result tagliato =
        ControllaDimensioneRecord(file[0].dimensione(), LunghezzaRecKey, u"KEY"_s, record);
    if (platform::Result r =
            ControllaDimensioneRecord(file[1].dimensione(), LunghezzaRecTestata, u"TST"_s, record);
        tagliato.ok)
        tagliato = r;
    // out is replaced whole here; the bloccato and esito it had before no longer apply.
    out = LeggiTestateElenco(file[0], file[1], file[2], imp.TipoContributoDefault, testi);
    if (out.esito.ok)
        out.esito = tagliato;
    return out;
}

// The larger of the two copies' last key with data, capped at INT_MAX-1. It is -1 when neither KEY
// file opens.
int UltimaPosizioneDoc(const ArchivioDoc& a)
{
    int ultima = -1;
    for (bool copia : {false, true}) {
        const QString percorso = percorsi(a, copia).key;
        FileArchivioLetto key;
        if (!QFileInfo::exists(percorso) || !key.apri(percorso, LunghezzaRecKey))
            continue;
        ultima = std::max(ultima, int(std::min<qint64>(UltimaChiaveConDati(key),
                                                       std::numeric_limits<int>::max() - 1)));
    }
    return ultima;
}

ProssimoNumero LeggiProssimoNumDoc(const ArchivioDoc& a, const ImpostazioniArchivio& imp)
{
    ProssimoNumero out;
    BloccoDoc blocco(a);
    if (blocco.BloccaDocLettura(imp.attesaBloccoMs)) {
        out.bloccato = true;
        return out;
    }
    QFile f(platform::findExistingPath(NomeFileArchivioDoc(a, u"NID"_s, false)));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    out.ok = true;
    // The last number may be anything a damaged file holds: the next one stays an int.
    out.posizione = std::min(LeggiNumeroFile(f.read(64)), std::numeric_limits<int>::max() - 1) + 1;
    return out;
}

ImpostazioniArchivio impostazioniArchivio()
{
    const StatoDocumenti& s = stato();
    ImpostazioniArchivio imp;
    imp.ivaDefault = base::impostazioni().AliquotaIvaDefault;
    imp.TipoContributoDefault = s.ParametriDoc.TipoContributoDefault;
    imp.ControlloSequenzaDoc = s.ParametriDoc.ControlloSequenzaDoc;
    // Zero means no setting: current types 1 and 2 get 1, and every other type gets 2.
    if (imp.ControlloSequenzaDoc == 0)
        imp.ControlloSequenzaDoc = s.TipoDocCorrente == 1 || s.TipoDocCorrente == 2 ? 1 : 2;
    imp.multiutente = base::impostazioni().MultiutenteOk;
    imp.NumTentativiIO = base::NumTentativiIO();
    imp.attesaBloccoMs = s.attesaBloccoMs;
    imp.chiediCreazione = true;
    imp.NumerazioneAlfaOk = s.ParametriDoc.NumerazioneAlfaOk;
    return imp;
}

namespace {

/// A read that could not have the document's overflow texts: the message, and no document
/// taken in part.
bool strNonAperto(LetturaDocumento& l, bool conRighe)
{
    if (!l.doc.strNonAperto)
        return false;
    base::MostraErrore(l.doc.esito.message);
    StatoDocumenti& s = stato();
    // The state is cleared, so no part of the unread document is left showing.
    s.RecKey = AzzeraRecKey();
    s.Testata = AzzeraTestata(defaultDocumento());
    if (conRighe)
        LiberaRigheDoc();
    return true;
}

void prendiLettura(LetturaDocumento& l, bool conRighe)
{
    StatoDocumenti& s = stato();
    s.RecKey = l.doc.key;
    // The header is taken only for a key with Stato 'N'. Header and rows are moved out of l, which
    // must not be used for them afterwards.
    s.Testata =
        l.doc.key.Stato == u'N' ? std::move(l.doc.testata) : AzzeraTestata(defaultDocumento());
    if (conRighe)
        s.Righe = std::move(l.doc.righe);
    s.TotaliErrati = false;
}

void mostraSalvataggio(const EsitoSalvataggio& e)
{
    // Sequence warnings come first, then the changed number, then the row errors.
    for (const QString& a : e.avvisi)
        base::MostraAvviso(a);
    if (e.numeroCambiato)
        base::MostraAvviso(u"E' stato modificato il numero doc. in "_s +
                           QString::number(e.posizione));
    if (e.dettaglioRidotto)
        base::MostraErrore(
            u"Possibile nella scrittura del dettaglio documento (riaprire il "
            u"documento e controllarne il dettaglio)"_s);
    if (e.righeEstranee)
        base::MostraErrore(
            u"Nella riscrittura del documento (riaprire il documento e "
            u"controllare l'esattezza del dettaglio)"_s);
}

bool salvaCorrente(ParteDoc parte, bool nuovo)
{
    StatoDocumenti& s = stato();
    const EsitoSalvataggio e = SalvaDocumento(ArchivioCorrente(), s.LetNumDoc, s.Testata, s.RecKey,
                                              s.Righe, parte, nuovo, impostazioniArchivio());
    // An STR error of the mirror copy is shown even when the save succeeded.
    if (!e.erroreStr.isEmpty())
        base::MostraErrore(e.erroreStr);
    if (!e.esito.ok) {
        base::ScriviErrDebug(u"@ write "_s + e.esito.location + u' ' + e.esito.message, 101);
        base::MostraErrore(u"Nel salvataggio del documento N."_s + QString::number(s.LetNumDoc));
        return false;
    }
    // The position may differ from the one asked for when another workstation took it.
    s.LetNumDoc = e.posizione;
    s.RecKey = e.key;
    mostraSalvataggio(e);
    return true;
}

}  // namespace

bool LeggiDocumento()
{
    StatoDocumenti& s = stato();
    s.LetNumDoc = std::max(s.LetNumDoc, 1);
    LetturaDocumento l = LeggiDocumento(ArchivioCorrente(), s.LetNumDoc, impostazioniArchivio());
    if (l.bloccato) {
        base::MostraErrore(u"Nella lettura del documento N."_s + QString::number(s.LetNumDoc));
        return false;
    }
    if (strNonAperto(l, true))
        return false;
    if (!l.doc.esito.ok)
        base::ScriviErrDebug(u"@ read "_s + l.doc.esito.location + u' ' + l.doc.esito.message, 5);
    // The row error is shown only when the mirror too was damaged and the document read carries a
    // guasto.
    const bool dettaglioGuasto = l.specchioGuasto && !l.doc.guasto.isEmpty();
    const std::int32_t numero = l.doc.key.NumDoc;
    prendiLettura(l, true);
    SegnalaCatena(l.testi, s.LetNumDoc, l.fileStr);
    if (dettaglioGuasto)
        base::MostraErrore(u"Nella lettura del dettaglio del documento N. "_s +
                           QString::number(numero));
    return true;
}

bool LeggiTestataDoc()
{
    StatoDocumenti& s = stato();
    s.LetNumDoc = std::max(s.LetNumDoc, 1);
    LetturaDocumento l = LeggiTestataDoc(ArchivioCorrente(), s.LetNumDoc, impostazioniArchivio());
    if (l.bloccato) {
        base::MostraErrore(u"Nella lettura del documento N."_s + QString::number(s.LetNumDoc));
        return false;
    }
    if (strNonAperto(l, false))
        return false;
    prendiLettura(l, false);
    SegnalaCatena(l.testi, s.LetNumDoc, l.fileStr);
    return true;
}

bool SalvaTestataDoc()
{
    return salvaCorrente(ParteDoc::Testata, false);
}

bool SalvaDocumento(bool nuovo)
{
    return salvaCorrente(ParteDoc::Tutto, nuovo);
}

bool LeggiProssimoNumDoc()
{
    const ProssimoNumero n = LeggiProssimoNumDoc(ArchivioCorrente(), impostazioniArchivio());
    if (n.bloccato)
        return false;
    // LetNumDoc is set whenever the lock was had, even when NID did not open; the result tells
    // which.
    stato().LetNumDoc = n.posizione;
    return n.ok;
}

}  // namespace docstore
