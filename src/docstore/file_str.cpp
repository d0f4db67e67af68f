/*
 * Reads and writes the STR file, where texts too long for their fixed records are stored as chains
 * of records. Each chain record carries the next record's number, the owner's document and row,
 * its link number counted from 1, and a length byte with up to CapacitaPezzoStr bytes of CP1252
 * text. LeggiTestoStr follows a chain from its start and reports loops, bad links and foreign
 * owners in EsitoCatena, and SegnalaCatena turns that outcome into a message. SalvaByteStr
 * rewrites a chain in the in-memory bytes, reusing the old chain's records before appending new
 * ones. LeggiFileStr and ScriviFileStr move the whole file between disk and memory.
 */
#include "docstore/file_str.h"

#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "docstore/documento.h"
#include "platform/binary_record.h"
#include "platform/cp1252.h"
#include "platform/file_faults.h"
#include "platform/save_file.h"

#include <QFile>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

struct PezzoStr {
    std::int32_t successivo = 0;
    std::int32_t doc = 0;
    std::int32_t riga = 0;
    int anello = 0;
    int lunghezza = 0;
    QByteArrayView testo;
};

// Little-endian layout: next record at 0, document at 4, row at 8, link at 12, length at 13, text
// from 14. The slice is clamped to CapacitaPezzoStr, so an oversized length byte cannot read past
// the text area.
PezzoStr leggiPezzo(QByteArrayView r)
{
    platform::LeReader c(r);
    PezzoStr p;
    p.successivo = c.i32();
    p.doc = c.i32();
    p.riga = c.i32();
    p.anello = c.u8();
    p.lunghezza = c.u8();
    p.testo = r.sliced(14, std::min(p.lunghezza, CapacitaPezzoStr));
    return p;
}

// Pads the text with zeros to CapacitaPezzoStr, so every piece has the same size whatever its
// length.
QByteArray scriviPezzo(std::int32_t successivo, std::int32_t doc, std::int32_t riga, int anello,
                       QByteArrayView testo)
{
    platform::LeWriter w;
    w.i32(successivo);
    w.i32(doc);
    w.i32(riga);
    w.u8(std::uint8_t(anello));
    w.u8(std::uint8_t(testo.size()));
    w.raw(testo);
    w.zeros(CapacitaPezzoStr - testo.size());
    return w.take();
}

// Record 0 is never part of a chain, and NessunRecord marks the end, so neither can start one.
bool inizioValido(std::int32_t inizio)
{
    return inizio >= 1 && inizio < NessunRecord;
}

}  // namespace

LetturaStr LeggiTestoStr(QByteArrayView str, std::int32_t inizio, std::int32_t doc,
                         std::int32_t riga)
{
    RecordInMemoria record(str, LunghezzaRecStr);
    return LeggiTestoStr(record, inizio, doc, riga);
}

// An invalid start gives an empty text with a clear outcome. An empty file is reported as missing
// rather than damaged.
LetturaStr LeggiTestoStr(LettoreRecord& str, std::int32_t inizio, std::int32_t doc,
                         std::int32_t riga)
{
    LetturaStr l;
    if (!inizioValido(inizio))
        return l;
    const qint64 record = str.conta();
    if (record == 0) {
        l.esito.fileMancante = true;
        return l;
    }
    QByteArray byte;
    std::vector<std::int32_t> visti;
    std::int32_t r = inizio;
    int i = 0;
    while (r > 0 && r < record) {
        // A writer never makes more links, and a record met twice is a loop: a damaged file
        // must not hold the program.
        if (i >= MaxAnelliStr || std::find(visti.begin(), visti.end(), r) != visti.end()) {
            l.esito.danneggiata = true;
            break;
        }
        visti.push_back(r);
        const QByteArrayView letto = str.record(r);
        if (letto.size() != LunghezzaRecStr) {
            l.esito.danneggiata = true;
            break;
        }
        const PezzoStr p = leggiPezzo(letto);
        if (p.lunghezza > CapacitaPezzoStr) {
            l.esito.danneggiata = true;
            break;
        }
        byte += p.testo;
        ++i;
        // When riga is negative, the first link's row becomes the owner, so later links are
        // checked against it.
        if (riga < 0 && i == 1)
            riga = p.riga;
        // A link with another owner or an out-of-order number is marked as foreign, but reading
        // goes on and its text is kept.
        if (p.doc != doc || p.riga != riga || p.anello != i)
            l.esito.estranea = true;
        // For example, a chain 5 → 9 → NessunRecord reads record 5 as link 1 and record 9 as link
        // 2, then stops.
        r = p.successivo;
    }
    // A link past the end of the file loses the rest of the text: damage, not a silent end.
    if (r != NessunRecord && r != 0 && !l.esito.danneggiata)
        l.esito.danneggiata = true;
    l.testo = platform::decodeCp1252(byte);
    return l;
}

