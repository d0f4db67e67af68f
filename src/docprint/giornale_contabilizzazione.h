#pragma once

// The journal of a posting run: the bytes its steps appended and the records they rewrote,
// so that undoing it takes out exactly those changes, whole or as a power cut left them, and
// keeps whatever other users wrote since.

#include "docstore/modifica_record.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace docprint {

/// One entry: bytes appended to a file of lines, stock movements appended to a file of
/// numbered records, a record rewritten in place (an article's stock), a movement added to
/// an element's statement, the bytes the statement's save wrote over its files, or the totals
/// of an account and year to rebuild once the cash-book rows are out.
struct VoceGiornale {
    enum class Tipo { Accodato, Saldi, Movimenti, Record, Estratto, Pezzi };
    Tipo tipo = Tipo::Accodato;
    /// Accodato, Movimenti, Record: the file; Estratto: the statement's movement file;
    /// Saldi: the account number.
    QString percorso;
    /// The file's size just before the append (-1: there was no file); the bytes lie at or
    /// past it unless the file was rewritten since. Record: the offset rewritten. Pezzi: the
    /// file's size before the save (-1: there was no file).
    qint64 prima = -1;
    /// The bytes appended; Record: the bytes written over the old ones; Estratto: the
    /// movement as stored.
    QByteArray byte;
    /// Record: the bytes that were there before.
    QByteArray vecchio = {};
    bool schedaUnica = false;
    int anno = 0;
    /// Estratto, Pezzi: the kind and number of the archive; Estratto: the element's code.
    int tipoArchivio = 0;
    int numeroArchivio = 0;
    std::int32_t codice = 0;
    /// Pezzi: what the save wrote, beside what was there.
    std::vector<docstore::PezzoScritto> pezzi = {};
};

// Entry layout: 'A' (or 'M' for stock movements), u16 path length, UTF-8 path, i64 size
// before, u32 length, the bytes; 'R', u16 path length, UTF-8 path, i64 offset, u32 length,
// the old bytes, u32 length, the new bytes; 'E', u16 path length, UTF-8 path, u16 archive
// kind, i32 archive number, i32 element code, u32 length, the movement; 'P', u16 path
// length, UTF-8 path, u16 archive kind, i32 archive number, i64 size before, u32 count, per
// piece i64 offset, u32 length, the old bytes, u32 length, the new bytes; or 'S', u16 length,
// the account number, u8 single sheet, u16 year.
[[nodiscard]] QByteArray ScriviVoceGiornale(const VoceGiornale& v);
/// The entries that read whole, in order. Reading stops at the first entry that does not:
/// the last one cut short by a kill named an append that had not begun.
[[nodiscard]] std::vector<VoceGiornale> LeggiGiornale(QByteArrayView b);

/// Appends the entry before the bytes it names are written, so a killed process leaves it
/// in the journal whenever they are in the file. Durable at once outside a SyncBatch, at its
/// flush inside one.
[[nodiscard]] platform::Result AccodaVoceGiornale(const QString& giornale, const VoceGiornale& v);
/// Writes the whole journal of a group and makes it durable at once, inside a SyncBatch too:
/// it must be on disk before any byte it names.
[[nodiscard]] platform::Result ScriviGiornale(const QString& giornale,
                                              const std::vector<VoceGiornale>& voci);

/// Takes the bytes of one entry out of its file (nothing for a file outside the data folders):
/// where they lie at or past the size it had before, else at the last place holding them; when
/// no place does, what a power cut left of them at the file's end (their first part, or blocks
/// the disk never wrote). A file the append created and that is left empty is removed.
[[nodiscard]] platform::Result TogliAccodato(const VoceGiornale& v);

/// Takes the run's stock movements of one entry out of their file (nothing for a file outside
/// the data folders), only where they still lie at the place they were appended to: cut away
/// when nothing follows them (the file removed when the run created it), else each turned into
/// an empty movement keeping its number, so the movements other users appended since keep
/// theirs.
[[nodiscard]] platform::Result TogliMovimenti(const VoceGiornale& v);

/// Puts a record's old bytes back (nothing for a file outside the data folders), only where
/// the file still holds the bytes the run wrote, whole or torn by a power cut: a record another
/// user rewrote since stays as they wrote it, and every other record of the file is left alone.
[[nodiscard]] platform::Result RimettiRecord(const VoceGiornale& v);

/// Takes the run's movement of one entry out of its element's statement, wherever the chain
/// now holds it, under the element's lock and the statements' slot (nothing for a file
/// outside the data folders or other than the archive's statement file).
[[nodiscard]] platform::Result TogliEstratto(const VoceGiornale& v);

/// Puts the statement files of one archive back as they were before the run's saves wrote the
/// entries' pieces, together under the statements' slot, when they hold nothing but those
/// pieces or the old bytes (the saves torn by a power cut, or whole with nobody writing since);
/// otherwise the Estratto entries take the run's movements out where they then lie.
[[nodiscard]] platform::Result RimettiPezzi(const std::vector<VoceGiornale>& voci);

/// Takes out, last first, the bytes of the entries from the da-th on and puts their records
/// back (RimettiRecord), rebuilds the totals they name (each account and year once) and cuts
/// the journal back to its first da entries (removed when da is 0). Each appended file is
/// changed under the lock its appenders hold (the named lock of a cash-book month or
/// due-date register, the year's slot of the stock movements), waited for as they wait. No
/// journal: success at once. A failure, a lock given up included, keeps the journal for the
/// next try.
[[nodiscard]] platform::Result AnnullaGiornale(const QString& giornale, std::size_t da = 0);

}  // namespace docprint
