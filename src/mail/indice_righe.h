#pragma once

// Where each line of a text's UTF-8 bytes starts, found by one pass over them, and the steps
// between bytes and the UTF-16 units QString::fromUtf8 makes of them.

#include <QByteArray>
#include <QString>

#include <vector>

namespace mail {

/// Lines as a plain-text editor counts them: CR LF, LF and a lone CR each end one. Shares the
/// bytes it indexes; keeps at most about a million line starts whatever their number.
struct IndiceRighe {
    QByteArray byte;
    qint64 inizioTesto = 0;     ///< past a byte-order mark
    std::vector<qint64> inizi;  ///< the start of every passo-th line
    qint64 passo = 1;
    qint64 righe = 1;

    void costruisci(const QByteArray& b);
    const char* dati() const { return byte.constData(); }
    qint64 dimensione() const { return byte.size(); }
    qint64 inizio(qint64 riga) const;
    /// The end of the line starting at inizio, before its CR or LF.
    qint64 fine(qint64 inizio) const;
    /// The start of the line after the one ending at fineRiga.
    qint64 seguente(qint64 fineRiga) const;
};

/// UTF-16 units of the bytes [da, a); each byte of an invalid sequence is one.
qint64 unitaUtf8Tra(const char* dati, qint64 da, qint64 a);
/// Where the first `unita` UTF-16 units from da end, at most a.
qint64 byteDopoUnitaUtf8(const char* dati, qint64 da, qint64 a, qint64 unita);
/// The bytes [da, a) as text; a byte-order mark among them is text.
QString decodificaUtf8(const char* dati, qint64 da, qint64 a);
/// A cut at or just before a, never past fine, that splits no valid sequence.
qint64 taglioUtf8(const char* dati, qint64 da, qint64 a, qint64 fine);

}  // namespace mail
