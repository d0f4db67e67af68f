#pragma once

// Small Windows metafiles written record by record: a red rectangle on a white page.

#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>

namespace metafiletest {

inline void le16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

inline void le32(QByteArray& b, qint64 v)
{
    le16(b, int(v & 0xFFFF));
    le16(b, int((v >> 16) & 0xFFFF));
}

inline void wmfRecord(QByteArray& b, int funzione, std::initializer_list<int> parole)
{
    le32(b, 3 + qint64(parole.size()));
    le16(b, funzione);
    for (int p : parole)
        le16(b, p);
}

/// A WMF of 1000 x 500 units, 1000 to the inch (so 25.4 x 12.7 mm), whose right half is red.
/// Without the placeable header its size comes from the window records.
inline QByteArray wmfMetaRossa(bool placeable = true)
{
    QByteArray b;
    if (placeable) {
        le32(b, 0x9AC6CDD7);
        le16(b, 0);
        for (int v : {0, 0, 1000, 500})
            le16(b, v);
        le16(b, 1000);
        le32(b, 0);
        le16(b, 0);  // checksum, not checked by readers
    }
    QByteArray r;
    wmfRecord(r, 0x020B, {0, 0});                  // SETWINDOWORG y, x
    wmfRecord(r, 0x020C, {500, 1000});             // SETWINDOWEXT y, x
    wmfRecord(r, 0x02FC, {0, 0x00FF, 0x0000, 0});  // CREATEBRUSHINDIRECT solid red
    wmfRecord(r, 0x012D, {0});                     // SELECTOBJECT
    wmfRecord(r, 0x041B, {500, 1000, 0, 500});     // RECTANGLE bottom, right, top, left
    wmfRecord(r, 0x0000, {});                      // EOF
    le16(b, 1);
    le16(b, 9);
    le16(b, 0x0300);
    le32(b, (18 + r.size()) / 2);
    le16(b, 1);
    le32(b, 7);
    le16(b, 0);
    return b + r;
}

/// An EMF of 200 x 100 pixels of a 96 dpi device, whose right half is red.
inline QByteArray emfMetaRossa()
{
    QByteArray r;
    auto record = [&r](int tipo, std::initializer_list<qint64> campi) {
        le32(r, tipo);
        le32(r, 8 + 4 * qint64(campi.size()));
        for (qint64 c : campi)
            le32(r, c);
    };
    record(39, {1, 0, 0x0000FF, 0});  // CREATEBRUSHINDIRECT solid red
    record(37, {1});                  // SELECTOBJECT
    record(43, {100, 0, 200, 100});   // RECTANGLE
    record(14, {0, 16, 20});          // EOF
    QByteArray h;
    le32(h, 1);
    le32(h, 88);
    for (int v : {0, 0, 199, 99})  // bounds in pixels
        le32(h, v);
    for (int v : {0, 0, 5292, 2646})  // frame in hundredths of a millimetre
        le32(h, v);
    le32(h, 0x464D4520);
    le32(h, 0x10000);
    le32(h, 88 + r.size());
    le32(h, 5);
    le16(h, 2);
    le16(h, 0);
    le32(h, 0);
    le32(h, 0);
    le32(h, 0);
    for (int v : {1920, 1080, 508, 286})  // device in pixels and millimetres
        le32(h, v);
    return h + r;
}

}  // namespace metafiletest
