/*
 * Serves export runs: it gathers the rounding and numbering settings into one value, caches VAT
 * texts, indexes a customer or supplier archive by internal code, and reads documents position by
 * position. LettoreDocumenti first tries a fast read straight from the four archive files under a
 * shared read lock. Anything it cannot confirm as sound is read again by LeggiDocumento after the
 * files and lock are released. The free functions turn read and write failures into Italian
 * messages for the run.
 */
#include "docstore/lettura_esportazione.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "base/impostazioni.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/file_str.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/append_file.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"

#include <QFileInfo>

#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

/// Positions are int32 and a run steps one past the last.
constexpr qint64 MaxPosizioneLettore = std::numeric_limits<std::int32_t>::max() - 1;

}  // namespace

ParametriEsportazione ParametriEsportazioneCorrenti(int tipo)
{
    const base::Impostazioni& i = base::impostazioni();
    const StatoDocumenti& s = stato();
    ParametriEsportazione p;
    p.TroncaDecimaliOk = i.TroncaDecimaliOk;
    p.TipoArrImporti = i.TipoArrImporti;
    p.TipoArrQuantita = i.TipoArrQuantita;
    // Unit prices are rounded with the purchase setting when DocAcquisto(tipo) holds, otherwise
    // with the sales setting.
    p.ArrotPrezziDoc = DocAcquisto(tipo) ? i.TipoArrPrezziAcquisto : i.TipoArrPrezziVendita;
    p.TipoArrPercPiu = i.TipoArrPercPiu;
    p.IvaNegativaOk = s.ParametriDoc.IvaNegativaOk;
    p.GestRitContrDoc = s.ParametriDoc.GestRitContrDoc;
    p.NumerazioneAlfaOk = s.ParametriDoc.NumerazioneAlfaOk;
    p.opzioneNaturaIva = s.impostazioni.opzioneNaturaIva;
    return p;
}

// A linear search with exact double comparison: 22.0 and 22.0000001 make two entries. Each new
// value is computed once with TestoIvaRiga and then kept.
QString TestiIvaEsportazione::operator()(double iva)
{
    for (const auto& [valore, testo] : m_cache) {
        if (valore == iva)
            return testo;
    }
    QString testo = TestoIvaRiga(iva, m_natura);
    m_cache.emplace_back(iva, testo);
    return testo;
}

// Walks the circular list from PE along Psucc and stops when the next element is PE again or after
// MaxPassiLista steps, so a broken ring cannot loop forever. emplace keeps the first element for a
// duplicate code.
AnagraficheEsportazione::AnagraficheEsportazione(const archive::RecArchivio* arc) : m_arc(arc)
{
    std::int64_t passi = 0;
    for (const archive::ELEM* e = arc ? arc->PE : nullptr; e && passi < archive::MaxPassiLista;
         e = e->Psucc, ++passi) {
        m_codici.emplace(e->CodiceInt, e);
        // Checked after inserting, so PE itself is always indexed and the walk stops before
        // wrapping.
        if (e->Psucc == arc->PE)
            break;
    }
}

const archive::ELEM* AnagraficheEsportazione::cerca(int codice) const
{
    if (codice < 0)
        return nullptr;
    const auto it = m_codici.find(codice);
    return it == m_codici.end() ? nullptr : it->second;
}

QString AnagraficheEsportazione::campo(const archive::ELEM* e, int n) const
{
    return e ? archive::TestoCampoNumRec(m_arc, e->STR_ELEM, n) : QString();
}

bool AnagraficheEsportazione::fornitori() const
{
    return m_arc && m_arc->TipoArc7 == archive::AFornitori7;
}

LettoreDocumenti::LettoreDocumenti(const ArchivioDoc& a, const ImpostazioniArchivio& imp)
    : m_a(a), m_imp(imp)
{
}

LettoreDocumenti::~LettoreDocumenti() = default;

// RecuperaArchivio's result is ignored; what matters is whether the recovery mark still exists
// afterwards. If it does, no file is opened, and m_ultima comes from UltimaPosizioneDoc, floored
// at 0.
platform::Result LettoreDocumenti::apri()
{
    (void)RecuperaArchivio(m_a, m_imp);
    // A mark still there means the mirror holds a document: only the careful read knows.
    m_lento = QFileInfo::exists(FileRecuperoArchivio(m_a));
    if (m_lento) {
        // The careful read may take a document from the mirror: the last key of either copy.
        m_ultima = std::max(UltimaPosizioneDoc(m_a), 0);
        return platform::Result::success();
    }
    return apriFile();
}

