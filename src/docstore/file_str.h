#pragma once

// The STR file of a document archive: texts that did not fit in a header or a row, kept as
// chains of 100-byte records.
//
// Record (100 bytes):
//    0  4  next record of the chain, int32 (99999999 = last)
//    4  4  position of the owning document, int32
//    8  4  row number within the document, int32 (0 the header, 1.. the rows in chain order)
//   12  1  link number of this piece, 1 for the first
//   13 87  length byte and up to 86 Windows-1252 characters
// Record 0 is 100 zero bytes, so that a chain start of 0 means no chain.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>

namespace docstore {

inline constexpr int LunghezzaRecStr = 100;
inline constexpr int CapacitaPezzoStr = 86;
/// Links of the longest chain; text beyond them is not stored.
inline constexpr int MaxAnelliStr = 255;

/// How a chain read went.
struct EsitoCatena {
    /// A link names another document, row or place in the chain.
    bool estranea = false;
    /// The chain loops, is longer than any writer makes one, points past the end of the
    /// file or holds a bad piece: the walk stopped there.
    bool danneggiata = false;
    /// There is no STR file to read the chain from (not even its record 0).
    bool fileMancante = false;

    bool ok() const { return !estranea && !danneggiata && !fileMancante; }
};

/// The records of a file of fixed records, read one at a time.
class LettoreRecord {
public:
    virtual ~LettoreRecord() = default;
    /// Whole records.
    virtual qint64 conta() const = 0;
    /// Record i, valid until the next call; empty when it cannot be read.
    virtual QByteArrayView record(qint64 i) = 0;
    /// The first record from i on that may hold data: the records before it lie in a hole
    /// of a sparse file and read as zeros. conta() when no data follows.
    virtual qint64 prossimoConDati(qint64 i) { return i; }
};

/// Records of bytes in memory.
class RecordInMemoria : public LettoreRecord {
public:
    RecordInMemoria(QByteArrayView byte, int lunghezza) : m_byte(byte), m_lunghezza(lunghezza) {}
    qint64 conta() const override { return m_byte.size() / m_lunghezza; }
    QByteArrayView record(qint64 i) override
    {
        return i >= 0 && i < conta() ? m_byte.sliced(i * m_lunghezza, m_lunghezza)
                                     : QByteArrayView();
    }

private:
    QByteArrayView m_byte;
    int m_lunghezza;
};

struct LetturaStr {
    QString testo;
    EsitoCatena esito;
};

/// The text of the chain from record inizio, checked against the document and row (a
/// negative row: the row of the chain's first link). Nothing when inizio is not
/// 1..99999998. A damaged chain gives the text read up to the damage; a file without any
/// record is a missing file.
[[nodiscard]] LetturaStr LeggiTestoStr(QByteArrayView str, std::int32_t inizio, std::int32_t doc,
                                       std::int32_t riga);
/// LeggiTestoStr only when inizio is 1..99999998.
[[nodiscard]] LetturaStr LeggiTestoStrSe(QByteArrayView str, std::int32_t inizio, std::int32_t doc,
                                         std::int32_t riga);
/// The same over the records of an STR file read one at a time.
[[nodiscard]] LetturaStr LeggiTestoStr(LettoreRecord& str, std::int32_t inizio, std::int32_t doc,
                                       std::int32_t riga);

/// Stores the text in the STR file's bytes: the old chain from inizio is reused up to its
/// first repeated record, then records are appended. Returns the chain's start, 0 for a text
/// that is blank. An empty file gets its record 0 first.
[[nodiscard]] std::int32_t SalvaTestoStr(QByteArray& str, std::int32_t inizio, std::int32_t doc,
                                         std::int32_t riga, const QString& testo);
/// The same for text already in Windows-1252 bytes.
[[nodiscard]] std::int32_t SalvaByteStr(QByteArray& str, std::int32_t inizio, std::int32_t doc,
                                        std::int32_t riga, QByteArrayView byte);

/// Bytes of the largest STR file a save reads: the whole file is held twice while it is
/// patched.
inline constexpr qint64 MaxDimensioneStr = qint64(128) << 20;

/// Runs apri, an open of an archive file, and again while it fails, up to tentativi more
/// times a growing moment apart: a file of a shared folder may be busy a moment. Each
/// attempt is a call of the file layer (a test can make it fail).
[[nodiscard]] platform::Result ApriConTentativi(const QString& percorso, int tentativi,
                                                const std::function<platform::Result()>& apri);

/// The STR file's bytes; an empty array for a missing file. An open that fails is tried
/// again up to tentativi more times (NumTentativiIO). A file that exists and does not open,
/// cannot be read, or is larger than MaxDimensioneStr, is a failure; an open that fails is
/// TestoStrNonTrovato(percorso, salvataggio).
platform::Result LeggiFileStr(const QString& percorso, QByteArray& str, int tentativi = 0,
                              bool salvataggio = false);
/// Rewrites the STR file as a whole.
platform::Result ScriviFileStr(const QString& percorso, const QByteArray& str);

/// "File [name] non trovato (Sav)" for a save, "(Load)" for a read: what the user is told
/// when the STR file cannot be had.
[[nodiscard]] QString TestoStrNonTrovato(const QString& percorso, bool salvataggio);

/// Shows the error of a chain read from the file: "File [...] non trovato (Load)" when the
/// file is missing, otherwise "Nella lettura dei dati del doc n. ...".
void SegnalaCatena(const EsitoCatena& esito, std::int32_t doc, const QString& percorso);

}  // namespace docstore
