/*
 * Builds document-archive records byte by byte for tests: a 50-byte key, a 5126-byte header, a
 * 380-byte row and a 100-byte overflow record. Integers are written little-endian through
 * platform::LeWriter and overwrite zero-filled buffers at fixed offsets, so a record's size never
 * changes. Texts are encoded to CP1252 and stored as a length byte followed by the bytes. The
 * header's long "~" text is spread over up to 18 such 255-byte slots.
 */
#pragma once

// Document archive records written byte by byte, as the document store lays them out.

#include "platform/binary_record.h"
#include "platform/cp1252.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace archiviotest {

inline void scriviI32(QByteArray& r, int offset, std::int32_t v)
{
    platform::LeWriter w;
    w.i32(v);
    // replace overwrites exactly 4 bytes in place, so the record keeps its length.
    r.replace(offset, 4, w.bytes());
}

inline void scriviU16(QByteArray& r, int offset, int v)
{
    platform::LeWriter w;
    w.u16(std::uint16_t(v));
    r.replace(offset, 2, w.bytes());
}

inline QByteArray key(std::int32_t numDoc, std::int32_t numFatt, char stato, std::int32_t recTest,
                      std::int32_t recDett)
{
    QByteArray r(50, '\0');
    scriviI32(r, 0, numDoc);
    scriviI32(r, 4, numFatt);
    // The status character goes in byte 15, between the invoice number and the two record
    // pointers.
    r[15] = stato;
    scriviI32(r, 16, recTest);
    scriviI32(r, 20, recDett);
    return r;
}

struct Testata {
    std::int32_t numDoc = 1;
    char stato = 'N';
    int utente = 0;
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    QString nome1 = {};
    QString nome2 = {};
    QString partitaIva = {};
    /// Text appended after the 17 header fields, to make it long.
    QString coda = {};
    std::int32_t inizioStr = 0;
};

/// The header's "~" field list: DestFattNom1, DestFattNom2, 11 more, PartitaIva, 3 more.
inline QString testoTestata(const Testata& t)
{
    QStringList campi{t.nome1, t.nome2};
    // i runs from 3 to 13, adding 11 empty fields, so partitaIva becomes field 14 of the 17.
    for (int i = 3; i < 14; ++i)
        campi.append(QString());
    campi.append(t.partitaIva);
    campi.append({QString(), QString(), QString()});
    return campi.join(QChar(u'~')) + QChar(u'~') + t.coda;
}

inline QByteArray testata(const Testata& t)
{
    QByteArray r(5126, '\0');
    scriviU16(r, 28, t.giorno);
    scriviU16(r, 30, t.mese);
    scriviU16(r, 32, t.anno);
    r[258] = char(t.utente);
    // The text is capped at 18 × 254 = 4572 bytes, the capacity of the 18 slots.
    const QByteArray testo = platform::encodeCp1252(testoTestata(t)).left(18 * 254);
    // Slot i starts at 275 + 255·i with a length byte and up to 254 text bytes. For example, 300
    // bytes fill slot 0 (at 275) with 254 and slot 1 (at 530) with 46. The last slot ends at 4865,
    // before the field at 4878.
    for (int i = 0; i * 254 < testo.size(); ++i) {
        const QByteArray pezzo = testo.mid(i * 254, 254);
        r[275 + i * 255] = char(pezzo.size());
        r.replace(275 + i * 255 + 1, pezzo.size(), pezzo);
    }
    scriviI32(r, 4878, t.inizioStr);
    scriviI32(r, 5121, t.numDoc);
    r[5125] = t.stato;
    return r;
}

inline QByteArray riga(std::int32_t succ, std::int32_t numDoc, char stato, const QString& testo,
                       std::int32_t inizioStr = 0)
{
    QByteArray r(380, '\0');
    scriviI32(r, 0, succ);
    scriviI32(r, 4, numDoc);
    r[8] = stato;
    // At most 162 bytes are kept; the length goes in byte 117 and the text from byte 118.
    const QByteArray t = platform::encodeCp1252(testo).left(162);
    r[117] = char(t.size());
    r.replace(118, t.size(), t);
    scriviI32(r, 280, inizioStr);
    return r;
}

/// One 100-byte overflow record.
inline QByteArray str(std::int32_t succ, std::int32_t doc, std::int32_t riga, int anello,
                      const QString& pezzo)
{
    QByteArray r(100, '\0');
    scriviI32(r, 0, succ);
    scriviI32(r, 4, doc);
    scriviI32(r, 8, riga);
    r[12] = char(anello);
    // At most 86 bytes are kept; the length goes in byte 13 and the text from byte 14.
    const QByteArray t = platform::encodeCp1252(pezzo).left(86);
    r[13] = char(t.size());
    r.replace(14, t.size(), t);
    return r;
}

}  // namespace archiviotest
