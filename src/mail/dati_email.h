#pragma once

// Saved-mail files (".Tem" models, rapid-key files, "EmailSt_*.dat"): subject, copies,
// rapid keys and the body as rich text; and the default document mail.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>

namespace mail {

/// The marker that closes the header and the body.
inline constexpr char16_t MarcaDatiEmail[] = u"ScNf349ilVx9Ukj";

/// One rapid key: the path of its saved-mail file (the key's hint) and its caption.
struct TastoRapido {
    QString file;
    QString nome;
    bool operator==(const TastoRapido&) const = default;
};
using TastiRapidi = std::array<TastoRapido, 5>;
/// Ten "|" fields: file and name of each key in order.
QString TestoTastiRapidi(const TastiRapidi& tasti);
TastiRapidi LeggiTestoTastiRapidi(const QString& testo);

/// Layout, one value per line (Windows-1252, CR LF):
///   1 subject, 2 Cc flag ("1" or empty), 3 Cc, 4 Ccn flag, 5 Ccn, 6 To, 7 rapid-keys text,
///   8-67 empty, 68 the marker, then the body's lines, then the marker again.
/// Every value is trimmed and loses the characters below 32 when written.
struct DatiEmail {
    QString oggetto;
    bool ccOk = false;
    QString cc;
    bool ccnOk = false;
    QString ccn;
    QString a;
    QString tastiRapidi;
    QStringList corpo;  // the body's RTF source, or plain lines when it is not RTF
    bool operator==(const DatiEmail&) const = default;
};

QByteArray ScriviDatiEmail(const DatiEmail& d);
/// Reads the bytes; the header's marker is searched for among at most 1001 lines, and the
/// body ends at the marker or at the end of the bytes. A file cut short reads what it has.
DatiEmail LeggiDatiEmailDa(QByteArrayView bytes);

/// Writes the file whole, creating its folder when missing; a blank name writes nothing.
[[nodiscard]] platform::Result SalvaFileDatiEmail(const QString& file, const DatiEmail& d);
/// Reads the file into d; false (d emptied) when it cannot be opened.
[[nodiscard]] bool LeggiFileDatiEmail(const QString& file, DatiEmail& d);

/// Whether the body lines hold RTF source rather than plain text.
bool CorpoRtf(const QStringList& corpo);

/// The default mail of a document type (1-7, anything else reads as an invoice): the
/// subject, and the body as plain lines. nomeTipo is the document kind's name (the quote
/// name for type 4); empty takes "Fattura".
struct MailDefault {
    QString oggetto;
    QString testo;  // lines joined by CR LF
};
MailDefault MailDocumentoDefault(int tipo, const QString& nomeTipo,
                                 const std::array<QString, 3>& firme,
                                 const std::array<QString, 8>& intestazione);

}  // namespace mail