// Checks the start before wrapping the bytes in a record reader, so a text without a chain costs
// nothing.
LetturaStr LeggiTestoStrSe(QByteArrayView str, std::int32_t inizio, std::int32_t doc,
                           std::int32_t riga)
{
    if (!inizioValido(inizio))
        return {};
    return LeggiTestoStr(str, inizio, doc, riga);
}

std::int32_t SalvaTestoStr(QByteArray& str, std::int32_t inizio, std::int32_t doc,
                           std::int32_t riga, const QString& testo)
{
    return SalvaByteStr(str, inizio, doc, riga, platform::encodeCp1252(testo));
}

std::int32_t SalvaByteStr(QByteArray& str, std::int32_t inizio, std::int32_t doc, std::int32_t riga,
                          QByteArrayView byte)
{
    // Empty text, or text of spaces and control bytes only, leaves the bytes untouched and returns
    // 0, meaning no chain.
    if (std::all_of(byte.begin(), byte.end(), [](char c) { return std::uint8_t(c) < 33; }))
        return 0;
    // A cut-short last record is overwritten by the first record appended.
    str.truncate(str.size() / LunghezzaRecStr * LunghezzaRecStr);
    if (str.isEmpty())
        str = QByteArray(LunghezzaRecStr, '\0');
    std::vector<std::int32_t> riusati;
    std::int32_t vecchio = inizio;
    std::int32_t precedente = -1;
    std::int32_t primo = 0;
    qsizetype fatto = 0;
    // A text 2.5 pieces long takes links 1 to 3. Past MaxAnelliStr links, the last link ends the
    // chain and the remaining bytes are dropped.
    for (int anello = 1; anello <= MaxAnelliStr && fatto < byte.size(); ++anello) {
        const QByteArrayView pezzo =
            byte.sliced(fatto, std::min<qsizetype>(CapacitaPezzoStr, byte.size() - fatto));
        fatto += pezzo.size();
        const bool ultimo = fatto >= byte.size() || anello == MaxAnelliStr;
        const qsizetype record = str.size() / LunghezzaRecStr;
        // An old chain that loops is reused only up to its first repeated record.
        const bool riuso = vecchio >= 1 && vecchio < record &&
                           std::find(riusati.begin(), riusati.end(), vecchio) == riusati.end();
        std::int32_t qui = 0;
        // Reuses the old chain's records in their order. Old records past the new last piece keep
        // their bytes but are no longer linked.
        if (riuso) {
            qui = vecchio;
            riusati.push_back(qui);
            const std::int32_t seguente =
                leggiPezzo(
                    QByteArrayView(str).sliced(qsizetype(qui) * LunghezzaRecStr, LunghezzaRecStr))
                    .successivo;
            // A reused record keeps the old next link. That link is the record the next piece
            // reuses, or it is patched below if that piece is appended instead.
            str.replace(qsizetype(qui) * LunghezzaRecStr, LunghezzaRecStr,
                        scriviPezzo(ultimo ? NessunRecord : seguente, doc, riga, anello, pezzo));
            vecchio = seguente;
        } else {
            qui = std::int32_t(record);
            str += scriviPezzo(NessunRecord, doc, riga, anello, pezzo);
            if (precedente >= 0) {
                platform::LeWriter w;
                w.i32(qui);
                // Points the previous piece's first four bytes (its next link) at the record just
                // appended.
                str.replace(qsizetype(precedente) * LunghezzaRecStr, 4, w.bytes());
            }
            // Once a piece is appended, every later piece is appended too.
            vecchio = -1;
        }
        if (anello == 1)
            primo = qui;
        precedente = qui;
    }
    return primo;
}

