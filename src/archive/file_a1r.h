#pragma once

// The ".A1R" record files: fixed-size records of 24 kinds, no header.
//
// Every record, packed:
//   0  4  record number, int32 LE (the element's CodiceInt)
//   4  1  status: 'R' valid, 'A' deleted
//   5  .. text slots, each one length byte (0..capacity) and capacity bytes; slot i holds
//         bytes i * 254 .. i * 254 + 253 of the text. Kinds 0-8 have one slot (27, 50, 100,
//         130, 160, 190, 220, 254, 32); kinds 101-115 have 254-byte slots, and 101, 103,
//         105 end with a 130-byte one. Bytes after a slot's text are zero when written and
//         ignored when read.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace archive {

struct RecordLayout {
    int kind = 0;
    int size = 0;          ///< bytes of one record
    int slotCount = 0;     ///< text slots
    int lastCapacity = 0;  ///< capacity of the last slot; the others hold 254
    int textCapacity = 0;  ///< bytes of text a record holds
};

/// Kinds 0-8 and 101-115; any other kind has no layout.
std::optional<RecordLayout> recordLayout(int kind);
/// 0..23 for the 24 kinds, -1 for any other.
int kindIndex(int kind);
/// The 254-byte slotCount of kinds 109-115; 1 for any other kind.
int NumeroStringheRecord(int kind);

struct ArchiveRecord {
    std::int32_t number = 0;
    char status = 'R';
    QByteArray text;
};

/// One record of the layout's size; the text is cut at the kind's capacity.
QByteArray encodeRecord(const RecordLayout& layout, std::int32_t number, char status,
                        QByteArrayView text);
/// Decodes exactly one record's bytes. A short buffer or a length byte above its slot's
/// capacity is an error naming the record and the byte offset in the file.
platform::Result decodeRecord(const RecordLayout& layout, QByteArrayView bytes,
                              std::int64_t position, ArchiveRecord& out);

struct RecordFile {
    std::vector<ArchiveRecord> records;
    /// Failure names the first damaged record; the records before it are kept.
    platform::Result status;
};

/// A whole file. A file cut short inside a record is an error after the whole records.
RecordFile parseRecordFile(int kind, QByteArrayView bytes);
QByteArray formatRecordFile(int kind, const std::vector<ArchiveRecord>& records);

}  // namespace archive