platform::Result LettoreDocumenti::apriFile()
{
    chiudiFile();
    m_lock = std::make_unique<BloccoDoc>(m_a);
    // A true return from BloccaDocLettura is handled as the lock not taken.
    if (m_lock->BloccaDocLettura(m_imp.attesaBloccoMs)) {
        m_lock.reset();
        return BloccoArchivioNonPreso(m_a);
    }
    std::unique_ptr<FileArchivioLetto>* file[] = {&m_key, &m_tst, &m_dtt, &m_str};
    const QString tipi[] = {u"KEY"_s, u"TST"_s, u"DTT"_s, u"STR"_s};
    const int lunghezze[] = {LunghezzaRecKey, LunghezzaRecTestata, LunghezzaRecDettaglio,
                             LunghezzaRecStr};
    // A missing file leaves an unopened reader in its slot rather than null. Any failed open
    // closes everything and releases the lock.
    for (int i = 0; i < 4; ++i) {
        *file[i] = std::make_unique<FileArchivioLetto>();
        const QString percorso =
            platform::findExistingPath(NomeFileArchivioDoc(m_a, tipi[i], false));
        if (!QFileInfo::exists(percorso))
            continue;
        const auto apri = [&] { return (*file[i])->apri(percorso, lunghezze[i]); };
        // The STR file, kept open for a moment by a saving workstation, is tried again.
        if (platform::Result r =
                i == 3 ? ApriConTentativi(percorso, m_imp.NumTentativiIO, apri) : apri();
            !r) {
            chiudiFile();
            return r;
        }
    }
    // Positions past the last key that holds data are empty, however long the file.
    m_ultima = int(std::min<qint64>(UltimaChiaveConDati(*m_key), MaxPosizioneLettore));
    m_visti.clear();
    m_giro = 0;
    return platform::Result::success();
}

// Positions below 1 are raised to 1, and the result is capped at m_ultima + 1: with m_ultima 10
// and prossimoConDati reporting 50, the result is 11.
int LettoreDocumenti::prossimaPosizione(int pos)
{
    if (pos < 1)
        pos = 1;
    if (pos > m_ultima || !m_key)
        return pos;
    return int(std::min<qint64>(m_key->prossimoConDati(pos), qint64(m_ultima) + 1));
}

void LettoreDocumenti::chiudiFile()
{
    m_key.reset();
    m_tst.reset();
    m_dtt.reset();
    m_str.reset();
    m_lock.reset();
}

// Returns Lento for anything it cannot vouch for (an empty or unparsable key, a header index
// outside TST, a broken text chain, a number mismatch, or a row chain out of range or revisiting a
// record), so leggi retries the position through LeggiDocumento.
LettoreDocumenti::Veloce LettoreDocumenti::leggiVeloce(int pos, DocumentoEsportato& doc,
                                                       bool conRighe)
{
    if (pos < 1 || pos > m_ultima)
        return Veloce::Vuoto;
    RecKeyDoc k;
    const QByteArrayView chiave = m_key->record(pos);
    if (chiave.isEmpty())
        return Veloce::Lento;
    if (!ChiaveInElenco(chiave))
        return Veloce::Vuoto;
    if (!LeggiRecKey(chiave, k))
        return Veloce::Lento;
    if (k.Stato != u'N' || k.RecTestata == NessunRecord)
        return Veloce::Vuoto;
    if (k.RecTestata < 0 || k.RecTestata >= m_tst->conta())
        return Veloce::Lento;
    FileArchivioLetto& str = *m_str;
    FileRec_TestFatt2v t;
    EsitoCatena catena;
    if (!LeggiRecTestata(m_tst->record(k.RecTestata), str, m_imp.TipoContributoDefault, t,
                         catena) ||
        !catena.ok() || t.NumDoc != k.NumDoc)
        return Veloce::Lento;
    if (t.Stato2 == u'A')
        return Veloce::Vuoto;
    doc.testata = std::move(t.REC);
    doc.righe.clear();
    if (!conRighe || k.RecDettaglio == NessunRecord)
        return Veloce::Letto;
    const qint64 dimensione = m_dtt->conta();
    // Sized at the first document with rows: a run over empty positions costs nothing.
    if (m_visti.empty())
        m_visti.assign(std::size_t(dimensione), 0);
    // m_giro is a generation mark: a record tagged with the current value was met in this read, so
    // the array needs no clearing per document. It is cleared only when the 32-bit counter wraps
    // to 0, and then restarted at 1.
    if (++m_giro == 0) {
        std::fill(m_visti.begin(), m_visti.end(), 0);
        m_giro = 1;
    }
    qint64 c = k.RecDettaglio;
    for (std::int32_t riga = 1; c != NessunRecord; ++riga) {
        // Meeting a record already tagged in this read means the chain loops.
        if (c < 0 || c >= dimensione || m_visti[std::size_t(c)] == m_giro)
            return Veloce::Lento;
        m_visti[std::size_t(c)] = m_giro;
        FileRec_DettFatt2v r;
        if (!LeggiRecDettaglio(m_dtt->record(c), str, m_imp.ivaDefault, k.NumDoc, riga, r,
                               catena) ||
            !catena.ok() || !(r.NumDoc == k.NumDoc || r.NumDoc < 1 || k.NumDoc < 1))
            return Veloce::Lento;
        ARTC& nodo = doc.righe.emplace_back();
        nodo.REC = std::move(r.REC_F);
        c = r.NREC_SUCC;
    }
    return Veloce::Letto;
}

