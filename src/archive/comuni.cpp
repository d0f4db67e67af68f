/*
 * Finds the municipality table file of a family, reads and writes its fixed-size records, and
 * looks a typed town up in it. Each record holds a number, a status byte, a length byte and CP1252
 * text laid out as name, province, postcode and a flag. NomeFileComuni picks the file, and with it
 * the name width and record size that every other function takes from FileComuni.
 * CercaComuneInFile binary-searches the table by the ChiaveComune of each name, so the table must
 * be in that order, as SalvaComuni writes it.
 */
#include "archive/comuni.h"

#include "archive/trasformazioni.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/testo.h"
#include "platform/binary_record.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/record_window.h"
#include "platform/save_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace archive {

using namespace Qt::StringLiterals;

namespace {

QString percorsoAltri(const QString& nome)
{
    return platform::findExistingPath(base::UnisciPercorso(base::cartelle().CartellaAltri, nome));
}

FileComuni fileDi(const QString& percorso, bool attuale)
{
    // The current layout has 100 bytes of text after the 6-byte header, 90 of them for the name;
    // the older one has 50, 40 for the name. Name, province (2), postcode (5) and flag fit in
    // each: 90+2+5+1 = 98 and 40+2+5+1 = 48.
    return attuale ? FileComuni{percorso, true, 90, 106} : FileComuni{percorso, false, 40, 56};
}

QString nomeDelRecord(const RecordComune& r, int W)
{
    return platform::decodeCp1252(r.testo.left(W));
}

QString campoTesto(const RecordComune& r, int da, int lunghezza)
{
    return platform::decodeCp1252(r.testo.mid(da, lunghezza));
}

QByteArray adattato(const QString& testo, int lunghezza)
{
    // The text is encoded before the cut, so the cut counts bytes; a shorter text is padded with
    // blanks, e.g. "X" in 5 gives "X" and four blanks.
    QByteArray b = platform::encodeCp1252(testo).left(lunghezza);
    b.append(lunghezza - b.size(), ' ');
    return b;
}

}  // namespace

FileComuni NomeFileComuni(int famiglia)
{
    // Only family 1 can get the current layout; any other family value takes the Capcf02 table.
    if (famiglia == 1) {
        const QString attuale = percorsoAltri(u"Cap2021.cap"_s);
        if (QFile::exists(attuale))
            return fileDi(attuale, true);
        for (const QString& nome :
             {u"Cap2014.cap"_s, u"Cap2009.cap"_s, u"Cap2001.cap"_s, u"Cap2001.arc"_s}) {
            const QString p = percorsoAltri(nome);
            if (QFile::exists(p))
                return fileDi(p, false);
        }
        // Returned even when it does not exist; opening it then fails and the search finds
        // nothing.
        return fileDi(percorsoAltri(u"Cap2001.arc"_s), false);
    }
    const QString cap = percorsoAltri(u"Capcf02.cap"_s);
    return fileDi(QFile::exists(cap) ? cap : percorsoAltri(u"Capcf02.arc"_s), false);
}

// Record layout:
//   0  4  record number (the list row it was saved from)
//   4  1  status: 'A' deleted, written 'N'
//   5  1  text length, 0..100 (106-byte records) or 0..50 (56-byte records)
//   6  n  text: name W, province 2, code 5, 'N', blanks
namespace {

/// One record of dimensione bytes; false when its length byte is above the capacity.
bool leggiRecordComune(QByteArrayView byte, int dimensione, RecordComune& c)
{
    platform::LeReader r(byte);
    c.numero = r.i32();
    c.stato = char(r.u8());
    const int lunghezza = r.u8();
    // The capacity is the record size less the 6 header bytes: 100 for 106-byte records, 50 for
    // 56-byte ones.
    if (lunghezza > dimensione - 6)
        return false;
    // Fields past the stored length are absent, not blank.
    c.testo = r.raw(lunghezza);
    // failed() covers a view too short for the fields asked for, such as an empty one.
    return !r.failed();
}

}  // namespace

platform::Result LeggiRecordComuni(QByteArrayView bytes, int dimensione,
                                   std::vector<RecordComune>& record)
{
    record.clear();
    // Only whole records are read here; a tail shorter than a record is reported after the loop,
    // so the records before it stay in record.
    for (qsizetype i = 0; i < bytes.size() / dimensione; ++i) {
        RecordComune c;
        if (!leggiRecordComune(bytes.sliced(i * dimensione, dimensione), dimensione, c))
            return platform::Result::failure(
                u"Lunghezza del testo non valida"_s,
                u"record %1, byte %2"_s.arg(i).arg(i * dimensione + 5));
        record.push_back(std::move(c));
    }
    if (bytes.size() % dimensione != 0)
        return platform::Result::failure(
            u"Tabella dei comuni incompleta"_s,
            u"record %1, byte %2"_s.arg(bytes.size() / dimensione).arg(bytes.size()));
    return platform::Result::success();
}

