#pragma once

// The bridge between the platform's RTF documents and Qt's rich-text documents.

#include "platform/result.h"
#include "platform/rtf.h"

#include <QString>
#include <QTextFormat>

class QTextDocument;
class QTextEdit;

namespace base::ui {

// Character attributes Qt has no property for, kept on the formats of a QTextDocument.
constexpr int kProtectedProperty = QTextFormat::UserProperty + 0x101;
constexpr int kDisabledProperty = QTextFormat::UserProperty + 0x102;
constexpr int kHiddenProperty = QTextFormat::UserProperty + 0x103;
// The RTF document's default font and size (half points, 0 none), kept on the root frame.
constexpr int kDefaultFontProperty = QTextFormat::UserProperty + 0x104;
constexpr int kDefaultHalfPointsProperty = QTextFormat::UserProperty + 0x105;
/// Pictures are document resources named with this scheme; the resource holds the file bytes.
inline constexpr char16_t kPictureScheme[] = u"rtfimg";

/// Replaces the content of target with doc; font sizes are multiplied by scale
/// (1.0 = as written). Runs and paragraphs without a font or size of their own take doc's
/// default ones; with none, the target's default font.
void fillTextDocument(const platform::RtfDocument& doc, QTextDocument& target, double scale = 1.0);

/// The paragraphs and character formats of a QTextDocument as an RTF document, with the
/// default font and size fillTextDocument gave it; a run in them states neither.
platform::RtfDocument rtfFromTextDocument(const QTextDocument& source);

/// What a printout, a PDF or a mail shows of a document: hidden text left out, disabled
/// text grey. Works on the document given (pass a copy).
void prepareForOutput(QTextDocument& doc);

/// Adds a picture (PNG or JPEG bytes, anything else converted to PNG) as a resource of doc;
/// the name to put in a QTextImageFormat, empty when the bytes are no picture.
QString addPicture(QTextDocument& doc, const QByteArray& bytes);

/// Reads an RTF file into doc; web addresses written as plain text become links.
platform::Result loadRtfFile(const QString& path, platform::RtfDocument& doc);

/// The colour of an information pane after its text was loaded: the tooltip colour for a
/// local text (the line "(Locale)" as its second or third line), its usual one otherwise.
void ColoraPannelloInfo(QTextEdit* pannello);
/// Fills an information pane: with mostra and a file that reads, the file's text, else its
/// path as the only line. The colour follows a text that loads and stays otherwise.
void CaricaPannelloInfo(QTextEdit* pannello, const QString& percorso, bool mostra);

/// Marks "http://", "https://" and "www." addresses inside plain runs as links.
void linkWebAddresses(platform::RtfDocument& doc);

/// A web address at the start of a word: how many characters it takes (0: none, trailing
/// punctuation left out) and the link it leads to ("www." gets "http://").
struct IndirizzoWeb {
    qsizetype lunghezza = 0;
    QString collegamento;
};
[[nodiscard]] IndirizzoWeb indirizzoWeb(const QString& parola);

}  // namespace base::ui