// tipo, serie and posizione are set even when the read fails. In the fast mode the files are
// reopened lazily after an earlier close; a failed open ends with Errore.
LettoreDocumenti::Esito LettoreDocumenti::leggi(int pos, DocumentoEsportato& doc, bool conRighe)
{
    doc.tipo = m_a.tipo;
    doc.serie = m_a.serie;
    doc.posizione = pos;
    if (!m_lento) {
        if (!m_key) {
            m_errore = apriFile();
            if (!m_errore)
                return Esito::Errore;
        }
        switch (leggiVeloce(pos, doc, conRighe)) {
            case Veloce::Letto:
                return Esito::Letto;
            case Veloce::Vuoto:
                return Esito::Vuoto;
            case Veloce::Lento:
                break;
        }
        // The repair of a damaged document needs the write lock, which ours would block.
        chiudiFile();
    }
    // LeggiDocumento takes its own lock; a busy archive gives Errore naming the lock file.
    LetturaDocumento l = LeggiDocumento(m_a, pos, m_imp);
    const QString documento = u"Nella lettura del documento N."_s + QString::number(pos);
    if (l.bloccato) {
        m_errore = platform::Result::failure(documento, FileBloccoArchivio(m_a));
        return Esito::Errore;
    }
    // The unused-position checks apply only when the read itself succeeded; otherwise
    // DocumentoDanneggiato reports it.
    if (l.doc.esito.ok && (l.doc.key.Stato != u'N' || l.doc.key.RecTestata == NessunRecord))
        return Esito::Vuoto;
    if (platform::Result r = DocumentoDanneggiato(pos, l); !r) {
        m_errore = r;
        return Esito::Errore;
    }
    if (l.doc.testata.Stato2 == u'A')
        return Esito::Vuoto;
    doc.testata = std::move(l.doc.testata.REC);
    doc.righe.clear();
    if (conRighe)
        doc.righe = std::move(l.doc.righe);
    return Esito::Letto;
}

platform::Result DocumentoDanneggiato(int pos, const LetturaDocumento& l)
{
    if (l.doc.esito.ok && l.doc.sano() && !l.specchioGuasto)
        return platform::Result::success();
    // The detail is the damage description when the read succeeded, otherwise the read's location
    // and message.
    return platform::Result::failure(
        u"Nella lettura del documento N."_s + QString::number(pos) +
            u": documento danneggiato, esportazione annullata"_s,
        l.doc.esito.ok ? l.doc.guasto : l.doc.esito.location + u' ' + l.doc.esito.message);
}

platform::Result ErroreScritturaEsportazione(const QString& percorso, const platform::Result& r)
{
    return platform::Result::failure(
        u"Esportazione non riuscita: il file "_s + percorso + u" non è stato scritto"_s,
        r.location.isEmpty() ? r.message : r.location + u": "_s + r.message);
}

platform::Result ScriviFileEsportazione(const QString& percorso, QByteArrayView byte, bool accoda)
{
    // The bytes are only read: no copy of a file of many megabytes.
    const QByteArray dati = QByteArray::fromRawData(byte.data(), byte.size());
    // Appends with a synced write when accoda is set, otherwise replaces the whole file; a success
    // passes through unchanged.
    const platform::Result r =
        accoda ? platform::appendBytes(percorso, dati, platform::AppendSync::Yes)
               : platform::writeWholeFile(percorso, dati);
    return r ? r : ErroreScritturaEsportazione(percorso, r);
}

// The reason is the message alone when there is no location, otherwise "location: message".
platform::Result flushExportRun(platform::SyncBatch& batch)
{
    const platform::Result r = batch.flush();
    if (r.ok)
        return r;
    return platform::Result::failure(
        u"Esportazione non riuscita: i file esportati non sono stati scritti sul disco"_s,
        r.location.isEmpty() ? r.message : r.location + u": "_s + r.message);
}

}  // namespace docstore
