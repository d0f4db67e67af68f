#pragma once

// The journal of a document's posting: the bytes its steps appended, so that undoing it
// takes out exactly those bytes and keeps whatever other users appended since.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <vector>

namespace docprint {

/// One entry: bytes appended to a file of lines, stock movements appended to a file of
/// numbered records, or the totals of an account and year to rebuild once the cash-book rows
/// are out.
struct VoceGiornale {
    enum class Tipo { Accodato, Saldi, Movimenti };
    Tipo tipo = Tipo::Accodato;
    /// Accodato, Movimenti: the file; Saldi: the account number.
    QString percorso;
    /// The file's size just before the append (-1: there was no file); the bytes lie at or
    /// past it unless the file was rewritten since.
    qint64 prima = -1;
    QByteArray byte;
    bool schedaUnica = false;
    int anno = 0;
};

// Entry layout: 'A' (or 'M' for stock movements), u16 path length, UTF-8 path, i64 size
// before, u32 length, the bytes; or 'S', u16 length, the account number, u8 single sheet,
// u16 year.
[[nodiscard]] QByteArray ScriviVoceGiornale(const VoceGiornale& v);
/// The entries that read whole, in order. Reading stops at the first entry that does not:
/// the last one cut short by a kill named an append that had not begun.
[[nodiscard]] std::vector<VoceGiornale> LeggiGiornale(QByteArrayView b);

/// Appends the entry and makes it durable at once, inside a SyncBatch too, so it is on disk
/// before the bytes it names.
[[nodiscard]] platform::Result AccodaVoceGiornale(const QString& giornale, const VoceGiornale& v);

/// Whether a path lies inside one of the data folders of base::cartelle() (the base, data,
/// archives, cash-book and due-date folders).
[[nodiscard]] bool InCartellaDati(const QString& percorso);

/// Takes the bytes of one entry out of its file (nothing for a file outside the data folders):
/// where they lie at or past the size it had before, else at the last place holding them; nothing
/// when no place does. A file the append created and that is left empty is removed.
[[nodiscard]] platform::Result TogliAccodato(const VoceGiornale& v);

/// Takes the run's stock movements of one entry out of their file (nothing for a file outside
/// the data folders), only where they still lie at the place they were appended to: cut away
/// when nothing follows them (the file removed when the run created it), else each turned into
/// an empty movement keeping its number, so the movements other users appended since keep
/// theirs.
[[nodiscard]] platform::Result TogliMovimenti(const VoceGiornale& v);

/// Takes out, last first, the bytes of the entries from the da-th on, rebuilds the totals
/// they name and cuts the journal back to its first da entries (removed when da is 0). Each
/// file is changed under the lock its appenders hold (the named lock of a cash-book month or
/// due-date register, the year's slot of the stock movements), waited for as they wait. No
/// journal: success at once. A failure, a lock given up included, keeps the journal for the
/// next try.
[[nodiscard]] platform::Result AnnullaGiornale(const QString& giornale, std::size_t da = 0);

}  // namespace docprint