platform::Result LeggiRecordComuni(platform::RecordWindow& file, int dimensione,
                                   std::vector<RecordComune>& record)
{
    record.clear();
    const qint64 conteggio = file.count();
    // nextWithData steps over the ranges without data, so the holes of a sparse file are not read.
    for (qint64 i = file.nextWithData(0); i < conteggio; i = file.nextWithData(i + 1)) {
        const QByteArrayView byte = file.record(i);
        if (platform::isZeroRecord(byte))
            continue;
        // Checked before the read, so record never holds more than MaxRecordComuniElencati towns.
        if (qsizetype(record.size()) == MaxRecordComuniElencati)
            return platform::Result::failure(
                u"Tabella dei comuni troppo grande: sono elencati "
                u"solo i primi "_s +
                    QString::number(MaxRecordComuniElencati) + u" comuni"_s,
                u"record %1"_s.arg(i));
        RecordComune c;
        if (!leggiRecordComune(byte, dimensione, c))
            return platform::Result::failure(
                u"Lunghezza del testo non valida"_s,
                u"record %1, byte %2"_s.arg(i).arg(i * dimensione + 5));
        record.push_back(std::move(c));
    }
    // Reached only when every record was read; an incomplete tail is reported with the record
    // count as its index.
    if (file.size() % dimensione != 0)
        return platform::Result::failure(u"Tabella dei comuni incompleta"_s,
                                         u"record %1, byte %2"_s.arg(conteggio).arg(file.size()));
    return platform::Result::success();
}

QByteArray BytesRecordComuni(const std::vector<RecordComune>& record, int dimensione)
{
    const int capacita = dimensione - 6;
    platform::LeWriter w;
    for (const RecordComune& c : record) {
        w.i32(c.numero);
        w.u8(std::uint8_t(c.stato));
        QByteArray testo = c.testo.left(capacita);
        testo.append(capacita - testo.size(), ' ');
        // The length byte always states the full capacity, so a table written here reads back with
        // every text padded to it.
        w.u8(std::uint8_t(capacita));
        w.raw(testo);
    }
    return w.take();
}