// Makes tentativi + 1 attempts, and at least one when tentativi is negative. Before attempt n it
// waits 0.12 × n, and it returns the last attempt's result. When platform::fileCallMustFail()
// holds, an attempt fails without calling apri.
platform::Result ApriConTentativi(const QString& percorso, int tentativi,
                                  const std::function<platform::Result()>& apri)
{
    platform::Result r;
    for (int tentativo = 0; tentativo <= std::max(tentativi, 0); ++tentativo) {
        if (tentativo > 0)
            base::AttendiTraTentativi(0.12 * tentativo);
        r = platform::fileCallMustFail()
                ? platform::Result::failure(
                      u"File ["_s + base::NomeFileDaPercorso(percorso) + u"] non trovato"_s,
                      percorso)
                : apri();
        if (r.ok)
            return r;
    }
    return r;
}

platform::Result LeggiFileStr(const QString& percorso, QByteArray& str, int tentativi,
                              bool salvataggio)
{
    str.clear();
    QFile f(percorso);
    // A missing STR file is not an error: the archive simply has no long texts yet.
    if (!f.exists())
        return platform::Result::success();
    const platform::Result aperto = ApriConTentativi(percorso, tentativi, [&f, &percorso] {
        return f.open(QIODevice::ReadOnly) ? platform::Result::success()
                                           : platform::Result::failure(QString(), percorso);
    });
    if (!aperto)
        return platform::Result::failure(TestoStrNonTrovato(percorso, salvataggio), percorso);
    if (f.size() > MaxDimensioneStr)
        return platform::Result::failure(u"File ["_s + base::NomeFileDaPercorso(percorso) +
                                             u"] troppo grande ("_s + QString::number(f.size()) +
                                             u" byte): non viene letto"_s,
                                         percorso);
    str = f.readAll();
    // A short read clears the bytes, so a partial file is never used as if it were whole.
    if (str.size() != f.size()) {
        str.clear();
        return platform::Result::failure(
            u"Errore di lettura del file ["_s + base::NomeFileDaPercorso(percorso) + u']',
            percorso);
    }
    return platform::Result::success();
}

platform::Result ScriviFileStr(const QString& percorso, const QByteArray& str)
{
    const platform::Result r = platform::writeWholeFile(percorso, str);
    // Any write failure is reported with the same "not found (Sav)" text the loader uses.
    if (!r)
        return platform::Result::failure(TestoStrNonTrovato(percorso, true), percorso);
    return r;
}

QString TestoStrNonTrovato(const QString& percorso, bool salvataggio)
{
    return u"File ["_s + base::NomeFileDaPercorso(percorso) + u"] non trovato "_s +
           (salvataggio ? u"(Sav)"_s : u"(Load)"_s);
}

void SegnalaCatena(const EsitoCatena& esito, std::int32_t doc, const QString& percorso)
{
    if (esito.ok())
        return;
    // A missing file gets the plain not-found message. Damaged or foreign chains get a message
    // naming the document and the file.
    if (esito.fileMancante) {
        base::MostraErrore(TestoStrNonTrovato(percorso, false));
        return;
    }
    base::ErroreTrPiu(u"Nella lettura dei dati del doc n. "_s,
                      QString::number(doc) + u" ["_s + base::NomeFileDaPercorso(percorso) + u']');
}

}  // namespace docstore
