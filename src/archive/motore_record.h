#pragma once

// The record engine: opens, creates, closes, appends, rewrites and reads an archive's
// ".A1R" file under the archive's slot of the multi-user lock table.

#include "archive/archivio.h"
#include "archive/file_a1r.h"
#include "platform/result.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace archive {

/// The one open file of a record kind and the archive it is open for.
struct RecordHandle {
    std::unique_ptr<QFile> file;
    RecArchivio* owner = nullptr;
    RecordLayout layout;
    /// A record was written since the file was opened: the close makes it durable.
    bool scritto = false;
};

struct StatoMotoreRecord {
    /// One handle per record kind (kindIndex): one archive of a kind is open at a time.
    std::array<RecordHandle, 24> handles;
    /// Calls of AccodaRecordArchivio with an empty text; never reset during a run.
    int chiamateTestoVuoto = 0;
    /// Which duplicate-control field matched in the last ElementoDuplicato.
    bool primoCampoDuplicatoOk = false;
    bool secondoCampoDuplicatoOk = false;
    /// Files whose incomplete last record has been reported in this run.
    QStringList danniSegnalati;
};

StatoMotoreRecord& statoMotoreRecord();

/// Appends refused above this many records; rewrites above this position.
inline constexpr std::int64_t MaxRecordAccodati = 2000006;
inline constexpr std::int64_t MaxPosizioneRiscritta = 2000003;

/// NOME_ARCH7 + ".A1R" in CartellaArchivi, found without regard to case.
QString PercorsoArchivio(const QString& nome);

/// Counts the open; the first takes the lock slot (shared or exclusive) and opens the file
/// of the archive's kind. False, with the count as before, when the slot is busy and the
/// user gives up, the file is missing or unreadable, the kind has no layout, or another
/// archive holds the kind's handle. Throws base::DamagedSlotTable, with the count as before.
[[nodiscard]] bool ApriArchivio(RecArchivio& arc, bool segnala, bool condiviso);
/// Creates the file nome + ".A1R" empty. Without bloccaEChiudi it stays open for appends at
/// NUM_APRI 1; with it the slot is taken shared around the creation and the file closed.
platform::Result CREA_ARC_REC2(RecArchivio& arc, const QString& nome, int tipo, bool bloccaEChiudi);
/// The last close of nested opens closes the file and releases the slot, posting the change
/// notice after an exclusive hold.
bool CHIUDI_ARC_REC(RecArchivio& arc);
/// Writes a record at the end and gives its position; -1, reported, when the file is full
/// or the write failed (the file is then as before). With alzaNumero the number rises above
/// the last record's.
[[nodiscard]] std::int32_t APPEND_ARC_REC(RecArchivio& arc, const REC_254& testo,
                                          std::int32_t& numero, bool alzaNumero);
/// Rewrites the record at pos. With mantieniNumero the record there must hold numero and be
/// valid: otherwise nothing is written, the archive is marked for reloading and the user
/// told. A failed write is reported.
platform::Result RISCRIVI_ARC_REC(RecArchivio& arc, std::int32_t pos, const REC_254& testo,
                                  bool mantieniNumero, std::int32_t numero);
/// The text of the record at pos, which must hold codiceInt and be valid; otherwise the
/// text is empty and a mismatch marks the archive for reloading.
platform::Result LEGGI_ARC_REC(RecArchivio& arc, std::int32_t pos, REC_254& testo,
                               std::int32_t codiceInt);
/// The record at pos as stored (number, status, text), for readers of every record.
platform::Result readRecord(RecArchivio& arc, std::int64_t pos, ArchiveRecord& out);
/// Visits the open archive's records in file order through a window of bounded size,
/// whatever the file's size. A position in a hole of a sparse file, or a record of zero bytes
/// only, holds no record (the engine never writes one) and is stepped over. A damaged record
/// is visited with its failure, logged as a read, and an empty record. The walk stops when
/// visit gives false. Failure when the archive is not open or its file cannot be read.
using RecordVisitor =
    std::function<bool(std::int64_t pos, const platform::Result& esito, ArchiveRecord& record)>;
platform::Result forEachRecord(RecArchivio& arc, const RecordVisitor& visit);
/// Whole records of the open file; -1 when the archive is not open.
[[nodiscard]] std::int64_t recordCount(const RecArchivio& arc);

/// An append with its own exclusive open and close; -1 when nothing was written.
[[nodiscard]] std::int32_t AccodaRecordArchivio(RecArchivio& arc, const REC_254& testo,
                                                std::int32_t& numero);
/// Recalculates the text's computed fields, stores it in the element and rewrites its
/// record; the caller has the archive open.
platform::Result AggiornaElemento(RecArchivio& arc, ELEM* e, const REC_254& testo);
/// The same with its own exclusive open and close. Without ricalcola the text is written as
/// given: the record editor has computed its fields already, under its own rule, on screen.
platform::Result RiscriviElemento(RecArchivio& arc, ELEM* e, const REC_254& testo,
                                  bool ricalcola = true);
/// Marks the element's record deleted (status 'A', number and text kept) with its own
/// exclusive open and close, then unlinks and frees the element. The record must still be
/// the element's: otherwise nothing changes and the archive is marked for reloading.
platform::Result CancellaElemento(RecArchivio& arc, ELEM* e);
/// The element's text as the other stations last wrote it: from the file in multi-user
/// mode (the text in memory when the record there is not the element's), else from memory.
/// False, with the text emptied, when there is no element or the archive does not open (its
/// slot busy and given up, the file unreadable): the text must not be edited nor saved.
[[nodiscard]] bool LeggiTestoElemento(RecArchivio* arc, const ELEM* e, REC_254& testo);

[[nodiscard]] std::int32_t NuovoCodiceInterno(RecArchivio& arc);
[[nodiscard]] bool ElementoDuplicato(const RecArchivio* arc, const QString& valore1,
                                     const QString& valore2);
[[nodiscard]] QString DescrizioneDuplicato(const QString& testo1, const QString& testo2);

/// False while valore <= massimo; above it shows and logs the error and gives true.
bool ControllaLimiteRecord(std::int64_t valore, std::int64_t massimo);

}  // namespace archive