QString ChiaveComune(const QString& testo)
{
    QString chiave;
    // Lower-case letters, blanks and punctuation are dropped, so callers upper-case first:
    // "SANT'ANGELO" gives "SANTANGELO".
    for (QChar c : testo)
        if (c == u'+' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            chiave += c;
    return chiave;
}

QString ChiaveRicercaComune(const QString& comune)
{
    return ChiaveComune(base::TogliSpazi(base::MaiuscoloAscii(base::AccentiInApostrofi(comune))));
}

RisultatoComune CercaComuneInFile(const QString& comune, const FileComuni& file,
                                  bool primaDelTrattino)
{
    RisultatoComune ris;
    ris.ComuneTrovato = comune;
    // A blank town is not looked up; ultimoSondato stays -1 and ComuneTrovato keeps the typed
    // text.
    if (comune.trimmed().isEmpty())
        return ris;
    const QString chiave = ChiaveRicercaComune(comune);
    // Read through a window, only the records the search looks at decoded: the table may be
    // far larger than the towns it holds.
    platform::RecordWindow f;
    if (!f.open(file.percorso, file.dimensioneRecord))
        return ris;
    // A damaged table searches the records read before the damage; records in a hole have
    // no text and are no damage.
    std::int64_t conteggio = f.count();
    // The first record that cannot be read, or whose length byte is above capacity, cuts conteggio
    // there, so the binary search below sees only the records before it.
    for (std::int64_t i = f.nextWithData(0); i < conteggio; i = f.nextWithData(i + 1)) {
        const QByteArrayView byte = f.record(i);
        if (byte.isEmpty() || quint8(byte[5]) > file.dimensioneRecord - 6) {
            conteggio = i;
            break;
        }
    }
    // Each probe reads its record again from the window; the scan above already checked the
    // length, so the result is ignored.
    const auto record = [&f, &file](std::int64_t i) {
        RecordComune c;
        (void)leggiRecordComune(f.record(i), file.dimensioneRecord, c);
        return c;
    };
    const int W = file.W;

    std::int64_t basso = 0;
    std::int64_t alto = conteggio - 1;
    std::int64_t trovato = -1;
    ris.ultimoSondato = 1;
    while (trovato < 0 && alto >= basso) {
        const std::int64_t medio = (basso + alto) / 2;
        const QString nome = nomeDelRecord(record(medio), W);
        ris.ultimoSondato = medio;
        // The part before the dash is compared as decoded, not reduced by ChiaveComune. The search
        // still moves by the full key, so such a match is found only on the path that the full-key
        // order leads to.
        if (primaDelTrattino) {
            const qsizetype t = nome.indexOf(u'-');
            if (chiave == (t >= 0 ? nome.left(t) : nome)) {
                trovato = medio;
                break;
            }
        }
        const int confronto = chiave.compare(ChiaveComune(nome));
        if (confronto > 0)
            basso = medio + 1;
        else if (confronto < 0)
            alto = medio - 1;
        else
            trovato = medio;
    }
    if (trovato < 0)
        return ris;
    // A key shared with an adjacent record is ambiguous: the search returns not found rather than
    // choosing one of them.
    for (const std::int64_t vicino : {trovato - 1, trovato + 1})
        if (vicino >= 0 && vicino < conteggio &&
            ChiaveComune(nomeDelRecord(record(vicino), W)) == chiave)
            return ris;

    const RecordComune r = record(trovato);
    ris.trovato = true;
    // The text is name (W bytes), province (2 at W) and postcode (5 at W+2); e.g. with W 40 the
    // postcode is at bytes 42 to 46 of the text.
    ris.CapTrovato = campoTesto(r, W + 2, 5);
    ris.ProvinciaTrovata = campoTesto(r, W, 2);
    // Stored names have '+' for blanks; with primaDelTrattino the returned name stops before its
    // first dash.
    QString citta = nomeDelRecord(r, W).replace(u'+', u' ').trimmed();
    if (primaDelTrattino && citta.contains(u'-'))
        citta = citta.left(citta.indexOf(u'-'));
    ris.ComuneTrovato = citta;
    ris.RegioneTrovata = RegioneProvincia(ris.ProvinciaTrovata);
    return ris;
}

RisultatoComune CercaComuneFile(const QString& comune, int famiglia)
{
    const FileComuni file = NomeFileComuni(famiglia);
    // The whole-name search runs first, so a town is cut at its dash only when no full name
    // matches.
    RisultatoComune ris = CercaComuneInFile(comune, file, false);
    if (!ris.trovato)
        ris = CercaComuneInFile(comune, file, true);
    return ris;
}

platform::Result SalvaComuni(std::vector<RigaComune> righe, const FileComuni& file)
{
    // Rows without a town go last, so the towns are numbered from 1.
    std::stable_sort(righe.begin(), righe.end(), [](const RigaComune& a, const RigaComune& b) {
        const bool vuotaA = base::MaiuscoloPulito(a.citta).isEmpty();
        const bool vuotaB = base::MaiuscoloPulito(b.citta).isEmpty();
        if (vuotaA != vuotaB)
            return vuotaB;
        return base::ChiaveOrdinamento(a.citta) < base::ChiaveOrdinamento(b.citta);
    });
    std::vector<RecordComune> record;
    const int capacita = file.dimensioneRecord - 6;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const QString citta = base::MaiuscoloPulito(righe[i].citta);
        if (citta.isEmpty())
            continue;
        // With the older layout this is 40 + 2 + 5 + 1 = 48 bytes, padded with two blanks to the
        // capacity of 50.
        QByteArray testo = adattato(citta, file.W) +
                           adattato(base::MaiuscoloPulito(righe[i].prov), 2) +
                           adattato(righe[i].cod.trimmed(), 5) + QByteArray("N");
        testo.append(capacita - testo.size(), ' ');
        // The number is the sorted index + 1; as empty rows sort last, the towns get 1, 2, 3 and
        // so on without gaps.
        record.push_back(RecordComune{std::int32_t(i + 1), 'N', testo});
    }
    // The old table stays beside the new one with the extension "Bak"; the new one replaces
    // it whole, so a failed save still leaves it in place.
    if (QFileInfo::exists(file.percorso))
        (void)platform::copyWholeFile(file.percorso,
                                      base::SostituisciEstensione(file.percorso, u"Bak"_s));
    const platform::Result esito =
        platform::writeWholeFile(file.percorso, BytesRecordComuni(record, file.dimensioneRecord));
    if (!esito) {
        base::MostraErrore(u"Salvataggio CAP non riuscito: "_s + esito.message);
        return esito;
    }
    base::MessaggioTr(u"Salvataggio CAP effettuato"_s);
    return esito;
}

}  // namespace archive
