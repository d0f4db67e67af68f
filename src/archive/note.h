#pragma once

// The notes of an archive: an index of first blocks by internal code and chained 50-byte blocks.

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace archive {

struct RecArchivio;

/// Index value and next-block value meaning "none".
inline constexpr std::int32_t FineCatenaNota = 99999999;
inline constexpr int LunghezzaBloccoNota = 50;
inline constexpr int CaratteriPezzoNota = 42;
/// Most index entries one save may add in front of the element's entry.
inline constexpr std::int64_t MaxEntrateMancantiNota = 7199999;

struct BloccoNota {
    std::int32_t Prossimo = FineCatenaNota;
    bool FineRiga = false;
    QString Pezzo;
};

/// One block from exactly 50 bytes; a length byte above 42 is an error.
[[nodiscard]] platform::Result LeggiBloccoNota(QByteArrayView bytes, BloccoNota& blocco);
[[nodiscard]] QByteArray BytesBloccoNota(const BloccoNota& blocco);

struct NotaLetta {
    QStringList righe;
    platform::Result esito;
};

/// Follows the chain from primo over the block file's bytes. The walk visits each block at
/// most once, so a chain that loops back (a damaged file) ends with an error instead of
/// running forever; a link to a block the file does not hold is an error too. The lines
/// read up to there are kept.
[[nodiscard]] NotaLetta LeggiCatenaNota(QByteArrayView blocchi, std::int32_t primo);

/// Entry n of the index bytes; FineCatenaNota beyond the end.
[[nodiscard]] std::int32_t EntrataIndiceNota(QByteArrayView indice, std::int64_t n);

/// The line cut into pieces of at most 42 characters; an empty line is one empty piece.
[[nodiscard]] QStringList PezziRigaNota(const QString& riga);

/// The note field's summary of the lines: "§" and the summary or the warning line.
/// Reads arc.DAT.TpVisMessNote.
[[nodiscard]] QString RiassuntoNota(const RecArchivio& arc, const QStringList& righe);

/// The warning shown on opening: "ATTENZIONE!  " and the text after each "#" and the one
/// character following it.
[[nodiscard]] QString TestoAvvisoNota(const QString& testoCampo);

/// The note's lines with testo applied by kind: 1 or 101 at the top followed by an empty
/// line, 2 an empty line and testo at the end, 3 testo alone; any other kind adds nothing.
[[nodiscard]] QStringList AggiungiTestoNota(const QStringList& righe, const QString& testo,
                                            int tipo);

/// CartellaArchivi + "Note_" + three-digit archive number + "." + estensione.
[[nodiscard]] QString NomeFileNote(const RecArchivio& arc, const QString& estensione);

/// The index entry of internal code n; a missing index file shows "File [..] non trovato".
[[nodiscard]] std::int32_t LeggiInizioNota(const RecArchivio& arc, std::int32_t n);

/// The note of internal code n; a missing file shows "File [..] non trovato" and gives no
/// lines.
[[nodiscard]] NotaLetta LeggiNota(const RecArchivio& arc, std::int32_t n);

/// Writes the lines as the note of internal code n and sets riassunto. The whole write
/// (blocks and index) holds the archive's lock slot and a lock file next to the notes, so
/// two workstations never take the same block. The new chain goes into blocks no note
/// reaches (then at the end of the file) and is synced before the index entry is switched
/// to it in one write: after a kill or a failed write the note reads as the old one or the
/// new one. No lines sets the index entry to FineCatenaNota. Creates missing files. A busy
/// lock, a code too far beyond the index or a failed write is returned (and shown);
/// nothing is then reported saved.
[[nodiscard]] platform::Result ScriviNota(const RecArchivio& arc, std::int32_t n,
                                          const QStringList& righe, QString& riassunto);

}  // namespace archive
