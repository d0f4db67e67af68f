#pragma once

// Changes to typed record files that span several files, made whole or not at all through
// an undo mark written before the first byte changes.

#include "platform/append_file.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace docstore {

/// The patches of one file of a change.
struct ModificaFile {
    QString percorso;
    std::vector<platform::FilePatch> patch;
};

/// What the undo mark keeps of one file: its size before the change (-1 when it did not
/// exist), the bytes the patches overwrote inside that size and, beside each, the bytes the
/// change put there. An old patch goes back only where the file still holds its new bytes,
/// whole or in part (a write a power cut tore): a record another station rewrote after a
/// crash is left as that station wrote it.
struct RipristinoFile {
    QString percorso;
    qint64 dimensione = -1;
    std::vector<platform::FilePatch> vecchi;
    /// Empty (marks of the first layout): every old patch goes back.
    std::vector<QByteArray> nuovi;
};

// Undo mark ("VVOS" + u32 file count; per file: u16 path length, UTF-8 path, i64 old size,
// u32 patch count; per patch: i64 offset, u32 length, the old bytes, then as many new
// bytes). "VVOR" marks have no new bytes. A mark that does not parse whole is rejected: it
// was never written, as it goes out through the whole-file writer.
[[nodiscard]] QByteArray ScriviMarcaRipristino(const std::vector<RipristinoFile>& file);
[[nodiscard]] std::optional<std::vector<RipristinoFile>> LeggiMarcaRipristino(QByteArrayView b);

/// Puts back the old state a mark at the given path describes and removes the mark; no
/// mark: success at once. A failed undo keeps the mark for the next try.
[[nodiscard]] platform::Result RipristinaDaMarca(const QString& marca);

/// Writes the undo mark, applies the patches file by file and removes the mark. On any
/// failure the files are put back as they were and the result says why; a kill at any
/// point leaves the mark, which the next RipristinaDaMarca undoes. Files a write plan takes
/// only get their patches planned, without a mark: the plan's journal stands for it.
[[nodiscard]] platform::Result ApplicaModifiche(const QString& marca,
                                                const std::vector<ModificaFile>& modifiche);

/// Whether the bytes now at an offset of a file hold, in each of the file's 512-byte blocks,
/// either the old bytes or the new ones: what a write leaves when a power cut tore it, as
/// well as when it was made whole or not at all. Bytes another writer put there since do not.
[[nodiscard]] bool SoloVecchiONuovi(QByteArrayView ora, QByteArrayView vecchi, QByteArrayView nuovi,
                                    qint64 offset);

/// Bytes a change wrote at an offset of a file, beside the bytes that were there before (those
/// within the file's old size).
struct PezzoScritto {
    qint64 offset = 0;
    QByteArray vecchio;
    QByteArray nuovo;
    bool operator==(const PezzoScritto&) const = default;
};

/// The pieces a change wrote over one file, and the file's size before it (-1 when the change
/// created it).
struct FileScritto {
    QString percorso;
    qint64 dimensione = -1;
    std::vector<PezzoScritto> pezzi;
};

/// Puts files back as they were before a change that wrote the pieces, only when each holds,
/// in every 512-byte block the pieces cover, the change's bytes or the old ones (zeros past
/// the old size, where the disk never wrote them) and nothing past the change's end: a change
/// whole, torn by a power cut, or not made. When another writer changed any of them since,
/// all are left alone and rimesso stays false: the files hold one structure together.
[[nodiscard]] platform::Result RimettiSeSoloNostri(const std::vector<FileScritto>& file,
                                                   bool& rimesso);

/// Bytes [offset, offset + n) of a file; fewer at its end, empty when missing. A file a
/// write plan takes is read with the writes planned for it.
[[nodiscard]] QByteArray LeggiBytesFile(const QString& percorso, qint64 offset, qint64 n);
/// The size of a file, 0 when missing; with the writes planned for it.
[[nodiscard]] qint64 DimensioneFile(const QString& percorso);

}  // namespace docstore
